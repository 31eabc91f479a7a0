#include "gasads/PressureOptions.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/PressureQuantities.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
enum : unsigned {
  IDS_TITLE = 6651,
  IDS_DOSE_ON = 6652,
  IDS_DOSE = 6653,
  IDS_VOLUME_ON = 6654,
  IDS_VOLUME = 6655,
  IDS_TOLERANCE = 6656,
  IDS_RANGE_ON = 6661,
  IDS_RANGE_DOSE = 6662,
  IDS_LOWER = 6663,
  IDS_UPPER = 6664,
  IDS_DECANTS = 6668,
  IDS_DELAY = 6704,
  IDS_BOUND_SUFFIX = 10277,
};
}  // namespace

const CFmtNum& MaxVolumeIncFmt() {
  static const CFmtNum fmt(0.001, 999, 25, SNumFormatSpec{9, 5, 0}, SNumFormatSpec{0, 5, 0}, UT_GasAmountAdsorbed());
  return fmt;
}

const CFmtNum& AbsPressToleranceFmt() {
  static const CFmtNum fmt(0, 760, 5, SNumFormatSpec{7, 3, 0}, SNumFormatSpec{0, 3, 0}, UT_GasPressure());
  return fmt;
}

CGasAdsPressureOpt::CGasAdsPressureOpt(CCoordSubset* link) : CLinkSubsetOptions(link) { Reset(); }

void CGasAdsPressureOpt::Reset() {
  LowPressureDoseOn = 0;
  LowPressureDose = 0.01;
  VolumeIncrementOn = 0;
  MaxVolumeIncrement = 25.0;
  AbsoluteTolerance = 5.0;
  RelativeTolerance = 5.0;
  LowPressureRangeOn = 0;
  LowPressureRangeDose = 0.01;
  RangeLowerBound = 0.0;
  RangeUpperBound = 999.0;
  MaxDecants = DMaxDecants();
  HighPressureDelay = DHighPressureEquilDelay();
}

bool CGasAdsPressureOpt::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadLE(is, LowPressureRangeOn) || !ReadLE(is, LowPressureRangeDose) || !ReadLE(is, RangeLowerBound) ||
      !ReadLE(is, RangeUpperBound))
    return false;
  if (v >= 2) {
    if (!ReadLE(is, LowPressureDoseOn) || !ReadLE(is, LowPressureDose)) return false;
    if (LowPressureDose == 0.0) LowPressureDose = 0.01;
  } else {
    LowPressureDoseOn = 0;
    LowPressureDose = 0.01;
  }
  if (v >= 3 && (!ReadLE(is, VolumeIncrementOn) || !ReadLE(is, MaxVolumeIncrement) ||
                 !ReadLE(is, AbsoluteTolerance) || !ReadLE(is, RelativeTolerance)))
    return false;
  double value = 0;
  if (v >= 5) {
    if (!ReadLE(is, value)) return false;
    MaxDecants = DMaxDecants(value);
  } else {
    MaxDecants = DMaxDecants();
  }
  if (v >= 4) {
    if (!ReadLE(is, value)) return false;
    HighPressureDelay = DHighPressureEquilDelay(value);
  } else {
    HighPressureDelay = DHighPressureEquilDelay();
  }
  return is.good();
}

bool CGasAdsPressureOpt::Write(std::ostream& os) {
  WriteLE(os, LowPressureRangeOn);
  WriteLE(os, LowPressureRangeDose);
  WriteLE(os, RangeLowerBound);
  WriteLE(os, RangeUpperBound);
  WriteLE(os, LowPressureDoseOn);
  WriteLE(os, LowPressureDose);
  WriteLE(os, VolumeIncrementOn);
  WriteLE(os, MaxVolumeIncrement);
  WriteLE(os, AbsoluteTolerance);
  WriteLE(os, RelativeTolerance);
  WriteLE(os, MaxDecants.GetValue());
  WriteLE(os, HighPressureDelay.GetValue());
  return os.good();
}

CReportDataItemBase* CGasAdsPressureOpt::AddReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                        bool absolute, bool showLabels) const {
  const CSubsetOptions& o = GetSubsetOptions();
  const bool o1046 = o.IsOn(1046);
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_TITLE)), 75, 775);
  if (!o1046) {
    t->AddBoolRow(IDS_DOSE_ON, LowPressureDoseOn != 0);
    if (LowPressureDoseOn) AddReportValueRow(*t, CStr(IDS_DOSE), DLowPressDose(LowPressureDose), nullptr);
    t->AddBoolRow(IDS_VOLUME_ON, VolumeIncrementOn != 0);
    if (VolumeIncrementOn) AddReportValueRow(*t, CStr(IDS_VOLUME), DMaxVolumeInc(MaxVolumeIncrement), nullptr);
  }
  const CStr tolerance =
      FormatTextWith(CStr(u"%0.1f%% or %s"), RelativeTolerance, DAbsPressTolerance(AbsoluteTolerance).FormatWithUnit().ToWide());
  t->AddIdRow(IDS_TOLERANCE, tolerance);
  if (o.IsOn(1034)) {
    if (!o1046) {
      t->AddBoolRow(IDS_RANGE_ON, LowPressureRangeOn != 0);
      if (LowPressureRangeOn) AddReportValueRow(*t, CStr(IDS_RANGE_DOSE), DLowPressDose(LowPressureRangeDose), nullptr);
    } else if (!absolute) {
      const CStr label = FormatTextWith(CStr(IDS_DELAY), DPressureRel().GetUnits().GetLabel().ToWide());
      AddReportValueRow(*t, label, HighPressureDelay, nullptr);
    }
    if (LowPressureRangeOn || o1046) {
      const CStr suffix(IDS_BOUND_SUFFIX);
      t->AddNumberRow(IDS_LOWER, 2, RangeLowerBound, suffix.Std().c_str());
      t->AddNumberRow(IDS_UPPER, 2, RangeUpperBound, suffix.Std().c_str());
    }
    if (LowPressureRangeOn) AddReportValueRow(*t, CStr(IDS_DECANTS), MaxDecants, nullptr);
  }
  return t->GetItem(after);
}
