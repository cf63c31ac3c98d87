/*
 * A dialog for the main connection settings: the database kind (portable, local path, or remote
 * address and path), login, password and operator code. showValues splits a stored database name
 * into the radio choice and its fields with splitDbName, and databaseName joins them back with
 * joinDbName. save checks the fields in a fixed order and stops at the first problem, showing a
 * message and focusing that field. It then passes the values to the save hook and closes only if
 * the hook reports no error.
 */
#include "app/MainSettingsDialog.h"

#include <QButtonGroup>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "util/DbNameParts.h"
#include "ui/DialogParts.h"
#include "util/IdValidator.h"

namespace tvx {

namespace {

const QString kCaption = QStringLiteral("Изменение основных настроек программы");
constexpr int kOperatorLength = 6;

QLineEdit* makeEdit(QWidget* parent, const char* name, const QString& hint = {}) {
  auto* e = new QLineEdit(parent);
  e->setObjectName(QLatin1String(name));
  if (!hint.isEmpty()) e->setToolTip(hint);
  return e;
}

QRadioButton* makeRadio(QWidget* parent, const char* name, const QString& text) {
  auto* r = new QRadioButton(text, parent);
  r->setObjectName(QLatin1String(name));
  return r;
}

}  // namespace

MainSettingsDialog::MainSettingsDialog(int mode, const MainSettingsValues& v, const MainSettingsHooks& hooks,
                                           Seam& seam, QWidget* parent)
    : QDialog(parent), m_mode(mode), m_hooks(hooks), m_seam(seam) {
  setObjectName(QStringLiteral("EditMainSettingsFRM"));
  setWindowTitle(kCaption);

  rdbnPortable = makeRadio(this, "rdbnPortable", QStringLiteral("Локальная база данных (portable-версия)"));
  rdbnLocalDatabase = makeRadio(
      this, "rdbnLocalDatabase",
      QStringLiteral("Локальный сервер баз данных (путь к базе данных на локальном компьютере):"));
  edtLocalDatabase = makeEdit(this, "edtLocalDatabase", QStringLiteral("Путь до базы данных"));
  jsbCreateDatabaseName = new QToolButton(this);
  jsbCreateDatabaseName->setObjectName(QStringLiteral("jsbCreateDatabaseName"));
  jsbCreateDatabaseName->setText(QStringLiteral("..."));
  jsbCreateDatabaseName->setToolTip(
      QStringLiteral("Сформировать путь до базы данных\r\n(файл с базой данных должен находиться\r\n"
                     "в папке \"Data\" папки, где установлена программа)"));
  rdbnRemoteDatabase = makeRadio(this, "rdbnRemoteDatabase",
                                 QStringLiteral("Удаленный сервер баз данных (IP-адрес удаленного компьютера и путь "
                                                "к базе данных на нем):"));
  edtRemoteIP = makeEdit(this, "edtRemoteIP", QStringLiteral("IP-адрес удаленного компьютера"));
  edtRemoteDatabase =
      makeEdit(this, "edtRemoteDatabase", QStringLiteral("Путь до базы данных на удаленном компьютере"));
  edtDBLogin = makeEdit(this, "edtDBLogin");
  edtDBPassword = makeEdit(this, "edtDBPassword");  // plain text, as stored in Settings.ini
  edtOC = makeEdit(this, "edtOC", QStringLiteral("Код оператора"));
  // The edit itself refuses an operator code longer than kOperatorLength characters.
  edtOC->setMaxLength(kOperatorLength);
  jsbSave = makeDialogButton(this, "jsbSave", QStringLiteral("Сохранить"));
  jsbCancel = makeDialogButton(this, "jsbCancel", QStringLiteral("Отмена"));

  // The group makes the three kinds exclusive. While none is checked, databaseName returns an
  // empty name.
  m_kind = new QButtonGroup(this);
  m_kind->setObjectName(QStringLiteral("bgrDatabaseKind"));
  m_kind->addButton(rdbnPortable);
  m_kind->addButton(rdbnLocalDatabase);
  m_kind->addButton(rdbnRemoteDatabase);

  // Layout: the three kinds of connection, each with its fields indented below it, then the
  // account fields in one row, then the buttons.
  auto* root = new QVBoxLayout(this);
  root->addWidget(rdbnPortable);
  root->addWidget(rdbnLocalDatabase);
  auto* localRow = new QHBoxLayout;
  localRow->setContentsMargins(20, 0, 0, 0);
  localRow->addWidget(edtLocalDatabase, 1);
  localRow->addWidget(jsbCreateDatabaseName);
  root->addLayout(localRow);
  root->addWidget(rdbnRemoteDatabase);
  auto* remoteRow = new QHBoxLayout;
  remoteRow->setContentsMargins(20, 0, 0, 0);
  remoteRow->addWidget(edtRemoteIP, 1);
  remoteRow->addWidget(new QLabel(QStringLiteral(":"), this));
  remoteRow->addWidget(edtRemoteDatabase, 3);
  root->addLayout(remoteRow);

  auto* account = new QGridLayout;
  // Each account field gets its own column, with the caption in row 0 and the edit in row 1; the
  // buddy ties the caption to its edit.
  const auto addField = [&](int column, const QString& caption, QLineEdit* edit) {
    auto* label = new QLabel(caption, this);
    label->setBuddy(edit);
    account->addWidget(label, 0, column);
    account->addWidget(edit, 1, column);
  };
  addField(0, QStringLiteral("Имя пользователя:"), edtDBLogin);
  addField(1, QStringLiteral("Пароль:"), edtDBPassword);
  addField(2, QStringLiteral("Оператор:"), edtOC);
  root->addSpacing(6);
  root->addLayout(account);
  root->addStretch(1);

  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(jsbSave);
  buttons->addWidget(jsbCancel);
  root->addLayout(buttons);
  resize(632, 272);

  connect(jsbCreateDatabaseName, &QToolButton::clicked, this, &MainSettingsDialog::createDatabaseName);
  connect(jsbSave, &QPushButton::clicked, this, &MainSettingsDialog::save);
  connect(jsbCancel, &QPushButton::clicked, this, &QDialog::reject);

  // Mode 0 starts from fixed values with a portable database and ignores v; any other mode shows
  // v.
  if (m_mode == 0) {
    MainSettingsValues defaults;
    defaults.dataBaseName = QStringLiteral("portable");
    defaults.dbLogin = QStringLiteral("SYSDBA");
    defaults.dbPassword = QStringLiteral("quartzbox");
    defaults.curOC = QStringLiteral("SJ9878");
    showValues(defaults);
  } else {
    showValues(v);
  }
  installEnterMovesFocus(this);
}

void MainSettingsDialog::showValues(const MainSettingsValues& v) {
  // Only the fields of the stored kind are filled; the others keep whatever they held.
  const DbNameParts parts = splitDbName(v.dataBaseName);
  switch (parts.kind) {
    case DbNameParts::Portable:
      rdbnPortable->setChecked(true);
      break;
    case DbNameParts::Local:
      rdbnLocalDatabase->setChecked(true);
      edtLocalDatabase->setText(parts.localPath);
      break;
    case DbNameParts::Remote:
      rdbnRemoteDatabase->setChecked(true);
      edtRemoteIP->setText(parts.remoteAddress);
      edtRemoteDatabase->setText(parts.remotePath);
      break;
  }
  edtDBLogin->setText(v.dbLogin);
  edtDBPassword->setText(v.dbPassword);
  edtOC->setText(v.curOC);
}

QString MainSettingsDialog::databaseName() const {
  DbNameParts parts;
  if (rdbnPortable->isChecked()) {
    parts.kind = DbNameParts::Portable;
  } else if (rdbnLocalDatabase->isChecked()) {
    parts.kind = DbNameParts::Local;
    parts.localPath = edtLocalDatabase->text();
  } else if (rdbnRemoteDatabase->isChecked()) {
    parts.kind = DbNameParts::Remote;
    parts.remoteAddress = edtRemoteIP->text();
    parts.remotePath = edtRemoteDatabase->text();
  } else {
    // An empty name makes save refuse with the no-kind message.
    return {};  // no kind chosen
  }
  return joinDbName(parts);
}

MainSettingsValues MainSettingsDialog::values() const {
  MainSettingsValues v;
  v.dataBaseName = databaseName();
  v.dbLogin = edtDBLogin->text();
  v.dbPassword = edtDBPassword->text();
  v.curOC = edtOC->text();
  return v;
}

// Shows the reason, then returns focus to the field that must be corrected.
void MainSettingsDialog::refuse(const QString& text, QWidget* focus) {
  m_seam.showMessage(kCaption, text, kMsgInfo);
  focusForRetyping(focus);
}

void MainSettingsDialog::createDatabaseName() {
  // An existing path is replaced only after a yes; any other answer returns focus to the path.
  if (!edtLocalDatabase->text().isEmpty()) {
    const QString question =
        QStringLiteral("Вы уверены, что хотите изменить путь к локальной базе данных") + QLatin1Char('"') +
        QLatin1Char('?');
    if (m_seam.showMessage(kCaption, question, kMsgQuestion) != mrYes) {
      edtLocalDatabase->setFocus(Qt::OtherFocusReason);
      return;
    }
  }
  // cleanPath folds doubled separators, e.g. a dataDir of C:/App/Data/ gives
  // C:/App/Data/StoreData.gdb, which is then shown with native separators.
  const QString path = QDir::cleanPath(m_hooks.dataDir + QStringLiteral("/StoreData.gdb"));
  edtLocalDatabase->setText(QDir::toNativeSeparators(path));
}

void MainSettingsDialog::save() {
  // The local path is checked first and must name an existing file, not a folder; portable and
  // remote names are not checked on disk.
  if (rdbnLocalDatabase->isChecked() && !QFileInfo(edtLocalDatabase->text()).isFile()) {
    refuse(QStringLiteral("Указан неверный путь к локальной базе данных!"), edtLocalDatabase);
    return;
  }
  const MainSettingsValues v = values();
  if (v.dataBaseName.isEmpty()) {
    refuse(QStringLiteral("Не выбран тип подключения к базе данных!"), rdbnPortable);
    return;
  }
  if (v.dbLogin.isEmpty()) {
    refuse(QStringLiteral("Поле \"Имя пользователя\" не заполнено!"), edtDBLogin);
    return;
  }
  if (v.dbPassword.isEmpty()) {
    refuse(QStringLiteral("Поле \"Пароль\" не заполнено!"), edtDBPassword);
    return;
  }
  if (v.curOC.isEmpty()) {
    refuse(QStringLiteral("Поле \"Оператор\" не заполнено!"), edtOC);
    return;
  }

  // Writing the file may fail (read-only folder, full disk): then nothing is saved, the user
  // is told why and can correct or cancel.
  if (m_hooks.save) {
    const QString error = m_hooks.save(v);
    if (!error.isEmpty()) {
      m_seam.showMessage(kCaption, error, kMsgInfo);
      return;
    }
  }
  // Only mode 1 adds the restart reminder; the new values are not applied to the running program
  // here.
  if (m_mode == 1)
    m_seam.showMessage(kCaption, QStringLiteral("Перезагрузите программу, чтобы изменения вступили в силу."),
                       kMsgInfo);
  accept();
}

}  // namespace tvx
