#include "porosimetry/JaxtilSample.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileManager.h"
#include "documents/RawSubset.h"
#include "documents/SampleLog.h"
#include "documents/SampleNaming.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilReportOptions.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTextExport.h"

namespace {

std::string Slurp(const CFileSpec& spec) {
  std::string bytes;
  plat::ReadFile(spec.NativePath(), bytes);
  return bytes;
}

std::set<uint16_t> RecordIds(const CFileSpec& spec) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  std::set<uint16_t> ids;
  f.GetSubsetIds(ids);
  return ids;
}

CStr Attribute(const CFileSpec& spec, uint16_t id) {
  CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadOnly);
  return f.GetAttribute(id);
}

// The message boxes the user would see.
class CShownLog : public CLogUIInterface {
 public:
  std::vector<CStr> shown;
  bool Open() override { return true; }
  bool OpenDatabase() override { return true; }
  void Query(std::vector<SLogEntry>&, const CStr*, int64_t, int64_t, const std::vector<int32_t>&) override {}
  bool LastSessionNotClosed() override { return false; }
  void AddEntry(const SLogEntry&) override {}
  int32_t ShowMessage(const SLogEntry& e, plat::Window*) override {
    shown.push_back(e.text);
    return 0;
  }
};

class JaxtilSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    CFileManager::Create(CStr(u"Zadoravo"));
    for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 635})
      CFileManager::Get()->RegisterAppName(id, CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroSubsetOptions(CStr(u"Zadoravo Hg Porosimetry"));
    RegisterHgPoroFamily();
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const char* name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CJaxtilSample> Open(const CFileSpec& spec) {
    return std::unique_ptr<CJaxtilSample>(CJaxtilSample::CreateAndLoad(spec, HRX_EDIT));
  }
  plat::testing::TempDir dir;
};

}  // namespace

