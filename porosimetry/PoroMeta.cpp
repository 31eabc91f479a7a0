// Reflection of the porosimetry records: the members a script or the
// record inspector lists, each with its label.
#include "core/Meta.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilCollectedData.h"
#include "porosimetry/JaxtilMaterialProp.h"
#include "porosimetry/JaxtilPenetrometerProp.h"
#include "porosimetry/JaxtilSampleInfo.h"

#include <mutex>

namespace {

NMeta::SMemberLabel Label(unsigned id) { return NMeta::SMemberLabel(static_cast<unsigned short>(id)); }

void RegisterPorosimetryMeta() {
  using namespace NMeta;
  {
    using C = CMercuryProperties;
    Register<C>({
        MakeMemberMeta<C, DContactAngle>(Label(20124), &C::AdvancingContactAngle),
        MakeMemberMeta<C, DContactAngle>(Label(20125), &C::RecedingContactAngle),
        MakeMemberMeta<C, DHgSurfaceTension>(Label(20126), &C::SurfaceTension),
        MakeMemberMeta<C, uint32_t>(Label(20127), &C::DensityType),
        MakeMemberMeta<C, DHgDensity>(Label(20128), &C::Density),
        MakeMemberMeta<C, DLinearCompressibility>(Label(20129), &C::LinearCompressibility),
        MakeMemberMeta<C, DQuadraticCompressibility>(Label(20130), &C::QuadraticCompressibility),
    });
  }
  {
    using C = CLPEvacuation;
    Register<C>({
        MakeMemberMeta<C, uint16_t>(Label(20145), &C::SampleType),
        MakeMemberMeta<C, DHGEvacRate>(Label(20149), &C::EvacRate),
        MakeMemberMeta<C, uint16_t>(Label(20150), &C::CrossoverGauge),
        MakeMemberMeta<C, DEvacFastCrossover>(Label(20154), &C::FastCrossover),
        MakeMemberMeta<C, DHGEvacPressure>(Label(20155), &C::EvacPressure),
        MakeMemberMeta<C, UEvacTime>(Label(20156), &C::EvacTime),
    });
  }
  {
    using C = CJaxtilAnalysisCond;
    Register<C>({
        MakeMemberMeta<C, CStr>(Label(19106), &C::Description),
        MakeMemberMeta<C, std::unique_ptr<CMercuryProperties>>(Label(20128), &C::MercuryProperties),
        MakeMemberMeta<C, CLPEvacuation>(Label(20145), &C::LPEvacuation),
        MakeMemberMeta<C, bool>(Label(20236), &C::UseReverberi),
        MakeMemberMeta<C, UEquilInterval>(Label(20120), &C::EquilInterval),
    });
  }
  {
    using C = CJaxtilMaterialProp;
    Register<C>({
        MakeMemberMeta<C, CStr>(Label(19106), &C::Description),
        MakeMemberMeta<C, DBETSurfaceArea>(Label(19864), &C::BetSurfaceArea),
        MakeMemberMeta<C, bool>(Label(19865), &C::HasDensities),
        MakeMemberMeta<C, DJaxtilDensity>(Label(19867), &C::BulkDensity),
        MakeMemberMeta<C, DJaxtilDensity>(Label(19866), &C::TrueDensity),
        MakeMemberMeta<C, DJaxtilDensity>(Label(19872), &C::ParticleDensity),
        MakeMemberMeta<C, bool>(Label(19868), &C::HasConductivityFactor),
        MakeMemberMeta<C, DCondFormationFact>(Label(19869), &C::ConductivityFactor),
        MakeMemberMeta<C, bool>(Label(19870), &C::HasThresholdPressure),
        MakeMemberMeta<C, DJaxtilPressure>(Label(19871), &C::ThresholdPressure),
        MakeMemberMeta<C, DLinearCompressibility>(Label(19893), &C::LinearCompressibility),
        MakeMemberMeta<C, DQuadraticCompressibility>(Label(19894), &C::QuadraticCompressibility),
    });
  }
  {
    using C = CJaxtilPenetrometerProp;
    Register<C>({
        MakeMemberMeta<C, CStr>(Label(19093), &C::Description),
        MakeMemberMeta<C, DAssemblyMass>(Label(19094), &C::AssemblyMass),
        MakeMemberMeta<C, DPenVolume>(Label(19096), &C::PenVolume),
        MakeMemberMeta<C, DPenConstant>(Label(19095), &C::PenConstant),
        MakeMemberMeta<C, DPenStemVolume>(Label(19097), &C::StemVolume),
        MakeMemberMeta<C, DPenHeadPress>(Label(19098), &C::HeadPressure),
        MakeMemberMeta<C, uint16_t>(Label(20143), &C::CorrectionType),
    });
  }
  {
    using C = CJaxtilCollectedData;
    Register<C>({
        MakeMemberMeta<C, std::shared_ptr<CJaxtilPenetrometerProp>>(Label(19093), &C::PenetrometerProp),
    });
  }
  {
    using C = CJaxtilSampleInfo;
    Register<C>({
        MakeMemberMeta<C, DAssemblyMass>(Label(19094), &C::AssemblyMass),
        MakeMemberMeta<C, std::shared_ptr<CJaxtilMaterialProp>>(Label(19106), &C::MaterialProp),
    });
  }
}

}  // namespace

void NHgPoro::EnsureMetaRegistered() {
  static std::once_flag once;
  std::call_once(once, RegisterPorosimetryMeta);
}
