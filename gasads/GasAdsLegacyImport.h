// Filling a gas-adsorption sample from the data files of older instruments
// and programs: the dispatcher recognises the file by its extension (".MGD",
// ".HIsh") or the first two letters of its name ("SI", "SM", "SK"), reads the
// raw record and hands it to the sample's records in a fixed order.
//
// Every count and gas index of a record is checked against the record and
// its gas table before any record of the sample is touched: a damaged record
// is refused with a message and the sample stays as it was.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

class CGasAdsSample;

namespace NGasAdsLegacyImport {

enum : unsigned {
  IDS_CANNOT_READ = 1794,
  IDS_NOT_IMPORTABLE = 6603,   // %s: the compact path
  IDS_RECORD_DAMAGED = 6604,   // %s: the compact path
  IDS_HELIUM_NOT_READ = 6605,  // %s: the compact path
};

constexpr size_t kMgdBytes = 19604;
constexpr size_t kSampleRecordBytes = 3072;
constexpr uint8_t kStateUnreadable = 127;

enum class EKind { kNone, kMgd, kHelium, kSI, kSM, kSK };
// The format a file name names, in the order the tests are made.
EKind KindOf(const CFileSpec& source);
// The format the import takes a source in: ".MGD" and ".HIsh" by their
// extension; a file whose text holds a text-isotherm header line is a text
// isotherm (kNone) whatever its name, so that "SiO2.txt" is not taken for an
// older SI sample file; only other files are named by their first letters.
EKind ImportKindOf(const CFileSpec& source);
// The offsets of the lines of the text that the text-isotherm header parser
// accepts: each starts an isotherm (a header line longer than the format
// allows is none).
std::vector<size_t> TextIsothermHeaderStarts(std::string_view text);

// Result: 0 when nothing was imported (a file of no known format, one that
// cannot be read, a damaged record: the reason is appended to messages), 1
// when the sample took the file (messages may then hold notices, such as a
// gas the file names only as "Other"). Nothing is shown. For a ".HIsh" file
// the flag is the run to import (from 0); the other formats ignore it.
uint16_t ImportLegacyFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source, int flag = 0);

bool ImportMgdFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source);
bool ImportSiFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source);
bool ImportSmFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source);
bool ImportSkFile(CGasAdsSample& sample, CStr& messages, const CFileSpec& source);

// The 3,072-byte record of an older sample file; byte 0 is 127 when the file
// could not be opened or is shorter than the record.
std::string ReadLegacySampleRecord(const CFileSpec& source);

// The mean of the Po readings of a record: 0 without readings or with a
// count of 0 or less. The readings lie in [valuesAt, valuesEnd); damaged is
// set when the count runs past them (the mean is then taken over the
// readings there are).
double MeanPo(std::span<const uint8_t> record, size_t presentAt, size_t countAt, size_t valuesAt, size_t valuesEnd,
              bool& damaged);

}  // namespace NGasAdsLegacyImport
