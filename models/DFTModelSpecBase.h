// Identification of a DFT kernel (codes, temperature, adsorptive, name and
// texts): what model lists show and compare, and the header of every kernel
// file.
#pragma once
#include <cstdint>
#include <iosfwd>
#include <string>

#include "core/Str.h"

enum EDFTCategory : int32_t { DFTPoreSize = 0, DFTAllColumns = 1 };
using EDFTType = int32_t;
enum EDFTGeometry : int32_t { DFTSlit = 0, DFTCylinder = 1 };

// The file to open for a kernel path: a native absolute path as it stands,
// a stored (Windows-form) path through the platform's mapping.
std::string DFTKernelNativePath(const CStr& path);

class CDFTModelSpecBase {
 public:
  CDFTModelSpecBase() = default;
  // Reads only the header of the kernel file at path.
  explicit CDFTModelSpecBase(const CStr& path);
  CDFTModelSpecBase(const CDFTModelSpecBase& o) : kernelKind(0) { *this = o; }
  // Copies everything but the kernel kind.
  CDFTModelSpecBase& operator=(const CDFTModelSpecBase& o);

  // Header fields 1 to 9; valid = the stream is still good.
  bool Read(std::istream& is);
  // Fields 2 to 9 in the form chosen by version (2 or more: CStr records).
  bool ReadBody(std::istream& is, int version);
  // Writes the header in the given form (field 1 = form).
  void Write(std::ostream& os, int form = 2) const;

  void Reset();
  void Set(int32_t category, int32_t type, int32_t geometry, double temperature,
           const CStr& adsorptive, const CStr& name);

  bool SameModel(const CDFTModelSpecBase& o) const;
  bool SameCodes(const CDFTModelSpecBase& o) const;
  bool MatchesAdsorptive(const CStr& code) const;
  // Strictly within 2 K of the model temperature.
  bool MatchesTemperature(double t) const;

  int32_t category = 0;
  int32_t type = 0;
  int32_t geometry = 0;
  CStr adsorptive;
  CStr name;
  CStr text3;  // 40 characters in the fixed-width form
  CStr text4;  // 128 characters in the fixed-width form
  double temperature = 0.0;
  int32_t kernelKind = 0;  // 1 for DF2 files, 2 for DF3 files
  CStr path;
  uint8_t valid = 0;
};
