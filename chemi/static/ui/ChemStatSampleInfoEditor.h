// The sample-information page of a static-chemisorption sample (template
// 13042): the common texts and mass, the kind of the sample's data
// (analysed or entered) and the sample sub-editor's three buttons: the
// metal table in its own page, the set-up of another sample file taken
// over (while the sample holds no analysis data) and the sample log.
#pragma once
#include <functional>

#include "documents/ui/SmpInfoEditorBase.h"
#include "forms/SubEditor.h"

class CChemStatSample;
class CChemStatSampleInfo;
class CQdEditor;
class CQdRadioField;
class MetalTableEditor;
struct zEvent;

class CChemStatSampleSubEditor : public CSubEditor {
 public:
  enum : int { IDC_COPY_FROM_SAMPLE = 500, IDC_SAMPLE_LOG = 501, IDC_METAL_TABLE = 502 };
  // Sample status bits that lock the copy.
  static constexpr uint16_t kCopyStatusMask = 7;
  static constexpr int kUserText2Id = 1043, kUserTextChars = 51;

  CChemStatSampleSubEditor(CQdEditor* owner, CChemStatSample* sample);

  int OnMetalTable(zEvent* event);
  int OnCopyFromSample(zEvent* event);
  int OnSampleLog(zEvent* event);
  bool CopyFromSample(const CFileSpec& path);
  MetalTableEditor* GetMetalPage() const { return metalPage_; }

  // The sample file of the copy button (the program's file selector by
  // default); false when the user cancelled.
  using FileChooser = std::function<bool(CFileSpec& path)>;
  static void SetFileChooserForTests(FileChooser chooser);

 private:
  CQdEditor* owner_;
  CChemStatSample* sample_;
  MetalTableEditor* metalPage_ = nullptr;
};

class CChemStatSampleInfoEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDD_TEMPLATE = 13042, IDC_KIND_ANALYSED = 1074, IDC_KIND_ENTERED = 1075 };
  static constexpr uint16_t kDataKindMask = 3;

  CChemStatSampleInfoEditor(CContainer* parent, CChemStatSample& sample);
  CChemStatSampleSubEditor* GetSampleSubEditor() const { return sub_; }
  CQdRadioField* GetDataKindField() const { return kind_; }

 private:
  void OnKindClicked();

  CChemStatSampleInfo* info_;
  CChemStatSampleSubEditor* sub_ = nullptr;
  CQdRadioField* kind_ = nullptr;
};
