/*
 * Turns template expressions into trees and evaluates them. tokenize splits the text into tokens,
 * and a recursive-descent Parser builds Node trees from them while recording in References every
 * column, aggregate and page number it meets. evaluate and evaluateNumber then walk a tree against
 * an EvalContext, which supplies column values, variables, the current moment, the page and
 * aggregate results. FieldText splits a field's text into literal runs and bracketed expressions
 * and joins their displayed values. Syntax errors throw TemplateError, while failed arithmetic
 * yields a null Value or an empty optional.
 */
#include "printing/Expression.h"

#include <QLocale>

namespace tvx::printing {

namespace {

// ------------------------------------------------------------------ tokens

struct Token {
  // The token list always ends with one End token, which the parser uses as its stop mark.
  enum class Kind { End, Number, String, Ident, Op };
  Kind kind = Kind::End;
  QString text;
  bool doubleQuoted = false;
  // The token's starting index in the source; the End token carries the source's length.
  int pos = 0;
};

bool identStart(QChar c) { return c.isLetter() || c == QLatin1Char('_'); }
// '#' is an identifier character so that PAGE# reads as a single word; digits may follow the first
// letter.
bool identChar(QChar c) { return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('#'); }

QVector<Token> tokenize(const QString& s) {
  QVector<Token> out;
  int i = 0;
  auto fail = [&](const QString& why) {
    // Positions in the message are 1-based, so a bad character at index 4 is reported "at 5".
    throw TemplateError(QStringLiteral("expression \"%1\": %2 at %3").arg(s, why).arg(i + 1).toStdString());
  };
  while (i < s.size()) {
    const QChar c = s[i];
    if (c.isSpace()) {
      ++i;
      continue;
    }
    Token t;
    t.pos = i;
    if (c.isDigit()) {
      int j = i;
      while (j < s.size() && s[j].isDigit()) ++j;
      // A fraction is taken only when a digit follows the dot, so "1.25" is one number while "3."
      // gives the number "3" followed by the operator ".".
      if (j < s.size() && s[j] == QLatin1Char('.') && j + 1 < s.size() && s[j + 1].isDigit()) {
        ++j;
        while (j < s.size() && s[j].isDigit()) ++j;
      }
      t.kind = Token::Kind::Number;
      t.text = s.mid(i, j - i);
      i = j;
    } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
      // Strings have no escapes: a string closes at the next identical quote character, so 'a"b'
      // holds a"b.
      const int close = int(s.indexOf(c, i + 1));
      if (close < 0) fail(QStringLiteral("unclosed quote"));
      t.kind = Token::Kind::String;
      t.text = s.mid(i + 1, close - i - 1);
      t.doubleQuoted = c == QLatin1Char('"');
      i = close + 1;
    } else if (identStart(c)) {
      int j = i;
      while (j < s.size() && identChar(s[j])) ++j;
      t.kind = Token::Kind::Ident;
      t.text = s.mid(i, j - i);
      i = j;
    } else {
      // Two-character operators come first so that "<=" is not read as "<" then "=". The signs ×
      // and − are stored as * and -, so the parser only ever sees the ASCII forms.
      static const QStringList ops = {QStringLiteral("<="), QStringLiteral(">="), QStringLiteral("<>"),
                                      QStringLiteral("+"),  QStringLiteral("-"),  QStringLiteral("*"),
                                      QStringLiteral("/"),  QStringLiteral("("),  QStringLiteral(")"),
                                      QStringLiteral("="),  QStringLiteral("<"),  QStringLiteral(">"),
                                      QStringLiteral("."),  QStringLiteral("×"),  QStringLiteral("−")};
      bool found = false;
      for (const QString& op : ops) {
        if (s.mid(i, op.size()) == op) {
          t.kind = Token::Kind::Op;
          t.text = op == QStringLiteral("×") ? QStringLiteral("*") : op == QStringLiteral("−") ? QStringLiteral("-") : op;
          i += int(op.size());
          found = true;
          break;
        }
      }
      if (!found) fail(QStringLiteral("unexpected '%1'").arg(c));
    }
    out << t;
  }
  // With the End token present, peek() always has a token to return, even after the last real one.
  Token end;
  end.pos = int(s.size());
  out << end;
  return out;
}

// ------------------------------------------------------------------ parser

class Parser {
 public:
  Parser(const QString& source, References& refs) : source_(source), tokens_(tokenize(source)), refs_(refs) {}

  std::unique_ptr<Node> parse() {
    auto n = parseOr();
    if (peek().kind != Token::Kind::End) fail(QStringLiteral("unexpected \"%1\"").arg(peek().text));
    return n;
  }

