#include "degas/SimpleComChannel.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "core/FormatText.h"
#include "core/Log.h"
#include "degas/SimpleCom.h"

bool IsValidSerialNumber(const std::string& text) {
  if (text.empty() || text.size() > 9) return false;
  size_t at = 0;
  bool negative = false;
  if (text[0] == '+' || text[0] == '-') {
    negative = text[0] == '-';
    at = 1;
  }
  if (at >= text.size()) return false;
  long long value = 0;
  for (; at < text.size(); ++at) {
    if (text[at] < '0' || text[at] > '9') return false;
    value = value * 10 + (text[at] - '0');
  }
  if (value > INT_MAX) return false;
  return !negative || value == 0;
}

void SplitIdentity(const std::string& text, std::string& version, std::string& model) {
  version.clear();
  model.clear();
  auto field = [&text](size_t from, std::string& out) -> size_t {
    const size_t eq = text.find('=', from);
    if (eq == std::string::npos) return std::string::npos;
    size_t end = text.find(':', eq + 1);
    out = text.substr(eq + 1, end == std::string::npos ? std::string::npos : end - eq - 1);
    return end == std::string::npos ? text.size() : end;
  };
  const size_t after = field(0, version);
  if (after != std::string::npos) field(after, model);
}

CSimpleComChannel::CSimpleComChannel(CSimpleCom* channel, int deviceNumber) : channel_(channel), device_(deviceNumber) {
  if (channel_) channel_->EnterDevice(device_, this);
}

CSimpleComChannel::~CSimpleComChannel() {
  if (channel_) channel_->LeaveDevice(device_, this);
}

bool CSimpleComChannel::Enqueue(bool query, const std::string& text, int ms) {
  const int next = (tail_ + 1) % kRingSize;
  if (next == head_) {
    // A dropped Cancel or valve command would leave a heater running
    // unnoticed: every refused message is logged. It is shown once while
    // the unit is stuck: a box for each further command would only bury
    // the user in boxes.
    const CStr said = FormatTextWith(CStr(IDS_QUEUE_FULL), device_ + 1, CStr::FromUtf8(text).ToWide());
    if (fullShown_) {
      LogInfo(said, 2);
    } else {
      fullShown_ = true;
      LogMessageBox(said, nullptr, 2);
    }
    return false;
  }
  SEntry& e = ring_[static_cast<size_t>(tail_)];
  e.query = query;
  e.ms = ms;
  e.text = ";" + std::string(1, static_cast<char>('0' + device_ % 10)) + text + ";";
  tail_ = next;
  if (channel_) channel_->ServiceNext();
  return true;
}

bool CSimpleComChannel::EnqueueCommand(const std::string& text, int pauseMs) { return Enqueue(false, text, pauseMs); }

bool CSimpleComChannel::EnqueueQuery(const std::string& text, int waitMs) { return Enqueue(true, text, waitMs); }

void CSimpleComChannel::DropHead() {
  if (head_ == tail_) return;
  ring_[static_cast<size_t>(head_)] = SEntry();
  head_ = (head_ + 1) % kRingSize;
  // The unit caught up: a ring that fills again is said again.
  if (head_ == tail_) fullShown_ = false;
}

void CSimpleComChannel::OnCommandDone() {
  failures_ = 0;
  if (head_ == tail_) return;
  DropHead();
  if (state_ == kExeSent) {
    state_ = kIdentityAgain;
    EnqueueQuery("QRY", kQueryWaitMs);
  }
}

void CSimpleComChannel::OnNoAnswer() {
  if (++failures_ < kTries) return;
  if (head_ == tail_) return;
  DropHead();
  if (state_ == kSerialAsked || state_ == kIdentityAsked || state_ == kIdentityAgain) {
    OnIdentity(CStr(), CStr(), serial_);
    state_ = kNotConnected;
  } else if (state_ == kReady) {
    state_ = kNotConnected;
    OnLost();
  }
}

void CSimpleComChannel::OnReply(const std::string& text) {
  const char digit = text.empty() ? 0 : text[0];
  // Several units share the line: a reply that carries another unit's digit
  // (or none) is not the answer to our query, whatever order the replies
  // came in. It counts as no answer, so the query is asked again.
  if (digit != static_cast<char>('0' + device_ % 10)) {
    OnNoAnswer();
    return;
  }
  failures_ = 0;
  if (head_ == tail_) return;
  DropHead();
  const std::string rest = text.empty() ? std::string() : text.substr(1);
  switch (state_) {
    case kSerialAsked:
      serial_ = IsValidSerialNumber(rest) ? CStr::FromUtf8(rest) : CStr(u"---");
      state_ = kIdentityAsked;
      EnqueueQuery("QRY", kQueryWaitMs);
      break;
    case kIdentityAsked:
    case kIdentityAgain: {
      std::string version, model;
      SplitIdentity(rest, version, model);
      if (model.empty() && state_ == kIdentityAsked) {
        state_ = kExeSent;
        EnqueueCommand("EXE", kExePauseMs);
      } else {
        state_ = kReady;
        if (OnIdentity(CStr::FromUtf8(model), CStr::FromUtf8(version), serial_) == 0) state_ = kNotConnected;
      }
      break;
    }
    case kReady: OnStatus(rest); break;
    default: break;
  }
}
