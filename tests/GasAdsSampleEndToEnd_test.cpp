// The gas-adsorption sample in the real program, driven by its script: a new
// sample made from File > New Sample, saved, closed, opened again and saved
// once more unchanged.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstring>
#include <ctime>
#include <utime.h>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The cached attributes of a file (its name as the cache keeps it).
std::map<int, std::string> CachedAttributes(const std::string& folder, const std::string& fileName) {
  std::map<int, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT FileName, AttributeID, Value FROM Attributes", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const char* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      std::string n = name ? name : "";
      for (auto& c : n) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      std::string want = fileName;
      for (auto& c : want) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      if (n.size() >= want.size() && n.compare(n.size() - want.size(), want.size(), want) == 0)
        out[sqlite3_column_int(st, 1)] = value ? value : "";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

TEST(GasAdsSampleEndToEnd, NewSampleSavedReopenedAndSavedAgainUnchanged) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/alumina.SMP";
  const std::string out = box.File("new.out");
  // File > New Sample, gas adsorption chosen; saved under a name of ours.
  const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string first = Slurp(sample);
  ASSERT_FALSE(first.empty()) << Slurp(out) << Slurp(out + ".err");
  EXPECT_EQ(Slurp(out).find("box:"), std::string::npos) << Slurp(out);

  const auto attributes = CachedAttributes(box.Data(), "alumina.SMP");
  ASSERT_FALSE(attributes.empty());
  EXPECT_EQ(attributes.at(0), "Zadoravo");
  EXPECT_EQ(attributes.at(1), "V01.00");
  EXPECT_EQ(attributes.at(2), "Sample");
  EXPECT_EQ(attributes.at(3), "8");
  EXPECT_TRUE(attributes.count(4));

  // Opened again and saved unchanged: the same bytes.
  const std::string again = box.File("again.out");
  const std::string reopen = "open " + sample + "\ncommand 1002\ncommand 1003\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(reopen, again)), 0) << Slurp(again) << Slurp(again + ".err");
  EXPECT_EQ(Slurp(again).find("box:"), std::string::npos) << Slurp(again);
  EXPECT_TRUE(Slurp(sample) == first) << "the unchanged sample was written differently";
}

// The sample ids of imported samples come from the default sample's counter,
// which the import advances and stores: two imports in two runs of the
// program get consecutive ids, not the same one.
TEST(GasAdsSampleEndToEnd, ImportsInTwoRunsGetConsecutiveSampleIds) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string isotherm = "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n";
  std::vector<std::string> ids;
  for (const std::string name : {"carbon", "silica"}) {
    const std::string source = box.File(name + ".txt"), out = box.File(name + ".out");
    plat::WriteFileAtomic(source, isotherm);
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + source + "\"\ncommand 1017\nclose\n", out)), 0)
        << Slurp(out) << Slurp(out + ".err");
    const std::string sample = box.Data() + "/" + name + ".SMP", shown = box.File(name + "-open.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nwindow\nclose\n", shown)), 0)
        << Slurp(out) << Slurp(shown);
    // The id as the folder's attribute cache has it from the file; the
    // window shows the program that wrote the file after the path when the
    // path leaves room for it: "window: <path> <label> Zadoravo | views: ...".
    const auto attributes = CachedAttributes(box.Data(), name + ".SMP");
    ASSERT_TRUE(attributes.count(4)) << Slurp(out);
    ids.push_back(attributes.at(4));
    const std::string said = Slurp(shown);
    const std::string title = zadtest::ShownAfter(said, "window: ", " | ");
    EXPECT_TRUE(zadtest::ShowsPath(title, sample)) << said;
    if (title.rfind(sample + " ", 0) == 0) {
      EXPECT_EQ(title, sample + " " + zadtest::Text(2161) + " Zadoravo") << said;
    }
  }
  ASSERT_EQ(ids.size(), 2u);
  EXPECT_NE(ids[0], ids[1]);
  ASSERT_EQ(ids[0].size(), 7u) << ids[0];
  ASSERT_EQ(ids[1].size(), 7u) << ids[1];
  auto number = [](const std::string& id) { return std::stoi(id.substr(0, 3)) * 1000 + std::stoi(id.substr(4)); };
  EXPECT_EQ(number(ids[1]), number(ids[0]) + 1) << ids[0] << " " << ids[1];
}

