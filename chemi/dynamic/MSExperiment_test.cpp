#include "chemi/dynamic/MSExperiment.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "core/FormatText.h"
#include "core/Log.h"
#include "tests/FlowChemSampleFile.h"

namespace {

using namespace zadtest::flowchem;

bool LoadInto(CExperiment& e, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return e.Load(is);
}

std::string Saved(CExperiment& e) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(e.Save(os));
  return os.str();
}

size_t FirstDifference(const std::string& a, const std::string& b) {
  size_t i = 0;
  while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
  return i;
}

TEST(MSExperimentRecord, CurrentTailReadsAndWritesTheSameBytes) {
  const std::string bytes = MassSpecRecord();
  CMSExperiment ms(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(ms, bytes));
  const SRecordedData& r = ms.Recorded();
  EXPECT_EQ(r.channels[0].times, (std::vector<uint32_t>{0, 500, 1000, 1500}));
  EXPECT_EQ(r.channels[0].values, (std::vector<double>{0.5, 0.75, 1.25, 0.25}));
  EXPECT_EQ(r.channels[1].times, (std::vector<uint32_t>{0, 1000, 2000}));  // companion times: no own temperature
  EXPECT_EQ(r.channels[3].values, (std::vector<double>{30, 30, 31}));
  EXPECT_TRUE(r.channels[13].values.empty());
  EXPECT_EQ(r.valveStates.size(), 3u);
  EXPECT_EQ(r.statusCodes, (std::vector<uint32_t>{3, 14}));
  EXPECT_EQ(r.statusTimes, (std::vector<uint32_t>{600, 1200}));
  // The tail comes back byte for byte; the body's gases, stored in their
  // oldest form, are written in the current one, and from then on the whole
  // record stays the same.
  const std::string once = Saved(ms);
  const std::string tail = MassSpecTail({});
  ASSERT_GT(once.size(), tail.size());
  EXPECT_TRUE(once.substr(once.size() - tail.size()) == tail);
  CMSExperiment again(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(again, once));
  EXPECT_EQ(FirstDifference(Saved(again), once), once.size());
}

TEST(MSExperimentRecord, OlderTailVersions) {
  struct Case {
    uint8_t version;
    bool reference, gases, valves;
  };
  for (const Case& c : {Case{0, false, false, false}, Case{1, false, false, false}, Case{2, true, false, false},
                        Case{3, true, true, false}, Case{4, true, true, false}, Case{5, true, true, true},
                        Case{9, true, true, true}}) {
    SCOPED_TRACE(int(c.version));
    SMassSpecTail t;
    t.version = c.version;
    CMSExperiment ms(nullptr, 0, 1700, 0);
    ASSERT_TRUE(LoadInto(ms, MassSpecRecord(t)));
    const SRecordedData& r = ms.Recorded();
    EXPECT_EQ(r.channels[7].values, t.loopTemperature);
    EXPECT_EQ(r.channels[4].values.empty(), !c.reference);
    EXPECT_EQ(r.channels[11].values.empty(), !c.reference);
    EXPECT_EQ(r.channels[12].values.empty(), !c.gases);
    EXPECT_EQ(r.valveStates.empty(), !c.valves);
  }
}

TEST(MSExperimentRecord, OwnTemperatureOnTheSignalTimes) {
  SMassSpecTail t;
  t.ownTemperature = 1;
  t.temperature = {20, 21, 22, 23};
  CMSExperiment ms(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(ms, MassSpecRecord(t)));
  EXPECT_EQ(ms.Recorded().channels[1].times, t.signalTimes);
  const std::string again = Saved(ms), tail = MassSpecTail(t);
  EXPECT_TRUE(again.substr(again.size() - tail.size()) == tail);
}

