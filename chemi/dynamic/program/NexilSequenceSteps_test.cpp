#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/NexilSequenceSteps.h"
#include "tests/NexilStepBytes.h"

namespace {

namespace nb = zadtest::nexil;
namespace st = zadtest::steps;
using namespace NFlowNexil;

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = [] {
    auto p = std::make_shared<CChemLibTaskList>(nullptr, nullptr);
    p->Append(std::make_shared<CDone>(nullptr));
    p->Append(std::make_shared<CZoneTemps>(nullptr));
    p->Append(std::make_shared<CFlow>(nullptr));
    p->Append(std::make_shared<COutput>(nullptr));
    p->Append(std::make_shared<CTempRamp>(nullptr));
    p->Append(std::make_shared<CDose>(nullptr));
    p->Append(std::make_shared<CWait>(nullptr));
    p->Append(std::make_shared<CStartRec>(nullptr));
    p->Append(std::make_shared<CStopRec>(nullptr));
    p->Append(std::make_shared<CStartRpt>(nullptr));
    p->Append(std::make_shared<CStopRpt>(nullptr));
    p->Append(std::make_shared<CValve>(nullptr));
    return p;
  }();
  CChemLibTaskList list{nullptr, protos};
  bool Load(const std::string& bytes) {
    std::istringstream is(bytes, std::ios::binary);
    return list.Load(is);
  }
  std::string Save() {
    std::ostringstream os(std::ios::binary);
    EXPECT_TRUE(list.Save(os));
    return os.str();
  }
  template <class T>
  T& At(int i) {
    return dynamic_cast<T&>(*list.GetItem(i));
  }
};

nb::SFlow EndFlow() {
  nb::SFlow f;
  f.gases = {st::GasRecord(), st::GasRecord(), st::GasRecord()};
  f.rates = {0, 0, 0, 0};
  f.pressure = nb::PressureChange(0, 1, 20);
  return f;
}

TEST(NexilSequenceSteps, CurrentBodiesRoundTripByteForByte) {
  const std::vector<std::pair<uint16_t, std::string>> steps = {
      {kCodeZoneTemps, nb::ZoneTemps(2, {90, 180, 111, 112, 113, 114, 115, 60, 40})},
      {kCodeTempRamp, nb::TempRamp(3, 2, 0, 400, 15, 30, 1)},
      {kCodeDose, nb::Dose(2, 1, 2, 1, 2, 3, 0.5)},
      {kCodeWait, nb::Wait(3, 1, u"Close valve 3", 1, 2, 4, 3)},
      {kCodeStartRec, nb::StartRec(0.5)},
      {kCodeStopRec, nb::StopMarker()},
      {kCodeStartRpt, nb::StartRpt(2, 3, 7, {11, 12, 13})},
      {kCodeStopRpt, nb::StopMarker()},
      {kCodeDone, nb::Done(4, 1, 1, 0, nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40}),
                           nb::Flow(10, EndFlow()), nb::Output({1, 1, 0, 1, 1, 1, 1, 0}))},
  };
  const std::string bytes = st::StepList(steps);
  CProgram p;
  ASSERT_TRUE(p.Load(bytes));
  ASSERT_EQ(9, p.list.GetCount());
  EXPECT_TRUE(p.Save() == bytes);
  EXPECT_EQ(114, p.At<CZoneTemps>(0).zones[4].GetValue());
  EXPECT_EQ(180, p.At<CZoneTemps>(0).filament.GetValue());
  EXPECT_EQ(400, p.At<CTempRamp>(1).endTemperature.GetValue());
  EXPECT_DOUBLE_EQ(0.5, p.At<CDose>(2).injectionVolume.GetValue());
  EXPECT_EQ(CStr(u"Close valve 3"), p.At<CWait>(3).message);
  EXPECT_EQ(13, p.At<CStartRpt>(6).limits[2].GetValue());
  EXPECT_EQ(1, p.At<CDone>(8).flagB);
  EXPECT_EQ(0, p.At<CDone>(8).output.outputs[2]);
  EXPECT_TRUE(p.At<CDone>(8).IsTermination());
}

