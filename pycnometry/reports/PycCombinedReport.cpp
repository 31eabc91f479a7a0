#include "pycnometry/reports/PycCombinedReport.h"

#include <istream>
#include <ostream>

#include "documents/SampleLog.h"
#include "documents/SubsetOptions.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/reports/PycReportList.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned { IDS_COMBINED_REPORT = 23845, IDS_OPTIONS_REPORT = 23150 };
constexpr int kCupOnInstrument = 7169;
constexpr int kTitleLeft = 75, kTitleRight = 775;

}  // namespace

CReportDataItemBase* AddPycTitleLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after) {
  CReportTextData* t = page.AddText();
  if (!t) return after;
  t->SetText(CFormattedText(text));
  t->Center();
  t->SetStyle(2);
  t->SetHeightForLines(1);
  t->SetLayoutFlag2(true);
  t->SetRect(CRect4{kTitleLeft, 0, kTitleRight, 25}, false);
  if (after) t->PlaceAfter(after, 0);
  return t;
}

CCombinedReportDataEdit::CCombinedReportDataEdit() : list_(std::make_unique<CCombinedReportListZiri>()) {
  CCombinedReportDataEdit::Reset();
}

CCombinedReportDataEdit::~CCombinedReportDataEdit() = default;

CStr CCombinedReportDataEdit::GetDisplayName() const { return CStr(static_cast<unsigned>(IDS_COMBINED_REPORT)); }

void CCombinedReportDataEdit::Reset() {
  CReportZiri::Reset();
  if (list_) list_->Reset();
}

bool CCombinedReportDataEdit::Read(std::istream& is) { return CReportZiri::Read(is) && list_->Load(is); }

bool CCombinedReportDataEdit::Write(std::ostream& os) { return CReportZiri::Write(os) && list_->Save(os); }

CReportDataItemBase* CCombinedReportDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                        CReportDataItemBase* after) {
  CReportDataItemBase* last = AddPycTitleLine(page, GetDisplayName(), after);
  for (uint16_t i = 0; i < list_->GetCount(); ++i) {
    CReportZiri* e = list_->GetAt(i);
    if (!e || !e->GetEnabled()) continue;
    for (int j = 0; j < e->GetPageCount(); ++j) last = e->BuildPage(j, sample, page, last);
  }
  return last;
}

CReportDataItemBase* CCombinedReportDataEdit::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                              CReportDataItemBase* after) {
  auto table =
      CReportOptionsTable::CreateWithLabels(exportOptions, &page, GetDisplayName() + nameSuffix, kTitleLeft, kTitleRight);
  CReportDataItemBase* item = table->GetItem(after);
  table->SetTitle(GetDisplayName());
  for (uint16_t i = 0; i < list_->GetCount(); ++i)
    if (const CReportZiri* e = list_->GetAt(i)) table->AddBoolTextRow(e->GetDisplayName(), e->GetEnabled() != 0);
  return item;
}

CStr COptionsReportDataEdit::GetDisplayName() const { return CStr(static_cast<unsigned>(IDS_OPTIONS_REPORT)); }

CReportDataItemBase* COptionsReportDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                       CReportDataItemBase* after) {
  CReportDataItemBase* last = AddPycTitleLine(page, GetDisplayName(), after);
  auto place = [&last](CReportItem* item) {
    if (auto* d = dynamic_cast<CReportDataItemBase*>(item)) last = d;
  };
  CSampleInfoZiri* info = sample.GetPycSampleInfo();
  if (info) place(info->AddReportTable(&page, true, last));
  if (info && !sample.GetSubsetOptions().IsOn(kCupOnInstrument))
    place(info->GetCupProperties().AddCupTable(page, last, true));
  if (CAnalysisCondZiri* cond = sample.GetAnalysisCond()) place(cond->AddConditionsTable(page, last, true));
  return last;
}

CStr CSampleLogReportDataEdit::GetDisplayName() const { return CStr(GetSampleLogTitleId()); }

CReportDataItemBase* CSampleLogReportDataEdit::BuildPage(int /*instance*/, CSampleZiri& sample, CReportPageData& page,
                                                         CReportDataItemBase* after) {
  std::shared_ptr<CSampleLog> log = sample.GetSampleLog();
  if (!log) return after;
  auto* item = dynamic_cast<CReportDataItemBase*>(
      log->AddReportTable(after ? static_cast<CReportItem*>(after) : static_cast<CReportItem*>(&page)));
  return item ? item : after;
}

}  // namespace NPyc
