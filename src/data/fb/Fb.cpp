// src/data/fb: the thin client over libfbclient (attachment, transaction, statement, procedure
// caller, script runner). It includes src/util only.
//
// This file: the client itself.
#include "data/fb/Fb.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QStringDecoder>
#include <QThread>
#include <QStringEncoder>
#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <string>

#include <sys/stat.h>
#include <unistd.h>

using namespace Firebird;

namespace tvx::fb {

namespace {

// The embedded engine keeps its lock files in /tmp/firebird. Where a Firebird server is installed
// too, that folder belongs to the server's account (firebird:firebird, 0770), and any other user's
// embedded engine then fails with "Permission denied". Such a user's engine keeps its locks in a
// folder of the user's own instead: every process of the user finds the same one.
void useUsableLockFolder() {
  // An existing FIREBIRD_LOCK is left as it is.
  if (std::getenv("FIREBIRD_LOCK")) return;
  const char* shared = "/tmp/firebird";
  struct stat st {};
  // Another folder is chosen only when /tmp/firebird exists and this process lacks read, write or
  // search access to it. If the folder is missing or usable, the default stays.
  if (::stat(shared, &st) != 0 || ::access(shared, R_OK | W_OK | X_OK) == 0) return;
  // The shared name plus the user id, so uid 1000 gives /tmp/firebird-1000, which every process of
  // that user finds.
  const std::string own = std::string(shared) + "-" + std::to_string(::getuid());
  ::mkdir(own.c_str(), 0700);
  // only a real folder of this user's, never a link or someone else's folder planted there
  if (::lstat(own.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::getuid())
    ::setenv("FIREBIRD_LOCK", (own + "/").c_str(), 1);
}

IMaster* master() {
  // The static initializer runs once, so the lock folder is settled before the client library's
  // master interface is first obtained.
  static IMaster* m = [] {
    useUsableLockFolder();
    return fb_get_master_interface();
  }();
  return m;
}

// One status object per call; released when the call ends.
struct Status {
  // Each Status has a fresh status object whose wrapper throws FbException on error. The
  // destructor disposes it, so no error state carries over between calls.
  Status() : st(master()->getStatus()), w(st) {}
  ~Status() { w.dispose(); }
  IStatus* st;
  ThrowStatusWrapper w;
};

Error toError(const FbException& e) {
  IStatus* s = e.getStatus();
  // The message is cut to fit in 2047 bytes, and the last byte stays zero as a terminator.
  char buf[2048] = {0};
  master()->getUtilInterface()->formatStatus(buf, sizeof buf - 1, s);
  std::vector<long> codes;
  const intptr_t* v = s->getErrors();
  int sqlCode = 0;
  if (v) {
    sqlCode = int(isc_sqlcode(reinterpret_cast<const ISC_STATUS*>(v)));
    // Status vector: clusters of (kind, value[, ...]); isc_arg_gds carries the error codes.
    for (const intptr_t* p = v; *p != isc_arg_end;) {
      const intptr_t kind = *p++;
      // An error-code cluster adds its value to codes. A counted string takes two more slots, for
      // its length and its pointer, and any other kind takes one.
      if (kind == isc_arg_gds) codes.push_back(long(*p++));
      else if (kind == isc_arg_cstring) p += 2;
      else p += 1;
    }
  }
  return Error(QString::fromLocal8Bit(buf).trimmed(), std::move(codes), sqlCode);
}

template <class F>
auto guarded(F&& f) -> decltype(f(std::declval<ThrowStatusWrapper*>())) {
  // Runs f with a fresh status wrapper and turns an FbException into Error, which carries the
  // text, the error codes and the SQL code. Other exceptions pass through unchanged.
  Status s;
  try {
    return f(&s.w);
  } catch (const FbException& e) {
    throw toError(e);
  }
}

// A call on an attachment: a lost connection is told to the attachment before the error is thrown.
template <class F>
auto guardedOn(Attachment& att, F&& f) -> decltype(f(std::declval<ThrowStatusWrapper*>())) {
  Status s;
  try {
    return f(&s.w);
  } catch (const FbException& e) {
    Error err = toError(e);
    // The attachment is marked lost and its handler runs before the throw, so this happens even
    // when the caller catches and ignores the error.
    if (err.isConnectionLost()) att.noteLost(err);
    throw err;
  }
}

// Firebird dates count days from 17.11.1858, which is Julian day 2400001.
constexpr qint64 kDateBase = 2400001;

// The characters of the 256 WIN1251 bytes, decoded once for the whole program.
const char16_t* win1251Table() {
  static const std::array<char16_t, 256> table = [] {
    std::array<char16_t, 256> t{};
    QByteArray bytes(256, Qt::Uninitialized);
    for (int i = 0; i < 256; ++i) bytes[i] = char(i);
    QStringDecoder dec("windows-1251");
    const QString all = dec.decode(bytes);
    // A position beyond the decoded text's end gets the replacement character U+FFFD.
    for (int i = 0; i < 256; ++i) t[size_t(i)] = i < all.size() ? char16_t(all[i].unicode()) : char16_t(0xFFFD);
    return t;
  }();
  return table.data();
}

unsigned charsetId(const QString& name) {
  // Matching is case-insensitive. Names other than the three listed give 127.
  const QString n = name.toUpper();
  if (n == "UTF8") return 4;
  if (n == "WIN1251") return 52;
  if (n == "NONE") return 0;
  return 127;  // the connection's own
}

}  // namespace

// ---------------------------------------------------------------- Error

Error::Error(const QString& text, std::vector<long> codes, int sqlCode)
    : std::runtime_error(text.toStdString()), text_(text), codes_(std::move(codes)), sqlCode_(sqlCode) {}

bool Error::hasCode(long code) const { return std::find(codes_.begin(), codes_.end(), code) != codes_.end(); }

bool Error::isConnectionLost() const {
  // True when any of these codes appears anywhere among the status codes, not only as the first.
  static const long kLost[] = {
      isc_network_error, isc_net_read_err,  isc_net_write_err, isc_lost_db_connection, isc_conn_lost,
      isc_net_server_shutdown, isc_shutdown, isc_att_shutdown, isc_shutinprog, isc_bad_db_handle,
  };
  for (long c : kLost)
    if (hasCode(c)) return true;
  return false;
}

bool Error::isMissingFile() const { return hasCode(isc_io_error); }

bool Error::isLockConflict() const {
  return hasCode(isc_lock_conflict) || hasCode(isc_update_conflict) || hasCode(isc_deadlock) || hasCode(isc_lock_timeout);
}

bool Error::isOpenedElsewhere() const { return hasCode(isc_already_opened); }

// ---------------------------------------------------------------- Value

qint64 Value::toInt() const {
  // A double is truncated toward zero (2.9 gives 2, -2.9 gives -2) and a Decimal is truncated to
  // scale 0 (12.75 gives 12). Text must parse as a whole number after trimming or Error is thrown.
  // Null, dates and times give 0.
  return std::visit(
      [](const auto& v) -> qint64 {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, qint64>) return v;
        else if constexpr (std::is_same_v<T, double>) return qint64(v);
        else if constexpr (std::is_same_v<T, bool>) return v ? 1 : 0;
        else if constexpr (std::is_same_v<T, Decimal>) return v.rescaled(0, Rounding::Truncate).units();
        else if constexpr (std::is_same_v<T, QString>) {
          bool ok = false;
          const qint64 r = v.trimmed().toLongLong(&ok);
          if (!ok) throw Error(QStringLiteral("not a whole number: ") + v);
          return r;
        } else return 0;
      },
      d_);
}

double Value::toDouble() const {
  // Text that does not parse gives 0 with no error, unlike toInt and toDecimal.
  return std::visit(
      [](const auto& v) -> double {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, qint64>) return double(v);
        else if constexpr (std::is_same_v<T, double>) return v;
        else if constexpr (std::is_same_v<T, bool>) return v ? 1 : 0;
        else if constexpr (std::is_same_v<T, Decimal>) return v.toDouble();
        else if constexpr (std::is_same_v<T, QString>) return v.trimmed().toDouble();
        else return 0.0;
      },
      d_);
}

