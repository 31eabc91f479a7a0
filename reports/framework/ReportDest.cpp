#include "reports/framework/ReportDest.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"

namespace {
CReportDest::SubEditorFactory& FactoryRef() {
  static CReportDest::SubEditorFactory f;
  return f;
}
}  // namespace

void CReportDest::SetSubEditorFactory(SubEditorFactory f) { FactoryRef() = std::move(f); }

CSubEditor* CReportDest::CreateSubEditor(CQdFieldContainerBase& container) {
  return FactoryRef() ? FactoryRef()(*this, container) : nullptr;
}

CReportDest::CReportDest() { SetDefaults(); }

CReportDest::CReportDest(const CReportDest& o) : CDataContainer(o) { Assign(o); }

CStr CReportDest::GetExportFilePattern(uint16_t type) {
  switch (type) {
    case kSpreadsheet: return CStr(u"*.XLS");
    case kXml: return CStr(u"*.XML");
    case kPdf: return CStr(u"*.PDF");
    case kText: return CStr(u"*.TXT");
    default: return CStr();
  }
}

unsigned CReportDest::GetExportTypeTextId(uint16_t type) {
  switch (type) {
    case 0: return 1805;
    case kSpreadsheet: return 1806;
    case kXml: return 3336;
    case kPdf: return 1808;
    case kText: return 1807;
    default: return 0;
  }
}

void CReportDest::ClearFields() {
  outputFlag = exportFlag = 0;
  kind = kScreen;
  copies = 1;
  exportType = kPdf;
  exportOption = 0;
  fileSpec_.Clear();
  fileSpec_.SetFileName(GetExportFilePattern(exportType));
}

void CReportDest::SetDefaults() {
  ClearFields();
  const int k = ReadProfileInt(CStr(kSection), CStr(kKeyDestination), kind);
  if (k >= 0 && k <= 3) kind = static_cast<uint16_t>(k);
  const int t = ReadProfileInt(CStr(kSection), CStr(kKeyFileType), exportType);
  if (t >= 0 && t <= 4) exportType = static_cast<uint16_t>(t);
  if (exportType == 0) exportType = kPdf;
  fileSpec_.Clear();
  fileSpec_.SetFileName(GetExportFilePattern(exportType));
}

void CReportDest::Assign(const CReportDest& o) {
  if (&o == this) return;
  outputFlag = o.outputFlag;
  exportFlag = o.exportFlag;
  kind = o.kind;
  fileSpec_ = o.fileSpec_;
  copies = o.copies;
  exportType = o.exportType;
  exportOption = o.exportOption;
}

bool operator==(const CReportDest& a, const CReportDest& b) {
  return a.outputFlag == b.outputFlag && a.exportFlag == b.exportFlag && a.kind == b.kind &&
         a.fileSpec_.GetFullPath().Std() == b.fileSpec_.GetFullPath().Std() && a.copies == b.copies &&
         a.exportType == b.exportType && a.exportOption == b.exportOption;
}

bool CReportDest::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  // Fields an older version does not carry keep what they held before the
  // read: for a destination just made, the defaults the settings gave it
  // (the export type the user last chose, not a fixed PDF).
  if (v <= 1) {
    uint8_t ignored = 0;
    zad::ReadLE(is, ignored);
    zad::ReadLE(is, kind);
    outputFlag = 0;
    copies = 1;
    fileSpec_.Read(is);
  } else {
    zad::ReadLE(is, outputFlag);
    zad::ReadLE(is, kind);
    zad::ReadLE(is, copies);
    fileSpec_.Read(is);
    if (v == 3) {
      CStr dropped;
      dropped.Read(is);
    }
    if (v >= 5) {
      zad::ReadLE(is, exportFlag);
      zad::ReadLE(is, exportType);
    }
    if (v >= 6) zad::ReadLE(is, exportOption);
  }
  if (exportType == 0) exportType = kPdf;
  return static_cast<bool>(is);
}

bool CReportDest::Write(std::ostream& os) {
  zad::WriteLE(os, outputFlag);
  zad::WriteLE(os, kind);
  zad::WriteLE(os, copies);
  fileSpec_.Write(os);
  zad::WriteLE(os, exportFlag);
  zad::WriteLE(os, exportType);
  zad::WriteLE(os, exportOption);
  return static_cast<bool>(os);
}
