// CTaskBase: one step of a static-chemisorption preparation protocol
// (evacuate, leak test, flow a gas, soak; the analysis itself in the older
// analysis-conditions form). Tasks are data: they are edited, stored,
// described and reported, never run. CTaskList is the ordered, numbered list
// that owns them; a stored list names each task by its type code, and reading
// creates it from the first prototype of that code.
//
// Common body (version 7): gas record, [u16 dropped: v1-5], temperature (i16
// in v1, f64 from v2), f64 heating rate, [u16 id: v7]. The version byte is
// shared with the type's own body that follows.
// List body (version 2): u16 n, n x (u16 type code, task record), u32 next id
// (absent in version 1, which starts numbering at 20).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "adsorptive/GasDescription.h"
#include "chemi/dynamic/program/StepQuantities.h"
#include "core/DataContainer.h"
#include "core/Str.h"
#include "documents/CoordSubset.h"

class CQdListBoxBase;
class CReportDataItemBase;
class CReportOptionsTable;
class CReportPageData;
class CReportStdTable;

enum : unsigned {
  IDS_TASK_GAS_NAME = 3277,
  IDS_TASK_GAS_MNEMONIC = 3278,
  IDS_TASK_REPORT_TITLE = 13126,
  IDS_TASK_RESERVED_GAS = 13140,
  IDS_TASK_NO_COMPRESSIBILITY = 13467,
  IDS_TASK_RESERVED_GAS_1 = 13149,
  IDS_TASK_RESERVED_GAS_2 = 13150,
  IDS_TASK_REPORT_TEMPERATURE = 13141,
  IDS_TASK_REPORT_HEATING_RATE = 13142,
};

enum ETaskType : uint16_t {
  kTaskEvacuation = 1,
  kTaskLeakTest = 2,
  kTaskFlow = 3,
  kTaskSoak = 4,
  kTaskAnalysis = 5,
};

class CTaskBase : public CDataContainer, public CLinkSubsetOptions {
 public:
  static constexpr uint8_t kVersion = 7;

  explicit CTaskBase(CCoordSubset* owner = nullptr);
  CTaskBase(const CTaskBase& o, CCoordSubset* owner);
  CTaskBase& operator=(const CTaskBase&) = delete;

  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= GetVersion(); }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  virtual uint16_t GetTypeCode() const = 0;
  virtual CStr GetName() const = 0;
  virtual CStr GetShortName() const = 0;
  virtual std::unique_ptr<CTaskBase> Clone(CCoordSubset* owner) const = 0;
  // The task's row in a task list box, inserted at the row index.
  virtual void AddListRow(CQdListBoxBase& list, int row) const;
  virtual CStr GetListRow() const = 0;
  virtual CStr Describe() const = 0;
  virtual bool AcceptGas(const CStr& /*gasName*/) const { return true; }
  // The task's settings table on a report page, titled with its 1-based
  // number and placed after the given item; answers the table's item.
  CReportDataItemBase* AddReportTable(int number, CReportPageData& page, CReportDataItemBase* after,
                                      bool showLabels) const;
  // Columns 2 to 7 of the task's row in a table of all tasks (columns 0 and
  // 1 are the caller's): gas, temperature, heating rate, then the type's
  // values in display units, NaN where a type has none.
  virtual void FillReportRow(CReportStdTable& table) const;
  virtual uint16_t GetId() const { return id_; }

  // The title of the task's report table: the 1-based number and the name.
  CStr BuildReportTitle(int number) const;

  GasDescription& Gas() { return gas_; }
  const GasDescription& Gas() const { return gas_; }
  DTaskTemperature& Temperature() { return temperature_; }
  const DTaskTemperature& Temperature() const { return temperature_; }
  DTaskHeatingRate& HeatingRate() { return heatingRate_; }
  const DTaskHeatingRate& HeatingRate() const { return heatingRate_; }
  void SetId(uint16_t id) { id_ = id; }
  CCoordSubset* GetOwner() const { return owner_; }

 protected:
  // The rows of the task's report table.
  virtual void AddReportRows(CReportOptionsTable& table) const = 0;
  void AddTemperatureRows(CReportOptionsTable& table) const;
  // The type's gas column (empty when it shows none) and columns 5 to 7;
  // a column the type leaves out is not written.
  virtual CStr ReportRowGas() const { return GasColumn(); }
  virtual void ReportRowValues(double& c5, double& c6, double& c7, bool& writeC7) const;

  // The three row layouts of the task list box; values are numbers only.
  CStr AddListRowBasic() const;
  CStr AddListRowWithValue(const TFormattedNumeric<double>& value, bool withGas) const;
  CStr AddListRowWithTwoValues(const TFormattedNumeric<double>& v1, const TFormattedNumeric<double>& v2) const;
  CStr GasColumn() const;

 private:
  GasDescription gas_;
  DTaskTemperature temperature_;
  DTaskHeatingRate heatingRate_;
  uint16_t id_ = 0;
  CCoordSubset* owner_ = nullptr;
};

// True when the name is one of the two gases no flow or soak task may use;
// it then tells the user so (message 13140).
bool CheckReservedGasName(const CStr& gasName, bool tellUser = true);

class CTaskList : public CDataContainer {
 public:
  static constexpr uint32_t kFirstId = 20;
  static constexpr uint32_t kLastCountedId = 65520;

  explicit CTaskList(const CTaskList* prototypes = nullptr, CCoordSubset* owner = nullptr)
      : prototypes_(prototypes), owner_(owner) {}
  CTaskList(const CTaskList&) = delete;
  CTaskList& operator=(const CTaskList&) = delete;

  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool CanReadVersion(uint8_t v) const override { return v >= 1 && v <= 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  bool Add(std::unique_ptr<CTaskBase> task);
  bool InsertAt(std::unique_ptr<CTaskBase> task, uint16_t position);
  // Replaces the other list's tasks by clones of these (ids kept) and takes
  // over the counter; the other list's prototypes and owner stay.
  void CopyTo(CTaskList& other) const;
  uint16_t GetCount() const { return static_cast<uint16_t>(tasks_.size()); }
  CTaskBase* GetAt(size_t index) const { return index < tasks_.size() ? tasks_[index].get() : nullptr; }
  bool RemoveAt(size_t index);
  uint32_t GetNextId() const { return nextId_; }
  void SetNextId(uint32_t id) { nextId_ = id; }
  void SetPrototypes(const CTaskList* p) { prototypes_ = p; }
  void SetOwner(CCoordSubset* owner) { owner_ = owner; }
  CCoordSubset* GetOwner() const { return owner_; }
  // The first prototype of the type code, or null.
  const CTaskBase* FindPrototype(uint16_t typeCode) const;

 private:
  void Stamp(CTaskBase& task);

  const CTaskList* prototypes_;
  CCoordSubset* owner_;
  std::vector<std::unique_ptr<CTaskBase>> tasks_;
  uint32_t nextId_ = kFirstId;
};

// The program-wide list of the four preparation task kinds (evacuation,
// flow, leak test, soak), filled the first time it is asked for.
CTaskList& TaskPrototypeList();
