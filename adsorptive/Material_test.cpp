#include "adsorptive/Material.h"

#include <gtest/gtest.h>

#include <sstream>

#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"

namespace {

class MaterialTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetSubsetOptionsForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    ResetMaterialRecordForTests();
    CFileManager::Destroy();
  }
  plat::testing::TempDir dir;
  CFileSpec DataDir() { return CFileSpec::FromNative(dir.Path() + "/"); }
};

TEST_F(MaterialTest, CreatedWithTheBuiltInMetalsAndKeptAcrossStarts) {
  CMaterial* m = CreateMaterialRecord(DataDir());
  ASSERT_TRUE(m);
  EXPECT_EQ(CMaterial::ProcessRecord(), m);
  EXPECT_TRUE(CFileSpec::FromNative(dir.File("GASDATA.MDB")).FileExists());
  MetalTable& t = m->Metals().table;
  ASSERT_EQ(t.GetCount(), 10);
  EXPECT_EQ(t.GetAt(6).name, CStr(3166u));
  EXPECT_DOUBLE_EQ(t.GetAt(6).atomicWeight.GetValue(), 195.09);
  EXPECT_DOUBLE_EQ(t.GetAt(6).density.GetValue(), 21.45);
  // Every built-in metal carries the built-in gases in its first slots
  // (hydrogen and oxygen dissociate: factor 2), the rest stay free.
  for (uint16_t m = 0; m < t.GetCount(); ++m) {
    const StoParameters& sto = t.GetAt(m).sto;
    ASSERT_TRUE(sto.HasItems());
    EXPECT_EQ(sto.FindItem(CStr(3277u)), 0);
    EXPECT_EQ(sto.GetItem(0).factor, 2.0);
    EXPECT_EQ(sto.GetItem(0).gas.GetMnemonic(), CStr(3278u));
    EXPECT_EQ(sto.FindItem(CStr(3280u)), 1);
    EXPECT_EQ(sto.GetItem(1).factor, 2.0);
    EXPECT_EQ(sto.FindItem(CStr(3283u)), 2);
    EXPECT_EQ(sto.GetItem(2).factor, 1.0);
    EXPECT_FALSE(sto.GetItem(3).IsSet());
  }
  EXPECT_EQ(t.GetAt(6).LookupStoichiometry(CStr(3277u)), std::make_pair(true, 2.0));
  EXPECT_EQ(t.GetAt(6).ComputeOxideData(CStr(3277u)).defaultFactor, 0);
  EXPECT_FALSE(t.HasMetalLoading());
  EXPECT_FALSE(CMaterial::CanEditMetalTable());
  // An edit saved and read at the next start.
  t.At(2).percentOfSample.SetValue(5);
  t.At(2).metalAtoms.SetValue(2);
  Metal extra(CStr(u"Iron"));
  extra.atomicWeight.SetValue(55.847);
  extra.SetDefaultStoichiometry(1.5);
  t.Append(extra);
  ASSERT_TRUE(m->SaveAs(CFileSpec()));
  ResetMaterialRecordForTests();
  CMaterial* again = CreateMaterialRecord(DataDir());
  ASSERT_TRUE(again->IsValid());
  const MetalTable& b = again->Metals().table;
  ASSERT_EQ(b.GetCount(), 11);
  EXPECT_DOUBLE_EQ(b.GetAt(2).percentOfSample.GetValue(), 5);
  EXPECT_EQ(b.GetAt(2).metalAtoms.GetValue(), 2);
  EXPECT_EQ(b.FindMetal(CStr(u"Iron")), 10);
  EXPECT_EQ(b.FindMetal(CStr(u"IRON")), MetalTable::kNotFound);
  EXPECT_DOUBLE_EQ(b.GetAt(10).defaultFactor, 1.5);
  EXPECT_TRUE(b.HasMetalLoading());
}

// The file is written as the chemisorption family's kind of data; command
// 1185 opens the metal editor only for a record whose file could be read.
TEST_F(MaterialTest, FileKindAndTheEditCommandChecksTheRecord) {
  CMaterial* m = CreateMaterialRecord(DataDir());
  ASSERT_TRUE(m && m->IsValid());
  ASSERT_NE(m->GetSubsetFile(), nullptr);
  EXPECT_EQ(m->GetSubsetFile()->GetAttribute(0), CStr(u"Zadoravo Chemi"));
  ResetMaterialRecordForTests();
  CMaterial* again = CreateMaterialRecord(DataDir());
  ASSERT_TRUE(again && again->IsValid());
  EXPECT_EQ(again->GetSubsetFile()->GetAttribute(0), CStr(u"Zadoravo Chemi")) << "as read back from the file";

  int opened = 0;
  CMaterial::SetMetalTableEditor([&opened] {
    ++opened;
    return true;
  });
  EXPECT_EQ(again->OnEditMetalTable(), 1);
  EXPECT_EQ(opened, 1);
  ResetMaterialRecordForTests();
  // A folder that does not exist: the file can be neither read nor made.
  CMaterial* broken = CreateMaterialRecord(CFileSpec::FromNative(dir.Path() + "/missing/folder/"));
  ASSERT_NE(broken, nullptr);
  EXPECT_FALSE(broken->IsValid());
  EXPECT_EQ(broken->OnEditMetalTable(), 1);
  EXPECT_EQ(opened, 1) << "nothing opened for a record that is not valid";
  CMaterial::SetMetalTableEditor({});
}

