#include "gasads/reports/GasAdsReportTypes.h"

#include <iterator>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "gasads/reports/AlphaSReportType.h"
#include "gasads/reports/BETReportType.h"
#include "gasads/reports/BJHReportType.h"
#include "gasads/reports/DFTReportType.h"
#include "gasads/reports/FPlotReportType.h"
#include "gasads/reports/FreundlichReportType.h"
#include "gasads/reports/DiffHysteresisReport.h"
#include "gasads/reports/DubininReportType.h"
#include "gasads/reports/GasAdsReportGen.h"
#include "gasads/GasAdsReportOpt.h"
#include "gasads/reports/GasAdsUDRType.h"
#include "gasads/reports/HKReportType.h"
#include "gasads/reports/IsothermReport.h"
#include "gasads/reports/LangmuirReportType.h"
#include "gasads/reports/ManuIsothermReport.h"
#include "gasads/reports/MPMethodReportType.h"
#include "gasads/reports/OptionsReport.h"
#include "gasads/reports/SampleLogReport.h"
#include "gasads/reports/TPlotReportType.h"
#include "gasads/reports/SummaryReport.h"
#include "gasads/reports/TemkinReportType.h"
#include "gasads/reports/ValidationReportType.h"
#include "platform/FileSystem.h"
#include "reports/framework/ReportListBase.h"

namespace {

enum : int { kSampleLogNameFlag = 7 };

void ReadAll(std::istream& is, std::string& out) {
  zad::ReadRest(is, out);
}

}  // namespace

GasAdsReportFactory GasAdsReportHolder(const char16_t* className, EFMDataID typeId, ReportID listId, unsigned nameId,
                                       unsigned altNameId) {
  CGasAdsReportTypeHolder::SIdentity id{className, typeId, listId, nameId, altNameId};
  return [id](const CFileSpec& file, EHrxState state) -> CReportTypeBase* {
    return new CGasAdsReportTypeHolder(id, file, state);
  };
}

const std::vector<SGasAdsReportRow>& GasAdsReportRows() {
  // One row per report type; a type still held replaces its factory here.
  static const std::vector<SGasAdsReportRow> rows = {
      {100, 6200, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CSummaryReportType(f, s); }},
      {102, 5488, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CIsothermReportType(f, s); }},
      {103, 5201, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CBETReportType(f, s); }},
      {104, 5131, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CLangmuirReportType(f, s); }},
      {113, 7211, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CFreundlichReportType(f, s); }},
      {114, 7241, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CTemkinReportType(f, s); }},
      {105, 5607, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CTPlotReportType(f, s); }},
      {116, 7286, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CAlphaSReportType(f, s); }},
      {117, 7322, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CFPlotReportType(f, s); }},
      {106, 5221, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CBJHAdReportType(f, s); }},
      {107, 5223, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CBJHDesReportType(f, s); }},
      {120, 7831, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDHAdReportType(f, s); }},
      {121, 7833, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDHDesReportType(f, s); }},
      {108, 5791, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CHKReportType(f, s); }},
      {125, 7445, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDFTDualModelReportType(f, s); }},
      {118, 7392, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDFTPoreSizeReportType(f, s); }},
      {119, 7393, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDFTSurfaceEnergyReportType(f, s); }},
      {128, 8876, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDiffHysteresisReport(f, s); }},
      {109, 5626, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CDubininReportType(f, s); }},
      {110, 5951, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CMPMethodReportType(f, s); }},
      {124, 3043, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new NGasAds::CUDRType(f, s); }},
      {101, 6202, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new COptionsReportType(f, s); }},
      {112, 3313, 3724, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CSmpLogReportType(f, s); }},
      {122, 7991, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CValidationReportType(f, s); }},
      {111, 6481, 0, [](const CFileSpec& f, EHrxState s) -> CReportTypeBase* { return new CManuIsothermReport(f, s); }},
  };
  return rows;
}

CFileSpec GasAdsPrototypeFile() {
  CFileSpec file = GetDocumentShell().GetDataDir();
  file.SetFileName(CFileSpec::FromNative(plat::ProgramPath()).GetStem() + u".SMP");
  return file;
}

bool RegisterGasAdsReportTypes(CFileSubsystem& files) {
  if (!RegisterGasAdsReportTypes(files, GasAdsReportRows(), GasAdsPrototypeFile())) return false;
  // With the list in place the family's samples hold their report options.
  InstallGasAdsReportOptions();
  return true;
}

bool RegisterGasAdsReportTypes(CFileSubsystem& files, const std::vector<SGasAdsReportRow>& rows,
                               const CFileSpec& prototypeFile) {
  // The samples' interactive editors run on the data sets of this list's types.
  InstallGasAdsInteractiveData();
  auto* fresh = new CReportListBase;
  // The subsystem keeps an earlier list of that id rather than take this one.
  CRegisteredReportList* held = files.AddReportList(kGasAdsReportList, fresh);
  if (held != fresh) delete fresh;
  auto* list = static_cast<CReportListBase*>(held);
  list->SetListId(kGasAdsReportList);
  list->SetOwnsItems(1);
  list->Reset();
  for (const SGasAdsReportRow& row : rows) {
    CReportTypeBase* type = row.make ? row.make(prototypeFile, HRX_READER) : nullptr;
    if (type && type->IsValid()) {
      list->Add(type);
      continue;
    }
    const unsigned nameId = row.altMessageId && GetDocAppFlag(kSampleLogNameFlag) ? row.altMessageId : row.messageId;
    LogMessageBox(CStr(FormatFromStringId(IDS_GASADS_PROTOTYPE_FAILED) % CStr(nameId).ToWide()), nullptr, 2);
    delete type;
    return false;
  }
  return true;
}

CGasAdsReportTypeHolder::CGasAdsReportTypeHolder(const SIdentity& identity, const CFileSpec& file, EHrxState state)
    : CReportType(file, state), id_(identity) {
  SetSerializer([this](SStreamRef& ref) {
    if (ref.IsReading()) ReadAll(ref.GetIStream(), stored_);
    else Save(ref.GetOStream());
  });
  Register();
}

CGasAdsReportTypeHolder::CGasAdsReportTypeHolder(const SIdentity& identity, CCoordSubset* owner)
    : CReportType(owner), id_(identity) {
  SetSerializer([this](SStreamRef& ref) {
    if (ref.IsReading()) ReadAll(ref.GetIStream(), stored_);
    else Save(ref.GetOStream());
  });
}

CStr CGasAdsReportTypeHolder::GetDisplayName() const {
  return CStr(id_.altNameId && GetDocAppFlag(kSampleLogNameFlag) ? id_.altNameId : id_.nameId);
}

CReportTypeBase* CGasAdsReportTypeHolder::Clone(CCoordSubset* owner) const {
  return new CGasAdsReportTypeHolder(id_, owner);
}

bool CGasAdsReportTypeHolder::Load(std::istream& is) {
  ReadAll(is, stored_);
  return !is.bad();
}

bool CGasAdsReportTypeHolder::Save(std::ostream& os) {
  os.write(stored_.data(), static_cast<std::streamsize>(stored_.size()));
  return static_cast<bool>(os);
}

int CGasAdsReportTypeHolder::WriteToFile(CSubsetFile* file) {
  if (stored_.empty()) return 1;
  return CReportType::WriteToFile(file);
}
