#include "pycnometry/netimport/PycResultFill.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "documents/SubsetFile.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycCollectedData.h"
#include "pycnometry/PycSample.h"
#include "pycnometry/PycSampleInfo.h"
#include "pycnometry/netimport/RestJson.h"

namespace NRestImport {

namespace {

using rapidjson::Value;

CStr Text(const Value& o, const char* key) { return CStr::FromUtf8(JsonString(o, key)); }
// A 16-bit parameter, checked to be one before the document is read.
uint16_t U16(const Value& o, const char* key) {
  int64_t v = 0;
  return JsonIntIn(o, key, 0, UINT16_MAX, v) ? static_cast<uint16_t>(v) : 0;
}
// The first character of a text that selects a code; 0 for an empty text.
char Code(const Value& o, const char* key) {
  const std::string s = JsonString(o, key);
  return s.empty() ? '\0' : s[0];
}

const Value& Member(const Value& o, const char* key) {
  static const Value null;
  const Value* v = JsonMember(o, key);
  return v ? *v : null;
}

NPyc::EAnalType TechniqueCode(const Value& parameters) {
  const char c = Code(parameters, "technique");
  return c >= 'A' && c <= 'E' ? static_cast<NPyc::EAnalType>(c - 'A' + 1) : NPyc::kStandardAnalysis;
}

const char* const kSeriesArrays[] = {"p1s", "p2s", "p0s", "excludes", "temp_anl_block", "temp_valve_block", "times"};

// What an instrument can report. A value beyond these is damage or a
// stranger on the line, and a sample built from it would carry numbers
// nobody measured: the result is refused instead.
constexpr double kMaxMassGrams = 1e5;
constexpr double kMinTemperature = -273.15;
constexpr double kMaxTemperature = 1000.0;
constexpr double kMaxFloat = 3.4e38;

bool FiniteFloat(const Value& v) { return v.IsNumber() && std::fabs(v.GetDouble()) <= kMaxFloat; }
bool Temperature(const Value& v) {
  return v.IsNumber() && v.GetDouble() >= kMinTemperature && v.GetDouble() <= kMaxTemperature;
}

// The count of a series' cycles, read as the whole number it is (never
// narrowed: 2^32 + 3 is not 3); -1 when it is no count the sample keeps.
int64_t CycleCount(const Value& series) {
  int64_t num = 0;
  if (!JsonIntIn(series, "num", 0, int64_t{NPyc::CCollectedDataZiri::kMaxCycles} - 1, num)) return -1;
  return num;
}

bool SeriesWithinLimits(const Value& series) {
  const int64_t num = CycleCount(series);
  if (num < 0) return false;
  for (const char* key : kSeriesArrays) {
    const Value* a = JsonMember(series, key);
    if (!a || !a->IsArray() || a->Size() < static_cast<rapidjson::SizeType>(num)) return false;
  }
  for (rapidjson::SizeType i = 0; i < static_cast<rapidjson::SizeType>(num); ++i) {
    int64_t ignored = 0;
    // Elapsed milliseconds and the exclusion flag are whole 32-bit numbers;
    // the schema's "integer" would also pass 2^64 - 1.
    if (!JsonIntIn(Member(series, "times")[i], 0, INT32_MAX, ignored)) return false;
    if (!JsonIntIn(Member(series, "excludes")[i], INT32_MIN, INT32_MAX, ignored)) return false;
    for (const char* key : {"p1s", "p2s", "p0s"})
      if (!FiniteFloat(Member(series, key)[i])) return false;
    for (const char* key : {"temp_anl_block", "temp_valve_block"})
      if (!Temperature(Member(series, key)[i])) return false;
  }
  return true;
}

// Integer keys that the sample keeps in 16 bits, and one in 32.
const char* const kU16Parameters[] = {"number_of_pieces",        "cube_number_of_skins",       "cyl_number_of_skins",
                                      "rect_number_of_large_skins", "rect_number_of_small_skins",
                                      "rect_number_of_other_skins", "num_purges",              "num_cycles",
                                      "p1_equilibration_cycles",  "p1_equilibration_points",
                                      "p2_equilibration_cycles",  "p2_equilibration_points"};

bool PartWithinLimits(const Value& part) {
  if (part.IsNull()) return true;
  return Temperature(Member(part, "temperature")) && FiniteFloat(Member(part, "volume"));
}

bool ScalarsWithinLimits(const Value& doc) {
  int64_t ignored = 0;
  // Seconds since 1970 as the instrument keeps them: unsigned 32 bits.
  if (!JsonIntIn(doc, "start_time", 0, UINT32_MAX, ignored)) return false;
  if (!JsonIntIn(doc, "end_time", 0, UINT32_MAX, ignored)) return false;
  const Value& mass = Member(doc, "mass");
  if (!mass.IsNumber() || mass.GetDouble() < 0 || mass.GetDouble() > kMaxMassGrams) return false;
  const Value& p = Member(doc, "parameters");
  for (const char* key : kU16Parameters)
    if (!JsonIntIn(p, key, 0, UINT16_MAX, ignored)) return false;
  if (!JsonIntIn(p, "interval_time", INT32_MIN, INT32_MAX, ignored)) return false;
  if (!PartWithinLimits(Member(p, "cup")) || !PartWithinLimits(Member(p, "insert"))) return false;
  const Value& c = Member(doc, "calibration");
  if (!Temperature(Member(c, "temperature"))) return false;
  return true;
}

template <class Setter>
void ReadSeries(const Value& series, Setter set) {
  const int64_t num = CycleCount(series);
  const Value& p1 = Member(series, "p1s");
  const Value& p2 = Member(series, "p2s");
  const Value& p0 = Member(series, "p0s");
  const Value& ex = Member(series, "excludes");
  const Value& ta = Member(series, "temp_anl_block");
  const Value& tv = Member(series, "temp_valve_block");
  const Value& tm = Member(series, "times");
  for (int64_t i = 0; i < num; ++i) {
    const auto k = static_cast<rapidjson::SizeType>(i);
    // Both are whole 32-bit numbers in a document within its limits.
    const int32_t ms = tm[k].IsInt() ? tm[k].GetInt() : 0;
    const int32_t excluded = ex[k].IsInt() ? ex[k].GetInt() : 0;
    set(static_cast<float>(p1[k].GetDouble()), static_cast<float>(p2[k].GetDouble()),
        static_cast<float>(p0[k].GetDouble()), static_cast<float>(ta[k].GetDouble()),
        static_cast<float>(tv[k].GetDouble()), static_cast<uint32_t>(ms / 1000), static_cast<uint8_t>(excluded & 0xff),
        static_cast<uint16_t>(i));
  }
}

}  // namespace

bool ResultWithinLimits(const Value& doc) {
  if (!ScalarsWithinLimits(doc)) return false;
  const Value& expansion = Member(doc, "expansion");
  if (!SeriesWithinLimits(expansion)) return false;
  const Value& repeat = Member(doc, "expansion_repeat");
  if (!repeat.IsNull() && !SeriesWithinLimits(repeat)) return false;
  const int64_t cycles = CycleCount(expansion);
  for (const Value& set : Member(doc, "equilibration_set").GetArray()) {
    // Each integer as the field it is: a cycle of the expansion, a count of
    // pressures the sample keeps.
    int64_t cycle = 0, points = 0;
    if (!JsonIntIn(set, "cycle", 0, cycles - 1, cycle)) return false;
    if (!JsonIntIn(set, "num_points", 0, static_cast<int64_t>(NPyc::CCollectedDataZiri::kMaxEquilibrationPressures),
                   points))
      return false;
    const Value& pressures = Member(set, "pressures");
    if (!pressures.IsArray() || pressures.Size() < static_cast<rapidjson::SizeType>(points)) return false;
    for (rapidjson::SizeType i = 0; i < static_cast<rapidjson::SizeType>(points); ++i)
      if (!FiniteFloat(pressures[i])) return false;
  }
  return true;
}

NPyc::SPycPartVolume ReadPycPartVolume(const Value* part) {
  NPyc::SPycPartVolume out;
  out.volume = 0;
  out.temperature = 20;
  out.thermalExpansion = 0;
  if (!part || !part->IsObject()) return out;
  out.volume = JsonNumber(*part, "volume");
  out.temperature = JsonNumber(*part, "temperature", 20);
  out.thermalExpansion = JsonNumber(*part, "other_expansion_um_per_mk") * 1e-6;
  const std::string material = JsonString(*part, "material");
  if (material == "Al") out.thermalExpansion = 2.34e-5;
  else if (material == "SS") out.thermalExpansion = 1.01e-5;
  else if (material == "TC") out.thermalExpansion = 5.9e-6;
  if (const Value* explicitCoefficient = JsonMember(*part, "thermal_expansion"))
    if (explicitCoefficient->IsNumber()) out.thermalExpansion = explicitCoefficient->GetDouble();
  return out;
}

void ReadPycSampleInfo(NPyc::CSampleInfoZiri& info, const Value& doc) {
  const Value& p = Member(doc, "parameters");
  info.SetExtraWord(0);
  info.SetUserText(1, Text(doc, "name"));
  info.SetUserText(2, Text(doc, "operator"));
  info.SetSampleMass(JsonNumber(doc, "mass"));
  NPyc::SSampleGeometry& g = info.Geometry;
  g.computeVolume = Code(p, "compute_volume") == 'E' ? NPyc::Entered : NPyc::FromDimensions;
  g.volume = JsonNumber(p, "geometric_volume");
  g.surfaceArea = JsonNumber(p, "active_area");
  const char shape = Code(p, "shape");
  g.shape = shape == 'R' ? NPyc::Block : shape == 'Y' ? NPyc::Cylinder : NPyc::Cube;
  g.cubeSide = JsonNumber(p, "cube_edge_length");
  g.cylinderDiameter = JsonNumber(p, "cylinder_diameter");
  g.cylinderLength = JsonNumber(p, "cylinder_length");
  g.blockSide1 = JsonNumber(p, "rect_long_edge");
  g.blockSide2 = JsonNumber(p, "rect_short_edge");
  g.blockSide3 = JsonNumber(p, "rect_other_edge");
  g.pieceCount = U16(p, "number_of_pieces");
  g.measureBy = Code(p, "measure_by") == 'D' ? NPyc::ByCellSizeAlt : NPyc::ByCellSize;
  g.cellSize = JsonNumber(p, "chord_length");
  g.cellSizeAlt = JsonNumber(p, "cell_diameter");
  g.cubeFacesExcluded = U16(p, "cube_number_of_skins");
  g.cylinderEndsExcluded = U16(p, "cyl_number_of_skins");
  g.blockFacesExcluded1 = U16(p, "rect_number_of_large_skins");
  g.blockFacesExcluded2 = U16(p, "rect_number_of_small_skins");
  g.blockFacesExcluded3 = U16(p, "rect_number_of_other_skins");
}

void ReadPycAnalysisConditions(NPyc::CAnalysisCondZiri& conditions, const Value& doc) {
  const Value& p = Member(doc, "parameters");
  NPyc::SAnalCondZiriData d;
  d.name = Text(doc, "name");
  d.gas = JsonMember(doc, "gas") ? Text(doc, "gas") : Text(p, "gas");
  d.fillDirection = Code(p, "fill_direction") == 'R' ? NPyc::SAnalCondZiriData::kFillReverse
                                                      : NPyc::SAnalCondZiriData::kFillForward;
  d.numPurges = U16(p, "num_purges");
  d.useVacuumPrep = JsonBool(p, "use_vacuum_prep");
  d.purgeFillPressure = JsonNumber(p, "purge_fill_pressure");
  d.numCycles = U16(p, "num_cycles");
  d.cycleFillPressure = JsonNumber(p, "cycle_fill_pressure");
  d.endBy = Code(p, "endby") == 'F' ? NPyc::kEquilByTime : NPyc::kEquilByRate;
  d.equilibrationRate = JsonNumber(p, "equilibration_rate");
  int64_t interval = 0;
  JsonIntIn(p, "interval_time", INT32_MIN, INT32_MAX, interval);
  d.intervalTime = static_cast<double>(interval);
  d.useRunPrecision = JsonBool(p, "use_run_precision");
  // The instrument sends a fraction; the conditions keep a percentage.
  d.runPrecisionTolerance = JsonNumber(p, "run_precision_tolerance") * 100.0;
  d.p1RecordEquilibration = JsonBool(p, "p1_record_equilibration_data");
  d.p1EquilibrationCycles = U16(p, "p1_equilibration_cycles");
  d.p1EquilibrationPoints = U16(p, "p1_equilibration_points");
  d.p2RecordEquilibration = JsonBool(p, "p2_record_equilibration_data");
  d.p2EquilibrationCycles = U16(p, "p2_equilibration_cycles");
  d.p2EquilibrationPoints = U16(p, "p2_equilibration_points");
  d.technique = TechniqueCode(p);
  d.resinDensity = JsonNumber(p, "resin_density");
  d.initialPressure = JsonNumber(p, "initial_pressure");
  d.pressureIncrement = JsonNumber(p, "pressure_increment");
  d.finalPressure = JsonNumber(p, "final_pressure");
  d.lowPressure = JsonNumber(p, "low_pressure");
  d.fracturePressure = JsonNumber(p, "fracture_pressure");
  d.doPrePurges = JsonMember(p, "do_pre_purges") ? JsonBool(p, "do_pre_purges") : true;
  conditions.SetData(d);
}

void ReadPycCollectedData(NPyc::CCollectedDataZiri& data, const Value& doc) {
  const Value& p = Member(doc, "parameters");
  const Value& instrument = Member(doc, "instrument");
  data.SetNetworkResult();
  ReadSeries(Member(doc, "expansion"), [&data](float p1, float p2, float p0, float at, float vt, uint32_t s,
                                               uint8_t ex, uint16_t i) { data.SetExpansionCycle(p1, p2, p0, at, vt, s, ex, i); });
  const Value& repeat = Member(doc, "expansion_repeat");
  if (!repeat.IsNull())
    ReadSeries(repeat, [&data](float p1, float p2, float p0, float at, float vt, uint32_t s, uint8_t ex, uint16_t i) {
      data.SetRepeatCycle(p1, p2, p0, at, vt, s, ex, i);
    });
  for (const Value& set : Member(doc, "equilibration_set").GetArray()) {
    // Within their fields in a document within its limits.
    int64_t cycle = 0, n = 0;
    JsonIntIn(set, "cycle", 0, UINT16_MAX, cycle);
    JsonIntIn(set, "num_points", 0, static_cast<int64_t>(NPyc::CCollectedDataZiri::kMaxEquilibrationPressures), n);
    const int16_t kind = JsonString(set, "which_equil") == "1" ? 1 : 2;
    const Value& pressures = Member(set, "pressures");
    std::vector<float> list;
    list.reserve(static_cast<size_t>(n));
    for (int64_t i = 0; i < n; ++i) list.push_back(static_cast<float>(pressures[static_cast<rapidjson::SizeType>(i)].GetDouble()));
    const auto& times = data.GetCycleTimes();
    const uint32_t time = static_cast<size_t>(cycle) < times.size() ? times[static_cast<size_t>(cycle)] : 0;
    // An empty set has nothing to keep; the stream refuses it.
    if (!list.empty()) data.AddEquilibrationSet(static_cast<uint16_t>(cycle), time, kind, list);
  }
  const Value& c = Member(doc, "calibration");
  NPyc::SPycCalibration calibration;
  const Value& fsSample = Member(c, "volume_fs_sample");
  const Value& fsReference = Member(c, "volume_fs_reference");
  calibration.cellVolumeForward = fsSample.IsNumber() ? fsSample.GetDouble() : 1.0;
  calibration.expansionVolumeForward = fsReference.IsNumber() ? fsReference.GetDouble() : 1.0;
  calibration.cellVolumeReverse = JsonNumber(c, "volume_fr_sample");
  calibration.expansionVolumeReverse = JsonNumber(c, "volume_fr_reference");
  calibration.temperature = JsonNumber(c, "temperature");
  calibration.thermalExpansion = JsonNumber(instrument, "thermal_expansion_um_per_mk") * 1e-6;
  const Value* cupObject = JsonMember(p, "cup");
  const Value* insertObject = JsonMember(p, "insert");
  NPyc::SPycPartVolume cup = ReadPycPartVolume(cupObject);
  cup.name = cupObject && cupObject->IsObject() ? Text(*cupObject, "name") : CStr();
  NPyc::SPycPartVolume insert = ReadPycPartVolume(insertObject);
  insert.name = insertObject && insertObject->IsObject() ? Text(*insertObject, "name") : CStr();
  data.SetCalibration(calibration, cup, insert);
  data.SetReverseFill(JsonString(p, "fill_direction") == "R");
  data.SetTechnique(TechniqueCode(p));
  int64_t start = 0, end = 0;
  JsonIntIn(doc, "start_time", 0, UINT32_MAX, start);
  JsonIntIn(doc, "end_time", 0, UINT32_MAX, end);
  data.SetStartTime(start);
  data.SetEndTime(end);
  const char kind = Code(instrument, "kind");
  data.SetCellSize(kind == '1' ? 1.0f : kind == 'H' ? 100.0f : 10.0f);
  data.SetTemperatureControlled(JsonBool(instrument, "is_temp_control"));
  data.SetDriverName(Text(instrument, "model"));
  data.SetComment(CStr());
  data.SetOrigin(Text(instrument, "serial"));
  data.SetModelText(Text(instrument, "model"));
}

bool FillPycSampleFromResult(CSampleBase* sample, const Value& doc) {
  auto* pyc = dynamic_cast<NPyc::CSampleZiri*>(sample);
  if (!pyc || !pyc->GetPycSampleInfo() || !pyc->GetAnalysisCond() || !pyc->GetPycCollectedData()) return false;
  if (!ValidatesAgainst(doc, ESchema::kPycResult) || !ResultWithinLimits(doc)) return false;
  ReadPycSampleInfo(*pyc->GetPycSampleInfo(), doc);
  ReadPycAnalysisConditions(*pyc->GetAnalysisCond(), doc);
  ReadPycCollectedData(*pyc->GetPycCollectedData(), doc);
  pyc->SetStatus(1);
  if (CSubsetFile* file = pyc->GetSubsetFile()) file->SetAttribute(8, CStr(kPycModelText));
  return true;
}

}  // namespace NRestImport
