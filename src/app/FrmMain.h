/*
 * Declares the main window. It holds a reference to the data module and keeps pointers to the tab
 * widget and menu actions it builds, which the accessors hand to other code. isSetUp tells whether
 * the connection succeeded and the pages were prepared.
 */
#pragma once
// The program's only top-level window.
#include <QMainWindow>

class QAction;
class QLabel;
class QTabWidget;

namespace tvx {

class TDataDM;

class TMainFRM : public QMainWindow {
  Q_OBJECT
 public:
  // Creating the window connects the data module (unless its creation failed).
  explicit TMainFRM(TDataDM& dm, QWidget* parent = nullptr);

  QTabWidget* pcMain() const { return pcMain_; }
  QAction* miChangeMainSettings() const { return miChangeMainSettings_; }
  QAction* miChangeSettings() const { return miChangeSettings_; }
  QAction* miAbout() const { return miAbout_; }
  QAction* miExit() const { return miExit_; }
  bool isSetUp() const { return setUp_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildMenu();
  void buildPages();
  void setUpAfterConnect();
  void pageChanged(int index);

  // Not owned: the data module must outlive the window.
  TDataDM& dm_;
  QTabWidget* pcMain_ = nullptr;
  QLabel* productLine_ = nullptr;
  QAction* miChangeMainSettings_ = nullptr;
  QAction* miChangeSettings_ = nullptr;
  QAction* miAbout_ = nullptr;
  QAction* miExit_ = nullptr;
  bool setUp_ = false;
};

}  // namespace tvx
