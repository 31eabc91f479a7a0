// The reduction and the composition against independent computations in
// Python (numpy, scipy) on the same fixture: tests/fillgad_oracle.py and
// tests/nnls_composition_oracle.py.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/MassSpecTable.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsCollectedDataTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using cdtest::CReducible;
using cdtest::SSetup;

namespace {

struct CNoSample : CGadSampleSource {
  CFileSpec GetFileSpec() const override { return CFileSpec(); }
  CStr GetDescription() const override { return CStr(); }
  CReportOptionsBase* GetReportOptions() const override { return nullptr; }
  const CReportListBase* GetReportList() const override { return nullptr; }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
};

bool PythonHasScipy() {
  return std::system("/usr/bin/python3 -c 'import numpy, scipy' >/dev/null 2>&1") == 0;
}

// Runs a script of tests/ on the fixture; the output's lines of numbers.
std::vector<std::vector<double>> RunOracle(const std::string& script, const std::string& fixture,
                                           const plat::testing::TempDir& dir) {
  const std::string in = dir.File("fixture.txt"), out = dir.File("oracle.txt");
  std::ofstream(in) << fixture;
  const std::string path = plat::JoinPath(plat::testing::SourceDir(), "tests/" + script);
  const std::string command = "/usr/bin/python3 '" + path + "' '" + in + "' '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  std::vector<std::vector<double>> lines;
  std::ifstream res(out);
  std::string line;
  while (std::getline(res, line)) {
    std::istringstream ls(line);
    std::vector<double> v;
    double x;
    while (ls >> x) v.push_back(x);
    lines.push_back(v);
  }
  return lines;
}

std::string Num(double v) {
  std::ostringstream s;
  s.precision(17);
  s << v;
  return s.str();
}

TEST(CollectedDataOracle, ReductionEqualsAnIndependentNumpyReduction) {
  if (!PythonHasScipy()) GTEST_SKIP() << "python3 with numpy and scipy not available";
  plat::testing::TempDir dir;
  // An instrument-style run: pressures rising to near Po and falling back,
  // cumulative doses, elapsed minutes.
  const double p[] = {4.8, 22.6, 45.1, 76.0, 113.9, 152.3, 228.1, 304.2, 456.0, 608.5, 722.0, 650.0, 500.0, 300.0};
  std::vector<double> pr(std::begin(p), std::end(p)), zero(pr.size(), 0.0), dosed;
  for (size_t i = 0; i < pr.size(); ++i) dosed.push_back(95.0 + 8.5 * static_cast<double>(i) + 0.01 * pr[i]);
  const struct {
    const char* branch;
    std::vector<std::pair<int, bool>> options;
    uint16_t mode;
  } branches[] = {
      {"nonideal", {{CGasAdsCollectedData::kOptionNonIdealDoses, true}}, 0},
      {"alpha", {{CGasAdsCollectedData::kOptionAlphaReduction, true}}, 1},
      {"ideal", {}, 0},
  };
  for (const auto& b : branches) {
    SCOPED_TRACE(b.branch);
    SSetup s;
    s.options = b.options;
    CReducible r(s);
    CAdsorptiveDataSubset adsorptive;
    adsorptive.GetNonIdealityRef() = DNonIdeality(6.6e-5);
    r.data.SetAdsorptive(&adsorptive);
    CGasCollFreespace& f = r.data.GetFreespace();
    f.nonIdealityMode = b.mode;
    f.nonIdealityFactor = DNonIdeality(6.6e-5);
    f.portVolume = DPortVolume(0);
    r.data.SetNonidealityCorrection(0.15);
    r.data.GetPressTable().FillFromLists(pr, zero, zero, dosed, 10);
    for (uint16_t i = 0; i < pr.size(); ++i) r.data.GetPressTable().Points().GetRow(i).minutes = 12 * i;

    std::string fixture = "branch " + std::string(b.branch) + "\npo " + Num(s.po) + "\nmass " + Num(s.mass) +
                          "\nwarm " + Num(s.warm) + "\ncold " + Num(s.cold) + "\nk 6.6e-05\ntemperature " +
                          Num(s.bath) + "\nfactor " + Num(r.data.EffectiveFSFactor()) + "\ncorrection " +
                          Num(r.data.EffectiveNonidealityCorrection()) + "\nrows\n";
    for (size_t i = 0; i < pr.size(); ++i)
      fixture += Num(pr[i]) + " " + Num(dosed[i]) + " " + std::to_string(12 * i) + "\n";
    const auto expected = RunOracle("fillgad_oracle.py", fixture, dir);
    ASSERT_EQ(expected.size(), pr.size());

    CNoSample source;
    GAD gad(source);
    ASSERT_EQ(r.data.FillGAD(gad), 0);
    const CPressureTable& rows = gad.AllRows().GetCount() ? gad.AllRows() : gad.MainIsotherm();
    ASSERT_EQ(rows.GetCount(), pr.size());
    for (uint16_t i = 0; i < rows.GetCount(); ++i) {
      EXPECT_NEAR(rows.GetRow(i).Value(1), expected[i][0], 1e-14) << i;
      EXPECT_NEAR(rows.GetRow(i).Value(4), expected[i][1], 1e-10 * std::fabs(expected[i][1])) << i;
      EXPECT_EQ(rows.GetRow(i).Value(3), pr[i]) << i;
    }
  }
}

TEST(CollectedDataOracle, CompositionEqualsScipyNnls) {
  if (!PythonHasScipy()) GTEST_SKIP() << "python3 with numpy and scipy not available";
  plat::testing::TempDir dir;
  // Two components over three masses (nitrogen-like and argon-like peaks).
  SMassSpecTableEntry a, b;
  a.name = CStr(u"A");
  a.masses[0] = 28, a.intensities[0] = 100;
  a.masses[1] = 14, a.intensities[1] = 14;
  a.masses[2] = 40, a.intensities[2] = 2;
  b.name = CStr(u"B");
  b.masses[0] = 40, b.intensities[0] = 100;
  b.masses[1] = 20, b.intensities[1] = 15;
  b.masses[2] = 28, b.intensities[2] = 5;
  const std::vector<double> masses = {14, 28, 40};
  const double signal[4][3] = {{10, 80, 20}, {2, 15, 90}, {0, 0, 50}, {5, 60, 0}};
  // The patterns come from the program's library, by the gases' names.
  struct Shell : CDocumentShell {
    CFileSpec GetDataDir() override { return dataDir; }
    CFileSpec dataDir;
  };
  auto shell = std::make_shared<Shell>();
  shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
  std::string defaults;
  for (const SMassSpecTableEntry* e : {&a, &b}) {
    defaults += e->name.ToUtf8();
    for (uint32_t k = 0; k < 10; ++k) defaults += "\t" + Num(e->masses[k]);
    defaults += "\n";
    for (uint32_t k = 0; k < 10; ++k) defaults += (k ? "\t" : "") + Num(e->intensities[k]);
    defaults += "\n";
  }
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("MS-GAS.DEF"), defaults), 0);
  const bool ownFiles = CFileManager::Get() == nullptr;
  if (ownFiles) CFileManager::Create(CStr(u"Zadoravo"));
  InstallDocumentShell(shell);
  ResetMassSpecTableForTests();
  struct Restore {
    bool ownFiles;
    ~Restore() {
      ResetMassSpecTableForTests();
      InstallDocumentShell(nullptr);
      if (ownFiles) CFileManager::Destroy();
    }
  } restore{ownFiles};
  CAdsorptiveDataSubset adsorptive;
  SMassSpecTableEntry byNameA, byNameB;
  byNameA.name = a.name;
  byNameB.name = b.name;
  adsorptive.GetMassSpecChannels().Append(byNameA);
  adsorptive.GetMassSpecChannels().Append(byNameB);
  CReducible r;
  r.data.SetAdsorptive(&adsorptive);
  std::vector<double> pr = {10, 20, 30, 40}, zero(4, 0.0), dosed = {50, 60, 70, 80};
  r.data.GetPressTable().FillFromLists(pr, zero, zero, dosed, 3);
  CNumMatrix<double> signals(4, 3);
  for (uint32_t i = 0; i < 4; ++i)
    for (uint32_t j = 0; j < 3; ++j) signals(i, j) = signal[i][j];
  r.data.SetMassSpectrometerData(masses, signals);

  std::string fixture = "masses 14 28 40\n";
  for (const SMassSpecTableEntry* e : {&a, &b}) {
    fixture += "component " + e->name.ToUtf8();
    for (uint32_t k = 0; k < 3; ++k) fixture += " " + Num(e->masses[k]) + ":" + Num(e->intensities[k]);
    fixture += "\n";
  }
  for (const auto& row : signal) fixture += "signals " + Num(row[0]) + " " + Num(row[1]) + " " + Num(row[2]) + "\n";
  const auto expected = RunOracle("nnls_composition_oracle.py", fixture, dir);
  ASSERT_EQ(expected.size(), 4u);

  CNoSample source;
  GAD gad(source);
  r.data.FillGAD(gad);
  CPressureTable& rows = gad.MainIsotherm();
  ASSERT_EQ(rows.GetCount(), 4);
  // The weights follow the table's list of components.
  ASSERT_EQ(rows.GetChannels().GetCount(), 2);
  const int first = rows.GetChannels().GetAt(0).name == a.name ? 0 : 1;
  for (uint16_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(expected[i].size(), 3u);
    EXPECT_NEAR(rows.GetRow(i).Value(5), expected[i][first], 1e-8);
    EXPECT_NEAR(rows.GetRow(i).Value(6), expected[i][1 - first], 1e-8);
    EXPECT_NEAR(rows.GetRow(i).Value(10), expected[i][2], 1e-8 * std::max(1.0, expected[i][2]));
  }
  // The stored rows hold no composition: it belongs to the report run.
  EXPECT_EQ(r.data.GetPressTable().Points().GetRow(0).Value(5), 0);
}

}  // namespace
