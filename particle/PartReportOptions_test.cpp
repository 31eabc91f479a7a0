#include "particle/PartReportOptions.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "particle/ParticleQuantities.h"
#include "tests/RecordBytes.h"

namespace {

using NPartlib::CGraphOpt;
using NPartlib::CPartReportOpt;
using NPartlib::CTableOpt;
using zadtest::CRecordBytes;

template <class T>
std::string Saved(T& record) {
  std::ostringstream os;
  EXPECT_TRUE(record.Save(os));
  return os.str();
}

template <class T>
bool Loaded(T& record, const std::string& bytes) {
  std::istringstream is(bytes);
  return record.Load(is);
}

TEST(PartReportOptions, EveryVersionOfTheSharedOptionsReads) {
  // The lists as the program writes them, one reference file named.
  CPartReportOpt source;
  source.GetReferenceList().GetEditable(0)->File = CFileSpec::FromNative("/data/ref.SMP");
  source.GetReferenceList().GetEditable(0)->ID = CStr(u"Reference lot");
  std::ostringstream lists;
  ASSERT_TRUE(source.GetReferenceList().Save(lists));
  ASSERT_TRUE(source.GetSpecList().Save(lists));
  source.GetOverlayList().Resize(3);
  ASSERT_TRUE(source.GetOverlayList().Save(lists));
  NPartlib::CPeakFindingOptions peaks;
  peaks.SetMinimumPeakPercent(12.0);
  const std::string peakRecord = Saved(peaks);

  const struct {
    uint8_t v;
    uint16_t basis;
    uint16_t wantBasis;
    double wantPeak;
  } cases[] = {{1, 0, 3, 5.0}, {2, 0, 3, 12.0}, {3, 0, 0, 12.0}, {3, 2, 2, 12.0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.v));
    CRecordBytes b;
    b.U8(c.v).U16(10).U16(c.basis).Raw(lists.str());
    if (c.v >= 2) b.Raw(peakRecord);
    CPartReportOpt options;
    ASSERT_TRUE(Loaded(options, b.Get()));
    EXPECT_EQ(options.GetDistType(), c.wantBasis);
    EXPECT_EQ(options.GetTestSelection(), 10);
    EXPECT_EQ(options.GetRefFile().ID, CStr(u"Reference lot"));
    EXPECT_EQ(options.GetOverlayCount(), 3u);  // the stored number of entries
    EXPECT_FALSE(options.GetOverlayFile(5).NamesFile());
    EXPECT_DOUBLE_EQ(options.GetPeakFinding().GetMinimumPeakPercent(), c.wantPeak);
    CPartReportOpt back;
    ASSERT_TRUE(Loaded(back, Saved(options)));
    EXPECT_EQ(back.GetDistType(), c.wantBasis);
    EXPECT_EQ(back.GetRefFile().File, options.GetRefFile().File);
  }
  // A damaged inner list fails the read.
  CPartReportOpt options;
  EXPECT_FALSE(Loaded(options, CRecordBytes().U8(3).U16(9).U16(3).U8(1).U16(60000).U16(0).Get()));
  // A limit-file list of one entry has no second file.
  CPartReportOpt one;
  one.GetSpecList().Resize(1);
  EXPECT_FALSE(one.GetSecondSpecFile().NamesFile());
  EXPECT_EQ(&one.GetSecondSpecFile(), &one.GetSpecList().GetAt(5));
}

TEST(PartReportOptions, TableAndGraphOptionsAndTheirOverrides) {
  CPartReportOpt shared;
  shared.SetDistType(2);
  CTableOpt table(shared, 0);
  ASSERT_TRUE(Loaded(table, CRecordBytes().U8(1).U16(1).U16(1).Get()));
  EXPECT_EQ(table.GetSorting(), 1);
  EXPECT_EQ(table.GetTrimUnchanged(), 1);
  EXPECT_EQ(table.GetDistType(), 2);
  EXPECT_TRUE(Saved(table) == CRecordBytes().U8(1).U16(1).U16(1).Get());

  CGraphOpt graph(shared, DCumulativeValue());
  graph.SetXAxisKind(CGraphOpt::kPhiSize);
  graph.GetXAxisOptions().SetAutomatic(false);
  const std::string v2 = Saved(graph);
  CGraphOpt back(shared, DCumulativeValue());
  ASSERT_TRUE(Loaded(back, v2));
  EXPECT_EQ(back.GetXAxisKind(), CGraphOpt::kPhiSize);
  EXPECT_FALSE(back.GetXAxisOptions().IsAutomatic());
  // The first version: no x-axis kind, the size axis, then the y axis.
  CGraphAxisOptions size{DParticleSizeGraphRange()}, y{DCumulativeValue()};
  size.SetAutomatic(false);
  std::ostringstream axes;
  ASSERT_TRUE(size.Save(axes));
  ASSERT_TRUE(y.Save(axes));
  CGraphOpt old(shared, DCumulativeValue());
  old.SetXAxisKind(2);
  ASSERT_TRUE(Loaded(old, CRecordBytes().U8(1).U16(1).U16(4).Raw(axes.str()).Get()));
  EXPECT_EQ(old.GetXAxisKind(), 0);
  EXPECT_EQ(old.GetPlotType(), 1);
  EXPECT_EQ(old.GetOverlayType(), 4);
  EXPECT_FALSE(old.GetXAxisOptions().IsAutomatic());
  old.SetXAxisKind(CGraphOpt::kSettlingVelocity);
  EXPECT_TRUE(old.GetXAxisOptions().IsAutomatic());
  // The graph's own test stands for one overlay curve, then goes again.
  shared.SetTestSelection(9);
  graph.SetOwnTestSelection(2);
  EXPECT_EQ(graph.GetTestSelection(), 2);
  graph.ClearTestSelection();
  EXPECT_EQ(graph.GetTestSelection(), 9);
  EXPECT_EQ(graph.GetTrimUnchanged(), 1);
}

