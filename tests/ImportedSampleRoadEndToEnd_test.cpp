// The road a laboratory takes with a text isotherm, in the real program: the
// MCM-41 isotherm written in the text-import format is imported through
// File > Import (also under names that begin like older SI sample files),
// listed and opened through File > Open, its window shows the sample's
// reports and editors, Exit with No to the save question leaves the file as
// it was, a save keeps the sample's status, and a new sample saved with
// Save As is listed too. The sample ids are their template's expansion.
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Str.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/HKPhysicalParams.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasCollFreespace.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::LinesStarting;
using zadtest::Slurp;

namespace {

std::string Upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// The cached attributes of a file of the folder (attribute id -> value).
std::map<int, std::string> CachedAttributes(const std::string& folder, const std::string& fileName) {
  std::map<int, std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* st = nullptr;
  const std::string want = Upper(fileName);
  if (sqlite3_prepare_v2(db, "SELECT FileName, AttributeID, Value FROM Attributes", -1, &st, nullptr) == SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const char* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 2));
      const std::string n = Upper(name ? name : "");
      if (n.size() >= want.size() && n.compare(n.size() - want.size(), want.size(), want) == 0 &&
          (n.size() == want.size() || n[n.size() - want.size() - 1] == '\\' || n[n.size() - want.size() - 1] == '/'))
        out[sqlite3_column_int(st, 1)] = value ? value : "";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return out;
}

