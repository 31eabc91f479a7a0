// Who did what, through the real program: every entry of the event log
// carries the account of the person who runs the program, on the audit
// trail's page too; a value changed in a sample and saved is in the sample's
// log with its old and its new value and the person who changed it.
#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "documents/DocText.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;
using zadtest::Text;

namespace {

// The account name of the user who runs the tests (and so the program).
std::string AccountName() {
  const passwd* pw = getpwuid(getuid());
  return pw && pw->pw_name ? pw->pw_name : "";
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::vector<std::string> SampleLogTexts(const std::string& folder, const std::string& sample) {
  std::vector<std::string> out;
  zadtest::CGasAdsRecordScope scope(folder);
  std::unique_ptr<CGasAdsSample> s = scope.Open(sample, true);
  if (!s) return out;
  if (const std::shared_ptr<CSampleLog> log = s->GetSampleLog())
    for (const CSampleLogItem& item : log->GetItems()) out.push_back(item.GetText().ToUtf8());
  return out;
}

// The sample log as the file holds it (its record and the parts of the
// older layout), as the UTF-16 bytes they are stored in.
std::string SampleLogBytes(const std::string& native) {
  std::string bytes;
  const CFileSpec spec = CFileSpec::FromNative(native);
  CSubsetFile file(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  for (EFMDataID id = 1100; id < 1116; ++id) {
    CRawSubset part(id);
    if (file.ReadSubsetFromFile(part)) bytes += part.Bytes();
  }
  CRawSubset log(705);
  if (file.ReadSubsetFromFile(log)) bytes += log.Bytes();
  return bytes;
}

size_t CountUtf16(const std::string& bytes, const std::string& text) {
  const std::u16string wide = CStr::FromUtf8(text).Std();
  const std::string b(reinterpret_cast<const char*>(wide.data()), wide.size() * 2);
  size_t n = 0;
  for (size_t at = bytes.find(b); at != std::string::npos; at = bytes.find(b, at + 1)) ++n;
  return n;
}

}  // namespace

// A start, a new sample saved, the audit trail of the day to the screen:
// every row of the event log names the account the program runs under, with
// the account type the program knows for it (not determined: no log-on), and
// the audit trail's page shows the user beside each entry.
TEST(AuditTrailEntriesEndToEnd, EveryEntryNamesTheUserWhoRunsTheProgram) {
  const std::string user = AccountName();
  ASSERT_FALSE(user.empty());
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/signed.SMP", audit = box.File("audit.txt");
  const std::string said = RunScript(box,
                                     "family 300\ncommand 1293\nsaveas " + sample +
                                         "\ncommand 1003\nanswer ok\ncommand 1295\nreporttext " + audit + "\nclose\n",
                                     "run.out");
  const std::vector<CProgramSandbox::SLogRow> rows = box.LogRows();
  ASSERT_GE(rows.size(), 3u) << said;
  bool saved = false;
  for (const CProgramSandbox::SLogRow& r : rows) {
    EXPECT_EQ(r.user, user) << r.message;
    EXPECT_EQ(r.accountType, Text(3590)) << r.message;
    saved = saved || r.message.find("signed.SMP") != std::string::npos;
  }
  EXPECT_TRUE(saved) << said;

  // On the audit trail's page: the save, with the user on its line.
  const std::string trail = Slurp(audit);
  bool shown = false;
  for (const std::string& line : zadtest::LinesStarting(trail, ""))
    shown = shown || (line.find("signed.SMP") != std::string::npos && line.find(" " + user + " ") != std::string::npos);
  EXPECT_TRUE(shown) << trail << said;
}

// The sample mass of an analysed sample changed from 0,6600 to 0,6480 g,
// typed as a German user types it, and saved by each road a user takes: the
// sample's log has one entry more, signed with the user, that names the mass
// with its old and its new value as the page showed them; the second save,
// with nothing changed, adds none.
TEST(AuditTrailEntriesEndToEnd, AMassChangedAndSavedIsInTheSampleLogWithBothValues) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "no de_DE.UTF-8 locale on this system";
  const std::string user = AccountName();
  struct SRoad {
    const char* name;
    std::string script;
  };
  const std::vector<SRoad> roads = {
      {"edit view, File > Save", "view 1\ntab Sample Information\ntypein 4002 0,6480\ncommand 1002\n"},
      {"first page, Save button", "view 0\ntype 4002 0,6480\nclick 1422\n"},
      {"edit view, File > Save All", "view 1\ntab Sample Information\ntypein 4002 0,6480\ncommand 1001\n"},
      {"edit view, closed and saved", "view 1\ntab Sample Information\ntypein 4002 0,6480\nreply yes\ncommand 1003\n"},
  };
  for (const SRoad& road : roads) {
    SCOPED_TRACE(road.name);
    CProgramSandbox box;
    box.SetLocale("de_DE.UTF-8");
    plat::MakeDirs(box.Data());
    // An analysis brought in as a text isotherm: a sample with data, as the
    // instrument leaves it, weighed at 0,6600 g.
    const std::string isotherm = box.File("weighed.txt");
    plat::WriteFileAtomic(isotherm,
                          "Relative pressure (P/Po), Quantity adsorbed (mmol/g)\n"
                          "0.05, 2.1\n0.10, 2.4\n0.15, 2.6\n0.20, 2.8\n0.25, 3.0\n0.30, 3.2\n");
    RunScript(box, "answer \"" + isotherm + "\"\ncommand 1017\nclose\n", "import.out");
    const std::string sample = box.Data() + "/weighed.SMP";
    RunScript(box,
              "open " + sample + "\nview 1\ntab Sample Information\ntypein 4002 0,6600\ncommand 1002\ncommand 1003\nclose\n",
              "made.out");
    const size_t before = SampleLogTexts(box.Data(), sample).size();

    const std::string said =
        RunScript(box, "open " + sample + "\nview 1\ntab Sample Information\nread 4002\n" + road.script +
                           "command 1002\ncommand 1003\nclose\n",
                  "edit.out");
    EXPECT_NE(said.find("read: 4002 | enabled | text: 0,6600"), std::string::npos) << said;
    EXPECT_EQ(said.find("no control"), std::string::npos) << said;
    const std::vector<std::string> log = SampleLogTexts(box.Data(), sample);
    ASSERT_EQ(log.size(), before + 1) << said << ::testing::PrintToString(log);
    const std::string& entry = log.back();
    EXPECT_NE(entry.find(user), std::string::npos) << entry;
    const size_t old = entry.find("0,6600 g"), now = entry.find("0,6480 g");
    EXPECT_NE(old, std::string::npos) << entry;
    EXPECT_NE(now, std::string::npos) << entry;
    EXPECT_LT(old, now) << entry;
  }
}

// A comment typed into the sample log's dialog from the sample's own page,
// in every family: the sample file's log holds it once, as the log's
// comment entry, after the sample is saved; a dialog cancelled adds nothing.
TEST(AuditTrailEntriesEndToEnd, ACommentTypedIntoTheSampleLogIsInTheFileInEveryFamily) {
  struct SFamily {
    const char* name;
    int family;
    const char* page;  // how the page with the button is reached
    int button;
  };
  const std::vector<SFamily> families = {
      {"gas adsorption", 300, "view 0\n", 501},
      {"static chemisorption", 501, "view 1\ntab Sample Information\n", 501},
      {"flow chemisorption", 901, "view 1\ntab Sample Information\n", 501},
      {"mercury porosimetry", 625, "view 1\ntab Sample Information\n", 1017},
      {"particle sizing", 650, "view 1\ntab Sample Information\n", 6245},
      {"pycnometry", 1401, "view 1\ntab Sample Information\n", 501},
  };
  for (const SFamily& f : families) {
    SCOPED_TRACE(f.name);
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string sample = box.Data() + "/noted.SMP";
    RunScript(box, "family " + std::to_string(f.family) + "\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
              "made.out");
    ASSERT_TRUE(CFileSpec::FromNative(sample).FileExists());
    const std::string comment = "Tube seal checked before the run";
    const std::string entry = FormatStringId(CSampleLog::IDS_COMMENT_ENTRY, {CStr::FromUtf8(comment)}).ToUtf8();
    const std::string button = "click " + std::to_string(f.button) + "\n";
    const std::string said = RunScript(box,
                                       "open " + sample + "\n" + f.page + button + "type 1017 " + comment +
                                           "\npress 1\n" + button + "type 1017 never kept\npress 2\nclick 1422\ncommand 1003\nclose\n",
                                       "noted.out");
    EXPECT_EQ(said.find("no control"), std::string::npos) << said;
    const std::string bytes = SampleLogBytes(sample);
    EXPECT_EQ(CountUtf16(bytes, entry), 1u) << said;
    EXPECT_EQ(CountUtf16(bytes, "never kept"), 0u) << said;
  }
}
