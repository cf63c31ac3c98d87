#pragma once
// The extended search over stores and distributors: by name, by number, a distributor's sponsor
// and first level, or every row. Each search fills the stores' or the distributors' list, read on
// the editing connection, and says in the state line what the list holds. The search window
// (RichFindDialog) shows it; the participants' operations open it and locate what the user chose.
#include <QObject>
#include <QString>

#include "data/Core.h"
#include "data/ListDataSet.h"
#include "data/ListModel.h"

namespace tvx {

class RichFind : public QObject {
  Q_OBJECT
 public:
  // 0: stores only; 1: distributors only; 2: customers (distributors first, stores allowed).
  RichFind(Core& core, int mode, QObject* parent = nullptr);
  // Closes the lists.
  ~RichFind() override;

  int mode() const { return mode_; }
  enum class Kind { Stores, Distrs };
  // The list shown: stores in mode 0, distributors at first otherwise.
  Kind kind() const { return kind_; }
  ListDataSet& storeList() { return stores_; }
  ListDataSet& distrList() { return distrs_; }
  ListDataSet& shownList() { return kind_ == Kind::Stores ? stores_ : distrs_; }
  // "Условие выборки: ..." for what the shown list holds.
  const QString& stateLine() const { return state_; }

  // ---- the searches; each replaces the shown list's rows. A search that fails leaves the list
  // empty.
  // Shows the stores or the distributors with all their rows (the switch between them).
  void showKind(Kind kind);
  // Names containing the text, in any case (the text is taken in upper case), anywhere.
  void findByName(const QString& text);
  // The row with the number, once put into its stored form (the text as typed is shown).
  void findById(const QString& number);
  // The sponsor of the current distributor.
  void goToSponsor();
  // The distributors whose sponsor is the current one.
  void firstLevel();
  // Every row of the list shown.
  void showAll();

  // The number (CUST_ID) of the shown list's current row; empty when there is none.
  QString currentId() const;
  // "Выбрать": the current row's number becomes the result (an empty list keeps it).
  void choose();
  const QString& result() const { return result_; }

  // What the window needs to show the lists and take a number.
  QString normalizeID(const QString& id) const { return core_.normalizeID(id); }
  int idLength() const { return core_.settings.idLength; }
  DisplayContext displayContext() const;

 signals:
  // The shown list, its rows or the state line changed.
  void changed();

 private:
  void run(Kind kind, const QString& where, const fb::Value& t, const QString& state);

  Core& core_;
  int mode_;
  Kind kind_;
  ListDataSet stores_;
  ListDataSet distrs_;
  QString state_;
  QString result_;
};

}  // namespace tvx
