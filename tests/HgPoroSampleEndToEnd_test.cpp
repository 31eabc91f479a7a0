// A mercury porosimetry sample in the real program, driven by its script:
// File > New Sample in the porosimetry family makes a sample from the
// family's default sample (the built-in 80-point pressure table); the
// sample is saved, saved as a method, and a new sample takes that method
// over. The user types the sample mass, the penetrometer constant and a
// pressure of the table on their pages (each page grabbed as a picture),
// saves, and the file reopens with the same values; saved again with the
// same values it holds the same bytes. Conditions, penetrometer and report
// options saved as files of their own open on their own pages.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/SubsetTypeIds.h"
#include "documents/ui/FileSelectParams.h"
#include "documents/ui/FileSelector.h"
#include "platform/FileSystem.h"
#include "platform/ui/Application.h"
#include "platform/ui/FileDialog.h"
#include "platform/ui/ListView.h"
#include "platform/ui/testing/UiHarness.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

int64_t ModifiedNs(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string RunScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// Steps the program could not take: a greyed command or control, a control
// not on the page, a message box.
void ExpectEveryStepTaken(const std::string& out) {
  for (const char* bad : {"greyed:", "no control", "box:", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
}

void KeepPicture(CProgramSandbox& box, const std::string& name) {
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/" + name, Slurp(box.File(name)));
}

// The program's file read back by the family's own classes in this process.
class HgPoroFileReader {
 public:
  HgPoroFileReader() {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
  }
  ~HgPoroFileReader() {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  std::unique_ptr<CJaxtilSample> Sample(const std::string& path) {
    return std::unique_ptr<CJaxtilSample>(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_READER));
  }
};

// Measured points put into a sample the program wrote, as the analyzer
// writes them: pressures and volumes (mL) for a sample of that mass.
void AddPoints(const std::string& path, double mass, std::initializer_list<std::pair<double, double>> points) {
  HgPoroFileReader reader;
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_EDIT));
  ASSERT_TRUE(s && s->IsValid());
  s->GetJaxtilSampleInfo()->SetUserText(1, CStr(u"Empty cell"));
  s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(mass);
  CIntrusionData& data = s->GetJaxtilCollectedData()->IntrusionData;
  const double k = s->GetPenetrometerProp()->PenConstant;
  data.AddSegmentStart(0);
  for (const auto& [p, v] : points) data.AddPoint(data.GetPointCount(), p, v / (k * -0.001), 0, false);
  s->SetStatus(SAMPLE_STATUS_ENTERED);
  ASSERT_TRUE(s->SaveAs(CFileSpec()));
}

CStr Attribute(const std::string& path, uint16_t id) {
  const CFileSpec spec = CFileSpec::FromNative(path);
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  return f.GetAttribute(id);
}

}  // namespace

TEST(HgPoroSampleEndToEnd, ASampleFromAMethodIsEditedSavedReopenedAndSavedAgainUnchanged) {
  CProgramSandbox box;
  const std::string first = box.Data() + "/first.SMP";
  const std::string method = box.Data() + "/alumina.MTH";
  const std::string sample = box.Data() + "/alumina.SMP";

  // A new sample of the family, saved, then saved as a method.
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + first + "\nsaveas " + method +
                                     "\ncommand 1003\nclose\n",
                                 "new.out"));
  ASSERT_FALSE(Slurp(first).empty());
  ASSERT_FALSE(Slurp(method).empty());
  EXPECT_EQ(Attribute(method, FATTR_KIND), CStr(u"Method"));
  // It opens as a method on its own page.
  const std::string opened = RunScript(box, "open " + method + "\nview 1\ntab Method\nwindow\ncommand 1003\nclose\n", "method.out");
  ExpectEveryStepTaken(opened);
  EXPECT_TRUE(zadtest::SomeLineShowsPath(opened, "window: ", method)) << opened;

  // A second new sample takes the method over on its information page.
  const std::string made = RunScript(box,
                                     "family 625\ncommand 1293\nview 1\ntab Sample Information\nanswer " + method +
                                         "\nchoose 1169 \u2022 Browse...\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                     "frommethod.out");
  ExpectEveryStepTaken(made);
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid()) << made;
    const CJaxtilPressureTable& table = s->GetAnalysisCond()->PressureTable;
    ASSERT_EQ(table.GetCount(), 80u);
    EXPECT_DOUBLE_EQ(table.GetAt(13).Pressure.GetValue(), 40);
    EXPECT_EQ(table.LastLowPressureIndex, 13);
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_NEW);
  }

  // The user's edits on three pages, each page as the screen shows it.
  const std::string edited = RunScript(box,
                                       "open " + sample +
                                           "\nview 1\ntab Sample Information\ntype 1110 1.2345\nread 1102\ngrab " +
                                           box.File("info.png") + "\ntab Penetrometer\ntype 103 10.79\ngrab " +
                                           box.File("penetrometer.png") +
                                           "\ntab Analysis Conditions\ncell 1273 20 4 123.5\ngrab " +
                                           box.File("conditions.png") + "\ncommand 1002\ncommand 1003\nclose\n",
                                       "edit.out");
  ExpectEveryStepTaken(edited);
  // The assembly mass is weighed after the analysis: not before.
  EXPECT_NE(edited.find("read: 1102 | greyed"), std::string::npos) << edited;
  for (const char* picture : {"info.png", "penetrometer.png", "conditions.png"}) {
    EXPECT_GT(Slurp(box.File(picture)).size(), 1000u) << picture;
    KeepPicture(box, picture);
  }
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_DOUBLE_EQ(s->GetJaxtilSampleInfo()->GetSampleMass(), 1.2345) << edited;
    EXPECT_DOUBLE_EQ(s->GetPenetrometerProp()->PenConstant.GetValue(), 10.79) << edited;
    EXPECT_DOUBLE_EQ(s->GetAnalysisCond()->PressureTable.GetAt(20).Pressure.GetValue(), 123.5) << edited;
    EXPECT_EQ(s->GetAnalysisCond()->PressureTable.GetCount(), 80u);
  }

  // Reopened and saved with the same values (a mass changed and changed
  // back, so that the save writes): the same bytes.
  const std::string bytes = Slurp(sample);
  const int64_t writtenAt = ModifiedNs(sample);
  const std::string again = RunScript(box,
                                      "open " + sample +
                                          "\nview 1\ntab Sample Information\ntype 1110 2\ntype 1110 1.2345\ncommand 1002"
                                          "\ncommand 1003\nclose\n",
                                      "again.out");
  ExpectEveryStepTaken(again);
  EXPECT_NE(ModifiedNs(sample), writtenAt) << "the save wrote the file\n" << again;
  EXPECT_TRUE(Slurp(sample) == bytes) << "the unchanged sample was written differently";
}

