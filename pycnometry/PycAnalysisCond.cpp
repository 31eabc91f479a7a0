#include "pycnometry/PycAnalysisCond.h"

#include <mutex>
#include <new>

#include "core/DataContainer.h"
#include "documents/SubsetFile.h"
#include "pycnometry/PycDataContext.h"
#include "reports/framework/MemberOptionsTable.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_NEW_CONDITIONS = 1835,
  IDS_DEFAULT_GAS = 3274,
  IDS_CONDITIONS_TABLE = 3322,
  IDS_NOT_AVAILABLE = 10400,
  IDS_EQUIL_TYPE_FIRST = 23978,
  IDS_FILL_DIRECTION_FIRST = 23210,
};

using S = SAnalCondZiriData;

}  // namespace

SAnalCondZiriData MakeAnalCondData() {
  SAnalCondZiriData d;
  d.name = CStr(static_cast<unsigned>(IDS_NEW_CONDITIONS));
  d.gas = CStr(static_cast<unsigned>(IDS_DEFAULT_GAS));
  return d;
}

CStr EquilTypeText(const EEquilType& v) {
  return v <= kEquilByTime ? CStr(IDS_EQUIL_TYPE_FIRST + static_cast<unsigned>(v)) : CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE));
}

CStr FillDirectionText(const SAnalCondZiriData::EFillDirection& v) {
  return v <= S::kFillReverse ? CStr(IDS_FILL_DIRECTION_FIRST + static_cast<unsigned>(v)) : CStr(static_cast<unsigned>(IDS_NOT_AVAILABLE));
}

