// CGraphAxisOptions: a user's setting for one graph axis of a report:
// automatic scaling on or off, a minimum and a maximum in the units of the
// plotted quantity, and a linear or logarithmic scale. Stored as a versioned
// record (version 1 had no scale and reads as linear); edited through
// CGraphAxisSubEditor. The record keeps its minimum below its maximum: a
// stored pair in the wrong order reads back swapped.
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "forms/SubEditor.h"

enum ELogLinearAxis : uint16_t { kAxisLinear = 0, kAxisLogarithmic = 1 };

// The label of a scale value: linear, logarithmic, or "not available".
CStr LogLinearAxisLabel(ELogLinearAxis v);

class CGraphAxisSubEditor;

// An axis limit: a quantity whose format can be replaced (the owner of the
// setting decides the quantity).
class CAxisLimit : public TFormattedNumeric<double> {
 public:
  CAxisLimit(const CFmtNum* fmt, double v) : TFormattedNumeric<double>(fmt, v) {}
  CAxisLimit(const CAxisLimit&) = default;
  CAxisLimit& operator=(const CAxisLimit& o) = default;
  void Set(const CFmtNum* fmt, double v) {
    fmt_ = fmt;
    value_ = v;
  }
  void Set(double v) { value_ = v; }
};

class CGraphAxisOptions : public CDataContainer {
 public:
  CGraphAxisOptions();
  explicit CGraphAxisOptions(const TFormattedNumeric<double>& quantity);
  CGraphAxisOptions(const CGraphAxisOptions& o);
  CGraphAxisOptions& operator=(const CGraphAxisOptions& o);
  ~CGraphAxisOptions() override;

  void Assign(const CGraphAxisOptions& o);
  void Reset() override;
  uint8_t GetVersion() const override { return 2; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  bool IsAutomatic() const { return autoScaling_ != 0; }
  void SetAutomatic(bool on) { autoScaling_ = on ? 1 : 0; }
  double GetMinimum() const { return minimum_.GetValue(); }
  double GetMaximum() const { return maximum_.GetValue(); }
  // A value that is in range at display precision is clamped exactly into
  // the format's range; any other value is stored as given.
  void SetMinimum(double v);
  void SetMaximum(double v);
  void SetMinimumWithFormat(const CFmtNum* fmt, double v) { minimum_.Set(fmt, v); }
  void SetMaximumWithFormat(const CFmtNum* fmt, double v) { maximum_.Set(fmt, v); }
  // Both limits at once, in order.
  void SetRange(double a, double b);
  ELogLinearAxis GetScale() const { return scale_; }
  void SetScale(ELogLinearAxis s) { scale_ = s; }
  bool IsLogarithmic() const { return scale_ == kAxisLogarithmic; }
  bool GetFlag() const { return flag_; }
  void SetFlag(bool on) { flag_ = on; }
  CGraphAxisSubEditor* GetEditor() const { return editor_; }
  void SetEditor(CGraphAxisSubEditor* e) { editor_ = e; }

  // Fields bound by the editor and the reflection layer.
  short& AutoScalingRef() { return autoScaling_; }
  TFormattedNumeric<double>& MinimumRef() { return minimum_; }
  TFormattedNumeric<double>& MaximumRef() { return maximum_; }
  ELogLinearAxis& ScaleRef() { return scale_; }

  static void RegisterMeta();

 private:
  short autoScaling_ = 1;
  CAxisLimit minimum_;
  CAxisLimit maximum_;
  ELogLinearAxis scale_ = kAxisLinear;
  CGraphAxisSubEditor* editor_ = nullptr;
  bool flag_ = true;
};

template <class T>
class CQdNumericEditField;
template <class T>
class CQdMinMaxSubEditor;
class CQdCheckField;
class CQdRadioField;

// The fields of one axis setting in a dialog, from a base control id b: the
// automatic check box b, the minimum b + 2 (prompt b + 1), the maximum b + 3
// (companion b + 4) and, with the scale choice, the radio buttons b + 5
// (linear) and b + 6 (logarithmic). The limits are disabled while automatic
// scaling is checked, and a maximum below the minimum is marked whatever the
// number format, so the dialog is not accepted with an inverted range.
class CGraphAxisSubEditor : public CSubEditor {
 public:
  CGraphAxisSubEditor(CQdFieldContainerBase* parent, CGraphAxisOptions& options, int baseId, bool withScale);
  ~CGraphAxisSubEditor() override;
  // Makes the sub-editor, hands it to the container and makes it the
  // options' editor.
  static CGraphAxisSubEditor* Create(CQdFieldContainerBase* container, CGraphAxisOptions& options, int baseId,
                                     bool withScale);

  CQdCheckField* GetAutoField() const { return auto_; }
  CQdNumericEditField<double>* GetMinimumField() const { return min_; }
  CQdNumericEditField<double>* GetMaximumField() const { return max_; }
  CQdMinMaxSubEditor<double>* GetMinMaxSubEditor() const { return minMax_; }
  CQdRadioField* GetScaleField() const { return scale_; }

 private:
  CGraphAxisOptions& options_;
  CQdCheckField* auto_ = nullptr;
  CQdNumericEditField<double>* min_ = nullptr;
  CQdNumericEditField<double>* max_ = nullptr;
  CQdMinMaxSubEditor<double>* minMax_ = nullptr;
  CQdRadioField* scale_ = nullptr;
};
