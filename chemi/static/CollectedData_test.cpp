#include "chemi/static/CollectedData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <utility>

#include "adsorptive/testing/AdsFixtures.h"
#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/testing/CollectedDataBytes.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "core/PressureRange.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleMass.h"
#include "documents/SubsetFile.h"
#include "documents/testing/TestRecords.h"
#include "gasads/AnalysisCondAdsorptive.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/LangmuirReportType.h"
#include "models/FreeSpace.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"

namespace {

using namespace statchemtest;

std::stringstream In(const std::string& bytes) {
  return std::stringstream(bytes, std::ios::in | std::ios::out | std::ios::binary);
}

// A sample root in a temporary file that the collected data nest in, with
// the model options the case asks for.
class StatCollected : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  std::unique_ptr<doctest::CTestRecord> Root(const char* name, std::vector<std::pair<int, bool>> options = {},
                                              EHrxState state = HRX_EDIT) {
    auto r = std::make_unique<doctest::CTestRecord>(CFileSpec::FromNative(dir.File(name)), state, 501);
    r->SetSubsetOptions(options);
    return r;
  }
  static bool Load(CollectedData& d, const std::string& bytes) {
    auto s = In(bytes);
    return d.Load(s);
  }
  plat::testing::TempDir dir;
};

void SetMass(CChemStatSampleInfo& info, double grams) {
  info.GetMass() = CSampleMass(CSampleMass::kDirect, grams, 0, 1.0);
}

}  // namespace

// ---------------------------------------------------------------------------
// Leak tests and the event log

TEST(StatChemExperimentLog, EntriesOfBothVersions) {
  // Version 1 rate words are unsigned whole numbers; version 2 doubles.
  CLeakTestResults leaks;
  auto s = In(LeakTable({{135, 0, 7, 0}, {5, 65535, 1, 1}}, 1));
  ASSERT_TRUE(leaks.Load(s));
  ASSERT_EQ(leaks.GetCount(), 2);
  EXPECT_EQ(leaks.GetAt(0).firstRate, 0.0);
  EXPECT_EQ(leaks.GetAt(0).secondRate, 7.0);
  EXPECT_EQ(leaks.GetAt(1).firstRate, 65535.0);
  struct {
    double rate;
    double shown;
    uint16_t status;
    unsigned text;
  } rows[] = {{-0.5, 0, 0, 13285}, {0.2, 0.2, 1, 13286}, {1, 1, 7, 13287}};
  for (const auto& r : rows) {
    CLeakTestEntry e(0, 0, r.rate, r.status);
    EXPECT_EQ(e.GetOutgasRate().GetValue(), r.shown);
    EXPECT_TRUE(e.GetStatusText() == CStr(r.text)) << r.status;
  }

  // A version-1 event: a 5-byte text without a zero keeps its 5 characters.
  CExperimentLog log;
  SEvent a;
  a.first = "Dose1";
  a.second = "abcd";
  a.kind = 1;
  a.pressure = 5;
  auto l = In(LogTable({a}, 1));
  ASSERT_TRUE(log.Load(l));
  ASSERT_EQ(log.GetCount(), 1);
  EXPECT_TRUE(log.GetAt(0).firstText == CStr(u"Dose1"));
  EXPECT_TRUE(log.GetAt(0).secondText == CStr(u"abcd"));
  // Kind 1 shows neither pressure nor detail; kind 2 a pressure only.
  EXPECT_TRUE(std::isnan(log.GetAt(0).GetPressure()));
  EXPECT_TRUE(log.GetAt(0).GetDetailText().Std().empty());
  log.GetAt(0).kind = 2;
  EXPECT_EQ(log.GetAt(0).GetPressure(), 5);
  EXPECT_TRUE(log.GetAt(0).GetDetailText().Std().empty());

  // Kelvin to Celsius only when both temperatures are above 0.
  CExperimentEvent e;
  e.firstTemperature = 300;
  e.secondTemperature = 0;
  e.ConvertTemperaturesToCelsius();
  EXPECT_EQ(e.firstTemperature, 300);
  e.secondTemperature = 373.15;
  e.ConvertTemperaturesToCelsius();
  EXPECT_NEAR(e.firstTemperature, 26.85, 1e-5);
  EXPECT_NEAR(e.secondTemperature, 100.0, 1e-5);

  // A newer entry version is refused, and the table says so.
  std::string newer = LeakTable({{1, 1, 1, 1}});
  newer[newer.size() - 2 - 8 - 8 - 2 - 1] = 3;
  auto n = In(newer);
  EXPECT_FALSE(leaks.Load(n));
}

