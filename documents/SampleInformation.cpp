#include "documents/SampleInformation.h"

#include <istream>
#include <ostream>
#include <sstream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "documents/DocumentShell.h"
#include "documents/FAttrGroup.h"
#include "documents/SubsetFile.h"
#include "documents/TimeDate.h"

namespace {

const CStr& EmptyText() {
  static const CStr empty;
  return empty;
}

bool ReadU16(std::istream& is, uint16_t& v) { return zad::ReadLE(is, v); }

CStr ReadStr(std::istream& is) {
  CStr s;
  s.Read(is);
  return s;
}

CStr ReadFixed(std::istream& is, int n) {
  CStr s;
  s.ReadAnsi(is, n);
  return s;
}

// Fields of older layouts that are no longer kept.
void SkipStrs(std::istream& is, int n) {
  for (int i = 0; i < n && is; ++i) ReadStr(is);
}

void SkipTimeDate(std::istream& is) {
  CTimeDate t;
  t.Read(is);
}

}  // namespace

CSampleInformationBase::CSampleInformationBase(const CFileSpec& path, EHrxState mode)
    : CCoordSubset(path, mode, true) {}

CSampleInformationBase::CSampleInformationBase(CCoordSubset* parent) : CCoordSubset(parent) {}

CSampleInformationBase::CSampleInformationBase() = default;

void CSampleInformationBase::InitNew() {
  extraWord_ = 0;
  dataKind_ = 0;
  hide_[0] = 0;
  hide_[1] = 0;
  hide_[2] = 1;
  userText_[0] = u"$";
  for (int i = 1; i < 4; ++i) userText_[i].Empty();
  for (int i = 0; i < 4; ++i) label_[i] = CStr(IDS_LABEL_TEXT1 + i);
  comment_.Empty();
  shortCode_.Empty();
  methodName_ = CStr(IDS_METHOD_NONE);
  mass_.InitNew();
}

const CStr& CSampleInformationBase::GetUserText(int n) const {
  return n >= 1 && n <= 4 ? userText_[n - 1] : EmptyText();
}

void CSampleInformationBase::SetUserText(int n, const CStr& text) {
  if (n >= 1 && n <= 3) userText_[n - 1] = text;
}

const CStr& CSampleInformationBase::GetUserTextLabel(int n) const {
  return n >= 1 && n <= 4 ? label_[n - 1] : EmptyText();
}

void CSampleInformationBase::SetUserTextLabel(int n, const CStr& text) {
  if (n >= 1 && n <= 4) label_[n - 1] = text;
}

uint16_t CSampleInformationBase::GetUserTextOption(int n) const {
  if (n == 1) return 0;
  if (n >= 2 && n <= 4) return hide_[n - 2];
  return 1;
}

void CSampleInformationBase::SetUserTextOption(int n, uint16_t hidden) {
  if (n >= 2 && n <= 4) hide_[n - 2] = hidden;
}

bool CSampleInformationBase::Read(std::istream& is) {
  InitNew();
  const uint8_t v = GetStoredVersion();
  if (v < 18) {
    double m = 0;
    if (!zad::ReadLE(is, m)) return false;
    mass_.SetSampleMass(m);
  }
  if (!ReadU16(is, dataKind_)) return false;
  if (v >= 15) return ReadCurrentBody(is, v);
  return ReadLegacyBody(is, v);
}

bool CSampleInformationBase::ReadCurrentBody(std::istream& is, uint8_t v) {
  for (auto& t : userText_) t = ReadStr(is);
  for (auto& h : hide_) ReadU16(is, h);
  for (auto& l : label_) l = ReadStr(is);
  comment_ = ReadStr(is);
  if (!is) return false;
  if (v < 18) {
    double d = 0;
    if (!zad::ReadLE(is, d)) return false;
    mass_.SetDensity(d);
  } else {
    SStreamRef ref(&is);
    ::Serialize(ref, mass_);
    if (!ref.IsGood()) return false;
  }
  ReadU16(is, extraWord_);
  if (v <= 18) {
    SkipStrs(is, 676);
    SkipStrs(is, 4);
    SkipTimeDate(is);
  }
  shortCode_ = ReadStr(is);
  if (v >= 17) methodName_ = ReadStr(is);
  else methodName_.Empty();
  return static_cast<bool>(is);
}

