// The log front end: every subsystem reports information, warnings, errors,
// message boxes and questions through these functions. Entries go to the
// installed event log; before it is installed they wait in a start-up queue
// and are replayed once the log reports ready. Questions asked while no log
// is installed take the safe answer (no, cancel) without being shown.
// UI thread only.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/Str.h"

namespace plat {
class Window;
}

struct SLogEntry {
  int64_t time = 0;   // seconds since 1970 UTC
  CStr userName;
  CStr accountType;
  int32_t kind = 0;   // 0 info, 1 warning, 2 error, 3 OK box, 4 yes/no, 5 yes/no/cancel, 6 OK/cancel, 7 and 9 the log's own,
                      // 8 OK box that tells of a success (no warning sign)
  int32_t severity = 2;
  CStr text;
  int32_t popupKey = 0;
  // Written to the event log without being shown (see CLogQuietScope).
  bool quiet = false;
};

struct SLogAnswer {
  int32_t answer = 0;  // 0 yes or OK, 1 no, 2 cancel, 3 not asked
  SLogAnswer() = default;
  SLogAnswer(int32_t a) : answer(a) {}
  operator int32_t() const { return answer; }
  bool IsYes() const { return answer == 0; }
  bool IsNo() const { return answer == 1; }
  bool IsCancel() const { return answer == 2; }
};

// The event log as the front end sees it (implemented by the services layer).
class CLogUIInterface {
 public:
  virtual ~CLogUIInterface() = default;
  virtual bool Open() = 0;
  virtual bool OpenDatabase() = 0;
  virtual void Query(std::vector<SLogEntry>& result, const CStr* logFile, int64_t first, int64_t last,
                     const std::vector<int32_t>& severities) = 0;
  virtual bool LastSessionNotClosed() = 0;
  virtual void AddEntry(const SLogEntry& entry) = 0;
  virtual int32_t ShowMessage(const SLogEntry& entry, plat::Window* parent) = 0;
};

// String ids the front end uses.
enum : unsigned {
  IDS_LOG_YES = 10348,
  IDS_LOG_NO = 10349,
  IDS_LOG_CANCEL = 10350,
  IDS_LOG_OK = 10351,
  IDS_LOG_SESSION_CLOSED = 10360,
  IDS_LOG_SESSION_NOT_CLOSED = 10361,
  IDS_LOG_SYSTEM_ERROR = 10363,
  IDS_LOG_NOT_READY = 10374,
  IDS_ERROR_BASE_OFFSET = 9364,  // texts of error codes >= 1000 are at code + 9364
};

void LogInfo(const CStr& text, int32_t severity = 2);
void LogWarning(const CStr& text, int32_t severity = 2);
void LogWarningId(unsigned id, int32_t severity = 2);
void LogError(const CStr& text, int32_t severity = 2);
void LogErrorId(unsigned id, int32_t severity = 2);
void LogSystemError(int32_t code, const CStr& context, int32_t severity = 2);
void LogMessageBox(const CStr& text, plat::Window* parent = nullptr, int32_t severity = 2);
void LogMessageBoxId(unsigned id, plat::Window* parent = nullptr, int32_t severity = 2);
// A box that tells what went well: shown with the information sign, kept in
// the event log as information.
void LogInfoBox(const CStr& text, plat::Window* parent = nullptr, int32_t severity = 2);
// Entry kinds shown as a box (3 to 6, and 8).
bool IsBoxKind(int32_t kind);
SLogAnswer LogYesNo(const CStr& text, plat::Window* parent = nullptr, int32_t severity = 2);
SLogAnswer LogYesNoId(unsigned id, plat::Window* parent = nullptr, int32_t severity = 2);
SLogAnswer LogYesNoCancel(const CStr& text, plat::Window* parent = nullptr, int32_t severity = 2);
SLogAnswer LogOkCancel(const CStr& text, plat::Window* parent = nullptr, int32_t severity = 2);

// While one lives, warnings, errors and message boxes go to the event log
// without being shown: an operation that reports many details (every record
// of a damaged file) shows one message of its own instead. Questions are
// still asked. Scopes nest; UI thread only.
class CLogQuietScope {
 public:
  CLogQuietScope();
  ~CLogQuietScope();
  CLogQuietScope(const CLogQuietScope&) = delete;
  CLogQuietScope& operator=(const CLogQuietScope&) = delete;
  // The texts held back in this scope, oldest first.
  const std::vector<CStr>& HeldBack() const { return heldBack_; }

 private:
  friend void PostLogEntry(const SLogEntry& entry);
  friend int32_t ShowLogEntry(const SLogEntry& entry, plat::Window* parent);
  static CLogQuietScope* Innermost();
  CLogQuietScope* outer_;
  std::vector<CStr> heldBack_;
};

// While one lives nobody is there to answer (the desktop session ends):
// every message and question takes its safe answer (no, cancel; OK for a
// message) without a box, and goes to the event log with that answer.
// Scopes nest; UI thread only.
class CLogUnattendedScope {
 public:
  CLogUnattendedScope();
  ~CLogUnattendedScope();
  CLogUnattendedScope(const CLogUnattendedScope&) = delete;
  CLogUnattendedScope& operator=(const CLogUnattendedScope&) = delete;
  static bool Active();
};

// Installation. Returns the log state: 1 installed but not ready, 3 ready.
int SetLogUI(std::unique_ptr<CLogUIInterface> log);
int InstallLogUI(std::unique_ptr<CLogUIInterface> log);
bool IsLogUIReady();
void CloseLogUI();
void SetLogSource(const CStr& userName, const CStr& accountType);
std::vector<SLogEntry> QueryLogEntries(const CStr* logFile, int64_t first, int64_t last);

// Internals, open for the event log and tests.
SLogEntry MakeLogEntry(const CStr& text, int32_t kind, int32_t severity);
void PostLogEntry(const SLogEntry& entry);
int32_t ShowLogEntry(const SLogEntry& entry, plat::Window* parent);
CStr TrimmedCopy(const CStr& text);
// The entries waiting for the event log (tests look at them).
const std::vector<SLogEntry>& LogStartupQueue();
// The text for an error code: C library text below 1000, else string code + 9364.
CStr ErrorCodeText(int32_t code);
// Test support: forget the installed log and the queue without a closing entry.
void ResetLogFrontEndForTests();
