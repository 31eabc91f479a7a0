// The calibration file of the older software read from its bytes (marker,
// version, serial, calibration, date, the peak and source-file tables). A
// file that parses holds no more points or files than its bytes can carry.
#include <sstream>
#include <string>

#include "chemi/dynamic/calibration/LegacyCalibrationFile.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"

ZAD_FUZZ_TARGET(legacy_calibration) {
  CLogQuietScope quiet;
  std::istringstream is(std::string(reinterpret_cast<const char*>(data), size), std::ios::binary);
  SLegacyCalibration out;
  if (ParseLegacyCalibration(is, out)) {
    ZAD_FUZZ_CHECK(out.points.size() * CNexilOldPeakInfo::kMinStoredSize <= size);
    ZAD_FUZZ_CHECK(out.serial.GetLength() <= 5);
  }
  return 0;
}
