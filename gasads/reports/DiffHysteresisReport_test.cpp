#include "gasads/reports/DiffHysteresisReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <sstream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "gasads/reports/ContourCalc.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "gasads/reports/GasAdsReportFormats.h"
#include "gasads/reports/GasAdsReportQuantities.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/GasAdsRecordBytes.h"

using namespace dfttest;

namespace {

// A sample whose report options hold the differential hysteresis report,
// with its isotherm made of desorption scans.
class CHystSample : public CGadSampleSource {
 public:
  CHystSample() {
    prototypes_.SetOwnsItems(1);
    prototypes_.Add(new CDiffHysteresisReport(static_cast<CCoordSubset*>(nullptr)));
    options_ = std::make_unique<CGasAdsReportOpt>(prototypes_, nullptr, false);
  }
  CFileSpec GetFileSpec() const override { return CFileSpec::FromNative("/data/SCANS.SMP"); }
  CStr GetDescription() const override { return CStr(u"scans"); }
  CReportOptionsBase* GetReportOptions() const override { return options_.get(); }
  const CReportListBase* GetReportList() const override { return options_->GetReportList(); }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
  CDiffHysteresisReport& Type() {
    return *dynamic_cast<CDiffHysteresisReport*>(options_->GetReportList()->FindById(CDiffHysteresisReport::kListId));
  }

  // One scan: a rise to its top and a fall back to its bottom. The first
  // scan is the main isotherm (adsorption and desorption branch), the others
  // follow it as further series.
  struct SScan {
    std::vector<SPoint> rise, fall;
  };
  std::shared_ptr<GAD> MakeData(const std::vector<SScan>& scans) {
    auto gad = std::make_shared<GAD>(*this);
    auto add = [](CPressureTable& t, const std::vector<SPoint>& pts) {
      for (const SPoint& p : pts) t.Add(CPressureData(p.relative * 760.0, p.relative, p.quantity, 0));
    };
    CPressureTable main(options_->GetReportList()), all(options_->GetReportList());
    add(main, scans[0].rise);
    add(main, scans[0].fall);
    for (const SScan& s : scans) {
      add(all, s.rise);
      add(all, s.fall);
    }
    gad->CopyRows(main);
    gad->adsorptionCount = static_cast<uint16_t>(scans[0].rise.size());
    gad->desorptionCount = static_cast<uint16_t>(scans[0].fall.size());
    gad->mnemonic = u"N2";
    gad->analysisTemperature = kTemperature;
    gad->BuildSeries(all);
    return gad;
  }

 private:
  CReportListBase prototypes_;
  std::unique_ptr<CGasAdsReportOpt> options_;
};

std::string Bytes(CDataContainer& c) {
  std::ostringstream os;
  SStreamRef ref(&os);
  ::Serialize(ref, c);
  return os.str();
}

bool ReadBytes(const std::string& bytes, CDataContainer& c) {
  std::istringstream is(bytes);
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

bool HasMessage(const CReport& r, unsigned id) {
  const std::u16string text = CStr(id).Std();
  const std::u16string head = text.substr(0, text.find(u'%'));
  for (const CStr& m : r.GetMessages())
    if (m.Std().find(head) != std::u16string::npos) return true;
  return false;
}

class DiffHysteresisTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteCarbonKernel(dir_.Path(), carbon_));
    RegisterModels(dir_.Path());
    ASSERT_EQ(CDFTModelList::Instance().Size(), 1u);
    static_cast<CDFTModelSpecBase&>(sample_.Type().modelSpec) = carbon_.spec;
    // A broad two-mode wall-area distribution over the kernel's widths.
    const SDFTKernelTable& t = carbon_.table;
    area_.resize(t.widths.GetCount());
    for (uint32_t j = 0; j < area_.size(); ++j) {
      const double w = t.widths[j];
      area_[j] = 200 * std::exp(-std::pow(std::log(w / 0.9), 2) / (2 * 0.3 * 0.3)) +
                 60 * std::exp(-std::pow(std::log(w / 3.5), 2) / (2 * 0.4 * 0.4));
    }
  }
  void TearDown() override {
    CDFTModelList::Instance().Clear();
    CDFTModel::ClearCache();
  }

  // Scans from a common bottom to increasing tops. The falls hold more than
  // the rises (factor 1 + gain x scan number), so each series adds volume
  // over its predecessor in the pores both resolve.
  std::vector<CHystSample::SScan> Scans(const std::vector<double>& tops, double bottom = 0.02, double gain = 0.15,
                                        double fromBelow = 1e-6) {
    std::vector<CHystSample::SScan> out;
    for (size_t i = 0; i < tops.size(); ++i) {
      CHystSample::SScan s;
      s.rise = KernelIsotherm(carbon_.table, area_, i == 0 ? fromBelow : bottom * 1.0001, tops[i]);
      std::vector<double> more(area_);
      for (double& a : more) a *= 1.0 + gain * static_cast<double>(i);
      std::vector<SPoint> fall = KernelIsotherm(carbon_.table, more, bottom, tops[i]);
      s.fall.assign(fall.rbegin(), fall.rend());
      // The top point belongs to the rise.
      if (!s.fall.empty()) s.fall.erase(s.fall.begin());
      out.push_back(std::move(s));
    }
    return out;
  }

  std::unique_ptr<CDiffHysteresisReport> Instance() {
    return std::unique_ptr<CDiffHysteresisReport>(dynamic_cast<CDiffHysteresisReport*>(sample_.Type().Clone(nullptr)));
  }

  plat::testing::TempDir dir_;
  SKernel carbon_;
  CHystSample sample_;
  std::vector<double> area_;
};

