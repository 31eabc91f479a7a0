#include "gasads/ui/SampleTubeEditor.h"

#include <memory>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/SampleTube.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// Application flag 6: the program runs in service mode.
constexpr int kServiceModeFlag = 6;
constexpr int kSelectorLayout = 27;

CSampleTubeDataEditor::FileChooser& Chooser() {
  static CSampleTubeDataEditor::FileChooser c;
  return c;
}

bool ChooseSampleFile(CFileSpec& out, plat::Window* owner) {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(CSampleTubeDataEditor::IDS_OPEN_SAMPLE);
  params.SetActionTextId(CSampleTubeDataEditor::IDS_TAKE);
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, kSelectorLayout);
  (void)owner;
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (selector.IsCancelled() || files.empty()) return false;
  out = files.front();
  return true;
}

CFileSelectComboField* MakeTubeCombo(int controlId, CStr* bound, const CStr& second) {
  CFileSelectorInfo* directory =
      g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(FILETYPE_SAMPLE_TUBE) : nullptr;
  return new CFileSelectComboField(controlId, directory, bound, CStr(u"*.STB"), true, second, 0, false);
}

}  // namespace

bool LoadTubeFile(CSampleTube& tube, const CFileSpec& path) {
  // The scratch record reads with the instrument options of the tube's own
  // record, as the tube itself would.
  CSampleTube scratch;
  scratch.Data.SetLink(&tube);
  if (!scratch.Load(path, HRX_READER)) {
    CFileManager* fm = CFileManager::Get();
    int32_t code = fm && fm->GetPendingError() ? fm->GetPendingError() : scratch.GetFileError();
    if (code == 0) code = -1;
    LogSystemError(code, path.GetDisplayPath(), 2);
    return false;
  }
  tube.CopyValueFrom(scratch);
  return true;
}

// ---- the fields of the tube value

void CSampleTubeDataEditor::SetFileChooserForTests(FileChooser chooser) { Chooser() = std::move(chooser); }

bool CSampleTubeDataEditor::HasItem(int id) const {
  CQdEditorBase* p = GetParent();
  plat::Window* w = p ? p->GetWnd() : nullptr;
  return w && w->GetDlgItem(id);
}

void CSampleTubeDataEditor::HideItem(int id) {
  CQdEditorBase* p = GetParent();
  plat::Window* w = p ? p->GetWnd() : nullptr;
  if (plat::Window* item = w ? w->GetDlgItem(id) : nullptr) item->ShowWindow(false);
}

