#include "adsorptive/AdsorptiveDataSubset.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <map>
#include <memory>
#include <mutex>
#include <sys/stat.h>
#include <time.h>
#include <vector>
#include <ostream>

#include "adsorptive/AdsorptiveReport.h"
#include "adsorptive/CompressibilityData.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/FileSubsystem.h"
#include "documents/StableFilesScope.h"
#include "platform/FileSystem.h"
#include "models/GasCompressibilityTable.h"
#include "reports/framework/ReportModel.h"

void EnsureAdsorptiveMetaRegistered();

namespace {

enum : uint16_t {
  FATTR_ADS_NAME = 4,
  FATTR_ADS_MNEMONIC = 6,
  FATTR_ADS_BLEND = 10,
  FATTR_ADS_DOSING = 11,
};

constexpr uint16_t kSplitLayoutId = 1090;
constexpr double kFloatEpsilon = 1.1920928955078125e-7;

template <class T>
bool Get(std::istream& is, T& v) {
  return zad::ReadLE(is, v);
}

template <class Q>
bool GetQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!zad::ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

// A text field: the stored text form (or the older narrow form) must be next.
bool GetText(std::istream& is, CStr& s) {
  if (!IsStrRecordNext(is) && !IsLegacyStrRecordNext(is)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  s.Read(is);
  return is.good();
}

// A u32 count that must be at most limit and fit in the bytes left at
// elementBytes each; a larger one fails the stream before any allocation.
bool GetCount(std::istream& is, uint32_t& n, uint32_t limit, uint64_t elementBytes) {
  if (!zad::ReadLE(is, n)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (n > limit || (left >= 0 && static_cast<uint64_t>(left) < n * elementBytes)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  return true;
}

int RecursionDepth = 0;

// The gas files read for defaults, by native path, with what identified the
// file and the options when it was read.
struct SDefaultsKey {
  int64_t mtimeNs = 0;
  int64_t size = 0;
  uint64_t inode = 0;
  int options = 0;
  bool operator==(const SDefaultsKey&) const = default;
};
std::mutex& DefaultsMutex() {
  static std::mutex m;
  return m;
}
std::map<std::string, std::pair<SDefaultsKey, std::shared_ptr<const SAdsorptiveData>>>& DefaultsCache() {
  static std::map<std::string, std::pair<SDefaultsKey, std::shared_ptr<const SAdsorptiveData>>> cache;
  return cache;
}

// What one stable-files run found and read: the gas file for a mnemonic,
// and a gas file's defaults (null when the file was not a valid gas record,
// or still carries the fresh name) with the options it was read under.
struct SRunFound {
  const CFileManager* manager = nullptr;
  std::string folder;
  std::u16string mnemonic;
  CFileSpec file;
};
struct SRunDefaults {
  std::string native;
  int options = 0;
  std::shared_ptr<const SAdsorptiveData> data;
};
struct SRunMemo {
  uint64_t run = 0;
  std::vector<SRunFound> found;
  std::vector<SRunDefaults> defaults;
};
// Per thread, as the scope is; the memo of an earlier run is dropped at the
// first ask of a new one.
SRunMemo* RunMemo() {
  thread_local SRunMemo memo;
  const uint64_t run = CStableFilesScope::Current();
  if (run == 0) return nullptr;
  if (memo.run != run) memo = SRunMemo {run, {}, {}};
  return &memo;
}

bool IsAdpName(const std::string& n) {
  return n.size() > 4 && (n.ends_with(".ADP") || n.ends_with(".adp") || n.ends_with(".Adp"));
}

}  // namespace

namespace {

// The file found for a mnemonic, kept while the gas folder and that file
// stay as they were (time to the nanosecond; size and inode of the file):
// every sample opened asks for the gas of each of its fresh records, and
// the search lists the folder and reads each file's attributes. A file
// added, removed or renamed changes the folder's time; a folder or file
// changed within the last second is searched afresh every time.
struct SFoundGasFile {
  const CFileManager* manager = nullptr;
  std::string folder;
  std::u16string mnemonic;
  int64_t folderNs = 0;
  int64_t fileNs = 0, fileSize = 0;
  uint64_t fileInode = 0;
  CFileSpec file;
};
std::mutex& FoundGasMutex() {
  static std::mutex m;
  return m;
}
std::vector<SFoundGasFile>& FoundGasFiles() {
  static std::vector<SFoundGasFile> found;
  return found;
}
int64_t StatNs(const struct stat& st) {
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}
int64_t NowNs() {
  timespec now {};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}

}  // namespace

namespace {
CFileSpec FindAdsorptiveFileNow(CFileManager* fm, const std::string& folder, const CStr& mnemonic);
}  // namespace

CFileSpec FindAdsorptiveFile(const CStr& mnemonic) {
  CFileManager* fm = CFileManager::Get();
  if (!fm || !g_pFileSubsystem || mnemonic.IsEmpty()) return CFileSpec();
  const std::string folder = CFileSpec(g_pFileSubsystem->GetFileTypeFolder(0)).NativePath();
  if (folder.empty()) return CFileSpec();
  SRunMemo* memo = RunMemo();
  if (memo)
    for (const SRunFound& f : memo->found)
      if (f.manager == fm && f.folder == folder && f.mnemonic == mnemonic.Std()) return f.file;
  const CFileSpec found = FindAdsorptiveFileNow(fm, folder, mnemonic);
  if (memo) memo->found.push_back({fm, folder, mnemonic.Std(), found});
  return found;
}

namespace {

CFileSpec FindAdsorptiveFileNow(CFileManager* fm, const std::string& folder, const CStr& mnemonic) {
  struct stat folderStat {};
  const bool keyed = ::stat(folder.c_str(), &folderStat) == 0 && NowNs() - StatNs(folderStat) > 1000000000;
  auto fileKey = [](const CFileSpec& f, int64_t& ns, int64_t& size, uint64_t& inode) {
    struct stat st {};
    if (f.IsEmpty()) return true;
    if (::stat(f.NativePath().c_str(), &st) != 0) return false;
    ns = StatNs(st);
    size = static_cast<int64_t>(st.st_size);
    inode = static_cast<uint64_t>(st.st_ino);
    return NowNs() - ns > 1000000000;
  };
  if (keyed) {
    const std::lock_guard<std::mutex> lock(FoundGasMutex());
    for (const SFoundGasFile& e : FoundGasFiles()) {
      if (e.manager != fm || e.folder != folder || e.mnemonic != mnemonic.Std() || e.folderNs != StatNs(folderStat))
        continue;
      int64_t ns = 0, size = 0;
      uint64_t inode = 0;
      if (fileKey(e.file, ns, size, inode) && ns == e.fileNs && size == e.fileSize && inode == e.fileInode)
        return e.file;
      break;
    }
  }
  std::vector<std::string> names;
  if (plat::ListDir(folder, names) != 0) return CFileSpec();
  std::sort(names.begin(), names.end());
  CFileSpec found;
  for (const auto& n : names) {
    if (!IsAdpName(n)) continue;
    CFileSpec p = CFileSpec::FromNative(plat::JoinPath(folder, n));
    if (fm->GetCachedAttribute(p, FATTR_ADS_MNEMONIC) == mnemonic) {
      found = p;
      break;
    }
  }
  SFoundGasFile e;
  if (keyed && fileKey(found, e.fileNs, e.fileSize, e.fileInode)) {
    e.manager = fm;
    e.folder = folder;
    e.mnemonic = mnemonic.Std();
    e.folderNs = StatNs(folderStat);
    e.file = found;
    const std::lock_guard<std::mutex> lock(FoundGasMutex());
    std::vector<SFoundGasFile>& all = FoundGasFiles();
    std::erase_if(all, [&](const SFoundGasFile& o) {
      return o.manager == fm && o.folder == folder && o.mnemonic == e.mnemonic;
    });
    if (all.size() >= 64) all.erase(all.begin());
    all.push_back(std::move(e));
  }
  return found;
}

}  // namespace

int32_t CAdsorptiveDataSubset::DataMemberOffset() { return NMeta::MemberOffset(&CAdsorptiveDataSubset::data_); }

CAdsorptiveDataSubset::CAdsorptiveDataSubset(const CFileSpec& path, EHrxState state, EFMDataID typeId,
                                             const CStr& defaultMnemonic)
    : CCoordSubset(path, state, false), typeId_(typeId), data_(std::make_unique<SAdsorptiveData>()) {
  EnsureAdsorptiveMetaRegistered();
  InitNew();
  Register();
  LoadDefaultsForMnemonic(defaultMnemonic);
  // A file without the record (a new one) keeps the defaults just taken: the
  // failed read would reset them.
  CSubsetFile* file = GetSubsetFile();
  if (file && file->GetSubsetLength(GetTypeId()) > 0) ReadFromFile(file);
}

CAdsorptiveDataSubset::CAdsorptiveDataSubset(CCoordSubset* parent, EFMDataID typeId, const CStr& defaultMnemonic)
    : CCoordSubset(parent), typeId_(typeId), data_(std::make_unique<SAdsorptiveData>()) {
  EnsureAdsorptiveMetaRegistered();
  InitNew();
  RegisterKey();
  if (ReadFromFile(GetSubsetFile()) == 0) LoadDefaultsForMnemonic(defaultMnemonic);
}

CAdsorptiveDataSubset::CAdsorptiveDataSubset() : data_(std::make_unique<SAdsorptiveData>()) {
  EnsureAdsorptiveMetaRegistered();
  InitNew();
}

CAdsorptiveDataSubset::~CAdsorptiveDataSubset() = default;

void CAdsorptiveDataSubset::InitNew() {
  liveReference_ = 0;
  data_->Reset();
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(8210)) {
    const CFmtNum& f = ManifoldPressFmt();
    data_->maxManifoldPressure = DManifoldPress(std::clamp(1050.0, f.minimum, f.maximum));
  }
  if (!GetParent()) {
    if (CSubsetFile* file = GetSubsetFile()) {
      if (file->GetAttribute(FATTR_APP_NAME).IsEmpty()) {
        CFileManager* fm = CFileManager::Get();
        if (fm) file->SetAttribute(FATTR_APP_NAME, fm->GetAppName(GetTypeId()));
      }
      file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
      file->SetAttribute(FATTR_KIND, CStr(u"AdsProp"));
    }
  }
  data_->compressibilityCorrection = o.IsOn(8209) ? kCorrectionFromFactors : kCorrectionFromData;
}

// ---------------------------------------------------------------------------
// Reading

bool CAdsorptiveDataSubset::ReadName(std::istream& is, uint8_t v) {
  SAdsorptiveData& d = *data_;
  if (v >= 8) return GetText(is, d.name) && GetText(is, d.mnemonic);
  if (v == 1) {
    d.name.ReadAnsi(is, 40);
    d.mnemonic.ReadAnsi(is, 4);
    return is.good();
  }
  d.name.ReadAnsi(is, 41);
  if (!is.good()) return false;
  int n = v < 6 ? 4 : 6;
  if (v == 6) {
    // Version 6 files exist with both mnemonic lengths: a 6-byte one is
    // recognised by the narrow text form that then stands at the probe.
    const auto p = is.tellg();
    CPsatVsTDC fresh;
    is.seekg(p + static_cast<std::streamoff>(50 + GetSerializedSize(fresh)));
    const bool six = is.good() && IsLegacyStrRecordNext(is);
    is.clear();
    is.seekg(p);
    n = six ? 6 : 4;
  }
  d.mnemonic.ReadAnsi(is, n);
  return is.good();
}

bool CAdsorptiveDataSubset::ReadChannelData(std::istream& is) {
  SAdsorptiveData& d = *data_;
  // A channel list stored as version 0 is no list: nothing of it was read,
  // so no factors follow it either, and the record reads on without them.
  if (is.peek() == 0) {
    is.get();
    d.massSpecChannels.Clear();
    d.channelFactors.Fill(SAdsorptiveData::kChannelFactors, 0.0);
    return is.good();
  }
  SStreamRef ref(&is);
  ::Serialize(ref, d.massSpecChannels);
  if (!is.good()) return false;
  uint32_t n = 0;
  if (!GetCount(is, n, kMaxChannelFactors, 8)) return false;
  CNumVector<double> f(SAdsorptiveData::kChannelFactors, 0.0);
  for (uint32_t i = 0; i < n; ++i) {
    double x = 0;
    if (!Get(is, x)) return false;
    if (i < SAdsorptiveData::kChannelFactors) f[i] = x;
  }
  d.channelFactors = f;
  return true;
}

bool CAdsorptiveDataSubset::ReadSpectrum(std::istream& is) {
  SAdsorptiveData& d = *data_;
  // The lists are as long as the record says; a count its bytes cannot hold
  // fails the stream before anything is allocated.
  std::vector<int16_t> mz, in;
  if (!ReadShortVector(is, mz) || !ReadShortVector(is, in)) return false;
  d.massSpectrumMZ.clear();
  for (int16_t x : mz) d.massSpectrumMZ.emplace_back(x);
  d.massSpectrumIntensity.clear();
  for (int16_t x : in) d.massSpectrumIntensity.emplace_back(x);
  return true;
}

bool CAdsorptiveDataSubset::ReadComponents(std::istream& is) {
  SAdsorptiveData& d = *data_;
  // A record may list more components than the four kept: the first four
  // are read into the record and the rest read past; a record listing fewer
  // gets unused, empty ones.
  const size_t keep = SAdsorptiveData::kExtraComponents;
  std::vector<int16_t> flags;
  if (!ReadShortVector(is, flags)) return false;
  std::vector<uint16_t> used(flags.begin(), flags.begin() + std::min(flags.size(), keep));
  uint32_t n = 0;
  if (!GetCount(is, n, kMaxListCount, 7)) return false;
  std::vector<CStr> names;
  for (uint32_t i = 0; i < n; ++i) {
    CStr s;
    if (!GetText(is, s)) return false;
    if (names.size() < keep) names.push_back(std::move(s));
  }
  if (!GetCount(is, n, kMaxListCount, 8)) return false;
  std::vector<DActiveGasPctConc> conc;
  for (uint32_t i = 0; i < n; ++i) {
    DActiveGasPctConc c;
    if (!GetQuantity(is, c)) return false;
    if (conc.size() < keep) conc.push_back(c);
  }
  // A shorter list is filled up: the record always holds four components,
  // and the getters index them without a test of their own.
  used.resize(keep, 0);
  names.resize(keep);
  conc.resize(keep, DActiveGasPctConc(0.0));
  d.extraComponentUsed = std::move(used);
  d.extraComponentName = std::move(names);
  d.extraComponentConcentration = std::move(conc);
  return true;
}

void CAdsorptiveDataSubset::ApplyOldModelRule() {
  SAdsorptiveData& d = *data_;
  // Only a record that takes its correction from data it has none of is
  // changed: the model's name is asked for that one alone.
  if (d.compressibilityCorrection != kCorrectionFromData || !d.compressibility.table.IsEmpty()) return;
  CStr model = GetDisplayName();
  if (model.IsEmpty())
    if (CSubsetFile* f = GetSubsetFile()) model = f->GetAttribute(FATTR_SECOND_NAME);
  const bool old = model == u"Cosp" || model == u"Hilp" || model == u"Jorb";
  if (old && d.compressibilityCorrection == kCorrectionFromData && d.compressibility.table.IsEmpty())
    d.compressibilityCorrection = kCorrectionFromFactors;
}

bool CAdsorptiveDataSubset::Read(std::istream& is) {
  SAdsorptiveData& d = *data_;
  const CSubsetOptions& opt = GetSubsetOptions();
  const uint8_t v = GetStoredVersion();
  if (v == 0 || v > kVersion) return false;

  // 1. Name and mnemonic.
  if (!ReadName(is, v)) return false;

  // 2. Dosing mode.
  uint16_t mode = 0;
  if (!Get(is, mode)) return false;
  if (v < 3) {
    mode = mode != 0 ? 1 : 0;
  } else {
    if (v < 10 && mode > 1) ++mode;  // mode 2 (from the sample port) came with version 10
    if (mode == 1 && !opt.IsOn(8200) && !opt.IsOn(8201)) mode = 0;
    if (mode == 2 && !opt.IsOn(8201)) mode = 0;
  }
  d.dosingMode = static_cast<EDosingMode>(mode);

  // 3. Molecular data and the saturation table.
  if (!GetQuantity(is, d.maxManifoldPressure)) return false;
  d.psatFromTable = 0;
  if (v > 3 && !Get(is, d.psatFromTable)) return false;
  if (!GetQuantity(is, d.nonIdeality) || !GetQuantity(is, d.densityConversionFactor) ||
      !Get(is, d.hardSphereDiameter) || !GetQuantity(is, d.crossSectionalArea))
    return false;
  if (v >= kVersionWithMolecularWeight && !GetQuantity(is, d.molecularWeight)) return false;
  d.mfcConstant = DMFCGasConstant();
  if (v > 12 && !GetQuantity(is, d.mfcConstant)) return false;
  {
    SStreamRef ref(&is);
    ::Serialize(ref, d.psatVsT);
    if (!is.good()) return false;
  }
  d.referenceFluid.Empty();
  if (v > 4 && !GetText(is, d.referenceFluid)) return false;

  // 4. Correction mode, vapour-pressure relation and channel data.
  if (v < 6) {
    d.compressibilityCorrection = opt.IsOn(8209) ? kCorrectionFromFactors : kCorrectionFromData;
    if (opt.IsOn(8209)) d.compressibility.Reset();
  } else {
    uint16_t c = 0;
    if (!Get(is, c)) return false;
    if (c == 0 && opt.IsOn(8209) && !opt.IsOn(8199)) c = 1;
    else if (c == 1 && opt.IsOn(8199) && !opt.IsOn(8209)) c = 0;
    if (v == 7 && is.peek() == 0) {
      // Some version-7 files lack the correction mode: the two bytes just
      // read began the channel list.
      is.seekg(-2, std::ios::cur);
      c = 1;
    }
    d.compressibilityCorrection = static_cast<EAdsCompressibilityCorrection>(c);
    if (v >= 15) {
      uint16_t r = 0;
      if (!Get(is, r)) return false;
      d.vaporPressureRelation = static_cast<EAdsVaporPressureRelation>(r);
      if (!GetQuantity(is, d.antoineA) || !GetQuantity(is, d.antoineB) || !GetQuantity(is, d.antoineC) ||
          !GetQuantity(is, d.antoineTMin) || !GetQuantity(is, d.antoineTMax))
        return false;
    }
  }
  if (v < 7) {
    d.massSpecChannels.Clear();
    d.channelFactors.Fill(SAdsorptiveData::kChannelFactors, 0.0);
  } else {
    if (!ReadChannelData(is)) return false;
    if (v > 8) {
      SStreamRef ref(&is);
      ::Serialize(ref, d.compressibility);
      if (!is.good()) return false;
    }
  }

  // 8. Files of three older models carry no compressibility data and used
  //    the entered factors.
  ApplyOldModelRule();

  // 9. Vapour settings (missing from version 11).
  if (v == 10 || v >= 12) {
    if (!Get(is, d.chargeFromInlet) || !Get(is, d.purify) || !Get(is, d.controlVaporTemp)) return false;
    if (!opt.IsOn(8215)) d.controlVaporTemp = 0;
    if (!GetQuantity(is, d.vaporSourceTemp)) return false;
  }
  // 10.
  if (v >= 14 && !GetQuantity(is, d.thermalConductivity)) return false;
  // 11. Mass spectrum.
  if (v >= 16) {
    if (!ReadSpectrum(is)) return false;
  } else {
    d.massSpectrumMZ = {IMSMZRatio(static_cast<short>(std::lround(d.molecularWeight.GetValue())))};
    d.massSpectrumIntensity = {IMSIntensity(static_cast<short>(MSIntensityFmt().maximum))};
  }
  // 12. Blend.
  if (v >= 14) {
    if (!Get(is, d.isBlend) || !GetQuantity(is, d.activeGasConcentration) || !GetText(is, d.balanceGas) ||
        !GetText(is, d.activeGas))
      return false;
  }
  // 13. Further components.
  if (v >= 16 && !ReadComponents(is)) return false;
  NormalizeAdsorptiveLists(d);
  return is.good();
}

uint16_t CAdsorptiveDataSubset::ReadFromFile(CSubsetFile* file) {
  const uint16_t r = CCoordSubset::ReadFromFile(file);
  const uint8_t v = GetStoredVersion();
  if (v < 5) {
    data_->compressibility.Reset();
    return r ? 1 : 0;
  }
  if (v <= 8) {
    CCompressibilityData split(this, &data_->compressibility, kSplitLayoutId, v);
    const uint16_t s = split.ReadFromFile(file);
    return r && s ? 1 : 0;
  }
  return r ? 1 : 0;
}

// ---------------------------------------------------------------------------
// Writing

bool CAdsorptiveDataSubset::Write(std::ostream& os) {
  SAdsorptiveData& d = *data_;
  auto put = [&](auto v) { zad::WriteLE(os, v); };
  auto q = [&](const TFormattedNumeric<double>& x) { zad::WriteLE(os, x.GetValue()); };
  d.name.Write(os);
  d.mnemonic.Write(os);
  put(static_cast<uint16_t>(d.dosingMode));
  q(d.maxManifoldPressure);
  put(d.psatFromTable);
  q(d.nonIdeality);
  q(d.densityConversionFactor);
  put(d.hardSphereDiameter);
  q(d.crossSectionalArea);
  q(d.molecularWeight);
  q(d.mfcConstant);
  {
    SStreamRef ref(&os);
    ::Serialize(ref, d.psatVsT);
  }
  d.referenceFluid.Write(os);
  put(static_cast<uint16_t>(d.compressibilityCorrection));
  put(static_cast<uint16_t>(d.vaporPressureRelation));
  q(d.antoineA);
  q(d.antoineB);
  q(d.antoineC);
  q(d.antoineTMin);
  q(d.antoineTMax);
  {
    SStreamRef ref(&os);
    ::Serialize(ref, d.massSpecChannels);
  }
  put(d.channelFactors.GetCount());
  for (double f : d.channelFactors) put(f);
  {
    SStreamRef ref(&os);
    ::Serialize(ref, d.compressibility);
  }
  put(d.chargeFromInlet);
  put(d.purify);
  put(d.controlVaporTemp);
  q(d.vaporSourceTemp);
  q(d.thermalConductivity);
  auto shorts = [](const auto& values) {
    std::vector<int16_t> v;
    for (const auto& e : values) v.push_back(static_cast<int16_t>(e.GetValue()));
    return v;
  };
  WriteShortVector(os, shorts(d.massSpectrumMZ));
  WriteShortVector(os, shorts(d.massSpectrumIntensity));
  put(d.isBlend);
  q(d.activeGasConcentration);
  d.balanceGas.Write(os);
  d.activeGas.Write(os);
  WriteShortVector(os, std::vector<int16_t>(d.extraComponentUsed.begin(), d.extraComponentUsed.end()));
  put(static_cast<uint32_t>(d.extraComponentName.size()));
  for (const auto& s : d.extraComponentName) s.Write(os);
  put(static_cast<uint32_t>(d.extraComponentConcentration.size()));
  for (const auto& c : d.extraComponentConcentration) q(c);
  return os.good();
}

int CAdsorptiveDataSubset::WriteToFile(CSubsetFile* file) {
  if (!CCoordSubset::WriteToFile(file)) return 0;
  if (!GetParent() && file) {
    file->SetAttribute(FATTR_ADS_MNEMONIC, data_->mnemonic);
    file->SetAttribute(FATTR_ADS_BLEND, CStr(std::to_wstring(static_cast<int>(data_->isBlend)).c_str()));
    file->SetAttribute(FATTR_ADS_DOSING, CStr(std::to_wstring(static_cast<int>(data_->dosingMode)).c_str()));
    WriteRootAttributes(*file, CStr(u"AdsProp"));  // 0, 1, 2, 4 (the name), then the flush
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Defaults and files

void CAdsorptiveDataSubset::LoadDefaultsForMnemonic(const CStr& mnemonic) {
  const CStr fresh(IDS_NEW_ADSORPTIVE_NAME);
  if (data_->name != fresh || RecursionDepth > 0) return;
  CFileSpec path = FindAdsorptiveFile(mnemonic);
  if (path.IsEmpty()) return;
  CFileManager* fm = CFileManager::Get();
  if (!fm) return;
  const CSubsetOptions& runOptions = GetSubsetOptions();
  const int options = (runOptions.IsOn(8209) ? 1 : 0) | (runOptions.IsOn(8210) ? 2 : 0);
  // Within one stable-files run the file's answer is the run's first one.
  SRunMemo* memo = RecursionDepth == 0 ? RunMemo() : nullptr;
  if (memo) {
    for (const SRunDefaults& d : memo->defaults)
      if (d.options == options && d.native == path.NativePath()) {
        if (d.data) *data_ = *d.data;
        return;
      }
  }
  auto remember = [&](std::shared_ptr<const SAdsorptiveData> data) {
    if (memo) memo->defaults.push_back({path.NativePath(), options, std::move(data)});
  };
  if (fm->GetCachedAttribute(path, FATTR_ADS_NAME) == fresh) {
    remember(nullptr);
    return;
  }
  // A sample without its own record of a gas takes the gas file's; SPC and
  // batch runs open thousands of samples, so a file once read is kept for
  // as long as it stays the same file (time to the nanosecond, size, inode)
  // and the two options that shape a fresh record stay as they were. A file
  // changed within the last second is read every time: a second change in
  // the same clock tick would not show in its time.
  const std::string native = path.NativePath();
  SDefaultsKey key;
  struct stat st {};
  const bool keyed = ::stat(native.c_str(), &st) == 0;
  if (keyed) {
    key.mtimeNs = static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    key.size = static_cast<int64_t>(st.st_size);
    key.inode = static_cast<uint64_t>(st.st_ino);
    key.options = options;
    const std::lock_guard<std::mutex> lock(DefaultsMutex());
    const auto it = DefaultsCache().find(native);
    if (it != DefaultsCache().end() && it->second.first == key) {
      *data_ = *it->second.second;
      remember(it->second.second);
      return;
    }
  }
  ++RecursionDepth;
  {
    CAdsorptiveDataSubset source(path, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
    if (!source.IsValid()) {
      remember(nullptr);
    } else {
      *data_ = *source.data_;
      auto kept = std::make_shared<const SAdsorptiveData>(*source.data_);
      remember(kept);
      timespec now {};
      ::clock_gettime(CLOCK_REALTIME, &now);
      const int64_t nowNs = static_cast<int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
      if (keyed && nowNs - key.mtimeNs > 1000000000) {
        const std::lock_guard<std::mutex> lock(DefaultsMutex());
        DefaultsCache()[native] = {key, std::move(kept)};
      }
    }
  }
  --RecursionDepth;
}

std::unique_ptr<CAdsorptiveDataSubset> OpenAdsorptiveFile(const CStr& mnemonic) {
  CFileSpec path = FindAdsorptiveFile(mnemonic);
  if (path.IsEmpty()) return nullptr;
  return MakeAdsorptiveFileSubset(path, HRX_READER);
}

std::unique_ptr<CAdsorptiveDataSubset> MakeAdsorptiveFileSubset(const CFileSpec& path, EHrxState state) {
  return std::make_unique<CAdsorptiveDataSubset>(path, state, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
}

CAdsorptiveDataSubset* CreateAdsorptiveFileSubset(const CFileSpec& path, EHrxState state) {
  return MakeAdsorptiveFileSubset(path, state).release();
}

// ---------------------------------------------------------------------------
// Properties

void CAdsorptiveDataSubset::ResetCompressibilityTable() {
  CopyCompressibilityTable(data_->compressibility.table, CGasCompressibilityTable());
}

IMSMZRatio CAdsorptiveDataSubset::GetMainMZRatio() const {
  const auto& mz = data_->massSpectrumMZ;
  const auto& in = data_->massSpectrumIntensity;
  if (mz.empty() || in.empty()) return IMSMZRatio(0);
  size_t best = 0;
  for (size_t i = 1; i < in.size(); ++i)
    if (in[i].GetValue() > in[best].GetValue()) best = i;
  return best < mz.size() ? mz[best] : IMSMZRatio(0);
}

DActiveGasPctConc CAdsorptiveDataSubset::GetActiveGasConcentration() const {
  return DActiveGasPctConc(IsBlend() ? data_->activeGasConcentration.GetValue() : 0.0);
}

bool CAdsorptiveDataSubset::IsComponentUsed(uint32_t i) const {
  return i < data_->extraComponentUsed.size() && data_->extraComponentUsed[i] != 0;
}

const CStr& CAdsorptiveDataSubset::GetComponentName(uint32_t i) const {
  return data_->extraComponentName[i < data_->extraComponentName.size() ? i : 0];
}

const DActiveGasPctConc& CAdsorptiveDataSubset::GetComponentConcentration(uint32_t i) const {
  return data_->extraComponentConcentration[i < data_->extraComponentConcentration.size() ? i : 0];
}

DManifoldPress CAdsorptiveDataSubset::GetMaxManifoldPressure(double t) {
  DManifoldPress p = data_->maxManifoldPressure;
  CGasCompressibilityTable& table = data_->compressibility.table;
  if (data_->compressibilityCorrection == kCorrectionFromData && !table.IsEmpty() && t != 0) {
    double ps = 0;
    if (table.GetSaturationPressure(ps, t, false) || table.GetSaturationPressure(ps, t, true))
      p = DManifoldPress(std::min(ps * 0.975, p.GetValue()));
  }
  return p;
}

double CAdsorptiveDataSubset::GetDensityConversionFactor(double t, CGasCompressibilityBase* source,
                                                          EDCFSource* sourceOut) {
  if (data_->compressibilityCorrection != kCorrectionFromData && !liveReference_) {
    if (sourceOut) *sourceOut = kDCFEntered;
    return data_->densityConversionFactor.GetValue();
  }
  const double v = source ? source->GetLiquidMolarVolume(t) : 0.0;
  const double dcf = v / 22414.0;
  if (sourceOut) *sourceOut = dcf > 0 ? kDCFFromSource : kDCFNoLiquidVolume;
  return dcf < 0 ? 0.0 : dcf;
}

double CAdsorptiveDataSubset::GetSaturationPressure(double t) {
  SAdsorptiveData& d = *data_;
  double p = 0.0;
  if (d.vaporPressureRelation == kVaporPressureFromData) {
    if (!d.compressibility.table.GetSaturationPressure(p, t, false)) p = 0.0;
  } else if (d.vaporPressureRelation == kVaporPressureAntoine) {
    const double c = d.antoineC.GetValue();
    if (t < d.antoineTMin.GetValue() || t > d.antoineTMax.GetValue() || std::fabs(t + c) <= kFloatEpsilon) {
      p = 0.0;
    } else {
      const double bar = std::pow(10.0, d.antoineA.GetValue() - d.antoineB.GetValue() / (t + c));
      p = bar / 0.00133322;  // the bar choice of the gas-pressure unit
    }
  }
  return std::fabs(p) <= kFloatEpsilon ? 0.0 : p;
}

void CAdsorptiveDataSubset::CheckReferenceCompressibility(CGasCompressibilityBase* source, double t) {
  liveReference_ = 1;
  if (data_->psatFromTable || !source) return;
  double p = 0;
  data_->psatFromTable = (t >= source->GetCriticalTemperature() || !source->GetSaturationPressure(p, t, false)) ? 1 : 0;
}

CReportItem* CAdsorptiveDataSubset::AddReportTable(CReportModel* model, CReportItem* anchor) {
  return AddLabelledReportTable(model, anchor, true);
}

CReportItem* CAdsorptiveDataSubset::AddLabelledReportTable(CReportModel* model, CReportItem* anchor, bool showLabels) {
  // A page given as the anchor takes the table at its top; only without a
  // page or an item on one does the record open a page of its own.
  auto* page = dynamic_cast<CReportPageData*>(anchor);
  if (page) anchor = nullptr;
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  if (!page && (!item || !item->GetPage()) && model) page = model->AddPage(GetName()).get();
  return AddAdsorptiveReportTable(*data_, anchor, page, GetSubsetOptions(), false, showLabels);
}
