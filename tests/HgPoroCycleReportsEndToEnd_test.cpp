// The porosimetry reports of repeated cycles and of the sample's records in
// the real program: a sample of three intrusions written by the family's
// own classes is opened, the pore-throat ratio and Reverberi reports are
// ticked and set up on the Report Options page, and their pages go out as
// PDF; then the options and sample-log reports of the same sample, edited
// and not saved, print the edited settings.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "documents/FileManager.h"
#include "documents/SampleMass.h"
#include "platform/FileSystem.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/HgReportList.h"
#include "porosimetry/reports/HgReportRun.h"
#include "porosimetry/reports/HgUDRType.h"
#include "tests/HgPoroSyntheticSample.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunCycleScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 120);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

std::string CycleShell(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, p)) > 0;) out.append(buffer, n);
    pclose(p);
  }
  return out;
}

std::string Listed(unsigned position) {
  InstallHgPoroReportRun();
  CHgReportList list;
  return list.GetItemText(position).ToUtf8();
}

// Intrusion to 10000 psia, then extrusions to 1000, 100 and 20 psia, each
// followed by a re-intrusion: seven segments, raw volumes in mL.
bool WriteCycleSample(const std::string& path) {
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  bool ok = false;
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_EDIT));
    if (s && s->IsValid()) {
      s->GetJaxtilSampleInfo()->SetDescription(CStr(u"Cycled catalyst"));
      s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(0.5);
      s->GetAnalysisCond()->Description = CStr(u"Saved conditions");
      CIntrusionData& d = s->GetJaxtilCollectedData()->IntrusionData;
      d.Clear();
      const double k = s->GetPenetrometerProp()->PenConstant.GetValue();
      // The second re-intrusion fills more of the sizes the first reached
      // than the first did.
      const std::vector<std::vector<std::pair<double, double>>> runs = {
          {{10, 0.0}, {100, 0.05}, {1000, 0.15}, {2000, 0.2}, {3000, 0.22}, {5000, 0.25}, {10000, 0.3}},
          {{5000, 0.28}, {2000, 0.22}, {1000, 0.18}},
          {{1000, 0.18}, {3000, 0.2}, {10000, 0.23}},
          {{5000, 0.22}, {200, 0.19}, {100, 0.17}},
          {{100, 0.17}, {300, 0.18}, {1000, 0.2}, {3000, 0.26}, {10000, 0.33}},
          {{5000, 0.25}, {50, 0.16}, {20, 0.15}},
          {{20, 0.15}, {60, 0.16}, {300, 0.18}, {1000, 0.21}, {3000, 0.28}, {10000, 0.36}}};
      for (const auto& run : runs) {
        d.AddSegmentStart(d.GetPointCount());
        for (const auto& [p, v] : run) d.AddPoint(d.GetPointCount(), p, v / (-0.001 * k), 60000u * d.GetPointCount(), false);
      }
      s->SetStatus(SAMPLE_STATUS_UNFINISHED);
      ok = s->SaveAs(CFileSpec()) != 0;
    }
  }
  CFileManager::Destroy();
  return ok;
}

}  // namespace

TEST(HgPoroCycleReportsEndToEnd, PoreThroatAndReverberiPagesOfAWrittenSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/cycled.SMP";
  ASSERT_TRUE(WriteCycleSample(sample));
  const std::string pdf = box.File("cycles.PDF"), screen = box.File("cycles.txt"), shot = box.File("reverberi.png");
  const std::string out = RunCycleScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + Listed(NHgReportList::kPoreThroatRatio) +
          " on\ncheck 2233 " + Listed(NHgReportList::kReverberi) + " on\nchoose 2233 " +
          Listed(NHgReportList::kReverberi) + "\npress 2234\ncheck 2420 on\ncheck 2421 on\ncheck 2424 on\ncheck 2423 on\n"
          "check 2426 on\ngrab " + shot + "\npress 1\nwindow\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen +
          "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
      "cycles.out");
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = CycleShell("pdftotext -layout '" + pdf + "' -");
  // The pore-throat graph's axes, the Reverberi table of the one pair and
  // its cumulative graph, then the map with its third axis.
  for (const char* want : {"Extrusion/Intrusion Diameter Ratio", "Cumulative Volume Percent (%)", "Dmax 1808.6",
                           "Dmax/D", "Cumulative Volume Difference vs Pore Size", "Dmax (\u00c5)"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("Not generated"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    CycleShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/hgporo-cycles'");
    CycleShell("cp '" + shot + "' '" + screen + "' '" + std::string(keep) + "/'");
  }
}

TEST(HgPoroCycleReportsEndToEnd, OptionsAndSampleLogOfAnEditedUnsavedSample) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/edited.SMP";
  ASSERT_TRUE(WriteCycleSample(sample));
  const std::string pdf = box.File("options.PDF");
  // The reports are ticked and saved; then the sample mass (0.5 g in the
  // file) is edited and the report made before any save.
  const std::string out = RunCycleScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + Listed(NHgReportList::kOptions) +
          " on\ncheck 2233 " + Listed(NHgReportList::kSampleLog) +
          " on\ncommand 1002\ntab Sample Information\n"
          "type 1110 0.7777\nwindow\nclick 1428\nreportshown\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf +
          "\nreply no\nclose\n",
      "options.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const std::string text = CycleShell("pdftotext -layout '" + pdf + "' -");
  // The options report's own rows: the edited mass, the conditions as
  // saved; then the log.
  for (const char* want : {"Sample mass 0.7777 g", "Saved conditions", "High Pressure", "Sample Log", "Entry"})
    EXPECT_NE(text.find(want), std::string::npos) << want << "\n" << text;
  EXPECT_EQ(text.find("Sample mass 0.5000"), std::string::npos) << text;
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    CycleShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/hgporo-options'");
}

