#include "gasads/SampleTube.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsSample.h"
#include "gasads/GasAdsSampleInfo.h"
#include "platform/testing/TestSupport.h"
#include "core/Meta.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/testing/ByteFixture.h"

using reporttest::SBytes;

namespace {

class SampleTubeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    ResetGasAdsRecordFactories();
    UseSampleTubeRecord();
    UseGasAdsSmpInfoRecord();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(GASADS_SUBSET_TUBE, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetGasAdsRecordFactories();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  plat::testing::TempDir dir;
};

// The labels of a parameter table's rows.
std::vector<unsigned> RowLabels(const CReportTableData* t) {
  std::vector<unsigned> ids;
  if (!t || t->GetColumnCount() == 0) return ids;
  const unsigned known[] = {7591, 6995, 6996, 6999, 7602, 7603, 7000, 7590, 7601};
  for (size_t r = 0; r < t->GetColumn(0)->GetData()->GetCount(); ++r) {
    const CStr label = t->GetColumn(0)->GetCellText(r);
    unsigned id = 0;
    for (unsigned k : known)
      if (CStr(k) == label) id = k;
    ids.push_back(id);
  }
  return ids;
}

}  // namespace

TEST_F(SampleTubeTest, ATubeFileCarriesItsAttributesAndReadsBack) {
  {
    CSampleTube tube(Spec("t.STB"), HRX_EDIT);
    ASSERT_TRUE(tube.IsValid());
    tube.Data.Description = CStr(u"Long stem 9 mm");
    tube.Data.StemSize = 2;
    tube.Data.TubeOption2 = 1;
    tube.Data.WarmFreeSpace = DFreespaceVolume(17.25);
    tube.Data.HasSystemData = 1;
    tube.Data.SystemData.ColdExtraVolume[2] = DSampleTubeVolume(3.5);
    ASSERT_TRUE(tube.SaveAs(CFileSpec()));
    CSubsetFile* f = tube.GetSubsetFile();
    EXPECT_EQ(CStr(u"Zadoravo"), f->GetAttribute(0));
    EXPECT_EQ(CStr(u"V01.00"), f->GetAttribute(1));
    EXPECT_EQ(CStr(u"SampTube"), f->GetAttribute(2));
    EXPECT_EQ(CStr(u"Long stem 9 mm"), f->GetAttribute(4));
  }
  std::unique_ptr<CCoordSubset> back(CreateSampleTube(Spec("t.STB"), HRX_READER));
  auto* tube = dynamic_cast<CSampleTube*>(back.get());
  ASSERT_TRUE(tube && tube->IsValid());
  EXPECT_EQ(GASADS_SUBSET_TUBE, tube->GetTypeId());
  EXPECT_EQ(CStr(u"Long stem 9 mm"), tube->GetDescription());
  EXPECT_EQ(2, tube->Data.StemSize);
  EXPECT_EQ(1, tube->Data.TubeOption2);
  EXPECT_EQ(17.25, tube->Data.WarmFreeSpace.GetValue());
  EXPECT_EQ(3.5, tube->Data.SystemData.ColdExtraVolume[2].GetValue());
}

TEST_F(SampleTubeTest, TheRecordBodyIsTheTubeValueWithItsVersionByte) {
  CSampleTube tube;
  tube.Data.Description = CStr(u"A");
  std::ostringstream os;
  ASSERT_TRUE(tube.Save(os));
  const std::string b = os.str();
  ASSERT_GE(b.size(), 2u);
  EXPECT_EQ(1, b[0]);  // the record
  EXPECT_EQ(5, b[1]);  // the tube value
  // Every cut of the body fails and leaves the defaults.
  for (size_t cut = 1; cut < b.size(); cut += 7) {
    CSampleTube t;
    t.Data.Description = CStr(u"before");
    std::istringstream in(b.substr(0, cut));
    EXPECT_FALSE(t.Load(in)) << cut;
    EXPECT_EQ(CStr(CSampleTubeData::IDS_SAMPLE_TUBE), t.Data.Description) << cut;
  }
}