// The file's modification time in nanoseconds.
int64_t MTimeNs(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return -1;
  return static_cast<int64_t>(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
}

std::string Quoted(const std::vector<std::string>& paths) {
  std::string s;
  for (const std::string& p : paths) s += (s.empty() ? "\"" : " \"") + p + "\"";
  return s;
}

// The one line of the run that begins with the prefix (empty when none).
std::string Line(const std::string& run, const std::string& prefix) {
  const std::vector<std::string> lines = LinesStarting(run, prefix);
  return lines.empty() ? std::string() : lines.front();
}

class ImportedSampleRoad : public ::testing::Test {
 protected:
  void SetUp() override {
    src = box.File("src");
    data = box.Data();
    plat::MakeDirs(src);
    const std::string text = zadtest::CGasAdsRecordScope::Mcm41Text();
    for (const char* name : {"MCM-41.txt", "SiO2.txt", "SiO2-like.txt"}) plat::WriteFileAtomic(src + "/" + name, text);
  }
  std::string Run(const std::string& script, const std::string& name) {
    const std::string out = box.File(name);
    EXPECT_EQ(CProgramSandbox::Wait(box.Start(script, out), 90), 0) << Slurp(out) << Slurp(out + ".err");
    return Slurp(out);
  }
  std::string Import() {
    return Run("answer type *.TXT " + Quoted({src + "/MCM-41.txt", src + "/SiO2.txt", src + "/SiO2-like.txt"}) +
                   "\ncommand 1017\nclose\n",
               "import.out");
  }
  // The BET report's entry in the view chooser.
  std::string BetViewName() {
    zadtest::CGasAdsRecordScope records(data);
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/MCM-41.SMP", true) : nullptr;
    auto* bet = s ? records.ReportOf<CBETReportType>(*s, 103) : nullptr;
    return bet ? bet->GetInteractiveViewName(0).ToUtf8() : std::string();
  }

  CProgramSandbox box;
  std::string src, data;
};

// Imported as text isotherms, whatever their names begin with, chosen under
// the text files of the import dialog; saved with their real status.
TEST_F(ImportedSampleRoad, TextIsothermsImportWithTheirStatusWhateverTheirNames) {
  const std::string run = Import();
  EXPECT_NE(run.find("dialog: type " + CStr(2620u).ToUtf8() + " | listed:"), std::string::npos) << run;
  EXPECT_EQ(run.find(CStr(6603u).ToUtf8().substr(0, 10)), std::string::npos) << run;
  for (const char* name : {"MCM-41.SMP", "SiO2.SMP", "SiO2-like.SMP"}) {
    const auto attributes = CachedAttributes(data, name);
    ASSERT_FALSE(attributes.empty()) << name << "\n" << run;
    EXPECT_EQ(attributes.at(3), "1") << name;  // a finished measurement
    ASSERT_TRUE(attributes.count(4)) << name;
    EXPECT_EQ(attributes.at(4).find('$'), std::string::npos) << name << ": " << attributes.at(4);
    EXPECT_FALSE(attributes.at(4).empty()) << name;
  }
  // Each import took the next id of the default sample's template.
  EXPECT_NE(CachedAttributes(data, "MCM-41.SMP").at(4), CachedAttributes(data, "SiO2.SMP").at(4));
}

// Listed by File > Open and opened with its reports and editors; the id is
// in the title and the report header; Exit with No leaves the file as it
// was, byte for byte and in its time; a save keeps status and views.
TEST_F(ImportedSampleRoad, OpenedWithItsViewsExitWithNoLeavesTheFileAndASaveKeepsTheStatus) {
  Import();
  const std::string sample = data + "/MCM-41.SMP";
  const std::string id = CachedAttributes(data, "MCM-41.SMP")[4];
  ASSERT_FALSE(id.empty());
  const std::string bet = BetViewName();
  ASSERT_FALSE(bet.empty());
  const std::string bytes = Slurp(sample);
  // An hour back, so that any write would show in the time.
  plat::FileStat st;
  ASSERT_EQ(plat::Stat(sample, st), 0);
  ASSERT_EQ(plat::SetFileTime(sample, st.mtime - 3600), 0);
  const int64_t time = MTimeNs(sample);

  const std::string report = box.File("report.txt");
  const std::string run = Run("open " + sample + "\nwindow\nview " + bet + "\nrange 0 0.05 0.30\nclick 1428\nreporttext " +
                                  report + "\nreply no\nclose\n",
                              "open.out");
  const std::string dialog = Line(run, "dialog: ");
  EXPECT_NE(dialog.find(" MCM-41.SMP"), std::string::npos) << run;
  EXPECT_NE(dialog.find(" SiO2-like.SMP"), std::string::npos) << run;
  const std::string window = Line(run, "window: ");
  // The title names the program that wrote the file after the path when
  // the path leaves room for it, else it is the path cut in the middle.
  const std::string title = window.substr(0, window.find(" | "));
  if (title.find("/.../") == std::string::npos) {
    EXPECT_NE(window.find(" " + zadtest::Text(2161) + " Zadoravo"), std::string::npos) << window;
  } else {
    EXPECT_TRUE(zadtest::ShowsPath(title.substr(title.find("window: ") + 8), sample)) << window;
  }
  EXPECT_EQ(window.find('$'), std::string::npos) << window;
  EXPECT_NE(window.find("| " + bet), std::string::npos) << window;
  EXPECT_NE(window.find("report: on"), std::string::npos) << window;
  EXPECT_EQ(run.find("greyed"), std::string::npos) << run;
  EXPECT_NE(run.find("view: " + bet), std::string::npos) << run;
  const std::string text = Slurp(report);
  EXPECT_NE(text.find(id), std::string::npos) << text;
  EXPECT_EQ(text.find('$'), std::string::npos) << text;
  // The question was asked and answered No: nothing was written.
  EXPECT_NE(run.find("reply: no"), std::string::npos) << run;
  EXPECT_TRUE(Slurp(sample) == bytes) << "No rewrote the file";
  EXPECT_EQ(MTimeNs(sample), time) << "No touched the file";

  // Saved after the change, closed and opened again: status and views kept.
  Run("open " + sample + "\nview " + bet + "\nrange 0 0.05 0.30\nclick 1422\nclose\n", "save.out");
  EXPECT_EQ(CachedAttributes(data, "MCM-41.SMP")[3], "1");
  const std::string again = Run("open " + sample + "\nwindow\nclose\n", "again.out");
  const std::string reopened = Line(again, "window: ");
  EXPECT_NE(reopened.find("| " + bet), std::string::npos) << again;
  EXPECT_NE(reopened.find("report: on"), std::string::npos) << again;
}

// A new sample saved with Save As: its status is stored (8, no data yet) and
// File > Open lists it; its id is the template's expansion.
TEST_F(ImportedSampleRoad, NewSampleSavedAsKeepsItsStatusAndIsListed) {
  const std::string sample = data + "/fresh.SMP";
  const std::string run = Run("family 300\ncommand 1293\nwindow\nsaveas " + sample + "\nclose\n", "new.out");
  const auto attributes = CachedAttributes(data, "fresh.SMP");
  ASSERT_FALSE(attributes.empty()) << run;
  EXPECT_EQ(attributes.at(3), "8");
  EXPECT_EQ(attributes.at(4).find('$'), std::string::npos) << attributes.at(4);
  const std::string window = Line(run, "window: ");
  EXPECT_EQ(window.find('$'), std::string::npos) << window;
  const std::string listed = Run("open " + sample + "\nwindow\nclose\n", "listed.out");
  EXPECT_NE(Line(listed, "dialog: ").find(" fresh.SMP"), std::string::npos) << listed;
  EXPECT_NE(Line(listed, "window: "), std::string()) << listed;
}

// An older sample file whose gas the file names only as "Other" (no gas
// table beside the samples folder) is still imported: the summary says to
// choose the adsorptive, and the sample holds the record's points and its
// measured free space.
TEST_F(ImportedSampleRoad, AnOlderSampleFileWithANoticeIsImportedWithItsMeasuredFreeSpace) {
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SM_FREESPACE.DAT"),
                           bytes),
            0);
  plat::WriteFileAtomic(src + "/SM002.DAT", bytes);
  const std::string run = Run("answer " + Quoted({src + "/SM002.DAT"}) + "\ncommand 1017\nclose\n", "older.out");
  const std::string notice = CStr(6597u).ToUtf8();
  EXPECT_NE(run.find(notice.substr(0, 20)), std::string::npos) << run;
  ASSERT_FALSE(CachedAttributes(data, "SM002.SMP").empty()) << run;
  zadtest::CGasAdsRecordScope records(data);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/SM002.SMP", true) : nullptr;
  auto* collected = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
  ASSERT_NE(collected, nullptr) << run;
  EXPECT_GT(collected->GetRowCount(), 0);
  const CGasCollFreespace& fs = collected->GetFreespace();
  EXPECT_EQ(fs.method, kFreeSpaceMeasured);
  EXPECT_EQ(fs.measuredColdPresent, 1);
  EXPECT_DOUBLE_EQ(fs.measuredCold, static_cast<double>(0.02f * 273.15f));
  EXPECT_DOUBLE_EQ(fs.measuredWarm, static_cast<double>(0.05f * 273.15f));
}

