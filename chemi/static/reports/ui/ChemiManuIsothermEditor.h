// The options of the manual isotherm report: its two graphs. The second
// graph does not exist in the "DruxChemi" edition, so its box is hidden
// there.
#pragma once
#include "forms/QdEditor.h"

class CChemiManuIsothermReport;

namespace NChemiManuIsothermFields {
enum : int { IDD_OPTIONS = 13038, IDC_FIRST_GRAPH = 11451, IDC_SECOND_GRAPH = 11452 };
}  // namespace NChemiManuIsothermFields

class CChemiManuIsothermEditor : public CQdEditor {
 public:
  CChemiManuIsothermEditor(CChemiManuIsothermReport& report, CContainer* frame);
  CChemiManuIsothermReport& GetReportType() const { return report_; }

 private:
  CChemiManuIsothermReport& report_;
};

// The manual isotherm report's options page under its report-list id.
void InstallChemiManuIsothermEditor();
