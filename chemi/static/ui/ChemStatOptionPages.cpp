#include "chemi/static/ui/ChemStatOptionPages.h"

#include <algorithm>
#include <cmath>

#include "chemi/static/AnalysisOptions.h"
#include "chemi/static/ChemStatAnalysisConditions.h"
#include "chemi/static/StatChemQuantities.h"
#include "chemi/static/ui/ChemStatConditionsEditor.h"
#include "core/FormatText.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/HrxHub.h"
#include "documents/SubsetOptions.h"
#include "adsorptive/ui/AdsorptiveCombos.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/GasAdsQuantities.h"
#include "gasads/ui/CondSubPages.h"
#include "platform/ui/DialogTemplate.h"

using NChemStat::CDosingOptions;
using NChemStat::CEquilibrationOptions;
using NChemStat::CFreeSpaceOptions;
using NChemStat::CTemperatureOptions;
using NChemStat::CTerminationOptions;

namespace {

// The page's title from its template's caption, else the record's word for it.
void TitleFromTemplate(CQdEditor& page, int templateId, unsigned fallback) {
  const auto form = plat::FindDialogTemplate(templateId);
  page.SetTitle(form && !form->caption.empty() ? CStr(form->caption) : CStr(fallback));
}

// The models whose gas lists carry no extra entry.
constexpr int kOptTermGasListExtra = 8196;

const CFmtNum& PressureFormat() {
  static const DTargetPressure p;
  return p.GetFmt();
}

const CFmtNum& IntervalFormat() {
  static const UIEquilibrationInterval i;
  return i.GetFmt();
}

// A target pressure typed in the user's unit. A bound shown in another unit
// reads back a hair beyond itself (900 mmHg shown as kPa and read again):
// such a value is the bound.
double ParseTarget(const CStr& text) {
  DTargetPressure p;
  p.SetFromText(text);
  const double v = p.GetValue();
  const CFmtNum& f = PressureFormat();
  const double slack = 1e-6 * std::max(1.0, std::fabs(f.maximum));
  if (v > f.maximum && v <= f.maximum + slack) return f.maximum;
  if (v < f.minimum && v >= f.minimum - 1e-6 * std::max(1e-9, std::fabs(f.minimum))) return f.minimum;
  return v;
}

}  // namespace

// ---------------------------------------------------------------------------

int CDosingEditor::TemplateFor(const CAnalysisConditions& c) {
  const CSubsetOptions& o = c.GetSubsetOptions();
  if (o.IsOn(CDosingOptions::kOptDoseDelay)) return IDD_DELAY;
  if (o.IsOn(CDosingOptions::kOptMaxIncrement)) return IDD_INCREMENT;
  return IDD_PLAIN;
}

CDosingEditor::CDosingEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file)
    : CQdEditor(TemplateFor(conditions), frame, &conditions.dosing, file), dosing_(conditions.dosing) {
  const uint16_t mask = conditions.GetStatusMask();
  const CSubsetOptions& o = conditions.GetSubsetOptions();
  std::vector<CQdField*> fields;
  fields.push_back(AddNumericEditField(IDC_ABS_TOLERANCE, dosing_.absoluteTolerance, 11630, 11631));
  fields.push_back(AddNumericEditField(IDC_REL_TOLERANCE, dosing_.relativeTolerance, 11633, 11634));
  const bool increment = o.IsOn(CDosingOptions::kOptMaxIncrement);
  const bool delay = o.IsOn(CDosingOptions::kOptDoseDelay);
  if (increment) {
    CQdCheckField* on = AddShortCheckField(reinterpret_cast<short&>(dosing_.maxVolumeIncrementFlag), IDC_MAX_SWITCH);
    CQdField* value = AddNumericEditField(IDC_MAX_INCREMENT, dosing_.maxVolumeIncrement, 142, 143);
    if (on && value) on->EnableWhenChecked(value, false);
    fields.push_back(on);
    fields.push_back(value);
  }
  if (increment || delay) {
    CQdCheckField* low = AddShortCheckField(reinterpret_cast<short&>(dosing_.lowPressureDosing), IDC_LOW_SWITCH);
    fields.push_back(low);
    CQdField* dose = AddNumericEditField(IDC_DOSE, dosing_.doseIncrement, 146, 147);
    fields.push_back(dose);
    if (low && dose) low->EnableWhenChecked(dose, false);
    if (delay) {
      CQdField* wait = AddNumericEditField(IDC_DOSE_DELAY, dosing_.doseDelay, 149, 150);
      fields.push_back(wait);
      if (low && wait) low->EnableWhenChecked(wait, false);
    }
  }
  if (o.IsOn(CDosingOptions::kOptDelays)) {
    fields.push_back(AddNumericEditField(IDC_FIRST_DELAY, dosing_.firstDelay, 11642, 11643));
    fields.push_back(AddNumericEditField(IDC_SECOND_DELAY, dosing_.secondDelay, 11645, 11646));
  }
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  InitFields();
  TitleFromTemplate(*this, TemplateFor(conditions), CDosingOptions::IDS_TITLE);
}

