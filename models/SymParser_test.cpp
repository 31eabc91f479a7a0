#include "models/SymParser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

struct SParsed {
  int exit;
  double value;
  bool evalError;
  CSymMessageSink sink;
};

SParsed ParseAndEvaluate(const std::string& text) {
  CSymParser parser;
  CSymContext symbols;
  SParsed r;
  r.exit = parser.Parse(text.c_str(), symbols, r.sink);
  r.evalError = false;
  r.value = parser.Result().Evaluate(nullptr, r.evalError);
  return r;
}

TEST(SymParser, EvaluatesTheGrammarsPrecedenceAndNumbers) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"1 + 2*3", 7},         {"2^3^2", 512},          {"-2^2", 4},       {"(1+2)*3", 9},
      {".5", 0.5},            {"5.", 5},               {"5.0e-1", 0.5},   {"2*-3", -6},
      {"2^-1", 0.5},          {"  10 - 4 - 3", 3},     {"8/4/2", 1},      {"1.25E+2", 125},
      {"pi", 3.141592653589793}, {"exp(1)", std::exp(1.0)}, {"log (exp(2))", 2},
      {"1/0", 0},             {"1/1e-60", 0},          {"\t3 *\t(2 )", 6}, {"0.125", 0.125},
  };
  for (const auto& c : cases) {
    SParsed r = ParseAndEvaluate(c.text);
    EXPECT_EQ(r.exit, CSymParser::Success) << c.text;
    EXPECT_FALSE(r.sink.HasError()) << c.text;
    EXPECT_FALSE(r.evalError) << c.text;
    EXPECT_DOUBLE_EQ(r.value, c.value) << c.text;
  }
}

TEST(SymParser, SyntaxErrorsStopWithTheirMessageAndKeepThePreviousResult) {
  const struct {
    const char* text;
    int exit;
    const char* message;
  } cases[] = {
      {"2 3", CSymParser::SyntaxError, "Unexpected '3'"},
      {"1\n", CSymParser::SyntaxError, "Unexpected input"},
      {"1 + 2)", CSymParser::SyntaxError, "Unexpected ')'"},
      {"(1", CSymParser::SyntaxError, "Unexpected eof"},
      {"1 +", CSymParser::SyntaxError, "Missing real term"},
      {"5e", CSymParser::SyntaxError, "Missing signed exponent"},
      {"", CSymParser::SyntaxError, "Missing Equation"},
      {"   ", CSymParser::SyntaxError, "Missing Equation"},
      {"1 \\ 2", CSymParser::SyntaxError, "Unexpected input"},
  };
  for (const auto& c : cases) {
    CSymParser parser;
    CSymContext symbols;
    CSymMessageSink first;
    ASSERT_EQ(parser.Parse("42", symbols, first), CSymParser::Success);
    CSymMessageSink sink;
    EXPECT_EQ(parser.Parse(c.text, symbols, sink), c.exit) << c.text;
    EXPECT_TRUE(sink.HasError()) << c.text;
    ASSERT_EQ(sink.Lines().size(), 1u) << c.text;
    EXPECT_EQ(sink.Lines()[0], c.message) << c.text;
    bool err = false;
    EXPECT_EQ(parser.Result().Evaluate(nullptr, err), 42) << c.text;
  }
}

TEST(SymParser, UnknownNamesAreReportedAndReplaced) {
  SParsed r = ParseAndEvaluate("x + 1");
  EXPECT_EQ(r.exit, CSymParser::Success);
  EXPECT_TRUE(r.sink.HasError());
  EXPECT_EQ(r.sink.Lines().at(0), "Unknown constant: 'x'");
  EXPECT_EQ(r.value, 1);

  SParsed f = ParseAndEvaluate("foo(2)");
  EXPECT_EQ(f.exit, CSymParser::Success);
  EXPECT_EQ(f.sink.Lines().at(0), "Unknown function: 'foo'");
  EXPECT_EQ(f.value, 2);
}

