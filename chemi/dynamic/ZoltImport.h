// The text file a Zolt instrument writes for one analysis: a header of named
// values, a table of injections and a table of recorded points, separated
// by empty lines. The whole file is read into an SZoltFile first; only a
// file that reads completely becomes an experiment of a sample
// (CFlowChemSample::ImportDataFile), so a damaged file changes nothing.
//
// Numbers are read without the user's locale: "0,5" and "0.5" are the same
// half on every desktop, and a field that is not a number is an error of
// its line, never a silent 0.
#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/Str.h"

namespace NFlowChem {

struct SZoltHeader {
  CStr description, operatorName, comments;
  double mass = 1.0;
  // mmHg.
  double atmosphericPressure = 0.0;
  bool hasAtmosphericPressure = false;
  double ambientTemperature = 0.0;
  bool hasAmbientTemperature = false;
  std::string analysis, date, time, duration;
  uint16_t experimentType = 0;
  int64_t startTime = 0, endTime = 0;
};

struct SZoltInjection {
  // Seconds.
  double start = 0, end = 0;
  bool flagged = false;
  // bar above the atmosphere, as the file holds it.
  double pressure = 0;
  double loopVolume = 0;
};

struct SZoltFile {
  SZoltHeader header;
  std::vector<SZoltInjection> injections;
  std::vector<uint32_t> timesMs;
  std::vector<double> signal, sampleTemperature, loopTemperature, carrierFlow;
};

// Why a file could not be read: the 1-based line at fault (0 when the file
// ended before its header was complete) and that line's text.
struct SZoltError {
  size_t line = 0;
  std::string text;
};

// The experiment type of an analysis word (exact): LoopCal 8, PulseChem 4,
// GasCal 6, TPR/TPD/TPO 0, any other word 5.
uint16_t ZoltExperimentType(std::string_view analysis);

// A decimal number with '.' or ',' as its mark, read whole: no other
// character may follow it. Never consults the user's locale.
bool ParseLocaleFreeNumber(std::string_view field, double& out);

// Colon-separated integer fields folded as value x 60 + field, each from its
// leading part (blanks and a sign allowed): "01:02:03" gives 3723, a text
// without ':' its integer value.
int ParseClockSeconds(std::string_view text);

// Date and time ("2024-03-15", "10:00:00"; any single character separates
// the fields) as local time in seconds since 1970, plus the duration
// ("01:30:00") when given; 0 when they cannot be read.
int64_t ParseZoltDateTime(std::string_view date, std::string_view time, std::string_view duration);

// Reads the whole text; on failure `error` says which line. A header without
// an analysis word, or one that is not followed by an empty line, fails; a
// missing injection or data table is no error.
bool ReadZoltFile(std::string_view text, SZoltFile& out, SZoltError& error);

}  // namespace NFlowChem
