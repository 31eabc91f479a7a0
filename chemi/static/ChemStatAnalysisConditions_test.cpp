// The analysis conditions over byte fixtures of every stored layout: the
// combined task list of versions 1-4 converted into the preparation and the
// analysis settings, the current layout, and damaged records.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/AdsorptiveFileCatalog.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "reports/framework/ui/ExportOptions.h"
#include "documents/FileSubsystem.h"
#include "platform/FileSystem.h"
#include "chemi/static/ChemStatAnalysisTask.h"
#include "chemi/static/PrepTasks.h"
#include "documents/SubsetFile.h"
#include "chemi/static/testing/ConditionsBytes.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsAnalysisCondTestSupport.h"

namespace {

using samptest::Bytes;
using namespace anlcondtest;

using namespace statchemtest;

class ChemStatAnalysisConditions : public CRecordTest {};

// An old analysis task numbered its reports from zero; so did the oldest
// tables: the ids move past 880 once, whichever of the two was old.
TEST_F(ChemStatAnalysisConditions, OldReportNumbersMoveOnce) {
  for (uint8_t table : {5, 1}) {
    SCOPED_TRACE(static_cast<int>(table));
    const std::string bytes =
        Combined(1, "Pt", TaskList({{kTaskAnalysis, AnalysisV2(90, {Row(10, {1}), Row(20, {2})}, table)}}));
    CAnalysisConditions c(nullptr);
    ASSERT_TRUE(LoadFrom(c, bytes));
    ASSERT_EQ(2, c.pressureTable.GetCount());
    EXPECT_EQ(881, c.pressureTable.GetRow(0).GetReportId(0));
    EXPECT_EQ(882, c.pressureTable.GetRow(1).GetReportId(0));
  }
}

TEST_F(ChemStatAnalysisConditions, CombinedListOfVersionOneIsConverted) {
  const std::string bytes = Combined(
      1, "Pt on alumina",
      TaskList({{kTaskEvacuation, EvacuationV3(30)}, {kTaskAnalysis, AnalysisV2(90, {Row(10, {1}), Row(20, {2})})},
                {kTaskEvacuation, EvacuationV3(5)}}));
  CAnalysisConditions c(nullptr);
  ASSERT_TRUE(LoadFrom(c, bytes));
  EXPECT_EQ("Pt on alumina", c.description.ToUtf8());
  // Version 1 kept the task temperature as a whole number.
  EXPECT_DOUBLE_EQ(-78, c.taskTemperature.GetValue());
  ASSERT_TRUE(c.GetLegacyManualFreeSpace().has_value());
  EXPECT_DOUBLE_EQ(33.5, *c.GetLegacyManualFreeSpace());
  EXPECT_EQ(1, c.termination.secondFlag);
  EXPECT_EQ(0, c.termination.backfill);
  EXPECT_EQ(1, c.preparation.firstSwitch);
  EXPECT_EQ(0, c.temperature.mode);
  // Only the tasks before the analysis are the preparation.
  ASSERT_EQ(1, c.preparation.Tasks().GetCount());
  EXPECT_EQ(kTaskEvacuation, c.preparation.Tasks().GetAt(0)->GetTypeCode());
  EXPECT_DOUBLE_EQ(30, c.preparation.evacuation.time / (c.preparation.evacuation.timeUnit == 1 ? 1.0 / 60 : 1.0));
  // The analysis task's settings.
  ASSERT_EQ(2, c.pressureTable.GetCount());
  EXPECT_EQ(881, c.pressureTable.GetRow(0).GetReportId(0));
  EXPECT_EQ(882, c.pressureTable.GetRow(1).GetReportId(0));
  EXPECT_DOUBLE_EQ(1.5, c.secondEvacuationTime.GetValue());
  EXPECT_EQ(1, c.secondEvacuation);
  EXPECT_DOUBLE_EQ(0.5, c.preAnalysisEvacTime.GetValue());
  EXPECT_DOUBLE_EQ(11, c.freeSpace.value1.GetValue());
  EXPECT_DOUBLE_EQ(13, c.freeSpace.value3.GetValue());
  EXPECT_DOUBLE_EQ(35, c.temperature.GetTemperature().GetValue());
  EXPECT_DOUBLE_EQ(5, c.temperature.heatingRate.GetValue());
  EXPECT_DOUBLE_EQ(2.5, c.dosing.relativeTolerance.GetValue());
  EXPECT_DOUBLE_EQ(3.5, c.dosing.absoluteTolerance.GetValue());
  EXPECT_EQ(1, c.dosing.lowPressureDosing);
  EXPECT_DOUBLE_EQ(0.25, c.dosing.doseIncrement.GetValue());
  EXPECT_DOUBLE_EQ(20, c.dosing.doseDelay.GetValue());
  EXPECT_EQ(1, c.equilibration.count);
  EXPECT_EQ(7, c.equilibration.rows[0].interval);
  EXPECT_DOUBLE_EQ(900, c.equilibration.rows[0].targetPressure);
  // No adsorptive file of that mnemonic: the task's gas names the adsorptive.
  EXPECT_EQ("Hydrogen", c.analysisAdsorptive->GetDescription().ToUtf8());
  EXPECT_EQ("H2", c.analysisAdsorptive->GetMnemonic().ToUtf8());

  // Written again: the current layout, with no analysis task left.
  CAnalysisConditions again(nullptr);
  ASSERT_TRUE(LoadFrom(again, Saved(c)));
  EXPECT_EQ(5, again.GetStoredVersion());
  EXPECT_FALSE(again.GetLegacyManualFreeSpace().has_value());
  EXPECT_EQ(1, again.preparation.Tasks().GetCount());
  EXPECT_EQ(2, again.pressureTable.GetCount());
  EXPECT_DOUBLE_EQ(1.5, again.secondEvacuationTime.GetValue());
  EXPECT_DOUBLE_EQ(0.25, again.dosing.doseIncrement.GetValue());
  EXPECT_EQ(Saved(c), Saved(again));
}

TEST_F(ChemStatAnalysisConditions, NarrowDescriptionAndListWithoutAnalysis) {
  // Version 2: a 41-byte description in Windows-1252 that fills its field.
  std::string narrow = "Pd\xe9" + std::string(38, 'x');
  CAnalysisConditions v2(nullptr);
  ASSERT_TRUE(LoadFrom(v2, Combined(2, narrow, TaskList({{kTaskAnalysis, AnalysisV2(5, {})}}))));
  EXPECT_EQ("Pd\xc3\xa9" + std::string(38, 'x'), v2.description.ToUtf8());
  EXPECT_DOUBLE_EQ(45, v2.taskTemperature.GetValue());
  EXPECT_EQ(0, v2.preparation.Tasks().GetCount());

  // Version 4 without an analysis task: no target pressures, the two words.
  CAnalysisConditions v4(nullptr);
  v4.pressureTable.Add(CPressureData(1.0));
  ASSERT_TRUE(LoadFrom(v4, Combined(4, "Ni", TaskList({{kTaskEvacuation, EvacuationV3(15)}}))));
  EXPECT_EQ(0, v4.pressureTable.GetCount());
  EXPECT_EQ(0, v4.preparation.firstSwitch);
  // The second word asks for the second temperature, which a record with
  // no model behind it does not have: as the temperature record read on its
  // own, the mode is 0, so the form written reads back the same.
  EXPECT_EQ(0, v4.temperature.mode);
  EXPECT_EQ(1, v4.preparation.Tasks().GetCount());
  EXPECT_DOUBLE_EQ(1.0, v4.secondEvacuationTime.GetValue());
  CAnalysisConditions again(nullptr);
  ASSERT_TRUE(LoadFrom(again, Saved(v4)));
  EXPECT_EQ(Saved(v4), Saved(again));
  // A model with the second temperature takes the word.
  auto owner = Owner({{NChemStat::CTemperatureOptions::kOptSecondTemperature, true}}, "second.smp");
  CAnalysisConditions modelled(owner.get());
  ASSERT_TRUE(LoadFrom(modelled, Combined(4, "Ni", TaskList({{kTaskEvacuation, EvacuationV3(15)}}))));
  EXPECT_EQ(1, modelled.temperature.mode);
}

// The current layout written by hand from the record's byte table.
std::string Current(const std::string& description,
                    const std::vector<std::string>& rows = {Row(100, {}, 2.5, 12), Row(200, {})}) {
  Bytes b;
  b.U8(5).Str(CStr::FromUtf8(description)).F64(0.75);
  b.Blob(PressureTable(rows));
  b.U16(0).F64(2.0);
  // Preparation: switch, evacuation (hours), switch, an empty task list.
  b.U8(1).U16(1).U8(4).F64(10).F64(5).F64(0.01).F64(1.5).U16(1).U16(0).U16(1);
  b.U8(2).U16(0).U32(20);
  b.Blob(FreeSpace(21, 23, 3));
  b.U8(1).U16(0).F64(150).F64(10).F64(300);                                   // temperature
  b.U8(1).F64(4).F64(6).U16(1).F64(30).U16(0).F64(1).F64(12).F64(0).F64(0);  // dosing
  b.U8(1);
  for (int i = 0; i < 10; ++i) b.U16(static_cast<uint16_t>(i + 1)).Blob(std::string(6, '\0')).F64(100.0 * (i + 1));
  b.U16(3);
  b.U8(1).U16(1).U16(1);  // termination
  b.Blob(Gas("Carbon monoxide", "CO"));
  b.F64(80);
  return b.str();
}

TEST_F(ChemStatAnalysisConditions, CurrentLayoutAndModelAnswers) {
  CAnalysisConditions c(nullptr);
  ASSERT_TRUE(LoadFrom(c, Current("Cu")));
  EXPECT_EQ("Cu", c.description.ToUtf8());
  EXPECT_DOUBLE_EQ(0.75, c.preAnalysisEvacTime.GetValue());
  ASSERT_EQ(2, c.pressureTable.GetCount());
  EXPECT_DOUBLE_EQ(100, c.pressureTable.GetRow(0).Value(0));
  EXPECT_EQ(0, c.secondEvacuation);
  EXPECT_DOUBLE_EQ(1.5, c.preparation.evacuation.time);
  EXPECT_DOUBLE_EQ(300, c.temperature.secondTemperature.GetValue());
  EXPECT_DOUBLE_EQ(30, c.dosing.maxVolumeIncrement.GetValue());
  EXPECT_EQ(3, c.equilibration.count);
  EXPECT_DOUBLE_EQ(300, c.equilibration.rows[2].targetPressure);
  EXPECT_EQ("CO", c.gas.GetMnemonic().ToUtf8());
  EXPECT_DOUBLE_EQ(80, c.taskTemperature.GetValue());
  EXPECT_FALSE(c.GetLegacyManualFreeSpace().has_value());

  // Without model options the dose increment is none and the interval the
  // first equilibration row's; option 1046 takes both from the first target.
  EXPECT_DOUBLE_EQ(0, c.GetDoseIncrement().GetValue());
  EXPECT_EQ(1, c.GetEquilibrationInterval().GetValue());
  EXPECT_DOUBLE_EQ(1100, c.GetMaxTaskTemperature());
  struct Case {
    Options options;
    double dose;
    unsigned short interval;
    double maxTemperature;
    unsigned editor;
    uint16_t mask;
  };
  const Case cases[] = {
      {{{1046, true}}, 2.5, 12, 1100, 13013, 7},
      {{{1045, true}, {4107, true}}, 0, 1, 700, 13014, 7},
      {{{4109, true}}, 0, 1, 1100, 13015, 5},
  };
  int n = 0;
  for (const Case& k : cases) {
    auto owner = Owner(k.options, ("m" + std::to_string(n++) + ".smp").c_str());
    CAnalysisConditions nested(owner.get());
    ASSERT_TRUE(LoadFrom(nested, Current("Cu")));
    EXPECT_DOUBLE_EQ(k.dose, nested.GetDoseIncrement().GetValue()) << n;
    EXPECT_EQ(k.interval, nested.GetEquilibrationInterval().GetValue()) << n;
    EXPECT_DOUBLE_EQ(k.maxTemperature, nested.GetMaxTaskTemperature()) << n;
    EXPECT_EQ(k.editor, nested.GetEditorTemplateId()) << n;
    EXPECT_EQ(k.mask, nested.GetStatusMask()) << n;
  }
}

TEST_F(ChemStatAnalysisConditions, DamagedRecordsFailOnce) {
  const std::string current = Current("Cu");
  const std::string old = Combined(3, "Rh", TaskList({{kTaskAnalysis, AnalysisV2(5, {Row(1, {1})})}}));
  for (const std::string& bytes : {current, old}) {
    for (size_t cut : {bytes.size() - 1, bytes.size() / 2, size_t{3}}) {
      CAnalysisConditions c(nullptr);
      EXPECT_FALSE(LoadFrom(c, bytes.substr(0, cut))) << cut;
    }
  }
  std::string newer = current;
  newer[0] = 6;
  CAnalysisConditions c(nullptr);
  EXPECT_FALSE(LoadFrom(c, newer));
}

TEST_F(ChemStatAnalysisConditions, ConditionsFileKeepsItsGasesAndAttributes) {
  CFileManager::Get()->RegisterAppName(502, CStr(u"Zadoravo Chemi"));
  const CFileSpec path = Spec("cond.ANC");
  {
    CAnalysisConditions c(path, HRX_EDIT);
    ASSERT_TRUE(c.IsValid());
    ASSERT_TRUE(LoadFrom(c, Current("Platinum 5%")));
    c.analysisAdsorptive->SetMnemonic(CStr(u"CO"));
    c.termBackfillAdsorptive->SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(c.WriteToFile(c.GetSubsetFile()));
  }
  CAnalysisConditions back(path, HRX_EDIT);
  EXPECT_EQ("Platinum 5%", back.description.ToUtf8());
  EXPECT_EQ("CO", back.analysisAdsorptive->GetMnemonic().ToUtf8());
  EXPECT_EQ("He", back.termBackfillAdsorptive->GetMnemonic().ToUtf8());
  EXPECT_EQ(2, back.pressureTable.GetCount());
  CSubsetFile* f = back.GetSubsetFile();
  ASSERT_NE(nullptr, f);
  EXPECT_EQ("Zadoravo Chemi", f->GetAttribute(0).ToUtf8());
  EXPECT_EQ("V01.00", f->GetAttribute(1).ToUtf8());
  EXPECT_EQ("AnlCond", f->GetAttribute(2).ToUtf8());
  EXPECT_EQ("Platinum 5%", f->GetAttribute(4).ToUtf8());
}

// An old first evacuation that names a gas: the adsorptive file of that
// mnemonic ("he" in any case is helium) becomes the preparation's backfill
// and the task takes the default gas; without such a file the task keeps
// its gas.
TEST_F(ChemStatAnalysisConditions, OldFirstEvacuationGasBecomesTheBackfill) {
  AdsorptiveFileCatalog::Instance().Clear();
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
  CFileManager::Get()->SetAttributeDescs({CFAttrDesc(0, CStr(u"Zadoravo"))});
  plat::MakeDirs(dir.File("ads"));
  files->GetFileTypeDirectoryInfo(0).SetDirectory(CFileSpec::FromNative(dir.File("ads") + "/").GetFolder());
  {
    CAdsorptiveDataSubset he(CFileSpec::FromNative(dir.File("ads/He.ADP")), HRX_EDIT);
    he.SetName(CStr(u"Helium"));
    he.SetMnemonic(CStr(u"He"));
    ASSERT_TRUE(he.SaveAs(CFileSpec()));
  }
  {
    CAnalysisConditions c(nullptr);
    ASSERT_TRUE(LoadFrom(c, Combined(3, "Pt", TaskList({{kTaskEvacuation, EvacuationV3(30, "Helium", "HE")},
                                                        {kTaskAnalysis, AnalysisV2(5, {Row(1, {1})})}}))));
    EXPECT_EQ(c.prepBackfillAdsorptive->GetName(), CStr(u"Helium"));
    ASSERT_EQ(1, c.preparation.Tasks().GetCount());
    EXPECT_TRUE(c.preparation.Tasks().GetAt(0)->Gas().IsDefault());
  }
  {
    CAnalysisConditions c(nullptr);
    ASSERT_TRUE(LoadFrom(c, Combined(3, "Pt", TaskList({{kTaskEvacuation, EvacuationV3(30, "Argon", "Ar")},
                                                        {kTaskAnalysis, AnalysisV2(5, {Row(1, {1})})}}))));
    EXPECT_EQ(c.preparation.Tasks().GetAt(0)->Gas().GetMnemonic(), CStr(u"Ar"));
  }
  files.reset();
  g_pFileSubsystem = nullptr;
  AdsorptiveFileCatalog::Instance().Clear();
}

// A file that holds no conditions (an adsorptive file, say) does not read
// as conditions with their defaults: the load fails.
TEST_F(ChemStatAnalysisConditions, FileWithoutConditionsFailsToLoad) {
  const CFileSpec gasFile = Spec("gas.ADP");
  {
    CAnalysisCondAdsorptiveData gas(gasFile, HRX_EDIT);
    gas.SetMnemonic(CStr(u"CO"));
    ASSERT_TRUE(gas.SaveAs(CFileSpec()));
  }
  CAnalysisConditions c(nullptr);
  EXPECT_EQ(0, c.Load(gasFile, HRX_READER));
}

// Eight stored targets: a reopened record saves them byte for byte as they
// were stored, and the settings table of the options report lists all eight
// at their pressures, each row starting where the one before ended.
TEST_F(ChemStatAnalysisConditions, StoredTargetsKeptAndReported) {
  std::vector<std::string> rows;
  const double targets[] = {2.5, 5, 10, 25, 50, 100, 250, 412.75};
  for (double t : targets) rows.push_back(Row(t, {}, 1.25, 7));
  const std::string bytes = Current("Pd", rows);
  CAnalysisConditions c(nullptr);
  ASSERT_TRUE(LoadFrom(c, bytes));
  ASSERT_EQ(8, c.pressureTable.GetCount());
  EXPECT_DOUBLE_EQ(412.75, c.pressureTable.GetRow(7).Value(0));
  const std::string once = Saved(c);
  CAnalysisConditions again(nullptr);
  ASSERT_TRUE(LoadFrom(again, once));
  EXPECT_DOUBLE_EQ(412.75, again.pressureTable.GetRow(7).Value(0));
  EXPECT_TRUE(Saved(again) == once);
  {
    // Printing the table changes nothing that is stored.
    ReportText([&](CReportPageData* page) { again.BuildReportTable(page, nullptr, false, true); });
    EXPECT_TRUE(Saved(again) == once);
  }
  // An edited row is saved with its new pressure.
  c.pressureTable.GetRow(2).ValueRef(0) = 12;
  CAnalysisConditions edited(nullptr);
  ASSERT_TRUE(LoadFrom(edited, Saved(c)));
  EXPECT_DOUBLE_EQ(12, edited.pressureTable.GetRow(2).Value(0));

  // The table of the options report: every stored target (mmHg), and with
  // option 1046 the dose increment and interval of each row.
  for (bool dosing : {false, true}) {
    auto owner = Owner(dosing ? Options{{1046, true}} : Options{}, dosing ? "d.smp" : "p.smp");
    CAnalysisConditions nested(owner.get());
    ASSERT_TRUE(LoadFrom(nested, bytes));
    const std::string text = ReportText([&](CReportPageData* page) { nested.BuildReportTable(page, nullptr, false, true); });
    SCOPED_TRACE(text.substr(text.find("Target"), 1500));
    EXPECT_TRUE(Has(text, "Target Pressures"));
    EXPECT_FALSE(Has(text, "0.0000000"));
    for (double t : targets) {
      char cell[32];
      std::snprintf(cell, sizeof cell, "%.6f", t);
      EXPECT_TRUE(Has(text, cell)) << cell;
    }
    // The start and target headings, and the last row from 250 to 412.75.
    EXPECT_TRUE(Has(text, "Start"));
    EXPECT_TRUE(Has(text, "Increment"));
    EXPECT_LT(text.find("250.000000"), text.find("412.750000"));
    EXPECT_EQ(Has(text, "Dose"), dosing);
    // 1.25 cm³ STP a gram, shown in mmol/g.
    EXPECT_EQ(Has(text, "0.05577"), dosing);
  }
}

}  // namespace