 private:
  [[noreturn]] void fail(const QString& why) const {
    throw TemplateError(QStringLiteral("expression \"%1\": %2").arg(source_, why).toStdString());
  }
  const Token& peek() const { return tokens_[pos_]; }
  // Returns the current token and advances, except on the last (End) token, which keeps being
  // returned, so reading past the end yields End rather than running off the list.
  Token take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool isOp(const char* op) const { return peek().kind == Token::Kind::Op && peek().text == QLatin1String(op); }
  bool isWord(const char* w) const {
    return peek().kind == Token::Kind::Ident && peek().text.compare(QLatin1String(w), Qt::CaseInsensitive) == 0;
  }
  void expectOp(const char* op) {
    if (!isOp(op)) fail(QStringLiteral("\"%1\" expected").arg(QLatin1String(op)));
    take();
  }
  static std::unique_ptr<Node> binary(Node::Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b) {
    auto n = std::make_unique<Node>();
    n->op = op;
    n->a = std::move(a);
    n->b = std::move(b);
    return n;
  }

  // Precedence rises from or, and, not, comparison, + and -, * and /, unary sign, to primary. Each
  // loop folds to the left, so "1-2-3" becomes (1-2)-3.
  std::unique_ptr<Node> parseOr() {
    auto n = parseAnd();
    while (isWord("or")) {
      take();
      n = binary(Node::Op::Or, std::move(n), parseAnd());
    }
    return n;
  }
  std::unique_ptr<Node> parseAnd() {
    auto n = parseNot();
    while (isWord("and")) {
      take();
      n = binary(Node::Op::And, std::move(n), parseNot());
    }
    return n;
  }
  std::unique_ptr<Node> parseNot() {
    if (isWord("not")) {
      take();
      // Not and Neg keep their single operand in a and leave b null.
      return binary(Node::Op::Not, parseNot(), nullptr);
    }
    return parseCompare();
  }
  // Only one comparison is taken, so in "a<b<c" the second "<" is left over and parsing fails with
  // "unexpected".
  std::unique_ptr<Node> parseCompare() {
    auto n = parseAdd();
    static const QVector<QPair<const char*, Node::Op>> ops = {{"=", Node::Op::Eq},  {"<>", Node::Op::Ne},
                                                              {"<=", Node::Op::Le}, {"<", Node::Op::Lt},
                                                              {">=", Node::Op::Ge}, {">", Node::Op::Gt}};
    for (const auto& [text, op] : ops) {
      if (isOp(text)) {
        take();
        return binary(op, std::move(n), parseAdd());
      }
    }
    return n;
  }
  std::unique_ptr<Node> parseAdd() {
    auto n = parseMul();
    while (isOp("+") || isOp("-")) {
      const bool plus = take().text == QLatin1String("+");
      n = binary(plus ? Node::Op::Add : Node::Op::Sub, std::move(n), parseMul());
    }
    return n;
  }
  std::unique_ptr<Node> parseMul() {
    auto n = parseUnary();
    while (isOp("*") || isOp("/")) {
      const bool mul = take().text == QLatin1String("*");
      n = binary(mul ? Node::Op::Mul : Node::Op::Div, std::move(n), parseUnary());
    }
    return n;
  }
  std::unique_ptr<Node> parseUnary() {
    if (isOp("-")) {
      take();
      return binary(Node::Op::Neg, parseUnary(), nullptr);
    }
    if (isOp("+")) {
      take();
      return parseUnary();
    }
    return parsePrimary();
  }
  std::unique_ptr<Node> parsePrimary() {
    const Token t = take();
    auto n = std::make_unique<Node>();
    switch (t.kind) {
      // fail never returns, so this case does not fall through.
      case Token::Kind::End:
        fail(QStringLiteral("unexpected end"));
      case Token::Kind::Number: {
        const auto d = Decimal::parse(t.text);
        if (!d) fail(QStringLiteral("bad number %1").arg(t.text));
        n->op = Node::Op::Number;
        n->number = *d;
        return n;
      }
      case Token::Kind::String:
        n->op = Node::Op::Text;
        n->text = t.text;
        return n;
      case Token::Kind::Op:
        // Parentheses produce no node of their own: the inner tree is returned and the node made
        // above is dropped.
        if (t.text == QLatin1String("(")) {
          auto inner = parseOr();
          expectOp(")");
          return inner;
        }
        fail(QStringLiteral("unexpected \"%1\"").arg(t.text));
      case Token::Kind::Ident:
        break;
    }
    // a column: query."COLUMN" or query.COLUMN
    if (isOp(".")) {
      take();
      const Token col = take();
      if (col.kind != Token::Kind::String && col.kind != Token::Kind::Ident) fail(QStringLiteral("column name expected"));
      n->op = Node::Op::Column;
      n->text = t.text;
      // The column name is upper-cased, so q.price and q."PRICE" name the same column, while the
      // data set's name is kept as written.
      n->column = col.text.toUpper();
      refs_.columns << qMakePair(n->text, n->column);
      // Inside SUM or COUNT, the first column read fixes the aggregate's data set. For example,
      // SUM(a.X * b.Y) is tied to "a".
      if (inAggregate_ && aggregateSet_.isEmpty()) aggregateSet_ = n->text;
      return n;
    }
    const QString word = t.text.toUpper();
    // SUM and COUNT count as functions only before "("; on its own, sum is an ordinary variable.
    // aggregateSet_ is cleared here so that an argument reading no column leaves the set empty.
    if ((word == QLatin1String("SUM") || word == QLatin1String("COUNT")) && isOp("(")) {
      if (inAggregate_) fail(QStringLiteral("an aggregate inside an aggregate"));
      take();
      inAggregate_ = true;
      aggregateSet_.clear();
      n->a = parseOr();
      expectOp(")");
      inAggregate_ = false;
      n->op = word == QLatin1String("SUM") ? Node::Op::Sum : Node::Op::Count;
      n->aggregateSet = aggregateSet_;
      // The pointer refers to a node owned by the tree being built and stays valid only as long as
      // that tree exists.
      refs_.aggregates << n.get();
      return n;
    }
    // Any other word followed by "(" is rejected, since SUM and COUNT are the only functions.
    if (isOp("(")) fail(QStringLiteral("unknown function %1").arg(t.text));
    // DATE, TIME and PAGE# are matched case-insensitively; every other word is a variable looked
    // up by its name as written.
    if (word == QLatin1String("DATE")) n->op = Node::Op::Date;
    else if (word == QLatin1String("TIME")) n->op = Node::Op::Time;
    else if (word == QLatin1String("PAGE#")) {
      n->op = Node::Op::Page;
      refs_.page = true;
    } else {
      n->op = Node::Op::Variable;
      n->text = t.text;
    }
    return n;
  }

