#include "gasads/ImportedAnalysis.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "adsorptive/NISTRefProp.h"
#include "core/FormatText.h"
#include "models/GasEOS.h"

namespace NTarvex {
namespace {

constexpr size_t kHeaderBytes = 366;
constexpr size_t kSampleBlockBytes = 132;
constexpr size_t kRunHeaderBytes = 760;

// Little-endian fields of a stream; a field that cannot be read is 0.
class CReader {
 public:
  explicit CReader(std::istream& in) : in_(in) {}
  bool Good() const { return static_cast<bool>(in_); }
  void Skip(size_t n) {
    if (in_) in_.ignore(static_cast<std::streamsize>(n));
    if (in_ && in_.gcount() != static_cast<std::streamsize>(n)) in_.setstate(std::ios::failbit);
  }
  bool Bytes(void* out, size_t n) {
    std::memset(out, 0, n);
    if (in_) in_.read(static_cast<char*>(out), static_cast<std::streamsize>(n));
    return static_cast<bool>(in_);
  }
  int16_t I16() {
    uint8_t b[2];
    Bytes(b, 2);
    return static_cast<int16_t>(b[0] | b[1] << 8);
  }
  uint32_t U32() {
    uint8_t b[4];
    Bytes(b, 4);
    return static_cast<uint32_t>(b[0]) | static_cast<uint32_t>(b[1]) << 8 | static_cast<uint32_t>(b[2]) << 16 |
           static_cast<uint32_t>(b[3]) << 24;
  }
  float F32() {
    const uint32_t u = U32();
    float f;
    std::memcpy(&f, &u, 4);
    return f;
  }
  double F64() {
    uint8_t b[8];
    Bytes(b, 8);
    uint64_t u = 0;
    for (int i = 7; i >= 0; --i) u = u << 8 | b[i];
    double d;
    std::memcpy(&d, &u, 8);
    return d;
  }
  // An n-byte text of the 8-bit code page, ending at its first NUL.
  CStr Text(size_t n) {
    std::string raw(n, '\0');
    Bytes(raw.data(), n);
    std::u16string text;
    for (char c : raw) {
      if (c == '\0') break;
      text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
    }
    return CStr(text);
  }

