// CPreparationOptions: the preparation of a static-chemisorption sample
// before its analysis — the evacuation that comes first, two switches and the
// ordered task list (evacuations, flows, leak tests, soaks), with the rules by
// which the list editor refuses or completes a list: at most 20 tasks, an
// evacuation before every leak test and between two different gases, and the
// conversion of an older list that also held the analysis.
//
// Body (version 1): u16 first switch, evacuation settings record (hours),
// u16 task-list switch, task-list record.
#pragma once
#include <cstdint>

#include "chemi/static/EvacuationOptions.h"
#include "chemi/static/TaskBase.h"
#include "core/DataContainer.h"
#include "documents/CoordSubset.h"

enum : unsigned {
  IDS_PREP_CANNOT_DELETE_BETWEEN_GASES = 13113,
  IDS_PREP_TOO_MANY_TASKS = 13115,
  IDS_PREP_LEAK_NEEDS_EVACUATION = 13118,
};

class CAdsorptiveDataSubset;
class CReportDataItemBase;
class CReportPageData;

class CPreparationOptions : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint16_t kMaxTasks = 20;

  explicit CPreparationOptions(CCoordSubset* conditions = nullptr);
  CPreparationOptions(const CPreparationOptions&) = delete;
  CPreparationOptions& operator=(const CPreparationOptions&) = delete;

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool CanReadVersion(uint8_t v) const override { return v == 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // Takes over the tasks before the first analysis task of an older
  // combined list; the first evacuation met gives the evacuation settings.
  // When that evacuation is the list's first task and names a gas ("he" in
  // any case read as "He"), the gas it filled the sample with afterwards is
  // the backfill gas when an adsorptive file of that mnemonic exists, and
  // the task keeps the default gas.
  void TakeOldTaskList(const CTaskList& old);
  // The backfill gas: the conditions' own record, stored beside this one.
  void SetBackfill(CAdsorptiveDataSubset* gas) { backfill_ = gas; }
  CAdsorptiveDataSubset* GetBackfill() const { return backfill_; }
  // The backfill gas taken from the adsorptive file of that mnemonic in the
  // default folder; false (and the gas unchanged) when there is none.
  bool SetBackfillByMnemonic(const CStr& mnemonic);

  // Editing rules. Each answers 0 when allowed, else the message id that
  // refuses it; the list is unchanged on a refusal.
  unsigned CanInsert() const;
  unsigned CanDelete(uint16_t n) const;
  // Inserts a clone of the prototype at n and completes the list around it
  // (an evacuation before a leak test); 0 or the refusal's message id.
  unsigned InsertTask(const CTaskBase& prototype, uint16_t n);
  // Removes the task at n and completes the list at n; addedAt, when given,
  // receives the position of the evacuation that took (-1 when none).
  unsigned DeleteTask(uint16_t n, int* addedAt = nullptr);
  // The automatic evacuations; true when one was inserted at n (the
  // leak-test rule may insert at n + 1 and answer false). addedAt, when
  // given, receives where one was inserted, -1 when none was.
  bool InsertEvacuationBetweenGases(uint16_t n, int* addedAt = nullptr);
  bool InsertEvacuationBeforeLeak(uint16_t n, int* addedAt = nullptr);

  // The preparation table of a report: switches, backfill gas and the
  // evacuation first, then each task's own table. The backfill gas is the
  // conditions' own record; its name is given.
  CReportDataItemBase* AddReportTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after,
                                      const CStr& backfillGas) const;
  enum : unsigned {
    IDS_REPORT_TITLE = 13472, IDS_REPORT_FIRST = 13127, IDS_REPORT_BACKFILL = 6714, IDS_REPORT_RATE = 13164,
    IDS_REPORT_UNRESTRICTED = 13175, IDS_REPORT_PRESSURE = 13163, IDS_REPORT_VACUUM = 13474, IDS_REPORT_TIME = 13168,
  };
  enum : int { kOptFirstSwitch = 4104 };

  CTaskList& Tasks() { return tasks_; }
  const CTaskList& Tasks() const { return tasks_; }

  uint16_t firstSwitch = 1;
  CEvacuationOptions evacuation;
  uint16_t taskListSwitch = 1;

 private:
  bool IsType(uint16_t n, uint16_t code) const;
  bool InsertEvacuationAt(uint16_t n);

  CCoordSubset* conditions_;
  CAdsorptiveDataSubset* backfill_ = nullptr;
  CTaskList tasks_;
};