void DeclareAnalCondDataContext() {
  static std::once_flag once;
  std::call_once(once, [] {
    // 1. Members in declaration order, with prompt, label and default.
    const auto name = Declare(&S::name, 23114, 3464);
    Declare(&S::gas, 23125, 23972);
    Declare(&S::useVacuumPrep, 23208, 24136);
    Declare<S, S::EFillDirection>(&S::fillDirection, 23209, 24137, nullptr, FillDirectionText);
    Declare(&S::numPurges, 23126, 23973, &NumPurgesFmt());
    Declare(&S::purgeFillPressure, 23180, 23974, &FillPressureFmt());
    Declare(&S::doPrePurges, 23213, 24138);
    Declare(&S::numCycles, 23181, 23975, &NumCyclesFmt());
    Declare(&S::cycleFillPressure, 23182, 23976, &FillPressureFmt());
    Declare<S, EEquilType>(&S::endBy, 0, 23977, nullptr, EquilTypeText);
    Declare(&S::equilibrationRate, 23127, 23978, &EquilRateFmt());
    Declare(&S::intervalTime, 23128, 23979, &EquilTimeFmt());
    Declare(&S::useRunPrecision, 23185, 23980);
    Declare(&S::runPrecisionTolerance, 23186, 23981, &RunPrecisionFmt());
    Declare<S, EAnalType>(&S::technique, 23195, 23988, nullptr, AnalTypeText);
    Declare(&S::p1RecordEquilibration, 23187, 23982);
    Declare(&S::p1EquilibrationCycles, 23189, 23983, &EquilCyclesFmt());
    Declare(&S::p1EquilibrationPoints, 23193, 23984, &EquilPointsFmt());
    Declare(&S::p2RecordEquilibration, 23188, 23985);
    Declare(&S::p2EquilibrationCycles, 23189, 23986, &EquilCyclesFmt());
    Declare(&S::p2EquilibrationPoints, 23193, 23987, &EquilPointsFmt());
    Declare(&S::initialPressure, 23202, 23990, &FillPressureFmt());
    Declare(&S::pressureIncrement, 23203, 23991, &FillPressureFmt());
    Declare(&S::finalPressure, 23204, 23992, &FillPressureFmt());
    Declare(&S::lowPressure, 23205, 23993, &FillPressureFmt());
    Declare(&S::fracturePressure, 23206, 23994, &FillPressureFmt());
    Declare(&S::resinDensity, 23207, 23989, &DensityFmt());

    NDataContext::SetDefaultSetter(name, [](void* o) {
      static_cast<S*>(o)->name = CStr(static_cast<unsigned>(IDS_NEW_CONDITIONS));
    });
    NDataContext::SetDefaultSetter(NDataContext::SMemberKey::Of(&S::gas), [](void* o) {
      static_cast<S*>(o)->gas = CStr(static_cast<unsigned>(IDS_DEFAULT_GAS));
    });
    DefaultOf(&S::useVacuumPrep, false);
    DefaultOf(&S::fillDirection, S::kFillDefault);
    DefaultOf<S, uint16_t>(&S::numPurges, static_cast<uint16_t>(NumPurgesFmt().defaultValue));
    DefaultOf(&S::purgeFillPressure, FillPressureFmt().defaultValue);
    DefaultOf(&S::doPrePurges, false);
    DefaultOf<S, uint16_t>(&S::numCycles, static_cast<uint16_t>(NumCyclesFmt().defaultValue));
    DefaultOf(&S::cycleFillPressure, FillPressureFmt().defaultValue);
    DefaultOf(&S::endBy, kEquilByRate);
    DefaultOf(&S::equilibrationRate, EquilRateFmt().defaultValue);
    DefaultOf(&S::intervalTime, EquilTimeFmt().defaultValue);
    DefaultOf(&S::useRunPrecision, false);
    DefaultOf(&S::runPrecisionTolerance, RunPrecisionFmt().defaultValue);
    DefaultOf(&S::technique, kStandardAnalysis);
    DefaultOf(&S::p1RecordEquilibration, false);
    DefaultOf<S, uint16_t>(&S::p1EquilibrationCycles, static_cast<uint16_t>(EquilCyclesFmt().defaultValue));
    DefaultOf<S, uint16_t>(&S::p1EquilibrationPoints, static_cast<uint16_t>(EquilPointsFmt().defaultValue));
    DefaultOf(&S::p2RecordEquilibration, false);
    DefaultOf<S, uint16_t>(&S::p2EquilibrationCycles, static_cast<uint16_t>(EquilCyclesFmt().defaultValue));
    DefaultOf<S, uint16_t>(&S::p2EquilibrationPoints, static_cast<uint16_t>(EquilPointsFmt().defaultValue));
    for (double S::*p : {&S::initialPressure, &S::pressureIncrement, &S::finalPressure, &S::lowPressure,
                         &S::fracturePressure})
      DefaultOf(p, FillPressureFmt().defaultValue);
    DefaultOf(&S::resinDensity, DensityFmt().defaultValue);

    // 2. The instrument-model options.
    ReportedWithOption(&S::useVacuumPrep, CAnalysisCondZiri::kOptionVacuumPrep);
    ReportedWithOption(&S::fillDirection, CAnalysisCondZiri::kOptionFillDirection);
    ReportedWithOption(&S::doPrePurges, CAnalysisCondZiri::kOptionVacuumPrep);

    // 3. Relevance over the data.
    // Run precision compares the last five runs: with fewer cycles it cannot
    // be asked for, and its tolerance follows the tick.
    RelevantIf<S, bool>(&S::useRunPrecision, [](const S& d) { return d.numCycles >= 5; });
    RelevantIf<S, double>(&S::runPrecisionTolerance, [](const S& d) { return d.useRunPrecision; });
    DependsOn(&S::runPrecisionTolerance, &S::useRunPrecision);
    RelevantIf<S, bool>(&S::p1RecordEquilibration, [](const S& d) { return d.technique == kStandardAnalysis; });
    for (uint16_t S::*m : {&S::p1EquilibrationCycles, &S::p1EquilibrationPoints}) {
      RelevantIf<S, uint16_t>(m, [](const S& d) { return d.p1RecordEquilibration; });
      DependsOn(m, &S::p1RecordEquilibration);
    }
    RelevantIf<S, bool>(&S::p2RecordEquilibration, [](const S& d) { return d.technique == kStandardAnalysis; });
    for (uint16_t S::*m : {&S::p2EquilibrationCycles, &S::p2EquilibrationPoints}) {
      RelevantIf<S, uint16_t>(m, [](const S& d) { return d.p2RecordEquilibration; });
      DependsOn(m, &S::p2RecordEquilibration);
    }
    RelevantIf<S, double>(&S::equilibrationRate, [](const S& d) { return d.endBy == kEquilByRate; });
    RelevantIf<S, double>(&S::intervalTime, [](const S& d) { return d.endBy == kEquilByTime; });
    for (double S::*p : {&S::initialPressure, &S::pressureIncrement, &S::finalPressure})
      RelevantIf<S, double>(p, [](const S& d) { return d.technique == 4; });
    for (double S::*p : {&S::lowPressure, &S::fracturePressure})
      RelevantIf<S, double>(p, [](const S& d) { return d.technique == 5; });
    RelevantIf<S, double>(&S::resinDensity, [](const S& d) { return d.technique != kStandardAnalysis; });

    // 4. Sample-status masks: the name locks with every analysed state, the
    // rest while an analysis runs or is done; gas, type and resin density
    // are left to the editor.
    NDataContext::SetStatusMask(name, 7);
    for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(typeid(S))) {
      if (e.key == name || e.key == NDataContext::SMemberKey::Of(&S::gas) ||
          e.key == NDataContext::SMemberKey::Of(&S::technique) ||
          e.key == NDataContext::SMemberKey::Of(&S::resinDensity))
        continue;
      NDataContext::SetStatusMask(e.key, 3);
    }

    // 5. Reflection, with the default label.
    RegisterDeclaredMeta<S>(0);
  });
}

