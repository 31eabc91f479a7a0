// The report types of the porosimetry report list that compare cycles or
// print the sample's records: pore-throat ratio, Reverberi, the
// user-defined (Python) report, the options report and the sample log.
#pragma once

// Every report list built from then on holds them at their positions.
void InstallHgCycleReportTypes();

// The reflection of their stored options (once per process).
void RegisterHgCycleReportMeta();
