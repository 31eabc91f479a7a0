// One-line formulas: parsed with a table of a constant and two functions,
// then evaluated.
#include <string>

#include "fuzz/FuzzTarget.h"
#include "models/SymParser.h"

namespace {
struct SContext : CSymContext {
  bool HasConstant(const std::string& n) const override { return n == "x" || n == "pi"; }
  CSymExpression GetConstant(const std::string& n) const override {
    return CSymExpression::Constant(n == "x" ? 2.5 : 3.14159);
  }
  bool HasFunction(const std::string& n) const override { return n == "log" || n == "exp"; }
  CSymExpression MakeFunction(const std::string& n, const CSymExpression& arg) const override {
    return CSymExpression::Unary(n == "log" ? CSymExpression::Log : CSymExpression::Exp, arg);
  }
};
}  // namespace

ZAD_FUZZ_TARGET(expression) {
  const std::string text(reinterpret_cast<const char*>(data), size);  // up to the first NUL
  CSymParser p;
  SContext symbols;
  CSymMessageSink sink;
  if (p.Parse(text.c_str(), symbols, sink) == CSymParser::Success) {
    bool error = false;
    (void)p.Result().Evaluate(nullptr, error);
  }
  return 0;
}
