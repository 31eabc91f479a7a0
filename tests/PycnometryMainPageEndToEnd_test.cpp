// A pycnometer sample's main page in the real program, driven by its
// script: the user opens the sample, types its id, takes the conditions
// from a conditions file (a damaged one first: one message, nothing
// changed), ticks a report, stands in the mass field while a balance on a
// pseudo-terminal (9600,n,7,2) sends a reading, saves, and the file holds
// it all. A garbled balance gives one message and no mass; a silent one
// leaves the mass as it was; a balance that is not there, one message.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "platform/testing/PseudoTerminal.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportEntries.h"
#include "pycnometry/reports/PycReportList.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

void KeepPicture(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

int CountOf(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// A sample ready for an analysis and a conditions file of twelve cycles in
// nitrogen, with a copy of it cut short.
void WriteFiles(const std::string& data) {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_ANALYSIS_CONDITIONS, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(data + "/quartz.SMP"), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Quartz"));
    s->GetPycSampleInfo()->SetSampleMass(1.0);
    s->GetAnalysisCond()->Data().numCycles = 3;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    std::unique_ptr<CCoordSubset> doc(
        NPyc::CreatePycAnalysisCond(CFileSpec::FromNative(data + "/nitrogen.ANC"), HRX_EDIT));
    auto* c = dynamic_cast<NPyc::CAnalysisCondZiri*>(doc.get());
    ASSERT_TRUE(c && c->IsValid());
    c->Data().name = CStr(u"Nitrogen 12");
    c->Data().gas = CStr(u"Nitrogen");
    c->Data().numCycles = 12;
    ASSERT_TRUE(c->SaveAs(CFileSpec()));
  }
  {
    std::unique_ptr<CCoordSubset> doc(
        NPyc::CreatePycReportOptions(CFileSpec::FromNative(data + "/lab-options.RPO"), HRX_EDIT));
    auto* r = dynamic_cast<NPyc::CReportOptionsZiri*>(doc.get());
    ASSERT_TRUE(r && r->IsValid());
    r->title = CStr(u"Lab options");
    ASSERT_TRUE(r->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
}

// The conditions file saved by the program under two names (so that its
// folder lists them), the second then cut short.
void SaveConditionsInTheProgram(CProgramSandbox& box) {
  const std::string data = box.Data();
  const std::string out = box.File("anc.out");
  EXPECT_EQ(CProgramSandbox::Wait(box.Start("open " + data + "/nitrogen.ANC\nsaveas " + data + "/nitrogen12.ANC\nsaveas " +
                                                data + "/damaged.ANC\ncommand 1003\nopen " + data +
                                                "/lab-options.RPO\nsaveas " + data + "/lab.RPO\nclose\n",
                                            out),
                                  90),
            0)
      << Slurp(out);
  // The second file's conditions record cut short inside a file that is
  // file of its own (the file chooser takes it; reading it fails).
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(data + "/damaged.ANC");
    std::string record;
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      CRawSubset raw(SUBSET_PYC_ANALYSIS_CONDITIONS);
      ASSERT_TRUE(f.ReadSubsetFromFile(raw));
      record = raw.Bytes();
    }
    plat::RemoveFile(spec.NativePath());
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(SUBSET_PYC_ANALYSIS_CONDITIONS);
    raw.SetBytes(record.substr(0, 40));
    ASSERT_TRUE(f.WriteSubset(raw));
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo Pycnometry"));
    f.Flush();
  }
  CFileManager::Destroy();
}

std::string BalanceIni(const std::string& port) {
  return "[private]\nBalances=1\nBalancePort=" + port + "\nBalanceParam=9600,n,7,2\n";
}

// Runs the script while the test plays the balance: from the waiting step
// on, `line` is sent every 200 ms until the program ends.
std::string RunWithBalance(CProgramSandbox& box, plat::testing::PseudoTerminal* pty, const std::string& script,
                           const std::string& name, const std::string& line) {
  const std::string out = box.File(name);
  const pid_t pid = box.Start(script, out);
  std::atomic<bool> done{false};
  std::thread device([&] {
    if (!pty || line.empty()) return;
    if (!CProgramSandbox::WaitForText(out, "step: waittext", 60)) return;
    for (int i = 0; i < 100 && !done; ++i) {
      pty->Send(line);
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }
  });
  const int code = CProgramSandbox::Wait(pid, 120);
  done = true;
  device.join();
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::unique_ptr<NPyc::CSampleZiri> ReadSample(const std::string& path) {
  std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_READER));
  auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
  if (!s) return nullptr;
  doc.release();
  return std::unique_ptr<NPyc::CSampleZiri>(s);
}

}  // namespace

