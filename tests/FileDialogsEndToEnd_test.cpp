// The file dialogs of the real program remember where the user went: a new
// sample saved into a folder of the user's choice, the next Open starts in
// that folder, and so does the Open of the next start (the folder is kept in
// the settings file).
#include <gtest/gtest.h>

#include "core/FileSpec.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/ui/FileLibraries.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;
using zadtest::Text;

TEST(FileDialogs, OpenStartsInTheFolderLastUsedAlsoAfterARestart) {
  CProgramSandbox box;
  const std::string elsewhere = box.File("elsewhere");
  ASSERT_EQ(plat::MakeDirs(elsewhere), 0);
  const std::string out = box.File("first.out");
  // New Sample saved in a folder of its own, closed, then Open (cancelled).
  pid_t first = box.Start("family 300\ncommand 1293\nanswer " + elsewhere + "/kept.SMP\ncommand 1002\ncommand 1003\n"
                          "command 1035\nclose\n",
                          out);
  ASSERT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  std::string text = Slurp(out);
  ASSERT_TRUE(CFileSpec::FromNative(elsewhere + "/kept.SMP").FileExists()) << text;
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find("| folder: " + elsewhere + "/ |"), std::string::npos) << opens[0];
  EXPECT_NE(opens[0].find(" kept.SMP"), std::string::npos) << opens[0];

  // The next start opens there too.
  const std::string again = box.File("second.out");
  pid_t second = box.Start("command 1035\nclose\n", again);
  ASSERT_EQ(CProgramSandbox::Wait(second), 0) << Slurp(again) << Slurp(again + ".err");
  text = Slurp(again);
  opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find("| folder: " + elsewhere + "/ |"), std::string::npos) << opens[0];
}

// The Open dialog lists the program's samples; a file that only bears a
// sample's extension, with no status of a record of the program, is not
// offered among them.
TEST(FileDialogs, OpenListsSamplesButNotAFileWithoutTheirStatus) {
  CProgramSandbox box;
  const std::string folder = box.File("samples");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  ASSERT_EQ(plat::WriteFileAtomic(folder + "/notes.SMP", "not a record of the program\n"), 0);
  const std::string out = box.File("open.out");
  pid_t run = box.Start("family 300\ncommand 1293\nanswer " + folder + "/kept.SMP\ncommand 1002\ncommand 1003\n"
                        "command 1035\nclose\n",
                        out);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_NE(opens[0].find(" kept.SMP"), std::string::npos) << opens[0];
  EXPECT_EQ(opens[0].find("notes.SMP"), std::string::npos) << opens[0];
}

// A sample's status as a unit or an instrument leaves it in the file.
void SetStoredStatus(const std::string& native, const char16_t* status) {
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(native);
    CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    EXPECT_TRUE(file.IsValid()) << native;
    file.SetAttribute(FATTR_STATUS, CStr(status));
    EXPECT_TRUE(file.Store()) << native;
    // The folder's attribute cache learns it as from the program's own save.
    EXPECT_EQ(file.UpdateAttributeCache(), 1) << native;
  }
  CFileManager::Destroy();
}

// Each family's file says its own status: 32 is a gas-adsorption sample
// being degassed, and the high-pressure run done of a porosimetry sample.
TEST(FileDialogs, OpenShowsEachFamilysOwnStatusText) {
  CProgramSandbox box;
  const std::string folder = box.File("samples");
  ASSERT_EQ(plat::MakeDirs(folder), 0);
  const std::string out = box.File("made.out");
  pid_t made = box.Start("family 300\ncommand 1293\nsaveas " + folder + "/gas.SMP\ncommand 1003\n"
                         "family 625\ncommand 1293\nsaveas " + folder + "/mercury.SMP\ncommand 1003\nclose\n",
                         out);
  ASSERT_EQ(CProgramSandbox::Wait(made), 0) << Slurp(out) << Slurp(out + ".err");
  SetStoredStatus(folder + "/gas.SMP", u"32");
  SetStoredStatus(folder + "/mercury.SMP", u"32");
  const std::string listed = box.File("open.out");
  pid_t run = box.Start("answer " + folder + "/\ncommand 1035\nclose\n", listed);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(listed) << Slurp(listed + ".err");
  const std::string text = Slurp(listed);
  std::string gas, mercury;
  for (const std::string& row : LinesStarting(text, "row: ")) {
    if (row.find("gas.SMP") != std::string::npos) gas = row;
    if (row.find("mercury.SMP") != std::string::npos) mercury = row;
  }
  EXPECT_NE(gas.find("| " + Text(1510) + " |"), std::string::npos) << text;
  EXPECT_NE(mercury.find("| " + Text(1513) + " |"), std::string::npos) << text;
}

