// The collected data beyond its body and reduction: reflection, the report
// rows, the conversions of older instrument records and the upgrades of
// older stored versions.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <ctime>
#include <sstream>
#include <stdexcept>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "core/Meta.h"
#include "core/ProgramLocale.h"
#include "core/UnitTypes.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsCollectedDataTestSupport.h"
#include "gasads/GasAdsTestSupport.h"
#include "gasads/FreeSpaceOptions.h"
#include "gasads/IsothermImport.h"
#include "models/FreeSpace.h"
#include "models/GasLaw.h"
#include "models/PoAndT.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTextExport.h"

using cdtest::CReducible;
using cdtest::SSetup;

namespace {

struct CNoSample : CGadSampleSource {
  CFileSpec GetFileSpec() const override { return CFileSpec(); }
  CStr GetDescription() const override { return CStr(); }
  CReportOptionsBase* GetReportOptions() const override { return nullptr; }
  const CReportListBase* GetReportList() const override { return nullptr; }
  CGasCollPressTable* GetCollectedPressTable() override { return nullptr; }
};

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  c.Save(os);
  return os.str();
}

TEST(CollectedDataRecords, ReflectionListsTheMembersAndTheMatrixBySize) {
  CReducible r;
  r.data.SetFSFactor(0.0042);
  CNumMatrix<double> s(3, 2, 1.0);
  r.data.SetMassSpectrometerData({28, 32}, s);
  const NMeta::SMeta m = NMeta::Walk(r.data);
  ASSERT_EQ(m.members.size(), 10u);
  EXPECT_EQ(m.members[3].value, CStr(u"0.0042"));
  EXPECT_EQ(m.members[6].value, CStr(u"rows=3 cols=2"));
  EXPECT_EQ(m.members[6].label, CStr(u"Mass spectrometer signals (Mass spectrometer channels)"));
  EXPECT_EQ(m.members[7].members.size(), 2u);  // the masses
}

// The rows of the free-space table by type: labels as the table shows them.
std::vector<std::string> FreeSpaceRows(CGasAdsCollectedData& d) {
  CReportPageData page(CStr(u"p"));
  auto* item = dynamic_cast<CReportTableData*>(d.AddFreeSpaceRows(&page, nullptr, true));
  std::vector<std::string> labels;
  if (!item || item->GetColumnCount() < 1) return labels;
  for (const CFormattedText& t : item->GetColumn(0)->GetData()->GetTexts()) labels.push_back(t.GetText().ToUtf8());
  return labels;
}

TEST(CollectedDataRecords, FreeSpaceRowsByType) {
  struct Case {
    uint16_t type;
    bool option1031;
    size_t rows;
  } cases[] = {{0, false, 3}, {0, true, 2}, {1, false, 3}, {1, true, 3}, {2, false, 3}, {2, true, 2},
               {4, false, 3}, {4, true, 3}, {5, true, 3}, {6, false, 2}, {7, false, 1}, {9, false, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + (c.option1031 ? " with 1031" : ""));
    SSetup s;
    s.method = c.type;
    if (c.option1031) s.options = {{CGasAdsCollectedData::kOptionNonIdealDoses, true}};
    CReducible r(s);
    EXPECT_EQ(FreeSpaceRows(r.data).size(), c.rows);
  }
  // The port volume row comes with option 8210.
  SSetup s;
  s.options = {{CGasAdsCollectedData::kOptionPortVolume, true}};
  CReducible r(s);
  EXPECT_EQ(FreeSpaceRows(r.data).size(), 4u);
}