QString Value::toString() const {
  // A double keeps 17 significant digits, so 0.1 gives "0.10000000000000001". Null gives an empty
  // string.
  return std::visit(
      [](const auto& v) -> QString {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, qint64>) return QString::number(v);
        else if constexpr (std::is_same_v<T, double>) return QString::number(v, 'g', 17);
        else if constexpr (std::is_same_v<T, bool>) return v ? QStringLiteral("1") : QStringLiteral("0");
        else if constexpr (std::is_same_v<T, Decimal>) return v.toString();
        else if constexpr (std::is_same_v<T, QString>) return v;
        else if constexpr (std::is_same_v<T, QDate>) return v.toString(Qt::ISODate);
        else if constexpr (std::is_same_v<T, QTime>) return v.toString(QStringLiteral("HH:mm:ss"));
        else if constexpr (std::is_same_v<T, QDateTime>) return v.toString(Qt::ISODate);
        else return QString();
      },
      d_);
}

Decimal Value::toDecimal(int scale) const {
  // Every result has the requested scale. Text is parsed at that scale and throws when it is not a
  // number. Null, dates and times give zero.
  return std::visit(
      [scale](const auto& v) -> Decimal {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, qint64>) return Decimal::fromInt(v, scale);
        else if constexpr (std::is_same_v<T, double>) return Decimal::fromDouble(v, scale);
        else if constexpr (std::is_same_v<T, Decimal>) return v.rescaled(scale);
        else if constexpr (std::is_same_v<T, bool>) return Decimal::fromInt(v ? 1 : 0, scale);
        else if constexpr (std::is_same_v<T, QString>) {
          auto d = Decimal::parse(v, scale);
          if (!d) throw Error(QStringLiteral("not a number: ") + v);
          return *d;
        } else return Decimal::fromUnits(0, scale);
      },
      d_);
}

QDate Value::toDate() const {
  // Only a date, the date part of a date-time or ISO text converts. Anything else, null included,
  // gives an invalid QDate.
  if (auto p = std::get_if<QDate>(&d_)) return *p;
  if (auto p = std::get_if<QDateTime>(&d_)) return p->date();
  if (auto p = std::get_if<QString>(&d_)) return QDate::fromString(*p, Qt::ISODate);
  return {};
}

QTime Value::toTime() const {
  if (auto p = std::get_if<QTime>(&d_)) return *p;
  if (auto p = std::get_if<QDateTime>(&d_)) return p->time();
  if (auto p = std::get_if<QString>(&d_)) return QTime::fromString(*p, Qt::ISODate);
  return {};
}

QDateTime Value::toDateTime() const {
  if (auto p = std::get_if<QDateTime>(&d_)) return *p;
  // A bare date becomes midnight of that day. Text is not parsed here, unlike in toDate and
  // toTime.
  if (auto p = std::get_if<QDate>(&d_)) return QDateTime(*p, QTime(0, 0));
  return {};
}

// ---------------------------------------------------------------- Attachment

Attachment::Attachment() = default;
Attachment::~Attachment() { detach(); }

namespace {
std::vector<unsigned char> makeDpb(const ConnectParams& p, bool create, int pageSize) {
  // The bytes are copied out before the builder is disposed, because the buffer belongs to the
  // builder. Page size and database charset are added only when creating.
  return guarded([&](ThrowStatusWrapper* st) {
    IXpbBuilder* b = master()->getUtilInterface()->getXpbBuilder(st, IXpbBuilder::DPB, nullptr, 0);
    // the file name and the strings below are UTF-8 whatever the process's locale
    b->insertTag(st, isc_dpb_utf8_filename);
    b->insertString(st, isc_dpb_user_name, p.user.toUtf8().constData());
    b->insertString(st, isc_dpb_password, p.password.toUtf8().constData());
    b->insertString(st, isc_dpb_lc_ctype, p.charset.toLatin1().constData());
    b->insertInt(st, isc_dpb_sql_dialect, 3);
    if (create) {
      b->insertInt(st, isc_dpb_page_size, pageSize);
      b->insertString(st, isc_dpb_set_db_charset, p.charset.toLatin1().constData());
    }
    const unsigned char* buf = b->getBuffer(st);
    std::vector<unsigned char> out(buf, buf + b->getBufferLength(st));
    b->dispose();
    return out;
  });
}
}  // namespace

void Attachment::attach(const ConnectParams& params) { open(params, false, 0); }

void Attachment::create(const ConnectParams& params, int pageSize) { open(params, true, pageSize); }