// An older SM file keeps what its report block held per gas: the Dubinin
// affinity (stored as 1/beta) and a Horvath-Kawazoe adsorbate row with its
// diameter and zero-interaction distance, both under the imported gas.
TEST_F(ImportedSampleRoad, AnOlderSmFileKeepsItsDubininAffinityAndItsHorvathKawazoeAdsorbate) {
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SM_DUBININ_HK.DAT"),
                           bytes),
            0);
  plat::WriteFileAtomic(src + "/SM003.DAT", bytes);
  const std::string run = Run("answer " + Quoted({src + "/SM003.DAT"}) + "\ncommand 1017\nclose\n", "older-dh.out");
  zadtest::CGasAdsRecordScope records(data);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/SM003.SMP", true) : nullptr;
  ASSERT_NE(s, nullptr) << run;
  ASSERT_NE(s->GetAdsorptive(), nullptr);
  const CStr gas = s->GetAdsorptive()->GetMnemonic();
  ASSERT_FALSE(gas.IsEmpty());
  auto* dubinin = records.ReportOf<CDubininReportType>(*s, CDubininReportType::kListId);
  ASSERT_NE(dubinin, nullptr);
  EXPECT_NE(dubinin->AdsorbateParameters.IndexOfName(gas), AdsParameters::kNotFound) << gas.ToUtf8();
  EXPECT_DOUBLE_EQ(dubinin->AdsorbateParameters.Find(gas), 2.0);
  auto* hk = records.ReportOf<CHKReportType>(*s, CHKReportType::kListId);
  ASSERT_NE(hk, nullptr);
  ASSERT_TRUE(hk->physParams);
  const int row = hk->physParams->FindByName(gas);
  ASSERT_GE(row, 0) << gas.ToUtf8();
  const CPhysParameter& adsorbate = hk->physParams->Adsorbates[static_cast<size_t>(row)];
  EXPECT_DOUBLE_EQ(adsorbate.Params.diameter, 3.0);
  EXPECT_DOUBLE_EQ(adsorbate.Params.zeroDistance, 2.5);
}

