// A script stored in a sample file runs only once the user approved its
// text on this computer, on every road that runs it, in the real program.
// The MCM-41 sample's user-defined report holds a script that the user had
// approved ("Always allow"); the file is then changed by another program
// (its script text edited, as a file from elsewhere may arrive). Opened and
// reported, and through Batch Reports, the new script is asked about and
// runs nowhere until the user says Run once (which is not remembered) or
// Always allow. The script leaves a mark in a file of its own each time it
// runs, as any script can write what it likes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportListBase.h"
#include "reports/python/ScriptApproval.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

// A script that appends `word` to the mark file and gives a summary.
std::string MarkingScript(const std::string& markFile, const std::string& word) {
  return "import vqx\n"
         "open(r'" + markFile + "', 'a').write('" + word + "\\n')\n"
         "vqx.summary('Marked').add('m', ['word'], ['" + word + "'])\n";
}

size_t CountContaining(const std::vector<std::string>& lines, const std::string& part) {
  size_t n = 0;
  for (const std::string& l : lines) n += l.find(part) != std::string::npos;
  return n;
}

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The MCM-41 sample with the user-defined report selected and `script` in
// its first slot, written by the family's classes outside the program.
bool WriteSample(const std::string& folder, const std::string& path, const std::string& script) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*files, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  if (ok) {
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    auto* data = ok ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    auto* options = ok ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    auto* udr = options ? dynamic_cast<NGasAds::CUDRType*>(options->GetReportList()->FindById(124)) : nullptr;
    ok = data && udr;
    if (ok) {
      s->SetStatus(1);
      s->GetSampleInfo()->SetDescription(CStr(u"MCM-41"));
      std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
      std::string line, text = "Relative pressure (P/Po), Quantity adsorbed (mmol/g), branch\n";
      std::getline(csv, line);
      while (std::getline(csv, line)) text += line + "\n";
      std::istringstream in(text);
      CLogQuietScope quiet;
      ok = data->ImportTextIsotherm(in, nullptr) == 67;
      options->SelectReport(124);
      auto state = udr->GetGasState();
      NGasAds::SUDRConfig& slot = *state->configs[0];
      slot.hasScript = 1;
      slot.title = CStr(u"Marked");
      slot.scriptId = state->scripts->Add(CStr(u"mark"), CStr::FromUtf8(script));
      ok = ok && s->SaveAs(CFileSpec()) != 0;
    }
  }
  ResetGasAdsRecordFactories();
  files.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

bool Exists(const std::string& path) {
  plat::FileStat st;
  return plat::Stat(path, st) == 0 && st.exists;
}

size_t Lines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

}  // namespace

TEST(ScriptApprovalEndToEnd, AScriptChangedOutsideTheProgramRunsNowhereUntilApproved) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP", mark = box.File("mark.txt"), pdf = data + "/mcm41.PDF";
  const std::string approved = MarkingScript(mark, "approved"), changed = MarkingScript(mark, "changed");
  // The user approved the script the sample held; another program then
  // changed it in the file.
  ASSERT_TRUE(WriteSample(data, sample, approved));
  ASSERT_TRUE(WriteSample(data, sample, changed));
  const std::string ini = "[private]\nReportDestination=2\nReportFileType=3\nPythonApprovedScripts=" +
                          NScriptApproval::DigestOf(CStr::FromUtf8(approved)).ToUtf8() + "\n";
  plat::WriteFileAtomic(box.Ini(), ini);
  const std::string question = "dialog: Run scripts from a file?";
  // Each road writes the report as a PDF beside the sample.
  auto run = [&](const std::string& script, const std::string& name) {
    plat::RemoveFile(pdf);
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };
  const std::string report = "open " + sample + "\nclick 1428\n", written = "wait " + pdf + "\nclose\n";
  // The Report button shows its report; its window's PDF button writes the file.
  const std::string reportWritten = "answer " + pdf + "\nreportbutton 100\n" + written;
  const std::string batch = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\n" + written;

  // Reported, and through Batch Reports: asked about, the question declined
  // (the safe answer), nothing run.
  // The question as the user sees it: the script's name, file, size, digest
  // and text, Don't run the safe answer.
  const std::string shot = box.File("question.png");
  const std::string shown = box.File("report.txt");
  std::string text = run(report + "grab " + shot + "\nreporttext " + shown + "\n" + reportWritten, "report.out");
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  // The report says why the script's pages are missing.
  EXPECT_NE(Slurp(shown).find("were not run, since they were not approved"), std::string::npos) << Slurp(shown);
  EXPECT_EQ(CountContaining(box.LogMessages(), "was not approved and was not run"), 1u) << text;
  // The script's file as this computer names it.
  EXPECT_EQ(CountContaining(box.LogMessages(), "from " + sample + " "), 1u) << text;
  EXPECT_FALSE(Slurp(shot).empty()) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/script-approval-question.png", Slurp(shot));
  EXPECT_FALSE(Exists(mark)) << "the report road ran it\n" << text;
  text = run(batch, "batch.out");
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  EXPECT_TRUE(Exists(pdf)) << "the report is written without the script's pages\n" << text;
  EXPECT_FALSE(Exists(mark)) << "the batch road ran it\n" << text;

  // Run once: it runs this time and is asked about the next.
  text = run(report + "press 102\n" + reportWritten, "once.out");
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  const size_t once = Lines(Slurp(mark));
  EXPECT_GE(once, 1u) << text;
  EXPECT_EQ(CountContaining(box.LogMessages(), "was approved to run once"), 1u) << text;
  EXPECT_EQ(Slurp(mark).find("approved"), std::string::npos);
  text = run(batch, "batch2.out");
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  EXPECT_EQ(Lines(Slurp(mark)), once) << text;

  // Always allow: remembered for that text, on every road.
  text = run(report + "press 103\n" + reportWritten, "always.out");
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  const size_t always = Lines(Slurp(mark));
  EXPECT_GT(always, once) << text;
  EXPECT_NE(Slurp(box.Ini()).find(NScriptApproval::DigestOf(CStr::FromUtf8(changed)).ToUtf8()), std::string::npos);
  EXPECT_EQ(CountContaining(box.LogMessages(), "was approved to run always"), 1u) << text;
  text = run(batch, "batch3.out");
  EXPECT_TRUE(LinesStarting(text, question).empty()) << text;
  EXPECT_GT(Lines(Slurp(mark)), always) << text;
}

