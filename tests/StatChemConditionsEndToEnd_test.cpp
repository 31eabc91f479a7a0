// A static-chemisorption analysis-conditions file in the real program,
// driven by its script: opened from File > Open, its description and
// evacuation edited on the conditions page, its preparation list edited on
// the preparation page through the task selector and the task dialogs (a
// leak test first brings its evacuation, a flow with another gas after a
// soak brings one between them, the evacuation before a leak test cannot be
// deleted, the 21st task is refused), saved, and opened again with the same
// list; the description reaches the file's attribute.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <utility>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/PrepTasks.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

std::string RunStatChemScript(CProgramSandbox& box, const std::string& script, const std::string& name) {
  const std::string out = box.File(name);
  const int code = CProgramSandbox::Wait(box.Start(script, out), 90);
  EXPECT_EQ(code, 0) << Slurp(out) << Slurp(out + ".err");
  return Slurp(out);
}

// The conditions file as the program's record writes it: the defaults of a
// new record.
void WriteNewConditions(const std::string& path, const char16_t* model = u"Zadoravo Chemi") {
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(502, CStr(model));
  {
    CAnalysisConditions c(CFileSpec::FromNative(path), HRX_EDIT);
    c.Reset();
    c.WriteToFile(c.GetSubsetFile());
  }
  CFileManager::Destroy();
}

// Inserts a task of the kind before the selected row through the selector
// and its dialog, with the dialog's entries and the replies its questions get.
std::string InsertTask(const std::string& kind, const std::string& entries = std::string(),
                       const std::string& replies = std::string()) {
  return "click 2305\nchoose 14350 " + kind + "\npress 1\n" + entries + replies + "press 1\n";
}

}  // namespace

std::string ListEntries(const std::string& out, size_t from = 0) {
  const std::string key = "read: 14350 | ";
  const size_t at = out.find(key, from);
  if (at == std::string::npos) return std::string();
  const size_t entries = out.find("entries: ", at);
  return out.substr(entries, out.find('\n', entries) - entries);
}