void Attachment::open(const ConnectParams& params, bool create, int pageSize) {
  // An attachment already open is detached first, so calling attach again switches databases.
  detach();
  params_ = params;
  utf8_ = params.charset.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
  // Only a charset named UTF8 uses UTF-8. Every other name, NONE included, converts text through
  // the WIN1251 table.
  table_ = utf8_ ? nullptr : win1251Table();
  const auto dpb = makeDpb(params, create, pageSize);
  const QByteArray name = params.database.toUtf8();
  att_ = guarded([&](ThrowStatusWrapper* st) {
    IProvider* prov = master()->getDispatcher();
    IAttachment* a = nullptr;
    try {
      a = create ? prov->createDatabase(st, name.constData(), unsigned(dpb.size()), dpb.data())
                 : prov->attachDatabase(st, name.constData(), unsigned(dpb.size()), dpb.data());
    } catch (...) {
      // The dispatcher is released on both paths. The rethrown FbException reaches guarded, which
      // turns it into Error and leaves att_ null.
      prov->release();
      throw;
    }
    prov->release();
    return a;
  });
  // Cleared only after a successful open.
  lost_ = false;
}

void Attachment::ping() {
  if (!att_) throw Error(QStringLiteral("no database connection"));
  guardedOn(*this, [&](ThrowStatusWrapper* st) {
    att_->ping(st);
    return 0;
  });
}

void Attachment::noteLost(const Error& e) {
  // Each error that reports a lost connection calls the handler again.
  lost_ = true;
  if (lostHandler_) lostHandler_(e);
}

void Attachment::detach() noexcept {
  // Never throws. If the server refuses the detach, the interface is released locally instead, and
  // att_ is cleared either way.
  if (!att_) return;
  Status s;
  try {
    att_->detach(&s.w);  // releases the interface on success
  } catch (const FbException&) {
    att_->release();
  }
  att_ = nullptr;
}

void Attachment::drop() {
  if (!att_) throw Error(QStringLiteral("no database connection"));
  guarded([&](ThrowStatusWrapper* st) {
    att_->dropDatabase(st);  // releases the interface on success
    return 0;
  });
  // Cleared only when dropDatabase succeeds. On failure the attachment stays open, and the
  // destructor detaches it.
  att_ = nullptr;
}

void Attachment::executeImmediate(Transaction& tr, const QString& sql) {
  if (!att_) throw Error(QStringLiteral("no database connection"));
  // The SQL is encoded in the connection's charset and run with no parameters and no output.
  // tr.raw() starts the transaction if it has not started.
  const QByteArray text = encode(sql);
  guardedOn(*this, [&](ThrowStatusWrapper* st) {
    att_->execute(st, tr.raw(), unsigned(text.size()), text.constData(), 3, nullptr, nullptr, nullptr, nullptr);
    return 0;
  });
}

QByteArray Attachment::encode(const QString& s) const {
  if (utf8_) return s.toUtf8();
  QStringEncoder enc("windows-1251");
  return enc.encode(s);
}

QString Attachment::decode(const char* data, int len) const {
  QString s;
  decodeInto(data, len, s);
  return s;
}

void Attachment::decodeInto(const char* data, int len, QString& out) const {
  if (utf8_) {
    out = QString::fromUtf8(data, len);
    return;
  }
  // One byte, one character: the text is written into the string's own storage, which a value
  // that is not shared keeps from row to row.
  const char16_t* table = table_ ? table_ : win1251Table();
  // exactly as long as the text when a new string is needed: a list keeps many of them
  if (out.isDetached() && out.capacity() >= len) out.resize(len);
  else out = QString(len, Qt::Uninitialized);
  // Writing through data() is valid because out is unshared at this point: either it is reused
  // with enough capacity, or it was just allocated. A reused string of capacity 40 receiving 12
  // bytes is resized to 12 without allocating.
  char16_t* d = reinterpret_cast<char16_t*>(out.data());
  const auto* b = reinterpret_cast<const unsigned char*>(data);
  // Each byte indexes the 256-entry table, so the result has exactly len characters.
  for (int i = 0; i < len; ++i) d[i] = table[b[i]];
}

// ---------------------------------------------------------------- Transaction

Transaction::Transaction(Attachment& att, bool readOnly) : att_(att), readOnly_(readOnly) {}
Transaction::~Transaction() { rollback(); }

void Transaction::start(Isolation isolation, Work work) {
  // A second start on an active transaction throws, and so does a start without an attachment.
  if (tr_) throw Error(QStringLiteral("transaction already active"));
  if (!att_.isAttached()) throw Error(QStringLiteral("no database connection"));
  // A read-committed writing transaction waits for a row another transaction holds, at most
  // kLockTimeoutSeconds. A read-only one never needs to wait; a snapshot could not change a row
  // another has changed since it started anyway, so it is told at once.
  std::vector<unsigned char> tpb{isc_tpb_version3};
  if (isolation == Isolation::ReadCommitted) {
    // Read committed with record versions reads the latest committed version of a row.
    tpb.push_back(isc_tpb_read_committed);
    tpb.push_back(isc_tpb_rec_version);
  } else {
    tpb.push_back(isc_tpb_concurrency);
  }
  if (readOnly_ || isolation == Isolation::Snapshot) {
    tpb.push_back(isc_tpb_nowait);
  } else {
    // The timeout goes in as tag, a one-byte length and a one-byte value, so it must fit between 1
    // and 255.
    static_assert(kLockTimeoutSeconds > 0 && kLockTimeoutSeconds < 256);
    tpb.insert(tpb.end(), {isc_tpb_wait, isc_tpb_lock_timeout, 1, static_cast<unsigned char>(kLockTimeoutSeconds)});
  }
  tpb.push_back(readOnly_ ? isc_tpb_read : isc_tpb_write);
  // A bulk load keeps no undo log of its own: should it fail, the server marks the whole
  // transaction as rolled back and its rows are collected as garbage later.
  if (work == Work::Bulk && !readOnly_) tpb.push_back(isc_tpb_no_auto_undo);
  tr_ = guardedOn(att_, [&](ThrowStatusWrapper* st) {
    return att_.raw()->startTransaction(st, unsigned(tpb.size()), tpb.data());
  });
}

ITransaction* Transaction::raw() {
  // A statement can use a Transaction that nobody started; it then starts with start()'s default
  // arguments.
  if (!tr_) start();
  return tr_;
}

