#include "degas/Dravelt.h"

#include <algorithm>
#include <cmath>

#include "core/FmtNum.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "degas/DraveltChainControl.h"
#include "degas/DraveltSampleArray.h"
#include "degas/SimpleCom.h"
#include "platform/ui/DeferredCall.h"
#include "gasads/DegasCond.h"
#include "gasads/DraveltSampleGas.h"

namespace {

SDraveltWindows& Windows() {
  static SDraveltWindows w;
  return w;
}

DraveltDeferral& Deferral() {
  static DraveltDeferral d;
  return d;
}

bool IsIxbrek(const CStr& model) { return model.ToUtf8().find("Ixbrek") != std::string::npos; }

CStr Num(const CFmtNum& fmt, double value) { return fmt.Format(value); }

}  // namespace

void SetDraveltWindows(SDraveltWindows windows) { Windows() = std::move(windows); }
void SetDraveltDeferral(DraveltDeferral deferral) { Deferral() = std::move(deferral); }
const SDraveltWindows& GetDraveltWindows() { return Windows(); }

CDravelt::CDravelt(CDraveltChainControl* chain, const CFileSpec& settingsFile, int comPort, int index, int menuBase)
    : chain_(chain), settingsFile_(settingsFile), comPort_(comPort), index_(index), menuBase_(menuBase) {
  for (int p = 0; p < 6; ++p) ResetPort(p, false);
  settings_ = std::make_unique<CDraveltSampleArray>(
      settingsFile_, [this]() -> std::shared_ptr<CDraveltSample> { return chain_ ? chain_->NewSample() : nullptr; });
}

CDravelt::~CDravelt() {
  CloseStatusWindow();
  DetachProtocol();
}

void CDravelt::AttachProtocol(CSimpleCom* channel, bool resetPorts) {
  DetachProtocol();
  if (!channel) return;
  com_ = std::make_unique<CDraveltCom>(channel, index_);
  notConnectedShown_ = false;
  if (resetPorts)
    for (int p = 0; p < 6; ++p) ResetPort(p, false);
  com_->SetSink(this);
  com_->Connect();
}

void CDravelt::DetachProtocol() {
  if (!com_) return;
  com_->ClearSink();
  com_.reset();
}

void CDravelt::ResetPort(int port, bool keepReadings) {
  SPort& p = ports_[static_cast<size_t>(port)];
  const uint16_t temperature = p.temperature, valve = p.valve;
  p = SPort();
  if (keepReadings) {
    p.temperature = temperature;
    p.valve = valve;
  }
  p.statusText = CStr(IDS_PORT_IDLE);
  startFlags_[static_cast<size_t>(port)] = kStartNone;
}

std::shared_ptr<CDraveltSample> CDravelt::GetPortSample(int port) const { return settings_->GetPortSample(port); }

CFileSpec CDravelt::GetPortConditionsFile(int port) const {
  CFileSpec spec = settingsFile_;
  spec.SetFileName(FormatTextWith(CStr(u"%d.DEG"), port + 1));
  return spec;
}

// While the line is lost a command would only wait in the queue of a unit
// that may never answer, and go out long after the user asked for it.
bool CDravelt::Cancel(int port) {
  if (lineLostShown_) return LineLost();
  return com_ ? com_->Cancel(port) : NotConnected();
}
bool CDravelt::Skip(int port) {
  if (lineLostShown_) return LineLost();
  return com_ ? com_->Skip(port) : NotConnected();
}
bool CDravelt::SetTemperature(int port, int degrees) {
  if (lineLostShown_) return LineLost();
  return com_ ? com_->SetTemperature(port, degrees) : NotConnected();
}
bool CDravelt::SetValve(int port, bool open) {
  if (lineLostShown_) return LineLost();
  if (!com_) return NotConnected();
  return open ? com_->OpenValve(port) : com_->CloseValve(port);
}

CStr CDravelt::LineLostText() const { return FormatTextWith(CStr(IDS_LINE_LOST_NOT_SENT), comPort_, index_ + 1); }

