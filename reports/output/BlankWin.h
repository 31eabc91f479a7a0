// CBlankWin: the filler of an editor pane that shows nothing else; it
// paints its area in the window colour so that no stale pixels remain.
#pragma once
#include "platform/ui/PaintWindow.h"

class CBlankWin : public plat::PaintWindow {
 public:
  static constexpr int kChildId = 7453;
  bool Create(plat::Window& parent, const plat::Rect& rect, const std::u16string& name);

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
};