std::u16string WithUnitText(double v) {
  return (PoreSizeFmt().Format(v) + CStr(u" ") + PoreSizeFmt().units.GetLabel()).Std();
}

double LargestWidth(const CDFTCalc& c) {
  CNumVector<double> w;
  c.GetPoreWidths(w);
  return w.IsEmpty() ? 0.0 : w.Last();
}

// ---- the run ----------------------------------------------------------------------

TEST_F(DiffHysteresisTest, FourScansGiveACompleteGridAndFiveOutputs) {
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
  ASSERT_EQ(gad->SeriesCount(), 4u);
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1)) << r->JoinMessages().ToUtf8();
  ASSERT_EQ(r->GetSeriesCalcs().size(), 4u);
  for (const auto& c : r->GetSeriesCalcs()) EXPECT_TRUE(c->IsSuccess()) << c->GetStatus();
  ASSERT_TRUE(r->IsComplete()) << r->GetStatusText().ToUtf8();
  EXPECT_FALSE(r->WasSeriesReplaced());
  // Without the interpreter the run says so, and nothing else.
  EXPECT_TRUE(HasMessage(*r, CDiffHysteresisReport::IDS_NO_INTERPRETER));
  EXPECT_EQ(r->GetMessages().size(), 1u);

  const CDiffHysteresisCalc& h = *r->GetHysteresis();
  ASSERT_EQ(h.GetGroupCount(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(h.GetGroupLimit(i), h.GetGroupLimit(i - 1));
  EXPECT_GT(h.GetTotalGain(), 0.0);
  EXPECT_DOUBLE_EQ(h.GetTotalPoreVolume(), r->GetSeriesCalcs().back()->GetTotalPoreVolume());

  ASSERT_EQ(r->GetOutputCount(), 5u);
  for (uint16_t n = 0; n < 5; ++n) EXPECT_EQ(r->GetOutputKind(n), n);
  EXPECT_EQ(r->GetPageTitle(2), CStr(static_cast<unsigned>(CDiffHysteresisReport::IDS_DENSITY_TITLE)));

  // Summary page: the results table (two value rows) and the settings table.
  CReportPageData page(CStr(u"s"));
  auto* settings = dynamic_cast<CReportTableData*>(r->BuildPage(0, page, GADList{gad}, nullptr));
  ASSERT_NE(settings, nullptr);
  ASSERT_EQ(page.GetItemCount(), 2u);
  auto* summary = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(summary, nullptr);
  ASSERT_EQ(summary->GetColumn(0)->GetData()->GetCount(), 2u);
  EXPECT_EQ(settings->GetColumn(0)->GetData()->GetCount(), 4u);
  EXPECT_NE(summary->GetColumn(1)->GetCellText(0).Std().find(DPoreVolume(h.GetTotalGain()).Format().Std()),
            std::u16string::npos);
}

// A report whose model was never chosen (a new sample's) reduces with the
// installed model made for the data set's gas and temperature, and names it
// in its settings; a gas no model is made for leaves it without one, and a
// model chosen by name is never swapped for another.
TEST_F(DiffHysteresisTest, AReportWithoutAChosenModelTakesTheOneForItsGas) {
  const struct {
    const char16_t* gas;
    const char16_t* chosen;
    bool computed;
    std::u16string named;
  } cases[] = {
      {u"N2", u"", true, carbon_.spec.name.Std()},
      {u"Ar", u"", false, u""},
      {u"N2", u"A model no longer installed", false, u"A model no longer installed"},
  };
  for (const auto& c : cases) {
    CDFTModelSpec& own = sample_.Type().modelSpec;
    own.Reset();
    own.category = DFTPoreSize;
    own.name = CStr(c.chosen);
    auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
    gad->mnemonic = CStr(c.gas);
    auto r = Instance();
    r->modelSpec = own;
    EXPECT_EQ(r->DoPlotReport(GADList{gad}, 1), c.computed) << r->JoinMessages().ToUtf8();
    EXPECT_EQ(r->IsComplete(), c.computed) << r->GetStatusText().ToUtf8();
    EXPECT_EQ(r->modelSpec.name.Std(), c.named);
    if (c.computed) {
      EXPECT_EQ(r->modelSpec.type, carbon_.spec.type);
      EXPECT_EQ(r->modelSpec.geometry, carbon_.spec.geometry);
    }
  }
}

TEST_F(DiffHysteresisTest, MapsHoldTheGridRowByRow) {
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(r->IsComplete());
  const CDiffHysteresisCalc& h = *r->GetHysteresis();
  for (int kind : {CDiffHysteresisReport::kContourMap, CDiffHysteresisReport::kDensityMap,
                   CDiffHysteresisReport::kIncrementMap}) {
    SCOPED_TRACE(kind);
    CReportPageData page(CStr(u"m"));
    auto* g = dynamic_cast<CReportGraphData*>(r->BuildPage(static_cast<uint16_t>(kind), page, GADList{gad}, nullptr));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetRect().bottom, 650);
    ASSERT_TRUE(g->GetAxis(2));
    EXPECT_FALSE(g->GetAxis(2)->visible);
    const CReportGraphExtraData* e = g->GetExtraData();
    ASSERT_NE(e, nullptr);
    const std::vector<double>& x = e->GetFirstColumn()->GetNumbers();
    const std::vector<double>& y = e->GetSecondColumn()->GetNumbers();
    ASSERT_FALSE(x.empty());
    EXPECT_TRUE(std::is_sorted(x.begin(), x.end()));
    EXPECT_EQ(std::adjacent_find(x.begin(), x.end()), x.end());
    ASSERT_EQ(y.size(), 4u);
    for (size_t i = 0; i < 4; ++i) EXPECT_DOUBLE_EQ(y[i], h.GetGroupLimit(i));
    ASSERT_EQ(e->GetColumnCount(), 4u);
    double sum = 0, largest = 0;
    for (size_t t = 0; t < 4; ++t) {
      const std::vector<double>& z = e->GetColumn(t)->GetNumbers();
      ASSERT_EQ(z.size(), x.size());
      for (double v : z) {
        // The first row has no predecessor: all of it is 0.
        if (t == 0) { EXPECT_EQ(v, 0.0); }
        sum += v;
        largest = std::max(largest, v);
      }
    }
    if (kind == CDiffHysteresisReport::kIncrementMap) { EXPECT_NEAR(sum, h.GetTotalGain(), 1e-12 + 1e-9 * sum); }
    else EXPECT_NEAR(largest, h.GetLargestGainDensity(), 1e-9 * largest);
    // Both map axes share one range starting at the smaller first value.
    const CReportGraphAxis* ax = g->GetAxis(1);
    const CReportGraphAxis* ay = g->GetAxis(3);
    EXPECT_FALSE(ax->IsAutoMin());
    EXPECT_DOUBLE_EQ(ax->GetFixedMin(), std::min(x.front(), y.front()));
    EXPECT_DOUBLE_EQ(ax->GetFixedMax(), ay->GetFixedMax());
    EXPECT_GT(ax->GetFixedMax(), ax->GetFixedMin());
    // No contours without the interpreter; the contour map says why.
    EXPECT_FALSE(e->HasContours());
    const bool noted = g->GetSubtitleItem()->GetText().Std().find(CStr(1770u).Std()) != std::u16string::npos;
    EXPECT_EQ(noted, kind == CDiffHysteresisReport::kContourMap);
  }
}

