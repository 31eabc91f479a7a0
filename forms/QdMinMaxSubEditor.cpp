#include "forms/QdMinMaxSubEditor.h"

namespace {
bool g_inMin = false, g_inMax = false;

struct Guard {
  explicit Guard(bool& f) : flag(f) { flag = true; }
  ~Guard() { flag = false; }
  bool& flag;
};

template <class T>
void ClearWarning(CQdNumericEditField<T>* f) {
  if (f->GetErrorCode() == 5) {
    f->SetError(true);
    f->Invalidate(true);
  }
}
// Whether a field's parse result carries a value: a number in or out of
// its range, not an empty text or one that is no number.
bool HasValue(int parsed) { return parsed == 0 || parsed == 2; }
}  // namespace

template <class T>
CQdMinMaxSubEditor<T>::CQdMinMaxSubEditor(CQdEditorBase* parent, CQdNumericEditField<T>* minField,
                                          CQdNumericEditField<T>* maxField, T gap)
    : CSubEditor(parent), min_(minField), max_(maxField), gap_(gap) {
  // The pair is enabled, disabled and checked as one group.
  WatchField(min_);
  WatchField(max_);
  for (int code : {kEventChanged, kEventEditChanged}) {
    min_->GetChangedServer().AddHandler(code, 0, 0, this, &CQdMinMaxSubEditor::OnMinChanged);
    max_->GetChangedServer().AddHandler(code, 0, 0, this, &CQdMinMaxSubEditor::OnMaxChanged);
  }
  OnMinChanged(nullptr);
}

template <class T>
int CQdMinMaxSubEditor<T>::OnMinChanged(zEvent*) {
  if (g_inMin) return 0;
  Guard g(g_inMin);
  T v{};
  // An empty text, or one that is no number, gives no value: this change is
  // not compared (the field says what is wrong with its text).
  if (!min_->GetWnd() || !HasValue(min_->ParseText(v))) return 0;
  if (v + gap_ > max_->GetHolderValue()) {
    if (!min_->HasError()) min_->SetError(false, 5);
    min_->Invalidate(true);
  } else {
    ClearWarning(max_);
    ClearWarning(min_);
  }
  return 0;
}

template <class T>
int CQdMinMaxSubEditor<T>::OnMaxChanged(zEvent*) {
  if (g_inMax) return 0;
  Guard g(g_inMax);
  T v{};
  if (!max_->GetWnd() || !HasValue(max_->ParseText(v))) return 0;
  if (v - gap_ < min_->GetHolderValue()) {
    if (!max_->HasError()) max_->SetError(false, 5);
    max_->Invalidate(true);
  } else {
    ClearWarning(max_);
    ClearWarning(min_);
  }
  return 0;
}

template class CQdMinMaxSubEditor<double>;