void Transaction::commit() {
  if (!tr_) throw Error(QStringLiteral("no active transaction"));
  // Each registered cursor is closed first, and each close unregisters itself. tr_ is cleared only
  // after a successful commit, so after a failure the destructor's rollback still ends the
  // transaction.
  closeCursors();
  guardedOn(att_, [&](ThrowStatusWrapper* st) {
    tr_->commit(st);  // releases on success
    return 0;
  });
  tr_ = nullptr;
}

void Transaction::rollback() noexcept {
  // Never throws. A refused rollback releases the interface locally.
  if (!tr_) return;
  closeCursors();
  Status s;
  try {
    tr_->rollback(&s.w);
  } catch (const FbException&) {
    tr_->release();
  }
  tr_ = nullptr;
}

void Transaction::registerCursor(Statement* s) {
  // A statement is listed once, however often it opens a cursor.
  if (std::find(cursors_.begin(), cursors_.end(), s) == cursors_.end()) cursors_.push_back(s);
}

void Transaction::unregisterCursor(Statement* s) { cursors_.erase(std::remove(cursors_.begin(), cursors_.end(), s), cursors_.end()); }

void Transaction::closeCursors() noexcept {
  // The loop walks a copy because each Statement::close calls unregisterCursor, which erases from
  // cursors_.
  auto copy = cursors_;
  for (Statement* s : copy) s->close();
  cursors_.clear();
}

// ---------------------------------------------------------------- Statement

namespace {

// Replaces ":NAME" parameters by "?" outside strings and comments; returns the names in order.
QString translateParams(const QString& sql, QStringList& names) {
  QString out;
  out.reserve(sql.size());
  const int n = int(sql.size());
  for (int i = 0; i < n;) {
    const QChar c = sql[i];
    // Quoted text is copied unchanged, and a doubled quote stays inside it, so in 'it''s :X' the
    // :X is no parameter. An unterminated quote runs to the end.
    if (c == '\'' || c == '"') {
      const int start = i++;
      while (i < n) {
        if (sql[i] == c) {
          if (i + 1 < n && sql[i + 1] == c) { i += 2; continue; }
          ++i;
          break;
        }
        ++i;
      }
      out += QStringView(sql).mid(start, i - start);
    } else if (c == '-' && i + 1 < n && sql[i + 1] == '-') {
      // The comment runs to the newline, which the default branch copies on the next pass.
      const int start = i;
      while (i < n && sql[i] != '\n') ++i;
      out += QStringView(sql).mid(start, i - start);
    } else if (c == '/' && i + 1 < n && sql[i + 1] == '*') {
      const int start = i;
      // An unterminated block comment runs to the end of the text.
      const int end = sql.indexOf(QLatin1String("*/"), i + 2);
      i = end < 0 ? n : end + 2;
      out += QStringView(sql).mid(start, i - start);
    } else if (c == ':' && i + 1 < n && (sql[i + 1].isLetter() || sql[i + 1] == '_')) {
      // A name is made of letters, digits, _ and $, and is upper-cased. "where ID = :id and D >
      // :D2" becomes "where ID = ? and D > ?" with names ID and D2. A colon followed by a digit or
      // blank is copied as it is.
      int j = i + 1;
      while (j < n && (sql[j].isLetterOrNumber() || sql[j] == '_' || sql[j] == '$')) ++j;
      names << sql.mid(i + 1, j - i - 1).toUpper();
      out += '?';
      i = j;
    } else if (c == '?') {
      // A bare ? takes a position with an empty name, so names stays aligned with the markers, and
      // that position can be set only by index.
      names << QString();
      out += c;
      ++i;
    } else {
      out += c;
      ++i;
    }
  }
  return out;
}

}  // namespace

Statement::Statement(Transaction& tr) : tr_(tr) {}
Statement::Statement(Transaction& tr, const QString& sql) : tr_(tr) { prepare(sql); }
Statement::~Statement() { unprepare(); }

void Statement::releaseMeta() noexcept {
  if (inMeta_) inMeta_->release();
  if (outMeta_) outMeta_->release();
  if (shapedMeta_) shapedMeta_->release();
  inMeta_ = outMeta_ = shapedMeta_ = nullptr;
  declaredText_.clear();
  shape_.clear();
  slots_.clear();
  messageLength_ = 0;
}

void Statement::unprepare() noexcept {
  // The cursor is closed before the metadata and the statement are freed. A refused free releases
  // the statement locally.
  close();
  releaseMeta();
  if (stmt_) {
    Status s;
    try {
      stmt_->free(&s.w);
    } catch (const FbException&) {
      stmt_->release();
    }
    stmt_ = nullptr;
  }
  paramNames_.clear();
  params_.clear();
  fieldNames_.clear();
  fieldIndex_.clear();
  columns_.clear();
  row_.clear();
  hasRow_ = false;
}

void Statement::prepare(const QString& sql) {
  // Everything of the previous statement is dropped first. tr_.raw() may start the transaction
  // during the prepare.
  unprepare();
  QStringList names;
  const QString translated = translateParams(sql, names);
  const QByteArray text = tr_.attachment().encode(translated);
  Attachment& att = tr_.attachment();
  if (!att.isAttached()) throw Error(QStringLiteral("no database connection"));
  guardedOn(att, [&](ThrowStatusWrapper* st) {
    stmt_ = att.raw()->prepare(st, tr_.raw(), unsigned(text.size()), text.constData(), 3,
                               IStatement::PREPARE_PREFETCH_METADATA);
    inMeta_ = stmt_->getInputMetadata(st);
    const unsigned inCount = inMeta_->getCount(st);
    declaredText_.assign(inCount, 0);
    for (unsigned i = 0; i < inCount; ++i) {
      // The low bit of a type is masked off. Text inputs keep their declared length, which
      // buildInput uses as the least room of a text parameter.
      const unsigned t = inMeta_->getType(st, i) & ~1u;
      if (t == SQL_VARYING || t == SQL_TEXT) declaredText_[i] = inMeta_->getLength(st, i);
    }
    outMeta_ = stmt_->getOutputMetadata(st);
    const unsigned outCount = outMeta_->getCount(st);
    for (unsigned i = 0; i < outCount; ++i) {
      const char* alias = outMeta_->getAlias(st, i);
      // A column is named by its alias, or by its field name when the alias is empty, upper-cased.
      // With duplicate names fieldIndex_ keeps the first column.
      QString name = QString::fromUtf8(alias && *alias ? alias : outMeta_->getField(st, i)).toUpper();
      fieldNames_ << name;
      if (!fieldIndex_.contains(name)) fieldIndex_.insert(name, int(i));
    }
    outBuf_.assign(outMeta_->getMessageLength(st), 0);
    columns_.resize(outCount);
    for (unsigned i = 0; i < outCount; ++i) {
      Column& c = columns_[i];
      c.offset = outMeta_->getOffset(st, i);
      c.nullOffset = outMeta_->getNullOffset(st, i);
      c.type = outMeta_->getType(st, i) & ~1u;
      c.length = outMeta_->getLength(st, i);
      c.subType = unsigned(outMeta_->getSubType(st, i));
      c.scale = outMeta_->getScale(st, i);
      c.nullable = outMeta_->isNullable(st, i);
    }
    return 0;
  });
  // These are set only after a successful prepare. Every parameter starts as null, and row_ holds
  // one value per column.
  sql_ = sql;
  paramNames_ = names;
  params_ = QVector<Value>(names.size());
  row_ = QVector<Value>(fieldNames_.size());
}

