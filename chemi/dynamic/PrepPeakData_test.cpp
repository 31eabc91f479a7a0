#include "chemi/dynamic/PrepPeakData.h"

#include <gtest/gtest.h>

#include <cmath>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/PeakQuantities.h"

namespace {

std::unique_ptr<CExperiment> Make(std::vector<double> values, bool channel103) {
  auto x = std::make_unique<CExperiment>();
  CExperiment::Guid g{};
  g[0] = 9;
  x->SetGuid(g);
  auto& s = x->Recorded().Channel(100);
  auto& t = x->Recorded().Channel(101);
  for (size_t i = 0; i < values.size(); ++i) {
    s.times.push_back(static_cast<uint32_t>(i * 6000));
    s.values.push_back(values[i]);
    t.times.push_back(static_cast<uint32_t>(i * 6000));
    t.values.push_back(100.0 + i);
  }
  if (channel103) {
    x->Recorded().Channel(103).times = s.times;
    x->Recorded().Channel(103).values.assign(values.size(), 1.0);
  }
  return x;
}

TEST(PrepPeakData, TheDisplayedSignalIsShiftedAndInvertedAsTheViewSays) {
  auto x = Make({5, 7, 4}, true);
  CPeakEditorData data(std::vector<CExperiment*>{x.get()}, nullptr);
  CPrepPeakData prep(data);
  ASSERT_EQ(prep.GetEntryCount(), 1u);
  ASSERT_TRUE(prep.IsPlottable(0));
  EXPECT_EQ(prep.GetSignalColumn(0)->GetNumbers(), (std::vector<double>{5, 7, 4}));
  EXPECT_DOUBLE_EQ(prep.GetStartValue(0), 5.0);
  EXPECT_NEAR(prep.GetTimeColumn(0)->GetNumbers()[2], 0.2, 1e-12);

  CPrepPeakData::SViewState view;
  view.inverted = 1;
  view.startValue = 1;
  std::vector<double> v{5, 7, 4};
  prep.TransformSeries(v, view, 0, false);
  EXPECT_EQ(v, (std::vector<double>{0, -2, 1}));
  // Calibrated and inverted by its calibration: converted only.
  view.invalidCalibration = 1;
  std::vector<double> w{5, 7, 4};
  prep.TransformSeries(w, view, 0, true);
  std::vector<double> converted{5, 7, 4};
  ConvertVectorUnits(converted, FlowRateChemLFmt());
  EXPECT_EQ(w, converted);
  EXPECT_DOUBLE_EQ(prep.TransformValue(6.0, CPrepPeakData::SViewState{}, false), 6.0);
}

TEST(PrepPeakData, WithoutChannel103NothingIsDrawn) {
  auto x = Make({5, 7, 4}, false);
  CPeakEditorData data(std::vector<CExperiment*>{x.get()}, nullptr);
  CPrepPeakData prep(data);
  ASSERT_TRUE(prep.GetSignalColumn(0));
  EXPECT_EQ(prep.GetSignalColumn(0)->GetCount(), 0u);
  EXPECT_DOUBLE_EQ(prep.GetStartValue(0), 0.0);
  EXPECT_FALSE(prep.IsPlottable(0));
  EXPECT_FALSE(prep.GetSignalColumn(4));
  EXPECT_TRUE(prep.GetSegmentEnds(4).empty());
  // An overlay sample appends its entries after ours.
  auto y = Make({1, 2, 3, 4}, true);
  CPeakEditorData overlay(std::vector<CExperiment*>{y.get()}, nullptr);
  prep.Append(overlay);
  ASSERT_EQ(prep.GetEntryCount(), 2u);
  EXPECT_TRUE(prep.IsPlottable(1));
  EXPECT_EQ(prep.GetSignalColumn(1)->GetCount(), 4u);
}

TEST(PrepPeakData, FitCurvesResidualsAndTheirColours) {
  auto x = Make(std::vector<double>(50, 0.5), true);
  CPeakEditorData data(std::vector<CExperiment*>{x.get()}, nullptr);
  CPrepPeakData prep(data);
  const auto series = prep.GetFitSeries(false, 0);
  std::vector<CPeakSet> sets;
  sets.emplace_back(&series.times, &series.temperatures, &series.signal, 0.5, 0.5, 3.0, 0.5);
  for (double c : {1.0, 1.5, 2.0, 2.5}) sets[0].AddCurveInRange(c, 0.6, 0);
  sets.emplace_back(&series.times, &series.temperatures, &series.signal, 20.0, 0.5, 21.0, 0.5);  // no samples
  const auto curves = prep.BuildFitCurves(sets, 0, 1, -1);
  ASSERT_EQ(curves.size(), 4u + 1u + 1u);
  EXPECT_EQ(curves[2]->GetLineColor(), 0x008080u);  // colour entry 4 for the third curve
  EXPECT_EQ(curves[3]->GetLineColor(), 0x000000u);
  EXPECT_EQ(curves[0]->GetLineColor(), CPrepPeakData::kFitColours[2]);
  EXPECT_EQ(curves[1]->GetLineColor(), CPrepPeakData::kHighlight);  // the selected curve
  EXPECT_EQ(curves[4]->GetLineColor(), CPrepPeakData::kHighlight);  // the selected set's residual
  EXPECT_EQ(curves[5]->GetLineColor(), CPrepPeakData::kResidualColour);
  EXPECT_EQ(curves[5]->GetXData()->GetCount(), 0u);
  EXPECT_EQ(curves[0]->GetXData()->GetCount(), sets[0].GetWindowLength());
  // Curve j at a window sample: baseline plus the curve.
  const double t = sets[0].GetTimeAt(5);
  EXPECT_DOUBLE_EQ(curves[0]->GetYData()->GetNumbers()[5], 0.5 + sets[0].GetCurve(0).Evaluate(t));
  EXPECT_EQ(curves[0]->GetXAxis(), 1);
  EXPECT_EQ(curves[0]->GetYAxis(), 2);
  EXPECT_EQ(prep.GetKeptColumnCount(), 12u);
}

TEST(PrepPeakData, PeakMarksAndTheApexLabel) {
  auto x = Make({0, 1, 3, 1, 0, 0}, true);
  CPeakEditorData data(std::vector<CExperiment*>{x.get()}, nullptr);
  CPrepPeakData prep(data);
  SPeakRecord r;
  r.startTime = 0.1;
  r.endTime = 0.4;
  r.maxTime = 0.2;
  r.baselineStart = 1;
  r.baselineEnd = 0;
  r.signalAtMax = 3;
  r.startTemperature = 101;
  const auto marks = prep.BuildPeakMarkCurves({r}, data.GetViewState(), true, 3, false);
  ASSERT_EQ(marks.size(), 5u);
  const auto& apex = marks[4];
  EXPECT_EQ(apex->GetDrawMode(), 2);
  EXPECT_TRUE(apex->IsActive());
  EXPECT_FALSE(marks[0]->IsActive());
  EXPECT_EQ(apex->GetYAxis(), 3);
  ASSERT_TRUE(apex->GetSlot(3).data);
  EXPECT_EQ(apex->GetSlot(3).data->GetTexts()[1].GetText().ToUtf8(), "1");
  EXPECT_EQ(apex->GetYData()->GetNumbers(), (std::vector<double>{1, 3, 0}));
  // P0 and P4 come from the drawn signal at the nearest samples.
  EXPECT_EQ(marks[2]->GetYData()->GetNumbers(), (std::vector<double>{1, 0}));
  const auto baseline = prep.BuildPeakMarkCurves({r}, data.GetViewState(), false, 2, true);
  ASSERT_EQ(baseline.size(), 1u);
  EXPECT_EQ(baseline[0]->GetXData()->GetNumbers()[0], DCelsius2(101).ToDisplay());
}

}  // namespace
