// CIsothermInteractiveEditor: the interactive editor of the isotherm report.
// Unlike the other methods' editors it edits the sample's collected data:
// it is the collected free-space page with, beside it, the isotherm on a
// linear (pane 0) and a logarithmic (pane 2) pressure axis and the summary
// report's single-point results (pane 3). The user changes the free space,
// the sample mass or the saturation pressure and temperature, imports
// collected points from a text file or the clipboard, and drags the marker
// of one of the summary's point pressures, which snaps to the nearest usable
// isotherm point (or back to its default place). Every change refills the
// first data set from the collected data and recomputes the isotherm and
// summary reports at once.
//
// The free space entered on the page is also copied into the analysis
// conditions of an unfinished sample (model option 8206), both volumes: the
// second one comes from the collected record itself, as the narrow-factor
// page has no field for it.
#pragma once
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "gasads/GasAdsCollectedData.h"
#include "gasads/ui/CollFreespaceEditor.h"
#include "gasads/ui/InteractiveReport.h"
#include "reports/output/GraphPointWin.h"

class CGasAdsSample;
class CIsothermInteractiveEditor;
class CIsothermReportType;
class CQdRadioField;
class CSummaryReportType;
class DSampleMass;
class ISettingsAccess;

// The graphs, the result page and the report commands of the editor.
class CIsothermInteractive : public CInteractiveReport {
 public:
  CIsothermInteractive(CIsothermInteractiveEditor& editor, CIsothermReportType& isotherm,
                       std::shared_ptr<GADList> data, ISettingsAccess* settings, SHooks hooks);
  void UpdateViews() override;
  void Recalculate() override;
  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  void OnUnitSelectionChange() override;
  CIsothermInteractiveEditor& GetEditor() const { return editor_; }

 private:
  CIsothermInteractiveEditor& editor_;
  CIsothermReportType& isotherm_;
};

class CIsothermInteractiveEditor : public CGasCollFreespaceEditor,
                                   public CGasAdsCollectedDataObserver,
                                   public CReportGraphPointWinNotify {
 public:
  enum : int {
    IDD_INTERACTIVE = 5456, IDD_INTERACTIVE_NARROW = 5457,
    IDC_PLOT_RELATIVE = 12200, IDC_PLOT_ABSOLUTE = 12201, IDC_SUMMARY_FIRST = 12202, IDC_SUMMARY_LAST = 12204,
    IDC_SAMPLE_MASS = 4002, IDC_SAMPLE_MASS_LABEL = 4003, IDC_SAMPLE_MASS_UNIT = 4004,
    IDC_PO_AND_T = 121, IDC_IMPORT_TEXT = 122, IDC_PASTE_TEXT = 124,
  };
  enum : unsigned {
    IDS_PO_AND_T = 6803, IDS_IMPORT_TITLE = 5085, IDS_UNREADABLE = 5086, IDS_TEXT_FILTER = 5089,
    IDS_CLIPBOARD_EMPTY = 5088,
  };
  enum : int { kLinearPane = 0, kLogPane = 2, kPagePane = 3 };
  enum : int { kOptionCopyFreeSpace = 8206 };
  static constexpr double kDefaultMarkerFactor = 0.6366197730950255;  // 1 / 1.570796325

  // The layout the editor uses for the sample's free-space record (the
  // narrow-factor page or the other).
  static int TemplateFor(const CGasCollFreespace& record);

  // data: the sample at index 0, then its overlays; settings: where the
  // frame's size is remembered (may be null).
  CIsothermInteractiveEditor(CIsothermReportType& isotherm, CSummaryReportType& summary, CGasAdsSample& sample,
                             std::shared_ptr<GADList> data, CContainer* frame, ISettingsAccess* settings = nullptr,
                             CInteractiveReport::SHooks hooks = {});
  ~CIsothermInteractiveEditor() override;

  // Recalculation: both reports, the page, the graphs and the marker.
  void OnOptionsChanged();
  // A free-space value or method changed, or points were imported.
  void OnFreeSpaceChanged();
  // The collected data changed elsewhere (its Po and temperature page).
  void OnCollDataChanged();
  void OnMarkerMoved(int marker, bool released, double x);
  void OnSampleMassChanged();
  void OnEditPoAndT();
  // Text import: from a chosen file, from a given file, from the clipboard.
  // True when points were taken in; a file that cannot be read and a
  // clipboard without text are told to the user.
  bool OnImportText();
  bool ImportTextFile(const CFileSpec& file);
  bool OnPasteText();
  void FillPageTable(CReportOptionsTable& table);
  void LayoutPanes();
  // The document frame was laid out: the panes follow, and its size is
  // remembered when the editor closes.
  void OnFrameLaidOut();

  CIsothermInteractive& GetInteractive() const { return *interactive_; }
  CReportGraphPointWin* GetPointWin(int pane) const;
  CReportGraphData* GetGraph(int pane) const;
  int GetSaturationCode() const { return poCode_; }
  uint16_t GetSummaryChoice() const { return summaryChoice_; }
  double GetDefaultMarker() const { return defaultMarker_; }
  int GetRecalculations() const { return recalcs_; }
  CGasAdsCollectedData& GetCollectedData() const { return *collected_; }
  CGasAdsSample& GetSample() const { return sample_; }
  GAD* GetFirstDataSet() const;
  // The first data set's sample reports status 2 (unfinished) / 4 (entered).
  bool IsStatusTwo() const;
  bool IsStatusFour() const;
  bool IsFirstDataSetPartial() const;

  // Tests answer the file selection here (empty: the program's selector).
  using FileChooser = std::function<bool(CFileSpec&)>;
  static FileChooser& ChooserForTests();

 protected:
  void OnFreeSpaceEdited() override { OnFreeSpaceChanged(); }
  void OnSaturationPressureChanged(CGasAdsCollectedData&) override { OnCollDataChanged(); }
  void OnPointMoved(int index, bool final, double x) override { OnMarkerMoved(index, final, x); }

 private:
  bool ImportText(std::istream& text, const CFileSpec* source);
  void CopyFreeSpaceToConditions();
  void TakeOverConditions();
  void RefillFirstDataSet();
  void ShowPoButtonText();
  void PlaceMarkers();
  void EnableSummaryChoice();
  class CGasAdsAnalysisCond* Conditions() const;

  CIsothermReportType& isotherm_;
  CSummaryReportType& summary_;
  // The generators of overlays chosen on the open editor, which their data
  // sets refer to: they go after the data sets.
  std::vector<std::shared_ptr<void>> overlayGenerators_;
  std::shared_ptr<GADList> data_;
  CGasAdsSample& sample_;
  CGasAdsCollectedData* collected_;
  CQdField* importButton_ = nullptr;
  CQdField* pasteButton_ = nullptr;
  CQdField* massField_ = nullptr;
  CQdRadioField* summaryRadio_ = nullptr;
  uint16_t summaryChoice_ = 0;
  double defaultMarker_ = 0;
  int poCode_ = 0;
  std::unique_ptr<DSampleMass> mass_;
  std::unique_ptr<CIsothermInteractive> interactive_;
  plat::Size initialFrame_, lastFrame_;
  bool observing_ = false;
  bool scaledInPlace_ = false;
  bool building_ = true;
  int recalcs_ = 0;
};

// The interactive entry of the isotherm report: the sample of the first data
// set must hold a summary report type and the editor's template must exist
// (else message 1771 is logged); the editor opens as a page of the document
// frame parent. True when it opened.
bool OpenIsothermInteractiveEditor(CIsothermReportType& isotherm, plat::Window* parent, std::shared_ptr<GADList> data,
                                   ISettingsAccess* settings);
