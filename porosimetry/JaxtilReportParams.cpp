#include "porosimetry/JaxtilReportParams.h"

#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetTypeIds.h"
#include "reports/framework/ReportTables.h"

void CJaxtilFileTable::Reset() {
  defaultRow_.Reset();
  rows_.assign(defaultRows_, CSpecAndID());
}

bool CJaxtilFileTable::Read(std::istream& is) {
  uint16_t count = 0, ignored = 0;
  if (!zad::ReadLE(is, count) || !zad::ReadLE(is, ignored) || !defaultRow_.Load(is)) return false;
  // Every row needs at least its marker: a count past the stream's end is
  // refused before anything is allocated.
  const int64_t left = zad::RemainingBytes(is);
  if (left >= 0 && left < static_cast<int64_t>(count)) {
    is.setstate(std::ios::failbit);
    return false;
  }
  rows_.assign(count, defaultRow_);
  for (CSpecAndID& row : rows_)
    if (!row.Load(is)) return false;
  return !is.fail();
}

bool CJaxtilFileTable::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, static_cast<uint16_t>(rows_.size()));
  zad::WriteLE<uint16_t>(os, 0);
  if (!defaultRow_.Save(os)) return false;
  for (CSpecAndID& row : rows_)
    if (!row.Save(os)) return false;
  return !os.fail();
}

void CJaxtilReportParams::Reset() {
  KeepNonMonotonicVolumes = false;
  SmoothDistributions = true;
  CorrectCompressibility = false;
  CompressibilitySource = 0;
  OverlayFiles.Reset();
  // Overlays are chosen among the porosimetry samples of the statuses the
  // main window lists for them; without a main window, the usual set.
  const uint16_t flags = GetDocumentShell().GetFileTypeFlagsOf(SUBSET_HGPORO_SAMPLE);
  OverlayFiles.SetChooserMode(4, flags ? flags : 54);
  SpecificationFiles.Reset();
  ReferenceFiles.Reset();
  HasLegacyRanges = false;
  LegacyRangeKind = 0;
  LegacyPressureLow = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().minimum);
  LegacyPressureHigh = DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  LegacyParticleLow = 10.0;
  LegacyParticleHigh = 50000000.0;
  LegacyPoreLow = DHGPoreSize(NHgPoro::HGPoreSizeFmt().minimum);
  LegacyPoreHigh = DHGPoreSize(NHgPoro::HGPoreSizeFmt().maximum);
}

bool CJaxtilReportParams::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v < 7) HasLegacyRanges = true;
  CStr dropped;
  if (v <= 7) {
    if (v >= 3) ::Serialize(ref, dropped);
    else SerializeAnsi(ref, dropped, 51);
  }
  ::Serialize(ref, KeepNonMonotonicVolumes);
  ::Serialize(ref, SmoothDistributions);
  if (v >= 4) {
    ::Serialize(ref, CorrectCompressibility);
    ref.Value(CompressibilitySource);
    if (v == 4 || v == 5) {
      double a = 0, b = 0;
      ref.Value(a);
      ref.Value(b);
    }
  }
  if (v < 7) {
    double pLow = 0, pHigh = 0, dLow = 0, dHigh = 0;
    ref.Value(LegacyRangeKind);
    ref.Value(pLow);
    ref.Value(pHigh);
    ref.Value(dLow);
    ref.Value(dHigh);
    LegacyPressureLow = DJaxtilPressure(pLow);
    LegacyPressureHigh = DJaxtilPressure(pHigh);
    LegacyPoreLow = DHGPoreSize(dLow);
    LegacyPoreHigh = DHGPoreSize(dHigh);
  }
  if (!ref.IsGood()) return false;
  if (v >= 5) {
    if (!OverlayFiles.Load(is)) return false;
  } else {
    // Older files listed the overlays in a file table of their own.
    CJaxtilFileTable old(8);
    if (!old.Load(is)) return false;
    OverlayFiles.Reset();
    int n = 0;
    for (size_t i = 0; i < old.GetCount() && n < OverlayList::kMaxFiles; ++i) {
      const CStr name = old.GetRow(i).File.GetFullPath();
      if (!name.IsEmpty()) OverlayFiles.SetFile(n++, name);
    }
    if (v <= 1) return !is.fail();
  }
  if (!SpecificationFiles.Load(is) || !ReferenceFiles.Load(is)) return false;
  if (v < 7) {
    ref.Value(LegacyParticleLow);
    ref.Value(LegacyParticleHigh);
  }
  if (v <= 7) {
    uint16_t a = 0, b = 0;
    double x = 0, y = 0;
    ref.Value(a);
    ref.Value(b);
    if (v >= 3) ::Serialize(ref, dropped);
    else SerializeAnsi(ref, dropped, 41);
    ref.Value(x);
    ref.Value(y);
  }
  return ref.IsGood();
}

bool CJaxtilReportParams::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, KeepNonMonotonicVolumes);
  ::Serialize(ref, SmoothDistributions);
  ::Serialize(ref, CorrectCompressibility);
  ref.Value(CompressibilitySource);
  if (!ref.IsGood()) return false;
  return OverlayFiles.Save(os) && SpecificationFiles.Save(os) && ReferenceFiles.Save(os) && !os.fail();
}

CReportDataItemBase* CJaxtilReportParams::AddOptionsTable(CReportPageData* page, CReportDataItemBase* anchor) const {
  CReportOptionsTable table(page, CFormattedText(CStr(static_cast<unsigned>(IDS_TABLE_TITLE))), 75, 775);
  table.AddBoolRow(IDS_KEEP_NON_MONOTONIC, KeepNonMonotonicVolumes);
  table.AddBoolRow(IDS_SMOOTH, SmoothDistributions);
  table.AddBoolRow(IDS_CORRECT_COMPRESSIBILITY, CorrectCompressibility);
  if (CorrectCompressibility)
    // The third source's text follows the first two in the dialog only: the
    // id after them holds the report list's title.
    table.AddIdIdRow(IDS_CORRECT_COMPRESSIBILITY, CompressibilitySource == 0   ? IDS_COMPRESSIBILITY_SOURCE
                                                  : CompressibilitySource == 1 ? IDS_COMPRESSIBILITY_SOURCE + 1
                                                                               : IDS_FROM_MATERIAL_FILE);
  return table.GetItem(anchor);
}
