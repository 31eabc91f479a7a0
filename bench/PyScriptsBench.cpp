// The round trip of a user-report script: post, run on the interpreter
// thread, read back, wait. The script editors re-run scripts on every
// change, so both the fixed cost (an empty script) and a script at the
// module's limits (10 graphs of 9 curves of 8000 points and a full table)
// turned into a report model are measured.
#include <benchmark/benchmark.h>

#include <chrono>

#include "reports/framework/ReportModel.h"
#include "reports/python/PyManager.h"
#include "reports/python/UDRScriptBase.h"

namespace {

class CBenchScript : public CUDRScriptBase {
 public:
  using CUDRScriptBase::CUDRScriptBase;
  CStr GetDataType() const override { return CStr(u"Physisorption"); }
  bool FillParams(CPyDict params) override {
    params.SetFloat("mass", 0.25);
    return true;
  }
};

void BM_PyEmptyScriptRoundTrip(benchmark::State& state) {
  if (!IsPythonUsable()) {
    state.SkipWithError("Python is not usable");
    return;
  }
  for (auto _ : state) {
    auto out = std::make_shared<CUDRSubReport>();
    auto task = std::make_shared<CBenchScript>(out, CStr(), CStr());
    benchmark::DoNotOptimize(GetPyManager().RunTask(task));
  }
}
BENCHMARK(BM_PyEmptyScriptRoundTrip)->Unit(benchmark::kMillisecond);

// Stop on an endless loop: from the stop request (as the progress dialog's
// Stop asks) until the wait returns. A person expects it within a second.
void BM_PyStopEndsAnEndlessLoop(benchmark::State& state) {
  if (!IsPythonUsable()) {
    state.SkipWithError("Python is not usable");
    return;
  }
  std::chrono::steady_clock::time_point asked;
  CPyManager::SetWaitHook([&asked](CPyScriptBase& task, NThread::CSemaphore& done, int) {
    if (done.Wait(20) == 0) {
      done.Release();
      return;
    }
    asked = std::chrono::steady_clock::now();
    task.RequestStop(EPyStop::kUser);
  });
  for (auto _ : state) {
    auto out = std::make_shared<CUDRSubReport>();
    auto task = std::make_shared<CBenchScript>(out, CStr(), CStr(u"while True:\n    pass\n"));
    const bool ended = GetPyManager().RunTask(task);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - asked).count());
    if (ended) state.SkipWithError("the endless loop ended by itself");
  }
  CPyManager::SetWaitHook(nullptr);
}
BENCHMARK(BM_PyStopEndsAnEndlessLoop)->UseManualTime()->Unit(benchmark::kMillisecond);

const char16_t* kLimitsScript =
    u"import vqx\n"
    u"import numpy as np\n"
    u"x = np.linspace(0.0, 1.0, 8000)\n"
    u"for g in range(10):\n"
    u"    vqx.graph('Graph %d' % g, 'x', 'y')\n"
    u"    for c in range(9):\n"
    u"        vqx.graph.add('Curve %d' % c, x, np.sin(x * (c + 1) + g))\n"
    u"vqx.table('Table').addtable('Values')\n"
    u"for c in range(8):\n"
    u"    vqx.table.addcolumn('Column %d' % c, x * c)\n";

void BM_PyTenGraphsAndATableIntoAReportModel(benchmark::State& state) {
  if (!IsPythonUsable()) {
    state.SkipWithError("Python is not usable");
    return;
  }
  for (auto _ : state) {
    auto out = std::make_shared<CUDRSubReport>();
    auto task = std::make_shared<CBenchScript>(out, CStr(u"Script 1 : "), CStr(kLimitsScript));
    GetPyManager().RunTask(task);
    CReportModel model(CStr(u"User report"));
    auto page = model.AddPage(CStr(u"Script outputs"));
    CReportDataItemBase* after = nullptr;
    for (int i = 0; i < out->GetSize(); ++i)
      after = MakeUDRReportItem(nullptr, out->GetEntry(static_cast<unsigned>(i)), page.get(), after, true);
    if (out->GetGraphCount() != 10) state.SkipWithError("the script did not give 10 graphs");
    benchmark::DoNotOptimize(page->GetItemCount());
  }
}
BENCHMARK(BM_PyTenGraphsAndATableIntoAReportModel)->Unit(benchmark::kMillisecond);

}  // namespace