TEST(SymParser, LogOfZeroSetsTheEvaluationFlag) {
  SParsed r = ParseAndEvaluate("log(0) + 5");
  EXPECT_EQ(r.exit, CSymParser::Success);
  EXPECT_TRUE(r.evalError);
  EXPECT_EQ(r.value, 0);
}

TEST(SymParser, BoundsNamesNumbersAndNesting) {
  SParsed longName = ParseAndEvaluate(std::string(300, 'a'));
  EXPECT_EQ(longName.exit, CSymParser::SyntaxError);
  EXPECT_EQ(longName.sink.Lines().at(0), "Name longer than 255 characters");
  SParsed okName = ParseAndEvaluate(std::string(255, 'a'));
  EXPECT_EQ(okName.exit, CSymParser::Success);

  SParsed bigInt = ParseAndEvaluate("2147483648");
  EXPECT_EQ(bigInt.exit, CSymParser::SyntaxError);
  EXPECT_EQ(ParseAndEvaluate("2147483647").value, 2147483647.0);
  EXPECT_EQ(ParseAndEvaluate("1e99999999999").exit, CSymParser::SyntaxError);

  SParsed deep = ParseAndEvaluate(std::string(40, '(') + "1" + std::string(40, ')'));
  EXPECT_EQ(deep.exit, CSymParser::StackOverflow);
  EXPECT_EQ(deep.sink.Lines().at(0), "Parser stack overflow.");
  EXPECT_EQ(ParseAndEvaluate("((((1))))").exit, CSymParser::Success);

  // A long chain is parsed in a loop, but its tree is as deep as the chain:
  // evaluating and freeing 100,000 terms overflowed the stack.
  std::string chain = "1";
  for (int i = 0; i < 100000; ++i) chain += "+1";
  SParsed longChain = ParseAndEvaluate(chain);
  EXPECT_EQ(longChain.exit, CSymParser::StackOverflow);
  EXPECT_EQ(longChain.sink.Lines().at(0), "Formula too long.");
  std::string fits = "1";
  for (int i = 0; i < CSymParser::kMaxOperators; ++i) fits += i % 2 ? "*1" : "+1";
  EXPECT_EQ(ParseAndEvaluate(fits).value, 1.0 + CSymParser::kMaxOperators / 2);
}

// A symbol table whose function parses its own formula while the outer
// parse is still running: every parse keeps its state in its own object.
struct SNestedContext : CSymContext {
  bool HasFunction(const std::string& name) const override { return name == "inner"; }
  CSymExpression MakeFunction(const std::string&, const CSymExpression& arg) const override {
    CSymParser innerParser;
    CSymContext plain;
    CSymMessageSink sink;
    innerParser.Parse("10 * 10", plain, sink);
    return CSymExpression::Binary(innerParser.Result(), CSymExpression::Add, arg);
  }
};

TEST(SymParser, IsReentrant) {
  CSymParser parser;
  SNestedContext symbols;
  CSymMessageSink sink;
  ASSERT_EQ(parser.Parse("2 * inner(3) + 1", symbols, sink), CSymParser::Success);
  bool err = false;
  EXPECT_EQ(parser.Result().Evaluate(nullptr, err), 207);
}

TEST(SymExpression, HandlesCountReferences) {
  CSymExpression a = CSymExpression::Constant(2);
  EXPECT_EQ(a.Get()->RefCount(), 1);
  {
    CSymExpression sum = CSymExpression::Binary(a, CSymExpression::Add, a);
    EXPECT_EQ(a.Get()->RefCount(), 3);
    CSymExpression copy = sum;
    CSymExpression& self = copy;
    copy = self;  // assigning an expression to itself keeps its count
    EXPECT_EQ(sum.Get()->RefCount(), 2);
  }
  EXPECT_EQ(a.Get()->RefCount(), 1);
}

TEST(SymParser, TracksLineAndColumn) {
  CSymParser parser;
  CSymContext symbols;
  CSymMessageSink sink;
  parser.Parse("1\t+", symbols, sink);
  EXPECT_EQ(parser.Column(), 6);  // 1 -> 2, the tab to 5, "+" to 6
}

}  // namespace
