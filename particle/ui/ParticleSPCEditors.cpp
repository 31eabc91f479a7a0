#include "particle/ui/ParticleSPCEditors.h"

#include <algorithm>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "documents/FileSubsystem.h"
#include "documents/UserParameters.h"
#include "documents/ui/DocumentContainer.h"
#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "forms/EditField.h"
#include "forms/EventServer.h"
#include "forms/FieldData.h"
#include "forms/QdComboField.h"
#include "forms/QdFormView.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"
#include "particle/ParticleSampleInfo.h"
#include "particle/VedezeSample.h"
#include "particle/reports/PartlibSPCVariable.h"
#include "particle/reports/SPCOpt.h"
#include "particle/reports/SPCPSDHistory.h"
#include "platform/ui/Window.h"

namespace NPartlib {

namespace {

const CUserParameterList* DefaultParameters() {
  if (!g_pFileSubsystem) return nullptr;
  auto* sample = dynamic_cast<CVedezeSample*>(g_pFileSubsystem->GetDefaultSample(SUBSET_PSIZE_SAMPLE));
  const CParticleSampleInfo* info = sample ? sample->GetParticleSampleInfo() : nullptr;
  return info ? &info->GetUserParameters() : nullptr;
}

int RelationIndex() { return UnitSelection_Relation()->GetCurrent() == 4 ? 0 : 1; }
bool CumulativeFiner() { return UnitSelection_Cumulative()->GetCurrent() == 7; }

void SetItemText(plat::Window& dialog, int id, const CStr& text) {
  if (plat::Window* w = dialog.GetDlgItem(id)) w->SetWindowText(text.GetString());
}

// The name of a position in the validation messages.
CStr PositionName(const CVedezeSPCVarList& list, int p) {
  if (p == 9) return FormatTextWith(CStr(static_cast<unsigned>(CSPCVarListEditor::IDS_POSITION_9)), list.firstParameter);
  if (p == 8)
    return FormatTextWith(CStr(static_cast<unsigned>(CSPCVarListEditor::IDS_POSITION_8)), list.secondParameter);
  return CStr(static_cast<unsigned>(17458 + 6 + p));
}

}  // namespace

// ---------------------------------------------------------------- document page

CVedezeSPCOptEditor::CVedezeSPCOptEditor(int templateId, CSPCOpt* options, CContainer* frame)
    : CSPCReportOptEditor(templateId, options, frame), options_(options) {}

int CVedezeSPCOptEditor::OnEditVariables(zEvent*) {
  CVedezeSPCVarList* list = options_ ? options_->GetVedezeVarList() : nullptr;
  if (list && list->EditVariables(this)) AfterVariablesEdited();
  return 1;
}

// ---------------------------------------------------------------- variable list

CSPCVarListEditor::CSPCVarListEditor(plat::Window* parent, CVedezeSPCVarList& list,
                                     const CUserParameterList* parameters)
    : CMessageFormDlg(parent, IDD), list_(list), parameters_(parameters) {
  first_.SetValue(list_.firstParameter);
  second_.SetValue(list_.secondParameter);
}

bool CSPCVarListEditor::InitFields() {
  // A cancelled dialog leaves the list as it was.
  TrackData(list_);
  auto* test = new CQdComboBoxTypedField<uint16_t>(IDC_TEST, &list_.testSelector);
  for (auto [text, value] : {std::pair{15278u, 10}, std::pair{15276u, 9}, std::pair{15274u, 8}})
    test->AddItem(CStr(text), value, false);
  AddField(test);
  static constexpr int kAxisIds[3] = {6510, 6511, 6512};
  for (size_t a = 0; a < 3; ++a) AddShortCheckField(list_.axisChoices[a], kAxisIds[a]);
  for (size_t b = 1; b < 4; ++b) {
    const int id = 6500 + static_cast<int>(b) - 1;
    if (list_.basisEnables[b]) AddShortCheckField(list_.basisChoices[b], id);
    else ShowField(id, false);
  }
  for (size_t v = 0; v < 3; ++v) AddShortCheckField(list_.variantChoices[v], 6513 + static_cast<int>(v));
  for (size_t p = 0; p < 11; ++p) AddShortCheckField(list_.kindChoices[p], kKindIds[p]);
  AddNumericEditField(IDC_FIRST_PARAMETER, first_, 0, 0);
  AddNumericEditField(IDC_SECOND_PARAMETER, second_, 0, 0);
  AddNumericEditField(IDC_MINIMUM, list_.minimumPercent, 0, 0);
  for (size_t g = 0; g < 10; ++g) AddShortCheckField(list_.groupChoices[g], 6570 + static_cast<int>(g));
  for (int id = IDC_SAMPLE_BUTTON; id <= IDC_CUMULATIVE_BUTTON; ++id)
    if (CQdButtonField* b = AddButtonField(id))
      b->GetClickedServer().AddHandler(kEventClicked, 0, 0, this, &CSPCVarListEditor::OnButton);
  // The base answers whether it left the focus to the dialog.
  const bool result = CMessageFormDlg::InitFields();
  SetItemText(*this, IDC_CUMULATIVE_BUTTON, CStr(static_cast<unsigned>(IDS_CUMULATIVE_BUTTON + RelationIndex())));
  return result;
}

CStr CSPCVarListEditor::Validate(const CVedezeSPCVarList& list) {
  int a = 0, b = 0, v = 0;
  for (short x : list.axisChoices) a += x ? 1 : 0;
  for (short x : list.basisChoices) b += x ? 1 : 0;
  for (short x : list.variantChoices) v += x ? 1 : 0;
  for (int p = 0; p < 11; ++p) {
    if (!list.kindChoices[static_cast<size_t>(p)]) continue;
    const uint16_t flags = CSPCIdTable::KindFlags(static_cast<uint16_t>(6 + p));
    if ((flags & 4u) && a + v == 0) return FormatTextWith(CStr(static_cast<unsigned>(IDS_NEEDS_SCALE)),
                                                          PositionName(list, p).ToWide());
    if ((flags & 2u) && b + v == 0) return FormatTextWith(CStr(static_cast<unsigned>(IDS_NEEDS_BASIS)),
                                                          PositionName(list, p).ToWide());
  }
  return CStr();
}

bool CSPCVarListEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  // The multipliers of the two spread positions lie between 1 and 4.
  list_.firstParameter = std::clamp(first_.GetValue(), 1.0, 4.0);
  list_.secondParameter = std::clamp(second_.GetValue(), 1.0, 4.0);
  const CStr message = Validate(list_);
  if (!message.IsEmpty()) {
    LogMessageBox(message, nullptr, 2);
    return false;
  }
  list_.RebuildVariables();
  return true;
}

