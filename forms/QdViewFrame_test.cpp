#include "forms/QdViewFrame.h"

#include <gtest/gtest.h>

#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/TabPanel.h"
#include "platform/Resources.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

// A pane that only answers the frame's questions.
class FakePane : public CQdFrameInterface {
 public:
  explicit FakePane(bool focusable) : focusable_(focusable) {}
  plat::Window* GetPaneWindow() override { return nullptr; }
  bool IsFocusable() override { return focusable_; }
  bool HandlePaneMnemonic(char16_t) override { return false; }
  void EnterFromStart() override { entered = "start"; }
  void EnterFromEnd() override { entered = "end"; }
  void Activate() override { ++activated; }
  std::string entered;
  int activated = 0;

 private:
  bool focusable_;
};

struct Sample : CDataContainer {
  CStr operatorName = u"K. Ito";
  CFmtNum fmt{0, 1000, 10, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, NoUnits()};
  TFormattedNumeric<double> pressure{&fmt, 10.0};
  void Serialize(SStreamRef& ref, uint8_t) override {
    ::Serialize(ref, operatorName);
    ::Serialize(ref, pressure);
  }
};

// The sample document's own hub holder: it knows the status.
class SampleHolder : public CBaseHrx {
 public:
  SampleStatus status = 0;
  EHrxResponse OnGetStatusRequest(const CHrxKey&, SampleStatus& s) override {
    s = status;
    return HRX_ACCEPTED;
  }
};

constexpr uint16_t kAnalysed = 0x4;

class SampleFrame : public CContainer {
 public:
  SampleFrame(Sample& s, CFileSpec file) : sample_(s), file_(std::move(file)) {}
  CQdEditor* page = nullptr;
  CQdNumericEditField<double>* pressure = nullptr;
  CQdTextEditField* op = nullptr;
  bool refuseClose = false;

  bool CreateContents() override {
    CContainer::CreateContents();
    page = new CQdEditor(Id("IDD_FRAMES_VIEW"), this, &sample_, file_);
    page->SetTitle(u"Analysis Conditions");
    op = page->AddTextEditField(sample_.operatorName, 40, 0x20, Id("IDC_FR_OPERATOR"), Id("IDC_FR_OPERATOR_LABEL"));
    pressure = static_cast<CQdNumericEditField<double>*>(
        page->AddField(new CQdNumericEditField<double>(Id("IDC_FR_PRESSURE"), sample_.pressure, Id("IDC_FR_PRESSURE_LABEL"), Id("IDC_FR_PRESSURE_UNIT"))));
    page->AddStatusField(pressure, kAnalysed);
    page->InitFields();
    ShowPage(0);
    SetWindowText(u"Alumina 12");
    return true;
  }
  bool CanClose() override { return !refuseClose; }

 private:
  Sample& sample_;
  CFileSpec file_;
};

struct Desktop {
  CHrxHub hub;
  plat::MainFrame main;
  Desktop() {
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
  }
  ~Desktop() { plat::SetMainWindow(nullptr); }
};

}  // namespace

TEST(ViewFrameTest, TabMovesBetweenFocusablePanesAndWraps) {
  UiHarness ui;
  Desktop d;
  CQdViewFrame frame;
  ASSERT_TRUE(frame.Create(d.main, u"panes"));
  FakePane a(true), b(false), c(true);
  frame.SetView(&a);
  frame.SetView(&b);
  frame.SetView(&c);
  frame.SetCurrentPane(&c);
  EXPECT_TRUE(frame.NextPane());
  EXPECT_EQ(frame.GetCurrentPane(), &a) << "B is passed over, the search wraps";
  EXPECT_EQ(a.entered, "start");
  EXPECT_TRUE(frame.PreviousPane());
  EXPECT_EQ(frame.GetCurrentPane(), &c);
  EXPECT_EQ(c.entered, "end");
  frame.SetCurrentPane(&b);
  EXPECT_EQ(frame.GetCurrentPane(), &c) << "a pane that cannot take the focus never becomes current";
  EXPECT_EQ(frame.RemovePane(&c), 2);
  EXPECT_EQ(frame.GetCurrentPane(), nullptr);
  EXPECT_EQ(frame.GetPanes().size(), 3u) << "indexes stay stable";
  EXPECT_TRUE(frame.NextPane());
  EXPECT_EQ(frame.GetCurrentPane(), nullptr) << "Tab does nothing without a current pane";
  EXPECT_EQ(frame.RemovePane(&c), 3);
}

