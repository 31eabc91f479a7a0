#include "porosimetry/reports/ui/HGSummaryEditor.h"

#include "documents/DocText.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/SummaryQuantities.h"
#include "porosimetry/reports/ui/HgReportEditors.h"
#include "porosimetry/reports/ui/PeakTableEditor.h"

namespace {

// Shows the container's child whose page is a Page that is() accepts, or
// makes one with the page make() builds in it; null when the template
// cannot be measured.
template <class Page, class Is, class Make>
Page* ShowOrOpen(CDocumentContainer& container, CQdEditor& opener, int templateId, Is is, Make make) {
  for (int i = 0; i < container.GetChildCount(); ++i) {
    CContainer* child = container.GetChild(i);
    auto* page = child ? dynamic_cast<Page*>(child->GetActivePage()) : nullptr;
    if (!page || !is(*page)) continue;
    container.ShowChild(i, true);
    container.ActivateChild(i);
    return page;
  }
  if (!GetDialogTemplateSize(templateId).created) return nullptr;
  const int index = container.AddChild(&opener, nullptr);
  CContainer* child = index >= 0 ? container.GetChild(index) : nullptr;
  if (!child) return nullptr;
  Page* p = make(child);
  child->SetTitle(p->GetStoredTitle());
  if (!child->GetPages().empty()) child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  container.ActivateChild(index);
  return p;
}

CDocumentContainer* ContainerOf(const CQdEditor& editor) {
  return dynamic_cast<CDocumentContainer*>(editor.GetDocumentFrame());
}

}  // namespace

