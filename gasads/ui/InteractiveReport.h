// CInteractiveReport: the part of a gas-adsorption report's interactive
// editor that is common to every method. Beside the method's own graphs it
// holds the sample's isotherm in a range window: the selected x range is the
// report's pressure range and Ctrl+click toggles a point's exclusion. Every
// range or exclusion change is written back (the range into the report's
// options in stored units, the exclusions into the sample's collected data
// under the report's list id), the report is recalculated and the editor is
// marked modified. It also adds the report commands to the graphs' context
// menus and remembers the editor frame's size ("PhysiReportSize").
//
// What the editor's host supplies (marking modified, saving through the
// document frame, the modal options dialog, the overlay and imported-data
// dialogs) comes in through SHooks; a hook left empty does nothing and
// answers false, so the command changes nothing and saves nothing.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "reports/framework/ReportType.h"
#include "reports/output/Interactive.h"
#include "reports/output/InteractiveSize.h"

class GAD;
class ISettingsAccess;

class CInteractiveReport : public CInteractive {
 public:
  enum : int {
    ID_SHOW_OVERLAYS = 34025, ID_SELECT_REPORT = 34026, ID_OVERLAY_FILES = 34027, ID_PASTE_IMPORTED = 34028,
    ID_SHOW_IMPORTED = 34029, ID_EDIT_IMPORTED = 34030, ID_EDIT_OPTIONS = 34031,
  };
  enum : unsigned {
    IDS_SELECT_REPORT = 2960, IDS_SHOW_OVERLAYS = 2961, IDS_OVERLAY_FILES = 2962, IDS_PASTE_IMPORTED = 2963,
    IDS_SHOW_IMPORTED = 2964, IDS_EDIT_IMPORTED = 2965, IDS_EDIT_OPTIONS = 2966,
  };
  static constexpr int kDefaultWidth = 950;
  static constexpr int kDefaultHeight = 700;

  struct SHooks {
    std::function<void()> markModified;
    // Saves the sample through the document frame; false when there is none.
    std::function<bool()> save;
    // The report's modal options dialog; true on OK.
    std::function<bool()> editOptions;
    // The overlay selection of the report options; true on OK.
    std::function<bool(CReportOptionsBase&)> selectOverlays;
    // Imported pore data: paste from the clipboard (true when something was
    // pasted), edit (true on OK), and whether the list holds any.
    std::function<bool()> pasteImported;
    std::function<bool()> editImported;
    std::function<bool()> hasImported;
    // The absolute-pressure selector of list id 124: the first sample's
    // adsorptive asks for absolute pressures.
    std::function<bool()> adsorptiveAbsolute;
  };

  // host: the editor view; settings: where "PhysiReportSize" is kept
  // (private section); data: the sample at index 0, then its overlays.
  CInteractiveReport(plat::Window* host, plat::Size templateExtent, CReportType* report, CReportType* isotherm,
                     std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks = {});
  ~CInteractiveReport() override;

  // Ends the editor's construction: reads the stored range and exclusions,
  // shows them on the isotherm graph and recalculates once.
  void StartEditing(bool live);

  // The isotherm graph's report: a dragged range or toggled point.
  void OnRangeAndPointsChanged(int index, bool final, double low, double high, const CShortArray& excluded) override;
  void OnPointsToggled(int index, const CShortArray& excluded) override;
  void OnRangeSelected(int index, bool forced, double low, double high, const CShortArray& excluded);
  // Writes the range (displayed units) and the exclusions back, recalculates
  // and marks the editor modified.
  void ApplyRange(double low, double high, const CShortArray& excluded);
  void ApplyRangeTo(CPressureRange& range, double low, double high, const CShortArray& excluded);
  // The report's pressure range and its exclusions were changed outside the
  // graph (the report pressures dialog): the isotherm graph shows them again
  // and the report is recalculated.
  void ReloadRangeAndExclusions();

  // The editor's recalculation: the method editor overrides Recalculate.
  void UpdateViews() override;
  virtual void Recalculate();
  void Redraw();
  void OnUnitSelectionChange() override;
  void SetBeingEdited(bool on);
  // The isotherm graph takes the pane no method graph uses.
  plat::Window* GetExtraPaneWindow() override;

  // CContext.
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;

  CReportType* GetReportType() const { return report_; }
  CReportType* GetIsothermReportType() const { return isotherm_; }
  const std::shared_ptr<GADList>& GetDataSets() const { return data_; }
  GAD* GetFirstDataSet() const;
  CReportGraphRangeWin* GetIsothermWin() const { return isoWin_.get(); }
  CReportGraphData* GetIsothermGraph() const { return isoGraph_.get(); }
  const CShortArray& GetExclusions() const { return excluded_; }
  bool IsDesorption() const { return desorption_; }
  bool IsAbsolute() const { return absolute_; }
  bool IsDualModel() const { return dualModel_; }
  bool IsPoreSizeReport() const { return IsPoreSizeId(ListId()); }
  static bool IsPoreSizeId(uint16_t listId);
  // The stored range as the isotherm graph shows it (absolute pressures in
  // the display unit for absolute-pressure reports).
  void GetDisplayedRange(double& low, double& high) const;
  plat::Size GetInitialSize() const { return size_->GetInitialSize(); }
  // The frame's current size, written on closing when it changed.
  void RecordSize(int width, int height) { size_->RecordSize(width, height); }
  static bool IsLogPressureId(uint16_t listId) { return listId == 108 || listId == 118 || listId == 125; }

 protected:
  void MarkModified();
  bool Save();
  // Reports that choose their branch themselves (the DFT fits) say which
  // branch the isotherm pane and its exclusions work on.
  void SetDesorptionBranch(bool on) { desorption_ = on; }
  // Editors whose isotherm pane has its own title, axis titles and scales
  // set them here; it runs after every fill of the pane.
  virtual void DecorateIsothermGraph(CReportGraphData&) {}
  uint16_t ListId() const { return report_ ? report_->GetReportListId() : 0; }
  CReportOptionsBase* FirstOptions() const;

 private:
  void FillIsothermGraph();
  void MarkUsedPoints(double low, double high);

  plat::Window* host_;
  CReportType* report_;
  CReportType* isotherm_;
  std::shared_ptr<GADList> data_;
  SHooks hooks_;
  CShortArray excluded_;
  bool live_ = false;
  bool desorption_ = false;
  bool absolute_ = false;
  bool dualModel_ = false;
  std::shared_ptr<CReportGraphData> isoGraph_;
  std::shared_ptr<CReportGraphRangeWin> isoWin_;
  std::unique_ptr<CInteractiveSize> size_;
};