// A pressure the table refuses (above 50 in its first row) is not stored:
// the sample is not saved while the cell is marked, and the file keeps the
// row as it was.
TEST(HgPoroSampleEndToEnd, APressureTheTableRefusesIsNotSaved) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/refused.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  double before = 0;
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid());
    before = s->GetAnalysisCond()->PressureTable.GetAt(0).Pressure.GetValue();
  }
  const std::string out = RunScript(box,
                                    "open " + sample +
                                        "\nview 1\ntab Analysis Conditions\ncell 1273 0 4 60\ncommand 1002\nreply yes"
                                        "\ncommand 1003\nclose\n",
                                    "refused.out");
  // The save is refused while the cell is marked, naming where; closing
  // drops the edit.
  const std::string refused = zadtest::Text(27200);
  EXPECT_NE(out.find("box: " + refused.substr(0, refused.find("%s"))), std::string::npos) << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_DOUBLE_EQ(s->GetAnalysisCond()->PressureTable.GetAt(0).Pressure.GetValue(), before) << out;
}

// The conditions, the penetrometer and the report options of a sample saved
// as files of their own: each holds its one record with the attributes of a
// root record, opens on its own page, and an edit there is saved into it.
TEST(HgPoroSampleEndToEnd, OptionFilesAreSavedOpenedOnTheirPageAndEdited) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/quartz.SMP";
  const std::string conditions = box.Data() + "/quartz.ANC";
  const std::string penetrometer = box.Data() + "/quartz.PEN";
  const std::string options = box.Data() + "/quartz.RPO";
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + sample + "\nsaveas " + conditions +
                                     "\ncommand 1003\nopen " + sample + "\nsaveas " + penetrometer +
                                     "\ncommand 1003\nopen " + sample + "\nsaveas " + options + "\ncommand 1003\nclose\n",
                                 "save.out"));
  for (const auto& [path, record] : {std::pair{conditions, 627}, std::pair{penetrometer, 628}, std::pair{options, 629}}) {
    ASSERT_FALSE(Slurp(path).empty()) << path;
    EXPECT_EQ(Attribute(path, 0), CStr(u"Zadoravo Hg Porosimetry")) << path;
  }
  const std::string out = RunScript(box,
                                    "open " + penetrometer + "\nread 103\ntype 103 11.25\ncommand 1002\ncommand 1003"
                                    "\nopen " + conditions + "\nread 1273\ncommand 1003\nopen " + options +
                                    "\ncheck 105 off\ncommand 1002\ncommand 1003\nclose\n",
                                    "files.out");
  ExpectEveryStepTaken(out);
  HgPoroFileReader reader;
  CJaxtilPenetrometerProp pen(CFileSpec::FromNative(penetrometer), HRX_READER);
  EXPECT_DOUBLE_EQ(pen.PenConstant.GetValue(), 11.25) << out;
  CJaxtilReportOptions report(CFileSpec::FromNative(options), HRX_READER);
  EXPECT_FALSE(report.ReportParams.SmoothDistributions) << out;
  EXPECT_NE(out.find("read: 1273 | enabled"), std::string::npos) << "the conditions show their grid\n" << out;
}

// The blank run taken from a second sample on the penetrometer page: a
// sample of mass 0 gives its volumes as they are (absolute, a decrease kept,
// nothing clamped); a sample with only zero pressures is refused with its
// message and changes nothing.
TEST(HgPoroSampleEndToEnd, TheBlankRunIsTakenFromASecondSample) {
  CProgramSandbox box;
  const std::string run = box.Data() + "/run.SMP";
  const std::string blank = box.Data() + "/blank.SMP";
  const std::string zero = box.Data() + "/zero.SMP";
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + run + "\ncommand 1003\nfamily 625\ncommand 1293"
                                 "\nsaveas " + blank + "\ncommand 1003\nfamily 625\ncommand 1293\nsaveas " + zero +
                                     "\ncommand 1003\nclose\n",
                                 "new.out"));
  AddPoints(blank, 0, {{10, 0.1}, {20, 0.05}, {30, 0.2}});
  AddPoints(zero, 1, {{0, 0.1}, {0, 0.2}});
  const std::string out = RunScript(box,
                                    "open " + run + "\nview 1\ntab Penetrometer\ncheck 2322 on\nanswer " + zero +
                                        "\npress 2325\nanswer " + blank + "\npress 2325\nread 2326\ngrab " +
                                        box.File("blank.png") + "\ncommand 1002\ncommand 1003\nclose\n",
                                    "blank.out");
  KeepPicture(box, "blank.png");
  EXPECT_NE(out.find("zero.SMP" + zadtest::Text(19081).substr(2)), std::string::npos) << out;
  EXPECT_NE(out.find("read: 2326 | enabled | text: Empty cell"), std::string::npos) << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(run);
  ASSERT_TRUE(s && s->IsValid());
  const CJaxtilPenetrometerProp& pen = *s->GetPenetrometerProp();
  EXPECT_EQ(pen.CorrectionType, CJaxtilPenetrometerProp::kBlankRun) << out;
  EXPECT_TRUE(pen.BlankAbsolute);
  ASSERT_EQ(pen.BlankData.GetPointCount(), 3) << out;
  const double volumes[] = {0.1, 0.05, 0.2};
  for (uint16_t i = 0; i < 3; ++i) {
    EXPECT_NEAR(pen.BlankData.GetVolume(i, pen.GetConstants()), volumes[i], 1e-12) << i;
    EXPECT_DOUBLE_EQ(pen.BlankData.GetPressure(i, pen.GetConstants()), 10.0 * (i + 1));
  }
}