CHGSummaryEditor::CHGSummaryEditor(CContainer* parent, CPorosimetrySummary* summary, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file), summary_(summary), file_(file) {
  if (!summary_ || !Exists()) return;
  CPorosimetrySummary& s = *summary_;
  AddBoolCheckField(s.m_ShowTotalIntrusion, IDC_TOTAL_INTRUSION);
  AddBoolCheckField(s.m_ShowTotalPoreArea, IDC_TOTAL_AREA);
  AddBoolCheckField(s.m_ShowMedianDiameters, IDC_MEDIANS);
  AddBoolCheckField(s.m_ShowAverageDiameter, IDC_AVERAGE);
  AddBoolCheckField(s.m_ShowPorosity, IDC_POROSITY);
  AddBoolCheckField(s.m_ShowBulkDensity, IDC_BULK);
  AddNumericEditField(IDC_BULK_PRESSURE, s.m_BulkDensityPressure, 0, IDC_BULK_UNIT);
  AddBoolCheckField(s.m_ShowApparentDensity, IDC_APPARENT);
  AddNumericEditField(IDC_APPARENT_PRESSURE, s.m_ApparentDensityPressure, 0, IDC_APPARENT_UNIT);
  AddBoolCheckField(s.m_ShowGraph, IDC_GRAPH);
  AddBoolCheckField(s.m_ShowTable1, IDC_TABLE1);
  AddBoolCheckField(s.m_ShowTable2, IDC_TABLE2);
  AddBoolCheckField(s.m_ShowTable3, IDC_TABLE3);
  AddBoolCheckField(s.m_ShowPeakTable, IDC_PEAKS);
  AddField(new CQdButtonField(IDC_PORE_STRUCTURE, [this] {
    CDocumentContainer* c = ContainerOf(*this);
    if (!c) return;
    CPorosimetrySummary* s = summary_;
    uint16_t* words = s->m_PoreStructRows.switches.data();
    ShowOrOpen<CHGSummaryRowsEditor>(
        *c, *this, CHGSummaryRowsEditor::IDD_PORE_STRUCTURE,
        [words](CHGSummaryRowsEditor& e) { return e.Edits(words); }, [s, this](CContainer* child) {
                                       return new CHGSummaryRowsEditor(
                                           child, CHGSummaryRowsEditor::IDD_PORE_STRUCTURE,
                                           s->m_PoreStructRows.switches.data(), CPoreStructSummary::kCount,
                                           CHGSummaryRowsEditor::IDC_PORE_FIRST, file_);
                                     });
  }));
  AddField(new CQdButtonField(IDC_PHYSICAL, [this] {
    CDocumentContainer* c = ContainerOf(*this);
    if (!c) return;
    CPorosimetrySummary* s = summary_;
    uint16_t* words = s->m_PhyPropRows.switches.data();
    ShowOrOpen<CHGSummaryRowsEditor>(
        *c, *this, CHGSummaryRowsEditor::IDD_PHYSICAL, [words](CHGSummaryRowsEditor& e) { return e.Edits(words); },
        [s, this](CContainer* child) {
                                       return new CHGSummaryRowsEditor(
                                           child, CHGSummaryRowsEditor::IDD_PHYSICAL, s->m_PhyPropRows.switches.data(),
                                           CPhyPropSummary::kCount, CHGSummaryRowsEditor::IDC_PHYSICAL_FIRST, file_);
                                     });
  }));
  // The embedded pore graph: its own options page.
  AddField(new CQdButtonField(IDC_GRAPH_EDIT, [this] {
    if (summary_) summary_->m_Graph.EditOptions(this);
  }));
  // The three embedded tables: their columns and lists.
  for (int t = 0; t < 3; ++t)
    AddField(new CQdButtonField(IDC_TABLE1_EDIT + 2 * t, [this, t] {
      if (summary_) summary_->m_Tables[static_cast<size_t>(t)].EditFromSummary(this, static_cast<unsigned>(t));
    }));
  AddField(new CQdButtonField(IDC_PEAKS_EDIT, [this] {
    CDocumentContainer* c = ContainerOf(*this);
    if (!c || !summary_) return;
    CHgPeakTable* options = &summary_->m_PeakTable;
    ShowOrOpen<CPeakTableEditor>(
        *c, *this, CPeakTableEditor::IDD, [options](CPeakTableEditor& e) { return e.Edited() == options; },
        [options, this](CContainer* child) { return new CPeakTableEditor(child, options, file_); });
  }));
  // The pass/fail tests, where the template has their controls.
  for (unsigned i = 0; i < 4; ++i) {
    if (!GetDlgItem(IDC_TEST_FIRST + static_cast<int>(i))) continue;
    AddBoolCheckField(s.m_PassFail[i].enabled, IDC_TEST_FIRST + static_cast<int>(i));
    AddField(new CQdButtonField(IDC_TEST_BUTTON_FIRST + static_cast<int>(i), [this, i] { OpenTest(i); }));
    EnableWhenChecked(&s.m_PassFail[i].enabled, true, static_cast<uintptr_t>(IDC_TEST_BUTTON_FIRST + i));
  }
  EnableWhenChecked(&s.m_ShowBulkDensity, false, reinterpret_cast<uintptr_t>(&s.m_BulkDensityPressure));
  EnableWhenChecked(&s.m_ShowApparentDensity, false, reinterpret_cast<uintptr_t>(&s.m_ApparentDensityPressure));
  InitFields();
  SetTitle(CStr(static_cast<unsigned>(IDS_TITLE)));
  for (unsigned i = 0; i < 4; ++i) UpdatePassFailCaption(i);
}

void CHGSummaryEditor::UpdatePassFailCaption(unsigned i) {
  if (!summary_ || i >= 4) return;
  if (plat::Window* box = GetDlgItem(IDC_TEST_FIRST + static_cast<int>(i)))
    box->SetWindowText(summary_->m_PassFail[i].GetVariableName().Std());
}

void CHGSummaryEditor::OpenTest(unsigned i) {
  CDocumentContainer* c = ContainerOf(*this);
  if (!c || !summary_ || i >= 4) return;
  CHGSummaryPassFail* test = &summary_->m_PassFail[i];
  ShowOrOpen<CHGSummaryPassFailEditor>(
      *c, *this, CHGSummaryPassFailEditor::IDD, [test](CHGSummaryPassFailEditor& e) { return e.Edits(test); },
      [this, test, i](CContainer* child) {
                                         return new CHGSummaryPassFailEditor(child, this, test, i, file_);
                                       });
}

