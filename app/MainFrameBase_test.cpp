#include "app/MainFrameBase.h"

#include <gtest/gtest.h>

#include "app/AppDocumentShell.h"
#include "core/Log.h"
#include "forms/Container.h"
#include "forms/QdEditor.h"
#include "forms/QdMenu.h"
#include "forms/QdNumericEditField.h"
#include "reports/python/PyManager.h"
#include "platform/FileSystem.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDrop.h"
#include "platform/ui/WindowPlacement.h"
#include "platform/ui/testing/UiHarness.h"
#include "services/ProfileFile.h"

using plat::testing::UiHarness;

namespace {

int Id(const char* name) { return static_cast<int>(plat::Resources().Define(name, -9999)); }

CFileSpec Stored(const std::string& native) { return CFileSpec(CStr(plat::StoredPath(native))); }

// The frame with its open command replaced by a record of what it was asked to open.
class CRecordingFrame : public CMainFrameBase {
 public:
  std::vector<CFileSpec> opened;
  void OpenFiles(const std::vector<CFileSpec>& files) override { opened = files; }
};

struct Frame {
  CRecordingFrame main;
  Frame() {
    plat::EnsureGuiApplication();
    CMainFrameBase::ResetProgramClosingForTests();
    main.CreateFrame(CFileSpec(u"Z:\\nonexistent-folder\\"));
    plat::SetMainWindow(&main);
  }
  ~Frame() {
    plat::SetMainWindow(nullptr);
    // The close sequence closes the log front end; later tests start afresh.
    ResetLogFrontEndForTests();
  }
};

class Transfer : public IPendingTransfer {
 public:
  std::vector<unsigned> completed;
  void CompletePendingTransfer(unsigned m) override { completed.push_back(m); }
};

struct Record : CDataContainer {
  CFmtNum fmt{0, 1000, 10, SNumFormatSpec{10, 3, 0}, SNumFormatSpec{10, 3, 0}, NoUnits()};
  TFormattedNumeric<double> pressure{&fmt, 12.5};
  CStr operatorName = u"K. Ito";
  void Serialize(SStreamRef& ref, uint8_t) override {
    ::Serialize(ref, pressure);
    ::Serialize(ref, operatorName);
  }
};

class DocFrame : public CContainer {
 public:
  DocFrame(CMainFrameBase& main, Record& r) : main_(main), rec_(r) {}
  ~DocFrame() override { main_.RemoveModelessOwner(this); }
  bool refuse = false;
  CQdEditor* page = nullptr;
  bool CreateContents() override {
    CContainer::CreateContents();
    page = new CQdEditor(Id("IDD_FRAMES_VIEW"), this, &rec_, CFileSpec());
    page->SetTitle(u"Conditions");
    page->AddTextEditField(rec_.operatorName, 40, 0x20, Id("IDC_FR_OPERATOR"), Id("IDC_FR_OPERATOR_LABEL"));
    page->AddField(new CQdNumericEditField<double>(Id("IDC_FR_PRESSURE"), rec_.pressure, Id("IDC_FR_PRESSURE_LABEL"),
                                                   Id("IDC_FR_PRESSURE_UNIT")));
    page->InitFields();
    ShowPage(0);
    SetWindowText(u"ALUMINA 12.SMP");
    main_.AddModelessOwner(this);
    return true;
  }
  bool CanClose() override { return !refuse; }
  void OnDestroying() override {
    main_.RemoveModelessOwner(this);
    CContainer::OnDestroying();
  }

 private:
  CMainFrameBase& main_;
  Record& rec_;
};

}  // namespace

