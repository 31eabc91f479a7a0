// The interactive editors of a pycnometer sample, the extra views of its
// document window: the trend plot's (the plot, the run volumes in which the
// user chooses which runs count, the summary's statistics rows and the
// trend settings) and the foam report's (the run volumes, the foam page's
// tables and, for a sectioned specimen, which run set is shown). Both let
// the user correct the sample mass (also from a balance, while its field has
// the focus), the calibrated cell and its cell and expansion volumes. Every
// change goes straight into the sample's records and the views are made
// again from them.
//
// Cell or expansion volumes typed by hand are written into the sample log
// as they are typed (one entry naming the volumes then in force, whichever
// way the sample is saved). OK keeps the changes and marks the document
// modified; Cancel puts the sample information, the collected data and the
// log back as they were when the editor opened, or when OK was last pressed.
//
// Also the trend plot's graph-options dialog (lines, symbols and the axes),
// which the trend plot's context menu opens.
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "forms/QdEditor.h"
#include "forms/QdFormDialog.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/ui/PycEntryEditors.h"
#include "reports/output/Interactive.h"
#include "reports/output/InteractiveModalDialog.h"
#include "services/ui/CommBalance.h"

class CInteractiveSize;
class CReportGraphData;
class CReportGraphRangeWin;
class CReportPageData;
class CReportPageWin;
class CQdRadioField;
template <class T>
class CQdNumericEditField;

namespace NPyc {

class CSampleZiri;
class CTrendPlotDataEdit;
class CSummaryReportDataEdit;
class CReportListVezavu;
struct SFoamTables;

// What both editors share: the sample's records under snapshot, the mass,
// cell and volume fields, the run-volume graph, OK and Cancel, the balance
// and the remembered size ("PycReportSize", 950 x 700).
class CPycInteractiveEditor : public CQdEditor, public CInteractive, public CCommBalanceEvH {
 public:
  enum : int {
    IDC_CELL_FIRST = 1000, IDC_CELL_LABEL = 1003, IDC_CELL_VOLUME = 1005, IDC_EXPANSION_VOLUME = 1008,
    IDC_MASS = 4002, IDC_MASS_LABEL = 4032, IDC_MASS_UNIT = 4062, IDC_OK = 1230, IDC_CANCEL = 1231,
  };
  enum : unsigned { IDS_VOLUMES_BY_HAND = 23816, IDS_NO_RESULTS_WHILE_IN_ERROR = 27002 };

  CPycInteractiveEditor(int templateId, CContainer* frame, CSampleZiri& sample);
  ~CPycInteractiveEditor() override;

  // The runs' exclusions as the run-volume graph reports them.
  void OnPointsToggled(int index, const CShortArray& excluded) override;
  void OnReading(double value) override;
  virtual void Redraw() = 0;

  // OK: the changes are kept, the document marked modified and volumes
  // typed by hand written into the sample log; Cancel: the records as they
  // were. Both take a new snapshot.
  void Accept();
  void Cancel();

  CSampleZiri& GetSample() const { return sample_; }
  CReportGraphRangeWin* GetRunWindow() const { return runWin_.get(); }
  CReportGraphData* GetRunGraph() const { return runGraph_.get(); }
  // The pane the run-volume graph is in.
  virtual int GetRunPane() const = 0;
  // The open editor whose form is this window; null when none.
  static CPycInteractiveEditor* Of(const plat::Window* window);
  // While a field of the editor holds an error, what the live results say
  // instead of numbers (naming the field); empty while every field is sound.
  CStr LiveResultsRefusal();
  void OnFieldError(CQdField* field) override;
  void OnFieldErrorCleared(CQdField* field) override;

 protected:
  // Builds the fields the two editors share, after the editor's own.
  void AddSharedFields();
  // The run set whose exclusions the run-volume graph shows and writes.
  virtual bool ShowsSecondRunSet() const { return false; }
  void FillRunVolumeGraph();
  void MarkChanged();
  // The editor is built: from here on a change is the user's.
  void FinishBuilding() { building_ = false; }
  bool IsBuilding() const { return building_; }
  void LayoutPanes();
  // Graph windows of this editor's own, given to the layout.
  virtual std::array<plat::Window*, kPanes> OwnPaneWindows() { return {}; }

  CSampleZiri& sample_;
  std::shared_ptr<CReportGraphData> runGraph_;
  std::shared_ptr<CReportGraphRangeWin> runWin_;
  DPycSampleMass mass_;
  DPycCellVolume cellVolume_;
  DPycExpansionVolume expansionVolume_;
  short cellIndex_ = 0;
  uint16_t cellCount_ = 0;
  CQdNumericEditField<double>* massField_ = nullptr;
  CQdNumericEditField<double>* cellField_ = nullptr;
  CQdNumericEditField<double>* expansionField_ = nullptr;

 private:
  void OnCellChosen();
  void OnVolumesChanged();
  void OnMassChanged();
  void TakeSnapshot();

  // Writes the log entry of the volumes typed since the last OK or Cancel:
  // the log as it was then, with one entry naming the volumes now.
  void LogTypedVolumes();

  std::unique_ptr<CInteractiveSize> size_;
  double snapshotCell_ = 0, snapshotExpansion_ = 0;
  bool modifiedAtSnapshot_ = false, frameModifiedAtSnapshot_ = false;
  std::unique_ptr<CDataContainerSnapshot> logBefore_;
  bool volumesTyped_ = false;
  bool building_ = true;
};

class CVezavuInteractiveEditor : public CPycInteractiveEditor {
 public:
  enum : int { IDD = 23035, IDC_RUN_TYPE_LABEL = 1010, IDC_RUN_TYPE = 1011 };
  enum ERunType : uint16_t { kFirstRunSet = 0, kSecondRunSet = 1 };
  enum : unsigned { IDS_FIRST_SET = 25087, IDS_SECOND_SET = 25088 };

