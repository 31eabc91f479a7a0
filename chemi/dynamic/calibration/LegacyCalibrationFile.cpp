#include "chemi/dynamic/calibration/LegacyCalibrationFile.h"

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "platform/FileSystem.h"

using zad::ReadLE;

namespace {

constexpr char kMarker[] = "XXYelkCALDATAXX";
constexpr uint8_t kNewestLegacyVersion = 4;
constexpr uint16_t kMaxSerialLength = 5;
constexpr int kText1Bytes = 32;
constexpr int kText2Bytes = 51;
constexpr int kReservedBytes = 56;
constexpr int64_t kMinFileSpecSize = 10;
// An older calibration file is a few kilobytes; nothing larger is read.
constexpr int64_t kMaxLegacyFileBytes = 16 * 1024 * 1024;

bool ReadNarrowTexts(std::istream& is, CNexilNewPeakInfo& p, int firstBytesLeft) {
  p.label1.ReadAnsi(is, firstBytesLeft);
  p.label2.ReadAnsi(is, kText2Bytes);
  ReadLE(is, p.x);
  ReadLE(is, p.y);
  return is.good();
}

// The table form: version byte, u16 count, u16 reserved, one prototype
// item that is read and dropped, then the items; a count the bytes left
// cannot hold fails the stream.
template <class Item, class Each>
bool ReadTable(std::istream& is, int64_t minItemSize, Each each) {
  uint8_t version = 0;
  uint16_t count = 0, reserved = 0;
  if (!ReadLE(is, version) || !ReadLE(is, count) || !ReadLE(is, reserved)) return false;
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && (static_cast<int64_t>(count) + 1) * minItemSize > left) {
    is.setstate(std::ios::failbit);
    return false;
  }
  Item prototype;
  if (!prototype.Read(is)) return false;
  for (uint16_t i = 0; i < count; ++i) {
    Item item;
    if (!item.Read(is)) return false;
    each(item);
  }
  return is.good();
}

}  // namespace

bool CNexilNewPeakInfo16::Read(std::istream& is) {
  Reset();
  const int form = is.peek();
  if (form == std::char_traits<char>::eof()) {
    is.setstate(std::ios::failbit);
    return false;
  }
  const bool extended = static_cast<unsigned char>(form) >= 0x80;
  if (extended) is.get();
  if (!ReadNarrowTexts(is, *this, kText1Bytes)) return false;
  is.ignore(kReservedBytes);
  if (is.gcount() != kReservedBytes) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (extended) {
    ReadLE(is, vaporTemperature);
    ReadLE(is, loopVolume);
    ReadLE(is, loopTemperature);
  }
  return is.good();
}

bool CNexilOldPeakInfo::Read(std::istream& is) {
  point = CNexilNewPeakInfo();
  return ReadNarrowTexts(is, point, kText1Bytes);
}

bool IsLegacyCalibrationMarker(const std::string& first16) {
  if (first16.size() < 16) return false;
  // Compared as a NUL-terminated text: the marker's own NUL must be there.
  return std::memcmp(first16.data(), kMarker, sizeof kMarker) == 0;
}

bool ParseLegacyCalibration(std::istream& is, SLegacyCalibration& out) {
  std::string marker(16, '\0');
  if (!is.read(marker.data(), 16) || !IsLegacyCalibrationMarker(marker)) return false;
  if (!ReadLE(is, out.version) || out.version > kNewestLegacyVersion) return false;
  uint16_t serialLength = 0;
  if (!ReadLE(is, out.calibrationType) || !ReadLE(is, out.fitQuality) || !ReadLE(is, serialLength)) return false;
  if (serialLength > kMaxSerialLength) return false;
  out.serial.ReadAnsi(is, serialLength);
  if (!is.good()) return false;
  if (!ReadNestedRecord(is, out.calibration)) return false;
  if (!out.date.Read(is)) return false;
  out.points.clear();
  bool ok = false;
  if (out.version >= 2) {
    ok = ReadTable<CNexilNewPeakInfo16>(is, CNexilNewPeakInfo16::kMinStoredSize,
                                        [&](const CNexilNewPeakInfo16& p) { out.points.push_back(p); });
  } else {
    ok = ReadTable<CNexilOldPeakInfo>(is, CNexilOldPeakInfo::kMinStoredSize,
                                      [&](const CNexilOldPeakInfo& p) { out.points.push_back(p.point); });
  }
  if (!ok) return false;
  out.sourceFiles.clear();
  if (!ReadTable<CFileSpec>(is, kMinFileSpecSize, [&](const CFileSpec& f) { out.sourceFiles.push_back(f); }))
    return false;
  if (out.version <= 2 && out.calibrationType == 1) out.calibrationType = 0;
  return true;
}

bool ConvertLegacyCalibrationFile(const CFileSpec& path, bool* damaged) {
  if (damaged) *damaged = false;
  const std::string native = path.NativePath();
  if (native.empty()) return false;
  // Only the marker is read before the file is known to be an older one.
  std::string head(16, '\0');
  {
    std::ifstream in(native, std::ios::binary);
    if (!in.read(head.data(), 16) || !IsLegacyCalibrationMarker(head)) return false;
  }
  if (damaged) *damaged = true;
  std::string bytes;
  if (plat::ReadFile(native, bytes, kMaxLegacyFileBytes + 1) != 0 ||
      static_cast<int64_t>(bytes.size()) > kMaxLegacyFileBytes)
    return false;
  SLegacyCalibration legacy;
  std::istringstream is(bytes, std::ios::binary);
  if (!ParseLegacyCalibration(is, legacy)) return false;
  legacy.calibration.DeriveMassSpecFlag(legacy.sourceFiles, SampleFileHoldsMassSpecData);
  // The scale is filled in by the experiment that takes the calibration.
  legacy.calibration.SetInverted(0.0);

  CFileSpec old = path;
  old.SetExtension(u".OLD");
  const std::string oldNative = old.NativePath();
  plat::FileStat st;
  if (oldNative.empty() || plat::Stat(oldNative, st) != 0 || st.exists) return false;
  if (plat::RenameFile(native, oldNative) != 0) return false;
  bool written = false;
  {
    auto file = CNexilCalibrationFile::Build(path, HRX_EDIT, legacy.calibrationType, true, legacy.serial,
                                             legacy.fitQuality, legacy.calibration, legacy.date, legacy.points,
                                             legacy.sourceFiles);
    CSubsetFile* f = file->GetSubsetFile();
    if (f) {
      f->SetAttribute(FATTR_APP_NAME, CStr(u"Zorp"));
      f->SetAttribute(FATTR_SECOND_NAME, CStr(u"Zorp"));
      written = file->SaveAs(CFileSpec()) != 0 && (f->Flush() != 0 || f->GetLastError() == 0);
    }
  }
  if (!written) {
    // The older file goes back where it was; the half-made one is dropped.
    plat::RemoveFile(native);
    plat::RenameFile(oldNative, native);
    return false;
  }
  if (damaged) *damaged = false;
  return true;
}
