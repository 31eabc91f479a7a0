#include "adsorptive/AdsorptiveInterchange.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/FormatText.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportDateTime.h"
#include "services/ProtectedFile.h"

namespace {

using rapidjson::Value;
using Alloc = rapidjson::MemoryPoolAllocator<rapidjson::CrtAllocator>;

constexpr uint16_t kAttrAdsName = 4;
// Stored hard-sphere diameters are in angstrom, the file's in nanometres.
constexpr double kAngstromToNm = 0.1;
constexpr size_t kMinComponents = 2;
constexpr size_t kMaxComponents = 6;

const char* const kPureGasKeys[] = {"molecular weight",     "cross-sectional area", "hard-sphere diameter",
                                    "thermal conductivity", "MFC constant",         "mass spectrum"};
const char* const kTableKeys[] = {"Tcrit", "Pcrit",  "Ttrip", "Ptrip",           "temperature",
                                  "Psat",  "Psub",   "surface tension", "liquid molar volume", "pressure"};
const char* const kDosingMethods[] = {"normal", "from Psat", "from sample port", "vapor"};

// The reader's error: the message id and its arguments.
class fpi_read_exception : public std::runtime_error {
 public:
  explicit fpi_read_exception(SFpiMessage m) : std::runtime_error(""), message(std::move(m)) {}
  SFpiMessage message;
};

CStr Ansi(const char* s) {
  CStr t;
  t = s;
  return t;
}
CStr Int(long long v) { return CStr::FromUtf8(std::to_string(v)); }

[[noreturn]] void Fail(unsigned id, std::vector<CStr> args = {}) { throw fpi_read_exception(SFpiMessage{id, std::move(args)}); }

bool JsonTextEquals(const Value& v, const char* text) {
  return v.IsString() && std::string_view(v.GetString(), v.GetStringLength()) == text;
}

const Value* FindJsonMember(const Value& o, const char* key) {
  auto it = o.FindMember(key);
  return it == o.MemberEnd() ? nullptr : &it->value;
}

template <class Keys>
void RequireJsonMembers(const Value& o, const Keys& keys, bool present) {
  for (const char* k : keys)
    if ((FindJsonMember(o, k) != nullptr) != present) Fail(present ? IDS_FPI_MISSING : IDS_FPI_NOT_ALLOWED, {Ansi(k)});
}
void RequireJsonMembers(const Value& o, std::initializer_list<const char*> keys, bool present) {
  RequireJsonMembers<std::initializer_list<const char*>>(o, keys, present);
}

void RequireJsonType(bool ok, const CStr& key, const char* type) {
  if (!ok) Fail(IDS_FPI_TYPE, {key, Ansi(type)});
}

double GetJsonNumber(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsNumber(), Ansi(key), "double");
  return v->GetDouble();
}
bool GetJsonBool(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsBool(), Ansi(key), "bool");
  return v->IsTrue();
}
CStr GetJsonText(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsString(), Ansi(key), "string");
  return Ansi(v->GetString());
}
const Value& GetJsonArray(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsArray(), Ansi(key), "array");
  return *v;
}
const Value& GetJsonObject(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsObject(), Ansi(key), "object");
  return *v;
}
double GetJsonElementNumber(const Value& a, rapidjson::SizeType i) {
  RequireJsonType(a[i].IsNumber(), Int(i), "double");
  return a[i].GetDouble();
}

EDosingMode ParseDosingMethod(const Value& o, const char* key) {
  const Value* v = FindJsonMember(o, key);
  RequireJsonType(v && v->IsString(), Ansi(key), "string");
  for (uint16_t m = 0; m < std::size(kDosingMethods); ++m)
    if (JsonTextEquals(*v, kDosingMethods[m])) return static_cast<EDosingMode>(m);
  Fail(IDS_FPI_METHOD, {Ansi(v->GetString())});
}

