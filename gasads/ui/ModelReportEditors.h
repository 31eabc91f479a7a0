// The options forms of the isotherm-model reports: f-plot (CFPlotEditor),
// Freundlich (CFreundlichEditor) and Temkin (CTemkinEditor). Each is a form
// view in a document frame; they have no dialog and no interactive editor.
// The three share the layout of the plot options (11014 to 11054); the
// Freundlich and Temkin editors are one design with their own units and
// limits.
#pragma once
#include <functional>
#include <vector>

#include "core/FileSpec.h"
#include "core/QdPoint.h"
#include "forms/QdEditor.h"

class CFPlotReportType;
class CFreundlichReportType;
class CTemkinReportType;
class CContainer;

enum : int {
  IDC_MODEL_PRESSURES = 11020, IDC_MODEL_TABULAR = 11016, IDC_MODEL_PLOT = 11014, IDC_MODEL_PLOT_OVERLAY = 11046,
  IDC_MODEL_PLOT_AUTO_X = 11032, IDC_MODEL_PLOT_AUTO_Y = 11033, IDC_MODEL_PLOT_X_MIN = 11034,
  IDC_MODEL_PLOT_X_MAX = 11035, IDC_MODEL_PLOT_X_UNIT = 11051, IDC_MODEL_PLOT_Y_MIN = 11036,
  IDC_MODEL_PLOT_Y_MAX = 11037, IDC_MODEL_ISO = 11015, IDC_MODEL_ISO_OVERLAY = 11047, IDC_MODEL_ISO_AUTO_X = 11040,
  IDC_MODEL_ISO_AUTO_Y = 11041, IDC_MODEL_ISO_X_MIN = 11042, IDC_MODEL_ISO_X_MAX = 11043, IDC_MODEL_ISO_Y_MIN = 11044,
  IDC_MODEL_ISO_Y_MAX = 11045, IDC_MODEL_OPTION_FIRST = 11930,
  // f-plot
  IDC_FPLOT_REFERENCE = 100, IDC_FPLOT_BROWSE = 101,
  // Freundlich and Temkin
  IDC_MODEL_FIXED_CAPACITY = 100, IDC_MODEL_CAPACITY = 101, IDC_MODEL_CAPACITY_UNIT = 102,
  IDC_TEMKIN_FIXED_HEAT = 103, IDC_TEMKIN_HEAT = 104, IDC_TEMKIN_HEAT_LABEL = 105,
};

class CFPlotEditor : public CQdEditor {
 public:
  enum : int { IDD = 5277 };
  enum : unsigned { IDS_OPEN_SAMPLE = 1613, IDS_NOT_A_REFERENCE = 7299 };
  // Chooses the reference sample file; false when the user cancels. Tests
  // install their own.
  using FileChooser = std::function<bool(CFileSpec& file)>;
  static void SetFileChooserForTests(FileChooser chooser);

  CFPlotEditor(CFPlotReportType& report, CContainer* frame);
  // Reads the isotherm of the sample file into table: one point per row of
  // its pressure table (p/p0, quantity adsorbed), both branches in table
  // order. A file that is no readable sample, or one without rows, is shown
  // and leaves table as it was; false then.
  virtual bool LoadReferenceIsotherm(const CFileSpec& file, std::vector<CQdPoint>& table);
  // Button 101: choose a sample, read its isotherm, show its path.
  bool BrowseReference();
  void OnReportPressures();
  CFPlotReportType& GetReportType() const { return report_; }

 private:
  CFPlotReportType& report_;
};

class CFreundlichEditor : public CQdEditor {
 public:
  enum : int { IDD = 5270 };
  enum : unsigned { IDS_LOG_P_UPPER = 7234, IDS_LOG_P_LOWER = 7235 };
  CFreundlichEditor(CFreundlichReportType& report, CContainer* frame);

 private:
  CFreundlichReportType& report_;
};

class CTemkinEditor : public CQdEditor {
 public:
  enum : int { IDD = 5272 };
  enum : unsigned { IDS_LN_P_UPPER = 7281, IDS_LN_P_LOWER = 7282 };
  CTemkinEditor(CTemkinReportType& report, CContainer* frame);

 private:
  CTemkinReportType& report_;
};

// The three options forms under their reports' list ids.
void InstallModelReportEditors();