 private:
  std::istream& in_;
};

double CelsiusToK(int16_t c) { return c + kCelsiusOffset; }

// Z of a gas, 1 where its equation has no gas root.
double ZOf(CGasCompressibilityBase& gas, double pMmHg, double t) {
  const double z = gas.LookupZ(pMmHg, t);
  return z > 0 && std::isfinite(z) ? z : 1.0;
}

// cm3 STP of gas at P (mmHg), V (cm3) and T (K).
double StpVolumeFromPVT(double p, double v, double t, CGasCompressibilityBase& gas) {
  return p * v / (ZOf(gas, p, t) * t) * kCelsiusOffset / 760.0;
}

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// The equation of state of the gas a file names by its name or mnemonic.
const CGasEOS* FindGas(const CStr& name) {
  const std::string wanted = Lower(name.ToUtf8());
  if (wanted.empty()) return nullptr;
  for (const std::string& m : CGasEOS::Mnemonics())
    if (const CGasEOS* eos = CGasEOS::Find(m))
      if (Lower(eos->GetMnemonic()) == wanted || Lower(eos->GetName()) == wanted) return eos;
  return nullptr;
}

bool AllFinite(const std::vector<double>& v) {
  return std::all_of(v.begin(), v.end(), [](double x) { return std::isfinite(x); });
}

}  // namespace

bool SData::Read(std::istream& in) {
  CReader r(in);
  i0 = r.I16();
  i1 = r.I16();
  for (double& v : d) v = r.F64();
  if (extended)
    for (double& v : e) v = r.F64();
  if (d[3] < kCelsiusOffset) {
    for (int i : {3, 5, 7, 9, 11}) d[i] += kCelsiusOffset;
    if (extended) e[3] += kCelsiusOffset;
  }
  return r.Good();
}

double SData::GetHeliumFreeSpace(const SRunHeader& h, CGasCompressibilityBase& helium) const {
  const bool ext = extended && e[2] != 0;
  const double v = zeroCorrected ? h.volume2 : h.volume1;
  const double ta = ext ? e[2] : d[9];
  double a, b;
  if (zeroCorrected && d[1] != 0 && d[10] != 0) {
    a = d[1] - d[4];
    b = (ext ? e[1] : d[10]) - d[4];
  } else {
    a = d[6] - d[2];
    b = (ext ? e[0] : d[8]) - d[2];
  }
  const double c = zeroCorrected ? b : d[10] - d[4];
  const double z1 = ZOf(helium, BarToMmHg(a), d[7]);
  const double z2 = ZOf(helium, BarToMmHg(b), ta);
  const double z3 = ZOf(helium, BarToMmHg(c), ta);
  return v * (kCelsiusOffset / ta) * (ta / (z1 * d[7]) * a / c - b / (z2 * c) - stemVolume / (z3 * v));
}

SData::SDose SData::GetDoseAmounts(const SRunHeader& h, CGasCompressibilityBase& adsorptive) const {
  const bool ext = extended;
  double x, y, v;
  if (zeroCorrected && d[1] != 0 && d[10] != 0) {
    x = d[1] - d[4];
    y = (ext ? e[1] : d[10]) - d[4];
    v = h.volume2;
  } else if (zeroCorrected) {
    x = d[6] - d[2];
    y = (ext ? e[0] : d[8]) - d[2];
    v = h.volume1;
  } else {
    x = d[6];
    y = d[8];
    v = h.volume1;
  }
  const double ta = ext ? e[2] : d[9];
  SDose out;
  out.pressure = zeroCorrected ? BarToMmHg(y) : BarToMmHg(d[10] - d[4]);
  out.dose = StpVolumeFromPVT(BarToMmHg(x), v, d[7], adsorptive) - StpVolumeFromPVT(BarToMmHg(y), v, ta, adsorptive);
  out.stemAmount = StpVolumeFromPVT(out.pressure, stemVolume, ta, adsorptive);
  out.temperature = ext ? e[3] : d[11];
  return out;
}

int ReadDataFile(const CFileSpec& file, uint16_t run, SFileContents& contents) {
  contents = SFileContents();
  if (!file.FileExists()) return kMissing;
  // A file that cannot be opened (or is no file) is said to be so, not
  // taken for an old version.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(file.NativePath(), ec)) return kUnreadable;
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (!in) return kUnreadable;
  const auto size = std::filesystem::file_size(file.NativePath(), ec);
  const uint64_t fileBytes = ec ? 0 : static_cast<uint64_t>(size);
  CReader r(in);
  r.I16();
  contents.headerText1 = r.Text(32);
  contents.headerText2 = r.Text(32);
  const CStr version = r.Text(10);
  const char16_t v0 = version.Std().empty() ? u'\0' : version.Std()[0];
  contents.version = v0 >= u'0' && v0 <= u'9' ? v0 - u'0' : 0;
  contents.dateText = r.Text(12);
  r.Skip(16 + 4 + 4 + 4 + 12 + 238);
  // A file shorter than its header part is cut short, whatever version its
  // zeros would name.
  if (!r.Good()) return kDamaged;
  if (contents.version < 5) return kOldVersion;
  const bool extended = contents.version >= 7;
  const bool zeroCorrected = contents.version >= 6;
  contents.stemVolume = zeroCorrected ? 3.5 : 7.0;
  for (CStr& t : contents.sampleText) t = r.Text(32);
  contents.sampleMass = r.F32();
  r.Skip(3 * kSampleBlockBytes);
  const size_t texts = contents.version >= 7 ? 19 : 15;
  r.Skip(texts * 12 + texts * 8);
  const int16_t runs = r.I16();
  if (!r.Good()) return kDamaged;
  contents.runCount = runs <= 0 ? 1 : runs;
  if (run >= contents.runCount) return kDamaged;

  const uint64_t recordBytes = SData::SizeFor(extended);
  uint64_t position = kHeaderBytes + 4 * kSampleBlockBytes + texts * 20 + 2;
  for (uint16_t j = 0; j <= run; ++j) {
    SRunHeader& h = contents.run;
    h = SRunHeader();
    h.temperature1 = CelsiusToK(r.I16());
    r.Skip(8 + 12 + 400 + 8);
    h.timeText = r.Text(10);
    h.adsorptiveName = r.Text(40);
    uint8_t flag = 0;
    r.Bytes(&flag, 1);
    h.flag = flag != 0;
    r.Skip(1 + 204);
    h.temperature2 = CelsiusToK(r.I16());
    r.Skip(4 + 4 + 4 + 16 + 16);
    h.volume1 = r.F32();
    h.volume2 = r.F32();
    r.Skip(8 + 12);
    const uint32_t groups = r.U32();
    if (!r.Good()) return kDamaged;
    position += kRunHeaderBytes + 4;
    // A group count that the rest of the file cannot hold is damage, found
    // before anything is read or kept for it.
    const uint64_t need = static_cast<uint64_t>(groups) * 4 * recordBytes;
    if (position > fileBytes || need > fileBytes - position) return kDamaged;
    position += need;
    if (j == run) contents.points.reserve(groups);
    SData scratch;
    scratch.extended = extended;
    scratch.zeroCorrected = zeroCorrected;
    scratch.stemVolume = contents.stemVolume;
    for (uint32_t g = 0; g < groups; ++g)
      for (int k = 0; k < 4; ++k) {
        if (j == run && k == 0) {
          auto p = std::make_shared<SData>(scratch);
          if (!p->Read(in)) return kDamaged;
          contents.points.push_back(std::move(p));
        } else if (!scratch.Read(in)) {
          return kDamaged;
        }
      }
  }
  return kComplete;
}

SRunCounts RunCountsOf(const CFileSpec& file) {
  // A run past every run a header can name: the reading stops right after
  // the run count.
  SFileContents contents;
  ReadDataFile(file, std::numeric_limits<uint16_t>::max(), contents);
  SRunCounts counts;
  if (contents.runCount <= 0) return counts;
  counts.counted = contents.runCount;
  // Walk the runs by their sizes alone: a run is held when its header, its
  // group count and every group that count names lie inside the file. A
  // damaged count does not become thousands of runs, each refused on its own.
  std::error_code ec;
  const auto size = std::filesystem::file_size(file.NativePath(), ec);
  std::ifstream in(file.NativePath(), std::ios::binary);
  if (ec || !in) return counts;
  const uint64_t fileBytes = static_cast<uint64_t>(size);
  const uint64_t texts = contents.version >= 7 ? 19 : 15;
  const uint64_t recordBytes = SData::SizeFor(contents.version >= 7);
  uint64_t position = kHeaderBytes + 4 * kSampleBlockBytes + texts * 20 + 2;
  while (counts.held < counts.counted) {
    if (position + kRunHeaderBytes + 4 > fileBytes) break;
    in.seekg(static_cast<std::streamoff>(position + kRunHeaderBytes));
    unsigned char b[4] = {};
    if (!in.read(reinterpret_cast<char*>(b), 4)) break;
    const uint64_t groups = uint64_t(b[0]) | uint64_t(b[1]) << 8 | uint64_t(b[2]) << 16 | uint64_t(b[3]) << 24;
    position += kRunHeaderBytes + 4;
    const uint64_t need = groups * 4 * recordBytes;
    if (need > fileBytes - position) break;
    position += need;
    ++counts.held;
  }
  return counts;
}

int RunCountOf(const CFileSpec& file) {
  const SRunCounts counts = RunCountsOf(file);
  return std::max(1, counts.held);
}

CFileSpec HeliumFileOf(const CFileSpec& dataFile) {
  CFileSpec helium = dataFile;
  helium.SetExtension(CStr(u".HiHe"));
  const std::string wanted = Lower(dataFile.GetStem().ToUtf8() + ".hihe");
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(dataFile.NativePath()).parent_path();
  for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (Lower(name) == wanted && it->is_regular_file(ec)) return CFileSpec::FromNative(it->path().string());
  }
  return helium;
}

