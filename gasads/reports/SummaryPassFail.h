// CSummaryPassFail: one of the four pass/fail tests of the summary report.
// It names a result (EPassFailType, 0 to 30), whether its lower and upper
// limits are tested, the limits in the result's own quantity format, the
// extra lines shown when a limit fails, and the relative pressures shown
// with the single-point pore volumes. A test whose item has not been set or
// read yet carries the generic number format (-10000 to 10000, default 0).
//
// Stored form: its own version byte (2), then enabled, item, lower test,
// upper test (u16), the item-7 and item-8 relative pressures, the lower
// then the upper limit (f64, internal units), then the upper message and
// the lower message (CStr records; 80-byte narrow blocks in version 1).
#pragma once
#include <cstdint>

#include "core/DataContainer.h"
#include "core/FormattedNumeric.h"
#include "core/Str.h"
#include "gasads/reports/ResultItems.h"

// A limit: a value that takes the format of the item it is tested against.
class CPassFailLimit : public TFormattedNumeric<double> {
 public:
  CPassFailLimit();
  CPassFailLimit(const CFmtNum* fmt, double value) : TFormattedNumeric<double>(fmt, value) {}
  CPassFailLimit(const CPassFailLimit&) = default;
  CPassFailLimit& operator=(const CPassFailLimit& o) {
    fmt_ = o.fmt_;
    value_ = o.value_;
    return *this;
  }
  void Rebind(const CFmtNum& fmt, double value) {
    fmt_ = &fmt;
    value_ = value;
  }
};

class CSummaryPassFail : public CDataContainer {
 public:
  using EPassFailType = ::EPassFailType;
  static constexpr uint8_t kVersion = 2;
  static constexpr int kMaxMessage = 80;
  static constexpr double kDefaultRelativePressure = 0.3;
  enum : unsigned {
    IDS_CLASS = 8783, IDS_ENABLED = 3601, IDS_ITEM = 3465, IDS_LOWER_TEST = 3599, IDS_UPPER_TEST = 3600,
    IDS_PRESSURE = 3514, IDS_PRESSURE_KIND = 3543, IDS_ADSORPTION = 8765, IDS_DESORPTION = 8784, IDS_LIMIT = 3451,
    IDS_MESSAGE = 3602,
  };

  CSummaryPassFail();
  CSummaryPassFail(const CSummaryPassFail& o) = default;
  CSummaryPassFail& operator=(const CSummaryPassFail& o) = default;

  // The limits keep their values.
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  // The body begins with the record's own version byte: the summary reads
  // and writes its four tests through these directly.
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  bool IsEnabled() const { return enabled_ != 0; }
  void SetEnabled(bool on) { enabled_ = on ? 1 : 0; }
  uint16_t GetItem() const { return item_; }
  // A new item gives both limits its format and that format's default.
  void SetItem(uint16_t item);
  bool TestsLower() const { return lowerTest_ != 0; }
  bool TestsUpper() const { return upperTest_ != 0; }
  void SetTestLower(bool on) { lowerTest_ = on ? 1 : 0; }
  void SetTestUpper(bool on) { upperTest_ = on ? 1 : 0; }
  double GetItem7Pressure() const { return item7Pressure_; }
  double GetItem8Pressure() const { return item8Pressure_; }
  void SetItem7Pressure(double p) { item7Pressure_ = p; }
  void SetItem8Pressure(double p) { item8Pressure_ = p; }
  CPassFailLimit& LowerLimit() { return lower_; }
  CPassFailLimit& UpperLimit() { return upper_; }
  const CPassFailLimit& LowerLimit() const { return lower_; }
  const CPassFailLimit& UpperLimit() const { return upper_; }
  const CStr& GetLowerMessage() const { return lowerMessage_; }
  const CStr& GetUpperMessage() const { return upperMessage_; }
  // Longer texts keep their first 80 characters.
  void SetLowerMessage(const CStr& text);
  void SetUpperMessage(const CStr& text);

  // The item's category text followed by its name.
  CStr GetLabel() const { return NResultItems::Label(item_); }
  // A value of the item's format at that format's default.
  TFormattedNumeric<double> GetLimitFormat() const;

  bool operator==(const CSummaryPassFail& o) const;
  static void RegisterMeta();

 private:
  uint16_t enabled_ = 0;
  uint16_t item_ = 0;
  uint16_t lowerTest_ = 0;
  uint16_t upperTest_ = 0;
  double item7Pressure_ = kDefaultRelativePressure;
  double item8Pressure_ = kDefaultRelativePressure;
  CPassFailLimit upper_;
  CPassFailLimit lower_;
  CStr lowerMessage_;
  CStr upperMessage_;
};
