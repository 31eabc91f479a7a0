// The report pressures of a report's options (the Report Pressures button of
// its form, dialog or interactive editor), installed for the family: the
// range and, per collected point, whether this report uses it. The user
// edits copies; OK writes back the range and this report's exclusion bit of
// each point of the sample's collected data, Cancel changes nothing.
#pragma once
#include <cstdint>


class CBETReportType;
class CPressureTable;
class CGasAdsSample;
class CReportType;
namespace plat {
class Window;
}

void InstallGasAdsReportPressureHooks();

// The sample whose record holds the report type (null for a report-options
// file or a report of no sample).
CGasAdsSample* FindReportSample(const CReportType& report);
// Whether the dialog shows the report's points in the high-pressure format:
// the sample's collected data come from an instrument of that kind (model
// option 8208) or from the special instrument.
bool HighRangePoints(const CReportType& report);

// The report pressures dialog over the report's own pressure range, its
// points and, for the reports that pass one (BET, Langmuir), the
// interpolation table with its use flag; true on OK (the exclusions are then
// in the sample).
bool EditGasAdsReportPressures(CReportType& report, plat::Window* parent, CPressureTable* table, uint16_t* useTable);
// The BET report's: its pressure range, points and interpolation table.
bool RunBETReportPressures(CBETReportType& bet, plat::Window* parent);
