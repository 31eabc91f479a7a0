#include "models/DFTModelSpecBase.h"

#include <cmath>
#include <fstream>
#include <istream>
#include <ostream>

#include "core/StreamUtil.h"
#include "platform/FileSystem.h"

std::string DFTKernelNativePath(const CStr& path) {
  std::string utf8 = path.ToUtf8();
  if (!utf8.empty() && utf8[0] == '/') return utf8;
  return plat::NativePath(path.View());
}

CDFTModelSpecBase::CDFTModelSpecBase(const CStr& p) {
  path = p;
  std::ifstream in(DFTKernelNativePath(p), std::ios::binary);
  if (in) Read(in);
}

CDFTModelSpecBase& CDFTModelSpecBase::operator=(const CDFTModelSpecBase& o) {
  if (this == &o) return *this;
  category = o.category;
  type = o.type;
  geometry = o.geometry;
  adsorptive = o.adsorptive;
  name = o.name;
  text3 = o.text3;
  text4 = o.text4;
  temperature = o.temperature;
  valid = o.valid;
  path = o.path;
  return *this;
}

bool CDFTModelSpecBase::Read(std::istream& is) {
  uint8_t form = 0;
  if (!zad::ReadLE(is, form)) {
    valid = 0;
    return false;
  }
  return ReadBody(is, form);
}

bool CDFTModelSpecBase::ReadBody(std::istream& is, int version) {
  uint16_t c = 0, t = 0, g = 0;
  double temp = 0.0;
  zad::ReadLE(is, c) && zad::ReadLE(is, t) && zad::ReadLE(is, g) && zad::ReadLE(is, temp);
  category = c;
  type = t;
  geometry = g;
  temperature = temp;
  if (version >= 2) {
    for (CStr* s : {&adsorptive, &name, &text3, &text4})
      if (is) s->Read(is);
  } else {
    const int widths[4] = {4, 40, 40, 128};
    CStr* fields[4] = {&adsorptive, &name, &text3, &text4};
    for (int i = 0; i < 4; ++i)
      if (is) fields[i]->ReadAnsi(is, widths[i]);
  }
  valid = is.good() ? 1 : 0;
  return valid != 0;
}

void CDFTModelSpecBase::Write(std::ostream& os, int form) const {
  zad::WriteLE(os, static_cast<uint8_t>(form));
  zad::WriteLE(os, static_cast<uint16_t>(category));
  zad::WriteLE(os, static_cast<uint16_t>(type));
  zad::WriteLE(os, static_cast<uint16_t>(geometry));
  zad::WriteLE(os, temperature);
  if (form >= 2) {
    for (const CStr* s : {&adsorptive, &name, &text3, &text4}) s->Write(os);
  } else {
    adsorptive.WriteAnsiFixed(os, 4);
    name.WriteAnsiFixed(os, 40);
    text3.WriteAnsiFixed(os, 40);
    text4.WriteAnsiFixed(os, 128);
  }
}

void CDFTModelSpecBase::Reset() {
  category = type = geometry = 0;
  temperature = 0.0;
  kernelKind = 0;
  valid = 0;
  adsorptive.Empty();
  name.Empty();
  text3.Empty();
  text4.Empty();
}

void CDFTModelSpecBase::Set(int32_t cat, int32_t typ, int32_t geo, double temp,
                            const CStr& ads, const CStr& nm) {
  Reset();
  category = cat;
  type = typ;
  geometry = geo;
  temperature = temp;
  adsorptive = ads;
  name = nm;
}

bool CDFTModelSpecBase::SameCodes(const CDFTModelSpecBase& o) const {
  return category == o.category && type == o.type && geometry == o.geometry;
}

bool CDFTModelSpecBase::SameModel(const CDFTModelSpecBase& o) const {
  return SameCodes(o) && name.CollateNoCase(o.name) == 0;
}

bool CDFTModelSpecBase::MatchesAdsorptive(const CStr& code) const {
  return adsorptive.CollateNoCase(code) == 0;
}

bool CDFTModelSpecBase::MatchesTemperature(double t) const {
  return t > temperature - 2.0 && t < temperature + 2.0;
}
