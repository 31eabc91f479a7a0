#include "documents/ui/DocumentContainer.h"
#include "documents/DocumentShell.h"
#include "forms/QdEditor.h"
#include "forms/TabPanel.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fstream>
#include <functional>

#include "core/Log.h"
#include "core/Meta.h"
#include "documents/SampleLog.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/TimeDate.h"
#include "documents/testing/TestSample.h"
#include "documents/ui/testing/SelectorTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/Application.h"
#include "platform/ui/MainFrame.h"
#include "platform/ui/testing/UiHarness.h"

using plat::testing::UiHarness;
using samptest::CTestSample;

namespace {

class ContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    log = seltest::InstallRecordingLog();
    shell->dataDir.SetFolder(CFileSpec::FromNative(dir.Path()).GetFullPath());
    InstallDocumentShell(shell);
    fs = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    plat::EnsureGuiApplication();
    main.Create(u"zadoravo", {0, 0, 900, 640});
    plat::SetMainWindow(&main);
    path = CFileSpec::FromNative(dir.File("s.SMP"));
  }
  void TearDown() override {
    CDocumentContainer::SetForeignFileQuestion(nullptr);
    CDocumentContainer::SetSaveAsHandler(nullptr);
    plat::SetMainWindow(nullptr);
    fs.reset();
    InstallDocumentShell(nullptr);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  // A saved sample file, with the application name given.
  void MakeFile(const char* app) {
    CTestSample s(path, HRX_EDIT);
    s.InitNew();
    ASSERT_TRUE(s.SaveAs(path));
    if (CSubsetFile* f = s.GetSubsetFile()) {
      f->SetAttribute(FATTR_APP_NAME, CStr::FromUtf8(app));
      f->Flush();
    }
  }
  std::unique_ptr<CDocumentContainer> Open() {
    auto c = std::make_unique<CDocumentContainer>(new CTestSample(path, HRX_EDIT), true);
    EXPECT_TRUE(c->Create({0, 0, 600, 400}, &main));
    return c;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<seltest::CShell> shell = std::make_shared<seltest::CShell>();
  seltest::SLogHandles log;
  std::unique_ptr<CFileSubsystem> fs;
  plat::MainFrame main;
  CFileSpec path;
  UiHarness ui;
};

TEST_F(ContainerTest, SavingAnExistingFileWritesItsApplicationName) {
  MakeFile("");
  auto c = Open();
  EXPECT_FALSE(c->GetSaveButton().IsWindowEnabled());
  c->SetModified(true);
  EXPECT_TRUE(c->GetSaveButton().IsWindowEnabled());
  bool asked = false;
  CDocumentContainer::SetForeignFileQuestion([&](CDocumentContainer&, const CStr&) { return asked = true; });
  EXPECT_TRUE(c->Save(true));
  EXPECT_FALSE(asked);  // an empty application name never asks
  EXPECT_FALSE(c->IsModified());
  EXPECT_EQ(CFileManager::Get()->GetCachedAttribute(path, FATTR_APP_NAME).Std(), u"Zadoravo");
  EXPECT_NE(std::u16string(c->GetWindowText()).find(u"s.SMP"), std::u16string::npos);
  EXPECT_TRUE(ui.Grab(*c, UiHarness::OutputPath("document-container.png")));
}

// The title is the path and the program that wrote the file (its
// application name, else its second name); the sample's id does not name
// the window.
TEST_F(ContainerTest, TheTitleNamesTheApplicationThatWroteTheFile) {
  MakeFile("Zadoravo");
  auto c = Open();
  auto* sample = dynamic_cast<CSampleBase*>(c->GetRecord());
  ASSERT_NE(sample, nullptr);
  const std::u16string label = u" " + CStr(2161u).Std() + u" ";
  const std::u16string title = c->GetWindowText();
  EXPECT_NE(title.find(u"s.SMP" + label + u"Zadoravo"), std::u16string::npos) << plat::Utf16ToUtf8(title);
  sample->GetSampleInfo()->SetDescription(CStr(u"Lot 7"));
  c->SetModified(true);
  EXPECT_EQ(std::u16string(c->GetWindowText()).find(u"Lot 7"), std::u16string::npos);
  EXPECT_TRUE(c->Save(true));
  EXPECT_NE(std::u16string(c->GetWindowText()).find(label + u"Zadoravo"), std::u16string::npos);
  // Attribute 8 names the program when attribute 0 is empty.
  c.reset();
  {
    CTestSample s(path, HRX_EDIT);
    CSubsetFile* f = s.GetSubsetFile();
    ASSERT_NE(f, nullptr);
    f->SetAttribute(FATTR_APP_NAME, CStr());
    f->SetAttribute(FATTR_SECOND_NAME, CStr(u"Zadoravo Classic"));
    f->Flush();
  }
  c = Open();
  EXPECT_NE(std::u16string(c->GetWindowText()).find(label + u"Zadoravo Classic"), std::u16string::npos)
      << plat::Utf16ToUtf8(c->GetWindowText());
}

// The window's icon follows the family of the application that wrote the
// file; a file of no registered kind gets the plain document icon.
TEST_F(ContainerTest, TheIconFollowsTheFamilyOfTheFile) {
  fs->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  fs->RegisterFileKind(SFileKind(0, CStr(u"Chemi"), 1));
  const struct {
    const char* app;
    unsigned icon;
  } cases[] = {{"Zadoravo", 201}, {"Chemi", 202}, {"Nobody", 200}};
  for (const auto& k : cases) {
    SCOPED_TRACE(k.app);
    MakeFile(k.app);
    auto c = Open();
    EXPECT_EQ(c->FrameIconId(), k.icon);
  }
}

// Without reports to run, the Report button of a saved sample stays greyed
// unless the account may preview files not yet analysed.
TEST_F(ContainerTest, ReportButtonOfASampleWithoutReports) {
  MakeFile("Zadoravo");
  auto c = Open();
  ASSERT_NE(c->GetReportButton(), nullptr);
  EXPECT_FALSE(c->GetReportButton()->IsWindowEnabled());
}

// Another holder of the file changes the sample's status: the window's
// sample takes it (its attribute too), and the Report button follows, on
// for analysed data and off again for a new sample. A notice about another
// file does not reach the window.
TEST_F(ContainerTest, AStatusChangeByAnotherHolderReachesTheWindow) {
  // The program's flag word: analysed data (status bits 0 to 2) report.
  struct CFlagShell : seltest::CShell {
    uint16_t GetFileTypeFlags() override { return 7; }
  };
  auto flags = std::make_shared<CFlagShell>();
  flags->dataDir = shell->dataDir;
  InstallDocumentShell(flags);
  MakeFile("Zadoravo");
  auto c = Open();
  auto* sample = dynamic_cast<CSampleBase*>(c->GetRecord());
  ASSERT_NE(sample, nullptr);
  ASSERT_NE(c->GetReportButton(), nullptr);
  ASSERT_EQ(sample->GetStatus(), SAMPLE_STATUS_NEW);
  EXPECT_FALSE(c->GetReportButton()->IsWindowEnabled());
  struct COther : CBaseHrx {
  } other, elsewhere;
  CHrxHub* hub = CHrxHub::Get();
  const CFileSpec otherFile = CFileSpec::FromNative(dir.File("t.SMP"));
  const CHrxKey key = hub->HubRegister(&other, 0, path, HRX_HOLDER);
  const CHrxKey otherKey = hub->HubRegister(&elsewhere, 0, otherFile, HRX_HOLDER);
  ASSERT_FALSE(key.IsNull());
  ASSERT_FALSE(otherKey.IsNull());
  hub->EditDisableNotify(&elsewhere, otherKey, 1);
  EXPECT_EQ(sample->GetStatus(), SAMPLE_STATUS_NEW);
  hub->EditDisableNotify(&other, key, 1);
  EXPECT_EQ(sample->GetStatus(), 1);
  EXPECT_EQ(sample->GetSubsetFile()->GetAttribute(FATTR_STATUS).Std(), u"1");
  EXPECT_TRUE(c->GetReportButton()->IsWindowEnabled());
  hub->EditDisableNotify(&other, key, SAMPLE_STATUS_NEW);
  EXPECT_EQ(sample->GetStatus(), SAMPLE_STATUS_NEW);
  EXPECT_FALSE(c->GetReportButton()->IsWindowEnabled());
  hub->UnregisterAll(&other);
  hub->UnregisterAll(&elsewhere);
}

struct SEvents : IContainerObserver {
  std::vector<int> seen;
  void OnContainerEvent(int event, CContainer*) override { seen.push_back(event); }
};

// Child containers open beside their parent, count their changes as the
// parent's, close with their owning page or with the parent, and observers
// hear of saves and closes.
TEST_F(ContainerTest, ChildContainersAndObservers) {
  MakeFile("Zadoravo");
  auto c = Open();
  SEvents parentEvents, childEvents;
  c->AddObserver(&parentEvents);
  // A page of the container owns the first child.
  auto* ownerA = new CQdEditor(31200, c.get(), nullptr, CFileSpec());
  c->AddPage(ownerA);
  const int a = c->AddChild(ownerA, nullptr);
  const int b = c->AddChild(nullptr, nullptr);
  ASSERT_EQ(a, 0);
  ASSERT_EQ(b, 1);
  ASSERT_EQ(c->GetChildCount(), 2);
  auto* child = dynamic_cast<CDocumentContainer*>(c->GetChild(a));
  ASSERT_NE(child, nullptr);
  child->AddObserver(&childEvents);
  EXPECT_EQ(child->GetParentContainer(), c.get());
  EXPECT_EQ(child->GetRootContainer(), c.get());
  EXPECT_EQ(child->GetOpenKind(), 2);
  EXPECT_EQ(child->GetMode(), CDocumentContainer::kModeChild);
  const plat::Rect pr = c->GetFrameRect(), cr = child->GetFrameRect();
  EXPECT_EQ(cr.left - pr.left, CContainer::kChildOffsetX);
  EXPECT_EQ(cr.top - pr.top, CContainer::kChildOffsetY);
  // A child's bar: OK hands its changes to the parent, Cancel asks.
  ASSERT_TRUE(child->GetSaveButton().Exists());
  EXPECT_EQ(child->GetSaveButton().GetDlgCtrlID(), ID_CONTAINER_SAVE);
  EXPECT_EQ(CStr(child->GetSaveButton().GetWindowText()).ToUtf8(), "OK");
  EXPECT_EQ(child->GetCloseButton().GetDlgCtrlID(), ID_CONTAINER_CLOSE);
  EXPECT_EQ(CStr(child->GetCloseButton().GetWindowText()).ToUtf8(), "&Cancel");
  EXPECT_TRUE(child->GetSaveButton().IsWindowEnabled());

  EXPECT_FALSE(c->IsModified());
  child->MarkModified();
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(c->Save(true));
  EXPECT_EQ(parentEvents.seen, (std::vector<int>{CContainer::kEventSaved}));

  // The owning page's children go with it; the others stay.
  c->CloseChildrenOf(ownerA);
  ui.Process();
  EXPECT_EQ(c->GetChildCount(), 1);
  EXPECT_EQ(childEvents.seen, (std::vector<int>{CContainer::kEventClosing}));
  c.reset();
  ui.Process();
  EXPECT_EQ(parentEvents.seen.back(), CContainer::kEventClosing);
}

// A child window edits a part of its parent's record in place: OK hands the
// change to the parent (marked, not yet saved), Cancel asks whether to keep
// it (yes), drop it (no: the page's data is put back) or stay open.
TEST_F(ContainerTest, AChildWindowHandsItsChangesToItsParentOrDropsThem) {
  MakeFile("Zadoravo");
  auto c = Open();
  auto* sample = dynamic_cast<CTestSample*>(c->GetRecord());
  ASSERT_NE(sample, nullptr);
  sample->info_->SetComment(CStr(u"as opened"));
  auto* owner = new CQdEditor(31200, c.get(), nullptr, CFileSpec());
  c->ShowPage(0, false);
  struct SOpened {
    CDocumentContainer* child;
    CQdEditor* page;
  };
  auto openChild = [&]() -> SOpened {
    const int index = c->AddChild(owner, nullptr);
    auto* child = dynamic_cast<CDocumentContainer*>(c->GetChild(index));
    EXPECT_NE(child, nullptr);
    if (!child) return {nullptr, nullptr};
    auto* page = new CQdEditor(31200, child, sample->info_.get(), CFileSpec());
    child->ShowPage(0, false);
    return {child, page};
  };
  auto edit = [&](SOpened o, const char16_t* text) {
    sample->info_->SetComment(CStr(text));
    o.page->SetModified(true);
  };
  auto comment = [&] { return sample->info_->GetComment().ToUtf8(); };
  auto asked = [&] {
    int n = 0;
    for (const auto& m : *log.shown) n += m.text.find("has been changed") != std::string::npos;
    return n;
  };

  struct SCase {
    const char* name;
    bool ok;          // OK pressed, else Cancel
    int answer;       // to question 1710: 0 yes, 1 no, 2 cancel; -1 not asked
    bool stays;       // the window is still open afterwards
    const char* kept;  // the record's text afterwards
    bool parentModified;
  };
  const SCase cases[] = {
      {"OK", true, -1, false, "by OK", true},
      {"Cancel, keep", false, 0, false, "by Cancel, keep", true},
      {"Cancel, drop", false, 1, false, "as opened", false},
      {"Cancel, stay", false, 2, true, "by Cancel, stay", false},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.name);
    c->SetModified(false);
    SOpened o = openChild();
    ASSERT_NE(o.child, nullptr);
    const CStr text = CStr::FromUtf8(std::string("by ") + k.name);
    sample->info_->SetComment(text);
    o.page->SetModified(true);
    const int before = asked();
    if (k.answer >= 0) log.answers->push_back(k.answer);
    (k.ok ? o.child->GetSaveButton() : o.child->GetCloseButton()).Click();
    ui.Process();
    EXPECT_EQ(asked() - before, k.answer >= 0 ? 1 : 0);
    EXPECT_EQ(c->GetChildCount(), k.stays ? 1 : 0);
    EXPECT_EQ(comment(), k.kept);
    if (k.stays) {
      EXPECT_TRUE(o.child->IsModified());
      EXPECT_TRUE(c->IsModified());  // through its open child
      o.page->RevertData();
      o.child->SetModified(false);
      c->DestroyChild(0);
      ui.Process();
      sample->info_->SetComment(CStr(u"as opened"));
    } else {
      EXPECT_EQ(c->IsModified(), k.parentModified);
    }
    sample->info_->SetComment(CStr(u"as opened"));
  }

  // OK without a change only closes the window.
  c->SetModified(false);
  SOpened o = openChild();
  o.child->GetSaveButton().Click();
  ui.Process();
  EXPECT_EQ(c->GetChildCount(), 0);
  EXPECT_FALSE(c->IsModified());

  // The page that opened a changed child goes: asked yes/no, then closed.
  o = openChild();
  edit(o, u"owner gone");
  log.answers->push_back(1);
  const int before = asked();
  delete owner;
  ui.Process();
  EXPECT_EQ(asked() - before, 1);
  EXPECT_EQ(c->GetChildCount(), 0);
  EXPECT_EQ(comment(), "as opened");
}

