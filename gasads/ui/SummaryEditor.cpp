#include "gasads/ui/SummaryEditor.h"

#include <array>

#include "core/UnitTypes.h"
#include "documents/DocumentShell.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "forms/UnitText.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/ui/PassFailEditor.h"
#include "gasads/ui/RawNumericField.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Application flag 1: the program offers the Dubinin, MP and HK methods.
constexpr int kMicroporeMethodsFlag = 1;

CSummaryEditor::TestEditor& TestEditorHook() {
  static CSummaryEditor::TestEditor editor;
  return editor;
}

int ItemId(uint16_t item) { return IDC_SUMMARY_ITEM_FIRST + item; }

// A pass/fail test's enabled flag as a check box edits it.
class CTestEnabledData : public CQdFieldData {
 public:
  explicit CTestEnabledData(CSummaryPassFail& test) : test_(test) {}
  void Set(int value) override { test_.SetEnabled(value != 0); }
  int Get() const override { return test_.IsEnabled() ? 1 : 0; }
  void* GetAddress() const override { return &test_; }

 private:
  CSummaryPassFail& test_;
};

bool TemplateHas(int templateId, int controlId) {
  auto t = plat::FindDialogTemplate(templateId);
  return t && t->FindControl(controlId);
}

}  // namespace

void CSummaryEditor::SetTestEditorForTests(TestEditor editor) { TestEditorHook() = std::move(editor); }

CSummaryEditor::CSummaryEditor(CSummaryReportType& s, CContainer* frame)
    : CQdEditor(IDD, frame, &s, s.GetFileSpec()), summary_(s) {
  auto item = [this](uint16_t n) {
    return AddShortCheckField(reinterpret_cast<short&>(summary_.ItemFlag(n)), ItemId(n));
  };
  auto pressure = [this](double& value, int id, int unit) {
    CQdNumericEditField<double>* f = AddRawNumericField(*this, id, &value, 11, 9, 0, unit, UT_RelativePressure());
    if (f) f->SetRange(kMinPressure, kMaxPressure);
    return f;
  };
  auto unitLabel = [this](int id) {
    AddField(new CUnitText(id, UnitSelection_BJHPoreDim(),
                           {CUnitText::SChoiceText{30, IDS_DIAMETER}, CUnitText::SChoiceText{31, IDS_RADIUS},
                            CUnitText::SChoiceText{29, IDS_WIDTH}}));
  };
  for (uint16_t n : {0, 1, 2, 3, 4, 5, 6, 25, 26}) item(n);
  CQdCheckField* item7 = item(7);
  CQdNumericEditField<double>* p7 =
      pressure(summary_.AdsorptionVolumePressure(), IDC_SUMMARY_ITEM7_PRESSURE, IDC_SUMMARY_ITEM7_UNIT);
  CQdCheckField* item8 = item(8);
  CQdNumericEditField<double>* p8 =
      pressure(summary_.DesorptionVolumePressure(), IDC_SUMMARY_ITEM8_PRESSURE, IDC_SUMMARY_ITEM8_UNIT);
  if (item7 && p7) item7->EnableWhenChecked(p7, false);
  if (item8 && p8) item8->EnableWhenChecked(p8, false);
  for (uint16_t n : {9, 10, 11, 27, 28, 12, 13}) item(n);
  unitLabel(11536);
  item(14);
  unitLabel(11537);
  item(29);
  unitLabel(11550);
  item(30);
  unitLabel(11551);
  using S = CSummaryReportType;
  const std::array<std::pair<S::ESection, int>, 5> sections = {
      {{S::kFreundlich, 11538}, {S::kTemkin, 11539}, {S::kAlphaS, 11540}, {S::kDFTPoreSize, 11541},
       {S::kDFTSurfaceEnergy, 11649}}};
  for (const auto& [section, id] : sections) AddShortCheckField(reinterpret_cast<short&>(summary_.SectionFlag(section)), id);
  item(15);
  AddShortCheckField(reinterpret_cast<short&>(summary_.SectionFlag(S::kDFTDualModel)), IDC_SUMMARY_DUAL_MODEL);
  AddShortCheckField(reinterpret_cast<short&>(summary_.PorosityFlag()), IDC_SUMMARY_POROSITY);
  for (uint16_t n : {18, 19, 16, 17, 20, 21, 22, 23, 24}) item(n);

  InitFields();
  // The micropore methods' results, with their group boxes and labels.
  const bool offered = GetDocumentShell().GetAppFlag(kMicroporeMethodsFlag);
  for (int id : {11524, 11525, 11542, 11519, 11520, 11517, 11518, 11521, 11522, 11523, 11543, 11545, 11546}) {
    if (CQdField* f = FindField(id)) f->Enable(offered);
    else if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(offered);
  }

  if (TemplateHas(IDD, IDC_SUMMARY_SELECT_ALL) && TemplateHas(IDD, IDC_SUMMARY_CLEAR_ALL)) {
    if (CQdButtonField* b = AddButtonField(IDC_SUMMARY_SELECT_ALL)) b->setNotifyClicked([this] { OnSelectAll(true); });
    if (CQdButtonField* b = AddButtonField(IDC_SUMMARY_CLEAR_ALL)) b->setNotifyClicked([this] { OnSelectAll(false); });
  }
  for (int i = 0; i < S::kPassFailCount; ++i) {
    if (!TemplateHas(IDD, IDC_SUMMARY_TEST_FIRST + i)) continue;
    auto* box = static_cast<CQdCheckField*>(
        AddField(new CQdCheckField(IDC_SUMMARY_TEST_FIRST + i, std::make_shared<CTestEnabledData>(summary_.GetPassFail(i)))));
    CQdButtonField* edit = AddButtonField(IDC_SUMMARY_EDIT_TEST_FIRST + i);
    if (edit) edit->setNotifyClicked([this, i] { OnEditTest(i); });
    if (box && edit) box->EnableWhenChecked(edit, false);
  }
  InitFields();
  for (int i = 0; i < S::kPassFailCount; ++i) RefreshTestText(i);
  RefreshSampleStatus(false);
}

