/*
 * Holds a list query's fetched rows in one flat value array, width_ values per row, with a current
 * row and signals that let a view follow resets, appends and prepends. A plain list reads forward
 * through stmt_ in batches as the current row nears its last fetched row. A keyset list holds a
 * window of rows in key order: fwd_ reads onward, back_ reads the rows before the window in
 * descending order and they are put in front, and the probe, from, tail and after statements ask
 * the server by key range. Parameters are stored by name and handed to each statement when it is
 * used. Navigation needs open() or reopenOn() first; statements dropped on a lost connection are
 * prepared again at the next open.
 */
#include "data/ListDataSet.h"

#include <algorithm>

namespace tvx {

namespace {
// Rows read per batch on opening and on moving past the last fetched row; a keyset position reads
// half as many before its key.
constexpr int kFetchBatch = 200;

// Every list of the program, so that the statements on a lost connection can be dropped together.
std::vector<ListDataSet*>& allLists() {
  // Each constructor adds its list and each destructor removes it, so dropStatements only reaches
  // lists that still exist.
  static std::vector<ListDataSet*> lists;
  return lists;
}
}  // namespace

ListDataSet::ListDataSet(const QString& name, fb::Transaction& tr, QObject* parent)
    : QObject(parent), name_(name), tr_(tr) {
  allLists().push_back(this);
}

ListDataSet::~ListDataSet() {
  close();
  auto& lists = allLists();
  lists.erase(std::remove(lists.begin(), lists.end(), this), lists.end());
}

void ListDataSet::dropStatements(const fb::Transaction& tr) {
  // Transactions are compared by address, so only lists built on this very transaction object are
  // touched.
  for (ListDataSet* l : allLists())
    if (&l->tr_ == &tr) l->dropStatement();
}

void ListDataSet::dropStatement() {
  // The current row's key values are saved before the statements go, so the next open() can return
  // to that row through positionOnKey.
  if (open_ && cur_ >= 0 && !keyFields_.isEmpty()) {
    restoreKey_.clear();
    for (const QString& k : keyFields_) restoreKey_ << field(k);
  }
  closeCursors();
  for (auto* st : {&stmt_, &fromStmt_, &beforeStmt_, &tailStmt_, &afterStmt_}) st->reset();
  // These pointers refer to the statements just reset, so they must be cleared with them.
  back_ = nullptr;
  fwd_ = nullptr;
  atStart_ = true;
  done_ = true;  // the rows stay on view; there are no more to fetch
}

void ListDataSet::setSql(const QString& sql) {
  // The prepared statement belongs to the old text, so it is released first; an empty keyColumn_
  // makes this a plain list until setKeysetSql sets it again.
  release();
  sql_ = sql;
  keyColumn_.clear();
  keyField_.clear();
}

void ListDataSet::setKeysetSql(const QString& select, const QString& where, const QString& keyColumn,
                               const QString& keyField) {
  // For example, select "select * from T", where "A = 1" and key column "ID" give "select * from T
  // where (A = 1) order by ID"; the parentheses keep an or in the condition from binding with
  // anything appended.
  setSql(select + (where.isEmpty() ? QString() : QStringLiteral(" where (") + where + QStringLiteral(")")) +
         QStringLiteral(" order by ") + keyColumn);
  keysetSelect_ = select;
  keysetWhere_ = where;
  keyColumn_ = keyColumn;
  keyField_ = keyField.toUpper();
  // A keyset list identifies rows by its key field alone, replacing any earlier setKeyFields.
  keyFields_ = {keyField_};
}

void ListDataSet::release() {
  close();
  fwd_ = back_ = nullptr;
  for (auto* st : {&stmt_, &fromStmt_, &beforeStmt_, &tailStmt_, &probeStmt_, &afterStmt_}) st->reset();
}

// Prepares on first use and keeps the statement; every stored parameter the statement declares is
// applied on each call, so a value changed since is used. Callers set KEYSET_KEY afterwards.
fb::Statement& ListDataSet::variant(std::unique_ptr<fb::Statement>& stmt, const QString& sql) {
  if (!stmt) stmt = std::make_unique<fb::Statement>(tr_, sql);
  for (const auto& p : params_)
    if (stmt->hasParam(p.first)) stmt->setParam(p.first, p.second);
  return *stmt;
}

void ListDataSet::setParam(const QString& name, const fb::Value& v) {
  // Names match without regard to case, so "id" and "ID" are one parameter and the first spelling
  // given is kept.
  for (auto& p : params_)
    if (p.first.compare(name, Qt::CaseInsensitive) == 0) {
      p.second = v;
      return;
    }
  params_.append({name, v});
}

fb::Value ListDataSet::param(const QString& name) const {
  for (const auto& p : params_)
    if (p.first.compare(name, Qt::CaseInsensitive) == 0) return p.second;
  return {};
}

void ListDataSet::addComputedField(const QString& name, Compute compute) {
  // Stored upper case to match fieldIndex, which upper-cases the name it looks up.
  computed_.append({name.toUpper(), std::move(compute)});
}

void ListDataSet::clearComputedFields() { computed_.clear(); }

void ListDataSet::open() {
  emit aboutToReset();
  closeCursors();
  clearRows();
  open_ = false;
  atStart_ = true;
  back_ = nullptr;
  try {
    if (!stmt_) stmt_ = std::make_unique<fb::Statement>(tr_, sql_);
    for (const auto& p : params_)
      if (stmt_->hasParam(p.first)) stmt_->setParam(p.first, p.second);
    if (beforeOpen_) beforeOpen_();
    stmt_->open();
  } catch (...) {
    done_ = true;
    bof_ = eof_ = true;
    emit reopened();
    setCur(-1, true);
    throw;
  }
  takeFields(*stmt_);
  fwd_ = stmt_.get();
  done_ = false;
  open_ = true;
  // The first batch is not announced: reopened() covers every row present.
  fetchRows(kFetchBatch, false);
  cur_ = -1;
  bof_ = eof_ = count_ == 0;
  emit reopened();
  setCur(count_ == 0 ? -1 : 0, true);
  // The saved key is cleared before positioning, so it is used only once.
  if (!restoreKey_.isEmpty()) {
    const QVector<fb::Value> key = restoreKey_;
    restoreKey_.clear();
    positionOnKey(key);
  }
}

void ListDataSet::positionOnKey(const QVector<fb::Value>& key) {
  // A key whose size differs from the key fields positions nothing; the first row stays current.
  if (key.isEmpty() || key.size() != keyFields_.size()) return;
  if (isKeyset()) {
    locate(keyField_, key.front());
    return;
  }
  // find the row with the same key
  for (int r = 0;; ++r) {
    // Fetches batches until row r exists or nothing is left, so the search may read the whole
    // list.
    while (r >= count_ && fetchMore(kFetchBatch)) {
    }
    if (r >= count_) break;
    bool same = true;
    for (int i = 0; i < keyFields_.size() && same; ++i) same = sameValue(value(r, keyFields_[i]), key[i]);
    if (same) {
      setCur(r);
      return;
    }
  }
}

void ListDataSet::takeFields(const fb::Statement& st) {
  fields_ = st.fieldNames();
  // Computed names follow the SQL columns in the order compute() fills them.
  for (const auto& c : computed_) fields_ << c.first;
  width_ = int(fields_.size());
}

void ListDataSet::reopenOn(const fb::Value& key, Otherwise otherwise) {
  // A null key, one whose text is empty, or a list without key fields counts as no key.
  const bool hasKey = !key.isNull() && !key.toString().isEmpty() && !keyFields_.isEmpty();
  setNotify(false);
  try {
    bool found = false;
    if (isKeyset()) {
      // keysetLocate and keysetLast do not pass through open(), so the look-up callback is called
      // here.
      if (beforeOpen_) beforeOpen_();
      if (hasKey) found = keysetLocate(key);
      if (!found && otherwise == Otherwise::Last) {
        keysetLast();
        found = true;
      }
    }
    // A plain list, or a keyset key not found with Otherwise::First, takes a full open and then a
    // locate, falling back to the first or last row.
    if (!found) {
      open();
      if (!hasKey || !locate(keyFields_.front(), key)) {
        if (otherwise == Otherwise::Last) last();
        else first();
      }
    }
  } catch (...) {
    setNotify(true);
    throw;
  }
  setNotify(true);
}

void ListDataSet::setNotify(bool on) {
  notify_ = on;
  // pending_ was set by setCur while announcements were off; one currentChanged reports the final
  // row.
  if (on && pending_) {
    pending_ = false;
    emit currentChanged(cur_);
  }
}

void ListDataSet::clearRows() {
  cells_ = QVector<fb::Value>();
  count_ = 0;
}

void ListDataSet::closeCursors() {
  // Closes the cursors but keeps the statements prepared for the next open; release() is what
  // frees them.
  for (auto* st : {&stmt_, &fromStmt_, &beforeStmt_, &tailStmt_, &afterStmt_})
    if (*st) (*st)->close();
}

void ListDataSet::close() {
  emit aboutToReset();
  closeCursors();
  clearRows();
  atStart_ = true;
  back_ = nullptr;
  open_ = false;
  done_ = true;
  cur_ = -1;
  bof_ = eof_ = true;
  // An explicit close discards a position saved after a lost connection.
  restoreKey_.clear();
  emit reopened();
}

void ListDataSet::refresh() {
  QVector<fb::Value> key;
  // With no current row the key stays empty and positionOnKey leaves the first row current.
  if (cur_ >= 0)
    for (const QString& k : keyFields_) key << field(k);
  open();
  positionOnKey(key);
}

bool ListDataSet::fetchMore(int count) { return fetchRows(count, true); }

bool ListDataSet::fetchRows(int count, bool announce) {
  if (!open_ || done_) return false;
  // Rows are decoded straight into their place at the end of the storage; the announcement
  // comes after, for the rows that arrived.
  const int first = count_;
  QVector<fb::Value> scratch;
  int got = 0;
  while (got < count) {
    // Grows by half again in whole rows: with 100 rows held at width 5 (500 cells), the 101st row
    // asks for max(101, 150) = 150 rows, 750 cells.
    if (cells_.size() < qsizetype(count_ + got + 1) * width_) {
      // grow by half again, as the list would, but in whole rows
      const qsizetype want = std::max<qsizetype>(qsizetype(count_ + got + 1), qsizetype(count_ + got) * 3 / 2);
      cells_.resize(want * width_);
    }
    // The pointer is taken after any resize, which may move the storage.
    fb::Value* dest = cells_.data() + qsizetype(count_ + got) * width_;
    // The SQL columns are decoded straight into the row's slots; false means the cursor has no
    // more rows.
    if (!fwd_->fetchInto(dest)) {
      done_ = true;
      fwd_->close();
      break;
    }
    compute(dest, scratch);
    ++got;
  }
  if (done_) {
    // the list is complete: give back the room kept for rows that will not come
    cells_.resize(qsizetype(count_ + got) * width_);
    cells_.squeeze();
  }
  if (got == 0) return false;
  // The range is announced before count_ grows, so a view sees rows first..first+got-1 arrive only
  // after the notice.
  if (announce) emit aboutToAppend(first, first + got - 1);
  count_ += got;
  if (announce) emit appended();
  return true;
}

void ListDataSet::compute(fb::Value* row, QVector<fb::Value>& scratch) {
  if (computed_.isEmpty()) return;
  const int sqlWidth = width_ - int(computed_.size());
  // The compute functions see the SQL values plus the computed values before theirs, so a computed
  // field can read an earlier one by position.
  scratch = QVector<fb::Value>(row, row + sqlWidth);
  for (int c = 0; c < computed_.size(); ++c) {
    fb::Value v = computed_[c].second(*this, scratch);
    scratch.append(v);
    row[sqlWidth + c] = std::move(v);
  }
}

int ListDataSet::fetchBefore(int count) { return fetchBeforeRows(count, true); }

int ListDataSet::fetchBeforeRows(int count, bool announce) {
  // Only a keyset list ever clears atStart_, so a plain list gets 0 here.
  if (!open_ || atStart_ || count <= 0) return 0;
  if (!back_) {
    // the rows before the window, nearest first
    fb::Statement& st = variant(beforeStmt_, keysetSelect_ + QStringLiteral(" where ") + rangeWhere(QStringLiteral(" < ")) +
                                                 QStringLiteral(" order by ") + keyColumn_ + QStringLiteral(" desc"));
    // The key of the window's first row: the statement returns the rows strictly before it.
    st.setParam(QStringLiteral("KEYSET_KEY"), value(0, keyField_));
    st.open();
    back_ = &st;
  }
  // A separate buffer, because the rows come nearest first and must be reversed before insertion.
  QVector<fb::Value> batch;
  QVector<fb::Value> scratch;
  int got = 0;
  while (got < count) {
    batch.resize(qsizetype(got + 1) * width_);
    fb::Value* dest = batch.data() + qsizetype(got) * width_;
    // The descending cursor is exhausted: the window now begins at the list's first row.
    if (!back_->fetchInto(dest)) {
      back_->close();
      back_ = nullptr;
      atStart_ = true;
      break;
    }
    compute(dest, scratch);
    ++got;
  }
  if (got == 0) {
    if (atStart_ && cur_ == 0) bof_ = true;
    return 0;
  }
  if (announce) emit aboutToPrepend(got);
  // the batch came nearest first: it goes in front in the list's order
  cells_.insert(0, qsizetype(got) * width_, fb::Value());
  for (int r = 0; r < got; ++r)
    std::move(batch.begin() + qsizetype(got - 1 - r) * width_, batch.begin() + qsizetype(got - r) * width_,
              cells_.begin() + qsizetype(r) * width_);
  count_ += got;
  // The current index shifts by the rows inserted, so it still points at the same record.
  if (cur_ >= 0) cur_ += got;
  if (announce) emit prepended();
  return got;
}

QString ListDataSet::rangeWhere(const QString& op) const {
  // For example, where "A = 1", key column "ID" and op " < " give "(A = 1) and ID < :KEYSET_KEY".
  return (keysetWhere_.isEmpty() ? QString() : QStringLiteral("(") + keysetWhere_ + QStringLiteral(") and ")) +
         keyColumn_ + op + QStringLiteral(":KEYSET_KEY");
}

void ListDataSet::fetchAll() {
  // Reads forward to the end, then backward to the start; for a keyset list that is every row.
  while (fetchMore(1000)) {
  }
  while (fetchBefore(1000) > 0) {
  }
}

bool ListDataSet::keysetLocate(const fb::Value& key) {
  // Is the key there at all? Then the window starts at it, with some rows before it.
  fb::Statement& probe = variant(probeStmt_, keysetSelect_ + QStringLiteral(" where ") + rangeWhere(QStringLiteral(" = ")));
  probe.setParam(QStringLiteral("KEYSET_KEY"), key);
  // Only tells whether the key exists now; an absent key leaves the list untouched.
  probe.execute();
  if (!probe.hasRow()) return false;
  fb::Statement& from = variant(fromStmt_, keysetSelect_ + QStringLiteral(" where ") + rangeWhere(QStringLiteral(" >= ")) +
                                               QStringLiteral(" order by ") + keyColumn_);
  from.setParam(QStringLiteral("KEYSET_KEY"), key);
  emit aboutToReset();
  closeCursors();
  clearRows();
  back_ = nullptr;
  atStart_ = false;
  done_ = false;
  try {
    from.open();
    takeFields(from);
    open_ = true;
    fwd_ = &from;
    fetchRows(kFetchBatch, false);
    // Up to 100 rows are read before the key: with all 100 found the key row sits at index 100,
    // and with only 30 before the start it sits at index 30.
    const int before = count_ > 0 ? fetchBeforeRows(kFetchBatch / 2, false) : 0;
    // The key row vanished between the probe and the read: an empty window is at the start.
    if (count_ == 0) atStart_ = true;
    emit reopened();
    setCur(count_ == 0 ? -1 : std::min(before, count_ - 1), true);
  } catch (...) {
    clearRows();
    atStart_ = done_ = true;
    emit reopened();
    setCur(-1, true);
    throw;
  }
  return count_ > 0;
}

bool ListDataSet::keysetLast() {
  // The last rows, read backwards from the end; the rest comes as the rows before the window.
  fb::Statement& tail = variant(tailStmt_, keysetSelect_ +
                                               (keysetWhere_.isEmpty() ? QString() : QStringLiteral(" where (") + keysetWhere_ + QStringLiteral(")")) +
                                               QStringLiteral(" order by ") + keyColumn_ + QStringLiteral(" desc"));
  emit aboutToReset();
  closeCursors();
  clearRows();
  // Nothing lies after the last row; the tail is read through back_ and reversed into key order by
  // fetchBeforeRows.
  done_ = true;
  atStart_ = false;
  try {
    tail.open();
    takeFields(tail);
    open_ = true;
    back_ = &tail;
    fetchBeforeRows(kFetchBatch, false);
  } catch (...) {
    back_ = nullptr;
    atStart_ = true;
    emit reopened();
    setCur(-1, true);
    throw;
  }
  emit reopened();
  setCur(count_ - 1, true);
  return count_ > 0;
}

int ListDataSet::recordCount() {
  fetchAll();
  return count_;
}

bool ListDataSet::isEmpty() { return count_ == 0; }

void ListDataSet::setCur(int row, bool force) {
  // force announces even an unchanged index, as after the rows were replaced.
  const bool changed = row != cur_ || force;
  cur_ = row;
  if (row < 0) {
    bof_ = eof_ = true;
  } else {
    bof_ = row == 0 && atStart_;
    // Reaching the last fetched row reads the next batch, so eof_ only holds when the row really
    // is the last.
    if (row == count_ - 1 && !done_) fetchMore(kFetchBatch);
    eof_ = done_ && row == count_ - 1;
  }
  if (changed && notify_) emit currentChanged(cur_);
  else if (changed) pending_ = true;
}

bool ListDataSet::setCurrent(int row) {
  while (row >= count_ && fetchMore(kFetchBatch)) {
  }
  if (row < 0 || row >= count_) return false;
  setCur(row);
  return true;
}

bool ListDataSet::first() {
  // A keyset list reads its first rows again: a row another workstation (or this one) has added
  // since the list was read may now come first. Any other list begins again at its first row
  // when its window is away from the start.
  if ((isKeyset() && open_) || !atStart_) open();
  return setCurrent(0);
}

bool ListDataSet::prior() {
  // Forgetting atStart_ and back_ makes fetchBefore ask for keys below the first row; finding none
  // sets atStart_ again.
  if (cur_ == 0 && isKeyset() && open_ && atStart_) {
    // at the first row read: rows added since with a smaller key come before it
    atStart_ = false;
    back_ = nullptr;
  }
  if (cur_ == 0 && !atStart_) fetchBefore(kFetchBatch);
  if (cur_ <= 0) {
    bof_ = true;
    return false;
  }
  setCur(cur_ - 1);
  return true;
}

bool ListDataSet::next() {
  if (cur_ < 0) return false;
  // First the rest of the current cursor, then, for a keyset list, rows added after the end was
  // read.
  if (cur_ + 1 >= count_ && !fetchMore(kFetchBatch) && !fetchAfter()) {
    eof_ = true;
    return false;
  }
  setCur(cur_ + 1);
  return true;
}

bool ListDataSet::fetchAfter() {
  // The rows after the last one read, added since the list read its end.
  if (!isKeyset() || !open_ || !done_ || count_ == 0) return false;
  fb::Statement& after = variant(afterStmt_, keysetSelect_ + QStringLiteral(" where ") + rangeWhere(QStringLiteral(" > ")) +
                                                 QStringLiteral(" order by ") + keyColumn_);
  // Rows with a key above the last row held.
  after.setParam(QStringLiteral("KEYSET_KEY"), value(count_ - 1, keyField_));
  after.open();
  fwd_ = &after;
  done_ = false;
  return fetchRows(kFetchBatch, true);
}

bool ListDataSet::last() {
  // A keyset list reads its last rows from the server, so that the rows added since the list
  // read its end are there.
  if (isKeyset() && open_) return keysetLast();
  // A plain or closed list reads every row to find its last.
  while (fetchMore(1000)) {
  }
  if (count_ == 0) return false;
  setCur(count_ - 1);
  return true;
}

bool ListDataSet::sameValue(const fb::Value& a, const fb::Value& b) const {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  const auto& da = a.data();
  if (std::holds_alternative<QString>(da)) return a.toString() == b.toString();
  if (std::holds_alternative<qint64>(da)) {
    try {
      // When the other value cannot convert, the two count as different.
      return a.toInt() == b.toInt();
    } catch (const fb::Error&) {
      return false;
    }
  }
  if (std::holds_alternative<Decimal>(da)) return a.toDecimal(9) == b.toDecimal(9);
  if (std::holds_alternative<QDate>(da)) return a.toDate() == b.toDate();
  return a.toString() == b.toString();
}

bool ListDataSet::locate(const QString& field, const fb::Value& value) {
  const int c = fieldIndex(field);
  if (c < 0) return false;
  if (isKeyset() && fields_[c] == keyField_) {
    // the rows at hand first, then the server
    for (int r = 0; r < count_; ++r)
      if (sameValue(cells_[qsizetype(r) * width_ + c], value)) {
        setCur(r);
        return true;
      }
    // then the server, also when every row of the list has been read: the row may have been
    // added since
    if (!open_ || value.isNull()) return false;
    return keysetLocate(value);
  }
  // Every row before the window is read first, so the first match in list order is found.
  while (fetchBefore(1000) > 0) {
  }
  for (int r = 0;; ++r) {
    while (r >= count_ && fetchMore(1000)) {
    }
    if (r >= count_) return false;
    if (sameValue(cells_[qsizetype(r) * width_ + c], value)) {
      setCur(r);
      return true;
    }
  }
}

bool ListDataSet::locateKey(const fb::Value& key) {
  if (keyFields_.isEmpty()) return false;
  // The probe keeps a row deleted on the server but still held here from being found; false keeps
  // the position.
  if (!isKeyset() || !open_ || key.isNull()) return locate(keyFields_.front(), key);
  fb::Statement& probe = variant(probeStmt_, keysetSelect_ + QStringLiteral(" where ") + rangeWhere(QStringLiteral(" = ")));
  probe.setParam(QStringLiteral("KEYSET_KEY"), key);
  probe.execute();
  if (!probe.hasRow()) return false;
  return locate(keyField_, key);
}

// The name is upper-cased before the look-up, so only a field stored in upper case can be found.
int ListDataSet::fieldIndex(const QString& name) const { return int(fields_.indexOf(name.toUpper())); }

fb::Value ListDataSet::field(const QString& name) const { return value(cur_, name); }

fb::Value ListDataSet::value(int row, int column) const {
  // An out-of-range row or column, such as row -1 with no current row, gives a default-constructed
  // value.
  if (row < 0 || row >= count_ || column < 0 || column >= width_) return {};
  return cells_[qsizetype(row) * width_ + column];
}

fb::Value ListDataSet::value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

}  // namespace tvx