// The mercury page opens from the conditions page in a window of its own;
// the contact angle typed there is the sample's.
TEST(HgPoroSampleEndToEnd, TheMercuryPageOpensFromTheConditions) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/mercury.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 1\ntab Analysis Conditions\npress 1274\nread 2328\ntype 101 135"
                                    "\ngrab " + box.File("mercury.png") + "\npress 1422\ncommand 1002\ncommand 1003\nclose\n",
                                    "mercury.out");
  KeepPicture(box, "mercury.png");

  ExpectEveryStepTaken(out);
  EXPECT_NE(out.find("read: 2328 | enabled"), std::string::npos) << "the model offers the density table\n" << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_DOUBLE_EQ(s->GetAnalysisCond()->MercuryProperties->AdvancingContactAngle.GetValue(), 135) << out;
}

// A sample file cut short is refused with one message and never written
// over: its bytes stay as they were.
TEST(HgPoroSampleEndToEnd, ADamagedSampleIsNeverSavedOverItsFile) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/cut.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  const std::string whole = Slurp(sample);
  ASSERT_GT(whole.size(), 4000u);
  const std::string cut = whole.substr(0, whole.size() / 2);
  ASSERT_EQ(plat::WriteFileAtomic(sample, cut), 0);
  const std::string out = RunScript(box, "open " + sample + "\ncommand 1002\nclose\n", "damaged.out");
  EXPECT_EQ(zadtest::LinesStarting(out, "box: ").size(), 1u) << "one message\n" << out;
  EXPECT_NE(out.find("cut.SMP cannot be opened"), std::string::npos) << out;
  EXPECT_TRUE(Slurp(sample) == cut) << "the damaged file was written over\n" << out;
}

// A sample whose file holds a record that no longer reads opens with that
// part empty, and the user is told which part of which file it is; the file
// is not written by the opening.
TEST(HgPoroSampleEndToEnd, ASampleReadWithARecordSetAsideSaysWhichPart) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/partly.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  {
    // The sample information's record replaced by one of a version no
    // reader takes.
    const CFileSpec spec = CFileSpec::FromNative(sample);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset bad(SUBSET_HGPORO_SAMPLE_INFO);
    bad.SetBytes(std::string("\xEE\x00\x00\x00", 4));
    ASSERT_TRUE(f.WriteSubset(bad));
    f.Flush();
  }
  const std::string before = Slurp(sample);
  const std::string out = RunScript(box, "open " + sample + "\ncommand 1003\nclose\n", "partly.out");
  const auto boxes = zadtest::LinesStarting(out, "box: ");
  ASSERT_EQ(boxes.size(), 1u) << out;
  EXPECT_NE(boxes[0].find("Parts of"), std::string::npos) << out;
  EXPECT_NE(boxes[0].find("partly.SMP"), std::string::npos) << out;
  EXPECT_NE(boxes[0].find("sample information"), std::string::npos) << out;
  // A record not read at all stands on its defaults, and the box says so.
  EXPECT_NE(boxes[0].find("shown empty or with the default values"), std::string::npos) << out;
  EXPECT_TRUE(Slurp(sample) == before) << "opening wrote the file\n" << out;
}

// The overview of a sample is its one-page editor: the conditions taken
// from a conditions file in their combo, the masses and the penetrometer
// typed, saved and read back.
TEST(HgPoroSampleEndToEnd, TheOverviewEditsTheSampleOnOnePage) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/overview.SMP";
  const std::string conditions = box.Data() + "/steps.ANC";
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + sample + "\nview 1\ntab Analysis Conditions"
                                 "\ncell 1273 20 4 123.5\nsaveas " + conditions + "\ncommand 1003\nreply no\nclose\n",
                                 "new.out"));
  const std::string out = RunScript(box,
                                    "open " + sample + "\nwindow\nread 1216\nread 1240\nread 1105\nread 1107\nread 1101"
                                    "\nanswer " + conditions + "\nchoose 1216 \u2022 Browse...\nread 1216\ntype 1110 1.5\ntype 106 62.5\ngrab " + box.File("overview.png") +
                                    "\ncommand 1002\ncommand 1003\nclose\n",
                                    "overview.out");
  KeepPicture(box, "overview.png");
  ExpectEveryStepTaken(out);
  // The page offers each record's files and says how the blank is corrected.
  for (const char* shown : {"read: 1240 | enabled | text: Default Report Options", "read: 1105 | enabled | text: Garnet",
                            "read: 1101 | enabled | text: Blank correction: none"})
    EXPECT_NE(out.find(shown), std::string::npos) << shown << "\n" << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_DOUBLE_EQ(s->GetJaxtilSampleInfo()->GetSampleMass(), 1.5) << out;
  EXPECT_DOUBLE_EQ(s->GetPenetrometerProp()->AssemblyMass.GetValue(), 62.5) << out;
  EXPECT_DOUBLE_EQ(s->GetAnalysisCond()->PressureTable.GetAt(20).Pressure.GetValue(), 123.5) << out;
}

