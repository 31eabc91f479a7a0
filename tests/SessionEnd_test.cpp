// The real program ended from outside as a desktop log-out, kill or a
// service manager ends it (SIGTERM), or a closed terminal (SIGHUP): it closes
// as at the end of a desktop session, keeps its placement and unit choices,
// writes its closing entry, prints nothing of its crash hook, and the next
// start finds the last session closed properly. Started offscreen with its
// home, configuration, runtime and documents folders in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "core/Log.h"
#include "tests/ProgramSandbox.h"

namespace {

using zadtest::Slurp;
using zadtest::Text;
// An installation whose settings file the user chose before: the first-start
// question is not asked.
using CSessionSandbox = zadtest::CProgramSandbox;

// The settings file without the lines of the keys given: what the close writes
// again shows it ran.
void DropKeys(const std::string& ini, const std::vector<std::string>& keys) {
  std::string text = Slurp(ini), kept;
  size_t at = 0;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    std::string line = text.substr(at, end == std::string::npos ? std::string::npos : end - at + 1);
    bool drop = false;
    for (const auto& k : keys) drop = drop || line.rfind(k + "=", 0) == 0;
    if (!drop) kept += line;
    if (end == std::string::npos) break;
    at = end + 1;
  }
  ASSERT_EQ(plat::WriteFileAtomic(ini, kept), 0);
}

std::string KeyValue(const std::string& ini, const std::string& key) { return zadtest::IniValue(ini, key); }

class SessionEnd : public ::testing::TestWithParam<int> {};

TEST_P(SessionEnd, TheSignalClosesTheProgramInOrderAndTheNextStartFindsItClosed) {
  const int sig = GetParam();
  CSessionSandbox box;
  const std::string out = box.File("first.out");
  pid_t pid = box.Start("wait " + box.File("never") + "\n", out);
  ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");

  // What the close keeps is taken away while the program runs (the unit
  // choices of a new installation are first written by the close).
  const std::string placement = KeyValue(box.Ini(), "MainWinPos");
  ASSERT_FALSE(placement.empty()) << Slurp(box.Ini());
  DropKeys(box.Ini(), {"MainWinPos", "GasAdsorbed"});
  ASSERT_TRUE(KeyValue(box.Ini(), "MainWinPos").empty());

  ASSERT_EQ(kill(pid, sig), 0);
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(pid), 0) << Slurp(out) << Slurp(out + ".err");

  // Nothing of the crash hook or its dump writer is printed, and no dump is written.
  const std::string printed = Slurp(out) + Slurp(out + ".err");
  EXPECT_EQ(printed.find("marker"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("Error"), std::string::npos) << printed;
  EXPECT_TRUE(box.Dumps().empty());

  // The close sequence ran: placement and unit choices written again.
  EXPECT_EQ(KeyValue(box.Ini(), "MainWinPos"), placement);
  EXPECT_FALSE(KeyValue(box.Ini(), "GasAdsorbed").empty()) << Slurp(box.Ini());

  // The log says why the program ended and holds its closing entry.
  std::vector<std::string> messages = box.LogMessages();
  ASSERT_GE(messages.size(), 3u);
  // A new log: its first start is no session left unclosed.
  EXPECT_EQ(messages.front(), Text(10362));
  EXPECT_EQ(messages.back(), Text(10360));
  const std::string asked = messages[messages.size() - 2];
  EXPECT_NE(asked.find(sig == SIGHUP ? "SIGHUP" : "SIGTERM"), std::string::npos) << asked;

  // The next start finds the last session closed properly.
  const std::string next = box.File("second.out");
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  messages = box.LogMessages();
  EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10361)), 0);
  EXPECT_EQ(messages.back(), Text(10360));
  EXPECT_EQ(KeyValue(box.Ini(), "MainWinPos"), placement);
}

