#include "pycnometry/PycSampleInfo.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycDataContext.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/PycRecordBytes.h"

using NPyc::CSampleInfoZiri;
using NPyc::SMaterialProperties;
using NPyc::SSampleGeometry;
using NPyc::ApplyDeclaredDefaults;
using NPyc::Block;
using pyctest::CRecordBytes;
using pyctest::CupBytes;
using pyctest::GeometryBlock;
using pyctest::MaterialBlock;

namespace {

class CCommonInfo : public CSampleInformationBase {
 public:
  EFMDataID GetTypeId() const override { return 999; }
};

// The common part of every family's sample information, from its own
// writer (the documents layer tests it); this family's tail is built by hand.
std::string CommonBody() {
  CCommonInfo info;
  info.SetUserText(1, CStr(u"Silica gel lot 7"));
  std::ostringstream os;
  EXPECT_TRUE(info.CSampleInformationBase::Write(os));
  return os.str();
}

std::string Parameters() {
  CRecordBytes b;
  b.U8(1).U16(3).U16(0);
  b.U8(2).Str(u"proto").F64(0).U16(1);
  b.U8(2).Str(u"Batch").F64(12).U16(1);
  b.U8(2).Str(u"Shift:").F64(2).U16(1);
  b.U8(2).Str(u"Oven").F64(3).U16(0);
  return b.Get();
}

std::string Body(uint8_t extension, const std::string& material, const std::string& cup = CupBytes(2, u"Steel 10", 12.5, 7.9)) {
  CRecordBytes b;
  b.U8(CSampleInformationBase::kVersion).Raw(CommonBody()).U8(extension).Raw(Parameters());
  if (extension >= 2) b.Raw(cup);
  return b.Raw(material).Raw(GeometryBlock()).Get();
}

bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

class PycSampleInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(SUBSET_PYC_CUP_PROPERTIES, CStr(u"Zadoravo"));
    GetDocumentShell().SetAppFlag(CCupProperties::kShowCupFlag);
  }
  void TearDown() override {
    GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::string PutFile(const char* name, EFMDataID id, const std::string& record) {
    const CFileSpec spec = Spec(name);
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kCreate);
    CRawSubset raw(id);
    raw.SetBytes(record);
    EXPECT_TRUE(f.WriteSubset(raw));
    f.Flush();
    return dir.File(name);
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(PycSampleInfoTest, AnOlderExtensionWithoutCupAndAVersionTwoMaterialBlock) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CSampleInfoZiri info(&sample);
  info.GetCupProperties().title = CStr(u"Left over");
  ASSERT_TRUE(LoadFrom(info, Body(1, MaterialBlock(2, 0, 1.0, 2.5, 0.998, 2.65))));
  EXPECT_EQ(info.GetUserText(1), CStr(u"Silica gel lot 7"));
  EXPECT_DOUBLE_EQ(info.UserParameters[0].Value, 12);
  // No cup in the body: the cup's defaults.
  EXPECT_EQ(info.GetCupProperties().title, CStr(23900u));
  EXPECT_DOUBLE_EQ(info.GetCupProperties().cupDensity.GetValue(), 2.7);
  // Envelope left at 1 beside a bulk density: the bulk density was given.
  EXPECT_EQ(info.Material.densityType, SMaterialProperties::Bulk);
  EXPECT_DOUBLE_EQ(info.Material.bulkDensity, 2.5);
  EXPECT_EQ(info.Geometry.shape, Block);
  EXPECT_EQ(info.Geometry.pieceCount, 4);
  EXPECT_DOUBLE_EQ(info.Geometry.cellSizeAlt, 0.0205);

  // Rewritten in the current form: extension 2 with the cup, block 3.
  const std::string current = Saved(info);
  EXPECT_EQ(current, Body(2, MaterialBlock(3, 1, 1.0, 2.5, 0.998, 2.65), CupBytes(2, CStr(23900u).Std(), 0, 2.7)));
  CSampleInfoZiri again(&sample);
  ASSERT_TRUE(LoadFrom(again, current));
  EXPECT_EQ(pyctest::MetaDump(again), pyctest::MetaDump(info));
}

