// The interactive editor of one slot of the gas-adsorption user-defined
// report (NGasAds::CUDRInteractive): the slot's first graph (pane 0), its
// first summary (pane 1) and its second graph (pane 2) beside the sample's
// isotherm (pane 3), whose dragged range becomes the slot's own pressure
// range and re-runs that slot's script alone. A pane without content shows
// a note in its place.
#pragma once
#include <array>
#include <functional>
#include <memory>

#include "gasads/ui/InteractiveReport.h"
#include "gasads/ui/GasAdsUDREditorPressures.h"

class CUDRSubReport;

namespace NGasAds {

class CUDRType;
struct SUDRConfig;

class CUDRInteractive : public CInteractiveReport {
 public:
  enum : int { IDD = 1358 };
  enum : unsigned { IDS_NO_GRAPH = 19176, IDS_NO_SUMMARY = 3059, IDS_NOTE = 3111 };
  enum : int { kGraphPane = 0, kSummaryPane = 1, kSecondGraphPane = 2 };

  // slot: 0 to 4; an editor for another slot, or without report or data,
  // stays empty and runs nothing.
  CUDRInteractive(plat::Window* host, CUDRType* report, CReportType* isotherm, std::shared_ptr<::GADList> data, int slot,
                  ISettingsAccess* settings, SHooks hooks = {});
  ~CUDRInteractive() override;

  // Marks the slot for editing, copies the report's range over the slot's,
  // runs the slot once and sets up the panes.
  void Start();
  bool IsActive() const { return active_; }

  void Recalculate() override;
  // The re-run the slot's changed range asks for.
  void Rerun();
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;

  // The isotherm's range and points go to the edited slot only.
  void OnRangeAndPointsChanged(int index, bool final, double low, double high, const CShortArray& excluded) override;
  void OnPointsToggled(int index, const CShortArray& excluded) override;

  int GetSlot() const { return slot_; }
  int GetRuns() const { return runs_; }
  const std::shared_ptr<SUDRConfig>& GetConfig() const { return config_; }
  const std::shared_ptr<CUDRSubReport>& GetOutputs() const { return outputs_; }

 private:
  CUDRInteractive(plat::Window* host, CUDRType* report, CReportType* isotherm, std::shared_ptr<::GADList> data, int slot,
                  ISettingsAccess* settings, SHooks hooks, std::shared_ptr<bool> quiet);
  void ShowPlaceholders();
  bool HasSummaryRows() const;
  CUDRType* udr_;
  int slot_;
  std::shared_ptr<CUDRSubReport> outputs_;
  std::shared_ptr<SUDRConfig> config_;
  bool active_ = false;
  // Set while the editor opens: the opening run marks nothing modified.
  std::shared_ptr<bool> starting_;
  int runs_ = 0;
};

// The interactive view of each of the five slots (a page of the sample's
// window on template 1358) and the options dialog (5551) with the pressure
// button, installed beside the report's options page.
void InstallUDRInteractiveEditors(SReportEditors& editors);

}  // namespace NGasAds
