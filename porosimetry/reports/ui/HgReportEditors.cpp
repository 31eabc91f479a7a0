#include "porosimetry/reports/ui/HgReportEditors.h"

#include <type_traits>

#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "porosimetry/reports/ui/TabularListGrid.h"

namespace {

// Shows the container's page of that type over report, or opens one.
template <class Page, class Report>
bool ShowOrOpenReportPage(Report& report, CQdEditor& opener, int templateId = Page::IDD) {
  auto* container = dynamic_cast<CDocumentContainer*>(opener.GetDocumentFrame());
  if (!container) return false;
  for (int i = 0; i < container->GetChildCount(); ++i) {
    CContainer* child = container->GetChild(i);
    auto* page = child ? dynamic_cast<Page*>(child->GetActivePage()) : nullptr;
    if (!page || page->Edited() != &report) continue;
    container->ShowChild(i, true);
    container->ActivateChild(i);
    return true;
  }
  if (!GetDialogTemplateSize(templateId).created) return false;
  const int index = container->AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return false;
  Page* page = nullptr;
  if constexpr (std::is_same_v<Page, CPoreTableEditor>)
    page = new Page(child, &report, opener.GetKey().GetFile(), templateId);
  else
    page = new Page(child, &report, opener.GetKey().GetFile());
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
  return true;
}

}  // namespace

CFractalDimensionEditor::CFractalDimensionEditor(CContainer* parent, CFractalDimension* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  CFractalDimension& r = *report_;
  AddBoolCheckField(r.m_showThresholdGraph, IDC_THRESHOLD);
  AddBoolCheckField(r.m_showGraph1, IDC_GRAPH1);
  AddBoolCheckField(r.m_showTable1, IDC_TABLE1);
  AddNumericEditField(IDC_LOW1, r.m_low1, IDC_LOW1 + 1, IDC_LOW1 + 2);
  AddNumericEditField(IDC_HIGH1, r.m_high1, IDC_HIGH1 + 1, IDC_HIGH1 + 2);
  AddBoolCheckField(r.m_showGraph2, IDC_GRAPH2);
  AddBoolCheckField(r.m_showTable2, IDC_TABLE2);
  AddNumericEditField(IDC_LOW2, r.m_low2, IDC_LOW2 + 1, IDC_LOW2 + 2);
  AddNumericEditField(IDC_HIGH2, r.m_high2, IDC_HIGH2 + 1, IDC_HIGH2 + 2);
  InitFields();
  SetTitle(r.GetName());
}

CMayerStoweReportEditor::CMayerStoweReportEditor(CContainer* parent, CMayerStoweReport* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  AddBoolCheckField(report_->m_showGraph, IDC_GRAPH);
  AddBoolCheckField(report_->m_showTable, IDC_TABLE);
  InitFields();
  SetTitle(report_->GetName());
}

CPoreStructureReportEditor::CPoreStructureReportEditor(CContainer* parent, CPoreStructureReport* report,
                                                       const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  CPoreStructureReport& r = *report_;
  AddField(new CQdRadioField(IDC_AREA_BET, IDC_AREA_GRAPH, MakeFieldData(&r.m_Area)));
  AddBoolCheckField(r.m_ShowGraph, IDC_GRAPH);
  AddBoolCheckField(r.m_ShowTable, IDC_TABLE);
  AddNumericEditField(IDC_CONSTANT, r.m_PermConstant, 0, 0);
  AddNumericEditField(IDC_EXPONENT, r.m_PoreShapeExp, 0, 0);
  InitFields();
  SetTitle(r.GetName());
}

CPoreTableEditor::CPoreTableEditor(CContainer* parent, CPorosimetryTable* table, const CFileSpec& file,
                                   int templateId)
    : CQdEditor(templateId, parent, nullptr, file), table_(table), file_(file) {
  if (!table_ || !Exists()) return;
  if (GetDlgItem(IDC_MEASURED)) {
    AddField(new CQdRadioField(IDC_MEASURED, IDC_LIST, MakeFieldData(&table_->dataDef)));
    if (AddField(new CQdButtonField(IDC_EDIT_LIST, [this] { OpenListEditor(); })))
      EnableWhenSelected(&table_->dataDef, 1, true, static_cast<uintptr_t>(IDC_EDIT_LIST));
  }
  grid_ = CreateListGrid(table_->tabular, *this);
  for (int c = 0; c < 6; ++c) {
    auto* combo = new CQdComboBoxTypedField<uint16_t>(IDC_COLUMN_FIRST + c, &table_->columns[c]);
    for (uint16_t type = 0; type < CPorosimetryTable::kColumnTypes; ++type)
      combo->AddItem(CPorosimetryTable::GetColumnName(type), type, false);
    AddField(combo);
  }
  InitFields();
  SetTitle(templateId == IDD_SUMMARY ? table_->tabular.GetCurrentList()->GetEditorTitleText() : table_->GetName());
}

void CPoreTableEditor::OpenListEditor() {
  auto* container = dynamic_cast<CDocumentContainer*>(GetDocumentFrame());
  if (!container || !table_) return;
  CTabularDataSet* set = &table_->tabular;
  for (int i = 0; i < container->GetChildCount(); ++i) {
    CContainer* child = container->GetChild(i);
    auto* page = child ? dynamic_cast<CTabularDataEditor*>(child->GetActivePage()) : nullptr;
    if (!page || page->Edited() != set) continue;
    container->ShowChild(i, true);
    container->ActivateChild(i);
    return;
  }
  if (!GetDialogTemplateSize(CTabularDataEditor::IDD).created) return;
  const int index = container->AddChild(this, nullptr);
  CContainer* child = index >= 0 ? container->GetChild(index) : nullptr;
  if (!child) return;
  auto* page = new CTabularDataEditor(child, set, file_);
  child->SetTitle(page->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container->ActivateChild(index);
}

bool OpenSummaryTableEditor(CPorosimetryTable& table, CQdEditor& opener) {
  return ShowOrOpenReportPage<CPoreTableEditor>(table, opener, CPoreTableEditor::IDD_SUMMARY);
}

void InstallHgReportEditors() {
  NHgPoro::SetReportEditorOpener([](CJaxtilReport& report, CQdEditor& opener) {
    if (auto* f = dynamic_cast<CFractalDimension*>(&report))
      return ShowOrOpenReportPage<CFractalDimensionEditor>(*f, opener);
    if (auto* m = dynamic_cast<CMayerStoweReport*>(&report))
      return ShowOrOpenReportPage<CMayerStoweReportEditor>(*m, opener);
    if (auto* p = dynamic_cast<CPoreStructureReport*>(&report))
      return ShowOrOpenReportPage<CPoreStructureReportEditor>(*p, opener);
    if (auto* t = dynamic_cast<CPorosimetryTable*>(&report))
      return ShowOrOpenReportPage<CPoreTableEditor>(*t, opener);
    return false;
  });
}
