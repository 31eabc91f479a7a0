#include "gasads/GasAdsSample.h"

#include <gtest/gtest.h>

#include "reports/framework/ReportTextExport.h"
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <functional>
#include <memory>
#include <set>
#include <sstream>

#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/NISTRefProp.h"
#include "core/Log.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/RawSubset.h"
#include "documents/RecordDescription.h"
#include "documents/SampleLog.h"
#include "documents/SampleTypeRegistry.h"
#include "documents/ScriptParameters.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/TimeDate.h"
#include "reports/framework/ReportDocumentShell.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsDefaultSample.h"
#include "gasads/GasAdsMethod.h"
#include "gasads/GasAdsReportOpt.h"
#include "reports/framework/ReportListBase.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace {

std::string FileBytes(const std::string& path) {
  std::string s;
  plat::ReadFile(path, s);
  return s;
}

// The stored block of every record of a file, by id.
std::map<uint16_t, std::string> Blocks(const CFileSpec& path) {
  std::map<uint16_t, std::string> out;
  CSubsetFile f(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  std::set<uint16_t> ids;
  f.GetSubsetIds(ids);
  for (uint16_t id : ids) {
    if (id <= 102) continue;
    CRawSubset raw(id);
    if (f.ReadSubsetFromFile(raw)) out[id] = raw.Bytes();
  }
  return out;
}

CStr Attribute(const CFileSpec& path, uint16_t id) {
  CSubsetFile f(path, CHrxKey(0, path), CSubsetFile::kReadOnly);
  return f.GetAttribute(id);
}

// A collected-data block whose common header names an instrument, followed
// by the family's own bytes.
std::string CollectedBlock(const CStr& driver) {
  class CHeader : public CollectedDataBase {
   public:
    EFMDataID GetTypeId() const override { return 303; }
    int WriteOwnPart(CSubsetFile*) override { return 1; }
  } header;
  header.SetDriverName(driver);
  std::ostringstream os;
  header.Save(os);
  return os.str() + std::string("family collected rows");
}

// Analysis conditions that keep their Po option, as the finished record will.
class CPoConditions : public CCoordSubset, public IGasAdsPoOption {
 public:
  explicit CPoConditions(CCoordSubset* parent) : CCoordSubset(parent) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  }
  EFMDataID GetTypeId() const override { return GASADS_SUBSET_ANALYSIS; }
  void Reset() override { po = 1; }
  bool Read(std::istream& is) override { return zad::ReadLE(is, po); }
  bool Write(std::ostream& os) override {
    zad::WriteLE(os, po);
    return static_cast<bool>(os);
  }
  uint16_t GetPoOption() const override { return po; }
  void SetPoOption(uint16_t o) override { po = o; }
  uint16_t po = 1;
};

class GasAdsSampleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
    ResetGasAdsRecordFactories();
    CFileManager::Create(CStr(u"Zadoravo"));
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    CFileManager::Destroy();
    ResetGasAdsRecordFactories();
    ResetSubsetOptionsForTests();
    ResetSampleTypesForTests();
    ResetLogFrontEndForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }
  std::unique_ptr<CGasAdsSample> Open(const std::string& name) {
    return std::unique_ptr<CGasAdsSample>(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
  }
  // A saved sample file with the given extra records and model names.
  void Build(const std::string& name, const std::vector<std::pair<uint16_t, std::string>>& extra,
             const CStr& model0 = CStr(), const CStr& model8 = CStr()) {
    auto s = Open(name);
    ASSERT_TRUE(s->IsValid());
    s->GetSampleInfo()->SetDescription(CStr(u"Alumina 7"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    CSubsetFile* f = s->GetSubsetFile();
    for (const auto& [id, bytes] : extra) {
      CRawSubset raw(id);
      raw.SetBytes(bytes);
      ASSERT_TRUE(f->WriteSubset(raw));
    }
    if (!model0.IsEmpty()) f->SetAttribute(FATTR_APP_NAME, model0);
    if (!model8.IsEmpty()) f->SetAttribute(FATTR_SECOND_NAME, model8);
    f->Flush();
  }
  plat::testing::TempDir dir;
};

// A new sample saved, opened again and saved again unchanged: the values
// come back, the second file is the first byte for byte, and the file says
// what it is in its attributes.
TEST_F(GasAdsSampleTest, NewSampleRoundTripsAndAnUnchangedSaveIsByteIdentical) {
  {
    auto s = Open("new.SMP");
    ASSERT_TRUE(s->IsValid());
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_NEW);
    ASSERT_NE(s->GetAdsorptive(), nullptr);
    s->GetAdsorptive()->SetMnemonic(CStr(u"N2"));
    s->GetSampleInfo()->SetDescription(CStr(u"Silica 42"));
    s->GetSampleInfo()->GetMass().SetSampleMass(0.1234);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::string first = FileBytes(dir.File("new.SMP"));
  {
    auto s = Open("new.SMP");
    ASSERT_TRUE(s->IsValid());
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Silica 42"));
    EXPECT_DOUBLE_EQ(s->GetSampleInfo()->GetSampleMass().GetValue(), 0.1234);
    EXPECT_EQ(s->GetAdsorptive()->GetMnemonic(), CStr(u"N2"));
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_NEW);
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::string second = FileBytes(dir.File("new.SMP"));
  ASSERT_EQ(second.size(), first.size());
  for (size_t i = 0; i < first.size(); ++i)
    if (first[i] != second[i]) ADD_FAILURE() << "byte " << i;
  const CFileSpec path = Spec("new.SMP");
  EXPECT_EQ(Attribute(path, 0), CStr(u"Zadoravo"));
  EXPECT_EQ(Attribute(path, 1), CStr(u"V01.00"));
  EXPECT_EQ(Attribute(path, 2), CStr(u"Sample"));
  EXPECT_EQ(Attribute(path, 3), CStr(u"8"));
  EXPECT_EQ(Attribute(path, 4), CStr(u"Silica 42"));
}

// Records whose classes are still to come, the family's fields behind the
// common sample information and a report type's record all go over to a
// file saved under a new name exactly as they were stored.
// The same with the family's collected-data record reading its own block.
TEST_F(GasAdsSampleTest, TheFamilysCollectedDataGoOverUnchangedToo) {
  std::string collected;
  {
    CGasAdsCollectedData data;
    data.SetDriverName(CStr(u"Instrument 2"));
    std::ostringstream os;
    ASSERT_TRUE(data.Save(os));
    collected = os.str();
  }
  Build("family.SMP", {{GASADS_SUBSET_COLLECTED, collected},
                       {GASADS_SUBSET_TUBE, std::string("\x03tube", 5)},
                       {1850, std::string("\x01" "a report type")}});
  InstallGasAdsRecords();
  const auto before = Blocks(Spec("family.SMP"));
  {
    auto s = Open("family.SMP");
    ASSERT_TRUE(s->IsValid());
    ASSERT_NE(dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData()), nullptr);
    EXPECT_EQ(s->GetCollectedData()->GetDriverName(), CStr(u"Instrument 2"));
    ASSERT_TRUE(s->SaveAs(Spec("family-copy.SMP")));
  }
  const auto after = Blocks(Spec("family-copy.SMP"));
  for (const auto& [id, bytes] : before) {
    ASSERT_TRUE(after.count(id)) << "record " << id << " was lost";
    EXPECT_TRUE(after.at(id) == bytes) << "record " << id << " changed";
  }
}

TEST_F(GasAdsSampleTest, EveryBlockOfAHandBuiltFileSurvivesASaveUnderANewName) {
  std::string info;
  {
    CGasAdsSmpInfoHolder plain(nullptr);
    plain.SetDescription(CStr(u"Zeolite 13X"));
    std::ostringstream os;
    plain.CSampleInformationBase::Save(os);
    info = os.str() + std::string("gas-adsorption information fields");
  }
  Build("hand.SMP", {{GASADS_SUBSET_INFO, info},
                     {GASADS_SUBSET_TUBE, std::string("\x03tube stem 9.53", 15)},
                     {GASADS_SUBSET_DEGAS, std::string("\x02" "degas steps")},
                     {GASADS_SUBSET_ANALYSIS, std::string("\x07" "analysis conditions")},
                     {GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(u"Instrument 1"))},
                     {GASADS_SUBSET_REPORT_OPTIONS, std::string("\x04" "report options")},
                     {1850, std::string("\x01" "a report type")}});
  const auto before = Blocks(Spec("hand.SMP"));
  for (uint16_t id : {301, 302, 303, 304, 320, 725, 1021, 1850}) ASSERT_TRUE(before.count(id)) << id;
  {
    auto s = Open("hand.SMP");
    ASSERT_TRUE(s->IsValid());
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Zeolite 13X"));
    EXPECT_EQ(s->GetCollectedData()->GetDriverName(), CStr(u"Instrument 1"));
    ASSERT_TRUE(s->SaveAs(Spec("copy.SMP")));
  }
  const auto after = Blocks(Spec("copy.SMP"));
  for (const auto& [id, bytes] : before) {
    ASSERT_TRUE(after.count(id)) << "record " << id << " was lost";
    EXPECT_TRUE(after.at(id) == bytes) << "record " << id << " changed";
  }
}

// An edited sample information writes its new common body and keeps the
// family's fields behind it.
TEST_F(GasAdsSampleTest, AnEditedInformationKeepsTheFamilysFields) {
  std::string info;
  {
    CGasAdsSmpInfoHolder plain(nullptr);
    std::ostringstream os;
    plain.CSampleInformationBase::Save(os);
    info = os.str() + std::string("FAMILY");
  }
  Build("edit.SMP", {{GASADS_SUBSET_INFO, info}});
  {
    auto s = Open("edit.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Changed"));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  const std::string stored = Blocks(Spec("edit.SMP")).at(GASADS_SUBSET_INFO);
  EXPECT_EQ(stored.substr(stored.size() - 6), "FAMILY");
  auto s = Open("edit.SMP");
  EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Changed"));
}

struct SFixUpCase {
  const char16_t* model0;
  const char16_t* model8;
  const char16_t* driver;
  bool keepPoOption;  // option 1048 of "Cosp"
  const char16_t* expected0;
  const char16_t* expected8;
  uint16_t expectedPo;
};

// Files that instruments of one make wrote under another make's model name
// are relabelled when opened.
TEST_F(GasAdsSampleTest, ModelFixUps) {
  const SFixUpCase cases[] = {
      {u"Vorb", u"", u"Oskavel 2020", false, u"Cosp", u"Cosp", 5},
      {u"Zadoravo", u"Vorb", u"Oskavel 2020", false, u"Cosp", u"Cosp", 5},
      {u"Vorb", u"", u"Oskavel 2020", true, u"Cosp", u"Cosp", 1},
      {u"Vorb", u"", u"Pavrune 3", false, u"Pavrune", u"Pavrune", 1},
      {u"Drux", u"", u"Pavrune 3", false, u"Pavrune", u"Pavrune", 1},
      // The second rule sees the names the first one set.
      {u"Vorb", u"", u"Oskavel Pavrune", false, u"Cosp", u"Cosp", 5},
      {u"Drux", u"", u"Oskavel 2020", false, u"Drux", u"Drux", 1},
      {u"Rozb", u"", u"Pavrune 3", false, u"Rozb", u"Rozb", 1},
  };
  GasAdsRecordFactories().analysis = [](CCoordSubset* s) { return std::make_unique<CPoConditions>(s); };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(n));
    ResetSubsetOptionsForTests();
    RegisterSubsetOptions(CStr(u"Cosp"), std::make_shared<CSubsetOptions>(
                                             CSubsetOptions::FromFlags({{CGasAdsSample::kOptionKeepPoOption,
                                                                         c.keepPoOption}})));
    const std::string name = "fix" + std::to_string(n++) + ".SMP";
    Build(name, {{GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(c.driver))}}, CStr(c.model0),
          CStr(*c.model8 ? c.model8 : c.model0));
    auto s = Open(name);
    ASSERT_TRUE(s->IsValid());
    CSubsetFile* f = s->GetSubsetFile();
    EXPECT_EQ(f->GetAttribute(FATTR_APP_NAME), CStr(c.expected0));
    EXPECT_EQ(f->GetAttribute(FATTR_SECOND_NAME), CStr(c.expected8));
    EXPECT_EQ(static_cast<CPoConditions*>(s->GetAnalysisConditions())->po, c.expectedPo);
  }
}

