// Profile files (INI files: "[section]" lines and "key=value" lines) read and
// written with the classic profile-file rules, so that files written by the
// program's earlier Windows installations keep their meaning:
//   - section and key names compare without regard to case; the first section
//     of a name is the one searched, and its first key of a name wins;
//   - blanks around names and values are dropped, and a value enclosed in a
//     matching pair of quotes (' or ") is read without them;
//   - a line without "=" is a key without value (read as ""), so comment lines
//     (";...") never match a key; lines before the first section belong to the
//     section with the empty name;
//   - a text read into a buffer of n characters keeps at most n - 1 of them;
//   - an integer is read from the leading decimal digits, with an optional sign.
// Every read goes to the file (no cache). A write changes only the line of its
// key (or adds one) and keeps every other line, the file's encoding (UTF-8,
// with or without a byte-order mark, or UTF-16 with one; an old 8-bit file is
// rewritten as UTF-8) and its line ends, and replaces the file atomically.
// Names that a later read could not find again (with "=", "[", "]" or a line
// break) and values with a line break are refused rather than written.
#pragma once
#include <cstdint>
#include <utility>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

namespace NProfile {

// The key's text, at most size - 1 characters, or the default (without its
// trailing blanks, cut likewise) when the file, the section or the key is
// missing. Answers the number of characters stored in out. size <= 0 gives "".
int GetString(const CFileSpec& file, const CStr& section, const CStr& key, const CStr& def, CStr& out,
              int size);
// The key's integer: optional blanks, an optional sign and the decimal digits
// that follow (0 when there are none; kept within the 32-bit range). The
// default when the key or the file is missing or the value is empty.
int32_t GetInt(const CFileSpec& file, const CStr& section, const CStr& key, int32_t def);
// Writes the text under the key, creating the section, the key and the file as
// needed. False when the file cannot be written (read-only, folder missing) or
// the section, key or value cannot be stored as a profile-file line.
bool WriteString(const CFileSpec& file, const CStr& section, const CStr& key, const CStr& value);
// Writes several keys of one section (key, text) as successive WriteString
// calls would leave the file, with one read and one replacement of it. A key
// that cannot be stored is refused and the others are written; false then, or
// when the file cannot be written.
bool WriteStrings(const CFileSpec& file, const CStr& section, const std::vector<std::pair<CStr, CStr>>& entries);
// Removes the key (its first occurrence in the section); true when the file
// was changed or did not hold the key.
bool DeleteKey(const CFileSpec& file, const CStr& section, const CStr& key);
// Names of the sections, and of the keys of one section, in file order.
std::vector<CStr> GetSectionNames(const CFileSpec& file);
std::vector<CStr> GetKeyNames(const CFileSpec& file, const CStr& section);

// The integer rule of GetInt on a text (for callers that read the text first).
int32_t ParseLeadingInt(const CStr& text, bool& any);

// While one lives (scopes nest), the profile files written are changed in
// memory: each file is read once, the reads of this process see the writes,
// and each file changed is replaced once (atomically, as always) when the
// outermost scope ends. A close that stores settings key by key from many
// places replaces the file once instead of a dozen times, each replacement
// waiting for the disk. A write answers false as before when the file may
// not be replaced; a replacement that fails at the end leaves the file as it
// was.
class CWritesTogether {
 public:
  CWritesTogether();
  ~CWritesTogether();
  CWritesTogether(const CWritesTogether&) = delete;
  CWritesTogether& operator=(const CWritesTogether&) = delete;
};

}  // namespace NProfile

enum : unsigned { IDS_SETTINGS_REFUSED = 10600 };
