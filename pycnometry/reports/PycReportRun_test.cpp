#include "pycnometry/reports/PycReportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

std::vector<std::string> Texts(const CReportTableData* t) {
  std::vector<std::string> out;
  if (!t) return out;
  for (size_t c = 0; c < t->GetColumnCount(); ++c)
    for (const CFormattedText& x : t->GetColumn(c)->GetData()->GetTexts()) out.push_back(x.GetText().ToUtf8());
  return out;
}

bool Has(const std::vector<std::string>& texts, unsigned id) {
  const std::string want = CStr(id).ToUtf8();
  for (const auto& t : texts)
    if (t == want) return true;
  return false;
}

class PycReportRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    NPyc::InstallPycReportLists();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_SAMPLE, CStr(u"Zadoravo Pycnometry"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
  }
  std::unique_ptr<NPyc::CSampleZiri> Make(const char* name) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    std::unique_ptr<NPyc::CSampleZiri> s(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetSampleMass(1.5);
    for (uint16_t i = 0; i < 3; ++i)
      s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60u * (i + 1), 0, i);
    return s;
  }
  plat::testing::TempDir dir;
};

}  // namespace

// The header of a foam sample: the specimen's area, its cell size and the
// faces left out of the shape it has; none of them for other analyses.
TEST_F(PycReportRunTest, FoamHeaderPairsFollowTheAnalysisAndTheShape) {
  struct Case {
    const char* what;
    NPyc::EAnalType technique;
    NPyc::EShape shape;
    NPyc::EMeasureBy measureBy;
    std::vector<unsigned> present, absent;
  } cases[] = {
      {"open-cell block", static_cast<NPyc::EAnalType>(1), NPyc::Block, NPyc::ByCellSize,
       {23132, 23133, 23134, 23135, 23138, 23139, 23140}, {23136, 23137}},
      {"open-cell cube by cell diameter", static_cast<NPyc::EAnalType>(1), NPyc::Cube, NPyc::ByCellSizeAlt,
       {23134, 23136, 23137}, {23135, 23138}},
      {"closed-cell foam", static_cast<NPyc::EAnalType>(2), NPyc::Block, NPyc::ByCellSize, {23132, 23133},
       {23134, 23135, 23138}},
      {"standard analysis", NPyc::kStandardAnalysis, NPyc::Block, NPyc::ByCellSize, {23123}, {23132, 23134}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Make(("f" + std::to_string(++n) + ".SMP").c_str());
    s->GetPycCollectedData()->SetTechnique(c.technique);
    NPyc::SSampleGeometry& g = s->GetPycSampleInfo()->Geometry;
    g.computeVolume = NPyc::FromDimensions;
    g.shape = c.shape;
    g.measureBy = c.measureBy;
    CReportHeaderData header;
    NPyc::FillPycReportHeader(header, *s, false);
    const auto pairs = Texts(header.GetPairsTable());
    for (unsigned id : c.present) EXPECT_TRUE(Has(pairs, id)) << id;
    for (unsigned id : c.absent) EXPECT_FALSE(Has(pairs, id)) << id;
  }
}

// The open-cell header shows the specimen's surface area: from its shape
// and the faces left out, or as entered with an entered volume.
TEST_F(PycReportRunTest, FoamHeaderShowsTheSpecimensSurfaceArea) {
  struct Case {
    const char* what;
    NPyc::EComputeVolume compute;
    double area;
  } cases[] = {
      // 3 cubes of 2 cm with one face left out: 2 x 2 x 5 x 3.
      {"cubes from their dimensions", NPyc::FromDimensions, 60.0},
      {"volume and area entered", NPyc::Entered, 12.5},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Make(("a" + std::to_string(++n) + ".SMP").c_str());
    s->GetPycCollectedData()->SetTechnique(static_cast<NPyc::EAnalType>(1));
    NPyc::SSampleGeometry& g = s->GetPycSampleInfo()->Geometry;
    g.computeVolume = c.compute;
    g.shape = NPyc::Cube;
    g.cubeSide = 2.0;
    g.pieceCount = 3;
    g.cubeFacesExcluded = 1;
    g.volume = 20.0;
    g.surfaceArea = 12.5;
    CReportHeaderData header;
    NPyc::FillPycReportHeader(header, *s, false);
    const auto pairs = Texts(header.GetPairsTable());
    ASSERT_NE(std::find(pairs.begin(), pairs.end(), CStr(23134u).ToUtf8()), pairs.end());
    // The one value of the pairs in the area's format is the specimen's area.
    std::vector<double> areas;
    const CReportTableData* t = header.GetPairsTable();
    for (size_t col = 0; col < t->GetColumnCount(); ++col)
      for (const CFormattedText& x : t->GetColumn(col)->GetData()->GetTexts())
        if (x.GetValueCount() > 0 && &x.GetValueFormat(0) == &NPyc::ActiveAreaFmt()) areas.push_back(x.GetValueNumber(0));
    ASSERT_EQ(areas.size(), 1u);
    EXPECT_NEAR(areas[0], c.area, 1e-9);
  }
}

// A comment too long for the header gets a page of its own before the
// reports; a short one stays in the headers.
TEST_F(PycReportRunTest, ALongCommentHasItsOwnPageFirst) {
  for (const bool longComment : {true, false}) {
    SCOPED_TRACE(longComment ? "long" : "short");
    auto s = Make(longComment ? "long.SMP" : "short.SMP");
    std::string text = "Dried at 105 degrees.";
    if (longComment)
      for (int i = 0; i < 8; ++i) text += "\r\nLine " + std::to_string(i) + " of the operator's notes on the lot.";
    s->GetPycSampleInfo()->SetComment(CStr::FromUtf8(text));
    CReportModel model(CStr(u"r"));
    NPyc::RunPycReports(*s, model);
    ASSERT_GT(model.GetPageCount(), 0u);
    const CReportPageData& first = **model.GetPagesBegin();
    EXPECT_EQ(first.GetTitle() == CStr(3752u), longComment);
    if (longComment) {
      bool found = false;
      for (auto it = first.ItemsBegin(); it != first.ItemsEnd(); ++it)
        for (const auto& t : Texts(dynamic_cast<const CReportTableData*>(&**it)))
          found = found || t.find("Line 7 of the operator") != std::string::npos;
      EXPECT_TRUE(found);
    }
  }
}

// The sample's report run: pages for a sample with cycles, none for one
// that holds no cycle yet (whatever its comment and its list ask for).
TEST_F(PycReportRunTest, ASampleWithoutCyclesGeneratesNoPages) {
  NPyc::InstallPycReportRun();
  std::string text = "Dried at 105 degrees.";
  for (int i = 0; i < 8; ++i) text += "\r\nLine " + std::to_string(i) + " of the operator's notes on the lot.";
  auto measured = Make("measured.SMP");
  measured->GetPycSampleInfo()->SetComment(CStr::FromUtf8(text));
  auto withPages = std::make_shared<CReportModel>(CStr(u"r"));
  measured->GenerateReports(withPages);
  EXPECT_GT(withPages->GetPageCount(), 1u);
  const CFileSpec spec = CFileSpec::FromNative(dir.File("empty.SMP"));
  std::unique_ptr<NPyc::CSampleZiri> empty(static_cast<NPyc::CSampleZiri*>(NPyc::CreatePycSample(spec, HRX_EDIT)));
  ASSERT_TRUE(empty && empty->IsValid());
  empty->GetPycSampleInfo()->SetComment(CStr::FromUtf8(text));
  auto none = std::make_shared<CReportModel>(CStr(u"r"));
  empty->GenerateReports(none);
  EXPECT_EQ(none->GetPageCount(), 0u);
  NPyc::CSampleZiri::SetReportRun({});
}

// The report button compares the window's reports with the file's by these
// lists: a swap of one ticked entry for another keeps the count but not the
// list.
TEST_F(PycReportRunTest, TheOutputReportsAreTheTickedEntriesInListOrder) {
  NPyc::InstallPycReportRun();
  auto ticked = Make("ticked.SMP"), swapped = Make("swapped.SMP");
  EXPECT_EQ(ticked->ListOutputReports(), (std::vector<int>{1, 2}));
  auto* list = dynamic_cast<NPyc::CReportListZiri*>(swapped->GetReportOptions()->GetReportList());
  ASSERT_TRUE(list);
  list->GetAt(2)->SetEnabled(0);
  list->GetAt(5)->SetEnabled(1);
  EXPECT_EQ(swapped->ListOutputReports(), (std::vector<int>{1, 5}));
  EXPECT_EQ(swapped->CountOutputReports(), ticked->CountOutputReports());
  EXPECT_FALSE(swapped->ReportsSameAs(*ticked));
  list->GetAt(5)->SetEnabled(0);
  list->GetAt(2)->SetEnabled(1);
  EXPECT_TRUE(swapped->ReportsSameAs(*ticked));
  NPyc::CSampleZiri::SetReportRun({});
}

namespace {

// The label/value rows of the header, in order, as "label=value".
std::vector<std::string> LabelRows(const CReportHeaderData& header) {
  std::vector<std::string> out;
  const CReportTableData* t = header.GetLabelTable();
  if (!t || t->GetColumnCount() < 2) return out;
  const auto& labels = t->GetColumn(0)->GetData()->GetTexts();
  const auto& values = t->GetColumn(1)->GetData()->GetTexts();
  for (size_t i = 0; i < labels.size(); ++i)
    out.push_back(labels[i].GetText().ToUtf8() + "=" + (i < values.size() ? values[i].GetText().ToUtf8() : ""));
  return out;
}

std::string Label(unsigned id) { return CStr(id).ToUtf8(); }

}  // namespace

// The header's rows: user text 1 always, texts 2 to 4 while their option
// word is 0, the file, the gas, the end, report and start times (in log-on
// mode the operator's text and the user among them) and the cell size in
// use when it has a name.
TEST_F(PycReportRunTest, HeaderRowsFollowTheOptionWordsAndTheLogOnMode) {
  struct SCase {
    const char* what;
    uint16_t options[4];  // option words of user texts 1 to 4
    bool logOn;
    const char* insert;
    std::vector<std::string> labels;  // the rows' labels, in order
  };
  const std::string file = CStr(static_cast<unsigned>(CReportHeaderData::IDS_FILE)).ToUtf8();
  auto rows = [&](std::vector<std::string> texts, bool logOn, bool insert) {
    texts.push_back(file);
    texts.push_back(Label(23125));
    texts.push_back(Label(23120));
    if (logOn) texts.push_back(Label(3657));
    texts.push_back(Label(23122));
    if (logOn) texts.push_back(Label(3659));
    texts.push_back(Label(23121));
    if (insert) texts.push_back(Label(23131));
    return texts;
  };
  const SCase cases[] = {
      {"every text shown", {0, 0, 0, 0}, false, "", rows({"Operator", "Lot", "Batch", "Label four"}, false, false)},
      {"texts 2 and 4 hidden, text 1 always", {1, 1, 0, 2}, false, "", rows({"Operator", "Batch"}, false, false)},
      {"log-on mode and a named insert", {0, 1, 1, 1}, true, "Small insert", rows({"Operator"}, true, true)},
  };
  int n = 0;
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.what);
    auto s = Make(("h" + std::to_string(++n) + ".SMP").c_str());
    NPyc::CSampleInfoZiri& info = *s->GetPycSampleInfo();
    const char* labels[] = {"Operator", "Lot", "Batch", "Label four"};
    for (int t = 1; t <= 4; ++t) {
      info.SetUserTextLabel(t, CStr::FromUtf8(labels[t - 1]));
      info.SetUserTextOption(t, c.options[t - 1]);
    }
    for (int t = 1; t <= 3; ++t) info.SetUserText(t, CStr::FromUtf8("text " + std::to_string(t)));
    s->GetAnalysisCond()->Data().gas = CStr(u"Helium");
    NPyc::SPycInsert insert = s->GetPycCollectedData()->GetInsert(1);
    insert.name = CStr::FromUtf8(c.insert);
    s->GetPycCollectedData()->SetInsert(1, insert);
    s->GetPycCollectedData()->SetInsertChoice(1, 2);
    // A measured sample's times (a sample without them: below).
    s->GetPycCollectedData()->SetStartTime(1700000000);
    s->GetPycCollectedData()->SetEndTime(1700003600);
    if (c.logOn) GetDocumentShell().SetAppFlag(7);
    CReportHeaderData header;
    NPyc::FillPycReportHeader(header, *s, false);
    GetDocumentShell().ClearAppFlag(7);
    const std::vector<std::string> shown = LabelRows(header);
    std::vector<std::string> got;
    for (const std::string& r : shown) got.push_back(r.substr(0, r.find('=')));
    EXPECT_EQ(got, c.labels);
    // Each text sits beside its own label; the gas and the insert by theirs.
    for (const std::string& r : shown) {
      const std::string label = r.substr(0, r.find('='));
      std::string want;
      if (label == "Operator") want = "Operator=text 1";
      if (label == "Batch") want = "Batch=text 3";
      if (label == Label(23125)) want = label + "=Helium";
      if (label == Label(23131)) want = label + "=" + c.insert;
      if (!want.empty()) {
        EXPECT_EQ(r, want);
      }
      if (label == file) {
        EXPECT_NE(r.find("h" + std::to_string(n) + ".SMP"), std::string::npos) << r;
      }
    }
  }
}

