#include "gasads/IsothermSet.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/Log.h"
#include "gasads/reports/GasAdsSPCTestSupport.h"
#include "core/AdsorptionQuantities.h"
#include "models/IsothermModel.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace {

using namespace NGasNotebook;

class IsothermSetTest : public gasspctest::CSampleFolder {};

constexpr const char* kOnePoint = "Relative pressure, Quantity adsorbed (cm3/g)\n0.1, 50\n";

std::string Text(unsigned id) { return CStr(id).ToUtf8(); }

TEST_F(IsothermSetTest, ChosenFilesStopAtTheFirstRefusedOneAndItsReasonIsShown) {
  const CFileSpec a = WriteSample("first.SMP", gasspctest::kFourPoints);
  const CFileSpec b = WriteSample("single.SMP", kOnePoint);
  const CFileSpec c = WriteSample("third.SMP", gasspctest::kFourPoints);

  CIsothermSet set;
  CLogQuietScope quiet;
  ApplyChosenIsothermFiles(set, {a, b, c});
  ASSERT_EQ(set.GetCount(), 1u) << "the file after the refused one is not added";
  const CIso& iso = *set.GetIsotherms()[0];
  EXPECT_EQ(iso.GetStatus(), CIso::kLoaded);
  EXPECT_EQ(iso.GetName().ToUtf8(), "first");
  EXPECT_GT(iso.GetBathTemp().GetValue(), 0);
  ASSERT_EQ(iso.GetPoints().size(), 3u) << "adsorption points only";
  EXPECT_EQ(iso.GetLowerPressure().GetValue(), 0);
  EXPECT_DOUBLE_EQ(iso.GetUpperPressure().GetValue(), iso.GetPressures()[2]);
  EXPECT_NE(iso.GetGuid(), Guid{});
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  EXPECT_NE(quiet.HeldBack()[0].ToUtf8().find(Text(IDS_ISO_TOO_FEW_POINTS)), std::string::npos);
}

TEST_F(IsothermSetTest, RefusalsOfAddingAndRemoving) {
  const CFileSpec a = WriteSample("a.SMP", gasspctest::kFourPoints);
  CIsothermSet set;
  CStr errors;
  ASSERT_TRUE(set.AddFile(a, errors));
  EXPECT_FALSE(set.AddFile(a, errors)) << "the same file twice";
  EXPECT_TRUE(errors.IsEmpty());

  EXPECT_FALSE(set.AddFile(Spec("gone.SMP"), errors));
  EXPECT_NE(errors.ToUtf8().find("gone.SMP"), std::string::npos);

  // A file of another program is not a gas-adsorption sample: refused quietly.
  errors = CStr();
  {
    std::ofstream(dir.File("other.SMP")) << "not a sample";
  }
  EXPECT_FALSE(set.AddFile(Spec("other.SMP"), errors));
  EXPECT_TRUE(errors.IsEmpty());

  // A stored isotherm whose temperature is 0 is refused when re-added.
  auto stored = std::make_shared<CIso>();
  stored->SetPoints({1, 2, 3}, {4, 5, 6});
  std::stringstream bytes;
  {
    CIso source(a, 1);  // kind 1: not loaded here
    source.SetPoints({1, 2}, {3, 4});
    source.SetBathTemp(0);
    ASSERT_TRUE(source.Save(bytes));
  }
  ASSERT_TRUE(stored->Load(bytes));
  EXPECT_EQ(stored->GetStatus(), CIso::kRead);
  EXPECT_FALSE(set.AddIso(stored, errors));
  EXPECT_NE(errors.ToUtf8().find(Text(IDS_ISO_BAD_TEMPERATURE)), std::string::npos);

  EXPECT_EQ(set.RemoveAt(-1), 0);
  EXPECT_EQ(set.RemoveAt(1), 0);
  EXPECT_EQ(set.GetCount(), 1u);
  EXPECT_EQ(set.RemoveAt(0), 1);
  EXPECT_EQ(set.GetCount(), 0u);
}

