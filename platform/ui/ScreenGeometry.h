// Where the mouse pointer is on the desktop and the usable area of the
// screen under a point, for windows that open at the pointer.
#pragma once
#include "platform/ui/Types.h"

namespace plat {
Point GetCursorScreenPos();
// The available area (without task bars) of the screen that holds p, or of
// the primary screen when none does; empty without a screen.
Rect GetScreenAreaAt(Point p);
}  // namespace plat
