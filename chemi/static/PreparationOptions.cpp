#include "chemi/static/PreparationOptions.h"

#include <istream>
#include <ostream>

#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/PrepTasks.h"
#include "chemi/static/StatChemQuantities.h"
#include "core/StreamUtil.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

CPreparationOptions::CPreparationOptions(CCoordSubset* conditions)
    : CLinkSubsetOptions(conditions),
      evacuation(conditions, CEvacuationOptions::kHours),
      conditions_(conditions),
      tasks_(&TaskPrototypeList(), conditions) {
  CPreparationOptions::Reset();
}

void CPreparationOptions::Reset() {
  firstSwitch = 1;
  evacuation.Reset();
  taskListSwitch = 1;
  tasks_.Reset();
}

bool CPreparationOptions::Read(std::istream& is) {
  if (!zad::ReadLE(is, firstSwitch) || !ReadNestedRecord(is, evacuation) || !zad::ReadLE(is, taskListSwitch))
    return false;
  if (!ReadNestedRecord(is, tasks_)) return false;
  return is.good();
}

bool CPreparationOptions::Write(std::ostream& os) {
  zad::WriteLE(os, firstSwitch);
  WriteNestedRecord(os, evacuation);
  zad::WriteLE(os, taskListSwitch);
  WriteNestedRecord(os, tasks_);
  return os.good();
}

void CPreparationOptions::TakeOldTaskList(const CTaskList& old) {
  old.CopyTo(tasks_);
  bool evacuationMet = false;
  uint16_t analysisAt = tasks_.GetCount();
  for (uint16_t i = 0; i < tasks_.GetCount(); ++i) {
    CTaskBase* t = tasks_.GetAt(i);
    if (t->GetTypeCode() == kTaskAnalysis) {
      analysisAt = i;
      break;
    }
    if (!evacuationMet && t->GetTypeCode() == kTaskEvacuation) {
      evacuationMet = true;
      // The evacuation keeps the unit of this record (hours).
      const int16_t unit = evacuation.timeUnit;
      evacuation = static_cast<EvacuationTask*>(t)->evacuation;
      evacuation.SetTimeUnit(unit);
    }
  }
  if (!evacuationMet) evacuation.Reset();
  while (tasks_.GetCount() > analysisAt) tasks_.RemoveAt(analysisAt);
  // An old first evacuation that names a gas filled the sample with it
  // afterwards: that gas is the backfill, the task keeps the default gas.
  if (CTaskBase* first = tasks_.GetAt(0); first && first->GetTypeCode() == kTaskEvacuation &&
                                          !first->Gas().GetName().IsEmpty() && !first->Gas().IsDefault()) {
    CStr mnemonic = first->Gas().GetMnemonic();
    if (mnemonic.CollateNoCase(CStr(u"he")) == 0) mnemonic = CStr(u"He");
    if (SetBackfillByMnemonic(mnemonic)) first->Gas() = GasDescription::Default();
  }
}

bool CPreparationOptions::SetBackfillByMnemonic(const CStr& mnemonic) {
  return backfill_ && LoadAdsorptiveByMnemonic(*backfill_, mnemonic);
}

bool CPreparationOptions::IsType(uint16_t n, uint16_t code) const {
  const CTaskBase* t = tasks_.GetAt(n);
  return t && t->GetTypeCode() == code;
}

unsigned CPreparationOptions::CanInsert() const {
  return tasks_.GetCount() >= kMaxTasks ? unsigned{IDS_PREP_TOO_MANY_TASKS} : 0u;
}

unsigned CPreparationOptions::CanDelete(uint16_t n) const {
  const uint16_t count = tasks_.GetCount();
  if (n >= count) return 0;
  if (n + 1 == count || !IsType(n, kTaskEvacuation)) return 0;
  // The leak test after it must keep an evacuation right before it.
  if (IsType(n + 1, kTaskLeakTest) && !(n > 0 && IsType(n - 1, kTaskEvacuation)))
    return IDS_PREP_LEAK_NEEDS_EVACUATION;
  if (n > 0 && !IsType(n - 1, kTaskEvacuation) && !IsType(n + 1, kTaskEvacuation)) {
    const CTaskBase* before = tasks_.GetAt(n - 1);
    const CTaskBase* after = tasks_.GetAt(n + 1);
    if (!(before->Gas().GetName() == after->Gas().GetName())) return IDS_PREP_CANNOT_DELETE_BETWEEN_GASES;
  }
  return 0;
}