int64_t StartTimeOf(const CStr& dateText, const CStr& timeText) {
  int month = 0, day = 0, year = 0, hours = 0, minutes = 0, seconds = 0;
  std::sscanf(dateText.ToUtf8().c_str(), "%d-%d-%d", &month, &day, &year);
  std::sscanf(timeText.ToUtf8().c_str(), "%d:%d:%d", &hours, &minutes, &seconds);
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_hour = hours;
  tm.tm_min = minutes;
  tm.tm_sec = seconds;
  tm.tm_isdst = -1;
  const std::time_t t = std::mktime(&tm);
  return t < 0 ? 0 : static_cast<int64_t>(t);
}

CImportedAnalysis::CImportedAnalysis(const CFileSpec& dataFile, uint16_t run) : run_(run) {
  if (!dataFile.FileExists()) {
    dataStatus_ = kMissing;
    return;
  }
  const CGasEOS* heliumEos = CGasEOS::Find("He");
  if (!heliumEos) {
    heliumStatus_ = dataStatus_ = kNoLibrary;
    return;
  }
  CGasEOSCompressibility helium(*heliumEos);
  SFileContents h;
  heliumStatus_ = ReadDataFile(HeliumFileOf(dataFile), run, h);
  if (heliumStatus_ != kMissing && heliumStatus_ != kComplete) {
    version_ = h.version;
    return;
  }
  if (h.points.size() == 2) {
    const double fs1 = h.points[0]->GetHeliumFreeSpace(h.run, helium);
    const double fs2 = h.points[1]->GetHeliumFreeSpace(h.run, helium);
    heliumTemperature_ = h.run.temperature2;
    // A negative free space (or none at all from values that give no
    // number) counts as none.
    freeSpace1_ = std::isfinite(fs1) ? std::max(0.0, fs1) : 0.0;
    freeSpace2_ = std::isfinite(fs2) ? std::max(0.0, fs2) : 0.0;
  }

  SFileContents s;
  dataStatus_ = ReadDataFile(dataFile, run, s);
  version_ = s.version;
  if (dataStatus_ != kComplete) return;
  adsorptiveName_ = s.run.adsorptiveName;
  runCount_ = static_cast<uint16_t>(s.runCount);
  stemVolume_ = s.stemVolume;
  sampleMass_ = s.sampleMass;
  headerText2_ = s.headerText2;
  sampleText1_ = s.sampleText[0];
  sampleText2_ = s.sampleText[1];
  startTime_ = StartTimeOf(s.dateText, s.run.timeText);

  // The program's own equations of state first; a gas they do not cover is
  // asked of the reference property library where one is installed.
  std::unique_ptr<CGasCompressibilityBase> gasOwner;
  if (const CGasEOS* gasEos = FindGas(adsorptiveName_)) {
    gasOwner = std::make_unique<CGasEOSCompressibility>(*gasEos);
    mnemonic_ = CStr::FromUtf8(gasEos->GetMnemonic());
  } else {
    libraryInstalled_ = IsRefPropInstalled();
    if (libraryInstalled_) {
      auto fromLibrary = std::make_unique<CNISTRefPropCompressibility>(adsorptiveName_);
      if (fromLibrary->HasConstants() && fromLibrary->GetMolarMass() > 0) {
        libraryFluid_ = fromLibrary->GetFluidName();
        mnemonic_ = adsorptiveName_;
        gasOwner = std::move(fromLibrary);
      }
    }
  }
  if (!gasOwner) {
    dataStatus_ = kUnknownGas;
    return;
  }
  CGasCompressibilityBase& gas = *gasOwner;
  molarMass_ = gas.GetMolarMass();

  // A run without points has no isotherm and no analysis temperature.
  if (s.points.empty()) {
    dataStatus_ = kNoPoints;
    return;
  }
  double cumulative = 0, temperatureSum = 0;
  for (size_t i = 0; i < s.points.size(); ++i) {
    const SData::SDose p = s.points[i]->GetDoseAmounts(s.run, gas);
    double b = p.dose;
    if (version_ == 6 && i > 0) b = p.dose - pressures_[i - 1] * kVersion6Reduction;
    cumulative += b;
    temperatureSum += p.temperature;
    pressures_.push_back(p.pressure);
    quantities_.push_back(cumulative - p.stemAmount);
  }
  double maximum = 0.0;
  for (size_t i = 0; i < pressures_.size(); ++i)
    if (pressures_[i] >= maximum) {
      maximum = pressures_[i];
      highest_ = static_cast<uint32_t>(i);
    }
  analysisTemperature_ = temperatureSum / static_cast<double>(s.points.size());
  if (!std::isfinite(analysisTemperature_) || analysisTemperature_ <= 0 || !AllFinite(pressures_) ||
      !AllFinite(quantities_)) {
    // Temperatures or volumes of 0 in the run: no isotherm can be made.
    dataStatus_ = kBadValues;
    pressures_.clear();
    quantities_.clear();
    highest_ = 0;
    analysisTemperature_ = kCelsiusOffset;
    return;
  }
  if (gas.GetCriticalTemperature() > analysisTemperature_) {
    double psat = 0;
    if (gas.GetSaturationPressure(psat, analysisTemperature_, false) && std::isfinite(psat) && psat > 0) {
      saturationPressure_ = psat;
      poComputed_ = true;
    }
  }
}

