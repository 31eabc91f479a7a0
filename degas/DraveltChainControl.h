// The program's link to the degas units on one line: the line's settings,
// the byte channel, one CDravelt per configured device, and the 40 second
// watchdog that reconnects up to three times when no unit is heard and then
// reports the units that no longer answer. The family's chain object
// (CDraveltChain) supplies the first menu command id and the port sample
// objects; the menu itself is built by the window layer from the units.
//
// Settings: section "Dravelt" of the settings file, key "Port" (a device
// path such as /dev/ttyUSB0, or COMn for the n-th built-in port) and key
// "Devices" (1 to 10 units on that line; a larger number is said once and
// the first ten are used).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/FileSpec.h"
#include "reports/framework/TickTimer.h"

class CDravelt;
class CDraveltChain;
class CDraveltSample;
class CSimpleCom;

struct SDraveltLineConfig {
  int comPort = 0;          // the line's number in texts; 0: not configured
  int devices = 0;
  std::string devicePath;   // what is opened
  bool tcp = false;         // never set from the settings
  CStr tcpAddress;
  uint16_t tcpPort = 0;
};

class CDraveltChainControl {
 public:
  // kMaxDevices: the units one line serves (addresses 0 to 9).
  enum : int { kWatchdogMs = 40000, kReconnects = 3, kBusyRetryMs = 1000, kMaxDevices = 10 };
  enum : unsigned { IDS_UNITS_LOST = 8362, IDS_TOO_MANY_DEVICES = 8419 };

  // The line's settings from the settings file.
  static SDraveltLineConfig ReadConfig();
  // Reads nothing: the configuration is given (more devices than a line
  // serves are said and cut to the first ten). Creates the channel (an
  // open error is shown and leaves none) and binds the watchdog.
  CDraveltChainControl(CDraveltChain& family, const SDraveltLineConfig& config, const CFileSpec& unitFolder);
  ~CDraveltChainControl();
  CDraveltChainControl(const CDraveltChainControl&) = delete;
  CDraveltChainControl& operator=(const CDraveltChainControl&) = delete;

  // Creates the units (one without menu on a TCP line).
  void BuildUnits();
  // quiet: an attempt to open the line again after a silent period, whose
  // failure is not said (the line may come back; the final word is 8362).
  std::unique_ptr<CSimpleCom> CreateChannel(bool quiet = false);
  // true: a unit was heard; false: the watchdog fired.
  void CheckConnection(bool ok);
  std::shared_ptr<CDraveltSample> NewSample();

  const std::vector<std::shared_ptr<CDravelt>>& GetUnits() const { return units_; }
  CSimpleCom* GetChannel() const { return channel_.get(); }
  const SDraveltLineConfig& GetConfig() const { return config_; }
  bool IsTcp() const { return config_.tcp; }
  bool IsGivenUp() const { return givenUp_; }
  // The line fell silent and is being opened again; cleared when a unit is
  // heard.
  bool IsReconnecting() const { return timeouts_ > 0; }
  int GetTimeoutCount() const { return timeouts_; }
  int GetFirstCommandId() const;
  bool IsWatchdogRunning() const { return watchdog_.IsRunning(); }
  // The units' settings files' folder.
  const CFileSpec& GetUnitFolder() const { return folder_; }

 private:
  CDraveltChain& family_;
  SDraveltLineConfig config_;
  CFileSpec folder_;
  std::unique_ptr<CSimpleCom> channel_;
  std::vector<std::shared_ptr<CDravelt>> units_;
  CTickTimer watchdog_;
  bool givenUp_ = false;
  int timeouts_ = 0;
};

// The units' folder of a chain: the documents root followed by "hardware"
// (or by the chain's name when it has one).
CFileSpec DraveltUnitFolder(const CDraveltChain& family);