// The folder a file dialog's line shows.
std::string FolderShown(const std::string& line) {
  const std::string key = "| folder: ";
  const size_t at = line.find(key);
  if (at == std::string::npos) return std::string();
  const size_t from = at + key.size();
  return line.substr(from, line.find(" |", from) - from);
}

// A user who opens expects to open: the Open dialog proposes no name, so
// Enter alone makes nothing, and a typed name that is not there makes a new
// sample only once the user agreed to it (OK); Cancel goes back to the
// dialog with nothing made.
TEST(FileDialogs, OpenProposesNoNewNameAndAsksBeforeMakingOne) {
  CProgramSandbox box;
  const std::string typed = box.Data() + "/typed.SMP";
  const std::string out = box.File("open.out");
  pid_t run = box.Start("family 300\ncommand 1293\nsaveas " + box.Data() + "/kept.SMP\ncommand 1003\n"
                        "answer accept\ncommand 1035\nwindow\n"
                        "answer " + typed + "\ncommand 1035\nwindow\n"
                        "answer " + typed + "\nreply ok\nfamily 300\ncommand 1035\nwindow\n"
                        "command 1002\ncommand 1003\nclose\n",
                        out);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 3u) << text;
  for (const std::string& open : opens) {
    EXPECT_NE(open.find("| name:  |"), std::string::npos) << open;
    EXPECT_NE(open.find(" kept.SMP"), std::string::npos) << open;
  }
  // Enter on the empty name: nothing chosen, nothing asked, nothing made.
  const std::string question = "box: typed.SMP does not exist. Create it?";
  std::vector<std::string> windows = LinesStarting(text, "window: ");
  ASSERT_EQ(windows.size(), 3u) << text;
  EXPECT_EQ(windows[0], "window: no document window") << text;
  // The typed name asks; the safe answer (Cancel) makes nothing.
  EXPECT_EQ(LinesStarting(text, question).size(), 2u) << text;
  EXPECT_EQ(windows[1], "window: no document window") << text;
  EXPECT_NE(text.find("dialog: refused " + typed), std::string::npos) << text;
  // OK makes the sample of that name, as before.
  EXPECT_TRUE(zadtest::ShowsPath(windows[2].substr(8), typed)) << windows[2];
  // However long the folder, the title names the program that wrote the file.
  EXPECT_NE(windows[2].find("typed.SMP " + Text(2161) + " Zadoravo"), std::string::npos) << windows[2];
  EXPECT_TRUE(CFileSpec::FromNative(typed).FileExists()) << text;
}

// A sample copied into the samples folder from outside the program (from
// the instrument's computer, say) is listed by File > Open at once, not only
// after it was opened by its typed name.
TEST(FileDialogs, OpenListsASampleCopiedInFromOutside) {
  CProgramSandbox box;
  // A sample the program wrote, and a copy of it made while the program was
  // not running: the copy is a file its attribute cache has never seen.
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(
                box.Start("family 300\ncommand 1293\nsaveas " + box.Data() + "/kept.SMP\ncommand 1003\nclose\n", first)),
            0)
      << Slurp(first) << Slurp(first + ".err");
  ASSERT_EQ(plat::WriteFileAtomic(box.Data() + "/copied.SMP", Slurp(box.Data() + "/kept.SMP")), 0) << Slurp(first);
  const std::string out = box.File("open.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer accept\ncommand 1035\nclose\n", out)), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::vector<std::string> opens = LinesStarting(Slurp(out), "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << Slurp(out);
  EXPECT_NE(opens[0].find(" kept.SMP"), std::string::npos) << opens[0];
  EXPECT_NE(opens[0].find(" copied.SMP"), std::string::npos) << opens[0];
}

