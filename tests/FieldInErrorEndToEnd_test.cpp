// A field in error (red) never feeds a result, in the real program and in
// every family: while the sample mass holds "2.6" under a German desktop
// (where the point groups digits and "2.6" is no number), "2,6" under an
// English one, or a mass above its range, the Report button and Save both
// refuse and name the field by its caption, rather than reporting or saving
// the last valid mass the field's member still holds. Once the value is
// typed as that locale's user types it, the report is made and shows it
// (for a pulse run, with the uptake per gram of the typed mass).
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "documents/FileManager.h"
#include "platform/FileSystem.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "tests/FlowChemPulseRun.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

namespace fc = zadtest::flowchem;

std::string RunIn(CProgramSandbox& box, const std::string& script, const std::string& name) {
  return fc::RunScript(box, script, name);
}

// Gas adsorption: a published isotherm imported, its BET report ticked.
std::string GasAdsorption(CProgramSandbox& box) {
  const std::string source = box.File("MCM-41.txt");
  plat::WriteFileAtomic(source, zadtest::CGasAdsRecordScope::Mcm41Text());
  const std::string sample = box.Data() + "/MCM-41.SMP";
  RunIn(box,
      "answer \"" + source + "\"\ncommand 1017\nclose\n", "gas-import.out");
  RunIn(box, "open " + sample + "\nview 1\ntab Report Options\ncheck 1221 BET Surface Area Report on\ncommand 1002\nclose\n",
      "gas-ticked.out");
  return sample;
}

// Flow chemisorption: a pulse run on 1 % platinum, its peaks found with
// hydrogen, the pulse report ticked.
std::string FlowChemisorption(CProgramSandbox& box) {
  const std::string source = box.File("pulse.Zolt"), sample = box.Data() + "/pulse.SMP";
  plat::WriteFileAtomic(source, fc::pulse::PulseFile());
  RunIn(box,
      "family 901\ncommand 1033\nview 1\ntab Sample Information\npress 502\ncell 1479 6 4 1\ncommand 1002\n"
      "command 1003\nclose\n",
      "flow-default.out");
  RunIn(box, "answer \"" + source + "\"\ncommand 1017\ncommand 1003\nclose\n", "flow-import.out");
  RunIn(box,
      "open " + sample + "\nview 4\npress 117\nchoose 140 Hydrogen\npress 1\npress 115\ncommand 1002\n"
      "view 1\ntab Report Options\ncheck 1221 Pulse Chemisorption on\ncommand 1002\ncommand 1003\nclose\n",
      "flow-found.out");
  return sample;
}

// Gas pycnometry: five helium runs of glass beads, laid out through the
// sample's own records.
std::string Pycnometry(CProgramSandbox& box) {
  const std::string path = box.Data() + "/glass.SMP";
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  NPyc::InstallPycReportLists();
  {
    std::unique_ptr<CCoordSubset> doc(NPyc::CreatePycSample(CFileSpec::FromNative(path), HRX_EDIT));
    auto* s = dynamic_cast<NPyc::CSampleZiri*>(doc.get());
    if (s && s->IsValid()) {
      s->GetPycSampleInfo()->SetDescription(CStr(u"Glass beads"));
      s->GetPycSampleInfo()->SetSampleMass(12.5);
      NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
      c.SetInsert(0, {CStr(u"Large"), 14.0, 9.0});
      c.SetInsert(1, {CStr(u"Medium"), 12.0, 8.0});
      c.SetInsertChoice(1, 2);
      const float p2[] = {10.21f, 10.22f, 10.35f, 10.21f, 10.2f};
      for (uint16_t i = 0; i < 5; ++i) c.SetExpansionCycle(19.5f, p2[i], 0, 22.4f, 22.4f, 60u * (i + 1), false, i);
      s->SetStatus(1);
      s->SaveAs(CFileSpec());
    }
  }
  CFileManager::Destroy();
  return path;
}

