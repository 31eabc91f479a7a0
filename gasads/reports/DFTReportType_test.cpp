#include "gasads/reports/DFTReportType.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "gasads/ImportedPoreData.h"
#include "gasads/ReportOptionsSubset.h"
#include "gasads/reports/DFTReportTestSupport.h"
#include "adsorptive/DFTModelSpec.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/GasAdsQuantities.h"
#include "models/DFTModel.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphCurve.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"
#include "core/UnitTypes.h"
#include "tests/GasAdsRecordBytes.h"

using namespace dfttest;
using zad::WriteLE;

namespace {

class DFTReportTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(WriteCarbonKernel(dir_.Path(), carbon_));
    ASSERT_TRUE(WriteArgonKernel(dir_.Path(), carbon_, argon_));
    ASSERT_TRUE(WriteEnergyKernel(dir_.Path(), energy_));
    RegisterModels(dir_.Path());
    ASSERT_EQ(CDFTModelList::Instance().Size(), 3u);
    ChooseModel(sample_.Type(118).modelSpec, carbon_);
    ChooseModel(sample_.Type(125).modelSpec, carbon_);
    ChooseModel(sample_.Type(125).secondModelSpec, argon_);
    ChooseModel(sample_.Type(119).modelSpec, energy_);
  }
  void TearDown() override {
    CDFTReportType::SetSecondSampleOpener(nullptr);
    CDFTModelList::Instance().Clear();
    CDFTModel::ClearCache();
  }

  // A report run's own instance of a type of the sample, as the report
  // generator makes it.
  std::unique_ptr<CDFTReportType> Instance(uint16_t listId) {
    auto* r = dynamic_cast<CDFTReportType*>(sample_.Type(listId).Clone(nullptr));
    return std::unique_ptr<CDFTReportType>(r);
  }

  static std::vector<double> Vec(const CNumVector<double>& v) { return std::vector<double>(v.begin(), v.end()); }

  static bool HasMessage(const CReport& r, unsigned id) {
    // The text up to its first placeholder.
    const std::u16string text = CStr(id).Std();
    const std::u16string head = text.substr(0, text.find(u'%'));
    for (const CStr& m : r.GetMessages())
      if (m.Std().find(head) != std::u16string::npos) return true;
    return false;
  }

  plat::testing::TempDir dir_;
  SKernel carbon_, argon_, energy_;
  CDFTSample sample_;
};

std::string Bytes(CDataContainer& c) {
  std::ostringstream os;
  SStreamRef ref(&os);
  ::Serialize(ref, c);
  return os.str();
}

bool ReadBytes(const std::string& bytes, CDataContainer& c) {
  std::istringstream is(bytes);
  SStreamRef ref(&is);
  ::Serialize(ref, c);
  return ref.IsGood();
}

size_t RowCount(const CReportTableData* t) {
  return t && t->GetColumnCount() ? t->GetColumn(0)->GetData()->GetCount() : 0;
}

// ---- the run -------------------------------------------------------------------

TEST_F(DFTReportTest, TwoModeDistributionComesBack) {
  const std::vector<double> area = TwoModeArea(carbon_.table);
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, area, 1e-6, 0.99));
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(r->AreResultsValid()) << r->JoinMessages().ToUtf8();
  const CDFTCalc& c = *r->GetResult(0);
  ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();
  CNumVector<double> w, dv;
  c.GetPoreWidths(w);
  c.GetVolumeDLogW(dv);
  ASSERT_GT(w.GetCount(), 40u);
  // The true dV/dlog(w) on the same grid, and its two modes.
  const SDFTKernelTable& t = carbon_.table;
  std::vector<double> truth(w.GetCount());
  double trueVolume = 0;
  for (uint32_t j = 0; j < t.widths.GetCount(); ++j) trueVolume += area[j] * t.widths[j] / 2 * 1e-4;
  for (uint32_t i = 0; i < w.GetCount(); ++i) {
    uint32_t j = 0;
    while (t.widths[j] != w[i]) ++j;
    truth[i] = area[j] * w[i] / 2 * 1e-4 / CDFTCalc::CellWidth(w, static_cast<int>(i));
  }
  auto argmax = [&](const std::vector<double>& v, double lo, double hi) {
    size_t best = 0;
    double bestValue = -1;
    for (size_t i = 0; i < v.size(); ++i)
      if (w[static_cast<uint32_t>(i)] >= lo && w[static_cast<uint32_t>(i)] < hi && v[i] > bestValue) {
        bestValue = v[i];
        best = i;
      }
    return best;
  };
  const std::vector<double> fitted = Vec(dv);
  const size_t m1 = argmax(truth, 0, 25), m2 = argmax(truth, 25, 100);
  EXPECT_LE(std::abs(static_cast<long>(argmax(fitted, 0, 25)) - static_cast<long>(m1)), 1) << w[m1];
  EXPECT_LE(std::abs(static_cast<long>(argmax(fitted, 25, 100)) - static_cast<long>(m2)), 1) << w[m2];
  EXPECT_NEAR(r->GetFirstTotalVolume(), trueVolume, 0.01 * trueVolume);
  EXPECT_NEAR(c.GetRmsResidual(), 0, 0.05);
}

// The fit of the Takeda 5A isotherm (direct method, regularisation 0) is the
// non-negative least-squares solution of the kernel interpolated at the
// measured pressures: scipy's solver on the same matrix agrees.
TEST_F(DFTReportTest, TakedaFitMatchesScipyNnls) {
  const std::vector<SPoint> takeda = ReferenceIsotherm("Takeda5A_N2_77.355.csv");
  ASSERT_GT(takeda.size(), 20u);
  auto gad = sample_.MakeData(takeda);
  sample_.Type(118).regularization.selection = 0;
  ASSERT_EQ(sample_.Type(118).regularization.GetSelectedParam(), 0.0);
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  const CDFTCalc& c = *r->GetResult(0);
  ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();

  // The same matrix: the kernel prepared for the points the report fitted.
  std::vector<double> p, q;
  gad->GetPointVectors(p, q, 1, 118, sample_.Type(118).GetPressureRange(), GAD::kAdsorption);
  CDFTModel k(*CDFTModel::Load(CStr::FromUtf8(carbon_.path)));
  CNumVector<double> pv, qv;
  for (size_t i = 0; i < p.size(); ++i) {
    pv.Append(p[i]);
    qv.Append(q[i]);
  }
  ASSERT_EQ(k.PrepareForIsotherm(pv, qv, false), 0);
  std::vector<int> rows, cols;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j)
    if (k.columnSelection[j]) cols.push_back(static_cast<int>(j));
  const std::string matrix = dir_.File("nnls.txt"), solution = dir_.File("nnls.out");
  {
    std::ofstream out(matrix);
    out.precision(17);
    out << rows.size() << ' ' << cols.size() << '\n';
    for (int i : rows) {
      for (int j : cols) out << k.kernel(i, j) << ' ';
      out << k.measuredAmounts[i] << '\n';
    }
  }
  const std::string script =
      "/usr/bin/python3 -c \"import sys, numpy as np, scipy.optimize as so\n"
      "d = open(sys.argv[1]).read().split()\nn, m = int(d[0]), int(d[1])\n"
      "a = np.array(d[2:], float).reshape(n, m + 1)\nx, r = so.nnls(a[:, :m], a[:, m])\n"
      "open(sys.argv[2], 'w').write(' '.join(repr(v) for v in x))\" '" +
      matrix + "' '" + solution + "' 2>/dev/null";
  if (std::system(script.c_str()) != 0) GTEST_SKIP() << "Debian's python3 with scipy is not installed";
  std::ifstream in(solution);
  std::vector<double> x;
  for (double v; in >> v;) x.push_back(v);
  ASSERT_EQ(x.size(), cols.size());
  // The resolvable columns are the distribution; those below it are the
  // volume below the range, those above it (the area above) stay out.
  std::vector<double> expected;
  double below = 0;
  for (size_t s = 0; s < cols.size(); ++s) {
    const int j = cols[s];
    if (j < k.firstResolvableColumn) below += x[s] * k.columnValues[j] / 2 * 1e-4;
    else if (j <= k.lastResolvableColumn) expected.push_back(x[s]);
  }
  CNumVector<double> inc;
  c.GetIncrementalArea(inc);
  ASSERT_EQ(inc.GetCount(), expected.size());
  // The fitted isotherms: scipy's A x against ours, and both residuals.
  const CNumVector<double>& fitted = c.GetFittedAmounts();
  ASSERT_EQ(fitted.GetCount(), rows.size());
  double fitDiff = 0, bmax = 0, ours = 0, theirs = 0;
  for (size_t r = 0; r < rows.size(); ++r) {
    double ax = 0;
    for (size_t s = 0; s < cols.size(); ++s) ax += k.kernel(rows[r], cols[s]) * x[s];
    const double b = k.measuredAmounts[rows[r]];
    fitDiff = std::max(fitDiff, std::abs(ax - fitted[static_cast<uint32_t>(r)]));
    bmax = std::max(bmax, b);
    ours += std::pow(b - fitted[static_cast<uint32_t>(r)], 2);
    theirs += std::pow(b - ax, 2);
  }
  double largest = 0, scale = 0, volume = 0, scipyVolume = below;
  for (size_t i = 0; i < expected.size(); ++i) {
    largest = std::max(largest, std::abs(inc[static_cast<uint32_t>(i)] - expected[i]));
    scale = std::max(scale, expected[i]);
  }
  CNumVector<double> w;
  c.GetPoreWidths(w);
  for (size_t i = 0; i < expected.size(); ++i) scipyVolume += expected[i] * w[static_cast<uint32_t>(i)] / 2 * 1e-4;
  volume = c.GetTotalPoreVolume();
  // Both solvers reach the same least-squares fit: the fitted isotherms
  // agree within 0.5 % of the largest amount and our residual is no worse
  // than 1 % above scipy's. The micropore increments differ where the
  // kernel's narrowest columns are nearly collinear (the two solvers stop
  // on different active sets of equal residual): the largest difference of
  // an increment was 353 m2/g (at 0.5 nm), the total pore volume within 1 %.
  EXPECT_LT(fitDiff, 5e-3 * bmax) << fitDiff;
  EXPECT_LE(std::sqrt(ours), 1.01 * std::sqrt(theirs) + 1e-9 * bmax);
  EXPECT_NEAR(volume, scipyVolume, 0.01 * scipyVolume);
  std::printf("Takeda 5A NNLS: fitted amounts within %.3g cm3/g (of %.4g), residual %.5g (scipy %.5g), "
              "largest increment difference %.4g m2/g (largest increment %.4g), pore volume %.5g (scipy %.5g)\n",
              fitDiff, bmax, std::sqrt(ours), std::sqrt(theirs), largest, scale, volume, scipyVolume);
}

