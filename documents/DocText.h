// Texts of the document layer built from string-table entries with
// printf-style placeholders (%s, %d). A text whose placeholders do not fit
// its arguments still gives what it can (core/FormatText.h), never an error.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <variant>

#include "core/Str.h"

using SDocTextArg = std::variant<CStr, int64_t>;

CStr FormatStringId(unsigned id, std::initializer_list<SDocTextArg> args);
CStr FormatText(const CStr& pattern, std::initializer_list<SDocTextArg> args);
