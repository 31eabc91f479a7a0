#include "gasads/PoAndTDC.h"

#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "core/UnitTypes.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsAdsorptiveData.h"
#include "reports/framework/ReportTables.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

enum : unsigned {
  IDS_NOT_AVAILABLE = 10400,
  IDS_TITLE = 6230,
  IDS_PO_SOURCE = 6231,
  IDS_ENTERED_PO = 6237,
  IDS_INTERVAL = 6240,
  IDS_PSAT_GAS = 6332,
  IDS_OPTION4_PO = 8262,
  IDS_TEMP_SOURCE = 8263,
  IDS_TEMP_ENTERED = 6232,
  IDS_TEMP_FROM_PO = 6333,
  IDS_BATH_TEMP = 6335,
  IDS_AMBIENT = 6252,
};

template <class Q>
bool ReadQuantity(std::istream& is, Q& q) {
  double v = 0;
  if (!ReadLE(is, v)) return false;
  q = Q(v);
  return true;
}

CStr WithPoUnit(unsigned id) {
  const std::wstring label = UT_GasPo().GetLabel().ToWide();
  return FormatTextWith(CStr(id), label, label, label);
}

struct SPoSelRow {
  PoEnum po;
  TempEnum t;
};
constexpr SPoSelRow kPoSel[] = {
    {kPoFromPsatGas, kTempFromPo},       {kPoMeasured, kTempFromPo},        {kPoEntered, kTempFromPo},
    {kPoFromTemperature, kTempEntered},  {kPoMeasured, kTempEntered},       {kPoEntered, kTempEntered},
    {kPoSingleValue, kTempEntered},      {kPoMeasuredSeries3, kTempEntered}, {kPoMeasuredSeries5, kTempEntered},
    {kPoAdjusted, kTempEntered},         {kPoFromPsatGas, kTempEntered},
};

}  // namespace

CStr PoEnumLabel(uint16_t po) {
  static const unsigned ids[] = {3460, 8750, 8751, 8752, 8753, 8754, 8755, 8756, 8757};
  return CStr(po <= 8 ? ids[po] : IDS_NOT_AVAILABLE);
}

CStr TempEnumLabel(uint16_t t) { return CStr(t == 0 ? 3460u : t == 1 ? 3461u : IDS_NOT_AVAILABLE); }

unsigned PoOptionReportTextId(uint16_t po, bool option1032) {
  static const unsigned ids[] = {6232, 6330, 8260, 6236, 6235, 6331, 8259, 6234, 8261};
  if (po == kPoMeasured && option1032) return 6334;
  return po <= 8 ? ids[po] : IDS_NOT_AVAILABLE;
}

bool PoSelToOptions(EPoSel sel, TempEnum& t, PoEnum& po) {
  if (sel > 10) return false;
  t = kPoSel[sel].t;
  po = kPoSel[sel].po;
  return true;
}

EPoSel PoSelFromOptions(TempEnum t, PoEnum po) {
  for (EPoSel i = 0; i <= 10; ++i)
    if (kPoSel[i].t == t && kPoSel[i].po == po) return i;
  return 5;
}

CStr GetPoSelLabel(EPoSel sel, bool alternative) {
  return WithPoUnit(alternative && sel == 3 ? 6253u : 6260u + sel);
}

PoAndTDC::PoAndTDC(CCoordSubset* owner, CPsatAdsorptiveData* psat) : CLinkSubsetOptions(owner), psat_(psat) {
  Reset();
}

PoAndTDC& PoAndTDC::operator=(const PoAndTDC& o) {
  if (this == &o) return *this;
  // The link and the Psat pointer belong to the owner, not to the values.
  CDataContainer::operator=(o);
  PoOption = o.PoOption;
  TempOption = o.TempOption;
  PoMeasurementInterval = o.PoMeasurementInterval;
  EnteredPo = o.EnteredPo;
  BathTemperature = o.BathTemperature;
  Option4Po = o.Option4Po;
  DerivedTemperaturePo = o.DerivedTemperaturePo;
  AmbientTemperature = o.AmbientTemperature;
  PsatGasFormula = o.PsatGasFormula;
  PsatGasName = o.PsatGasName;
  PsatVsT = o.PsatVsT;
  MaxManifoldPressure = o.MaxManifoldPressure;
  return *this;
}

