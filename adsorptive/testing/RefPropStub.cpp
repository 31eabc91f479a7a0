// A stand-in of the reference property library for the binding's tests: an
// ideal gas with fixed constants per fluid file, and a count of the setups.
// "N2", "AR" and "METHANE" fluid files are known; any other file is refused
// (error 101).
#include <cstring>
#include <string>

namespace {
int g_setups = 0;
std::string g_fluid;
bool g_ok = false;
std::string Text(const char* b, int n) {
  std::string s(b, static_cast<size_t>(n));
  const size_t end = s.find_first_of(std::string("\0", 1) + " ");
  return end == std::string::npos ? s : s.substr(0, end);
}
}  // namespace

extern "C" {
void SETMODdll(int*, char*, char*, char*, int* ierr, char*, int, int, int, int) { *ierr = 0; }
void SETUPdll(int*, char* hfld, char*, char*, int* ierr, char*, int l1, int, int, int) {
  ++g_setups;
  const std::string path = Text(hfld, l1);
  const size_t slash = path.find_last_of('/');
  g_fluid = path.substr(slash == std::string::npos ? 0 : slash + 1);
  g_ok = g_fluid == "N2.fld" || g_fluid == "AR.fld" || g_fluid == "METHANE.fld";
  *ierr = g_ok ? 0 : 101;
}
void INFOdll(int*, double* wmm, double* ttrp, double*, double* tc, double* pc, double*, double*, double*, double*,
             double*) {
  if (!g_ok) return;  // a real library leaves the outputs as they were
  if (g_fluid == "METHANE.fld") {
    *wmm = 16.0428;
    *ttrp = 90.694;
    *tc = 190.564;
    *pc = 4599.2;  // kPa
    return;
  }
  *wmm = g_fluid == "N2.fld" ? 28.0134 : 39.948;
  *ttrp = 63.151;
  *tc = 126.192;
  *pc = 3395.8;  // kPa
}
// Ideal gas: density = P / (R T), so Z = 1.
void TPRHOdll(double* t, double* p, double*, int*, int*, double* d, int* ierr, char*, int) {
  if (*t <= 0) {
    *ierr = 1;
    return;
  }
  *d = *p / (8.31441 * *t);
  *ierr = 0;
}
// Saturation: p = T kPa (a line easy to check), liquid density 20 mol/L.
void SATTdll(double* t, double*, int*, double* p, double* rhol, double*, double*, double*, int* ierr, char*, int) {
  *p = *t;
  *rhol = 20.0;
  *ierr = 0;
}
void SATPdll(double* p, double*, int*, double* t, double*, double*, double*, double*, int* ierr, char*, int) {
  *t = *p;
  *ierr = 0;
}
int RefPropStubSetups() { return g_setups; }
}
