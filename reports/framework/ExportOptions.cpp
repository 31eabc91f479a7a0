#include "reports/framework/ExportOptions.h"

#include "core/Log.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/ReportDest.h"

namespace {

const CStr kPrivate(u"private");
constexpr int kMaxFolderLength = 520;
constexpr int kMinCopies = 1;
// A stored count outside what the copies field takes (1-10) keeps the
// current one; the field's whole range is stored, so that a count the user
// typed is the one the next export uses.
constexpr int kMaxCopies = CReportDest::kMaxCopies;

}  // namespace

CExportOptions::~CExportOptions() = default;

int32_t CExportOptions::GetPacked() const {
  uint32_t packed = 0;
  for (size_t i = 0; i < flags_.size(); ++i)
    if (flags_[i]) packed |= 1u << i;
  packed |= static_cast<uint32_t>(value_) << 16;
  return static_cast<int32_t>(packed);
}

void CExportOptions::SetFlags(int32_t packed) {
  const auto bits = static_cast<uint32_t>(packed);
  for (size_t i = 0; i < flags_.size(); ++i) flags_[i] = (bits >> i) & 1u;
  value_ = static_cast<uint16_t>(bits >> 16);
}

void CExportOptions::CopyFrom(const CExportOptions& other) {
  flags_ = other.flags_;
  value_ = other.value_;
}

void CExportOptions::LoadFlags() {
  SetFlags(ReadProfileInt(kPrivate, CStr(u"CExportFlags"), GetPacked()));
  OnFlagsLoaded();
}

void CExportOptions::SaveFlags() {
  OnFlagsSaving();
  WriteProfileInt(kPrivate, CStr(u"CExportFlags"), GetPacked());
}

void CExportOptions::Load(CReportDest& dest) {
  LoadFlags();
  if (g_pFileSubsystem) dest.kind = g_pFileSubsystem->GetExportDest();
  // Values out of range are ignored: the current one stays.
  const int kind = ReadProfileInt(kPrivate, CStr(u"ExportDest"), dest.kind);
  if (kind >= 0 && kind <= 4) dest.kind = static_cast<uint16_t>(kind);
  CStr folder = GetDocumentShell().ReadProfileString(kPrivate, CStr(u"ExportDirectory"), dest.GetFileSpec().GetFolder());
  if (folder.GetLength() > kMaxFolderLength) folder = folder.Left(kMaxFolderLength);
  if (!folder.IsEmpty()) dest.FileSpec().SetFolder(folder);
  const int type = ReadProfileInt(kPrivate, CStr(u"ExportType"), dest.exportType);
  if (type >= 0 && type <= 4) dest.exportType = static_cast<uint16_t>(type);
  const int copies = ReadProfileInt(kPrivate, CStr(u"ExportCopies"), dest.copies);
  if (copies >= kMinCopies && copies <= kMaxCopies) dest.copies = static_cast<uint16_t>(copies);
}

void CExportOptions::Save(const CReportDest& dest) {
  SaveFlags();
  if (g_pFileSubsystem) g_pFileSubsystem->SetExportDest(dest.kind);
  // Kind 4 is kept by the session only.
  if (dest.kind <= 3) WriteProfileInt(kPrivate, CStr(u"ExportDest"), dest.kind);
  GetDocumentShell().WriteProfileString(kPrivate, CStr(u"ExportDirectory"), dest.GetFileSpec().GetFolder());
  if (dest.exportType <= 4) WriteProfileInt(kPrivate, CStr(u"ExportType"), dest.exportType);
  if (dest.copies >= kMinCopies && dest.copies <= kMaxCopies)
    WriteProfileInt(kPrivate, CStr(u"ExportCopies"), dest.copies);
}
