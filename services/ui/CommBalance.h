// CCommBalance: the laboratory balance on a serial port. One connection for
// the process (Instance), polled every 200 ms on the UI thread; every number
// the balance sends is handed as a double to the attached receivers
// (CCommBalanceEvH), e.g. the editors that take a sample mass from it.
//
// The settings are the private keys "Balances" (above 0: a balance is
// connected), "BalancePort" (the port, mapped to a device as plat::
// SerialDevicePath says) and "BalanceParam" (the line parameters in the
// mode syntax, "9600,n,7,2"). They are read whenever the port is opened, so
// a change applies at the next opening; Instance retries a closed port on
// every call. A port that cannot be opened or set up is reported once per
// run of failures.
//
// Readings: a line of text per reading. Blanks are skipped, so a sign set
// apart from its digits still belongs to them; the characters
// "-0123456789." make up the number; the first other character (a unit, a
// stability mark) ends it (a line that starts with one gives none), and the
// rest of its line, up to the carriage return or line feed, is not looked
// at. A number split over several reads is joined; several lines in one
// read give several readings, in order. A number that runs to 255
// characters is taken as it is. Numbers are read with a decimal point
// whatever the user's locale; a text that is not one number ("-", "1.2.3")
// gives no reading and is reported once until the next good one.
//
// UI thread only; receivers may attach and detach (themselves too) while
// they are told a reading.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Str.h"
#include "platform/SerialPort.h"
#include "platform/ui/Application.h"

class CIniSettings;
class CCommBalance;

enum : unsigned {
  IDS_BALANCE_NOT_OPENED = 3367,
  IDS_BALANCE_NOT_A_NUMBER = 10640,
  IDS_BALANCE_BAD_PARAMETERS = 10641,
};

class CCommBalanceEvH {
 public:
  CCommBalanceEvH() = default;
  CCommBalanceEvH(const CCommBalanceEvH&) = delete;
  CCommBalanceEvH& operator=(const CCommBalanceEvH&) = delete;
  // Detaches.
  virtual ~CCommBalanceEvH();

  // Remembers the balance and joins its receivers, unless it already has
  // 30 of them (then no readings come); attaching again to the same balance
  // does not add a second entry, attaching to another leaves the first.
  void Attach(CCommBalance& balance);
  void Detach();
  CCommBalance* GetBalance() const { return balance_; }

  virtual void OnReading(double value) = 0;

 private:
  friend class CCommBalance;
  CCommBalance* balance_ = nullptr;
};

class CCommBalance {
 public:
  using SettingsSource = std::function<CIniSettings*()>;

  static constexpr int kSettingsSection = 1;  // "private"
  static constexpr const char16_t* kKeyBalances = u"Balances";
  static constexpr const char16_t* kKeyPort = u"BalancePort";
  static constexpr const char16_t* kKeyParam = u"BalanceParam";
  static constexpr const char16_t* kDefaultPort = u"COM1";
  static constexpr const char16_t* kDefaultParam = u"9600,n,7,2";
  // Buffer sizes the keys are read with (characters, the terminator included).
  // Ports are device paths here, longer than the old "COMn" names.
  static constexpr int kPortRoom = 256;
  static constexpr int kParamRoom = 25;
  static constexpr int kMaxReceivers = 30;
  static constexpr size_t kMaxText = 255;
  static constexpr int kPollMilliseconds = 200;

  // The process's connection, made on first use and never destroyed; opens
  // the port whenever it is closed.
  static CCommBalance& Instance();
  // Where Instance finds the settings (the start-up installs the profile
  // file's store); without a source no balance is connected.
  static void SetSettingsSource(SettingsSource source);
  // The settings of that source now, or null.
  static CIniSettings* InstalledSettings();

  // A connection of its own (tools and tests); closed until Open.
  explicit CCommBalance(SettingsSource settings);
  ~CCommBalance();
  CCommBalance(const CCommBalance&) = delete;
  CCommBalance& operator=(const CCommBalance&) = delete;

  // Closes the port (dropping what waits in it and a partial reading) and
  // opens it anew from the settings; polling starts when that succeeded.
  void Open();
  // One poll: reads what has arrived and hands out the readings. The timer
  // calls it; it polls again 200 ms later while the port is open. A read
  // failure ends the pass quietly.
  void Receive();

  bool IsOpen() const { return open_; }
  // The start of a number still waiting for the rest of its line.
  const std::string& GetReceiveText() const { return text_; }
  int GetReceiverCount() const;

 private:
  friend class CCommBalanceEvH;
  void Add(CCommBalanceEvH* receiver);
  void Remove(CCommBalanceEvH* receiver);
  bool Lists(const CCommBalanceEvH* receiver) const;
  // Stops polling, drops what waits in the port and closes it.
  void Close();
  void Fail(const CStr& port, const std::string& device, int error, bool configuring, const CStr& param);
  // Ends the text as a reading; false when a receiver reopened the port.
  bool TakeReading();
  void Tell(double value);

  SettingsSource settings_;
  std::vector<CCommBalanceEvH*> receivers_;  // entries of receivers gone while telling are null
  int telling_ = 0;
  std::string text_;
  bool skipLine_ = false;
  plat::SerialPort port_;
  plat::Timer timer_;
  uint64_t openings_ = 0;
  bool open_ = false;
  bool reportFailure_ = true;
  bool reportBadReading_ = true;
};
