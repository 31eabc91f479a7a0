#include "chemi/static/ChemStatAnalysisConditions.h"

#include <cmath>
#include <istream>
#include <ostream>

#include "adsorptive/StandardAdsorptives.h"
#include "chemi/static/ChemStatAnalysisTask.h"
#include "chemi/static/ChemStatReportOptions.h"
#include "chemi/static/PrepTasks.h"
#include "core/AdsorptionQuantities.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelector.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ui/ExportOptions.h"
#include "reports/framework/ReportTables.h"

namespace {

constexpr const char16_t* kDefaultGas = u"H2";
enum : unsigned { IDS_HYDROGEN = 3277 };

// The target pressures as the analysis uses them, in the pressure table's
// own text table: the rows keep the target as it was entered (absolute
// pressure, column 0), the table text reads its thousandth (column 1) and
// the start of each row where the row before ended. A copy is scaled, so
// that printing a record never changes what it stores.
CReportDataItemBase* BuildTargetTable(const CChemStatPressureTable& targets, CReportPageData* page,
                                      CReportDataItemBase* after, bool dosing, bool useTitle) {
  if (!page) return after;
  CChemStatPressureTable shown(targets);
  shown.ScaleEnteredPressures();
  for (uint16_t i = 1; i < shown.GetCount(); ++i)
    shown.GetRow(i).startPressure = shown.GetRow(static_cast<uint16_t>(i - 1)).Value(1);
  return shown.BuildTableText(page, after, true, dosing, useTitle);
}

}  // namespace

CAnalysisConditions::CAnalysisConditions(const CFileSpec& path, EHrxState state)
    : CCoordSubset(path, state, false),
      analysisAdsorptive(std::make_unique<CAnalysisCondAdsorptiveData>(this, CStr(kDefaultGas))),
      prepBackfillAdsorptive(std::make_unique<CPrepBackfillAdsorptiveData>(this, CStr(kDefaultGas))),
      termBackfillAdsorptive(std::make_unique<CTermBackfillAdsorptiveData>(this, CStr(kDefaultGas))),
      pressureTable(ChemStatReportPrototypes()),
      preparation(this),
      freeSpace(this),
      dosing(this),
      temperature(this),
      equilibration(this),
      termination(this) {
  Construct();
}

CAnalysisConditions::CAnalysisConditions(CCoordSubset* parent)
    : CCoordSubset(parent),
      analysisAdsorptive(std::make_unique<CAnalysisCondAdsorptiveData>(this, CStr(kDefaultGas))),
      prepBackfillAdsorptive(std::make_unique<CPrepBackfillAdsorptiveData>(this, CStr(kDefaultGas))),
      termBackfillAdsorptive(std::make_unique<CTermBackfillAdsorptiveData>(this, CStr(kDefaultGas))),
      pressureTable(ChemStatReportPrototypes()),
      preparation(this),
      freeSpace(this),
      dosing(this),
      temperature(this),
      equilibration(this),
      termination(this) {
  Construct();
}

CAnalysisConditions::~CAnalysisConditions() = default;

void CAnalysisConditions::Construct() {
  preparation.SetBackfill(prepBackfillAdsorptive.get());
  Reset();
  if (GetParent()) {
    RegisterKey();
  } else {
    Register();
  }
}

void CAnalysisConditions::Reset() {
  description = CStr(IDS_NEW_DESCRIPTION);
  analysisAdsorptive->Reset();
  // The family's default analysis gas is hydrogen: by its name the metal
  // table finds its stoichiometry.
  analysisAdsorptive->SetName(CStr(IDS_HYDROGEN));
  analysisAdsorptive->SetMnemonic(CStr(kDefaultGas));
  // Its molecular values are hydrogen's, not the record's defaults
  // (nitrogen's area and size), so that its settings print as hydrogen.
  if (SAdsorptiveData h2; BuildChemisorptionAdsorptive(CStr(kDefaultGas), h2)) {
    SAdsorptiveData& d = analysisAdsorptive->Data();
    d.molecularWeight = h2.molecularWeight;
    d.crossSectionalArea = h2.crossSectionalArea;
    d.hardSphereDiameter = h2.hardSphereDiameter;
    d.thermalConductivity = h2.thermalConductivity;
    d.massSpectrumMZ = h2.massSpectrumMZ;
    d.massSpectrumIntensity = h2.massSpectrumIntensity;
  }
  prepBackfillAdsorptive->Reset();
  termBackfillAdsorptive->Reset();
  preAnalysisEvacTime = DPreAnalysisEvacTime();
  pressureTable.Reset();
  secondEvacuation = 1;
  secondEvacuationTime = DPreAnalysisEvacTime(1.0);
  preparation.Reset();
  freeSpace.Reset();
  dosing.Reset();
  temperature.Reset();
  equilibration.Reset();
  termination.Reset();
  gas.Reset();
  taskTemperature = DTaskTemperature();
  manualFreeSpace = DManualFreespace();
  fromLegacy_ = false;
}

