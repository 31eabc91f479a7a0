#include "porosimetry/series/ui/JaxtilSampleAverage.h"

#include "documents/FileSubsystem.h"
#include "documents/ui/FileLibraries.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "porosimetry/JaxtilSample.h"

CJaxtilSampleAverage::CJaxtilSampleAverage(plat::Window* parent, DocumentOpener opener)
    : CQdFormDialog(parent, IDD), opener_(std::move(opener)) {
  for (size_t k = 0; k < CJaxtilPointAverage::kSlots; ++k) {
    const int text = IDC_FIRST_TEXT + static_cast<int>(k);
    if (CQdField* f = AddField(new CQdTextEditField(text, &fileTexts_[k], 0, 0x10100u, 0, 0))) f->Disable();
    for (int first : {IDC_FIRST_BROWSE, IDC_FIRST_CLEAR})
      AddField(new CQdButtonField(first + static_cast<int>(k), [this](unsigned id) { OnButton(id); }));
  }
}

CJaxtilSampleAverage::~CJaxtilSampleAverage() = default;

bool CJaxtilSampleAverage::InitFields() {
  const bool ok = CQdFormDialog::InitFields();
  for (size_t k = 0; k < CJaxtilPointAverage::kSlots; ++k) EnableField(IDC_FIRST_TEXT + static_cast<int>(k), false);
  UpdateAccept();
  return ok;
}

void CJaxtilSampleAverage::UpdateAccept() {
  if (CQdButtonField* accept = GetAcceptField()) accept->Enable(run_.HasAnyFile());
}

void CJaxtilSampleAverage::SetFile(size_t slot, const CFileSpec& path) {
  if (slot >= CJaxtilPointAverage::kSlots) return;
  run_.Files[slot] = path;
  fileTexts_[slot] = path.IsEmpty() ? CStr() : path.GetCompactPath(54);
  UpdateFields();
  UpdateAccept();
}

void CJaxtilSampleAverage::OnButton(unsigned id) {
  const int control = static_cast<int>(id);
  if (control >= IDC_FIRST_CLEAR && control < IDC_FIRST_CLEAR + 4) {
    SetFile(static_cast<size_t>(control - IDC_FIRST_CLEAR), CFileSpec());
    return;
  }
  if (control < IDC_FIRST_BROWSE || control >= IDC_FIRST_BROWSE + 4) return;
  const auto slot = static_cast<size_t>(control - IDC_FIRST_BROWSE);
  EnableField(control, false);
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_CHOOSE_TITLE);
  params.SetFilter(CStr(u"*.SMP"));
  params.SetMultiSelect(false);
  params.SetMustExist(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  // Only samples with an analysis or entered data can be averaged.
  CFileSelector selector(params, initial.GetFullPath(), dir, 54);
  std::vector<CFileSpec> files = selector.ChooseFiles();
  if (!selector.IsCancelled() && !files.empty()) SetFile(slot, files.front());
  EnableField(control, true);
  if (CQdField* f = FindField(control)) f->SetFocus();
}

bool CJaxtilSampleAverage::CanAccept() {
  if (!run_.HasAnyFile()) return false;
  // The sample library's first folder (file kind 5) holds the new sample.
  const CFileSpec path = CJaxtilPointAverage::NewSamplePath(GetFirstLibraryFolder(5));
  std::unique_ptr<CJaxtilSample> sample = run_.MakeAveragedSample(path);
  if (!sample) return false;
  // The frame's step says so itself when no window opens; the run is done
  // either way.
  if (opener_) opener_(std::unique_ptr<CCoordSubset>(sample.release()));
  return true;
}
