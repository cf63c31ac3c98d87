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
  // Closes the list and forgets its prepared statement (before its connection goes away).
  void release() { setSql(sql_); }
  bool isOpen() const { return open_; }
  // Re-opens and positions on the row with the same key as the current one (or the first row).
  void refresh();
  // Forgets the statement of every list on `tr` (its connection was lost) while keeping the rows
  // fetched so far: the next open() prepares anew and returns to the row with the key of the
  // current one.
  static void dropStatements(const fb::Transaction& tr);

  // Navigation. `current()` is -1 on an empty list.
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

  // Rows fetched so far and all rows (fetches the rest).
  int fetchedCount() const { return int(rows_.size()); }
  int recordCount();
  bool fetchMore(int count);
  bool allFetched() const { return done_; }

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

 private:
  void fetchAll();
  bool fetchRows(int count, bool announce);
  bool sameValue(const fb::Value& a, const fb::Value& b) const;
  void setCur(int row, bool force = false);
  int findKey(const QVector<fb::Value>& key);  // the row with these key values; -1 when none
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
  QStringList fields_;
  QVector<QVector<fb::Value>> rows_;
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
