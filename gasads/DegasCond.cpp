#include "gasads/DegasCond.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/FileManager.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "gasads/GasAdsRecordHolders.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportTables.h"

namespace NDegasCond {
unsigned BackfillTypeLabel(uint16_t type) {
  switch (type) {
    case BackfillGas0: return IDS_DEGAS_GAS_NAME0;
    case BackfillGas1: return IDS_DEGAS_GAS_NAME1;
    default: return IDS_DEGAS_DEFAULT_LABEL;
  }
}
}  // namespace NDegasCond

uint16_t UnitTypeFromOptions(const CSubsetOptions& o) {
  const bool steps = o.IsOn(kOptionDegasSteps), ovk = o.IsOn(kOptionDegasOvk);
  if (steps && ovk) return DegasUnitOvkSteps;
  if (ovk) return DegasUnitOvk;
  if (steps) return DegasUnitPrep;
  return DegasUnitDravelt;
}

TFormattedNumeric<double> MakeEvacRampRate(const CSubsetOptions& o) {
  if (o.IsOn(kOptionDegasOvk)) return TFormattedNumeric<double>(&OvkRampRateFmt(), 0.0);
  if (o.IsOn(kOptionDegasSteps)) return TFormattedNumeric<double>(&PrepRampRateFmt(), 0.0);
  return TFormattedNumeric<double>(&DraveltRampRateFmt(), 0.0);
}

namespace {

// A number shown in its format that exports still write as a number.
CFormattedText NumberCell(const CFmtNum& fmt, double internal) {
  CFormattedText t(CStr(u"{%0-v%}"));
  t.AddValue(&fmt, internal);
  return t;
}

// A quantity copied with its descriptor (plain assignment keeps the target's).
void CopyWithFormat(TFormattedNumeric<double>& to, const TFormattedNumeric<double>& from) {
  std::destroy_at(&to);
  std::construct_at(&to, from);
}

const CFmtNum& VacuumSetPointFmt(const CSubsetOptions& o) {
  return o.IsOn(kOptionDegasCoarsePressure) ? DegasPressureCoarseFmt() : DegasPressureFineFmt();
}

}  // namespace

CDegasCond::CDegasCond(const CFileSpec& spec, EHrxState state, EFMDataID typeId)
    : CCoordSubset(spec, state, false),
      EvacRampRate(&DraveltRampRateFmt(), 0.0),
      VacuumSetPoint(&DegasPressureFineFmt(), 0.0),
      typeId_(typeId) {
  Construct();
}

CDegasCond::CDegasCond(CCoordSubset* parent, EFMDataID typeId)
    : CCoordSubset(parent),
      EvacRampRate(&DraveltRampRateFmt(), 0.0),
      VacuumSetPoint(&DegasPressureFineFmt(), 0.0),
      typeId_(typeId) {
  Construct();
}

CDegasCond::~CDegasCond() = default;

void CDegasCond::Construct() {
  const CSubsetOptions& o = GetSubsetOptions();
  UnitType = UnitTypeFromOptions(o);
  Steps = std::make_unique<CDegasTable>(UnitType);
  CopyWithFormat(EvacRampRate, MakeEvacRampRate(o));
  const CFmtNum& vac = VacuumSetPointFmt(o);
  CopyWithFormat(VacuumSetPoint, TFormattedNumeric<double>(&vac, vac.defaultValue));
  Backfill = 0;
  BackfillGas = 0;
  Reset();  // what a record without a file, or a file without it, shows
  if (GetParent()) {
    RegisterKey();
    ReadFromFile(GetSubsetFile());
  } else {
    Register();  // reads the record, or resets it when that fails
  }
}

CDegasCond& CDegasCond::operator=(const CDegasCond& o) {
  if (this == &o) return *this;
  Description = o.Description;
  UnitType = o.UnitType;
  *Steps = *o.Steps;
  CopyWithFormat(EvacRampRate, o.EvacRampRate);
  EvacTempTarget = o.EvacTempTarget;
  EvacRate = o.EvacRate;
  UnrestrictedEvacPressure = o.UnrestrictedEvacPressure;
  CopyWithFormat(VacuumSetPoint, o.VacuumSetPoint);
  EvacTime = o.EvacTime;
  HeatRampRate = o.HeatRampRate;
  HeatTempTarget = o.HeatTempTarget;
  SoakTime = o.SoakTime;
  HoldPressure = o.HoldPressure;
  Backfill = o.Backfill;
  BackfillGas = o.BackfillGas;
  return *this;
}

