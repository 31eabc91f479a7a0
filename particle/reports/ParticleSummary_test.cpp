// The summary report's record of every stored version (old scale and basis
// flags, the renumbered geometric types, the number means a version-5
// record lacks, sizes and percentiles of version 1), its defaults, and the
// verdict on the band of the two limit files.
#include "particle/reports/ParticleSummary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "particle/CumulativeVsSize.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleSizeList.h"
#include "particle/PreparedData.h"
#include "particle/StatVariableTable.h"
#include "particle/TestStatistics.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

using NPartlib::CPartReportOpt;
using NPartlib::CVedezeSummaryDesc;
using zadtest::CRecordBytes;

namespace {

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

template <class T>
bool LoadBytes(T& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

// Statistics with types 5 and 12 selected, and peak columns with 7 and 13.
std::string SubRecords(bool oldEntries) {
  NPartlib::CStatVariableTable stats;
  stats.SetDefaultList();
  stats.FindEditable(5, 0)->SetSelected(1);
  NPartlib::CPeakColumnTable peaks;
  peaks.Columns()[0].Assign(NPartlib::CVariable(7, 0));
  peaks.Columns()[1].Assign(NPartlib::CVariable(13, 0));
  CRecordBytes entries;
  if (oldEntries) {
    entries.U8(1).U16(1);
    for (double v : {1.0, 2.0, 3.0, 4.0, 5.0}) entries.F64(v);
  } else {
    entries.U8(2).U16(1);
    for (int i = 0; i < 10; ++i) entries.F64(1.0 + i);
    for (int i = 0; i < 10; ++i) entries.U16(i % 2);
  }
  CRecordBytes fractions;
  fractions.U8(2).U16(1);
  for (int i = 0; i < 10; ++i) fractions.F64(0.1 * i);
  for (int i = 0; i < 10; ++i) fractions.U16(1);
  return Saved(stats) + entries.Get() + fractions.Get() + Saved(peaks);
}

}  // namespace

TEST(ParticleSummary, RecordsOfEveryVersion) {
  CPartReportOpt options;
  struct SCase {
    const char* name;
    std::string head;
    std::array<uint16_t, 3> scale;
    std::array<uint16_t, 4> basis;
    std::array<uint16_t, 3> numberMean;
    bool swapped;
    bool oldEntries;
  };
  const SCase cases[] = {
      {"v2 geometric", CRecordBytes().U8(2).U16(1).U16(0).U16(1).U16(1).U16(0).Get(), {0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0},
       true, true},
      {"v2 arithmetic", CRecordBytes().U8(2).U16(1).U16(3).U16(0).U16(0).U16(1).Get(), {1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0},
       false, true},
      {"v5 without number means", CRecordBytes().U8(5).U16(1).U16(0).U16(0).U16(0).U16(1).U16(1).U16(0).U16(0).Get(),
       {1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}, false, false},
      {"v6 with number means, basis 0 as mass",
       CRecordBytes().U8(6).U16(0).U16(1).U16(0).U16(0).U16(0).U16(0).U16(0).U16(1).U16(1).U16(0).U16(1).Get(),
       {0, 0, 1}, {0, 0, 0, 1}, {1, 0, 1}, false, false},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CVedezeSummaryDesc s(options, nullptr);
    const std::string bytes = c.head + SubRecords(c.oldEntries) + CRecordBytes().U16(1).U16(0).U16(1).U16(0).U16(0).U16(1).Get();
    ASSERT_TRUE(LoadBytes(s, bytes));
    EXPECT_EQ(s.ScaleFlags(), c.scale);
    EXPECT_EQ(s.BasisFlags(), c.basis);
    EXPECT_EQ(s.NumberMeanFlags(), c.numberMean);
    EXPECT_EQ(s.GetStatistics().Find(c.swapped ? 12 : 5, 0).IsSelected(), true);
    EXPECT_EQ(s.GetPeakColumns().Columns()[0].GetType(), c.swapped ? 13 : 7);
    EXPECT_EQ(s.GetPeakColumns().Columns()[1].GetType(), c.swapped ? 7 : 13);
    if (c.oldEntries) {
      // Entries 0-4 read and ticked, 5-9 at the default and unticked.
      EXPECT_DOUBLE_EQ(s.GetSizes().Values[4].GetValue(), 5.0);
      EXPECT_DOUBLE_EQ(s.GetSizes().Values[5].GetValue(), DParticleSize().GetValue());
      EXPECT_EQ(s.GetSizes().Checked[4], 1);
      EXPECT_EQ(s.GetSizes().Checked[5], 0);
    }
    EXPECT_EQ(s.ShowConditions, 1);
    EXPECT_EQ(s.ShowFiles, 0);
    EXPECT_EQ(s.ShowVerdict, 1);
    // Rewritten at version 6 and read back to the same bytes.
    const std::string saved = Saved(s);
    EXPECT_EQ(saved[0], 6);
    CVedezeSummaryDesc again(options, nullptr);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(Saved(again), saved);
  }
  // A cut record fails.
  CVedezeSummaryDesc s(options, nullptr);
  const std::string whole = Saved(s);
  for (size_t n : {size_t(3), whole.size() / 2, whole.size() - 1}) {
    CVedezeSummaryDesc cut(options, nullptr);
    EXPECT_FALSE(LoadBytes(cut, whole.substr(0, n))) << n;
  }
}

TEST(ParticleSummary, ResetGivesTheStatisticsDefaultsAndTheVerdictFlipsAboveItsLimit) {
  CPartReportOpt options;
  CVedezeSummaryDesc s(options, nullptr);
  s.GetStatistics().SetNSigma1(1.0);
  s.GetStatistics().SetConfidenceLevel(60);
  s.ShowVerdict = 1;
  s.GetSizes().Checked[3] = 1;
  s.GetPercentiles().Checked[9] = 1;
  s.SetDefaults();
  // No size or percentile entry is left ticked.
  for (unsigned i = 0; i < 10; ++i) {
    EXPECT_EQ(s.GetSizes().Checked[i], 0) << i;
    EXPECT_EQ(s.GetPercentiles().Checked[i], 0) << i;
  }
  // The multipliers 0 until the user sets them; the level 95.
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetNSigma1(), 0.0);
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetNSigma2(), 0.0);
  EXPECT_DOUBLE_EQ(s.GetStatistics().GetConfidenceLevel(), 95.0);
  EXPECT_DOUBLE_EQ(s.GetPeakColumns().GetConfidenceLevel(), 0.0);
  EXPECT_EQ(s.ShowVerdict, 0);
  EXPECT_TRUE(s.GetPeakColumns().IsShown());
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(4e-5), unsigned(CVedezeSummaryDesc::IDS_INSIDE));
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(4.0001e-5), unsigned(CVedezeSummaryDesc::IDS_OUTSIDE));
  EXPECT_EQ(CVedezeSummaryDesc::VerdictTextId(0), unsigned(CVedezeSummaryDesc::IDS_INSIDE));
  // The statistic choice: exactly one scale.
  s.SetStatType(1);
  EXPECT_TRUE(s.IsStatType(1));
  EXPECT_FALSE(s.IsStatType(0));
  s.SetStatType(7);
  EXPECT_FALSE(s.IsStatType(0) || s.IsStatType(1) || s.IsStatType(2));
}

