#include "gasads/GasAdsReportOpt.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/PressureRange.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "reports/framework/ReportType.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

namespace {

// Detached holders of the given report-list ids.
struct Prototypes {
  CReportListBase list;
  explicit Prototypes(std::initializer_list<ReportID> ids = {100, 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,
                                                              124}) {
    list.SetOwnsItems(1);
    for (ReportID id : ids)
      list.Add(new CGasAdsReportTypeHolder({u"T", static_cast<EFMDataID>(200 + id), id, 5000u + id},
                                           static_cast<CCoordSubset*>(nullptr)));
  }
};

std::vector<ReportID> Selected(const CReportOptionsBase& o) {
  return std::vector<ReportID>(o.GetSelectedIds().begin(), o.GetSelectedIds().begin() + o.GetSelectedCount());
}

std::vector<uint8_t> Block(size_t size, std::initializer_list<size_t> setBytes) {
  std::vector<uint8_t> b(size, 0);
  for (size_t at : setBytes) b[at] = 1;
  return b;
}

using Ids = std::vector<ReportID>;

}  // namespace

TEST(GasAdsReportOpt, MgdSelections) {
  struct {
    std::initializer_list<size_t> set;
    uint8_t poreBits;
    Ids expected;
  } cases[] = {
      {{}, 0, {102, 100}},
      {{8296, 8297, 8299}, 0, {102, 103, 104, 105, 100}},
      {{}, 3, {102, 100}},  // 8349 clear: no pore reports whatever 8372 holds
      {{8349}, 1, {102, 106, 100}},
      {{8349}, 2, {102, 107, 100}},
      {{8349}, 3, {102, 106, 107, 100}},
  };
  for (const auto& c : cases) {
    Prototypes p;
    CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
    o.SelectReport(109);  // emptied first
    std::vector<uint8_t> record = Block(CGasAdsReportOpt::kMgdRecordSize, c.set);
    record[8372] = c.poreBits;
    ASSERT_TRUE(o.ImportMgdReportSelection(nullptr, record));
    EXPECT_EQ(c.expected, Selected(o)) << int(c.poreBits);
  }
}

TEST(GasAdsReportOpt, SmSelections) {
  struct {
    std::initializer_list<size_t> set;
    Ids expected;
  } cases[] = {
      {{66, 68, 88, 90}, {}},  // byte 38 clear: neither BET nor Langmuir
      {{36}, {102}},
      {{37, 38, 66}, {102, 103}},
      {{38, 68}, {103}},
      {{38, 88}, {104}},
      {{38, 90}, {104}},
      {{38, 66, 90}, {103, 104}},
      {{38}, {}},
      {{39, 40, 41, 42, 43}, {105, 108, 109, 110, 100}},
  };
  for (const auto& c : cases) {
    Prototypes p;
    CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
    o.SelectReport(107);
    ASSERT_TRUE(o.ImportSmReportSelection(nullptr, Block(CGasAdsReportOpt::kSmBlockSize, c.set)));
    EXPECT_EQ(c.expected, Selected(o));
  }
}

TEST(GasAdsReportOpt, SmTitleTranspirationAndDiameter) {
  Prototypes p;
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  struct {
    float diameter;
    uint8_t flag;
    double expected;
  } cases[] = {{4.0f, 1, 4.0}, {0.5f, 0, 4.0}, {12.5f, 1, 4.0}, {12.0f, 1, 12.0}, {1.0f, 0, 1.0}};
  for (const auto& c : cases) {
    std::vector<uint8_t> block = Block(CGasAdsReportOpt::kSmBlockSize, {});
    std::memcpy(block.data(), "Zeolite 13X", 11);
    block[25] = c.flag;
    std::memcpy(block.data() + 26, &c.diameter, 4);
    ASSERT_TRUE(o.ImportSmReportSelection(nullptr, block));
    EXPECT_EQ(CStr(u"Zeolite 13X"), o.GetDescription());
    EXPECT_EQ(c.flag ? 1 : 0, o.GetTranspirationCorrection());
    EXPECT_DOUBLE_EQ(c.expected, o.GetTubeDiameter()) << c.diameter;
  }
  // A title filling all 25 bytes ends at the first setting.
  std::vector<uint8_t> block = Block(CGasAdsReportOpt::kSmBlockSize, {});
  std::memset(block.data(), 'A', 25);
  block[25] = 1;
  ASSERT_TRUE(o.ImportSmReportSelection(nullptr, block));
  EXPECT_EQ(CStr(std::u16string(25, u'A')), o.GetDescription());
}

TEST(GasAdsReportOpt, SiSelections) {
  struct {
    std::initializer_list<size_t> set;
    Ids expected;
  } cases[] = {
      {{52, 53, 70, 71}, {}},
      {{25}, {102}},
      {{26, 27, 53, 70}, {102, 103, 104}},
      {{28, 29, 30, 33}, {105, 106, 107, 100}},
  };
  for (const auto& c : cases) {
    Prototypes p;
    CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
    o.SetTranspirationCorrection(1);
    std::vector<uint8_t> block = Block(CGasAdsReportOpt::kSiBlockSize, c.set);
    std::memcpy(block.data(), "SI run", 6);
    ASSERT_TRUE(o.ImportSiReportSelection(nullptr, block));
    EXPECT_EQ(c.expected, Selected(o));
    EXPECT_EQ(0, o.GetTranspirationCorrection());
    EXPECT_EQ(CStr(u"SI run"), o.GetDescription());
  }
}