// A page whose fields can be put in error.
class CErrorPage : public CQdEditor {
 public:
  using CQdEditor::CQdEditor;
  bool HasFieldErrors() override { return error || CQdEditor::HasFieldErrors(); }
  bool error = false;
};

// A child window holds the file it shows for the hub: a part of its
// parent's record under the parent's file, a record of its own under that
// record's file; a child of a window without a record holds nothing.
TEST_F(ContainerTest, AChildWindowHoldsItsFileForTheHub) {
  MakeFile("Zadoravo");
  const CFileSpec otherPath = CFileSpec::FromNative(dir.File("t.SMP"));
  {
    CTestSample s(otherPath, HRX_EDIT);
    s.InitNew();
    ASSERT_TRUE(s.SaveAs(otherPath));
  }
  auto c = Open();
  CHrxHub* hub = CHrxHub::Get();
  auto* owner = new CQdEditor(31200, c.get(), nullptr, CFileSpec());
  c->ShowPage(0, false);
  auto* part = dynamic_cast<CDocumentContainer*>(c->GetChild(c->AddChild(owner, nullptr)));
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(hub->GetState(part, CHrxKey(0, path)), HRX_HOLDER);
  CTestSample other(otherPath, HRX_EDIT);
  ASSERT_TRUE(other.IsValid());
  auto* own = dynamic_cast<CDocumentContainer*>(c->GetChild(c->AddChild(owner, &other)));
  ASSERT_NE(own, nullptr);
  EXPECT_EQ(own->GetOpenKind(), 1);
  EXPECT_EQ(hub->GetState(own, CHrxKey(0, otherPath)), HRX_HOLDER);
  EXPECT_FALSE(hub->IsRegistered(own, CHrxKey(0, path)));
  EXPECT_TRUE(other.IsShownInContainer());
  EXPECT_FALSE(c->IsModified()) << "a record of its own on disk is no change";

  CDocumentContainer bare(nullptr, false);
  ASSERT_TRUE(bare.Create({0, 0, 400, 300}, &main));
  auto* orphan = bare.GetChild(bare.AddChild(nullptr, nullptr));
  ASSERT_NE(orphan, nullptr);
  std::vector<CHrxKey> keys;
  hub->GetKeys(dynamic_cast<CDocumentContainer*>(orphan), keys);
  EXPECT_TRUE(keys.empty());

  // Closed, a child holds nothing and its record is no longer shown.
  c->DestroyChild(1);
  ui.Process();
  EXPECT_FALSE(other.IsShownInContainer());
  EXPECT_FALSE(hub->IsRegistered(own, CHrxKey(0, otherPath)));
}

