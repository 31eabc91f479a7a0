#include "chemi/dynamic/SelectExperiment.h"

#include <istream>
#include <ostream>

#include "chemi/dynamic/Experiment.h"
#include "chemi/dynamic/ExperimentList.h"
#include "chemi/dynamic/ExperimentPeakValues.h"
#include "chemi/dynamic/FlowChemQuantities.h"
#include "chemi/dynamic/NexilCalibrationData.h"
#include "chemi/dynamic/RecordList.h"
#include "core/FormatText.h"
#include "core/StreamUtil.h"

bool CSelectedPeaks::Read(std::istream& is) {
  std::vector<uint16_t> flags;
  if (GetStoredVersion() >= 2) {
    uint32_t n = 0;
    if (!zad::ReadLE(is, n)) return false;
    if (n > 10000000u || !NFlowChemRecords::CountFits(is, n, 2)) {
      is.setstate(std::ios::failbit);
      return false;
    }
    flags.resize(n);
    if (n && !is.read(reinterpret_cast<char*>(flags.data()), static_cast<std::streamsize>(2 * n))) return false;
  } else {
    uint16_t n = 0, ignored = 0;
    if (!zad::ReadLE(is, n) || !zad::ReadLE(is, ignored)) return false;
    if (!NFlowChemRecords::CountFits(is, n, 2)) {
      is.setstate(std::ios::failbit);
      return false;
    }
    flags.resize(n);
    for (uint16_t& f : flags)
      if (!zad::ReadLE(is, f)) return false;
  }
  flags_ = std::move(flags);
  labels_.assign(flags_.size(), CStr());
  return true;
}

bool CSelectedPeaks::Write(std::ostream& os) {
  zad::WriteLE(os, static_cast<uint32_t>(flags_.size()));
  if (!flags_.empty()) os.write(reinterpret_cast<const char*>(flags_.data()), static_cast<std::streamsize>(2 * flags_.size()));
  return os.good();
}

void CSelectedPeaks::SetPeakCount(size_t n) {
  flags_.resize(n, 1);
  labels_.resize(n);
}

void CSelectExperiment::Reset() {
  included = 0;
  graphFlag = 1;
  isNew = 1;
  annotationMode = 2;
  experimentId.fill(0);
  peaks.Reset();
  sampleFile.Clear();
  name = CStr();
  absent = 0;
  labelStyle = 0;
}

bool CSelectExperiment::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!zad::ReadLE(is, included)) return false;
  if (v >= 2 && !zad::ReadLE(is, graphFlag)) return false;
  if (v >= 3) {
    if (!zad::ReadLE(is, annotationMode)) return false;
  } else {
    annotationMode = 1;
  }
  if (!peaks.Load(is)) return false;
  if (v >= 4) {
    if (!is.read(reinterpret_cast<char*>(experimentId.data()), 16)) return false;
  } else {
    experimentId.fill(0);
    isNew = 0;
  }
  if (v >= 5) {
    if (!zad::ReadLE(is, isNew)) return false;
  } else if (v == 4) {
    isNew = 0;
  }
  if (v >= 6) {
    if (!sampleFile.Read(is)) return false;
  } else {
    sampleFile.Clear();
  }
  return !is.fail();
}

bool CSelectExperiment::Write(std::ostream& os) {
  zad::WriteLE(os, included);
  zad::WriteLE(os, graphFlag);
  zad::WriteLE(os, annotationMode);
  if (!peaks.Save(os)) return false;
  os.write(reinterpret_cast<const char*>(experimentId.data()), 16);
  zad::WriteLE(os, isNew);
  if (!sampleFile.Write(os)) return false;
  return os.good();
}

CStr CSelectExperiment::GetLabel() const {
  if (!labelStyle) return name;
  return sampleFile.GetStem() + CStr(u" : ") + name;
}

bool CSelectExperiment::DiffersFrom(const CExperiment& experiment) const {
  return DiffersFrom(experiment.GetGuid());
}

bool CSelectExperiment::IsBlank() const {
  return experimentId == Guid{} && name.IsEmpty();
}