// With the probe and the contour fill the program's start-up installs, the
// contour map (and only it) gets matplotlib's contours and no note.
TEST_F(DiffHysteresisTest, ContourMapTakesItsContoursFromTheInstalledFill) {
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  int fills = 0;
  CStr error;
  CDiffHysteresisReport::SetInterpreterProbe([] { return IsPythonUsable(); });
  CDiffHysteresisReport::SetContourFill([&](CReportGraphExtraData& extra) {
    ++fills;
    EXPECT_TRUE(FillContourMap(extra, &error)) << error;
    return error;
  });
  for (int kind : {CDiffHysteresisReport::kContourMap, CDiffHysteresisReport::kDensityMap}) {
    CReportPageData page(CStr(u"m"));
    auto* g = dynamic_cast<CReportGraphData*>(r->BuildPage(static_cast<uint16_t>(kind), page, GADList{gad}, nullptr));
    ASSERT_NE(g, nullptr);
    EXPECT_EQ(g->GetExtraData()->HasContours(), kind == CDiffHysteresisReport::kContourMap) << kind;
    EXPECT_EQ(g->GetSubtitleItem()->GetText().Std().find(CStr(1770u).Std()), std::u16string::npos);
  }
  CDiffHysteresisReport::SetContourFill(nullptr);
  CDiffHysteresisReport::SetInterpreterProbe(nullptr);
  EXPECT_EQ(fills, 1);
}

