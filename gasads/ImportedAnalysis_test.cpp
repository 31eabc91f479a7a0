#include "gasads/ImportedAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "adsorptive/NISTRefProp.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "gasads/ImportedAnalysisTestSupport.h"
#include "models/GasEOS.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using namespace NTarvex;
using namespace hptest;

namespace {

class ImportedAnalysisTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetLogFrontEndForTests(); }
  CFileSpec Write(const std::string& name, const std::string& bytes) {
    std::ofstream(dir.File(name), std::ios::binary) << bytes;
    return CFileSpec::FromNative(dir.File(name));
  }
  plat::testing::TempDir dir;
};

TEST_F(ImportedAnalysisTest, ReadsTheRunsOfEachVersionInMmHgAndKelvin) {
  struct SCase {
    char version;
    size_t recordBytes;
    bool kelvin;
  } cases[] = {{'5', 108, false}, {'6', 108, false}, {'7', 140, true}, {'7', 140, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "version " << c.version << (c.kelvin ? " K" : " C"));
    SFile f;
    f.version = c.version;
    SRun filler;
    filler.gas = "Argon";
    filler.points = {Point(9, 8, c.kelvin)};
    SRun run;
    run.points = {Point(1.2, 0.2, c.kelvin), Point(1.5, 0.6, c.kelvin), Point(1.8, 1.0, c.kelvin)};
    f.runs = {filler, run};
    const std::string bytes = Build(f);
    const size_t texts = c.version == '7' ? 19 : 15;
    EXPECT_EQ(366u + 528 + texts * 20 + 2 + 2 * (760 + 4) + 4 * 4 * c.recordBytes, bytes.size());
    const CFileSpec file = Write("run.HIsh", bytes);

    SFileContents contents;
    ASSERT_EQ(kComplete, ReadDataFile(file, 1, contents));
    EXPECT_EQ(c.version - '0', contents.version);
    ASSERT_EQ(3u, contents.points.size()) << "one point of each group, of the run chosen only";
    EXPECT_EQ(u"Nitrogen", contents.run.adsorptiveName.Std());
    EXPECT_DOUBLE_EQ(c.version >= '6' ? 3.5 : 7.0, contents.stemVolume);
    const SData& p = *contents.points[0];
    EXPECT_DOUBLE_EQ(300, p.d[7]) << "degrees C made K, kelvin kept";
    EXPECT_DOUBLE_EQ(77.35, p.d[11]);
    if (c.version == '7') { EXPECT_DOUBLE_EQ(300, p.e[2]) << "never converted"; }

    CImportedAnalysis a(file, 1);
    ASSERT_TRUE(a.IsComplete()) << a.GetImportErrorText(file).ToUtf8();
    EXPECT_EQ(2, a.GetRunCount());
    ASSERT_EQ(3u, a.GetPressures().size());
    // Bar readings become mmHg: 0.2 bar is 150.0 mmHg.
    EXPECT_NEAR(0.2 / 0.00133322, a.GetPressures()[0], 1e-9);
    EXPECT_NEAR(1.0 / 0.00133322, a.GetPressures()[2], 1e-9);
    EXPECT_NEAR(77.35, a.GetAnalysisTemperature(), 1e-6);
    EXPECT_EQ(2u, a.GetHighestPressureIndex());
    EXPECT_DOUBLE_EQ(a.GetPressures()[2], a.GetMaxPressure());
    EXPECT_EQ(u"Carbon 12", a.GetSampleText1().Std());
    EXPECT_EQ(u"Operator A", a.GetSampleText2().Std());
    EXPECT_EQ(u"HP line 2", a.GetHeaderText2().Std());
    EXPECT_NEAR(0.25, a.GetSampleMass(), 1e-7);
    EXPECT_NEAR(28.0134, a.GetMolarMass(), 1e-3);
    // Below its critical temperature the adsorptive's Psat is computed.
    EXPECT_TRUE(a.IsPoComputed());
    EXPECT_NEAR(760, a.GetSaturationPressure(), 15);
    for (double q : a.GetQuantities()) EXPECT_TRUE(std::isfinite(q));
    EXPECT_GT(a.GetQuantities()[0], 0);
  }
}

