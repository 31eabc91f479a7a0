#include "particle/ui/ReportOptionEditors.h"

#include <algorithm>
#include <functional>

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/RefFileTableEditor.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdListField.h"
#include "forms/RadioField.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleReportDesc.h"
#include "particle/reports/BaselineGraph.h"
#include "particle/reports/NumberGraphDesc.h"
#include "particle/reports/ParticleReportUnits.h"
#include "particle/ui/RptListSubEditor.h"
#include "particle/reports/ParticleTables.h"
#include "particle/reports/RowGraphs.h"
#include "particle/reports/RowVariableTexts.h"
#include "particle/ui/OverlayFileChooser.h"
#include "particle/ui/ParticleGrids.h"
#include "particle/ui/ParticleSamplePages.h"
#include "particle/ui/RecordLoad.h"
#include "particle/ui/TestDataListBox.h"
#include "platform/ui/DialogTemplate.h"
#include "reports/output/GraphAxisOptions.h"

namespace NPartlib {

namespace {

constexpr int kRpoFileKind = 4;

// The flags stored as u16 are bound as the form binds shorts: the same
// two bytes.
short& AsShort(uint16_t& v) { return reinterpret_cast<short&>(v); }

CStr EditorTitle(const CParticleReport& report) {
  return FormatTextWith(CStr(static_cast<unsigned>(IDS_EDITOR_TITLE)), report.GetDisplayName().ToWide());
}

// The child window of the document's window whose page has that template
// and answers the match; -1 when none.
template <class Match>
int FindChildPage(CContainer& frame, int templateId, Match match) {
  for (int i = 0; i < frame.GetChildCount(); ++i) {
    CContainer* child = frame.GetChild(i);
    if (!child) continue;
    for (CQdEditor* page : child->GetPages())
      if (page && page->GetTemplateId() == templateId && match(page)) return i;
  }
  return -1;
}

// Shows the page when the document's window has it already, else makes it
// in a new child window (when its template exists) and activates that.
template <class Match, class Make>
bool OpenChildPage(CContainer* frame, CQdEditor* owner, int templateId, Match match, Make make) {
  if (!frame) return false;
  if (const int existing = FindChildPage(*frame, templateId, match); existing >= 0) {
    frame->ShowChild(existing, true);
    frame->ActivateChild(existing);
    return true;
  }
  auto* doc = dynamic_cast<CDocumentContainer*>(frame);
  if (!doc || !GetDialogTemplateSize(templateId).created) return false;
  const int index = doc->AddChild(owner, nullptr);
  CContainer* child = index >= 0 ? frame->GetChild(index) : nullptr;
  if (!child) return false;
  CQdEditor* page = make(child);
  if (!page || !page->Exists()) return false;
  child->SetTitle(page->GetStoredTitle());
  child->ShowPage(static_cast<int>(child->GetPages().size()) - 1);
  FitChildToPage(*child);
  frame->ActivateChild(index);
  return true;
}

bool OpenReportPage(CContainer* frame, CQdEditor* owner, CParticleReport& report,
                    const std::function<CQdEditor*(CContainer*)>& make) {
  return OpenChildPage(
      frame, owner, report.GetEditorTemplateId(),
      [&report](CQdEditor* page) {
        auto* p = dynamic_cast<CParticleReportPage*>(page);
        return p && &p->GetReport() == &report;
      },
      make);
}

CQdEditor* OwnerPage(CContainer* container) {
  if (!container) return nullptr;
  CQdEditor* page = container->GetActivePage();
  if (!page && !container->GetPages().empty()) page = container->GetPages().front();
  return page;
}

}  // namespace

// ---------------------------------------------------------------- overlay kind

COverlayTypeCombo::COverlayTypeCombo(int controlId, uint16_t* value, unsigned baseId, unsigned count)
    : CQdComboBoxField(controlId), value_(value), base_(baseId), count_(count) {}

void COverlayTypeCombo::Load() {
  if (!value_ || !GetWnd()) return;
  ResetContent();
  for (unsigned i = 0; i < count_; ++i) AddItem(CStr(base_ + 2 * i), static_cast<int>(i), i == *value_);
}

bool COverlayTypeCombo::Save() {
  if (!value_) return false;
  const int at = GetCurSel();
  if (at < 0) return true;
  const int v = GetItemData(at);
  if (v >= 0 && static_cast<unsigned>(v) < count_ && *value_ != v) {
    *value_ = static_cast<uint16_t>(v);
    if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
  }
  changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(GetControlId()), 0, nullptr);
  return true;
}

