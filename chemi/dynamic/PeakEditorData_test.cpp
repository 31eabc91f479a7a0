#include "chemi/dynamic/PeakEditorData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/PreparedData.h"
#include "tests/FlowChemRecordBytes.h"

namespace {

namespace fc = zadtest::flowchem;

// An experiment with n samples a second apart, a temperature channel of m
// samples, an identity and one stored peak and one fitted set.
std::unique_ptr<CExperiment> Make(uint8_t id, size_t n, size_t m, uint32_t peakStartMs) {
  auto x = std::make_unique<CExperiment>();
  CExperiment::Guid g{};
  g[0] = id;
  x->SetGuid(g);
  x->SetDescription(CStr::FromUtf8("run " + std::to_string(id)));
  auto& s = x->Recorded().Channel(100);
  auto& t = x->Recorded().Channel(101);
  for (size_t i = 0; i < n; ++i) {
    s.times.push_back(static_cast<uint32_t>(i * 1000));
    s.values.push_back(std::exp(-0.5 * std::pow((i - 60.0) / 5.0, 2)));
  }
  for (size_t i = 0; i < m; ++i) {
    t.times.push_back(static_cast<uint32_t>(i * 1000));
    t.values.push_back(30.0 + i);
  }
  fc::SPeak p;
  p.start = peakStartMs;
  p.stop = peakStartMs + 30001;
  p.center = peakStartMs + 15007;
  std::istringstream peaks(fc::PeakTable({p}), std::ios::binary);
  EXPECT_TRUE(x->GetPeakTable().Load(peaks));
  fc::SFitSet set;
  set.start = 30000;
  set.end = 90000;
  std::istringstream sets(fc::FitSetTable({set}), std::ios::binary);
  EXPECT_TRUE(x->GetFitPeakSets().Load(sets));
  return x;
}

std::string Bytes(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

TEST(PreparedData, SeriesRunParallelAndEmptyChannelsAnswerEmpty) {
  // A temperature recording shorter than the signal still gives one
  // temperature per time.
  auto x = Make(1, 120, 100, 40000);
  NFlowChem::CPreparedData p(*x);
  const auto s = p.GetChannelSeries(1);
  EXPECT_EQ(s.signal.size(), 120u);
  EXPECT_EQ(s.times.size(), 120u);
  EXPECT_EQ(s.temperatures.size(), 120u);
  EXPECT_NEAR(s.times[99], 99 / 60.0, 1e-12);
  EXPECT_NEAR(s.temperatures[50], 80.0, 1e-9);
  EXPECT_TRUE(p.GetChannelSeries(8).signal.empty());
  EXPECT_TRUE(p.GetChannelSeries(6).times.empty());
  EXPECT_FALSE(p.DiffersFrom(*x));
  EXPECT_EQ(p.GetLabel().ToUtf8(), "1: run 1");

  NFlowChem::CPreparedDataList list(std::vector<CExperiment*>{x.get(), nullptr, x.get()});
  ASSERT_EQ(list.GetCount(), 2u);
  list.UpdateLabels(true);  // no sample file: the bare name
  EXPECT_EQ(list.GetAt(0).GetLabel().ToUtf8(), "run 1");
  EXPECT_TRUE(list.GetAt(5).GetChannelSeries(1).signal.empty());
  list.GetAt(1).SetName(CStr(u"renamed"), 4);
  EXPECT_EQ(list.GetAt(1).GetLabel().ToUtf8(), "5: renamed");
}

TEST(PeakEditorData, AFailedExperimentKeepsTheListsParallel) {
  auto a = Make(1, 120, 120, 10000), bad = Make(2, 120, 120, 20000), c = Make(3, 120, 120, 30000);
  bad->Recorded().Channel(100).times.pop_back();  // damaged: one time short
  const std::string aPeaks = Bytes(a->GetPeakTable());
  CPeakEditorData data(std::vector<CExperiment*>{a.get(), bad.get(), c.get()}, nullptr);
  ASSERT_EQ(data.GetExperimentCount(), 3u);
  ASSERT_EQ(data.GetPreparedDataList()->GetCount(), 3u);
  EXPECT_TRUE(data.GetPreparedDataList()->GetAt(1).DiffersFrom(*bad));
  // Each experiment's lists are its own.
  EXPECT_EQ(data.GetPeakRecords(0)[0].startTime, 10000 / 60000.0);
  EXPECT_TRUE(data.GetPeakRecords(1).empty());
  ASSERT_EQ(data.GetPeakRecords(2).size(), 1u);
  EXPECT_EQ(data.GetPeakRecords(2)[0].startTime, 30000 / 60000.0);
  EXPECT_EQ(data.GetFitSets(2).size(), 1u);

  data.SetCurrentExperiment(2);
  SPeakRecord extra = data.GetPeakRecords(2)[0];
  extra.startTime = 1.25;
  data.GetPeakRecords(2).push_back(extra);
  data.Commit(false);
  ASSERT_EQ(c->GetPeakTable().GetCount(), 2u);
  EXPECT_EQ(c->GetPeakTable().GetPeak(1).startMs, 75000u);
  EXPECT_EQ(Bytes(a->GetPeakTable()), aPeaks);
  EXPECT_EQ(bad->GetPeakTable().GetCount(), 1u);
}

TEST(PeakEditorData, SmoothingSettersAndOutOfRangeDefaults) {
  auto a = Make(1, 120, 120, 10000);
  CPeakEditorData data(std::vector<CExperiment*>{a.get()}, nullptr);
  struct Case {
    uint16_t width;
    bool ok;
  } widths[] = {{3, true}, {199, true}, {4, false}, {1, false}, {201, false}, {5, true}};
  for (const Case& c : widths) EXPECT_EQ(data.SetSmoothingWidth(c.width), c.ok) << c.width;
  EXPECT_FALSE(data.SetSmoothingOrder(0));
  EXPECT_FALSE(data.SetSmoothingOrder(12));
  EXPECT_TRUE(data.SetSmoothingOrder(7));
  EXPECT_TRUE(data.SetSmoothingEnabled(true));
  EXPECT_FALSE(data.IsSmoothingValid());  // width 5, order 7
  EXPECT_TRUE(data.SetSmoothingWidth(9));
  EXPECT_TRUE(data.IsSmoothingValid());
  EXPECT_FALSE(data.IsPeaksOff());

  data.SetCurrentExperiment(3);
  EXPECT_EQ(data.GetCurrentExperiment(), nullptr);
  EXPECT_TRUE(data.IsPeaksOff());
  EXPECT_FALSE(data.SetSignalInverted(true));
  EXPECT_EQ(data.GetSmoothingWidth(), 11);
  EXPECT_EQ(data.GetSmoothingOrder(), 2);
  EXPECT_DOUBLE_EQ(data.GetIntegrationSettings().minHeight, 0.25);
  EXPECT_DOUBLE_EQ(data.GetIntegrationSettings().baselineSlope, 0.01);
  EXPECT_TRUE(data.GetPeakRecords(0).size() == 1u);
  data.Commit(true);  // nothing without a current experiment
  EXPECT_EQ(a->GetPeakTable().GetCount(), 1u);
}

TEST(PeakEditorData, CommitWritesOnlyTheViewAndKeepsStoredPeaksToTheMillisecond) {
  auto a = Make(1, 120, 120, 61234);
  const std::string peaks = Bytes(a->GetPeakTable());
  const std::string sets = Bytes(a->GetFitPeakSets());
  CPeakEditorData data(std::vector<CExperiment*>{a.get()}, nullptr);
  data.GetPeakRecords(0)[0].area = -2.0;
  data.GetFitSets(0).clear();
  data.Commit(false);  // integrated view: the fitted sets stay
  EXPECT_EQ(Bytes(a->GetFitPeakSets()), sets);
  EXPECT_EQ(a->UsesFitPeaks(), 0);
  EXPECT_DOUBLE_EQ(a->GetPeakTable().GetPeak(0).area.GetValue(), 2.0);  // a magnitude without the sign options
  data.GetPeakRecords(0)[0].area = 12.5;
  data.Commit(false);
  EXPECT_EQ(Bytes(a->GetPeakTable()), peaks);

  data.GetPeakRecords(0).clear();
  data.SetViewType(CPeakEditorData::FittedPeaks);
  data.Commit(false);  // fitted view: the peaks stay
  EXPECT_EQ(Bytes(a->GetPeakTable()), peaks);
  EXPECT_EQ(a->UsesFitPeaks(), 1);
  EXPECT_EQ(a->GetFitPeakSets().GetCount(), 0u);
}

TEST(PeakEditorData, FittedSetsGoBackWithTheirWindowAndCurves) {
  auto a = Make(1, 120, 120, 10000);
  a->SetSubsetOptions({{6144, true}});
  CPeakEditorData data(std::vector<CExperiment*>{a.get()}, nullptr);
  data.SetViewType(CPeakEditorData::FittedPeaks);
  ASSERT_EQ(data.GetFitSets(0).size(), 1u);
  CPeakSet& set = data.GetFitSets(0)[0];
  EXPECT_EQ(set.GetWindowLength(), 60u);  // 0.5 < t <= 1.5 minutes
  EXPECT_DOUBLE_EQ(set.GetArea(0), 3.0);  // the stored area
  data.GetPeakRecords(0)[0].area = -2.0;
  data.Commit(true);
  EXPECT_DOUBLE_EQ(a->GetPeakTable().GetPeak(0).area.GetValue(), -2.0);  // signed under option 6144
  const CFitPeakSetTable& t = a->GetFitPeakSets();
  ASSERT_EQ(t.GetCount(), 1u);
  const CFitPeakSet& s = t.GetAt(0);
  EXPECT_EQ(s.startMs, 30000u);
  EXPECT_EQ(s.endMs, 90000u);
  EXPECT_EQ(s.pointCount, 60u);
  EXPECT_DOUBLE_EQ(s.startTemperature.GetValue(), 60.0);  // nearest sample to 0.5 minutes
  ASSERT_EQ(s.GetPeakCount(), 1u);
  const CFitPeak& p = s.GetPeak(0);
  EXPECT_EQ(p.maxTimeMs, 90000u);  // centre 1.5 minutes
  EXPECT_DOUBLE_EQ(p.area.GetValue(), 3.0);
  EXPECT_DOUBLE_EQ(p.relativeHeight.GetValue(), 2.0);
  EXPECT_NEAR(p.absoluteHeight.GetValue(), 0.2 + 2.0, 1e-12);
  EXPECT_DOUBLE_EQ(p.quantity.GetValue(), 0.0);  // no calibration in use
  EXPECT_DOUBLE_EQ(p.maxTemperature.GetValue(), 120.0);
}

}  // namespace
