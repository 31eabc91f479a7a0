#include "chemi/dynamic/calibration/ui/CalibrationCommands.h"

#include <algorithm>
#include <array>
#include <functional>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/FlowChemSample.h"
#include "chemi/dynamic/calibration/CalibrationReport.h"
#include "chemi/dynamic/calibration/ui/CalTypeSelectionDlg.h"
#include "chemi/dynamic/calibration/ui/CalibrationEditor.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/SampleBase.h"
#include "documents/SubsetOptions.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdFormDialog.h"
#include "forms/QdMenu.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "reports/crosssample/FileListReport.h"
#include "reports/framework/ReportDest.h"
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

// A directory combo ("<model> SN <serial>") and a calibration combo of the
// chosen directory (display names; the default record at the end when
// asked for).
class CCalibrationPicker {
 public:
  CCalibrationPicker(CQdEditorBase& dlg, int directoryId, int calibrationId,
                     std::vector<CNexilCalibrationDirectory*> dirs, bool massSpecOnly)
      : dirs_(std::move(dirs)) {
    (void)massSpecOnly;
    dirCombo_ = static_cast<CQdComboBoxField*>(dlg.AddField(new CQdComboBoxField(directoryId)));
    if (calibrationId) calCombo_ = static_cast<CQdComboBoxField*>(dlg.AddField(new CQdComboBoxField(calibrationId)));
    if (dirCombo_)
      dirCombo_->GetSelChangedServer().AddHandler(SEventRegistration{
          0, 0,
          [this](zEvent*) {
            Select(dirCombo_->GetCurSel());
            if (onSelect_) onSelect_(shown_);
            return 1;
          },
          kEventSelChanged, this});
  }
  void Fill() {
    if (!dirCombo_) return;
    dirCombo_->ResetContent();
    for (CNexilCalibrationDirectory* d : dirs_)
      dirCombo_->AddString(CStr(FormatFromText(CStr(u"%s SN %s")) % d->GetModel().ToWide() % d->GetSerial().ToWide()));
    dirCombo_->SetCurSel(0, true);
    Select(0);
  }
  void Select(int index) {
    if (index < 0 || index >= static_cast<int>(dirs_.size())) return;
    shown_ = index;
    if (!calCombo_) return;
    CNexilCalibrationDirectory* d = dirs_[static_cast<size_t>(index)];
    d->Refresh();
    calCombo_->ResetContent();
    for (const CNexilCalibrationData& r : d->GetRecords()) calCombo_->AddString(r.GetDisplayName());
    calCombo_->SetCurSel(0, true);
  }
  CNexilCalibrationDirectory* Directory() const {
    return shown_ >= 0 && shown_ < static_cast<int>(dirs_.size()) ? dirs_[static_cast<size_t>(shown_)] : nullptr;
  }
  // The calibration chosen, kept by Keep while the dialog is still up (its
  // combo is gone once the dialog ended).
  void Keep() { chosen_ = calCombo_ ? calCombo_->GetCurSel() : -1; }
  const CNexilCalibrationData* Record() const {
    CNexilCalibrationDirectory* d = Directory();
    if (!d || chosen_ < 0 || chosen_ >= static_cast<int>(d->GetRecords().size())) return nullptr;
    return &d->GetRecords()[static_cast<size_t>(chosen_)];
  }
  int Shown() const { return shown_; }
  void SetOnSelect(std::function<void(int)> f) { onSelect_ = std::move(f); }

 private:
  int chosen_ = -1;
  std::function<void(int)> onSelect_;
  std::vector<CNexilCalibrationDirectory*> dirs_;
  CQdComboBoxField* dirCombo_ = nullptr;
  CQdComboBoxField* calCombo_ = nullptr;
  int shown_ = -1;
};

class CEditCalDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21017, IDC_DIRECTORY = 113, IDC_CALIBRATION = 114 };
  explicit CEditCalDlg(std::vector<CNexilCalibrationDirectory*> dirs, int templateId = IDD, int dirId = IDC_DIRECTORY)
      : CQdFormDialog(plat::GetMainWindow(), templateId), count_(dirs.size()),
        picker_(*this, dirId, IDC_CALIBRATION, std::move(dirs), false) {}
  bool InitFields() override {
    CQdFormDialog::InitFields();
    picker_.Fill();
    SetTitleText();
    return true;
  }
  void SetTitleText() {
    CNexilCalibrationDirectory* d = picker_.Directory();
    if (!d) return;
    CStr t;
    if (!d->IsNotMassSpec()) t = CStr(static_cast<unsigned>(IDS_CAL_EDIT_MASS));
    else if (count_ == 1) t = CStr(FormatFromStringId(IDS_CAL_EDIT_UNIT) % d->GetUnitIndex() % d->GetSerial().ToWide());
    else t = CStr(static_cast<unsigned>(IDS_CAL_EDIT));
    SetWindowText(t.View());
  }
  bool CanAccept() override {
    picker_.Keep();
    return true;
  }
  CCalibrationPicker& Picker() { return picker_; }

 private:
  size_t count_;
  CCalibrationPicker picker_;
};

