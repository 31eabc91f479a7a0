// CReportModelViewToolBar: the band across the top of a report view (form
// template 1065). Its upper strip is painted here: one tab per page with
// scroll arrows at both ends and a close box on each tab; closed tabs can be
// reopened one by one, the last closed first. Below the strip seven picture
// buttons: reopen (shown only while a tab is closed), save as PDF, as
// spreadsheet, as text, print, the report style dialog, and save as
// report-model XML (beside the text button, the last position so that the
// first six keep theirs).
#pragma once
#include <memory>

#include "platform/ui/Controls.h"
#include "platform/ui/FormPane.h"
#include "platform/ui/PaintWindow.h"
#include "reports/output/ReportPageTabs.h"

class CReportModelView;

enum : int {
  IDD_REPORT_TOOLBAR = 1065,
  IDC_REPORT_SAVE_PDF = 100,
  IDC_REPORT_SAVE_XLS = 101,
  IDC_REPORT_REOPEN = 102,
  IDC_REPORT_SAVE_TEXT = 103,
  IDC_REPORT_STYLE = 104,
  IDC_REPORT_PRINT = 105,
  kReportTabStripId = 106,
  IDC_REPORT_SAVE_XML = 107,
};

// A picture button of the toolbar: the picture fills the button at a fixed
// width-to-height ratio; the hover picture shows while the mouse rests on it.
class CBitmapButtonCustom : public plat::Button {
 public:
  explicit CBitmapButtonCustom(double ratio) : ratio_(ratio) {}
  double GetRatio() const { return ratio_; }
  int GetImageWidth() const { return width_; }
  void SetImageWidth(int w) { width_ = w; }
  // The button's size from its width and ratio.
  plat::Size SizeForWidth() const;

 private:
  double ratio_;
  int width_ = 0;
};

class CReportTabStrip : public plat::PaintWindow {
 public:
  explicit CReportTabStrip(class CReportModelViewToolBar& owner) : owner_(owner) {}
  plat::Point GetMouse() const { return mouse_; }

 protected:
  void OnPaint(plat::DrawContext& dc, const plat::Rect& dirty) override;
  void OnMouseDown(plat::MouseButton button, plat::Point p, unsigned keys) override;
  void OnMouseMove(plat::Point p, unsigned keys) override;
  void OnMouseLeave() override;

 private:
  CReportModelViewToolBar& owner_;
  plat::Point mouse_;  // (0, 0): not over the strip
};

class CReportModelViewToolBar : public plat::FormPane {
 public:
  static constexpr int kButtons = 7;
  explicit CReportModelViewToolBar(CReportModelView& view);
  ~CReportModelViewToolBar() override;

  bool CreateBar(plat::Window& parent);
  CReportPageTabs& Tabs() { return tabs_; }
  const CReportPageTabs& Tabs() const { return tabs_; }

  // Appends the document's page to the tabs (the view, for every page).
  void AppendTab(CReportPageData* page);
  void CloseTab(CReportPageData* page);
  void ReopenTab();
  // A click in the strip at x, y.
  void OnTabStripClick(int x, int y);
  // Disables the output buttons (a document that forbids output).
  void LockOutput();

  // The strip's height: the top of the first save button less 2.
  int GetStripHeight() const;
  CBitmapButtonCustom* GetButton(int position) const;
  CReportTabStrip* GetStrip() const { return strip_.get(); }
  int GetBarHeight() const;
  void InvalidateStrip();
  // Places the strip and the buttons for a bar width (the view, on its size).
  void PlaceButtons(int cx);

  // The fonts of the tab names (normal and semibold) at the bar's DPI.
  static plat::FontSpec TabFont(bool semibold);

 protected:
  bool OnCommand(int id, int code) override;

 private:
  void PlaceReopen();
  CReportModelView& view_;
  CReportPageTabs tabs_;
  std::unique_ptr<CReportTabStrip> strip_;
  std::unique_ptr<CBitmapButtonCustom> buttons_[kButtons];
  int templateWidth_ = 0;
};