// A contour script that fails (a matplotlib without the interface it uses,
// say) leaves the cells without contours, and the map says why in its
// subtitle, on screen and on every printed or written page alike.
TEST_F(DiffHysteresisTest, AFailedContourScriptIsNotedOnTheMap) {
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(IsPythonUsable()) << GetPyManager().GetStartError();
  CDiffHysteresisReport::SetInterpreterProbe([] { return true; });
  // The program's script with the contour set's interface taken away, as a
  // stack without it gives.
  CDiffHysteresisReport::SetContourFill([](CReportGraphExtraData& extra) {
    auto calc = std::make_shared<CContourCalc>(extra, std::string("import matplotlib.axes\n"
                                                                  "_plain = matplotlib.axes.Axes.contourf\n"
                                                                  "def contourf(self, *a, **k):\n"
                                                                  "    matplotlib.axes.Axes.contourf = _plain\n"
                                                                  "    raise AttributeError('no contour sets here')\n"
                                                                  "matplotlib.axes.Axes.contourf = contourf\n") +
                                                          CContourCalc::Source());
    GetPyManager().RunTask(calc);
    return calc->GetErrorText();
  });
  CReportPageData page(CStr(u"m"));
  auto* g = dynamic_cast<CReportGraphData*>(
      r->BuildPage(static_cast<uint16_t>(CDiffHysteresisReport::kContourMap), page, GADList{gad}, nullptr));
  CDiffHysteresisReport::SetContourFill(nullptr);
  CDiffHysteresisReport::SetInterpreterProbe(nullptr);
  ASSERT_NE(g, nullptr);
  EXPECT_FALSE(g->GetExtraData()->HasContours());
  // The cells are still there to be drawn.
  EXPECT_GT(g->GetExtraData()->GetColumnCount(), 1u);
  const std::string subtitle = g->GetSubtitleItem()->GetText().ToUtf8();
  EXPECT_NE(subtitle.find("No contours could be computed for this map: AttributeError: no contour sets here"),
            std::string::npos)
      << subtitle;
}

TEST_F(DiffHysteresisTest, SeriesGraphShowsEveryUsableSeriesAndOneDifference) {
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6, 0.9}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(r->IsComplete());
  CReportPageData page(CStr(u"g"));
  auto* g = dynamic_cast<CReportGraphData*>(r->BuildPage(4, page, GADList{gad}, nullptr));
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->GetCurves().size(), 4u);
  const std::u16string limit3 = WithUnitText(r->GetHysteresis()->GetGroupLimit(2));
  EXPECT_NE(g->GetCurve(2)->GetTitle().Std().find(limit3), std::u16string::npos);
  EXPECT_EQ(g->GetCurve(0)->GetDrawMode(), 3);

  // Selection 2: series 1 and 2 and the bars of row 2.
  r->BuildSeriesGraph(*g, 2);
  ASSERT_EQ(g->GetCurves().size(), 3u);
  const CReportGraphCurve& bars = *g->GetCurve(2);
  EXPECT_EQ(bars.GetDrawMode(), 0);
  EXPECT_EQ(bars.GetYAxis(), 4);
  EXPECT_GT(bars.GetXData()->GetCount(), 0u);
  EXPECT_DOUBLE_EQ(g->GetAxis(4)->GetFixedMax(), r->GetHysteresis()->GetLargestGainDensity());
  // Selection 0: series 0 alone, and a difference curve without points.
  r->BuildSeriesGraph(*g, 0);
  ASSERT_EQ(g->GetCurves().size(), 2u);
  EXPECT_TRUE(g->GetCurve(1)->HasNoPoints(false));
}

