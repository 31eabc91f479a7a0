#include "core/Log.h"

#include <algorithm>

#include "core/FormatText.h"

#include "platform/Clock.h"
#include "platform/Locale.h"
#include "platform/Text.h"

namespace {

struct LogState {
  std::unique_ptr<CLogUIInterface> log;
  int state = 0;
  std::vector<SLogEntry> queue;
  CStr userName, accountType;
};

LogState& St() {
  static LogState s;
  return s;
}

void PlainEntry(const CStr& text, int32_t kind, int32_t severity) {
  CStr t = TrimmedCopy(text);
  if (t.IsEmpty()) return;
  PostLogEntry(MakeLogEntry(t, kind, severity));
}

// A pattern from the resource module filled with arguments; a pattern that
// does not fit its arguments still gives what it can, never an exception.
template <class... A>
CStr FormatSafe(const CStr& pattern, const A&... args) {
  return FormatTextWith(pattern, args...);
}

SLogAnswer Question(const CStr& text, int32_t kind, plat::Window* parent, int32_t severity) {
  CStr t = TrimmedCopy(text);
  if (t.IsEmpty()) return SLogAnswer(3);
  return SLogAnswer(ShowLogEntry(MakeLogEntry(t, kind, severity), parent));
}

}  // namespace

CStr TrimmedCopy(const CStr& text) {
  CStr t(text);
  t.Trim();
  return t;
}

SLogEntry MakeLogEntry(const CStr& text, int32_t kind, int32_t severity) {
  SLogEntry e;
  e.time = plat::NowSeconds();
  e.userName = St().userName;
  e.accountType = St().accountType;
  e.kind = kind;
  e.severity = severity;
  e.text = text;
  e.popupKey = 0;
  return e;
}

namespace {
CLogQuietScope*& QuietTop() {
  static CLogQuietScope* top = nullptr;
  return top;
}
}  // namespace

namespace {
int& UnattendedDepth() {
  static int depth = 0;
  return depth;
}
}  // namespace

CLogUnattendedScope::CLogUnattendedScope() { ++UnattendedDepth(); }
CLogUnattendedScope::~CLogUnattendedScope() { --UnattendedDepth(); }
bool CLogUnattendedScope::Active() { return UnattendedDepth() > 0; }

CLogQuietScope::CLogQuietScope() : outer_(QuietTop()) { QuietTop() = this; }
CLogQuietScope::~CLogQuietScope() { QuietTop() = outer_; }
CLogQuietScope* CLogQuietScope::Innermost() { return QuietTop(); }

void PostLogEntry(const SLogEntry& original) {
  SLogEntry quietCopy;
  const SLogEntry* e = &original;
  if (CLogQuietScope* q = CLogQuietScope::Innermost(); q && (original.kind == 1 || original.kind == 2)) {
    q->heldBack_.push_back(original.text);
    quietCopy = original;
    quietCopy.quiet = true;
    e = &quietCopy;
  }
  const SLogEntry& entry = *e;
  auto& s = St();
  if (s.log) {
    if (entry.text.IsEmpty()) return;
    s.log->AddEntry(entry);
  } else {
    s.queue.push_back(entry);
  }
}

int32_t ShowLogEntry(const SLogEntry& entry, plat::Window* parent) {
  if (!IsBoxKind(entry.kind)) {
    PostLogEntry(entry);
    return 0;
  }
  if (CLogQuietScope* q = CLogQuietScope::Innermost(); q && (entry.kind == 3 || entry.kind == 8)) {
    // A message held back is kept in the event log as the error it reports
    // (a success as the information it is).
    SLogEntry e = entry;
    e.kind = entry.kind == 8 ? 0 : 2;
    // Held back like any box, though it is kept as information.
    if (entry.kind == 8) q->heldBack_.push_back(entry.text);
    PostLogEntry(e);
    return 0;
  }
  auto& s = St();
  if (!s.log) {
    s.queue.push_back(entry);
    return entry.kind == 4 ? 1 : (entry.kind == 3 || entry.kind == 8 ? 0 : 2);
  }
  // Nobody to answer: the safe answer, the same as a box left without one.
  int32_t answer = CLogUnattendedScope::Active() ? (entry.kind == 4 ? 1 : (entry.kind == 5 || entry.kind == 6 ? 2 : 0))
                                                 : s.log->ShowMessage(entry, parent);
  SLogEntry copy = entry;
  if (entry.kind == 8) {
    copy.kind = 0;
  } else if (entry.kind != 3) {
    unsigned word;
    if (entry.kind == 4) word = answer == 0 ? IDS_LOG_YES : IDS_LOG_NO;
    else if (entry.kind == 5) word = answer == 0 ? IDS_LOG_YES : (answer == 1 ? IDS_LOG_NO : IDS_LOG_CANCEL);
    else word = answer == 0 ? IDS_LOG_OK : IDS_LOG_CANCEL;
    copy.text = FormatSafe(CStr(u"%s - %s"), entry.text, CStr(word));
  }
  // The shown log may have been replaced or closed from inside the box.
  if (s.log && !copy.text.IsEmpty()) s.log->AddEntry(copy);
  return answer;
}

