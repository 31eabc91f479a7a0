// The simple editors of gas-adsorption documents: the single page on which a
// user sets what is usually changed — the sample texts and mass, the
// adsorptive, the report selection, the method the sample follows — with a
// button that takes the settings of another sample file and one that edits
// the sample log. CGasAdsSimpleSampleEditor is the sample's page (template
// 5431); CGasAdsSimpleMethodEditor (5541) and CGasAdsSimpleDefSampleEditor
// (5366, with the sequence and file-name template of new samples) are the
// method's and the default sample's.
//
// The areas of the records whose own editors are still to come (tube, degas
// conditions, analysis conditions, report selection) stay hidden until a
// maker of their simple editor is installed (GasAdsSimpleEditorParts).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "documents/ui/SmpInfoEditorBase.h"
#include "gasads/AnalysisCondAdsorptive.h"

class CGasAdsSample;
class CSubEditor;
class CQdButtonField;

// The makers of the records' simple editors; each answers null when it
// makes none (the area is then hidden).
struct SGasAdsSimpleEditorParts {
  using Maker = std::function<CSubEditor*(CQdEditor& form, CGasAdsSample& sample, int controlId)>;
  Maker tube, degas, analysis, reports;
};
SGasAdsSimpleEditorParts& GasAdsSimpleEditorParts();

class CGasAdsSimpleSampleEditor : public SmpInfoEditorBase {
 public:
  enum : int {
    IDD_SAMPLE = 5431,
    IDD_METHOD = 5541,
    IDD_DEFAULT_SAMPLE = 5366,
    IDC_TUBE_AREA = 10000,
    IDC_TUBE = 10001,
    IDC_DEGAS_AREA = 10002,
    IDC_DEGAS = 10003,
    IDC_ANALYSIS = 10005,
    IDC_ADSORPTIVE = 10007,
    IDC_REPORTS_AREA = 10008,
    IDC_REPORTS = 10009,
    IDC_LOAD_FROM_SAMPLE = 500,
    IDC_EDIT_SAMPLE_LOG = 501,
    IDC_SEQUENCE = 1164,
    IDC_FILE_NAME_TEMPLATE = 1165,
  };
  enum : unsigned {
    IDS_TITLE = 10791, IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_SETTINGS = 2429, IDS_PER_GRAM_IMPORT = 1918
  };
  // The statuses (bits 1, 2, 4) in which the settings of another file cannot be taken.
  static constexpr uint16_t kLoadStatusMask = 7;

  CGasAdsSimpleSampleEditor(int templateId, CGasAdsSample* sample, CContainer* parent);

  int OnLoadFromSample(zEvent* event);
  int OnEditSampleLog(zEvent* event);
  // Takes the settings of the file as the button does once a file is chosen.
  bool LoadFromSample(const CFileSpec& path);
  void OnEditDisableNotify(const CHrxKey& key, SampleStatus status) override;

  CGasAdsSample* GetSample() const { return sample_; }
  SampleStatus GetLastStatus() const { return status_; }
  CSubEditor* GetAdsorptiveEditor() const { return adsorptive_; }
  CSubEditor* GetReportsEditor() const { return reports_; }

  // Chooses the file of the load button (the program's file selector by
  // default); false when the user cancelled.
  using FileChooser = std::function<bool(CFileSpec& path)>;
  static void SetFileChooserForTests(FileChooser chooser);

 protected:
  // Adds the parts of a variant, then initialises the fields again.
  void Finish();

 private:
  CSubEditor* MakePart(const SGasAdsSimpleEditorParts::Maker& maker, int controlId, int areaId, bool wanted);

  CGasAdsSample* sample_;
  CSubEditor* adsorptive_ = nullptr;
  CSubEditor* reports_ = nullptr;
  CQdButtonField* load_ = nullptr;
  SampleStatus status_ = 0;
  // The gas the doses of per-gram points stand for.
  std::unique_ptr<CAnalysisCondAdsorptiveData> gasBefore_;
};

class CGasAdsSimpleMethodEditor : public CGasAdsSimpleSampleEditor {
 public:
  CGasAdsSimpleMethodEditor(CGasAdsSample* method, CContainer* parent);
};

class CGasAdsSimpleDefSampleEditor : public CGasAdsSimpleSampleEditor {
 public:
  CGasAdsSimpleDefSampleEditor(CGasAdsSample* defaultSample, CContainer* parent);
};

// Makes the pages of gas-adsorption documents in their containers: page 0
// the simple editor, page 1 the full editor; other records keep the pages
// the program gave them before.
void InstallGasAdsEditorPages();
