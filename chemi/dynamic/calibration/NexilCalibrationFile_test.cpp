#include "chemi/dynamic/calibration/NexilCalibrationFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/HrxHub.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/TcdCalibrationBytes.h"

namespace {

namespace tcd = zadtest::tcd;

std::vector<CNexilNewPeakInfo> Points(const std::vector<std::pair<double, double>>& xy) {
  std::vector<CNexilNewPeakInfo> out;
  for (auto [x, y] : xy) {
    CNexilNewPeakInfo p;
    p.x = x;
    p.y = y;
    out.push_back(p);
  }
  return out;
}

bool LoadBytes(CNexilCalibrationFile& f, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return f.Load(is);
}

TEST(CalibrationFileRecord, ReadsEveryFieldOfTheStoredLayout) {
  tcd::SFile s;
  s.type = 2;
  s.quality = 0.987;
  s.serial = u"4321";
  s.calibration.degree = 2;
  s.points = {{u"a", u"1: One", 1.5, 3.0, 25.0, 0.5, 30.0}, {u"b", u"2: Two", 2.5, 6.0}};
  s.sources = {u"C:\\data\\a.SMP", u"C:\\data\\b.SMP"};
  CNexilCalibrationFile f;
  ASSERT_TRUE(LoadBytes(f, tcd::File(s)));
  EXPECT_EQ(f.GetCalibrationType(), 2);
  EXPECT_DOUBLE_EQ(f.GetFitQuality(), 0.987);
  EXPECT_EQ(f.GetSerial(), CStr(u"4321"));
  EXPECT_EQ(f.GetCalibration().GetDegree(), 2);
  EXPECT_EQ(f.GetCalibration().GetName(), CStr(u"Cal"));
  EXPECT_EQ(f.GetDate().Get(CReportDateTime::kYear), 126);
  ASSERT_EQ(f.GetPoints().size(), 2u);
  const CNexilNewPeakInfo& p = f.GetPoints()[0];
  EXPECT_EQ(p.label1, CStr(u"a"));
  EXPECT_EQ(p.label2, CStr(u"1: One"));
  EXPECT_DOUBLE_EQ(p.x, 1.5);
  EXPECT_DOUBLE_EQ(p.y, 3.0);
  // The loop volume is stored before the loop temperature.
  EXPECT_DOUBLE_EQ(p.vaporTemperature, 25.0);
  EXPECT_DOUBLE_EQ(p.loopVolume, 0.5);
  EXPECT_DOUBLE_EQ(p.loopTemperature, 30.0);
  ASSERT_EQ(f.GetSourceFiles().size(), 2u);
  EXPECT_EQ(f.GetSourceFiles()[1].GetFileName(), CStr(u"b.SMP"));

  // Written and read again, the same points and files.
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(f.Save(os));
  CNexilCalibrationFile again;
  ASSERT_TRUE(LoadBytes(again, os.str()));
  ASSERT_EQ(again.GetPoints().size(), 2u);
  EXPECT_DOUBLE_EQ(again.GetPoints()[1].y, 6.0);
  EXPECT_DOUBLE_EQ(again.GetPoints()[0].loopTemperature, 30.0);
  EXPECT_EQ(again.GetSourceFiles()[0].GetFullPath(), CStr(u"C:\\data\\a.SMP"));
}

TEST(CalibrationFileRecord, DefaultPointAndEmptyListsWriteTheirLayout) {
  CNexilNewPeakInfo p;
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(p.Write(os));
  tcd::SPoint d{u"", u"", 0, 0, -277.0, 1.0, -277.0};
  EXPECT_TRUE(os.str() == tcd::Point(d));

  tcd::SFile empty;
  CNexilCalibrationFile f;
  ASSERT_TRUE(LoadBytes(f, tcd::File(empty)));
  EXPECT_TRUE(f.GetPoints().empty());
  EXPECT_TRUE(f.GetSourceFiles().empty());
  EXPECT_EQ(f.GetSerial(), CStr(u"1234"));
  EXPECT_DOUBLE_EQ(f.GetFitQuality(), 0.5);
}

TEST(CalibrationFileRecord, RefusesOlderVersionsAndCountsTheBytesCannotHold) {
  CNexilCalibrationFile f;
  EXPECT_FALSE(LoadBytes(f, tcd::File({}, 4)));

  // A point count far beyond what follows fails before anything is sized,
  // and the lists stay as they were.
  tcd::SFile s;
  s.points = {tcd::SPoint{}};
  ASSERT_TRUE(LoadBytes(f, tcd::File(s)));
  std::string bytes = tcd::File(tcd::SFile{});
  const size_t countAt = bytes.size() - 8;
  for (int i = 0; i < 4; ++i) bytes[countAt + i] = '\xFF';
  CNexilCalibrationFile g;
  EXPECT_FALSE(LoadBytes(g, bytes));
  EXPECT_TRUE(g.GetPoints().empty());

  // A point without its marker is reset; the read then fails with the stream.
  std::string marked = tcd::File(s);
  const size_t pointAt = tcd::File(tcd::SFile{}).size() - 4;
  marked[pointAt] = 0x7F;
  CNexilCalibrationFile h;
  EXPECT_FALSE(LoadBytes(h, marked));
  for (size_t cut : {size_t(10), size_t(60), marked.size() - 3}) {
    CNexilCalibrationFile t;
    EXPECT_FALSE(LoadBytes(t, tcd::File(s).substr(0, cut))) << cut;
  }
}

// The fit cases worked by hand.
TEST(CalibrationCurveFit, CasesWorkedByHand) {
  struct SCase {
    std::vector<std::pair<double, double>> points;
    uint16_t degree, origin;
    std::array<double, 6> c;
    double r2;
  };
  const SCase cases[] = {
      {{}, 3, 0, {0, 1, 0, 0, 7, 7}, 0.0},                      // identity; c4, c5 above the degree kept
      {{{2, 5}}, 1, 0, {0, 2.5, 7, 7, 7, 7}, 1.0},              // a line through the origin
      {{{2, 5}}, 5, 1, {0, 2.5, 0, 0, 0, 0}, 1.0},
      {{{0, 5}}, 2, 0, {0, 1, 0, 7, 7, 7}, 0.0},                // identity again
      {{{1, 3}, {2, 5}, {3, 7}}, 1, 0, {1, 2, 0, 0, 0, 0}, 1.0},  // y = 2x + 1 exactly
      // Equal amounts (the doses of one loop) give a response factor: the
      // line through zero that fits them best, R² about zero (6/7), never
      // the flat line that makes every peak the whole dose.
      {{{1, 4}, {2, 4}, {3, 4}}, 1, 0, {0, 12.0 / 7, 0, 0, 0, 0}, 6.0 / 7},
      {{{1, 4}, {2, 4}, {3, 4}}, 2, 1, {0, 12.0 / 7, 0, 0, 0, 0}, 6.0 / 7},
      // Through zero R² is taken about zero (numpy: 1 - SSres / sum y²).
      {{{1, 2}, {2, 4.1}, {3, 5.9}}, 1, 1, {0, 1.9928571428571429, 0, 0, 0, 0}, 0.9996532593619972},
      // The pulse run's four full doses at areas 0.5, 0.8, 1 and 1: a fit
      // through zero misses the partly taken-up ones, and R² says so.
      {{{0.5, 1}, {0.8, 1}, {1, 1}, {1, 1}}, 1, 1, {0, 1.1418685121107266, 0, 0, 0, 0}, 0.9420415224913495},
  };
  for (const SCase& k : cases) {
    CNexilCalibrationData c;
    c.SetDegree(k.degree);
    c.SetThroughOrigin(k.origin);
    for (int i = 0; i < 6; ++i) c.SetCoefficient(i, 7);
    const double r2 = FitCalibrationCurve(Points(k.points), c);
    for (int i = 0; i < 6; ++i) EXPECT_NEAR(c.GetCoefficient(i), k.c[i], 1e-12) << k.points.size() << " c" << i;
    if (k.r2 >= 0) {
      EXPECT_NEAR(r2, k.r2, 1e-12) << k.points.size();
    }
    EXPECT_EQ(c.GetDegree(), k.degree);
  }
}

TEST(CalibrationCurveFit, DegreeReducedToWhatThePointsAllow) {
  // Three points at degree 5: degree 2 without the origin, 3 with it; the
  // stored degree stays 5.
  const auto pts = Points({{1, 1}, {2, 3}, {4, 2}});
  CNexilCalibrationData c;
  c.SetDegree(5);
  for (int i = 0; i < 6; ++i) c.SetCoefficient(i, 9);
  FitCalibrationCurve(pts, c);
  EXPECT_EQ(c.GetDegree(), 5);
  EXPECT_NE(c.GetCoefficient(2), 0.0);
  for (int i : {3, 4, 5}) EXPECT_EQ(c.GetCoefficient(i), 0.0) << i;
  c.SetThroughOrigin(1);
  FitCalibrationCurve(pts, c);
  EXPECT_EQ(c.GetCoefficient(0), 0.0);
  EXPECT_NE(c.GetCoefficient(3), 0.0);
  for (int i : {4, 5}) EXPECT_EQ(c.GetCoefficient(i), 0.0) << i;
}

struct SOracle {
  std::array<double, 6> c{};
  double r2 = 0;
  bool ok = false;
};

SOracle RunOracle(const std::vector<std::pair<double, double>>& xy, int degree, bool origin) {
  plat::testing::TempDir dir;
  const std::string in = dir.File("points.txt");
  {
    std::ofstream o(in);
    char line[96];
    std::snprintf(line, sizeof line, "%d %d\n", degree, origin ? 1 : 0);
    o << line;
    for (auto [x, y] : xy) {
      std::snprintf(line, sizeof line, "%.17g %.17g\n", x, y);
      o << line;
    }
  }
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/tcd_fit_oracle.py");
  const std::string cmd = "/usr/bin/python3 '" + script + "' < '" + in + "'";
  SOracle r;
  FILE* pipe = popen(cmd.c_str(), "r");
  if (!pipe) return r;
  int got = 0;
  for (int i = 0; i < 6; ++i) got += std::fscanf(pipe, "%lf", &r.c[i]);
  got += std::fscanf(pipe, "%lf", &r.r2);
  r.ok = pclose(pipe) == 0 && got == 7;
  return r;
}

std::vector<std::pair<double, double>> ReadNist(const std::string& name) {
  std::ifstream in(plat::testing::SharedDataDir() + "/nist/" + name);
  std::vector<std::pair<double, double>> out;
  std::string line;
  std::getline(in, line);  // y,x
  while (std::getline(in, line)) {
    double y = 0, x = 0;
    if (std::sscanf(line.c_str(), "%lf,%lf", &y, &x) == 2) out.emplace_back(x, y);
  }
  return out;
}

// Against numpy on the same points: noisy data at several degrees, with and
// without the origin, and a degree the points have to reduce.
TEST(CalibrationCurveFit, MatchesTheNumpyOracle) {
  std::vector<std::pair<double, double>> noisy;
  for (int i = 0; i < 12; ++i) {
    const double x = 0.3 + 1.7 * i;
    noisy.emplace_back(x, 0.4 + 2.1 * x - 0.03 * x * x + 0.2 * std::sin(3.0 * i));
  }
  const std::vector<std::pair<double, double>> few{{-2, 3}, {1, -1}, {5, 12}};
  struct SRun {
    const std::vector<std::pair<double, double>>* points;
    int degree;
    bool origin;
  };
  for (SRun run : {SRun{&noisy, 1, false}, SRun{&noisy, 2, false}, SRun{&noisy, 2, true}, SRun{&noisy, 5, false},
                   SRun{&noisy, 4, true}, SRun{&few, 5, false}, SRun{&few, 5, true}}) {
    const SOracle o = RunOracle(*run.points, run.degree, run.origin);
    ASSERT_TRUE(o.ok);
    CNexilCalibrationData c;
    c.SetDegree(static_cast<uint16_t>(run.degree));
    c.SetThroughOrigin(run.origin ? 1 : 0);
    const double r2 = FitCalibrationCurve(Points(*run.points), c);
    for (int k = 0; k < 6; ++k)
      EXPECT_NEAR(c.GetCoefficient(k), o.c[k], 1e-9 * std::max(1.0, std::fabs(o.c[k])))
          << "degree " << run.degree << " origin " << run.origin << " c" << k;
    EXPECT_NEAR(r2, o.r2, 1e-12) << "degree " << run.degree << " origin " << run.origin;
  }
}

// The certified values of two ill-conditioned reference problems.
TEST(CalibrationCurveFit, CertifiedReferenceValues) {
  const auto wampler = ReadNist("Wampler1.csv");
  ASSERT_EQ(wampler.size(), 21u);
  CNexilCalibrationData c;
  c.SetDegree(5);
  EXPECT_NEAR(FitCalibrationCurve(Points(wampler), c), 1.0, 1e-12);
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(c.GetCoefficient(k), 1.0, 1e-6) << k;

  const auto pontius = ReadNist("Pontius.csv");
  ASSERT_EQ(pontius.size(), 40u);
  CNexilCalibrationData p;
  p.SetDegree(2);
  const double r2 = FitCalibrationCurve(Points(pontius), p);
  const double certified[3] = {0.673565789473684E-03, 0.732059160401003E-06, -0.316081871345029E-14};
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(p.GetCoefficient(k) / certified[k], 1.0, 1e-7) << k;
  EXPECT_NEAR(r2, 0.999999900178537, 1e-9);
}

class CalibrationFileOnDisk : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    if (!CHrxHub::Get()) hub_ = std::make_unique<CHrxHub>();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    hub_.reset();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir_.File(name)); }
  plat::testing::TempDir dir_;
  std::unique_ptr<CHrxHub> hub_;
};

