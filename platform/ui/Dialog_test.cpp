#include "platform/ui/Dialog.h"

#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <thread>
#include <regex>
#include <sstream>

#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/Controls.h"
#include "platform/ui/DeferredCall.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/Menu.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/Styles.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(Resources().Define(name, -9999)); }

struct Ids {
  int dlg = Id("IDD_PLAT_SAMPLE");
  int name = Id("IDC_PLAT_NAME");
  int nameLabel = Id("IDC_PLAT_NAME_LABEL");
  int mass = Id("IDC_PLAT_MASS");
  int notes = Id("IDC_PLAT_NOTES");
  int degas = Id("IDC_PLAT_DEGAS");
  int manual = Id("IDC_PLAT_CHECK_MANUAL");
  int unitG = Id("IDC_PLAT_UNIT_G");
  int unitMg = Id("IDC_PLAT_UNIT_MG");
  int unitKg = Id("IDC_PLAT_UNIT_KG");
  int gas = Id("IDC_PLAT_GAS");
  int ports = Id("IDC_PLAT_PORTS");
  int apply = Id("IDC_PLAT_APPLY");
};

// A dialog that records what reaches it.
class RecordingDialog : public Dialog {
 public:
  explicit RecordingDialog(int id) : Dialog(id) {}
  std::vector<std::pair<int, int>> commands;
  bool inited = false;

 protected:
  bool OnInitDialog() override {
    inited = true;
    return Dialog::OnInitDialog();
  }
  bool OnCommand(int id, int code) override {
    commands.emplace_back(id, code);
    return Dialog::OnCommand(id, code);
  }
};

// An edit box attached to a dialog control, as a form field attaches.
class FilteredEdit : public Edit {
 public:
  std::vector<int> notices;
  std::vector<std::string> focus;  // "in:<id of previous>" / "out:<id of next>"
  bool refuseDigits = false;
  bool allowPaste = true;
  int pastes = 0;
  bool red = false;

 protected:
  void OnReflectedNotify(int code) override { notices.push_back(code); }
  bool OnChar(char32_t c) override { return !(refuseDigits && c >= U'0' && c <= U'9'); }
  bool OnPaste() override {
    ++pastes;
    return allowPaste;
  }
  void OnFocusIn(Window* prev) override { focus.push_back("in:" + std::to_string(prev ? prev->GetDlgCtrlID() : 0)); }
  void OnFocusOut(Window* next) override { focus.push_back("out:" + std::to_string(next ? next->GetDlgCtrlID() : 0)); }
  bool OnCtlColor(Color& c) override {
    if (!red) return false;
    c = Rgb(255, 0, 0);
    return true;
  }
};

class ClickButton : public Button {
 public:
  std::vector<int>* log = nullptr;

 protected:
  void OnReflectedNotify(int code) override {
    if (log) log->push_back(1000 + code);
  }
};

}  // namespace

TEST(DialogTemplateTest, SampleTemplateHasItsControlsWithClassicDefaults) {
  Ids ids;
  auto t = FindDialogTemplate(ids.dlg);
  ASSERT_TRUE(t);
  EXPECT_TRUE(t->extended);
  EXPECT_EQ(t->caption, u"Sample Information");
  EXPECT_EQ(t->fontPointSize, 8);
  EXPECT_EQ(t->rect, (Rect{0, 0, 260, 170}));
  EXPECT_TRUE(t->style & WS_CAPTION);

  const ControlTemplate* name = t->FindControl(ids.name);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->className, "Edit");
  EXPECT_EQ(name->rect, (Rect{70, 7, 190, 21}));
  // EDITTEXT: border and tab stop by default, plus what the statement adds
  EXPECT_EQ(name->style & (WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL),
            WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL);

  const ControlTemplate* apply = t->FindControl(ids.apply);
  ASSERT_TRUE(apply);
  EXPECT_FALSE(apply->style & WS_TABSTOP) << "NOT removes a default bit";
  EXPECT_EQ(apply->style & BS_TYPEMASK, BS_PUSHBUTTON);

  const ControlTemplate* manual = t->FindControl(ids.manual);
  ASSERT_TRUE(manual);
  EXPECT_EQ(manual->kind, "CONTROL");
  EXPECT_EQ(manual->className, "Button");
  EXPECT_EQ(manual->style & BS_TYPEMASK, BS_CHECKBOX);
  EXPECT_EQ(manual->text, u"Enter free space &manually");

  const ControlTemplate* label = t->FindControl(ids.nameLabel);
  ASSERT_TRUE(label);
  EXPECT_TRUE(label->style & WS_GROUP);
  EXPECT_EQ(t->FindControl(ids.unitG)->style & (WS_GROUP | WS_TABSTOP), WS_GROUP | WS_TABSTOP);
}

