// The option forms of one isotherm report plot: which curve parts are drawn
// (lines, symbols) and the automatic or manual axis ranges. The five plot
// kinds share one template (5160) and one field list; they differ in their
// title and in the units, digits and accepted range of the axis limits.
// Each kind has a form view (a page in a child container of the document
// frame) and a modal dialog run from the isotherm options dialog; the
// dialog restores the plot data on Cancel.
#pragma once
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CPlotData;
class CQdFieldContainerBase;
class CQdEditorBase;
class CUnits;

enum : int {
  IDD_ISO_PLOT_OPTIONS = 5160,
  IDC_ISOPLOT_LINES = 11340, IDC_ISOPLOT_SYMBOLS = 11341, IDC_ISOPLOT_AUTO_X = 11343, IDC_ISOPLOT_AUTO_Y = 11344,
  IDC_ISOPLOT_X_LABEL = 11345, IDC_ISOPLOT_Y_LABEL = 11346, IDC_ISOPLOT_X_MIN = 11347, IDC_ISOPLOT_Y_MIN = 11350,
  IDC_ISOPLOT_X_MAX = 11351, IDC_ISOPLOT_Y_MAX = 11352, IDC_ISOPLOT_X_UNIT = 11353, IDC_ISOPLOT_Y_UNIT = 11354,
};

// The plots of the isotherm report, in the order of its settings.
enum EIsothermPlotKind : int { kIsoPlotLinear = 0, kIsoPlotLog, kIsoPlotAbsLinear, kIsoPlotAbsLog, kIsoPlotComposition };
constexpr int kIsoPlotKinds = 5;

struct SIsoPlotAxis {
  int width = 0, decimals = 0;
  double minimum = 0, maximum = 0;
  // The units the limits are shown in; null: none.
  const CUnits* (*units)() = nullptr;
};

struct SIsoPlotSpec {
  unsigned title = 0;
  SIsoPlotAxis x, y;
};

// Kinds outside 0-4 answer the linear plot's settings.
const SIsoPlotSpec& IsothermPlotSpec(int kind);

// The one field list of every plot form; editor: the form the min/max pairs
// report to.
void BuildPlotOptionFields(CQdFieldContainerBase& container, CQdEditorBase* editor, CPlotData& plot,
                           const SIsoPlotSpec& spec);

class CIsothermPlotOptionsEditor : public CQdEditor {
 public:
  CIsothermPlotOptionsEditor(int kind, CPlotData& plot, CContainer* frame, const CFileSpec& file);
  int GetKind() const { return kind_; }
  CPlotData& GetPlotData() const { return plot_; }

 private:
  int kind_;
  CPlotData& plot_;
};

class CLinearPlotOptionsEditor : public CIsothermPlotOptionsEditor {
 public:
  CLinearPlotOptionsEditor(CPlotData& p, CContainer* f, const CFileSpec& s)
      : CIsothermPlotOptionsEditor(kIsoPlotLinear, p, f, s) {}
};
class CLogPlotOptionsEditor : public CIsothermPlotOptionsEditor {
 public:
  CLogPlotOptionsEditor(CPlotData& p, CContainer* f, const CFileSpec& s)
      : CIsothermPlotOptionsEditor(kIsoPlotLog, p, f, s) {}
};
class CAbsLinearPlotOptionsEditor : public CIsothermPlotOptionsEditor {
 public:
  CAbsLinearPlotOptionsEditor(CPlotData& p, CContainer* f, const CFileSpec& s)
      : CIsothermPlotOptionsEditor(kIsoPlotAbsLinear, p, f, s) {}
};
class CAbsLogPlotOptionsEditor : public CIsothermPlotOptionsEditor {
 public:
  CAbsLogPlotOptionsEditor(CPlotData& p, CContainer* f, const CFileSpec& s)
      : CIsothermPlotOptionsEditor(kIsoPlotAbsLog, p, f, s) {}
};
class CPressCompPlotOptionsEditor : public CIsothermPlotOptionsEditor {
 public:
  CPressCompPlotOptionsEditor(CPlotData& p, CContainer* f, const CFileSpec& s)
      : CIsothermPlotOptionsEditor(kIsoPlotComposition, p, f, s) {}
};

// The form view of a plot kind, created in a child container's window.
CIsothermPlotOptionsEditor* CreatePlotOptionsEditor(int kind, CPlotData& plot, CContainer* frame,
                                                    const CFileSpec& file);

class CIsothermPlotOptionsDlg : public CInteractiveModalDialog {
 public:
  CIsothermPlotOptionsDlg(plat::Window* parent, CQdEditorBase* editor, int kind, CPlotData& plot);
  bool InitFields() override;
  int GetKind() const { return kind_; }

 private:
  int kind_;
};

class CLinearPlotOptionsDlg : public CIsothermPlotOptionsDlg {
 public:
  CLinearPlotOptionsDlg(plat::Window* w, CQdEditorBase* e, CPlotData& p)
      : CIsothermPlotOptionsDlg(w, e, kIsoPlotLinear, p) {}
};
class CLogPlotOptionsDlg : public CIsothermPlotOptionsDlg {
 public:
  CLogPlotOptionsDlg(plat::Window* w, CQdEditorBase* e, CPlotData& p) : CIsothermPlotOptionsDlg(w, e, kIsoPlotLog, p) {}
};
class CAbsLinearPlotOptionsDlg : public CIsothermPlotOptionsDlg {
 public:
  CAbsLinearPlotOptionsDlg(plat::Window* w, CQdEditorBase* e, CPlotData& p)
      : CIsothermPlotOptionsDlg(w, e, kIsoPlotAbsLinear, p) {}
};
class CAbsLogPlotOptionsDlg : public CIsothermPlotOptionsDlg {
 public:
  CAbsLogPlotOptionsDlg(plat::Window* w, CQdEditorBase* e, CPlotData& p)
      : CIsothermPlotOptionsDlg(w, e, kIsoPlotAbsLog, p) {}
};
class CPressCompPlotOptionsDlg : public CIsothermPlotOptionsDlg {
 public:
  CPressCompPlotOptionsDlg(plat::Window* w, CQdEditorBase* e, CPlotData& p)
      : CIsothermPlotOptionsDlg(w, e, kIsoPlotComposition, p) {}
};
