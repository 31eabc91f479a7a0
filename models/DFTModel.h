// DFT kernels: a table of model isotherms, one column per pore width (or
// other column value), one row per pressure. CDFTModel is one kernel read
// from a kernel file; CDFTDualModel merges two prepared kernels so that two
// isotherms of two adsorptives are fitted with one distribution. Preparing
// a kernel for a measured isotherm selects the rows the isotherm covers and
// the columns it can resolve.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

#include "core/Str.h"
#include "models/DFTModelSpecBase.h"
#include "models/NumMatrix.h"
#include "models/NumVector.h"

class CDFTModelBase {
 public:
  virtual ~CDFTModelBase() = default;
  virtual bool IsDual() const = 0;
  virtual int32_t GetCategory() const = 0;
  virtual int32_t GetGeometry(int column) const = 0;
  virtual bool IsValid() const = 0;

  CNumVector<double> rowPressures;
  CNumVector<double> measuredAmounts;
  CNumVector<double> columnValues;
  CNumMatrix<double> kernel;  // cm3 STP per m2 of pore wall
  int32_t firstSelectedRow = 0;
  int32_t lastSelectedRow = -1;
  int32_t selectedRowCount = 0;
  CNumVector<unsigned char> rowSelection;
  int32_t firstResolvableColumn = 0;
  int32_t lastResolvableColumn = -1;
  int32_t selectedColumnCount = 0;
  CNumVector<unsigned char> columnSelection;
  int32_t rowsOfFirstKernel = 0;
  uint8_t splineMode = 0;

 protected:
  // Selects the columns up to last + 2; the grid's last column is decided
  // on its own (dropped in spline mode when it lies far beyond the range or
  // is far wider than its neighbour).
  void SelectColumns(int last, bool spline);
};

class CDFTModel : public CDFTModelBase {
 public:
  enum EStatus { Valid = 0, FileError = 1, PreparationFailed = 2 };
  // Largest kernel dimensions accepted at all; the file size bounds them further.
  static constexpr uint32_t kMaxRows = 357913941;
  static constexpr uint32_t kMaxColumns = 536870911;

  explicit CDFTModel(const CStr& path);

  // The kernel of a file as read, shared: the file is read once and kept
  // with its size and modification time; a later call for the same file
  // reads it again only when either has changed (or the file is gone, which
  // gives an unreadable kernel). A calculation copies the result before
  // preparing it, so the kept kernel stays unprepared. An editor that
  // recalculates on every drag no longer re-reads its kernel each time.
  static std::shared_ptr<const CDFTModel> Load(const CStr& path);
  // Forgets every kept kernel.
  static void ClearCache();
  // Kernel files read from disk by Load since the start (tests and
  // diagnostics).
  static uint64_t LoadReadCount();
  // A kernel given directly (tests, converted tables).
  CDFTModel(const CDFTModelSpecBase& header, double fillThreshold,
            const CNumVector<double>& pressures, const CNumVector<double>& columns,
            const CNumMatrix<double>& kernel);

  bool IsDual() const override { return false; }
  int32_t GetCategory() const override { return header_.category; }
  int32_t GetGeometry(int) const override { return header_.geometry; }
  bool IsValid() const override { return status_ == Valid; }

  // Returns the status: 0, or 2 when the isotherm covers no kernel row or
  // leaves no resolvable range.
  int32_t PrepareForIsotherm(const CNumVector<double>& pressures,
                             const CNumVector<double>& amounts, bool spline);

  int32_t GetStatus() const { return status_; }
  // Why the file was refused (empty while valid).
  const CStr& GetErrorText() const { return error_; }
  double GetFillThreshold() const { return fillThreshold_; }
  const CDFTModelSpecBase& GetHeader() const { return header_; }

  // Writes a kernel file in the layout the constructor reads.
  static bool WriteFile(const std::string& nativePath, const CDFTModelSpecBase& header,
                        double fillThreshold, const CNumVector<double>& pressures,
                        const CNumVector<double>& columns, const CNumMatrix<double>& kernel,
                        int headerForm = 2);

 private:
  void Read(std::istream& is, int64_t fileSize);
  void Fail(const char* why);

  int32_t status_ = Valid;
  double fillThreshold_ = 0.0;
  CDFTModelSpecBase header_;
  CStr error_;
};

class CDFTDualModel : public CDFTModelBase {
 public:
  enum EStatus { Valid = 0, MissingInput = 1, MergeInconsistent = 2 };

  CDFTDualModel(const CDFTModelBase* first, const CDFTModelBase* second);

  bool IsDual() const override { return true; }
  int32_t GetCategory() const override { return 0; }
  int32_t GetGeometry(int) const override { return firstGeometry_; }
  bool IsValid() const override { return status_ == Valid; }
  int32_t GetStatus() const { return status_; }

 private:
  int32_t firstGeometry_ = 0;
  int32_t status_ = Valid;
};