TEST_F(DiffHysteresisTest, SeriesLabelsNameTheirOwnRowAfterAnUnusableSeries) {
  auto scans = Scans({0.1, 0.3, 0.6, 0.9});
  // The second series cannot be fitted: its amounts hold a value that is
  // not a number.
  scans[1].fall[1].quantity = std::numeric_limits<double>::quiet_NaN();
  auto gad = sample_.MakeData(scans);
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1)) << r->JoinMessages().ToUtf8();
  ASSERT_FALSE(r->GetSeriesCalcs()[1]->IsSuccess());
  ASSERT_TRUE(r->IsComplete());
  const CDiffHysteresisCalc& h = *r->GetHysteresis();
  ASSERT_EQ(h.GetGroupCount(), 3u);
  EXPECT_EQ(r->RowOfSeries(1), -1);
  EXPECT_EQ(r->RowOfSeries(3), 2);
  CReportGraphData g;
  r->SetupSeriesAxes(g);
  r->BuildSeriesGraph(g, -1);
  ASSERT_EQ(g.GetCurves().size(), 3u);
  // Series 4 (t = 3) is drawn with the limit of row 2, its own row; row 3
  // does not exist.
  const CStr title = g.GetCurve(2)->GetTitle();
  EXPECT_NE(title.Std().find(u" 4,"), std::u16string::npos) << title.ToUtf8();
  EXPECT_NE(title.Std().find(WithUnitText(h.GetGroupLimit(2))), std::u16string::npos) << title.ToUtf8();
  EXPECT_NE(g.GetCurve(1)->GetTitle().Std().find(WithUnitText(h.GetGroupLimit(1))), std::u16string::npos);
}