// The dose of a point, against the gas law with the adsorptive's Z: the
// amount before the expansion less the amount after it in the same volume.
TEST_F(ImportedAnalysisTest, DoseAmountsFollowTheGasLaw) {
  const CGasEOS* n2 = CGasEOS::Find("N2");
  ASSERT_NE(nullptr, n2);
  CGasEOSCompressibility gas(*n2);
  auto n = [&](double bar, double v, double t) {
    const double p = bar / 0.00133322;
    return p * v / (gas.LookupZ(p, t) * t) * kCelsiusOffset / 760.0;
  };
  SRunHeader h;
  h.volume1 = 10;
  h.volume2 = 12;
  SData v6;
  v6.zeroCorrected = true;
  v6.stemVolume = 3.5;
  std::memcpy(v6.d, Point(1.2, 0.2, true).d, sizeof v6.d);
  v6.d[2] = 0.01;  // offset of the first reading
  const SData::SDose d6 = v6.GetDoseAmounts(h, gas);
  EXPECT_NEAR((0.2 - 0.01) / 0.00133322, d6.pressure, 1e-9);
  EXPECT_NEAR(n(1.19, 10, 300) - n(0.19, 10, 300), d6.dose, 1e-9);
  EXPECT_NEAR(n(0.19, 3.5, 300), d6.stemAmount, 1e-9);
  EXPECT_DOUBLE_EQ(77.35, d6.temperature);

  SData v5 = v6;
  v5.zeroCorrected = false;
  v5.stemVolume = 7.0;
  v5.d[4] = 0.02;  // offset of the second reading: version 5 takes it for the pressure only
  const SData::SDose d5 = v5.GetDoseAmounts(h, gas);
  EXPECT_NEAR((0.2 - 0.02) / 0.00133322, d5.pressure, 1e-9);
  EXPECT_NEAR(n(1.2, 10, 300) - n(0.2, 10, 300), d5.dose, 1e-9);
}

// Version 6 reduces each dose after the first by the previous point's
// pressure (mmHg) times 1.3332237e-05; versions 5 and 7 do not.
TEST_F(ImportedAnalysisTest, VersionSixReducesTheDoseByThePreviousPressure) {
  for (char version : {'5', '6', '7'}) {
    SCOPED_TRACE(std::string("version ") + version);
    SFile f;
    f.version = version;
    SRun run;
    run.points = {Point(1.2, 0.2), Point(1.5, 0.6), Point(1.8, 1.0)};
    f.runs = {run};
    const CFileSpec file = Write("v.HIsh", Build(f));
    SFileContents contents;
    ASSERT_EQ(kComplete, ReadDataFile(file, 0, contents));
    CGasEOSCompressibility gas(*CGasEOS::Find("N2"));
    CImportedAnalysis a(file, 0);
    ASSERT_TRUE(a.IsComplete());
    double cumulative = 0;
    for (size_t i = 0; i < 3; ++i) {
      const SData::SDose d = contents.points[i]->GetDoseAmounts(contents.run, gas);
      cumulative += d.dose - (version == '6' && i > 0 ? a.GetPressures()[i - 1] * 1.3332237e-05 : 0.0);
      EXPECT_NEAR(cumulative - d.stemAmount, a.GetQuantities()[i], 1e-9) << i;
    }
  }
}

