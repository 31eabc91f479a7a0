// CInteractive: the base of the interactive report editors. Inside the
// editor's form it lays out up to four graph panes (0 top left, 1 top
// right, 2 bottom left, 3 bottom right) around the form's own controls,
// owns the graph items and windows of the panes and the editor's private
// report model, and turns the range windows' reports into recalculations:
// a pane with live drag recalculates on every move of a drag, one without
// only when the button is released.
#pragma once
#include <array>
#include <memory>

#include "core/UnitSelectionChangeNotify.h"
#include "platform/ui/Types.h"
#include "reports/framework/ReportModel.h"
#include "reports/output/GraphRangeWin.h"

class CBlankWin;
class CReport;
class CReportGraphData;
class CReportGraphCurve;
class CReportStdTable;
class CReportGraphWin;
class CReportOptionsTable;
class CReportPageWin;
namespace plat {
class Window;
}

class CInteractive : public CReportGraphRangeWinNotify, public CContext, public CUnitSelectionChangeNotify {
 public:
  static constexpr int kPanes = 4;
  static constexpr int kNoPane = 4;

  // host: the editor's form; templateExtent: the size of its dialog
  // template, below which the form never shrinks.
  CInteractive(plat::Window* host, plat::Size templateExtent);
  ~CInteractive() override;

  // CReportGraphRangeWinNotify
  void OnRangeChanged(int pane, bool final, double low, double high) override;
  // CContext: the editor claims every command the graph leaves.
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override { return 0; }
  bool OnContextCommand(int id, long extra) override { return true; }

  virtual void UpdateViews();
  void OnUnitSelectionChange() override { OnUnitsChanged(); }
  // The units changed: the second page is recalculated and shown again,
  // then every view is refreshed.
  void OnUnitsChanged();
  // The rectangle of a pane for the pane area width x height split at
  // (splitX, splitY), shifted by the host's scroll positions.
  virtual plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const;
  // What an editor does with its panes: a range dragged on a pane's graph,
  // a graph built once and refreshed after every recalculation, and the
  // main page's result rows. Editors override these; the older hooks below
  // are what these call unless overridden, for editors that still use them.
  virtual void OnGraphRangeChanged(int pane, double low, double high) { RangeChanged(pane, low, high); }
  virtual void BuildGraph(int pane, CReportGraphData& graph) { FillGraph(pane, graph); }
  virtual void UpdateGraph(int pane, CReportGraphData& graph) { RefreshGraph(pane, graph); }
  virtual void FillPageTable(CReportOptionsTable& table) { FillMainPage(table); }
  virtual void RangeChanged(int pane, double low, double high) {}
  virtual void FillGraph(int pane, CReportGraphData& graph) {}
  virtual void RefreshGraph(int pane, CReportGraphData& graph) {}
  virtual plat::Window* GetExtraPaneWindow() { return nullptr; }
  virtual void FillMainPage(CReportOptionsTable& table) {}
  virtual void FillSecondPage(CReportStdTable& table) {}
  // The multi-column table of the second page, built on the given page of
  // the editor's model; null: the editor has no second page.
  virtual std::shared_ptr<CReportStdTable> CreateSecondPageTable(CReportPageData& page) { return nullptr; }
  virtual void RecalcSecondPage(CReportStdTable& table) {}
  // Sets or clears the being-edited flag of the reports this editor shows.
  // The editors that keep the flag through a base of their own (the
  // gas-adsorption and porosimetry ones) leave this empty.
  virtual void SetReportEditing(bool on) {}

  // Point selection of a curve: 1 for each point whose x lies in
  // [low, high] and that the exclusion list (missing entries 0) keeps.
  void MarkAllPoints(CReportGraphCurve& curve, const CShortArray& excluded);
  void MarkPointsInRange(CReportGraphCurve& curve, double low, double high);
  void MarkPoints(CReportGraphCurve& curve, double low, double high, const CShortArray& excluded);

  // Panes.
  CReportGraphData* CreateGraphWin(int pane, bool liveDrag);
  CReportGraphData* CreateGraphRangeWin(int pane, bool liveDrag);
  CReportGraphData* SetGraphWin(int pane, bool liveDrag, std::shared_ptr<CReportGraphWin> window);
  // Puts a new graph window in place of the pane's: the old window, its
  // item and the pane's table go, and the host form is laid out again.
  CReportGraphData* ReplaceGraph(int pane, bool liveDrag, std::shared_ptr<CReportGraphWin> window);
  void SetGraphRange(int pane, double low, double high);
  CReportGraphWin* GetGraphWin(int pane) const;
  CReportGraphData* GetGraphItem(int pane) const;
  bool GetLiveDrag(int pane) const { return pane >= 0 && pane < kPanes && live_[pane]; }
  CReportModel& GetModel() { return model_; }

