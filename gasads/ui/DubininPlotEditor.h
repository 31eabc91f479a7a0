// The settings editors of the Dubinin report's two plots, each as a modal
// dialog (opened from the options dialog) and as a form view in a child
// window of the document frame (opened from the options form view): the
// linear plot of log10 V against the fit's x (CDubininIsoDlg,
// DubininIsoEditor) and the pore-width distribution of the Astakhov fit
// (CDubininPlotDlg, DubininPlotEditor on the mixin CDubininBasePlotEditor,
// which keeps at least one of lines and symbols on).
#pragma once
#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CDubXIsoPlotData;
class CPlotData;
class CQdCheckField;
class CQdFieldContainerBase;

enum : int {
  IDD_DUBININ_ISO_PLOT = 5170, IDD_DUBININ_PLOT = 5150,
  IDC_DUBP_LINES = 11030, IDC_DUBP_SYMBOLS = 11031, IDC_DUBP_AUTO_X = 11032, IDC_DUBP_AUTO_Y = 11033,
  IDC_DUBP_X_MIN = 11034, IDC_DUBP_X_MAX = 11035, IDC_DUBP_Y_MIN = 11036, IDC_DUBP_Y_MAX = 11037,
  IDC_DUBP_OVERLAY = 11046, IDC_DUBP_X_UNIT = 11051, IDC_DUBP_Y_UNIT = 11052, IDC_DUBP_X_LABEL = 11057,
  IDC_DUBP_Y_LABEL = 11060, IDC_DUBP_X_NOTE = 11450,
};
enum : unsigned { IDS_DUB_DISTRIBUTION_TITLE = 5645 };

// The linear plot's fields (no change handlers).
void BuildDubininIsoFields(CQdFieldContainerBase& container, CQdEditorBase* editor, CDubXIsoPlotData& plot);

class CDubininIsoDlg : public CInteractiveModalDialog {
 public:
  CDubininIsoDlg(plat::Window* parent, CQdEditorBase* owner, CDubXIsoPlotData& plot);
};

class DubininIsoEditor : public CQdEditor {
 public:
  DubininIsoEditor(CDubXIsoPlotData& plot, CContainer* frame, const CFileSpec& file);
};

class CDubininBasePlotEditor {
 public:
  CDubininBasePlotEditor(CQdEditorBase* host, CPlotData& plot) : host_(host), plot_(plot) {}
  virtual ~CDubininBasePlotEditor() = default;
  void BuildFields(CQdFieldContainerBase& container);
  void OnLinesChecked();
  void OnSymbolsChecked();

 protected:
  CQdEditorBase* host_;
  CPlotData& plot_;
  CQdCheckField* lines_ = nullptr;
  CQdCheckField* symbols_ = nullptr;
};

class CDubininPlotDlg : public CInteractiveModalDialog, public CDubininBasePlotEditor {
 public:
  CDubininPlotDlg(plat::Window* parent, CQdEditorBase* owner, CPlotData& plot);
};

class DubininPlotEditor : public CQdEditor, public CDubininBasePlotEditor {
 public:
  DubininPlotEditor(CPlotData& plot, CContainer* frame, const CFileSpec& file);
};
