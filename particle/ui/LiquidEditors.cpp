#include "particle/ui/LiquidEditors.h"

#include <algorithm>
#include <vector>

#include "documents/FileSubsystem.h"
#include "forms/ButtonField.h"
#include "forms/EditField.h"
#include "forms/EventServer.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "particle/LiquidProperties.h"
#include "particle/ui/RecordLoad.h"

namespace NPartlib {

namespace {

// A value beside a label with no unit text of its own: the value and its
// unit (the temperature and density at the cell temperature).
CStr WithUnit(const CFmtNum& format, double value) {
  const CStr unit = format.units.GetLabel();
  return unit.IsEmpty() ? format.Format(value) : format.Format(value) + CStr(u" ") + unit;
}

// Every liquid list open now, in the order they were made.
std::vector<CLiquidListSubEditor*>& LiquidLists() {
  static std::vector<CLiquidListSubEditor*> open;
  return open;
}

// Liquid files live in the folder of file type 11.
CFileSpec LiquidFolder() {
  CFileSpec folder;
  if (g_pFileSubsystem) folder.SetFolder(g_pFileSubsystem->GetFileTypeFolder(11));
  return folder;
}

constexpr uint16_t kLiquidStatusMask = 3;

}  // namespace

CStr XRayIntensityText(const CLiquidProperties& liquid) {
  return CStr(static_cast<unsigned>(liquid.IsXRayIntensityZero() ? IDS_XRAY_STANDARD : IDS_XRAY_HIGH));
}

// ---------------------------------------------------------------- fields

CDataFieldsSubEditor::CDataFieldsSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid,
                                           std::function<void()> onChange)
    : CSubEditor(editor), liquid_(liquid), onChange_(std::move(onChange)) {}

void CDataFieldsSubEditor::Changed() {
  if (onChange_) onChange_();
}

void CDataFieldsSubEditor::AddLiquidPropertyFields() {
  type_ = AddRadioField(reinterpret_cast<short&>(liquid_.PropertyType), IDC_LIQUID_FIXED, IDC_LIQUID_TABLE);
  auto* fixedViscosity = AddNumericEditField(IDC_LIQUID_FIXED_VISCOSITY, liquid_.FixedViscosity, 6698, 6699);
  auto* fixedDensity = AddNumericEditField(IDC_LIQUID_FIXED_DENSITY, liquid_.FixedDensity, 6701, 6702);
  std::vector<CQdField*> tableFields;
  for (int id : {6706, 6707, 6708}) tableFields.push_back(AddStaticField(id, CStr()));
  for (unsigned r = 0; r < 3; ++r)
    temperature_[r] = AddNumericEditField(kTemperatureIds[r], liquid_.Table[r].Temperature, r == 0 ? 6709 : 0,
                                          r == 0 ? 6710 : 0);
  for (unsigned r = 0; r < 3; ++r)
    viscosity_[r] =
        AddNumericEditField(kViscosityIds[r], liquid_.Table[r].Viscosity, r == 0 ? 6711 : 0, r == 0 ? 6712 : 0);
  for (unsigned r = 0; r < 3; ++r)
    density_[r] = AddNumericEditField(kDensityIds[r], liquid_.Table[r].Density, r == 0 ? 6713 : 0, r == 0 ? 6714 : 0);
  for (unsigned r = 0; r < 3; ++r) tableFields.insert(tableFields.end(), {temperature_[r], viscosity_[r], density_[r]});
  AddRadioField(reinterpret_cast<short&>(liquid_.XRayIntensity), IDC_LIQUID_XRAY_FIRST, IDC_LIQUID_XRAY_LAST);
  AddStaticField(6703, CStr());
  if (type_) {
    for (CQdField* f : {static_cast<CQdField*>(fixedViscosity), static_cast<CQdField*>(fixedDensity)})
      if (f) type_->EnableWhenSelected(f, IDC_LIQUID_FIXED, false);
    for (CQdField* f : tableFields)
      if (f) type_->EnableWhenSelected(f, IDC_LIQUID_TABLE, false);
  }
  firstFocus_ = liquid_.PropertyType != 0 ? static_cast<CQdField*>(temperature_[0])
                                          : static_cast<CQdField*>(fixedViscosity);
  const auto on = [this](CQdNumericEditField<double>* f, std::function<void()> action) {
    if (f)
      f->GetChangedServer().AddHandler(
          SEventRegistration{0, 0, [action](zEvent*) { return action(), 0; }, kEventChanged, this});
  };
  for (unsigned r = 0; r < 2; ++r) {
    on(temperature_[r], [this, r] { OnTemperatureChanged(r); });
    on(density_[r], [this, r] { OnDensityChanged(r); });
    on(viscosity_[r], [this, r] { OnViscosityChanged(r); });
  }
  // Every value the user changes tells the owner (the dialog's computed
  // values follow).
  if (type_)
    type_->GetClickedServer().AddHandler(
        SEventRegistration{0, 0, [this](zEvent*) { return Changed(), 1; }, kEventClicked, this});
  std::vector<CQdNumericEditField<double>*> watched{fixedViscosity, fixedDensity};
  for (unsigned r = 0; r < 3; ++r) watched.insert(watched.end(), {temperature_[r], viscosity_[r], density_[r]});
  for (auto* f : watched) on(f, [this] { Changed(); });
}