// The pressure table worked as a person works it: the last low-pressure
// point moved by ticking another row, a column set through its right-click
// menu and dialog, points spread between two rows; the evacuation and
// Reverberi pages open from their buttons and what is typed there is the
// sample's.
TEST(HgPoroSampleEndToEnd, ThePressureTableAndTheConditionsPagesAreWorkedAndSaved) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/table.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 1\ntab Analysis Conditions"
                                    "\ncell 1273 5 0 on"
                                    "\ncellmenu 1273 2 5 40002\ntype 2601 0.25\npress 1"
                                    "\ncell 1273 30 4 1000\ncell 1273 31 4 10000"
                                    "\ncell 1273 30 2 1\npress 114\ntype 107 3\npress 1"
                                    "\ngrab " + box.File("table.png") +
                                    "\npress 103\ncheck 2332 on\ntype 1407 600\ngrab " + box.File("evacuation.png") + "\npress 1422"
                                    "\ncheck 3141 on\nread 1273\npress 3142\nread 3148\ntype 3148 5000\nread 3154\ngrab " +
                                    box.File("reverberi.png") + "\npress 1422\ncommand 1002\ncommand 1003\nclose\n",
                                    "table.out");
  for (const char* picture : {"table.png", "evacuation.png", "reverberi.png"}) KeepPicture(box, picture);
  ExpectEveryStepTaken(out);
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  const CJaxtilAnalysisCond& c = *s->GetAnalysisCond();
  const CJaxtilPressureTable& t = c.PressureTable;
  EXPECT_EQ(t.LastLowPressureIndex, 5) << out;
  EXPECT_NEAR(t.GetAt(0).SpecificIntrusionVolume.GetValue(), t.GetAt(70).SpecificIntrusionVolume.GetValue(), 1e-12);
  EXPECT_GT(t.GetAt(0).SpecificIntrusionVolume.GetValue(), 0) << out;
  // 3 points from 1000 to 10000 after row 30: only the one between goes in.
  ASSERT_EQ(t.GetCount(), 81u) << out;
  EXPECT_NEAR(t.GetAt(31).Pressure.GetValue(), std::sqrt(1000.0 * 10000.0), 1e-6) << out;
  EXPECT_EQ(c.LPEvacuation.SampleType, CLPEvacuation::kCustom) << out;
  EXPECT_DOUBLE_EQ(c.LPEvacuation.FastCrossover.GetValue(), 600) << out;
  EXPECT_TRUE(c.UseReverberi) << out;
  ASSERT_TRUE(c.ReverberiOptions);
  EXPECT_GT(c.ReverberiOptions->SecondPoreSize.GetValue(), 30) << out;
  EXPECT_NE(out.find("read: 3154 | enabled | text: Pressure range:"), std::string::npos) << out;
}

// Points spread between two high-pressure rows of a scanning table go in
// as single inserted points do: each takes the stop volume and the scan
// rates of the row before it, so the analysis does not stop or scan at 0
// between rows that do neither.
TEST(HgPoroSampleEndToEnd, SpreadPointsOfAScanningTableKeepTheirRowsSetUp) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/scan.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                 "new.out"));
  const std::string out = RunScript(box,
                                    "open " + sample + "\nview 1\ntab Analysis Conditions\ncheck 1263 on"
                                    "\ncellmenu 1273 2 5 40002\ntype 2601 0.25\npress 1"
                                    "\ncellmenu 1273 40 6 40002\ntype 2601 5\npress 1"
                                    "\ncell 1273 30 4 1000\ncell 1273 31 4 10000"
                                    "\ncell 1273 30 2 1\npress 114\ntype 107 4\npress 1"
                                    "\ncommand 1002\ncommand 1003\nclose\n",
                                    "scan.out");
  ExpectEveryStepTaken(out);
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  const CJaxtilAnalysisCond& c = *s->GetAnalysisCond();
  const CJaxtilPressureTable& t = c.PressureTable;
  ASSERT_EQ(c.HighPressureEquil.specialMode, kHighPressureScanning) << out;
  ASSERT_GT(t.GetCount(), 33u) << out;
  // 4 points from 1000 to 10000: the two between, 2154.4 and 4641.6.
  EXPECT_NEAR(t.GetAt(31).Pressure.GetValue(), std::pow(10.0, 3 + 1.0 / 3), 1e-6) << out;
  EXPECT_NEAR(t.GetAt(32).Pressure.GetValue(), std::pow(10.0, 3 + 2.0 / 3), 1e-6) << out;
  EXPECT_NEAR(t.GetAt(33).Pressure.GetValue(), 10000, 1e-6) << out;
  ASSERT_GT(t.GetAt(30).PressureScanRate.GetValue(), 0) << out;
  for (size_t i : {31u, 32u}) {
    SCOPED_TRACE(i);
    EXPECT_DOUBLE_EQ(t.GetAt(i).PressureScanRate.GetValue(), t.GetAt(30).PressureScanRate.GetValue()) << out;
    EXPECT_DOUBLE_EQ(t.GetAt(i).IntrusionScanRate.GetValue(), t.GetAt(30).IntrusionScanRate.GetValue()) << out;
    EXPECT_DOUBLE_EQ(t.GetAt(i).SpecificIntrusionVolume.GetValue(), 0.25) << out;
  }
}

// From the overview: the penetrometer's and the material's full pages open
// beside it from their Edit buttons, and Take Over Sample replaces the
// whole sample by another sample file's; a method opens on its own
// one-page editor with where its samples go.
TEST(HgPoroSampleEndToEnd, TheOverviewOpensTheFullPagesAndTakesASampleOver) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/front.SMP";
  const std::string other = box.Data() + "/other.SMP";
  const std::string method = box.Data() + "/front.MTH";
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + sample + "\nsaveas " + method +
                                     "\ncommand 1003\nfamily 625\ncommand 1293\ntype 1110 2.75\nsaveas " + other +
                                     "\ncommand 1003\nclose\n",
                                 "new.out"));
  AddPoints(other, 2.75, {{10, 0.1}, {20, 0.2}});
  const std::string out = RunScript(box,
                                    "open " + sample + "\npress 1108\ntype 103 11.5\npress 1422\npress 1106\nread 146\npress 1422"
                                    "\ncommand 1002\nanswer " + other + "\npress 1200\nread 1110\ncommand 1002\ncommand 1003"
                                    "\nopen " + method + "\nread 1164\nread 2400\ngrab " + box.File("method.png") +
                                    "\ncommand 1003\nclose\n",
                                    "front.out");
  KeepPicture(box, "method.png");
  ExpectEveryStepTaken(out);
  EXPECT_NE(out.find("read: 146 | enabled"), std::string::npos) << "the material page\n" << out;
  // The method's own sequence is off: its samples take the program's.
  EXPECT_NE(out.find("read: 1164 | greyed"), std::string::npos) << "the method's naming\n" << out;
  EXPECT_NE(out.find("read: 2400 | enabled | off"), std::string::npos) << out;
  // The page shows the sample taken over at once.
  EXPECT_NE(out.find("read: 1110 | enabled | text: 2.7500"), std::string::npos) << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_DOUBLE_EQ(s->GetJaxtilSampleInfo()->GetSampleMass(), 2.75) << out;
  EXPECT_EQ(s->GetJaxtilCollectedData()->IntrusionData.GetPointCount(), 2) << "the collected data came along\n" << out;
  EXPECT_EQ(s->GetJaxtilSampleInfo()->GetUserText(1), CStr(u"Empty cell")) << out;
}

