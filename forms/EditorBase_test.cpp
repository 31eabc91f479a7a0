#include "forms/EditorBase.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "forms/DialogFont.h"
#include "forms/QdMenu.h"
#include "forms/RedrawLock.h"
#include "forms/testing/FormTestDialog.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using namespace formstest;
using plat::testing::UiHarness;

TEST(EditorBaseTest, FieldListKeepsTheTrailingTabFieldLastAndDiscardsDuplicates) {
  FormDialog dlg;
  CStr a, b;
  CQdField* fa = dlg.AddTextEditField(a, 10, 0, 1);
  dlg.AddButtonField(kTrailingTabFieldId);
  CQdField* fb = dlg.AddTextEditField(b, 10, 0, 2);
  ASSERT_EQ(dlg.GetFields().size(), 3u);
  EXPECT_EQ(dlg.GetFields()[0], fa);
  EXPECT_EQ(dlg.GetFields()[1], fb);
  EXPECT_EQ(dlg.GetFields()[2]->GetControlId(), kTrailingTabFieldId);
  EXPECT_EQ(dlg.AddButtonField(1), nullptr) << "id taken: discarded, not handed out";
  EXPECT_EQ(dlg.GetFields().size(), 3u);
  EXPECT_EQ(dlg.FindFieldByKey(false, reinterpret_cast<uintptr_t>(&b)), fb);
  EXPECT_EQ(dlg.FindFieldByKey(true, 2), fb);
  EXPECT_EQ(dlg.InsertField(new CQdButtonField(kLeadingTabFieldId), 0)->GetControlId(), kLeadingTabFieldId);
  EXPECT_EQ(dlg.GetFields()[0]->GetControlId(), kLeadingTabFieldId);
}

TEST(EditorBaseTest, InitFieldsBindsAndLoadsOnceAndLaterFieldsOnTheNextRun) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  auto* name = dlg.AddTextEditField(rec.name, 40, 0x10020, ids.name);
  auto* missing = dlg.AddButtonField(999);  // no such control
  missing->Disable();
  int events = 0;
  name->setNotifyChanged([&] { ++events; });
  ASSERT_TRUE(dlg.Create());
  EXPECT_TRUE(dlg.initResult) << "fields without a control are not counted";
  EXPECT_TRUE(name->IsInitialised());
  EXPECT_TRUE(missing->IsInitialised());
  EXPECT_FALSE(missing->IsEnabled());
  EXPECT_FALSE(dlg.IsModified());
  EXPECT_EQ(events, 0);
  rec.name = u"changed behind the form";
  EXPECT_TRUE(dlg.InitFields());
  EXPECT_EQ(ui.Text(dlg, ids.name), u"Alumina 12") << "bound and loaded once";
  auto* comment = dlg.AddTextEditField(rec.comment, 40, 0, ids.comment);
  rec.comment = u"late";
  EXPECT_TRUE(dlg.InitFields());
  EXPECT_TRUE(comment->IsInitialised());
  EXPECT_EQ(ui.Text(dlg, ids.comment), u"late");
  dlg.UpdateFields();
  EXPECT_EQ(ui.Text(dlg, ids.name), u"changed behind the form");
}

