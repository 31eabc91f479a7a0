// The calibration files of the older instrument software: *.TCD files that
// begin with the text marker "XXYelkCALDATAXX" instead of the record-file
// signature. A calibration folder offers every *.TCD file to
// ConvertLegacyCalibrationFile when it is scanned: an older file is read
// whole, moved aside under the extension ".OLD" and written again in the
// current form at its former path. Anything else is left alone.
#pragma once
#include <istream>
#include <vector>

#include "chemi/dynamic/calibration/NexilCalibrationFile.h"
#include "core/FileSpec.h"

// The peak item of file versions 2 to 4: a form byte 0x80 or above marks
// the extended item (with vapour temperature, loop volume and loop
// temperature); below 0x80 the byte is already the first of the first text.
class CNexilNewPeakInfo16 : public CNexilNewPeakInfo {
 public:
  static constexpr int64_t kMinStoredSize = 32 + 51 + 16 + 56;
  bool Read(std::istream& is) override;
};

// The peak item of file versions 0 and 1: two narrow texts, x and y.
class CNexilOldPeakInfo : public CBaseDataContainer {
 public:
  static constexpr int64_t kMinStoredSize = 32 + 51 + 16;
  void Reset() override {}
  bool Read(std::istream& is) override;
  bool Write(std::ostream&) override { return true; }
  CNexilNewPeakInfo point;
};

// What an older file holds, read from its bytes; false for anything that
// is not a complete older calibration file.
struct SLegacyCalibration {
  uint8_t version = 0;
  uint16_t calibrationType = 0;
  double fitQuality = 0;
  CStr serial;
  CNexilCalibrationData calibration;
  CReportDateTime date;
  std::vector<CNexilNewPeakInfo> points;
  std::vector<CFileSpec> sourceFiles;
};
bool IsLegacyCalibrationMarker(const std::string& first16);
bool ParseLegacyCalibration(std::istream& is, SLegacyCalibration& out);

// True when the file was an older calibration file and now is a current
// one beside its ".OLD" copy; false otherwise, the file then as it was.
// damaged (when given) tells an older file that could not be converted
// (cut short, or its ".OLD" name taken) from a file that is no older one.
bool ConvertLegacyCalibrationFile(const CFileSpec& path, bool* damaged = nullptr);
