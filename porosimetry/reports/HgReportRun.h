// The report run of a porosimetry sample: every selected report gets its
// own prepared data (shaped by its own ranges or by the primary pore
// graph's), computes, and builds one headed page per data set; a long
// comment gets a page of its own first. CHgReportHeader gathers the texts of
// the page headers once per report.
#pragma once
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "core/Str.h"
#include "porosimetry/PoroQuantities.h"
#include "porosimetry/reports/ReductionQuantities.h"

class CJaxtilSample;
class CJaxtilSampleInfo;
class CJaxtilPreparedData;
class CJaxtilReport;
class CJaxtilReportParams;
class CReportHeaderData;
class CReportModel;
class CScriptParameters;

class CHgReportHeader {
 public:
  enum : unsigned {
    IDS_LOW_END = 19630, IDS_MASS = 19631, IDS_HIGH_END = 19632, IDS_CORRECTION = 19633, IDS_REPORTED = 19634,
    IDS_PARAMS = 19637, IDS_RANGE = 19638, IDS_RANGE_FORMAT = 19639, IDS_STEM = 19640, IDS_STEM_OVER = 20302, IDS_ADVANCING = 19641,
    IDS_RECEDING = 19642, IDS_TEMPERATURE = 19643, IDS_ASSEMBLY = 19644, IDS_PENETROMETER = 19645,
    IDS_PEN_VOLUME = 19646, IDS_PEN_CONSTANT = 19647, IDS_PORT = 10342, IDS_PORT_HIGH_ONLY = 2547,
    IDS_ANALYZER = 10343, IDS_SUFFIX_REMOVED = 2557, IDS_YES = 10348, IDS_NO = 10349,
  };

  void Fill(CJaxtilSample& sample, const CJaxtilPreparedData& data, double low, double high);
  void SetPressureRange(double low, double high);
  void ShowPressureRange(bool on) { PressureRangeShown = on; }
  void WriteTo(CReportHeaderData& header, bool commentShownElsewhere);

  const CStr& GetAnalyzerText() const { return AnalyzerText; }
  const CStr& GetPortText() const { return PortText; }
  const CStr& GetPressureRangeText() const { return PressureRangeText; }
  const CStr& GetLowEndText() const { return LowPressureEndText; }
  const CStr& GetHighEndText() const { return HighPressureEndText; }

 private:
  // The texts gathered by Fill, as the page headers show them.
  const CJaxtilSampleInfo* SampleInfo = nullptr;
  CStr ProgramTitle, InstrumentText, AnalyzerText, PortText;
  CFileSpec SampleFile;
  CStr LowPressureEndText, HighPressureEndText, StemUsedText, ReportTimeText, PressureRangeText, CorrectionText;
  CStr AdvancingAngleText, RecedingAngleText, ReportParamText;
  // The values that carry a unit the user may change while the report is
  // shown: the header writes them as values, which follow the change.
  double PressureLow = 0, PressureHigh = 0, Temperature = 0;
  bool PressureRangeShown = true;
  bool TemperatureShown = false;
  int PageNumber = 1;
};

// The ranges that report parameters stored before version 7 held for every
// report, as pressures: a pore-size or particle-size range is turned into
// the pressures it stands for on the computed data. False when the data is
// not computed, the parameters hold no such ranges or the kind cannot be
// turned into pressures.
struct SHgLegacyRanges {
  DJaxtilPressure pressureLow{0.1}, pressureHigh{61000.0};
  DHGPoreSize poreLow{5.0}, poreHigh{50000000.0};
  DJaxtilParticleSize particleLow{10.0}, particleHigh{50000000.0};
  uint16_t kind = 0;
};
bool GetLegacyRanges(const CJaxtilReportParams& params, const CJaxtilPreparedData& data, SHgLegacyRanges& out);
// Those ranges given to the reports (the range kind to the primary pore
// graph); only for samples with analysis data.
void ApplyLegacyReportRanges(CJaxtilSample& sample, const std::vector<CJaxtilReport*>& reports,
                             CJaxtilReport* primaryGraph);
// The selected reports of the sample's report list, in list order, into the
// model.
void RunHgPoroReports(CJaxtilSample& sample, CReportModel& model);
// The embedded interpreter started in the background when the sample's
// user-defined report is selected (its report waits for it): the sample's
// window calls it as it opens. True when it was asked to start.
bool StartHgInterpreterIfNeeded(CJaxtilSample& sample);
// What a user script receives of the sample: its data reduced as the
// primary pore graph's defaults reduce it.
void ExportHgPoroScriptParams(CJaxtilSample& sample, CScriptParameters& dict);
// Makes the family's report options own the report list, and the family's
// samples produce their reports through RunHgPoroReports and hand their data
// to user scripts through ExportHgPoroScriptParams.
void InstallHgPoroReportRun();
