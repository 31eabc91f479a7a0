// The report run of a flow-chemisorption sample: an optional page for a long
// sample comment, then, for every selected report type in the order of the
// family's report list, one headed page per output, or one page with the
// type's messages when it could not compute or has nothing to show.
#pragma once
#include "core/Str.h"

class CFlowChemSample;
class CReportModel;
class CReportHeaderData;

// Fills the header of every page of a run.
class CNexilHeading {
 public:
  enum : unsigned {
    IDS_DRIVER = 22080, IDS_START = 22081, IDS_MASS = 22082, IDS_END = 22083, IDS_REPORTED = 22084,
  };
  enum : int { kOptionDriverRow = 8217, kOptionDataCode = 6148 };
  explicit CNexilHeading(CFlowChemSample& sample) : sample_(&sample) {}
  virtual ~CNexilHeading() = default;
  // The header of the report's page number `page` (from 1).
  void Fill(CReportHeaderData& header, bool commentOnOwnPage, int page = 1) const;

 private:
  CFlowChemSample* sample_;
};

// After a sample is read: the settings that older bodies of the pulse, BET
// and Langmuir types kept in the type go to the experiments they describe.
void HandOverLegacyReportSettings(CFlowChemSample& sample);

// The report run and that hand-over as the samples' own, installed with the
// report list (RegisterFlowChemReportTypes).
void InstallFlowChemReportGen();

class CChemLibReportGen {
 public:
  enum : unsigned { IDS_NO_OUTPUT = 21878, IDS_NOTE = 3111, IDS_COMMENTS_PAGE = 3752 };
  // Runs the whole generation into the model.
  CChemLibReportGen(CFlowChemSample& sample, CReportModel& model);
  virtual ~CChemLibReportGen() = default;
};