INSTANTIATE_TEST_SUITE_P(Signals, SessionEnd, ::testing::Values(SIGTERM, SIGHUP),
                         [](const ::testing::TestParamInfo<int>& info) {
                           return std::string(info.param == SIGHUP ? "SIGHUP" : "SIGTERM");
                         });

struct SUnsavedKind {
  const char* name;
  std::string script;  // makes the document and leaves it unsaved
};

// The end of the desktop session (SIGTERM) with a document of each kind
// holding changes that were never saved: no question waits for an answer.
// Each takes its safe answer at once (the changes are kept: the document,
// and so the program, stays open), and the log says why the program stays.
TEST(SessionEndUnattended, EveryUnsavedDocumentTakesTheSafeAnswerAtOnce) {
  std::vector<SUnsavedKind> kinds = {
      {"gas adsorption sample", "family 300\ncommand 1293\n"},
      {"static chemisorption sample", "family 501\ncommand 1293\n"},
      {"flow chemisorption sample", "family 625\ncommand 1293\n"},
      {"porosimetry sample", "family 650\ncommand 1293\n"},
      {"particle sizing sample", "family 901\ncommand 1293\n"},
      {"pycnometry sample", "family 1401\ncommand 1293\n"},
      {"SPC document", ""},
      // A heat-of-adsorption notebook made under a new name, then a choice
      // of its report changed.
      {"heat-of-adsorption notebook", "family 300\nanswer {data}/fresh.HOA\nreply ok\ncommand 1179\nclick 125\n"},
      // New analysis conditions with a step put in.
      {"analysis conditions",
       "command 50002\nchoose 100 Zorp\npress 1\nclick 102\nchoose 100 Experiment\npress 1\npress 1\n"},
  };
  for (const SUnsavedKind& k : kinds) {
    SCOPED_TRACE(k.name);
    CSessionSandbox box;
    std::string script = k.script;
    plat::MakeDirs(box.Data());
    if (script.empty()) script = "answer " + box.Data() + "/Fresh.SPC\nreply ok\nfamily 580\ncommand 1085\nclick 1238\n";
    if (size_t at = script.find("{data}"); at != std::string::npos) script.replace(at, 6, box.Data());
    const std::string out = box.File("run.out");
    // Nobody answers the next box: it waits, as on a screen left alone.
    pid_t pid = box.Start(script + "reply none\nwait " + box.File("never") + "\n", out);
    ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    bool staysOpen = false;
    for (int i = 0; i < 200 && !staysOpen; ++i) {
      for (const std::string& m : box.LogMessages())
        staysOpen = staysOpen || m.find("stays open") != std::string::npos;
      if (!staysOpen) std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_TRUE(staysOpen) << Slurp(out);
    // Said once: the refused close is not tried again and again.
    std::this_thread::sleep_for(std::chrono::milliseconds(600));
    int said = 0;
    for (const std::string& m : box.LogMessages()) said += m.find("stays open") != std::string::npos;
    EXPECT_EQ(said, 1);
    // The question went to the log with the safe answer, and no box waited for it.
    const std::string printed = Slurp(out);
    EXPECT_EQ(printed.find("reply: none"), std::string::npos) << printed;
    bool answered = false;
    const std::string cancelled = "Save the changes? - " + Text(IDS_LOG_CANCEL);
    for (const std::string& m : box.LogMessages()) answered = answered || m.find(cancelled) != std::string::npos;
    EXPECT_TRUE(answered);
    EXPECT_EQ(waitpid(pid, nullptr, WNOHANG), 0) << "the unsaved document keeps the program open";
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
}

// The same signal with a notebook and analysis conditions open whose changes
// are all saved: nothing is asked, the program ends at once, and the next
// start finds the last session closed properly.
TEST(SessionEndUnattended, SavedNotebooksAndAnalysisConditionsLetTheProgramEnd) {
  std::vector<SUnsavedKind> kinds = {
      {"heat-of-adsorption notebook", "family 300\nanswer {data}/fresh.HOA\nreply ok\ncommand 1179\n"},
      {"analysis conditions",
       "command 50002\nchoose 100 Zorp\npress 1\nclick 102\nchoose 100 Experiment\npress 1\npress 1\n"
       "saveas {data}/prog.ANC\n"},
  };
  for (const SUnsavedKind& k : kinds) {
    SCOPED_TRACE(k.name);
    CSessionSandbox box;
    plat::MakeDirs(box.Data());
    std::string script = k.script;
    for (size_t at; (at = script.find("{data}")) != std::string::npos;) script.replace(at, 6, box.Data());
    const std::string out = box.File("run.out");
    pid_t pid = box.Start(script + "reply none\nwait " + box.File("never") + "\n", out);
    ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    const int ended = zadtest::CProgramSandbox::Wait(pid);
    std::vector<std::string> messages = box.LogMessages();
    std::string logged;
    for (const std::string& m : messages) logged += m + "\n";
    EXPECT_EQ(ended, 0) << Slurp(out) << Slurp(out + ".err") << logged;
    // Nothing was asked after the signal.
    const std::string printed = Slurp(out);
    const std::string afterSignal = printed.substr(printed.find("step: wait"));
    EXPECT_EQ(afterSignal.find("box:"), std::string::npos) << printed;
    EXPECT_EQ(afterSignal.find("dialog:"), std::string::npos) << printed;
    EXPECT_EQ(printed.find("reply: none"), std::string::npos) << printed;
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(messages.back(), Text(10360));
    for (const std::string& m : messages) EXPECT_EQ(m.find("stays open"), std::string::npos) << m;
    const std::string next = box.File("second.out");
    EXPECT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
    messages = box.LogMessages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(), Text(10361)), 0);
  }
}