TEST(EditorBaseTest, FocusOrderAndMnemonics) {
  UiHarness ui;
  SampleRecord rec;
  {
    FormDialog dlg;
    Ids ids;
    dlg.AddTextEditField(rec.name, 40, 0, ids.name);
    dlg.AddTextEditField(rec.comment, 40, 0, ids.comment);
    ASSERT_TRUE(dlg.Create());
    ui.Show(dlg);
    EXPECT_EQ(dlg.GetFirstFocusField(), nullptr) << "fewer than three fields, no default";
  }
  FormDialog dlg;
  Ids ids;
  dlg.AddTextEditField(rec.name, 40, 0, ids.name);
  auto* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
  auto* fs = dlg.AddRadioField(rec.freeSpace, ids.measured, ids.entered);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_EQ(dlg.GetFirstFocusField()->GetControlId(), ids.name);
  EXPECT_EQ(dlg.GetLastFocusField(), fs);
  ui.Focus(dlg, ids.comment);
  dlg.SetCurrentField(nullptr);
  dlg.FocusFirstField();
  EXPECT_TRUE(ui.HasFocus(dlg, ids.name));

  // Alt+D reaches the check box; the edit field's label mnemonic is not the editor's
  EXPECT_TRUE(dlg.HandleMnemonic(u'd'));
  ui.Process();
  EXPECT_FALSE(rec.degas) << "the mnemonic clicked the box";
  EXPECT_TRUE(degas->HasFocus());
  EXPECT_FALSE(dlg.HandleMnemonic(u'n')) << "statics nobody bound, edit fields take no mnemonic";
  degas->Disable();
  EXPECT_FALSE(dlg.HandleMnemonic(u'd'));
  EXPECT_TRUE(dlg.HandleMnemonic(u'c'));  // the radio button "&Calculated"
  ui.Process();
  EXPECT_EQ(rec.freeSpace, 1);
}

TEST(EditorBaseTest, SubEditorsHandTheirFieldsToTheParent) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  auto* panel = new CSubEditor(&dlg);
  CQdCheckField* degas = panel->AddBoolCheckField(ids.degas, rec.degas);
  auto* temp = panel->AddTextEditField(rec.degasTemp, 4, 0x4, ids.temp);
  ASSERT_TRUE(degas && temp);
  EXPECT_EQ(dlg.FindField(ids.degas), degas);
  EXPECT_EQ(panel->GetFields().size(), 2u);
  dlg.AddSubEditor(panel);
  dlg.AddSubEditor(panel);
  EXPECT_EQ(dlg.GetSubEditors().size(), 1u) << "added twice stays once";
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  panel->DisableAll();
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  panel->EnableAll();
  ui.Type(dlg, ids.temp, u"5");
  EXPECT_TRUE(panel->IsAnyDirty());
  ui.Focus(dlg, ids.degas);
  EXPECT_FALSE(panel->IsAnyDirty());
  EXPECT_EQ(rec.degasTemp, u"3005");
}

TEST(EditorBaseTest, ControlSizeLogWritesControlsTooNarrowForTheirText) {
  UiHarness ui;
  plat::testing::TempDir tmp;
  int reads = 0;
  SetControlSizeLogSource([&] { return ++reads, 1; }, [&] { return CStr::FromUtf8(tmp.Path()); });
  {
    SampleRecord rec;
    FormDialog dlg;
    Ids ids;
    auto* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
    ASSERT_TRUE(dlg.Create());
    plat::Rect r = degas->GetWindowRect();
    int width = degas->MeasureText(u"Degas before analysis");
    degas->MoveWindow({r.left, r.top, r.left + width + 10, r.bottom});  // needs width + 18
    dlg.CheckControlSize(degas);
    degas->MoveWindow({r.left, r.top, r.left + width + 30, r.bottom});
    dlg.CheckControlSize(degas);
  }
  ResetControlSizeLogForTests();
  SetControlSizeLogSource(nullptr, nullptr);
  EXPECT_EQ(reads, 1) << "the switch is read once per run";
  std::string log;
  ASSERT_EQ(plat::ReadFile(tmp.File("FieldSizes.txt"), log), 0);
  std::istringstream in(log);
  std::string line;
  std::vector<std::string> lines;
  while (std::getline(in, line)) lines.push_back(line);
  ASSERT_GE(lines.size(), 3u);
  EXPECT_EQ(lines[0], std::string(69, '-'));
  EXPECT_EQ(lines[1].rfind("Start:", 0), 0u);
  std::string tail = "Control " + std::to_string(Ids().degas) + ": need ";
  int logged = 0;
  for (auto& l : lines) {
    if (l.find(tail) != std::string::npos) {
      ++logged;
      EXPECT_EQ(l.rfind("Dialog " + std::to_string(Ids().dlg) + ": ", 0), 0u);
      EXPECT_NE(l.find("  avail "), std::string::npos);
      EXPECT_EQ(l.back(), ' ');
    }
  }
  EXPECT_EQ(logged, 1) << "only the narrow box";
}

