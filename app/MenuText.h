// The lines of "menu.txt", the user's extra entries of the last menu: each
// line an entry "label, path" (the path relative to the file's folder,
// backslashes as stored), a submenu title (no comma), a blank line that
// ends the submenu, an empty line or a "#" comment. Reading stops at a line
// longer than a line may be.
#pragma once
#include <istream>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"

namespace NMenuText {

struct SLine {
  enum EKind { kTitle, kEnd, kEntry };
  EKind kind = kEnd;
  CStr text;       // the title, or the entry's label
  CFileSpec file;  // the entry's file, whether or not it exists
};

inline constexpr size_t kMaxLineLength = 4094;

std::vector<SLine> Parse(std::istream& in, const CFileSpec& menuFile);

}  // namespace NMenuText
