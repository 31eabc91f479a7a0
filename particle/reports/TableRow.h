// The rows of the particle-size tables and row graphs: one row per class
// between two diameters, taken from a list of cumulative values, of sizes,
// of sieve openings or from the prepared data's own grid. Each row holds one
// interval per present test, which computes every value a column or a
// curve can show; the row combines the tests (one test, their average or
// their standard deviation). Rows are made lazily, one at a time.
//
// Use: auto row = CSizeRow::Create(...); if (row) do { ... } while (row->Next());
#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "core/FormattedNumeric.h"
#include "particle/ReportVariables.h"

class CCumulativeList;
class CParticleSizeList;
class CSelectedSieves;

namespace NPartlib {

class CBasePreparedTestData;
class CPreparedData;
class CRefFile;
class CRowOpt;
class CTableRow;

class CInterval {
 public:
  CInterval(CTableRow& row, std::shared_ptr<CBasePreparedTestData> test);

  // A negative high bound is open: the test's top size (at least low).
  void SetSizeBounds(double high, double low);
  // A negative upper value is open: fraction 0 at the top size.
  void SetCumulativeBounds(double upper, double lower);
  // Grid points; an index past the grid reads as size 0 and value 0.
  void SetClassBounds(unsigned high, unsigned low);
  // atHigh: the cumulative value and what is read from it (the reference
  // difference, the value outside the limits, the probability) at the
  // high diameter instead of the low one.
  double GetValue(int type, bool atHigh = false);
  double GetSettlingVelocity(double diameter) const;
  double GetHigh() const { return high_; }
  double GetLow() const { return low_; }

 private:
  void ComputeSpecificArea();
  void ComputeSpecificNumber();
  uint16_t Basis() const;

  CTableRow& row_;
  std::shared_ptr<CBasePreparedTestData> test_;
  double high_ = 0, low_ = 0, fHigh_ = 0, fLow_ = 0;
  double topSize_ = 0;
  bool areaCached_ = false;
  double areaLow_ = 0, areaHigh_ = 0;
  bool numberCached_ = false;
  double numberLow_ = 0, numberHigh_ = 0;
};

class CTableRow {
 public:
  CTableRow(const CTableRow&) = delete;
  CTableRow& operator=(const CTableRow&) = delete;
  virtual ~CTableRow();

  // The first row; false when there is none or no test.
  bool Start();
  // To the next row; false past the last.
  bool Next();
  int GetIndex() const { return current_; }
  int GetFirst() const { return first_; }
  int GetLast() const { return last_; }

  double GetValue(const CRowVariable& variable, uint16_t test, bool atHigh = false);
  // The value a table cell shows for the row. While the "Cumulative" choice
  // shows fractions finer, the cumulative of a class row is the fraction
  // finer than its high diameter: from the fine end up to and with the
  // class, as the fraction coarser than its low diameter is from the coarse
  // end down to and with it.
  TFormattedNumeric<double> GetFormattedValue(const CRowVariable& variable, uint16_t test);
  // With the options' test selection.
  TFormattedNumeric<double> GetCellValue(const CRowVariable& variable);
  uint16_t GetDistType() const;
  int GetTestCount() const;
  bool IsSieveRow() const { return sieveRow_; }
  // The low and high diameter of the first present test's interval.
  double GetLowDiameter() const;
  double GetHighDiameter() const;

  double GetReferenceCumulative(uint16_t basis, double size);
  double GetUpperSpecCumulative(uint16_t basis, double size);
  double GetLowerSpecCumulative(uint16_t basis, double size);
  CRowOpt& GetOptions() { return options_; }

 protected:
  CTableRow(CPreparedData& data, CRowOpt& options, bool sieveRow);
  // Binds every interval to row a.
  virtual void Bind(int a) = 0;
  template <class F>
  void ForEachInterval(F&& f) {
    for (auto& i : intervals_)
      if (i) f(*i);
  }
  // The cumulative value of the options' test selection and basis.
  double SelectedAt(double size) const;
  double SelectedSizeAt(double fraction) const;
  double SelectedGrid(unsigned index) const;
  double SelectedGridSize(unsigned index) const;
  unsigned SelectedTest() const;

  CPreparedData& data_;
  CRowOpt& options_;
  std::vector<std::shared_ptr<CInterval>> intervals_;
  bool sieveRow_ = false;
  int current_ = -1;
  int first_ = 0, last_ = 0;
};

class CSizeRow : public CTableRow {
 public:
  static std::unique_ptr<CTableRow> Create(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sizes);

 private:
  CSizeRow(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sizes);
  void Bind(int a) override;
  const CParticleSizeList& sizes_;
};

class CCumulativeRow : public CTableRow {
 public:
  static std::unique_ptr<CTableRow> Create(CPreparedData& data, CRowOpt& options, const CCumulativeList& values);

 private:
  CCumulativeRow(CPreparedData& data, CRowOpt& options, const CCumulativeList& values);
  void Bind(int a) override;
  const CCumulativeList& values_;
};

class CSieveRow : public CTableRow {
 public:
  static std::unique_ptr<CTableRow> Create(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sieves);
  double GetClosingSize() const { return closing_; }

 private:
  CSieveRow(CPreparedData& data, CRowOpt& options, const CParticleSizeList& sieves);
  void Bind(int a) override;
  const CParticleSizeList& sieves_;
  double closing_ = 0;
};

// Rows over the prepared grid. Mode 0 (interval quantities) adds a row of
// no content on each side, mode 1 is for the Rosin-Rammler graph, mode 2
// gives one row per grid point.
class CStdClassRow : public CTableRow {
 public:
  static std::unique_ptr<CTableRow> Create(CPreparedData& data, CRowOpt& options, int mode);

 private:
  CStdClassRow(CPreparedData& data, CRowOpt& options, int mode);
  void Bind(int a) override;
  int mode_;
  unsigned lastGrid_ = 0;
};

// The largest deviation of a sample's curve from its two limit curves (the
// first the upper, the second the lower limit).
class CMaxOutOfSpec {
 public:
  CMaxOutOfSpec(CRefFile& lower, CRefFile& upper, uint16_t test, uint16_t basis, CPreparedData* data,
                double& maximum);
  bool IsValid() const { return valid_; }

 private:
  bool valid_ = false;
};

// The display format of a row-variable type's values.
const CFmtNum& RowValueFormat(int type);
// The Rosin-Rammler value's format (three decimals).
const CFmtNum& RosinRammlerFmt();

}  // namespace NPartlib