TEST(DialogTemplateTest, MenusAndAcceleratorsParse) {
  auto m = FindMenuTemplate(Id("IDR_PLAT_MENU"));
  ASSERT_TRUE(m);
  ASSERT_EQ(m->items.size(), 2u);
  EXPECT_EQ(m->items[0].text, u"&File");
  ASSERT_EQ(m->items[0].items.size(), 4u);
  EXPECT_EQ(m->items[0].items[0].text, u"&Open...\tCtrl+O");
  EXPECT_TRUE(m->items[0].items[1].grayed);
  EXPECT_TRUE(m->items[0].items[2].separator);
  EXPECT_TRUE(m->items[1].items[0].checked);
  EXPECT_TRUE(m->items[1].items[1].IsPopup());

  auto a = FindAcceleratorTable(Id("IDR_PLAT_ACCEL"));
  ASSERT_TRUE(a);
  ASSERT_EQ(a->entries.size(), 3u);
  EXPECT_EQ(a->entries[0].key, 'O');
  EXPECT_TRUE(a->entries[0].control && a->entries[0].virtKey);
  EXPECT_EQ(a->entries[2].key, 0x77);  // F8
}

TEST(DialogTemplateTest, BadTemplatesAreReportedAndNothingHalfReadIsKept) {
  ResourceModule m;
  EnsureUiResourceKinds();
  EXPECT_FALSE(m.LoadText("#define IDD_X 5\nIDD_X DIALOGEX 0, 0, 10\nBEGIN\nEND\n", "bad.rc"));
  EXPECT_FALSE(FindDialogTemplate(m, 5));
  ResourceModule m2;
  EXPECT_FALSE(m2.LoadText("7 DIALOG 0,0,10,10\nBEGIN\n EDITTEXT UNDEFINED_NAME, 1, 1, 5, 5\nEND\n", "bad2.rc"));
  ResourceModule m3;
  EXPECT_FALSE(m3.LoadText("8 MENU\nBEGIN\n MENUITEM \"A\", 1\n 8 DIALOG 0,0,1,1 BEGIN END", "bad3.rc"));
  ResourceModule m4;
  EXPECT_FALSE(m4.LoadText("9 DIALOG 0,0,1,1\nBEGIN\nEND\n9 DIALOG 0,0,2,2\nBEGIN\nEND\n", "dup.rc"));
}

// Styles.h and resources/platform.rh must agree name by name.
TEST(DialogTemplateTest, StyleHeaderAndResourceHeaderAgree) {
  std::ifstream in(plat::testing::SourceDir() + "/platform/ui/Styles.h");
  ASSERT_TRUE(in);
  std::stringstream ss;
  ss << in.rdbuf();
  std::string text = ss.str();
  std::regex re("constexpr uint32_t (\\w+) = 0x([0-9A-F]+);");
  int n = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) {
    std::string name = (*it)[1];
    int64_t v = std::stoll((*it)[2], nullptr, 16);
    EXPECT_EQ(Resources().Define(name, -1), v) << name;
    ++n;
  }
  EXPECT_GT(n, 100);
}

TEST(DialogUnitsTest, ConvertAsTheClassicRule) {
  DialogUnits du;
  du.cx = 7;
  du.cy = 14;
  EXPECT_EQ(du.X(4), 7);
  EXPECT_EQ(du.Y(8), 14);
  EXPECT_EQ(du.X(10), 18);  // 17.5 rounds up as MulDiv does
  EXPECT_EQ(du.Y(3), 5);    // 5.25
  EXPECT_EQ(du.ToPixels({2, 4, 6, 12}), (Rect{4, 7, 11, 21}));

  UiHarness ui;
  DialogUnits f = DialogUnits::ForFont(u"MS Shell Dlg", 8);
  EXPECT_GT(f.cx, 3);
  EXPECT_GT(f.cy, 8);
  DialogUnits big = DialogUnits::ForFont(u"MS Shell Dlg", 12);
  EXPECT_GT(big.cy, f.cy);
}

