#include "gasads/reports/GasAdsReportGen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleInformation.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/testing/SampleTestSupport.h"
#include "gasads/GasAdsCollectedData.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsReportTypes.h"
#include "gasads/GasAdsSample.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

namespace {

// A report type of the test's own: its pages say what it was given. kind 0
// gives one page per run, 1 calculates but has no page, 2 fails its
// calculation.
class CProbeReport : public CReportType {
 public:
  CProbeReport(ReportID id, int kind, const CFileSpec& file, EHrxState state)
      : CReportType(file, state), id_(id), kind_(kind) {
    Register();
  }
  CProbeReport(ReportID id, int kind, CCoordSubset* owner) : CReportType(owner), id_(id), kind_(kind) {}

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(1900 + id_ - 100); }
  CStr GetClassName() const override { return CStr(u"CProbeReport"); }
  CStr GetDisplayName() const override { return CStr::FromUtf8("Probe " + std::to_string(id_)); }
  uint16_t GetSelectedOutputCount() override { return kind_ == 1 ? 0 : 1; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CProbeReport(id_, kind_, owner); }
  bool RunChecks(const GADList&) override { return true; }
  bool DoPlotReport(const GADList& data, uint16_t count) override {
    ++calculations;
    seenCount = count;
    seenSets = data.size();
    return kind_ != 2;
  }
  CStr GetPageTitle(uint16_t) override { return CStr::FromUtf8("Probe page " + std::to_string(id_)); }
  CReportDataItemBase* BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                 CReportDataItemBase*) override {
    std::string text = "sets " + std::to_string(data.size());
    for (const auto& set : data) {
      const GAD* gad = dynamic_cast<const GAD*>(set.get());
      text += " | " + set->GetSampleFile().GetFileName().ToUtf8() + " " +
              std::to_string(gad ? gad->GetPointCount(false) : 0);
    }
    CReportTextData* item = page.AddText();
    item->SetText(CFormattedText(CStr::FromUtf8(text)));
    return item;
  }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }

  int calculations = 0;
  uint16_t seenCount = 0;
  size_t seenSets = 0;

 private:
  ReportID id_;
  int kind_;
};

// A report of another family's edition in the list: selected, but its
// output is off in a gas-adsorption program.
class CDisabledProbe : public CReportTypeBase {
 public:
  CDisabledProbe(const CFileSpec& file, EHrxState state) : CReportTypeBase(file, state, kSpcFlag) { Register(); }
  explicit CDisabledProbe(CCoordSubset* owner) : CReportTypeBase(owner, kSpcFlag) {}
  EFMDataID GetTypeId() const override { return 1990; }
  CStr GetClassName() const override { return CStr(u"CDisabledProbe"); }
  CStr GetDisplayName() const override { return CStr(u"Disabled probe"); }
  uint16_t GetSelectedOutputCount() override { return 1; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return 101; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CDisabledProbe(owner); }
  void Reset() override {}
  bool Read(std::istream&) override { return true; }
  bool Write(std::ostream&) override { return true; }
};

// The program's list with the isotherm (102), Langmuir (104) and t-plot (105)
// replaced by probes of kinds 0, 1 and 2, and the options (101), BET (103)
// and BJH desorption (107) reports interim holders, whatever the program's
// own rows hold by now.
std::vector<SGasAdsReportRow> ProbeRows(bool disabledOptions = false) {
  std::vector<SGasAdsReportRow> rows = GasAdsReportRows();
  for (auto& row : rows) {
    const ReportID id = row.listId;
    if (id == 101) row.make = GasAdsReportHolder(u"COptionsReportType", 305, 101, 6202);
    if (id == 101 && disabledOptions)
      row.make = [](const CFileSpec& file, EHrxState state) -> CReportTypeBase* { return new CDisabledProbe(file, state); };
    if (id == 103) row.make = GasAdsReportHolder(u"CBETReportType", 311, 103, 5201);
    if (id == 107) row.make = GasAdsReportHolder(u"CBJHDesReportType", 316, 107, 5223);
    const int kind = id == 102 ? 0 : id == 104 ? 1 : id == 105 ? 2 : -1;
    if (kind < 0) continue;
    row.make = [id, kind](const CFileSpec& file, EHrxState state) -> CReportTypeBase* {
      return new CProbeReport(id, kind, file, state);
    };
  }
  return rows;
}

