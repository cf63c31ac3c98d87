/*
 * Turns the program's arguments into a CommandLine, checks which options may go together, builds
 * the usage text and carries out --create-database. parseCommandLine reads the arguments once,
 * filling one field per option met, then applies a chain of combination checks. Each check runs
 * only while no error has been set, so the caller sees the first problem found and nothing else.
 * usageText appends one line per entry of batchDocuments() to a fixed text, so the report list
 * always follows that table. runCreateDatabase resolves the login, creates the database, can fill
 * it with the demo office, and turns a std::exception into exit code 1 with a message.
 */
#include "app/CommandLine.h"

#include "app/Batch.h"
#include "app/Product.h"
#include <QFile>
#include <iostream>
#include <string>

#include "app/DemoOffice.h"
#include "data/DbSchema.h"

namespace tvx {

CommandLine parseCommandLine(const QStringList& args) {
  CommandLine cl;
  // Reads the value of the option at i into out and moves i onto it. If the value is missing, or
  // the next argument starts with "--", it sets the error and leaves both i and out unchanged. For
  // example, "--output --store 5" fails on --output instead of taking "--store" as the file name.
  // A value starting with a single dash is still accepted.
  auto value = [&](int& i, QString& out) {
    if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
      cl.error = QStringLiteral("the option %1 needs a value").arg(args[i]);
      return;
    }
    out = args[++i];
  };
  // The loop ends at the first error, so a later unknown argument is not reported once an option
  // has failed. Options may come in any order. A repeated value option overwrites the earlier
  // value, while each --price adds one more entry.
  for (int i = 0; i < args.size() && cl.error.isEmpty(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--create-database")) value(i, cl.createDatabase);
    else if (a == QLatin1String("--user")) value(i, cl.user);
    else if (a == QLatin1String("--password")) value(i, cl.password);
    else if (a == QLatin1String("--password-stdin")) cl.passwordStdin = true;
    else if (a == QLatin1String("--data-dir")) value(i, cl.dataDir);
    else if (a == QLatin1String("--report")) value(i, cl.report);
    else if (a == QLatin1String("--output")) value(i, cl.output);
    else if (a == QLatin1String("--store")) value(i, cl.store);
    else if (a == QLatin1String("--grantee")) value(i, cl.grantee);
    else if (a == QLatin1String("--customer")) value(i, cl.customer);
    else if (a == QLatin1String("--period")) value(i, cl.period);
    else if (a == QLatin1String("--category")) value(i, cl.category);
    else if (a == QLatin1String("--client-category")) value(i, cl.clientCategory);
    else if (a == QLatin1String("--id")) value(i, cl.id);
    else if (a == QLatin1String("--series")) value(i, cl.series);
    else if (a == QLatin1String("--status")) value(i, cl.status);
    else if (a == QLatin1String("--price")) {
      // --price may repeat, and its values are collected in order. An empty value adds nothing. A
      // missing value has already set the error, so the loop stops after this step.
      QString price;
      value(i, price);
      if (!price.isEmpty()) cl.prices << price;
    }
    else if (a == QLatin1String("--correction")) value(i, cl.correction);
    else if (a == QLatin1String("--demo")) cl.demo = true;
    else if (a == QLatin1String("--month-report")) cl.monthReport = true;
    else if (a == QLatin1String("--excel")) cl.excel = true;
    else if (a == QLatin1String("--selection")) value(i, cl.selection);
    else if (a == QLatin1String("--main-store")) cl.mainStore = true;
    else if (a == QLatin1String("--mark-sent")) cl.markSent = true;
    else if (a == QLatin1String("--ignore-sessions")) cl.ignoreSessions = true;
    else if (a == QLatin1String("--accept-warnings")) cl.acceptWarnings = true;
    else if (a == QLatin1String("--again")) cl.again = true;
    else if (a == QLatin1String("--check-stock")) cl.checkStock = true;
    else if (a == QLatin1String("--backup")) value(i, cl.backup);
    else if (a == QLatin1String("--replace")) cl.replace = true;
    else if (a == QLatin1String("--restore")) {
      // Both values of --restore are checked before either is taken: the file and the name must
      // both follow, and neither may start with "--". A half-given --restore therefore consumes no
      // arguments.
      if (i + 2 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) ||
          args[i + 2].startsWith(QLatin1String("--")))
        cl.error = QStringLiteral("--restore needs FILE and NAME");
      else {
        cl.restoreFile = args[++i];
        cl.restoreTarget = args[++i];
      }
    }
    else if (a == QLatin1String("--import")) {
      // The same two-value rule as --restore: the kind and the file are both present before i
      // moves past them.
      if (i + 2 >= args.size() || args[i + 1].startsWith(QLatin1String("--")) ||
          args[i + 2].startsWith(QLatin1String("--")))
        cl.error = QStringLiteral("--import needs KIND and FILE");
      else {
        cl.importKind = args[++i];
        cl.importFile = args[++i];
      }
    }
    else if (a == QLatin1String("--help") || a == QLatin1String("-h")) cl.help = true;
    else if (a == QLatin1String("--version")) cl.version = true;
    else if (a.startsWith(QLatin1String("-platform")) || a.startsWith(QLatin1String("-style"))) {
      // Arguments starting with -platform or -style belong to Qt, and the argument after them is
      // skipped as their value. The test is a prefix match, so any argument with such a prefix is
      // treated this way.
      ++i;  // Qt's own options
    } else cl.error = QStringLiteral("unknown argument: %1").arg(a);
  }
  // The combination checks begin here. The login options are accepted only where a database is
  // made, which is --create-database or --restore.
  if (cl.error.isEmpty() && cl.createDatabase.isEmpty() && cl.restoreTarget.isEmpty() &&
      (!cl.user.isEmpty() || !cl.password.isEmpty() || cl.passwordStdin))
    cl.error = QStringLiteral("--user, --password and --password-stdin go with --create-database or --restore");
  if (cl.error.isEmpty() && cl.passwordStdin && !cl.password.isEmpty())
    cl.error = QStringLiteral("--password and --password-stdin do not go together");
  // --demo fills the database that --create-database has just made, so it has nothing to act on by
  // itself.
  if (cl.error.isEmpty() && cl.createDatabase.isEmpty() && cl.demo)
    cl.error = QStringLiteral("--demo goes with --create-database");
  // Any report input or --output marks a batch run. --period counts here too, which is why the
  // check further down must let --period through alone for the period imports.
  const bool batchInputs = !cl.output.isEmpty() || !cl.store.isEmpty() || !cl.grantee.isEmpty() ||
                           !cl.customer.isEmpty() || !cl.period.isEmpty() || !cl.category.isEmpty() || !cl.clientCategory.isEmpty() ||
                           !cl.id.isEmpty();
  const bool monthOptions = cl.excel || cl.mainStore || cl.markSent || cl.ignoreSessions || !cl.selection.isEmpty();
  // The month report's own switches are refused without --month-report, so they cannot be silently
  // ignored by another mode.
  if (cl.error.isEmpty() && monthOptions && !cl.monthReport)
    cl.error = QStringLiteral("--excel, --selection, --main-store, --mark-sent and --ignore-sessions go with --month-report");
  if (cl.error.isEmpty() && cl.monthReport &&
      (!cl.report.isEmpty() || !cl.createDatabase.isEmpty() || !cl.importKind.isEmpty()))
    cl.error = QStringLiteral("--month-report goes alone, without --report, --import or --create-database");
  // The month report has no defaults for these two: the period says what to report and --output
  // names the folder to write into.
  if (cl.error.isEmpty() && cl.monthReport && (cl.period.isEmpty() || cl.output.isEmpty()))
    cl.error = QStringLiteral("--month-report needs --period MM.YYYY and --output DIR");
  if (cl.error.isEmpty() && cl.acceptWarnings && cl.importKind.isEmpty())
    cl.error = QStringLiteral("--accept-warnings goes with --import");
  const bool bonusImport = cl.importKind == QLatin1String("bonuses");
  const bool transferImport = cl.importKind == QLatin1String("transfer");
  // --correction applies only to the bonus import, and --again only to the transfer import. The
  // import kind is compared as exact text.
  if (cl.error.isEmpty() && !cl.correction.isEmpty() && !bonusImport)
    cl.error = QStringLiteral("--correction goes with --import bonuses");
  if (cl.error.isEmpty() && cl.again && !transferImport)
    cl.error = QStringLiteral("--again goes with --import transfer");
  // the imports into a period take --period, and only it
  const bool periodImport = bonusImport || transferImport;
  // Report inputs without --report are refused, with two exceptions. The month report uses
  // --period and --output itself. A bonuses or transfer import may take --period with no other
  // input. For example, --import transfer FILE --period MM.YYYY passes, while adding --store to it
  // fails here.
  if (cl.error.isEmpty() && cl.report.isEmpty() && !cl.monthReport && batchInputs && !(periodImport && cl.output.isEmpty() &&
                                                                     cl.store.isEmpty() && cl.grantee.isEmpty() &&
                                                                     cl.customer.isEmpty() && cl.category.isEmpty() &&
                                                                     cl.clientCategory.isEmpty() && cl.id.isEmpty()))
    cl.error = QStringLiteral("--output and the report inputs go with --report");
  if (cl.error.isEmpty() && !cl.importKind.isEmpty() && (!cl.report.isEmpty() || !cl.createDatabase.isEmpty()))
    cl.error = QStringLiteral("--import goes alone, without --report or --create-database");
  // This test also fails when no --import is given at all, so the goods settings on their own get
  // the same message.
  if (cl.error.isEmpty() && cl.importKind != QLatin1String("goods") &&
      (!cl.series.isEmpty() || !cl.status.isEmpty() || !cl.prices.isEmpty()))
    cl.error = QStringLiteral("--series, --status and --price go with --import goods");
  if (cl.error.isEmpty() && !cl.report.isEmpty() && !cl.createDatabase.isEmpty())
    cl.error = QStringLiteral("--report and --create-database do not go together");
  // --check-stock allows only --data-dir beside it. A --backup or --restore given with it is
  // refused by the copy check below.
  if (cl.error.isEmpty() && cl.checkStock &&
      (!cl.report.isEmpty() || !cl.createDatabase.isEmpty() || !cl.importKind.isEmpty() || cl.monthReport ||
       batchInputs))
    cl.error = QStringLiteral("--check-stock goes alone, with --data-dir at most");
  const bool copies = !cl.backup.isEmpty() || !cl.restoreTarget.isEmpty();
  if (cl.error.isEmpty() && cl.replace && cl.restoreTarget.isEmpty())
    cl.error = QStringLiteral("--replace goes with --restore");
  // --backup and --restore together are refused, as is either one with any other action, any
  // report input or --demo.
  if (cl.error.isEmpty() && copies &&
      ((!cl.backup.isEmpty() && !cl.restoreTarget.isEmpty()) || !cl.report.isEmpty() || !cl.createDatabase.isEmpty() ||
       !cl.importKind.isEmpty() || cl.monthReport || cl.checkStock || batchInputs || cl.demo))
    cl.error = QStringLiteral("--backup and --restore go alone");
  // --restore takes the target database from its own NAME argument, so a Data folder would have
  // nothing to choose.
  if (cl.error.isEmpty() && !cl.restoreTarget.isEmpty() && !cl.dataDir.isEmpty())
    cl.error = QStringLiteral("--restore names its database itself and goes without --data-dir");
  return cl;
}

