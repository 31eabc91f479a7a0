#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/VostrikSteps.h"
#include "core/FormatText.h"
#include "tests/VostrikStepBytes.h"

namespace {

namespace vb = zadtest::vostrik;
namespace st = zadtest::steps;
using namespace NFlowVostrik;

const GasDescription& GasA() {
  static const GasDescription g(CStr(u"Argon"), CStr(u"Ar"), 1.0, 100);
  return g;
}
const GasDescription& GasB() {
  static const GasDescription g(CStr(u"Hydrogen"), CStr(u"H2"), 1.01, 100);
  return g;
}

std::string MetalsRecord() {
  MetalTable t;
  std::ostringstream os(std::ios::binary);
  t.Save(os);
  return os.str();
}

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = CreatePrototypeListForCode(4, nullptr, nullptr);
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
  void Build(std::initializer_list<uint16_t> codes) {
    list.Clear();
    for (uint16_t c : codes) list.Append(Make(c));
  }
};

std::string Record(CChemLibTaskBase& step) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(step.Save(os));
  return os.str();
}

// Every body of the family, in its current version and with values away
// from the defaults, reads and writes back byte for byte.
TEST(VostrikSteps, CurrentBodiesRoundTripByteForByte) {
  const std::vector<std::pair<uint16_t, std::string>> steps = {
      {kCodeLoopCal, vb::LoopCal(u"Loop", GasA(), 25, GasB(), 12, 1, 120, 3.5, 7)},
      {kCodeExperiment, vb::Experiment(3, u"Pt dispersion", 1, 0, 140, MetalsRecord())},
      {kCodeFlowRamp, vb::FlowRamp(GasB(), 40, 90, 400, 15, 1)},
      {kCodeGasFlow, vb::GasFlow(1, 30, GasA(), 20, GasB(), 8.5, 1, 0, 1)},
      {kCodeSetDetector, vb::SetDetector(0, 160)},
      {kCodeSetValves, vb::SetValves(1, 1, 0)},
      {kCodeDose, vb::Dose(1, 2, 1, 2, 3)},
      {kCodeStartRecord, vb::StartRecord(0.5)},
      {kCodeStopRecord, vb::StopMarker()},
      {kCodeStartRepeat, vb::StartRepeat(1, {5, 6, 7, 8})},
      {kCodeStopRepeat, vb::StopMarker()},
      {kCodeSetTrigger, vb::SetTrigger(0)},
      {kCodeTempRamp, vb::TempRamp(1, 500, 20, 30)},
      {kCodeWait, vb::Wait(1, 4, 5, u"Open the valve")},
      {kCodeGasCal, vb::GasCal(u"Gas", GasA(), 15, GasB(), 12.5, 1, 60)},
      {kCodeTermination, vb::Termination(0, GasA(), 30, GasB(), 5, 1, 1, 150)},
  };
  const std::string bytes = st::StepList(steps);
  CProgram p;
  ASSERT_TRUE(p.Load(bytes));
  ASSERT_EQ(static_cast<int>(steps.size()), p.list.GetCount());
  for (int i = 0; i < p.list.GetCount(); ++i)
    EXPECT_EQ(steps[static_cast<size_t>(i)].first, p.list.GetItem(i)->GetTypeCode());
  EXPECT_TRUE(p.Save() == bytes);

  EXPECT_EQ(7, p.At<CLoopCalStep>(0).injectionCount);
  EXPECT_EQ(CStr(u"Loop"), p.At<CLoopCalStep>(0).GetExperimentName());
  EXPECT_EQ(8, p.At<CLoopCalStep>(0).GetExperimentType());
  EXPECT_EQ(4, p.At<CExperimentStep>(1).GetExperimentType());
  EXPECT_DOUBLE_EQ(400, p.At<CFlowRampStep>(2).targetTemperature.GetValue());
  EXPECT_EQ(CStr(u"H2"), p.At<CGasFlowStep>(3).secondGas.GetMnemonic());
  EXPECT_DOUBLE_EQ(3, p.At<CDoseStep>(6).holdTimes[2].GetValue());
  EXPECT_EQ(8, p.At<CStartRepeatStep>(9).counts[3]);
  EXPECT_EQ(CStr(u"Open the valve"), p.At<CWaitStep>(13).message);
  EXPECT_EQ(6, p.At<CGasCalStep>(14).GetExperimentType());
  EXPECT_TRUE(p.At<CTerminationStep>(15).IsTermination());

  CGasDescriptionSet gases;
  for (const auto& s : p.list) s->CollectGases(gases);
  EXPECT_EQ(2, gases.GetCount());
}

