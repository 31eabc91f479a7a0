// The sample-type registry: which record class opens a data file. Each family
// registers a factory per openable subset type id at start-up; a file opens as
// the registered class that fits its subsets best (a method before a sample
// before the highest other kind). UI thread only.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "core/FileSpec.h"
#include "documents/HrxHub.h"

class CCoordSubset;

enum ESampleTypeKind : int32_t {
  SAMPLE_KIND_DOCUMENT = 0,   // outside the families: notebooks, report types, SPC options
  SAMPLE_KIND_OTHER = 1,      // report options, property records, sample tubes ...
  SAMPLE_KIND_CONDITIONS = 2, // analysis conditions
  SAMPLE_KIND_SAMPLE = 3,
  SAMPLE_KIND_METHOD = 4,
};

using SampleFactory = std::function<CCoordSubset*(const CFileSpec& path, EHrxState mode)>;

struct SSampleTypeEntry {
  SampleFactory factory;
  int32_t kind = 0;
  EFMDataID relatedId = 0;
};

// The first registration of an id wins; an empty factory registers nothing.
void RegisterSampleType(EFMDataID id, SampleFactory factory, int32_t kind, EFMDataID relatedId = 0);
const std::map<EFMDataID, SSampleTypeEntry>& GetSampleTypes();
// The record for the id, bound to the file in the mode; null for an
// unregistered id or a failed factory. The caller owns the result.
std::unique_ptr<CCoordSubset> CreateSampleForType(EFMDataID id, const CFileSpec& path, EHrxState mode,
                                                  bool reportErrors);
// Opens a data file as the registered class that fits its subsets.
std::unique_ptr<CCoordSubset> OpenSampleFile(const CFileSpec& path, EHrxState mode, bool reportErrors);
// Test support.
void ResetSampleTypesForTests();
