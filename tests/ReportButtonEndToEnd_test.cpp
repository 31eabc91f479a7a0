// The Report button of an open sample in the real program reports that
// sample as Batch Reports does, whatever else is open: a second document
// whose sample has the same identification, or the same file opened again,
// and samples whose user-defined report holds a slot script.
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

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
#include "reports/python/ScriptApproval.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// Sample files written by the family's records outside the program: an
// imported isotherm, the isotherm report selected, the identification and
// comment given.
bool WriteSamples(const std::string& folder, const std::vector<std::pair<std::string, std::string>>& files,
                  const std::string& script = std::string()) {
  ResetLogFrontEndForTests();
  auto shell = std::make_shared<CDataShell>();
  shell->dataDir = CFileSpec::FromNative(folder + "/");
  shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
  InstallDocumentShell(shell);
  auto subsystem = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  bool ok = RegisterGasAdsReportTypes(*subsystem, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
  InstallGasAdsRecords();
  InstallGasAdsReportOptions();
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  for (const auto& [path, comment] : files) {
    if (!ok) break;
    std::unique_ptr<CGasAdsSample> s(
        static_cast<CGasAdsSample*>(CreateGasAdsSample(CFileSpec::FromNative(path), HRX_EDIT)));
    ok = s && s->IsValid();
    auto* info = ok ? dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo()) : nullptr;
    auto* data = ok ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    auto* options = ok ? dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions()) : nullptr;
    ok = info && data && options;
    if (!ok) break;
    s->SetStatus(1);
    info->SetDescription(CStr(u"Alumina"));
    info->SetComment(CStr::FromUtf8(comment));
    std::istringstream in("Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
    CLogQuietScope quiet;
    ok = data->ImportTextIsotherm(in, nullptr) == 4;
    options->SelectReport(102);
    if (!script.empty()) {
      // The user-defined report with a script in its first slot.
      auto* udr = dynamic_cast<NGasAds::CUDRType*>(options->GetReportList()->FindById(124));
      ok = ok && udr;
      if (!ok) break;
      options->SelectReport(124);
      auto state = udr->GetGasState();
      NGasAds::SUDRConfig& slot = *state->configs[0];
      slot.hasScript = 1;
      slot.title = CStr(u"Marked");
      slot.scriptId = state->scripts->Add(CStr(u"mark"), CStr::FromUtf8(script));
    }
    ok = ok && s->SaveAs(CFileSpec()) != 0;
  }
  ResetGasAdsRecordFactories();
  subsystem.reset();
  g_pFileSubsystem = nullptr;
  CFileManager::Destroy();
  InstallDocumentShell(nullptr);
  ResetLogFrontEndForTests();
  ResetSubsetOptionsForTests();
  return ok;
}

}  // namespace

TEST(ReportButtonEndToEnd, ReportsTheActiveDocumentWhateverElseIsOpen) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", second = data + "/second.SMP";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}, {second, "second file"}}));
  const std::string text = box.File("report.txt"), out = box.File("report.out");
  const std::string script = "open " + first + "\nopen " + second + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;
  EXPECT_NE(Slurp(text).find("second file"), std::string::npos) << Slurp(text);
}

// The report shows the sample as its window holds it: an edit not yet saved
// is in it; the file keeps what was saved, so a report after the edit is
// dropped no longer shows it.
TEST(ReportButtonEndToEnd, AnEditNotYetSavedIsReportedAndTheFileKeepsWhatWasSaved) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}}));
  const std::string edited = box.File("edited.txt"), out = box.File("edited.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + first + "\ntype 1043 Operator typed now\nclick 1428\nreporttext " +
                                                edited + "\nreply no\nclose\n",
                                            out)),
            0)
      << Slurp(out) << Slurp(out + ".err");
  EXPECT_EQ(Slurp(out).find("greyed"), std::string::npos) << Slurp(out);
  EXPECT_NE(Slurp(edited).find("Operator typed now"), std::string::npos) << Slurp(edited);
  const std::string saved = box.File("saved.txt"), again = box.File("saved.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + first + "\nclick 1428\nreporttext " + saved + "\nclose\n", again)), 0)
      << Slurp(again) << Slurp(again + ".err");
  ASSERT_NE(Slurp(saved).find("first file"), std::string::npos) << Slurp(again);
  EXPECT_EQ(Slurp(saved).find("Operator typed now"), std::string::npos) << Slurp(saved);
}

// A copy of a file holds the same sample: both open, the copy reports.
TEST(ReportButtonEndToEnd, ACopyOfAnOpenFileReports) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", copy = data + "/copy.SMP";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}}));
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(first, bytes), 0);
  ASSERT_EQ(plat::WriteFileAtomic(copy, bytes), 0);
  const std::string text = box.File("report.txt"), out = box.File("report.out");
  const std::string script = "open " + first + "\nopen " + copy + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;
  EXPECT_NE(Slurp(text).find("copy"), std::string::npos) << Slurp(text);
}

// Both documents hold a user script in a slot of their user-defined report
// (approved on this computer): the second one's Report button reports it.
TEST(ReportButtonEndToEnd, SamplesWithAUserScriptReport) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", second = data + "/second.SMP";
  const std::string script = "import vqx\nvqx.summary('Marked').add('m', ['word'], ['scripted'])\n";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}, {second, "second file"}}, script));
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(script)).ToUtf8() + "\n");
  const std::string text = box.File("report.txt"), out = box.File("report.out");
  const std::string script2 = "open " + first + "\nopen " + second + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script2, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;
  EXPECT_NE(Slurp(text).find("second file"), std::string::npos) << Slurp(text);
  EXPECT_NE(Slurp(text).find("scripted"), std::string::npos) << Slurp(text);
}

