#include "documents/ui/FileSelectorList.h"

#include <algorithm>

#include "documents/FAttrGroup.h"
#include "documents/ui/FileSelectParams.h"

std::vector<SFileColumn> GetFileColumns(bool status, bool application, bool description) {
  std::vector<SFileColumn> c = {{FILECOL_NAME, 1636, 13}, {FILECOL_SAMPLE_ID, 1637, 25}, {FILECOL_DATE, 1638, 15}};
  if (status) c.push_back({FILECOL_STATUS, 1639, 8});
  if (application) c.push_back({FILECOL_APPLICATION, 1640, 10});
  if (description) c.push_back({FILECOL_DESCRIPTION, 1641, 25});
  return c;
}

namespace {

// -1, 0, 1 by the content of the key (1..6); 0 for other keys.
int CompareBy(const SFileSelectorEntry& a, const SFileSelectorEntry& b, int key) {
  auto sign = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
  switch (key) {
    case FILECOL_NAME: return a.fileName.Collate(b.fileName);
    case FILECOL_SAMPLE_ID: return a.sampleId.Collate(b.sampleId);
    case FILECOL_DATE: return sign(a.timeStamp, b.timeStamp);
    case FILECOL_STATUS:
      return sign(static_cast<uint16_t>(a.status), static_cast<uint16_t>(b.status));
    case FILECOL_APPLICATION: return a.appName.Collate(b.appName);
    case FILECOL_DESCRIPTION: return a.info.Collate(b.info);
    default: return 0;
  }
}

}  // namespace

bool FileEntryBefore(const SFileSelectorEntry& a, const SFileSelectorEntry& b, int key) {
  // Descending is "b before a", not "not a before b": equal entries must not
  // both sort before each other, or the sort's order is undefined.
  int c = CompareBy(a, b, key > 0 ? key : -key);
  return key > 0 ? c < 0 : c > 0;
}

void SortFileEntries(std::vector<const SFileSelectorEntry*>& entries, int key) {
  std::stable_sort(entries.begin(), entries.end(),
                   [key](const SFileSelectorEntry* a, const SFileSelectorEntry* b) { return FileEntryBefore(*a, *b, key); });
}

int32_t MapPorosimetryStatus(int32_t status) {
  if (status == 256) return 16;
  if (status == 512) return 32;
  return status;
}

bool PassesStatusFilter(int32_t status, int32_t filterValue) {
  bool tested = status == 128 || (filterValue != 0 && filterValue != status);
  return !tested || (filterValue & status) != 0;
}

int32_t WideStatusOf(const CStr& attribute3, const CStr& appName) {
  const bool porosimetry = IsPorosimetryAppName(appName);
  if (porosimetry && attribute3.Std() == u"16") return 256;
  if (porosimetry && attribute3.Std() == u"32") return 512;
  int64_t v = 0;
  for (char16_t ch : attribute3.Std()) {
    if (ch < u'0' || ch > u'9') break;
    v = v * 10 + (ch - u'0');
    if (v > 0xFFFF) break;
  }
  return static_cast<int32_t>(v & 0xFFFF);
}

SStatusChoices BuildStatusChoices(uint32_t mask) {
  SStatusChoices out;
  const auto& table = GetStatusFilterTable();
  auto allowed = [mask](int32_t v) { return mask == 0 || (static_cast<uint32_t>(v) & mask) != 0; };
  int count = 0;
  for (const auto& r : table)
    if (r.value != 0 && r.value != -1 && allowed(r.value)) ++count;
  for (const auto& r : table) {
    if (r.value == 0) {
      if (count > 0) {
        if (out.preselect < 0) out.preselect = static_cast<int>(out.items.size());
        out.items.push_back({r.text, 0});
      }
    } else if (allowed(r.value)) {
      out.items.push_back({r.text, r.value});
    } else if (r.value != -1) {
      out.exclusions.push_back(SFileKind(FATTR_STATUS, CStr::FromUtf8(std::to_string(r.value))));
    }
  }
  return out;
}

CStr StatusTextOf(int32_t status, const CStr& appName) {
  // Only a porosimetry file's 256 and 512 stand for 16 and 32; in any other
  // file they are no status of the table.
  const bool porosimetry = IsPorosimetryAppName(appName);
  for (const auto& r : GetStatusFilterTable())
    if (porosimetry ? MapPorosimetryStatus(r.value) == MapPorosimetryStatus(status) : r.value == status) return r.text;
  return CStr();
}
