#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"

#include <algorithm>
#include <array>
#include <functional>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/calibration/CalibrationReport.h"
#include "chemi/dynamic/calibration/ui/CalComboBoxField.h"
#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"
#include "chemi/dynamic/calibration/ui/CalibrationEditor.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/SampleBase.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMenu.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "reports/framework/ReportDest.h"
#include "reports/framework/ui/ReportDestSubEditor.h"
#include "reports/output/OutputReportModel.h"

namespace {

const CStr kMass(u"MASS");
CStr g_productName;

bool PeakAnalysisOn(const CSubsetOptions& o) {
  return o.IsOn(CFlowChemSample::kOptionZorp) || o.IsOn(CFlowChemSample::kOptionYelk) ||
         o.IsOn(CFlowChemSample::kOptionJevk);
}

CStr Message(unsigned id, const CStr& a) { return CStr(FormatFromStringId(id) % a.ToWide()); }

// The concentration range of a gas calibration's levels.
class CConcentrationRangeDlg : public CMessageFormDlg {
 public:
  enum : int { IDD = 21011, IDC_FIRST = 100, IDC_LAST = 101 };
  CConcentrationRangeDlg(double first, double last)
      : CMessageFormDlg(plat::GetMainWindow(), IDD), first_(first), last_(last) {
    AddNumericEditField(IDC_FIRST, first_, 0, 0);
    AddNumericEditField(IDC_LAST, last_, 0, 0);
  }
  DActiveGasPctConc first_, last_;
};

// The directory combo of the calibration dialogs: one entry "<model> SN
// <serial>" per unit folder of the dialog's list, its index as item data,
// the first selected. The dialog hears of every change of selection.
class CDirectoryCombo {
 public:
  CDirectoryCombo(CQdEditorBase& dlg, int controlId, std::vector<CNexilCalibrationDirectory*> dirs)
      : dirs_(std::move(dirs)) {
    combo_ = static_cast<CQdComboBoxField*>(dlg.AddField(new CQdComboBoxField(controlId)));
    if (combo_)
      combo_->GetSelChangedServer().AddHandler(SEventRegistration{
          0, 0,
          [this](zEvent*) {
            const int i = combo_->GetCurSel();
            const int index = i >= 0 ? combo_->GetItemData(i) : -1;
            if (onSelect_) onSelect_(index);
            return 1;
          },
          kEventSelChanged, this});
  }
  void Fill() {
    if (!combo_) return;
    combo_->ResetContent();
    for (size_t i = 0; i < dirs_.size(); ++i)
      combo_->AddItem(CStr(FormatFromText(CStr(u"%s SN %s")) % dirs_[i]->GetModel().ToWide() %
                           dirs_[i]->GetSerial().ToWide()),
                      static_cast<int>(i), i == 0);
    if (!dirs_.empty()) combo_->SetCurSel(0, true);
  }
  // The folder at an index of the list; null outside it.
  CNexilCalibrationDirectory* At(int index) const {
    return index >= 0 && index < static_cast<int>(dirs_.size()) ? dirs_[static_cast<size_t>(index)] : nullptr;
  }
  const std::vector<CNexilCalibrationDirectory*>& Directories() const { return dirs_; }
  void SetOnSelect(std::function<void(int)> f) { onSelect_ = std::move(f); }
  CQdComboBoxField* Field() const { return combo_; }