CQdComboBoxField* AddOverlayTypeField(CQdFieldContainerBase& form, int controlId, uint16_t& value) {
  return static_cast<CQdComboBoxField*>(form.AddField(new COverlayTypeCombo(controlId, &value, 15390, 9)));
}

// ---------------------------------------------------------------- shared options

CReportOptSubEditor::CReportOptSubEditor(CQdEditor* form, CPartReportOpt& options, const CTestDataList* tests)
    : CSubEditor(form), form_(form), options_(options) {
  basis_ = AddRadioField(AsShort(options.DistTypeRef()), IDC_BASIS_FIRST, IDC_BASIS_LAST);
  AddField(new CTestDataListBox(IDC_TEST, &options.TestSelectionRef(), true, tests));
  auto t = plat::FindDialogTemplate(form ? static_cast<int>(form->GetTemplateId()) : 0);
  if (!t || !t->FindControl(IDC_REFERENCE)) return;
  if (CQdButtonField* b = AddButtonField(IDC_REFERENCE))
    b->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
                                                          if (form_) OpenReferenceTableEditor(*form_, options_.GetReferenceList(), false);
                                                          return 1;
                                                        },
                                                        kEventClicked, this});
  if (CQdButtonField* b = AddButtonField(IDC_SPEC))
    b->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
                                                          if (form_) OpenReferenceTableEditor(*form_, options_.GetSpecList(), true);
                                                          return 1;
                                                        },
                                                        kEventClicked, this});
  if (CQdButtonField* b = AddButtonField(IDC_OVERLAYS))
    b->GetClickedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
                                                          ChooseOverlayFiles();
                                                          return 1;
                                                        },
                                                        kEventClicked, this});
}

CReportOptSubEditor* CReportOptSubEditor::Create(CQdEditor* form, CPartReportOpt& options, const CTestDataList* tests) {
  auto* sub = new CReportOptSubEditor(form, options, tests);
  return form ? static_cast<CReportOptSubEditor*>(form->AddSubEditor(sub)) : sub;
}

void CReportOptSubEditor::OnSubEditorHook() {
  if (!basis_) return;
  basis_->ShowChoice(IDC_BASIS_FIRST, false);
  basis_->EnableChoice(IDC_BASIS_FIRST, false);
}

bool CReportOptSubEditor::ChooseOverlayFiles() {
  const bool confirmed = COverlayFileChooser::Choose(options_.GetOverlayList(), form_ ? form_->GetWnd() : nullptr);
  if (confirmed && form_) form_->SetModified(true);
  return confirmed;
}

// ---------------------------------------------------------------- graph options

CGraphOptSubEditor::CGraphOptSubEditor(CQdEditor* form, const SGraphFields& fields)
    : CSubEditor(form), form_(form), fields_(fields) {
  if (fields_.plotType) AddRadioField(AsShort(*fields_.plotType), IDC_PLOT_FIRST, IDC_PLOT_LAST);
  if (fields_.xKind) {
    if (CQdRadioField* kind = AddRadioField(AsShort(*fields_.xKind), IDC_XKIND_FIRST, IDC_XKIND_LAST))
      kind->setNotifyChanged([this] { ShowXAxisGroup(); });
  }
  if (fields_.overlay)
    AddField(new COverlayTypeCombo(IDC_OVERLAY, fields_.overlay, fields_.overlayBase, fields_.overlayCount));
  const int bases[4] = {IDC_SIZE_AXIS, IDC_PHI_AXIS, IDC_VELOCITY_AXIS, IDC_VALUE_AXIS};
  for (size_t i = 0; i < 4; ++i)
    if (fields_.axes[i]) axes_[i] = CGraphAxisSubEditor::Create(this, *fields_.axes[i], bases[i], false);
  if (fields_.axes[0]) {
    autoscale_ = AddShortCheckField(fields_.axes[0]->AutoScalingRef(), IDC_AUTOSCALE);
    if (autoscale_) autoscale_->setNotifyChanged([this] { SyncAutoscale(); });
  }
}

