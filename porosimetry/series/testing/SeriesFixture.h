// Test support (included by tests only): the porosimetry family installed
// over a temporary folder with a file subsystem (the SPC report list
// registered), and analysed sample files written there from runs of raw
// points, as the program writes them.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleMass.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/IntrusionData.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/series/HgporoSPCOpt.h"
#include "reports/framework/ReportTypeBase.h"

namespace hgseries {

struct SPoint {
  double p, v;  // psia, mL
};
using SRun = std::vector<SPoint>;

// An ink-bottle-free sample: volume rising over the decades of pressure,
// scaled by f, and an extrusion back down when asked.
inline std::vector<SRun> Runs(double f, int segments = 2, double pLow = 1, double pHigh = 30000) {
  std::vector<SRun> runs;
  SRun in;
  const int n = static_cast<int>(std::ceil(std::log(pHigh / pLow) / std::log(1.6))) + 1;
  for (int k = 0; k < n; ++k) {
    const double x = static_cast<double>(k) / (n - 1);
    const double p = pLow * std::pow(pHigh / pLow, x);
    in.push_back({p, f * 0.2 * x * x * (3 - 2 * x)});
  }
  runs.push_back(in);
  for (int s = 1; s < segments; ++s) {
    SRun r;
    const SRun& previous = runs.back();
    for (auto it = previous.rbegin(); it != previous.rend(); ++it)
      r.push_back({it->p, s % 2 ? runs.front().back().v - (runs.front().back().v - it->v) * 0.5 : it->v});
    runs.push_back(r);
  }
  return runs;
}

class CSeriesFolder : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kSpcFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    for (uint16_t id : {581, 625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
    RegisterHgporoSPCOpt();
    InstallHgReportList();
    InstallHgPoroReportRun();
    ASSERT_TRUE(RegisterHgporoSPCReports(files.get()));
  }
  void TearDown() override {
    CJaxtilReportOptions::SetListFactory({});
    ResetSampleTypesForTests();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  static void SetRuns(CJaxtilSample& s, const std::vector<SRun>& runs) {
    CIntrusionData& d = s.GetJaxtilCollectedData()->IntrusionData;
    d.Clear();
    const double k = s.GetPenetrometerProp()->PenConstant.GetValue();
    for (const SRun& run : runs) {
      d.AddSegmentStart(d.GetPointCount());
      for (const SPoint& r : run) {
        const uint16_t n = d.GetPointCount();
        d.AddPoint(n, r.p, r.v / (-0.001 * k), 60000u * n, false);
      }
    }
  }
  // An analysed sample in memory (the caller saves it when it wants a file).
  std::unique_ptr<CJaxtilSample> Make(const std::string& name, const std::vector<SRun>& runs, double mass = 1.0) {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(Spec(name), HRX_EDIT));
    EXPECT_TRUE(s && s->IsValid());
    if (!s) return s;
    s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(mass);
    s->GetJaxtilSampleInfo()->SetDescription(CStr::FromUtf8("lot " + name));
    SetRuns(*s, runs);
    s->SetStatus(1);
    return s;
  }
  CFileSpec Write(CJaxtilSample& s) {
    EXPECT_NE(s.SaveAs(CFileSpec()), 0);
    return s.GetFileSpec();
  }
  CFileSpec WriteSample(const std::string& name, const std::vector<SRun>& runs, double mass = 1.0) {
    auto s = Make(name, runs, mass);
    return s ? Write(*s) : CFileSpec();
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace hgseries
