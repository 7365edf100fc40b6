#pragma once

#include <QString>
#include <QWidget>

// A label whose caption looks pressed into the surface: drawn once in the palette's light
// colour one pixel down-right, once in its dark colour one pixel up-left, then in the text
// colour (QPalette::WindowText) at its place, on the button-face background.
class TRzLabel : public QWidget {
    Q_OBJECT
public:
    explicit TRzLabel(QString text, QWidget* parent = nullptr);

    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
};