void CDegasCond::ResetQuantities() {
  EvacRampRate = TFormattedNumeric<double>(&EvacRampRate.GetFmt(), EvacRampRate.GetFmt().defaultValue);
  EvacTempTarget = DOvkTempTarget();
  EvacRate = DOvkEvacRate();
  UnrestrictedEvacPressure = DOvkUnresEvac();
  VacuumSetPoint = TFormattedNumeric<double>(&VacuumSetPoint.GetFmt(), VacuumSetPoint.GetFmt().defaultValue);
  EvacTime = DOvkEvacTime();
  HeatRampRate = DPrepRampRate();
  HeatTempTarget = DOvkTempTarget();
  SoakTime = UISoakTime();
  HoldPressure = DOvkHoldPress();
}

void CDegasCond::Reset() {
  Description = CStr(IDS_DEGAS_NEW_NAME);
  Steps->Reset();
  ResetQuantities();
  Backfill = 1;
  BackfillGas = 0;
}

bool CDegasCond::Read(std::istream& is) {
  const uint8_t v = GetStoredVersion();
  if (v == 1) Reset();
  auto f64 = [&is](TFormattedNumeric<double>& q) {
    double d = 0;
    if (!zad::ReadLE(is, d)) return false;
    q = TFormattedNumeric<double>(&q.GetFmt(), d);
    return true;
  };
  auto u16 = [&is](uint16_t& x) { return zad::ReadLE(is, x); };
  auto body = [&]() -> bool {
    if (v > 1) {
      if (v <= 4) Description.ReadAnsi(is, 51);
      else Description.Read(is);
      if (!is || !Steps->Load(is)) return false;
    }
    if (v <= 2) {
      ResetQuantities();
      UnitType = DegasUnitDravelt;
      Backfill = 1;
      BackfillGas = 0;
      return true;
    }
    if (v <= 7) {
      uint16_t formerType = 0;
      if (!u16(formerType)) return false;
    }
    if (!f64(EvacRampRate) || !f64(EvacTempTarget) || !f64(EvacRate) || !f64(UnrestrictedEvacPressure)) return false;
    if (v >= 6) {
      if (!f64(VacuumSetPoint)) return false;
    } else {
      // Stored in set-point units (a thousandth of the pressure unit).
      double d = 0;
      if (!zad::ReadLE(is, d)) return false;
      const CFmtNum& f = VacuumSetPoint.GetFmt();
      double p = d * 0.001;
      if (f.IsInRange(p)) p = std::clamp(p, f.minimum, f.maximum);
      VacuumSetPoint = TFormattedNumeric<double>(&f, p);
    }
    if (!f64(EvacTime) || !f64(HeatRampRate) || !f64(HeatTempTarget)) return false;
    uint16_t t = 0;
    if (!u16(t)) return false;
    SoakTime = UISoakTime(t);
    if (!f64(HoldPressure) || !u16(Backfill)) return false;
    if (v >= 4) {
      if (!u16(BackfillGas)) return false;
    } else {
      BackfillGas = 0;
    }
    if (v == 6) {
      uint16_t skipped[2] = {};
      if (!u16(skipped[0]) || !u16(skipped[1])) return false;
    }
    return true;
  };
  if (!body()) return false;
  if (Steps->GetCount() == 0) {
    // One step made from the single-step settings. The temperature is cut
    // to whole degrees in the stored unit, so that the file reads the same
    // whatever unit the user shows temperatures in.
    CDegasTableEntry step;
    step.Reset();
    const double whole = std::isnan(HeatTempTarget.GetValue()) ? SoakTempFmt().defaultValue
                                                               : std::clamp(std::trunc(HeatTempTarget.GetValue()), 0.0, 65535.0);
    step.SoakTemp = DSoakTemp(ClampSoakTemp(whole));
    step.DraveltRampRate = DDraveltRampRate(HeatRampRate.GetValue());
    step.OvkRampRate = DOvkRampRate(HeatRampRate.GetValue());
    step.SoakTime = SoakTime;
    Steps->Insert(step, 0);
  }
  return !is.fail() && !is.bad();
}

