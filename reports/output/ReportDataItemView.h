// The window half of a report page item. Every item of a page (text, table,
// header, graph, image) is shown by a child window of the page window, and
// the same object prints the item: CReportDataItemViewBase observes its item,
// converts the item's rectangle from page units (1/100 inch) to screen or
// printer pixels, may keep a rectangle of its own, defers item updates while
// a command runs, draws the focus and hover frames, turns navigation keys
// into scroll requests of the page window and Tab into moves along the focus
// ring, and works out on which printed pages, and where, the item prints.
//
// CreateItemView makes the window of an item's kind. Graph items get their
// window from the factory installed with SetGraphViewFactory; until one is
// installed they get a placeholder that draws the item's frame and title.
#pragma once
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/DrawContext.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/Styles.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"
#include "reports/output/PageLayout.h"

class CReportPageWin;
class CReportDataItemViewBase;
class CReportGraphData;

using NReportLayout::SPrintSlice;

// A member of a ring of focusable report windows. A new member is a ring of
// one; destroying a member unlinks it.
class CFocusItem {
 public:
  CFocusItem();
  CFocusItem(const CFocusItem&) = delete;
  CFocusItem& operator=(const CFocusItem&) = delete;
  virtual ~CFocusItem();
  virtual bool CanTakeFocus() const { return false; }
  // When the member can take the focus: every other member loses its flag,
  // this one gets it.
  virtual void TakeFocus();
  virtual void LoseFocus() { focus_ = false; }
  // The first member after (before) this one that can take the focus takes
  // it; when none can, this one keeps or takes it when it can, else loses it.
  void FocusNext();
  void FocusPrevious();
  bool HasFocusFlag() const { return focus_; }
  // Joins this member's ring into other's, right after other.
  void JoinRingAfter(CFocusItem& other);
  CFocusItem* GetNext() const { return next_; }
  CFocusItem* GetPrevious() const { return prev_; }

 private:
  void Unlink();
  void Walk(bool forward);
  CFocusItem* prev_;
  CFocusItem* next_;
  bool focus_ = false;
};

// The placement links of one view among the views of a page, mirroring the
// anchors of the items: placed right of a left neighbour (horizontal mode
// 1), placed below an upper neighbour (vertical mode 3); 4 is free.
struct SViewPlacement {
  enum : int { kFree = 4, kRightOf = 1, kBelow = 3 };
  CReportDataItemViewBase* left = nullptr;   // the view this one is right of
  CReportDataItemViewBase* right = nullptr;  // the first view right of this one
  CReportDataItemViewBase* upper = nullptr;  // the view this one is below
  CReportDataItemViewBase* lower = nullptr;  // the first view below this one
  bool dirty = true;
  int horzMode = kFree;
  int vertMode = kFree;
  void Reset();
  bool IsFree() const { return horzMode == kFree && vertMode == kFree; }
};

