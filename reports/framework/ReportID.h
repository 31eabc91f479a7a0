// ReportID: the report-list id of a report type, unique within a list:
// 100-128 gas adsorption, 1000-1011 static chemisorption, 2000-2020 dynamic
// chemisorption, 3000 and above the SPC reports (which have no label here).
#pragma once
#include <cstdint>

#include "core/Str.h"

using ReportID = uint16_t;

namespace NReportID {
enum : ReportID {
  kSummary = 100, kOptions = 101, kIsotherm = 102, kBET = 103, kLangmuir = 104, kTPlot = 105,
  kSampleLog = 112, kUserDefined = 124, kValidation = 122, kLastGasAds = 128,
};
}

// The name of a report-list id (string 10400 for ids without one).
CStr ReportIdLabel(ReportID id);