  QString source_;
  QVector<Token> tokens_;
  int pos_ = 0;
  References& refs_;
  bool inAggregate_ = false;
  QString aggregateSet_;  // inside an aggregate, the first data set its argument reads
};

// ------------------------------------------------------------------ evaluation

std::optional<Decimal> times(const Decimal& a, const Decimal& b) {
  // The product is exact while the two scales together fit kMaxScale (scale 2 times scale 3 gives
  // scale 5); beyond that, mul is given kMaxScale.
  if (a.scale() + b.scale() <= Decimal::kMaxScale) return a * b;
  return a.mul(b, Decimal::kMaxScale);
}

bool isTextual(const Value& v) {
  return v.type == Value::Type::Text || v.type == Value::Type::Column || v.type == Value::Type::Variable;
}

// Both sides are displayed with an empty format and compared case-sensitively, code unit by code
// unit, so "10" sorts before "9".
int compareText(const Node& a, const Node& b, EvalContext& ctx) {
  return evaluate(a, ctx).display({}).compare(evaluate(b, ctx).display({}));
}

bool compareResult(Node::Op op, int c) {
  switch (op) {
    case Node::Op::Eq: return c == 0;
    case Node::Op::Ne: return c != 0;
    case Node::Op::Lt: return c < 0;
    case Node::Op::Le: return c <= 0;
    case Node::Op::Gt: return c > 0;
    case Node::Op::Ge: return c >= 0;
    default: return false;
  }
}

Value compare(const Node& n, EvalContext& ctx) {
  // A text literal on either side forces a text comparison: '10' > 9 compares "10" with "9" and is
  // false.
  if (n.a->op == Node::Op::Text || n.b->op == Node::Op::Text) return Value::ofBool(compareResult(n.op, compareText(*n.a, *n.b, ctx)));
  const auto x = evaluateNumber(*n.a, ctx);
  const auto y = evaluateNumber(*n.b, ctx);
  if (x && y) return Value::ofBool(compareResult(n.op, *x < *y ? -1 : *x > *y ? 1 : 0));
  // When a side does not convert to a number, only = and <> fall back to text. A column holding
  // "N/A" = a variable holding "N/A" is true, while "N/A" < 5 is false.
  if (n.op == Node::Op::Eq || n.op == Node::Op::Ne) return Value::ofBool(compareResult(n.op, compareText(*n.a, *n.b, ctx)));
  return Value::ofBool(false);
}

}  // namespace