TEST_F(SampleTubeTest, InASampleTheTubeIsKeptAndANewSampleHasTheDefaultTube) {
  {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("a.SMP"), HRX_EDIT)));
    ASSERT_TRUE(s->IsValid());
    auto* tube = dynamic_cast<CSampleTube*>(s->GetSampleTube());
    ASSERT_NE(nullptr, tube);
    EXPECT_EQ(CStr(CSampleTubeData::IDS_SAMPLE_TUBE), tube->GetDescription());
    tube->Data.Description = CStr(u"Bulb 12");
    tube->Data.SealType = 2;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    // A nested tube leaves the sample's own attributes alone.
    EXPECT_NE(CStr(u"SampTube"), s->GetSubsetFile()->GetAttribute(2));
    auto* info = dynamic_cast<CGasAdsSmpInfo*>(s->GetSampleInfo());
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(tube, info->GetSampleTube());
  }
  std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec("a.SMP"), HRX_READER)));
  auto* tube = dynamic_cast<CSampleTube*>(s->GetSampleTube());
  ASSERT_NE(nullptr, tube);
  EXPECT_EQ(CStr(u"Bulb 12"), tube->GetDescription());
  EXPECT_EQ(2, tube->Data.SealType);
}

TEST_F(SampleTubeTest, TheEditorTemplateFollowsTheTubeKind) {
  struct {
    uint16_t kind;
    bool option8208;
    int templateId;
  } cases[] = {{0, false, 5240}, {0, true, 5240}, {2, false, 5320}, {1, true, 5322}, {1, false, 5323}};
  for (const auto& c : cases) {
    CSampleTube tube;
    tube.SetSubsetOptions({{8208, c.option8208}});
    tube.Data.TubeType = c.kind;
    EXPECT_EQ(c.templateId, tube.GetEditorTemplateId()) << c.kind << c.option8208;
  }
  // Without an editor installed nothing opens.
  CSampleTube tube;
  CSampleTube::SetEditorOpener(nullptr);
  EXPECT_FALSE(tube.Edit(nullptr));
}

TEST_F(SampleTubeTest, TheReportTableListsTheFieldsOfTheKind) {
  struct {
    uint16_t kind;
    std::vector<std::pair<int, bool>> options;
    std::vector<unsigned> rows;
  } cases[] = {
      {0, {}, {7591, 7590, 7601, 7602, 7603}},
      {1, {}, {7591, 6995, 6996, 7602, 7603, 7000}},
      {2, {{8209, true}}, {7591, 6995, 6996, 6999, 7602, 7603, 7000}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    CReportModel model{CStr(u"Report")};
    CSampleTube tube;
    tube.SetSubsetOptions(c.options);
    tube.Data.TubeType = c.kind;
    auto* item = dynamic_cast<CReportTableData*>(tube.AddReportTable(&model, nullptr));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(1u, model.GetPageCount());
    EXPECT_EQ(c.rows, RowLabels(item));
  }
  // The seal row: the frit text on models with option 1038 for seal type 1;
  // a seal type outside the list shows the not-available text.
  struct {
    bool option1038;
    uint16_t seal;
    unsigned text;
  } seals[] = {{false, 1, 7002}, {true, 1, 7606}, {true, 2, 7003}, {false, 5, 10400}};
  for (const auto& s : seals) {
    CReportModel model{CStr(u"Report")};
    CSampleTube tube;
    tube.SetSubsetOptions({{1038, s.option1038}});
    tube.Data.TubeType = 1;
    tube.Data.SealType = s.seal;
    auto* item = dynamic_cast<CReportTableData*>(tube.AddReportTable(&model, nullptr));
    ASSERT_NE(nullptr, item);
    EXPECT_EQ(CStr(s.text), item->GetColumn(1)->GetCellText(5)) << s.seal << s.option1038;
  }
}

TEST_F(SampleTubeTest, ReflectionListsTheTubeValueWithItsSystemData) {
  CSampleTube tube;
  tube.Data.StemSize = 2;
  tube.Data.SealType = 9;
  tube.Data.SystemData.ColdExtraVolume[1] = DSampleTubeVolume(4.5);
  const NMeta::SMeta m = NMeta::Walk(tube);
  ASSERT_EQ(1u, m.members.size());
  const NMeta::SMeta& data = m.members[0];
  ASSERT_EQ(12u, data.members.size());
  EXPECT_EQ(CStr(u"2"), data.members[1].value);
  EXPECT_EQ(CStr(7594u), data.members[1].text);      // the stem-size label
  EXPECT_EQ(CStr(10400u), data.members[11].text);    // a seal outside the list
  const NMeta::SMeta& system = data.members[6];
  ASSERT_EQ(13u, system.members.size());
  EXPECT_EQ(4.5, std::stod(system.members[11].value.ToUtf8()));  // cold extra, stem size 1
}
