// The static-chemisorption family's report list (list 501): one prototype
// of every report type of the family, in the order of their list ids; the
// report options of each sample hold clones.
#pragma once

class CFileSubsystem;
class CFileSpec;

// False (and a message) when a prototype cannot be made.
bool RegisterChemStatReportTypes(CFileSubsystem& files, const CFileSpec& defaultFile);