TEST(MetalTable, OxideDataAndStoichiometry) {
  Metal fe(CStr(u"Iron"));
  fe.atomicWeight.SetValue(55.847);
  fe.metalAtoms.SetValue(2);
  fe.oxygenAtoms.SetValue(3);
  EXPECT_NEAR(fe.OxideMolecularWeight(), 159.6922, 1e-9);
  fe.SetDefaultStoichiometry(0);
  fe.SetDefaultStoichiometry(-1);
  EXPECT_EQ(fe.defaultFactor, 1.0);
  SMetalOxideData d = fe.ComputeOxideData(CStr(u"Unknown gas"));
  EXPECT_EQ(d.defaultFactor, 1);
  EXPECT_EQ(d.stoichiometryFactor, 1.0);
  GasDescription h2;
  h2.SetName(CStr(u"Hydrogen"));
  // The first slot that names no gas takes it; the same gas again
  // overwrites its slot; with all twelve named, nothing is stored.
  EXPECT_EQ(&fe.sto.SetItem(h2, 2.0), &fe.sto.GetItem(0));
  EXPECT_EQ(&fe.sto.SetItem(h2, 3.0), &fe.sto.GetItem(0));
  EXPECT_EQ(fe.sto.FindItem(CStr(u"Hydrogen")), 0);
  StoParameters full;
  for (int k = 0; k < 12; ++k) {
    GasDescription g;
    g.SetName(CStr(u"Gas ") + CStr(std::to_wstring(k).c_str()));
    full.SetItem(g, 1.0);
  }
  EXPECT_EQ(&full.SetItem(h2, 2.0), &StoParameters::DefaultItem());
  EXPECT_EQ(full.FindItem(CStr(u"Hydrogen")), StoParameters::kNotFound);
  d = fe.ComputeOxideData(CStr(u"Hydrogen"));
  EXPECT_EQ(d.defaultFactor, 0);
  EXPECT_EQ(d.stoichiometryFactor, 3.0);
  EXPECT_DOUBLE_EQ(d.fractionReduced, 1.0);

  // Names that differ only in case share one map entry, the later one's.
  MetalTable t;
  Metal a(CStr(u"Nickel")), b(CStr(u"NICKEL"));
  b.sto.Item(1).gas = h2;
  b.sto.Item(1).factor = 4.0;
  t.Append(a);
  t.Append(b);
  MetalTable::StoMap map = t.RebuildStoichiometryMap();
  EXPECT_EQ(map.size(), 1u);
  t.ApplyStoichiometryMap(map);
  EXPECT_EQ(t.GetAt(0).LookupStoichiometry(CStr(u"Hydrogen")).second, 4.0);
  EXPECT_EQ(t.GetAt(99).name, CStr());  // the prototype
}

TEST(MetalTable, OldMetalRecordsAndDamagedTables) {
  MetalTable db;
  db.Reset();
  SetMetalDatabase(&db);
  // Version 1: 16-byte name, three numbers, no density (from the database).
  auto v1 = [](const std::string& name) {
    std::ostringstream os(std::ios::binary);
    zad::WriteLE<uint8_t>(os, 1);
    std::string n = name;
    n.resize(16, '\0');
    os.write(n.data(), 16);
    for (double v : {58.71, 0.0649, 2.5}) zad::WriteLE(os, v);
    StoParameters sto;
    std::ostringstream so(std::ios::binary);
    SStreamRef ref(&so);
    ::Serialize(ref, sto);
    os << so.str();
    return os.str();
  };
  {
    std::istringstream is(v1(CStr(3164u).ToUtf8()), std::ios::binary);
    Metal m;
    ASSERT_TRUE(m.Load(is));
    EXPECT_DOUBLE_EQ(m.density.GetValue(), 8.902);
    EXPECT_DOUBLE_EQ(m.percentReduced.GetValue(), 100);
    EXPECT_EQ(m.metalAtoms.GetValue(), 1);
    EXPECT_EQ(m.oxygenAtoms.GetValue(), 0);
  }
  {
    std::istringstream is(v1("Unobtainium"), std::ios::binary);
    Metal m;
    ASSERT_TRUE(m.Load(is));
    EXPECT_EQ(m.density.GetValue(), 0);
  }
  SetMetalDatabase(nullptr);
  // A table whose count the stream cannot hold is refused.
  std::ostringstream os(std::ios::binary);
  zad::WriteLE<uint8_t>(os, 1);
  zad::WriteLE<uint16_t>(os, 60000);
  zad::WriteLE<uint16_t>(os, 0);
  Metal proto;
  SStreamRef ref(&os);
  ::Serialize(ref, proto);
  std::istringstream is(os.str(), std::ios::binary);
  MetalTable t;
  EXPECT_FALSE(t.Load(is));
  EXPECT_LT(t.GetCount(), 60000);
}

}  // namespace