bool CDravelt::LineLost() {
  ShowLater(LineLostText());
  return false;
}

bool CDravelt::NotConnected() {
  if (!notConnectedShown_) {
    notConnectedShown_ = true;
    ShowLater(FormatTextWith(CStr(IDS_NOT_CONNECTED), comPort_, index_ + 1));
  }
  return false;
}

void CDravelt::LogPortEvent(int port, const CStr& text) {
  if (auto s = GetPortSample(port); s && s->HasSample()) s->LogEventNow(text);
}

CDravelt::SPortInfo CDravelt::GetPortInfo(int port) const {
  SPortInfo info;
  if (port < 0 || port > 5) return info;
  const SPort& p = ports_[static_cast<size_t>(port)];
  if (auto s = GetPortSample(port); s && s->HasSample()) info.samplePath = s->GetSampleFile().GetCompactPath(kCompactPath);
  info.statusText = p.statusText;
  info.temperature = p.temperature;
  info.setpoint = p.setpoint;
  info.valve = p.valve;
  return info;
}

bool CDravelt::IsStartCommandEnabled() const {
  if (!com_ || identity_ != kIdentified) return false;
  for (const SPort& p : ports_)
    if (p.runState == kIdle) return true;
  return false;
}

void CDravelt::ShowStatusWindow() {
  if (!com_) return;
  if (window_) {
    window_->Raise();
    return;
  }
  if (Windows().createStatusWindow) window_ = Windows().createStatusWindow(*this, true);
}

void CDravelt::OpenStatusWindowBehind() {
  if (!com_ || window_) return;
  if (Windows().createStatusWindow) window_ = Windows().createStatusWindow(*this, false);
}

void CDravelt::ForgetStatusWindow(CDraveltStatusView* view) {
  if (window_ == view) window_ = nullptr;
}

void CDravelt::CloseStatusWindow() {
  if (CDraveltStatusView* w = window_) {
    window_ = nullptr;
    w->Close();
  }
}

void CDravelt::ShowUnitInfo() {
  if (Windows().showUnitInfo) Windows().showUnitInfo(*this);
}

// A message of the unit is shown once the reply that brought it has been
// handled: a box left open must not hold the line, so the units go on being
// polled (and their events logged) while it is up.
void CDravelt::ShowLater(const CStr& text) {
  // Not from a timer: the box's own message loop must find every timer of
  // the line free to run.
  auto show = [text] { LogMessageBox(text, nullptr, 2); };
  if (Deferral()) Deferral()(std::move(show));
  else plat::CallLater(std::move(show));
}

void CDravelt::SetStatus(int port, const CStr& text) {
  ports_[static_cast<size_t>(port)].statusText = text;
  if (window_) window_->SetStatusText(port, text);
}

CStr CDravelt::TempLabel() const { return OvkTempTargetFmt().units.GetLabel(); }

CStr CDravelt::TempText(uint16_t degrees) const { return Num(OvkTempTargetFmt(), degrees); }

// Identity and connection.

int CDravelt::OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) {
  model_ = model;
  version_ = version;
  if (!serialNumber.IsEmpty()) serial_ = serialNumber;
  const bool known = !serial_.IsEmpty() && serial_ != CStr(u"---");
  CStr refusal;
  // A unit that was driven before and is silent while the line is being
  // opened again says nothing about its model: the line is lost, which the
  // chain says once it stops trying.
  const bool silentOnReconnect = model.IsEmpty() && identifiedOnce_ && chain_ && chain_->IsReconnecting();
  if (silentOnReconnect) {
    identity_ = kRefused;
    return 0;
  }
  if (model.IsEmpty()) {
    refusal = known ? FormatTextWith(CStr(IDS_NO_MODEL_SERIAL), comPort_, serial_.ToWide())
                    : FormatTextWith(CStr(IDS_NO_MODEL), comPort_);
  } else if (!IsIxbrek(model)) {
    refusal = known ? FormatTextWith(CStr(IDS_WRONG_MODEL_SERIAL), comPort_, serial_.ToWide())
                    : FormatTextWith(CStr(IDS_WRONG_MODEL), comPort_);
  }
  if (!refusal.IsEmpty()) {
    identity_ = kRefused;
    // Told once: every reconnect repeats the handshake, and the same
    // refusal again and again says nothing new.
    if (!(chain_ && chain_->IsTcp() && !identifiedOnce_) && refusal != lastRefusal_) ShowLater(refusal);
    lastRefusal_ = refusal;
    return 0;
  }
  lastRefusal_.Empty();
  identity_ = kIdentified;
  if (!identifiedOnce_) {
    identifiedOnce_ = true;
    for (int p = 0; p < 6; ++p)
      if (GetPortSample(p)) {
        // The unit may answer long after the start, while the user works
        // in another window: that window keeps the front.
        OpenStatusWindowBehind();
        break;
      }
  }
  if (chain_) chain_->CheckConnection(true);
  return 1;
}

