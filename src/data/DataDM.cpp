/*
 * Keeps the data module's start-up, connection and settings work together, along with the period
 * list. Settings.ini supplies the database name, login, password and operator code. Connect then
 * attaches the viewing and editing connections, upgrades the schema and builds ibspWork on the
 * editing transaction. After that it loads or asks for the seven database settings and opens the
 * lists. Every stored-procedure call goes through ibspWork, so a caller must close it before the
 * next prepare. Reading calls run under reading<T>, which joins or starts the editing transaction.
 * Writing calls use EditTransaction, which rolls back whatever was not committed.
 */
#include "data/DataDM.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTime>

#include "data/DbSchema.h"
#include "util/PeriodCodes.h"

namespace tvx {

namespace {

const QString kInitCaption = QStringLiteral("Инициализация");
const QString kSettingsCaption = QStringLiteral("Изменение дополнительных настроек программы");
const QString kAddYearCaption = QStringLiteral("Добавление года в периоды");

// Office settings as they are named in the database.
const QString kMainStoreId = QStringLiteral("Main_Store_ID");
const QString kMarkupSale = QStringLiteral("Markup_Sale");
const QString kMarkupRetail = QStringLiteral("Markup_Retail");
const QString kMarkupRegion = QStringLiteral("Markup_Region");
const QString kDeductInterest = QStringLiteral("Deduct_Interest");
const QString kIdLength = QStringLiteral("ID_Length");
const QString kIdLeadChar = QStringLiteral("ID_Lead_Char");

// Upper bound on the length of CurOC; Connect fails when the file's value is longer.
constexpr int kMaxOperatorCode = 6;
// Upper bound on ID_Length; Connect fails after loading settings when the stored length is larger.
constexpr int kMaxIdLength = 10;

// Colours are given as 0x00BBGGRR.
QColor bgr(unsigned v) { return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF)); }

// Looks a key up in Settings.ini lines: the first line whose text before the first "=" equals
// the key, without regard to letter case.
QString iniValue(const QStringList& lines, const QString& key) {
  // Keys are compared with spaces kept and values are not trimmed, so "DBLogin = sys" does not
  // match the key "DBLogin". Lines without "=" are skipped. The first match wins over later
  // duplicates, and no match gives an empty string.
  for (const QString& line : lines) {
    const int eq = int(line.indexOf('='));
    if (eq < 0) continue;
    if (line.left(eq).compare(key, Qt::CaseInsensitive) == 0) return line.mid(eq + 1);
  }
  return QString();
}

}  // namespace

// Lines inside messages are separated by "\r"; failing operations append this text to their own
// message.
QString standardTail() {
  return QStringLiteral("\rПерезагрузите программу и попробуйте заново.\rЕсли ошибка повторится - обратитесь к разработчику.");
}