// On the Report Options page each report's Options button opens that
// report's page of options in a window of its own, with its fields shown.
TEST(GasAdsSampleEndToEnd, TheOptionsButtonOpensEachReportsOptionsPage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string source = box.File("silica.txt"), imported = box.File("import.out");
  plat::WriteFileAtomic(source, "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer \"" + source + "\"\ncommand 1017\nclose\n", imported)), 0)
      << Slurp(imported) << Slurp(imported + ".err");
  const std::string sample = box.Data() + "/silica.SMP";
  // Each report with a field of its page.
  const std::pair<const char*, int> pages[] = {
      {"BET Surface Area Report", 11016}, {"Langmuir Surface Area Report", 11016}, {"Freundlich Report", 100},
      {"Temkin Report", 100},           {"f-Ratio Report", 11016},            {"Alpha-s Report", 100},
      {"Differential Hysteresis Report", 111}, {"t-Plot Report", 11016},       {"User-Defined Report", 2591}};
  for (const auto& [report, field] : pages) {
    const std::string out = box.File(std::string("options-") + std::to_string(field) + ".out");
    const std::string steps = "open " + sample + "\nview 1\ntab Report Options\nchoose 1221 " + report +
                              "\npress 1220\nwhere " + std::to_string(field) + "\nclose\nreply no\nclose\nreply no\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(steps, out)), 0) << report << "\n" << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    EXPECT_NE(said.find("press: 1220"), std::string::npos) << report << "\n" << said;
    const std::string where = "where: " + std::to_string(field) + " | ";
    EXPECT_NE(said.find(where), std::string::npos) << report << "\n" << said;
    EXPECT_EQ(said.find(where + "not shown"), std::string::npos) << report << "\n" << said;
    EXPECT_EQ(said.find("popup:"), std::string::npos) << report << "\n" << said;
  }
}

}  // namespace

// Save As of a sample as its alpha-s or thickness curve: the export tells
// why it wrote nothing, and a cancelled or refused export ends the Save As.
// Neither is taken for a failed write that the user is asked to try again.
TEST(GasAdsSampleEndToEnd, CurveSaveAsShowsTheExportsReasonAndACancelEndsIt) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/blank.SMP", als = box.Data() + "/blank.ALS",
                    thk = box.Data() + "/blank.THK", out = box.File("curves.out");
  // A new sample has no points: the alpha-s export says so; the thickness
  // selector refuses its OK on a sample not analysed and is then cancelled.
  const std::string script = "family 300\ncommand 1293\nsaveas " + sample + "\nsaveas " + als + "\nsaveas " + thk +
                             "\npress 1\ncommand 1003\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  ASSERT_FALSE(Slurp(sample).empty()) << run;
  EXPECT_NE(run.find("box: The sample has no adsorption points: "), std::string::npos) << run;
  EXPECT_NE(run.find("box: The sample has not been analysed: "), std::string::npos) << run;
  EXPECT_EQ(run.find("Try again?"), std::string::npos) << "a refusal is no failed write\n" << run;
  for (const std::string& curve : {als, thk}) {
    plat::FileStat st;
    EXPECT_TRUE(plat::Stat(curve, st) == 0 && !st.exists) << curve << "\n" << run;
  }
}

namespace {

// Every method file under a folder and its subfolders.
void MethodFilesUnder(const std::string& folder, std::vector<std::string>& out) {
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  for (const std::string& n : names) {
    if (n == "." || n == "..") continue;
    const std::string path = folder + "/" + n;
    plat::FileStat st;
    if (plat::Stat(path, st) == 0 && st.isDir) MethodFilesUnder(path, out);
    else if (n.size() > 4 && (n.substr(n.size() - 4) == ".MTH" || n.substr(n.size() - 4) == ".mth")) out.push_back(path);
  }
}

}  // namespace

// The method wizard opens the method it built in its editor as a new file:
// nothing is on disk until the user saves, and a method closed unsaved
// leaves no file behind.
TEST(GasAdsSampleEndToEnd, TheMethodWizardsMethodIsWrittenOnlyWhenTheUserSavesIt) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string out = box.File("wizard.out");
  const std::string script = "command 1310\nframes\npress 1\npress 1\nframes\nclose\nreply no\nframes\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  // The wizard gave way to the method's editor, holding a new, unsaved file.
  const std::vector<std::string> frames = zadtest::LinesStarting(run, "frame: ");
  ASSERT_EQ(frames.size(), 2u) << run;
  EXPECT_EQ(frames[0].rfind("frame: Method wizard |", 0), 0u) << run;
  EXPECT_EQ(frames[1].find("Method wizard"), std::string::npos) << run;
  EXPECT_NE(run.find("has been changed. Save the changes?"), std::string::npos) << run;
  std::vector<std::string> methods;
  MethodFilesUnder(box.File(""), methods);
  EXPECT_TRUE(methods.empty()) << methods.front() << "\n" << run;
}

