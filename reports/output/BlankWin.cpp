#include "reports/output/BlankWin.h"

#include "platform/ui/DrawContext.h"
#include "platform/ui/Styles.h"

bool CBlankWin::Create(plat::Window& parent, const plat::Rect& rect, const std::u16string& name) {
  using namespace plat;
  if (!PaintWindow::Create(parent, rect, kChildId, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN))
    return false;
  SetWindowText(name);
  SetCursor(CursorShape::Arrow);
  return true;
}

void CBlankWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Rect r = GetClientRect();
  dc.FillRect(r, plat::GetSysColor(plat::SysColor::Window));
}
