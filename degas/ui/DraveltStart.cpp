#include "degas/ui/DraveltStart.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleNaming.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/ButtonField.h"
#include "forms/StaticField.h"
#include "gasads/DegasCond.h"
#include "gasads/DraveltSampleGas.h"
#include "gasads/ui/DegasCondEditor.h"
#include "platform/ui/Application.h"

namespace {

size_t At(int port) { return static_cast<size_t>(port); }

}  // namespace

CDraveltStart::CDraveltStart(plat::Window* parent, const std::array<SDraveltStartEntry, 6>& entries, const CStr& title)
    : CMessageFormDlg(parent, IDD_DRAVELT_START), entries_(entries), title_(title) {
  for (int i = 0; i < 6; ++i) {
    const SDraveltStartEntry& e = entries_[At(i)];
    locked_[At(i)] = e.alreadyRunning || !e.sample || !e.conditions;
    const int base = 10 * i;
    CStr shown;
    if (e.alreadyRunning && e.sample) shown = e.sample->GetSampleFile().GetCompactPath(CDravelt::kCompactPath);
    sample_[At(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_START_SAMPLE + base, shown)));
    label_[At(i)] = static_cast<CQdStaticField*>(AddField(new CQdStaticField(IDC_DRAVELT_START_LABEL + base)));
    choose_[At(i)] =
        static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_START_CHOOSE + base, [this, i] { OnChoose(i); })));
    remove_[At(i)] =
        static_cast<CQdButtonField*>(AddField(new CQdButtonField(IDC_DRAVELT_START_REMOVE + base, [this, i] { OnRemove(i); })));
    if (e.sample && e.conditions)
      editors_[At(i)] = CreateNoviceDegasCondEditor(e.conditions.get(), this, IDC_DRAVELT_START_COND + base, 0);
  }
}

bool CDraveltStart::InitFields() {
  const bool ok = CMessageFormDlg::InitFields();
  SetWindowText(title_.View());
  for (int i = 0; i < 6; ++i) {
    const bool running = entries_[At(i)].alreadyRunning;
    choose_[At(i)]->Enable(!locked_[At(i)]);
    remove_[At(i)]->Enable(false);
    label_[At(i)]->Enable(running);
    if (plat::Window* cond = GetDlgItem(IDC_DRAVELT_START_COND + 10 * i)) cond->EnableWindow(false);
  }
  UpdateAccept();
  // The dialog stands over the middle of the main window.
  if (plat::Window* main = plat::GetMainWindow()) {
    const plat::Rect m = main->GetWindowRect();
    const plat::Rect d = GetWindowRect();
    const int left = m.left + (m.Width() - d.Width()) / 2, top = m.top + (m.Height() - d.Height()) / 2;
    MoveWindow({left, top, left + d.Width(), top + d.Height()});
  }
  return ok;
}

void CDraveltStart::UpdateAccept() {
  bool any = false;
  for (bool c : chosen_) any = any || c;
  if (plat::Window* accept = GetDlgItem(1)) accept->EnableWindow(any);
}

void CDraveltStart::TakeFiles(int port, const std::vector<CFileSpec>& files) {
  if (port < 0 || port > 5) return;
  // The files go to the free ports from this one upward; a port already
  // running is passed over, so that every chosen file has a port and none
  // is dropped without a word.
  int free = 0;
  for (int p = port; p <= 5; ++p) free += locked_[At(p)] ? 0 : 1;
  if (static_cast<int>(files.size()) > free) {
    LogError(FormatTextWith(CStr(IDS_DRAVELT_TOO_MANY_FILES), free), 2);
    return;
  }
  int p = port;
  for (const CFileSpec& file : files) {
    while (p <= 5 && locked_[At(p)]) ++p;
    if (p > 5) break;
    SDraveltStartEntry& e = entries_[At(p)];
    if (e.sample && e.sample->AttachSampleFile(file)) {
      sample_[At(p)]->SetText(file.GetCompactPath(CDravelt::kCompactPath));
      label_[At(p)]->Enable(true);
      if (plat::Window* cond = GetDlgItem(IDC_DRAVELT_START_COND + 10 * p)) cond->EnableWindow(true);
      remove_[At(p)]->Enable(true);
      if (e.conditions) {
        e.conditions->Load(file, HRX_READER);
        // The program goes out with the ramps of the sample's own step grid.
        // The port's file takes its kind of unit from where it was made (a
        // port that never ran has none yet), and its steps would otherwise
        // be read by another ramp column than the one the user typed into.
        if (const CDegasCond* own = e.sample->GetDegasConditions()) e.conditions->SetUnitType(own->UnitType);
      }
      chosen_[At(p)] = true;
    }
    ++p;
  }
  UpdateFields();
  UpdateAccept();
}

void CDraveltStart::OnChoose(int port) {
  if (port < 0 || port > 5 || locked_[At(port)]) return;
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_DRAVELT_CHOOSE_TITLE);
  params.SetMustExist(false);
  params.SetMultiSelect(port == 0);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSpec initial;
  // The samples degassed here are gas-adsorption samples: their family's folder.
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetFamilySampleFolder(300));
  initial.SetFileName(CStr(u"*.SMP"));
  NextSampleFileNameForType(initial, 300);
  CFileSelector selector(params, initial.GetFullPath(), dir, 0u, CStr(), this);
  const std::vector<CFileSpec> files = selector.ChooseFiles();
  if (files.empty()) return;
  if (g_pFileSubsystem) g_pFileSubsystem->SetFamilySampleFolder(300, files.front().GetFolder());
  TakeFiles(port, files);
}

void CDraveltStart::OnRemove(int port) {
  if (port < 0 || port > 5 || locked_[At(port)] || !chosen_[At(port)]) return;
  SDraveltStartEntry& e = entries_[At(port)];
  if (e.sample) e.sample->ReleaseSample();
  if (e.conditions) e.conditions->SetDescription(CStr(IDS_DEGAS_NEW_NAME));
  if (CNoviceDegasCondEditor* ed = editors_[At(port)]) ed->Refresh();
  if (plat::Window* cond = GetDlgItem(IDC_DRAVELT_START_COND + 10 * port)) cond->EnableWindow(false);
  label_[At(port)]->Enable(false);
  sample_[At(port)]->SetText(CStr());
  remove_[At(port)]->Enable(false);
  chosen_[At(port)] = false;
  UpdateFields();
  UpdateAccept();
}

bool RunDraveltStartDialog(CDravelt& unit, std::array<SDraveltStartEntry, 6>& entries, const CStr& title,
                           std::array<bool, 6>& chosen) {
  plat::Window* parent = dynamic_cast<plat::Window*>(unit.GetStatusWindow());
  CDraveltStart dialog(parent ? parent : plat::GetMainWindow(), entries, title);
  const bool accepted = dialog.RunModal();
  chosen = dialog.GetChosen();
  return accepted;
}
