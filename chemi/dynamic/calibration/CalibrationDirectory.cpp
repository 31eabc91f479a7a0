#include "chemi/dynamic/calibration/CalibrationDirectory.h"

#include <algorithm>
#include <filesystem>
#include <regex>

#include "chemi/dynamic/calibration/LegacyCalibrationFile.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"

namespace {

constexpr int kMaxFileCounter = 10000;
const CStr kMass(u"MASS");

struct SManagerData {
  CFileSpec params;
  std::vector<CStr> units;
  std::vector<std::unique_ptr<CNexilCalibrationDirectory>> owned;
  std::vector<CNexilCalibrationDirectory*> set;
  std::map<int, CTCDCalDirMgr::SModelEntry> registry;
  CTCDCalDirMgr* manager = nullptr;
};

SManagerData& Data() {
  static SManagerData d;
  return d;
}

CNexilCalibrationDirectory::EditorOpener& Opener() {
  static CNexilCalibrationDirectory::EditorOpener o;
  return o;
}

CStr Format1(unsigned id, int n) { return CStr(FormatFromStringId(id) % n); }
CStr Format1(unsigned id, const CStr& s) { return CStr(FormatFromStringId(id) % s.ToWide()); }

// The entry of folder whose name equals name without regard to case; the
// name itself under folder when there is none.
std::string FindEntryNoCase(const std::string& folder, const CStr& name) {
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) == 0)
    for (const std::string& n : names)
      if (CStr::FromUtf8(n).CollateNoCase(name) == 0) return plat::JoinPath(folder, n);
  return plat::JoinPath(folder, name.ToUtf8());
}

bool HasExtension(const std::string& name) {
  const size_t dot = name.rfind('.');
  return dot != std::string::npos && dot > 0;
}

}  // namespace

bool ParseUnitFolderName(const CStr& name, CStr& model, CStr& serial) {
  // Data imported from Zolt files name their unit "Zolt": the folder of the
  // calibrations made from them is found again at start-up, as the units'
  // and the mass spectrometer's are.
  static const std::regex re("(.+)-([0-9]{3,5}|MASS|Zolt|DEM.*)$", std::regex::ECMAScript | std::regex::icase);
  const std::string text = name.ToUtf8();
  std::smatch m;
  if (!std::regex_match(text, m, re)) return false;
  model = CStr::FromUtf8(m[1].str());
  serial = CStr::FromUtf8(m[2].str());
  return true;
}

// Defaults.

CStr CNexilCalibrationDefaults::GetTypeKey(uint16_t type) { return CStr(IDS_CAL_TYPE_KEY_BASE + 2u * type); }

CStr CNexilCalibrationDefaults::GetSection() const {
  if (owner_ && owner_->GetModel() == CStr(u"Dobz")) return Format1(IDS_CAL_UNIT_SECTION, unit_);
  return Format1(IDS_CAL_SERIAL_SECTION, owner_ ? owner_->GetSerial() : CStr());
}

void CNexilCalibrationDefaults::Load() {
  const CStr section = GetSection();
  for (uint16_t t : kTypes) names_[t] = GetDocumentShell().ReadProfileString(section, GetTypeKey(t), CStr());
}

void CNexilCalibrationDefaults::Save() const {
  const CStr section = GetSection();
  for (uint16_t t : kTypes) {
    auto it = names_.find(t);
    GetDocumentShell().WriteProfileString(section, GetTypeKey(t), it == names_.end() ? CStr() : it->second);
  }
}

// Directory.

CNexilCalibrationDirectory::CNexilCalibrationDirectory(const CStr& model, int unitIndex, const CStr& serial,
                                                       const CFileSpec& base)
    : section_(Format1(IDS_CAL_UNIT_SECTION, unitIndex)), model_(model), unit_(unitIndex), serial_(serial) {
  // The unit's folder as it is spelled on disk, whatever the case of its name.
  const CStr name = model + CStr(u"-") + serial;
  const std::string baseNative = base.NativePath();
  std::string native = baseNative.empty() ? std::string() : FindEntryNoCase(baseNative, name);
  if (!native.empty()) {
    plat::FileStat st;
    if (plat::Stat(native, st) == 0 && !st.exists) plat::MakeDirs(native);
    folder_ = CFileSpec::FromNative(native + "/");
  }
  // The counter comes from the settings file, which anyone may edit: a
  // value outside the names' four digits starts again at 0.
  counter_ = ReadProfileInt(section_, CStr(u"NextTCDCalID"), 0);
  if (counter_ < 0 || counter_ >= kMaxFileCounter) counter_ = 0;
  Refresh();
  defaults_ = std::make_unique<CNexilCalibrationDefaults>(unitIndex, this);
  defaults_->Load();
}

