// The interactive editor of one script slot of the static-chemisorption
// user-defined report: the slot's first graph (pane 0), its first table
// (pane 1, titled with the table's first column) and its second graph
// (pane 2) beside the sample's isotherm, whose dragged range becomes the
// slot's own pressure range and runs that slot's script again, alone. A
// pane without content shows a note in its place.
#pragma once
#include <functional>
#include <memory>

#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"

class CUDRSubReport;
struct SUDRTable;

namespace NStaticChemi {

class CUDRType;
struct SUDRConfig;

class CUDRInteractiveEditor : public CChemStatInteractiveReport {
 public:
  enum : int { IDD = 13049 };
  enum : int { kGraphPane = 0, kTablePane = 1, kSecondGraphPane = 2 };

  // slot: 0 to 4; an editor for another slot, or without data, stays
  // empty and runs nothing.
  CUDRInteractiveEditor(plat::Window* host, CUDRType& report, CChemiIsothermReport* isotherm,
                        std::shared_ptr<CChemStatReportGen> data, int slot, ISettingsAccess* settings,
                        SHooks hooks = {});
  ~CUDRInteractiveEditor() override;

  // Marks the slot as edited, puts its range on the isotherm, runs it once
  // and sets up the panes.
  void Start();
  bool IsActive() const { return active_; }
  int GetSlot() const { return slot_; }
  int GetRuns() const { return runs_; }

  // The report's first range (what the isotherm's range window edits) is
  // the slot's range while the editor is open. A move of this editor's
  // range window becomes the slot's range before the run; otherwise the
  // slot's range stands (typed on the options page, say, or left by
  // another slot's editor in the shared first range) and the window
  // follows it.
  void UpdateViews() override;
  void OnRangeAndPointsChanged(int index, bool final, double low, double high, const CShortArray& excluded) override;
  void OnPointsToggled(int index, const CShortArray& excluded) override;
  void OnUnitSelectionChange() override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  void FillMainPage(CReportOptionsTable& table) override;

  // How the view holding this editor refreshes it (its page's options-changed
  // road); without one the editor updates itself.
  void SetRefresh(std::function<void()> refresh) { refresh_ = std::move(refresh); }
  // The open editors of the report's slot take the slot's range and run on it.
  static void RefreshSlotViews(const CUDRType& report, int slot);

 private:
  std::shared_ptr<SUDRTable> FirstTable() const;
  void ShowNotes();

  CUDRType& udr_;
  std::shared_ptr<CChemStatReportGen> gen_;
  int slot_;
  std::shared_ptr<CUDRSubReport> outputs_;
  std::shared_ptr<SUDRConfig> config_;
  bool active_ = false;
  // Set while this editor's own range window is applying its range.
  bool fromWindow_ = false;
  int runs_ = 0;
  std::function<void()> refresh_;
};

// The five slots' editors as views of a sample's window.
void InstallChemiUDRInteractiveEditors();

}  // namespace NStaticChemi