// The degas unit attaching to the file a child window shows asks that
// window: a field in error refuses, a change is saved first (handed to the
// parent) or, when the user declines, refuses; the window closes when it
// agreed.
TEST_F(ContainerTest, ADegasRequestOnTheFileOfAChildWindowAsksIt) {
  MakeFile("Zadoravo");
  const CFileSpec otherPath = CFileSpec::FromNative(dir.File("t.SMP"));
  {
    CTestSample s(otherPath, HRX_EDIT);
    s.InitNew();
    ASSERT_TRUE(s.SaveAs(otherPath));
  }
  auto c = Open();
  CHrxHub* hub = CHrxHub::Get();
  auto* owner = new CQdEditor(31200, c.get(), nullptr, CFileSpec());
  c->ShowPage(0, false);
  CTestSample other(otherPath, HRX_EDIT);
  ASSERT_TRUE(other.IsValid());
  auto count = [&](const char* text) {
    int n = 0;
    for (const auto& m : *log.entries) n += m.text.find(text) != std::string::npos;
    return n;
  };
  struct SCase {
    const char* name;
    bool error;       // a field of the child's page in error
    bool modified;    // the child's page changed
    int answer;       // to question 2076: 0 yes, 1 no; -1 not asked
    EHrxResponse expected;
    bool parentModified;
  };
  const SCase cases[] = {
      {"field in error", true, true, -1, HRX_REFUSED, false},
      {"changed, not saved", false, true, 1, HRX_REFUSED, false},
      {"changed, saved first", false, true, 0, HRX_ACCEPTED, true},
      {"unchanged", false, false, -1, HRX_ACCEPTED, false},
  };
  for (const SCase& k : cases) {
    SCOPED_TRACE(k.name);
    c->SetModified(false);
    const int index = c->AddChild(owner, &other);
    auto* child = dynamic_cast<CDocumentContainer*>(c->GetChild(index));
    ASSERT_NE(child, nullptr);
    auto* page = new CErrorPage(31200, child, nullptr, CFileSpec());
    child->ShowPage(0, false);
    child->SetTitle(CStr(u"Tube window"));
    page->error = k.error;
    page->SetModified(k.modified);
    const int errorsBefore = count("holds an entry that is not valid");
    const int askedBefore = count("is being changed");
    if (k.answer >= 0) log.answers->push_back(k.answer);
    struct CDegas : CBaseHrx {
    } degas;
    const CHrxKey key = hub->HubRegister(&degas, 0, otherPath, HRX_DEGAS_ATTACH);
    EXPECT_EQ(key.IsNull(), k.expected == HRX_REFUSED);
    EXPECT_EQ(count("holds an entry that is not valid") - errorsBefore, k.error ? 1 : 0);
    EXPECT_EQ(count("is being changed") - askedBefore, k.answer >= 0 ? 1 : 0);
    if (k.answer >= 0) {
      EXPECT_TRUE(seltest::Contains(*log.shown, "Tube window is being changed"));
    }
    ui.Process();
    EXPECT_EQ(c->GetChildCount(), k.expected == HRX_ACCEPTED ? 0 : 1);
    EXPECT_EQ(c->IsModified(), k.parentModified || (k.expected == HRX_REFUSED && k.modified));
    hub->UnregisterAll(&degas);
    if (c->GetChildCount()) {
      EXPECT_TRUE(child->IsModified()) << "the edits are kept";
      page->error = false;
      child->SetModified(false);
      c->DestroyChild(0);
      ui.Process();
    }
  }
}

