// CHOAReportChemStat: the isosteric heat of adsorption of a notebook set
// that may hold static-chemisorption samples. Each such sample gives its
// first and its repeat isotherm (kinds 1 and 2); the first-analysis
// isotherms (with any gas-adsorption ones, kind 0) give the isosteres of
// the base report, the repeat-analysis isotherms (with the same kind-0
// ones) a second set, and each table and graph shows both, each under its
// own title. A set with no static-chemisorption isotherm is the base
// report unchanged.
//
// Record: the base's body followed by two u16, first and repeat shown.
#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "gasads/ui/HOAReport.h"

class CQdMenu;

class CHOAReportChemStat : public CHOAReport {
 public:
  enum : EFMDataID { kTypeId = 520 };
  enum : uint16_t { kReportListId = 1010 };
  enum : uint32_t { kOptionsDialogId = 13085 };
  enum : unsigned { IDS_FIRST = 13368, IDS_REPEAT = 13369 };

  explicit CHOAReportChemStat(CCoordSubset* owner);
  CHOAReportChemStat(const CFileSpec& path, EHrxState mode);

  EFMDataID GetTypeId() const override { return kTypeId; }
  CStr GetClassName() const override { return CStr(u"CHOAReportChemStat"); }
  uint32_t GetOptionsTemplateId() const override { return kOptionsDialogId; }
  uint16_t GetReportListId() const override { return kReportListId; }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CHOAReportChemStat(owner); }
  void Reset() override;
  void Serialize(SStreamRef& ref, uint8_t version) override;

  bool Prepare() override { return Compute(); }
  void BuildPage(int index, CReportPageData& page, CReportDataItemBase* anchor) override {
    BuildPart(index, page, anchor);
  }

  // No isotherm of a static-chemisorption sample in the set.
  bool IsPlainSet();
  bool Compute();
  CReportDataItemBase* BuildPart(int kind, CReportPageData& page, CReportDataItemBase* after);
  const std::vector<std::shared_ptr<CIsostereCalc>>& GetRepeatIsosteres() const { return repeat_; }
  // The graphs of the editor: the isosteres of both lists (each curve
  // labelled with its loading, the repeat ones with the repeat title too)
  // and the heat curve of each list, in series 0 and 1. A plain set draws
  // the base report's graphs.
  void FillIsostereGraph(CReportGraphData& graph, bool setUp);
  void FillHeatGraph(CReportGraphData& graph, bool setUp);
  // The editor with the two switches (template 13085); 0 when it cannot be
  // made.
  int EditWithDialogs(plat::Window* parent) override;
  // A state file also gives the two switches.
  void ImportHOAFile(const SHOAFileData& contents, CStr* errors = nullptr) override;

  // File > Open Heat of Adsorption: opens a notebook or converts a state
  // file into one of this kind; openNotebook shows the notebook's window.
  static void SetupMenuProcessing(CQdMenu& menu, std::function<bool(const CFileSpec&)> openNotebook);

  uint16_t showFirst = 1, showRepeat = 1;

 private:
  std::vector<std::shared_ptr<CIsostereCalc>> repeat_;
};

// Registers the report among the notebook kinds, its prototype made for the
// program's prototype notebook file.
bool RegisterChemStatHOANotebookKind(const CFileSpec& prototypeFile);