struct SFamily {
  const char* name;
  std::string (*prepare)(CProgramSandbox&);
  std::string page;  // the steps to the page of the mass field
  int field;         // the sample mass
};

const SFamily kFamilies[] = {
    {"gas adsorption", GasAdsorption, "view 1\ntab Sample Information\n", 4002},
    {"flow chemisorption", FlowChemisorption, "view 1\ntab Sample Information\n", 4002},
    {"pycnometry", Pycnometry, "", 1111},
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The output of one step: from its "step: " line to the next one.
std::string AtStep(const std::string& run, const std::string& step, size_t from = 0) {
  const size_t at = run.find("step: " + step, from);
  if (at == std::string::npos) return std::string();
  const size_t next = run.find("step: ", at + 6);
  return run.substr(at, next == std::string::npos ? std::string::npos : next - at);
}

// The text of a string id up to its first placeholder.
std::string Lead(unsigned id) {
  const std::string t = zadtest::Text(id);
  return t.substr(0, t.find("%s"));
}

class FieldInErrorEndToEnd : public ::testing::TestWithParam<SFamily> {};

TEST_P(FieldInErrorEndToEnd, ReportAndSaveRefuseWhileTheMassIsRedAndNameIt) {
  const SFamily& f = GetParam();
  const struct {
    const char* locale;
    const char* wrong;  // not a number in this locale
    const char* right;  // 2.6 as this locale's user types it
    const char* shown;  // the mass as the report prints it
  } locales[] = {
      {"de_DE.UTF-8", "2.6", "2,6", "2,6000 g"},
      {"en_US.UTF-8", "2,6", "2.6", "2.6000 g"},
  };
  for (const auto& l : locales) {
    SCOPED_TRACE(l.locale);
    if (!CProgramSandbox::HasLocale(l.locale)) continue;
    CProgramSandbox box;
    plat::MakeDirs(box.Data());
    const std::string sample = f.prepare(box);
    ASSERT_FALSE(Slurp(sample).empty());
    const std::string before = Slurp(sample);
    box.SetLocale(l.locale);
    const std::string id = std::to_string(f.field);
    const std::string refused = box.File("refused.txt"), outOfRange = box.File("range.txt"),
                      made = box.File("made.txt");
    const std::string run =
        RunIn(box,
            "open " + sample + "\n" + f.page + "type " + id + " " + l.wrong + "\nread " + id +
                "\nclick 1428\nreporttext " + refused + "\ncommand 1002\ntype " + id + " 30000\nclick 1428\nreporttext " +
                outOfRange + "\ncommand 1002\ntype " + id + " " + l.right + "\ncommand 1002\nclick 1428\nreportshown\nreporttext " +
                made + "\nreply no\nclose\n",
            "run.out");
    EXPECT_FALSE(Has(run, "no control")) << run;
    EXPECT_TRUE(Has(AtStep(run, "read " + id), std::string("text: ") + l.wrong)) << run;
    // Refused, naming the field, for the text and for the range; no report
    // window is made of the mass the member still holds.
    const std::string report = Lead(27201), save = Lead(27200);
    for (const char* why : {l.wrong, "30000"}) {
      SCOPED_TRACE(why);
      const size_t typed = run.find(std::string("step: type ") + id + " " + why);
      ASSERT_NE(typed, std::string::npos) << run;
      const std::string click = AtStep(run, "click 1428", typed), saved = AtStep(run, "command 1002", typed);
      EXPECT_TRUE(Has(click, "box: " + report + "Sample mass\"")) << click;
      EXPECT_TRUE(Has(saved, "box: " + save + "Sample mass\"")) << saved;
    }
    EXPECT_TRUE(Has(AtStep(run, "reporttext " + refused), "reporttext: no report window")) << run;
    EXPECT_TRUE(Has(AtStep(run, "reporttext " + outOfRange), "reporttext: no report window")) << run;
    EXPECT_TRUE(Slurp(refused).empty());
    // Typed as meant: reported and saved.
    const std::string text = Slurp(made);
    EXPECT_TRUE(Has(text, l.shown)) << text;
    EXPECT_TRUE(Slurp(sample) != before) << "the sample was not saved\n" << run;
    if (f.field == 4002 && Has(f.name, "flow")) {
      // By hand: the pulses dose 0.05 cm3 at 30 °C, of which 0.5 + 0.2 of a
      // dose stayed on the 2.6 g sample.
      std::string dotted = text;
      for (char& c : dotted)
        if (l.locale[0] == 'd' && c == ',') c = '.';
      const double dose = fc::pulse::kLoop * 273.15 / (fc::pulse::kLoopCelsius + 273.15);
      fc::pulse::ExpectNear("screen", dotted, "Cumulative quantity:", dose * 0.7 / 2.6 / 22.414);
    }
  }
}

// File > Batch Reports over a file that is open with the mass red: the
// run takes the open window's record, whose member still holds the last
// valid mass, so the file is left out, naming it and the field, and no
// report file is written. Typed as meant and saved, the same run reports
// the typed mass.
TEST_P(FieldInErrorEndToEnd, BatchReportsLeaveOutAFileOpenWithTheMassRed) {
  const SFamily& f = GetParam();
  const char* locale = "de_DE.UTF-8";
  if (!CProgramSandbox::HasLocale(locale)) GTEST_SKIP() << locale;
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string sample = f.prepare(box);
  ASSERT_FALSE(Slurp(sample).empty());
  box.SetLocale(locale);
  plat::WriteFileAtomic(box.Ini(), "[private]\nReportDestination=2\nReportFileType=3\n");
  const std::string id = std::to_string(f.field);
  const std::string pdf = sample.substr(0, sample.size() - 4) + ".PDF";
  const std::string batch = "answer \"" + sample + "\"\nanswer ok\ncommand 1018\n";
  const std::string refused = RunIn(
      box, "open " + sample + "\n" + f.page + "type " + id + " 2.6\n" + batch + "close\nreply yes\n", "refused.out");
  EXPECT_FALSE(Has(refused, "no control")) << refused;
  const std::string name = sample.substr(sample.rfind('/') + 1);
  const std::string box28900 = AtStep(refused, "command 1018");
  EXPECT_TRUE(Has(box28900, "popup: ") || Has(box28900, "box: ")) << refused;
  EXPECT_TRUE(Has(box28900, name + " is open in a window and is left out of the run. ")) << box28900;
  EXPECT_TRUE(Has(box28900, Lead(27201) + "Sample mass\"")) << box28900;
  EXPECT_FALSE(CFileSpec::FromNative(pdf).FileExists()) << refused;
  // Typed as meant and saved: the same run reports the typed mass.
  const std::string made = RunIn(box,
                                 "open " + sample + "\n" + f.page + "type " + id + " 2,6\ncommand 1002\n" + batch +
                                     "wait " + pdf + "\nclose\n",
                                 "made.out");
  ASSERT_TRUE(CFileSpec::FromNative(pdf).FileExists()) << made;
  std::string text;
  if (FILE* p = popen(("pdftotext -layout '" + pdf + "' - 2>&1").c_str(), "r")) {
    char buf[4096];
    for (size_t n; (n = fread(buf, 1, sizeof buf, p)) > 0;) text.append(buf, n);
    pclose(p);
  }
  EXPECT_TRUE(Has(text, "2,6000 g")) << text;
}

INSTANTIATE_TEST_SUITE_P(Families, FieldInErrorEndToEnd, ::testing::ValuesIn(kFamilies),
                         [](const ::testing::TestParamInfo<SFamily>& i) {
                           std::string n;
                           for (const char* c = i.param.name; *c; ++c)
                             if (*c != ' ') n += *c;
                           return n;
                         });

}  // namespace
