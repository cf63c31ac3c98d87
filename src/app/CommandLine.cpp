#include "app/CommandLine.h"

#include "app/Product.h"
#include "data/DbSchema.h"

namespace tvx {

CommandLine parseCommandLine(const QStringList& args) {
  CommandLine cl;
  auto value = [&](int& i, QString& out) {
    if (i + 1 >= args.size() || args[i + 1].startsWith(QLatin1String("--"))) {
      cl.error = QStringLiteral("the option %1 needs a value").arg(args[i]);
      return;
    }
    out = args[++i];
  };
  for (int i = 0; i < args.size() && cl.error.isEmpty(); ++i) {
    const QString& a = args[i];
    if (a == QLatin1String("--create-database")) value(i, cl.createDatabase);
    else if (a == QLatin1String("--user")) value(i, cl.user);
    else if (a == QLatin1String("--password")) value(i, cl.password);
    else if (a == QLatin1String("--data-dir")) value(i, cl.dataDir);
    else if (a == QLatin1String("--help") || a == QLatin1String("-h")) cl.help = true;
    else if (a == QLatin1String("--version")) cl.version = true;
    else if (a.startsWith(QLatin1String("-platform")) || a.startsWith(QLatin1String("-style"))) {
      ++i;  // Qt's own options
    } else cl.error = QStringLiteral("unknown argument: %1").arg(a);
  }
  if (cl.error.isEmpty() && cl.createDatabase.isEmpty() && (!cl.user.isEmpty() || !cl.password.isEmpty()))
    cl.error = QStringLiteral("--user and --password go with --create-database");
  return cl;
}

QString usageText() {
  return QStringLiteral(
      "Usage: tovarix [--data-dir DIR]\n"
      "       tovarix --create-database NAME [--user USER --password PASSWORD]\n"
      "\n"
      "  --data-dir DIR           keep Settings.ini and the portable database in DIR\n"
      "  --create-database NAME   create a new database from the program's scripts and exit;\n"
      "                           NAME is a local file (embedded engine) or host:path on a\n"
      "                           Firebird server\n"
      "  --user, --password       login for --create-database (default SYSDBA / quartzbox)\n"
      "  --version                print the version\n");
}

int runCreateDatabase(const CommandLine& cl, QString& message) {
  fb::ConnectParams p;
  p.database = cl.createDatabase;
  p.user = cl.user.isEmpty() ? kDefaultLogin : cl.user;
  p.password = cl.password.isEmpty() ? kDefaultPassword : cl.password;
  try {
    createDatabase(p);
  } catch (const std::exception& e) {
    message = QStringLiteral("tovarix: cannot create the database %1:\n%2").arg(p.database, QString::fromUtf8(e.what()));
    return 1;
  }
  message = QStringLiteral("tovarix: database %1 created (schema version %2)").arg(p.database).arg(latestSchemaVersion());
  return 0;
}

}  // namespace tvx
