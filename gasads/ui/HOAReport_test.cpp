#include "gasads/ui/HOAReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileManager.h"
#include "gasads/reports/HOAFile.h"
#include "gasads/ui/HOAVTTEReport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "platform/testing/TestSupport.h"

namespace {

using NGasNotebook::CIso;

// A Langmuir isotherm n = nm K p / (1 + K p) with K = K0 exp(q / RT).
std::shared_ptr<CIso> Langmuir(double temperature, double heat, double nm = 5.0, double k0 = 1e-7) {
  auto iso = std::make_shared<CIso>(CFileSpec::FromNative("/data/T" + std::to_string(int(temperature)) + ".SMP"), 0);
  const double k = k0 * std::exp(heat / (CHOAReport::kGasConstant * temperature));
  std::vector<double> p, n;
  for (int i = 1; i <= 400; ++i) {
    const double pressure = 0.05 * i * i;
    p.push_back(pressure);
    n.push_back(nm * k * pressure / (1 + k * pressure));
  }
  iso->SetPoints(p, n);
  iso->SetBathTemp(temperature);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

TEST(HOAReport, LangmuirIsothermsAtThreeTemperaturesGiveTheirHeat) {
  const double heat = 20.0;  // kJ/mol
  CHOAReport report(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  for (double t : {273.0, 298.0, 323.0}) ASSERT_TRUE(report.GetIsothermSet().AddIso(Langmuir(t, heat), errors)) << errors;
  report.SpaceIsostereLoadings(0.5, 2.5, 5);
  ASSERT_TRUE(report.Calculate());
  ASSERT_EQ(report.GetIsosteres().size(), 5u);
  for (const auto& i : report.GetIsosteres()) {
    ASSERT_TRUE(i->HasPoints());
    EXPECT_EQ(i->GetPoints().size(), 3u);
    EXPECT_NEAR(i->IsostericHeat(), heat, 0.01 * heat) << i->GetLoading();
  }
  // The isosteres graph: each isostere with its fitted line ln p = a + b/T.
  {
    CReportPageData page(CStr(u"i"));
    auto* graph = dynamic_cast<CReportGraphData*>(report.BuildOutput(1, page, nullptr));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->GetCurves().size(), 5u);
    for (size_t k = 0; k < 5; ++k) {
      const CReportGraphLine* line = graph->GetCurve(k)->GetFitLine();
      ASSERT_NE(line, nullptr) << k;
      const auto& i = report.GetIsosteres()[k];
      const double x = i->GetPoints().front().first;
      EXPECT_NEAR(line->GetPolynomial().Evaluate(x), UT_GasLnPressure().ToDisplay(i->GetIntercept() + i->GetSlope() * x),
                  1e-9)
          << k;
    }
  }
  // Leaving one isotherm out of the second isostere only.
  report.GetConfigs()[1].Exclude(report.GetIsothermSet().GetIsotherms()[0]->GetGuid());
  ASSERT_TRUE(report.Calculate());
  EXPECT_EQ(report.GetIsosteres()[1]->GetPoints().size(), 2u);
  EXPECT_EQ(report.GetIsosteres()[2]->GetPoints().size(), 3u);
}

// A straight isotherm n = c p (p in mmHg, as stored).
std::shared_ptr<CIso> Straight(double temperature, double c) {
  auto iso = std::make_shared<CIso>(CFileSpec::FromNative("/data/S" + std::to_string(int(temperature)) + ".SMP"), 0);
  std::vector<double> p, n;
  for (int i = 1; i <= 8; ++i) {
    p.push_back(100.0 * i);
    n.push_back(c * 100.0 * i);
  }
  iso->SetPoints(p, n);
  iso->SetBathTemp(temperature);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

TEST(HOAReport, IsosteresPlotLnPOfThePressureInTheUsersUnit) {
  struct SRestore {
    int32_t was = UnitSelection_GasPressure()->GetCurrent();
    ~SRestore() { UnitSelection_GasPressure()->Select(was); }
  } restore;
  UnitSelection_GasPressure()->Select(32);  // kPa
  CHOAReport report(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  // At a loading of 2: 200 mmHg at 273 K, 400 mmHg at 298 K.
  ASSERT_TRUE(report.GetIsothermSet().AddIso(Straight(273, 0.01), errors)) << errors;
  ASSERT_TRUE(report.GetIsothermSet().AddIso(Straight(298, 0.005), errors)) << errors;
  report.SetIsostereLoadings({2.0});
  ASSERT_TRUE(report.Calculate());
  // numpy: y = log([200, 400] * 0.1333224), polyfit(1/T, y, 1)
  const double lnP[] = {3.2833323426435883, 3.9764795232035333};
  const double slope = -2255.6118290909417, intercept = 11.545646734918105;
  CReportPageData page(CStr(u"i"));
  auto* graph = dynamic_cast<CReportGraphData*>(report.BuildOutput(1, page, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_EQ(graph->GetCurves().size(), 1u);
  const CReportGraphCurve* curve = graph->GetCurve(0);
  ASSERT_TRUE(curve->GetYData());
  const std::vector<double>& ys = curve->GetYData()->GetNumbers();
  ASSERT_EQ(ys.size(), 2u);
  for (size_t k = 0; k < 2; ++k) EXPECT_NEAR(ys[k], lnP[k], 1e-5) << k;
  const CReportGraphLine* line = curve->GetFitLine();
  ASSERT_NE(line, nullptr);
  EXPECT_NEAR(line->GetPolynomial().Evaluate(0.0), intercept, 1e-3);
  EXPECT_NEAR(line->GetPolynomial().Evaluate(1 / 273.0), lnP[0], 1e-5);
  EXPECT_NEAR(report.GetIsosteres()[0]->GetSlope(), slope, 1e-2);  // the heat does not move with the unit
  EXPECT_EQ(graph->GetAxis(2)->GetTitle().GetText(), CStr(u"ln p (p in kPa)"));
  // The table's intercept is that of the plotted line.
  CReportPageData tablePage(CStr(u"t"));
  auto* table = dynamic_cast<CReportTableData*>(report.BuildOutput(0, tablePage, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumnCount(), 5u);
  EXPECT_NEAR(table->GetColumn(2)->GetCellValue(0), intercept, 1e-3);
  // Its title names the unit the logarithm was taken in; the slope's does
  // not move with the pressure unit.
  EXPECT_EQ(table->GetColumn(2)->GetTitleText(true), CStr(u"Intercept (ln p, p in kPa)"));
  EXPECT_EQ(table->GetColumn(1)->GetTitleText(true), CStr(u"Slope (K)"));
}

TEST(HOAReport, TooFewIsothermsOrNoIsostereAreMessages) {
  CHOAReport report(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  EXPECT_FALSE(report.Calculate());
  ASSERT_EQ(report.GetMessages().size(), 1u);
  EXPECT_EQ(report.GetMessages()[0], CStr(static_cast<unsigned>(CHOAReport::IDS_TOO_FEW_ISOTHERMS)));
  for (double t : {273.0, 298.0}) report.GetIsothermSet().AddIso(Langmuir(t, 20), errors);
  report.SetIsostereLoadings({50.0});  // beyond every isotherm
  EXPECT_FALSE(report.Calculate());
  ASSERT_EQ(report.GetMessages().size(), 1u);
  EXPECT_EQ(report.GetMessages()[0], CStr(static_cast<unsigned>(CHOAReport::IDS_NO_ISOSTERE)));
}

TEST(HOAReport, DefaultsAndRecordRoundTrip) {
  CHOAReport report(static_cast<CCoordSubset*>(nullptr));
  ASSERT_EQ(report.GetConfigs().size(), 10u);
  EXPECT_DOUBLE_EQ(report.GetConfigs().front().GetLoading(), 0.0001);
  EXPECT_DOUBLE_EQ(report.GetConfigs().back().GetLoading(), 0.001);
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(report.IsOutputSelected(k));
  EXPECT_FALSE(report.IsOutputSelected(3));

  report.SetIsostereLoadings({1.0, 2.0});
  NGasNotebook::Guid g{};
  g[0] = 7;
  g[15] = 9;
  report.GetConfigs()[1].Exclude(g);
  report.SelectOutput(1, false);
  std::ostringstream os;
  ASSERT_TRUE(report.Save(os));
  CHOAReport back(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is(os.str());
  ASSERT_TRUE(back.Load(is));
  ASSERT_EQ(back.GetConfigs().size(), 2u);
  EXPECT_EQ(back.GetConfigs()[1].GetLoading(), 2.0);
  ASSERT_EQ(back.GetConfigs()[1].GetExcluded().size(), 1u);
  EXPECT_EQ(back.GetConfigs()[1].GetExcluded()[0], g);
  EXPECT_FALSE(back.IsOutputSelected(1));
  std::ostringstream again;
  ASSERT_TRUE(back.Save(again));
  EXPECT_EQ(again.str(), os.str());
  // Cut short: the read fails.
  CHOAReport cut(static_cast<CCoordSubset*>(nullptr));
  std::istringstream is2(os.str().substr(0, os.str().size() - 5));
  EXPECT_FALSE(cut.Load(is2));
}

TEST(HOAReport, ImportTakesLoadingsFlagsAndMasksOnlyWhenTheyMatch) {
  SHOAFileData file;
  file.loadings = {1.0, 2.0, 3.0};
  file.sampleFiles = {CFileSpec::FromNative("/nonexistent/a.SMP")};
  file.inclusionMasks = {CStr(u"101")};
  file.showIsosteresGraph = 0;
  CHOAReport report(static_cast<CCoordSubset*>(nullptr));
  CStr errors;
  report.ImportHOAFile(file, &errors);
  EXPECT_FALSE(errors.IsEmpty());  // the sample file is missing
  ASSERT_EQ(report.GetConfigs().size(), 3u);
  EXPECT_EQ(report.GetConfigs()[2].GetLoading(), 3.0);
  EXPECT_FALSE(report.IsOutputSelected(1));
  // One mask for no isotherm: no exclusion is applied.
  for (const auto& c : report.GetConfigs()) EXPECT_TRUE(c.GetExcluded().empty());
}

}  // namespace

namespace {

TEST(HOAReport, BothKindsRegisterAndTheirPrototypesClone) {
  plat::testing::TempDir dir;
  CFileManager::Create(CStr(u"Zadoravo"));
  CNotebookKinds::Get().ResetForTests();
  const CFileSpec proto = NotebookPrototypeFile(CFileSpec::FromNative(dir.File("") + "/"), CStr(u"zadoravo"));
  ASSERT_TRUE(RegisterHOANotebookKind(proto));
  ASSERT_TRUE(RegisterHOAVTTENotebookKind(proto));
  const SNotebookKindEntry* hoa = CNotebookKinds::Get().Find(115);
  const SNotebookKindEntry* virial = CNotebookKinds::Get().Find(126);
  ASSERT_TRUE(hoa && virial);
  EXPECT_EQ(hoa->recordTypeId, 342);
  EXPECT_EQ(virial->recordTypeId, 343);
  std::unique_ptr<CReportTypeBase> a(hoa->prototype->Clone(nullptr));
  std::unique_ptr<CReportTypeBase> b(virial->prototype->Clone(nullptr));
  EXPECT_NE(dynamic_cast<CHOAReport*>(a.get()), nullptr);
  EXPECT_NE(dynamic_cast<CHOAVTTEReport*>(b.get()), nullptr);
  CNotebookKinds::Get().ResetForTests();
  CFileManager::Destroy();
}

}  // namespace
