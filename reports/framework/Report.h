// CReport: what every report presents, whatever its instrument family: its
// names, whether it has options, how many outputs are selected, its
// interactive views, the results it hands to user-defined reports, and the
// messages collected while it is computed. SReportResults is the record of
// those results. Also the few operations all report types share: the
// messages table, the column-number format choice, the label of ScaleEnum and
// the reader of the title block that old report-type records begin with.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/Str.h"

class CReportPageData;
class CReportDataItemBase;
class CReportTableData;
class CTableColumnInfo;
class CInteractive;
class CQdEditorBase;

struct SReportResults {
  explicit SReportResults(const CStr& name_) : name(name_) {}
  SReportResults(const CStr& name_, const CStr& description_, const std::vector<double>& x_,
                 const std::vector<double>& y_, size_t n);

  CStr name;
  std::map<std::string, double> values;
  // Values left out because they are no result, each with the reason why.
  std::map<std::string, CStr> withheld;
  CStr description;
  std::vector<double> x;
  std::vector<double> y;
};

class CReport {
 public:
  enum : unsigned { IDS_NO_DATA = 1001, IDS_OUT_OF_MEMORY = 1002 };
  // Data-set indexes of GetResultValues: 0 the sample, 1..25 the overlays.
  static constexpr uint16_t kMaxDataSetIndex = 25;

  CReport() = default;
  CReport(const CReport&) = delete;
  CReport& operator=(const CReport&) = delete;
  virtual ~CReport() = default;

  virtual CStr GetClassName() const = 0;
  virtual CStr GetDisplayName() const = 0;
  virtual bool HasOptions() const = 0;
  // The report's options as a modal dialog: owner is the editor the report
  // is edited from, callingWindow the form that asked (the dialog's parent
  // where given). True when the user accepted.
  virtual bool EditOptionsModal(CQdEditorBase* owner, CQdEditorBase* callingWindow) { return false; }
  virtual uint16_t GetSelectedOutputCount() = 0;
  virtual CStr GetInteractiveViewName(uint16_t index) { return CStr(); }
  virtual uint16_t GetInteractiveViewCount() { return 0; }
  virtual bool ReservedOperation(int, int) { return false; }
  virtual bool RunInteractiveDialog(CInteractive* editor, int value) { return false; }
  virtual void GetResultValues(SReportResults& results, uint16_t dataSetIndex) {}

  bool AddMessage(const CStr& text);
  bool AddMessageId(unsigned id);
  bool AddNoDataError();
  bool AddOutOfMemoryError();
  void ClearMessages() { messages_.clear(); }
  bool HasMessages() const;
  CStr JoinMessages() const;
  const std::vector<CStr>& GetMessages() const { return messages_; }
  // A table of the messages, one per row, below the anchor (or at the top).
  CReportTableData* AddMessagesTable(CReportPageData& page, CReportDataItemBase* anchor);

  bool IsBeingEdited() const { return beingEdited_ != 0; }
  void SetBeingEdited(bool on) { beingEdited_ = on ? 1 : 0; }
  bool AreMessagesEnabled() const { return messagesEnabled_ != 0; }
  void EnableMessages(bool on) { messagesEnabled_ = on ? 1 : 0; }

 private:
  uint8_t beingEdited_ = 0;
  uint8_t messagesEnabled_ = 1;
  std::vector<CStr> messages_;
};

// The flat list of interactive views of a sample: view n belongs to the first
// report (in list order) whose running sum of view counts exceeds n. Answers
// the report's index in the list (-1 when none) and its own view index.
int FindInteractiveView(const std::vector<CReport*>& reports, uint16_t view, uint16_t& ownView);
// The same list as the views of a sample's window: how many there are, the
// report view n belongs to (null for a negative n or one past the last) with
// its own view index, and the name of view n (empty where there is none).
int CountInteractiveViews(const std::vector<CReport*>& reports);
CReport* FindInteractiveViewOwner(const std::vector<CReport*>& reports, int view, uint16_t& ownView);
CStr InteractiveViewName(const std::vector<CReport*>& reports, int view);

// The number format of a table column chosen in a report's options: fixed
// with d decimals, scientific with d decimals, or automatic (fixed between
// two bounds, else scientific).
struct SFixedFormat {
  int32_t decimals = 0;
};
struct SScientificFormat {
  int32_t decimals = 0;
};
struct SAutoFormat {
  int32_t decimals = 0;
  double lower = 0;
  double upper = 0;
  int32_t sciDecimals = 0;
};
using ColumnFormatChoice = std::variant<std::monostate, SFixedFormat, SScientificFormat, SAutoFormat>;
void ApplyColumnFormat(const std::shared_ptr<CTableColumnInfo>& column, const ColumnFormatChoice& choice);

// Label of a ScaleEnum value (the corners of the BET graph's scales).
CStr ScaleEnumLabel(int value);

// Reads and drops the title block of old report-type records: two texts
// (a CStr record, or an 80-byte ANSI field when no record marker follows),
// then 4, 2 and 2 bytes. False when the stream ends early.
bool ReadLegacyReportTitles(std::istream& is);
