// The tabular report options of a BJH or Dollimore-Heal report (output row
// 0): whether the rows are the computed intervals or the fixed pore table,
// the fixed pore table itself and the six columns. The form view
// (BJHTabularEditor, page 5129 in a child window of the document frame) and
// the modal dialog (CBJHTabularDlg) build one field set on template 5129.
//
// The column dialog edits the report's columns in place; its OK marks the
// editor that owns the options modified. A missing column-dialog template
// changes nothing and marks nothing (the template check logs 1771).
#pragma once
#include <functional>

#include "forms/QdEditor.h"
#include "reports/output/InteractiveModalDialog.h"

class CBJHBaseReportType;
class CQdFieldContainerBase;

enum : int {
  IDD_BJH_TABULAR = 5129, IDC_BJH_TAB_FIXED = 11171, IDC_BJH_TAB_INTERVALS = 11172, IDC_BJH_TAB_COLUMNS = 11173,
  IDC_BJH_TAB_PORE_TABLE = 11174,
};
enum : unsigned { IDS_BJH_TABULAR_TITLE = 5251, IDS_DH_TABULAR_TITLE = 7849 };

struct SBJHTabularHooks {
  std::function<void()> editPoreTable;
  std::function<void()> editColumns;
};

// The fields of template 5129 over the report; the title is set on host.
void BuildBJHTabularFields(CQdFieldContainerBase& container, CQdEditorBase& host, CBJHBaseReportType& report,
                           SBJHTabularHooks hooks);
CStr BJHTabularTitle(const CBJHBaseReportType& report);

// The column dialog over the report's columns; true when the user accepted
// (false when cancelled or when its template is missing).
bool EditBJHColumns(CBJHBaseReportType& report, plat::Window* parent);
// The column dialog's template (tests point it at a missing one).
int& BJHColumnTemplateId();

class BJHTabularEditor : public CQdEditor {
 public:
  BJHTabularEditor(CBJHBaseReportType& report, CContainer* frame);
  ~BJHTabularEditor() override;
  // Shows the open pore-table page or opens one; the child window's index,
  // -1 when nothing opened.
  int EditPoreTable();
  // True when the columns changed (this page is then marked modified).
  bool EditColumns();
  CBJHBaseReportType& GetReport() const { return report_; }

 private:
  CBJHBaseReportType& report_;
};

class CBJHTabularDlg : public CInteractiveModalDialog {
 public:
  // parent: the options dialog; owner: the editor that opened it.
  CBJHTabularDlg(plat::Window* parent, CQdEditorBase* owner, CBJHBaseReportType& report);
  ~CBJHTabularDlg() override;
  bool EditPoreTable();
  bool EditColumns();

 private:
  CQdEditorBase* owner_;
  CBJHBaseReportType& report_;
};

// Opens the tabular options of the report as a page in a child window of
// the owner's document frame, or shows the open one.
int OpenBJHTabularPage(CQdEditor& owner, CBJHBaseReportType& report);
