#include "porosimetry/JaxtilReportOptions.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/RawSubset.h"
#include "documents/SubsetFile.h"
#include "reports/framework/ReportTables.h"
#include "reports/python/ImportedPoreDataSet.h"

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

CJaxtilReportOptions::ListFactory& Factory() {
  static CJaxtilReportOptions::ListFactory factory;
  return factory;
}
CJaxtilReportOptions::Chooser& ReportChooser() {
  static CJaxtilReportOptions::Chooser chooser;
  return chooser;
}

}  // namespace

int CHgReportListBase::GetInstanceNumber(unsigned position) const {
  const CBaseReport* r = GetReport(position);
  if (!r) return 0;
  const CStr name = r->GetName();
  int same = 0, before = 0;
  for (unsigned i = 0; i < GetCount(); ++i) {
    const CBaseReport* o = GetReport(i);
    if (!o || !(o->GetName() == name)) continue;
    ++same;
    if (i < position) ++before;
  }
  return same < 2 ? 0 : before + 1;
}

CStr CHgReportListBase::GetInstanceSuffix(unsigned position) const {
  const int n = GetInstanceNumber(position);
  return n == 0 ? CStr() : FormatTextWith(CStr(u" %d"), n);
}

CStr CHgReportListBase::GetItemText(unsigned position) const {
  const CBaseReport* r = position < GetCount() ? GetReport(position) : nullptr;
  return r ? r->GetDisplayName() + GetInstanceSuffix(position) : CStr();
}

std::vector<int> CHgReportListBase::ListSelected() const {
  std::vector<int> positions;
  for (unsigned i = 0; i < GetCount(); ++i)
    if (const CBaseReport* r = GetReport(i); r && r->GetEnabled()) positions.push_back(static_cast<int>(i));
  return positions;
}

unsigned CHgReportListBase::CountSelected() const { return static_cast<unsigned>(ListSelected().size()); }

void CJaxtilReportOptions::SetListFactory(ListFactory factory) { Factory() = std::move(factory); }
void CJaxtilReportOptions::SetChooser(Chooser chooser) { ReportChooser() = std::move(chooser); }

bool CJaxtilReportOptions::SelectReports() {
  if (!list_ || !ReportChooser()) return false;
  return ReportChooser()(*this);
}

CJaxtilReportOptions::CJaxtilReportOptions(const CFileSpec& spec, EHrxState mode) : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilReportOptions::CJaxtilReportOptions(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

void CJaxtilReportOptions::Construct() {
  NHgPoro::EnsureMetaRegistered();
  if (Factory()) list_ = Factory()();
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
  importedSets_.clear();
  if (list_) list_->Reset();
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
  storedTail_.clear();
  importedSets_.clear();
  if (list_) {
    std::istringstream in(tail);
    if (ReadNestedRecord(in, *list_)) {
      // A list that kept its later entries as bytes holds what follows too.
      if (list_->HoldsStreamTail()) return true;
      // An older list read only in part is written back as it was stored.
      if (list_->IsReadOnly()) {
        storedTail_ = std::move(tail);
        tailHasImported_ = v >= 3;
        return true;
      }
      std::string rest;
      CRawSubset::ReadAll(in, rest);
      // Before version 3 the list ends the body; from it the imported data
      // sets follow as their own record.
      if ((v >= 3) != !rest.empty()) {
        list_->Reset();
        is.setstate(std::ios::failbit);
        return false;
      }
      importedSets_ = std::move(rest);
      return true;
    }
    // A damaged list fails the record; one that only names a report this
    // program does not know is kept as it was stored.
    const bool unreadable = list_->IsUnreadable();
    list_->Reset();
    if (!unreadable) {
      is.setstate(std::ios::failbit);
      return false;
    }
  }
  storedTail_ = std::move(tail);
  tailHasImported_ = v >= 3;
  return true;
}

bool CJaxtilReportOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  if (!ref.IsGood() || !WriteNestedRecord(os, ReportParams)) return false;
  if (list_ && storedTail_.empty()) {
    if (!WriteNestedRecord(os, *list_)) return false;
    if (!list_->HoldsStreamTail()) {
      if (importedSets_.empty()) WriteEmptyImportedSets(os);
      else if (!CRawSubset::WriteAll(os, importedSets_)) return false;
    }
  } else if (storedTail_.empty()) {
    WriteEmptyReportList(os);
    WriteEmptyImportedSets(os);
  } else {
    if (!CRawSubset::WriteAll(os, storedTail_)) return false;
    if (!tailHasImported_) WriteEmptyImportedSets(os);
  }
  return !os.fail();
}

bool CJaxtilReportOptions::ReadImportedSets(CImportedPoreDataSetList& list, CStr* message) const {
  list.Reset();
  const std::string& record = importedSets_;
  if (record.empty()) return true;
  std::istringstream is(record);
  CImportedPoreDataSetList read;
  // The record must be one list and nothing more.
  if (read.Load(is) && is.peek() == std::char_traits<char>::eof()) {
    list = read;
    return true;
  }
  if (message) *message = CStr(static_cast<unsigned>(IDS_IMPORTED_DAMAGED));
  return false;
}

bool CJaxtilReportOptions::WriteImportedSets(CImportedPoreDataSetList& list) {
  // A list written back as it was stored carries its own data sets.
  if (!list_ || !storedTail_.empty() || list_->HoldsStreamTail()) return false;
  if (list.GetCount() > CImportedPoreDataSetList::kMaxSets) return false;
  std::ostringstream os;
  if (!list.Save(os)) return false;
  importedSets_ = os.str();
  return true;
}

int CJaxtilReportOptions::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"ROpts"));
  return r;
}

CReportDataItemBase* CJaxtilReportOptions::AddReportTable(CReportPageData* page, CReportDataItemBase* anchor,
                                                          bool withLabels) const {
  const CStr none(static_cast<unsigned>(IDS_NONE));
  // The row labels only when the export's first flag asks for them.
  CReportOptionsTable::Ptr made = CReportOptionsTable::CreateWithLabels(withLabels, page, CFormattedText(CStr()), 75, 775);
  CReportOptionsTable& table = *made;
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
  last = ReportParams.AddOptionsTable(page, last);
  if (list_ && page) last = list_->AddOptionsTables(withLabels, *page, last);
  return last;
}