// Saving a sample as a method leaves the open sample's data and status
// alone; only the method file says "Method" and status 8.
TEST_F(GasAdsSampleTest, SavingAsAMethodLeavesTheSamplesDataAndStatus) {
  Build("data.SMP", {{GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(u"Instrument 1"))}});
  auto s = Open("data.SMP");
  s->SetStatus(1);  // measured
  ASSERT_TRUE(s->SaveAs(CFileSpec()));
  ASSERT_TRUE(s->SaveAs(Spec("setup.MTH")));
  EXPECT_EQ(s->GetStatus(), 1);
  auto* data = static_cast<CGasAdsCollectedDataHolder*>(s->GetCollectedData());
  EXPECT_TRUE(data->HasStoredBlock());
  EXPECT_EQ(data->GetDriverName(), CStr(u"Instrument 1"));
  EXPECT_EQ(Attribute(Spec("setup.MTH"), FATTR_KIND), CStr(u"Method"));
  EXPECT_EQ(Attribute(Spec("setup.MTH"), FATTR_STATUS), CStr(u"8"));
  EXPECT_EQ(Blocks(Spec("setup.MTH")).count(GASADS_SUBSET_COLLECTED), 0u);
  EXPECT_EQ(Attribute(Spec("data.SMP"), FATTR_STATUS), CStr(u"1"));
}

// Runs body in a child whose files may not grow past limit bytes; the
// child's exit code is body's answer (0 = as expected).
int InChildWithFileLimit(uint64_t limit, const std::function<bool()>& body) {
  pid_t pid = fork();
  if (pid < 0) return -1;
  if (pid == 0) {
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit lim{static_cast<rlim_t>(limit), static_cast<rlim_t>(limit)};
    setrlimit(RLIMIT_FSIZE, &lim);
    _exit(body() ? 0 : 1);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 100 + WTERMSIG(status);
}

// A save that runs out of file size part-way reports failure and leaves the
// old file as it was, whether saved in place or over another sample.
TEST_F(GasAdsSampleTest, ASaveFailingPartWayLeavesTheOldFile) {
  Build("keep.SMP", {{GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(u"Instrument 1"))}});
  Build("other.SMP", {});
  const std::string keep = FileBytes(dir.File("keep.SMP"));
  const std::string other = FileBytes(dir.File("other.SMP"));
  for (bool inPlace : {true, false}) {
    SCOPED_TRACE(inPlace ? "in place" : "over another file");
    const uint64_t limit = std::max(keep.size(), other.size()) + 2048;
    const int code = InChildWithFileLimit(limit, [&] {
      CFileManager::Destroy();
      CFileManager::Create(CStr(u"Zadoravo"));
      auto s = Open("keep.SMP");
      if (!s->IsValid()) return false;
      // Larger than the limit leaves room for.
      s->GetSampleInfo()->SetComment(CStr::FromUtf8(std::string(64 * 1024, 'c')));
      const int r = inPlace ? s->SaveAs(CFileSpec()) : s->SaveAs(Spec("other.SMP"));
      return r == 0;
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(FileBytes(dir.File("keep.SMP")), keep);
    EXPECT_EQ(FileBytes(dir.File("other.SMP")), other);
  }
}

// Another file's settings are taken only into a sample without data, unless forced.
TEST_F(GasAdsSampleTest, LoadDefinitionIsRefusedWhileTheSampleHoldsData) {
  Build("source.SMP", {});
  Build("target.SMP", {});
  {
    auto s = Open("target.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Own"));
    s->SetStatus(SAMPLE_STATUS_ENTERED);
    EXPECT_FALSE(s->LoadDefinitionFrom(Spec("source.SMP"), false));
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Own"));
    EXPECT_TRUE(s->LoadDefinitionFrom(Spec("source.SMP"), true));
    EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Alumina 7"));
  }
}

// The script parameters: ten keys in their order when the data give
// points; the lists are left out when the data cannot give them.
TEST_F(GasAdsSampleTest, ScriptParametersInOrder) {
  auto s = Open("script.SMP");
  s->GetSampleInfo()->SetDescription(CStr(u"Carbon"));
  s->GetSampleInfo()->GetMass().SetSampleMass(0.5);
  s->GetAdsorptive()->SetMnemonic(CStr(u"Ar"));
  CScriptParameters p;
  s->FillPythonParameters(p);
  std::vector<std::string> keys;
  for (const auto& [k, v] : p.Items()) keys.push_back(k);
  EXPECT_EQ(keys, (std::vector<std::string>{"sample description", "sample mass", "analysis gas",
                                             "average temperature", "model id", "serial number", "port number"}));
  EXPECT_EQ(std::get<std::string>(*p.Find("sample description")), "Carbon");
  EXPECT_DOUBLE_EQ(std::get<double>(*p.Find("sample mass")), 0.5);
  EXPECT_EQ(std::get<std::string>(*p.Find("analysis gas")), "Ar");
}

// The three lists come from the reduction when it reports no error: the
// adsorption points in row order. A reduction that reports one (no Po here)
// gives no lists, whichever error it is.
TEST_F(GasAdsSampleTest, ScriptListsOnlyFromAReductionWithoutAnError) {
  UseGasAdsCollectedDataRecord();
  auto s = Open("lists.SMP");
  ASSERT_TRUE(s && s->IsValid());
  s->SetStatus(1);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
  ASSERT_NE(data, nullptr);
  std::istringstream in("Relative pressure, cm3/g\n0.1, 40\n0.2, 48\n0.3, 55\n");
  CLogQuietScope quiet;
  ASSERT_EQ(data->ImportTextIsotherm(in, nullptr), 3);
  CScriptParameters p;
  s->FillPythonParameters(p);
  ASSERT_NE(p.Find("relative pressure"), nullptr);
  const auto& rel = std::get<std::vector<double>>(*p.Find("relative pressure"));
  ASSERT_EQ(rel.size(), 3u);
  EXPECT_NEAR(rel[1], 0.2, 1e-12);
  EXPECT_EQ(std::get<std::vector<double>>(*p.Find("absolute pressure")).size(), 3u);
  EXPECT_EQ(std::get<std::vector<double>>(*p.Find("quantity adsorbed")).size(), 3u);

  data->GetPoAndT().EnteredPo = DPoPress(0);
  CScriptParameters without;
  s->FillPythonParameters(without);
  EXPECT_EQ(without.Find("relative pressure"), nullptr);
  EXPECT_EQ(without.Find("absolute pressure"), nullptr);
  EXPECT_EQ(without.Find("quantity adsorbed"), nullptr);
}

// Until report generation exists the sample says so, instead of answering done.
TEST_F(GasAdsSampleTest, ReportsWithoutAGeneratorSayTheyAreNotAvailable) {
  auto s = Open("report.SMP");
  CLogQuietScope quiet;
  s->GenerateReports(nullptr);
  ASSERT_EQ(quiet.HeldBack().size(), 1u);
  bool ran = false;
  CGasAdsSample::SetReportGenerator([&](CGasAdsSample&, std::shared_ptr<CReportModel>) { ran = true; });
  s->GenerateReports(nullptr);
  CGasAdsSample::SetReportGenerator(nullptr);
  EXPECT_TRUE(ran);
  EXPECT_EQ(quiet.HeldBack().size(), 1u);
}

// The file manager opens a method file as a method and a sample file as a sample.
TEST_F(GasAdsSampleTest, CreatorsOpenMethodsAndSamples) {
  RegisterGasAdsSampleTypes(nullptr);
  {
    auto s = Open("kind.SMP");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
    std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Spec("kind.MTH"), HRX_EDIT));
    ASSERT_TRUE(m->IsValid());
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  EXPECT_EQ(Attribute(Spec("kind.MTH"), FATTR_KIND), CStr(u"Method"));
  auto sample = OpenSampleFile(Spec("kind.SMP"), HRX_READER, false);
  auto method = OpenSampleFile(Spec("kind.MTH"), HRX_READER, false);
  EXPECT_NE(dynamic_cast<CGasAdsSample*>(sample.get()), nullptr);
  EXPECT_EQ(dynamic_cast<CGasAdsMethod*>(sample.get()), nullptr);
  EXPECT_NE(dynamic_cast<CGasAdsMethod*>(method.get()), nullptr);
}