bool CDosingEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (dosing_.GetSubsetOptions().IsOn(CDosingOptions::kOptDelays))
    for (int id : {11604, 11605, 11606}) ShowField(id, false);
  RefreshSampleStatus(false);
  return ok;
}

// ---------------------------------------------------------------------------

CChemStatEquilGrid::CChemStatEquilGrid(CQdEditorBase* parent, int gridId, CEquilibrationOptions& options)
    : CQdGridSubEditor(parent, gridId), options_(options) {}

void CChemStatEquilGrid::DefineColumns() {
  SetRowLimits(1, CEquilibrationOptions::kMaxRows);
  const CFmtNum& p = PressureFormat();
  // The second heading names the pressure unit chosen for gas pressures.
  CStr second;
  switch (UnitSelection_GasPressure()->GetCurrent()) {
    case 32: second = CStr(13190u); break;
    case 33: second = CStr(13191u); break;
    case 34: second = CStr(13189u); break;
    default: break;
  }
  AddGridNumericColumn(0, FormatTextWith(CStr(CEquilibrationEditor::IDS_PRESSURE), p.units.GetLabel()), second, p);
  AddGridNumericColumn(1, CStr(CEquilibrationEditor::IDS_INTERVAL), CStr(CEquilibrationEditor::IDS_INTERVAL + 1),
                       IntervalFormat(), true);
  for (int c = 1; c <= 2; ++c) SetColumnWidth(c, 12);
  SetRowButtons(CEquilibrationEditor::IDC_INSERT, CEquilibrationEditor::IDC_DELETE, CEquilibrationEditor::IDC_CLEAR,
                CEquilibrationEditor::IDC_APPEND);
  FillGrid();
}

void CChemStatEquilGrid::FillRow(int row) {
  CQdGridField* g = GetGrid();
  if (!g || row < 0 || row >= options_.count) return;
  const NChemStat::SEquilibrationRow& r = options_.rows[static_cast<size_t>(row)];
  const double v[2] = {r.targetPressure, static_cast<double>(r.interval)};
  for (int c = 0; c < 2; ++c)
    if (auto* cell = dynamic_cast<CQdNumericGridCell*>(g->GetProgramCell(row + 1, c + 1))) {
      cell->value = v[c];
      cell->RefreshText(*g, row + 1, c + 1);
      g->SetCellValidState(row + 1, c + 1, true, true);
    }
  SetRowHeader(row);
  g->UpdateErrorMark();
}

void CChemStatEquilGrid::FillGrid() {
  CQdGridField* g = GetGrid();
  if (!g) return;
  if (options_.count == 0 || options_.count > CEquilibrationOptions::kMaxRows) ResetRows(options_);
  g->SetGridRowCount(1);
  AddRows(options_.count);
  for (int r = 0; r < options_.count; ++r) FillRow(r);
  g->RestoreFocusCell();
}

bool CChemStatEquilGrid::ValidateCellHook(int row, int col, const CStr& text) {
  if (row >= options_.count) return true;
  CStr t = text;
  t.Trim();
  if (col == 1) {
    UIEquilibrationInterval v;
    v.SetFromText(t);
    // The value and both limits compared after passing through the format.
    using TInterval = TFormattedNumeric<unsigned short>;
    const CFmtNum& f = IntervalFormat();
    const double shown = TInterval::ToDisplayedValue(f, v.GetValue());
    return t.ToUtf8().find_first_not_of("0123456789") == std::string::npos && !t.IsEmpty() &&
           shown >= TInterval::ToDisplayedValue(f, static_cast<unsigned short>(f.minimum)) &&
           shown <= TInterval::ToDisplayedValue(f, static_cast<unsigned short>(f.maximum));
  }
  if (col != 0) return false;
  const double v = ParseTarget(t);
  const size_t r = static_cast<size_t>(row);
  if (!PressureFormat().IsInRange(v)) return false;
  if (row > 0 && !(v > options_.rows[r - 1].targetPressure)) return false;
  if (row + 1 < options_.count && !(v < options_.rows[r + 1].targetPressure)) return false;
  options_.rows[r].targetPressure = v;
  return true;
}

