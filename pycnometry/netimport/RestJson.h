// The JSON side of the result import: the four schemas (draft 4) of the
// documents that networked pycnometers serve, and the three operations the
// import uses on a text: is it one valid JSON document, parse it, does it
// validate against a schema. The schema texts are assembled once, at their
// first use; a compiled schema is shared between threads read-only.
#pragma once
#include <cstdint>
#include <string>

#include <rapidjson/document.h>

namespace NRestImport {

enum class ESchema { kInstrumentList, kResultList, kResultHeader, kPycResult };

// The schema text (for diagnostics and tests).
const std::string& SchemaText(ESchema schema);

bool IsValidJson(const std::string& text);
// False (document reset to null) when the text is not one JSON document.
bool ParseJson(const std::string& text, rapidjson::Document& doc);
bool ValidatesAgainst(const rapidjson::Value& doc, ESchema schema);

// Reading a document that passed its schema, every integer as the field it
// is (the schema's "integer" also passes 2^64 - 1). An integer key whose value lies in [low, high]: false (value untouched)
// when the key is absent, not an integer or out of range, whatever width the
// number was written in.
bool JsonIntIn(const rapidjson::Value& object, const char* key, int64_t low, int64_t high, int64_t& value);
bool JsonIntIn(const rapidjson::Value& v, int64_t low, int64_t high, int64_t& value);
double JsonNumber(const rapidjson::Value& object, const char* key, double absent = 0);
bool JsonBool(const rapidjson::Value& object, const char* key);
std::string JsonString(const rapidjson::Value& object, const char* key);
// The value of a key, or null when absent.
const rapidjson::Value* JsonMember(const rapidjson::Value& object, const char* key);

}  // namespace NRestImport