void CDravelt::OnPortReadings(uint16_t port, uint16_t temperature, uint16_t setpoint, uint16_t valveOpen) {
  if (port > 5) return;
  // A reply that reads ends a spell of unreadable ones, whichever protocol
  // object counted them.
  if (garbled_) OnGarbled(false);
  SPort& p = ports_[port];
  if (p.temperature != temperature) {
    p.temperature = temperature;
    if (window_) window_->ShowTemperature(port, temperature);
  }
  if (p.setpoint != setpoint) {
    p.setpoint = setpoint;
    if (window_) window_->KeepSetpoint(port, setpoint);
  }
  if (p.valve != valveOpen) {
    p.valve = valveOpen;
    if (window_) window_->ShowValve(port, valveOpen != 0);
  }
  // Heard again after the line was lost: the states read show again.
  if (lineLostShown_) {
    lineLostShown_ = false;
    notConnectedShown_ = false;
    LogRunningSamples(CStr(IDS_LOG_LINE_BACK));
    if (window_) {
      window_->MarkStale(false);
      for (int q = 0; q < 6; ++q) window_->SetStatusText(q, ports_[static_cast<size_t>(q)].statusText);
    }
  }
  if (chain_) chain_->CheckConnection(true);
}

// Run states.

CStr CDravelt::StepText(unsigned id, int port, uint16_t step, uint16_t soakValue) const {
  auto sample = GetPortSample(port);
  CDegasCond* cond = sample ? sample->GetDegasConditions() : nullptr;
  if (!cond || !cond->Steps || step >= cond->Steps->GetCount() || step >= CDegasTable::kMaxSteps) return CStr();
  const CDegasTableEntry& e = cond->Steps->EntryAt(step);
  const CStr temp = Num(e.SoakTemp.GetFmt(), e.SoakTemp.GetValue());
  const CStr tempLabel = e.SoakTemp.GetFmt().units.GetLabel();
  const TFormattedNumeric<double> rate = cond->GetStepSetting(step);
  const CStr rateText = Num(rate.GetFmt(), rate.GetValue());
  const CStr rateLabel = rate.GetFmt().units.GetLabel();
  const int count = cond->Steps->GetCount();
  if (id == IDS_PORT_RAMPING)
    return FormatTextWith(CStr(id), step + 1, count, temp.ToWide(), tempLabel.ToWide(), rateText.ToWide(),
                          rateLabel.ToWide());
  if (id == IDS_PORT_SOAKING)
    return FormatTextWith(CStr(id), step + 1, count, temp.ToWide(), tempLabel.ToWide(), soakValue);
  return FormatTextWith(CStr(id), step + 1, count, temp.ToWide(), tempLabel.ToWide(), rateText.ToWide(),
                        rateLabel.ToWide(), e.SoakTime.GetValue());
}

void CDravelt::OnPortRamping(uint16_t port, uint16_t step) {
  if (port > 5) return;
  TakeUpStart(port);
  SPort& p = ports_[port];
  if (p.runState == kRamping && p.step == step) return;
  p.runState = kRamping;
  p.step = step;
  SetStatus(port, StepText(IDS_PORT_RAMPING, port, step, 0));
}

