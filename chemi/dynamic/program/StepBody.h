// A step's body as one struct of its stored fields, shared by every step
// family: the struct's member initializers are the values a new or reset
// step holds, and its Stored(io) lists the fields in the order their bytes
// stand, so that reading, writing, copying and resetting come from one list.
// A family gives its own text form (the label and message strings).
#pragma once
#include <istream>
#include <ostream>

#include "chemi/dynamic/program/StepFields.h"

class CStr;

namespace NFlowSteps {

// Reads the fields Stored lists, in order; a read that fails leaves the
// field as it was and the stream failed (the later reads do nothing).
template <class TextForm>
class TFieldReader {
 public:
  static constexpr bool kReading = true;
  explicit TFieldReader(std::istream& is) : is_(is) {}
  template <class T>
  void Value(T& v) {
    ReadV(is_, v);
  }
  template <class Q>
  void Quantity(Q& q) {
    ReadQ(is_, q);
  }
  void Gas(GasDescription& g) { ReadGas(is_, g); }
  void Text(CStr& s) { TextForm::Read(is_, s); }
  // A word whose value is fixed: written as given, read and passed over.
  template <class T>
  void Constant(T) {
    T unused{};
    ReadV(is_, unused);
  }
  // What a good read does to the fields read so far.
  template <class F>
  void AfterRead(F&& f) {
    if (is_.good()) f();
  }

 private:
  std::istream& is_;
};

template <class TextForm>
class TFieldWriter {
 public:
  static constexpr bool kReading = false;
  explicit TFieldWriter(std::ostream& os) : os_(os) {}
  template <class T>
  void Value(const T& v) {
    WriteV(os_, v);
  }
  template <class Q>
  void Quantity(const Q& q) {
    WriteQ(os_, q);
  }
  void Gas(const GasDescription& g) { WriteGas(os_, g); }
  void Text(const CStr& s) { TextForm::Write(os_, s); }
  template <class T>
  void Constant(T v) {
    WriteV(os_, v);
  }
  template <class F>
  void AfterRead(F&&) {}

 private:
  std::ostream& os_;
};

// A step of a family (Step, a TChemLibStep or a marker over the family's
// base) whose body is the field struct Body: Reset gives the fields a fresh
// struct's values, CopyFields (for TChemLibStep's copies) copies the
// struct, Read and Write go through Body::Stored. A step whose fields are
// read by its stored version, or that resets only some of them, overrides
// what differs. A family without strings in its bodies names no text form.
template <class Step, class Body, class TextForm = void>
class TBodyStep : public Step, public Body {
 public:
  using Step::Step;
  void Reset() override { static_cast<Body&>(*this) = Body(); }
  bool Read(std::istream& is) override {
    TFieldReader<TextForm> in(is);
    Body::Stored(in);
    return is.good();
  }
  bool Write(std::ostream& os) override {
    TFieldWriter<TextForm> out(os);
    Body::Stored(out);
    return os.good();
  }
  void CopyFields(const Body& o) { static_cast<Body&>(*this) = o; }
};

}  // namespace NFlowSteps
