// The first page of a particle sample, method or default sample: the
// sample's texts and method, the analysis conditions and report options
// taken from their files with the sample material, density, liquid, number
// of tests and rinse, the reports ticked, the sample log, and a button that
// takes the set-up from another sample. A method's page adds where its
// samples go, the default sample's its sequence and file-name template.
#pragma once
#include "particle/ui/ParticleSamplePages.h"

class CReportCheckListBoxField;

namespace NPartlib {

class CBasicSampleEditor : public CPartSampleInfoEditor {
 public:
  enum : int { IDD_BASIC_SAMPLE = 24049, IDD_BASIC_DEFAULT = 24050, IDD_BASIC_METHOD = 24051 };
  enum : int { IDC_LOG = 501, IDC_REPORT_LIST = 1221 };
  enum : unsigned { IDS_TAKE_OVER_TITLE = 1617, IDS_TAKE_SETTINGS = 2429, IDS_BASIC_PAGE = 18363 };

  CBasicSampleEditor(int templateId, CContainer* parent, CVedezeSample& sample);
  void UpdateFields() override;
  // The set-up of another sample file (samples only).
  int OnLoadSetup(zEvent*) override;

 protected:
  void Finish();

 private:
  CReportCheckListBoxField* reports_ = nullptr;
};

class CBasicMethodEditor : public CBasicSampleEditor {
 public:
  CBasicMethodEditor(CContainer* parent, CVedezeSample& method);
};

class CBasicDefaultMethodEditor : public CBasicSampleEditor {
 public:
  CBasicDefaultMethodEditor(CContainer* parent, CVedezeSample& sample);
};

// Page 0 of the document; false when its template cannot be made.
bool CreateBasicEditor(CVedezeSample& sample, CContainer* parent);

}  // namespace NPartlib
