// The rules of the file selector's own list, apart from its window: the
// listed entries, the columns shown and the content each sorts by, the sort
// comparison, the status filter and the status choices of the combo (with
// the statuses it hides from the listing).
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "core/Str.h"
#include "documents/FAttrDatabase.h"
#include "documents/FAttrGroup.h"

struct SFileSelectorEntry : SFileListEntry {
  uint8_t selected = 0;
  CStr statusText;
  SFileSelectorEntry() = default;
  explicit SFileSelectorEntry(const SFileListEntry& e) : SFileListEntry(e) {}
};

// Content keys of the columns (the sort keys): 1 file name, 2 sample id,
// 3 modification time, 4 status, 5 application name, 6 description.
enum EFileColumnKey : int {
  FILECOL_NAME = 1,
  FILECOL_SAMPLE_ID = 2,
  FILECOL_DATE = 3,
  FILECOL_STATUS = 4,
  FILECOL_APPLICATION = 5,
  FILECOL_DESCRIPTION = 6,
};

struct SFileColumn {
  int key;
  unsigned titleId;
  int widthLetters;  // in widths of the letter "H"
};
// The columns in the order they are shown.
std::vector<SFileColumn> GetFileColumns(bool status, bool application, bool description);

// Whether a sorts before b for the content key; a negative key sorts
// descending. Unknown keys keep the order.
bool FileEntryBefore(const SFileSelectorEntry& a, const SFileSelectorEntry& b, int key);
void SortFileEntries(std::vector<const SFileSelectorEntry*>& entries, int key);

// Porosimetry files keep statuses 16 and 32 as 256 and 512.
int32_t MapPorosimetryStatus(int32_t status);

// Whether the list shows an entry under the chosen status filter value
// (0 any). Status 128 (hidden files) shows only when the filter asks for it.
bool PassesStatusFilter(int32_t status, int32_t filterValue);
// The status a filter test uses when the allowed-status mask reaches above
// 255: attribute 3 as the file has it, with the porosimetry texts "16" and
// "32" read as 256 and 512.
int32_t WideStatusOf(const CStr& attribute3, const CStr& appName);

// The status combo for an allowed-status mask (0 allows all): its items
// (text, value) in table order, the index to preselect (the any-status row),
// and the statuses that must not be listed at all.
struct SStatusChoices {
  std::vector<std::pair<CStr, int32_t>> items;
  int preselect = -1;
  std::vector<SFileKind> exclusions;
};
SStatusChoices BuildStatusChoices(uint32_t allowedMask);
// The status text of an entry's status: the first table row whose value
// equals it, after the porosimetry mapping for a file whose application
// name (attribute 0) is a porosimetry one.
CStr StatusTextOf(int32_t status, const CStr& appName);