namespace {

const char* kMercuryKeysScript =
    "import vqx\n"
    "p = vqx._param\n"
    "mine = [k for k in p.keys() if k in ('Intrusion', 'SampleInfo', 'ReportData', 'MaterialProperties', 'MercuryProperties')]\n"
    "s = p['Intrusion'][0]['start index']\n"
    "lo = min(p['Intrusion'][0]['pressure'])\n"
    "h = p['ReportData'][0]['hgsum']\n"
    "vqx.summary('Mercury keys').add('k', ['type', 'order', 'segments', 'summary keys', 'bulk density', 'lowest'],\n"
    "    [p['DataType'], '/'.join(mine), str(len(s)), str(len(h)), str(p['MaterialProperties'][0]['bulk density']),\n"
    "     '%.0f' % lo])\n"
    "x, v = vqx.intrusion('diameter', 2)\n"
    "vqx.graph('Second intrusion by script', 'Diameter', 'Volume').add('cycle 2', list(x), list(v))\n";

}  // namespace

TEST(HgPoroCycleReportsEndToEnd, AScriptChosenOnTheUserDefinedPageGivesItsPages) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/scripted.SMP";
  ASSERT_TRUE(WriteCycleSample(sample));
  const std::string script = box.Data() + "/mercury.py";
  plat::WriteFileAtomic(script, kMercuryKeysScript);
  const std::string page = box.File("udr-page.png");
  // The script added to the list on the report's page, chosen for the
  // first slot and titled, the report ticked and the sample saved.
  const std::string chosen = RunCycleScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + Listed(NHgReportList::kUserDefined) +
          " on\nchoose 2233 " + Listed(NHgReportList::kUserDefined) + "\npress 2234\nanswer " + script +
          "\npress 2591\nchoose 2565 mercury\ntype 2550 Mercury keys\ngrab " + page + "\npress 1\nwindow\ncommand 1002\nclose\n",
      "choose.out");
  // Opened again, the slot's view chosen and its pressure range dragged
  // (its script runs again), saved and reported.
  const std::string pdf = box.File("udr.PDF"), screen = box.File("udr.txt"), view = box.File("udr-view.png");
  const std::string out = RunCycleScript(box,
                                         "open " + sample + "\nwindow\nview Mercury keys\nrange 3 100 9000\ngrab " + view + "\ngraphmenu Report Options...\npress 2570" +
                                             "\ntype 3161 150\ntype 3162 7000\npress 1\npress 1" +
                                             "\ncommand 1002\nclick 1428\nreportshown\nreporttext " + screen +
                                             "\nanswer " + pdf + "\nreportbutton 100\nwait " + pdf + "\nclose\n",
                                         "udr.out");
  const std::string run = chosen + out;
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "box:"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  const std::string text = Slurp(screen);
  const std::string pdfText = CycleShell("pdftotext -layout '" + pdf + "' -");
  // The family's data type, its five dictionaries in order, seven segments,
  // the summary's 21 results, no bulk density entered; the script's graph.
  for (const char* want : {"HgPorosimetry", "Intrusion/SampleInfo/ReportData/MaterialProperties/MercuryProperties",
                           "Mercury keys : Second intrusion by script", "nan"})
    EXPECT_NE(text.find(want), std::string::npos) << "on screen: " << want << "\n" << run << text;
  for (const char* want : {"HgPorosimetry", "Mercury keys : Second intrusion by script", "nan", "Diameter"})
    EXPECT_NE(pdfText.find(want), std::string::npos) << "in the PDF: " << want << "\n" << pdfText;
  EXPECT_NE(pdfText.find("segments"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("summary keys 21"), std::string::npos) << pdfText;
  EXPECT_NE(pdfText.find("lowest 150"), std::string::npos) << "the report runs over the typed range\n" << pdfText;
  EXPECT_NE(out.find("range: 3 100 9000"), std::string::npos) << out;
  // The graph's menu opens the slot's dialog, whose Pressures button opens
  // the slot's pressure range: the range typed there and accepted is the
  // slot's, saved and reported.
  EXPECT_NE(out.find("graphmenu: Report Options..."), std::string::npos) << out;
  EXPECT_NE(out.find("dialog: User Script"), std::string::npos) << out;
  // The slot's dialog offers its pressure range, in the pressure dialog.
  EXPECT_NE(out.find("dialog: Report Pressures - Mercury keys"), std::string::npos) << out;
  // The slot keeps the dragged range, read back by the family's own classes.
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    auto* udr = list ? dynamic_cast<NHgPoro::CUDRType*>(list->GetReport(NHgReportList::kUserDefined)) : nullptr;
    ASSERT_NE(nullptr, udr);
    EXPECT_NEAR(150, udr->GetHgState()->configs[0]->low.GetValue(), 1e-9);
    EXPECT_NEAR(7000, udr->GetHgState()->configs[0]->high.GetValue(), 1e-9);
    EXPECT_EQ(NHgPoro::JaxtilPressureFmt().minimum, udr->GetHgState()->configs[1]->low.GetValue());
  }
  CFileManager::Destroy();
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS")) {
    CycleShell("cp '" + view + "' '" + std::string(keep) + "/hgporo-udr-view.png'");
    CycleShell("cp '" + page + "' '" + std::string(keep) + "/hgporo-udr-page.png'");
    CycleShell("pdftoppm -r 60 -png '" + pdf + "' '" + std::string(keep) + "/hgporo-udr'");
  }
}