void CDravelt::OnPortSoaking(uint16_t port, uint16_t step, uint16_t soakValue) {
  if (port > 5) return;
  TakeUpStart(port);
  SPort& p = ports_[port];
  if (p.runState == kSoaking && p.step == step && p.soakValue == soakValue) return;
  p.runState = kSoaking;
  p.step = step;
  p.soakValue = soakValue;
  SetStatus(port, StepText(IDS_PORT_SOAKING, port, step, soakValue));
}

void CDravelt::OnPortComplete(uint16_t port) {
  if (port > 5) return;
  TakeUpStart(port);
  if (ports_[port].runState == kComplete) return;
  ports_[port].runState = kComplete;
  SetStatus(port, CStr(IDS_PORT_COMPLETE));
}

void CDravelt::OnPortIdle(uint16_t port, uint16_t) {
  if (port > 5) return;
  if (startFlags_[port] != kStartNone) return;
  const bool hasSample = GetPortSample(port) != nullptr;
  if (ports_[port].runState == kIdle && !hasSample) return;
  if (hasSample) FinishRun(port);
  ResetPort(port, true);
  SetStatus(port, ports_[port].statusText);
}

void CDravelt::FinishRun(int port) {
  if (auto s = GetPortSample(port)) {
    // Only a run the unit reported complete is degassed: one it reports
    // idle straight from a step (restarted, swapped for another unit, or
    // cut off and back) was interrupted; its log says so and it is not
    // called degassed.
    if (ports_[static_cast<size_t>(port)].runState == kComplete) {
      s->LogEventNow(FormatTextWith(CStr(IDS_LOG_COMPLETED), port + 1));
      s->FinishDegas();
    } else {
      s->LogEventNow(FormatTextWith(CStr(IDS_LOG_INTERRUPTED), port + 1));
      s->MarkDegasInterrupted();
    }
    settings_->ClearPortSample(port);
    settings_->Store();
  }
  if (window_) window_->SetSamplePath(port, CStr());
}

// Events: logged once per distinct event, acknowledged every time.

bool CDravelt::NewEvent(int port, int code, uint16_t step, uint16_t minutes, uint16_t a, uint16_t b) {
  SPort& p = ports_[static_cast<size_t>(port)];
  const bool changed = p.eventCode != code || p.eventStep != step || p.eventMinutes != minutes ||
                       p.eventValues[0] != a || p.eventValues[1] != b;
  p.eventCode = code;
  p.eventStep = step;
  p.eventMinutes = minutes;
  p.eventValues = {a, b};
  return changed;
}

void CDravelt::OnEventNone(uint16_t port) {
  if (port > 5) return;
  NewEvent(port, kEventNone, 0, 0, 0, 0);
}

void CDravelt::OnEventStep(uint16_t port, uint16_t step, uint16_t minutes) {
  if (port > 5) return;
  if (NewEvent(port, kEventStep, step, minutes, 0, 0)) {
    const CStr text = StepText(IDS_LOG_STEP, port, step, 0);
    if (auto s = GetPortSample(port); s && !text.IsEmpty()) s->LogEventAt(minutes, text);
  }
  if (com_) com_->Clear(port);
}

void CDravelt::OnEventF(uint16_t port, uint16_t minutes) {
  if (port > 5) return;
  if (NewEvent(port, kEventF, 0, minutes, 0, 0))
    if (auto s = GetPortSample(port)) s->LogEventAt(minutes, CStr(IDS_LOG_F));
  if (com_) com_->Clear(port);
}

void CDravelt::OnEventT(uint16_t port, uint16_t minutes, uint16_t first, uint16_t second) {
  if (port > 5) return;
  if (NewEvent(port, kEventT, 0, minutes, first, second)) {
    const std::wstring a = TempText(first).ToWide(), b = TempText(second).ToWide(), unit = TempLabel().ToWide();
    if (auto s = GetPortSample(port)) s->LogEventAt(minutes, FormatTextWith(CStr(IDS_LOG_T), port + 1, a, unit, b, unit));
    ShowLater(FormatTextWith(CStr(IDS_SHOW_T), comPort_, port + 1, a, unit, b, unit));
  }
  if (com_) com_->Clear(port);
}

