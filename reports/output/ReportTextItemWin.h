// CReportTextWin: the window of a text item of a report page: the item's
// formatted text in its report font, wrapped to the item's width, in the
// user's current units. It never takes the focus and prints whole (a text is
// never split over printed pages).
#pragma once
#include "core/UnitSelectionChangeNotify.h"
#include "reports/output/ReportDataItemView.h"

class CReportTextData;

class CReportTextWin : public CReportDataItemViewBase, public CUnitSelectionChangeNotify {
 public:
  CReportTextWin() = default;
  ~CReportTextWin() override;

  void OnItemUpdate(int code) override;
  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  // The item's height becomes that of its wrapped text at the screen's
  // resolution plus the frame allowance.
  void FitHeight() override;
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  void OnUnitSelectionChange() override { OnItemUpdate(0); }

  CReportTextData* GetText() const;
  void DrawContent(plat::DrawContext& dc, const plat::Rect& r);
  // DT_WORDBREAK | DT_NOPREFIX | DT_EDITCONTROL and the alignment's flag.
  static unsigned RenderFormat(int alignment);

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
};
