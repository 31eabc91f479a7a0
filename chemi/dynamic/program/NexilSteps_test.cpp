#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/FlowChemAnalysisConditions.h"
#include "chemi/dynamic/program/NexilSequenceSteps.h"
#include "chemi/dynamic/program/NexilSteps.h"
#include "tests/NexilStepBytes.h"

namespace {

namespace nb = zadtest::nexil;
namespace st = zadtest::steps;
using namespace NFlowNexil;

const GasDescription& GasA() {
  static const GasDescription g(CStr(u"Argon"), CStr(u"Ar"), 1.0, 100);
  return g;
}
const GasDescription& GasB() {
  static const GasDescription g(CStr(u"Helium"), CStr(u"He"), 1.4, 100);
  return g;
}

// The steps built so far stand in a list of their own prototypes.
struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = [] {
    auto p = std::make_shared<CChemLibTaskList>(nullptr, nullptr);
    p->Append(std::make_shared<CFlow>(nullptr));
    p->Append(std::make_shared<COutput>(nullptr));
    p->Append(std::make_shared<CValve>(nullptr));
    p->Append(std::make_shared<CChangePressureStep>(nullptr));
    p->Append(std::make_shared<CDDECommand>(nullptr));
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

nb::SFlow ModernFlow() {
  nb::SFlow f;
  f.reserved = 7;
  f.trap = 0;
  f.analysis = 1;
  f.inject = 1;
  f.vapor = 0;
  f.blend = 1;
  f.gases = {st::GasRecord(GasA()), st::GasRecord(), st::GasRecord(GasB())};
  f.rates = {30, 0, 15, 5};
  f.p1 = 30;
  f.p2 = 70;
  f.percentFlag = 1;
  f.pressure = nb::PressureChange(1, 0, 12.5);
  return f;
}

TEST(NexilSteps, CurrentBodiesRoundTripByteForByte) {
  const std::string dde = nb::DDECommand("Server", "Topic", 0x1234, "Item", "[Run(\"x\")]");
  const std::vector<std::pair<uint16_t, std::string>> steps = {
      {kCodeFlow, nb::Flow(10, ModernFlow())},
      {kCodeOutput, nb::Output({1, 0, 1, 1, 0, 0, 1, 1})},
      {kCodeValve, nb::Valve(4, 0, 1, 1, 0)},
      {kCodeChangePressure, nb::PressureChange(1, 1, 18)},
      {kCodeDDECommand, dde},
  };
  CProgram p;
  const std::string bytes = st::StepList(steps);
  ASSERT_TRUE(p.Load(bytes));
  ASSERT_EQ(5, p.list.GetCount());
  EXPECT_TRUE(p.Save() == bytes);
  CFlow& f = p.At<CFlow>(0);
  EXPECT_EQ(7, f.reserved);
  EXPECT_EQ(CStr(u"Ar"), f.firstGas.GetMnemonic());
  EXPECT_EQ(CStr(u"He"), f.thirdGas.GetMnemonic());
  EXPECT_EQ(30, f.firstRate.GetValue());
  EXPECT_EQ(70, f.secondPercent.GetValue());
  EXPECT_DOUBLE_EQ(12.5, f.pressureChange.pressure.GetValue());
  EXPECT_EQ(0, p.At<COutput>(1).outputs[1]);
  EXPECT_EQ(1, p.At<CValve>(2).inject);
  // The DDE command keeps what it held.
  EXPECT_EQ(dde.substr(1), p.At<CDDECommand>(4).GetBody());
}

// Older flow layouts: gases from the legacy records, dropped words and
// values, defaults for what the version lacked; written back as version 10.
TEST(NexilSteps, OlderFlowVersions) {
  struct SCase {
    uint8_t version;
    bool percentages, blend, pressure;
  };
  for (const SCase c : {SCase{1, false, false, false}, SCase{5, true, false, false}, SCase{6, true, false, false},
                        SCase{7, true, false, true}, SCase{8, true, true, true}}) {
    SCOPED_TRACE(static_cast<int>(c.version));
    nb::SFlow f = ModernFlow();
    f.gases = {nb::LegacyGasRecord(u"Argon", u"Ar", 1.0), nb::LegacyGasRecord(u"", u"", 1.0),
               nb::LegacyGasRecord(u"Helium", u"He", 1.4)};
    f.extra = 0x7777;
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeFlow, nb::Flow(c.version, f)}, {kCodeOutput, nb::Output({})}})));
    CFlow& flow = p.At<CFlow>(0);
    EXPECT_EQ(CStr(u"Ar"), flow.firstGas.GetMnemonic());
    EXPECT_EQ(CStr(u"He"), flow.thirdGas.GetMnemonic());
    EXPECT_EQ(15, flow.thirdRate.GetValue());
    EXPECT_EQ(c.percentages ? 70 : UGasPercent().GetValue(), flow.secondPercent.GetValue());
    EXPECT_EQ(c.percentages ? 1 : 0, flow.percentFlag);
    EXPECT_EQ(c.blend ? 1 : 0, flow.blend);
    if (c.pressure) {
      EXPECT_DOUBLE_EQ(12.5, flow.pressureChange.pressure.GetValue());
    } else {
      EXPECT_EQ(0, flow.pressureChange.pressureType);
      EXPECT_EQ(1, flow.pressureChange.valvePosition);
    }
    // The step after it is read in its place: nothing was left over.
    EXPECT_EQ(0, p.At<COutput>(1).outputs[0]);
    CProgram again;
    ASSERT_TRUE(again.Load(p.Save()));
    EXPECT_EQ(10, again.At<CFlow>(0).GetStoredVersion());
    EXPECT_EQ(CStr(u"He"), again.At<CFlow>(0).thirdGas.GetMnemonic());
  }
}