TEST_F(JaxtilSampleTest, EditedSampleSavesReopensWithTheSameValuesAndSameBytes) {
  const CFileSpec spec = Spec("a.smp");
  {
    auto s = Open(spec);
    ASSERT_TRUE(s->IsValid());
    const CJaxtilPressureTable& table = s->GetAnalysisCond()->PressureTable;
    ASSERT_EQ(80u, table.GetCount());
    EXPECT_DOUBLE_EQ(40, table.GetAt(13).Pressure);
    EXPECT_EQ(13, table.LastLowPressureIndex);
    EXPECT_EQ(SAMPLE_STATUS_NEW, s->GetStatus());
    s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(1.2345);
    s->GetJaxtilSampleInfo()->SetDescription(CStr(u"Alumina 7"));
    s->GetPenetrometerProp()->PenConstant.SetValue(10.79);
    s->GetAnalysisCond()->PressureTable.GetAt(20).Pressure.SetValue(123.5);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::set<uint16_t> ids = RecordIds(spec);
  for (uint16_t id : {625, 626, 627, 628, 629, 630, 634, 705}) EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_EQ(CStr(u"Sample"), Attribute(spec, FATTR_KIND));
  EXPECT_EQ(CStr(u"Alumina 7"), Attribute(spec, FATTR_SAMPLE_ID));
  EXPECT_EQ(CStr(u"8"), Attribute(spec, FATTR_STATUS));
  const std::string first = Slurp(spec);
  {
    auto s = Open(spec);
    ASSERT_TRUE(s->IsValid());
    EXPECT_FALSE(s->IsReadFailed());
    EXPECT_DOUBLE_EQ(1.2345, s->GetJaxtilSampleInfo()->GetSampleMass());
    EXPECT_DOUBLE_EQ(10.79, s->GetPenetrometerProp()->PenConstant);
    EXPECT_DOUBLE_EQ(123.5, s->GetAnalysisCond()->PressureTable.GetAt(20).Pressure);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  EXPECT_TRUE(Slurp(spec) == first) << "a second save wrote other bytes";
}

TEST_F(JaxtilSampleTest, WrittenAsAMethodHoldsTheSettingsAndStaysAMethod) {
  const CFileSpec sample = Spec("b.smp");
  const CFileSpec method = Spec("b.MTH");
  {
    auto s = Open(sample);
    s->GetPenetrometerProp()->PenConstant.SetValue(21.6);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    ASSERT_TRUE(s->SaveSubfile(method) || s->SaveAs(method));
  }
  const std::set<uint16_t> ids = RecordIds(method);
  for (uint16_t id : {250, 635, 626, 627, 628, 629, 634}) EXPECT_TRUE(ids.count(id)) << id;
  EXPECT_FALSE(ids.count(625)) << "the sample's root record in a method";
  EXPECT_FALSE(ids.count(630)) << "collected data in a method";
  EXPECT_FALSE(ids.count(705)) << "a sample log in a method";
  EXPECT_EQ(CStr(u"Method"), Attribute(method, FATTR_KIND));
  EXPECT_EQ(CStr(u"8"), Attribute(method, FATTR_STATUS));

  std::unique_ptr<CCoordSubset> opened = OpenSampleFile(method, HRX_EDIT, false);
  auto* m = dynamic_cast<CHgPoroMethod*>(opened.get());
  ASSERT_TRUE(m && m->IsValid()) << "the file opens as a method";
  // Opened, it holds what it was saved with, not the defaults.
  EXPECT_DOUBLE_EQ(21.6, m->GetPenetrometerProp()->PenConstant);
  ASSERT_TRUE(m->ReadFromFile(m->GetSubsetFile()));
  EXPECT_DOUBLE_EQ(21.6, m->GetPenetrometerProp()->PenConstant);
  // Saved again as itself, the method keeps its kind.
  m->GetAnalysisCond()->Description = CStr(u"Fast run");
  ASSERT_TRUE(m->SaveAs(CFileSpec()));
  EXPECT_EQ(CStr(u"Method"), Attribute(method, FATTR_KIND));

  // A new sample takes the method's settings while it holds no data.
  auto fresh = Open(Spec("c.smp"));
  ASSERT_EQ(SAMPLE_STATUS_NEW, fresh->GetStatus());
  ASSERT_EQ(1, fresh->LoadMethodFrom(method, 0));
  EXPECT_DOUBLE_EQ(21.6, fresh->GetPenetrometerProp()->PenConstant);
  EXPECT_EQ(CStr(u"Fast run"), fresh->GetAnalysisCond()->Description);
  EXPECT_EQ(80u, fresh->GetAnalysisCond()->PressureTable.GetCount());
  fresh->SetStatus(SAMPLE_STATUS_ENTERED);
  EXPECT_EQ(0, fresh->LoadMethodFrom(method, 0));
}

TEST_F(JaxtilSampleTest, AFileThatCannotBeReadIsNotSavedOverButCanBeSavedElsewhere) {
  const CFileSpec spec = Spec("d.smp");
  {
    auto s = Open(spec);
    s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(2.5);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  {
    // The analysis conditions cut short.
    CSubsetFile f(spec, CHrxKey(0, spec), CSubsetFile::kReadWrite);
    CRawSubset cut(SUBSET_HGPORO_ANALYSIS_CONDITIONS);
    cut.SetBytes(std::string("\x05\x01", 2));
    ASSERT_TRUE(f.WriteSubset(cut));
    f.Flush();
  }
  const std::string damaged = Slurp(spec);
  auto log = std::make_unique<CShownLog>();
  CShownLog* seen = log.get();
  ASSERT_EQ(SetLogUI(std::move(log)), 3);
  auto s = Open(spec);
  ASSERT_TRUE(s->IsValid());
  EXPECT_TRUE(s->IsReadFailed());
  EXPECT_NE(2.5, s->GetJaxtilSampleInfo()->GetSampleMass()) << "the failed read reset the whole sample";
  EXPECT_EQ(0, s->SaveAs(CFileSpec()));
  EXPECT_TRUE(Slurp(spec) == damaged) << "the damaged file was written over";
  ASSERT_FALSE(seen->shown.empty());
  EXPECT_NE(seen->shown.back().Find(spec.GetDisplayPath()), -1) << "the refusal names the file";
  const CFileSpec elsewhere = Spec("e.smp");
  EXPECT_EQ(1, s->SaveAs(elsewhere));
  EXPECT_TRUE(RecordIds(elsewhere).count(SUBSET_HGPORO_ANALYSIS_CONDITIONS));
}

TEST_F(JaxtilSampleTest, AnEnteredSampleReadsAsStatusFour) {
  const CFileSpec spec = Spec("f.smp");
  {
    auto s = Open(spec);
    s->GetJaxtilSampleInfo()->SetDataKind(1);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto s = Open(spec);
  EXPECT_EQ(SAMPLE_STATUS_ENTERED, s->GetStatus());
  EXPECT_EQ(CStr(u"4"), s->GetSubsetFile()->GetAttribute(FATTR_STATUS));
}

TEST_F(JaxtilSampleTest, EveryRecordTypeOpensAsItsOwnDocument) {
  struct SCase {
    EFMDataID id;
    const char* name;
  } cases[] = {{SUBSET_HGPORO_ANALYSIS_CONDITIONS, "x.ANC"}, {SUBSET_HGPORO_PENETROMETER, "x.PEN"},
               {SUBSET_HGPORO_MATERIAL, "x.MTP"}, {SUBSET_HGPORO_REPORT_OPTIONS, "x.RPO"}};
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::unique_ptr<CCoordSubset> r = CreateSampleForType(c.id, Spec(c.name), HRX_EDIT, false);
      ASSERT_TRUE(r && r->IsValid());
      r->SetDescription(CStr(u"Own file"));
      ASSERT_TRUE(r->SaveAs(CFileSpec()));
    }
    EXPECT_EQ(CStr(u"V01.00"), Attribute(Spec(c.name), FATTR_VERSION));
    EXPECT_EQ(CStr(u"Own file"), Attribute(Spec(c.name), FATTR_SAMPLE_ID));
    std::unique_ptr<CCoordSubset> back = OpenSampleFile(Spec(c.name), HRX_READER, false);
    ASSERT_TRUE(back);
    EXPECT_EQ(c.id, back->GetTypeId());
    EXPECT_EQ(CStr(u"Own file"), back->GetDescription());
  }
}

namespace {

// A blank sample file: its mass and one intrusion segment of (pressure,
// volume) points as the analyzer records them.
void WriteBlankSample(const CFileSpec& spec, double mass, std::initializer_list<std::pair<double, double>> points) {
  std::unique_ptr<CJaxtilSample> s(CJaxtilSample::CreateAndLoad(spec, HRX_EDIT));
  s->GetJaxtilSampleInfo()->SetUserText(1, CStr(u"Empty cell"));
  s->GetJaxtilSampleInfo()->GetMass().SetSampleMass(mass);
  CIntrusionData& data = s->GetJaxtilCollectedData()->IntrusionData;
  const double k = s->GetPenetrometerProp()->PenConstant;
  data.AddSegmentStart(0);
  for (const auto& [p, v] : points) data.AddPoint(data.GetPointCount(), p, v / (k * -0.001), 0, false);
  s->SetStatus(SAMPLE_STATUS_ENTERED);
  ASSERT_TRUE(s->SaveAs(CFileSpec()));
}

}  // namespace

TEST_F(JaxtilSampleTest, ABlankRunIsTakenFromAnotherSample) {
  struct SCase {
    const char* name;
    const char* file;
    double mass;
    std::vector<double> volumes;  // at pressures 10, 20, 30
    bool absolute;
    std::vector<double> blank;
  } cases[] = {
      {"mass 0: absolute, a decrease kept", "blank0.smp", 0, {0.1, 0.05, 0.2}, true, {0.1, 0.05, 0.2}},
      {"per gram, a decrease held", "blank2.smp", 2, {0.1, 0.05, 0.2}, false, {0.05, 0.05, 0.1}},
  };
  for (const SCase& c : cases) {
    SCOPED_TRACE(c.name);
    const CFileSpec blank = Spec(c.file);
    WriteBlankSample(blank, c.mass, {{10, c.volumes[0]}, {20, c.volumes[1]}, {30, c.volumes[2]}});
    auto s = Open(Spec("run.smp"));
    CJaxtilPenetrometerProp& pen = *s->GetPenetrometerProp();
    ASSERT_TRUE(pen.SetBlankFromSample(blank, false));
    EXPECT_EQ(CJaxtilPenetrometerProp::kBlankRun, pen.CorrectionType);
    EXPECT_EQ(CStr(u"Empty cell"), pen.BlankDescription);
    EXPECT_TRUE(pen.BlankFile == blank);
    EXPECT_EQ(c.absolute, pen.BlankAbsolute);
    ASSERT_EQ(3, pen.BlankData.GetPointCount());
    for (uint16_t i = 0; i < 3; ++i) {
      EXPECT_NEAR(c.blank[i], pen.BlankData.GetVolume(i, pen.GetConstants()), 1e-12) << i;
      EXPECT_DOUBLE_EQ(10.0 * (i + 1), pen.BlankData.GetPressure(i, pen.GetConstants()));
    }
  }
  // Only zero pressures: refused with its message, nothing changed.
  const CFileSpec zero = Spec("zero.smp");
  WriteBlankSample(zero, 1, {{0, 0.1}, {0, 0.2}});
  auto log = std::make_unique<CShownLog>();
  CShownLog* seen = log.get();
  ASSERT_EQ(SetLogUI(std::move(log)), 3);
  auto s = Open(Spec("run2.smp"));
  CJaxtilPenetrometerProp& pen = *s->GetPenetrometerProp();
  EXPECT_FALSE(pen.SetBlankFromSample(zero, true));
  EXPECT_EQ(CJaxtilPenetrometerProp::kCorrection2, pen.CorrectionType);
  EXPECT_EQ(0, pen.BlankData.GetPointCount());
  ASSERT_FALSE(seen->shown.empty());
  EXPECT_EQ(FormatStringId(19081, {zero.GetDisplayPath()}), seen->shown.back());
}

// The family's own model set (option 5120 as a value) lets the mercury
// density come from the table; the older models' sets do not.
TEST_F(JaxtilSampleTest, TheFamilysModelOffersTheDensityTable) {
  auto s = Open(Spec("model.smp"));
  ASSERT_TRUE(s->IsValid());
  EXPECT_TRUE(IsDensityTableModel(s->GetAnalysisCond()));
  EXPECT_EQ(CMercuryProperties::kDensityTable, s->GetAnalysisCond()->MercuryProperties->DensityType);
  SelectSubsetOptions(CStr(u"JaxtilXX"));
  auto older = Open(Spec("older.smp"));
  EXPECT_FALSE(IsDensityTableModel(older->GetAnalysisCond()));
  EXPECT_EQ(CMercuryProperties::kFixedDensity, older->GetAnalysisCond()->MercuryProperties->DensityType);
}

TEST_F(JaxtilSampleTest, TheOptionsReportShowsTheSampleInformationAndConditionsOnly) {
  auto s = Open(Spec("opts.smp"));
  ASSERT_TRUE(s->IsValid());
  s->GetJaxtilSampleInfo()->SetDescription(CStr(u"Alumina 7"));
  auto model = std::make_shared<CReportModel>(CStr(u"Options"));
  std::shared_ptr<CReportPageData> page = model->AddPage(CStr(u"Options"));
  ASSERT_NE(nullptr, s->AddOptionsTables(*page, nullptr));
  const std::string text = CStr(BuildReportModelText(*model)).ToUtf8();
  // The sample's information and its conditions with their own tables.
  for (const char* shown : {"Alumina 7", "New analysis conditions", "Mercury Density Table"})
    EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
  // The report options and the collected data belong to other tables.
  EXPECT_EQ(text.find(CStr(1898u).ToUtf8()), std::string::npos) << text;
  EXPECT_EQ(text.find(CStr(1917u).ToUtf8()), std::string::npos) << text;
}

// A method that keeps its own file-name template and sequence names the
// samples made from it: the next name from its template, and the sequence
// moves on in the method's file so that the next sample gets the next one.
TEST_F(JaxtilSampleTest, ANewSampleIsNamedFromItsMethodsTemplateAndTheSequenceAdvances) {
  const CFileSpec method = Spec("named.MTH");
  uint32_t before = 0;
  {
    std::unique_ptr<CHgPoroMethod> m(CHgPoroMethod::CreateAndLoad(method, HRX_EDIT));
    ASSERT_TRUE(m && m->IsValid());
    NewSampleIDControl& naming = m->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"AL-$"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(true);
    naming.SetDirectory(CFileSpec::FromNative(dir.File("") + "/").GetFolder());
    before = naming.GetSequence();
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto s = Open(Spec("new.smp"));
  ASSERT_TRUE(s && s->IsValid());
  {
    // No name asked for (the same method chosen again): the method keeps
    // its sequence.
    NewSampleIDControl again;
    CFileSpec none;
    s->MakeNamingControl(again, none, method);
    std::unique_ptr<CHgPoroMethod> kept(CHgPoroMethod::CreateAndLoad(method, HRX_READER));
    ASSERT_TRUE(kept && kept->IsValid());
    EXPECT_EQ(kept->GetNamingControl().GetSequence(), before);
  }
  NewSampleIDControl out;
  CFileSpec path;
  path.SetFileName(u"*.SMP");
  s->MakeNamingControl(out, path, method);
  EXPECT_EQ(path.GetFileName().ToUtf8().rfind("AL-", 0), 0u) << path.GetFullPath().ToUtf8();
  EXPECT_EQ(out.GetFileNameTemplate(), CStr(u"AL-$"));
  EXPECT_TRUE(out.HasReservation(method));
  std::unique_ptr<CHgPoroMethod> again(CHgPoroMethod::CreateAndLoad(method, HRX_READER));
  ASSERT_TRUE(again && again->IsValid());
  EXPECT_EQ(again->GetNamingControl().GetSequence(), before + 1) << "the sequence is saved in the method";
}

// Clearing the data for entered data leaves one start point; for a new
// sample none; other flags leave the points alone. The view is hidden
// while the data change.
TEST_F(JaxtilSampleTest, ClearingTheDataForEnteredDataLeavesTheStartPoint) {
  auto s = Open(Spec("clear.smp"));
  ASSERT_TRUE(s && s->IsValid());
  CIntrusionData& data = s->GetJaxtilCollectedData()->IntrusionData;
  auto fill = [&] {
    data.Clear();
    for (uint16_t i = 0; i < 5; ++i) data.AddPoint(i, 10.0 * (i + 1), -1.0 * i, 0, false);
  };
  std::vector<bool> shown;
  auto view = [&](bool show) { shown.push_back(show); };
  fill();
  s->OnClearData(view, 2);
  EXPECT_EQ(data.GetPointCount(), 5);
  EXPECT_TRUE(shown.empty());
  s->OnClearData(view, 4);
  EXPECT_EQ(data.GetPointCount(), 1);
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  fill();
  s->OnClearData(view, 8);
  EXPECT_EQ(data.GetPointCount(), 0);
}

// Start-up registration makes the named model's set the current one, even
// when another family's set was selected before it.
TEST_F(JaxtilSampleTest, RegisteringTheModelSetsSelectsItOverAnEarlierSelection) {
  SelectSubsetOptions(CStr(u"JaxtilXX"));
  RegisterHgPoroSubsetOptions(CStr(u"Wemb"));
  std::shared_ptr<CSubsetOptions> current = GetCurrentSubsetOptions();
  ASSERT_TRUE(current);
  EXPECT_EQ(current, FindSubsetOptions(CStr(u"Wemb")));
  RegisterHgPoroSubsetOptions(CStr(u"SulvekXX"));
  EXPECT_EQ(GetCurrentSubsetOptions(), FindSubsetOptions(CStr(u"SulvekXX")));
}

// A model name registered before takes the family's set as it is: old ids
// go, and a current selection of that set sees the new values.
TEST_F(JaxtilSampleTest, RegisteringTheModelSetsReplacesAnEarlierEntry) {
  ResetSubsetOptionsForTests();
  RegisterSubsetOptions(CStr(u"Wemb"), std::make_shared<CSubsetOptions>(CSubsetOptions::FromValues(
                                           {{kOptionMercuryDensityTable, 0}, {9911, 7}})));
  SelectSubsetOptions(CStr(u"Wemb"));
  const std::shared_ptr<CSubsetOptions> before = GetCurrentSubsetOptions();
  RegisterHgPoroSubsetOptions(CStr(u"Wemb"));
  const std::shared_ptr<CSubsetOptions> wemb = FindSubsetOptions(CStr(u"Wemb"));
  ASSERT_TRUE(wemb);
  EXPECT_EQ(1, wemb->GetValue(kOptionMercuryDensityTable));
  EXPECT_FALSE(wemb->Contains(9911));
  EXPECT_TRUE(wemb->Contains(8216));
  EXPECT_EQ(before, GetCurrentSubsetOptions());
  EXPECT_EQ(1, GetCurrentSubsetOptions()->GetValue(kOptionMercuryDensityTable));
}