// Experiments of versions 1 and 2 carry one more word, version 1 no metal
// table; both are written back as version 3.
TEST(VostrikSteps, OlderExperimentVersionsReadAndWriteCurrent) {
  for (uint8_t version : {uint8_t{1}, uint8_t{2}}) {
    SCOPED_TRACE(static_cast<int>(version));
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeExperiment, vb::Experiment(version, u"Old", 2, 0, 130, MetalsRecord(), 0xBEEF)},
                                     {kCodeTermination, vb::Termination(1, GasA(), 10, GasB(), 10, 0, 0, 175)}})));
    CExperimentStep& e = p.At<CExperimentStep>(0);
    EXPECT_EQ(CStr(u"Old"), e.label);
    EXPECT_EQ(2, e.experimentType);
    EXPECT_EQ(0, e.detectorOn);
    EXPECT_DOUBLE_EQ(130, e.filamentTemperature.GetValue());
    const std::string saved = p.Save();
    EXPECT_EQ(3, p.At<CExperimentStep>(0).GetVersion());
    EXPECT_TRUE(saved == st::StepList({{kCodeExperiment, vb::Experiment(3, u"Old", 2, 0, 130, MetalsRecord())},
                                      {kCodeTermination, vb::Termination(1, GasA(), 10, GasB(), 10, 0, 0, 175)}}));
  }
}

// A version above the class's, a cut body and an unknown code fail the read
// of the whole program.
TEST(VostrikSteps, BadBodiesFailTheList) {
  const std::string wait = vb::Wait(3, 1, 2, u"x");
  for (const std::string& bytes : std::vector<std::string>
       {st::StepList({{kCodeExperiment, vb::Experiment(4, u"New", 0, 1, 100, MetalsRecord())}}),
        st::StepList({{kCodeWait, wait.substr(0, wait.size() - 3)}}),
        st::StepList({{kCodeTempRamp, zadtest::CRecordBytes().U8(1).U16(1).F64(5).Get()}}),
        st::StepList({{119, vb::SetTrigger(1)}})}) {
    CProgram p;
    EXPECT_FALSE(p.Load(bytes));
  }
}

// The wait type is stored in four bytes.
TEST(VostrikSteps, WaitTypeIsFourBytes) {
  CWaitStep w(nullptr);
  w.waitType = 3;
  const std::string r = Record(w);
  ASSERT_GE(r.size(), 5u);
  EXPECT_EQ(std::string("\x01\x03\x00\x00\x00", 5), r.substr(0, 5));
  EXPECT_TRUE(r == vb::Wait(3, 2, 2, u""));
}

// A stored concentration that shows as the maximum is the maximum; one far
// above stays as stored.
TEST(VostrikSteps, GasCalibrationConcentrationNearTheLimit) {
  for (const auto& [stored, expected] : {std::pair{100.0004, 100.0}, std::pair{150.0, 150.0}, std::pair{42.0, 42.0}}) {
    CProgram p;
    ASSERT_TRUE(p.Load(st::StepList({{kCodeGasCal, vb::GasCal(u"", GasA(), 10, GasB(), stored, 0, 50, 9)}})));
    EXPECT_EQ(expected, p.At<CGasCalStep>(0).concentration.GetValue());
  }
  CGasCalStep fresh(nullptr);
  EXPECT_TRUE(Record(fresh) == vb::GasCal(u"", GasDescription::Default(), 10, GasDescription::Default(), 10, 0, 50));
}