bool CDegasCond::Write(std::ostream& os) {
  Description.Write(os);
  Steps->Save(os);
  for (const TFormattedNumeric<double>* q : {static_cast<const TFormattedNumeric<double>*>(&EvacRampRate),
                                             static_cast<const TFormattedNumeric<double>*>(&EvacTempTarget),
                                             static_cast<const TFormattedNumeric<double>*>(&EvacRate),
                                             static_cast<const TFormattedNumeric<double>*>(&UnrestrictedEvacPressure),
                                             static_cast<const TFormattedNumeric<double>*>(&VacuumSetPoint),
                                             static_cast<const TFormattedNumeric<double>*>(&EvacTime),
                                             static_cast<const TFormattedNumeric<double>*>(&HeatRampRate),
                                             static_cast<const TFormattedNumeric<double>*>(&HeatTempTarget)})
    zad::WriteLE(os, q->GetValue());
  zad::WriteLE(os, SoakTime.GetValue());
  zad::WriteLE(os, HoldPressure.GetValue());
  zad::WriteLE(os, Backfill);
  zad::WriteLE(os, BackfillGas);
  return static_cast<bool>(os);
}

uint16_t CDegasCond::ReadFromFile(CSubsetFile* file) {
  readFromFile_ = false;
  if (!IsValid() || !file) return 0;
  // A sample without degas conditions (a new one) shows the defaults.
  if (!FileHasSubset(file, GetTypeId())) {
    Reset();
    return 1;
  }
  const uint16_t r = CCoordSubset::ReadFromFile(file);
  readFromFile_ = r != 0;
  return r;
}

namespace {
CDegasCond::EditorPageFactory& PageFactory() {
  static CDegasCond::EditorPageFactory f;
  return f;
}
}  // namespace

void CDegasCond::SetEditorPageFactory(EditorPageFactory factory) { PageFactory() = std::move(factory); }

bool CDegasCond::CreateEditorPage(plat::Window* parent) {
  return PageFactory() && PageFactory()(*this, GetDialogTemplate(), parent);
}

int CDegasCond::WriteToFile(CSubsetFile* file) {
  const int r = CCoordSubset::WriteToFile(file);
  if (GetParent()) return r;
  // A body that failed leaves the file's header as it was too; the save
  // around it then keeps the old content.
  if (!r || !file) return 0;
  CFileManager* fm = CFileManager::Get();
  file->SetAttribute(FATTR_APP_NAME, fm ? fm->GetAppName(GetTypeId()) : CStr());
  file->SetAttribute(FATTR_VERSION, CStr(u"V01.00"));
  file->SetAttribute(FATTR_KIND, CStr(u"DgCond"));
  file->SetAttribute(FATTR_SAMPLE_ID, Description);
  file->SetAttribute(FATTR_STATUS, CStr(u"8"));
  file->Flush();
  return r;
}

bool CDegasCond::IsOptionOn(int id) const { return GetSubsetOptions().IsOn(id); }

TFormattedNumeric<double> CDegasCond::GetStepSetting(uint16_t n) const {
  return Steps->EntryAt(n).RampRateFor(UnitType);
}

uint16_t CDegasCond::GetBackfillTextId() const {
  if (!IsOptionOn(kOptionDegasSteps)) return Backfill ? CReportOptionsTable::IDS_YES : CReportOptionsTable::IDS_NO;
  if (!Backfill) return CReportOptionsTable::IDS_NO;
  return BackfillGas == 0 ? IDS_DEGAS_BACKFILL_GAS0 : IDS_DEGAS_BACKFILL_GAS1;
}

bool CDegasCond::IsCospVariant() const {
  if (IsOptionOn(kOptionDegasCosp)) return true;
  CSubsetFile* file = GetSubsetFile();
  return file && file->GetAttribute(FATTR_SECOND_NAME) == CStr(u"Cosp");
}

EDegasLayout CDegasCond::GetLayout() const {
  if (!IsOptionOn(kOptionDegasSteps)) return EDegasLayout::SingleStep;
  if (IsOptionOn(kOptionDegasOvk)) return EDegasLayout::StepsWithEvacuation;
  return IsCospVariant() ? EDegasLayout::StepsOnly : EDegasLayout::StepsCombinedEvacuation;
}