// Older bodies read with their documented stand-ins and write as current.
TEST(NexilSequenceSteps, OlderVersions) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeZoneTemps, nb::ZoneTemps(1, {90, 180, 111, 112, 113, 0, 115, 60, 40})},
                                   {kCodeWait, nb::Wait(2, 1, u"Old text", 1, 2, 4, 3)},
                                   {kCodeDose, nb::Dose(1, 1, 0, 1, 2, 3)},
                                   {kCodeStartRpt, nb::StartRpt(1, 2, 9)},
                                   {kCodeDone, nb::Done(3, 0, 1, 1)},
                                   {kCodeDone, nb::Done(1, 1, 0, 1)}})));
  EXPECT_EQ(UZoneTemp().GetValue(), p.At<CZoneTemps>(0).zones[4].GetValue());
  EXPECT_EQ(115, p.At<CZoneTemps>(0).zones[5].GetValue());
  EXPECT_EQ(CStr(u"Old text"), p.At<CWait>(1).message);
  EXPECT_DOUBLE_EQ(3, p.At<CWait>(1).thirdTime.GetValue());
  EXPECT_DOUBLE_EQ(DPhysicalInjectionVol().GetValue(), p.At<CDose>(2).injectionVolume.GetValue());
  EXPECT_EQ(20, p.At<CStartRpt>(3).limits[0].GetValue());
  EXPECT_EQ(9, p.At<CStartRpt>(3).repeatNumber.GetValue());
  CDone& v3 = p.At<CDone>(4);
  EXPECT_EQ(0, v3.flagA);
  EXPECT_EQ(1, v3.flagB);
  EXPECT_EQ(1, v3.flagC);
  // Read from an older record the embedded flow takes its reset defaults.
  EXPECT_EQ(UFlowRate().GetValue(), v3.flow.firstRate.GetValue());
  EXPECT_EQ(0, p.At<CDone>(5).flagB);
  CProgram again;
  ASSERT_TRUE(again.Load(p.Save()));
  EXPECT_EQ(CStr(u"Old text"), again.At<CWait>(1).message);
  EXPECT_EQ(3, again.At<CWait>(1).GetStoredVersion());
  EXPECT_EQ(4, again.At<CDone>(4).GetStoredVersion());
}

// Version-1 ramps: the type follows from the legacy word and the end
// temperature.
TEST(NexilSequenceSteps, VersionOneRampType) {
  struct SCase {
    uint16_t type, legacy;
    int16_t end;
    uint16_t expected;
  };
  for (const SCase c : {SCase{1, 0, 300, 1}, SCase{1, 5, 300, 2}, SCase{0, 1, 50, 3}, SCase{0, 1, 51, 0},
                        SCase{2, 1, 10, 3}, SCase{3, 1, 9, 0}}) {
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeTempRamp, nb::TempRamp(1, c.type, c.legacy, c.end, 10, 2)}})));
    EXPECT_EQ(c.expected, p.At<CTempRamp>(0).rampType) << c.type << " " << c.legacy << " " << c.end;
    EXPECT_EQ(0, p.At<CTempRamp>(0).rampFlag);
  }
  CTempRamp fresh(nullptr);
  EXPECT_DOUBLE_EQ(10.0, fresh.rampRate.GetValue());
  EXPECT_DOUBLE_EQ(0.0, fresh.holdTime.GetValue());
}