TEST(StatChemConditionsEndToEnd, PreparationListEditedSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/chemi.ANC";
  WriteNewConditions(path);
  ASSERT_FALSE(Slurp(path).empty());

  const std::string picture = box.File("preparation.png");
  const std::string helium = plat::ProgramDir() + "/adsorptives/He.ADP";
  std::string soaks;
  for (int i = 0; i < 15; ++i) soaks += InsertTask("Soak");
  const std::string script =
      "family 501\nopen " + path + "\ntype 11502 Platinum on alumina\ntype 14330 2.5\ncell 1479 0 4 10\nclick 11510\nread 14350\n" +
      // A leak test as the first task: asked about, then an evacuation before
      // it, whose dialog opens (its time set there).
      "reply yes\n" + InsertTask("Leak test") + "read 615\ntype 615 90\npress 1\nread 14350\n" +
      // A soak in hydrogen, then a flow of helium after it: asked about, and
      // an evacuation between the two gases, opened too.
      InsertTask("Soak") + "answer " + helium + "\nreply yes\n" +
      InsertTask("Flow", "choose 102 \u2022 Browse...\nread 102\n") + "press 1\nread 14350\n" +
      // The evacuation before the leak test stays.
      "choose 14350 Evac\nreply ok\nclick 2304\nread 14350\n" +
      // Fifteen soaks before it make twenty tasks; the next is refused.
      soaks + "read 14350\nreply ok\nclick 2305\nread 14350\ngrab " + picture + "\nclick 1422\nclose\n";
  const std::string out = RunStatChemScript(box, script, "edit.out");
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/statchem-preparation.png", Slurp(picture));

  const std::string evacuation = "[ ] Evac\t   \t 323.1\t 10.0\t    60";
  const std::string first = "[ ] Evac\t   \t 323.1\t 10.0\t    90";  // its time set in its dialog
  const std::string leak = "[ ] Leak\t   \t 323.1\t 10.0";
  const std::string soak = "[ ] Soak\tH2 \t 323.1\t 10.0\t    60\t0.0";
  EXPECT_NE(out.find("box: The leak test does not follow an evacuation"), std::string::npos) << out;
  EXPECT_NE(out.find("entries: " + first + "; " + leak + "; [ ] \n"), std::string::npos) << out;
  EXPECT_NE(out.find("box: The gas differs from the gas of the flow or soak task beside it"), std::string::npos) << out;
  const std::string five = "entries: " + first + "; " + leak + "; " + soak + "; " + evacuation + "; [ ] Flow\tHe ";
  // Both evacuations the page added were opened in their dialog.
  size_t opened = 0;
  for (size_t at = 0; (at = out.find("dialog: Evacuation", at)) != std::string::npos; ++at) ++opened;
  EXPECT_EQ(opened, 2u) << out;
  EXPECT_NE(out.find(five), std::string::npos) << out;
  EXPECT_NE(out.find("box: The evacuation before Leak test cannot be deleted."), std::string::npos) << out;
  EXPECT_NE(out.find("box: A preparation holds at most 20 tasks."), std::string::npos) << out;
  EXPECT_EQ(out.find("greyed"), std::string::npos) << out;
  const size_t last = out.rfind("read: 14350 | ");
  const std::string twenty = ListEntries(out, last);
  size_t rows = 0;
  for (size_t at = 0; (at = twenty.find("[ ] ", at)) != std::string::npos; ++at) ++rows;
  EXPECT_EQ(rows, 21u) << twenty;  // twenty tasks and the end row

  // The file holds the list and the description; opened again it shows the same.
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    const CFileSpec spec = CFileSpec::FromNative(path);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    EXPECT_EQ(f.GetAttribute(4).ToUtf8(), "Platinum on alumina");
  }
  {
    CAnalysisConditions back(CFileSpec::FromNative(path), HRX_READER);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.description.ToUtf8(), "Platinum on alumina");
    EXPECT_DOUBLE_EQ(back.preAnalysisEvacTime.GetValue(), 2.5);
    const CTaskList& tasks = back.preparation.Tasks();
    ASSERT_EQ(tasks.GetCount(), 20);
    EXPECT_EQ(tasks.GetAt(15)->GetTypeCode(), kTaskEvacuation);
    if (const auto* e = dynamic_cast<const EvacuationTask*>(tasks.GetAt(15))) {
      EXPECT_DOUBLE_EQ(e->evacuation.time, 90);
    }
    EXPECT_EQ(tasks.GetAt(16)->GetTypeCode(), kTaskLeakTest);
    EXPECT_EQ(tasks.GetAt(19)->GetTypeCode(), kTaskFlow);
    EXPECT_EQ(tasks.GetAt(19)->Gas().GetName().ToUtf8(), "Helium");
  }
  CFileManager::Destroy();
  const std::string again = RunStatChemScript(
      box, "family 501\nopen " + path + "\nread 11502\nread 14330\ntab Preparation\nread 14350\nclose\n", "again.out");
  EXPECT_EQ(ListEntries(again), twenty) << again;
  EXPECT_NE(again.find("read: 11502 | enabled | text: Platinum on alumina"), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
}

// The target pressures, the dosing tolerances and the equilibration rows of
// the same file: edited on their pages, saved, and the same after reopening.
TEST(StatChemConditionsEndToEnd, TargetsDosingAndEquilibrationSavedAndReopened) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/dosing.ANC";
  WriteNewConditions(path);
  const std::string picture = box.File("equilibration.png");
  const std::string conditionsPicture = box.File("conditions.png");
  // Pressures in the user's unit (kPa): the equilibration rows 10, then an
  // appended row, the second set to 30 and a row inserted before it.
  const std::string script = "family 501\nopen " + path +
                             "\ncell 1479 0 4 10\nclick 2160\ncell 1479 1 4 60\ngrab " + conditionsPicture +
                             "\nclick 11507\ntype 11627 5.5\nclick 11513\n"
                             "cell 14520 0 0 10\nclick 2160\ncell 14520 1 0 30\nclick 2162\ncell 14520 2 1 12\n"
                             "grab " + picture + "\nclick 1422\nclose\n";
  const std::string out = RunStatChemScript(box, script, "edit.out");
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES")) {
    plat::WriteFileAtomic(std::string(keep) + "/statchem-equilibration.png", Slurp(picture));
    plat::WriteFileAtomic(std::string(keep) + "/statchem-conditions.png", Slurp(conditionsPicture));
  }
  EXPECT_EQ(out.find("greyed"), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;

  constexpr double kMmHgPerKPa = 7.500617;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CAnalysisConditions back(CFileSpec::FromNative(path), HRX_READER);
    ASSERT_TRUE(back.IsValid());
    const NChemStat::CEquilibrationOptions& e = back.equilibration;
    ASSERT_EQ(e.count, 3) << out;
    const double kpa[] = {10, 20, 30};
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(e.rows[i].targetPressure, kpa[i] * kMmHgPerKPa, 1e-3) << i;
    EXPECT_EQ(e.rows[0].interval, 5);
    EXPECT_EQ(e.rows[2].interval, 12);
    EXPECT_NEAR(back.dosing.absoluteTolerance.GetValue(), 5.5 * kMmHgPerKPa, 1e-3);
    // The stored target is the row's absolute pressure.
    ASSERT_EQ(back.pressureTable.GetCount(), 2) << out;
    EXPECT_NEAR(back.pressureTable.GetRow(0).Value(0), 10 * kMmHgPerKPa, 1e-3);
    EXPECT_NEAR(back.pressureTable.GetRow(1).Value(0), 60 * kMmHgPerKPa, 1e-3);
  }
  CFileManager::Destroy();
  const std::string before = Slurp(path);
  const std::string again = RunStatChemScript(
      box, "family 501\nopen " + path + "\nclick 11507\nread 11627\nclose\n", "again.out");
  EXPECT_NE(again.find("read: 11627 | enabled | text: 5.5"), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_TRUE(Slurp(path) == before) << "opening and closing wrote the file";
}

