#include "reports/output/GraphAxisOptions.h"

#include <algorithm>
#include <istream>
#include <ostream>

#include "core/FmtNum.h"
#include "core/GenericQuantities.h"
#include "core/Meta.h"
#include "core/Units.h"
#include "forms/CheckField.h"
#include "forms/EditorBase.h"
#include "forms/FieldData.h"
#include "forms/QdMinMaxSubEditor.h"
#include "forms/QdNumericEditField.h"
#include "forms/RadioField.h"

namespace {

// String ids of the labels.
constexpr uint16_t kLabelAutomatic = 3573;
constexpr uint16_t kLabelMinimum = 3574;
constexpr uint16_t kLabelMaximum = 3575;
constexpr uint16_t kLabelScale = 3571;
constexpr uint16_t kLabelLinear = 3594;
constexpr uint16_t kLabelLogarithmic = 3593;
constexpr uint16_t kLabelNotAvailable = 10400;

CQdEditorBase* EditorOf(CQdFieldContainerBase* container) {
  if (auto* editor = dynamic_cast<CQdEditorBase*>(container)) return editor;
  if (auto* sub = dynamic_cast<CSubEditor*>(container)) return sub->GetParent();
  return nullptr;
}

template <class T>
bool Put(std::ostream& os, T v) {
  os.write(reinterpret_cast<const char*>(&v), sizeof v);
  return os.good();
}
template <class T>
bool Get(std::istream& is, T& v) {
  is.read(reinterpret_cast<char*>(&v), sizeof v);
  return is.good();
}

}  // namespace

CStr LogLinearAxisLabel(ELogLinearAxis v) {
  const uint16_t id = v == kAxisLinear ? kLabelLinear : v == kAxisLogarithmic ? kLabelLogarithmic : kLabelNotAvailable;
  return NMeta::SMemberLabel(id)();
}

// Without a quantity of its own an axis takes the reports' generic number.
CGraphAxisOptions::CGraphAxisOptions()
    : minimum_(&GenericFmt(), GenericFmt().defaultValue), maximum_(&GenericFmt(), GenericFmt().defaultValue),
      flag_(true) {}

CGraphAxisOptions::CGraphAxisOptions(const TFormattedNumeric<double>& q)
    : minimum_(&q.GetFmt(), q.GetValue()), maximum_(&q.GetFmt(), q.GetValue()), flag_(false) {}

CGraphAxisOptions::CGraphAxisOptions(const CGraphAxisOptions& o)
    : CDataContainer(o),
      autoScaling_(o.autoScaling_),
      minimum_(&o.minimum_.GetFmt(), o.minimum_.GetValue()),
      maximum_(&o.maximum_.GetFmt(), o.maximum_.GetValue()),
      scale_(o.scale_),
      editor_(nullptr),
      flag_(o.flag_) {}

CGraphAxisOptions& CGraphAxisOptions::operator=(const CGraphAxisOptions& o) {
  if (this != &o) {
    CDataContainer::operator=(o);
    Assign(o);
    flag_ = o.flag_;
  }
  return *this;
}

CGraphAxisOptions::~CGraphAxisOptions() = default;

void CGraphAxisOptions::Assign(const CGraphAxisOptions& o) {
  minimum_.Set(&o.minimum_.GetFmt(), o.minimum_.GetValue());
  maximum_.Set(&o.maximum_.GetFmt(), o.maximum_.GetValue());
  autoScaling_ = o.autoScaling_;
  scale_ = o.scale_;
}

void CGraphAxisOptions::Reset() {
  autoScaling_ = 1;
  minimum_.Set(minimum_.GetFmt().minimum);
  maximum_.Set(maximum_.GetFmt().maximum);
  scale_ = kAxisLinear;
}

void CGraphAxisOptions::SetMinimum(double v) {
  const CFmtNum& f = minimum_.GetFmt();
  if (f.IsInRange(v)) v = std::clamp(v, f.minimum, f.maximum);
  minimum_.Set(v);
}

void CGraphAxisOptions::SetMaximum(double v) {
  const CFmtNum& f = maximum_.GetFmt();
  if (f.IsInRange(v)) v = std::clamp(v, f.minimum, f.maximum);
  maximum_.Set(v);
}