const char* kIsotherm =
    "Relative pressure, Quantity adsorbed (cm3/g)\n"
    "0.05, 40\n0.10, 48\n0.20, 56\n0.30, 62\n0.50, 70\n";

class GasAdsReportGenTest : public ::testing::Test {
 protected:
  virtual bool DisabledOptions() const { return false; }
  void SetUp() override {
    ResetLogFrontEndForTests();
    shell = std::make_shared<samptest::CTestShell>();
    shell->dataDir = CFileSpec::FromNative(dir.Path() + "/");
    shell->SetAppFlag(CReportTypeBase::kGasAdsFlag);
    InstallDocumentShell(shell);
    files = std::make_unique<CFileSubsystem>(CStr(u"Zadoravo"));
    ASSERT_TRUE(RegisterGasAdsReportTypes(*files, ProbeRows(DisabledOptions()), Spec("start.SMP")));
    InstallGasAdsRecords();
    InstallGasAdsReportOptions();
    CFileManager::Get()->RegisterAppName(300, CStr(u"Zadoravo"));
  }
  void TearDown() override {
    ResetGasAdsRecordFactories();
    files.reset();
    g_pFileSubsystem = nullptr;
    CFileManager::Destroy();
    InstallDocumentShell(nullptr);
    ResetLogFrontEndForTests();
    ResetSubsetOptionsForTests();
  }
  CFileSpec Spec(const std::string& name) const { return CFileSpec::FromNative(dir.File(name)); }

  struct SSampleSpec {
    std::string comment;
    std::vector<std::string> overlays;  // by entry; "" leaves the entry empty
    std::vector<ReportID> selected{102};
    bool withData = true;
    int status = 1;
  };
  // A sample file written as the program writes one, with imported points.
  void MakeSample(const std::string& name, const SSampleSpec& spec) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_EDIT)));
    ASSERT_TRUE(s && s->IsValid()) << name;
    s->SetStatus(static_cast<SampleStatus>(spec.status));
    auto* info = dynamic_cast<CSampleInformationBase*>(s->GetSampleInfo());
    ASSERT_NE(nullptr, info);
    info->SetDescription(CStr::FromUtf8("Sample " + name));
    info->SetComment(CStr::FromUtf8(spec.comment));
    if (spec.withData) {
      auto* data = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData());
      ASSERT_NE(nullptr, data);
      std::istringstream in(kIsotherm);
      CLogQuietScope quiet;
      ASSERT_EQ(5, data->ImportTextIsotherm(in, nullptr));
    }
    auto* options = dynamic_cast<CGasAdsReportOpt*>(s->GetReportOptions());
    ASSERT_NE(nullptr, options);
    for (ReportID id : spec.selected) options->SelectReport(id);
    for (size_t i = 0; i < spec.overlays.size(); ++i)
      options->GetOverlayList()->SetFile(static_cast<int>(i), CStr::FromUtf8(spec.overlays[i]));
    ASSERT_TRUE(s->SaveAs(CFileSpec()));
  }
  std::unique_ptr<CGasAdsSample> Open(const std::string& name) {
    std::unique_ptr<CGasAdsSample> s(static_cast<CGasAdsSample*>(CreateGasAdsSample(Spec(name), HRX_READER)));
    EXPECT_TRUE(s && s->IsValid()) << name;
    return s;
  }
  static std::vector<std::string> Titles(const CReportModel& model) {
    std::vector<std::string> out;
    for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) out.push_back((*p)->GetTitle().ToUtf8());
    return out;
  }
  // Every text of a page's items, header parts left out.
  static std::string PageText(const CReportModel& model, const std::string& title) {
    auto page = model.FindPage(CStr::FromUtf8(title));
    if (!page) return "(no page " + title + ")";
    std::string out;
    for (auto it = page->ItemsBegin(); it != page->ItemsEnd(); ++it) {
      if (auto* text = dynamic_cast<CReportTextData*>(it->get())) out += text->GetText().ToUtf8() + "\n";
      if (auto* table = dynamic_cast<CReportTableData*>(it->get())) {
        out += table->GetTitle().GetText().ToUtf8() + "\n";
        for (size_t c = 0; c < table->GetColumnCount(); ++c)
          for (size_t r = 0; r < table->GetColumn(c)->GetData()->GetCount(); ++r)
            out += table->GetColumn(c)->GetCellText(r).ToUtf8() + "\n";
      }
    }
    return out;
  }

  plat::testing::TempDir dir;
  std::shared_ptr<samptest::CTestShell> shell;
  std::unique_ptr<CFileSubsystem> files;
};

}  // namespace

