// The reflection of the pore-size report settings as a sample's log reads
// them: the description of a record by its own class, and the change lines
// written when a setting differs. Nothing here registers anything: the
// descriptions come from the registrations the libraries make at start-up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Meta.h"
#include "documents/DocText.h"
#include "documents/RecordDescription.h"
#include "gasads/reports/AdsParameters.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/DFTResultGraph.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/PoreColumns.h"

namespace {

using L = NMeta::SMemberLabel;

CStr Id(unsigned id) { return CStr(id); }
CStr Paren(const L& a, const L& b) { return NMeta::ParenLabel(a, b)(); }
L Lid(unsigned id) { return L(static_cast<unsigned short>(id)); }

const CRecordDescription* Group(const CRecordDescription& d, const CStr& label) {
  for (const auto& g : d.groups)
    if (g.label == label) return &g;
  return nullptr;
}
const CRecordDescription* Leaf(const CRecordDescription& d, const CStr& label) {
  for (const auto& l : d.leaves)
    if (l.label == label) return &l;
  return nullptr;
}
std::vector<CStr> LeafLabels(const CRecordDescription& d) {
  std::vector<CStr> out;
  for (const auto& l : d.leaves) out.push_back(l.label);
  return out;
}
bool Contains(const CStr& text, const CStr& part) { return text.Std().find(part.Std()) != std::u16string::npos; }
CStr Changed(const CStr& label, const CStr& from, const CStr& to) {
  return FormatStringId(3664, {label, from, to});
}

// The table of adsorbate parameters: one member, every row's name and first
// value after the row's number; the second value is not described.
TEST(GasAdsReportReflection, AdsorbateParametersListEveryRowNumberedFromOne) {
  AdsParameters table;
  table.Reset();
  table.SetEntry(CStr(u"N2"), 9.53, 7.0);
  table.entries[3] = AdsData(CStr(u"Kr"), 8.25, 0.0);
  const CRecordDescription d = CRecordDescription::Of(table);
  ASSERT_EQ(d.groups.size(), 1u);
  const CRecordDescription& rows = d.groups[0];
  EXPECT_EQ(rows.label, Id(3475));
  std::vector<CStr> expected;
  for (int i = 1; i <= 8; ++i) {
    const CStr n = CStr::FromUtf8(std::to_string(i));
    expected.push_back(n + Id(3464));
    expected.push_back(n + Id(8781));
  }
  EXPECT_EQ(LeafLabels(rows), expected);
  EXPECT_EQ(rows.leaves[0].id, CStr(u"N2"));
  EXPECT_EQ(rows.leaves[1].id, CStr(u"9.53"));
  EXPECT_EQ(rows.leaves[6].id, CStr(u"Kr"));
  EXPECT_EQ(rows.leaves[7].id, CStr(u"8.25"));
  EXPECT_EQ(rows.leaves[2].id, CStr());  // a free row: empty name
  for (const auto& l : rows.leaves) EXPECT_NE(l.id, CStr(u"7")) << "the second value is not described";
}

// The Dubinin and BJH report types hold the table as their member 3468, so
// a changed affinity coefficient or Kelvin factor reaches the log.
TEST(GasAdsReportReflection, ReportTypesLogAChangedAdsorbateParameter) {
  CDubininReportType dubinin(static_cast<CCoordSubset*>(nullptr));
  const CRecordDescription before = CRecordDescription::Of(static_cast<const CReportTypeBase&>(dubinin));
  const CRecordDescription* held = Group(before, Id(3468));
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->groups.size(), 1u);
  EXPECT_EQ(held->groups[0].leaves.size(), 16u);
  dubinin.AdsorbateParameters.SetEntry(CStr(u"Ar"), 0.3, 0);
  const CRecordDescription after = CRecordDescription::Of(static_cast<const CReportTypeBase&>(dubinin));
  const CStr changes = DescribeChanges(before, after);
  EXPECT_TRUE(Contains(changes, Changed(CStr(u"2") + Id(8781), CStr(u"0.267"), CStr(u"0.3")))) << changes.Std().size();
  EXPECT_TRUE(Contains(changes, Id(3468)));
}

