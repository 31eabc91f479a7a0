// NSubsetFile::TData: binds the body of a stored subset (directory, file
// attributes) to stand-alone data, so that a file's attributes can be read
// from a stream without opening it as a record file.
#pragma once
#include <istream>
#include <ostream>

#include "core/DataContainer.h"

namespace NSubsetFile {

template <class T>
class TData : public CDataContainer {
 public:
  explicit TData(T& data) : data_(data) {}
  uint8_t GetVersion() const override { return 2; }
  void Reset() override { data_.Clear(); }
  bool Read(std::istream& is) override { return data_.ReadBody(is, GetStoredVersion()); }
  bool Write(std::ostream& os) override { return data_.WriteBody(os); }

 private:
  T& data_;
};

}  // namespace NSubsetFile
