#include "porosimetry/JaxtilCollectedData.h"

#include <cmath>
#include <cstdio>
#include <istream>
#include <ostream>
#include <vector>

#include "core/ClassicNumber.h"
#include "core/FormatText.h"
#include "documents/DocText.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "porosimetry/JaxtilAnalysisCond.h"
#include "porosimetry/JaxtilSample.h"
#include "porosimetry/JaxtilSampleInfo.h"
#include "reports/framework/ReportTables.h"

CJaxtilCollectedData::CJaxtilCollectedData(CCoordSubset* sample) : CollectedDataBase(sample) {
  NHgPoro::EnsureMetaRegistered();
  Reset();  // before the penetrometer exists: it reads itself from the file
  PenetrometerProp = std::make_shared<CJaxtilPenetrometerProp>(this);
  if (PenetrometerProp->IsValid()) {
    RegisterKey();
    CCoordSubset::ReadFromFile(GetSubsetFile());
  }
}

CJaxtilCollectedData::~CJaxtilCollectedData() = default;

void CJaxtilCollectedData::Reset() {
  if (PenetrometerProp) PenetrometerProp->Reset();
  CollectedDataBase::Reset();
  LowPressureAnalyzerId.Empty();
  HighPressureAnalyzerId.Empty();
  LowPressurePort = HighPressurePort = 0;
  MarkedPointNumber = 0;
  LowPressureStart.Clear();
  LowPressureEnd.Clear();
  HighPressureStart.Clear();
  HighPressureEnd.Clear();
  IntrusionData.Clear();
}

void CJaxtilCollectedData::AddStartPoint() {
  SetPerGramImportMass(0);
  IntrusionData.Clear();
  IntrusionData.AddPoint(0, 0.1, 0, 0, false);
  IntrusionData.FindSegments(PenetrometerProp->GetConstants());
}

double CJaxtilCollectedData::WholeSampleVolumeScale(double sampleMass) const {
  const double imported = GetPerGramImportMass();
  return imported > 0 && std::isfinite(sampleMass) && sampleMass > 0 ? sampleMass / imported : 1.0;
}

bool CJaxtilCollectedData::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!CollectedDataBase::Read(is)) return false;
  SStreamRef ref(&is);
  if (v < 3) {
    SerializeAnsi(ref, LowPressureAnalyzerId, 32);
    SerializeAnsi(ref, HighPressureAnalyzerId, 32);
  } else {
    ::Serialize(ref, LowPressureAnalyzerId);
    ::Serialize(ref, HighPressureAnalyzerId);
  }
  ref.Value(LowPressurePort);
  ref.Value(HighPressurePort);
  MarkedPointNumber = 0;
  if (v >= 2) ref.Value(MarkedPointNumber);
  if (!ref.IsGood() || !LowPressureStart.Read(is) || !LowPressureEnd.Read(is) || !HighPressureStart.Read(is) ||
      !HighPressureEnd.Read(is))
    return false;
  if (!IntrusionData.Read(is, PenetrometerProp->GetConstants())) return false;
  TemperatureKnown = 0;
  Temperature = DHGTemperature();
  if (v >= 4) {
    ref.Value(TemperatureKnown);
    ::Serialize(ref, Temperature);
    // Only models that keep a density table measured the temperature.
    if (TemperatureKnown && !IsDensityTableModel(this)) TemperatureKnown = 0;
  }
  return ref.IsGood();
}

bool CJaxtilCollectedData::Write(std::ostream& os) {
  if (!CollectedDataBase::Write(os)) return false;
  SStreamRef ref(&os);
  ::Serialize(ref, LowPressureAnalyzerId);
  ::Serialize(ref, HighPressureAnalyzerId);
  ref.Value(LowPressurePort);
  ref.Value(HighPressurePort);
  ref.Value(MarkedPointNumber);
  if (!ref.IsGood()) return false;
  LowPressureStart.Write(os);
  LowPressureEnd.Write(os);
  HighPressureStart.Write(os);
  HighPressureEnd.Write(os);
  if (!IntrusionData.Write(os)) return false;
  ref.Value(TemperatureKnown);
  ::Serialize(ref, Temperature);
  return ref.IsGood();
}

uint16_t CJaxtilCollectedData::ReadFromFile(CSubsetFile* file) {
  const uint16_t pen = PenetrometerProp->ReadFromFile(file);
  const uint16_t own = CCoordSubset::ReadFromFile(file);
  return pen && own ? 1 : 0;
}

int CJaxtilCollectedData::WriteToFile(CSubsetFile* file) {
  const int pen = PenetrometerProp->WriteToFile(file);
  const int own = CollectedDataBase::WriteToFile(file);
  return pen && own ? 1 : 0;
}

int CJaxtilCollectedData::WriteOwnPart(CSubsetFile* file) {
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_CREATE) {
    // Another holder owns the measured data: store what it wrote.
    if (!ReadFromHub()) return 0;
    return CCoordSubset::WriteToFile(file);
  }
  if (st == HRX_DEGAS_ATTACH) {
    const int r = CCoordSubset::WriteToFile(file);
    if (r && !GetOwnKey().IsNull())
      if (CHrxHub* hub = CHrxHub::Get()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
    return r;
  }
  return 1;  // nothing of this holder's to write
}

void CJaxtilCollectedData::OnCDWriteAllNotify(const CHrxKey& key, EHrxState /*state*/) {
  const EHrxState st = GetHubState();
  if (key != GetOwnKey() || (st != HRX_EDIT && st != HRX_DEGAS_CREATE)) return;
  ReadFromHub();
  if (CHrxHub* hub = CHrxHub::Get()) hub->DataNewValueNotify(this, key);
}