void CChemStatEquilGrid::StoreCellValue(int row, int col, const CStr& text) {
  if (row < 0 || row >= options_.count) return;
  CStr t = text;
  t.Trim();
  NChemStat::SEquilibrationRow& r = options_.rows[static_cast<size_t>(row)];
  if (col == 0) {
    r.targetPressure = ParseTarget(t);
  } else if (col == 1) {
    const std::string s = t.ToUtf8();
    if (s.empty() || s.find_first_not_of("0123456789") != std::string::npos || s.size() > 5) {
      r.interval = 5;
    } else {
      const unsigned long v = std::stoul(s);
      r.interval = v > 65535 ? 5 : static_cast<uint16_t>(
                                       std::clamp<unsigned long>(v, static_cast<unsigned long>(IntervalFormat().minimum),
                                                                 static_cast<unsigned long>(IntervalFormat().maximum)));
    }
  }
}

bool CChemStatEquilGrid::InsertRow(CEquilibrationOptions& o, int r) {
  if (o.count >= CEquilibrationOptions::kMaxRows || r < 0 || r >= o.count) return false;
  for (int i = o.count; i > r; --i) o.rows[static_cast<size_t>(i)] = o.rows[static_cast<size_t>(i - 1)];
  const double before = r > 0 ? o.rows[static_cast<size_t>(r - 1)].targetPressure : 0.0;
  o.rows[static_cast<size_t>(r)].targetPressure = (before + o.rows[static_cast<size_t>(r + 1)].targetPressure) / 2;
  ++o.count;
  return true;
}

bool CChemStatEquilGrid::AppendRow(CEquilibrationOptions& o) {
  if (o.count >= CEquilibrationOptions::kMaxRows) return false;
  if (o.count == 0) {
    ResetRows(o);
    return true;
  }
  const double top = PressureFormat().maximum;
  const NChemStat::SEquilibrationRow last = o.rows[static_cast<size_t>(o.count - 1)];
  if (last.targetPressure >= top) return false;
  const double previous = o.count > 1 ? o.rows[static_cast<size_t>(o.count - 2)].targetPressure : 0.0;
  NChemStat::SEquilibrationRow next = last;
  next.targetPressure = std::min(top, last.targetPressure + (last.targetPressure - previous));
  o.rows[o.count] = next;
  ++o.count;
  return true;
}

void CChemStatEquilGrid::ResetRows(CEquilibrationOptions& o) {
  o.count = 1;
  o.rows[0].interval = static_cast<uint16_t>(IntervalFormat().defaultValue);
  o.rows[0].targetPressure = PressureFormat().maximum;
}

bool CChemStatEquilGrid::CanInsertRow(int row) {
  if (!InsertRow(options_, row)) return false;
  if (!CQdGridSubEditor::InsertDataRow(row)) {
    // The grid took no row: the table goes back as it was.
    for (int i = row; i + 1 < options_.count; ++i)
      options_.rows[static_cast<size_t>(i)] = options_.rows[static_cast<size_t>(i + 1)];
    --options_.count;
    return false;
  }
  for (int r = row; r < options_.count; ++r) FillRow(r);
  return true;
}

bool CChemStatEquilGrid::AppendDataRow() {
  const uint16_t before = options_.count;
  if (before == 0) {
    ResetRows(options_);
    FillGrid();
    return true;
  }
  if (!AppendRow(options_)) return false;
  if (!CQdGridSubEditor::AppendDataRow()) {
    options_.count = before;
    return false;
  }
  FillRow(options_.count - 1);
  return true;
}

bool CChemStatEquilGrid::CanDeleteRow(int row) {
  if (row < 0 || row >= options_.count) return false;
  if (options_.count <= 1) {
    ResetRows(options_);
    FillGrid();
    return false;
  }
  if (!CQdGridSubEditor::DeleteDataRow(row)) return false;
  for (int i = row; i + 1 < options_.count; ++i)
    options_.rows[static_cast<size_t>(i)] = options_.rows[static_cast<size_t>(i + 1)];
  --options_.count;
  for (int r = row; r < options_.count; ++r) FillRow(r);
  return true;
}

void CChemStatEquilGrid::ClearRows() {
  ResetRows(options_);
  FillGrid();
}

// ---------------------------------------------------------------------------

CEquilibrationEditor::CEquilibrationEditor(CAnalysisConditions& conditions, CContainer* frame, const CFileSpec& file)
    : CQdEditor(IDD_TEMPLATE, frame, &conditions.equilibration, file), conditions_(conditions) {
  grid_ = new CChemStatEquilGrid(this, IDC_GRID, conditions_.equilibration);
  AddSubEditor(grid_);
  InitFields();
  TitleFromTemplate(*this, IDD_TEMPLATE, CEquilibrationOptions::IDS_TITLE);
}

