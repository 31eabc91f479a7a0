// CQdNumericEditField<T>: the edit field of a typed quantity (T = double,
// short, unsigned short). The value is shown in the user's current display
// unit with the editing format, typed in that unit with the program locale's
// decimal separator, checked against the range as the format shows it
// (rounded), and stored back in the internal unit. The status line states
// the allowed range; a change of the user's unit choice redisplays the value.
//
// The field binds either to a formatted quantity (which it does not own) or
// to a plain member, for which it makes and owns a format and a holder.
#pragma once
#include <memory>

#include "core/FormattedNumeric.h"
#include "core/UnitSelectionChangeNotify.h"
#include "forms/EditField.h"

enum : unsigned {
  IDS_NUMERIC_RANGE_ERROR = 1703,
  IDS_NUMERIC_RANGE = 1707,
  IDS_NUMERIC_RANGE_FROM = 1724,
  IDS_NUMERIC_RANGE_UP_TO = 1725,
  IDS_NUMERIC_RANGE_ANY = 1726,
  IDS_NUMERIC_RANGE_ERROR_FROM = 1727,
  IDS_NUMERIC_RANGE_ERROR_UP_TO = 1728,
};

template <class T>
class CQdNumericEditField : public CQdEditField, public CUnitSelectionChangeNotify {
 public:
  // Bound to a formatted quantity (its value is the data).
  CQdNumericEditField(int controlId, TFormattedNumeric<T>& quantity, int labelId = 0, int unitId = 0);
  // Bound to a plain member, in fixed notation with width and decimals.
  CQdNumericEditField(int controlId, T& member, int width, int decimals, int labelId, int unitId, const CUnits& units);
  // The same with a notation (0 fixed, 1 scientific, 2 automatic); double only.
  CQdNumericEditField(int controlId, T& member, int width, int decimals, int notation, int labelId, int unitId,
                      const CUnits& units);
  ~CQdNumericEditField() override;

  virtual void SetRange(T minimum, T maximum);
  virtual void SetValue(T value);
  virtual int ParseText(T& out);

  // A field that owns its holder takes new units (double only).
  void SetUnits(const CUnits& units);

  bool SetContainer(CQdEditorBase* container) override;
  void Load() override;
  bool Save() override;
  int Validate() override;
  void SetErrorText(int errorCode) override;
  void StoreImmediately() override;
  const void* GetDataAddress() const override;
  void OnUnitSelectionChange() override;

  bool RangeCheck(T value) const;
  T GetHolderValue() const { return holder_->GetValue(); }
  const CFmtNum& GetFormat() const { return holder_->GetFmt(); }
  bool OwnsHolder() const { return ownsHolder_; }
  int TextLimit(bool withMargins) const;

 private:
  void MakeOwnFormat(const CUnits& units, SNumFormatSpec spec, T value);
  CFmtNum RangeFormat() const;
  T Clamp(T value) const;
  void WriteMember(T value);

  bool ownsHolder_ = false;
  bool ownsFormat_ = false;
  T* data_ = nullptr;
  TFormattedNumeric<T>* holder_ = nullptr;
  std::unique_ptr<CFmtNum> ownFormat_;
  T ownMin_{}, ownMax_{};
  bool ownRange_ = false;
};

extern template class CQdNumericEditField<double>;
extern template class CQdNumericEditField<short>;
extern template class CQdNumericEditField<unsigned short>;
