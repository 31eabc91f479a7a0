#include "porosimetry/series/SulvekSPCPSDHistory.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/series/testing/SeriesFixture.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"

using hgseries::CSeriesFolder;
using hgseries::Runs;

TEST(SulvekSPCPSDHistoryGrid, TwentyBinsADecadeOverTheFormatsRange) {
  struct Case {
    double lo, hi;
    size_t centres;
  } cases[] = {{0.1, 60000, 116}, {0.1, 61000, 116}, {5, 5e7, 141}, {1, 10, 21}, {1, 1, 0}, {0, 10, 0}};
  for (const Case& c : cases) {
    const std::vector<double> x = CSulvekSPCPSDHistory::BinCentres(c.lo, c.hi);
    EXPECT_EQ(x.size(), c.centres) << c.lo << ".." << c.hi;
    if (x.empty()) continue;
    EXPECT_NEAR(x.front(), (std::pow(10, std::log10(c.lo) - 0.025) + std::pow(10, std::log10(c.lo) + 0.025)) / 2,
                1e-12 * c.lo);
    for (size_t i = 1; i < x.size(); ++i) EXPECT_NEAR(std::log10(x[i] / x[i - 1]), 0.05, 1e-9);
  }
  // The default pressure format of the program.
  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  EXPECT_EQ(history.BinCentres().size(), 116u);
  history.CalcRangeRef() = CSulvekSPCPSDHistory::kAgainstPoreSize;
  EXPECT_EQ(history.BinCentres().size(), 141u);
}

TEST(SulvekSPCPSDHistoryRecord, EightBytesBehindTheVersion) {
  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  history.SetSettings(1, 2, 1, 1);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(history.Save(os));
  const std::string bytes = os.str();
  EXPECT_EQ(bytes, std::string("\x01\x01\x00\x02\x00\x01\x00\x01\x00", 9));
  CSulvekSPCPSDHistory back(CFileSpec(), HRX_NONE);
  std::istringstream is(bytes, std::ios::binary);
  ASSERT_TRUE(back.Load(is));
  EXPECT_EQ(back.GetTitleKind(), 1);
  EXPECT_EQ(back.GetVar(), 2);
  EXPECT_EQ(back.GetShowIntExt(), 1);
  EXPECT_EQ(back.GetCalcRange(), 1);
  // Cut short, it does not read.
  std::istringstream cut(bytes.substr(0, 6), std::ios::binary);
  CSulvekSPCPSDHistory short_(CFileSpec(), HRX_NONE);
  EXPECT_FALSE(short_.Load(cut));
  // Titles by value and run; out of range none.
  struct Title {
    uint16_t var, run;
    unsigned id;
  } titles[] = {{0, 0, 19845}, {0, 1, 19844}, {1, 0, 19847}, {1, 1, 19846}, {2, 0, 19849}, {2, 1, 19848}, {3, 0, 0}};
  for (const Title& t : titles) {
    history.SetSettings(0, t.var, t.run, 0);
    EXPECT_EQ(history.YTitleId(), t.id) << t.var << "/" << t.run;
  }
}

namespace {

class PSDHistoryTest : public CSeriesFolder {
 protected:
  CReportGraphData* Build(CSulvekSPCPSDHistory& h, const std::vector<CFileSpec>& files) {
    return h.BuildGraph(files, page);
  }
  CReportPageData page{CStr(u"history")};
};

}  // namespace

