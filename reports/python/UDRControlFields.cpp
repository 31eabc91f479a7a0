// The form side of the script controls: the fields each kind creates on the
// set's field container (templates 1353 and 1354), their handlers, the
// refresh after a run and the sub-dialog.
#include <algorithm>
#include <memory>
#include <set>

#include "documents/FileSubsystem.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/EditorBase.h"
#include "forms/QdFormDialog.h"
#include "forms/QdListField.h"
#include "forms/QdNumericEditField.h"
#include "forms/StaticField.h"
#include "platform/ui/Window.h"
#include "reports/python/UDRControlSet.h"

namespace {

enum : unsigned { IDS_TAKE_SAMPLE = 2429 };

CUDRControlSet::SampleChooser& TestSampleChooser() {
  static CUDRControlSet::SampleChooser c;
  return c;
}
CUDRControlSet::FileChooser& TestFileChooser() {
  static CUDRControlSet::FileChooser c;
  return c;
}
SUDRDFTModelField& DftMaker() {
  static SUDRDFTModelField m;
  return m;
}

// The forms pair items by the set's counters, not by where they stand: a
// numeric field's label or a button's description may belong to another
// row. They are moved beside what they describe.
void PlaceBeside(CQdEditorBase& container, int itemId, int anchorId, bool below) {
  plat::Window* form = container.GetWnd();
  plat::Window* item = form ? form->GetDlgItem(itemId) : nullptr;
  plat::Window* anchor = form ? form->GetDlgItem(anchorId) : nullptr;
  if (!item || !anchor) return;
  const plat::Rect a = anchor->GetWindowRect();
  const plat::Rect r = item->GetWindowRect();
  plat::Rect to;
  if (below) {
    to = {a.left, a.bottom + 2, a.left + r.Width(), a.bottom + 2 + r.Height()};
  } else {
    const int left = std::max(0, a.left - 8 - r.Width());
    const int top = a.top + (a.Height() - r.Height()) / 2;
    to = {left, top, left + r.Width(), top + r.Height()};
  }
  item->MoveWindow(to);
}

// The items of the control forms: edits, labels, buttons, statics, check
// boxes, the list box and the DFT model's two combos.
bool IsControlItem(int id) { return (id >= 2550 && id <= 2559) || (id >= 2570 && id <= 2587); }

}  // namespace

void CUDRControlSet::SetChoosersForTests(SampleChooser sample, FileChooser file) {
  TestSampleChooser() = std::move(sample);
  TestFileChooser() = std::move(file);
}

bool CUDRControlSet::ChooseSample(const CStr& subtype, CFileSpec& chosen) {
  if (TestSampleChooser()) return TestSampleChooser()(subtype, chosen);
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CUDRSample::IDS_CHOOSE_SAMPLE);
  params.SetActionTextId(IDS_TAKE_SAMPLE);
  params.SetFilter(CStr(u"*.SMP"));
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.AddKinds1();
  selector.AddKinds5();
  selector.AddKinds7();
  if (subtype == CStr(u"mercury")) selector.AddKinds2();
  if (subtype == CStr(u"physisorption")) selector.AddKinds4();
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  chosen = files.front();
  return true;
}

bool CUDRControlSet::ChooseFile(CFileSpec& chosen) {
  if (TestFileChooser()) return TestFileChooser()(chosen);
  CFileSpec path = SelectEmfExportPath();
  if (path.IsEmpty()) return false;
  chosen = path;
  return true;
}

// ---------------------------------------------------------------------------

CQdEditorBase* CUDRControl::ContainerWithItem(int itemId) const {
  CQdEditorBase* c = set ? set->GetFieldContainer() : nullptr;
  if (!c) return nullptr;
  plat::Window* w = c->GetWnd();
  if (!w || !w->GetDlgItem(itemId)) return nullptr;
  return c;
}

