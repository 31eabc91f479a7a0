#include "pycnometry/PycSample.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SampleNaming.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "documents/testing/TestRecords.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/OverlayList.h"
#include "tests/PycRecordBytes.h"

using NPyc::CReportOptionsZiri;
using NPyc::CSampleZiri;
using NPyc::CreatePycSample;
using pyctest::CRecordBytes;

namespace {

class PycSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (EFMDataID id : {SUBSET_PYC_SAMPLE, SUBSET_PYC_METHOD, SUBSET_PYC_REPORT_OPTIONS})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  static std::unique_ptr<CSampleZiri> Open(const CFileSpec& spec) {
    return std::unique_ptr<CSampleZiri>(static_cast<CSampleZiri*>(CreatePycSample(spec, HRX_EDIT)));
  }
  plat::testing::TempDir dir;
};

std::string ReportOptionsTail() {
  CRecordBytes b;
  b.U8(3).U16(13);
  for (int i = 0; i < 13; ++i) b.U16(1);
  OverlayList overlays;
  overlays.Reset();
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(overlays.Save(os));
  return b.Raw(os.str()).Get();
}

}  // namespace

TEST_F(PycSampleTest, ANewSampleIsStoredInRecordOrderAndReadsBackWhole) {
  const CFileSpec spec = Spec("s.SMP");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Quartz 12"));
    s->GetPycSampleInfo()->SetSampleMass(3.25);
    s->GetPycSampleInfo()->GetCupProperties().title = CStr(u"Cup 3");
    s->GetAnalysisCond()->Data().numCycles = 7;
    s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60, 0, 0);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    for (uint16_t id : {1401, 1402, 1403, 1404, 1405, 705, 1419}) EXPECT_EQ(ids.count(id), 1u) << id;
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Sample"));
    EXPECT_EQ(f.GetAttribute(FATTR_SAMPLE_ID), CStr(u"Quartz 12"));
    EXPECT_EQ(f.GetAttribute(FATTR_APP_NAME), CStr(u"Zadoravo"));
    CRawSubset options(SUBSET_PYC_REPORT_OPTIONS);
    ASSERT_TRUE(f.ReadSubsetFromFile(options));
    const std::string want = CRecordBytes().U8(3).Str(CStr(1898u).Std()).Raw(ReportOptionsTail()).Get();
    EXPECT_EQ(options.Bytes(), want);
  }
  auto s = Open(spec);
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->GetPycSampleInfo()->GetDescription(), CStr(u"Quartz 12"));
  EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->GetMass().GetSampleMass(), 3.25);
  EXPECT_EQ(s->GetPycSampleInfo()->GetCupProperties().title, CStr(u"Cup 3"));
  EXPECT_EQ(s->GetAnalysisCond()->Data().numCycles, 7);
  EXPECT_EQ(s->GetPycCollectedData()->GetCycleCount(), 1u);
}

