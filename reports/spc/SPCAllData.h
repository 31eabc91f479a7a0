// CSPCAllData: all SPC records of one SPC document, in file order (after a
// rebuild ascending by the stem of the sample file name, after a read the
// order of the file) and in time order (rebuilt, never stored), with the
// first and last time. Both orders share the same record objects.
//
// Order arguments are the graphs' sort values (NSPC::ESort): 1 is file
// order, every other value time order. An index out of range reads as a shared empty record.
//
// Stored form (container version 1): u16 count n, then n CSPCData records in
// file order. At most 65535 records fit the count; CanStore says whether the
// current records do, so a save can decide before it writes a byte.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "reports/spc/SPCControlData.h"
#include "reports/spc/SPCData.h"

class CSPCReportOpt;
class CBaseSPCVariable;


class CSPCAllData : public CDataContainer {
 public:
  static constexpr size_t kMaxRecords = 65535;

  CSPCAllData() = default;
  explicit CSPCAllData(CSPCReportOpt* owner) : owner_(owner) {}
  void SetOwner(CSPCReportOpt* owner) { owner_ = owner; }
  CSPCReportOpt* GetOwner() const { return owner_; }

  size_t GetCount() const { return records_.size(); }
  const std::shared_ptr<CSPCData>& GetRecord(size_t index, uint16_t order) const;
  CStr GetText(size_t index, uint16_t order) const { return GetRecord(index, order)->GetText(); }
  CFileSpec GetFileSpec(size_t index, uint16_t order) const { return GetRecord(index, order)->GetFileSpec(); }
  int64_t GetTime(size_t index, uint16_t order) const;
  bool HasValue(size_t index, const CBaseSPCVariable* v, uint16_t order) const;
  // The variable's format with the value (0 when absent); a null variable
  // gives the default format and 0.
  TFormattedNumeric<double> GetFormattedValue(size_t index, const CBaseSPCVariable* v, uint16_t order) const;
  uint16_t CountWithValue(const CBaseSPCVariable* v) const;
  // Whether the record holds the value itself: a value a linked record only
  // reads from its sample's record is that sample's one value, and a chart
  // that counted it again per row would count rows, not samples.
  bool HoldsValue(size_t index, const CBaseSPCVariable* v, uint16_t order) const;
  // The position in `to` of the record at `index` in `from`; the index
  // itself when both name the same order, 0 when not found.
  size_t ConvertIndex(size_t index, uint16_t from, uint16_t to) const;
  // The x coordinate of the graphs: 0/1 sample number, 2 decimal year,
  // 3 minutes and 4 days since the first record (time order). The sample
  // number counts samples, not records: the records one sample file gave
  // (linked to its sample record) share the number of that sample.
  double GetXValue(size_t index, uint16_t xKind) const;
  // The number of samples the records come from.
  size_t GetSampleCount() const { return sampleCount_; }
  int64_t GetFirstTime() const { return firstTime_; }
  int64_t GetLastTime() const { return lastTime_; }
  const std::vector<std::shared_ptr<CSPCData>>& GetRecords() const { return records_; }
  const std::vector<std::shared_ptr<CSPCData>>& GetRecordsByTime() const { return byTime_; }
  // The sample files of the records in that order, each once.
  std::vector<CFileSpec> GetSampleFiles(uint16_t order) const;

  // Rebuilds every record from the owner's sample files; false (nothing
  // changed) without a valid owner.
  bool Recalculate();
  // Records in file order, the time order rebuilt. For readers and builders.
  void Assign(std::vector<std::shared_ptr<CSPCData>> records);
  void SortByTime();
  bool CanStore() const { return records_.size() <= kMaxRecords; }

  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  // Fails at once without an owner.
  bool Read(std::istream& is) override;
  // Refuses (writing nothing) more records than the count can hold.
  bool Write(std::ostream& os) override;

 private:
  CSPCReportOpt* owner_ = nullptr;
  std::vector<std::shared_ptr<CSPCData>> records_;
  std::vector<std::shared_ptr<CSPCData>> byTime_;
  int64_t firstTime_ = 0;
  int64_t lastTime_ = 0;
  // The 1-based sample number of each record, in file and in time order.
  std::vector<size_t> sampleNoFile_, sampleNoTime_;
  size_t sampleCount_ = 0;
  void NumberSamples();
};
