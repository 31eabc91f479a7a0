// The calculation behind the combine-isotherms window: joins the isotherms
// of several sample files into one.
//
// Mode 0 (overlapping isotherms): for each stretch of pressure the points of
// the file measured most densely there are taken, and each file is brought
// onto its neighbour's scale by a least-squares fit of a factor c0 (an
// effective sample mass) and a term c1 x p (a free-space error).
// Mode 1 (reference with scanning curves): one file holds both branches of
// the whole isotherm, the others partial curves; the scans are fitted to the
// reference the same way, checked to lie inside its hysteresis loop and
// inserted into it.
//
// The calculation's data are plain: the view (CCombineView, below) turns its
// samples into SDataSet and the result back into the combined sample's
// collected data.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "core/Str.h"
#include "forms/QdFormView.h"
#include "reports/framework/OverlayList.h"
#include "reports/output/Interactive.h"

namespace NCombine {

enum : unsigned {
  IDS_FIT_ADSORPTION = 8638,
  IDS_FIT_DESORPTION = 8639,
  IDS_CANNOT_OPEN = 8640,   // %1% the file
  IDS_NO_DATA = 8641,       // %1% the file, or empty
  IDS_MIXED_PRESSURES = 8642,
  IDS_NO_FIT = 8643,        // %1% the branch text, or empty
  IDS_NO_REFERENCE = 8644,
  IDS_OUTSIDE_LOOP = 8645,
};

enum EMode : uint16_t { kOverlapping = 0, kReference = 1 };

// Two doubles this close count as equal, and a divisor this small as zero.
constexpr double kTiny = 1.0 / (1 << 23);

struct SPoint {
  uint32_t dataSet = 0;
  double x = 0.0;
  double y = 0.0;
  double spacingA = 0.0;
  double spacingB = 0.0;
};
using PointList = std::vector<SPoint>;

struct SSegment {
  uint32_t dataSet = 0;
  double start = 0.0;
  double end = 0.0;
  uint32_t count = 0;
};

struct SAdjustment {
  double m = 1.0;
  double c0 = 1.0;
  double c1 = 0.0;
};
using Adjustments = std::map<uint32_t, SAdjustment>;

struct SBranch {
  std::vector<double> x, y;
};

// One file: its sample mass and its series; series 0 is the main isotherm,
// further series are scanning curves. [0] adsorption, [1] desorption.
struct SDataSet {
  double mass = 1.0;
  std::vector<std::array<SBranch, 2>> series;
  uint32_t collectedRows = 0;
};

struct SResult {
  // 0 when the combination succeeded, else the problem text's id and, for
  // IDS_NO_FIT in mode 0, the branch text's id.
  unsigned error = 0;
  unsigned errorArgument = 0;
  // Mode 0: the two branches; mode 1: every point in adsorption.
  SBranch adsorption, desorption;
  std::vector<SSegment> adsorptionSegments, desorptionSegments;
  Adjustments adjustments;
  double meanScale = 1.0, meanShift = 0.0;
  // Mode 1: the data set that is the reference.
  uint32_t reference = 0;
  // Mode 0: the saturation pressure is to be entered as 760.
  bool enterPo = false;
};

// A three-point window, first in first out, with the Lagrange quadratic
// through its points.
class CQuadraticWindow {
 public:
  void Clear() { n_ = 0; }
  void Put(double x, double y);
  bool IsFull() const { return n_ == 3; }
  double Oldest() const { return x_[0]; }
  double Newest() const { return x_[n_ - 1]; }
  double Interpolate(double x) const;

 private:
  double x_[3] = {}, y_[3] = {};
  int n_ = 0;
};

// The points of one branch with their spacings (mode 0); nothing when fewer
// than two.
PointList MakePoints(uint32_t dataSet, const std::vector<double>& xs, const std::vector<double>& ys);
std::vector<SSegment> BuildSegments(const PointList& points, bool ascending);
// target(i) = c0 interpolated(i) + c1 x(i) in the least-squares sense.
bool SolveScaleAndShift(const std::vector<double>& xs, const std::vector<double>& interpolated,
                        const std::vector<double>& targets, SAdjustment& adjustment);
// The pairs (x, interpolated, target) that FitToReference would solve for.
struct SPairs {
  std::vector<double> x, interpolated, target;
};
SPairs CollectPairs(uint32_t reference, uint32_t fitted, const PointList& list0, const PointList& list1, double m,
                    bool ascending, bool withLowDesorption);
bool IsWithinLoop(const std::vector<PointList>& lists, const PointList& reference, bool ascending);

SResult CombineOverlapping(const std::vector<SDataSet>& dataSets, bool relativePressure);
SResult CombineWithReference(const std::vector<SDataSet>& dataSets);
SResult Combine(const std::vector<SDataSet>& dataSets, uint16_t mode, bool relativePressure);

// The load-time check of the chosen files: 0, or IDS_MIXED_PRESSURES when
// some files hold relative and others absolute pressures.
unsigned CheckPressureKinds(const std::vector<bool>& absolutePressure);

}  // namespace NCombine