// More smoothing can only make the data fit worse: the residual of the
// carbon fit grows with the regularisation value (a fit stopped before it
// converged would break that order).
TEST_F(DFTReportTest, ResidualGrowsWithTheRegularisation) {
  auto gad = sample_.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"));
  CDFTReportType& t = sample_.Type(118);
  t.regularization.selection = CDFTRegularization::kUserChoice;
  double previous = 0;
  for (double lambda : {0.01, 0.1, 1.0, 3.0, 10.0, 30.0, 100.0}) {
    t.regularization.params[CDFTRegularization::kUserChoice].SetValue(lambda);
    auto r = Instance(118);
    ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1)) << lambda;
    const CDFTCalc& c = *r->GetResult(0);
    ASSERT_TRUE(c.IsSuccess()) << lambda;
    const double residual = c.GetRmsResidual();
    std::printf("lambda %g: rms residual %.6g\n", lambda, residual);
    EXPECT_GE(residual, previous * (1 - 1e-9)) << lambda;
    previous = residual;
  }
}

// The automatic regularisation on the Takeda 5A isotherm picks one of the
// regularisation parameters at the corner of its L-curve, the same one every
// run; its fit residual lies within those of the fixed choices. With no
// parameter to try it fails with status 9 and its message.
TEST_F(DFTReportTest, AutomaticRegularisationPicksACornerParameter) {
  auto gad = sample_.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"));
  CDFTRegularization& reg = sample_.Type(118).regularization;
  double lowest = 1e300, highest = 0;
  for (uint16_t i = 0; i < CDFTRegularization::kUserChoice; ++i) {
    reg.selection = i;
    auto r = Instance(118);
    ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
    const CDFTCalc& c = *r->GetResult(0);
    ASSERT_TRUE(c.IsSuccess()) << i << ": " << c.GetStatus();
    EXPECT_FALSE(c.HasAutomaticChoice()) << i;
    EXPECT_DOUBLE_EQ(r->GetResultParameter(0), reg.GetParam(i));
    lowest = std::min(lowest, c.GetRmsResidual());
    highest = std::max(highest, c.GetRmsResidual());
  }
  reg.selection = CDFTRegularization::kLastChoice;
  double chosen = -1;
  for (int run = 0; run < 2; ++run) {
    auto r = Instance(118);
    ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
    ASSERT_TRUE(r->AreResultsValid()) << r->JoinMessages().ToUtf8();
    const CDFTCalc& c = *r->GetResult(0);
    ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();
    ASSERT_TRUE(c.HasAutomaticChoice());
    EXPECT_TRUE(r->IsResultAutomatic(0));
    EXPECT_DOUBLE_EQ(r->GetResultParameter(0), c.GetAutomaticChoice());
    // One of the parameters the regularisation offers, never 0.
    bool offered = false;
    for (uint16_t i = 1; i < CDFTRegularization::kLastChoice; ++i) offered |= reg.GetParam(i) == c.GetAutomaticChoice();
    EXPECT_TRUE(offered) << c.GetAutomaticChoice();
    // Every positive parameter is a point of the curve, and the choice is its corner.
    EXPECT_EQ(c.GetLCurve().size(), 14u);
    const int corner = CDFTCalc::LCurveCorner(c.GetLCurve());
    ASSERT_GE(corner, 0);
    EXPECT_EQ(c.GetLCurve()[static_cast<size_t>(corner)].weight, c.GetAutomaticChoice());
    EXPECT_GE(c.GetRmsResidual(), lowest * (1 - 1e-9));
    EXPECT_LE(c.GetRmsResidual(), highest * (1 + 1e-9));
    if (run == 1) {
      EXPECT_EQ(c.GetAutomaticChoice(), chosen) << "the choice changed between two runs";
    }
    chosen = c.GetAutomaticChoice();
  }
  std::printf("Takeda 5A automatic regularisation: %.5g (fit residual between %.5g and %.5g)\n", chosen, lowest, highest);

  // Nothing to try: the search fails.
  for (uint16_t i = 0; i < CDFTRegularization::kLastChoice; ++i) reg.params[i].SetValue(0.0);
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_EQ(r->GetResult(0)->GetStatus(), CDFTCalc::AutomaticFailed);
  EXPECT_FALSE(r->AreResultsValid());
  EXPECT_TRUE(HasMessage(*r, CDFTReportType::IDS_FIT_FAILED)) << r->JoinMessages().ToUtf8();
}

TEST_F(DFTReportTest, InteractiveRunComputesOneCalculationPerCall) {
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9));
  const GADList data{gad, gad, gad};
  CDFTReportType& r = sample_.Type(118);
  r.SetBeingEdited(true);
  r.SetAllDataSets(true);
  const uint16_t count = r.GetDataSetCount(data);
  ASSERT_EQ(count, 3);
  for (size_t i = 1; i <= 3; ++i) {
    ASSERT_TRUE(r.DoPlotReport(data, count));
    EXPECT_EQ(r.GetResultCount(), i);
    EXPECT_EQ(r.GetScanCount(), 0u);
  }
  for (size_t i = 1; i <= 16; ++i) {
    EXPECT_FALSE(r.IsComplete(data));
    ASSERT_TRUE(r.DoPlotReport(data, count));
    EXPECT_EQ(r.GetResultCount(), 3u);
    EXPECT_EQ(r.GetScanCount(), i);
  }
  EXPECT_TRUE(r.IsComplete(data));
  // The complete run lays the imported sets over the editor's graph, each
  // once on the cumulative (left) and once on the derivative (right) axis.
  {
    auto* options = dynamic_cast<CReportOptionsSubset*>(sample_.GetReportOptions());
    ASSERT_NE(options, nullptr);
    CImportedPoreDataSetList imported;
    std::istringstream is("Reference A (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n");
    CStr message;
    ASSERT_EQ(CImportedPoreDataSetList::ImportFromStream(is, imported, message, CStr(u"test")), 1u);
    ASSERT_TRUE(WriteImportedPoreData(*options, imported));
    r.SetShowImportedData(true);
    CReportGraphData graph;
    r.SetupEditorGraph(graph);
    r.FillEditorGraph(graph, data);
    ASSERT_EQ(graph.GetCurves().size(), 6u + 2u);
    EXPECT_EQ(graph.GetCurve(6)->GetSlot(1).axis, 2);
    EXPECT_EQ(graph.GetCurve(7)->GetSlot(1).axis, 3);
    // Named by the set and what each shows, drawn as lines.
    EXPECT_EQ(graph.GetCurve(6)->GetTitle(), CStr(u"Reference A ") + CStr(7568u));
    EXPECT_EQ(graph.GetCurve(7)->GetTitle(), CStr(u"Reference A ") + CStr(7577u));
    EXPECT_EQ(graph.GetCurve(6)->GetDrawMode(), 1);
    EXPECT_EQ(graph.GetCurve(7)->GetDrawMode(), 1);
    // In cm³ per 10 g the sample's and the imported cumulative volumes are
    // ten times the numbers per gram, under a title that names that unit.
    {
      const std::vector<double> perGram = graph.GetCurve(6)->GetYData()->GetNumbers();
      const std::vector<double> samplePerGram = graph.GetCurve(0)->GetYData()->GetNumbers();
      const int32_t before = UnitSelection_VolumeSpecific()->GetCurrent();
      struct SRestore {
        int32_t choice;
        ~SRestore() { UnitSelection_VolumeSpecific()->Select(choice); }
      } restore{before};
      UnitSelection_VolumeSpecific()->Select(63);
      CReportGraphData tenGrams;
      r.SetupEditorGraph(tenGrams);
      r.FillEditorGraph(tenGrams, data);
      ASSERT_EQ(tenGrams.GetCurves().size(), 8u);
      const std::vector<double> perTen = tenGrams.GetCurve(6)->GetYData()->GetNumbers();
      const std::vector<double> samplePerTen = tenGrams.GetCurve(0)->GetYData()->GetNumbers();
      ASSERT_EQ(perTen.size(), perGram.size());
      ASSERT_FALSE(perTen.empty());
      for (size_t i = 0; i < perTen.size(); ++i) EXPECT_NEAR(perTen[i], 10 * perGram[i], 1e-9) << i;
      ASSERT_EQ(samplePerTen.size(), samplePerGram.size());
      for (size_t i = 0; i < samplePerTen.size(); ++i) EXPECT_NEAR(samplePerTen[i], 10 * samplePerGram[i], 1e-9) << i;
      ASSERT_TRUE(tenGrams.GetAxis(2));
      EXPECT_NE(tenGrams.GetAxis(2)->GetTitle().GetText().Find(UT_VolumeSpecific().GetLabel()), -1)
          << tenGrams.GetAxis(2)->GetTitle().GetText().ToUtf8();
      EXPECT_NE(UT_VolumeSpecific().GetLabel(), CStr(1860u));
    }
    r.SetShowImportedData(false);
  }
  // Index 15 is the automatic choice: it picks a parameter of its own.
  for (const auto& s : r.GetScanResults()) EXPECT_TRUE(s->IsSuccess()) << s->GetStatus();
  EXPECT_TRUE(r.GetScanResults()[15]->HasAutomaticChoice());
  // Switching the regularisation takes the scan's calculation, no new fit.
  r.regularization.selection = 7;
  r.ApplySelectedScan();
  EXPECT_EQ(r.GetResult(0), r.GetScanResults()[7]);
  EXPECT_EQ(r.GetResultParameter(0), r.regularization.GetParam(7));
  r.regularization.selection = 15;
  r.ApplySelectedScan();
  EXPECT_EQ(r.GetResult(0), r.GetScanResults()[15]);
  EXPECT_EQ(r.GetResultParameter(0), r.GetScanResults()[15]->GetAutomaticChoice());
  EXPECT_GT(r.GetResultParameter(0), 0.0);
  EXPECT_TRUE(r.IsResultAutomatic(0));
  // The editor's combined graph: per calculation its cumulative volume on
  // the left axis and dV/dw on the right.
  CReportGraphData editorGraph;
  r.SetupEditorGraph(editorGraph);
  EXPECT_TRUE(editorGraph.HasAxis(3));
  r.FillEditorGraph(editorGraph, data);
  ASSERT_EQ(editorGraph.GetCurves().size(), 6u);
  EXPECT_EQ(editorGraph.GetCurve(1)->GetYAxis(), 3);
  // Each sample's pair is told apart by what it shows, drawn as lines, the
  // derivative in the paler shade of the same series.
  for (uint16_t k = 0; k < 6; ++k) {
    const CReportGraphCurve* c = editorGraph.GetCurve(k);
    const CStr legend = CStr(u" ") + gad->GetDescription() + u" : " + CStr(k % 2 ? 7577u : 7568u) + u" ";
    EXPECT_EQ(c->GetTitle(), legend) << k;
    EXPECT_EQ(c->GetDrawMode(), 1) << k;
    EXPECT_EQ(c->GetYAxis(), k % 2 ? 3 : 2) << k;
  }
  EXPECT_NE(editorGraph.GetCurve(0)->GetLineColor(), editorGraph.GetCurve(2)->GetLineColor());
  {
    CReportGraphData probe;
    CReportGraphCurve* perWidth = probe.AddCurve(CStr(), 1, 3, 0);
    ASSERT_NE(r.GetResult(0), nullptr);
    r.AddDistributionCurve(*perWidth, *r.GetResult(0), CDFTResultGraph::kVolumeDW);
    ASSERT_FALSE(perWidth->HasNoPoints(false));
    EXPECT_EQ(editorGraph.GetCurve(1)->GetYData()->GetNumbers(), perWidth->GetYData()->GetNumbers());
  }
  EXPECT_FALSE(editorGraph.GetCurve(4)->HasNoPoints(false));
  // The axis titles name what the curves show; more calculations than data
  // sets leave the graph without curves.
  ASSERT_TRUE(editorGraph.GetAxis(3));
  EXPECT_EQ(editorGraph.GetAxis(3)->GetTitle().GetText(),
            dynamic_cast<const CDFTResultGraph&>(*r.GetOutput(2)).GetKindAxisTitle(CDFTResultGraph::kVolumeDW));
  r.FillEditorGraph(editorGraph, GADList{data.front()});
  EXPECT_TRUE(editorGraph.GetCurves().empty());
  // Complete: the next call starts afresh with data set 0.
  ASSERT_TRUE(r.DoPlotReport(data, count));
  EXPECT_EQ(r.GetResultCount(), 1u);
  EXPECT_EQ(r.GetScanCount(), 0u);
  r.FillEditorGraph(editorGraph, data);
  ASSERT_FALSE(editorGraph.GetCurves().empty());
  r.DropLastScan();
  r.ClearResults();
  EXPECT_EQ(r.GetResultCount(), 0u);
  // A recalculation that failed leaves no results: the graph drawn before it
  // goes, rather than standing for a result that no longer exists.
  r.FillEditorGraph(editorGraph, data);
  EXPECT_TRUE(editorGraph.GetCurves().empty());
  r.SetBeingEdited(false);
}