// A blend concentration outside 0 to 100 % is refused, naming the key: the
// balance gas takes what the others leave, and would be given a share above
// 100 % or below nothing. Other values are stored as the file gives them.
template <class Q>
void StoreConcentration(Q& q, double value, const char* key) {
  const CFmtNum& f = q.GetFmt();
  if (!std::isfinite(value) || !f.IsInRange(value))
    Fail(IDS_FPI_OUT_OF_RANGE, {f.Format(value), Ansi(key), f.Format(f.minimum), f.Format(f.maximum)});
  q.SetValue(value);
}

void ReadJsonCommon(const Value& root, SAdsorptiveData& d) {
  if (!root.IsObject()) Fail(IDS_FPI_NOT_OBJECT);
  RequireJsonMembers(root, {"name", "mnemonic", "version", "correct FS", "dosing"}, true);
  d.name = GetJsonText(root, "name");
  d.mnemonic = GetJsonText(root, "mnemonic");
  const CStr version = GetJsonText(root, "version");
  if (!JsonTextEquals(root["version"], "8")) Fail(IDS_FPI_VERSION, {version});
  d.compressibility.CorrectFreeSpace = GetJsonBool(root, "correct FS") ? 1 : 0;

  const Value& dosing = GetJsonObject(root, "dosing");
  RequireJsonMembers(dosing, {"max pressure", "method"}, true);
  d.maxManifoldPressure.SetValue(GetJsonNumber(dosing, "max pressure"));
  d.dosingMode = ParseDosingMethod(dosing, "method");
  d.chargeFromInlet = GetJsonBool(dosing, "charge from inlet") ? 1 : 0;
  d.purify = GetJsonBool(dosing, "purify") ? 1 : 0;
  d.vaporSourceTemp.SetValue(GetJsonNumber(dosing, "vapor source temp"));
  d.controlVaporTemp = GetJsonBool(dosing, "control vapor temp") ? 1 : 0;

  const Value& vp = GetJsonObject(root, "vapor pressure");
  d.vaporPressureRelation = GetJsonBool(vp, "calculate") ? kVaporPressureAntoine : kVaporPressureFromData;
  const Value& abc = GetJsonArray(vp, "Antoine coefficients");
  if (abc.Size() != 3) Fail(IDS_FPI_ANTOINE_COUNT, {Int(abc.Size())});
  d.antoineA.SetValue(GetJsonElementNumber(abc, 0));
  d.antoineB.SetValue(GetJsonElementNumber(abc, 1));
  d.antoineC.SetValue(GetJsonElementNumber(abc, 2));
  const Value& range = GetJsonArray(vp, "temp range");
  if (range.Size() != 2) Fail(IDS_FPI_RANGE_COUNT, {Int(range.Size())});
  d.antoineTMin.SetValue(GetJsonElementNumber(range, 0));
  d.antoineTMax.SetValue(GetJsonElementNumber(range, 1));
}