TEST_F(PycSampleTest, AFileThatDoesNotReadWholeResetsTheSampleAndIsNotSavedOver) {
  const CFileSpec spec = Spec("broken.SMP");
  {
    auto s = Open(spec);
    s->GetPycSampleInfo()->SetDescription(CStr(u"Kept"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    // The collected data cut short.
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset data(SUBSET_PYC_COLLECTED_DATA);
    ASSERT_TRUE(f.ReadSubsetFromFile(data));
    data.SetBytes(data.Bytes().substr(0, data.Bytes().size() / 2));
    ASSERT_TRUE(f.WriteSubset(data));
    f.Flush();
  }
  const std::string before = doctest::FileBytes(dir.File("broken.SMP"));
  CLogQuietScope quiet;
  auto s = Open(spec);
  ASSERT_TRUE(s);
  EXPECT_TRUE(s->IsReadFailed());
  EXPECT_TRUE(s->GetPycSampleInfo()->GetDescription() != CStr(u"Kept"));
  EXPECT_FALSE(s->SaveAs(CFileSpec()));
  EXPECT_EQ(doctest::FileBytes(dir.File("broken.SMP")), before);
}

TEST_F(PycSampleTest, SavedAsAMethodTheFileIsMethodShaped) {
  auto s = Open(Spec("s.SMP"));
  s->GetPycCollectedData()->SetExpansionCycle(19.5f, 10.2f, 0, 22.5f, 22.5f, 60, 0, 0);
  s->GetPycSampleInfo()->SetDescription(CStr(u"Beads method"));
  s->GetAnalysisCond()->Data().numCycles = 9;
  ASSERT_TRUE(s->SaveAs(Spec("m.MTH")));
  s.reset();
  const CFileSpec spec = Spec("m.MTH");
  {
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
    std::set<uint16_t> ids;
    f.GetSubsetIds(ids);
    EXPECT_EQ(ids.count(1420), 1u);
    EXPECT_EQ(ids.count(1401), 0u);
    EXPECT_EQ(f.GetAttribute(FATTR_KIND), CStr(u"Method"));
    EXPECT_EQ(f.GetAttribute(FATTR_STATUS), CStr(u"8"));
  }
  // Opened as a method, it holds its own set-up, not the defaults.
  for (EHrxState mode : {HRX_READER, HRX_EDIT}) {
    std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(spec, mode));
    auto* method = dynamic_cast<NPyc::CSampleZiri*>(m.get());
    ASSERT_TRUE(method && method->IsValid());
    EXPECT_EQ(method->GetPycSampleInfo()->GetDescription().ToUtf8(), "Beads method");
    EXPECT_EQ(method->GetAnalysisCond()->Data().numCycles, 9);
  }
}

TEST_F(PycSampleTest, ReportOptionsOfEachVersionKeepTheirListAndTitle) {
  doctest::CTestRecord owner(Spec("o.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  const std::string tail = CRecordBytes().U8(3).U16(1).U16(0).U8(1).U16(1).Raw(ReportOptionsTail().substr(29)).Get();
  auto body = [&](uint8_t v) {
    CRecordBytes b;
    b.U8(v);
    if (v == 1) b.Ansi("Density run", 41).Ansi("dropped", 51).U16(1).U16(2).Ansi("dropped", 256).F64(1).F64(2);
    else if (v == 2) b.Str(u"Density run").Str(u"dropped").U16(1).U16(2).Str(u"dropped").F64(1).F64(2);
    else b.Str(u"Density run");
    return b.Raw(tail).Get();
  };
  for (uint8_t v : {1, 2, 3}) {
    CReportOptionsZiri r(&owner);
    std::stringstream is = samptest::Stream(body(v));
    ASSERT_TRUE(r.Load(is)) << int(v);
    EXPECT_EQ(r.title, CStr(u"Density run"));
    EXPECT_EQ(r.GetListBytes(), tail);
    std::ostringstream os(std::ios::binary);
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(os.str(), body(3));
  }
  CReportOptionsZiri r(&owner);
  std::stringstream cut = samptest::Stream(body(1).substr(0, 200));
  EXPECT_FALSE(r.Load(cut));
}

// The overlay chooser of the report options lists the pycnometer samples of
// the statuses the main window gives their type, not those of every family
// together; without a main window, all three. A reset chooses again.
TEST_F(PycSampleTest, TheOverlayChooserTakesTheFlagsOfPycnometerSamples) {
  doctest::CTestRecord owner(Spec("o.smp"), HRX_EDIT, SUBSET_PYC_SAMPLE);
  auto shell = std::make_shared<samptest::CTestShell>();
  InstallDocumentShell(shell);
  struct SCase {
    std::map<uint16_t, uint16_t> perType;
    uint16_t combined;
    int32_t want;
  };
  const SCase cases[] = {
      {{}, 0, 7},                                 // no main window
      {{{SUBSET_PYC_SAMPLE, 7}, {625, 774}}, 775, 7},  // as the program registers them
      {{{SUBSET_PYC_SAMPLE, 2}, {300, 5}}, 7, 2},
      {{{625, 774}}, 774, 7},                     // only another family's type
  };
  for (const SCase& c : cases) {
    shell->fileTypeFlagsOf = c.perType;
    shell->fileTypeFlags = c.combined;
    CReportOptionsZiri r(&owner);
    r.Reset();
    EXPECT_EQ(r.GetOverlayList().GetChooserMode(), 7);
    // The list itself always adds flag 8.
    EXPECT_EQ(r.GetOverlayList().GetChooserFlags(), c.want | 8) << c.combined;
  }
  InstallDocumentShell(nullptr);
}

TEST_F(PycSampleTest, EachModelSwitchesItsOptions) {
  NPyc::RegisterPycModels(CStr(u"Zadoravo Pycnometry"));
  struct SModel {
    const char16_t* name;
    bool geometry, cup, fill, vacuum;
  };
  const SModel models[] = {{u"Ziri", false, false, false, false}, {u"ZiriVezavu", true, false, false, false},
                           {u"Zeze", true, true, true, true}, {u"Zadoravo Pycnometry", false, true, true, true}};
  for (const SModel& m : models) {
    const CSubsetOptions o = CSubsetOptions::FromName(CStr(m.name));
    EXPECT_EQ(o.IsOn(7168), m.geometry) << CStr(m.name).ToUtf8();
    EXPECT_EQ(o.IsOn(7169), m.cup);
    EXPECT_EQ(o.IsOn(7170), m.fill);
    EXPECT_EQ(o.IsOn(7171), m.vacuum);
    EXPECT_TRUE(o.IsOn(8216));
  }
  // The family's own set is current after the registration.
  EXPECT_TRUE(GetCurrentSubsetOptions()->IsOn(7171));
  auto s = Open(Spec("n.SMP"));
  EXPECT_TRUE(s->GetSubsetOptions().IsOn(7169));
}

TEST_F(PycSampleTest, CycleResultsFromTheRecordsInForce) {
  auto s = Open(Spec("r.SMP"));
  NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
  // Older data: the second insert choice's chambers, filled cell first.
  c.SetInsert(1, {CStr(u"Small"), 9.5, 8.0});
  c.SetInsertChoice(1, 3);
  const float p2[] = {10.5f, 10.4f, 11.0f};
  for (uint16_t i = 0; i < 3; ++i) c.SetExpansionCycle(20.0f, p2[i], 0, 22, 22, 60u * (i + 1), i == 1 ? 7 : 0, i);
  s->GetPycSampleInfo()->SetSampleMass(2.0);
  s->GetPycSampleInfo()->Material.envelopeDensity = 1.1;
  NPyc::CSimpleVolumeCalc v;
  v.cellVolume = 9.5;
  v.expansionVolume = 8.0;
  v.cupVolume = s->GetPycSampleInfo()->GetCupProperties().GetVolume();
  const std::vector<double> volumes = s->GetCycleVolumes();
  ASSERT_EQ(volumes.size(), 3u);
  for (size_t i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(volumes[i], v.Volume(20.0, p2[i])) << i;
  const NPyc::SPycCycleData d = s->GetCycleData();
  EXPECT_EQ(d.excluded, (std::vector<uint8_t>{0, 1, 0}));
  EXPECT_EQ(d.times, (std::vector<uint32_t>{60, 120, 180}));
  EXPECT_DOUBLE_EQ(d.p2[2], 11.0);
  // Equilibration pressures in the P2 role against cycle 2's P1; none for a
  // cycle the series does not have.
  const std::vector<double> e = s->GetEquilibrationVolumes(2, {12.0f, 11.0f});
  ASSERT_EQ(e.size(), 2u);
  EXPECT_DOUBLE_EQ(e[1], volumes[2]);
  EXPECT_TRUE(s->GetEquilibrationVolumes(3, {12.0f}).empty());
  // Reverse fill: the other formula over the same pressures.
  c.SetReverseFill(true);
  v.fillExpansionFirst = 1;
  EXPECT_DOUBLE_EQ(s->GetCycleVolumes()[0], v.Volume(20.0, 10.5));
  EXPECT_DOUBLE_EQ(s->MakeDensityCalc().Density(2.0), 1.0);
  EXPECT_TRUE(s->IsStandardTechnique());
}

TEST_F(PycSampleTest, FoamSpecimenAndPorosityRange) {
  auto s = Open(Spec("f.SMP"));
  NPyc::SSampleGeometry& g = s->GetPycSampleInfo()->Geometry;
  g.computeVolume = NPyc::FromDimensions;
  g.shape = NPyc::Cube;
  g.cubeSide = 2;
  g.pieceCount = 3;
  g.cubeFacesExcluded = 6;
  const NPyc::CFoamGeometryCalc f = s->MakeFoamCalc();
  EXPECT_DOUBLE_EQ(f.geometricVolume, 24);
  EXPECT_EQ(f.surfaceArea, 0.0);
  EXPECT_EQ(f.cutCellVolume, 0.0);
  g.computeVolume = NPyc::Entered;
  g.volume = 5;
  g.surfaceArea = 11.4;
  g.cellSize = 0.1;
  const NPyc::CFoamGeometryCalc entered = s->MakeFoamCalc();
  EXPECT_DOUBLE_EQ(entered.geometricVolume, 5);
  EXPECT_NEAR(entered.cutCellVolume, 1.0, 1e-12);

  EXPECT_TRUE(s->ArePorosityResultsInRange());  // no cycles
  s->GetPycSampleInfo()->SetSampleMass(2.0);
  s->GetPycSampleInfo()->Material.envelopeDensity = 5.0;  // above the measured density: negative porosity
  NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
  c.SetInsert(0, {CStr(u"None"), 10.0, 10.0});
  c.SetExpansionCycle(20.0f, 8.0f, 0, 22, 22, 60, 0, 0);
  EXPECT_FALSE(s->ArePorosityResultsInRange());
}

// Taking the settings over from another sample: a whole file gives its
// information, conditions and report options; a file cut anywhere leaves all
// three as they were, however far the reading got.
TEST_F(PycSampleTest, SettingsTakenOverWholeOrNotAtAll) {
  const CFileSpec source = Spec("source.SMP");
  {
    auto s = Open(source);
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Source"));
    s->GetPycSampleInfo()->Geometry.cubeSide = 3.5;
    s->GetAnalysisCond()->Data().numCycles = 11;
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::string whole;
  ASSERT_EQ(plat::ReadFile(dir.File("source.SMP"), whole), 0);
  for (const size_t cut : {whole.size() / 4, whole.size() / 2, whole.size() * 3 / 4}) {
    ASSERT_EQ(plat::WriteFileAtomic(dir.File("cut.SMP"), whole.substr(0, cut)), 0);
    auto s = Open(Spec("mine.SMP"));
    ASSERT_TRUE(s && s->IsValid());
    s->GetPycSampleInfo()->SetDescription(CStr(u"Mine"));
    s->GetAnalysisCond()->Data().numCycles = 4;
    const NPyc::SSampleGeometry geometry = s->GetPycSampleInfo()->Geometry;
    ResetLogFrontEndForTests();
    EXPECT_EQ(s->LoadSetupFrom(Spec("cut.SMP"), 1), 0) << cut;
    EXPECT_EQ(s->GetPycSampleInfo()->GetDescription(), u"Mine") << cut;
    EXPECT_EQ(s->GetAnalysisCond()->Data().numCycles, 4) << cut;
    EXPECT_TRUE(s->GetPycSampleInfo()->Geometry == geometry) << cut;
  }
  auto s = Open(Spec("mine.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  EXPECT_EQ(s->LoadSetupFrom(source, 1), 1);
  EXPECT_EQ(s->GetPycSampleInfo()->GetDescription(), u"Source");
  EXPECT_DOUBLE_EQ(s->GetPycSampleInfo()->Geometry.cubeSide, 3.5);
  EXPECT_EQ(s->GetAnalysisCond()->Data().numCycles, 11);
}

// A new sample named from a method with its own folder and sequence: the
// method's folder and template, and the method's sequence advanced and
// saved once the name is taken; a method that is gone names nothing.
TEST_F(PycSampleTest, AMethodWithItsOwnSequenceNamesTheNextSampleAndAdvances) {
  plat::MakeDirs(dir.File("lots"));
  {
    std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(Spec("quartz.MTH"), HRX_EDIT));
    ASSERT_TRUE(m && m->IsValid());
    NewSampleIDControl& naming = static_cast<CSampleBase*>(m.get())->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"QZ-~~~"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(true);
    naming.SetSequence(7);
    naming.SetDirectory(CFileSpec::FromNative(dir.File("lots") + "/").GetFolder());
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto s = Open(Spec("new.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  NewSampleIDControl control;
  CFileSpec path;
  path.SetFileName(u"*.SMP");
  s->PrepareNewSampleNaming(control, path, Spec("quartz.MTH"));
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"QZ-~~~"));
  EXPECT_TRUE(control.HasReservation(Spec("quartz.MTH")));
  EXPECT_EQ(CFileSpec::FromNative(path.GetFolder().ToUtf8()).GetFolder(),
            CFileSpec::FromNative(dir.File("lots") + "/").GetFolder());
  EXPECT_EQ(path.GetStem().Left(3), CStr(u"QZ-"));
  {
    std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(Spec("quartz.MTH"), HRX_READER));
    ASSERT_TRUE(m && m->IsValid());
    EXPECT_EQ(static_cast<CSampleBase*>(m.get())->GetNamingControl().GetSequence(), 8u);
  }
  NewSampleIDControl none;
  CFileSpec untouched;
  s->PrepareNewSampleNaming(none, untouched, Spec("gone.MTH"));
  EXPECT_TRUE(untouched.IsEmpty());
  EXPECT_FALSE(none.HasReservation(Spec("gone.MTH")));
}

// A switch of the document to entered or new data puts the collected data's
// settings back (its cycles stay, as the record's reset leaves them); other
// changes leave the record alone.
TEST_F(PycSampleTest, ASwitchToEnteredOrNewDataResetsTheCollectedData) {
  auto s = Open(Spec("k.SMP"));
  NPyc::CCollectedDataZiri& c = *s->GetPycCollectedData();
  struct SCase {
    unsigned flags;
    bool reset;
  };
  for (const SCase& k : {SCase{1, false}, SCase{2, false}, SCase{16, false}, SCase{4, true}, SCase{8, true},
                         SCase{12, true}}) {
    c.SetCellSize(10);
    c.SetInsertChoice(1, 2);
    c.SetExpansionCycle(20, 10, 0, 22, 22, 60, 0, 0);
    // The way the information page tells a confirmed change of the data kind.
    static_cast<CSampleBase&>(*s).OnClearData({}, k.flags);
    EXPECT_EQ(c.GetCellSize(), k.reset ? 0.0f : 10.0f) << k.flags;
    EXPECT_EQ(c.GetInsertCount(), k.reset ? 3 : 2) << k.flags;
    EXPECT_EQ(c.GetCycleCount(), 1u) << k.flags;
  }
}

namespace {

// The family's default method, made in the test's folder.
class CDefaultPycMethodSource : public CDefaultDocumentSource {
 public:
  explicit CDefaultPycMethodSource(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return dynamic_cast<CSampleBase*>(NPyc::CreatePycMethod(path_, HRX_EDIT));
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

}  // namespace

// A method without its own folder and sequence names the sample by its own
// file-name template, with the default method's id digits and counter; the
// name is reserved under the default method.
TEST_F(PycSampleTest, AMethodWithoutItsOwnSequenceTakesTheDefaultMethodsIdTemplate) {
  {
    std::unique_ptr<CCoordSubset> m(NPyc::CreatePycMethod(Spec("plain.MTH"), HRX_EDIT));
    ASSERT_TRUE(m && m->IsValid());
    NewSampleIDControl& naming = static_cast<CSampleBase*>(m.get())->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"PL-$"));
    naming.SetSequence(3);
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  CFileSubsystem files(CStr(u"Zadoravo"));
  CDefaultPycMethodSource source(Spec("default.MTH"));
  ASSERT_TRUE(files.CreateDefaultDocuments(source));
  CSampleBase* def = files.GetDefaultSample(SUBSET_PYC_METHOD);
  ASSERT_NE(def, nullptr);
  def->GetNamingControl().SetSequencePattern(CStr(u"LOT-~~"));
  def->GetNamingControl().SetFileNameTemplate(CStr(u"DEF-$"));
  def->GetNamingControl().SetSequence(5);
  auto s = Open(Spec("new.SMP"));
  ASSERT_TRUE(s && s->IsValid());
  NewSampleIDControl control;
  CFileSpec path;
  path.SetFileName(u"*.SMP");
  s->PrepareNewSampleNaming(control, path, Spec("plain.MTH"));
  EXPECT_EQ(control.GetSequencePattern(), CStr(u"LOT-~~"));
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"PL-$"));
  EXPECT_EQ(path.GetStem(), CStr(u"PL-LOT-05"));
  EXPECT_TRUE(control.HasReservation(Spec("default.MTH")));
  EXPECT_FALSE(control.HasReservation(Spec("plain.MTH")));
}