TEST(MainFrameBaseTest, RestoresTheSavedPlacement) {
  UiHarness ui;
  plat::testing::TempDir dir;
  CFileSpec ini = Stored(dir.Path() + "/zadoravo.ini");
  ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"MainWinPos", u"1 0 1 -1 -1 -8 -8 30 40 830 640"));
  {
    Frame f;
    f.main.RestoreWindowPosition(ini);
    ui.Process();
    EXPECT_TRUE(f.main.IsWindowVisible());
    plat::WindowPlacement p;
    ASSERT_TRUE(plat::GetWindowPlacement(f.main, p));
    EXPECT_EQ(p.showCmd, unsigned(plat::SW_SHOWNORMAL));
    EXPECT_EQ(p.normalPosition, (plat::Rect{30, 40, 830, 640}));
    EXPECT_EQ(f.main.GetPlacementKeeper().GetPlacement().length, 44u);
    // Moved by the user, then closed: the close stores the new place, open flag 1.
    f.main.MoveWindow({50, 60, 50 + 700, 60 + 500});
    ui.Process();
    f.main.SendClose();
    EXPECT_FALSE(f.main.Exists());
  }
  CStr text;
  NProfile::GetString(ini, u"private", u"MainWinPos", u"", text, 512);
  EXPECT_EQ(text.Left(6), CStr(u"1 0 1 ")) << text.ToUtf8();
  {
    Frame f;
    f.main.RestoreWindowPosition(ini);
    ui.Process();
    plat::WindowPlacement p;
    ASSERT_TRUE(plat::GetWindowPlacement(f.main, p));
    EXPECT_EQ(f.main.GetPlacementKeeper().GetPlacement().normalPosition, p.normalPosition);
  }
  // A maximised placement (show command 3) comes back maximised; fewer than
  // eleven integers change only what they hold.
  ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"MainWinPos", u"1 0 3 -1 -1 -8 -8 10 20 810 620"));
  {
    Frame f;
    f.main.RestoreWindowPosition(ini);
    ui.Process();
    plat::WindowPlacement p;
    ASSERT_TRUE(plat::GetWindowPlacement(f.main, p));
    EXPECT_EQ(p.showCmd, unsigned(plat::SW_SHOWMAXIMIZED));
  }
  ASSERT_TRUE(NProfile::WriteString(ini, u"private", u"MainWinPos", u"0 0 1"));
  CAutoReposition partial(ini, u"private", u"MainWinPos", 5);
  EXPECT_TRUE(partial.IsFound());
  EXPECT_EQ(partial.GetOpenFlag(), 0);
  EXPECT_EQ(partial.GetPlacement().normalPosition, (plat::Rect{}));
}

TEST(MainFrameBaseTest, TransfersArriveOnlyAsTypedMessages) {
  UiHarness ui;
  Frame f;
  auto t = std::make_shared<Transfer>();
  // A forged number in the parameter is never taken for an object.
  EXPECT_TRUE(f.main.PostMessage(1530, 0, 0x12345678));
  ui.Process();
  EXPECT_TRUE(t->completed.empty());
  EXPECT_TRUE(f.main.PostTransfer(1530, t));
  EXPECT_FALSE(f.main.PostTransfer(1600, t)) << "outside the transfer range";
  ui.Process();
  EXPECT_EQ(t->completed, std::vector<unsigned>{1530});
  EXPECT_TRUE(f.main.PostMessage(1336, 0, 0));  // a unit kind that does not exist
  ui.Process();
  EXPECT_TRUE(f.main.Exists());
}

TEST(MainFrameBaseTest, DroppedFilesOpenOnlyKnownKindsWithTheirCase) {
  UiHarness ui;
  Frame f;
  f.main.RegisterFileType(300, 300, u"*.SMP", true, true);
  f.main.RegisterFileType(300, 1021, u"*.STB", false, false);
  f.main.RegisterFileType(300, 999, u"*.smp", false, false);
  EXPECT_EQ(f.main.GetFamilies().at(300).size(), 2u) << "the same wildcard in other case keeps the first type";
  EXPECT_EQ(f.main.GetFamilies().at(300).begin()->typeId, 300);
  f.main.RegisterFileType(501, 501, u"*.SMP", true, true);
  EXPECT_EQ(f.main.GetFamilies().at(501).size(), 1u);
  ui.Show(f.main);
  ASSERT_TRUE(plat::SimulateFileDrop(f.main, {"/tmp/a.SMP", "/tmp/b.Smp", "/tmp/c.TXT", "/tmp/d.STB"}));
  ASSERT_EQ(f.main.opened.size(), 2u) << "b.Smp has the case of no wildcard";
  EXPECT_EQ(f.main.opened[0].GetFileName(), CStr(u"a.SMP"));
  EXPECT_EQ(f.main.opened[1].GetFileName(), CStr(u"d.STB"));
  f.main.opened.push_back(CFileSpec(u"Z:\\x.SMP"));
  ASSERT_TRUE(plat::SimulateFileDrop(f.main, {"/tmp/only.Smp", "/tmp/x.txt"}));
  EXPECT_TRUE(f.main.opened.empty()) << "a drop of unknown kinds opens an empty list";
  EXPECT_TRUE(f.main.IsSampleWildcard(CFileSpec(u"Z:\\x\\y.smp")));
  EXPECT_EQ(f.main.GetFileTypeFlags(777), 0u);
  f.main.SetFileTypeFlags(300, 7);
  f.main.SetFileTypeFlags(625, 774);
  EXPECT_EQ(f.main.combinedCommandFlags, 7u | 774u);
  // The document layer asks the flags of one type through the shell.
  CAppDocumentShell shell;
  EXPECT_EQ(shell.GetFileTypeFlagsOf(625), 774u);
  EXPECT_EQ(shell.GetFileTypeFlagsOf(300), 7u);
  EXPECT_EQ(shell.GetFileTypeFlagsOf(777), 0u);
  EXPECT_EQ(GetReportFrameResourceId(2), 201);
  EXPECT_EQ(GetReportFrameResourceId(3), 200);
}