void CDataFieldsSubEditor::OnTemperatureChanged(unsigned row) {
  if (row > 1) return;
  DVedezeCellTemperature& here = liquid_.Table[row].Temperature;
  DVedezeCellTemperature& next = liquid_.Table[row + 1].Temperature;
  const CFmtNum& fmt = here.GetFmt();
  const double t = here.GetValue();
  if (CQdNumericEditField<double>* f = temperature_[row + 1]) f->SetRange(std::clamp(t, fmt.minimum, fmt.maximum), fmt.maximum);
  if (t >= next.GetValue() && t < fmt.maximum) next.SetValue(t);
  if (CQdNumericEditField<double>* f = temperature_[row + 1]) f->Load();
  if (row == 0) OnTemperatureChanged(1);
}

void CDataFieldsSubEditor::OnDensityChanged(unsigned row) {
  if (row > 1) return;
  DVedezeLiquidDensity& here = liquid_.Table[row].Density;
  DVedezeLiquidDensity& next = liquid_.Table[row + 1].Density;
  const CFmtNum& fmt = here.GetFmt();
  const double d = here.GetValue();
  if (CQdNumericEditField<double>* f = density_[row + 1]) f->SetRange(fmt.minimum, std::clamp(d, fmt.minimum, fmt.maximum));
  if (d >= fmt.minimum && d < next.GetValue()) next.SetValue(d);
  if (CQdNumericEditField<double>* f = density_[row + 1]) f->Load();
  if (row == 0) OnDensityChanged(1);
}

void CDataFieldsSubEditor::OnViscosityChanged(unsigned row) {
  // Viscosity falls as the temperature rises: a lower value typed lowers
  // the rows after it. The fields show the new values when next loaded.
  const double minimum = liquid_.Table[0].Viscosity.GetFmt().minimum;
  if (row == 0) {
    const double v = liquid_.Table[0].Viscosity.GetValue();
    if (v >= minimum && v < liquid_.Table[1].Viscosity.GetValue()) {
      liquid_.Table[1].Viscosity.SetValue(v);
      liquid_.Table[2].Viscosity.SetValue(v);
    }
  } else if (row == 1) {
    const double v = liquid_.Table[1].Viscosity.GetValue();
    if (v >= minimum && v < liquid_.Table[2].Viscosity.GetValue()) liquid_.Table[2].Viscosity.SetValue(v);
  }
}

// ---------------------------------------------------------------- dialog

CLiquidPropDialog::CLiquidPropDialog(plat::Window* parent, CLiquidProperties& liquid, bool readOnly, const CStr* text,
                                     const DVedezeCellTemperature* temperature)
    : CMessageFormDlg(parent, IDD_LIQUID_DETAILS, readOnly),
      liquid_(liquid),
      text_(text ? *text : CStr()),
      readOnly_(readOnly) {
  if (temperature) temperature_ = *temperature;
  TrackData(liquid_);
  fields_ = new CDataFieldsSubEditor(this, liquid_, [this] { UpdateComputedValues(); });
  fields_->AddLiquidPropertyFields();
  AddSubEditor(fields_);
  for (int id : {IDC_LIQUID_TITLE, IDC_LIQUID_GIVEN_TEXT, IDC_LIQUID_TEMPERATURE, IDC_LIQUID_DENSITY_AT,
                 IDC_LIQUID_VISCOSITY_AT, IDC_LIQUID_VISCOSITY_UNIT})
    AddField(new CQdStaticField(id));
  if (readOnly_) fields_->DisableAll();
}