bool Statement::hasParam(const QString& name) const { return paramNames_.contains(name.toUpper()); }

// Every position with that name is set, so a name written twice in the SQL gets the value at both
// places.
void Statement::setParam(const QString& name, const Value& v) {
  const QString key = name.toUpper();
  bool found = false;
  for (int i = 0; i < paramNames_.size(); ++i)
    if (paramNames_[i] == key) {
      params_[i] = v;
      found = true;
    }
  if (!found) throw Error(QStringLiteral("unknown parameter ") + name);
}

void Statement::setParam(int index, const Value& v) {
  // The index counts all markers in order, bare ? included.
  if (index < 0 || index >= params_.size()) throw Error(QStringLiteral("parameter index out of range"));
  params_[index] = v;
}

// Every parameter becomes null and the count stays.
void Statement::clearParams() { params_ = QVector<Value>(paramNames_.size()); }

IMessageMetadata* Statement::buildInput(std::vector<unsigned char>& buf) {
  // Builds input metadata from the kinds the values actually hold, not the statement's declared
  // types. It fills buf with the values and returns null when the statement has no parameters.
  if (params_.isEmpty()) return nullptr;
  Attachment& att = tr_.attachment();
  const int n = int(params_.size());
  std::vector<QByteArray> strings(n);
  // the shape of these values: kind, and the scale of a decimal or the room of a text
  std::vector<quint64> shape(n);
  for (int i = 0; i < n; ++i) {
    const auto& d = params_[i].data();
    quint64 extra = 0;
    if (auto dec = std::get_if<Decimal>(&d)) {
      extra = unsigned(dec->scale());
    } else if (auto s = std::get_if<QString>(&d)) {
      strings[i] = att.encode(*s);
      const unsigned len = unsigned(std::max<qsizetype>(1, strings[i].size()));
      const unsigned declared = size_t(i) < declaredText_.size() ? declaredText_[i] : 0;
      // The room is the declared length or the encoded length when that is longer, and at least 1.
      // With a declared VARCHAR(20), "abc" gets 20 and a 30-byte text gets 30, so only an overlong
      // text changes the shape.
      extra = len <= declared ? declared : len;
    }
    // The variant index goes in the high 32 bits and the scale or room in the low ones, so a
    // change of kind, scale or room gives a different shape.
    shape[i] = (quint64(d.index()) << 32) | extra;
  }
  // Metadata, slots and message length are rebuilt only when the shape differs from the previous
  // call's. Repeated executions with the same kinds reuse them.
  if (!shapedMeta_ || shape != shape_) {
    const unsigned cs = charsetId(att.params().charset);
    guarded([&](ThrowStatusWrapper* st) {
      IMetadataBuilder* b = inMeta_->getBuilder(st);
      IMessageMetadata* meta = nullptr;
      try {
        for (int i = 0; i < n; ++i) {
          const auto& d = params_[i].data();
          const unsigned idx = unsigned(i);
          const auto plain = [&](unsigned type, unsigned length, int scale = 0) {
            // Every type is made nullable, so the null flag in the message can carry a null.
            b->setType(st, idx, type | 1);
            b->setSubType(st, idx, 0);
            b->setLength(st, idx, length);
            b->setScale(st, idx, scale);
          };
          if (std::holds_alternative<std::monostate>(d)) {
            // A null keeps the statement's declared type. Its bytes are never read because its
            // null flag is set below.
            b->setType(st, idx, inMeta_->getType(st, idx) | 1);
          } else if (std::holds_alternative<qint64>(d)) {
            plain(SQL_INT64, 8);
          } else if (auto dec = std::get_if<Decimal>(&d)) {
            // A Decimal goes as a 64-bit integer with a negative scale: 12.34 at scale 2 is sent
            // as 1234 with scale -2.
            plain(SQL_INT64, 8, -dec->scale());
          } else if (std::holds_alternative<double>(d)) {
            plain(SQL_DOUBLE, 8);
          } else if (std::holds_alternative<QString>(d)) {
            plain(SQL_VARYING, unsigned(shape[i] & 0xffffffffu));
            b->setCharSet(st, idx, cs);
          } else if (std::holds_alternative<QDate>(d)) {
            plain(SQL_TYPE_DATE, 4);
          } else if (std::holds_alternative<QTime>(d)) {
            plain(SQL_TYPE_TIME, 4);
          } else if (std::holds_alternative<QDateTime>(d)) {
            plain(SQL_TIMESTAMP, 8);
          } else if (std::holds_alternative<bool>(d)) {
            plain(SQL_BOOLEAN, 1);
          }
        }
        // On a failure here the builder is released and the old cache is left untouched.
        meta = b->getMetadata(st);
      } catch (...) {
        b->release();
        throw;
      }
      b->release();
      std::vector<InputSlot> places(n);
      unsigned length = 0;
      try {
        for (int i = 0; i < n; ++i) {
          places[i].offset = meta->getOffset(st, unsigned(i));
          places[i].nullOffset = meta->getNullOffset(st, unsigned(i));
        }
        length = meta->getMessageLength(st);
      } catch (...) {
        meta->release();
        throw;
      }
      // The old metadata is replaced only after the offsets and the length have been read, so a
      // failure leaves the previous cache whole.
      if (shapedMeta_) shapedMeta_->release();
      shapedMeta_ = meta;
      slots_ = std::move(places);
      messageLength_ = length;
      shape_ = std::move(shape);
      return 0;
    });
  }
  buf.assign(messageLength_, 0);
  for (int i = 0; i < n; ++i) {
    unsigned char* p = buf.data() + slots_[i].offset;
    short* nullFlag = reinterpret_cast<short*>(buf.data() + slots_[i].nullOffset);
    const auto& d = params_[i].data();
    *nullFlag = 0;
    if (std::holds_alternative<std::monostate>(d)) {
      *nullFlag = -1;
    } else if (auto v = std::get_if<qint64>(&d)) {
      std::memcpy(p, v, 8);
    } else if (auto dec = std::get_if<Decimal>(&d)) {
      const int64_t u = dec->units();
      std::memcpy(p, &u, 8);
    } else if (auto dbl = std::get_if<double>(&d)) {
      std::memcpy(p, dbl, 8);
    } else if (std::holds_alternative<QString>(d)) {
      // A varying text is written as a 2-byte length and then its bytes. The room in the metadata
      // is at least that long.
      const unsigned short len = static_cast<unsigned short>(strings[i].size());
      std::memcpy(p, &len, 2);
      std::memcpy(p + 2, strings[i].constData(), len);
    } else if (auto dt = std::get_if<QDate>(&d)) {
      const ISC_DATE v = ISC_DATE(dt->toJulianDay() - kDateBase);
      std::memcpy(p, &v, 4);
    } else if (auto tm = std::get_if<QTime>(&d)) {
      // Times count units of a tenth of a millisecond, so 1.5 seconds, which is 1500 ms, becomes
      // 15000.
      const ISC_TIME v = ISC_TIME(tm->msecsSinceStartOfDay()) * 10;
      std::memcpy(p, &v, 4);
    } else if (auto ts = std::get_if<QDateTime>(&d)) {
      const ISC_DATE dv = ISC_DATE(ts->date().toJulianDay() - kDateBase);
      const ISC_TIME tv = ISC_TIME(ts->time().msecsSinceStartOfDay()) * 10;
      std::memcpy(p, &dv, 4);
      std::memcpy(p + 4, &tv, 4);
    } else if (auto bl = std::get_if<bool>(&d)) {
      *p = *bl ? 1 : 0;
    }
  }
  return shapedMeta_;
}