namespace {

// Each line the oracle answers, as numbers.
std::vector<std::vector<double>> Ask(const std::string& command) {
  std::vector<std::vector<double>> rows;
  FILE* p = popen(command.c_str(), "r");
  if (!p) return rows;
  char line[512];
  while (std::fgets(line, sizeof line, p)) {
    std::istringstream ls(line);
    std::vector<double> row;
    double v = 0;
    while (ls >> v) row.push_back(v);
    rows.push_back(row);
  }
  pclose(p);
  return rows;
}

// Mass coarser than each standard class size of a log-normal of geometric
// mean dg and spread 2.
std::shared_ptr<NPartlib::CBasePreparedTestData> LogNormalTest(double dg) {
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  std::vector<double> coarser;
  for (double d : sizes) coarser.push_back(0.5 * std::erfc(std::log(d / dg) / (std::sqrt(2.0) * std::log(2.0))));
  CCumulativeVsSize table(3);
  table.Assign(3, coarser, sizes);
  return NPartlib::CBasePreparedTestData::CreateFromTable(table, 1.0);
}

// Whether a row of a table on the page shows value, spread and half width
// side by side, each within a part in a thousand.
bool PageShows(const CReportPageData& page, double value, double spread, double half) {
  const auto near = [](const CStr& text, double want) {
    const std::string t = text.ToUtf8();
    char* end = nullptr;
    const double got = std::strtod(t.c_str(), &end);
    return end != t.c_str() && std::fabs(got - want) <= 1e-3 * std::fabs(want) + 1e-9;
  };
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it) {
    const auto* table = dynamic_cast<const CReportTableData*>(it->get());
    if (!table || table->GetColumnCount() < 3) continue;
    for (size_t c = 0; c + 2 < table->GetColumnCount(); ++c) {
      const size_t rows = table->GetColumn(c)->GetData()->GetCount();
      for (size_t r = 0; r < rows; ++r)
        if (near(table->GetColumn(c)->GetCellText(r), value) && near(table->GetColumn(c + 1)->GetCellText(r), spread) &&
            near(table->GetColumn(c + 2)->GetCellText(r), half))
          return true;
    }
  }
  return false;
}

}  // namespace

