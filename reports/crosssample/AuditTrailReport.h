// The audit trail: the event-log entries of categories 2 and 3 from local
// midnight of a start date up to the moment of the report, newest first,
// one table line per message line, each entry stamped with its date, time,
// user name and account type. It reads the current event-log database or
// one of its numbered archives (read-only).
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Log.h"
#include "core/Str.h"

class CReportModel;
class CReportDest;
class CReportDateTime;
class CReportStdTable;

enum : unsigned {
  IDS_AUDIT_WHEN_COLUMN = 2263,
  IDS_AUDIT_MESSAGE_COLUMN = 2265,
  IDS_AUDIT_TRAIL_TITLE = 3674,
  IDD_REPORT_LOG = 1267,
  ID_CMD_AUDIT_TRAIL = 1295,
};

// Table lines on one screen page.
constexpr size_t kAuditTrailPageLines = 800;
// The settings key (section "private") that remembers the start date.
constexpr char16_t kAuditTrailStartKey[] = u"AuditTrailLogStartDate";

// The current database first, then its "<stem>-*.DB3" archives in the order
// the folder lists them (not sorted).
std::vector<CFileSpec> ListAuditLogFiles(const CFileSpec& currentDatabase);

// The stored start-date setting: a positive decimal number of seconds is the
// start; anything else (missing, zero, garbage, negative) gives 0, which the
// dialog shows as today.
int64_t ParseAuditStartSetting(const CStr& text);

enum class EAuditDate { kOk, kOutOfRange, kNotConvertible };
// The local midnight of a date as seconds since 1970 UTC. Years before 1970,
// months outside 1..12 and days outside 1..31 are out of range; a local
// midnight before the epoch (1 January 1970 east of UTC) cannot be
// converted.
EAuditDate AuditStartOfDate(int year, int month, int day, int64_t& start);

// Message lines: split at every run of CR and LF, empty lines dropped; a
// message of separators alone gives one empty line.
std::vector<CStr> SplitAuditMessage(const CStr& message);

std::shared_ptr<CReportModel> MakeReportModel(const CStr& title);

struct SAuditTrailContext {
  CReportModel* model = nullptr;
  bool paginate = false;
  CStr logFile;
  bool isCurrent = true;
  CStr programTitle;  // the program's application name
};

// One page with its header and the empty two-column table.
std::shared_ptr<CReportStdTable> AddAuditTrailPage(const SAuditTrailContext& context, int n);

// Fills the model from entries already read (newest first). On screen a new
// page starts once a further line of an entry has taken a page past
// kAuditTrailPageLines lines (the entry's remaining lines go on there), or
// once an entry has left its page with that many lines or more (the new page
// may then stay empty). Returns the number of pages.
int FillAuditTrailEntries(const std::vector<SLogEntry>& entries, const SAuditTrailContext& context);

// The entries of categories 2 and 3 with first <= time <= last of a log file,
// newest first; empty when no event log is installed. A file other than the
// log's own is opened read-only.
std::vector<SLogEntry> QueryAuditTrail(const CStr& logFile, int64_t first, int64_t last);

// Queries up to now and fills the model.
void FillAuditTrail(const CReportDateTime& start, const CStr& logFile, bool paginate,
                    const std::shared_ptr<CReportModel>& model);

// The report name: "audit-trail" in the documents root.
CFileSpec AuditTrailReportName(const CFileSpec& dataDir);

// Builds the report and hands it to OutputReportModel (screen, printer or file
// as the destination says).
void OutputAuditTrail(const CReportDest& dest, const CReportDateTime& start, const CStr& logFile,
                      const CFileSpec& dataDir);