bool CSampleInformationBase::ReadLegacyBody(std::istream& is, uint8_t v) {
  if (v <= 1) {
    for (int i = 0; i < 3; ++i) userText_[i] = ReadFixed(is, 40);
    ReadU16(is, hide_[0]);
    ReadU16(is, hide_[1]);
    for (int i = 0; i < 3; ++i) label_[i] = ReadFixed(is, 40);
    mass_.SetDensity(1.0);
    extraWord_ = 0;
  } else {
    userText_[0] = ReadFixed(is, 51);
    userText_[1] = ReadFixed(is, 41);
    userText_[2] = ReadFixed(is, 41);
    ReadU16(is, hide_[0]);
    ReadU16(is, hide_[1]);
    for (int i = 0; i < 3; ++i) label_[i] = ReadFixed(is, 21);
    if (v == 4) comment_ = ReadFixed(is, 255);
    else if (v >= 5) comment_ = ReadFixed(is, 512);
    else comment_.Empty();
    if (v >= 6) {
      double d = 0;
      if (!zad::ReadLE(is, d)) return false;
      // Older programs left garbage here; it is not a density anyone entered.
      if (!(d >= 0.001 && d <= 500)) d = 1.0;
      mass_.SetDensity(d);
      ReadU16(is, extraWord_);
    } else {
      mass_.SetDensity(1.0);
      extraWord_ = 0;
    }
  }
  if (v >= 9) SkipStrs(is, 676);
  if (v >= 10) SkipStrs(is, 2);
  if (v >= 11) {
    SkipStrs(is, 2);
    SkipTimeDate(is);
  }
  if (v >= 12) {
    ReadU16(is, hide_[2]);
    userText_[3] = ReadFixed(is, 41);
    label_[3] = ReadFixed(is, 21);
  } else {
    hide_[2] = 1;
    userText_[3].Empty();
    label_[3].Empty();
  }
  if (v >= 14) shortCode_ = ReadFixed(is, 3);
  else shortCode_.Empty();
  return static_cast<bool>(is);
}

bool CSampleInformationBase::Write(std::ostream& os) {
  zad::WriteLE<uint16_t>(os, dataKind_);
  for (const auto& t : userText_) t.Write(os);
  for (uint16_t h : hide_) zad::WriteLE<uint16_t>(os, h);
  for (const auto& l : label_) l.Write(os);
  comment_.Write(os);
  {
    SStreamRef ref(&os);
    ::Serialize(ref, mass_);
  }
  zad::WriteLE<uint16_t>(os, extraWord_);
  shortCode_.Write(os);
  methodName_.Write(os);
  return static_cast<bool>(os);
}

CStr CSampleInformationBase::DataKindText(uint32_t kind) {
  return CStr(kind <= 1 ? IDS_DATA_KIND_TEXT0 + kind : static_cast<unsigned>(CSampleMass::IDS_UNKNOWN_VALUE));
}

CReportItem* CSampleInformationBase::AddReportTable(CReportItem* parent, bool labels, CReportItem* anchor) {
  auto table = GetDocumentShell().CreateOptionsTable(labels, anchor ? anchor : parent, CStr(), 75, 775);
  if (!table) return anchor;
  if (!methodName_.IsEmpty()) table->AddIdRow(IDS_ROW_METHOD, methodName_);
  table->AddTextRow(label_[0], userText_[0]);
  for (int n = 2; n <= 4; ++n)
    if (hide_[n - 2] == 0) table->AddTextRow(label_[n - 1], userText_[n - 1]);
  table->AddIdRow(IDS_ROW_MASS_TYPE, CSampleMass::MassTypeText(mass_.GetMassType()));
  if (mass_.GetMassType() == CSampleMass::kGrossMinusTare) {
    table->AddValueRow(IDS_ROW_TARE_MASS, mass_.GetTareMass());
    table->AddValueRow(IDS_ROW_GROSS_MASS, mass_.GetGrossMass());
  }
  table->AddValueRow(IDS_ROW_SAMPLE_MASS, mass_.GetSampleMass());
  table->AddValueRow(IDS_ROW_DENSITY, mass_.GetDensity());
  table->AddIdIdRow(IDS_ROW_DATA_KIND, dataKind_ != 0 ? IDS_DATA_KIND_1 : IDS_DATA_KIND_0);
  CSubsetFile* file = GetSubsetFile();
  table->AddIdRow(IDS_ROW_APP_NAME, file ? file->GetAttribute(FATTR_APP_NAME) : CStr());
  CStr second = file ? file->GetAttribute(FATTR_SECOND_NAME) : CStr();
  if (!second.IsEmpty()) table->AddIdRow(IDS_ROW_SECOND_NAME, second);
  table->AddIdRow(IDS_ROW_COMMENT, comment_);
  return table->GetItem();
}

