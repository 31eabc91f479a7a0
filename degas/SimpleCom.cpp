#include "degas/SimpleCom.h"

#include "core/FormatText.h"
#include "core/Log.h"
#include "degas/SimpleComChannel.h"
#include "platform/SerialPort.h"
#include "platform/TcpClient.h"

namespace {

// A peer that never stops sending must not hold the UI thread: one poll
// takes at most this much, and the next poll goes on.
constexpr size_t kMaxBytesPerPoll = 16 * 1024;

struct SDepth {
  explicit SDepth(int& d) : depth(d) { ++depth; }
  ~SDepth() { --depth; }
  int& depth;
};

}  // namespace

CSimpleCom::CSimpleCom() {
  poll_.SetCallback([this] { Poll(); });
  timer_.SetCallback([this] { OnTimer(); });
}

CSimpleCom::~CSimpleCom() {
  poll_.Stop();
  timer_.Stop();
}

void CSimpleCom::ReportOpenError() const {
  // The message names the line and its device: a lab with several lines
  // (or a device that moved) knows which to look at.
  const std::wstring line = GetDescription().ToWide();
  if (state_ == kOpenFailed) LogMessageBox(FormatTextWith(CStr(IDS_PORT_NOT_OPENED), line), nullptr, 2);
  else if (state_ == kConfigFailed) LogMessageBox(FormatTextWith(CStr(IDS_PORT_NOT_CONFIGURED), line), nullptr, 2);
}

void CSimpleCom::SendCommand(int device, const std::string& text, int pauseMs) {
  Write(text);
  current_ = device;
  pause_ = pauseMs;
  state_ = kCommandSent;
  poll_.Start(kPollMs);
}

void CSimpleCom::SendQuery(int device, const std::string& text, int waitMs) {
  // What arrived before the query (the late answer of one that timed out)
  // would otherwise be taken for its reply.
  char stale[256];
  for (size_t dropped = 0; dropped < kMaxBytesPerPoll;) {
    const int64_t got = ReadChunk(stale, sizeof stale);
    if (got <= 0) break;
    dropped += static_cast<size_t>(got);
  }
  Write(text);
  current_ = device;
  state_ = kQuerySent;
  poll_.Start(kPollMs);
  if (waitMs != 0) timer_.Start(waitMs);
}

void CSimpleCom::EnterDevice(int device, CSimpleComChannel* channel) {
  if (device >= 0 && device < kDevices) devices_[static_cast<size_t>(device)] = channel;
}

void CSimpleCom::LeaveDevice(int device, CSimpleComChannel* channel) {
  if (device >= 0 && device < kDevices && devices_[static_cast<size_t>(device)] == channel)
    devices_[static_cast<size_t>(device)] = nullptr;
}

CSimpleComChannel* CSimpleCom::GetDevice(int device) const {
  return device >= 0 && device < kDevices ? devices_[static_cast<size_t>(device)] : nullptr;
}

void CSimpleCom::ServiceNext() {
  if (state_ != kIdle || !serviceFree_) return;
  serviceFree_ = false;
  for (int step = 1; step <= kDevices; ++step) {
    const int d = (queueCursor_ + step) % kDevices;
    CSimpleComChannel* dev = devices_[static_cast<size_t>(d)];
    if (!dev || !dev->HasQueued()) continue;
    if (dev->HeadIsQuery()) SendQuery(d, dev->HeadText(), dev->HeadMs());
    else SendCommand(d, dev->HeadText(), dev->HeadMs());
    if (state_ != kIdle) {
      queueCursor_ = d;
      serviceFree_ = true;
      return;
    }
  }
  for (int step = 1; step <= kDevices; ++step) {
    const int d = (pollCursor_ + step) % kDevices;
    CSimpleComChannel* dev = devices_[static_cast<size_t>(d)];
    if (!dev) continue;
    dev->OnIdle();
    // OnIdle may have queued (and that nested step returned at once).
    dev = devices_[static_cast<size_t>(d)];
    if (dev && dev->HasQueued() && state_ == kIdle) {
      if (dev->HeadIsQuery()) SendQuery(d, dev->HeadText(), dev->HeadMs());
      else SendCommand(d, dev->HeadText(), dev->HeadMs());
    }
    if (state_ != kIdle) {
      pollCursor_ = d;
      serviceFree_ = true;
      return;
    }
  }
  serviceFree_ = true;
}

bool CSimpleCom::StateStep() {
  if (state_ == kCommandSent) {
    if (pause_ != 0) {
      timer_.Start(pause_);
      state_ = kPause;
    } else {
      if (CSimpleComChannel* dev = GetDevice(current_)) dev->OnCommandDone();
      state_ = kIdle;
      if (serviceFree_) ServiceNext();
    }
    return true;
  }
  if (state_ == kQuerySent) {
    state_ = kAwaitingReply;
    write_ = 0;
    length_ = 0;
    return true;
  }
  return false;
}

