#include "porosimetry/reports/ui/HgReportEditors.h"

#include <type_traits>

#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/FormatId.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/RadioField.h"
#include "platform/ui/Application.h"
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/HgReportCopy.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "porosimetry/reports/PoreStructureReport.h"
#include "porosimetry/reports/PorosimetryTable.h"
#include "porosimetry/reports/PorosimetryGraph.h"
#include "porosimetry/reports/ui/PoreGraphEditor.h"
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

// Button 3160 where the template has it.
void AddPressureRangeButton(CQdEditorBase& host, CJaxtilReport& report) {
  plat::Window* w = host.GetWnd();
  if (!w || !w->GetDlgItem(IDC_HG_REPORT_PRESSURES)) return;
  host.AddField(new CQdButtonField(IDC_HG_REPORT_PRESSURES, [&host, &report] { report.EditPressureRange(&host); }));
}

// The options of each type, bound alike on its page and in its dialog.
void BindFractalFields(CQdEditorBase& host, CFractalDimension& r) {
  using E = CFractalDimensionEditor;
  host.AddBoolCheckField(r.m_showThresholdGraph, E::IDC_THRESHOLD);
  host.AddBoolCheckField(r.m_showGraph1, E::IDC_GRAPH1);
  host.AddBoolCheckField(r.m_showTable1, E::IDC_TABLE1);
  host.AddNumericEditField(E::IDC_LOW1, r.m_low1, E::IDC_LOW1 + 1, E::IDC_LOW1 + 2);
  host.AddNumericEditField(E::IDC_HIGH1, r.m_high1, E::IDC_HIGH1 + 1, E::IDC_HIGH1 + 2);
  host.AddBoolCheckField(r.m_showGraph2, E::IDC_GRAPH2);
  host.AddBoolCheckField(r.m_showTable2, E::IDC_TABLE2);
  host.AddNumericEditField(E::IDC_LOW2, r.m_low2, E::IDC_LOW2 + 1, E::IDC_LOW2 + 2);
  host.AddNumericEditField(E::IDC_HIGH2, r.m_high2, E::IDC_HIGH2 + 1, E::IDC_HIGH2 + 2);
  AddPressureRangeButton(host, r);
}

void BindMayerStoweFields(CQdEditorBase& host, CMayerStoweReport& r) {
  host.AddBoolCheckField(r.m_showGraph, CMayerStoweReportEditor::IDC_GRAPH);
  host.AddBoolCheckField(r.m_showTable, CMayerStoweReportEditor::IDC_TABLE);
  AddPressureRangeButton(host, r);
}

void BindPoreStructureFields(CQdEditorBase& host, CPoreStructureReport& r) {
  using E = CPoreStructureReportEditor;
  host.AddField(new CQdRadioField(E::IDC_AREA_BET, E::IDC_AREA_GRAPH, MakeFieldData(&r.m_Area)));
  host.AddBoolCheckField(r.m_ShowGraph, E::IDC_GRAPH);
  host.AddBoolCheckField(r.m_ShowTable, E::IDC_TABLE);
  host.AddNumericEditField(E::IDC_CONSTANT, r.m_PermConstant, 0, 0);
  host.AddNumericEditField(E::IDC_EXPONENT, r.m_PoreShapeExp, 0, 0);
  AddPressureRangeButton(host, r);
}

void BindCompressibilityFields(CQdEditorBase& host, CMaterialCompressibility& r) {
  using E = CMtrlCmprEditor;
  host.AddBoolCheckField(r.m_showGraph, E::IDC_GRAPH);
  host.AddBoolCheckField(r.m_showTable, E::IDC_TABLE);
  host.AddNumericEditField(E::IDC_FIT_LOW, r.m_fitLow, E::IDC_FIT_LOW + 1, E::IDC_FIT_LOW + 2);
  host.AddNumericEditField(E::IDC_FIT_HIGH, r.m_fitHigh, E::IDC_FIT_HIGH + 1, E::IDC_FIT_HIGH + 2);
  AddPressureRangeButton(host, r);
}

}  // namespace

