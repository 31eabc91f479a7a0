#include "platform/ui/FileDialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "platform/FileSystem.h"
#include "platform/Text.h"
#include "platform/testing/TestSupport.h"
#include "platform/ui/ListControls.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiHarness.h"

using namespace plat;
using plat::testing::UiHarness;

namespace {

class FileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* f : {"b.SMP", "a.SMP", "notes.TXT", "c.smp"}) WriteFileAtomic(dir.File(f), "x");
    MakeDir(dir.File("Sub"));
    WriteFileAtomic(dir.File("Sub/deep.SMP"), "x");
    folder = StoredPath(dir.Path());
  }
  ListView& List(Dialog& d) { return *dynamic_cast<ListView*>(d.GetDlgItem(IDC_FD_LIST)); }
  int Row(Dialog& d, const std::u16string& text) {
    ListView& l = List(d);
    for (int i = 0; i < l.GetItemCount(); ++i)
      if (l.GetItemText(i, 0) == text) return i;
    return -1;
  }
  plat::testing::TempDir dir;
  std::u16string folder;
  UiHarness ui;
};

struct RecordingEvents : FileDialogEvents {
  bool OnFileOk(FileDialog& d) override {
    log += u"ok:" + d.GetCurrentSelection().path + u";";
    return okAnswer;
  }
  bool OnFolderChanging(FileDialog&, const std::u16string& f) override {
    log += u"changing;";
    return !refuseFolder || f.find(u"Sub") == std::u16string::npos;
  }
  void OnFolderChange(FileDialog&) override { log += u"folder;"; }
  void OnTypeChange(FileDialog& d) override { log += u"type" + std::u16string(1, char16_t(u'0' + d.GetFileTypeIndex())) + u";"; }
  bool OnOverwrite(FileDialog&, const std::u16string&) override {
    log += u"overwrite;";
    return overwriteAnswer;
  }
  std::u16string log;
  bool okAnswer = true, refuseFolder = false, overwriteAnswer = true;
};

TEST_F(FileDialogTest, OpenListsTheTypeAndTakesTheChosenFile) {
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Samples (*.SMP)", u"*.SMP"}, {u"All files", u"*.*"}});
  d.SetFolder(folder);
  d.SetOptions(FOS_FILEMUSTEXIST);
  d.AddPlace(u"Documents", folder);
  RecordingEvents ev;
  d.SetEvents(&ev);
  std::vector<std::u16string> listed;
  ui.OnNextModal([&](Dialog& dlg) {
    listed = d.GetListedNames();
    EXPECT_EQ(ui.Text(dlg, IDC_FD_FOLDER), Utf8ToUtf16(dir.Path() + "/")) << "the folder as the system names it";
    // The typed wildcard filters the view instead of closing the dialog.
    ui.Type(dlg, IDC_FD_NAME, u"*.TXT\r");
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"Sub", u"notes.TXT"}));
    EXPECT_TRUE(ui.Grab(dlg, UiHarness::OutputPath("file-dialog-open.png")));
    ui.ClearText(dlg, IDC_FD_NAME);
    List(d).ClickItem(Row(dlg, u"notes.TXT"));
    EXPECT_EQ(ui.Text(dlg, IDC_FD_NAME), u"notes.TXT");
    ui.Click(dlg, IDOK);
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);  // never hang on a failure
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(listed, (std::vector<std::u16string>{u"Sub", u"a.SMP", u"b.SMP", u"c.smp"}));
  EXPECT_EQ(d.GetResult(), folder + u"\\notes.TXT");
  EXPECT_EQ(ev.log, u"changing;folder;type1;ok:" + folder + u"\\notes.TXT;");
}

