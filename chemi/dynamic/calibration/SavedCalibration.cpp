#include "chemi/dynamic/calibration/SavedCalibration.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <tuple>

#include "chemi/dynamic/ChemLibCollectedData.h"
#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentSeries.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/PeakRecords.h"
#include "chemi/dynamic/PeakSignalSource.h"
#include "chemi/dynamic/calibration/CalibrationDirectory.h"
#include "core/FileSpec.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UserNumber.h"

namespace {

enum : unsigned {
  IDS_CAL_NOT_DATED = 27803,
  IDS_CAL_TAKE_SAVED = 27805,
  IDS_CAL_CURVE = 27806,
  IDS_CAL_THROUGH_ZERO = 27807,
  IDS_CAL_SAVED_NOT_TAKEN = 27808,
  IDS_CAL_TAKE_SAVED_REPORT = 28500,
};

// What the user answered about a saved curve, by road, file, experiment and
// the curve as saved (another edit of it is another question).
using SAnswerKey = std::tuple<int, std::u16string, size_t, std::u16string>;
std::map<SAnswerKey, bool>& Answers() {
  static std::map<SAnswerKey, bool> answers;
  return answers;
}

SAnswerKey KeyOf(ESavedCurveRoad road, const CFileSpec& file, size_t index, const CNexilCalibrationData& saved,
                 const CReportDateTime& date) {
  CReportDateTime d = date;
  return {static_cast<int>(road), file.GetFullPath().Std(), index,
          (DescribeCalibrationCurve(saved) + CStr(u"|") + (d.IsUnset() ? CStr() : d.Format())).Std()};
}

CStr SerialOf(const CExperiment& x) { return x.GetChannelName().IsEmpty() ? CStr(u"MASS") : x.GetChannelName(); }

}  // namespace

CStr DescribeCalibrationCoefficients(const CNexilCalibrationData& c) {
  CStr out;
  for (int k = 0; k <= std::max<int>(c.GetDegree(), 1); ++k) {
    if (!out.IsEmpty()) out += CStr(u", ");
    out += FormatTextWith(CStr(u"c%1% = %2%"), k, UserPrintf("%.6e", c.GetCoefficient(k)).ToWide());
  }
  return out;
}

CStr DescribeCalibrationCurve(const CNexilCalibrationData& c) {
  return FormatTextWith(CStr(IDS_CAL_CURVE), std::max<int>(c.GetDegree(), 1),
                        DescribeCalibrationCoefficients(c).ToWide(),
                        c.GetThroughOrigin() != 0 ? CStr(IDS_CAL_THROUGH_ZERO).ToWide() : std::wstring());
}

CStr DescribeSavedCalibrationDate(SSavedCalibrationState& s) {
  return s.date.IsUnset() ? CStr(IDS_CAL_NOT_DATED) : s.date.Format();
}

CStr SavedCalibrationQuestion(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s) {
  return FormatTextWith(CStr(IDS_CAL_TAKE_SAVED), experiment.ToWide(), shownName.ToWide(),
                        DescribeCalibrationCurve(copy).ToWide(), DescribeSavedCalibrationDate(s).ToWide(),
                        DescribeCalibrationCurve(s.saved).ToWide());
}

CStr SavedCalibrationNotTaken(const CStr& experiment, const CStr& shownName, const CNexilCalibrationData& copy,
                              SSavedCalibrationState& s) {
  return FormatTextWith(CStr(IDS_CAL_SAVED_NOT_TAKEN), experiment.ToWide(), shownName.ToWide(),
                        DescribeCalibrationCurve(copy).ToWide(), DescribeSavedCalibrationDate(s).ToWide(),
                        DescribeCalibrationCurve(s.saved).ToWide());
}

std::vector<SEditedCalibration> FindEditedCalibrations(const CChemLibCollectedData& data) {
  std::vector<SEditedCalibration> out;
  for (size_t i = 0; i < data.GetExperimentCount(); ++i) {
    CExperiment* x = data.GetExperiment(i);
    if (!x || !NPeakSource::UsesValidCalibration(*x)) continue;
    SSavedCalibrationState s = FindSavedCalibration(SerialOf(*x), x->GetCalibration());
    if (s.found && s.differs) out.push_back({i, x, s});
  }
  return out;
}

