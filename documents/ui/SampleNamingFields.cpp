#include "documents/ui/SampleNamingFields.h"

#include "documents/SampleNaming.h"
#include "forms/CheckField.h"
#include "forms/DirSelectEditField.h"
#include "forms/FieldContainer.h"

CSampleSeqEditField::CSampleSeqEditField(int controlId, NewSampleIDControl& control)
    : CQdTextEditField(controlId, &control.SequenceTextMember(), kSize, kNamingEditStyle, 0, 0), control_(control) {}

void CSampleSeqEditField::Load() {
  control_.RefreshSequenceText();
  CQdTextEditField::Load();
  int code = Validate();
  if (code == 0) SetError(true);
  else if (!HasError()) SetError(false, code);
}

bool CSampleSeqEditField::Save() {
  const CStr typed = GetText();
  // A refused text derives nothing: number and pattern stay as they are.
  if (NewSampleIDControl::ValidateSequenceText(typed) != 0) return false;
  if (!CQdTextEditField::Save()) return false;
  control_.SetSequenceFromText(control_.GetSequenceText());
  return true;
}

int CSampleSeqEditField::Validate() {
  int code = CQdTextEditField::Validate();
  if (code != 0 && code != 1) return code;
  return NewSampleIDControl::ValidateSequenceText(GetText());
}

void CSampleSeqEditField::SetErrorText(int code) {
  if (code == NewSampleIDControl::kErrorSequenceDigits) errorText_ = CStr(NewSampleIDControl::IDS_SEQUENCE_TOO_SHORT);
  else CQdTextEditField::SetErrorText(code);
}

CFileNameTemplateEditField::CFileNameTemplateEditField(int controlId, CStr& fileNameTemplate)
    : CQdTextEditField(controlId, &fileNameTemplate, kSize, kNamingEditStyle, 0, 0) {}

int CFileNameTemplateEditField::Validate() {
  int code = CQdTextEditField::Validate();
  if (code != 0 && code != 1) return code;
  return NewSampleIDControl::ValidateFileNameTemplate(GetText());
}

void CFileNameTemplateEditField::SetErrorText(int code) {
  if (code == NewSampleIDControl::kErrorTemplateDollar) errorText_ = CStr(NewSampleIDControl::IDS_TEMPLATE_NO_DOLLAR);
  else CQdTextEditField::SetErrorText(code);
}

CSampleSeqEditField* AddSequenceField(NewSampleIDControl& control, CQdFieldContainerBase& editor, int controlId) {
  control.RefreshSequenceText();
  return static_cast<CSampleSeqEditField*>(editor.AddField(new CSampleSeqEditField(controlId, control)));
}

CFileNameTemplateEditField* AddFileNameTemplateField(NewSampleIDControl& control, CQdFieldContainerBase& editor,
                                                     int controlId) {
  return static_cast<CFileNameTemplateEditField*>(
      editor.AddField(new CFileNameTemplateEditField(controlId, control.FileNameTemplateMember())));
}

void AddDirectoryFields(NewSampleIDControl& control, CQdFieldContainerBase& editor) {
  CSampleSeqEditField* sequence = AddSequenceField(control, editor, IDC_NAMING_SEQUENCE);
  auto* ownDir = static_cast<CQdCheckField*>(
      editor.AddField(new CQdCheckField(IDC_NAMING_OWN_DIRECTORY, MakeFieldData(&control.OwnDirectoryMember()))));
  CQdDirSelectEditField* folder = editor.AddDirSelectEditField(IDC_NAMING_DIRECTORY, control.DirectoryMember());
  auto* ownSeq = static_cast<CQdCheckField*>(
      editor.AddField(new CQdCheckField(IDC_NAMING_OWN_SEQUENCE, MakeFieldData(&control.OwnSequenceMember()))));
  AddFileNameTemplateField(control, editor, IDC_NAMING_TEMPLATE);
  if (ownDir) {
    if (folder) ownDir->EnableWhenChecked(folder, true);
    if (ownSeq) ownDir->EnableWhenChecked(ownSeq, true);
  }
  if (ownSeq && sequence) ownSeq->EnableWhenChecked(sequence, true);
}
