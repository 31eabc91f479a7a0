#include "gasads/ui/BJHPoreTableEditor.h"

#include "core/FormatText.h"
#include "gasads/reports/FixedPoreTable.h"
#include "gasads/ui/BJHPlotEditor.h"
#include "gasads/ui/FPTable.h"

CStr PoreTableTitle(const CStr& caption, unsigned nameId) {
  return FormatTextWith(caption, CStr(nameId).ToWide());
}

BJHPoreTableEditor::BJHPoreTableEditor(CFixedPoreTable& table, CContainer* frame, unsigned nameId,
                                       const CFileSpec& file)
    : CQdEditor(IDD_BJH_PORE_TABLE, frame, &table, file), table_(table) {
  grid_ = new CFPTable(this, IDC_BJH_PORE_GRID, &table_);
  grid_->SetRowButtons(IDC_BJH_PORE_INSERT, IDC_BJH_PORE_DELETE, IDC_BJH_PORE_CLEAR, IDC_BJH_PORE_APPEND);
  SetTitle(PoreTableTitle(TemplateCaption(IDD_BJH_PORE_TABLE), nameId));
  InitFields();
  RefreshSampleStatus(false);
}

BJHPoreTableEditor::~BJHPoreTableEditor() = default;

CBJHPoreTableDlg::CBJHPoreTableDlg(plat::Window* parent, CQdEditorBase* owner, CFixedPoreTable& table,
                                   unsigned nameId)
    : CInteractiveModalDialog(parent, owner, IDD_BJH_PORE_TABLE, &table), table_(table), nameId_(nameId) {
  grid_ = new CFPTable(this, IDC_BJH_PORE_GRID, &table_);
  grid_->SetRowButtons(IDC_BJH_PORE_INSERT, IDC_BJH_PORE_DELETE, IDC_BJH_PORE_CLEAR, IDC_BJH_PORE_APPEND);
  SetOpenCallback([this] { SetTitle(PoreTableTitle(GetTitle(), nameId_)); });
}

CBJHPoreTableDlg::~CBJHPoreTableDlg() = default;