 private:
  std::vector<CNexilCalibrationDirectory*> dirs_;
  CQdComboBoxField* combo_ = nullptr;
  std::function<void(int)> onSelect_;
};

const CNexilCalibrationData& FirstRecord(const CNexilCalibrationDirectory& d) {
  return d.GetRecords().empty() ? d.GetDefaultRecord() : d.GetRecords().front();
}

class CEditCalDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21017, IDC_DIRECTORY = 113, IDC_CALIBRATION = 114 };
  explicit CEditCalDlg(std::vector<CNexilCalibrationDirectory*> dirs)
      : CQdFormDialog(plat::GetMainWindow(), IDD), dirCombo_(*this, IDC_DIRECTORY, std::move(dirs)) {
    selected_ = dirCombo_.At(0);
    if (selected_) record_ = FirstRecord(*selected_);
    calCombo_ = new CCalComboBoxField(selected_, this, IDC_CALIBRATION, &record_, false, CCalComboBoxField::kAll);
    dirCombo_.SetOnSelect([this](int index) { OnDirectoryChanged(index); });
  }
  bool InitFields() override {
    CQdFormDialog::InitFields();
    dirCombo_.Fill();
    if (calCombo_) calCombo_->Fill();
    SetTitleText();
    return true;
  }
  void OnDirectoryChanged(int index) {
    CNexilCalibrationDirectory* d = dirCombo_.At(index);
    if (!d) return;
    record_ = FirstRecord(*d);
    if (calCombo_) {
      calCombo_->SetDirectory(d);
      calCombo_->Fill();
    }
    selected_ = d;
    SetTitleText();
  }
  void SetTitleText() {
    if (!selected_) return;
    CStr t;
    if (selected_->GetSerial().CollateNoCase(kMass) == 0) t = CStr(static_cast<unsigned>(IDS_CAL_EDIT_MASS));
    else if (dirCombo_.Directories().size() == 1)
      t = CStr(FormatFromStringId(IDS_CAL_EDIT_UNIT) % selected_->GetUnitIndex() % selected_->GetSerial().ToWide());
    else t = CStr(static_cast<unsigned>(IDS_CAL_EDIT));
    SetWindowText(t.View());
  }
  bool CanAccept() override { return calCombo_ && calCombo_->Save(); }
  CNexilCalibrationDirectory* Selected() const { return selected_; }
  const CNexilCalibrationData& Record() const { return record_; }

 private:
  CDirectoryCombo dirCombo_;
  CNexilCalibrationDirectory* selected_ = nullptr;
  CNexilCalibrationData record_;
  CCalComboBoxField* calCombo_ = nullptr;
};

class CDefaultCalDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21018, IDC_DIRECTORY = 113 };
  using TypeMap = std::map<uint16_t, CNexilCalibrationData>;
  explicit CDefaultCalDlg(std::vector<CNexilCalibrationDirectory*> dirs)
      : CQdFormDialog(plat::GetMainWindow(), IDD), dirCombo_(*this, IDC_DIRECTORY, dirs) {
    for (CNexilCalibrationDirectory* d : dirs) {
      TypeMap map;
      for (uint16_t t : kTypes) {
        // The serial number's own section holds what the user chose last.
        CStr name = GetDocumentShell().ReadProfileString(Message(IDS_CAL_SERIAL_SECTION, d->GetSerial()),
                                                         CNexilCalibrationDefaults::GetTypeKey(t), CStr());
        if (name.GetLength() > 512) name = name.Left(512);
        auto& names = d->GetDefaults().Names();
        if (names.count(t)) names[t] = name;
        const auto it = names.find(t);
        map[t] = d->FindRecordByName(it == names.end() ? CStr() : it->second);
      }
      entries_.emplace_back(d, std::move(map));
    }
    if (!entries_.empty()) working_ = entries_.front().second;
    CNexilCalibrationDirectory* first = entries_.empty() ? nullptr : entries_.front().first;
    for (size_t i = 0; i < 3; ++i)
      combos_[i] = new CCalComboBoxField(first, this, 100 + static_cast<int>(i), &working_[kTypes[i]], true,
                                         CCalComboBoxField::kWithoutMassSpec);
    shown_ = entries_.empty() ? -1 : 0;
    // Another unit chosen: its choices are shown, the shown unit's kept.
    dirCombo_.SetOnSelect([this](int index) { Show(index); });
  }
  bool InitFields() override {
    CQdFormDialog::InitFields();
    dirCombo_.Fill();
    for (CCalComboBoxField* c : combos_)
      if (c) c->Fill();
    return true;
  }
  void Show(int index) {
    if (index < 0 || index >= static_cast<int>(entries_.size())) return;
    StoreShown();
    auto& entry = entries_[static_cast<size_t>(index)];
    for (size_t i = 0; i < 3; ++i) {
      working_[kTypes[i]] = entry.second[kTypes[i]];
      if (!combos_[i]) continue;
      combos_[i]->SetDirectory(entry.first);
      combos_[i]->Fill();
    }
    shown_ = index;
  }
  // The shown unit's combos into its entry.
  void StoreShown() {
    if (shown_ < 0 || shown_ >= static_cast<int>(entries_.size())) return;
    for (CCalComboBoxField* c : combos_)
      if (c && c->GetCurSel() >= 0) c->Save();
    entries_[static_cast<size_t>(shown_)].second = working_;
  }
  bool CanAccept() override {
    StoreShown();
    for (auto& [d, map] : entries_)
      for (uint16_t t : kTypes) {
        const CStr name = map[t].GetName();
        auto& names = d->GetDefaults().Names();
        if (names.count(t)) names[t] = name;
        GetDocumentShell().WriteProfileString(Message(IDS_CAL_SERIAL_SECTION, d->GetSerial()),
                                              CNexilCalibrationDefaults::GetTypeKey(t), name);
      }
    return true;
  }

 private:
  static constexpr uint16_t kTypes[3] = {4, 0, 5};
  CDirectoryCombo dirCombo_;
  std::vector<std::pair<CNexilCalibrationDirectory*, TypeMap>> entries_;
  TypeMap working_;
  std::array<CCalComboBoxField*, 3> combos_{};
  int shown_ = -1;
};

