// The source of the built-in module "vqx" that user-report scripts import:
// nine parts (core, sample information, gas adsorption, static and dynamic
// chemisorption, porosimetry, particle sizing, pycnometry, controls) joined
// into one ASCII text with CRLF line ends. The script task compiles it afresh
// for every run.
#pragma once
#include <string>

std::string BuildUDRModuleSource();

namespace NVqx {
extern const char* const kVersionHistory;
extern const char* const kCoreSource;
extern const char* const kSampleInfoSource;
extern const char* const kGasAdsSource;
extern const char* const kStaticChemiSource;
extern const char* const kDynamicChemiSource;
extern const char* const kPorosimetrySource;
extern const char* const kParticleSizingHistory;
extern const char* const kParticleSizingSource;
extern const char* const kPycnometrySource;
extern const char* const kControlsSource;
}  // namespace NVqx
