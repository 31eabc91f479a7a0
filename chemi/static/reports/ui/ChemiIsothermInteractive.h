// The interactive editor of the static-chemisorption isotherm report, a view
// of the sample's window. Beside the isotherms on a linear and on a
// logarithmic pressure axis it lets the user correct what the isotherm is
// computed from: whether the analysis's own free space or entered values
// are used, the entered values, the sample mass, the metal table and, for a
// sample whose data were entered (status 4), the analysis gas and
// temperature and free-space values read from text files. Every change
// computes the sample's data set again and redraws both graphs; the
// changes are the sample's, so its window can save them.
//
// Form 13078 (the instrument measures a second, warm free space) shows two
// values of each kind, form 13077 one.
#pragma once
#include <array>
#include <vector>
#include <functional>
#include <memory>

#include "chemi/static/CollectedData.h"
#include "chemi/static/reports/ui/ChemStatInteractiveReport.h"
#include "documents/SampleMass.h"

class CAnalysisConditions;
class CChemStatSampleInfo;
class CSampleBase;
class CQdEditor;
class CQdRadioField;
class CQdStaticField;
class CFileSpec;
template <class T>
class CQdNumericEditField;

class CChemiIsothermInteractive : public CChemStatInteractiveReport, public CCollectedDataListener {
 public:
  enum : int {
    IDD_ONE_FREE_SPACE = 13077, IDD_TWO_FREE_SPACES = 13078,
    IDC_CHOICE_OWN = 14304, IDC_CHOICE_ENTERED = 14305,
    IDC_FIRST_ENTERED = 14306, IDC_FIRST_LABEL = 14307, IDC_FIRST_UNIT = 14308, IDC_FIRST_OWN = 14309,
    IDC_SECOND_ENTERED = 14310, IDC_SECOND_LABEL = 14311, IDC_SECOND_UNIT = 14312, IDC_SECOND_OWN = 14313,
    IDC_SOURCE_FILE = 2127, IDC_SOURCE_LABEL = 503, IDC_IMPORT_FIRST = 14301, IDC_IMPORT_SECOND = 14303,
    IDC_GAS = 106, IDC_TEMPERATURE_LABEL = 14315, IDC_TEMPERATURE = 14316, IDC_TEMPERATURE_UNIT = 14317,
    IDC_TEMPERATURE_TEXT = 14318, IDC_GAS_TEXT = 14319, IDC_METALS = 14323, IDC_MASS = 14324,
    IDC_MASS_LABEL = 14325, IDC_MASS_UNIT = 14326,
  };
  enum : unsigned {
    IDS_OWN_AVAILABLE = 13183, IDS_OWN_MISSING = 13184, IDS_SECOND_OWN = 13447, IDS_FIRST_OWN = 13448,
    IDS_TABLE_PAGE = 13293, IDS_TABLE_PAGE_ENTERED = 2549, IDS_ROW_MASS = 6872, IDS_ROW_FREE_SPACE = 13332,
    IDS_ROW_WARM_FREE_SPACE = 13335, IDS_ROW_TEMPERATURE = 13331, IDS_ROW_ADSORPTIVE = 13330,
    IDS_FREE_SPACE_ENTERED = 13333, IDS_FREE_SPACE_MEASURED = 13334,
  };
  static constexpr SampleStatus kEnteredStatus = 4;
  static constexpr uint16_t kOwnValueMask = 6, kEnteredDataMask = 11;

  // The form of the sample's collected data: two free spaces or one.
  static int TemplateFor(const CollectedData& data);
  // A free-space value read from a text file: the first number of its
  // text (cm³); false when the file holds none.
  using FreeSpaceFileChooser = std::function<bool(CFileSpec& file)>;
  static void SetFreeSpaceFileChooser(FreeSpaceFileChooser chooser);
  static bool ReadFreeSpaceFile(const CFileSpec& file, double& value);

  CChemiIsothermInteractive(CQdEditor& page, CChemiIsothermReport& report, std::shared_ptr<CChemStatReportGen> gen,
                            CSampleBase& sample, ISettingsAccess* settings, SHooks hooks = {});
  ~CChemiIsothermInteractive() override;

  // The fields on the page, the two graphs and the conditions page.
  void Start();
  // The sample's collected data changed: its data set is filled again.
  void OnCollectedDataChanged(CollectedData& data) override;
  void Recalculate();
  void RefreshFreeSpaceTexts();
  // Reads free-space value 0 (first) or 1 (second) from a text file the
  // user picks; true when one was taken.
  bool ImportFreeSpace(int which);

  void FillGraph(int pane, CReportGraphData& graph) override;
  void RefreshGraph(int pane, CReportGraphData& graph) override;
  std::shared_ptr<CReportStdTable> CreateSecondPageTable(CReportPageData& page) override;
  void FillSecondPage(CReportStdTable& table) override;
  void OnUnitSelectionChange() override;

  CReportGraphData* GetLinearGraph() const { return GetGraphItem(kLinearPane); }
  CReportGraphData* GetLogGraph() const { return GetGraphItem(kLogPane); }
  bool IsEnteredSample() const;

  static constexpr int kLinearPane = 0, kLogPane = 2, kTablePane = 3;

 private:
  void OnMassChanged();
  void OpenMetalTable();
  CStr OwnValueText(bool second) const;

  CQdEditor& page_;
  CChemiIsothermReport& isotherm_;
  std::shared_ptr<CChemStatReportGen> gen_;
  CSampleBase& sample_;
  CollectedData* data_;
  CChemStatSampleInfo* info_;
  CAnalysisConditions* conditions_;
  bool two_ = false;
  bool building_ = true;
  short choice_ = 0;
  DSampleMass mass_;
  CQdRadioField* choiceField_ = nullptr;
  CQdNumericEditField<double>* firstField_ = nullptr;
  CQdNumericEditField<double>* secondField_ = nullptr;
  CQdStaticField* firstOwnText_ = nullptr;
  CQdStaticField* secondOwnText_ = nullptr;
  CQdStaticField* sourceText_ = nullptr;
  // The conditions page of entered data as first filled: the gas and the
  // temperature are the user's to give there, and the page keeps what it
  // showed when the editor opened.
  std::vector<std::array<CStr, 4>> enteredRows_;
  CQdStaticField* temperatureText_ = nullptr;
  CQdStaticField* gasText_ = nullptr;
};

// The isotherm report's interactive editor under its report-list id.
void InstallChemiIsothermInteractiveEditor();