// Report Calibration: the unit, then the file of its folder and where the
// report goes (screen, printer or a file), in one dialog.
class CReportCalDestDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21098, IDC_DIRECTORY = 100 };
  CReportCalDestDlg(CReportDest& destination, std::vector<CNexilCalibrationDirectory*> dirs)
      : CQdFormDialog(plat::GetMainWindow(), IDD), dest_(destination), opened_(destination),
        dirCombo_(*this, IDC_DIRECTORY, std::move(dirs)) {
    selected_ = dirCombo_.At(0);
    sub_ = CReportDestSubEditor::Create(dest_, this);
    files_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_FILE)));
    dirCombo_.SetOnSelect([this](int index) {
      CNexilCalibrationDirectory* d = dirCombo_.At(index);
      if (!d) return;
      selected_ = d;
      FillFiles();
    });
  }
  bool InitFields() override {
    CQdFormDialog::InitFields();
    dirCombo_.Fill();
    if (acceptField_) acceptField_->Enable(true);
    if (sub_) sub_->Refresh();
    FillFiles();
    return true;
  }
  bool CanCancel() override {
    dest_.Assign(opened_);
    return true;
  }
  bool CanAccept() override {
    const int at = files_ ? files_->GetCurSel() : -1;
    file_ = at >= 0 && static_cast<size_t>(at) < names_.size() ? names_[static_cast<size_t>(at)] : CStr();
    return true;
  }
  CNexilCalibrationDirectory* Selected() const { return selected_; }
  const CStr& ChosenFile() const { return file_; }
  CReportDestSubEditor* SubEditor() const { return sub_; }


 private:
  // The unit's calibrations by the name and title the user gave them, as
  // the other calibration choosers list them; two of one title are told
  // apart by their file names.
  void FillFiles() {
    names_.clear();
    if (!files_) return;
    files_->ResetContent();
    if (!selected_) return;
    selected_->Refresh();
    const auto& records = selected_->GetRecords();
    const auto& paths = selected_->GetPaths();
    const size_t n = std::min(records.size(), paths.size());
    for (size_t i = 0; i < n; ++i) {
      CStr text = records[i].GetDisplayName();
      for (size_t j = 0; j < n; ++j)
        if (j != i && records[j].GetDisplayName() == text) {
          // One unit's files share their folder: the name tells them apart
          // and stays in view in the list's width.
          text += CStr(u"  [") + CFileSpec(paths[i]).GetFileName() + CStr(u"]");
          break;
        }
      files_->AddString(text);
      names_.push_back(CFileSpec(paths[i]).GetFileName());
    }
    if (n > 0) files_->SetCurSel(0, true);
  }

  enum : int { IDC_FILE = 1416 };
  CQdComboBoxField* files_ = nullptr;
  std::vector<CStr> names_;
  CReportDest& dest_;
  CReportDest opened_;
  CDirectoryCombo dirCombo_;
  CNexilCalibrationDirectory* selected_ = nullptr;
  CReportDestSubEditor* sub_ = nullptr;
  CStr file_;
};

