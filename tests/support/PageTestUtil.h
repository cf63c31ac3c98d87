#pragma once
// Testing the main window's pages on the sample office: building a page the way the window
// does, and reading back its toolbar buttons, navigation, find buttons, caption bars and grids.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QSignalSpy>
#include <QStringList>
#include <QTableView>
#include <QToolButton>
#include <QVector>
#include <initializer_list>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "ui/CaptionBar.h"
#include "ui/NumberEdit.h"
#include "data/ListModel.h"
#include "support/OfficeFixture.h"
#include "support/SampleData.h"
#include "support/TestPageServices.h"
#include "support/WidgetTestUtil.h"
#include "ui/Binding.h"

namespace tvx::test {

class PageTest : public ::testing::Test, public OfficeFixture {
 protected:
  // An office on the sample data, not connected yet.
  Office& unconnectedSample() {
    fillSampleOffice(db.path());
    writeSettingsIni();
    return makeOffice();
  }

  // An office on the sample data, connected.
  Office& connectedSample() {
    Office& d = unconnectedSample();
    EXPECT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
    return d;
  }

  // The window builds its pages before it connects, so the page is made first here as well.
  template <class Page>
  Page& page() {
    Office& d = unconnectedSample();
    services = std::make_unique<TestPageServices>(d);
    auto* p = new Page(*services);
    page_.reset(p);
    EXPECT_TRUE(d.core.connect()) << seam.texts().join(" | ").toStdString();
    return *p;
  }

  std::unique_ptr<TestPageServices> services;
  std::unique_ptr<QWidget> page_;
};

// A toolbar button of a page: its hint and whether it is enabled.
struct ButtonCase {
  const char* name;
  const char* hint;
  bool enabled;
};

inline void expectButtons(const QWidget& page, std::span<const ButtonCase> cases) {
  for (const ButtonCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* b = child<QToolButton>(page, c.name);
    EXPECT_EQ(b->toolTip(), QString::fromUtf8(c.hint));
    EXPECT_EQ(b->isEnabled(), c.enabled);
  }
}

inline void expectButtons(const QWidget& page, std::initializer_list<ButtonCase> cases) {
  expectButtons(page, std::span<const ButtonCase>(cases.begin(), cases.size()));
}

// The navigation buttons registered for a list are the page's `<prefix>First`, `...Prior`,
// `...Next` and `...Last`, in that order.
inline void expectNav(const NavButtons& nav, const QWidget& page, const std::string& prefix) {
  SCOPED_TRACE(prefix);
  EXPECT_EQ(nav.first, child<QAbstractButton>(page, (prefix + "First").c_str()));
  EXPECT_EQ(nav.prior, child<QAbstractButton>(page, (prefix + "Prior").c_str()));
  EXPECT_EQ(nav.next, child<QAbstractButton>(page, (prefix + "Next").c_str()));
  EXPECT_EQ(nav.last, child<QAbstractButton>(page, (prefix + "Last").c_str()));
}

// A find button and the number field whose search it runs, with the text typed there first.
struct FindCase {
  const char* button;
  const char* field;
  int tag;
  const char* text;
};

// Clicks the find buttons in turn: each asks once for its own field's search, with the field's
// tag, and none asks for another field's.
inline void expectFindButtons(const QWidget& page, std::initializer_list<FindCase> cases) {
  std::vector<std::unique_ptr<QSignalSpy>> spies;
  for (const FindCase& c : cases)
    spies.push_back(std::make_unique<QSignalSpy>(child<NumberEdit>(page, c.field), &NumberEdit::searchRequested));
  int clicked = 0;
  for (const FindCase& c : cases) {
    SCOPED_TRACE(c.button);
    child<NumberEdit>(page, c.field)->setText(QString::fromUtf8(c.text));
    click(page, c.button);
    QSignalSpy& searched = *spies[clicked];
    ASSERT_EQ(searched.count(), 1);
    EXPECT_EQ(searched[0][0].toInt(), c.tag);
    ++clicked;
    for (int other = 0; other < int(spies.size()); ++other)
      EXPECT_EQ(spies[other]->count(), other < clicked ? 1 : 0) << "search of " << cases.begin()[other].field;
  }
}

// Texts of the page's caption bars, in the order the page made them.
inline QStringList captionTexts(const QWidget& page) {
  QStringList out;
  for (const CaptionBar* bar : page.findChildren<CaptionBar*>()) out << bar->text();
  return out;
}

inline QStringList titles(const QAbstractItemModel* m) {
  QStringList out;
  for (int c = 0; c < m->columnCount(); ++c) out << m->headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
  return out;
}

inline QVector<int> widths(const QTableView* grid) {
  QVector<int> out;
  for (int c = 0; c < grid->model()->columnCount(); ++c) out << grid->columnWidth(c);
  return out;
}

// The widths a grid shows for the design widths given: each at least what its column's display
// needs in the grid's font.
inline QVector<int> widened(const QTableView* grid, const QVector<int>& design) {
  const auto* model = qobject_cast<const ListModel*>(grid->model());
  const QFontMetrics metrics(grid->font());
  QVector<int> out;
  for (int c = 0; c < design.size(); ++c)
    out << (model && c < model->columns().size() ? std::max(design[c], minimumColumnWidth(model->columns()[c], metrics))
                                                 : design[c]);
  return out;
}

inline QString cell(const QAbstractItemModel* m, int row, int column) {
  return m->index(row, column).data().toString();
}

// Text of a row's cell in the column bound to `field`.
inline QString cell(const QTableView* grid, int row, const QString& field) {
  const auto* model = static_cast<const ListModel*>(grid->model());
  const auto& cols = model->columns();
  for (int c = 0; c < cols.size(); ++c)
    if (cols[c].field == field) return model->index(row, c).data().toString();
  ADD_FAILURE() << "no column " << field.toStdString();
  return {};
}

}  // namespace tvx::test