#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

std::vector<CStr> Column(const CReportTableData& t, int c) {
  std::vector<CStr> out;
  for (size_t r = 0; r < t.GetColumn(c)->GetData()->GetCount(); ++r) out.push_back(t.GetColumn(c)->GetCellText(r));
  return out;
}

// Iron (2 metal atoms, 3 oxygen) loaded, platinum loaded with a hydrogen
// slot and no density, the rest of the built-in metals unloaded.
MetalTable LoadedTable() {
  MetalTable t;
  t.Reset();
  Metal iron(CStr(u"Iron"));
  iron.atomicWeight.SetValue(55.847);
  iron.metalAtoms.SetValue(2);
  iron.oxygenAtoms.SetValue(3);
  iron.percentOfSample.SetValue(5);
  iron.density.SetValue(7.87);
  t.Append(iron);
  Metal& pt = t.At(6);
  pt.percentOfSample.SetValue(1.5);
  pt.density.SetValue(0);
  GasDescription h2(CStr(u"Hydrogen"), CStr(u"H2"), 1.0, 900);
  pt.sto.Item(0).gas = h2;
  pt.sto.Item(0).factor = 2.0;
  return t;
}

TEST(MetalReport, SampleTableListsOnlyLoadedMetalsWithTheirStoichiometry) {
  CReportPageData page(CStr(u"p"));
  MetalTable none;
  none.Reset();
  EXPECT_EQ(none.AddMetalReportItems(&page, nullptr, true), nullptr);  // nothing loaded: the anchor
  EXPECT_EQ(page.GetItemCount(), 0u);

  const MetalTable t = LoadedTable();
  auto* table = dynamic_cast<CReportTableData*>(t.AddMetalReportItems(&page, nullptr, true));
  ASSERT_NE(table, nullptr);
  // Platinum, its stoichiometry block (blank, heading, its three built-in
  // gases, blank), then iron, which has none.
  const std::vector<CStr> names = Column(*table, 0);
  ASSERT_EQ(names.size(), 8u);
  EXPECT_EQ(names[0], CStr(3166u));
  EXPECT_EQ(names[7], u"Iron");
  const std::vector<CStr> gases = Column(*table, 1);
  EXPECT_EQ(gases[2], CStr(3200u));
  EXPECT_EQ(gases[3], u"Hydrogen");
  EXPECT_EQ(gases[4], CStr(3280u));
  EXPECT_EQ(Column(*table, 2)[3], StoichiometryFactorFmt().Format(2.0));
  EXPECT_EQ(Column(*table, 2)[5], StoichiometryFactorFmt().Format(1.0));
  EXPECT_EQ(Column(*table, 6)[7], MetalAtomsFmt().Format(2));
  // The area's title names the unit its cells are shown in, once.
  const CStr unit = MetalCrossSectAreaFmt().units.GetLabel();
  ASSERT_FALSE(unit.IsEmpty());
  EXPECT_EQ(table->GetColumn(2)->GetTitleText(true), CStr(3172u) + u" \u0008(" + unit + u")");
}

TEST(MetalReport, ResultTableForTheAnalysisGas) {
  CReportPageData page(CStr(u"p"));
  const MetalTable t = LoadedTable();
  CReportStdTable table(&page, CFormattedText(CStr(u"Active metals")), 9, 75, 775);
  t.FillMetalReportTable(table, CStr(u"Hydrogen"));
  CReportTableData* item = table.GetItem();
  ASSERT_NE(item, nullptr);
  const std::vector<CStr> names = Column(*item, 0);
  ASSERT_EQ(names.size(), 2u);
  // Platinum's hydrogen slot gives 2; iron has none and takes its default 1.
  EXPECT_EQ(Column(*item, 6)[0], StoichiometryFactorFmt().Format(2.0));
  EXPECT_EQ(Column(*item, 6)[1], StoichiometryFactorFmt().Format(1.0));
  // The oxide weight: 2 x 55.847 + 3 x 15.9994.
  EXPECT_EQ(Column(*item, 5)[1], AtomicWeightFmt().Format(159.6922));
  // An unknown density is an empty cell.
  EXPECT_TRUE(Column(*item, 8)[0].IsEmpty());
  EXPECT_EQ(Column(*item, 8)[1], MetalDensityFmt().Format(7.87));
  EXPECT_EQ(item->GetColumn(7)->GetTitleText(true),
            CStr(3194u) + u" \u0008(" + MetalCrossSectAreaFmt().units.GetLabel() + u")");
}

}  // namespace