bool CEquilibrationEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  RefreshSampleStatus(false);
  return ok;
}

bool CEquilibrationEditor::GridLocked(SampleStatus status, const CSubsetOptions& options) {
  return status == 1 || status == SAMPLE_STATUS_ENTERED ||
         (status == SAMPLE_STATUS_UNFINISHED && options.IsOn(CAnalysisConditions::kOptStatusMask5));
}

void CEquilibrationEditor::RefreshSampleStatus(bool keepOthers) {
  CQdEditor::RefreshSampleStatus(keepOthers);
  ApplyGridStatus(ChemStatPageStatus(*this));
}

void CEquilibrationEditor::OnEditDisableNotify(const CHrxKey& key, SampleStatus status) {
  CQdEditor::OnEditDisableNotify(key, status);
  if (!GetKey().IsNull() && key == GetKey()) ApplyGridStatus(status);
}

void CEquilibrationEditor::ApplyGridStatus(SampleStatus status) {
  if (!grid_) return;
  const bool locked = GridLocked(status, conditions_.GetSubsetOptions());
  if (locked) grid_->DisableAll();
  else if (gridLocked_) grid_->EnableAll();
  gridLocked_ = locked;
}

// ---------------------------------------------------------------------------

CTemperatureEditor::CTemperatureEditor(CAnalysisConditions& conditions, CContainer* frame,
                                                       const CFileSpec& file)
    : CQdEditor(IDD_TEMPLATE, frame, &conditions.temperature, file), options_(conditions.temperature) {
  const uint16_t mask = conditions.GetStatusMask();
  const double maximum = conditions.GetMaxTaskTemperature();
  const double minimum = options_.firstTemperature.GetFmt().minimum;
  const bool second = options_.GetSubsetOptions().IsOn(CTemperatureOptions::kOptSecondTemperature);
  if (!second) options_.mode = 0;
  std::vector<CQdField*> fields;
  CQdRadioField* mode = AddRadioField(reinterpret_cast<short&>(options_.mode), IDC_RAMP, IDC_SECOND);
  fields.push_back(mode);
  CQdNumericEditField<double>* first = AddNumericEditField(IDC_FIRST_TEMPERATURE, options_.firstTemperature, 14402, 14404);
  if (first) first->SetRange(minimum, maximum);
  fields.push_back(first);
  fields.push_back(AddNumericEditField(IDC_HEATING_RATE, options_.heatingRate, 14405, 14407));
  CQdField* text = AddStaticField(IDC_SECOND_TEXT, CStr());
  fields.push_back(text);
  CQdNumericEditField<double>* last =
      AddNumericEditField(IDC_SECOND_TEMPERATURE, options_.secondTemperature, 14409, 14411);
  if (last) last->SetRange(minimum, maximum);
  fields.push_back(last);
  if (mode) {
    if (text) mode->EnableWhenSelected(text, IDC_SECOND, false);
    if (last) mode->EnableWhenSelected(last, IDC_SECOND, false);
  }
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  InitFields();
  TitleFromTemplate(*this, IDD_TEMPLATE, CTemperatureOptions::IDS_TITLE);
}

bool CTemperatureEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (!options_.GetSubsetOptions().IsOn(CTemperatureOptions::kOptSecondTemperature))
    for (int id : {static_cast<int>(IDC_RAMP), static_cast<int>(IDC_SECOND), static_cast<int>(IDC_SECOND_TEXT),
                   static_cast<int>(IDC_SECOND_TEMPERATURE), 14409, 14411})
      ShowField(id, false);
  RefreshSampleStatus(false);
  return ok;
}

// ---------------------------------------------------------------------------