bool CPreparationOptions::InsertEvacuationAt(uint16_t n) {
  if (tasks_.GetCount() >= kMaxTasks) return false;
  return tasks_.InsertAt(std::make_unique<EvacuationTask>(conditions_), n);
}

bool CPreparationOptions::InsertEvacuationBetweenGases(uint16_t n, int* addedAt) {
  if (addedAt) *addedAt = -1;
  if (n == 0 || n >= tasks_.GetCount()) return false;
  const CTaskBase* here = tasks_.GetAt(n);
  const CTaskBase* before = tasks_.GetAt(n - 1);
  for (const CTaskBase* t : {here, before})
    if (t->GetTypeCode() == kTaskEvacuation || t->GetTypeCode() == kTaskLeakTest) return false;
  if (here->Gas().GetName().Collate(before->Gas().GetName()) == 0) return false;
  if (!InsertEvacuationAt(n)) return false;
  if (addedAt) *addedAt = n;
  return true;
}

bool CPreparationOptions::InsertEvacuationBeforeLeak(uint16_t n, int* addedAt) {
  if (addedAt) *addedAt = -1;
  if (!IsType(n, kTaskLeakTest)) return false;
  if (n == 0 || !IsType(n - 1, kTaskEvacuation)) {
    if (!InsertEvacuationAt(n)) return false;
    if (addedAt) *addedAt = n;
    return true;
  }
  if (IsType(n + 1, kTaskLeakTest) && InsertEvacuationAt(n + 1) && addedAt) *addedAt = n + 1;
  return false;
}

unsigned CPreparationOptions::InsertTask(const CTaskBase& prototype, uint16_t n) {
  if (const unsigned refused = CanInsert()) return refused;
  if (n > tasks_.GetCount()) return 0;
  if (!tasks_.InsertAt(prototype.Clone(conditions_), n)) return 0;
  if (InsertEvacuationBeforeLeak(n)) return 0;
  // A change of gas on either side of the new task needs an evacuation.
  const uint16_t task = InsertEvacuationBetweenGases(n) ? n + 1 : n;
  InsertEvacuationBetweenGases(task + 1);
  return 0;
}

unsigned CPreparationOptions::DeleteTask(uint16_t n, int* addedAt) {
  if (addedAt) *addedAt = -1;
  if (n >= tasks_.GetCount()) return 0;
  if (const unsigned refused = CanDelete(n)) return refused;
  tasks_.RemoveAt(n);
  if (n < tasks_.GetCount()) {
    if (IsType(n, kTaskLeakTest)) InsertEvacuationBeforeLeak(n, addedAt);
    else InsertEvacuationBetweenGases(n, addedAt);
  }
  return 0;
}

CReportDataItemBase* CPreparationOptions::AddReportTable(CReportPageData& page, bool showLabels,
                                                         CReportDataItemBase* after, const CStr& backfillGas) const {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(CStr(IDS_REPORT_TITLE)), 75, 775);
  CReportDataItemBase* item = table->GetItem(after);
  const CSubsetOptions& o = GetSubsetOptions();
  if (o.IsOn(kOptFirstSwitch)) table->AddBoolRow(IDS_REPORT_FIRST, firstSwitch != 0);
  table->AddIdRow(IDS_REPORT_BACKFILL, backfillGas);
  const bool byRate = o.IsOn(CEvacuationOptions::kOptByRate);
  if (byRate) AddReportValueRowById(*table, IDS_REPORT_RATE, evacuation.rate, nullptr);
  else table->AddBoolRow(IDS_REPORT_UNRESTRICTED, evacuation.flag != 0);
  if (byRate || !evacuation.flag) AddReportValueRowById(*table, IDS_REPORT_PRESSURE, evacuation.pressure, nullptr);
  AddReportValueRowById(*table, IDS_REPORT_VACUUM, evacuation.vacuumLevel, nullptr);
  // Whole minutes, then hours.
  const DPreAnalysisEvacTime hours(static_cast<double>(evacuation.GetTimeMs() / 60000) / 60.0);
  table->AddIdRow(IDS_REPORT_TIME, hours.GetTextWithUnit());
  for (uint16_t i = 0; i < tasks_.GetCount(); ++i)
    if (const CTaskBase* task = tasks_.GetAt(i)) item = task->AddReportTable(i + 1, page, item, showLabels);
  return item;
}
