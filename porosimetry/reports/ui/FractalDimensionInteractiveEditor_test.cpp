// The fractal-dimension interactive editor offscreen.
#include "porosimetry/reports/ui/FractalDimensionInteractiveEditor.h"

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
#include "porosimetry/reports/FractalDimension.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportTableData.h"

using plat::testing::UiHarness;

namespace {

// A sample whose runs the tests set, in a window of its own.
class FractalEditorTest : public zadtest::PoroSampleFixture {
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

// The fractal-dimension editor on a power-law intrusion: window 1's graph
// is titled with the dimension its fit gives, window 2 (by default the
// single pressure 0.1) says it is not fitted; dragging window 1 fits again
// and marks the sample changed.
TEST_F(FractalEditorTest, FractalEditorShowsEachWindowsDimensionAndADragFitsAgain) {
  std::vector<zadtest::SRawPoint> in;
  for (int i = 0; i <= 40; ++i) {
    const double p = 10.0 * std::pow(3000.0, i / 40.0);
    in.push_back({p, 1e-3 * std::pow(p, 0.4)});
  }
  SetRuns({in});
  auto* fd = dynamic_cast<CFractalDimension*>(
      sample->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kFractalDimension));
  ASSERT_NE(fd, nullptr);
  fd->m_low1 = DJaxtilPressure(1000);
  fd->m_high1 = DJaxtilPressure(30000);
  auto* e = new CFractalDimensionInteractiveEditor(*sample, *fd, frame.get());
  ui.Show(main);
  frame->ShowWindow(true);
  frame->ShowPage(0);
  for (int i = 0; i < 3; ++i) ui.Process();
  ASSERT_TRUE(e->Exists());
  auto subtitle = [&](int pane) {
    CReportGraphData* g = e->GetGraphItem(pane);
    return g && g->GetSubtitleItem() ? g->GetSubtitleItem()->GetText().ToUtf8() : std::string();
  };
  const std::string dimension = CStr(static_cast<unsigned>(CFractalDimension::IDS_DIMENSION)).ToUtf8();
  auto expected = [&](double low, double high) {
    CFractalDimension copy(*fd);
    copy.m_low1 = DJaxtilPressure(low);
    copy.m_high1 = DJaxtilPressure(high);
    CPowerLawFit fit;
    EXPECT_TRUE(copy.FitRange(CFractalDimension::kWindow1, *e->GetReportData(), fit));
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", 3.0 - fit.GetRegression().Slope());
    return dimension + " " + text;
  };
  ASSERT_NE(e->GetReportData(), nullptr);
  // V = a P^0.4: the dimension is 3 - 0.4.
  EXPECT_EQ(subtitle(CFractalDimensionInteractiveEditor::kWindow1Pane), dimension + " 2.600");
  EXPECT_EQ(subtitle(CFractalDimensionInteractiveEditor::kWindow1Pane), expected(1000, 30000));
  EXPECT_EQ(subtitle(CFractalDimensionInteractiveEditor::kWindow2Pane),
            dimension + " " + CStr(static_cast<unsigned>(CFractalDimensionInteractiveEditor::IDS_NOT_FITTED)).ToUtf8());
  EXPECT_FALSE(frame->IsModified());
  e->OnRangeChanged(CFractalDimensionInteractiveEditor::kWindow1Pane, true, 2000, 20000);
  ui.Process();
  EXPECT_DOUBLE_EQ(fd->m_low1.GetValue(), 2000);
  EXPECT_DOUBLE_EQ(fd->m_high1.GetValue(), 20000);
  EXPECT_EQ(subtitle(CFractalDimensionInteractiveEditor::kWindow1Pane), expected(2000, 20000));
  EXPECT_TRUE(frame->IsModified());
  // The threshold graph carries the editor's axis titles.
  CReportGraphData* threshold = e->GetGraphItem(CFractalDimensionInteractiveEditor::kThresholdPane);
  ASSERT_NE(threshold, nullptr);
  ASSERT_NE(threshold->GetAxis(1), nullptr);
  frame.reset();
  EXPECT_FALSE(fd->IsBeingEdited());
}
