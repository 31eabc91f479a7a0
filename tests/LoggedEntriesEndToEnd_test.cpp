// Entries the program writes to the event log on roads a user meets rarely,
// read back from the stored log after the real program ran: a
// mass-spectrometer import that makes no experiment, one that fills the
// sample with experiments, a folder the program must write into that is a
// file, and a library folder too deep for the libraries' files.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "core/FileSpec.h"
#include "platform/FileSystem.h"
#include "tests/FlowChemSampleFile.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

namespace {

std::string AccountName() {
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_name ? pw->pw_name : "";
}

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The text with its one "%s" filled.
std::string Filled(unsigned id, const std::string& with) {
  std::string t = Text(id);
  const size_t at = t.find("%s");
  return at == std::string::npos ? t : t.replace(at, 2, with);
}

std::vector<CProgramSandbox::SLogRow> RowsWith(const CProgramSandbox& box, const std::string& message) {
  std::vector<CProgramSandbox::SLogRow> out;
  for (const CProgramSandbox::SLogRow& r : box.LogRows())
    if (r.message == message) out.push_back(r);
  return out;
}

std::string AllMessages(const CProgramSandbox& box) { return ::testing::PrintToString(box.LogMessages()); }

}  // namespace

// A mass-spectrometer file imported into a sample the user names: one that
// holds nothing but its temperature column makes no experiment (an error
// naming the file, nothing of it in the sample); one of 105 mass channels makes
// experiments until the sample holds more than 100 and says once that the
// rest were not imported (the sample kept with what was made).
TEST(LoggedEntriesEndToEnd, AMassSpecImportThatMakesNoExperimentOrTooManySaysSoInTheLog) {
  const std::string user = AccountName();
  ASSERT_FALSE(user.empty());
  std::string manyHeader = "Time Relative (sec)\tStep", manyRow;
  for (int c = 1; c <= 105; ++c) manyHeader += "\tMass " + std::to_string(c);
  std::string many = manyHeader + "\tT inC\n";
  for (int t = 0; t < 3; ++t) {
    many += std::to_string(t) + ".0\t1";
    for (int c = 1; c <= 105; ++c) many += "\t" + std::to_string(c) + ".5";
    many += "\t30.0\n";
  }
  struct SCase {
    const char* name;
    std::string file;
    bool tooMany;
  };
  const std::vector<SCase> cases = {
      {"only a temperature column", "Time Relative (sec)\tStep\tT inC\n0.0\t1\t30.0\n1.0\t1\t31.0\n2.0\t1\t32.0\n", false},
      {"105 mass channels", many, true},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CProgramSandbox box;
    const std::string src = box.File("src");
    plat::MakeDirs(src);
    plat::MakeDirs(box.Data());
    plat::WriteFileAtomic(src + "/run.DAT", c.file);
    const std::string sample = box.Data() + "/ms.SMP";
    const std::string out = RunScript(
        box, "answer " + sample + "\nanswer \"" + src + "/run.DAT\"\ncommand 50000\ncommand 1003\nclose\n", "ms.out");
    const std::string shown = CFileSpec::FromNative(src + "/run.DAT").GetDisplayPath().ToUtf8();
    const std::vector<CProgramSandbox::SLogRow> unusable = RowsWith(box, Filled(21416, shown));
    const std::vector<CProgramSandbox::SLogRow> full = RowsWith(box, Text(21418));
    if (!c.tooMany) {
      ASSERT_EQ(unusable.size(), 1u) << out << AllMessages(box);
      EXPECT_EQ(unusable[0].severity, 2);
      EXPECT_EQ(unusable[0].user, user);
      EXPECT_TRUE(full.empty()) << AllMessages(box);
      // The sample the user named keeps no experiment of the import.
      if (Exists(sample)) {
        CChemLibCollectedData data(nullptr);
        std::istringstream is(zadtest::flowchem::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
        if (data.Load(is)) {
          EXPECT_TRUE(data.GetLinkTable().empty());
          EXPECT_EQ(data.GetMassSpecExperimentCount(), 0u);
        }
      }
      continue;
    }
    ASSERT_EQ(full.size(), 1u) << out << AllMessages(box);
    EXPECT_EQ(full[0].severity, 2);
    EXPECT_EQ(full[0].user, user);
    EXPECT_TRUE(unusable.empty()) << AllMessages(box);
    ASSERT_TRUE(Exists(sample)) << out;
    CChemLibCollectedData data(nullptr);
    std::istringstream is(zadtest::flowchem::ReadRecord(sample, CChemLibCollectedData::kTypeId), std::ios::binary);
    ASSERT_TRUE(data.Load(is));
    ASSERT_EQ(data.GetLinkTable().size(), 1u);
    // The parent and 100 linked ones: 101, more than 100, before the 101st channel.
    EXPECT_EQ(data.GetLinkTable().begin()->second, 100);
  }
}

// A folder of the documents folder that the program makes at its start is
// a file there: the start says the folder could not be accessed, naming it
// as the user knows it, as information of category 2 with the user.
TEST(LoggedEntriesEndToEnd, AFolderThatIsAFileIsLoggedAsNotAccessible) {
  const std::string user = AccountName();
  CProgramSandbox box;
  RunScript(box, "close\n", "first.out");
  const std::string spc = box.Docs() + "/spc";
  std::filesystem::remove_all(spc);
  ASSERT_EQ(plat::WriteFileAtomic(spc, "not a folder"), 0);
  const std::string out = RunScript(box, "close\n", "second.out");
  const std::string message = "The file or folder \"" + spc + "/\" could not be accessed.";
  const std::vector<CProgramSandbox::SLogRow> rows = RowsWith(box, message);
  ASSERT_EQ(rows.size(), 1u) << out << AllMessages(box);
  EXPECT_EQ(rows[0].severity, 2);
  EXPECT_EQ(rows[0].user, user);
  EXPECT_EQ(Slurp(spc), "not a folder");
}

// The library folder of the settings is one so deep that no library's file
// name fits below it (the folder itself is there): at the start the
// libraries cannot be laid out, and one warning of category 2, with the
// user, names every library the program uses, in their order; the next
// start says it again, as nothing changed.
TEST(LoggedEntriesEndToEnd, LibrariesThatCannotBeLaidOutAreNamedInOneWarningAtTheStart) {
  const std::string user = AccountName();
  CProgramSandbox box;
  RunScript(box, "close\n", "first.out");
  // A folder of 4085 characters: below it even the shortest library's file
  // ("Methods.library-ms") passes the longest path the system takes.
  std::string deep = box.Docs() + "/deep";
  while (deep.size() + 201 < 4085) deep += "/" + std::string(200, 'a');
  deep += "/" + std::string(4085 - deep.size() - 1, 'b');
  ASSERT_EQ(deep.size(), 4085u);
  ASSERT_EQ(plat::MakeDirs(deep), 0);
  std::string ini = Slurp(box.Ini());
  const size_t section = ini.find("[LibraryDirectoryInfo]");
  ASSERT_NE(section, std::string::npos) << ini;
  const size_t key = ini.find("Directory=", section), end = ini.find('\n', key);
  ASSERT_NE(key, std::string::npos);
  ini.replace(key, end - key, "Directory=" + CFileSpec::FromNative(deep + "/").GetFolder().ToUtf8());
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), ini), 0);

  const std::string missing =
      "These file libraries are missing: Adsorptive Properties, Analysis Conditions, Degas Conditions, Methods, "
      "Report Options, Sample Information, Penetrometer, Material Properties, Sample Tube, SPC Reports, Sample Cup "
      "Properties, Notebook Reports";
  for (int start = 1; start <= 2; ++start) {
    SCOPED_TRACE(start);
    const std::string out = RunScript(box, "close\n", "start" + std::to_string(start) + ".out");
    const std::vector<CProgramSandbox::SLogRow> rows = RowsWith(box, missing);
    ASSERT_EQ(rows.size(), static_cast<size_t>(start)) << out << AllMessages(box);
    EXPECT_EQ(rows.back().severity, 2);
    EXPECT_EQ(rows.back().user, user);
    // Each library's file (the one of a library the program does not use,
    // too), too long a name to look at, is an entry naming it, once a start.
    const std::vector<CProgramSandbox::SLogRow> methods =
        RowsWith(box, "The file or folder \"" + deep + "/Methods.library-ms\" could not be accessed.");
    ASSERT_EQ(methods.size(), static_cast<size_t>(start)) << AllMessages(box);
    EXPECT_EQ(methods.back().severity, 2);
    EXPECT_EQ(methods.back().user, user);
    std::map<std::string, size_t> perFile;
    const std::string head = "The file or folder \"" + deep + "/", tail = ".library-ms\" could not be accessed.";
    for (const CProgramSandbox::SLogRow& r : box.LogRows())
      if (r.message.rfind(head, 0) == 0 && r.message.size() > tail.size() &&
          r.message.compare(r.message.size() - tail.size(), tail.size(), tail) == 0)
        ++perFile[r.message];
    EXPECT_EQ(perFile.size(), 13u) << AllMessages(box);
    for (const auto& [message, count] : perFile) EXPECT_EQ(count, static_cast<size_t>(start)) << message;
  }
  EXPECT_NE(Slurp(box.Ini()).find(CFileSpec::FromNative(deep + "/").GetFolder().ToUtf8()), std::string::npos)
      << "the library folder stays as the settings name it";
}