// Statuses 4 and 8 clear the collected data (the view hidden meanwhile).
TEST_F(GasAdsSampleTest, EditDisableClearsTheDataOnStatusFourAndEight) {
  Build("dis.SMP", {{GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(u"Instrument 1"))}});
  auto s = Open("dis.SMP");
  auto* data = static_cast<CGasAdsCollectedDataHolder*>(s->GetCollectedData());
  std::vector<bool> shown;
  auto view = [&](bool show) { shown.push_back(show); };
  s->OnEditDisable(view, 1);
  EXPECT_TRUE(data->HasStoredBlock());
  EXPECT_TRUE(shown.empty());
  s->OnEditDisable(view, SAMPLE_STATUS_ENTERED);
  EXPECT_FALSE(data->HasStoredBlock());
  EXPECT_EQ(shown, (std::vector<bool>{false, true}));
  // A status change of the sample itself does the same.
  s.reset();
  auto again = Open("dis.SMP");
  ASSERT_NE(again->GetCollectedData(), nullptr);
  ASSERT_TRUE(static_cast<CGasAdsCollectedDataHolder*>(again->GetCollectedData())->HasStoredBlock());
  again->SetStatus(SAMPLE_STATUS_NEW);
  EXPECT_FALSE(static_cast<CGasAdsCollectedDataHolder*>(again->GetCollectedData())->HasStoredBlock());
}

}  // namespace

namespace {

// With the family's collected-data record in place, a file that holds only
// the common header of collected data (as the plain sample wrote it) still
// opens whole and keeps that record as stored.
TEST_F(GasAdsSampleTest, APlainSamplesCollectedDataHeaderIsKeptAsStored) {
  class CHeader : public CollectedDataBase {
   public:
    EFMDataID GetTypeId() const override { return 303; }
    int WriteOwnPart(CSubsetFile*) override { return 1; }
  } header;
  header.SetDriverName(CStr(u"Plain"));
  std::ostringstream os;
  header.Save(os);
  Build("plain.SMP", {{GASADS_SUBSET_COLLECTED, os.str()}});
  InstallGasAdsRecords();
  {
    auto s = Open("plain.SMP");
    ASSERT_TRUE(s->IsValid());
    EXPECT_NE(dynamic_cast<CGasAdsCollectedDataHolder*>(s->GetCollectedData()), nullptr);
    EXPECT_TRUE(s->GetSubsetFile()->GetUnreadableRecords().empty());
    ASSERT_TRUE(s->SaveAs(Spec("plain-copy.SMP")));
    // A new sample gets the family's record.
    auto fresh = Open("fresh.SMP");
    EXPECT_EQ(dynamic_cast<CGasAdsCollectedDataHolder*>(fresh->GetCollectedData()), nullptr);
  }
  EXPECT_TRUE(Blocks(Spec("plain-copy.SMP")).at(GASADS_SUBSET_COLLECTED) == os.str());
}

}  // namespace

