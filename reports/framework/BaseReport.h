// CBaseReport: the light report object of the porosimetry, particle-sizing
// and pycnometry families and of the sub-reports of the DFT report types: a
// stored enabled flag and a display name (not stored). CBaseReportList is
// the owning, persistent list of such objects, in which a slot may be empty.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DataContainer.h"
#include "reports/framework/Report.h"

class CQdEditor;

class CBaseReport : public CDataContainer, public CReport {
 public:
  CBaseReport() = default;
  ~CBaseReport() override = default;

  CStr GetClassName() const override { return CStr(u"CBaseReport"); }
  CStr GetDisplayName() const override { return name_; }
  bool HasOptions() const override { return false; }
  bool EditOptionsModal(CQdEditorBase* owner, CQdEditorBase* callingWindow) override { return false; }
  uint16_t GetSelectedOutputCount() override { return 1; }

  void Reset() override { enabled_ = 1; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // The title (the display name).
  virtual CStr GetName() const { return GetDisplayName(); }
  // Opens or brings forward the object's options editor beside the host
  // editor; an object without options opens nothing.
  virtual void Edit(CQdEditor* host) {}

  uint16_t GetEnabled() const { return enabled_; }
  void SetEnabled(uint16_t e) { enabled_ = e; }
  void SetName(const CStr& name) { name_ = name; }
  static void RegisterMeta();

 private:
  uint16_t enabled_ = 1;
  CStr name_ = CStr(u"ERROR");
};

class CReportPageData;
class CReportDataItemBase;

class CBaseReportList : public CDataContainer {
 public:
  using Factory = std::function<std::unique_ptr<CBaseReport>()>;

  CBaseReportList(uint16_t count, bool owns);
  ~CBaseReportList() override;
  CBaseReportList(const CBaseReportList&) = delete;
  CBaseReportList& operator=(const CBaseReportList&) = delete;

  uint16_t GetCount() const { return static_cast<uint16_t>(items_.size()); }
  CBaseReport* GetAt(uint16_t index) const { return index < items_.size() ? items_[index] : nullptr; }
  CBaseReport* SetAt(uint16_t index, CBaseReport* object);
  bool RemoveAt(uint16_t index);
  void Clear();
  void Resize(uint16_t n);
  void Assign(const CBaseReportList& other);
  void SetFactory(Factory f) { factory_ = std::move(f); }
  bool OwnsItems() const { return owns_ != 0; }

  void Reset() override;
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;

  // A yes/no row per object below the anchor; every slot must hold an object.
  CReportDataItemBase* AddOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* anchor);

 private:
  std::vector<CBaseReport*> items_;
  uint16_t owns_;
  Factory factory_ = [] { return std::make_unique<CBaseReport>(); };
};
