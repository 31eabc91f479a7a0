#include "gasads/GasAdsLegacyImport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/GasAdsCurveExport.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasTable.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

using namespace NGasAdsLegacyImport;

std::string Fixture(const std::string& name) {
  std::string bytes;
  plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/" + name), bytes);
  return bytes;
}

class GasAdsLegacyImportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  CFileSpec Place(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return Spec(name);
  }
  std::unique_ptr<CGasAdsSample> NewSample(const std::string& name = "new.SMP") {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    return s;
  }
  static CGasAdsReportOpt& Options(CGasAdsSample& s) { return *dynamic_cast<CGasAdsReportOpt*>(s.GetReportOptions()); }
  // The sample's records as stored, to tell whether an import changed any.
  static std::string Saved(CGasAdsSample& s) {
    std::ostringstream os;
    s.GetAnalysisConditions()->Write(os);
    s.GetReportOptions()->Write(os);
    s.GetSampleInfo()->Write(os);
    return os.str() + std::to_string(s.GetStatus());
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

TEST_F(GasAdsLegacyImportTest, TheFormatIsChosenByExtensionOrTheUpperCasedNamePrefix) {
  struct {
    const char16_t* path;
    EKind kind;
  } cases[] = {
      {u"/d/run.mgd", EKind::kMgd},   {u"/d/he.HISH", EKind::kHelium}, {u"/d/sm001.dat", EKind::kSM},
      {u"/d/Si12.dat", EKind::kSI},   {u"/d/SK7.DAT", EKind::kSK},     {u"/d/SX001.DAT", EKind::kNone},
      {u"/d/S.DAT", EKind::kNone},    {u"/d/smooth.MGD", EKind::kMgd},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOf(CFileSpec(c.path)), c.kind) << CStr(c.path).ToUtf8();

  auto s = NewSample();
  CStr messages;
  EXPECT_EQ(0, ImportLegacyFile(*s, messages, Place("SX001.DAT", Fixture("SM_STATE3.DAT"))));
  EXPECT_NE(messages.ToUtf8().find("SX001.DAT"), std::string::npos);
  EXPECT_NE(messages.ToUtf8().find("can be imported"), std::string::npos) << messages.ToUtf8();

  // Through the sample's own import, as the program's import command calls it.
  messages.Empty();
  CSampleBase& base = *s;
  EXPECT_EQ(1, base.ImportForeignFile(messages, Place("sm001.dat", Fixture("SM_STATE3.DAT")), 0));
  EXPECT_TRUE(Options(*s).GetTranspirationCorrection()) << "taken as an SM record";
}

// The import decides by content: a text isotherm is one whatever its name
// begins with, an older sample record keeps its kind, and ".MGD" and ".HIsh"
// are named by their extension.
TEST_F(GasAdsLegacyImportTest, ImportKindIsTheContentsWhereTheNameBeginsLikeAnOlderSampleFile) {
  const std::string text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n0.05,3.1\n0.1,3.6\n";
  const std::string record = Fixture("SM_STATE3.DAT");
  ASSERT_FALSE(record.empty());
  const struct {
    const char* name;
    const std::string& bytes;
    EKind kind;
  } cases[] = {
      {"SiO2.txt", text, EKind::kNone},       {"SiO2-like.txt", text, EKind::kNone},
      {"SMALL.CSV", text, EKind::kNone},      {"sk1.txt", text, EKind::kNone},
      {"SM001.DAT", record, EKind::kSM},      {"SI42.DAT", record, EKind::kSI},
      {"MCM-41.txt", text, EKind::kNone},     {"old.MGD", text, EKind::kMgd},
      {"SIshort.DAT", std::string("xy"), EKind::kSI},
  };
  for (const auto& c : cases) EXPECT_EQ(ImportKindOf(Place(c.name, c.bytes)), c.kind) << c.name;
  // A file that cannot be read keeps the kind its name gives.
  EXPECT_EQ(ImportKindOf(Spec("SI-missing.DAT")), EKind::kSI);
  // Every header line starts an isotherm; a binary record holds none.
  EXPECT_EQ(TextIsothermHeaderStarts(text + text).size(), 2u);
  EXPECT_TRUE(TextIsothermHeaderStarts(record).empty());
}

TEST_F(GasAdsLegacyImportTest, AMeasuredSmRecordGivesStatusOneItsSelectionTranspirationAndTube) {
  auto s = NewSample();
  CStr messages;
  ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("SM001.DAT", Fixture("SM_STATE3.DAT"))));
  EXPECT_EQ(s->GetStatus(), 1);
  CGasAdsReportOpt& o = Options(*s);
  EXPECT_TRUE(o.IsReportSelected(NReportID::kIsotherm));
  EXPECT_TRUE(o.IsReportSelected(NReportID::kBET));
  EXPECT_FALSE(o.IsReportSelected(NReportID::kTPlot));
  EXPECT_EQ(o.GetTranspirationCorrection(), 1);
  EXPECT_DOUBLE_EQ(o.GetTubeDiameter(), 9.0);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
  ASSERT_NE(data, nullptr);
  EXPECT_GT(data->GetRowCount(), 0) << "the measured points are imported";
}

