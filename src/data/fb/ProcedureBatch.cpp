#include "data/fb/ProcedureBatch.h"

#include <QScopeGuard>

namespace tvx::fb {

namespace {
// "EXECUTE PROCEDURE X ({0}, {1}, ...);" for a procedure of n inputs
QString procedureCall(const QString& procedure, qsizetype inputs) {
  QStringList args;
  for (qsizetype c = 0; c < inputs; ++c) args << QStringLiteral("{%1}").arg(c);
  return QStringLiteral("EXECUTE PROCEDURE ") + procedure + QStringLiteral(" (") + args.join(QLatin1Char(',')) +
         QStringLiteral(");");
}
}  // namespace

ProcedureBatch::ProcedureBatch(Transaction& tr, QString procedure, QStringList inputTypes, int rowsPerBatch)
    : ProcedureBatch(tr, procedure, procedureCall(procedure, inputTypes.size()), inputTypes, rowsPerBatch) {}

ProcedureBatch::ProcedureBatch(Transaction& tr, QString label, QString rowStatements, QStringList inputTypes,
                               int rowsPerBatch)
    : tr_(tr),
      label_(std::move(label)),
      rowStatements_(std::move(rowStatements)),
      types_(std::move(inputTypes)),
      rowsPerBatch_(qMax(1, rowsPerBatch)) {
  rows_.reserve(rowsPerBatch_);
}

ProcedureBatch ProcedureBatch::statements(Transaction& tr, QString rowStatements, QStringList inputTypes,
                                          int rowsPerBatch) {
  const QString label = rowStatements.section(QLatin1Char(';'), 0, 0).simplified();
  return ProcedureBatch(tr, label, std::move(rowStatements), std::move(inputTypes), rowsPerBatch);
}

ProcedureBatch::~ProcedureBatch() = default;

QString ProcedureBatch::blockSql(int rows) const {
  // EXECUTE BLOCK (P0_0 INTEGER = ?, ...) AS BEGIN <the row's statements on P0_0, ...> ... END
  QString decl, body;
  for (int r = 0; r < rows; ++r) {
    QString row = rowStatements_;
    for (qsizetype c = 0; c < types_.size(); ++c) {
      const QString name = QStringLiteral("P%1_%2").arg(r).arg(c);
      // a variable in a DML statement takes its colon; the blank after it keeps the statement class
      // from taking the name for one of its own parameters
      row.replace(QStringLiteral("{%1}").arg(c), QStringLiteral(": ") + name);
      if (!decl.isEmpty()) decl += QLatin1Char(',');
      decl += name + QLatin1Char(' ') + types_[c] + QStringLiteral("=?");
    }
    body += row + QLatin1Char('\n');
  }
  return QStringLiteral("EXECUTE BLOCK (") + decl + QStringLiteral(") AS BEGIN\n") + body + QStringLiteral("END");
}

void ProcedureBatch::run(int rows) {
  std::unique_ptr<Statement> partial;
  Statement* st = nullptr;
  if (rows == rowsPerBatch_) {
    if (!full_) full_ = std::make_unique<Statement>(tr_, blockSql(rows));
    st = full_.get();
  } else {
    partial = std::make_unique<Statement>(tr_, blockSql(rows));
    st = partial.get();
  }
  int index = 0;
  for (int r = 0; r < rows; ++r) {
    const QVector<Value>& row = rows_[r];
    if (row.size() != types_.size())
      throw Error(QStringLiteral("%1: %2 inputs given, %3 expected").arg(label_).arg(row.size()).arg(types_.size()));
    for (const Value& v : row) st->setParam(index++, v);
  }
  st->execute();
}

void ProcedureBatch::add(QVector<Value> inputs) {
  rows_.append(std::move(inputs));
  if (rows_.size() >= rowsPerBatch_) flush();
}

void ProcedureBatch::flush() {
  if (rows_.isEmpty()) return;
  // a failed batch is dropped with the rows it held: the caller's transaction is not usable
  // for this work any more and is rolled back
  const auto clear = qScopeGuard([this] { rows_.clear(); });
  run(int(rows_.size()));
}

}  // namespace tvx::fb
