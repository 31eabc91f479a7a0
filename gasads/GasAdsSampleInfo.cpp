#include "gasads/GasAdsSampleInfo.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/FormatText.h"
#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/SampleBase.h"
#include "gasads/SampleTube.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {

constexpr uint8_t kMarker = 2;

CGasAdsSmpInfo::EditorOpener& Opener() {
  static CGasAdsSmpInfo::EditorOpener opener;
  return opener;
}

// Narrow text at an offset of an older record, up to its first zero byte or
// the end of the record.
CStr NarrowAt(const std::string& record, size_t offset, size_t maxBytes) {
  if (offset >= record.size()) return CStr();
  const size_t n = std::min(maxBytes, record.size() - offset);
  std::string text(record.data() + offset, n);
  if (size_t z = text.find('\0'); z != std::string::npos) text.resize(z);
  std::istringstream is(text + std::string(1, '\0'));
  CStr s;
  s.ReadAnsi(is, static_cast<int>(text.size() + 1));
  return s;
}

float FloatAt(const std::string& record, size_t offset) {
  float f = 0;
  if (offset + sizeof f <= record.size()) std::memcpy(&f, record.data() + offset, sizeof f);
  return f;
}

}  // namespace

// ---- the record

CGasAdsSmpInfo::CGasAdsSmpInfo(CCoordSubset* sample) : CSampleInformationBase(sample) {
  CGasAdsSmpInfo::InitNew();
  RegisterKey();
  if (!ReadFollows()) ReadFromFile(GetSubsetFile());
}

CGasAdsSmpInfo::CGasAdsSmpInfo() {
  CGasAdsSmpInfo::InitNew();
  SetValid(true);
}

void CGasAdsSmpInfo::InitNew() {
  CSampleInformationBase::InitNew();
  UserParameters.Reset();
}

bool CGasAdsSmpInfo::Read(std::istream& is) {
  // The common reader starts from the record's reset.
  if (!CSampleInformationBase::Read(is)) return false;
  const uint8_t v = GetStoredVersion();
  uint8_t marker = 0;
  // Samples written before the parameters were kept end after the common
  // body: they have the default parameters.
  if (v < 13 || is.peek() == std::char_traits<char>::eof()) {
    is.clear(is.rdstate() & ~std::ios::eofbit);
    UserParameters.Reset();
  } else {
    if (!ReadLE(is, marker) || !UserParameters.Load(is)) return false;
  }
  if (v < 18) {
    if (marker > 1) {
      uint16_t dropped = 0;
      double first = 0, second = 0, third = 0;
      if (!ReadLE(is, dropped) || !ReadLE(is, first) || !ReadLE(is, second) || !ReadLE(is, third)) return false;
      // Net and tare mass; the gross mass follows from them (the stored
      // third value is their sum in every file that kept the rule).
      mass_.SetSampleMass(first);
      mass_.SetTareMass(second);
      (void)third;
    } else {
      mass_.SetTareMass(DSampleMass().GetValue());
    }
    mass_.SetMassType(CSampleMass::kDirect);
  }
  return !is.fail();
}

bool CGasAdsSmpInfo::Write(std::ostream& os) {
  const bool base = CSampleInformationBase::Write(os);
  WriteLE(os, kMarker);
  if (base && !UserParameters.Save(os)) return false;
  return base && os.good();
}

uint16_t CGasAdsSmpInfo::ReadFromFile(CSubsetFile* file) {
  if (!IsValid() || !file) return 0;
  if (GetParent() && !FileHasSubset(file, GetTypeId())) {
    InitNew();
    return 1;
  }
  return CSampleInformationBase::ReadFromFile(file);
}

std::shared_ptr<CSampleLog> CGasAdsSmpInfo::GetSampleLog() const {
  if (SampleLog) return SampleLog;
  auto* sample = dynamic_cast<CSampleBase*>(GetParent());
  return sample ? sample->GetSampleLog() : nullptr;
}

CSampleTube* CGasAdsSmpInfo::GetSampleTube() const {
  if (SampleTube) return SampleTube;
  CCoordSubset* parent = GetParent();
  return parent ? dynamic_cast<CSampleTube*>(parent->FindChild(GASADS_SUBSET_TUBE)) : nullptr;
}

bool CGasAdsSmpInfo::CopyFromLegacyDataFile(const std::string& record) {
  if (record.size() < kLegacyDataFileSize) return false;
  SetUserText(1, NarrowAt(record, 8498, 22));
  SetUserText(2, NarrowAt(record, 72, 41));
  CStr text3 = GetUserText(3);
  text3.ReplaceAll(u'\\', u'/');
  SetUserText(3, text3);
  SetDataKind(0);
  mass_.SetSampleMass(std::fabs(static_cast<double>(FloatAt(record, 8520))));
  mass_.SetMassType(CSampleMass::kDirect);
  return true;
}