// ---------------------------------------------------------------------------
// Free space

TEST(StatChemCollFreespace, VersionsAndRules) {
  {  // Version 2 as stored; the warm value counts only when enabled.
    SFreeSpace f;
    f.method = 0;
    f.warm = 1;
    f.warmPresent = 1;
    f.warmMeasured = 30;
    f.warmCount = 2;
    CChemStatCollFreespace fs;
    auto s = In(FreeSpaceV2(f));
    ASSERT_TRUE(fs.Load(s));
    EXPECT_EQ(fs.GetColdFreeSpace().GetValue(), 12.5);
    EXPECT_EQ(fs.GetWarmFreeSpace().GetValue(), 30);
    EXPECT_FALSE(fs.IsMeasurementMissing());
    fs.SetWarmEnabled(false);
    EXPECT_EQ(fs.GetWarmFreeSpace().GetValue(), 0);
    auto model = fs.CreateFreeSpaceModel();
    ASSERT_TRUE(dynamic_cast<CMeasuredFreeSpace*>(model.get()));
    EXPECT_EQ(model->GetCold(false), 12.5);
    // Written and read back to the same values.
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(fs.Save(os));
    EXPECT_EQ(os.str(), FreeSpaceV2([&] {
                SFreeSpace g = f;
                g.warm = 0;
                return g;
              }()));
  }
  {  // Version 1 keeps the warm switch the owner set.
    CChemStatCollFreespace fs(true);
    auto s = In(FreeSpaceV1(1, 4.0, 9.0, 1, 2));
    ASSERT_TRUE(fs.Load(s));
    EXPECT_TRUE(fs.IsWarmEnabled());
    EXPECT_EQ(fs.GetMethod(), 1);
    EXPECT_EQ(fs.GetColdFreeSpace().GetValue(), 9.0);
    EXPECT_FALSE(fs.HasWarmMeasured());
  }
  {  // Count 0 changes only the entered value; options keep measurements.
    CChemStatCollFreespace fs;
    fs.SetColdFreeSpace(7, 0);
    EXPECT_FALSE(fs.HasColdMeasured());
    EXPECT_EQ(fs.GetColdFreeSpace().GetValue(), 7);
    fs.SetColdFreeSpace(8, 3);
    NChemStat::CFreeSpaceOptions o;
    o.mode = 0;
    o.value1.SetValue(1);
    o.value3.SetValue(3);
    fs.ApplyOptions(o);
    EXPECT_EQ(fs.GetColdFreeSpace().GetValue(), 8);
    EXPECT_EQ(fs.GetColdCount(), 3);
    // Any other method: no free space, no missing measurement.
    fs.SetMethod(2);
    EXPECT_FALSE(fs.IsMeasurementMissing());
    auto model = fs.CreateFreeSpaceModel();
    EXPECT_EQ(model->GetCold(true), 0);
    EXPECT_EQ(model->GetWarm(true), 0);
    fs.SetMethod(0);
    CChemStatCollFreespace empty;
    empty.SetMethod(0);
    EXPECT_TRUE(empty.IsMeasurementMissing());
  }
}

// ---------------------------------------------------------------------------
// Collected data: every stored version

