#include "documents/SampleLog.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "documents/DocText.h"
#include "documents/DocumentShell.h"
#include "documents/SubsetFile.h"

namespace {
constexpr unsigned char kStrMarker = 0xE0;
constexpr int kLogOnFlag = 7;

bool IsHolding(EHrxState st) { return st == HRX_EDIT || st == HRX_DEGAS_ATTACH || st == HRX_DEGAS_CREATE || st == HRX_EDIT_OTHER; }
}  // namespace

bool CSampleLogItem::Read(std::istream& is) {
  if (!time_.Read(is)) return false;
  if (is.peek() == kStrMarker) {
    text_.Read(is);
  } else {
    // The older form: a byte count and text in the ANSI code page.
    uint16_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    text_.ReadAnsi(is, n);
  }
  return static_cast<bool>(is);
}

bool CSampleLogItem::Write(std::ostream& os) {
  time_.Write(os);
  text_.Write(os);
  return static_cast<bool>(os);
}

CSampleLog::CSampleLog(CCoordSubset* sample) : CCoordSubset(sample) {
  CSampleLog::Reset();
  RegisterOrLeaveRead();
}

CSampleLog::~CSampleLog() = default;

void CSampleLog::Reset() {
  items_.clear();
  reserved_ = 0;
  legacySubsets_ = 0;
}

bool CSampleLog::Read(std::istream& is) {
  items_.clear();
  partial_.clear();
  legacySubsets_ = 0;
  const uint8_t v = GetStoredVersion();
  zad::ReadLE(is, reserved_);
  if (v <= 1) {
    uint16_t n = 0;
    if (zad::ReadLE(is, n)) {
      // An item of this oldest form that fails to read is kept, reset, so
      // that the entries after a damaged one keep their numbers; the failed
      // stream then ends the list.
      for (uint16_t i = 0; i < n && is; ++i) {
        CSampleLogItem item;
        item.Load(is);
        items_.push_back(item);
      }
    }
  } else if (v == 2) {
    zad::ReadLE(is, legacySubsets_);
  } else {
    uint32_t n = 0;
    if (zad::ReadLE(is, n)) {
      // Entries are read one by one: a damaged count ends at the end of the data.
      for (uint32_t i = 0; i < n && is; ++i) {
        CSampleLogItem item;
        if (!item.Load(is)) break;
        items_.push_back(item);
      }
    }
  }
  if (!is) partial_ = items_;
  return static_cast<bool>(is);
}

bool CSampleLog::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, reserved_);
  zad::WriteLE<uint32_t>(os, static_cast<uint32_t>(items_.size()));
  for (auto& item : items_) item.Write(os);
  return static_cast<bool>(os);
}

uint16_t CSampleLog::ReadFromFile(CSubsetFile* file) {
  Reset();
  partial_.clear();
  uint16_t ok = CCoordSubset::ReadFromFile(file);
  if (!ok) {
    // A damaged log keeps the entries before the damage.
    items_ = std::move(partial_);
    partial_.clear();
    return 0;
  }
  if (GetStoredVersion() == 2) {
    const uint16_t n = legacySubsets_;
    for (uint16_t i = 0; i < n; ++i) {
      CSampleLogSubset sub(this, i);
      sub.RegisterKey();
      if (!sub.CCoordSubset::ReadFromFile(file)) return 0;
    }
  }
  return 1;
}

bool CSampleLog::RereadFromFile() {
  CSubsetFile* f = GetSubsetFile();
  if (!f) return false;
  bool ok = f->ReadSubset(*this, false);
  if (!ok) {
    Reset();
    items_ = std::move(partial_);
    partial_.clear();
  }
  return ok;
}

int CSampleLog::WriteToFile(CSubsetFile* file) {
  CHrxHub* hub = CHrxHub::Get();
  if (!file || !hub) return 0;
  const bool wasRegistered = hub->IsRegistered(this, CHrxKey(GetTypeId(), file->GetPath()));
  CHrxKey key = hub->HubRegister(this, GetTypeId(), file->GetPath(), HRX_HOLDER);
  if (key.IsNull()) return 0;
  // The result of the write is the result: a log that did not reach the file
  // fails the save it belongs to.
  int r = 1;
  if (hub->CDWriteAllRequest(this, key, HRX_NONE) != HRX_REFUSED) {
    r = CCoordSubset::WriteToFile(file);
  } else {
    const EHrxState st = GetHubState();
    if (st == HRX_EDIT || st == HRX_EDIT_OTHER || st == HRX_DEGAS_CREATE) {
      RereadFromFile();
      r = CCoordSubset::WriteToFile(file);
    } else if (st == HRX_DEGAS_ATTACH) {
      r = CCoordSubset::WriteToFile(file);
      if (r && !GetOwnKey().IsNull()) hub->CDWriteAllNotify(this, GetOwnKey(), HRX_NONE);
    }
  }
  if (key != GetOwnKey() && !wasRegistered) hub->HubUnregister(this, key);
  return r;
}