TEST_F(PSDHistoryTest, EveryCurveOnItsOwnSampleNumberAndNoValueOutsideItsSpan) {
  std::vector<CFileSpec> files;
  files.push_back(WriteSample("s1.SMP", Runs(1)));
  // A damaged file: it is skipped, the others keep their numbers.
  files.push_back(Spec("s2.SMP"));
  std::ofstream(dir.File("s2.SMP"), std::ios::binary) << "not a sample at all";
  files.push_back(WriteSample("s3.SMP", Runs(1.5)));
  // Measured only from 100 to 1000 psia.
  files.push_back(WriteSample("s4.SMP", Runs(2, 2, 100, 1000)));

  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  CReportGraphData* g = Build(history, files);
  ASSERT_NE(g, nullptr);
  const CReportGraphExtraData* e = g->GetExtraData();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetFirstColumn()->GetCount(), 116u);
  EXPECT_EQ(e->GetSecondColumn()->GetNumbers(), (std::vector<double>{1, 3, 4}));
  ASSERT_EQ(e->GetColumnCount(), 3u);
  const CReportGraphAxis* depth = g->GetAxis(2);
  ASSERT_NE(depth, nullptr);
  EXPECT_EQ(depth->GetKind(), 5);
  EXPECT_TRUE(depth->reversed);
  EXPECT_EQ(depth->GetFixedMin(), 1);
  EXPECT_EQ(depth->GetFixedMax(), 4);
  const CReportGraphAxis* x = g->GetAxis(0);
  ASSERT_NE(x, nullptr);
  EXPECT_FALSE(x->IsLinear());
  EXPECT_FALSE(x->reversed);
  EXPECT_TRUE(g->GetCurves().empty());

  const std::vector<double>& centres = e->GetFirstColumn()->GetNumbers();
  const std::vector<double>& narrow = e->GetColumn(2)->GetNumbers();
  size_t inside = 0;
  for (size_t i = 0; i < centres.size(); ++i) {
    const bool measured = centres[i] >= 100 && centres[i] <= 1000;
    EXPECT_EQ(std::isnan(narrow[i]), !measured) << centres[i];
    inside += measured;
  }
  EXPECT_EQ(inside, 20u);
  // A full curve has values wherever it was measured and a peak somewhere
  // inside, not a flat line.
  const std::vector<double>& full = e->GetColumn(0)->GetNumbers();
  double top = 0;
  for (size_t i = 0; i < centres.size(); ++i)
    if (centres[i] >= 1 && centres[i] <= 30000) {
      EXPECT_FALSE(std::isnan(full[i])) << centres[i];
      top = std::max(top, full[i]);
    }
  EXPECT_GT(top, 0);
}

TEST_F(PSDHistoryTest, EachRunAgainstEitherQuantityReadsItsOwnSegment) {
  const CFileSpec file = WriteSample("s.SMP", Runs(1, 2));
  std::unique_ptr<CJaxtilPreparedData> data = std::make_unique<CJaxtilPreparedData>(file, nullptr);
  ASSERT_TRUE(data->Compute(false));
  for (uint16_t run : {0, 1})
    for (uint16_t range : {0, 1})
      for (uint16_t var : {0, 1, 2}) {
        SCOPED_TRACE(::testing::Message() << "run " << run << " range " << range << " var " << var);
        CSulvekSPCPSDHistory h(CFileSpec(), HRX_NONE);
        h.SetSettings(0, var, run, range);
        const std::vector<double> centres = h.BinCentres();
        const std::vector<double> v = h.Values(*data, centres);
        // The values stay between the run's own extremes, at every bin it
        // measured (a wrong direction would give no curve at all).
        const unsigned xc = range ? CPorosityInfo::poreDiameter : CPorosityInfo::pressure;
        const unsigned yc = var == 0 ? CPorosityInfo::diffVolume
                            : var == 1 ? CPorosityInfo::diffVolumePercent
                                       : CPorosityInfo::diffArea;
        double lo = 1e300, hi = -1e300, ylo = 1e300, yhi = -1e300;
        for (unsigned i = 0; i < data->GetPointCount(run); ++i) {
          lo = std::min<double>(lo, data->GetPoint(run, i).At(xc));
          hi = std::max<double>(hi, data->GetPoint(run, i).At(xc));
          ylo = std::min<double>(ylo, data->GetPoint(run, i).At(yc));
          yhi = std::max<double>(yhi, data->GetPoint(run, i).At(yc));
        }
        size_t counted = 0;
        for (size_t i = 0; i < centres.size(); ++i) {
          if (centres[i] < lo || centres[i] > hi) {
            EXPECT_TRUE(std::isnan(v[i]));
            continue;
          }
          ++counted;
          ASSERT_FALSE(std::isnan(v[i])) << centres[i];
          EXPECT_GE(v[i], ylo - 1e-6 * std::fabs(ylo) - 1e-12);
          EXPECT_LE(v[i], yhi + 1e-6 * std::fabs(yhi) + 1e-12);
        }
        EXPECT_GT(counted, 10u);
      }
}

