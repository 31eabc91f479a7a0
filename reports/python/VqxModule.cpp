#include "reports/python/VqxModule.h"

namespace {
std::string WithCrlf(const std::string& text) {
  std::string out;
  out.reserve(text.size() + text.size() / 16);
  for (char c : text) {
    if (c == '\r') continue;
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}
}  // namespace

std::string BuildUDRModuleSource() {
  using namespace NVqx;
  std::string s;
  s += kVersionHistory;
  s += kCoreSource;
  s += kSampleInfoSource;  // the one part without the history comment
  s += kVersionHistory;
  s += kGasAdsSource;
  s += kVersionHistory;
  s += kStaticChemiSource;
  s += kVersionHistory;
  s += kDynamicChemiSource;
  s += kVersionHistory;
  s += kPorosimetrySource;
  s += kParticleSizingHistory;
  s += kParticleSizingSource;
  s += kVersionHistory;
  s += kPycnometrySource;
  s += kVersionHistory;
  s += kControlsSource;
  return WithCrlf(s);
}
