// Form dialogs: the accept button, modeless creation from a template under a
// parent, the owner of a modeless dialog, the failure message of a dialog
// that cannot open and the one-message dialog.
#include "forms/QdFormDialog.h"

#include <gtest/gtest.h>

#include "core/Log.h"
#include "forms/ButtonField.h"
#include "forms/FormatId.h"
#include "platform/Resources.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

constexpr int kPostErrorText = CQdPostErrorDlg::kMessageId;

// The dialog's own window is enabled (the editor base has a call of that name too).
bool Enabled(const plat::Window& w) { return w.IsWindowEnabled(); }

struct Gone : CQdFormDialog::IObserver {
  bool* flag;
  explicit Gone(bool* f) : flag(f) {}
  void OnDialogDestroyed() override { *flag = true; }
};

}  // namespace

TEST(FormDialogTest, TheAcceptButton2124IsTakenOverOk) {
  UiHarness ui;
  CQdFormDialog dlg(nullptr, Id("IDD_FRAMES_ACCEPT"));
  int accepted = 0;
  dlg.SetAcceptCallback([&] { ++accepted; });
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    ASSERT_NE(dlg.GetAcceptField(), nullptr);
    EXPECT_EQ(dlg.GetAcceptField()->GetControlId(), kAcceptButtonId);
    EXPECT_EQ(dlg.FindField(plat::IDOK), nullptr) << "OK is not made a field when 2124 is there";
    ASSERT_NE(dlg.GetCancelField(), nullptr);
    EXPECT_TRUE(dlg.IsCancelled()) << "cancelled until accepted";
    ui.Click(d, kAcceptButtonId);
    if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
  });
  EXPECT_TRUE(dlg.RunModal());
  EXPECT_EQ(accepted, 1);
  EXPECT_FALSE(dlg.IsCancelled());
}

TEST(FormDialogTest, ADialogThatCannotOpenReportsMessage1403WithItsTemplate) {
  ResetLogFrontEndForTests();
  UiHarness ui;
  CQdFormDialog dlg(nullptr, 29999);
  EXPECT_FALSE(dlg.RunModal());
  EXPECT_TRUE(dlg.IsCancelled());
  const CStr expected = FormatStringId(IDS_DIALOG_NOT_OPENED, {CStr(u"29999")});
  bool reported = false;
  for (const SLogEntry& e : LogStartupQueue())
    if (e.text == expected && e.kind == 3) reported = true;
  EXPECT_TRUE(reported) << "an OK box through the log front end";
  EXPECT_NE(expected.Find(u"29999"), -1);
  ResetLogFrontEndForTests();
}

TEST(FormDialogTest, ModelessFromAnotherTemplateUnderTheGivenParent) {
  UiHarness ui;
  plat::Dialog parent(Id("IDD_FRAMES_ACCEPT"));
  ASSERT_TRUE(parent.Create());
  bool gone = false;
  Gone watch(&gone);
  auto* dlg = new CQdFormDialog(nullptr, Id("IDD_FRAMES_ACCEPT"));
  dlg->AddObserver(&watch);
  ASSERT_TRUE(dlg->CreateModelessFromTemplate(&parent, CQdPostErrorDlg::kTemplateOther));
  ui.Process();
  EXPECT_TRUE(dlg->IsModeless());
  EXPECT_EQ(dlg->GetTemplateId(), CQdPostErrorDlg::kTemplateOther) << "the window comes from the template given";
  EXPECT_EQ(dlg->GetOwner(), &parent) << "under the parent given";
  EXPECT_TRUE(ui.Has(*dlg, kPostErrorText));
  EXPECT_FALSE(ui.Has(*dlg, kAcceptButtonId));
  EXPECT_EQ(dlg->GetResourceId(), Id("IDD_FRAMES_ACCEPT")) << "the editor keeps its own resource id";
  EXPECT_FALSE(dlg->CreateModelessFromTemplate(&parent, Id("IDD_FRAMES_ACCEPT"))) << "a window exists already";
  ui.Click(*dlg, plat::IDCANCEL);
  ui.Process();
  ui.Process();
  EXPECT_TRUE(gone) << "the modeless dialog went and told its observers";
  parent.DestroyWindow();
}

