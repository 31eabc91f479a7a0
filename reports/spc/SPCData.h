// CSPCData: the SPC record of one analysed sample (or one experiment of a
// sample): the date of the analysis, the sample's identification text, the
// sample file and one value per SPC variable id. A record may be linked to a
// base record, which then supplies the file and any value missing here.
//
// Stored form (container version 1, little-endian): the 18-byte date record,
// the text (CStr record), the file (CFileSpec record), u16 count n, then n
// pairs of u16 id and f64 value in ascending id. Id 0 and non-finite values
// are never stored, so a statistic over the records never meets a NaN.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <utility>

#include "core/DataContainer.h"
#include "core/FileSpec.h"
#include "core/Str.h"
#include "reports/framework/ReportDateTime.h"

class CBaseSPCVariable;

class CSPCData : public CDataContainer {
 public:
  CSPCData() = default;
  explicit CSPCData(const CFileSpec& sampleFile) : file_(sampleFile) {}
  explicit CSPCData(std::shared_ptr<CSPCData> base) : link_(std::move(base)) {}

  // Id 0 and values that are not finite are ignored.
  void SetVariableValue(const CBaseSPCVariable& v, double value);
  void SetValue(uint16_t id, double value);
  // Own value first, then the linked record's.
  std::pair<bool, double> GetValue(const CBaseSPCVariable& v) const;
  std::pair<bool, double> GetValue(uint16_t id) const;
  // Whether this record itself holds the value (not through its link).
  bool HoldsValue(uint16_t id) const { return values_.count(id) != 0; }
  // The record at the top of the links: the sample record the builder made
  // this one under, or the record itself.
  const CSPCData* GetRoot() const;

  // The date from a time_t through the local time; a time the C library
  // cannot convert gives the empty date.
  void ResetWithTime(int64_t t);
  // 0 for the empty date or a date that does not convert to a positive time.
  int64_t GetTime() const;
  CReportDateTime& GetDateTime() { return time_; }

  void AssignText(const CStr& text) { text_ = text; }
  const CStr& GetText() const { return text_; }
  CFileSpec GetFileSpec() const { return link_ ? link_->GetFileSpec() : file_; }
  const std::shared_ptr<CSPCData>& GetLink() const { return link_; }
  bool IsEmpty() const { return values_.empty(); }
  const std::map<uint16_t, double>& GetValues() const { return values_; }

  // Clears the date and the values; text and file stay.
  void Reset() override;
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  static constexpr int kPairSize = 10;

 private:
  CReportDateTime time_;
  CStr text_;
  CFileSpec file_;
  std::map<uint16_t, double> values_;
  std::shared_ptr<CSPCData> link_;
};
