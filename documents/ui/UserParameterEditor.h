// The three user parameters of a sample's information on a form, for every
// family whose sample information stores them (documents/UserParameters.h).
#pragma once

#include "forms/SubEditor.h"

class CQdEditorBase;
class CUserParameterList;

// The three user parameters on a form (any family's sample information).
// The full layout edits each row's flag (check boxes 2190-2192), name
// (2184-2186, at most 16 characters) and value (2187-2189, -1000 to 1000),
// the name and value shown while the row's box is checked. The compact
// layout shows the name as text and the value of each row whose flag is 0,
// and its heading 2193 while any row is shown.
enum : int { IDC_USER_PARAMETER_NAME = 2184, IDC_USER_PARAMETER_VALUE = 2187, IDC_USER_PARAMETER_FLAG = 2190,
             IDC_USER_PARAMETERS_SHOWN = 2193 };

class CParameterSubEditor : public CSubEditor {
 public:
  CParameterSubEditor(CQdEditorBase* parent, CUserParameterList& list);
  // Run when the editor initialises its fields: names, shown rows, heading.
  void Refresh() override;
  CUserParameterList& GetList() const { return list_; }

 private:
  CUserParameterList& list_;
};

CSubEditor* AddParameterFields(CUserParameterList& list, CQdEditorBase& editor);
CParameterSubEditor* AddParameterSubEditor(CUserParameterList& list, CQdEditorBase& editor);
// The full layout when the form has controls 2184 and 2190, the compact one
// when it has 2184 only, nothing (null) without 2184. The editor owns the
// sub-editor answered.
CSubEditor* AttachToDialog(CUserParameterList& list, CQdEditorBase& editor);