CGraphOptSubEditor* CGraphOptSubEditor::Create(CQdEditor* form, CGraphOpt& options) {
  SGraphFields f;
  f.plotType = &options.PlotTypeRef();
  f.xKind = &options.XAxisKindRef();
  f.overlay = &options.OverlayTypeRef();
  f.overlayBase = 15390;
  f.overlayCount = 9;
  f.axes = {&options.GetXAxisOptionsOf(CGraphOpt::kParticleSize), &options.GetXAxisOptionsOf(CGraphOpt::kPhiSize),
            &options.GetXAxisOptionsOf(CGraphOpt::kSettlingVelocity), &options.GetYAxisOptions()};
  auto* sub = new CGraphOptSubEditor(form, f);
  return form ? static_cast<CGraphOptSubEditor*>(form->AddSubEditor(sub)) : sub;
}

CGraphOptSubEditor* CGraphOptSubEditor::Create(CQdEditor* form, CNumberGraphDesc& graph) {
  SGraphFields f;
  f.plotType = &graph.style;
  f.xKind = &graph.xKind;
  f.overlay = &graph.overlay;
  f.overlayBase = 15408;
  f.overlayCount = 5;
  f.axes = {&graph.GetXAxisOptionsOf(0), &graph.GetXAxisOptionsOf(1), &graph.GetXAxisOptionsOf(2),
            &graph.GetYAxisOptions()};
  auto* sub = new CGraphOptSubEditor(form, f);
  return form ? static_cast<CGraphOptSubEditor*>(form->AddSubEditor(sub)) : sub;
}

void CGraphOptSubEditor::OnInit() {
  for (int id : {IDC_SIZE_AXIS, IDC_PHI_AXIS, IDC_VELOCITY_AXIS}) ShowField(id, false);
  ShowXAxisGroup();
  // The limits follow the common box, whatever the three stored flags said.
  if (fields_.axes[0]) {
    const bool automatic = fields_.axes[0]->IsAutomatic();
    for (size_t i = 0; i < 3; ++i)
      if (CGraphAxisOptions* a = fields_.axes[i]) a->SetAutomatic(automatic);
  }
  SyncAutoscale();
}

void CGraphOptSubEditor::ShowXAxisGroup() {
  const int kind = fields_.xKind ? *fields_.xKind : 0;
  for (int i = 0; i < 3; ++i)
    for (int id = 6067 + 5 * i; id <= 6070 + 5 * i; ++id) ShowField(id, i == kind);
}

void CGraphOptSubEditor::SyncAutoscale() {
  const bool automatic = fields_.axes[0] && fields_.axes[0]->IsAutomatic();
  for (size_t i = 0; i < 3; ++i) {
    if (CGraphAxisOptions* a = fields_.axes[i]) a->SetAutomatic(automatic);
    // The hidden boxes of the three axes show the same flag, so that they
    // never store an older one.
    if (axes_[i] && axes_[i]->GetAutoField()) axes_[i]->GetAutoField()->Load();
  }
  for (int i = 0; i < 3; ++i)
    for (int id = 6067 + 5 * i; id <= 6070 + 5 * i; ++id) EnableField(id, !automatic);
}

// ---------------------------------------------------------------- tables