TEST(ParticleSummary, StatisticsOfTwoTestsMatchTheNumpyAndStudentOracles) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  const auto moments = Ask("printf 'M 20 2 0\\nM 30 2 0\\n' | /usr/bin/python3 '" + script + "' 2>/dev/null");
  const auto student = Ask("/usr/bin/python3 -c 'from scipy.stats import t; print(t.ppf(0.975, 1))' 2>/dev/null");
  ASSERT_EQ(moments.size(), 2u) << "python3 with numpy did not answer";
  ASSERT_EQ(student.size(), 1u) << "python3 with scipy did not answer";
  ASSERT_EQ(moments[0].size(), 5u);
  ASSERT_EQ(moments[1].size(), 5u);
  NPartlib::CPreparedData data;
  data.AddTest(LogNormalTest(20));
  data.AddTest(LogNormalTest(30));
  CPartReportOpt options;
  options.SetTestSelection(NPartlib::kSelectAverage);
  CVedezeSummaryDesc s(options, nullptr);
  s.SetDefaults();
  // The average over the tests of the mean and the median, each with the spread over the tests and the
  // half width of the 95 % interval of their mean.
  for (int type : {1, 2})
    for (uint16_t option : {0, 1, 2}) {
      NPartlib::CStatVariable* v = s.GetStatistics().FindEditable(type, option);
      ASSERT_NE(v, nullptr);
      v->SetSelected(1);
    }
  CReportPageData page(CStr(u"p"));
  ASSERT_NE(s.AddStatisticsTable(3, NPartlib::kScaleArithmetic, data, page, nullptr, 0, true), nullptr);
  const auto expect = [&](double a, double b) {
    const double mean = (a + b) / 2, sd = std::fabs(a - b) / std::sqrt(2.0);
    return PageShows(page, mean, sd, student[0][0] * sd / std::sqrt(2.0));
  };
  EXPECT_TRUE(expect(moments[0][1], moments[1][1])) << "arithmetic means " << moments[0][1] << ", " << moments[1][1];
  // The mass median of a log-normal is its geometric mean.
  EXPECT_TRUE(expect(20, 30));
}