// A script in a slot that this computer has not approved: the Report button
// still reports the sample; the slot is not run.
TEST(ReportButtonEndToEnd, AnUnapprovedSlotScriptStillReportsTheSample) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", second = data + "/second.SMP";
  const std::string script = "import vqx\nvqx.summary('Marked').add('m', ['word'], ['scripted'])\n";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}, {second, "second file"}}, script));
  const std::string text = box.File("report.txt"), out = box.File("report.out");
  const std::string script2 = "open " + first + "\nopen " + second + "\nclick 1428\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script2, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;
  EXPECT_NE(Slurp(text).find("second file"), std::string::npos) << Slurp(text);
  EXPECT_EQ(Slurp(text).find("scripted"), std::string::npos) << Slurp(text);
}

// The road a person takes: on the Report Options page the user-defined
// report's Options button opens its page, a script file that is gone is
// refused with a message and the list stays empty, the script read from its
// file goes into the first slot; the page handed back and the sample saved,
// the Report button runs the script (approved for this file by the act)
// beside the other reports.
TEST(ReportButtonEndToEnd, AScriptPutInASlotOnTheOptionsPageReports) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}}));
  const std::string script = box.File("mark.py"), gone = box.File("gone.py");
  plat::WriteFileAtomic(script, "import vqx\nvqx.summary('Marked').add('m', ['word'], ['scripted'])\n");
  const std::string udr = CStr(3040u).ToUtf8();
  const std::string text = box.File("report.txt"), out = box.File("report.out");
  const std::string steps = "open " + first + "\nview 1\ntab Report Options\ncheck 1221 " + udr +
                            " on\nchoose 1221 " + udr + "\npress 1220\nwindow\nanswer " + gone +
                            "\npress 2591\nread 2597\nanswer " + script +
                            "\npress 2591\nchoose 2565 mark\ntype 2550 Marked\nclick 1422\nwindow\nclick 1422\n"
                            "click 1428\nreportshown\nreporttext " + text + "\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(steps, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  for (const char* bad : {"no control", "greyed", "not offered"})
    EXPECT_EQ(said.find(bad), std::string::npos) << bad << "\n" << said;
  EXPECT_NE(said.find("dialog: refused " + gone), std::string::npos) << said;
  EXPECT_NE(said.find("read: 2597 | enabled | text: \n"), std::string::npos) << said;
  ASSERT_NE(said.find("reporttext: " + text), std::string::npos) << said;
  const std::string report = Slurp(text);
  EXPECT_NE(report.find("first file"), std::string::npos) << report;
  EXPECT_NE(report.find("scripted"), std::string::npos) << said << report;
}

// The report windows on screen after each "frames" step, in order.
std::vector<std::vector<std::string>> ReportFramesOfEachStep(const std::string& said) {
  std::vector<std::vector<std::string>> out;
  for (size_t at = said.find("step: frames\n"); at != std::string::npos; at = said.find("step: frames\n", at + 1)) {
    const size_t next = said.find("step: ", at + 1);
    out.emplace_back();
    for (const std::string& line : zadtest::LinesStarting(said.substr(at, next - at), "frame: Report"))
      out.back().push_back(line.substr(0, line.find(" | ")));
  }
  return out;
}

// Report pressed again on a sample whose report is on screen: the new
// report takes the old window's place (no "(2)" beside a window of stale
// numbers); another sample's report gets a window of its own. File > Close
// closes the report window in front, as it closes a document window.
TEST(ReportButtonEndToEnd, ReportRunAgainReplacesItsWindowAndFileCloseClosesIt) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string first = data + "/first.SMP", second = data + "/second.SMP";
  ASSERT_TRUE(WriteSamples(data, {{first, "first file"}, {second, "second file"}}));
  const std::string text = box.File("again.txt"), out = box.File("again.out");
  const std::string script = "open " + first + "\nclick 1428\nreportshown\nopen " + first +
                             "\nclick 1428\nreportshown\nreporttext " + text + "\nframes\nopen " + second +
                             "\nclick 1428\nreportshown\nframes\ncommand 1003\nframes\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_EQ(said.find("greyed"), std::string::npos) << said;
  // A long path is shortened in a title ("/tmp/.../first.SMP"): the titles
  // are compared by the file each names.
  const std::string firstTitle = "frame: Report: first.SMP", secondTitle = "frame: Report: second.SMP";
  using Titles = std::vector<std::string>;
  std::vector<Titles> shown = ReportFramesOfEachStep(said);
  for (Titles& step : shown)
    for (std::string& t : step) {
      const size_t slash = t.rfind('/');
      if (t.rfind("frame: Report: ", 0) == 0 && slash != std::string::npos) t = "frame: Report: " + t.substr(slash + 1);
    }
  ASSERT_EQ(shown.size(), 3u) << said;
  EXPECT_EQ(shown[0], Titles{firstTitle}) << said;
  EXPECT_NE(Slurp(text).find("first file"), std::string::npos) << Slurp(text);
  EXPECT_EQ(shown[1], (Titles{firstTitle, secondTitle})) << said;
  // File > Close on the second sample's report window, in front.
  EXPECT_EQ(shown[2], Titles{firstTitle}) << said;
}