bool CSPCVarListEditor::OpenSubDialog(int id) {
  if (id == IDC_SAMPLE_BUTTON) {
    CSPCFlagsEditor d(this, CSPCFlagsEditor::IDD_SAMPLE, list_.sampleFlags, parameters_);
    return d.RunModal();
  }
  if (id == IDC_CONDITION_BUTTON) {
    CSPCFlagsEditor d(this, CSPCFlagsEditor::IDD_CONDITIONS, list_.conditionFlags, nullptr);
    return d.RunModal();
  }
  if (id == IDC_SIZE_BUTTON || id == IDC_CUMULATIVE_BUTTON) {
    CSPCEntriesEditor d(this, list_, id == IDC_CUMULATIVE_BUTTON);
    return d.RunModal();
  }
  return false;
}

int CSPCVarListEditor::OnButton(zEvent* e) {
  OpenSubDialog(e ? static_cast<int>(e->id) : 0);
  return 1;
}

// ---------------------------------------------------------------- entries

CSPCEntriesEditor::CSPCEntriesEditor(plat::Window* parent, CVedezeSPCVarList& list, bool cumulative)
    : CMessageFormDlg(parent, cumulative ? IDD_CUMULATIVES : IDD_SIZES), list_(list), cumulative_(cumulative) {
  choices_ = cumulative ? list.cumulativeChoices : list.sizeChoices;
  sizes_ = list.sizes;
  values_ = list.cumulatives;
  if (cumulative) {
    // A value a hair outside the range (as stored by rounding) comes back
    // onto its end; a value plainly outside stays for the user to see.
    for (DCumulativeValue& v : values_) {
      const CFmtNum& f = CumulativeValueFmt();
      if (v.GetValue() < f.minimum && f.IsInRange(v.GetValue())) v.SetValue(f.minimum);
      if (v.GetValue() > f.maximum && f.IsInRange(v.GetValue())) v.SetValue(f.maximum);
    }
  }
  bases_ = cumulative ? list.cumulativeBases : list.sizeBases;
}

bool CSPCEntriesEditor::InitFields() {
  for (size_t i = 0; i < 10; ++i) {
    CQdCheckField* check = AddShortCheckField(choices_[i], 6520 + static_cast<int>(i));
    TFormattedNumeric<double>& q = cumulative_ ? static_cast<TFormattedNumeric<double>&>(values_[i])
                                               : static_cast<TFormattedNumeric<double>&>(sizes_[i]);
    CQdNumericEditField<double>* edit = AddNumericEditField(6510 + static_cast<int>(i), q, 0, 6540 + static_cast<int>(i));
    if (check && edit) check->EnableWhenChecked(edit, false);
  }
  for (size_t b = 1; b < 4; ++b) {
    const int id = 6530 + static_cast<int>(b) - 1;
    if (list_.basisEnables[b]) AddShortCheckField(bases_[b], id);
    else ShowField(id, false);
  }
  // The base answers whether it left the focus to the dialog.
  const bool result = CMessageFormDlg::InitFields();
  const int r = RelationIndex();
  const int c = CumulativeFiner() ? 1 : 0;
  if (!cumulative_) {
    SetItemText(*this, IDC_LABEL, CStr(static_cast<unsigned>(16797 + (1 - c))));
  } else {
    SetWindowText(CStr(r == 0 ? 16792u : 16794u).GetString());
    const unsigned label = r == 0 ? (c ? 16793u : 16830u) : (c ? 16795u : 16831u);
    SetItemText(*this, IDC_LABEL, CStr(label));
    for (int i = 0; i < 10; ++i) SetItemText(*this, 6540 + i, r == 0 ? CStr(10014u) : CStr());
  }
  return result;
}

