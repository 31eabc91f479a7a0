#include "chemi/dynamic/SignalFormats.h"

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
    const std::pair<const char16_t*, int> patterns[] = {{u"*.CSV", 57}, {u"*.TXT", 58}, {u"*.DAT", 59},
                                                        {u"*.ASC", 60}, {u"*.MDC", 61}, {u"*.XLS", 62}};
    for (const auto& [pattern, kind] : patterns) {
      const CStr p(pattern);
      m.emplace(p.Mid(p.Find(u'.')), kind);
    }
    return m;
  }();
  return kinds;
}