TEST_F(ImportedAnalysisTest, TheHighestPressureIndexKeepsTheLastOfEqualPressures) {
  struct SCase {
    std::vector<double> bars;
    uint32_t index;
  } cases[] = {
      {{0.2, 0.8, 0.8, 0.5}, 2},
      {{0.9, 0.3}, 0},
      {{-0.2, -0.1}, 0},  // none is at or above 0: the first
  };
  for (const SCase& c : cases) {
    SFile f;
    SRun run;
    for (double b : c.bars) run.points.push_back(Point(b + 1, b));
    f.runs = {run};
    const CFileSpec file = Write("h.HIsh", Build(f));
    CImportedAnalysis a(file, 0);
    ASSERT_TRUE(a.IsComplete());
    EXPECT_EQ(c.index, a.GetHighestPressureIndex());
    EXPECT_DOUBLE_EQ(a.GetPressures()[c.index], a.GetMaxPressure());
  }
}

// Without a helium file the import completes with no free spaces at 298 K;
// the helium file is found whatever the letter case of its extension, and
// its run temperature and free spaces (never negative) are taken.
TEST_F(ImportedAnalysisTest, HeliumFileGivesTheFreeSpaces) {
  SFile data;
  SRun run;
  run.points = {Point(1.2, 0.2), Point(1.5, 0.6)};
  data.runs = {run};
  const CFileSpec file = Write("sample.HIsh", Build(data));
  {
    CImportedAnalysis a(file, 0);
    ASSERT_TRUE(a.IsComplete());
    EXPECT_EQ(kMissing, a.GetHeliumStatus());
    EXPECT_DOUBLE_EQ(0, a.GetFreeSpace1());
    EXPECT_DOUBLE_EQ(0, a.GetFreeSpace2());
    EXPECT_DOUBLE_EQ(298.0, a.GetHeliumRunTemperature());
    EXPECT_TRUE(a.GetImportErrorText(file).IsEmpty());
  }
  SFile he;
  SRun hr;
  hr.gas = "Helium";
  hr.temperature2C = 22;
  // Helium expanded from 10 cm3 at 300 K into the tube: a free space of a
  // few cm3 from the first point; the second reads a rise, which gives a
  // negative value, kept as 0.
  SPoint a = Point(2.0, 1.2, true), b = Point(1.0, 1.5, true);
  he.runs = {hr};
  he.runs[0].points = {a, b};
  Write("sample.hIHE", Build(he));
  EXPECT_EQ(CStr(u".hIHE"), HeliumFileOf(file).GetExtension());
  EXPECT_EQ(CStr(u"sample"), HeliumFileOf(file).GetStem());
  CImportedAnalysis imported(file, 0);
  ASSERT_TRUE(imported.IsComplete()) << imported.GetImportErrorText(file).ToUtf8();
  EXPECT_EQ(kComplete, imported.GetHeliumStatus());
  EXPECT_NEAR(22 + kCelsiusOffset, imported.GetHeliumRunTemperature(), 1e-9);
  EXPECT_GT(imported.GetFreeSpace1(), 0);
  EXPECT_DOUBLE_EQ(0, imported.GetFreeSpace2());
}

