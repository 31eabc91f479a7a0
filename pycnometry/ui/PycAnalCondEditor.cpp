#include "pycnometry/ui/PycAnalCondEditor.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "core/DataContainer.h"
#include "core/DataContext.h"
#include "core/Log.h"
#include "documents/FileKinds.h"
#include "documents/FileManager.h"
#include "documents/FileSubsystem.h"
#include "documents/HrxHub.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "documents/ui/FileSelectCombo.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/EditorBase.h"
#include "forms/EventServer.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "pycnometry/PycAnalysisCond.h"
#include "pycnometry/PycQuantities.h"

namespace NPyc {

namespace {

constexpr int kConditionsFileType = 1;  // "*.ANC"
constexpr unsigned IDS_PAGE_TITLE = 1835;
using S = SAnalCondZiriData;

CFileSelectorInfo* ConditionsDirectory() {
  return g_pFileSubsystem ? &g_pFileSubsystem->GetFileTypeDirectoryInfo(kConditionsFileType) : nullptr;
}

// A member's enabling as its declared relevance rules say.
class CRelevanceEntry : public CMemberRuleEntry {
 public:
  explicit CRelevanceEntry(NDataContext::SMemberKey key) : key_(std::move(key)) {}
  bool HasStatusMask() const override { return false; }
  uint16_t GetStatusMask() const override { return 0; }
  bool RunValidators(const void* owner) const override { return NDataContext::IsRelevant(key_, owner); }

 private:
  NDataContext::SMemberKey key_;
};

// Whether the page must show a member of an analysed sample as stored: the
// conditions are then the record of the analysis, and a value the user
// cannot change here (locked by the sample's status, or of no use to the
// analysis made) is not the page's to put into range. The instrument may
// well have sent 0 P2 cycles with P2 recording off.
bool KeepsStoredValue(const S& d, const void* address, SampleStatus status) {
  if ((status & 3) == 0 || !NDataContext::HasMembers(typeid(S))) return false;
  for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(typeid(S))) {
    if (e.constAddress(&d) != address) continue;
    const bool locked = NDataContext::HasStatusMask(e.key) && (NDataContext::GetStatusMask(e.key) & status) != 0;
    return locked || !NDataContext::IsRelevant(e.key, &d);
  }
  return false;
}

// Whether a member is of no use to the analysis as the record stands (its
// field greyed by the relevance rules).
bool IsUnused(const S& d, const void* address) {
  if (!NDataContext::HasMembers(typeid(S))) return false;
  for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(typeid(S)))
    if (e.constAddress(&d) == address) return !NDataContext::IsRelevant(e.key, &d);
  return false;
}

// How a field is bound over a member: widened for good to hold the stored
// value of an analysed sample, or only while it binds. A member the
// analysis does not use (0 P2 cycles taken over from an instrument's result
// with P2 recording off) is not rewritten by binding, whether the page was
// open before the record changed or is built after it; its field keeps the
// format's range, so that the value is refused once the user makes it
// count.
struct SKeep {
  bool always = false;
  bool whileBinding = false;
  std::vector<std::function<void()>>* narrowAfterBinding = nullptr;
};

// A numeric field over a plain member, in the member's declared format. A
// kept member widens the range to hold its stored value, so that binding the
// field does not rewrite it.
template <class T>
CQdNumericEditField<T>* AddMemberField(CQdEditor& page, T& member, const CFmtNum& fmt, int edit, int label, int unit,
                                       const SKeep& keep) {
  if (!page.GetDlgItem(edit)) return nullptr;
  CQdNumericEditField<T>* f = nullptr;
  if constexpr (std::is_same_v<T, double>)
    f = new CQdNumericEditField<double>(edit, member, fmt.editSpec.width, fmt.editSpec.decimals, fmt.editSpec.notation,
                                        label, unit, fmt.units);
  else
    f = new CQdNumericEditField<T>(edit, member, fmt.editSpec.width, 0, label, unit, fmt.units);
  const T low = static_cast<T>(fmt.minimum), high = static_cast<T>(fmt.maximum);
  if (keep.always || keep.whileBinding) f->SetRange(std::min(low, member), std::max(high, member));
  else f->SetRange(low, high);
  auto* added = static_cast<CQdNumericEditField<T>*>(page.AddField(f));
  if (added && !keep.always && keep.whileBinding && keep.narrowAfterBinding)
    keep.narrowAfterBinding->push_back([added, low, high] { added->SetRange(low, high); });
  return added;
}

