#include "adsorptive/MassSpecTable.h"

#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "documents/DocumentShell.h"
#include "platform/FileSystem.h"

namespace {

constexpr size_t kMaxLine = 255;
constexpr uint64_t kMaxDefaultsBytes = 4u << 20;

std::unique_ptr<CMassSpecTable>& Library() {
  static std::unique_ptr<CMassSpecTable> library;
  return library;
}

// The next line (without its end), at most kMaxLine characters of it as
// fgets would hand them on; false at the end of the text.
bool NextLine(std::string_view text, size_t& at, std::string_view& line) {
  if (at >= text.size()) return false;
  size_t end = text.find('\n', at);
  if (end == std::string_view::npos) end = text.size();
  line = text.substr(at, end - at);
  at = end + 1;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  if (line.size() > kMaxLine) line = line.substr(0, kMaxLine);
  return true;
}

std::vector<std::string_view> SplitTabs(std::string_view line) {
  std::vector<std::string_view> fields;
  size_t start = 0;
  while (start <= line.size()) {
    size_t tab = line.find('\t', start);
    if (tab == std::string_view::npos) tab = line.size();
    fields.push_back(line.substr(start, tab - start));
    start = tab + 1;
  }
  // Like strtok, empty fields are no fields.
  std::vector<std::string_view> kept;
  for (std::string_view f : fields)
    if (!f.empty()) kept.push_back(f);
  return kept;
}

// A number at the start of the field, as "%lf" takes one (leading blanks
// skipped, the rest of the field ignored), never through the user's locale.
bool LeadingNumber(std::string_view field, double& out) {
  size_t i = 0;
  while (i < field.size() && (field[i] == ' ' || field[i] == '\v' || field[i] == '\f')) ++i;
  if (i < field.size() && field[i] == '+') ++i;
  const char* first = field.data() + i;
  const auto [end, ec] = std::from_chars(first, field.data() + field.size(), out);
  // "nan" and "inf" name no peak.
  return ec == std::errc() && end != first && std::isfinite(out);
}

// Up to ten numbers from the fields from `from` on; how many were read.
size_t ReadTen(const std::vector<std::string_view>& fields, size_t from, CNumVector<double>& into) {
  size_t n = 0;
  for (size_t i = from; i < fields.size() && n < SMassSpecTableEntry::kPeaks; ++i) {
    double v = 0;
    if (!LeadingNumber(fields[i], v)) break;
    into[n++] = v;
  }
  return n;
}

}  // namespace

void ReadMassSpecDefaults(std::string_view text, CMassSpecList& list) {
  size_t at = 0;
  std::string_view line;
  while (NextLine(text, at, line)) {
    const std::vector<std::string_view> fields = SplitTabs(line);
    if (fields.empty()) return;
    if (fields[0].front() == '#') continue;
    SMassSpecTableEntry entry;
    entry.name = CStr(std::string(fields[0]).c_str());  // 8-bit text of the ANSI code page
    if (ReadTen(fields, 1, entry.masses) < SMassSpecTableEntry::kPeaks) {
      NextLine(text, at, line);  // its intensities go with it
      return;
    }
    if (!NextLine(text, at, line)) return;
    if (ReadTen(SplitTabs(line), 0, entry.intensities) < SMassSpecTableEntry::kPeaks) return;
    list.AddOrReplace(entry);
  }
}

CMassSpecTable::CMassSpecTable(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Register();
}

void CMassSpecTable::LoadDefaults() {
  list_.Clear();
  CFileSpec defaults = GetFileSpec();
  if (defaults.IsEmpty()) return;
  defaults.SetFileName(CStr(u"MS-GAS.DEF"));
  std::string text;
  if (plat::ReadFile(defaults.NativePath(), text, kMaxDefaultsBytes) != 0) return;
  ReadMassSpecDefaults(text, list_);
}

const SMassSpecTableEntry& CMassSpecTable::FindByName(const SMassSpecTableEntry& entry) const {
  return list_.GetAt(list_.IndexOf(entry));
}

CMassSpecTable& GetMassSpecTable() {
  if (Library()) return *Library();
  CFileSpec path;
  const CFileSpec dataDir = GetDocumentShell().GetDataDir();
  if (dataDir.GetFolder().IsEmpty()) {
    // No data folder: an empty library, and no file made in whatever folder
    // the program happens to run in.
    Library() = std::make_unique<CMassSpecTable>(CFileSpec(), HRX_EDIT);
    return *Library();
  }
  path.SetFolder(dataDir.GetFolder());
  path.SetFileName(CStr(u"MS-GAS.DAT"));
  Library() = std::make_unique<CMassSpecTable>(path, HRX_EDIT);
  CMassSpecTable& table = *Library();
  // A file without a readable library resets the record: the defaults file.
  if (!table.Load(CFileSpec(), HRX_READER)) table.LoadDefaults();
  table.SaveAs(CFileSpec());
  return table;
}

void ResetMassSpecTableForTests() { Library().reset(); }
