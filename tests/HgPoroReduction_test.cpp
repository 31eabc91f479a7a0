// The reduction of a porosimetry sample that the program itself wrote,
// checked against an independent python3/numpy reduction of the same raw
// points (tests/porosimetry_reduction_oracle.py) and against the analytic
// volume and area of its log-normal cylindrical pores.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "tests/HgPoroSyntheticSample.h"

using zadtest::SHgPoroSynthetic;

namespace {

class HgPoroReductionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  // The sample as the program reads it back from its file.
  std::unique_ptr<CJaxtilSample> Written(SHgPoroSynthetic& s, const char* name, bool smooth) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    if (!zadtest::WriteHgPoroSyntheticSample(spec, s)) return nullptr;
    std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(spec, HRX_READER));
    if (sample) sample->GetReportOptions()->ReportParams.SmoothDistributions = smooth;
    return sample;
  }
  plat::testing::TempDir dir;
};

std::map<std::string, std::vector<double>> Oracle(const SHgPoroSynthetic& s, double assembly, const std::string& in) {
  {
    std::ofstream f(in);
    f.precision(17);
    f << s.washburn << ' ' << s.mass << ' ' << s.penVolume << ' ' << s.penMass << ' ' << assembly << ' '
      << s.hgDensity << '\n';
    for (size_t i = 0; i < s.pressures.size(); ++i) f << s.pressures[i] << ' ' << s.volumes[i] << ' ' << s.runs[i] << '\n';
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/porosimetry_reduction_oracle.py");
  std::map<std::string, std::vector<double>> out;
  FILE* p = popen(("/usr/bin/python3 '" + script + "' < '" + in + "'").c_str(), "r");
  if (!p) return out;
  std::string text;
  char buffer[4096];
  for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) text.append(buffer, n);
  pclose(p);
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    std::istringstream l(line);
    std::string name;
    l >> name;
    for (double v; l >> v;) out[name].push_back(v);
  }
  return out;
}

double Rel(double a, double b) { return std::fabs(a - b) / std::max(std::fabs(b), 1e-30); }

}  // namespace

TEST_F(HgPoroReductionTest, LogNormalPoresReduceAsTheOracleAndTheAnalyticValuesSay) {
  SHgPoroSynthetic s;
  auto sample = Written(s, "lognormal.smp", false);
  ASSERT_TRUE(sample && sample->IsValid());
  const double assembly = sample->GetJaxtilSampleInfo()->AssemblyMass.GetValue();
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_EQ(data.GetStatus(), CJaxtilPreparedData::kPrepared);
  ASSERT_TRUE(data.Compute(false));
  EXPECT_EQ(data.GetStatus(), CJaxtilPreparedData::kComputed);
  ASSERT_EQ(data.GetSegmentCount(), 2);
  const auto o = Oracle(s, assembly, dir.File("oracle.in"));
  ASSERT_EQ(o.count("diameter"), 1u) << "python3 oracle did not answer";
  const size_t n = o.at("diameter").size();
  ASSERT_EQ(data.GetPointCount(0), n);
  for (size_t i = 0; i < n; ++i) {
    const CPorosityInfo& r = data.GetPoint(0, static_cast<unsigned>(i));
    EXPECT_LT(Rel(r.At(CPorosityInfo::poreDiameter), o.at("diameter")[i]), 1e-6) << i;
    EXPECT_NEAR(r.At(CPorosityInfo::cumVolume), o.at("cum_volume")[i], 1e-6) << i;
    EXPECT_NEAR(r.At(CPorosityInfo::incVolume), o.at("inc_volume")[i], 1e-6) << i;
    EXPECT_NEAR(r.At(CPorosityInfo::incArea), o.at("inc_area")[i], 1e-4 + 1e-5 * o.at("inc_area")[i]) << i;
    EXPECT_NEAR(r.At(CPorosityInfo::cumArea), o.at("cum_area")[i], 1e-4 + 1e-5 * o.at("cum_area")[i]) << i;
  }
  // The extrusion starts from the top of the intrusion and keeps its share.
  ASSERT_EQ(data.GetPointCount(1), o.at("extrusion_volume").size());
  for (size_t i = 0; i < o.at("extrusion_volume").size(); ++i)
    EXPECT_NEAR(data.GetPoint(1, static_cast<unsigned>(i)).At(CPorosityInfo::cumVolume), o.at("extrusion_volume")[i],
                1e-6);
  EXPECT_LT(data.GetPoint(1, 0).At(CPorosityInfo::incVolume), 0);

  EXPECT_LT(Rel(data.m_totalIntrusion, o.at("total_volume")[0]), 1e-6);
  EXPECT_LT(Rel(data.m_totalPoreArea, o.at("total_area")[0]), 1e-5);
  EXPECT_LT(Rel(data.m_averageDiameter, o.at("average_diameter")[0]), 1e-5);
  EXPECT_LT(Rel(data.m_bulkDensity, o.at("bulk_density")[0]), 1e-9);
  EXPECT_LT(Rel(data.m_apparentDensity, o.at("apparent_density")[0]), 1e-6);
  EXPECT_LT(Rel(data.GetPorosity().GetValue(), o.at("porosity")[0]), 1e-5);
  // The oracle's medians interpolate straight between points, the
  // reduction along a smooth curve: they agree within the point spacing.
  EXPECT_LT(Rel(data.m_medianVolumeDiameter, o.at("median_volume_diameter")[0]), 0.05);
  EXPECT_LT(Rel(data.m_medianAreaDiameter, o.at("median_area_diameter")[0]), 0.1);

  // Analytic: all pores lie inside the pressure range, the median by
  // volume is D0, the area is 40000 Vt E[1/D] = 40000 Vt exp(-ln D0 + sigma^2/2).
  EXPECT_LT(Rel(data.m_totalIntrusion, s.vt), 1e-4);
  EXPECT_LT(Rel(data.m_medianVolumeDiameter, s.d0), 0.05);
  const double area = 40000.0 * s.vt * std::exp(-std::log(s.d0) + s.sigma * s.sigma / 2);
  EXPECT_LT(Rel(data.m_totalPoreArea, area), 0.03) << data.m_totalPoreArea << " " << area;
  // Bulk volume 1 mL, so bulk density = mass; skeletal volume 1 - m Vt.
  EXPECT_NEAR(data.m_bulkDensity, s.mass, 1e-9);
  EXPECT_NEAR(data.m_apparentDensity, s.mass / (1 - s.mass * s.vt), 1e-5);
  EXPECT_NEAR(data.GetPoint(0, static_cast<unsigned>(n - 1)).At(CPorosityInfo::filledPorosity),
              data.GetPorosity().GetValue(), 1e-3);
}