void ReadJsonProperties(const Value& root, SAdsorptiveData& d) {
  RequireJsonMembers(root, kPureGasKeys, true);
  d.molecularWeight.SetValue(GetJsonNumber(root, "molecular weight"));
  d.crossSectionalArea.SetValue(GetJsonNumber(root, "cross-sectional area"));
  d.hardSphereDiameter = GetJsonNumber(root, "hard-sphere diameter") / kAngstromToNm;
  d.thermalConductivity.SetValue(GetJsonNumber(root, "thermal conductivity"));
  d.mfcConstant.SetValue(GetJsonNumber(root, "MFC constant"));

  d.isBlend = 0;
  d.massSpectrumMZ.clear();
  d.massSpectrumIntensity.clear();
  const Value& spectrum = GetJsonArray(root, "mass spectrum");
  const CFmtNum& intensityFmt = MSIntensityFmt();
  const CStr basePeak = intensityFmt.Format(intensityFmt.maximum);
  bool hasBase = false;
  for (rapidjson::SizeType i = 0; i < spectrum.Size(); ++i) {
    const Value& peak = spectrum[i];
    RequireJsonType(peak.IsArray() && peak.Size() >= 2, Int(i), "array");
    RequireJsonType(peak[1].IsInt(), Int(1), "int");
    // Checked before it is narrowed to 16 bits, so 65536 cannot pass as 0.
    const int intensity = peak[1].GetInt();
    if (!intensityFmt.IsInRange(intensity)) Fail(IDS_FPI_INTENSITY, {intensityFmt.Format(intensity)});
    hasBase = hasBase || intensityFmt.Format(intensity) == basePeak;
    RequireJsonType(peak[0].IsInt(), Int(0), "int");
    // Any m/z the record's 16-bit list can hold is kept; a larger one
    // would be stored as another m/z.
    const int mz = peak[0].GetInt();
    constexpr int kLowest = std::numeric_limits<short>::min(), kHighest = std::numeric_limits<short>::max();
    if (mz < kLowest || mz > kHighest)
      Fail(IDS_FPI_OUT_OF_RANGE, {Int(mz), Ansi("mass spectrum"), Int(kLowest), Int(kHighest)});
    d.massSpectrumMZ.emplace_back(static_cast<short>(mz));
    d.massSpectrumIntensity.emplace_back(static_cast<short>(intensity));
  }
  if (spectrum.Size() == 0 || !hasBase) Fail(IDS_FPI_NO_BASE_PEAK);

  if (FindJsonMember(root, "non-ideality")) d.nonIdeality.SetValue(GetJsonNumber(root, "non-ideality"));
  RequireJsonMembers(root, {"use Kalrez", "number of atoms", "specific heat capacity"}, true);
  if (FindJsonMember(root, "compressibility")) {
    RequireJsonMembers(root, kTableKeys, true);
    const rapidjson::SizeType n = GetJsonArray(root, "temperature").Size();
    for (const char* k : {"Psat", "Psub", "surface tension", "liquid molar volume"})
      if (GetJsonArray(root, k).Size() != n) Fail(IDS_FPI_COLUMN_LENGTH, {Ansi(k)});
    const rapidjson::SizeType m = GetJsonArray(root, "pressure").Size();
    const Value& rows = GetJsonArray(root, "compressibility");
    if (rows.Size() != m) Fail(IDS_FPI_ROW_COUNT, {Int(rows.Size())});
    for (rapidjson::SizeType r = 0; r < m; ++r) {
      RequireJsonType(rows[r].IsArray(), Int(r), "array");
      if (rows[r].Size() != n) Fail(IDS_FPI_ROW_LENGTH, {Int(r + 1)});
    }
    // The table reader takes what is not a number as 0: refuse it here.
    for (const char* k : kTableKeys) {
      const Value& v = root[k];
      if (v.IsArray()) {
        for (rapidjson::SizeType i = 0; i < v.Size(); ++i) RequireJsonType(v[i].IsNumber(), Ansi(k), "double");
      } else {
        RequireJsonType(v.IsNumber(), Ansi(k), "double");
      }
    }
    for (rapidjson::SizeType r = 0; r < m; ++r)
      for (rapidjson::SizeType c = 0; c < n; ++c) RequireJsonType(rows[r][c].IsNumber(), Int(r), "double");
  }
  d.compressibility.table.ReadJson(root);
}

void ReadComponentName(const Value& element, const char* key, CStr& to) {
  to = GetJsonText(element, key);
  if (FindAdsorptiveFileByName(to).IsEmpty()) Fail(IDS_FPI_UNKNOWN_COMPONENT, {to});
}

