// CHOAVTTEReportChemStat: the heat of adsorption from a virial fit over
// isotherms at several temperatures, for notebook sets that may hold
// static-chemisorption samples. The first-analysis isotherms (with any
// gas-adsorption ones) are fitted as the base report fits its set, the
// repeat-analysis isotherms (with the same gas-adsorption ones) in a
// second fit; the heat graph shows both curves, the isotherm graph the
// isotherms of both passes. A set with no static-chemisorption isotherm is
// the base report unchanged.
//
// Record: the base's body followed by two bytes, first and repeat shown.
#pragma once
#include <utility>
#include <vector>

#include "gasads/ui/HOAVTTEReport.h"

class CHOAVTTEReportChemStat : public CHOAVTTEReport {
 public:
  enum : EFMDataID { kTypeId = 521 };
  enum : uint16_t { kReportListId = 1011 };
  enum : uint32_t { kOptionsDialogId = 13086 };
  enum : unsigned { IDS_FIRST = 13368, IDS_REPEAT = 13369, IDS_NONE_CHOSEN = 13554 };

  explicit CHOAVTTEReportChemStat(CCoordSubset* owner);
  CHOAVTTEReportChemStat(const CFileSpec& path, EHrxState mode);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CHOAVTTEReportChemStat"); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialogId; }
  uint16_t GetReportListId() const override { return kReportListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CHOAVTTEReportChemStat(owner); }
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  bool Prepare() override { return Compute(); }
  void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) override {
    BuildPart(index, page, anchor);
  }

  bool IsPlainSet();
  bool Compute();
  CReportDataItemBase* BuildPart(int kind, CReportPageData& page, CReportDataItemBase* after);
  const std::vector<std::pair<double, double>>& GetRepeatHeatCurve() const { return repeat_; }
  bool HasResults() const { return HasHeatCurve() || !repeat_.empty(); }
  // The graphs of the editor: the heat curve of each list (series 0 and
  // 1), and the isotherms of both passes, one of a gas-adsorption sample in
  // each. A plain set draws the base report's graphs.
  void FillHeatGraph(CReportGraphData& graph, bool setUp);
  void FillIsothermGraph(CReportGraphData& graph, bool setUp);
  // The editor with the two switches (template 13086); 0 when it cannot be
  // made.
  int EditWithDialogs(plat::Window* parent) override;

  uint8_t showFirst = 1, showRepeat = 1;

 private:
  std::vector<std::pair<double, double>> repeat_;
};

// Registers the report among the notebook kinds, its prototype made for the
// program's prototype notebook file.
bool RegisterChemStatHOAVTTENotebookKind(const CFileSpec& prototypeFile);
