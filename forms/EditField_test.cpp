#include "forms/EditField.h"

#include <gtest/gtest.h>

#include "forms/testing/FormTestDialog.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Styles.h"

using namespace formstest;
using plat::testing::UiHarness;

namespace {

constexpr uint32_t kRequiredText = 0x20;         // printable, not empty
constexpr uint32_t kOptionalText = 0x10020;      // printable, empty allowed
constexpr uint32_t kName = 0x400 | 0x10000;

// A form with the three text fields of the record, set up before the window.
struct TextForm {
  SampleRecord rec;
  FormDialog dlg;
  CQdTextEditField* name;
  CQdTextEditField* op;
  CQdTextEditField* comment;
  std::vector<std::pair<int, uint32_t>> events;  // code, id
  Ids ids;
  TextForm() {
    name = dlg.AddTextEditField(rec.name, 40, kName, ids.name, ids.nameLabel);
    op = dlg.AddTextEditField(rec.operatorName, 20, kRequiredText, ids.op);
    comment = dlg.AddTextEditField(rec.comment, 80, 0, ids.comment);
    for (CQdTextEditField* f : {name, op, comment}) {
      for (int code : {3, 10})
        f->GetChangedServer().AddHandler(SEventRegistration{0, 0, [this, code](zEvent* e) { return events.emplace_back(code, e->id), 0; }, code, nullptr});
    }
    dlg.TrackData(rec);
  }
  int Count(int code, int id) const {
    return static_cast<int>(std::count(events.begin(), events.end(), std::make_pair(code, static_cast<uint32_t>(id))));
  }
};

}  // namespace

TEST(EditFieldTest, LoadsValidatesWhileTypingAndStoresOnLeaving) {
  UiHarness ui;
  TextForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_TRUE(f.dlg.initResult);
  EXPECT_EQ(ui.Text(f.dlg, f.ids.name), u"Alumina 12");
  EXPECT_EQ(ui.Text(f.dlg, f.ids.op), u"K. Ito");
  EXPECT_FALSE(f.dlg.IsModified()) << "loading marks nothing";
  EXPECT_TRUE(f.events.empty()) << "loading fires nothing";

  ui.Type(f.dlg, f.ids.name, u" b");
  EXPECT_EQ(f.Count(10, f.ids.name), 2) << "one code 10 per valid change";
  EXPECT_EQ(f.rec.name, u"Alumina 12") << "a text field stores on leaving only";
  EXPECT_TRUE(f.name->IsDirty());
  ui.Type(f.dlg, f.ids.name, u"\"");  // refused by the name class
  EXPECT_EQ(ui.Text(f.dlg, f.ids.name), u"Alumina 12 b");
  ui.Focus(f.dlg, f.ids.op);
  EXPECT_EQ(f.rec.name, u"Alumina 12 b");
  EXPECT_EQ(f.Count(3, f.ids.name), 1);
  EXPECT_TRUE(f.dlg.IsModified());
  ui.Focus(f.dlg, f.ids.comment);  // the operator was not changed
  EXPECT_EQ(f.Count(3, f.ids.op), 0);

  // style 0 takes anything, the double quote too
  ui.Type(f.dlg, f.ids.comment, u"say \"hi\"");
  ui.Focus(f.dlg, f.ids.name);
  EXPECT_EQ(f.rec.comment, u"say \"hi\"");

  // text set by the program fires no code 10
  size_t before = f.events.size();
  f.name->SetText(CStr(u"Silica"));
  EXPECT_EQ(f.events.size(), before);
}

TEST(EditFieldTest, ErrorShowsStatusTextColoursAndBlocksOk) {
  UiHarness ui;
  TextForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  EXPECT_EQ(ui.Background(f.dlg, f.ids.op), plat::Rgb(255, 255, 255));
  ui.Focus(f.dlg, f.ids.op);
  for (int i = 0; i < 6; ++i) ui.PressKey(f.dlg, f.ids.op, plat::VK_BACK);
  EXPECT_EQ(ui.Text(f.dlg, f.ids.op), u"");
  EXPECT_EQ(f.op->GetErrorCode(), 1);
  EXPECT_EQ(f.op->GetErrorText(), CStr(1701u));
  EXPECT_FALSE(f.op->GetErrorText().IsEmpty());
  EXPECT_EQ(f.dlg.status, CStr(1701u)) << "the focused field's error is the status text";
  EXPECT_EQ(ui.Text(f.dlg, f.ids.status), CStr(1701u).Std());
  EXPECT_EQ(ui.Background(f.dlg, f.ids.op), plat::Rgb(255, 0, 0));
  EXPECT_FALSE(ui.IsEnabled(f.dlg, plat::IDOK));
  EXPECT_TRUE(f.dlg.HasFieldErrors());
  EXPECT_EQ(f.dlg.errorNotices, 1);

  // typing again clears it: white, OK back, status empty
  ui.Type(f.dlg, f.ids.op, u"M");
  EXPECT_FALSE(f.op->HasError());
  EXPECT_EQ(ui.Background(f.dlg, f.ids.op), plat::Rgb(255, 255, 255));
  EXPECT_TRUE(ui.IsEnabled(f.dlg, plat::IDOK));
  EXPECT_TRUE(f.dlg.status.IsEmpty());

  // a disabled field shows the button face, and its error does not count
  ui.PressKey(f.dlg, f.ids.op, plat::VK_BACK);
  EXPECT_TRUE(f.dlg.HasFieldErrors());
  f.op->Disable();
  EXPECT_FALSE(f.dlg.HasFieldErrors());
  f.op->SetErrorCode(0);
  f.op->Invalidate();
  EXPECT_EQ(ui.Background(f.dlg, f.ids.op), plat::GetSysColor(plat::SysColor::ButtonFace));
}