TEST(ParticleSummary, PercentilesAndSizesMatchTheLogNormalOracle) {
  const std::string script = plat::JoinPath(plat::testing::SourceDir(), "tests/particle_oracle.py");
  const auto coarser = Ask("printf 'C 20 2 10\\nC 20 2 40\\n' | /usr/bin/python3 '" + script + "' 2>/dev/null");
  const auto sizes = Ask(
      "/usr/bin/python3 -c 'from scipy.stats import norm; [print(20 * 2 ** norm.ppf(1 - f)) for f in (0.1, 0.5, 0.9)]' "
      "2>/dev/null");
  ASSERT_EQ(coarser.size(), 2u) << "python3 did not answer";
  ASSERT_EQ(sizes.size(), 3u) << "python3 with scipy did not answer";
  NPartlib::CPreparedData data;
  data.AddTest(LogNormalTest(20));
  CPartReportOpt options;
  options.SetTestSelection(NPartlib::kSelectAverage);
  CVedezeSummaryDesc s(options, nullptr);
  s.SetDefaults();
  NPartlib::CSummaryPercentiles& p = s.GetPercentiles();
  p.Enabled = 1;
  const double fractions[] = {0.1, 0.5, 0.9};
  for (unsigned i = 0; i < 3; ++i) {
    p.Values[i] = DCumulativeValue(fractions[i]);
    p.Checked[i] = 1;
  }
  NPartlib::CSummaryParticleSizes& z = s.GetSizes();
  z.Enabled = 1;
  z.Values[0] = DParticleSize(10);
  z.Values[1] = DParticleSize(40);
  z.Checked[0] = z.Checked[1] = 1;
  CReportPageData page(CStr(u"p"));
  ASSERT_NE(s.AddPercentileTables(3, data, page, nullptr), nullptr);
  // The percentile table, then the table of fractions at the sizes.
  std::vector<const CReportTableData*> tables;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (const auto* t = dynamic_cast<const CReportTableData*>(it->get()); t && t->GetColumnCount() == 2)
      tables.push_back(t);
  ASSERT_EQ(tables.size(), 2u);
  const auto cell = [&](size_t t, size_t r) {
    return std::strtod(tables[t]->GetColumn(1)->GetCellText(r).ToUtf8().c_str(), nullptr);
  };
  ASSERT_EQ(tables[0]->GetColumn(1)->GetData()->GetCount(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(cell(0, i), sizes[i][0], 1e-3 * sizes[i][0]) << fractions[i];
  ASSERT_EQ(tables[1]->GetColumn(1)->GetData()->GetCount(), 2u);
  for (size_t i = 0; i < 2; ++i) EXPECT_NEAR(cell(1, i), coarser[i][0], 1e-3) << i;
}

// The stored sedimentation summaries of every version kept as files.
TEST(ParticleSummary, StoredRecordFilesOfEveryVersionReadAndRewriteAtTheCurrentOne) {
  using Flags3 = std::array<uint16_t, 3>;
  using Flags4 = std::array<uint16_t, 4>;
  const struct {
    int version;
    Flags3 scale;
    Flags4 basis;
    Flags3 numberMean;
    bool swapped;
  } cases[] = {
      {1, {0, 1, 0}, {0, 1, 0, 1}, {0, 0, 0}, true},  {2, {1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0}, false},
      {3, {0, 1, 0}, {0, 1, 0, 0}, {1, 0, 0}, false}, {4, {0, 0, 1}, {0, 0, 0, 1}, {0, 0, 1}, false},
      {5, {1, 0, 0}, {0, 0, 0, 1}, {0, 0, 0}, false}, {6, {0, 0, 1}, {0, 0, 0, 1}, {1, 0, 1}, false},
  };
  CPartReportOpt options;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    const std::string path = plat::JoinPath(
        plat::testing::SourceDir(), "tests/data/particle/sedimentation_summary_v" + std::to_string(c.version) + ".bin");
    std::string bytes;
    ASSERT_EQ(plat::ReadFile(path, bytes), 0);
    CVedezeSummaryDesc s(options, nullptr);
    ASSERT_TRUE(LoadBytes(s, bytes));
    EXPECT_EQ(s.ScaleFlags(), c.scale);
    EXPECT_EQ(s.BasisFlags(), c.basis);
    EXPECT_EQ(s.NumberMeanFlags(), c.numberMean);
    EXPECT_TRUE(s.GetStatistics().Find(c.swapped ? 12 : 5, 0).IsSelected());
    EXPECT_EQ(s.GetPeakColumns().Columns()[0].GetType(), c.swapped ? 13 : 7);
    // Sizes of version 1 (in the records before version 3) tick entries 0-4 only.
    EXPECT_EQ(s.GetSizes().Checked[5], c.version < 3 ? 0 : 1);
    EXPECT_EQ(s.ShowConditions, 1);
    EXPECT_EQ(s.ShowVerdict, 1);
    const std::string saved = Saved(s);
    EXPECT_EQ(saved[0], 6);
    CVedezeSummaryDesc again(options, nullptr);
    ASSERT_TRUE(LoadBytes(again, saved));
    EXPECT_EQ(Saved(again), saved);
  }
}

namespace {

// Mass coarser than each standard class size for log-normal modes (geometric
// mean, share) of spread 1.3.
std::shared_ptr<NPartlib::CBasePreparedTestData> ModesTest(const std::vector<std::pair<double, double>>& modes) {
  const std::vector<double>& sizes = CStdClasses40PerDecade::Shared().Values();
  std::vector<double> coarser;
  for (double d : sizes) {
    double v = 0;
    for (const auto& [dg, share] : modes)
      v += share * 0.5 * std::erfc(std::log(d / dg) / (std::sqrt(2.0) * std::log(1.3)));
    coarser.push_back(v);
  }
  CCumulativeVsSize table(3);
  table.Assign(3, coarser, sizes);
  return NPartlib::CBasePreparedTestData::CreateFromTable(table, 1.0);
}

std::vector<std::string> ColumnTexts(const CReportTableData& t, size_t c) {
  std::vector<std::string> out;
  for (size_t r = 0; r < t.GetColumn(c)->GetData()->GetCount(); ++r) out.push_back(t.GetColumn(c)->GetCellText(r).ToUtf8());
  return out;
}

}  // namespace

TEST(ParticleSummary, PeakTableRowsPerPeakAndNoTableWhenAveragedTestsDisagree) {
  CPartReportOpt options;
  options.SetTestSelection(NPartlib::kSelectFirst);
  CVedezeSummaryDesc s(options, nullptr);
  s.SetDefaults();
  ASSERT_TRUE(s.GetPeakColumns().IsShown());
  // Two columns left out: six of the eight remain.
  s.GetPeakColumns().Columns()[6].Assign(NPartlib::CVariable(14, 0));
  s.GetPeakColumns().Columns()[7].Assign(NPartlib::CVariable(14, 0));
  NPartlib::CPreparedData two;
  two.AddTest(ModesTest({{5.0, 0.4}, {60.0, 0.6}}));
  CReportPageData page(CStr(u"p"));
  auto* table = dynamic_cast<CReportTableData*>(s.AddPeakTable(3, NPartlib::kScaleGeometric, two, page, nullptr, true));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumnCount(), 6u);
  EXPECT_EQ(ColumnTexts(*table, 0), (std::vector<std::string>{"1", "2"}));
  // Amount, mean, its spread over one test, median, standard deviation:
  // the finer mode first.
  const auto number = [&](size_t c, size_t r) { return std::strtod(ColumnTexts(*table, c)[r].c_str(), nullptr); };
  const double amount0 = number(1, 0), amount1 = number(1, 1);
  EXPECT_NEAR(amount0, 0.4, 0.005);
  EXPECT_NEAR(amount1, 0.6, 0.005);
  // On the geometric scale each mode's mean and median are its geometric
  // mean and its standard deviation the spread 1.3.
  for (size_t c : {2, 4}) {
    EXPECT_NEAR(number(c, 0), 5.0, 0.01) << c;
    EXPECT_NEAR(number(c, 1), 60.0, 0.1) << c;
  }
  EXPECT_EQ(number(3, 0), 0.0);
  EXPECT_NEAR(number(5, 0), 1.3, 0.005);
  EXPECT_NEAR(number(5, 1), 1.3, 0.005);
  // Not full, or not shown: no table.
  EXPECT_EQ(s.AddPeakTable(3, NPartlib::kScaleGeometric, two, page, nullptr, false), nullptr);
  // A test with one peak beside one with two: the spread cells say so, and
  // for the average there is no table.
  two.AddTest(ModesTest({{20.0, 1.0}}));
  CReportPageData mixed(CStr(u"m"));
  table = dynamic_cast<CReportTableData*>(s.AddPeakTable(3, NPartlib::kScaleGeometric, two, mixed, nullptr, true));
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(ColumnTexts(*table, 3)[0], CStr(16750u).ToUtf8());
  options.SetTestSelection(NPartlib::kSelectAverage);
  EXPECT_EQ(s.AddPeakTable(3, NPartlib::kScaleGeometric, two, mixed, nullptr, true), nullptr);
  s.GetPeakColumns().SetShown(false);
  options.SetTestSelection(NPartlib::kSelectFirst);
  EXPECT_EQ(s.AddPeakTable(3, NPartlib::kScaleGeometric, two, mixed, nullptr, true), nullptr);
}

