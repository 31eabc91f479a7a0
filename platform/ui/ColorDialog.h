// plat::RunColorDialog: the system's colour-choice dialog for solid colours,
// opened with a current colour and owned by a window. Tests answer it from a
// script instead of showing it.
//
// UI thread only.
#pragma once
#include <functional>

#include "platform/ui/Types.h"

namespace plat {

class Window;

// True when the user accepted; colour then holds the chosen colour.
bool RunColorDialog(Window* owner, Color& colour);

// Tests: the next dialogs are answered by the script (true accepts with the
// colour as the script leaves it); null shows the real dialog again.
void SetColorDialogScript(std::function<bool(Color&)> script);

}  // namespace plat