bool CLiquidPropDialog::OnInitDialog() {
  const bool ok = CMessageFormDlg::OnInitDialog();
  // A read-only dialog shows the liquid as it is and changes nothing.
  if (readOnly_ && fields_) fields_->DisableAll();
  UpdateComputedValues();
  if (CQdField* f = FindField(IDC_LIQUID_TITLE)) f->SetText(liquid_.Name);
  if (CQdField* f = FindField(IDC_LIQUID_GIVEN_TEXT)) f->SetText(text_);
  if (CQdField* f = FindField(IDC_LIQUID_TEMPERATURE)) f->SetText(WithUnit(temperature_.GetFmt(), temperature_.GetValue()));
  return ok;
}

void CLiquidPropDialog::UpdateComputedValues() {
  const DVedezeViscosity viscosity = liquid_.GetViscosityAt(temperature_.GetValue());
  const DVedezeLiquidDensity density = liquid_.GetDensityAt(temperature_.GetValue());
  if (CQdField* f = FindField(IDC_LIQUID_VISCOSITY_AT)) f->SetText(viscosity.GetFmt().Format(viscosity.GetValue()));
  if (CQdField* f = FindField(IDC_LIQUID_VISCOSITY_UNIT)) f->SetText(viscosity.GetFmt().units.GetLabel());
  if (CQdField* f = FindField(IDC_LIQUID_DENSITY_AT)) f->SetText(WithUnit(density.GetFmt(), density.GetValue()));
}

// ---------------------------------------------------------------- name and details

CLiquidPropSubEditor::CLiquidPropSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid, const CStr* text,
                                           const DVedezeCellTemperature* temperature, bool editable,
                                           std::function<void()> onNameEdited, std::function<void()> onValueEdited)
    : CSubEditor(editor),
      editor_(editor),
      liquid_(liquid),
      text_(text),
      temperature_(temperature),
      editable_(editable),
      onNameEdited_(std::move(onNameEdited)),
      onValueEdited_(std::move(onValueEdited)) {
  name_ = AddTextEditField(liquid_.Name, 0, 64, IDC_LIQUID_NAME, IDC_LIQUID_NAME_LABEL);
  if (name_) {
    AddStatusField(name_, kLiquidStatusMask);
    name_->GetChangedServer().AddHandler(SEventRegistration{
        0, 0, [this](zEvent*) { return onNameEdited_ ? (onNameEdited_(), 1) : 1; }, kEventEditChanged, this});
  }
  if (CQdButtonField* details = AddButtonField(IDC_LIQUID_DETAILS))
    details->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CLiquidPropSubEditor::OnDetails);
  xray_ = AddStaticField(IDC_LIQUID_XRAY_TEXT, XRayIntensityText(liquid_));
  if (xray_) AddStatusField(xray_, kLiquidStatusMask);
  if (CQdField* s = AddStaticField(IDC_LIQUID_STATIC, CStr())) AddStatusField(s, kLiquidStatusMask);
}

void CLiquidPropSubEditor::Init() {
  if (xray_) xray_->SetText(XRayIntensityText(liquid_));
}

int CLiquidPropSubEditor::OnDetails(zEvent*) {
  CLiquidPropDialog dialog(editor_ ? editor_->GetWnd() : nullptr, liquid_, !editable_, text_, temperature_);
  const bool accepted = dialog.RunModal();
  Init();
  if (!accepted) return 1;
  if (name_) name_->Load();
  if (onValueEdited_) onValueEdited_();
  if (editor_) editor_->SetModified(true);
  return 1;
}

// ---------------------------------------------------------------- list

