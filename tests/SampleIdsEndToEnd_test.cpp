// Sample ids of new samples across the families, in the real program: each
// family keeps its counter in its own default sample, yet the ids come from
// one range, so that no two samples of one documents folder share an id,
// whatever family made them and whatever name their files were given.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <map>
#include <string>
#include <vector>

#include "platform/FileSystem.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// The sample id (attribute 4) the folder's attribute cache holds for a file.
std::string CachedSampleId(const std::string& folder, const std::string& fileName) {
  std::string id;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2((folder + "/VQXDIR.DB3").c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    sqlite3_close(db);
    return id;
  }
  auto upper = [](std::string s) {
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
  };
  const std::string want = upper(fileName);
  sqlite3_stmt* st = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT FileName, Value FROM Attributes WHERE AttributeID = 4", -1, &st, nullptr) ==
      SQLITE_OK) {
    while (sqlite3_step(st) == SQLITE_ROW) {
      const char* name = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
      const char* value = reinterpret_cast<const char*>(sqlite3_column_text(st, 1));
      const std::string n = upper(name ? name : "");
      // The cache keys a file by its name or its path; "silica" is not "Pd-silica".
      const bool named = n == want || (n.size() > want.size() &&
                                       n.compare(n.size() - want.size(), want.size(), want) == 0 &&
                                       (n[n.size() - want.size() - 1] == '/' || n[n.size() - want.size() - 1] == '\\'));
      if (named) id = value ? value : "";
    }
  }
  sqlite3_finalize(st);
  sqlite3_close(db);
  return id;
}

// What the window's sample id field shows after "read 1012".
std::string ShownId(const std::string& said) {
  const std::string mark = "read: 1012 | enabled | text: ";
  const size_t at = said.find(mark);
  if (at == std::string::npos) return std::string();
  const size_t end = said.find('\n', at);
  return said.substr(at + mark.size(), end - at - mark.size());
}

}  // namespace

// File > New Sample in one family after another, one program run each, every
// sample saved under a name of the lab's own (so no file takes the proposed
// name): the ids run 000-000, 000-001, ... across the families, the window
// shows the id the file keeps, and the first sample of a fresh folder is
// 000-000 (no number is lost on the way).
TEST(SampleIdsEndToEnd, NewSamplesOfEveryFamilyGetIdsOfOneRange) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  struct SStep {
    const char* family;
    const char* file;
  };
  // Gas adsorption, static chemisorption, gas adsorption again, flow
  // chemisorption, porosimetry, particle sizing, pycnometry, static
  // chemisorption again.
  const std::vector<SStep> steps = {{"300", "KAO-lot12"},   {"501", "Pt-alumina"}, {"300", "silica"},
                                    {"901", "Cu-zeolite"},  {"625", "sandstone"},  {"650", "glass-beads"},
                                    {"1401", "quartz"},     {"501", "Pd-carbon"}};
  std::vector<std::string> ids;
  for (size_t i = 0; i < steps.size(); ++i) {
    const std::string sample = box.Data() + "/" + steps[i].file + ".SMP";
    const std::string out = box.File("run" + std::to_string(i) + ".out");
    const std::string script =
        std::string("family ") + steps[i].family + "\ncommand 1293\nread 1012\nsaveas " + sample + "\ncommand 1003\nclose\n";
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(script, out)), 0) << Slurp(out) << Slurp(out + ".err");
    const std::string said = Slurp(out);
    ASSERT_FALSE(Slurp(sample).empty()) << said;
    const std::string stored = CachedSampleId(box.Data(), std::string(steps[i].file) + ".SMP");
    EXPECT_EQ(ShownId(said), stored) << "family " << steps[i].family << "\n" << said;
    ids.push_back(stored);
  }
  for (size_t i = 0; i < ids.size(); ++i) {
    char want[32];
    std::snprintf(want, sizeof want, "000-%03zu", i);
    EXPECT_EQ(ids[i], want) << "sample " << i << " (family " << steps[i].family << ")";
  }
}

// Two families' new samples open side by side in one run, then a third
// family's in the next run: three different ids, the third after the first two.
TEST(SampleIdsEndToEnd, OpenWindowsOfTwoFamiliesAndTheNextRunShareNoId) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string gas = box.Data() + "/carbon.SMP", chemi = box.Data() + "/Ni-silica.SMP",
                    poro = box.Data() + "/brick.SMP";
  const std::string first = box.File("first.out"), second = box.File("second.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 300\ncommand 1293\nsaveas " + gas +
                                                "\nfamily 501\ncommand 1293\nsaveas " + chemi +
                                                "\ncommand 1003\ncommand 1003\nclose\n",
                                            first)),
            0)
      << Slurp(first) << Slurp(first + ".err");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start("family 625\ncommand 1293\nsaveas " + poro + "\ncommand 1003\nclose\n", second)),
            0)
      << Slurp(second) << Slurp(second + ".err");
  EXPECT_EQ(CachedSampleId(box.Data(), "carbon.SMP"), "000-000") << Slurp(first);
  EXPECT_EQ(CachedSampleId(box.Data(), "Ni-silica.SMP"), "000-001") << Slurp(first);
  EXPECT_EQ(CachedSampleId(box.Data(), "brick.SMP"), "000-002") << Slurp(second);
}

