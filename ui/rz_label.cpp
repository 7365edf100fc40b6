#include "ui/rz_label.h"

#include "ui/accessible_interfaces.h"

#include <QFontMetrics>
#include <QPainter>
#include <utility>

TRzLabel::TRzLabel(QString text, QWidget* parent)
    : QWidget(parent)
    , m_text(std::move(text))
{
    // First: naming the label tells a listening screen reader about it, and the interface made
    // for it then is the one it keeps.
    halvane::InstallAccessibleInterfaces();
    setBackgroundRole(QPalette::Button);
    setAutoFillBackground(true);
    setAccessibleName(m_text);
}

QSize TRzLabel::sizeHint() const
{
    const QFontMetrics metrics(font());
    // A pixel either side for the highlight and the shadow; above, the shadow uses the line's
    // internal leading.
    return {metrics.tightBoundingRect(m_text).width() + 2, metrics.height() + 1};
}

void TRzLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QFontMetrics metrics(font());
    // Placed by its ink rather than its advance: the shadow one pixel up-left stays inside,
    // and a long caption can use the first glyph's side bearing instead of losing its right edge.
    const QPoint baseline(1 - metrics.tightBoundingRect(m_text).left(), metrics.ascent());

    painter.setPen(palette().color(QPalette::Light));
    painter.drawText(baseline + QPoint(1, 1), m_text);
    // QPalette::Dark is the button shadow in Qt's Windows palette (Mid is derived).
    painter.setPen(palette().color(QPalette::Dark));
    painter.drawText(baseline - QPoint(1, 1), m_text);
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(baseline, m_text);
}