// The default sample of the family opens on its one-page editor with the
// next sequence and the file-name template of new samples and no method;
// what is typed there is saved with it and shown when it opens again.
TEST(HgPoroSampleEndToEnd, TheDefaultSampleIsEditedOnItsOnePage) {
  CProgramSandbox box;
  const std::string out = RunScript(box,
                                    "family 625\ncommand 1033\nread 1164\nread 1165\nread 1169\ntype 1110 3.25"
                                    "\ntype 1165 HG-$\ngrab " + box.File("default.png") + "\ncommand 1002\ncommand 1003"
                                    "\nfamily 625\ncommand 1033\nread 1110\nread 1165\ncommand 1003\nclose\n",
                                    "default.out");
  KeepPicture(box, "default.png");
  EXPECT_NE(out.find("read: 1165 | enabled | text: $"), std::string::npos) << out;
  EXPECT_NE(out.find("read: no control 1169"), std::string::npos) << "no method in the default sample\n" << out;
  EXPECT_NE(out.find("read: 1110 | enabled | text: 3.2500"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 1165 | enabled | text: HG-$"), std::string::npos) << out;
}

// The Open dialog over the folder the program wrote a sample and a method
// into: under the method filter the method is listed, with the family's
// application and a method's status, and the sample is not; under the
// sample filter the other way round. The scripted run shows the dialog
// only under its first filter, so the dialog is run here over the real files.
TEST(HgPoroSampleEndToEnd, AMethodTheProgramWroteIsListedAsAMethodByTheOpenDialog) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/listed.SMP", method = box.Data() + "/listed.MTH";
  ExpectEveryStepTaken(
      RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\nsaveas " + method + "\ncommand 1003\nclose\n", "write.out"));
  ASSERT_FALSE(Slurp(sample).empty());
  ASSERT_FALSE(Slurp(method).empty());
  // File > Open in the program: its first filter, the samples, lists the
  // sample with the family's application and its status, not the method.
  const std::string shown = RunScript(box, "command 1035\nclose\n", "open.out");
  EXPECT_NE(shown.find("filter: Sample files (*.SMP)"), std::string::npos) << shown;
  EXPECT_NE(shown.find("row: listed.SMP | Zadoravo Hg Porosimetry | New | "), std::string::npos) << shown;
  EXPECT_EQ(shown.find("listed.MTH"), std::string::npos) << shown;
  EXPECT_NE(shown.find("| Method files (*.MTH) |"), std::string::npos) << shown;

  HgPoroFileReader reader;
  plat::EnsureGuiApplication();
  plat::testing::UiHarness ui;
  SFileSelectParams params = GetFileSelectParams(3);
  params.SetTitleId(1613);
  params.SetShowColumn2(true);
  params.SetShowColumn3(true);
  CFileSpec initial = CFileSpec::FromNative(box.Data() + "/");
  initial.SetFileName(u"*.SMP");
  CFileSelector selector(params, initial.GetFullPath(), nullptr, 0);
  for (const char* wildcard : {"*.SMP", "*.MTH"})
    selector.SetFileType(FindFileKindByPath(CFileSpec(CStr::FromUtf8(wildcard))).kind);
  selector.AddAllFilesFilter();
  struct SRow {
    std::u16string name, application, status, date;
  };
  std::vector<SRow> methods, samples;
  std::vector<std::u16string> types;
  ui.OnNextModal([&](plat::Dialog& d) {
    auto* fd = dynamic_cast<plat::FileDialog*>(&d);
    ASSERT_NE(fd, nullptr);
    auto* list = dynamic_cast<plat::ListView*>(fd->GetDlgItem(plat::IDC_FD_LIST));
    ASSERT_NE(list, nullptr);
    const std::vector<std::u16string> keys = fd->GetVisibleColumns();
    auto column = [&](const std::u16string& key) {
      for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i] == key) return static_cast<int>(i);
      return -1;
    };
    const int app = column(u"Quorvane.Zadoravo.FileID"), status = column(u"Quorvane.Zadoravo.Status"),
              date = column(u"System.DateModified");
    EXPECT_GE(app, 0);
    EXPECT_GE(status, 0);
    EXPECT_GE(date, 0);
    auto rows = [&] {
      std::vector<SRow> out;
      for (int i = 0; i < list->GetItemCount(); ++i)
        // Files only: the folders of the data folder are listed first.
        if (CFileSpec::FromNative(box.Data() + "/" + CStr(list->GetItemText(i, 0)).ToUtf8()).FileExists())
          out.push_back({list->GetItemText(i, 0), app >= 0 ? list->GetItemText(i, app) : u"",
                       status >= 0 ? list->GetItemText(i, status) : u"", date >= 0 ? list->GetItemText(i, date) : u""});
      return out;
    };
    for (const auto& t : fd->GetFileTypes()) types.push_back(t.first);
    auto typeIndex = [&](const char16_t* pattern) {
      for (size_t i = 0; i < types.size(); ++i)
        if (std::u16string_view(types[i]).find(pattern) != std::u16string_view::npos) return static_cast<int>(i + 1);
      return 0;
    };
    ASSERT_GT(typeIndex(u"(*.MTH)"), 0);
    fd->SetFileTypeIndex(typeIndex(u"(*.SMP)"));
    samples = rows();
    fd->SetFileTypeIndex(typeIndex(u"(*.MTH)"));
    methods = rows();
    EXPECT_TRUE(ui.Grab(d, plat::testing::UiHarness::OutputPath("hgporo-open-methods.png")));
    d.EndDialog(plat::IDCANCEL);
  });
  selector.DoModal();
  ASSERT_EQ(methods.size(), 1u);
  EXPECT_EQ(methods[0].name, u"listed.MTH");
  EXPECT_EQ(methods[0].application, u"Zadoravo Hg Porosimetry");
  EXPECT_EQ(methods[0].status, CStr(1509u).Std()) << "a method is written with status 8";
  EXPECT_FALSE(methods[0].date.empty());
  ASSERT_EQ(samples.size(), 1u);
  EXPECT_EQ(samples[0].name, u"listed.SMP");
  EXPECT_EQ(samples[0].application, u"Zadoravo Hg Porosimetry");
  // The file itself says what it is.
  EXPECT_EQ(CFileManager::Get()->GetCachedAttribute(CFileSpec::FromNative(method), FATTR_KIND), CStr(u"Method"));
  EXPECT_EQ(CFileManager::Get()->GetCachedAttribute(CFileSpec::FromNative(sample), FATTR_KIND), CStr(u"Sample"));
}

