// CChemStatInteractiveReport: what every interactive editor of a
// static-chemisorption report shares. It shows the sample's first and
// repeat isotherms in a range window; the selected x range is the edited
// report's first pressure range (absolute pressure) and a toggled point is
// left out of the report. Every change is written back (the range into the
// report type in stored units, the exclusion into the sample's collected
// rows through the data set's row map), the report is computed again and
// the editor marked modified. It adds the family's commands to the graph's
// context menu and keeps the editor window's size under "ChemiReportSize".
//
// What the hosting editor supplies (marking modified, saving the sample,
// the options dialog, the overlay chooser) comes in through SHooks; a hook
// left empty does nothing and answers false, except the options dialog,
// which is then the report's own.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/output/Interactive.h"
#include "reports/output/InteractiveSize.h"

class CChemStatReportGen;
class CChemStatReportType;
class CChemiIsothermReport;
class CReportOptionsBase;
class ISettingsAccess;

class CChemStatInteractiveReport : public CInteractive {
 public:
  enum : int { ID_SHOW_OVERLAYS = 34025, ID_SELECT_REPORT = 34026, ID_OVERLAY_FILES = 34027, ID_EDIT_OPTIONS = 34031 };
  enum : unsigned { IDS_SELECT_REPORT = 2960, IDS_SHOW_OVERLAYS = 2961, IDS_OVERLAY_FILES = 2962, IDS_EDIT_OPTIONS = 2966 };
  static constexpr int kDefaultWidth = 950;
  static constexpr int kDefaultHeight = 700;
  struct SHooks {
    std::function<void()> markModified;
    std::function<bool()> save;
    std::function<bool()> editOptions;
    std::function<bool(CReportOptionsBase&)> selectOverlays;
  };

  CChemStatInteractiveReport(plat::Window* host, plat::Size templateExtent, CChemStatReportType* report,
                             CChemiIsothermReport* isotherm, std::shared_ptr<CChemStatReportGen> data,
                             ISettingsAccess* settings, SHooks hooks = {});
  ~CChemStatInteractiveReport() override;

  // Shows the stored range and exclusions on the isotherm graph and
  // computes once; with track cleared only forced ranges are applied.
  void SetupRangeGraph(bool track);
  void OnRangeAndPointsChanged(int index, bool final, double low, double high, const CShortArray& excluded) override;
  void OnPointsToggled(int index, const CShortArray& excluded) override;
  void OnRangeSelected(int index, bool forced, double low, double high, const CShortArray& excluded);
  // Applies a range in display units and the exclusions of the first
  // analysis's points as the graph shows them.
  void SetReportRange(double low, double high, const CShortArray& excluded);
  void UpdateViews() override;
  void OnUnitSelectionChange() override;
  plat::Window* GetExtraPaneWindow() override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;
  using CInteractive::FillGraph;  // the per-pane form stays reachable beside the private one

  CReportGraphData* GetIsothermGraph() const { return graph_.get(); }
  CReportGraphRangeWin* GetRangeWindow() const { return window_.get(); }
  const CShortArray& GetExclusions() const { return excluded_; }
  plat::Size GetInitialSize() const { return size_->GetInitialSize(); }
  void RecordSize(int width, int height) { size_->RecordSize(width, height); }

 protected:
  // Tells the hosting editor that the report changed.
  void MarkModified();
  // Moves the range window to the report's first range.
  void ShowReportRange();

 private:
  void FillGraph();
  void MarkUsedPoints();
  bool Save();
  CReportOptionsBase* Options() const;

  plat::Window* host_;
  CChemStatReportType* report_;
  CChemiIsothermReport* isotherm_;
  std::shared_ptr<CChemStatReportGen> data_;
  SHooks hooks_;
  bool track_ = true;
  CShortArray excluded_;
  // The first-analysis row of each point of curve 0, in curve order.
  std::vector<uint16_t> rows_;
  std::shared_ptr<CReportGraphData> graph_;
  std::shared_ptr<CReportGraphRangeWin> window_;
  std::unique_ptr<CInteractiveSize> size_;
};
