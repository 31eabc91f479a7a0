// CDravelt: one degas unit with six sample ports. It is the sink of the
// unit's protocol: it checks the unit's identity, keeps each port's
// readings, run state and pending event, writes the unit's events into the
// degassed samples' logs (once per distinct event) and acknowledges them,
// finishes a port's run when the unit reports it idle again, starts runs
// (the samples chosen in the start dialog, their degas programs) and feeds
// the unit's status window.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "degas/DraveltCom.h"

class CDegasCond;
class CDraveltSample;
class CDraveltSampleArray;
class CDraveltChainControl;
class CDravelt;
class CSimpleCom;

// What the unit tells its status window; the window layer makes it.
class CDraveltStatusView {
 public:
  virtual ~CDraveltStatusView() = default;
  virtual void SetSamplePath(int port, const CStr& path) = 0;
  virtual void SetStatusText(int port, const CStr& text) = 0;
  virtual void ShowTemperature(int port, uint16_t temperature) = 0;
  virtual void KeepSetpoint(int port, uint16_t setpoint) = 0;
  virtual void ShowValve(int port, bool open) = 0;
  // The line is lost: the temperatures and valves shown are the last ones
  // read, not live, and say so until the unit is heard again.
  virtual void MarkStale(bool stale) = 0;
  virtual void Raise() = 0;
  // Closes the window; the view tells the unit (ForgetStatusWindow) first.
  virtual void Close() = 0;
};

// One port of a degas start: its sample object, its degas conditions and
// whether the port was already running (or cannot be chosen).
struct SDraveltStartEntry {
  std::shared_ptr<CDraveltSample> sample;
  std::shared_ptr<CDegasCond> conditions;
  bool alreadyRunning = false;
};

// The dialogs and windows of a unit, installed by the window layer.
struct SDraveltWindows {
  // toFront: the user asked for it; otherwise it comes up beneath the
  // window the user works in.
  std::function<CDraveltStatusView*(CDravelt& unit, bool toFront)> createStatusWindow;
  // Runs the start dialog: true when accepted, with the chosen ports.
  std::function<bool(CDravelt& unit, std::array<SDraveltStartEntry, 6>& entries, const CStr& title,
                     std::array<bool, 6>& chosen)>
      runStartDialog;
  std::function<void(CDravelt& unit)> showUnitInfo;
};
void SetDraveltWindows(SDraveltWindows windows);
// Where the units' messages are shown from once the reply that brought them
// has been handled: the UI thread's next turn unless a test runs them.
using DraveltDeferral = std::function<void(std::function<void()>)>;
void SetDraveltDeferral(DraveltDeferral deferral);
const SDraveltWindows& GetDraveltWindows();

class CDravelt : public CDraveltSnk {
 public:
  enum : int { kUnknown = 0, kIdentified = 1, kRefused = 2 };
  enum : int { kIdle = 0, kRamping = 1, kSoaking = 2, kComplete = 3 };
  enum : int { kEventNone = 0, kEventStep = 1, kEventF = 2, kEventT = 3, kEventE = 4, kEventK = 5, kEventC = 6 };
  enum : int { kStartNone = 0, kStartChosen = 1, kStartSent = 2 };
  // A program not taken up goes again after 20 replies, three times in all;
  // then the start is given up and the user told.
  enum : int { kResendAfterReplies = 20, kMaxStartSends = 3, kCompactPath = 54 };
  enum : unsigned {
    IDS_NO_MODEL_SERIAL = 8360,
    IDS_WRONG_MODEL_SERIAL = 8361,
    IDS_INFO_TITLE = 8363,
    IDS_PORT_IDLE = 8377,
    IDS_PORT_RAMPING = 8378,
    IDS_PORT_SOAKING = 8379,
    IDS_PORT_COMPLETE = 8380,
    IDS_LOG_STEP = 8381,
    IDS_LOG_F = 8382,
    IDS_LOG_T = 8383,
    IDS_LOG_E = 8384,
    IDS_LOG_K = 8385,
    IDS_LOG_C = 8386,
    IDS_SHOW_T = 8387,
    IDS_SHOW_E = 8388,
    IDS_START_TITLE = 8402,
    IDS_NO_MODEL = 8407,
    IDS_WRONG_MODEL = 8408,
    IDS_RAMP_LIMITED = 8623,
    IDS_RAMP_ROUNDED = 27007,
    IDS_NOT_ANSWERING = 8412,
    IDS_LOG_STARTED = 8413,
    IDS_LOG_COMPLETED = 8414,
    IDS_LOG_INTERRUPTED = 27006,
    IDS_UNREADABLE = 8415,
    IDS_PORT_UNREADABLE = 8416,
    IDS_PORT_LINE_LOST = 8430,
    IDS_NOT_CONNECTED = 8417,
    IDS_NOT_STARTED = 8418,
    IDS_LOG_LINE_LOST = 8431,
    IDS_LOG_LINE_BACK = 8432,
    IDS_LOG_GIVEN_UP = 8433,
    IDS_LINE_LOST_NOT_SENT = 8434,
  };

