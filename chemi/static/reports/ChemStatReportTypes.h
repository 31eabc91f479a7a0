// The static-chemisorption family's report list (list 501): one prototype
// of every report type of the family (isotherm, difference, Sinfelt,
// Langmuir, Freundlich, Temkin, user-defined, options, sample log, manual
// isotherm); the report options of each sample hold
// clones, and a point's exclusion bits are numbered in this order.
#pragma once

class CFileSubsystem;
class CFileSpec;

// False (and a message) when a prototype cannot be made: the types before
// it stay in the list, the ones after it are not made.
bool RegisterChemStatReportTypes(CFileSubsystem& files, const CFileSpec& defaultFile);
