#include "adsorptive/AdsorptiveInterchange.h"

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/writer.h>
#include <rapidjson/stringbuffer.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <fstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/StandardAdsorptives.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "services/Digest.h"
#include "services/IniSettings.h"
#include "services/ProtectedFile.h"

namespace {

using rapidjson::Document;
using rapidjson::Value;

constexpr char kSiteSalt[] = "Test-site-salt-98765";

std::string Serialize(const Value& v) {
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  v.Accept(w);
  return b.GetString();
}

class InterchangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    plat::MakeDirs(dir.File("ads"));
    files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
    // The salt comes from the installation's own settings file.
    ini = std::make_unique<CIniSettings>(CFileSpec::FromNative(dir.File("zadoravo.INI")));
    ini->WriteSectionString(1, u"ProtectedFileSalt", CStr::FromUtf8(kSiteSalt));
    salt = GetProtectedFileSalt(ini.get());
    // Blend components are found by the names of the adsorptive files.
    for (const char16_t* m : {u"N2", u"Ar", u"CO2"}) {
      CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + CStr(m).ToUtf8() + ".ADP")), HRX_EDIT);
      ASSERT_TRUE(BuildStandardAdsorptive(CStr(m), f.Data()));
      f.SetName(CStr(u"Gas ") + CStr(m));
      ASSERT_TRUE(f.SaveAs(CFileSpec()));
    }
    ASSERT_TRUE(BuildStandardAdsorptive(CStr(u"N2"), record.Data()));
    record.SetName(CStr(u"Nitrogen \u00e9t\u00e9"));  // a code-page character survives the trip
    if (record.Data().massSpectrumMZ.empty()) {
      record.Data().massSpectrumMZ = {IMSMZRatio(28), IMSMZRatio(14)};
      record.Data().massSpectrumIntensity = {IMSIntensity(9999), IMSIntensity(1200)};
    }
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
  }

  // The pure gas's JSON as the export writes it.
  Document PureDoc() {
    Document d;
    BuildInterchangeDocument(d, record);
    return d;
  }
  Document BlendDoc(double active = 30.0) {
    CAdsorptiveDataSubset blend;
    blend.Data() = record.Data();
    SAdsorptiveData& b = blend.Data();
    NormalizeAdsorptiveLists(b);
    b.isBlend = 1;
    b.balanceGas = CStr(u"Gas N2");
    b.activeGas = CStr(u"Gas CO2");
    b.activeGasConcentration.SetValue(active);
    b.extraComponentUsed[0] = 1;
    b.extraComponentName[0] = CStr(u"Gas Ar");
    b.extraComponentConcentration[0].SetValue(5);
    Document d;
    BuildInterchangeDocument(d, blend);
    return d;
  }
  // A signed file: the digest of the salt and the content, then the content.
  CFileSpec Signed(const std::string& json, const std::string& name = "in.FPI") {
    const std::string file = NSecurity::DigestText(salt + json) + "\n" + json;
    EXPECT_EQ(plat::WriteFileAtomic(dir.File(name), file), 0);
    return CFileSpec::FromNative(dir.File(name));
  }

  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
  std::unique_ptr<CIniSettings> ini;
  std::string salt;
  CAdsorptiveDataSubset record;
};