bool CGasAdsSmpInfo::CopyHeader(const std::string& header, bool absolute) {
  if (header.size() < kLegacyHeaderSize) return false;
  SetUserText(1, NarrowAt(header, 1, 41));
  SetUserText(2, NarrowAt(header, 83, 41));
  SetUserText(3, NarrowAt(header, 42, 41));
  SetDataKind(static_cast<uint8_t>(header[0]) == 4 ? 1 : 0);
  const double m = FloatAt(header, 193);
  mass_.SetSampleMass(absolute ? std::fabs(m) : m);
  mass_.SetMassType(CSampleMass::kDirect);
  return true;
}

bool CGasAdsSmpInfo::CopyFromLegacyHeader(const std::string& header) { return CopyHeader(header, false); }
bool CGasAdsSmpInfo::CopyFromLegacyHeaderAbs(const std::string& header) { return CopyHeader(header, true); }

void CGasAdsSmpInfo::CopyFromImportedHeliumData(CSampleInformationBase& info, const CStr& text1, const CStr& text2,
                                                const CStr& text3, double sampleMass) {
  info.SetUserText(1, text1);
  info.SetUserText(2, text2);
  info.SetComment(text3);
  info.SetDataKind(1);
  info.GetMass().SetSampleMass(sampleMass);
  info.GetMass().SetMassType(CSampleMass::kDirect);
}

bool CGasAdsSmpInfo::ResetAndCopyFromLegacyHeader(const std::string& header) {
  if (header.size() < kLegacyHeaderSize) return false;
  InitNew();
  return CopyHeader(header, true);
}

void CGasAdsSmpInfo::SetEditorOpener(EditorOpener opener) { Opener() = std::move(opener); }

bool CGasAdsSmpInfo::CreateEditor(CContainer* parent, CCoordSubset* owner) {
  return Opener() && Opener()(*this, IDD_SAMPLE_EDITOR, parent, owner, false, false);
}

bool CGasAdsSmpInfo::CreateDefaultSampleEditor(CContainer* parent, CCoordSubset* defaultSample) {
  return Opener() && Opener()(*this, IDD_DEFAULT_SAMPLE_EDITOR, parent, defaultSample, false, true);
}

bool CGasAdsSmpInfo::CreateMethodEditor(CContainer* parent, CCoordSubset* method) {
  return Opener() && Opener()(*this, IDD_METHOD_EDITOR, parent, method, true, false);
}

// ---- reflection

void CGasAdsSmpInfo::RegisterMeta() {
  using namespace NMeta;
  CUserParameter::RegisterMeta();
  SMemberDesc base;
  base.label = SMemberLabel(uint16_t{IDS_META_RECORD}).func;
  base.offset = 0;
  base.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const auto* info = static_cast<const CGasAdsSmpInfo*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    if (info)
      FindMetaData(typeid(CSampleInformationBase))
          .accessor(SMemberRef{static_cast<const CSampleInformationBase*>(info), ref.label, nullptr}, record);
    target.AddMember(std::move(record));
    return target;
  };
  SMemberDesc rows;
  rows.label = SMemberLabel(uint16_t{IDS_META_PARAMETERS}).func;
  rows.offset = 0;
  rows.accessor = [](const SMemberRef& ref, STypeValue& target) -> STypeValue& {
    const auto* info = static_cast<const CGasAdsSmpInfo*>(ref.address);
    SMeta record(CStr(), CStr(), ref.label);
    if (info) {
      // Each row's entries under the member's label and the row index.
      const auto& list = info->UserParameters;
      for (size_t i = 0; i < list.GetCount(); ++i) {
        SMeta one = Walk(list[i]);
        const CStr prefix = record.label + CStr(u"[") + CStr(std::to_wstring(i).c_str()) + CStr(u"] ");
        for (auto& m : one.members) {
          m.label = prefix + m.label;
          record.AddMember(std::move(m));
        }
      }
    }
    target.AddMember(std::move(record));
    return target;
  };
  NMeta::Register<CGasAdsSmpInfo>({base, rows});
}

namespace {
[[maybe_unused]] const bool g_gasAdsSmpInfoMeta = (CGasAdsSmpInfo::RegisterMeta(), true);
}  // namespace

void UseGasAdsSmpInfoRecord() {
  GasAdsRecordFactories().info = [](CCoordSubset* sample) -> std::unique_ptr<CSampleInformationBase> {
    return std::make_unique<CGasAdsSmpInfo>(sample);
  };
}