// Conditions without a target pressure: the grid shows its empty row, Save
// is offered, and the file keeps no target; opened again, the same, and a
// target typed then deleted leaves none either.
TEST(StatChemConditionsEndToEnd, ConditionsWithoutTargetsSavedEmpty) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/empty.ANC";
  WriteNewConditions(path);
  const std::string out = RunStatChemScript(
      box, "family 501\nopen " + path + "\ntype 11502 No targets yet\nread 1479\nclick 1422\nclose\n", "edit.out");
  EXPECT_EQ(out.find("greyed"), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;

  auto stored = [&](const std::string& said) {
    CFileManager::Create(CStr(u"Zadoravo"));
    CAnalysisConditions back(CFileSpec::FromNative(path), HRX_READER);
    EXPECT_TRUE(back.IsValid()) << said;
    const int count = back.pressureTable.GetCount();
    const std::string description = back.description.ToUtf8();
    CFileManager::Destroy();
    return std::make_pair(count, description);
  };
  EXPECT_EQ(stored(out), std::make_pair(0, std::string("No targets yet")));

  // Reopened: a target typed, Save; then deleted again, Save.
  const std::string again = RunStatChemScript(
      box,
      "family 501\nopen " + path + "\ncell 1479 0 4 25\nclick 1422\ncell 1479 0 4 25\nclick 2164\n"
      "type 11502 Targets gone\nclick 1422\nclose\n",
      "again.out");
  EXPECT_EQ(again.find("greyed"), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_EQ(stored(again), std::make_pair(0, std::string("Targets gone")));
}

// The temperature, free-space and termination pages of a conditions file:
// opened from their buttons, edited, saved and the same after reopening;
// then the description combo takes another conditions file over.
TEST(StatChemConditionsEndToEnd, OptionPagesAndTheDescriptionCombo) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string path = box.Data() + "/pages.ANC";
  const std::string other = box.Data() + "/other.ANC";
  WriteNewConditions(path);
  WriteNewConditions(other);
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(502, CStr(u"Zadoravo Chemi"));
  {
    CAnalysisConditions c(CFileSpec::FromNative(other), HRX_EDIT);
    c.description = CStr(u"Other conditions");
    c.preAnalysisEvacTime.SetValue(4.0);
    c.WriteToFile(c.GetSubsetFile());
  }
  CFileManager::Destroy();
  const std::string picture = box.File("temperature.png");
  const std::string out = RunStatChemScript(
      box,
      "family 501\nopen " + path +
          "\nclick 11512\nclick 14401\ntype 14410 308.15\ntype 14406 5\ngrab " + picture +
          "\ntab Analysis Conditions\nclick 11511\nclick 102\ntype 103 12.5\n"
          "tab Analysis Conditions\nclick 11514\ncheck 14500 off\nread 12661\ncheck 14502 on\nclick 1422\nclose\n",
      "pages.out");
  if (const char* keep = std::getenv("ZAD_KEEP_PICTURES"))
    plat::WriteFileAtomic(std::string(keep) + "/statchem-temperature.png", Slurp(picture));
  EXPECT_EQ(out.find("greyed:"), std::string::npos) << out;
  EXPECT_EQ(out.find("box:"), std::string::npos) << out;
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  EXPECT_NE(out.find("read: 12661 | greyed"), std::string::npos) << "the gas follows the backfill\n" << out;

  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CAnalysisConditions back(CFileSpec::FromNative(path), HRX_READER);
    ASSERT_TRUE(back.IsValid());
    EXPECT_NEAR(back.temperature.secondTemperature.GetValue(), 35, 0.06) << "308.15 K typed, kept as shown";
    EXPECT_DOUBLE_EQ(back.temperature.heatingRate.GetValue(), 5);
    EXPECT_EQ(back.freeSpace.mode, 1);
    EXPECT_NEAR(back.freeSpace.value3.GetValue(), 12.5, 1e-9);
    EXPECT_EQ(back.termination.backfill, 0);
    EXPECT_EQ(back.termination.secondFlag, 1);
  }
  CFileManager::Destroy();

  const std::string again = RunStatChemScript(
      box,
      "family 501\nopen " + path + "\nclick 11512\nread 14410\ntab Analysis Conditions\nread 11502\nanswer " + other + "\nchoose 11502 \u2022 Browse...\n"
      "read 11502\nread 14330\nclick 1422\nclose\n",
      "again.out");
  // The second temperature is the one in use: its field is open.
  EXPECT_NE(again.find("read: 14410 | enabled | text: 308."), std::string::npos) << again;
  EXPECT_EQ(again.find("box:"), std::string::npos) << again;
  EXPECT_EQ(again.find("greyed:"), std::string::npos) << again;
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CAnalysisConditions back(CFileSpec::FromNative(path), HRX_READER);
    ASSERT_TRUE(back.IsValid());
    EXPECT_EQ(back.description.ToUtf8(), "Other conditions") << again;
    EXPECT_DOUBLE_EQ(back.preAnalysisEvacTime.GetValue(), 4.0) << again;
  }
  CFileManager::Destroy();
}