namespace {

// The reflection walk lists the six records in order under their labels,
// a record without a description of its own as the placeholder.
TEST_F(GasAdsSampleTest, ReflectionListsTheSixRecordsInOrder) {
  auto s = Open("meta.SMP");
  const NMeta::SMeta walk = NMeta::Walk(static_cast<const CGasAdsSample&>(*s));
  std::vector<CStr> labels;
  for (const auto& m : walk.members) labels.push_back(m.label);
  ASSERT_EQ(labels.size(), 6u);
  // The description's root carries the sample's own label.
  const NMeta::SMemberDesc& root = NMeta::FindMetaData(typeid(CGasAdsSample));
  ASSERT_TRUE(root.label);
  EXPECT_EQ(root.label(), CStr(3434u));
  const unsigned ids[] = {3435, 8650, 8651, 3436, 3437, 3438};
  for (size_t i = 0; i < 6; ++i) EXPECT_EQ(labels[i], CStr(ids[i])) << i;
}

}  // namespace

namespace {

// A sample still being analysed (status 2) saved under another name is
// stored as measured (1) when it has data rows and as new (8) without.
TEST_F(GasAdsSampleTest, AnUnfinishedSampleSavedElsewhereIsStoredByItsData) {
  Build("rows.SMP", {{GASADS_SUBSET_COLLECTED, CollectedBlock(CStr(u"Instrument 1"))}});
  Build("norows.SMP", {});
  struct SCase {
    const char* source;
    const char* target;
    const char16_t* status;
  } cases[] = {{"rows.SMP", "rows-copy.SMP", u"1"}, {"norows.SMP", "norows-copy.SMP", u"8"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.source);
    auto s = Open(c.source);
    s->SetStatus(SAMPLE_STATUS_UNFINISHED);
    ASSERT_TRUE(s->SaveAs(Spec(c.target)));
    EXPECT_EQ(Attribute(Spec(c.target), FATTR_STATUS), CStr(c.status));
    EXPECT_EQ(s->GetStatus(), SAMPLE_STATUS_UNFINISHED);
  }
}

}  // namespace

namespace {

// An export of the sample: each settings record and the log under its
// heading, one after the other on the model's page.
TEST_F(GasAdsSampleTest, AnExportListsTheRecordsUnderTheirHeadings) {
  auto shell = std::make_shared<CReportDocumentShell>();
  InstallDocumentShell(shell);
  {
    auto s = Open("export.SMP");
    s->GetSampleInfo()->SetDescription(CStr(u"Silica 42"));
    auto model = shell->CreateReportModel(CStr(u"export"), false);
    auto page = model->AddPage(CStr(u"export.SMP"));
    CReportItem* last = s->AddReportTable(model.get(), nullptr);
    EXPECT_NE(last, nullptr);
    std::vector<CStr> texts;
    for (size_t i = 0; i < page->GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTextData*>(page->GetItem(i))) texts.push_back(t->GetText());
    // Information, degas conditions (where the sample has them), analysis
    // conditions, adsorptive and log headings in this order (the stand-ins
    // add none).
    std::vector<CStr> want = {CStr(CGasAdsSample::IDS_HEAD_INFO)};
    if (s->FindChild(725)) want.push_back(CStr(CGasAdsSample::IDS_HEAD_DEGAS));
    want.push_back(CStr(CGasAdsSample::IDS_HEAD_ANALYSIS));
    want.push_back(CStr(CGasAdsSample::IDS_HEAD_ADSORPTIVE));
    ASSERT_GE(texts.size(), want.size() + 1);
    EXPECT_EQ(std::vector<CStr>(texts.begin(), texts.begin() + static_cast<std::ptrdiff_t>(want.size())), want);
    EXPECT_EQ(texts.back(), CStr(GetSampleLogTitleId()));
    EXPECT_EQ(model->GetPageCount(), 1u);
  }
  InstallDocumentShell(nullptr);
}

// The sample's data tables without the user's export choices are those an
// export with both data flags gives: the summary, the Po and temperature,
// the free space (its table titled 6730) and the points.
TEST_F(GasAdsSampleTest, TheDefaultDataTablesHoldTheConditionsOfTheData) {
  UseGasAdsCollectedDataRecord();
  auto s = Open("tables.SMP");
  ASSERT_TRUE(s && s->IsValid());
  s->SetStatus(1);
  auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
  ASSERT_NE(data, nullptr);
  std::istringstream in("Relative pressure, cm3/g\n0.1, 40\n0.2, 48\n0.3, 55\n");
  CLogQuietScope quiet;
  ASSERT_EQ(data->ImportTextIsotherm(in, nullptr), 3);
  auto titles = [](CReportPageData& page) {
    std::vector<CStr> out;
    for (size_t i = 0; i < page.GetItemCount(); ++i)
      if (auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i))) out.push_back(t->GetTitle().GetText());
    return out;
  };
  CReportModel model(CStr(u"tables"));
  auto page = model.AddPage(CStr(u"tables"));
  const size_t before = page->GetItemCount();
  s->AddDefaultReportTable(page.get());
  const std::vector<CStr> shown = titles(*page);
  EXPECT_GT(page->GetItemCount(), before + 3);
  EXPECT_NE(std::find(shown.begin(), shown.end(), CStr(6730u)), shown.end()) << "the free-space rows";
}

}  // namespace

