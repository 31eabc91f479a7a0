#include "porosimetry/JaxtilAnalysisCond.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "core/UnitTypes.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/DocText.h"
#include "porosimetry/PoroQuantities.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"
#include "reports/framework/ui/ExportOptions.h"

namespace {

constexpr double kDegreesToRadians = 0.0174532925;
// -4 / (dyn/cm² per psia) in ångström: Washburn's equation in the family's units.
constexpr double kWashburnConstant = -5801.52;

}  // namespace

bool IsDensityTableModel(const CCoordSubset* record) {
  if (!record) return false;
  const CCoordSubset* root = record->GetRootRecord();
  CSubsetFile* file = record->GetSubsetFile();
  if (!root || !file) return false;
  // The model sets hold the option as a value; a set built from flags
  // holds it as a flag.
  const CSubsetOptions& options = root->GetSubsetOptions();
  if (!options.IsOn(kOptionMercuryDensityTable) && options.GetValue(kOptionMercuryDensityTable) == 0) return false;
  const CStr older(u"SulvekXX");
  return !(file->GetAttribute(FATTR_APP_NAME) == older) && !(file->GetAttribute(FATTR_SECOND_NAME) == older);
}

void CReverberiOptions::Reset() {
  FirstPoreSize = DReverberiPoreSize(NHgPoro::ReverberiPoreSizeFmt().minimum);
  SecondPoreSize = DReverberiPoreSize(NHgPoro::ReverberiPoreSizeFmt().maximum);
  FirstSizeCount = UReverberiSizes();
  SecondSizeCount = UReverberiSizes();
}

bool CReverberiOptions::Read(std::istream& is) {
  SStreamRef ref(&is);
  ::Serialize(ref, FirstPoreSize);
  ::Serialize(ref, SecondPoreSize);
  ::Serialize(ref, FirstSizeCount);
  ::Serialize(ref, SecondSizeCount);
  return ref.IsGood();
}

bool CReverberiOptions::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, FirstPoreSize);
  ::Serialize(ref, SecondPoreSize);
  ::Serialize(ref, FirstSizeCount);
  ::Serialize(ref, SecondSizeCount);
  return ref.IsGood();
}

CJaxtilAnalysisCond::CJaxtilAnalysisCond(const CFileSpec& spec, EHrxState mode) : CCoordSubset(spec, mode, false) {
  Construct();
}

CJaxtilAnalysisCond::CJaxtilAnalysisCond(CCoordSubset* parent) : CCoordSubset(parent) { Construct(); }

CJaxtilAnalysisCond::~CJaxtilAnalysisCond() = default;

void CJaxtilAnalysisCond::Construct() {
  NHgPoro::EnsureMetaRegistered();
  MercuryProperties = std::make_unique<CMercuryProperties>(IsDensityTableModel(this));
  ReverberiOptions = std::make_unique<CReverberiOptions>();
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  } else {
    Register();  // reads the record, or resets it when that fails
  }
}

void CJaxtilAnalysisCond::Reset() {
  Description = CStr(static_cast<unsigned>(IDS_HGPORO_NEW_CONDITIONS));
  MercuryProperties->Reset();
  LPEvacuation.Reset();
  LowPressureEquil.Reset();
  HighPressureEquil.Reset();
  PressureTable.Reset();
  ReverberiOptions->Reset();
  UseEquilInterval = false;
  EquilInterval = UEquilInterval();
  UseReverberi = false;
}

