// The report tables of the adsorptive records: the adsorptive's parameter
// table (which rows depend on the instrument model's options) and the table
// of its saturation pressures.
#pragma once

struct SAdsorptiveData;
class CSubsetOptions;
class CReportItem;
class CReportPageData;

// The adsorptive's table after the anchor item (on the anchor's page, or on
// the page given when there is no anchor); with titleOnly only its first
// row. Without showLabels (an export with its headings and labels unticked)
// the rows keep their values and lose their labels, and the saturation
// table its title. Returns the last item added, or the anchor when nothing
// could be.
CReportItem* AddAdsorptiveReportTable(const SAdsorptiveData& data, CReportItem* anchor, CReportPageData* page,
                                      const CSubsetOptions& options, bool titleOnly, bool showLabels = true);
