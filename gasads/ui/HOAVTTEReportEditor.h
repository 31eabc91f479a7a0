// CHOAVTTEReportEditor: the interactive editor of the virial heat-of-
// adsorption notebook report. The user adds or removes isotherms, picks the
// two virial orders and drags the fitted loading range on the isotherm graph
// (pane 3); pane 0 shows the heat curve, or why there is none, and pane 2
// the Henry plot. Its graphs' context menu opens the options dialog
// (CHOAVTTEReportDlg), whose OK stores the notebook at once.
#pragma once
#include <array>
#include <cstdint>
#include <memory>

#include "gasads/ui/HOAEditorBase.h"
#include "reports/output/InteractiveModalDialog.h"

class CHOAVTTEReport;
namespace NIASTEditorParts {
struct SOrders;
}

// The output choices of the virial report, modal over its editor; Cancel
// gives the choices back as they were.
class CHOAVTTEReportDlg : public CInteractiveModalDialog {
 public:
  enum : int {
    IDD_DIALOG = 5264,
    IDC_SHOW_TABLE = 125,
    IDC_SHOW_LINEAR = 130,
    IDC_SHOW_LOG = 131,
    IDC_SHOW_HEAT = 132,
    IDC_SHOW_HENRY = 127,
  };
  CHOAVTTEReportDlg(CQdEditorBase* editor, CHOAVTTEReport& report);
  // The two isotherm-graph choices are not in the report's record, which
  // the base puts back: they are put back from the dialog's own copy.
  void RevertData() override;

 private:
  CHOAVTTEReport& report_;
  std::array<uint16_t, 5> before_{};
};

class CHOAVTTEReportEditor : public CHOAEditorBase {
 public:
  enum : int {
    IDD_EDITOR = 5265,
    IDC_ORDER_M = 142,
    IDC_ORDER_M_LABEL = 143,
    IDC_ORDER_K = 144,
    IDC_ORDER_K_LABEL = 145,
    ID_CMD_OPTIONS = 34031,
  };
  enum : unsigned { IDS_OPTIONS_COMMAND = 2966, IDS_MESSAGES_TITLE = 3111 };
  static constexpr int kDefaultWidth = 940, kDefaultHeight = 700;

  // settings: where "HOAVTTEReportSize" is kept (none: the default size).
  // dialogId: another family's editor on a template of its own.
  CHOAVTTEReportEditor(CHOAVTTEReport* report, CContainer* frame, ISettingsAccess* settings = nullptr,
                       int dialogId = IDD_EDITOR);
  ~CHOAVTTEReportEditor() override;

  void RangeChanged(int pane, double low, double high) override;
  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  int AddContextItems(std::vector<plat::MenuItemInfo>& menu, int pos) override;
  bool OnContextCommand(int id, long extra) override;
  void OnUnitSelectionChange() override {}

  // The options dialog; on OK the report is recalculated and the notebook
  // stored. True when accepted.
  bool RunOptionsDialog();

 private:
  // A changed isotherm set is fitted again.
  void OnSetChanged() override { Recalculate(); }

  CHOAVTTEReport* report_;
  NIASTEditorParts::SOrders* orders_ = nullptr;
};