// A record of its own that is not on disk yet is a change of the parent,
// which saves it.
TEST_F(ContainerTest, AChildWindowOnARecordWithoutItsFileMarksTheParentChanged) {
  MakeFile("Zadoravo");
  auto c = Open();
  auto* owner = new CQdEditor(31200, c.get(), nullptr, CFileSpec());
  c->ShowPage(0, false);
  ASSERT_FALSE(c->IsModified());
  ASSERT_FALSE(c->GetSaveButton().IsWindowEnabled());
  const CFileSpec missing = CFileSpec::FromNative(dir.File("missing.SMP"));
  CTestSample fresh(missing, HRX_EDIT);
  ASSERT_FALSE(missing.FileExists());
  auto* child = c->GetChild(c->AddChild(owner, &fresh));
  ASSERT_NE(child, nullptr);
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(c->GetSaveButton().IsWindowEnabled());
  // Only the parent is changed: the child's OK closes it without handing anything.
  EXPECT_FALSE(child->IsModified());
  c->DestroyChild(0);
  ui.Process();
  EXPECT_TRUE(c->IsModified()) << "still to be saved after the child closed";
}

TEST_F(ContainerTest, AFileOfAnotherApplicationAsksToSaveUnderANewName) {
  MakeFile("OtherApp");
  auto c = Open();
  c->SetModified(true);
  CStr askedFor;
  int saveAsCalls = 0;
  CDocumentContainer::SetForeignFileQuestion([&](CDocumentContainer&, const CStr& app) {
    askedFor = app;
    return true;
  });
  CDocumentContainer::SetSaveAsHandler([&](CDocumentContainer&, int flag) {
    ++saveAsCalls;
    return false;
  });
  EXPECT_FALSE(c->Save(false));
  EXPECT_EQ(askedFor.Std(), u"OtherApp");
  EXPECT_EQ(saveAsCalls, 1);
  EXPECT_TRUE(c->IsModified());
}

