// The gas compressibility table in its stored form (first byte even) or as
// the JSON of a property file (odd). A table that reads is written and must
// read back to the same form.
#include <sstream>
#include <string>

#include <rapidjson/document.h>

#include "fuzz/FuzzTarget.h"
#include "models/GasCompressibilityTable.h"

ZAD_FUZZ_TARGET(gas_table) {
  if (size < 1) return 0;
  const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
  CGasCompressibilityTable t;
  if (data[0] % 2 == 0) {
    std::istringstream is(body, std::ios::binary);
    if (!t.Read(is)) return 0;
  } else {
    rapidjson::Document doc;
    doc.Parse(body.c_str(), body.size());
    if (doc.HasParseError() || !doc.IsObject()) return 0;
    t.ReadJson(doc);
  }
  std::ostringstream os(std::ios::binary);
  ZAD_FUZZ_CHECK(t.Write(os));
  CGasCompressibilityTable back;
  std::istringstream is(os.str(), std::ios::binary);
  ZAD_FUZZ_CHECK(back.Read(is));
  std::ostringstream again(std::ios::binary);
  back.Write(again);
  ZAD_FUZZ_CHECK(again.str() == os.str());
  (void)back.GetZ(1.0, 77.35);
  return 0;
}
