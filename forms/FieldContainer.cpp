#include "forms/FieldContainer.h"

#include "forms/ButtonField.h"
#include "forms/CheckField.h"
#include "forms/DirSelectEditField.h"
#include "forms/EditField.h"
#include "forms/PressureRangeSubEditor.h"
#include "forms/QdComboField.h"
#include "forms/QdListField.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "core/Log.h"
#include "forms/RadioField.h"
#include "forms/StaticField.h"
#include "platform/ui/Window.h"

namespace {
template <class T>
T* Added(CQdFieldContainerBase& c, T* f) {
  return static_cast<T*>(c.AddField(f));
}
FileSelectComboFactory& ComboFactory() {
  static FileSelectComboFactory f;
  return f;
}
}  // namespace

void SetFileSelectComboFactory(FileSelectComboFactory factory) { ComboFactory() = std::move(factory); }
bool HasFileSelectComboFactory() { return static_cast<bool>(ComboFactory()); }

void CQdFieldContainerBase::EnableField(int id, bool enable) {
  if (CQdField* f = FindField(id)) {
    f->Enable(enable);
    return;
  }
  if (plat::Window* w = GetItemWindow()) {
    if (plat::Window* item = w->GetDlgItem(id)) item->EnableWindow(enable);
  }
}

void CQdFieldContainerBase::ShowField(int id, bool show) {
  if (CQdField* f = FindField(id)) {
    f->Show(show);
    return;
  }
  if (plat::Window* w = GetItemWindow()) {
    if (plat::Window* item = w->GetDlgItem(id)) item->ShowWindow(show);
  }
}

bool CQdFieldContainerBase::SetFieldEnabled(int id, bool enable) {
  CQdField* f = FindField(id);
  if (!f) return false;
  if (enable) f->Enable(true);
  else f->Disable();
  return true;
}

void CQdFieldContainerBase::EnableWhenChecked(const bool* checkData, bool byId, uintptr_t key) {
  auto* check = dynamic_cast<CQdCheckField*>(FindFieldByKey(false, reinterpret_cast<uintptr_t>(checkData)));
  CQdField* target = FindFieldByKey(byId, key);
  if (check && target) check->EnableWhenChecked(target, true);
}

void CQdFieldContainerBase::DisableWhenChecked(const bool* checkData, bool byId, uintptr_t key) {
  auto* check = dynamic_cast<CQdCheckField*>(FindFieldByKey(false, reinterpret_cast<uintptr_t>(checkData)));
  CQdField* target = FindFieldByKey(byId, key);
  if (check && target) check->DisableWhenChecked(target, true);
}

void CQdFieldContainerBase::EnableWhenSelected(const void* radioData, int index, bool byId, uintptr_t key) {
  auto* radio = dynamic_cast<CQdRadioField*>(FindFieldByKey(false, reinterpret_cast<uintptr_t>(radioData)));
  CQdField* target = FindFieldByKey(byId, key);
  if (radio && target) radio->EnableWhenSelected(target, radio->GetFirstId() + index, true);
}

CQdButtonField* CQdFieldContainerBase::AddButtonField(int id) { return Added(*this, new CQdButtonField(id)); }

CQdCheckField* CQdFieldContainerBase::AddBoolCheckField(bool& member, int id) {
  return Added(*this, new CQdCheckField(id, MakeFieldData(&member)));
}

CQdCheckField* CQdFieldContainerBase::AddShortCheckField(short& member, int id) {
  return Added(*this, new CQdCheckField(id, MakeFieldData(&member)));
}

CQdRadioField* CQdFieldContainerBase::AddRadioField(short& member, int firstId, int lastId) {
  return Added(*this, new CQdRadioField(firstId, lastId, MakeFieldData(&member)));
}

CQdRadioField* CQdFieldContainerBase::AddRadioField(int& member, int firstId, int lastId) {
  return Added(*this, new CQdRadioField(firstId, lastId, MakeFieldData(&member)));
}

CQdRadioField* CQdFieldContainerBase::AddRadioField(bool& member, int firstId, int lastId) {
  return Added(*this, new CQdRadioField(firstId, lastId, MakeFieldData(&member)));
}

CQdTextEditField* CQdFieldContainerBase::AddTextEditField(CStr& member, int maxLength, uint32_t style, int id, int labelId,
                                                          int unitId) {
  return Added(*this, new CQdTextEditField(id, &member, maxLength, style, labelId, unitId));
}

CQdStaticField* CQdFieldContainerBase::AddStaticField(int id, const CStr& text) {
  return Added(*this, new CQdStaticField(id, text));
}

CQdDirSelectEditField* CQdFieldContainerBase::AddDirSelectEditField(int id, CStr& folder) {
  return Added(*this, new CQdDirSelectEditField(id, &folder));
}

CPressureRangeSubEditor* CQdFieldContainerBase::AddPressureRangeSubEditor(CPressureRange& range, int lowerId,
                                                                         int lowerUnitId, int upperId,
                                                                         int upperUnitId) {
  auto* sub = new CPressureRangeSubEditor(range, this, lowerId, lowerUnitId, upperId, upperUnitId);
  if (!AddSubEditor(sub)) {
    // A container without an editor: nobody would own it.
    delete sub;
    return nullptr;
  }
  return sub;
}

CQdNumericEditField<double>* CQdFieldContainerBase::AddNumericEditField(int id, TFormattedNumeric<double>& quantity,
                                                                        int labelId, int unitId) {
  return Added(*this, new CQdNumericEditField<double>(id, quantity, labelId, unitId));
}

CQdNumericEditField<unsigned short>* CQdFieldContainerBase::AddUShortEditField(
    int id, TFormattedNumeric<unsigned short>& quantity, int labelId, int unitId) {
  return Added(*this, new CQdNumericEditField<unsigned short>(id, quantity, labelId, unitId));
}

CQdNumericEditField<unsigned short>* CQdFieldContainerBase::AddPlainUShortEditField(int id, uint16_t& word, int width,
                                                                                   int decimals) {
  return Added(*this, new CQdNumericEditField<unsigned short>(id, word, width, decimals, 0, 0, NoUnits()));
}

CQdListBoxField* CQdFieldContainerBase::AddListBoxField(int id) { return Added(*this, new CQdListBoxField(id)); }

CQdComboBoxField* CQdFieldContainerBase::AddFileSelectComboField(int id, CFileSelectorInfo* directory, CStr& bound,
                                                                  const CStr& pattern, bool keepCurrent,
                                                                  const CStr& modelFilter) {
  FileSelectComboFactory& make = ComboFactory();
  if (!make) {
    LogError(CStr(u"File-selection combo ") + CStr(std::to_wstring(id).c_str()) +
                 CStr(u": no combo factory is registered; the field is left out."),
             2);
    return nullptr;
  }
  CQdComboBoxField* combo = make(id, directory, &bound, pattern, keepCurrent, modelFilter);
  if (!combo) return nullptr;
  return Added(*this, combo);
}

CQdMinMaxSubEditor<double>* CQdFieldContainerBase::AddMinMaxSubEditor(CQdEditorBase* parent,
                                                                      CQdNumericEditField<double>* minimum,
                                                                      CQdNumericEditField<double>* maximum, double gap) {
  if (!minimum || !maximum) return nullptr;
  auto* sub = new CQdMinMaxSubEditor<double>(parent, minimum, maximum, gap);
  if (!AddSubEditor(sub)) {
    delete sub;
    return nullptr;
  }
  return sub;
}
