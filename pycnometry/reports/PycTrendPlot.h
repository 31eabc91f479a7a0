// The trend plot of a pycnometer sample: how a chosen quantity develops from
// run to run, with the included and excluded runs, the mean, target, sigma
// and limit lines, and either a second quantity on its own axis or the
// overlay samples of the report options.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "pycnometry/reports/PycReportEntries.h"

class CInteractive;
class CReportGraphData;

namespace NPyc {

struct SPycRunInputs;

struct STrendSeries {
  std::vector<double> x, y;
};
struct STrendSplit {
  std::vector<double> inX, inY, outX, outY;
};

// The per-run X and Y values of a sample's runs; n is the number of runs.
STrendSeries ComputeTrendSeries(const SPycRunInputs& in, uint16_t xChoice, uint16_t yChoice);
// Runs go to the included or excluded lists by their flag, over the
// shortest of the three; a failed run (kTrendRunFailed) goes to neither.
STrendSplit SplitRunsByExclusion(const STrendSeries& s, const std::vector<uint8_t>& excluded);
// The flags of a sample's runs for a Y choice: the user's exclusions, and
// kTrendRunFailed for a failed run where Y is a result from the volume
// (that result does not exist, so the run is no point of the graph).
constexpr uint8_t kTrendRunFailed = 2;
std::vector<uint8_t> TrendRunMarks(const SPycRunInputs& in, uint16_t yChoice);
CStr TrendXAxisTitle(uint16_t x);
CStr TrendYAxisTitle(uint16_t y);
const CFmtNum& TrendXFmt(uint16_t x);
const CFmtNum& TrendYFmt(uint16_t y);

class CTrendPlotDataEdit : public CTrendPlotData {
 public:
  CTrendPlotDataEdit(uint16_t x, uint16_t y, uint16_t interactive);
  void Reset() override;

  CStr GetDisplayName() const override;
  CStr GetInteractiveTitle(int) const override { return GetDisplayName(); }
  int HasEditor() const override { return 1; }
  int GetInteractiveCount() const override { return interactive_ ? 1 : 0; }
  CReportDataItemBase* BuildPage(int instance, CSampleZiri& sample, CReportPageData& page,
                                 CReportDataItemBase* after) override;
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool exportOptions,
                                       CReportDataItemBase* after) override;

  // Fills the graph; with a page, a message that replaces the plot goes
  // into a text below it (returned), else into the graph's subtitle.
  CReportDataItemBase* BuildTrendGraph(CReportGraphData& graph, CSampleZiri& sample, CReportPageData* page);
  CReportDataItemBase* BuildTrendGraph(CReportGraphData& graph, const SPycRunInputs& in, CSampleZiri* sample,
                                       CReportPageData* page);

  // The modal graph-options dialog over the editor given; true when the
  // user took it. The dialog itself lives with the editors, which install it.
  bool RunInteractiveDialog(CInteractive* editor, int flag) override;
  using GraphOptionsDialog = std::function<bool(CInteractive* editor, CTrendPlotDataEdit& entry)>;
  static void SetGraphOptionsDialog(GraphOptionsDialog dialog);

  uint16_t GetCreationX() const { return creationX_; }
  uint16_t GetCreationY() const { return creationY_; }

 private:
  uint16_t creationX_;
  uint16_t creationY_;
  uint16_t interactive_;
};

}  // namespace NPyc
