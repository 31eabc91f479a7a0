// CRecordDescription: what a record looked like, as a tree built from the
// reflection registry for the record's run-time type. A container keeps one
// taken when the record was opened; on saving, a new one is compared with it
// and the differences are written to the sample's log, so that the log shows
// who changed which value from what to what.
#pragma once
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "core/Meta.h"
#include "core/Str.h"

class CCoordSubset;
class CTimeDate;

class CRecordDescription {
 public:
  CRecordDescription() = default;
  // Members of the walk with members of their own become groups, the others leaves.
  static CRecordDescription FromMeta(const NMeta::SMeta& meta);
  // The object at address (its most-derived object), described by the
  // registration of type.
  static CRecordDescription Describe(const void* object, const std::type_info& type);
  template <class T>
  static CRecordDescription Of(const T& object) {
    if constexpr (std::is_polymorphic_v<T>)
      return Describe(dynamic_cast<const void*>(&object), typeid(object));
    else
      return Describe(&object, typeid(T));
  }
  // As Of, for keeping until a later comparison: tables of values are
  // copied now and described when the comparison needs them, with the
  // units chosen now (Complete). Until then such a table is a group whose
  // leaves and groups are not yet filled.
  template <class T>
  static CRecordDescription KeptOf(const T& object) {
    if constexpr (std::is_polymorphic_v<T>)
      return DescribeKept(dynamic_cast<const void*>(&object), typeid(object));
    else
      return DescribeKept(&object, typeid(T));
  }
  static CRecordDescription DescribeKept(const void* object, const std::type_info& type);
  // Describes what was left for later, through every group.
  void Complete();
  bool IsComplete() const;

  CStr id;     // compared to find changes
  CStr value;  // shown in the log
  CStr label;
  std::vector<CRecordDescription> leaves;
  std::vector<CRecordDescription> groups;

 private:
  struct SUnits;
  struct SPending;
  struct SBuilder;
  std::shared_ptr<const SPending> pending_;
};

// The lines that tell how after differs from before; empty when nothing
// changed. Groups are matched by position, and a group on one side only is
// not told.
CStr DescribeChanges(const CRecordDescription& before, const CRecordDescription& after);

// Writes the changes of record since snapshot into its sample log, signed
// with the user's name and stamped with time, and makes the snapshot the
// record's present description. False when the record keeps no sample log
// (it is not a sample): the caller must not save then, or the changes would
// go unrecorded.
bool RecordChangesInSampleLog(CCoordSubset& record, CRecordDescription& snapshot, const CStr& user,
                              const CTimeDate& time);