// The data sets: the sample first, then each overlay that could be read, in
// entry order and without gaps; a relative name is found beside the sample.
TEST_F(GasAdsReportGenTest, DataSetsOfTheSampleAndItsOverlaysInEntryOrder) {
  plat::MakeDirs(dir.File("sub"));
  MakeSample("sub/o0.SMP", {});
  MakeSample("o2.SMP", {});
  const std::string absolute = Spec("o2.SMP").GetFullPath().ToUtf8();
  MakeSample("sub/main.SMP", {.overlays = {"o0.SMP", "", absolute}});
  auto s = Open("sub/main.SMP");
  CGasAdsReportGen run(*s, nullptr);
  ASSERT_EQ(3, run.GetCount());
  EXPECT_EQ(Spec("sub/main.SMP").GetFullPath(), run.GetAt(0)->GetSampleFileSpec().GetFullPath());
  EXPECT_EQ(Spec("sub/o0.SMP").GetFullPath(), run.GetAt(1)->GetSampleFileSpec().GetFullPath());
  EXPECT_EQ(Spec("o2.SMP").GetFullPath(), run.GetAt(2)->GetSampleFileSpec().GetFullPath());
  for (uint16_t i = 0; i < 3; ++i) EXPECT_EQ(5, run.GetAt(i)->GetPointCount(false)) << i;
  EXPECT_NE(nullptr, run.GetOverlaySample(0));
  EXPECT_EQ(nullptr, run.GetOverlaySample(1));
  EXPECT_NE(nullptr, run.GetOverlaySample(2));
  EXPECT_TRUE(run.GetMessages().empty());
  EXPECT_EQ(3u, run.GetReportData().size());
}

// Without a report document only the data sets are built: no report type
// is asked anything, even with a problem to tell.
TEST_F(GasAdsReportGenTest, WithoutADocumentNoReportTypeIsAsked) {
  MakeSample("alone.SMP", {.overlays = {"gone.SMP"}});
  auto s = Open("alone.SMP");
  auto* options = dynamic_cast<CReportOptionsBase*>(s->GetReportOptions());
  auto* probe = dynamic_cast<CProbeReport*>(options->GetReportList()->FindById(102));
  ASSERT_NE(nullptr, probe);
  CGasAdsReportGen run(*s, nullptr);
  EXPECT_EQ(1, run.GetCount());
  EXPECT_EQ(0, probe->calculations);
  EXPECT_EQ(1u, run.GetMessages().size());
}