unsigned CDegasCond::GetDialogTemplate() const {
  switch (GetLayout()) {
    case EDegasLayout::SingleStep: return IDD_DEGAS_SINGLE_STEP;
    case EDegasLayout::StepsWithEvacuation: return IDD_DEGAS_STEPS_EVAC;
    case EDegasLayout::StepsCombinedEvacuation: return IDD_DEGAS_COMBINED;
    case EDegasLayout::StepsOnly: return IDD_DEGAS_STEPS_ONLY;
  }
  return IDD_DEGAS_SINGLE_STEP;
}

// ---------------------------------------------------------------------------
// Report

CReportItem* CDegasCond::AddReportTable(CReportModel* model, CReportItem* anchor) {
  auto* item = dynamic_cast<CReportDataItemBase*>(anchor);
  CReportPageData* page = item ? dynamic_cast<CReportPageData*>(item->GetPage()) : nullptr;
  if (!page) page = dynamic_cast<CReportPageData*>(anchor);
  if (!page && model) page = model->AddPage(Description).get();
  CReportDataItemBase* last = AddReportTables(page, item, true);
  return last ? static_cast<CReportItem*>(last) : anchor;
}

CReportDataItemBase* CDegasCond::AddReportTables(CReportPageData* page, CReportDataItemBase* after, bool showLabels) {
  if (!page) return after;
  auto place = [&after](CReportOptionsTable& t) { after = t.GetItem(after); };
  {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr()), 75, 775);
    t->AddIdRow(IDS_DEGAS_DESCRIPTION_LABEL, Description);
    place(*t);
  }
  auto evacuation = [&] {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_DEGAS_EVAC_TITLE)), 75, 775);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_RAMP), EvacRampRate, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_TEMP), EvacTempTarget, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_RATE), EvacRate, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_UNRES_EVAC), UnrestrictedEvacPressure, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_VAC_SET), VacuumSetPoint, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_TIME), EvacTime, nullptr);
    place(*t);
  };
  auto heating = [&] {
    auto t = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(IDS_DEGAS_HEAT_TITLE)), 75, 775);
    AddReportValueRow(*t, CStr(IDS_DEGAS_HEAT_RAMP), HeatRampRate, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_HEAT_TEMP), HeatTempTarget, nullptr);
    t->AddIdRow(IDS_DEGAS_SOAK_TIME, SoakTime.Format());
    place(*t);
  };
  auto hold = [&] {
    auto t = CReportOptionsTable::CreateWithLabels(true, page, CFormattedText(CStr(IDS_DEGAS_HOLD_TITLE)), 75, 775);
    AddReportValueRow(*t, CStr(IDS_DEGAS_HOLD_PRESS), HoldPressure, nullptr);
    place(*t);
  };
  auto backfill = [&] {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_DEGAS_BACKFILL_TITLE)), 75, 775);
    t->AddIdIdRow(IDS_DEGAS_BACKFILL, GetBackfillTextId());
    place(*t);
  };
  auto combined = [&] {
    auto t = CReportOptionsTable::CreateWithLabels(showLabels, page, CFormattedText(CStr(IDS_DEGAS_COMBINED_TITLE)), 75, 775);
    t->AddIdIdRow(IDS_DEGAS_BACKFILL, GetBackfillTextId());
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_RATE), EvacRate, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_UNRES_EVAC), UnrestrictedEvacPressure, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_VAC_SET), VacuumSetPoint, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_TIME), EvacTime, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_RAMP), EvacRampRate, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_EVAC_TEMP), EvacTempTarget, nullptr);
    AddReportValueRow(*t, CStr(IDS_DEGAS_HOLD_PRESS), HoldPressure, nullptr);
    place(*t);
  };
  auto steps = [&] {
    auto t = CReportStdTable::CreateTitled(showLabels, page, CFormattedText(CStr(IDS_DEGAS_HEAT_TITLE)), 4, 75, 775);
    const CStr temp = EvacTempTarget.GetUnits().GetLabel();
    t->SetColumnTitle(0, CFormattedText(CStr(IDS_DEGAS_STEP_COL_NUMBER)));
    t->SetColumnTitle(1, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_TEMP), temp.ToWide())));
    t->SetColumnTitle(2, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_RATE), temp.ToWide())));
    t->SetColumnTitle(3, CFormattedText(FormatTextWith(CStr(IDS_DEGAS_STEP_COL_TIME), EvacTime.GetUnits().GetLabel().ToWide())));
    for (uint16_t c = 0; c < 4; ++c) t->RightAlignColumn(c);
    for (uint16_t i = 0; i < Steps->GetCount(); ++i) {
      const CDegasTableEntry& e = Steps->EntryAt(i);
      t->AddColumnFormattedText(0, NumberCell(GetPlainNumberFormat(0), i + 1));
      t->AddColumnFormattedText(1, NumberCell(e.SoakTemp.GetFmt(), e.SoakTemp.GetValue()));
      const auto rate = e.RampRateFor(UnitType);
      t->AddColumnFormattedText(2, NumberCell(rate.GetFmt(), rate.GetValue()));
      t->AddColumnFormattedText(3, NumberCell(e.SoakTime.GetFmt(), e.SoakTime.GetValue()));
    }
    after = t->GetItem(after);
  };
  switch (GetLayout()) {
    case EDegasLayout::SingleStep:
      evacuation();
      heating();
      hold();
      backfill();
      break;
    case EDegasLayout::StepsWithEvacuation:
      evacuation();
      steps();
      hold();
      backfill();
      break;
    case EDegasLayout::StepsCombinedEvacuation:
      combined();
      steps();
      break;
    case EDegasLayout::StepsOnly:
      steps();
      break;
  }
  return after;
}