void CDravelt::OnEventE(uint16_t port, uint16_t minutes) {
  if (port > 5) return;
  if (NewEvent(port, kEventE, 0, minutes, 0, 0)) {
    if (auto s = GetPortSample(port)) s->LogEventAt(minutes, CStr(IDS_LOG_E));
    ShowLater(FormatTextWith(CStr(IDS_SHOW_E), comPort_));
  }
  if (com_) com_->Clear(port);
}

void CDravelt::OnEventK(uint16_t port, uint16_t minutes) {
  if (port > 5) return;
  if (NewEvent(port, kEventK, 0, minutes, 0, 0))
    if (auto s = GetPortSample(port)) s->LogEventAt(minutes, FormatTextWith(CStr(IDS_LOG_K), static_cast<int>(port)));
  if (com_) com_->Clear(port);
}

void CDravelt::OnEventC(uint16_t port, uint16_t minutes) {
  if (port > 5) return;
  if (NewEvent(port, kEventC, 0, minutes, 0, 0))
    if (auto s = GetPortSample(port)) s->LogEventAt(minutes, FormatTextWith(CStr(IDS_LOG_C), port + 1));
  if (com_) com_->Clear(port);
}

void CDravelt::OnPortEnd(uint16_t port) {
  if (port > 5) return;
  SPort& p = ports_[port];
  int& flag = startFlags_[port];
  if (p.runState == kIdle && p.eventCode == kEventNone && flag == kStartNone && GetPortSample(port)) {
    FinishRun(port);
    ResetPort(port, true);
    SetStatus(port, p.statusText);
  }
  if (flag == kStartSent && p.runState != kIdle) TakeUpStart(port);
  if (flag == kStartSent && ++startCounters_[port] > kResendAfterReplies) {
    if (startSends_[port] < kMaxStartSends) SendDegasProgram(port);
    else GiveUpStart(port);
  }
  // A run the program did not start, or whose sample it no longer knows, is
  // stopped; this also stops runs started at the unit's own panel.
  if (p.runState != kIdle && !GetPortSample(port) && com_) com_->Cancel(port);
}

// Replies that cannot be read: said once, and the status window stops
// showing the last states read as if they still held.
void CDravelt::OnGarbled(bool garbled) {
  if (garbled == garbled_) return;
  garbled_ = garbled;
  if (garbled) ShowLater(FormatTextWith(CStr(IDS_UNREADABLE), comPort_, index_ + 1));
  if (!window_) return;
  for (int p = 0; p < 6; ++p)
    window_->SetStatusText(p, garbled ? CStr(IDS_PORT_UNREADABLE) : ports_[static_cast<size_t>(p)].statusText);
}

void CDravelt::ShowLineLost() {
  // Said once per loss in the samples' logs: the reconnects that follow
  // are the same interruption.
  if (!lineLostShown_) LogRunningSamples(CStr(IDS_LOG_LINE_LOST));
  lineLostShown_ = true;
  if (!window_) return;
  window_->MarkStale(true);
  for (int p = 0; p < 6; ++p) window_->SetStatusText(p, CStr(IDS_PORT_LINE_LOST));
}

void CDravelt::OnLineGivenUp() {
  lineLostShown_ = true;
  LogRunningSamples(CStr(IDS_LOG_GIVEN_UP));
  // Nothing more will be heard of these runs: their samples no longer say
  // they are being degassed. They stay on their ports, so that the
  // program's next start takes the runs up again.
  for (int p = 0; p < 6; ++p)
    if (auto s = GetPortSample(p); s && s->HasSample()) s->MarkDegasUnfinished();
}

void CDravelt::LogRunningSamples(const CStr& text) {
  for (int p = 0; p < 6; ++p)
    if (auto s = GetPortSample(p); s && s->HasSample()) s->LogEventNow(text);
}

// The run start.

