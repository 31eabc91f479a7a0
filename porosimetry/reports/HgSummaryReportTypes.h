// The report types of the summary family in the porosimetry report list:
// the summary (with the reports it reads its secondary results from), the
// porosimetry table, Mayer-Stowe, pore structure and fractal dimension.
#pragma once

// Every report list built from then on holds them at their positions; a
// list older than version 5 gives the pore-structure report the options
// its summary kept.
void InstallHgSummaryReportTypes();