TEST(DialogTest, BuildsFromTemplateInDialogUnits) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  EXPECT_TRUE(dlg.inited);
  ui.Show(dlg);
  DialogUnits du = DialogUnits::ForTemplate(*dlg.GetTemplate());
  EXPECT_EQ(dlg.GetClientRect(), (Rect{0, 0, du.X(260), du.Y(170)}));
  Size s;
  ASSERT_TRUE(GetDialogTemplateSize(ids.dlg, s));
  EXPECT_EQ(s, (Size{du.X(260), du.Y(170)}));
  Window* name = dlg.GetDlgItem(ids.name);
  ASSERT_TRUE(name);
  EXPECT_EQ(name->GetWindowRect(), du.ToPixels({70, 7, 190, 21}));
  EXPECT_EQ(dlg.GetWindowText(), u"Sample Information");
  EXPECT_EQ(ui.Text(dlg, ids.nameLabel), u"Sample &name:");
  EXPECT_TRUE(dynamic_cast<Edit*>(name));
  EXPECT_TRUE(dynamic_cast<Button*>(dlg.GetDlgItem(ids.degas)));
  EXPECT_TRUE(dynamic_cast<ComboBox*>(dlg.GetDlgItem(ids.gas)));
  EXPECT_TRUE(dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.ports)));
  EXPECT_EQ(dlg.GetDefID(), IDOK);
  EXPECT_EQ(dlg.GetDlgItem(12345), nullptr);

  // children in template order, tab stops skip statics and the Apply button
  auto children = dlg.GetChildren();
  ASSERT_EQ(children.size(), dlg.GetTemplate()->controls.size());
  EXPECT_EQ(children[0]->GetDlgCtrlID(), ids.nameLabel);
  Window* first = dlg.GetNextTabItem(nullptr);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->GetDlgCtrlID(), ids.name);
  EXPECT_EQ(dlg.GetNextTabItem(first)->GetDlgCtrlID(), ids.mass);
  EXPECT_EQ(dlg.GetNextTabItem(first, true)->GetDlgCtrlID(), IDCANCEL);  // wraps, skips Apply
  EXPECT_EQ(dlg.GetNextTabItem(dlg.GetDlgItem(ids.nameLabel))->GetDlgCtrlID(), ids.name);
  // the first tab stop has the focus after init
  EXPECT_TRUE(ui.HasFocus(dlg, ids.name));
  dlg.DestroyWindow();
  EXPECT_FALSE(dlg.Exists());
}

TEST(DialogTest, ModalRunEndsWithTheButtonsAndKeys) {
  UiHarness ui;
  Ids ids;
  {
    RecordingDialog dlg(ids.dlg);
    std::u16string seen;
    ui.OnNextModal([&](Dialog& d) {
      ui.Type(d, ids.name, u"Alumina 12");
      seen = ui.Text(d, ids.name);
      ui.Click(d, IDOK);
    });
    EXPECT_EQ(dlg.DoModal(), IDOK);
    EXPECT_EQ(seen, u"Alumina 12");
    EXPECT_FALSE(dlg.Exists()) << "the window is gone after DoModal";
    ASSERT_FALSE(dlg.commands.empty());
    EXPECT_EQ(dlg.commands.back(), std::make_pair(static_cast<int>(IDOK), static_cast<int>(BN_CLICKED)));
  }
  {
    RecordingDialog dlg(ids.dlg);
    ui.OnNextModal([&](Dialog& d) { ui.PressKey(d, ids.name, VK_ESCAPE); });
    EXPECT_EQ(dlg.DoModal(), IDCANCEL);
  }
  {
    RecordingDialog dlg(ids.dlg);
    ui.OnNextModal([&](Dialog& d) { ui.PressKey(d, ids.name, VK_RETURN); });
    EXPECT_EQ(dlg.DoModal(), IDOK) << "Enter clicks the default button";
  }
  {
    RecordingDialog dlg(ids.dlg);
    EXPECT_EQ(dlg.DoModal(), IDCANCEL) << "no script: ended at once, recorded";
    EXPECT_EQ(ui.Unscripted().size(), 1u);
  }
  Dialog missing(99999);
  EXPECT_EQ(missing.DoModal(), -1);
}

