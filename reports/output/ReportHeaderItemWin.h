// CReportHeaderWin: the window of a page header item, a composite. It makes
// a window for each part of the header (logo, banner, tables, comments) in
// the page window, stacks them inside the header's rectangle, fits the
// header's height to them, and writes the page number into the top-line
// table while printing. It draws nothing of its own on paper.
#pragma once
#include <memory>
#include <vector>

#include "core/Str.h"
#include "reports/output/ReportDataItemView.h"

class CReportHeaderData;
class CReportTableWin;

class CReportHeaderWin : public CReportDataItemViewBase {
 public:
  CReportHeaderWin() = default;
  ~CReportHeaderWin() override;

  void OnItemUpdate(int code) override;
  void PlaceWindow() override;
  void MoveWindowToItem() override;
  void SizeWindowToItem() override;
  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  void FitHeight() override;
  void SetPageOrigin(int x, int y) override;
  int PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body) override;
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  void OnDefaultsChanged() override;

  CReportHeaderData* GetHeader() const;
  // Stacks the parts and answers the header's height in page units.
  int LayoutSubItems();
  CReportDataItemViewBase* FindSubWindow(const CReportDataItemBase* item) const;
  const std::vector<std::shared_ptr<CReportDataItemViewBase>>& GetSubWindows() const { return subs_; }
  // Row 0, column 2 of the top-line table.
  CStr GetPageNumberText() const;
  void SetPageNumber(int number, int total);
  void SetPageNumberText(const CStr& text);
  // A frozen header keeps its texts: style defaults and page numbers leave
  // it alone.
  bool IsFrozen() const;

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;

 private:
  CReportTableWin* TopLineWindow() const;
  std::vector<std::shared_ptr<CReportDataItemViewBase>> subs_;
  plat::Window* subParent_ = nullptr;
  bool laying_ = false;
};
