#pragma once
// The program's command line: the window (with an optional Data folder), creating a database, and
// the batch mode that writes a document or report to a file.
#include <QString>
#include <QStringList>
#include <istream>
#include <optional>

namespace tvx {

struct CommandLine {
  QString createDatabase;  // --create-database NAME
  QString user;            // --user U (with --create-database)
  QString password;        // --password P (with --create-database; seen by others in the process list)
  bool passwordStdin = false;  // --password-stdin: the password is the first line of standard input
  bool demo = false;       // --demo (with --create-database): a demo office in it
  QString dataDir;         // --data-dir DIR
  // the batch mode: --report NAME [inputs] --output FILE
  QString report, output;
  QString store, grantee, customer, period, category, clientCategory, id;
  // the batch import: --import KIND FILE [--accept-warnings]
  QString importKind, importFile;
  QString correction;  // --import bonuses: --correction TYPE:VALUE
  // the goods import's settings: --series SETS,NETWORK,OTHER [--status CODE] [--price PC:TYPE:VALUE:ROUNDING]...
  QString series, status;
  QStringList prices;
  bool acceptWarnings = false;
  bool again = false;  // --import transfer: --again imports a file that was imported before
  // the month report: --month-report --period MM.YYYY --output DIR [--excel] [--selection S]
  // [--main-store] [--mark-sent] [--ignore-sessions]
  bool monthReport = false;
  bool excel = false, mainStore = false, markSent = false, ignoreSessions = false;
  QString selection;
  bool checkStock = false;  // --check-stock: the balances against the order history
  QString backup;                       // --backup FILE: a copy of the configured database
  QString restoreFile, restoreTarget;   // --restore FILE NAME
  bool replace = false;                 // --replace (with --restore): over an existing database
  bool help = false;
  bool version = false;
  QString error;  // set when the arguments cannot be understood
};

CommandLine parseCommandLine(const QStringList& args);  // args without the program name
QString usageText();

// The password --create-database logs in with: --password, else the first line of `in` with
// --password-stdin, else the environment variable TOVARIX_PASSWORD, else the program's first-run
// password.
QString createDatabasePassword(const CommandLine& cl, std::istream& in);

// Creates a database for --create-database; returns the process exit code and writes what
// happened to `message`.
int runCreateDatabase(const CommandLine& cl, QString& message);

}  // namespace tvx
