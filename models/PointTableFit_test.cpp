#include "models/PointTableFit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iomanip>
#include <limits>
#include <string>
#include <vector>

#include "platform/testing/TestSupport.h"

namespace {

using Points = std::vector<CQdPoint>;

// NIST StRD Norris (y = B0 + B1 x, 36 points), x shifted by offset.
Points Norris(double offset = 0) {
  std::ifstream in(plat::testing::SharedDataDir() + "/nist/Norris.csv");
  Points pts;
  std::string line;
  std::getline(in, line);  // header y,x
  while (std::getline(in, line)) {
    const auto comma = line.find(',');
    if (comma == std::string::npos) continue;
    pts.emplace_back(std::stod(line.substr(comma + 1)) + offset, std::stod(line.substr(0, comma)));
  }
  return pts;
}

// |got - want| within tol, relative to |want| when rel is set (absolute
// near 0, where a relative test means nothing).
::testing::AssertionResult Close(const char* what, double got, double want, double tol, bool rel) {
  const double scale = rel && want != 0 ? std::fabs(want) : 1.0;
  if (std::fabs(got - want) <= tol * scale) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << what << ": got " << std::setprecision(17) << got << ", want " << want;
}

void ExpectFit(const CPointTableFit& f, double slope, double intercept, double r, double seSlope, double seIntercept,
               double tol, bool rel) {
  EXPECT_TRUE(Close("slope", f.slope, slope, tol, rel));
  EXPECT_TRUE(Close("intercept", f.intercept, intercept, tol, rel));
  EXPECT_TRUE(Close("correlation", f.correlation, r, tol, rel));
  EXPECT_TRUE(Close("slope error", f.slopeError, seSlope, tol, rel));
  EXPECT_TRUE(Close("intercept error", f.interceptError, seIntercept, tol, rel));
}

}  // namespace

TEST(PointTableFit, ConstructedEmpty) {
  CPointTableFit f;
  EXPECT_EQ(f.slope, 0);
  EXPECT_EQ(f.slopeError, 0);
  EXPECT_EQ(f.intercept, 0);
  EXPECT_EQ(f.interceptError, 0);
  EXPECT_EQ(f.correlation, 0);
  EXPECT_EQ(f.valid, 0);
}

// Expected values: scipy.stats.linregress (slope, intercept, rvalue, stderr,
// intercept_stderr) and numpy.polyfit(x, y, 1, cov=True), computed once with
// numpy 1.24 / scipy 1.10; NIST's certified values where they exist.
TEST(PointTableFit, MatchesLinregressAndCertifiedValues) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double b0 = -0.262323073774029, b1 = 1.00211681802045;
  const double sdB0 = 0.232818234301152, sdB1 = 0.429796848199937E-03, r2 = 0.999993745883712;
  struct Case {
    const char* name;
    Points points;
    bool valid;
    double slope, intercept, r, seSlope, seIntercept;
    double tol;
    bool rel;
  } cases[] = {
      {"exact line", {{1, 3}, {2, 5}, {3, 7}}, true, 2, 1, 1, 0, 0, 1e-14, false},
      {"two points", {{-2, 5}, {4, 2}}, true, -0.5, 4, -1, 0, 0, 1e-14, false},
      {"x summing to zero", {{-1, 0}, {1, 2}}, true, 1, 1, 1, 0, 0, 1e-14, false},
      {"constant y", {{1, 4}, {2, 4}, {5, 4}}, true, 0, 4, 0, 0, 0, 1e-14, false},
      {"scattered", {{1, 2.1}, {2, 3.9}, {3, 6.2}, {4, 7.8}, {5, 10.1}, {6, 12.2}}, true, 2.0199999999999996,
       -0.019999999999998685, 0.999104932480818, 0.042761798705987404, 0.16653327995728867, 1e-12, true},
      {"all x equal", {{2, 1}, {2, 2}, {2, 3}}, false, 0, 0, 0, 0, 0, 0, false},
      {"one point", {{2, 1}}, false, 0, 0, 0, 0, 0, 0, false},
      {"no points", {}, false, 0, 0, 0, 0, 0, 0, false},
      {"NaN coordinate", {{1, 3}, {2, nan}, {3, 7}}, false, 0, 0, 0, 0, 0, 0, false},
      {"infinite coordinate", {{1, 3}, {INFINITY, 5}, {3, 7}}, false, 0, 0, 0, 0, 0, 0, false},
      // Certified to 15 digits; 9 significant digits asked of the fit.
      {"NIST Norris", Norris(), true, b1, b0, std::sqrt(r2), sdB1, sdB0, 5e-10, true},
      // Shifting x moves the intercept only: raw sums lose the standard
      // errors here (Sxx - Sx^2/n cancels seven digits), centred sums do not.
      {"NIST Norris, x + 1e6", Norris(1e6), true, b1, b0 - b1 * 1e6, std::sqrt(r2), sdB1, 429.97703475314574, 5e-10,
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPointTableFit f;
    f.valid = 7;  // a fit starts from nothing
    EXPECT_EQ(f.FitPoints(c.points), c.valid);
    EXPECT_EQ(f.valid, c.valid ? 1 : 0);
    ExpectFit(f, c.slope, c.intercept, c.r, c.seSlope, c.seIntercept, c.tol, c.rel);
  }
  EXPECT_EQ(Norris().size(), 36u);
  // The certified coefficient of determination itself.
  CPointTableFit f;
  ASSERT_TRUE(f.FitPoints(Norris()));
  EXPECT_TRUE(Close("R^2", f.correlation * f.correlation, r2, 5e-10, true));
}

