// The report document the export tests write: the MCM-41 nitrogen isotherm
// of the public reference data, reduced by the BET calculation over p/p0
// 0.05-0.30, as a page with a header (banner and label/value pairs), an
// options table, a results table whose cells read "value ± error unit", the
// isotherm table and a graph of the BET-transformed points with the fit line.
// p0 is taken as 760 mmHg. Pressures follow the user's GasPressure choice, so
// selecting kPa changes numbers and labels of the same document.
#pragma once
#include <signal.h>
#include <sys/resource.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/FmtNum.h"
#include "core/UnitSelection.h"
#include "core/UnitTypes.h"
#include "models/BETCalculation.h"
#include "platform/Resources.h"
#include "platform/testing/TestSupport.h"
#include "reports/framework/ReportGraphData.h"
#include "reports/framework/ReportHeaderData.h"
#include "reports/framework/ReportModel.h"
#include "reports/framework/ReportStyles.h"
#include "reports/framework/ReportTables.h"

namespace exporttest {

enum : int32_t { kChoiceKPa = 32, kChoiceMmHg = 34, kChoiceCm3StpPerG = 27 };
enum : uint16_t { kAreaLabel = 64120 };

inline CFmtNum Format(const CUnits& units, int decimals, int notation = 0) {
  SNumFormatSpec spec;
  spec.decimals = decimals;
  spec.notation = notation;
  return CFmtNum(units, spec, spec);
}

struct SIsotherm {
  std::vector<double> relative, quantity;  // p/p0; cm3 STP/g
};

inline SIsotherm ReadMcm41Adsorption() {
  SIsotherm iso;
  std::ifstream in(plat::testing::SharedDataDir() + "/isotherms/MCM-41_N2_77.355.csv");
  std::string line;
  std::getline(in, line);
  while (std::getline(in, line)) {
    std::stringstream ss(line);
    std::string a, b, branch;
    std::getline(ss, a, ',');
    std::getline(ss, b, ',');
    std::getline(ss, branch, ',');
    if (branch.rfind("ads", 0) != 0) continue;
    iso.relative.push_back(std::stod(a));
    iso.quantity.push_back(std::stod(b) * 22.414);
  }
  return iso;
}

// Owns the formats the document's texts point to; selects mmHg and
// cm3/g STP while it lives and gives the user's choices back afterwards.
class CBetReportFixture {
 public:
  static constexpr double kP0 = 760.0;  // mmHg

  explicit CBetReportFixture(const std::string& styleFolder) {
    SetStyleFilePath(CStr::FromUtf8(styleFolder + "/reportstyle.dta"));
    ResetReportStyleDataForTest();
    plat::Resources().SetString(kAreaLabel, u"m²/g");
    pressureSel_ = UnitSelection_GasPressure();
    amountSel_ = UnitSelection_GasAdsorbed();
    oldPressure_ = pressureSel_->GetCurrent();
    oldAmount_ = amountSel_->GetCurrent();
    pressureSel_->Select(kChoiceMmHg);
    amountSel_->Select(kChoiceCm3StpPerG);
    pressure_ = std::make_unique<CFmtNum>(Format(UT_GasPressure(), 3));
    tablePressure_ = std::make_unique<CFmtNum>(Format(UT_GasPressure(), 5));
    amount_ = std::make_unique<CFmtNum>(Format(UT_GasAmountAdsorbed(), 4));
    area_ = std::make_unique<CFmtNum>(Format(CUnits("UT_TestSurfaceArea", kAreaLabel), 4));
    relative_ = std::make_unique<CFmtNum>(Format(NoUnits(), 9));
    plain_ = std::make_unique<CFmtNum>(Format(NoUnits(), 6));
    Build();
  }
  ~CBetReportFixture() {
    model_.reset();
    pressureSel_->Select(oldPressure_);
    amountSel_->Select(oldAmount_);
    SetStyleFilePath(CStr(u"reportstyle.dta"));
    ResetReportStyleDataForTest();
  }
  CBetReportFixture(const CBetReportFixture&) = delete;
  CBetReportFixture& operator=(const CBetReportFixture&) = delete;

