// A line of text on a report page: the notes and messages the report types
// place between their tables and graphs.
#pragma once

class CReportDataItemBase;
class CReportPageData;
class CReportTextData;
class CStr;
struct CRect4;

// The text in the rectangle given (a height of 0 fits the text), centred
// when asked, placed below `after`, or at the top of the page without one.
CReportTextData* AddPageLine(CReportPageData& page, const CStr& text, CReportDataItemBase* after, const CRect4& rect,
                             bool centred);