void CGraphAxisOptions::SetRange(double a, double b) {
  if (a > b) std::swap(a, b);
  SetMinimum(a);
  SetMaximum(b);
}

bool CGraphAxisOptions::Write(std::ostream& os) {
  // A failed field skips the value fields after it; the scale is always
  // written so that a reader meets the record's full length when it can.
  uint16_t automatic = static_cast<uint16_t>(autoScaling_);
  if (Put(os, automatic) && Put(os, minimum_.GetValue())) Put(os, maximum_.GetValue());
  Put(os, static_cast<uint16_t>(scale_));
  return os.good();
}

bool CGraphAxisOptions::Read(std::istream& is) {
  uint16_t automatic = 1;
  double mn = 0, mx = 0;
  if (!Get(is, automatic) || !Get(is, mn) || !Get(is, mx)) return false;
  uint16_t scale = kAxisLinear;
  if (GetStoredVersion() >= 2 && !Get(is, scale)) return false;
  autoScaling_ = automatic != 0 ? 1 : 0;
  // A range stored the wrong way round (older editors let a scientific
  // maximum go below the minimum) reads in order.
  if (mn > mx) std::swap(mn, mx);
  minimum_.Set(mn);
  maximum_.Set(mx);
  scale_ = static_cast<ELogLinearAxis>(scale);
  return true;
}

void CGraphAxisOptions::RegisterMeta() {
  using C = CGraphAxisOptions;
  NMeta::Register<C>({
      NMeta::MakeMemberMeta<C, short>(NMeta::SMemberLabel(kLabelAutomatic), &C::autoScaling_),
      NMeta::MakeMemberMeta<TFormattedNumeric<double>>(NMeta::SMemberLabel(kLabelMinimum),
                                                       NMeta::MemberOffset(&C::minimum_)),
      NMeta::MakeMemberMeta<TFormattedNumeric<double>>(NMeta::SMemberLabel(kLabelMaximum),
                                                       NMeta::MemberOffset(&C::maximum_)),
      NMeta::MakeMemberMeta<C, ELogLinearAxis>(NMeta::SMemberLabel(kLabelScale), &C::scale_,
                                               [](const ELogLinearAxis& v) { return LogLinearAxisLabel(v); }),
  });
}

namespace {
[[maybe_unused]] const bool g_graphAxisOptionsMeta = (CGraphAxisOptions::RegisterMeta(), true);
}

// ---------------------------------------------------------------- editor

CGraphAxisSubEditor::CGraphAxisSubEditor(CQdFieldContainerBase* parent, CGraphAxisOptions& options, int b,
                                         bool withScale)
    : CSubEditor(EditorOf(parent)), options_(options) {
  auto_ = static_cast<CQdCheckField*>(AddField(new CQdCheckField(b, MakeFieldData(&options.AutoScalingRef()))));
  min_ = static_cast<CQdNumericEditField<double>*>(
      AddField(new CQdNumericEditField<double>(b + 2, options.MinimumRef(), b + 1, 0)));
  max_ = static_cast<CQdNumericEditField<double>*>(
      AddField(new CQdNumericEditField<double>(b + 3, options.MaximumRef(), 0, b + 4)));
  if (auto_) {
    if (min_) auto_->DisableWhenChecked(min_, true);
    if (max_) auto_->DisableWhenChecked(max_, true);
  }
  // The pair is kept in order for every number format, scientific ones
  // included: a maximum below the minimum is marked and holds the dialog.
  if (min_ && max_ && GetParent()) {
    minMax_ = new CQdMinMaxSubEditor<double>(GetParent(), min_, max_, 0.0);
    AddSubEditor(minMax_);
  }
  if (withScale) {
    scale_ = static_cast<CQdRadioField*>(AddField(new CQdRadioField(b + 5, b + 6, MakeFieldData(&options.ScaleRef()))));
  }
}

CGraphAxisSubEditor::~CGraphAxisSubEditor() {
  if (options_.GetEditor() == this) options_.SetEditor(nullptr);
}

CGraphAxisSubEditor* CGraphAxisSubEditor::Create(CQdFieldContainerBase* container, CGraphAxisOptions& options,
                                                 int baseId, bool withScale) {
  auto* sub = new CGraphAxisSubEditor(container, options, baseId, withScale);
  container->AddSubEditor(sub);
  options.SetEditor(sub);
  return sub;
}
