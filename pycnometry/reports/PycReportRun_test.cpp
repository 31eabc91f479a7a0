#include "pycnometry/reports/PycReportRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/Log.h"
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
