#pragma once
// A thin client over libfbclient's object API: attachment, transaction, statement with named
// parameters and typed fields, and the stored-procedure caller. Text crosses the boundary in the
// connection's character set (WIN1251) and is QString inside the program. Errors are thrown as
// tvx::fb::Error, which keeps Firebird's status vector.
#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QVector>
#include <memory>
#include <stdexcept>
#include <variant>
#include <vector>

#include "util/Decimal.h"

namespace Firebird {
class IAttachment;
class ITransaction;
class IStatement;
class IResultSet;
class IMessageMetadata;
}  // namespace Firebird

namespace tvx::fb {

// Error of a database call, with Firebird's error codes.
class Error : public std::runtime_error {
 public:
  explicit Error(const QString& text, std::vector<long> codes = {}, int sqlCode = 0);
  const QString& text() const { return text_; }
  const std::vector<long>& codes() const { return codes_; }  // the isc_ codes of the status vector
  long gdsCode() const { return codes_.empty() ? 0 : codes_.front(); }
  bool hasCode(long code) const;
  int sqlCode() const { return sqlCode_; }
  // Another transaction holds the row this one tried to change or lock (at once with nowait,
  // after the lock wait otherwise): a deadlock, update or lock conflict, or a lock time-out.
  bool isLockConflict() const;

 private:
  QString text_;
  std::vector<long> codes_;
  int sqlCode_ = 0;
};

// A typed value going to or coming from the database.
class Value {
 public:
  using Data = std::variant<std::monostate, qint64, double, QString, Decimal, QDate, QTime, QDateTime, bool>;
  Value() = default;
  Value(std::nullptr_t) {}
  Value(int v) : d_(qint64(v)) {}
  Value(qint64 v) : d_(v) {}
  Value(double v) : d_(v) {}
  Value(const QString& v) : d_(v) {}
  Value(const char* v) : d_(QString::fromUtf8(v)) {}
  Value(const Decimal& v) : d_(v) {}
  Value(const QDate& v) : d_(v.isValid() ? Data(v) : Data()) {}
  Value(const QTime& v) : d_(v.isValid() ? Data(v) : Data()) {}
  Value(const QDateTime& v) : d_(v.isValid() ? Data(v) : Data()) {}
  Value(bool v) : d_(v) {}

  bool isNull() const { return std::holds_alternative<std::monostate>(d_); }
  const Data& data() const { return d_; }

  // Conversions; a null gives the default (0, 0.0, empty, invalid date/time).
  qint64 toInt() const;                        // throws Error for text that is not a number
  double toDouble() const;
  QString toString() const;                    // numbers in C locale, decimals with '.', dates ISO
  Decimal toDecimal(int scale = 2) const;      // exact for integers and decimals; HalfUp otherwise
  QDate toDate() const;
  QTime toTime() const;
  QDateTime toDateTime() const;

 private:
  Data d_;
};

struct ConnectParams {
  QString database;  // a local path (embedded engine) or host:path (server)
  QString user;
  QString password;
  QString charset = QStringLiteral("WIN1251");
};

class Transaction;

class Attachment {
 public:
  Attachment();
  ~Attachment();
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  void attach(const ConnectParams& params);
  // Creates a new database file (dialect 3, the params' character set as default) and keeps
  // the attachment to it open.
  void create(const ConnectParams& params, int pageSize = 8192);
  void detach() noexcept;
  bool isAttached() const { return att_ != nullptr; }
  const ConnectParams& params() const { return params_; }

  // Runs one statement without parameters or results (DDL and the like) in `tr`.
  void executeImmediate(Transaction& tr, const QString& sql);

  QByteArray encode(const QString& s) const;
  QString decode(const char* data, int len) const;

  Firebird::IAttachment* raw() const { return att_; }