bool CJaxtilAnalysisCond::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  SStreamRef ref(&is);
  if (v == 1) SerializeAnsi(ref, Description, 41);
  else ::Serialize(ref, Description);
  DSpecificIntVol lowVolume, highVolume;
  if (v <= 2) {
    ::Serialize(ref, lowVolume);
    ::Serialize(ref, highVolume);
  }
  if (!ref.IsGood() || !LowPressureEquil.Load(is)) return false;
  const bool scanTables = LowPressureEquil.GetStoredVersion() == 2;
  auto skipByteAndTable = [&is](CScanTable& t) {
    char unused = 0;
    return static_cast<bool>(is.read(&unused, 1)) && t.Load(is);
  };
  CScanTable dropped, pressureScan, intrusionScan;
  if (scanTables && (!skipByteAndTable(dropped) || !skipByteAndTable(dropped))) return false;
  if (!HighPressureEquil.Load(is)) return false;
  if (scanTables && (!skipByteAndTable(pressureScan) || !skipByteAndTable(intrusionScan))) return false;
  if (!LPEvacuation.Load(is) || !MercuryProperties->Load(is) || !PressureTable.Load(is)) return false;
  if (v <= 2) {
    for (size_t i = 0; i < PressureTable.GetCount(); ++i)
      PressureTable.GetAt(i).SpecificIntrusionVolume = i <= PressureTable.LastLowPressureIndex ? lowVolume : highVolume;
  }
  if (scanTables)
    PressureTable.ConvertScanTables(pressureScan, intrusionScan, HighPressureEquil.specialMode,
                                    HighPressureEquil.specialModeVariant);
  UseEquilInterval = false;
  EquilInterval = UEquilInterval();
  if (v >= 4) {
    ::Serialize(ref, UseEquilInterval);
    ::Serialize(ref, EquilInterval);
  }
  UseReverberi = false;
  ReverberiOptions->Reset();
  if (v >= 5) {
    ::Serialize(ref, UseReverberi);
    if (ref.IsGood() && !ReverberiOptions->Load(is)) return false;
  }
  return ref.IsGood();
}

bool CJaxtilAnalysisCond::Write(std::ostream& os) {
  SStreamRef ref(&os);
  ::Serialize(ref, Description);
  if (!ref.IsGood() || !LowPressureEquil.Save(os) || !HighPressureEquil.Save(os) || !LPEvacuation.Save(os) ||
      !MercuryProperties->Save(os) || !PressureTable.Save(os))
    return false;
  ::Serialize(ref, UseEquilInterval);
  ::Serialize(ref, EquilInterval);
  ::Serialize(ref, UseReverberi);
  if (!ref.IsGood() || !ReverberiOptions->Save(os)) return false;
  return ref.IsGood();
}

int CJaxtilAnalysisCond::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  // A body that failed leaves the file's header as it was; the save around
  // it then keeps the old content.
  if (!r || !file) return 0;
  WriteRootAttributes(*file, CStr(u"AnlCond"));
  return r;
}

double CJaxtilAnalysisCond::GetWashburnFactor(bool advancing) const {
  const double theta = advancing ? MercuryProperties->AdvancingContactAngle.GetValue()
                                 : MercuryProperties->RecedingContactAngle.GetValue();
  return std::cos(theta * kDegreesToRadians) * MercuryProperties->SurfaceTension.GetValue() * kWashburnConstant;
}

DJaxtilPressure CJaxtilAnalysisCond::GetPressureForPoreSize(const DHGPoreSize& size, bool advancing) const {
  if (size.GetFmt().Format(size.GetValue()) == size.GetFmt().Format(0.0))
    return DJaxtilPressure(NHgPoro::JaxtilPressureFmt().maximum);
  return DJaxtilPressure(GetWashburnFactor(advancing) / size.GetValue());
}

