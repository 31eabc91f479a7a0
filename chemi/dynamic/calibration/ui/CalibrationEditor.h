// The calibration editor: an MDI child window on one *.TCD file. Its form
// (template 21013) shows the points in a grid, the title, the source
// samples, the polynomial order and the force-through-zero check, the
// fitted coefficients and R² ("%.6f"), and the graph of the points with the
// fitted curve. Every value is shown in its unit, the amounts in the user's
// (and the coefficients of the curve through them with them). Samples are added through the type-selection
// dialog and the calculators; the amounts can be corrected in the grid.
#pragma once
#include <array>
#include <map>
#include <memory>
#include <vector>

#include "chemi/dynamic/calibration/ui/CalibrationCalculators.h"
#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/QdFormView.h"
#include "forms/QdGridField.h"
#include "forms/QdViewFrame.h"
#include "reports/output/ReportGraphWin.h"

class CNexilCalibrationDirectory;
class CExperimentList;
class CReportGraphData;
class CReportPageData;
class CQdStaticField;
class CQdComboBoxField;
class CGasDescriptionComboBox;
class CQdTextEditField;
class CQdListBoxField;
class CQdButtonField;
class CCalibrationEditView;
struct zEvent;

using CalibrationFunctionMap = std::map<std::array<uint8_t, 16>, SExperimentFunctions>;

// The graph of the points and the fitted curve (32 samples between the
// smallest and largest x; the origin added for a curve through zero).
class CTCDCalGraph {
 public:
  enum : unsigned { IDS_PAGE = 21697, IDS_POINTS = 21734, IDS_FIT = 21735 };
  CTCDCalGraph();
  ~CTCDCalGraph();
  void AttachToControl(plat::Window* control, plat::Window& parent);
  void Update(CNexilCalibrationFile& file, uint16_t calibrationType);
  // The points come from a mass spectrometer, whose signal has no unit.
  void SetMassSpec(bool massSpec) { massSpec_ = massSpec; }
  void Relayout();
  const std::vector<double>& GetFitX() const { return fitX_; }
  const std::vector<double>& GetFitY() const { return fitY_; }
  CReportGraphData& GetData() { return *data_; }

 private:
  std::shared_ptr<CReportGraphData> data_;
  std::unique_ptr<CReportGraphWin> window_;
  std::vector<double> pointX_, pointY_, fitX_, fitY_;
  bool massSpec_ = false;
};

class CCalibrationGrid : public CQdGridSubEditor {
 public:
  enum : unsigned {
    IDS_SAMPLE = 21717, IDS_EXPERIMENT = 21727, IDS_NOT_A_NUMBER = 21756,
  };
  CCalibrationGrid(CCalibrationEditView* view, int gridId, CNexilCalibrationFile& file, uint16_t type);
  void DefineColumns() override;
  bool ValidateCellHook(int row, int col, const CStr& text) override;
  void StoreCellValue(int row, int col, const CStr& text) override;
  void FillGrid();
  // The y of a point from a typed text, in the user's unit of the amount:
  // false, and nothing changed, for a text that is no number.
  bool SetAmount(int row, const CStr& text);
  // The points come from a mass spectrometer, whose signal has no unit.
  void SetMassSpec(bool massSpec) { massSpec_ = massSpec; }

 private:
  // The amount of a point as the grid shows it.
  CStr AmountText(double stored) const;
  CCalibrationEditView* view_;
  CNexilCalibrationFile& file_;
  uint16_t type_;
  bool massSpec_ = false;
};

