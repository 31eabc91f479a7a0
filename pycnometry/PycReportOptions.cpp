#include "pycnometry/PycReportOptions.h"

#include <istream>
#include <iterator>
#include <new>
#include <ostream>
#include <sstream>

#include "core/DataContainer.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetTypeIds.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycQuantities.h"
#include "pycnometry/PycSample.h"
#include "reports/framework/ReportTables.h"

namespace NPyc {

namespace {

enum : unsigned {
  IDS_NEW_REPORT_OPTIONS = 1898,
  IDS_OVERLAY_FILE = 1896,
  IDS_OPTIONS_TITLE = 23110,
  IDS_NO_OVERLAYS = 23111,
  IDS_LIST_CUT = 23117,
};
constexpr uint8_t kStandardListVersion = 3;
constexpr int kOverlayChooserMode = 7;
constexpr uint16_t kAllSampleKinds = 7;  // without a main window
constexpr int kPageLeft = 75, kPageRight = 775;

CReportOptionsZiri::ListFactory& Factory() {
  static CReportOptionsZiri::ListFactory f;
  return f;
}

CReportOptionsZiri::Chooser& ChooserHook() {
  static CReportOptionsZiri::Chooser c;
  return c;
}

// Without the report layer: the standard list with every entry absent, then
// an empty overlay list.
std::string NewRawListBytes() {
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

void CReportOptionsZiri::SetListFactory(ListFactory factory) { Factory() = std::move(factory); }
void CReportOptionsZiri::SetChooser(Chooser chooser) { ChooserHook() = std::move(chooser); }

CReportOptionsZiri::CReportOptionsZiri(CCoordSubset* owner) : CCoordSubset(owner) { Construct(); }

CReportOptionsZiri::CReportOptionsZiri(const CFileSpec& path, EHrxState mode) : CCoordSubset(path, mode, false) {
  Construct();
}

void CReportOptionsZiri::Construct() {
  if (Factory()) list_ = Factory()();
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
  // Overlays are chosen among the family's sample files of the statuses
  // the main window gives them (all three without one).
  const uint16_t flags = GetDocumentShell().GetFileTypeFlagsOf(SUBSET_PYC_SAMPLE);
  overlays_.SetChooserMode(kOverlayChooserMode, flags ? flags : kAllSampleKinds);
  title = CStr(static_cast<unsigned>(IDS_NEW_REPORT_OPTIONS));
  if (list_) {
    list_->Reset();
    rawList_.clear();
  } else {
    rawList_ = NewRawListBytes();
  }
  overlays_.Reset();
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
  title = t;
  if (!list_) {
    // The list and the overlay record end the record.
    std::string rest((std::istreambuf_iterator<char>(is)), std::istreambuf_iterator<char>());
    if (is.bad() || rest.empty()) return false;
    rawList_ = std::move(rest);
    return true;
  }
  // The overlay record follows the list in the same stream: a list that
  // does not read whole leaves the overlays unread.
  if (!list_->Load(is)) return false;
  if (list_->StoppedEarly()) {
    // The list was read as far as this program knows its entries; the
    // overlay files stored after the rest cannot be found. The options open
    // with the entries read and no overlays, and the user is told.
    overlays_.Reset();
    LogWarning(FormatTextWith(CStr(static_cast<unsigned>(IDS_LIST_CUT)), GetFileSpec().GetDisplayPath().ToWide()), 2);
    return true;
  }
  return overlays_.Load(is);
}

bool CReportOptionsZiri::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, title);
  if (!ref.IsGood()) return false;
  if (!list_) {
    os.write(rawList_.data(), static_cast<std::streamsize>(rawList_.size()));
    return static_cast<bool>(os);
  }
  return list_->Save(os) && overlays_.Save(os) && static_cast<bool>(os);
}

int CReportOptionsZiri::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent() || !r || !file) return r;
  WriteRootAttributes(*file, CStr(u"ROpts"));
  return r;
}

bool CReportOptionsZiri::ChooseReports() { return ChooserHook() && ChooserHook()(*this); }

CReportDataItemBase* CReportOptionsZiri::AddOptionsTable(CReportPageData& page, bool exportOptions,
                                                         CReportDataItemBase* after) {
  auto table = CReportOptionsTable::CreateWithLabels(exportOptions, &page, CStr(), kPageLeft, kPageRight);
  CReportDataItemBase* last = table->GetItem(after);
  table->AddIdRow(IDS_OPTIONS_TITLE, title);
  auto* sample = dynamic_cast<CSampleZiri*>(GetParent());
  const CAnalysisCondZiri* cond = sample ? sample->GetAnalysisCond() : nullptr;
  if (cond && cond->Data().technique != kStandardAnalysis) return last;
  table->AddIdRow(IDS_OVERLAY_FILE, overlays_.IsEmpty() ? CStr(static_cast<unsigned>(IDS_NO_OVERLAYS)) : overlays_.GetFile(0));
  for (int i = 1; i < overlays_.GetCount(); ++i)
    if (!overlays_.GetFile(i).IsEmpty()) table->AddTextRow(CStr(), overlays_.GetFile(i));
  if (list_) last = list_->AddReportListTable(page, exportOptions, last);
  return last;
}

CCoordSubset* CreatePycReportOptions(const CFileSpec& path, EHrxState mode) {
  return new (std::nothrow) CReportOptionsZiri(path, mode);
}

}  // namespace NPyc
