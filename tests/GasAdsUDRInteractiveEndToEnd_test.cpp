// The user-defined report's interactive editor in the real program: the
// imported MCM-41 sample with a point-counting script in slot 1 is opened
// and the slot's view chosen in the window's view chooser; the editor runs
// that slot over the report's own range (which it copies over the slot's
// stored one) and shows its graph and summary.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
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
using zadtest::Slurp;

namespace {

const char* const kScript =
    "import vqx\n"
    "p, v = vqx._param['Isotherm'][0], vqx._param['Isotherm'][2]\n"
    "vqx.graph('Counted points', 'p/p0', 'V').add('sample', p, v)\n"
    "vqx.summary('Point count').add('points', ['counted'], ['n=%d' % len(p)])\n";

class CDataShell : public CDocumentShell {
 public:
  CFileSpec GetDataDir() override { return dataDir; }
  CFileSpec dataDir;
};

// The family's records in this process, as the program has them, for the
// life of the scope.
class CGasAdsRecordsScope {
 public:
  explicit CGasAdsRecordsScope(const std::string& folder) {
    ResetLogFrontEndForTests();
    auto shell = std::make_shared<CDataShell>();
    shell->dataDir = CFileSpec::FromNative(folder + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files_ = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ok_ = RegisterGasAdsReportTypes(*files_, GasAdsReportRows(), CFileSpec::FromNative(folder + "/start.SMP"));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  ~CGasAdsRecordsScope() {
    ResetGasAdsRecordFactories();
    files_.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  bool IsOk() const { return ok_; }

 private:
  std::unique_ptr<CFileSubsystem> files_;
  bool ok_ = false;
};

// Writes the MCM-41 sample with the user-defined report selected and the
// script in slot 1, whose stored range is 0 to 0.3; the slot's view name
// comes back.
bool WriteSample(const std::string& folder, const std::string& path, std::string& viewName,
                 const char* scriptText = kScript) {
  const CGasAdsRecordsScope records(folder);
  bool ok = records.IsOk();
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
      slot.range.Set(0.0, 0.3, 1);
      slot.title = CStr(u"Counted");
      slot.scriptId = state->scripts->Add(CStr(u"count"), CStr::FromUtf8(scriptText));
      viewName = udr->GetInteractiveViewName(0).ToUtf8();
      ok = ok && s->SaveAs(CFileSpec()) != 0;
    }
  }
  return ok;
}

// What a script's sample control hands the script for the sample file: the
// program's own road (the file opened for reading, its dictionary taken).
bool ExportedFrom(const std::string& folder, const std::string& path, CScriptParameters& exported) {
  const CGasAdsRecordsScope records(folder);
  RegisterGasAdsSampleTypes(nullptr);
  std::unique_ptr<CCoordSubset> record = OpenSampleFile(CFileSpec::FromNative(path), HRX_READER, false);
  auto* sample = dynamic_cast<CSampleBase*>(record.get());
  return records.IsOk() && sample && sample->ExportToDict(exported);
}

}  // namespace

TEST(GasAdsUDRInteractiveEndToEnd, SlotViewRunsItsScriptOverTheReportsRange) {
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  std::string view;
  ASSERT_TRUE(WriteSample(data, sample, view));
  ASSERT_FALSE(view.empty());
  // Approved on this computer before, as "Always allow" leaves it.
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(kScript)).ToUtf8() + "\n");
  const std::string out = box.File("run.out"), shown = box.File("shown.txt");
  const std::string script = "open " + sample + "\nview " + view + "\ninteractivetext " + shown + "\nview 0\nclose\n";
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string run = Slurp(out);
  EXPECT_NE(run.find("view: " + view), std::string::npos) << run;
  EXPECT_EQ(run.find("no interactive editor"), std::string::npos) << run;
  EXPECT_EQ(run.find("Traceback"), std::string::npos) << run;
  // The summary page: every point, in the report's range 0 to 1, not the
  // slot's stored 0 to 0.3.
  const std::string page = Slurp(shown);
  const size_t at = page.find("n=");
  ASSERT_NE(at, std::string::npos) << page << run;
  EXPECT_EQ(std::atoi(page.c_str() + at + 2), 67) << page;
  // One graph: only the second graph's pane holds the note, which says the
  // script gave no graph (not that a plot had too few points).
  const std::string note = "The script gave no graph to show.";
  EXPECT_EQ(page.find("Too few points"), std::string::npos) << page;
  const size_t first = page.find(note);
  ASSERT_NE(first, std::string::npos) << page;
  EXPECT_EQ(page.find(note, first + 1), std::string::npos) << page;
}

