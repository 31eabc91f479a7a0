// plat::SerialPort: a serial line held exclusively, in raw mode, read without
// ever waiting (whatever has arrived is returned, possibly nothing).
//
// Port names. Settings keep the port as the Windows installations stored it
// ("COM1"); SerialDevicePath maps it to a device once, where the port is
// opened:
//   - a name that starts with "/" is a device path and is used as it is
//     ("/dev/ttyUSB0", "/dev/serial/by-id/...");
//   - "COMn" (any letter case, an optional trailing ":" and an optional
//     "\\.\" in front, n from 1) is the n-th built-in port, /dev/ttyS(n-1);
//   - any other name without "/" is a device name below /dev ("ttyACM0");
//   - anything else is passed on unchanged, and opening it fails as it would.
//
// Line parameters use the classic mode syntax "baud[,parity[,data[,stop[,flow]]]]",
// e.g. "9600,n,7,2": baud in bits per second (also the old two-digit forms
// 11, 15, 30, 60, 12, 24, 48, 96, 19); parity n(one), e(ven), o(dd), m(ark),
// s(pace); 5 to 8 data bits; 1, 1.5 (only with 5 data bits) or 2 stop bits;
// flow control x (XON/XOFF) or p (RTS/CTS), none when left out. The baud
// rate is required; another field left out or empty keeps what the port has.
// Blanks around fields are ignored, letters in either case.
//
// Errors are errno values (0 is success): EINVAL for a mode text that cannot
// be parsed or that the device refused, ENOTTY for a path that is not a
// terminal, EBUSY when another holder has the port.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct termios;

namespace plat {

std::string SerialDevicePath(std::string_view portName);

struct SerialMode {
  enum StopBits : uint8_t { kStopKeep, kStopOne, kStopOneAndHalf, kStopTwo };
  enum Flow : uint8_t { kFlowNone, kFlowXonXoff, kFlowRtsCts };
  int baud = 0;         // bits per second
  char parity = 0;      // 'n', 'e', 'o', 'm', 's'; 0 keeps the port's
  int dataBits = 0;     // 5..8; 0 keeps the port's
  StopBits stopBits = kStopKeep;
  Flow flow = kFlowNone;
};

// 0, or EINVAL when the text is not in the mode syntax (nothing is kept then).
int ParseSerialMode(std::string_view text, SerialMode& out);

// The line settings of a terminal with the mode applied, in raw mode: 0, or
// EINVAL (the settings are then undefined).
int ApplySerialMode(const SerialMode& mode, termios& settings);

class SerialPort {
 public:
  SerialPort() = default;
  ~SerialPort() { Close(); }
  SerialPort(const SerialPort&) = delete;
  SerialPort& operator=(const SerialPort&) = delete;

  // Opens the device for reading and writing, exclusively: the terminal is
  // marked exclusive and locked, so that a second opening (also by another
  // instance of the program) fails with EBUSY. Only 0 leaves the port open.
  int Open(const std::string& devicePath);
  // Applies the line parameters to the port's current settings, in raw mode
  // (no echo, no line editing, no character translation, reads that return
  // at once). A device that does not take all of them answers EINVAL; a
  // pseudo-terminal carries bytes, not a line, and always keeps 8 data bits
  // without parity, which is not held against it.
  int Configure(const SerialMode& mode);
  int Configure(std::string_view modeText);
  // Throws away what is waiting in both directions.
  void Purge();
  void Close();
  bool IsOpen() const { return fd_ >= 0; }

  // Up to n bytes of what has arrived: the count (0 when nothing is there),
  // or -1 with the errno in LastError().
  int64_t Read(void* buffer, size_t n);
  // The count of bytes that have arrived and wait to be read, or -1.
  int64_t Waiting();
  // Writes what the line takes now: the count written (possibly short), or
  // -1 with the errno in LastError().
  int64_t Write(const void* bytes, size_t n);
  // The count of written bytes not yet sent on the line, or -1.
  int64_t OutputPending();
  int LastError() const { return lastError_; }

 private:
  int fd_ = -1;
  int lastError_ = 0;
};

}  // namespace plat
