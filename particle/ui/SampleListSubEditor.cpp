#include "particle/ui/SampleListSubEditor.h"

#include <algorithm>
#include <vector>

#include "core/Log.h"
#include "forms/EditField.h"
#include "forms/FormatId.h"
#include "forms/EditorBase.h"
#include "forms/EventServer.h"
#include "forms/ButtonField.h"
#include "forms/QdNumericEditField.h"

namespace {

// Every material list open now, in the order they were made.
std::vector<CSampleListSubEditor*>& Registry() {
  static std::vector<CSampleListSubEditor*> open;
  return open;
}

// Disabled while the sample status has one of these bits (analysed,
// unfinished).
constexpr uint16_t kMaterialStatusMask = 3;

}  // namespace

CSamplePropSubEditor::CSamplePropSubEditor(CQdEditorBase* editor, NPartlib::CSampleProperties& material,
                                           std::function<void()> onDensity, std::function<void()> onName)
    : CSubEditor(editor) {
  name_ = AddTextEditField(material.Name, 0, 64, IDC_MATERIAL_NAME, IDC_MATERIAL_NAME_LABEL);
  // The material of an analysed or unfinished sample is the one its data
  // were reduced with: it stays as it is.
  if (name_) {
    AddStatusField(name_, kMaterialStatusMask);
    name_->GetChangedServer().AddHandler(SEventRegistration{
        0, 0, [onName](zEvent*) { return onName ? (onName(), 1) : 1; }, kEventEditChanged, this});
  }
  density_ = CQdFieldContainerBase::AddNumericEditField(IDC_MATERIAL_DENSITY, material.Density,
                                                        IDC_MATERIAL_DENSITY_LABEL, IDC_MATERIAL_DENSITY_UNIT);
  if (density_) {
    AddStatusField(density_, kMaterialStatusMask);
    density_->GetChangedServer().AddHandler(SEventRegistration{
        0, 0, [onDensity](zEvent*) { return onDensity ? (onDensity(), 1) : 1; }, kEventChanged, this});
  }
}

CSampleListSubEditor::CSampleListSubEditor(CQdEditorBase* editor, NPartlib::CSamplePropList& library,
                                           NPartlib::CSampleProperties& material, StoreFn store, LoadFn load,
                                           std::function<void(int)> onSelection)
    : CDescListSubEditor(editor, IDC_MATERIAL_LIST, std::move(onSelection)),
      library_(library),
      material_(material),
      store_(std::move(store)),
      load_(std::move(load)) {
  Registry().push_back(this);
  if (GetList()) AddStatusField(GetList(), kMaterialStatusMask);
  // A typed name is a new entry until saved; a changed density changes the
  // selected one.
  props_ = new CSamplePropSubEditor(
      editor, material_, [this] { MarkChanged(0); }, [this] { MarkNew(); });
  if (editor) editor->AddSubEditor(props_);
  if (GetFirstButton()) GetFirstButton()->setNotifyClicked([this] { OnSave(); });
  if (GetSecondButton()) GetSecondButton()->setNotifyClicked([this] { OnDelete(); });
}

CSampleListSubEditor::~CSampleListSubEditor() {
  auto& open = Registry();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

void CSampleListSubEditor::Init() {
  SetCurrentName(material_.Name);
  RefillList();
}

void CSampleListSubEditor::RefillList() {
  library_.Sort();
  SetList(library_.Names(), material_.Name);
}

void CSampleListSubEditor::OnSelectionChanged(int value) {
  CDescListBoxField* list = GetList();
  if (!list) return;
  const int at = list->GetCurSel();
  if (at < 0) return;
  const unsigned found = library_.FindByName(list->GetText(at));
  if (found == NPartlib::CSamplePropList::kNotFound) return;
  material_.Name = library_.Items[found].Name;
  material_.Density = library_.Items[found].Density;
  CDescListSubEditor::OnSelectionChanged(value);
  if (props_) {
    if (props_->GetNameField()) props_->GetNameField()->Load();
    if (props_->GetDensityField()) props_->GetDensityField()->Load();
  }
}

void CSampleListSubEditor::Reload() {
  if (load_) library_.Assign(load_());
}

bool CSampleListSubEditor::Store() {
  lastStore_ = store_ ? store_(library_) : EMaterialStore::kStored;
  // A failed write has told its error already; a file held open for
  // editing elsewhere took nothing without a word: say why.
  if (lastStore_ == EMaterialStore::kHeldElsewhere) {
    const CParticleAppData* app = CParticleAppData::Get();
    const CStr file = app ? app->GetMaterialFile().GetDisplayPath() : CStr();
    LogMessageBox(FormatStringId(IDS_MATERIALS_HELD_ELSEWHERE, {file}), nullptr, 2);
  }
  return lastStore_ == EMaterialStore::kStored;
}

bool CSampleListSubEditor::OnSave() {
  // Saving takes the typed name and density; a name differing only in case
  // renames that entry.
  if (props_) {
    if (props_->GetNameField()) props_->GetNameField()->Save();
    if (props_->GetDensityField()) props_->GetDensityField()->Save();
  }
  Reload();
  const NPartlib::CSamplePropList before = library_;
  library_.Store(material_);
  if (!Store()) {
    // Nothing written: the library stays as the file has it, the entry
    // unsaved and the save button on, so that the user can try again.
    library_.Assign(before);
    RefreshEditors();
    StartNewName();
    return false;
  }
  SelectName(material_.Name);
  RefreshEditors();
  return true;
}

bool CSampleListSubEditor::OnDelete() {
  Reload();
  const NPartlib::CSamplePropList before = library_;
  if (!library_.Remove(material_.Name)) return true;
  const bool stored = Store();
  if (!stored) library_.Assign(before);
  RefreshEditors();
  if (stored) StartNewName();
  return stored;
}

void CSampleListSubEditor::RefreshEditors() {
  for (CSampleListSubEditor* open : Registry()) {
    open->Reload();
    open->RefillList();
  }
}
