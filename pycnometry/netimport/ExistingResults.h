// What an earlier import left in the destination folder: per instrument
// model and serial the start times of the samples already written, read
// from the folder's attribute cache (model 13, serial 14, start time 12).
// Built on the UI thread before a run; the worker only reads its copy.
#pragma once
#include <cstdint>
#include <map>
#include <set>

#include "core/FileSpec.h"
#include "core/Str.h"

namespace NRestImport {

using ExistingResults = std::map<CStr, std::map<CStr, std::set<uint32_t>>>;

enum : uint16_t { kAttrModel = 13, kAttrSerial = 14 };

// The samples of the folder (a folder path). A file whose start time is
// missing, not a number, outside 32 bits or below 1 is not counted.
ExistingResults ScanExistingResults(const CStr& folder);
// The leading decimal number of a text as strtol reads it; false when there
// is none or it lies outside the signed 32-bit range.
bool ParseStartTime(const CStr& text, int32_t& value);

}  // namespace NRestImport
