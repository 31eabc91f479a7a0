#include "gasads/ui/BJHTabularEditor.h"

#include "core/FormatText.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/FieldContainer.h"
#include "forms/FieldData.h"
#include "forms/RadioField.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/ui/BJHPlotEditor.h"
#include "gasads/ui/BJHPoreTableEditor.h"
#include "gasads/ui/ColumnDialog.h"
#include "platform/ui/Application.h"

CStr BJHTabularTitle(const CBJHBaseReportType& report) {
  const CStr pattern(static_cast<unsigned>(report.IsBJH() ? IDS_BJH_TABULAR_TITLE : IDS_DH_TABULAR_TITLE));
  return FormatTextWith(pattern, CStr(report.GetLongNameId()).ToWide());
}

void BuildBJHTabularFields(CQdFieldContainerBase& c, CQdEditorBase& host, CBJHBaseReportType& report,
                           SBJHTabularHooks hooks) {
  host.SetTitle(BJHTabularTitle(report));
  auto* rows = static_cast<CQdRadioField*>(
      c.AddField(new CQdRadioField(IDC_BJH_TAB_FIXED, IDC_BJH_TAB_INTERVALS, MakeFieldData(&report.TabularMode))));
  CQdButtonField* poreTable = c.AddButtonField(IDC_BJH_TAB_PORE_TABLE);
  if (poreTable)
    poreTable->setNotifyClicked([hooks] {
      if (hooks.editPoreTable) hooks.editPoreTable();
    });
  // The pore table only counts while its entries are the rows.
  if (rows && poreTable) rows->EnableWhenSelected(poreTable, IDC_BJH_TAB_FIXED, false);
  if (CQdButtonField* columns = c.AddButtonField(IDC_BJH_TAB_COLUMNS))
    columns->setNotifyClicked([hooks] {
      if (hooks.editColumns) hooks.editColumns();
    });
}

int& BJHColumnTemplateId() {
  static int id = CColumnArrayDialog::kTemplateId;
  return id;
}

bool EditBJHColumns(CBJHBaseReportType& report, plat::Window* parent) {
  return EditColumns(report.columns, parent, report.GetDisplayName(), BJHColumnTemplateId());
}

// ---------------------------------------------------------------- form view

BJHTabularEditor::BJHTabularEditor(CBJHBaseReportType& report, CContainer* frame)
    : CQdEditor(IDD_BJH_TABULAR, frame, &report, report.GetFileSpec()), report_(report) {
  SBJHTabularHooks hooks;
  hooks.editPoreTable = [this] { EditPoreTable(); };
  hooks.editColumns = [this] { EditColumns(); };
  BuildBJHTabularFields(*this, *this, report_, hooks);
  InitFields();
  RefreshSampleStatus(false);
}

BJHTabularEditor::~BJHTabularEditor() = default;

bool BJHTabularEditor::EditColumns() {
  if (!EditBJHColumns(report_, plat::GetMainWindow())) return false;
  SetModified(true);
  return true;
}

int BJHTabularEditor::EditPoreTable() {
  CDocumentContainer* doc = BJHDocumentFrame(*this);
  if (!doc) return -1;
  if (const int open = NBJHPages::Find(*doc, IDD_BJH_PORE_TABLE, &report_.FixedPores); open >= 0) {
    doc->ShowChild(open, true);
    doc->ActivateChild(open);
    return open;
  }
  if (!GetDialogTemplateSize(IDD_BJH_PORE_TABLE).created) return -1;
  const int index = doc->AddChild(this, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return -1;
  NBJHPages::Remember(new BJHPoreTableEditor(report_.FixedPores, child, report_.GetLongNameId(), report_.GetFileSpec()),
                      &report_.FixedPores);
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

int OpenBJHTabularPage(CQdEditor& owner, CBJHBaseReportType& report) {
  CDocumentContainer* doc = BJHDocumentFrame(owner);
  if (!doc) return -1;
  if (const int open = NBJHPages::Find(*doc, IDD_BJH_TABULAR, &report); open >= 0) {
    doc->ShowChild(open, true);
    doc->ActivateChild(open);
    return open;
  }
  if (!GetDialogTemplateSize(IDD_BJH_TABULAR).created) return -1;
  const int index = doc->AddChild(&owner, nullptr);
  CContainer* child = index >= 0 ? doc->GetChild(index) : nullptr;
  if (!child) return -1;
  NBJHPages::Remember(new BJHTabularEditor(report, child), &report);
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1, true);
  doc->ActivateChild(index);
  return index;
}

// ---------------------------------------------------------------- dialog

CBJHTabularDlg::CBJHTabularDlg(plat::Window* parent, CQdEditorBase* owner, CBJHBaseReportType& report)
    : CInteractiveModalDialog(parent, owner, IDD_BJH_TABULAR, &report), owner_(owner), report_(report) {
  SBJHTabularHooks hooks;
  hooks.editPoreTable = [this] { EditPoreTable(); };
  hooks.editColumns = [this] { EditColumns(); };
  BuildBJHTabularFields(*this, *this, report_, hooks);
}

CBJHTabularDlg::~CBJHTabularDlg() = default;

bool CBJHTabularDlg::EditPoreTable() {
  CBJHPoreTableDlg dlg(GetWnd(), owner_, report_.FixedPores, report_.GetLongNameId());
  return dlg.RunModal();
}

bool CBJHTabularDlg::EditColumns() {
  if (!EditBJHColumns(report_, GetWnd())) return false;
  // The columns belong to the options the owner edits, not to this dialog.
  if (owner_) owner_->SetModified(true);
  return true;
}
