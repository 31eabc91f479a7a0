// Symbolic one-line arithmetic formulas: reference-counted expression nodes
// that evaluate to a double, the handle that owns them, and the symbol table
// that names constants and one-argument functions.
#pragma once
#include <string>

class CSymExpressionImp {
 public:
  CSymExpressionImp() = default;
  CSymExpressionImp(const CSymExpressionImp&) = delete;
  CSymExpressionImp& operator=(const CSymExpressionImp&) = delete;
  // The context is handed down unchanged; evaluation only ever sets the flag.
  virtual double Evaluate(const void* context, bool& error) const = 0;
  virtual ~CSymExpressionImp() = default;

  void AddRef() { ++refs_; }
  void Release() {
    if (--refs_ == 0) delete this;
  }
  int RefCount() const { return refs_; }

 private:
  int refs_ = 1;
};

// Owns one reference to a node (or none).
class CSymExpression {
 public:
  CSymExpression() = default;
  // Takes over the creation reference of a new node.
  explicit CSymExpression(CSymExpressionImp* adopt) : imp_(adopt) {}
  CSymExpression(const CSymExpression& o) : imp_(o.imp_) {
    if (imp_) imp_->AddRef();
  }
  CSymExpression& operator=(const CSymExpression& o) {
    if (o.imp_ == imp_) return *this;
    if (o.imp_) o.imp_->AddRef();
    if (imp_) imp_->Release();
    imp_ = o.imp_;
    return *this;
  }
  ~CSymExpression() {
    if (imp_) imp_->Release();
  }

  double Evaluate(const void* context, bool& error) const {
    return imp_ ? imp_->Evaluate(context, error) : 0.0;
  }
  CSymExpressionImp* Get() const { return imp_; }
  bool IsNull() const { return imp_ == nullptr; }

  static CSymExpression Constant(double v);
  enum EUnary { Negate = 0, Log = 1, Exp = 2 };
  static CSymExpression Unary(int op, const CSymExpression& operand);
  enum EBinary { Multiply = 0, Divide = 1, Add = 2, Subtract = 3, Power = 4 };
  static CSymExpression Binary(const CSymExpression& left, int op, const CSymExpression& right);

 private:
  CSymExpressionImp* imp_ = nullptr;
};

class CSymExpressionImpConst : public CSymExpressionImp {
 public:
  explicit CSymExpressionImpConst(double v) : value_(v) {}
  double Evaluate(const void* context, bool& error) const override { return value_; }
  double Value() const { return value_; }

 private:
  double value_;
};

class CSymExpressionImpUnary : public CSymExpressionImp {
 public:
  // Adds a reference to the operand.
  CSymExpressionImpUnary(int op, CSymExpressionImp* operand);
  ~CSymExpressionImpUnary() override;
  double Evaluate(const void* context, bool& error) const override;
  int Op() const { return op_; }
  const CSymExpressionImp* Operand() const { return operand_; }

 private:
  int op_;
  CSymExpressionImp* operand_;
};

class CSymExpressionImpBinary : public CSymExpressionImp {
 public:
  // Adds a reference to each operand.
  CSymExpressionImpBinary(CSymExpressionImp* left, int op, CSymExpressionImp* right);
  ~CSymExpressionImpBinary() override;
  double Evaluate(const void* context, bool& error) const override;
  int Op() const { return op_; }
  const CSymExpressionImp* Left() const { return left_; }
  const CSymExpressionImp* Right() const { return right_; }

 private:
  CSymExpressionImp* left_;
  int op_;
  CSymExpressionImp* right_;
};

// The parser's source of names. The default table knows "pi", "exp" and
// "log"; names compare case-sensitively.
class CSymContext {
 public:
  virtual ~CSymContext() = default;
  virtual bool HasConstant(const std::string& name) const;
  virtual CSymExpression GetConstant(const std::string& name) const;
  virtual bool HasFunction(const std::string& name) const;
  virtual CSymExpression MakeFunction(const std::string& name, const CSymExpression& arg) const;
};
