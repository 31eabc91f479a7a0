// SmpInfoEditorBase: the page of a document container on which the user
// edits a sample's information record — the four user texts under their own
// captions, the comment, the method the sample is set up from (choosing
// another one merges it into the sample) and the sample mass and density
// (CMassFieldsSubEditor). Each family derives its own page from it and adds
// its fields. The page edits the record in place; the container saves it or
// drops the edits. It keeps the data kind as last accepted, so that a
// data-kind switch that the user does not confirm, or that the holder of the
// file refuses, is undone in the record and on the page.
#pragma once
#include <cstdint>
#include <functional>

#include "documents/HrxHub.h"
#include "documents/SampleInformation.h"
#include "forms/QdEditor.h"

class CContainer;
class CMassFieldsSubEditor;
class CQdComboBoxField;
class CSubEditor;
struct zEvent;
namespace plat {
class Window;
}

// The method combo is the program's file-selection combo, above this layer:
// the program registers how to make one (control id, bound method name, data
// id whose method files it lists, application name of the files) and how to
// ask it for the file chosen (false for none or the browse entry).
struct SMethodComboHooks {
  std::function<CQdComboBoxField*(int controlId, CStr* methodName, uint16_t dataId, const CStr& appName)> create;
  std::function<bool(CQdComboBoxField& combo, CFileSpec& out)> selectedFile;
};
void SetMethodComboHooks(SMethodComboHooks hooks);
bool HasMethodComboHooks();
// The method file a method combo holds (false for none, the browse entry,
// or while no combo is registered).
bool GetMethodComboFile(CQdComboBoxField& combo, CFileSpec& out);

class SmpInfoEditorBase : public CQdEditor {
 public:
  enum : int {
    IDD_SAMPLE_INFORMATION = 30010,
    IDD_SAMPLE_INFORMATION_SHORT = 30011,
    IDC_LABEL1 = 1000,
    IDC_TEXT1 = 1012,
    IDC_LABEL2 = 1031,
    IDC_TEXT2 = 1043,
    IDC_LABEL3 = 1056,
    IDC_TEXT3 = 1066,
    IDC_TEXT4 = 1222,
    IDC_LABEL4 = 1224,
    IDC_COMMENT = 1117,
    IDC_METHOD = 1169,
    IDC_HIDDEN1 = 503,
    IDC_HIDDEN2 = 504,
  };
  enum : unsigned { IDS_DATA_KIND_REFUSED = 1810, IDS_CONFIRM_DATA_KIND = 1820, IDS_PAGE_TITLE = 1723 };
  // Sample status bits that lock the method choice (analysing, analysed, ...).
  static constexpr uint16_t kMethodStatusMask = 39;

  // methodModel: the model text the family's method files carry, when it is
  // not the application name registered for the record type.
  SmpInfoEditorBase(CContainer* container, CSampleInformationBase* info, int templateId = IDD_SAMPLE_INFORMATION,
                    const CStr& methodModel = CStr());
  ~SmpInfoEditorBase() override;

  // Captions of the user texts and their visibility from the record.
  void RefreshLabels();
  // The family's data-kind control stored a new value in the record.
  virtual void OnDataKindChanged();
  // Asks the holder of the file (and, unless the sample is new, the user)
  // whether the data kind may change; true when the status was switched.
  virtual bool ConfirmDataKindChange(CollectedDataType kind);
  // The method combo's choice changed: the method file is merged into the
  // sample. Answers 1.
  virtual int OnMerge(zEvent* event);
  // The merge of one setup (method) file; answers 1.
  int MergeSetupFile(const CFileSpec& file);

  CQdField* GetFieldInError() override;
  void UpdateFields() override;
  // An edit makes the whole document modified, so that its window offers Save.
  void SetModified(bool modified) override;

  CSampleInformationBase* GetInformation() const { return info_; }
  CMassFieldsSubEditor* GetMassEditor() const { return mass_; }
  CQdComboBoxField* GetMethodCombo() const { return method_; }
  CollectedDataType GetDataKindCopy() const { return dataKindCopy_; }
  // The record's data choice was changed by the program, not on the page:
  // the page shows it and takes it as the choice a click changes from.
  void TakeDataKind();
  bool HasControl(int id) const;

 private:
  CSampleInformationBase* info_;
  CollectedDataType dataKindCopy_ = 0;
  CQdComboBoxField* method_ = nullptr;    // owned by the page's field list
  CMassFieldsSubEditor* mass_ = nullptr;  // owned by the page's sub-editor list
  int templateId_;
};

// The method combo of the families' pages: bound to the information's method
// name, listing the method files of the data id, disabled while the sample
// status locks the method. Null, with an error logged, while the program has
// registered no method combo.
CQdComboBoxField* AddMethodCombo(CSampleInformationBase* info, CQdEditor& editor, int controlId, uint16_t dataId,
                                 const CStr& appName);

// For family forms: the captions of user texts 1 and 2 (controls 1000 and
// 1031) on a page, as text fields bound to the captions (maximum 21) where
// the page has edit controls, as statics showing them where it has static
// controls. Answers the number of fields added.
int LayoutStaticLabels(CSampleInformationBase* info, int templateId, CSubEditor* sub);
