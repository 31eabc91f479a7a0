// CReportModelView: the window of one report document inside a report
// frame. Across its top the toolbar (page tabs and output buttons), below it
// the splitter, which shows the current page in two stacked page windows:
// the page's header in the upper pane, the rest of the page in the lower
// pane, with a divider the user drags. The divider's place is a fraction of
// the splitter's usable height, kept in the report style settings so the
// next splitter starts there.
//
// The splitter arithmetic sits in plain functions for tests without a
// display.
#pragma once
#include <memory>

#include "core/FileSpec.h"
#include "platform/ui/PaintWindow.h"
#include "platform/ui/ViewWindow.h"
#include "reports/framework/ReportStyles.h"

class CReportModel;
class CReportModelFrame;
class CReportModelViewToolBar;
class CReportPageData;
class CReportPageWin;

enum : int { kReportSplitterId = 21400 };

// Geometry of the splitter for a client of width x height.
struct SSplitLayout {
  int split = 0;           // top of the divider band
  plat::Rect upper;        // empty without an upper pane
  plat::Rect lower;
  plat::Rect band;         // the divider band, 5 pixels high
};
// split = the integer part of (height - 5) x fraction (0 for a height of 5
// or less); the lower pane starts 4 below the split when there is an upper
// pane and fills the splitter otherwise.
SSplitLayout LayoutSplitter(int width, int height, double fraction, bool hasUpper);
// The fraction after a drag by dy pixels released in a splitter of the
// height: fraction + dy / (height - 5), clamped to 0..1; unchanged below a
// height of 6.
double DraggedSplitFraction(double fraction, int dy, int height);
// A press starts a drag only within the band split..split + 5 (inclusive).
bool IsOnDivider(int y, int split);
// Where point p of window w lies in the client area of its ancestor (each
// window's rectangle is in its parent's client coordinates).
plat::Point MapToAncestor(const plat::Window& w, const plat::Window& ancestor, plat::Point p);

class CReportModelSplitterWnd : public plat::PaintWindow, public CReportDefaultsNotify {
 public:
  CReportModelSplitterWnd();
  ~CReportModelSplitterWnd() override;
  // The window (child id 21400) in parent, the fraction read from the style
  // settings first.
  bool Create(plat::Window& parent);
  // Page windows for a page: an upper one (header only) when the page has a
  // header item, a lower one with the rest; without a page an empty lower one.
  void CreatePanes(CReportPageData* page);
  void Layout();

  double GetFraction() const { return fraction_; }
  CReportPageWin* GetUpper() const { return upper_.get(); }
  CReportPageWin* GetLower() const { return lower_.get(); }
  int GetSplit() const;
  bool IsDragging() const { return dragging_; }

  void OnDefaultsChanged() override;

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnSize(int cx, int cy) override;
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseUp(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;
  bool OnMouseWheel(int delta, plat::Point p, unsigned keys) override;
  void OnFocusIn(plat::Window* previous) override;

 private:
  double fraction_ = 0.2;
  int width_ = 1, height_ = 5;
  bool dragging_ = false;
  plat::Point start_;
  std::unique_ptr<CReportPageWin> upper_;
  std::unique_ptr<CReportPageWin> lower_;
};

class CReportModelView : public plat::ViewWindow {
 public:
  CReportModelView(std::shared_ptr<CReportModel> model, const CFileSpec& source, CReportModelFrame* frame);
  ~CReportModelView() override;

  // Creates the window (visible child of the frame), then its toolbar,
  // splitter and tabs, and shows the first page. A view that is only
  // printed or exported (never shown) leaves the page out: its output lays
  // out pages of its own.
  bool CreateView(plat::Window& parent, const plat::Rect& rect, int childId, bool showFirstPage = true);

  // Shows a page (null: nothing) in a new splitter.
  void ShowPage(CReportPageData* page);
  void Relayout();

  // Output through the view: every page on the default printer as one job
  // (the printer destination), the document to a file by its extension.
  bool PrintCopies();
  bool ExportToFile(const CFileSpec& file);
  // The toolbar's save commands (file kinds 28 PDF, 31 spreadsheet, 29 text,
  // 32 XML) and its print command.
  void SaveAs(int fileKind);
  void PrintCommand();

  const std::shared_ptr<CReportModel>& GetModel() const { return model_; }
  const CFileSpec& GetSource() const { return source_; }
  CReportModelFrame* GetFrame() const { return frame_; }
  CReportModelViewToolBar* GetToolBar() const { return toolbar_.get(); }
  CReportModelSplitterWnd* GetSplitter() const { return splitter_.get(); }
  // A print or save of this view is under way (its dialog open, or writing).
  bool IsOutputBusy() const { return printBusy_ || saveBusy_; }
  // Whether the document forbids output (print and save buttons disabled).
  bool IsOutputLocked() const;

 protected:
  void OnSize(int cx, int cy) override;
  void OnFocusIn(plat::Window* previous) override;

 private:
  std::shared_ptr<CReportModel> model_;
  CFileSpec source_;
  CReportModelFrame* frame_;
  std::unique_ptr<CReportModelViewToolBar> toolbar_;
  std::unique_ptr<CReportModelSplitterWnd> splitter_;
  bool directPrint_ = false;
  bool printBusy_ = false;
  bool saveBusy_ = false;
  // Brings the frame back to the front when it was active before an output.
  void KeepInFront(bool wasActive);
};
