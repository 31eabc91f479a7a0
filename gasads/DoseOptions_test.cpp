#include "gasads/DoseOptions.h"

#include <gtest/gtest.h>

#include "gasads/GasAdsAnalysisCondTestSupport.h"

using namespace anlcondtest;
using samptest::Bytes;

namespace {

class DoseOptionsTest : public CRecordTest {};

Bytes& Entry(Bytes& b, double p, uint16_t type, double dose, double second, uint8_t v = 2) {
  return b.U8(v).F64(p).U16(type).F64(dose).F64(second);
}

std::unique_ptr<CGasAdsDoseOptEntry> MakeEntry(double p, uint16_t type, double dose = 2.5, double second = 12.0) {
  auto e = std::make_unique<CGasAdsDoseOptEntry>();
  e->EntryPressure = DPressureRel(p);
  e->DoseType = type;
  e->DoseIncrement = DDoseIncrement(dose);
  e->SecondParameter = second;
  return e;
}

}  // namespace

TEST_F(DoseOptionsTest, StoredVersionsReadAndWriteBack) {
  // Version 1: entries only, the range at its defaults.
  Bytes v1;
  v1.U8(1).U16(2);
  Entry(v1, 0.2, 0, 3, 10, 1);
  Entry(v1, 0.6, 1, 1, 40, 1);
  CGasAdsDoseOpt d;
  d.LowPressureRangeOn = 1;
  d.EditMaxVolumeIncrement = 77;  // the edit-only block is never read
  ASSERT_TRUE(LoadFrom(d, v1.str()));
  ASSERT_EQ(2, d.GetCount());
  EXPECT_DOUBLE_EQ(0.6, d.GetEntry(1)->EntryPressure);
  EXPECT_EQ(1, d.GetEntry(1)->DoseType);
  EXPECT_EQ(0, d.LowPressureRangeOn);
  EXPECT_DOUBLE_EQ(0.01, d.LowPressureRangeDose);
  EXPECT_DOUBLE_EQ(999, d.RangeUpperBound);
  EXPECT_DOUBLE_EQ(77, d.EditMaxVolumeIncrement);

  // Version 2 with ten entries: the exact bytes come back, and a new record
  // has the edit-only defaults.
  Bytes v2;
  v2.U8(2).U16(10);
  for (int i = 0; i < 10; ++i) Entry(v2, 0.05 * (i + 1), static_cast<uint16_t>(i % 2), 1 + i, 10 + i);
  v2.U16(1).F64(0.5).F64(1.25).F64(30);
  CGasAdsDoseOpt e;
  ASSERT_TRUE(LoadFrom(e, v2.str()));
  EXPECT_EQ(10, e.GetCount());
  EXPECT_EQ(v2.str(), Saved(e));
  EXPECT_EQ(2u + 10 * 27 + 26 + 1, Saved(e).size());
  CGasAdsDoseOpt copy(e);
  EXPECT_EQ(v2.str(), Saved(copy));
  EXPECT_DOUBLE_EQ(25.0, copy.EditMaxVolumeIncrement);
}

// Eleven entries is more than the record holds: refused with no entries;
// so is a body cut inside an entry.
TEST_F(DoseOptionsTest, ADamagedBodyLeavesNoEntries) {
  Bytes eleven;
  eleven.U8(2).U16(11);
  for (int i = 0; i < 11; ++i) Entry(eleven, 0.1, 0, 1, 1);
  eleven.U16(0).F64(0.01).F64(0).F64(999);
  Bytes cut;
  cut.U8(2).U16(3);
  Entry(cut, 0.1, 0, 1, 1);
  cut.U8(2).F64(0.2);
  for (const std::string& bytes : {eleven.str(), cut.str()}) {
    CGasAdsDoseOpt d;
    ASSERT_TRUE(d.InsertEntry(MakeEntry(0.3, 0), 0));
    EXPECT_FALSE(LoadFrom(d, bytes));
    EXPECT_EQ(0, d.GetCount());
    EXPECT_EQ(nullptr, d.GetEntry(0));
  }
}

TEST_F(DoseOptionsTest, InsertAndRemoveKeepTheOrderAndTheLimit) {
  CGasAdsDoseOpt d;
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.3, 0), 0));
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.1, 0), 0));
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.2, 0), 1));
  EXPECT_FALSE(d.InsertEntry(MakeEntry(0.9, 0), 5));
  EXPECT_DOUBLE_EQ(0.2, d.GetEntry(1)->EntryPressure);
  ASSERT_TRUE(d.RemoveEntry(0));
  EXPECT_DOUBLE_EQ(0.2, d.GetEntry(0)->EntryPressure);
  EXPECT_EQ(nullptr, d.GetEntry(2));
  EXPECT_FALSE(d.RemoveEntry(2));
  while (d.GetCount() < 10) ASSERT_TRUE(d.InsertEntry(MakeEntry(0.5, 0), d.GetCount()));
  EXPECT_FALSE(d.InsertEntry(MakeEntry(0.5, 0), 10));
}

TEST_F(DoseOptionsTest, ListTextsInBothPressureModes) {
  auto dose = MakeEntry(0.76, 0, 2.5);
  const std::string expected = DPressureAbs(760).FormatField().ToUtf8() + " " + DDoseIncrement(2.5).FormatField().ToUtf8();
  EXPECT_EQ(expected, dose->GetListText(true).ToUtf8());
  EXPECT_TRUE(Has(expected, "760.000000")) << expected;
  EXPECT_TRUE(Has(dose->GetListText(false).ToUtf8(), "0.760000000")) << dose->GetListText(false).ToUtf8();
  // Dose type 1 (and any other type) shows the relative form in both modes.
  for (uint16_t type : {1, 2}) {
    auto other = MakeEntry(0.76, type, 2.5, 12.0);
    const std::string abs = other->GetListText(true).ToUtf8();
    EXPECT_EQ(abs, other->GetListText(false).ToUtf8());
    EXPECT_TRUE(Has(abs, "0.760000000\t    \t 12.000")) << abs;
  }
}

// Absolute-mode pressures are reported as the pressures they stand for.
TEST_F(DoseOptionsTest, ReportShowsAbsolutePressuresAndTheRangeWithOption1034) {
  auto plain = Owner({});
  CGasAdsDoseOpt d(plain.get());
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.76, 0, 2.5), 0));
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.5, 1, 2.5, 12), 1));
  ASSERT_TRUE(d.InsertEntry(MakeEntry(0.4, 2), 2));
  std::string text = ReportText([&](CReportPageData* p) { d.AddReportTable(p, nullptr, true, true); });
  EXPECT_TRUE(Has(text, "760.000000")) << text;
  EXPECT_TRUE(Has(text, "(mmHg)")) << text;
  EXPECT_TRUE(Has(text, "12.00")) << text;
  EXPECT_FALSE(HasId(text, 6661)) << text;
  text = ReportText([&](CReportPageData* p) { d.AddReportTable(p, nullptr, false, true); });
  EXPECT_TRUE(Has(text, "0.760000000")) << text;
  EXPECT_FALSE(Has(text, "760.000000")) << text;

  auto ranged = Owner({{1034, true}}, "ranged.smp");
  CGasAdsDoseOpt r(ranged.get());
  text = ReportText([&](CReportPageData* p) { r.AddReportTable(p, nullptr, false, true); });
  EXPECT_TRUE(HasId(text, 6661) && HasId(text, 6663) && HasId(text, 6664)) << text;
  EXPECT_FALSE(HasId(text, 6662)) << text;
  EXPECT_TRUE(Has(text, "Dose Options options")) << text;
}