// The slot's dialog cancelled after a range was typed and accepted in its
// Pressures dialog: the slot keeps the range it had, on screen and saved.
TEST(HgPoroCycleReportsEndToEnd, CancelAfterPressuresKeepsTheSlotsRange) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/cancelled.SMP";
  ASSERT_TRUE(WriteCycleSample(sample));
  const std::string script = box.Data() + "/mercury.py";
  plat::WriteFileAtomic(script, kMercuryKeysScript);
  const std::string chosen = RunCycleScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + Listed(NHgReportList::kUserDefined) +
          " on\nchoose 2233 " + Listed(NHgReportList::kUserDefined) + "\npress 2234\nanswer " + script +
          "\npress 2591\nchoose 2565 mercury\ntype 2550 Mercury keys\npress 1\nwindow\ncommand 1002\nclose\n",
      "choose.out");
  const std::string out = RunCycleScript(box,
                                         "open " + sample + "\nwindow\nview Mercury keys\nrange 3 100 9000\n" +
                                             "graphmenu Report Options...\npress 2570\ntype 3161 150\ntype 3162 7000" +
                                             "\npress 1\npress 2\ncommand 1002\nclose\n",
                                         "cancel.out");
  const std::string run = chosen + out;
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "box:"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  EXPECT_NE(out.find("dialog: Report Pressures - Mercury keys"), std::string::npos) << out;
  // The range dragged before the dialog is what the file keeps.
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    auto* udr = list ? dynamic_cast<NHgPoro::CUDRType*>(list->GetReport(NHgReportList::kUserDefined)) : nullptr;
    ASSERT_NE(nullptr, udr);
    EXPECT_NEAR(100, udr->GetHgState()->configs[0]->low.GetValue(), 1e-9) << out;
    EXPECT_NEAR(9000, udr->GetHgState()->configs[0]->high.GetValue(), 1e-9) << out;
  }
  CFileManager::Destroy();
}

