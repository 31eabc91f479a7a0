// The one-time import of the plain UTF-16 text log of older versions into a
// new event-log table.
#include <time.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "platform/Clock.h"
#include "platform/FileSystem.h"
#include "platform/Locale.h"
#include "platform/Text.h"
#include "services/DataImport.h"
#include "services/LogText.h"
#include "services/LogUI.h"
#include "services/OldLogLine.h"

namespace {

// Larger files are not taken for an old log of ours; they stay where they are.
constexpr int64_t kMaxOldLogBytes = 512LL * 1024 * 1024;

std::u16string DecodeUtf16(const std::string& bytes) {
  // Without a byte-order mark the text is big-endian.
  std::string_view text(bytes);
  bool bigEndian = true;
  if (text.size() >= 2) {
    unsigned char b0 = static_cast<unsigned char>(text[0]), b1 = static_cast<unsigned char>(text[1]);
    if ((b0 == 0xFF && b1 == 0xFE) || (b0 == 0xFE && b1 == 0xFF)) {
      bigEndian = b0 == 0xFE;
      text.remove_prefix(2);
    }
  }
  return NDataImport::Utf16BytesToText(text, bigEndian);
}

std::wstring Pad2(const std::wstring& s) { return s.size() == 1 ? L"0" + s : s; }

// The stamp's local time in seconds since 1970; false when the date or time
// cannot be read (such a stamped line is dropped), 0 when it cannot be
// represented on that scale.
bool StampTime(const SOldLogLine& m, int64_t& seconds) {
  auto w = [](const std::u16string& s) { return plat::Utf16ToWide(s); };
  std::wstring month = Pad2(w(m.month)), day = Pad2(w(m.day)), year = w(m.year);
  std::wstring hour = Pad2(w(m.hour)), minute = Pad2(w(m.minute)), second = Pad2(w(m.second));
  if (year.size() == 2) year = std::to_wstring(std::stoi(year) + 2000);
  std::wstring mark = w(m.mark);
  if (mark.find_first_of(L"Pp") != std::wstring::npos && hour.size() <= 2 && std::stoi(hour) < 12) {
    wchar_t buf[8];
    std::swprintf(buf, 8, L"%2d", std::stoi(hour) + 12);
    hour = buf;
  }
  std::wstring text = month + L"/" + day + L"/" + year + L" " + hour + L":" + minute + L":" + second;
  while (!text.empty() && text.back() == L' ') text.pop_back();
  std::string narrow = plat::Utf16ToUtf8(plat::WideToUtf16(text));
  std::tm tm{};
  const char* end = strptime(narrow.c_str(), "%m/%d/%Y %H:%M:%S", &tm);
  if (!end || *end != 0) return false;
  tm.tm_isdst = -1;
  time_t t = mktime(&tm);
  seconds = t < 0 ? 0 : static_cast<int64_t>(t);
  return true;
}

}  // namespace

void CLogUI::ImportTextLogs() {
  CFileSpec oldLog(file_);
  oldLog.SetExtension(CStr(u"LOG"));
  std::string native = oldLog.NativePath();
  plat::FileStat st;
  if (native.empty() || plat::Stat(native, st) != 0 || !st.exists || st.isDir) return;

  CStr question = NLogText::FormatId(IDS_EVENTLOG_IMPORT_ASK, oldLog.GetCompactPath(54), file_.GetCompactPath(54));
  // Without a screen to ask on, nothing is decided for the user: the old log stays.
  bool importIt = presenter_ && presenter_->AskOkCancel(question);
  if (!importIt) {
    ImportFinished(false, oldLog);
    return;
  }

  if (presenter_) presenter_->SetWaitCursor(true);
  std::string bytes;
  int err = st.size > kMaxOldLogBytes ? EFBIG : plat::ReadFile(native, bytes, kMaxOldLogBytes);
  if (err != 0) {
    Notice(NLogText::FormatId(IDS_EVENTLOG_DB_ERROR, oldLog.GetDisplayPath(), CStr(plat::ErrorText(err))));
    ImportFinished(false, oldLog);
    if (presenter_) presenter_->SetWaitCursor(false);
    return;
  }
  std::u16string text = DecodeUtf16(bytes);
  bytes.clear();

  bool allWritten = true, anyWritten = false;
  CStr pending;
  int64_t pendingTime = 0;
  // The old log's text of the entries that did not reach the database: what
  // the old log keeps for the next offer, so that no entry is written twice.
  std::u16string unwritten;
  size_t entryStart = 0;
  auto flush = [&](size_t entryEnd) {
    if (pending.IsEmpty()) return;
    SLogEntry e;
    e.time = pendingTime;
    e.kind = 0;
    e.severity = 0;
    e.text = pending;
    e.popupKey = 0;
    if (!WriteEntry(e, true)) {
      allWritten = false;
      unwritten += text.substr(entryStart, entryEnd - entryStart);
    } else {
      anyWritten = true;
    }
    pending.Empty();
  };

  size_t pos = 0;
  while (pos < text.size()) {
    const size_t lineStart = pos;
    size_t lf = text.find(u'\n', pos);
    size_t end = lf == std::u16string::npos ? text.size() : lf;
    std::u16string line = text.substr(pos, end - pos);
    pos = lf == std::u16string::npos ? text.size() : lf + 1;

    // Read without a regular expression: the library's matcher recurses once
    // per character and a long line overflowed the stack.
    SOldLogLine m;
    if (m.Parse(line)) {
      flush(lineStart);
      entryStart = lineStart;
      int64_t t = 0;
      bool ok = false;
      try {
        ok = StampTime(m, t);
      } catch (const std::exception&) {  // numbers too long for stoi
        ok = false;
      }
      if (ok) {
        pendingTime = t;
        pending = CStr(m.text) + u"\r\n";
      } else {
        pendingTime = 0;
      }
    } else {
      pending += CStr(line) + u"\n";
    }
  }
  flush(text.size());
  if (!allWritten && anyWritten && !KeepUnwritten(oldLog, unwritten)) {
    // The old log could not be cut down to what is missing: offered again it
    // would write the imported entries twice, so it goes like a whole import.
    allWritten = true;
  }
  ImportFinished(allWritten, oldLog);
  if (presenter_) presenter_->SetWaitCursor(false);
}

bool CLogUI::KeepUnwritten(const CFileSpec& oldLog, const std::u16string& unwritten) {
  // Little-endian UTF-16 with its byte-order mark, as the older versions wrote.
  std::string bytes = "\xFF\xFE";
  bytes.reserve(2 + unwritten.size() * 2);
  for (char16_t c : unwritten) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  return plat::WriteFileAtomic(oldLog.NativePath(), bytes) == 0;
}

// The old log is deleted only once every one of its entries is in the
// database; declined, unread or partly written it stays for the next offer.
void CLogUI::ImportFinished(bool allWritten, const CFileSpec& oldLog) {
  SLogEntry e;
  e.kind = 0;
  e.time = plat::NowSeconds();
  if (!allWritten) {
    e.severity = 3;
    e.text = NLogText::FormatId(IDS_EVENTLOG_IMPORT_KEPT, oldLog.GetDisplayPath());
    WriteEntry(e, true);
    return;
  }
  int err = plat::RemoveFile(oldLog.NativePath());
  if (err != 0) {
    e.severity = 2;
    e.text = NLogText::FormatId(IDS_EVENTLOG_IMPORT_NOT_DELETED, oldLog.GetDisplayPath(), err);
    WriteEntry(e, true);
  }
}