TEST_F(GasAdsLegacyImportTest, AnSmRecordsMeasuredFreeSpaceIsKeptAndUsed) {
  // The record with the measured flag and values in its analysis block, and
  // the same record without them.
  auto measured = NewSample("fs.SMP");
  auto plain = NewSample("plain.SMP");
  CStr messages;
  ASSERT_EQ(1, ImportLegacyFile(*measured, messages, Place("SM002.DAT", Fixture("SM_FREESPACE.DAT"))));
  ASSERT_EQ(1, ImportLegacyFile(*plain, messages, Place("SM001.DAT", Fixture("SM_STATE3.DAT"))));
  auto* data = dynamic_cast<CGasAdsCollectedData*>(measured->GetCollectedData());
  auto* other = dynamic_cast<CGasAdsCollectedData*>(plain->GetCollectedData());
  ASSERT_TRUE(data && other);
  const CGasCollFreespace& fs = data->GetFreespace();
  EXPECT_EQ(fs.method, kFreeSpaceMeasured);
  EXPECT_EQ(fs.measuredColdPresent, 1);
  EXPECT_EQ(fs.measuredWarmPresent, 1);
  EXPECT_DOUBLE_EQ(fs.measuredCold, static_cast<double>(0.02f * 273.15f));
  EXPECT_DOUBLE_EQ(fs.measuredWarm, static_cast<double>(0.05f * 273.15f));
  const CGasCollFreespace& none = other->GetFreespace();
  EXPECT_EQ(none.method, kFreeSpaceEntered);
  EXPECT_EQ(none.measuredColdPresent, 0);
  // The quantities dosed are worked out with the free space of the record.
  ASSERT_EQ(data->GetRowCount(), other->GetRowCount());
  ASSERT_GT(data->GetRowCount(), 0);
  EXPECT_NE(data->GetPressTable().Points().GetRow(0).Value(2), other->GetPressTable().Points().GetRow(0).Value(2));
}

TEST_F(GasAdsLegacyImportTest, EnteredSiAndMeasuredSkRecords) {
  {
    auto s = NewSample("si.SMP");
    CStr messages;
    ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("SI001.DAT", Fixture("SI_STATE4.DAT"))));
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
    CGasAdsReportOpt& o = Options(*s);
    EXPECT_TRUE(o.IsReportSelected(NReportID::kIsotherm));
    EXPECT_TRUE(o.IsReportSelected(NReportID::kBET));
    EXPECT_TRUE(o.IsReportSelected(NReportID::kTPlot));
    EXPECT_EQ(o.GetTranspirationCorrection(), 0);
    // Entered data were never measured: the free space says so.
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    const CGasCollFreespace& fs = data->GetFreespace();
    EXPECT_EQ(fs.method, kFreeSpaceMeasured);
    EXPECT_EQ(fs.measuredColdPresent, 0);
    EXPECT_EQ(fs.measuredWarmPresent, 0);
  }
  {
    auto s = NewSample("sk.SMP");
    CStr messages;
    ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("SK001.DAT", Fixture("SK_STATE3.DAT"))));
    EXPECT_EQ(s->GetStatus(), 1);
    EXPECT_TRUE(Options(*s).IsReportSelected(NReportID::kIsotherm));
    EXPECT_FALSE(Options(*s).IsReportSelected(NReportID::kBET));
  }
}

