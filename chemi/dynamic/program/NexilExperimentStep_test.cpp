#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/NexilExperimentStep.h"
#include "tests/NexilStepBytes.h"

namespace {

namespace nb = zadtest::nexil;
namespace st = zadtest::steps;
using namespace NFlowNexil;

template <class C>
std::string RecordOf(C c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = CreatePrototypeListForCode(0, nullptr, nullptr);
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
  CChemLibTaskList::StepPtr Make(uint16_t code) {
    return std::shared_ptr<CChemLibTaskBase>(protos->FindByTypeCode(code)->CreateNew(nullptr));
  }
};

nb::SFlow FlowOf(const GasDescription& first, uint16_t rate) {
  nb::SFlow f;
  f.gases = {st::GasRecord(first), st::GasRecord(), st::GasRecord()};
  f.rates = {rate, 10, 10, 10};
  f.pressure = nb::PressureChange(0, 1, 20);
  return f;
}

nb::SExperiment Base(uint8_t v) {
  nb::SExperiment e;
  e.zones = nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40});
  e.flow = nb::Flow(10, FlowOf(GasDescription(CStr(u"Argon"), CStr(u"Ar"), 1, 100), 30));
  e.output = nb::Output({1, 1, 1, 1, 1, 1, 1, 1});
  e.integration = RecordOf(CIntegrationOptions());
  e.pressure = nb::PressureChange(1, 1, 5);
  e.metals = v >= 7 ? RecordOf(MetalTable()) : nb::LegacyMetalTableRecord();
  return e;
}

std::string Closing() {
  return nb::Done(4, 1, 0, 0, nb::ZoneTemps(2, {100, 175, 110, 110, 110, 110, 100, 50, 40}),
                  nb::Flow(10, FlowOf(GasDescription::Default(), 0)), nb::Output({1, 1, 1, 1, 1, 1, 1, 1}));
}

TEST(NexilExperimentStep, CurrentRecordRoundTripsInTheFamilysProgram) {
  nb::SExperiment e = Base(7);
  e.type = 4;
  e.first = 17;
  e.second = 33;
  e.secondOn = 1;
  e.flag2 = 1;
  const std::string bytes = st::StepList({{kCodeNewExperiment, nb::Experiment(7, e)},
                                         {kCodeFlow, nb::Flow(10, FlowOf(GasDescription::Default(), 12))},
                                         {kCodeDDECommand, nb::DDECommand("srv", "top", 9, "it", "cmd")},
                                         {kCodeDone, Closing()}});
  CProgram p;
  ASSERT_TRUE(p.Load(bytes));
  EXPECT_TRUE(p.Save() == bytes);
  CNewExperiment& x = p.At<CNewExperiment>(0);
  EXPECT_EQ(CStr(u"Pulse"), x.GetExperimentName());
  EXPECT_EQ(4, x.GetExperimentType());
  EXPECT_EQ(33, x.secondSelection);
  EXPECT_TRUE(x.IsSecondSelectionOn());
  EXPECT_EQ(30, x.GetFlow().firstRate.GetValue());
  CStr gas;
  EXPECT_EQ(CStr(u"Ar"), x.CreateConfigurator()->GetFirstGas(gas));
}

// Older records: the fixed-width name, the old selection numbering (v1,
// v2), the dropped pressure record (v5), the legacy metal table (v4-v6).
TEST(NexilExperimentStep, OlderVersions) {
  struct SCase {
    uint8_t version;
    uint16_t first, second;
    uint16_t expectFirst, expectSecond, expectFirstOn;
    size_t metals;
  };
  for (const SCase c : {SCase{2, 8, 30, 6, 28, 1, 0}, SCase{2, 5, 53, 1, 45, 0, 0}, SCase{1, 11, 3, 10, 3, 1, 0},
                        SCase{5, 8, 30, 8, 30, 1, 10}, SCase{6, 0, 30, 1, 30, 0, 10}}) {
    SCOPED_TRACE(static_cast<int>(c.version));
    nb::SExperiment e = Base(c.version);
    e.first = c.first;
    e.second = c.second;
    e.flag2 = 1;
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeNewExperiment, nb::Experiment(c.version, e)}, {kCodeDone, Closing()}})));
    CNewExperiment& x = p.At<CNewExperiment>(0);
    EXPECT_EQ(CStr(u"Pulse"), x.name);
    EXPECT_EQ(c.expectFirst, x.firstSelection);
    EXPECT_EQ(c.expectSecond, x.secondSelection);
    EXPECT_EQ(c.expectFirstOn, x.firstSelectionOn);
    EXPECT_EQ(c.version > 1 ? 1 : 0, x.experimentFlag2);
    EXPECT_EQ(c.metals, static_cast<size_t>(x.metals.GetCount()));
    EXPECT_TRUE(p.At<CDone>(1).IsTermination());
    CProgram again;
    ASSERT_TRUE(again.Load(p.Save()));
    EXPECT_EQ(7, again.At<CNewExperiment>(0).GetStoredVersion());
    EXPECT_EQ(CStr(u"Pulse"), again.At<CNewExperiment>(0).name);
  }
}