// Every output of the DFT pore-size report is described by its own class:
// the pore table by its flag and its six columns, each graph by its flag,
// plot type, overlay and both axes, the other tables by their flag alone.
TEST(GasAdsReportReflection, DftOutputsAreDescribedByTheirOwnClass) {
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));
  const CRecordDescription d = CRecordDescription::Of(static_cast<const CReportTypeBase&>(report));
  const CRecordDescription* outputs = Group(d, Id(3564));
  ASSERT_NE(outputs, nullptr);
  ASSERT_EQ(outputs->groups.size(), 12u);
  // The pore table.
  const CRecordDescription& table = outputs->groups[0];
  EXPECT_EQ(table.label, CStr(u"1"));
  ASSERT_NE(Leaf(table, Id(3635)), nullptr);
  const CRecordDescription* columns = Group(table, Id(3589));
  ASSERT_NE(columns, nullptr);
  ASSERT_EQ(columns->groups.size(), 1u);
  const CRecordDescription& positions = columns->groups[0];
  EXPECT_EQ(positions.label, Id(3589));
  ASSERT_EQ(positions.leaves.size(), 6u);
  const std::vector<CStr> defaults = {NPoreCols::EPoreColsLabel(1), NPoreCols::EPoreColsLabel(3),
                                      NPoreCols::EPoreColsLabel(2), NPoreCols::EPoreColsLabel(7),
                                      NPoreCols::EPoreColsLabel(6), NPoreCols::EPoreColsLabel(0)};
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(positions.leaves[i].label, CStr::FromUtf8(std::to_string(i + 1)));
    EXPECT_EQ(positions.leaves[i].value, defaults[i]) << i;
  }
  EXPECT_EQ(defaults[0], Paren(Lid(3644), Lid(3581)));
  // The isotherm table and the goodness-of-fit graphs: the flag only.
  for (size_t i : {1u, 10u, 11u}) {
    EXPECT_EQ(LeafLabels(outputs->groups[i]), std::vector<CStr>{Id(3635)}) << i;
    EXPECT_TRUE(outputs->groups[i].groups.empty()) << i;
  }
  // A distribution graph.
  const CRecordDescription& graph = outputs->groups[2];
  EXPECT_EQ(LeafLabels(graph), (std::vector<CStr>{Id(3635), Id(3465), Id(3637)}));
  EXPECT_EQ(Leaf(graph, Id(3465))->value, Id(3640));
  // The plot types read as what they draw; the plot data's branch flag
  // keeps its own words.
  EXPECT_EQ(Id(3640), CStr(u"Lines and symbols"));
  EXPECT_EQ(Id(3638), CStr(u"Bars"));
  EXPECT_EQ(Id(3572), CStr(u"First branch"));
  EXPECT_EQ(Leaf(graph, Id(3637))->value, Id(3434));
  ASSERT_EQ(graph.groups.size(), 2u);
  EXPECT_EQ(graph.groups[0].label, Paren(Lid(3596), Lid(3569)));
  EXPECT_EQ(graph.groups[1].label, Paren(Lid(3597), Lid(3569)));
  EXPECT_EQ(LeafLabels(graph.groups[0]), (std::vector<CStr>{Id(3573), Id(3574), Id(3575), Id(3571)}));
  EXPECT_EQ(NMeta::FindMetaData(typeid(CDFTResultGraph)).label(), Id(3636));
}

TEST(GasAdsReportReflection, SurfaceEnergyTableListsItsFlagOnly) {
  CDFTSurfaceEnergyReportType report(static_cast<CCoordSubset*>(nullptr));
  const CRecordDescription d = CRecordDescription::Of(static_cast<const CReportTypeBase&>(report));
  const CRecordDescription* outputs = Group(d, Id(3564));
  ASSERT_NE(outputs, nullptr);
  ASSERT_EQ(outputs->groups.size(), 7u);
  EXPECT_EQ(LeafLabels(outputs->groups[0]), std::vector<CStr>{Id(3635)});
  EXPECT_TRUE(outputs->groups[0].groups.empty());
}

