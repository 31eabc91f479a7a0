// CBaselineOptions: the six limits with which the instrument decides, during
// a dose or wait step, that its detector baseline is stable, has changed and
// has returned. The program only keeps, compares, stores and shows them; the
// quantity types (and with them limits and defaults) depend on the
// instrument model of the document the options belong to.
#pragma once
#include <functional>
#include <memory>

#include "chemi/dynamic/PeakQuantities.h"
#include "core/DataContainer.h"

class CCoordSubset;
namespace plat {
class Window;
}

class CBaselineOptions : public CDataContainer {
 public:
  using Quantity = TFormattedNumeric<double>;
  // Each value starts at its format's default.
  CBaselineOptions(const Quantity& accelChange, const Quantity& durationChange, const Quantity& accelReturn,
                   const Quantity& durationReturn, const Quantity& slope, const Quantity& durationStable);
  CBaselineOptions(const CBaselineOptions& o);
  CBaselineOptions& operator=(const CBaselineOptions& o);
  ~CBaselineOptions() override;

  uint8_t GetVersion() const override { return 2; }
  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  Quantity GetAccelChange() const { return *values_[0]; }
  Quantity GetDurationChange() const { return *values_[1]; }
  Quantity GetAccelReturn() const { return *values_[2]; }
  Quantity GetDurationReturn() const { return *values_[3]; }
  Quantity GetSlope() const { return *values_[4]; }
  Quantity GetDurationStable() const { return *values_[5]; }
  // The values in stored order (acceleration change, duration change,
  // acceleration return, duration return, slope, duration stable).
  Quantity& Value(int i) { return *values_[i]; }
  const Quantity& Value(int i) const { return *values_[i]; }
  static constexpr int kCount = 6;

  // Shows the options' form (modal; read-only shows them without allowing
  // changes). True only when the user confirmed and a value changed.
  bool Edit(plat::Window* parent, bool readOnly);
  // The form that Edit runs, installed by the family's windows: true when
  // the user confirmed. Without one, Edit changes nothing.
  using Editor = std::function<bool(plat::Window* parent, CBaselineOptions& options, bool readOnly)>;
  static void SetEditor(Editor editor);
  // Makes the options those of the record's instrument model (see
  // MakeDefaultBaselineOptions).
  static void CreateForModel(CBaselineOptions& options, const CCoordSubset& record);

 private:
  std::unique_ptr<Quantity> values_[kCount];
};

// The options of a record's document: the Zorp types when any of the
// document options 6144, 6145, 6147 is on, else the plain types.
CBaselineOptions MakeDefaultBaselineOptions(const CCoordSubset& record);
CBaselineOptions MakePlainBaselineOptions();
CBaselineOptions MakeZorpBaselineOptions();

// True when any value differs as displayed (both written with a's format).
bool BaselineOptionsDiffer(const CBaselineOptions& a, const CBaselineOptions& b);
