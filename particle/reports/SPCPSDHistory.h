// The size-distribution history of a particle-sizing SPC document: one
// graph over the document's samples, the particle size across, the samples
// (by their position or the time their file was written) in depth and the
// mass fraction of each standard size class (40 per decade) as the value.
// The samples are read through the family's comparison-file cache, so a
// sample that a report or another history shows is read once.
//
// Record (version 1): u16 axis mode 0-4 (0 and 1 the position, 2 the year,
// 3 minutes, 4 days of the file's time).
#pragma once
#include <cstdint>
#include <functional>

#include "reports/spc/SPCReport.h"

class CFileSpec;

namespace NPartlib {

class CSPCPSDHistory : public CSPCReport {
 public:
  static constexpr uint16_t kTypeId = 599;
  static constexpr uint16_t kListId = 3014;
  static constexpr uint32_t kTemplateId = 6540;
  enum : unsigned {
    IDS_NAME = 16857,
    IDS_AXIS_SIZE = 16858,
    IDS_TITLE_POSITION_1 = 16859,
    IDS_TITLE_POSITION_0 = 16860,
    IDS_AXIS_POSITION = 16863,
    IDS_TITLE_YEAR = 16864,
    IDS_TITLE_MINUTES = 16865,
    IDS_TITLE_DAYS = 16866,
    IDS_AXIS_YEAR = 16867,
    IDS_AXIS_MINUTES = 2319,
    IDS_AXIS_DAYS = 2320,
  };

  CSPCPSDHistory(const CFileSpec& path, EHrxState mode);
  explicit CSPCPSDHistory(CCoordSubset* owner);
  ~CSPCPSDHistory() override;

  EFMDataID GetTypeId() const override { return static_cast<EFMDataID>(kTypeId); }
  CStr GetClassName() const override { return CStr(u"CSPCPSDHistory"); }
  CStr GetDisplayName() const override { return CStr(static_cast<unsigned>(IDS_NAME)); }
  uint32_t GetOptionsTemplateId() const override { return kTemplateId; }
  uint16_t GetReportListId() const override { return kListId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override { return new CSPCPSDHistory(owner); }
  // Measures template 6540 and opens the installed editor; 0 when the
  // template cannot be measured.
  int EditWithDialogs(plat::Window* parent) override;
  using EditorFactory = std::function<bool(CSPCPSDHistory& history, plat::Window* parent)>;
  static void SetEditorFactory(EditorFactory f);

  void Reset() override { axisMode_ = 0; }
  uint8_t GetVersion() const override { return 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  void BuildInstance(uint16_t index, CSPCAllData& data, CSPCSampleList& samples, CReportPageData& page) override;
  // The graph of the files (exposed for the page builder and its tests).
  void BuildGraph(const std::vector<CFileSpec>& files, CReportPageData& page);

  uint16_t GetAxisMode() const { return axisMode_; }
  void SetAxisMode(uint16_t m) { axisMode_ = m; }
  uint16_t& AxisModeRef() { return axisMode_; }
  // The depth value of the sample at 0-based position p, written at t
  // (seconds since 1970).
  static double SamplePosition(uint16_t mode, size_t p, double t);

 private:
  uint16_t axisMode_ = 0;
};

}  // namespace NPartlib
