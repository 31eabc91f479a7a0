#include "gasads/reports/ContourCalc.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#define PY_SSIZE_T_CLEAN
#include <Python.h>

namespace {

CReportGraphExtraData Grid(const std::vector<double>& x, const std::vector<double>& y,
                           const std::function<double(double, double)>& f) {
  CReportGraphExtraData extra(1, 3, 5);
  auto xs = CDataSetColumn::Create();
  auto ys = CDataSetColumn::Create();
  for (double v : x) xs->AddNumber(v);
  for (double v : y) ys->AddNumber(v);
  extra.SetFirstColumn(xs);
  extra.SetSecondColumn(ys);
  for (double yv : y) {
    auto row = CDataSetColumn::Create();
    for (double xv : x) row->AddNumber(f(xv, yv));
    extra.AddColumn(row);
  }
  return extra;
}

std::vector<double> Range(int n) {
  std::vector<double> v;
  for (int i = 1; i <= n; ++i) v.push_back(i);
  return v;
}

std::shared_ptr<CContourCalc> RunCalc(const CReportGraphExtraData& extra, const char* source = nullptr) {
  auto calc = source ? std::make_shared<CContourCalc>(extra, source) : std::make_shared<CContourCalc>(extra);
  GetPyManager().RunTask(calc);
  return calc;
}

// A contour set as matplotlib hands it out from 3.8 on, made from this
// machine's: one collection holding a compound path per filled band, with no
// per-band collections (3.10 removed them). The stand-in serves one call and
// then puts the plain contourf back.
const char kNewerContourSet[] =
    "import numpy as np\n"
    "import matplotlib.axes, matplotlib.collections, matplotlib.path\n"
    "_plain = matplotlib.axes.Axes.contourf\n"
    "class NewerSet(matplotlib.collections.PathCollection):\n"
    "    def __init__(self, cs):\n"
    "        paths = []\n"
    "        for c in cs.collections:\n"
    "            ps = c.get_paths()\n"
    "            paths.append(matplotlib.path.Path.make_compound_path(*ps) if ps else\n"
    "                         matplotlib.path.Path(np.empty((0, 2))))\n"
    "        super().__init__(paths)\n"
    "        self.levels = cs.levels\n"
    "def contourf(self, *args, **kwargs):\n"
    "    matplotlib.axes.Axes.contourf = _plain\n"
    "    return NewerSet(_plain(self, *args, **kwargs))\n"
    "matplotlib.axes.Axes.contourf = contourf\n";

TEST(ContourCalc, ANewerContourSetGivesTheSameOutlines) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CReportGraphExtraData extra = Grid(Range(20), Range(20), [](double x, double y) {
    // Two peaks: bands with several outlines each.
    return std::exp(-((x - 6) * (x - 6) + (y - 6) * (y - 6)) / 10.0) +
           std::exp(-((x - 14) * (x - 14) + (y - 13) * (y - 13)) / 8.0);
  });
  auto plain = RunCalc(extra);
  auto newer = RunCalc(extra, (std::string(kNewerContourSet) + CContourCalc::Source()).c_str());
  ASSERT_TRUE(plain->GetErrorText().IsEmpty()) << plain->GetErrorText();
  ASSERT_TRUE(newer->GetErrorText().IsEmpty()) << newer->GetErrorText();
  ASSERT_GT(plain->GetPolygons().size(), 20u);
  EXPECT_EQ(newer->GetPolygonLevels(), plain->GetPolygonLevels());
  ASSERT_EQ(newer->GetPolygons().size(), plain->GetPolygons().size());
  for (size_t i = 0; i < plain->GetPolygons().size(); ++i) {
    const auto& a = plain->GetPolygons()[i];
    const auto& b = newer->GetPolygons()[i];
    ASSERT_EQ(a.size(), b.size()) << i;
    for (size_t k = 0; k < a.size(); ++k) {
      EXPECT_EQ(a[k].x, b[k].x);
      EXPECT_EQ(a[k].y, b[k].y);
    }
  }
  // The stand-in is gone again: the next run is matplotlib's own.
  auto again = RunCalc(extra);
  EXPECT_EQ(again->GetPolygons().size(), plain->GetPolygons().size());
}

TEST(ContourCalc, GridColumnsBecomeMidpoints) {
  CReportGraphExtraData extra = Grid({2, 4, 8}, {1, 3}, [](double x, double y) { return x * y; });
  CContourCalc calc(extra);
  EXPECT_EQ(calc.GetX(), (std::vector<double>{2, 3, 6}));
  EXPECT_EQ(calc.GetY(), (std::vector<double>{1, 2}));
  ASSERT_EQ(calc.GetZ().size(), 2u);
  EXPECT_EQ(calc.GetZ()[1], (std::vector<double>{6, 12, 24}));
}