// An older SI file whose BJH settings hold one the import cannot take over
// (byte 159 of its report block) is imported with a warning in the summary;
// the BJH settings it does hold (the pore-width range) are taken over.
TEST_F(ImportedSampleRoad, AnOlderSiFileSaysWhatOfItsBjhSettingsWasNotTakenOver) {
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SI_BJH_WARNING.DAT"),
                           bytes),
            0);
  plat::WriteFileAtomic(src + "/SI004.DAT", bytes);
  const std::string run = Run("answer " + Quoted({src + "/SI004.DAT"}) + "\ncommand 1017\nclose\n", "older-bjh.out");
  EXPECT_NE(run.find(CStr(6602u).ToUtf8()), std::string::npos) << run;
  zadtest::CGasAdsRecordScope records(data);
  std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/SI004.SMP", true) : nullptr;
  ASSERT_NE(s, nullptr) << run;
  auto* bjh = records.ReportOf<CBJHBaseReportType>(*s, 107);
  ASSERT_NE(bjh, nullptr);
  EXPECT_DOUBLE_EQ(bjh->MinPoreWidth, 20.0);
  EXPECT_DOUBLE_EQ(bjh->MaxPoreWidth, 2000.0);
}

}  // namespace

// The program started on a decimal-comma desktop (LC_ALL=de_DE.UTF-8)
// imports the text isotherm, written with points, to the very rows a run in
// the C locale stores: every pressure and quantity alike.
TEST(ImportedSampleRoadLocale, TextIsothermImportsAlikeUnderADecimalCommaLocale) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  auto importIn = [](const char* locale) {
    CProgramSandbox box;
    box.SetLocale(locale);
    const std::string src = box.File("src"), data = box.Data();
    plat::MakeDirs(src);
    plat::WriteFileAtomic(src + "/MCM-41.txt", zadtest::CGasAdsRecordScope::Mcm41Text());
    const std::string out = box.File("import.out");
    EXPECT_EQ(CProgramSandbox::Wait(box.Start("answer " + Quoted({src + "/MCM-41.txt"}) + "\ncommand 1017\nclose\n", out), 90), 0)
        << Slurp(out) << Slurp(out + ".err");
    std::vector<double> values;
    zadtest::CGasAdsRecordScope records(data);
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/MCM-41.SMP", true) : nullptr;
    auto* collected = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
    EXPECT_TRUE(collected) << Slurp(out);
    if (!collected) return values;
    const CPressureTable& rows = collected->GetPressTable().Points();
    for (uint16_t i = 0; i < rows.GetCount(); ++i)
      for (uint16_t k = 0; k < 4; ++k) values.push_back(rows.GetRow(i).Value(k));
    return values;
  };
  const std::vector<double> c = importIn("C.UTF-8"), german = importIn("de_DE.UTF-8");
  // The shared isotherm's first point, as its file gives it.
  std::ifstream csv(plat::JoinPath(plat::testing::SharedDataDir(), "isotherms/MCM-41_N2_77.355.csv"));
  std::string line;
  std::getline(csv, line);
  std::getline(csv, line);
  ASSERT_GE(c.size(), 8u);
  const double relative = std::strtod(line.c_str(), nullptr);
  EXPECT_NEAR(c[1], relative, 1e-12 * relative) << line;
  EXPECT_EQ(german, c);
}