// The override is created and used without the write test. The fallback folder's mkpath result is
// not checked, so the user folder is returned even when it could not be made.
QString chooseDataDir(const QString& programDir, const QString& override) {
  auto usable = [](const QString& dir) {
    if (!QDir().mkpath(dir)) return false;
    // The probe file is removed when it goes out of scope, so the test leaves nothing behind.
    QTemporaryFile probe(dir + QStringLiteral("/.write-test-XXXXXX"));
    return probe.open();
  };
  if (!override.isEmpty()) {
    QDir().mkpath(override);
    return QDir::cleanPath(QDir(override).absolutePath());
  }
  const QString own = QDir::cleanPath(programDir + QStringLiteral("/Data"));
  if (usable(own)) return own;
  const QString user = QDir::cleanPath(
      QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Tovarix/Data"));
  QDir().mkpath(user);
  return user;
}

// ------------------------------------------------------------------ EditTransaction

EditTransaction::EditTransaction(TDataDM& dm) : tr_(dm.ibtrForEdit) { tr_.start(); }
// Reached without commit() on early return or exception, so half-done work on the editing
// transaction is rolled back.
EditTransaction::~EditTransaction() {
  if (!done_) tr_.rollback();
}
void EditTransaction::commit() {
  // done_ is set only after commit returns, so a throwing commit still leads to rollback in the
  // destructor.
  tr_.commit();
  done_ = true;
}

// ------------------------------------------------------------------ JoinedTransaction

JoinedTransaction::JoinedTransaction(TDataDM& dm) : tr_(dm.ibtrForEdit) {
  // An active transaction belongs to an outer owner; this object then neither commits nor rolls it
  // back.
  if (!tr_.isActive()) {
    tr_.start();
    started_ = true;
  }
}

JoinedTransaction::~JoinedTransaction() {
  if (started_ && !done_) tr_.rollback();
}

void JoinedTransaction::commit() {
  // For a joined transaction this only marks the object done; the outer owner decides the outcome.
  if (started_ && !done_) tr_.commit();
  done_ = true;
}

// ------------------------------------------------------------------ creation

TDataDM::TDataDM(Seam& seam, const QString& programDir, const QString& dataDirOverride, QObject* parent)
    : QObject(parent), seam_(seam) {
  InitError = false;
  ProgramDir = QDir::cleanPath(programDir);
  DataDir = chooseDataDir(ProgramDir, dataDirOverride);
  // The current period follows today's date, not the database's period list.
  CurPeriod = periods::codeOf(QDate::currentDate());
  CurPage = 10;
  // A failure here shows a message and sets InitError, but construction goes on.
  try {
    Codes.build();
  } catch (const std::exception&) {
    ShowMessageDlg(kInitCaption, QStringLiteral("Ошибка создания описаний!"), kMsgInfo);
    InitError = true;
  }
  // With the BGR order, 0x488500 gives red 0x00, green 0x85 and blue 0x48.
  CaptionColor = bgr(0x488500);
  CaptionFontColor = bgr(0xFFFFFF);
  CaptionShadowColor = bgr(0x9BC26B);

  setUpLists();
}

TDataDM::~TDataDM() { Disconnect(); }

int TDataDM::ShowMessageDlg(const QString& caption, const QString& text, int buttons) const {
  return seam_.showMessage(caption, text, buttons);
}

QString TDataDM::settingsFilePath() const { return DataDir + QStringLiteral("/Settings.ini"); }

QString TDataDM::databasePath() const {
  // "portable", in any letter case, means StoreData.gdb in the Data folder; any other name is
  // passed to the driver as written.
  if (DataBaseName.toLower() == QLatin1String("portable")) return DataDir + QStringLiteral("/StoreData.gdb");
  return DataBaseName;
}

// ------------------------------------------------------------------ Settings.ini

bool TDataDM::readSettingsFile() {
  QFile f(settingsFilePath());
  // False only when the file cannot be opened or read; keys that are missing leave the matching
  // fields empty.
  if (!f.open(QIODevice::ReadOnly)) return false;
  const QByteArray raw = f.readAll();
  if (f.error() != QFileDevice::NoError) return false;
  // Written as UTF-8; a file from an older Windows installation is in the ANSI code page.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  QString text = utf8.decode(raw);
  // Any invalid UTF-8 sequence makes the whole file decode as windows-1251 instead.
  if (utf8.hasError()) text = QStringDecoder("windows-1251").decode(raw);
  // A leading byte-order mark would otherwise become part of the first key and stop it matching.
  if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
  QStringList lines = text.split('\n');
  for (QString& l : lines)
    if (l.endsWith('\r')) l.chop(1);
  DataBaseName = iniValue(lines, QStringLiteral("DataBaseName"));
  DBLogin = iniValue(lines, QStringLiteral("DBLogin"));
  DBPassword = iniValue(lines, QStringLiteral("DBPassword"));
  CurOC = iniValue(lines, QStringLiteral("CurOC"));
  return true;
}

QString TDataDM::writeSettingsFile(const MainSettingsValues& v) const {
  const QString path = settingsFilePath();
  // The mkpath result is not checked; a folder that cannot be made shows up as a failed open
  // below.
  QDir().mkpath(QFileInfo(path).absolutePath());
  QSaveFile f(path);
  QByteArray text;
  text += "DataBaseName=" + v.dataBaseName.toUtf8() + "\r\n";
  text += "DBLogin=" + v.dbLogin.toUtf8() + "\r\n";
  text += "DBPassword=" + v.dbPassword.toUtf8() + "\r\n";
  text += "CurOC=" + v.curOC.toUtf8() + "\r\n";
  // QSaveFile writes to a temporary file and replaces Settings.ini only on commit, so a failure
  // leaves the old file whole.
  bool ok = f.open(QIODevice::WriteOnly);
  // the file holds the database password: readable by its owner only
  if (ok) ok = f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
  if (ok) ok = f.write(text) == text.size();
  if (ok) ok = f.commit();
  else f.cancelWriting();
  // An empty return means success; otherwise this text, with the path in native form, is for the
  // caller to show.
  if (!ok)
    return QStringLiteral("Не удалось записать файл с настройками!\r") + QDir::toNativeSeparators(path);
  return QString();
}

// The dialog gets the current values and a save hook; whether and when the file is written is up
// to the seam, whose result is returned.
bool TDataDM::EditMainSettings(int mode) {
  MainSettingsValues v{DataBaseName, DBLogin, DBPassword, CurOC};
  MainSettingsHooks hooks;
  hooks.dataDir = DataDir;
  hooks.save = [this](const MainSettingsValues& nv) { return writeSettingsFile(nv); };
  return seam_.editMainSettings(mode, v, hooks);
}

// ------------------------------------------------------------------ database settings

void TDataDM::readSetting(const QString& name) {
  // The caller must read the outputs and close ibspWork before the next prepare.
  ibspWork->prepare(QStringLiteral("SP_GET_SETTING"));
  ibspWork->set(QStringLiteral("IP_PAR_NAME"), name);
  ibspWork->set(QStringLiteral("IP_PAR_TYPE"), 1);
  ibspWork->set(QStringLiteral("IP_IGNORE_TYPE"), 1);
  ibspWork->execute();
}

qint64 TDataDM::GetSettingInt(const QString& name) {
  // Before Connect has built ibspWork, every reader returns its default without touching the
  // database.
  if (!ibspWork) return 0;
  return reading<qint64>(0, [&] {
    readSetting(name);
    const qint64 v = ibspWork->out(QStringLiteral("OP_PAR_INT_VALUE")).toInt();
    ibspWork->close();
    return v;
  });
}

Decimal TDataDM::GetSettingFloat(const QString& name) {
  const Decimal zero = Decimal::fromUnits(0, 4);
  if (!ibspWork) return zero;
  return reading<Decimal>(zero, [&] {
    readSetting(name);
    const fb::Value v = ibspWork->out(QStringLiteral("OP_PAR_FLT_VALUE"));
    ibspWork->close();
    // Null becomes 0.0000; other values are rounded to 4 decimals, so 1.5 becomes 1.5000.
    return v.isNull() ? zero : Decimal::fromDouble(v.toDouble(), 4);
  });
}

QChar TDataDM::GetSettingChar(const QString& name) {
  if (!ibspWork) return QChar();
  return reading<QChar>(QChar(), [&] {
    readSetting(name);
    const QString s = ibspWork->out(QStringLiteral("OP_PAR_CHAR_VALUE")).toString();
    ibspWork->close();
    // "AB" and "" both give a null QChar.
    return s.size() == 1 ? s.at(0) : QChar();
  });
}

QString TDataDM::GetSettingStr(const QString& name) {
  if (!ibspWork) return QString();
  return reading<QString>(QString(), [&] {
    readSetting(name);
    const QString s = ibspWork->out(QStringLiteral("OP_PAR_STR_VALUE")).toString();
    ibspWork->close();
    return s;
  });
}

bool TDataDM::WriteSettings(const DbSettingsValues& v) {
  if (!ibspWork) return false;
  struct Item {
    QString name;
    fb::Value intV, fltV, charV, strV;
  };
  // Each setting fills only the column of its type and leaves the others null; ID_Lead_Char is
  // written as null when no character is set.
  const Item items[] = {
      {kMainStoreId, {}, {}, {}, v.mainStoreId},
      {kMarkupSale, {}, v.markupSale.rescaled(4), {}, {}},
      {kMarkupRetail, {}, v.markupRetail.rescaled(4), {}, {}},
      {kMarkupRegion, {}, v.markupRegion.rescaled(4), {}, {}},
      {kDeductInterest, {}, v.deductInterest.rescaled(4), {}, {}},
      {kIdLength, qint64(v.idLength), {}, {}, {}},
      {kIdLeadChar, {}, {}, v.idLeadChar.isNull() ? fb::Value() : fb::Value(QString(v.idLeadChar)), {}},
  };
  // An exception from any of the seven calls unwinds tr first, which rolls back every one already
  // made, and only then returns false.
  try {
    EditTransaction tr(*this);
    for (const Item& it : items) {
      ibspWork->prepare(QStringLiteral("SP_I_U_SETTING"));
      ibspWork->set(QStringLiteral("IP_PAR_NAME"), it.name);
      ibspWork->set(QStringLiteral("IP_PAR_INT_VALUE"), it.intV);
      ibspWork->set(QStringLiteral("IP_PAR_FLT_VALUE"), it.fltV);
      ibspWork->set(QStringLiteral("IP_PAR_DATE_VALUE"), fb::Value());
      ibspWork->set(QStringLiteral("IP_PAR_TIME_VALUE"), fb::Value());
      ibspWork->set(QStringLiteral("IP_PAR_CHAR_VALUE"), it.charV);
      ibspWork->set(QStringLiteral("IP_PAR_STR_VALUE"), it.strV);
      ibspWork->set(QStringLiteral("IP_PAR_TYPE"), 1);
      ibspWork->set(QStringLiteral("IP_IGNORE_TYPE"), 1);
      ibspWork->execute();
      ibspWork->close();
    }
    tr.commit();
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

// Unlike the GetSetting readers, errors propagate here so that Connect can report a connection
// failure.
bool TDataDM::loadSettings() {
  // Reads straight from the procedure so that a database error is not taken for a missing value.
  auto get = [&](const QString& name, const char* out) {
    readSetting(name);
    fb::Value v = ibspWork->out(QString::fromLatin1(out));
    ibspWork->close();
    return v;
  };
  EditTransaction tr(*this);
  const fb::Value main = get(kMainStoreId, "OP_PAR_STR_VALUE");
  // A missing main store means the database is not configured yet; tr's destructor rolls back the
  // reads.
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
  tr.commit();
  // Settings changes only after every read and the commit succeeded.
  Settings = s;
  return true;
}

bool TDataDM::EditSettings(int mode) {
  // With mode 0 the defaults replace Settings even when the dialog is then cancelled.
  if (mode == 0) Settings = DbSettingsValues();  // the first-run defaults, kept at once
  DbSettingsValues v = Settings;
  SettingsLookups lookups;
  lookups.custName = [this](const QString& id) { return CustGetName(id); };
  lookups.custExists = [this](const QString& id) { return CustExists(id); };
  // The dialog edits a copy; Settings changes only after WriteSettings succeeds.
  if (!seam_.editSettings(mode, v, lookups)) return false;
  if (!WriteSettings(v)) {
    ShowMessageDlg(kSettingsCaption, QStringLiteral("Произошла ошибка, изменения не сохранены!") + standardTail(),
                   kMsgInfo);
    return false;
  }
  Settings = v;
  return true;
}

// ------------------------------------------------------------------ customers

QString TDataDM::CustGetName(const QString& id) {
  if (!ibspWork) return QString();
  return reading<QString>(QString(), [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_CUST_NAME"));
    ibspWork->set(QStringLiteral("IP_CUST_ID"), id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_CUST_NAME"));
    ibspWork->close();
    const QString name = v.toString();
    // The database returning no name gives the no-data text, while an error gives an empty string
    // through reading's default.
    return name.isEmpty() ? kNoData : name;
  });
}

bool TDataDM::CustExists(const QString& id) {
  if (!ibspWork || id.isEmpty()) return false;  // an empty number never exists
  return reading<bool>(false, [&] {
    ibspWork->prepare(QStringLiteral("SP_EXISTS_CUSTOMER"));
    ibspWork->set(QStringLiteral("IP_CUST_ID"), id);
    ibspWork->execute();
    const fb::Value v = ibspWork->out(QStringLiteral("OP_EXISTS"));
    ibspWork->close();
    // The returned number must equal the given one exactly; null or any other value counts as
    // absent.
    return !v.isNull() && v.toString() == id;
  });
}

QString TDataDM::NormalizeID(const QString& id) const {
  QString s = id;
  const QChar lead = Settings.idLeadChar;
  // With ID_Length 5 and lead '0', "42" becomes "00042"; ids at or above that length are left as
  // they are.
  if (lead.isNull()) return s;  // no lead character: nothing to pad with
  while (s.size() < Settings.idLength) s.prepend(lead);
  return s;
}

QString TDataDM::CurrencyName(const fb::Value& curId) {
  if (curId.isNull() || !ibqrCurrencies.isOpen()) return QString();
  // A linear scan over the open currency list; numbers are compared as integers and the first
  // match wins.
  const int n = ibqrCurrencies.recordCount();
  const int col = ibqrCurrencies.fieldIndex(QStringLiteral("CUR_ID"));
  for (int r = 0; r < n; ++r)
    if (ibqrCurrencies.value(r, col).toInt() == curId.toInt())
      return ibqrCurrencies.value(r, QStringLiteral("CUR_NAME")).toString();
  return QString();
}

// ------------------------------------------------------------------ connect

bool TDataDM::Connect() {
  InitError = false;
  auto fail = [this](const QString& text) {
    ShowMessageDlg(kInitCaption, text, kMsgInfo);
    InitError = true;
    return false;
  };
  // With no settings file, the settings dialog runs in first-run mode and must produce it.
  if (!QFileInfo::exists(settingsFilePath())) {
    if (!EditMainSettings(0)) return fail(QStringLiteral("Файл с настройками не создан!"));
  }
  if (!readSettingsFile()) return fail(QStringLiteral("Ошибка импортирования настроек!"));
  // An operator code longer than the columns that keep it would make every recording call fail.
  if (CurOC.size() > kMaxOperatorCode) return fail(QStringLiteral("Ошибка импортирования настроек!"));

  try {
    fb::ConnectParams p;
    p.database = databasePath();
    p.user = DBLogin;
    p.password = DBPassword;
    p.charset = QStringLiteral("WIN1251");
    // A second Connect detaches the old connections first so they are not attached twice.
    if (ibdbForView.isAttached()) {
      Disconnect();
    }
    // The portable database is made on the first connect.
    if (DataBaseName.toLower() == QLatin1String("portable") && !QFileInfo::exists(p.database))
      createDatabase(p);
    ibdbForView.attach(p);
    ibdbForEdit.attach(p);
    const int version = schemaVersion(ibdbForEdit);
    // Version 0 is not upgraded; only a database with a positive version below the latest one is.
    if (version > 0 && version < latestSchemaVersion()) upgradeDatabase(ibdbForEdit);
    // ibspWork must exist before loadSettings and EditSettings, which call procedures through it.
    ibspWork = std::make_unique<fb::ProcedureCaller>(ibtrForEdit);

    bool configured = loadSettings();
    if (!configured) {
      // A database with no main store is configured here; cancelling leaves the program unusable
      // and fails Connect.
      if (!EditSettings(0))
        return fail(QStringLiteral("Вы не указали дополнительные настройки!\rБез них нормальная работа программы не возможна."));
    }
    if (Settings.idLength > kMaxIdLength) return fail(QStringLiteral("Ошибка импортирования настроек!"));

    // Both the current supplier and grantee start as the main store.
    CurSupplier = Settings.mainStoreId;
    CurGrantee = Settings.mainStoreId;
    OneStoreMode = true;
    OneDistrMode = true;
    BonusFilter = true;
    openLists();
  } catch (const std::exception&) {
    // Leaves no open editing transaction behind; attached connections stay until the next Connect
    // or Disconnect.
    if (ibtrForEdit.isActive()) ibtrForEdit.rollback();
    return fail(QStringLiteral("Ошибка связи с базой данных!"));
  }
  return true;
}

void TDataDM::openLists() {
  // Periods come first so that the period names exist before the pages' lists are refreshed.
  ibqrPeriods.open();
  rebuildPeriodNames();
  ibqrCurrencies.open();
  ibqrStoresID.open();
  ibqrDistrsID.open();
  ibqrCustsID.open();
  // the details and the pages' lists follow the current rows
  StoreRefresh();
  DistrRefresh();
  CustRefresh();
  OrdersRefresh();
  FinRefresh();
  PayupRefresh();
  BonusRefresh();
  PriceCategoryRefresh();
  SerieRefresh();
}

void TDataDM::Disconnect() {
  // lists first, then the editing and the viewing connection
  for (ListDataSet* l : {&ibqrGoods, &ibqrPrices, &ibqrSeries, &ibqrPC, &ibqrPayups, &ibqrFinances, &ibqrItems,
                         &ibqrOrders, &ibqrBonuses, &ibqrDistrs, &ibqrDistrsID, &ibqrStores, &ibqrStoresID,
                         &ibqrCustsID, &ibqrCurrencies, &ibqrPeriods})
    l->setSql(l->sql());  // closes it and forgets the prepared statement
  // ibspWork was built on ibtrForEdit and is released before that transaction and its connection
  // go.
  ibspWork.reset();
  ibtrForEdit.rollback();
  ibdbForEdit.detach();
  ibtrForView.rollback();
  ibdbForView.detach();
}

// ------------------------------------------------------------------ periods

void TDataDM::rebuildPeriodNames() {
  periodNames_.clear();
  const int n = ibqrPeriods.recordCount();
  for (int r = 0; r < n; ++r)
    periodNames_.insert(int(ibqrPeriods.value(r, QStringLiteral("PER_ID")).toInt()),
                        {ibqrPeriods.value(r, QStringLiteral("PER_SHOT_NAME")).toString(),
                         ibqrPeriods.value(r, QStringLiteral("PER_NAME")).toString()});
}

void TDataDM::PeriodsRefresh(int code) {
  // Code 0 means keep the current row: its PER_ID is read before the list is reopened.
  if (code == 0) code = int(ibqrPeriods.field(QStringLiteral("PER_ID")).toInt());
  ibqrPeriods.open();
  rebuildPeriodNames();
  // A code no longer in the list falls back to the first row.
  if (!ibqrPeriods.locate(QStringLiteral("PER_ID"), code)) ibqrPeriods.first();
  emit periodsChanged();
}

QString TDataDM::PeriodName(int code, bool shortName) const {
  auto it = periodNames_.find(code);
  if (it == periodNames_.end()) return QString();
  // An unknown code gives an empty string for either form.
  return shortName ? it->first : it->second;
}

int TDataDM::GetLastPeriod() {
  if (!ibspWork) return 0;
  // Returns 0 when not connected or on any error.
  return reading<int>(0, [&] {
    ibspWork->prepare(QStringLiteral("SP_GET_LAST_PERIOD"));
    ibspWork->execute();
    const int v = int(ibspWork->out(QStringLiteral("OP_PER_ID")).toInt());
    ibspWork->close();
    return v;
  });
}

bool TDataDM::PeriodAddYear() {
  const int last = GetLastPeriod();
  const QString question = QStringLiteral("Последний период: ") + PeriodName(last) + QStringLiteral("\r") +
                           QStringLiteral("Добавить год в таблицу \"Периоды\"?");
  if (ShowMessageDlg(kAddYearCaption, question, kMsgQuestion) != mrYes) return false;
  // The current row is remembered so the refresh after the insert can return to it.
  const int current = ibqrPeriods.isOpen() ? int(ibqrPeriods.field(QStringLiteral("PER_ID")).toInt()) : 0;
  bool added = false;
  try {
    EditTransaction tr(*this);
    int code = last;
    // Twelve codes after the last one, each from the previous through nextCode, all in one
    // transaction.
    for (int i = 0; i < 12; ++i) {
      code = periods::nextCode(code);
      const QDate first = periods::firstDate(code);
      const QDate lastDay = periods::lastDate(code);
      // An invalid date throws, so tr rolls back every period already inserted in this run.
      if (!first.isValid() || !lastDay.isValid()) throw fb::Error(QStringLiteral("no valid date for the period"));
      ibspWork->prepare(QStringLiteral("SP_INSERT_PERIOD"));
      ibspWork->set(QStringLiteral("IP_PER_ID"), code);
      ibspWork->set(QStringLiteral("IP_PER_SHOT_NAME"), periods::shortName(code));
      ibspWork->set(QStringLiteral("IP_PER_NAME"), periods::longName(code));
      ibspWork->set(QStringLiteral("IP_PER_FIRST_DATE"), first);
      ibspWork->set(QStringLiteral("IP_PER_LAST_DATE"), lastDay);
      ibspWork->execute();
      ibspWork->close();
    }
    tr.commit();
    added = true;
  } catch (const std::exception&) {
    added = false;
  }
  if (added)
    ShowMessageDlg(kAddYearCaption, QStringLiteral("Один год успешно добавлен в таблицу \"Периоды\"!"), kMsgInfo);
  // The list is refreshed even when adding failed; an error while refreshing is swallowed and does
  // not change the result.
  try {
    PeriodsRefresh(current);
  } catch (const std::exception&) {
  }
  return added;
}

int TDataDM::SelectPeriod() {
  QVector<PeriodChoice> list;
  for (const auto& [id, name] : readPairs(QStringLiteral("select PER_ID, PER_NAME from PERIODS order by PER_ID")))
    list.append({id, name});
  // The dialog's default choice is the period code of today's date.
  return seam_.selectPeriod(list, periods::codeOf(QDate::currentDate()));
}

}  // namespace tvx