// List Calibrations: the unit whose list is printed.
class CGenerateListCalDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21099, IDC_DIRECTORY = 113 };
  explicit CGenerateListCalDlg(std::vector<CNexilCalibrationDirectory*> dirs)
      : CQdFormDialog(plat::GetMainWindow(), IDD), dirCombo_(*this, IDC_DIRECTORY, std::move(dirs)) {
    selected_ = dirCombo_.At(0);
    dirCombo_.SetOnSelect([this](int index) {
      if (CNexilCalibrationDirectory* d = dirCombo_.At(index)) selected_ = d;
    });
  }
  bool InitFields() override {
    CQdFormDialog::InitFields();
    dirCombo_.Fill();
    return true;
  }
  CNexilCalibrationDirectory* Selected() const { return selected_; }

 private:
  CDirectoryCombo dirCombo_;
  CNexilCalibrationDirectory* selected_ = nullptr;
};

// The samples a new calibration is made from: the program's file selector
// over the sample folder, sample files of every kind this program reads.
std::vector<CStr> PickSamples() {
  CFileSpec initial;
  if (g_pFileSubsystem) initial.SetFolder(g_pFileSubsystem->GetSampleDirectory());
  initial.SetFileName(u"*.SMP");
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(IDS_CAL_CHOOSE_SAMPLES);
  params.SetShowColumn2(true);
  params.SetShowColumn3(true);
  CFileSelectorInfo* dir = g_pFileSubsystem ? &g_pFileSubsystem->GetDirectoryInfo(DIRKIND_SAMPLE) : nullptr;
  CFileSelector selector(params, initial.GetFullPath(), dir, 0);
  selector.AddKinds1();
  selector.AddKinds2();
  selector.AddKinds4();
  std::vector<CStr> out;
  for (const CFileSpec& f : selector.ChooseFiles()) out.push_back(f.GetFullPath());
  if (selector.IsCancelled()) out.clear();
  return out;
}

}  // namespace

bool OpenConcentrationRangeDialog(double& first, double& last) {
  CConcentrationRangeDlg dlg(first, last);
  if (!dlg.RunModal()) return false;
  first = dlg.first_.GetValue();
  last = dlg.last_.GetValue();
  return true;
}

bool ChooseCalibration(CNexilCalibrationDirectory*& directory, CNexilCalibrationData& record) {
  auto dirs = CTCDCalDirMgr::GetDirectoriesWithCalibrations();
  if (dirs.empty()) return false;
  CEditCalDlg dlg(dirs);
  if (!dlg.RunModal() || !dlg.Selected()) return false;
  directory = dlg.Selected();
  record = dlg.Record();
  return true;
}

// ------------------------------------------------------------------ samples

bool IsMassSpecSample(const CFlowChemSample* sample) {
  if (!sample) return false;
  const CollectedDataBase* cd = sample->GetCollectedData();
  if (cd && cd->GetOrigin().CollateNoCase(kMass) == 0) return true;
  CChemLibCollectedData* data = sample->GetChemCollectedData();
  if (!data || data->GetExperimentCount() == 0) return false;
  std::shared_ptr<CExperimentList> groups = data->GetExperimentGroups();
  if (!groups) groups = data->BuildExperimentGroups();
  if (!groups) return false;
  bool anyPeaks = false;
  for (CExperiment* e : groups->Items()) {
    if (!e || e->GetPeakCount() == 0) continue;
    if (e->IsDetectorData()) return false;
    anyPeaks = true;
  }
  return anyPeaks;
}

