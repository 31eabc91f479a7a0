// The label helpers the reflection data of the report types share: a label
// of a string id, labels with parenthesised parts, and the text of an
// enumeration value given by its labels in value order.
#pragma once
#include <vector>

#include "core/Meta.h"

namespace NReportMeta {

using L = NMeta::SMemberLabel;

// The text of a value that lies outside its enumeration's labels.
constexpr unsigned short kOutsideTable = 10400;

inline L Id(unsigned short id) { return L(id); }
inline L Paren(unsigned short a, unsigned short b) { return NMeta::ParenLabel(L(a), L(b)); }
inline L Paren(unsigned short a, unsigned short b, unsigned short c) {
  return NMeta::ParenLabel(L(a), NMeta::CommaLabel(L(b), L(c)));
}

// The text of value v of an enumeration given by its labels in value order.
inline CStr EnumText(const std::vector<L>& labels, long long v) {
  if (v < 0 || v >= static_cast<long long>(labels.size())) return CStr(static_cast<unsigned>(kOutsideTable));
  return labels[static_cast<size_t>(v)]();
}

}  // namespace NReportMeta