TEST_F(IsothermSetTest, StoredSetReadsBackWithItsIsotherms) {
  CIsothermSet set;
  CStr errors;
  ASSERT_TRUE(set.AddFile(WriteSample("a.SMP", gasspctest::kFourPoints), errors));
  ASSERT_TRUE(set.AddFile(WriteSample("b.SMP", gasspctest::kFourPoints), errors));
  set.GetIsotherms()[1]->SetPressureRange(20, 5);
  set.GetIsotherms()[1]->SetName(CStr(u"renamed"));

  std::stringstream bytes;
  ASSERT_TRUE(set.Save(bytes));
  CIsothermSet back;
  ASSERT_TRUE(back.Load(bytes));
  ASSERT_EQ(back.GetCount(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    const CIso& o = *set.GetIsotherms()[i];
    const CIso& r = *back.GetIsotherms()[i];
    EXPECT_EQ(r.GetStatus(), CIso::kRead);
    EXPECT_TRUE(r.GetFileSpec() == o.GetFileSpec());
    EXPECT_EQ(r.GetName(), o.GetName());
    EXPECT_EQ(r.GetGuid(), o.GetGuid());
    EXPECT_EQ(r.GetBathTemp().GetValue(), o.GetBathTemp().GetValue());
    EXPECT_EQ(r.GetPoints(), o.GetPoints());
    EXPECT_EQ(r.GetLowerPressure().GetValue(), o.GetLowerPressure().GetValue());
    EXPECT_EQ(r.GetUpperPressure().GetValue(), o.GetUpperPressure().GetValue());
  }
  EXPECT_EQ(back.GetIsotherms()[1]->GetLowerPressure().GetValue(), 5);
  EXPECT_EQ(back.GetIsotherms()[1]->GetUpperPressure().GetValue(), 20);
  // A read isotherm is accepted again when it is complete.
  CIsothermSet again;
  EXPECT_TRUE(again.AddIso(back.GetIsotherms()[0], errors));
}

TEST(IsothermRecord, CountAboveTenMillionFailsTheReadAndKeepsTheVector) {
  CIso source;
  source.SetPoints({1, 2}, {3, 4});
  std::stringstream good;
  ASSERT_TRUE(source.Save(good));
  std::string bytes = good.str();
  // Version byte, empty file spec and name, 16-byte id and f64 temperature
  // come before the first count: find it as the u32 2 followed by 1.0.
  const double one = 1.0;
  std::string marker(4, '\0');
  marker[0] = 2;
  marker.append(reinterpret_cast<const char*>(&one), 8);
  const size_t at = bytes.find(marker);
  ASSERT_NE(at, std::string::npos);
  const uint32_t huge = 10000001;
  std::memcpy(&bytes[at], &huge, 4);

  CIso target;
  target.SetPoints({7, 8, 9}, {1, 1, 1});
  {
    // The body alone: the stream fails and the vector stays as it was.
    std::istringstream in(bytes.substr(1));
    SStreamRef ref(static_cast<std::istream*>(&in));
    target.Serialize(ref, 1);
    EXPECT_FALSE(ref.IsGood());
    ASSERT_EQ(target.GetPressures().size(), 3u);
    EXPECT_EQ(target.GetPressures()[0], 7);
  }
  std::stringstream in(bytes);
  EXPECT_FALSE(target.Load(in)) << "the whole record is refused";

  // The largest count allowed is still refused when the bytes are not there.
  const uint32_t most = 10000000;
  std::memcpy(&bytes[at], &most, 4);
  std::stringstream short_(bytes);
  EXPECT_FALSE(target.Load(short_));
}

TEST(IsothermModels, LangmuirRowsAndTheModelCurveStayBelowTheBound) {
  NIsothermModel::PointList pts;
  for (double p : {1.0, 2.0, 5.0, 10.0, 20.0, 50.0}) pts.push_back({p, 120 * 0.1 * p / (1 + 0.1 * p)});
  auto model = std::make_shared<NIsothermModel::CLangmuir>(pts);
  ASSERT_TRUE(model->IsValid());
  EXPECT_EQ(GetIsothermModelName(model.get()), CStr(IDS_MODEL_LANGMUIR));
  EXPECT_TRUE(GetIsothermModelName(nullptr).IsEmpty());

  // The settings rows: the model's name, its formula, Q and b.
  {
    CReportPageData page(CStr(u"p"));
    CReportOptionsTable table(&page, CFormattedText(CStr(u"Isotherm")), 75, 775);
    AddModelRows(table, model.get());
    const CReportTableData& t = *table.GetItem();
    ASSERT_EQ(t.GetColumnCount(), 2u);
    ASSERT_EQ(t.GetColumn(0)->GetData()->GetCount(), 4u);
    const unsigned labels[] = {IDS_ISO_MODEL_ROW, 0, IDS_MODEL_CAPACITY, IDS_MODEL_AFFINITY};
    for (size_t r = 0; r < 4; ++r) EXPECT_EQ(t.GetColumn(0)->GetCellText(r), labels[r] ? CStr(labels[r]) : CStr()) << r;
    EXPECT_EQ(t.GetColumn(1)->GetCellText(0), CStr(IDS_MODEL_LANGMUIR));
    EXPECT_EQ(t.GetColumn(1)->GetCellText(1), CStr(IDS_MODEL_LANGMUIR_FORMULA));
    // Q as a quantity adsorbed, in the user's unit.
    EXPECT_EQ(t.GetColumn(1)->GetCellText(2).ToUtf8().find(DVolumeAds(model->Q).Format().ToUtf8()), 0u);
  }

  CIso iso;
  iso.SetName(CStr(u"iso"));
  std::vector<double> p, q;
  for (const auto& pt : pts) {
    p.push_back(pt.p);
    q.push_back(pt.n);
  }
  q.back() = 100;  // the curve may not rise above 1.2 x the last quantity
  iso.SetPoints(p, q);
  iso.SetData(model);
  CReportGraphData graph;
  FillIsothermSetGraph(graph, {std::make_shared<CIso>(iso)}, true);
  ASSERT_EQ(graph.GetCurves().size(), 2u);
  ASSERT_TRUE(graph.GetCurve(0)->GetYData());
  EXPECT_EQ(graph.GetCurve(0)->GetYData()->GetCount(), 6u);
  ASSERT_TRUE(graph.GetCurve(1)->GetYData());
  const std::vector<double>& fit = graph.GetCurve(1)->GetYData()->GetNumbers();
  ASSERT_GT(fit.size(), 50u);
  for (double y : fit) EXPECT_LE(y, 120.0);
  ASSERT_TRUE(graph.GetAxis(1));
  SetPressureAxisLogarithmic(graph);
  EXPECT_FALSE(graph.GetAxis(1)->IsLinear());
  SetPressureAxisLinear(graph);
  EXPECT_TRUE(graph.GetAxis(1)->IsLinear());
}

}  // namespace