// Series the chosen model cannot reduce say why, in the run's messages and
// in the editor's note: a sample that names no gas (a combined sample not
// yet saved), another gas than the model's, a bath far from its
// temperature.
TEST_F(DiffHysteresisTest, SeriesThatCannotBeReducedSayWhy) {
  const struct {
    const char16_t* gas;
    double temperature;
    unsigned why;
  } cases[] = {
      {u"", kTemperature, CDiffHysteresisReport::IDS_DFT_ADSORPTIVE},
      {u"Ar", kTemperature, CDiffHysteresisReport::IDS_DFT_ADSORPTIVE},
      {u"N2", kTemperature + 10, CDiffHysteresisReport::IDS_DFT_TEMPERATURE},
  };
  for (const auto& c : cases) {
    auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6}));
    gad->mnemonic = CStr(c.gas);
    gad->analysisTemperature = c.temperature;
    auto r = Instance();
    EXPECT_FALSE(r->DoPlotReport(GADList{gad}, 1));
    const CStr why(c.why);
    EXPECT_EQ(r->GetSeriesFailureText(), why) << r->GetSeriesFailureText().ToUtf8();
    EXPECT_TRUE(HasMessage(*r, CDiffHysteresisReport::IDS_TOO_FEW_USABLE));
    EXPECT_TRUE(HasMessage(*r, c.why)) << r->JoinMessages().ToUtf8();
    EXPECT_EQ(r->GetStatusText(), CStr(static_cast<unsigned>(CDiffHysteresisReport::IDS_TOO_FEW_USABLE)) + CStr(u" ") + why);
  }
  // Every series reduced: nothing to say.
  auto gad = sample_.MakeData(Scans({0.1, 0.3, 0.6}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_TRUE(r->GetSeriesFailureText().IsEmpty());
}

TEST_F(DiffHysteresisTest, OneSeriesIsRefusedWithThreeOutputs) {
  auto gad = sample_.MakeData(Scans({0.6}));
  ASSERT_EQ(gad->SeriesCount(), 1u);
  auto r = Instance();
  EXPECT_FALSE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_TRUE(HasMessage(*r, CDiffHysteresisReport::IDS_TOO_FEW_SERIES));
  EXPECT_TRUE(r->GetSeriesCalcs().empty());
  // What the editor's notes show names the missing series, not a failed
  // reduction.
  EXPECT_EQ(r->GetStatusText(), CStr(static_cast<unsigned>(CDiffHysteresisReport::IDS_TOO_FEW_SERIES)));
  ASSERT_EQ(r->GetOutputCount(), 3u);
  EXPECT_EQ(r->GetOutputKind(0), CDiffHysteresisReport::kMessages);
  EXPECT_EQ(r->GetOutputKind(1), CDiffHysteresisReport::kSummary);
  EXPECT_EQ(r->GetOutputKind(2), CDiffHysteresisReport::kSeries);
  // The pages: messages, the settings table alone, no series graph.
  CReportPageData page(CStr(u"p"));
  EXPECT_NE(r->BuildPage(0, page, GADList{gad}, nullptr), nullptr);
  EXPECT_EQ(page.GetItemCount(), 1u);
  r->BuildPage(1, page, GADList{gad}, nullptr);
  EXPECT_EQ(page.GetItemCount(), 2u);
  EXPECT_EQ(r->BuildPage(2, page, GADList{gad}, nullptr), nullptr);
  EXPECT_EQ(page.GetItemCount(), 2u);
  // No data set at all: the same message.
  auto empty = Instance();
  EXPECT_FALSE(empty->DoPlotReport(GADList{}, 0));
  EXPECT_TRUE(HasMessage(*empty, CDiffHysteresisReport::IDS_TOO_FEW_SERIES));
}

TEST_F(DiffHysteresisTest, EqualLargestWidthsReplaceTheEarlierSeries) {
  // Series 2 and 3 reach the same top, so the same largest width.
  auto gad = sample_.MakeData(Scans({0.1, 0.6, 0.6, 0.9}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1)) << r->JoinMessages().ToUtf8();
  EXPECT_TRUE(r->WasSeriesReplaced());
  ASSERT_EQ(r->GetSeriesCalcs().size(), 3u);
  const CStr expected = FormatTextWith(CStr(8908u), 2, 3);
  bool found = false;
  for (const CStr& m : r->GetMessages()) found |= m == expected;
  EXPECT_TRUE(found) << r->JoinMessages().ToUtf8();
  ASSERT_TRUE(r->IsComplete());
  EXPECT_EQ(r->GetHysteresis()->GetGroupCount(), 3u);
  // The messages page comes first, then the five outputs.
  ASSERT_EQ(r->GetOutputCount(), 6u);
  EXPECT_EQ(r->GetOutputKind(0), CDiffHysteresisReport::kMessages);
  for (uint16_t n = 1; n < 6; ++n) EXPECT_EQ(r->GetOutputKind(n), n - 1);
}

// The order the map compares the series in, from their largest widths: a
// first series as wide as any, followed by series that do not narrow, is
// the full isotherm and goes last; any other layout stays as it is (and a
// grid that does not increase is reported).
TEST(DiffHysteresisOrder, AFullIsothermFirstClosesTheMapAndNoOtherOrderMoves) {
  using V = std::vector<double>;
  using O = std::vector<size_t>;
  const struct {
    const char* what;
    V widths;
    O order;
  } cases[] = {
      {"scans in measured order", {2, 3, 4}, {0, 1, 2}},
      {"the full isotherm, then its scans", {9, 2, 3, 4}, {1, 2, 3, 0}},
      {"the full isotherm with one scan", {9, 2}, {1, 0}},
      {"the last scan reaching as wide as the full one", {9, 2, 3, 9}, {1, 2, 3, 0}},
      {"a scan that could not be reduced keeps its place", {9, 2, 0, 4}, {1, 2, 3, 0}},
      {"the full isotherm, then scans narrowing", {9, 4, 3, 2}, {0, 1, 2, 3}},
      {"the full isotherm, then scans out of order", {9, 2, 4, 3}, {0, 1, 2, 3}},
      {"a later series wider than the first", {5, 2, 7}, {0, 1, 2}},
      {"a middle scan wider than the first", {5, 6, 2, 3}, {0, 1, 2, 3}},
      {"the first not reduced", {0, 4, 3}, {0, 1, 2}},
      {"nothing after the first reduced", {9, 0, 0}, {0, 1, 2}},
      {"one series", {9}, {0}},
      {"none", {}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(CDiffHysteresisReport::MapOrder(c.widths), c.order) << c.what;
}

// A full isotherm with its scans after it, as Combine Isotherms lays a
// combined sample out: the map takes the scans first and the full isotherm
// last, a complete grid whose rows widen to the full isotherm's limit, its
// pore volume the map's total; the series graph follows the same order.
TEST_F(DiffHysteresisTest, TheFullIsothermFirstClosesACompleteMap) {
  auto gad = sample_.MakeData(Scans({0.9, 0.1, 0.3, 0.6}));
  ASSERT_EQ(gad->SeriesCount(), 4u);
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1)) << r->JoinMessages().ToUtf8();
  ASSERT_TRUE(r->IsComplete()) << r->GetStatusText().ToUtf8();
  EXPECT_FALSE(r->WasSeriesReplaced());
  const auto& calcs = r->GetSeriesCalcs();
  ASSERT_EQ(calcs.size(), 4u);
  // The full isotherm's reduction, computed on its own, is the last one.
  SDFTCalcInput in;
  r->FillSeriesInput(in, gad.get(), 0);
  const CDFTCalc full(in);
  ASSERT_TRUE(full.IsSuccess());
  EXPECT_DOUBLE_EQ(LargestWidth(*calcs.back()), LargestWidth(full));
  EXPECT_DOUBLE_EQ(calcs.back()->GetTotalPoreVolume(), full.GetTotalPoreVolume());
  for (size_t i = 1; i < calcs.size(); ++i) EXPECT_GT(LargestWidth(*calcs[i]), LargestWidth(*calcs[i - 1])) << i;
  const CDiffHysteresisCalc& h = *r->GetHysteresis();
  ASSERT_EQ(h.GetGroupCount(), 4u);
  for (size_t i = 1; i < 4; ++i) EXPECT_GT(h.GetGroupLimit(i), h.GetGroupLimit(i - 1)) << i;
  EXPECT_DOUBLE_EQ(h.GetTotalPoreVolume(), full.GetTotalPoreVolume());
  EXPECT_EQ(r->GetOutputCount(), 5u);
  CReportGraphData g;
  r->SetupSeriesAxes(g);
  r->BuildSeriesGraph(g, -1);
  ASSERT_EQ(g.GetCurves().size(), 4u);
  for (size_t i = 0; i < 4; ++i)
    EXPECT_NE(g.GetCurve(i)->GetTitle().Std().find(WithUnitText(h.GetGroupLimit(i))), std::u16string::npos)
        << g.GetCurve(i)->GetTitle().ToUtf8();
  CNumVector<double> w;
  full.GetPoreWidths(w);
  EXPECT_DOUBLE_EQ(g.GetCurve(3)->GetXData()->GetNumbers().back(), w.Last());
}

// Scans that narrow after the first series (here the widest first, then
// narrower ones) are no layout the map can order: it says so.
TEST_F(DiffHysteresisTest, DecreasingLimitsAreReportedAsIncomplete) {
  auto gad = sample_.MakeData(Scans({0.9, 0.6, 0.3}));
  auto r = Instance();
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_GT(LargestWidth(*r->GetSeriesCalcs()[0]), LargestWidth(*r->GetSeriesCalcs()[1]));
  EXPECT_FALSE(r->IsComplete());
  EXPECT_TRUE(HasMessage(*r, CDiffHysteresisReport::IDS_NOT_INCREASING));
  // Summary, series and messages; the maps need a complete grid.
  EXPECT_EQ(r->GetOutputCount(), 3u);
  r->showSummary = r->showSeries = 0;
  EXPECT_EQ(r->GetOutputCount(), 1u);
  EXPECT_EQ(r->GetOutputKind(0), CDiffHysteresisReport::kMessages);
  // A map graph of an incomplete grid holds its title only.
  CReportGraphData g;
  r->SetupMapAxes(g, CDiffHysteresisReport::kDensityMap);
  r->BuildMapGraph(g, CDiffHysteresisReport::kDensityMap);
  EXPECT_TRUE(g.GetExtraData()->GetFirstColumn()->GetNumbers().empty());
  EXPECT_EQ(g.GetExtraData()->GetColumnCount(), 0u);
}

// ---- the record ----------------------------------------------------------------------

// Both stored versions, put together from the record's layout with a nested
// regularisation and model choice: read field by field and written back as
// the current version.
TEST(DiffHysteresisRecord, EveryStoredVersionFromItsLayout) {
  std::vector<double> values = zadtest::DefaultRegularizationValues();
  values[14] = 0.45;
  zadtest::SModelBytes model;
  model.geometry = 1;
  model.name = u"N2 carbon slit";
  const std::string regularization = zadtest::RegularizationBytes(3, values, 0);
  const std::string current = zadtest::CRecordBytes()
                                  .U8(2)
                                  .U8(1).U8(0).U8(0).U8(1).U8(0)
                                  .Raw(regularization)
                                  .Raw(zadtest::ModelSpecBytes(model))
                                  .Get();
  for (uint8_t v : {1, 2}) {
    SCOPED_TRACE(testing::Message() << "version " << int(v));
    zadtest::CRecordBytes r;
    r.U8(v).U8(1);
    if (v >= 2) r.U8(0);  // the contour map came with version 2
    r.U8(0).U8(1).U8(0).Raw(regularization).Raw(zadtest::ModelSpecBytes(model, v == 1));
    CDiffHysteresisReport back(static_cast<CCoordSubset*>(nullptr));
    back.showContourMap = 0;
    ASSERT_TRUE(ReadBytes(r.Get(), back));
    EXPECT_EQ(back.showSummary, 1);
    EXPECT_EQ(back.showContourMap, v == 1 ? 1 : 0);
    EXPECT_EQ(back.showDensityMap, 0);
    EXPECT_EQ(back.showIncrementMap, 1);
    EXPECT_EQ(back.showSeries, 0);
    EXPECT_EQ(back.regularization.selection, 3);
    EXPECT_EQ(back.regularization.GetParam(14), 0.45);
    EXPECT_EQ(back.regularization.flag, 0);
    EXPECT_EQ(back.modelSpec.name, CStr(u"N2 carbon slit"));
    EXPECT_EQ(back.modelSpec.adsorptive, CStr(u"N2"));
    EXPECT_EQ(back.modelSpec.text4, CStr(u"A kernel"));
    EXPECT_EQ(back.modelSpec.geometry, 1);
    EXPECT_EQ(back.modelSpec.temperature, 77.35);
    std::string expected = current;
    if (v == 1) expected[2] = 1;  // the contour map of an older record is on
    EXPECT_EQ(Bytes(back), expected);
  }
}

TEST(DiffHysteresisRecord, RoundTripsAndOlderVersions) {
  CDiffHysteresisReport r(static_cast<CCoordSubset*>(nullptr));
  r.showDensityMap = 0;
  r.showSeries = 0;
  r.regularization.selection = 3;
  r.modelSpec.name = CStr(u"N2 carbon slit");
  r.modelSpec.geometry = 1;
  const std::string v2 = Bytes(r);
  ASSERT_EQ(static_cast<uint8_t>(v2[0]), 2);
  EXPECT_EQ(std::string(v2.data() + 1, 5), std::string("\x01\x01\x00\x01\x00", 5));

  CDiffHysteresisReport back(static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(ReadBytes(v2, back));
  EXPECT_EQ(back.showSummary, 1);
  EXPECT_EQ(back.showContourMap, 1);
  EXPECT_EQ(back.showDensityMap, 0);
  EXPECT_EQ(back.showIncrementMap, 1);
  EXPECT_EQ(back.showSeries, 0);
  EXPECT_EQ(back.regularization.selection, 3);
  EXPECT_EQ(back.modelSpec.name, CStr(u"N2 carbon slit"));
  EXPECT_EQ(back.modelSpec.geometry, 1);
  EXPECT_EQ(Bytes(back), v2);

  // Version 1 has no contour-map byte: the flag reads as set.
  std::string v1 = v2;
  v1[0] = 1;
  v1.erase(2, 1);
  v1[2] = 0;  // the density-map flag of the old body
  CDiffHysteresisReport old(static_cast<CCoordSubset*>(nullptr));
  old.showContourMap = 0;
  ASSERT_TRUE(ReadBytes(v1, old));
  EXPECT_EQ(old.showContourMap, 1);
  EXPECT_EQ(old.showDensityMap, 0);
  EXPECT_EQ(old.showSeries, 0);
  EXPECT_EQ(old.modelSpec.name, CStr(u"N2 carbon slit"));
  // Written again it is a version-2 record.
  EXPECT_EQ(static_cast<uint8_t>(Bytes(old)[0]), 2);
}

TEST(DiffHysteresisRecord, RefusesNewerVersionsAndCutBodies) {
  CDiffHysteresisReport r(static_cast<CCoordSubset*>(nullptr));
  r.showSummary = 0;
  r.modelSpec.name = CStr(u"kept?");
  const std::string bytes = Bytes(r);
  struct SCase {
    const char* what;
    std::string data;
    bool bodyRead;  // false: refused before any field
  } cases[] = {
      {"version 3", std::string(1, '\x03') + bytes.substr(1), false},
      {"version 0", std::string(1, '\x00') + bytes.substr(1), false},
      {"flags cut", bytes.substr(0, 4), true},
      {"regularisation cut", bytes.substr(0, 12), true},
      {"model cut", bytes.substr(0, bytes.size() - 3), true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CDiffHysteresisReport back(static_cast<CCoordSubset*>(nullptr));
    back.showSeries = 0;
    EXPECT_FALSE(ReadBytes(c.data, back));
    // Never half a record: a refused version leaves the object as it was,
    // a cut body leaves the defaults.
    EXPECT_EQ(back.showSummary, 1);
    EXPECT_EQ(back.showSeries, c.bodyRead ? 1 : 0);
    EXPECT_TRUE(back.modelSpec.name.IsEmpty());
  }
}

}  // namespace

namespace {

TEST(DiffHysteresisRecord, ReflectionListsSixMembersWithoutTheContourFlag) {
  CDiffHysteresisReport r(static_cast<CCoordSubset*>(nullptr));
  r.showIncrementMap = false;
  r.showContourMap = false;
  const NMeta::SMeta m = NMeta::Walk(r);
  ASSERT_EQ(m.members.size(), 6u);
  EXPECT_EQ(m.members[0].label, CStr(3569u) + CStr(u" (") + CStr(3626u) + CStr(u")"));
  EXPECT_EQ(m.members[1].label, CStr(3628u) + CStr(u" (") + CStr(3614u) + CStr(u")"));
  const unsigned flags[] = {3578, 3463, 3648, 3649};
  const bool values[] = {true, true, false, true};
  for (size_t i = 0; i < 4; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(m.members[2 + i].label, CStr(flags[i]));
    EXPECT_EQ(m.members[2 + i].value, CStr(values[i] ? u"1" : u"0"));
  }
}

}  // namespace
