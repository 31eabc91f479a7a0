// Texts of the string table with %s placeholders filled in order; a
// placeholder count that does not match the arguments leaves the text as
// far as it could be filled, never throws.
#pragma once
#include <vector>

#include "core/Str.h"

CStr FormatStringId(unsigned id, const std::vector<CStr>& args);
CStr FormatPattern(const CStr& pattern, const std::vector<CStr>& args);
