#include "chemi/dynamic/SignalFormats.h"

#include "core/UnitTypes.h"

namespace {

CFmtNum SignalFormat(int decimals, int sciDecimals) {
  const SNumFormatSpec edit{0, decimals, 2, 999, 0.1, sciDecimals};
  const SNumFormatSpec display{9, decimals, 2, 999, 0.1, sciDecimals};
  return CFmtNum(-20, 20, 0, edit, display, CUnits());
}

}  // namespace

const CUnits& GetPhysicalVolumeUnit() {
  static const CUnits units("UT_PhysicalVolume", 10265);
  return units;
}

const CFmtNum& GetFourDecimalSignalFormat() {
  static const CFmtNum fmt = SignalFormat(4, 4);
  return fmt;
}

const CFmtNum& GetCalibrationValueFormat() {
  static const CFmtNum fmt = SignalFormat(5, 4);
  return fmt;
}

const CFmtNum& GetCalibrationAmountFormat(uint16_t type) {
  return type == 0 || type == 3 ? GetFourDecimalSignalFormat() : GetCalibrationValueFormat();
}

const CUnits& GetCalibrationXUnits(uint16_t type, bool massSpec) {
  // The detector's signal is written in millivolts (string 21389, the unit
  // of the recorded TCD signal); its areas over the minutes of the record.
  static const CUnits signal("UT_DetectorSignal", 21389);
  static const CUnits area = signal.Combine(UT_Time_Minutes());
  static const CUnits none = NoUnits();
  if (massSpec) return none;
  return type == 0 || type == 3 ? signal : area;
}

const CUnits& GetCalibrationYUnits(uint16_t type) {
  return type == 0 || type == 3 ? UT_Percentage() : UT_GasAmountAdsorbedAbs();
}

CStr TitleWithUnit(const CStr& title, const CUnits& units) {
  const CStr label = units.GetLabel();
  return label.IsEmpty() ? title : title + u" (" + label + u")";
}

CStr GetCalibrationTypeText(uint16_t type) {
  switch (type) {
    case 0: return CStr(22856u);
    case 1: return CStr(22857u);
    case 2: return CStr(22858u);
    default: return CStr();
  }
}

CStr GetCalibrationXTitle(uint16_t type) { return CStr(type == 0 || type == 3 ? 21703u : 21704u); }

CStr GetCalibrationYTitle(uint16_t type, bool plainlyInverted) {
  if (type == 0) return CStr(plainlyInverted ? 21707u : 21706u);
  if (type == 3) return CStr(21708u);
  return CStr(21705u);
}

const MassSpecFileKindMap& MassSpecFileKinds() {
  static const MassSpecFileKindMap kinds = [] {
    MassSpecFileKindMap m;
    const std::pair<const char16_t*, int> patterns[] = {
        {u"*.CSV", kMassSpecCsvKind}, {u"*.TXT", kMassSpecTxtKind}, {u"*.DAT", kMassSpecDatKind},
        {u"*.ASC", kMassSpecAscKind}, {u"*.MDC", kMassSpecMdcKind}, {u"*.XLS", kMassSpecXlsKind}};
    for (const auto& [pattern, kind] : patterns) {
      const CStr p(pattern);
      m.emplace(p.Mid(p.Find(u'.')), kind);
    }
    return m;
  }();
  return kinds;
}
