#include "models/SymExpression.h"

#include <cmath>

CSymExpression CSymExpression::Constant(double v) {
  return CSymExpression(new CSymExpressionImpConst(v));
}

CSymExpression CSymExpression::Unary(int op, const CSymExpression& operand) {
  return CSymExpression(new CSymExpressionImpUnary(op, operand.Get()));
}

CSymExpression CSymExpression::Binary(const CSymExpression& left, int op,
                                      const CSymExpression& right) {
  return CSymExpression(new CSymExpressionImpBinary(left.Get(), op, right.Get()));
}

CSymExpressionImpUnary::CSymExpressionImpUnary(int op, CSymExpressionImp* operand)
    : op_(op), operand_(operand) {
  if (operand_) operand_->AddRef();
}

CSymExpressionImpUnary::~CSymExpressionImpUnary() {
  if (operand_) operand_->Release();
}

double CSymExpressionImpUnary::Evaluate(const void* context, bool& error) const {
  double v = operand_ ? operand_->Evaluate(context, error) : 0.0;
  if (error) return 0.0;
  switch (op_) {
    case CSymExpression::Negate:
      return -v;
    case CSymExpression::Log:
      if (v > 0.0) return std::log(v);
      error = true;
      return 0.0;
    case CSymExpression::Exp:
      return std::exp(v);
    default:
      error = true;
      return 0.0;
  }
}

CSymExpressionImpBinary::CSymExpressionImpBinary(CSymExpressionImp* left, int op,
                                                 CSymExpressionImp* right)
    : left_(left), op_(op), right_(right) {
  if (left_) left_->AddRef();
  if (right_) right_->AddRef();
}

CSymExpressionImpBinary::~CSymExpressionImpBinary() {
  if (left_) left_->Release();
  if (right_) right_->Release();
}

double CSymExpressionImpBinary::Evaluate(const void* context, bool& error) const {
  double l = left_ ? left_->Evaluate(context, error) : 0.0;
  double r = right_ ? right_->Evaluate(context, error) : 0.0;
  if (error) return 0.0;
  switch (op_) {
    case CSymExpression::Multiply:
      return l * r;
    case CSymExpression::Divide:
      // A divisor this small counts as zero and gives 0 without an error.
      if (std::fabs(r) <= 2e-52) return 0.0;
      return l / r;
    case CSymExpression::Add:
      return l + r;
    case CSymExpression::Subtract:
      return l - r;
    case CSymExpression::Power:
      return std::pow(l, r);
    default:
      error = true;
      return 0.0;
  }
}

bool CSymContext::HasConstant(const std::string& name) const { return name == "pi"; }

CSymExpression CSymContext::GetConstant(const std::string& name) const {
  if (name == "pi") return CSymExpression::Constant(3.141592653589793);
  return CSymExpression::Constant(0.0);
}

bool CSymContext::HasFunction(const std::string& name) const {
  return name == "exp" || name == "log";
}

CSymExpression CSymContext::MakeFunction(const std::string& name,
                                         const CSymExpression& arg) const {
  if (name == "exp") return CSymExpression::Unary(CSymExpression::Exp, arg);
  if (name == "log") return CSymExpression::Unary(CSymExpression::Log, arg);
  return arg;
}