TEST(DialogTest, ButtonsCheckBoxesAndRadioRuns) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ui.Click(dlg, ids.degas);
  EXPECT_EQ(ui.Check(dlg, ids.degas), BST_CHECKED);
  ui.Click(dlg, ids.manual);  // not automatic: the click is reported, the state is the program's
  EXPECT_EQ(ui.Check(dlg, ids.manual), BST_UNCHECKED);
  EXPECT_EQ(dlg.commands.back(), std::make_pair(ids.manual, static_cast<int>(BN_CLICKED)));

  ui.Click(dlg, ids.unitMg);
  EXPECT_EQ(dlg.GetCheckedRadioButton(ids.unitG, ids.unitKg), ids.unitMg);
  ui.Click(dlg, ids.unitKg);
  EXPECT_EQ(ui.Check(dlg, ids.unitMg), BST_UNCHECKED);
  EXPECT_EQ(ui.Check(dlg, ids.unitKg), BST_CHECKED);
  dlg.CheckRadioButton(ids.unitG, ids.unitKg, ids.unitG);
  EXPECT_EQ(dlg.GetCheckedRadioButton(ids.unitG, ids.unitKg), ids.unitG);
  dlg.CheckRadioButton(ids.unitG, ids.unitKg, 0);  // none
  EXPECT_EQ(dlg.GetCheckedRadioButton(ids.unitG, ids.unitKg), 0);

  // a button attached by id hears its click first, the dialog after
  std::vector<int> log;
  ClickButton apply;
  ASSERT_TRUE(apply.SubclassDlgItem(ids.apply, dlg));
  EXPECT_EQ(Window::PermanentOf(dlg.GetDlgItem(ids.apply)), &apply);
  EXPECT_FALSE(Button().SubclassDlgItem(ids.apply, dlg)) << "one permanent object per control";
  apply.log = &log;
  size_t before = dlg.commands.size();
  ui.Click(dlg, ids.apply);
  ASSERT_EQ(log.size(), 1u);
  EXPECT_EQ(log[0], 1000 + BN_CLICKED);
  EXPECT_EQ(dlg.commands.size(), before + 1);
  apply.EnableWindow(false);
  EXPECT_FALSE(apply.IsWindowEnabled());
  ui.Click(dlg, ids.apply);
  EXPECT_EQ(log.size(), 1u) << "a disabled button takes no click";
  apply.UnsubclassWindow();
  EXPECT_EQ(Window::PermanentOf(dlg.GetDlgItem(ids.apply)), nullptr);
}

