#include "adsorptive/NISTRefProp.h"

#include <dlfcn.h>

#include <cstring>
#include <exception>
#include <fstream>

#include "core/Log.h"
#include "platform/FileSystem.h"

namespace {

// The library's pressures are kPa.
constexpr double kKPaPerMmHg = 0.1333224;
constexpr double kGasConstant = 8.31441;
constexpr int kBuf = 256;
constexpr size_t kMaxLine = 1000;

using SetmodFn = void (*)(int*, char*, char*, char*, int*, char*, int, int, int, int);
using SetupFn = void (*)(int*, char*, char*, char*, int*, char*, int, int, int, int);
using InfoFn = void (*)(int*, double*, double*, double*, double*, double*, double*, double*, double*, double*,
                        double*);
using TprhoFn = void (*)(double*, double*, double*, int*, int*, double*, int*, char*, int);
using SatFn = void (*)(double*, double*, int*, double*, double*, double*, double*, double*, int*, char*, int);

CFileSpec& DataDir() {
  static CFileSpec dir;
  return dir;
}

CFileSpec DllIn(const CFileSpec& dataDir) {
  CFileSpec f;
  f.SetFolder(dataDir.GetFolder());
  f.SetFileName(CStr(u"refprop.dll"));
  return f;
}
CFileSpec FluidsIn(const CFileSpec& dataDir) {
  CFileSpec f;
  f.SetFolder(dataDir.GetFolder() + u"fluids\\");
  return f;
}

// A text into a library buffer: false when it does not fit with its end.
bool Fill(char (&buf)[kBuf], const std::string& s) {
  std::memset(buf, ' ', kBuf);
  if (s.size() >= kBuf) return false;
  std::memcpy(buf, s.data(), s.size());
  buf[s.size()] = '\0';
  return true;
}

}  // namespace

void SetRefPropDataDir(const CFileSpec& dataDir) { DataDir() = dataDir; }
CFileSpec GetRefPropDllPath() { return DllIn(DataDir()); }
CFileSpec GetRefPropFluidsPath() { return FluidsIn(DataDir()); }
bool IsRefPropInstalled() {
  return !DataDir().IsEmpty() && GetRefPropDllPath().FileExists() && GetRefPropFluidsPath().FolderExists();
}

CNISTRefProp::CNISTRefProp(const CFileSpec& dataDir) : dataDir_(dataDir) {
  const CFileSpec dll = DllIn(dataDir);
  if (dataDir.IsEmpty() || !dll.FileExists() || !FluidsIn(dataDir).FolderExists()) return;
  const std::string path = dll.NativePath();
  module_ = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!module_) {
    const char* why = ::dlerror();
    loadError_ = CStr::FromUtf8(why ? why : path.c_str());
    return;
  }
  LoadFluidList();
  if (auto f = reinterpret_cast<SetmodFn>(Entry("SETMODdll"))) {
    int nc = 1, ierr = 0;
    char type[4] = {'E', 'O', 'S', ' '}, mix[4] = {'N', 'B', 'S', ' '}, comp[4] = {'N', 'B', 'S', ' '};
    char herr[kBuf];
    Fill(herr, "Ok");
    f(&nc, type, mix, comp, &ierr, herr, 4, 4, 4, kBuf);
  }
  SetFluid(CStr(u"N2"));
}

CNISTRefProp::~CNISTRefProp() {
  if (module_) ::dlclose(module_);
}

CNISTRefProp& CNISTRefProp::Instance() {
  static CNISTRefProp instance(DataDir());
  return instance;
}

void* CNISTRefProp::Entry(const char* name) const { return module_ ? ::dlsym(module_, name) : nullptr; }

bool CNISTRefProp::LoadFluidList() {
  const CFileSpec folder = FluidsIn(dataDir_);
  if (!folder.FolderExists()) return false;
  // A folder that cannot be listed is logged; the binding goes on without fluids.
  try {
    std::vector<std::string> names;
    const std::string native = folder.NativePath();
    if (plat::ListDir(native, names) != 0) {
      LogError(CStr(u"The fluid folder ") + CFileSpec(folder.GetFolder()).GetDisplayPath() + CStr(u" could not be read."));
      return !fluids_.empty();
    }
    for (const std::string& n : names) {
      const CFileSpec file = CFileSpec::FromNative(plat::JoinPath(native, n));
      if (file.GetExtension().CollateNoCase(CStr(u".FLD")) != 0) continue;
      std::ifstream in(file.NativePath(), std::ios::binary);
      std::string line;
      while (in && std::getline(in, line)) {
        if (line.size() > kMaxLine) line.resize(kMaxLine);
        CStr text;
        text = line.c_str();
        const std::u16string s = text.GetString();
        const size_t at = s.find(u"!chemical formula");
        if (at == std::u16string::npos || at == 0) continue;
        CStr formula(s.substr(0, at));
        formula.Trim();
        fluids_.emplace_back(formula, file.GetStem());
        break;
      }
    }
  } catch (const std::exception& e) {
    LogError(CStr(u"The fluid folder could not be read: ") + CStr::FromUtf8(e.what()));
  }
  return !fluids_.empty();
}

CStr CNISTRefProp::FindFluid(const CStr& text) const {
  for (const auto& [formula, stem] : fluids_)
    if (formula.CollateNoCase(text) == 0 || stem.CollateNoCase(text) == 0) return stem;
  return CStr();
}