CStr GetCalibrationSerial(const CFlowChemSample* sample) {
  if (IsMassSpecSample(sample)) return kMass;
  if (!sample) return CStr();
  const CollectedDataBase* cd = sample->GetCollectedData();
  CStr serial = cd ? cd->GetOrigin() : CStr();
  if (serial.IsEmpty())
    if (CChemLibCollectedData* data = sample->GetChemCollectedData())
      if (CExperiment* e = data->GetExperimentList().GetAt(0)) serial = e->GetChannelName();
  return serial;
}

CTCDCalibrationEditFrame* OpenNewCalibrationEditor(CNexilCalibrationDirectory& directory, uint16_t type, bool flag) {
  auto file = directory.CreateCalibrationFile(type, flag);
  if (!file) return nullptr;
  CTCDCalibrationEditFrame* frame = OpenCalibrationEditor(directory, file);
  if (!frame) {
    // Nothing was saved: the new file goes again.
    const CFileSpec path = file->GetFileSpec();
    file.reset();
    path.RemoveFile();
    directory.OnEditorClosed();
  }
  return frame;
}

void NewCalibrationFromSamples(const std::vector<CStr>& paths, int modelId, const CFileSpec& baseFolder,
                               const CStr& serialFilter) {
  std::vector<std::shared_ptr<CFlowChemSample>> accepted;
  CStr common;
  bool mismatchShown = false;
  for (const CStr& p : paths) {
    const CFileSpec spec(p);
    std::shared_ptr<CFlowChemSample> s(CreateFlowChemSample(spec, HRX_READER, true));
    if (!s || !s->IsValid()) {
      LogMessageBox(Message(CCalibrationEditView::IDS_OTHER_INSTRUMENT, spec.GetDisplayPath()));
      continue;
    }
    const CStr serial = GetCalibrationSerial(s.get());
    if (!serialFilter.IsEmpty() && serial.CollateNoCase(serialFilter) != 0) {
      LogMessageBox(Message(CCalibrationEditView::IDS_OTHER_INSTRUMENT, spec.GetDisplayPath()));
      continue;
    }
    if (accepted.empty()) common = serial;
    else if (serial.CollateNoCase(common) != 0) {
      if (!mismatchShown) LogMessageBox(Message(IDS_CAL_SERIAL_MISMATCH, common));
      mismatchShown = true;
      continue;
    }
    accepted.push_back(std::move(s));
  }
  if (accepted.empty()) {
    LogMessageBoxId(IDS_CAL_NO_SAMPLE);
    return;
  }
  CExperimentList list(false);
  const bool mass = common.CollateNoCase(kMass) == 0;
  auto dlg = CreateCalTypeDialog(accepted, &list, mass);
  if (!dlg->RunModal() || list.GetCount() == 0) return;
  const bool flag = PeakAnalysisOn(accepted.front()->GetSubsetOptions());
  const CStr serial = list.GetAt(0)->GetChannelName();
  CNexilCalibrationDirectory* dir = CTCDCalDirMgr::FindDirectory(serial);
  std::unique_ptr<CNexilCalibrationDirectory> made;
  if (!dir) {
    const auto& registry = CTCDCalDirMgr::GetModelRegistry();
    auto entry = registry.find(modelId);
    if (entry == registry.end()) return;
    const int unit = modelId ? modelId : CTCDCalDirMgr::UnitIndexOf(serial);
    made = std::make_unique<CNexilCalibrationDirectory>(entry->second.model, unit, serial, baseFolder);
    dir = made.get();
  }
  CTCDCalibrationEditFrame* frame = OpenNewCalibrationEditor(*dir, dlg->GetCalibrationType(), flag);
  if (!frame) return;
  if (made) CTCDCalDirMgr::AddDirectory(std::move(made));
  frame->AddExperiments(list, dlg->GetFunctionMap());
}