TEST(FormDialogTest, TheModelessOwnerClosesItsDialogAndForgetsAClosedOne) {
  UiHarness ui;
  {
    bool gone = false;
    Gone watch(&gone);
    auto* dlg = new CQdFormDialog(nullptr, Id("IDD_FRAMES_ACCEPT"));
    dlg->AddObserver(&watch);
    {
      CModelessOwner owner(dlg);
      ASSERT_TRUE(owner.Create(nullptr));
      ui.Process();
      EXPECT_TRUE(dlg->Exists());
      EXPECT_EQ(owner.GetDialog(), dlg);
    }
    ui.Process();
    EXPECT_TRUE(gone) << "destroying the owner closed the dialog";
  }
  {
    auto* dlg = new CQdFormDialog(nullptr, Id("IDD_FRAMES_ACCEPT"));
    CModelessOwner owner(dlg);
    ASSERT_TRUE(owner.Create(nullptr));
    ui.Process();
    ui.Click(*dlg, plat::IDOK);
    ui.Process();
    ui.Process();
    EXPECT_EQ(owner.GetDialog(), nullptr) << "the closed dialog is forgotten";
  }  // the owner's destructor touches no deleted dialog
  CModelessOwner none(nullptr);
  EXPECT_FALSE(none.Create(nullptr));
}

TEST(FormDialogTest, AReadOnlyMessageFormKeepsItsAcceptButtonDisabled) {
  UiHarness ui;
  CMessageFormDlg dlg(nullptr, Id("IDD_FRAMES_ACCEPT"), true);
  ui.OnNextModal([&](plat::Dialog& d) {
    ui.Process();
    EXPECT_FALSE(ui.IsEnabled(d, kAcceptButtonId));
    ui.Click(d, plat::IDCANCEL);
  });
  EXPECT_FALSE(dlg.RunModal());
}

TEST(FormDialogTest, PostErrorDialogShowsItsMessageAndItsButtons) {
  UiHarness ui;
  {
    CQdPostErrorDlg dlg(nullptr, CStr(u"The balance does not answer."), true, false, CStr(u"&Retry"));
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      EXPECT_EQ(d.GetTemplateId(), CQdPostErrorDlg::kTemplateKind);
      EXPECT_EQ(ui.Text(d, kPostErrorText), u"The balance does not answer.");
      EXPECT_EQ(ui.Text(d, plat::IDOK), u"&Retry");
      EXPECT_FALSE(ui.IsVisible(d, plat::IDCANCEL)) << "no cancel";
      // The template puts OK at x 62 and Cancel at x 128 (dialog units):
      // the single button sits half-way, 33 units left of Cancel's place.
      plat::Rect now = ui.Control(d, plat::IDOK)->GetWindowRect();
      plat::Rect cancel = ui.Control(d, plat::IDCANCEL)->GetWindowRect();
      const int half = d.MapDialogRect({0, 0, 33, 0}).right;
      EXPECT_NEAR(cancel.left - now.left, half, 1);
      EXPECT_NEAR(now.Width(), cancel.Width(), 1);
      EXPECT_EQ(std::u16string(d.GetWindowText()), u"zadoravo") << "the program's name as the title";
      ui.Click(d, plat::IDOK);
    });
    EXPECT_TRUE(dlg.RunModal());
  }
  {
    CQdPostErrorDlg dlg(nullptr, CStr(u"Replace the file?"), false, true, CStr(u"&Replace"), CStr(u"&Keep"));
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Process();
      EXPECT_EQ(d.GetTemplateId(), CQdPostErrorDlg::kTemplateOther);
      EXPECT_EQ(ui.Text(d, plat::IDCANCEL), u"&Keep");
      EXPECT_TRUE(ui.IsVisible(d, plat::IDCANCEL));
      ui.Click(d, plat::IDCANCEL);
    });
    EXPECT_FALSE(dlg.RunModal());
  }
}

