#include "gasads/PressureData.h"

#include <cmath>
#include <cstring>
#include <istream>
#include <ostream>

#include "core/Meta.h"
#include "core/StreamUtil.h"
#include "reports/framework/ReportListBase.h"
#include "reports/framework/ReportTypeBase.h"

using zad::ReadLE;
using zad::WriteLE;

namespace {
constexpr uint64_t kNaNBits = 0x7FF8000000000000ull;

bool Plausible(double v) { return std::fabs(v) < 1e10 && (v == 0 || std::fabs(v) > 1e-20); }
}  // namespace

CPressureData::CPressureData(double absolute, double relative, double adsorbed, double dosed, uint16_t m) {
  InitNew();
  data_.columns[0] = absolute;
  data_.columns[3] = absolute;
  data_.columns[1] = relative;
  data_.columns[4] = adsorbed;
  data_.columns[2] = dosed;
  minutes = m;
}

// Member by member, as operator= copies: the quantities keep their type's
// format (none of a row's is ever given another), and the layout last read
// and the excess-ids note start fresh.
CPressureData::CPressureData(const CPressureData& o)
    : CBaseDataContainer(o),
      AssignmentData(o),
      minutes(o.minutes),
      startPressure(o.startPressure),
      pressureIncrement(o.pressureIncrement),
      doseIncrement(o.doseIncrement),
      equilibrationInterval(o.equilibrationInterval),
      data_(o.data_),
      selected_(o.selected_),
      idCount_(o.idCount_),
      ids_(o.ids_),
      flags_(o.flags_) {}

CPressureData& CPressureData::operator=(const CPressureData& o) {
  if (this == &o) return *this;
  minutes = o.minutes;
  data_ = o.data_;
  selected_ = o.selected_;
  idCount_ = o.idCount_;
  ids_ = o.ids_;
  flags_ = o.flags_;
  startPressure = o.startPressure;
  pressureIncrement = o.pressureIncrement;
  doseIncrement = o.doseIncrement;
  equilibrationInterval = o.equilibrationInterval;
  return *this;
}

void CPressureData::InitNew() {
  minutes = 0;
  data_ = NPressureData::SData{};
  selected_ = 0;
  idCount_ = 0;
  ids_.fill(0);
  flags_ = 0;
  startPressure = 0;
  pressureIncrement = DPressureRel(0.0);
  doseIncrement = DDoseIncrement(0.0);
  equilibrationInterval = UIEquilibrationInterval();
  lastLayout_ = kLayoutNone;
  excessIds_ = false;
}

bool CPressureData::IsBlank() const {
  // A NaN compares unequal to zero, so a row holding one is not blank.
  for (int c : {0, 3, 1, 2, 4})
    if (!(data_.columns[c] == 0)) return false;
  return true;
}

uint16_t CPressureData::AddToAllItems(uint16_t delta) {
  for (uint16_t i = 0; i < idCount_; ++i) ids_[i] = static_cast<ReportID>(ids_[i] + delta);
  return idCount_;
}

void CPressureData::SetReportIds(const std::vector<ReportID>& ids) {
  ids_.fill(0);
  idCount_ = static_cast<uint16_t>(std::min<size_t>(ids.size(), kMaxReportIds));
  for (uint16_t i = 0; i < idCount_; ++i) ids_[i] = ids[i];
}

void CPressureData::ReportIdsFromFlags(const CReportListBase& list) {
  for (uint16_t i = 0; i < list.GetCount(); ++i) {
    const CReportTypeBase* type = list.GetAt(i);
    if (!type) continue;
    // Positions from 31 on cannot be held as a bit: their ids stay as they are.
    if (i >= 31) break;
    const ReportID id = type->GetReportListId();
    const bool excluded = TestFlag(i);
    int found = -1;
    for (uint16_t k = 0; k < idCount_; ++k)
      if (ids_[k] == id) {
        found = k;
        break;
      }
    if (excluded && found < 0 && idCount_ < kMaxReportIds) {
      ids_[idCount_++] = id;
    } else if (!excluded && found >= 0) {
      for (uint16_t k = static_cast<uint16_t>(found); k + 1 < idCount_; ++k) ids_[k] = ids_[k + 1];
      ids_[--idCount_] = 0;
    }
  }
}