void PoAndTDC::Reset() {
  PoOption = kPoEntered;
  TempOption = kTempEntered;
  PoMeasurementInterval = DPoMeasurementInterval();
  EnteredPo = DPoPress();
  BathTemperature = DBathTemp();
  Option4Po = DPoPress();
  DerivedTemperaturePo = DPoPress();
  AmbientTemperature = DAmbientTemperature();
  PsatGasFormula = CStr(u"N2");
  PsatGasName = CStr(u"Nitrogen");
  PsatVsT.Reset();
  MaxManifoldPressure = kDefaultManifoldPressure;
}

bool PoAndTDC::SameValues(const PoAndTDC& o) const {
  return PoOption == o.PoOption && TempOption == o.TempOption &&
         PoMeasurementInterval.GetValue() == o.PoMeasurementInterval.GetValue() &&
         EnteredPo.GetValue() == o.EnteredPo.GetValue() && BathTemperature.GetValue() == o.BathTemperature.GetValue() &&
         Option4Po.GetValue() == o.Option4Po.GetValue() &&
         DerivedTemperaturePo.GetValue() == o.DerivedTemperaturePo.GetValue() &&
         AmbientTemperature.GetValue() == o.AmbientTemperature.GetValue() && PsatGasFormula == o.PsatGasFormula &&
         PsatGasName == o.PsatGasName && PsatVsT == o.PsatVsT && MaxManifoldPressure == o.MaxManifoldPressure;
}

bool PoAndTDC::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (!ReadLE(is, PoOption) || !ReadLE(is, TempOption)) return false;
  if (v >= 7) {
    if (!ReadQuantity(is, PoMeasurementInterval) || !ReadQuantity(is, EnteredPo) ||
        !ReadQuantity(is, BathTemperature) || !ReadQuantity(is, Option4Po) || !ReadQuantity(is, AmbientTemperature))
      return false;
    PsatGasFormula.Read(is);
    PsatGasName.Read(is);
  } else {
    uint16_t minutes = 0;
    if (!ReadLE(is, minutes) || !ReadQuantity(is, EnteredPo) || !ReadQuantity(is, BathTemperature)) return false;
    PoMeasurementInterval = DPoMeasurementInterval(static_cast<double>(minutes));
    Option4Po = DPoPress();
    if (v < 5) {
      PsatGasFormula.ReadAnsi(is, 4);
      if (v == 1)
        PsatGasName = CStr(u"Old Sample File");
      else
        PsatGasName.ReadAnsi(is, 41);
    } else if (v == 5) {
      PsatGasFormula.ReadAnsi(is, 6);
      PsatGasName.ReadAnsi(is, 41);
    } else {
      PsatGasFormula.Read(is);
      PsatGasName.Read(is);
    }
  }
  if (!is) return false;
  if (!PsatVsT.Load(is)) return false;
  if (is.good()) {
    if (v < 3)
      MaxManifoldPressure = kDefaultManifoldPressure;
    else if (!ReadLE(is, MaxManifoldPressure))
      return false;
  }
  if (is.good() && v < 7) {
    if (v >= 4) {
      if (!ReadQuantity(is, AmbientTemperature)) return false;
    } else {
      AmbientTemperature = DAmbientTemperature();
    }
  }
  // Before version 8, "from the Psat gas" with an entered temperature meant
  // Po computed from the bath temperature.
  if (v < 8 && PoOption == kPoFromPsatGas && TempOption == kTempEntered) PoOption = kPoFromTemperature;
  if (MaxManifoldPressure < 1.0) MaxManifoldPressure = kDefaultManifoldPressure;
  if (BathTemperature.GetValue() < 1.0) BathTemperature = DBathTemp(1.0);
  if (v >= 9) {
    if (!ReadQuantity(is, DerivedTemperaturePo)) return false;
  } else {
    DerivedTemperaturePo = DPoPress();
  }
  return is.good();
}

bool PoAndTDC::Write(std::ostream& os) {
  WriteLE(os, PoOption);
  WriteLE(os, TempOption);
  WriteLE(os, PoMeasurementInterval.GetValue());
  WriteLE(os, EnteredPo.GetValue());
  WriteLE(os, BathTemperature.GetValue());
  WriteLE(os, Option4Po.GetValue());
  WriteLE(os, AmbientTemperature.GetValue());
  PsatGasFormula.Write(os);
  PsatGasName.Write(os);
  if (!os || !PsatVsT.Save(os)) return false;
  WriteLE(os, MaxManifoldPressure);
  WriteLE(os, DerivedTemperaturePo.GetValue());
  return os.good();
}

bool PoAndTDC::UsesDerivedTemperaturePo() const {
  if (TempOption != kTempFromPo) return false;
  switch (PoOption) {
    case kPoMeasured:
    case kPoFromPsatGas:
    case kPoMeasuredSeries3:
    case kPoMeasuredSeries5:
    case kPoAdjusted:
    case kPoMeasuredSeries8: return true;
    default: return false;
  }
}