// Converts the current output buffer into dest, which must hold one Value per column. Only a
// nullable column can come out null.
void Statement::decodeRow(Value* dest) {
  Attachment& att = tr_.attachment();
  const unsigned char* buf = outBuf_.data();
  const size_t n = columns_.size();
  for (size_t i = 0; i < n; ++i) {
    const Column& c = columns_[i];
    const unsigned char* p = buf + c.offset;
    Value& out = dest[i];
    if (c.nullable && *reinterpret_cast<const short*>(buf + c.nullOffset)) {
      out = Value();
      continue;
    }
    // A negative scale makes a Decimal: 1234 units with scale -2 give 12.34. Scale 0 gives a plain
    // qint64.
    auto integer = [&](qint64 v) { out = c.scale < 0 ? Value(Decimal::fromUnits(v, -c.scale)) : Value(v); };
    auto text = [&](const char* s, int len) {
      // decode into the text the value already holds, so that its storage is reused
      if (auto* held = std::get_if<QString>(&out.d_)) att.decodeInto(s, len, *held);
      else {
        QString t;
        att.decodeInto(s, len, t);
        out = Value(std::move(t));
      }
    };
    switch (c.type) {
      case SQL_SHORT: { int16_t v; std::memcpy(&v, p, 2); integer(v); break; }
      case SQL_LONG: { int32_t v; std::memcpy(&v, p, 4); integer(v); break; }
      case SQL_INT64: { int64_t v; std::memcpy(&v, p, 8); integer(v); break; }
      case SQL_FLOAT: { float v; std::memcpy(&v, p, 4); out = Value(double(v)); break; }
      case SQL_DOUBLE:
      case SQL_D_FLOAT: { double v; std::memcpy(&v, p, 8); out = Value(v); break; }
      case SQL_TEXT: {
        // Trailing blanks are dropped, so "abc  " gives "abc" and an all-blank CHAR gives empty
        // text.
        int len = int(c.length);
        const char* s = reinterpret_cast<const char*>(p);
        while (len > 0 && s[len - 1] == ' ') --len;  // CHAR pads with blanks
        text(s, len);
        break;
      }
      case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        text(reinterpret_cast<const char*>(p + 2), len);
        break;
      }
      case SQL_TYPE_DATE: { ISC_DATE v; std::memcpy(&v, p, 4); out = Value(QDate::fromJulianDay(v + kDateBase)); break; }
      // Dividing by 10 drops the tenth of a millisecond.
      case SQL_TYPE_TIME: { ISC_TIME v; std::memcpy(&v, p, 4); out = Value(QTime::fromMSecsSinceStartOfDay(int(v / 10))); break; }
      case SQL_TIMESTAMP: {
        ISC_DATE dv; ISC_TIME tv;
        std::memcpy(&dv, p, 4);
        std::memcpy(&tv, p + 4, 4);
        out = Value(QDateTime(QDate::fromJulianDay(dv + kDateBase), QTime::fromMSecsSinceStartOfDay(int(tv / 10))));
        break;
      }
      case SQL_BOOLEAN: out = Value(bool(*p)); break;
      case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        // The whole blob is read into memory in 16 KiB chunks. Full segments and partial segments
        // are appended, and any other result ends the loop.
        QByteArray data = guarded([&](ThrowStatusWrapper* st) {
          IBlob* blob = att.raw()->openBlob(st, tr_.raw(), &id, 0, nullptr);
          QByteArray bytes;
          char chunk[16384];
          for (;;) {
            unsigned got = 0;
            const int r = blob->getSegment(st, sizeof chunk, chunk, &got);
            if (r == IStatus::RESULT_OK || r == IStatus::RESULT_SEGMENT) bytes.append(chunk, int(got));
            else break;
          }
          blob->close(st);
          return bytes;
        });
        // A text blob (subtype 1) is decoded in the connection's charset. Any other subtype
        // becomes a Latin-1 string, one character per byte.
        out = c.subType == 1 ? Value(att.decode(data.constData(), int(data.size()))) : Value(QString::fromLatin1(data));
        break;
      }
      case SQL_NULL: out = Value(); break;
      default: throw Error(QStringLiteral("unsupported column type %1").arg(c.type));
    }
  }
}