namespace {

// The settings the approval writes, kept in memory: the test gives the
// program the entry an approval made for one file, as the script list
// editor makes it when the user adds a script there.
class CProfileShell : public CDocumentShell {
 public:
  CStr ReadProfileString(const CStr& section, const CStr& key, const CStr& def) override {
    auto it = values.find((section + u"/" + key).ToUtf8());
    return it == values.end() ? def : it->second;
  }
  void WriteProfileString(const CStr& section, const CStr& key, const CStr& value) override {
    values[(section + u"/" + key).ToUtf8()] = value;
  }
  std::map<std::string, CStr> values;
};

std::string ApprovedInFileEntry(const std::string& script, const std::string& file) {
  auto shell = std::make_shared<CProfileShell>();
  InstallDocumentShell(shell);
  NScriptApproval::AllowForSource(NScriptApproval::DigestOf(CStr::FromUtf8(script)), CFileSpec::FromNative(file));
  InstallDocumentShell(nullptr);
  return shell->ReadProfileString(CStr(u"private"), CStr(NScriptApproval::kKeyAllowedInFiles), CStr()).ToUtf8();
}

}  // namespace

// The user's own script, approved for the sample it is in, stays approved
// in a copy saved under a new name: its report there runs it unasked. A
// copy of another sample, whose script the user never approved for any
// file, is still asked about.
TEST(ScriptApprovalEndToEnd, ACopySavedUnderANewNameKeepsTheUsersApproval) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP", other = data + "/other.SMP", mark = box.File("mark.txt");
  const std::string mine = MarkingScript(mark, "mine"), foreign = MarkingScript(mark, "foreign");
  ASSERT_TRUE(WriteSample(data, sample, mine));
  ASSERT_TRUE(WriteSample(data, other, foreign));
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=0\nPythonScriptsApprovedInFiles=" +
                                       ApprovedInFileEntry(mine, sample) + "\n");
  const std::string question = "dialog: Run scripts from a file?";
  auto run = [&](const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };
  const std::string copy = data + "/copy.SMP";
  std::string text = run("open " + sample + "\nsaveas " + copy + "\nclick 1428\nreportshown\nclose\n", "copy.out");
  ASSERT_TRUE(Exists(copy)) << text;
  EXPECT_TRUE(LinesStarting(text, question).empty()) << text;
  EXPECT_NE(Slurp(mark).find("mine"), std::string::npos) << text;
  // In a later run too: the approval is in the settings.
  plat::RemoveFile(mark);
  text = run("open " + copy + "\nclick 1428\nreportshown\nclose\n", "again.out");
  EXPECT_TRUE(LinesStarting(text, question).empty()) << text;
  EXPECT_NE(Slurp(mark).find("mine"), std::string::npos) << text;

  plat::RemoveFile(mark);
  const std::string otherCopy = data + "/other-copy.SMP";
  text = run("open " + other + "\nsaveas " + otherCopy + "\nclick 1428\nreportshown\nclose\n", "other.out");
  ASSERT_TRUE(Exists(otherCopy)) << text;
  EXPECT_EQ(LinesStarting(text, question).size(), 1u) << text;
  EXPECT_FALSE(Exists(mark)) << text;
}
