#pragma once
// The batch mode: a document or report written to a file from the command line, without a
// window or a display. It opens the configured database as the program does, runs the same
// operation as the window's button (with the window's defaults for what the command line does not
// give) and writes its output file: the printed form as PDF, or the spreadsheet export as xlsx.
#include <QString>
#include <QVector>
#include <functional>
#include <optional>

namespace tvx::fb {
class Attachment;
}

namespace tvx {

class Office;
struct CommandLine;

// What the command line gives a document.
struct BatchInputs {
  QString store;     // --store ID
  QString grantee;   // --grantee ID
  QString customer;  // --customer ID
  std::optional<int> period;    // --period MM.YYYY, as a period code
  std::optional<int> category;  // --category N
  std::optional<int> clientCategory;  // --client-category N
  std::optional<int> id;        // --id N
};

// One document or report the command line can write.
struct BatchDocument {
  QString name;
  QString help;          // one line for --help
  QStringList required;  // the options it cannot do without ("--id")
  // Runs it with the office connected and the inputs set; `pdf` asks for the printed form,
  // otherwise the workbook. True when the document was handed over to be written.
  std::function<bool(Office&, const BatchInputs&, bool pdf)> run;
};

// Every document and report of the batch mode, in the order --help lists them.
const QVector<BatchDocument>& batchDocuments();

// Runs --report for the parsed command line (the Qt application exists). Returns the process exit
// code; `message` is what to print: the output file on success (exit 0), the program's message
// on failure (non-zero, and no output file is left behind).
int runBatch(const CommandLine& cl, QString& message);

// Runs --import for the parsed command line: `statuses` gives the newcomers of a number list the
// distributor status, `transfer` turns another store's transfer file into orders. Exit code 0
// with the number changed (or of orders made) in `message`, or non-zero with the program's
// message (and nothing changed).
int runImport(const CommandLine& cl, QString& message);

// Runs --month-report: the report of --period written into the folder --output, the options
// standing for the window's controls and for its questions answered Yes. Exit code 0 with the
// files written and the report's messages in `message` (and the orders marked when --mark-sent
// asked for it); non-zero with the program's message otherwise.
int runMonthReport(const CommandLine& cl, QString& message);

// Runs --check-stock: every current balance compared with the order history. Exit code 0 when
// all agree, 1 with one line per differing balance in `message`, 2 with the program's message
// when the check could not be made.
int runCheckStock(const CommandLine& cl, QString& message);

// --backup and --restore: return the process exit code and write what happened to `message`;
// the engine's report goes to `progress` line by line.
int runBackup(const CommandLine& cl, QString& message, const std::function<void(const QString&)>& progress);
int runRestore(const CommandLine& cl, QString& message, const std::function<void(const QString&)>& progress);

// The check a restored copy passes before it takes the place of a database: the stock balances
// agree with the orders. Throws fb::Error listing the balances that differ.
void checkRestoredStock(fb::Attachment& restored);

}  // namespace tvx
