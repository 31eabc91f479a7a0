// What the tests of the Freundlich and Temkin reports share: the family's
// report list registered over a folder of its own, a sample with given
// points (display values turned into stored ones), the python oracle of
// the fits, and the bytes of hand-made record bodies.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportTypes.h"
#include "chemi/static/reports/testing/ChemStatReportSample.h"
#include "core/AdsorptionQuantities.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/PlotData.h"

namespace chemimodeltest {

using Points = std::vector<std::pair<double, double>>;

inline std::string U16(uint16_t v) { return std::string(reinterpret_cast<const char*>(&v), 2); }
inline std::string F64(double v) { return std::string(reinterpret_cast<const char*>(&v), 8); }
// The legacy title block of older report bodies.
inline std::string LegacyTitles() { return std::string(80, 'a') + std::string(80, 'b') + std::string(8, '\0'); }
// A plot-options record: version 1, u16 overlay, points, lines, x auto,
// y auto, f64 x max, x min, y max, y min.
inline std::string PlotOptionsBytes(uint16_t overlay, uint16_t xAuto, double xMin, double xMax, double yMin,
                                    double yMax) {
  return "\x01" + U16(overlay) + U16(1) + U16(1) + U16(xAuto) + U16(1) + F64(xMax) + F64(xMin) + F64(yMax) + F64(yMin);
}
// A pressure range record (version 2: lower, upper, relative flag).
inline std::string RangeBytes(double lo, double hi, uint16_t relative) {
  return "\x02" + F64(lo) + F64(hi) + U16(relative);
}
// An older plot-data record with these axis ranges.
inline std::string OldPlotDataBytes(float xMin, float xMax, float yMin, float yMax) {
  CPlotData old;
  old.SetAxisRanges(xMin, xMax, yMin, yMax);
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(old.Save(os));
  return os.str();
}

// Points given in the user's units, stored as the program stores them.
inline Points StoredPoints(const Points& shown) {
  Points out;
  for (const auto& [p, v] : shown)
    out.emplace_back(DPressureAbs().GetUnits().FromDisplay(p), DVolumeAds().GetUnits().FromDisplay(v));
  return out;
}

class ChemiModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(statchemreporttest::CReportSample::kTypeId, CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterChemStatReportTypes(*fs, CFileSpec::FromNative(dir.File("default.SMP"))));
  }
  void TearDown() override {
    fs.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // A sample with these points (display units) and analysis temperature.
  std::unique_ptr<statchemreporttest::CReportSample> Sample(const Points& first, const Points& repeat = {},
                                                            double kelvin = 300) {
    // A file of its own for each, while an earlier one may still be open.
    const std::string name = "m" + std::to_string(++samples_) + ".SMP";
    auto s = std::make_unique<statchemreporttest::CReportSample>(CFileSpec::FromNative(dir.File(name)), HRX_EDIT);
    s->SetPoints(StoredPoints(first), StoredPoints(repeat));
    s->data->SetAnalysisTemperature(kelvin - CAD::kKelvinOffset);
    return s;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> fs;
  int samples_ = 0;
};

// The oracle's numbers for these points (display units).
inline std::vector<double> AskModelOracle(const std::string& head, const Points& points) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/statchem_model_oracle.py");
  plat::testing::TempDir tmp;
  const std::string in = tmp.File("q.txt");
  {
    std::ofstream q(in);
    q << head << "\n";
    q.precision(17);
    for (const auto& [p, v] : points) q << p << " " << v << "\n";
  }
  std::vector<double> answers;
  FILE* f = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!f) return answers;
  char line[256];
  while (std::fgets(line, sizeof line, f)) answers.push_back(std::strtod(line, nullptr));
  pclose(f);
  return answers;
}

}  // namespace chemimodeltest