TEST_F(PycSampleInfoTest, TheCurrentFormRoundTripsWithItsCup) {
  doctest::CTestRecord sample(Spec("s.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  CSampleInfoZiri info(&sample);
  const std::string body = Body(2, MaterialBlock(3, 0, 1.35, 1.1, 1.0, 2.2));
  ASSERT_TRUE(LoadFrom(info, body));
  EXPECT_EQ(info.GetCupProperties().title, CStr(u"Steel 10"));
  EXPECT_DOUBLE_EQ(info.GetCupProperties().cupMass.GetValue(), 12.5);
  EXPECT_EQ(Saved(info), body);
  // Short anywhere, or of a newer version: the read fails.
  std::string newer = body;
  newer[0] = static_cast<char>(CSampleInformationBase::kVersion + 1);
  for (const std::string& bad : {body.substr(0, body.size() - 1), body.substr(0, body.size() - 99 - 20), newer}) {
    CSampleInfoZiri other(&sample);
    EXPECT_FALSE(LoadFrom(other, bad));
  }
}

TEST_F(PycSampleInfoTest, MaterialBlocksOfEachVersion) {
  struct SCase {
    uint8_t version;
    double envelope, bulk;
    SMaterialProperties::EDensityType type;
  };
  const SCase cases[] = {{2, 1.0, 2.5, SMaterialProperties::Bulk},
                         {2, 1.0, 1.0, SMaterialProperties::Envelope},
                         {2, 1.2, 2.5, SMaterialProperties::Envelope},
                         {3, 1.0, 2.5, SMaterialProperties::Envelope}};
  for (const SCase& c : cases) {
    SMaterialProperties m;
    std::stringstream is = samptest::Stream(MaterialBlock(c.version, 0, c.envelope, c.bulk, 1, 2));
    ASSERT_TRUE(m.ReadBlock(is));
    EXPECT_EQ(m.densityType, c.type) << int(c.version) << ' ' << c.envelope << ' ' << c.bulk;
  }
  // Versions 0 and 1: 25 bytes, the type and envelope density as they were.
  for (uint8_t v : {0, 1}) {
    SMaterialProperties m;
    m.densityType = SMaterialProperties::Bulk;
    m.envelopeDensity = 1.7;
    const std::string block = MaterialBlock(v, 0, 0, 2.1, 0.9, 3.1);
    ASSERT_EQ(block.size(), 25u);
    std::stringstream is = samptest::Stream(block);
    ASSERT_TRUE(m.ReadBlock(is));
    EXPECT_EQ(m.densityType, SMaterialProperties::Bulk);
    EXPECT_DOUBLE_EQ(m.envelopeDensity, 1.7);
    EXPECT_DOUBLE_EQ(m.solidsDensity, 3.1);
  }
  // A short block changes nothing.
  SMaterialProperties m;
  std::stringstream is = samptest::Stream(MaterialBlock(3, 1, 5, 5, 5, 5).substr(0, 20));
  EXPECT_FALSE(m.ReadBlock(is));
  EXPECT_EQ(m, SMaterialProperties());
}

TEST_F(PycSampleInfoTest, TheGeometryBlockHasOneLayout) {
  SSampleGeometry written;
  std::stringstream in = samptest::Stream(GeometryBlock());
  ASSERT_TRUE(written.ReadBlock(in));
  std::ostringstream os(std::ios::binary);
  ASSERT_TRUE(written.WriteBlock(os));
  EXPECT_EQ(os.str(), GeometryBlock());
  EXPECT_EQ(os.str().size(), 99u);
  for (uint8_t v : {0, 7}) {
    SSampleGeometry g;
    std::stringstream is = samptest::Stream(GeometryBlock(v));
    ASSERT_TRUE(g.ReadBlock(is));
    EXPECT_EQ(g, written);
  }
  // Reset gives fewer excluded faces than a new structure.
  SSampleGeometry fresh;
  ApplyDeclaredDefaults(fresh);
  EXPECT_EQ(fresh.cubeFacesExcluded, 1);
  EXPECT_EQ(fresh.cylinderEndsExcluded, 0);
  EXPECT_EQ(fresh.blockFacesExcluded3, 0);
}

TEST_F(PycSampleInfoTest, ACupFileOfVersionOneOpensAndIsWrittenAsVersionTwo) {
  const std::string path = PutFile("old.CUP", SUBSET_PYC_CUP_PROPERTIES, CupBytes(1, u"Ti cup", 5.4, 0));
  {
    std::unique_ptr<CCoordSubset> doc(CreateCupProperties(CFileSpec::FromNative(path), HRX_EDIT));
    auto* cup = dynamic_cast<CCupProperties*>(doc.get());
    ASSERT_TRUE(cup && cup->IsValid());
    EXPECT_EQ(cup->title, CStr(u"Ti cup"));
    EXPECT_NEAR(cup->GetVolume(), 2.0, 1e-12);  // no density: 2.7
    ASSERT_TRUE(cup->SaveAs(Spec("new.CUP")));
  }
  const CFileSpec spec = Spec("new.CUP");
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
  EXPECT_EQ(f.GetAttribute(1), CStr(u"V01.00"));
  EXPECT_EQ(f.GetAttribute(2), CStr(u"CupProp"));
  EXPECT_EQ(f.GetAttribute(4), CStr(u"Ti cup"));
  CRawSubset raw(SUBSET_PYC_CUP_PROPERTIES);
  ASSERT_TRUE(f.ReadSubsetFromFile(raw));
  EXPECT_EQ(raw.Bytes(), CupBytes(2, u"Ti cup", 5.4, 0));

  GetDocumentShell().ClearAppFlag(CCupProperties::kShowCupFlag);
  CCupProperties hidden;
  hidden.cupMass = DPycSampleMass(5.4);
  EXPECT_EQ(hidden.GetVolume(), 0.0);
  EXPECT_EQ(hidden.GetMass().GetValue(), 0.0);
}

TEST_F(PycSampleInfoTest, ACupTakenFromADamagedFileLeavesTheCupAsItWas) {
  const std::string bad = PutFile("bad.CUP", SUBSET_PYC_CUP_PROPERTIES, CupBytes(2, u"Broken", 1, 2).substr(0, 9));
  const std::string good = PutFile("good.CUP", SUBSET_PYC_CUP_PROPERTIES, CupBytes(2, u"Quartz cup", 3.3, 2.2));
  const std::string before = doctest::FileBytes(bad);
  CCupProperties cup;
  cup.title = CStr(u"Mine");
  cup.cupMass = DPycSampleMass(1.5);
  {
    CLogQuietScope quiet;
    EXPECT_FALSE(cup.LoadFromCupFile(CFileSpec::FromNative(bad)));
    EXPECT_FALSE(cup.LoadFromCupFile(Spec("missing.CUP")));
  }
  EXPECT_EQ(cup.title, CStr(u"Mine"));
  EXPECT_DOUBLE_EQ(cup.cupMass.GetValue(), 1.5);
  EXPECT_EQ(doctest::FileBytes(bad), before);
  ASSERT_TRUE(cup.LoadFromCupFile(CFileSpec::FromNative(good)));
  EXPECT_EQ(cup.title, CStr(u"Quartz cup"));
  EXPECT_DOUBLE_EQ(cup.cupDensity.GetValue(), 2.2);
}

TEST_F(PycSampleInfoTest, SavedWithTheSampleAsTwoRecordsAndReadBack) {
  const CFileSpec spec = Spec("m.smp");
  {
    doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_PYC_SAMPLE);
    CSampleInfoZiri info(&sample);
    info.GetCupProperties().title = CStr(u"Cup B");
    info.Material.solidsDensity = 2.33;
    ASSERT_TRUE(sample.SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    CRawSubset cup(SUBSET_PYC_CUP_PROPERTIES);
    EXPECT_TRUE(f.ReadSubsetFromFile(cup));
  }
  doctest::CTestRecord sample(spec, HRX_EDIT, SUBSET_PYC_SAMPLE);
  CSampleInfoZiri info(&sample);
  EXPECT_EQ(info.GetCupProperties().title, CStr(u"Cup B"));
  EXPECT_DOUBLE_EQ(info.Material.solidsDensity, 2.33);
}

namespace {

std::vector<std::pair<std::string, std::string>> TableRows(const CReportPageData& page) {
  std::vector<std::pair<std::string, std::string>> rows;
  for (auto it = page.ItemsBegin(); it != page.ItemsEnd(); ++it)
    if (auto* t = dynamic_cast<const CReportTableData*>(&**it)) {
      if (t->GetColumnCount() == 0) continue;
      // Without labels the table is its value column alone.
      const bool labelled = t->GetColumnCount() >= 2;
      const auto& values = t->GetColumn(labelled ? 1 : 0)->GetData()->GetTexts();
      for (size_t r = 0; r < values.size(); ++r)
        rows.emplace_back(labelled ? t->GetColumn(0)->GetData()->GetTexts()[r].GetText().ToUtf8() : std::string(),
                          values[r].GetValueCount() ? std::to_string(values[r].GetValueNumber(0))
                                                    : values[r].GetText().ToUtf8());
    }
  return rows;
}

bool HasLabel(const std::vector<std::pair<std::string, std::string>>& rows, const std::string& label) {
  for (const auto& r : rows)
    if (r.first == label) return true;
  return false;
}

}  // namespace

// What the reports print of a pycnometer sample: the user parameters (named
// with one colon, hidden ones left out), the mass, the material and, on a
// foam instrument only, the geometry between its two titles.
TEST_F(PycSampleInfoTest, TheReportTableCarriesParametersMaterialAndGeometry) {
  for (const bool foam : {true, false}) {
    SCOPED_TRACE(foam ? "foam instrument" : "plain instrument");
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(u"Zadoravo"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromFlags({{7168, foam}})));
    SelectSubsetOptions(CStr(u"Zadoravo"));
    doctest::CTestRecord sample(Spec(foam ? "f.smp" : "p.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
    CSampleInfoZiri info(&sample);
    info.UserParameters[0].Name = CStr(u"Lot");
    info.UserParameters[0].Value = 7.25;
    info.UserParameters[0].DisplayFlag = 0;
    info.UserParameters[1].Name = CStr(u"Sieve:");
    info.UserParameters[1].Value = 0.5;
    info.UserParameters[1].DisplayFlag = 0;
    info.UserParameters[2].Name = CStr(u"Secret");
    info.UserParameters[2].DisplayFlag = 1;
    info.SetSampleMass(2.5);
    info.SetComment(CStr(u"Dried overnight"));
    info.Material.solidsDensity = 2.33;
    CReportPageData page(CStr(u"p"));
    info.AddReportTable(&page, true, nullptr);
    const auto rows = TableRows(page);
    ASSERT_FALSE(rows.empty());
    EXPECT_TRUE(HasLabel(rows, "Lot:"));
    EXPECT_TRUE(HasLabel(rows, "Sieve:"));
    EXPECT_FALSE(HasLabel(rows, "Sieve::"));
    EXPECT_FALSE(HasLabel(rows, "Secret:"));
    for (const auto& r : rows) {
      if (r.first == "Lot:") {
        EXPECT_EQ(r.second, std::to_string(7.25));
      }
    }
    EXPECT_TRUE(HasLabel(rows, CStr(3091u).ToUtf8()));
    EXPECT_TRUE(HasLabel(rows, CStr(10346u).ToUtf8()));
    EXPECT_TRUE(HasLabel(rows, CStr(23151u).ToUtf8()));
    EXPECT_TRUE(HasLabel(rows, CStr(23155u).ToUtf8()));  // solids density
    EXPECT_EQ(HasLabel(rows, CStr(23156u).ToUtf8()), foam);
    EXPECT_EQ(HasLabel(rows, CStr(23178u).ToUtf8()), foam);
    EXPECT_EQ(HasLabel(rows, CStr(23157u).ToUtf8()), foam);  // volume and area

    CReportPageData brief(CStr(u"b"));
    info.AddReportTable(&brief, false, nullptr);
    const auto shortRows = TableRows(brief);
    EXPECT_FALSE(HasLabel(shortRows, "Lot:"));
    EXPECT_FALSE(HasLabel(shortRows, CStr(23151u).ToUtf8()));
    // The short form: user texts, the mass and the data kind, nothing else.
    bool mass = false;
    for (const auto& r : shortRows) mass = mass || r.second == std::to_string(2.5);
    EXPECT_TRUE(mass);
    EXPECT_LT(shortRows.size(), 8u);
    EXPECT_GT(rows.size(), shortRows.size() + 5);
  }
  ResetSubsetOptionsForTests();
}