void AddTableOptFields(CQdFieldContainerBase& form, CTableOpt& options) {
  form.AddShortCheckField(AsShort(options.TrimRef()), CBaseTableEditor::IDC_TRIM);
  form.AddRadioField(AsShort(options.SortingRef()), 6061, 6062);
}

CColumnComboBox::CColumnComboBox(int controlId, CRowVariable* slot, const std::vector<CRowVariable>& dictionary,
                                 const uint16_t* basis)
    : CQdComboBoxField(controlId), slot_(slot), dictionary_(dictionary), basis_(basis) {}

CStr CColumnComboBox::EntryName(const CRowVariable& variable, uint16_t basis) {
  if (variable.GetType() == 0) return CStr(static_cast<unsigned>(15390));
  return GetPartLibUnitsContext()->FormatText(variable.GetColumnHeader(basis, 0, false));
}

void CColumnComboBox::Load() {
  if (!slot_ || !GetWnd()) return;
  ResetContent();
  const uint16_t basis = basis_ ? *basis_ : 3;
  int chosen = -1;
  for (size_t i = 0; i < dictionary_.size(); ++i) {
    const int at = AddItem(EntryName(dictionary_[i], basis), static_cast<int>(i), false);
    if (chosen < 0 && dictionary_[i].Equals(*slot_)) chosen = at;
  }
  if (chosen >= 0) SetCurSel(chosen, true);
}

bool CColumnComboBox::Save() {
  if (!slot_) return false;
  const int at = GetCurSel();
  if (at < 0) return true;
  const CStr text = GetText(at);
  const uint16_t basis = basis_ ? *basis_ : 3;
  for (const CRowVariable& entry : dictionary_) {
    if (EntryName(entry, basis).Collate(text) != 0) continue;
    if (!entry.Equals(*slot_)) {
      slot_->Assign(entry);
      if (CQdEditorBase* c = GetContainer()) c->SetModified(true);
    }
    break;
  }
  changedServer_.Fire(this, kEventChanged, static_cast<uint32_t>(GetControlId()), 0, nullptr);
  return true;
}

CParticleReportPage::CParticleReportPage(int templateId, CContainer* frame, CParticleReport& report)
    : CQdEditor(templateId, frame, nullptr, CFileSpec()), report_(report) {}

CBaseTableEditor::CBaseTableEditor(CContainer* frame, CBaseTable& table)
    : CParticleReportPage(table.GetEditorTemplateId(), frame, table), table_(table) {
  basis_ = table.GetTableOpt().GetDistType();
  AddTableOptFields(*this, table.GetTableOpt());
  std::vector<CRowVariable>& columns = table.GetColumns().Columns();
  for (size_t i = 0; i < columns.size(); ++i)
    AddField(new CColumnComboBox(IDC_FIRST_COLUMN + static_cast<int>(i), &columns[i], table.GetDictionary(), &basis_));
  if (auto* sizes = dynamic_cast<CSizeTable*>(&table))
    CParticleSizeGrid::Create(*this, sizes->GetSizes(), IDC_ROW_BUTTONS, IDC_ROW_BUTTONS + 1, IDC_ROW_BUTTONS + 2,
                              IDC_ROW_BUTTONS + 3);
  else if (auto* values = dynamic_cast<CCumulativeTable*>(&table))
    CCumulativeGrid::Create(*this, values->GetValues(), IDC_ROW_BUTTONS, IDC_ROW_BUTTONS + 1, IDC_ROW_BUTTONS + 2,
                            IDC_ROW_BUTTONS + 3);
  InitFields();
  SetTitle(EditorTitle(table));
  RefreshSampleStatus(false);
}

// ---------------------------------------------------------------- graphs

CRowGraphEditor::CRowGraphEditor(CContainer* frame, CRowGraphDesc& graph)
    : CParticleReportPage(IDD_ROW_GRAPH, frame, graph) {
  fields_ = CGraphOptSubEditor::Create(this, graph.GetGraphOpt());
  InitFields();
  if (fields_) fields_->OnInit();
  SetTitle(EditorTitle(graph));
  RefreshSampleStatus(false);
}