TEST_F(StatCollected, EveryStoredVersionReads) {
  SCollected c;
  SEvent kelvin;
  kelvin.t1 = 373.15;
  kelvin.t2 = 323.15;
  kelvin.pressure = 12;
  SEvent reset;
  reset.kind = 5;
  c.events = {reset, kelvin, reset, reset};
  c.first = {{10, 1.0, 77, 300}, {20, 2.0, 77, 0}};
  c.repeat = {{15, 1.5}};
  const CGasCompressibilityTable small = adstest::SmallTable();
  c.table = &small;
  NChemStat::CTemperatureOptions temperature;
  temperature.SetTemperature(DTaskTemperature(35.0));
  NChemStat::CFreeSpaceOptions fsOptions;
  fsOptions.mode = 1;
  fsOptions.value3.SetValue(6.5);
  struct Case {
    uint8_t v;
    bool present;
    double temperature;  // °C after reading
    bool celsius;        // the log's temperatures were converted
    bool perMille;       // the leak rates were divided by 1000
    bool table;          // the compressibility table came along
  } cases[] = {
      {1, false, -196, true, true, false}, {1, true, -196, true, true, false}, {3, true, 35, true, true, true},
      {5, true, -196.5, true, true, true}, {8, true, -196.5, false, true, true},
      {9, true, -196.5, false, false, true}, {10, true, -196.5, false, false, true},
  };
  int n = 0;
  for (const Case& k : cases) {
    SCOPED_TRACE(int(k.v));
    SCOPED_TRACE(k.present);
    auto root = Root(("v" + std::to_string(n++) + ".smp").c_str(), {{CollectedData::kOptLeakRatesPerMille, true}});
    CollectedData d(root.get(), {&fsOptions, &temperature, nullptr});
    c.v1Present = k.present ? 1 : 0;
    ASSERT_TRUE(Load(d, CollectedBytes(k.v, c)));
    // Reset events never survive, wherever they stood.
    ASSERT_EQ(d.GetExperimentLog().GetCount(), 1);
    const CExperimentEvent& e = d.GetExperimentLog().GetAt(0);
    EXPECT_NEAR(e.firstTemperature, k.celsius ? 100.0 : 373.15, 1e-4);
    EXPECT_EQ(d.GetLeakTestResults().GetAt(1).firstRate, k.perMille ? 0.007 : 7);
    EXPECT_DOUBLE_EQ(d.GetAnalysisTemperature(), k.temperature);
    ASSERT_EQ(d.GetFirstTable().GetCount(), 2);
    EXPECT_EQ(d.GetFirstTable().GetRow(1).Value(0), 20);
    EXPECT_EQ(d.GetFirstTable().GetFirstTemperature(0), 77);
    EXPECT_EQ(d.GetRepeatTable().GetCount(), 1);
    EXPECT_EQ(!d.GetCompressibilityData().table.IsEmpty(), k.table);
    if (k.v == 1) {
      // Without a stored measurement the conditions' entered value is used.
      EXPECT_EQ(d.GetFreeSpace().GetMethod(), 1);
      EXPECT_EQ(d.GetFreeSpace().HasColdMeasured(), k.present);
      if (k.present) {
        EXPECT_EQ(d.GetFreeSpace().GetColdCount(), 4);
      }
      EXPECT_EQ(d.GetFreeSpace().GetColdFreeSpace().GetValue(), 6.5);
    } else {
      EXPECT_EQ(d.GetFreeSpace().GetColdFreeSpace().GetValue(), 12.5);
    }
    if (k.v >= 3 && k.v <= 6) {
      EXPECT_EQ(d.GetFlagWord(), 9);
      EXPECT_TRUE(d.GetDriverName() == CStr(u"old driver"));
    }
    if (k.v >= 3) {
      EXPECT_TRUE(d.GetGasDescription().GetMnemonic() == CStr(u"H2"));
    }
    // Everything read writes as version 10 and reads back the same.
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(d.Save(os));
    CollectedData back(root.get(), {&fsOptions, &temperature, nullptr});
    ASSERT_TRUE(Load(back, os.str()));
    EXPECT_EQ(back.GetFirstTable().GetRow(1).Value(2), 2.0);
    EXPECT_EQ(back.GetExperimentLog().GetAt(0).firstTemperature, e.firstTemperature);
    EXPECT_EQ(back.GetLeakTestResults().GetAt(1).firstRate, d.GetLeakTestResults().GetAt(1).firstRate);
    EXPECT_EQ(back.GetAnalysisTemperature(), d.GetAnalysisTemperature());
    EXPECT_EQ(back.GetFreeSpace().GetColdFreeSpace().GetValue(), d.GetFreeSpace().GetColdFreeSpace().GetValue());
    std::ostringstream again(std::ios::binary);
    ASSERT_TRUE(back.Save(again));
    EXPECT_EQ(again.str(), os.str());
  }
}