// A text isotherm written on a decimal-comma desktop, "0,05<TAB>5,12", gives
// no pair of this format's numbers: File > Import writes no sample and its
// summary names the decimal comma, not only that no isotherm could be read
// (the scripted mode shows the summary's first line).
TEST(ImportedSampleRoadLocale, ADecimalCommaTextIsotherm) {
  if (!CProgramSandbox::HasLocale("de_DE.UTF-8")) GTEST_SKIP() << "de_DE.UTF-8 is not installed";
  CProgramSandbox box;
  box.SetLocale("de_DE.UTF-8");
  const std::string src = box.File("src"), data = box.Data();
  plat::MakeDirs(src);
  plat::WriteFileAtomic(src + "/comma.txt", "Relative pressure (P/Po)\tQuantity adsorbed (mmol/g)\r\n0,05\t5,12\r\n"
                                            "0,10\t5,98\r\n0,20\t6,85\r\n");
  const std::string out = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("answer " + Quoted({src + "/comma.txt"}) + "\ncommand 1017\nclose\n", out), 90), 0)
      << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);
  EXPECT_NE(said.find(zadtest::Text(1796)), std::string::npos) << said;
  const std::string comma = zadtest::Text(3765);
  EXPECT_NE(said.find(comma.substr(0, comma.find('%') == std::string::npos ? comma.size() : comma.find('%'))),
            std::string::npos)
      << said;
  struct stat st{};
  EXPECT_NE(stat((data + "/comma.SMP").c_str(), &st), 0) << said;
}

// An older SM file that leaves its bath temperature empty (0 K): the report
// says the temperature is not stated instead of printing 0 K (−273.15 °C),
// and the bath the user types on the isotherm's Po and T page (77.35 K) is
// the one the report then names.
TEST_F(ImportedSampleRoad, AnOlderSmFilesMissingBathIsNotStatedUntilTheUserSetsIt) {
  std::string bytes;
  ASSERT_EQ(plat::ReadFile(plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_legacy/SM_FREESPACE.DAT"),
                           bytes),
            0);
  plat::WriteFileAtomic(src + "/SM002.DAT", bytes);
  Run("answer " + Quoted({src + "/SM002.DAT"}) + "\ncommand 1017\nclose\n", "older.out");
  std::string view;
  {
    zadtest::CGasAdsRecordScope records(data);
    std::unique_ptr<CGasAdsSample> s = records.IsReady() ? records.Open(data + "/SM002.SMP", true) : nullptr;
    auto* iso = s ? records.ReportOf<CIsothermReportType>(*s, CIsothermReportType::kListId) : nullptr;
    ASSERT_NE(iso, nullptr);
    view = iso->GetInteractiveViewName(0).ToUtf8();
  }
  const std::string label = CStr(6867u).ToUtf8(), notStated = CStr(27900u).ToUtf8();
  auto bathOf = [&](const std::string& report) {
    const size_t at = report.find(label);
    if (at == std::string::npos) return std::string();
    const size_t end = report.find("  ", report.find_first_not_of(' ', at + label.size()));
    return report.substr(at + label.size(), end - at - label.size());
  };
  const std::string before = box.File("before.txt"), after = box.File("after.txt");
  const std::string first = Run("open " + data + "/SM002.SMP\nclick 1428\nreporttext " + before + "\nclose\n", "r1.out");
  const std::string was = Slurp(before);
  EXPECT_NE(bathOf(was).find(notStated), std::string::npos) << was << first;
  EXPECT_EQ(bathOf(was).find("0.000"), std::string::npos) << was;
  const std::string set = Run("open " + data + "/SM002.SMP\nview " + view + "\nclick 121\ntype 11745 77.35\n"
                              "command 1002\nclose\nreply no\n",
                              "bath.out");
  EXPECT_EQ(set.find("greyed:"), std::string::npos) << set;
  Run("open " + data + "/SM002.SMP\nclick 1428\nreporttext " + after + "\nclose\n", "r2.out");
  const std::string is = Slurp(after);
  EXPECT_NE(bathOf(is).find("77.350 K"), std::string::npos) << is << set;
}