CNumGraphEditor::CNumGraphEditor(CContainer* frame, CNumberGraphDesc& graph)
    : CParticleReportPage(IDD_ROW_GRAPH, frame, graph) {
  fields_ = CGraphOptSubEditor::Create(this, graph);
  InitFields();
  if (fields_) fields_->OnInit();
  SetTitle(EditorTitle(graph));
  RefreshSampleStatus(false);
}

CVedezeBaselineGraphEditor::CVedezeBaselineGraphEditor(CContainer* frame, CVedezeBaselineGraph& graph)
    : CParticleReportPage(IDD_BASELINE_GRAPH, frame, graph) {
  AddRadioField(AsShort(graph.overlay), IDC_OVERLAY_FIRST, IDC_OVERLAY_LAST);
  InitFields();
  SetTitle(EditorTitle(graph));
  RefreshSampleStatus(false);
}

// ---------------------------------------------------------------- comparison files

bool OpenReferenceTableEditor(CQdEditor& owner, CReferenceFileTable& list, bool limits) {
  const int page = limits ? IDD_LIMIT_FILES : IDD_REFERENCE_FILE;
  // Browse, clear and text controls of the first row.
  const int browse = limits ? 2202 : 2207, clear = limits ? 2204 : 2208,
            text = limits ? 2200 : 2206;
  // One reference list and one limit list per document: the template says
  // which.
  return OpenChildPage(
      owner.GetDocumentFrame(), &owner, page, [](CQdEditor*) { return true; },
      [&](CContainer* child) -> CQdEditor* {
        auto* editor = new CRefFileTableEditor(page, child, nullptr);
        // The list's pass-through value makes the page read-only; the
        // selector's filter mask is 5.
        auto* rows = new CRefFileTableSubEditor(editor, list.GetTitleId(), browse, clear, text,
                                                list.GetPassThrough() != 0, 5);
        for (unsigned i = 0; i < list.GetCount(); ++i) rows->InsertRow(list.GetEditable(i));
        editor->InitFields();
        editor->SetTitle(CStr(list.GetTitleId()));
        return editor;
      });
}

// ---------------------------------------------------------------- the page

CReportDescEditor::CReportDescEditor(CContainer* frame, CBaseReportDesc& record, const CTestDataList* tests,
                                     int templateId)
    : CQdEditor(templateId ? templateId : IDD_REPORT_DESC, frame, &record, record.GetFileSpec()), record_(record) {
  shownDescription_ = record_.Description;
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kRpoFileKind) : nullptr;
  file_ = new CFileSelectComboField(IDC_FILE, directory, &record_.Description, FindFileKindRow(kRpoFileKind).pattern,
                                    true, record_.GetModelName(), 0, false);
  if (AddField(file_))
    file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CReportDescEditor::OnReportFileChosen);
  else
    file_ = nullptr;
  auto* shared = static_cast<CReportOptSubEditor*>(record_.CreateOptionsSubEditor(this, tests));
  reports_ = AddReportListSubEditor(record_.GetReportList(), this, IDC_EDIT_REPORT, IDC_REPORTS);
  InitFields();
  if (shared) shared->OnSubEditorHook();
  FillReports();
  SetTitle(CStr(static_cast<unsigned>(IDS_REPORT_OPTIONS_PAGE)));
  RefreshSampleStatus(true);
}

void CReportDescEditor::UpdateFields() {
  shownDescription_ = record_.Description;
  CQdEditor::UpdateFields();
  FillReports();
}

void FitChildToPage(CContainer& child) {
  // The room a window of options may take at most.
  child.GrowToShowPage(static_cast<int>(child.GetPages().size()) - 1, {1000, 760});
}

void CReportDescEditor::SetModified(bool modified) {
  CQdEditor::SetModified(modified);
  if (modified) ShowChangeOnOtherPages(*this);
}

void CReportDescEditor::FillReports() {
  if (reports_) reports_->Refresh();
}