TEST(PycnometryMainPageEndToEnd, TheUserFillsTheMainPageAndTheBalanceGivesTheMass) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  WriteFiles(box.Data());
  SaveConditionsInTheProgram(box);
  plat::testing::PseudoTerminal pty;
  ASSERT_TRUE(pty.IsOpen());
  plat::WriteFileAtomic(box.Ini(), BalanceIni(pty.DevicePath()));
  const std::string sample = box.Data() + "/quartz.SMP";
  const std::string report = zadtest::Text(23150);
  const std::string out =
      RunWithBalance(box, &pty,
                     "open " + sample + "\nwindow\nread 1213\ntype 1012 Quartz 7\nanswer " + box.Data() +
                         "/damaged.ANC\nchoose 1213 \u2022 Browse...\nread 1213\nanswer " + box.Data() +
                         "/nitrogen12.ANC\nchoose 1213 \u2022 Browse...\nread 1213\nanswer " + box.Data() +
                         "/lab.RPO\nchoose 1216 \u2022 Browse...\nread 1216\ncheck 1221 " + report + " on\ngrab " + box.File("main.png") +
                     "\ntype 1111 1\nfocus 1111\nwaittext 1111 20000 12.34\nread 1111\ngrab " + box.File("weighed.png") +
                     "\nview Edit\ntab Analysis Conditions\nread 111\nread 104\ncommand 1002\nclose\n",
                     "main.out", "12.3456 g\r\n");
  for (const char* bad : {"greyed:", "no control", "no document window", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  KeepPicture(box, "main.png");
  KeepPicture(box, "weighed.png");
  // The damaged file: one entry in the event log naming it (besides the
  // entry of its save, which made it), the conditions as before (the combo
  // still shows the sample's own).
  int named = 0;
  const std::string savedEntry = zadtest::Text(27411).replace(zadtest::Text(27411).find("%s"), 2,
                                                              CFileSpec::FromNative(box.Data() + "/damaged.ANC").GetDisplayPath().ToUtf8());
  for (const std::string& m : box.LogMessages()) named += m.find("damaged.ANC") != std::string::npos && m != savedEntry;
  EXPECT_EQ(named, 1) << out;
  const size_t afterDamaged = out.find("read: 1213", out.find("step: choose 1213"));
  EXPECT_EQ(out.compare(afterDamaged, 45, "read: 1213 | enabled | text: Analysis Conditi"), 0) << out;
  EXPECT_NE(out.find("read: 1216 | enabled | text: Lab options"), std::string::npos) << out;
  EXPECT_NE(out.find("waittext: 1111 | shown"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1111 | enabled | text: 12.34"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 111 | enabled | text: 12"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 104 | enabled | text: Nitrogen"), std::string::npos) << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<NPyc::CSampleZiri> s = ReadSample(sample);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetPycSampleInfo()->GetDescription(), u"Quartz 7");
    EXPECT_NEAR(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 12.3456, 1e-9);
    EXPECT_EQ(s->GetAnalysisCond()->Data().numCycles, 12);
    EXPECT_EQ(s->GetAnalysisCond()->Data().gas, u"Nitrogen");
    EXPECT_EQ(s->GetReportOptions()->title, u"Lab options");
    const NPyc::CReportListStandard* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    EXPECT_EQ(list->GetAt(NPyc::CReportListStandard::kOptions)->GetEnabled(), 1);
  }
  CFileManager::Destroy();
}

TEST(PycnometryMainPageEndToEnd, AGarbledSilentOrMissingBalanceGivesNoMassAndAtMostOneMessage) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  WriteFiles(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  const std::string script =
      "open " + sample + "\ntype 1111 1\nfocus 1111\nwaittext 1111 4000 99\nread 1111\ncommand 1003\nreply no\nclose\n";
  struct SCase {
    const char* name;
    bool device;
    const char* line;
    int messages;
    const char* said;
  };
  for (const SCase c : {SCase{"garbled", true, "1.2.3 g\r\n", 1, "1.2.3"}, SCase{"silent", true, "", 0, ""},
                        SCase{"missing", false, "", 1, "/dev/zadoravo-no-balance"}}) {
    plat::testing::PseudoTerminal pty;
    ASSERT_TRUE(pty.IsOpen());
    plat::WriteFileAtomic(box.Ini(), BalanceIni(c.device ? pty.DevicePath() : "/dev/zadoravo-no-balance"));
    const std::string out = RunWithBalance(box, c.device ? &pty : nullptr, script, std::string(c.name) + ".out", c.line);
    // The page waits its time without a reading and goes on.
    EXPECT_NE(out.find("waittext: 1111 | timed out"), std::string::npos) << c.name << "\n" << out;
    EXPECT_NE(out.find("read: 1111 | enabled | text: 1"), std::string::npos) << c.name << "\n" << out;
    EXPECT_EQ(out.find("text: 1.2"), std::string::npos) << c.name << "\n" << out;
    // What the user is told, once.
    EXPECT_EQ(CountOf(out, "popup:"), c.messages) << c.name << "\n" << out;
    if (*c.said) {
      EXPECT_NE(out.find(c.said), std::string::npos) << c.name << "\n" << out;
    }
  }
}

namespace {

std::string RunProgram(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 120), 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string Cells(const std::string& xls) {
  std::string out;
  const std::string command = "/usr/bin/python3 -c \"import sys, xlrd\nb = xlrd.open_workbook(sys.argv[1])\n"
                              "for s in b.sheets():\n  for r in range(s.nrows):\n    print('|'.join(str(c.value) for c in s.row(r)))\" '" +
                              xls + "' 2>&1";
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) out.append(buf, n);
    pclose(p);
  }
  return out;
}

}  // namespace