class CReportDataItemViewBase : public plat::PaintWindow,
                                public TUpdateViewBase<CReportDataItemBase>,
                                public CFocusItem,
                                public CReportDefaultsNotify {
 public:
  CReportDataItemViewBase();
  ~CReportDataItemViewBase() override;

  // Reaction to an item update code: 0 and 3 place the window, 1 moves it,
  // 2 resizes it, 5 refreshes it, 4 does nothing.
  virtual void OnItemUpdate(int code);
  virtual void AttachItem(CReportDataItemBase* item);
  virtual void Refresh() {}
  virtual void PlaceWindow();
  virtual void MoveWindowToItem();
  virtual void SizeWindowToItem();
  // Creates the window of the item as a child of parent (normally the page
  // window); false when it could not be made.
  virtual bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) = 0;
  // Sets the item's height from its content (texts, tables, the header).
  virtual void FitHeight() {}
  // A window that stretches to its page window when it is the page's only
  // item (graphs).
  virtual bool FillsPage() const { return false; }
  // The part of the window the page window shows (tables draw only that).
  virtual void SetVisiblePart(int offsetY, int height, int offsetX, int width) {}
  virtual void ReadResolution();
  // Page units added to the item's top and bottom (the page header's bottom
  // + 1 for every body item).
  virtual void SetVerticalOffset(int pageUnits);
  virtual void SetPageOrigin(int x, int y);
  // Computes the printed slices and answers the last printed page index.
  virtual int PrintSlices(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body);
  // Prints the item's slice of the printed page; answers what it covered.
  virtual plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) { return {}; }
  // The item as text for the page stream (tables only).
  virtual void WriteCellsText(std::u16string& out) {}

  void OnUpdate(int code) override;
  void OnDefaultsChanged() override { OnItemUpdate(0); }
  bool CanTakeFocus() const override;
  void TakeFocus() override;

  // Remembers the parent as page window when it is one, reads the screen
  // resolution and attaches the item (when given).
  void Init(CReportDataItemBase* item, plat::Window& parent);
  CReportDataItemBase* GetItem() const { return GetObserved(); }
  CReportPageWin* GetPageWin() const { return pageWin_; }
  int GetScreenPpiX() const { return screenX_; }
  int GetScreenPpiY() const { return screenY_; }
  int GetVerticalOffset() const { return verticalOffset_; }

  // Rectangles: on screen (pixels, right and bottom exclusive), on a
  // printing context (device pixels shifted by the page origin and the
  // vertical offset), in page units.
  plat::Rect GetScreenRect() const;
  plat::Rect GetPrintRect(plat::DrawContext& dc);
  CRect4 GetPageRect() const;
  void MoveTo(int x, int y, bool notify);
  void SetSize(int width, int height, bool notify);
  void SetRect(const CRect4& r, bool notify);
  void SetPixelHeight(int height, bool notify);
  void SetPixelRect(const plat::Rect& r, bool notify);
  void StoreRect();
  void ReleaseRect();
  bool HasOwnRect() const { return ownRect_; }

  // While set, update codes queue (each once) and replay in order when it
  // is cleared.
  void SetDeferUpdates(bool on);
  void SetWaitCursor(bool on);
  bool HasWaitCursor() const { return waitCursor_; }

  // 1 + the largest bottom (page units) of this view and the views chained
  // to it by right-of links (direction 0: left only, 1: right only, other:
  // both), not crossing a view placed below something.
  int GetRowBottom(int direction = 2) const;
  // The view of the anchor's row whose last slice ends lowest.
  const CReportDataItemViewBase* LowestOfRow() const;

  const std::vector<SPrintSlice>& GetSlices() const { return slices_; }
  const SPrintSlice* FindSlice(int page) const;
  bool HasSliceOnPage(int page) const { return FindSlice(page) != nullptr; }
  plat::Rect GetSliceRect(int page) const;
  const SPrintSlice* GetLastSlice() const { return slices_.empty() ? nullptr : &slices_.back(); }
  // The item fitted to one printed page under the header (a lone graph).
  int FitOnPrintedPage(plat::DrawContext& dc, const plat::Rect& full, const plat::Rect& body);

  SViewPlacement& Placement() { return placement_; }
  const SViewPlacement& Placement() const { return placement_; }
  void LinkBelow(CReportDataItemViewBase* upper);
  void LinkRightOf(CReportDataItemViewBase* left);

 protected:
  bool IsInteractive() const;
  // The anchor's last printed slice, the gap to it in device pixels, when
  // this view is placed below another that has slices.
  const SPrintSlice* AnchorSlice(int ppiY, int* gapPixels) const;
  // Frames drawn inside the window's edge: the focus frame of an
  // interactive window that has the focus, the dotted hover frame.
  void DrawFrames(plat::DrawContext& dc);

  bool OnKey(int virtualKey, unsigned keys) override;
  void OnFocusIn(plat::Window* previous) override;
  void OnFocusOut(plat::Window* next) override;
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;
  void OnMouseLeave() override;
  bool OnMouseWheel(int delta, plat::Point p, unsigned keys) override;

  std::vector<SPrintSlice> slices_;
  int printX_ = 96, printY_ = 96;
  int originX_ = 0, originY_ = 0;

 private:
  CReportPageWin* pageWin_ = nullptr;
  int screenX_ = 96, screenY_ = 96;
  bool waitCursor_ = false;
  bool defer_ = false;
  std::deque<int> deferred_;
  bool ownRect_ = false;
  plat::Rect own_;
  int verticalOffset_ = 0;
  bool hover_ = false;
  bool focused_ = false;
  SViewPlacement placement_;
};

// A measuring context at the screen's resolution with the real fonts, for
// windows that measure outside painting (their "own device context"). The
// contexts are kept per thread and resolution and handed out again: each
// use starts from a new context's state (font, colours, clip, no saved
// states), and a measuring inside another gets a context of its own.
class CWindowMeasureDC {
 public:
  explicit CWindowMeasureDC(int ppiX = 96, int ppiY = 96);
  ~CWindowMeasureDC();
  CWindowMeasureDC(const CWindowMeasureDC&) = delete;
  CWindowMeasureDC& operator=(const CWindowMeasureDC&) = delete;
  plat::DrawContext& operator*() { return *dc_; }
  plat::DrawContext* operator->() { return dc_; }

  struct Impl;

 private:
  Impl* impl_;  // the thread's kept context, lent to this use
  plat::DrawContext* dc_ = nullptr;
};

// The graph items' window until the graph windows exist: the item's frame
// and title, nothing else. It fills its page window when it is alone.
class CReportGraphPlaceholderWin : public CReportDataItemViewBase {
 public:
  bool CreateItemWindow(CReportDataItemBase* item, plat::Window& parent) override;
  bool FillsPage() const override { return true; }
  plat::Rect PrintItem(plat::DrawContext& dc, int pageIndex, const plat::Rect& body) override;
  void OnItemUpdate(int code) override;

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;

 private:
  void Draw(plat::DrawContext& dc, const plat::Rect& r);
};

using GraphViewFactory = std::function<std::shared_ptr<CReportDataItemViewBase>(CReportGraphData& graph)>;
// Installs the window maker of graph items (the graph windows); an empty
// function brings the placeholder back.
void SetGraphViewFactory(GraphViewFactory factory);
// A new, not yet created window for the item's kind; empty for any other kind.
std::shared_ptr<CReportDataItemViewBase> CreateItemView(CReportDataItemBase* item);

// The system metrics the item windows use as margins (pixels on screen,
// page units inside the header).
constexpr int kFrameAllowance = 2 * 4 + 4;  // 2 x SM_CYFRAME + 4
constexpr int kEdgeX = 2;                    // SM_CXEDGE
constexpr int kEdgeY = 2;                    // SM_CYEDGE
