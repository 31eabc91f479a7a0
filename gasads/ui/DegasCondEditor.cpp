#include "gasads/ui/DegasCondEditor.h"

#include <algorithm>
#include <string>

#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/DocumentContainer.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "gasads/GasAdsSample.h"
#include "gasads/ui/DegasStepGrid.h"
#include "gasads/ui/GasAdsSimpleEditor.h"
#include "services/InitStartupType.h"

namespace {

constexpr int kDegasFileType = 2;  // "*.DEG"
constexpr int kDegasUnitEntry = 1;  // the start-up entry of preparation units

CFileSelectorInfo* DegasDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kDegasFileType) : nullptr;
}

// Says why a file gave no readable degas conditions. The file layer has
// already reported a failed read of its own; a file that holds no such
// record is said here.
void ReportFileError(const CDegasCond& record, const CFileSpec& path) {
  if (record.GetFileError() != 0) return;
  CFileManager* fm = CFileManager::Get();
  const int32_t pending = fm ? fm->GetPendingError() : 0;
  LogSystemError(pending ? pending : SUBSET_ERR_NO_BLOCK, path.GetDisplayPath(), 2);
}

CStr Number(int n) { return CStr(std::to_string(n).c_str()); }

}  // namespace

CInstrumentSystemIxmolt* GetIxmoltSystem(int index) {
  if (index < 0 || index >= CountDegasUnitSlots()) return nullptr;
  return dynamic_cast<CInstrumentSystemIxmolt*>(GetInitStartupType(kDegasUnitEntry).GetUnit(index).get());
}

std::shared_ptr<CDegasCond> GetPortEntry(const CInstrumentSystemIxmolt& holder, int port) {
  if (port < 0 || port >= CInstrumentSystemIxmolt::kPorts) return nullptr;
  return holder.GetPortTable()[static_cast<size_t>(port)];
}

int CountDegasUnitSlots() {
  // The entry's own unit table: at most six slots.
  return std::min<int>(GetInitStartupType(kDegasUnitEntry).GetSlotCount(), CInstrumentSystemIxmolt::kPorts);
}

// ---------------------------------------------------------------------------
// The full editor

