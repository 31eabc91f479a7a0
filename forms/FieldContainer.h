// CQdFieldContainerBase: what dialogs, views and their panels (sub-editors)
// share: adding and finding fields and sub-editors, and the operations that
// create a field of one kind and add it in one step. A creating operation
// answers null when its field was discarded (its control id is taken).
#pragma once
#include <cstdint>
#include <functional>

#include "core/Str.h"

namespace plat {
class Window;
}
class CQdField;
class CSubEditor;
class CQdButtonField;
class CQdCheckField;
class CQdRadioField;
class CQdTextEditField;
class CQdStaticField;
class CQdDirSelectEditField;
class CPressureRange;
class CPressureRangeSubEditor;
class CQdListBoxField;
class CQdComboBoxField;
class CQdEditorBase;
class CFileSelectorInfo;
template <class T>
class TFormattedNumeric;
template <class T>
class CQdNumericEditField;
template <class T>
class CQdMinMaxSubEditor;

// The file-selection combo lives with the file selector, above this layer;
// the application registers how to make one (control id, folder information,
// bound text, file pattern, keep-current flag, model filter).
using FileSelectComboFactory = std::function<CQdComboBoxField*(int controlId, CFileSelectorInfo* directory,
                                                               CStr* boundText, const CStr& pattern,
                                                               bool keepCurrent, const CStr& modelFilter)>;
void SetFileSelectComboFactory(FileSelectComboFactory factory);
bool HasFileSelectComboFactory();

class CQdFieldContainerBase {
 public:
  virtual ~CQdFieldContainerBase() = default;

  virtual void AddStatusField(CQdField* field, uint16_t statusMask) = 0;
  // byId: the key is a control id; otherwise the address of a bound member.
  virtual CQdField* FindFieldByKey(bool byId, uintptr_t key) = 0;
  virtual CQdField* FindField(int controlId) = 0;
  virtual CSubEditor* AddSubEditor(CSubEditor* subEditor) = 0;  // takes ownership
  virtual CQdField* AddField(CQdField* field) = 0;              // takes ownership; null when discarded

  void EnableField(int controlId, bool enable);
  void ShowField(int controlId, bool show);
  bool SetFieldEnabled(int controlId, bool enable);

  // Enable rules wired by the address of the watched member.
  void EnableWhenChecked(const bool* checkData, bool byId, uintptr_t targetKey);
  void DisableWhenChecked(const bool* checkData, bool byId, uintptr_t targetKey);
  void EnableWhenSelected(const void* radioData, int index, bool byId, uintptr_t targetKey);

  CQdButtonField* AddButtonField(int controlId);
  CQdCheckField* AddBoolCheckField(bool& member, int controlId);
  CQdCheckField* AddShortCheckField(short& member, int controlId);
  CQdRadioField* AddRadioField(short& member, int firstId, int lastId);
  CQdRadioField* AddRadioField(int& member, int firstId, int lastId);
  CQdRadioField* AddRadioField(bool& member, int firstId, int lastId);
  CQdTextEditField* AddTextEditField(CStr& member, int maxLength, uint32_t editStyle, int controlId, int labelId = 0,
                                     int unitId = 0);
  CQdStaticField* AddStaticField(int controlId, const CStr& text);
  CQdDirSelectEditField* AddDirSelectEditField(int controlId, CStr& folder);
  // A numeric field over a formatted quantity with its label and unit
  // statics (0: none).
  CQdNumericEditField<double>* AddNumericEditField(int controlId, TFormattedNumeric<double>& quantity, int labelId,
                                                   int unitId);
  // The same field named by its quantity first, as the record editors add
  // the fields of a record's quantities.
  CQdNumericEditField<double>* AddNumericField(TFormattedNumeric<double>& quantity, int controlId, int labelId,
                                               int unitId) {
    return AddNumericEditField(controlId, quantity, labelId, unitId);
  }
  // An unsigned-short field over a formatted quantity, with its label and
  // unit statics (0: none).
  CQdNumericEditField<unsigned short>* AddUShortEditField(int controlId, TFormattedNumeric<unsigned short>& quantity,
                                                          int labelId = 0, int unitId = 0);
  // A unitless unsigned-short field over a plain word, shown with the width
  // and decimals given.
  CQdNumericEditField<unsigned short>* AddPlainUShortEditField(int controlId, uint16_t& word, int width,
                                                               int decimals);
  CQdListBoxField* AddListBoxField(int controlId);
  // Null, with an error logged, while the application has registered no
  // combo factory (the field would be missing from the form).
  CQdComboBoxField* AddFileSelectComboField(int controlId, CFileSelectorInfo* directory, CStr& boundText,
                                            const CStr& pattern, bool keepCurrent, const CStr& modelFilter);
  // Keeps the minimum field at least gap below the maximum field; handed to
  // this container's AddSubEditor, which owns it.
  CQdMinMaxSubEditor<double>* AddMinMaxSubEditor(CQdEditorBase* parent, CQdNumericEditField<double>* minimum,
                                                 CQdNumericEditField<double>* maximum, double gap = 0);
  // The two fields of a pressure range (minimum, maximum, each with its unit
  // label) and their min/max check; the sub-editor is handed to this
  // container's AddSubEditor, which owns it.
  CPressureRangeSubEditor* AddPressureRangeSubEditor(CPressureRange& range, int lowerId, int lowerUnitId, int upperId,
                                                     int upperUnitId);

 protected:
  // The window whose dialog items the container's fields stand for.
  virtual plat::Window* GetItemWindow() = 0;
};
