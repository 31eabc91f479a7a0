#include "documents/ui/SampleIDEditor.h"

#include "documents/SampleInformation.h"
#include "documents/SampleNaming.h"
#include "documents/ui/SampleNamingFields.h"
#include "forms/CheckField.h"
#include "forms/Container.h"
#include "platform/ui/DialogTemplate.h"

namespace {

// The page edits the record's captions, texts and hide switches in place;
// the record's setters do not hand out the members.
struct InfoMembers : CSampleInformationBase {
  static CStr& Text(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::userText_))[n - 1]; }
  static CStr& Label(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::label_))[n - 1]; }
  static CStr& Comment(CSampleInformationBase& i) { return i.*(&InfoMembers::comment_); }
  // Hide switches of user texts 2, 3 and 4.
  static uint16_t& Hide(CSampleInformationBase& i, int n) { return (i.*(&InfoMembers::hide_))[n - 2]; }
};

constexpr uint32_t kTextStyle = 0x10020;      // printable, empty allowed
constexpr uint32_t kCommentStyle = 65600;     // multi-line comment
constexpr int kLabelSize = 21;

}  // namespace

SampleIDEditor::SampleIDEditor(CContainer* container, NewSampleIDControl* control, CSampleInformationBase* info,
                               int templateId)
    : CQdEditor(templateId, container, control, info ? info->GetFileSpec() : CFileSpec()),
      control_(control),
      info_(info) {
  BuildFields();
  InitFields();
}

bool SampleIDEditor::HasControl(int id) const {
  auto t = plat::FindDialogTemplate(GetResourceId());
  return t && t->FindControl(id);
}

void SampleIDEditor::BuildFields() {
  if (control_) {
    if (HasControl(IDC_NAMING_DIRECTORY)) {
      AddDirectoryFields(*control_, *this);
    } else {
      AddSequenceField(*control_, *this, IDC_NAMING_SEQUENCE);
      if (HasControl(IDC_NAMING_TEMPLATE)) AddFileNameTemplateField(*control_, *this, IDC_NAMING_TEMPLATE);
    }
  }
  if (!info_) return;
  CSampleInformationBase& info = *info_;
  AddTextEditField(InfoMembers::Label(info, 1), kLabelSize, kTextStyle, IDC_LABEL1);
  AddTextEditField(InfoMembers::Text(info, 1), 51, kTextStyle, IDC_TEXT1);
  CQdCheckField* lastHide = nullptr;
  auto addHide = [&](int id, int n) {
    auto* check = static_cast<CQdCheckField*>(AddField(new CQdCheckField(id, MakeFieldData(&InfoMembers::Hide(info, n)))));
    if (check) lastHide = check;
    return check;
  };
  auto addPair = [&](CQdCheckField* hide, int labelId, int textId, int n) {
    CQdField* label = HasControl(labelId) ? AddTextEditField(InfoMembers::Label(info, n), kLabelSize, kTextStyle, labelId)
                                          : nullptr;
    CQdField* text = HasControl(textId) ? AddTextEditField(InfoMembers::Text(info, n), 41, kTextStyle, textId) : nullptr;
    if (!hide) return;
    if (label) hide->DisableWhenChecked(label, true);
    if (text) hide->DisableWhenChecked(text, true);
  };
  if (HasControl(IDC_HIDE2)) {
    addPair(addHide(IDC_HIDE2, 2), IDC_LABEL2, IDC_TEXT2, 2);
    addPair(addHide(IDC_HIDE3, 3), IDC_LABEL3, IDC_TEXT3, 3);
    if (HasControl(IDC_HIDE4)) addHide(IDC_HIDE4, 4);
  }
  // Text 4 follows the last hide switch there is (4, else 3).
  addPair(lastHide, IDC_LABEL4, IDC_TEXT4, 4);
  if (HasControl(IDC_COMMENT)) AddTextEditField(InfoMembers::Comment(info), 512, kCommentStyle, IDC_COMMENT);
}
