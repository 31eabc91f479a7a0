// The program as a new user meets it, end to end through the real binary:
// the first start in an empty home, a new sample saved under the name its
// default sample gives, closed without a question, opened again through Open
// Sample with its default filter, the program ended from outside and started
// again; and damaged files, each reported once.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/FormatText.h"
#include "core/FormatText.h"
#include "tests/ProgramSandbox.h"

namespace {

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;
using zadtest::Text;

std::vector<std::string> SampleFiles(const std::string& folder) {
  std::vector<std::string> names, out;
  plat::ListDir(folder, names);
  for (const auto& n : names)
    if (n.size() > 4 && n.substr(n.size() - 4) == ".SMP") out.push_back(n);
  std::sort(out.begin(), out.end());
  return out;
}

TEST(FirstUse, NewSampleSavedClosedReopenedThenTerminatedAndStartedAgain) {
  CProgramSandbox box(false);
  const std::string out = box.File("first.out");
  const std::string never = box.File("never");
  // New Sample, Save (the name proposed is taken), Close, Open Sample with
  // the first file it lists; then the program runs on until it is ended.
  pid_t first = box.Start("settings " + box.Docs() + "\nfamily 300\ncommand 1293\nanswer accept\ncommand 1002\ncommand 1003\n"
                          "answer first\ncommand 1035\nwait " + never + "\n",
                          out);
  ASSERT_TRUE(CProgramSandbox::WaitForText(out, "step: wait", 60)) << Slurp(out) << Slurp(out + ".err");
  // The window the open made has settled before the program is ended.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  ASSERT_EQ(kill(first, SIGTERM), 0);
  EXPECT_EQ(CProgramSandbox::Wait(first), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);

  // The first start asked where the settings file goes, and that folder now
  // holds the program's folders, its settings and its event log.
  EXPECT_NE(text.find("dialog: " + CStr(FormatFromStringId(3762) % std::wstring(L"zadoravo.ini")).ToUtf8()),
            std::string::npos)
      << text;
  EXPECT_TRUE(CFileSpec::FromNative(box.Ini()).FileExists());
  // The libraries are laid out with the folders, so no start warns of them.
  EXPECT_TRUE(CFileSpec::FromNative(box.Docs() + "/Libraries/Methods.library-ms").FileExists());

  // Saved under the name the default sample proposed, in the samples folder.
  std::vector<std::string> saved = SampleFiles(box.Data());
  ASSERT_EQ(saved.size(), 1u) << text;
  std::vector<std::string> saveDialogs = LinesStarting(text, "dialog: " + Text(10701));
  ASSERT_EQ(saveDialogs.size(), 1u) << text;
  EXPECT_NE(saveDialogs[0].find("| name: " + saved[0] + " |"), std::string::npos) << saveDialogs[0];
  EXPECT_NE(saveDialogs[0].find("| folder: " + box.Data() + "/ |"), std::string::npos) << saveDialogs[0];

  // Open Sample starts on the sample filter and lists the saved file.
  std::vector<std::string> openDialogs = LinesStarting(text, "dialog: " + Text(1613));
  ASSERT_EQ(openDialogs.size(), 1u) << text;
  EXPECT_NE(openDialogs[0].find("| filter: " + Text(1331)), std::string::npos) << openDialogs[0];
  EXPECT_NE(openDialogs[0].find(" " + saved[0]), std::string::npos) << openDialogs[0];

  // Nothing asked or reported along the way but the first start's notice
  // that the settings file was not found: no "has been changed" after the
  // save, no other message, no popup.
  EXPECT_EQ(LinesStarting(text, "box:"),
            std::vector<std::string>{"box: " + CStr(FormatFromStringId(3761) % std::wstring(L"zadoravo.ini")).ToUtf8()})
      << text;
  EXPECT_LT(text.find("box: " + CStr(FormatFromStringId(3761) % std::wstring(L"zadoravo.ini")).ToUtf8()),
            text.find("dialog: " + CStr(FormatFromStringId(3762) % std::wstring(L"zadoravo.ini")).ToUtf8()));
  EXPECT_TRUE(LinesStarting(text, "popup:").empty()) << text;
  EXPECT_EQ(Slurp(out + ".err").find("serialization"), std::string::npos) << Slurp(out + ".err");

  // Ended from outside, the session closed in order and its place is kept.
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_FALSE(messages.empty());
  EXPECT_EQ(messages.back(), Text(10360));
  const std::string placement = zadtest::IniValue(box.Ini(), "MainWinPos");
  EXPECT_FALSE(placement.empty());

  // The next start finds the last session closed and the window where it was.
  const std::string again = box.File("again.out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("close\n", again)), 0) << Slurp(again) << Slurp(again + ".err");
  messages = box.LogMessages();
  // The first start of a new documents folder is no session left unclosed.
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10361)), 0);
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "MainWinPos"), placement);
  EXPECT_TRUE(box.Dumps().empty());
}