bool CAnalysisConditions::Write(std::ostream& os) {
  description.Write(os);
  zad::WriteLE(os, preAnalysisEvacTime.GetValue());
  if (!WriteNestedRecord(os, pressureTable)) return false;
  zad::WriteLE(os, secondEvacuation);
  zad::WriteLE(os, secondEvacuationTime.GetValue());
  if (!WriteNestedRecord(os, preparation) || !WriteNestedRecord(os, freeSpace) ||
      !WriteNestedRecord(os, temperature) || !WriteNestedRecord(os, dosing) ||
      !WriteNestedRecord(os, equilibration) || !WriteNestedRecord(os, termination))
    return false;
  if (!gas.Write(os)) return false;
  zad::WriteLE(os, taskTemperature.GetValue());
  return os.good();
}

bool CAnalysisConditions::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  fromLegacy_ = v < 5;
  if (v > 2) description.Read(is);
  else description.ReadAnsi(is, kOldDescriptionBytes);
  if (!is.good()) return false;
  if (v < 5) return ReadCombinedLayout(is, v);
  double hours = 0;
  if (!zad::ReadLE(is, hours)) return false;
  preAnalysisEvacTime = DPreAnalysisEvacTime(hours);
  if (!ReadNestedRecord(is, pressureTable)) return false;
  if (!zad::ReadLE(is, secondEvacuation) || !zad::ReadLE(is, hours)) return false;
  secondEvacuationTime = DPreAnalysisEvacTime(hours);
  if (!ReadNestedRecord(is, preparation) || !ReadNestedRecord(is, freeSpace) ||
      !ReadNestedRecord(is, temperature) || !ReadNestedRecord(is, dosing) ||
      !ReadNestedRecord(is, equilibration) || !ReadNestedRecord(is, termination))
    return false;
  if (!gas.Read(is)) return false;
  double t = 0;
  if (!zad::ReadLE(is, t)) return false;
  taskTemperature = DTaskTemperature(t);
  return is.good();
}

bool CAnalysisConditions::ReadCombinedLayout(std::istream& is, uint8_t v) {
  if (!zad::ReadLE(is, termination.secondFlag) || !zad::ReadLE(is, termination.backfill)) return false;
  uint16_t b = 1, c = 0;
  if (v == 4 && (!zad::ReadLE(is, b) || !zad::ReadLE(is, c))) return false;
  preparation.firstSwitch = b;
  // The second temperature exists only on models that have it, as when the
  // temperature record is read on its own.
  temperature.mode = c != 0 && temperature.GetSubsetOptions().IsOn(NChemStat::CTemperatureOptions::kOptSecondTemperature) ? 1 : 0;
  if (v == 1) {
    int16_t whole = 0;
    if (!zad::ReadLE(is, whole)) return false;
    taskTemperature.SetClamped(static_cast<double>(whole));
  } else {
    double t = 0;
    if (!zad::ReadLE(is, t)) return false;
    taskTemperature = DTaskTemperature(t);
  }
  double manual = 0;
  if (!zad::ReadLE(is, manual)) return false;
  manualFreeSpace = DManualFreespace(manual);
  GasDescription backfillGas;
  if (!backfillGas.Read(is) || !gas.Read(is)) return false;
  if (!preparation.SetBackfillByMnemonic(backfillGas.GetMnemonic())) prepBackfillAdsorptive->Reset();

  CTaskList combined(&CombinedTaskPrototypeList(), this);
  if (!ReadNestedRecord(is, combined)) return false;
  const CChemStatAnalysisTask* analysis = nullptr;
  for (uint16_t i = 0; i < combined.GetCount() && !analysis; ++i)
    analysis = dynamic_cast<const CChemStatAnalysisTask*>(combined.GetAt(i));
  if (analysis) TakeAnalysisTask(*analysis);
  else pressureTable.RemoveAll();
  preparation.TakeOldTaskList(combined);
  return is.good();
}