bool CNISTRefProp::SetFluid(const CStr& name) {
  if (!current_.IsEmpty() && name.CollateNoCase(current_) == 0) return currentOk_;
  current_ = name;
  currentOk_ = false;
  auto f = reinterpret_cast<SetupFn>(Entry("SETUPdll"));
  if (!f) return false;
  const CFileSpec folder = FluidsIn(dataDir_);
  CFileSpec fld = folder, mix = folder;
  fld.SetFileName(name + CStr(u".fld"));
  mix.SetFileName(CStr(u"HMX.BNC"));
  char hfld[kBuf], hmix[kBuf], herr[kBuf];
  char ref[4] = {'D', 'E', 'F', ' '};
  // A path the library's buffer cannot hold is refused, not cut.
  if (!Fill(hfld, fld.NativePath()) || !Fill(hmix, mix.NativePath())) return false;
  Fill(herr, "Ok");
  int nc = 1, ierr = 0;
  ++setupCalls_;
  f(&nc, hfld, hmix, ref, &ierr, herr, kBuf, kBuf, 4, kBuf);
  // The error code is honoured: a fluid the library refused gives no values.
  currentOk_ = ierr == 0;
  return currentOk_;
}

bool CNISTRefProp::Info(double& molarMass, double& tTrip, double& tCrit, double& pCritKPa) {
  auto f = reinterpret_cast<InfoFn>(Entry("INFOdll"));
  if (!f || !currentOk_) return false;
  int icomp = 1;
  double wmm = 0, ttrp = 0, tnbp = 0, tc = 0, pc = 0, dc = 0, zc = 0, acf = 0, dip = 0, rgas = 0;
  f(&icomp, &wmm, &ttrp, &tnbp, &tc, &pc, &dc, &zc, &acf, &dip, &rgas);
  // The information call has no error code: constants the library did not
  // give are not taken as real ones.
  if (!(wmm > 0) || !(tc > 0) || !(pc > 0)) return false;
  molarMass = wmm;
  tTrip = ttrp;
  tCrit = tc;
  pCritKPa = pc;
  return true;
}

bool CNISTRefProp::Density(double t, double pKPa, double& density) {
  auto f = reinterpret_cast<TprhoFn>(Entry("TPRHOdll"));
  if (!f || !currentOk_) return false;
  double x = 1.0, d = 0;
  int kph = 2, kguess = 0, ierr = 0;
  char herr[kBuf];
  Fill(herr, "");
  f(&t, &pKPa, &x, &kph, &kguess, &d, &ierr, herr, kBuf);
  if (ierr != 0) return false;
  density = d;
  return true;
}

bool CNISTRefProp::SaturationAtTemperature(const CStr& name, double t, double& pressure, double& volume, int kind) {
  SetFluid(name);
  auto f = reinterpret_cast<SatFn>(Entry("SATTdll"));
  if (!f || !currentOk_) return false;
  double x = 1.0, p = 0, rhol = 0, rhov = 0, xl = 0, xv = 0;
  int kph = 2 + kind, ierr = 0;
  char herr[kBuf];
  Fill(herr, "");
  f(&t, &x, &kph, &p, &rhol, &rhov, &xl, &xv, &ierr, herr, kBuf);
  if (ierr != 0 || !(rhol > 0)) return false;
  pressure = p / kKPaPerMmHg;
  volume = 1000.0 / rhol;
  return true;
}

bool CNISTRefProp::SaturationAtPressure(double pKPa, int kind, double& t) {
  auto f = reinterpret_cast<SatFn>(Entry("SATPdll"));
  if (!f || !currentOk_) return false;
  double x = 1.0, temp = 0, rhol = 0, rhov = 0, xl = 0, xv = 0;
  int kph = 2 + kind, ierr = 0;
  char herr[kBuf];
  Fill(herr, "");
  f(&pKPa, &x, &kph, &temp, &rhol, &rhov, &xl, &xv, &ierr, herr, kBuf);
  if (ierr != 0) return false;
  t = temp;
  return true;
}

CStr FindRefPropFluid(const CStr& text) { return CNISTRefProp::Instance().FindFluid(text); }

CNISTRefPropCompressibility::CNISTRefPropCompressibility(const CStr& gasName)
    : CNISTRefPropCompressibility(gasName, CNISTRefProp::Instance()) {}

CNISTRefPropCompressibility::CNISTRefPropCompressibility(const CStr& gasName, CNISTRefProp& library)
    : lib_(library), fluid_(library.FindFluid(gasName)) {
  double pc = 0;
  if (lib_.SetFluid(fluid_) && lib_.Info(molarMass_, tTrip_, tCrit_, pc)) {
    pCrit_ = pc / kKPaPerMmHg;
    constantsOk_ = true;
  } else {
    molarMass_ = tTrip_ = tCrit_ = pCrit_ = 0;
  }
}

double CNISTRefPropCompressibility::LookupZ(double pressure, double temperature) {
  lib_.SetFluid(fluid_);
  const double p = pressure * kKPaPerMmHg;
  double density = 0;
  if (!lib_.Density(temperature, p, density) || !(temperature > 1e-9) || !(density > 0)) return -1;
  return p / (temperature * kGasConstant) / density;
}

bool CNISTRefPropCompressibility::GetSaturationPressure(double& pressure, double temperature, bool sublimation) {
  if (temperature > tCrit_ || temperature <= 0) return false;
  double volume = 0;
  return lib_.SaturationAtTemperature(fluid_, temperature, pressure, volume, sublimation ? 1 : 0);
}

bool CNISTRefPropCompressibility::GetSaturationTemperature(double& temperature, double pressure, bool sublimation) {
  if (pressure > pCrit_ || pressure <= 0) return false;
  lib_.SetFluid(fluid_);
  return lib_.SaturationAtPressure(pressure * kKPaPerMmHg, sublimation ? 1 : 0, temperature);
}

double CNISTRefPropCompressibility::GetLiquidMolarVolume(double temperature) {
  double p = 0, volume = 0;
  lib_.SaturationAtTemperature(fluid_, temperature, p, volume, 0);
  return volume;
}
