#pragma once
// Reads a written workbook back through openpyxl (dump_xlsx.py beside this file, run with
// Debian's /usr/bin/python3) and gives its first sheet as JSON: cells with value, type, format,
// font, alignment and borders; merges; row heights; column widths; print titles; margins.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace tvx::sheet::test {

struct ReadSheet {
  QJsonObject root;

  QJsonObject cell(const QString& ref) const { return root["cells"].toObject()[ref].toObject(); }
  bool has(const QString& ref) const { return root["cells"].toObject().contains(ref); }
  QJsonValue value(const QString& ref) const { return cell(ref)["v"]; }
  QJsonObject font(const QString& ref) const { return cell(ref)["font"].toObject(); }
  QJsonObject border(const QString& ref, const char* edge) const {
    return cell(ref)["border"].toObject()[QLatin1String(edge)].toObject();
  }
  QStringList merges() const {
    QStringList out;
    for (const QJsonValue& v : root["merges"].toArray()) out << v.toString();
    return out;
  }
  // Width of a column (1-based) as stored; 0 when the column keeps the default width.
  double width(int column) const { return root["cols"].toObject()[QString::number(column)].toDouble(); }
  double height(int row) const { return root["rows"].toObject()[QString::number(row)].toDouble(); }
};

inline ReadSheet readSheet(const QString& path) {
  QProcess p;
  p.start(QStringLiteral("/usr/bin/python3"), {QStringLiteral(TOVARIX_TEST_DIR "/dump_xlsx.py"), path});
  const bool done = p.waitForFinished(60000);
  const QByteArray out = p.readAllStandardOutput();
  if (!done || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
    ADD_FAILURE() << "reading " << path.toStdString() << " failed: " << p.readAllStandardError().toStdString();
    return {};
  }
  QJsonParseError err;
  const QJsonDocument doc = QJsonDocument::fromJson(out, &err);
  if (err.error != QJsonParseError::NoError) ADD_FAILURE() << "bad JSON: " << err.errorString().toStdString();
  return {doc.object()};
}

}  // namespace tvx::sheet::test