void CAnalysisConditions::TakeAnalysisTask(const CChemStatAnalysisTask& task) {
  const CStr& mnemonic = task.Gas().GetMnemonic();
  if (!LoadAdsorptiveByMnemonic(*analysisAdsorptive, mnemonic)) {
    analysisAdsorptive->Reset();
    analysisAdsorptive->SetDescription(task.Gas().GetName());
    analysisAdsorptive->SetMnemonic(mnemonic);
  }
  preAnalysisEvacTime = DPreAnalysisEvacTime();
  pressureTable = task.pressureTable;
  secondEvacuation = task.flag;
  // Whole minutes first: the old task kept milliseconds.
  secondEvacuationTime = DPreAnalysisEvacTime(static_cast<double>(task.WholeEvacuationMinutes()) / 60.0);
  freeSpace.CopyValues(task.freeSpace);
  temperature.SetTemperature(task.Temperature());
  temperature.heatingRate = task.HeatingRate();
  dosing.SetFromLowPressure(task.lowPressure);
  dosing.relativeTolerance = DRelPressTolerance(task.relativeTolerance);
  dosing.absoluteTolerance = DAbsPressTolerance(task.absoluteTolerance);
  dosing.maxVolumeIncrementFlag = task.maxVolumeIncrementFlag;
  dosing.maxVolumeIncrement = task.maxVolumeIncrement;
  equilibration.SetTable(task.rowCount, task.rows.data());
}

uint16_t CAnalysisConditions::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // A file without conditions: a sample's records read from it keep their
  // defaults, but a file chosen as conditions, or read as a conditions file
  // of its own, is no conditions file; that is a failure the caller reports,
  // not a success with the defaults.
  if (!FileHasSubset(file, GetTypeId())) {
    Reset();
    return requireOwnSubset_ || !GetParent() ? 0 : 1;
  }
  if (!CCoordSubset::ReadFromFile(file)) return 0;
  if (GetStoredVersion() <= 4) return 1;
  for (CAdsorptiveDataSubset* a : {static_cast<CAdsorptiveDataSubset*>(prepBackfillAdsorptive.get()),
                                   static_cast<CAdsorptiveDataSubset*>(termBackfillAdsorptive.get()),
                                   static_cast<CAdsorptiveDataSubset*>(analysisAdsorptive.get())})
    if (!FileHasSubset(file, a->GetTypeId()) || !a->ReadFromFile(file)) return 0;
  return 1;
}

int CAnalysisConditions::WriteToFile(CSubsetFile* file) {
  int ok = CCoordSubset::WriteToFile(file);
  if (ok) ok = prepBackfillAdsorptive->WriteToFile(file);
  if (ok) ok = termBackfillAdsorptive->WriteToFile(file);
  if (ok) ok = analysisAdsorptive->WriteToFile(file);
  // The attributes of a conditions file are set whatever the records gave.
  if (!GetParent() && file) WriteRootAttributes(*file, CStr(u"AnlCond"));
  return ok;
}

CReportItem* CAnalysisConditions::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(description).get();
  CReportDataItemBase* last = BuildReportTable(page, item, true, true);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

CReportItem* CAnalysisConditions::AddExportReportTable(CReportModel* model, CReportItem* anchor,
                                                       const CExportOptions& options) {
  // The export made the page the tables go on.
  if (model && !anchor && model->GetPageCount()) anchor = (model->GetPagesEnd() - 1)->get();
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(description).get();
  CReportDataItemBase* last = BuildReportTable(page, item, true, options.GetFlag(0), options.GetFlag(5));
  return last ? static_cast<CReportItem*>(last) : anchor;
}

