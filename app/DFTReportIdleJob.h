// CDFTCalculationInterupt: the idle-queue job through which an interactive
// DFT editor computes its report. Each step is one call of the report's
// DoPlotReport, which in interactive mode computes at most one calculation
// (one per data set, then the sixteen regularisation scans), so the user
// interface stays responsive between steps; no thread and no nested event
// loop. After every step the editor hears whether the report is complete;
// once it is, the job ends (and deletes itself).
#pragma once
#include <functional>

#include "app/IntrFuncQueue.h"
#include "reports/framework/ReportType.h"

class CDFTReportType;

class CDFTCalculationInterupt : public CInteruptFunc {
 public:
  using StepHandler = std::function<void(bool complete)>;

  // The report is put into interactive mode; the data sets stay shared with
  // the editor.
  CDFTCalculationInterupt(CDFTReportType& report, GADList data, StepHandler onStep);
  ~CDFTCalculationInterupt() override;

  CInteruptFunc* Run() override;

  // Queues a new job on the queue (the queue does not own it: it ends on
  // its own, or is discarded with the queue).
  static CDFTCalculationInterupt* Start(CIntrFuncQueue& queue, CDFTReportType& report, GADList data,
                                        StepHandler onStep);

 private:
  CDFTReportType& report_;
  GADList data_;
  StepHandler onStep_;
};