// The instrument pads some arrays and its clock may step back: such a tail
// is read as it is stored, each series with the times it came with, and
// written back without losing a value.
TEST(MSExperimentRecord, PaddedOrUnorderedTailsReadAsStored) {
  struct Case {
    const char* what;
    SMassSpecTail tail;
  };
  std::vector<Case> cases;
  {
    SMassSpecTail t;
    t.signal.pop_back();
    cases.push_back({"signal shorter than its times", t});
  }
  {
    SMassSpecTail t;
    t.signalTimes.pop_back();
    cases.push_back({"signal times shorter than the signal", t});
  }
  {
    SMassSpecTail t;
    t.carrier.push_back(1);
    t.loopTemperature.pop_back();
    cases.push_back({"channels longer and shorter than the companion times", t});
  }
  {
    SMassSpecTail t;
    t.companion = {0, 2000, 1000};
    t.signalTimes = {0, 1500, 500, 1000};
    cases.push_back({"times going back", t});
  }
  {
    SMassSpecTail t;
    t.valves.pop_back();
    cases.push_back({"fewer valve records than companion times", t});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SMassSpecTail& t = c.tail;
    CMSExperiment ms(nullptr, 0, 1700, 0);
    ASSERT_TRUE(LoadInto(ms, MassSpecRecord(t)));
    const SRecordedData& r = ms.Recorded();
    EXPECT_EQ(ms.GetCompanionTimes(), t.companion);
    EXPECT_EQ(r.channels[0].values, t.signal);
    EXPECT_EQ(r.channels[0].times, t.signalTimes);
    EXPECT_EQ(r.channels[3].values, t.carrier);
    EXPECT_EQ(r.channels[3].times, t.companion);
    EXPECT_EQ(r.channels[7].values, t.loopTemperature);
    EXPECT_EQ(r.valveStates, t.valves);
    // Written and read again: every value is still there. The record keeps
    // one signal time per signal value, so a short time list comes back
    // filled with zeros.
    const std::string once = Saved(ms);
    CMSExperiment again(nullptr, 0, 1700, 0);
    ASSERT_TRUE(LoadInto(again, once));
    const SRecordedData& b = again.Recorded();
    std::vector<uint32_t> times = t.signalTimes;
    times.resize(t.signal.size(), 0u);
    EXPECT_EQ(b.channels[0].values, t.signal);
    EXPECT_EQ(b.channels[0].times, times);
    EXPECT_EQ(b.channels[3].values, t.carrier);
    EXPECT_EQ(b.channels[7].values, t.loopTemperature);
    EXPECT_EQ(b.valveStates, t.valves);
    EXPECT_EQ(again.GetCompanionTimes(), t.companion);
  }
}

// A signal whose values outnumber its times (as a padded record leaves it)
// is saved with zeros for the missing times instead of failing the save.
TEST(MSExperimentRecord, SaveFillsMissingSignalTimes) {
  CMSExperiment ms(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(ms, MassSpecRecord()));
  ms.Recorded().channels[0].times.resize(2);
  const std::string bytes = Saved(ms);
  CMSExperiment back(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(back, bytes));
  EXPECT_EQ(back.Recorded().channels[0].values, (std::vector<double>{0.5, 0.75, 1.25, 0.25}));
  EXPECT_EQ(back.Recorded().channels[0].times, (std::vector<uint32_t>{0, 500, 0, 0}));
}

// An empty signal beside its times leaves the signal channel as it was.
TEST(MSExperimentRecord, EmptySignalKeepsTheChannel) {
  SMassSpecTail t;
  t.signal.clear();
  CMSExperiment ms(nullptr, 0, 1700, 0);
  ASSERT_TRUE(LoadInto(ms, MassSpecRecord(t)));
  EXPECT_TRUE(ms.Recorded().channels[0].values.empty());
  EXPECT_EQ(ms.Recorded().channels[3].values, t.carrier);
}

TEST(MSExperimentRecord, CutTailsAreRefused) {
  // A count that promises more than the bytes left, and a cut tail.
  std::string bytes = MassSpecRecord();
  const std::string tail = MassSpecTail({});
  std::string huge = bytes;
  const size_t countAt = bytes.size() - tail.size() + 3;  // the companion count
  huge[countAt + 3] = '\x7F';
  CMSExperiment a(nullptr, 0, 1700, 0);
  EXPECT_FALSE(LoadInto(a, huge));
  CMSExperiment b(nullptr, 0, 1700, 0);
  EXPECT_FALSE(LoadInto(b, bytes.substr(0, bytes.size() - 10)));
}

TEST(MSExperimentRecord, ConstantLoopTemperatureAndDisplayName) {
  CMSExperiment ms(nullptr, 0, 1700, 7);
  ASSERT_TRUE(LoadInto(ms, MassSpecRecord()));
  ms.SetConstantLoopTemperature(42.5);
  EXPECT_EQ(ms.Recorded().channels[7].values, (std::vector<double>{42.5, 42.5, 42.5}));
  EXPECT_EQ(ms.Recorded().channels[3].values, (std::vector<double>{30, 30, 31}));
  EXPECT_EQ(ms.Recorded().channels[0].values.size(), 4u);
  const CStr expected = CStr(FormatFromStringId(CMSExperiment::IDS_MS_DISPLAY_NAME) % 7u % L"12" % L"3");
  EXPECT_TRUE(ms.BuildDisplayName(CStr(u"#MASS SPEC 12# 3")) == expected);
  EXPECT_TRUE(ms.BuildDisplayName(CStr(u"#MASS SPEC 12# 3x")) == CStr(u"#MASS SPEC 12# 3x"));
  EXPECT_TRUE(ms.BuildDisplayName(CStr(u"MASS SPEC 12# 3")) == CStr(u"MASS SPEC 12# 3"));
}

