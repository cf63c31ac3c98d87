// Delivery of a written workbook: the export folder, new file names that never meet an existing
// file, opening through the desktop, and what the user is told about the file.
#include "spreadsheet/Delivery.h"

#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include "spreadsheet/ExportSheet.h"
#include "spreadsheet/ReadBack.h"
#include "support/ScriptedSeam.h"

using namespace tvx::sheet;

namespace {

// The fixed moment stamped into every expected name below, where it appears as "2027-03-05
// 14-07-09".
const QDateTime kTime(QDate(2027, 3, 5), QTime(14, 7, 9));

struct NameCase {
  const char* name;
  const char* file;
};

// Prints only the case name, so a failing case is labelled by it in gtest output instead of by the
// struct's raw bytes.
void PrintTo(const NameCase& c, std::ostream* os) { *os << c.name; }

class WorkbookNames : public ::testing::TestWithParam<NameCase> {};

TEST_P(WorkbookNames, NameAndTimeMakeTheFileName) {
  QTemporaryDir dir;
  EXPECT_EQ(uniqueWorkbookPath(dir.path(), QString::fromUtf8(GetParam().name), kTime),
            dir.filePath(QString::fromUtf8(GetParam().file)));
}

INSTANTIATE_TEST_SUITE_P(
    Names, WorkbookNames,
    ::testing::Values(NameCase{"Заказ 731", "Заказ 731 2027-03-05 14-07-09.xlsx"},
                      NameCase{"  Остатки ", "Остатки 2027-03-05 14-07-09.xlsx"},
                      NameCase{"Сверка 1/2: \"итог\"?", "Сверка 1_2_ _итог__ 2027-03-05 14-07-09.xlsx"},
                      NameCase{"a\tb*<c>|d\\e", "a_b__c__d_e 2027-03-05 14-07-09.xlsx"},
                      NameCase{"", "Экспорт 2027-03-05 14-07-09.xlsx"}));

TEST(Delivery, ANewPathNeverMeetsAnExistingFile) {
  QTemporaryDir dir;
  ReportExport e;
  e.title = QStringLiteral("Заказ 731");
  e.columns = {{"Артикул", 1}};
  e.rowCount = 1;
  e.cell = [](int, int) { return CellValue(731); };

  const QString first = uniqueWorkbookPath(dir.path(), "Заказ 731", kTime);
  ASSERT_TRUE(exportToExcel(first, e));
  // The first file's bytes are kept so that, after more exports into the same folder, it can be
  // shown to be untouched.
  const QByteArray firstBytes = [&] {
    QFile f(first);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
  }();

  // The same document in the same second: a second file beside the first.
  const QString second = uniqueWorkbookPath(dir.path(), "Заказ 731", kTime);
  // The first file now holds the plain name, so the same name and second get " (2)" before the
  // extension.
  EXPECT_EQ(second, dir.filePath("Заказ 731 2027-03-05 14-07-09 (2).xlsx"));
  // A different value, so each file's read-back shows which export wrote it.
  e.cell = [](int, int) { return CellValue(732); };
  ASSERT_TRUE(exportToExcel(second, e));
  // A folder or anything else in the way is skipped too.
  ASSERT_TRUE(QDir(dir.path()).mkdir("Заказ 731 2027-03-05 14-07-09 (3).xlsx"));
  // The plain name and "(2)" are files and "(3)" is a folder, so the first free name is "(4)".
  EXPECT_EQ(uniqueWorkbookPath(dir.path(), "Заказ 731", kTime), dir.filePath("Заказ 731 2027-03-05 14-07-09 (4).xlsx"));

  QFile f(first);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  // Equal bytes mean the second export did not write over the first file.
  EXPECT_EQ(f.readAll(), firstBytes);
  EXPECT_EQ(test::readSheet(first).value("A3").toInt(), 731);
  EXPECT_EQ(test::readSheet(second).value("A3").toInt(), 732);
}

TEST(Delivery, ExportFolderIsDocumentsWhenItExistsElseHome) {
  QTemporaryDir home;
  const QByteArray oldHome = qgetenv("HOME");
  const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
  // HOME and XDG_CONFIG_HOME both point into a temporary folder, so exportFolder is probed without
  // the real user's folders or configuration.
  qputenv("HOME", QFile::encodeName(home.path()));
  qputenv("XDG_CONFIG_HOME", QFile::encodeName(home.filePath(".config")));
  // Asked before Documents exists, so the answer must be the home folder itself.
  const QString withoutDocuments = exportFolder();
  QDir(home.path()).mkdir("Documents");
  const QString withDocuments = exportFolder();
  // The environment is restored before any expectation, so a failing check cannot leave later
  // tests with the temporary home; a previously empty XDG_CONFIG_HOME is unset again rather than
  // set to an empty value.
  qputenv("HOME", oldHome);
  if (oldConfig.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
  else qputenv("XDG_CONFIG_HOME", oldConfig);

  EXPECT_EQ(withoutDocuments, home.path());
  EXPECT_EQ(withDocuments, home.filePath("Documents"));
}

// Stands in for the desktop: records the files it is asked to open.
class UrlRecorder : public QObject {
  Q_OBJECT
 public:
  QList<QUrl> opened;
 public slots:
  // The slot's name is the "open" passed to setUrlHandler, which is how QDesktopServices finds it.
  void open(const QUrl& url) { opened << url; }
};

TEST(Delivery, OpensAnExistingFileThroughTheDesktop) {
  QTemporaryDir dir;
  const QString path = dir.filePath("Книга.xlsx");
  UrlRecorder desktop;
  // Every file URL goes to the recorder instead of a real program until the handler is unset.
  QDesktopServices::setUrlHandler("file", &desktop, "open");
  // Asked before the file exists: the result must be false, and the last check shows no URL was
  // handed on for it.
  const bool missing = openWithSpreadsheetProgram(path);
  QFile f(path);
  f.open(QIODevice::WriteOnly);
  f.close();
  const bool existing = openWithSpreadsheetProgram(path);
  // Unset so later tests do not reach this recorder after it is destroyed.
  QDesktopServices::unsetUrlHandler("file");

  EXPECT_FALSE(missing);
  EXPECT_TRUE(existing);
  EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(path)}));
}

