#pragma once
// Calls one stored procedure (or runs a few PSQL statements) for many rows with a batch of rows
// per round trip: the rows of a batch travel as the inputs of one EXECUTE BLOCK that runs the
// procedure once per row, in order, on the caller's transaction. For work tables and imports,
// where one call per row would spend most of its time on the network.
#include <QString>
#include <QStringList>
#include <QVector>
#include <memory>

#include "data/fb/Fb.h"

namespace tvx::fb {

class ProcedureBatch {
 public:
  // inputs: the procedure's inputs in its own order, each with its SQL type, e.g.
  // {"INTEGER", "VARCHAR(10)", "NUMERIC(18,2)"}. rowsPerBatch keeps a statement well under the
  // server's limits on text and message size.
  ProcedureBatch(Transaction& tr, QString procedure, QStringList inputTypes, int rowsPerBatch = 100);
  // The same with PSQL statements run for each row in place of a procedure call: the row's inputs
  // are {0}, {1}, ... in the order of inputTypes, e.g.
  // "INSERT INTO T (A, B) VALUES ({0}, {1}); INSERT INTO U (A) VALUES ({0});". Each statement
  // ends with ";". The server takes at most 255 tables named in one block (each INSERT, UPDATE
  // or SELECT names one or more): rowsPerBatch must keep within that.
  static ProcedureBatch statements(Transaction& tr, QString rowStatements, QStringList inputTypes,
                                   int rowsPerBatch = 100);
  ~ProcedureBatch();
  ProcedureBatch(const ProcedureBatch&) = delete;
  ProcedureBatch& operator=(const ProcedureBatch&) = delete;

  // Queues one call; runs the batch when it is full. Throws fb::Error from the server.
  void add(QVector<Value> inputs);
  // Runs what is queued. Call it before reading what the calls wrote.
  void flush();
  int pending() const { return int(rows_.size()); }

 private:
  ProcedureBatch(Transaction& tr, QString label, QString rowStatements, QStringList inputTypes, int rowsPerBatch);
  QString blockSql(int rows) const;
  void run(int rows);

  Transaction& tr_;
  QString label_;          // the procedure's name, or the statements', for messages
  QString rowStatements_;  // the PSQL of one row, inputs {0}, {1}, ...
  QStringList types_;
  int rowsPerBatch_;
  QVector<QVector<Value>> rows_;
  std::unique_ptr<Statement> full_;  // prepared once for full batches
};

}  // namespace tvx::fb
