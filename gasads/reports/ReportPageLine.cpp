#include "gasads/reports/ReportPageLine.h"

#include "reports/framework/FormattedText.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTableData.h"

CReportTextData* AddPageLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after, const CRect4& rect,
                             bool centred) {
  CReportTextData* line = page.AddText();
  line->SetText(CFormattedText(text));
  line->SetRect(rect, true);
  if (centred) line->Center();
  if (after) line->PlaceAfter(after, 6);
  else line->ClearAnchor();
  return line;
}
