// What the text and spreadsheet exports of a report document share: their
// result, their message ids, and the host through which a long export keeps
// the program responsive. The exports need no window: the application
// installs the host (the platform's pending-events pass and wait cursor);
// without one they simply run through.
#pragma once
#include <functional>

#include "core/Str.h"

enum : unsigned {
  IDS_EXPORT_SHEET_LIMITS = 10383,
  IDS_EXPORT_TEXT_FAILED = 10384,
  IDS_EXPORT_SHEET_FAILED = 10385,
};

struct SReportExportResult {
  bool written = false;  // the file is complete at its path
  // For the user: the sheet-limit message and/or why the file could not be
  // written; empty when there is nothing to say.
  CStr message;
};

struct SReportExportHost {
  std::function<void()> processPendingEvents;  // dispatches waiting window messages
  std::function<void()> beginWait;             // shows the wait cursor (again)
  std::function<void()> endWait;
};
void SetReportExportHost(SReportExportHost host);
const SReportExportHost& GetReportExportHost();

// Shows the wait cursor for its lifetime through the host.
class CReportExportWait {
 public:
  CReportExportWait();
  ~CReportExportWait();
  CReportExportWait(const CReportExportWait&) = delete;
  CReportExportWait& operator=(const CReportExportWait&) = delete;
  // Every 5000 rows: waiting messages are handled and the cursor restored.
  void Pass();
};