namespace {

class CDefaults : public CDefaultDocumentSource {
 public:
  explicit CDefaults(CFileSpec path) : path_(std::move(path)) {}
  CSampleBase* CreateFirstDefault(CFileSpec& path) override {
    path = path_;
    return CreateGasAdsDefaultSample(path_, CStr(u"Zadoravo"), HRX_EDIT);
  }
  CSampleBase* CreateNextDefault(CFileSpec&) override { return nullptr; }

 private:
  CFileSpec path_;
};

// Settings taken from a file of another make's instrument than the default
// sample's warn once; the settings are taken all the same.
TEST_F(GasAdsSampleTest, SettingsFromAnotherMakesFileWarnOnce) {
  Build("vorb.SMP", {}, CStr(u"Vorb"), CStr(u"Vorb"));
  Build("target.SMP", {});
  struct SCase {
    const char16_t* defaultModel;
    size_t warnings;
  } cases[] = {{u"Rozb", 1}, {u"Hilp", 1}, {u"Cosp", 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(CStr(c.defaultModel).ToUtf8());
    auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    CDefaults source(Spec("default.SMP"));
    ASSERT_TRUE(files->CreateDefaultDocuments(source));
    files->GetDefaultSample(0)->GetSubsetFile()->SetAttribute(FATTR_APP_NAME, CStr(c.defaultModel));
    {
      auto s = Open("target.SMP");
      CLogQuietScope quiet;
      EXPECT_TRUE(s->LoadDefinitionFrom(Spec("vorb.SMP"), false));
      EXPECT_EQ(quiet.HeldBack().size(), c.warnings);
      EXPECT_EQ(s->GetSampleInfo()->GetDescription(), CStr(u"Alumina 7"));
    }
    files.reset();
    CFileManager::Destroy();
    CFileManager::Create(CStr(u"Zadoravo"));
  }
}

}  // namespace

namespace {

// A sample made from a method that names its samples itself takes the
// method's naming and the next name of its template, in the method's folder.
TEST_F(GasAdsSampleTest, ANewSampleFromAMethodTakesTheMethodsNaming) {
  {
    std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Spec("naming.MTH"), HRX_EDIT));
    auto* method = static_cast<CGasAdsMethod*>(m.get());
    NewSampleIDControl& naming = method->GetNamingControl();
    naming.SetFileNameTemplate(CStr(u"ALU-~~~"));
    naming.SetOwnSequence(true);
    naming.SetOwnDirectory(true);
    naming.SetDirectory(CFileSpec::FromNative(dir.File("") + "/").GetFolder());
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  auto s = Open("from-method.SMP");
  NewSampleIDControl control;
  CFileSpec next;
  s->PrepareNewSampleName(control, next, Spec("naming.MTH"));
  EXPECT_EQ(control.GetFileNameTemplate(), CStr(u"ALU-~~~"));
  EXPECT_TRUE(control.HasReservation(Spec("naming.MTH")));
  EXPECT_EQ(next.GetExtension(), CStr(u".SMP"));
  EXPECT_EQ(next.GetStem().Left(4), CStr(u"ALU-"));
}

// A method without a name sequence of its own: the next sample is named
// from the default sample's sequence, and its sample id follows the
// default sample's template, not the method's.
TEST_F(GasAdsSampleTest, ANewSampleFromAMethodWithoutASequenceTakesTheDefaultSamplesIdTemplate) {
  auto files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
  CDefaults source(Spec("default.SMP"));
  ASSERT_TRUE(files->CreateDefaultDocuments(source));
  CSampleBase* general = files->GetDefaultSample(GASADS_SUBSET_SAMPLE);
  ASSERT_NE(general, nullptr);
  general->GetNamingControl().SetSampleIdTemplate(CStr(u"DEF-~~~~"));
  general->GetNamingControl().SetFileNameTemplate(CStr(u"S$"));
  {
    std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Spec("plain.MTH"), HRX_EDIT));
    auto* method = static_cast<CGasAdsMethod*>(m.get());
    NewSampleIDControl& naming = method->GetNamingControl();
    naming.SetSampleIdTemplate(CStr(u"MTH~~"));
    naming.SetOwnSequence(false);
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  {
    auto s = Open("from-plain.SMP");
    NewSampleIDControl control;
    CFileSpec next;
    s->PrepareNewSampleName(control, next, Spec("plain.MTH"));
    EXPECT_EQ(control.GetSequencePattern(), CStr(u"DEF-~~~~"));
    EXPECT_EQ(control.ExpandSequence().Left(4), CStr(u"DEF-"));
    EXPECT_TRUE(control.HasReservation(general->GetFileSpec()));
  }
  files.reset();
  CFileManager::Destroy();
  CFileManager::Create(CStr(u"Zadoravo"));
  CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
}

}  // namespace

namespace {

// The options report's body: the settings records, then the tube diameter
// of the transpiration correction where the model has it and it is on.
TEST_F(GasAdsSampleTest, TheOptionsReportBodyShowsTheTubeDiameterOnlyWhenTheCorrectionApplies) {
  auto shell = std::make_shared<CReportDocumentShell>();
  InstallDocumentShell(shell);
  {
    auto s = Open("options.SMP");
    CReportListBase prototypes;
    CReportOptionsSubset options(prototypes, s.get(), false);
    options.SetTubeDiameter(6.0);
    struct SCase {
      bool modelHasIt, on;
      bool shown;
    } cases[] = {{true, true, true}, {true, false, false}, {false, true, false}};
    for (const auto& c : cases) {
      SCOPED_TRACE(std::to_string(c.modelHasIt) + std::to_string(c.on));
      s->SetSubsetOptions({{CGasAdsReportOpt::kTranspirationOption, c.modelHasIt}});
      options.SetTranspirationCorrection(c.on ? 1 : 0);
      auto model = shell->CreateReportModel(CStr(u"options"), false);
      auto page = model->AddPage(CStr(u"options"));
      CReportItem* last = s->AddOptionsReportBody(page.get(), &options, nullptr);
      auto* table = dynamic_cast<CReportTableData*>(last);
      bool diameter = false;
      if (table && table->GetColumnCount() > 1)
        for (size_t r = 0; r < table->GetColumn(1)->GetData()->GetCount(); ++r)
          diameter = diameter || table->GetColumn(1)->GetCellText(r) == CStr(u"6.00 mm");
      EXPECT_EQ(diameter, c.shown);
      if (diameter) {
        // Named "Thermal transpiration" for exports, but no title line on
        // the page or in the text.
        EXPECT_EQ(table->GetTitleText(), CStr(static_cast<unsigned>(CGasAdsSample::IDS_TRANSPIRATION_TITLE)));
        EXPECT_FALSE(table->GetShowTitle());
      }
      // The tube is listed whether or not the model offers tube option 1035,
      // which is off in every case here.
      EXPECT_NE(BuildReportModelText(*model).find(CStr(static_cast<unsigned>(CGasAdsSample::IDS_HEAD_TUBE)).Std()),
                std::u16string::npos);
    }
  }
  InstallDocumentShell(nullptr);
}

}  // namespace