CNexilCalibrationDirectory::~CNexilCalibrationDirectory() = default;

void CNexilCalibrationDirectory::SetEditorOpener(EditorOpener opener) { Opener() = std::move(opener); }

bool CNexilCalibrationDirectory::OpenEditor(CNexilCalibrationDirectory& directory,
                                            std::shared_ptr<CNexilCalibrationFile> file) {
  if (!Opener()) {
    // The program's window layer installs the editor at start-up.
    LogError(CStr(u"The calibration editor is not available."));
    return false;
  }
  return Opener()(directory, std::move(file));
}

uint64_t CNexilCalibrationDirectory::NewestWriteTime() const {
  const std::string native = folder_.NativePath();
  if (native.empty()) return 0;
  std::vector<std::string> names;
  if (plat::ListDir(native, names) != 0) return 0;
  uint64_t newest = 0;
  std::error_code ec;
  for (const std::string& n : names) {
    if (!HasExtension(n)) continue;
    const std::filesystem::path p = std::filesystem::path(native) / n;
    if (!std::filesystem::is_regular_file(p, ec)) continue;
    const auto t = std::filesystem::last_write_time(p, ec);
    if (ec) continue;
    // Nanoseconds: two saves within one second still count as a change.
    const auto ns = std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
    newest = std::max<uint64_t>(newest, static_cast<uint64_t>(ns));
  }
  return newest;
}

void CNexilCalibrationDirectory::Refresh() {
  uint64_t t = NewestWriteTime();
  if (t == 0) {
    // A folder that lost every file lists none.
    folderTime_ = 0;
    paths_.clear();
    records_.clear();
    return;
  }
  if (folderTime_ >= t) return;
  folderTime_ = t;
  paths_.clear();
  records_.clear();
  const std::string native = folder_.NativePath();
  std::vector<std::string> names;
  plat::ListDir(native, names);
  std::sort(names.begin(), names.end());
  std::vector<CStr> tcd;
  for (const std::string& n : names) {
    CFileSpec spec = CFileSpec::FromNative(plat::JoinPath(native, n));
    if (spec.GetExtension().CollateNoCase(CStr(u".TCD")) == 0) tcd.push_back(spec.GetFileName());
  }
  bool converted = false;
  for (const CStr& n : tcd) {
    CFileSpec spec = folder_;
    spec.SetFileName(n);
    bool damaged = false;
    if (ConvertLegacyCalibrationFile(spec, &damaged)) converted = true;
    else if (damaged) {
      const bool reported = std::any_of(reportedDamaged_.begin(), reportedDamaged_.end(),
                                        [&](const CStr& r) { return r.CollateNoCase(n) == 0; });
      if (!reported) {
        reportedDamaged_.push_back(n);
        LogWarning(Format1(IDS_CAL_LEGACY_FAILED, spec.GetDisplayPath()));
      }
    }
  }
  if (converted) folderTime_ = NewestWriteTime();
  for (const CStr& n : tcd) {
    auto file = OpenCalibrationFile(n, HRX_READER);
    if (!file) continue;
    CFileSpec spec = folder_;
    spec.SetFileName(n);
    paths_.push_back(spec.GetFullPath());
    records_.push_back(file->GetCalibration());
  }
}

std::shared_ptr<CNexilCalibrationFile> CNexilCalibrationDirectory::OpenCalibrationFile(const CStr& name,
                                                                                       EHrxState mode) {
  CFileSpec spec = folder_;
  spec.SetFileName(name);
  if (!spec.FileExists()) return nullptr;
  auto file = std::make_shared<CNexilCalibrationFile>(spec, mode);
  if (!file->IsValid() || !file->IsReadOk() || file->GetSerial().CollateNoCase(serial_) != 0) return nullptr;
  return file;
}

bool CNexilCalibrationDirectory::MakeNewFileName(CFileSpec& spec) {
  spec = folder_;
  const int start = counter_;
  for (;;) {
    spec.SetFileName(CStr(FormatFromStringId(IDS_CAL_FILE_NAME) % model_.ToWide() % counter_));
    counter_ = (counter_ + 1) % kMaxFileCounter;
    if (!spec.FileExists()) break;
    if (counter_ == start) return false;
  }
  WriteProfileInt(section_, CStr(u"NextTCDCalID"), counter_);
  return true;
}