namespace {

// The export's columns are read by other programs: a point whatever the
// user's locale.
CStr Fixed(const char* pattern, double v) { return CStr::FromUtf8(ClassicPrintf(pattern, v)); }

CStr TitledWithUnit(unsigned id, const CFmtNum& fmt) { return FormatStringId(id, {fmt.units.GetLabel()}); }

}  // namespace

CReportDataItemBase* CJaxtilCollectedData::AddExportTables(CReportPageData& page, unsigned flags,
                                                           CReportDataItemBase* anchor) const {
  auto* sample = dynamic_cast<CJaxtilSample*>(GetParent());
  if (!sample || sample->GetTypeId() != SUBSET_HGPORO_SAMPLE || sample->GetStatus() == 8 ||
      IntrusionData.GetPointCount() == 0)
    return anchor;
  const bool labels = (flags & 1u) != 0;
  const CJaxtilSampleInfo* info = sample->GetJaxtilSampleInfo();
  const bool analysed = !info || info->GetDataKind() == 0;
  CReportDataItemBase* last = anchor;
  if (analysed) {
    auto table = CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(CStr(IDS_ANALYSIS)), 75, 775);
    last = table->GetItem(last);
    auto rows = [&](unsigned first, const CStr& id, uint16_t port, const CReportDateTime& start,
                    const CReportDateTime& end) {
      CReportDateTime s = start, e = end;
      table->AddIdRow(first, id);
      table->AddIdRow(first + 1, FormatTextWith(CStr(u"%d"), static_cast<int>(port)));
      table->AddIdRow(first + 2, s.Format());
      table->AddIdRow(first + 3, e.Format());
      table->AddBlankRow();
    };
    if (!LowPressureAnalyzerId.IsEmpty())
      rows(IDS_LOW_ANALYZER, LowPressureAnalyzerId, LowPressurePort, LowPressureStart, LowPressureEnd);
    if (sample->GetStatus() == 32 || !HighPressureAnalyzerId.IsEmpty())
      rows(IDS_HIGH_ANALYZER, HighPressureAnalyzerId, HighPressurePort, HighPressureStart, HighPressureEnd);
  }
  const bool reduced = (flags & 8u) != 0, raw = (flags & 16u) != 0;
  if (!reduced && !raw) return last;
  enum EColumn { kPressure, kVolume, kRawPressure, kRawVolume, kMinutes, kMarker };
  std::vector<EColumn> columns;
  if (reduced) columns.insert(columns.end(), {kPressure, kVolume});
  if (raw) columns.insert(columns.end(), {kRawPressure, kRawVolume, kMinutes});
  if (reduced) columns.push_back(kMarker);
  const auto n = static_cast<uint16_t>(columns.size());
  auto table = CReportStdTable::CreateTitled(labels, &page, CFormattedText(CStr(analysed ? IDS_ANALYSIS : IDS_DATA_ENTERED)),
                                             n, 75, 775);
  CReportDataItemBase* item = table->GetItem(last);
  const CFmtNum& pressure = NHgPoro::JaxtilPressureFmt();
  const CFmtNum& volume = NHgPoro::IntrusionVolFmt();
  const int width = n <= 3 ? 150 : 700 / n;
  for (uint16_t c = 0; c < n; ++c) {
    switch (columns[c]) {
      case kPressure: table->SetColumnTitle(c, CFormattedText(TitledWithUnit(IDS_PRESSURE, pressure))); break;
      case kVolume: table->SetColumnTitle(c, CFormattedText(TitledWithUnit(IDS_VOLUME, volume))); break;
      case kRawPressure: table->SetColumnTitle(c, CFormattedText(TitledWithUnit(IDS_RAW_PRESSURE, pressure))); break;
      case kRawVolume:
        table->SetColumnTitle(c, CFormattedText(FormatStringId(IDS_RAW_VOLUME, {CStr(IDS_RAW_VOLUME_UNIT)})));
        break;
      case kMinutes: table->SetColumnTitle(c, CFormattedText(CStr(IDS_MINUTES))); break;
      case kMarker: table->SetColumnTitle(c, CFormattedText(CStr(IDS_MARKED))); break;
    }
    if (c + 1 < n) {
      table->RightAlignColumn(c);
      table->SetColumnWidth(c, width);
    }
  }
  const SPenConstants pen = PenetrometerProp ? PenetrometerProp->GetConstants() : SPenConstants();
  const CStr marked(IDS_MARKED), negative(IDS_NEGATIVE);
  for (uint16_t i = 0; i < IntrusionData.GetPointCount(); ++i) {
    const SIntrusionPoint& point = IntrusionData.Points[i];
    const double p = IntrusionData.GetPressure(i, pen);
    for (uint16_t c = 0; c < n; ++c) {
      CStr cell;
      // The headings name the user's units: the cells are in them too.
      switch (columns[c]) {
        case kPressure: cell = Fixed("%.8f", pressure.units.ToDisplay(p)); break;
        case kVolume: cell = Fixed("%.8f", volume.units.ToDisplay(IntrusionData.GetVolume(i, pen))); break;
        case kRawPressure: cell = Fixed("%.8f", pressure.units.ToDisplay(point.Pressure)); break;
        case kRawVolume: cell = Fixed("%.8f", point.RawVolume); break;
        case kMinutes: cell = Fixed("%.2f", point.Minutes); break;
        case kMarker:
          cell = i + 1 == MarkedPointNumber ? marked : p < 0 ? negative : CStr(u" ");
          break;
      }
      table->AddColumnText(c, cell);
    }
  }
  return item;
}