 private:
  void open(const ConnectParams& params, bool create, int pageSize);
  Firebird::IAttachment* att_ = nullptr;
  ConnectParams params_;
  bool utf8_ = false;
};

// How a transaction sees the work of others: each statement the latest committed data, or the
// whole transaction the data committed when it started.
enum class Isolation { ReadCommitted, Snapshot };

// Transaction with read_committed, rec_version, nowait (and read-only when asked); or, started as
// a snapshot, with concurrency and nowait.
class Transaction {
 public:
  explicit Transaction(Attachment& att, bool readOnly = false);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void start(Isolation isolation = Isolation::ReadCommitted);
  void commit();
  void rollback() noexcept;
  bool isActive() const { return tr_ != nullptr; }
  bool readOnly() const { return readOnly_; }
  Attachment& attachment() const { return att_; }
  Firebird::ITransaction* raw();  // starts the transaction when it is not active

  // Statements with an open cursor are told before the transaction ends.
  void registerCursor(class Statement* s);
  void unregisterCursor(class Statement* s);

 private:
  void closeCursors() noexcept;
  Attachment& att_;
  bool readOnly_;
  Firebird::ITransaction* tr_ = nullptr;
  std::vector<Statement*> cursors_;
};

// A prepared statement with named parameters (":NAME") and fields read by name.
class Statement {
 public:
  explicit Statement(Transaction& tr);
  Statement(Transaction& tr, const QString& sql);
  ~Statement();
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  void prepare(const QString& sql);
  bool isPrepared() const { return stmt_ != nullptr; }
  const QString& sql() const { return sql_; }
  void unprepare() noexcept;

  QStringList paramNames() const { return paramNames_; }
  bool hasParam(const QString& name) const;
  void setParam(const QString& name, const Value& v);  // throws Error for an unknown name
  void setParam(int index, const Value& v);
  void clearParams();  // all parameters null

  // Runs a statement that returns no rows, or at most one (EXECUTE PROCEDURE, singleton).
  void execute();
  // Opens the cursor of a select; next() moves to each row in turn.
  void open();
  bool next();
  void close() noexcept;
  bool isOpen() const { return rs_ != nullptr; }

  // Fields of the current row (or of the output of execute()).
  int fieldCount() const { return int(fieldNames_.size()); }
  const QStringList& fieldNames() const { return fieldNames_; }
  int fieldIndex(const QString& name) const;  // -1 when absent
  const Value& field(const QString& name) const;  // throws Error for an unknown name
  const Value& field(int index) const { return row_.at(index); }
  const QVector<Value>& row() const { return row_; }
  bool hasRow() const { return hasRow_; }

  Transaction& transaction() const { return tr_; }

 private:
  friend class Transaction;
  void buildInput(std::vector<unsigned char>& buf, Firebird::IMessageMetadata*& meta);
  void decodeRow();
  void releaseMeta() noexcept;

  Transaction& tr_;
  QString sql_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IResultSet* rs_ = nullptr;
  Firebird::IMessageMetadata* inMeta_ = nullptr;
  Firebird::IMessageMetadata* outMeta_ = nullptr;
  QStringList paramNames_;            // name of each '?' in order
  QVector<Value> params_;
  QStringList fieldNames_;
  QHash<QString, int> fieldIndex_;
  std::vector<unsigned char> outBuf_;
  QVector<Value> row_;
  bool hasRow_ = false;
};

// Stored-procedure caller: inputs set by name (unset inputs go as null), outputs read by name.
// Parameter positions come from the system tables and are cached per procedure.
class ProcedureCaller {
 public:
  explicit ProcedureCaller(Transaction& tr);
  ~ProcedureCaller();

  void prepare(const QString& procedureName);
  void set(const QString& name, const Value& v);  // throws Error when the procedure has no such input
  void execute();
  const Value& out(const QString& name) const;    // throws Error when there is no such output
  bool hasOutput(const QString& name) const;
  void close() noexcept;
  const QString& procedureName() const { return name_; }

 private:
  struct Signature {
    QStringList inputs;
    QStringList outputs;
  };
  const Signature& signature(const QString& name);

  Transaction& tr_;
  QString name_;
  std::shared_ptr<Statement> cur_;
  QHash<QString, Signature> cache_;
  QHash<QString, std::shared_ptr<Statement>> prepared_;
};

// Splits "host:path" into its server part; empty for a local path (also "C:\path").
QString serverOf(const QString& database);

}  // namespace tvx::fb