void CUDRControl::MarkModifiedAndRecalculate() const {
  if (!set) return;
  if (CQdEditorBase* c = set->GetFieldContainer()) c->SetModified(true);
  if (IUDRControlEditor* e = set->GetEditor()) e->Recalculate();
}

CQdField* CUDRTextField::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  return c ? c->AddTextEditField(value, kMaxLength, kEditStyle, controlId) : nullptr;
}

CQdField* CUDRStaticField::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  if (!c) return nullptr;
  // The item keeps the template's text.
  plat::Window* item = c->GetWnd()->GetDlgItem(controlId);
  return c->AddStaticField(controlId, CStr(item->GetWindowText()));
}

CQdField* CUDRCheckBoxField::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  return c ? c->AddBoolCheckField(value, controlId) : nullptr;
}

CQdField* CUDRNumericField::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  if (!c) return nullptr;
  auto* f = static_cast<CQdNumericEditField<double>*>(
      c->AddField(new CQdNumericEditField<double>(controlId, value, 7, 3, 0, labelId, 0, CUnits())));
  if (!f) return nullptr;
  lastRunValue = value;
  f->SetRange(minimum, maximum);
  f->updateImmediately = true;
  f->GetChangedServer().AddHandler(SEventRegistration{
      static_cast<uint32_t>(controlId), static_cast<uint32_t>(controlId),
      [this, f](zEvent*) {
        // Every valid keystroke is stored at once (and fires too); the
        // script runs when the field is left after the number changed.
        if (f->GetWnd() && f->GetWnd()->HasKeyboardFocus()) return 0;
        if (value == lastRunValue) return 0;
        lastRunValue = value;
        if (set && set->GetEditor()) set->GetEditor()->Recalculate();
        return 0;
      },
      kEventChanged, this});
  if (!label.IsEmpty()) f->SetLabelText(label);
  return f;
}

void CUDRNumericField::FillField(CQdEditorBase& container) {
  Refresh(container);
  PlaceBeside(container, labelId, controlId, false);
}

void CUDRNumericField::Refresh(CQdEditorBase& container) {
  if (auto* f = dynamic_cast<CQdEditField*>(container.FindField(controlId))) f->SetLabelText(label);
}

CStr CUDRFileSelect::GetDescription() const {
  if (value.IsEmpty()) return defaultDescription;
  return CFileSpec(value).GetCompactPath(kDescriptionLength);
}

CQdField* CUDRFileSelect::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  if (!c) return nullptr;
  CQdButtonField* b = c->AddButtonField(controlId);
  if (!b) return nullptr;
  b->SetText(label);
  b->GetClickedServer().AddHandler(SEventRegistration{static_cast<uint32_t>(controlId),
                                                      static_cast<uint32_t>(controlId),
                                                      [this](zEvent*) { return OnClicked(); }, kEventClicked, this});
  if (c->GetWnd()->GetDlgItem(descriptionId)) c->AddStaticField(descriptionId, GetDescription());
  return b;
}

int CUDRFileSelect::OnClicked() {
  CFileSpec chosen;
  if (!CUDRControlSet::ChooseFile(chosen)) return 0;
  value = chosen.GetFullPath();
  if (CQdEditorBase* c = set ? set->GetFieldContainer() : nullptr) {
    if (CQdField* d = c->FindField(descriptionId)) d->SetText(GetDescription());
    c->SetModified(true);
  }
  if (set && set->GetEditor()) set->GetEditor()->Recalculate();
  return 0;
}

CQdField* CUDRSample::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  if (!c) return nullptr;
  CQdButtonField* b = c->AddButtonField(controlId);
  if (!b) return nullptr;
  b->SetText(label);
  b->GetClickedServer().AddHandler(SEventRegistration{static_cast<uint32_t>(controlId),
                                                      static_cast<uint32_t>(controlId),
                                                      [this](zEvent*) { return OnClicked(); }, kEventClicked, this});
  if (c->GetWnd()->GetDlgItem(descriptionId)) c->AddStaticField(descriptionId, description);
  return b;
}