TEST(GasAdsReportOpt, HishSelectionsAndShortBlocks) {
  // What the import asks of the user-defined and Langmuir types.
  std::vector<ReportID> udr;
  double udrTop = -1, limit = -1;
  bool udrAbsolute = false;
  CGasAdsReportOpt::SetHishImportHooks({[&](CReportType& t, const CPressureRange& r) {
                                          udr.push_back(t.GetReportListId());
                                          udrTop = r.GetUpper();
                                          udrAbsolute = r.IsAbsolute();
                                        },
                                        [&](CReportType& t, double p) {
                                          EXPECT_EQ(104, t.GetReportListId());
                                          limit = p;
                                        }});
  Prototypes p;
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  o.ImportHishReportSelection(nullptr, true, 2500);
  EXPECT_EQ((Ids{102, 103, 104}), Selected(o));
  EXPECT_TRUE(udr.empty()) << "with a Po the user-defined report keeps its range";
  EXPECT_DOUBLE_EQ(2500, limit);
  o.ImportHishReportSelection(nullptr, false, 30000);
  EXPECT_EQ((Ids{102, 104}), Selected(o));
  EXPECT_EQ((Ids{124}), udr);
  EXPECT_DOUBLE_EQ(380000, udrTop);
  EXPECT_TRUE(udrAbsolute);
  EXPECT_DOUBLE_EQ(30000, limit);
  CGasAdsReportOpt::SetHishImportHooks({});

  // A block too short for its settings changes nothing.
  o.SetDescription(CStr(u"kept"));
  EXPECT_FALSE(o.ImportMgdReportSelection(nullptr, Block(CGasAdsReportOpt::kMgdRecordSize - 1, {})));
  EXPECT_FALSE(o.ImportSmReportSelection(nullptr, Block(CGasAdsReportOpt::kSmBlockSize - 1, {36})));
  EXPECT_FALSE(o.ImportSiReportSelection(nullptr, Block(0, {})));
  EXPECT_EQ((Ids{102, 104}), Selected(o));
  EXPECT_EQ(CStr(u"kept"), o.GetDescription());
}

TEST(GasAdsReportOpt, AnIdTheListLacksIsNotSelected) {
  Prototypes p({100, 102, 104});  // no BET
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  ASSERT_TRUE(o.ImportMgdReportSelection(nullptr, Block(CGasAdsReportOpt::kMgdRecordSize, {8296, 8297})));
  EXPECT_EQ((Ids{102, 104, 100}), Selected(o));
}

TEST(GasAdsReportOpt, TranspirationRowsFollowTheModelAndTheFlag) {
  struct {
    bool option;
    uint16_t flag;
    std::vector<std::u16string> labels;
  } cases[] = {
      {false, 1, {}},
      {true, 0, {CStr(6842u).Std()}},
      {true, 1, {CStr(6842u).Std(), CStr(6840u).Std()}},
  };
  for (const auto& c : cases) {
    Prototypes p;
    CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
    o.SetSubsetOptions({{CGasAdsReportOpt::kTranspirationOption, c.option}});
    o.SetTranspirationCorrection(c.flag);
    o.SetTubeDiameter(4.5);
    CReportOptionsTable table(nullptr, CFormattedText(CStr()), 75, 775);
    o.AddOptionRows(table);
    CReportTableData* item = table.GetItem();
    std::vector<std::u16string> labels;
    if (item && item->GetColumnCount() > 0)
      for (size_t r = 0; r < item->GetColumn(0)->GetData()->GetCount(); ++r)
        labels.push_back(item->GetColumn(0)->GetCellText(r).Std());
    EXPECT_EQ(c.labels, labels) << c.option << c.flag;
    if (labels.size() == 2) {
      EXPECT_EQ(CStr(10348u), item->GetColumn(1)->GetCellText(0));
      const std::u16string value = item->GetColumn(1)->GetCellText(1).Std();
      EXPECT_NE(std::u16string::npos, value.find(u"4.50")) << CStr(value).ToUtf8();
      EXPECT_NE(std::u16string::npos, value.find(CStr(10282u).Std()));
    } else if (labels.size() == 1) {
      EXPECT_EQ(CStr(10349u), item->GetColumn(1)->GetCellText(0));
    }
  }
}

TEST(GasAdsReportOpt, FactoryNeedsTheRegisteredList) {
  // No file subsystem, no list 300: no record.
  EXPECT_EQ(nullptr, CreateGasAdsReportOpt(CFileSpec(u"C:\\x.rpo"), HRX_READER));
  Prototypes p;
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(304, o.GetTypeId());
  EXPECT_EQ(p.list.GetCount(), o.GetReports().GetCount());
  EXPECT_FALSE(o.CreateFullEditor(nullptr));  // no window layer installed
}

#include "core/Meta.h"

TEST(GasAdsReportOpt, DescribedAsOneRecordOfItsBase) {
  Prototypes p;
  CGasAdsReportOpt o(p.list, static_cast<CCoordSubset*>(nullptr));
  o.SetTranspirationCorrection(1);
  NMeta::SMeta m = NMeta::Walk(o);
  ASSERT_EQ(1u, m.members.size());
  EXPECT_EQ(CStr(3437u), m.members[0].label);
  ASSERT_EQ(9u, m.members[0].members.size());
  EXPECT_EQ(CStr(8766u), m.members[0].members[7].label);
  EXPECT_EQ(CStr(u"1"), m.members[0].members[7].value);
}
