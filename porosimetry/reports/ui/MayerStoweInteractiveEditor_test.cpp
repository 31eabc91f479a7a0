// The Mayer-Stowe interactive editor offscreen.
#include "porosimetry/reports/ui/MayerStoweInteractiveEditor.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/reports/MayerStoweReport.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ReportTextExport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTableData.h"

using plat::testing::UiHarness;

namespace {

// A sample whose runs the tests set, in a window of its own.
class MayerStoweEditorTest : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    InstallHgPoroReportRun();
    PoroSampleFixture::SetUp();
    InstallHgPoroReportRun();
    sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File("e.smp")), HRX_EDIT));
    ASSERT_TRUE(sample && sample->IsValid());
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    frame = std::make_unique<CContainer>();
    frame->CreateFrame({0, 0, 1060, 700}, &main);
    std::vector<zadtest::SRawPoint> in;
    for (int i = 0; i <= 40; ++i) {
      const double p = std::pow(30000.0, i / 40.0);
      in.push_back({p, 0.5 / (1 + std::exp(-(std::log(p) - std::log(1000.0))))});
    }
    SetRuns({in});
  }
  void TearDown() override {
    frame.reset();
    plat::SetMainWindow(nullptr);
    PoroSampleFixture::TearDown();
  }
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CContainer> frame;
};

}  // namespace

// Without the material's densities the packed bed has no particle sizes:
// the results pane says so instead of showing values; with them the pane
// shows the porosity and the break-through ratio.
TEST_F(MayerStoweEditorTest, TheResultsPaneNeedsTheMaterialsDensities) {
  auto* ms = dynamic_cast<CMayerStoweReport*>(
      sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kMayerStowe));
  ASSERT_NE(ms, nullptr);
  CJaxtilMaterialProp& m = *sample->GetMaterialProp();
  m.HasDensities = false;
  auto* e = new CMayerStoweInteractiveEditor(*sample, *ms, frame.get());
  ui.Show(main);
  frame->ShowWindow(true);
  frame->ShowPage(0);
  ui.Process();
  ASSERT_NE(e->GetReportData(), nullptr);
  EXPECT_FALSE(e->GetReportData()->m_particleSizesValid);
  EXPECT_TRUE(e->IsTableShown(CMayerStoweInteractiveEditor::kResultPane));
  m.HasDensities = true;
  m.BulkDensity.SetValue(0.5);
  m.TrueDensity.SetValue(2.0);
  e->RebuildPreparedData();
  e->UpdateViews();
  ui.Process();
  ASSERT_TRUE(e->GetReportData()->m_particleSizesValid);
  EXPECT_FALSE(e->IsTableShown(CMayerStoweInteractiveEditor::kResultPane));
  const std::string text = CStr(BuildReportModelText(e->GetModel())).ToUtf8();
  EXPECT_NE(text.find(CStr(static_cast<unsigned>(CMayerStoweReport::IDS_POROSITY)).ToUtf8()), std::string::npos) << text;
  // The particle graph has the first intrusion's curve.
  CReportGraphData* g = e->GetGraphItem(CMayerStoweInteractiveEditor::kPercentPane);
  ASSERT_NE(g, nullptr);
  ASSERT_FALSE(g->GetCurves().empty());
  EXPECT_FALSE(g->GetCurve(0)->GetXData()->GetNumbers().empty());
  frame.reset();
  EXPECT_FALSE(ms->IsBeingEdited());
}
