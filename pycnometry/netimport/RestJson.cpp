#include "pycnometry/netimport/RestJson.h"

#include <rapidjson/schema.h>

#include <memory>
#include <vector>

namespace NRestImport {

namespace {

// One object schema: its typed properties and the required ones.
std::string ObjectSchema(const std::vector<std::pair<std::string, std::string>>& properties,
                         const std::vector<std::string>& required) {
  std::string s = R"({"type":"object","additionalProperties":true,"properties":{)";
  for (size_t i = 0; i < properties.size(); ++i)
    s += (i ? "," : "") + ("\"" + properties[i].first + "\":" + properties[i].second);
  s += "}";
  if (!required.empty()) {
    s += ",\"required\":[";
    for (size_t i = 0; i < required.size(); ++i) s += (i ? ",\"" : "\"") + required[i] + "\"";
    s += "]";
  }
  return s + "}";
}

const char* kInt = R"({"type":"integer"})";
const char* kNum = R"({"type":"number"})";
const char* kStr = R"({"type":"string"})";
const char* kBool = R"({"type":"boolean"})";
const char* kNumOrNull = R"({"anyOf":[{"type":"number"},{"type":"null"}]})";
std::string ArrayOf(const std::string& item) { return R"({"type":"array","items":)" + item + "}"; }
std::string OrNull(const std::string& schema) { return R"({"anyOf":[)" + schema + R"(,{"type":"null"}]})"; }

std::string ExpansionSchema() {
  return ObjectSchema({{"num", kInt},
                       {"p1s", ArrayOf(kNum)},
                       {"p2s", ArrayOf(kNum)},
                       {"p0s", ArrayOf(kNum)},
                       {"excludes", ArrayOf(kInt)},
                       {"temp_anl_block", ArrayOf(kNum)},
                       {"temp_valve_block", ArrayOf(kNum)},
                       {"times", ArrayOf(kInt)}},
                      {"num", "p1s", "p2s", "p0s", "excludes", "temp_anl_block", "temp_valve_block", "times"});
}

std::string EquilibrationSchema() {
  return ObjectSchema(
      {{"cycle", kInt}, {"which_equil", kStr}, {"num_points", kInt}, {"pressures", ArrayOf(kNum)}},
      {"cycle", "which_equil", "num_points", "pressures"});
}

std::string CalibrationSchema() {
  return ObjectSchema({{"volume_fs_sample", kNumOrNull},
                       {"volume_fs_reference", kNumOrNull},
                       {"volume_fr_sample", kNum},
                       {"volume_fr_reference", kNum},
                       {"temperature", kNum}},
                      {"volume_fs_sample", "volume_fs_reference", "volume_fr_sample", "volume_fr_reference",
                       "temperature"});
}

std::string InstrumentSchema() {
  return ObjectSchema({{"model", kStr},
                       {"serial", kStr},
                       {"kind", kStr},
                       {"gas", kStr},
                       {"is_temp_control", kBool},
                       {"thermal_expansion_um_per_mk", kNum},
                       {"last_updated", kInt}},
                      {"model", "serial", "kind", "is_temp_control", "thermal_expansion_um_per_mk"});
}

std::string PartSchema() {
  return ObjectSchema({{"name", kStr},
                       {"volume", kNum},
                       {"temperature", kNum},
                       {"material", kStr},
                       {"other_expansion_um_per_mk", kNum},
                       {"thermal_expansion", kNum}},
                      {"name", "volume", "temperature", "material", "other_expansion_um_per_mk"});
}

std::string ParametersSchema() {
  const std::vector<std::pair<std::string, std::string>> props = {
      {"name", kStr},
      {"gas", kStr},
      {"temperature", kNum},
      {"use_vacuum_prep", kBool},
      {"cup", OrNull(PartSchema())},
      {"insert", OrNull(PartSchema())},
      {"fill_direction", kStr},
      {"do_pre_purges", kBool},
      {"purge_fill_pressure", kNum},
      {"num_purges", kInt},
      {"num_cycles", kInt},
      {"cycle_fill_pressure", kNum},
      {"endby", kStr},
      {"interval_time", kInt},
      {"equilibration_rate", kNum},
      {"p1_record_equilibration_data", kBool},
      {"p1_equilibration_cycles", kInt},
      {"p1_equilibration_points", kInt},
      {"p2_record_equilibration_data", kBool},
      {"p2_equilibration_cycles", kInt},
      {"p2_equilibration_points", kInt},
      {"technique", kStr},
      {"resin_density", kNum},
      {"initial_pressure", kNum},
      {"final_pressure", kNum},
      {"pressure_increment", kNum},
      {"low_pressure", kNum},
      {"fracture_pressure", kNum},
      {"use_run_precision", kBool},
      {"run_precision_tolerance", kNum},
      {"compute_volume", kStr},
      {"geometric_volume", kNum},
      {"active_area", kNum},
      {"shape", kStr},
      {"cube_edge_length", kNum},
      {"cylinder_diameter", kNum},
      {"cylinder_length", kNum},
      {"rect_long_edge", kNum},
      {"rect_short_edge", kNum},
      {"rect_other_edge", kNum},
      {"number_of_pieces", kInt},
      {"measure_by", kStr},
      {"chord_length", kNum},
      {"cell_diameter", kNum},
      {"cube_number_of_skins", kInt},
      {"cyl_number_of_skins", kInt},
      {"rect_number_of_large_skins", kInt},
      {"rect_number_of_small_skins", kInt},
      {"rect_number_of_other_skins", kInt},
      {"last_updated", kInt}};
  std::vector<std::string> required;
  for (const auto& p : props)
    if (p.first != "gas" && p.first != "do_pre_purges" && p.first != "last_updated") required.push_back(p.first);
  return ObjectSchema(props, required);
}

std::string BuildSchema(ESchema which) {
  switch (which) {
    case ESchema::kInstrumentList:
      return ObjectSchema(
          {{"instruments",
            ArrayOf(ObjectSchema({{"model", kStr}, {"serial", kStr}, {"first", kInt}, {"last", kInt}}, {}))}},
          {"instruments"});
    case ESchema::kResultList:
      return ObjectSchema(
          {{"results", ArrayOf(ObjectSchema({{"id", kInt}, {"start_time", kInt}}, {"id", "start_time"}))}},
          {"results"});
    case ESchema::kResultHeader:
      return ObjectSchema({{"start_time", kInt}, {"name", kStr}, {"instrument", ObjectSchema({{"model", kStr}}, {"model"})}},
                          {"start_time", "name", "instrument"});
    case ESchema::kPycResult:
      return ObjectSchema({{"state", kStr},
                           {"start_time", kInt},
                           {"end_time", kInt},
                           {"mass", kNum},
                           {"name", kStr},
                           {"operator", kStr},
                           {"expansion", ExpansionSchema()},
                           {"expansion_repeat", OrNull(ExpansionSchema())},
                           {"parameters", ParametersSchema()},
                           {"gas", kStr},
                           {"calibration", CalibrationSchema()},
                           {"instrument", InstrumentSchema()},
                           {"equilibration_set", ArrayOf(EquilibrationSchema())}},
                          {"state", "start_time", "end_time", "mass", "name", "expansion", "expansion_repeat",
                           "parameters", "calibration", "instrument", "equilibration_set"});
  }
  return "{}";
}

struct SCompiled {
  std::string text;
  std::unique_ptr<rapidjson::SchemaDocument> schema;
};

SCompiled Compile(ESchema which) {
  SCompiled c{BuildSchema(which), nullptr};
  rapidjson::Document d;
  d.Parse(c.text.c_str());
  if (!d.HasParseError()) c.schema = std::make_unique<rapidjson::SchemaDocument>(d);
  return c;
}

const SCompiled& Compiled(ESchema which) {
  // Built on first use by whichever thread comes first; read-only afterwards.
  static const SCompiled all[4] = {Compile(ESchema::kInstrumentList), Compile(ESchema::kResultList),
                                   Compile(ESchema::kResultHeader), Compile(ESchema::kPycResult)};
  return all[static_cast<int>(which)];
}

// The documents nest a few levels; a body nested deeper is refused before
// the parser and the validator, which recurse, see it.
constexpr int kMaxNesting = 64;

bool NestingWithinLimit(const std::string& text) {
  int depth = 0;
  bool inString = false, escaped = false;
  for (char c : text) {
    if (inString) {
      if (escaped) escaped = false;
      else if (c == '\\') escaped = true;
      else if (c == '"') inString = false;
      continue;
    }
    if (c == '"') inString = true;
    else if (c == '[' || c == '{') {
      if (++depth > kMaxNesting) return false;
    } else if (c == ']' || c == '}') {
      --depth;
    }
  }
  return true;
}

}  // namespace

const std::string& SchemaText(ESchema schema) { return Compiled(schema).text; }

bool IsValidJson(const std::string& text) {
  rapidjson::Document d;
  return ParseJson(text, d);
}

bool ParseJson(const std::string& text, rapidjson::Document& doc) {
  if (!NestingWithinLimit(text)) {
    doc.SetNull();
    return false;
  }
  // The length is given, so a NUL byte in the body is a parse error, and
  // text after the one value is refused (the root must be singular).
  doc.Parse(text.data(), text.size());
  if (doc.HasParseError()) {
    doc.SetNull();
    return false;
  }
  return true;
}

bool ValidatesAgainst(const rapidjson::Value& doc, ESchema schema) {
  const SCompiled& c = Compiled(schema);
  if (!c.schema) return false;
  rapidjson::SchemaValidator validator(*c.schema);
  return doc.Accept(validator) && validator.IsValid();
}

const rapidjson::Value* JsonMember(const rapidjson::Value& object, const char* key) {
  if (!object.IsObject()) return nullptr;
  auto it = object.FindMember(key);
  return it == object.MemberEnd() ? nullptr : &it->value;
}

bool JsonIntIn(const rapidjson::Value& v, int64_t low, int64_t high, int64_t& value) {
  int64_t x = 0;
  if (v.IsInt64()) x = v.GetInt64();
  else return false;  // a fraction, an exponent, or an unsigned beyond 64-bit signed
  if (x < low || x > high) return false;
  value = x;
  return true;
}

bool JsonIntIn(const rapidjson::Value& object, const char* key, int64_t low, int64_t high, int64_t& value) {
  const rapidjson::Value* v = JsonMember(object, key);
  return v && JsonIntIn(*v, low, high, value);
}

double JsonNumber(const rapidjson::Value& object, const char* key, double absent) {
  const rapidjson::Value* v = JsonMember(object, key);
  return v && v->IsNumber() ? v->GetDouble() : absent;
}

bool JsonBool(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value* v = JsonMember(object, key);
  return v && v->IsTrue();
}

std::string JsonString(const rapidjson::Value& object, const char* key) {
  const rapidjson::Value* v = JsonMember(object, key);
  return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

}  // namespace NRestImport