// A printed distribution graph lays the sample's imported pore data sets
// only when they are its chosen overlay, and only over a pore-volume graph,
// whatever the report's show-imported flag (the interactive editor's own
// switch); set j is drawn in series j + 1, however many data sets the run
// has, in the style of a sample curve.
TEST_F(DFTReportTest, PrintedGraphsOverlayImportedSetsOnlyWhenChosen) {
  const std::vector<SPoint> points = KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9);
  auto gad = sample_.MakeData(points);
  auto other = sample_.MakeData(points);
  auto* options = dynamic_cast<CReportOptionsSubset*>(sample_.GetReportOptions());
  ASSERT_NE(options, nullptr);
  CImportedPoreDataSetList imported;
  std::istringstream is("Reference A (nm, cm3/g, Cumulative)\n2 0.5\n4 0.3\n6 0.2\n8 0.1\n\n"
                        "Reference B (A, cm3/g, Incremental)\n100 0.01\n50 0.02\n20 0.03\n");
  CStr message;
  ASSERT_EQ(CImportedPoreDataSetList::ImportFromStream(is, imported, message, CStr(u"test")), 2u);
  // Set C holds a single width: a cumulative view, but no distribution per
  // width or per decade.
  CNumVector<double> width;
  width.Append(30);
  ASSERT_TRUE(imported.Add(CImportedPoreDataSet(width, CNumVector<double>(), 0.4, 0, CStr(u"Reference C"))));
  ASSERT_TRUE(WriteImportedPoreData(*options, imported));
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_TRUE(r->GetShowImportedData()) << "on by default";
  struct SCase {
    uint16_t output;  // 6: cumulative pore volume, 8: dV/dw, 9: dV/dlog(w), 2: cumulative area
    uint16_t overlay;
    bool showImported;
    size_t importedCurves;
    bool lastEmpty;  // set C gives no points this way
  } cases[] = {
      {6, CDFTResultGraph::kImported, true, 3, false},
      {9, CDFTResultGraph::kImported, true, 3, true},
      {8, CDFTResultGraph::kImported, true, 3, true},
      {6, CDFTResultGraph::kOtherSamples, true, 0, false},
      {2, CDFTResultGraph::kImported, true, 0, false},
      // The editor's show-imported switch changes nothing on paper.
      {9, CDFTResultGraph::kImported, false, 3, true},
      {6, CDFTResultGraph::kOtherSamples, false, 0, false},
      {2, CDFTResultGraph::kImported, false, 0, false},
  };
  for (const SCase& c : cases) {
    auto* graph = dynamic_cast<CDFTResultGraph*>(r->GetOutput(c.output));
    ASSERT_NE(graph, nullptr) << c.output;
    graph->overlay = c.overlay;
    r->SetShowImportedData(c.showImported);
    CReportPageData page(CStr(u"g"));
    auto* item = dynamic_cast<CReportGraphData*>(graph->BuildItems(*r, GADList{gad, other}, r->GetResults(), page, nullptr));
    ASSERT_NE(item, nullptr) << c.output;
    const std::string what = std::to_string(c.output) + "/" + std::to_string(c.overlay) + "/" + std::to_string(c.showImported);
    ASSERT_EQ(item->GetCurves().size(), 1 + c.importedCurves) << what;
    for (size_t j = 0; j < c.importedCurves; ++j) {
      const CReportGraphCurve* curve = item->GetCurve(static_cast<uint16_t>(1 + j));
      EXPECT_EQ(curve->GetTitle(), CStr(j == 0 ? u"Reference A" : j == 1 ? u"Reference B" : u"Reference C")) << what;
      // A set without points keeps its named curve and its series.
      EXPECT_EQ(curve->HasNoPoints(false), j == 2 && c.lastEmpty) << what << " set " << j;
      EXPECT_EQ(curve->GetLineColor(), GetSeriesColor(static_cast<uint16_t>(j + 1))) << what << " set " << j;
      EXPECT_EQ(curve->GetYAxis(), 2) << what;
      // Drawn as the report's sample curves: a solid line, filled symbols.
      EXPECT_EQ(curve->GetPenStyle(), 0) << what;
      EXPECT_FALSE(curve->IsHollow()) << what;
      EXPECT_EQ(curve->GetDrawMode(), 3) << what;
    }
  }
}

// Plot types and overlay kinds this program does not know are kept as
// stored and written back unchanged; the graph draws them as unknown kinds:
// its own curve with lines and symbols, and an overlay on a right axis with
// an empty name and no points.
TEST_F(DFTReportTest, UnknownGraphSettingsAreKeptAndDrawnAsOtherKinds) {
  const std::vector<SPoint> points = KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9);
  auto gad = sample_.MakeData(points);
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  struct SCase {
    uint16_t plotType, overlay;
    bool rightAxis;
  } cases[] = {
      {2, CDFTResultGraph::kNothing, false},
      {0xFFFF, CDFTResultGraph::kOtherSamples, false},
      {CDFTResultGraph::kBars, 11, true},
      {7, 0x8000, true},
  };
  auto* graph = dynamic_cast<CDFTResultGraph*>(r->GetOutput(6));
  ASSERT_NE(graph, nullptr);
  for (const SCase& c : cases) {
    const std::string what = std::to_string(c.plotType) + "/" + std::to_string(c.overlay);
    CDFTResultGraph stored(0, CDFTResultGraph::kCumVolume, nullptr);
    stored.plotType = c.plotType;
    stored.overlay = c.overlay;
    const std::string bytes = Bytes(stored);
    ASSERT_TRUE(ReadBytes(bytes, *graph)) << what;
    EXPECT_EQ(graph->plotType, c.plotType) << what;
    EXPECT_EQ(graph->overlay, c.overlay) << what;
    EXPECT_EQ(Bytes(*graph), bytes) << what;
    EXPECT_EQ(graph->PlotsAsBars(), c.plotType == CDFTResultGraph::kBars) << what;
    EXPECT_EQ(graph->UsesSampleOverlay(), c.overlay == CDFTResultGraph::kOtherSamples) << what;
    if (c.plotType > CDFTResultGraph::kBars) {
      EXPECT_EQ(CDFTResultGraph::EPlotTypeLabel(c.plotType), CStr(10400u));
    }
    if (c.overlay > CDFTResultGraph::kVolumeDW) {
      EXPECT_EQ(CDFTResultGraph::ETypeLabel(c.overlay), CStr(10400u));
    }
    CReportPageData page(CStr(u"g"));
    auto* item = dynamic_cast<CReportGraphData*>(graph->BuildItems(*r, GADList{gad}, r->GetResults(), page, nullptr));
    ASSERT_NE(item, nullptr) << what;
    ASSERT_EQ(item->GetCurves().size(), c.rightAxis ? 2u : 1u) << what;
    EXPECT_EQ(item->GetCurve(0)->GetDrawMode(), c.plotType == CDFTResultGraph::kBars ? 0 : 3) << what;
    EXPECT_FALSE(item->GetCurve(0)->HasNoPoints(false)) << what;
    EXPECT_EQ(item->GetAxis(3) != nullptr, c.rightAxis) << what;
    if (!c.rightAxis) continue;
    const CReportGraphCurve* other = item->GetCurve(1);
    EXPECT_EQ(other->GetYAxis(), 3) << what;
    EXPECT_TRUE(other->GetTitle().IsEmpty()) << what;
    EXPECT_TRUE(other->HasNoPoints(false)) << what;
    EXPECT_EQ(other->GetDrawMode(), 3) << what;
    EXPECT_EQ(item->GetAxis(3)->GetTitle().GetText(), graph->GetKindAxisTitle(c.overlay)) << what;
    EXPECT_EQ(graph->GetKindAxisTitle(c.overlay), CStr(u" ()")) << what;
  }
  // The surface-energy graphs name the energy unit for any kind.
  EXPECT_EQ(CDFTResultGraph(1, CDFTResultGraph::kCumArea, nullptr).GetKindAxisTitle(11),
            FormatTextWith(CStr(u" (%s)"), CStr(7477u).ToWide()));
}