// Stored choices and counts outside their ranges describe without reading
// past a table: a wait type 9 has an empty inner text, a repeat type 7 no
// count, a dose rule 5 no hold time.
TEST(VostrikSteps, OutOfRangeChoicesDescribeSafely) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeWait, vb::Wait(9, 1, 2, u"")},
                                   {kCodeStartRepeat, vb::StartRepeat(7, {1, 2, 3, 4})},
                                   {kCodeDose, vb::Dose(7, 5, 1, 2, 3)},
                                   {kCodeSetValves, vb::SetValves(7, 9, 3)},
                                   {kCodeTempRamp, vb::TempRamp(9, 100, 10, 1)},
                                   {kCodeExperiment, vb::Experiment(3, u"", 7, 1, 100, MetalsRecord())}})));
  EXPECT_EQ(FormatTextWith(CStr(CWaitStep::IDS_TEXT), CStr()), p.list.GetItem(0)->GetParameterText());
  EXPECT_EQ(FormatTextWith(CStr(CStartRepeatStep::IDS_TEXT), CStr()), p.list.GetItem(1)->GetParameterText());
  EXPECT_EQ(FormatTextWith(CStr(CDoseStep::IDS_TEXT), CStr(CDoseStep::IDS_INJECT_FIRST), CStr()),
            p.list.GetItem(2)->GetParameterText());
  EXPECT_EQ(FormatTextWith(CStr(CSetValvesStep::IDS_TEXT), CStr(CSetValvesStep::IDS_TRAP_FIRST),
                           CStr(CSetValvesStep::IDS_LOOP_FIRST), CStr()),
            p.list.GetItem(3)->GetParameterText());
  EXPECT_EQ(5, p.list.GetItem(5)->GetExperimentType());
  for (const auto& s : p.list) EXPECT_FALSE(s->BuildDescription().IsEmpty());
  // Stored as they were: nothing is changed by describing.
  CProgram again;
  EXPECT_TRUE(again.Load(p.Save()));
  EXPECT_EQ(9u, again.At<CWaitStep>(0).waitType);
}