// Damaged, short and old files: each ends with its status and a text that
// names the file; nothing holds a number that is not one.
TEST_F(ImportedAnalysisTest, DamagedFilesGiveTheirTextsNeverNaN) {
  SFile good;
  SRun run;
  run.points = {Point(1.2, 0.2), Point(1.5, 0.6)};
  good.runs = {run};
  const std::string whole = Build(good);

  SFile huge = good;
  huge.runs[0].groupCount = 0xFFFFFFFFll;
  SFile manyRuns = good;
  manyRuns.runCount = 30000;
  SFile old = good;
  old.version = '4';
  SFile letter = good;
  letter.version = 'x';
  SFile empty = good;
  empty.runs[0].points.clear();
  SFile methane = good;
  methane.runs[0].gas = "Methane";
  SFile zeroTemps = good;
  for (SPoint& p : zeroTemps.runs[0].points) p.d[7] = p.d[9] = -kCelsiusOffset;  // 0 K

  struct SCase {
    const char* name;
    std::string bytes;
    uint16_t run;
    int status;
    unsigned textId;
  } cases[] = {
      {"cut-in-header.HIsh", whole.substr(0, 60), 0, kDamaged, IDS_FILE_DAMAGED},
      {"cut-after-version.HIsh", whole.substr(0, 100), 0, kDamaged, IDS_FILE_DAMAGED},
      {"cut-in-sample.HIsh", whole.substr(0, 500), 0, kDamaged, IDS_FILE_DAMAGED},
      {"cut-in-record.HIsh", whole.substr(0, whole.size() - 30), 0, kDamaged, IDS_FILE_DAMAGED},
      {"huge-groups.HIsh", Build(huge), 0, kDamaged, IDS_FILE_DAMAGED},
      {"many-runs.HIsh", Build(manyRuns), 29999, kDamaged, IDS_FILE_DAMAGED},
      {"no-such-run.HIsh", whole, 1, kDamaged, IDS_FILE_DAMAGED},
      {"old.HIsh", Build(old), 0, kOldVersion, IDS_FILE_VERSION},
      {"letter.HIsh", Build(letter), 0, kOldVersion, IDS_FILE_VERSION},
      {"empty-run.HIsh", Build(empty), 0, kNoPoints, IDS_RUN_EMPTY},
      {"methane.HIsh", Build(methane), 0, kUnknownGas, IDS_GAS_NO_LIBRARY},
      {"zero-kelvin.HIsh", Build(zeroTemps), 0, kBadValues, IDS_RUN_BAD_VALUES},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileSpec file = Write(c.name, c.bytes);
    CImportedAnalysis a(file, c.run);
    EXPECT_FALSE(a.IsComplete());
    EXPECT_EQ(c.status, a.GetDataStatus());
    const CStr text = a.GetImportErrorText(file);
    EXPECT_FALSE(text.IsEmpty());
    EXPECT_NE(std::string::npos, text.ToUtf8().find(c.textId == IDS_GAS_NO_LIBRARY ? "Methane" : c.name)) << text.ToUtf8();
    // A gas the program's equations of state do not cover: the text says the
    // library that could give its properties is not installed.
    if (c.textId == IDS_GAS_NO_LIBRARY) {
      EXPECT_EQ(text, FormatTextWith(CStr(IDS_GAS_NO_LIBRARY), std::wstring(L"Methane")));
      EXPECT_NE(std::string::npos, text.ToUtf8().find("not installed")) << text.ToUtf8();
    }
    EXPECT_TRUE(std::isfinite(a.GetAnalysisTemperature()));
    EXPECT_TRUE(std::isfinite(a.GetSaturationPressure()));
    for (double v : a.GetPressures()) EXPECT_TRUE(std::isfinite(v));
    for (double v : a.GetQuantities()) EXPECT_TRUE(std::isfinite(v));
  }
}

