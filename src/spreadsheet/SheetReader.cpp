// Reading the first worksheet of a workbook in a program of its own, and that program's work.
#include "spreadsheet/SheetReader.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTime>

#include <charconv>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <cmath>
#include <string>

#include <fcntl.h>
#include <freexl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "spreadsheet/SheetFormats.h"

extern char** environ;

namespace tvx::sheet {

namespace {

Cell numberCell(double v) { return {Cell::Kind::Number, v}; }
Cell textCell(const QString& s) { return {Cell::Kind::Text, s}; }

// ------------------------------------------------------------------ the message of the reader
//
// The cells travel as a message: a status byte, then per cell with a value its row (4 bytes),
// column (2), kind (1) and value (a double, a byte, or a length and UTF-8 bytes). The reading
// program writes the first sheet in this form (readFirstSheet); libfreexl's cells of an Excel 5/95
// workbook are put in it too.

enum XlsStatus : char { kXlsOk = 0, kXlsUnreadable = 1, kXlsProtected = 2, kXlsTooLarge = 3 };
enum XlsKind : char {
  kXlsNumber = 1, kXlsText = 2, kXlsDate = 3, kXlsDateTime = 4, kXlsTime = 5, kXlsBool = 6, kXlsError = 7
};

struct XlsHandle {
  const void* h = nullptr;
  ~XlsHandle() {
    if (h) freexl_close(h);
  }
};

template <class T>
void putRaw(std::string& out, T v) {
  out.append(reinterpret_cast<const char*>(&v), sizeof v);
}

// The cells of the first sheet of an Excel 5/95 workbook (libfreexl), or a status saying why
// there are none.
std::string xlsCells(const char* path) {
  std::string out(1, kXlsOk);
  XlsHandle xls;
  if (freexl_open(path, &xls.h) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  unsigned int info = 0;
  if (freexl_get_info(xls.h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK && info == FREEXL_BIFF_OBFUSCATED)
    return std::string(1, kXlsProtected);
  unsigned int sheets = 0;
  if (freexl_get_info(xls.h, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK || sheets == 0) return out;
  if (freexl_select_active_worksheet(xls.h, 0) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_worksheet_dimensions(xls.h, &rows, &columns) != FREEXL_OK) return std::string(1, kXlsUnreadable);
  if (rows > unsigned(kSheetRows)) return std::string(1, kXlsTooLarge);
  size_t kept = 0;
  for (unsigned int r = 0; r < rows; ++r)
    for (unsigned short c = 0; c < columns; ++c) {
      FreeXL_CellValue v;
      if (freexl_get_cell_value(xls.h, r, c, &v) != FREEXL_OK) return std::string(1, kXlsUnreadable);
      char kind = 0;
      switch (v.type) {
        case FREEXL_CELL_INT: kind = kXlsNumber; v.value.double_value = v.value.int_value; break;
        case FREEXL_CELL_DOUBLE: kind = kXlsNumber; break;
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT: kind = kXlsText; break;
        case FREEXL_CELL_DATE: kind = kXlsDate; break;
        case FREEXL_CELL_DATETIME: kind = kXlsDateTime; break;
        case FREEXL_CELL_TIME: kind = kXlsTime; break;
        default: continue;
      }
      if (++kept > size_t(kMaxSheetCells)) return std::string(1, kXlsTooLarge);
      putRaw(out, uint32_t(r));
      putRaw(out, uint16_t(c));
      out += kind;
      if (kind == kXlsNumber) {
        putRaw(out, v.value.double_value);
      } else {
        const char* t = v.value.text_value ? v.value.text_value : "";
        const uint32_t n = uint32_t(std::strlen(t));
        putRaw(out, n);
        out.append(t, n);
      }
    }
  return out;
}

// The cells of a message; throws ReadError for a message saying why there are none.
CellGrid decode(const std::string& in) {
  if (in.empty()) throw ReadError(kUnreadableText, QStringLiteral("no message from the reader"));
  switch (in[0]) {
    case kXlsOk: break;
    case kXlsProtected: throw ReadError(kProtectedText);
    case kXlsTooLarge: throw ReadError(kTooLargeText);
    default: throw ReadError(kUnreadableText);
  }
  SheetCells cells;
  size_t at = 1;
  auto take = [&](void* dst, size_t n) {
    if (in.size() - at < n) throw ReadError(kUnreadableText, QStringLiteral("a cut message of the reader"));
    std::memcpy(dst, in.data() + at, n);
    at += n;
  };
  while (at < in.size()) {
    uint32_t row = 0;
    uint16_t col = 0;
    char kind = 0;
    take(&row, sizeof row);
    take(&col, sizeof col);
    take(&kind, 1);
    Cell cell;
    if (kind == kXlsNumber) {
      double v = 0;
      take(&v, sizeof v);
      cell = numberCell(v);
    } else if (kind == kXlsBool) {
      char b = 0;
      take(&b, 1);
      cell = {Cell::Kind::Bool, b != 0};
    } else {
      uint32_t n = 0;
      take(&n, sizeof n);
      if (in.size() - at < n) throw ReadError(kUnreadableText, QStringLiteral("a cut message of the reader"));
      const QString t = QString::fromUtf8(in.data() + at, qsizetype(n));
      at += n;
      if (kind == kXlsText) {
        cell = textCell(t);
      } else if (kind == kXlsError) {
        cell = {Cell::Kind::Error, t};
      } else if (kind == kXlsDate) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) cell = {Cell::Kind::Date, d};
      } else if (kind == kXlsDateTime) {
        const QDateTime dt = QDateTime::fromString(t, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (dt.isValid()) cell = {Cell::Kind::Date, dt};
      } else {
        const QTime tm = QTime::fromString(t, QStringLiteral("HH:mm:ss"));
        if (tm.isValid()) cell = numberCell(tm.msecsSinceStartOfDay() / 86400000.0);
      }
    }
    cells.put(row, col, cell);
  }
  return cells.grid();
}

void putText(std::string& out, const QString& s) {
  const QByteArray u = s.toUtf8();
  putRaw(out, uint32_t(u.size()));
  out.append(u.constData(), size_t(u.size()));
}

std::string encode(const CellGrid& g) {
  std::string out(1, kXlsOk);
  for (int r = 0; r < g.rows; ++r)
    for (int c = 0; c < g.columns; ++c) {
      const Cell& cell = g.cells[qsizetype(r) * g.columns + c];
      if (cell.kind == Cell::Kind::Empty) continue;
      putRaw(out, uint32_t(r));
      putRaw(out, uint16_t(c));
      switch (cell.kind) {
        case Cell::Kind::Number: out += kXlsNumber; putRaw(out, cell.value.toDouble()); break;
        case Cell::Kind::Bool: out += kXlsBool; out += char(cell.value.toBool() ? 1 : 0); break;
        case Cell::Kind::Text: out += kXlsText; putText(out, cell.value.toString()); break;
        case Cell::Kind::Error: out += kXlsError; putText(out, cell.value.toString()); break;
        case Cell::Kind::Date:
          if (cell.value.typeId() == QMetaType::QDate) {
            out += kXlsDate;
            putText(out, cell.value.toDate().toString(QStringLiteral("yyyy-MM-dd")));
          } else {
            out += kXlsDateTime;
            putText(out, cell.value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")));
          }
          break;
        case Cell::Kind::Empty: break;
      }
    }
  return out;
}

std::string encode(const ReadError& e) {
  const char* t = e.what();
  if (std::strcmp(t, kProtectedText) == 0) return std::string(1, kXlsProtected);
  if (std::strcmp(t, kTooLargeText) == 0) return std::string(1, kXlsTooLarge);
  return std::string(1, kXlsUnreadable);
}

// The first sheet of the file's bytes, read in this process. `older` lets libfreexl read an
// Excel 5/95 workbook.
CellGrid readHere(const QString& path, const QByteArray& bytes, bool older) {
  static const QByteArray zip("PK\x03\x04", 4);
  static const QByteArray compound("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  try {
    if (bytes.startsWith(compound)) {
      try {
        return readXls(bytes);
      } catch (const NotBiff8&) {
        if (!older) throw ReadError(kUnreadableText, QStringLiteral("an Excel 5/95 workbook"));
        return decode(xlsCells(QFile::encodeName(path).constData()));
      }
    }
    if (bytes.startsWith(zip)) return readPackage(bytes);
  } catch (const ReadError&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw ReadError(kTooLargeText);
  } catch (const std::exception& e) {
    throw ReadError(kUnreadableText, QString::fromUtf8(e.what()));
  } catch (...) {
    throw ReadError(kUnreadableText);
  }
  throw ReadError(kUnreadableText, QStringLiteral("not a workbook"));
}

// ------------------------------------------------------------------ the reading program
//
// A workbook is read by a program of its own (tovarix-sheet-reader beside the program), started
// with the file's path: whatever a damaged file does to a reader (read out of bounds, crash, loop,
// take all memory) ends that process only, and the user is told the file cannot be read. The
// program is started afresh (never a copy of this threaded process), holds none of the program's
// open files or database attachments, is limited in time and memory, and ends when the program
// that started it ends.

constexpr int kReaderTimeoutMs = 120000;
constexpr rlim_t kReaderDataLimit = rlim_t(2) * 1024 * 1024 * 1024;
constexpr rlim_t kReaderCpuSeconds = 120;

QString readerProgram() {
  const QByteArray given = qgetenv("TOVARIX_SHEET_READER");
  if (!given.isEmpty()) return QFile::decodeName(given);
  // beside the running program (a build), in its installed place (../lib/tovarix), or in the
  // folder above (the tests and benchmarks of a build)
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n > 0) {
    const QString dir = QFileInfo(QFile::decodeName(QByteArray(self, int(n)))).absolutePath();
    for (const QString& candidate : {dir + QStringLiteral("/tovarix-sheet-reader"),
                                     dir + QStringLiteral("/../lib/tovarix/tovarix-sheet-reader"),
                                     dir + QStringLiteral("/../tovarix-sheet-reader")})
      if (QFileInfo(candidate).isExecutable()) return QFileInfo(candidate).absoluteFilePath();
  }
  return QStringLiteral("tovarix-sheet-reader");
}

struct FdCloser {
  int fd = -1;
  ~FdCloser() {
    if (fd >= 0) close(fd);
  }
};

// Runs the reading program on `path` and gives back its message; throws ReadError when it could
// not be started or failed (crashed, ran out of memory or time).
std::string readInProgram(const QString& path) {
  int fds[2];
  if (pipe2(fds, O_CLOEXEC) != 0) throw ReadError(kCannotOpenText, QStringLiteral("pipe"));
  FdCloser readEnd{fds[0]}, writeEnd{fds[1]};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  const QByteArray program = QFile::encodeName(readerProgram());
  const QByteArray file = QFile::encodeName(path);
  const QByteArray parent = QByteArray::number(qint64(getpid()));
  char* argv[] = {const_cast<char*>(program.constData()), const_cast<char*>(file.constData()),
                  const_cast<char*>(parent.constData()), nullptr};
  pid_t pid = -1;
  const int spawned = posix_spawn(&pid, program.constData(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0)
    throw ReadError(kCannotOpenText, QStringLiteral("%1: %2").arg(QFile::decodeName(program), QString::fromLocal8Bit(strerror(spawned))));
  close(writeEnd.fd);
  writeEnd.fd = -1;
  std::string in;
  char buf[65536];
  bool timedOut = false;
  for (;;) {
    pollfd p{readEnd.fd, POLLIN, 0};
    const int ready = poll(&p, 1, kReaderTimeoutMs);
    if (ready == 0) {
      timedOut = true;
      break;
    }
    if (ready < 0) {
      if (errno == EINTR) continue;
      break;
    }
    const ssize_t n = read(readEnd.fd, buf, sizeof buf);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    in.append(buf, size_t(n));
  }
  if (timedOut) kill(pid, SIGKILL);
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0 || in.empty())
    throw ReadError(kUnreadableText, QStringLiteral("the reader failed"));
  return in;
}

}  // namespace

QString Cell::text() const {
  switch (kind) {
    case Kind::Number: {
      const double v = value.toDouble();
      if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) return QString::number(qint64(v));
      char buf[64];
      const auto res = std::to_chars(buf, buf + sizeof buf, v);
      return res.ec == std::errc() ? QString::fromLatin1(buf, res.ptr - buf) : QString();
    }
    case Kind::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case Kind::Date:
      return value.typeId() == QMetaType::QDate ? value.toDate().toString(QStringLiteral("dd.MM.yyyy"))
                                                : value.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    case Kind::Text:
    case Kind::Error: return value.toString();
    case Kind::Empty: return QString();
  }
  return QString();
}

QVariant Cell::toVariant() const { return kind == Kind::Error ? QVariant() : value; }

CellGrid readFirstSheet(const QString& path) {
  // the file is opened here first, so that a missing or unreadable file is named as such
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw ReadError(kCannotOpenText, f.errorString());
  f.close();
  return decode(readInProgram(QFileInfo(path).absoluteFilePath()));
}

CellGrid readFirstSheetHere(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) throw ReadError(kCannotOpenText, f.errorString());
  const QByteArray bytes = f.readAll();
  f.close();
  return decode(encode(readHere(path, bytes, false)));
}

int sheetReaderMain(int argc, char** argv) {
  // ends with the program that started it, also when that one was killed
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (argc != 3 || QByteArray::number(qint64(getppid())) != QByteArray(argv[2])) return 3;
  rlimit limit{};
  if (getrlimit(RLIMIT_DATA, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kReaderDataLimit)) {
    limit.rlim_cur = kReaderDataLimit;
    setrlimit(RLIMIT_DATA, &limit);
  }
  if (getrlimit(RLIMIT_CPU, &limit) == 0 && (limit.rlim_cur == RLIM_INFINITY || limit.rlim_cur > kReaderCpuSeconds)) {
    limit.rlim_cur = kReaderCpuSeconds;
    setrlimit(RLIMIT_CPU, &limit);
  }
  std::string out;
  try {
    const QString path = QFile::decodeName(argv[1]);
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) throw ReadError(kCannotOpenText, f.errorString());
    const QByteArray bytes = f.readAll();
    if (f.error() != QFileDevice::NoError) throw ReadError(kCannotOpenText, f.errorString());
    out = encode(readHere(path, bytes, true));
  } catch (const ReadError& e) {
    out = encode(e);
  } catch (...) {
    out = std::string(1, kXlsUnreadable);
  }
  for (size_t done = 0; done < out.size();) {
    const ssize_t n = write(1, out.data() + done, out.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return 2;
    done += size_t(n);
  }
  return 0;
}

}  // namespace tvx::sheet