// A script that fails when the report runs: its error is shown, and it is
// in the event log (the audit trail) as well.
TEST(GasAdsUDRInteractiveEndToEnd, AFailingScriptsErrorIsInTheEventLog) {
  const char* const failing = "import vqx\nraise ValueError('the isotherm was refused by the script')\n";
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  const std::string sample = data + "/mcm41.SMP";
  std::string view;
  ASSERT_TRUE(WriteSample(data, sample, view, failing));
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(failing)).ToUtf8() + "\n");
  const std::string out = box.File("run.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nclick 1428\nclose\n", out), 120), 0)
      << Slurp(out) << Slurp(out + ".err");
  int logged = 0;
  for (const std::string& m : box.LogMessages())
    logged += m.find("the isotherm was refused by the script") != std::string::npos;
  EXPECT_EQ(logged, 1) << Slurp(out);
}


// A sample chosen on a script's sample control hands the script its
// adsorption points with absolute pressures that are those of the points,
// p/p0 x Po. One sample measured absolute pressures (kPa); the other
// measured relative pressures and was then given a new Po of 200.5 kPa
// (typed under de_DE), which moves the absolute pressures made from them
// and not its relative ones. Both are imported and the Po typed in the
// program; the script's lists are in the stored unit, mmHg.
TEST(GasAdsUDRInteractiveEndToEnd, ASampleControlHandsTheScriptAbsolutePressures) {
  const bool german = CProgramSandbox::HasLocale("de_DE.UTF-8");
  CProgramSandbox box;
  if (german) box.SetLocale("de_DE.UTF-8");
  const std::string data = box.Data();
  plat::MakeDirs(data);
  auto run = [&](const std::string& script, const std::string& name) {
    const std::string out = box.File(name + ".out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    for (const char* bad : {"greyed:", "no control", "box:"}) EXPECT_EQ(said.find(bad), std::string::npos) << said;
  };
  const std::string absolute = box.File("absolute.txt"), relative = box.File("relative.txt");
  plat::WriteFileAtomic(absolute, "Absolute pressure (kPa), Quantity adsorbed (mmol/g)\n10, 2\n30, 3\n50.6625, 4\n");
  plat::WriteFileAtomic(relative, "Relative pressure, Quantity adsorbed (mmol/g)\n0.1, 2\n0.3, 3\n0.5, 4\n");
  run("answer \"" + absolute + "\"\ncommand 1017\nclose\n", "import-absolute");
  run("answer \"" + relative + "\"\ncommand 1017\nclose\n", "import-relative");
  run("open " + data + "/relative.SMP\nview Isotherm Tabular Report\npress 121\ntype 11741 " +
          std::string(german ? "200,5" : "200.5") + "\ncommand 1002\nclose\n",
      "po");

  constexpr double kKPaPerMmHg = 101.325 / 760.0;
  const struct {
    const char* sample;
    std::vector<double> relative, kPa;
  } cases[] = {
      // Measured in kPa, Po 101.325 kPa: the pressures as measured.
      {"absolute", {10 / 101.325, 30 / 101.325, 0.5}, {10, 30, 50.6625}},
      // Measured relative, then Po 200.5 kPa: p/p0 as measured, p/p0 x 200.5 kPa.
      {"relative", {0.1, 0.3, 0.5}, {0.1 * 200.5, 0.3 * 200.5, 0.5 * 200.5}},
  };
  for (const auto& c : cases) {
    CScriptParameters exported;
    ASSERT_TRUE(ExportedFrom(data, data + "/" + c.sample + ".SMP", exported)) << c.sample;
    const auto* rel = std::get_if<std::vector<double>>(exported.Find("relative pressure"));
    const auto* abs = std::get_if<std::vector<double>>(exported.Find("absolute pressure"));
    ASSERT_TRUE(rel && abs) << c.sample;
    ASSERT_EQ(rel->size(), c.kPa.size()) << c.sample;
    ASSERT_EQ(abs->size(), c.kPa.size()) << c.sample;
    for (size_t i = 0; i < c.kPa.size(); ++i) {
      EXPECT_NEAR((*rel)[i], c.relative[i], 1e-6 * c.relative[i]) << c.sample << " point " << i;
      EXPECT_NEAR((*abs)[i] * kKPaPerMmHg, c.kPa[i], 1e-6 * c.kPa[i]) << c.sample << " point " << i;
    }
  }
}

// What a script's failure says, on the roads that run it: through Batch
// Reports the message names the sample and the script (among many samples
// the only way to know which one failed); a table column added without
// addtable() names that missing call. The error window shows the text the
// event log holds, which is read here.
TEST(GasAdsUDRInteractiveEndToEnd, AScriptsFailureSaysWhichScriptOfWhichSampleAndWhy) {
  const char* const failing = "import vqx\nraise ValueError('the isotherm was refused by the script')\n";
  const char* const noTable = "import vqx\nvqx.table('Points')\nvqx.table.addcolumn('p', ['1', '2'])\n";
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  std::string view;
  const std::string failed = data + "/failed.SMP", untabled = data + "/untabled.SMP";
  ASSERT_TRUE(WriteSample(data, failed, view, failing));
  ASSERT_TRUE(WriteSample(data, untabled, view, noTable));
  const std::string approved = NScriptApproval::DigestOf(CStr::FromUtf8(failing)).ToUtf8() + ";" +
                               NScriptApproval::DigestOf(CStr::FromUtf8(noTable)).ToUtf8();
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\nPythonApprovedScripts=" +
                                       approved + "\n");
  auto run = [&](const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  };
  auto errorOf = [&box](const std::string& sampleName) {
    std::string found;
    for (const std::string& m : box.LogMessages())
      if (m.find("Traceback") != std::string::npos && m.find(sampleName) != std::string::npos) found = m;
    return found;
  };
  const std::string batch =
      run("answer \"" + failed + "\"\nanswer ok\ncommand 1018\nwait " + data + "/failed.PDF\nclose\n", "batch.out");
  const std::string first = errorOf("failed.SMP");
  EXPECT_EQ(first.rfind("failed.SMP, script count:\r\n", 0), 0u) << first << batch;
  EXPECT_NE(first.find("ValueError: the isotherm was refused by the script"), std::string::npos) << first;

  const std::string report = run("open " + untabled + "\nclick 1428\nclose\n", "untabled.out");
  const std::string second = errorOf("untabled.SMP");
  EXPECT_EQ(second.rfind("untabled.SMP, script count:\r\n", 0), 0u) << second << report;
  EXPECT_NE(second.find("Could not access a table when table.addcolumn() was called; start a table with "
                        "table.addtable() before adding table columns."),
            std::string::npos)
      << second;
}

