// The reflection data of the options, sample-log, validation and
// manufacturing isotherm report types (ReportTypesMeta.cpp).
#pragma once

void RegisterSelectionReportsMeta();
