#include "ui/window_placement.h"

#include <QEvent>
#include <QScreen>
#include <QStyle>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace halvane {

namespace {

// Places the window again whenever an exposure shows that the frame changed since it was
// last placed: a window manager may add its frame after the first exposure. Activates the
// window on its first exposure, and goes a little later.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget& window, std::function<void()> place)
        : QObject(&window)
        , m_window(window)
        , m_place(std::move(place))
        , m_placedWith(window.windowHandle()->frameMargins())
    {
        m_window.windowHandle()->installEventFilter(this);
        m_settle.setSingleShot(true);
        connect(&m_settle, &QTimer::timeout, this, &FrameWatch::Finish);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        QWindow* handle = m_window.windowHandle();
        if (watched != handle || event->type() != QEvent::Expose || !handle->isExposed()) {
            return false;
        }
        if (handle->frameMargins() != m_placedWith) {
            m_placedWith = handle->frameMargins();
            m_place();
        }
        if (!m_activated) {
            m_activated = true;
            m_window.activateWindow();
            constexpr int kSettleMs = 1000;
            m_settle.start(kSettleMs);
        }
        return false;
    }

private:
    void Finish()
    {
        m_window.windowHandle()->removeEventFilter(this);
        deleteLater();
    }

    QWidget& m_window;
    std::function<void()> m_place;
    QMargins m_placedWith;
    bool m_activated = false;
    QTimer m_settle;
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
        new FrameWatch(window, place);
    }
}

} // namespace halvane
