// Reflection builders for the adsorptive records' own kinds of members:
// lists over containers that are not plain arrays (vectors, the
// saturation-pressure table, the channel list), each element labelled with
// its 1-based position, and flags shown as yes/no.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Meta.h"

namespace NAdsMeta {

// "1", "2", ... for positions 0, 1, ...
CStr IndexLabel(int i);

// A list member: one node with the member's label whose children are the
// nodes of each element (in the order elementsOf gives them), every node's
// label prefixed with the element's index label.
NMeta::Accessor ListAccessor(NMeta::Accessor element,
                             std::function<std::vector<const void*>(const void* container)> elementsOf);

template <class C, class M>
NMeta::SMemberDesc ListMember(const NMeta::SMemberLabel& label, M C::*member, NMeta::Accessor element,
                              std::function<std::vector<const void*>(const M&)> elementsOf) {
  NMeta::SMemberDesc d;
  d.accessor = ListAccessor(std::move(element), [elementsOf](const void* p) {
    return elementsOf(*static_cast<const M*>(p));
  });
  d.label = label.func ? label.func : NMeta::DefaultLabel();
  d.offset = NMeta::MemberOffset(member);
  return d;
}

// A 16-bit member used as a flag: its number, shown as yes or no.
template <class C>
NMeta::SMemberDesc FlagMember(const NMeta::SMemberLabel& label, uint16_t C::*member) {
  return NMeta::MakeMemberMeta<C, uint16_t>(label, member,
                                            [](const uint16_t& v) { return NMeta::YesNoText(v != 0); });
}

// A nested record described by the registration of its most-derived type.
template <class T>
NMeta::Accessor DynamicRecord() {
  return [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    const T& obj = *static_cast<const T*>(ref.address);
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    NMeta::FindMetaData(typeid(obj)).accessor(NMeta::SMemberRef{ref.address, ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
}

}  // namespace NAdsMeta