class CDefaultCalDlg : public CQdFormDialog {
 public:
  enum : int { IDD = 21018, IDC_DIRECTORY = 113 };
  explicit CDefaultCalDlg(std::vector<CNexilCalibrationDirectory*> dirs)
      : CQdFormDialog(plat::GetMainWindow(), IDD), dirs_(dirs), picker_(*this, IDC_DIRECTORY, 0, dirs, false) {
    for (CNexilCalibrationDirectory* d : dirs_) {
      std::map<uint16_t, CStr> names;
      for (uint16_t t : kTypes) {
        // The serial number's own section holds what the user chose last.
        names[t] = GetDocumentShell().ReadProfileString(Message(IDS_CAL_SERIAL_SECTION, d->GetSerial()),
                                                        CNexilCalibrationDefaults::GetTypeKey(t), CStr());
        if (d->GetDefaults().Names().count(t)) d->GetDefaults().Names()[t] = names[t];
      }
      entries_.push_back(names);
    }
    for (size_t i = 0; i < 3; ++i) {
      combos_[i] = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(100 + static_cast<int>(i))));
    }
    // Another unit chosen: its defaults are shown, the shown unit's kept.
    picker_.SetOnSelect([this](int index) { Show(index); });
  }
  bool InitFields() override {
    CQdFormDialog::InitFields();
    picker_.Fill();
    Show(0);
    return true;
  }
  void Show(int index) {
    if (index < 0 || index >= static_cast<int>(dirs_.size())) return;
    StoreShown();
    shown_ = index;
    CNexilCalibrationDirectory* d = dirs_[static_cast<size_t>(index)];
    d->Refresh();
    for (size_t i = 0; i < 3; ++i) {
      if (!combos_[i]) continue;
      combos_[i]->ResetContent();
      int count = 0;
      for (const CNexilCalibrationData& r : d->GetRecords())
        if (!r.GetMassSpecFlag()) {
          combos_[i]->AddString(r.GetName());
          ++count;
        }
      combos_[i]->AddString(d->GetDefaultRecord().GetName());
      ++count;
      const CStr& want = entries_[static_cast<size_t>(index)][kTypes[i]];
      const CNexilCalibrationData& rec = d->FindRecordByName(want);
      int sel = count - 1;
      for (int k = 0; k < count; ++k)
        if (combos_[i]->GetText(k) == rec.GetName()) sel = k;
      combos_[i]->SetCurSel(sel, true);
    }
  }
  void StoreShown() {
    if (shown_ < 0) return;
    for (size_t i = 0; i < 3; ++i)
      if (combos_[i] && combos_[i]->GetCurSel() >= 0)
        entries_[static_cast<size_t>(shown_)][kTypes[i]] = combos_[i]->GetText(combos_[i]->GetCurSel());
  }
  bool CanAccept() override {
    StoreShown();
    for (size_t k = 0; k < dirs_.size(); ++k)
      for (uint16_t t : kTypes) {
        auto& names = dirs_[k]->GetDefaults().Names();
        if (names.count(t)) names[t] = entries_[k][t];
        GetDocumentShell().WriteProfileString(Message(IDS_CAL_SERIAL_SECTION, dirs_[k]->GetSerial()),
                                              CNexilCalibrationDefaults::GetTypeKey(t), entries_[k][t]);
      }
    return true;
  }

 private:
  static constexpr uint16_t kTypes[3] = {4, 0, 5};
  std::vector<CNexilCalibrationDirectory*> dirs_;
  CCalibrationPicker picker_;
  std::vector<std::map<uint16_t, CStr>> entries_;
  std::array<CQdComboBoxField*, 3> combos_{};
  int shown_ = -1;
};

std::vector<CStr> PickSamples() {
  plat::FileDialogRequest request;
  request.multiple = true;
  request.title = CStr(static_cast<unsigned>(IDS_CAL_CHOOSE_SAMPLES)).Std();
  request.filters = {u"*.SMP"};
  const CFileSpec data = GetDocumentShell().GetDataDir();
  request.initialPath = data.IsEmpty() ? std::string() : data.NativePath();
  std::vector<CStr> out;
  for (const std::string& p : plat::RunFileDialog(plat::GetMainWindow(), request))
    out.push_back(CFileSpec::FromNative(p).GetFullPath());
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
  if (!dlg.RunModal()) return false;
  const CNexilCalibrationData* r = dlg.Picker().Record();
  directory = dlg.Picker().Directory();
  if (!directory || !r) return false;
  record = *r;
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
    if (e->IsTcdData()) return false;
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
  const CStr serial = !experiment->IsTcdData() ? kMass : GetCalibrationSerial(sample.get());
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
  CNexilCalibrationDirectory* dir = nullptr;
  CNexilCalibrationData record;
  if (!ChooseCalibration(dir, record)) return 1;
  auto file = dir->OpenCalibrationFile(record.GetName() + CStr(u".TCD"), HRX_READER);
  if (!file) return 1;
  auto model = BuildCalibrationReport(*file, g_productName, dir->GetSerial(), dir->GetUnitIndex());
  CReportDest dest;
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
  CEditCalDlg dlg(dirs, 21099, 113);
  if (!dlg.RunModal()) return 1;
  CNexilCalibrationDirectory* d = dlg.Picker().Directory();
  if (!d) return 1;
  d->Refresh();
  CReportDest dest;
  CFileListReport(Message(IDS_CAL_LIST_TITLE, d->GetSerial()), d->GetPaths(), &dest, {});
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
