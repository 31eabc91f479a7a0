#include "chemi/static/TaskBase.h"

#include <cmath>
#include <limits>
#include <istream>
#include <ostream>

#include "chemi/static/PrepTasks.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "forms/QdListBoxBase.h"
#include "reports/framework/ReportTables.h"

CTaskBase::CTaskBase(CCoordSubset* owner) : CLinkSubsetOptions(owner), owner_(owner) { CTaskBase::Reset(); }

CTaskBase::CTaskBase(const CTaskBase& o, CCoordSubset* owner)
    : CDataContainer(), CLinkSubsetOptions(owner), gas_(o.gas_), id_(o.id_), owner_(owner) {
  temperature_ = o.temperature_;
  heatingRate_ = o.heatingRate_;
}

void CTaskBase::Reset() {
  gas_.Reset();
  gas_.SetName(CStr(IDS_TASK_GAS_NAME));
  gas_.SetMnemonic(CStr(IDS_TASK_GAS_MNEMONIC));
  temperature_ = DTaskTemperature();
  heatingRate_ = DTaskHeatingRate();
  id_ = 0;
}

bool CTaskBase::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (gas_.Read(is)) {
    if (v <= 5) {
      uint16_t dropped = 0;
      zad::ReadLE(is, dropped);
    }
    if (v == 1) {
      int16_t t = 0;
      if (zad::ReadLE(is, t)) temperature_.SetValue(t);
    } else {
      double t = 0;
      if (zad::ReadLE(is, t)) temperature_ = DTaskTemperature(t);
    }
    double r = 0;
    if (zad::ReadLE(is, r)) heatingRate_ = DTaskHeatingRate(r);
  }
  id_ = 0;
  if (v >= 7) zad::ReadLE(is, id_);
  return is.good();
}

bool CTaskBase::Write(std::ostream& os) {
  gas_.Write(os);
  zad::WriteLE(os, temperature_.GetValue());
  zad::WriteLE(os, heatingRate_.GetValue());
  zad::WriteLE(os, id_);
  return os.good();
}

void CTaskBase::AddListRow(CQdListBoxBase& list, int row) const { list.InsertString(row, GetListRow()); }

CStr CTaskBase::BuildReportTitle(int number) const {
  return CStr(FormatFromStringId(IDS_TASK_REPORT_TITLE) % number % GetName().ToWide());
}

CReportDataItemBase* CTaskBase::AddReportTable(int number, CReportPageData& page, CReportDataItemBase* after,
                                              bool showLabels) const {
  auto table = CReportOptionsTable::CreateWithLabels(showLabels, &page, CFormattedText(BuildReportTitle(number)), 75,
                                                     775);
  CReportDataItemBase* item = table->GetItem(after);
  AddReportRows(*table);
  return item;
}

void CTaskBase::ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const {
  c5 = c6 = c7 = std::numeric_limits<double>::quiet_NaN();
  writeC7 = true;
}

void CTaskBase::FillReportRow(CReportStdTable& table) const {
  double c5 = 0, c6 = 0, c7 = 0;
  bool writeC7 = true;
  ReportRowValues(c5, c6, c7, writeC7);
  table.AddColumnText(2, ReportRowGas());
  table.AddColumnNumber(3, temperature_.ToDisplay());
  table.AddColumnNumber(4, heatingRate_.ToDisplay());
  table.AddColumnNumber(5, c5);
  table.AddColumnNumber(6, c6);
  if (writeC7) table.AddColumnNumber(7, c7);
}

void CTaskBase::AddTemperatureRows(CReportOptionsTable& table) const {
  AddReportValueRowById(table, IDS_TASK_REPORT_TEMPERATURE, temperature_, nullptr);
  AddReportValueRowById(table, IDS_TASK_REPORT_HEATING_RATE, heatingRate_, nullptr);
}

CStr CTaskBase::GasColumn() const {
  const CStr& m = gas_.GetMnemonic();
  return m.IsEmpty() ? CStr(u" ") : m;
}

CStr CTaskBase::AddListRowBasic() const {
  return CStr(FormatFromText(CStr(u"%4s\t%-3s\t%6s\t%5s")) % GetShortName().ToWide() % L" " %
              temperature_.Format().ToWide() % heatingRate_.Format().ToWide());
}