// Where each kind of step may be inserted: (program, step, position, allowed).
TEST(VostrikSteps, PlacementRules) {
  struct SCase {
    std::vector<uint16_t> program;
    uint16_t step;
    int index;
    bool allowed;
  };
  const uint16_t T = kCodeTermination, E = kCodeExperiment, L = kCodeLoopCal, G = kCodeGasCal;
  const std::vector<uint16_t> afterExperiment = {kCodeFlowRamp, kCodeGasFlow,  kCodeSetDetector, kCodeSetValves,
                                                 kCodeDose,     kCodeSetTrigger, kCodeTempRamp,  kCodeWait};
  std::vector<SCase> cases;
  for (uint16_t s : afterExperiment) {
    cases.push_back({{T}, s, 0, false});
    cases.push_back({{E, T}, s, 1, true});
    cases.push_back({{E, kCodeDose, T}, s, 2, true});
    cases.push_back({{E, L, T}, s, 2, false});
    cases.push_back({{E, T}, s, 0, false});
  }
  for (uint16_t s : {L, E}) {
    cases.push_back({{T}, s, 0, true});
    cases.push_back({{E, kCodeDose, T}, s, 0, true});
    cases.push_back({{E, kCodeDose, T}, s, 1, false});
    cases.push_back({{E, kCodeDose, T}, s, 2, true});
    cases.push_back({{E, kCodeDose, L, T}, s, 2, true});
  }
  for (int i = 0; i < 3; ++i) cases.push_back({{E, kCodeDose, T}, G, i, false});
  cases.push_back({{T}, G, 0, false});
  cases.push_back({{E, T}, T, 1, false});
  for (uint16_t stop : {kCodeStopRecord, kCodeStopRepeat}) cases.push_back({{E, T}, stop, 1, false});
  // Recording brackets: inside one experiment, never nested, never across a calibration.
  cases.push_back({{E, T}, kCodeStartRecord, 1, true});
  cases.push_back({{E, T}, kCodeStartRecord, 0, false});
  cases.push_back({{T}, kCodeStartRecord, 0, false});
  cases.push_back({{E, kCodeStartRecord, kCodeDose, kCodeStopRecord, T}, kCodeStartRecord, 2, false});
  cases.push_back({{E, kCodeStartRecord, kCodeStopRecord, T}, kCodeStartRecord, 3, false});
  cases.push_back({{E, kCodeDose, T}, kCodeStartRecord, 2, true});
  cases.push_back({{E, L, kCodeDose, T}, kCodeStartRecord, 2, false});
  cases.push_back({{E, kCodeDose, kCodeStartRecord, kCodeStopRecord, E, T}, kCodeStartRecord, 2, false});
  // Repeat brackets: after an experiment or a closed repeat, not after a calibration or an open one.
  cases.push_back({{E, T}, kCodeStartRepeat, 1, true});
  cases.push_back({{T}, kCodeStartRepeat, 0, false});
  cases.push_back({{E, kCodeStartRepeat, kCodeStopRepeat, T}, kCodeStartRepeat, 3, true});
  cases.push_back({{E, kCodeStartRepeat, kCodeDose, kCodeStopRepeat, T}, kCodeStartRepeat, 2, false});
  cases.push_back({{L, T}, kCodeStartRepeat, 1, false});
  cases.push_back({{E, T}, kCodeStartRepeat, 0, false});

  CProgram p;
  for (const SCase& c : cases) {
    p.list.Clear();
    for (uint16_t code : c.program) p.list.Append(p.Make(code));
    SCOPED_TRACE(::testing::Message() << "step " << c.step << " at " << c.index << " of " << c.program.size());
    EXPECT_EQ(c.allowed, p.protos->FindByTypeCode(c.step)->IsValidAtPosition(p.list, c.index));
  }
  p.list.Clear();
  EXPECT_TRUE(p.protos->FindByTypeCode(T)->IsValidAtPosition(p.list, 0));
}

TEST(VostrikSteps, NewProgramAndMarkers) {
  CProgram p;
  p.list.Reset();
  ASSERT_EQ(1, p.list.GetCount());
  EXPECT_EQ(kCodeTermination, p.list.GetItem(0)->GetTypeCode());
  EXPECT_FALSE(p.list.GetItem(0)->CanRemove(p.list, 0));

  p.Build({kCodeExperiment, kCodeTermination});
  auto record = p.Make(kCodeStartRecord);
  p.list.InsertAt(record, 1);
  ASSERT_TRUE(record->InsertCompanion(p.list, 1));
  auto repeat = p.Make(kCodeStartRepeat);
  p.list.InsertAt(repeat, 3);
  ASSERT_TRUE(repeat->InsertCompanion(p.list, 3));
  ASSERT_EQ(6, p.list.GetCount());
  EXPECT_EQ(kCodeStopRecord, p.list.GetItem(2)->GetTypeCode());
  EXPECT_EQ(kCodeStopRepeat, p.list.GetItem(4)->GetTypeCode());
  EXPECT_EQ(2, p.list.GetItem(1)->FindPartner(p.list, 1));
  EXPECT_EQ(1, p.list.GetItem(2)->FindPartner(p.list, 2));
  EXPECT_EQ(4, p.list.GetItem(3)->FindPartner(p.list, 3));
  EXPECT_EQ(-1, p.list.GetItem(1)->FindPartner(p.list, -1));
  p.list.RemoveAt(3);
  EXPECT_EQ(-1, p.list.GetItem(3)->FindPartner(p.list, 3));
  // Stop markers: only their version byte.
  EXPECT_TRUE(Record(*p.list.GetItem(2)) == vb::StopMarker());
  EXPECT_EQ(FormatTextWith(CStr(CStartRepeatStep::IDS_TEXT), FormatTextWith(CStr(22730u), 20)),
            p.Make(kCodeStartRepeat)->GetParameterText());
}