TEST_F(FileDialogTest, MustExistAndARefusingSinkKeepTheDialogOpen) {
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Samples", u"*.SMP"}});
  d.SetFolder(folder);
  d.SetOptions(FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
  RecordingEvents ev;
  ev.okAnswer = false;
  d.SetEvents(&ev);
  ui.AnswerNextMessageBox(IDOK);
  ui.OnNextModal([&](Dialog& dlg) {
    ui.Type(dlg, IDC_FD_NAME, u"missing.SMP");
    ui.Click(dlg, IDOK);  // refused with a message
    EXPECT_TRUE(dlg.Exists());
    ui.ClearText(dlg, IDC_FD_NAME);
    ui.Type(dlg, IDC_FD_NAME, u"a.SMP");
    ui.Click(dlg, IDOK);  // the sink refuses
    EXPECT_TRUE(dlg.Exists());
    ui.Click(dlg, IDCANCEL);
  });
  EXPECT_FALSE(d.Show());
  ASSERT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_EQ(ui.MessageBoxesShown()[0].text.find(Utf8ToUtf16(dir.File("missing.SMP"))), 0u)
      << "the file as the system writes it";
  EXPECT_TRUE(d.GetResults().empty());
}

TEST_F(FileDialogTest, SaveAddsTheExtensionAndAsksBeforeReplacing) {
  FileDialog d(FileDialog::Save);
  d.SetFileTypes({{u"Samples", u"*.SMP"}});
  d.SetDefaultExtension(u"SMP");
  d.SetFolder(folder);
  d.SetOptions(FOS_OVERWRITEPROMPT);
  RecordingEvents ev;
  d.SetEvents(&ev);
  ui.AnswerNextMessageBox(IDNO);
  ui.AnswerNextMessageBox(IDYES);
  ui.OnNextModal([&](Dialog& dlg) {
    ui.Type(dlg, IDC_FD_NAME, u"a");
    ui.Click(dlg, IDOK);  // a.SMP exists: the sink, then the question (no)
    EXPECT_TRUE(dlg.Exists());
    ui.Click(dlg, IDOK);  // yes
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);  // never hang on a failure
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(d.GetResult(), folder + u"\\a.SMP");
  EXPECT_EQ(ev.log.find(u"overwrite;overwrite;ok:"), ev.log.find(u"overwrite;"));
  // The question names the file as the system writes it.
  ASSERT_EQ(ui.MessageBoxesShown().size(), 2u);
  EXPECT_EQ(ui.MessageBoxesShown()[0].text, Utf8ToUtf16(dir.File("a.SMP")) + u" already exists.\nReplace it?");
}

// A save dialog makes the folder to save in: its name is asked, the folder
// made in the folder shown and opened; bad names and existing folders are
// refused with a message and the name is asked again.
TEST_F(FileDialogTest, NewFolderMakesTheFolderAndOpensIt) {
  FileDialog d(FileDialog::Save);
  d.SetFileTypes({{u"Settings", u"zadoravo.ini"}});
  d.SetFolder(folder);
  d.SetFileName(u"zadoravo.ini");
  std::vector<std::u16string> listed;
  ui.OnNextModal([&](Dialog& dlg) {
    EXPECT_TRUE(ui.IsVisible(dlg, ID_FD_NEW_FOLDER));
    ui.OnNextModal([&](Dialog& ask) {
      EXPECT_EQ(ui.Text(ask, IDC_FD_NEW_FOLDER_NAME), u"New Folder");
      ui.Grab(ask, UiHarness::OutputPath("filedialog-new-folder.png"));
      ui.ClearText(ask, IDC_FD_NEW_FOLDER_NAME);
      ui.Type(ask, IDC_FD_NEW_FOLDER_NAME, u"a/b");
      ui.Click(ask, IDOK);  // refused: asked again
      if (!ask.IsEnded()) ask.EndDialog(IDCANCEL);
    });
    ui.OnNextModal([&](Dialog& again) {
      ui.ClearText(again, IDC_FD_NEW_FOLDER_NAME);
      ui.Type(again, IDC_FD_NEW_FOLDER_NAME, u"Sub");
      ui.Click(again, IDOK);  // exists: asked again
      if (!again.IsEnded()) again.EndDialog(IDCANCEL);
    });
    ui.OnNextModal([&](Dialog& last) {
      ui.ClearText(last, IDC_FD_NEW_FOLDER_NAME);
      ui.Type(last, IDC_FD_NEW_FOLDER_NAME, u" Lab 2 ");
      ui.Click(last, IDOK);
      if (!last.IsEnded()) last.EndDialog(IDCANCEL);
    });
    ui.Click(dlg, ID_FD_NEW_FOLDER);
    listed = d.GetListedNames();
    EXPECT_EQ(ui.Text(dlg, IDC_FD_NAME), u"zadoravo.ini");
    ui.Click(dlg, IDOK);
    if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(d.Show());
  const auto boxes = ui.TakeMessageBoxTexts();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_NE(boxes[0].find(u"cannot be the name of a folder"), std::u16string::npos);
  EXPECT_NE(boxes[1].find(u"already exists"), std::u16string::npos);
  FileStat st;
  Stat(dir.File("Lab 2"), st);
  EXPECT_TRUE(st.isDir);
  EXPECT_TRUE(listed.empty()) << "the new folder is open";
  EXPECT_EQ(d.GetResult(), folder + u"\\Lab 2\\zadoravo.ini");

  // Open dialogs have nothing to make.
  FileDialog open(FileDialog::Open);
  open.SetFolder(folder);
  ui.OnNextModal([&](Dialog& dlg) {
    EXPECT_FALSE(ui.Has(dlg, ID_FD_NEW_FOLDER));
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_FALSE(open.Show());
}

// In a save dialog a folder picked in the list is opened by OK, and the name
// then goes into it; a name typed after the pick is saved where it says.
TEST_F(FileDialogTest, SaveOpensAFolderPickedInTheList) {
  FileDialog d(FileDialog::Save);
  d.SetFileTypes({{u"Settings", u"zadoravo.ini"}});
  d.SetFolder(folder);
  d.SetFileName(u"zadoravo.ini");
  ui.OnNextModal([&](Dialog& dlg) {
    List(d).ClickItem(Row(dlg, u"[Sub]"));
    ui.Click(dlg, IDOK);
    EXPECT_FALSE(dlg.IsEnded());
    EXPECT_EQ(d.GetFolder(), folder + u"\\Sub\\");
    EXPECT_EQ(ui.Text(dlg, IDC_FD_NAME), u"zadoravo.ini");
    ui.Click(dlg, IDOK);
    if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(d.GetResult(), folder + u"\\Sub\\zadoravo.ini");

  FileDialog typed(FileDialog::Save);
  typed.SetFolder(folder);
  ui.OnNextModal([&](Dialog& dlg) {
    List(typed).ClickItem(Row(dlg, u"[Sub]"));
    ui.Type(dlg, IDC_FD_NAME, u"here.ini");
    ui.Click(dlg, IDOK);
    if (!dlg.IsEnded()) dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(typed.Show());
  EXPECT_EQ(typed.GetResult(), folder + u"\\here.ini");
}

// A note explains what is asked for: it stands above the controls, which
// move down, and the dialog grows to hold it.
TEST_F(FileDialogTest, ANoteStandsAboveTheControlsAndTheDialogGrows) {
  auto measure = [&](const std::u16string& note, Rect& dialog, Rect& folderLine, Rect& noteRect) {
    FileDialog d(FileDialog::Save);
    d.SetFolder(folder);
    d.SetNote(note);
    ui.OnNextModal([&](Dialog& dlg) {
      dialog = dlg.GetClientRect();
      folderLine = dlg.GetDlgItem(IDC_FD_FOLDER)->GetWindowRect();
      if (Window* n = dlg.GetDlgItem(ID_FD_NOTE)) noteRect = n->GetWindowRect();
      EXPECT_EQ(!note.empty(), ui.Has(dlg, ID_FD_NOTE));
      if (!note.empty()) { EXPECT_EQ(ui.Text(dlg, ID_FD_NOTE), note); }
      std::string png = UiHarness::OutputPath(note.empty() ? "filedialog-plain.png" : "filedialog-note.png");
      ui.Grab(dlg, png);
      dlg.EndDialog(IDCANCEL);
    });
    d.Show();
  };
  Rect plainDialog, plainFolder, none, noteDialog, noteFolder, note;
  measure(u"", plainDialog, plainFolder, none);
  measure(u"The settings file keeps where your data are. Its folder becomes your documents folder: the "
          u"folders data, param and the event log are made there. Choose an existing file or a new folder.",
          noteDialog, noteFolder, note);
  EXPECT_GT(note.Height(), 20);
  EXPECT_LE(note.bottom, noteFolder.top);
  EXPECT_EQ(noteFolder.top - plainFolder.top, noteDialog.Height() - plainDialog.Height());
  EXPECT_GT(noteDialog.Height(), plainDialog.Height() + note.Height() - 1);
}

TEST_F(FileDialogTest, FoldersItemFilterAndMultiSelection) {
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Samples", u"*.SMP"}});
  d.SetFolder(folder);
  d.SetOptions(FOS_ALLOWMULTISELECT);
  d.SetItemFilter([](const FileDialogItem& i) { return i.folder || i.path.find(u"b.SMP") == std::u16string::npos; });
  d.SetAvailableColumns({{u"System.ItemNameDisplay", u"Name", 100}, {u"Own.Status", u"Status", 60}});
  d.SetVisibleColumns({u"System.ItemNameDisplay", u"Own.Status"});
  d.SetColumnProvider([](const std::u16string& p, const std::u16string& key) { return key + u"=" + p.substr(p.size() - 5); });
  RecordingEvents ev;
  ev.refuseFolder = true;
  d.SetEvents(&ev);
  ui.OnNextModal([&](Dialog& dlg) {
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"Sub", u"a.SMP", u"c.smp"}));
    EXPECT_EQ(List(d).GetItemText(Row(dlg, u"a.SMP"), 1), u"Own.Status=a.SMP");
    // Double-clicking a folder the sink refuses stays where it is.
    List(d).ClickItem(Row(dlg, u"[Sub]"), true);
    EXPECT_EQ(d.GetFolder(), folder + u"\\");
    ui.Type(dlg, IDC_FD_NAME, u"\"a.SMP\" \"c.smp\"");
    ui.Click(dlg, IDOK);
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);  // never hang on a failure
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(d.GetResults(), (std::vector<std::u16string>{folder + u"\\a.SMP", folder + u"\\c.smp"}));
}

// A selection of many files names more than the name field holds: every
// file selected is taken, none cut short.
TEST_F(FileDialogTest, ASelectionLongerThanTheNameFieldIsTakenWhole) {
  plat::testing::TempDir many;
  std::vector<std::u16string> expected;
  for (int i = 0; i < 1000; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "isotherm of a sample with a long name %04d.TXT", i);
    WriteFileAtomic(many.File(name), "x");
    expected.push_back(StoredPath(many.Path()) + u"\\" + Utf8ToUtf16(name));
  }
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Text", u"*.TXT"}});
  d.SetFolder(StoredPath(many.Path()));
  d.SetOptions(FOS_ALLOWMULTISELECT | FOS_FILEMUSTEXIST | FOS_PATHMUSTEXIST);
  ui.OnNextModal([&](Dialog& dlg) {
    ListView& l = List(d);
    EXPECT_EQ(l.GetItemCount(), 1000);
    // As a user selects them all: the first clicked, then Ctrl+A.
    l.ClickItem(0);
    ui.Focus(dlg, IDC_FD_LIST);
    ui.SendKeys('A', true);
    EXPECT_EQ(l.GetSelectedCount(), 1000);
    ui.Click(dlg, IDOK);
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);  // never hang on a failure
  });
  ASSERT_TRUE(d.Show());
  std::vector<std::u16string> got = d.GetResults();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, expected);
}

TEST_F(FileDialogTest, ColumnsChangedWhenTheFolderOpensShowTheListedFilesWithoutFilteringAgain) {
  // The sink lays out its columns when the folder is shown, as the program's
  // open dialog does: the files are filtered once and shown with the new
  // columns' texts.
  struct ColumnsOnFolder : RecordingEvents {
    void OnFolderChange(FileDialog& d) override {
      RecordingEvents::OnFolderChange(d);
      d.SetVisibleColumns({u"System.ItemNameDisplay", u"Own.Status", u"System.DateModified"});
    }
  } ev;
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Samples", u"*.SMP"}});
  d.SetFolder(folder);
  std::map<std::u16string, int> asked;
  d.SetItemFilter([&](const FileDialogItem& i) {
    ++asked[i.path];
    return i.folder || i.path.find(u"b.SMP") == std::u16string::npos;
  });
  d.SetAvailableColumns({{u"System.ItemNameDisplay", u"Name", 100}, {u"Own.Status", u"Status", 60}});
  d.SetColumnProvider([](const std::u16string& p, const std::u16string& key) { return key + u"=" + p.substr(p.size() - 5); });
  d.SetEvents(&ev);
  ui.OnNextModal([&](Dialog& dlg) {
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"Sub", u"a.SMP", u"c.smp"}));
    ASSERT_EQ(List(d).GetItemCount(), 3);
    EXPECT_EQ(List(d).GetItemText(Row(dlg, u"a.SMP"), 1), u"Own.Status=a.SMP");
    EXPECT_EQ(List(d).GetItemText(Row(dlg, u"c.smp"), 1), u"Own.Status=c.smp");
    EXPECT_EQ(List(d).GetItemText(Row(dlg, u"[Sub]"), 1), u"") << "a folder has no document properties";
    EXPECT_FALSE(List(d).GetItemText(Row(dlg, u"a.SMP"), 2).empty()) << "the date column";
    EXPECT_EQ(asked.size(), 4u);
    for (const auto& [path, times] : asked) EXPECT_EQ(times, 1) << Utf16ToUtf8(path);
    // Another type lists the folder again.
    asked.clear();
    d.SetFileTypes({{u"Texts", u"*.TXT"}});
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"Sub", u"notes.TXT"}));
    EXPECT_EQ(asked.size(), 2u);
    dlg.EndDialog(IDCANCEL);
  });
  asked.clear();
  d.Show();
  EXPECT_EQ(ev.log, u"changing;folder;type1;");
}