  struct SPort {
    uint16_t temperature = 0;
    uint16_t setpoint = 0;
    uint16_t valve = 0;
    int runState = kIdle;
    uint16_t step = 0;
    uint16_t soakValue = 0;
    CStr statusText;
    int eventCode = kEventNone;
    uint16_t eventStep = 0;
    uint16_t eventMinutes = 0;
    std::array<uint16_t, 2> eventValues{};
  };

  CDravelt(CDraveltChainControl* chain, const CFileSpec& settingsFile, int comPort, int index, int menuBase);
  ~CDravelt() override;
  CDravelt(const CDravelt&) = delete;
  CDravelt& operator=(const CDravelt&) = delete;

  // Creates the protocol object on the channel and starts the handshake;
  // resetPorts clears every port record first.
  void AttachProtocol(CSimpleCom* channel, bool resetPorts);
  void DetachProtocol();
  CDraveltCom* GetProtocol() const { return com_.get(); }

  // Commands of the status window; false when there is no protocol object
  // (or the command was not queued).
  bool Cancel(int port);
  bool Skip(int port);
  bool SetTemperature(int port, int degrees);
  bool SetValve(int port, bool open);
  void LogPortEvent(int port, const CStr& text);
  struct SPortInfo {
    CStr samplePath;
    CStr statusText;
    uint16_t temperature = 0, setpoint = 0, valve = 0;
  };
  SPortInfo GetPortInfo(int port) const;

  // The three menu commands and their enabling. Only the user's command
  // brings the status window to the front.
  void ShowStatusWindow();
  void StartDegas();
  void ShowUnitInfo();
  bool IsStatusCommandEnabled() const { return com_ && identity_ == kIdentified; }
  bool IsStartCommandEnabled() const;

  // Sends the port's degas program (at most five steps, ramp rates limited
  // to 5 to 20 degrees per minute, in the unit's own units whatever the
  // display units); false when nothing was sent.
  bool SendDegasProgram(int port);

  // The status window went (the window layer calls this).
  void ForgetStatusWindow(CDraveltStatusView* view);
  CDraveltStatusView* GetStatusWindow() const { return window_; }
  void CloseStatusWindow();

  // The sink.
  int OnIdentity(const CStr& model, const CStr& version, const CStr& serialNumber) override;
  void OnLost() override { lost_ = true; }
  void OnPortReadings(uint16_t port, uint16_t temperature, uint16_t setpoint, uint16_t valveOpen) override;
  void OnPortIdle(uint16_t port, uint16_t eventMinutes) override;
  void OnPortRamping(uint16_t port, uint16_t step) override;
  void OnPortSoaking(uint16_t port, uint16_t step, uint16_t soakValue) override;
  void OnPortComplete(uint16_t port) override;
  void OnEventNone(uint16_t port) override;
  void OnEventStep(uint16_t port, uint16_t step, uint16_t minutes) override;
  void OnEventF(uint16_t port, uint16_t minutes) override;
  void OnEventT(uint16_t port, uint16_t minutes, uint16_t first, uint16_t second) override;
  void OnEventE(uint16_t port, uint16_t minutes) override;
  void OnEventK(uint16_t port, uint16_t minutes) override;
  void OnEventC(uint16_t port, uint16_t minutes) override;
  void OnPortEnd(uint16_t port) override;
  void OnGarbled(bool garbled) override;
  // The line fell silent (the chain's watchdog fired): the status window
  // says so instead of showing the last states read as if they still held,
  // until the unit is heard again.
  void ShowLineLost();
  // The chain stopped trying: the runs' samples are told that their end
  // was not seen, and are marked unfinished (they stay on their ports).
  void OnLineGivenUp();
  // The line is lost: commands are refused (LineLostText says why) and the
  // readings shown are the last ones read.
  bool IsLineLost() const { return lineLostShown_; }
  CStr LineLostText() const;