CLiquidListSubEditor::CLiquidListSubEditor(CQdEditorBase* editor, CLiquidProperties& liquid, const CStr* text,
                                           const DVedezeCellTemperature* temperature, bool editable,
                                           std::function<void(int)> onSelection)
    : CDescListSubEditor(editor, IDC_LIQUID_LIST, std::move(onSelection)), liquid_(liquid) {
  LiquidLists().push_back(this);
  if (GetList()) AddStatusField(GetList(), kLiquidStatusMask);
  CLiquidFileList::Get().Refill(LiquidFolder());
  // A typed name is a new liquid until saved; changed values change the
  // selected one.
  props_ = new CLiquidPropSubEditor(
      editor, liquid_, text, temperature, editable, [this] { MarkNew(); }, [this] { MarkChanged(0); });
  if (editor) editor->AddSubEditor(props_);
  if (GetFirstButton()) GetFirstButton()->setNotifyClicked([this] { OnSave(); });
  if (GetSecondButton()) GetSecondButton()->setNotifyClicked([this] { OnDelete(); });
}

CLiquidListSubEditor::~CLiquidListSubEditor() {
  auto& open = LiquidLists();
  open.erase(std::remove(open.begin(), open.end(), this), open.end());
}

CLiquidListSubEditor* AddLiquidListSubEditor(CLiquidProperties& liquid, CQdEditorBase& editor, const CStr* text,
                                             const DVedezeCellTemperature* temperature, bool editable,
                                             std::function<void(int)> onSelection) {
  auto* list = new CLiquidListSubEditor(&editor, liquid, text, temperature, editable, std::move(onSelection));
  editor.AddSubEditor(list);
  return list;
}

void CLiquidListSubEditor::Refill() {
  std::vector<CStr> names;
  for (const SLiquidFile& e : CLiquidFileList::Get().Entries()) names.push_back(e.name);
  std::stable_sort(names.begin(), names.end(), [](const CStr& a, const CStr& b) { return a.Collate(b) < 0; });
  SetList(names, liquid_.Name);
}

void CLiquidListSubEditor::Init() {
  SetCurrentName(liquid_.Name);
  Refill();
  if (props_) props_->Init();
}

void CLiquidListSubEditor::OnSelectionChanged(int value) {
  CDescListBoxField* list = GetList();
  if (!list) return;
  const int at = list->GetCurSel();
  if (at < 0) return;
  const CFileSpec file = CLiquidFileList::Get().FindLiquidFile(list->GetText(at));
  if (file.IsEmpty() || !file.FileExists()) return;
  // A liquid file that does not read leaves the liquid as it was, and says so.
  if (!LoadRecordOrKeep(liquid_, file)) {
    SetCurrentName(liquid_.Name);
    Refill();
    return;
  }
  CDescListSubEditor::OnSelectionChanged(value);
  SetCurrentName(liquid_.Name);
  Refill();
  if (props_) {
    props_->Init();
    if (props_->GetNameField()) props_->GetNameField()->Load();
  }
}

bool CLiquidListSubEditor::OnSave() {
  if (props_ && props_->GetNameField()) props_->GetNameField()->Save();
  if (!CLiquidFileList::Get().Save(liquid_, LiquidFolder())) return false;
  SelectName(liquid_.Name);
  RefreshEditors();
  return true;
}

bool CLiquidListSubEditor::OnDelete() {
  if (!CLiquidFileList::Get().Delete(liquid_.Name)) return false;
  RefreshEditors();
  StartNewName();
  return true;
}

void CLiquidListSubEditor::RefreshEditors() {
  for (CLiquidListSubEditor* open : LiquidLists()) open->Refill();
}

// ---------------------------------------------------------------- file page

CLiquidPropEditor::CLiquidPropEditor(CLiquidProperties& liquid, CContainer* parent)
    : CQdEditor(IDD_LIQUID_FILE, parent, &liquid, liquid.GetFileSpec()), liquid_(liquid) {
  fields_ = new CDataFieldsSubEditor(this, liquid_);
  fields_->AddLiquidPropertyFields();
  AddSubEditor(fields_);
  CQdTextEditField* name = AddTextEditField(liquid_.Name, 0, 64, IDC_LIQUID_TITLE, IDC_LIQUID_TITLE_LABEL);
  if (name) SetCurrentField(name);
  InitFields();
  RefreshSampleStatus(true);
  SetTitle(CStr(static_cast<unsigned>(IDS_LIQUID_PAGE)));
}

}  // namespace NPartlib
