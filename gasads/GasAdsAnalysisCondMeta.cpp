// The reflection descriptions of the analysis conditions, of their option
// records and of the family's adsorptive records, each registered once at
// start-up under its labels.
#include <array>
#include <string>
#include <typeindex>

#include "core/Meta.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "gasads/GasAdsAnalysisCond.h"

namespace {

using namespace NMeta;

SMemberLabel Label(unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); }

CStr Numbered(int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); }

// A std::array member of N elements of T, each described as T.
template <class C, class T, size_t N>
SMemberDesc ArrayMember(const SMemberLabel& label, std::array<T, N> C::*member) {
  std::vector<SMemberDesc> elements;
  for (size_t i = 0; i < N; ++i) elements.push_back(MakeMemberMeta<T>(SMemberLabel(), static_cast<int32_t>(i * sizeof(T))));
  SMemberDesc d;
  d.accessor = GetMetaDataFuncsArrayMember(std::move(elements), Numbered);
  d.label = label.func;
  d.offset = MemberOffset(member);
  return d;
}

// An adsorptive record type described as the adsorptive it is; a record
// reflected on its own carries rootLabel when given.
template <class T>
void RegisterAdsorptive(const SMemberLabel& rootLabel = SMemberLabel()) {
  SMemberDesc root;
  root.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const auto* self = static_cast<const T*>(ref.address);
    const CAdsorptiveDataSubset* base = self;
    return FindMetaData(typeid(CAdsorptiveDataSubset)).accessor(SMemberRef{base, ref.label, nullptr}, target);
  };
  if (rootLabel.func) root.label = rootLabel.func;
  GetRegistry()[std::type_index(typeid(T))] = std::move(root);
}

void RegisterOptionRecords() {
  {
    using C = CGasAdsAnalysisPrep;
    TextConv<int32_t> elevator = [](const int32_t& v) { return CStr(C::ElevatorLabel(v)); };
    Register<C>({
        MakeMemberMeta<C, int16_t>(Label(8669), &C::UnrestrictedEvacuation),
        MakeMemberMeta<C, double>(Label(8667), &C::EvacuationRate),
        MakeMemberMeta<C, double>(Label(8668), &C::UnrestrictedFromPressure),
        MakeMemberMeta<C, double>(Label(8672), &C::EvacuationTime),
        MakeMemberMeta<C, int16_t>(Label(8686), &C::TimedTest),
        MakeMemberMeta<C, int16_t>(Label(8687), &C::TimedTestDuration),
        MakeMemberMeta<C, int16_t>(Label(8708), &C::AuxiliaryFlag),
        MakeMemberMeta<C, DVacSet>(Label(8671), &C::VacuumSetpoint),
        MakeMemberMeta<C, TFormattedNumeric<double>>(Label(8670), &C::VacuumLevel),
        MakeMemberMeta<C, double>(ParenLabel(Label(8714), Label(8667)), &C::EvacuationRatePerMinute),
        MakeMemberMeta<C, int16_t>(Label(8690), &C::HeatDuringEvacuation),
        MakeMemberMeta<C, DOvkTempTarget>(Label(8666), &C::TempTarget),
        MakeMemberMeta<C, DHeatingMantleRampRate>(Label(8665), &C::RampRate),
        MakeMemberMeta<C, DOvkHoldPress>(Label(8674), &C::HoldPressure),
        MakeMemberMeta<C, CDegasTable>(Label(8677), &C::DegasSteps),
        MakeMemberMeta<C, int32_t>(Label(3534), &C::ElevatorOperation, elevator),
    }, Label(6665));
  }
  {
    using C = CGasAdsAnalysisBackf;
    Register<C>({
        MakeMemberMeta<C, uint16_t>(Label(3541), &C::BackfillOption),
        MakeMemberMeta<C, uint16_t>(Label(3542), &C::BackfillEnabled),
        MakeMemberMeta<C, CStr>(Label(3469), &C::GasName),
    }, Label(8693));
  }
  {
    using S = NGasAdsAnalysisEquil::SEquil;
    Register<S>({
        MakeMemberMeta<S, uint16_t>(Label(3536), &S::interval),
        MakeMemberMeta<S, double>(ParenLabel(Label(3514), Label(3543)), &S::endPressure),
    });
    using C = CGasAdsAnalysisEquil;
    TextConv<uint16_t> method = [](const uint16_t& v) { return CStr(C::MethodLabel(v)); };
    Register<C>({
        MakeMemberMeta<C, uint16_t>(Label(3536), &C::RowCount),
        ArrayMember<C, S, C::kMaxRows>(Label(3537), &C::Rows),
        MakeMemberMeta<C, uint16_t>(Label(3538), &C::HighPressureDelay),
        MakeMemberMeta<C, uint16_t>(Label(3539), &C::AnalysisMethod, method),
        MakeMemberMeta<C, uint16_t>(Label(3540), &C::MethodValue),
    });
  }
  {
    using E = CGasAdsDoseOptEntry;
    TextConv<uint16_t> type = [](const uint16_t& v) { return CStr(E::DoseTypeLabel(v)); };
    Register<E>({
        MakeMemberMeta<E, DPressureRel>(ParenLabel(Label(3514), Label(3542)), &E::EntryPressure),
        MakeMemberMeta<E, uint16_t>(ParenLabel(Label(3471), Label(3465)), &E::DoseType, type),
        MakeMemberMeta<E, DDoseIncrement>(Label(8707), &E::DoseIncrement),
        MakeMemberMeta<E, double>(Label(8749), &E::SecondParameter),
    });
    using C = CGasAdsDoseOpt;
    Register<C>({
        MakeMemberMeta<C, uint16_t>(Label(3548), &C::Count),
        ArrayMember<C, std::unique_ptr<E>, C::kMaxEntries>(SMemberLabel(), &C::Entries),
        MakeMemberMeta<C, uint16_t>(Label(8735), &C::LowPressureRangeOn),
        MakeMemberMeta<C, double>(Label(8736), &C::LowPressureRangeDose),
        MakeMemberMeta<C, double>(ParenLabel(Label(8737), Label(3549)), &C::RangeLowerBound),
        MakeMemberMeta<C, double>(ParenLabel(Label(8737), Label(3550)), &C::RangeUpperBound),
    });
  }
  {
    using C = CGasAdsPressureOpt;
    Register<C>({
        MakeMemberMeta<C, uint16_t>(Label(8735), &C::LowPressureRangeOn),
        MakeMemberMeta<C, double>(Label(8736), &C::LowPressureRangeDose),
        MakeMemberMeta<C, double>(ParenLabel(Label(8737), Label(3549)), &C::RangeLowerBound),
        MakeMemberMeta<C, double>(ParenLabel(Label(8737), Label(3550)), &C::RangeUpperBound),
        MakeMemberMeta<C, uint16_t>(Label(8738), &C::LowPressureDoseOn),
        MakeMemberMeta<C, double>(Label(8739), &C::LowPressureDose),
        MakeMemberMeta<C, uint16_t>(ParenLabel(Label(8741), Label(3526)), &C::VolumeIncrementOn),
        MakeMemberMeta<C, double>(Label(8741), &C::MaxVolumeIncrement),
        MakeMemberMeta<C, double>(Label(8742), &C::AbsoluteTolerance),
        MakeMemberMeta<C, double>(Label(8743), &C::RelativeTolerance),
        MakeMemberMeta<C, DMaxDecants>(Label(8744), &C::MaxDecants),
        MakeMemberMeta<C, DHighPressureEquilDelay>(Label(8745), &C::HighPressureDelay),
    });
  }
}