std::shared_ptr<CNexilCalibrationFile> CNexilCalibrationDirectory::CreateCalibrationFile(uint16_t type, bool flag) {
  CFileSpec spec;
  if (folder_.IsEmpty() || !MakeNewFileName(spec)) {
    LogMessageBox(Format1(IDS_CAL_NO_FILE_NAME, spec.GetFileName()));
    return nullptr;
  }
  auto file = std::make_shared<CNexilCalibrationFile>(spec, HRX_EDIT, type, flag, serial_);
  if (!file->IsValid()) return nullptr;
  editing_ = true;
  return file;
}

int CNexilCalibrationDirectory::EditCalibration(const CNexilCalibrationData& record) {
  const CStr wanted = record.GetName() + CStr(u".TCD");
  for (const CStr& p : paths_) {
    CFileSpec spec(p);
    if (spec.GetFileName().CollateNoCase(wanted) != 0) continue;
    if (auto file = OpenCalibrationFile(spec.GetFileName(), HRX_EDIT)) OpenEditor(*this, file);
    break;
  }
  return 1;
}

void CNexilCalibrationDirectory::OnEditorClosed() {
  Refresh();
  editing_ = false;
}

const CNexilCalibrationData& CNexilCalibrationDirectory::FindRecordByName(const CStr& name) const {
  for (const auto& r : records_)
    if (r.GetName() == name) return r;
  return defaultRecord_;
}

bool FindCalibrationSpan(const CStr& serial, const CNexilCalibrationData& calibration, double& low, double& high) {
  if (calibration.GetName().IsEmpty()) return false;
  CNexilCalibrationDirectory* directory = CTCDCalDirMgr::GetDirectory(serial, false);
  if (!directory) return false;
  directory->Refresh();
  const auto& records = directory->GetRecords();
  const auto& paths = directory->GetPaths();
  for (size_t i = 0; i < records.size() && i < paths.size(); ++i) {
    const CNexilCalibrationData& r = records[i];
    if (r.GetName() != calibration.GetName()) continue;
    if (r.GetDegree() != calibration.GetDegree() || r.GetCoefficients() != calibration.GetCoefficients()) return false;
    auto file = directory->OpenCalibrationFile(CFileSpec(paths[i]).GetFileName(), HRX_READER);
    if (!file || file->GetPoints().empty()) return false;
    low = high = file->GetPoints().front().x;
    for (const CNexilNewPeakInfo& p : file->GetPoints()) {
      low = std::min(low, p.x);
      high = std::max(high, p.x);
    }
    return true;
  }
  return false;
}

bool IsSameCurve(const CNexilCalibrationData& a, const CNexilCalibrationData& b) {
  return a.IsPeakArea() == b.IsPeakArea() && a.GetDegree() == b.GetDegree() &&
         (a.GetThroughOrigin() != 0) == (b.GetThroughOrigin() != 0) && a.GetCoefficients() == b.GetCoefficients();
}

SSavedCalibrationState FindSavedCalibration(const CStr& serial, const CNexilCalibrationData& copy) {
  SSavedCalibrationState out;
  if (copy.GetName().IsEmpty()) return out;
  CNexilCalibrationDirectory* directory = CTCDCalDirMgr::GetDirectory(serial, false);
  if (!directory) return out;
  directory->Refresh();
  const auto& records = directory->GetRecords();
  const auto& paths = directory->GetPaths();
  for (size_t i = 0; i < records.size() && i < paths.size(); ++i) {
    if (records[i].GetName() != copy.GetName()) continue;
    out.found = true;
    out.saved = records[i];
    out.differs = !IsSameCurve(records[i], copy);
    if (auto file = directory->OpenCalibrationFile(CFileSpec(paths[i]).GetFileName(), HRX_READER))
      out.date = file->GetDate();
    return out;
  }
  return out;
}

bool CNexilCalibrationDirectory::IsNotMassSpec() const { return serial_.CollateNoCase(kMass) != 0; }

// Manager.