CDegasCondEditor::CDegasCondEditor(unsigned templateId, CDegasCond* record, CContainer* frame)
    : CQdEditor(static_cast<int>(templateId), frame, record, record ? record->GetFileSpec() : CFileSpec()),
      record_(record) {
  if (!record_) return;
  const CSubsetOptions& options = record_->GetSubsetOptions();
  type_ = UnitTypeFromOptions(options);
  const bool ovk = options.IsOn(kOptionDegasOvk);
  displayName_ = record_->GetDisplayName();

  // The file combo: choosing a file copies its conditions into the record.
  fileCombo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
      IDC_DEGAS_FILE, DegasDirectory(), &record_->Description, FindFileKindRow(kDegasFileType).pattern, true,
      displayName_, 0, false)));
  if (fileCombo_) {
    AddStatusField(fileCombo_, kDegasFileMask);
    fileCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CDegasCondEditor::OnFileSelected);
  }

  if (type_ == DegasUnitOvkSteps || type_ == DegasUnitPrep) {
    steps_ = new CDegasTableEditor(this, IDC_DEGAS_GRID, record_->Steps.get());
    AddSubEditor(steps_);
    steps_->SetRowButtons(IDC_DEGAS_INSERT, IDC_DEGAS_DELETE, IDC_DEGAS_CLEAR, IDC_DEGAS_APPEND);
    if (type_ == DegasUnitPrep && !options.IsOn(kOptionDegasCoarsePressure)) ShowField(IDC_DEGAS_HIDDEN, false);
  }

  if (type_ == DegasUnitOvk) {
    AddNumeric(IDC_DEGAS_HEAT_RAMP, record_->HeatRampRate);
    AddNumeric(IDC_DEGAS_HEAT_TEMP, record_->HeatTempTarget);
    auto* soak = new CQdNumericEditField<unsigned short>(IDC_DEGAS_SOAK_TIME, record_->SoakTime, IDC_DEGAS_SOAK_TIME - 1,
                                                         IDC_DEGAS_SOAK_TIME + 1);
    if (CQdField* f = AddField(soak)) AddStatusField(f, kDegasFieldMask);
  }

  if (type_ == DegasUnitPrep && HasControl(IDC_DEGAS_UNIT) && HasControl(IDC_DEGAS_PORT)) {
    unitCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_DEGAS_UNIT)));
    portCombo_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_DEGAS_PORT)));
    if (unitCombo_ && portCombo_) {
      unitCombo_->SetStoreOnSelection(false);
      portCombo_->SetStoreOnSelection(false);
      portCombo_->AddString(CStr(IDS_DEGAS_NO_UNIT));
      int listed = 0;
      const int slots = CountDegasUnitSlots();
      if (slots > 0) {
        unitCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CDegasCondEditor::OnUnitPortSelected);
        for (int i = 0; i < slots; ++i) {
          if (!GetIxmoltSystem(i)) continue;
          unitCombo_->AddItem(Number(i + 1), i, false);
          ++listed;
        }
        portCombo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CDegasCondEditor::OnUnitPortSelected);
        for (int p = 1; p <= CInstrumentSystemIxmolt::kPorts; ++p) portCombo_->AddString(Number(p));
      }
      if (listed == 0) {
        unitCombo_->AddString(CStr(IDS_DEGAS_NO_UNIT));
        for (int id : {IDC_DEGAS_UNIT, IDC_DEGAS_PORT, IDC_DEGAS_UNIT_LABEL, IDC_DEGAS_PORT_LABEL}) EnableField(id, false);
      }
    }
  }

  const bool evacuation = type_ == DegasUnitOvk || type_ == DegasUnitOvkSteps ||
                          (type_ == DegasUnitPrep && !record_->IsCospVariant());
  if (evacuation) {
    AddNumeric(IDC_DEGAS_EVAC_RAMP, record_->EvacRampRate);
    AddNumeric(IDC_DEGAS_EVAC_TEMP, record_->EvacTempTarget);
    AddNumeric(IDC_DEGAS_EVAC_RATE, record_->EvacRate);
    AddNumeric(IDC_DEGAS_UNRES_EVAC, record_->UnrestrictedEvacPressure);
    if (ovk) {
      vacSet_ = DOvkVacSet(record_->VacuumSetPoint.GetValue() * 1000);
      if (auto* f = AddNumericEditField(IDC_DEGAS_VAC_SET, vacSet_, IDC_DEGAS_VAC_SET - 1, IDC_DEGAS_VAC_SET + 1)) {
        AddStatusField(f, kDegasFieldMask);
        f->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CDegasCondEditor::OnVacuumSetPointChanged);
      }
    } else {
      AddNumeric(IDC_DEGAS_VAC_SET, record_->VacuumSetPoint);
    }
    AddNumeric(IDC_DEGAS_EVAC_TIME, record_->EvacTime);
    AddNumeric(IDC_DEGAS_HOLD_PRESS, record_->HoldPressure);
    CQdCheckField* check = AddShortCheckField(reinterpret_cast<short&>(record_->Backfill), IDC_DEGAS_BACKFILL);
    if (check) AddStatusField(check, kDegasFieldMask);
    if (type_ == DegasUnitOvkSteps || type_ == DegasUnitPrep) {
      // A stored gas past the buttons shows the first one.
      if (record_->BackfillGas > 1) record_->BackfillGas = 0;
      gasRadio_ = AddRadioField(reinterpret_cast<short&>(record_->BackfillGas), IDC_DEGAS_GAS_FIRST, IDC_DEGAS_GAS_LAST);
      if (gasRadio_) {
        AddStatusField(gasRadio_, kDegasFieldMask);
        if (check) check->EnableWhenChecked(gasRadio_, false);
      }
    }
  }

  InitFields();
  if (unitCombo_) unitCombo_->SetCurSel(0, true);
  if (portCombo_) portCombo_->SetCurSel(0, true);
  SetTitle(CStr(IDS_DEGAS_TITLE));

  CHrxHub* hub = CHrxHub::Get();
  if (hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_NO_OBJECTION) ApplyStatus(8);
    else if (r.response == HRX_ACCEPTED) ApplyStatus(r.status);
  }
}

CDegasCondEditor::~CDegasCondEditor() = default;

bool CDegasCondEditor::HasControl(int id) const {
  plat::Window* w = const_cast<CDegasCondEditor*>(this)->GetWnd();
  return w && w->GetDlgItem(id);
}

void CDegasCondEditor::AddNumeric(int id, TFormattedNumeric<double>& q) {
  if (CQdField* f = AddNumericEditField(id, q, id - 1, id + 1)) AddStatusField(f, kDegasFieldMask);
}

void CDegasCondEditor::ApplyStatus(SampleStatus status) {
  ApplySampleStatus(status, false);
  if (gasRadio_ && record_ && record_->Backfill == 0) gasRadio_->Enable(false);
  if (steps_ && (status == 1 || status == 2 || status == 32)) steps_->SetReadOnly(true);
}

void CDegasCondEditor::UpdateFields() {
  if (record_ && record_->IsOptionOn(kOptionDegasOvk)) vacSet_ = DOvkVacSet(record_->VacuumSetPoint.GetValue() * 1000);
  CQdEditor::UpdateFields();
}