TEST(MSExperimentBuild, FromImportedDataBesideItsSource) {
  CExperiment source;
  SRecordedData& s = source.Recorded();
  for (uint32_t k = 0; k < 500; ++k) {
    s.channels[0].times.push_back(k * 200);
    s.channels[0].values.push_back(0.001 * k);
  }
  s.channels[1] = {{20.0, 120.0}, {0, 99800}};
  s.channels[3] = {{30.0, 30.0}, {0, 99800}};
  source.SetInjectionVolume(0.5, 1, 2);
  source.SetInjection(0.5, 700, 1, 1);  // two pressures for three volumes
  CMSExperiment ms(nullptr, 0, 1700, {0.0015, 1.0, 2.9999}, {}, {1, 2, 3}, &source);
  EXPECT_EQ(ms.Recorded().channels[0].times, (std::vector<uint32_t>{1, 1000, 2999}));
  EXPECT_EQ(ms.HasOwnTemperature(), 0);
  EXPECT_EQ(ms.Recorded().channels[1].values.size(), 500u);
  EXPECT_EQ(ms.Recorded().channels[1].times, s.channels[0].times);
  EXPECT_DOUBLE_EQ(ms.Recorded().channels[1].values[250], 20.0 + 100.0 * 50000 / 99800);
  EXPECT_EQ(ms.GetLoopVolumes().size(), 3u);
  EXPECT_EQ(ms.GetInjectionStatus().size(), 3u);
  EXPECT_TRUE(ms.GetInjectionPressures().empty());
  // A source that recorded nothing: zero flows on the imported times.
  CExperiment empty;
  CMSExperiment lone(nullptr, 0, 1701, {0, 1, 2}, {25, 26, 27}, {1, 2, 3}, &empty);
  EXPECT_EQ(lone.GetCompanionTimes(), (std::vector<uint32_t>{0, 1000, 2000}));
  EXPECT_EQ(lone.Recorded().channels[2].values, (std::vector<double>{0, 0, 0}));
  EXPECT_EQ(lone.Recorded().channels[1].times, (std::vector<uint32_t>{0, 1000, 2000}));
  EXPECT_EQ(lone.HasOwnTemperature(), 1);
}

// Series of unequal lengths are cut to the shortest: no point is invented.
// Without times or signal the store stays empty and the identity all zero.
TEST(MSExperimentBuild, UnequalSeriesAreCutToTheirCommonLength) {
  CExperiment empty;
  struct Case {
    const char* what;
    std::vector<double> seconds, temperatures, signal;
    size_t points;
  };
  const Case cases[] = {
      {"short signal", {0, 1, 2, 3}, {}, {5, 6}, 2},
      {"short temperature", {0, 1, 2, 3}, {25, 26, 27}, {5, 6, 7, 8}, 3},
      {"short times", {0, 1}, {25, 26, 27}, {5, 6, 7}, 2},
      {"no signal", {0, 1, 2}, {25, 26, 27}, {}, 0},
      {"no times", {}, {25, 26, 27}, {5, 6, 7}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CMSExperiment ms(nullptr, 0, 1700, c.seconds, c.temperatures, c.signal, &empty);
    const SRecordedData& r = ms.Recorded();
    EXPECT_EQ(r.channels[0].times.size(), c.points);
    EXPECT_EQ(r.channels[0].values,
              std::vector<double>(c.signal.begin(), c.signal.begin() + static_cast<std::ptrdiff_t>(c.points)));
    if (!c.temperatures.empty()) {
      EXPECT_EQ(r.channels[1].values, std::vector<double>(c.temperatures.begin(),
                                                          c.temperatures.begin() + static_cast<std::ptrdiff_t>(c.points)));
    }
    EXPECT_EQ(ms.GetCompanionTimes().size(), c.points);
    // Only an experiment that holds data has an identity of its own.
    EXPECT_EQ(ms.GetGuid() == CExperiment::Guid{}, c.points == 0);
  }
}

}  // namespace