void CSelectExperiment::InitFromExperiment(CExperiment& experiment, const CFileSpec& file, bool takeConcentration) {
  absent = 0;
  experimentId = experiment.GetGuid();
  sampleFile = file;
  name = experiment.GetDisplayName();
  concentration = takeConcentration ? DActiveGasPctConc(experiment.ComputeActiveGasConcentration(0.0))
                                    : DActiveGasPctConc();
  experimentType = experiment.GetExperimentType();
  calibrationPlainInverted = experiment.GetCalibration().IsPlainInverted() ? 1 : 0;
  const size_t n = NExperimentPeaks::PeakCount(experiment);
  peaks.SetPeakCount(n);
  const CStr from(static_cast<unsigned>(IDS_PEAK_FROM)), to(static_cast<unsigned>(IDS_PEAK_TO)),
      area(static_cast<unsigned>(IDS_PEAK_AREA));
  for (size_t k = 0; k < n; ++k) {
    peaks.SetPeakLabel(k, from + DSampleMinutes(NExperimentPeaks::PeakStartTime(experiment, k)).Format() + to +
                              DSampleMinutes(NExperimentPeaks::PeakEndTime(experiment, k)).Format() + area +
                              DSpecificArea(NExperimentPeaks::PeakArea(experiment, k)).Format());
  }
}

void CSelectedExperiments::SyncExperimentSelection(const CExperimentList& experiments, const CFileSpec& file,
                                                   bool takeConcentration, uint16_t startOffset) {
  std::vector<CSelectExperiment>& rows = Rows();
  const size_t slots = experiments.GetCount();
  const size_t n = static_cast<uint16_t>(startOffset + slots);
  if (startOffset == 0) experimentCount_ = static_cast<uint16_t>(n);
  if (rows.size() < startOffset) rows.resize(startOffset);

  // The entries from the offset on are the pool the experiments take theirs
  // from: first by identity, then (for entries that never had one, as in
  // older files) by position. The entries before the offset belong to other
  // samples and stay as they are.
  std::vector<CSelectExperiment> pool(rows.begin() + startOffset, rows.end());
  std::vector<bool> taken(pool.size(), false);
  std::vector<CSelectExperiment> placed(slots);
  std::vector<bool> filled(slots, false);
  auto claim = [&](size_t p, size_t j) {
    placed[j] = pool[p];
    taken[p] = true;
    filled[j] = true;
  };
  for (size_t j = 0; j < slots; ++j) {
    const CExperiment* e = experiments.GetAt(j);
    if (!e) continue;
    for (size_t p = 0; p < pool.size(); ++p)
      if (!taken[p] && !pool[p].DiffersFrom(e->GetGuid())) {
        claim(p, j);
        break;
      }
  }
  for (size_t j = 0; j < slots; ++j) {
    if (filled[j] || j >= pool.size() || taken[j]) continue;
    // A position without experiment keeps its entry; an experiment adopts
    // the entry at its position only when that entry was never given one.
    if (!experiments.GetAt(j) || pool[j].experimentId == CSelectExperiment::Guid{}) claim(j, j);
  }
  for (size_t j = 0; j < slots; ++j) {
    CExperiment* e = experiments.GetAt(j);
    if (!filled[j]) placed[j] = CSelectExperiment();
    if (e) placed[j].InitFromExperiment(*e, file, takeConcentration);
  }

  // What no experiment claimed stays behind the sample's entries, marked
  // absent, once per identity; blank entries and second copies of an
  // experiment of this sample are dropped, so repeated syncs do not grow the
  // list.
  rows.resize(startOffset);
  for (CSelectExperiment& r : placed) rows.push_back(r);
  for (size_t p = 0; p < pool.size(); ++p) {
    if (taken[p] || pool[p].IsBlank()) continue;
    bool duplicate = false;
    for (const CSelectExperiment& r : rows)
      if (!r.DiffersFrom(pool[p].experimentId)) duplicate = true;
    if (duplicate) continue;
    rows.push_back(pool[p]);
  }
  for (size_t i = n; i < rows.size(); ++i) rows[i].absent = 1;
}

bool CSelectedExperiments::IsExperimentIdIncluded(const CExperiment& experiment) const {
  for (const CSelectExperiment& r : Rows())
    if (!r.DiffersFrom(experiment)) return r.included != 0;
  return false;
}

bool CSelectedExperiments::HasOnlyNewSelections() const {
  for (const CSelectExperiment& r : Rows())
    if (!r.isNew) return false;
  return true;
}

void CSelectedExperiments::InitNewSelections(uint16_t graphFlag, uint16_t annotationMode) {
  for (CSelectExperiment& r : Rows()) {
    if (!r.isNew) continue;
    r.graphFlag = graphFlag;
    r.annotationMode = annotationMode;
    r.isNew = 0;
  }
}

void CSelectedExperiments::SetSelectionLabelStyle(uint8_t style) {
  for (CSelectExperiment& r : Rows()) r.labelStyle = style;
}

const CSelectedPeaks& CSelectedExperiments::GetPeakSelection(size_t i) const {
  static const CSelectedPeaks empty;
  return i < GetCount() ? GetAt(i).peaks : empty;
}
