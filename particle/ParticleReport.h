// The base of every particle-sizing report type, and the ordered list of a
// sample's reports. A report carries the word that says whether the user
// chose it for output; the types add their options and their pages.
#pragma once
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "core/FileSpec.h"
#include "documents/CoordSubset.h"
#include "reports/framework/BaseReport.h"

class CContainer;
class CQdEditorBase;
class CReportDataItemBase;
class CReportPageData;
class CSampleBase;
class CSubEditor;

namespace NPartlib {
class CPreparedData;
}
namespace plat {
class Window;
}

class CParticleReport : public CBaseReport, public CLinkSubsetOptions {
 public:
  explicit CParticleReport(CCoordSubset* link = nullptr) : CLinkSubsetOptions(link) {}
  ~CParticleReport() override = default;

  CStr GetClassName() const override { return CStr(u"CParticleReport"); }
  // Report types without editable options answer false.
  bool HasOptions() const override { return true; }

  virtual void SetDefaults() { SetEnabled(1); }
  void Reset() override { SetDefaults(); }
  virtual CStr GetPageTitle(uint16_t /*instance*/) const { return GetDisplayName(); }
  virtual uint16_t GetInstanceCount() const { return 1; }
  // The type's fixed id in the family's report lists.
  virtual int GetReportId() const { return 0; }
  virtual int GetEditorTemplateId() const { return 0; }
  virtual void ResetOptions() { SetDefaults(); }
  // How many reports of the same name a combined page built before this
  // one; no type makes use of it yet.
  virtual void SetOccurrence(uint16_t /*count*/) {}
  // The defaults of a report of the combined report of several samples.
  virtual void SetCombinedDefaults() { SetDefaults(); }
  // Fills the page after the item (null: from the top); the last item added.
  virtual CReportDataItemBase* BuildPage(uint16_t /*instance*/, CSampleBase& /*sample*/,
                                         NPartlib::CPreparedData& /*data*/, CReportPageData& /*page*/,
                                         CReportDataItemBase* /*after*/) {
    return nullptr;
  }
  // Called once per report run before the pages are counted: a type whose
  // pages come from the run itself makes them here.
  virtual void PrepareRun(CSampleBase& /*sample*/) {}
  virtual CReportDataItemBase* BuildOptionsTable(CReportPageData& /*page*/, bool /*showLabels*/,
                                                 CReportDataItemBase* after) {
    return after;
  }

  // Opens the report's options editor in the document's window, or shows
  // it when it is open there already; false for a report without one. The
  // window layer installs the editors.
  bool OpenEditor(CContainer* container);
  using EditorOpener = std::function<bool(CParticleReport& report, CContainer* container)>;
  static void SetEditorOpener(EditorOpener opener);
  static bool HasEditorOpener();
  // Opens the report's interactive view n in the document's window; false
  // when none opened. The window layer installs the views.
  bool OpenInteractive(plat::Window* window, uint16_t view);
  // The interactive views the type offers and the name of view n.
  uint16_t GetInteractiveCount() { return GetInteractiveViewCount(); }
  CStr GetInteractiveName(uint16_t view) { return GetInteractiveViewName(view); }
  using InteractiveOpener = std::function<bool(CParticleReport& report, plat::Window* window, uint16_t view)>;
  static void SetInteractiveOpener(InteractiveOpener opener);

  // The file of the record the report belongs to; empty without one.
  CFileSpec GetLinkedFileSpec() const;
  // Set while a combined report builds this report's pages.
  bool IsInCombined() const { return combined_; }
  void SetInCombined(bool on) { combined_ = on; }
  // Compact reports draw their graphs 216 page units high instead of 650.
  bool IsCompact() const { return compact_; }
  void SetCompact(bool on) { compact_ = on; }

 private:
  bool combined_ = false;
  bool compact_ = false;
};

class CParticleReportList : public CDataContainer {
 public:
  using Entry = std::shared_ptr<CParticleReport>;
  static constexpr uint8_t kVersion = 2;

  uint8_t GetVersion() const override { return kVersion; }
  std::vector<Entry>& Reports() { return reports_; }
  const std::vector<Entry>& Reports() const { return reports_; }
  void Add(Entry report) { reports_.push_back(std::move(report)); }
  // The first report of that id; empty when none.
  Entry FindReport(int id) const;
  void SetAllDefaults();
  // A table titled 3067 with a yes/no row per report (is it printed), then
  // the options table of every report that is; the last item added.
  CReportDataItemBase* BuildOptionsTable(CReportPageData& page, bool showLabels, CReportDataItemBase* after) const;

  // Version 1 is the old form with a count and an absent flag per position;
  // later versions hold each report's record in list order.
  // The check list of the reports (list id) with the button that opens a
  // report's options (button id; 0 for none) on an editor, which owns it;
  // null while the window layer has installed no sub-editor.
  CSubEditor* AddListSubEditor(CQdEditorBase* editor, int buttonId, int listId);
  using SubEditorFactory = std::function<CSubEditor*(CParticleReportList&, CQdEditorBase*, int, int)>;
  static void SetSubEditorFactory(SubEditorFactory factory);

  bool Read(std::istream& is) override;
  bool ReadOldList(std::istream& is);
  bool Write(std::ostream& os) override;

 private:
  std::vector<Entry> reports_;
};
