// Files dragged from the desktop onto a window: while enabled, a drop of
// local files calls the handler with their native paths in drop order.
// SimulateFileDrop delivers a drop as the desktop would (tests, automation).
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace plat {

class Window;

bool EnableFileDrop(Window& window, std::function<void(const std::vector<std::string>&)> handler);
void DisableFileDrop(Window& window);
// True when the window took the drop.
bool SimulateFileDrop(Window& window, const std::vector<std::string>& paths);

}  // namespace plat
