#include <gtest/gtest.h>

#include <sstream>

#include "chemi/dynamic/program/ChemLibAnalysisConditions.h"
#include "chemi/dynamic/program/TvorAnalysisSteps.h"
#include "chemi/dynamic/program/TvorCalibrationSteps.h"
#include "chemi/dynamic/program/TvorExperimentStep.h"
#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/program/TvorMarkerSteps.h"
#include "chemi/dynamic/program/TvorTrapRegenerationStep.h"
#include "tests/StepProgramBytes.h"

namespace {

namespace st = zadtest::steps;
using namespace NFlowTvor;

std::string MetalsRecord() {
  MetalTable t;
  std::ostringstream os(std::ios::binary);
  t.Save(os);
  return os.str();
}

struct CProgram {
  std::shared_ptr<CChemLibTaskList> protos = CreatePrototypeListForCode(5, nullptr, nullptr);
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

// Every body of the family, stored in its current version, is read and
// written back byte for byte.
TEST(TvorSteps, CurrentBodiesRoundTripByteForByte) {
  const GasDescription regen = CTrapRegenerationStep::RegenerationGas();
  const std::vector<std::pair<uint16_t, std::string>> steps = {
      {kCodeExperiment, st::Experiment(u"Pt dispersion", 1, MetalsRecord(), 2, 1, 80)},
      {kCodeGasCal, st::GasCal(2, 25, 10)},
      {kCodeLoopCal, st::LoopCal(15, 15, 5)},
      {kCodeTrapRegeneration, st::TrapRegeneration(regen, st::TrapTable(2, {{90, 10, 60}, {300, 5, 30}}), 40)},
      {kCodeVaporCal, st::VaporCal()},
      {kCodeVaporCalFlow, st::VaporCal()},
      {kCodeDose, st::Dose(2, 5, 1, 2, 1, 2, 3)},
      {kCodeSettings, st::Settings({.primary = 30, .blend = 1, .zone = 120, .control = 0, .filament = 1})},
      {kCodeStartRecord, st::StartRecord(0.5, 1)},
      {kCodeStopRecord, st::StopMarker()},
      {kCodeStartRepeat, st::StartRepeat(1, 5, 6, 7, 8)},
      {kCodeStopRepeat, st::StopMarker()},
      {kCodeTempRamp, st::TempRamp(1, 500, 20, 30)},
      {kCodeWait, st::Wait(1, u"Open the valve", 3, 4)},
      {kCodeZeroMFC, st::ZeroMFC({1, 0, 0, 1, 1, 0})},
      {kCodeClosingSettings, st::Settings()},
  };
  const std::string bytes = st::StepList(steps);
  CProgram p;
  ASSERT_TRUE(p.Load(bytes));
  ASSERT_EQ(static_cast<int>(steps.size()), p.list.GetCount());
  for (int i = 0; i < p.list.GetCount(); ++i) EXPECT_EQ(steps[static_cast<size_t>(i)].first, p.list.GetItem(i)->GetTypeCode());
  EXPECT_TRUE(p.Save() == bytes);
  EXPECT_EQ(CStr(u"Pt dispersion"), p.At<CExperimentStep>(0).name);
  EXPECT_EQ(4, p.At<CExperimentStep>(0).GetExperimentType());
  EXPECT_DOUBLE_EQ(300, p.At<CTrapRegenerationStep>(3).table.Row(1).temperature.GetValue());
  EXPECT_EQ(11, p.At<CVaporCalStep>(5).GetExperimentType());
  EXPECT_TRUE(p.At<CInstrumentSettingsStep>(15).IsTermination());
  EXPECT_EQ(CStr(u"Open the valve"), p.At<CWaitStep>(13).text);
}

// Older versions read with the documented stand-ins and write the current form.
TEST(TvorSteps, OlderBodiesReadWithTheirDefaults) {
  CProgram p;
  ASSERT_TRUE(p.Load(st::StepList({{kCodeExperiment, st::Experiment(u"", 3, MetalsRecord(), 1, 0, 90)},
                                   {kCodeDose, st::Dose(1, 0, 1, 1)},
                                   {kCodeGasCal, st::GasCal(1, 10, 5, 0)},
                                   {kCodeVaporCal, st::VaporCal(1)},
                                   {kCodeVaporCal, st::VaporCal(2)},
                                   {kCodeSettings, st::Settings({.filamentMode = 0})}})));
  EXPECT_DOUBLE_EQ(90, p.At<CExperimentStep>(0).bathTemperature.GetValue());
  EXPECT_TRUE(p.At<CExperimentStep>(0).vaporGas.IsDefault());
  EXPECT_EQ(5, p.At<CDoseStep>(1).experimentType);
  EXPECT_EQ(1, p.At<CDoseStep>(1).injectionType);
  EXPECT_EQ(0, p.At<CGasCalStep>(2).recordFlag);
  EXPECT_EQ(1, p.At<CGasCalStep>(2).c.filamentMode);
  EXPECT_TRUE(p.At<CVaporCalStep>(3).vaporGas.IsDefault());
  EXPECT_EQ(0, p.At<CVaporCalStep>(3).recordFlag);
  EXPECT_EQ(0, p.At<CVaporCalStep>(4).recordFlag);
  EXPECT_EQ(1, p.At<CInstrumentSettingsStep>(5).filamentMode);
  // Written again: current versions.
  CProgram again;
  ASSERT_TRUE(again.Load(p.Save()));
  EXPECT_EQ(2, again.At<CDoseStep>(1).GetStoredVersion());
  EXPECT_EQ(3, again.At<CVaporCalStep>(3).GetStoredVersion());
}

// A stored regeneration table longer than five rows is damaged, whether the
// rows past the fifth were written or not: the program is refused rather
// than read on from the wrong place. Five rows read as they are.
TEST(TvorSteps, TrapTableCountAboveFiveIsRefused) {
  struct SCase {
    uint16_t count;
    size_t rows;
    bool reads;
  } const cases[] = {{5, 5, true}, {9, 5, false}, {9, 9, false}, {6, 6, false}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.count << " stored, " << c.rows << " rows");
    CProgram p;
    std::vector<std::array<double, 3>> rows(c.rows, {100, 10, 10});
    const std::string bytes = st::StepList({{kCodeTrapRegeneration, st::TrapRegeneration(GasDescription::Default(),
                                                                                         st::TrapTable(c.count, rows))},
                                            {kCodeSettings, st::Settings()}});
    ASSERT_EQ(p.Load(bytes), c.reads);
    if (c.reads) {
      EXPECT_EQ(5, p.At<CTrapRegenerationStep>(0).table.GetCount());
      EXPECT_EQ(2, p.list.GetCount());
    }
  }
}

TEST(TvorSteps, TrapTableRowOperations) {
  CTrapRegenerationTable t;
  ASSERT_TRUE(t.InsertCopyAt(0));
  EXPECT_EQ(4, t.GetCount());
  EXPECT_DOUBLE_EQ(90, t.Row(0).temperature.GetValue());
  EXPECT_DOUBLE_EQ(90, t.Row(1).temperature.GetValue());
  t.Reset();
  ASSERT_TRUE(t.InsertCopyAt(2));
  EXPECT_DOUBLE_EQ(25, t.Row(3).temperature.GetValue());
  EXPECT_DOUBLE_EQ(20, t.Row(3).rate.GetValue());
  t.Reset();
  ASSERT_TRUE(t.RemoveAt(1));
  EXPECT_EQ(2, t.GetCount());
  EXPECT_DOUBLE_EQ(25, t.Row(1).temperature.GetValue());
  EXPECT_DOUBLE_EQ(0, t.Row(2).temperature.GetValue());
  EXPECT_TRUE(t.RemoveAt(0));
  EXPECT_FALSE(t.RemoveAt(0));
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(t.InsertCopyAt(0));
  EXPECT_FALSE(t.InsertCopyAt(0));
}

// The gas calibration's mixture: the active gas from the loop (a pure loop
// gas) or from a primary blend; the share of active gas is held below 95 %.
TEST(TvorSteps, GasCalibrationMixture) {
  struct Case {
    double c, c2, t, f, x, primary, loop;
  };
  const Case cases[] = {
      {0, 100, 50, 10, 0.5, 10, 10},
      {0, 100, 99, 10, 0.95, 10, 190},
      {20, 0, 10, 10, 0.1, 40.0 / 9, 40.0 / 9},
  };
  for (const Case& k : cases) {
    const SGasCalMixture m = ComputeGasCalMixture(k.c, k.c2, k.t, k.f);
    EXPECT_NEAR(k.x, m.x, 1e-12) << k.t;
    EXPECT_NEAR(k.primary, m.primary, 1e-9) << k.t;
    EXPECT_NEAR(k.loop, m.loop, 1e-9) << k.t;
  }
}

// Where each kind of step may be inserted.
TEST(TvorSteps, PlacementRules) {
  CProgram p;
  p.Build({kCodeClosingSettings});
  CStartRecordStep record(nullptr);
  CDoseStep dose(nullptr);
  CExperimentStep experiment(nullptr);
  EXPECT_FALSE(record.IsValidAtPosition(p.list, 0));
  EXPECT_TRUE(experiment.IsValidAtPosition(p.list, 0));
  EXPECT_FALSE(dose.IsValidAtPosition(p.list, 0));

  p.Build({kCodeExperiment, kCodeDose, kCodeClosingSettings});
  EXPECT_TRUE(record.IsValidAtPosition(p.list, 2));
  EXPECT_TRUE(dose.IsValidAtPosition(p.list, 2));
  EXPECT_TRUE(experiment.IsValidAtPosition(p.list, 2));
  EXPECT_FALSE(experiment.IsValidAtPosition(p.list, 1));
  EXPECT_FALSE(experiment.IsValidAtPosition(p.list, 3));

  p.Build({kCodeExperiment, kCodeGasCal, kCodeClosingSettings});
  EXPECT_FALSE(dose.IsValidAtPosition(p.list, 2));
  EXPECT_FALSE(record.IsValidAtPosition(p.list, 2));
  p.Build({kCodeExperiment, kCodeWait, kCodeClosingSettings});
  EXPECT_TRUE(dose.IsValidAtPosition(p.list, 2));

  CStartRepeatStep repeat(nullptr);
  p.Build({kCodeExperiment, kCodeStartRepeat, kCodeWait, kCodeStopRepeat, kCodeClosingSettings});
  EXPECT_FALSE(repeat.IsValidAtPosition(p.list, 3));
  EXPECT_TRUE(repeat.IsValidAtPosition(p.list, 4));

  // The closing settings only into an empty program; never removed.
  CInstrumentSettingsStep closing(nullptr, true);
  EXPECT_FALSE(closing.IsValidAtPosition(p.list, 0));
  EXPECT_FALSE(closing.CanRemove(p.list, 4));
  // The vapor calibration only in model Tvor.
  CVaporCalStep vapor(nullptr);
  vapor.SetModel(kNovk);
  EXPECT_FALSE(vapor.IsValidAtPosition(p.list, 0));
  vapor.SetModel(kTvor);
  EXPECT_TRUE(vapor.IsValidAtPosition(p.list, 0));
}

TEST(TvorSteps, MarkersFindTheirPartners) {
  CProgram p;
  p.Build({kCodeExperiment, kCodeClosingSettings});
  auto start = p.Make(kCodeStartRecord);
  p.list.InsertAt(start, 1);
  ASSERT_TRUE(start->InsertCompanion(p.list, 1));
  ASSERT_EQ(4, p.list.GetCount());
  EXPECT_EQ(kCodeStopRecord, p.list.GetItem(2)->GetTypeCode());
  EXPECT_EQ(2, start->FindPartner(p.list, 1));
  EXPECT_EQ(1, p.list.GetItem(2)->FindPartner(p.list, 2));
  p.list.RemoveAt(1);
  EXPECT_EQ(-1, p.list.GetItem(1)->FindPartner(p.list, 1));
  EXPECT_EQ(-1, start->FindPartner(p.list, -1));
}

// What each model supports.
TEST(TvorSteps, ModelLimits) {
  CInstrumentSettingsStep s(nullptr);
  s.blendValve = 2;
  for (uint16_t m : {kNovk, kRuvk, kTvor}) {
    s.SetModel(m);
    EXPECT_EQ(m != kRuvk, s.IsOutsideModelLimits()) << m;
  }
  s.blendValve = 0;
  s.loopFlow.flow20 = DFlowRate20(25);
  s.loopFlow.flow100 = DFlowRate100(25);
  s.SetModel(kNovk);
  EXPECT_TRUE(s.IsOutsideModelLimits());
  s.SetModel(kRuvk);
  EXPECT_FALSE(s.IsOutsideModelLimits());

  CExperimentStep e(nullptr);
  e.vaporFlag = 1;
  e.SetModel(kNovk);
  EXPECT_TRUE(e.IsOutsideModelLimits());
  e.SetModel(kTvor);
  EXPECT_FALSE(e.IsOutsideModelLimits());
  e.type = 3;
  e.SetModel(kRuvk);
  EXPECT_TRUE(e.IsOutsideModelLimits());

  CZeroMFCStep z(nullptr);
  EXPECT_TRUE(z.IsOutsideModelLimits());
  z.flags[1] = 1;
  for (uint16_t m : {kNovk, kRuvk, kTvor}) {
    z.SetModel(m);
    EXPECT_EQ(m != kRuvk, z.IsOutsideModelLimits()) << m;
  }
  CLoopCalStep loop(nullptr);
  loop.loopFlow.flow20 = DFlowRate20(25);
  loop.SetModel(kNovk);
  EXPECT_TRUE(loop.IsOutsideModelLimits());
}

// The settings in force replayed into the state before a settings step,
// and its description naming only what it changes.
TEST(TvorSteps, SettingsDescriptionNamesOnlyChanges) {
  CProgram p;
  p.Build({kCodeExperiment, kCodeSettings, kCodeSettings, kCodeClosingSettings});
  auto& first = p.At<CInstrumentSettingsStep>(1);
  first.zoneTemp = DZoneTemp(130);
  auto& second = p.At<CInstrumentSettingsStep>(2);
  second.CopyFields(first);
  const CStr unchanged = second.DescribeParameters(p.list, 2);
  EXPECT_NE(std::string::npos, unchanged.ToUtf8().find(CStr(CInstrumentSettingsStep::IDS_NOTHING_CHANGED).ToUtf8()))
      << unchanged;
  const std::string changed = first.DescribeParameters(p.list, 1).ToUtf8();
  EXPECT_NE(std::string::npos, changed.find("130")) << changed;
  EXPECT_TRUE(first.BuildStateBefore(p.list, 3)->IsTermination());
  EXPECT_FALSE(first.BuildStateBefore(p.list, 1)->IsTermination());
}

// A copy of an experiment step into another takes the metal table too;
// AssignFrom alone does not.
TEST(TvorSteps, ExperimentCopiesItsMetalsOnlyThroughCopyParameters) {
  CExperimentStep a(nullptr), b(nullptr), c(nullptr);
  a.name = CStr(u"E1");
  a.metals.Clear();
  ASSERT_NE(a.metals.GetCount(), b.metals.GetCount());
  c.AssignFrom(a);
  EXPECT_EQ(CStr(u"E1"), c.name);
  EXPECT_NE(a.metals.GetCount(), c.metals.GetCount());
  EXPECT_TRUE(a.CopyParametersTo(b, true));
  EXPECT_EQ(a.metals.GetCount(), b.metals.GetCount());
}

TEST(TvorSteps, DescriptionsOfTheSmallSteps) {
  CStartRepeatStep r(nullptr);
  r.repeatType = 2;
  r.counts = {URepeatMax(5), URepeatMax(6), URepeatMax(7), URepeatMax(8)};
  EXPECT_NE(std::string::npos, r.GetParameterText().ToUtf8().find("7 times"));
  CWaitStep w(nullptr);
  w.waitType = 4;
  EXPECT_EQ(std::string::npos, w.GetParameterText().ToUtf8().find("2.00"));
  CZeroMFCStep z(nullptr);
  z.SetModel(kTvor);
  z.flags = {1, 0, 0, 0, 1, 1};
  const std::string names = z.GetParameterText().ToUtf8();
  EXPECT_NE(std::string::npos,
            names.find(CStr(21005u).ToUtf8() + ", " + CStr(21008u).ToUtf8() + ", " + CStr(21007u).ToUtf8()))
      << names;
}

// The ramp's and the dose's settings for later steps.
TEST(TvorSteps, PushedSettings) {
  CInstrumentSettingsStep state(nullptr);
  CTempRampStep ramp(nullptr);
  ramp.rampType = 2;
  state.tempControlState = 0;
  ramp.CopyParametersTo(state, false);
  EXPECT_EQ(1, state.tempControlState);
  CTempRampStep target(nullptr);
  target.SetTempControlState(2, 0);
  EXPECT_EQ(2, target.rampType);
  CDoseStep dose(nullptr);
  state.loopValve = 1;
  dose.injectionType = 1;
  dose.CopyParametersTo(state, false);
  EXPECT_EQ(1, state.loopValve);
  dose.injectionType = 0;
  dose.CopyParametersTo(state, false);
  EXPECT_EQ(0, state.loopValve);
  CTrapRegenerationStep trap(nullptr);
  trap.SetModel(kRuvk);
  state.primaryFlow = DFlowRate100(33);
  trap.CopyParametersTo(state, false);
  EXPECT_DOUBLE_EQ(0, state.primaryFlow.GetValue());
  EXPECT_EQ(1, state.separateFlag);
  EXPECT_DOUBLE_EQ(50, state.separateFlow.GetValue());
}

}  // namespace

