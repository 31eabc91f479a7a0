// Runs a callable later on the UI thread, once the current message has been
// handled (an object may delete itself from there, or a window destroy
// itself outside its own notification).
#pragma once
#include <functional>

namespace plat {
void CallLater(std::function<void()> f);
}  // namespace plat
