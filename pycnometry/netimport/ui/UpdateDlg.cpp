#include "pycnometry/netimport/ui/UpdateDlg.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditField.h"
#include "forms/QdListField.h"
#include "pycnometry/netimport/ExistingResults.h"
#include "pycnometry/netimport/ui/ResultImportCommand.h"
#include "pycnometry/netimport/ui/WarningsDlg.h"

namespace NRestImport {

namespace {

void SetControlText(plat::Window& dialog, int id, const CStr& text) {
  if (plat::Window* w = dialog.GetDlgItem(id)) w->SetWindowText(text.View());
}

// The destination folder: one that does not exist yet is the import's to
// create when it writes its first sample, so only an empty text is an error.
class CImportFolderField : public CQdDirSelectEditField {
 public:
  using CQdDirSelectEditField::CQdDirSelectEditField;
  int Validate() override {
    if (!IsEnabled()) {
      SetError(true);
      return 0;
    }
    const bool blank = CStr(GetWindowText()).IsBlank();
    if (blank) SetError(false, 8, true);
    else SetError(true);
    InvalidateWindow(true);
    return blank ? 8 : 0;
  }
};

}  // namespace

// The worker reaches the dialog only through this object, and only while
// the dialog holds it.
class CUpdateDlg::CReceiver : public IUpdateReceiver {
 public:
  explicit CReceiver(CUpdateDlg* dialog) : dialog_(dialog) {}
  void OnInstrumentMessage(int kind, const CStr& text) override { dialog_->OnInstrumentMessage(kind, text); }
  void OnCreateSample(const SResultPayload& payload) override { dialog_->OnCreateSample(payload); }
  void OnImportDone(bool stopped) override { dialog_->OnImportDone(stopped); }