CHgReportOptionsDlg::CHgReportOptionsDlg(CQdEditor* view, CJaxtilReport& report, int templateId)
    : CInteractiveModalDialog(view, templateId, &report), report_(report) {
  SetOpenCallback([this] { SetTitle(report_.GetName()); });
}

CFractalDimensionReportDlg::CFractalDimensionReportDlg(CQdEditor* view, CFractalDimension& report)
    : CHgReportOptionsDlg(view, report, CFractalDimensionEditor::IDD) {}

bool CFractalDimensionReportDlg::InitFields() {
  BindFractalFields(*this, static_cast<CFractalDimension&>(report_));
  return CInteractiveModalDialog::InitFields();
}

CMayerStoweReportDlg::CMayerStoweReportDlg(CQdEditor* view, CMayerStoweReport& report)
    : CHgReportOptionsDlg(view, report, CMayerStoweReportEditor::IDD) {}

bool CMayerStoweReportDlg::InitFields() {
  BindMayerStoweFields(*this, static_cast<CMayerStoweReport&>(report_));
  return CInteractiveModalDialog::InitFields();
}

CPoreStructureReportDlg::CPoreStructureReportDlg(CQdEditor* view, CPoreStructureReport& report)
    : CHgReportOptionsDlg(view, report, CPoreStructureReportEditor::IDD) {}

bool CPoreStructureReportDlg::InitFields() {
  BindPoreStructureFields(*this, static_cast<CPoreStructureReport&>(report_));
  return CInteractiveModalDialog::InitFields();
}

CMtrlCmprDlg::CMtrlCmprDlg(CQdEditor* view, CMaterialCompressibility& report)
    : CHgReportOptionsDlg(view, report, CMtrlCmprEditor::IDD) {}

bool CMtrlCmprDlg::InitFields() {
  BindCompressibilityFields(*this, static_cast<CMaterialCompressibility&>(report_));
  return CInteractiveModalDialog::InitFields();
}

namespace {

template <class Dlg, class Report>
bool RunTypedOptionsDlg(Report& report, CQdEditor* view, int templateId) {
  if (!GetDialogTemplateSize(templateId).created) return false;
  Dlg dlg(view, report);
  return dlg.RunModal();
}

}  // namespace

bool RunHgReportOptionsDlg(CJaxtilReport& report, CQdEditor* view) {
  if (auto* f = dynamic_cast<CFractalDimension*>(&report))
    return RunTypedOptionsDlg<CFractalDimensionReportDlg>(*f, view, CFractalDimensionEditor::IDD);
  if (auto* m = dynamic_cast<CMayerStoweReport*>(&report))
    return RunTypedOptionsDlg<CMayerStoweReportDlg>(*m, view, CMayerStoweReportEditor::IDD);
  if (auto* p = dynamic_cast<CPoreStructureReport*>(&report))
    return RunTypedOptionsDlg<CPoreStructureReportDlg>(*p, view, CPoreStructureReportEditor::IDD);
  if (auto* c = dynamic_cast<CMaterialCompressibility*>(&report))
    return RunTypedOptionsDlg<CMtrlCmprDlg>(*c, view, CMtrlCmprEditor::IDD);
  return false;
}

CPressureRangeDlg::CPressureRangeDlg(plat::Window* parent, CJaxtilReport& report)
    : CMessageFormDlg(parent, IDD), report_(report) {
  const auto r = report.GetPressureRange();
  low = r.first;
  high = r.second;
  SetTitle(FormatStringId(IDS_TITLE, {report.GetName()}));
}

bool CPressureRangeDlg::InitFields() {
  CQdNumericEditField<double>* l = AddNumericEditField(IDC_LOW, low, 0, IDC_LOW_UNIT);
  CQdNumericEditField<double>* h = AddNumericEditField(IDC_HIGH, high, 0, IDC_HIGH_UNIT);
  // The high end moves along when the low end passes it.
  if (l && h) AddMinMaxSubEditor(this, l, h, 0.0);
  return CMessageFormDlg::InitFields();
}

