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
#include <functional>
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
  // The connection to the database is gone: a network failure, the server stopped or restarted,
  // the database shut down or the attachment killed. Nothing more can be done on that attachment;
  // it has to be attached anew.
  bool isConnectionLost() const;
  // Another transaction holds the row this one tried to change or lock (at once with nowait,
  // after the lock wait otherwise): a deadlock, update or lock conflict, or a lock time-out.
  bool isLockConflict() const;
  // The database file is not there (or cannot be opened).
  bool isMissingFile() const;
  // Another process's embedded engine holds the database file for itself alone (it does not run
  // in the shared mode, see SharedEngine.h).
  bool isOpenedElsewhere() const;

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
  friend class Statement;  // decodes text into the value's own storage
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
  void drop();  // deletes the database (nobody else may be attached) and ends the attachment
  bool isAttached() const { return att_ != nullptr; }
  const ConnectParams& params() const { return params_; }
  // One round trip to the server; throws Error when the connection does not answer.
  void ping();

  // Told whenever a call on this attachment (or a transaction or statement on it) finds the
  // connection lost, before the error is thrown to the caller, so that whoever owns the connection
  // learns of it even when the caller swallows the error. Attaching again clears `isLost()`.
  using LostHandler = std::function<void(const Error&)>;
  void setLostHandler(LostHandler handler) { lostHandler_ = std::move(handler); }
  bool isLost() const { return lost_; }
  void noteLost(const Error& e);  // called by the client's calls on a lost connection

  // Runs one statement without parameters or results (DDL and the like) in `tr`.
  void executeImmediate(Transaction& tr, const QString& sql);

  QByteArray encode(const QString& s) const;
  QString decode(const char* data, int len) const;
  // Text of `len` bytes in the connection's character set straight into `out` (reusing its storage).
  void decodeInto(const char* data, int len, QString& out) const;

  Firebird::IAttachment* raw() const { return att_; }

 private:
  void open(const ConnectParams& params, bool create, int pageSize);
  Firebird::IAttachment* att_ = nullptr;
  ConnectParams params_;
  bool utf8_ = false;
  bool lost_ = false;
  LostHandler lostHandler_;
  const char16_t* table_ = nullptr;  // the single-byte character set's 256 characters, built once
};

// How a transaction sees the work of others: each statement the latest committed data, or the
// whole transaction the data committed when it started.
enum class Isolation { ReadCommitted, Snapshot };

// What a writing transaction is for: editing, or a bulk load of many rows (an import) that is
// committed or rolled back whole and keeps no undo log of its own.
enum class Work { Editing, Bulk };

// How long a writing transaction waits for a row that another transaction is changing or holds
// locked before its statement fails with a lock conflict.
inline constexpr int kLockTimeoutSeconds = 5;

// Transaction with read_committed and rec_version, or, started as a snapshot, with concurrency. A
// writing one waits for locks (at most kLockTimeoutSeconds); a read-only one does not wait.
class Transaction {
 public:
  explicit Transaction(Attachment& att, bool readOnly = false);
  ~Transaction();
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  void start(Isolation isolation = Isolation::ReadCommitted, Work work = Work::Editing);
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
  // Moves to the next row and decodes it into `dest` (fieldCount() values) in place of row();
  // false at the end.
  bool fetchInto(Value* dest);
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
  // The input message of the current values; the metadata stays the statement's.
  Firebird::IMessageMetadata* buildInput(std::vector<unsigned char>& buf);
  void decodeRow(Value* dest);
  void releaseMeta() noexcept;

  // What decoding needs of each output column, read once when the statement is prepared.
  struct Column {
    unsigned offset = 0;
    unsigned nullOffset = 0;
    unsigned type = 0;
    unsigned length = 0;
    unsigned subType = 0;
    int scale = 0;
    bool nullable = false;
  };

  Transaction& tr_;
  QString sql_;
  Firebird::IStatement* stmt_ = nullptr;
  Firebird::IResultSet* rs_ = nullptr;
  Firebird::IMessageMetadata* inMeta_ = nullptr;
  Firebird::IMessageMetadata* outMeta_ = nullptr;
  // The input message is described once for each shape of the values (their kinds, scales and
  // text room) and kept while the next values have the same shape, as rows of a batch do. A text
  // gets the room its input declares when it fits, so that texts of any length share the shape.
  struct InputSlot {
    unsigned offset = 0;
    unsigned nullOffset = 0;
  };
  std::vector<unsigned> declaredText_;  // bytes a text input declares; 0 for other inputs
  Firebird::IMessageMetadata* shapedMeta_ = nullptr;
  std::vector<quint64> shape_;
  std::vector<InputSlot> slots_;
  unsigned messageLength_ = 0;
  QStringList paramNames_;            // name of each '?' in order
  QVector<Value> params_;
  QStringList fieldNames_;
  QHash<QString, int> fieldIndex_;
  std::vector<unsigned char> outBuf_;
  std::vector<Column> columns_;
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
// The path part of "host:path" (the whole name for a local path).
QString pathOf(const QString& database);

// The services manager, which gbak uses too: copies in gbak's format. The database is attached as
// for a connection (the embedded engine for a local path, the server of "host:path"); the backup
// file is named as the engine that serves the database sees it (on the server's machine for a
// server). The engine's report comes line by line to `output`. Errors throw Error.
using ServiceOutput = std::function<void(const QString& line)>;
void backupDatabase(const ConnectParams& database, const QString& backupFile, const ServiceOutput& output = {});
// Makes `database` from a backup; an existing database is refused unless `replace`.
void restoreDatabase(const QString& backupFile, const ConnectParams& database, bool replace,
                     const ServiceOutput& output = {});
// Ends the client and the embedded engine in this process, waiting for the engine's own threads
// (those of a service among them) to finish; called before a process that used them exits.
void shutdownClient() noexcept;
// Deletes a database (its file), which nobody else may have attached.
void dropDatabase(const ConnectParams& database);

}  // namespace tvx::fb