TEST(MainFrameBaseTest, CloseAsksContainersAndNeverDropsUnsavedEdits) {
  UiHarness ui;
  Frame f;
  ui.Show(f.main);
  Record r1, r2;
  auto* a = new DocFrame(f.main, r1);
  auto* b = new DocFrame(f.main, r2);
  ASSERT_TRUE(a->CreateFrame({}, &f.main));
  ASSERT_TRUE(b->CreateFrame({}, &f.main));
  a->ShowFrame(true);
  b->ShowFrame(true);
  EXPECT_EQ(f.main.GetContainers().size(), 2u);
  f.main.AddModelessOwner(a);
  EXPECT_EQ(f.main.GetContainers().size(), 2u) << "listed once";

  // A plain close stops at a container that refuses; the program stays.
  b->refuse = true;
  f.main.SendClose();
  ui.Process();
  EXPECT_TRUE(f.main.Exists());
  EXPECT_TRUE(b->Exists());
  EXPECT_FALSE(CMainFrameBase::IsProgramClosing());
  // a agreed and closed.
  EXPECT_EQ(f.main.GetContainers().size(), 1u);

  // A forced close with a refusing container that holds unsaved edits: the
  // edits are not thrown away, the program stays open.
  b->SetModified(true);
  ui.AnswerNextMessageBox(plat::IDOK);
  f.main.PostClose(1990);
  ui.Process();
  EXPECT_TRUE(f.main.Exists());
  EXPECT_TRUE(b->Exists());
  EXPECT_EQ(r2.pressure.GetValue(), 12.5);
  // Without unsaved edits the forced close goes on.
  b->SetModified(false);
  ui.AnswerNextMessageBox(plat::IDOK);
  f.main.PostClose(1990);
  ui.Process();
  EXPECT_TRUE(CMainFrameBase::IsProgramClosing());
  EXPECT_FALSE(f.main.Exists());
  delete a;
  delete b;
  CMainFrameBase::ResetProgramClosingForTests();
}

TEST(MainFrameBaseTest, ScreenshotOfTheMainFrameWithAFormView) {
  UiHarness ui;
  Frame f;
  f.main.MoveWindow({0, 0, 900, 620});
  Record r;
  DocFrame doc(f.main, r);
  ASSERT_TRUE(doc.CreateFrame({10, 10, 640, 470}, &f.main));
  doc.ShowFrame(true);
  ui.Show(f.main);
  doc.ActivateFrame();
  f.main.SetStatusText(u"Ready");
  ui.Process();
  std::string png = UiHarness::OutputPath("main-frame-form-view.png");
  EXPECT_TRUE(ui.Grab(f.main, png));
  EXPECT_TRUE(CFileSpec(CStr(plat::StoredPath(png))).FileExists());
}

TEST(MainFrameBaseTest, TheCloseRemovesOnlyTheFramesMenuCommandsAndTheSessionAsksTheUnits) {
  UiHarness ui;
  Frame f;
  CQdMenu menu;
  ASSERT_TRUE(menu.LoadMenu(128));
  ASSERT_TRUE(menu.AttachToFrame(&f.main, [] { return false; }));
  // Another owner's older subscription of a command the frame serves too.
  int otherSaveAll = 0;
  int owner = 0;
  menu.AddCommand([&](zEvent*) { return ++otherSaveAll; }, &owner, ID_FILE_SAVE_ALL);
  f.main.SetMenu(&menu);
  ASSERT_EQ(f.main.FinishCreate(), 1);
  f.main.SetExportFunctions({{2, [](const std::vector<CFileSpec>&, CReportDest*, CExportOptions*) { return true; }}});
  EXPECT_EQ(f.main.GetExportFunctions().size(), 1u);
  EXPECT_TRUE(CPyManager::IsPythonHomeSet());
  EXPECT_TRUE(CPyManager::GetPythonHome().IsEmpty()) << "the interpreter's own default";

  menu.FireCommand(&f.main, ID_FILE_SAVE_ALL);
  EXPECT_EQ(otherSaveAll, 0) << "the frame's newer subscription answers first";
  // The desktop session may end: no start-up unit is busy.
  EXPECT_TRUE(plat::QuerySessionEnd());

  ui.Show(f.main);
  f.main.SendClose();
  EXPECT_FALSE(f.main.Exists());
  EXPECT_TRUE(CMainFrameBase::IsProgramClosing());
  menu.FireCommand(&f.main, ID_FILE_SAVE_ALL);
  EXPECT_EQ(otherSaveAll, 1) << "the frame's subscriptions went, the other owner's stayed";
  EXPECT_TRUE(plat::QuerySessionEnd()) << "no query once the frame has closed";
  CMainFrameBase::ResetProgramClosingForTests();
}