CStr CTaskBase::AddListRowWithValue(const TFormattedNumeric<double>& value, bool withGas) const {
  return CStr(FormatFromText(CStr(u"%-4s\t%-3s\t%6s\t%5s\t%6s")) % GetShortName().ToWide() %
              (withGas ? GasColumn() : CStr(u" ")).ToWide() % temperature_.Format().ToWide() %
              heatingRate_.Format().ToWide() % value.Format().ToWide());
}

CStr CTaskBase::AddListRowWithTwoValues(const TFormattedNumeric<double>& v1, const TFormattedNumeric<double>& v2) const {
  return CStr(FormatFromText(CStr(u"%-4s\t%-3s\t%6s\t%5s\t%6s\t%s")) % GetShortName().ToWide() %
              GasColumn().ToWide() % temperature_.Format().ToWide() % heatingRate_.Format().ToWide() %
              v1.Format().ToWide() % v2.Format().ToWide());
}

bool CheckReservedGasName(const CStr& gasName, bool tellUser) {
  const bool reserved = gasName.CollateNoCase(CStr(IDS_TASK_RESERVED_GAS_1)) == 0 ||
                        gasName.CollateNoCase(CStr(IDS_TASK_RESERVED_GAS_2)) == 0;
  if (reserved && tellUser) LogMessageBox(CStr(IDS_TASK_RESERVED_GAS), nullptr, 2);
  return reserved;
}

// ---- CTaskList

void CTaskList::Reset() {
  nextId_ = kFirstId;
  tasks_.clear();
}

const CTaskBase* CTaskList::FindPrototype(uint16_t typeCode) const {
  for (const auto& t : tasks_)
    if (t && t->GetTypeCode() == typeCode) return t.get();
  return nullptr;
}

bool CTaskList::Read(std::istream& is) {
  if (!prototypes_) return false;
  tasks_.clear();
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  bool allRead = true;
  for (uint16_t i = 0; i < n; ++i) {
    uint16_t code = 0;
    if (!zad::ReadLE(is, code)) return false;
    const CTaskBase* proto = prototypes_->FindPrototype(code);
    if (!proto) {
      is.setstate(std::ios::failbit);
      return false;
    }
    std::unique_ptr<CTaskBase> task = proto->Clone(owner_);
    if (task->Load(is)) {
      tasks_.push_back(std::move(task));
    } else {
      // The task is left out; what follows it cannot be found again in a
      // stream whose task ended early, so the list stops here.
      allRead = false;
      break;
    }
  }
  if (!allRead) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (GetStoredVersion() >= 2) {
    uint32_t next = kFirstId;
    if (zad::ReadLE(is, next)) nextId_ = next;
  } else {
    nextId_ = kFirstId;
  }
  return is.good();
}

bool CTaskList::Write(std::ostream& os) {
  zad::WriteLE(os, GetCount());
  for (const auto& t : tasks_) {
    zad::WriteLE(os, t->GetTypeCode());
    t->Save(os);
  }
  zad::WriteLE(os, nextId_);
  return os.good();
}

void CTaskList::Stamp(CTaskBase& task) {
  task.SetId(static_cast<uint16_t>(nextId_ & 0xFFFF));
  if (nextId_ <= kLastCountedId) ++nextId_;
}

bool CTaskList::Add(std::unique_ptr<CTaskBase> task) {
  if (!task) return false;
  Stamp(*task);
  tasks_.push_back(std::move(task));
  return true;
}

bool CTaskList::InsertAt(std::unique_ptr<CTaskBase> task, uint16_t position) {
  if (!task) return false;
  Stamp(*task);
  if (position > tasks_.size()) return false;
  tasks_.insert(tasks_.begin() + position, std::move(task));
  return true;
}

void CTaskList::CopyTo(CTaskList& other) const {
  if (&other == this) return;
  other.nextId_ = nextId_;
  other.tasks_.clear();
  for (const auto& t : tasks_) other.tasks_.push_back(t->Clone(owner_));
}

bool CTaskList::RemoveAt(size_t index) {
  if (index >= tasks_.size()) return false;
  tasks_.erase(tasks_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

CTaskList& TaskPrototypeList() {
  static CTaskList list;
  if (list.GetCount() == 0) {
    list.Reset();
    list.Add(std::make_unique<EvacuationTask>(nullptr));
    list.Add(std::make_unique<FlowTask>(nullptr));
    list.Add(std::make_unique<LeakTask>(nullptr));
    list.Add(std::make_unique<SoakTask>(nullptr));
  }
  return list;
}
