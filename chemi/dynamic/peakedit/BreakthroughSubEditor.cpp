#include "chemi/dynamic/peakedit/BreakthroughSubEditor.h"

#include "chemi/dynamic/PeakEditorData.h"
#include "chemi/dynamic/peakedit/BreakthroughEditGraphWin.h"
#include "chemi/dynamic/peakedit/BreakthroughEditor.h"
#include "chemi/dynamic/peakedit/IntervalTable.h"
#include "documents/DocumentShell.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EventServer.h"
#include "reports/framework/ReportGraphData.h"
#include "services/IniSettings.h"

namespace {

const CStr& ZeroKey() {
  static const CStr key(u"BreakthroughZero");
  return key;
}

const CStr& NormalizeKey() {
  static const CStr key(u"BreakthroughNormalize");
  return key;
}

}  // namespace

bool CBreakthroughSubEditor::ReadZeroSetting() { return ReadProfileInt(CIniSettings::SectionName(1), ZeroKey(), 0) != 0; }

bool CBreakthroughSubEditor::ReadNormalizeSetting() {
  return ReadProfileInt(CIniSettings::SectionName(1), NormalizeKey(), 0) != 0;
}

CBreakthroughSubEditor::CBreakthroughSubEditor(CPeakEditor& editor, std::shared_ptr<CPeakEditorData> data)
    : CPeakEditorPanel(&editor), editor_(editor), data_(std::move(data)) {
  if (data_) {
    zero_ = data_->IsBreakthroughZero();
    normalize_ = data_->IsBreakthroughNormalize();
  }
  // The switches show the curves another way; the sample does not change.
  zeroField_ = AddBoolCheckField(IDC_ZERO, zero_);
  if (zeroField_) {
    zeroField_->SuppressModifiedNotice();
    zeroField_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CBreakthroughSubEditor::OnZeroChanged);
  }
  normalizeField_ = AddBoolCheckField(IDC_NORMALIZE, normalize_);
  if (normalizeField_) {
    normalizeField_->SuppressModifiedNotice();
    normalizeField_->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CBreakthroughSubEditor::OnNormalizeChanged);
  }
  Button(IDC_FIND, &CBreakthroughSubEditor::OnFind);
  delete_ = Button(IDC_DELETE, &CBreakthroughSubEditor::OnDelete);
  Button(IDC_CLEAR, &CBreakthroughSubEditor::OnClear);
  listField_ = static_cast<CPeakListCtrlField*>(AddField(new CPeakListCtrlField(IDC_LIST)));
  if (listField_) {
    auto list = std::make_unique<NBreakthrough::CIntervalTable>(editor_, *listField_);
    list_ = list.get();
    listField_->SetList(std::move(list));
  }
}

CBreakthroughSubEditor::~CBreakthroughSubEditor() = default;

CQdButtonField* CBreakthroughSubEditor::Button(int id, int (CBreakthroughSubEditor::*handler)(zEvent*)) {
  CQdButtonField* b = AddButtonField(id);
  if (b) b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, handler);
  return b;
}

void CBreakthroughSubEditor::InitPanel() { ShowCurrentExperiment(); }

void CBreakthroughSubEditor::ShowCurrentExperiment() {
  if (!data_) return;
  if (CPeaksGraph* g = editor_.GetGraphWindow())
    if (CReportGraphData* item = g->GetGraph(); item && !item->GetCurves().empty()) editor_.KeepCurveStyle(*item->GetCurve(0));
  zero_ = data_->IsBreakthroughZero();
  normalize_ = data_->IsBreakthroughNormalize();
  if (zeroField_) zeroField_->Load();
  if (normalizeField_) normalizeField_->Load();
  auto window = std::make_shared<NBreakthrough::CEditGraphWin>(editor_);
  editor_.ShowGraph(window);
  window->GetController().ResetState();
  if (list_) list_->Fill(-1);
  EnableDeleteButtons(false);
}

CPeakTableListCtrl* CBreakthroughSubEditor::GetListControl() const { return list_; }

void CBreakthroughSubEditor::EnableDeleteButtons(bool on) {
  if (delete_) delete_->Enable(on);
}

bool CBreakthroughSubEditor::IsDeleteEnabled() const { return delete_ && delete_->IsEnabled(); }

void CBreakthroughSubEditor::AfterGraphEdit() { editor_.Refresh(); }

void CBreakthroughSubEditor::DisableAllRemembering() {
  if (!savedEnabled_.empty()) return;
  for (CQdField* f : GetFields()) savedEnabled_.push_back(f->IsEnabled());
  DisableAll();
}

void CBreakthroughSubEditor::RestoreEnabled() {
  const auto& fields = GetFields();
  if (savedEnabled_.size() == fields.size())
    for (size_t i = 0; i < fields.size(); ++i) fields[i]->Enable(savedEnabled_[i]);
  savedEnabled_.clear();
}

void CBreakthroughSubEditor::OnIntervalsChanged(int select) {
  if (auto* e = dynamic_cast<CBreakthroughEditor*>(&editor_)) e->SetCurvesDirty();
  if (list_) list_->Fill(select);
}

int CBreakthroughSubEditor::OnZeroChanged(zEvent*) {
  if (zeroField_) zeroField_->Save();
  if (data_) data_->SetBreakthroughZero(zero_);
  WriteProfileInt(CIniSettings::SectionName(1), ZeroKey(), zero_ ? 1 : 0);
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnNormalizeChanged(zEvent*) {
  if (normalizeField_) normalizeField_->Save();
  if (data_) data_->SetBreakthroughNormalize(normalize_);
  WriteProfileInt(CIniSettings::SectionName(1), NormalizeKey(), normalize_ ? 1 : 0);
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnFind(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->FindAllPeaks();
  editor_.Refresh();
  EnableDeleteButtons(false);
  return 1;
}

int CBreakthroughSubEditor::OnDelete(zEvent*) {
  if (CPeaksGraph* g = editor_.GetGraphWindow()) g->DeleteSelectedPeak();
  editor_.Refresh();
  return 1;
}

int CBreakthroughSubEditor::OnClear(zEvent*) {
  editor_.ClearAllExperiments();
  editor_.Refresh();
  EnableDeleteButtons(false);
  return 1;
}