CHGSummaryPassFailEditor::CHGSummaryPassFailEditor(CContainer* parent, CHGSummaryEditor* opener,
                                                   CHGSummaryPassFail* test, unsigned index, const CFileSpec& file)
    : CQdEditor(IDD, parent, nullptr, file),
      opener_(opener),
      openerAlive_(opener ? opener->GetLifetime() : std::weak_ptr<void>()),
      test_(test) {
  if (!test_ || !Exists()) return;
  variable_ = static_cast<int>(test_->variable);
  auto* radio = static_cast<CQdRadioField*>(
      AddField(new CQdRadioField(IDC_VARIABLE_FIRST, IDC_VARIABLE_LAST, MakeFieldData(&variable_))));
  if (radio) radio->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CHGSummaryPassFailEditor::OnVariable);
  AddBoolCheckField(test_->upperOn, IDC_UPPER_ON);
  AddNumericEditField(IDC_UPPER, test_->upper, 0, IDC_UPPER_UNIT);
  AddTextEditField(test_->textAbove, 80, 0x10020, IDC_TEXT_ABOVE);
  AddBoolCheckField(test_->lowerOn, IDC_LOWER_ON);
  AddNumericEditField(IDC_LOWER, test_->lower, 0, IDC_LOWER_UNIT);
  AddTextEditField(test_->textBelow, 80, 0x10020, IDC_TEXT_BELOW);
  for (int id : {IDC_UPPER, IDC_TEXT_ABOVE}) EnableWhenChecked(&test_->upperOn, true, static_cast<uintptr_t>(id));
  for (int id : {IDC_LOWER, IDC_TEXT_BELOW}) EnableWhenChecked(&test_->lowerOn, true, static_cast<uintptr_t>(id));
  InitFields();
  SetTitle(FormatText(CStr(u"%s %d"), {CStr(static_cast<unsigned>(IDS_TITLE)), static_cast<int64_t>(index + 1)}));
  UpdateLimitFormats(false);
  SetModified(false);
}

int CHGSummaryPassFailEditor::OnVariable(zEvent*) {
  if (!test_ || variable_ < 0) return 0;
  const bool changed = static_cast<uint32_t>(variable_) != test_->variable;
  test_->variable = static_cast<uint32_t>(variable_);
  UpdateLimitFormats(changed);
  if (opener_ && !openerAlive_.expired())
    for (unsigned i = 0; i < 4; ++i) opener_->UpdatePassFailCaption(i);
  if (changed) SetModified(true);
  return 0;
}

void CHGSummaryPassFailEditor::UpdateLimitFormats(bool variableChanged) {
  if (!test_) return;
  test_->ApplyVariableFormat();
  // Opening the editor keeps the limits the laboratory typed; only a newly
  // chosen variable starts from the widest range of its format.
  if (variableChanged) {
    const CFmtNum& f = CHGSummaryPassFail::VariableFormat(test_->variable);
    test_->upper.SetValue(f.maximum);
    test_->lower.SetValue(f.minimum);
  }
  UpdateFields();
}

CHGSummaryRowsEditor::CHGSummaryRowsEditor(CContainer* parent, int templateId, uint16_t* switches, unsigned count,
                                           int firstId, const CFileSpec& file)
    : CQdEditor(templateId, parent, nullptr, file), words_(reinterpret_cast<short*>(switches)) {
  if (!switches || !Exists()) return;
  for (unsigned i = 0; i < count; ++i) AddShortCheckField(words_[i], firstId + static_cast<int>(i));
  InitFields();
  SetTitle(CStr(static_cast<unsigned>(templateId == IDD_PORE_STRUCTURE ? 20180 : 20175)));
}

CHGSummaryEditor* OpenHGSummaryEditor(CPorosimetrySummary& summary, CDocumentContainer& container, CQdEditor& opener,
                                      const CFileSpec& file) {
  CPorosimetrySummary* s = &summary;
  return ShowOrOpen<CHGSummaryEditor>(container, opener, CHGSummaryEditor::IDD,
                                      [s](CHGSummaryEditor& e) { return e.GetSummary() == s; },
                                      [&summary, &file](CContainer* child) {
                                        return new CHGSummaryEditor(child, &summary, file);
                                      });
}

void InstallHgSummaryEditors() {
  CPorosimetrySummary::SetOptionsEditorOpener([](CPorosimetrySummary& summary, CQdEditor& opener) {
    CDocumentContainer* c = ContainerOf(opener);
    return c && OpenHGSummaryEditor(summary, *c, opener, opener.GetKey().GetFile()) != nullptr;
  });
}
