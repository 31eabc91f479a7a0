// A high-pressure analysis file holding several runs, taken by File > Import
// in the real program: every run becomes a sample of its own ("name-0",
// "name-1", ...) with that run's points, and a run the file names but does
// not hold is reported by name while the others are still written.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasCollPressTable.h"
#include "gasads/ImportedAnalysisTestSupport.h"
#include "platform/FileSystem.h"
#include "tests/GasAdsRecordScope.h"
#include "tests/ProgramSandbox.h"

using zadtest::CProgramSandbox;
using zadtest::Slurp;

namespace {

// A run of n points whose pressures after each dose are first, first + 0.5,
// ... bar: the first pressure tells the runs apart.
hptest::SRun MakeRun(int n, double first) {
  hptest::SRun run;
  for (int i = 0; i < n; ++i) run.points.push_back(hptest::Point(first + 0.5 * i + 0.4, first + 0.5 * i));
  return run;
}

struct SRunSample {
  int points = -1;  // -1: no sample was written
  double firstPressure = 0;
};

bool There(const std::string& path) { return std::filesystem::exists(path); }

SRunSample ReadBack(const std::string& path) {
  SRunSample out;
  if (!There(path)) return out;
  zadtest::CGasAdsRecordScope scope(std::filesystem::path(path).parent_path().string());
  std::unique_ptr<CGasAdsSample> s = scope.Open(path, true);
  auto* data = s ? dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()) : nullptr;
  if (!data) return out;
  const CGasCollPressTable& table = data->GetPressTable();
  out.points = table.Points().GetCount();
  if (out.points > 0) out.firstPressure = table.Points().GetRow(0).Value(0);
  return out;
}

TEST(HighPressureRunsImportEndToEnd, EveryRunOfTheFileBecomesASampleAndAMissingRunIsNamed) {
  struct SCase {
    const char* stem;
    int16_t storedRunCount;  // -100: the runs written
    std::vector<int> runPoints;
    std::vector<int> expected;  // points of each sample; -1 none written
  } cases[] = {
      // Three runs of 4, 3 and 5 points.
      {"three", -100, {4, 3, 5}, {4, 3, 5}},
      // The header names three runs; the file ends after the second: the
      // two it holds are imported, and the summary says both counts.
      {"short", 3, {4, 3}, {4, 3}},
      // A damaged count far past what the file holds.
      {"huge", 32767, {4, 3}, {4, 3}},
      // One run: one sample under the file's own name.
      {"single", -100, {4}, {4}},
  };
  CProgramSandbox box;
  plat::MakeDirs(box.Data());
  const std::string src = box.File("src");
  plat::MakeDirs(src);
  std::string script;
  for (const SCase& c : cases) {
    hptest::SFile file;
    file.runCount = c.storedRunCount;
    for (size_t r = 0; r < c.runPoints.size(); ++r) file.runs.push_back(MakeRun(c.runPoints[r], 1.0 + double(r)));
    plat::WriteFileAtomic(src + "/" + c.stem + ".HIsh", hptest::Build(file));
    script += "answer " + src + "/" + c.stem + ".HIsh\ncommand 1017\n";
  }
  const std::string out = box.File("import.out");
  ASSERT_EQ(CProgramSandbox::Wait(box.Start(script + "close\n", out), 300), 0) << Slurp(out) << Slurp(out + ".err");
  const std::string said = Slurp(out);

  for (const SCase& c : cases) {
    SCOPED_TRACE(c.stem);
    if (c.expected.size() == 1) {
      const SRunSample s = ReadBack(box.Data() + "/" + c.stem + ".SMP");
      EXPECT_EQ(s.points, c.expected[0]) << said;
      EXPECT_FALSE(There(box.Data() + "/" + c.stem + "-0.SMP"));
      continue;
    }
    EXPECT_FALSE(There(box.Data() + "/" + c.stem + ".SMP")) << said;
    // No data set is tried past the runs the file holds; a header that counts
    // more says so once, with both numbers.
    const std::string past = std::string(c.stem) + "-" + std::to_string(c.expected.size());
    EXPECT_FALSE(There(box.Data() + "/" + past + ".SMP"));
    EXPECT_EQ(said.find(past), std::string::npos) << said;
    const size_t counted = c.storedRunCount == -100 ? c.runPoints.size() : size_t(c.storedRunCount);
    const std::string note = "counts " + std::to_string(counted) + " runs, but the file holds " +
                             std::to_string(c.runPoints.size()) + " whole runs";
    int noted = 0;
    for (size_t at = 0, end; at < said.size(); at = end + 1) {
      end = said.find('\n', at);
      if (end == std::string::npos) end = said.size();
      const std::string line = said.substr(at, end - at);
      if (line.find("/" + std::string(c.stem) + ".HIsh") != std::string::npos &&
          line.find("but the file holds") != std::string::npos) {
        ++noted;
        EXPECT_NE(line.find(note), std::string::npos) << line;
      }
    }
    EXPECT_EQ(noted, counted > c.runPoints.size() ? 1 : 0) << said;
    for (size_t r = 0; r < c.expected.size(); ++r) {
      const std::string name = std::string(c.stem) + "-" + std::to_string(r) + ".SMP";
      const SRunSample s = ReadBack(box.Data() + "/" + name);
      EXPECT_EQ(s.points, c.expected[r]) << name << "\n" << said;
      // Each sample holds its own run: the first pressure after the dose,
      // (1 + r) bar in mmHg.
      if (s.points > 0) {
        EXPECT_NEAR(s.firstPressure, (1.0 + double(r)) / 0.00133322, 1e-6) << name;
      }
      // The summary names every run's sample, the one not written with its reason.
      EXPECT_NE(said.find(name), std::string::npos) << name << "\n" << said;
      if (c.expected[r] < 0) {
        EXPECT_NE(said.find("could not be read"), std::string::npos) << said;
      }
    }
  }
}

}  // namespace