CReportDataItemBase* CAnalysisConditions::BuildReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                           bool withDescription, bool showLabels,
                                                           bool withTargets) const {
  if (!page) return after;
  const CSubsetOptions& o = GetSubsetOptions();
  {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
    if (withDescription) t->AddIdRow(IDS_REPORT_DESCRIPTION, description);
    else t->AddIdRow(IDS_REPORT_NO_DESCRIPTION, CStr());
    AddReportValueRowById(*t, IDS_REPORT_EVACUATION, preAnalysisEvacTime, nullptr);
    t->AddBoolRow(IDS_REPORT_SECOND, secondEvacuation != 0);
    if (secondEvacuation) AddReportValueRowById(*t, IDS_REPORT_SECOND_TIME, secondEvacuationTime, nullptr);
    if (!o.IsOn(kOptEquilibrationRows)) t->AddIntRow(IDS_REPORT_INTERVAL, equilibration.rows[0].interval, nullptr);
    after = t->GetItem(after);
  }
  if (analysisAdsorptive)
    if (auto* a = dynamic_cast<CReportDataItemBase*>(analysisAdsorptive->AddLabelledReportTable(nullptr, after, showLabels))) after = a;
  if (withTargets) after = BuildTargetTable(pressureTable, page, after, o.IsOn(kOptTableDosing), showLabels);
  after = preparation.AddReportTable(*page, showLabels, after,
                                     prepBackfillAdsorptive ? prepBackfillAdsorptive->GetName() : CStr());
  after = freeSpace.AddReportTable(*page, showLabels, after);
  after = temperature.AddReportTable(*page, showLabels, after);
  after = dosing.AddReportTable(*page, showLabels, after);
  if (o.IsOn(kOptEquilibrationRows)) after = equilibration.AddReportTable(*page, showLabels, after);
  return termination.AddReportTable(*page, showLabels, after,
                                    termBackfillAdsorptive ? termBackfillAdsorptive->GetName() : CStr());
}

UIEquilibrationInterval CAnalysisConditions::GetEquilibrationInterval() const {
  if (GetSubsetOptions().IsOn(kOptTableDosing)) return pressureTable.GetRow(0).equilibrationInterval;
  return UIEquilibrationInterval(equilibration.rows[0].interval);
}

DDoseIncrement CAnalysisConditions::GetDoseIncrement() const {
  if (GetSubsetOptions().IsOn(kOptTableDosing)) return pressureTable.GetRow(0).doseIncrement;
  if (dosing.IsLowPressureDosing()) return dosing.GetDoseIncrement();
  return DDoseIncrement(0.0);
}

std::optional<double> CAnalysisConditions::GetLegacyManualFreeSpace() const {
  if (!fromLegacy_) return std::nullopt;
  return manualFreeSpace.GetValue();
}

double CAnalysisConditions::GetMaxTaskTemperature() const {
  if (GetSubsetOptions().IsOn(kOptLowTemperatureLimit)) return kLowTemperatureLimit;
  return DTaskTemperature().GetFmt().maximum;
}

unsigned CAnalysisConditions::GetEditorTemplateId() const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(kOptTableDosing)) return 13013;
  if (o.IsOn(kOptEquilibrationRows)) return 13014;
  return 13015;
}

unsigned CAnalysisConditions::GetDosingTemplateId() const {
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(NChemStat::CDosingOptions::kOptDoseDelay)) return 13028;
  if (o.IsOn(NChemStat::CDosingOptions::kOptMaxIncrement)) return 13029;
  return 5520;
}

uint16_t CAnalysisConditions::GetStatusMask() const { return GetSubsetOptions().IsOn(kOptStatusMask5) ? 5 : 7; }

CTaskList& CombinedTaskPrototypeList() {
  static CTaskList list;
  if (list.GetCount() == 0) {
    list.Reset();
    list.Add(std::make_unique<EvacuationTask>(nullptr));
    list.Add(std::make_unique<FlowTask>(nullptr));
    list.Add(std::make_unique<LeakTask>(nullptr));
    list.Add(std::make_unique<SoakTask>(nullptr));
    list.Add(std::make_unique<CChemStatAnalysisTask>(nullptr));
  }
  return list;
}

bool LoadAdsorptiveByMnemonic(CAdsorptiveDataSubset& into, const CStr& mnemonic) {
  if (mnemonic.IsEmpty()) return false;
  const CFileSpec path = FindFileByAttribute(0, 6, mnemonic);
  if (path.IsEmpty()) return false;
  CGasAdsAdsorptiveData found(path, HRX_READER, SUBSET_ADSORPTIVE_FILE, CStr(u"N2"));
  if (!found.IsValid()) return false;
  into.CopyDataFrom(found);
  return true;
}

CAnalysisConditions* NewChemStatAnalysisConditions(const CFileSpec& path, EHrxState state) {
  return new CAnalysisConditions(path, state);
}
