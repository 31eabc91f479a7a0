#include "particle/LiquidProperties.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cmath>
#include <sstream>

#include "documents/FileManager.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "tests/RecordBytes.h"

namespace {

using NPartlib::CLiquidFileList;
using NPartlib::CLiquidProperties;
using zadtest::CRecordBytes;

CRecordBytes Rows(CRecordBytes b) {
  return b.F64(20.0).F64(0.9982).F64(1.002).F64(30.0).F64(0.9957).F64(0.7972).F64(40.0).F64(0.9922).F64(0.6527);
}

bool ReadBytes(CLiquidProperties& liquid, const std::string& bytes) {
  std::istringstream in(bytes);
  return liquid.Load(in);
}

TEST(LiquidProperties, EveryStoredLayoutReadsAndRewritesAtTheCurrentOne) {
  struct SCase {
    const char* name;
    std::string bytes;
    uint16_t xray;
  };
  CRecordBytes v1, v2, v3;
  v1.U8(1).Ansi("Water 20-40", 41).U16(1).U8(9).U16(9).U16(9).F64(99).F64(99).F64(99);
  v2.U8(2).Ansi("Water 20-40", 41).U16(1).U8(9).U16(9).U16(9).F64(99).F64(99).F64(99);
  v3.U8(3).Str(u"Water 20-40").U16(1);
  const SCase cases[] = {
      {"v1", Rows(v1).F64(1.1).F64(1.3).Get(), 0},
      {"v2", Rows(v2).F64(1.1).F64(1.3).U16(1).Get(), 1},
      {"v3", Rows(v3).F64(1.1).F64(1.3).U16(1).Get(), 1},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    CLiquidProperties liquid;
    ASSERT_TRUE(ReadBytes(liquid, c.bytes));
    EXPECT_EQ(liquid.Name, CStr(u"Water 20-40"));
    EXPECT_EQ(liquid.PropertyType, 1);
    EXPECT_DOUBLE_EQ(liquid.GetItem(1).Temperature.GetValue(), 30.0);
    EXPECT_DOUBLE_EQ(liquid.GetItem(2).Viscosity.GetValue(), 0.6527);
    EXPECT_DOUBLE_EQ(liquid.FixedDensity.GetValue(), 1.1);
    EXPECT_DOUBLE_EQ(liquid.FixedViscosity.GetValue(), 1.3);
    EXPECT_EQ(liquid.XRayIntensity, c.xray);
    std::ostringstream out;
    ASSERT_TRUE(liquid.Save(out));
    CRecordBytes want;
    want.U8(3).Str(u"Water 20-40").U16(1);
    EXPECT_TRUE(out.str() == Rows(want).F64(1.1).F64(1.3).U16(c.xray).Get());
    CLiquidProperties back;
    ASSERT_TRUE(ReadBytes(back, out.str()));
    EXPECT_EQ(back.Name, liquid.Name);
    EXPECT_EQ(back.XRayIntensity, liquid.XRayIntensity);
  }
}

TEST(LiquidProperties, DamagedRecordsFailAndKeepTheLiquid) {
  CRecordBytes v3;
  v3.U8(3).Str(u"Oil").U16(0);
  const std::string whole = Rows(v3).F64(0.9).F64(2.0).U16(0).Get();
  CRecordBytes nan;
  nan.U8(3).Str(u"Oil").U16(0).F64(std::nan("")).F64(1).F64(1);
  const std::string cases[] = {
      whole.substr(0, whole.size() - 1),         // short by a byte
      whole.substr(0, 20),                        // inside the rows
      CRecordBytes().U8(4).Raw(whole.substr(1)).Get(),  // newer
      CRecordBytes().U8(1).Ansi("short", 20).Get(),     // old name cut off
      nan.Get(),                                  // a temperature that is no number
  };
  for (const std::string& bytes : cases) {
    CLiquidProperties liquid;
    liquid.Name = CStr(u"Kept");
    liquid.FixedDensity.SetValue(1.5);
    EXPECT_FALSE(ReadBytes(liquid, bytes));
    EXPECT_TRUE(std::isfinite(liquid.GetItem(0).Temperature.GetValue()));
  }
}

TEST(LiquidProperties, CurvesPassThroughTheRowsAndFallBackToTheDefaults) {
  CLiquidProperties liquid;
  liquid.PropertyType = CLiquidProperties::kTable;
  for (unsigned i = 0; i < 3; ++i) {
    const auto& row = CLiquidProperties::DefaultRows()[i];
    EXPECT_NEAR(liquid.GetDensityAt(row.Temperature.GetValue()).GetValue(), row.Density.GetValue(), 1e-12);
    EXPECT_NEAR(liquid.GetViscosityAt(row.Temperature.GetValue()).GetValue(), row.Viscosity.GetValue(), 1e-9);
  }
  // Between the rows the curves lie between their neighbours.
  const double rho = liquid.GetDensityAt(29.0).GetValue(), eta = liquid.GetViscosityAt(29.0).GetValue();
  EXPECT_LT(rho, 0.9968);
  EXPECT_GT(rho, 0.9951);
  EXPECT_LT(eta, 0.8737);
  EXPECT_GT(eta, 0.7679);
  // Rows not in rising temperature give the defaults everywhere.
  liquid.Table[1].Temperature.SetValue(26.0);
  EXPECT_DOUBLE_EQ(liquid.GetDensityAt(30.0).GetValue(), 1.0);
  EXPECT_DOUBLE_EQ(liquid.GetViscosityAt(30.0).GetValue(), 1.0);
  // The fixed kind ignores the table.
  liquid.PropertyType = CLiquidProperties::kFixed;
  liquid.FixedDensity.SetValue(0.8);
  EXPECT_DOUBLE_EQ(liquid.GetDensityAt(30.0).GetValue(), 0.8);
  // A row index past the table is a row of defaults.
  EXPECT_DOUBLE_EQ(liquid.GetItem(3).Temperature.GetValue(), 35.0);
}

// The tables of a liquid on a report page, in the order they stand there.
std::vector<const CReportTableData*> LiquidTables(CLiquidProperties& liquid) {
  CReportModel model(CStr(u"Liquid"));
  auto page = model.AddPage(CStr(u"Liquid"));
  liquid.AddReportTable(&model, page.get());
  static std::vector<std::shared_ptr<CReportPageData>> kept;
  kept.push_back(page);
  std::vector<const CReportTableData*> out;
  for (size_t i = 0; i < page->GetItemCount(); ++i)
    if (auto* t = dynamic_cast<const CReportTableData*>(page->GetItem(i))) out.push_back(t);
  return out;
}

TEST(LiquidProperties, ReportTablesOfTheFixedAndTheTableKinds) {
  CLiquidProperties fixed;
  fixed.Name = CStr(u"Ethanol");
  fixed.FixedDensity.SetValue(0.789);
  const auto one = LiquidTables(fixed);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0]->GetColumnCount(), 2u);
  EXPECT_EQ(one[0]->GetColumn(1)->GetData()->GetCount(), 4u);  // name, kind, viscosity, density
  EXPECT_EQ(one[0]->GetColumn(1)->GetCellText(0), CStr(u"Ethanol"));

  // The table kind of a liquid file: its three rows, then the curves at T0,
  // every whole degree up to T2 and T2 (26, 27 ... 37, 38: 13 rows).
  CLiquidProperties table;
  table.PropertyType = CLiquidProperties::kTable;
  const auto three = LiquidTables(table);
  ASSERT_EQ(three.size(), 3u);
  ASSERT_EQ(three[1]->GetColumnCount(), 3u);
  EXPECT_EQ(three[1]->GetColumn(0)->GetData()->GetCount(), 3u);
  EXPECT_EQ(three[2]->GetColumn(0)->GetData()->GetCount(), 13u);
  EXPECT_NE(three[2]->GetColumn(1)->GetCellText(0).ToUtf8().find("0.9968"), std::string::npos)
      << three[2]->GetColumn(1)->GetCellText(0).ToUtf8();
  EXPECT_NE(three[2]->GetColumn(2)->GetCellText(12).ToUtf8().find("0.681"), std::string::npos)
      << three[2]->GetColumn(2)->GetCellText(12).ToUtf8();
}