DPoPress PoAndTDC::GetPoPress() const {
  if (UsesDerivedTemperaturePo()) return DerivedTemperaturePo;
  if (PoOption == kPoSingleValue) return Option4Po;
  return EnteredPo;
}

void PoAndTDC::SetPoPress(double v) {
  if (UsesDerivedTemperaturePo())
    DerivedTemperaturePo = DPoPress(v);
  else if (PoOption == kPoSingleValue)
    Option4Po = DPoPress(v);
  else
    EnteredPo = DPoPress(v);
}

double PoAndTDC::GetAmbientTemperature() const {
  return GetSubsetOptions().IsOn(1050) ? AmbientTemperature.GetValue() : kFixedAmbient;
}

CReportDataItemBase* PoAndTDC::BuildReportTable(CReportPageData* page, CReportDataItemBase* after,
                                                bool showLabels) const {
  const CSubsetOptions& o = GetSubsetOptions();
  auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(WithPoUnit(IDS_TITLE)), 75, 775);
  t->AddTextRow(WithPoUnit(IDS_PO_SOURCE), CStr(PoOptionReportTextId(PoOption, o.IsOn(1032))));
  // Quantities stay values with their formats, so that exports write them
  // as numbers beside their units.
  CStr label;
  CFormattedText value;
  switch (PoOption) {
    case kPoEntered:
      label = WithPoUnit(IDS_ENTERED_PO);
      value = CFormattedText::FromNumber(EnteredPo);
      break;
    case kPoMeasured:
      if (!o.IsOn(1032)) {
        label = CStr(IDS_INTERVAL);
        value = CFormattedText::FromNumber(PoMeasurementInterval);
      }
      break;
    case kPoFromPsatGas:
      label = CStr(IDS_PSAT_GAS);
      if (psat_) value = CFormattedText(psat_->GetName());
      break;
    case kPoSingleValue:
      label = WithPoUnit(IDS_OPTION4_PO);
      value = CFormattedText::FromNumber(Option4Po);
      break;
    default:
      break;
  }
  if (!value.GetText().IsEmpty()) t->AddRow(CFormattedText(label), value);
  t->AddTextRow(CStr(IDS_TEMP_SOURCE), TempOption == kTempEntered ? CStr(IDS_TEMP_ENTERED) : WithPoUnit(IDS_TEMP_FROM_PO));
  if (TempOption == kTempEntered)
    t->AddRow(CFormattedText(CStr(IDS_BATH_TEMP)), CFormattedText::FromNumber(BathTemperature));
  if (o.IsOn(1050)) t->AddRow(CFormattedText(CStr(IDS_AMBIENT)), CFormattedText::FromNumber(AmbientTemperature));
  return t->GetItem(after);
}

void PoAndTDC::RegisterMeta() {
  using namespace NMeta;
  using C = PoAndTDC;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<unsigned short>(id)); };
  Register<C>({
      MakeMemberMeta<C, uint16_t>(ParenLabel(label(3582), label(3465)), &C::PoOption,
                                  [](const uint16_t& v) { return PoEnumLabel(v); }),
      MakeMemberMeta<C, uint16_t>(ParenLabel(label(3509), label(3465)), &C::TempOption,
                                  [](const uint16_t& v) { return TempEnumLabel(v); }),
      MakeMemberMeta<C, DPoMeasurementInterval>(label(3536), &C::PoMeasurementInterval),
      MakeMemberMeta<C, DPoPress>(ParenLabel(label(3582), label(3460)), &C::EnteredPo),
      MakeMemberMeta<C, DBathTemp>(label(3509), &C::BathTemperature),
      MakeMemberMeta<C, DPoPress>(ParenLabel(label(8753), label(3462)), &C::Option4Po),
      MakeMemberMeta<C, DAmbientTemperature>(ParenLabel(label(3509), label(3551)), &C::AmbientTemperature),
      MakeMemberMeta<C, CStr>(label(3470), &C::PsatGasFormula),
      MakeMemberMeta<C, CStr>(label(3531), &C::PsatGasName),
      MakeMemberMeta<C, CPsatVsTDC>(label(3491), &C::PsatVsT),
      MakeMemberMeta<C, double>(label(3482), &C::MaxManifoldPressure),
      MakeMemberMeta<C, DPoPress>(ParenLabel(label(3582), label(3462)), &C::DerivedTemperaturePo),
  }, label(8680));
}

[[maybe_unused]] const bool g_poAndTMeta = (PoAndTDC::RegisterMeta(), true);