void ReadJsonComposition(const Value& root, SAdsorptiveData& d) {
  RequireJsonMembers(root, kPureGasKeys, false);
  RequireJsonMembers(root, {"mass spectrum", "compressibility"}, false);
  RequireJsonMembers(root, kTableKeys, false);
  d.isBlend = 1;
  const Value& comp = GetJsonArray(root, "composition");
  if (comp.Size() < kMinComponents || comp.Size() > kMaxComponents) Fail(IDS_FPI_COMPONENT_COUNT, {Int(comp.Size())});
  for (rapidjson::SizeType i = 0; i < comp.Size(); ++i) RequireJsonType(comp[i].IsObject(), Int(i), "object");
  rapidjson::SizeType active = comp.Size();
  for (rapidjson::SizeType i = 0; i < comp.Size() && active == comp.Size(); ++i) {
    if (const Value* a = FindJsonMember(comp[i], "active")) {
      RequireJsonType(a->IsBool(), Ansi("active"), "bool");
      if (a->IsTrue()) active = i;
    }
  }
  if (active > 1) Fail(IDS_FPI_NO_ACTIVE_GAS);
  const Value& balance = comp[active == 0 ? 1 : 0];
  d.balanceGas = GetJsonText(balance, "name");
  d.activeGas = GetJsonText(comp[active], "name");
  StoreConcentration(d.activeGasConcentration, GetJsonNumber(comp[active], "concentration"), "concentration");
  if (FindAdsorptiveFileByName(d.balanceGas).IsEmpty()) Fail(IDS_FPI_UNKNOWN_COMPONENT, {d.balanceGas});
  if (FindAdsorptiveFileByName(d.activeGas).IsEmpty()) Fail(IDS_FPI_UNKNOWN_COMPONENT, {d.activeGas});

  NormalizeAdsorptiveLists(d);
  std::fill(d.extraComponentUsed.begin(), d.extraComponentUsed.end(), uint16_t{0});
  double sum = d.activeGasConcentration.GetValue();
  for (rapidjson::SizeType i = 2, j = 0; i < comp.Size(); ++i, ++j) {
    d.extraComponentUsed[j] = 1;
    ReadComponentName(comp[i], "name", d.extraComponentName[j]);
    StoreConcentration(d.extraComponentConcentration[j], GetJsonNumber(comp[i], "concentration"), "concentration");
    sum += d.extraComponentConcentration[j].GetValue();
  }
  // The balance gas takes what the others leave: never less than nothing.
  if (sum > 100.0 + 1e-9) Fail(IDS_FPI_BLEND_OVER_100, {ActiveGasPctConcFmt().Format(sum)});
}

// The first member (by its key) holding a number that is not finite.
bool FindNonFinite(const Value& v, const CStr& key, CStr& found) {
  if (v.IsDouble() && !std::isfinite(v.GetDouble())) {
    found = key;
    return true;
  }
  if (v.IsArray()) {
    for (const Value& e : v.GetArray())
      if (FindNonFinite(e, key, found)) return true;
  } else if (v.IsObject()) {
    for (const auto& m : v.GetObject())
      if (FindNonFinite(m.value, Ansi(m.name.GetString()), found)) return true;
  }
  return false;
}

Value Text(const CStr& s, Alloc& a) { return Value(s.GetAnsi(), a); }
Value Number(double x) { return Value(x); }

}  // namespace

CStr SFpiMessage::Text() const {
  boost::wformat f = FormatFromStringId(id);
  for (const CStr& a : args) f % a;
  return CStr(f);
}

CFileSpec FindAdsorptiveFileByName(const CStr& name) {
  CFileManager* fm = CFileManager::Get();
  if (!fm || !g_pFileSubsystem || name.IsEmpty()) return CFileSpec();
  const std::string folder = CFileSpec(g_pFileSubsystem->GetFileTypeFolder(0)).NativePath();
  std::vector<std::string> names;
  if (folder.empty() || plat::ListDir(folder, names) != 0) return CFileSpec();
  std::sort(names.begin(), names.end());
  for (const auto& n : names) {
    if (n.size() < 4) continue;
    std::string ext = n.substr(n.size() - 4);
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::toupper(c); });
    if (ext != ".ADP") continue;
    CFileSpec p = CFileSpec::FromNative(plat::JoinPath(folder, n));
    if (fm->GetCachedAttribute(p, kAttrAdsName) == name) return p;
  }
  return CFileSpec();
}

