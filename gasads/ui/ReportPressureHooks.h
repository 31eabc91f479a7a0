// The report pressures of a report's options (the Report Pressures button of
// its form, dialog or interactive editor), installed for the family: the
// range and, per collected point, whether this report uses it. The user
// edits copies; OK writes back the range and this report's exclusion bit of
// each point of the sample's collected data, Cancel changes nothing.
#pragma once

class CBETReportType;
class CGasAdsSample;
class CReportType;
namespace plat {
class Window;
}

void InstallGasAdsReportPressureHooks();

// The sample whose record holds the report type (null for a report-options
// file or a report of no sample).
CGasAdsSample* FindReportSample(const CReportType& report);

// The BET variant, with the interpolation table and its use flag; true on OK.
bool RunBETReportPressures(CBETReportType& bet, plat::Window* parent);
