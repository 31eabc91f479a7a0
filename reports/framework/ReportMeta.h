// Reflection helpers of the report records: fixed arrays held in std::array
// members, elements labelled by a function of their index.
#pragma once
#include <functional>

#include "core/Meta.h"
#include "core/FormatText.h"

namespace NReportMeta {

template <class T, size_t N>
NMeta::SMemberDesc ArrayMeta(const NMeta::SMemberLabel& label, int32_t offset, std::function<CStr(int)> indexLabel,
                             NMeta::TextConv<T> conv = {}) {
  std::vector<NMeta::SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i)
    elements.push_back(NMeta::MakeMemberMeta<T>(NMeta::SMemberLabel(), static_cast<int32_t>(i * sizeof(T)), conv));
  NMeta::SMemberDesc d;
  d.accessor = NMeta::GetMetaDataFuncsArrayMember(std::move(elements), std::move(indexLabel));
  d.label = label.func ? label.func : NMeta::DefaultLabel();
  d.offset = offset;
  return d;
}

// Elements labelled by their position counted from 1.
inline CStr PositionLabel(int i) { return FormatTextWith(CStr(u"%u"), i + 1); }

}  // namespace NReportMeta
