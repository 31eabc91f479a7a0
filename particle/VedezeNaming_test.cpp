// The naming a new particle sample takes from the method it is made from.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/Log.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleNaming.h"
#include "documents/SubsetOptions.h"
#include "documents/SubsetTypeIds.h"
#include "particle/VedezeSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

class VedezeNamingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {static_cast<EFMDataID>(SUBSET_PSIZE_SAMPLE), static_cast<EFMDataID>(SUBSET_PSIZE_METHOD)})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Particle Sizing"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetSubsetOptionsForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  // A method whose naming has the template and, when own is set, its own
  // folder (a sub-folder of the test's) and sequence.
  void WriteMethod(const std::string& name, const CStr& templ, bool own, uint32_t sequence) {
    plat::MakeDirs(dir.File("lots"));
    std::unique_ptr<CCoordSubset> m(NPartlib::CreateVedezeMethod(Spec(name), HRX_EDIT));
    auto* method = dynamic_cast<NPartlib::CVedezeMethod*>(m.get());
    ASSERT_TRUE(method && method->IsValid());
    NewSampleIDControl& naming = method->GetNamingControl();
    naming.SetFileNameTemplate(templ);
    naming.SetOwnSequence(own);
    naming.SetOwnDirectory(own);
    naming.SetSequence(sequence);
    naming.SetDirectory(CFileSpec::FromNative(dir.File("lots") + "/").GetFolder());
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }

  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(VedezeNamingTest, AMethodWithItsOwnFolderAndSequenceNamesTheNextSample) {
  WriteMethod("quartz.MTH", CStr(u"QZ-~~~"), true, 7);
  // A sample of the first name is there already: the next one is taken.
  NewSampleIDControl first;
  CFileSpec probe;
  probe.SetFileName(u"*.SMP");
  ASSERT_TRUE(NPartlib::CVedezeSample::MakeIdControl(first, probe, Spec("quartz.MTH")));
  const CFileSpec taken = probe;
  {
    std::unique_ptr<CCoordSubset> s(NPartlib::CreateVedezeSample(
        CFileSpec::FromNative(plat::JoinPath(dir.File("lots"), taken.GetStem().ToUtf8() + ".SMP")), HRX_EDIT));
    ASSERT_TRUE(s && s->SaveAs(CFileSpec()));
  }

  NewSampleIDControl control;
  CFileSpec path;
  path.SetFileName(u"*.SMP");
  ASSERT_TRUE(NPartlib::CVedezeSample::MakeIdControl(control, path, Spec("quartz.MTH")));
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"QZ-~~~"));
  EXPECT_TRUE(control.HasOwnDirectory());
  EXPECT_TRUE(control.HasOwnSequence());
  EXPECT_TRUE(control.HasReservation(Spec("quartz.MTH")));
  // In the method's folder, under its template, past the name in use.
  EXPECT_EQ(CFileSpec::FromNative(path.GetFolder().ToUtf8()).GetFolder(),
            CFileSpec::FromNative(dir.File("lots") + "/").GetFolder());
  EXPECT_EQ(path.GetStem().Left(3), CStr(u"QZ-"));
  EXPECT_NE(path.GetStem(), taken.GetStem());
}

TEST_F(VedezeNamingTest, AMethodWithoutItsOwnSequenceOrAMissingOneGivesNoMethodNaming) {
  WriteMethod("plain.MTH", CStr(u"PL-~~~"), false, 3);
  NewSampleIDControl control;
  CFileSpec path;
  ASSERT_TRUE(NPartlib::CVedezeSample::MakeIdControl(control, path, Spec("plain.MTH")));
  // The method's settings are copied; without a default document nothing
  // is reserved under the method.
  EXPECT_FALSE(control.HasOwnSequence());
  EXPECT_FALSE(control.HasReservation(Spec("plain.MTH")));

  NewSampleIDControl none;
  CFileSpec untouched;
  EXPECT_FALSE(NPartlib::CVedezeSample::MakeIdControl(none, untouched, Spec("gone.MTH")));
  EXPECT_TRUE(untouched.IsEmpty());
}

namespace {

// The family's default method, made in the test's folder.
class DefaultMethodSource : public CDefaultDocumentSource {
 public:
  explicit DefaultMethodSource(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return dynamic_cast<CSampleBase*>(NPartlib::CreateVedezeMethod(path_, HRX_EDIT));
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

}  // namespace

// A method that keeps neither its own folder nor its own sequence names the
// new sample by its file-name template, but with the default method's id
// digits and counter.
TEST_F(VedezeNamingTest, AMethodWithoutItsOwnSequenceTakesTheDefaultMethodsIdTemplate) {
  WriteMethod("plain.MTH", CStr(u"PL-$"), false, 3);
  CFileSubsystem files(CStr(u"Zadoravo"));
  DefaultMethodSource source(Spec("default.MTH"));
  ASSERT_TRUE(files.CreateDefaultDocuments(source));
  CSampleBase* def = files.GetDefaultSample(SUBSET_PSIZE_METHOD);
  ASSERT_NE(def, nullptr);
  def->GetNamingControl().SetSequencePattern(CStr(u"LOT-~~"));
  def->GetNamingControl().SetFileNameTemplate(CStr(u"DEF-$"));
  def->GetNamingControl().SetSequence(5);

  NewSampleIDControl control;
  CFileSpec path;
  path.SetFileName(u"*.SMP");
  ASSERT_TRUE(NPartlib::CVedezeSample::MakeIdControl(control, path, Spec("plain.MTH")));
  EXPECT_EQ(control.GetSequencePattern(), CStr(u"LOT-~~"));
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"PL-$"));
  EXPECT_EQ(path.GetStem(), CStr(u"PL-LOT-05"));
  EXPECT_TRUE(control.HasReservation(Spec("default.MTH")));
  EXPECT_FALSE(control.HasReservation(Spec("plain.MTH")));
}
