#include "chemi/dynamic/FlowChemSampleInfo.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/SubsetOptions.h"
#include "reports/framework/ReportModel.h"

using zad::ReadLE;
using zad::WriteLE;

namespace NFlowChem {

namespace {

constexpr uint8_t kMetalMarker = 1;

CSampleInfo::EditorOpener& Opener() {
  static CSampleInfo::EditorOpener opener;
  return opener;
}

bool IsFlowChemDocument(const CCoordSubset* record) {
  if (!record) return false;
  const EFMDataID t = record->GetTypeId();
  return t == SUBSET_FLOWCHEM_SAMPLE || t == SUBSET_FLOWCHEM_METHOD || t == SUBSET_BREAKTHROUGH_SAMPLE;
}

// The target takes the source's stored form (version and body), starting
// from its reset.
void CopyBySerialising(CSampleInfo& source, CSampleInfo& target) {
  std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
  source.Save(s);
  target.InitNew();
  s.seekg(0);
  target.Load(s);
}

enum : unsigned { IDS_META_METALS = 4830, IDS_META_RECORD = 4831 };

}  // namespace

CSampleInfo::CSampleInfo(CCoordSubset* sample)
    : CSampleInformationBase(sample), metals_(std::make_shared<MetalTable>()) {
  CSampleInfo::InitNew();
}

CSampleInfo::CSampleInfo(const CFileSpec& path, EHrxState mode)
    : CSampleInformationBase(path, mode), metals_(std::make_shared<MetalTable>()) {
  CSampleInfo::InitNew();
}

CSampleInfo::CSampleInfo() : metals_(std::make_shared<MetalTable>()) {
  CSampleInfo::InitNew();
  SetValid(true);
}

CSampleInfo::~CSampleInfo() = default;

void CSampleInfo::InitNew() {
  CSampleInformationBase::InitNew();
  if (metals_) metals_->Reset();
}

bool CSampleInfo::Read(std::istream& is) {
  // The common reader starts from the record's reset, which would also
  // reset the table that an older record leaves as it was.
  MetalTable before = *metals_;
  if (!CSampleInformationBase::Read(is)) return false;
  bool ok = true;
  if (GetStoredVersion() < kFirstVersionWithMetals) {
    *metals_ = before;
  } else {
    uint8_t marker = 0;
    SStreamRef ref(&is);
    ok = ReadLE(is, marker);
    if (ok) {
      ::Serialize(ref, *metals_);
      ok = ref.IsGood();
    }
  }
  // A table without metals (written empty, or reset by a failed read)
  // offers the built-in metals.
  if (metals_->GetCount() == 0) metals_->Reset();
  return ok && !is.fail();
}

bool CSampleInfo::Write(std::ostream& os) {
  const bool base = CSampleInformationBase::Write(os);
  WriteLE(os, kMetalMarker);
  SStreamRef ref(&os);
  ::Serialize(ref, *metals_);
  return base && ref.IsGood() && os.good();
}

uint16_t CSampleInfo::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  // The record of the older models reads itself the ordinary way.
  if (GetTypeId() == SUBSET_NEXIL_SAMPLE_INFO) return CSampleInformationBase::ReadFromFile(file);
  if (IsFlowChemDocument(GetParent()) && HoldsOnlyLegacyInformation(file)) {
    // Taking over the information of an older model's file.
    CNexilSampleInfo legacy;
    if (!legacy.CSampleInformationBase::ReadFromFile(file)) {
      InitNew();
      return 0;
    }
    CopyBySerialising(legacy, *this);
    return 1;
  }
  // A sample that never stored its information starts from the defaults.
  if (GetParent() && file->GetSubsetLength(GetTypeId()) == 0) {
    InitNew();
    return 1;
  }
  return CSampleInformationBase::ReadFromFile(file);
}

CReportItem* CSampleInfo::AddReportTable(CReportItem* page, bool labels, CReportItem* anchor) {
  CReportItem* last = CSampleInformationBase::AddReportTable(page, labels, anchor);
  if (GetSubsetOptions().IsOn(kOptionBreakthrough)) return last;
  auto* pageData = dynamic_cast<CReportPageData*>(page);
  if (!pageData) return last;
  return metals_->AddMetalReportItems(pageData, last, labels);
}

void CSampleInfo::SetMetalTable(const MetalTable& table) {
  if (&table == metals_.get()) return;
  *metals_ = table;
}