// With the other samples overlaid, a calculation beyond the data sets takes
// the list's fallback entry: a curve without a name, not a second copy of
// the sample's.
TEST_F(DFTReportTest, OverlaidCalculationBeyondTheDataSetsHasNoName) {
  const std::vector<SPoint> points = KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9);
  auto gad = sample_.MakeData(points);
  auto other = sample_.MakeData(points);
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad, other}, 2));
  ASSERT_EQ(r->GetResults().size(), 2u);
  auto* graph = dynamic_cast<CDFTResultGraph*>(r->GetOutput(6));
  ASSERT_NE(graph, nullptr);
  graph->overlay = CDFTResultGraph::kOtherSamples;
  ASSERT_FALSE(gad->GetDescription().IsEmpty());
  for (size_t sets : {2u, 1u}) {
    GADList data{gad};
    if (sets == 2) data.push_back(other);
    CReportPageData page(CStr(u"g"));
    auto* item = dynamic_cast<CReportGraphData*>(graph->BuildItems(*r, data, r->GetResults(), page, nullptr));
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetCurves().size(), 2u) << sets;
    EXPECT_EQ(item->GetCurve(0)->GetTitle(), gad->GetDescription()) << sets;
    EXPECT_EQ(item->GetCurve(1)->GetTitle(), sets == 2 ? other->GetDescription() : CStr()) << sets;
    EXPECT_EQ(item->GetCurve(1)->GetLineColor(), GetSeriesColor(1)) << sets;
    EXPECT_FALSE(item->GetCurve(1)->HasNoPoints(false)) << sets;
  }
}

// A calculation without points gives the pore result table its columns and
// their titles, units included, as a full one does, and no rows.
TEST_F(DFTReportTest, EmptyPoreResultTableKeepsItsTitlesAndUnits) {
  const std::vector<SPoint> points = KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9);
  auto gad = sample_.MakeData(points);
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  auto* table = dynamic_cast<CDFTPoreResultTable*>(r->GetOutput(0));
  ASSERT_NE(table, nullptr);
  for (const std::array<uint16_t, 6>& kinds :
       {std::array<uint16_t, 6>{1, 2, 3, 5, 6, 7}, std::array<uint16_t, 6>{9, 4, 8, 0, 12, 1}}) {
    table->GetColumns().kinds = kinds;
    CReportPageData full(CStr(u"f")), empty(CStr(u"e"));
    auto* withRows = dynamic_cast<CReportTableData*>(table->BuildItems(*r, GADList{gad}, r->GetResults(), full, nullptr));
    auto* noRows = dynamic_cast<CReportTableData*>(table->BuildItems(*r, GADList{gad}, DFTCalcList{}, empty, nullptr));
    ASSERT_NE(withRows, nullptr);
    ASSERT_NE(noRows, nullptr);
    ASSERT_EQ(noRows->GetColumnCount(), withRows->GetColumnCount());
    EXPECT_GT(RowCount(withRows), 0u);
    std::vector<uint16_t> shown;
    for (uint16_t k : kinds)
      if (k) shown.push_back(k);
    ASSERT_EQ(noRows->GetColumnCount(), shown.size());
    for (uint16_t i = 0; i < noRows->GetColumnCount(); ++i) {
      const CStr title = noRows->GetColumn(i)->GetTitleText(true);
      EXPECT_EQ(title, withRows->GetColumn(i)->GetTitleText(true)) << i;
      EXPECT_EQ(noRows->GetColumn(i)->GetData()->GetCount(), 0u) << i;
      // The columns with a quantity's format get its unit from the format
      // (the per-width-step ones name theirs in the title); the unknown
      // column has no title.
      const uint16_t k = shown[i];
      const bool unitFromFormat = k != 4 && k != 8 && k <= 9;
      EXPECT_EQ(title != noRows->GetColumn(i)->GetTitleText(false), unitFromFormat) << i << " " << title.ToUtf8();
      if (k > 9) {
        EXPECT_TRUE(title.IsEmpty()) << i;
      }
    }
  }
}

TEST_F(DFTReportTest, SurfaceEnergyDistributionComesBack) {
  const SDFTKernelTable& t = energy_.table;
  std::vector<double> area(t.widths.GetCount());
  double total = 0;
  for (uint32_t j = 0; j < area.size(); ++j) {
    const double e = t.widths[j];
    area[j] = 60 * std::exp(-std::pow(e - 8, 2) / 2) + 30 * std::exp(-std::pow(e - 14, 2) / 2);
    total += area[j];
  }
  auto gad = sample_.MakeData(KernelIsotherm(t, area, 1e-7, 0.8));
  auto r = Instance(119);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  const CDFTCalc& c = *r->GetResult(0);
  ASSERT_TRUE(c.IsSuccess()) << c.GetStatus() << r->JoinMessages().ToUtf8();
  EXPECT_EQ(c.GetCategory(), DFTAllColumns);
  EXPECT_NEAR(r->GetFirstTotalArea(), total, 0.02 * total);
  CNumVector<double> e, inc;
  c.GetPoreWidths(e);
  c.GetIncrementalArea(inc);
  const uint32_t peak = static_cast<uint32_t>(std::max_element(inc.begin(), inc.end()) - inc.begin());
  EXPECT_NEAR(e[peak], 8.0, 0.5);
  // Its seven pages: the energy table (options rows, total area, the
  // distribution), the isotherm table, three graphs over the energies and
  // the two fit graphs.
  ASSERT_EQ(r->GetSelectedOutputCount(), 7);
  for (uint16_t p = 0; p < 7; ++p) {
    CReportPageData onePage(CStr(u"p"));
    EXPECT_NE(r->BuildPage(p, onePage, GADList{gad}, nullptr), nullptr) << p;
  }
  CReportPageData tablePage(CStr(u"t"));
  auto* energies = dynamic_cast<CReportTableData*>(r->BuildPage(0, tablePage, GADList{gad}, nullptr));
  ASSERT_NE(energies, nullptr);
  ASSERT_EQ(energies->GetColumnCount(), 3u);
  EXPECT_EQ(RowCount(energies), e.GetCount());
  CReportPageData graphPage(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(r->BuildPage(4, graphPage, GADList{gad}, nullptr));
  ASSERT_NE(graph, nullptr);
  // dA/dw over energies is drawn as computed (no length unit to convert).
  CNumVector<double> dw;
  c.GetAreaDW(dw);
  ASSERT_FALSE(graph->GetCurves().empty());
  EXPECT_DOUBLE_EQ(graph->GetCurve(0)->GetYData()->GetNumbers()[3], dw[3]);
  // The summary block of a surface-energy report: one untitled row.
  CReportPageData page(CStr(u"s"));
  auto* block = dynamic_cast<CReportTableData*>(r->AddSummaryBlock(page, 6553670, nullptr));
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->GetTableNumber(), 6553670u);
  EXPECT_EQ(RowCount(block), 1u);
  EXPECT_TRUE(block->GetTitleText().IsEmpty());
}