namespace {

// What each step's configurator answers: the lines it sets (gas, flow, in
// use), its words, flags and values; the markers answer nothing.
TEST(TvorSteps, ConfiguratorsAnswerWhatTheirStepsSet) {
  const GasDescription h2(CStr(u"Hydrogen"), CStr(u"H2"), 1.01, 1000);
  const GasDescription ar(CStr(u"Argon"), CStr(u"Ar"), 1.4, 1000);
  const CStr none = GasDescription::Default().GetMnemonic();
  struct Lines {
    CTaskConfig::SLine first, second, third, separate, loop, aux;
    bool separateFlag = true, flag = false;
    uint16_t word = 77, secondWord = 77, loopValve = 77, blendValve = 77, vaporValve = 77;
    double first1 = -1, second1 = -1;
    CStr vapor;
    bool settings = false;
    int state = -1;
    explicit Lines(const CTvorTask& step) {
      auto c = step.CreateConfigurator();
      c->GetPrimaryLines(first, second, third);
      c->GetSeparateLine(separate, separateFlag);
      c->GetLoopLine(loop);
      c->GetAuxiliaryLine(aux);
      vapor = c->GetVaporGasName();
      c->GetWord(word);
      c->GetFlag(flag);
      c->GetFirstValue(first1);
      c->GetSecondValue(second1);
      c->GetSecondWord(secondWord);
      c->GetLoopValve(loopValve);
      c->GetBlendValve(blendValve);
      c->GetVaporValve(vaporValve);
      settings = c->HasInstrumentSettings();
      state = c->GetTempControlState();
    }
  };
  auto line = [](const CTaskConfig::SLine& l, const CStr& gas, double flow, bool enabled) {
    EXPECT_TRUE(l.given);
    EXPECT_EQ(gas, l.gas) << gas.ToUtf8();
    EXPECT_DOUBLE_EQ(flow, l.flow) << gas.ToUtf8();
    EXPECT_EQ(enabled, l.enabled) << gas.ToUtf8();
  };

  CGasCalStep gas(nullptr);
  gas.c.primaryGas = ar;
  gas.c.primaryFlow = DFlowRate100(40);
  gas.c.loopGas = h2;
  gas.target = DActiveGasPctConc(10);
  {
    Lines l(gas);
    for (const auto* p : {&l.first, &l.second, &l.third, &l.separate}) line(*p, CStr(u"Ar"), 40, true);
    EXPECT_FALSE(l.separateFlag);
    line(l.loop, CStr(u"H2"), 4, true);
    line(l.aux, none, 0, false);
    EXPECT_TRUE(l.flag);
    EXPECT_TRUE(l.settings);
    EXPECT_EQ(2, l.state);
    EXPECT_EQ(77, l.word);
    auto c = gas.CreateConfigurator();
    auto* cal = dynamic_cast<CTaskConfig::CCalibrationConfigurator*>(c.get());
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(0, cal->GetFirstCalibrationWord() + cal->GetSecondCalibrationWord() + cal->GetThirdCalibrationWord());
  }

  CVaporCalStep vapor(nullptr, 1);
  vapor.SetModel(kNovk);
  vapor.c.loopGas = h2;
  vapor.loopFlow.flow20 = DFlowRate20(12);
  vapor.loopFlow.flow100 = DFlowRate100(60);
  vapor.vaporGas = ar;
  {
    Lines l(vapor);
    line(l.loop, CStr(u"H2"), 12, true);
    EXPECT_EQ(CStr(u"Ar"), l.vapor);
    vapor.SetModel(kTvor);
    Lines t(vapor);
    line(t.loop, CStr(u"H2"), 60, true);
  }

  CInstrumentSettingsStep settings(nullptr);
  settings.SetModel(kRuvk);
  settings.primaryGas = h2;
  settings.primaryFlow = DFlowRate100(30);
  settings.primaryFlow2 = DFlowRate100(20);
  settings.primaryFlow3 = DFlowRate100(10);
  settings.separateFlow = DFlowRate100(5);
  settings.auxiliaryGas = ar;
  settings.auxiliaryFlow = DFlowRate100(8);
  settings.filamentFlag = 1;
  settings.sampleTemp = DSampleTempTvor(350);
  settings.loopValve = 1;
  settings.blendValve = 3;
  settings.vaporValve = 1;
  settings.tempControlState = 0;
  for (uint16_t separate : {0, 1}) {
    settings.separateFlag = separate;
    Lines l(settings);
    line(l.first, CStr(u"H2"), 30, false);
    line(l.second, CStr(u"H2"), separate ? 20 : 30, false);
    line(l.third, CStr(u"H2"), separate ? 10 : 30, false);
    line(l.separate, CStr(u"H2"), 5, separate != 0);
    EXPECT_EQ(separate != 0, l.separateFlag);
    line(l.aux, CStr(u"Ar"), 8, true);
    EXPECT_TRUE(l.flag);
    EXPECT_DOUBLE_EQ(350, l.first1);
    EXPECT_EQ(1, l.loopValve);
    EXPECT_EQ(3, l.blendValve);
    EXPECT_EQ(1, l.vaporValve);
    EXPECT_TRUE(l.settings);
    EXPECT_EQ(0, l.state);
  }

  CExperimentStep experiment(nullptr, std::shared_ptr<MetalTable>());
  experiment.vaporGas = ar;
  experiment.type = 1;
  {
    Lines off(experiment);
    EXPECT_EQ(CStr(), off.vapor);
    EXPECT_EQ(4, off.word) << "the experiment type of choice 1";
    experiment.vaporFlag = 1;
    EXPECT_EQ(CStr(u"Ar"), Lines(experiment).vapor);
    EXPECT_FALSE(off.settings);
  }

  CDoseStep dose(nullptr);
  dose.injectionType = 1;
  dose.experimentType = 3;
  CTempRampStep ramp(nullptr);
  ramp.target = DSampleTempTvor(500);
  CWaitStep wait(nullptr);
  wait.hold1 = DHoldTime(12);
  {
    Lines d(dose);
    EXPECT_EQ(1, d.word);
    EXPECT_EQ(3, d.secondWord);
    EXPECT_FALSE(d.settings);
    for (uint16_t type : {0, 1, 2}) {
      ramp.rampType = type;
      Lines r(ramp);
      EXPECT_DOUBLE_EQ(500, r.second1);
      EXPECT_EQ(type == 2 ? 2 : 0, r.state);
    }
    EXPECT_DOUBLE_EQ(12, Lines(wait).first1);
  }

  CTrapRegenerationStep trap(nullptr);
  trap.gas = h2;
  trap.flow = DFlowRate100(25);
  for (uint16_t model : {kNovk, kRuvk, kTvor}) {
    trap.SetModel(model);
    Lines l(trap);
    const bool ruvk = model == kRuvk;
    for (const auto* p : {&l.first, &l.second, &l.third, &l.separate})
      line(*p, ruvk ? none : CStr(u"H2"), ruvk ? 0 : 25, !ruvk);
    line(l.loop, ruvk ? CStr(u"H2") : none, ruvk ? 25 : 0, ruvk);
    line(l.aux, none, 0, false);
    EXPECT_FALSE(l.flag);
    EXPECT_TRUE(l.settings);
  }

  // The markers and the zeroing of the controllers set nothing.
  CStartRecordStep record(nullptr);
  CStopRepeat stop(nullptr);
  CZeroMFCStep zero(nullptr);
  for (const CTvorTask* step : std::initializer_list<const CTvorTask*>{&record, &stop, &zero}) {
    Lines l(*step);
    EXPECT_FALSE(l.first.given || l.separate.given || l.loop.given || l.aux.given) << step->GetTypeCode();
    EXPECT_EQ(77, l.word);
    EXPECT_FALSE(l.settings);
    EXPECT_EQ(2, l.state);
  }
}

}  // namespace