// A program killed outright leaves its session open: the next start says so.
// (The contrast that shows the check above can fail.)
TEST(SessionEndContrast, AKilledProgramIsFoundNotClosedProperly) {
  CSessionSandbox box;
  const std::string out = box.File("first.out");
  pid_t pid = box.Start("wait " + box.File("never") + "\n", out);
  ASSERT_TRUE(zadtest::CProgramSandbox::WaitForText(out, "step: wait")) << Slurp(out) << Slurp(out + ".err");
  ASSERT_EQ(kill(pid, SIGKILL), 0);
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(pid), 128 + SIGKILL);
  const std::string next = box.File("second.out");
  EXPECT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  int notClosed = 0;
  for (const auto& m : box.LogMessages()) notClosed += m == Text(10361);
  EXPECT_EQ(notClosed, 1);  // the start after the kill
}

// The entries the last run could not write (another program held the
// log's lock through its close) wait in the journal beside the log; the
// next start writes them first, in their order, finds the last session
// closed by its own closing entry, and leaves no journal behind.
TEST(SessionEndUnderALock, TheEntriesTheLastRunCouldNotWriteGoInFirstAtTheNextStart) {
  CSessionSandbox box;
  const std::string first = box.File("first.out");
  ASSERT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", first)), 0) << Slurp(first) << Slurp(first + ".err");
  const std::string journal = box.Docs() + "/zadoravo.DB3-unwritten";
  ASSERT_EQ(plat::WriteFileAtomic(journal, "1767225600\t0\t2\tlab\t\tSaved while\\tthe log\\nwas locked\n"
                                           "1767225601\t0\t3\tlab\t\t" + Text(10360) + "\n"),
            0);
  const std::string next = box.File("second.out");
  ASSERT_EQ(zadtest::CProgramSandbox::Wait(box.Start("close\n", next)), 0) << Slurp(next) << Slurp(next + ".err");
  EXPECT_EQ(box.LogMessages(),
            (std::vector<std::string>{Text(10362), Text(10360),                      // the first run
                                      "Saved while\tthe log\nwas locked", Text(10360),  // the journal's
                                      Text(10362), Text(10360)}));                  // this start, found closed
  EXPECT_FALSE(CFileSpec::FromNative(journal).FileExists());
}

}  // namespace
