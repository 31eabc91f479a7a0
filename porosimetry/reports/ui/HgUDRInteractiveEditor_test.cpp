// The user-script view of a porosimetry sample offscreen: it is offered only
// over a list whose head is the summary, and the summary the scripts read is
// computed whole when the view opens.
#include "porosimetry/reports/ui/HgUDRInteractiveEditor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "forms/Container.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/HgUDRType.h"
#include "porosimetry/reports/PorosimetrySummary.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"
#include "reports/python/UserDefReportType.h"

using plat::testing::UiHarness;

namespace {

class HgUDRInteractiveEditorTest : public zadtest::PoroSampleFixture {
 protected:
  void SetUp() override {
    InstallHgPoroReportRun();
    PoroSampleFixture::SetUp();
    InstallHgPoroReportRun();
    InstallHgPoroInteractiveEditors();
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 1100, 760});
    plat::SetMainWindow(&main);
    frame = std::make_unique<CContainer>();
    frame->CreateFrame({0, 0, 1060, 700}, &main);
  }
  void TearDown() override {
    frame.reset();
    plat::SetMainWindow(nullptr);
    PoroSampleFixture::TearDown();
  }
  // The fixture's sample, made anew, with one intrusion up to 30000 psia.
  CJaxtilSample* MakeSample(const char* name) {
    sample.reset(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(dir.File(name)), HRX_EDIT));
    EXPECT_TRUE(sample && sample->IsValid());
    if (!sample || !sample->IsValid()) return nullptr;
    sample->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.0);
    std::vector<zadtest::SRawPoint> in;
    for (int i = 0; i <= 40; ++i) {
      const double p = 1.0 * std::pow(30000.0, i / 40.0);
      in.push_back({p, 0.5 / (1 + std::exp(-(std::log(p) - std::log(1000.0))))});
    }
    SetRuns({in});
    return sample.get();
  }
  // The view of the first script slot among the sample's views.
  static int FirstSlotView(CJaxtilSample& s, NHgPoro::CUDRType& udr) {
    const CStr name = GetUDRScriptSlotName(*udr.GetState(), 0);
    for (int n = 0; n < s.GetInteractiveEditorCount(); ++n)
      if (s.GetInteractiveEditorName(n) == name) return n;
    return -1;
  }
  static NHgPoro::CUDRType* UdrOf(CJaxtilSample& s) {
    return dynamic_cast<NHgPoro::CUDRType*>(s.GetReportOptions()->GetReportList()->GetReport(NHgReportList::kUserDefined));
  }
  plat::MainFrame main;
  UiHarness ui;
  std::unique_ptr<CContainer> frame;
};

}  // namespace

// The summary's rows ask for no fractal dimension, yet a script may read
// one: the view computes every result before the scripts run.
TEST_F(HgUDRInteractiveEditorTest, TheViewComputesTheWholeSummaryForTheScripts) {
  CJaxtilSample* s = MakeSample("whole.smp");
  ASSERT_TRUE(s);
  auto* summary = dynamic_cast<CPorosimetrySummary*>(s->GetReportOptions()->GetReportList()->GetReport(0));
  NHgPoro::CUDRType* udr = UdrOf(*s);
  ASSERT_TRUE(summary && udr);
  ASSERT_FALSE(summary->NeedsFractalDimension());
  const int view = FirstSlotView(*s, *udr);
  ASSERT_GE(view, 0);
  ASSERT_TRUE(s->OpenInteractiveEditor(frame.get(), view));
  ui.Show(main);
  for (int i = 0; i < 3; ++i) ui.Process();
  EXPECT_NE(summary->m_FractalDimension1, 0.0);
  EXPECT_GT(summary->m_TotalIntrusion.GetValue(), 0.0);
}

// Without the summary at the list's head the scripts have no summary to
// read: the view is not opened.
TEST_F(HgUDRInteractiveEditorTest, NoViewWithoutTheSummaryAtTheListsHead) {
  const CHgReportList::EntryMaker summaryMaker = CHgReportList::GetEntryMaker(NHgReportList::kSummary);
  CHgReportList::SetEntryMaker(NHgReportList::kSummary, {});
  CJaxtilSample* s = MakeSample("headless.smp");
  CHgReportList::SetEntryMaker(NHgReportList::kSummary, summaryMaker);
  ASSERT_TRUE(s);
  ASSERT_EQ(s->GetReportOptions()->GetReportList()->GetReport(NHgReportList::kSummary), nullptr);
  NHgPoro::CUDRType* udr = UdrOf(*s);
  ASSERT_NE(udr, nullptr);
  const int view = FirstSlotView(*s, *udr);
  ASSERT_GE(view, 0);
  EXPECT_FALSE(s->OpenInteractiveEditor(frame.get(), view));
  EXPECT_TRUE(frame->GetPages().empty());
}