// Finish takes the method's number from the default sample's counter for
// good: a sample made after the wizard, even with the method closed
// unsaved, gets the number after it, not the one the method had.
TEST(GasAdsSampleEndToEnd, TheMethodWizardTakesANumberFromTheDefaultSamplesCounter) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string out = box.File("wizard-counter.out");
  const std::string before = box.Data() + "/before.SMP", after = box.Data() + "/after.SMP";
  const std::string script = "family 300\ncommand 1293\nsaveas " + before + "\ncommand 1003\n" +
                             "command 1310\npress 1\npress 1\nframes\ncommand 1003\nreply no\n" +
                             "family 300\ncommand 1293\nsaveas " + after + "\ncommand 1003\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  // The wizard gave way to the method's editor.
  const std::vector<std::string> frames = zadtest::LinesStarting(run, "frame: ");
  ASSERT_EQ(frames.size(), 1u) << run;
  EXPECT_EQ(frames[0].find("Method wizard"), std::string::npos) << run;
  std::vector<std::string> ids;
  for (const std::string& name : {std::string("before.SMP"), std::string("after.SMP")}) {
    const auto attributes = CachedAttributes(box.Data(), name);
    ASSERT_TRUE(attributes.count(4)) << name << "\n" << run;
    ids.push_back(attributes.at(4));
    ASSERT_EQ(ids.back().size(), 7u) << ids.back();
  }
  auto number = [](const std::string& id) { return std::stoi(id.substr(0, 3)) * 1000 + std::stoi(id.substr(4)); };
  EXPECT_EQ(number(ids[1]), number(ids[0]) + 2) << ids[0] << " " << ids[1] << "\n" << run;
  std::vector<std::string> methods;
  MethodFilesUnder(box.File(""), methods);
  EXPECT_TRUE(methods.empty()) << run;
}

// A mass or density typed and not left (the cursor still in the field) is
// what File > Save All and File > Save store: the record gets the number
// shown, and the file opened again shows it.
TEST(GasAdsSampleEndToEnd, SaveFromTheMenuStoresTheMassStillBeingTyped) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/zeolite.SMP";
  const std::string made = box.File("made.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", made)), 0)
      << Slurp(made) << Slurp(made + ".err");
  struct SCase {
    const char* command;  // 1001 Save All, 1002 Save
    int field;            // 4002 sample mass, 4026 density
    const char* typed;
  };
  for (const SCase& c : {SCase{"1001", 4002, "0.1523"}, SCase{"1001", 4026, "2.345"}, SCase{"1002", 4002, "0.2871"}}) {
    const std::string out = box.File(std::string("typed-") + c.command + "-" + std::to_string(c.field) + ".out");
    const std::string script = "open " + sample + "\nview 1\ntab Sample Information\ntypein " + std::to_string(c.field) +
                               " " + c.typed + "\ncommand " + c.command + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    EXPECT_EQ(Slurp(out).find("no control"), std::string::npos) << Slurp(out);
    EXPECT_EQ(Slurp(out).find("greyed:"), std::string::npos) << Slurp(out);
    const std::string shown = box.File("shown.out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nview 1\ntab Sample Information\nread " +
                                                  std::to_string(c.field) + "\ncommand 1003\nclose\n",
                                              shown)),
              0);
    EXPECT_NE(Slurp(shown).find("read: " + std::to_string(c.field) + " | enabled | text: " + c.typed), std::string::npos)
        << c.command << " " << c.field << "\n" << Slurp(out) << Slurp(shown);
  }
}