CSampleTubeDataEditor::CSampleTubeDataEditor(CSampleTubeData& data, CQdEditorBase* parent)
    : CSubEditor(parent), data_(data) {
  const CSubsetOptions& o = data_.GetSubsetOptions();
  // Radio groups never start on a value they cannot show.
  auto radio = [&](uint16_t& member, int first, int last) -> CQdRadioField* {
    if (member > static_cast<uint16_t>(last - first)) member = 0;
    return HasItem(first) ? AddRadioField(reinterpret_cast<short&>(member), first, last) : nullptr;
  };
  auto numeric = [&](int id, TFormattedNumeric<double>& q, int label) {
    if (HasItem(id)) CQdFieldContainerBase::AddNumericEditField(id, q, label, 0);
  };
  if (HasItem(IDC_OPTION1)) AddShortCheckField(data_.TubeOption1, IDC_OPTION1);
  if (HasItem(IDC_OPTION2)) AddShortCheckField(data_.TubeOption2, IDC_OPTION2);

  if (data_.TubeType == CSampleTubeData::kTubeKind0) {
    numeric(IDC_TUBE_VOLUME, data_.TubeVolume, IDC_TUBE_VOLUME_LABEL);
    stem_ = radio(data_.StemSize, IDC_STEM_FIRST, IDC_STEM_LAST);
    if (data_.HasSystemData && GetDocumentShell().GetAppFlag(kServiceModeFlag)) {
      CSampleTubeSystemData& s = data_.SystemData;
      for (int i = 0; i < 3; ++i) {
        numeric(IDC_WARM_STEM + i, s.WarmStemVolume[static_cast<size_t>(i)], 0);
        numeric(IDC_COLD_STEM + i, s.ColdStemVolume[static_cast<size_t>(i)], 0);
        numeric(IDC_WARM_EXTRA + i, s.WarmExtraVolume[static_cast<size_t>(i)], 0);
        numeric(IDC_COLD_EXTRA + i, s.ColdExtraVolume[static_cast<size_t>(i)], 0);
      }
    } else {
      for (int id = IDC_SYSTEM_FIRST; id <= IDC_SYSTEM_LAST; ++id) HideItem(id);
    }
    return;
  }

  numeric(IDC_WARM_FS, data_.WarmFreeSpace, IDC_WARM_FS_LABEL);
  numeric(IDC_COLD_FS, data_.ColdFreeSpace, IDC_COLD_FS_LABEL);
  if (data_.TubeType == CSampleTubeData::kTubeKind2) {
    if (o.IsOn(8209)) {
      numeric(IDC_NONIDEALITY, data_.NonIdeality, 0);
    } else {
      HideItem(IDC_NONIDEALITY);
      HideItem(IDC_NONIDEALITY_LABEL);
    }
    seal_ = radio(data_.SealType, IDC_SEAL_FIRST, IDC_SEAL_LAST);
    if (o.IsOn(1038))
      if (CQdEditorBase* p = GetParent(); p && p->GetWnd())
        if (plat::Window* frit = p->GetWnd()->GetDlgItem(IDC_SEAL_FRIT)) frit->SetWindowText(CStr(IDS_SEAL_FRIT).Std());
  } else if (o.IsOn(8208)) {
    seal_ = radio(data_.SealType, IDC_SEAL_FIRST, IDC_SEAL_LAST);
  } else {
    numeric(IDC_NONIDEALITY, data_.NonIdeality, IDC_NONIDEALITY_LABEL);
    seal_ = radio(data_.SealType, IDC_SEAL_FIRST, IDC_SEAL_LAST);
    if (!o.IsOn(1037)) HideItem(IDC_SEAL_LAST);
  }
  if (HasItem(IDC_COPY_FROM_SAMPLE))
    if (CQdButtonField* b = AddButtonField(IDC_COPY_FROM_SAMPLE))
      b->GetClickedServer().AddHandler(kEventClicked, IDC_COPY_FROM_SAMPLE, IDC_COPY_FROM_SAMPLE, this,
                                       &CSampleTubeDataEditor::OnCopyFromSample);
}

CSampleTubeDataEditor::~CSampleTubeDataEditor() = default;

int CSampleTubeDataEditor::OnCopyFromSample(zEvent*) {
  CFileSpec path;
  CQdEditorBase* p = GetParent();
  const bool chosen = Chooser() ? Chooser()(path) : ChooseSampleFile(path, p ? p->GetWnd() : nullptr);
  if (chosen) CopyFromSample(path);
  return 1;
}

bool CSampleTubeDataEditor::CopyFromSample(const CFileSpec& path) {
  std::unique_ptr<CCoordSubset> opened(CreateGasAdsSample(path, HRX_READER));
  auto* sample = dynamic_cast<CGasAdsSample*>(opened.get());
  if (!sample || !sample->IsValid()) return false;
  auto* collected = dynamic_cast<CGasAdsCollectedData*>(sample->GetCollectedData());
  if (!collected) return false;
  double warm = 0, cold = 0;
  collected->GetFreeSpaceVolumes(warm, cold, false);
  data_.WarmFreeSpace = DFreespaceVolume(warm);
  data_.ColdFreeSpace = DFreespaceVolume(cold);
  data_.NonIdeality = DNonIdeality(collected->GetNonIdealityFactor());
  if (CQdEditorBase* parent = GetParent()) {
    parent->UpdateFields();
    parent->SetModified(true);
  }
  return true;
}

// ---- the combo of tube files

CNoviceSampleTubeEditor::CNoviceSampleTubeEditor(CQdEditorBase* parent, CSampleTube* tube, int controlId)
    : CSubEditor(parent), tube_(tube) {
  if (!tube_) return;
  // The combo shows a copy: choosing an entry never renames the tube.
  description_ = tube_->GetDescription();
  combo_ = static_cast<CFileSelectComboField*>(AddField(MakeTubeCombo(controlId, &description_, tube_->GetDisplayName())));
  if (combo_)
    combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CNoviceSampleTubeEditor::OnTubeFileChosen);
}

