#include "chemi/dynamic/reports/FlowChemReportTypes.h"

#include <istream>
#include <iterator>
#include <ostream>

#include "chemi/dynamic/reports/ActiveSurfaceReport.h"
#include "chemi/dynamic/reports/BETRpt.h"
#include "chemi/dynamic/reports/ChemLibReportGen.h"
#include "chemi/dynamic/reports/HeatRpt.h"
#include "chemi/dynamic/reports/LoopCalRpt.h"
#include "chemi/dynamic/reports/FlowChemUserRpt.h"
#include "chemi/dynamic/reports/NexilGraph.h"
#include "chemi/dynamic/reports/OptionsReport.h"
#include "chemi/dynamic/reports/SummaryRpt.h"
#include "chemi/dynamic/reports/LangmuirRpt.h"
#include "chemi/dynamic/reports/PulseChemi.h"
#include "chemi/dynamic/reports/TPVRpt.h"
#include "chemi/dynamic/NexilReportOptions.h"
#include "core/FormatText.h"
#include "core/Log.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FileSubsystem.h"
#include "reports/framework/ReportListBase.h"

namespace {

enum : unsigned { IDS_PROTOTYPE_FAILED = 1560 };
enum : int { kSampleLogNameFlag = 7 };

void ReadAll(std::istream& is, std::string& out) {
  zad::ReadRest(is, out);
}

}  // namespace

CFlowChemReportTypeHolder::CFlowChemReportTypeHolder(const SIdentity& identity, const CFileSpec& file, EHrxState state)
    : CReportTypeBase(file, state, kChemDynFlag), id_(identity) {
  InstallSerializer();
  Register();
}

CFlowChemReportTypeHolder::CFlowChemReportTypeHolder(const SIdentity& identity, CCoordSubset* owner)
    : CReportTypeBase(owner, kChemDynFlag), id_(identity) {
  InstallSerializer();
  SetValid(true);
}

void CFlowChemReportTypeHolder::InstallSerializer() {
  SetSerializer([this](SStreamRef& ref) {
    if (ref.IsReading()) ReadAll(ref.GetIStream(), stored_);
    else Save(ref.GetOStream());
  });
}

CStr CFlowChemReportTypeHolder::GetDisplayName() const {
  CStr name(id_.altNameId && GetDocAppFlag(kSampleLogNameFlag) ? id_.altNameId : id_.nameId);
  if (id_.number > 0) name += CStr(u" ") + CStr::FromUtf8(std::to_string(id_.number));
  return name;
}

CReportTypeBase* CFlowChemReportTypeHolder::Clone(CCoordSubset* owner) const {
  return new CFlowChemReportTypeHolder(id_, owner);
}

bool CFlowChemReportTypeHolder::Load(std::istream& is) {
  ReadAll(is, stored_);
  return !is.bad();
}

bool CFlowChemReportTypeHolder::Save(std::ostream& os) {
  os.write(stored_.data(), static_cast<std::streamsize>(stored_.size()));
  return static_cast<bool>(os);
}

int CFlowChemReportTypeHolder::WriteToFile(CSubsetFile* file) {
  if (stored_.empty()) return 1;
  return CReportTypeBase::WriteToFile(file);
}

const std::vector<CFlowChemReportTypeHolder::SIdentity>& FlowChemReportTypeIdentities() {
  static const std::vector<CFlowChemReportTypeHolder::SIdentity> ids = [] {
    std::vector<CFlowChemReportTypeHolder::SIdentity> v = {
        {u"CSummaryRpt", 910, 2000, 21840},   {u"CBETRpt", 911, 2001, 21850},  {u"CLangmuirRpt", 912, 2002, 21140},
        {u"CTPVRpt", 913, 2003, 21130},       {u"CPulseChemi", 914, 2004, 21900}, {u"CHeatRpt", 915, 2005, 21940},
        {u"CLoopCalRpt", 916, 2006, 21980},   {u"CActiveSurfaceReport", 931, 2020, 21970},
    };
    // The ten graphs: 917 is list entry 2007, 918 to 926 are 2008 to 2016.
    for (int k = 0; k < 10; ++k)
      v.push_back({u"CNexilGraph", static_cast<EFMDataID>(917 + k), static_cast<ReportID>(2007 + k), 3102, 0, k + 1});
    v.push_back({u"CUDRType", 927, 2017, 3040});
    v.push_back({u"CUDRType", 930, 2500, 3040});
    v.push_back({u"COptionsReport", 928, 2018, 3039});
    v.push_back({u"CAnalysisLogRpt", 929, 2019, 3313, 3724});
    return v;
  }();
  return ids;
}

CReportTypeBase* MakeFlowChemReportType(const CFlowChemReportTypeHolder::SIdentity& id, const CFileSpec& file) {
  switch (id.typeId) {
    case CBETRpt::kTypeId: return new CBETRpt(file, HRX_READER);
    case CLangmuirRpt::kTypeId: return new CLangmuirRpt(file, HRX_READER);
    case CTPVRpt::kTypeId: return new CTPVRpt(file, HRX_READER);
    case CPulseChemi::kTypeId: return new CPulseChemi(file, HRX_READER);
    case CActiveSurfaceReport::kTypeId: return new CActiveSurfaceReport(file, HRX_READER);
    case CSummaryRpt::kTypeId: return new CSummaryRpt(file, HRX_READER);
    case CHeatRpt::kTypeId: return new CHeatRpt(file, HRX_READER);
    case CLoopCalRpt::kTypeId: return new CLoopCalRpt(file, HRX_READER);
    case NFlowChem::COptionsReport::kTypeId: return new NFlowChem::COptionsReport(file, HRX_READER);
    case CAnalysisLogRpt::kTypeId: return new CAnalysisLogRpt(file, HRX_READER);
    case NFlowChem::CUDRType::kTypeId: return new NFlowChem::CUDRType(file, HRX_READER);
    case NFlowChem::NSelectiveAds::CUDRType::kTypeId: return new NFlowChem::NSelectiveAds::CUDRType(file, HRX_READER);
    default:
      if (id.typeId >= CNexilGraph::kFirstTypeId && id.typeId <= CNexilGraph::kLastTypeId)
        return new CNexilGraph(file, HRX_READER, id.typeId);
      return new CFlowChemReportTypeHolder(id, file, HRX_READER);
  }
}

bool RegisterFlowChemReportTypes(CFileSubsystem& files, const CFileSpec& defaultFile) {
  InstallFlowChemReportGen();
  NFlowChem::SetGraphNumbering([](CReportOptionsBase& options) { CNexilGraph::NumberGraphs(options); });
  auto* fresh = new CReportListBase;
  // The subsystem keeps an earlier list of that id rather than take this one.
  CRegisteredReportList* held = files.AddReportList(CNexilReportOptions::kReportList, fresh);
  if (held != fresh) delete fresh;
  auto* list = static_cast<CReportListBase*>(held);
  list->SetListId(1);
  list->SetOwnsItems(1);
  list->Reset();
  for (const CFlowChemReportTypeHolder::SIdentity& id : FlowChemReportTypeIdentities()) {
    CReportTypeBase* type = MakeFlowChemReportType(id, defaultFile);
    if (type->IsValid()) {
      list->Add(type);
      continue;
    }
    LogMessageBox(CStr(FormatFromStringId(IDS_PROTOTYPE_FAILED) % type->GetDisplayName().ToWide()), nullptr, 2);
    delete type;
    return false;
  }
  return true;
}
