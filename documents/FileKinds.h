// The file-kind table: every kind of file that the program opens, saves,
// imports or exports, with its wildcard pattern (which gives its extension),
// the string id of its filter description and, for the component files of
// samples, the small file-type number (0-12) by which editors ask for the
// pattern of analysis-condition files, sample-tube files and so on. Built
// once during static initialisation; read-only afterwards. Look-ups scan the
// rows in table order and answer the first match, or the first row.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

struct SFileKindRow {
  int32_t kind = 0;
  CStr pattern;
  int32_t textId = -1;
  int32_t fileType = 13;
};

enum EFileType : int32_t {
  FILETYPE_ADSORPTIVE = 0,
  FILETYPE_ANALYSIS_CONDITIONS = 1,
  FILETYPE_DEGAS_CONDITIONS = 2,
  FILETYPE_METHOD = 3,
  FILETYPE_REPORT_OPTIONS = 4,
  FILETYPE_SAMPLE = 5,
  FILETYPE_PENETROMETER = 6,
  FILETYPE_MATERIAL = 7,
  FILETYPE_SAMPLE_TUBE = 8,
  FILETYPE_SPC = 9,
  FILETYPE_CUP = 10,
  FILETYPE_LIQUID = 11,
  FILETYPE_NOTEBOOK = 12,
  FILETYPE_NONE = 13,
};

const std::vector<SFileKindRow>& GetFileKindTable();
const SFileKindRow& FindFileKindRowByKind(int32_t kind);
const SFileKindRow& FindFileKindRow(int32_t fileType);
const SFileKindRow& FindFileKindByPath(const CFileSpec& path);
// The kinds a sample of this record type is also written as (its method
// file, "*.MTH"); none for a type without a method.
std::vector<int32_t> MethodKindsOfSample(uint16_t sampleTypeId);

// The filter list of a file selector: adds (description, pattern), ignoring a
// pair that is already there.
using FileFilterAdder = std::function<void(const CStr& description, const CStr& pattern)>;
// For kinds 1 to 65 only: the row's description text and pattern.
void AddFileKindFilter(const FileFilterAdder& add, int32_t kind);

// The default folder of a file kind: a directory kind of the file subsystem
// (1 samples, 2 methods, 3 service scripts, 7 parameter files, 10 start
// folder, 11 reference files, 16 user scripts, 18 mass-spectrometer data,
// 21 SPC, 22 notebooks), 0 when the kind has none.
int32_t DirectoryKindOfFileKind(int32_t kind);

// The status choices of the file selector: string id, status bit (-1 ends).
struct SStatusChoiceRow {
  uint32_t textId = 0;
  int32_t bit = -1;
};
const std::vector<SStatusChoiceRow>& GetStatusChoiceRows();
