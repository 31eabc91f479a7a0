#include "chemi/dynamic/FlowChemSampleInfo.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/Meta.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/ChemiTableRecords.h"

namespace {

using zadtest::CRecordBytes;

std::string CommonBodyV17() { return zadtest::SampleInfoCommonBodyV17(); }

std::string Sto() {
  GasDescription def;
  std::ostringstream os(std::ios::binary);
  def.Save(os);
  return zadtest::StoParametersRecord(2, os.str(), {});
}

// A metal table record: count, reserved, the prototype, the metals.
std::string MetalTableRecord(std::initializer_list<zadtest::SMetalFields> metals) {
  CRecordBytes b;
  b.U8(1).U16(static_cast<uint16_t>(metals.size())).U16(0);
  zadtest::SMetalFields proto;
  proto.name = u"";
  proto.sto = Sto();
  b.Raw(zadtest::MetalRecord(5, proto));
  for (zadtest::SMetalFields m : metals) {
    m.sto = Sto();
    b.Raw(zadtest::MetalRecord(5, m));
  }
  return b.Get();
}

bool LoadFrom(NFlowChem::CSampleInfo& info, const std::string& bytes) {
  std::istringstream is(bytes, std::ios::binary);
  return info.Load(is);
}

TEST(FlowChemSampleInfo, OlderRecordKeepsItsTableAndCurrentOneReadsTheStoredMetals) {
  // Version 17: no metal table; the record keeps the one it had.
  NFlowChem::CSampleInfo info;
  info.GetMetalTable()->Clear();
  info.GetMetalTable()->Append(Metal(CStr(u"Gold")));
  ASSERT_TRUE(LoadFrom(info, CRecordBytes().U8(17).Raw(CommonBodyV17()).Get()));
  EXPECT_EQ(info.GetDescription(), CStr(u"Catalyst A"));
  EXPECT_EQ(info.GetMethodName(), CStr(u"Method 3"));
  ASSERT_EQ(info.GetMetalTable()->GetCount(), 1);
  EXPECT_EQ(info.GetMetalTable()->GetAt(0).name, CStr(u"Gold"));

  // Saved as version 19 with the table, which then reads back.
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(info.Save(os));
  EXPECT_EQ(static_cast<uint8_t>(os.str()[0]), 19);
  NFlowChem::CSampleInfo back;
  ASSERT_TRUE(LoadFrom(back, os.str()));
  ASSERT_EQ(back.GetMetalTable()->GetCount(), 1);
  EXPECT_EQ(back.GetMetalTable()->GetAt(0).name, CStr(u"Gold"));
  EXPECT_EQ(back.GetDescription(), CStr(u"Catalyst A"));

  // A version-19 body (taken from the saved one) with a stored table of
  // one loaded metal made from its layout.
  const std::string common19 = os.str().substr(1, os.str().size() - 1 - 1 - GetSerializedSize(*info.GetMetalTable()));
  zadtest::SMetalFields iron;
  NFlowChem::CSampleInfo stored;
  ASSERT_TRUE(LoadFrom(stored, CRecordBytes().U8(19).Raw(common19).U8(1).Raw(MetalTableRecord({iron})).Get()));
  const std::shared_ptr<MetalTable> t = stored.GetMetalTable();
  ASSERT_EQ(t->GetCount(), 1);
  EXPECT_EQ(t->GetAt(0).name, CStr(u"Iron"));
  EXPECT_EQ(t->GetAt(0).percentOfSample.GetValue(), 2.5);
  EXPECT_EQ(t->GetAt(0).metalAtoms.GetValue(), 2);
  EXPECT_EQ(t->GetAt(0).defaultFactor, 1.5);
  EXPECT_TRUE(t->HasMetalLoading());

  // A stored table without metals reads as the built-in ten.
  NFlowChem::CSampleInfo empty;
  ASSERT_TRUE(LoadFrom(empty, CRecordBytes().U8(19).Raw(common19).U8(1).Raw(MetalTableRecord({})).Get()));
  EXPECT_EQ(empty.GetMetalTable()->GetCount(), 10);

  // Cut inside the metal table: refused, the record back at its defaults.
  const std::string cut = CRecordBytes().U8(19).Raw(common19).U8(1).Raw(MetalTableRecord({iron})).Get();
  NFlowChem::CSampleInfo damaged;
  EXPECT_FALSE(LoadFrom(damaged, cut.substr(0, cut.size() - 20)));
  EXPECT_EQ(damaged.GetMetalTable()->GetCount(), 10);
}

TEST(FlowChemSampleInfo, SharedTableSeesReplacedContentsAndImportedHeader) {
  NFlowChem::CSampleInfo info;
  std::shared_ptr<MetalTable> held = info.GetMetalTable();
  MetalTable other;
  other.Append(Metal(CStr(u"Iridium")));
  info.SetMetalTable(other);
  ASSERT_EQ(held->GetCount(), 1);
  EXPECT_EQ(held->GetAt(0).name, CStr(u"Iridium"));
  info.SetMetalTable(*held);  // onto itself: unchanged
  EXPECT_EQ(held->GetCount(), 1);

  NFlowChem::SImportedHeader h{CStr(u"Z-17"), CStr(u"Run 2"), CStr(u"long text"), 0.125, 4};
  info.TakeImportedHeader(h);
  EXPECT_EQ(info.GetDescription(), CStr(u"Z-17"));
  EXPECT_EQ(info.GetUserText(2), CStr(u"Run 2"));
  EXPECT_EQ(info.GetComment(), CStr(u"long text"));
  EXPECT_DOUBLE_EQ(info.GetSampleMass().GetValue(), 0.125);

  const NMeta::SMeta m = NMeta::Walk(info);
  EXPECT_EQ(m.members.size(), 2u);
}

// The sample information's report lists its loaded metals; every number
// column names its unit in its title: the atomic weight a molar mass, the
// two percentages percent, as the area and the density do.
TEST(FlowChemSampleInfo, MetalReportTableNamesTheUnitOfEveryNumberColumn) {
  NFlowChem::CSampleInfo info;
  MetalTable metals;
  Metal pt(CStr(u"Platinum"));
  pt.atomicWeight = DAtomicWeight(195.09);
  pt.percentOfSample = DPercentOfSample(0.5);
  pt.percentReduced = DPercentReduced(80);
  metals.Append(pt);
  info.SetMetalTable(metals);
  CReportPageData page(CStr(u"p"));
  info.AddReportTable(&page, true, nullptr);
  CReportTableData* table = nullptr;
  for (size_t i = 0; i < page.GetItemCount(); ++i)
    if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i)); t && t->GetColumnCount() == 8) table = t;
  ASSERT_NE(table, nullptr);
  const CStr percent = CStr(10014u);
  const struct {
    int column;
    unsigned title;
    CStr unit;
  } cases[] = {{1, 3190, CStr(u"g/mol")}, {4, 3192, percent}, {5, 3197, percent}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.column);
    EXPECT_EQ(table->GetColumn(c.column)->GetTitleText(true), CStr(c.title) + u" \u0008(" + c.unit + u")");
  }
  EXPECT_EQ(table->GetColumn(1)->GetCellText(0), AtomicWeightFmt().Format(195.09));
  EXPECT_EQ(table->GetColumn(4)->GetCellText(0), PercentOfSampleFmt().Format(0.5));
}

}  // namespace