CStr CImportedAnalysis::GetPropertySourceText() const {
  if (UsesPropertyLibrary()) return FormatTextWith(CStr(IDS_FROM_LIBRARY), libraryFluid_.ToWide());
  return CStr();
}

CStr CImportedAnalysis::GetImportErrorText(const CFileSpec& dataFile) const {
  const std::wstring helium = HeliumFileOf(dataFile).GetCompactPath(54).ToWide();
  const std::wstring data = dataFile.GetCompactPath(54).ToWide();
  switch (heliumStatus_) {
    case kDamaged: return FormatTextWith(CStr(IDS_FILE_DAMAGED), helium);
    case kOldVersion: return FormatTextWith(CStr(IDS_FILE_VERSION), helium, version_);
    case kUnreadable: return FormatTextWith(CStr(IDS_FILE_UNREADABLE), helium);
    case kNoLibrary:
    case kUnknownGas: return CStr(IDS_NO_PROPERTIES);
    default: break;
  }
  switch (dataStatus_) {
    case kMissing:
    case kDamaged: return FormatTextWith(CStr(IDS_FILE_DAMAGED), data);
    case kNoLibrary: return CStr(IDS_NO_PROPERTIES);
    case kUnknownGas:
      return FormatTextWith(CStr(libraryInstalled_ ? IDS_GAS_NOT_IN_LIBRARY : IDS_GAS_NO_LIBRARY),
                            adsorptiveName_.ToWide());
    case kOldVersion: return FormatTextWith(CStr(IDS_FILE_VERSION), data, version_);
    case kUnreadable: return FormatTextWith(CStr(IDS_FILE_UNREADABLE), data);
    case kNoPoints: return FormatTextWith(CStr(IDS_RUN_EMPTY), data);
    case kBadValues: return FormatTextWith(CStr(IDS_RUN_BAD_VALUES), data);
    default: return CStr();
  }
}

}  // namespace NTarvex