void CSimpleCom::Poll() {
  if (pollBusy_) return;
  pollBusy_ = true;
  SDepth inCallback(callbackDepth_);
  poll_.Stop();
  bool outputWaits = false;
  size_t taken = 0;
  char chunk[256];
  for (;;) {
    outputWaits = OutputPending() > 0;
    bool did = false;
    bool read = false;
    if (!outputWaits) {
      did = StateStep();
      for (;;) {
        if (taken >= kMaxBytesPerPoll) break;
        const int64_t got = ReadChunk(chunk, ChunkSize());
        if (got <= 0) break;
        taken += static_cast<size_t>(got);
        read = true;
        Frame(chunk, static_cast<size_t>(got));
      }
    }
    if (taken >= kMaxBytesPerPoll) {
      poll_.Start(kPollMs);
      break;
    }
    if (did || read) continue;
    if (outputWaits || state_ == kAwaitingReply) poll_.Start(kPollMs);
    break;
  }
  pollBusy_ = false;
}

void CSimpleCom::Frame(const char* bytes, size_t n) {
  // Bytes that arrive while no reply is awaited are read and thrown away.
  if (state_ != kAwaitingReply) return;
  for (size_t i = 0; i < n; ++i) {
    if (write_ >= static_cast<size_t>(kReplyCapacity)) break;
    receive_[write_] = bytes[i];
    if (bytes[i] == ';') {
      receive_[write_] = 0;
      length_ = write_;
      state_ = kReplyComplete;
      timer_.Start(kReplyDelayMs);
      continue;  // the rest of the chunk is appended from the ';'
    }
    ++write_;
    // After a ';' the same chunk goes on from its place: the text grows.
    if (state_ == kReplyComplete) length_ = write_;
  }
}

void CSimpleCom::OnTimer() {
  SDepth inCallback(callbackDepth_);
  timer_.Stop();
  CSimpleComChannel* dev = GetDevice(current_);
  switch (state_) {
    case kPause:
      if (dev) dev->OnCommandDone();
      state_ = kIdle;
      break;
    case kQuerySent:
    case kAwaitingReply:
      state_ = kIdle;
      if (dev) dev->OnNoAnswer();
      break;
    case kReplyComplete: {
      state_ = kIdle;
      const std::string text(receive_.data(), length_);
      if (dev) dev->OnReply(text);
      break;
    }
    default: return;
  }
  ServiceNext();
}

// The serial transport.

CSimpleComRS232::CSimpleComRS232(int portNumber, const std::string& devicePath)
    : portNumber_(portNumber), devicePath_(devicePath), port_(std::make_unique<plat::SerialPort>()) {
  if (port_->Open(devicePath) != 0) {
    SetState(kOpenFailed);
    return;
  }
  plat::SerialMode mode;
  mode.baud = 19200;
  mode.parity = 'n';
  mode.dataBits = 8;
  mode.stopBits = plat::SerialMode::kStopOne;
  mode.flow = plat::SerialMode::kFlowNone;
  if (port_->Configure(mode) != 0) {
    SetState(kConfigFailed);
    port_->Close();
  }
}

CSimpleComRS232::~CSimpleComRS232() {
  if (port_->IsOpen()) port_->Purge();
  port_->Close();
}

CStr CSimpleComRS232::GetDescription() const {
  return FormatTextWith(CStr(IDS_SERIAL_DESCRIPTION), portNumber_, CStr::FromUtf8(devicePath_).ToWide());
}

int64_t CSimpleComRS232::OutputPending() {
  if (!port_->IsOpen()) return 0;
  const int64_t n = port_->OutputPending();
  return n < 0 ? 0 : n;
}

int64_t CSimpleComRS232::ReadChunk(char* buffer, size_t n) { return port_->IsOpen() ? port_->Read(buffer, n) : 0; }

void CSimpleComRS232::Write(const std::string& text) {
  if (port_->IsOpen()) port_->Write(text.data(), text.size());
}

// The TCP transport.

CSimpleComTCP::CSimpleComTCP(uint16_t key, const CStr& address, uint16_t tcpPort)
    : address_(address), key_(key), socket_(std::make_unique<plat::TcpClient>()) {
  if (socket_->Create() != 0) {
    SetState(kOpenFailed);
    return;
  }
  if (socket_->SetNonBlocking() != 0) {
    SetState(kConfigFailed);
    return;
  }
  // The outcome of the connection shows in the first replies, or their absence.
  socket_->StartConnect(address.ToUtf8(), tcpPort);
}

CSimpleComTCP::~CSimpleComTCP() { socket_->Close(); }

int64_t CSimpleComTCP::ReadChunk(char* buffer, size_t n) { return socket_->Receive(buffer, n); }

void CSimpleComTCP::Write(const std::string& text) {
  size_t sent = 0;
  while (sent < text.size()) {
    const int64_t put = socket_->Send(text.data() + sent, text.size() - sent);
    if (put <= 0) return;
    sent += static_cast<size_t>(put);
  }
}
