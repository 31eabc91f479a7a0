// CReportPageWin: the canvas of one report page, on screen and on paper. It
// holds one child window per page item (made by CreateItemView), keeps them
// in step with the page, lays them out from the items' rectangles and
// placement links, scrolls them, tells each child which part of it shows,
// works out how many printed pages the page needs and prints them one at a
// time.
//
// Modes: 0 shows only the page's header, 1 every item but the header (the
// report view stacks a mode-0 window over a mode-1 window), 2 the whole page
// (printing, PDF and the page stream).
//
// Use on screen: construct with the mode, Create, AttachPage; the window
// follows the page's notifications and the style defaults by itself. Use for
// paper: per report page, LayoutForDevice, CountPrintPages, then PrintPage
// for every index below the page count.
//
// Scroll requests are this window's own: Scroll(vertical, code) with the
// classic request codes (plat::SB_*), from its bars, the keys of its
// children and the wheel.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/ui/PaintWindow.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"

class CReportDataItemViewBase;
class CReportHeaderWin;

enum : int { IDC_REPORT_PAGE_WIN = 7453 };
enum : unsigned {
  IDS_PAGE_OF_TOTAL = 2546,  // "Page %d of %d"
  IDS_PAGE_NUMBER = 10344,   // "Page %d"
};

class CReportPageWin : public plat::PaintWindow,
                       public TUpdateViewBase<CReportPageData>,
                       public CReportDefaultsNotify {
 public:
  enum EMode : int { kHeaderOnly = 0, kBody = 1, kWholePage = 2 };
  using ViewList = std::vector<std::shared_ptr<CReportDataItemViewBase>>;

  explicit CReportPageWin(int mode);
  ~CReportPageWin() override;

  // Creates the window (id 7453, both scroll bars) in parent.
  bool Create(const CStr& title, const plat::Rect& rect, plat::Window& parent);
  // Releases every child, observes the page and builds its children.
  void AttachPage(CReportPageData* page);
  CReportPageData* GetPage() const { return GetObserved(); }
  int GetMode() const { return mode_; }

  // Page notifications: 5 refreshes the children, any other code rebuilds
  // them (keeping those whose item stays).
  void OnUpdate(int code) override { OnItemUpdate(code); }
  void OnItemUpdate(int code);
  // Report fonts or header settings changed.
  void OnDefaultsChanged() override;
  virtual void RefreshChildren();

  const ViewList& GetItemViews() const { return children_; }
  CReportDataItemViewBase* FindChild(const CReportDataItemBase* item) const;
  CReportHeaderWin* GetHeaderWindow() const { return header_.get(); }

  // Layout and scrolling (codes as the classic scroll requests).
  void LayoutChildren(int code);
  void UpdateScrollBars(int code);
  void UpdateVisibleParts();
  // Smallest top and largest bottom (vertical) or smallest left and largest
  // right of the children's screen rectangles.
  std::pair<int, int> GetChildExtent(bool vertical) const;
  void Scroll(bool vertical, int code, int trackPos = 0);
  void ScrollLines(int lines);
  int GetScrollX() const { return GetScrollPos(false); }
  int GetScrollY() const { return GetScrollPos(true); }
  // The wheel over the window (and its children) scrolls it by lines of the
  // platform's setting; with pass on, it goes to the parent window instead,
  // which decides what scrolls (the report view scrolls its panes).
  void SetPassWheelToParent(bool on) { passWheel_ = on; }
  // A child got the focus: scroll it into view.
  void EnsureVisible(CReportDataItemViewBase& child);

  // Printing.
  void LayoutForDevice(plat::DrawContext& dc, const plat::Rect& rect);
  // Lays the page out for the device and answers its number of printed pages.
  int CountPrintPages(plat::DrawContext& dc);
  int GetPrintPageCount() const { return pageCount_; }
  // Prints printed page `index` of this report page; pageCounter is the
  // running page number of the whole print less 1, total its page count (0:
  // unknown, the header then shows the number alone).
  plat::Rect PrintPage(plat::DrawContext& dc, int index, int pageCounter, int total);
  // The page's tables as tab-separated text, in window order (header left out).
  void WriteChildrenText(std::u16string& out);
  const plat::Rect& GetHeaderPrintRect() const { return headerPrint_; }
  const plat::Rect& GetBodyPrintRect() const { return bodyPrint_; }

  // The live-object tag: 0x371D in the high half.
  uint32_t GetSignature() const { return signature_; }
  static bool IsValidPageWin(const CReportPageWin* p);

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnSize(int cx, int cy) override;
  void OnScroll(bool vertical, int code, int trackPos) override;
  bool OnMouseWheel(int delta, plat::Point p, unsigned keys) override;
  bool OnKey(int virtualKey, unsigned keys) override;
  void OnFocusIn(plat::Window* previous) override;

 private:
  void RebuildChildren();
  void LinkPlacements();
  void PlaceChild(CReportDataItemViewBase* child, std::vector<CReportDataItemViewBase*>& placed,
                  std::vector<CReportDataItemViewBase*>& inProgress, int W, int H, int code);
  void StretchGraph(CReportDataItemViewBase* child, int code);
  int PaginateChild(plat::DrawContext& dc, CReportDataItemViewBase* child,
                    std::vector<CReportDataItemViewBase*>& placed, std::vector<CReportDataItemViewBase*>& inProgress);
  void MoveTo(bool vertical, int target);

  uint32_t signature_;
  ViewList children_;
  std::shared_ptr<CReportHeaderWin> header_;
  int mode_;
  plat::Rect headerPrint_;
  plat::Rect bodyPrint_;
  int pageCount_ = 0;
  int printOriginX_ = 0, printOriginY_ = 0;
  bool passWheel_ = false;
};
