// plat::StatusBar: a status bar control in simple mode (one text across its
// width), created as a child of any window; the owner places it.
#pragma once
#include "platform/ui/Window.h"

namespace plat {

class StatusBar : public Window {
 public:
  bool Create(Window& parent, const Rect& pixels, int id = 0, uint32_t style = 0);
  void SetSimpleText(std::u16string_view text);
  std::u16string GetSimpleText() const;
  static constexpr int kHeight = 23;
};

}  // namespace plat