// Damaged and foreign files: each open gives one message, in one style, that
// names the file and what is wrong; the file is left as it was and nothing
// else is written beside it.
TEST(FirstUse, DamagedFilesGiveOneMessageEachAndAreLeftAsTheyWere) {
  CProgramSandbox box;
  const std::string out = box.File("damaged.out");
  const std::string go = box.File("go");
  const std::string sample = Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP");
  ASSERT_GT(sample.size(), 15000u);
  std::mt19937 random(7);
  std::string noise(3000, '\0');
  for (char& c : noise) c = static_cast<char>(random());

  struct SCase {
    std::string name, bytes;
    unsigned reason;  // the reason shown; 0: the file opens, with the parts it lost named
  };
  const std::vector<SCase> cases = {
      {"empty.SMP", "", 10741},
      {"foreign.SMP", "Sample,Mass\nsilica,0.1234\n", 10742},
      {"random.SMP", noise, 10742},
      {"header-only.SMP", sample.substr(0, 32), 10743},
      {"cut-early.SMP", sample.substr(0, 600), 10743},
      {"cut-middle.SMP", sample.substr(0, 7000), 10743},
      {"cut-end.SMP", sample.substr(0, sample.size() - 400), 0},
  };
  std::string script = "wait " + go + "\n";
  for (const SCase& c : cases) script += "open " + box.Data() + "/" + c.name + "\n";
  script += "close\n";
  pid_t pid = box.Start(script, out);
  ASSERT_TRUE(CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  for (const SCase& c : cases) ASSERT_EQ(plat::WriteFileAtomic(box.Data() + "/" + c.name, c.bytes), 0);
  std::vector<std::string> before;
  plat::ListDir(box.Data(), before);
  plat::WriteFileAtomic(go, "");
  EXPECT_EQ(CProgramSandbox::Wait(pid), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);

  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = box.Data() + "/" + c.name;
    const size_t from = text.find("step: open " + path);
    ASSERT_NE(from, std::string::npos) << text;
    const size_t to = text.find("step:", from + 5);
    const std::string part = text.substr(from, to == std::string::npos ? std::string::npos : to - from);
    std::vector<std::string> shown = LinesStarting(part, "box:");
    for (const auto& p : LinesStarting(part, "popup:")) shown.push_back(p);
    ASSERT_EQ(shown.size(), 1u) << part;
    EXPECT_NE(shown[0].find(path), std::string::npos) << shown[0];
    EXPECT_EQ(shown[0].find("Z:\\"), std::string::npos) << "the stored form of the path: " << shown[0];
    if (c.reason) {
      EXPECT_NE(shown[0].find(Text(c.reason)), std::string::npos) << shown[0];
    } else {
      EXPECT_NE(shown[0].find(Text(10763)), std::string::npos) << "the lost sample log is named: " << shown[0];
    }
    EXPECT_EQ(Slurp(path), c.bytes) << "the file is left as it was";
  }
  // Nothing new beside them but the folder's attribute cache.
  std::vector<std::string> after;
  plat::ListDir(box.Data(), after);
  for (const auto& n : after) {
    if (n.rfind("VQXDIR", 0) != 0) {
      EXPECT_NE(std::find(before.begin(), before.end(), n), before.end()) << n;
    }
  }
  // The event log keeps the details the message left out.
  bool detail = false;
  for (const auto& m : box.LogMessages()) detail = detail || m.find("error 1003") != std::string::npos;
  EXPECT_TRUE(detail);
}

// A file that opened with parts missing is not saved over them unasked: the
// question names what would be lost, and the safe answer leaves the file.
TEST(FirstUse, SavingAFileReadOnlyInPartAsksFirst) {
  CProgramSandbox box;
  const std::string out = box.File("partial.out");
  const std::string go = box.File("go");
  const std::string sample = Slurp(plat::testing::SourceDir() + "/tests/data/plain-sample.SMP");
  const std::string cut = sample.substr(0, sample.size() - 400);
  const std::string path = box.Data() + "/partial.SMP", copy = box.Data() + "/partial-copy.SMP";
  pid_t pid = box.Start("wait " + go + "\nopen " + path + "\nsaveas " + copy + "\nclose\n", out);
  ASSERT_TRUE(CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  ASSERT_EQ(plat::WriteFileAtomic(path, cut), 0);
  plat::WriteFileAtomic(go, "");
  EXPECT_EQ(CProgramSandbox::Wait(pid), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  const size_t saveAt = text.find("step: saveas");
  ASSERT_NE(saveAt, std::string::npos) << text;
  std::vector<std::string> asked = LinesStarting(text.substr(saveAt), "box:");
  ASSERT_EQ(asked.size(), 1u) << text;
  EXPECT_NE(asked[0].find(Text(10763)), std::string::npos) << asked[0];
  EXPECT_FALSE(CFileSpec::FromNative(copy).FileExists());
  EXPECT_EQ(Slurp(path), cut);
}

// The options are reached through the View menu; locking them asks for a
// new password first, and a dialog left without one locks nothing.
TEST(FirstUse, LockingTheOptionsAsksForAPasswordFirst) {
  CProgramSandbox box;
  const std::string out = box.File("options.out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("command 1093\ncommand 1095\nclose\n", out)), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string text = Slurp(out);
  EXPECT_EQ(text.find("greyed: 1093"), std::string::npos) << text;
  EXPECT_NE(text.find("dialog: Set Options Password"), std::string::npos) << text;
  EXPECT_NE(zadtest::IniValue(box.Ini(), "RestrictUser"), "1");
  // Unlocked options change without a question.
  EXPECT_EQ(zadtest::IniValue(box.Ini(), "UserType"), "1");
}

}  // namespace
