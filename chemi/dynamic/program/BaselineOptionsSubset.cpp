#include "chemi/dynamic/program/BaselineOptionsSubset.h"

#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportTableData.h"
#include "reports/framework/ReportTables.h"

CBaselineOptionsSubset::CBaselineOptionsSubset(CCoordSubset* parent)
    : CCoordSubset(parent), options_(std::make_unique<CBaselineOptions>(MakePlainBaselineOptions())) {
  if (parent) CBaselineOptions::CreateForModel(*options_, *parent);
}

CReportDataItemBase* CBaselineOptionsSubset::AddOptionsTable(CReportPageData* page, bool titles,
                                                             CReportDataItemBase* last) const {
  if (!page) return last;
  auto t = CReportOptionsTable::CreateWithLabels(titles, page, CFormattedText(CStr(22757u)), 75, 775);
  const CBaselineOptions& o = *options_;
  t->AddIdRow(22758, CStr());
  t->AddIdRow(22761, o.GetSlope().FormatWithUnit());
  t->AddIdRow(22763, o.GetDurationStable().FormatWithUnit());
  t->AddIdRow(22759, CStr());
  t->AddIdRow(22762, o.GetAccelChange().FormatWithUnit());
  t->AddIdRow(22763, o.GetDurationChange().FormatWithUnit());
  t->AddIdRow(22760, CStr());
  t->AddIdRow(22762, o.GetAccelReturn().FormatWithUnit());
  t->AddIdRow(22763, o.GetDurationReturn().FormatWithUnit());
  return t->GetItem(last);
}