TEST(DialogTest, EditFilterPasteHookFocusAndColours) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  FilteredEdit name;
  ASSERT_TRUE(name.SubclassDlgItem(ids.name, dlg));
  name.refuseDigits = true;
  ui.Type(dlg, ids.name, u"BET 77 K");
  EXPECT_EQ(name.GetWindowText(), u"BET  K");
  EXPECT_EQ(std::count(name.notices.begin(), name.notices.end(), EN_CHANGE), 6);
  // the change also reaches the dialog
  EXPECT_NE(std::find(dlg.commands.begin(), dlg.commands.end(), std::make_pair(ids.name, static_cast<int>(EN_CHANGE))),
            dlg.commands.end());

  name.allowPaste = false;
  ui.Paste(dlg, ids.name, u"zz");
  EXPECT_EQ(name.pastes, 1);
  EXPECT_EQ(name.GetWindowText(), u"BET  K");
  name.allowPaste = true;
  ui.Paste(dlg, ids.name, u"123");  // paste is not filtered by characters
  EXPECT_EQ(name.GetWindowText(), u"BET  K123");

  name.focus.clear();
  ui.Focus(dlg, ids.mass);
  ASSERT_FALSE(name.focus.empty());
  EXPECT_EQ(name.focus.back(), "out:" + std::to_string(ids.mass));
  ui.Focus(dlg, ids.name);
  EXPECT_EQ(name.focus.back(), "in:" + std::to_string(ids.mass));

  // posted kill-focus: the handler runs, the focus stays
  name.focus.clear();
  EXPECT_TRUE(name.PostKillFocus());
  ui.Process();
  ASSERT_EQ(name.focus.size(), 1u);
  EXPECT_EQ(name.focus[0], "out:0");
  EXPECT_TRUE(ui.HasFocus(dlg, ids.name));

  EXPECT_EQ(ui.Background(dlg, ids.name), Rgb(255, 255, 255));
  name.red = true;
  name.InvalidateWindow();
  EXPECT_EQ(ui.Background(dlg, ids.name), Rgb(255, 0, 0));
  name.red = false;
  name.SetBackgroundColor(Rgb(0, 0, 255));
  EXPECT_EQ(ui.Background(dlg, ids.name), Rgb(0, 0, 255));
  name.ResetBackgroundColor();
  EXPECT_EQ(ui.Background(dlg, ids.name), Rgb(255, 255, 255));

  // limits, upper case, password
  name.SetWindowText(u"");
  name.SetLimitText(4);
  name.ModifyStyle(0, ES_UPPERCASE);
  name.refuseDigits = false;
  ui.Type(dlg, ids.name, u"abcdef");
  EXPECT_EQ(name.GetWindowText(), u"ABCD");
  name.SetSel(0, -1);
  int a = -1, b = -1;
  name.GetSel(a, b);
  EXPECT_EQ(a, 0);
  EXPECT_EQ(b, 4);

  // multi-line text keeps Windows line ends in and out
  Window* notes = dlg.GetDlgItem(ids.notes);
  notes->SetWindowText(u"line 1\r\nline 2");
  EXPECT_EQ(notes->GetWindowText(), u"line 1\r\nline 2");
  EXPECT_TRUE(static_cast<Edit*>(notes)->IsMultiLine());
}

TEST(DialogTest, ComboAndListBoxesKeepItemData) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  auto* gas = dynamic_cast<ComboBox*>(dlg.GetDlgItem(ids.gas));
  ASSERT_TRUE(gas);
  EXPECT_FALSE(gas->IsEditable());
  EXPECT_EQ(gas->AddString(u"N2"), 0);
  EXPECT_EQ(gas->AddString(u"Ar"), 1);
  EXPECT_EQ(gas->InsertString(0, u"CO2"), 0);
  gas->SetItemData(2, 42);
  EXPECT_EQ(gas->GetCurSel(), -1);
  EXPECT_EQ(gas->FindStringExact(-1, u"ar"), 2);
  EXPECT_EQ(gas->GetItemData(gas->FindStringExact(-1, u"AR")), 42);
  EXPECT_EQ(gas->GetItemData(7), 0);
  size_t before = dlg.commands.size();
  gas->SetCurSel(1);
  EXPECT_EQ(gas->GetLBText(gas->GetCurSel()), u"N2");
  EXPECT_EQ(dlg.commands.size(), before) << "program changes report no selection change";
  EXPECT_EQ(gas->DeleteString(0), 2);

  auto* ports = dynamic_cast<ListBox*>(dlg.GetDlgItem(ids.ports));
  ASSERT_TRUE(ports);
  EXPECT_TRUE(ports->IsMultiSelect());
  for (int i = 1; i <= 4; ++i) ports->SetItemData(ports->AddString(u"Port " + std::u16string(1, char16_t(u'0' + i))), i * 10);
  ports->SetSel(1, true);
  ports->SetSel(3, true);
  EXPECT_EQ(ports->GetSelCount(), 2);
  EXPECT_EQ(ports->GetSelItems(), (std::vector<int>{1, 3}));
  EXPECT_EQ(ports->GetItemData(3), 40);
  ports->SetSel(-1, false);
  EXPECT_EQ(ports->GetSelCount(), 0);
  EXPECT_EQ(ports->GetText(0), u"Port 1");
}

