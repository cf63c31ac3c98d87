#pragma once
#include <QString>
#include <QStringList>
#include <optional>

namespace tvx {

struct CommandLine {
  QString createDatabase;  // --create-database NAME
  QString user;            // --user U (with --create-database)
  QString password;        // --password P (with --create-database)
  QString dataDir;         // --data-dir DIR
  bool help = false;
  bool version = false;
  QString error;  // set when the arguments cannot be understood
};

CommandLine parseCommandLine(const QStringList& args);  // args without the program name
QString usageText();

// Creates a database for --create-database; returns the process exit code and writes what
// happened to `message`.
int runCreateDatabase(const CommandLine& cl, QString& message);

}  // namespace tvx
