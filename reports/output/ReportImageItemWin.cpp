#include "reports/output/ReportImageItemWin.h"

#include "core/FileSpec.h"
#include "documents/ui/FileSelector.h"
#include "reports/framework/ReportImageData.h"
#include "reports/output/ImageCache.h"

CReportImageWin::~CReportImageWin() { ReleasePicture(); }

void CReportImageWin::ReleasePicture() {
  if (!holds_) return;
  GetReportImageFileCache().ReleaseMetafile(heldPath_);
  holds_ = false;
  heldPath_ = CStr();
}

void CReportImageWin::AttachItem(CReportDataItemBase* item) {
  CReportDataItemViewBase::AttachItem(item);
  imageItem_ = dynamic_cast<CReportImageData*>(item);
}

bool CReportImageWin::CanTakeFocus() const { return Image() && GetItem() && Image()->IsFocusable(); }

void CReportImageWin::OnItemUpdate(int code) {
  CReportDataItemViewBase::OnItemUpdate(code);
  // The next drawing takes the item's current file.
  ReleasePicture();
  InvalidateWindow(false);
}

bool CReportImageWin::CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) {
  Init(item, parent);
  const bool focusable = CanTakeFocus();
  if (!Create(parent, GetItem() ? GetScreenRect() : plat::Rect{}, UniqueChildId(parent),
              plat::WS_VISIBLE | (focusable ? plat::WS_TABSTOP : 0)))
    return false;
  SetFocusable(focusable, focusable);
  return true;
}

void CReportImageWin::DrawImage(plat::DrawContext& dc, int left, int top, int right, int bottom) {
  if (!Image() || !GetItem()) return;
  const plat::Rect r{left, top, right, bottom};
  if (Image()->IsMetafile()) {
    if (!holds_) {
      heldPath_ = Image()->GetPath();
      holds_ = true;
      GetReportImageFileCache().AcquireMetafile(heldPath_);
    }
    GetReportImageFileCache().Draw(heldPath_, dc, r);
    return;
  }
  if (Image()->IsBitmap()) {
    const uint8_t* info = Image()->GetBitmapInfo();
    const uint8_t* bits = Image()->GetBits();
    // The whole bitmap stretched to the rectangle, aspect ratio not kept.
    if (info && bits) dc.StretchDib(r, info, Image()->GetBitmapInfoSize(), bits, Image()->GetBitsSize());
  }
}

void CReportImageWin::OnPaint(plat::DrawContext& dc, const plat::Rect&) {
  plat::Size s = GetClientSize();
  dc.FillRect(plat::Rect{0, 0, s.cx, s.cy}, plat::Rgb(255, 255, 255));
  DrawImage(dc, 0, 0, s.cx, s.cy);
  DrawFrames(dc);
}

plat::Rect CReportImageWin::PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect&) {
  const SPrintSlice* s = FindSlice(pageIndex);
  if (!s) return plat::Rect{};
  DrawImage(dc, s->rect.left, s->rect.top, s->rect.right, s->rect.bottom);
  return GetPrintRect(dc);
}

void CReportImageWin::OnRButtonUp() {
  if (!Image()) return;
  CFileSpec chosen = SelectEmfExportPath();
  if (chosen.IsEmpty()) return;
  Image()->LoadFile(chosen.GetFullPath());
  // The item's own notification brings the new picture in.
  Image()->NotifyUpdate(0);
  InvalidateWindow(false);
  TakeFocus();
}

void CReportImageWin::OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) {
  if (button == plat::MouseButton::Right) OnRButtonUp();
}

bool CReportImageWin::OnKey(int vk, unsigned keys) {
  if (vk == plat::VK_F9 && (keys & plat::MK_SHIFT)) {
    OnRButtonUp();
    return true;
  }
  return CReportDataItemViewBase::OnKey(vk, keys);
}
