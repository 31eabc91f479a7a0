#include "documents/SampleMassDataContext.h"

#include <mutex>

namespace {
enum : int {
  IDS_SAMPLE_MASS = 3091, IDS_MASS_TYPE = 3092, IDS_GROSS_MASS = 3095, IDS_TARE_MASS = 3096, IDS_DENSITY = 3097,
  IDS_MASS_RECORD = 3440
};

// The mass type is reached through its accessor too; it is keyed by the
// accessor of its text-less value.
const CSampleMass::EMassType& MassTypeOf(const CSampleMass& m) {
  static thread_local CSampleMass::EMassType t;
  t = m.GetMassType();
  return t;
}

template <class Q>
NDataContext::SMemberEntry QuantityEntry(const NDataContext::SMemberKey& key, int prompt,
                                         const Q& (CSampleMass::*getter)() const) {
  NDataContext::SMemberEntry e;
  e.key = key;
  e.prompt = prompt;
  e.label = prompt;
  e.constAddress = [getter](const void* owner) -> const void* {
    return &(static_cast<const CSampleMass*>(owner)->*getter)();
  };
  e.address = [getter](void* owner) -> void* {
    return const_cast<Q*>(&(static_cast<const CSampleMass*>(owner)->*getter)());
  };
  e.valueText = [](const void* member) { return static_cast<const Q*>(member)->FormatWithUnit(); };
  return e;
}

bool IsDifference(const void* owner) {
  return static_cast<const CSampleMass*>(owner)->GetMassType() == CSampleMass::kGrossMinusTare;
}
}  // namespace

namespace NSampleMassContext {
NDataContext::SMemberKey MassTypeKey() { return NDataContext::SMemberKey::OfAccessor(&CSampleMass::GetMassType); }
NDataContext::SMemberKey SampleMassKey() { return NDataContext::SMemberKey::OfAccessor(&CSampleMass::GetSampleMass); }
NDataContext::SMemberKey TareMassKey() { return NDataContext::SMemberKey::OfAccessor(&CSampleMass::GetTareMass); }
NDataContext::SMemberKey GrossMassKey() { return NDataContext::SMemberKey::OfAccessor(&CSampleMass::GetGrossMass); }
NDataContext::SMemberKey DensityKey() { return NDataContext::SMemberKey::OfAccessor(&CSampleMass::GetDensity); }
}  // namespace NSampleMassContext

void InitSampleMassDataContext() {
  static std::once_flag once;
  std::call_once(once, [] {
    using namespace NSampleMassContext;
    NDataContext::SMemberEntry type;
    type.key = MassTypeKey();
    type.prompt = IDS_MASS_TYPE;
    type.label = IDS_MASS_TYPE;
    type.constAddress = [](const void* owner) -> const void* {
      return &MassTypeOf(*static_cast<const CSampleMass*>(owner));
    };
    type.valueText = [](const void* member) {
      return CSampleMass::MassTypeText(*static_cast<const CSampleMass::EMassType*>(member));
    };
    NDataContext::AddMember(typeid(CSampleMass), type);
    NDataContext::AddMember(typeid(CSampleMass), QuantityEntry(SampleMassKey(), IDS_SAMPLE_MASS, &CSampleMass::GetSampleMass));
    NDataContext::AddMember(typeid(CSampleMass), QuantityEntry(TareMassKey(), IDS_TARE_MASS, &CSampleMass::GetTareMass));
    NDataContext::AddMember(typeid(CSampleMass), QuantityEntry(GrossMassKey(), IDS_GROSS_MASS, &CSampleMass::GetGrossMass));
    NDataContext::AddMember(typeid(CSampleMass), QuantityEntry(DensityKey(), IDS_DENSITY, &CSampleMass::GetDensity));
    NDataContext::SetRecordLabel(typeid(CSampleMass), NDataContext::Text(static_cast<int>(IDS_MASS_RECORD)));
    NDataContext::AddRelevanceCondition(TareMassKey(), IsDifference);
    NDataContext::AddRelevanceCondition(GrossMassKey(), IsDifference);
  });
}