CTCDCalibrationEditFrame* NewCalibrationFromExperiment(CExperiment* experiment, uint16_t type) {
  if (!experiment) {
    LogMessageBoxId(IDS_CAL_NO_SAMPLE);
    return nullptr;
  }
  CCoordSubset* root = experiment->GetRootRecord();
  const CFileSpec path = root ? root->GetFileSpec() : CFileSpec();
  std::shared_ptr<CFlowChemSample> sample(path.IsEmpty() ? nullptr : CreateFlowChemSample(path, HRX_READER, true));
  if (!sample || !sample->IsValid()) {
    LogMessageBoxId(IDS_CAL_NO_SAMPLE);
    return nullptr;
  }
  const CStr serial = !experiment->IsDetectorData() ? kMass : GetCalibrationSerial(sample.get());
  CNexilCalibrationDirectory* dir = CTCDCalDirMgr::FindDirectory(serial);
  if (!dir) {
    const auto& registry = CTCDCalDirMgr::GetModelRegistry();
    const CTCDCalDirMgr::SModelEntry* use = nullptr;
    int id = 0;
    for (const auto& [k, e] : registry)
      if (k != 0 && e.serial.CollateNoCase(serial) == 0) {
        use = &e;
        id = k;
        break;
      }
    if (!use) {
      auto zero = registry.find(0);
      if (zero == registry.end()) return nullptr;
      use = &zero->second;
    }
    const int unit = id ? id : CTCDCalDirMgr::UnitIndexOf(serial);
    auto made = std::make_unique<CNexilCalibrationDirectory>(use->model, unit, serial, use->base);
    dir = made.get();
    CTCDCalDirMgr::AddDirectory(std::move(made));
  }
  CExperimentList list(false);
  list.Append(experiment);
  CTCDCalibrationEditFrame* frame = OpenNewCalibrationEditor(*dir, type, experiment->IsPeakAnalysisOptionOn());
  if (!frame) return nullptr;
  CalibrationFunctionMap functions;
  functions[experiment->GetGuid()] = MakeExperimentFunctions(sample->GetChemCollectedData());
  frame->AddExperiments(list, functions);
  return frame;
}

// ------------------------------------------------------------------ commands

int CAppMenuHandler::UpdateMenu() {
  if (!menu_) return 0;
  const auto dirs = CTCDCalDirMgr::GetDirectoriesWithCalibrations();
  for (int id : {CTCDCalDirMgr::ID_CAL_DEFAULTS, CTCDCalDirMgr::ID_CAL_REPORT, CTCDCalDirMgr::ID_CAL_LIST,
                 CTCDCalDirMgr::ID_CAL_EDIT})
    menu_->EnableItem(base_ + id, !dirs.empty());
  bool editing = false;
  for (CNexilCalibrationDirectory* d : dirs) editing = editing || d->IsEditing();
  menu_->EnableItem(base_ + CTCDCalDirMgr::ID_CAL_NEW, !editing);
  return 0;
}

int CAppMenuHandler::NewCalibration(const std::vector<CStr>& paths) {
  NewCalibrationFromSamples(paths, 0, params_, CStr());
  return 1;
}

int CAppMenuHandler::PickSamplesAndStart() {
  const std::vector<CStr> paths = PickSamples();
  if (!paths.empty()) NewCalibration(paths);
  return 1;
}

int CAppMenuHandler::EditCalibration() {
  CNexilCalibrationDirectory* dir = nullptr;
  CNexilCalibrationData record;
  if (ChooseCalibration(dir, record)) dir->EditCalibration(record);
  return 1;
}

