// The core: connections, transactions, Settings.ini, the office settings, periods and currencies.
#include "data/Core.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTime>

#include "data/Backups.h"
#include "data/DbSchema.h"
#include "util/PeriodCodes.h"

namespace tvx {

namespace {

// Window titles of the messages the core shows. kInitCaption also heads the failures of connect
// and the report of a daily copy that could not be made.
const QString kInitCaption = QStringLiteral("Инициализация");
const QString kSettingsCaption = QStringLiteral("Изменение дополнительных настроек программы");
const QString kAddYearCaption = QStringLiteral("Добавление года в периоды");
const QString kConnectionCaption = QStringLiteral("Связь с базой данных");

// Office settings as they are named in the database.
const QString kMainStoreId = QStringLiteral("Main_Store_ID");
// These names go to the settings procedures as IP_PAR_NAME, and writeSettings and loadSettings
// must use the same ones, or a saved value reads back as missing. The four float settings are
// written and read with four decimal places.
const QString kMarkupSale = QStringLiteral("Markup_Sale");
const QString kMarkupRetail = QStringLiteral("Markup_Retail");
const QString kMarkupRegion = QStringLiteral("Markup_Region");
const QString kDeductInterest = QStringLiteral("Deduct_Interest");
const QString kIdLength = QStringLiteral("ID_Length");
const QString kIdLeadChar = QStringLiteral("ID_Lead_Char");

// connect refuses a CurOC longer than kMaxOperatorCode before attaching, and refuses an idLength
// above kMaxIdLength once the office settings are loaded.
constexpr int kMaxOperatorCode = 6;
constexpr int kMaxIdLength = 10;

// Colours are given as 0x00BBGGRR.
QColor bgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// The reason an error gives, with its lines as the message window breaks them.
QString reasonOf(const std::exception& e) {
  // An fb::Error gives its own text(); any other exception gives what(), read as UTF-8.
  auto fe = dynamic_cast<const fb::Error*>(&e);
  QString text = fe ? fe->text() : QString::fromUtf8(e.what());
  text = text.trimmed();
  // CRLF is turned into a single CR before the lone LFs are replaced, so "a\r\nb" becomes "a\rb"
  // and not "a\r\rb".
  text.replace(QLatin1String("\r\n"), QLatin1String("\r"));
  text.replace(QLatin1Char('\n'), QLatin1Char('\r'));
  return text;
}

// Why connecting failed, for the user: the engine's words, or, when another program holds the
// database file for itself alone, what that means and what to do.
QString connectFailureReason(const std::exception& e) {
  // Only an fb::Error that reports the file as opened elsewhere gets the longer explanation. Every
  // other error falls back to reasonOf.
  auto fe = dynamic_cast<const fb::Error*>(&e);
  if (!fe || !fe->isOpenedElsewhere()) return reasonOf(e);
  return QStringLiteral(
      "Файл базы данных уже открыт другой программой, и работать с ним одновременно нельзя: одна из "
      "программ открывает файл только для себя (например, прежняя версия Tovarix или утилита isql-fb).\r"
      "Закройте ту программу и повторите действие. Несколько рабочих мест работают с одной базой "
      "через сервер Firebird.");
}

// Looks a key up in Settings.ini lines: the first line whose text before the first "=" equals
// the key, without regard to letter case.
QString iniValue(const QStringList& lines, const QString& key) {
  // A line without "=" is skipped. The first match wins, so a later duplicate key is ignored. The
  // value is everything after the first "=": "DBPassword=a=b" gives "a=b". A missing key gives an
  // empty string.
  for (const QString& line : lines) {
    const int eq = int(line.indexOf('='));
    if (eq < 0) continue;
    if (line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

}  // namespace

// Each tail starts with "\r", so callers append it straight to their failure message.
QString standardTail() {
  return QStringLiteral("\rПерезагрузите программу и попробуйте заново.\rЕсли ошибка повторится - обратитесь к разработчику.");
}

QString lockConflictTail() {
  return QStringLiteral("\rТе же остатки или тот же документ сейчас изменяются на другом рабочем месте.\r"
                        "Попробуйте еще раз через несколько секунд.");
}

// The lock-conflict tail is chosen only for an fb::Error whose isLockConflict() holds. Other
// engine errors and non-engine exceptions get the standard tail.
QString failureTail(const std::exception& e) {
  const auto* db = dynamic_cast<const fb::Error*>(&e);
  return db && db->isLockConflict() ? lockConflictTail() : standardTail();
}

// Builds an SQL fragment in which a null or empty FN_CUST_NAME result shows as the "no data" text.
// `column` is pasted into the SQL as given, so it must be a column expression.
QString sqlCustName(const char* column) {
  return QStringLiteral("coalesce(nullif(FN_CUST_NAME(%1), ''), 'Данные отсутствуют')").arg(QLatin1String(column));
}

// Gives the store's name when the store join found a row, otherwise the distributor's name. It is
// meant to go with sqlCustNameJoins using the same two aliases.
QString sqlJoinedCustName(const char* storeAlias, const char* distrAlias) {
  return QStringLiteral("coalesce(nullif(case when %1.STORE_ID is not null then %1.STORE_NAME else %2.DISTR_NAME end, ''), "
                        "'Данные отсутствуют')")
      .arg(QLatin1String(storeAlias), QLatin1String(distrAlias));
}

// Two left joins on the same id column: the store join and the distributor join are tried side by
// side, and either may find no row.
QString sqlCustNameJoins(const char* column, const char* storeAlias, const char* distrAlias) {
  return QStringLiteral("left join STORES %2 on %2.STORE_ID = %1 left join DISTRIBUTORS %3 on %3.DISTR_ID = %1")
      .arg(QLatin1String(column), QLatin1String(storeAlias), QLatin1String(distrAlias));
}

// A scalar subquery, which yields null when no period has that id.
QString sqlPeriodName(const char* column) {
  return QStringLiteral("(select P.PER_NAME from PERIODS P where P.PER_ID = %1)").arg(QLatin1String(column));
}

// Chooses in this order: the override; then the program folder's Data, unless the program folder
// is a system folder or Data cannot be written; then the user's generic data location. The probe
// test makes the folder and creates a temporary file there.
QString chooseDataDir(const QString& programDir, const QString& override) {
  auto usable = [](const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    QTemporaryFile probe(dir + QStringLiteral("/.write-test-XXXXXX"));
    return probe.open();
  };
  // The override is made if possible and returned as an absolute path, whether or not it could be
  // made or written.
  if (!override.isEmpty()) {
    QDir().mkpath(override);
    return QDir::cleanPath(QDir(override).absolutePath());
  }
  // An installed program (in one of the system's program folders) keeps nothing beside itself,
  // even when it could write there (run as root): its data belong to the user.
  static const QStringList systemFolders = {QStringLiteral("/bin"), QStringLiteral("/sbin"),
                                            QStringLiteral("/usr/bin"), QStringLiteral("/usr/sbin"),
                                            QStringLiteral("/usr/local/bin"), QStringLiteral("/usr/games")};
  // cleanPath on both sides lets "/usr/bin/" match the "/usr/bin" entry.
  const QString own = QDir::cleanPath(programDir + QStringLiteral("/Data"));
  if (!systemFolders.contains(QDir::cleanPath(programDir)) && usable(own)) return own;
  const QString user = QDir::cleanPath(
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tovarix/Data"));
  // The result of mkpath is not checked here; the user folder is returned either way.
  QDir().mkpath(user);
  return user;
}

// ------------------------------------------------------------------ EditTransaction

EditTransaction::EditTransaction(Core& core, fb::Isolation isolation, fb::Work work) : tr_(core.editTransaction()) {
  // The transaction starts on construction. If commit() is never reached, for example because an
  // exception leaves the scope, the destructor rolls it back.
  tr_.start(isolation, work);
}
EditTransaction::~EditTransaction() {
  if (!done_) tr_.rollback();
}
// done_ is set only after commit returns. If the commit throws, the destructor still rolls back.
void EditTransaction::commit() {
  tr_.commit();
  done_ = true;
}

// ------------------------------------------------------------------ JoinedTransaction

JoinedTransaction::JoinedTransaction(Core& core) : tr_(core.editTransaction()) {
  // Joins the edit transaction when it is already active. It commits or rolls back only a
  // transaction it started itself, so inside an EditTransaction the outer one decides the outcome.
  if (!tr_.isActive()) {
    tr_.start();
    started_ = true;
  }
}

JoinedTransaction::~JoinedTransaction() {
  if (started_ && !done_) tr_.rollback();
}

void JoinedTransaction::commit() {
  // When joined, commit only marks this object done and leaves the outer transaction running.
  if (started_ && !done_) tr_.commit();
  done_ = true;
}

// ------------------------------------------------------------------ creation

Core::Core(Seam& seam, const QString& programFolder, const QString& dataDirOverride, QObject* parent)
    : QObject(parent), seam_(seam) {
  // The constructor does no database work; connect() attaches. The current period starts as the
  // code of today's date.
  initError = false;
  programDir = QDir::cleanPath(programFolder);
  dataDir = chooseDataDir(programDir, dataDirOverride);
  curPeriod = periods::codeOf(QDate::currentDate());
  curPage = page::kCustomers;
  try {
    // build() throws when a list comes out empty. The failure is shown and initError is set, but
    // construction continues.
    codes.build();
  } catch (const std::exception&) {
    showMessageDlg(kInitCaption, QStringLiteral("Ошибка создания описаний!"), kMsgInfo);
    initError = true;
  }
  // Caption colours are given as 0x00BBGGRR and converted by bgr.
  captionColor = bgr(0x488500);
  captionFontColor = bgr(0xFFFFFF);
  captionShadowColor = bgr(0x9BC26B);

  // Both lists get their SQL and key fields here, but they are opened only by openLists after
  // attaching.
  periods_.setSql(QStringLiteral(
      "select PER_ID, PER_SHOT_NAME, PER_NAME, PER_FIRST_DATE, PER_LAST_DATE from PERIODS order by PER_ID"));
  periods_.setKeyFields({QStringLiteral("PER_ID")});
  currencies_.setSql(QStringLiteral("select CUR_ID, CUR_NAME from CURRENCIES order by CUR_ID"));
  currencies_.setKeyFields({QStringLiteral("CUR_ID")});

  // Both connections report a loss to the same handler. That handler keeps the first reason and
  // emits connectionLost once, until recovery runs.
  viewConnection_.setLostHandler([this](const fb::Error& e) { noteConnectionLost(e); });
  editConnection_.setLostHandler([this](const fb::Error& e) { noteConnectionLost(e); });
}

// disconnect() closes every list and detaches both connections.
Core::~Core() { disconnect(); }

// While the connection is lost, only info messages are replaced; questions still go through. The
// first info message after a loss shows the loss text. Later ones return mrOk without a window
// until lostTold_ is reset again.
int Core::showMessageDlg(const QString& caption, const QString& text, int buttons) const {
  if (lost_ && buttons == kMsgInfo) {
    // the operation failed because the server is gone: say that, once, instead of what it thought
    if (lostTold_) return mrOk;
    lostTold_ = true;
    if (!recoveryPending_ && !recovering_) {
      recoveryPending_ = true;
      emit connectionLost();
    }
    return seam_.showMessage(caption, connectionLostText(), kMsgInfo);
  }
  return seam_.showMessage(caption, text, buttons);
}

// Settings.ini always lives in dataDir.
QString Core::settingsFilePath() const { return dataDir + QStringLiteral("/Settings.ini"); }

// "portable", in any letter case, means StoreData.gdb in dataDir. Any other DataBaseName is used
// as written, which may be host:path.
QString Core::databasePath() const {
  if (dataBaseName.toLower() == QLatin1String("portable")) return dataDir + QStringLiteral("/StoreData.gdb");
  return dataBaseName;
}

// ------------------------------------------------------------------ Settings.ini

bool Core::readSettingsFile() {
  // Returns false when the file cannot be opened or fully read. In that case the four fields keep
  // their previous values.
  QFile f(settingsFilePath());
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray raw = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  // Written as UTF-8; a file from an older Windows installation is in the ANSI code page.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(raw);
  if (utf8.hasError()) text = QStringDecoder("windows-1251").decode(raw);
  // A byte-order mark is dropped so that the first key on the first line still matches.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  // The text is split on LF and a trailing CR is chopped, so files with CRLF and files with plain
  // LF both read.
  QStringList lines = text.split('\n');
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  // A key missing from the file clears the field to an empty string.
  dataBaseName = iniValue(lines, QStringLiteral("DataBaseName"));
  dbLogin = iniValue(lines, QStringLiteral("DBLogin"));
  dbPassword = iniValue(lines, QStringLiteral("DBPassword"));
  curOC = iniValue(lines, QStringLiteral("CurOC"));
  return true;
}

// Returns an empty string on success, or the message with the native path. editMainSettings hands
// this function to the dialog as hooks.save, so the dialog gets the error text.
QString Core::writeSettingsFile(const MainSettingsValues& v) const {
  const QString path = settingsFilePath();
  QDir().mkpath(QFileInfo(path).absolutePath());
  // QSaveFile writes to a temporary file and replaces Settings.ini only on commit. A write that
  // fails leaves the old file as it was.
  QSaveFile f(path);
  QByteArray text;
  // The file is always written as UTF-8 with CRLF, which readSettingsFile tries first.
  text += "DataBaseName=" + v.dataBaseName.toUtf8() + "\r\n";
  text += "DBLogin=" + v.dbLogin.toUtf8() + "\r\n";
  text += "DBPassword=" + v.dbPassword.toUtf8() + "\r\n";
  text += "CurOC=" + v.curOC.toUtf8() + "\r\n";
  bool ok = f.open(QIODevice::WriteOnly);
  // the file holds the database password: readable by its owner only
  if (ok) ok = f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (ok) ok = f.write(text) == text.size();
  // The else belongs to the if before it: cancelWriting runs when opening, setting permissions or
  // writing failed, and discards the temporary file. A failed commit leaves ok false and produces
  // the message.
  if (ok) ok = f.commit();
  else f.cancelWriting();
  if (!ok)
    return QStringLiteral("Не удалось записать файл с настройками!\r") + QDir::toNativeSeparators(path);
  return QString();
}

// The core's own fields are not updated here. connect() reads the file again after this dialog.
bool Core::editMainSettings(int mode) {
  MainSettingsValues v{dataBaseName, dbLogin, dbPassword, curOC};
  MainSettingsHooks hooks;
  hooks.dataDir = dataDir;
  hooks.save = [this](const MainSettingsValues& nv) { return writeSettingsFile(nv); };
  return seam_.editMainSettings(mode, v, hooks);
}

// ------------------------------------------------------------------ database settings

void Core::readSetting(const QString& name) {
  // Leaves the procedure executed with its outputs available. Each caller reads the output it
  // needs and then closes the procedure.
  procedure_->prepare(QStringLiteral("SP_GET_SETTING"));
  procedure_->set(QStringLiteral("IP_PAR_NAME"), name);
  procedure_->set(QStringLiteral("IP_PAR_TYPE"), 1);
  procedure_->set(QStringLiteral("IP_IGNORE_TYPE"), 1);
  procedure_->execute();
}

qint64 Core::getSettingInt(const QString& name) {
  return reading<qint64>(0, [&](fb::ProcedureCaller& sp) {
    readSetting(name);
    const qint64 v = sp.out(QStringLiteral("OP_PAR_INT_VALUE")).toInt();
    sp.close();
    return v;
  });
}

// The value becomes a Decimal with four places, so 1.25 becomes 1.2500. A null value gives zero at
// that same scale.
Decimal Core::getSettingFloat(const QString& name) {
  const Decimal zero = Decimal::fromUnits(0, 4);
  return reading<Decimal>(zero, [&](fb::ProcedureCaller& sp) {
    readSetting(name);
    const fb::Value v = sp.out(QStringLiteral("OP_PAR_FLT_VALUE"));
    sp.close();
    return v.isNull() ? zero : Decimal::fromDouble(v.toDouble(), 4);
  });
}

// Only a one-character string gives a character. An empty or longer value gives a null QChar.
QChar Core::getSettingChar(const QString& name) {
  return reading<QChar>(QChar(), [&](fb::ProcedureCaller& sp) {
    readSetting(name);
    const QString s = sp.out(QStringLiteral("OP_PAR_CHAR_VALUE")).toString();
    sp.close();
    return s.size() == 1 ? s.at(0) : QChar();
  });
}

QString Core::getSettingStr(const QString& name) {
  return reading<QString>(QString(), [&](fb::ProcedureCaller& sp) {
    readSetting(name);
    const QString s = sp.out(QStringLiteral("OP_PAR_STR_VALUE")).toString();
    sp.close();
    return s;
  });
}

// All seven settings are written in one EditTransaction: either all are saved, or an error rolls
// all of them back. Returns false at once when no procedure caller exists, which is the case
// before connect. On failure `tail` receives the matching failure tail.
bool Core::writeSettings(const DbSettingsValues& v, QString* tail) {
  if (!procedure_) return false;
  struct Item {
    QString name;
    fb::Value intV, fltV, charV, strV;
  };
  // Each item fills only its own typed column and leaves the others null. Markups are rescaled to
  // four places, idLength is an int, and the lead character is a one-character string or null.
  const Item items[] = {
      {kMainStoreId, {}, {}, {}, v.mainStoreId},
      {kMarkupSale, {}, v.markupSale.rescaled(4), {}, {}},
      {kMarkupRetail, {}, v.markupRetail.rescaled(4), {}, {}},
      {kMarkupRegion, {}, v.markupRegion.rescaled(4), {}, {}},
      {kDeductInterest, {}, v.deductInterest.rescaled(4), {}, {}},
      {kIdLength, qint64(v.idLength), {}, {}, {}},
      {kIdLeadChar, {}, {}, v.idLeadChar.isNull() ? fb::Value() : fb::Value(QString(v.idLeadChar)), {}},
  };
  try {
    EditTransaction tr(*this);
    for (const Item& it : items) {
      procedure_->prepare(QStringLiteral("SP_I_U_SETTING"));
      procedure_->set(QStringLiteral("IP_PAR_NAME"), it.name);
      procedure_->set(QStringLiteral("IP_PAR_INT_VALUE"), it.intV);
      procedure_->set(QStringLiteral("IP_PAR_FLT_VALUE"), it.fltV);
      // The date and time columns are always written as null.
      procedure_->set(QStringLiteral("IP_PAR_DATE_VALUE"), fb::Value());
      procedure_->set(QStringLiteral("IP_PAR_TIME_VALUE"), fb::Value());
      procedure_->set(QStringLiteral("IP_PAR_CHAR_VALUE"), it.charV);
      procedure_->set(QStringLiteral("IP_PAR_STR_VALUE"), it.strV);
      procedure_->set(QStringLiteral("IP_PAR_TYPE"), 1);
      procedure_->set(QStringLiteral("IP_IGNORE_TYPE"), 1);
      procedure_->execute();
      procedure_->close();
    }
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    // The procedure is closed so that the next prepare starts fresh. The EditTransaction
    // destructor has already rolled the writes back.
    if (procedure_) procedure_->close();
    if (tail) *tail = failureTail(e);
    return false;
  }
}

// Returns false only when Main_Store_ID is null or empty, which connect takes as "not configured".
// A database error throws out of here to connect's handler.
bool Core::loadSettings() {
  // Reads straight from the procedure so that a database error is not taken for a missing value.
  auto get = [&](const QString& name, const char* out) {
    readSetting(name);
    fb::Value v = procedure_->out(QString::fromLatin1(out));
    procedure_->close();
    return v;
  };
  EditTransaction tr(*this);
  // Main_Store_ID is read first, so the other six are not read at all when it is missing.
  const fb::Value main = get(kMainStoreId, "OP_PAR_STR_VALUE");
  if (main.isNull() || main.toString().isEmpty()) return false;
  DbSettingsValues s;
  s.mainStoreId = main.toString();
  auto fixed4 = [&](const QString& name) {
    const fb::Value v = get(name, "OP_PAR_FLT_VALUE");
    return v.isNull() ? Decimal::fromUnits(0, 4) : Decimal::fromDouble(v.toDouble(), 4);
  };
  s.markupSale = fixed4(kMarkupSale);
  s.markupRetail = fixed4(kMarkupRetail);
  s.markupRegion = fixed4(kMarkupRegion);
  s.deductInterest = fixed4(kDeductInterest);
  s.idLength = int(get(kIdLength, "OP_PAR_INT_VALUE").toInt());
  const QString lead = get(kIdLeadChar, "OP_PAR_CHAR_VALUE").toString();
  s.idLeadChar = lead.size() == 1 ? lead.at(0) : QChar();
  // The in-memory settings are replaced as a whole only after every value has been read and the
  // transaction committed.
  tr.commit();
  settings = s;
  return true;
}

bool Core::editSettings(int mode) {
  // In mode 0 the defaults replace the settings before the dialog opens, so a declined first-run
  // dialog leaves the defaults in memory.
  if (mode == 0) settings = DbSettingsValues();  // the first-run defaults, kept at once
  DbSettingsValues v = settings;
  if (!seam_.editSettings(mode, v, settingsLookups_)) return false;
  QString tail;
  if (!writeSettings(v, &tail)) {
    showMessageDlg(kSettingsCaption, QStringLiteral("Произошла ошибка, изменения не сохранены!") + tail, kMsgInfo);
    return false;
  }
  // The settings are taken over only after writeSettings has saved them.
  settings = v;
  return true;
}

// ------------------------------------------------------------------ numbers and currencies

QString Core::normalizeID(const QString& id) const {
  // Pads on the left with the lead character up to idLength. With idLength 6 and lead '0', "123"
  // becomes "000123". An ID already that long or longer is left unchanged.
  QString s = id;
  const QChar lead = settings.idLeadChar;
  if (lead.isNull()) return s;  // no lead character: nothing to pad with
  while (s.size() < settings.idLength) s.prepend(lead);
  return s;
}

// A linear scan of the open currency list, comparing ids as integers. Returns empty for a null id,
// a closed list or no match.
QString Core::currencyName(const fb::Value& curId) {
  if (curId.isNull() || !currencies_.isOpen()) return QString();
  const int n = currencies_.recordCount();
  const int col = currencies_.fieldIndex(QStringLiteral("CUR_ID"));
  for (int r = 0; r < n; ++r)
    if (currencies_.value(r, col).toInt() == curId.toInt())
      return currencies_.value(r, QStringLiteral("CUR_NAME")).toString();
  return QString();
}

// ------------------------------------------------------------------ connect

fb::ConnectParams Core::connectParams() const {
  // The connection character set is always WIN1251, whatever the database holds.
  fb::ConnectParams p;
  p.database = databasePath();
  p.user = dbLogin;
  p.password = dbPassword;
  p.charset = QStringLiteral("WIN1251");
  return p;
}

// Returns nothing when Settings.ini is missing or cannot be read. Reading it also replaces the
// core's database name, login, password and operator code.
std::optional<fb::ConnectParams> Core::configuredDatabase() {
  if (!QFileInfo::exists(settingsFilePath()) || !readSettingsFile()) return std::nullopt;
  return connectParams();
}

bool Core::isPortable() const { return dataBaseName.toLower() == QLatin1String("portable"); }

QString Core::backupsDir() const { return dataDir + QStringLiteral("/Backups"); }

std::optional<QString> Core::upgradeWithCopy(const fb::ConnectParams& p) {
  // The copy name comes from upgradeCopyName and carries the current date and time.
  const QString copy = upgradeCopyName(p, QDateTime::currentDateTime());
  const QString caption = QStringLiteral("Обновление базы данных");
  // No copy means no upgrade: the failure text is kept for connect to show, and the database is
  // left untouched.
  try {
    takeBackup(p, copy);
  } catch (const std::exception& e) {
    upgradeFailure_ = QStringLiteral("Копия базы данных перед обновлением не сделана, база данных не обновлена!\r") +
                      reasonOf(e);
    return std::nullopt;
  }
  try {
    upgradeDatabase(editConnection_);
  } catch (const std::exception& e) {
    // the database goes back to the copy, as it was before the upgrade began
    const QString reason = reasonOf(e);
    // Both attachments are let go before putBack, because the restored copy takes the target's
    // name.
    viewConnection_.detach();
    editConnection_.detach();
    QString state = QStringLiteral("База данных восстановлена из копии %1.").arg(copy);
    try {
      putBack(copy, p);
    } catch (const std::exception& back) {
      // If putting the copy back fails too, the message names the copy and gives that second
      // reason instead of saying the database was restored.
      state = QStringLiteral("Копия базы данных до обновления: %1.\r%2").arg(copy, reasonOf(back));
    }
    upgradeFailure_ = QStringLiteral("Не удалось обновить базу данных!\r%1\r%2").arg(state, reason);
    return std::nullopt;
  }
  // Shown through the seam directly, so it bypasses the lost-connection substitution in
  // showMessageDlg.
  seam_.showMessage(caption, QStringLiteral("База данных обновлена.\rКопия базы данных до обновления: %1").arg(copy), kMsgInfo);
  return copy;
}

void Core::takeDailyCopyOf(const fb::ConnectParams& p) {
  try {
    // Only the portable database gets daily copies. A failure is reported and connect carries on.
    takeDailyCopy(p, backupsDir(), QDate::currentDate());
  } catch (const std::exception& e) {
    seam_.showMessage(kInitCaption, QStringLiteral("Ежедневная копия базы данных не сделана!\r") + reasonOf(e), kMsgInfo);
  }
}

bool Core::backupDatabaseShow() {
  const QString caption = QStringLiteral("Резервная копия");
  const fb::ConnectParams p = connectParams();
  // The proposed file name holds the date and the time to the minute. It goes in Backups for the
  // portable database and in the home folder otherwise.
  const QString proposed = QDir(isPortable() ? backupsDir() : QDir::homePath())
                               .filePath(QStringLiteral("StoreData-%1.fbk")
                                             .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd-HHmm"))));
  const QString file = seam_.chooseBackupFile(true, proposed);
  // An empty choice means the user cancelled.
  if (file.isEmpty()) return false;
  try {
    // runWithProgress hands takeBackup the callback that receives the engine's report line by
    // line.
    seam_.runWithProgress(caption, [&](const std::function<void(const QString&)>& progress) { takeBackup(p, file, progress); });
  } catch (const std::exception& e) {
    showMessageDlg(caption, QStringLiteral("Произошла ошибка, резервная копия не сделана!\r") + reasonOf(e), kMsgInfo);
    return false;
  }
  QString text = QStringLiteral("Резервная копия базы данных сохранена в файл %1.").arg(file);
  // For a server database, takeBackup passes the path to the server, so the user is told where the
  // file was written.
  if (!fb::serverOf(p.database).isEmpty()) text += QStringLiteral("\rФайл записан сервером на его компьютере.");
  showMessageDlg(caption, text, kMsgInfo);
  return true;
}

// Two confirmations come first. After that the program always detaches, tries the restore, and
// reattaches whether the restore worked or not, because it has let go of the database either way.
bool Core::restoreDatabaseShow(const std::function<void(fb::Attachment&)>& check) {
  const QString caption = QStringLiteral("Восстановление из копии");
  const fb::ConnectParams p = connectParams();
  const QString file = seam_.chooseBackupFile(false, isPortable() ? backupsDir() : QDir::homePath());
  if (file.isEmpty()) return false;
  if (showMessageDlg(caption,
                     QStringLiteral("Заменить базу данных данными копии %1?\rВсе изменения, сделанные после создания копии, "
                                    "будут потеряны.")
                         .arg(file),
                     kMsgQuestion) != mrYes ||
      showMessageDlg(caption, QStringLiteral("Внимание! Откат изменений невозможен!\rВы уверены что хотите продолжить?"),
                     kMsgQuestion) != mrYes)
    return false;
  // the copy takes the place of this very database: the program lets go of it first
  detachKeepingLists();
  QString failure;
  try {
    seam_.runWithProgress(caption, [&](const std::function<void(const QString&)>& progress) {
      // replace is true, so the existing target is overwritten once the restored copy has passed
      // the check.
      restoreBackup(file, p, true, check, progress);
    });
  } catch (const std::exception& e) {
    failure = reasonOf(e);
  }
  // Reattaching comes first, so a failed restore is reported only once the program works again on
  // the unchanged database.
  try {
    reattach();
    if (!loadSettings()) throw fb::Error(QStringLiteral("the office settings cannot be read"));
    openLists();
  } catch (const std::exception& e) {
    showMessageDlg(caption, QStringLiteral("Ошибка связи с базой данных!\r") + reasonOf(e), kMsgInfo);
    return false;
  }
  // connectionRestored is emitted once the lists are open again, even when the restore itself
  // failed.
  emit connectionRestored();
  if (!failure.isEmpty()) {
    showMessageDlg(caption, QStringLiteral("Произошла ошибка, база данных не восстановлена!\r") + failure, kMsgInfo);
    return false;
  }
  showMessageDlg(caption, QStringLiteral("База данных восстановлена из копии %1.").arg(file), kMsgInfo);
  return true;
}

// Clears the error and loss flags so that a fresh attempt starts clean.
bool Core::connect() {
  initError = false;
  lost_ = false;
  lostTold_ = false;
  // Failures here go through the seam directly rather than showMessageDlg, so no lost-connection
  // text replaces them. Each one sets initError.
  auto fail = [this](const QString& text) {
    seam_.showMessage(kInitCaption, text, kMsgInfo);
    initError = true;
    lost_ = false;
    return false;
  };
  // With no Settings.ini, the first-run settings dialog is shown in mode 0.
  if (!QFileInfo::exists(settingsFilePath())) {
    if (!editMainSettings(0)) return fail(QStringLiteral("Файл с настройками не создан!"));
  }
  if (!readSettingsFile()) return fail(QStringLiteral("Ошибка импортирования настроек!"));
  // An operator code longer than the columns that keep it would make every recording call fail.
  if (curOC.size() > kMaxOperatorCode) return fail(QStringLiteral("Ошибка импортирования настроек!"));

  try {
    const fb::ConnectParams p = connectParams();
    // Connecting again lets go of the old attachments and lists first.
    if (viewConnection_.isAttached()) {
      disconnect();
    }
    // The portable database is made on the first connect.
    if (dataBaseName.toLower() == QLatin1String("portable") && !QFileInfo::exists(p.database))
      createDatabase(p);
    viewConnection_.attach(p);
    editConnection_.attach(p);
    // Only a version above zero is upgraded. restoreBackup treats version 0 as a copy holding no
    // database of this program.
    const int version = schemaVersion(editConnection_);
    if (version > 0 && upgradePending(editConnection_)) {
      const auto upgraded = upgradeWithCopy(p);
      if (!upgraded) return fail(upgradeFailure_);
    }
    // The procedure caller is made after any upgrade and runs on the edit transaction. Every
    // settings read after this point needs it.
    procedure_ = std::make_unique<fb::ProcedureCaller>(editTransaction_);

    bool configured = loadSettings();
    // Without the additional settings nothing can be shown: the dialog is offered again until
    // the user gives them or declines, and then learns when it comes back.
    while (!configured && !editSettings(0)) {
      if (seam_.showMessage(kInitCaption,
                            QStringLiteral("Вы не указали дополнительные настройки!\rБез них нормальная работа "
                                           "программы не возможна.\rУказать их сейчас?"),
                            kMsgQuestion) != mrYes)
        return fail(QStringLiteral("Программа запросит дополнительные настройки при следующем запуске."));
    }
    // The ID length is checked after the settings are known, whether they were loaded or just
    // entered.
    if (settings.idLength > kMaxIdLength) return fail(QStringLiteral("Ошибка импортирования настроек!"));

    // The current supplier and grantee both start as the main store.
    curSupplier = settings.mainStoreId;
    curGrantee = settings.mainStoreId;
    openLists();
    // The daily copy is taken after the lists are open.
    if (isPortable()) takeDailyCopyOf(p);
  } catch (const std::exception& e) {
    // Only the edit transaction is rolled back here; the attachments stay as they are.
    if (editTransaction_.isActive()) editTransaction_.rollback();
    // the server's own words tell a wrong password from a missing file or one that is no database
    return fail(QStringLiteral("Ошибка связи с базой данных!\r") + connectFailureReason(e));
  }
  return true;
}

// ------------------------------------------------------------------ a lost server

void Core::noteConnectionLost(const fb::Error& e) {
  // The first reason is kept, and later ones are ignored until reattach clears lost_.
  if (!lost_) {
    lost_ = true;
    lostReason_ = reasonOf(e);
  }
  // recoveryPending_ limits connectionLost to one emission per loss, until recoverConnection runs.
  if (!recoveryPending_ && !recovering_) {
    recoveryPending_ = true;
    emit connectionLost();
  }
}

// The reason follows on its own line when one was recorded.
QString Core::connectionLostText() const {
  QString text = QStringLiteral("Связь с сервером базы данных потеряна.");
  if (!lostReason_.isEmpty()) text += QLatin1Char('\r') + lostReason_;
  return text;
}

// The order matters: statements are dropped before their transactions are rolled back, and
// transactions are rolled back before the connections detach.
void Core::detachKeepingLists() {
  // The statements and transactions of the attachments cannot be used any more; the lists keep
  // their rows (and where they stood) until they are opened again.
  ListDataSet::dropStatements(viewTransaction_);
  ListDataSet::dropStatements(editTransaction_);
  procedure_.reset();
  editTransaction_.rollback();
  viewTransaction_.rollback();
  editConnection_.detach();
  viewConnection_.detach();
}

void Core::reattach() {
  detachKeepingLists();

  const fb::ConnectParams p = connectParams();
  viewConnection_.attach(p);
  editConnection_.attach(p);
  procedure_ = std::make_unique<fb::ProcedureCaller>(editTransaction_);
  // lost_ is cleared before the lists open, so that a loss reported while they open is caught by
  // the check below.
  lost_ = false;
  openLists();
  // the subsystems' refreshes swallow their errors; a loss meanwhile has been noted all the same
  if (lost_) throw fb::Error(lostReason_);
}

// Clearing recoveryPending_ lets a new loss signal again. Without a noted loss there is nothing to
// do.
bool Core::recoverConnection() {
  recoveryPending_ = false;
  if (!lost_) return true;
  // recovering_ stops losses noted during the retries from emitting connectionLost again.
  recovering_ = true;
  bool back = false;
  // The question repeats until the user declines or reattach succeeds.
  for (;;) {
    // The loss text is added only when the user has not yet seen it.
    const QString question =
        (lostTold_ ? QString() : connectionLostText() + QLatin1Char('\r')) + QStringLiteral("Повторить попытку?");
    lostTold_ = true;
    if (seam_.showMessage(kConnectionCaption, question, kMsgQuestion) != mrYes) break;
    try {
      reattach();
      back = true;
      break;
    } catch (const std::exception& e) {
      lost_ = true;
      lostReason_ = reasonOf(e);
      lostTold_ = false;  // the question shows the new reason
    }
  }
  recovering_ = false;
  lostTold_ = false;  // the next operation that fails says it again
  if (!back) return false;
  seam_.showMessage(kConnectionCaption, QStringLiteral("Связь с сервером базы данных восстановлена."), kMsgInfo);
  emit connectionRestored();
  return true;
}

// Periods open first, then their names and the currencies, then the subsystems in the order they
// registered.
void Core::openLists() {
  periods_.open();  // on the period it was on when re-attached after a loss
  rebuildPeriodNames();
  currencies_.open();
  // then the subsystems' lists, whose details follow their current rows
  for (ListOwner* owner : listOwners_) owner->openLists();
}

// The same owner may be added twice. removeAll removes every entry of it.
void Core::addListOwner(ListOwner* owner) { listOwners_.append(owner); }
void Core::removeListOwner(ListOwner* owner) { listOwners_.removeAll(owner); }

// Closing runs in the reverse order of openLists.
void Core::disconnect() {
  // lists first, the subsystems' in the reverse order of opening, then the editing and the
  // viewing connection
  for (auto it = listOwners_.rbegin(); it != listOwners_.rend(); ++it) (*it)->closeLists();
  for (ListDataSet* l : {&currencies_, &periods_}) l->release();
  procedure_.reset();
  editTransaction_.rollback();
  editConnection_.detach();
  viewTransaction_.rollback();
  viewConnection_.detach();
}

// ------------------------------------------------------------------ procedure calls

void Core::callProc(const QString& name, const std::function<void(fb::ProcedureCaller&)>& inputs) {
  // The caller provides the transaction. `inputs` may be empty, for a procedure with no parameters
  // to set.
  procedure_->prepare(name);
  if (inputs) inputs(*procedure_);
  procedure_->execute();
  procedure_->close();
}

// Runs `calls` in one EditTransaction. Any exception rolls it back, closes the procedure and shows
// `failure` with the matching tail.
bool Core::saveWith(const QString& caption, const QString& failure, const std::function<void()>& calls) {
  try {
    EditTransaction tr(*this);
    calls();
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    if (procedure_) procedure_->close();
    showMessageDlg(caption, failure + failureTail(e), kMsgInfo);
    return false;
  }
}

// A lock conflict is reported at once. Any other failure is followed by counting what still uses
// the record `id`, which explains why the delete was refused.
bool Core::deleteWith(const QString& caption, const QString& failure, const std::function<void()>& calls,
                      const QString& usedBy, const QVector<RecordUse>& uses, const fb::Value& id) {
  try {
    EditTransaction tr(*this);
    calls();
    tr.commit();
    return true;
  } catch (const std::exception& e) {
    if (procedure_) procedure_->close();
    // Once the catch block ends, the EditTransaction has already been rolled back by its
    // destructor.
    if (const auto* db = dynamic_cast<const fb::Error*>(&e); db && db->isLockConflict()) {
      // the record is busy, not refused: nothing to count
      showMessageDlg(caption, failure + lockConflictTail(), kMsgInfo);
      return false;
    }
  }
  // after the rollback: count what uses the record, in a transaction of its own
  QStringList found = reading(QStringList(), [&](fb::ProcedureCaller&) {
    QStringList out;
    for (const RecordUse& u : uses) {
      // Each countSql must take a parameter named ID and return the count in its first column. No
      // row counts as zero.
      fb::Statement q(editTransaction_, u.countSql);
      q.setParam(QStringLiteral("ID"), id);
      q.execute();
      const qint64 n = q.hasRow() ? q.field(0).toInt() : 0;
      // Only uses with a count above zero are listed: counts 3 and 0 for two uses give one entry,
      // "<what> (3)".
      if (n > 0) out << u.what + QStringLiteral(" (") + QString::number(n) + QLatin1Char(')');
    }
    return out;
  });
  // With no use found the standard tail is given. Otherwise `usedBy` is followed by the listed
  // uses, separated by commas.
  showMessageDlg(caption,
                 found.isEmpty() ? failure + standardTail()
                                 : failure + QLatin1Char('\r') + usedBy + QLatin1Char(' ') +
                                       found.join(QStringLiteral(", ")) + QLatin1Char('.'),
                 kMsgInfo);
  return false;
}

// Returns an empty list when not connected or on any error; rows read before an error are
// discarded.
QVector<QPair<int, QString>> Core::readPairs(const QString& sql) {
  // read on the editing connection in a transaction of its own that is rolled back afterwards
  QVector<QPair<int, QString>> out;
  if (!procedure_) return out;
  try {
    JoinedTransaction tr(*this);  // never committed: only what it started is rolled back
    fb::Statement q(editTransaction_, sql);
    q.open();
    while (q.next()) out.append({int(q.field(0).toInt()), q.field(1).toString()});
    q.close();
  } catch (const std::exception&) {
    out.clear();
  }
  return out;
}

// ------------------------------------------------------------------ periods

void Core::rebuildPeriodNames() {
  // Maps PER_ID to its short and long names, so periodName can answer without a query.
  periodNames_.clear();
  const int n = periods_.recordCount();
  for (int r = 0; r < n; ++r)
    periodNames_.insert(int(periods_.value(r, QStringLiteral("PER_ID")).toInt()),
                        {periods_.value(r, QStringLiteral("PER_SHOT_NAME")).toString(),
                         periods_.value(r, QStringLiteral("PER_NAME")).toString()});
}

// Code 0 means keep the current row. If the row is gone after reopening, the first row is taken.
void Core::periodsRefresh(int code) {
  if (code == 0) code = int(periods_.field(QStringLiteral("PER_ID")).toInt());
  periods_.open();
  rebuildPeriodNames();
  if (!periods_.locate(QStringLiteral("PER_ID"), code)) periods_.first();
  emit periodsChanged();
}

QString Core::periodName(int code, bool shortName) const {
  auto it = periodNames_.find(code);
  if (it == periodNames_.end()) return QString();
  // An unknown code gives an empty name.
  return shortName ? it->first : it->second;
}

int Core::getLastPeriod() {
  return reading<int>(0, [&](fb::ProcedureCaller& sp) {
    sp.prepare(QStringLiteral("SP_GET_LAST_PERIOD"));
    sp.execute();
    const int v = int(sp.out(QStringLiteral("OP_PER_ID")).toInt());
    sp.close();
    return v;
  });
}

// Twelve periods following the last one are inserted in one transaction. An invalid date or any
// error rolls back all twelve, and no failure message is shown.
bool Core::periodAddYear() {
  const int last = getLastPeriod();
  const QString question = QStringLiteral("Последний период: ") + periodName(last) + QStringLiteral("\r") +
                           QStringLiteral("Добавить год в таблицу \"Периоды\"?");
  if (showMessageDlg(kAddYearCaption, question, kMsgQuestion) != mrYes) return false;
  // The current row is kept so that the refresh afterwards returns to it.
  const int current = periods_.isOpen() ? int(periods_.field(QStringLiteral("PER_ID")).toInt()) : 0;
  bool added = false;
  try {
    EditTransaction tr(*this);
    int code = last;
    for (int i = 0; i < 12; ++i) {
      // Each code is the one after the code before it, starting from the last period in the table.
      code = periods::nextCode(code);
      const QDate first = periods::firstDate(code);
      const QDate lastDay = periods::lastDate(code);
      if (!first.isValid() || !lastDay.isValid()) throw fb::Error(QStringLiteral("no valid date for the period"));
      procedure_->prepare(QStringLiteral("SP_INSERT_PERIOD"));
      procedure_->set(QStringLiteral("IP_PER_ID"), code);
      procedure_->set(QStringLiteral("IP_PER_SHOT_NAME"), periods::shortName(code));
      procedure_->set(QStringLiteral("IP_PER_NAME"), periods::longName(code));
      procedure_->set(QStringLiteral("IP_PER_FIRST_DATE"), first);
      procedure_->set(QStringLiteral("IP_PER_LAST_DATE"), lastDay);
      procedure_->execute();
      procedure_->close();
    }
    tr.commit();
    added = true;
  } catch (const std::exception&) {
    added = false;
  }
  if (added)
    showMessageDlg(kAddYearCaption, QStringLiteral("Один год успешно добавлен в таблицу \"Периоды\"!"), kMsgInfo);
  // The list is refreshed whatever the outcome, and errors from the refresh are ignored.
  try {
    periodsRefresh(current);
  } catch (const std::exception&) {
  }
  return added;
}

QVector<QPair<int, QString>> Core::readPeriods() {
  return readPairs(QStringLiteral("select PER_ID, PER_NAME from PERIODS order by PER_ID"));
}

// Each table gets its own transaction, so one table that fails does not stop the others.
void Core::recomputeStatistics(const QStringList& tables) {
  for (const QString& table : tables) {
    try {
      EditTransaction tr(*this);
      callProc(QStringLiteral("SP_SET_STATISTICS"),
               [&](fb::ProcedureCaller& sp) { sp.set(QStringLiteral("IP_TABLE_NAME"), table); });
      tr.commit();
    } catch (const std::exception&) {
      // the statistics only steer the plans: the work they follow is done and saved
    }
  }
}

int Core::selectPeriod(int preselected) {
  QVector<PeriodChoice> list;
  for (const auto& [id, name] : readPeriods())
    list.append({id, name});
  // Zero means no preselection, in which case today's period is preselected.
  return seam_.selectPeriod(list, preselected ? preselected : periods::codeOf(QDate::currentDate()));
}

}  // namespace tvx