  // report: the list's foam entry the editor shows (null: none).
  CVezavuInteractiveEditor(CContainer* frame, CSampleZiri& sample, CReportZiri* report = nullptr);
  ~CVezavuInteractiveEditor() override;
  void Redraw() override;
  void SetReportEditing(bool on) override;
  int GetRunPane() const override { return 0; }
  // The foam page takes the whole width below the run volumes and the form.
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  uint16_t GetRunType() const { return runType_; }
  CReportPageData* GetFoamPage() const { return page_.get(); }

 protected:
  bool ShowsSecondRunSet() const override { return runType_ == kSecondRunSet; }
  std::array<plat::Window*, kPanes> OwnPaneWindows() override;

 private:
  void FillFoamPage();
  CReportZiri* report_;
  uint16_t runType_ = kFirstRunSet;
  uint16_t foamType_ = 0;
  std::shared_ptr<CReportPageData> page_;
  std::shared_ptr<CReportPageWin> pageWin_;
};

class CTrendPlotInteractiveEditor : public CPycInteractiveEditor, public CTrendPlotBaseEditor {
 public:
  enum : int {
    IDD = 23034, IDC_X = 101, IDC_Y = 102, IDC_OVERLAY = 103, IDC_MEAN = 104, IDC_TARGET_ON = 105, IDC_TARGET = 106,
    IDC_TARGET_UNIT = 107, IDC_SIGMA_ON = 108, IDC_SIGMA = 109, IDC_SIGMA_LABEL = 110, IDC_LIMITS_ON = 111,
    IDC_LOWER_LABEL = 112, IDC_LOWER = 113, IDC_LOWER_UNIT = 114, IDC_UPPER_LABEL = 115, IDC_UPPER = 116,
    IDC_UPPER_UNIT = 117, IDC_X_AXIS = 120, IDC_X_UNIT = 124, IDC_Y_AXIS = 140, IDC_OVERLAYS = 1217,
  };
  enum : int { ID_SELECT_REPORT = 34026, ID_GRAPH_OPTIONS = 34031 };
  enum : unsigned { IDS_SELECT_REPORT = 2960, IDS_GRAPH_OPTIONS = 2966 };

  CTrendPlotInteractiveEditor(CContainer* frame, CTrendPlotDataEdit& entry, CSampleZiri& sample);
  ~CTrendPlotInteractiveEditor() override;
  void Redraw() override;
  // The trend entry and the summary whose rows it shows.
  void SetReportEditing(bool on) override;
  int GetRunPane() const override { return 3; }
  // The form keeps the right-hand column; the plot takes the top of the
  // rest, the summary's rows and the run volumes share its bottom.
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;
  plat::Window* GetExtraPaneWindow() override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;
  void OnUnitSelectionChange() override;
  CTrendPlotDataEdit& GetEntry() const { return entry_; }
  using CTrendPlotBaseEditor::UpdateFormats;
  void UpdateTitle();

 protected:
  // The title follows the choices and the plot is drawn again.
  void RefreshTrend() override;
  void SetTrendModified() override { MarkChanged(); }
  void OnTrendAxisChosen() override;

 private:
  CTrendPlotDataEdit& entry_;
  CSummaryReportDataEdit* summary_ = nullptr;
};

class CUDRType;

// One script slot of the user-defined report: its graphs (the first two),
// its first summary, and the run volumes in which runs are excluded; every
// change runs the scripts again.
class CUDRInteractiveEditor : public CPycInteractiveEditor {
 public:
  enum : int { IDD = 23021, IDD_SLOT = 1352 };
  enum : int { ID_SLOT_OPTIONS = 34031 };
  enum : unsigned { IDS_NO_GRAPH = 19176, IDS_NO_TABLE = 3059 };

  CUDRInteractiveEditor(CContainer* frame, CUDRType& report, int slot, CSampleZiri& sample);
  ~CUDRInteractiveEditor() override;
  void Redraw() override;
  void SetReportEditing(bool on) override;
  int GetRunPane() const override { return 3; }
  plat::Rect GetPaneRect(int pane, int width, int height, int splitX, int splitY) const override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override { FillGraph(pane, graph); }
  void FillMainPage(CReportOptionsTable& table) override;
  plat::Window* GetExtraPaneWindow() override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;

 private:
  CUDRType& report_;
  int slot_;
};

// The graph options of a trend plot, over its interactive editor; true on OK.
class CTrendPlotDlg : public CInteractiveModalDialog {
 public:
  enum : int { IDD = 23010, IDC_LINES = 118, IDC_SYMBOLS = 119, IDC_X_AXIS = 120, IDC_X_UNIT = 124,
               IDC_Y_AXIS = 140, IDC_Y_UNIT = 117 };
  CTrendPlotDlg(CQdEditorBase* owner, CTrendPlotDataEdit& entry);
  bool InitFields() override;
  void UpdateFormats();

 private:
  CTrendPlotDataEdit& entry_;
};
bool RunTrendGraphOptionsDialog(CQdEditorBase* owner, CTrendPlotDataEdit& entry);

// The interactive editors of the sample's current list, numbered over its
// entries in list order, as the extra views of the sample's window.
void InstallPycInteractiveEditors();

}  // namespace NPyc
