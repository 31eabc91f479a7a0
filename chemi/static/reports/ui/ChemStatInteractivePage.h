// CChemStatInteractivePage: the page of a static-chemisorption sample's
// document frame on which a report's interactive editor lives (a view of the
// sample's window). The page is a form view on the editor's template (13079
// for the metal-dispersion reports, 13080 for the Langmuir report) over the
// report's record (CInteractivePage, which every family's page shares); it
// owns one CChemStatInteractiveReport-derived object,
// which a factory builds with the page as its host window, and supplies its
// hooks:
//   - markModified: the page and its document frame are marked modified;
//   - save: the document frame saves the sample (its Save button's path);
//   - editOptions: the report type's modal options dialog over the page;
//   - selectOverlays: the overlay file chooser of the report options;
//   - "ChemiReportSize": the frame opens at the stored size (at most the
//     main window's child area); the size is written on closing only when
//     the user changed the frame's size.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"
#include "reports/output/InteractivePage.h"

class CContainer;

class CChemStatInteractivePage : public CInteractivePage {
 public:
  enum : int { IDD_ANALYSIS_INTERACTIVE = 13079, IDD_LANGMUIR_INTERACTIVE = 13080 };
  struct SContext {
    CChemStatInteractivePage& page;  // host window and field container
    CChemStatReportType& report;
    CChemiIsothermReport* isotherm;
    std::shared_ptr<CChemStatReportGen> data;
    ISettingsAccess* settings;
    CChemStatInteractiveReport::SHooks hooks;
  };
  using Factory = std::function<std::unique_ptr<CChemStatInteractiveReport>(SContext& context)>;

  // settings: where "ChemiReportSize" is kept; null takes the program's
  // settings file.
  CChemStatInteractivePage(int templateId, CChemStatReportType& report, CChemiIsothermReport* isotherm,
                           std::shared_ptr<CChemStatReportGen> data, CContainer* frame, const Factory& factory,
                           ISettingsAccess* settings = nullptr);
  ~CChemStatInteractivePage() override;

  CChemStatInteractiveReport* GetInteractive() const { return interactive_.get(); }
  CChemStatReportType& GetReportType() const { return report_; }

 private:
  CChemStatInteractiveReport::SHooks MakeHooks();

  CChemStatReportType& report_;
  ISettingsAccess* settings_;
  std::unique_ptr<CChemStatInteractiveReport> interactive_;
};

// Makes the page in the document frame parent (a CContainer) and shows it;
// false when the template cannot be made or the editor could not be built.
bool OpenChemStatInteractivePage(int templateId, CChemStatReportType& report, plat::Window* parent,
                                 CChemiIsothermReport* isotherm, std::shared_ptr<CChemStatReportGen> data,
                                 const CChemStatInteractivePage::Factory& factory);

// The interactive editors of the family's report types, the sample's views
// that open them, and the document frame's operation that shows a view.
void InstallChemStatInteractiveEditors();