// A new step made from any prototype but the experiment has the same record.
TEST(VostrikSteps, CreateNewCopiesEveryField) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeLoopCal, vb::LoopCal(u"Loop", GasA(), 25, GasB(), 12, 1, 120, 3.5, 7)},
                                   {kCodeGasFlow, vb::GasFlow(1, 30, GasA(), 20, GasB(), 8.5, 1, 0, 1)},
                                   {kCodeWait, vb::Wait(1, 4, 5, u"Open")},
                                   {kCodeTermination, vb::Termination(0, GasA(), 30, GasB(), 5, 1, 1, 150)}})));
  for (const auto& s : p.list) {
    std::unique_ptr<CChemLibTaskBase> copy = s->CreateNew(nullptr);
    EXPECT_TRUE(Record(*copy) == Record(*s)) << s->GetTypeCode();
  }
  for (const auto& s : *p.protos) {
    std::unique_ptr<CChemLibTaskBase> copy = s->CreateNew(nullptr);
    EXPECT_TRUE(Record(*copy) == Record(*s)) << s->GetTypeCode();
  }
}

// A new step takes the settings in force where it is inserted: the gas and
// flow of the gas flow before it, past the valve and dose steps between.
TEST(VostrikSteps, PrecedingSettingsReachANewStep) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeExperiment, vb::Experiment(3, u"", 0, 1, 100, MetalsRecord())},
                                   {kCodeGasFlow, vb::GasFlow(0, 50, GasA(), 30, GasB(), 5, 0, 1, 0)},
                                   {kCodeSetValves, vb::SetValves(1, 0, 1)},
                                   {kCodeDose, vb::Dose(0, 0, 2, 2, 2)},
                                   {kCodeTermination, vb::Termination(1, {}, 10, {}, 10, 0, 0, 175)}})));
  auto flow = p.Make(kCodeGasFlow);
  ApplyPrecedingSettings(p.list, *flow, 4);
  auto& f = dynamic_cast<CGasFlowStep&>(*flow);
  EXPECT_EQ(CStr(u"Ar"), f.firstGas.GetMnemonic());
  EXPECT_DOUBLE_EQ(30, f.firstFlowRate.GetValue());
  // The nearest gas flow is copied whole; the valve step after it decides
  // the valves.
  EXPECT_EQ(CStr(u"H2"), f.secondGas.GetMnemonic());
  EXPECT_EQ(1, f.coldTrap);
  EXPECT_EQ(0, f.loopValve);
  EXPECT_EQ(1, f.thirdValve);

  auto ramp = p.Make(kCodeFlowRamp);
  ApplyPrecedingSettings(p.list, *ramp, 4);
  EXPECT_EQ(CStr(u"Ar"), dynamic_cast<CFlowRampStep&>(*ramp).gas.GetMnemonic());

  // A valve or dose step copies only onto its own kind.
  CSetValvesStep valves(nullptr);
  EXPECT_FALSE(valves.CopyParametersTo(*flow, true));
  CDoseStep dose(nullptr);
  EXPECT_FALSE(dose.CopyParametersTo(*flow, true));
  CDoseStep other(nullptr);
  dose.waitAfterInjection = 2;
  EXPECT_TRUE(dose.CopyParametersTo(other, true));
  EXPECT_EQ(2, other.waitAfterInjection);
  // The experiment hands on its detector state and copies its metals only
  // into another experiment.
  auto detector = p.Make(kCodeSetDetector);
  auto& e = p.At<CExperimentStep>(0);
  e.detectorOn = 0;
  e.filamentTemperature = DFilamentTemp(99);
  ApplyPrecedingSettings(p.list, *detector, 1);
  EXPECT_EQ(0, dynamic_cast<CSetDetectorStep&>(*detector).detectorOn);
  EXPECT_DOUBLE_EQ(99, dynamic_cast<CSetDetectorStep&>(*detector).filamentTemperature.GetValue());
}

