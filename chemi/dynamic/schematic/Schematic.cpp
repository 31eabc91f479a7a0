#include "chemi/dynamic/schematic/Schematic.h"

#include "chemi/dynamic/schematic/SchematicControl.h"

namespace NFlowTvor {

bool CSchematic::ReplaceDlgItem(plat::Window& dialog, int controlId) {
  plat::Window* frame = dialog.GetDlgItem(controlId);
  if (!frame) return false;
  const plat::Rect r = frame->GetWindowRect();
  dialog.DestroyDlgItem(controlId);
  if (!Create(dialog, r, controlId, 0)) return false;
  SetFocusable(false, false);
  ShowWindow(true);
  return true;
}

void CSchematic::Refresh() {
  if (!Exists()) return;
  InvalidateWindow(false);
  UpdateNow();
}

void CSchematic::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  const plat::Size s = GetClientSize();
  const plat::Rect client{0, 0, s.cx, s.cy};
  dc.FillRect(client, kWhite);
  DrawSchematic(dc, client);
}

}  // namespace NFlowTvor
