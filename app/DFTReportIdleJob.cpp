#include "app/DFTReportIdleJob.h"

#include "gasads/reports/DFTReportType.h"

CDFTCalculationInterupt::CDFTCalculationInterupt(CDFTReportType& report, GADList data, StepHandler onStep)
    : report_(report), data_(std::move(data)), onStep_(std::move(onStep)) {
  report_.SetBeingEdited(true);
}

CDFTCalculationInterupt::~CDFTCalculationInterupt() = default;

CInteruptFunc* CDFTCalculationInterupt::Run() {
  const uint16_t count = report_.GetDataSetCount(data_);
  // A report that cannot run (no data) ends the job at once.
  const bool ran = count > 0 && report_.DoPlotReport(data_, count);
  const bool complete = !ran || report_.IsComplete(data_);
  StepHandler handler = onStep_;
  if (complete) delete this;
  if (handler) handler(complete);
  return complete ? nullptr : this;
}

CDFTCalculationInterupt* CDFTCalculationInterupt::Start(CIntrFuncQueue& queue, CDFTReportType& report, GADList data,
                                                        StepHandler onStep) {
  auto* job = new CDFTCalculationInterupt(report, std::move(data), std::move(onStep));
  queue.Push(job);
  return job;
}