  const CReportModel& Model() const { return *model_; }
  const CNumBETCalculation& Bet() const { return *bet_; }
  void SelectKPa() { pressureSel_->Select(kChoiceKPa); }

 private:
  CFormattedText ValueWithError(double v, double e, const CFmtNum* fmt) {
    CFormattedText t(CStr(u"{%0-v%} ± {%1-v%} {%0-u%}"));
    t.AddValue(fmt, v);
    t.AddValue(fmt, e);
    return t;
  }

  void Build() {
    const SIsotherm iso = ReadMcm41Adsorption();
    CNumBETData data;
    data.relativePressures = CNumVector<double>(iso.relative.size(), iso.relative.data());
    data.quantities = CNumVector<double>(iso.quantity.size(), iso.quantity.data());
    std::vector<short> flags;
    for (double p : iso.relative) {
      const short use = CNumBETData::kExists | CNumBETData::kUsable;
      flags.push_back(p >= 0.05 && p <= 0.30 ? static_cast<short>(use | CNumBETData::kInRange) : use);
    }
    data.flags = CNumVector<short>(flags.size(), flags.data());
    data.crossSection = 0.162;
    bet_ = std::make_unique<CNumBETCalculation>(data);

    model_ = std::make_unique<CReportModel>(CStr(u"MCM-41"));
    auto page = model_->AddPage(CStr(u"BET Surface Area Report"));

    CReportHeaderData* h = page->AddHeader();
    h->SetProgramTitle(CStr(u"Zadoravo 1.0"));
    h->SetInstrumentText(CStr(u"Surface area analyzer"), CStr(u"1042"), CStr(u"Port 2"), CStr());
    h->AddTextPair(CStr(u"Sample:"), CStr(u"MCM-41 reference"));
    h->AddTextPair(CStr(u"Operator:"), CStr(u"Reference data"));
    h->AddTextPair(CStr(u"Analysis adsorptive:"), CStr(u"N2"));
    h->AddPair(CFormattedText(CStr(u"Saturation pressure:")),
               CFormattedText::FromNumber(TFormattedNumeric<double>(pressure_.get(), kP0)));
    h->SetBanner(CStr(u"Public reference isotherm"));

    CReportOptionsTable options(page.get(), CFormattedText(CStr(u"BET Options")), 75, 775);
    options.AddTextRow(CStr(u"Adsorptive"), CStr(u"Nitrogen"));
    options.AddTextRow(CStr(u"Cross-sectional area"), CStr(u"0.1620 nm²"));
    options.AddTextRow(CStr(u"Relative pressure range"), CStr(u"0.05 to 0.30"));
    CReportTableData* optionsItem = options.GetItem(h);

    CReportStdTable results(page.get(), CFormattedText(CStr(u"BET Results")), 2, 75, 775);
    results.SetColumnTitle(0, CFormattedText(CStr(u"Parameter")));
    results.SetColumnTitle(1, CFormattedText(CStr(u"Value")));
    const double slope = bet_->GetSlope(), intercept = bet_->GetIntercept();
    const double vmError =
        bet_->GetVm() * std::hypot(bet_->GetSlopeError(), bet_->GetInterceptError()) / (slope + intercept);
    results.AddColumnText(0, CStr(u"BET surface area"));
    results.AddColumnFormattedText(1, ValueWithError(bet_->GetSurfaceArea(), bet_->GetSurfaceAreaError(), area_.get()));
    results.AddColumnText(0, CStr(u"Monolayer capacity"));
    results.AddColumnFormattedText(1, ValueWithError(bet_->GetVm(), vmError, amount_.get()));
    results.AddColumnText(0, CStr(u"Saturation pressure"));
    results.AddColumnFormattedText(1, ValueWithError(kP0, 0.5, pressure_.get()));
    results.AddColumnText(0, CStr(u"Slope"));
    results.AddColumnFormattedText(1, ValueWithError(slope, bet_->GetSlopeError(), plain_.get()));
    results.AddColumnText(0, CStr(u"C constant"));
    CFormattedText c(CStr(u"{%0-v%}"));
    c.AddValue(plain_.get(), bet_->GetC());
    results.AddColumnFormattedText(1, c);
    CReportTableData* resultsItem = results.GetItem(optionsItem);

    CReportStdTable table(page.get(), CFormattedText(CStr(u"Isotherm Tabular Report")), 3, 75, 775);
    table.SetColumnTitle(0, CFormattedText(CStr(u"p/p°")));
    table.SetColumnTitle(1, CFormattedText(CStr(u"p")));
    table.SetColumnTitle(2, CFormattedText(CStr(u"Quantity Adsorbed")));
    table.SetColumnFormat(0, *relative_);
    table.SetColumnFormat(1, *tablePressure_);
    table.SetColumnFormat(2, *amount_);
    for (uint16_t i = 0; i < 3; ++i) table.RightAlignColumn(i);
    std::vector<double> absolute;
    for (double p : iso.relative) absolute.push_back(p * kP0);
    table.AddColumnNumbers(0, iso.relative);
    table.AddColumnNumbers(1, absolute);
    table.AddColumnNumbers(2, iso.quantity);
    CReportTableData* tableItem = table.GetItem(resultsItem);

    CReportGraphData* g = page->AddGraph(tableItem, 75, 775);
    g->SetTitle(CFormattedText(CStr(u"BET Surface Area Plot")));
    g->SetSubtitle(CFormattedText(CStr(u"MCM-41, N2 at 77.355 K")));
    g->AddAxis(0, 0, CStr(u"Relative Pressure (p/p°)"));
    g->AddAxis(2, 2, CStr(u"1/[Q(p°/p - 1)]"));
    CReportGraphCurve* points = g->AddCurve(CStr(u"BET transform"), 0, 2, 0);
    const auto& fx = bet_->GetFitPressures();
    const auto& fy = bet_->GetFitTransform();
    std::vector<double> xs, ys;
    for (size_t i = 0; i < fx.GetCount(); ++i) {
      xs.push_back(fx[i]);
      ys.push_back(fy[i]);
    }
    points->SetXYValues(xs.data(), ys.data(), xs.size());
    points->SetFitLine(slope, intercept);
    CReportGraphCurve* line = points->AddTwin(CFormattedText(CStr(u"BET fit line")));
    const double lx[2] = {xs.front(), xs.back()};
    const double ly[2] = {slope * lx[0] + intercept, slope * lx[1] + intercept};
    line->SetXYValues(lx, ly, 2);
    page->LayoutPage(false);
  }

  CUnitSelection::Ptr pressureSel_, amountSel_;
  int32_t oldPressure_ = 0, oldAmount_ = 0;
  std::unique_ptr<CFmtNum> pressure_, tablePressure_, amount_, area_, relative_, plain_;
  std::unique_ptr<CNumBETCalculation> bet_;
  std::unique_ptr<CReportModel> model_;
};

// While it lives, files of this process cannot grow past `bytes`: a write
// beyond fails with EFBIG, as on a full disk.
class CFileSizeLimit {
 public:
  explicit CFileSizeLimit(rlim_t bytes) {
    getrlimit(RLIMIT_FSIZE, &old_);
    handler_ = signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old_;
    small.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &small);
  }
  ~CFileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    signal(SIGXFSZ, handler_);
  }
  CFileSizeLimit(const CFileSizeLimit&) = delete;
  CFileSizeLimit& operator=(const CFileSizeLimit&) = delete;

 private:
  struct rlimit old_ {};
  void (*handler_)(int) = nullptr;
};

}  // namespace exporttest