TEST(NexilSteps, OlderPressureChangeModes) {
  for (const auto& [mode, type, valve] :
       {std::tuple{2, 0, 1}, std::tuple{0, 1, 0}, std::tuple{5, 1, 1}, std::tuple{1, 1, 1}}) {
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeChangePressure, nb::PressureChangeV1(static_cast<uint16_t>(mode), 9)}})));
    EXPECT_EQ(type, p.At<CChangePressureStep>(0).pressureType) << mode;
    EXPECT_EQ(valve, p.At<CChangePressureStep>(0).valvePosition) << mode;
    EXPECT_DOUBLE_EQ(9, p.At<CChangePressureStep>(0).pressure.GetValue());
  }
}

// A version-3 valve record holds one more word, dropped; a cut DDE body or
// a flow version above the current fails the read.
TEST(NexilSteps, ValveAndDDEBodies) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeValve, nb::Valve(3, 0, 1, 1, 0, true)}, {kCodeOutput, nb::Output({})}})));
  EXPECT_EQ(0, p.At<CValve>(0).vapor);
  EXPECT_EQ(2, p.list.GetCount());
  const std::string dde = nb::DDECommand("a", "b", 1, "c", "d");
  for (const std::string& bad : std::vector<std::string>{st::StepList({{kCodeDDECommand, dde.substr(0, 300)}}),
                                                         st::StepList({{kCodeFlow, nb::Flow(11, ModernFlow())}})}) {
    CProgram q;
    EXPECT_FALSE(q.Load(bad));
  }
  // A new DDE command (never offered) writes zeros.
  CDDECommand fresh(nullptr);
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(fresh.Save(os));
  EXPECT_TRUE(os.str() == nb::DDECommand("", "", 0, "", ""));
}

TEST(NexilSteps, Placement) {
  // Family rule over a hand-made program: codes only matter.
  struct CCode : CChemLibTaskBase {
    CCode(uint16_t c) : CChemLibTaskBase(nullptr), code(c) {}
    uint16_t GetTypeCode() const override { return code; }
    uint16_t code;
  };
  auto program = [](std::initializer_list<uint16_t> codes) {
    auto l = std::make_unique<CChemLibTaskList>(nullptr, nullptr);
    for (uint16_t c : codes) l->Append(std::make_shared<CCode>(c));
    return l;
  };
  struct SCase {
    std::initializer_list<uint16_t> codes;
    int index;
    bool allowed;
  };
  const SCase cases[] = {
      {{kCodeDone}, 0, false},
      {{kCodeNewExperiment, kCodeDone}, 0, false},
      {{kCodeNewExperiment, kCodeDone}, 1, true},
      {{kCodeNewExperiment, kCodeFlow, kCodeLoopCal, kCodeDone}, 2, true},
      {{kCodeNewExperiment, kCodeFlow, kCodeLoopCal, kCodeDone}, 3, false},
      {{kCodeNewExperiment, kCodeVaporCal, kCodeDone}, 2, false},
      {{kCodeGasLevelCal, kCodeNewExperiment, kCodeChangePressure, kCodeDone}, 3, true},
  };
  COutput output(nullptr);
  CFlow flow(nullptr);
  CValve valve(nullptr);
  for (const SCase& c : cases) {
    auto l = program(c.codes);
    SCOPED_TRACE(c.index);
    EXPECT_EQ(c.allowed, output.IsValidAtPosition(*l, c.index));
    EXPECT_EQ(c.allowed, flow.IsValidAtPosition(*l, c.index));
    EXPECT_EQ(c.allowed, valve.IsValidAtPosition(*l, c.index));
  }
  CDDECommand dde(nullptr);
  EXPECT_FALSE(dde.IsValidAtPosition(*program({kCodeNewExperiment, kCodeDone}), 1));
}

