#include "platform/ui/MessageBox.h"

#include <gtest/gtest.h>

#include <QApplication>

#include "platform/Resources.h"
#include "platform/ui/Dialog.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/detail/Bridge.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

// A message nobody placed (a degas unit's alarm) that comes while the user
// works in a modal dialog belongs to that dialog, and answering it gives the
// dialog the front again; with no dialog up it belongs to the main window.
TEST(MessageBox, ABoxWithoutOwnerBelongsToTheDialogWorkedIn) {
  UiHarness ui;
  MainFrame main;
  ASSERT_TRUE(main.Create(u"Main", {40, 40, 40 + 800, 40 + 600}));
  ui.Show(main);
  SetMainWindow(&main);
  auto ownerOfBox = [] {
    QWidget* box = QApplication::activeModalWidget();
    return box ? box->parentWidget() : nullptr;
  };
  QWidget* owner = nullptr;
  ui.AnswerNextMessageBox([&](const MessageBoxInfo&) {
    owner = ownerOfBox();
    return IDOK;
  });
  MessageBox(nullptr, u"alarm", u"zadoravo", MB_OK);
  EXPECT_EQ(owner, detail::WidgetOf(&main));

  Dialog dlg(Resources().Define("IDD_PLAT_SAMPLE", -9999), &main);
  QWidget* dialogWidget = nullptr;
  QWidget* frontAfter = nullptr;
  owner = nullptr;
  ui.OnNextModal([&](Dialog& d) {
    dialogWidget = detail::WidgetOf(&d);
    dialogWidget->activateWindow();
    ui.Process();
    ui.AnswerNextMessageBox([&](const MessageBoxInfo&) {
      owner = ownerOfBox();
      return IDOK;
    });
    MessageBox(nullptr, u"alarm", u"zadoravo", MB_OK);
    ui.Process();
    frontAfter = QApplication::activeWindow();
    d.EndDialog(IDOK);
  });
  EXPECT_EQ(dlg.DoModal(), IDOK);
  ASSERT_NE(dialogWidget, nullptr);
  EXPECT_EQ(owner, dialogWidget);
  // Answered, the box gives the front back to the dialog.
  EXPECT_EQ(frontAfter, dialogWidget);
  SetMainWindow(nullptr);
}

}  // namespace