TEST_F(StatCollected, LogRepairFollowsTheFileAndTheModel) {
  SCollected c;
  SEvent kelvin;
  kelvin.t1 = 373.15;
  kelvin.t2 = 373.15;
  c.events = {kelvin};
  struct {
    const char* attribute;
    const char16_t* comment;
    bool optionCelsius;
    bool converted;
  } rows[] = {{"Wruz", u"", false, false}, {"Wruz", u"edited", false, true}, {"Other", u"", false, true},
              {"Other", u"", true, false}};
  int n = 0;
  for (const auto& r : rows) {
    auto root = Root(("l" + std::to_string(n++) + ".smp").c_str(), {{CollectedData::kOptLogInCelsius, r.optionCelsius}});
    root->GetSubsetFile()->SetAttribute(0, CStr::FromUtf8(r.attribute));
    CollectedData d(root.get(), {});
    c.comment = r.comment;
    ASSERT_TRUE(Load(d, CollectedBytes(7, c)));
    EXPECT_NEAR(d.GetExperimentLog().GetAt(0).firstTemperature, r.converted ? 100.0 : 373.15, 1e-4) << n;
  }
}

TEST_F(StatCollected, DamagedBodiesFailWithoutHalfReadRows) {
  SCollected c;
  c.first = {{10, 1}};
  const std::string good = CollectedBytes(10, c);
  auto root = Root("d.smp");
  for (size_t cut : {good.size() - 1, good.size() / 2, size_t{5}}) {
    CollectedData d(root.get(), {});
    EXPECT_FALSE(Load(d, good.substr(0, cut))) << cut;
    EXPECT_EQ(d.GetFirstTable().GetCount(), 0);
  }
  std::string newer = good;
  newer[0] = 11;
  CollectedData d(root.get(), {});
  EXPECT_FALSE(Load(d, newer));
}

// ---------------------------------------------------------------------------
// Reduction

namespace {

std::vector<double> AskStatOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  std::ofstream(in) << questions;
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

}  // namespace