// A flow step inserted after a flow (gas A at 30), a valve step and an
// output step takes the gas and flow of the flow in front, and the valve
// positions of the valve step after it.
TEST(NexilSteps, NewFlowTakesTheFlowInFrontPastAValveStep) {
  CProgram p;
  nb::SFlow f = ModernFlow();
  f.trap = 1;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeFlow, nb::Flow(10, f)},
                                   {kCodeValve, nb::Valve(4, 0, 0, 0, 1)},
                                   {kCodeOutput, nb::Output({})}})));
  CFlow fresh(nullptr);
  ApplyPrecedingSettings(p.list, fresh, 3);
  EXPECT_EQ(CStr(u"Ar"), fresh.firstGas.GetMnemonic());
  EXPECT_EQ(30, fresh.firstRate.GetValue());
  EXPECT_EQ(0, fresh.coldTrap);
  EXPECT_EQ(0, fresh.inject);
  EXPECT_EQ(1, fresh.vapor);
  // The valve step copies onto a flow only when asked for more than its own kind.
  CValve valve(nullptr);
  CFlow target(nullptr);
  EXPECT_FALSE(valve.CopyParametersTo(target, true));
  EXPECT_TRUE(valve.CopyParametersTo(target, false));
  // A flow copies its valve words onto a valve step.
  CValve into(nullptr);
  EXPECT_TRUE(p.At<CFlow>(0).CopyParametersTo(into, true));
  EXPECT_EQ(1, into.coldTrap);
  EXPECT_EQ(0, into.vapor);
}

// The same through the family's own prototypes, with a dose step between:
// flow (gas A at 30), valve, dose; the new flow still finds the flow.
TEST(NexilSteps, NewFlowTakesTheFlowInFrontPastAValveAndADose) {
  CChemLibTaskList list(nullptr, CreatePrototypeListForCode(3, nullptr, nullptr));
  std::istringstream is(st::StepList({{kCodeFlow, nb::Flow(10, ModernFlow())},
                                      {kCodeValve, nb::Valve(4, 0, 0, 0, 1)},
                                      {kCodeDose, nb::Dose(2, 1, 2, 1, 2, 3, 0.5)}}),
                        std::ios::binary);
  ASSERT_TRUE(list.Load(is));
  CFlow fresh(nullptr);
  ApplyPrecedingSettings(list, fresh, 3);
  EXPECT_EQ(CStr(u"Ar"), fresh.firstGas.GetMnemonic());
  EXPECT_EQ(30, fresh.firstRate.GetValue());
}

// The pressure-change variant has no step of code 18: a stored 18 reads as
// the pressure change (19) where the document option says so, written back
// as 19; without the option the program does not read and names the code.
TEST(NexilSteps, StoredCode18ReadsAsThePressureChangeUnderItsOption) {
  const std::string body = nb::PressureChange(1, 1, 18);
  std::string stored = st::StepList({{kCodeChangePressure, body}});
  stored[3] = 18;
  for (const bool on : {false, true}) {
    SCOPED_TRACE(on);
    CNexilAnalysisConditions owner(nullptr);
    owner.SetSubsetOptions({{CChemLibTaskList::kOptionCode18As19, on}});
    CChemLibTaskList list(&owner, CreatePrototypeListForCode(3, &owner, nullptr));
    std::istringstream is(stored, std::ios::binary);
    ASSERT_EQ(list.Load(is), on);
    if (!on) {
      EXPECT_NE(list.GetReadError().Find(CStr(u"18")), -1) << list.GetReadError().ToUtf8();
      continue;
    }
    ASSERT_EQ(list.GetCount(), 1);
    EXPECT_EQ(list.GetItem(0)->GetTypeCode(), kCodeChangePressure);
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(list.Save(os));
    EXPECT_TRUE(os.str() == st::StepList({{kCodeChangePressure, body}}));
  }
}

TEST(NexilSteps, Configurators) {
  CFlow f(nullptr);
  f.firstGas = GasA();
  f.thirdGas = GasB();
  f.vapor = 0;
  auto c = f.CreateConfigurator();
  CStr gas;
  EXPECT_EQ(CStr(u"Ar"), c->GetFirstGas(gas));
  EXPECT_EQ(CStr(u"He"), c->GetSecondGas(gas));
  bool vapor = false;
  EXPECT_TRUE(c->GetVapor(vapor));
  double pressure = -1;
  EXPECT_DOUBLE_EQ(-1, c->GetPressure(pressure));
  CChangePressureStep pc(nullptr);
  pc.pressure = DMFCPressureFlowing(14);
  EXPECT_DOUBLE_EQ(14, pc.CreateConfigurator()->GetPressure(pressure));
  COutput o(nullptr);
  uint16_t word = 9;
  EXPECT_EQ(9, o.CreateConfigurator()->GetWord(word));
}

TEST(NexilSteps, CreateNewCopiesEveryField) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeFlow, nb::Flow(10, ModernFlow())},
                                   {kCodeDDECommand, nb::DDECommand("s", "t", 3, "i", "c")},
                                   {kCodeValve, nb::Valve(4, 0, 1, 1, 0)}})));
  for (const auto& s : p.list) {
    std::unique_ptr<CChemLibTaskBase> copy = s->CreateNew(nullptr);
    std::ostringstream a(std::ios::binary), b(std::ios::binary);
    ASSERT_TRUE(copy->Save(a));
    ASSERT_TRUE(s->Save(b));
    EXPECT_TRUE(a.str() == b.str()) << s->GetTypeCode();
  }
}

}  // namespace