int CDegasCondEditor::OnFileSelected(zEvent*) {
  CFileSpec chosen;
  if (!fileCombo_ || !record_) return 1;
  // The combo writes the chosen entry's name into the description; it is
  // the file's once the file reads, and stays the old one when it does not.
  const CStr before = record_->Description;
  if (!fileCombo_->GetSelectedFile(chosen)) return 1;
  record_->Description = before;
  // Read into a record of its own first: a file that does not read leaves
  // the edited record as it was.
  std::unique_ptr<CDegasCond> source(NewDegasCond(chosen, HRX_READER));
  if (!source->IsValid() || !source->WasReadFromFile()) {
    ReportFileError(*source, chosen);
    return 1;
  }
  *record_ = *source;
  source.reset();
  if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
  UpdateFields();
  SetModified(true);
  return 1;
}

int CDegasCondEditor::OnUnitPortSelected(zEvent*) {
  if (!unitCombo_ || !portCombo_ || !record_) return 1;
  const int unitLine = unitCombo_->GetCurSel();
  const int port = portCombo_->GetCurSel();
  if (port > 0) {
    const int unit = unitLine >= 0 ? unitCombo_->GetItemData(unitLine) : -1;
    CInstrumentSystemIxmolt* combined = GetIxmoltSystem(unit);
    if (!combined) return 1;
    std::shared_ptr<CDegasCond> stored = GetPortEntry(*combined, port - 1);
    if (!stored) return 1;
    // The copy becomes the record's new starting point: no revert to what it held.
    UntrackData(*record_, false);
    *record_ = *stored;
    TrackData(*record_);
    UpdateFields();
    SetModified(true);
  }
  selectedPort_ = port;
  return 1;
}

int CDegasCondEditor::OnVacuumSetPointChanged(zEvent*) {
  if (!record_) return 1;
  const CFmtNum& f = record_->VacuumSetPoint.GetFmt();
  double p = vacSet_.GetValue() * 0.001;
  if (f.IsInRange(p)) p = std::clamp(p, f.minimum, f.maximum);
  record_->VacuumSetPoint = TFormattedNumeric<double>(&f, p);
  return 1;
}

// ---------------------------------------------------------------------------
// The simplified editor

CNoviceDegasCondEditor::CNoviceDegasCondEditor(CQdEditorBase* parent, CDegasCond* record, int comboId, int labelId)
    : CSubEditor(parent), record_(record) {
  if (!record_ || !parent) return;
  displayName_ = record_->GetDisplayName();
  combo_ = static_cast<CFileSelectComboField*>(AddField(new CFileSelectComboField(
      comboId, DegasDirectory(), &record_->Description, FindFileKindRow(kDegasFileType).pattern, true, displayName_, 0,
      false)));
  if (!combo_) return;
  parent->AddStatusField(combo_, kDegasFieldMask);
  if (labelId != 0)
    if (CQdField* label = AddStaticField(labelId, CStr())) parent->AddStatusField(label, 3);
  combo_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CNoviceDegasCondEditor::OnFileSelected);
}

CNoviceDegasCondEditor::~CNoviceDegasCondEditor() = default;

int CNoviceDegasCondEditor::OnFileSelected(zEvent*) {
  CFileSpec chosen;
  if (!combo_ || !record_) return 0;
  const CStr before = record_->Description;
  if (!combo_->GetSelectedFile(chosen)) return 0;
  record_->Description = before;
  std::unique_ptr<CDegasCond> source(NewDegasCond(chosen, HRX_READER));
  if (source->IsValid() && source->WasReadFromFile()) {
    *record_ = *source;
    if (CQdEditorBase* parent = GetParent()) {
      parent->UpdateFields();
      parent->SetModified(true);
    }
  } else {
    ReportFileError(*source, chosen);
    if (CQdEditorBase* parent = GetParent()) parent->UpdateFields();
  }
  return 0;
}

CNoviceDegasCondEditor* CreateNoviceDegasCondEditor(CDegasCond* record, CQdEditorBase* parent, int comboId, int labelId) {
  if (!parent || !record) return nullptr;
  auto* editor = new CNoviceDegasCondEditor(parent, record, comboId, labelId);
  if (!editor->GetCombo()) {
    delete editor;
    return nullptr;
  }
  return static_cast<CNoviceDegasCondEditor*>(parent->AddSubEditor(editor));
}

// ---------------------------------------------------------------------------

void InstallDegasCondEditors() {
  CDegasCond::SetEditorPageFactory([](CDegasCond& record, unsigned templateId, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame || !GetDialogTemplateSize(static_cast<int>(templateId)).created) return false;
    new CDegasCondEditor(templateId, &record, frame);  // the frame owns its pages
    return true;
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        auto* degas = dynamic_cast<CDegasCond*>(&record);
        if (!degas || degas->GetParent() || (operation != 21 && operation != 23))
          return previous ? previous(container, record, operation, extra) : false;
        return degas->CreateEditorPage(&container);
      });
  GasAdsSimpleEditorParts().degas = [](CQdEditor& form, CGasAdsSample& sample, int controlId) -> CSubEditor* {
    auto* degas = dynamic_cast<CDegasCond*>(sample.GetDegasConditions());
    return degas ? CreateNoviceDegasCondEditor(degas, &form, controlId, 0) : nullptr;
  };
}
