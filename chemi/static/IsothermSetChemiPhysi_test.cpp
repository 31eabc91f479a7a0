#include "chemi/static/IsothermSetChemiPhysi.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "chemi/static/ChemStatSample.h"
#include "chemi/static/ChemStatSampleInfo.h"
#include "chemi/static/CollectedData.h"
#include "core/Log.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SampleMass.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/testing/TestSupport.h"

namespace {

using NChemiNotebook::CIso;
using NChemiNotebook::CIsothermSetChemiPhysi;

class ChemiNotebookSet : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo Chemi"), 1));
    files->RegisterFileKind(SFileKind(0, CStr(u"Zadoravo"), 2));
    for (EFMDataID id : {CChemStatSample::kTypeId, CChemStatMethod::kTypeId})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Chemi"));
  }
  void TearDown() override {
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  // A sample with the points of the text imported into it, saved.
  CFileSpec Sample(const char* name, const std::string& text, const std::vector<double>& firstKelvin = {}) {
    const CFileSpec spec = CFileSpec::FromNative(dir.File(name));
    std::unique_ptr<CChemStatSample> s(static_cast<CChemStatSample*>(CreateChemStatSample(spec, HRX_EDIT)));
    EXPECT_TRUE(s && s->IsValid());
    s->GetChemStatSampleInfo()->GetMass() = CSampleMass(CSampleMass::kDirect, 0.5, 0, 1.0);
    std::istringstream in(text);
    EXPECT_EQ(s->GetChemStatCollectedData()->ImportPointsText(in, CStr(u"points")), 0);
    for (size_t i = 0; i < firstKelvin.size(); ++i)
      s->GetChemStatCollectedData()->GetFirstTable().SetFirstTemperature(static_cast<uint16_t>(i), firstKelvin[i]);
    s->SetStatus(SampleStatus(1));
    EXPECT_TRUE(s->SaveAs(CFileSpec()));
    return spec;
  }
  plat::testing::TempDir dir;
  std::unique_ptr<CFileSubsystem> files;
};

const char* kTwoAnalyses =
    "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.50\n100\t0.60\n200\t0.70\n"
    "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.10\n100\t0.15\n200\t0.20\n";

}  // namespace

TEST_F(ChemiNotebookSet, ASampleGivesItsFirstAndRepeatIsothermOnce) {
  const CFileSpec file = Sample("pt.SMP", kTwoAnalyses);
  CIsothermSetChemiPhysi set;
  CStr errors;
  ASSERT_TRUE(set.AddFile(file, errors)) << errors.ToUtf8();
  ASSERT_EQ(set.GetCount(), 2u);
  const auto& first = *set.GetIsotherms()[0];
  const auto& repeat = *set.GetIsotherms()[1];
  EXPECT_EQ(first.GetKind(), 1);
  EXPECT_EQ(repeat.GetKind(), 2);
  EXPECT_EQ(first.GetStatus(), CIso::kLoaded);
  EXPECT_EQ(first.GetName(), CStr(u"pt - ") + CStr(13225u));
  EXPECT_EQ(repeat.GetName(), CStr(u"pt - ") + CStr(13226u));
  // The points in the stored units: mmHg and cm3 STP per gram.
  ASSERT_EQ(first.GetPoints().size(), 3u);
  EXPECT_NEAR(first.GetPoints()[2].first, 200, 1e-9);
  EXPECT_NEAR(first.GetPoints()[2].second, 0.70, 1e-9);
  EXPECT_NEAR(repeat.GetPoints()[0].second, 0.10, 1e-9);
  // The bath is the analysis temperature in kelvin.
  EXPECT_GT(first.GetBathTemp().GetValue(), 0);
  // Added again: nothing.
  EXPECT_FALSE(set.AddFile(file, errors));
  EXPECT_EQ(set.GetCount(), 2u);
  EXPECT_TRUE(set.AcceptsType(1));
  EXPECT_TRUE(set.AcceptsType(2));
  EXPECT_FALSE(set.AcceptsType(0));
}

