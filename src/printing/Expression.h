#pragma once
// The expressions of a form and the texts that carry them in square brackets ("Стр. [PAGE#]",
// "[ibqrItems."ITEM_QTY" * ibqrItems."ITEM_PRICE"]"), parsed once when a template is loaded and
// evaluated for every row and page.
//
//   query."COLUMN"                a column of the current row of a data set (its display text; its
//                                 exact number in arithmetic and comparisons)
//   Name                          a variable the calling operation supplies
//   DATE, TIME, DATE + TIME       the moment the report is built; PAGE# the page number
//   Sum(expr), Count(expr)        over the rows of the data band expr reads (Count counts the rows
//                                 where expr is not null)
//   12.5, 'text', "text"          literals
//   + - * / ( ) unary -           exact decimal arithmetic; + of two texts joins them
//   = <> < <= > >=, and, or, not  conditions (a text literal on one side compares display texts)
#include <QDateTime>
#include <QString>
#include <QVector>
#include <memory>
#include <optional>
#include <stdexcept>

#include "printing/DisplayFormat.h"
#include "util/Decimal.h"

namespace tvx::printing {

// A template that cannot be used: bad JSON, an unknown band, an expression that does not parse.
class TemplateError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct Node {
  enum class Op {
    Number, Text, Column, Variable, Date, Time, Page,
    Sum, Count,
    Neg, Add, Sub, Mul, Div,
    Eq, Ne, Lt, Le, Gt, Ge, And, Or, Not,
  };
  Op op = Op::Number;
  Decimal number;                 // Number
  QString text;                   // Text; Column: the data set; Variable: the name
  QString column;                 // Column
  int aggregate = -1;             // Sum, Count: the aggregate's index in its template
  QString aggregateSet;           // Sum, Count: the data set the argument reads (empty: none)
  std::unique_ptr<Node> a, b;
};

// What an expression gives.
struct Value {
  enum class Type { Null, Number, Text, Column, Variable, Date, Time, DateTime, Bool };
  Type type = Type::Null;
  Decimal number;
  QString text;                   // Text, Column (display text), Variable
  QDateTime moment;               // Date, Time, DateTime
  bool flag = false;              // Bool

  static Value ofNumber(const Decimal& d) { Value v; v.type = Type::Number; v.number = d; return v; }
  static Value ofText(const QString& t, Type type = Type::Text) { Value v; v.type = type; v.text = t; return v; }
  static Value ofBool(bool b) { Value v; v.type = Type::Bool; v.flag = b; return v; }
  bool isNull() const { return type == Type::Null; }
  bool isTrue() const;
  // The text shown in a field, under the field's format: computed numbers, and variables that
  // read as numbers, take a number format; the date and time take a date format; a column shows
  // its data set's text as it is (a field's text puts a column alone in its brackets under a
  // number format: FieldText::evaluate).
  QString display(const DisplayFormat& format) const;
};

// Where an expression takes its values from while a report is built.
class EvalContext {
 public:
  virtual ~EvalContext() = default;
  virtual QString columnText(const QString& dataSet, const QString& column) = 0;
  virtual std::optional<Decimal> columnNumber(const QString& dataSet, const QString& column) = 0;
  virtual QString variable(const QString& name) = 0;
  virtual Value aggregate(const Node& node) = 0;
  virtual int page() = 0;
  virtual QDateTime now() = 0;
};

Value evaluate(const Node& node, EvalContext& ctx);
// The exact number of an expression; nullopt for null and for what is not a number.
std::optional<Decimal> evaluateNumber(const Node& node, EvalContext& ctx);

// Everything an expression or text refers to, collected while parsing.
struct References {
  QVector<QPair<QString, QString>> columns;   // data set, column
  QVector<Node*> aggregates;
  bool page = false;
};

// Parses one expression (without brackets). Throws TemplateError.
std::unique_ptr<Node> parseExpression(const QString& text, References& refs);

// A field's text: literal pieces and bracketed expressions.
class FieldText {
 public:
  FieldText() = default;
  // Throws TemplateError for an unclosed bracket or an expression that does not parse.
  FieldText(const QString& source, References& refs);

  bool isLiteral() const { return exprs_.isEmpty(); }
  const QString& source() const { return source_; }
  QString evaluate(EvalContext& ctx, const DisplayFormat& format) const;

 private:
  struct Part {
    QString literal;
    std::shared_ptr<Node> expr;  // null for a literal part
  };
  QString source_;
  QVector<Part> parts_;
  QVector<int> exprs_;
};

}  // namespace tvx::printing