TEST(PartReportOptions, TheOldFormsFilePathsFillTheListsInOrder) {
  // One path record per entry: 1 reference, 2 limit, 8 overlay files.
  std::ostringstream paths;
  for (int i = 0; i < 11; ++i) {
    CFileSpec p = CFileSpec::FromNative(i == 0 ? "/data/ref.SMP" : i == 2 ? "/data/upper.SMP" : i == 10 ? "/data/o8.SMP" : "");
    ASSERT_TRUE(p.Save(paths));
  }
  CPartReportOpt options;
  std::istringstream in(paths.str());
  ASSERT_TRUE(options.ReadLegacyFilePaths(in));
  EXPECT_EQ(options.GetRefFile().File.GetFileName(), CStr(u"ref.SMP"));
  EXPECT_FALSE(options.GetFirstSpecFile().NamesFile());
  EXPECT_EQ(options.GetSecondSpecFile().File.GetFileName(), CStr(u"upper.SMP"));
  EXPECT_EQ(options.GetOverlayFile(7).File.GetFileName(), CStr(u"o8.SMP"));
  // Cut short: false.
  CPartReportOpt cut;
  std::istringstream shortIn(paths.str().substr(0, paths.str().size() / 2));
  EXPECT_FALSE(cut.ReadLegacyFilePaths(shortIn));
}

TEST(PartReportOptions, ChoicesBeyondTheirNamesRefuseTheRecord) {
  // Each choice is named by "first id + 2 x value": a value past the last
  // name would show an unrelated text, so the record is taken for damaged.
  CPartReportOpt source;
  const std::string good = Saved(source);
  const std::string lists = good.substr(5);
  const struct {
    uint16_t test, basis;
    bool ok;
  } shared[] = {{10, 3, true}, {11, 3, false}, {0, 4, false}, {9, 0xFFFF, false}};
  for (const auto& c : shared) {
    SCOPED_TRACE(testing::Message() << c.test << " " << c.basis);
    CPartReportOpt options;
    options.SetTestSelection(9);
    EXPECT_EQ(Loaded(options, CRecordBytes().U8(3).U16(c.test).U16(c.basis).Raw(lists).Get()), c.ok);
    // A refused record stands on its reset values.
    EXPECT_EQ(options.GetTestSelection(), c.ok ? c.test : 0);
  }
  CTableOpt table(source, 0);
  EXPECT_TRUE(Loaded(table, CRecordBytes().U8(1).U16(1).U16(0).Get()));
  EXPECT_FALSE(Loaded(table, CRecordBytes().U8(1).U16(2).U16(0).Get()));
  EXPECT_EQ(table.GetSorting(), 0);

  CGraphOpt graph(source, DCumulativeValue());
  const std::string axes = Saved(graph).substr(7);
  const struct {
    uint16_t kind, plot, overlay;
    bool ok;
  } graphs[] = {{2, 1, 8, true}, {3, 0, 2, false}, {0, 2, 2, false}, {0, 0, 9, false}};
  for (const auto& c : graphs) {
    SCOPED_TRACE(testing::Message() << c.kind << " " << c.plot << " " << c.overlay);
    CGraphOpt back(source, DCumulativeValue());
    EXPECT_EQ(Loaded(back, CRecordBytes().U8(2).U16(c.kind).U16(c.plot).U16(c.overlay).Raw(axes).Get()), c.ok);
    EXPECT_EQ(back.GetOverlayType(), c.ok ? c.overlay : 2);
  }
}

}  // namespace
