// The user-script view of a porosimetry sample offscreen: it is offered only
// over a list whose head is the summary, the summary the scripts read is
// computed whole when the view opens, and with several slots' views open
// each view's drag and Options dialog act on its own slot.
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
#include "porosimetry/reports/ui/HgCycleReportEditors.h"
#include "porosimetry/reports/ui/HgReportEditors.h"
#include "porosimetry/reports/ui/PorosimetryInteractiveEditor.h"
#include "reports/python/ScriptApproval.h"
#include "reports/python/UDRScriptList.h"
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
  // The view of a script slot among the sample's views.
  static int FirstSlotView(CJaxtilSample& s, NHgPoro::CUDRType& udr, int slot = 0) {
    const CStr name = GetUDRScriptSlotName(*udr.GetState(), slot);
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

namespace {

// Slots 1 and 3 with a script each, their views open in two windows.
class HgUDRTwoViewsTest : public HgUDRInteractiveEditorTest {
 protected:
  void SetUp() override {
    HgUDRInteractiveEditorTest::SetUp();
    InstallHgReportEditors();
    InstallHgCycleReportEditors();
    CUserDefReportType::SetErrorDialogHook([](const CStr&) {});
    NScriptApproval::SetHandler([](const std::vector<SScriptApprovalItem>&) { return EScriptApproval::kRunOnce; });
    second = std::make_unique<CContainer>();
    second->CreateFrame({0, 0, 1060, 700}, &main);
    s = MakeSample("two.smp");
    ASSERT_TRUE(s);
    udr = UdrOf(*s);
    ASSERT_TRUE(udr);
    auto state = udr->GetHgState();
    for (int n : {0, 2}) {
      NHgPoro::SUDRConfig& c = *state->configs[static_cast<size_t>(n)];
      c.hasScript = 1;
      c.scriptId = state->scripts->Add(CStr::FromUtf8("script " + std::to_string(n)), CStr(u"x = 1\n"));
      c.title = CStr::FromUtf8(n == 0 ? "First keys" : "Third keys");
      c.low = decltype(c.low)(10 + n);
      c.high = decltype(c.high)(20000 + n);
    }
    const int view0 = FirstSlotView(*s, *udr, 0), view2 = FirstSlotView(*s, *udr, 2);
    ASSERT_GE(view0, 0);
    ASSERT_GE(view2, 0);
    ASSERT_TRUE(s->OpenInteractiveEditor(frame.get(), view0));
    ASSERT_TRUE(s->OpenInteractiveEditor(second.get(), view2));
    ASSERT_EQ(frame->GetPages().size(), 1u);
    ASSERT_EQ(second->GetPages().size(), 1u);
    first = dynamic_cast<CHgUDRInteractiveEditor*>(frame->GetPages().front());
    third = dynamic_cast<CHgUDRInteractiveEditor*>(second->GetPages().front());
    ASSERT_TRUE(first && third);
    ASSERT_EQ(first->GetSlot(), 0);
    ASSERT_EQ(third->GetSlot(), 2);
    ui.Show(main);
    for (int i = 0; i < 3; ++i) ui.Process();
  }
  void TearDown() override {
    first = third = nullptr;
    second.reset();
    CUserDefReportType::SetErrorDialogHook(nullptr);
    NScriptApproval::SetHandler(nullptr);
    HgUDRInteractiveEditorTest::TearDown();
  }
  std::pair<double, double> Range(int slot) const {
    const NHgPoro::SUDRConfig& c = *udr->GetHgState()->configs[static_cast<size_t>(slot)];
    return {c.low.GetValue(), c.high.GetValue()};
  }
  // The slot dialog from the view's menu; its Pressures dialog gets the
  // range typed and OK, the slot dialog then `close`.
  bool TypeRangeInTheSlotDialog(CHgUDRInteractiveEditor& view, int close, std::u16string& pressuresTitle) {
    ui.OnNextModal([&, close](plat::Dialog& dlg) {
      ui.Click(dlg, IDC_UDR_PRESSURES);
      ui.Process();
      ui.Click(dlg, close);
      if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
    });
    ui.OnNextModal([&](plat::Dialog& dlg) {
      pressuresTitle = dlg.GetWindowText();
      ui.ClearText(dlg, 3161);
      ui.Type(dlg, 3161, u"150");
      ui.ClearText(dlg, 3162);
      ui.Type(dlg, 3162, u"7000");
      ui.Click(dlg, plat::IDOK);
      if (!dlg.IsEnded()) dlg.EndDialog(plat::IDCANCEL);
    });
    view.OnContextCommand(CJaxtilInteractiveReport::ID_EDIT_OPTIONS, 0);
    ui.Process();
    return ui.Unscripted().empty();
  }
  std::unique_ptr<CContainer> second;
  CJaxtilSample* s = nullptr;
  NHgPoro::CUDRType* udr = nullptr;
  CHgUDRInteractiveEditor* first = nullptr;
  CHgUDRInteractiveEditor* third = nullptr;
};

}  // namespace

// The third slot's view, opened after the first's: its Options dialog and
// its Pressures dialog are the third slot's, and OK puts the range there.
TEST_F(HgUDRTwoViewsTest, TheSlotDialogEditsTheSlotOfTheViewThatAsks) {
  std::u16string title;
  ASSERT_TRUE(TypeRangeInTheSlotDialog(*third, plat::IDOK, title));
  EXPECT_NE(CStr(title).ToUtf8().find("Third keys"), std::string::npos) << CStr(title).ToUtf8();
  EXPECT_EQ(Range(2), std::make_pair(150.0, 7000.0));
  EXPECT_EQ(Range(0), std::make_pair(10.0, 20000.0)) << "the other open view's slot is left alone";
  // The first slot's view still asks for its own.
  ASSERT_TRUE(TypeRangeInTheSlotDialog(*first, plat::IDOK, title));
  EXPECT_NE(CStr(title).ToUtf8().find("First keys"), std::string::npos) << CStr(title).ToUtf8();
  EXPECT_EQ(Range(0), std::make_pair(150.0, 7000.0));
}

// A range accepted in the Pressures dialog and then the slot dialog
// cancelled: nothing of either slot changes.
TEST_F(HgUDRTwoViewsTest, CancelAfterPressuresChangesNothing) {
  std::u16string title;
  ASSERT_TRUE(TypeRangeInTheSlotDialog(*third, plat::IDCANCEL, title));
  EXPECT_NE(CStr(title).ToUtf8().find("Third keys"), std::string::npos) << CStr(title).ToUtf8();
  EXPECT_EQ(Range(2), std::make_pair(12.0, 20002.0));
  EXPECT_EQ(Range(0), std::make_pair(10.0, 20000.0));
  EXPECT_EQ(third->GetReportRange(), std::make_pair(12.0, 20002.0)) << "the view shows the slot's range";
}

// A range dragged on either view's runs is that view's slot's.
TEST_F(HgUDRTwoViewsTest, ARangeDraggedOnAViewIsItsSlots) {
  third->RangeChanged(CJaxtilInteractiveReport::kRangePane, 300, 9000);
  EXPECT_EQ(Range(2), std::make_pair(300.0, 9000.0));
  EXPECT_EQ(Range(0), std::make_pair(10.0, 20000.0));
  first->RangeChanged(CJaxtilInteractiveReport::kRangePane, 40, 800);
  EXPECT_EQ(Range(0), std::make_pair(40.0, 800.0));
  EXPECT_EQ(Range(2), std::make_pair(300.0, 9000.0));
  EXPECT_EQ(third->GetReportRange(), std::make_pair(300.0, 9000.0));
}