// Text-like values are true unless empty, so the text "0" is true. Date, time and date-time values
// are always true.
bool Value::isTrue() const {
  switch (type) {
    case Type::Null: return false;
    case Type::Bool: return flag;
    case Type::Number: return !number.isZero();
    case Type::Text:
    case Type::Column:
    case Type::Variable: return !text.isEmpty();
    default: return true;
  }
}

QString Value::display(const DisplayFormat& format) const {
  switch (type) {
    case Type::Null: return QString();
    // Without a number format, a number keeps its own scale: 2.50 shows as "2.50".
    case Type::Number: return format.isNumber() ? format.number(number) : number.toString(number.scale(), QLocale());
    case Type::Text:
    case Type::Column: return text;
    case Type::Variable:
      // A variable is read as a number only under a number format, and only if it parses;
      // otherwise its text is shown unchanged.
      if (format.isNumber()) {
        if (const auto d = Decimal::parse(text)) return format.number(*d);
      }
      return text;
    case Type::Date: return format.isDateTime() ? format.dateTime(moment) : moment.date().toString(QStringLiteral("dd.MM.yyyy"));
    case Type::Time: return format.isDateTime() ? format.dateTime(moment) : moment.time().toString(QStringLiteral("HH:mm:ss"));
    case Type::DateTime:
      return format.isDateTime() ? format.dateTime(moment) : moment.toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    case Type::Bool: return flag ? QStringLiteral("1") : QStringLiteral("0");
  }
  return QString();
}

// An operand with no number, a column or variable that does not parse, or division by zero gives
// an empty optional, which propagates upward through every arithmetic node.
std::optional<Decimal> evaluateNumber(const Node& n, EvalContext& ctx) {
  using Op = Node::Op;
  switch (n.op) {
    case Op::Number: return n.number;
    case Op::Column: return ctx.columnNumber(n.text, n.column);
    case Op::Variable: return Decimal::parse(ctx.variable(n.text));
    case Op::Page: return Decimal::fromInt(ctx.page(), 0);
    case Op::Neg: {
      const auto x = evaluateNumber(*n.a, ctx);
      return x ? std::optional<Decimal>(-*x) : std::nullopt;
    }
    case Op::Add:
    case Op::Sub:
    case Op::Mul:
    case Op::Div: {
      const auto x = evaluateNumber(*n.a, ctx);
      if (!x) return std::nullopt;
      const auto y = evaluateNumber(*n.b, ctx);
      if (!y) return std::nullopt;
      if (n.op == Op::Add) return *x + *y;
      if (n.op == Op::Sub) return *x - *y;
      if (n.op == Op::Mul) return times(*x, *y);
      if (y->isZero()) return std::nullopt;
      // The quotient gets four more decimals than the larger operand scale, capped at kMaxScale.
      // For example, 10/3 with both scales 0 gets scale 4, giving 3.3333.
      return x->div(*y, std::min(Decimal::kMaxScale, std::max(x->scale(), y->scale()) + 4));
    }
    // Comparisons and logic give 1 or 0; aggregates count only when they yield a number. Text,
    // dates and times give no number.
    default: {
      const Value v = evaluate(n, ctx);
      if (v.type == Value::Type::Number) return v.number;
      if (v.type == Value::Type::Bool) return Decimal::fromInt(v.flag ? 1 : 0, 0);
      return std::nullopt;
    }
  }
}

