#include "adsorptive/MetaBuilders.h"

namespace NAdsMeta {

CStr IndexLabel(int i) { return CStr(std::to_wstring(static_cast<unsigned>(i) + 1).c_str()); }

NMeta::Accessor ListAccessor(NMeta::Accessor element,
                             std::function<std::vector<const void*>(const void* container)> elementsOf) {
  return [element = std::move(element), elementsOf = std::move(elementsOf)](
             const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    NMeta::SMeta list(CStr(), CStr(), ref.label);
    const auto elements = elementsOf(ref.address);
    for (size_t i = 0; i < elements.size(); ++i) {
      NMeta::SMeta scratch;
      element(NMeta::SMemberRef{elements[i], NMeta::DefaultLabel(), nullptr}, scratch);
      const CStr prefix = IndexLabel(static_cast<int>(i));
      for (auto& m : scratch.members) {
        m.label = prefix + m.label;
        list.AddMember(std::move(m));
      }
    }
    target.AddMember(std::move(list));
    return target;
  };
}

}  // namespace NAdsMeta
