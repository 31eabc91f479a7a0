// The sample log: time-stamped entries of what the analysis and the user did
// to a sample, and the comments the user typed in. CSampleLog is stored as
// subset 705 of the sample file; CSampleLogSubset reads the older form in
// which the entries were spread over subsets 1100 and up. The log takes part
// in the hub's protocol for writing collected data, so that a log written by
// one holder of the sample is re-read by the others.
#pragma once
#include <cstdint>
#include <vector>

#include "documents/CoordSubset.h"
#include "documents/TimeDate.h"

class CSampleLogItem : public CBaseDataContainer {
 public:
  CSampleLogItem() = default;
  CSampleLogItem(const CTimeDate& time, const CStr& text) : time_(time), text_(text) {}
  void Reset() override {
    time_.Clear();
    text_.Empty();
  }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  const CTimeDate& GetTime() const { return time_; }
  const CStr& GetText() const { return text_; }

 private:
  CTimeDate time_;
  CStr text_;
};

// Told after every added entry.
class CSampleLogObserver {
 public:
  virtual ~CSampleLogObserver() = default;
  virtual void OnSampleLogChanged() = 0;
};

// The list control a view attaches to show the entries, newest first.
class CSampleLogListSink {
 public:
  virtual ~CSampleLogListSink() = default;
  // Inserts the line as item 0 and scrolls the list to its top.
  virtual void InsertAtTop(const CStr& line) = 0;
};

class CSampleLog : public CCoordSubset {
 public:
  enum : unsigned {
    IDS_COMMENT_ENTRY = 2035,
    IDS_COLUMN_DATE = 2036,
    IDS_COLUMN_TIME = 2037,
    IDS_COLUMN_ENTRY = 2038,
    IDS_TITLE = 3313,
    IDS_TITLE_LOGON = 3724,
  };
  static constexpr size_t kReportRows = 2000;

  explicit CSampleLog(CCoordSubset* sample);
  ~CSampleLog() override;

  EFMDataID GetTypeId() const override { return SUBSET_SAMPLE_LOG; }
  void Reset() override;
  uint8_t GetVersion() const override { return 3; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;
  void OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  int WriteToFile(CSubsetFile* file) override;

  void AddEntry(const CTimeDate& time, const CStr& text);
  // An entry that may be older than the last ones (an instrument that tells
  // its events late): placed after every entry not later than it, so that
  // the log stays in time order.
  void AddEntryInTimeOrder(const CTimeDate& time, const CStr& text);
  // Lets the user add a comment; true when one was added.
  bool EditDialog(void* parentWindow);
  // The three-column table of a report, placed after the item.
  using CCoordSubset::AddReportTable;
  CReportItem* AddReportTable(CReportItem* after);

  const std::vector<CSampleLogItem>& GetItems() const { return items_; }
  void AppendItem(const CSampleLogItem& item) { items_.push_back(item); }
  uint16_t GetReserved() const { return reserved_; }
  void AddObserver(CSampleLogObserver* o);
  void RemoveObserver(CSampleLogObserver* o);
  void AttachList(CSampleLogListSink* list) { list_ = list; }

 private:
  void Show(const CSampleLogItem& item);
  bool RereadFromFile();

  std::vector<CSampleLogItem> items_;
  std::vector<CSampleLogItem> partial_;  // what the last read got before it failed
  uint16_t reserved_ = 0;
  uint16_t legacySubsets_ = 0;
  std::vector<CSampleLogObserver*> observers_;
  CSampleLogListSink* list_ = nullptr;
};

// One subset of the older layout: a count and that many entries, appended to
// the log. Never written again.
class CSampleLogSubset : public CCoordSubset {
 public:
  CSampleLogSubset(CSampleLog* log, uint16_t index) : CCoordSubset(log), log_(log), index_(index) {}
  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(SUBSET_SAMPLE_LOG_SUBSET + index_); }
  void Reset() override {}
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override { return static_cast<bool>(os); }
  EHrxResponse OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) override;

 private:
  CSampleLog* log_;
  uint16_t index_;
};

// The string id of the sample log's title: 3724 in log-on mode, else 3313.
unsigned GetSampleLogTitleId();