 private:
  CUpdateDlg* dialog_;
};

// ---------------------------------------------------------------------------

CStatusDataSubeditor::CStatusDataSubeditor(CUpdateDlg* dialog, CStatusData& data)
    : CSubEditor(dialog), dialog_(dialog), data_(data) {
  AddField(new CImportFolderField(IDC_IMPORT_FOLDER, &data_.folder));
  address_ = AddTextEditField(typed_, 64, 0x10020, IDC_IMPORT_ADDRESS);
  list_ = AddListBoxField(IDC_IMPORT_LIST);
  if (list_) list_->setNotifySelChanged([this] { OnListSelChanged(); });
  if (CQdButtonField* add = AddButtonField(IDC_IMPORT_ADD)) add->setNotifyClicked([this] { AddAddress(); });
  if (CQdButtonField* remove = AddButtonField(IDC_IMPORT_REMOVE))
    remove->setNotifyClicked([this] { RemoveAddress(); });
}

void CStatusDataSubeditor::RefreshList() {
  if (!list_) return;
  const int selected = list_->GetCurSel();
  list_->ResetContent();
  for (const CStr& a : data_.addresses) list_->AddString(a);
  if (selected >= 0 && selected < static_cast<int>(data_.addresses.size())) list_->SetCurSel(selected, true);
  for (CQdField* f : GetFields())
    if (f != list_) f->Load();
  OnListSelChanged();
  dialog_->UpdateStartButton();
}

void CStatusDataSubeditor::AddAddress() {
  // The text the user typed is stored on leaving the field; a click on Add
  // comes before that.
  if (address_ && address_->IsDirty()) address_->Save();
  if (!typed_.IsBlank()) data_.addresses.push_back(typed_);
  typed_.Empty();
  RefreshList();
}

void CStatusDataSubeditor::RemoveAddress() {
  const int selected = list_ ? list_->GetCurSel() : -1;
  if (selected < 0 || selected >= static_cast<int>(data_.addresses.size())) return;
  data_.addresses.erase(data_.addresses.begin() + selected);
  RefreshList();
}

void CStatusDataSubeditor::OnListSelChanged() {
  const int selected = list_ ? list_->GetCurSel() : -1;
  dialog_->EnableControl(IDC_IMPORT_REMOVE, selected >= 0 && selected < static_cast<int>(data_.addresses.size()));
}

// ---------------------------------------------------------------------------

CUpdateDlg::CUpdateDlg(plat::Window* mainWindow, const CFileSpec& settingsFile, std::vector<SModelDownloadData> models)
    : CMessageFormDlg(mainWindow, IDD_RESULT_IMPORT, false, true),
      mainWindow_(mainWindow),
      settingsFile_(settingsFile),
      models_(std::move(models)),
      receiver_(std::make_shared<CReceiver>(this)) {
  // No file, a refused version or damage: the defaults, without a message.
  if (ReadStatusDataFile(settingsFile_, settings_) != ESettingsRead::kRead) settings_.Reset();
  subeditor_ = new CStatusDataSubeditor(this, settings_);
  start_ = AddButtonField(IDC_IMPORT_START);
  if (start_) start_->setNotifyClicked([this] { StartImport(); });
  stopButton_ = AddButtonField(IDC_IMPORT_STOP);
  if (stopButton_) stopButton_->setNotifyClicked([this] { StopImport(); });
  CreateModelessFromTemplate(mainWindow, IDD_RESULT_IMPORT);
}

CUpdateDlg::~CUpdateDlg() {
  if (stop_) stop_->store(true);
  receiver_.reset();
  if (GetOpenImportDialog() == this) SetOpenImportDialog(nullptr);
}

CWarningsDlg* CUpdateDlg::GetWarningsDialog() const {
  return warningsOwner_ ? static_cast<CWarningsDlg*>(warningsOwner_->GetDialog()) : nullptr;
}

bool CUpdateDlg::OnInitDialog() {
  SetOpenImportDialog(this);
  return CMessageFormDlg::OnInitDialog();
}

bool CUpdateDlg::InitFields() {
  const bool result = CMessageFormDlg::InitFields();
  EnableControl(IDC_IMPORT_STOP, false);
  if (subeditor_) subeditor_->RefreshList();
  return result;
}

void CUpdateDlg::EnableControl(int id, bool enable) {
  if (CQdField* f = FindField(id)) f->Enable(enable);
  else if (plat::Window* w = GetDlgItem(id)) w->EnableWindow(enable);
}

void CUpdateDlg::UpdateStartButton() {
  EnableControl(IDC_IMPORT_START, !running_ && !settings_.addresses.empty() && !HasFieldErrors());
}

void CUpdateDlg::OnFieldError(CQdField* field) {
  CMessageFormDlg::OnFieldError(field);
  EnableControl(IDC_IMPORT_START, false);
}

void CUpdateDlg::OnFieldErrorCleared(CQdField* field) {
  CMessageFormDlg::OnFieldErrorCleared(field);
  UpdateStartButton();
}

bool CUpdateDlg::CanAccept() {
  StartImport();
  return false;
}

bool CUpdateDlg::CanCancel() {
  // A run in progress keeps the dialog open: it writes the run's samples.
  if (running_) return false;
  SetOpenImportDialog(nullptr);
  return true;
}

void CUpdateDlg::OnDestroying() {
  if (stop_) stop_->store(true);
  if (GetOpenImportDialog() == this) SetOpenImportDialog(nullptr);
  // The warnings window is ours: closed while it still exists, it frees
  // itself; left to go with our window it would never be freed.
  warningsOwner_.reset();
  CMessageFormDlg::OnDestroying();
}

void CUpdateDlg::SaveStatusData() {
  if (WriteStatusDataFile(settingsFile_, settings_)) return;
  // Once per run: a folder that refuses the file refuses it every time.
  if (saveFailureShown_) return;
  saveFailureShown_ = true;
  LogError(FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORT_SETTINGS_NOT_SAVED)), settingsFile_.GetDisplayPath().ToWide()));
}

