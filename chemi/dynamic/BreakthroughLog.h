// The process log of the breakthrough instrument: a tab-separated text of
// column tags, user labels and one row per clock time (flows, temperatures,
// pressure, injection marker, valve states). Read whole before any sample
// changes, without the user's locale ('.' and ',' both decimal marks), cut
// at the first injection, with the valve switch times derived.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "chemi/dynamic/Experiment.h"
#include "core/FileSpec.h"
#include "core/Str.h"

namespace NFlowChem {

struct SBreakthroughLog {
  enum EError { kNone, kBadHeader, kMissingTags, kBadData };
  EError error = kNone;
  // kMissingTags: the missing tags, in their sorted order, joined by ", ".
  CStr missing;
  // kBadData: the 1-based line that could not be read (0: the counts).
  int badLine = 0;
  // The series of the experiments (channels, valve records, switch times).
  SBreakthroughSeries series;
  // The user label of each flow controller (1 to 6) without its last
  // word (the grade); empty for controllers the log has not.
  std::vector<CStr> flowControllerLabels;
};

SBreakthroughLog ReadBreakthroughLog(std::string_view text);

// The factor from bar to the pressure unit the experiments keep.
double BarToStoredPressure();

// The mass-to-charge ratio in a mass-spectrometer experiment's name
// ("[gas]: m/z 44"), or -1 when the name does not carry one.
int MassToChargeFromName(const CStr& name);

}  // namespace NFlowChem

class CFlowChemSample;

namespace NFlowChem {

// The import of a log into a breakthrough sample needs the mass-spectrometer
// files of the run, chosen in a window: the window layer installs it.
using BreakthroughImporter = std::function<uint16_t(CFlowChemSample& sample, CStr& message, const CFileSpec& log)>;
void SetBreakthroughImporter(BreakthroughImporter importer);
const BreakthroughImporter& GetBreakthroughImporter();

}  // namespace NFlowChem
