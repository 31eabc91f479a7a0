// Instrument schematics: the flood of the gas colours through the colour
// graph of each model, and a hundred state changes of the largest models,
// each bound (valves, flows, recolouring) and painted whole into a back
// buffer as the step dialog's window paints it.
#include <benchmark/benchmark.h>

#include "chemi/dynamic/program/TvorInstrumentSettingsStep.h"
#include "chemi/dynamic/schematic/SchematicBinding.h"
#include "platform/ui/DrawTargets.h"

namespace {

using namespace NFlowTvor;

// The step of state change i: valves and flows that move the gas paths.
void StateOf(CInstrumentSettingsStep& s, int i) {
  s.primaryGas.SetMnemonic(CStr(u"He"));
  s.loopGas.SetMnemonic(i % 3 ? CStr(u"H2") : CStr());
  s.auxiliaryGas.SetMnemonic(i % 5 ? CStr(u"Ar") : CStr());
  s.primaryFlow = DFlowRate100(10.0 + i % 7);
  s.loopFlow.flow100 = DFlowRate100(i % 2 ? 15.0 : 0.0);
  s.auxiliaryFlow = DFlowRate100(5.0);
  s.analysisValve = static_cast<uint16_t>(i % 2);
  s.blendValve = static_cast<uint16_t>(i % 4);
  s.loopValve = static_cast<uint16_t>((i / 2) % 2);
  s.trapValve = static_cast<uint16_t>((i / 3) % 2);
  s.vaporValve = static_cast<uint16_t>((i / 5) % 2);
  s.filamentFlag = static_cast<uint16_t>(i % 2);
}

void BM_Recolour(benchmark::State& state) {
  const auto model = static_cast<uint16_t>(state.range(0));
  auto m = CreateSchematic(model, true);
  CInstrumentSettingsStep step(nullptr);
  step.SetModel(model);
  StateOf(step, 1);
  BindStepToSchematic(m.get(), &step);
  for (auto _ : state) {
    m->GetColourGraph()->Recolour();
    benchmark::DoNotOptimize(m->GetColourGraph()->ColourOf(0));
  }
}
BENCHMARK(BM_Recolour)->Arg(kNovk)->Arg(kRuvk)->Arg(kTvor)->Unit(benchmark::kMicrosecond);

void BM_HundredStateChangesRepainted(benchmark::State& state) {
  const auto model = static_cast<uint16_t>(state.range(0));
  auto m = CreateSchematic(model, true);
  const plat::Size size = m->GetLayoutSize();
  plat::ImageBuffer buffer(size.cx, size.cy);
  CInstrumentSettingsStep step(nullptr);
  step.SetModel(model);
  for (auto _ : state) {
    for (int i = 0; i < 100; ++i) {
      StateOf(step, i);
      BindStepToSchematic(m.get(), &step);
      auto dc = buffer.Begin();
      dc->FillRect(plat::Rect{0, 0, size.cx, size.cy}, kWhite);
      m->DrawSchematic(*dc, plat::Rect{0, 0, size.cx, size.cy});
    }
    benchmark::DoNotOptimize(buffer.GetPixel(10, 10));
  }
}
BENCHMARK(BM_HundredStateChangesRepainted)->Arg(kRuvk)->Arg(kTvor)->Unit(benchmark::kMillisecond);

}  // namespace