// ---- the window's view ----


class CCoordSubset;
class CGasAdsSample;
class CQdRadioField;
class CQdViewFrame;
class GAD;
struct zEvent;

// CCombineView: the form of the combine-isotherms window (template 5101).
// The user chooses up to 25 sample files; the view loads them, combines
// their isotherms (mode 0 or 1, the mode the files call for) into a new
// untitled sample and shows the combined isotherm (graph 0), the source
// isotherms (graph 2) and, per file, the sample mass, adjusted mass, free
// space and adjusted free space (the page in pane 3).
class CCombineView : public CQdFormView, public CInteractive {
 public:
  enum EMode : uint16_t { kOverlapping = NCombine::kOverlapping, kReference = NCombine::kReference };
  enum : int {
    IDD_VIEW = 5101,
    IDC_FILE_LIST = 183,
    IDC_CHOOSE_FILES = 184,
    IDC_MODE_OVERLAPPING = 185,
    IDC_MODE_REFERENCE = 186,
    IDC_AXIS_LINEAR = 12804,
    IDC_AXIS_LOG = 12805,
  };
  enum : unsigned {
    IDS_FILE_LIST_TITLE = 8633,
    IDS_SAMPLE_MASS = 8634,
    IDS_ADJUSTED_MASS = 8635,
    IDS_FREE_SPACE = 8636,
    IDS_ADJUSTED_FREE_SPACE = 8637,
    IDS_NOT_USED = 28700,
    IDS_NOT_USED_WHY = 28701,
    IDS_COMBINED_TITLE = 8648,
    IDS_SOURCES_TITLE = 8649,
    IDS_PAGE_TITLE = 1893,
    IDS_RELATIVE_PRESSURE = 5500,
    IDS_ADSORPTION = 5506,
    IDS_DESORPTION = 5507,
  };
  static constexpr int kMaxFiles = OverlayList::kMaxFiles;

  // Where the combined sample comes from: an untitled gas-adsorption sample
  // of the main frame. Without one the view makes none and OK stays off.
  using SampleFactory = std::function<std::unique_ptr<CCoordSubset>()>;
  static void SetSampleFactory(SampleFactory factory);

  CCombineView(CQdViewFrame* frame, const plat::Rect& rect);
  ~CCombineView() override;

  // Asks for the files (the choose-files button) and loads them; false when
  // the user cancelled.
  bool LoadFiles();
  // Loads the chosen files and combines them; the problem text, empty when
  // all went well (it is shown to the user otherwise).
  CStr LoadFileList(const std::vector<CStr>& files);
  // The combination in `mode` into the combined sample: empty, or the
  // problem text.
  CStr Combine(uint16_t mode);
  void UpdateViews() override;

  // The combined sample, for the main frame (the view keeps no pointer).
  std::unique_ptr<CCoordSubset> TakeCombinedSample();
  CGasAdsSample* GetCombinedSample() const;
  bool CanAccept() const { return acceptable_; }
  // Told whether OK may be pressed after every load.
  void SetAcceptListener(std::function<void(bool)> listener) { acceptListener_ = std::move(listener); }

  uint16_t GetMode() const { return static_cast<uint16_t>(mode_); }
  bool IsRelativePressure() const { return relative_; }
  const NCombine::SResult& GetResult() const { return result_; }
  size_t GetFileCount() const { return samples_.size(); }
  OverlayList& GetFileList() { return files_; }
  bool IsModeChoiceShown() const { return modeShown_; }

  void BuildGraph(int pane, CReportGraphData& graph) override;
  void UpdateGraph(int pane, CReportGraphData& graph) override;
  void FillPageTable(CReportOptionsTable& table) override;
  // Places the graphs, the page and the controls over the view.
  void Layout();

 private:
  struct SLoaded;
  int OnChooseFiles(zEvent*);
  int OnChoiceClicked(zEvent*);
  std::vector<NCombine::SDataSet> MakeDataSets(uint16_t mode) const;
  void SetUpAxes(CReportGraphData& graph, unsigned title) const;
  void ShowModeChoice(bool show);

  OverlayList files_;
  std::vector<std::unique_ptr<SLoaded>> samples_;
  std::unique_ptr<CCoordSubset> combined_;
  NCombine::SResult result_;
  bool relative_ = true;
  short axis_ = 0;
  short mode_ = kOverlapping;
  bool acceptable_ = false;
  bool modeShown_ = true;
  CQdRadioField* modeRadio_ = nullptr;
  std::function<void(bool)> acceptListener_;
};