CFreeSpaceEditor::CFreeSpaceEditor(CAnalysisConditions& conditions, CContainer* frame,
                                                   const CFileSpec& file)
    : CQdEditor(IDD_TEMPLATE, frame, &conditions.freeSpace, file), options_(conditions.freeSpace) {
  const uint16_t mask = conditions.GetStatusMask();
  std::vector<CQdField*> fields;
  CQdRadioField* mode = AddRadioField(reinterpret_cast<short&>(options_.mode), IDC_ENTERED, IDC_SECOND_ENTERED);
  fields.push_back(mode);
  struct SValue {
    int id, label, unit;
    TFormattedNumeric<double>* value;
    int button;
  } values[] = {
      {IDC_VALUE_1, 107, 108, &options_.value1, IDC_ENTERED},
      {IDC_VALUE_2, 113, 115, &options_.value2, IDC_ENTERED},
      {IDC_TIME, 616, 617, &options_.time, IDC_ENTERED},
      {IDC_VALUE_3, 104, 105, &options_.value3, IDC_SECOND_ENTERED},
      {IDC_VALUE_4, 116, 118, &options_.value4, IDC_SECOND_ENTERED},
  };
  for (const SValue& v : values) {
    CQdField* f = AddNumericEditField(v.id, *v.value, v.label, v.unit);
    if (f && mode) mode->EnableWhenSelected(f, v.button, false);
    fields.push_back(f);
  }
  for (CQdField* f : fields)
    if (f) AddStatusField(f, mask);
  InitFields();
  TitleFromTemplate(*this, IDD_TEMPLATE, CFreeSpaceOptions::IDS_TITLE);
}

bool CFreeSpaceEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  const CSubsetOptions& o = options_.GetSubsetOptions();
  if (!o.IsOn(CFreeSpaceOptions::kOptTime))
    for (int id : {static_cast<int>(IDC_TIME), 616, 617}) ShowField(id, false);
  if (!o.IsOn(CFreeSpaceOptions::kOptSecondValues))
    for (int id : {static_cast<int>(IDC_VALUE_2), 113, 115, static_cast<int>(IDC_VALUE_4), 116, 118})
      ShowField(id, false);
  RefreshSampleStatus(false);
  return ok;
}

// ---------------------------------------------------------------------------

CTerminationEditor::CTerminationEditor(CAnalysisConditions& conditions, CContainer* frame,
                                                       const CFileSpec& file)
    : CQdEditor(IDD_TEMPLATE, frame, &conditions.termination, file),
      conditions_(conditions),
      options_(conditions.termination) {
  const uint16_t mask = conditions.GetStatusMask();
  CQdCheckField* backfill = AddShortCheckField(reinterpret_cast<short&>(options_.backfill), IDC_BACKFILL);
  if (backfill) AddStatusField(backfill, mask);
  // The gas follows the backfill switch; both stay fixed while the sample
  // holds any analysis state (mask 7 whatever the model).
  CQdField* label = AddStaticField(IDC_GAS_LABEL, CStr());
  CLocalAdsorptiveCombo* combo = NCondPages::AddLocalAdsorptiveCombo(*this, IDC_GAS, conditions_.termBackfillAdsorptive.get());
  // Blends only on the models that can dose them.
  if (combo && !options_.GetSubsetOptions().IsOn(kOptTermGasListExtra)) combo->AddAttributeFilter(10, CStr(u"0"), true);
  gas_ = combo;
  for (CQdField* f : {label, static_cast<CQdField*>(combo)})
    if (f) AddStatusField(f, 7);
  if (backfill && label) backfill->EnableWhenChecked(label, false);
  // The gas follows the switch only while the sample's state leaves it
  // editable: a rule of its own would unlock the combo the status locked.
  if (backfill)
    backfill->GetClickedServer().AddHandler(SEventRegistration{0, 0,
                                                               [this](zEvent*) {
                                                                 FollowBackfill();
                                                                 return 1;
                                                               },
                                                               kEventClicked, this});
  if (CQdCheckField* second = AddShortCheckField(reinterpret_cast<short&>(options_.secondFlag), IDC_SECOND))
    AddStatusField(second, mask);
  InitFields();
  TitleFromTemplate(*this, IDD_TEMPLATE, CTerminationOptions::IDS_TITLE);
}

bool CTerminationEditor::InitFields() {
  const bool ok = CQdEditor::InitFields();
  if (!options_.GetSubsetOptions().IsOn(CTerminationOptions::kOptBackfillGas))
    for (int id : {static_cast<int>(IDC_GAS_LABEL), static_cast<int>(IDC_GAS)}) ShowField(id, false);
  RefreshSampleStatus(false);
  FollowBackfill();
  return ok;
}

void CTerminationEditor::FollowBackfill() {
  if (!gas_) return;
  CHrxHub* hub = CHrxHub::Get();
  SampleStatus status = 0;
  if (hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) status = r.status;
  }
  // The combo's own status mask is 7: any of those bits keeps it as the
  // status left it.
  if ((status & 7) != 0) return;
  gas_->Enable(options_.backfill != 0);
}

void CTerminationEditor::RevertData() {
  CQdEditor::RevertData();
  if (gas_) gas_->ParseEntries();
}

void FitChemStatChildToPage(CContainer& window) { window.GrowToShowPage(window.GetActivePageIndex(), {1100, 760}); }