class CCalibrationEditView : public CQdFormView, public CUnitSelectionChangeNotify {
 public:
  enum : int {
    IDD = 21013,
    IDC_GRID = 100, IDC_TITLE = 101, IDC_SOURCES = 102, IDC_ORDER = 103, IDC_ZERO = 104, IDC_C0 = 105,
    IDC_R2 = 111, IDC_REMOVE = 112, IDC_ADD = 113, IDC_SAVE = 115, IDC_CLOSE = 116, IDC_GRAPH = 117,
    IDC_VAPOR_NOTE = 118, IDC_GAS1 = 119,
  };
  enum : unsigned {
    IDS_FRAME_TITLE = 21700, IDS_MASS_TITLE = 21723, IDS_UNTITLED = 21678, IDS_NOTHING_ADDED = 21714,
    IDS_ALREADY_ADDED = 21715, IDS_OTHER_INSTRUMENT = 21716, IDS_NO_MASS_DATA = 21722, IDS_VAPOR_NOTE = 22876,
    IDS_TYPE_NAME_BASE = 21461, IDS_SAVE_QUESTION = 1710, IDS_CHOOSE_SAMPLES = 22796,
  };

  CCalibrationEditView(CQdViewFrame* frame, const plat::Rect& rect, CNexilCalibrationDirectory& directory,
                       std::shared_ptr<CNexilCalibrationFile> file);
  ~CCalibrationEditView() override;

  void AddExperiments(CExperimentList& list, const CalibrationFunctionMap& functions);
  void RefreshResults(bool enableSave);
  void RefreshSourceList();
  void SetModified(bool modified) override;
  bool Save();
  bool IsSaveEnabled() const;
  int OnAddSamples(zEvent*);
  int OnRemovePoint(zEvent*);
  void Layout(int cx, int cy);
  // The amounts, the titles that name their unit and the coefficients of
  // the curve through them follow the user's choice of units.
  void OnUnitSelectionChange() override;

  CNexilCalibrationFile& GetFile() { return *file_; }
  CNexilCalibrationDirectory& GetDirectory() { return directory_; }
  CCalibrationGrid* GetGrid() const { return grid_; }
  CTCDCalGraph& GetGraph() { return graph_; }

 private:
  int OnOrder(zEvent*);
  int OnZero(zEvent*);
  // The first gas the calibration was made with: an imported calibration
  // names none until the user says it.
  int OnGasChosen(zEvent*);
  int OnSave(zEvent*);
  int OnCloseButton(zEvent*);
  void SetVaporNote(const CStr& vapor);

  CNexilCalibrationDirectory& directory_;
  std::shared_ptr<CNexilCalibrationFile> file_;
  uint16_t type_;
  CStr title_;
  GasDescription gas1_;
  CGasDescriptionComboBox* gasCombo_ = nullptr;
  bool forceZero_ = false;
  CQdButtonField *remove_ = nullptr, *save_ = nullptr;
  CCalibrationGrid* grid_ = nullptr;
  std::vector<CQdStaticField*> coefficients_;
  CQdStaticField* statistic_ = nullptr;
  CQdComboBoxField* order_ = nullptr;
  CQdTextEditField* titleField_ = nullptr;
  CQdListBoxField* sources_ = nullptr;
  CTCDCalGraph graph_;
  bool refreshing_ = false;
};

class CTCDCalibrationEditFrame : public CQdViewFrame {
 public:
  CTCDCalibrationEditFrame(CNexilCalibrationDirectory& directory, std::shared_ptr<CNexilCalibrationFile> file);
  ~CTCDCalibrationEditFrame() override;
  // Sizes the frame to the form in the main frame, creates the view, brings
  // the frame to the top and shows it; false when it could not be made.
  bool CreateEditView(plat::MainFrame& main);
  bool CreateContents() override;
  bool CanClose() override;
  void OnDestroying() override;
  void OnSizeHook(int type, int cx, int cy) override;
  void AddExperiments(CExperimentList& list, const CalibrationFunctionMap& functions);
  CCalibrationEditView* GetEditView() const { return view_; }

 private:
  CNexilCalibrationDirectory& directory_;
  std::shared_ptr<CNexilCalibrationFile> file_;
  CCalibrationEditView* view_ = nullptr;
};

// Opens the editor on the file in the main frame; null when it could not.
CTCDCalibrationEditFrame* OpenCalibrationEditor(CNexilCalibrationDirectory& directory,
                                                std::shared_ptr<CNexilCalibrationFile> file);