// A quasi-equilibrium free space lists the amounts dosed with the pressures;
// the report shows the amounts in the user's amount unit and names it.
TEST(CollectedDataRecords, TheQuasiEquilibriumAmountsCarryTheUsersUnit) {
  SSetup s;
  s.method = kFreeSpaceQuasiEquilibrium;
  CReducible r(s);
  r.data.GetFreespace().table.Add(CQuasiPavrunePoint(1.5, 700, 0));
  r.data.GetFreespace().table.Add(CQuasiPavrunePoint(2.25, 710, 10));
  const int32_t amount = UnitSelection_GasAdsorbed()->GetCurrent();
  struct SCase {
    int32_t unit;
    unsigned label;
    const char* locale;
    std::vector<std::string> cells;
  } cases[] = {
      {27, 10104, "C", {"1.500", "2.250"}},
      {26, 10102, "C", {"0.0669", "0.1004"}},
      {26, 10102, "de_DE.UTF-8", {"0,0669", "0,1004"}},
  };
  const std::locale program = ProgramLocale();
  for (const SCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.unit) + " " + c.locale);
    try {
      SetProgramLocale(std::locale(c.locale));
    } catch (const std::runtime_error&) {
      ADD_FAILURE() << c.locale << " is not installed (scripts/setup.sh installs it)";
      continue;
    }
    UnitSelection_GasAdsorbed()->Select(c.unit);
    CReportModel model(CStr(u"quasi"));
    auto page = model.AddPage(CStr(u"quasi"));
    r.data.AddReportTable(page.get(), nullptr,
                          CGasAdsCollectedData::kReportConditions | CGasAdsCollectedData::kReportNoPoints, true);
    CReportTableData* quasi = nullptr;
    for (size_t i = 0; i < page->GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTableData*>(page->GetItem(i)); t && t->GetTitleText() == CStr(7129u)) quasi = t;
    ASSERT_NE(quasi, nullptr);
    ASSERT_EQ(quasi->GetColumnCount(), 4u);
    const CStr unit(c.label);
    EXPECT_EQ(quasi->GetColumn(3)->GetTitleText(true), CStr(7132u) + u" \u0008(" + unit + u")");
    for (size_t i = 0; i < 2; ++i) {
      CStr cell = quasi->GetColumn(3)->GetCellText(i);
      cell.Trim();
      EXPECT_EQ(cell.ToUtf8(), c.cells[i]) << i;
    }
    // The page as text: the column's title names the unit (wrapped at its
    // blanks to the cells' width), the cells read in it.
    const std::string text = CStr(BuildReportModelText(model)).ToUtf8();
    for (const CStr& word : TokenizeText(CStr(u"(") + unit + u")", CStr(u" ")))
      EXPECT_NE(text.find(word.ToUtf8()), std::string::npos) << word.ToUtf8() << "\n" << text;
    for (const std::string& cell : c.cells) EXPECT_NE(text.find(cell), std::string::npos) << cell << "\n" << text;
  }
  SetProgramLocale(program);
  UnitSelection_GasAdsorbed()->Select(amount);
}

TEST(CollectedDataRecords, ReportTableLeavesTheStoredRowsAlone) {
  CReducible r;
  r.data.GetPressTable().FillFromLists({76, 152, 304}, {0, 0, 0}, {0, 0, 0}, {80, 95, 110}, 2);
  r.data.SetOrigin(CStr(u"SN 7"));
  const std::string before = Saved(r.data);
  CReportPageData page(CStr(u"p"));
  CReportDataItemBase* last = r.data.AddReportTable(&page, nullptr, CGasAdsCollectedData::kReportSummary, true);
  EXPECT_NE(last, nullptr);
  EXPECT_GE(page.GetItemCount(), 2u);  // the summary and the points table
  auto* summary = dynamic_cast<CReportTableData*>(page.GetItem(0));
  ASSERT_NE(summary, nullptr);
  EXPECT_EQ(summary->GetColumn(0)->GetData()->GetCount(), 6u);
  EXPECT_EQ(Saved(r.data), before);
}

// An older kind-1 record with its texts in place.
std::string Kind1Record() {
  std::string rec = gasadstest::Fixture("kind1.bin");
  auto put = [&](size_t at, const char* text) { std::memcpy(&rec[at], text, std::strlen(text) + 1); };
  const int16_t kind = 1;
  std::memcpy(&rec[144], &kind, 2);
  put(148, "ASAP-9");
  put(8381, "SN 41");
  put(8556, "14:05:30");
  put(8566, "03/07/98");
  put(8576, "16:00:00");
  put(8586, "03/07/98");
  return rec;
}