bool CDravelt::SendDegasProgram(int port) {
  if (!com_ || port < 0 || port > 5) return false;
  const size_t at = static_cast<size_t>(port);
  auto sample = pendingSamples_[at] ? pendingSamples_[at] : GetPortSample(port);
  CDegasCond* cond = pendingConditions_[at] ? pendingConditions_[at].get()
                                            : sample ? sample->GetDegasConditions() : nullptr;
  if (!cond || !cond->Steps) return false;
  const CDegasTable& table = *cond->Steps;
  const uint16_t count = std::min<uint16_t>(table.GetCount(), static_cast<uint16_t>(CDraveltCom::kMaxSteps));
  if (table.GetCount() > count)
    LogWarning(FormatTextWith(CStr(CDraveltCom::IDS_TOO_MANY_STEPS), static_cast<int>(table.GetCount()),
                              static_cast<int>(count)),
               2);
  std::vector<CDraveltCom::SStep> steps;
  bool warned = false;
  for (uint16_t n = 0; n < count; ++n) {
    const CDegasTableEntry& e = table.EntryAt(n);
    const TFormattedNumeric<double> rate = cond->GetStepSetting(n);
    const double limited = std::min(20.0, std::max(5.0, rate.GetValue()));
    const CFmtNum& fmt = DraveltRampRateFmt();
    if (!warned && fmt.Format(limited) != fmt.Format(rate.GetValue())) {
      warned = true;
      const std::wstring label = fmt.units.GetLabel().ToWide();
      LogWarning(FormatTextWith(CStr(IDS_RAMP_LIMITED), fmt.Format(rate.GetValue()).ToWide() + L" " + label,
                                fmt.Format(limited).ToWide() + L" " + label),
                 2);
    }
    CDraveltCom::SStep s;
    // The unit takes whole degrees Celsius. A setpoint entered in kelvin is
    // kept with its fraction (363 K is 89.85 degrees): it goes out rounded,
    // so that 363 K heats to 90 degrees, not 89.
    s.soakTemperature = static_cast<int32_t>(std::lround(e.SoakTemp.GetValue()));
    // The unit takes whole degrees per minute: a rate between goes out as
    // the nearest one, the one the step grid shows, and the user is told.
    const double shown = fmt.units.ToDisplay(limited);
    s.rampRate = static_cast<int32_t>(std::lround(shown));
    if (std::fabs(shown - static_cast<double>(s.rampRate)) > 1e-9) {
      CFmtNum typed = fmt;
      typed.displaySpec.decimals = 2;
      typed.displaySpec.width = 0;
      const std::wstring label = fmt.units.GetLabel().ToWide();
      LogWarning(FormatTextWith(CStr(IDS_RAMP_ROUNDED), n + 1, port + 1, typed.Format(limited).ToWide() + L" " + label,
                                std::to_wstring(s.rampRate) + L" " + label),
                 2);
    }
    s.soakTime = e.SoakTime.GetValue();
    steps.push_back(s);
  }
  startCounters_[at] = 0;
  ++startSends_[at];
  return com_->Degas(port, steps);
}

void CDravelt::GiveUpStart(int port) {
  const size_t at = static_cast<size_t>(port);
  startFlags_[at] = kStartNone;
  std::shared_ptr<CDraveltSample> sample = std::move(pendingSamples_[at]);
  pendingSamples_[at].reset();
  pendingConditions_[at].reset();
  if (sample) sample->ReleaseSample();
  if (window_) window_->SetSamplePath(port, CStr());
  ShowLater(FormatTextWith(CStr(IDS_NOT_STARTED), comPort_, index_ + 1, port + 1, static_cast<int>(kMaxStartSends)));
}

// The unit reports the port running: a program sent to it has been taken
// up. Done before the port's events are handled, so that an event of the
// run's first reply is logged in its sample.
void CDravelt::TakeUpStart(int port) {
  int& flag = startFlags_[static_cast<size_t>(port)];
  if (flag != kStartSent) return;
  flag = kStartNone;
  ConfirmStart(port);
}