TEST(ParticleSummary, PercentilesTheCurveDoesNotReachAreNamedBelowTheTable) {
  CCumulativeVsSize curve(3);
  curve.Assign(3, {0.9, 0.6, 0.3, 0.1}, {1, 2, 4, 8});
  NPartlib::CPreparedData data;
  data.AddTest(NPartlib::CBasePreparedTestData::CreateFromTable(curve, 1.0));
  CPartReportOpt options;
  options.SetTestSelection(NPartlib::kSelectFirst);
  CVedezeSummaryDesc s(options, nullptr);
  s.SetDefaults();
  NPartlib::CSummaryPercentiles& p = s.GetPercentiles();
  p.Enabled = 1;
  for (unsigned i = 0; i < 3; ++i) p.Checked[i] = 1;
  p.Values[0] = DCumulativeValue(0.95);
  p.Values[1] = DCumulativeValue(0.5);
  p.Values[2] = DCumulativeValue(0.05);
  for (bool reached : {false, true}) {
    if (reached) p.Checked[0] = p.Checked[2] = 0;
    CReportPageData page(CStr(u"p"));
    CReportDataItemBase* last = s.AddPercentileTables(3, data, page, nullptr);
    const auto* note = dynamic_cast<const CReportTextData*>(last);
    EXPECT_EQ(note != nullptr, !reached);
    if (!note) continue;
    const std::string text = note->GetText().ToUtf8();
    EXPECT_NE(text.find("0.950"), std::string::npos) << text;
    EXPECT_NE(text.find("0.050"), std::string::npos) << text;
    EXPECT_EQ(text.find("0.500"), std::string::npos) << text;
  }
}

