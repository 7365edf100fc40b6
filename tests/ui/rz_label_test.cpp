#include "ui/rz_label.h"

#include <QImage>
#include <QPalette>
#include <QTest>

namespace {

const QString kCaption = QStringLiteral("Halvane Alien Word Gen");

QFont TitleFont()
{
    QFont font(QStringLiteral("Arial"));
    font.setPixelSize(32);
    font.setBold(true);
    return font;
}

// Each layer in a colour of its own, on black, so that every pixel tells which layers reached it.
QPalette SeparatedPalette()
{
    QPalette palette;
    palette.setColor(QPalette::Button, Qt::black);
    palette.setColor(QPalette::Light, QColor(0, 255, 0));
    palette.setColor(QPalette::Dark, QColor(0, 0, 255));
    palette.setColor(QPalette::WindowText, QColor(255, 0, 0));
    return palette;
}

QImage Render(const QPalette& palette, QSize size)
{
    TRzLabel label(kCaption);
    label.setFont(TitleFont());
    label.setPalette(palette);
    label.resize(size);
    return label.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The box around the pixels where `channel` of a colour is lit.
QRect InkBox(const QImage& image, int (QColor::*channel)() const)
{
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if ((image.pixelColor(x, y).*channel)() > 0) {
                box |= QRect(x, y, 1, 1);
            }
        }
    }
    return box;
}

int InkPixels(const QImage& image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            count += image.pixel(x, y) != qRgb(0, 0, 0) ? 1 : 0;
        }
    }
    return count;
}

} // namespace

class RzLabelTest : public QObject {
    Q_OBJECT
private slots:
    void highlightBelowRightShadowAboveLeft();
    void recessedInTheSystemPalette();
    void nothingClippedAtTheAboutBoxSize();
};

void RzLabelTest::highlightBelowRightShadowAboveLeft()
{
    const QImage image = Render(SeparatedPalette(), {369, 37});
    const QRect text = InkBox(image, &QColor::red);
    const QRect highlight = InkBox(image, &QColor::green);
    const QRect shadow = InkBox(image, &QColor::blue);
    QVERIFY(!text.isEmpty());

    // Only the side each layer sticks out on is uncovered by the text drawn last.
    QCOMPARE(highlight.right(), text.right() + 1);
    QCOMPARE(highlight.bottom(), text.bottom() + 1);
    QCOMPARE(shadow.left(), text.left() - 1);
    QCOMPARE(shadow.top(), text.top() - 1);
    // The text colour is drawn last, so inside the strokes it stays pure.
    bool pureText = false;
    for (int y = text.top(); y <= text.bottom() && !pureText; ++y) {
        for (int x = text.left(); x <= text.right() && !pureText; ++x) {
            pureText = image.pixel(x, y) == qRgb(255, 0, 0);
        }
    }
    QVERIFY(pureText);
}

void RzLabelTest::recessedInTheSystemPalette()
{
    QPalette palette;
    palette.setColor(QPalette::WindowText, Qt::red);
    const QImage image = Render(palette, {369, 37});
    const QRgb red = qRgb(255, 0, 0);
    const QRgb light = palette.color(QPalette::Light).rgb();
    const QRgb dark = palette.color(QPalette::Dark).rgb();
    QVERIFY(light != dark);

    int lightBelowRight = 0;
    int darkAboveLeft = 0;
    for (int y = 1; y + 1 < image.height(); ++y) {
        for (int x = 1; x + 1 < image.width(); ++x) {
            if (image.pixel(x, y) != red) {
                continue;
            }
            lightBelowRight += image.pixel(x + 1, y + 1) == light ? 1 : 0;
            darkAboveLeft += image.pixel(x - 1, y - 1) == dark ? 1 : 0;
        }
    }
    QVERIFY2(lightBelowRight > 20, qPrintable(QString::number(lightBelowRight)));
    QVERIFY2(darkAboveLeft > 20, qPrintable(QString::number(darkAboveLeft)));
}

void RzLabelTest::nothingClippedAtTheAboutBoxSize()
{
    const QSize aboutBoxSize(369, 37);
    TRzLabel label(kCaption);
    label.setFont(TitleFont());
    QVERIFY(label.sizeHint().width() <= aboutBoxSize.width());
    QVERIFY(label.sizeHint().height() <= aboutBoxSize.height());

    // Every pixel of all three layers shows at the About box's size as in ample room.
    const QImage fitted = Render(SeparatedPalette(), aboutBoxSize);
    const QImage roomy = Render(SeparatedPalette(), aboutBoxSize + QSize(40, 20));
    QCOMPARE(InkPixels(fitted), InkPixels(roomy));
}

QTEST_MAIN(RzLabelTest)
#include "rz_label_test.moc"
