// The options and sample-log reports: the options report's record, and
// both reports on a sample edited after it was saved and on one never
// saved: they print the document as it stands.
#include "porosimetry/reports/HGOptionsReportType.h"

#include <gtest/gtest.h>

#include <sstream>

#include "documents/TimeDate.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/reports/SampleLogReport.h"
#include "porosimetry/reports/testing/PoroSampleFixture.h"
#include "reports/framework/DataSetColumn.h"
#include "reports/framework/ReportDocumentShell.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"
#include "tests/RecordBytes.h"

using zadtest::CRecordBytes;

TEST(HGOptionsReportRecord, TheOptionWordIsReadInEveryVersionAndKept) {
  for (uint8_t v : {uint8_t{1}, uint8_t{2}}) {
    CHGOptionsReportType r;
    std::istringstream is(CRecordBytes().U8(v).U16(1).U16(0x1234).Get());
    ASSERT_TRUE(r.Load(is)) << int(v);
    EXPECT_TRUE(r.IsSelected());
    EXPECT_EQ(0x1234, r.optionWord);
    std::ostringstream os;
    ASSERT_TRUE(r.Save(os));
    EXPECT_EQ(CRecordBytes().U8(2).U16(1).U16(0x1234).Get(), os.str());
    r.Reset();
    EXPECT_EQ(0, r.optionWord);
    EXPECT_FALSE(r.IsSelected());
  }
}

namespace {

// Every text of the page's tables, one string.
std::string PageText(const CReportPageData& page) {
  std::string all;
  for (size_t i = 0; i < page.GetItemCount(); ++i) {
    auto* t = dynamic_cast<CReportTableData*>(page.GetItem(i));
    if (!t) continue;
    for (size_t c = 0; c < t->GetColumnCount(); ++c)
      for (const CFormattedText& text : t->GetColumn(c)->GetData()->GetTexts()) all += text.GetText().ToUtf8() + "|";
  }
  return all;
}

class RecordReports : public zadtest::PoroSampleFixture {
 protected:
  // The records build their tables through the program's report shell.
  void SetUp() override {
    InstallDocumentShell(std::make_shared<CReportDocumentShell>());
    PoroSampleFixture::SetUp();
  }
  void TearDown() override {
    PoroSampleFixture::TearDown();
    InstallDocumentShell(nullptr);
  }
};

}  // namespace

TEST_F(RecordReports, TheOptionsReportShowsTheOpenDocumentsSettings) {
  sample->GetJaxtilSampleInfo()->SetComment(CStr(u"saved comment"));
  sample->GetAnalysisCond()->Description = CStr(u"saved conditions");
  for (const bool saved : {false, true}) {
    SCOPED_TRACE(saved ? "edited after saving" : "never saved");
    if (saved) {
      ASSERT_TRUE(sample->SaveAs(CFileSpec::FromNative(dir.File("kept.smp"))));
    }
    // Edits the file does not have.
    sample->GetJaxtilSampleInfo()->SetComment(CStr(u"edited comment"));
    sample->GetAnalysisCond()->Description = CStr(u"edited conditions");
    CHGOptionsReportType r;
    CJaxtilPreparedData data(sample.get(), &r);
    CReportModel model(CStr(u"r"));
    auto page = model.AddPage(CStr(u"options"));
    EXPECT_NE(nullptr, r.BuildPage(0, data, *page, nullptr));
    const std::string text = PageText(*page);
    EXPECT_NE(std::string::npos, text.find("edited comment")) << text;
    EXPECT_NE(std::string::npos, text.find("edited conditions")) << text;
    EXPECT_EQ(std::string::npos, text.find("saved comment")) << text;
    EXPECT_FALSE(r.HasMessages());
    sample->GetJaxtilSampleInfo()->SetComment(CStr(u"saved comment"));
    sample->GetAnalysisCond()->Description = CStr(u"saved conditions");
  }
  // Without the document the file is read; a file that does not read is
  // said so.
  {
    CHGOptionsReportType r;
    CJaxtilPreparedData data(CFileSpec::FromNative(dir.File("kept.smp")), &r);
    CReportModel model(CStr(u"r"));
    auto page = model.AddPage(CStr(u"options"));
    r.BuildPage(0, data, *page, nullptr);
    EXPECT_NE(std::string::npos, PageText(*page).find("saved comment"));
  }
  {
    CHGOptionsReportType r;
    CJaxtilPreparedData data(CFileSpec::FromNative(dir.File("missing.smp")), &r);
    CReportModel model(CStr(u"r"));
    auto page = model.AddPage(CStr(u"options"));
    r.BuildPage(0, data, *page, nullptr);
    EXPECT_TRUE(r.HasMessages());
  }
}

TEST_F(RecordReports, TheSampleLogPageHoldsTheLogOrNothing) {
  CTimeDate now;
  now.SetNow();
  sample->AddLogEntry(now, CStr(u"Pressure table changed"));
  CSampleLogReport r;
  CJaxtilPreparedData data(sample.get(), &r);
  CReportModel model(CStr(u"r"));
  auto page = model.AddPage(CStr(u"log"));
  EXPECT_NE(nullptr, dynamic_cast<CReportTableData*>(r.BuildPage(0, data, *page, nullptr)));
  EXPECT_NE(std::string::npos, PageText(*page).find("Pressure table changed"));
  // No sample, no log: the page keeps only its header.
  CJaxtilPreparedData none(nullptr, &r);
  auto empty = model.AddPage(CStr(u"log"));
  EXPECT_EQ(nullptr, r.BuildPage(0, none, *empty, nullptr));
  EXPECT_EQ(0u, empty->GetItemCount());
}