// The library folder of the settings is gone: the start says so with the
// folder as this system names it (/home/…/gone/), never in the stored
// drive form the settings keep.
TEST(LoggedEntriesEndToEnd, AMissingLibraryFolderIsNamedAsTheSystemNamesIt) {
  CProgramSandbox box;
  RunScript(box, "close\n", "first.out");
  const std::string gone = box.Docs() + "/gone";
  const std::string stored = CFileSpec::FromNative(gone + "/").GetFolder().ToUtf8();
  ASSERT_NE(stored, gone + "/") << "the settings keep another form than the native one";
  std::string ini = Slurp(box.Ini());
  const size_t section = ini.find("[LibraryDirectoryInfo]");
  ASSERT_NE(section, std::string::npos) << ini;
  const size_t key = ini.find("Directory=", section), end = ini.find('\n', key);
  ASSERT_NE(key, std::string::npos);
  ini.replace(key, end - key, "Directory=" + stored);
  ASSERT_EQ(plat::WriteFileAtomic(box.Ini(), ini), 0);

  const std::string out = RunScript(box, "close\n", "start.out");
  const std::vector<CProgramSandbox::SLogRow> rows = RowsWith(box, "The library folder does not exist:\n" + gone + "/");
  ASSERT_EQ(rows.size(), 1u) << out << AllMessages(box);
  EXPECT_TRUE(RowsWith(box, stored).empty()) << AllMessages(box);
}