// A user parameter the method names and shows: typed on the sample's
// information page, saved, shown again when the sample is reopened, and
// printed in the report's header with its value.
TEST(HgPoroSampleEndToEnd, AUserParameterIsTypedSavedReopenedAndPrintedInTheHeader) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/humid.SMP", screen = box.File("humid.txt");
  ExpectEveryStepTaken(
      RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out"));
  AddPoints(sample, 1.5, {{10, 0.0}, {100, 0.1}, {1000, 0.3}, {10000, 0.45}});
  {
    HgPoroFileReader reader;
    std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(s && s->IsValid());
    CUserParameter& p = s->GetJaxtilSampleInfo()->UserParameters[0];
    p.Name = CStr(u"Humidity");
    p.DisplayFlag = 0;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::string typed = RunScript(box,
                                      "open " + sample + "\nview 1\ntab Sample Information\nread 2184\ntype 2187 45.5"
                                      "\ncommand 1002\ncommand 1003\nclose\n",
                                      "typed.out");
  ExpectEveryStepTaken(typed);
  EXPECT_NE(typed.find("read: 2184 | enabled | text: Humidity"), std::string::npos) << typed;
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_DOUBLE_EQ(s->GetJaxtilSampleInfo()->UserParameters[0].Value, 45.5) << typed;
  }
  const std::string reported = RunScript(box,
                                         "open " + sample + "\nview 1\ntab Sample Information\nread 2187"
                                         "\ntab Report Options\ncheck 2233 Summary Report on\ncommand 1002\nclick 1428"
                                         "\nreportshown\nreporttext " + screen + "\nclose\n",
                                         "reported.out");
  ExpectEveryStepTaken(reported);
  EXPECT_NE(reported.find("read: 2187 | enabled | text: 45.500"), std::string::npos) << reported;
  const std::string text = Slurp(screen);
  EXPECT_NE(text.find("Humidity"), std::string::npos) << text;
  EXPECT_NE(text.find("45.500"), std::string::npos) << text;
}

// A method that numbers its samples itself (its own folder and sequence, a
// name template): three new samples that take it over on their information
// page, each choosing it twice, take three consecutive numbers, and the
// method moves on by three, once per sample.
TEST(HgPoroSampleEndToEnd, SamplesFromAMethodWithItsOwnSequenceTakeConsecutiveNumbers) {
  CProgramSandbox box;
  const std::string method = box.Data() + "/numbered.MTH";
  const std::string folder = box.Data() + "/numbered";
  plat::MakeDirs(folder);
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + box.Data() + "/first.SMP\nsaveas " + method +
                                     "\ncommand 1003\nclose\n",
                                 "new.out"));
  ExpectEveryStepTaken(RunScript(box,
                                 "open " + method + "\nview 0\ncheck 2400 on\ntype 2401 " + folder +
                                     "\ncheck 2403 on\ntype 1164 0100\ntype 1165 P$\ncommand 1002\ncommand 1003\nclose\n",
                                 "method.out"));
  {
    HgPoroFileReader reader;
    auto m = reader.Sample(method);
    ASSERT_TRUE(m && m->IsValid());
    ASSERT_TRUE(m->GetNamingControl().HasOwnSequence() && m->GetNamingControl().HasOwnDirectory());
    ASSERT_EQ(m->GetNamingControl().GetSequence(), 100u);
  }
  std::string script;
  for (int n = 1; n <= 3; ++n)
    script += "family 625\ncommand 1293\nview 1\ntab Sample Information\nanswer " + method +
              "\nchoose 1169 \u2022 Browse...\nanswer " + method + "\nchoose 1169 \u2022 Browse...\nsaveas " + folder +
              "/made" + std::to_string(n) + ".SMP\ncommand 1003\n";
  const std::string made = RunScript(box, script + "close\n", "made.out");
  ExpectEveryStepTaken(made);
  // Each is proposed under the method's next name, in the method's folder.
  const auto saves = zadtest::LinesStarting(made, "dialog: Save As");
  ASSERT_EQ(saves.size(), 3u) << made;
  for (int n = 0; n < 3; ++n)
    EXPECT_NE(saves[static_cast<size_t>(n)].find("| name: P010" + std::to_string(n) + ".SMP"), std::string::npos)
        << saves[static_cast<size_t>(n)];
  HgPoroFileReader reader;
  for (int n = 1; n <= 3; ++n) {
    auto s = reader.Sample(folder + "/made" + std::to_string(n) + ".SMP");
    EXPECT_TRUE(s && s->IsValid()) << n << "\n" << made;
  }
  auto m = reader.Sample(method);
  ASSERT_TRUE(m && m->IsValid());
  EXPECT_EQ(m->GetNamingControl().GetSequence(), 103u) << "one number per sample\n" << made;
}