void CPressureData::FlagsFromReportIds(const CReportListBase& list) {
  flags_ = 0;
  for (uint16_t k = 0; k < idCount_; ++k) {
    const int32_t pos = list.IndexOfId(ids_[k]);
    if (pos >= 0 && pos <= 30) flags_ |= 1u << pos;
  }
}

// A damaged record may claim more ids than a row holds: the first 31 are
// kept and the rest skipped, so the reader consumes exactly what the record
// claims and the next record starts where it should.
bool CPressureData::ReadIds(std::istream& is, uint32_t count) {
  idCount_ = 0;
  for (uint32_t k = 0; k < count; ++k) {
    uint16_t id = 0;
    if (!ReadLE(is, id)) return false;
    if (k < kMaxReportIds)
      ids_[idCount_++] = id;
    else
      excessIds_ = true;
  }
  return true;
}

bool CPressureData::ReadLayoutA(std::istream& is) {
  lastLayout_ = kLayoutA;
  uint8_t count = 0, ignored = 0;
  if (!ReadLE(is, data_.columns[0]) || !ReadLE(is, data_.columns[1]) || !ReadLE(is, data_.columns[2]) ||
      !ReadLE(is, minutes) || !ReadLE(is, count) || !ReadLE(is, ignored))
    return false;
  return ReadIds(is, count) && is.good();
}

bool CPressureData::Read(std::istream& is) {
  InitNew();
  const int first = is.peek();
  if (first == std::char_traits<char>::eof()) {
    is.setstate(std::ios::failbit);
    return false;
  }
  if (first != kMarker) return ReadLayoutA(is);

  const std::streampos start = is.tellg();
  uint8_t marker = 0;
  double nan = 0;
  uint16_t version = 0;
  if (ReadLE(is, marker) && ReadLE(is, nan) && ReadLE(is, version) && std::isnan(nan) && version >= 2) {
    lastLayout_ = kLayoutC;
    if (!ReadLE(is, data_.columns[0]) || !ReadLE(is, data_.columns[1]) || !ReadLE(is, data_.columns[2]) ||
        !ReadLE(is, minutes))
      return false;
    if (version < 4) {
      uint8_t ignored = 0;
      if (!ReadLE(is, ignored)) return false;
    }
    uint16_t count = 0;
    if (!ReadLE(is, count) || !ReadIds(is, count) || !ReadLE(is, selected_)) return false;
    if (version >= 5 && !ReadLE(is, startPressure)) return false;
    if (version >= 3) {
      double pinc = 0, dinc = 0;
      uint16_t interval = 0;
      if (!ReadLE(is, pinc) || !ReadLE(is, dinc) || !ReadLE(is, interval)) return false;
      pressureIncrement = DPressureRel(pinc);
      doseIncrement = DDoseIncrement(dinc);
      equilibrationInterval = UIEquilibrationInterval(interval);
    }
    return is.good();
  }

  // Not layout C: back to the marker (a short header is retried as well,
  // since a layout-A record may start with the byte 0xE0).
  is.clear();
  is.seekg(start);
  if (ReadLE(is, marker) && ReadLE(is, version) && marker == kMarker && version == 1) {
    double c[3] = {0, 0, 0};
    if (ReadLE(is, c[0]) && ReadLE(is, c[1]) && ReadLE(is, c[2]) && Plausible(c[0]) && Plausible(c[1]) &&
        Plausible(c[2])) {
      lastLayout_ = kLayoutB;
      data_.columns[0] = c[0];
      data_.columns[1] = c[1];
      data_.columns[2] = c[2];
      uint8_t ignored = 0;
      uint16_t count = 0;
      if (!ReadLE(is, minutes) || !ReadLE(is, ignored) || !ReadLE(is, count) || !ReadIds(is, count) ||
          !ReadLE(is, selected_))
        return false;
      return is.good();
    }
  }
  is.clear();
  is.seekg(start);
  return ReadLayoutA(is);
}

bool CPressureData::ReadWithSelection(std::istream& is) {
  if (!Read(is)) return false;
  return ReadLE(is, selected_) && is.good();
}

