#include "pycnometry/PycReportOptions.h"

#include <istream>
#include <iterator>
#include <new>
#include <ostream>
#include <sstream>

#include "core/DataContainer.h"
#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "pycnometry/PycQuantities.h"
#include "reports/framework/OverlayList.h"

namespace NPyc {

namespace {

enum : unsigned { IDS_NEW_REPORT_OPTIONS = 1898 };
constexpr uint8_t kStandardListVersion = 3;

// The standard list with every entry absent, then an empty overlay list.
std::string NewListBytes() {
  std::ostringstream os(std::ios::binary);
  zad::WriteLE<uint8_t>(os, kStandardListVersion);
  zad::WriteLE<uint16_t>(os, CReportOptionsZiri::kStandardEntries);
  for (uint16_t i = 0; i < CReportOptionsZiri::kStandardEntries; ++i) zad::WriteLE<uint16_t>(os, 1);
  OverlayList overlays;
  overlays.Reset();
  overlays.Save(os);
  return os.str();
}

bool Skip(std::istream& is, std::streamsize n) {
  std::string skipped;
  return zad::ReadBytesBounded(is, static_cast<uint32_t>(n), skipped);
}

}  // namespace

CReportOptionsZiri::CReportOptionsZiri(CCoordSubset* owner) : CCoordSubset(owner) { Construct(); }

CReportOptionsZiri::CReportOptionsZiri(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

void CReportOptionsZiri::Construct() {
  EnsureRegistered();
  CReportOptionsZiri::Reset();
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
    return;
  }
  Register();
  CSubsetFile* f = GetSubsetFile();
  if (IsValid() && f && f->GetUnreadableRecords().count(GetTypeId())) SetValid(false);
}

void CReportOptionsZiri::Reset() {
  title = CStr(static_cast<unsigned>(IDS_NEW_REPORT_OPTIONS));
  list_ = NewListBytes();
}

bool CReportOptionsZiri::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  CStr t;
  if (v <= 1) {
    // Narrow texts of fixed size, and the fields versions 1 and 2 dropped.
    SerializeAnsi(ref, t, 41);
    if (!ref.IsGood() || !Skip(is, 51 + 2 + 2 + 256 + 8 + 8)) return false;
  } else {
    ::Serialize(ref, t);
    if (v == 2) {
      CStr dropped;
      ::Serialize(ref, dropped);
      if (!ref.IsGood() || !Skip(is, 4)) return false;
      ::Serialize(ref, dropped);
      if (!ref.IsGood() || !Skip(is, 16)) return false;
    }
  }
  if (!ref.IsGood()) return false;
  // The list and the overlay record end the record.
  std::string rest((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
  if (is.bad() || rest.empty()) return false;
  title = t;
  list_ = std::move(rest);
  return true;
}

bool CReportOptionsZiri::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, title);
  os.write(list_.data(), static_cast<std::streamsize>(list_.size()));
  return ref.IsGood() && static_cast<bool>(os);
}

int CReportOptionsZiri::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent() || !r || !file) return r;
  WriteRootAttributes(*file, CStr(u"ROpts"));
  return r;
}

CCoordSubset* CreatePycReportOptions(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CReportOptionsZiri(path, mode);
}

}  // namespace NPyc