bool CSPCEntriesEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  if (cumulative_) {
    list_.cumulativeChoices = choices_;
    list_.cumulatives = values_;
    list_.cumulativeBases = bases_;
  } else {
    list_.sizeChoices = choices_;
    list_.sizes = sizes_;
    list_.sizeBases = bases_;
  }
  return true;
}

// ---------------------------------------------------------------- flags

CSPCFlagsEditor::CSPCFlagsEditor(plat::Window* parent, int templateId, std::vector<short>& flags,
                                 const CUserParameterList* parameters)
    : CMessageFormDlg(parent, templateId), target_(flags), flags_(flags), templateId_(templateId),
      parameters_(parameters) {
  flags_.resize(templateId == IDD_SAMPLE ? 6 : 10, 0);
}

bool CSPCFlagsEditor::InitFields() {
  const int first = templateId_ == IDD_SAMPLE ? IDC_SAMPLE_FIRST : IDC_CONDITION_FIRST;
  std::vector<bool> hidden(flags_.size(), false);
  if (templateId_ == IDD_SAMPLE) {
    // A parameter the samples hide offers no variable.
    for (size_t i = 0; i < 3; ++i) {
      const CUserParameter* param = parameters_ ? &parameters_->GetAt(i) : nullptr;
      if (param && param->DisplayFlag != 0) {
        flags_[3 + i] = 0;
        hidden[3 + i] = true;
      }
    }
  }
  for (size_t i = 0; i < flags_.size(); ++i) {
    if (hidden[i]) ShowField(first + static_cast<int>(i), false);
    else AddShortCheckField(flags_[i], first + static_cast<int>(i));
  }
  // The base answers whether it left the focus to the dialog.
  const bool result = CMessageFormDlg::InitFields();
  if (templateId_ == IDD_SAMPLE) {
    SetItemText(*this, IDC_SAMPLE_FIRST + 2, CStr(static_cast<unsigned>(16799 + RelationIndex())));
    for (size_t i = 0; i < 3; ++i)
      if (!hidden[3 + i] && parameters_) SetItemText(*this, IDC_SAMPLE_FIRST + 3 + static_cast<int>(i), parameters_->GetAt(i).Name);
  }
  return result;
}

bool CSPCFlagsEditor::CanAccept() {
  if (!CMessageFormDlg::CanAccept()) return false;
  target_ = flags_;
  return true;
}

// ---------------------------------------------------------------- history page

CSPCPSDHistoryEdit::CSPCPSDHistoryEdit(CSPCPSDHistory& history, CContainer* frame)
    : CQdEditor(IDD, frame, &history, history.GetFileSpec()) {
  AddField(new CQdRadioField(IDC_FIRST_MODE, IDC_LAST_MODE, MakeFieldData(&history.AxisModeRef())));
}

// ---------------------------------------------------------------- installation

void InstallParticleSPCEditors() {
  CVedezeSPCVarList::SetEditor([](CVedezeSPCVarList& list, plat::Window* parent) {
    if (!GetDialogTemplateSize(CSPCVarListEditor::IDD).created) return false;
    CSPCVarListEditor dialog(parent, list, DefaultParameters());
    return dialog.RunModal();
  });
  CSPCOpt::SetOptionsEditorOpener([](CSPCOpt& options, plat::Window* parent) {
    return OpenSPCOptionsEditor<CVedezeSPCOptEditor>(options, parent);
  });
  CSPCPSDHistory::SetEditorFactory([](CSPCPSDHistory& history, plat::Window* parent) {
    auto* frame = dynamic_cast<CContainer*>(parent);
    if (!frame) return false;
    auto* page = new CSPCPSDHistoryEdit(history, frame);  // the frame owns its pages
    page->InitFields();
    frame->ShowPage(0);
    return true;
  });
  CDocumentContainer::PageProvider previous = CDocumentContainer::GetPageProvider();
  CDocumentContainer::SetPageProvider(
      [previous](CDocumentContainer& container, CCoordSubset& record, int operation, int extra) {
        if (auto* spc = dynamic_cast<CSPCOpt*>(&record)) return spc->EditOptions(&container);
        return previous ? previous(container, record, operation, extra) : false;
      });
}

}  // namespace NPartlib