// The pore-throat ratio's and the Reverberi report's interactive editors,
// views of the sample's window: the pressure range dragged on each one's
// runs' graph is kept by the sample when it is saved.
TEST(HgPoroCycleReportsEndToEnd, TheCycleEditorsRangesAreDraggedAndSaved) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/dragged.SMP";
  ASSERT_TRUE(WriteCycleSample(sample));
  const std::string shot = box.File("pore-throat-editor.png"), reverberi = box.File("reverberi-editor.png");
  const std::string out = RunCycleScript(box,
                                         "open " + sample + "\nwindow\nview " + Listed(NHgReportList::kPoreThroatRatio) +
                                             "\nrange 3 20 8000\ngrab " + shot + "\ngraphmenu Report Options...\nview " +
                                             Listed(NHgReportList::kReverberi) + "\nrange 3 5 9000\ngrab " + reverberi +
                                             "\ncommand 1002\nclose\n",
                                         "editor.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "box:"})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  EXPECT_NE(out.find("range: 3 20 8000"), std::string::npos) << out;
  // Its graph's menu opens the report's options as a dialog.
  EXPECT_NE(out.find("dialog: Pore-Throat Ratio"), std::string::npos) << out;
  // The saved range, read back by the family's own classes.
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  InstallHgPoroReportRun();
  {
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_READER));
    ASSERT_TRUE(s && s->IsValid());
    auto* list = dynamic_cast<CHgReportList*>(s->GetReportOptions()->GetReportList());
    ASSERT_NE(nullptr, list);
    const auto range = list->GetReport(NHgReportList::kPoreThroatRatio)->GetPressureRange();
    EXPECT_NEAR(20, range.first.GetValue(), 1e-9);
    EXPECT_NEAR(8000, range.second.GetValue(), 1e-9);
    const auto cycles = list->GetReport(NHgReportList::kReverberi)->GetPressureRange();
    EXPECT_NEAR(5, cycles.first.GetValue(), 1e-9);
    EXPECT_NEAR(9000, cycles.second.GetValue(), 1e-9);
  }
  CFileManager::Destroy();
  if (const char* keep = std::getenv("ZAD_KEEP_SHOTS"))
    CycleShell("cp '" + shot + "' '" + reverberi + "' '" + std::string(keep) + "/'");
}

// The scripts of a user-defined view read every summary result even while
// the pore graph's interactive view is open beside it: the tortuosity, the
// permeability and the Mayer-Stowe ratio are the numbers the view gives
// without the pore graph's view, not the zeros of results never computed.
TEST(HgPoroCycleReportsEndToEnd, AScriptViewReadsTheWholeSummaryWhileThePoreGraphIsEdited) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = box.Data() + "/edited.SMP";
  // The synthetic alumina, whose pore structure the summary works out.
  CFileManager::Create(CStr(u"Zadoravo"));
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
    CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
  RegisterHgPoroFamily();
  zadtest::SHgPoroSynthetic synthetic;
  ASSERT_TRUE(zadtest::WriteHgPoroSyntheticSample(CFileSpec::FromNative(sample), synthetic));
  CFileManager::Destroy();
  const std::string script = box.Data() + "/structure.py";
  plat::WriteFileAtomic(script,
                        "import vqx\n"
                        "h = vqx._param['ReportData'][0]['hgsum']\n"
                        "vqx.summary('Structure').add('k', ['tortuosity', 'permeability', 'ratio'],\n"
                        "    ['%.6g' % h['tortuosity'], '%.6g' % h['permeability'], '%.6g' % h['break-through pressure ratio']])\n");
  const std::string chosen = RunCycleScript(
      box,
      "open " + sample + "\nview 1\ntab Report Options\ncheck 2233 " + Listed(NHgReportList::kUserDefined) +
          " on\nchoose 2233 " + Listed(NHgReportList::kUserDefined) + "\npress 2234\nanswer " + script +
          "\npress 2591\nchoose 2565 structure\ntype 2550 Structure\npress 1\nwindow\ncommand 1002\nclose\n",
      "choose.out");
  const std::string alone = box.File("alone.txt"), beside = box.File("beside.txt");
  const std::string out = RunCycleScript(
      box,
      "open " + sample + "\nwindow\nview Structure\ninteractivetext " + alone +
          "\nview Cumulative Intrusion vs Pore Size\nview Structure\ninteractivetext " + beside + "\nclose\nreply no\n",
      "views.out");
  const std::string run = chosen + out;
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed ", "box:"})
    EXPECT_EQ(run.find(bad), std::string::npos) << bad << "\n" << run;
  auto value = [](const std::string& text, const std::string& key) {
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::nan("");
    std::istringstream rest(text.substr(at + key.size()));
    double v = std::nan("");
    rest >> v;
    return v;
  };
  const std::string a = Slurp(alone), b = Slurp(beside);
  for (const char* key : {"tortuosity ", "permeability ", "ratio "}) {
    EXPECT_GT(value(a, key), 0) << key << "\n" << a << "\n" << run;
    EXPECT_EQ(value(b, key), value(a, key)) << key << "\n" << b;
  }
}