void LogInfo(const CStr& text, int32_t severity) { PlainEntry(text, 0, severity); }
void LogWarning(const CStr& text, int32_t severity) { PlainEntry(text, 1, severity); }
void LogError(const CStr& text, int32_t severity) { PlainEntry(text, 2, severity); }

void LogWarningId(unsigned id, int32_t severity) { PostLogEntry(MakeLogEntry(TrimmedCopy(CStr(id)), 1, severity)); }
void LogErrorId(unsigned id, int32_t severity) { PostLogEntry(MakeLogEntry(TrimmedCopy(CStr(id)), 2, severity)); }

CStr ErrorCodeText(int32_t code) {
  if (code < 1000) return CStr(plat::ErrorText(code));
  return CStr(static_cast<unsigned>(code) + IDS_ERROR_BASE_OFFSET);
}

void LogSystemError(int32_t code, const CStr& context, int32_t severity) {
  if (context.IsEmpty()) return;
  CStr msg = FormatSafe(CStr(IDS_LOG_SYSTEM_ERROR), context, code, ErrorCodeText(code));
  msg.Trim();
  PostLogEntry(MakeLogEntry(msg, 2, severity));
}

void LogMessageBox(const CStr& text, plat::Window* parent, int32_t severity) {
  CStr t = TrimmedCopy(text);
  if (t.IsEmpty()) return;
  ShowLogEntry(MakeLogEntry(t, 3, severity), parent);
}

void LogInfoBox(const CStr& text, plat::Window* parent, int32_t severity) {
  CStr t = TrimmedCopy(text);
  if (t.IsEmpty()) return;
  ShowLogEntry(MakeLogEntry(t, 8, severity), parent);
}

bool IsBoxKind(int32_t kind) { return (kind >= 3 && kind <= 6) || kind == 8; }

void LogMessageBoxId(unsigned id, plat::Window* parent, int32_t severity) {
  ShowLogEntry(MakeLogEntry(TrimmedCopy(CStr(id)), 3, severity), parent);
}

SLogAnswer LogYesNo(const CStr& text, plat::Window* parent, int32_t severity) {
  return Question(text, 4, parent, severity);
}

SLogAnswer LogYesNoId(unsigned id, plat::Window* parent, int32_t severity) {
  return SLogAnswer(ShowLogEntry(MakeLogEntry(TrimmedCopy(CStr(id)), 4, severity), parent));
}

SLogAnswer LogYesNoCancel(const CStr& text, plat::Window* parent, int32_t severity) {
  return Question(text, 5, parent, severity);
}

SLogAnswer LogOkCancel(const CStr& text, plat::Window* parent, int32_t severity) {
  return Question(text, 6, parent, severity);
}

int SetLogUI(std::unique_ptr<CLogUIInterface> log) {
  auto& s = St();
  if (log) s.log = std::move(log);
  if (!s.log) return s.state;
  s.state = 1;
  if (!s.log->Open()) return 1;
  if (s.log->OpenDatabase()) s.state = 3;
  if (s.state != 3) {
    PostLogEntry(MakeLogEntry(FormatSafe(CStr(IDS_LOG_NOT_READY), 0), 2, 2));
    return 1;
  }
  if (s.log->LastSessionNotClosed()) {
    CStr t(IDS_LOG_SESSION_NOT_CLOSED);
    // About the run before this one: it goes before what this run logged
    // while the log was not yet installed, and keeps the time order.
    SLogEntry e = MakeLogEntry(t, 0, 3);
    if (!s.queue.empty()) e.time = std::min(e.time, s.queue.front().time);
    if (!t.IsEmpty()) s.log->AddEntry(e);
  }
  std::vector<SLogEntry> queued = std::move(s.queue);
  s.queue.clear();
  for (const auto& q : queued) {
    SLogEntry c = q;
    if (!(c.kind == 0 || c.kind == 1 || c.kind == 2 || c.kind == 7 || c.kind == 9)) c.kind = 0;
    PostLogEntry(c);
  }
  return 3;
}

int InstallLogUI(std::unique_ptr<CLogUIInterface> log) { return SetLogUI(std::move(log)); }

bool IsLogUIReady() { return St().state == 3; }

void CloseLogUI() {
  auto& s = St();
  if (s.log) {
    CStr t(IDS_LOG_SESSION_CLOSED);
    if (!t.IsEmpty()) s.log->AddEntry(MakeLogEntry(t, 0, 3));
  }
  s.log.reset();
  s.state = 0;
}

void SetLogSource(const CStr& userName, const CStr& accountType) {
  St().userName = userName;
  St().accountType = accountType;
}

std::vector<SLogEntry> QueryLogEntries(const CStr* logFile, int64_t first, int64_t last) {
  std::vector<SLogEntry> r;
  if (St().log) St().log->Query(r, logFile, first, last, {0, 2, 3});
  return r;
}

const std::vector<SLogEntry>& LogStartupQueue() { return St().queue; }

void ResetLogFrontEndForTests() {
  auto& s = St();
  s.log.reset();
  s.state = 0;
  s.queue.clear();
  s.userName.Empty();
  s.accountType.Empty();
}
