#pragma once
// A written workbook read back as a user's spreadsheet program reads it (openpyxl through
// tests/spreadsheet/dump_xlsx.py), for the tests of the documents that export one.
#include <gtest/gtest.h>

#include <cmath>

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>

namespace tvx::test {

struct WorkbookDump {
  QJsonObject root;

  // "A1" of (row, column), both from 1.
  static QString ref(int row, int column) {
    QString letters;
    for (int c = column; c > 0; c = (c - 1) / 26) letters.prepend(QChar(u'A' + (c - 1) % 26));
    return letters + QString::number(row);
  }
  QJsonObject cell(int row, int column) const { return root[QStringLiteral("cells")].toObject()[ref(row, column)].toObject(); }
  // A text cell's text; empty for anything else.
  QString text(int row, int column) const {
    const QJsonValue v = cell(row, column)[QStringLiteral("v")];
    return v.isString() ? v.toString() : QString();
  }
  // A number cell's number; NaN for anything else.
  double number(int row, int column) const {
    const QJsonValue v = cell(row, column)[QStringLiteral("v")];
    return v.isDouble() ? v.toDouble() : std::nan("");
  }
};

inline WorkbookDump readWorkbook(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TOVARIX_TESTS_ROOT "/spreadsheet/dump_xlsx.py"), path});
  const bool done = p.waitForFinished(60000);
  if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "reading " << path.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  return {QJsonDocument::fromJson(p.readAllStandardOutput()).object()};
}

}  // namespace tvx::test