// The summary's options: each statistic by its option label, and with peak
// tables shown the eight peak columns by theirs.
TEST(ParticleSummary, OptionsListTheStatisticsAndThePeakColumnsByTheirLabels) {
  CPartReportOpt options;
  CVedezeSummaryDesc s(options, nullptr);
  s.SetDefaults();
  s.GetStatistics().SetNSigma1(2.0);
  for (bool shown : {true, false}) {
    SCOPED_TRACE(shown);
    s.GetPeakColumns().SetShown(shown);
    CReportPageData page(CStr(u"p"));
    ASSERT_NE(s.BuildOptionsTable(page, true, nullptr), nullptr);
    std::string text;
    for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
      if (const auto* t = dynamic_cast<const CReportTableData*>(it->get()))
        for (uint16_t c = 0; c < t->GetColumnCount(); ++c)
          for (size_t r = 0; r < t->GetColumn(c)->GetData()->GetCount(); ++r)
            text += t->GetColumn(c)->GetCellText(r).ToUtf8() + "\n";
    EXPECT_NE(text.find("Mean + 2.0 sigma\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Sigma on the scale\n"), std::string::npos) << text;
    // The columns of a reset record: peak number, amount, mean, the
    // spread of the mean, ... (texts column by column).
    EXPECT_EQ(text.find("Column 0\nColumn 1\nColumn 2\nColumn 3\n") != std::string::npos, shown) << text;
    EXPECT_EQ(text.find("Peak number\nAmount (") != std::string::npos, shown) << text;
    EXPECT_EQ(text.find("\nSpread of Mean\nMedian\n") != std::string::npos, shown) << text;
  }
}
