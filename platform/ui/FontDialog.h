// plat::RunFontDialog: the system's font dialog, asked for a face, a pixel
// height, weight, italic, underline, strike-out and a text colour. The style
// name ("Bold Italic", "Bold", "Italic", "Regular") picks the style shown
// first. Tests answer it from a script instead of showing it.
//
// UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "platform/ui/Types.h"

namespace plat {

class Window;

struct FontChoice {
  std::u16string face;
  int pixelHeight = 16;  // character height in pixels (the sign is ignored)
  int weight = 400;      // 400 normal, 700 bold; other weights as chosen
  bool italic = false;
  bool underline = false;
  bool strikeOut = false;
  int charSet = 0;
  Color color = 0;
};

// True when the user accepted; choice then holds the chosen font. The
// starting font comes in through choice.
bool RunFontDialog(Window* parent, FontChoice& choice, std::u16string_view styleName);

// Tests: the next dialogs are answered by the script (true accepts with the
// choice as the script leaves it); null shows the real dialog again.
void SetFontDialogScript(std::function<bool(FontChoice&, std::u16string_view styleName)> script);

}  // namespace plat