void Statement::execute() {
  if (!stmt_) throw Error(QStringLiteral("statement not prepared"));
  close();
  const unsigned type = guardedOn(tr_.attachment(), [&](ThrowStatusWrapper* st) { return stmt_->getType(st); });
  // A select opens a cursor, fetches one row into row_ and closes the cursor again, so field()
  // gives the first row and hasRow_ tells whether there was one.
  if (type == isc_info_sql_stmt_select || type == isc_info_sql_stmt_select_for_upd) {
    open();
    const bool got = next();
    close();
    hasRow_ = got;
    return;
  }
  std::vector<unsigned char> inBuf;
  IMessageMetadata* meta = buildInput(inBuf);
  // A statement with outputs, such as execute procedure, gets its single output row decoded into
  // row_.
  const bool hasOut = !fieldNames_.isEmpty();
  try {
    guardedOn(tr_.attachment(), [&](ThrowStatusWrapper* st) {
      stmt_->execute(st, tr_.raw(), meta, meta ? inBuf.data() : nullptr, hasOut ? outMeta_ : nullptr,
                     hasOut ? outBuf_.data() : nullptr);
      return 0;
    });
  } catch (...) {
    hasRow_ = false;
    throw;
  }
  hasRow_ = hasOut;
  if (hasOut) decodeRow(row_.data());
}

void Statement::open() {
  if (!stmt_) throw Error(QStringLiteral("statement not prepared"));
  close();
  std::vector<unsigned char> inBuf;
  IMessageMetadata* meta = buildInput(inBuf);
  rs_ = guardedOn(tr_.attachment(), [&](ThrowStatusWrapper* st) {
    return stmt_->openCursor(st, tr_.raw(), meta, meta ? inBuf.data() : nullptr, outMeta_, 0);
  });
  // Registering lets commit and rollback close the cursor.
  tr_.registerCursor(this);
  hasRow_ = false;
}

bool Statement::next() {
  if (!fetchInto(nullptr)) return false;
  decodeRow(row_.data());
  return true;
}

bool Statement::fetchInto(Value* dest) {
  if (!rs_) return false;
  // one status object for the fetches of this thread, cleared before each
  static thread_local Status status;
  // One status per thread, created on the first fetch and kept, so no status is created and
  // disposed for each row.
  status.w.init();
  int r;
  try {
    r = rs_->fetchNext(&status.w, outBuf_.data());
  } catch (const FbException& e) {
    hasRow_ = false;
    Error err = toError(e);
    if (err.isConnectionLost()) tr_.attachment().noteLost(err);
    throw err;
  }
  // Any result other than RESULT_OK, including the end of data, leaves hasRow_ false. The cursor
  // stays open until close.
  hasRow_ = r == IStatus::RESULT_OK;
  if (hasRow_ && dest) decodeRow(dest);
  return hasRow_;
}

void Statement::close() noexcept {
  if (!rs_) return;
  Status s;
  try {
    rs_->close(&s.w);
  } catch (const FbException&) {
    rs_->release();
  }
  rs_ = nullptr;
  tr_.unregisterCursor(this);
}

// -1 for an unknown name.
int Statement::fieldIndex(const QString& name) const { return fieldIndex_.value(name.toUpper(), -1); }

const Value& Statement::field(const QString& name) const {
  const int i = fieldIndex(name);
  if (i < 0) throw Error(QStringLiteral("unknown field ") + name);
  return row_.at(i);
}

// ---------------------------------------------------------------- ProcedureCaller

ProcedureCaller::ProcedureCaller(Transaction& tr) : tr_(tr) {}
ProcedureCaller::~ProcedureCaller() = default;

const ProcedureCaller::Signature& ProcedureCaller::signature(const QString& name) {
  // Signatures are cached under the name as passed. Prepare passes it trimmed and upper-cased.
  auto it = cache_.find(name);
  if (it != cache_.end()) return *it;
  Statement q(tr_,
              QStringLiteral("select trim(RDB$PARAMETER_NAME), RDB$PARAMETER_TYPE from RDB$PROCEDURE_PARAMETERS "
                             "where RDB$PROCEDURE_NAME = :NAME and RDB$PACKAGE_NAME is null "
                             "order by RDB$PARAMETER_TYPE, RDB$PARAMETER_NUMBER"));
  q.setParam(QStringLiteral("NAME"), name);
  q.open();
  Signature sig;
  while (q.next()) {
    // Inputs (type 0) come before outputs, each in parameter order, and names are trimmed and
    // upper-cased.
    const QString p = q.field(0).toString().trimmed().toUpper();
    (q.field(1).toInt() == 0 ? sig.inputs : sig.outputs) << p;
  }
  q.close();
  // A procedure without parameters has no rows here; check that it exists at all.
  if (sig.inputs.isEmpty() && sig.outputs.isEmpty()) {
    Statement e(tr_, QStringLiteral("select count(*) from RDB$PROCEDURES where RDB$PROCEDURE_NAME = :NAME"));
    e.setParam(QStringLiteral("NAME"), name);
    e.execute();
    if (e.field(0).toInt() == 0) throw Error(QStringLiteral("unknown procedure ") + name);
  }
  // A procedure without parameters is cached with two empty lists.
  return *cache_.insert(name, sig);
}

void ProcedureCaller::prepare(const QString& procedureName) {
  close();
  name_ = procedureName.trimmed().toUpper();
  const Signature& sig = signature(name_);
  // One prepared statement is kept per procedure, so preparing the same one again reuses it and
  // only clears its parameters.
  auto it = prepared_.find(name_);
  if (it == prepared_.end()) {
    QStringList marks;
    for (int i = 0; i < sig.inputs.size(); ++i) marks << QStringLiteral("?");
    QString sql = QStringLiteral("execute procedure ") + name_;
    // One ? per input in signature order: two inputs give "execute procedure NAME(?, ?)".
    if (!marks.isEmpty()) sql += QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    auto st = std::make_shared<Statement>(tr_, sql);
    it = prepared_.insert(name_, st);
  }
  cur_ = *it;
  cur_->clearParams();
}

void ProcedureCaller::set(const QString& name, const Value& v) {
  if (!cur_) throw Error(QStringLiteral("procedure not prepared"));
  // The input's position in the signature is the statement's parameter index.
  const int i = cache_.value(name_).inputs.indexOf(name.toUpper());
  if (i < 0) throw Error(QStringLiteral("procedure %1 has no input %2").arg(name_, name));
  cur_->setParam(i, v);
}

