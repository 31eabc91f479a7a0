#include "pycnometry/netimport/StatusData.h"

#include <cstdio>
#include <sstream>

#include "documents/FileSelectorInfo.h"
#include "documents/FileSubsystem.h"
#include "platform/Clock.h"
#include "platform/FileSystem.h"

namespace NRestImport {

namespace {

// Settings files that an earlier build of this program wrote begin with
// these bytes and hold the record as it is; the text-mode form begins with
// its version byte (1 or 2), so the two cannot be taken for each other.
constexpr char kMarker[] = "ZRI\x1a";
constexpr size_t kMarkerSize = 4;

}  // namespace

void CStatusData::Reset() {
  folder.Empty();
  addresses.clear();
  if (g_pFileSubsystem) folder = g_pFileSubsystem->GetDirectoryInfoForKind(1).GetPath().GetFolder();
}

void CStatusData::Serialize(SStreamRef& ref, uint8_t version) {
  // Version 1 had another layout: read and then taken as unreadable.
  if (ref.IsReading() && version < 2) {
    ref.SetFail();
    return;
  }
  ::Serialize(ref, folder);
  uint32_t n = static_cast<uint32_t>(addresses.size());
  ref.Value(n);
  if (ref.IsReading()) {
    if (!ref.IsGood() || n > kMaxAddresses) {
      ref.SetFail();
      return;
    }
    addresses.assign(n, CStr());
  }
  for (uint32_t i = 0; i < n && ref.IsGood(); ++i) ::Serialize(ref, addresses[i]);
}

CStr CleanFileNamePart(const CStr& text) {
  CStr s = text;
  s.Trim();
  std::u16string out;
  for (char16_t c : s.Std()) {
    const bool bad = c == u':' || c == u'\\' || c == u'/' || c == u'<' || c == u'>' || c == u'"' || c == u'|' ||
                     c == u'?' || c == u'*' || c < 0x20 || c == 0x7f;
    out.push_back(bad ? u' ' : c);
  }
  // A part made of dots, or starting with one, could name the folder above
  // or a hidden file.
  size_t dots = 0;
  while (dots < out.size() && out[dots] == u'.') ++dots;
  if (dots) out.replace(0, dots, dots, u'_');
  return CStr(out);
}

CStr FormatStartTime(uint32_t seconds) {
  const plat::LocalTime t = plat::ToLocalTime(static_cast<int64_t>(seconds));
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%04d%02d%02d %02d%02d%02d", t.year, t.month, t.day, t.hour, t.minute,
                t.second);
  return CStr::FromUtf8(buffer);
}

CFileSpec CStatusData::MakeSampleFileSpec(const CStr& model, const CStr& serial, uint32_t startTime,
                                          const CStr& name) const {
  const CStr stem = CleanFileNamePart(model) + u" - " + CleanFileNamePart(serial) + u" - " +
                    FormatStartTime(startTime) + u" - " + CleanFileNamePart(name);
  // The file name in one piece: a stem set alone would be parsed again,
  // and a dot in the sample's name taken for the start of an extension.
  CFileSpec spec;
  spec.SetFolder(folder);
  spec.SetFileName(stem + u".SMP");
  return spec;
}

std::string EncodeStatusData(CStatusData& data) {
  std::ostringstream os(std::ios::binary);
  WriteNestedRecord(os, data);
  // The text-mode form: every 0A of the record is stored as 0D 0A. Read back
  // pair by pair it gives the record again, a 0D of its own included.
  const std::string record = os.str();
  std::string out;
  out.reserve(record.size() + record.size() / 16);
  for (char c : record) {
    if (c == '\n') out.push_back('\r');
    out.push_back(c);
  }
  return out;
}

bool DecodeStatusData(const std::string& bytes, CStatusData& data) {
  std::string record;
  if (bytes.size() >= kMarkerSize && bytes.compare(0, kMarkerSize, kMarker, kMarkerSize) == 0) {
    record = bytes.substr(kMarkerSize);
  } else {
    // The text-mode file: each 0D 0A pair is one 0A.
    record.reserve(bytes.size());
    for (size_t i = 0; i < bytes.size(); ++i) {
      if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') continue;
      record.push_back(bytes[i]);
    }
  }
  std::istringstream is(record, std::ios::binary);
  CStatusData read;
  if (!ReadNestedRecord(is, read)) return false;
  data = read;
  return true;
}

ESettingsRead ReadStatusDataFile(const CFileSpec& file, CStatusData& data) {
  plat::FileStat st;
  const std::string path = file.NativePath();
  if (path.empty() || plat::Stat(path, st) != 0 || !st.exists) return ESettingsRead::kMissing;
  std::string bytes;
  // A settings file of a few addresses; anything past a megabyte is not one.
  if (plat::ReadFile(path, bytes, 1 << 20) != 0 || !DecodeStatusData(bytes, data)) return ESettingsRead::kUnreadable;
  return ESettingsRead::kRead;
}

bool WriteStatusDataFile(const CFileSpec& file, CStatusData& data) {
  const std::string path = file.NativePath();
  if (path.empty()) return false;
  return plat::WriteFileAtomic(path, EncodeStatusData(data)) == 0;
}

}  // namespace NRestImport