namespace {

CReportOptionsTable::Ptr OptionsTable(CReportPageData& page, bool labels, unsigned titleId) {
  return CReportOptionsTable::CreateWithLabels(labels, &page, CFormattedText(titleId ? CStr(titleId) : CStr()), 75, 775);
}

CReportDataItemBase* AddMercuryTables(const CMercuryProperties& hg, CReportPageData& page, bool labels,
                                      CReportDataItemBase* anchor) {
  auto t = OptionsTable(page, labels, 20121);
  CReportDataItemBase* last = t->GetItem(anchor);
  AddReportValueRowById(*t, 20124, hg.AdvancingContactAngle, nullptr);
  AddReportValueRowById(*t, 20125, hg.RecedingContactAngle, nullptr);
  AddReportValueRowById(*t, 20126, hg.SurfaceTension, nullptr);
  t->AddIdIdRow(20127, hg.DensityType == 0 ? 20122u : 20123u);
  if (hg.DensityType == 0) AddReportValueRowById(*t, 20128, hg.Density, nullptr);
  AddReportValueRowById(*t, 20129, hg.LinearCompressibility, nullptr);
  AddReportValueRowById(*t, 20130, hg.QuadraticCompressibility, nullptr);
  if (hg.DensityType != 1) return last;
  const CMercuryDensityTable& rows = hg.DensityTable;
  auto d = CReportStdTable::CreateTitled(labels, &page, CFormattedText(CStr(20244u)), 3, 75, 775);
  CReportDataItemBase* item = d->GetItem(last);
  const CMercuryDensityEntry& first = rows.Rows.empty() ? rows.Prototype : rows.Rows.front();
  d->SetColumnTitle(1, CFormattedText(FormatStringId(20131, {first.Temperature.GetFmt().units.GetLabel()})));
  d->SetColumnTitle(2, CFormattedText(FormatStringId(20132, {first.Density.GetFmt().units.GetLabel()})));
  const int widths[3] = {50, 125, 125};
  for (uint16_t c = 0; c < 3; ++c) {
    d->CenterColumn(c);
    d->SetColumnWidth(c, widths[c]);
  }
  for (size_t i = 0; i < rows.Rows.size(); ++i) {
    d->AddColumnText(0, CStr::FromUtf8(std::to_string(i + 1)));
    d->AddColumnText(1, rows.Rows[i].Temperature.Format());
    d->AddColumnText(2, rows.Rows[i].Density.Format());
  }
  return item;
}

CReportDataItemBase* AddEvacuationTable(const CLPEvacuation& e, CReportPageData& page, bool labels,
                                        CReportDataItemBase* anchor) {
  auto t = OptionsTable(page, labels, 20144);
  CReportDataItemBase* item = t->GetItem(anchor);
  t->AddIdIdRow(20145, 20146u + e.SampleType);
  if (e.SampleType == CLPEvacuation::kCustom) {
    AddReportValueRowById(*t, 20149, e.EvacRate, nullptr);
    t->AddIdIdRow(20150, 20151u + e.CrossoverGauge);
    if (e.CrossoverGauge == CLPEvacuation::kGaugePressure) AddReportValueRow(*t, CStr(), e.MediumCrossoverPressure, nullptr);
    else if (e.CrossoverGauge == CLPEvacuation::kGaugeVacuum) AddReportValueRow(*t, CStr(), e.MediumCrossoverVacuum, nullptr);
  }
  AddReportValueRowById(*t, 20154, e.FastCrossover, nullptr);
  AddReportValueRowById(*t, 20155, e.EvacPressure, nullptr);
  t->AddIdRow(20156, e.EvacTime.GetTextWithUnit());
  return item;
}

CReportDataItemBase* AddPressureTableTable(const CJaxtilPressureTable& table, CReportPageData& page, bool labels,
                                           CReportDataItemBase* anchor) {
  auto t = CReportStdTable::CreateTitled(labels, &page, CFormattedText(CStr(20139u)), 7, 75, 775);
  CReportDataItemBase* item = t->GetItem(anchor);
  const CPressureEntry& first = table.GetAt(0);
  t->SetColumnTitle(1, CFormattedText(FormatStringId(20133, {first.PressureIncrement.GetFmt().units.GetLabel()})));
  t->SetColumnTitle(2, CFormattedText(CStr(20134u)));
  t->SetColumnTitle(3, CFormattedText(FormatStringId(20135, {first.Pressure.GetFmt().units.GetLabel()})));
  t->SetColumnTitle(4, CFormattedText(FormatStringId(20136, {first.SpecificIntrusionVolume.GetFmt().units.GetLabel()})));
  t->SetColumnTitle(5, CFormattedText(FormatStringId(20137, {first.PressureScanRate.GetFmt().units.GetLabel()})));
  t->SetColumnTitle(6, CFormattedText(FormatStringId(20138, {first.IntrusionScanRate.GetFmt().units.GetLabel()})));
  for (uint16_t c = 0; c < 7; ++c) t->SetColumnWidth(c, c == 0 ? 50 : 108);
  auto cell = [](const TFormattedNumeric<double>& v) { return v.GetValue() > 0 ? v.Format() : CStr(u" "); };
  for (size_t i = 0; i < table.GetCount(); ++i) {
    const CPressureEntry& r = table.GetAt(i);
    const std::string n = std::to_string(i + 1);
    t->AddColumnText(0, CStr::FromUtf8(i == table.LastLowPressureIndex ? "* " + n : n));
    t->AddColumnText(1, cell(r.PressureIncrement));
    t->AddColumnText(2, r.PointsPerDecade.GetValue() > 0 ? r.PointsPerDecade.Format() : CStr(u" "));
    t->AddColumnText(3, cell(r.Pressure));
    t->AddColumnText(4, cell(r.SpecificIntrusionVolume));
    t->AddColumnText(5, cell(r.PressureScanRate));
    t->AddColumnText(6, cell(r.IntrusionScanRate));
  }
  return item;
}

}  // namespace