// A gas the program's own equations of state do not cover is asked of the
// reference property library where it is installed (here its stand-in, an
// ideal gas that knows methane): the run is reduced with the library's
// molar mass and the origin names the library. A gas the library does not
// know either is refused with a text that says so.
TEST_F(ImportedAnalysisTest, AGasBeyondTheOwnEquationsOfStateComesFromTheInstalledLibrary) {
  std::string stub;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::ProgramDir(), "libzad_refprop_stub.so"), stub), 0);
  plat::MakeDirs(dir.File("lib/fluids"));
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("lib/refprop.dll"), stub), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("lib/fluids/METHANE.FLD"), "methane\nCH4   !chemical formula\n"), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("lib/fluids/XE.FLD"), "xenon\nXe   !chemical formula\n"), 0);
  SetRefPropDataDir(CFileSpec::FromNative(dir.File("lib") + "/"));
  ASSERT_TRUE(IsRefPropInstalled());
  // The binding is loaded once per process, from the folder set first.
  if (!CNISTRefProp::Instance().IsLoaded()) GTEST_SKIP() << "the binding was loaded from another folder before";

  SFile f;
  SRun run;
  run.gas = "Methane";
  run.points = {Point(1.2, 0.2, true), Point(1.5, 0.6, true), Point(1.8, 1.0, true)};
  f.runs = {run};
  const CFileSpec file = Write("methane.HIsh", Build(f));
  CImportedAnalysis a(file, 0);
  ASSERT_TRUE(a.IsComplete()) << a.GetImportErrorText(file).ToUtf8();
  EXPECT_TRUE(a.UsesPropertyLibrary());
  EXPECT_NEAR(a.GetMolarMass(), 16.0428, 1e-9);
  EXPECT_EQ(a.GetAdsorptiveMnemonic().ToUtf8(), "Methane");
  EXPECT_EQ(a.GetPressures().size(), 3u);
  EXPECT_NE(a.GetPropertySourceText().ToUtf8().find("METHANE"), std::string::npos) << a.GetPropertySourceText().ToUtf8();
  EXPECT_NE(a.GetPropertySourceText().ToUtf8().find("library"), std::string::npos);

  // Nitrogen keeps the program's own equation of state, and says nothing else.
  SFile n2 = f;
  n2.runs[0].gas = "Nitrogen";
  const CFileSpec own = Write("nitrogen.HIsh", Build(n2));
  CImportedAnalysis b(own, 0);
  ASSERT_TRUE(b.IsComplete());
  EXPECT_FALSE(b.UsesPropertyLibrary());
  EXPECT_TRUE(b.GetPropertySourceText().IsEmpty());

  // Xenon: a fluid file the library refuses, and hydrogen: none at all.
  for (const char* gas : {"Xe", "Hydrogen"}) {
    SFile other = f;
    other.runs[0].gas = gas;
    const CFileSpec path = Write(std::string(gas) + ".HIsh", Build(other));
    CImportedAnalysis c(path, 0);
    EXPECT_EQ(c.GetDataStatus(), kUnknownGas) << gas;
    EXPECT_EQ(c.GetImportErrorText(path), FormatTextWith(CStr(IDS_GAS_NOT_IN_LIBRARY), CStr::FromUtf8(gas).ToWide()))
        << gas;
  }
  SetRefPropDataDir(CFileSpec());
}

// Something of the data file's name that cannot be read as a file is said
// to be unreadable, not taken for an old version.
TEST_F(ImportedAnalysisTest, AFileThatCannotBeOpenedIsUnreadable) {
  plat::MakeDirs(dir.File("folder.HIsh"));
  const CFileSpec file = CFileSpec::FromNative(dir.File("folder.HIsh"));
  ASSERT_TRUE(file.FileExists());
  CImportedAnalysis a(file, 0);
  EXPECT_EQ(kUnreadable, a.GetDataStatus());
  EXPECT_NE(std::string::npos, a.GetImportErrorText(file).ToUtf8().find("folder.HIsh"));
  const std::string tail = CStr(IDS_FILE_UNREADABLE).ToUtf8().substr(2);  // after "%s"
  const std::string text = a.GetImportErrorText(file).ToUtf8();
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(tail, text.substr(text.size() - tail.size()));
}

// The header part alone is read from an old file; a run count of 0 or less
// counts as one run.
TEST_F(ImportedAnalysisTest, RunCountsOfZeroOrLessCountAsOne) {
  for (int16_t count : {0, -3}) {
    SFile f;
    SRun run;
    run.points = {Point(1.2, 0.2)};
    f.runs = {run};
    f.runCount = count;
    const CFileSpec file = Write("count.HIsh", Build(f));
    SFileContents contents;
    EXPECT_EQ(kComplete, ReadDataFile(file, 0, contents));
    EXPECT_EQ(1, contents.runCount);
    EXPECT_EQ(kDamaged, ReadDataFile(file, 1, contents));
  }
}

