// TChemiFitRun: the fits of a static-chemisorption model report's run, which
// the Langmuir, Freundlich and Temkin reports share: per isotherm kind
// (first, repeat, difference) and data set (the sample and up to 25
// overlays) one calculation; the run over the data sets with the messages
// that name each and say which fits have too few points; the end of a data
// set's check, which data sets were warned of and whether the run shows
// its messages page. The report gives the calculation and the check.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "chemi/static/CAD.h"
#include "chemi/static/reports/ChemStatReportGen.h"
#include "chemi/static/reports/ChemStatReportType.h"

template <class Calc>
class TChemiFitRun {
 public:
  enum : unsigned {
    IDS_SAMPLE = 5422, IDS_OVERLAY = 5417, IDS_OVERLAY_FILE = 5416, IDS_FIRST_FEW = 8119, IDS_REPEAT_FEW = 13379,
    IDS_DIFFERENCE_FEW = 13380, IDS_COMPUTED = 5420,
  };
  static constexpr int kMaxDataSets = CChemStatReportType::kMaxDataSets;

  // The fit of a kind of a data set of the last run; null when there is none.
  const Calc* Get(int kind, size_t dataSet) const {
    if (kind < 0 || kind > 2 || dataSet >= static_cast<size_t>(kMaxDataSets)) return nullptr;
    return calcs_[static_cast<size_t>(kind)][dataSet].get();
  }
  void Clear() {
    for (auto& kind : calcs_)
      for (auto& c : kind) c.reset();
    warned_.fill(0);
    hasMessages_ = 0;
  }
  bool HasMessages() const { return hasMessages_ != 0; }
  bool IsWarned(size_t i) const { return i < warned_.size() && warned_[i] != 0; }

  // The report's run: without data sets the no-data error; else each data
  // set named in the messages, its three fits made (make(set, kind)) and
  // checked (check(i)). False when there is nothing or a check ends it.
  template <class Make, class Check>
  bool Run(CChemStatReportType& report, CChemStatReportGen& gen, bool useRepeat, bool useDifference, Make make,
           Check check) {
    const uint16_t n = report.GetDataSetCount(gen);
    if (n == 0) {
      report.AddNoDataError();
      return false;
    }
    Clear();
    for (uint16_t i = 0; i < n; ++i) {
      if (i == 0) {
        report.AddMessageId(IDS_SAMPLE);
      } else {
        report.AddMessageId(IDS_OVERLAY);
        report.AddMessage(CStr(static_cast<unsigned>(IDS_OVERLAY_FILE)) + gen.GetAt(i)->file.GetCompactPath(54));
      }
      Compute(report, gen, i, useRepeat, useDifference, make);
      if (!check(i)) return false;
    }
    return true;
  }

  // The end of a data set's check. Without a message (said) the data set
  // is computed; with one the run shows its messages page, and goes on
  // for an overlay or when a chosen kind could be used (the data set is
  // warned of).
  bool Conclude(CChemStatReportType& report, uint16_t i, bool said, int usable) {
    if (!said) {
      report.AddMessageId(IDS_COMPUTED);
      return true;
    }
    hasMessages_ = 1;
    if (i > 0 || usable > 0) {
      if (i < kMaxDataSets) warned_[i] = 1;
      return true;
    }
    return false;
  }

 private:
  template <class Make>
  void Compute(CChemStatReportType& report, CChemStatReportGen& gen, uint16_t i, bool useRepeat, bool useDifference,
               Make& make) {
    const CChemStatDataSet* set = gen.GetAt(i);
    if (!set || i >= kMaxDataSets) return;
    for (int kind : {CAD::kFirst, CAD::kRepeat, CAD::kDifference}) calcs_[static_cast<size_t>(kind)][i] = make(*set, kind);
    if (calcs_[CAD::kFirst][i]->GetFitPoints().size() < 2) {
      report.AddMessageId(IDS_FIRST_FEW);
      return;
    }
    if (!useRepeat && !useDifference) return;
    if (calcs_[CAD::kRepeat][i]->GetFitPoints().size() < 2) report.AddMessageId(IDS_REPEAT_FEW);
    if (useDifference && calcs_[CAD::kDifference][i]->GetFitPoints().size() < 2)
      report.AddMessageId(IDS_DIFFERENCE_FEW);
  }

  std::array<std::array<std::unique_ptr<Calc>, kMaxDataSets>, 3> calcs_;
  std::array<uint16_t, kMaxDataSets> warned_{};
  uint16_t hasMessages_ = 0;
};