// A file that names no application: the second name it gets on its first
// save is the one it gets on the next, so saved, reopened and saved again
// its attributes stay the same.
TEST_F(GasAdsSampleTest, AFileWithoutApplicationNameGetsOneSecondNameForGood) {
  Build("a.SMP", {});
  {
    CSubsetFile f(Spec("a.SMP"), CHrxKey(0, Spec("a.SMP")), CSubsetFile::kReadWrite);
    f.SetAttribute(FATTR_APP_NAME, CStr());
    f.SetAttribute(FATTR_SECOND_NAME, CStr());
    f.Flush();
  }
  ASSERT_TRUE(Attribute(Spec("a.SMP"), FATTR_APP_NAME).IsEmpty());
  ASSERT_TRUE(Open("a.SMP")->SaveAs(Spec("b.SMP")));
  ASSERT_TRUE(Open("b.SMP")->SaveAs(Spec("c.SMP")));
  EXPECT_EQ(Attribute(Spec("b.SMP"), FATTR_SECOND_NAME), Attribute(Spec("c.SMP"), FATTR_SECOND_NAME));
  EXPECT_EQ(Attribute(Spec("b.SMP"), FATTR_APP_NAME), Attribute(Spec("c.SMP"), FATTR_APP_NAME));
}

// A sample saved as a method writes a method file that opens as a method
// (its naming settings first), and the sample stays on its own file.
TEST_F(GasAdsSampleTest, ASampleSavedAsAMethodStaysOnItsOwnFile) {
  Build("s.SMP", {});
  auto s = Open("s.SMP");
  ASSERT_TRUE(s->IsValid());
  EXPECT_TRUE(s->HasSubfileKindFor(Spec("m.MTH")));
  EXPECT_FALSE(s->HasSubfileKindFor(Spec("m.SMP")));
  ASSERT_TRUE(s->SaveSubfile(Spec("m.MTH")));
  EXPECT_EQ(s->GetFileSpec(), Spec("s.SMP"));
  EXPECT_EQ(Attribute(Spec("m.MTH"), FATTR_KIND), CStr(u"Method"));
  std::unique_ptr<CCoordSubset> method(CreateGasAdsMethod(Spec("m.MTH"), HRX_REPORT));
  ASSERT_TRUE(method && method->IsValid());
  EXPECT_EQ(static_cast<CGasAdsSample*>(method.get())->GetSampleInfo()->GetDescription(), CStr(u"Alumina 7"));
  EXPECT_TRUE(method->GetSubfileKinds().empty()) << "a method is no sample of a method";
  // The sample still saves in place.
  EXPECT_TRUE(s->SaveAs(CFileSpec()));
}

// A reference property library that is installed but cannot be loaded is
// said once, and the sample's gas data stay the adsorptive's: nothing takes
// the gas as ideal behind the user's back.
TEST_F(GasAdsSampleTest, AnInstalledLibraryThatCannotBeLoadedIsSaidAndTheAdsorptivesDataServe) {
  std::string collected;
  {
    CGasAdsCollectedData data;
    data.SetDriverName(CStr(static_cast<unsigned>(CGasAdsCollectedData::IDS_SPECIAL_INSTRUMENT)));
    std::ostringstream os;
    ASSERT_TRUE(data.Save(os));
    collected = os.str();
  }
  Build("tarvex.SMP", {{GASADS_SUBSET_COLLECTED, collected}});
  InstallGasAdsRecords();
  plat::MakeDirs(dir.File("library/fluids"));
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("library/fluids/N2.FLD"), "N2  !chemical formula\n"), 0);
  ASSERT_EQ(plat::WriteFileAtomic(dir.File("library/refprop.dll"), "damaged, not a shared library"), 0);
  SetRefPropDataDir(CFileSpec::FromNative(dir.File("library") + "/"));
  ASSERT_TRUE(IsRefPropInstalled());
  {
    auto s = Open("tarvex.SMP");
    ASSERT_TRUE(s->IsValid());
    auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->IsSpecialInstrument());
    EXPECT_EQ(data->GetCompressibilitySourceText(), CStr(CGasAdsCollectedData::IDS_COMPRESSIBILITY_DEFAULT));
    EXPECT_FALSE(s->GetAdsorptive()->HasLiveReference());
  }
  SetRefPropDataDir(CFileSpec());
  const std::u16string said = CStr(CGasAdsSample::IDS_REFPROP_NOT_LOADED).Std();
  const std::u16string head = said.substr(0, said.find(u"%1%"));
  int count = 0;
  for (const SLogEntry& e : LogStartupQueue()) count += e.text.Std().find(head) == 0 && e.text.Std().find(u"refprop.dll") != std::u16string::npos;
  EXPECT_EQ(count, 1);
}

