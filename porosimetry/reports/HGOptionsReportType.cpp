#include "porosimetry/reports/HGOptionsReportType.h"

#include <istream>
#include <memory>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "porosimetry/reports/JaxtilPreparedData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

CHGOptionsReportType::CHGOptionsReportType() {
  SetName(CStr(static_cast<unsigned>(IDS_NAME)));
  CHGOptionsReportType::Reset();
}

CHGOptionsReportType::~CHGOptionsReportType() = default;

void CHGOptionsReportType::Reset() {
  CJaxtilReport::Reset();
  optionWord = 0;
}

bool CHGOptionsReportType::Read(std::istream& is) {
  if (!CBaseReport::Read(is)) return false;
  return zad::ReadLE(is, optionWord);
}

bool CHGOptionsReportType::Write(std::ostream& os) {
  if (!CBaseReport::Write(os)) return false;
  zad::WriteLE(os, optionWord);
  return os.good();
}

CReportDataItemBase* CHGOptionsReportType::AddSampleSections(CJaxtilSample& sample, CReportPageData& page,
                                                             CReportDataItemBase* anchor) {
  CReportDataItemBase* last = anchor;
  if (const CJaxtilSampleInfo* info = sample.GetJaxtilSampleInfo())
    if (CReportDataItemBase* item = info->AddExportTables(page, true, last)) last = item;
  if (const CJaxtilAnalysisCond* cond = sample.GetAnalysisCond()) {
    CReportItem* after = last ? static_cast<CReportItem*>(last) : &page;
    if (auto* heading = dynamic_cast<CReportDataItemBase*>(sample.AddReportHeader(IDS_CONDITIONS, &page, after)))
      last = heading;
    if (CReportDataItemBase* item = cond->AddExportTables(page, true, false, last)) last = item;
  }
  return last;
}

CReportDataItemBase* CHGOptionsReportType::BuildPage(unsigned, CJaxtilPreparedData& data, CReportPageData& page,
                                                     CReportDataItemBase* anchor) {
  // The document being reported holds the settings as the user sees them;
  // its file may be older or not exist at all.
  CJaxtilSample* open = data.GetSample();
  if (open && !data.OwnsSample()) return AddSampleSections(*open, page, anchor);
  // Without the document only the file can tell; a file that is not
  // there gives the defaults of a new sample, not its settings.
  const CFileSpec& file = data.GetFileSpec();
  const bool there = !file.IsEmpty() && file.FileExists();
  if (there && open && open->IsValid() && !open->IsReadFailed()) return AddSampleSections(*open, page, anchor);
  std::unique_ptr<CJaxtilSample> loaded(there ? CJaxtilSample::CreateAndLoad(file, HRX_REPORT) : nullptr);
  if (!loaded || !loaded->IsValid() || loaded->IsReadFailed()) {
    AddMessage(FormatStringId(IDS_NOT_READ, {file.GetCompactPath(100)}));
    return AddMessagesTable(page, anchor);
  }
  return AddSampleSections(*loaded, page, anchor);
}