// A changed column, an output left out and a graph's new plot type and
// overlay each give the log a line with the texts the user reads.
TEST(GasAdsReportReflection, DftOutputChangesReachTheLog) {
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));
  const CRecordDescription before = CRecordDescription::Of(static_cast<const CReportTypeBase&>(report));
  auto* table = dynamic_cast<CDFTPoreResultTable*>(report.GetOutput(0));
  auto* graph = dynamic_cast<CDFTResultGraph*>(report.GetOutput(6));
  ASSERT_NE(table, nullptr);
  ASSERT_NE(graph, nullptr);
  table->GetColumns().SetColumn(5, NPoreCols::kAreaDLogW);
  report.GetOutput(1)->SetEnabled(0);
  graph->plotType = CDFTResultGraph::kBars;
  graph->overlay = CDFTResultGraph::kImported;
  const CRecordDescription after = CRecordDescription::Of(static_cast<const CReportTypeBase&>(report));
  const CStr changes = DescribeChanges(before, after);
  EXPECT_TRUE(Contains(changes, Changed(CStr(u"6"), NPoreCols::EPoreColsLabel(0), NPoreCols::EPoreColsLabel(9))));
  EXPECT_EQ(NPoreCols::EPoreColsLabel(9), Paren(Lid(8818), Lid(3581)));
  EXPECT_TRUE(Contains(changes, Changed(Id(3635), CStr(u"1"), CStr(u"0"))));
  EXPECT_TRUE(Contains(changes, Changed(Id(3465), Id(3640), Id(3638))));
  EXPECT_TRUE(Contains(changes, Changed(Id(3637), Id(3434), Id(3598))));
}

// The axis labels of the pore-size graphs and the scale of an axis are
// different words: the graph's axis options read as the axis they set, their
// scale as linear or logarithmic, and the imported overlay as imported data,
// in the record's description and in the log's change lines alike.
TEST(GasAdsReportReflection, AxisOptionsAndImportedDataReadWhatTheyAre) {
  CDFTPoreSizeReportType report(static_cast<CCoordSubset*>(nullptr));
  auto* graph = dynamic_cast<CDFTResultGraph*>(report.GetOutput(6));
  ASSERT_NE(graph, nullptr);
  const CRecordDescription before = CRecordDescription::Of(static_cast<const CReportTypeBase&>(report));
  const CRecordDescription* outputs = Group(before, Id(3564));
  ASSERT_NE(outputs, nullptr);
  const CRecordDescription& shown = outputs->groups[6];
  ASSERT_EQ(shown.groups.size(), 2u);
  EXPECT_EQ(shown.groups[0].label, CStr(u"X axis (Plot settings)"));
  EXPECT_EQ(shown.groups[1].label, CStr(u"Y axis (Plot settings)"));
  const CRecordDescription* scale = Leaf(shown.groups[0], CStr(u"Scale"));
  ASSERT_NE(scale, nullptr);
  EXPECT_EQ(scale->value, CStr(u"Linear"));

  graph->xAxis.SetScale(kAxisLogarithmic);
  graph->overlay = CDFTResultGraph::kImported;
  const CStr changes = DescribeChanges(before, CRecordDescription::Of(static_cast<const CReportTypeBase&>(report)));
  EXPECT_TRUE(Contains(changes, Changed(CStr(u"Scale"), CStr(u"Linear"), CStr(u"Logarithmic")))) << changes.ToUtf8();
  EXPECT_TRUE(Contains(changes, Changed(Id(3637), Id(3434), CStr(u"Imported data")))) << changes.ToUtf8();

  // The words the pore-size records label with are not those of a scale.
  for (unsigned id : {3596u, 3597u, 3598u})
    for (unsigned scaleId : {3571u, 3593u, 3594u}) EXPECT_NE(Id(id), Id(scaleId)) << id << " " << scaleId;
  EXPECT_EQ(Paren(Lid(3597), Lid(3465)), CStr(u"Y axis (Type)"));
  EXPECT_EQ(Paren(Lid(3596), Lid(3571)), CStr(u"X axis (Scale)"));
}

}  // namespace
