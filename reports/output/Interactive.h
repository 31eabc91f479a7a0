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

class CReportGraphData;
class CReportGraphCurve;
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
  void OnUnitSelectionChange() override { UpdateViews(); }
  // The rectangle of a pane for the pane area width x height split at
  // (splitX, splitY), shifted by the host's scroll positions.
  virtual plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const;
  virtual void RangeChanged(int pane, double low, double high) {}
  virtual void FillGraph(int pane, CReportGraphData& graph) {}
  virtual void RefreshGraph(int pane, CReportGraphData& graph) {}
  virtual plat::Window* GetExtraPaneWindow() { return nullptr; }
  virtual void FillMainPage(CReportOptionsTable& table) {}

  // Point selection of a curve: 1 for each point whose x lies in
  // [low, high] and that the exclusion list (missing entries 0) keeps.
  void MarkAllPoints(CReportGraphCurve& curve, const CShortArray& excluded);
  void MarkPointsInRange(CReportGraphCurve& curve, double low, double high);
  void MarkPoints(CReportGraphCurve& curve, double low, double high, const CShortArray& excluded);

  // Panes.
  CReportGraphData* CreateGraphWin(int pane, bool liveDrag);
  CReportGraphData* CreateGraphRangeWin(int pane, bool liveDrag);
  CReportGraphData* SetGraphWin(int pane, bool liveDrag, std::shared_ptr<CReportGraphWin> window);
  void SetGraphRange(int pane, double low, double high);
  CReportGraphWin* GetGraphWin(int pane) const;
  CReportGraphData* GetGraphItem(int pane) const;
  bool GetLiveDrag(int pane) const { return pane >= 0 && pane < kPanes && live_[pane]; }
  CReportModel& GetModel() { return model_; }

  // The main page: a parameter/value table on a page of the editor's model,
  // shown in the pane (when the pane has no graph). RefreshPage refills it
  // through FillMainPage.
  void SetupPage(int pane, const CStr& title);
  void RefreshPage();
  CReportOptionsTable* GetMainTable() const { return mainTable_.get(); }
  CReportPageWin* GetMainPageWin() const { return mainWin_.get(); }
  // The window a pane shows: its graph window, else the main page window.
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
  plat::Point GetShift() const { return {shiftX_, shiftY_}; }

  // Where a pane's option dialog of the given size opens: at the pointer,
  // kept wholly on the screen.
  static plat::Point PlaceDialogAtPointer(plat::Point pointer, plat::Size dialog, const plat::Rect& screen);

 private:
  CReportGraphData* InitGraphPane(int pane);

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
};
