// NTarvex::CImportedAnalysis: one analysis run of the high-pressure
// volumetric line's data files (".HIsh", versions 5 to 7) with the helium
// free-space run of its helium file (same folder and stem, extension "HiHe",
// found whatever its letter case), read and reduced to an isotherm of
// absolute pressures (mmHg) and amounts adsorbed (cm3 STP), with the mean
// analysis temperature and the adsorptive's saturation pressure there.
//
// Gas properties (Z, molar mass, critical temperature, saturation pressure)
// come from the program's equations of state of its standard gases; an
// adsorptive without one is refused (status 4).
//
// Everything read is bounded by the file before it is trusted: run and group
// counts that the rest of the file cannot hold, records cut short and runs
// without points end the import with their status, never with a number that
// is not one.
#pragma once
#include <cstdint>
#include <istream>
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CGasAdsSample;
class CGasCompressibilityBase;

namespace NTarvex {

enum EStatus : int {
  kNotRead = 0,
  kMissing = 1,      // the file does not exist (no helium data: the import goes on)
  kDamaged = 2,      // run index past the runs, a count past the file, a record cut short
  kNoLibrary = 3,    // no gas properties for helium
  kUnknownGas = 4,   // no gas properties for the adsorptive
  kOldVersion = 5,   // file version below 5
  kComplete = 6,
  kUnreadable = 7,   // the file exists but cannot be opened
  kNoPoints = 8,     // the selected run holds no points
  kBadValues = 9,    // the run's values give no finite isotherm
};

enum : unsigned {
  IDS_FILE_DAMAGED = 6638,      // %s: compact path
  IDS_FILE_VERSION = 6639,      // %s: compact path, %d: version
  IDS_GAS_UNKNOWN = 6640,       // %s: adsorptive name
  IDS_NO_PROPERTIES = 6641,     // no gas properties
  IDS_FILE_UNREADABLE = 6642,   // %s: compact path
  IDS_RUN_EMPTY = 6643,         // %s: compact path
  IDS_RUN_BAD_VALUES = 6644,    // %s: compact path
  IDS_GAS_NO_LIBRARY = 13666,   // %s: adsorptive name; no library installed
  IDS_GAS_NOT_IN_LIBRARY = 13667,  // %s: adsorptive name; the library does not know it
  IDS_FROM_LIBRARY = 13668,     // %s: the library's fluid
};

// 273.15 as the files' single-precision constant.
inline constexpr double kCelsiusOffset = 273.1499938964844;
// bar per mmHg, as the gas-pressure unit's bar choice converts.
inline constexpr double kBarPerMmHg = 0.00133322;
// The dose reduction of version-6 files, per mmHg of the previous point.
inline constexpr double kVersion6Reduction = 1.3332237e-05;

inline double BarToMmHg(double bar) { return bar / kBarPerMmHg; }

struct SRunHeader {
  double temperature1 = 0;  // K
  double temperature2 = 0;  // K: the run temperature
  CStr timeText;
  CStr adsorptiveName;
  bool flag = false;
  double volume1 = 0;  // cm3
  double volume2 = 0;
};

// One point record of a run.
struct SData {
  bool extended = false;       // version 7 on: e0..e3 follow
  bool zeroCorrected = false;  // version 6 on
  double stemVolume = 0;
  int16_t i0 = 0, i1 = 0;
  double d[13] = {};
  double e[4] = {};

  static size_t SizeFor(bool extended) { return extended ? 140 : 108; }
  // Reads the record; temperatures stored in degrees C (d3 below 273.15) are
  // made K. False when the stream ended inside the record.
  bool Read(std::istream& in);