std::unique_ptr<CTCDCalDirMgr> CTCDCalDirMgr::Create(const CStr& productName, const CFileSpec& paramsFolder,
                                                     const MenuHandlerFactory& menu) {
  Clear();
  SManagerData& d = Data();
  d.params = paramsFolder;
  const std::string native = paramsFolder.NativePath();
  if (!native.empty()) plat::MakeDirs(native);
  const int n = ReadProfileInt(CStr(u"private"), CStr(u"Units"), 0);
  for (int i = 1; i <= n && i <= 999; ++i) {
    CStr serial = GetDocumentShell().ReadProfileString(Format1(IDS_CAL_UNIT_SECTION, i), CStr(u"Serial"), CStr());
    if (serial.GetLength() > 512) serial = serial.Left(512);
    d.units.push_back(serial);
  }
  std::vector<std::string> names;
  if (!native.empty() && plat::ListDir(native, names) == 0) {
    std::sort(names.begin(), names.end());
    for (const std::string& entry : names) {
      if (HasExtension(entry)) continue;
      plat::FileStat st;
      if (plat::Stat(plat::JoinPath(native, entry), st) != 0 || !st.isDir) continue;
      CStr model, serial;
      if (!ParseUnitFolderName(CStr::FromUtf8(entry), model, serial)) continue;
      AddDirectory(std::make_unique<CNexilCalibrationDirectory>(model, UnitIndexOf(serial), serial, paramsFolder));
    }
  }
  std::unique_ptr<CTCDCalDirMgr> mgr(new CTCDCalDirMgr());
  if (menu) mgr->menu_ = menu(0, paramsFolder);
  if (!FindDirectory(kMass))
    AddDirectory(std::make_unique<CNexilCalibrationDirectory>(productName, 0, kMass, paramsFolder));
  d.registry[0] = SModelEntry{productName, CStr(), paramsFolder};
  d.manager = mgr.get();
  return mgr;
}

CTCDCalDirMgr::~CTCDCalDirMgr() {
  if (Data().manager == this) Data().manager = nullptr;
  if (unregister_) unregister_();
  menu_.reset();
}

void CTCDCalDirMgr::Clear() {
  SManagerData& d = Data();
  d.set.clear();
  d.owned.clear();
  d.units.clear();
  d.registry.clear();
  d.params = CFileSpec();
}

CTCDCalDirMgr* CTCDCalDirMgr::Get() { return Data().manager; }

bool CTCDCalDirMgr::AddDirectory(std::unique_ptr<CNexilCalibrationDirectory> dir) {
  SManagerData& d = Data();
  const CStr key = dir->GetModel() + dir->GetSerial();
  auto less = [](CNexilCalibrationDirectory* a, const CStr& k) { return (a->GetModel() + a->GetSerial()).Collate(k) < 0; };
  auto it = std::lower_bound(d.set.begin(), d.set.end(), key, less);
  if (it != d.set.end() && ((*it)->GetModel() + (*it)->GetSerial()).Collate(key) == 0) return false;
  d.set.insert(it, dir.get());
  d.owned.push_back(std::move(dir));
  return true;
}

CNexilCalibrationDirectory* CTCDCalDirMgr::FindDirectory(const CStr& serial) {
  for (CNexilCalibrationDirectory* d : Data().set)
    if (d->GetSerial().CollateNoCase(serial) == 0) return d;
  return nullptr;
}

CNexilCalibrationDirectory* CTCDCalDirMgr::GetDirectory(const CStr& serial, bool create) {
  CNexilCalibrationDirectory* found = FindDirectory(serial);
  if (found || !create) return found;
  CNexilCalibrationDirectory* mass = FindDirectory(kMass);
  if (!mass) return nullptr;
  auto dir = std::make_unique<CNexilCalibrationDirectory>(mass->GetModel(), UnitIndexOf(serial), serial, Data().params);
  CNexilCalibrationDirectory* raw = dir.get();
  AddDirectory(std::move(dir));
  return raw;
}

std::vector<CNexilCalibrationDirectory*> CTCDCalDirMgr::GetDirectoriesWithCalibrations() {
  std::vector<CNexilCalibrationDirectory*> out;
  for (CNexilCalibrationDirectory* d : Data().set) {
    d->Refresh();
    if (!d->GetRecords().empty()) out.push_back(d);
  }
  return out;
}

const std::vector<CNexilCalibrationDirectory*>& CTCDCalDirMgr::GetDirectories() { return Data().set; }
const CFileSpec& CTCDCalDirMgr::GetParamsFolder() { return Data().params; }
const std::vector<CStr>& CTCDCalDirMgr::GetUnitList() { return Data().units; }
const std::map<int, CTCDCalDirMgr::SModelEntry>& CTCDCalDirMgr::GetModelRegistry() { return Data().registry; }

int CTCDCalDirMgr::UnitIndexOf(const CStr& serial) {
  const auto& u = Data().units;
  for (size_t i = 0; i < u.size(); ++i)
    if (u[i] == serial) return static_cast<int>(i + 1);
  return 0;
}