TEST_F(ContainerTest, SavingIntoAVanishedFolderKeepsTheEdits) {
  plat::MakeDir(dir.File("Sub"));
  path = CFileSpec::FromNative(dir.File("Sub/s.SMP"));
  MakeFile("Zadoravo");
  auto c = Open();
  c->SetModified(true);
  // The file's folder goes while the document is open.
  CFileSpec moved = CFileSpec::FromNative(dir.File("Moved"));
  ASSERT_EQ(plat::RenameFile(dir.File("Sub"), dir.File("Moved")), 0);
  EXPECT_FALSE(c->Save(true));
  EXPECT_TRUE(c->IsModified());
  EXPECT_TRUE(seltest::Contains(*log.shown, "does not exist"));
}

// A changed sample saved when its folder's disk is full, or when the
// program may not grow a file: the save fails with one message, the file
// keeps every byte and the window keeps the changes.
class ContainerFullDiskTest : public ContainerTest {
 protected:
  void MakeLargeSample() {
    CTestSample s(path, HRX_EDIT);
    s.InitNew();
    s.GetSampleInfo()->SetUserText(1, u"before");
    CTimeDate t;
    t.FromTime(1600000000);
    for (int i = 0; i < 300; ++i) s.AddLogEntry(t, CStr::FromUtf8("entry " + std::to_string(i) + std::string(80, '.')));
    ASSERT_TRUE(s.SaveAs(path));
  }
  // Saves a change; what a person saw on the way is returned.
  std::vector<std::string> SaveChanged(CDocumentContainer& c, const std::function<void()>& before,
                                       const std::function<void()>& after) {
    auto* sample = dynamic_cast<CTestSample*>(c.GetDocument());
    EXPECT_NE(sample, nullptr);
    if (!sample) return {};
    sample->GetSampleInfo()->SetUserText(1, CStr::FromUtf8(std::string(20000, 'n')));
    c.SetModified(true);
    const size_t shown = log.shown->size(), entries = log.entries->size();
    before();
    EXPECT_FALSE(c.Save(true));
    after();
    std::vector<std::string> seen;
    for (size_t i = shown; i < log.shown->size(); ++i) seen.push_back((*log.shown)[i].text);
    for (size_t i = entries; i < log.entries->size(); ++i) {
      const seltest::SShown& e = (*log.entries)[i];
      if ((e.kind == 1 || e.kind == 2) && !e.quiet) seen.push_back(e.text);
    }
    EXPECT_TRUE(c.IsModified()) << "the changes stay in the window";
    return seen;
  }
  std::string Bytes() const {
    std::string s;
    plat::ReadFile(path.NativePath(), s);
    return s;
  }
};