TEST_F(StatCollected, ReductionAgainstTheOracle) {
  auto root = Root("r.smp");
  CChemStatSampleInfo info(nullptr);
  CollectedData d(root.get(), {});
  d.SetSampleInformation(&info);
  d.GetFreeSpace().SetMethod(1);
  d.GetFreeSpace().SetColdFreeSpace(14.2, 0);
  const double pressures[] = {0.5, 12, 80, 300, 755};
  const double dosed[] = {0.31, 0.92, 2.4, 6.8, 15.1};
  std::ostringstream q;
  q.precision(17);
  for (double mass : {0.2513, 0.0}) {
    SetMass(info, mass);
    d.GetFirstTable().Clear();
    for (int i = 0; i < 5; ++i) {
      d.GetFirstTable().Add(CPressureData(pressures[i], 0, 0, dosed[i], 0));
      q << "A " << mass << " 14.2 " << pressures[i] << ' ' << dosed[i] << '\n';
    }
    ASSERT_EQ(d.RecomputeTables(), 0);
    std::vector<double> mine;
    for (int i = 0; i < 5; ++i) mine.push_back(d.GetFirstTable().GetRow(i).Value(4));
    static std::vector<double> all;
    all.insert(all.end(), mine.begin(), mine.end());
    if (mass == 0.0) {
      const std::vector<double> a = AskStatOracle(q.str());
      ASSERT_EQ(a.size(), 10u) << "python3 oracle did not answer";
      for (size_t i = 0; i < 10; ++i) EXPECT_NEAR(all[i], a[i], 1e-12 * std::max(1.0, std::fabs(a[i]))) << i;
    }
  }
  // The stored tables are never corrected: column 3 stays the measured one.
  EXPECT_EQ(d.GetFirstTable().GetRow(2).Value(3), 80);
}

TEST_F(StatCollected, TranspirationCorrectionOnWorkingCopies) {
  auto root = Root("t.smp");
  CAnalysisCondAdsorptiveData gas(root.get(), CStr(u"H2"));
  gas.GetHardSphereDiameterRef() = 2.89;
  CChemStatSampleInfo info(nullptr);
  SetMass(info, 1.0);
  CollectedData d(root.get(), {nullptr, nullptr, &gas});
  d.SetSampleInformation(&info);
  CChemStatPressureTable copy(d.GetFirstTable());
  const double ps[] = {1e-6, 0.05, 3.0, 1e5};
  for (int i = 0; i < 4; ++i) {
    copy.Add(CPressureData(ps[i], 0, 0, 1, 0));
    copy.SetFirstTemperature(static_cast<uint16_t>(i), 308.0);
    copy.SetSecondTemperature(static_cast<uint16_t>(i), i == 3 ? -1.0 : 318.0);
  }
  ASSERT_TRUE(d.RecomputeTable(copy, true, 0.9));
  std::ostringstream q;
  q.precision(17);
  for (int i = 0; i < 4; ++i) q << "F " << ps[i] << " 0.9 2.89 308 " << (i == 3 ? 298 : 318) << '\n';
  const std::vector<double> a = AskStatOracle(q.str());
  ASSERT_EQ(a.size(), 4u);
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(copy.GetRow(i).Value(3) / ps[i], a[i], 1e-12) << i;
  // Low pressure: the square root of the temperature ratio; high: 1.
  EXPECT_NEAR(copy.GetRow(0).Value(3) / ps[0], std::sqrt(308.0 / 318.0), 1e-6);
  EXPECT_NEAR(copy.GetRow(3).Value(3) / ps[3], 1.0, 1e-4);
  // A hand value between: p = 3, X = 1000·2.89²·3·0.9/(2.33·313) = 30.9211...
  const double x = 1000 * 2.89 * 2.89 * 3 * 0.9 / (2.33 * 313);
  const double f = 1 - (1 - std::sqrt(308.0 / 318.0)) / ((1 + 2.5 * x) / (1 + 2 * x) + 0.245 * x + 0.033 * x * x);
  EXPECT_NEAR(copy.GetRow(2).Value(3) / 3.0, f, 1e-12);
  // The record's own table is left uncorrected even when asked.
  d.GetFirstTable().Add(CPressureData(0.05, 0, 0, 1, 0));
  d.GetFirstTable().SetFirstTemperature(0, 308);
  ASSERT_TRUE(d.RecomputeTable(d.GetFirstTable(), true, 0.9));
  EXPECT_EQ(d.GetFirstTable().GetRow(0).Value(3), 0.05);
}

