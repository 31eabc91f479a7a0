// What the degas tests share: the gas-adsorption family set up in a
// temporary documents folder, sample files with degas steps, a log that
// keeps what was shown, and the virtual clock that drives the tick timers
// while the simulated unit answers between the steps.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "degas/Dravelt.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/DegasCond.h"
#include "gasads/DraveltSampleGas.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/Stopwatch.h"
#include "reports/framework/TickTimer.h"
#include "tests/DegasSimulator.h"

namespace degastest {

class CShownLog : public CLogUIInterface {
 public:
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry& e) override { logged->push_back(e.text.ToUtf8()); }
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown->push_back(e.text.ToUtf8());
    if (whileShown) whileShown();  // the user takes their time
    return answer;
  }
  std::function<void()> whileShown;
  std::shared_ptr<std::vector<std::string>> shown = std::make_shared<std::vector<std::string>>();
  std::shared_ptr<std::vector<std::string>> logged = std::make_shared<std::vector<std::string>>();
  int32_t answer = 0;
};

struct SStepSpec {
  double soakTemp;
  double rampRate;
  uint16_t soakTime;
};

class CDegasFamilyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    auto log = std::make_unique<CShownLog>();
    shown_ = log->shown;
    logged_ = log->logged;
    log_ = log.get();
    SetLogUI(std::move(log));
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, GasAdsReportRows(), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CDraveltSampleGas::SetClockForTests([] { return int64_t{1700000000}; });
    SetTickSourceForTest([this] { return now_; });
    deferred_ = std::make_shared<std::vector<std::function<void()>>>();
    SetDraveltDeferral([d = deferred_](std::function<void()> f) { d->push_back(std::move(f)); });
  }
  void TearDown() override {
    SetDraveltDeferral({});
    deferred_->clear();
    SetTickSourceForTest({});
    CDraveltSampleGas::SetClockForTests({});
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // A saved new sample whose degas conditions hold the steps.
  void MakeSample(const std::string& name, const std::vector<SStepSpec>& steps) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid());
    s->SetStatus(CDraveltSampleGas::kStatusNew);
    auto* cond = dynamic_cast<CDegasCond*>(s->GetDegasConditions());
    ASSERT_TRUE(cond);
    FillSteps(*cond, steps);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  static void FillSteps(CDegasCond& cond, const std::vector<SStepSpec>& steps) {
    cond.Steps->RemoveAll();
    for (size_t i = 0; i < steps.size() && i < CDegasTable::kMaxSteps; ++i) {
      CDegasTableEntry e;
      e.SoakTemp = DSoakTemp(steps[i].soakTemp);
      e.RampRateFor(cond.UnitType).SetValue(steps[i].rampRate);
      e.SoakTime = UISoakTime(steps[i].soakTime);
      cond.Steps->Insert(e, static_cast<uint16_t>(i));
    }
  }
  std::unique_ptr<CGasAdsSample> Reopen(const std::string& name) {
    return std::unique_ptr<CGasAdsSample>(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_READER)));
  }
  int LogCount(const std::string& name, const std::string& text) {
    auto s = Reopen(name);
    if (!s || !s->GetSampleLog()) return -1;
    int n = 0;
    for (const auto& item : s->GetSampleLog()->GetItems())
      if (item.GetText().ToUtf8() == text) ++n;
    return n;
  }

  void Run(int ms, zadtest::CDegasSimulator& sim, int step = 100) {
    for (int t = 0; t < ms; t += step) {
      now_ += static_cast<uint32_t>(step);
      RunTickTimers(now_);
      // Messages of the units are shown once their reply has been handled.
      RunDeferred();
      sim.Pump(1);
    }
  }
  // The units' messages, shown as the UI thread's next turn shows them.
  void RunDeferred() {
    while (!deferred_->empty()) {
      std::vector<std::function<void()>> now;
      now.swap(*deferred_);
      for (auto& f : now) f();
    }
  }
  std::vector<std::string> Shown() const { return *shown_; }
  int ShownCount(const std::string& part) const {
    int n = 0;
    for (const auto& s : *shown_)
      if (s.find(part) != std::string::npos) ++n;
    return n;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
  uint32_t now_ = 100000;
  std::shared_ptr<std::vector<std::string>> shown_;
  std::shared_ptr<std::vector<std::string>> logged_;
  CShownLog* log_ = nullptr;  // owned by the log front end
  std::shared_ptr<std::vector<std::function<void()>>> deferred_;
};

}  // namespace degastest