TEST_F(InterchangeTest, SignedPureGasUpdatesTheRecord) {
  Document d = PureDoc();
  d["name"].SetString("Imported gas", d.GetAllocator());
  d["hard-sphere diameter"].SetDouble(0.386);
  d["dosing"]["max pressure"].SetDouble(850);
  CAdsorptiveDataSubset target;
  target.Data() = record.Data();
  target.Data().activeGasConcentration.SetValue(12);
  const SFpiMessage m = ImportInterchangeFile(Signed(Serialize(d)), target, salt);
  ASSERT_TRUE(m.Ok()) << m.Text().ToUtf8();
  EXPECT_EQ(target.GetName(), u"Imported gas");
  EXPECT_NEAR(target.GetHardSphereDiameter(), 3.86, 1e-12);
  EXPECT_DOUBLE_EQ(target.Data().maxManifoldPressure.GetValue(), 850);
  EXPECT_EQ(target.Data().referenceFluid, u"in.FPI");
  EXPECT_EQ(target.Data().activeGasConcentration.GetValue(), 0);
  EXPECT_EQ(target.Data().massSpectrumMZ.size(), record.Data().massSpectrumMZ.size());
  const CGasCompressibilityTable &got = target.Data().compressibility.table, &want = record.Data().compressibility.table;
  ASSERT_EQ(got.pressures_.GetCount(), want.pressures_.GetCount());
  ASSERT_EQ(got.temperatures_.GetCount(), want.temperatures_.GetCount());
  ASSERT_EQ(got.z_.GetRows(), want.z_.GetRows());
  for (uint32_t i = 0; i < want.pressures_.GetCount(); ++i) EXPECT_DOUBLE_EQ(got.pressures_[i], want.pressures_[i]);
  const uint32_t last = want.z_.GetRows() - 1;
  EXPECT_DOUBLE_EQ(got.z_(last, 0), want.z_(last, 0));
  EXPECT_DOUBLE_EQ(got.tCrit_, want.tCrit_);
  // The built-in salt does not open a file signed with the site's.
  EXPECT_EQ(ImportInterchangeFile(Signed(Serialize(d)), target, NSecurity::kDefaultProtectedFileSalt).id,
            IDS_FPI_UNREADABLE);
  // A file shipped with the program, signed with the built-in salt, still
  // opens where the site has a salt of its own.
  const std::string saved = salt;
  salt = NSecurity::kDefaultProtectedFileSalt;
  const CFileSpec shipped = Signed(Serialize(d), "shipped.FPI");
  salt = saved;
  CAdsorptiveDataSubset again;
  EXPECT_TRUE(ImportInterchangeFile(shipped, again, salt).Ok());
}

TEST_F(InterchangeTest, SignedBlendUpdatesTheComposition) {
  CAdsorptiveDataSubset target;
  target.Data() = record.Data();
  const SFpiMessage m = ImportInterchangeFile(Signed(Serialize(BlendDoc())), target, salt);
  ASSERT_TRUE(m.Ok()) << m.Text().ToUtf8();
  const SAdsorptiveData& b = target.Data();
  EXPECT_EQ(b.isBlend, 1);
  EXPECT_EQ(b.balanceGas, u"Gas N2");
  EXPECT_EQ(b.activeGas, u"Gas CO2");
  EXPECT_DOUBLE_EQ(b.activeGasConcentration.GetValue(), 30);
  EXPECT_EQ(b.extraComponentUsed[0], 1);
  EXPECT_EQ(b.extraComponentName[0], u"Gas Ar");
  EXPECT_EQ(b.extraComponentUsed[1], 0);
  // A form without both component combos reads no blend.
  CAdsorptiveDataSubset plain;
  plain.Data() = record.Data();
  ASSERT_TRUE(ImportInterchangeFile(Signed(Serialize(BlendDoc())), plain, salt, false).Ok());
  EXPECT_EQ(plain.Data().isBlend, 0);
}

