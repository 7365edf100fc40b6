#include "ui/NavAbout.h"

TAboutBox::TAboutBox(QWidget* parent)
    : QDialog(parent)
{
}