CReportItem* CJaxtilAnalysisCond::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                       const CExportOptions& options) {
  // The export made the page the tables go on.
  if (model && !anchor && model->GetPageCount()) anchor = (model->GetPagesEnd() - 1)->get();
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Description).get();
  if (!page) return anchor;
  CReportDataItemBase* last = AddExportTables(*page, options.GetFlag(0), options.GetFlag(5), item);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

CReportDataItemBase* CJaxtilAnalysisCond::AddExportTables(CReportPageData& page, bool labels, bool withPressureTable,
                                                          CReportDataItemBase* anchor) const {
  auto name = OptionsTable(page, labels, 0);
  name->HideTitle();
  CReportDataItemBase* last = name->GetItem(anchor);
  name->AddIdRow(3322, Description);
  if (MercuryProperties) last = AddMercuryTables(*MercuryProperties, page, labels, last);
  last = AddEvacuationTable(LPEvacuation, page, labels, last);
  auto low = OptionsTable(page, labels, 19127);
  last = low->GetItem(last);
  AddReportValueRowById(*low, 19122, PressureTable.FillPressure, nullptr);
  const CPressureEntry* largest = nullptr;
  for (size_t i = 0; i <= PressureTable.LastLowPressureIndex && i < PressureTable.GetCount(); ++i)
    if (!largest || PressureTable.GetAt(i).SpecificIntrusionVolume.GetValue() > largest->SpecificIntrusionVolume.GetValue())
      largest = &PressureTable.GetAt(i);
  if (largest && largest->SpecificIntrusionVolume.GetValue() > 0)
    AddReportValueRowById(*low, 19213, largest->SpecificIntrusionVolume, nullptr);
  LowPressureEquil.AddOptionsRows(*low);
  auto high = OptionsTable(page, labels, 19129);
  last = high->GetItem(last);
  HighPressureEquil.AddOptionsRows(*high);
  if (UseEquilInterval) high->AddIdRow(20120, EquilInterval.GetTextWithUnit());
  else high->AddIdIdRow(20120, 10349);
  auto reverberi = OptionsTable(page, labels, 20231);
  last = reverberi->GetItem(last);
  reverberi->AddBoolRow(20236, UseReverberi);
  if (UseReverberi && ReverberiOptions) {
    const CStr word = NHgPoro::PoreSizeWord(UnitSelection_Poresize()->GetCurrent());
    AddReportValueRow(*reverberi, FormatStringId(20232, {word}), ReverberiOptions->FirstPoreSize, nullptr);
    AddReportValueRow(*reverberi, FormatStringId(20233, {word}), ReverberiOptions->SecondPoreSize, nullptr);
    reverberi->AddIdRow(20234, ReverberiOptions->FirstSizeCount.Format());
    reverberi->AddIdRow(20235, ReverberiOptions->SecondSizeCount.Format());
  }
  if (withPressureTable) last = AddPressureTableTable(PressureTable, page, labels, last);
  return last;
}
