// SHOAFileData and ReadHOAFile: the text files (*.HOA) in which an older
// heat-of-adsorption report kept its whole state: the isostere loadings, the
// sample files that supply the isotherms with the mask of the isosteres each
// one takes part in, some values kept only to be faithful to the file, and
// the three output choices. The gas-adsorption layout (report-list id 115)
// ends after the output block; the static-chemisorption layout adds two
// set flags.
//
// The reader trusts nothing in the file: numbers are read by the "C" rules
// whatever the user's locale, a count must fit in what is left of the file,
// at most 1000 loadings are taken, path and text lines are read whole, and
// a file that ends early or holds a damaged item fails as a whole with one
// message, so that nothing is imported from it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

struct SHOAFileData {
  std::vector<double> loadings;
  std::vector<CFileSpec> sampleFiles;
  std::vector<CStr> inclusionMasks;  // '1': the isotherm takes part in isostere j
  std::vector<double> entryValues;
  int16_t extraWordB = 0;
  CStr secondText;
  double extraValueC = 0;
  double extraValueD = 0;
  int16_t extraWordA = 0;
  CStr firstText;
  int16_t showTable = 1;
  int16_t showIsosteresGraph = 1;
  int16_t showHeatGraph = 1;
  uint32_t extraCountE = 0;
  uint32_t extraCountF = 0;
  int16_t firstSetFlag = 0;
  int16_t secondSetFlag = 0;
};

enum : unsigned { IDS_HOA_READ_FAILED = 7198 };

constexpr size_t kMaxHOALoadings = 1000;
// The loading of a file without any (the quantity-adsorbed format's default).
constexpr double kHOADefaultLoading = 0.0001;
// Files larger than this are no state files of the report.
constexpr size_t kMaxHOAFileBytes = 64u << 20;

// Reads the file into `contents` (its vectors are appended to). False with
// the reason in `error` when the file cannot be read or is damaged; then
// `contents` is left as it was.
bool ReadHOAFile(const CFileSpec& path, SHOAFileData& contents, bool withSetFlags, CStr* error = nullptr);
// The same over the file's bytes.
bool ParseHOAText(const std::string& text, SHOAFileData& contents, bool withSetFlags, CStr* error = nullptr);
