// Reflection of the pycnometry records and the start-up declarations of
// their plain structures: the members exports, scripts and record views
// list, each with its label, in declaration order.
#include <mutex>
#include <string>

#include "core/Meta.h"
#include "pycnometry/CupProperties.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycReportOptions.h"
#include "pycnometry/PycSPC.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"

namespace NPyc {

namespace {

NMeta::SMemberLabel Label(unsigned id) { return NMeta::SMemberLabel(static_cast<unsigned short>(id)); }

// A member reached through the record object itself (an accessor), visited
// as the registered description of its type.
template <class C, class T, class Get>
NMeta::SMemberDesc Through(unsigned labelId, Get get) {
  return NMeta::GetMetaDataFuncsContainerMember<C, T>(Label(labelId), get);
}

// The user parameters, each row's entries under the member's label and the
// row's number.
NMeta::SMemberDesc UserParameterRows() {
  NMeta::SMemberDesc rows;
  rows.label = Label(23956).func;
  rows.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    const auto* info = static_cast<const CSampleInfoZiri*>(ref.address);
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    if (info) {
      const CUserParameterList& list = info->UserParameters;
      for (size_t i = 0; i < list.GetCount(); ++i) {
        NMeta::SMeta one = NMeta::Walk(list[i]);
        const CStr prefix = record.label + CStr::FromUtf8(" " + std::to_string(i + 1) + " ");
        for (auto& m : one.members) {
          m.label = prefix + m.label;
          record.AddMember(std::move(m));
        }
      }
    }
    target.AddMember(std::move(record));
    return target;
  };
  return rows;
}

void RegisterPycnometryMeta() {
  DeclareAnalCondDataContext();
  RegisterPycSampleDataContexts();
  CUserParameter::RegisterMeta();
  {
    using C = CAnalysisCondZiri;
    NMeta::Register<C>({Through<C, SAnalCondZiriData>(0, [](const C& c) { return &c.Data(); })});
  }
  {
    using C = CCupProperties;
    NMeta::Register<C>({
        NMeta::MakeMemberMeta<C, CStr>(Label(23969), &C::title),
        NMeta::MakeMemberMeta<C, DPycSampleMass>(Label(23970), &C::cupMass),
        NMeta::MakeMemberMeta<C, DPycDensity>(Label(23971), &C::cupDensity),
    }, Label(23957));
  }
  {
    using C = CSampleInfoZiri;
    NMeta::Register<C>({
        NMeta::GetMetaDataFuncsContainerBase<C, CSampleInformationBase>(Label(CSampleInformationBase::IDS_META_RECORD)),
        UserParameterRows(),
        Through<C, CCupProperties>(23957, [](const C& c) { return &c.GetCupProperties(); }),
        Through<C, SMaterialProperties>(23958, [](const C& c) { return &c.Material; }),
        Through<C, SSampleGeometry>(23959, [](const C& c) { return &c.Geometry; }),
    }, Label(3435));
  }
  {
    using C = CReportOptionsZiri;
    // The report list is described as the list installed is (standard or
    // foam), in a record of its own without a label.
    NMeta::SMemberDesc list;
    list.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      const auto* options = static_cast<const C*>(ref.address);
      const CPycReportList* reports = options ? options->GetReportList() : nullptr;
      NMeta::SMeta record(CStr(), CStr(), ref.label);
      if (reports) NMeta::FindMetaData(typeid(*reports)).accessor(NMeta::SMemberRef{reports, ref.label, nullptr}, record);
      target.AddMember(std::move(record));
      return target;
    };
    NMeta::SMemberDesc overlays;
    overlays.label = Label(3559).func;
    const NMeta::Accessor overlayList = NMeta::GetMetaDataFuncs<OverlayList>();
    overlays.accessor = [overlayList](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      auto* options = static_cast<C*>(const_cast<void*>(ref.address));
      return overlayList(NMeta::SMemberRef{options ? &options->GetOverlayList() : nullptr, ref.label, nullptr}, target);
    };
    NMeta::Register<C>({NMeta::MakeMemberMeta<C, CStr>(Label(3531), &C::title), std::move(list), std::move(overlays)},
                       Label(3437));
  }
  {
    using C = CSPCVarList;
    NMeta::SMemberDesc type;
    type.label = Label(24070).func;
    const NMeta::Accessor value = NMeta::GetMetaDataFuncs<uint16_t>([](const uint16_t& t) {
      return CStr(t <= 2 ? 24071u + t : 10400u);
    });
    type.accessor = [value](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
      auto* vars = static_cast<C*>(const_cast<void*>(ref.address));
      return value(NMeta::SMemberRef{vars ? &vars->SPCTypeMember() : nullptr, ref.label, nullptr}, target);
    };
    NMeta::Register<C>({std::move(type)}, Label(24069));
  }
  {
    using C = CSampleZiri;
    NMeta::Register<C>({
        Through<C, CSampleInfoZiri>(3435, [](const C& c) { return c.GetPycSampleInfo(); }),
        Through<C, CAnalysisCondZiri>(3436, [](const C& c) { return c.GetAnalysisCond(); }),
        Through<C, CCollectedDataZiri>(3438, [](const C& c) { return c.GetPycCollectedData(); }),
        Through<C, CReportOptionsZiri>(3437, [](const C& c) { return c.GetReportOptions(); }),
    }, Label(24191));
  }
  CCollectedDataZiri::RegisterMeta();
}

}  // namespace

void EnsureRegistered() {
  static std::once_flag once;
  std::call_once(once, RegisterPycnometryMeta);
}

namespace {
// The declarations exist before any record is made.
[[maybe_unused]] const bool g_registered = (EnsureRegistered(), true);
}  // namespace

}  // namespace NPyc