TEST_F(ChemiNotebookSet, StatusOfEachLoad) {
  const CFileSpec noRepeat =
      Sample("norepeat.SMP", "Pressure (mmHg)\tQuantity (cm3/g STP)\n50\t0.5\n100\t0.6\n");
  // A sample without repeat points: the repeat isotherm has too few.
  EXPECT_EQ(CIso::Create(noRepeat, 2)->GetStatus(), CIso::kTooFewPoints);
  EXPECT_EQ(CIso::Create(noRepeat, 1)->GetStatus(), CIso::kLoaded);
  // A file that is not there, and one that is no sample.
  const CFileSpec gone = CFileSpec::FromNative(dir.File("gone.SMP"));
  EXPECT_EQ(CIso::Create(gone, 1)->GetStatus(), CIso::kFileMissing);
  const std::string junkPath = dir.File("junk.SMP");
  std::ofstream(junkPath, std::ios::binary) << "not a sample file";
  CLogQuietScope quiet;
  EXPECT_EQ(CIso::Create(CFileSpec::FromNative(junkPath), 1)->GetStatus(), CIso::kOpenFailed);
  // Kind 0 is a gas-adsorption isotherm: not this family's to load.
  EXPECT_EQ(CIso(noRepeat, 0).LoadFromChemStatSample(), CIso::kNotLoaded);
  // The set refuses the sample whose repeat has too few points after taking its first.
  CIsothermSetChemiPhysi set;
  CStr errors;
  EXPECT_FALSE(set.AddFile(noRepeat, errors));
  EXPECT_EQ(set.GetCount(), 1u);
  EXPECT_EQ(errors, CStr(static_cast<unsigned>(NGasNotebook::IDS_ISO_TOO_FEW_POINTS)) + CStr(u"\n"));
}

TEST_F(ChemiNotebookSet, AMissingFileIsNamedAndAGasAdsorptionFileGoesToTheBaseSet) {
  CIsothermSetChemiPhysi set;
  NGasNotebook::CIsothermSet base;
  CStr errors, baseErrors;
  const CFileSpec gone = CFileSpec::FromNative(dir.File("gone.SMP"));
  EXPECT_FALSE(set.AddFile(gone, errors));
  EXPECT_NE(errors.ToUtf8().find("gone.SMP"), std::string::npos) << errors.ToUtf8();
  EXPECT_NE(errors.ToUtf8().find("does not exist"), std::string::npos) << errors.ToUtf8();
  // A file of the gas-adsorption category that does not read: the same
  // answer and reason from both sets.
  const std::string path = dir.File("physi.SMP");
  {
    CSubsetFile f(CFileSpec::FromNative(path), CHrxKey(0, CFileSpec::FromNative(path)), CSubsetFile::kCreate);
    CRawSubset junk(300);
    junk.SetBytes(std::string("\x01junk", 5));
    ASSERT_TRUE(f.WriteSubset(junk));
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo"));
    ASSERT_TRUE(f.Store());
    f.UpdateAttributeCache();
  }
  ASSERT_TRUE(files->IsCategory2File(CFileSpec::FromNative(path)));
  CLogQuietScope quiet;
  errors = CStr();
  EXPECT_EQ(set.AddFile(CFileSpec::FromNative(path), errors), base.AddFile(CFileSpec::FromNative(path), baseErrors));
  EXPECT_EQ(errors, baseErrors);
  EXPECT_EQ(set.GetCount(), base.GetCount());
  // A file of neither category is refused without a reason.
  const std::string other = dir.File("other.SMP");
  {
    CSubsetFile f(CFileSpec::FromNative(other), CHrxKey(0, CFileSpec::FromNative(other)), CSubsetFile::kCreate);
    CRawSubset junk(300);
    junk.SetBytes(std::string("\x01junk", 5));
    ASSERT_TRUE(f.WriteSubset(junk));
    f.SetAttribute(FATTR_APP_NAME, CStr(u"Zadoravo Pycnometry"));
    ASSERT_TRUE(f.Store());
    f.UpdateAttributeCache();
  }
  errors = CStr();
  EXPECT_FALSE(set.AddFile(CFileSpec::FromNative(other), errors));
  EXPECT_TRUE(errors.IsEmpty());
}

// Points that kept their own temperatures give the bath as their mean; the
// others the analysis temperature.
TEST_F(ChemiNotebookSet, TheBathIsThePointsMeanTemperatureWhereTheyHaveOne) {
  const CFileSpec file = Sample("temps.SMP", kTwoAnalyses, {300, 302, 307});
  auto first = CIso::Create(file, 1);
  auto repeat = CIso::Create(file, 2);
  ASSERT_EQ(first->GetStatus(), CIso::kLoaded);
  ASSERT_EQ(repeat->GetStatus(), CIso::kLoaded);
  EXPECT_NEAR(first->GetBathTemp().GetValue(), 303, 1e-9);
  std::unique_ptr<CCoordSubset> doc(CreateChemStatSample(file, HRX_READER));
  auto* s = static_cast<CChemStatSample*>(doc.get());
  EXPECT_NEAR(repeat->GetBathTemp().GetValue(), s->GetChemStatCollectedData()->GetAnalysisTemperature() + 273.15, 1e-3);
}