  int GetIdentityState() const { return identity_; }
  const CStr& GetModel() const { return model_; }
  const CStr& GetVersion() const { return version_; }
  const CStr& GetSerialNumber() const { return serial_; }
  int GetComPort() const { return comPort_; }
  int GetIndex() const { return index_; }
  int GetMenuBase() const { return menuBase_; }
  bool WasLost() const { return lost_; }
  const SPort& GetPort(int port) const { return ports_[static_cast<size_t>(port)]; }
  int GetStartFlag(int port) const { return startFlags_[static_cast<size_t>(port)]; }
  CDraveltSampleArray& GetSettings() { return *settings_; }
  CDraveltChainControl* GetChain() const { return chain_; }
  const CFileSpec& GetSettingsFile() const { return settingsFile_; }
  // The degas-conditions file of a port: N.DEG beside the settings file.
  CFileSpec GetPortConditionsFile(int port) const;
  std::shared_ptr<CDraveltSample> GetPortSample(int port) const;

 private:
  // The program opens the window itself (runs found on the unit's first
  // answer): beneath the window being worked on; an open one stays where it is.
  void OpenStatusWindowBehind();
  void ResetPort(int port, bool keepReadings);
  void FinishRun(int port);
  // The unit reported the run of a sent program: its sample takes the run.
  void ConfirmStart(int port);
  void TakeUpStart(int port);
  // The unit never took up the program sent for port: the start is dropped,
  // the sample left as it was, and the user told once.
  void GiveUpStart(int port);
  // The unit has answered its handshake and is being polled.
  bool IsAnswering() const;
  void ShowLater(const CStr& text);
  // Writes the text into the log of every port's sample whose run is on.
  void LogRunningSamples(const CStr& text);
  // A command asked for while the line is lost: nothing goes out.
  bool LineLost();
  // A command with no line to go out on: the user is told once per loss.
  bool NotConnected();
  void SetStatus(int port, const CStr& text);
  // The text of a running step: empty without a sample, conditions or step.
  CStr StepText(unsigned id, int port, uint16_t step, uint16_t soakValue) const;
  bool NewEvent(int port, int code, uint16_t step, uint16_t minutes, uint16_t a, uint16_t b);
  CStr TempText(uint16_t degrees) const;
  CStr TempLabel() const;

  CDraveltChainControl* chain_;
  CFileSpec settingsFile_;
  int comPort_;
  int index_;
  int menuBase_;
  int identity_ = kUnknown;
  CStr version_, model_, serial_;
  std::unique_ptr<CDraveltCom> com_;
  CDraveltStatusView* window_ = nullptr;
  std::unique_ptr<CDraveltSampleArray> settings_;
  std::array<SPort, 6> ports_{};
  std::array<int, 6> startFlags_{};
  std::array<uint16_t, 6> startCounters_{};
  std::array<uint16_t, 6> startSends_{};
  // A program sent and not yet reported running: its sample and conditions.
  std::array<std::shared_ptr<CDraveltSample>, 6> pendingSamples_{};
  std::array<std::shared_ptr<CDegasCond>, 6> pendingConditions_{};
  CStr lastRefusal_;
  bool identifiedOnce_ = false;
  bool lost_ = false;
  bool lineLostShown_ = false;  // the status window says the line is lost
  bool notConnectedShown_ = false;
  // The unit's replies cannot be read: said once until one can be read
  // again, also over a reconnect (whose protocol counts afresh).
  bool garbled_ = false;
};