// The evacuation's pressure limits a restricted evacuation: on the
// preparation page and in the evacuation dialog it can be typed while
// The evacuation's pressure limits a restricted evacuation: on the
// preparation page and in the evacuation dialog it can be typed while
// "Unrestricted evacuation" is clear, and greys once the box is ticked. The
// dialog's gas list also offers the default gas.
TEST(StatChemConditionsEndToEnd, EvacuationPressureOpenWhileTheEvacuationIsRestricted) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  // A model that evacuates to a pressure (not at a rate) and names the
  // evacuation's gas.
  const std::string path = box.Data() + "/evacuation.ANC";
  WriteNewConditions(path, u"VorbChemi");
  const std::string out = RunStatChemScript(
      box,
      "family 501\nopen " + path + "\nclick 11510\nread 110\nread 112\ntype 112 1.5\ncheck 110 on\nread 112\n"
      "check 110 off\nread 112\n" +
          InsertTask("Evacuation", "read 110\nread 112\ntype 112 2.5\nread 102\ncheck 110 on\nread 112\n"
                                   "check 110 off\nread 112\n") +
          "read 14350\nreply no\nclose\n",
      "evacuation.out");
  EXPECT_EQ(out.find("greyed:"), std::string::npos) << out;
  EXPECT_EQ(out.find("no control"), std::string::npos) << out;
  // On the page, then in the dialog: open, greyed while unrestricted, open again.
  size_t at = 0;
  for (const char* where : {"page", "dialog"}) {
    for (const std::string state : {"read: 112 | enabled", "read: 112 | greyed", "read: 112 | enabled"}) {
      at = out.find(state, at);
      ASSERT_NE(at, std::string::npos) << where << " " << state << "\n" << out;
      ++at;
    }
  }
  const size_t dialog = out.find("dialog: Evacuation");
  ASSERT_NE(dialog, std::string::npos) << out;
  EXPECT_NE(out.find("read: 102 | enabled | text: Helium | selected: 6 | entries: None; Argon", dialog), std::string::npos)
      << out;
  // The dialog was accepted: the list holds the evacuation.
  EXPECT_NE(out.find("[ ] Evac", dialog), std::string::npos) << out;
}