TEST(EditFieldTest, LeavingAnEmptiedRequiredFieldTheSecondTimeStoresIt) {
  UiHarness ui;
  TextForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ui.Type(f.dlg, f.ids.op, u"x");  // a change makes the field dirty
  for (int i = 0; i < 7; ++i) ui.PressKey(f.dlg, f.ids.op, plat::VK_BACK);
  EXPECT_EQ(f.op->GetErrorCode(), 1);
  ui.Focus(f.dlg, f.ids.comment);
  EXPECT_FALSE(f.op->HasError()) << "the first report is enough";
  EXPECT_EQ(f.rec.operatorName, u"");
  EXPECT_EQ(f.Count(3, f.ids.op), 1);
}

TEST(EditFieldTest, PasteOfRefusedCharactersShowsTheErrorAndStillPastes) {
  UiHarness ui;
  TextForm f;
  ASSERT_TRUE(f.dlg.Create());
  ui.Show(f.dlg);
  ui.Focus(f.dlg, f.ids.name);
  f.name->SetSel(-1, -1);
  ui.Paste(f.dlg, f.ids.name, u"*7");
  EXPECT_EQ(ui.Text(f.dlg, f.ids.name), u"Alumina 12*7");
  EXPECT_EQ(f.name->GetErrorCode(), 4);
  EXPECT_EQ(f.name->GetErrorText(), CStr(1705u));
  EXPECT_TRUE(f.dlg.HasFieldErrors()) << "stored without a notice, still refuses OK";
  ui.Focus(f.dlg, f.ids.comment);
  EXPECT_EQ(f.rec.name, u"Alumina 12") << "a field in error stores nothing";
  EXPECT_EQ(f.Count(3, f.ids.name), 0);
}

TEST(EditFieldTest, CancelRevertsTheRecordAndOkStores) {
  UiHarness ui;
  {
    TextForm f;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Type(d, f.ids.name, u"X");
      ui.Focus(d, f.ids.comment);  // stored into the record
      ui.Type(d, f.ids.comment, u"changed");
      ui.Click(d, plat::IDCANCEL);
    });
    EXPECT_EQ(f.dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(f.rec.name, u"Alumina 12");
    EXPECT_EQ(f.rec.comment, u"");
  }
  {
    TextForm f;
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Type(d, f.ids.name, u"X");
      ui.Click(d, plat::IDOK);
    });
    EXPECT_EQ(f.dlg.DoModal(), plat::IDOK);
    EXPECT_EQ(f.rec.name, u"Alumina 12X");
  }
  {
    TextForm f;  // OK refused while in error: the script has to cancel
    ui.OnNextModal([&](plat::Dialog& d) {
      ui.Focus(d, f.ids.op);
      for (int i = 0; i < 6; ++i) ui.PressKey(d, f.ids.op, plat::VK_BACK);
      ui.Click(d, plat::IDOK);  // disabled: nothing happens
      EXPECT_TRUE(d.Exists());
      ui.PressKey(d, f.ids.op, plat::VK_ESCAPE);
    });
    EXPECT_EQ(f.dlg.DoModal(), plat::IDCANCEL);
    EXPECT_EQ(f.rec.operatorName, u"K. Ito");
  }
}

TEST(EditFieldTest, LabelAndUnitFollowTheFieldAndStylesApply) {
  UiHarness ui;
  SampleRecord rec;
  FormDialog dlg;
  Ids ids;
  auto* temp = dlg.AddTextEditField(rec.degasTemp, 4, 0x4 | kEditUpperCase, ids.temp, ids.tempLabel, ids.tempUnit);
  temp->Disable();  // before the window: remembered
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.temp));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.tempLabel));
  EXPECT_FALSE(ui.IsEnabled(dlg, ids.tempUnit));
  temp->Enable(true);
  temp->Hide();
  EXPECT_FALSE(ui.IsVisible(dlg, ids.tempUnit));
  temp->Show(true);
  EXPECT_EQ(temp->GetWindows().size(), 3u);
  EXPECT_TRUE(temp->GetStyle() & plat::ES_UPPERCASE);
  temp->SetUnitText(CStr(u"K"));
  EXPECT_EQ(ui.Text(dlg, ids.tempUnit), u"K");
  ui.Type(dlg, ids.temp, u"12345");
  EXPECT_EQ(ui.Text(dlg, ids.temp), u"3001") << "limit 4";
}