// ---------------------------------------------------------------------------
// Reflection

void CDegasCond::RegisterMeta() {
  using C = CDegasCond;
  using NMeta::SMemberLabel;
  using Q = TFormattedNumeric<double>;
  auto label = [](unsigned id) { return SMemberLabel(static_cast<uint16_t>(id)); };
  NMeta::TextConv<uint16_t> gasName = [](const uint16_t& v) { return CStr(NDegasCond::BackfillTypeLabel(v)); };
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, CStr>(label(IDS_DEGAS_DESCRIPTION_LABEL), &C::Description),
      NMeta::MakeMemberMeta<C, std::unique_ptr<CDegasTable>>(label(IDS_META_DEGAS_TABLE), &C::Steps),
      NMeta::MakeMemberMeta<C, Q>(label(IDS_META_DEGAS_RAMP), &C::EvacRampRate),
      NMeta::MakeMemberMeta<C, DOvkTempTarget>(label(IDS_META_DEGAS_SOAK_TEMP), &C::EvacTempTarget),
      NMeta::MakeMemberMeta<C, DOvkEvacRate>(label(8667), &C::EvacRate),
      NMeta::MakeMemberMeta<C, DOvkUnresEvac>(label(8668), &C::UnrestrictedEvacPressure),
      NMeta::MakeMemberMeta<C, Q>(label(8670), &C::VacuumSetPoint),
      NMeta::MakeMemberMeta<C, DOvkEvacTime>(label(8672), &C::EvacTime),
      NMeta::MakeMemberMeta<C, DPrepRampRate>(label(IDS_META_DEGAS_RAMP), &C::HeatRampRate),
      NMeta::MakeMemberMeta<C, DOvkTempTarget>(label(IDS_META_DEGAS_SOAK_TEMP), &C::HeatTempTarget),
      NMeta::MakeMemberMeta<C, UISoakTime>(label(IDS_META_DEGAS_SOAK_TIME), &C::SoakTime),
      NMeta::MakeMemberMeta<C, DOvkHoldPress>(label(8674), &C::HoldPressure),
      NMeta::MakeMemberMeta<C, uint16_t>(label(8675), &C::Backfill),
      NMeta::MakeMemberMeta<C, uint16_t>(label(8676), &C::BackfillGas, gasName),
  });
}

namespace {
[[maybe_unused]] const bool g_degasCondMeta = (CDegasCond::RegisterMeta(), true);
}  // namespace

// ---------------------------------------------------------------------------
// Factories

CDegasCond* NewDegasCond(const CFileSpec& spec, EHrxState state) {
  return new CDegasCond(spec, state, DEGAS_COND_TYPE_ID);
}

void UseDegasCondRecord() {
  SGasAdsRecordFactories& f = GasAdsRecordFactories();
  f.degas = [](CCoordSubset* s) -> std::unique_ptr<CCoordSubset> { return std::make_unique<CDegasCond>(s); };
  f.degasCreator = [](const CFileSpec& spec, EHrxState state) -> CCoordSubset* { return NewDegasCond(spec, state); };
}
