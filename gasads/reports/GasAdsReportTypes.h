// The gas-adsorption report list (list 300): the 25 prototype report types
// from which every gas-adsorption report-options record clones its own, in
// the order reports are produced. RegisterGasAdsReportTypes builds it at
// start-up; a prototype that cannot be created stops the start-up.
//
// Each row of the table names the factory of its report type. A report type
// whose class has not been written yet is an interim holder
// (CGasAdsReportTypeHolder): it keeps the record it finds in a file byte for
// byte and writes it back, writes nothing for a new sample and offers no
// options. Replacing a holder by the real class is a change of that row's
// factory only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "gasads/GasAdsReportList.h"
#include "reports/framework/ReportType.h"

class CFileSubsystem;

enum : unsigned { IDS_GASADS_PROTOTYPE_FAILED = 1560 };

using GasAdsReportFactory = std::function<CReportTypeBase*(const CFileSpec& file, EHrxState state)>;

struct SGasAdsReportRow {
  ReportID listId;
  // The string naming the type in the failure message (the sample log's
  // depends on application flag 7: altMessageId when it is on).
  unsigned messageId;
  unsigned altMessageId;
  GasAdsReportFactory make;
};

// The registered rows, in registration order.
const std::vector<SGasAdsReportRow>& GasAdsReportRows();

// A factory of an interim holder of the given class name, subset type id,
// report-list id and name string (altNameId: the name while application flag
// 7 is on; 0 for none).
GasAdsReportFactory GasAdsReportHolder(const char16_t* className, EFMDataID typeId, ReportID listId, unsigned nameId,
                                       unsigned altNameId = 0);

// The prototypes' file: the program's start file in the data folder (the
// executable's name with the extension ".SMP").
CFileSpec GasAdsPrototypeFile();

// Registers list 300 with the file subsystem and fills it from the rows
// (the program's own table unless given). False, after the message box
// naming the type, at the first prototype that is not valid; the types
// before it stay in the list. The program's registration then makes the
// family's samples hold their report options (InstallGasAdsReportOptions).
bool RegisterGasAdsReportTypes(CFileSubsystem& files);
bool RegisterGasAdsReportTypes(CFileSubsystem& files, const std::vector<SGasAdsReportRow>& rows,
                               const CFileSpec& prototypeFile);

// A gas-adsorption report type whose own class is still to come: it carries
// its stored record unchanged. Its editor is hidden (no options).
class CGasAdsReportTypeHolder : public CReportType {
 public:
  struct SIdentity {
    std::u16string className;
    EFMDataID typeId = 0;
    ReportID listId = 0;
    unsigned nameId = 0;
    unsigned altNameId = 0;
  };
  CGasAdsReportTypeHolder(const SIdentity& identity, const CFileSpec& file, EHrxState state);
  CGasAdsReportTypeHolder(const SIdentity& identity, CCoordSubset* owner);

  EFMDataID GetTypeId() const override { return id_.typeId; }
  CStr GetClassName() const override { return CStr(id_.className.c_str()); }
  CStr GetDisplayName() const override;
  bool HasOptions() const override { return false; }
  uint16_t GetSelectedOutputCount() override { return 0; }
  uint32_t GetOptionsTemplateId() const override { return 0; }
  uint16_t GetReportListId() const override { return id_.listId; }
  CStr& GetListName(CStr& out) const override { return out = GetDisplayName(); }
  CReportTypeBase* Clone(CCoordSubset* owner) const override;
  bool RunChecks(const GADList&) override { return false; }
  bool DoPlotReport(const GADList&, uint16_t) override { return false; }

  // The record as stored: the whole block, version byte included.
  void Reset() override { stored_.clear(); }
  bool Load(std::istream& is) override;
  bool Save(std::ostream& os) override;
  using CCoordSubset::Load;
  // Nothing is written while no stored record was read.
  int WriteToFile(CSubsetFile* file) override;

  bool HasStoredRecord() const { return !stored_.empty(); }
  const std::string& GetStoredRecord() const { return stored_; }
  const SIdentity& GetIdentity() const { return id_; }

 private:
  SIdentity id_;
  std::string stored_;
};