// Times the sample never had (entered data, an analysis not started or not
// finished) leave their rows out; a time that is there still prints.
TEST_F(PycReportRunTest, HeaderTimeRowsAreLeftOutWhileTheSampleHasNoTime) {
  const std::string start = Label(23121), end = Label(23120);
  const struct {
    int64_t start, end;
    bool startShown, endShown;
  } cases[] = {{0, 0, false, false}, {1700000000, 0, true, false}, {1700000000, 1700003600, true, true}};
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.start);
    SCOPED_TRACE(c.end);
    auto s = Make(("t" + std::to_string(++n) + ".SMP").c_str());
    if (c.start) s->GetPycCollectedData()->SetStartTime(c.start);
    if (c.end) s->GetPycCollectedData()->SetEndTime(c.end);
    CReportHeaderData header;
    NPyc::FillPycReportHeader(header, *s, false);
    bool startShown = false, endShown = false;
    for (const std::string& r : LabelRows(header)) {
      const std::string label = r.substr(0, r.find('='));
      const std::string value = r.substr(r.find('=') + 1);
      if (label == start) startShown = true;
      if (label == end) endShown = true;
      if (label == start || label == end) {
        EXPECT_FALSE(value.empty()) << r;
      }
    }
    EXPECT_EQ(startShown, c.startShown);
    EXPECT_EQ(endShown, c.endShown);
  }
}