namespace {

// A form dialog that notes the activations it is told of.
struct CActivationDlg : CQdFormDialog {
  using CQdFormDialog::CQdFormDialog;
  struct SCall {
    int state;
    plat::Window* other;
    bool minimized;
  };
  std::vector<SCall> calls;
  void OnActivated(int state, plat::Window* other, bool minimized) override { calls.push_back({state, other, minimized}); }
};

constexpr int kResizableTemplate = 1350;  // the script text editor, which has a sizing frame

}  // namespace

TEST(FormDialogTest, TheMinimumTrackRectBoundsAResizableDialogOnly) {
  UiHarness ui;
  // Modeless dialogs delete themselves once their window is gone.
  auto* dlg = new CQdFormDialog(nullptr, kResizableTemplate);
  dlg->SetMinTrackRect({0, 0, 900, 0});  // width only: the height stays free
  ASSERT_TRUE(dlg->CreateModeless(nullptr));
  ui.Process();
  EXPECT_EQ(dlg->GetMinimumTrackSize(), (plat::Size{900, 0}));
  EXPECT_GE(dlg->GetWindowRect().Width(), 900) << "a window below the bound grows to it";
  dlg->SetMinTrackRect({10, 20, 310, 420});  // set on an open window: applied at once
  EXPECT_EQ(dlg->GetMinimumTrackSize(), (plat::Size{300, 400}));
  dlg->DestroyWindow();
  ui.Process();

  auto* fixed = new CQdFormDialog(nullptr, Id("IDD_FRAMES_ACCEPT"));
  fixed->SetMinTrackRect({0, 0, 900, 900});
  ASSERT_TRUE(fixed->CreateModeless(nullptr));
  ui.Process();
  EXPECT_LT(fixed->GetWindowRect().Width(), 900) << "a dialog of fixed size keeps its size";
  fixed->DestroyWindow();
  ui.Process();
}

TEST(FormDialogTest, ActivationReachesOnActivatedWithTheOtherWindow) {
  UiHarness ui;
  auto* first = new CActivationDlg(nullptr, Id("IDD_FRAMES_ACCEPT"));
  ASSERT_TRUE(first->CreateModeless(nullptr));
  ui.Show(*first);
  ASSERT_FALSE(first->calls.empty());
  EXPECT_EQ(first->calls.back().state, 1);
  EXPECT_FALSE(first->calls.back().minimized);
  first->calls.clear();
  auto* second = new CActivationDlg(nullptr, Id("IDD_FRAMES_ACCEPT"));
  ASSERT_TRUE(second->CreateModeless(nullptr));
  ui.Show(*second);
  ASSERT_FALSE(first->calls.empty()) << "the dialog that lost the activation is told";
  EXPECT_EQ(first->calls.back().state, 0);
  EXPECT_TRUE(first->calls.back().other && first->calls.back().other->IsSameWindow(second));
  ASSERT_FALSE(second->calls.empty());
  EXPECT_EQ(second->calls.back().state, 1);
  second->DestroyWindow();
  first->DestroyWindow();
  ui.Process();
  ui.Process();
}