TEST(ViewFrameTest, MaxTrackRectRemovesTheMaximiseBoxOnce) {
  UiHarness ui;
  Desktop d;
  CQdViewFrame frame;
  ASSERT_TRUE(frame.Create(d.main, u"limits"));
  EXPECT_TRUE(frame.HasMaximizeBox());
  frame.SetMaxTrackRect({0, 0, 600, 400});
  EXPECT_FALSE(frame.HasMaximizeBox());
  frame.SetMaximizeBox(true);
  frame.SetMaxTrackRect({0, 0, 700, 500});
  EXPECT_TRUE(frame.HasMaximizeBox()) << "only the first limit takes the box away";
}

TEST(TabPanelTest, TitlesBreakIntoTwoLines) {
  struct Case {
    const char16_t* in;
    const char16_t* out;
  } cases[] = {
      {u"Sample", u"Sample"},
      {u"Sample Data", u"Sample\nData"},
      {u"Free1 Space12 Options", u"Free1 Space12\nOptions"},  // spaces at 5 and 13 of 21: only the second
      {u"Analysis Conditions Page", u"Analysis Conditions\nPage"},
      {u" Leading space", u" Leading space"},
  };
  for (const Case& c : cases) EXPECT_EQ(CTabPanel::SplitTitle(c.in), CStr(c.out)) << CStr(c.in).ToUtf8();
}

TEST(ContainerTest, FormViewFollowsTheSampleStatusThroughTheHub) {
  UiHarness ui;
  Desktop d;
  Sample sample;
  CFileSpec file(u"Z:\\tmp\\frames-test\\ALUMINA.SMP");
  SampleHolder holder;
  CHrxKey key = d.hub.HubRegister(&holder, 0, file, HRX_HOLDER);
  SampleFrame frame(sample, file);
  ASSERT_TRUE(frame.CreateFrame({0, 0, 640, 440}, &d.main));
  frame.ShowFrame(true);
  ui.Show(d.main);
  frame.ActivateFrame();
  ui.Process();
  ASSERT_NE(frame.page, nullptr);
  EXPECT_TRUE(d.hub.IsRegistered(frame.page, key)) << "the editor holds the document's file";
  EXPECT_TRUE(frame.pressure->IsEnabled());

  // The document reports an analysed sample: its pressure is no longer editable.
  d.hub.EditDisableNotify(&holder, key, kAnalysed);
  EXPECT_FALSE(frame.pressure->IsEnabled());
  EXPECT_TRUE(frame.op->IsEnabled()) << "fields without a status mask stay";
  d.hub.EditDisableNotify(&holder, key, 0);
  EXPECT_TRUE(frame.pressure->IsEnabled());
  // Another file's notice changes nothing.
  SampleHolder other;
  CHrxKey otherKey = d.hub.HubRegister(&other, 0, CFileSpec(u"Z:\\tmp\\frames-test\\OTHER.SMP"), HRX_HOLDER);
  d.hub.EditDisableNotify(&other, otherKey, kAnalysed);
  EXPECT_TRUE(frame.pressure->IsEnabled());

  // Asking the hub: the holder answers with the current status.
  holder.status = kAnalysed;
  frame.page->RefreshSampleStatus(true);
  EXPECT_FALSE(frame.pressure->IsEnabled());
  holder.status = 0;
  frame.page->RefreshSampleStatus(true);
  EXPECT_FALSE(frame.pressure->IsEnabled()) << "keep-others never enables";

  // A field error marks the page's tab red and blocks saving.
  d.hub.EditDisableNotify(&holder, key, 0);
  ui.ClearText(*frame.page, Id("IDC_FR_PRESSURE"));
  EXPECT_TRUE(frame.page->HasFieldErrors());
  EXPECT_EQ(frame.GetTabPanel()->GetDrawnColor(0), CTabPanel::kErrorColor) << "red also while selected";
  EXPECT_FALSE(frame.CanSave());
  EXPECT_EQ(frame.GetStatusBar().GetSimpleText(), CStr(1701).Std());
  ui.Type(*frame.page, Id("IDC_FR_PRESSURE"), u"5");
  EXPECT_FALSE(frame.page->HasFieldErrors());
  EXPECT_NE(frame.GetTabPanel()->GetDrawnColor(0), CTabPanel::kErrorColor);
  EXPECT_TRUE(frame.CanSave());
  EXPECT_TRUE(frame.IsModified());

  // Closing: a refusal keeps the frame.
  frame.refuseClose = true;
  EXPECT_FALSE(frame.RequestClose(true));
  EXPECT_TRUE(frame.Exists());
  frame.refuseClose = false;
  EXPECT_TRUE(frame.RequestClose(true));
  EXPECT_FALSE(frame.Exists());
  EXPECT_FALSE(d.hub.IsRegistered(frame.page, key));
}