// Each refusal leaves the record exactly as it was.
TEST_F(InterchangeTest, EveryRefusalLeavesTheRecordUnchanged) {
  using Edit = std::function<void(Document&)>;
  auto A = [](Document& d) -> rapidjson::Document::AllocatorType& { return d.GetAllocator(); };
  struct SCase {
    const char* what;
    bool blend;
    Edit edit;
    unsigned id;
  } cases[] = {
      {"syntax", false, [](Document& d) { d.SetNull(); }, IDS_FPI_SYNTAX},  // replaced below by a broken text
      {"version number", false, [](Document& d) { d["version"].SetInt(8); }, IDS_FPI_TYPE},
      {"flag missing", false, [](Document& d) { d["dosing"].RemoveMember("purify"); }, IDS_FPI_TYPE},
      {"no name", false, [](Document& d) { d.RemoveMember("name"); }, IDS_FPI_MISSING},
      {"blend with spectrum", true, [&](Document& d) { d.AddMember("mass spectrum", Value(rapidjson::kArrayType), A(d)); },
       IDS_FPI_NOT_ALLOWED},
      {"array root", false, [](Document& d) { d.SetArray(); }, IDS_FPI_NOT_OBJECT},
      {"version 8.0", false, [&](Document& d) { d["version"].SetString("8.0", A(d)); }, IDS_FPI_VERSION},
      {"empty method", false, [&](Document& d) { d["dosing"]["method"].SetString("", A(d)); }, IDS_FPI_METHOD},
      {"two coefficients", false, [](Document& d) { d["vapor pressure"]["Antoine coefficients"].PopBack(); },
       IDS_FPI_ANTOINE_COUNT},
      {"three range values", false,
       [&](Document& d) { d["vapor pressure"]["temp range"].PushBack(Value(300.0), A(d)); }, IDS_FPI_RANGE_COUNT},
      {"short Psat", false, [](Document& d) { d["Psat"].PopBack(); }, IDS_FPI_COLUMN_LENGTH},
      {"rows", false, [](Document& d) { d["compressibility"].PopBack(); }, IDS_FPI_ROW_COUNT},
      {"row length", false, [](Document& d) { d["compressibility"][1].PopBack(); }, IDS_FPI_ROW_LENGTH},
      {"one component", true, [](Document& d) { d["composition"].Erase(d["composition"].Begin() + 1, d["composition"].End()); },
       IDS_FPI_COMPONENT_COUNT},
      {"active third", true,
       [](Document& d) {
         d["composition"][1]["active"].SetBool(false);
         d["composition"][2]["active"].SetBool(true);
       },
       IDS_FPI_NO_ACTIVE_GAS},
      {"unknown gas", true, [&](Document& d) { d["composition"][2]["name"].SetString("Unobtainium", A(d)); },
       IDS_FPI_UNKNOWN_COMPONENT},
      {"intensity 10000", false, [](Document& d) { d["mass spectrum"][0][1].SetInt(10000); }, IDS_FPI_INTENSITY},
      {"intensity 65536", false, [](Document& d) { d["mass spectrum"][0][1].SetInt(65536); }, IDS_FPI_INTENSITY},
      {"highest 9998", false,
       [](Document& d) {
         for (auto& p : d["mass spectrum"].GetArray()) p[1].SetInt(std::min(p[1].GetInt(), 9998));
       },
       IDS_FPI_NO_BASE_PEAK},
      {"empty spectrum", false, [](Document& d) { d["mass spectrum"].Clear(); }, IDS_FPI_NO_BASE_PEAK},
      {"m/z 32768", false, [](Document& d) { d["mass spectrum"][0][0].SetInt(32768); }, IDS_FPI_OUT_OF_RANGE},
      {"m/z -32769", false, [](Document& d) { d["mass spectrum"][0][0].SetInt(-32769); }, IDS_FPI_OUT_OF_RANGE},
      {"negative conc", true, [](Document& d) { d["composition"][1]["concentration"].SetDouble(-1); },
       IDS_FPI_OUT_OF_RANGE},
      {"over 100", true, [](Document& d) { d["composition"][2]["concentration"].SetDouble(80); }, IDS_FPI_BLEND_OVER_100},
      {"text in table", false, [&](Document& d) { d["Psat"][0].SetString("x", A(d)); }, IDS_FPI_TYPE},
  };
  for (const SCase& c : cases) {
    Document d = c.blend ? BlendDoc() : PureDoc();
    c.edit(d);
    const std::string json = c.id == IDS_FPI_SYNTAX ? std::string("{\"name\": ") : Serialize(d);
    CAdsorptiveDataSubset target;
    target.Data() = record.Data();
    const SAdsorptiveData before = target.Data();
    const SFpiMessage m = ImportInterchangeFile(Signed(json), target, salt);
    EXPECT_EQ(m.id, c.id) << c.what << ": " << m.Text().ToUtf8();
    EXPECT_TRUE(target.Data() == before) << c.what;
    EXPECT_FALSE(m.Text().IsEmpty()) << c.what;
  }
  // Unsigned, tampered or missing files.
  CAdsorptiveDataSubset target;
  target.Data() = record.Data();
  const std::string json = Serialize(PureDoc());
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("plain.FPI"), json), 0);
  EXPECT_EQ(ImportInterchangeFile(CFileSpec::FromNative(dir.File("plain.FPI")), target, salt).id, IDS_FPI_UNREADABLE);
  std::string tampered = NSecurity::DigestText(salt + json) + "\n" + json + " ";
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("t.FPI"), tampered), 0);
  EXPECT_EQ(ImportInterchangeFile(CFileSpec::FromNative(dir.File("t.FPI")), target, salt).id, IDS_FPI_UNREADABLE);
  EXPECT_EQ(ImportInterchangeFile(CFileSpec::FromNative(dir.File("none.FPI")), target, salt).id, IDS_FPI_UNREADABLE);
  EXPECT_TRUE(target.Data() == record.Data());
}