SFpiMessage ReadInterchangeJson(std::string_view json, SAdsorptiveData& data, bool readBlends) {
  rapidjson::Document doc;
  doc.Parse(json.data(), json.size());
  if (doc.HasParseError())
    return SFpiMessage{IDS_FPI_SYNTAX, {CStr(), Ansi(rapidjson::GetParseError_En(doc.GetParseError())),
                                        Int(static_cast<long long>(doc.GetErrorOffset()))}};
  const SAdsorptiveData before = data;
  try {
    ReadJsonCommon(doc, data);
    if (!doc.HasMember("composition")) ReadJsonProperties(doc, data);
    else if (readBlends) ReadJsonComposition(doc, data);
  } catch (const fpi_read_exception& e) {
    data = before;
    return e.message;
  }
  return {};
}

SFpiMessage ImportInterchangeFile(const CFileSpec& file, CAdsorptiveDataSubset& record, std::string_view salt,
                                  bool readBlends) {
  std::string content = ReadProtectedFile(file, salt);
  // A site's own salt signs the site's files; the files shipped with the
  // program keep the built-in one and must still open there.
  if (content.empty() && salt != NSecurity::kDefaultProtectedFileSalt)
    content = ReadProtectedFile(file, NSecurity::kDefaultProtectedFileSalt);
  if (content.empty()) return SFpiMessage{IDS_FPI_UNREADABLE, {file.GetFullPath()}};
  SFpiMessage m = ReadInterchangeJson(content, record.Data(), readBlends);
  if (m.id == IDS_FPI_SYNTAX) m.args[0] = file.GetFullPath();
  if (!m.Ok()) return m;
  SAdsorptiveData& d = record.Data();
  d.referenceFluid = file.GetFileName();
  if (!d.isBlend) d.activeGasConcentration.SetValue(0);
  return m;
}

void BuildInterchangeDocument(rapidjson::Document& doc, const CAdsorptiveDataSubset& record) {
  const SAdsorptiveData& d = record.Data();
  Alloc& a = doc.GetAllocator();
  doc.SetObject();
  doc.AddMember("name", Text(d.name, a), a);
  doc.AddMember("mnemonic", Text(d.mnemonic, a), a);
  doc.AddMember("version", "8", a);
  CReportDateTime now = CReportDateTime::Now();
  const CStr note = CStr(FormatFromText(CStr(u"Saved %s from %s")) % now.Format() % record.GetFileSpec().GetFullPath());
  doc.AddMember("note", Text(note, a), a);
  doc.AddMember("correct FS", Value(d.compressibility.CorrectFreeSpace != 0), a);

  Value dosing(rapidjson::kObjectType);
  dosing.AddMember("max pressure", Number(d.maxManifoldPressure.GetValue()), a);
  const uint16_t mode = d.dosingMode;
  dosing.AddMember("method", Value(mode < std::size(kDosingMethods) ? kDosingMethods[mode] : "", a), a);
  dosing.AddMember("charge from inlet", Value(d.chargeFromInlet != 0), a);
  dosing.AddMember("purify", Value(d.purify != 0), a);
  dosing.AddMember("vapor source temp", Number(d.vaporSourceTemp.GetValue()), a);
  dosing.AddMember("control vapor temp", Value(d.controlVaporTemp != 0), a);
  doc.AddMember("dosing", dosing, a);

  Value vp(rapidjson::kObjectType);
  vp.AddMember("calculate", Value(d.vaporPressureRelation != 0), a);
  Value abc(rapidjson::kArrayType);
  abc.PushBack(Number(d.antoineA.GetValue()), a).PushBack(Number(d.antoineB.GetValue()), a)
      .PushBack(Number(d.antoineC.GetValue()), a);
  vp.AddMember("Antoine coefficients", abc, a);
  Value range(rapidjson::kArrayType);
  range.PushBack(Number(d.antoineTMin.GetValue()), a).PushBack(Number(d.antoineTMax.GetValue()), a);
  vp.AddMember("temp range", range, a);
  doc.AddMember("vapor pressure", vp, a);

  if (d.isBlend) {
    Value comp(rapidjson::kArrayType);
    auto component = [&](const CStr& name, bool active, double conc) {
      Value c(rapidjson::kObjectType);
      c.AddMember("name", Text(name, a), a);
      c.AddMember("active", Value(active), a);
      c.AddMember("concentration", Number(conc), a);
      comp.PushBack(c, a);
    };
    double balance = 100.0 - d.activeGasConcentration.GetValue();
    for (size_t j = 0; j < d.extraComponentUsed.size() && j < d.extraComponentConcentration.size(); ++j)
      if (d.extraComponentUsed[j]) balance -= d.extraComponentConcentration[j].GetValue();
    component(d.balanceGas, false, balance);
    component(d.activeGas, true, d.activeGasConcentration.GetValue());
    for (size_t j = 0; j < d.extraComponentUsed.size(); ++j)
      if (d.extraComponentUsed[j] && j < d.extraComponentName.size() && j < d.extraComponentConcentration.size())
        component(d.extraComponentName[j], false, d.extraComponentConcentration[j].GetValue());
    doc.AddMember("composition", comp, a);
    return;
  }
  doc.AddMember("molecular weight", Number(d.molecularWeight.GetValue()), a);
  doc.AddMember("cross-sectional area", Number(d.crossSectionalArea.GetValue()), a);
  doc.AddMember("hard-sphere diameter", Number(d.hardSphereDiameter * kAngstromToNm), a);
  doc.AddMember("thermal conductivity", Number(d.thermalConductivity.GetValue()), a);
  doc.AddMember("MFC constant", Number(d.mfcConstant.GetValue()), a);
  Value spectrum(rapidjson::kArrayType);
  for (size_t i = 0; i < d.massSpectrumMZ.size(); ++i) {
    Value peak(rapidjson::kArrayType);
    const int intensity = i < d.massSpectrumIntensity.size() ? d.massSpectrumIntensity[i].GetValue() : 0;
    peak.PushBack(Value(static_cast<int>(d.massSpectrumMZ[i].GetValue())), a).PushBack(Value(intensity), a);
    spectrum.PushBack(peak, a);
  }
  doc.AddMember("mass spectrum", spectrum, a);
  doc.AddMember("non-ideality", Number(d.nonIdeality.GetValue()), a);
  d.compressibility.table.WriteJson(doc, a);
}

