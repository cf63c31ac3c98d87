// Program entry: the splash, the office (core and subsystems), the main window and the message
// loop; or, with --create-database, a new database and exit.
#include <QApplication>
#include <QCoreApplication>
#include <QProxyStyle>
#include <clocale>
#include <cstdio>
#include <langinfo.h>
#include <unistd.h>

#include "app/Application.h"
#include "app/Batch.h"
#include "data/fb/Fb.h"
#include "app/CommandLine.h"
#include "app/Product.h"
#include "app/MainWindow.h"
#include "app/SplashScreen.h"
#include "app/WidgetSeam.h"
#include "app/Office.h"
#include "ui/ProgramWide.h"
#include "data/fb/SharedEngine.h"

namespace {

// Hints appear after half a second and stay for six.
class TovarixStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* ret) const override {
    if (hint == QStyle::SH_ToolTip_WakeUpDelay) return 500;
    if (hint == QStyle::SH_ToolTip_FallAsleepDelay) return 6000;
    return QProxyStyle::styleHint(hint, option, widget, ret);
  }
};

// The Firebird client takes the character set of file names from the locale the environment names,
// once, as it is loaded (before main). Under a locale without UTF-8, such as LC_ALL=C, a database
// path with Cyrillic letters then cannot be converted and is not found. Such a start runs the
// program again at once with a UTF-8 character type (the one Qt switches to anyway).
void restartWithUtf8Locale(char** argv) {
  if (qEnvironmentVariableIsSet("TOVARIX_UTF8_RESTART")) return;
  std::setlocale(LC_CTYPE, "");
  QByteArray codeset = QByteArray(nl_langinfo(CODESET)).toLower();
  codeset.replace("-", "");
  std::setlocale(LC_CTYPE, "C");
  if (codeset == "utf8") return;
  qputenv("TOVARIX_UTF8_RESTART", "1");
  qputenv(qEnvironmentVariableIsSet("LC_ALL") ? "LC_ALL" : "LC_CTYPE", "C.UTF-8");
  ::execv("/proc/self/exe", argv);  // when that fails, go on as started
}

}  // namespace

// A message of the batch mode with its line end, whole: a NUL it quotes from the input does not
// cut it short.
void printMessage(FILE* out, const QString& message) {
  const QByteArray bytes = message.toUtf8() + '\n';
  std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out);
}

int main(int argc, char** argv) {
  restartWithUtf8Locale(argv);
  // the window and the batch runs may open the same embedded database at once
  tvx::fb::shareEmbeddedDatabases();
  QStringList args;
  for (int i = 1; i < argc; ++i) args << QString::fromLocal8Bit(argv[i]);
  const tvx::CommandLine cl = tvx::parseCommandLine(args);
  if (!cl.error.isEmpty()) {
    std::fprintf(stderr, "tovarix: %s\n\n%s", qPrintable(cl.error), qPrintable(tvx::usageText()));
    return 2;
  }
  if (cl.help) {
    std::fputs(qPrintable(tvx::usageText()), stdout);
    return 0;
  }
  if (cl.version) {
    std::printf("Tovarix %s\n", qPrintable(tvx::kProductVersion));
    return 0;
  }
  if (!cl.report.isEmpty()) {
    // no window and no display: the documents are drawn off screen
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString message;
    const int rc = tvx::runBatch(cl, message);
    printMessage(rc == 0 ? stdout : stderr, message);
    return rc;
  }
  if (cl.monthReport) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString message;
    const int rc = tvx::runMonthReport(cl, message);
    printMessage(rc == 0 ? stdout : stderr, message);
    return rc;
  }
  if (cl.checkStock) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString message;
    const int rc = tvx::runCheckStock(cl, message);
    printMessage(rc == 2 ? stderr : stdout, message);
    return rc;
  }
  if (!cl.importKind.isEmpty()) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString message;
    const int rc = tvx::runImport(cl, message);
    printMessage(rc == 0 ? stdout : stderr, message);
    return rc;
  }
  if (!cl.backup.isEmpty() || !cl.restoreTarget.isEmpty()) {
    QCoreApplication app(argc, argv);
    QString message;
    // the engine's report as it goes, on stderr so that stdout holds only the result
    auto progress = [](const QString& line) { std::fprintf(stderr, "%s\n", line.toUtf8().constData()); };
    const int rc = cl.backup.isEmpty() ? tvx::runRestore(cl, message, progress) : tvx::runBackup(cl, message, progress);
    std::fprintf(rc == 0 ? stdout : stderr, "%s\n", message.toUtf8().constData());
    std::fflush(nullptr);
    tvx::fb::shutdownClient();  // the engine's service threads end before the process does
    return rc;
  }
  if (!cl.createDatabase.isEmpty()) {
    QCoreApplication app(argc, argv);
    QString message;
    const int rc = tvx::runCreateDatabase(cl, message);
    printMessage(rc == 0 ? stdout : stderr, message);
    return rc;
  }

  tvx::Application app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Tovarix"));
  tvx::loadQtTranslations(app);
  tvx::installEnterPressesButtons(app);
  auto* splash = new tvx::SplashScreen;
  splash->show();
  splash->repaintNow();
  QApplication::setApplicationDisplayName(tvx::kProductTitle);
  QApplication::setStyle(new TovarixStyle);
  splash->repaintNow();

  tvx::WidgetSeam seam;
  seam.setSplash(splash);
  tvx::Office office(seam, seam, seam, seam, seam, seam, seam, seam, seam, QCoreApplication::applicationDirPath(),
                     cl.dataDir);
  seam.setOffice(&office);
  splash->repaintNow();
  tvx::MainWindow mainWindow(office);
  splash->close();
  delete splash;
  mainWindow.show();
  return app.exec();
}