// A sample that took another, entered sample over (its status with it) and
// then imports its points: Report and the report views are offered at once,
// and its penetrometer and mercury stay correctable.
TEST(HgPoroSampleEndToEnd, ASampleTakenOverThenImportedIsReportableAndCorrectable) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/taken.SMP";
  const std::string other = box.Data() + "/entered.SMP";
  const std::string table = box.Data() + "/intrusion.TXT";
  plat::MakeDirs(box.Data());
  {
    std::ofstream t(table, std::ios::binary);
    t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
    const double mpa[] = {0.01, 0.05, 0.1, 0.5, 1, 5, 10, 50, 100, 200};
    const double mm3[] = {0, 2, 5, 20, 60, 180, 240, 300, 320, 330};
    for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
  }
  ExpectEveryStepTaken(RunScript(box,
                                 "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nfamily 625\ncommand 1293"
                                 "\ntype 1110 2.75\nsaveas " + other + "\ncommand 1003\nclose\n",
                                 "new.out"));
  AddPoints(other, 2.75, {});
  const std::string out = RunScript(
      box,
      "open " + sample + "\nanswer " + other + "\npress 1200\nwindow\nanswer " + table +
          "\ncommand 50042\nwindow\nview 1\ntab Penetrometer\nread 109\ntype 109 6.25\ntab Analysis Conditions\n"
          "press 1274\nread 101\ntype 101 135\npress 1422\ncommand 1002\ncommand 1003\nclose\n",
      "taken.out");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(out.find(bad), std::string::npos) << bad << "\n" << out;
  const auto windows = zadtest::LinesStarting(out, "window: ");
  ASSERT_EQ(windows.size(), 2u) << out;
  EXPECT_NE(windows[1].find("| report: on"), std::string::npos) << windows[1];
  // The interactive report editors follow the Overview and Edit views.
  const auto views = [](const std::string& w) {
    return std::count(w.begin(), w.begin() + static_cast<std::ptrdiff_t>(w.find("| save:")), '|');
  };
  EXPECT_GE(views(windows[1]), 2) << windows[1];
  EXPECT_NE(out.find("read: 109 | enabled"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 101 | enabled"), std::string::npos) << out;
  HgPoroFileReader reader;
  auto s = reader.Sample(sample);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
  EXPECT_EQ(s->GetJaxtilCollectedData()->IntrusionData.GetPointCount(), 10) << out;
  EXPECT_DOUBLE_EQ(s->GetPenetrometerProp()->PenVolume.GetValue(), 6.25) << out;
  EXPECT_DOUBLE_EQ(s->GetAnalysisCond()->MercuryProperties->AdvancingContactAngle.GetValue(), 135) << out;
}

// A sample the program made, put at a status with an assembly mass, as an
// analyzer or a user leaves it.
void SetStatusAndAssemblyMass(const std::string& path, SampleStatus status, double assembly) {
  HgPoroFileReader reader;
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(path), HRX_EDIT));
  ASSERT_TRUE(s && s->IsValid());
  s->GetJaxtilSampleInfo()->AssemblyMass.SetValue(assembly);
  s->SetStatus(status);
  ASSERT_TRUE(s->SaveAs(CFileSpec()));
}

// The state of control `id` in the n-th "read: id" line of the output.
std::string ReadLine(const std::string& out, int id, size_t n) {
  const auto lines = zadtest::LinesStarting(out, "read: " + std::to_string(id) + " |");
  return n < lines.size() ? lines[n] : std::string("(no read)");
}

// The assembly mass (penetrometer, sample and mercury) is weighed after
// filling: the one-page overview and the sample-information page let it be
// typed under the same statuses (entered data and after filling, not while
// the sample is new or its analysis unfinished) and show the same value.
TEST(HgPoroSampleEndToEnd, TheOverviewAndTheInformationPageAgreeOnTheAssemblyMass) {
  CProgramSandbox box;
  const struct {
    SampleStatus status;
    const char* name;
    bool typed;
  } cases[] = {{SAMPLE_STATUS_NEW, "new", false},          {SAMPLE_STATUS_UNFINISHED, "unfinished", false},
               {SAMPLE_STATUS_ENTERED, "entered", true},   {16, "lowdone", true},
               {32, "highdone", true}};
  std::string make, look;
  for (const auto& c : cases) {
    const std::string path = box.Data() + "/" + c.name + ".SMP";
    make += "family 625\ncommand 1293\nsaveas " + path + "\ncommand 1003\n";
    look += "open " + path + "\nread 1102\nview 1\ntab Sample Information\nread 1102\ncommand 1003\n";
  }
  ExpectEveryStepTaken(RunScript(box, make + "close\n", "make.out"));
  for (const auto& c : cases) SetStatusAndAssemblyMass(box.Data() + "/" + c.name + ".SMP", c.status, 123.4567);
  const std::string out = RunScript(box, look + "close\n", "look.out");
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].name);
    const std::string overview = ReadLine(out, 1102, 2 * i), page = ReadLine(out, 1102, 2 * i + 1);
    const std::string want = std::string("read: 1102 | ") + (cases[i].typed ? "enabled" : "greyed") + " | text: 123.4567";
    EXPECT_EQ(overview, want) << out;
    EXPECT_EQ(page, want) << out;
  }

  // A new sample takes an entered sample over on its overview: both pages
  // show the mass taken over, greyed while the sample is still new. Its
  // points imported, it holds entered data: the mass is typed over on the
  // overview, the information page shows what was typed, and the file
  // holds it.
  const std::string sample = box.Data() + "/taker.SMP";
  const std::string table = box.Data() + "/intrusion.TXT";
  {
    std::ofstream t(table, std::ios::binary);
    t << "Run exported\r\n\r\nPressure (MPa)\tIntrusion (mm\xB3/g)\r\n";
    const double mpa[] = {0.01, 0.1, 1, 10, 100};
    const double mm3[] = {0, 5, 60, 240, 320};
    for (size_t i = 0; i < std::size(mpa); ++i) t << mpa[i] << '\t' << mm3[i] << "\r\n";
  }
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out"));
  const std::string taken = RunScript(box,
                                      "open " + sample + "\nread 1102\nanswer " + box.Data() + "/entered.SMP\npress 1200"
                                      "\nread 1102\nview 1\ntab Sample Information\nread 1102\nview 0\nanswer " + table +
                                      "\ncommand 50042\nview 0\nread 1102\ntype 1102 130.25\ngrab " + box.File("overview.png") +
                                      "\nview 1\ntab Sample Information\nread 1102\ngrab " + box.File("info.png") +
                                      "\ncommand 1002\ncommand 1003\nclose\n",
                                      "taken.out");
  KeepPicture(box, "overview.png");
  KeepPicture(box, "info.png");
  for (const char* bad : {"greyed:", "no control", "no document window", "not offered", "failed "})
    EXPECT_EQ(taken.find(bad), std::string::npos) << bad << "\n" << taken;
  EXPECT_NE(taken.find("box: 5 points in 1 segments were imported"), std::string::npos) << taken;
  const char* wants[] = {"read: 1102 | greyed | text: 1.0000", "read: 1102 | greyed | text: 123.4567",
                         "read: 1102 | greyed | text: 123.4567", "read: 1102 | enabled | text: 123.4567",
                         "read: 1102 | enabled | text: 130.2500"};
  for (size_t i = 0; i < std::size(wants); ++i) EXPECT_EQ(ReadLine(taken, 1102, i), wants[i]) << i << "\n" << taken;
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid());
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_ENTERED);
    EXPECT_DOUBLE_EQ(s->GetJaxtilSampleInfo()->AssemblyMass.GetValue(), 130.25) << taken;
  }

  // The information page's own take-over (the set-up of another file)
  // brings that file's mass, and the overview shows the same.
  const std::string second = box.Data() + "/second.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + second + "\ncommand 1003\nclose\n", "second.out"));
  const std::string setup = RunScript(box,
                                      "open " + second + "\nview 1\ntab Sample Information\nanswer " + box.Data() +
                                          "/lowdone.SMP\npress 1200\nread 1102\nview 0\nread 1102\ncommand 1002\ncommand 1003\nclose\n",
                                      "setup.out");
  ExpectEveryStepTaken(setup);
  EXPECT_EQ(ReadLine(setup, 1102, 0), "read: 1102 | greyed | text: 123.4567") << setup;
  EXPECT_EQ(ReadLine(setup, 1102, 1), "read: 1102 | greyed | text: 123.4567") << setup;
}

