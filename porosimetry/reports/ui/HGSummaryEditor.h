// The options editors of the porosimetry summary: the summary's own page
// (which rows and parts the page shows, the density pressures), the editor
// of each of its four pass/fail tests, and the row switches of its
// pore-structure and physical-property tables. Each opens as a child page
// of the sample window's container, shown again when already open.
#pragma once
#include <memory>
#include <cstdint>

#include "forms/QdEditor.h"

class CDocumentContainer;
class CHGSummaryPassFail;
class CPorosimetrySummary;
struct zEvent;

class CHGSummaryEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19065, IDC_TOTAL_INTRUSION = 204, IDC_TOTAL_AREA = 205, IDC_MEDIANS = 206, IDC_AVERAGE = 207,
    IDC_BULK = 208, IDC_APPARENT = 209, IDC_POROSITY = 210, IDC_BULK_PRESSURE = 213, IDC_BULK_UNIT = 214,
    IDC_APPARENT_PRESSURE = 234, IDC_APPARENT_UNIT = 236, IDC_GRAPH = 2360, IDC_GRAPH_EDIT = 2361, IDC_TABLE1 = 2362, IDC_TABLE2 = 2364,
    IDC_TABLE3 = 2366, IDC_PEAKS = 2368, IDC_TABLE1_EDIT = 2363, IDC_PEAKS_EDIT = 2369, IDC_PORE_STRUCTURE = 2370, IDC_PHYSICAL = 2371, IDC_TEST_FIRST = 250,
    IDC_TEST_BUTTON_FIRST = 254,
  };
  enum : unsigned { IDS_TITLE = 19192 };
  CHGSummaryEditor(CContainer* parent, CPorosimetrySummary* summary, const CFileSpec& file);
  // The check box of test i names the test's variable.
  void UpdatePassFailCaption(unsigned i);
  CPorosimetrySummary* GetSummary() const { return summary_; }
  // Lives as long as this page: a pass/fail window opened from it may stay
  // open after the page is closed, and must then stop telling it.
  std::weak_ptr<void> GetLifetime() const { return lifetime_; }

 private:
  void OpenTest(unsigned i);
  CPorosimetrySummary* summary_;
  CFileSpec file_;
  std::shared_ptr<int> lifetime_ = std::make_shared<int>(0);
};

class CHGSummaryPassFailEditor : public CQdEditor {
 public:
  enum : int {
    IDD = 19050, IDC_VARIABLE_FIRST = 260, IDC_VARIABLE_LAST = 277, IDC_UPPER_ON = 240, IDC_LOWER_ON = 241,
    IDC_UPPER = 242, IDC_LOWER = 243, IDC_TEXT_ABOVE = 244, IDC_TEXT_BELOW = 245, IDC_UPPER_UNIT = 247,
    IDC_LOWER_UNIT = 249,
  };
  enum : unsigned { IDS_TITLE = 19979 };
  CHGSummaryPassFailEditor(CContainer* parent, CHGSummaryEditor* opener, CHGSummaryPassFail* test, unsigned index,
                           const CFileSpec& file);
  // The limits take the format of the chosen variable; a newly chosen
  // variable starts from the widest range of its format.
  void UpdateLimitFormats(bool variableChanged);
  bool Edits(const CHGSummaryPassFail* test) const { return test_ == test; }

 private:
  int OnVariable(zEvent*);
  CHGSummaryEditor* opener_;
  std::weak_ptr<void> openerAlive_;
  CHGSummaryPassFail* test_;
  int variable_ = 0;
};

// The eight pore-structure and four physical-property row switches.
class CHGSummaryRowsEditor : public CQdEditor {
 public:
  enum : int { IDD_PORE_STRUCTURE = 19096, IDD_PHYSICAL = 19097, IDC_PORE_FIRST = 3000, IDC_PHYSICAL_FIRST = 3020 };
  CHGSummaryRowsEditor(CContainer* parent, int templateId, uint16_t* switches, unsigned count, int firstId,
                       const CFileSpec& file);
  bool Edits(const uint16_t* switches) const { return reinterpret_cast<const uint16_t*>(words_) == switches; }

 private:
  short* words_;
};

// Shows or opens the summary's page in the container; null when it cannot.
CHGSummaryEditor* OpenHGSummaryEditor(CPorosimetrySummary& summary, CDocumentContainer& container, CQdEditor& opener,
                                      const CFileSpec& file);
// The summary's options open from the Report Options page from then on.
void InstallHgSummaryEditors();