int CAppMenuHandler::ReportCalibration() {
  auto dirs = CTCDCalDirMgr::GetDirectoriesWithCalibrations();
  if (dirs.empty()) return 1;
  CReportDest dest;
  CReportCalDestDlg dlg(dest, dirs);
  if (!dlg.RunModal() || !dlg.Selected() || dlg.ChosenFile().IsEmpty()) return 1;
  CNexilCalibrationDirectory* dir = dlg.Selected();
  auto file = dir->OpenCalibrationFile(dlg.ChosenFile(), HRX_READER);
  if (!file) return 1;
  auto model = BuildCalibrationReport(*file, g_productName, dir->GetSerial(), dir->GetUnitIndex(), !dir->IsNotMassSpec());
  OutputReportModel(ReportFrameResourceId(5), model, dest, file->GetFileSpec());
  return 1;
}

int CAppMenuHandler::SetDefaultCalibrations() {
  auto dirs = CTCDCalDirMgr::GetDirectoriesWithCalibrations();
  if (dirs.empty()) return 1;
  CDefaultCalDlg dlg(dirs);
  dlg.RunModal();
  return 1;
}

int CAppMenuHandler::PrintCalibrationList() {
  auto dirs = CTCDCalDirMgr::GetDirectoriesWithCalibrations();
  if (dirs.empty()) return 1;
  CGenerateListCalDlg dlg(dirs);
  if (!dlg.RunModal() || !dlg.Selected()) return 1;
  CNexilCalibrationDirectory* d = dlg.Selected();
  d->Refresh();
  CReportDest dest;
  // A row a calibration with what tells one from another: its title, curve,
  // gas and date, not the file alone.
  auto model = BuildCalibrationListReport(*d, Message(IDS_CAL_LIST_TITLE, d->GetSerial()), g_productName);
  CFileSpec where = d->GetFolder();
  where.SetFileName(u"calibrations");
  OutputReportModel(ReportFrameResourceId(5), model, dest, where);
  return 1;
}

std::unique_ptr<CTCDCalDirMgr> InstallTcdCalibration(const CStr& productName, const CFileSpec& paramsFolder,
                                                     CQdMenu* menu) {
  g_productName = productName;
  CNexilCalibrationDirectory::SetEditorOpener(
      [](CNexilCalibrationDirectory& d, std::shared_ptr<CNexilCalibrationFile> f) {
        return OpenCalibrationEditor(d, std::move(f)) != nullptr;
      });
  CAppMenuHandler* handler = nullptr;
  auto mgr = CTCDCalDirMgr::Create(productName, paramsFolder, [&](int base, const CFileSpec& params) {
    auto h = std::make_unique<CAppMenuHandler>(base, params);
    handler = h.get();
    return h;
  });
  if (menu && handler) {
    handler->SetMenu(menu);
    CAppMenuHandler* h = handler;
    menu->GetServer().AddHandler(SEventRegistration{0, 0, [h](zEvent*) { return h->UpdateMenu(); },
                                                    kEventMenuOpened, mgr.get()});
    const std::pair<int, std::function<int()>> commands[] = {
        {CTCDCalDirMgr::ID_CAL_DEFAULTS, [h] { return h->SetDefaultCalibrations(); }},
        {CTCDCalDirMgr::ID_CAL_NEW, [h] { return h->PickSamplesAndStart(); }},
        {CTCDCalDirMgr::ID_CAL_EDIT, [h] { return h->EditCalibration(); }},
        {CTCDCalDirMgr::ID_CAL_REPORT, [h] { return h->ReportCalibration(); }},
        {CTCDCalDirMgr::ID_CAL_LIST, [h] { return h->PrintCalibrationList(); }},
    };
    for (const auto& [id, run] : commands)
      menu->AddCommand([run = run](zEvent*) { return run(); }, mgr.get(), static_cast<uint32_t>(id));
    mgr->SetUnregister([menu, owner = mgr.get()] {
      menu->GetServer().RemoveHandlers(kEventMenuOpened, owner);
      menu->GetServer().RemoveHandlers(kEventMenuCommand, owner);
    });
  }
  return mgr;
}
