// CGasAdsReportHeader: fills the header at the top of every page of a
// gas-adsorption report from the sample: the top line (program title,
// instrument, page), the sample-information rows, the analysis rows (times,
// adsorptive, temperature or timing, saturation pressure, mass, free space,
// evacuation, dose, density), the instrument-model row of the older
// instrument line, the comments line, the second title and the preparation
// (degas step) table. Only the choice of rows is made here; every value is
// its quantity's text.
#pragma once
#include <cstdint>

#include "core/Str.h"

class CGasAdsCollectedData;
class CGasAdsSample;
class CReportHeaderData;
class CollectedDataBase;

class CGasAdsReportHeader {
 public:
  enum : int {
    kOptionHighPressure = 1030, kOptionPortNumber = 1045, kOptionModelText = 1055, kOptionPortVolume = 8210,
    kOptionModelRow = 8217,
  };
  // The application flag under which the header names the operator and the user.
  enum : int { kAppFlagTracked = 7 };
  enum : unsigned {
    IDS_BATH_NOT_STATED = 27900,
    IDS_FILE = 2183, IDS_START = 6864, IDS_ADSORPTIVE = 6865, IDS_END = 6866, IDS_TEMPERATURE = 6867,
    IDS_REPORT_TIME = 6870, IDS_PO_MEASURED = 6871, IDS_MASS = 6872, IDS_WARM = 6873, IDS_COLD = 6874,
    IDS_EVACUATION = 6876, IDS_LOW_DOSE = 6877, IDS_DENSITY = 6900, IDS_ENTERED_DENSITY = 6901, IDS_PO = 6930,
    IDS_FREE_SPACE_0 = 6690, IDS_NO_DOSE = 6890, IDS_MODEL = 6942, IDS_MODEL_LETTER = 6943, IDS_YES = 10348,
    IDS_NO = 10349, IDS_SECONDS = 10278, IDS_MINUTES = 10279, IDS_DELAY = 6941, IDS_EQUIL_TIME = 6911,
    IDS_EVAC_RATE = 6921, IDS_COLD_HIGH = 6940, IDS_FREE_SPACE_KIND = 6937, IDS_OPERATOR = 3657, IDS_USER = 3659,
    IDS_WARM_SPECIAL = 8149, IDS_COLD_SPECIAL = 8150, IDS_PORT_VOLUME = 6944, IDS_SECOND_TITLE = 1496, IDS_ENTERED_DATA = 2549,
    IDS_RESTARTED = 6875, IDS_PREP_STEP = 8325, IDS_PREP_TEMPERATURE = 8326, IDS_PREP_RATE = 8327,
    IDS_PREP_TIME = 8328,
  };

  explicit CGasAdsReportHeader(CGasAdsSample& sample) : sample_(sample) {}

  // longComment: the comment has a table of its own (not on the header).
  void FillHeader(CReportHeaderData& header, bool longComment, int pageNumber) const;
  void FillTopLines(CReportHeaderData& header, int pageNumber) const;
  // The model row of the older instrument line (data-code letters).
  void AddInstrumentModelRow(CReportHeaderData& header, const CollectedDataBase& collected) const;
  // The model text of a data-code letter (any letter not in the table gives
  // the internal note).
  static CStr ModelText(char letter);
  // The evacuation row's value: "5 s" when both times agree, "5 to 10 s"
  // when they differ.
  static CStr EvacuationText(uint16_t first, uint16_t last);
  // The warm free-space pair: the value with its unit and the kind text; the
  // cold pair when only cold is known: number, unit label and kind text.
  static CStr WarmPairText(const CStr& warmWithUnit, const CStr& kind);
  static CStr ColdOnlyPairText(double cold, const CStr& kind);
  // The free-space pairs and rows of the analysis part.
  void AddFreeSpaceRows(CReportHeaderData& header, const CGasAdsCollectedData& collected, bool highPressure) const;
  // The second title line of a restarted analysis (the first title set stays).
  void SetSecondTitle(CReportHeaderData& header, const CollectedDataBase& collected) const;
  // The degas steps of the preparation, for tubes of kind 0 and 2 when the
  // sample information says the preparation was recorded.
  void AddPreparationTable(CReportHeaderData& header) const;

 private:
  // The record is a method (sample kind 4): nothing was collected on a unit.
  bool IsMethod() const;
  bool IsOn(int option) const;
  CGasAdsSample& sample_;
};