EHrxResponse CSampleLog::OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) {
  if (key != GetOwnKey()) return HRX_NO_OBJECTION;
  return IsHolding(GetHubState()) ? HRX_REFUSED : HRX_ACCEPTED;
}

void CSampleLog::OnCDWriteAllNotify(const CHrxKey& key, EHrxState state) {
  if (key != GetOwnKey()) return;
  const EHrxState st = GetHubState();
  if (st == HRX_EDIT || st == HRX_DEGAS_CREATE) RereadFromFile();
}

void CSampleLog::AddEntry(const CTimeDate& time, const CStr& text) {
  if (text.IsEmpty()) return;
  items_.emplace_back(time, text);
  Show(items_.back());
  // Observers may unregister themselves while being told.
  auto observers = observers_;
  for (CSampleLogObserver* o : observers) o->OnSampleLogChanged();
}

void CSampleLog::AddEntryInTimeOrder(const CTimeDate& time, const CStr& text) {
  if (text.IsEmpty()) return;
  const int64_t t = time.ToTime();
  auto at = std::upper_bound(items_.begin(), items_.end(), t,
                             [](int64_t v, const CSampleLogItem& item) { return v < item.GetTime().ToTime(); });
  if (at == items_.end()) {
    AddEntry(time, text);
    return;
  }
  // The list shows the newest first and takes new lines at its top only; an
  // older entry is seen when the log is shown again.
  items_.emplace(at, time, text);
  auto observers = observers_;
  for (CSampleLogObserver* o : observers) o->OnSampleLogChanged();
}

void CSampleLog::Show(const CSampleLogItem& item) {
  if (!list_) return;
  list_->InsertAtTop(item.GetTime().Format() + u"\t" + item.GetText());
}

bool CSampleLog::EditDialog(void* parentWindow) {
  CStr typed;
  if (!GetDocumentShell().RunCommentDialog(parentWindow, typed) || typed.IsEmpty()) return false;
  CStr text = FormatStringId(IDS_COMMENT_ENTRY, {typed});
  CTimeDate now;
  now.SetNow();
  AddEntry(now, text);
  return true;
}

CReportItem* CSampleLog::AddReportTable(CReportItem* after) {
  auto table = GetDocumentShell().CreateStdTable(after, CStr(GetSampleLogTitleId()), 3);
  if (!table) return after;
  table->SetColumnTitle(0, CStr(IDS_COLUMN_DATE));
  table->SetColumnTitle(1, CStr(IDS_COLUMN_TIME));
  table->SetColumnTitle(2, CStr(IDS_COLUMN_ENTRY));
  table->SetColumnLayout(0, 100, 1);
  table->SetColumnLayout(1, 100, 1);
  table->SetColumnLayout(2, 500, 0);
  for (int c = 0; c < 3; ++c) table->ClearColumn(c);
  if (items_.empty()) {
    for (int c = 0; c < 3; ++c) table->AppendText(c, CStr());
  } else {
    size_t first = items_.size() > kReportRows ? items_.size() - kReportRows : 0;
    for (size_t i = first; i < items_.size(); ++i) {
      const CSampleLogItem& item = items_[i];
      table->AppendText(0, item.GetTime().GetDateText());
      table->AppendText(1, item.GetTime().GetTimeText());
      table->AppendText(2, item.GetText());
    }
  }
  return table->GetItem();
}

void CSampleLog::AddObserver(CSampleLogObserver* o) {
  if (o && std::find(observers_.begin(), observers_.end(), o) == observers_.end()) observers_.push_back(o);
}

void CSampleLog::RemoveObserver(CSampleLogObserver* o) {
  observers_.erase(std::remove(observers_.begin(), observers_.end(), o), observers_.end());
}

bool CSampleLogSubset::Read(std::istream& is) {
  uint16_t n = 0;
  if (!zad::ReadLE(is, n)) return false;
  for (uint16_t i = 0; i < n && is; ++i) {
    CSampleLogItem item;
    if (!item.Load(is)) break;
    log_->AppendItem(item);
  }
  return static_cast<bool>(is);
}

EHrxResponse CSampleLogSubset::OnCDWriteAllRequest(const CHrxKey& key, EHrxState state) {
  return IsHolding(log_->GetHubState()) ? HRX_REFUSED : HRX_ACCEPTED;
}

unsigned GetSampleLogTitleId() {
  return GetDocAppFlag(kLogOnFlag) ? CSampleLog::IDS_TITLE_LOGON : CSampleLog::IDS_TITLE;
}