TEST_F(PSDHistoryTest, AnEmptySeriesStillHasItsAxes) {
  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  history.SetSettings(1, 0, 0, 1);
  CReportGraphData* g = Build(history, {});
  ASSERT_NE(g, nullptr);
  for (int id : {0, 1, 2}) EXPECT_NE(g->GetAxis(id), nullptr) << id;
  EXPECT_TRUE(g->GetAxis(0)->reversed);  // pore size runs from large to small
  EXPECT_EQ(g->GetAxis(2)->GetFixedMin(), 1);
  EXPECT_EQ(g->GetAxis(2)->GetFixedMax(), 0);
  EXPECT_EQ(g->GetTitleItem()->GetText(), CStr(19841u));
  const CReportGraphExtraData* e = g->GetExtraData();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->GetSecondColumn()->GetKind(), CDataSetColumn::kNumber);
  EXPECT_EQ(e->GetSecondColumn()->GetCount(), 0u);
  EXPECT_EQ(e->GetColumnCount(), 0u);
  EXPECT_TRUE(g->GetCurves().empty());
}

// With the compressibility fitted from the report list, each sample's curve
// comes from its own list's compressibility report, not from a default one.
TEST_F(PSDHistoryTest, EachSampleCorrectsWithItsOwnCompressibilityReport) {
  auto s = Make("own.SMP", Runs(1));
  ASSERT_TRUE(s);
  CJaxtilReportParams& params = s->GetReportOptions()->ReportParams;
  params.CorrectCompressibility = true;
  params.CompressibilitySource = 0;
  auto* own = dynamic_cast<CMaterialCompressibility*>(
      s->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kMaterialCompressibility));
  ASSERT_NE(own, nullptr);
  // A fit over the upper decade only, where the default report takes a
  // wider span of the curve.
  own->SetPressureRange(DJaxtilPressure(3000), DJaxtilPressure(30000));
  const CFileSpec file = Write(*s);

  CSulvekSPCPSDHistory history(CFileSpec(), HRX_NONE);
  CReportGraphData* g = Build(history, {file});
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetExtraData()->GetColumnCount(), 1u);
  const std::vector<double>& drawn = g->GetExtraData()->GetColumn(0)->GetNumbers();
  const std::vector<double>& centres = g->GetExtraData()->GetFirstColumn()->GetNumbers();

  std::unique_ptr<CJaxtilSample> back(CJaxtilSample::CreateAndLoad(file, HRX_READER));
  ASSERT_TRUE(back && back->IsValid());
  CJaxtilPreparedData withOwn(back.get(), nullptr);
  ASSERT_TRUE(withOwn.Compute(false));
  CMaterialCompressibility standard;
  CJaxtilPreparedData withDefault(back.get(), nullptr);
  withDefault.SetCompressibilityReport(&standard);
  ASSERT_TRUE(withDefault.Compute(false));
  const std::vector<double> expected = history.Values(withOwn, centres);
  ASSERT_NE(expected, history.Values(withDefault, centres)) << "the two reports must fit differently";
  ASSERT_EQ(drawn.size(), expected.size());
  for (size_t i = 0; i < drawn.size(); ++i)
    if (!std::isnan(expected[i])) {
      EXPECT_DOUBLE_EQ(drawn[i], expected[i]) << centres[i];
    }
}