// File > Export of an analysed sample to a spreadsheet: the sections the
// saved flags choose (the cycle data among them), the cycle table as the
// export lays it out, and the flags saved again with another family's bit
// in the same key left as it was.
TEST(PycnometryMainPageEndToEnd, ExportedToASpreadsheetWithItsCycleTable) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  WriteFiles(box.Data());
  const std::string sample = box.Data() + "/quartz.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  {
    // The instrument's three runs, written into the sample.
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
    c.SetInsert(0, {CStr(u"Medium"), 12.0, 8.0});
    c.SetInsertChoice(0, 1);
    for (uint16_t i = 0; i < 3; ++i) c.SetExpansionCycle(19.5f, 10.2f + 0.01f * i, 0, 22.0f, 22.0f, 60u * (i + 1), 0, i);
    s->SetStatus(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  const std::string folder = box.File("export");
  plat::MakeDirs(folder);
  // Headings, set-up and flag 5, the cycle data (value bit 0) and bit 3 of
  // the value, which another family's export keeps there.
  const int flags = 0x25 | ((0x8 | 0x1) << 16);
  plat::WriteFileAtomic(box.Ini(), "[private]\nCExportFlags=" + std::to_string(flags) +
                                       "\nExportDest=2\nExportType=1\nExportDirectory=" + folder + "/\n");
  const std::string out = RunProgram(box, "answer \"" + sample + "\"\nanswer ok\ncommand 1016\nclose\n", "export.out");
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  std::vector<std::string> names;
  plat::ListDir(folder, names);
  std::string written;
  for (const std::string& n : names)
    if (n.size() > 4 && CStr::FromUtf8(n.substr(n.size() - 4)).CollateNoCase(u".XLS") == 0) written = folder + "/" + n;
  ASSERT_FALSE(written.empty()) << out;
  const std::string cells = Cells(written);
  for (const std::string& want : {std::string("Quartz"), zadtest::Text(1835), zadtest::Text(1917), std::string("Cycle data"),
                                  std::string("1:00"), std::string("3:00")})
    EXPECT_NE(cells.find(want), std::string::npos) << want << "\n" << cells.substr(0, 4000);
  // The equilibration sections were not asked for; the sample log neither.
  EXPECT_EQ(cells.find(zadtest::Text(23241)), std::string::npos) << cells.substr(0, 4000);
  const std::string ini = Slurp(box.Ini());
  EXPECT_NE(ini.find("CExportFlags=" + std::to_string(flags)), std::string::npos) << ini;
}