TEST_F(StatCollected, CompressibilityTableIsNeverChangedByAReduction) {
  for (bool option : {true, false}) {
    auto root = Root(option ? "z1.smp" : "z0.smp", {{CollectedData::kOptCompressibility, option}});
    CChemStatSampleInfo info(nullptr);
    SetMass(info, 0.5);
    CollectedData d(root.get(), {});
    d.SetSampleInformation(&info);
    d.GetFreeSpace().SetColdFreeSpace(10, 0);
    d.GetCompressibilityData().table = adstest::SmallTable();
    const CGasCompressibilityTable before = d.GetCompressibilityData().table;
    EXPECT_EQ(d.GetCompressibilityTable() != nullptr, option);
    d.GetFirstTable().Add(CPressureData(500, 0, 0, 20, 0));
    d.GetFirstTable().SetFirstTemperature(0, 77);
    // A point past the kept temperatures reduces without them.
    d.GetFirstTable().Add(CPressureData(500, 0, 0, 20, 0));
    ASSERT_EQ(d.RecomputeTables(), 0);
    EXPECT_TRUE(SameCompressibilityTable(before, d.GetCompressibilityData().table));
    const double ideal = (20 - 500.0 / 760 * 10) / 0.5;
    EXPECT_NEAR(d.GetFirstTable().GetRow(1).Value(4), ideal, 1e-12);
    if (option) {
      EXPECT_NE(d.GetFirstTable().GetRow(0).Value(4), ideal);  // Z = 0.99 at 500 mmHg, 77 K
    } else {
      EXPECT_NEAR(d.GetFirstTable().GetRow(0).Value(4), ideal, 1e-12);
    }
  }
  // An empty table takes the ideal gas: the same as the option off.
  auto root = Root("ze.smp", {{CollectedData::kOptCompressibility, true}});
  CollectedData d(root.get(), {});
  EXPECT_EQ(d.GetCompressibilityTable(), nullptr);
  EXPECT_EQ(CollectedData::kKelvinOffset, 273.1499938964844);
}

// ---------------------------------------------------------------------------
// Two holders of one file

TEST_F(StatCollected, AWriterThatIsRefusedMergesTheFileFirst) {
  const CFileSpec file = CFileSpec::FromNative(dir.File("two.smp"));
  // What the analysis wrote: four measured points, a leak test, a free space.
  {
    CollectedData analysis(file, HRX_HOLDER);
    for (int i = 0; i < 4; ++i) {
      CPressureData row(10.0 * (i + 1), 0, 0, 1.0 + i, 0);
      row.SetFlag(2, i == 3);
      analysis.GetFirstTable().Add(row);
      analysis.GetFirstTable().SetFirstTemperature(static_cast<uint16_t>(i), 300 + i);
    }
    analysis.GetRepeatTable().Add(CPressureData(5, 0, 0, 0.5, 0));
    analysis.GetLeakTestResults().Add(CLeakTestEntry(12, 0.1, 0.2, 0));
    analysis.GetFreeSpace().SetColdFreeSpace(13.5, 2);
    analysis.SetAnalysisTemperature(35);
    ASSERT_EQ(analysis.CCoordSubset::WriteToFile(analysis.GetSubsetFile()), 1);
    analysis.GetSubsetFile()->Store();
  }
  // An editing window opened when two points were measured; a holder that
  // follows the analysis refuses a full write.
  CollectedData editor(file, HRX_EDIT);
  ASSERT_TRUE(editor.ReadFromHub());
  editor.GetFirstTable().SetCount(2);
  editor.GetRepeatTable().Clear();
  editor.GetLeakTestResults().Clear();
  editor.GetFreeSpace().SetColdFreeSpace(0, 0);
  editor.GetFreeSpace().SetMethod(1);
  {
    CollectedData follower(file, HRX_DEGAS_ATTACH);
    ASSERT_TRUE(follower.ReadFromHub());
    ASSERT_EQ(editor.WriteToFile(editor.GetSubsetFile()), 1);
    editor.GetSubsetFile()->Store();
    // The state-4 holder took the flags and the free-space settings.
    EXPECT_EQ(follower.GetFreeSpace().GetMethod(), 1);
  }
  // Rows appended, flags taken, temperatures and measured free space kept:
  // nothing the analysis measured is lost.
  EXPECT_EQ(editor.GetFirstTable().GetCount(), 4);
  CollectedData back(file, HRX_READER);
  ASSERT_TRUE(back.ReadFromHub());
  ASSERT_EQ(back.GetFirstTable().GetCount(), 4);
  for (uint16_t i = 0; i < 4; ++i) {
    EXPECT_EQ(back.GetFirstTable().GetRow(i).Value(0), 10.0 * (i + 1));
    EXPECT_EQ(back.GetFirstTable().GetRow(i).Value(2), 1.0 + i);
    EXPECT_EQ(back.GetFirstTable().GetFirstTemperature(i), 300 + i);
  }
  EXPECT_EQ(back.GetRepeatTable().GetCount(), 1);
  EXPECT_EQ(back.GetLeakTestResults().GetCount(), 1);
  EXPECT_EQ(back.GetFreeSpace().GetColdCount(), 2);
  EXPECT_EQ(back.GetAnalysisTemperature(), 35);
  // The editor's own settings stay its own.
  EXPECT_EQ(back.GetFreeSpace().GetMethod(), 1);
}