  // The main page: a parameter/value table on a page of the editor's model,
  // shown in the pane (when the pane has no graph). RefreshPage refills it
  // through FillMainPage.
  void RefreshPage();
  CReportOptionsTable* GetMainTable() const { return mainTable_.get(); }
  CReportPageWin* GetMainPageWin() const { return mainWin_.get(); }
  void AddGraphPage(int pane, double split);
  void SetupPage(int pane, const CStr& title, double split = 0.2);

  // The second page: a multi-column table (CreateSecondPageTable) on a page
  // of the editor's model, refilled through FillSecondPage.
  void SetupTablePage(int pane, const CStr& title);
  CReportStdTable* GetSecondTable() const { return secondTable_.get(); }
  CReportPageWin* GetSecondPageWin() const { return secondWin_.get(); }

  // The small table of a pane, shown over the pane (a message in place of
  // a graph that cannot be drawn, say). An empty text shows an empty table.
  void ShowTable(const CStr& title, const CStr& text, int pane);
  void HideTable(int pane);
  bool IsTableShown(int pane) const { return pane >= 0 && pane < kPanes && tableShown_[pane]; }
  CReportOptionsTable* GetPaneTable(int pane) const;
  CReportPageWin* GetPaneTableWin(int pane) const;

  // A filler window for a pane that shows nothing else; it takes
  // precedence over everything else in the pane.
  CBlankWin* CreateBlankWin(int pane);
  CBlankWin* GetBlankWin(int pane) const;

  // The window a pane shows: its filler, its graph window, the second page
  // window, else the main page window.
  plat::Window* GetPaneWindow(int pane) const;

  // Layout.
  void SetLayoutKind(int kind);
  int GetLayoutKind() const { return kind_; }
  void SetSplitFactors(double x, double y) { splitFactorX_ = x, splitFactorY_ = y; }
  void SetMinRightWidth(int w) { minRight_ = w; }
  struct SLayout {
    int width = 0, height = 0;  // the pane area after the minimum sizes
    int splitX = 0, splitY = 0;
    int dx = 0, dy = 0;  // how far the form's own controls move
  };
  // The arithmetic of LayoutWindows: split, minimum sizes and the shift of
  // the form's controls (the current shifts are updated).
  SLayout ComputeLayout(int width, int height);
  // Places the pane windows and shifts the form's other controls.
  void LayoutWindows(int width, int height);
  // The same with pane windows of the caller's (null: the pane's own).
  void LayoutWindows(int width, int height, const std::array<plat::Window*, kPanes>& given);
  plat::Point GetShift() const { return {shiftX_, shiftY_}; }

  // Where a pane's option dialog of the given size opens: at the pointer,
  // kept wholly on the screen.
  static plat::Point PlaceDialogAtPointer(plat::Point pointer, plat::Size dialog, const plat::Rect& screen);

 protected:
  // For SetReportEditing: marks the report as shown by this editor or no
  // longer. Its flag stays set while another editor (in a second window of
  // the sample, say) still shows it.
  void MarkReportEditing(CReport& report, bool on);

 private:
  CReportGraphData* InitGraphPane(int pane);
  void CreatePaneTable(int pane, const CStr& title);
  void ReleasePane(int pane);

  int shiftX_ = 0, shiftY_ = 0;
  plat::Window* host_;
  plat::Size extent_;
  CReportModel model_;
  std::array<bool, kPanes> live_{true, true, true, true};
  std::array<std::shared_ptr<CReportGraphData>, kPanes> items_;
  std::array<std::shared_ptr<CReportGraphWin>, kPanes> windows_;
  double splitFactorX_ = 0.64, splitFactorY_ = 0.5;
  int minRight_ = 450;
  int kind_ = 1;
  int mainPane_ = kNoPane;
  std::shared_ptr<CReportPageData> mainPage_;
  std::shared_ptr<CReportOptionsTable> mainTable_;
  std::shared_ptr<CReportPageWin> mainWin_;
  int secondPane_ = kNoPane;
  std::shared_ptr<CReportPageData> secondPage_;
  std::shared_ptr<CReportStdTable> secondTable_;
  std::shared_ptr<CReportPageWin> secondWin_;
  std::array<std::shared_ptr<CReportOptionsTable>, kPanes> paneTables_;
  std::array<std::shared_ptr<CReportPageWin>, kPanes> paneTableWins_;
  std::array<bool, kPanes> tableShown_{};
  std::array<std::shared_ptr<CBlankWin>, kPanes> blanks_;
};