TEST_F(CalibrationFileOnDisk, NewFileTakesItsStemTypeAndSerialAndComesBackAfterASave) {
  const CFileSpec path = Spec("Unit0001.TCD");
  {
    CNexilCalibrationFile f(path, HRX_EDIT, 1, false, CStr(u"1234"));
    EXPECT_EQ(f.GetCalibration().GetName(), CStr(u"Unit0001"));
    EXPECT_EQ(f.GetCalibration().GetPeakAreaFlag(), 1);
    f.GetPoints() = Points({{1, 2}, {2, 4}, {3, 6.5}});
    f.SetOrder(2);
    f.AddSourceFile(CFileSpec(u"C:\\data\\a.SMP"));
    f.AddSourceFile(CFileSpec(u"C:\\data\\a.SMP"));
    EXPECT_EQ(f.GetSourceFiles().size(), 1u);
    f.AddSourceFile(CFileSpec(u"C:\\DATA\\A.smp"));  // another file: paths tell case apart
    EXPECT_EQ(f.GetSourceFiles().size(), 2u);
    f.GetDate() = CReportDateTime::Now();
    ASSERT_TRUE(f.SaveToOwnFile());
  }
  CNexilCalibrationFile back(path, HRX_READER);
  ASSERT_TRUE(back.IsReadOk());
  EXPECT_EQ(back.GetCalibrationType(), 1);
  EXPECT_EQ(back.GetSerial(), CStr(u"1234"));
  ASSERT_EQ(back.GetPoints().size(), 3u);
  EXPECT_EQ(back.GetCalibration().GetDegree(), 2);
  EXPECT_NEAR(back.GetCalibration().GetCoefficient(2), 0.25, 1e-12);
  EXPECT_EQ(back.GetSourceFiles().size(), 2u);

  // Type 3 calibrates the signal, not peak areas.
  CNexilCalibrationFile flow(Spec("Unit0002.TCD"), HRX_EDIT, 3, false, CStr(u"1234"));
  EXPECT_EQ(flow.GetCalibration().GetPeakAreaFlag(), 0);
}