// A conditions file exported alone: the own-tables box brings the target
// pressures, the headings box the labels.
TEST(ChemStatConditionsExport, FollowsTheOwnTablesAndLabelsBoxes) {
  CAnalysisConditions c(nullptr);
  c.description = CStr(u"Pulse at 35 C");
  for (bool own : {false, true}) {
    for (bool labels : {false, true}) {
      SCOPED_TRACE(std::string(own ? "own tables" : "no own tables") + (labels ? ", labels" : ""));
      CExportOptions options;
      options.SetFlag(0, labels);
      options.SetFlag(5, own);
      const std::string text =
          ReportText([&](CReportPageData* page) { c.AddExportReportTable(nullptr, page, options); });
      EXPECT_TRUE(Has(text, "Pulse at 35 C")) << text;
      EXPECT_EQ(Has(text, "Target Pressures"), own && labels) << text;
      // Without labels the table shows no titles (and holds no rows here).
      if (labels) {
        EXPECT_EQ(Has(text, "Start"), own) << text;
      }
      EXPECT_EQ(Has(text, CStr(static_cast<unsigned>(CAnalysisConditions::IDS_REPORT_EVACUATION)).ToUtf8()), labels)
          << text;
      // The analysis gas's table follows the same box: its value stays, its
      // labels go with the others.
      EXPECT_TRUE(Has(text, "(H2)")) << text;
      for (unsigned gasLabel : {3203u, 3206u, 3210u})
        EXPECT_EQ(Has(text, CStr(gasLabel).ToUtf8()), labels) << gasLabel << "\n" << text;
    }
  }
}