namespace {

// A user text: labelled with its caption (or "Text n" when that is empty),
// its value shown in double quotes. The caption is the member's second position.
NMeta::Accessor UserTextAccessor(int n) {
  return [n](const NMeta::SMemberRef& ref, NMeta::STypeValue& target) -> NMeta::STypeValue& {
    if (!ref.address) {
      NMeta::detail::AddAbsent(ref, target);
      return target;
    }
    const CStr& text = *static_cast<const CStr*>(ref.address);
    const CStr* caption = static_cast<const CStr*>(ref.second);
    CStr label = caption && !caption->IsEmpty() ? *caption : NMeta::NumberedLabel(3458, n)();
    target.AddMember(NMeta::SMeta(text, NMeta::detail::QuotedText(text), [label] { return label; }));
    return target;
  };
}

}  // namespace

void CSampleInformationBase::RegisterMeta() {
  using namespace NMeta;
  using C = CSampleInformationBase;
  CSampleMass::RegisterMeta();
  std::vector<SMemberDesc> m;
  m.push_back(MakeMemberMeta<C, uint16_t>(SMemberLabel(uint16_t{IDS_META_EXTRA}), &C::extraWord_));
  m.push_back(MakeMemberMeta<CollectedDataType>(SMemberLabel(uint16_t{IDS_META_DATA_KIND}),
                                                MemberOffset(&C::dataKind_),
                                                [](const CollectedDataType& k) { return DataKindText(k); }));
  const int32_t hideBase = MemberOffset(&C::hide_);
  for (int n = 2; n <= 4; ++n)
    m.push_back(MakeMemberMeta<uint16_t>(NumberedLabel(IDS_META_HIDE, n),
                                         hideBase + static_cast<int32_t>((n - 2) * sizeof(uint16_t))));
  const int32_t textBase = MemberOffset(&C::userText_);
  const int32_t labelBase = MemberOffset(&C::label_);
  for (int n = 1; n <= 4; ++n) {
    SMemberDesc d;
    d.accessor = UserTextAccessor(n);
    d.offset = textBase + static_cast<int32_t>((n - 1) * sizeof(CStr));
    d.hasSecond = true;
    d.secondOffset = labelBase + static_cast<int32_t>((n - 1) * sizeof(CStr));
    m.push_back(std::move(d));
  }
  for (int n = 1; n <= 4; ++n)
    m.push_back(MakeMemberMeta<CStr>(NumberedLabel(IDS_META_LABEL, n),
                                     labelBase + static_cast<int32_t>((n - 1) * sizeof(CStr))));
  m.push_back(MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{IDS_META_COMMENT}), &C::comment_));
  // The short code is kept in the file but shown nowhere.
  SMemberDesc ignored;
  ignored.accessor = nullptr;
  ignored.offset = MemberOffset(&C::shortCode_);
  m.push_back(std::move(ignored));
  m.push_back(MakeMemberMeta<C, CStr>(SMemberLabel(uint16_t{IDS_META_METHOD}), &C::methodName_));
  m.push_back(MakeMemberMeta<C, CSampleMass>(SMemberLabel(uint16_t{IDS_META_MASS}), &C::mass_));
  NMeta::Register<C>(std::move(m));
}

void CopyRecordInto(CDataContainer& source, CSampleInformationBase* target) {
  if (!target) return;
  std::stringstream s(std::ios::in | std::ios::out | std::ios::binary);
  source.Save(s);
  target->InitNew();
  target->Load(s);
}

namespace {
// Registered once during static initialisation, like every reflected record.
[[maybe_unused]] const bool g_sampleInformationMeta = (CSampleInformationBase::RegisterMeta(), true);
}  // namespace
