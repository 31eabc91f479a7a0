// The edit fields of a sample's naming control and the helpers that add
// them to a page.
//
// CSampleSeqEditField shows the expanded sequence (000-042) and takes a typed
// one back: its digits give the next number and each digit becomes a "~" of
// the pattern, so AB-0042 means pattern AB-~~~~ and number 42. Fewer than
// three digits are refused (error 2, string 1811).
// CFileNameTemplateEditField edits the file-name template; a template without
// "$" is refused (error 7, string 1813).
#pragma once
#include "forms/EditField.h"

class NewSampleIDControl;
class CQdFieldContainerBase;

class CSampleSeqEditField : public CQdTextEditField {
 public:
  enum : int { kSize = 25 };
  CSampleSeqEditField(int controlId, NewSampleIDControl& control);

  void Load() override;
  bool Save() override;
  int Validate() override;
  void SetErrorText(int errorCode) override;

 private:
  NewSampleIDControl& control_;
};

class CFileNameTemplateEditField : public CQdTextEditField {
 public:
  enum : int { kSize = 51 };
  CFileNameTemplateEditField(int controlId, CStr& fileNameTemplate);

  int Validate() override;
  void SetErrorText(int errorCode) override;
};

// Edit style of both fields: any printable text; their own checks decide.
constexpr uint32_t kNamingEditStyle = 66560;

enum : int {
  IDC_NAMING_SEQUENCE = 1164,
  IDC_NAMING_TEMPLATE = 1165,
  IDC_NAMING_OWN_DIRECTORY = 2400,
  IDC_NAMING_DIRECTORY = 2401,
  IDC_NAMING_OWN_SEQUENCE = 2403,
};

// The sequence field for the control's expanded sequence (size 25).
CSampleSeqEditField* AddSequenceField(NewSampleIDControl& control, CQdFieldContainerBase& editor, int controlId);
// The template field bound to the control's file-name template (size 51).
CFileNameTemplateEditField* AddFileNameTemplateField(NewSampleIDControl& control, CQdFieldContainerBase& editor,
                                                     int controlId);
// The layout of method files: sequence 1164, own directory 2400 (enables the
// folder 2401 and own sequence 2403 while checked), folder 2401, own
// sequence 2403 (enables the sequence while checked), template 1165.
void AddDirectoryFields(NewSampleIDControl& control, CQdFieldContainerBase& editor);
