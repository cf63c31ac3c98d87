#include "data/ListDataSet.h"

#include <algorithm>

namespace tvx {

namespace {
constexpr int kFetchBatch = 200;

// Every list of the program, so that the statements on a lost connection can be dropped together.
std::vector<ListDataSet*>& allLists() {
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
  for (ListDataSet* l : allLists())
    if (&l->tr_ == &tr) l->dropStatement();
}

void ListDataSet::dropStatement() {
  if (open_ && cur_ >= 0 && !keyFields_.isEmpty()) {
    restoreKey_.clear();
    for (const QString& k : keyFields_) restoreKey_ << field(k);
  }
  if (stmt_) stmt_->close();
  stmt_.reset();
  done_ = true;  // the rows stay on view; there are no more to fetch
}

void ListDataSet::setSql(const QString& sql) {
  close();
  sql_ = sql;
  stmt_.reset();
}

void ListDataSet::setParam(const QString& name, const fb::Value& v) {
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
  computed_.append({name.toUpper(), std::move(compute)});
}

void ListDataSet::clearComputedFields() { computed_.clear(); }

void ListDataSet::open() {
  emit aboutToReset();
  if (stmt_) stmt_->close();
  rows_.clear();
  open_ = false;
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
  fields_ = stmt_->fieldNames();
  for (const auto& c : computed_) fields_ << c.first;
  done_ = false;
  open_ = true;
  fetchRows(kFetchBatch, false);
  cur_ = -1;
  bof_ = eof_ = rows_.isEmpty();
  emit reopened();
  int row = rows_.isEmpty() ? -1 : 0;
  if (!restoreKey_.isEmpty()) {
    const int r = findKey(restoreKey_);
    if (r >= 0) row = r;
    restoreKey_.clear();
  }
  setCur(row, true);
}

int ListDataSet::findKey(const QVector<fb::Value>& key) {
  if (key.isEmpty() || key.size() != keyFields_.size()) return -1;
  for (int r = 0;; ++r) {
    while (r >= rows_.size() && fetchMore(kFetchBatch)) {
    }
    if (r >= rows_.size()) return -1;
    bool same = true;
    for (int i = 0; i < keyFields_.size() && same; ++i) same = sameValue(value(r, keyFields_[i]), key[i]);
    if (same) return r;
  }
}

void ListDataSet::setNotify(bool on) {
  notify_ = on;
  if (on && pending_) {
    pending_ = false;
    emit currentChanged(cur_);
  }
}

void ListDataSet::close() {
  emit aboutToReset();
  if (stmt_) stmt_->close();
  rows_.clear();
  open_ = false;
  done_ = true;
  cur_ = -1;
  bof_ = eof_ = true;
  restoreKey_.clear();
  emit reopened();
}

void ListDataSet::refresh() {
  QVector<fb::Value> key;
  if (cur_ >= 0)
    for (const QString& k : keyFields_) key << field(k);
  open();
  const int r = findKey(key);
  if (r >= 0) setCur(r);
}

bool ListDataSet::fetchMore(int count) { return fetchRows(count, true); }

bool ListDataSet::fetchRows(int count, bool announce) {
  if (!open_ || done_) return false;
  QVector<QVector<fb::Value>> batch;
  while (batch.size() < count) {
    if (!stmt_->next()) {
      done_ = true;
      stmt_->close();
      break;
    }
    QVector<fb::Value> row = stmt_->row();
    for (const auto& c : computed_) row.append(c.second(*this, row));
    batch.append(std::move(row));
  }
  if (batch.isEmpty()) return false;
  const int first = int(rows_.size());
  if (announce) emit aboutToAppend(first, first + int(batch.size()) - 1);
  rows_ += batch;
  if (announce) emit appended();
  return true;
}

void ListDataSet::fetchAll() {
  while (fetchMore(1000)) {
  }
}

int ListDataSet::recordCount() {
  fetchAll();
  return int(rows_.size());
}

bool ListDataSet::isEmpty() { return rows_.isEmpty(); }

void ListDataSet::setCur(int row, bool force) {
  const bool changed = row != cur_ || force;
  cur_ = row;
  if (row < 0) {
    bof_ = eof_ = true;
  } else {
    bof_ = row == 0;
    if (row == rows_.size() - 1 && !done_) fetchMore(kFetchBatch);
    eof_ = done_ && row == rows_.size() - 1;
  }
  if (changed && notify_) emit currentChanged(cur_);
  else if (changed) pending_ = true;
}

bool ListDataSet::setCurrent(int row) {
  while (row >= rows_.size() && fetchMore(kFetchBatch)) {
  }
  if (row < 0 || row >= rows_.size()) return false;
  setCur(row);
  return true;
}

bool ListDataSet::first() { return setCurrent(0); }

bool ListDataSet::prior() {
  if (cur_ <= 0) {
    bof_ = true;
    return false;
  }
  setCur(cur_ - 1);
  return true;
}

bool ListDataSet::next() {
  if (cur_ < 0) return false;
  if (cur_ + 1 >= rows_.size() && !fetchMore(kFetchBatch)) {
    eof_ = true;
    return false;
  }
  setCur(cur_ + 1);
  return true;
}

bool ListDataSet::last() {
  fetchAll();
  if (rows_.isEmpty()) return false;
  setCur(int(rows_.size()) - 1);
  return true;
}

bool ListDataSet::sameValue(const fb::Value& a, const fb::Value& b) const {
  if (a.isNull() || b.isNull()) return a.isNull() && b.isNull();
  const auto& da = a.data();
  if (std::holds_alternative<QString>(da)) return a.toString() == b.toString();
  if (std::holds_alternative<qint64>(da)) {
    try {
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
  for (int r = 0;; ++r) {
    while (r >= rows_.size() && fetchMore(1000)) {
    }
    if (r >= rows_.size()) return false;
    if (sameValue(rows_[r][c], value)) {
      setCur(r);
      return true;
    }
  }
}

int ListDataSet::fieldIndex(const QString& name) const { return int(fields_.indexOf(name.toUpper())); }

fb::Value ListDataSet::field(const QString& name) const { return value(cur_, name); }

fb::Value ListDataSet::value(int row, int column) const {
  if (row < 0 || row >= rows_.size() || column < 0 || column >= fields_.size()) return {};
  return rows_[row][column];
}

fb::Value ListDataSet::value(int row, const QString& field) const { return value(row, fieldIndex(field)); }

}  // namespace tvx