CMtrlCmprEditor::CMtrlCmprEditor(CContainer* parent, CMaterialCompressibility* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindCompressibilityFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
}

CFractalDimensionEditor::CFractalDimensionEditor(CContainer* parent, CFractalDimension* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindFractalFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
}

CMayerStoweReportEditor::CMayerStoweReportEditor(CContainer* parent, CMayerStoweReport* report, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindMayerStoweFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
}

CPoreStructureReportEditor::CPoreStructureReportEditor(CContainer* parent, CPoreStructureReport* report,
                                                       const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), report_(report) {
  if (!report_ || !Exists()) return;
  BindPoreStructureFields(*this, *report_);
  InitFields();
  SetTitle(report_->GetName());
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
    combos_[c] = new CQdComboBoxTypedField<uint16_t>(IDC_COLUMN_FIRST + c, &table_->columns[c]);
    FillColumnCombo(c, false);
    if (!AddField(combos_[c])) combos_[c] = nullptr;
  }
  InitFields();
  SetTitle(templateId == IDD_SUMMARY ? table_->tabular.GetCurrentList()->GetEditorTitleText() : table_->GetName());
}

void CPoreTableEditor::FillColumnCombo(int column, bool select) {
  CQdComboBoxTypedField<uint16_t>* combo = combos_[column];
  if (!combo) return;
  for (uint16_t type = 0; type < CPorosimetryTable::kColumnTypes; ++type)
    combo->AddItem(CPorosimetryTable::GetColumnName(type), type, select && type == table_->columns[column]);
}

void CPoreTableEditor::OnUnitSelectionChange() {
  if (!table_) return;
  for (int c = 0; c < 6; ++c) {
    CQdComboBoxTypedField<uint16_t>* combo = combos_[c];
    if (!combo || !combo->GetWnd()) continue;
    combo->ResetContent();
    FillColumnCombo(c, true);
    combo->GetWnd()->InvalidateWindow();
  }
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
  CHGSummaryPorosimetryTable::SetSummaryEditorOpener(
      [](CHGSummaryPorosimetryTable& table, CQdEditor& summaryEditor, unsigned) {
        return OpenSummaryTableEditor(table, summaryEditor);
      });
  NHgPoro::SetReportEditorOpener([](CJaxtilReport& report, CQdEditor& opener) {
    if (auto* f = dynamic_cast<CFractalDimension*>(&report))
      return ShowOrOpenReportPage<CFractalDimensionEditor>(*f, opener);
    if (auto* m = dynamic_cast<CMayerStoweReport*>(&report))
      return ShowOrOpenReportPage<CMayerStoweReportEditor>(*m, opener);
    if (auto* p = dynamic_cast<CPoreStructureReport*>(&report))
      return ShowOrOpenReportPage<CPoreStructureReportEditor>(*p, opener);
    if (auto* t = dynamic_cast<CPorosimetryTable*>(&report))
      return ShowOrOpenReportPage<CPoreTableEditor>(*t, opener);
    if (auto* c = dynamic_cast<CMaterialCompressibility*>(&report))
      return ShowOrOpenReportPage<CMtrlCmprEditor>(*c, opener);
    if (auto* g = dynamic_cast<CPorosimetryGraph*>(&report)) return ShowOrOpenReportPage<CPoreGraphEditor>(*g, opener);
    return false;
  });
  NHgPoro::SetPressureRangeDialog([](CJaxtilReport& report, CQdEditorBase* editor) {
    if (!GetDialogTemplateSize(CPressureRangeDlg::IDD).created) return false;
    plat::Window* parent = editor && editor->GetWnd() ? editor->GetWnd() : plat::GetMainWindow();
    CPressureRangeDlg dlg(parent, report);
    if (!dlg.RunModal()) return false;
    report.SetPressureRange(dlg.low, dlg.high);
    if (editor) editor->SetModified(true);
    return true;
  });
  NHgPoro::SetOptionsDialog(
      [](CJaxtilReport& report, CQdEditor* view, int) { return RunHgReportOptionsDlg(report, view); });
}