void TakeSavedCalibration(CExperiment& x, const CNexilCalibrationData& saved) {
  x.SetCalibration(saved);
  x.SetUseCalibration(1);
  CPeakTable& peaks = x.GetPeakTable();
  for (size_t k = 0; k < peaks.GetCount(); ++k) {
    NFlowChem::CPeak& p = peaks.GetPeak(k);
    p.SetQuantity(NPeakSource::ApplyCalibration(&x, p.area.GetValue()));
  }
  // A fitted curve's area is its size whichever way the signal points.
  CFitPeakSetTable& sets = x.GetFitPeakSets();
  for (size_t k = 0; k < sets.GetCount(); ++k) {
    CFitPeakSet& set = sets.GetAt(k);
    for (size_t j = 0; j < set.peaks.GetCount(); ++j) {
      CFitPeak& p = set.peaks.GetAt(j);
      p.quantity = DChemiVolume(CalibrateValueAsIs(&x, p.area.GetValue()));
    }
  }
}

bool WasSavedCurveOffered(const CFileSpec& file, size_t index, const CNexilCalibrationData& saved) {
  for (const auto& [key, taken] : Answers())
    if (std::get<0>(key) == static_cast<int>(ESavedCurveRoad::kOpen) && std::get<1>(key) == file.GetFullPath().Std() &&
        std::get<2>(key) == index &&
        std::get<3>(key).rfind((DescribeCalibrationCurve(saved) + CStr(u"|")).Std(), 0) == 0)
      return true;
  return false;
}

int OfferSavedCalibrations(CChemLibCollectedData& data, const CFileSpec& file, ESavedCurveRoad road,
                           plat::Window* parent, CChemLibCollectedData* shown, bool* shownChanged) {
  int taken = 0;
  for (SEditedCalibration& e : FindEditedCalibrations(data)) {
    CExperiment& x = *e.experiment;
    CExperiment* other = shown && e.index < shown->GetExperimentCount() ? shown->GetExperiment(e.index) : nullptr;
    // The window shows the saved curve already: the report is of what it shows.
    if (other && IsSameCurve(other->GetCalibration(), e.state.saved) && e.state.saved.IsPeakArea()) {
      TakeSavedCalibration(x, e.state.saved);
      ++taken;
      continue;
    }
    const SAnswerKey key = KeyOf(road, file, e.index, e.state.saved, e.state.date);
    // The window was asked as it opened and kept its curve: so does its report.
    const bool keptInWindow = other && WasSavedCurveOffered(file, e.index, e.state.saved);
    auto known = Answers().find(key);
    if (keptInWindow || (known != Answers().end() && !(road == ESavedCurveRoad::kOpen))) {
      if (!keptInWindow && known->second && e.state.saved.IsPeakArea()) {
        TakeSavedCalibration(x, e.state.saved);
        ++taken;
      }
      continue;
    }
    const CStr name = FormatTextWith(CStr(u"%1% (%2%)"), static_cast<int>(e.index + 1), x.GetDescription().ToWide());
    if (!e.state.saved.IsPeakArea() || !x.GetCalibration().IsPeakArea()) {
      LogMessageBox(SavedCalibrationNotTaken(name, x.GetShownCalibrationName(), x.GetCalibration(), e.state), parent);
      Answers()[key] = false;
      continue;
    }
    CStr question = SavedCalibrationQuestion(name, x.GetShownCalibrationName(), x.GetCalibration(), e.state);
    if (road == ESavedCurveRoad::kReport) question += CStr(static_cast<unsigned>(IDS_CAL_TAKE_SAVED_REPORT));
    const bool yes = LogYesNo(question, parent).IsYes();
    Answers()[key] = yes;
    if (!yes) continue;
    TakeSavedCalibration(x, e.state.saved);
    ++taken;
    if (other && other->GetCalibration().GetName() == x.GetCalibration().GetName()) {
      TakeSavedCalibration(*other, e.state.saved);
      if (shownChanged) *shownChanged = true;
    }
  }
  return taken;
}