TEST(PointTableFit, WeightedFitsMoveTheLineOnly) {
  // The line of numpy.polyfit(x, y, 1, w=sqrt(w)); r and the errors stay
  // those of the unweighted fit.
  const Points pts = {{0.5, 1.2}, {1.0, 2.3}, {2.0, 3.9}, {3.5, 7.2}, {5.0, 9.8}, {6.5, 13.5}, {8.0, 15.9}};
  const std::vector<double> w = {4.0, 1.0, 0.25, 2.0, 1.0, 0.5, 3.0};
  CPointTableFit plain;
  ASSERT_TRUE(plain.FitPoints(pts));
  CPointTableFit f;
  ASSERT_TRUE(f.FitWeighted(pts, w));
  EXPECT_EQ(f.valid, 1);
  ExpectFit(f, 1.9620129007320084, 0.2424637015920546, plain.correlation, plain.slopeError, plain.interceptError,
            1e-12, true);
  EXPECT_NE(f.slope, plain.slope);

  // Scaling every weight by one factor changes nothing: they are relative.
  std::vector<double> w10 = w;
  for (double& v : w10) v *= 10;
  CPointTableFit g;
  ASSERT_TRUE(g.FitWeighted(pts, w10));
  ExpectFit(g, f.slope, f.intercept, f.correlation, f.slopeError, f.interceptError, 1e-12, true);

  // All weights 1: the unweighted numbers.
  CPointTableFit ones;
  ASSERT_TRUE(ones.FitWeighted(pts, std::vector<double>(pts.size(), 1.0)));
  ExpectFit(ones, plain.slope, plain.intercept, plain.correlation, plain.slopeError, plain.interceptError, 1e-12, true);

  // Fewer (or more) weights than points: the unweighted fit stands.
  for (size_t n : {size_t{3}, pts.size() + 1, size_t{0}}) {
    CPointTableFit h;
    EXPECT_TRUE(h.FitWeighted(pts, std::vector<double>(n, 2.0)));
    EXPECT_EQ(h.valid, 1);
    ExpectFit(h, plain.slope, plain.intercept, plain.correlation, plain.slopeError, plain.interceptError, 0, false);
  }

  // A weight of 0 drops its point from the line.
  Points rest(pts.begin() + 1, pts.end());
  std::vector<double> dropFirst = w;
  dropFirst[0] = 0;
  CPointTableFit dropped, without;
  ASSERT_TRUE(dropped.FitWeighted(pts, dropFirst));
  ASSERT_TRUE(without.FitWeighted(rest, std::vector<double>(w.begin() + 1, w.end())));
  EXPECT_NEAR(dropped.slope, without.slope, 1e-12);
  EXPECT_NEAR(dropped.intercept, without.intercept, 1e-12);

  // Negative weights enter the sums as given: x 1, 2, 3 with weights
  // 1, -1, 1 give W 1, Wx 2, Wxx 6, Wy 4, Wxy 11.5, so slope 1.75 and
  // intercept 0.5.
  const Points three = {{1, 3}, {2, 5.5}, {3, 6.5}};
  CPointTableFit neg, three0;
  ASSERT_TRUE(three0.FitPoints(three));
  ASSERT_TRUE(neg.FitWeighted(three, {1, -1, 1}));
  ExpectFit(neg, 1.75, 0.5, three0.correlation, three0.slopeError, three0.interceptError, 1e-12, false);
}

TEST(PointTableFit, AWeightedSystemWithoutALineKeepsTheUnweightedFit) {
  const Points pts = {{1, 3}, {2, 5.5}, {3, 6.5}};
  CPointTableFit plain;
  ASSERT_TRUE(plain.FitPoints(pts));
  struct Case {
    const char* name;
    std::vector<double> w;
  } cases[] = {
      {"weight sum 0", {0, 0, 0}},
      {"weights summing to 0", {1, -2, 1}},
      {"one weighted point", {0, 2, 0}},
      {"NaN weight", {1, std::numeric_limits<double>::quiet_NaN(), 1}},
      {"infinite weight", {1, INFINITY, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    CPointTableFit f;
    EXPECT_FALSE(f.FitWeighted(pts, c.w));
    EXPECT_EQ(f.valid, 1) << "the unweighted fit stays valid";
    ExpectFit(f, plain.slope, plain.intercept, plain.correlation, plain.slopeError, plain.interceptError, 0, false);
  }
  // Weighted points that share one x, which rounding must not turn into a
  // steep line: x 0.1, 0.1, 0.2 with the last weight 0.
  CPointTableFit tenth, tenth0;
  const Points t = {{0.1, 1}, {0.1, 2}, {0.2, 5}};
  ASSERT_TRUE(tenth0.FitPoints(t));
  EXPECT_FALSE(tenth.FitWeighted(t, {1, 1, 0}));
  EXPECT_EQ(tenth.slope, tenth0.slope);
  // The unweighted fit fails first.
  CPointTableFit f;
  EXPECT_FALSE(f.FitWeighted(Points{{2, 1}, {2, 3}}, {1, 1}));
  EXPECT_EQ(f.valid, 0);
}