int CSummaryEditor::OnSelectAll(bool on) {
  summary_.SelectAllItems(on ? 1 : 0);
  UpdateFields();
  SetModified(true);
  return 1;
}

void CSummaryEditor::RefreshTestText(int index) {
  if (plat::Window* w = GetDlgItem(IDC_SUMMARY_TEST_FIRST + index))
    w->SetWindowText(summary_.GetPassFail(index).GetLabel().Std());
}

int CSummaryEditor::OnEditTest(int index) {
  if (index < 0 || index >= CSummaryReportType::kPassFailCount) return 0;
  CSummaryPassFail& test = summary_.GetPassFail(index);
  const CSummaryPassFail before = test;
  const bool accepted =
      TestEditorHook() ? TestEditorHook()(GetWnd(), test, index) : EditPassFailTest(GetWnd(), test, index);
  // The test is edited in place: a confirmed change is a change of these
  // options, or closing the document would not offer to save it.
  if (accepted && !(test == before)) SetModified(true);
  // OK enables the test: the box shows it.
  if (CQdField* box = FindField(IDC_SUMMARY_TEST_FIRST + index)) box->Load();
  RefreshTestText(index);
  return 0;
}

void InstallSummaryEditors() {
  SReportEditors editors;
  editors.options = [](CReportType& report, plat::Window* frame) {
    auto* summary = dynamic_cast<CSummaryReportType*>(&report);
    auto* container = dynamic_cast<CContainer*>(frame);
    if (!summary || !container || !GetDialogTemplateSize(CSummaryEditor::IDD).created) return false;
    new CSummaryEditor(*summary, container);
    if (!container->GetPages().empty()) container->ShowPage(static_cast<int>(container->GetPages().size()) - 1, true);
    return true;
  };
  CReportType::SetEditors(CSummaryReportType::kListId, std::move(editors));
}
