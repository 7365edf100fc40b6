// The least Qt program that shows one dialog: the floor that the program's start-up is measured
// against. One button, so that a font is used as in any real dialog.

#include <QApplication>
#include <QDialog>
#include <QPushButton>

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    QDialog dialog;
    dialog.resize(569, 373);
    auto* button = new QPushButton(QStringLiteral("Continue"), &dialog);
    button->setGeometry(234, 336, 101, 33);
    QObject::connect(button, &QPushButton::clicked, &dialog, &QDialog::accept);
    return dialog.exec();
}