// The fixed usage lines end with the "Reports:" heading, which the loop below fills from the batch
// table.
QString usageText() {
  QString text = QStringLiteral(
      "Usage: tovarix [--data-dir DIR]\n"
      "       tovarix --create-database NAME [--user USER] [--password-stdin] [--demo]\n"
      "       tovarix [--data-dir DIR] --report NAME [--store ID] [--grantee ID] [--customer ID]\n"
      "               [--period MM.YYYY] [--category N] [--client-category N] [--id N] --output FILE\n"
      "       tovarix [--data-dir DIR] --import statuses FILE\n"
      "       tovarix [--data-dir DIR] --import goods FILE.dbf --series SETS,NETWORK,OTHER [--status CODE]\n"
      "               [--price PC:TYPE:VALUE:ROUNDING]...\n"
      "       tovarix [--data-dir DIR] --import transfer FILE [--period MM.YYYY] [--accept-warnings] [--again]\n"
      "       tovarix [--data-dir DIR] --month-report --period MM.YYYY --output DIR [--excel]\n"
      "               [--selection all|new|period] [--main-store] [--mark-sent] [--ignore-sessions]\n"
      "       tovarix [--data-dir DIR] --import bonuses FILE --period MM.YYYY [--correction TYPE:VALUE]\n"
      "       tovarix [--data-dir DIR] --check-stock\n"
      "       tovarix [--data-dir DIR] --backup FILE.fbk\n"
      "       tovarix --restore FILE.fbk NAME [--replace] [--user USER] [--password-stdin]\n"
      "\n"
      "  --data-dir DIR           keep Settings.ini and the portable database in DIR\n"
      "  --create-database NAME   create a new database from the program's scripts and exit;\n"
      "                           NAME is a local file (embedded engine) or host:path on a\n"
      "                           Firebird server\n"
      "  --user USER              login for --create-database (default SYSDBA)\n"
      "  --password-stdin         read the password for --create-database from the first line of\n"
      "                           standard input; without it the password is taken from the\n"
      "                           environment variable TOVARIX_PASSWORD (default quartzbox)\n"
      "  --password PASSWORD      the password on the command line: other users of the computer\n"
      "                           can see it in the process list, so prefer the two ways above\n"
      "  --demo                   with --create-database: fill the new database with a small demo\n"
      "                           office (stores, a supplier, distributors, goods, stock, orders)\n"
      "  --report NAME            write a document or report to --output without a window: the\n"
      "                           printed form when FILE ends in .pdf, the spreadsheet export when\n"
      "                           it ends in .xlsx; prints the file's path, or the program's message\n"
      "                           and exits non-zero\n"
      "  --import statuses FILE   give the newcomers listed in FILE (one number a line) the status\n"
      "                           of distributor, all or nothing; prints how many were changed\n"
      "  --import goods FILE.dbf  add the products of the company's dBASE price list that are not in\n"
      "                           the catalogue yet, all or nothing: articles 700000-799999 into the\n"
      "                           series SETS, 0-899999 into NETWORK, the others into OTHER, with the\n"
      "                           status CODE (default 0, new); each --price gives a category PC the\n"
      "                           correction TYPE (0 leave, 1 add, 2 reduce, 3 multiply, 4 divide) by\n"
      "                           VALUE and the ROUNDING 0.01, 0.10 or 1.00 (default: 0:0:0.01)\n"
      "  --import transfer FILE   import another store's month report (TRANSFER.txt) as orders,\n"
      "                           all or nothing; the problems found go to stderr and refuse the\n"
      "                           import, unknown stores, distributors and articles always, lines\n"
      "                           that cannot be read and missing stock unless --accept-warnings\n"
      "                           is given; the orders go into --period (default: this month);\n"
      "                           a file whose sales were imported before is refused unless\n"
      "                           --again is given; prints how many orders were made and their period\n"
      "  --month-report           write the month report of --period into the folder --output:\n"
      "                           DISTRS.txt and TRANSFER.txt, or with --excel the two workbooks;\n"
      "                           --selection chooses the distributors listed (all, new (the\n"
      "                           default), period: registered in the period), --main-store puts\n"
      "                           the main store's number in the workbook, --mark-sent marks the\n"
      "                           period's orders as sent, --ignore-sessions reports the orders\n"
      "                           already sent too\n"
      "  --import bonuses FILE    import the company's bonus workbook (.xlsx, .xls) into --period and\n"
      "                           distribute it, all or nothing; --correction TYPE:VALUE: TYPE 0\n"
      "                           multiplier, 1 withhold, 2 add, VALUE a decimal (default 0:1); a\n"
      "                           bonus bought for at several stores keeps no store and is listed\n"
      "  --check-stock            compare every store's current balances with what the saved orders\n"
      "                           give; prints each balance that differs and exits 1, or exits 0\n"
      "                           when all agree (2 when the check could not be made)\n"
      "  --backup FILE.fbk        copy the database of Settings.ini into FILE.fbk through the\n"
      "                           engine's services (the format of gbak); for a database on a\n"
      "                           server FILE.fbk is a path on the server's machine\n"
      "  --restore FILE.fbk NAME  make the database NAME (a local file or host:path) from a copy;\n"
      "                           the copy is restored beside NAME first and must open and pass\n"
      "                           the stock check before it takes NAME; an existing NAME is kept\n"
      "                           unless --replace is given. The login as for --create-database\n"
      "  --version                print the version\n"
      "\n"
      "Reports:\n");
  for (const BatchDocument& d : batchDocuments())
    text += QStringLiteral("  %1%2\n").arg(d.name.leftJustified(24), d.help);
  return text;
}

