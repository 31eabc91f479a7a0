#include "gasads/GasAdsReportOpt.h"

#include "core/Meta.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsRecordHolders.h"
#include "gasads/GasAdsReportList.h"
#include "reports/framework/ReportTables.h"

namespace {

CGasAdsReportOpt::FullEditorFactory& FullEditorFactoryRef() {
  static CGasAdsReportOpt::FullEditorFactory f;
  return f;
}

}  // namespace

void CGasAdsReportOpt::RegisterMeta() {
  NMeta::SMemberDesc base;
  base.offset = 0;
  base.label = NMeta::SMemberLabel(uint16_t{IDS_META_ROOT}).func;
  base.accessor = [](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    NMeta::SMeta record(CStr(), CStr(), ref.label);
    const auto* subset = static_cast<const CReportOptionsSubset*>(static_cast<const CGasAdsReportOpt*>(ref.address));
    NMeta::FindMetaData(typeid(CReportOptionsSubset)).accessor(NMeta::SMemberRef{subset, ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  NMeta::Register<CGasAdsReportOpt>({base});
}

namespace {
[[maybe_unused]] const bool g_gasAdsReportOptMeta = (CGasAdsReportOpt::RegisterMeta(), true);
}

CGasAdsReportOpt::CGasAdsReportOpt(const CReportListBase& prototypes, CCoordSubset* sample, bool registerNow)
    : CReportOptionsSubset(prototypes, sample, registerNow) {}

CGasAdsReportOpt::CGasAdsReportOpt(const CReportListBase& prototypes, const CFileSpec& file, EHrxState state)
    : CReportOptionsSubset(prototypes, file, state) {}

CGasAdsReportOpt::~CGasAdsReportOpt() = default;

void CGasAdsReportOpt::SetFullEditorFactory(FullEditorFactory factory) { FullEditorFactoryRef() = std::move(factory); }

bool CGasAdsReportOpt::CreateFullEditor(plat::Window* parent) {
  return FullEditorFactoryRef() ? FullEditorFactoryRef()(*this, parent) : false;
}

void CGasAdsReportOpt::AddOptionRows(CReportOptionsTable& table) {
  if (!GetSubsetOptions().IsOn(kTranspirationOption)) return;
  table.AddBoolRow(IDS_TRANSPIRATION, GetTranspirationCorrection() != 0);
  if (GetTranspirationCorrection() == 0) return;
  const CStr unit(static_cast<unsigned>(IDS_MILLIMETRES));
  table.AddNumberRow(IDS_TUBE_DIAMETER, 2, GetTubeDiameter(), unit.Std().c_str());
}

CGasAdsReportOpt* CreateGasAdsReportOpt(const CFileSpec& file, EHrxState state) {
  CReportListBase* list = GetGasAdsReportList();
  if (!list) return nullptr;
  return new CGasAdsReportOpt(*list, file, state);
}

void InstallGasAdsReportOptions() {
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  auto before = f.reportOptions;
  f.reportOptions = [before](CCoordSubset* sample) -> std::unique_ptr<CCoordSubset> {
    if (CReportListBase* list = GetGasAdsReportList()) return std::make_unique<CGasAdsReportOpt>(*list, sample);
    return before ? before(sample) : nullptr;
  };
  f.reportOptionsCreator = [](const CFileSpec& file, EHrxState state) -> CCoordSubset* {
    return CreateGasAdsReportOpt(file, state);
  };
  f.adaptReportOptions = [](CCoordSubset& options, CAdsorptiveDataSubset& adsorptive) {
    if (auto* o = dynamic_cast<CReportOptionsSubset*>(&options)) o->OnAdsorptiveChanged(adsorptive);
  };
}