// The folder of a family's New Sample and Save As is the one last chosen for
// that family's samples, kept in the settings: a gas-adsorption sample does
// not land in the folder a pycnometry sample was saved to, also after a
// restart.
TEST(FileDialogs, EachFamilyProposesTheFolderLastChosenForItsOwnSamples) {
  CProgramSandbox box;
  const std::string pyc = box.Data() + "/pycnometer";
  const std::string gas = box.File("gas");
  ASSERT_EQ(plat::MakeDirs(pyc), 0);
  ASSERT_EQ(plat::MakeDirs(gas), 0);
  // Save As of a new sample, cancelled: its dialog shows where it would go.
  auto proposeNew = [](int family) {
    return "family " + std::to_string(family) + "\ncommand 1293\ncommand 1002\ncommand 1003\nreply no\n";
  };
  const std::string out = box.File("first.out");
  pid_t first = box.Start("family 1401\ncommand 1293\nsaveas " + pyc + "/p1.SMP\ncommand 1003\n" + proposeNew(300) +
                              proposeNew(1401) + "family 300\ncommand 1293\nsaveas " + gas + "/g1.SMP\ncommand 1003\n" +
                              proposeNew(1401) + proposeNew(300) + "close\n",
                          out);
  ASSERT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  std::string text = Slurp(out);
  ASSERT_TRUE(CFileSpec::FromNative(pyc + "/p1.SMP").FileExists()) << text;
  ASSERT_TRUE(CFileSpec::FromNative(gas + "/g1.SMP").FileExists()) << text;
  std::vector<std::string> saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 6u) << text;
  EXPECT_EQ(FolderShown(saves[1]), box.Data() + "/") << text;  // gas: none chosen yet
  EXPECT_EQ(FolderShown(saves[2]), pyc + "/") << text;
  EXPECT_EQ(FolderShown(saves[4]), pyc + "/") << text;  // pycnometry keeps its own
  EXPECT_EQ(FolderShown(saves[5]), gas + "/") << text;

  // The next start proposes the same.
  const std::string again = box.File("again.out");
  pid_t second = box.Start(proposeNew(300) + proposeNew(1401) + "close\n", again);
  ASSERT_EQ(CProgramSandbox::Wait(second), 0) << Slurp(again) << Slurp(again + ".err");
  text = Slurp(again);
  saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 2u) << text;
  EXPECT_EQ(FolderShown(saves[0]), gas + "/") << text;
  EXPECT_EQ(FolderShown(saves[1]), pyc + "/") << text;
}

// Settings of before, with one samples folder for every family: a family
// whose samples are there keeps it, another starts in the samples folder.
TEST(FileDialogs, TheOneRememberedFolderStaysWithTheFamilyWhoseSamplesAreThere) {
  CProgramSandbox box;
  const std::string pyc = box.Data() + "/pycnometer";
  ASSERT_EQ(plat::MakeDirs(pyc), 0);
  const std::string made = box.File("made.out");
  pid_t first = box.Start("family 1401\ncommand 1293\nsaveas " + pyc + "/p1.SMP\ncommand 1003\nclose\n", made);
  ASSERT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(made) << Slurp(made + ".err");
  // Only the one folder, as settings written before families kept theirs.
  std::string ini = Slurp(box.Ini()), kept;
  ASSERT_FALSE(zadtest::IniValue(box.Ini(), "Directory1401").empty()) << ini;
  for (size_t at = 0; at < ini.size();) {
    size_t end = ini.find('\n', at);
    if (end == std::string::npos) end = ini.size();
    const std::string line = ini.substr(at, end - at);
    if (line.rfind("Directory1401=", 0) != 0) kept += line + "\n";
    at = end + 1;
  }
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), kept), 0);
  const std::string out = box.File("open.out");
  pid_t run = box.Start("family 300\ncommand 1293\ncommand 1002\ncommand 1003\nreply no\n"
                        "family 1401\ncommand 1293\ncommand 1002\ncommand 1003\nreply no\ncommand 1035\nclose\n",
                        out);
  ASSERT_EQ(CProgramSandbox::Wait(run), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  std::vector<std::string> saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 2u) << text;
  EXPECT_EQ(FolderShown(saves[0]), box.Data() + "/") << text;
  EXPECT_EQ(FolderShown(saves[1]), pyc + "/") << text;
  // Open still starts where the user last went.
  std::vector<std::string> opens = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(opens.size(), 1u) << text;
  EXPECT_EQ(FolderShown(opens[0]), pyc + "/") << text;
}

}  // namespace

namespace {

// The library file of the given name under the documents folder, found
// where the first start made it.
std::string FindLibrary(const std::string& folder, const std::string& name) {
  std::vector<std::string> entries;
  plat::ListDir(folder, entries);
  for (const std::string& e : entries) {
    const std::string path = folder + "/" + e;
    if (e == name) return path;
    plat::FileStat st;
    if (plat::Stat(path, st) == 0 && st.isDir) {
      const std::string found = FindLibrary(path, name);
      if (!found.empty()) return found;
    }
  }
  return std::string();
}

}  // namespace