namespace {
struct SampleSaved {
  int number;
  std::u16string name;
};
class MessageWindow : public Static {
 public:
  std::vector<unsigned> messages;

 protected:
  void OnMessage(unsigned m, int64_t a, int64_t b) override { messages.push_back(m + static_cast<unsigned>(a + b)); }
};
}  // namespace

TEST(DialogTest, PostedMessagesTimersAndIdle) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  MessageWindow target;
  ASSERT_TRUE(target.Create(dlg, 500, u"", {0, 0, 10, 10}));
  std::vector<SampleSaved> got;
  target.OnPosted<SampleSaved>([&](const SampleSaved& s) { got.push_back(s); });
  EXPECT_TRUE(target.Post(SampleSaved{3, u"a"}));
  EXPECT_TRUE(target.PostMessage(1334, 2, 1));
  EXPECT_TRUE(got.empty()) << "posted, not sent";
  ui.Process();
  ASSERT_EQ(got.size(), 1u);
  EXPECT_EQ(got[0].number, 3);
  EXPECT_EQ(target.messages, (std::vector<unsigned>{1337}));
  // a message posted to a window destroyed before delivery is dropped
  EXPECT_TRUE(target.Post(SampleSaved{4, u"b"}));
  target.DestroyWindow();
  ui.Process();
  EXPECT_EQ(got.size(), 1u);
  EXPECT_FALSE(target.Post(SampleSaved{5, u"c"}));

  int once = 0, periodic = 0;
  Timer t1, t2;
  t1.Start(0, false, [&] { ++once; });
  t2.Start(1, true, [&] {
    if (++periodic == 3) t2.Stop();
  });
  // Until both fired, a minute at most: a loaded machine only takes longer.
  for (int i = 0; i < 60000 && (periodic < 3 || once < 1); ++i) {
    ui.Process();
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  EXPECT_EQ(once, 1);
  EXPECT_EQ(periodic, 3);
  EXPECT_FALSE(t2.IsActive());
}

TEST(DialogTest, MessageBoxesAreAnsweredFromTheScript) {
  UiHarness ui;
  ui.AnswerNextMessageBox(IDNO);
  ui.AnswerNextMessageBox([](const MessageBoxInfo& info) { return info.type == (MB_YESNOCANCEL | MB_ICONQUESTION) ? IDCANCEL : IDOK; });
  EXPECT_EQ(MessageBox(nullptr, u"Save the sample file?", u"zadoravo", MB_YESNO), IDNO);
  EXPECT_EQ(MessageBox(nullptr, u"Close?", u"zadoravo", MB_YESNOCANCEL | MB_ICONQUESTION), IDCANCEL);
  EXPECT_EQ(MessageBox(nullptr, u"Not asked for", u"zadoravo", MB_OK), IDCANCEL);
  ASSERT_EQ(ui.MessageBoxesShown().size(), 3u);
  EXPECT_EQ(ui.MessageBoxesShown()[0].text, u"Save the sample file?");
  ASSERT_EQ(ui.Unscripted().size(), 1u);
}