TEST(NexilExperimentStep, PlacementAndNewProgram) {
  CProgram p;
  p.list.Reset();
  ASSERT_EQ(1, p.list.GetCount());
  EXPECT_EQ(kCodeDone, p.list.GetItem(0)->GetTypeCode());
  CChemLibTaskBase* e = p.protos->FindByTypeCode(kCodeNewExperiment);
  EXPECT_TRUE(e->IsValidAtPosition(p.list, 0));
  EXPECT_TRUE(e->IsValidAtPosition(p.list, 1));
  p.list.InsertAt(p.Make(kCodeNewExperiment), 0);
  p.list.InsertAt(p.Make(kCodeFlow), 1);
  p.list.InsertAt(p.Make(kCodeWait), 2);
  EXPECT_FALSE(e->IsValidAtPosition(p.list, 2));
  EXPECT_TRUE(e->IsValidAtPosition(p.list, 3));
  EXPECT_TRUE(e->IsValidAtPosition(p.list, 0));
  // Never offered: the stop markers, the DDE command, the closing step.
  for (uint16_t code : {kCodeStopRec, kCodeStopRpt, kCodeDDECommand, kCodeDone})
    for (int i = 0; i <= p.list.GetCount(); ++i)
      EXPECT_FALSE(p.protos->FindByTypeCode(code)->IsValidAtPosition(p.list, i)) << code << " at " << i;
  // The pressure-change variant ends its prototypes with the pressure step.
  auto pressure = CreatePrototypeListForCode(2, nullptr, nullptr);
  EXPECT_TRUE(pressure->FindByTypeCode(kCodeChangePressure));
  EXPECT_FALSE(p.protos->FindByTypeCode(kCodeChangePressure));
}

// A flow step inserted after an experiment opener and a valve step takes
// the experiment's flow; a new experiment takes the one before it whole,
// with its metal table.
TEST(NexilExperimentStep, PrecedingSettings) {
  nb::SExperiment e = Base(7);
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeNewExperiment, nb::Experiment(7, e)},
                                   {kCodeValve, nb::Valve(4, 0, 1, 0, 1)},
                                   {kCodeDone, Closing()}})));
  auto flow = p.Make(kCodeFlow);
  ApplyPrecedingSettings(p.list, *flow, 2);
  auto& f = dynamic_cast<CFlow&>(*flow);
  EXPECT_EQ(CStr(u"Ar"), f.firstGas.GetMnemonic());
  EXPECT_EQ(30, f.firstRate.GetValue());
  EXPECT_EQ(0, f.coldTrap);
  EXPECT_EQ(1, f.analysis);

  p.At<CNewExperiment>(0).metals.Reset();  // ten metals
  auto next = p.Make(kCodeNewExperiment);
  ApplyPrecedingSettings(p.list, *next, 2);
  auto& n = dynamic_cast<CNewExperiment&>(*next);
  EXPECT_EQ(CStr(u"Pulse"), n.name);
  EXPECT_EQ(10u, static_cast<size_t>(n.metals.GetCount()));
  // CreateNew leaves the metal table as the constructor filled it.
  EXPECT_EQ(0u, static_cast<size_t>(p.list.GetItem(0)->CreateNew(nullptr)->GetMetalTable()->GetCount()));
}

TEST(NexilExperimentStep, SelectionConversionTable) {
  const std::pair<uint16_t, uint16_t> cases[] = {{1, 1},  {4, 4},  {5, 0},   {6, 0},   {7, 5},  {9, 7},
                                                 {10, 9}, {12, 11}, {13, 13}, {16, 0},  {24, 0}, {25, 0},
                                                 {26, 24}, {46, 44}, {47, 0},  {52, 0},  {53, 45}, {60, 52}};
  for (const auto& [stored, converted] : cases) EXPECT_EQ(converted, CNewExperiment::ConvertOldSelection(stored)) << stored;
}

}  // namespace
