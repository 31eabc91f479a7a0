// The reflection descriptions of SAdsorptiveData (37 members in a fixed
// order, which consumers rely on) and of the adsorptive record.
#include "adsorptive/AdsorptiveData.h"
#include "adsorptive/AdsorptiveDataSubset.h"
#include "adsorptive/MetaBuilders.h"
#include "core/Meta.h"

namespace {

using namespace NMeta;
using S = SAdsorptiveData;

SMemberLabel Id(unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); }

// String 3475 followed directly by the suffix.
SMemberLabel VaporParam(const CStr& suffix) {
  return SMemberLabel(LabelFunc([suffix] { return CStr(3475u) + suffix; }));
}

template <class Q>
SMemberDesc Quantity(unsigned label, Q S::*member) {
  return MakeMemberMeta<S, Q>(Id(label), member);
}

}  // namespace

void RegisterAdsorptiveDataMeta() {
  SMemberDesc channels = NAdsMeta::ListMember<S, CMassSpecList>(
      Id(3476), &S::massSpecChannels, GetMetaDataFuncs<NMassSpecList::SMassSpecList>(), [](const CMassSpecList& l) {
        std::vector<const void*> out;
        for (const auto& e : l.Entries()) out.push_back(&e);
        return out;
      });
  SMemberDesc factors = NAdsMeta::ListMember<S, CNumVector<double>>(
      ParenLabel(Id(3476), Id(3477)), &S::channelFactors, GetMetaDataFuncs<double>(),
      [](const CNumVector<double>& v) {
        std::vector<const void*> out;
        for (uint32_t i = 0; i < v.GetCount(); ++i) out.push_back(&v[i]);
        return out;
      });
  SMemberDesc compressibility;
  compressibility.accessor = NAdsMeta::DynamicRecord<CCompressibilityDataContainer>();
  compressibility.label = Id(3498).func;
  compressibility.offset = MemberOffset(&S::compressibility);

  Register<S>({
      MakeMemberMeta<S, CStr>(Id(3464), &S::name),
      MakeMemberMeta<S, CStr>(Id(3470), &S::mnemonic),
      MakeMemberMeta<S, EDosingMode>(Id(3471), &S::dosingMode, DosingModeLabel),
      Quantity(3482, &S::maxManifoldPressure),
      NAdsMeta::FlagMember<S>(Id(3483), &S::psatFromTable),
      Quantity(3484, &S::nonIdeality),
      Quantity(3485, &S::densityConversionFactor),
      MakeMemberMeta<S, double>(Id(3486), &S::hardSphereDiameter),
      Quantity(3487, &S::crossSectionalArea),
      Quantity(3489, &S::molecularWeight),
      Quantity(3490, &S::mfcConstant),
      MakePsatTableMemberMeta<S>(Id(3491), &S::psatVsT),
      MakeMemberMeta<S, CStr>(Id(3492), &S::referenceFluid),
      MakeMemberMeta<S, EAdsCompressibilityCorrection>(Id(3493), &S::compressibilityCorrection,
                                                       CompressibilityCorrectionLabel),
      MakeMemberMeta<S, EAdsVaporPressureRelation>(Id(3494), &S::vaporPressureRelation, VaporPressureRelationLabel),
      MakeMemberMeta<S, DVaporParamA>(VaporParam(CStr(u"A")), &S::antoineA),
      MakeMemberMeta<S, DVaporParamB>(VaporParam(CStr(u"B")), &S::antoineB),
      MakeMemberMeta<S, DVaporParamC>(VaporParam(CStr(u"C")), &S::antoineC),
      Quantity(3496, &S::antoineTMin),
      Quantity(3497, &S::antoineTMax),
      channels,
      factors,
      compressibility,
      NAdsMeta::FlagMember<S>(Id(3499), &S::chargeFromInlet),
      NAdsMeta::FlagMember<S>(Id(3500), &S::purify),
      NAdsMeta::FlagMember<S>(Id(3501), &S::controlVaporTemp),
      Quantity(3502, &S::vaporSourceTemp),
      Quantity(3503, &S::thermalConductivity),
      MakeVectorMemberMeta<S, IMSMZRatio>(Id(3782), &S::massSpectrumMZ, NAdsMeta::IndexLabel),
      MakeVectorMemberMeta<S, IMSIntensity>(Id(3783), &S::massSpectrumIntensity, NAdsMeta::IndexLabel),
      NAdsMeta::FlagMember<S>(Id(3505), &S::isBlend),
      Quantity(3506, &S::activeGasConcentration),
      MakeMemberMeta<S, CStr>(Id(3507), &S::balanceGas),
      MakeMemberMeta<S, CStr>(Id(3508), &S::activeGas),
      MakeVectorMemberMeta<S, uint16_t>(Id(3784), &S::extraComponentUsed, NAdsMeta::IndexLabel),
      MakeVectorMemberMeta<S, CStr>(Id(3785), &S::extraComponentName, NAdsMeta::IndexLabel),
      MakeVectorMemberMeta<S, DActiveGasPctConc>(Id(3786), &S::extraComponentConcentration, NAdsMeta::IndexLabel),
  });

  // The record: one member, its owned data, with an empty label.
  SMemberDesc data;
  data.accessor = GetMetaDataFuncs<std::unique_ptr<SAdsorptiveData>>();
  data.label = DefaultLabel();
  data.offset = CAdsorptiveDataSubset::DataMemberOffset();
  Register<CAdsorptiveDataSubset>({data});
}

void EnsureAdsorptiveMetaRegistered() {
  static const bool once = (RegisterAdsorptiveDataMeta(), true);
  (void)once;
}

namespace {
const bool registered = (EnsureAdsorptiveMetaRegistered(), true);
}