TEST_F(DFTReportTest, DualModelFitsBothIsotherms) {
  const std::vector<double> area = TwoModeArea(carbon_.table);
  auto first = sample_.MakeData(KernelIsotherm(carbon_.table, area, 1e-6, 0.99));
  CDFTSample second("ARGON");
  auto argonData = second.MakeData(KernelIsotherm(argon_.table, area, 1e-6, 0.79), {}, u"Ar", kArgonTemperature);
  CDFTReportType::SetSecondSampleOpener([&](const CFileSpec&) {
    SDFTSecondSample s;
    s.data = argonData;
    s.description = CStr(u"argon sample");
    return s;
  });
  sample_.Type(125).secondSampleFile = CStr(u"/data/ARGON.SMP");
  auto r = Instance(125);
  r->secondSampleFile = sample_.Type(125).secondSampleFile;
  ASSERT_TRUE(r->DoPlotReport(GADList{first}, 1));
  ASSERT_TRUE(r->AreResultsValid()) << r->JoinMessages().ToUtf8();
  EXPECT_FALSE(r->IsSecondSampleMissing());
  const CDFTCalc& c = *r->GetResult(0);
  ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();
  EXPECT_LT(c.GetFirstFitPointCount(), c.GetFitPointCount());
  EXPECT_FALSE(r->GetSecondPoints().empty());
  EXPECT_EQ(r->GetSecondSampleDescription(), CStr(u"argon sample"));
  double trueVolume = 0;
  for (uint32_t j = 0; j < area.size(); ++j) trueVolume += area[j] * carbon_.table.widths[j] / 2 * 1e-4;
  EXPECT_NEAR(r->GetFirstTotalVolume(), trueVolume, 0.02 * trueVolume);
  // The goodness-of-fit graph holds both isotherms and both fits.
  CReportPageData page(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(r->GetOutput(10)->BuildItems(*r, GADList{first}, r->GetResults(), page, nullptr));
  ASSERT_NE(graph, nullptr);
  EXPECT_EQ(graph->GetCurves().size(), 4u);
  EXPECT_EQ(graph->GetCurve(3)->GetXData()->GetCount(),
            static_cast<size_t>(c.GetFitPointCount() - c.GetFirstFitPointCount()));
  // The second isotherm's state column: points on the range's limits are in.
  const std::vector<CQdPoint>& pts = r->GetSecondPoints();
  ASSERT_GT(pts.size(), 4u);
  struct SCase {
    double lower, upper;
    size_t in;
  } cases[] = {{pts.front().x, pts.back().x, pts.size()}, {pts[1].x, pts[3].x, 3}};
  for (const SCase& k : cases) {
    r->SetSecondRange(k.lower, k.upper);
    CReportGraphCurve curve;
    ASSERT_EQ(r->AddSecondIsothermCurve(curve), static_cast<int>(pts.size()));
    const std::vector<double>& state = curve.GetSlot(4).data->GetNumbers();
    EXPECT_EQ(static_cast<size_t>(std::count(state.begin(), state.end(), 1.0)), k.in);
  }
  CReportGraphCurve none;
  EXPECT_EQ(Instance(125)->AddSecondIsothermCurve(none), -1);
}

// With both branches the goodness-of-fit graph shows the desorption points
// and the adsorption points up to the desorption branch's lowest pressure.
TEST_F(DFTReportTest, GoodnessOfFitWithBothBranches) {
  auto gad = sample_.MakeData({{1e-5, 10}, {0.1, 100}, {0.5, 200}, {0.8, 260}}, {{0.9, 300}, {0.6, 250}, {0.4, 180}});
  auto r = Instance(118);
  r->branch = CDFTReportType::kBothBranches;
  CReportPageData page(CStr(u"g"));
  auto* graph = dynamic_cast<CReportGraphData*>(r->GetOutput(11)->BuildItems(*r, GADList{gad}, {}, page, nullptr));
  ASSERT_NE(graph, nullptr);
  ASSERT_GE(graph->GetCurves().size(), 3u);
  EXPECT_EQ(graph->GetCurve(0)->GetXData()->GetNumbers(), (std::vector<double>{0.9, 0.6, 0.4}));
  EXPECT_EQ(graph->GetCurve(1)->GetXData()->GetNumbers(), (std::vector<double>{1e-5, 0.1}));
  EXPECT_EQ(graph->GetRect().bottom - graph->GetRect().top, 650);
}

TEST_F(DFTReportTest, DualModelWithoutItsSecondSampleSaysSo) {
  auto first = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  sample_.Type(125).secondSampleFile = CStr::FromUtf8(dir_.File("missing.SMP"));
  auto r = Instance(125);
  r->secondSampleFile = sample_.Type(125).secondSampleFile;
  ASSERT_TRUE(r->DoPlotReport(GADList{first}, 1));
  EXPECT_TRUE(r->IsSecondSampleMissing());
  EXPECT_TRUE(HasMessage(*r, CDFTReportType::IDS_SECOND_MISSING)) << r->JoinMessages().ToUtf8();
  EXPECT_TRUE(r->HasMessagesPage());
  // The fit is the first isotherm's alone, and its tables say so.
  const CDFTCalc& c = *r->GetResult(0);
  ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();
  EXPECT_EQ(c.GetFirstFitPointCount(), c.GetFitPointCount());
  CReportPageData page(CStr(u"t"));
  CReportOptionsTable rows(&page, CFormattedText(CStr()), 75, 775);
  r->AddModelRows(rows, c);
  const CTableColumnInfo::Ptr values = rows.GetItem()->GetColumn(1);
  // The rows have no labels: a narrow label column, the values centred.
  EXPECT_EQ(rows.GetItem()->GetColumn(0)->width, static_cast<int>(700.0 / 16));
  EXPECT_EQ(values->alignment, 1);
  bool marked = false;
  for (size_t i = 0; i < values->GetData()->GetCount(); ++i)
    marked |= values->GetCellText(i) == CStr(static_cast<unsigned>(CDFTReportType::IDS_SECOND_MARK));
  EXPECT_TRUE(marked);
  // Messages page first, then the twelve outputs.
  EXPECT_EQ(r->GetSelectedOutputCount(), 13);
}

// Each overlay's notice is added once per report object; once the 25 kept
// notices are in use a new overlay is still named, on every run, but not
// remembered.
TEST_F(DFTReportTest, OverlayNoticesOncePerReport) {
  const std::vector<SPoint> points = KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-5, 0.9);
  std::vector<std::unique_ptr<CDFTSample>> samples;
  std::vector<std::shared_ptr<GAD>> sets;
  for (int i = 0; i <= 26; ++i) {
    samples.push_back(std::make_unique<CDFTSample>("S" + std::to_string(i)));
    ChooseModel(samples.back()->Type(118).modelSpec, carbon_);
    sets.push_back(samples.back()->MakeData(points));
  }
  auto r = Instance(118);
  auto count = [&](int i) {
    const CStr notice = CStr(static_cast<unsigned>(CDFTReportType::IDS_OVERLAY_PREFIX)) +
                        samples[static_cast<size_t>(i)]->GetFileSpec().GetCompactPath(54);
    return std::count(r->GetMessages().begin(), r->GetMessages().end(), notice);
  };
  GADList first(sets.begin(), sets.begin() + 26);  // the sample and overlays 1-25
  ASSERT_TRUE(r->DoPlotReport(first, 26));
  ASSERT_TRUE(r->DoPlotReport(first, 26));
  EXPECT_EQ(r->GetResultCount(), 26u);
  for (int i = 1; i <= 25; ++i) EXPECT_EQ(count(i), 1) << i;
  GADList second(sets.begin(), sets.begin() + 25);
  second.push_back(sets[26]);
  ASSERT_TRUE(r->DoPlotReport(second, 26));
  ASSERT_TRUE(r->DoPlotReport(second, 26));
  EXPECT_EQ(count(26), 2);
  EXPECT_EQ(count(3), 1);
}

TEST_F(DFTReportTest, FailedFirstCalculationLeavesOnlyTheMessagesPage) {
  // A nitrogen model for an argon isotherm.
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99), {}, u"Ar");
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_FALSE(r->AreResultsValid());
  EXPECT_TRUE(HasMessage(*r, CDFTReportType::IDS_FIRST_ADSORPTIVE)) << r->JoinMessages().ToUtf8();
  EXPECT_EQ(r->GetSelectedOutputCount(), 1);
  EXPECT_NE(r->GetPageTitle(0).Std().find(CStr(static_cast<unsigned>(CDFTReportType::IDS_MESSAGES_PAGE)).Std()),
            std::u16string::npos);
  CReportPageData page(CStr(u"m"));
  EXPECT_NE(dynamic_cast<CReportTableData*>(r->BuildPage(0, page, GADList{gad}, nullptr)), nullptr);
  // No model at all: status 1 and its message; no data sets: refused.
  r->modelSpec.name = CStr(u"no such model");
  sample_.Type(118).modelSpec.name = r->modelSpec.name;
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  EXPECT_EQ(r->GetResult(0)->GetStatus(), CDFTCalc::NoModel);
  EXPECT_FALSE(r->DoPlotReport(GADList{}, 0));
  EXPECT_EQ(r->GetResult(5)->GetStatus(), CDFTCalc::NoModel);
}

// A model that is not installed, or none chosen, is said with the model's
// name and the folder that was looked in.
TEST_F(DFTReportTest, MissingModelMessagesNameTheModelAndTheFolder) {
  const CFileSpec folder = CFileSpec::FromNative(dir_.Path() + "/");
  CDFTModelList::Instance().SetFolder(folder);
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  const CStr where = folder.GetDisplayPath();
  struct SCase {
    const char16_t* name;
    unsigned id;
  } cases[] = {{u"no such model", CDFTReportType::IDS_NOT_INSTALLED}, {u"", CDFTReportType::IDS_NONE_CHOSEN}};
  for (const SCase& c : cases) {
    sample_.Type(118).modelSpec.Reset();
    sample_.Type(118).modelSpec.name = CStr(c.name);
    auto r = Instance(118);
    ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
    ASSERT_EQ(r->GetResult(0)->GetStatus(), CDFTCalc::NoModel);
    const CStr text = r->JoinMessages();
    EXPECT_TRUE(HasMessage(*r, c.id)) << text.ToUtf8();
    EXPECT_NE(text.Find(where), -1) << text.ToUtf8();
    if (*c.name) {
      EXPECT_NE(text.Find(CStr(c.name)), -1) << text.ToUtf8();
    }
    EXPECT_EQ(text.Find(CStr(u"%")), -1) << text.ToUtf8();
  }
  // No model installed at all: the folder holding none is named, once.
  CDFTModelList::Instance().Clear();
  plat::MakeDirs(dir_.File("empty"));
  CDFTModelList::Instance().SetFolder(CFileSpec::FromNative(dir_.File("empty") + "/"));
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  const CStr text = r->JoinMessages();
  EXPECT_NE(text.Find(CStr::FromUtf8(dir_.File("empty"))), -1) << text.ToUtf8();
  EXPECT_FALSE(HasMessage(*r, CDFTReportType::IDS_NONE_CHOSEN)) << text.ToUtf8();
}

TEST_F(DFTReportTest, PagesTotalsAndExport) {
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  ASSERT_FALSE(r->HasMessagesPage());
  ASSERT_EQ(r->GetSelectedOutputCount(), 12);
  for (uint16_t p = 0; p < 12; ++p) {
    CReportPageData page(CStr(u"p"));
    EXPECT_NE(r->BuildPage(p, page, GADList{gad}, nullptr), nullptr) << p;
    EXPECT_FALSE(r->GetPageTitle(p).IsEmpty());
  }
  // The pore table: options rows, totals, then the chosen columns.
  CReportPageData page(CStr(u"t"));
  auto* table = dynamic_cast<CReportTableData*>(r->BuildPage(0, page, GADList{gad}, nullptr));
  ASSERT_NE(table, nullptr);
  ASSERT_EQ(table->GetColumnCount(), 5u);
  CNumVector<double> w, cumV;
  r->GetResult(0)->GetPoreWidths(w);
  r->GetResult(0)->GetCumulativeVolume(cumV);
  ASSERT_EQ(RowCount(table), w.GetCount());
  EXPECT_DOUBLE_EQ(table->GetColumn(0)->GetCellValue(3), w[3]);
  EXPECT_DOUBLE_EQ(table->GetColumn(1)->GetCellValue(3), cumV[3]);
  // Totals: the volume below and the area above the range, when held.
  CReportPageData sum(CStr(u"s"));
  auto* totals = dynamic_cast<CReportTableData*>(r->AddSummaryBlock(sum, 6553610, nullptr));
  ASSERT_NE(totals, nullptr);
  EXPECT_EQ(totals->GetTableNumber(), 6553610u);
  const CDFTCalc& c = *r->GetResult(0);
  EXPECT_EQ(RowCount(totals), 2u + (c.HasVolumeBelowRange() ? 1 : 0) + (c.HasAreaAboveRange() ? 1 : 0));
  // Deselected outputs are no pages.
  for (uint16_t i = 1; i < 12; ++i) r->GetOutputs().GetAt(i)->SetEnabled(0);
  EXPECT_EQ(r->GetSelectedOutputCount(), 1);
  r->GetOutputs().GetAt(0)->SetEnabled(0);
  EXPECT_EQ(r->GetSelectedOutputCount(), 0);
  // Export: the incremental distribution under the name it was asked for;
  // a data set without a result is one point that is not a number, and
  // past the 26 data sets nothing is touched.
  SReportResults series(CStr(u"dft"));
  r->ExportDistribution(series, 0);
  EXPECT_EQ(series.name, CStr(u"dft"));
  EXPECT_EQ(series.description, CStr(u"incremental distribution"));
  EXPECT_EQ(series.x.size(), w.GetCount());
  SReportResults none(CStr(u"nldft"));
  r->ExportDistribution(none, 3);
  EXPECT_EQ(none.name, CStr(u"nldft"));
  ASSERT_EQ(none.x.size(), 1u);
  EXPECT_TRUE(std::isnan(none.x[0]) && std::isnan(none.y[0]));
  SReportResults beyond(CStr(u"untouched"));
  r->ExportDistribution(beyond, 26);
  EXPECT_TRUE(beyond.x.empty() && beyond.description.IsEmpty());
}