// Values the record's editor would not take are stored as the file gives
// them: the import checks no range but the ones that keep the record whole.
TEST_F(InterchangeTest, ValuesOutsideTheEditorsRangesAreStoredAsGiven) {
  Document d = PureDoc();
  d["dosing"]["max pressure"].SetDouble(-5);
  d["dosing"]["vapor source temp"].SetDouble(500);
  d["vapor pressure"]["temp range"][0].SetDouble(400);
  d["vapor pressure"]["temp range"][1].SetDouble(-20);
  d["mass spectrum"][0][0].SetInt(0);
  {
    Value peak(rapidjson::kArrayType);
    peak.PushBack(32767, d.GetAllocator()).PushBack(5, d.GetAllocator());
    d["mass spectrum"].PushBack(peak, d.GetAllocator());
  }
  SAdsorptiveData data = record.Data();
  const SFpiMessage m = ReadInterchangeJson(Serialize(d), data);
  ASSERT_TRUE(m.Ok()) << m.Text().ToUtf8();
  EXPECT_EQ(data.maxManifoldPressure.GetValue(), -5);
  EXPECT_EQ(data.vaporSourceTemp.GetValue(), 500);
  EXPECT_EQ(data.antoineTMin.GetValue(), 400);
  EXPECT_EQ(data.antoineTMax.GetValue(), -20);
  ASSERT_GE(data.massSpectrumMZ.size(), 2u);
  EXPECT_EQ(data.massSpectrumMZ.front().GetValue(), 0);
  EXPECT_EQ(data.massSpectrumMZ.back().GetValue(), 32767);
  // A blend's concentrations still lie in 0 to 100 % and add up to 100 %
  // at most (the refusals above): the balance gas takes the rest.
  Document b = BlendDoc();
  b["composition"][1]["concentration"].SetDouble(100);
  for (rapidjson::SizeType i = 2; i < b["composition"].Size(); ++i) b["composition"][i]["concentration"].SetDouble(0);
  EXPECT_TRUE(ReadInterchangeJson(Serialize(b), data).Ok());
}

TEST_F(InterchangeTest, CompositionRules) {
  // The first element active: the second is the balance gas; two active: the first wins.
  Document d = BlendDoc();
  Value first(d["composition"][0], d.GetAllocator()), second(d["composition"][1], d.GetAllocator());
  d["composition"][0] = second;
  d["composition"][1] = first;
  d["composition"][1]["active"].SetBool(true);
  SAdsorptiveData data = record.Data();
  ASSERT_TRUE(ReadInterchangeJson(Serialize(d), data).Ok());
  EXPECT_EQ(data.activeGas, u"Gas CO2");
  EXPECT_EQ(data.balanceGas, u"Gas N2");
  // Scalar table members beside a blend are ignored.
  Document e = BlendDoc();
  e.AddMember("non-ideality", 0.5, e.GetAllocator());
  e.AddMember("use Kalrez", true, e.GetAllocator());
  EXPECT_TRUE(ReadInterchangeJson(Serialize(e), data).Ok());
}

TEST_F(InterchangeTest, PureGasWithoutTableKeepsTheTabulatedData) {
  Document d = PureDoc();
  for (const char* k : {"Tcrit", "Pcrit", "Ttrip", "Ptrip", "temperature", "Psat", "Psub", "surface tension",
                        "liquid molar volume", "pressure", "compressibility"})
    d.RemoveMember(k);
  d["number of atoms"].SetInt(3);
  SAdsorptiveData data = record.Data();
  ASSERT_TRUE(ReadInterchangeJson(Serialize(d), data).Ok());
  EXPECT_EQ(data.compressibility.table.atoms_, 3);
  EXPECT_EQ(data.compressibility.table.z_.GetRows(), record.Data().compressibility.table.z_.GetRows());
  EXPECT_EQ(data.compressibility.table.temperatures_.GetCount(), record.Data().compressibility.table.temperatures_.GetCount());
}