void ProcedureCaller::execute() {
  if (!cur_) throw Error(QStringLiteral("procedure not prepared"));
  cur_->execute();
}

bool ProcedureCaller::hasOutput(const QString& name) const {
  return cache_.value(name_).outputs.contains(name.toUpper());
}

const Value& ProcedureCaller::out(const QString& name) const {
  if (!cur_) throw Error(QStringLiteral("procedure not prepared"));
  // The output's position in the signature is used as the statement's field index.
  const int i = cache_.value(name_).outputs.indexOf(name.toUpper());
  if (i < 0 || i >= cur_->fieldCount()) throw Error(QStringLiteral("procedure %1 has no output %2").arg(name_, name));
  return cur_->field(i);
}

void ProcedureCaller::close() noexcept {
  // The prepared statements stay cached, and only the current one is dropped.
  if (cur_) cur_->clearParams();
  cur_.reset();
}

// ---------------------------------------------------------------- helpers

QString serverOf(const QString& database) {
  const int colon = int(database.indexOf(':'));
  // "C:\..." or "C:/..." is a local Windows-style path, not a host
  if (colon <= 1) return QString();
  return database.left(colon);
}

QString pathOf(const QString& database) {
  const QString server = serverOf(database);
  // With a server, its name and the colon are cut off, so "host:/data/db.fdb" gives
  // "/data/db.fdb".
  return server.isEmpty() ? database : database.mid(server.size() + 1);
}

// ------------------------------------------------------------------ services

namespace {

// Runs one action of the services manager and passes its report on until it ends.
void runService(const ConnectParams& database, const std::function<void(ThrowStatusWrapper*, IXpbBuilder*)>& action,
                const ServiceOutput& output) {
  // Attaches to the services manager of the database's server, or to the local one when there is
  // no server. It then starts the action and reads its report line by line.
  guarded([&](ThrowStatusWrapper* st) {
    IUtil* util = master()->getUtilInterface();
    IXpbBuilder* attachSpb = util->getXpbBuilder(st, IXpbBuilder::SPB_ATTACH, nullptr, 0);
    IXpbBuilder* startSpb = nullptr;
    IProvider* prov = master()->getDispatcher();
    IService* svc = nullptr;
    try {
      attachSpb->insertString(st, isc_spb_user_name, database.user.toUtf8().constData());
      attachSpb->insertString(st, isc_spb_password, database.password.toUtf8().constData());
      const QString server = serverOf(database.database);
      const QByteArray manager = (server.isEmpty() ? QStringLiteral("service_mgr") : server + QStringLiteral(":service_mgr")).toUtf8();
      svc = prov->attachServiceManager(st, manager.constData(), attachSpb->getBufferLength(st), attachSpb->getBuffer(st));
      startSpb = util->getXpbBuilder(st, IXpbBuilder::SPB_START, nullptr, 0);
      action(st, startSpb);
      // Verbose is added after the action's own items, so the report carries the engine's lines.
      startSpb->insertTag(st, isc_spb_verbose);
      svc->start(st, startSpb->getBufferLength(st), startSpb->getBuffer(st));
      const unsigned char items[] = {isc_info_svc_line};
      std::array<unsigned char, 16384> buf{};
      for (bool more = true; more;) {
        svc->query(st, 0, nullptr, sizeof items, items, unsigned(buf.size()), buf.data());
        const unsigned char* p = buf.data();
        const unsigned char* end = p + buf.size();
        // An answer is a run of items: a tag, a 2-byte little-endian length, then the text.
        while (p < end && *p != isc_info_end) {
          const unsigned char tag = *p++;
          if (tag != isc_info_svc_line) break;  // truncated or not ready: ask again
          const int len = int(isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(p), 2));
          p += 2;
          if (len == 0) {
            more = false;  // the service has ended
            break;
          }
          if (output) output(QString::fromUtf8(reinterpret_cast<const char*>(p), len));
          p += len;
        }
      }
    } catch (...) {
      // On any failure everything acquired so far is released.
      if (svc) svc->release();
      if (startSpb) startSpb->dispose();
      attachSpb->dispose();
      prov->release();
      throw;
    }
    // the report has ended; the service's thread may still be finishing: wait until it has
    for (int i = 0; i < 600; ++i) {
      // Polls at most 600 times, 50 ms apart, which is about 30 seconds. It stops early when the
      // answer is not the running item or its 4-byte value is 0.
      const unsigned char running[] = {isc_info_svc_running};
      std::array<unsigned char, 16> answer{};
      svc->query(st, 0, nullptr, sizeof running, running, unsigned(answer.size()), answer.data());
      if (answer[0] != isc_info_svc_running || isc_vax_integer(reinterpret_cast<const ISC_SCHAR*>(answer.data() + 1), 4) == 0)
        break;
      QThread::msleep(50);
    }
    svc->detach(st);
    startSpb->dispose();
    attachSpb->dispose();
    prov->release();
    return 0;
  });
}

}  // namespace

void backupDatabase(const ConnectParams& database, const QString& backupFile, const ServiceOutput& output) {
  runService(
      database,
      [&](ThrowStatusWrapper* st, IXpbBuilder* spb) {
        spb->insertTag(st, isc_action_svc_backup);
        // The manager already runs on the database's server, so only the path without the server
        // is passed.
        spb->insertString(st, isc_spb_dbname, pathOf(database.database).toUtf8().constData());
        spb->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
      },
      output);
}

void restoreDatabase(const QString& backupFile, const ConnectParams& database, bool replace, const ServiceOutput& output) {
  runService(
      database,
      [&](ThrowStatusWrapper* st, IXpbBuilder* spb) {
        spb->insertTag(st, isc_action_svc_restore);
        spb->insertString(st, isc_spb_bkp_file, backupFile.toUtf8().constData());
        spb->insertString(st, isc_spb_dbname, pathOf(database.database).toUtf8().constData());
        // replace overwrites an existing database file, while create asks the server to make a new
        // one.
        spb->insertInt(st, isc_spb_options, replace ? isc_spb_res_replace : isc_spb_res_create);
      },
      output);
}

// Waits up to 30000 ms for the client library to shut down.
void shutdownClient() noexcept { fb_shutdown(30000, fb_shutrsn_app_stopped); }

void dropDatabase(const ConnectParams& database) {
  Attachment att;
  att.attach(database);
  // If drop fails, the destructor detaches the attachment.
  att.drop();
}

}  // namespace tvx::fb