TEST(FormDialogTest, TheCursorOfItsConstructionIsCurrentAgainWhenTheDialogGoes) {
  UiHarness ui;
  ASSERT_EQ(plat::SavedCursor::CurrentShape(), -1);
  plat::WaitCursor* left = nullptr;
  {
    CQdFormDialog dlg(nullptr, Id("IDD_FRAMES_ACCEPT"));
    left = new plat::WaitCursor;  // the dialog's work set a wait cursor and left it
    EXPECT_GT(plat::SavedCursor::CurrentShape(), 0);
  }
  EXPECT_EQ(plat::SavedCursor::CurrentShape(), 0) << "the arrow of before is current again";
  delete left;  // whoever pushed it still pops it in balance
  EXPECT_EQ(plat::SavedCursor::CurrentShape(), -1);
  {
    CQdFormDialog dlg(nullptr, Id("IDD_FRAMES_ACCEPT"));
  }
  EXPECT_EQ(plat::SavedCursor::CurrentShape(), -1) << "with no cursor set, none is made";
}

// While a modal dialog or a message box runs, the other shown modeless form
// dialogs are disabled, and enabled again once the loop has ended; the
// owner of the modal dialog is left alone, nested loops leave the state once.
TEST(FormDialogTest, AModalLoopDisablesTheOtherModelessDialogsForItsLength) {
  UiHarness ui;
  auto* modeless = new CQdFormDialog(nullptr, Id("IDD_FRAMES_ACCEPT"));
  CModelessOwner owner(modeless);
  ASSERT_TRUE(owner.Create(nullptr));
  ui.Process();
  ASSERT_TRUE(Enabled(*modeless));

  // A modal dialog with a message box inside it.
  bool disabledInDialog = false, disabledInBox = false, stillDisabledAfterBox = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    disabledInDialog = !Enabled(*modeless) && modeless->IsInModalState();
    ui.AnswerNextMessageBox([&](const plat::MessageBoxInfo&) {
      disabledInBox = !Enabled(*modeless);
      return plat::IDOK;
    });
    plat::MessageBox(&d, u"inner", u"caption", plat::MB_OK);
    stillDisabledAfterBox = !Enabled(*modeless) && modeless->IsInModalState();
    d.EndDialog(plat::IDCANCEL);
  });
  CQdFormDialog modal(nullptr, Id("IDD_FRAMES_ACCEPT"));
  EXPECT_FALSE(modal.RunModal());
  EXPECT_TRUE(disabledInDialog);
  EXPECT_TRUE(disabledInBox);
  EXPECT_TRUE(stillDisabledAfterBox) << "the inner loop's end leaves the outer loop's state";
  EXPECT_TRUE(Enabled(*modeless));
  EXPECT_FALSE(modeless->IsInModalState());

  // A message box on its own.
  ui.AnswerNextMessageBox([&](const plat::MessageBoxInfo&) {
    disabledInBox = !Enabled(*modeless);
    return plat::IDOK;
  });
  disabledInBox = false;
  plat::MessageBox(nullptr, u"alone", u"caption", plat::MB_OK);
  EXPECT_TRUE(disabledInBox);
  EXPECT_TRUE(Enabled(*modeless));

  // A modal dialog the modeless one owns: the owner stays as it is, and the
  // modal dialog can be used.
  bool ownerEnabled = false, childEnabled = false;
  ui.OnNextModal([&](plat::Dialog& d) {
    ownerEnabled = Enabled(*modeless) && !modeless->IsInModalState();
    childEnabled = d.IsWindowEnabled();
    ui.Click(d, kAcceptButtonId);
    if (!d.IsEnded()) d.EndDialog(plat::IDCANCEL);
  });
  CQdFormDialog child(modeless, Id("IDD_FRAMES_ACCEPT"));
  EXPECT_TRUE(child.RunModal());
  EXPECT_TRUE(ownerEnabled);
  EXPECT_TRUE(childEnabled);

  // A modeless dialog closed while the loop runs is not touched afterwards.
  ui.OnNextModal([&](plat::Dialog& d) {
    modeless->DestroyWindow();
    d.EndDialog(plat::IDCANCEL);
  });
  CQdFormDialog last(nullptr, Id("IDD_FRAMES_ACCEPT"));
  EXPECT_FALSE(last.RunModal());
  ui.Process();
  EXPECT_EQ(owner.GetDialog(), nullptr);
}
