// CQdMinMaxSubEditor<T>: watches a minimum and a maximum field and marks the
// field being edited with the warning code 5 (yellow) while the pair is
// closer than the gap. Nothing is moved: the marks clear once a change on
// either side restores the gap. A gap of 0 keeps a pair ordered.
#pragma once
#include "forms/QdNumericEditField.h"
#include "forms/SubEditor.h"

template <class T>
class CQdMinMaxSubEditor : public CSubEditor {
 public:
  CQdMinMaxSubEditor(CQdEditorBase* parent, CQdNumericEditField<T>* minField, CQdNumericEditField<T>* maxField, T gap);
  void Refresh() override { OnMinChanged(nullptr); }
  int OnMinChanged(zEvent* e);
  int OnMaxChanged(zEvent* e);

 private:
  CQdNumericEditField<T>* min_;
  CQdNumericEditField<T>* max_;
  T gap_;
};

extern template class CQdMinMaxSubEditor<double>;