TEST(VostrikSteps, Configurators) {
  CGasFlowStep flow(nullptr);
  flow.firstGas = GasA();
  flow.firstFlowRate = DFlowRateChemL(30);
  flow.loopValve = 1;
  auto c = flow.CreateConfigurator();
  CStr mnemonic;
  double rate = -1, second = -1;
  EXPECT_TRUE(c->GetGasMnemonic(mnemonic));
  EXPECT_EQ(CStr(u"Ar"), mnemonic);
  c->GetFlowRate(rate);
  c->GetSecondFlowRate(second);
  EXPECT_DOUBLE_EQ(30, rate);
  EXPECT_DOUBLE_EQ(10, second);
  EXPECT_TRUE(c->IsLoopSelected());
  EXPECT_FALSE(c->IsThirdValveOn());
  EXPECT_FALSE(c->TestGas(true));
  EXPECT_TRUE(c->TestSecondGas(false));  // the second gas is the default gas
  flow.blending = 1;
  EXPECT_TRUE(c->IsThirdValveOn());
  EXPECT_TRUE(c->TestGas(true));

  CSetValvesStep valves(nullptr);
  valves.thirdValve = 1;
  EXPECT_TRUE(valves.CreateConfigurator()->IsThirdValveOn());
  EXPECT_FALSE(valves.CreateConfigurator()->IsLoopSelected());

  CExperimentStep e(nullptr);
  bool on = false;
  EXPECT_TRUE(e.CreateConfigurator()->GetDetectorOn(on));
  EXPECT_TRUE(on);

  // The plain configurator of the markers, trigger, ramp and wait answers nothing.
  CWaitStep wait(nullptr);
  auto plain = wait.CreateConfigurator();
  mnemonic = CStr(u"kept");
  EXPECT_FALSE(plain->GetGasMnemonic(mnemonic));
  EXPECT_EQ(CStr(u"kept"), mnemonic);
  EXPECT_FALSE(plain->GetDetectorOn(on));
  EXPECT_FALSE(plain->SetsGases());
  EXPECT_FALSE(plain->TestGas(true));

  CTerminationStep t(nullptr);
  EXPECT_TRUE(t.CreateConfigurator()->SetsGases());
  EXPECT_FALSE(t.CreateConfigurator()->TestGas(true));
  CDoseStep dose(nullptr);
  EXPECT_TRUE(dose.CreateConfigurator()->IsLoopSelected());
}

// A blend: the third valve opens, the loop closes and the second gas makes
// up the mix percentage of the total.
TEST(VostrikSteps, GasFlowBlending) {
  for (const auto& [mix, first, second] :
       {std::tuple{50.0, 20.0, 20.0}, std::tuple{0.0, 99.0, 1.0}, std::tuple{25.0, 30.0, 10.0}}) {
    CGasFlowStep flow(nullptr);
    flow.blending = 1;
    flow.loopValve = 1;
    flow.mixPercentage = DGasMixPercent(mix);
    flow.firstFlowRate = DFlowRateChemL(first);
    flow.ApplyBlending();
    EXPECT_EQ(1, flow.thirdValve);
    EXPECT_EQ(0, flow.loopValve);
    EXPECT_NEAR(second, flow.secondFlowRate.GetValue(), 1e-9) << mix;
  }
}

TEST(VostrikSteps, ExperimentResetKeepsFilamentAndTakesSourceMetals) {
  auto source = std::make_shared<MetalTable>();
  CExperimentStep e(nullptr, source);
  e.filamentTemperature = DFilamentTemp(123);
  e.label = CStr(u"x");
  e.experimentType = 1;
  e.Reset();
  EXPECT_DOUBLE_EQ(123, e.filamentTemperature.GetValue());
  EXPECT_TRUE(e.label.IsEmpty());
  EXPECT_EQ(0, e.experimentType);
  EXPECT_EQ(1, e.detectorOn);
  EXPECT_EQ(source, e.GetMetalTableSource());
  std::unique_ptr<CChemLibTaskBase> made = e.CreateNew(nullptr);
  EXPECT_EQ(source, dynamic_cast<CExperimentStep&>(*made).GetMetalTableSource());
}

}  // namespace
