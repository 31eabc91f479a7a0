// The report descriptions of a particle-sizing sample, method or default
// sample (or alone, a report-options file): which report types are printed,
// with which options. The report list is at the same time the family's
// registry of report types: it holds one object of every type in a fixed
// order, which is the order they are stored, listed and printed in.
//
// The report types live in the report layer above this folder; it installs
// a maker per report id at start-up. A position whose type has no maker
// holds a report that keeps its stored selection but only says on its page
// that the report is not available.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <vector>

#include "documents/CoordSubset.h"
#include "particle/PartReportOptions.h"
#include "particle/ParticleReport.h"

inline constexpr EFMDataID SUBSET_VEDEZE_REPORT_DESC = SUBSET_PSIZE_REPORT_DESCRIPTION;

class CContainer;
class CQdEditor;
class CSubEditor;
class CReportDataItemBase;
class CReportPageData;
class CTestDataList;

// What the descriptions read from a summary and a combined description of
// their list when an old record's peak settings move into the options.
class IParticlePeakSettings {
 public:
  virtual ~IParticlePeakSettings() = default;
  virtual bool IsPeakFindingOn() const = 0;
  virtual double GetPeakMinimum() const = 0;
  virtual double GetPeakSecondValue() const = 0;
};

class IParticleCombinedList {
 public:
  virtual ~IParticleCombinedList() = default;
  virtual const CParticleReportList* GetCombinedReports() const = 0;
};

// The sample-log report of the family: the sample's log as a table.
class CSampleLogTable : public CParticleReport {
 public:
  enum : unsigned { IDS_NAME = 3313 };
  explicit CSampleLogTable(CCoordSubset* link = nullptr);
  CStr GetClassName() const override { return CStr(u"CSampleLogTable"); }
  bool HasOptions() const override { return false; }
  int GetReportId() const override { return 0; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, NPartlib::CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;
};

// A report type whose pages this program does not build: it keeps the
// stored selection word and says so on its page.
class CUnavailableParticleReport : public CParticleReport {
 public:
  enum : unsigned { IDS_NOT_AVAILABLE = 18449 };
  CUnavailableParticleReport(int reportId, unsigned nameId, CCoordSubset* link);
  CStr GetClassName() const override { return CStr(u"CUnavailableParticleReport"); }
  bool HasOptions() const override { return false; }
  int GetReportId() const override { return id_; }
  CReportDataItemBase* BuildPage(uint16_t instance, CSampleBase& sample, NPartlib::CPreparedData& data,
                                 CReportPageData& page, CReportDataItemBase* after) override;

 private:
  int id_;
};

class CVedezeReportList : public CParticleReportList {
 public:
  static constexpr uint8_t kVersion = 3;
  static constexpr size_t kCount = 19;
  enum : int {
    kCombinedId = 18,
    kSizeTableId = 3,
    kCumulativeGraphId = 5,
    kFrequencyGraphId = 6,
    kSummaryId = 19,
    kBaselineGraphId = 24071,
    kUserDefinedId = 21,
    kSampleLogId = 0,
  };
  // The report ids of the registry, position by position.
  static const std::array<int, kCount>& RegistryIds();
  // The display-name string of a report id (the names a position without
  // its type shows).
  static unsigned NameIdOf(int reportId);

  // Makes the report type of an id over the options and linked to the
  // record that owns them.
  using Maker = std::function<std::shared_ptr<CParticleReport>(NPartlib::CPartReportOpt& options, CCoordSubset* link)>;
  static void SetMaker(int reportId, Maker maker);
  static bool HasMaker(int reportId);

  // With combined, the list of a combined description: every type but the
  // combined description itself.
  CVedezeReportList(NPartlib::CPartReportOpt& options, CCoordSubset* link, bool combined = false);
  uint8_t GetVersion() const override { return combined_ ? 2 : kVersion; }
  bool Read(std::istream& is) override;
  // Every report to its defaults and deselected, then the size table, the
  // cumulative and frequency graphs and the summary selected.
  void SetDefaults();
  unsigned CountSelected() const;
  // The places of the selected reports, in list order.
  std::vector<int> ListSelected() const;

 private:
  std::shared_ptr<CParticleReport> Make(int id);