// The whole run: comments page, error page naming the missing overlay and
// the one that cannot be read, then the report pages in report-list order
// (102 before 104 and 105 whatever the selection order).
TEST_F(GasAdsReportGenTest, PagesInOrderWithEveryProblemOnTheErrorPage) {
  MakeSample("good.SMP", {});
  plat::WriteFileAtomic(dir.File("damaged.SMP"), std::string(300, '\x5a'));
  const std::string longComment = "line one\r\nline two\r\nline three\r\nline four\r\nline five\r\nline six\r\nline seven";
  MakeSample("main.SMP", {.comment = longComment,
                          .overlays = {"missing.SMP", "damaged.SMP", "good.SMP"},
                          .selected = {105, 104, 102, 103}});
  auto s = Open("main.SMP");
  CReportModel model(CStr(u"Report"));
  CGasAdsReportGen run(*s, &model);

  const std::vector<std::string> titles = Titles(model);
  const std::vector<std::string> expected = {CStr(3752).ToUtf8(), "Error Report", "Probe page 102", "Probe 105"};
  EXPECT_EQ(expected, titles);
  EXPECT_EQ(2, run.GetCount());

  const std::string errors = PageText(model, "Error Report");
  EXPECT_NE(std::string::npos, errors.find(CStr(5072).ToUtf8())) << errors;
  const std::string missing = FormatStringId(2629, {Spec("missing.SMP").GetDisplayPath()}).ToUtf8();
  const std::string damaged = FormatStringId(10798, {Spec("damaged.SMP").GetDisplayPath()}).ToUtf8();
  EXPECT_NE(std::string::npos, errors.find(missing)) << errors;
  EXPECT_NE(std::string::npos, errors.find(damaged)) << errors;
  // The probe without pages and the holder still to come are named, not dropped.
  EXPECT_NE(std::string::npos, errors.find(FormatStringId(6458, {CStr(u"Probe 104")}).ToUtf8())) << errors;
  EXPECT_NE(std::string::npos, errors.find(FormatStringId(10797, {CStr(5201)}).ToUtf8())) << errors;
  EXPECT_LT(errors.find(missing), errors.find(damaged));

  EXPECT_EQ("sets 2 | main.SMP 5 | good.SMP 5\n", PageText(model, "Probe page 102"));
  // A failed calculation still gets its page under the report's name.
  EXPECT_NE(std::string::npos, PageText(model, "Probe 105").find("sets 2"));
  EXPECT_NE(std::string::npos, PageText(model, CStr(3752).ToUtf8()).find("line seven"));

  // The long comment has its own page and stays out of the headers.
  for (auto p = model.GetPagesBegin(); p != model.GetPagesEnd(); ++p) {
    ASSERT_NE(nullptr, (*p)->GetHeader());
    EXPECT_TRUE((*p)->GetHeader()->GetComments()->GetText().IsEmpty()) << (*p)->GetTitle().ToUtf8();
  }
}

TEST_F(GasAdsReportGenTest, AShortCommentIsShownInTheHeadersAndMakesNoPage) {
  MakeSample("short.SMP", {.comment = "Degassed overnight"});
  auto s = Open("short.SMP");
  CReportModel model(CStr(u"Report"));
  CGasAdsReportGen run(*s, &model);
  EXPECT_EQ(std::vector<std::string>{"Probe page 102"}, Titles(model));
  auto page = model.FindPage(CStr(u"Probe page 102"));
  ASSERT_TRUE(page && page->GetHeader());
  EXPECT_NE(std::string::npos, page->GetHeader()->GetComments()->GetText().ToUtf8().find("Degassed overnight"));
  EXPECT_TRUE(run.GetMessages().empty());
}

// A sample with only reports still to come gives an error page that names
// each of them, not an empty report that looks done.
TEST_F(GasAdsReportGenTest, OnlyInterimReportsSelectedSaysSo) {
  MakeSample("holders.SMP", {.selected = {103, 107}});
  auto s = Open("holders.SMP");
  CReportModel model(CStr(u"Report"));
  CGasAdsReportGen run(*s, &model);
  EXPECT_EQ(std::vector<std::string>{"Error Report"}, Titles(model));
  ASSERT_EQ(2u, run.GetMessages().size());
  EXPECT_EQ(FormatStringId(10797, {CStr(5201)}), run.GetMessages()[0]);
  EXPECT_EQ(FormatStringId(10797, {CStr(5223)}), run.GetMessages()[1]);
}

// A new sample gives only the options report, and its own selection is
// what it was once the run is over.
TEST_F(GasAdsReportGenTest, ANewSampleGivesOnlyTheOptionsReportAndKeepsItsSelection) {
  MakeSample("new.SMP", {.selected = {102, 103, 112}, .withData = false, .status = 8});
  auto s = Open("new.SMP");
  ASSERT_EQ(8, CGasAdsReportGen::StatusFromText(s->GetSubsetFile()->GetAttribute(3)));
  auto* options = dynamic_cast<CReportOptionsBase*>(s->GetReportOptions());
  const auto before = options->GetSelectedIds();
  const uint16_t count = options->GetSelectedCount();
  auto* probe = dynamic_cast<CProbeReport*>(options->GetReportList()->FindById(102));
  CReportModel model(CStr(u"Report"));
  CGasAdsReportGen run(*s, &model);
  EXPECT_EQ(8, run.GetSampleStatus());
  EXPECT_EQ(0, probe->calculations);
  // The options report is still an interim holder: it is the one named.
  ASSERT_EQ(1u, run.GetMessages().size());
  EXPECT_EQ(FormatStringId(10797, {CStr(6202)}), run.GetMessages()[0]);
  EXPECT_EQ(count, options->GetSelectedCount());
  EXPECT_EQ(before, options->GetSelectedIds());
  EXPECT_TRUE(options->IsReportSelected(102));
  EXPECT_FALSE(options->IsReportSelected(101));
}