void CUDRSample::FillField(CQdEditorBase& container) {
  Refresh(container);
  PlaceBeside(container, descriptionId, controlId, true);
}

void CUDRSample::Refresh(CQdEditorBase& container) {
  if (CQdField* b = container.FindField(controlId)) b->SetText(label);
  if (CQdField* d = container.FindField(descriptionId)) d->SetText(description);
}

int CUDRSample::OnClicked() {
  CFileSpec chosen;
  if (!CUDRControlSet::ChooseSample(subtype, chosen)) return 0;
  filePath = chosen.GetFullPath();
  MarkModifiedAndRecalculate();
  return 0;
}

CQdField* CUDRSubDialog::CreateField() {
  CQdEditorBase* c = ContainerWithItem(controlId);
  if (!c) return nullptr;
  CQdButtonField* b = c->AddButtonField(controlId);
  if (!b) return nullptr;
  b->SetText(label);
  parentWindow = set->GetEditor() ? set->GetEditor()->GetControlParentWindow() : nullptr;
  b->GetClickedServer().AddHandler(SEventRegistration{static_cast<uint32_t>(controlId),
                                                      static_cast<uint32_t>(controlId),
                                                      [this](zEvent*) { return OnClicked(); }, kEventClicked, this});
  return b;
}

void CUDRSubDialog::Refresh(CQdEditorBase& container) {
  if (CQdField* b = container.FindField(controlId)) b->SetText(label);
}

int CUDRSubDialog::OnClicked() {
  if (!parentWindow || !linkedSet) return 0;
  CUDRControlSet* linked = linkedSet;
  auto kept = std::make_unique<CUDRControlSet>(*linked);
  auto dialog = std::make_unique<CMessageFormDlg>(parentWindow, kTemplate);
  dialog->SetOpenCallback([linked, d = dialog.get()] { linked->Attach(d, nullptr); });
  dialog->RunModal();
  if (dialog->IsCancelled()) *linked = *kept;
  linked->Detach();
  return 0;
}

CQdField* CUDRListBox::CreateField() {
  CQdEditorBase* c = set ? set->GetFieldContainer() : nullptr;
  if (!c) return nullptr;
  auto* f = static_cast<CQdCheckListBoxField*>(c->AddField(new CQdCheckListBoxField(controlId)));
  if (!f) return nullptr;
  f->GetCheckedServer().AddHandler(SEventRegistration{
      static_cast<uint32_t>(controlId), static_cast<uint32_t>(controlId),
      [this, f](zEvent* e) {
        const int index = e ? e->parameter : f->GetCurSel();
        if (index >= 0 && static_cast<size_t>(index) < entries.size())
          entries[static_cast<size_t>(index)].checked = f->IsItemChecked(index);
        return 0;
      },
      kEventChecked, this});
  return f;
}

void CUDRListBox::FillField(CQdEditorBase& container) {
  auto* f = dynamic_cast<CQdCheckListBoxField*>(container.FindField(controlId));
  if (!f || !f->Exists()) return;
  const bool was = f->EnableNotify(false);
  for (const SEntry& e : entries) {
    const int index = f->AddString(e.text);
    if (index >= 0) f->SelectRaw(index, e.checked);
  }
  f->EnableNotify(was);
}

void CUDRFileSelect::FillField(CQdEditorBase& container) {
  if (CQdField* b = container.FindField(controlId)) b->SetText(label);
  if (CQdField* d = container.FindField(descriptionId)) d->SetText(GetDescription());
  PlaceBeside(container, descriptionId, controlId, true);
}

void CUDRDFTModel::InstallField(SUDRDFTModelField maker) { DftMaker() = std::move(maker); }
const SUDRDFTModelField& CUDRDFTModel::GetFieldMaker() { return DftMaker(); }