// A cumulative curve quadratic in log D: the smoothed log-differential is
// its exact derivative inside the range.
TEST_F(HgPoroReductionTest, SmoothedLogDifferentialOfAQuadraticInLogDIsItsDerivative) {
  SHgPoroSynthetic s;
  // V = c (x - x0)^2 with x = log10 D, rising as D falls below 10^x0.
  const double x0 = 6.5, c = 0.02;
  double k = 0;
  s.volumeAt = [&](double p) {
    const double x = std::log10(k / p);
    return c * (x0 - x) * (x0 - x);
  };
  {
    // The Washburn constant of a new sample, for the volume function.
    SHgPoroSynthetic probe;
    ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(dir.File("probe.smp")), probe));
    k = probe.washburn;
  }
  auto sample = Written(s, "quadratic.smp", true);
  ASSERT_TRUE(sample && sample->IsValid());
  CJaxtilPreparedData data(sample.get(), nullptr);
  ASSERT_TRUE(data.Compute(false));
  unsigned checked = 0;
  for (unsigned i = 3; i + 3 < data.GetPointCount(0); ++i) {
    const CPorosityInfo& r = data.GetPoint(0, i);
    const double x = std::log10(r.At(CPorosityInfo::poreDiameter));
    const double exact = 2 * c * (x0 - x);  // -dV/dx
    EXPECT_NEAR(r.At(CPorosityInfo::logDiffVolume), exact, 2e-3 * std::max(1.0, exact)) << i << " at x " << x;
    ++checked;
  }
  EXPECT_GT(checked, 30u);
}

TEST_F(HgPoroReductionTest, NoCollectedPointsGiveStatusSeventeenAndZeros) {
  const CFileSpec spec = CFileSpec::FromNative(dir.File("empty.smp"));
  std::unique_ptr<CJaxtilSample> sample(CJaxtilSample::CreateAndLoad(spec, HRX_EDIT));
  ASSERT_TRUE(sample && sample->IsValid());
  sample->GetJaxtilCollectedData()->IntrusionData.Clear();
  CJaxtilPreparedData data(sample.get(), nullptr);
  EXPECT_EQ(data.GetStatus(), CJaxtilPreparedData::kStatusNoPoints);
  EXPECT_EQ(data.GetStatusText(), CStr(static_cast<unsigned>(CJaxtilPreparedData::IDS_NO_DATA)));
  EXPECT_FALSE(data.Compute(false));
  EXPECT_EQ(data.GetSegmentCount(), 0);
  EXPECT_EQ(data.GetPoint(5, 0).At(CPorosityInfo::pressure), 0.0f);
  EXPECT_EQ(data.m_totalIntrusion, 0.0);
}
