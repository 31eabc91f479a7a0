// The method wizard's rules: what a few answers (material kind, soak
// temperature, adsorptive, results wanted) make of a gas-adsorption method —
// the result choices offered, the degas steps, the target-pressure rows and
// the reports selected. The wizard's pages ask the answers; the method is
// built from these values in memory and written only when every step
// succeeded.
#pragma once
#include <array>
#include <cstdint>
#include <vector>
#include <memory>
#include "core/FileSpec.h"

class CAdsorptiveDataSubset;
class CGasAdsMethod;
class CGasAdsReportOpt;

namespace NGasAdsMethodWizard {

enum : unsigned {
  IDS_TITLE = 3082,
  IDS_KIND_FIRST = 8270,         // 8270 to 8276
  IDS_DESCRIPTION_FIRST = 8279,  // 8279 to 8285
  IDS_RESULT_FIRST = 8287,       // 8287 to 8292
  IDS_NOTHING_TICKED = 8294,
  IDS_NO_NITROGEN_LIBRARY = 8295,
  IDS_NO_NITROGEN = 8296,
  IDS_NO_CHOSEN_ADSORPTIVE_LIBRARY = 8297,
  IDS_NO_CHOSEN_ADSORPTIVE = 8298,
  IDS_DOC_NOT_CREATED = 1397,  // %s: the method's path
};
enum : int { kCommand = 1310, kKindCount = 7, kNoKind = 7 };
enum EAdsorptiveClass : int { kNitrogen = 0, kKrypton = 1, kOtherGas = 2 };

struct SAnswers {
  int morphology = 0;
  int kind = 0;  // 0 to 6; 7: none chosen
  double soakTemperature = 300;
  EAdsorptiveClass adsorptive = kOtherGas;
  std::array<bool, 6> results{true, true, true, true, true, true};  // ticks of choices 0 to 5
};

struct SDegasStep {
  double temperature;
  uint16_t soakMinutes;
  double rampRate;
};
struct SPressureRow {
  double relativePressure;
  double pressureIncrement;
  double doseIncrement;
  uint16_t equilibrationSeconds;
};

// The message for a nitrogen file, or a chosen adsorptive file, that is not
// there: its text says whether the adsorptive library itself is missing.
unsigned NoNitrogenMessage();
unsigned NoChosenAdsorptiveMessage();

// The soak temperature a kind starts with.
double KindSoakTemperature(int kind);
// The result choices (0 to 5) a kind offers for the chosen adsorptive.
std::vector<int> OfferedResults(int kind, EAdsorptiveClass adsorptive);
// A choice is wanted when it is offered and ticked.
bool IsResultChecked(const SAnswers& a, int choice);
// At least one offered choice is ticked.
bool CanFinish(const SAnswers& a);

std::vector<SDegasStep> DegasSteps(const SAnswers& a);
// The target-pressure rows; a row whose pressure repeats the last row's (at
// display precision) is not added.
std::vector<SPressureRow> PressureRows(const SAnswers& a);
// Report-list ids selected: summary and isotherm, then by the choices.
std::vector<uint16_t> SelectedReports(const SAnswers& a);
// The Po option (2 for krypton, else 5), the free-space type (-1: left as
// it is), the sample density (0: left) and the evacuation rate.
uint16_t PoOption(const SAnswers& a);
int FreeSpaceType(const SAnswers& a);
double SampleDensity(const SAnswers& a);
double EvacuationRate(const SAnswers& a);
// A soak temperature (internal unit) cut to the whole degree the user's
// unit shows, kept within the degas format's range.
double WholeDisplayedSoakTemperature(double internal);

// The t-plot thickness range the carbon kind presets (Å).
constexpr double kCarbonThicknessLower = 4.5;
constexpr double kCarbonThicknessUpper = 6.5;

// Selects the reports of the answers in the report options and sets them
// up: the summary with every result off, each further report reset, given
// the kind's presets (the carbon kind's t-plot uses the carbon thickness
// equation over 4.5 to 6.5 Å) and its results included in the summary.
// Reports beyond summary and isotherm are set up only when the list has a
// summary to include them in. False when the options have no report list.
bool ApplyReportOptions(const SAnswers& a, CGasAdsReportOpt& options);

// Builds the method at path from the answers, all in memory; the file is
// written only when the user saves the method from its editor. Without the
// nitrogen adsorptive file (the wizard's reference gas) message 8296 is
// shown, and a method record that cannot be made at path is deleted with
// message 1397 naming the path; both answer null.
// chosen: the analysis adsorptive the user picked (null: the nitrogen file).
std::unique_ptr<CGasAdsMethod> CreateMethod(const SAnswers& a, const CFileSpec& path, const CFileSpec& nitrogenFile,
                                            const CAdsorptiveDataSubset* chosen = nullptr);

}  // namespace NGasAdsMethodWizard