TEST_F(DFTReportTest, OptionsSectionRowsByType) {
  struct SCase {
    uint16_t id;
    size_t rows;
  } cases[] = {{125, 7}, {118, 5}, {119, 4}};
  for (const SCase& k : cases) {
    CReportPageData page(CStr(u"o"));
    sample_.Type(k.id).AddReportTable(page, true, nullptr);
    auto* first = dynamic_cast<CReportTableData*>(page.GetItem(0));
    ASSERT_NE(first, nullptr) << k.id;
    EXPECT_EQ(RowCount(first), k.rows) << k.id;
  }
}

TEST_F(DFTReportTest, PressureChecks) {
  struct SCase {
    uint16_t id;
    double first, last;
    bool flagged;
  } cases[] = {
      {118, 0.1 / 760, 0.9, false},  {118, 0.001, 0.5, true}, {118, 1e-5, 0.95, true},
      {119, 1e-5, 0.6, false},       {119, 1e-5, 0.65, true},
  };
  for (const SCase& k : cases) {
    auto gad = sample_.MakeData({{k.first, 10}, {0.3, 200}, {k.last, 300}});
    CReportPageData page(CStr(u"v"));
    CReportOptionsTable table(&page, CFormattedText(CStr()), 75, 775);
    EXPECT_EQ(sample_.Type(k.id).AddPressureChecks(GADList{gad}, &table), k.flagged) << k.first << " " << k.last;
  }
  EXPECT_FALSE(sample_.Type(118).AddPressureChecks(GADList{sample_.MakeData({})}, nullptr));
}

TEST_F(DFTReportTest, BranchInputs) {
  const std::vector<SPoint> ads = {{1e-5, 10}, {0.1, 100}, {0.5, 200}, {0.8, 260}};
  const std::vector<SPoint> des = {{0.9, 300}, {0.6, 250}, {0.4, 180}};
  auto gad = sample_.MakeData(ads, des);
  CDFTReportType& own = sample_.Type(118);
  struct SCase {
    uint16_t branch;
    std::vector<double> pressures;
  } cases[] = {
      {0, {1e-5, 0.1, 0.5, 0.8}},
      {1, {0.4, 0.6, 0.9}},
      // Desorption completed by the adsorption points below its lowest pressure.
      {2, {1e-5, 0.1, 0.4, 0.6, 0.9}},
  };
  for (const SCase& k : cases) {
    own.branch = k.branch;
    SDFTCalcInput in;
    own.FillCalcInput(in, gad.get());
    EXPECT_EQ(Vec(in.firstPressures), k.pressures) << k.branch;
  }
  // An upper limit already below the lowest desorption pressure stays.
  own.branch = 2;
  own.GetPressureRange().Set(0, 0.3, 1);
  SDFTCalcInput in;
  own.FillCalcInput(in, gad.get());
  EXPECT_EQ(Vec(in.firstPressures), (std::vector<double>{1e-5, 0.1}));
  EXPECT_EQ(own.GetBranchText(),
            CStr(static_cast<unsigned>(5506)) + CStr(u" + ") + CStr(static_cast<unsigned>(5507)) + CStr(u" "));
}

// ---- the record ----------------------------------------------------------------

TEST_F(DFTReportTest, RecordRoundTrip) {
  CDFTReportType& r = sample_.Type(125);
  r.branch = 2;
  r.secondSampleFile = CStr(u"C:\\DATA\\ARGON.SMP");
  r.SetSecondRange(0.01, 0.5);
  r.regularization.selection = 9;
  r.GetOutputs().GetAt(3)->SetEnabled(0);
  auto* graph = dynamic_cast<CDFTResultGraph*>(r.GetOutput(6));
  graph->plotType = CDFTResultGraph::kBars;
  graph->overlay = CDFTResultGraph::kVolumeDLogW;
  graph->xAxis.SetAutomatic(false);
  graph->xAxis.SetMinimum(5);
  graph->xAxis.SetMaximum(500);
  dynamic_cast<CDFTPoreResultTable*>(r.GetOutput(0))->GetColumns().kinds[5] = 9;
  const std::string bytes = Bytes(r);
  EXPECT_EQ(static_cast<uint8_t>(bytes[0]), 4);
  auto back = Instance(125);
  back->Reset();
  ASSERT_TRUE(ReadBytes(bytes, *back));
  EXPECT_EQ(back->branch, 2);
  EXPECT_EQ(back->secondSampleFile, r.secondSampleFile);
  EXPECT_EQ(back->secondRange.GetUpper(), 0.5);
  EXPECT_EQ(back->regularization.selection, 9);
  EXPECT_EQ(back->modelSpec.name, carbon_.spec.name);
  EXPECT_EQ(back->secondModelSpec.name, argon_.spec.name);
  EXPECT_EQ(back->GetOutputs().GetAt(3)->GetEnabled(), 0);
  auto* g = dynamic_cast<CDFTResultGraph*>(back->GetOutput(6));
  EXPECT_EQ(g->plotType, CDFTResultGraph::kBars);
  EXPECT_EQ(g->overlay, CDFTResultGraph::kVolumeDLogW);
  EXPECT_EQ(g->xAxis.IsAutomatic(), false);
  EXPECT_EQ(g->xAxis.GetMaximum(), 500);
  EXPECT_EQ(dynamic_cast<CDFTPoreResultTable*>(back->GetOutput(0))->GetColumns().kinds[5], 9);
  EXPECT_EQ(Bytes(*back), bytes);
  // The surface-energy type writes the branch too.
  EXPECT_EQ(static_cast<uint8_t>(Bytes(sample_.Type(119))[0]), 4);
}

// A record that fails to read after its model keeps that model through the
// reset that follows, and the report says the settings were lost; one that
// fails before it gets the first installed model and says that instead.
TEST_F(DFTReportTest, DamagedRecordKeepsItsModelWhereItCanAndSaysSo) {
  CDFTReportType& r = sample_.Type(118);
  // The stored choice is the pore model that is not the first installed one.
  auto fresh = Instance(118);
  fresh->Reset();
  const bool argonFirst = fresh->modelSpec.name == argon_.spec.name;
  const SKernel& stored = argonFirst ? carbon_ : argon_;
  const SKernel& first = argonFirst ? argon_ : carbon_;
  ChooseModel(r.modelSpec, stored);
  const std::string bytes = Bytes(r);
  auto gad = sample_.MakeData(ReferenceIsotherm("Takeda5A_N2_77.355.csv"));
  struct SCase {
    const char* what;
    size_t length;
    const std::string model;
    int damaged;
    unsigned message;
  } cases[] = {
      {"cut in the outputs", bytes.size() - 3, stored.spec.name.ToUtf8(), 1, CDFTReportType::IDS_DAMAGED_KEPT},
      {"cut in the regularisation", 4, first.spec.name.ToUtf8(), 2, CDFTReportType::IDS_DAMAGED_DEFAULT},
  };
  for (const SCase& c : cases) {
    auto back = Instance(118);
    ASSERT_FALSE(ReadBytes(bytes.substr(0, c.length), *back)) << c.what;
    // The reset that follows a failed read, as the options make it.
    back->Reset();
    EXPECT_EQ(back->modelSpec.name.ToUtf8(), c.model) << c.what;
    EXPECT_EQ(back->GetDamagedRecordModel(), c.damaged) << c.what;
    back->DoPlotReport(GADList{gad}, 1);
    EXPECT_TRUE(HasMessage(*back, c.message)) << c.what;
    // A record that reads afterwards ends the note.
    ASSERT_TRUE(ReadBytes(bytes, *back)) << c.what;
    EXPECT_EQ(back->GetDamagedRecordModel(), 0) << c.what;
    EXPECT_EQ(back->modelSpec.name, stored.spec.name) << c.what;
  }
  // A record that reads says nothing.
  auto good = Instance(118);
  ASSERT_TRUE(ReadBytes(bytes, *good));
  EXPECT_EQ(good->GetDamagedRecordModel(), 0);
  good->DoPlotReport(GADList{gad}, 1);
  EXPECT_FALSE(HasMessage(*good, CDFTReportType::IDS_DAMAGED_KEPT));
}

// The model choice of a spec as its stored fields.
zadtest::SModelBytes ModelBytes(const CDFTModelSpec& spec) {
  zadtest::SModelBytes m;
  m.category = static_cast<uint16_t>(spec.category);
  m.type = static_cast<uint16_t>(spec.type);
  m.geometry = static_cast<uint16_t>(spec.geometry);
  m.temperature = spec.temperature;
  m.adsorptive = spec.adsorptive.Std();
  m.name = spec.name.Std();
  m.title = spec.text3.Std();
  m.description = spec.text4.Std();
  return m;
}

