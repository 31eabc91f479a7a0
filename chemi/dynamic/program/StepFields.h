// The binary forms of the step bodies' fields, shared by every step family:
// plain values and typed quantities as their bytes stand, and gas
// descriptions as nested records. A read that fails leaves the field as it
// was and the stream failed.
#pragma once
#include <istream>
#include <ostream>

class GasDescription;

namespace NFlowSteps {

template <class T>
void ReadV(std::istream& is, T& v) {
  T t{};
  is.read(reinterpret_cast<char*>(&t), sizeof t);
  if (is.good()) v = t;
}
template <class T>
void WriteV(std::ostream& os, T v) {
  os.write(reinterpret_cast<const char*>(&v), sizeof v);
}
template <class Q>
void ReadQ(std::istream& is, Q& q) {
  auto v = q.GetValue();
  ReadV(is, v);
  if (is.good()) q = Q(v);
}
template <class Q>
void WriteQ(std::ostream& os, const Q& q) {
  WriteV(os, q.GetValue());
}

// A gas that does not read or write fails the stream.
void ReadGas(std::istream& is, GasDescription& gas);
void WriteGas(std::ostream& os, const GasDescription& gas);

}  // namespace NFlowSteps