bool CPressureData::Write(std::ostream& os) {
  double nan;
  std::memcpy(&nan, &kNaNBits, sizeof nan);
  WriteLE<uint8_t>(os, kMarker);
  WriteLE(os, nan);
  WriteLE<uint16_t>(os, kVersion);
  WriteLE(os, data_.columns[0]);
  WriteLE(os, data_.columns[1]);
  WriteLE(os, data_.columns[2]);
  WriteLE(os, minutes);
  const uint16_t n = std::min<uint16_t>(idCount_, kMaxReportIds);
  WriteLE(os, n);
  for (uint16_t i = 0; i < n; ++i) WriteLE(os, ids_[i]);
  WriteLE(os, selected_);
  WriteLE(os, startPressure);
  WriteLE(os, pressureIncrement.GetValue());
  WriteLE(os, doseIncrement.GetValue());
  WriteLE(os, equilibrationInterval.GetValue());
  return os.good();
}

void CPressureData::RegisterMeta() {
  using namespace NMeta;
  enum : unsigned short {
    IDS_PRESSURE = 3514, IDS_ABSOLUTE = 3478, IDS_RELATIVE = 3543, IDS_QTY_DOSED = 8732, IDS_ELAPSED = 3537,
    IDS_MINUTES = 3545, IDS_ID_COUNT = 8731, IDS_REPORT_IDS = 3564, IDS_SELECTED = 3546, IDS_START = 3541,
    IDS_INCREMENT = 3547, IDS_DOSE = 8707, IDS_EQUILIBRATION = 3536,
  };
  const SMemberLabel pressure(IDS_PRESSURE);
  // Column values: 0 and 1 the pressures, 2 the quantity dosed; columns 3 to
  // 9 and the spare value are not part of the record and are listed as ignored.
  std::vector<SMemberDesc> data;
  data.push_back(MakeMemberMeta<double>(ParenLabel(pressure, SMemberLabel(IDS_ABSOLUTE)), 0));
  data.push_back(MakeMemberMeta<double>(ParenLabel(pressure, SMemberLabel(IDS_RELATIVE)), sizeof(double)));
  data.push_back(MakeMemberMeta<double>(SMemberLabel(IDS_QTY_DOSED), 2 * sizeof(double)));
  for (int i = 3; i < 11; ++i) data.push_back(SMemberDesc{});
  Register<NPressureData::SData>(std::move(data));

  std::vector<SMemberDesc> ids;
  for (size_t i = 0; i < kMaxReportIds; ++i)
    ids.push_back(MakeMemberMeta<ReportID>(SMemberLabel(), static_cast<int32_t>(i * sizeof(ReportID)),
                                           [](const ReportID& id) { return ReportIdLabel(id); }));
  SMemberDesc idList;
  idList.accessor = GetMetaDataFuncsArrayMember(std::move(ids), [](int i) { return CStr::FromUtf8(std::to_string(i + 1) + " "); });
  idList.label = SMemberLabel(IDS_REPORT_IDS).func;
  idList.offset = MemberOffset(&CPressureData::ids_);

  SMemberDesc minutesArray;
  minutesArray.accessor = GetMetaDataFuncsArrayMember({MakeMemberMeta<uint16_t>(SMemberLabel(), 0)}, {});
  minutesArray.label = ParenLabel(SMemberLabel(IDS_ELAPSED), SMemberLabel(IDS_MINUTES)).func;
  minutesArray.offset = MemberOffset(&CPressureData::minutes);

  Register<CPressureData>({
      MakeMemberMeta<CPressureData, NPressureData::SData>(SMemberLabel(), &CPressureData::data_),
      minutesArray,
      MakeMemberMeta<CPressureData, uint16_t>(SMemberLabel(IDS_ID_COUNT), &CPressureData::idCount_),
      idList,
      MakeMemberMeta<CPressureData, uint8_t>(SMemberLabel(IDS_SELECTED), &CPressureData::selected_,
                                             [](const uint8_t& v) { return YesNoText(v != 0); }),
      MakeMemberMeta<CPressureData, double>(ParenLabel(pressure, SMemberLabel(IDS_START)), &CPressureData::startPressure),
      MakeMemberMeta<CPressureData, DPressureRel>(ParenLabel(pressure, SMemberLabel(IDS_INCREMENT)),
                                                  &CPressureData::pressureIncrement),
      MakeMemberMeta<CPressureData, DDoseIncrement>(SMemberLabel(IDS_DOSE), &CPressureData::doseIncrement),
      MakeMemberMeta<CPressureData, UIEquilibrationInterval>(SMemberLabel(IDS_EQUILIBRATION),
                                                             &CPressureData::equilibrationInterval),
  });
}

[[maybe_unused]] const bool g_pressureDataMeta = (CPressureData::RegisterMeta(), true);