TEST(MenuTest, CommandsOpeningsUpdateUiAndAccelerators) {
  UiHarness ui;
  Ids ids;
  RecordingDialog frame(ids.dlg);
  ASSERT_TRUE(frame.Create());
  ui.Show(frame);
  Menu menu;
  ASSERT_TRUE(menu.LoadMenu(Id("IDR_PLAT_MENU")));
  ASSERT_TRUE(menu.AttachTo(&frame));
  std::vector<std::pair<int, CommandSource>> commands;
  std::vector<int> openings;
  bool mayOpen = false;  // what the update-UI of the File popup decides
  menu.SetCommandHandler([&](int id, CommandSource s) { commands.emplace_back(id, s); });
  menu.SetOpenHandler([&](int i) {
    openings.push_back(i);
    if (i == 0) menu.EnableItem(Id("ID_PLAT_FILE_SAVE"), mayOpen);  // update-UI on opening
  });
  EXPECT_EQ(menu.GetPopupCount(), 2);
  EXPECT_EQ(menu.GetPopupText(1), u"&View");
  EXPECT_TRUE(menu.HasItem(Id("ID_PLAT_VIEW_UNITS"))) << "nested popups are searched";
  EXPECT_TRUE(menu.IsItemChecked(Id("ID_PLAT_VIEW_LOG")));
  EXPECT_FALSE(menu.IsItemEnabled(Id("ID_PLAT_FILE_SAVE")));
  EXPECT_FALSE(menu.Choose(Id("ID_PLAT_FILE_SAVE"))) << "greyed";
  EXPECT_TRUE(commands.empty());

  ASSERT_TRUE(menu.LoadAccelerators(Id("IDR_PLAT_ACCEL")));
  ui.Focus(frame, ids.name);
  // An accelerator first lets the update-UI of its popup decide, as an
  // opening would: Ctrl+S greyed there does nothing; F8 and Ctrl+O run
  // their commands.
  ui.SendKeys('S', true);
  EXPECT_TRUE(commands.empty());
  EXPECT_EQ(openings, (std::vector<int>{-1, 0}));
  ui.SendKeys(VK_F1 + 7);
  ui.SendKeys('O', true);
  ASSERT_EQ(commands.size(), 2u);
  EXPECT_EQ(commands[0].first, Id("ID_PLAT_VIEW_LOG"));
  EXPECT_EQ(commands[0].second, CommandSource::Accelerator);
  EXPECT_EQ(commands[1].first, Id("ID_PLAT_FILE_OPEN"));
  // Enabled since the menu was last opened: the key works without opening it.
  commands.clear();
  mayOpen = true;
  ui.SendKeys('S', true);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, Id("ID_PLAT_FILE_SAVE"));
  EXPECT_EQ(commands[0].second, CommandSource::Accelerator);
  commands.clear();
  openings.clear();
  menu.AnnounceOpening(0);
  EXPECT_EQ(openings, (std::vector<int>{-1, 0}));
  EXPECT_TRUE(menu.IsItemEnabled(Id("ID_PLAT_FILE_SAVE")));
  EXPECT_TRUE(menu.Choose(Id("ID_PLAT_FILE_SAVE")));
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].first, Id("ID_PLAT_FILE_SAVE"));
  EXPECT_EQ(commands[0].second, CommandSource::Menu);
  menu.CheckItem(Id("ID_PLAT_VIEW_LOG"), false);
  EXPECT_FALSE(menu.IsItemChecked(Id("ID_PLAT_VIEW_LOG")));
  EXPECT_TRUE(menu.AppendItem(0, 777, u"&Recent file"));
  EXPECT_TRUE(menu.Choose(777));
  EXPECT_EQ(commands.back().first, 777);
  EXPECT_TRUE(menu.RemoveItem(777));
  EXPECT_FALSE(menu.HasItem(777));
}

TEST(ScreenshotTest, SampleDialogGrabbedAsPng) {
  UiHarness ui;
  Ids ids;
  RecordingDialog dlg(ids.dlg);
  ASSERT_TRUE(dlg.Create());
  ui.Show(dlg);
  ui.Type(dlg, ids.name, u"Alumina 12");
  ui.Type(dlg, ids.mass, u"0.1523");
  ui.Click(dlg, ids.degas);
  ui.Click(dlg, ids.unitG);
  auto* gas = static_cast<ComboBox*>(dlg.GetDlgItem(ids.gas));
  gas->AddString(u"N2 at 77 K");
  gas->SetCurSel(0);
  auto* ports = static_cast<ListBox*>(dlg.GetDlgItem(ids.ports));
  ports->AddString(u"Port 1");
  ports->AddString(u"Port 2");
  ports->SetSel(0, true);
  dlg.GetDlgItem(ids.notes)->SetWindowText(u"Degassed 3 h at 300 °C.");
  std::string path = UiHarness::OutputPath("platform-sample-dialog.png");
  ASSERT_TRUE(ui.Grab(dlg, path));
  std::ifstream png(path, std::ios::binary);
  char sig[8] = {};
  png.read(sig, 8);
  EXPECT_EQ(std::string(sig + 1, 3), "PNG");
}

namespace {

// Windows that write down the destroy notices they hear.
using NoticeLog = std::vector<std::string>;

class NoticedFrame : public MainFrame {
 public:
  explicit NoticedFrame(NoticeLog& log) : log_(log) {}

