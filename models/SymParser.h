// Parser of one-line formulas into CSymExpression trees. It works directly on
// the characters (no separate scanner) and resolves names through a
// CSymContext. Every parse keeps its state in its own CSymParser object, so
// parsers may run side by side and one may be used inside another's callbacks.
#pragma once
#include <string>
#include <vector>

#include "models/SymExpression.h"

// Receives the parser's messages, one whole line each, and remembers that an
// error was reported.
class CSymMessageSink {
 public:
  virtual ~CSymMessageSink() = default;
  virtual void WriteLine(const std::string& line) { lines_.push_back(line); }
  void SetError() { error_ = true; }
  bool HasError() const { return error_; }
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
  bool error_ = false;
};

class CSymParser {
 public:
  enum EExit { Success = 1, SyntaxError = 2, StackOverflow = 4 };
  // Longest name accepted (a buffer of 256 characters with its terminator).
  static constexpr size_t kMaxNameLength = 255;
  // Depth of the parse stack; deeper nesting stops the parse.
  static constexpr int kStackDepth = 32;
  // Operators in one formula. The tree of a long chain such as 1+1+...+1 is
  // as deep as the chain is long, and evaluating or freeing it recurses that
  // deep: longer formulas stop the parse with "Formula too long."
  static constexpr int kMaxOperators = 4000;

  CSymParser();

  // Parses `text` up to its first NUL. On success the tree replaces the
  // result; a syntax error leaves the previous result in place.
  int Parse(const char* text, const CSymContext& symbols, CSymMessageSink& sink);

  const CSymExpression& Result() const { return result_; }
  int Line() const { return line_; }
  int Column() const { return column_; }

 private:
  struct SAbort {};

  char Peek() const { return *pos_; }
  void Advance();
  void SkipWhite();
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static bool IsLetter(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
  }
  static bool StartsFactor(char c) {
    return IsDigit(c) || IsLetter(c) || c == '.' || c == '(' || c == '-';
  }

  CSymExpression ParseExp();
  CSymExpression ParseTerm();
  CSymExpression ParseExponent();
  CSymExpression ParseFactor();
  CSymExpression ParseReal();
  int32_t ParseDigits(const char* what);
  std::string ParseName();

  // Requires a symbol that can start `name` next, else "Missing name".
  void Require(bool present, const char* name);
  [[noreturn]] void Unexpected();
  [[noreturn]] void Fail(const std::string& message, int exit);
  void Push(int entries);
  void Pop(int entries) { depth_ -= entries; }
  void CountOperator();

  const char* pos_ = nullptr;
  int line_ = 1;
  int column_ = 1;
  int depth_ = 0;
  int operators_ = 0;
  int exit_ = Success;
  const CSymContext* symbols_ = nullptr;
  CSymMessageSink* sink_ = nullptr;
  CSymExpression result_;
};
