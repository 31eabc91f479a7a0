// Reflection of the metal library records: a metal's constants, loading,
// oxide composition and stoichiometry slots; a table as its metals in order.
#include "adsorptive/MetalTable.h"
#include "core/Meta.h"

namespace {

enum : unsigned {
  IDS_META_NAME = 4810,
  IDS_META_ATOMIC_WEIGHT,
  IDS_META_CROSS_SECT,
  IDS_META_PERCENT,
  IDS_META_REDUCED,
  IDS_META_METAL_ATOMS,
  IDS_META_OXYGEN_ATOMS,
  IDS_META_DENSITY,
  IDS_META_STOICHIOMETRY,
  IDS_META_DEFAULT_FACTOR,
  IDS_META_GAS,
  IDS_META_FACTOR,
  IDS_META_METAL,
};

CStr Indexed(unsigned id, size_t i) {
  return CStr(id) + CStr(u" ") + CStr(std::to_wstring(i + 1).c_str()) + CStr(u" ");
}

// A list's elements, each walked and its members prefixed with its label
// and position.
template <class T, class Count, class At>
NMeta::SMemberDesc ListMember(unsigned label, unsigned elementLabel, Count count, At at) {
  using namespace NMeta;
  SMemberDesc d;
  d.label = SMemberLabel(static_cast<uint16_t>(label)).func;
  d.offset = 0;
  d.accessor = [=](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    SMeta record(CStr(), CStr(), ref.label);
    if (const auto* owner = static_cast<const T*>(ref.address)) {
      for (size_t i = 0; i < count(*owner); ++i) {
        SMeta one = Walk(at(*owner, i));
        const CStr prefix = Indexed(elementLabel, i);
        for (auto& m : one.members) {
          m.label = prefix + m.label;
          record.AddMember(std::move(m));
        }
      }
    }
    target.AddMember(std::move(record));
    return target;
  };
  return d;
}

bool RegisterMetalMeta() {
  using namespace NMeta;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<uint16_t>(id)); };
  Register<StoichiometryItem>({
      MakeMemberMeta<StoichiometryItem, GasDescription>(label(IDS_META_GAS), &StoichiometryItem::gas),
      MakeMemberMeta<StoichiometryItem, double>(label(IDS_META_FACTOR), &StoichiometryItem::factor),
  });
  Register<StoParameters>({ListMember<StoParameters>(
      IDS_META_STOICHIOMETRY, IDS_META_GAS, [](const StoParameters& s) -> size_t { return s.GetCount(); },
      [](const StoParameters& s, size_t i) -> const StoichiometryItem& {
        return s.GetItem(static_cast<uint16_t>(i));
      })});
  Register<Metal>({
      MakeMemberMeta<Metal, CStr>(label(IDS_META_NAME), &Metal::name),
      MakeMemberMeta<Metal, DAtomicWeight>(label(IDS_META_ATOMIC_WEIGHT), &Metal::atomicWeight),
      MakeMemberMeta<Metal, DMetalCrossSectArea>(label(IDS_META_CROSS_SECT), &Metal::crossSectArea),
      MakeMemberMeta<Metal, DPercentOfSample>(label(IDS_META_PERCENT), &Metal::percentOfSample),
      MakeMemberMeta<Metal, DPercentReduced>(label(IDS_META_REDUCED), &Metal::percentReduced),
      MakeMemberMeta<Metal, IMetalAtoms>(label(IDS_META_METAL_ATOMS), &Metal::metalAtoms),
      MakeMemberMeta<Metal, IOxygenAtoms>(label(IDS_META_OXYGEN_ATOMS), &Metal::oxygenAtoms),
      MakeMemberMeta<Metal, DMetalDensity>(label(IDS_META_DENSITY), &Metal::density),
      MakeMemberMeta<Metal, StoParameters>(label(IDS_META_STOICHIOMETRY), &Metal::sto),
      MakeMemberMeta<Metal, double>(label(IDS_META_DEFAULT_FACTOR), &Metal::defaultFactor),
  });
  Register<MetalTable>({ListMember<MetalTable>(
      IDS_META_METAL, IDS_META_METAL, [](const MetalTable& t) -> size_t { return t.GetCount(); },
      [](const MetalTable& t, size_t i) -> const Metal& { return t.GetAt(static_cast<uint16_t>(i)); })});
  return true;
}

[[maybe_unused]] const bool g_metalMeta = RegisterMetalMeta();

}  // namespace