// A new sample's penetrometer, before any is chosen, is named after what it
// holds: a 1 mL bulb (its volume on the Penetrometer page) and the stem's
// 0.412 mL.
TEST(HgPoroSampleEndToEnd, TheDefaultPenetrometerIsNamedAfterItsVolume) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/pen.SMP";
  const std::string out = RunScript(box,
                                    "family 625\ncommand 1293\nread 1107\nview 1\ntab Penetrometer\nread 109\nread 112"
                                    "\nsaveas " + sample + "\ncommand 1003\nclose\n",
                                    "pen.out");
  ExpectEveryStepTaken(out);
  EXPECT_NE(out.find("read: 1107 | enabled | text: ##### - 1 cc Bulb, 0.412 cc MMV, Solid"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 109 | enabled | text: 1.0000"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 112 | enabled | text: 0.4120"), std::string::npos) << out;
  {
    HgPoroFileReader reader;
    auto s = reader.Sample(sample);
    ASSERT_TRUE(s && s->IsValid());
    const CJaxtilPenetrometerProp& pen = *s->GetPenetrometerProp();
    EXPECT_EQ(pen.Description, CStr(u"##### - 1 cc Bulb, 0.412 cc MMV, Solid"));
    EXPECT_DOUBLE_EQ(pen.PenVolume.GetValue(), 1.0);
    EXPECT_DOUBLE_EQ(pen.StemVolume.GetValue(), 0.412);
  }

  // A sample stored under the older default name keeps it.
  const CStr older(u"##### - 0 cc Bulb, 0.000 cc MMV, Solid");
  {
    HgPoroFileReader reader;
    std::unique_ptr<CJaxtilSample> edit(CJaxtilSample::CreateAndLoad(CFileSpec::FromNative(sample), HRX_EDIT));
    ASSERT_TRUE(edit && edit->IsValid());
    edit->GetPenetrometerProp()->Description = older;
    ASSERT_TRUE(edit->SaveAs(CFileSpec()));
  }
  const std::string again = RunScript(box, "open " + sample + "\nread 1107\ncommand 1003\nclose\n", "older.out");
  EXPECT_NE(again.find("read: 1107 | enabled | text: " + older.ToUtf8()), std::string::npos) << again;
}

// A child window opened from a maximised sample window (the penetrometer,
// the mercury) opens at its own size in front of it, with its buttons in
// sight; switching the sample window to a report view keeps it maximised.
TEST(HgPoroSampleEndToEnd, ChildWindowsOfAMaximisedSampleKeepTheirSize) {
  CProgramSandbox box;
  const std::string sample = box.Data() + "/big.SMP";
  ExpectEveryStepTaken(RunScript(box, "family 625\ncommand 1293\nsaveas " + sample + "\ncommand 1003\nclose\n", "new.out"));
  AddPoints(sample, 1.5, {{10, 0.1}, {20, 0.2}, {40, 0.25}});
  const std::string out = RunScript(box,
                                    "open " + sample + "\nmaximise\nframes\npress 1108\nframes\npress 1422\nview 1\n"
                                    "tab Analysis Conditions\npress 1274\nframes\npress 1422\nview 2\nframes\nclose\n",
                                    "frames.out");
  ExpectEveryStepTaken(out);
  std::istringstream lines(out);
  int area[2] = {0, 0};
  std::vector<std::vector<std::string>> rounds;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("frames: area ", 0) == 0) {
      std::istringstream(line.substr(13)) >> area[0] >> area[1];
      rounds.emplace_back();
    } else if (line.rfind("frame: ", 0) == 0 && !rounds.empty()) {
      rounds.back().push_back(line);
    }
  }
  ASSERT_EQ(rounds.size(), 4u) << out;
  ASSERT_GT(area[0], 0);
  const auto normalAndInside = [&](const std::string& frame) {
    if (frame.find("| normal") == std::string::npos) return false;
    int l = 0, t = 0, r = 0, b = 0;
    std::istringstream(frame.substr(frame.find(" | ") + 3)) >> l >> t >> r >> b;
    return r - l < area[0] && b - t < area[1] && b <= area[1];
  };
  for (int k : {1, 2}) {
    ASSERT_EQ(rounds[k].size(), 2u) << out;
    bool child = false;
    for (const std::string& f : rounds[k])
      if (f.find("| active") != std::string::npos) child = normalAndInside(f);
    EXPECT_TRUE(child) << "the child window in front, at its own size\n" << out;
  }
  ASSERT_EQ(rounds[3].size(), 1u) << out;
  EXPECT_NE(rounds[3][0].find("| maximised"), std::string::npos) << "a report view keeps the window maximised\n" << out;
}
