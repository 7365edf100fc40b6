#include "ui/window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace halvane {

namespace {

// Waits for the window's first exposure, places it again and activates it, then goes.
class FirstExposure : public QObject {
public:
    FirstExposure(QWidget& window, std::function<void()> place)
        : QObject(&window)
        , m_window(window)
        , m_place(std::move(place))
    {
        m_window.windowHandle()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = m_window.windowHandle();
        if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
            handle->removeEventFilter(this);
            m_place();
            m_window.activateWindow();
            deleteLater();
        }
        return false;
    }

private:
    QWidget& m_window;
    std::function<void()> m_place;
};

} // namespace

void CentreOnScreen(QWidget& window, QSize client)
{
    const QWindow* handle = window.windowHandle();
    const QMargins frame = handle != nullptr ? handle->frameMargins() : QMargins();
    const QRect outer = QStyle::alignedRect(
        Qt::LeftToRight, Qt::AlignCenter, client.grownBy(frame), window.screen()->availableGeometry());
    window.setGeometry(outer.marginsRemoved(frame));
}

void PlaceOnFirstShow(QWidget& window, const std::function<void()>& place)
{
    place();
    if (window.windowHandle() != nullptr) {
        new FirstExposure(window, place);
    }
}

} // namespace halvane