TEST(CollectedDataRecords, AnOlderKindOneRecordBecomesRowsWhoseDosesGiveTheQuantitiesBack) {
  const std::string rec = Kind1Record();
  const COldRecord bytes(reinterpret_cast<const uint8_t*>(rec.data()), rec.size());
  CGasCollPressTable reference(nullptr);
  ASSERT_EQ(reference.ImportRecordKind1(bytes), CGasCollPressTable::kImportOk);
  ASSERT_GT(reference.Points().GetCount(), 2);

  CReducible r;
  r.data.SetComment(CStr(u"old"));
  r.data.ConvertOldRecord(CStr(), bytes);
  EXPECT_EQ(r.data.GetDriverName(), CStr(u"ASAP-9"));
  EXPECT_EQ(r.data.GetOrigin(), CStr(u"SN 41"));
  EXPECT_EQ(r.data.GetDataCode(), 20);
  EXPECT_EQ(r.data.GetFlagWord(), 1);
  EXPECT_EQ(r.data.GetFSFactor(), CGasAdsCollectedData::kConstructedFSFactor);
  EXPECT_TRUE(r.data.GetComment().IsEmpty());
  EXPECT_EQ(r.data.GetStartTime().ToTime(), NIsothermImport::ParseOldDateTime("03/07/98", "14:05:30", true));
  ASSERT_EQ(r.data.GetRowCount(), reference.Points().GetCount());
  CNoSample source;
  GAD gad(source);
  r.data.FillGAD(gad);
  for (uint16_t i = 0; i < reference.Points().GetCount(); ++i) {
    const double q = reference.Points().GetRow(i).Value(4);
    EXPECT_NEAR(gad.MainIsotherm().GetRow(i).Value(4), q, 1e-9 * std::max(1.0, std::fabs(q))) << i;
  }
}

TEST(CollectedDataRecords, AnOlderPoListIsBoundedByItsRecord) {
  std::string rec = gasadstest::Fixture("kind2_relative.bin");
  rec[0] = 1;  // a Po list follows
  const uint16_t count = 30000;
  std::memcpy(&rec[2950], &count, 2);
  for (int i = 0; i < 20; ++i) {
    const float po = 750.0f + static_cast<float>(i);
    const uint16_t minute = static_cast<uint16_t>(10 * i);
    std::memcpy(&rec[2952 + 4 * i], &po, 4);
    std::memcpy(&rec[3032 + 2 * i], &minute, 2);
  }
  const std::string cut = rec.substr(0, 2952 + 4 * 7);  // a record that ends inside the list
  for (const std::string* r : std::vector<const std::string*>{&rec, &cut}) {
    CReducible d;
    d.data.ConvertVorbKwezRecord(CStr(), COldRecord(reinterpret_cast<const uint8_t*>(r->data()), r->size()));
    EXPECT_EQ(d.data.GetDriverName(), CStr(u"Vorb/Kwez"));
    EXPECT_LE(d.data.GetPoAndT().Series1.GetCount(), r == &rec ? 20u : 7u);
    EXPECT_EQ(d.data.GetMode(), 1);
  }
  // The entered form of the same record.
  CReducible e;
  e.data.ConvertEnteredVorbKwezRecord(CStr(), COldRecord(reinterpret_cast<const uint8_t*>(rec.data()), rec.size()));
  EXPECT_EQ(e.data.GetDriverName(), CStr(u"OskavelDriver"));
  EXPECT_EQ(e.data.GetOrigin(), CStr(u"ENTERED"));
  EXPECT_EQ(e.data.GetMode(), 9);
}

// The free space of an SM record: the analysis block's flag says whether it
// was measured, and only then do the two values after it become the measured
// free space; entered data carry none whatever the flag says.
TEST(CollectedDataRecords, AnSmRecordsFreeSpaceFollowsItsMeasuredFlag) {
  struct {
    uint8_t state;
    uint8_t flag;
    float cold, warm;
    bool measured;
  } cases[] = {
      {3, 1, 0.25f, 0.08f, true}, {3, 7, 0.3f, 0.1f, true}, {3, 0, 15.0f, 40.0f, false},
      {4, 1, 0.25f, 0.08f, false},
  };
  for (const auto& c : cases) {
    std::string rec(3072, '\0');
    rec[0] = static_cast<char>(c.state);
    rec[612 + 0x49] = static_cast<char>(c.flag);
    std::memcpy(&rec[686], &c.cold, 4);
    std::memcpy(&rec[690], &c.warm, 4);
    CReducible d;
    d.data.ConvertVorbMRecord(CStr(), COldRecord(reinterpret_cast<const uint8_t*>(rec.data()), rec.size()));
    const CGasCollFreespace& fs = d.data.GetFreespace();
    const std::string what = std::to_string(c.state) + " flag " + std::to_string(c.flag);
    EXPECT_EQ(fs.method, c.measured ? kFreeSpaceMeasured : kFreeSpaceEntered) << what;
    EXPECT_EQ(fs.measuredColdPresent, c.measured ? c.flag : 0) << what;
    EXPECT_EQ(fs.measuredWarmPresent, c.measured ? c.flag : 0) << what;
    if (c.measured) {
      EXPECT_NEAR(fs.measuredCold.GetValue(), c.cold * 273.15f, 1e-3) << what;
      EXPECT_NEAR(fs.measuredWarm.GetValue(), c.warm * 273.15f, 1e-3) << what;
    }
  }
}