TEST(GasAdsReportGenStatus, StatusText) {
  const struct {
    const char16_t* text;
    int status;
  } cases[] = {{u"8", 8}, {u"", 0}, {u"x", 0}, {u"12", 12}, {u"4 ", 4}, {u"99999999999999", 999999999}};
  for (const auto& c : cases) EXPECT_EQ(c.status, CGasAdsReportGen::StatusFromText(CStr(c.text))) << c.status;
}

// The program's report run reaches the generator once it is installed.
TEST_F(GasAdsReportGenTest, TheSamplesReportRunUsesTheGenerator) {
  MakeSample("run.SMP", {});
  auto s = Open("run.SMP");
  InstallGasAdsReportGen();
  auto model = std::make_shared<CReportModel>(CStr(u"Report"));
  s->GenerateReports(model);
  CGasAdsSample::SetReportGenerator(nullptr);
  EXPECT_EQ(std::vector<std::string>{"Probe page 102"}, Titles(*model));
}

// The messages by kind: a reduction failure of an overlay names the overlay
// before the reason, the sample's own gives the reason alone; unknown kinds
// and empty texts are not kept.
TEST_F(GasAdsReportGenTest, MessagesByKind) {
  MakeSample("other.SMP", {});
  MakeSample("main.SMP", {.overlays = {"other.SMP"}});
  auto s = Open("main.SMP");
  CGasAdsReportGen run(*s, nullptr);
  ASSERT_TRUE(run.GetMessages().empty());
  CGasAdsSample* overlay = run.GetOverlaySample(0);
  ASSERT_NE(nullptr, overlay);
  const CStr reason = dynamic_cast<CGasAdsCollectedData*>(s->GetCollectedData())->GetFillGADErrorText(3);
  ASSERT_FALSE(reason.IsEmpty());
  const CStr path(u"Z:\\data\\other.SMP");
  run.AddMessage(CGasAdsReportGen::kFillFailed, overlay, path, 3);
  run.AddMessage(CGasAdsReportGen::kFillFailed, &run.GetSample(), CStr(), 3);
  run.AddMessage(CGasAdsReportGen::kFillFailed, &run.GetSample(), CStr(), 0);
  run.AddMessage(CGasAdsReportGen::kNoOutput, &run.GetSample(), CStr(u"BET"), 0);
  run.AddMessage(CGasAdsReportGen::kMissingFile, nullptr, path, 0);
  run.AddMessage(99, &run.GetSample(), path, 3);
  const std::vector<CStr> expected = {
      CStr(u"\n") + CStr(2183) + u" " + path + u"\n" + reason + u"\n",
      reason + u"\n",
      CStr(6456) + u"  " + FormatStringId(6458, {CStr(u"BET")}),
      FormatStringId(2629, {path}),
  };
  EXPECT_EQ(expected, run.GetMessages());
}

namespace {
class GasAdsReportGenDisabledTest : public GasAdsReportGenTest {
 protected:
  bool DisabledOptions() const override { return true; }
};
}  // namespace

// A selected report whose output the edition disables is not counted, and
// not run: the reports after it in the list still are, every one of them.
TEST_F(GasAdsReportGenDisabledTest, AReportWithItsOutputOffTakesNoOtherReportsPlace) {
  MakeSample("main.SMP", {.selected = {101, 102, 105}});
  auto s = Open("main.SMP");
  CReportModel model(CStr(u"Report"));
  CGasAdsReportGen run(*s, &model);
  EXPECT_EQ((std::vector<std::string>{"Probe page 102", "Probe 105"}), Titles(model));
}