CParticleReport* CReportDescEditor::CurrentReport() {
  return reports_ && reports_->GetList() ? reports_->GetList()->CurrentReport() : nullptr;
}

int CReportDescEditor::OnEditReport(zEvent* e) { return reports_ ? reports_->OnEditReport(e) : 1; }

bool LoadReportDescFrom(CBaseReportDesc& record, const CFileSpec& file) {
  // Description, options and every report's settings come at once.
  return LoadRecordOrKeep(record, file);
}

int CReportDescEditor::OnReportFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!file_) return 1;
  if (!file_->GetSelectedFile(chosen)) return 1;
  record_.Description = shownDescription_;
  if (!LoadReportDescFrom(record_, chosen)) {
    UpdateFields();
    // The combo shows the chosen file's entry until told otherwise.
    file_->SelectText(shownDescription_);
    return 1;
  }
  SetModified(true);
  UpdateFields();
  return 1;
}

CNoviceRepOptSubEditor::CNoviceRepOptSubEditor(CQdEditor* editor, CBaseReportDesc& record)
    : CSubEditor(editor), editor_(editor), record_(record), shownDescription_(record.Description) {
  CFileSelectorInfo* directory = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kRpoFileKind) : nullptr;
  file_ = new CFileSelectComboField(IDC_FILE, directory, &record_.Description, FindFileKindRow(kRpoFileKind).pattern,
                                    true, record_.GetModelName(), 0, false);
  if (AddField(file_)) {
    AddStatusField(file_, 3);
    file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CNoviceRepOptSubEditor::OnReportFileChosen);
  } else {
    file_ = nullptr;
  }
}

int CNoviceRepOptSubEditor::OnReportFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!file_) return 1;
  if (!file_->GetSelectedFile(chosen)) return 1;
  record_.Description = shownDescription_;
  const bool loaded = LoadReportDescFrom(record_, chosen);
  if (editor_) {
    editor_->UpdateFields();
    if (loaded) editor_->SetModified(true);
  }
  if (!loaded) file_->SelectText(shownDescription_);
  return 1;
}

void CNoviceRepOptSubEditor::Refresh() { shownDescription_ = record_.Description; }

// ---------------------------------------------------------------- opener

bool OpenParticleReportEditor(CParticleReport& report, CContainer* container) {
  CQdEditor* owner = OwnerPage(container);
  if (!owner || report.GetEditorTemplateId() == 0) return false;
  if (auto* table = dynamic_cast<CBaseTable*>(&report))
    return OpenReportPage(container, owner, report, [table](CContainer* child) { return new CBaseTableEditor(child, *table); });
  if (auto* graph = dynamic_cast<CRowGraphDesc*>(&report))
    return OpenReportPage(container, owner, report, [graph](CContainer* child) { return new CRowGraphEditor(child, *graph); });
  if (auto* number = dynamic_cast<CNumberGraphDesc*>(&report))
    return OpenReportPage(container, owner, report, [number](CContainer* child) { return new CNumGraphEditor(child, *number); });
  if (auto* baseline = dynamic_cast<CVedezeBaselineGraph*>(&report))
    return OpenReportPage(container, owner, report,
                          [baseline](CContainer* child) { return new CVedezeBaselineGraphEditor(child, *baseline); });
  return false;
}

void InstallParticleReportEditors() {
  CParticleReport::SetEditorOpener(OpenParticleReportEditor);
  InstallReportListSubEditor();
  CBaseReportDesc::SetSubEditorMakers(
      [](CBaseReportDesc& record, CQdEditor* editor, const CTestDataList*) -> CSubEditor* {
        return editor->AddSubEditor(new CNoviceRepOptSubEditor(editor, record));
      },
      [](CBaseReportDesc& record, CQdEditor* editor, const CTestDataList* tests) -> CSubEditor* {
        return CReportOptSubEditor::Create(editor, record.GetReportOptions(), tests);
      });
}

}  // namespace NPartlib