TEST(LiquidFiles, NewNamesSkipExistingFilesAndGiveUpAfter400) {
  plat::testing::TempDir dir;
  CFileSpec folder = CFileSpec::FromNative(dir.File("liquids") + "/");
  plat::MakeDirs(dir.File("liquids"));
  CLiquidFileList list;
  plat::WriteFileAtomic(dir.File("liquids/LIQP0000.LIQ"), "x");
  EXPECT_EQ(list.NewLiquidFileName(folder).GetFileName(), CStr(u"LIQP0001.LIQ"));
  list.ResetCounterForTests();
  for (int i = 0; i < 400; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "liquids/LIQP%04d.LIQ", i);
    plat::WriteFileAtomic(dir.File(name), "x");
  }
  EXPECT_TRUE(list.NewLiquidFileName(folder).IsEmpty());
}

TEST(LiquidFiles, DeleteFailuresNameTheirCause) {
  EXPECT_EQ(NPartlib::DeleteErrorMessageId(EACCES), IDS_LIQUID_DELETE_DENIED);
  EXPECT_EQ(NPartlib::DeleteErrorMessageId(EPERM), IDS_LIQUID_DELETE_DENIED);
  EXPECT_EQ(NPartlib::DeleteErrorMessageId(ENOENT), IDS_LIQUID_DELETE_NOT_FOUND);
  EXPECT_EQ(NPartlib::DeleteErrorMessageId(EIO), IDS_LIQUID_DELETE_FAILED);
}

TEST(LiquidFiles, SavedLiquidsAreListedByTheirNamesAndDeleted) {
  plat::testing::TempDir dir;
  plat::MakeDirs(dir.File("liquids"));
  const CFileSpec folder = CFileSpec::FromNative(dir.File("liquids") + "/");
  CFileManager::Create(CStr(u"Zadoravo"));
  {
    CLiquidFileList list;
    CLiquidProperties water;
    water.Name = CStr(u"Water");
    ASSERT_TRUE(list.Save(water, folder));
    CLiquidProperties oil;
    oil.Name = CStr(u"Oil");
    ASSERT_TRUE(list.Save(oil, folder));
    list.Refill(folder);
    ASSERT_EQ(list.Entries().size(), 2u);
    EXPECT_EQ(list.Entries()[0].name, CStr(u"Oil"));
    const CFileSpec waterFile = list.FindLiquidFile(CStr(u"Water"));
    ASSERT_FALSE(waterFile.IsEmpty());
    {
      CLiquidProperties back(waterFile, HRX_READER);
      EXPECT_EQ(back.Name, CStr(u"Water"));
    }
    EXPECT_TRUE(list.Delete(CStr(u"Water")));
    EXPECT_FALSE(waterFile.FileExists());
    EXPECT_TRUE(list.FindLiquidFile(CStr(u"Water")).IsEmpty());
  }
  CFileManager::Destroy();
}

}  // namespace