TEST_F(ContainerFullDiskTest, AFullDiskFailsTheSaveOnceAndKeepsTheFile) {
  if (::geteuid() != 0) GTEST_SKIP() << "mounting a small file system needs root";
  const std::string disk = dir.File("disk");
  plat::MakeDir(disk);
  if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=2m") != 0)
    GTEST_SKIP() << "tmpfs cannot be mounted here: " << std::strerror(errno);
  struct SUnmount {
    std::string at;
    ~SUnmount() { ::umount2(at.c_str(), MNT_DETACH); }
  } unmount{disk};
  path = CFileSpec::FromNative(disk + "/s.SMP");
  MakeLargeSample();
  auto c = Open();
  // Every block of the disk taken.
  {
    std::ofstream filler(disk + "/filler.bin", std::ios::binary);
    const std::string block(4096, 'f');
    while (filler.write(block.data(), block.size())) filler.flush();
  }
  const std::string before = Bytes();
  const auto seen = SaveChanged(*c, [] {}, [] {});
  EXPECT_EQ(seen.size(), 1u) << (seen.empty() ? std::string() : seen.back());
  EXPECT_TRUE(Bytes() == before) << "the file changed";
  std::vector<std::string> names;
  plat::ListDir(disk, names);
  for (const std::string& n : names) EXPECT_EQ(n.find(".zadnew-"), std::string::npos) << n;
}

TEST_F(ContainerFullDiskTest, ASizeLimitFailsTheSaveOnceAndKeepsTheFile) {
  MakeLargeSample();
  auto c = Open();
  const std::string before = Bytes();
  rlimit saved{};
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  const auto seen = SaveChanged(
      *c,
      [&] {
        // Files may not grow past the sample's size: the save's new records
        // cannot be written beside the old ones.
        rlimit tight = saved;
        tight.rlim_cur = static_cast<rlim_t>(before.size());
        std::signal(SIGXFSZ, SIG_IGN);
        ::setrlimit(RLIMIT_FSIZE, &tight);
      },
      [&] {
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, SIG_DFL);
      });
  EXPECT_EQ(seen.size(), 1u) << (seen.empty() ? std::string() : seen.back());
  EXPECT_TRUE(Bytes() == before) << "the file changed";
}

