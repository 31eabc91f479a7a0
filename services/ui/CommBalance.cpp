#include "services/ui/CommBalance.h"

#include <algorithm>
#include <cerrno>
#include <charconv>

#include "core/FormatText.h"
#include "core/Log.h"
#include "services/IniSettings.h"

namespace {

// Reads per poll at most: far more than a line at any baud rate brings in
// 200 ms, and a peer that floods the line cannot hold the UI thread.
constexpr int kMaxReadsPerPoll = 32;
constexpr size_t kReadSize = 256;

CCommBalance::SettingsSource& InstalledSource() {
  static CCommBalance::SettingsSource source;
  return source;
}

bool IsNumberChar(char c) { return (c >= '0' && c <= '9') || c == '-' || c == '.'; }
bool IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// The whole text as one number, with a decimal point in any locale.
bool ParseReading(const std::string& text, double& value) {
  const char* end = text.data() + text.size();
  auto [stop, ec] = std::from_chars(text.data(), end, value);
  return ec == std::errc() && stop == end;
}

}  // namespace

CCommBalanceEvH::~CCommBalanceEvH() { Detach(); }

void CCommBalanceEvH::Attach(CCommBalance& balance) {
  // A receiver listed by a balance it no longer names would be told
  // readings after it is gone.
  if (balance_ != &balance) Detach();
  balance_ = &balance;
  balance.Add(this);
}

void CCommBalanceEvH::Detach() {
  if (!balance_) return;
  balance_->Remove(this);
  balance_ = nullptr;
}

CCommBalance& CCommBalance::Instance() {
  static CCommBalance* const balance = new CCommBalance([] { return InstalledSettings(); });
  if (!balance->IsOpen()) balance->Open();
  return *balance;
}

void CCommBalance::SetSettingsSource(SettingsSource source) { InstalledSource() = std::move(source); }

CIniSettings* CCommBalance::InstalledSettings() {
  const SettingsSource& source = InstalledSource();
  return source ? source() : nullptr;
}

CCommBalance::CCommBalance(SettingsSource settings) : settings_(std::move(settings)) {}

CCommBalance::~CCommBalance() {
  timer_.Stop();
  for (CCommBalanceEvH* r : receivers_)
    if (r) r->balance_ = nullptr;
}

int CCommBalance::GetReceiverCount() const {
  return static_cast<int>(std::count_if(receivers_.begin(), receivers_.end(), [](auto* r) { return r != nullptr; }));
}

bool CCommBalance::Lists(const CCommBalanceEvH* receiver) const {
  return std::find(receivers_.begin(), receivers_.end(), receiver) != receivers_.end();
}

void CCommBalance::Add(CCommBalanceEvH* receiver) {
  if (Lists(receiver) || GetReceiverCount() >= kMaxReceivers) return;
  receivers_.push_back(receiver);
}

void CCommBalance::Remove(CCommBalanceEvH* receiver) {
  if (telling_ > 0) {
    // The list is being walked: the entry is blanked and dropped afterwards.
    std::replace(receivers_.begin(), receivers_.end(), receiver, static_cast<CCommBalanceEvH*>(nullptr));
    return;
  }
  receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), receiver), receivers_.end());
}

void CCommBalance::Close() {
  timer_.Stop();
  if (port_.IsOpen()) {
    port_.Purge();
    port_.Close();
  }
  text_.clear();
  skipLine_ = false;
  open_ = false;
}

void CCommBalance::Open() {
  ++openings_;
  Close();
  reportBadReading_ = true;

  CIniSettings* settings = settings_ ? settings_() : nullptr;
  if (!settings) return;
  int connected = 0;
  settings->ReadSectionInt(kSettingsSection, kKeyBalances, connected, 0);
  if (connected <= 0) return;
  CStr port;
  settings->ReadSectionString(kSettingsSection, kKeyPort, port, kPortRoom, kDefaultPort);
  if (port.GetLength() < 4) return;
  CStr param;
  settings->ReadSectionString(kSettingsSection, kKeyParam, param, kParamRoom, kDefaultParam);

  const std::string device = plat::SerialDevicePath(port.ToUtf8());
  int error = port_.Open(device);
  bool configuring = false;
  if (error == 0) {
    configuring = true;
    error = port_.Configure(param.ToUtf8());
  }
  if (error != 0) {
    Fail(port, device, error, configuring, param);
    return;
  }
  // What came in before the line was set up was read with other settings.
  port_.Purge();
  open_ = true;
  reportFailure_ = true;
  timer_.Start(kPollMilliseconds, false, [this] { Receive(); });
}

void CCommBalance::Fail(const CStr& port, const std::string& device, int error, bool configuring,
                        const CStr& param) {
  if (reportFailure_) {
    CStr reason = configuring && error == EINVAL ? CStr(FormatFromStringId(IDS_BALANCE_BAD_PARAMETERS) % param.ToWide())
                                                 : ErrorCodeText(error);
    LogWarning(CStr(FormatFromStringId(IDS_BALANCE_NOT_OPENED) % port.ToWide() % CStr::FromUtf8(device).ToWide() %
                    reason.ToWide()),
               2);
    reportFailure_ = false;
  }
  Close();
}

void CCommBalance::Receive() {
  if (!open_) return;
  const uint64_t opening = openings_;
  char buffer[kReadSize];
  for (int read = 0; read < kMaxReadsPerPoll; ++read) {
    const int64_t got = port_.Read(buffer, sizeof buffer);
    if (got <= 0) break;
    for (int64_t i = 0; i < got; ++i) {
      const char c = buffer[i];
      if (IsLineEnd(c)) {
        skipLine_ = false;
        if (!text_.empty() && !TakeReading()) return;
      } else if (skipLine_ || c == ' ') {
        continue;
      } else if (IsNumberChar(c)) {
        text_.push_back(c);
        if (text_.size() >= kMaxText) {
          skipLine_ = true;
          if (!TakeReading()) return;
        }
      } else {
        // A unit or any other mark: the number, if any, is complete and the
        // line holds nothing more for us.
        skipLine_ = true;
        if (!text_.empty() && !TakeReading()) return;
      }
    }
  }
  if (opening == openings_ && open_) timer_.Start(kPollMilliseconds, false, [this] { Receive(); });
}

bool CCommBalance::TakeReading() {
  const uint64_t opening = openings_;
  std::string text;
  text.swap(text_);
  double value = 0;
  if (ParseReading(text, value)) {
    reportBadReading_ = true;
    Tell(value);
  } else if (reportBadReading_) {
    reportBadReading_ = false;
    LogWarning(CStr(FormatFromStringId(IDS_BALANCE_NOT_A_NUMBER) % CStr::FromUtf8(text).ToWide()), 2);
  }
  return opening == openings_;
}

void CCommBalance::Tell(double value) {
  ++telling_;
  // Receivers that attach while being told get the next reading.
  const size_t count = receivers_.size();
  for (size_t i = 0; i < count && i < receivers_.size(); ++i)
    if (CCommBalanceEvH* r = receivers_[i]) r->OnReading(value);
  if (--telling_ == 0)
    receivers_.erase(std::remove(receivers_.begin(), receivers_.end(), nullptr), receivers_.end());
}
