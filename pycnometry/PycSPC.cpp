#include "pycnometry/PycSPC.h"

#include <istream>
#include <map>
#include <memory>
#include <new>
#include <ostream>

#include "core/FileSpec.h"
#include "core/FormatText.h"
#include "core/GenericQuantities.h"
#include "core/Log.h"
#include "documents/DocText.h"
#include "documents/FileSubsystem.h"
#include "documents/SampleTypeRegistry.h"
#include "models/NumStats.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCalculations.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "reports/framework/ReportDateTime.h"
#include "reports/framework/ReportListBase.h"
#include "reports/spc/SPCData.h"

namespace NPyc {

namespace {

enum EApplies : uint16_t { kStandardOnly = 0, kFoamOnly = 1, kBoth = 2 };

// The string number of a name: kinds 0 and 2 at 23400, kind 1 at 23300,
// kind 3 at 23500, each plus the id; a few ids share their texts' places
// with their neighbours, and 171 to 179 name their axes as their columns.
int32_t NameNumber(uint16_t id) {
  switch (id) {
    case 153: return 155;
    case 154: return 156;
    case 155: return 153;
    case 156: return 154;
    case 160: return 161;
    case 161: return 162;
    case 162: return 160;
    default: return id;
  }
}

const std::map<uint16_t, SSPCVarDef>& Definitions() {
  static const std::map<uint16_t, SSPCVarDef> defs = [] {
    std::map<uint16_t, SSPCVarDef> d;
    auto add = [&d](uint16_t id, uint16_t applies, const CFmtNum& fmt) {
      SSPCVarDef e;
      e.appliesTo = applies;
      e.format = &fmt;
      const int32_t n = NameNumber(id);
      e.nameIds[0] = 23400 + n;
      e.nameIds[1] = 23300 + n;
      e.nameIds[2] = 23400 + n;
      e.nameIds[3] = id >= 171 ? 23400 + n : 23500 + n;
      d[id] = e;
    };
    add(100, kBoth, SampleMassFmt());
    add(101, kBoth, DensityFmt());
    add(102, kBoth, DensityFmt());
    add(103, kStandardOnly, DensityFmt());
    add(104, kBoth, DensityFmt());
    for (uint16_t id : {105, 106, 107}) add(id, kBoth, SPCUserParameterFmt());
    add(108, kBoth, EquilRateFmt());
    add(109, kBoth, EquilTimeFmt());
    add(110, kBoth, RunNumberFmt());
    add(111, kBoth, RunNumberFmt());
    add(112, kBoth, FillPressureFmt());
    add(113, kBoth, FillPressureFmt());
    for (uint16_t id = 114; id <= 118; ++id) add(id, kBoth, VolumeFmt());
    for (uint16_t id = 119; id <= 121; ++id) add(id, kBoth, DensityFmt());
    for (uint16_t id = 122; id <= 124; ++id) add(id, kBoth, SpecificGravityFmt());
    for (uint16_t id = 125; id <= 127; ++id) add(id, kBoth, PoreVolumeFmt());
    for (uint16_t id = 128; id <= 130; ++id) add(id, kBoth, ConcentrationFmt());
    for (uint16_t id = 131; id <= 133; ++id) add(id, kStandardOnly, PercentPorosityFmt());
    for (uint16_t id = 134; id <= 136; ++id) add(id, kBoth, TemperatureFmt());
    add(137, kFoamOnly, DensityFmt());
    for (uint16_t id = 138; id <= 170; ++id) {
      const bool volume = id <= 140 || id == 142 || (id >= 145 && id <= 151) || id == 153 || id == 155 ||
                          (id >= 157 && id <= 160) || id == 164 || id == 166 || id == 168;
      add(id, kFoamOnly, volume ? VolumeFmt() : SPCVezavuPercentageFmt());
    }
    for (uint16_t id = 171; id <= 173; ++id) add(id, kBoth, VolumeFmt());
    for (uint16_t id = 174; id <= 176; ++id) add(id, kBoth, DensityFmt());
    for (uint16_t id = 177; id <= 179; ++id) add(id, kBoth, SpecificGravityFmt());
    return d;
  }();
  return defs;
}

const CSampleInfoZiri* DefaultPycSampleInfo() {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CSampleZiri*>(g_pFileSubsystem->GetDefaultSample(SUBSET_PYC_SAMPLE));
  return sample ? sample->GetPycSampleInfo() : nullptr;
}

CSPCVarList::Editor& InstalledEditor() {
  static CSPCVarList::Editor e;
  return e;
}

CSPCOpt::OptionsEditorOpener& InstalledOpener() {
  static CSPCOpt::OptionsEditorOpener o;
  return o;
}

enum : unsigned { IDS_SPC_EVERY_RUN_FAILED = 27000, IDS_SPC_NO_RUN_COUNTED = 27001 };

// Why a sample has no run statistics: every run failed, or none is counted
// (the user or the instrument left them out); empty while a run counts.
CStr NoRunCountedReason(const std::vector<double>& volumes, const std::vector<uint8_t>& leftOut) {
  for (uint8_t x : leftOut)
    if (x == 0) return CStr();
  if (leftOut.size() < volumes.size()) return CStr();
  const std::vector<uint8_t> failed = CDensityCalc::FailedRuns(volumes);
  bool allFailed = !failed.empty();
  for (uint8_t f : failed) allFailed = allFailed && f != 0;
  return CStr(allFailed ? IDS_SPC_EVERY_RUN_FAILED : IDS_SPC_NO_RUN_COUNTED);
}

// The variables that are statistics over the counted runs.
bool IsRunStatistic(uint16_t id) {
  return (id >= 116 && id <= 136) || (id >= 138 && id <= 140) || (id >= 145 && id <= 147) ||
         (id >= 157 && id <= 159) || (id >= 164 && id <= 167);
}

CNumStats Counted(const std::vector<double>& values, const std::vector<uint8_t>& excluded) {
  CNumStats s;
  for (size_t i = 0; i < values.size(); ++i)
    if (i >= excluded.size() || excluded[i] == 0) s.Add(values[i]);
  return s;
}

}  // namespace

// ---------------------------------------------------------------- variables

const SSPCVarDef* CSPCVariable::Find(uint16_t id) {
  const auto& d = Definitions();
  auto it = d.find(id);
  return it == d.end() ? nullptr : &it->second;
}

TFormattedNumeric<double> CSPCVariable::GetQuantity() const {
  const SSPCVarDef* def = Find(GetId());
  const CFmtNum& fmt = def && def->format ? *def->format : Generic4Fmt();
  return TFormattedNumeric<double>(&fmt, def ? fmt.defaultValue : 0.0);
}

CStr CSPCVariable::GetName(int kind) const {
  const uint16_t id = GetId();
  if (id == 0) return CStr(static_cast<unsigned>(IDS_NO_VARIABLE));
  const SSPCVarDef* def = Find(id);
  if (!def) return CStr();
  if (id >= 105 && id <= 107) {
    const CSampleInfoZiri* info = DefaultPycSampleInfo();
    if (!info) return CStr();
    return info->UserParameters.GetAt(static_cast<size_t>(id - 105)).Name;
  }
  const int k = kind >= 1 && kind <= 3 ? kind : 0;
  const CStr unit = def->format ? def->format->units.GetLabel() : CStr();
  return DropEmptyUnitBrackets(FormatStringId(static_cast<unsigned>(def->nameIds[k]), {unit}));
}

// ---------------------------------------------------------------- list

CSPCVarList::~CSPCVarList() = default;

void CSPCVarList::Reset() {
  CBaseSPCVarList::Reset();
  spcType_ = kSPCStandard;
}

bool CSPCVarList::Read(std::istream& is) {
  if (!CBaseSPCVarList::Read(is)) return false;
  unsigned char bytes[3] = {0, 0, 0};
  if (!is.read(reinterpret_cast<char*>(bytes), 3)) return false;
  spcType_ = static_cast<uint16_t>(bytes[1] | (bytes[2] << 8));
  return true;
}

bool CSPCVarList::Write(std::ostream& os) {
  if (!CBaseSPCVarList::Write(os)) return false;
  const char bytes[3] = {1, static_cast<char>(spcType_ & 0xFF), static_cast<char>(spcType_ >> 8)};
  return static_cast<bool>(os.write(bytes, 3));
}

CStr CSPCVarList::GetTitle() const {
  return CStr(static_cast<unsigned>(spcType_ == kSPCStandard ? IDS_STANDARD : IDS_FOAM));
}

bool CSPCVarList::EditVariables(plat::Window* parent) {
  return InstalledEditor() ? InstalledEditor()(*this, parent) : false;
}

void CSPCVarList::SetEditor(Editor editor) { InstalledEditor() = std::move(editor); }

void CSPCVarList::RemoveIncompatibleVariables() {
  const bool foam = IsFoam();
  const uint16_t wanted = foam ? kFoamOnly : kStandardOnly;
  bool asked = false;
  for (const auto& [id, def] : Definitions()) {
    if (def.appliesTo == kBoth || def.appliesTo == wanted || !FindVariable(id)) continue;
    if (!asked) {
      asked = true;
      if (!LogYesNoId(IDS_REMOVE_QUESTION, nullptr, 2).IsYes()) {
        spcType_ = spcType_ == kSPCStandard ? kSPCFoam : kSPCStandard;
        return;
      }
    }
    GetTable().Remove(id);
  }
}

// ---------------------------------------------------------------- values

std::shared_ptr<CSPCData> ComputePycSPCData(const CFileSpec& path,
                                            const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars, bool foam) {
  auto record = std::make_shared<CSPCData>(path);
  if (!path.FolderExists() || !path.FileExists()) return record;
  std::unique_ptr<CCoordSubset> document(CreatePycSample(path, HRX_READER));
  auto* sample = dynamic_cast<CSampleZiri*>(document.get());
  if (!sample || !sample->IsValid() || sample->GetStatus() == 8) return record;
  // A sample feeds only a series of its own kind.
  if (sample->IsStandardTechnique() == foam) return record;
  const CSampleInfoZiri& info = *sample->GetPycSampleInfo();
  const SAnalCondZiriData& conditions = sample->GetAnalysisCond()->Data();
  const CCollectedDataZiri& data = *sample->GetPycCollectedData();
  const SPycDensityCalc density = sample->MakeDensityCalc();
  const SPycFoamCalc full = sample->MakeFoamCalc();
  // The geometry state: the same specimen without its cut cells.
  SPycFoamCalc geometry = full;
  sample->FillFoamGeometry(geometry, false);
  record->AssignText(info.GetDescription());
  const int64_t end = data.GetEndTime().ToTime();
  if (end > 0) record->ResetWithTime(end);

  const SPycCycleData series = sample->GetCycleData();
  const SPycCycleData repeat = sample->GetRepeatCycleData();
  const std::vector<double>& V = series.volumes;
  // A failed run (its volume not positive) counts no more than an excluded
  // one, as on the sample's report pages.
  const std::vector<uint8_t> X = CDensityCalc::LeftOutRuns(V, series.excluded);
  std::vector<double> T;
  for (float t : data.GetAnalysisBlockTemps()) T.push_back(t);
  const CNumStats volumes = Counted(V, X);
  const CNumStats repeats = Counted(repeat.volumes, repeat.excluded);
  // A sample without a counted run has no statistics: it is left out of
  // the chart and the table with its reason, not entered as zero.
  const CStr noRun = NoRunCountedReason(V, X);
  const CStr noRepeat = repeat.volumes.empty() ? CStr() : NoRunCountedReason(repeat.volumes, repeat.excluded);
  const double resinVolume = full.GetResinVolume();
  const double geometryResin = geometry.GetResinVolume();

  for (const auto& v : vars) {
    if (!v) continue;
    const uint16_t id = v->GetId();
    if (id < CSPCVariable::kFirstId || id > CSPCVariable::kLastComputedId) continue;
    auto store = [&](double value) { record->SetVariableValue(*v, value); };
    if (!noRun.IsEmpty() && IsRunStatistic(id)) {
      record->WithholdValue(id, noRun);
      continue;
    }
    if (!noRepeat.IsEmpty() && id >= 148 && id <= 150) {
      record->WithholdValue(id, noRepeat);
      continue;
    }
    auto stats = [&](const CNumStats& s, int which) {
      store(which == 0 ? s.Mean() : which == 1 ? s.StdDev() : s.RelativeStdDev());
    };
    switch (id) {
      case 100: store(info.GetMass().GetSampleMass()); break;
      case 101: store(info.Material.solidsDensity); break;
      case 102: store(info.Material.liquidDensity); break;
      case 103: store(info.Material.envelopeDensity); break;
      case 104: store(info.Material.bulkDensity); break;
      case 105: case 106: case 107:
        store(info.UserParameters.GetAt(static_cast<size_t>(id - 105)).Value);
        break;
      case 108: store(conditions.equilibrationRate); break;
      case 109: store(conditions.intervalTime); break;
      case 110: store(conditions.numPurges); break;
      case 111: store(conditions.numCycles); break;
      case 112: store(conditions.purgeFillPressure); break;
      case 113: store(conditions.cycleFillPressure); break;
      case 114: store(data.GetCellVolume().GetValue()); break;
      case 115: store(data.GetExpansionVolume().GetValue()); break;
      case 116: case 138: case 145: case 157: stats(volumes, 0); break;
      case 117: case 139: case 146: case 158: stats(volumes, 1); break;
      case 118: case 140: case 147: case 159: stats(volumes, 2); break;
      case 119: case 120: case 121: stats(Counted(density.GetDensities(V), X), id - 119); break;
      case 122: case 123: case 124: stats(Counted(density.GetSpecificGravities(V, T), X), id - 122); break;
      case 125: case 126: case 127: stats(Counted(density.GetPoreVolumes(V), X), id - 125); break;
      case 128: case 129: case 130:
        if (density.HasOrderedComponents()) stats(Counted(density.GetConcentrations(V), X), id - 128);
        break;
      case 131: case 132: case 133:
        if (sample->ArePorosityResultsInRange()) stats(Counted(density.GetPorosities(V), X), id - 131);
        break;
      case 134: case 135: case 136: stats(Counted(T, X), id - 134); break;
      case 137: store(conditions.resinDensity); break;
      // The contents of the full state taken at its resin volume.
      case 141: store(full.GetOpenCellPercentCorrected(resinVolume)); break;
      case 142: store(resinVolume); break;
      case 143: store(full.GetResinPercent()); break;
      case 144: store(full.GetClosedCellPercentCorrected(resinVolume)); break;
      case 148: case 149: case 150: stats(repeats, id - 148); break;
      // Twice the geometry's resin volume against its geometric volume.
      case 151: store(geometry.GetTwiceDifferenceRest(geometryResin, geometry.geometricVolume)); break;
      case 152: store(geometry.GetTwiceDifferenceRestPercent(geometryResin, geometry.geometricVolume)); break;
      case 153: store(TwiceDifference(geometryResin, geometry.geometricVolume)); break;
      case 154: store(geometry.GetTwiceDifferencePercent(geometryResin, geometry.geometricVolume)); break;
      case 155: case 160: store(geometryResin); break;
      case 156: case 161: case 170: store(geometry.GetResinPercent()); break;
      case 162: store(geometry.GetOpenCellPercent(geometryResin)); break;
      case 163: store(100.0 - geometry.GetOpenCellPercent(geometryResin) + geometry.GetResinPercent()); break;
      case 164: store(MeanVolumePressureSlope(V, series.p1, X)); break;
      case 165: store(geometry.GetSlopePercent(V, series.p1, X)); break;
      case 166: store(MeanVolumePressureSlope(V, series.p2, X)); break;
      case 167: store(geometry.GetSlopePercent(V, series.p2, X)); break;
      // The fill pressures of the first and the third run: fewer than three
      // runs have no difference, rather than a value read past the series.
      case 168:
        if (series.p1.size() >= 3) store(CFoamGeometryCalc::Difference(series.p1[0], series.p1[2]));
        break;
      case 169:
        if (series.p1.size() >= 3) store(geometry.GetDifferencePercent(series.p1[0], series.p1[2]));
        break;
      default: break;
    }
  }
  return record;
}

// ---------------------------------------------------------------- options

CSPCOpt::CSPCOpt(const CFileSpec& path, const CReportListBase* prototypes, EHrxState mode)
    : CSPCReportOpt(path, prototypes, mode, std::make_unique<CSPCVarList>(), kTypeId) {
  Register();
  NumberDuplicateGraphSets();
  GetOverlayList()->SetChooserMode(7, 5);
}

CSPCOpt::~CSPCOpt() = default;

void CSPCOpt::ComputeSampleData(std::shared_ptr<CSPCData>& result, const CFileSpec& file,
                                const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  const CSPCVarList* list = GetPycVarList();
  result = ComputePycSPCData(file, vars, list && list->IsFoam());
}

std::shared_ptr<CSPCData> CSPCOpt::MakeSampleRecord(const CFileSpec& file,
                                                    const std::vector<std::shared_ptr<CBaseSPCVariable>>& vars) {
  std::shared_ptr<CSPCData> record;
  ComputeSampleData(record, file, vars);
  return record;
}

bool CSPCOpt::CreateEditorPages(plat::Window* parent) { return InstalledOpener() ? InstalledOpener()(*this, parent) : false; }

void CSPCOpt::SetOptionsEditorOpener(OptionsEditorOpener opener) { InstalledOpener() = std::move(opener); }

CCoordSubset* CreatePycSPCOptions(const CFileSpec& path, EHrxState mode) {
  const CReportListBase* prototypes =
      g_pFileSubsystem ? dynamic_cast<const CReportListBase*>(g_pFileSubsystem->GetReportList(CSPCOpt::kReportListId))
                       : nullptr;
  return new (std::nothrow) CSPCOpt(path, prototypes, mode);
}

void RegisterPycSPCOptions() { RegisterSampleType(CSPCOpt::kTypeId, &CreatePycSPCOptions, 0, 0); }

bool CreatePycSPCPrototypes(CFileSubsystem* files) {
  return RegisterSPCPrototypeList(files, CSPCOpt::kReportListId, CSPCOpt::kFamily);
}

}  // namespace NPyc