TEST_F(InterchangeTest, ExportIsReadByPythonAndRefusedByTheImport) {
  const CFileSpec out = CFileSpec::FromNative(dir.File("out.FPI"));
  bool wrote = false;
  const SFpiMessage m = ExportInterchangeFile(out, record, &wrote);
  // A written file is reported by nothing.
  EXPECT_TRUE(m.Ok());
  ASSERT_TRUE(wrote);
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(out.NativePath(), bytes), 0);
  EXPECT_EQ(bytes.substr(0, 3), "{\r\n");
  EXPECT_NE(bytes.back(), '\n');
  EXPECT_EQ(bytes.find("\n  \"name\""), bytes.find("\r\n  \"name\"") + 1);
  EXPECT_NE(bytes.find("\xE9"), std::string::npos);  // code-page byte, not UTF-8

  // Python's json module reads it as cp1252 and finds the record's values.
  const std::string script = dir.File("check.py"), result = dir.File("result.txt");
  std::ofstream(script) << "import json,sys\n"
                           "d=json.load(open(sys.argv[1],encoding='cp1252'))\n"
                           "open(sys.argv[2],'w',encoding='utf-8').write('%s|%s|%s|%r|%d|%s' % (d['name'],"
                           "d['mnemonic'],d['version'],d['molecular weight'],len(d['mass spectrum']),"
                           "d['dosing']['method']))\n";
  if (std::system(("python3 '" + script + "' '" + out.NativePath() + "' '" + result + "'").c_str()) != 0)
    GTEST_SKIP() << "python3 not available";
  std::string got;
  ASSERT_EQ(plat::ReadFile(result, got), 0);
  const SAdsorptiveData& d = record.Data();
  char mw[64];
  std::snprintf(mw, sizeof mw, "%.17g", d.molecularWeight.GetValue());
  EXPECT_EQ(got.substr(0, got.find('|')), record.GetName().ToUtf8());
  EXPECT_NE(got.find("|" + d.mnemonic.ToUtf8() + "|8|"), std::string::npos) << got;
  EXPECT_DOUBLE_EQ(std::stod(got.substr(got.find("|8|") + 3)), d.molecularWeight.GetValue());
  EXPECT_NE(got.find("|" + std::to_string(d.massSpectrumMZ.size()) + "|normal"), std::string::npos) << got;

  // The program's own export carries no signature.
  CAdsorptiveDataSubset target;
  EXPECT_EQ(ImportInterchangeFile(out, target, salt).id, IDS_FPI_UNREADABLE);
  // Signed, it reads back to the same values.
  std::string folded;
  for (char c : bytes)
    if (c != '\r') folded += c;
  target.Data() = record.Data();
  target.Data().name = CStr(u"other");
  ASSERT_TRUE(ImportInterchangeFile(Signed(folded), target, salt).Ok());
  EXPECT_EQ(target.GetName(), record.GetName());
  EXPECT_EQ(target.Data().massSpectrumIntensity.size(), d.massSpectrumIntensity.size());
  EXPECT_DOUBLE_EQ(target.Data().antoineTMax.GetValue(), d.antoineTMax.GetValue());
}

TEST_F(InterchangeTest, ExportRefusesNonFiniteEmptyTablesAndUnwritableTargets) {
  const CFileSpec out = CFileSpec::FromNative(dir.File("out.FPI"));
  ASSERT_EQ(plat::WriteFileAtomic(out.NativePath(), "previous"), 0);
  CAdsorptiveDataSubset bad;
  bad.Data() = record.Data();
  bad.Data().thermalConductivity.SetValue(std::nan(""));
  bool wrote = true;
  SFpiMessage m = ExportInterchangeFile(out, bad, &wrote);
  EXPECT_EQ(m.id, IDS_FPI_NOT_FINITE);
  ASSERT_EQ(m.args.size(), 1u);
  EXPECT_EQ(m.args[0], u"thermal conductivity");
  EXPECT_FALSE(wrote);
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(out.NativePath(), bytes), 0);
  EXPECT_EQ(bytes, "previous");
  // Unknown dosing mode: written as an empty method.
  CAdsorptiveDataSubset mode4;
  mode4.Data() = record.Data();
  mode4.Data().dosingMode = kDosingMode4;
  std::string text;
  ASSERT_TRUE(FormatInterchangeText(mode4, text).Ok());
  EXPECT_NE(text.find("\"method\": \"\""), std::string::npos);
  // An empty table exports nothing, even for a blend.
  CAdsorptiveDataSubset empty;
  empty.Data().isBlend = 1;
  empty.Data().compressibility.table.Reset();
  EXPECT_TRUE(ExportInterchangeFile(CFileSpec::FromNative(dir.File("e.FPI")), empty, &wrote).Ok());
  EXPECT_FALSE(wrote);
  EXPECT_FALSE(CFileSpec::FromNative(dir.File("e.FPI")).FileExists());
  // A folder that does not exist is reported.
  m = ExportInterchangeFile(CFileSpec::FromNative(dir.File("no/such/out.FPI")), record, &wrote);
  EXPECT_EQ(m.id, IDS_FPI_EXPORT_OPEN);
  EXPECT_FALSE(wrote);
}

TEST_F(InterchangeTest, CompactJsonForReports) {
  std::string out;
  record.WriteJson(out);
  EXPECT_EQ(out.find('\n'), std::string::npos);
  EXPECT_EQ(out.find(": "), std::string::npos);
  SAdsorptiveData back = record.Data();
  back.name = CStr(u"x");
  ASSERT_TRUE(ReadInterchangeJson(out, back).Ok());
  EXPECT_EQ(back.name, record.GetName());
}

}  // namespace
