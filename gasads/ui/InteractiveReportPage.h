// CInteractiveReportPage: the page of a sample's document frame on which a
// report's interactive editor lives. The page is a form view on the report's
// interactive template (CInteractivePage, which every family's page shares);
// it owns one CInteractiveReport-derived object, which a factory of the
// method builds with the page as its host window, and it supplies that
// object's hooks:
//   - markModified: the page and its document frame are marked modified;
//   - save: the document frame saves the sample (its Save button's path);
//   - editOptions: the report type's modal options dialog (RunInteractiveDialog);
//   - selectOverlays: the overlay file chooser of the report options;
//   - imported pore data: whether the sample's report options hold any;
//     pasting from the clipboard and editing in the list dialog, both
//     stored in the options and redrawn at once (Cancel changes nothing);
//   - "PhysiReportSize": kept in the private section of the program's
//     settings file; the frame opens at the stored size (at most the main
//     window's child area) and the size is written on closing only when
//     the user changed the frame's size.
// The page lays the graph panes out again whenever its frame is laid out.
//
// Usage, in a method's install function (one per editor file set):
//
//   SReportEditors e;
//   e.interactive = [](CReportType& r, plat::Window* parent, CReportType* iso,
//                      std::shared_ptr<void> gen, uint16_t view) {
//     return OpenInteractiveReportPage(CXEditor::IDD_INTERACTIVE, r, parent, iso, std::move(gen),
//         [](CInteractiveReportPage::SContext& c) {
//           auto x = std::make_unique<CXInteractive>(&c.page, static_cast<CXReportType&>(c.report),
//                                                    c.isotherm, c.data, c.settings, c.hooks);
//           BuildXFields(c.page, &c.page, ..., [p = &c.page] { p->OnOptionsChanged(); });
//           x->Start();
//           return x;
//         });
//   };
//   CReportType::SetEditors(listId, std::move(e));
//
// The factory runs inside the page's constructor, after the page window
// exists and before its fields are bound (InitFields runs after it).
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gasads/ui/InteractiveReport.h"
#include "reports/output/InteractivePage.h"
#include "reports/output/ProgramSettingsAccess.h"

class CContainer;
class CGasAdsSample;
class ISettingsAccess;

class CInteractiveReportPage : public CInteractivePage {
 public:
  struct SContext {
    CInteractiveReportPage& page;  // host window and field container
    CReportType& report;
    CReportType* isotherm;
    std::shared_ptr<GADList> data;
    ISettingsAccess* settings;
    CInteractiveReport::SHooks hooks;
  };
  using Factory = std::function<std::unique_ptr<CInteractiveReport>(SContext& context)>;

  // settings: where "PhysiReportSize" is kept; null takes the program's
  // settings file (ProgramSettingsAccess).
  CInteractiveReportPage(int templateId, CReportType& report, CReportType* isotherm, std::shared_ptr<GADList> data,
                         CContainer* frame, const Factory& factory, ISettingsAccess* settings = nullptr);
  ~CInteractiveReportPage() override;

  CInteractiveReport* GetInteractive() const { return interactive_.get(); }
  // The open page that owns the interactive object (the modal dialogs of the
  // report types open over it); null when none does.
  static CInteractiveReportPage* Of(const CInteractive* editor);
  CReportType& GetReportType() const { return report_; }
  // The document frame laid the page out again: its size is remembered and
  // the panes are placed.
  void OnViewResized() override { FrameLaidOut(); }

 protected:
  // The option fields share the editor's right column with the result
  // rows: the rows start below the fields.
  void AfterPanesLaidOut() override;

 private:
  CInteractiveReport::SHooks MakeHooks(const std::shared_ptr<GADList>& data);

  CReportType& report_;
  ISettingsAccess* settings_;
  // The generators of overlays chosen on the open editor: they go after the
  // editor and its data sets.
  std::vector<std::shared_ptr<void>> overlayGenerators_;
  std::unique_ptr<CInteractiveReport> interactive_;
};

// The interactive entry of a method's editors: measures the template
// (missing: message 1771 is logged and nothing is made), makes the page in
// the document frame parent (a CContainer) over the data sets of generator
// (the CGasAdsReportGen of the sample's OpenInteractiveEditor) and shows it.
// True when the page was made.
bool OpenInteractiveReportPage(int templateId, CReportType& report, plat::Window* parent, CReportType* isotherm,
                               std::shared_ptr<void> generator, const CInteractiveReportPage::Factory& factory);

// The report types' data sets of a CGasAdsReportGen given as the opaque
// generator of the interactive entry; they keep the generator alive.
std::shared_ptr<GADList> InteractiveDataSets(const std::shared_ptr<void>& generator);

// The overlay files of the sample's report options read again into data,
// after the sample's own data set (index 0, which the editor works on and
// keeps): chosen on an open editor, they are drawn at once. Their data sets
// refer to the generator that made them, which kept holds.
void ReloadOverlayDataSets(CGasAdsSample& sample, GADList& data, std::vector<std::shared_ptr<void>>& kept);