CNoviceSampleTubeEditor::~CNoviceSampleTubeEditor() = default;

void CNoviceSampleTubeEditor::SetDescriptionText(const CStr& text) {
  description_ = text;
  if (combo_) combo_->Load();
}

int CNoviceSampleTubeEditor::OnTubeFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!combo_ || !tube_ || !combo_->GetSelectedFile(chosen)) return 0;
  if (LoadTubeFile(*tube_, chosen)) {
    description_ = tube_->GetDescription();
    if (CQdEditorBase* parent = GetParent()) {
      parent->UpdateFields();
      parent->SetModified(true);
    }
  } else {
    // The combo shows the tube the record still holds.
    description_ = tube_->GetDescription();
    combo_->Load();
  }
  return 0;
}

CNoviceSampleTubeEditor* CreateNoviceSampleTubeEditor(CSampleTube* tube, CQdEditorBase* parent, int controlId) {
  if (!tube || !parent) return nullptr;
  auto* panel = new CNoviceSampleTubeEditor(parent, tube, controlId);
  if (!panel->GetCombo()) {
    delete panel;
    return nullptr;
  }
  return static_cast<CNoviceSampleTubeEditor*>(parent->AddSubEditor(panel));
}

// ---- the tube's own window

CSampleTubeEditor::CSampleTubeEditor(int templateId, CSampleTube* tube, CContainer* frame)
    : CQdEditor(templateId, frame, tube ? &tube->Data : nullptr, tube ? tube->GetFileSpec() : CFileSpec()),
      tube_(tube) {
  if (!tube_ || !Exists()) return;
  if (GetDlgItem(IDC_NOVICE)) CreateNoviceSampleTubeEditor(tube_, this, IDC_NOVICE);
  data_ = static_cast<CSampleTubeDataEditor*>(AddSubEditor(new CSampleTubeDataEditor(tube_->Data, this)));
  if (GetDlgItem(IDC_TUBE_FILE)) {
    combo_ = static_cast<CFileSelectComboField*>(
        AddField(MakeTubeCombo(IDC_TUBE_FILE, &tube_->Data.Description, tube_->GetDisplayName())));
    if (combo_)
      combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CSampleTubeEditor::OnTubeFileChosen);
  }
  InitFields();
  if (CHrxHub* hub = CHrxHub::Get()) {
    const auto answer = hub->GetStatusRequest(this, GetKey());
    if (answer.response == HRX_ACCEPTED) ApplySampleStatus(answer.status, true);
  }
  SetTitle(CStr(CSampleTubeData::IDS_SAMPLE_TUBE));
}

CSampleTubeEditor::~CSampleTubeEditor() {
  if (auto closed = std::move(closed_)) closed();
}

int CSampleTubeEditor::OnTubeFileChosen(zEvent*) {
  CFileSpec chosen;
  if (!combo_ || !tube_) return 0;
  // The combo writes the chosen entry's name into the description; the
  // tube keeps its own until the file has been read.
  const CStr before = tube_->Data.Description;
  if (!combo_->GetSelectedFile(chosen)) return 0;
  tube_->Data.Description = before;
  if (LoadTubeFile(*tube_, chosen)) {
    if (CContainer* c = GetDocumentFrame()) c->RefreshAll();
    else UpdateFields();
    SetModified(true);
  } else {
    combo_->Load();
  }
  return 0;
}

void InstallSampleTubeEditors() {
  CSampleTube::SetEditorOpener([](CSampleTube& tube, int templateId, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame || !GetDialogTemplateSize(templateId).created) return false;
    // The frame owns its pages.
    new CSampleTubeEditor(templateId, &tube, frame);
    return true;
  });
  GasAdsSimpleEditorParts().tube = [](CQdEditor& form, CGasAdsSample& sample, int controlId) -> CSubEditor* {
    auto* tube = dynamic_cast<CSampleTube*>(sample.GetSampleTube());
    return tube ? CreateNoviceSampleTubeEditor(tube, &form, controlId) : nullptr;
  };
}
