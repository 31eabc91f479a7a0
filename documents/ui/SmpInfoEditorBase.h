// SmpInfoEditorBase: the form on which the user edits a sample's information
// record — the four user texts under their own captions, the comment and the
// sample mass and density (CMassFieldsSubEditor). Each family derives its own
// form from it and adds its fields. It keeps the data kind as last accepted,
// so that a data-kind switch that the user does not confirm, or that the
// holder of the file refuses, is undone in the record and on the form.
//
// The form is a message form dialog over the record's file: it registers
// with the document hub as a holder of the file (it asks the sample for its
// status through it), OK stores the fields into the record, Cancel puts the
// record back as it was when the form opened.
#pragma once
#include <cstdint>
#include <functional>

#include "documents/HrxHub.h"
#include "documents/SampleInformation.h"
#include "forms/QdFormDialog.h"

class CMassFieldsSubEditor;
class CSubEditor;
struct zEvent;

class SmpInfoEditorBase : public CMessageFormDlg, public CBaseHrx {
 public:
  enum : int {
    IDD_SAMPLE_INFORMATION = 30010,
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
  enum : unsigned { IDS_DATA_KIND_REFUSED = 1810, IDS_CONFIRM_DATA_KIND = 1820 };
  // Sample status bits that lock the method choice (analysing, analysed, ...).
  static constexpr uint16_t kMethodStatusMask = 39;

  SmpInfoEditorBase(plat::Window* parent, CSampleInformationBase* info, int templateId = IDD_SAMPLE_INFORMATION);
  ~SmpInfoEditorBase() override;

  // Captions of the user texts and their visibility from the record.
  void RefreshLabels();
  // The family's data-kind control stored a new value in the record.
  virtual void OnDataKindChanged();
  // Asks the holder of the file (and, unless the sample is new, the user)
  // whether the data kind may change; true when the status was switched.
  virtual bool ConfirmDataKindChange(CollectedDataType kind);
  // Applies a setup (method) file to the sample; answers 1.
  virtual int MergeSetupFile(const CFileSpec& file);

  bool InitFields() override;
  bool SaveFields() override;
  bool CanAccept() override;
  bool HasFieldErrors() override;

  CSampleInformationBase* GetInformation() const { return info_; }
  CMassFieldsSubEditor* GetMassEditor() const { return mass_; }
  CollectedDataType GetDataKindCopy() const { return dataKindCopy_; }
  bool HasControl(int id) const;
  const CHrxKey& GetKey() const { return key_; }

 protected:
  bool OnInitDialog() override;
  void OnDestroying() override;

 private:
  CSampleInformationBase* info_;
  CollectedDataType dataKindCopy_ = 0;
  CMassFieldsSubEditor* mass_ = nullptr;  // owned by the editor's sub-editor list
  CHrxKey key_;
};

// For family forms: the captions of user texts 1 and 2 (controls 1000 and
// 1031) on a page, as text fields bound to the captions (maximum 21) where
// the page has edit controls, as statics showing them where it has static
// controls. Answers the number of fields added.
int LayoutStaticLabels(CSampleInformationBase* info, const plat::Dialog& page, CSubEditor* sub);

// Start-up: opens the information record of a sample in the form
// modally; true when the user accepted (the record then holds the edits).
bool EditSampleInformation(plat::Window* parent, CSampleInformationBase* info,
                           int templateId = SmpInfoEditorBase::IDD_SAMPLE_INFORMATION);