TEST(CollectedDataRecords, UpgradesOfOlderVersions) {
  const std::vector<double> p = {40, 120, 300, 600}, zero(4, 0.0), dosed = {60, 80, 100, 120};
  // Doses of the older meaning become those the option-1031 reduction reads:
  // it then gives the quantities the older computation gave.
  SSetup s;
  s.options = {{CGasAdsCollectedData::kOptionNonIdealDoses, true}};
  CReducible r(s);
  CAdsorptiveDataSubset adsorptive;
  adsorptive.GetNonIdealityRef() = DNonIdeality(6.6e-5);
  r.data.SetAdsorptive(&adsorptive);
  r.data.GetFreespace().portVolume = DPortVolume(0);
  r.data.GetPressTable().FillFromLists(p, zero, zero, dosed, 3);
  std::shared_ptr<CPoAndT> source = r.data.GetPoAndT().GetTemperatureSource();
  ASSERT_TRUE(source);
  std::shared_ptr<CFreeSpace> fs = r.data.GetFreeSpaceModel(source.get());
  ASSERT_TRUE(fs);
  CNumVector<double> older;
  QuantityAdsorbedAlpha(older, CNumVector<double>(4, dosed.data()), CNumVector<double>(4, p.data()),
                        r.data.GetSampleMass(), *fs, *source, 6.6e-5, 0);
  r.data.SetStoredVersion(5);
  r.data.UpgradeQuantitiesFromDoses();  // version 5: nothing to do
  EXPECT_EQ(r.data.GetPressTable().Points().GetRow(2).Value(2), 100);
  r.data.SetStoredVersion(4);
  r.data.UpgradeQuantitiesFromDoses();
  CNoSample noSample;
  GAD gad(noSample);
  r.data.FillGAD(gad);
  for (uint16_t i = 0; i < 4; ++i) EXPECT_NEAR(gad.MainIsotherm().GetRow(i).Value(4), older[i], 1e-9) << i;

  // The doses of a corrected calculated free space get the warm free
  // space's gas added once, below version 7.
  SSetup c;
  c.method = kFreeSpaceCalculatedCorrection;
  c.options = s.options;
  CReducible k(c);
  k.data.SetAdsorptive(&adsorptive);
  k.data.GetPressTable().FillFromLists(p, zero, zero, dosed, 3);
  std::shared_ptr<CPoAndT> src = k.data.GetPoAndT().GetTemperatureSource();
  const double warm = k.data.GetFreespace()
                          .MakeFreeSpaceForMethod(kFreeSpaceCalculatedCorrection, k.data.GetSampleMass(),
                                                  k.data.GetSampleDensity(), k.data.EffectiveFSFactor(), *src)
                          ->GetWarm(true);
  k.data.SetStoredVersion(7);
  k.data.UpgradeDosesForFreeSpace(kFreeSpaceCalculatedCorrection);
  EXPECT_EQ(k.data.GetPressTable().Points().GetRow(1).Value(2), 80);
  k.data.SetStoredVersion(6);
  k.data.UpgradeDosesForFreeSpace(kFreeSpaceEntered);  // other kinds: nothing
  EXPECT_EQ(k.data.GetPressTable().Points().GetRow(1).Value(2), 80);
  k.data.UpgradeDosesForFreeSpace(kFreeSpaceCalculatedCorrection);
  for (uint16_t i = 0; i < 4; ++i) {
    const double expected = dosed[i] + warm * p[i] * (1 + p[i] * 6.6e-5) / 760 * 759 / 760;
    EXPECT_NEAR(k.data.GetPressTable().Points().GetRow(i).Value(2), expected, 1e-12) << i;
  }
}

}  // namespace
