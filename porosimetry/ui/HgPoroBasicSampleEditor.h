// The one-page editors of a porosimetry sample, method and default sample:
// identifier, masses, material, penetrometer, the analysis conditions and
// report options taken from their files, the method, the sample log and a
// button that takes a whole sample over from another sample file. The
// method's page adds where its samples go, the default sample's its
// sequence and file-name template.
#pragma once
#include <cstdint>
#include <functional>

#include "documents/ui/SmpInfoEditorBase.h"

class CJaxtilSample;
class CQdButtonField;
class CFileSpec;
struct zEvent;

class CHgPoroBasicSampleEditor : public SmpInfoEditorBase {
 public:
  enum : int { IDD_SAMPLE = 19008, IDD_METHOD = 19100, IDD_DEFAULT_SAMPLE = 19009 };
  enum : int { IDC_MATERIAL = 1105, IDC_PENETROMETER = 1107, IDC_ASSEMBLY_MASS = 1102, IDC_ASSEMBLY_LABEL = 1103,
               IDC_ASSEMBLY_UNIT = 1104, IDC_TAKE_SAMPLE = 1200, IDC_SAMPLE_LOG = 1017 };
  enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_OVER = 2429, IDS_PAGE_TITLE = 19149 };
  static constexpr uint16_t kTakeOverMask = 54;

  CHgPoroBasicSampleEditor(int templateId, CContainer* parent, CJaxtilSample* sample);

  // The whole sample (information, conditions, report options, collected
  // data) read from another sample file; false, with the file's error
  // reported, when it does not read.
  bool TakeSampleFrom(const CFileSpec& file);
  int OnTakeSample(zEvent*);
  int OnSampleLog(zEvent*);

  // Tests answer the file choice of the take-over button.
  using FileChooser = std::function<bool(CFileSpec& out)>;
  static void SetFileChooserForTests(FileChooser chooser);

 protected:
  void Finish();
  CJaxtilSample* sample_;
};

class CHgPoroBasicMethodEditor : public CHgPoroBasicSampleEditor {
 public:
  CHgPoroBasicMethodEditor(CContainer* parent, CJaxtilSample* method);
};

class CHgPoroBasicDefaultMethodEditor : public CHgPoroBasicSampleEditor {
 public:
  CHgPoroBasicDefaultMethodEditor(CContainer* parent, CJaxtilSample* defaultSample);
};

// The one-page editor of the sample, method or default sample; false when
// its template is missing.
bool CreateHgPoroBasicEditor(CJaxtilSample& sample, CContainer* parent);
