// The report-destination step of the file selector: for the report-output
// kinds the selector's working destination takes the chosen path and the
// user completes a copy of it in the report-destination dialog (the
// export-destination dialog for kind 9, whose type combo first offers each
// file's own type). Cancel restores the working destination from its backup.
#pragma once
#include "documents/ui/FileSelector.h"
#include "reports/framework/ReportDest.h"

class CReportDestinationStep : public CFileSelector::CDestinationStep {
 public:
  enum : unsigned { IDS_EACH_OWN_TYPE = 1809 };
  explicit CReportDestinationStep(const SFileSelectParams& params);
  bool Run(CFileSelector& selector, const CFileSpec& path, bool severalFiles) override;
  CReportDest& GetReportDest() { return working_; }

 private:
  int32_t kind_;
  CReportDest working_;
  CReportDest backup_;
  // The folder of the destination last accepted in a selector of this kind.
  CStr folder_;
};

// The working destination of a selector with the step, else null.
CReportDest* GetSelectorReportDest(CFileSelector& selector);
void InstallReportDestinationStep();
