#include "gasads/reports/GasAdsReportFormats.h"

#include "reports/framework/FormattedText.h"
#include "core/UnitTypes.h"
#include "reports/framework/ReportTables.h"

const CFmtNum& PctPorosityFmt() {
  static const CFmtNum fmt(0, 1000, 0, SNumFormatSpec{9, 2, 0}, SNumFormatSpec{0, 2, 0}, UT_Percentage());
  return fmt;
}

const CFmtNum& SurfaceAreaFmt() {
  static const CFmtNum fmt(0.0001, 9999.9999, 1, SNumFormatSpec{9, 4, 0}, SNumFormatSpec{0, 4, 0}, UT_SurfaceArea());
  return fmt;
}

const CFmtNum& PoreVolumeFmt() {
  static const CFmtNum fmt(0, 99.999999, 1, SNumFormatSpec{9, 6, 0}, SNumFormatSpec{0, 6, 0}, UT_VolumeSpecific());
  return fmt;
}

const CFmtNum& PoreWidth3Fmt() {
  static const CFmtNum fmt(1, 99999.999, 1, SNumFormatSpec{9, 3, 0}, SNumFormatSpec{0, 3, 0}, UT_SmallLength());
  return fmt;
}

namespace {
enum : unsigned { IDS_VOLUME_NO_LIQUID = 26603, IDS_VOLUME_NEGATIVE_INTERCEPT = 26604 };

// Below zero as shown: a volume that rounds to zero at the shown digits is
// no negative volume to remark on.
bool ShownNegative(double volume) {
  if (!(volume < 0)) return false;
  const std::u16string text = DPoreVolume(volume).Format().Std();
  for (char16_t c : text)
    if (c >= u'1' && c <= u'9') return true;
  return false;
}
}  // namespace

void AddPoreVolumeRow(CReportOptionsTable& table, const CStr& label, double volume, double densityConversion,
                      bool fromIntercept) {
  if (!PoreVolumeComputable(densityConversion)) {
    table.AddTextRow(label, CStr(static_cast<unsigned>(IDS_VOLUME_NO_LIQUID)));
    return;
  }
  if (fromIntercept && ShownNegative(volume)) {
    CFormattedText cell(CStr(u"{%0%}  ") + CStr(static_cast<unsigned>(IDS_VOLUME_NEGATIVE_INTERCEPT)));
    cell.AddValue(DPoreVolume(volume));
    table.AddRow(CFormattedText(label), cell);
    return;
  }
  AddReportValueRow(table, label, DPoreVolume(volume), nullptr);
}

CStr PoreVolumeText(double volume, double densityConversion, bool fromIntercept) {
  if (!PoreVolumeComputable(densityConversion)) return CStr(static_cast<unsigned>(IDS_VOLUME_NO_LIQUID));
  CStr text = DPoreVolume(volume).FormatWithUnit();
  if (fromIntercept && ShownNegative(volume)) text += CStr(u"  ") + CStr(static_cast<unsigned>(IDS_VOLUME_NEGATIVE_INTERCEPT));
  return text;
}