void CDravelt::ConfirmStart(int port) {
  const size_t at = static_cast<size_t>(port);
  std::shared_ptr<CDraveltSample> sample = std::move(pendingSamples_[at]);
  std::shared_ptr<CDegasCond> conditions = std::move(pendingConditions_[at]);
  pendingSamples_[at].reset();
  pendingConditions_[at].reset();
  if (!sample || !conditions) return;
  settings_->SetPortSample(port, sample);
  sample->StartDegas(*conditions);
  settings_->Store();
  sample->LogEventNow(FormatTextWith(CStr(IDS_LOG_STARTED), port + 1));
  // The first reply of the run came before its sample was known.
  const SPort& p = ports_[at];
  if (p.runState == kRamping) SetStatus(port, StepText(IDS_PORT_RAMPING, port, p.step, 0));
  else if (p.runState == kSoaking) SetStatus(port, StepText(IDS_PORT_SOAKING, port, p.step, p.soakValue));
}

bool CDravelt::IsAnswering() const { return com_ && com_->GetDeviceState() == CSimpleComChannel::kReady; }

void CDravelt::StartDegas() {
  ShowStatusWindow();
  std::array<SDraveltStartEntry, 6> entries;
  for (int p = 0; p < 6; ++p) {
    SDraveltStartEntry& e = entries[static_cast<size_t>(p)];
    // A start sent and not yet taken up keeps its port as a running one does.
    e.sample = pendingSamples_[static_cast<size_t>(p)] ? pendingSamples_[static_cast<size_t>(p)] : GetPortSample(p);
    e.alreadyRunning = e.sample != nullptr;
    if (!e.sample) {
      startFlags_[static_cast<size_t>(p)] = kStartChosen;
      e.sample = chain_ ? chain_->NewSample() : nullptr;
    }
    e.conditions = std::make_shared<CDegasCond>(GetPortConditionsFile(p), e.alreadyRunning ? HRX_READER : HRX_EDIT,
                                                DEGAS_COND_TYPE_ID);
    // The unit takes ramp rates from 5 to 20 only: the start dialog's step
    // editor offers that range, rather than the program cutting a rate
    // down when it sends the program.
    e.conditions->Steps->LimitRampRates(DraveltRampRateFmt().minimum, DraveltRampRateFmt().maximum);
  }
  std::array<bool, 6> chosen{};
  const CStr title = FormatTextWith(CStr(IDS_START_TITLE), comPort_, serial_.ToWide());
  const bool accepted = Windows().runStartDialog && Windows().runStartDialog(*this, entries, title, chosen);
  for (int p = 0; p < 6; ++p) {
    SDraveltStartEntry& e = entries[static_cast<size_t>(p)];
    int& flag = startFlags_[static_cast<size_t>(p)];
    if (e.alreadyRunning) continue;
    if (!accepted || !chosen[static_cast<size_t>(p)] || !e.sample || !e.sample->HasSample() || !e.conditions) {
      flag = kStartNone;
      continue;
    }
    // The sample is marked degassing only once the unit reports the run:
    // a program that never reached the unit leaves it as it was.
    if (!IsAnswering()) {
      LogMessageBox(FormatTextWith(CStr(IDS_NOT_ANSWERING), comPort_, p + 1), nullptr, 2);
      e.sample->ReleaseSample();
      flag = kStartNone;
      continue;
    }
    e.conditions->SaveAs(CFileSpec());
    pendingSamples_[static_cast<size_t>(p)] = e.sample;
    pendingConditions_[static_cast<size_t>(p)] = e.conditions;
    if (window_) window_->SetSamplePath(p, e.sample->GetSampleFile().GetCompactPath(kCompactPath));
    flag = kStartSent;
    startSends_[static_cast<size_t>(p)] = 0;
    if (!SendDegasProgram(p)) {
      pendingSamples_[static_cast<size_t>(p)].reset();
      pendingConditions_[static_cast<size_t>(p)].reset();
      e.sample->ReleaseSample();
      if (window_) window_->SetSamplePath(p, CStr());
      flag = kStartNone;
    }
  }
  if (accepted) settings_->Store();
}
