// The combined report's page: the reports of its own list with check marks
// (which of them the combined page prints) and the button that opens the
// selected report's options.
#pragma once
#include "forms/QdEditor.h"

class CRptListSubEditor;

namespace NPartlib {

class CVedezeCombinedDesc;

class CCombinedDescEditor : public CQdEditor {
 public:
  enum : int { IDD = 24010, IDC_REPORTS = 1221, IDC_EDIT = 6026 };
  CCombinedDescEditor(CContainer* frame, CVedezeCombinedDesc& desc, const CFileSpec& file);
  void UpdateFields() override;

 private:
  void Fill();

  CVedezeCombinedDesc& desc_;
  CRptListSubEditor* reports_ = nullptr;
};

// Shows the page when the document's window has it already, else opens it.
bool OpenCombinedDescEditor(CVedezeCombinedDesc& desc, CContainer* container);

}  // namespace NPartlib
