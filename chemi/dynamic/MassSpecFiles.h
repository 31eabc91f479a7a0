// The data files a mass spectrometer writes beside a flow-chemisorption run,
// in six formats told by their extension (any case): .MDC (binary), .ASC,
// .XLS (tab-separated text), .CSV (two layouts, ";" or ","), .TXT (clock
// times with AM/PM) and .DAT. Each becomes a list of times in seconds and
// one list of values per named channel.
//
// Numbers are read with either '.' or ',' as their decimal separator. A
// field that is empty or not a number keeps its column (its value 0) and
// marks the file with a warning; lines of any length are read, the last one
// also without a line end; counts in a binary header are bounded by the
// bytes the file holds.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Str.h"

namespace NFlowChem {

struct CNexilMassSpecInfo {
  bool valid = false;
  // A value could not be read, a row was dropped or replaced, or fewer rows
  // were read than the file announced.
  bool warning = false;
  // The file lacks the identification its format begins with (TXT, ASC,
  // XLS, MDC): it is not a file of its kind.
  bool unidentified = false;
  std::vector<CStr> names;
  std::vector<double> times;  // seconds
  std::vector<std::vector<double>> values;  // one list per channel, as long as times
};

enum : int { kMaxMassSpecChannels = 128 };

// The user's decimal separator ("." when the locale has none) in place of
// the other of "." and "," throughout text, which is returned. Every field
// is fixed so before it is converted, so either separator reads.
std::string& FixDecimalSeparator(std::string& text);

// Reads the bytes of a file of the given file kind (the values of
// MassSpecFileKinds); any other kind gives an invalid file.
CNexilMassSpecInfo ReadMassSpecFileOfKind(std::string_view bytes, int kind);
// The same for a file of the given extension (".CSV", ".txt", ...), read as
// the kind MassSpecFileKinds gives it; an extension it has no entry for
// gives an invalid file.
CNexilMassSpecInfo ReadMassSpecFile(std::string_view bytes, const CStr& extension);

// The channel roles by name: the temperature ("T", "T inC", "Temp...") and
// the detector ("TCD", or a name beginning with "d"); -1 when none.
int FindTemperatureChannel(const CNexilMassSpecInfo& f);
int FindDetectorChannel(const CNexilMassSpecInfo& f);
// The width of the moving average that smooths a temperature column of
// `points` values `dt` seconds apart (always odd; 1 leaves it as it is).
int TemperatureSmoothingWidth(size_t points, double dt);
// Smooths the temperature column in place (no column or too few points:
// nothing changes).
void SmoothTemperature(CNexilMassSpecInfo& f);

// A clock time "hh:mm:ss[.f] [AM|PM]" (a date before the hour ignored) in
// seconds after midnight; -1 when it has fewer than three parts.
double ParseMassSpecClock(std::string_view text);

}  // namespace NFlowChem