// A folder the user made the samples library's save folder ("Save here")
// is where every family's new sample is proposed, also a family that had a
// folder of its own; the library's first folder kept as save folder leaves
// each family its own.
TEST(FileDialogs, NewSamplesAreProposedInTheSaveFolderOfTheSamplesLibrary) {
  CProgramSandbox box;
  const std::string pyc = box.Data() + "/pycnometer";
  const std::string lab = box.File("lab samples");
  ASSERT_EQ(plat::MakeDirs(pyc), 0);
  ASSERT_EQ(plat::MakeDirs(lab), 0);
  auto proposeNew = [](int family) {
    return "family " + std::to_string(family) + "\ncommand 1293\ncommand 1002\ncommand 1003\nreply no\n";
  };
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 1401\ncommand 1293\nsaveas " + pyc + "/p1.SMP\ncommand 1003\n" +
                                                proposeNew(1401) + "close\n",
                                            first)),
            0)
      << Slurp(first) << Slurp(first + ".err");
  std::string text = Slurp(first);
  std::vector<std::string> saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 2u) << text;
  EXPECT_EQ(FolderShown(saves[1]), pyc + "/") << text;  // the library still saves where it began

  const std::string library = FindLibrary(box.Docs(), "Sample Information.library-ms");
  ASSERT_FALSE(library.empty()) << text;
  std::vector<CFileSpec> folders;
  int defaultSave = -1;
  ASSERT_TRUE(ReadLibraryFolders(CFileSpec::FromNative(library), folders, defaultSave));
  folders.push_back(CFileSpec::FromNative(lab + "/"));
  ASSERT_TRUE(WriteLibraryFile(CFileSpec::FromNative(library), folders, static_cast<int>(folders.size()) - 1));

  const std::string out = box.File("again.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(proposeNew(300) + proposeNew(1401) + "close\n", out)), 0)
      << Slurp(out) << Slurp(out + ".err");
  text = Slurp(out);
  saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 2u) << text;
  EXPECT_EQ(FolderShown(saves[0]), lab + "/") << text;
  EXPECT_EQ(FolderShown(saves[1]), lab + "/") << text;

  // The library's place, clicked in the Save As dialog of a new sample,
  // opens its save folder and keeps the proposed name.
  const std::string place = box.File("place.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nanswer place Sample Information\ncommand 1002\n"
                                                "command 1003\nreply no\nclose\n",
                                            place)),
            0)
      << Slurp(place) << Slurp(place + ".err");
  text = Slurp(place);
  saves = LinesStarting(text, "dialog: Save As");
  ASSERT_EQ(saves.size(), 2u) << text;
  auto nameShown = [](const std::string& line) {
    const std::string key = "| name: ";
    const size_t at = line.find(key);
    return at == std::string::npos ? std::string() : line.substr(at + key.size(), line.find(" |", at + key.size()) - at - key.size());
  };
  ASSERT_NE(nameShown(saves[0]).find(".SMP"), std::string::npos) << saves[0];
  EXPECT_EQ(nameShown(saves[1]), nameShown(saves[0])) << text;
  EXPECT_EQ(FolderShown(saves[1]), lab + "/") << text;
}

// The library files the program writes name their folders by native paths,
// as another program here reads them; a library written before, with the
// stored drive form, still reads: its save folder is where new samples go.
TEST(FileDialogs, LibraryFilesNameNativeFoldersAndOlderDriveFormsStillRead) {
  CProgramSandbox box;
  const std::string first = box.File("first.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string library = FindLibrary(box.Docs(), "Sample Information.library-ms");
  ASSERT_FALSE(library.empty()) << Slurp(first);
  const std::string xml = Slurp(library);
  EXPECT_NE(xml.find("<url>" + box.Data() + "</url>"), std::string::npos) << xml;
  EXPECT_EQ(xml.find("Z:\\"), std::string::npos) << xml;

  const std::string lab = box.File("lab samples");
  ASSERT_EQ(plat::MakeDirs(lab), 0);
  const std::string older =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<libraryDescription>\n  <searchConnectorDescriptionList>\n"
      "    <searchConnectorDescription>\n      <simpleLocation><url>" +
      CFileSpec::FromNative(box.Data() + "/").GetFolder().ToUtf8() +
      "</url></simpleLocation>\n    </searchConnectorDescription>\n    <searchConnectorDescription>\n"
      "      <isDefaultSaveLocation>true</isDefaultSaveLocation>\n      <simpleLocation><url>" +
      CFileSpec::FromNative(lab + "/").GetFolder().ToUtf8() +
      "</url></simpleLocation>\n    </searchConnectorDescription>\n  </searchConnectorDescriptionList>\n"
      "</libraryDescription>\n";
  ASSERT_NE(older.find("Z:\\"), std::string::npos);
  ASSERT_EQ(plat::WriteFileAtomic(library, older), 0);
  const std::string out = box.File("older.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\ncommand 1002\ncommand 1003\nreply no\nclose\n", out)),
            0)
      << Slurp(out) << Slurp(out + ".err");
  const std::vector<std::string> saves = LinesStarting(Slurp(out), "dialog: Save As");
  ASSERT_EQ(saves.size(), 1u) << Slurp(out);
  EXPECT_EQ(FolderShown(saves[0]), lab + "/") << Slurp(out);
}