// The sample's Report Options page takes all its options from a chosen
// report-options file: a damaged one first (a message naming it, the
// page's title and ticks as they were), then a whole one
// (its title and ticks taken, and closing asks to save them).
TEST(PycnometryMainPageEndToEnd, AReportOptionsFileChosenOnItsPageIsTakenAndADamagedOneChangesNothing) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  WriteFiles(box.Data());
  const std::string data = box.Data(), sample = data + "/own.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  // Written under the name the program gives its pycnometer samples, so
  // that saving it in place is not a question of converting a foreign file.
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Own"));
    s->GetReportOptions()->title = CStr(u"Own options");
    NPyc::CReportListStandard* list = NPyc::StandardListOf(*s->GetReportOptions());
    ASSERT_TRUE(list);
    list->GetAt(NPyc::CReportListStandard::kOptions)->SetEnabled(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  CFileManager::Destroy();
  // Both files written by the program; the second's record then cut short.
  const std::string saved = box.File("rpo.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("open " + data + "/lab-options.RPO\nsaveas " + data + "/lab.RPO\nsaveas " +
                                                data + "/damaged.RPO\nclose\n",
                                            saved),
                                  90),
            0)
      << Slurp(saved);
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(data + "/damaged.RPO");
    std::string record;
    {
      CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
      CRawSubset raw(SUBSET_PYC_REPORT_OPTIONS);
      ASSERT_TRUE(f.ReadSubsetFromFile(raw));
      record = raw.Bytes();
    }
    ASSERT_GT(record.size(), 60u);
    plat::RemoveFile(spec.NativePath());
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(SUBSET_PYC_REPORT_OPTIONS);
    raw.SetBytes(record.substr(0, 40));
    ASSERT_TRUE(f.WriteSubset(raw));
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo Pycnometry"));
    f.Flush();
  }
  CFileManager::Destroy();

  const std::string report = zadtest::Text(23150);
  const std::string page = "open " + sample + "\nwindow\nview 1\ntab Report Options\n";
  const std::string damaged = RunProgram(
      box, page + "read 1171\nread 1221\nanswer " + data + "/damaged.RPO\nchoose 1171 \u2022 Browse...\nread 1171\nread 1221\nclose\nreply no\n",
      "damaged.out");
  int named = 0;
  for (const std::string& m : box.LogMessages()) named += m.find("damaged.RPO") != std::string::npos;
  std::string logged;
  for (const std::string& m : box.LogMessages()) logged += m + "\n";
  EXPECT_GE(named, 1) << logged << damaged;
  EXPECT_NE(damaged.find("read: 1171 | enabled | text: Own options", damaged.find("choose: 1171")), std::string::npos)
      << damaged;
  EXPECT_NE(damaged.find("[x] " + report, damaged.find("choose: 1171")), std::string::npos) << damaged;
  // Nothing was taken, so there is nothing to save.
  EXPECT_EQ(damaged.find("Save the changes?"), std::string::npos) << damaged;

  const std::string chosen = page + "answer " + data + "/lab.RPO\nchoose 1171 \u2022 Browse...\nread 1171\nread 1221\n";
  const std::string whole = RunProgram(box, chosen + "window\nclose\nreply yes\n", "whole.out");
  // Taken, the options can be saved: an unmarked page has Save greyed and
  // closes without asking, which would drop them.
  EXPECT_NE(whole.find("| save: on |"), std::string::npos) << whole;
  EXPECT_NE(whole.find("read: 1171 | enabled | text: Lab options"), std::string::npos) << whole;
  EXPECT_NE(whole.find("[ ] " + report), std::string::npos) << whole;
  // Taken, the options are the sample's changes: closing asks to save them,
  // and saved they are the sample's from then on.
  EXPECT_NE(whole.find("Save the changes?"), std::string::npos) << whole;
  CFileManager::Create(CStr(u"Zadoravo"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(sample), HRX_READER));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetReportOptions()->title.ToUtf8(), "Lab options");
  }
  CFileManager::Destroy();
  for (const std::string& run : {damaged, whole})
    for (const char* bad : {"greyed:", "no control", "no document window", "failed "})
      EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
}
