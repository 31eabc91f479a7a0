#include "models/SymParser.h"

#include <cmath>
#include <cstdint>
#include <limits>

CSymParser::CSymParser() : result_(CSymExpression::Constant(0.0)) {}

void CSymParser::Advance() {
  char c = *pos_;
  if (c == '\0') return;
  if (c == '\t')
    column_ = ((column_ - 1) / 4 + 1) * 4 + 1;
  else if (c == '\n') {
    ++line_;
    column_ = 1;
  } else if (c != '\r' && c != '\f')
    ++column_;
  ++pos_;
}

void CSymParser::SkipWhite() {
  while (Peek() == ' ' || Peek() == '\t') Advance();
}

void CSymParser::Fail(const std::string& message, int exit) {
  sink_->WriteLine(message);
  sink_->SetError();
  exit_ = exit;
  throw SAbort{};
}

void CSymParser::Unexpected() {
  unsigned char c = static_cast<unsigned char>(Peek());
  std::string what;
  if (c == 0)
    what = "eof";
  else if (c >= 32 && c < 127 && c != '\\')
    what = std::string("'") + static_cast<char>(c) + "'";
  else
    what = "input";
  Fail("Unexpected " + what, SyntaxError);
}

void CSymParser::Require(bool present, const char* name) {
  if (!present) Fail(std::string("Missing ") + name, SyntaxError);
}

void CSymParser::Push(int entries) {
  depth_ += entries;
  if (depth_ > kStackDepth) Fail("Parser stack overflow.", StackOverflow);
}

void CSymParser::CountOperator() {
  if (++operators_ > kMaxOperators) Fail("Formula too long.", StackOverflow);
}

int CSymParser::Parse(const char* text, const CSymContext& symbols, CSymMessageSink& sink) {
  pos_ = text ? text : "";
  line_ = 1;
  column_ = 1;
  depth_ = 0;
  operators_ = 0;
  exit_ = Success;
  symbols_ = &symbols;
  sink_ = &sink;
  try {
    SkipWhite();
    Require(StartsFactor(Peek()), "Equation");
    CSymExpression tree = ParseExp();
    if (Peek() != '\0') Unexpected();
    result_ = tree;
  } catch (const SAbort&) {
  }
  symbols_ = nullptr;
  sink_ = nullptr;
  return exit_;
}

// "real exp": "real term" joined by + and -, left-associative.
CSymExpression CSymParser::ParseExp() {
  CSymExpression left = ParseTerm();
  while (Peek() == '+' || Peek() == '-') {
    int op = Peek() == '+' ? CSymExpression::Add : CSymExpression::Subtract;
    Advance();
    SkipWhite();
    Require(StartsFactor(Peek()), "real term");
    CountOperator();
    Push(2);
    CSymExpression right = ParseTerm();
    Pop(2);
    left = CSymExpression::Binary(left, op, right);
  }
  return left;
}

// "real term": "real exponent" joined by * and /, left-associative.
CSymExpression CSymParser::ParseTerm() {
  CSymExpression left = ParseExponent();
  while (Peek() == '*' || Peek() == '/') {
    int op = Peek() == '*' ? CSymExpression::Multiply : CSymExpression::Divide;
    Advance();
    SkipWhite();
    Require(StartsFactor(Peek()), "real exponent");
    CountOperator();
    Push(2);
    CSymExpression right = ParseExponent();
    Pop(2);
    left = CSymExpression::Binary(left, op, right);
  }
  return left;
}

// "real exponent": "real factor" [ "^" "real exponent" ], right-associative.
CSymExpression CSymParser::ParseExponent() {
  CSymExpression base = ParseFactor();
  if (Peek() != '^') return base;
  Advance();
  SkipWhite();
  Require(StartsFactor(Peek()), "real exponent");
  CountOperator();
  Push(2);
  CSymExpression power = ParseExponent();
  Pop(2);
  return CSymExpression::Binary(base, CSymExpression::Power, power);
}

CSymExpression CSymParser::ParseFactor() {
  char c = Peek();
  if (c == '-') {
    Advance();
    SkipWhite();
    Require(StartsFactor(Peek()), "real factor");
    CountOperator();
    Push(1);
    CSymExpression operand = ParseFactor();
    Pop(1);
    return CSymExpression::Unary(CSymExpression::Negate, operand);
  }
  if (c == '(') {
    Advance();
    SkipWhite();
    Require(StartsFactor(Peek()), "real exp");
    Push(1);
    CSymExpression inner = ParseExp();
    Pop(1);
    if (Peek() != ')') Unexpected();
    Advance();
    SkipWhite();
    return inner;
  }
  if (IsLetter(c)) {
    std::string name = ParseName();
    SkipWhite();
    if (Peek() == '(') {
      Advance();
      SkipWhite();
      Require(StartsFactor(Peek()), "real exp");
      CountOperator();
      Push(2);
      CSymExpression arg = ParseExp();
      Pop(2);
      if (Peek() != ')') Unexpected();
      Advance();
      SkipWhite();
      if (symbols_->HasFunction(name)) return symbols_->MakeFunction(name, arg);
      sink_->WriteLine("Unknown function: '" + name + "'");
      sink_->SetError();
      return arg;
    }
    if (symbols_->HasConstant(name)) return symbols_->GetConstant(name);
    sink_->WriteLine("Unknown constant: '" + name + "'");
    sink_->SetError();
    return CSymExpression::Constant(0.0);
  }
  if (IsDigit(c) || c == '.') return ParseReal();
  Unexpected();
}

std::string CSymParser::ParseName() {
  std::string name;
  while (IsLetter(Peek()) || IsDigit(Peek())) {
    if (name.size() == kMaxNameLength)
      Fail("Name longer than " + std::to_string(kMaxNameLength) + " characters", SyntaxError);
    name += Peek();
    Advance();
  }
  return name;
}

// One or more digits as a 32-bit signed integer; more than that holds is
// refused rather than wrapped.
int32_t CSymParser::ParseDigits(const char* what) {
  Require(IsDigit(Peek()), what);
  int64_t v = 0;
  while (IsDigit(Peek())) {
    v = v * 10 + (Peek() - '0');
    if (v > std::numeric_limits<int32_t>::max())
      Fail(std::string("Number too large: ") + what + " above 2147483647", SyntaxError);
    Advance();
  }
  return static_cast<int32_t>(v);
}

CSymExpression CSymParser::ParseReal() {
  double value = 0.0;
  bool hadInteger = IsDigit(Peek());
  if (hadInteger) value = ParseDigits("integer part");
  if (Peek() == '.') {
    Advance();
    if (!hadInteger) Require(IsDigit(Peek()), "fraction part");
    // "fraction part": d1 d2 d3 gives (d1 + (d2 + d3 / 10) / 10) / 10.
    const char* start = pos_;
    while (IsDigit(Peek())) Advance();
    double fraction = 0.0;
    for (const char* p = pos_; p != start;) fraction = ((*--p - '0') + fraction) / 10.0;
    value += fraction;
  }
  if (Peek() == 'e' || Peek() == 'E') {
    Advance();
    bool negative = false;
    if (Peek() == '+' || Peek() == '-') {
      negative = Peek() == '-';
      Advance();
      Require(IsDigit(Peek()), "exponent");
    } else {
      Require(IsDigit(Peek()), "signed exponent");
    }
    int32_t e = ParseDigits("exponent");
    value *= std::pow(10.0, negative ? -static_cast<double>(e) : static_cast<double>(e));
  }
  SkipWhite();
  return CSymExpression::Constant(value);
}