TEST(EditorBaseTest, PopupOpeningStoresTheFieldBeingEdited) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  dlg.AddTextEditField(rec.name, 40, 0x10020, ids.name);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ui.Type(dlg, ids.name, u" 2");
  EXPECT_EQ(rec.name, u"Alumina 12");
  CQdMenu menu;
  RoutePopupOpening(&menu, &dlg);
  ui.Process();
  EXPECT_EQ(rec.name, u"Alumina 12 2");
  EXPECT_TRUE(ui.HasFocus(dlg, ids.name)) << "the focus itself does not move";
}

TEST(EditorBaseTest, RedrawLockAndFonts) {
  UiHarness ui;
  FormDialog dlg;
  ASSERT_TRUE(dlg.Create());
  {
    CRedrawLock lock(&dlg);
    dlg.SetTitle(CStr(u"Sample Properties - BET"));
  }
  EXPECT_EQ(dlg.GetTitle(), u"Sample Properties - BET");
  EXPECT_EQ(GetScreenDpi(), 96) << "no main window";
  EXPECT_EQ(&GetScreenDpiFont(), &GetDpiFont(96));
  EXPECT_EQ(&GetDpiFont(120), &GetDpiFont(120));
  EXPECT_EQ(GetDpiFont(96).weight, 900);
  EXPECT_EQ(GetDpiFont(192).height, 40);
  EXPECT_EQ(GetDialogFont().height, 80);
  EXPECT_GT(GetDialogTextMetrics().height, 0);
  ReleaseDialogFonts();
}

TEST(FieldTest, ErrorTextsAndErrorStates) {
  FormDialog dlg;
  CStr s;
  CQdTextEditField* f = dlg.AddTextEditField(s, 10, 0x20, 1);
  struct {
    int code;
    unsigned id;
  } table[] = {{1, 1701}, {2, 1702}, {3, 1704}, {4, 1705}, {5, 1706}, {6, 1700}, {7, 1708}, {8, 1709}, {42, 1700}};
  for (auto& t : table) {
    f->SetErrorText(t.code);
    EXPECT_EQ(f->GetErrorText(), CStr(t.id)) << t.code;
    EXPECT_FALSE(f->GetErrorText().IsEmpty()) << t.id;
  }
  f->SetErrorText(0);
  EXPECT_TRUE(f->GetErrorText().IsEmpty());
  f->SetError(false, 4);
  f->SetError(false, 2);
  EXPECT_EQ(f->GetErrorCode(), 4) << "the first code stays";
  f->SetError(true);
  f->SetError(true);
  EXPECT_FALSE(f->HasError());
  EXPECT_FALSE(f->Save()) << "unbound";
}

TEST(ScreenshotTest, FormDialogInErrorLooksLikeADialog) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  dlg.AddTextEditField(rec.name, 40, 0x400, ids.name, ids.nameLabel);
  dlg.AddTextEditField(rec.operatorName, 20, 0x20, ids.op);
  dlg.AddTextEditField(rec.comment, 80, 0, ids.comment);
  auto* degas = dlg.AddBoolCheckField(rec.degas, ids.degas);
  auto* temp = dlg.AddTextEditField(rec.degasTemp, 4, 0x4, ids.temp, ids.tempLabel, ids.tempUnit);
  degas->EnableWhenChecked(temp, true);
  auto* fs = dlg.AddRadioField(rec.freeSpace, ids.measured, ids.entered);
  auto* value = dlg.AddTextEditField(rec.fsValue, 8, 0x8, ids.fsValue);
  fs->EnableWhenSelected(value, ids.entered, true);
  plat::testing::TempDir tmp;
  rec.folder = CStr::FromUtf8(tmp.Path());
  dlg.AddDirSelectEditField(ids.folder, rec.folder);
  dlg.AddButtonField(ids.refresh);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ui.Focus(dlg, ids.op);
  for (int i = 0; i < 6; ++i) ui.PressKey(dlg, ids.op, plat::VK_BACK);
  ASSERT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("forms-sample-properties-error.png")));
}
