// The sample-information table of a particle sample's report header: user
// texts while their option word is 0, user parameters while their flag is
// 0, and the row saying whether the data were analysed or entered.
#include "particle/ParticleSampleInfo.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

// The header table's rows as (label, value) pairs.
std::vector<std::pair<std::string, std::string>> HeaderRows(const CParticleSampleInfo& info) {
  CReportModel model(CStr(u"Header"));
  auto page = model.AddPage(CStr(u"Header"));
  info.AddHeaderTable(*page, nullptr, true);
  std::vector<std::pair<std::string, std::string>> rows;
  for (size_t i = 0; i < page->GetItemCount(); ++i) {
    auto* t = dynamic_cast<const CReportTableData*>(page->GetItem(i));
    if (!t || t->GetColumnCount() < 2) continue;
    for (size_t r = 0; r < t->GetColumn(1)->GetData()->GetCount(); ++r)
      rows.emplace_back(t->GetColumn(0)->GetCellText(r).ToUtf8(), t->GetColumn(1)->GetCellText(r).ToUtf8());
  }
  return rows;
}

}  // namespace

TEST(ParticleSampleInfoHeader, RowsFollowTheFlagsAndTheEntryMode) {
  struct SCase {
    const char* what;
    uint16_t entryMode;
    std::vector<int16_t> flags;     // of the three parameters
    uint16_t optionOfText2;
    std::vector<std::string> labels;  // the rows' labels, in order
    std::string mode;                 // the last row's value
  } cases[] = {
      {"analysed, every parameter shown", 0, {0, 0, 0}, 0,
       {"Operator", "Lot", "Batch", "Cell", "Filter", "Dispersant", "Data"}, "Automatic"},
      {"entered, flags 1 and -1 hidden", 1, {1, 0, -1}, 0,
       {"Operator", "Lot", "Batch", "Filter", "Data"}, "Entered"},
      {"entered, flag 2 and text 2 hidden", 1, {0, 2, 0}, 3, {"Operator", "Batch", "Cell", "Dispersant", "Data"},
       "Entered"},
      {"every parameter hidden", 0, {1, 1, 1}, 0, {"Operator", "Lot", "Batch", "Data"}, "Automatic"},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    CParticleSampleInfo info;
    const char* textLabels[] = {"Operator", "Lot", "Batch"};
    for (int n = 1; n <= 3; ++n) {
      info.SetUserTextLabel(n, CStr::FromUtf8(textLabels[n - 1]));
      info.SetUserText(n, CStr::FromUtf8(std::string("text ") + std::to_string(n)));
      info.SetUserTextOption(n, 0);
    }
    info.SetUserTextOption(2, c.optionOfText2);
    // Text 4 is kept out by its option word.
    info.SetUserTextLabel(4, CStr(u"Hidden text"));
    info.SetUserTextOption(4, 1);
    CUserParameterList& params = info.GetUserParameters();
    ASSERT_EQ(params.GetCount(), 3u);
    const char* names[] = {"Cell", "Filter", "Dispersant"};
    for (size_t i = 0; i < 3; ++i) {
      params[i].Name = CStr::FromUtf8(names[i]);
      params[i].Value = 1.23456 + static_cast<double>(i);
      params[i].DisplayFlag = c.flags[i];
    }
    info.SetEntryMode(c.entryMode);
    const auto rows = HeaderRows(info);
    std::vector<std::string> labels;
    for (const auto& [label, value] : rows) labels.push_back(label);
    EXPECT_EQ(labels, c.labels);
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back().second, c.mode);
    // A parameter shown reads with three decimals.
    const char* shownValues[] = {"1.235", "2.235", "3.235"};
    for (const auto& [label, value] : rows)
      for (size_t i = 0; i < 3; ++i) {
        if (label == names[i]) {
          EXPECT_EQ(value, shownValues[i]) << label;
        }
      }
  }
}

// An entry mode other than 0 and 1 names no text: the row is there, empty.
TEST(ParticleSampleInfoHeader, AnUnknownEntryModeLeavesTheDataRowEmpty) {
  CParticleSampleInfo info;
  info.SetEntryMode(2);
  EXPECT_EQ(info.GetEntryModeTextId(), 0u);
  const auto rows = HeaderRows(info);
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back().first, "Data");
  EXPECT_EQ(rows.back().second, "");
}