TEST_F(StatCollected, AnAttachedHolderTakesFlagsAndSettingsOnly) {
  const CFileSpec file = CFileSpec::FromNative(dir.File("att.smp"));
  {
    CollectedData saved(file, HRX_HOLDER);
    for (int i = 0; i < 3; ++i) {
      CPressureData row(1.0 + i, 0, 0, 1, 0);
      row.SetFlag(0, i == 1);
      saved.GetFirstTable().Add(row);
    }
    saved.GetFreeSpace().SetMethod(0);
    saved.GetFreeSpace().SetColdFreeSpace(4, 0);
    ASSERT_EQ(saved.CCoordSubset::WriteToFile(saved.GetSubsetFile()), 1);
    saved.GetSubsetFile()->Store();
  }
  CollectedData attached(file, HRX_DEGAS_ATTACH);
  for (int i = 0; i < 2; ++i) attached.GetFirstTable().Add(CPressureData(9, 0, 0, 9, 0));
  CollectedData copy(file, HRX_READER);
  ASSERT_TRUE(copy.ReadFromHub());
  attached.MergeFrom(copy);
  EXPECT_EQ(attached.GetFirstTable().GetCount(), 2);
  EXPECT_EQ(attached.GetFirstTable().GetRow(0).Value(0), 9);
  EXPECT_EQ(attached.GetFirstTable().GetRow(1).TestFlag(0), copy.GetFirstTable().GetRow(1).TestFlag(0));
  EXPECT_EQ(attached.GetFreeSpace().GetMethod(), 0);
  // The measured value is not taken: method 0 shows the (default) measurement.
  EXPECT_EQ(attached.GetFreeSpace().GetColdFreeSpace().GetValue(), DFreespaceVolume().GetValue());
}

// ---------------------------------------------------------------------------
// Point selections of files before version 5

