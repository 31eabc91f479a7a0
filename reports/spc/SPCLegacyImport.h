// The older SPC data file ("SPC_DATA.dat" in the documents root, or
// "SPC_DATAHG.dat" for the porosimetry family of the program's own editions)
// kept a family's SPC settings as records of one file: the variable list
// (575), a regression graph (576), a control chart (577) and a PSD history
// (579). Opening SPC files converts each part once into its own "*.SPC" file
// ("<stem>_Regress", "_Control", "_PSDHistory" in the documents root's spc
// folder). The legacy file is only read.
//
// A part whose record cannot be read is not converted: the user is told and
// no target file is made, so the conversion runs again next time (a target
// holding default settings would hide the old ones for good).
#pragma once
#include <array>
#include <cstdint>
#include <iosfwd>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "reports/output/GraphAxisOptions.h"
#include "reports/spc/SPCGraphSet.h"

class CSPCSampleList;
class CReportDest;
class CSPCReportOpt;

enum : uint16_t {
  kOldVarListType = 575,
  kOldRegressionType = 576,
  kOldControlType = 577,
  kOldPSDHistoryType = 579,
};

enum : unsigned {
  IDS_SPC_LEGACY_REGRESSION_TITLE = 2287,
  IDS_SPC_LEGACY_CONTROL_TITLE = 2288,
  IDS_SPC_LEGACY_PSD_TITLE = 19840,
  IDS_SPC_LEGACY_UNREADABLE = 3749,  // %s the legacy file, %s the part's name
};

// What the common part of a legacy report record fills. The sample list and
// the destination are the target options' own: the legacy ones become the
// new document's.
struct SSPCLegacyRecord {
  int16_t wordA = 1;
  CStr textA;
  int16_t wordB = 0;
  CStr textB;
  double valueA = 0.2;
  double valueB = 2.5;
  int16_t tabularSelected = 0;
  int16_t recalculateAlways = 1;
  CSPCSampleList* sampleList = nullptr;
  CReportDest* destination = nullptr;
};

struct SSPCGraphSettings {
  uint16_t labelPoints = 0;
  CSPCGraphSet::SLegacySettings graph;  // sort, x and y variables, control data
  CGraphAxisOptions xAxis;
  std::array<CGraphAxisOptions, 3> yAxes;
};

// The documents root where the legacy file lies; installed by the program
// (the document shell's data folder when none is set).
void SetSPCDataDir(const CFileSpec& dataDir);
CFileSpec GetSPCDataDir();

CFileSpec MakeLegacySPCFileSpec(int32_t family);
bool LegacySPCFileExists(int32_t family);
// Whether the legacy file holds a record of that type at all.
bool LegacySPCRecordPresent(int32_t family, uint16_t typeId);

// The readers: true when the record was read.
std::vector<uint16_t> ReadOldVarListFile(int32_t family);
bool ReadOldRegressionFile(int32_t family, SSPCGraphSettings& settings, SSPCLegacyRecord& record);
bool ReadOldControlFile(int32_t family, SSPCGraphSettings& settings, SSPCLegacyRecord& record);
bool ReadOldPSDHistoryFile(std::array<uint16_t, 4>& words, SSPCLegacyRecord& record);
// The same readers over a record's body (behind its version byte).
bool ReadOldVarListBody(std::istream& is, std::vector<uint16_t>& ids);
bool ReadOldRegressionBody(std::istream& is, SSPCGraphSettings& settings, SSPCLegacyRecord& record);
bool ReadOldControlBody(std::istream& is, SSPCGraphSettings& settings, SSPCLegacyRecord& record);
bool ReadOldPSDHistoryBody(std::istream& is, std::array<uint16_t, 4>& words, SSPCLegacyRecord& record);

// The family-neutral import of one part into fresh options (the families'
// ImportLegacyPart calls it): the legacy variables, then the part's record,
// then its settings. False when the part's record could not be read; the
// options are then at their defaults. Part 2 is read only when psdWords is given.
bool ImportLegacySPCPart(CSPCReportOpt& options, int part, std::array<uint16_t, 4>* psdWords = nullptr);

// Converts one part of the family of a document type (580, 581, 598) when
// the spc folder exists, the target does not and the legacy file does.
// Answers whether a target file was written.
bool ConvertLegacySPCFile(uint16_t documentType, int part);
// The target file of a part (for the conversion and its callers).
CFileSpec LegacySPCTargetFile(int32_t family, int part);