SFpiMessage FormatInterchangeText(const CAdsorptiveDataSubset& record, std::string& out) {
  rapidjson::Document doc;
  BuildInterchangeDocument(doc, record);
  CStr bad;
  if (FindNonFinite(doc, CStr(), bad)) return SFpiMessage{IDS_FPI_NOT_FINITE, {bad}};
  rapidjson::StringBuffer buf;
  rapidjson::PrettyWriter<rapidjson::StringBuffer> w(buf);
  w.SetIndent(' ', 2);
  if (!doc.Accept(w)) return SFpiMessage{IDS_FPI_NOT_FINITE, {CStr()}};
  out.clear();
  for (const char* p = buf.GetString(); *p; ++p) {
    if (*p == '\n') out += '\r';
    out += *p;
  }
  return {};
}

SFpiMessage ExportInterchangeFile(const CFileSpec& file, const CAdsorptiveDataSubset& record, bool* wrote) {
  if (wrote) *wrote = false;
  if (record.Data().compressibility.table.IsEmpty()) return {};
  std::string text;
  SFpiMessage m = FormatInterchangeText(record, text);
  if (!m.Ok()) return m;
  const std::string native = file.NativePath();
  const int rc = native.empty() ? -1 : plat::WriteFileAtomic(native, text);
  if (rc != 0) return SFpiMessage{IDS_FPI_EXPORT_OPEN, {file.GetFullPath(), Int(rc)}};
  if (wrote) *wrote = true;
  return {};
}

// The compact form handed to user-defined reports and task lists.
void CAdsorptiveDataSubset::WriteJson(std::string& out) const {
  rapidjson::Document doc;
  BuildInterchangeDocument(doc, *this);
  rapidjson::StringBuffer buf;
  rapidjson::Writer<rapidjson::StringBuffer> w(buf);
  doc.Accept(w);
  out.assign(buf.GetString(), buf.GetSize());
}
