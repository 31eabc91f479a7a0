#include "gasads/ui/IASTCompositionReport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>

#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "documents/FileManager.h"
#include "models/CurveFitter.h"
#include "models/IsothermModel.h"
#include "platform/testing/TestSupport.h"
#include "reports/crosssample/Notebook.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

using NGasNotebook::CIso;

namespace {

constexpr double kQ = 5.0, kB1 = 0.01, kB2 = 0.002;  // equal capacities, 1/mmHg affinities

std::shared_ptr<CIso> LangmuirIso(const char16_t* name, double b, double T = 77.3) {
  auto iso = std::make_shared<CIso>();
  iso->SetName(CStr(name));
  iso->SetBathTemp(T);
  std::vector<double> p, q;
  for (double x = 5; x <= 900; x *= 1.25) {
    p.push_back(x);
    q.push_back(kQ * b * x / (1 + b * x));
  }
  iso->SetPoints(p, q);
  iso->SetStatus(CIso::kLoaded);  // as a loaded sample's isotherm
  return iso;
}

// A Langmuir isotherm of capacity 5 that falls off slowly at high pressure.
std::shared_ptr<CIso> FallingIso(const char16_t* name, double b) {
  auto iso = std::make_shared<CIso>();
  iso->SetName(CStr(name));
  iso->SetBathTemp(77.3);
  std::vector<double> p, q;
  for (double x = 5; x <= 900; x *= 1.25) {
    p.push_back(x);
    q.push_back(kQ * b * x / (1 + b * x) - 0.0004 * x);
  }
  iso->SetPoints(p, q);
  iso->SetStatus(CIso::kLoaded);
  return iso;
}

const std::vector<double>& Xs(const CReportGraphCurve& c) { return c.GetXData()->GetNumbers(); }
const std::vector<double>& Ys(const CReportGraphCurve& c) { return c.GetYData()->GetNumbers(); }

class IASTReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static void Fill(CIASTCompositionReport& r, double b1, double b2) {
    CStr errors;
    r.GetIsothermSet(0)->AddIso(LangmuirIso(u"gas one", b1), errors);
    r.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", b2), errors);
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(IASTReportTest, TwoLangmuirSetsOfEqualCapacityMatchExtendedLangmuir) {
  CIASTCompositionReport r(Spec("iast.nbk"), HRX_EDIT);
  EXPECT_EQ(r.GetPageCount(), 6);
  Fill(r, kB1, kB2);
  ASSERT_TRUE(r.Calculate());
  EXPECT_TRUE(r.GetMessages().empty()) << r.JoinMessages().ToUtf8();
  const auto& k = *r.GetCalculation();
  ASSERT_TRUE(k.IsValid()) << k.GetState();
  const double P = 760;

  CReportPageData pages[6] = {CReportPageData(CStr(u"0")), CReportPageData(CStr(u"1")), CReportPageData(CStr(u"2")),
                              CReportPageData(CStr(u"3")), CReportPageData(CStr(u"4")), CReportPageData(CStr(u"5"))};
  CReportGraphData* graphs[6] = {};
  for (int i = 0; i < 6; ++i) {
    EXPECT_TRUE(r.IsPageSelected(i));
    EXPECT_FALSE(r.GetOutputName(i).IsEmpty());
    CReportDataItemBase* last = r.BuildOutput(i, pages[i], nullptr);
    ASSERT_NE(last, nullptr) << i;
    if (i > 0) {
      graphs[i] = dynamic_cast<CReportGraphData*>(last);
      ASSERT_NE(graphs[i], nullptr) << i;
    }
  }
  // Tables: the spreading-pressure range, the mixture numbers and one
  // table per isotherm.
  EXPECT_EQ(pages[0].GetItemCount(), 4u);
  // The range's two spreading pressures are amounts adsorbed, and say so.
  const auto* range = dynamic_cast<const CReportTableData*>(pages[0].GetItem(0));
  ASSERT_NE(range, nullptr);
  const std::u16string unit = VolumeAdsFmt().units.GetLabel().Std();
  ASSERT_FALSE(unit.empty());
  for (size_t row : {0u, 1u}) {
    const std::u16string cell = range->GetColumn(1)->GetCellText(row).Std();
    EXPECT_NE(cell.find(unit), std::u16string::npos) << CStr(cell).ToUtf8();
  }
  EXPECT_EQ(r.BuildOutput(6, pages[0], nullptr), nullptr);
  EXPECT_EQ(r.GetOutputName(6), r.GetDisplayName());

  // Amounts: extended Langmuir, n_i = Q b_i y_i P / (1 + sum b_j y_j P).
  ASSERT_EQ(graphs[2]->GetCurves().size(), 2u);
  const auto& c1 = *graphs[2]->GetCurve(0);
  const auto& c2 = *graphs[2]->GetCurve(1);
  ASSERT_GT(Xs(c1).size(), 20u);
  for (size_t i = 0; i < Xs(c1).size(); ++i) {
    const double y1 = Xs(c1)[i], y2 = 1 - y1;
    const double d = 1 + kB1 * y1 * P + kB2 * y2 * P;
    EXPECT_NEAR(Ys(c1)[i], kQ * kB1 * y1 * P / d, 2e-3 * kQ) << i;
    EXPECT_NEAR(Ys(c2)[i], kQ * kB2 * y2 * P / d, 2e-3 * kQ) << i;
  }
  // Selectivity K1/K2 over the whole composition range.
  ASSERT_EQ(graphs[4]->GetCurves().size(), 1u);
  for (double s : Ys(*graphs[4]->GetCurve(0))) EXPECT_NEAR(s, kB1 / kB2, 0.05 * kB1 / kB2);
  // Composition: x1 against y1 for component 1 and x2 against y2.
  ASSERT_EQ(graphs[3]->GetCurves().size(), 2u);
  // Isotherms: points and fitted model of each component, told apart by fill.
  ASSERT_EQ(graphs[1]->GetCurves().size(), 4u);
  // Spreading pressure: measured points and model curve per isotherm; the
  // model curves carry the path the calculation used.
  const auto& sp = graphs[5]->GetCurves();
  ASSERT_EQ(sp.size(), 4u);
  EXPECT_EQ(Xs(*sp[1]).size(), k.psi.size());
  EXPECT_EQ(Xs(*sp[3]).size(), k.psi.size());
}

TEST_F(IASTReportTest, FailuresGiveTheirMessages) {
  {
    // Identical models: equal pure pressures everywhere, no mixture.
    CIASTCompositionReport r(Spec("same.nbk"), HRX_EDIT);
    Fill(r, kB1, kB1);
    EXPECT_TRUE(r.Calculate());
    EXPECT_FALSE(r.GetCalculation()->IsValid());
    ASSERT_EQ(r.GetMessages().size(), 1u);
    EXPECT_EQ(r.GetMessages()[0], CStr(CIASTCompositionReport::IDS_NO_MIXTURE));
    CReportPageData page(CStr(u"p"));
    auto* g = dynamic_cast<CReportGraphData*>(r.BuildOutput(2, page, nullptr));
    ASSERT_NE(g, nullptr);
    EXPECT_TRUE(g->GetCurves().empty());
  }
  {
    // Component 1 empty: its message, true, and no calculation.
    CIASTCompositionReport r(Spec("empty.nbk"), HRX_EDIT);
    CStr errors;
    r.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", kB2), errors);
    EXPECT_TRUE(r.Calculate());
    EXPECT_EQ(r.GetCalculation()->GetState(), 0);
    ASSERT_EQ(r.GetMessages().size(), 1u);
    EXPECT_NE(r.GetMessages()[0].Std().find(u"1"), std::u16string::npos);
    EXPECT_EQ(r.GetMessages()[0], FormatTextWith(CStr(CIASTCompositionReport::IDS_EMPTY_SET), 1));
  }
  {
    CIASTCompositionReport r(Spec("none.nbk"), HRX_EDIT);
    EXPECT_FALSE(r.Calculate());  // both sets empty
    // A model value outside the table fits nothing.
    Fill(r, kB1, kB2);
    r.SetModel(1, 9);
    EXPECT_TRUE(r.Calculate());
    ASSERT_EQ(r.GetMessages().size(), 1u);
    EXPECT_EQ(r.GetMessages()[0], FormatTextWith(CStr(CIASTCompositionReport::IDS_NO_MODEL), 2));
  }
  {
    // One point: too few, too few in range, and a fit that cannot be used.
    CIASTCompositionReport r(Spec("one.nbk"), HRX_EDIT);
    Fill(r, kB1, kB2);
    auto& iso = *r.GetIsothermSet(0)->GetIsotherms()[0];
    iso.SetPoints({100}, {2});
    EXPECT_TRUE(r.Calculate());
    const std::vector<CStr> expected = {FormatTextWith(CStr(CIASTCompositionReport::IDS_FEW_POINTS), 1),
                                        FormatTextWith(CStr(CIASTCompositionReport::IDS_FEW_POINTS_IN_RANGE), 1),
                                        FormatTextWith(CStr(CIASTCompositionReport::IDS_NO_MODEL), 1)};
    EXPECT_EQ(r.GetMessages(), expected);
    // The outputs still show what they can.
    for (int i = 0; i < 6; ++i) {
      CReportPageData page(CStr(u"p"));
      r.BuildOutput(i, page, nullptr);
    }
  }
  {
    // A virial component with one usable isotherm cannot be fitted.
    CIASTCompositionReport r(Spec("virial.nbk"), HRX_EDIT);
    Fill(r, kB1, kB2);
    r.SetModel(0, CIASTCompositionReport::kVirial);
    EXPECT_TRUE(r.Calculate());
    const std::vector<CStr> expected = {FormatTextWith(CStr(CIASTCompositionReport::IDS_VIRIAL_FEW_ISOTHERMS), 1),
                                        FormatTextWith(CStr(CIASTCompositionReport::IDS_NO_MODEL), 1)};
    EXPECT_EQ(r.GetMessages(), expected);
  }
}

TEST_F(IASTReportTest, AFitHeldAtTheParameterFloorReachesTheMixtureAndAFailedFitIsSaid) {
  {
    // A component whose dual-site fit ends with a parameter held at the
    // fitter's floor still takes part in the mixture.
    CIASTCompositionReport r(Spec("floor.nbk"), HRX_EDIT);
    CStr errors;
    r.GetIsothermSet(0)->AddIso(FallingIso(u"gas one", 0.002), errors);
    r.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", kB1), errors);
    r.SetModel(0, CIASTCompositionReport::kDualSiteLangmuir);
    r.SetModel(1, CIASTCompositionReport::kLangmuir);
    ASSERT_TRUE(r.Calculate());
    EXPECT_TRUE(r.GetMessages().empty()) << r.JoinMessages().ToUtf8();
    const auto* fitted = dynamic_cast<const NIsothermModel::CLoadingModel*>(
        r.GetIsothermSet(0)->GetIsotherms()[0]->GetData().get());
    ASSERT_NE(fitted, nullptr);
    EXPECT_EQ(fitted->GetFitStatus(), CCurveFitter::Converged);
    ASSERT_TRUE(r.GetCalculation()->IsValid()) << r.GetCalculation()->GetState();
    EXPECT_FALSE(r.GetCalculation()->x1.empty());
  }
  {
    // A curve bending upward, which no Toth curve follows: the page says
    // the fit did not converge, not only that there is no model.
    CIASTCompositionReport r(Spec("toth.nbk"), HRX_EDIT);
    Fill(r, kB1, kB2);
    r.SetModel(0, CIASTCompositionReport::kToth);
    std::vector<double> p, q;
    for (int i = 1; i <= 25; ++i) {
      p.push_back(2.0 * i);
      q.push_back(0.01 * p.back() * p.back());
    }
    r.GetIsothermSet(0)->GetIsotherms()[0]->SetPoints(p, q);
    EXPECT_TRUE(r.Calculate());
    const std::vector<CStr> expected = {FormatTextWith(CStr(CIASTCompositionReport::IDS_FIT_NOT_CONVERGED), 1),
                                        FormatTextWith(CStr(CIASTCompositionReport::IDS_NO_MODEL), 1)};
    EXPECT_EQ(r.GetMessages(), expected);
  }
}

TEST_F(IASTReportTest, RecordKeepsSettingsButNotPressureAndTemperature) {
  const CFileSpec file = Spec("keep.nbk");
  {
    CIASTCompositionReport r(file, HRX_EDIT);
    Fill(r, kB1, kB2);
    r.SetModel(0, CIASTCompositionReport::kToth);
    r.SetVirialOrder(1, 0, 3);
    r.SelectOutput(3, false);
    r.TotalPressure().SetValue(1500);
    r.Temperature().SetValue(195);
    ASSERT_TRUE(r.SaveAs(CFileSpec()));
  }
  CIASTCompositionReport back(file, HRX_READER);
  EXPECT_DOUBLE_EQ(back.TotalPressure().GetValue(), 760);
  EXPECT_DOUBLE_EQ(back.Temperature().GetValue(), 77.3);
  EXPECT_EQ(back.GetModel(0), CIASTCompositionReport::kToth);
  EXPECT_EQ(back.GetModel(1), CIASTCompositionReport::kLangmuir);
  EXPECT_EQ(back.GetVirialOrder(1, 0), 3);
  EXPECT_FALSE(back.IsOutputSelected(3));
  EXPECT_TRUE(back.IsOutputSelected(4));
  ASSERT_EQ(back.GetIsothermSet(0)->GetCount(), 1u);
  EXPECT_EQ(back.GetIsothermSet(1)->GetIsotherms()[0]->GetName(), CStr(u"gas two"));
}

TEST_F(IASTReportTest, VersionOneBodyReadsOutputsOneAndFourAsNotSelected) {
  CIASTCompositionReport r(Spec("v1.nbk"), HRX_EDIT);
  std::string body("\x01", 1);  // version byte
  auto u16 = [&](uint16_t v) { body.append({static_cast<char>(v & 0xff), static_cast<char>(v >> 8)}); };
  for (uint16_t flag : {1, 1, 0, 1}) u16(flag);  // outputs 0, 2, 3, 5
  u16(CIASTCompositionReport::kSips);
  u16(CIASTCompositionReport::kToth);
  for (int s = 0; s < 2; ++s) {
    body.push_back('\x01');
    u16(0);  // an empty set
  }
  for (uint16_t o : {2, 1, 3, 0}) u16(o);
  std::istringstream is(body);
  ASSERT_TRUE(r.Load(is));
  const bool expected[] = {true, false, true, false, false, true};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(r.IsOutputSelected(i), expected[i]) << i;
  EXPECT_EQ(r.GetModel(0), CIASTCompositionReport::kSips);
  EXPECT_EQ(r.GetModel(1), CIASTCompositionReport::kToth);
  EXPECT_EQ(r.GetVirialOrder(0, 0), 2);
  EXPECT_EQ(r.GetVirialOrder(1, 0), 3);

  // A later version and a short body are refused.
  std::string later = body;
  later[0] = '\x03';
  std::istringstream ls(later);
  EXPECT_FALSE(r.Load(ls));
  std::istringstream cut(body.substr(0, 9));
  EXPECT_FALSE(r.Load(cut));
}

TEST_F(IASTReportTest, RegisteredKindOpensAsANotebookWithTheReport) {
  CNotebookKinds::Get().ResetForTests();
  ASSERT_TRUE(RegisterIASTNotebookKind(NotebookPrototypeFile(Spec("zadoravo.NBK"), CStr(u"zadoravo"))));
  const auto* kind = CNotebookKinds::Get().Find(127);
  ASSERT_NE(kind, nullptr);
  EXPECT_EQ(kind->recordTypeId, 344);
  {
    CNotebook nb(Spec("kind.nbk"), HRX_EDIT, 127);
    auto* r = dynamic_cast<CIASTCompositionReport*>(nb.GetReport());
    ASSERT_NE(r, nullptr);
    Fill(*r, kB1, kB2);
    // The notebook's report document: the six selected pages, in order.
    const auto model = BuildNotebookReport(*r, CStr(u"Zadoravo"));
    ASSERT_NE(model, nullptr);
    ASSERT_EQ(model->GetPageCount(), 6u);
    EXPECT_EQ((*(model->GetPagesBegin() + 5))->GetTitle(), r->GetOutputName(5));
    r->SelectOutput(2, false);
    EXPECT_EQ(BuildNotebookReport(*r, CStr(u"Zadoravo"))->GetPageCount(), 5u);
  }
  CNotebookKinds::Get().ResetForTests();
}

TEST_F(IASTReportTest, OneVirialComponentTakesTheOtherComponentsTemperature) {
  CIASTCompositionReport r(Spec("vt.nbk"), HRX_EDIT);
  CStr errors;
  // Component 1 at two temperatures, its affinity falling with temperature.
  r.GetIsothermSet(0)->AddIso(LangmuirIso(u"gas one 77", kB1, 77.3), errors);
  r.GetIsothermSet(0)->AddIso(LangmuirIso(u"gas one 87", kB1 / 2, 87.3), errors);
  r.GetIsothermSet(1)->AddIso(LangmuirIso(u"gas two", kB2, 87.3), errors);
  r.SetModel(0, CIASTCompositionReport::kVirial);
  r.SetVirialOrder(0, 0, 2);
  r.SetVirialOrder(0, 1, 1);
  auto run = [&](double T) {
    r.Temperature().SetValue(T);
    EXPECT_TRUE(r.Calculate());
    EXPECT_TRUE(r.GetCalculation()->IsValid()) << r.JoinMessages().ToUtf8();
    return r.GetCalculation()->total;
  };
  const auto atReport = run(77.3);
  const auto atOther = run(300);
  ASSERT_FALSE(atReport.empty());
  EXPECT_EQ(atReport, atOther);  // the report's temperature plays no part
  // Each isotherm keeps the virial model at its own temperature.
  const auto& isos = r.GetIsothermSet(0)->GetIsotherms();
  auto* m0 = dynamic_cast<NIsothermModel::CVirialExpansion*>(isos[0]->GetData().get());
  auto* m1 = dynamic_cast<NIsothermModel::CVirialExpansion*>(isos[1]->GetData().get());
  ASSERT_TRUE(m0 && m1);
  EXPECT_DOUBLE_EQ(m0->GetCoefficients().temperature, 77.3);
  EXPECT_DOUBLE_EQ(m1->GetCoefficients().temperature, 87.3);
}