// The BJH settings of an older SI file hold one the import cannot take over
// (byte 159 of the report block): its warning lands in the import's
// messages, and the sample the converters work on is left whole (it used to
// be handed to them as the place for warnings and was written over).
TEST_F(GasAdsLegacyImportTest, AnSiFileWarnsWhatOfItsBjhSettingsWasNotTakenOver) {
  auto s = NewSample("sibjh.SMP");
  CStr messages;
  ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("SI003.DAT", Fixture("SI_BJH_WARNING.DAT"))));
  const std::string warning = CStr(static_cast<unsigned>(CBJHBaseReportType::IDS_LEGACY_WARNING)).ToUtf8();
  ASSERT_FALSE(warning.empty());
  EXPECT_NE(messages.ToUtf8().find(warning), std::string::npos) << messages.ToUtf8();
  CGasAdsReportOpt& o = Options(*s);
  EXPECT_TRUE(o.IsReportSelected(107));
  auto* bjh = dynamic_cast<CBJHBaseReportType*>(o.GetReportList()->FindById(107));
  ASSERT_NE(bjh, nullptr);
  EXPECT_DOUBLE_EQ(bjh->MinPoreWidth, 20.0);
  EXPECT_DOUBLE_EQ(bjh->MaxPoreWidth, 2000.0);
  EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
  EXPECT_FALSE(Saved(*s).empty());
}

TEST_F(GasAdsLegacyImportTest, AnOtherStateLeavesTheStatusOfTheNewSample) {
  std::string rec = Fixture("SK_STATE3.DAT");
  rec[0] = 2;
  auto s = NewSample();
  const SampleStatus before = s->GetStatus();
  CStr messages;
  ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("SK002.DAT", rec)));
  EXPECT_EQ(s->GetStatus(), before);
}

TEST_F(GasAdsLegacyImportTest, AnMgdFileIsImportedAndAShortOneIsRefused) {
  auto s = NewSample();
  CStr messages;
  ASSERT_EQ(1, ImportLegacyFile(*s, messages, Place("OLD.MGD", Fixture("OLD.MGD"))));
  EXPECT_EQ(s->GetStatus(), 1);
  EXPECT_TRUE(Options(*s).IsReportSelected(NReportID::kBET));

  auto t = NewSample("t.SMP");
  const std::string before = Saved(*t);
  messages.Empty();
  EXPECT_EQ(0, ImportLegacyFile(*t, messages, Place("SHORT.MGD", Fixture("SHORT.MGD"))));
  EXPECT_EQ(messages, CStr(IDS_CANNOT_READ));
  EXPECT_EQ(Saved(*t), before);

  messages.Empty();
  EXPECT_EQ(0, ImportLegacyFile(*t, messages, Spec("SI-missing.DAT")));
  EXPECT_EQ(messages, CStr(IDS_CANNOT_READ));
  EXPECT_EQ(Saved(*t), before);
}

// Counts and gas indices that lie outside the record or its gas table are
// refused before anything is taken over.
TEST_F(GasAdsLegacyImportTest, DamagedCountsAndGasIndicesAreRefusedAndTheSampleIsUnchanged) {
  auto patch = [](std::string rec, size_t at, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) rec[at++] = static_cast<char>(b);
    return rec;
  };
  struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"SM_COUNT.DAT", patch(Fixture("SM_STATE3.DAT"), 2941, {0x30, 0x75})},  // 30000 readings
      {"SM_GAS.DAT", patch(Fixture("SM_STATE3.DAT"), 655, {200})},
      {"SI_COUNT.DAT", patch(Fixture("SI_STATE4.DAT"), 2950, {21, 0})},  // one past the readings
      {"SI_GAS.DAT", patch(Fixture("SI_STATE4.DAT"), 710, {30})},
      {"SK_COUNT.DAT", patch(Fixture("SK_STATE3.DAT"), 694, {1}) },
  };
  // The SK record needs a count past its readings as well.
  cases[4].bytes = patch(cases[4].bytes, 2950, {0xFF, 0x7F});
  for (const auto& c : cases) {
    auto s = NewSample();
    const std::string before = Saved(*s);
    CStr messages;
    EXPECT_EQ(0, ImportLegacyFile(*s, messages, Place(c.name, c.bytes))) << c.name;
    EXPECT_NE(messages.ToUtf8().find("damaged"), std::string::npos) << c.name;
    EXPECT_EQ(Saved(*s), before) << c.name;
  }
}