// Each report's flagged points give its range (between the neighbours of
// the first and last flagged point, the top of the pressure range after the
// last row); the points it did not use inside that range become its
// exclusions. No flagged point: an empty range at the top. The isotherm
// report (1000) keeps no exclusions.
TEST_F(StatCollected, OldPointSelectionsBecomeRangesAndExclusions) {
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  auto* prototypes = new CReportListBase;
  prototypes->SetOwnsItems(1);
  auto* none = static_cast<CCoordSubset*>(nullptr);
  prototypes->Add(new CBETReportType(none));
  prototypes->Add(new CLangmuirReportType(none));
  files->AddReportList(CChemStatReportOptions::kReportList, prototypes);
  {
    auto root = Root("sel.smp");
    CChemStatReportOptions options(root.get(), ChemStatReportPrototypes());
    options.fillerRod = 0;
    CollectedData data(root.get(), SChemStatConditionsLink{});
    ASSERT_EQ(data.GetFirstTable().GetReportList().GetCount(), 2);
    const double p[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < 5; ++i) {
      CPressureData row(p[i], 0, 1, p[i], 0.1 * (i + 1));
      row.SetFlag(0, i == 1 || i == 3);  // BET used 20 and 40
      data.GetFirstTable().Add(row);
    }
    std::map<ReportID, std::pair<CChemStatPressureRange, CChemStatPressureRange>> kept;
    data.ConvertPointSelections(options, [&](CReportTypeBase& type) {
      auto& r = kept[type.GetReportListId()];
      return std::make_pair(&r.first, &r.second);
    });
    const double top = PressureAbsFmt().maximum;
    ASSERT_EQ(kept.size(), 2u);
    const auto& bet = kept[CBETReportType::kListId];
    EXPECT_DOUBLE_EQ(bet.second.GetLower(), 15);
    EXPECT_DOUBLE_EQ(bet.second.GetUpper(), 45);
    EXPECT_DOUBLE_EQ(bet.first.GetLower(), 0);
    EXPECT_DOUBLE_EQ(bet.first.GetUpper(), top);
    const auto& langmuir = kept[CLangmuirReportType::kListId];
    EXPECT_DOUBLE_EQ(langmuir.second.GetLower(), top);
    EXPECT_DOUBLE_EQ(langmuir.second.GetUpper(), top);
    EXPECT_DOUBLE_EQ(langmuir.first.GetUpper(), top);
    // 30 lay between the points BET used: now its exclusion; the used ones
    // and the points outside are not excluded.
    for (uint16_t i = 0; i < 5; ++i) {
      EXPECT_EQ(data.GetFirstTable().GetRow(i).TestFlag(0), i == 2) << i;
      EXPECT_FALSE(data.GetFirstTable().GetRow(i).TestFlag(1)) << i;
    }
    // Every point used: the whole range, nothing excluded.
    for (uint16_t i = 0; i < 5; ++i) data.GetFirstTable().GetRow(i).SetFlag(1, true);
    data.ConvertPointSelections(options, [&](CReportTypeBase& type) {
      auto& r = kept[type.GetReportListId()];
      return std::make_pair(&r.first, &r.second);
    });
    EXPECT_DOUBLE_EQ(kept[CLangmuirReportType::kListId].second.GetLower(), 0);
    EXPECT_DOUBLE_EQ(kept[CLangmuirReportType::kListId].second.GetUpper(), top);
    for (uint16_t i = 0; i < 5; ++i) EXPECT_FALSE(data.GetFirstTable().GetRow(i).TestFlag(1)) << i;
  }
  files.reset();
  g_pFileSubsystem = nullptr;
}
// Versions 3 to 5 carry the compressibility block only when the file had
// one; without it the driver name follows at once, beginning with the same
// marker byte, and the record reads whole.
TEST_F(StatCollected, OldVersionsWithoutTheCompressibilityBlockRead) {
  statchemtest::SCollected c;
  c.first = {{10, 1, 0, 0, {}}, {20, 2, 0, 0, {}}};
  c.comment = u"no table";
  auto root = Root("d.smp");
  for (uint8_t v : {3, 4, 5}) {
    CollectedData d(root.get(), SChemStatConditionsLink{});
    ASSERT_TRUE(Load(d, statchemtest::CollectedBytes(v, c))) << int(v);
    EXPECT_EQ(d.GetFirstTable().GetCount(), 2) << int(v);
    EXPECT_EQ(d.GetComment(), CStr(u"no table")) << int(v);
    EXPECT_TRUE(d.GetCompressibilityTable() == nullptr || d.GetCompressibilityTable()->IsEmpty()) << int(v);
  }
}
