#pragma once
// The seam between operations and the user: messages, questions, the log window and the dialogs
// of start-up (settings, period). Operations never create widgets; the program's implementation
// (src/app/WidgetSeam) opens the real windows, tests use a scripted implementation that answers
// and records. Each subsystem declares the dialogs it needs in its own folder
// (participants/ParticipantDialogs.h, ...).
#include <QString>
#include <QStringList>
#include <QVector>
#include <functional>

#include "util/Decimal.h"

namespace tvx {

// Button flags of the message window.
enum MsgButton : int {
  mbYes = 1, mbNo = 2, mbOk = 4, mbCancel = 8, mbAbort = 16, mbRetry = 32, mbIgnore = 64, mbHelp = 1024
};
// Results of the message window.
enum MsgResult : int {
  mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7
};
// The two kinds the program uses.
constexpr int kMsgQuestion = mbYes | mbNo;  // 3
constexpr int kMsgInfo = mbOk;              // 4

// Connection settings of one workstation (Settings.ini).
struct MainSettingsValues {
  QString dataBaseName;
  QString dbLogin;
  QString dbPassword;
  QString curOC;
  bool operator==(const MainSettingsValues&) const = default;
};

// Settings of the office, kept in the database. Decimals are fixed point with 4 decimals.
struct DbSettingsValues {
  QString mainStoreId;
  Decimal markupSale = Decimal::fromUnits(10000, 4);
  Decimal markupRetail = Decimal::fromUnits(10000, 4);
  Decimal markupRegion = Decimal::fromUnits(10500, 4);
  Decimal deductInterest = Decimal::fromUnits(0, 4);
  int idLength = 7;
  QChar idLeadChar = QLatin1Char('0');  // QChar() (code 0) means "no lead character"
  bool operator==(const DbSettingsValues&) const = default;
};

// What the main-settings dialog needs beyond its values.
struct MainSettingsHooks {
  QString dataDir;  // folder proposed for the local database file
  // Stores the accepted values (writes Settings.ini). Returns an empty string on success,
  // otherwise the message to show; the dialog then stays open.
  std::function<QString(const MainSettingsValues&)> save;
};

// Read-only look-ups the additional-settings dialog uses while it is open.
struct SettingsLookups {
  std::function<QString(const QString&)> custName;  // "Данные отсутствуют" when unknown
  std::function<bool(const QString&)> custExists;
};

struct PeriodChoice {
  int id = 0;
  QString name;
};

class Seam {
 public:
  virtual ~Seam() = default;

  // The message window: returns one of MsgResult; closing it by the close box gives mrCancel.
  virtual int showMessage(const QString& caption, const QString& text, int buttons) = 0;

  // Modal dialogs; each returns true when the user saved and then leaves the values in `values`.
  virtual bool editMainSettings(int mode, MainSettingsValues& values, const MainSettingsHooks& hooks) = 0;
  virtual bool editSettings(int mode, DbSettingsValues& values, const SettingsLookups& lookups) = 0;
  // Returns the chosen PER_ID, 0 when cancelled.
  virtual int selectPeriod(const QVector<PeriodChoice>& periods, int preselectedId) = 0;

  // The log window with a list of lines; returns when it is closed.
  virtual void showLog(const QStringList& lines) = 0;

  // A file for a copy of the database, to write (`save`) or to read, starting at `proposed`;
  // empty when cancelled. Without a window nothing is chosen.
  virtual QString chooseBackupFile(bool save, const QString& proposed) {
    Q_UNUSED(save);
    Q_UNUSED(proposed);
    return QString();
  }
  // Runs `work` while a window shows that it runs (a progress bar and the engine's latest line,
  // which `work` passes to the callback it gets).
  virtual void runWithProgress(const QString& caption, const std::function<void(const std::function<void(const QString&)>&)>& work) {
    Q_UNUSED(caption);
    work([](const QString&) {});
  }
  virtual void showAbout() = 0;
};

}  // namespace tvx