namespace {

// Every leaf under d, through every group.
void Leaves(const CRecordDescription& d, std::vector<const CRecordDescription*>& out) {
  for (const auto& l : d.leaves) out.push_back(&l);
  for (const auto& g : d.groups) Leaves(g, out);
}

// The collected saturation-pressure gas is part of the sample's
// description, which the sample log compares: what it holds is described
// member by member, and a change to it is logged.
TEST_F(GasAdsSampleTest, TheCollectedPoGasIsDescribedWithTheSample) {
  std::string collected;
  {
    CGasAdsCollectedData data;
    std::ostringstream os;
    ASSERT_TRUE(data.Save(os));
    collected = os.str();
  }
  Build("pogas.SMP", {{GASADS_SUBSET_COLLECTED, collected}});
  InstallGasAdsRecords();
  {
    // The collected data take their Po gas from the conditions.
    auto s = Open("pogas.SMP");
    auto* conditions = dynamic_cast<CGasAdsAnalysisCond*>(s->GetAnalysisConditions());
    ASSERT_NE(conditions, nullptr);
    conditions->PoAndT.PsatGasName = CStr(u"Krypton");
    conditions->PoAndT.PsatGasFormula = CStr(u"Kr");
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  auto s = Open("pogas.SMP");
  auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
  ASSERT_NE(data, nullptr);
  ASSERT_EQ(data->GetPoAndT().GetPsatAdsorptive()->GetName(), CStr(u"Krypton"));

  const NMeta::SMemberDesc& root = NMeta::FindMetaData(typeid(CCollPsatAdsorptiveData));
  ASSERT_TRUE(root.label);
  EXPECT_EQ(root.label(), CStr(3468u));

  // The sample's description lists the records' members one after the
  // other: the conditions' saturation-pressure gas (still nitrogen), then
  // the collected one.
  CRecordDescription before = CRecordDescription::Of(static_cast<const CCoordSubset&>(*s));
  std::vector<const CRecordDescription*> gases;
  for (const auto& g : before.groups)
    if (g.label == CStr(8684u)) gases.push_back(&g);
  ASSERT_EQ(gases.size(), 2u) << "the collected Po gas has no members in the description";
  std::vector<const CRecordDescription*> leaves;
  Leaves(*gases.back(), leaves);
  auto holds = [&](unsigned label, const char16_t* value) {
    return std::any_of(leaves.begin(), leaves.end(), [&](const CRecordDescription* l) {
      return l->label == CStr(label) && l->value.Std().find(value) != std::u16string::npos;
    });
  };
  EXPECT_TRUE(holds(3464, u"Krypton"));
  EXPECT_TRUE(holds(3470, u"Kr"));
  EXPECT_GT(leaves.size(), 30u) << "every property of the adsorptive";

  data->GetPoAndT().GetPsatAdsorptive()->SetName(CStr(u"Argon"));
  const size_t logged = s->GetSampleLog()->GetItems().size();
  ASSERT_TRUE(RecordChangesInSampleLog(*s, before, CStr(u"tester"), CTimeDate()));
  ASSERT_EQ(s->GetSampleLog()->GetItems().size(), logged + 1);
  const std::u16string entry = s->GetSampleLog()->GetItems().back().GetText().Std();
  EXPECT_NE(entry.find(u"Krypton"), std::u16string::npos) << CStr(entry).ToUtf8();
  EXPECT_NE(entry.find(u"Argon"), std::u16string::npos) << CStr(entry).ToUtf8();
}

}  // namespace

namespace {

// A method whose naming record is damaged (its pattern text cut off inside
// the string) is not read any further: the read fails, nothing of the
// sample's records comes from the file and the method is left reset.
TEST_F(GasAdsSampleTest, AMethodWithADamagedNamingRecordReadsNoFurther) {
  {
    std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Spec("damaged.MTH"), HRX_EDIT));
    auto* method = static_cast<CGasAdsMethod*>(m.get());
    ASSERT_TRUE(method->IsValid());
    method->GetSampleInfo()->SetDescription(CStr(u"Alumina 7"));
    method->GetNamingControl().SetFileNameTemplate(CStr(u"ALU-~~~"));
    ASSERT_TRUE(m->SaveAs(CFileSpec()));
  }
  const std::string good = Blocks(Spec("damaged.MTH")).at(SUBSET_NEW_SAMPLE_ID_CONTROL);
  // The record as stored: its header, the sequence (u32), then the pattern
  // text: marker 0xE0, string version 1 (u16), byte count (u32), UTF-16.
  // Cut it two code units into a text that claims more.
  const size_t text = good.find(std::string("\xE0\x01\x00", 3));
  ASSERT_NE(text, std::string::npos);
  std::string damaged = good.substr(0, text) + std::string("\xE0\x01\x00\x40\x00\x00\x00" "A\0L\0", 11);
  {
    CSubsetFile f(Spec("damaged.MTH"), CHrxKey(0, Spec("damaged.MTH")), CSubsetFile::kReadWrite);
    CRawSubset raw(SUBSET_NEW_SAMPLE_ID_CONTROL);
    raw.SetBytes(damaged);
    ASSERT_TRUE(f.WriteSubset(raw));
    f.Flush();
  }
  std::unique_ptr<CCoordSubset> m(CreateGasAdsMethod(Spec("damaged.MTH"), HRX_EDIT));
  auto* method = static_cast<CGasAdsMethod*>(m.get());
  method->GetSampleInfo()->SetDescription(CStr(u"Typed here"));
  EXPECT_EQ(method->ReadFromFile(method->GetSubsetFile()), 0);
  // The sample information was not read from the file, and the method is
  // as a reset leaves it.
  EXPECT_NE(method->GetSampleInfo()->GetDescription(), CStr(u"Alumina 7"));
  EXPECT_NE(method->GetSampleInfo()->GetDescription(), CStr(u"Typed here"));
  EXPECT_EQ(method->GetStatus(), SAMPLE_STATUS_NEW);
}

}  // namespace