TEST_F(ContainerTest, CloseAsksAboutUnsavedChanges) {
  MakeFile("Zadoravo");
  auto c = Open();
  c->SetModified(true);
  log.answers->push_back(2);  // cancel: stays open
  EXPECT_FALSE(c->CanClose());
  EXPECT_TRUE(c->IsModified());
  log.answers->push_back(1);  // no: edits dropped
  EXPECT_TRUE(c->CanClose());
  EXPECT_FALSE(c->IsModified());
  EXPECT_TRUE(seltest::Contains(*log.shown, "has been changed"));
}

TEST_F(ContainerTest, ViewsOfTheChooser) {
  MakeFile("Zadoravo");
  auto c = Open();
  auto entries = c->GetViewEntries();
  ASSERT_GE(entries.size(), 2u);
  EXPECT_EQ(entries[0].second, 0);
  EXPECT_EQ(entries[1].second, 1);
  EXPECT_EQ(entries[0].first.Find(u'&'), -1);
  ASSERT_NE(c->GetViewChooser(), nullptr);
  EXPECT_NE(c->GetReportButton(), nullptr);
}

// Locked options: the window opens restricted, on the overview, without the
// edit view; the extended presentation, unlocked, opens on the edit view.
TEST_F(ContainerTest, LockedOptionsOpenTheOverviewWithoutTheEditView) {
  MakeFile("Zadoravo");
  CDocumentShell& shell = GetDocumentShell();
  shell.WriteProfileString(u"private", u"RestrictUser", u"1");
  fs->LoadOptions();
  {
    auto c = Open();
    EXPECT_EQ(c->GetMode(), CDocumentContainer::kModeRestricted);
    EXPECT_EQ(c->GetView(), 0);
    for (const auto& e : c->GetViewEntries()) EXPECT_NE(e.second, 1) << e.first.ToUtf8();
  }
  shell.WriteProfileString(u"private", u"RestrictUser", u"0");
  shell.WriteProfileString(u"private", u"UserType", u"1");
  fs->LoadOptions();
  auto d = Open();
  EXPECT_EQ(d->GetMode(), CDocumentContainer::kModeNormal);
  EXPECT_EQ(d->GetView(), 1);
}

// An editor that sizes the window itself: its preferred size is taken, and it
// hears the client size after each layout.
TEST_F(ContainerTest, SizeCallbacksOfAnInteractiveEditor) {
  MakeFile("Zadoravo");
  auto c = Open();
  std::vector<plat::Size> heard;
  c->SetSizeCallbacks([] { return plat::Size{520, 410}; }, [&](plat::Size s) { heard.push_back(s); });
  c->FitWindow();
  ui.Process();
  const plat::Rect r = c->GetFrameRect();
  EXPECT_EQ(r.Width(), 520);
  EXPECT_EQ(r.Height(), 410);
  ASSERT_FALSE(heard.empty());
  const plat::Rect client = c->GetClientRect();
  EXPECT_EQ(heard.back(), (plat::Size{client.Width() - 4, client.Height() - 4}));
  // No preferred size and no extra view: the window keeps its size.
  c->SetSizeCallbacks(nullptr, nullptr);
  c->FitWindow();
  EXPECT_EQ(c->GetFrameRect().Width(), 520);
}

TEST_F(ContainerTest, NewFileGoesThroughSaveAs) {
  auto c = Open();
  c->SetNewFile(true);
  EXPECT_NE(std::u16string(c->GetWindowText()).find(u"Untitled"), std::u16string::npos);
  int flagSeen = -1;
  CDocumentContainer::SetSaveAsHandler([&](CDocumentContainer&, int flag) {
    flagSeen = flag;
    return true;
  });
  EXPECT_TRUE(c->Save(true));
  EXPECT_EQ(flagSeen, 1);
  EXPECT_FALSE(c->IsNewFile());
}

// A sample with one reflected value, on an instrument model that keeps a
// trail of edits, opened by a user whose name signs the trail.
class CReflectedSample : public CTestSample {
 public:
  using CTestSample::CTestSample;
  double mass = 0.25;
};
class CTrailShell : public seltest::CShell {
 public:
  uint16_t GetFileTypeFlags() override { return 0xFFFF; }
  CStr GetUserDisplayName() override { return CStr(u"Dana Weiss"); }
};

