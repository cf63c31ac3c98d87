#pragma once
// A list query with a current row, on the viewing connection. Rows are fetched as they are
// needed; re-opening keeps the current row by its key.
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>
#include <memory>

#include "data/fb/Fb.h"

namespace tvx {

class ListDataSet : public QObject {
  Q_OBJECT
 public:
  ListDataSet(const QString& name, fb::Transaction& tr, QObject* parent = nullptr);
  ~ListDataSet() override;

  const QString& name() const { return name_; }
  void setSql(const QString& sql);
  const QString& sql() const { return sql_; }
  // A list ordered by one unique key column (`select` has no where or order of its own; `where`
  // may be empty). Such a list holds a window of the ordered rows: positioning on a key, going to
  // the last row and reading the rows before the window are key-range queries on the server
  // (`key >= :k`, `key < :k order by key desc`), so they cost the same anywhere in the list.
  void setKeysetSql(const QString& select, const QString& where, const QString& keyColumn, const QString& keyField);
  bool isKeyset() const { return !keyColumn_.isEmpty(); }
  // Fields whose values identify a row; used to keep the position across a re-open.
  void setKeyFields(const QStringList& fields) { keyFields_ = fields; }
  void setParam(const QString& name, const fb::Value& v);
  fb::Value param(const QString& name) const;

  // A field computed on the client from the row's other fields, once for each fetched row (so a
  // computed value is cached for as long as the list stays open). Appended after the SQL fields.
  using Compute = std::function<fb::Value(const ListDataSet& ds, const QVector<fb::Value>& row)>;
  void addComputedField(const QString& name, Compute compute);
  void clearComputedFields();
  // Called at every open, before the first row is fetched (to build look-up caches).
  void setBeforeOpen(std::function<void()> f) { beforeOpen_ = std::move(f); }

  // While disabled, moving the current row emits no currentChanged; enabling it again announces
  // the current row once when it moved (or the list was re-opened) meanwhile.
  void setNotify(bool on);
  bool notify() const { return notify_; }

  void open();
  void close();
  // Closes the list and forgets its prepared statements (before its connection goes away).
  void release();
  bool isOpen() const { return open_; }
  // Re-opens and positions on the row with the same key as the current one (or the first row).
  void refresh();
  // Forgets the statement of every list on `tr` (its connection was lost) while keeping the rows
  // fetched so far: the next open() prepares anew and returns to the row with the key of the
  // current one.
  static void dropStatements(const fb::Transaction& tr);
  // Re-opens the list on the row whose key field holds `key` (a keyset list goes straight there
  // without reading the rows before it), or on its first or last row when there is no such row;
  // announces the current row once.
  enum class Otherwise { First, Last };
  void reopenOn(const fb::Value& key, Otherwise otherwise = Otherwise::First);

  // Navigation. `current()` is -1 on an empty list. A keyset list asks the server at its ends
  // (first, last, next after the last row read, prior before the first) and when a key is not
  // among the rows read, so that a row committed since it was read is found.
  bool first();
  bool prior();
  bool next();
  bool last();
  bool bof() const { return bof_; }
  bool eof() const { return eof_; }
  bool isEmpty();
  int current() const { return cur_; }
  bool setCurrent(int row);

  // Positions on the first row whose field equals the value; false (position kept) when none.
  bool locate(const QString& field, const fb::Value& value);
  // Positions on the row with this key as the server has it now: a keyset list asks the server
  // first, so a row deleted since it was read is not found and one added since is.
  bool locateKey(const fb::Value& key);

  // Rows fetched so far and all rows (fetches the rest).
  int fetchedCount() const { return count_; }
  int recordCount();
  bool fetchMore(int count);
  bool allFetched() const { return done_ && atStart_; }
  // Rows after the fetched ones all read (the last row is among them).
  bool endFetched() const { return done_; }
  // Rows before the window: a keyset list positioned away from its start has some. Reading them
  // puts them in front (announced by aboutToPrepend/prepended); the current row keeps its
  // record. Gives the number of rows put in front.
  bool canFetchBefore() const { return open_ && !atStart_; }
  int fetchBefore(int count);

  const QStringList& fieldNames() const { return fields_; }
  int fieldIndex(const QString& name) const;
  // Field of the current row (null when there is none).
  fb::Value field(const QString& name) const;
  fb::Value value(int row, int column) const;
  fb::Value value(int row, const QString& field) const;

 signals:
  void currentChanged(int row);
  void aboutToReset();   // the rows are about to be replaced (open, close)
  void reopened();       // rows replaced; the current row is set
  void aboutToAppend(int first, int last);
  void appended();
  void aboutToPrepend(int count);
  void prepended();

 private:
  void fetchAll();
  void clearRows();
  fb::Statement& variant(std::unique_ptr<fb::Statement>& stmt, const QString& sql);
  void closeCursors();
  void compute(fb::Value* row, QVector<fb::Value>& scratch);
  int fetchBeforeRows(int count, bool announce);
  QString rangeWhere(const QString& op) const;
  bool keysetLocate(const fb::Value& key);
  void takeFields(const fb::Statement& st);
  bool keysetLast();
  bool fetchAfter();
  bool fetchRows(int count, bool announce);
  bool sameValue(const fb::Value& a, const fb::Value& b) const;
  void setCur(int row, bool force = false);
  void positionOnKey(const QVector<fb::Value>& key);  // onto the row with these key values, when there is one
  void dropStatement();

  QString name_;
  fb::Transaction& tr_;
  QString sql_;
  QStringList keyFields_;
  QVector<QPair<QString, fb::Value>> params_;
  QVector<QPair<QString, Compute>> computed_;
  std::function<void()> beforeOpen_;
  bool notify_ = true;
  bool pending_ = false;
  std::unique_ptr<fb::Statement> stmt_;
  // keyset lists: the key, the statements of the ranges, the cursor that fetches forward
  QString keyColumn_;
  QString keyField_;
  QString keysetSelect_;
  QString keysetWhere_;
  std::unique_ptr<fb::Statement> fromStmt_;    // key >= :k in key order
  std::unique_ptr<fb::Statement> beforeStmt_;  // key < :k, descending
  std::unique_ptr<fb::Statement> tailStmt_;    // the whole list, descending
  std::unique_ptr<fb::Statement> probeStmt_;   // key = :k
  std::unique_ptr<fb::Statement> afterStmt_;   // key > :k in key order: rows added after the end
  fb::Statement* fwd_ = nullptr;
  fb::Statement* back_ = nullptr;
  bool atStart_ = true;   // the window begins with the list's first row
  bool backDone_ = true;  // the descending cursor has given its last row
  QStringList fields_;
  // The fetched rows one after another, `fields_.size()` values each: one allocation for the
  // whole list rather than one per row.
  QVector<fb::Value> cells_;
  int width_ = 0;
  int count_ = 0;
  bool open_ = false;
  bool done_ = true;
  int cur_ = -1;
  bool bof_ = true;
  bool eof_ = true;
  QVector<fb::Value> restoreKey_;  // where the next open() returns to, after a lost connection
};

// Re-opens a list without announcing every intermediate row, positions it with `position`, then
// announces the current row once.
template <class Position>
void reopenAt(ListDataSet& ds, Position&& position) {
  ds.setNotify(false);
  try {
    ds.open();
    position();
  } catch (...) {
    ds.setNotify(true);
    throw;
  }
  ds.setNotify(true);
}

// The current row's key field as text (empty when there is no current row).
inline QString currentKey(const ListDataSet& ds, const char* field) { return ds.field(QLatin1String(field)).toString(); }

}  // namespace tvx