void RegisterAdsorptiveRecords() {
  // The family's adsorptive record as such (an adsorptive file read as one,
  // the records of the factory) and the kinds the records nest.
  RegisterAdsorptive<CGasAdsAdsorptiveData>();
  RegisterAdsorptive<CAnalysisCondAdsorptiveData>();
  RegisterAdsorptive<CPrepBackfillAdsorptiveData>();
  RegisterAdsorptive<CTermBackfillAdsorptiveData>();
  // The saturation-pressure gas keeps a description of its own where it has one.
  if (!GetRegistry().count(std::type_index(typeid(CPsatAdsorptiveData)))) RegisterAdsorptive<CPsatAdsorptiveData>(Label(8684));
  // The collected data's copy of it: without a description of its own the
  // collected data's Po gas would be walked as an empty record.
  RegisterAdsorptive<CCollPsatAdsorptiveData>(Label(3468));
}

void RegisterConditions() {
  using C = CGasAdsAnalysisCond;
  TextConv<uint16_t> collect = [](const uint16_t& v) { return CStr(v == 0 ? 8706u : v == 1 ? 8707u : 10400u); };
  Register<C>({
      MakeMemberMeta<C, CStr>(Label(3464), &C::Description),
      MakeMemberMeta<C, uint16_t>(Label(8679), &C::IsoCollectType, collect),
      MakeMemberMeta<C, CGasAdsAnalysisPrep>(Label(8691), &C::Preparation),
      MakeMemberMeta<C, CGasAdsFreespace>(Label(8692), &C::FreeSpace),
      MakeMemberMeta<C, CGasAdsAnalysisEquil>(Label(8693), &C::Equilibration),
      MakeMemberMeta<C, CGasAdsAnalysisBackf>(Label(8694), &C::Backfill),
      MakeMemberMeta<C, CPressureTable>(Label(8695), &C::PressureTable),
      MakeMemberMeta<C, CGasAdsPressureOpt>(Label(8696), &C::PressureOptions),
      MakeMemberMeta<C, CGasAdsDoseOpt>(Label(8697), &C::DoseOptions),
      MakeMemberMeta<C, PoAndTDC>(Label(8680), &C::PoAndT),
      MakeMemberMeta<C, uint16_t>(Label(8681), &C::OptionSwitch1),
      MakeMemberMeta<C, uint16_t>(Label(8682), &C::OptionSwitch2),
      MakeMemberMeta<C, std::unique_ptr<CAnalysisCondAdsorptiveData>>(Label(3468), &C::AnalysisAdsorptive),
      MakeMemberMeta<C, std::unique_ptr<CPrepBackfillAdsorptiveData>>(Label(8683), &C::PrepBackfillAdsorptive),
      MakeMemberMeta<C, std::unique_ptr<CPsatAdsorptiveData>>(Label(8684), &C::PsatAdsorptive),
      MakeMemberMeta<C, std::unique_ptr<CTermBackfillAdsorptiveData>>(Label(8685), &C::TermBackfillAdsorptive),
  }, Label(3436));
}

}  // namespace

void RegisterGasAdsAnalysisCondMeta() {
  RegisterOptionRecords();
  RegisterAdsorptiveRecords();
  RegisterConditions();
}
