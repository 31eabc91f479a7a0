// The outputs of the DFT report types, one page each: the pore-size result
// table (columns chosen by the user), the measured and fitted isotherm, the
// surface-energy result table and the goodness-of-fit graph on a
// logarithmic or a linear pressure axis. The distribution graph is
// CDFTResultGraph (DFTResultGraph.h). Each output is a light report object
// whose record holds its included flag (and, for the pore table, its column
// choice); BuildItems puts its page items below the previous item from the
// calculations the report type computed.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "gasads/reports/PoreColumns.h"
#include "models/DFTCalc.h"
#include "reports/framework/BaseReport.h"
#include "reports/framework/ReportType.h"

class CDFTReportType;
class CReportPageData;
class CReportDataItemBase;
class CReportTableData;
class CReportStdTable;
class CDFTResultGraph;
class CQdEditor;
class CQdEditorBase;
namespace plat {
class Window;
}

using DFTCalcList = std::vector<std::shared_ptr<CDFTCalc>>;

// The dialogs and forms the outputs' options open belong to the user
// interface, which installs them at start-up; until it does, an output's
// options open nothing.
struct SDFTSubReportEditors {
  // The column dialog over a pore table's choice, under parent; true on OK.
  std::function<bool(CPoreColumns& columns, plat::Window* parent, const CStr& title)> editColumns;
  // A graph's options form beside the host editor (an open one is shown).
  std::function<void(CDFTResultGraph& graph, CQdEditor& host)> openGraphForm;
  // A graph's options dialog over the form that asked; true on OK.
  std::function<bool(CDFTResultGraph& graph, CQdEditorBase* owner, CQdEditorBase* callingWindow)> runGraphDialog;
};

class CDFTSubReport : public CBaseReport {
 public:
  static void SetEditors(SDFTSubReportEditors editors);
  static const SDFTSubReportEditors& GetEditors();

  CStr GetClassName() const override { return CStr(u"CDFTSubReport"); }
  virtual CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                          CReportPageData& page, CReportDataItemBase* previous) = 0;
  virtual bool UsesSampleOverlay() const { return false; }
  // A result graph drawn as bars (the report then computes every data set).
  virtual bool PlotsAsBars() const { return false; }
  bool IsIncluded() const { return GetEnabled() != 0; }
  // Reflection of this base and of the pore table, isotherm table,
  // surface-energy table and goodness-of-fit graph.
  static void RegisterMeta();
};

class CDFTPoreResultTable : public CDFTSubReport {
 public:
  CDFTPoreResultTable();
  CStr GetClassName() const override { return CStr(u"CDFTPoreResultTable"); }
  bool HasOptions() const override { return true; }
  // The column dialog under the main window; OK marks the host modified.
  void Edit(CQdEditor* host) override;
  // The column dialog under the form that asked; OK marks that form
  // modified. The owner is not needed.
  bool EditOptionsModal(CQdEditorBase* owner, CQdEditorBase* callingWindow) override;
  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                  CReportPageData& page, CReportDataItemBase* previous) override;
  void FillResultTable(CReportStdTable& table, const CDFTCalc& calc);
  CPoreColumns& GetColumns() { return *columns_; }

 private:
  friend class CDFTSubReport;
  std::unique_ptr<CPoreColumns> columns_;
};

class CDFTIsothermTable : public CDFTSubReport {
 public:
  CDFTIsothermTable();
  CStr GetClassName() const override { return CStr(u"CDFTIsothermTable"); }
  CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                  CReportPageData& page, CReportDataItemBase* previous) override;
};

class CDFTSurfaceEnergyResultTable : public CDFTSubReport {
 public:
  CDFTSurfaceEnergyResultTable();
  CStr GetClassName() const override { return CStr(u"CDFTSurfaceEnergyResultTable"); }
  CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                  CReportPageData& page, CReportDataItemBase* previous) override;
};

class CDFTGoodnessOfFitGraph : public CDFTSubReport {
 public:
  explicit CDFTGoodnessOfFitGraph(bool logarithmic);
  CStr GetClassName() const override { return CStr(u"CDFTGoodnessOfFitGraph"); }
  CReportDataItemBase* BuildItems(CDFTReportType& report, const GADList& data, const DFTCalcList& calcs,
                                  CReportPageData& page, CReportDataItemBase* previous) override;
  bool IsLogarithmic() const { return logarithmic_; }

 private:
  bool logarithmic_;
};

// The first calculation of a list, or an empty one (status 1).
const CDFTCalc& FirstCalc(const DFTCalcList& calcs);
// The empty calculation every missing result stands for.
std::shared_ptr<CDFTCalc> EmptyDFTCalc();
