// The interactive editor of one script slot of the porosimetry user-defined
// report, a view of the sample's window: the slot's first graph (pane 0),
// its first summary (pane 1) and its second graph (pane 2) beside the
// sample's runs, where the slot's own pressure range is dragged; a drag runs
// that slot's script again, alone. A pane without content shows a note.
#pragma once
#include <memory>

#include "forms/QdEditor.h"
#include "porosimetry/reports/ui/JaxtilInteractiveReport.h"

class CUDRSubReport;

namespace NHgPoro {
class CUDRType;
struct SUDRConfig;
}  // namespace NHgPoro

class CHgUDRInteractiveEditor : public CQdEditor, public CJaxtilInteractiveReport {
 public:
  enum : int { IDD = 19117 };
  enum : int { kGraphPane = 0, kTablePane = 1, kSecondGraphPane = 2 };
  enum : unsigned { IDS_NO_GRAPH = 19176, IDS_NO_TABLE = 19177 };

  CHgUDRInteractiveEditor(CJaxtilSample& sample, NHgPoro::CUDRType& report, int slot, CContainer* frame);
  ~CHgUDRInteractiveEditor() override;

  // The dragged range becomes the slot's, and the slot's script runs again.
  void UpdateViews() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;
  // The drag and the Options dialog act on this view's slot, whichever
  // other slots' views are open.
  void ApplyGraphRange(int pane, double low, double high) override;
  bool OnContextCommand(int id, long extra) override;
  // This slot's pressures.
  std::pair<double, double> GetReportRange() const override;
  int GetRuns() const { return runs_; }
  int GetSlot() const { return slot_; }

 private:
  void ShowNotes();
  // The report's range is this slot's from here on.
  void Act();

  CJaxtilSample& sample_;
  NHgPoro::CUDRType& udr_;
  std::shared_ptr<CUDRSubReport> outputs_;
  std::shared_ptr<NHgPoro::SUDRConfig> config_;
  int slot_;
  int runs_ = 0;
};