// The runs a file offers to the import: those its header names that the
// file holds whole (the run header, its group count and every group it
// names), and one for a header that names none or cannot be read. What the
// header counts is kept beside it, so the import can say both.
TEST_F(ImportedAnalysisTest, RunCountOfAFileIsWhatItHoldsWhole) {
  SRun run;
  run.points = {Point(1.2, 0.2)};
  const struct {
    int16_t stored;
    size_t written;
    int counted, held;
  } cases[] = {
      {-100, 3, 3, 3},  // as written
      {0, 1, 1, 1},
      {-7, 2, 1, 1},
      {3, 2, 3, 2},
      {5, 2, 5, 2},
      {32767, 2, 32767, 2},
      {2, 3, 2, 2},  // a header that counts fewer runs than follow: only those
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    SFile f;
    f.runs.assign(c.written, run);
    f.runCount = c.stored;
    const CFileSpec file = Write("count.HIsh", Build(f));
    const SRunCounts counts = RunCountsOf(file);
    EXPECT_EQ(c.counted, counts.counted);
    EXPECT_EQ(c.held, counts.held);
    EXPECT_EQ(c.held, RunCountOf(file));
  }
  // A run whose group count names more groups than the file holds is no run.
  {
    SFile f;
    f.runs.assign(2, run);
    std::string bytes = Build(f);
    bytes.resize(bytes.size() - 1);
    EXPECT_EQ(1, RunCountsOf(Write("cut.HIsh", bytes)).held);
  }
  EXPECT_EQ(1, RunCountOf(Write("empty.HIsh", std::string())));
  EXPECT_EQ(0, RunCountsOf(Write("empty.HIsh", std::string())).counted);
  EXPECT_EQ(1, RunCountOf(CFileSpec::FromNative(dir.File("missing.HIsh"))));
}

// A helium file of an old version stops the import, and the text names the
// helium file.
TEST_F(ImportedAnalysisTest, AnOldHeliumFileStopsTheImport) {
  SFile data;
  SRun run;
  run.points = {Point(1.2, 0.2)};
  data.runs = {run};
  const CFileSpec file = Write("old-he.HIsh", Build(data));
  SFile he = data;
  he.version = '3';
  Write("old-he.HiHe", Build(he));
  CImportedAnalysis a(file, 0);
  EXPECT_FALSE(a.IsComplete());
  EXPECT_EQ(kOldVersion, a.GetHeliumStatus());
  EXPECT_EQ(3, a.GetFileVersion());
  EXPECT_NE(std::string::npos, a.GetImportErrorText(file).ToUtf8().find("old-he.HiHe"));
}

// The file's date and the run's time are local time; at or above the
// adsorptive's critical temperature no Psat is computed.
TEST_F(ImportedAnalysisTest, StartTimeIsLocalAndPsatNeedsASubcriticalTemperature) {
  const std::time_t t = static_cast<std::time_t>(StartTimeOf(CStr(u"3-7-2019"), CStr(u"14:05:09")));
  std::tm local{};
  localtime_r(&t, &local);
  EXPECT_EQ(2019 - 1900, local.tm_year);
  EXPECT_EQ(2, local.tm_mon);
  EXPECT_EQ(7, local.tm_mday);
  EXPECT_EQ(14, local.tm_hour);
  EXPECT_EQ(5, local.tm_min);
  EXPECT_EQ(9, local.tm_sec);
  EXPECT_EQ(0, StartTimeOf(CStr(u"1-1-1900"), CStr(u"")));

  SFile f;
  SRun run;
  run.points = {Point(1.2, 0.2, false, 200.0)};  // above the critical 126 K of nitrogen
  f.runs = {run};
  const CFileSpec file = Write("warm.HIsh", Build(f));
  CImportedAnalysis a(file, 0);
  ASSERT_TRUE(a.IsComplete());
  EXPECT_FALSE(a.IsPoComputed());
  EXPECT_DOUBLE_EQ(760.0, a.GetSaturationPressure());
  EXPECT_EQ(t, static_cast<std::time_t>(a.GetStartTime()));
}

}  // namespace