CFileSelectComboField* AddConditionsCombo(CQdFieldContainerBase& into, plat::Window& window, int controlId, CStr& name,
                                          const CStr& shown) {
  if (!window.GetDlgItem(controlId)) return nullptr;
  auto* combo = static_cast<CFileSelectComboField*>(into.AddField(new CFileSelectComboField(
      controlId, ConditionsDirectory(), &name, FindFileKindRow(kConditionsFileType).pattern, true, shown, 0, false)));
  // Its owner marks the page changed once the chosen file has read.
  if (combo) combo->SuppressModifiedNotice();
  return combo;
}

// The chosen entry of a conditions combo loaded into the record; true when
// the record changed.
bool LoadChosen(CFileSelectComboField& combo, CAnalysisCondZiri& record) {
  CFileSpec chosen;
  const CStr before = record.Data().name;
  if (!combo.GetSelectedFile(chosen)) return false;
  // The combo wrote the entry's name already; it is the file's once it reads.
  record.Data().name = before;
  return LoadConditionsFrom(record, chosen);
}

}  // namespace

bool LoadConditionsFrom(CAnalysisCondZiri& record, const CFileSpec& file) {
  // A file that fails part way must not leave the sample's conditions half
  // read or reset: they are kept aside and put back.
  CDataContainerSnapshot image(record);
  bool loaded = false;
  {
    CLogQuietScope quiet;
    loaded = record.Load(file, HRX_READER) != 0;
  }
  if (!loaded) {
    image.Restore();
    int32_t code = record.GetFileError();
    if (CFileManager* fm = CFileManager::Get(); code == 0 && fm) code = fm->GetPendingError();
    LogSystemError(code ? code : SUBSET_ERR_NO_BLOCK, file.GetDisplayPath(), 2);
    return false;
  }
  return true;
}

uint16_t CAnalCondEditor::CurrentStatus() {
  if (CHrxHub* hub = CHrxHub::Get(); hub && !GetKey().IsNull()) {
    const CHrxHub::SGetStatusRequest r = hub->GetStatusRequest(this, GetKey());
    if (r.response == HRX_ACCEPTED) return r.status;
  }
  return 0;
}

void CAnalCondEditor::PutRunPrecisionRight(uint16_t status) {
  S& d = record_.Data();
  if (d.numCycles < kMinCyclesForPrecision && d.useRunPrecision && !KeepsStoredValue(d, &d.useRunPrecision, status))
    d.useRunPrecision = false;
}

