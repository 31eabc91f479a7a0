// Test support of the report-options tests: the stored records under
// tests/data/gasads_reportopts (written by its make_fixtures.py) and the
// record save and load helpers.
#pragma once
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>

#include "core/DataContainer.h"
#include "documents/testing/SampleTestSupport.h"
#include "platform/FileSystem.h"
#include "platform/testing/TestSupport.h"

namespace gasadsreporttest {

inline std::string Fixture(const std::string& name) {
  const std::string path = plat::JoinPath(plat::testing::SourceDir(), "tests/data/gasads_reportopts/" + name);
  std::ifstream in(path, std::ios::binary);
  EXPECT_TRUE(in.good()) << path;
  return std::string(std::istreambuf_iterator<char>(in), {});
}

inline std::string Saved(CDataContainer& c) {
  std::ostringstream os(std::ios::binary);
  EXPECT_TRUE(c.Save(os));
  return os.str();
}

inline bool LoadFrom(CDataContainer& c, const std::string& bytes) {
  std::stringstream is = samptest::Stream(bytes);
  return c.Load(is);
}

}  // namespace gasadsreporttest
