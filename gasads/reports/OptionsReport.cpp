#include "gasads/reports/OptionsReport.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "core/Str.h"
#include "documents/SampleBase.h"
#include "gasads/GAD.h"
#include "gasads/GasAdsSample.h"
#include "reports/framework/Report.h"
#include "reports/framework/ReportModel.h"

namespace {

// A text of the legacy report-destination block: a CStr record, or an
// 80-byte narrow field.
void SkipOldText(std::istream& is) {
  CStr s;
  if (IsStrRecordNext(is)) s.Read(is);
  else s.ReadAnsi(is, 80);
}

// The legacy report-destination block: a byte, a u16 count n, a u16, a
// text, then n texts. A count the rest of the record cannot hold is damage.
bool SkipLegacyReportList(std::istream& is) {
  uint8_t b = 0;
  uint16_t n = 0, u = 0;
  if (!zad::ReadLE(is, b) || !zad::ReadLE(is, n) || !zad::ReadLE(is, u)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && static_cast<int64_t>(n) + 1 > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  SkipOldText(is);
  for (uint16_t i = 0; i < n && is; ++i) SkipOldText(is);
  return static_cast<bool>(is);
}

}  // namespace

CSampleBase* FirstSampleOf(const GADList& data) {
  GAD* gad = data.empty() ? nullptr : dynamic_cast<GAD*>(data[0].get());
  return gad ? gad->GetSample().GetSampleDocument() : nullptr;
}


bool WriteTextReportOutput(std::ostream& os, uint16_t value) {
  zad::WriteLE(os, value);
  return os.good();
}

bool DoInitTextReport(CReportType& report, const GADList& data) {
  if (static_cast<uint16_t>(data.size()) != 0) return true;
  report.AddNoDataError();
  return false;
}

// ---- options report --------------------------------------------------------

COptionsReportType::COptionsReportType(const CFileSpec& file, EHrxState state) : CReportType(file, state) {
  Reset();
  Register();
}

COptionsReportType::COptionsReportType(CCoordSubset* owner) : CReportType(owner) { Reset(); }

CReportTypeBase* COptionsReportType::Clone(CCoordSubset* owner) const { return new COptionsReportType(owner); }

bool COptionsReportType::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion() ? GetStoredVersion() : GetVersion();
  if (v < 3 && !ReadLegacyReportTitles(is)) return false;
  if (v == 1) {
    if (!SkipLegacyReportList(is)) return false;
  }
  zad::ReadLE(is, output[0]);
  return static_cast<bool>(is);
}

bool COptionsReportType::Write(std::ostream& os) { return WriteTextReportOutput(os, output[0]); }

CReportDataItemBase* COptionsReportType::BuildPage(uint16_t, CReportPageData& page, const GADList& data,
                                                   CReportDataItemBase* last) {
  auto* sample = dynamic_cast<CGasAdsSample*>(FirstSampleOf(data));
  if (!sample) return last;
  CReportItem* added = sample->AddOptionsReportBody(&page, sample->GetReportOptions(), last);
  auto* item = dynamic_cast<CReportDataItemBase*>(added);
  return item ? item : last;
}
