// The report types of the flow-chemisorption family: their list (report
// list 901), registered at start-up with one prototype per type, which the
// report options of every sample, method and report-options file clone.
//
// A report type whose class is still to come is a holder
// (CFlowChemReportTypeHolder): it answers the type's identity (record type,
// report-list id, name), keeps the record it finds in a file byte for byte
// and writes it back, writes nothing for a new sample and offers no options.
// So a sample's selected reports and their settings survive a save until the
// real class takes the holder's place in the table of identities.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "reports/framework/ReportID.h"
#include "reports/framework/ReportTypeBase.h"

class CFileSubsystem;

class CFlowChemReportTypeHolder : public CReportTypeBase {
 public:
  struct SIdentity {
    const char16_t* className = u"";
    EFMDataID typeId = 0;
    ReportID listId = 0;
    unsigned nameId = 0;
    // The name while application flag 7 is on (0: the same name).
    unsigned altNameId = 0;
    // The graphs share one name and are told apart by their number (0: none).
    int number = 0;
  };

  CFlowChemReportTypeHolder(const SIdentity& identity, const CFileSpec& file, EHrxState state);
  CFlowChemReportTypeHolder(const SIdentity& identity, CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return id_.typeId; }
  CStr GetClassName() const override { return CStr(id_.className); }
  CStr GetDisplayName() const override;
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return 0; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_.listId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;

  // The record as stored: the whole block, version byte included.
  void Reset() override { stored_.clear(); }
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;
  // Nothing is written while no stored record was read.
  int WriteToFile(CSubsetFile* file) override;

  bool HasStoredRecord() const { return !stored_.empty(); }
  const std::string& GetStoredRecord() const { return stored_; }

 private:
  void InstallSerializer();

  SIdentity id_;
  std::string stored_;
};

// The family's 22 report types in the order of the list.
const std::vector<CFlowChemReportTypeHolder::SIdentity>& FlowChemReportTypeIdentities();

// The prototype of a type for the file: its own class where it has one, a
// holder otherwise.
CReportTypeBase* MakeFlowChemReportType(const CFlowChemReportTypeHolder::SIdentity& id, const CFileSpec& file);

// Start-up: report list 901 with a prototype of every type made for the
// default file. A prototype that cannot be made is named in a message and
// the registration fails (the program cannot start without its list). The
// samples' report run is installed with it.
bool RegisterFlowChemReportTypes(CFileSubsystem& fileSubsystem, const CFileSpec& defaultFile);
