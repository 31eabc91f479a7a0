// The collected points of a porosimetry sample replaced by a text table from
// the clipboard or from a *.TXT file. A failed import is told to the user
// once, with its source, and leaves the points as they were; one that worked
// says how many points and segments came in.
#pragma once

class CJaxtilCollectedData;
class CFileSpec;

// Each answers the import's result code (CIntrusionTextImport: 0 done, 1
// done but cut at the run's limit, 3 no pairs or an unreadable file, 5 no
// header, 6 no text on the clipboard, 7 volumes per gram and no sample
// mass, 8 a volume unit per another unit than the gram), or kIntrusionImportNoPenetrometer when the data have no
// penetrometer to turn volumes into readings. Only 0 and 1 changed the
// points. sampleMass (g) turns volumes given per gram into the sample's.
inline constexpr int kIntrusionImportNoPenetrometer = -2;
int ImportIntrusionFromClipboard(CJaxtilCollectedData& data, double sampleMass);
int ImportIntrusionFromFile(CJaxtilCollectedData& data, const CFileSpec& file, double sampleMass);
inline bool IntrusionImportChangedPoints(int result) { return result == 0 || result == 1; }