TEST_F(ContainerTest, SavingAChangedSampleRecordsTheChangeInItsLog) {
  NMeta::Register<CReflectedSample>({NMeta::MakeMemberMeta(NMeta::SMemberLabel(u"Mass"), &CReflectedSample::mass)});
  auto trail = std::make_shared<CTrailShell>();
  trail->dataDir = shell->dataDir;
  InstallDocumentShell(trail);
  {
    CTestSample s(path, HRX_EDIT);
    s.InitNew();
    s.SetStatus(SAMPLE_STATUS_ENTERED);
    ASSERT_TRUE(s.SaveAs(path));
  }
  auto* sample = new CReflectedSample(path, HRX_EDIT);
  sample->SetSubsetOptions({{8216, true}});
  CDocumentContainer c(sample, true);
  ASSERT_TRUE(c.Create({0, 0, 600, 400}, &main));
  ASSERT_NE(c.GetSnapshot(), nullptr);
  const size_t before = sample->GetSampleLog()->GetItems().size();

  sample->mass = 0.5;
  c.SetModified(true);
  ASSERT_TRUE(c.Save(true));
  const auto& items = sample->GetSampleLog()->GetItems();
  ASSERT_EQ(items.size(), before + 1);
  EXPECT_EQ(items.back().GetText().Std(), u"Changed by Dana Weiss:\r\nMass: 0.25 changed to 0.5");

  // The entry went into the file with the record.
  CTestSample reread(path, HRX_READER);
  ASSERT_EQ(reread.GetSampleLog()->GetItems().size(), before + 1);
  EXPECT_EQ(reread.GetSampleLog()->GetItems().back().GetText(), items.back().GetText());

  // Saved again with nothing changed: no second entry.
  c.SetModified(true);
  ASSERT_TRUE(c.Save(true));
  EXPECT_EQ(sample->GetSampleLog()->GetItems().size(), before + 1);
}

}  // namespace

namespace {

// Two pages under tabs: a short one and one taller than the window.
struct STwoPages {
  STwoPages() {
    CDocumentContainer::SetPageProvider([](CDocumentContainer& c, CCoordSubset&, int, int) {
      c.AddPage(new CQdEditor(31200, &c, nullptr, CFileSpec()));
      c.AddPage(new CQdEditor(5364, &c, nullptr, CFileSpec()));
      return true;
    });
  }
  ~STwoPages() { CDocumentContainer::SetPageProvider(nullptr); }
};

}  // namespace

// Whichever tab is chosen, the page ends above the bar of Save, Close,
// Report and the view chooser, which stays visible; a page taller than the
// room it gets scrolls, a short one does not.
TEST_F(ContainerTest, TheBarStaysBelowEveryPageAndATallPageScrolls) {
  MakeFile("Zadoravo");
  STwoPages pages;
  ui.Show(main);
  auto c = Open();
  c->ShowFrame(true);
  ASSERT_EQ(c->GetPages().size(), 2u);
  CTabPanel* tabs = c->GetTabPanel();
  ASSERT_NE(tabs, nullptr);
  auto barClear = [&](const char* when) {
    ui.Process();
    CQdEditor* page = c->GetActivePage();
    ASSERT_NE(page, nullptr) << when;
    const int pageBottom = page->GetWindowRect().bottom;
    for (plat::Window* w : std::initializer_list<plat::Window*>{&c->GetSaveButton(), &c->GetCloseButton(),
                                                                 c->GetReportButton(), c->GetViewChooser()}) {
      ASSERT_NE(w, nullptr) << when;
      EXPECT_TRUE(w->IsWindowVisible()) << when;
      EXPECT_LE(pageBottom, w->GetWindowRect().top) << when;
    }
  };
  barClear("as opened");
  EXPECT_FALSE(c->GetActivePage()->HasScrollBar(true));
  // The second tab chosen as a click on it does.
  tabs->SetCurSel(1);
  c->ShowPage(1);
  barClear("second tab");
  EXPECT_TRUE(c->GetActivePage()->HasScrollBar(true)) << "340 units of form in a 400-pixel window";
  c->ShowPage(0);
  barClear("back on the first tab");
  EXPECT_FALSE(c->GetActivePage()->HasScrollBar(true));
  // Tall enough for the whole form: no scroll bar.
  c->ShowPage(1);
  const plat::Rect r = c->GetFrameRect();
  c->MoveFrame({r.left, r.top, r.left + 900, r.top + 1000});
  barClear("enlarged");
  EXPECT_FALSE(c->GetActivePage()->HasScrollBar(true));
  EXPECT_TRUE(ui.Grab(*c, UiHarness::OutputPath("container-bar-below-pages.png")));
}