// The other roads that give a new sample its id take theirs from the same
// range and use it up: a gas text import (File > Import) after a
// chemisorption sample, then a new name of the lab's own typed into
// File > Open for a chemisorption sample, then File > New Sample again.
TEST(SampleIdsEndToEnd, AnImportAndANameTypedIntoOpenTakeTheNextIdsOfTheRange) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string isotherm = box.File("carbon.txt");
  plat::WriteFileAtomic(isotherm,
                        "Relative pressure, Quantity adsorbed (cm3/g)\n0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n");
  const std::string typed = box.Data() + "/Rh-titania.SMP";
  const std::vector<std::string> scripts = {
      "family 501\ncommand 1293\nsaveas " + box.Data() + "/Pt-alumina.SMP\ncommand 1003\nclose\n",
      "answer \"" + isotherm + "\"\ncommand 1017\nclose\n",
      "answer " + typed + "\nreply ok\nfamily 501\ncommand 1035\nread 1012\ncommand 1002\ncommand 1003\nclose\n",
      "family 300\ncommand 1293\nsaveas " + box.Data() + "/silica.SMP\ncommand 1003\nclose\n"};
  for (size_t i = 0; i < scripts.size(); ++i) {
    const std::string out = box.File("road" + std::to_string(i) + ".out");
    ASSERT_EQ(CProgramSandbox::Wait(box.Start(scripts[i], out)), 0) << Slurp(out) << Slurp(out + ".err");
  }
  EXPECT_EQ(CachedSampleId(box.Data(), "Pt-alumina.SMP"), "000-000") << Slurp(box.File("road0.out"));
  EXPECT_EQ(CachedSampleId(box.Data(), "carbon.SMP"), "000-001") << Slurp(box.File("road1.out"));
  EXPECT_EQ(ShownId(Slurp(box.File("road2.out"))), "000-002") << Slurp(box.File("road2.out"));
  EXPECT_EQ(CachedSampleId(box.Data(), "Rh-titania.SMP"), "000-002") << Slurp(box.File("road2.out"));
  EXPECT_EQ(CachedSampleId(box.Data(), "silica.SMP"), "000-003") << Slurp(box.File("road3.out"));
}

// A next number set in one family's default sample (File > Edit Default
// Sample, "Next sample ID") is the range's next id, for every family and
// after a new start; set lower again (here in the gas-adsorption default
// sample, whose field took the text without its number before), the range
// follows it down.
TEST(SampleIdsEndToEnd, ANextNumberSetInOneDefaultSampleIsTheNextIdOfEveryFamily) {
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  auto setNext = [&](const char* family, const char* id, const std::string& out) {
    return CProgramSandbox::Wait(box.Start(std::string("family ") + family + "\ncommand 1033\ntype 1164 " + id +
                                               "\ncommand 1002\ncommand 1003\nclose\n",
                                           out));
  };
  auto make = [&](const char* family, const std::string& name, const std::string& out) {
    return CProgramSandbox::Wait(box.Start(std::string("family ") + family + "\ncommand 1293\nsaveas " + box.Data() +
                                               "/" + name + ".SMP\ncommand 1003\nclose\n",
                                           out));
  };
  const std::string o1 = box.File("set50.out"), o2 = box.File("gas.out"), o3 = box.File("chemi.out"),
                    o4 = box.File("set10.out"), o5 = box.File("poro.out");
  ASSERT_EQ(setNext("501", "000-050", o1), 0) << Slurp(o1) << Slurp(o1 + ".err");
  ASSERT_EQ(make("300", "silica", o2), 0) << Slurp(o2);
  ASSERT_EQ(make("501", "Pt-alumina", o3), 0) << Slurp(o3);
  ASSERT_EQ(setNext("300", "000-010", o4), 0) << Slurp(o4) << Slurp(o4 + ".err");
  ASSERT_EQ(make("1401", "quartz", o5), 0) << Slurp(o5);
  EXPECT_EQ(CachedSampleId(box.Data(), "silica.SMP"), "000-050") << Slurp(o1) << Slurp(o2);
  EXPECT_EQ(CachedSampleId(box.Data(), "Pt-alumina.SMP"), "000-051") << Slurp(o3);
  EXPECT_EQ(CachedSampleId(box.Data(), "quartz.SMP"), "000-010") << Slurp(o4) << Slurp(o5);
}