// An older body, built field by field as older programs wrote it.
struct SOldBody {
  uint8_t version;
  bool poreLayout = true;
  std::string Build(CDFTReportType& model, const std::vector<uint16_t>& words) const {
    std::ostringstream os;
    os.put(static_cast<char>(version));
    if (version <= 2) os << zadtest::LegacyTitlesBytes(version == 1);
    os << zadtest::RegularizationBytes(3, zadtest::DefaultRegularizationValues());
    os << zadtest::ModelSpecBytes(ModelBytes(model.modelSpec));
    os << zadtest::PressureRangeBytes(0.001, 0.95);
    // The output list: version 1, count, per slot empty flag and record.
    os.put(1);
    WriteLE(os, static_cast<uint16_t>(words.size()));
    for (size_t i = 0; i < words.size(); ++i) {
      WriteLE(os, uint16_t{0});
      // Graphs: 2-7 of the old ten-entry list, 2-9 of the twelve, 2-4 of the seven.
      const size_t lastGraph = words.size() == 10 ? 7 : words.size() == 7 ? 4 : 9;
      const bool graph = i >= 2 && i <= lastGraph;
      os.put(1);  // each output in its first version
      WriteLE(os, words[i]);
      if (graph) {
        WriteLE(os, uint16_t{1});  // bars
        WriteLE(os, static_cast<uint16_t>(poreLayout ? 0 : 4));
        for (int a = 0; a < 2; ++a) {
          os.put(2);
          WriteLE(os, uint16_t{1});
          WriteLE(os, 0.0);
          WriteLE(os, 1.0);
          WriteLE(os, uint16_t{0});
        }
      }
    }
    if (version >= 2) {
      os << zadtest::CRecordBytes().Str(u"OTHER.SMP").Get();
      os << zadtest::ModelSpecBytes(ModelBytes(model.secondModelSpec));
      os << zadtest::PressureRangeBytes(0.05, 0.6);
    }
    if (version >= 4) WriteLE(os, uint16_t{1});
    return os.str();
  }
};

TEST_F(DFTReportTest, OlderRecords) {
  // Version 1 of the pore-size type: ten outputs become twelve.
  {
    auto r = Instance(118);
    const std::vector<uint16_t> words = {1, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    const std::string body = SOldBody{1}.Build(*r, words);
    r->branch = 2;
    r->secondSampleFile = CStr(u"stale");
    ASSERT_TRUE(ReadBytes(body, *r));
    ASSERT_EQ(r->GetOutputs().GetCount(), 12);
    const uint16_t expected[12] = {1, 1, 1, 0, 0, 1, 1, 1, 0, 1, 1, 0};
    for (uint16_t i = 0; i < 12; ++i) EXPECT_EQ(r->GetOutputs().GetAt(i)->GetEnabled(), expected[i]) << i;
    EXPECT_EQ(dynamic_cast<CDFTResultGraph*>(r->GetOutput(5))->plotType, CDFTResultGraph::kBars);
    EXPECT_EQ(dynamic_cast<CDFTResultGraph*>(r->GetOutput(4))->plotType, CDFTResultGraph::kLines);
    EXPECT_TRUE(r->secondSampleFile.IsEmpty());
    EXPECT_EQ(r->secondRange.GetLower(), 1e-9);
    EXPECT_EQ(r->secondModelSpec.category, 0);
    EXPECT_EQ(r->branch, 0);
    EXPECT_EQ(r->regularization.selection, 3);
    EXPECT_EQ(r->GetPressureRange().GetUpper(), 0.95);
    // The pore table of version 1 has the default columns.
    EXPECT_EQ(dynamic_cast<CDFTPoreResultTable*>(r->GetOutput(0))->GetColumns().kinds[0], NPoreCols::kWidth);
  }
  // Version 1 of the surface-energy type: the list as stored; its old dA/dw
  // overlay number becomes the kind's own.
  {
    auto r = Instance(119);
    SOldBody old{1};
    old.poreLayout = false;
    ASSERT_TRUE(ReadBytes(old.Build(*r, {1, 1, 1, 1, 1, 1, 0}), *r));
    EXPECT_EQ(r->GetOutputs().GetAt(6)->GetEnabled(), 0);
    EXPECT_EQ(dynamic_cast<CDFTResultGraph*>(r->GetOutput(2))->overlay, CDFTResultGraph::kAreaDW);
    EXPECT_EQ(r->secondModelSpec.category, 1);
  }
  // Version 3: the second-sample part, no branch.
  {
    auto r = Instance(125);
    r->branch = 1;
    ASSERT_TRUE(ReadBytes(SOldBody{3}.Build(*r, std::vector<uint16_t>(12, 1)), *r));
    EXPECT_EQ(r->secondSampleFile, CStr(u"OTHER.SMP"));
    EXPECT_EQ(r->secondRange.GetUpper(), 0.6);
    EXPECT_EQ(r->branch, 0);
  }
  // Version 4 read as written; version 2 with its titles.
  {
    auto r = Instance(125);
    ASSERT_TRUE(ReadBytes(SOldBody{4}.Build(*r, std::vector<uint16_t>(12, 1)), *r));
    EXPECT_EQ(r->branch, 1);
    // Written back, the settings around the output list are the stored
    // bytes (the outputs themselves are written in their own current forms).
    const std::string head = std::string(1, '\4') +
                             zadtest::RegularizationBytes(3, zadtest::DefaultRegularizationValues()) +
                             zadtest::ModelSpecBytes(ModelBytes(r->modelSpec)) +
                             zadtest::PressureRangeBytes(0.001, 0.95);
    const std::string tail = zadtest::CRecordBytes().Str(u"OTHER.SMP").Get() +
                             zadtest::ModelSpecBytes(ModelBytes(r->secondModelSpec)) +
                             zadtest::PressureRangeBytes(0.05, 0.6) + zadtest::CRecordBytes().U16(1).Get();
    const std::string written = Bytes(*r);
    EXPECT_EQ(written.substr(0, head.size()), head);
    ASSERT_GE(written.size(), tail.size());
    EXPECT_EQ(written.substr(written.size() - tail.size()), tail);
    ASSERT_TRUE(ReadBytes(SOldBody{2}.Build(*r, std::vector<uint16_t>(12, 1)), *r));
    EXPECT_EQ(r->secondSampleFile, CStr(u"OTHER.SMP"));
  }
}

TEST_F(DFTReportTest, DamagedRecordsAreRefused) {
  auto r = Instance(118);
  std::string good = SOldBody{4}.Build(*r, std::vector<uint16_t>(12, 1));
  struct SCase {
    const char* what;
    std::string bytes;
  } cases[] = {
      {"version 0", std::string(1, '\0') + good.substr(1)},
      {"version 5", std::string(1, '\5') + good.substr(1)},
      {"truncated", good.substr(0, good.size() - 5)},
      {"truncated titles", std::string(1, '\1') + std::string(40, '\0')},
      // A list of another length than the type's.
      {"eleven outputs", SOldBody{4}.Build(*r, std::vector<uint16_t>(11, 1))},
  };
  for (const SCase& k : cases) {
    auto fresh = Instance(118);
    EXPECT_FALSE(ReadBytes(k.bytes, *fresh)) << k.what;
    EXPECT_EQ(fresh->GetOutputs().GetCount(), 12) << k.what;
  }
}

// Damaged copies of a good record (bytes changed, bodies cut) either read or
// are refused; the type keeps its twelve outputs either way.
TEST_F(DFTReportTest, DamagedCopiesNeverBreakTheType) {
  auto r = Instance(125);
  r->Reset();
  r->secondSampleFile = CStr(u"C:\\DATA\\ARGON.SMP");
  const std::string good = Bytes(*r);
  uint32_t seed = 12345;
  auto next = [&seed] { return seed = seed * 1103515245u + 12345u; };
  for (int i = 0; i < 400; ++i) {
    std::string bytes = good;
    const int changes = 1 + static_cast<int>(next() % 4);
    for (int k = 0; k < changes; ++k) bytes[next() % bytes.size()] = static_cast<char>(next() >> 16);
    if (i % 3 == 0) bytes.resize(next() % bytes.size());
    auto fresh = Instance(125);
    ReadBytes(bytes, *fresh);
    ASSERT_EQ(fresh->GetOutputs().GetCount(), 12) << i;
    for (uint16_t o = 0; o < 12; ++o) ASSERT_NE(fresh->GetOutput(o), nullptr) << i;
    EXPECT_LE(fresh->branch, 2) << i;
  }
}

TEST(DFTSubReportRecords, VersionsOneAndTwo) {
  // Pore table: version 1 restores the default columns, version 2 keeps them.
  CDFTPoreResultTable table;
  table.GetColumns().kinds = {9, 8, 7, 6, 5, 4};
  table.SetEnabled(0);
  CDFTPoreResultTable back;
  ASSERT_TRUE(ReadBytes(Bytes(table), back));
  EXPECT_EQ(back.GetColumns().kinds, table.GetColumns().kinds);
  EXPECT_EQ(back.GetEnabled(), 0);
  std::string v1;
  v1.push_back(1);
  v1.append("\0\0", 2);
  ASSERT_TRUE(ReadBytes(v1, back));
  EXPECT_EQ(back.GetColumns().kinds, (std::array<uint16_t, 6>{1, 3, 2, 7, 6, 0}));
  // Result graph: version 2 round trip; a truncated axis record fails.
  CDFTResultGraph graph(0, CDFTResultGraph::kCumVolume, nullptr);
  graph.overlay = CDFTResultGraph::kImported;
  graph.yAxis.SetAutomatic(false);
  graph.yAxis.SetMaximum(2.5);
  CDFTResultGraph graphBack(0, CDFTResultGraph::kCumVolume, nullptr);
  const std::string bytes = Bytes(graph);
  ASSERT_TRUE(ReadBytes(bytes, graphBack));
  EXPECT_EQ(graphBack.overlay, CDFTResultGraph::kImported);
  EXPECT_EQ(graphBack.yAxis.GetMaximum(), 2.5);
  EXPECT_FALSE(ReadBytes(bytes.substr(0, bytes.size() - 4), graphBack));
  // The two axis records close the graph's record byte for byte: version
  // 2, automatic, minimum, maximum, scale. A hand-made tail with the y pair
  // stored the wrong way round reads in order and writes back in order; an
  // ordered one writes back exactly as read.
  {
    auto axis = [](uint16_t automatic, double mn, double mx, uint16_t scale) {
      std::ostringstream os;
      os.put(2);
      WriteLE(os, automatic);
      WriteLE(os, mn);
      WriteLE(os, mx);
      WriteLE(os, scale);
      return os.str();
    };
    const std::string head = bytes.substr(0, bytes.size() - 2 * axis(0, 0, 0, 0).size());
    // The head as the record's table lays it: version 2, then the included
    // flag, the plot type and the overlay kind, two bytes each.
    std::ostringstream laid;
    laid.put(2);
    WriteLE(laid, uint16_t{1});
    WriteLE(laid, uint16_t{CDFTResultGraph::kLines});
    WriteLE(laid, uint16_t{CDFTResultGraph::kImported});
    EXPECT_EQ(head, laid.str());
    const std::string ordered = head + axis(0, 5, 500, 1) + axis(0, 0.5, 2.5, 0);
    CDFTResultGraph stored(0, CDFTResultGraph::kCumVolume, nullptr);
    ASSERT_TRUE(ReadBytes(ordered, stored));
    EXPECT_FALSE(stored.xAxis.IsAutomatic());
    EXPECT_EQ(stored.xAxis.GetMinimum(), 5);
    EXPECT_EQ(stored.xAxis.GetMaximum(), 500);
    EXPECT_EQ(stored.xAxis.GetScale(), kAxisLogarithmic);
    EXPECT_EQ(Bytes(stored), ordered);
    ASSERT_TRUE(ReadBytes(head + axis(1, 5, 500, 0) + axis(0, 2.5, 0.5, 0), stored));
    EXPECT_TRUE(stored.xAxis.IsAutomatic());
    EXPECT_EQ(stored.yAxis.GetMinimum(), 0.5);
    EXPECT_EQ(stored.yAxis.GetMaximum(), 2.5);
    EXPECT_EQ(Bytes(stored), head + axis(1, 5, 500, 0) + axis(0, 0.5, 2.5, 0));
  }
  // Overlays offered: never the graph's own kind; imported only for volumes.
  const auto offered = CDFTResultGraph(0, CDFTResultGraph::kCumArea, nullptr).OfferedOverlays();
  EXPECT_EQ(std::count(offered.begin(), offered.end(), CDFTResultGraph::kCumArea), 0);
  EXPECT_EQ(std::count(offered.begin(), offered.end(), CDFTResultGraph::kImported), 0);
  EXPECT_EQ(graph.OfferedOverlays().size(), 10u);
  EXPECT_EQ(CDFTResultGraph(1, CDFTResultGraph::kCumArea, nullptr).OfferedOverlays().size(), 4u);
  EXPECT_EQ(graph.GetPageKey(), 0 + 2 * 5 + 5286);
}

TEST_F(DFTReportTest, DistributionCurveUnits) {
  auto gad = sample_.MakeData(KernelIsotherm(carbon_.table, TwoModeArea(carbon_.table), 1e-6, 0.99));
  auto r = Instance(118);
  ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
  const CDFTCalc& c = *r->GetResult(0);
  CReportGraphCurve curve;
  for (int kind : {0, 1, 8, 11}) {
    r->AddDistributionCurve(curve, c, kind);
    EXPECT_TRUE(curve.HasNoPoints(false)) << kind;
  }
  CNumVector<double> w, dw;
  c.GetPoreWidths(w);
  c.GetAreaDW(dw);
  r->AddDistributionCurve(curve, c, CDFTResultGraph::kAreaDW);
  ASSERT_EQ(curve.GetXData()->GetCount(), w.GetCount());
  EXPECT_DOUBLE_EQ(curve.GetYData()->GetNumbers()[4], UT_SmallLength_Inv().ToDisplay(dw[4]));
  // A single-isotherm calculation has no second fitted curve.
  r->AddSecondFittedCurve(curve, c);
  EXPECT_TRUE(curve.HasNoPoints(false));
}

}  // namespace

