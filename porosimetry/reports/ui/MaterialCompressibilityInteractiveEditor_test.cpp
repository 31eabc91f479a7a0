// The material compressibility interactive editor offscreen.
#include "porosimetry/reports/ui/MaterialCompressibilityInteractiveEditor.h"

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
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/MaterialCompressibility.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTableData.h"

using plat::testing::UiHarness;

namespace {

// A sample with one intrusion, in a window of its own.
class CompressibilityEditorTest : public zadtest::PoroSampleFixture {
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

// The compressibility editor prepares the data again at every change only
// when the reduction takes its correction from this fit; its fit window is
// dragged on graph 0 and the results page shows the new fit.
TEST_F(CompressibilityEditorTest, CompressibilityEditorRebuildsOnlyWhenTheCorrectionComesFromItsFit) {
  auto* mc = dynamic_cast<CMaterialCompressibility*>(
      sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kMaterialCompressibility));
  ASSERT_NE(mc, nullptr);
  CJaxtilReportParams& params = sample->GetReportOptions()->ReportParams;
  struct Case {
    bool correct;
    uint16_t source;
    bool rebuilds;
  } cases[] = {{false, 0, false}, {true, 1, false}, {true, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    params.CorrectCompressibility = c.correct;
    params.CompressibilitySource = c.source;
    frame = std::make_unique<CContainer>();
    frame->CreateFrame({0, 0, 1060, 700}, &main);
    auto* e = new CMaterialCompressibilityInteractiveEditor(*sample, *mc, frame.get());
    ui.Show(main);
    frame->ShowWindow(true);
    frame->ShowPage(0);
    ui.Process();
    EXPECT_EQ(e->RebuildsData(), c.rebuilds);
    e->OnRangeChanged(CMaterialCompressibilityInteractiveEditor::kFitPane, true, 300, 20000);
    ui.Process();
    EXPECT_DOUBLE_EQ(mc->m_fitLow.GetValue(), 300);
    EXPECT_DOUBLE_EQ(mc->m_fitHigh.GetValue(), 20000);
    EXPECT_FALSE(mc->m_fitPressures.empty());
    EXPECT_TRUE(std::all_of(mc->m_fitPressures.begin(), mc->m_fitPressures.end(),
                            [](double p) { return p >= 300 && p <= 20000; }));
    EXPECT_TRUE(frame->IsModified());
    frame.reset();
  }
}