TEST_F(FileDialogTest, PickFolders) {
  FileDialog d(FileDialog::Open);
  d.SetFolder(folder);
  d.SetOptions(FOS_PICKFOLDERS);
  ui.OnNextModal([&](Dialog& dlg) {
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"Sub"}));
    List(d).ClickItem(0, true);  // into Sub
    EXPECT_EQ(d.GetFolder(), folder + u"\\Sub\\");
    ui.Click(dlg, IDC_FD_UP);
    EXPECT_EQ(d.GetFolder(), folder + u"\\");
    ui.Click(dlg, IDOK);  // nothing typed: the folder shown
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);  // never hang on a failure
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(d.GetResult(), folder + u"\\");
}

// "Look in" takes a typed folder: Enter there goes to it (accepting
// nothing), "~" is home, and a folder that does not exist is said so while
// the shown folder stays.
TEST_F(FileDialogTest, LookInGoesToTheFolderTypedThere) {
  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", dir.File("Sub").c_str(), 1);
  FileDialog d(FileDialog::Open);
  d.SetFileTypes({{u"Samples", u"*.SMP"}});
  d.SetFolder(folder);
  ui.AnswerNextMessageBox(IDOK);
  std::u16string afterTyped, afterMissing, afterHome, lookInText;
  bool openAfterEnter = false;
  ui.OnNextModal([&](Dialog& dlg) {
    ui.ClearText(dlg, IDC_FD_FOLDER);
    ui.Type(dlg, IDC_FD_FOLDER, Utf8ToUtf16(dir.File("Sub")) + u"\r");
    afterTyped = d.GetFolder();
    openAfterEnter = dlg.Exists() && d.GetResults().empty();
    EXPECT_EQ(d.GetListedNames(), (std::vector<std::u16string>{u"deep.SMP"}));
    ui.ClearText(dlg, IDC_FD_FOLDER);
    ui.Type(dlg, IDC_FD_FOLDER, Utf8ToUtf16(dir.File("nowhere")) + u"\r");
    afterMissing = d.GetFolder();
    lookInText = ui.Text(dlg, IDC_FD_FOLDER);
    ui.ClearText(dlg, IDC_FD_FOLDER);
    ui.Type(dlg, IDC_FD_FOLDER, Utf8ToUtf16(dir.Path()) + u"\r");
    ui.ClearText(dlg, IDC_FD_FOLDER);
    ui.Type(dlg, IDC_FD_FOLDER, u"~\r");
    afterHome = d.GetFolder();
    dlg.EndDialog(IDCANCEL);
  });
  EXPECT_FALSE(d.Show());
  EXPECT_EQ(afterTyped, folder + u"\\Sub\\");
  EXPECT_TRUE(openAfterEnter) << "Enter in Look in accepts nothing";
  EXPECT_EQ(afterMissing, afterTyped);
  EXPECT_EQ(lookInText, Utf8ToUtf16(dir.File("Sub") + "/")) << "the folder shown says so again";
  ASSERT_EQ(ui.MessageBoxesShown().size(), 1u);
  EXPECT_NE(ui.MessageBoxesShown()[0].text.find(u"nowhere"), std::u16string::npos);
  EXPECT_EQ(afterHome, folder + u"\\Sub\\");
  setenv("HOME", savedHome.c_str(), 1);
}

