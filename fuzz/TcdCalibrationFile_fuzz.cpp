// The detector calibration file's record read from its stored form (version
// byte and body: points, source files). What reads is written again, and
// that form must read and write back to the same bytes.
#include <sstream>
#include <string>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

namespace {

bool LoadAndSave(const std::string& in, std::string& out) {
  CNexilCalibrationFile record;
  std::istringstream is(in, std::ios::binary);
  if (!record.Load(is)) return false;
  std::ostringstream os(std::ios::binary);
  record.Save(os);
  out = os.str();
  return true;
}

}  // namespace

ZAD_FUZZ_TARGET(tcd_file) {
  std::string once, twice;
  CLogQuietScope quiet;
  if (LoadAndSave(std::string(reinterpret_cast<const char*>(data), size), once)) {
    ZAD_FUZZ_CHECK(LoadAndSave(once, twice));
    ZAD_FUZZ_CHECK(twice == once);
  }
  return 0;
}