CQdField* CUDRDFTModel::CreateField() {
  CQdEditorBase* c = set ? set->GetFieldContainer() : nullptr;
  if (!c || !DftMaker().create) return nullptr;
  return DftMaker().create(*this, *c);
}

void CUDRDFTModel::Refresh(CQdEditorBase&) {
  if (sampleId.IsEmpty() || !set || !modelEditor || !DftMaker().setConditions) return;
  const auto* sample = dynamic_cast<const CUDRSample*>(set->FindControl(sampleId));
  if (!sample) return;
  auto n = sample->numbers.find("average temperature");
  auto t = sample->texts.find("analysis gas");
  DftMaker().setConditions(*this, n == sample->numbers.end() ? 0.0 : n->second,
                           t == sample->texts.end() ? CStr() : t->second);
}

void CUDRDFTModel::OnModelChanged() {
  pressures.clear();
  widths.clear();
  kernel.clear();
  rhoMin = 0.0;
  // The maker looks the choice up in the model list and loads its kernel;
  // an unreadable kernel leaves the data cleared and starts nothing.
  if (DftMaker().loadKernel && !DftMaker().loadKernel(*this)) return;
  MarkModifiedAndRecalculate();
}

// ---------------------------------------------------------------------------

void CUDRControlSet::Attach(CQdEditorBase* container, IUDRControlEditor* editor) {
  if (container && container_ && container_ != container) return;
  if (container) container_ = container;
  if (editor) editor_ = editor;
  if (!container_) return;
  std::vector<CUDRControl*> shown;
  for (CUDRControl* c : OrderedControls())
    if (c->CreateField()) shown.push_back(c);
  // Fields added after the form initialised its own are bound now; then the
  // captions, descriptions and list entries go onto the live items.
  if (!container_->GetWnd()) return;
  container_->InitFields();
  for (CUDRControl* c : shown) c->FillField(*container_);
  // The items no control of the set uses are hidden.
  std::set<int> used;
  for (CUDRControl* c : shown) {
    used.insert(c->controlId);
    if (auto* n = dynamic_cast<CUDRNumericField*>(c)) used.insert(n->labelId);
    if (auto* f = dynamic_cast<CUDRFileSelect*>(c)) used.insert(f->descriptionId);
    if (auto* m = dynamic_cast<CUDRSample*>(c)) used.insert(m->descriptionId);
    if (auto* d = dynamic_cast<CUDRDFTModel*>(c)) used.insert(d->formIds.begin(), d->formIds.end());
  }
  for (plat::Window* item : container_->GetWnd()->GetChildren())
    if (IsControlItem(item->GetDlgCtrlID()) && !used.count(item->GetDlgCtrlID())) item->ShowWindow(false);
}

void CUDRControlSet::Detach() {
  container_ = nullptr;
  for (CUDRDFTModel& m : dftModels) m.modelEditor = nullptr;
}

void CUDRControlSet::LinkSubDialogs(CUDRControlSet& mainSet) {
  if (&mainSet == this) return;
  for (CUDRSubDialog& s : mainSet.subDialogs)
    if (s.setName == setId_) s.linkedSet = this;
}

void CUDRControlSet::RefreshFields(CQdEditorBase* container) {
  if (!container || !container->GetWnd()) return;
  for (CUDRStaticField& c : staticFields) c.Refresh(*container);
  for (CUDRNumericField& c : numericFields) c.Refresh(*container);
  for (CUDRSample& c : samples) c.Refresh(*container);
  for (CUDRSubDialog& c : subDialogs) c.Refresh(*container);
  for (CUDRDFTModel& c : dftModels) c.Refresh(*container);
}

bool CUDRControlSet::OnXBarsMoved(const CStr& id, double minimum, double maximum) {
  auto* bars = dynamic_cast<CUDRGraphBars*>(FindControl(id));
  if (!bars) return false;
  bars->minimum = minimum;
  bars->maximum = maximum;
  if (editor_) editor_->Recalculate();
  if (container_) container_->SetModified(true);
  return true;
}