TEST(CalibrationFilePoints, RemoveRefitsAndOutOfRangeChangesNothing) {
  CNexilCalibrationFile f;
  f.GetPoints() = Points({{1, 3}, {2, 5}, {3, 7}, {4, 9}, {5, 11}});
  f.FitCurve();
  EXPECT_FALSE(f.RemovePeak(5));
  EXPECT_EQ(f.GetPoints().size(), 5u);
  ASSERT_TRUE(f.RemovePeak(0));
  EXPECT_EQ(f.GetPoints().size(), 4u);
  EXPECT_DOUBLE_EQ(f.GetPoints()[0].x, 2);

  CNexilCalibrationFile one;
  one.GetPoints() = Points({{2, 5}});
  one.FitCurve();
  EXPECT_DOUBLE_EQ(one.GetCalibration().GetCoefficient(1), 2.5);
  ASSERT_TRUE(one.RemovePeak(0));
  EXPECT_DOUBLE_EQ(one.GetCalibration().GetCoefficient(1), 1.0);
  EXPECT_DOUBLE_EQ(one.GetFitQuality(), 0.0);

  // The same degree again does not refit: coefficients set by hand stay.
  one.GetCalibration().SetCoefficient(1, 42);
  one.SetOrder(one.GetCalibration().GetDegree());
  EXPECT_DOUBLE_EQ(one.GetCalibration().GetCoefficient(1), 42);
  one.SetForceZero(false);
  EXPECT_DOUBLE_EQ(one.GetCalibration().GetCoefficient(1), 42);
}

}  // namespace
