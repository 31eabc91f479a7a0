// The distribution graphs of a particle-sizing sample: one size-class
// quantity (cumulative, frequency, difference from the reference, out of
// limits, Rosin-Rammler, specific area, area in class) against particle
// size, phi size or settling velocity, with the other tests, overlay
// samples or a second quantity on a second axis as the options choose.
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"
#include "particle/ReportVariables.h"

class CReportGraphAxis;
class CReportGraphCurve;
class CReportGraphData;

namespace NPartlib {

class CTableRow;

// A graph's options with the test of one curve in place of its own.
class CTestRowOpt : public CRowOpt {
 public:
  CTestRowOpt(CGraphOpt& graph, uint16_t test) : CRowOpt(graph.GetOwner()), graph_(graph), test_(test) {}
  uint16_t GetTrimUnchanged() const override { return graph_.GetTrimUnchanged(); }
  uint16_t GetSorting() const override { return graph_.GetSorting(); }
  uint16_t GetDistType() const override { return graph_.GetDistType(); }
  uint16_t GetTestSelection() const override { return test_; }

 private:
  CGraphOpt& graph_;
  uint16_t test_;
};

class CRowGraphDesc : public CParticleReport {
 public:
  CRowGraphDesc(CPartReportOpt& options, CCoordSubset* link, int type, bool optionsTable);
  ~CRowGraphDesc() override;

  void SetDefaults() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  bool HasOptions() const override { return optionsTable_; }
  int GetEditorTemplateId() const override { return 24019; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) override;
  // The page from the prepared data alone (what BuildPage adds).
  CReportDataItemBase* BuildDataPage(CPreparedData& data, CReportPageData& page, CReportDataItemBase* after);

  // Fills the graph item; the comparison files that could not be read are
  // listed by the message ids of their texts.
  void DrawGraph(CReportGraphData& graph, CPreparedData& data);
  std::unique_ptr<CTableRow> MakeRows(const CRowVariable& variable, CRowOpt& options, CPreparedData& data);
  CReportGraphCurve* AddCurve(CTableRow* first, const CRowVariable& y, uint16_t test, CReportGraphData& graph,
                              int axis);
  void AddSecondVariable(CPreparedData& data, uint16_t overlayType, CReportGraphData& graph);
  CGraphOpt& GetGraphOpt() { return graphOpt_; }
  const CRowVariable& GetVariable() const { return variable_; }
  // The messages of the last draw (16600-16602) with the file each names.
  struct SMissing {
    unsigned id;
    CStr path;
  };
  const std::vector<SMissing>& GetMissingFiles() const { return missing_; }

 protected:
  virtual bool DrawsOverlays() const { return true; }
  // The x quantity's type for the plotted type and x-axis kind.
  int XType() const;
  // A comparison file locked for one curve; false (and noted) when it does
  // not load.
  bool LockFile(CRefFile& file, unsigned messageId, std::vector<CRefFile*>& locked);

  CPartReportOpt& options_;
  bool optionsTable_;
  CRowVariable variable_;
  CGraphOpt graphOpt_;
  std::vector<SMissing> missing_;
};

class CCumulativeGraph : public CRowGraphDesc {
 public:
  CCumulativeGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CCumulativeGraph"); }
  int GetReportId() const override { return 5; }
};

class CFrequencyGraph : public CRowGraphDesc {
 public:
  CFrequencyGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CFrequencyGraph"); }
  int GetReportId() const override { return 6; }
  void SetDefaults() override;
};

class CDiffFromRefGraph : public CRowGraphDesc {
 public:
  CDiffFromRefGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CDiffFromRefGraph"); }
  int GetReportId() const override { return 7; }
};

class COutOfSpecGraph : public CRowGraphDesc {
 public:
  COutOfSpecGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"COutOfSpecGraph"); }
  int GetReportId() const override { return 8; }
};

class CRosinRammlerGraph : public CRowGraphDesc {
 public:
  CRosinRammlerGraph(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CRosinRammlerGraph"); }
  int GetReportId() const override { return 9; }
  int GetEditorTemplateId() const override { return 0; }

 protected:
  bool DrawsOverlays() const override { return false; }
};

class CSpecificArea : public CRowGraphDesc {
 public:
  CSpecificArea(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CSpecificArea"); }
  int GetReportId() const override { return 11; }
};

class CAreaInInterval : public CRowGraphDesc {
 public:
  CAreaInInterval(CPartReportOpt& options, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CAreaInInterval"); }
  int GetReportId() const override { return 12; }
};

// The curve title of a test slot (10: the tests combined).
CStr GetTestLabel(unsigned slot);
// The value axis's units and, except for spreads, its mirror under the
// "Cumulative" choice 7 (1 - value for cumulative values, the negated value
// for differences and probabilities).
void SetupValueAxis(CReportGraphAxis& axis, const CRowVariable& variable);
// The default quantity of a row-variable type (its format and value).
TFormattedNumeric<double> RowVariableQuantity(int type);

}  // namespace NPartlib
