#include "gasads/Backfill.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

CGasAdsAnalysisBackf::CGasAdsAnalysisBackf(CCoordSubset* link, CTermBackfillAdsorptiveData* adsorptive)
    : CLinkSubsetOptions(link), adsorptive_(adsorptive) {
  InitNew();
}

void CGasAdsAnalysisBackf::InitNew() {
  BackfillOption = 1;
  BackfillEnabled = 1;
  GasName = CStr(u"N2");
}

bool CGasAdsAnalysisBackf::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  uint16_t option = 0, enabled = 0;
  if (!ReadLE(is, option) || !ReadLE(is, enabled)) return false;
  CStr name;
  if (v <= 1) {
    uint16_t word = 0;
    if (!ReadLE(is, word)) return false;
    name = GasNameFromWord(word);
  } else if (v == 2) {
    name.ReadAnsi(is, 16);
  } else {
    name.Read(is);
  }
  if (!is.good()) return false;
  BackfillOption = option;
  BackfillEnabled = enabled;
  GasName = name;
  return true;
}

bool CGasAdsAnalysisBackf::Write(std::ostream& os) {
  WriteLE(os, BackfillOption);
  WriteLE(os, BackfillEnabled);
  GasName.Write(os);
  return os.good();
}

CReportDataItemBase* CGasAdsAnalysisBackf::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                          bool showLabels) const {
  const bool o1046 = GetSubsetOptions().IsOn(1046);
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page,
                                                 CFormattedText(CStr(o1046 ? IDS_TITLE_ADSORPTIVE : IDS_TITLE)), 75, 775);
  if (!o1046) t->AddBoolRow(IDS_OPTION, BackfillOption != 0);
  t->AddBoolRow(IDS_ENABLED, BackfillEnabled != 0);
  if (BackfillEnabled)
    t->AddIdRow(IDS_GAS, o1046 ? (adsorptive_ ? adsorptive_->GetDescription() : CStr()) : GasName);
  return t->GetItem(after);
}