// A script the user stops from the wait window (its Stop button) leaves a
// page that says it was stopped, beside what it gave before: half the
// results do not pass for the whole.
TEST(GasAdsUDRInteractiveEndToEnd, AStoppedScriptsPageSaysItWasStopped) {
  const char* const endless = "import vqx\nvqx.summary('Started').add('s', ['x'], ['begun'])\nwhile True:\n    pass\n";
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  std::string view;
  const std::string sample = data + "/stopped.SMP";
  ASSERT_TRUE(WriteSample(data, sample, view, endless));
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(endless)).ToUtf8() + "\n");
  const std::string out = box.File("run.out"), page = box.File("page.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nclick 1428\npress 2\nreporttext " + page + "\nclose\n", out), 120), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string shown = Slurp(page);
  EXPECT_NE(shown.find("The script was stopped."), std::string::npos) << shown << Slurp(out);
  EXPECT_NE(shown.find("begun"), std::string::npos) << shown;
}

// A script nobody stops runs to its time limit: the wait ends there, the
// rest of the user's work goes on, and the page says the limit ended it.
TEST(GasAdsUDRInteractiveEndToEnd, AScriptNobodyStopsEndsAtItsTimeLimit) {
  const char* const endless = "import vqx\nvqx.summary('Started').add('s', ['x'], ['begun'])\nwhile True:\n    pass\n";
  CProgramSandbox box;
  const std::string data = box.Data();
  plat::MakeDirs(data);
  std::string view;
  const std::string sample = data + "/limited.SMP";
  ASSERT_TRUE(WriteSample(data, sample, view, endless));
  plat::WriteFileAtomic(box.Ini(), "[private]\nPythonScriptTimeLimit=2\nPythonApprovedScripts=" +
                                       NScriptApproval::DigestOf(CStr::FromUtf8(endless)).ToUtf8() + "\n");
  const std::string out = box.File("run.out"), page = box.File("page.txt");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + sample + "\nclick 1428\nreporttext " + page + "\nclose\n", out), 60), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out), shown = Slurp(page);
  // The wait window stays up until the limit ends it, as in front of a person.
  EXPECT_NE(said.find("dialog: left up Python"), std::string::npos) << said;
  EXPECT_NE(shown.find("The script was stopped at its time limit of 2 s."), std::string::npos) << shown << said;
  EXPECT_NE(shown.find("begun"), std::string::npos) << shown;
}