CAnalCondEditor::CAnalCondEditor(CContainer* frame, CAnalysisCondZiri& record)
    : CQdEditor(IDD, frame, &record, record.GetFileSpec()), record_(record) {
  if (!Exists()) return;
  S& d = record_.Data();
  const CSubsetOptions& options = record_.GetSubsetOptions();
  const SampleStatus status = CurrentStatus();
  std::vector<std::function<void()>> narrowAfterBinding;
  auto keep = [&d, status, &narrowAfterBinding](const void* member) {
    return SKeep{KeepsStoredValue(d, member, status), IsUnused(d, member), &narrowAfterBinding};
  };
  // Run precision needs five cycles; a record that asks for it with fewer
  // is put right before the page shows it, unless it records an analysis.
  PutRunPrecisionRight(status);
  displayName_ = record_.GetDisplayName();
  file_ = AddConditionsCombo(*this, *this, IDC_FILE, d.name, displayName_);
  if (file_) file_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CAnalCondEditor::OnFileSelected);
  CQdTextEditField* gas = GetDlgItem(IDC_GAS) ? AddTextEditField(d.gas, 41, 0, IDC_GAS, IDC_GAS_LABEL) : nullptr;
  if (GetDlgItem(IDC_VACUUM_PREP)) AddBoolCheckField(d.useVacuumPrep, IDC_VACUUM_PREP);
  if (GetDlgItem(IDC_FILL_FIRST))
    AddField(new CQdRadioField(IDC_FILL_FIRST, IDC_FILL_LAST, MakeFieldData(&d.fillDirection)));
  AddMemberField<uint16_t>(*this, d.numPurges, NumPurgesFmt(), IDC_PURGES, IDC_PURGES - 1, 0, keep(&d.numPurges));
  AddMemberField(*this, d.purgeFillPressure, FillPressureFmt(), IDC_PURGE_PRESSURE, 107, 109, keep(&d.purgeFillPressure));
  if (GetDlgItem(IDC_PRE_PURGES)) AddBoolCheckField(d.doPrePurges, IDC_PRE_PURGES);
  if (auto* cycles = AddMemberField<uint16_t>(*this, d.numCycles, NumCyclesFmt(), IDC_CYCLES, 110, 0, keep(&d.numCycles)))
    cycles->GetChangedServer().AddHandler(kEventChanged, 0, 0, this, &CAnalCondEditor::OnCyclesChanged);
  AddMemberField(*this, d.cycleFillPressure, FillPressureFmt(), IDC_CYCLE_PRESSURE, 112, 114, keep(&d.cycleFillPressure));
  if (GetDlgItem(IDC_END_BY_FIRST))
    AddField(new CQdRadioField(IDC_END_BY_FIRST, IDC_END_BY_LAST, MakeFieldData(&d.endBy)));
  AddMemberField(*this, d.equilibrationRate, EquilRateFmt(), IDC_RATE, 118, 0, keep(&d.equilibrationRate));
  AddMemberField(*this, d.intervalTime, EquilTimeFmt(), IDC_INTERVAL, 119, 0, keep(&d.intervalTime));
  if (GetDlgItem(IDC_RUN_PRECISION)) precision_ = AddBoolCheckField(d.useRunPrecision, IDC_RUN_PRECISION);
  tolerance_ = AddMemberField(*this, d.runPrecisionTolerance, RunPrecisionFmt(), IDC_TOLERANCE, 122, 124, keep(&d.runPrecisionTolerance));
  if (GetDlgItem(IDC_P1_RECORD)) AddBoolCheckField(d.p1RecordEquilibration, IDC_P1_RECORD);
  AddMemberField<uint16_t>(*this, d.p1EquilibrationCycles, EquilCyclesFmt(), IDC_P1_CYCLES, 126, 127, keep(&d.p1EquilibrationCycles));
  AddMemberField<uint16_t>(*this, d.p1EquilibrationPoints, EquilPointsFmt(), IDC_P1_POINTS, 129, 130, keep(&d.p1EquilibrationPoints));
  if (GetDlgItem(IDC_P2_RECORD)) AddBoolCheckField(d.p2RecordEquilibration, IDC_P2_RECORD);
  AddMemberField<uint16_t>(*this, d.p2EquilibrationCycles, EquilCyclesFmt(), IDC_P2_CYCLES, 133, 134, keep(&d.p2EquilibrationCycles));
  AddMemberField<uint16_t>(*this, d.p2EquilibrationPoints, EquilPointsFmt(), IDC_P2_POINTS, 136, 137, keep(&d.p2EquilibrationPoints));
  AddMemberField(*this, d.initialPressure, FillPressureFmt(), IDC_INITIAL, 149, 151, keep(&d.initialPressure));
  AddMemberField(*this, d.pressureIncrement, FillPressureFmt(), IDC_INCREMENT, 152, 154, keep(&d.pressureIncrement));
  AddMemberField(*this, d.finalPressure, FillPressureFmt(), IDC_FINAL, 155, 157, keep(&d.finalPressure));
  AddMemberField(*this, d.resinDensity, DensityFmt(), IDC_RESIN, 146, 148, keep(&d.resinDensity));
  AddMemberField(*this, d.lowPressure, FillPressureFmt(), IDC_LOW, 158, 160, keep(&d.lowPressure));
  AddMemberField(*this, d.fracturePressure, FillPressureFmt(), IDC_FRACTURE, 161, 163, keep(&d.fracturePressure));
  if (!options.IsOn(CAnalysisCondZiri::kOptionVacuumPrep)) {
    ShowField(IDC_VACUUM_PREP, false);
    ShowField(IDC_PRE_PURGES, false);
  }
  if (!options.IsOn(CAnalysisCondZiri::kOptionFillDirection))
    for (int id = IDC_FILL_FIRST; id <= IDC_FILL_LAST; ++id) ShowField(id, false);
  // The analysis type: stored by the visibility rule, not bound.
  if (GetDlgItem(IDC_TYPE)) {
    type_ = static_cast<CQdComboBoxField*>(AddField(new CQdComboBoxField(IDC_TYPE)));
    for (int t = 0; t <= 5; ++t) type_->AddItem(CStr(IDS_TYPE_FIRST + static_cast<unsigned>(t)), t, d.technique == t);
    type_->GetSelChangedServer().AddHandler(kEventSelChanged, 0, 0, this, &CAnalCondEditor::OnTypeChanged);
    AddStatusField(type_, 3);
  }
  if (gas && options.IsOn(kOptionCup)) AddStatusField(gas, 3);
  LinkMembers();
  InitFields();
  for (const auto& narrow : narrowAfterBinding) narrow();
  UpdateTechniqueFields();
  RefreshSampleStatus(false);
  UpdateFields();
  SetTitle(CStr(static_cast<unsigned>(IDS_PAGE_TITLE)));
}

CAnalCondEditor::~CAnalCondEditor() = default;

