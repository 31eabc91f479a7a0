// The adsorptive interchange file ("*.FPI"): the properties of one adsorptive
// as a JSON object behind a digest line. The import accepts a file only when
// its first line is the salted digest of the rest (a protected data file) and
// leaves the record either fully updated from it or exactly as it was. The
// export writes the JSON text alone (pretty-printed, CR LF, no byte-order
// mark): the program does not sign files, so its own exports are refused by
// its import until someone with the salt signs them.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <rapidjson/fwd.h>

#include "core/FileSpec.h"
#include "core/Str.h"

class CAdsorptiveDataSubset;
struct SAdsorptiveData;

// Message ids of the interchange file (texts in resources/adsorptive2.rc).
enum : unsigned {
  IDS_FPI_UNREADABLE = 3794,        // path: missing, unreadable, digest wrong or empty
  IDS_FPI_SYNTAX = 3795,            // path, parser text, byte offset
  IDS_FPI_TYPE = 3796,              // key or index, expected type
  IDS_FPI_MISSING = 3797,           // key
  IDS_FPI_NOT_ALLOWED = 3798,       // key
  IDS_FPI_NOT_OBJECT = 3799,
  IDS_FPI_VERSION = 3800,           // version text
  IDS_FPI_METHOD = 3801,            // method text
  IDS_FPI_ANTOINE_COUNT = 3802,     // element count
  IDS_FPI_RANGE_COUNT = 3803,       // element count
  IDS_FPI_COLUMN_LENGTH = 3804,     // key
  IDS_FPI_ROW_COUNT = 3805,         // row count
  IDS_FPI_ROW_LENGTH = 3806,        // 1-based row number
  IDS_FPI_COMPONENT_COUNT = 3807,   // element count
  IDS_FPI_NO_ACTIVE_GAS = 3808,
  IDS_FPI_UNKNOWN_COMPONENT = 3809, // name
  IDS_FPI_INTENSITY = 3810,         // intensity text
  IDS_FPI_NO_BASE_PEAK = 3811,
  IDS_FPI_OUT_OF_RANGE = 3830,      // value, key, lowest, highest
  IDS_FPI_BLEND_OVER_100 = 3831,    // sum of the concentrations
  IDS_FPI_EXPORT_OPEN = 3832,       // path, error code
  IDS_FPI_NOT_FINITE = 3833,        // member
  IDS_FPI_IMPORT_TITLE = 3242,
  IDS_FPI_EXPORT_TITLE = 3243,
  IDS_FPI_IMPORT_ACTION = 2421,
};

// A message id with its arguments in order; id 0 is success.
struct SFpiMessage {
  unsigned id = 0;
  std::vector<CStr> args;
  bool Ok() const { return id == 0; }
  // The message text with its arguments filled in.
  CStr Text() const;
};

// Finds the adsorptive property file whose cached name (attribute 4) is the
// text, in the adsorptive folder, without opening any file.
CFileSpec FindAdsorptiveFileByName(const CStr& name);

// Reads the JSON object into the record. Blend files are read only when
// readBlends is set (the form has both component combos). Throws nothing:
// on a reader error the record is restored and the message returned.
SFpiMessage ReadInterchangeJson(std::string_view json, SAdsorptiveData& data, bool readBlends = true);

// The whole import: digest check with the salt, parse, read. On success the
// record's reference-fluid text becomes the file's name and, for a pure gas,
// the active-gas concentration 0.
SFpiMessage ImportInterchangeFile(const CFileSpec& file, CAdsorptiveDataSubset& record, std::string_view salt,
                                  bool readBlends = true);

// The JSON document of the record (common part, then composition or the pure
// gas's properties); notePath is the file named in the "note".
void BuildInterchangeDocument(rapidjson::Document& doc, const CAdsorptiveDataSubset& record);
// The pretty-printed file text (indent 2, CR LF, no final line end); a
// message naming the first member that is not a finite number instead.
SFpiMessage FormatInterchangeText(const CAdsorptiveDataSubset& record, std::string& out);
// Writes the file beside the target and renames it into place. A record
// without compressibility table exports nothing (kind = 0 with no file):
// wrote reports whether a file was written.
SFpiMessage ExportInterchangeFile(const CFileSpec& file, const CAdsorptiveDataSubset& record, bool* wrote = nullptr);