// A folder path typed as the name of a save dialog opens that folder and
// offers the proposed name there again: the next Enter saves into it. A
// dialog given no folder opens at home ($HOME), not where the program runs.
TEST_F(FileDialogTest, AFolderTypedAsTheNameOpensItAndKeepsTheProposedName) {
  FileDialog d(FileDialog::Save);
  d.SetFileTypes({{u"Settings", u"zadoravo.ini"}});
  d.SetDefaultExtension(u"ini");
  d.SetFolder(folder);
  d.SetFileName(u"zadoravo.ini");
  std::u16string nameThere, folderThere;
  ui.OnNextModal([&](Dialog& dlg) {
    ui.ClearText(dlg, IDC_FD_NAME);
    ui.Type(dlg, IDC_FD_NAME, Utf8ToUtf16(dir.File("Sub")) + u"\r");
    folderThere = d.GetFolder();
    nameThere = ui.Text(dlg, IDC_FD_NAME);
    ui.PressKey(dlg, IDC_FD_NAME, VK_RETURN);
    if (d.GetResults().empty()) dlg.EndDialog(IDCANCEL);
  });
  ASSERT_TRUE(d.Show());
  EXPECT_EQ(folderThere, folder + u"\\Sub\\");
  EXPECT_EQ(nameThere, u"zadoravo.ini");
  EXPECT_EQ(d.GetResult(), folder + u"\\Sub\\zadoravo.ini");

  const char* oldHome = std::getenv("HOME");
  const std::string savedHome = oldHome ? oldHome : "";
  setenv("HOME", dir.Path().c_str(), 1);
  FileDialog homeless(FileDialog::Open);
  std::u16string opened;
  ui.OnNextModal([&](Dialog& dlg) {
    opened = homeless.GetFolder();
    dlg.EndDialog(IDCANCEL);
  });
  homeless.Show();
  EXPECT_EQ(opened, folder + u"\\");
  setenv("HOME", savedHome.c_str(), 1);
}

TEST(FileDialogMatch, Wildcards) {
  EXPECT_TRUE(FileDialog::MatchName(u"a.smp", u"*.SMP"));
  EXPECT_TRUE(FileDialog::MatchName(u"README", u"*.*"));
  EXPECT_TRUE(FileDialog::MatchName(u"s1.QXT-Ixmolt", u"*.QXT-Ixmolt"));
  EXPECT_FALSE(FileDialog::MatchName(u"a.smp.bak", u"*.SMP"));
  EXPECT_TRUE(FileDialog::MatchName(u"ab", u"a?"));
}

}  // namespace