Value evaluate(const Node& n, EvalContext& ctx) {
  using Op = Node::Op;
  switch (n.op) {
    case Op::Number: return Value::ofNumber(n.number);
    case Op::Text: return Value::ofText(n.text);
    case Op::Column: return Value::ofText(ctx.columnText(n.text, n.column), Value::Type::Column);
    case Op::Variable: return Value::ofText(ctx.variable(n.text), Value::Type::Variable);
    case Op::Date:
    case Op::Time: {
      Value v;
      v.type = n.op == Op::Date ? Value::Type::Date : Value::Type::Time;
      v.moment = ctx.now();
      // DATE is today at midnight, while TIME keeps the full current moment.
      if (n.op == Op::Date) v.moment.setTime(QTime(0, 0));
      return v;
    }
    case Op::Page: return Value::ofNumber(Decimal::fromInt(ctx.page(), 0));
    case Op::Sum:
    case Op::Count: return ctx.aggregate(n);
    case Op::Add: {
      // This applies only when the two operands are the bare DATE and TIME words, in either order;
      // the result is a single reading of now as a date-time.
      const bool dateTime = (n.a->op == Op::Date && n.b->op == Op::Time) || (n.a->op == Op::Time && n.b->op == Op::Date);
      if (dateTime) {
        Value v;
        v.type = Value::Type::DateTime;
        v.moment = ctx.now();
        return v;
      }
      if (const auto x = evaluateNumber(n, ctx)) return Value::ofNumber(*x);
      // texts join; a number and a null give null
      const Value x = evaluate(*n.a, ctx);
      // Both operands are evaluated again here, after the numeric attempt above. They are joined
      // when either is a text literal or both are column or variable values, so q.A + 'x' gives
      // "Ax", while a date plus a column gives null.
      const Value y = evaluate(*n.b, ctx);
      if (x.type == Value::Type::Text || y.type == Value::Type::Text || (isTextual(x) && isTextual(y)))
        return Value::ofText(x.display({}) + y.display({}));
      return {};
    }
    case Op::Neg:
    case Op::Sub:
    case Op::Mul:
    case Op::Div: {
      const auto x = evaluateNumber(n, ctx);
      return x ? Value::ofNumber(*x) : Value();
    }
    case Op::Eq:
    case Op::Ne:
    case Op::Lt:
    case Op::Le:
    case Op::Gt:
    case Op::Ge: return compare(n, ctx);
    // && and || stop early, so the right operand is not evaluated once the left one decides the
    // result.
    case Op::And: return Value::ofBool(evaluate(*n.a, ctx).isTrue() && evaluate(*n.b, ctx).isTrue());
    case Op::Or: return Value::ofBool(evaluate(*n.a, ctx).isTrue() || evaluate(*n.b, ctx).isTrue());
    case Op::Not: return Value::ofBool(!evaluate(*n.a, ctx).isTrue());
  }
  return {};
}

// Appends to refs rather than replacing them, so one References object can collect from many
// expressions.
std::unique_ptr<Node> parseExpression(const QString& text, References& refs) { return Parser(text, refs).parse(); }

// ------------------------------------------------------------------ field text

FieldText::FieldText(const QString& source, References& refs) : source_(source) {
  // Text outside brackets collects here until an expression or the end of the source flushes it as
  // a literal part.
  QString literal;
  int i = 0;
  while (i < source.size()) {
    const QChar c = source[i];
    if (c != QLatin1Char('[')) {
      literal += c;
      ++i;
      continue;
    }
    // the matching bracket, skipping quoted parts
    int j = i + 1;
    // Holds the open quote character while inside a quoted part, so a "]" in 'a]b' does not end
    // the expression.
    QChar quote;
    while (j < source.size()) {
      const QChar d = source[j];
      if (!quote.isNull()) {
        if (d == quote) quote = QChar();
      } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
        quote = d;
      } else if (d == QLatin1Char(']')) {
        break;
      }
      ++j;
    }
    // A "[" with no closing "]" outside quotes throws. There is no escape for a literal "[".
    if (j >= source.size())
      throw TemplateError(QStringLiteral("text \"%1\": unclosed bracket").arg(source).toStdString());
    if (!literal.isEmpty()) parts_ << Part{literal, nullptr};
    literal.clear();
    // Records the position of each expression part. For example, "Total: [SUM(q.X)] rub" gives the
    // parts literal, expression, literal, with exprs_ holding {1}.
    exprs_ << int(parts_.size());
    // shared_ptr lets copies of a Part share one tree.
    parts_ << Part{QString(), std::shared_ptr<Node>(parseExpression(source.mid(i + 1, j - i - 1), refs))};
    i = j + 1;
  }
  if (!literal.isEmpty()) parts_ << Part{literal, nullptr};
}

QString FieldText::evaluate(EvalContext& ctx, const DisplayFormat& format) const {
  // Without expressions there is at most one literal part, so it is returned without evaluation.
  if (exprs_.isEmpty()) return parts_.isEmpty() ? QString() : parts_.front().literal;
  QString out;
  for (const Part& p : parts_) {
    if (!p.expr) {
      out += p.literal;
    } else if (p.expr->op == Node::Op::Column && format.isNumber()) {
      // a column under a number format shows its exact value so ("0": a count without decimals)
      const std::optional<Decimal> n = ctx.columnNumber(p.expr->text, p.expr->column);
      // A column that does not convert to a number is shown as its text, unformatted.
      out += n ? format.number(*n) : ctx.columnText(p.expr->text, p.expr->column);
    } else {
      out += printing::evaluate(*p.expr, ctx).display(format);
    }
  }
  return out;
}

}  // namespace tvx::printing
