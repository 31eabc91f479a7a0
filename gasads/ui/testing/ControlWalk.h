// Test support: the controls of a page that a user can reach but that do
// nothing. Every control of the page's template that takes input (buttons,
// check boxes, radio buttons, edits, combos, lists, grids) must be bound to
// a field of the page (or of one of its sub-editors), or be hidden, or be
// disabled. Labels, group boxes and the dialog's own OK and Cancel are not
// looked at.
#pragma once
#include <string>
#include <vector>

#include "forms/EditorBase.h"
#include "forms/Field.h"
#include "forms/RadioField.h"
#include "forms/SubEditor.h"
#include "platform/ui/DialogTemplate.h"
#include "platform/ui/Styles.h"
#include "platform/ui/Window.h"

namespace controlwalk {

inline bool TakesInput(const plat::ControlTemplate& c) {
  if (c.id <= 0 || c.id == 1 || c.id == 2) return false;
  const std::string& k = c.className;
  if (k == "Button") return (c.style & 0xF) != 7;  // not a group box
  return k == "Edit" || k == "ComboBox" || k == "ListBox" || k == "MFCGridCtrl" || k == "SysListView32" ||
         k == "msctls_trackbar32";
}

inline bool FieldCovers(const CQdField* f, int id) {
  if (!f) return false;
  if (f->GetControlId() == id) return true;
  if (auto* r = dynamic_cast<const CQdRadioField*>(f)) return id >= r->GetFirstId() && id <= r->GetLastId();
  return false;
}

inline bool IsBound(CQdEditorBase& page, int id) {
  for (const CQdField* f : page.GetFields())
    if (FieldCovers(f, id)) return true;
  for (const CSubEditor* s : page.GetSubEditors())
    for (const CQdField* f : s->GetFields())
      if (FieldCovers(f, id)) return true;
  return false;
}

// The ids of the template's input controls that are shown, enabled and
// bound to nothing, as "id (kind)" texts (empty: none).
inline std::vector<std::string> DeadControls(CQdEditorBase& page, plat::Window& window, int templateId) {
  std::vector<std::string> dead;
  auto t = plat::FindDialogTemplate(templateId);
  if (!t) return {"no template " + std::to_string(templateId)};
  for (const plat::ControlTemplate& c : t->controls) {
    if (!TakesInput(c)) continue;
    plat::Window* w = window.GetDlgItem(c.id);
    if (!w) continue;
    const bool shown = (w->GetStyle() & plat::WS_VISIBLE) != 0;
    if (!shown || !w->IsWindowEnabled()) continue;
    if (!IsBound(page, c.id)) dead.push_back(std::to_string(c.id) + " (" + c.kind + ")");
  }
  return dead;
}

inline std::string Join(const std::vector<std::string>& v) {
  std::string s;
  for (const std::string& e : v) s += (s.empty() ? "" : ", ") + e;
  return s;
}

}  // namespace controlwalk