QString createDatabasePassword(const CommandLine& cl, std::istream& in) {
  // An empty --password counts as not given, because only its emptiness is tested.
  if (!cl.password.isEmpty()) return cl.password;
  if (cl.passwordStdin) {
    std::string line;
    // Only the first line of input is read, so more input may follow it. If stdin has no line,
    // line stays empty and the password is empty; the environment is not consulted in that case.
    std::getline(in, line);
    // A line from a file with CRLF endings, such as "abc\r", loses the "\r" and gives the password
    // "abc". The bytes are decoded with the local 8-bit encoding.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
  }
  // A variable that is set but empty still wins over the default and gives an empty password.
  if (qEnvironmentVariableIsSet("TOVARIX_PASSWORD")) return qEnvironmentVariable("TOVARIX_PASSWORD");
  return kDefaultPassword;
}

int runCreateDatabase(const CommandLine& cl, QString& message) {
  fb::ConnectParams p;
  p.database = cl.createDatabase;
  // Without --user the program's default login is used. The password follows the order of
  // createDatabasePassword and is read before any connection is tried.
  p.user = cl.user.isEmpty() ? kDefaultLogin : cl.user;
  p.password = createDatabasePassword(cl, std::cin);
  try {
    createDatabase(p);
    // The demo fill runs only after the database exists, in a separate step with its own error
    // handling.
    if (cl.demo) {
      try {
        fillDemoOffice(p);
      } catch (...) {
        // A failed demo fill removes the new file only for a local database, one whose name has no
        // server part. A database on a server is left as it is. The rethrow leads to the same exit
        // 1 message as a failed creation.
        if (fb::serverOf(p.database).isEmpty()) QFile::remove(p.database);
        throw;
      }
    }
  } catch (const std::exception& e) {
    // Only std::exception is caught here. The engine's text follows the database name on a second
    // line.
    message = QStringLiteral("tovarix: cannot create the database %1:\n%2").arg(p.database, QString::fromUtf8(e.what()));
    return 1;
  }
  // The schema version printed is the latest the program knows, because a new database is created
  // from the program's scripts.
  message = QStringLiteral("tovarix: database %1 created (schema version %2)").arg(p.database).arg(latestSchemaVersion());
  return 0;
}

}  // namespace tvx
