/*
 * Runs the Python corpus script once per test program, on the first call to either function, into
 * a temporary folder kept until exit, and keeps its standard error. producerFile maps a name to an
 * existing path there. producerMissing explains an absent file from a missing soffice executable
 * or a "not made:" line in that output.
 */
#include "support/Producers.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace tvx::test {

namespace {

struct Corpus {
  QTemporaryDir dir;
  QString errors;
  Corpus() {
    QProcess p;
    p.start(QStringLiteral("/usr/bin/python3"),
            {QStringLiteral(TOVARIX_TESTS_ROOT "/support/make_producers.py"), dir.path()});
    // Waits up to ten minutes; a timeout or a nonzero exit puts a failure note before the output,
    // and otherwise the output is kept as is, so its "not made:" lines stay searchable.
    if (!p.waitForFinished(600000) || p.exitCode() != 0)
      errors = QStringLiteral("make_producers.py failed: ") + QString::fromUtf8(p.readAllStandardError());
    else
      errors = QString::fromUtf8(p.readAllStandardError());
  }
};

Corpus& corpus() {
  static Corpus c;
  return c;
}

}  // namespace

QString producerFile(const QString& name) {
  const QString path = QDir(corpus().dir.path()).filePath(name);
  return QFileInfo::exists(path) ? path : QString();
}

QString producerMissing(const QString& name) {
  // LibreOffice and .dbf files depend only on soffice being found. Other names are cut at the
  // first '.' and then the first '-': "openpyxl.xlsx" looks for "not made: openpyxl".
  if (name.startsWith(QLatin1String("libreoffice")) || name.endsWith(QLatin1String(".dbf"))) {
    if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty())
      return name + QStringLiteral(": LibreOffice is not installed (scripts/install-deps.sh installs it)");
  } else if (corpus().errors.contains(QStringLiteral("not made: ") + name.section(QLatin1Char('.'), 0, 0).section(QLatin1Char('-'), 0, 0))) {
    return name + QStringLiteral(": its Python package is not installed (scripts/install-deps.sh installs it): ") +
           corpus().errors;
  }
  return QString();
}

}  // namespace tvx::test
