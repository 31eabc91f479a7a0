// The reference-property fluid files (*.FLD) as the binding lists them: the
// input is one fluid file in the fluid folder. A formula is found only on a
// line that holds "!chemical formula" after it; the list names that file,
// and the formula and the file's stem both find it.
#include <string>

#include "adsorptive/NISTRefProp.h"
#include "core/FileSpec.h"
#include "core/Log.h"
#include "fuzz/FuzzTarget.h"
#include "platform/FileSystem.h"

ZAD_FUZZ_TARGET(refprop_fluids) {
  const std::string folder = zadfuzz::ScratchDir() + "/refprop";
  plat::MakeDirs(folder + "/fluids");
  const std::string file = folder + "/fluids/FUZZ.FLD";
  plat::WriteFileAtomic(file, std::string(reinterpret_cast<const char*>(data), size));
  CLogQuietScope quiet;
  CNISTRefProp binding(CFileSpec::FromNative(folder + "/"));
  ZAD_FUZZ_CHECK(!binding.IsLoaded());
  const bool listed = binding.LoadFluidList();
  ZAD_FUZZ_CHECK(binding.Fluids().size() == (listed ? 1u : 0u));
  if (listed) {
    const auto& [formula, stem] = binding.Fluids().front();
    ZAD_FUZZ_CHECK(stem == CStr(u"FUZZ"));
    ZAD_FUZZ_CHECK(!binding.FindFluid(stem).IsEmpty());
    if (!formula.IsEmpty()) ZAD_FUZZ_CHECK(!binding.FindFluid(formula).IsEmpty());
  }
  plat::RemoveFile(file);
  return 0;
}
