// Window placement of a top-level window (or an MDI child frame) as the
// classic placement record holds it: show state, minimised and maximised
// positions and the normal (restored) rectangle. Get/Set answer false for a
// window that does not exist. The normal rectangle of a top-level window is
// the window without the frame a window manager draws around it (of an MDI
// child frame: the whole frame in the MDI area), so that what Get answers,
// Set restores exactly, under any window manager.
#pragma once
#include <cstdint>

#include "platform/ui/Types.h"

namespace plat {

class Window;

// Show commands of the placement record.
enum : int { SW_HIDE = 0, SW_SHOWNORMAL = 1, SW_SHOWMINIMIZED = 2, SW_SHOWMAXIMIZED = 3, SW_SHOW = 5,
             SW_MINIMIZE = 6, SW_RESTORE = 9 };

struct WindowPlacement {
  uint32_t length = 44;
  uint32_t flags = 0;
  uint32_t showCmd = SW_SHOWNORMAL;
  Point minPosition{-1, -1};
  Point maxPosition{-1, -1};
  Rect normalPosition;
};

bool GetWindowPlacement(const Window& window, WindowPlacement& out);
// Applies the placement: moves the window to its normal rectangle and then
// shows it with the show command (SW_HIDE keeps it hidden).
bool SetWindowPlacement(Window& window, const WindowPlacement& placement);
// Resizes a window keeping its place; a fixed-size dialog gets the new fixed size.
void SetWindowSize(Window& window, const Size& size);
// Shows a top-level window with a show command.
void ShowWindowCmd(Window& window, int showCmd);

}  // namespace plat