// A field that goes into error greys the window's Save and its view chooser
// at once; mending it brings them back.
TEST(GasAdsSampleEndToEnd, AFieldInErrorGreysSaveAtOnce) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/zeolite.SMP";
  const std::string made = box.File("made.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", made)), 0)
      << Slurp(made) << Slurp(made + ".err");
  const std::string out = box.File("error.out");
  const std::string script = "open " + sample + "\nview 1\ntab Sample Information\ntype 1012 Zeolite 13X\nread 1422\n"
                             "type 4002 -1\nread 1422\nread 1474\ntype 4002 0.25\nread 1422\nread 1474\nreply no\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::vector<std::string> saves = zadtest::LinesStarting(Slurp(out), "read: 1422 |");
  const std::vector<std::string> views = zadtest::LinesStarting(Slurp(out), "read: 1474 |");
  ASSERT_EQ(saves.size(), 3u) << Slurp(out);
  ASSERT_EQ(views.size(), 2u) << Slurp(out);
  EXPECT_EQ(saves[0].rfind("read: 1422 | enabled", 0), 0u) << Slurp(out);
  EXPECT_EQ(saves[1].rfind("read: 1422 | greyed", 0), 0u) << Slurp(out);
  EXPECT_EQ(views[0].rfind("read: 1474 | greyed", 0), 0u) << Slurp(out);
  EXPECT_EQ(saves[2].rfind("read: 1422 | enabled", 0), 0u) << Slurp(out);
  EXPECT_EQ(views[1].rfind("read: 1474 | enabled", 0), 0u) << Slurp(out);
}

namespace {

std::vector<std::string> Cells(const std::string& row) {
  std::vector<std::string> out;
  size_t start = 0;
  for (size_t at; (at = row.find(" | ", start)) != std::string::npos; start = at + 3) out.push_back(row.substr(start, at - start));
  out.push_back(row.substr(start));
  return out;
}

// The cells of the open dialog's row of a file ("row: <name> | ...").
std::vector<std::string> RowOf(const std::string& said, const std::string& fileName) {
  for (const std::string& line : zadtest::LinesStarting(said, "row: " + fileName + " | ")) return Cells(line.substr(5));
  return {};
}

void ExecSql(const std::string& db, const std::string& sql) {
  sqlite3* h = nullptr;
  sqlite3_open(db.c_str(), &h);
  sqlite3_exec(h, sql.c_str(), nullptr, nullptr, nullptr);
  sqlite3_close(h);
}

// A record file's attribute record (subset 100) taken out of its directory:
// the block and its directory slot are renamed to an id nothing reads, so
// the file is whole and only lacks its attributes.
bool DropAttributeRecord(const std::string& path) {
  std::string bytes = Slurp(path);
  if (bytes.size() < 32) return false;
  const std::string head = std::string("SUBSET100") + std::string(3, '\0');
  const size_t block = bytes.find(head);
  if (block == std::string::npos) return false;
  uint32_t dirOffset = 0;
  std::memcpy(&dirOffset, bytes.data() + 24, 4);
  const uint16_t renamed = 1999;
  bool slot = false;
  for (size_t p = dirOffset; p + 10 <= bytes.size() && !slot; ++p) {
    uint16_t id = 0;
    uint32_t offset = 0;
    std::memcpy(&id, bytes.data() + p, 2);
    std::memcpy(&offset, bytes.data() + p + 2, 4);
    if (id != 100 || offset != block) continue;
    std::memcpy(bytes.data() + p, &renamed, 2);
    slot = true;
  }
  if (!slot) return false;
  std::memcpy(bytes.data() + block + 6, "1999", 4);
  std::memcpy(bytes.data() + block + 12, &renamed, 2);
  if (plat::WriteFileAtomic(path, bytes) != 0) return false;
  // Written by another program an hour ago: the folder's cache, which knows
  // the file by its time, reads it again.
  const time_t then = time(nullptr) - 3600;
  const utimbuf times{then, then};
  return utime(path.c_str(), &times) == 0;
}

}  // namespace