namespace {

TEST(DFTReportMeta, TheSettingsAreDescribed) {
  CDFTDualModelReportType dual(static_cast<CCoordSubset*>(nullptr));
  dual.Reset();
  dual.secondSampleFile = CStr(u"ARGON.SMP");
  const NMeta::SMeta m = NMeta::Walk(dual);
  ASSERT_EQ(m.members.size(), 7u);
  EXPECT_NE(m.members[3].label.Std().find(CStr(3564u).Std()), std::u16string::npos);
  EXPECT_EQ(m.members[3].members.size(), 12u) << "one record per output";
  EXPECT_NE(m.members[4].value.Std().find(u"ARGON.SMP"), std::u16string::npos);
  EXPECT_FALSE(m.members[2].members.empty()) << "the report's pressure range";
  EXPECT_EQ(NMeta::Walk(static_cast<const CDFTReportType&>(dual)).members.size(), 7u);
}

}  // namespace

// A new pore-size report takes the first installed model of its kind (none
// installed: none), and its volumes are labelled per gram.
TEST(DFTReportDefaults, NewReportTakesTheFirstInstalledModelAndVolumesArePerGram) {
  CNumVector<double> p, w;
  for (double v : {1e-5, 1e-3, 0.1, 0.9}) p.Append(v);
  for (double v : {4.0, 10.0, 40.0}) w.Append(v);
  const CNumMatrix<double> k(4, 3, 1.0);
  plat::testing::TempDir dir;
  const char16_t* names[] = {u"N2 Carbon Slit", u"N2 Cylinder Tarazona"};
  for (int i = 0; i < 2; ++i) {
    CDFTModelSpecBase h;
    h.Set(0, 1, 0, 77.35, u"N2", names[i]);
    ASSERT_TRUE(CDFTModel::WriteFile(dir.File("m" + std::to_string(i) + ".DF3"), h, 0.01, p, w, k));
  }
  CDFTModelList::Instance().Clear();
  {
    CDFTPoreSizeReportType none(static_cast<CCoordSubset*>(nullptr));
    EXPECT_TRUE(none.modelSpec.name.IsEmpty());
  }
  ASSERT_TRUE(CDFTModelList::Instance().ScanFolder(CStr::FromUtf8(dir.Path())));
  ASSERT_EQ(CDFTModelList::Instance().Size(), 2u);
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));
  EXPECT_EQ(report.modelSpec.name, CStr(CDFTModelList::Instance()[0].name));
  EXPECT_TRUE(CDFTModelList::Instance().Find(report.modelSpec) >= 0);
  CDFTModelList::Instance().Clear();
  EXPECT_EQ(DFTPoreVolumeFmt().units.GetLabel(), UT_VolumeSpecific().GetLabel());
}
// The smoothed fit at a named weight is the regularised least squares the
// weight names: scipy's non-negative solver on the kernel rows and the
// second-difference rows (each c0 = weight x sqrt(S / (6 (m - 2))), S the
// kernel rows' sum of squares) reaches the same data residual, and the
// residual grows from weight 1 to weight 10.
TEST_F(DFTReportTest, RegularisedFitMatchesScipyAtTheNamedWeight) {
  const std::vector<SPoint> takeda = ReferenceIsotherm("Takeda5A_N2_77.355.csv");
  auto gad = sample_.MakeData(takeda);
  CDFTReportType& t = sample_.Type(118);
  t.regularization.selection = CDFTRegularization::kUserChoice;
  std::vector<double> p, q;
  gad->GetPointVectors(p, q, 1, 118, t.GetPressureRange(), GAD::kAdsorption);
  CDFTModel k(*CDFTModel::Load(CStr::FromUtf8(carbon_.path)));
  CNumVector<double> pv, qv;
  for (size_t i = 0; i < p.size(); ++i) {
    pv.Append(p[i]);
    qv.Append(q[i]);
  }
  ASSERT_EQ(k.PrepareForIsotherm(pv, qv, false), 0);
  std::vector<int> rows, cols;
  for (uint32_t i = 0; i < k.rowSelection.GetCount(); ++i)
    if (k.rowSelection[i]) rows.push_back(static_cast<int>(i));
  for (uint32_t j = 0; j < k.columnSelection.GetCount(); ++j)
    if (k.columnSelection[j]) cols.push_back(static_cast<int>(j));
  double previous = 0;
  for (double weight : {1.0, 10.0}) {
    SCOPED_TRACE(weight);
    t.regularization.params[CDFTRegularization::kUserChoice].SetValue(weight);
    auto r = Instance(118);
    ASSERT_TRUE(r->DoPlotReport(GADList{gad}, 1));
    const CDFTCalc& c = *r->GetResult(0);
    ASSERT_TRUE(c.IsSuccess()) << c.GetStatus();
    const std::string matrix = dir_.File("reg.txt"), residual = dir_.File("reg.out");
    {
      std::ofstream out(matrix);
      out.precision(17);
      out << rows.size() << ' ' << cols.size() << ' ' << weight << '\n';
      for (int i : rows) {
        for (int j : cols) out << k.kernel(i, j) << ' ';
        out << k.measuredAmounts[i] << '\n';
      }
    }
    const std::string script =
        "/usr/bin/python3 -c \"import sys, numpy as np, scipy.optimize as so\n"
        "d = open(sys.argv[1]).read().split()\nn, m, w = int(d[0]), int(d[1]), float(d[2])\n"
        "a = np.array(d[3:], float).reshape(n, m + 1)\nk, b = a[:, :m], a[:, m]\n"
        "c0 = w * np.sqrt((k ** 2).sum() / (6.0 * (m - 2)))\nl = np.zeros((m - 2, m))\n"
        "for j in range(m - 2): l[j, j:j + 3] = [c0, -2 * c0, c0]\n"
        "x, _ = so.nnls(np.vstack([k, l]), np.concatenate([b, np.zeros(m - 2)]), maxiter=50 * m)\n"
        "open(sys.argv[2], 'w').write(repr(float(np.sqrt(((k @ x - b) ** 2).mean()))))\" '" +
        matrix + "' '" + residual + "' 2>/dev/null";
    if (std::system(script.c_str()) != 0) GTEST_SKIP() << "Debian's python3 with scipy is not installed";
    std::ifstream in(residual);
    double theirs = 0;
    ASSERT_TRUE(in >> theirs);
    std::printf("weight %g: rms residual %.6g (scipy %.6g)\n", weight, c.GetRmsResidual(), theirs);
    EXPECT_NEAR(c.GetRmsResidual(), theirs, 0.01 * theirs);
    EXPECT_GE(c.GetRmsResidual(), previous);
    previous = c.GetRmsResidual();
  }
}