void CUpdateDlg::StartImport() {
  if (running_) return;
  saveFailureShown_ = false;
  SaveStatusData();
  stop_ = std::make_shared<std::atomic<bool>>(false);
  ExistingResults existing = ScanExistingResults(settings_.folder);
  writtenThisRun_.clear();
  if (!CUpdateManager::StartRun(receiver_, stop_, settings_, std::move(existing),
                                CStr(static_cast<unsigned>(IDS_IMPORT_REQUEST_FAILED)), SHttpLimits{},
                                CStr(static_cast<unsigned>(IDS_IMPORT_RESULT_REFUSED)))) {
    SetControlText(*this, IDC_IMPORT_STATUS, CStr(static_cast<unsigned>(IDS_IMPORT_NOT_STARTED)));
    return;
  }
  running_ = true;
  EnableControl(IDC_IMPORT_START, false);
  EnableControl(IDC_IMPORT_STOP, true);
  EnableControl(plat::IDCANCEL, false);
}

void CUpdateDlg::StopImport() {
  if (!running_ || !stop_) return;
  // The worker sees the flag within its transfer; its end arrives as a
  // message, so nothing here waits for it.
  stop_->store(true);
  EnableControl(IDC_IMPORT_STOP, false);
}

void CUpdateDlg::AddWarning(const CStr& text) {
  ++warningCount_;
  if (kept_.size() == kMaxKeptWarnings) kept_.push_back(CStr(u"...\r\n"));
  if (kept_.size() >= kMaxKeptWarnings) return;
  kept_.push_back(text + u"\r\n");
}

void CUpdateDlg::OnInstrumentMessage(int kind, const CStr& text) {
  if (kind == kStatusText) SetControlText(*this, IDC_IMPORT_STATUS, text);
  else if (kind == kWarningText) AddWarning(text);
}

void CUpdateDlg::OnCreateSample(const SResultPayload& payload) {
  const SSampleResult r = CreateSampleFromResult(settings_, payload, models_);
  if (!r.path.IsEmpty()) SetControlText(*this, IDC_IMPORT_FILE, r.path.GetDisplayPath());
  if (r.outcome == ESampleOutcome::kWritten) {
    writtenThisRun_.insert(r.path.GetFullPath().Std());
    SaveStatusData();
  }
  // A file that this run wrote a moment ago belongs to another result of
  // the same name and start time: that one is not imported, and says so.
  if (r.outcome == ESampleOutcome::kExists && writtenThisRun_.count(r.path.GetFullPath().Std()))
    AddWarning(FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORT_RESULT_SAME_NAME)), payload.model.ToWide(),
                              payload.serial.ToWide(), payload.resultId, r.path.GetDisplayPath().ToWide()));
  if (r.outcome == ESampleOutcome::kRefused)
    AddWarning(FormatTextWith(CStr(static_cast<unsigned>(IDS_IMPORT_RESULT_REFUSED)), payload.model.ToWide(),
                              payload.serial.ToWide(), payload.resultId));
}

void CUpdateDlg::OnImportDone(bool stopped) {
  running_ = false;
  stop_.reset();
  // How many analyses this run wrote, so that a run that found nothing new
  // does not read like one that imported everything.
  const int written = static_cast<int>(writtenThisRun_.size());
  CStr status;
  if (!stopped && written == 0) status = CStr(static_cast<unsigned>(IDS_IMPORT_NOTHING_NEW));
  else status = FormatTextWith(CStr(static_cast<unsigned>(stopped ? IDS_IMPORT_STOPPED : IDS_IMPORT_FINISHED)), written);
  SetControlText(*this, IDC_IMPORT_STATUS, status);
  SetControlText(*this, IDC_IMPORT_FILE, CStr());
  UpdateStartButton();
  EnableControl(IDC_IMPORT_STOP, false);
  EnableControl(plat::IDCANCEL, true);
  if (!kept_.empty()) {
    // The warnings of this run replace those of an earlier one still shown.
    auto* warnings = new CWarningsDlg(mainWindow_, kept_, warningCount_);
    auto owner = std::make_unique<CModelessOwner>(warnings);
    if (owner->Create(this)) {
      warningsOwner_ = std::move(owner);
    } else {
      owner.reset();
      delete warnings;
    }
  }
  kept_.clear();
  warningCount_ = 0;
}

}  // namespace NRestImport