CAnalysisCondZiri::CAnalysisCondZiri(CCoordSubset* owner) : CCoordSubset(owner) { Construct(); }

CAnalysisCondZiri::CAnalysisCondZiri(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

CAnalysisCondZiri::~CAnalysisCondZiri() = default;

namespace {
CAnalysisCondZiri::PageFactory& ConditionPages() {
  static CAnalysisCondZiri::PageFactory f;
  return f;
}
}  // namespace

void CAnalysisCondZiri::SetPageFactory(PageFactory factory) { ConditionPages() = std::move(factory); }

bool CAnalysisCondZiri::CreateEditorPages(CContainer* parent) {
  return parent && ConditionPages() && ConditionPages()(*this, parent);
}

void CAnalysisCondZiri::Construct() {
  EnsureRegistered();
  data_ = std::make_unique<SAnalCondZiriData>(MakeAnalCondData());
  ApplyDeclaredDefaults(*data_);
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
    return;
  }
  Register();
  // A conditions file whose record is there but does not read is not opened
  // as new conditions: saving them would overwrite what the file holds.
  CSubsetFile* f = GetSubsetFile();
  if (IsValid() && f && f->GetUnreadableRecords().count(GetTypeId())) SetValid(false);
}

void CAnalysisCondZiri::Reset() { ApplyDeclaredDefaults(*data_); }

namespace {

void Text(SStreamRef& ref, CStr& s, uint8_t version) {
  // Versions 1-3 kept the texts as 41 bytes of ANSI text.
  if (version <= 3) SerializeAnsi(ref, s, 41);
  else ::Serialize(ref, s);
}

template <class E>
void Enum16(SStreamRef& ref, E& e) {
  SerializeEnum16(ref, e);
}

}  // namespace

void CAnalysisCondZiri::Serialize(SStreamRef& ref, uint8_t version) {
  SAnalCondZiriData& d = *data_;
  if (!ref.IsReading()) version = kVersion;
  Text(ref, d.name, version);
  Text(ref, d.gas, version);
  ref.Value(d.numPurges);
  if (version >= 5) {
    Enum16(ref, d.fillDirection);
    ::Serialize(ref, d.useVacuumPrep);
  } else {
    d.fillDirection = S::kFillDefault;
    d.useVacuumPrep = false;
  }
  ref.Value(d.purgeFillPressure);
  ref.Value(d.numCycles);
  ref.Value(d.cycleFillPressure);
  Enum16(ref, d.endBy);
  ref.Value(d.equilibrationRate);
  ref.Value(d.intervalTime);
  ::Serialize(ref, d.useRunPrecision);
  ref.Value(d.runPrecisionTolerance);
  if (version >= 2) {
    ::Serialize(ref, d.p1RecordEquilibration);
    ref.Value(d.p1EquilibrationCycles);
    // Version 2 stored the point count twice; the second one is the count.
    if (version == 2) ref.Value(d.p1EquilibrationPoints);
    ref.Value(d.p1EquilibrationPoints);
  }
  ::Serialize(ref, d.p2RecordEquilibration);
  ref.Value(d.p2EquilibrationCycles);
  if (version <= 2) ref.Value(d.p2EquilibrationPoints);
  ref.Value(d.p2EquilibrationPoints);
  Enum16(ref, d.technique);
  ref.Value(d.resinDensity);
  ref.Value(d.initialPressure);
  ref.Value(d.pressureIncrement);
  ref.Value(d.finalPressure);
  ref.Value(d.lowPressure);
  ref.Value(d.fracturePressure);
  if (version >= 6) ::Serialize(ref, d.doPrePurges);
  else d.doPrePurges = false;
}

int CAnalysisCondZiri::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent() || !r || !file) return r;
  WriteRootAttributes(*file, CStr(u"AnlCond"));
  return r;
}

CReportDataItemBase* CAnalysisCondZiri::AddConditionsTable(CReportPageData& page, CReportDataItemBase* anchor,
                                                            bool headings) {
  CMemberOptionsTable table(page, anchor, IDS_CONDITIONS_TABLE, headings, &GetSubsetOptions());
  AddDeclaredRows(table, typeid(SAnalCondZiriData), data_.get());
  return table.GetItem();
}

CReportItem* CAnalysisCondZiri::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(data_->name).get();
  if (!page) return anchor;
  return AddConditionsTable(*page, item, true);
}

CCoordSubset* CreatePycAnalysisCond(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CAnalysisCondZiri(path, mode);
}

}  // namespace NPyc
