#include "documents/ui/UserParameterEditor.h"

#include <memory>

#include "documents/UserParameters.h"
#include "forms/CheckField.h"
#include "forms/EditField.h"
#include "forms/EditorBase.h"
#include "forms/FieldData.h"
#include "forms/QdNumericEditField.h"
#include "platform/ui/Window.h"

namespace {

constexpr uint32_t kSingleLine = 65568;
constexpr int kParameterNameLength = 16;
constexpr double kParameterLimit = 1000.0;

CQdNumericEditField<double>* AddParameterValue(CSubEditor& sub, CUserParameter& p, int id) {
  auto* f = static_cast<CQdNumericEditField<double>*>(
      sub.AddField(new CQdNumericEditField<double>(id, p.Value, 9, 3, 0, 0, CUnits())));
  if (f) f->SetRange(-kParameterLimit, kParameterLimit);
  return f;
}

void ShowItem(CQdEditorBase* editor, int id, bool show) {
  plat::Window* w = editor && editor->GetWnd() ? editor->GetWnd()->GetDlgItem(id) : nullptr;
  if (w) w->ShowWindow(show);
}

// The full layout: each row's "Show" box is ticked while the row's stored flag
// is clear (a set flag hides the parameter from reports), and the row's name
// and value are shown while its box is ticked.
class CParameterFields : public CSubEditor {
 public:
  CParameterFields(CQdEditorBase* parent, CUserParameterList& list) : CSubEditor(parent), list_(list) {}
  void Refresh() override {
    for (int i = 0; i < 3; ++i) ApplyRow(i);
  }
  void ApplyRow(int i) {
    auto* check = dynamic_cast<CQdCheckField*>(GetParent()->FindField(IDC_USER_PARAMETER_FLAG + i));
    const bool shown = check && check->GetWnd() ? check->IsChecked() : list_[static_cast<size_t>(i)].DisplayFlag == 0;
    ShowItem(GetParent(), IDC_USER_PARAMETER_NAME + i, shown);
    ShowItem(GetParent(), IDC_USER_PARAMETER_VALUE + i, shown);
  }

 private:
  CUserParameterList& list_;
};

}  // namespace

CSubEditor* AddParameterFields(CUserParameterList& list, CQdEditorBase& editor) {
  auto* sub = new CParameterFields(&editor, list);
  editor.AddSubEditor(sub);
  for (int i = 0; i < 3; ++i) {
    auto* c = static_cast<CQdCheckField*>(sub->AddField(new CQdCheckField(
        IDC_USER_PARAMETER_FLAG + i, std::make_shared<CClearFlagData>(&list[static_cast<size_t>(i)].DisplayFlag))));
    if (c) c->setNotifyClicked([sub, i] { sub->ApplyRow(i); });
  }
  for (int i = 0; i < 3; ++i)
    sub->AddTextEditField(list[static_cast<size_t>(i)].Name, kParameterNameLength, kSingleLine,
                          IDC_USER_PARAMETER_NAME + i);
  for (int i = 0; i < 3; ++i) AddParameterValue(*sub, list[static_cast<size_t>(i)], IDC_USER_PARAMETER_VALUE + i);
  return sub;
}

CParameterSubEditor::CParameterSubEditor(CQdEditorBase* parent, CUserParameterList& list)
    : CSubEditor(parent), list_(list) {}

void CParameterSubEditor::Refresh() {
  plat::Window* w = GetParent() ? GetParent()->GetWnd() : nullptr;
  if (!w) return;
  bool anyShown = false;
  for (int i = 0; i < 3; ++i) {
    plat::Window* name = w->GetDlgItem(IDC_USER_PARAMETER_NAME + i);
    if (!name) continue;
    const CUserParameter& p = list_[static_cast<size_t>(i)];
    if (CQdField* f = FindField(IDC_USER_PARAMETER_NAME + i)) f->SetText(p.Name);
    const bool shown = p.DisplayFlag == 0;
    anyShown = anyShown || shown;
    name->ShowWindow(shown);
    ShowItem(GetParent(), IDC_USER_PARAMETER_VALUE + i, shown);
  }
  ShowItem(GetParent(), IDC_USER_PARAMETERS_SHOWN, anyShown);
}

CParameterSubEditor* AddParameterSubEditor(CUserParameterList& list, CQdEditorBase& editor) {
  auto* sub = new CParameterSubEditor(&editor, list);
  editor.AddSubEditor(sub);
  for (int i = 0; i < 3; ++i)
    sub->AddStaticField(IDC_USER_PARAMETER_NAME + i, list[static_cast<size_t>(i)].Name);
  for (int i = 0; i < 3; ++i) AddParameterValue(*sub, list[static_cast<size_t>(i)], IDC_USER_PARAMETER_VALUE + i);
  return sub;
}

CSubEditor* AttachToDialog(CUserParameterList& list, CQdEditorBase& editor) {
  plat::Window* w = editor.GetWnd();
  if (!w || !w->GetDlgItem(IDC_USER_PARAMETER_NAME)) return nullptr;
  if (w->GetDlgItem(IDC_USER_PARAMETER_FLAG)) return AddParameterFields(list, editor);
  return AddParameterSubEditor(list, editor);
}