// After an export the user learns where the file is and may open its folder; a spreadsheet
// program that does not start is said, with the path.
struct DeliveryCase {
  const char* name;
  // What the stubbed openFile returns, standing for whether the spreadsheet program started.
  bool fileOpens;
  // The button ScriptedSeam gives to the one question asked.
  int answer;
  bool folderOpens;
  bool startError;           // the first message begins with kStartErrorText
  bool folderAsked;          // the folder was handed to the desktop
  const char* folderRefusal;  // empty: no second message
};

void PrintTo(const DeliveryCase& c, std::ostream* os) { *os << c.name; }

class WorkbookDelivery : public ::testing::TestWithParam<DeliveryCase> {};

TEST_P(WorkbookDelivery, SaysWhereTheFileIsAndOffersItsFolder) {
  const DeliveryCase& c = GetParam();
  QTemporaryDir dir;
  const QString path = dir.filePath("Заказ 731 2027-03-05 14-07-09.xlsx");
  tvx::test::ScriptedSeam seam;
  // One scripted answer, for the "open the folder?" question.
  seam.answers = {c.answer};
  QStringList files, folders;
  tvx::sheet::Desktop desktop;
  desktop.openFile = [&](const QString& p) {
    files << p;
    return c.fileOpens;
  };
  desktop.openFolder = [&](const QString& f) {
    folders << f;
    return c.folderOpens;
  };
  deliverWorkbook(seam, path, desktop);

  EXPECT_EQ(files, QStringList{path});
  // The message's lines are joined with "\r", and the path is shown with native separators.
  const QString where = "Книга сохранена в файле:\r" + QDir::toNativeSeparators(path) + "\rОткрыть папку с файлом?";
  QStringList expected{c.startError ? QString::fromUtf8(kStartErrorText) + "\r" + where : where};
  // The refusal text is followed directly by the folder path; an empty refusal adds no second
  // message.
  if (*c.folderRefusal) expected << QString::fromUtf8(c.folderRefusal) + QDir::toNativeSeparators(dir.path());
  EXPECT_EQ(seam.texts(), expected);
  ASSERT_FALSE(seam.messages.empty());
  EXPECT_EQ(seam.messages[0].caption, "Экспорт в MS Excel");
  EXPECT_EQ(seam.messages[0].buttons, tvx::kMsgQuestion);
  // The folder handed over is the file's parent, and only when the answer was Yes.
  EXPECT_EQ(folders, c.folderAsked ? QStringList{dir.path()} : QStringList{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, WorkbookDelivery,
    ::testing::Values(DeliveryCase{"openedFolderDeclined", true, tvx::mrNo, true, false, false, ""},
                      DeliveryCase{"openedFolderShown", true, tvx::mrYes, true, false, true, ""},
                      DeliveryCase{"noProgramSaysSoWithThePath", false, tvx::mrNo, true, true, false, ""},
                      DeliveryCase{"noProgramFolderShown", false, tvx::mrYes, true, true, true, ""},
                      DeliveryCase{"folderCannotBeShown", true, tvx::mrYes, false, false, true,
                                   "Не удалось открыть папку:\r"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Delivery, OpensAnExistingFolderThroughTheDesktop) {
  QTemporaryDir dir;
  UrlRecorder desktop;
  QDesktopServices::setUrlHandler("file", &desktop, "open");
  // A folder that does not exist gives false and, as the last check shows, is never handed to the
  // desktop.
  const bool missing = openFolderOnDesktop(dir.filePath("missing"));
  const bool existing = openFolderOnDesktop(dir.path());
  QDesktopServices::unsetUrlHandler("file");

  EXPECT_FALSE(missing);
  EXPECT_TRUE(existing);
  EXPECT_EQ(desktop.opened, QList<QUrl>({QUrl::fromLocalFile(dir.path())}));
}

}  // namespace

#include "DeliveryTest.moc"