TEST(ContourCalc, GaussianGridGivesBandMeanPolygonsNoneAtTheTopLevel) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CReportGraphExtraData extra = Grid(Range(30), Range(30), [](double x, double y) {
    return std::exp(-((x - 15) * (x - 15) + (y - 15) * (y - 15)) / 40.0);
  });
  auto calc = RunCalc(extra);
  ASSERT_TRUE(calc->GetErrorText().IsEmpty()) << calc->GetErrorText();
  const auto& levels = calc->GetPolygonLevels();
  ASSERT_GT(calc->GetPolygons().size(), 20u);
  ASSERT_EQ(levels.size(), calc->GetPolygons().size());
  const std::set<double> distinct(levels.begin(), levels.end());
  EXPECT_GT(distinct.size(), 20u);
  EXPECT_LE(distinct.size(), 100u);
  // Band values are midpoints: no polygon carries the grid's extremes.
  for (double v : levels) {
    EXPECT_GT(v, 0.0);
    EXPECT_LT(v, 1.0);
  }
  for (const auto& p : calc->GetPolygons()) {
    ASSERT_FALSE(p.empty());
    for (const SContourPoint& q : p) {
      EXPECT_GE(q.x, 1.0);
      EXPECT_LE(q.x, 29.5);
    }
  }
  // The innermost band sits round the peak (x = y = 14.5 after the midpoints).
  const auto top = std::max_element(levels.begin(), levels.end()) - levels.begin();
  double cx = 0, cy = 0;
  for (const SContourPoint& q : calc->GetPolygons()[static_cast<size_t>(top)]) {
    cx += q.x;
    cy += q.y;
  }
  const double n = static_cast<double>(calc->GetPolygons()[static_cast<size_t>(top)].size());
  EXPECT_NEAR(cx / n, 14.5, 0.5);
  EXPECT_NEAR(cy / n, 14.5, 0.5);

  CReportGraphExtraData map = extra;
  CStr error;
  EXPECT_TRUE(FillContourMap(map, &error)) << error;
  EXPECT_TRUE(map.HasContours());
}

// What ReadOutput keeps of a given answer.
TEST(ContourCalc, OutputRules) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CReportGraphExtraData extra = Grid({1, 2}, {1, 2}, [](double, double) { return 0.0; });
  const std::string square = "[[0,0],[1,0],[1,1],[0,1],[0,0]]";
  struct SCase {
    std::string levels, indices, polygons;
    std::vector<double> values;
    std::vector<size_t> sizes;
  } cases[] = {
      // band k lies between levels k and k + 1; index 3 has no band
      {"[0.0, 1.0, 2.0, 4.0]", "[0, 1, 2, 3, 1]",
       "[" + square + "," + square + "," + square + "," + square + ",[[0,0],[1,0,7],[1,1],[0,1]]]",
       {0.5, 1.5, 3.0, 1.5},
       {5, 5, 5, 3}},
      {"[1.0]", "[0]", "[" + square + "]", {}, {}},                       // fewer than two levels
      {"[0.0, 1.0]", "[0, 0]", "[" + square + "]", {}, {}},               // lengths differ
  };
  for (const SCase& c : cases) {
    const std::string src = "import vqxSimple\nvqxSimple._outData['levels'] = " + c.levels +
                            "\nvqxSimple._outData['polygon level indices'] = " + c.indices +
                            "\nvqxSimple._outData['polygons'] = " + c.polygons + "\n";
    auto calc = RunCalc(extra, src.c_str());
    ASSERT_TRUE(calc->GetErrorText().IsEmpty()) << calc->GetErrorText();
    EXPECT_EQ(calc->GetPolygonLevels(), c.values) << c.levels;
    std::vector<size_t> sizes;
    for (const auto& p : calc->GetPolygons()) sizes.push_back(p.size());
    EXPECT_EQ(sizes, c.sizes) << c.levels;
  }
  auto empty = RunCalc(extra, "import vqxSimple\n");
  EXPECT_TRUE(empty->GetErrorText().IsEmpty());
  EXPECT_TRUE(empty->GetPolygons().empty());
}

// An answer without one of its lists, or with something else in its place,
// is an error of the script that the user is told of, not an empty map.
TEST(ContourCalc, MissingOrWrongListIsTheScriptsError) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CReportGraphExtraData extra = Grid({1, 2}, {1, 2}, [](double, double) { return 0.0; });
  const struct {
    const char* body;
    const char* named;
  } cases[] = {
      {"_outData['levels'] = [0.0, 1.0]\n_outData['polygons'] = []\n", "polygon level indices"},
      {"_outData['polygon level indices'] = []\n_outData['polygons'] = []\n", "levels"},
      {"_outData['levels'] = [0.0, 1.0]\n_outData['polygon level indices'] = []\n_outData['polygons'] = 3\n",
       "polygons"},
  };
  for (const auto& c : cases) {
    const std::string src = std::string("import vqxSimple\n_outData = vqxSimple._outData\n") + c.body;
    auto calc = RunCalc(extra, src.c_str());
    EXPECT_NE(calc->GetErrorText().Find(CStr::FromUtf8(c.named)), -1) << c.named << ": " << calc->GetErrorText();
    EXPECT_TRUE(calc->GetPolygons().empty()) << c.named;
  }
  // The interpreter is left clean for the next script.
  auto next = RunCalc(extra, "import vqxSimple\n");
  EXPECT_TRUE(next->GetErrorText().IsEmpty()) << next->GetErrorText();
}

TEST(ContourCalc, ScriptThatNeverEndsGivesTheTimeLimitMessage) {
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CReportGraphExtraData extra = Grid({1, 2}, {1, 2}, [](double, double) { return 0.0; });
  NPyTesting::SetTimeLimitOverride(1);
  auto calc = RunCalc(extra, "while True:\n    pass\n");
  NPyTesting::SetTimeLimitOverride(0);
  CStr expected(IDS_PY_TIME_LIMIT);
  expected.ReplaceAll(CStr(u"%1%"), CStr(u"1"));
  EXPECT_NE(calc->GetErrorText().Find(expected), -1) << calc->GetErrorText();
  EXPECT_TRUE(calc->GetPolygons().empty());
  // The interpreter takes the next script.
  auto next = RunCalc(extra, "import vqxSimple\n");
  EXPECT_TRUE(next->GetErrorText().IsEmpty()) << next->GetErrorText();
}

}  // namespace