 protected:
  void OnDestroy() override { log_.push_back("frame"); }

 private:
  NoticeLog& log_;
};

class NoticedButton : public Button {
 public:
  NoticedButton(NoticeLog& log, std::string name) : log_(log), name_(std::move(name)) {}

 protected:
  void OnDestroy() override { log_.push_back(name_); }

 private:
  NoticeLog& log_;
  std::string name_;
};

class NoticedEdit : public Edit {
 public:
  NoticedEdit(NoticeLog& log) : log_(log) {}

 protected:
  void OnDestroy() override { log_.push_back("dialog.edit"); }

 private:
  NoticeLog& log_;
};

// A modeless dialog that deletes itself once its window is gone, as the
// program's message windows do: later (from the event queue) or at once.
class SelfDeletingDialog : public Dialog {
 public:
  SelfDeletingDialog(int id, Window* owner, NoticeLog& log, int& deleted, bool atOnce)
      : Dialog(id, owner), log_(log), deleted_(deleted), atOnce_(atOnce), edit_(log) {}
  ~SelfDeletingDialog() override { ++deleted_; }

 protected:
  bool OnInitDialog() override {
    edit_.SubclassDlgItem(Ids().name, *this);
    return Dialog::OnInitDialog();
  }
  void OnDestroy() override {
    log_.push_back("dialog");
    if (atOnce_) delete this;
    else CallLater([this] { delete this; });
  }

 private:
  NoticeLog& log_;
  int& deleted_;
  bool atOnce_;
  NoticedEdit edit_;
};

}  // namespace

// A frame that goes with a modeless dialog still open: the dialog is
// destroyed first, as an owned window is, and then deleted, once; every
// window of both trees hears of its end once, the window before its
// children; destroying the frame a second time says nothing more.
TEST(WindowTeardownTest, OwnedModelessDialogAndChildrenHearTheirEndOnce) {
  for (bool atOnce : {false, true}) {
    SCOPED_TRACE(atOnce ? "deleted at once" : "deleted later");
    UiHarness ui;
    NoticeLog log;
    int deleted = 0;
    {
      NoticedFrame frame(log);
      ASSERT_TRUE(frame.Create(u"zadoravo"));
      ui.Show(frame);
      NoticedButton button(log, "frame.button");
      ASSERT_TRUE(button.Create(frame, 501, u"Go", {10, 10, 90, 40}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
      auto* dlg = new SelfDeletingDialog(Ids().dlg, &frame, log, deleted, atOnce);
      ASSERT_TRUE(dlg->Create());
      ui.Process();
      ASSERT_TRUE(dlg->Exists());
      frame.DestroyWindow();
      ui.Process();
      // A dialog deleted at once takes its edit's object with it: that
      // object is gone before its turn comes.
      const NoticeLog heard = atOnce ? NoticeLog{"dialog", "frame", "frame.button"}
                                     : NoticeLog{"dialog", "dialog.edit", "frame", "frame.button"};
      EXPECT_EQ(log, heard);
      EXPECT_EQ(deleted, 1);
      EXPECT_FALSE(button.Exists());
      frame.DestroyWindow();
    }
    ui.Process();
    EXPECT_EQ(log.size(), atOnce ? 3u : 4u);
    EXPECT_EQ(deleted, 1);
  }
}

// A child destroyed on its own hears of it once, and not again when its
// parent goes later.
TEST(WindowTeardownTest, AChildHearsItsEndOnceHoweverItGoes) {
  UiHarness ui;
  NoticeLog log;
  NoticedFrame frame(log);
  ASSERT_TRUE(frame.Create(u"zadoravo"));
  NoticedButton first(log, "first"), second(log, "second");
  ASSERT_TRUE(first.Create(frame, 501, u"1", {10, 10, 90, 40}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
  ASSERT_TRUE(second.Create(frame, 502, u"2", {10, 50, 90, 80}, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON));
  first.DestroyWindow();
  EXPECT_EQ(log, (NoticeLog{"first"}));
  frame.DestroyWindow();
  EXPECT_EQ(log, (NoticeLog{"first", "frame", "second"}));
  EXPECT_FALSE(second.Exists());
}