  // The free space of a helium point (cm3).
  double GetHeliumFreeSpace(const SRunHeader& h, CGasCompressibilityBase& helium) const;
  struct SDose {
    double pressure = 0;     // mmHg
    double dose = 0;         // cm3 STP
    double stemAmount = 0;   // cm3 STP
    double temperature = 0;  // K
  };
  SDose GetDoseAmounts(const SRunHeader& h, CGasCompressibilityBase& adsorptive) const;
};

// What one reading of a file yields.
struct SFileContents {
  CStr headerText1, headerText2;
  CStr dateText;
  int version = 0;
  CStr sampleText[4];
  double sampleMass = 0;
  int runCount = 0;
  double stemVolume = 0;
  SRunHeader run;  // the header of the run read last
  std::vector<std::shared_ptr<SData>> points;
};

// Reads run `run` of the file: one of the statuses above (1, 2, 5, 6, 7).
int ReadDataFile(const CFileSpec& file, uint16_t run, SFileContents& contents);
// The number of runs the file's header names (a stored count of 0 or less
// counts as one), at most as many as the rest of the file has room for; 1
// when the header cannot be read, so that the import of its first run says
// what is wrong with the file.
int RunCountOf(const CFileSpec& file);
// The runs the header counts (a stored count of 0 or less counts as one) and
// the whole runs the file holds, each run header with every group its count
// names; both 0 when the header cannot be read.
struct SRunCounts {
  int counted = 0;
  int held = 0;
};
SRunCounts RunCountsOf(const CFileSpec& file);
// The helium file of a data file: a file of the data file's folder named
// like it with the extension "HiHe", in any letter case; the name with that
// extension when the folder has none.
CFileSpec HeliumFileOf(const CFileSpec& dataFile);

class CImportedAnalysis {
 public:
  CImportedAnalysis(const CFileSpec& dataFile, uint16_t run);

  // The message of an import that did not complete; "" when it did.
  CStr GetImportErrorText(const CFileSpec& dataFile) const;
  bool IsComplete() const { return dataStatus_ == kComplete; }
  bool IsPoComputed() const { return poComputed_; }
  int GetDataStatus() const { return dataStatus_; }
  int GetHeliumStatus() const { return heliumStatus_; }

  uint16_t GetRunCount() const { return runCount_; }
  int GetFileVersion() const { return version_; }
  const std::vector<double>& GetPressures() const { return pressures_; }
  const std::vector<double>& GetQuantities() const { return quantities_; }
  uint32_t GetHighestPressureIndex() const { return highest_; }
  double GetMaxPressure() const { return highest_ < pressures_.size() ? pressures_[highest_] : 0.0; }
  CStr GetAdsorptiveName() const { return adsorptiveName_; }
  // The mnemonic of the gas whose properties served ("" before they did).
  CStr GetAdsorptiveMnemonic() const { return mnemonic_; }
  CStr GetSampleText1() const { return sampleText1_; }
  CStr GetSampleText2() const { return sampleText2_; }
  CStr GetHeaderText2() const { return headerText2_; }
  int64_t GetStartTime() const { return startTime_; }
  double GetStemVolume() const { return stemVolume_; }
  double GetSampleMass() const { return sampleMass_; }
  double GetFreeSpace1() const { return freeSpace1_; }
  double GetFreeSpace2() const { return freeSpace2_; }
  double GetSaturationPressure() const { return saturationPressure_; }
  double GetAnalysisTemperature() const { return analysisTemperature_; }
  double GetHeliumRunTemperature() const { return heliumTemperature_; }
  double GetMolarMass() const { return molarMass_; }
  // Where the gas properties came from: the program's own equations of
  // state, or the reference property library (then its fluid).
  bool UsesPropertyLibrary() const { return !libraryFluid_.IsEmpty(); }
  CStr GetPropertySourceText() const;

 private:
  std::vector<double> pressures_;
  std::vector<double> quantities_;
  int heliumStatus_ = kNotRead;
  int dataStatus_ = kNotRead;
  uint16_t run_ = 0;
  uint16_t runCount_ = 0;
  int version_ = 0;
  double sampleMass_ = 1.0;
  CStr headerText2_, sampleText2_, sampleText1_, adsorptiveName_, mnemonic_;
  int64_t startTime_ = 0;
  double stemVolume_ = 0;
  double freeSpace1_ = 0, freeSpace2_ = 0;
  double saturationPressure_ = 760.0;
  uint32_t highest_ = 0;
  double analysisTemperature_ = kCelsiusOffset;
  double heliumTemperature_ = 298.0;
  double molarMass_ = 1.0;
  bool poComputed_ = false;
  bool libraryInstalled_ = false;
  CStr libraryFluid_;
};

// Seconds since 1970 of the file's date text (month-day-year) and the run's
// time text (hours:minutes:seconds) as local time; 0 when negative.
int64_t StartTimeOf(const CStr& dateText, const CStr& timeText);

// Fills a new sample from run `run` of the data file: texts and mass, the
// adsorptive, the conditions' free spaces, Po and temperature, the collected
// free space, Po and temperature, the isotherm (adsorption up to the highest
// pressure) and its start time, and the report selection. An import that
// does not complete appends its text to messages and leaves the sample as
// it was (false).
bool ImportIntoSample(CGasAdsSample& sample, CStr& messages, const CFileSpec& dataFile, uint16_t run = 0);

}  // namespace NTarvex