  NPartlib::CPartReportOpt& options_;
  CCoordSubset* link_;
  bool combined_;
};

// The list of a combined description: every type but the combined
// description itself, stored as version 2.
class CVedezeCombinedReportList : public CVedezeReportList {
 public:
  CVedezeCombinedReportList(NPartlib::CPartReportOpt& options, CCoordSubset* link)
      : CVedezeReportList(options, link, true) {}
};

class CBaseReportDesc : public CCoordSubset {
 public:
  static constexpr uint8_t kVersion = 5;
  enum : unsigned { IDS_TITLE = 15864, IDS_DESCRIPTION = 15865, IDS_DAMAGED = 18447 };

  CBaseReportDesc(const CFileSpec& path, EHrxState mode);
  explicit CBaseReportDesc(CCoordSubset* parent);
  ~CBaseReportDesc() override;

  int WriteToFile(CSubsetFile* file) override;
  uint16_t ReadFromFile(CSubsetFile* file) override;
  const CStr& GetDescription() const override { return Description; }
  void SetDescription(const CStr& text) override { Description = text; }
  void Reset() override;
  uint8_t GetVersion() const override { return kVersion; }
  bool Read(std::istream& is) override;
  bool Write(std::ostream& os) override;
  CReportItem* AddReportTable(CReportModel* model, CReportItem* anchor) override;
  CReportDataItemBase* AddHeaderTable(CReportPageData& page, CReportDataItemBase* after, bool labels);
  virtual CStr GetModelName() const = 0;

  NPartlib::CPartReportOpt& GetReportOptions() { return *options_; }
  const NPartlib::CPartReportOpt& GetReportOptions() const { return *options_; }
  CVedezeReportList& GetReportList() { return *list_; }
  const CVedezeReportList& GetReportList() const { return *list_; }
  const NPartlib::CRefFile& GetSpecFile() const { return options_->GetFirstSpecFile(); }
  const NPartlib::CRefFile& GetSecondSpecFile() const { return options_->GetSecondSpecFile(); }
  const NPartlib::CRefFile& GetReferenceFile() const { return options_->GetRefFile(); }
  uint16_t GetOptionsWord() const;
  // The selection dialog over the list; true when the user accepted it.
  bool ChooseReports();
  // Installed by the window layer.
  using Chooser = std::function<bool(CVedezeReportList& list)>;
  static void SetChooser(Chooser chooser);
  // The report-options page of the record in a document window, with the
  // sample's tests (or none) and the page's template (0: the usual one);
  // false when no page was made. The window layer installs the page.
  bool CreateDescEditor(CContainer* container, const CTestDataList* tests, int templateId, double value);
  // The page of a report-options file of its own.
  int CreateEditors(CContainer* container) {
    CreateDescEditor(container, nullptr, 0, 1.0);
    return 1;
  }
  using DescEditorMaker = std::function<bool(CBaseReportDesc& record, CContainer* container, const CTestDataList* tests,
                                             int templateId, double value)>;
  static void SetDescEditorMaker(DescEditorMaker maker);
  // The sub-editor of the sample's basic editor (the report-options file
  // combo), added to the editor and returned; null when none was made.
  CSubEditor* CreateNoviceSubEditor(CQdEditor* editor);
  // The report options' own sub-editor on an editor, with the sample's tests
  // (or none) and the value 1.0; added to the editor and returned.
  CSubEditor* CreateOptionsSubEditor(CQdEditor* editor, const CTestDataList* tests);
  using SubEditorMaker = std::function<CSubEditor*(CBaseReportDesc& record, CQdEditor* editor, const CTestDataList* tests)>;
  // Installed by the window layer, which owns the sub-editors' classes.
  static void SetSubEditorMakers(SubEditorMaker novice, SubEditorMaker options);

  CStr Description;

 protected:
  void AttachParts();

 private:
  void ConvertPeakSettings();
  void ResolveFiles();

  std::unique_ptr<NPartlib::CPartReportOpt> options_;
  std::unique_ptr<CVedezeReportList> list_;
  bool damaged_ = false;
};

namespace NPartlib {

class CVedezeReportDesc : public CBaseReportDesc {
 public:
  CVedezeReportDesc(const CFileSpec& path, EHrxState mode);
  explicit CVedezeReportDesc(CCoordSubset* parent);
  EFMDataID GetTypeId() const override { return SUBSET_VEDEZE_REPORT_DESC; }
  CStr GetModelName() const override { return CStr(u"Vizi"); }
};

CCoordSubset* CreateVedezeReportDesc(const CFileSpec& path, EHrxState mode);

}  // namespace NPartlib
