// tovarix_genoffice: makes an office-scale database for trying the program and measuring it.
//   tovarix_genoffice --output PATH [--stores N --distributors N --goods N --orders N --lines N
//                     --periods N --seed N] [--user NAME --password TEXT]
// PATH is a local file (the embedded engine) or host:path on a server. Prints the rows written
// per table and the rows per second.
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QTextStream>
#include <cstdio>
#include <stdexcept>

#include "genoffice/OfficeGenerator.h"

using namespace tvx;

// Reads the counts, seed and login from the command line into GenOptions, then creates and fills
// the database at --output through generateOffice and prints the rows written per table and the
// rates. It exits with 2 for a usage error: no --output, a count or seed that is not a whole
// number, or a local file that already exists. It exits with 1 when generation throws a
// std::exception, and with 0 on success.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCoreApplication::setApplicationName(QStringLiteral("tovarix_genoffice"));
  QTextStream out(stdout), err(stderr);
  const gen::GenOptions defaults;
  QCommandLineParser parser;
  parser.setApplicationDescription(QStringLiteral("Creates a database and fills it with a generated office."));
  parser.addHelpOption();
  const QCommandLineOption output(QStringLiteral("output"), QStringLiteral("The database to create (must not exist)."),
                                  QStringLiteral("PATH"));
  // Each count option is paired with a pointer to the GenOptions field it sets, so one loop below
  // registers and parses all six.
  struct Count {
    QCommandLineOption option;
    int gen::GenOptions::*field;
  };
  auto count = [&](const char* name, const char* what, int gen::GenOptions::*field) {
    // The help text reads the default through the member pointer, e.g. "Articles of the catalogue
    // (default 2000)."
    return Count{QCommandLineOption(QString::fromLatin1(name), QString::fromUtf8(what) + QStringLiteral(" (default %1).")
                                                                   .arg(defaults.*field),
                                    QStringLiteral("N")),
                 field};
  };
  const QList<Count> counts = {
      count("stores", "Stores, the main store and the supplier included", &gen::GenOptions::stores),
      count("distributors", "Distributors in the sponsor tree", &gen::GenOptions::distributors),
      count("goods", "Articles of the catalogue", &gen::GenOptions::goods),
      count("orders", "Orders", &gen::GenOptions::orders),
      count("lines", "Order lines in all", &gen::GenOptions::lines),
      count("periods", "Months of orders, up to the current one", &gen::GenOptions::periods),
  };
  // Because seed has a default value, parser.value(seed) yields a number even when --seed is
  // absent, so it needs no isSet check.
  const QCommandLineOption seed(QStringLiteral("seed"), QStringLiteral("Seed of the random choices."),
                                QStringLiteral("N"), QString::number(defaults.seed));
  const QCommandLineOption user(QStringLiteral("user"), QStringLiteral("Database user (default SYSDBA)."),
                                QStringLiteral("NAME"), QStringLiteral("SYSDBA"));
  const QCommandLineOption password(QStringLiteral("password"), QStringLiteral("Password (default masterkey)."),
                                    QStringLiteral("TEXT"), QStringLiteral("masterkey"));
  parser.addOption(output);
  for (const Count& c : counts) parser.addOption(c.option);
  parser.addOptions({seed, user, password});
  parser.process(app);

  if (!parser.isSet(output)) {
    err << "tovarix_genoffice: --output PATH is required\n";
    return 2;
  }
  gen::GenOptions options;
  // Counts not given keep the GenOptions defaults. toInt rejects text and values beyond int, but
  // values that are impossible for an office are left to generateOffice, which throws
  // std::invalid_argument.
  for (const Count& c : counts)
    if (parser.isSet(c.option)) {
      bool ok = false;
      options.*c.field = parser.value(c.option).toInt(&ok);
      if (!ok) {
        err << "tovarix_genoffice: --" << c.option.names().first() << " takes a whole number\n";
        return 2;
      }
    }
  bool ok = false;
  options.seed = parser.value(seed).toUInt(&ok);
  if (!ok) {
    err << "tovarix_genoffice: --seed takes a whole number\n";
    return 2;
  }
  const QString path = parser.value(output);
  // A path containing a colon is taken as host:path on a server, so only local files are checked.
  // For example, "office.fdb" is tested, but "srv:/data/office.fdb" is not.
  if (!path.contains(QLatin1Char(':')) && QFile::exists(path)) {
    err << "tovarix_genoffice: " << path << " exists already\n";
    return 2;
  }
  try {
    const gen::GenStats stats = gen::generateOffice({path, parser.value(user), parser.value(password)}, options);
    for (auto it = stats.rows.cbegin(); it != stats.rows.cend(); ++it)
      out << QStringLiteral("%1 %2\n").arg(it.key(), -18).arg(it.value(), 9);
    // Both rates are cut to whole rows; a zero time gives a rate of 0, not a division by zero.
    out << QStringLiteral("%1 rows in %2 s: %3 rows/s (%4 s of processor time: %5 rows/s)\n")
               .arg(stats.totalRows)
               .arg(stats.seconds, 0, 'f', 1)
               .arg(qint64(stats.rowsPerSecond()))
               .arg(stats.cpuSeconds, 0, 'f', 1)
               .arg(qint64(stats.rowsPerCpuSecond()));
  } catch (const std::exception& e) {
    err << "tovarix_genoffice: " << QString::fromUtf8(e.what()) << "\n";
    return 1;
  }
  return 0;
}