void CAnalCondEditor::LinkMembers() {
  S& d = record_.Data();
  if (!NDataContext::HasMembers(typeid(S))) return;
  for (const NDataContext::SMemberEntry& e : NDataContext::GetMembers(typeid(S))) {
    const void* address = e.constAddress(&d);
    for (CQdField* f : GetFields()) {
      if (!f || f->GetDataAddress() != address) continue;
      rules_.push_back(std::make_unique<CRelevanceEntry>(e.key));
      AddMemberRule(address, rules_.back().get(), &d);
      if (NDataContext::HasStatusMask(e.key)) AddStatusField(f, NDataContext::GetStatusMask(e.key));
    }
  }
}

void CAnalCondEditor::UpdateFields() {
  // A record read anew while the page is open (a set-up taken over on the
  // main page) is put right as the page puts right what it opens with.
  PutRunPrecisionRight(CurrentStatus());
  if (type_) {
    for (int i = 0; i < type_->GetCount(); ++i)
      if (type_->GetItemData(i) == static_cast<int>(record_.Data().technique)) {
        type_->SetCurSel(i, false);
        break;
      }
  }
  CQdEditor::UpdateFields();
  ApplyMemberRules();
}

void CAnalCondEditor::UpdateTechniqueFields() {
  S& d = record_.Data();
  const bool foamModel = record_.GetSubsetOptions().IsOn(kOptionFoam);
  ShowField(IDC_TYPE_LABEL, foamModel);
  ShowField(IDC_TYPE, foamModel);
  if (type_) {
    const int sel = type_->GetCurSel();
    const int t = sel >= 0 ? type_->GetItemData(sel) : -1;
    if (t >= 0 && t <= 5) {
      d.technique = static_cast<EAnalType>(t);
    } else {
      d.technique = kStandardAnalysis;
      type_->SetCurSel(0, false);
    }
  }
  const bool standard = d.technique == kStandardAnalysis;
  for (int id = 125; id <= 138; ++id) ShowField(id, !foamModel || standard);
  for (int id = 146; id <= 148; ++id) ShowField(id, foamModel && !standard);
  for (int id = 149; id <= 157; ++id) ShowField(id, foamModel && d.technique == 4);
  for (int id = 158; id <= 163; ++id) ShowField(id, foamModel && d.technique == 5);
  ApplyMemberRules();
}

int CAnalCondEditor::OnFileSelected(zEvent*) {
  if (file_ && LoadChosen(*file_, record_)) {
    if (CContainer* frame = GetDocumentFrame()) frame->RefreshAll();
    UpdateFields();
    SetModified(true);
  } else {
    UpdateFields();
  }
  UpdateTechniqueFields();
  return 1;
}

int CAnalCondEditor::OnCyclesChanged(zEvent*) {
  S& d = record_.Data();
  // Fewer than five cycles take the tick away; back at five the box can be
  // ticked again, and stays as the user leaves it.
  if (d.numCycles < kMinCyclesForPrecision && d.useRunPrecision) {
    d.useRunPrecision = false;
    if (precision_) precision_->Load();
  }
  // Run precision is relevant only from five cycles on; its tolerance only
  // while it is ticked.
  ApplyMemberRules();
  return 1;
}

int CAnalCondEditor::OnTypeChanged(zEvent*) {
  UpdateTechniqueFields();
  SetModified(true);
  return 1;
}

CNoviceAnlCondSubEditor::CNoviceAnlCondSubEditor(CQdEditor* owner, CAnalysisCondZiri& record)
    : CSubEditor(owner), owner_(owner), record_(record) {
  if (!owner_) return;
  displayName_ = record_.GetDisplayName();
  combo_ = AddConditionsCombo(*this, *owner_->GetWnd(), IDC_CONDITIONS, record_.Data().name, displayName_);
  if (!combo_) return;
  combo_->GetSelChangedServer().AddHandler(SEventRegistration{0, 0, [this](zEvent*) {
    if (combo_ && LoadChosen(*combo_, record_)) {
      if (CContainer* frame = owner_->GetDocumentFrame()) frame->RefreshAll();
      else owner_->UpdateFields();
      owner_->SetModified(true);
    } else if (combo_) {
      combo_->Load();
    }
    return 1;
  }, kEventSelChanged, owner_});
  owner_->AddStatusField(combo_, kStatusMask);
}

bool CreateAnalCondPage(CContainer* parent, CAnalysisCondZiri& record) {
  if (!parent || !GetDialogTemplateSize(CAnalCondEditor::IDD).created) return false;
  return (new CAnalCondEditor(parent, record))->Exists();
}

}  // namespace NPyc
