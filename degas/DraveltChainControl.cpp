#include "degas/DraveltChainControl.h"

#include <algorithm>
#include <cctype>

#include "core/FormatText.h"
#include "core/Log.h"
#include "degas/Dravelt.h"
#include "degas/SimpleCom.h"
#include "documents/DocumentShell.h"
#include "gasads/DraveltSampleGas.h"
#include "platform/FileSystem.h"
#include "platform/SerialPort.h"

namespace {

// "COM7" names line 7 ("COM" alone none); any other port text (a device
// path) is line 1.
int LineNumber(const std::string& port) {
  if (port.size() >= 3 && (port.compare(0, 3, "COM") == 0 || port.compare(0, 3, "com") == 0)) {
    int n = 0;
    for (size_t i = 3; i < port.size() && std::isdigit(static_cast<unsigned char>(port[i])) && n < 1000; ++i)
      n = n * 10 + (port[i] - '0');
    return n;
  }
  return port.empty() ? 0 : 1;
}

}  // namespace

SDraveltLineConfig CDraveltChainControl::ReadConfig() {
  SDraveltLineConfig c;
  const std::string port = GetDocumentShell().ReadProfileString(u"Dravelt", u"Port", CStr()).ToUtf8();
  c.comPort = LineNumber(port);
  c.devicePath = port.empty() ? std::string() : plat::SerialDevicePath(port);
  c.devices = ReadProfileInt(u"Dravelt", u"Devices", 0);
  return c;
}

CFileSpec DraveltUnitFolder(const CDraveltChain& family) {
  const CStr root = GetDocumentShell().GetDataDir().GetFolder();
  const CStr name = family.GetName().IsEmpty() ? CStr(u"hardware") : family.GetName();
  return CFileSpec(root + name + CStr(u"\\"));
}

CDraveltChainControl::CDraveltChainControl(CDraveltChain& family, const SDraveltLineConfig& config,
                                           const CFileSpec& unitFolder)
    : family_(family), config_(config), folder_(unitFolder) {
  // A settings file that names more units than a line serves gets the first
  // ten, and is said once: with no word and no channel the whole line would
  // be dead.
  if (!config_.tcp && config_.comPort != 0 && config_.devices > kMaxDevices) {
    LogMessageBox(FormatTextWith(CStr(IDS_TOO_MANY_DEVICES), config_.devices, config_.comPort, int{kMaxDevices}),
                  nullptr, 2);
    config_.devices = kMaxDevices;
  }
  channel_ = CreateChannel();
  watchdog_.SetCallback([this] { CheckConnection(false); });
}

CDraveltChainControl::~CDraveltChainControl() {
  watchdog_.Stop();
  units_.clear();  // before the channel their devices are entered in
  channel_.reset();
}

int CDraveltChainControl::GetFirstCommandId() const { return family_.GetNumber(); }

std::shared_ptr<CDraveltSample> CDraveltChainControl::NewSample() { return family_.CreateSample(); }

std::unique_ptr<CSimpleCom> CDraveltChainControl::CreateChannel(bool quiet) {
  std::unique_ptr<CSimpleCom> made;
  if (config_.tcp) {
    made = std::make_unique<CSimpleComTCP>(static_cast<uint16_t>(config_.comPort), config_.tcpAddress, config_.tcpPort);
  } else {
    if (config_.comPort == 0 || config_.devices < 1 || config_.devices > kMaxDevices || config_.devicePath.empty())
      return nullptr;
    made = std::make_unique<CSimpleComRS232>(config_.comPort, config_.devicePath);
  }
  if (made->GetState() >= CSimpleCom::kOpenFailed) {
    if (!quiet) made->ReportOpenError();
    return nullptr;
  }
  return made;
}

void CDraveltChainControl::BuildUnits() {
  // No more units than a line serves (the constructor took the first ten).
  const int count = config_.tcp ? 1 : (config_.comPort != 0 ? std::min<int>(config_.devices, kMaxDevices) : 0);
  if (count <= 0) return;
  if (const std::string native = folder_.NativePath(); !native.empty()) plat::MakeDirs(native);
  for (int index = 0; index < count; ++index) {
    CFileSpec file(folder_.GetFolder() + CStr::FromUtf8("DraveltUnit" + std::to_string(index + 1) + ".DV"));
    auto unit = std::make_shared<CDravelt>(this, file, config_.comPort, index, GetFirstCommandId() + 5 * index);
    if (channel_) unit->AttachProtocol(channel_.get(), true);
    units_.push_back(std::move(unit));
  }
}

void CDraveltChainControl::CheckConnection(bool ok) {
  if (givenUp_) return;
  if (ok) {
    timeouts_ = 0;
    watchdog_.Start(kWatchdogMs);
    return;
  }
  // A unit's handler is still running on the channel (an alarm message the
  // user has not answered yet): the line was silent because of that, and the
  // channel cannot be replaced under it. Look again shortly.
  if (channel_ && channel_->IsInCallback()) {
    watchdog_.Start(kBusyRetryMs);
    return;
  }
  givenUp_ = true;
  for (const auto& u : units_) u->ShowLineLost();
  if (++timeouts_ > kReconnects) {
    CStr list;
    for (const auto& u : units_) {
      u->OnLineGivenUp();
      u->CloseStatusWindow();
      if (!u->WasLost()) continue;
      list += FormatTextWith(CStr(list.IsEmpty() ? u"%i" : u", %i"), u->GetComPort());
    }
    // Units that fell silent during their handshake never reported a loss;
    // the message then names every unit's line rather than none.
    if (list.IsEmpty())
      for (const auto& u : units_) list += FormatTextWith(CStr(list.IsEmpty() ? u"%i" : u", %i"), u->GetComPort());
    LogMessageBox(FormatTextWith(CStr(IDS_UNITS_LOST), list.ToWide()), nullptr, 2);
    return;
  }
  for (const auto& u : units_) u->DetachProtocol();
  channel_.reset();
  // A line whose device went away (a cable pulled) cannot be opened until it
  // is back: the next silent period tries again, within the same number of
  // attempts, so that a line plugged back in time is taken up again.
  channel_ = CreateChannel(true);
  if (channel_)
    for (const auto& u : units_) u->AttachProtocol(channel_.get(), false);
  givenUp_ = false;
  watchdog_.Start(kWatchdogMs);
}
