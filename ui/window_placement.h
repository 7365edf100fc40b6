#pragma once

#include <QSize>

#include <functional>

class QWidget;

namespace halvane {

// Gives the top-level window a client area of `client` and puts it where its outer frame, as the
// platform knows it now, is centred on the screen's available area.
void CentreOnScreen(QWidget& window, QSize client);

// Runs place() now, and again while the window settles on screen whenever its frame has changed,
// since only then is a window manager's frame known; gives the window the keyboard focus when it
// first appears, which without a window manager nobody else would. For a window's first
// showEvent.
void PlaceOnFirstShow(QWidget& window, const std::function<void()>& place);

} // namespace halvane
