// The Washburn factor and the mercury density table against
// tests/porosimetry_oracle.py, which works from the physical constants and
// the table's rows, not from the program's constants.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "documents/testing/TestRecords.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/JaxtilAnalysisCond.h"

namespace {

std::vector<double> AskOracle(const std::string& questions) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porosimetry_oracle.py");
  plat::testing::TempDir dir;
  const std::string in = dir.File("q.txt");
  FILE* f = std::fopen(in.c_str(), "w");
  if (!f) return {};
  std::fputs(questions.c_str(), f);
  std::fclose(f);
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return {};
  std::vector<double> answers;
  char line[256];
  while (std::fgets(line, sizeof line, p)) answers.push_back(std::strtod(line, nullptr));
  pclose(p);
  return answers;
}

}  // namespace

TEST(PorosimetryOracle, WashburnPoreSizesAndTableDensities) {
  CFileManager::Create(CStr(u"Zadoravo"));
  plat::testing::TempDir dir;
  {
    doctest::CTestRecord sample(CFileSpec::FromNative(dir.File("s.smp")), HRX_EDIT, SUBSET_HGPORO_SAMPLE);
    CJaxtilAnalysisCond c(&sample);
    std::ostringstream q;
    q.precision(17);
    const double pressures[] = {1, 60000, 37.5};
    for (double p : pressures) q << "W 130 485 " << p << '\n';
    q << "W 140 480 100\n";
    const double temps[] = {23.1, 32.5, 35, 15, 20};
    const CMercuryDensityTable& table = c.MercuryProperties->DensityTable;
    for (double t : temps) {
      q << "I " << t;
      for (const CMercuryDensityEntry& r : table.Rows) q << ' ' << r.Temperature.GetValue() << ' ' << r.Density.GetValue();
      q << '\n';
    }
    const std::vector<double> a = AskOracle(q.str());
    ASSERT_EQ(a.size(), 9u) << "python3 oracle did not answer";
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.GetWashburnFactor(true) / pressures[i], a[i], 1e-5 * a[i]) << pressures[i];
    EXPECT_NEAR(a[0], 1.8086e6, 100);
    EXPECT_NEAR(a[1], 30.14, 0.01);
    c.MercuryProperties->RecedingContactAngle.SetValue(140);
    c.MercuryProperties->SurfaceTension.SetValue(480);
    EXPECT_NEAR(c.GetWashburnFactor(false) / 100, a[3], 1e-5 * a[3]);
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(table.GetDensityAt(temps[i]).GetValue(), a[4 + i], 1e-9) << temps[i];
    EXPECT_NEAR(a[4 + 4], 13.5462, 1e-12);  // the published value at 20 °C
  }
  CFileManager::Destroy();
}

TEST(PorosimetryOracle, HeadCorrectedPressures) {
  const SPenConstants pen{11.117, 0.392, 4.45};
  // Raw readings for V = Vs, V = 0 and V = Vs / 3, each with a negative and a positive stored pressure.
  const double raws[] = {-0.392 / (0.001 * 11.117), 0.0, -0.392 / 3 / (0.001 * 11.117)};
  CIntrusionData d;
  std::ostringstream q;
  q.precision(17);
  uint16_t i = 0;
  for (double raw : raws)
    for (double p : {-25.0, 25.0}) {
      d.AddPoint(i++, p, raw, 0, true);
      q << "H " << p << ' ' << raw << ' ' << pen.constant << ' ' << pen.stemVolume << ' ' << pen.headPressure << '\n';
    }
  const std::vector<double> a = AskOracle(q.str());
  ASSERT_EQ(a.size(), 6u) << "python3 oracle did not answer";
  for (uint16_t k = 0; k < 6; ++k) EXPECT_NEAR(d.GetPressure(k, pen), a[k], 1e-12) << k;
  EXPECT_NEAR(a[0], 25, 1e-12);         // V = Vs: no head left
  EXPECT_NEAR(a[2], 25 + 4.45, 1e-12);  // V = 0: the full head
}
