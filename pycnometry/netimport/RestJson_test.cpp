#include "pycnometry/netimport/RestJson.h"

#include <gtest/gtest.h>

#include <rapidjson/pointer.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

using NRestImport::ESchema;
using NRestImport::ParseJson;
using NRestImport::ValidatesAgainst;

namespace {

std::string Fixture() {
  std::string s;
  plat::ReadFile(plat::testing::SourceDir() + "/tests/data/netimport/result.json", s);
  return s;
}

bool Valid(const std::string& text, ESchema schema) {
  rapidjson::Document d;
  return ParseJson(text, d) && ValidatesAgainst(d, schema);
}

// The fixture with one change made through a JSON pointer.
std::string Changed(const char* pointer, const char* json) {
  rapidjson::Document d;
  EXPECT_TRUE(ParseJson(Fixture(), d));
  if (json) {
    rapidjson::Document v(&d.GetAllocator());
    v.Parse(json);
    rapidjson::Pointer(pointer).Set(d, v);
  } else {
    rapidjson::Pointer(pointer).Erase(d);
  }
  rapidjson::StringBuffer b;
  rapidjson::Writer<rapidjson::StringBuffer> w(b);
  d.Accept(w);
  return b.GetString();
}

}  // namespace

TEST(RestJson, TheResultSchemaTakesWhatTheDocumentsMayCarryAndNothingLess) {
  EXPECT_TRUE(Valid(Fixture(), ESchema::kPycResult));
  struct Case {
    const char* pointer;
    const char* value;  // null removes the key
    bool valid;
  } cases[] = {
      {"/parameters/cup", "null", true},
      {"/parameters/insert", "null", true},
      {"/operator", nullptr, true},
      {"/gas", nullptr, true},
      {"/parameters/do_pre_purges", nullptr, true},
      {"/extra_key", R"({"any":1})", true},
      {"/expansion_repeat", nullptr, false},
      {"/expansion_repeat", R"({"num":0})", false},
      {"/calibration/volume_fs_sample", "null", true},
      {"/calibration/volume_fr_sample", "null", false},
      {"/start_time", "1.5", false},
      {"/instrument/is_temp_control", "1", false},
      {"/parameters/num_cycles", "\"3\"", false},
      {"/equilibration_set/0/pressures", "[1, \"x\"]", false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Valid(Changed(c.pointer, c.value), ESchema::kPycResult), c.valid) << c.pointer << " " << (c.value ? c.value : "removed");
}

TEST(RestJson, ListsAndHeaderHaveTheirOwnSchemas) {
  EXPECT_TRUE(Valid(R"({"instruments":[{"model":"Zeze","serial":"1","first":1,"last":9},{}]})", ESchema::kInstrumentList));
  EXPECT_FALSE(Valid(R"({"instruments":[{"model":"Zeze","first":"1"}]})", ESchema::kInstrumentList));
  EXPECT_FALSE(Valid(R"({"instrument":[]})", ESchema::kInstrumentList));
  EXPECT_TRUE(Valid(R"({"results":[{"id":4,"start_time":1700000000}]})", ESchema::kResultList));
  EXPECT_FALSE(Valid(R"({"results":[{"id":4}]})", ESchema::kResultList));
  EXPECT_TRUE(Valid(R"({"start_time":5,"name":"a","instrument":{"model":"Zeze"}})", ESchema::kResultHeader));
  EXPECT_FALSE(Valid(R"({"start_time":5,"name":"a","instrument":{}})", ESchema::kResultHeader));
}

TEST(RestJson, OnlyOneWholeDocumentParses) {
  for (const std::string& bad : {std::string(), std::string("{} {}"), std::string("{\"a\":1"), std::string("<html>"),
                                std::string("{\"a\":\0}", 7), std::string(100, '[') + std::string(100, ']')})
    EXPECT_FALSE(NRestImport::IsValidJson(bad)) << bad;
  EXPECT_TRUE(NRestImport::IsValidJson(" {\"a\":[1,2]}\n"));
}