void CSampleInfo::TakeImportedHeader(const SImportedHeader& header) {
  SetUserText(1, header.text1);
  SetUserText(2, header.text2);
  SetComment(header.text3);
  mass_ = CSampleMass(CSampleMass::kDirect, header.mass, 0.0, 1.0);
}

void CSampleInfo::SetDescriptionFromImport(const CFileSpec& importPath) { SetDescription(importPath.GetStem()); }

std::unique_ptr<CSampleInfo> CSampleInfo::CreateForSample(CCoordSubset* sample) {
  auto info = std::make_unique<CSampleInfo>(sample);
  // Registered and read: from the file's own record, or, in a file of the
  // older models that holds only theirs, from that record (706).
  info->Register();
  return info;
}

void CSampleInfo::SetEditorOpener(EditorOpener opener) { Opener() = std::move(opener); }

namespace {
CSampleInfo::BasicFieldsBuilder& BasicFields() {
  static CSampleInfo::BasicFieldsBuilder builder;
  return builder;
}
}  // namespace

void CSampleInfo::SetBasicFieldsBuilder(BasicFieldsBuilder builder) { BasicFields() = std::move(builder); }

CSubEditor* CSampleInfo::AddBasicEditorFields(CQdEditor& editor, CCoordSubset* sample) {
  return BasicFields() ? BasicFields()(*this, editor, sample) : nullptr;
}

bool CSampleInfo::CreateSampleEditor(CContainer* parent, CCoordSubset* sample) {
  return Opener() && Opener()(*this, IDD_SAMPLE_EDITOR, parent, sample);
}

bool CSampleInfo::CreateDefaultSampleEditor(CContainer* parent, CCoordSubset* defaultSample) {
  return Opener() && Opener()(*this, IDD_DEFAULT_SAMPLE_EDITOR, parent, defaultSample);
}

bool CSampleInfo::CreateMethodEditor(CContainer* parent, CCoordSubset* method) {
  return Opener() && Opener()(*this, IDD_METHOD_EDITOR, parent, method);
}

void CSampleInfo::RegisterMeta() {
  using namespace NMeta;
  SMemberDesc base;
  base.label = SMemberLabel(uint16_t{IDS_META_RECORD}).func;
  base.offset = 0;
  base.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const auto* info = static_cast<const CSampleInfo*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    if (info)
      FindMetaData(typeid(CSampleInformationBase))
          .accessor(SMemberRef{static_cast<const CSampleInformationBase*>(info), ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  SMemberDesc metals;
  metals.label = SMemberLabel(uint16_t{IDS_META_METALS}).func;
  metals.offset = 0;
  metals.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const auto* info = static_cast<const CSampleInfo*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    if (info && info->metals_)
      FindMetaData(typeid(MetalTable)).accessor(SMemberRef{info->metals_.get(), ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  NMeta::Register<CSampleInfo>({base, metals});
}

namespace {
[[maybe_unused]] const bool g_sampleInfoMeta = (CSampleInfo::RegisterMeta(), true);
}  // namespace

}  // namespace NFlowChem

bool IsLegacyFlowChemModel(const CStr& appName) {
  return appName.Collate(u"Zorp") == 0 || appName.Collate(u"Jevk") == 0;
}

bool HoldsOnlyLegacyInformation(const CSubsetFile* file) {
  if (!file) return false;
  const bool legacy = IsLegacyFlowChemModel(file->GetAttribute(FATTR_APP_NAME)) ||
                      IsLegacyFlowChemModel(file->GetAttribute(FATTR_SECOND_NAME));
  // Once this program has saved the sample its own record holds the
  // information (the older record stays as it was): it is what is read.
  return legacy && file->GetSubsetLength(NFlowChem::SUBSET_NEXIL_SAMPLE_INFO) > 0 &&
         file->GetSubsetLength(SUBSET_FLOWCHEM_SAMPLE_INFO) == 0;
}

int ClassifySampleFileModel(const CCoordSubset& sample) {
  const CSubsetFile* file = sample.GetSubsetFile();
  const CStr a0 = file ? file->GetAttribute(FATTR_APP_NAME) : CStr();
  const CStr a8 = file ? file->GetAttribute(FATTR_SECOND_NAME) : CStr();
  if (IsLegacyFlowChemModel(a0) || IsLegacyFlowChemModel(a8)) return 0;
  if (a0.Collate(u"Breakthrough") == 0 || a8.Collate(u"Breakthrough") == 0) return 2;
  return 1;
}