TEST(NexilSequenceSteps, NewProgramAndMarkers) {
  CProgram p;
  p.list.Reset();
  ASSERT_EQ(1, p.list.GetCount());
  CDone& done = p.At<CDone>(0);
  EXPECT_EQ(0, done.flow.firstRate.GetValue());
  EXPECT_EQ(1, done.flagA);
  EXPECT_FALSE(done.CanRemove(p.list, 0));
  CStartRec rec(nullptr);
  CStartRpt rpt(nullptr);
  EXPECT_FALSE(rec.IsValidAtPosition(p.list, 0));
  EXPECT_FALSE(rpt.IsValidAtPosition(p.list, 0));

  // Markers over a hand-made program of codes.
  struct CCode : CChemLibTaskBase {
    CCode(uint16_t c) : CChemLibTaskBase(nullptr), code(c) {}
    uint16_t GetTypeCode() const override { return code; }
    uint16_t code;
  };
  struct SCase {
    std::initializer_list<uint16_t> codes;
    int index;
    bool rec, rpt;
  };
  const SCase cases[] = {
      {{kCodeNewExperiment, kCodeDone}, 1, true, true},
      {{kCodeNewExperiment, kCodeStartRec, kCodeStopRec, kCodeDone}, 2, false, true},
      {{kCodeNewExperiment, kCodeStartRec, kCodeStopRec, kCodeDone}, 3, true, true},
      {{kCodeNewExperiment, kCodeStartRpt, kCodeStopRpt, kCodeDone}, 2, true, false},
      {{kCodeNewExperiment, kCodeLoopCal, kCodeDone}, 2, false, false},
      {{kCodeLoopCal, kCodeStopRpt, kCodeDone}, 2, false, true},
      {{kCodeFlow, kCodeDone}, 1, false, false},
  };
  for (const SCase& c : cases) {
    CChemLibTaskList l(nullptr, nullptr);
    for (uint16_t code : c.codes) l.Append(std::make_shared<CCode>(code));
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.rec, rec.IsValidAtPosition(l, c.index));
    EXPECT_EQ(c.rpt, rpt.IsValidAtPosition(l, c.index));
  }
  p.list.InsertAt(std::make_shared<CStartRec>(nullptr), 0);
  ASSERT_TRUE(p.list.GetItem(0)->InsertCompanion(p.list, 0));
  EXPECT_EQ(kCodeStopRec, p.list.GetItem(1)->GetTypeCode());
  EXPECT_EQ(1, p.list.GetItem(0)->FindPartner(p.list, 0));
  EXPECT_EQ(0, p.list.GetItem(1)->FindPartner(p.list, 1));
  EXPECT_EQ(-1, p.list.GetItem(0)->FindPartner(p.list, -1));
}

// Stored choices beyond their texts describe as nothing, reading no table.
TEST(NexilSequenceSteps, OutOfRangeChoices) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeWait, nb::Wait(3, 9, u"", 1, 2, 4, 3)},
                                   {kCodeStartRpt, nb::StartRpt(2, 8, 1)},
                                   {kCodeDose, nb::Dose(2, 0, 7, 1, 2, 3)},
                                   {kCodeTempRamp, nb::TempRamp(3, 9, 0, 100, 10, 1)}})));
  EXPECT_TRUE(p.list.GetItem(0)->GetParameterText().IsEmpty());
  EXPECT_TRUE(p.list.GetItem(1)->GetParameterText().IsEmpty());
  EXPECT_FALSE(p.list.GetItem(2)->GetParameterText().IsEmpty());
  EXPECT_FALSE(p.list.GetItem(3)->GetParameterText().IsEmpty());
  CProgram again;
  ASSERT_TRUE(again.Load(p.Save()));
  EXPECT_EQ(9, again.At<CWait>(0).waitType);
}

TEST(NexilSequenceSteps, CutRecordsFailTheRead) {
  const std::string done = nb::Done(4, 1, 0, 0, nb::ZoneTemps(2, {}), nb::Flow(10, EndFlow()), nb::Output({}));
  const std::string wait = nb::Wait(3, 1, u"x", 1, 2, 4, 3);
  for (const std::string& bad : std::vector<std::string>{st::StepList({{kCodeDone, done.substr(0, done.size() - 4)}}),
                                                         st::StepList({{kCodeWait, wait.substr(0, wait.size() - 5)}}),
                                                         st::StepList({{kCodeDone, nb::Done(5, 1, 0, 0)}})}) {
    CProgram p;
    EXPECT_FALSE(p.Load(bad));
  }
}

}  // namespace
