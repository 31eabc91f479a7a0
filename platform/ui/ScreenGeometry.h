// Where the mouse pointer is on the desktop and the usable area of the
// screen under a point, for windows that open at the pointer; the
// resolution and scale of the screen the user works on.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
Point GetCursorScreenPos();
// The available area (without task bars) of the screen that holds p, or of
// the primary screen when none does; empty without a screen.
Rect GetScreenAreaAt(Point p);

// The screen's logical pixels per inch and the monitor's scale: how many of
// the monitor's own pixels one logical pixel covers on each axis (1 on an
// unscaled monitor). The monitor is the one nearest the active window (the
// main window, the primary screen when there is none). Without a screen:
// 96 pixels per inch, scale 1.
struct ScreenMetrics {
  int dpiX = 96, dpiY = 96;
  double scaleX = 1.0, scaleY = 1.0;
};
ScreenMetrics GetActiveScreenMetrics();
}  // namespace plat