// File > Open lists the samples folder with each file's application and
// status: a record file without attributes of its own holds none (not the
// default sample's), so it carries no status and the open dialog, which
// lists samples by their status, leaves it out; status 32 of a
// gas-adsorption file is its own (degassing), not the porosimetry status
// that 512 stands for.
TEST(GasAdsSampleEndToEnd, TheOpenDialogShowsWhatEachFileHolds) {
  CProgramSandbox box;
  const std::string plain = box.Data() + "/plain.SMP", bare = box.Data() + "/bare.SMP", wide = box.Data() + "/wide.SMP";
  const std::string made = box.File("made.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nsaveas " + plain + "\ncommand 1003\nfamily 300\ncommand 1293\nsaveas " +
                                                bare + "\ncommand 1003\nfamily 300\ncommand 1293\nsaveas " + wide +
                                                "\ncommand 1003\nclose\n",
                                            made)),
            0)
      << Slurp(made);
  ASSERT_FALSE(Slurp(bare).empty()) << Slurp(made);
  ASSERT_TRUE(DropAttributeRecord(bare));
  // The status as the folder's cache holds it for the file as it is.
  ExecSql(box.Data() + "/VQXDIR.DB3",
          "UPDATE Attributes SET Value='32' WHERE AttributeID=3 AND upper(FileName) LIKE '%WIDE.SMP'");
  ASSERT_EQ(CachedAttributes(box.Data(), "wide.SMP").at(3), "32");

  const std::string shown = box.File("open.out");
  // The second time, as the folder's cache holds the files once the first
  // dialog's listing has read what changed.
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("command 1035\ncommand 1035\nclose\n", shown)), 0) << Slurp(shown);
  const std::string whole = Slurp(shown);
  const size_t second = whole.rfind("dialog: Open Sample");
  ASSERT_NE(second, std::string::npos) << whole;
  ASSERT_NE(whole.find("dialog: Open Sample"), second) << whole;
  const std::string said = whole.substr(second);
  const std::vector<std::string> plainRow = RowOf(said, "plain.SMP"), bareRow = RowOf(said, "bare.SMP"),
                                  wideRow = RowOf(said, "wide.SMP");
  ASSERT_GE(plainRow.size(), 3u) << said;
  ASSERT_EQ(wideRow.size(), plainRow.size()) << said;
  EXPECT_EQ(plainRow[1], "Zadoravo") << said;
  EXPECT_FALSE(plainRow[2].empty()) << said;
  // Nothing of another file's: no application, no status in the folder's
  // cache, and so no row among the samples listed by their status.
  EXPECT_TRUE(bareRow.empty()) << "the file without attributes is listed as a sample\n" << said;
  const auto bareCached = CachedAttributes(box.Data(), "bare.SMP");
  for (const int attribute : {0, 3}) {
    const auto it = bareCached.find(attribute);
    EXPECT_TRUE(it == bareCached.end() || it->second.empty()) << attribute << ": " << it->second;
  }
  EXPECT_EQ(wideRow[1], "Zadoravo") << said;
  EXPECT_EQ(wideRow[2], zadtest::Text(1510)) << said;
}

// Save As in the middle of editing: the window of the saved file goes on in
// the view and on the page the user was on, not on the overview a window
// opened on a file starts with.
TEST(GasAdsSampleEndToEnd, SaveAsKeepsTheViewAndPageTheUserWasOn) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/kept.SMP", again = box.Data() + "/kept-again.SMP";
  const std::string out = box.File("saveas.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nview 1\ntab Analysis Conditions\npage\nsaveas " + sample +
                                                "\npage\nwindow\ntab Report Options\nsaveas " + again +
                                                "\npage\nwindow\nclose\n",
                                            out)),
            0)
      << Slurp(out);
  const std::string said = Slurp(out);
  const std::vector<std::string> pages = zadtest::LinesStarting(said, "page: ");
  ASSERT_EQ(pages.size(), 3u) << said;
  EXPECT_EQ(pages[0].rfind("page: Analysis Conditions |", 0), 0u) << said;
  EXPECT_EQ(pages[1].rfind("page: Analysis Conditions |", 0), 0u) << said;
  EXPECT_EQ(pages[2].rfind("page: Report Options |", 0), 0u) << said;
  EXPECT_TRUE(zadtest::SomeLineShowsPath(said, "window: ", sample)) << said;
  EXPECT_TRUE(zadtest::SomeLineShowsPath(said, "window: ", again)) << said;
}

// A status change reaches every page of the window at once: marking a new
// sample's data as entered (status 4) greys the adsorptive on the Analysis
// Conditions page, and marking it analysed again (status 8, after the
// question) gives the field back, without the view being built again.
TEST(GasAdsSampleEndToEnd, AStatusChangeGreysAndEnablesAFieldOnAnotherPage) {
  CProgramSandbox box;
  const std::string out = box.File("status.out");
  const std::string conditions = "tab Analysis Conditions\nread 130\n";
  const std::string script = "family 300\ncommand 1293\nview 1\n" + conditions +
                             "tab Sample Information\npress 1075\n" + conditions +
                             "tab Sample Information\nreply yes\npress 1074\n" + conditions + "close\nreply no\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (const char* bad : {"no control", "not offered", "failed "}) EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  const std::vector<std::string> reads = zadtest::LinesStarting(said, "read: 130 ");
  ASSERT_EQ(reads.size(), 3u) << said;
  EXPECT_NE(reads[0].find("| enabled"), std::string::npos) << said;
  EXPECT_NE(reads[1].find("| greyed"), std::string::npos) << said;
  EXPECT_NE(reads[2].find("| enabled"), std::string::npos) << said;
}
