#include "porosimetry/JaxtilReportOptions.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportTables.h"

namespace {

// An empty report list (version 6, no entries) and an empty list of
// imported pore data sets (version 1, no sets): what a record that never
// read a list writes.
void WriteEmptyReportList(std::ostream& os) {
  zad::WriteLE<uint8_t>(os, NHgReportList::kVersion);
  zad::WriteLE<uint16_t>(os, 0);
}
void WriteEmptyImportedSets(std::ostream& os) {
  zad::WriteLE<uint8_t>(os, 1);
  zad::WriteLE<uint32_t>(os, 0);
}

}  // namespace

CJaxtilReportOptions::CJaxtilReportOptions(const CFileSpec& spec, EHrxState mode) : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilReportOptions::CJaxtilReportOptions(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

void CJaxtilReportOptions::Construct() {
  NHgPoro::EnsureMetaRegistered();
  Reset();
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  } else {
    Register();
  }
}

void CJaxtilReportOptions::Reset() {
  Description = CStr(static_cast<unsigned>(IDS_DEFAULT_DESCRIPTION));
  ReportParams.Reset();
  storedTail_.clear();
  tailHasImported_ = false;
}

bool CJaxtilReportOptions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v >= 2) ::Serialize(ref, Description);
  else SerializeAnsi(ref, Description, 41);
  if (!ref.IsGood() || !ReadNestedRecord(is, ReportParams)) return false;
  // The list must at least hold its version byte and entry count.
  std::string tail;
  if (!CRawSubset::ReadAll(is, tail) || tail.size() < 3) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (static_cast<uint8_t>(tail[0]) > NHgReportList::kVersion) {
    is.setstate(std::ios::failbit);
    return false;
  }
  storedTail_ = std::move(tail);
  tailHasImported_ = v >= 3;
  return true;
}

bool CJaxtilReportOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  if (!ref.IsGood() || !WriteNestedRecord(os, ReportParams)) return false;
  if (storedTail_.empty()) {
    WriteEmptyReportList(os);
    WriteEmptyImportedSets(os);
  } else {
    if (!CRawSubset::WriteAll(os, storedTail_)) return false;
    if (!tailHasImported_) WriteEmptyImportedSets(os);
  }
  return !os.fail();
}

int CJaxtilReportOptions::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"ROpts"));
  return r;
}

CReportDataItemBase* CJaxtilReportOptions::AddReportTable(CReportPageData* page, CReportDataItemBase* anchor) const {
  const CStr none(static_cast<unsigned>(IDS_NONE));
  CReportOptionsTable table(page, CFormattedText(CStr()), 75, 775);
  table.HideTitle();
  table.AddIdRow(IDS_DESCRIPTION, Description);
  const OverlayList& overlays = ReportParams.OverlayFiles;
  bool first = true;
  for (int i = 0; i < OverlayList::kMaxFiles; ++i) {
    const CStr& name = overlays.GetFile(i);
    if (name.IsEmpty()) continue;
    if (first) table.AddIdRow(IDS_OVERLAYS, name);
    else table.AddTextRow(CStr(), name);
    first = false;
  }
  if (first) table.AddIdRow(IDS_OVERLAYS, none);
  const CJaxtilFileTable& refs = ReportParams.ReferenceFiles;
  const CStr ref0 = refs.GetCount() > 0 ? refs.GetRow(0).File.GetFullPath() : CStr();
  const CStr ref1 = refs.GetCount() > 1 ? refs.GetRow(1).File.GetFullPath() : CStr();
  table.AddIdRow(IDS_REFERENCE, ref0.IsEmpty() && ref1.IsEmpty() ? none : ref0);
  if (!ref1.IsEmpty()) table.AddTextRow(CStr(), ref1);
  const CJaxtilFileTable& specs = ReportParams.SpecificationFiles;
  const CStr spec0 = specs.GetCount() > 0 ? specs.GetRow(0).File.GetFullPath() : CStr();
  table.AddIdRow(IDS_SPECIFICATION, spec0.IsEmpty() ? none : spec0);
  CReportDataItemBase* last = table.GetItem(anchor);
  return ReportParams.AddOptionsTable(page, last);
}
