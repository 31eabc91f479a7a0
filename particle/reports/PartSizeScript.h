// The script object of the particle-sizing user-defined report. A script
// receives the sample of the report run under "main", the two limit files
// under "coarser" and "finer", the reference file under "reference" and the
// overlay files as the "overlay" list; every sample's entry holds its
// "SampleInfo", "MaterialProperties", "AnalysisOptions" and "CollectedData".
//
// The values are taken from the samples when the object is made (on the
// window thread) into a plain tree; the interpreter thread only turns that
// tree into Python objects, so a running script never touches a document.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "reports/python/UDRScriptBase.h"

namespace NPartlib {

class CVedezeSample;

struct SPartSizeEntry;

// One value of the parameter dictionary: a number, a text, a list or a
// dictionary whose keys keep the order they were added in.
struct SPartSizeValue {
  enum EKind { kNone, kFloat, kInt, kBool, kText, kList, kDict };
  EKind kind = kNone;
  double f = 0;
  int64_t i = 0;
  bool b = false;
  CStr text;
  std::vector<SPartSizeValue> items;
  std::vector<SPartSizeEntry> entries;

  static SPartSizeValue Dict();
  static SPartSizeValue List();
  static SPartSizeValue Float(double x);
  static SPartSizeValue Int(int64_t x);
  static SPartSizeValue Bool(bool x);
  static SPartSizeValue Text(const CStr& x);
  static SPartSizeValue Floats(const std::vector<double>& x);

  // Adds an entry (dictionary) and returns it.
  SPartSizeValue& Put(const std::string& key, SPartSizeValue value);
  // The entry of a key; null when there is none.
  const SPartSizeValue* Find(const std::string& key) const;
  std::vector<std::string> Keys() const;
  // The keys of every dictionary, nested by indentation, without values:
  // the shape a script relies on.
  std::string Shape(int depth = 0) const;
};

// A key and its value; its own aggregate, since a pair cannot hold the
// type it is declared in.
struct SPartSizeEntry {
  std::string first;
  SPartSizeValue second;
};

// The dictionary of one sample (empty when its file does not exist); its
// per-size lists run from the fine end.
SPartSizeValue BuildParticleDataSet(CVedezeSample& sample);

class CPartSizeScript : public CUDRScriptBase {
 public:
  CPartSizeScript(CUDRSubReport::Ptr outputs, const CStr& titlePrefix, const CStr& scriptText, CVedezeSample& sample);
  ~CPartSizeScript() override;

  // The family's name as the embedded module tests it; not a translated text.
  CStr GetDataType() const override { return CStr(u"ParticleSizing"); }
  bool FillParams(CPyDict params) override;
  // What FillParams hands over, below the base's own keys.
  const SPartSizeValue& GetParams() const { return params_; }

 private:
  SPartSizeValue params_;
};

}  // namespace NPartlib