// A gas table laid out as the older interfaces wrote it: the gas name in 16
// and the short name in 4 UTF-16 units, then the table's constants.
std::string GasTableBytes(const std::u16string& name, const std::u16string& shortName, size_t size) {
  std::string bytes(size, '\0');
  for (size_t i = 0; i < name.size() && i < 16; ++i) {
    bytes[2 * i] = static_cast<char>(name[i] & 0xFF);
    bytes[2 * i + 1] = static_cast<char>(name[i] >> 8);
  }
  for (size_t i = 0; i < shortName.size() && i < 4; ++i) {
    bytes[32 + 2 * i] = static_cast<char>(shortName[i] & 0xFF);
    bytes[32 + 2 * i + 1] = static_cast<char>(shortName[i] >> 8);
  }
  for (size_t at = 40; at + 4 <= size; at += 4) {
    const float f = 0.25f;
    std::memcpy(&bytes[at], &f, 4);
  }
  return bytes;
}

// The older interfaces kept their gas tables one folder above the data
// folder; an SI or SM record whose gas is "Other" names the gas the site
// set up there, which the built-in gas codes do not hold.
TEST_F(GasAdsLegacyImportTest, AnOtherGasIsTheOneTheSitesGasTableNames) {
  plat::MakeDirs(dir.File("data"));
  plat::MakeDirs(dir.File("ads"));
  shell->dataDir = CFileSpec::FromNative(dir.File("data") + "/");
  files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  auto adsorptive = [&](const std::string& file, const char16_t* name, const char16_t* mnemonic) {
    CAdsorptiveDataSubset f(CFileSpec::FromNative(dir.File("ads/" + file)), HRX_EDIT);
    f.SetName(CStr(name));
    f.SetMnemonic(CStr(mnemonic));
    f.GetCrossSectionalAreaRef() = DAdsorbateCSArea(0.17);
    ASSERT_TRUE(f.SaveAs(CFileSpec()));
  };
  adsorptive("XE.ADP", u"Xenon (site)", u"Xe");
  adsorptive("CH4.ADP", u"Methane (site)", u"CH4");
  const std::string si = Fixture("SI_STATE4.DAT");
  const std::string sm = Fixture("SM_STATE3.DAT");
  ASSERT_EQ(si[710], 1) << "the SI record's gas is Other";
  ASSERT_EQ(sm[655], 0) << "the SM record's gas is Other";
  const CStr other(static_cast<unsigned>(CGasAdsAdsorptiveData::IDS_OTHER_GAS));

  struct {
    const char* file;
    const std::string& record;
    const char* tableFile;
    std::string table;
    const char16_t* name;
    const char16_t* mnemonic;
  } cases[] = {
      {"SI010.DAT", si, "GASDAT.DAT", GasTableBytes(u"Xenon", u"Xe", SGasDatRecord::kBytes), u"Xenon (site)", u"Xe"},
      {"sm010.dat", sm, "GASDATM.DAT", GasTableBytes(u"Methane", u"CH4", SGasDatMRecord::kBytes), u"Methane (site)",
       u"CH4"},
      // A table one byte short is the older interfaces' default: no gas.
      {"SI011.DAT", si, "GASDAT.DAT", GasTableBytes(u"Xenon", u"Xe", SGasDatRecord::kBytes - 1), nullptr, u"??"},
      {"SM011.DAT", sm, "GASDATM.DAT", GasTableBytes(u"Methane", u"CH4", SGasDatMRecord::kBytes - 1), nullptr, u"??"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    plat::RemoveFile(dir.File("GASDAT.DAT"));
    plat::RemoveFile(dir.File("GASDATM.DAT"));
    Place(c.tableFile, c.table);
    auto s = NewSample(std::string(c.file) + ".SMP");
    CStr messages;
    CSampleBase& base = *s;
    CLogQuietScope quiet;
    ASSERT_EQ(1, base.ImportForeignFile(messages, Place(c.file, c.record), 0));
    auto* gas = dynamic_cast<CGasAdsAdsorptiveData*>(s->GetAdsorptive());
    ASSERT_NE(gas, nullptr);
    EXPECT_EQ(gas->GetMnemonic(), CStr(c.mnemonic));
    if (c.name) {
      EXPECT_EQ(gas->GetName(), CStr(c.name));
      EXPECT_DOUBLE_EQ(gas->GetCrossSectionalArea(), 0.17) << "the site's adsorptive file, whole";
      EXPECT_EQ(messages.Std().find(other.Std()), std::u16string::npos) << messages.ToUtf8();
    } else {
      EXPECT_NE(messages.Std().find(other.Std()), std::u16string::npos) << messages.ToUtf8();
    }
  }
}

TEST(GasAdsLegacyMeanPo, ReadingsCountAndPresenceFlag) {
  std::string rec(3072, '\0');
  const float readings[] = {740.0f, 760.0f, 1.0e9f};
  std::memcpy(&rec[2952], readings, sizeof readings);
  auto bytes = [&] { return std::span(reinterpret_cast<const uint8_t*>(rec.data()), rec.size()); };
  auto count = [&](int16_t n) { std::memcpy(&rec[2950], &n, 2); };
  bool damaged = false;
  count(2);
  EXPECT_EQ(MeanPo(bytes(), 695, 2950, 2952, 3032, damaged), 0) << "no readings flag";
  rec[695] = 1;
  EXPECT_DOUBLE_EQ(MeanPo(bytes(), 695, 2950, 2952, 3032, damaged), 750.0);
  count(0);
  EXPECT_EQ(MeanPo(bytes(), 695, 2950, 2952, 3032, damaged), 0);
  count(-3);
  EXPECT_EQ(MeanPo(bytes(), 695, 2950, 2952, 3032, damaged), 0);
  EXPECT_FALSE(damaged);
  count(20);
  MeanPo(bytes(), 695, 2950, 2952, 3032, damaged);
  EXPECT_FALSE(damaged) << "twenty readings fill the room exactly";
  count(21);
  MeanPo(bytes(), 695, 2950, 2952, 3032, damaged);
  EXPECT_TRUE(damaged);
}

TEST(GasTables, AFullFileIsTakenAndAShortOneGivesTheDefaults) {
  plat::testing::TempDir dir;
  std::string dat(532, '\0');
  const char16_t name[16] = {u'K', u'r', u'y', u'p', u't', u'o', u'n', u'-', u'x', u'x', u'x', u'x', u'x', u'x', u'x', u'y'};
  std::memcpy(&dat[0], name, 32);
  std::memcpy(&dat[32], u"KR", 4);
  const float f = 2.5f;
  std::memcpy(&dat[40], &f, 4);
  std::memcpy(&dat[52 + 16 * 29 + 12], &f, 4);
  std::ofstream(dir.File("GASDAT.DAT"), std::ios::binary) << dat;
  SGasDatRecord r;
  ReadGasDat(r, CFileSpec::FromNative(dir.File("GASDAT.DAT")));
  EXPECT_EQ(r.constants[0], 2.5f);
  EXPECT_EQ(r.groups[29][3], 2.5f);
  EXPECT_EQ(GasDatNames().name, CStr(u"Krypton-xxxxxxxy")) << "sixteen units without a terminating zero";
  EXPECT_EQ(GasDatNames().shortName, CStr(u"KR"));

  std::ofstream(dir.File("SHORT.DAT"), std::ios::binary) << dat.substr(0, 531);
  ReadGasDat(r, CFileSpec::FromNative(dir.File("SHORT.DAT")));
  EXPECT_EQ(GasDatNames().name, CStr(u"Other"));
  EXPECT_EQ(r.groups[2][3], -3.744f);

  // Header and nine complete entries of the second table: all defaults.
  std::string datm(56 + 44 * 9, '\x11');
  std::ofstream(dir.File("GASDATM.DAT"), std::ios::binary) << datm;
  SGasDatMRecord m;
  ReadGasDatM(m, CFileSpec::FromNative(dir.File("GASDATM.DAT")));
  EXPECT_EQ(GasDatMNames().name, CStr(u"Other"));
  EXPECT_EQ(GasDatMNames().shortName, CStr(u"oth"));
  EXPECT_EQ(m.entries[3][1], 0.162f);
  EXPECT_EQ(m.block[0], 0);
  ReadGasDatM(m, CFileSpec::FromNative(dir.File("missing.DAT")));
  EXPECT_EQ(m.entries[2][2], 0.00181589f);
}

// --- Curve export -----------------------------------------------------------

const char* kThreePoints =
    "Relative pressure, Quantity adsorbed (cm3/g)\n"
    "0.2, 40\n0.4, 50\n0.6, 60\n";

class GasAdsCurveExportTest : public GasAdsLegacyImportTest {
 protected:
  std::unique_ptr<CGasAdsSample> SampleWith(const char* isotherm) {
    auto s = NewSample();
    s->SetStatus(1);
    if (isotherm) {
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      std::istringstream in(isotherm);
      CLogQuietScope quiet;
      data->ImportTextIsotherm(in, nullptr);
    }
    return s;
  }
};

TEST_F(GasAdsCurveExportTest, ThreeAdsorptionPointsGiveThreeTabSeparatedLinesRelativeToPointFour) {
  auto s = SampleWith(kThreePoints);
  const CFileSpec path = Spec("curve.als");
  ASSERT_TRUE(NGasAdsCurveExport::ExportToFile(*s, path));
  std::string text;
  {
    std::ifstream file(dir.File("curve.als"), std::ios::binary);
    ASSERT_TRUE(file.good());
    text.assign(std::istreambuf_iterator<char>(file), {});
  }
  std::istringstream in(text);
  std::string line;
  // Point lines only, from the first line on.
  std::vector<std::pair<double, double>> rows;
  while (std::getline(in, line)) {
    const size_t tab = line.find('\t');
    ASSERT_NE(tab, std::string::npos) << line;
    EXPECT_EQ(line.find('\t', tab + 1), std::string::npos);
    rows.emplace_back(std::stod(line.substr(0, tab)), std::stod(line.substr(tab + 1)));
  }
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_NEAR(rows[1].first, 0.4, 1e-9);
  EXPECT_DOUBLE_EQ(rows[1].second, 1.0);
  EXPECT_NEAR(rows[0].second, 0.8, 1e-4);
  EXPECT_NEAR(rows[2].second, 1.2, 1e-4);
}

TEST_F(GasAdsCurveExportTest, ExportsThatCannotSucceedAreShownAndLeaveNoFile) {
  struct {
    const char* isotherm;
    std::string path;
  } cases[] = {
      {kThreePoints, "missing-folder/curve.als"},                                       // unwritable
  };
  for (const auto& c : cases) {
    auto s = SampleWith(c.isotherm);
    CLogQuietScope quiet;
    EXPECT_FALSE(NGasAdsCurveExport::ExportToFile(*s, Spec(c.path))) << c.path;
    EXPECT_EQ(quiet.HeldBack().size(), 1u) << c.path;
    EXPECT_FALSE(std::ifstream(dir.File(c.path)).good()) << c.path;
  }
  {
    // A sample without points: the user is told, nothing is written, and
    // the export has not failed.
    auto empty = SampleWith(nullptr);
    CLogQuietScope quiet;
    EXPECT_TRUE(NGasAdsCurveExport::ExportToFile(*empty, Spec("none.als")));
    EXPECT_EQ(quiet.HeldBack().size(), 1u);
    EXPECT_FALSE(std::ifstream(dir.File("none.als")).good());
  }
  auto s = SampleWith(kThreePoints);
  EXPECT_FALSE(NGasAdsCurveExport::ExportToFile(*s, Spec("curve.xyz")));
  const auto kinds = NGasAdsCurveExport::RegisterExportKinds();
  ASSERT_EQ(kinds.size(), 2u);
  EXPECT_EQ(kinds[0].first, 11);
  EXPECT_EQ(kinds[0].second, CStr(u"*.THK"));
  EXPECT_EQ(kinds[1].first, 10);
  EXPECT_EQ(kinds[1].second, CStr(u"*.ALS"));
}

}  // namespace
