// CReportImageWin: the window of an image item of a report page (the logo
// of a page header, most often): a bitmap stretched to the item's
// rectangle, or a picture of another format drawn from the shared picture
// cache. A right click (or Shift+F9) on an interactive image lets the user
// pick another picture file for the item. An image is never split over
// printed pages.
#pragma once
#include "core/Str.h"
#include "reports/output/ReportDataItemView.h"

class CReportImageData;

class CReportImageWin : public CReportDataItemViewBase {
 public:
  CReportImageWin() = default;
  ~CReportImageWin() override;

  void OnItemUpdate(int code) override;
  void AttachItem(CReportDataItemBase* item) override;
  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  bool CanTakeFocus() const override;

  CReportImageData* GetImage() const { return Image(); }
  void DrawImage(plat::DrawContext& dc, int left, int top, int right, int bottom);
  // The right button was let go over the picture (or Shift+F9 pressed): asks
  // for a picture file and loads it into the item.
  void OnRButtonUp();
  bool HoldsCachedPicture() const { return holds_; }

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  bool OnKey(int virtualKey, unsigned keys) override;

 private:
  void ReleasePicture();
  CReportImageData* Image() const { return GetItem() ? imageItem_ : nullptr; }
  CReportImageData* imageItem_ = nullptr;
  bool holds_ = false;
  CStr heldPath_;
};
