// The unpaid-bills list on the demo shop's open bills, at the screen it is
// designed for: captions and shown numbers in its grids, dates in the
// system's form, the lines of the selected bill, and a screenshot.
#include <QAbstractItemModel>
#include <QDateEdit>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_browse_form.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class ReceiveBrowseWindowTest : public TReceptionTest {};

// The visible cells of a grid's column, by caption.
QStringList Column(QTableView* grid, const QString& caption) {
  QStringList cells;
  QAbstractItemModel* m = grid->model();
  for (int c = 0; c < m->columnCount(); ++c) {
    if (grid->isColumnHidden(c) || m->headerData(c, Qt::Horizontal).toString() != caption) continue;
    for (int r = 0; r < m->rowCount(); ++r) cells << m->index(r, c).data().toString();
  }
  return cells;
}

TEST_F(ReceiveBrowseWindowTest, ReadableAtTheDesignScreenAndTheLinesFollowTheBill) {
  TDialogAnswerer answers;
  TReceiveBrowseForm form;
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.bbtnRefresh->isEnabled() && form.cdsConsume()->Active(); }, 20000));
  ASSERT_GE(form.cdsReceive()->RecordCount(), 2);
  const QStringList unfit = FitProblems(&form, true), unreadable = UnreadableColumnsAndDates(&form);
  EXPECT_TRUE(unfit.isEmpty()) << unfit.join(u'\n').toStdString();
  EXPECT_TRUE(unreadable.isEmpty()) << unreadable.join(u'\n').toStdString();
  // Rooms, tags and goods by what the shop shows, not by their ids.
  const QStringList rooms = Column(form.grdReceive, QStringLiteral("房间"));
  EXPECT_TRUE(rooms.contains(QStringLiteral("105"))) << rooms.join(u',').toStdString();
  for (const QString& text : rooms + Column(form.grdReceive, QStringLiteral("手牌")))
    EXPECT_FALSE(text.contains(u'-')) << text.toStdString();
  const QStringList items = Column(form.grdConsume, QStringLiteral("消费项目"));
  ASSERT_FALSE(items.isEmpty());
  for (const QString& text : items) EXPECT_FALSE(text.isEmpty() || text.at(0).isDigit()) << text.toStdString();
  EXPECT_EQ(form.dtpPickFrom->text(), QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")));
  SaveScreenshot(&form, QStringLiteral("receive_browse_form_1024x768"));

  // Each bill selected shows its own lines.
  TClientDataSet* lines = form.cdsConsume();
  for (int row : {1, 0}) {
    form.grdReceive->selectRow(row);
    const QString bill = form.cdsReceive()->FieldByName(QStringLiteral("F_ID"))->AsString();
    EXPECT_EQ(form.grdReceive->model()->index(row, 0).data().toString().isEmpty(), false);
    for (lines->First(); !lines->Eof(); lines->Next())
      EXPECT_EQ(lines->FieldByName(QStringLiteral("F_RECEIVEID"))->AsString(), bill) << row;
  }
  EXPECT_NE(form.cdsReceive()->RecNo(), 0);
  EXPECT_TRUE(GrowsWith(&form));
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// A search made before the bills arrive (the room board opens the browser
// and searches at once) waits for them, and stays on them as they reload;
// a width kept from earlier rows does not cut the bill numbers; the female
// guests are the persons less the male ones.
TEST_F(ReceiveBrowseWindowTest, ASearchHoldsAcrossReloadsAndTheFemaleGuestsAreCounted) {
  TDialogAnswerer answers;
  TReceiveBrowseForm form;
  form.edtRoom->setText(QStringLiteral("105"));
  form.bbtnSearchClick();
  const auto loaded = [&] { return form.bbtnRefresh->isEnabled() && form.cdsConsume()->Active(); };
  ASSERT_TRUE(QTest::qWaitFor(loaded, 20000));
  EXPECT_EQ(Column(form.grdReceive, QStringLiteral("房间")), QStringList{QStringLiteral("105")});
  QHeaderView* header = form.grdReceive->horizontalHeader();
  const int idColumn = form.grdReceive->model()->columnCount() > 0 ? header->logicalIndex(0) : -1;
  ASSERT_EQ(form.grdReceive->model()->headerData(idColumn, Qt::Horizontal).toString(), QStringLiteral("单号"));
  header->resizeSection(idColumn, 12);
  form.bbtnRefresh->click();
  EXPECT_FALSE(form.bbtnRefresh->isEnabled());
  ASSERT_TRUE(QTest::qWaitFor(loaded, 20000));
  EXPECT_EQ(Column(form.grdReceive, QStringLiteral("房间")), QStringList{QStringLiteral("105")});
  EXPECT_GE(header->sectionSize(idColumn), static_cast<QAbstractItemView*>(form.grdReceive)->sizeHintForColumn(idColumn));

  form.edtRoom->clear();
  form.bbtnSearchClick();
  const QStringList persons = Column(form.grdReceive, QStringLiteral("人数")),
                    male = Column(form.grdReceive, QStringLiteral("男宾数")),
                    female = Column(form.grdReceive, QStringLiteral("女宾数"));
  ASSERT_GE(persons.size(), 2);
  ASSERT_EQ(female.size(), persons.size());
  QStringList expected;
  for (int i = 0; i < persons.size(); ++i) expected << QString::number(persons[i].toInt() - male[i].toInt());
  EXPECT_EQ(female, expected);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

// The shared lists of one session go while its browser stays open (an
// earlier case's window, in a test process): its texts read the lists of
// the session there is, the ids while there is none, and the goods the
// window copied.
TEST_F(ReceiveBrowseWindowTest, ItsTextsOutliveTheSharedListsTheyRead) {
  TDialogAnswerer answers;
  auto session = std::make_unique<TInstalledModules>();
  LoadShopData(QStringLiteral("001"));
  TReceiveBrowseForm form;
  ASSERT_TRUE(QTest::qWaitFor([&] { return form.bbtnRefresh->isEnabled() && form.cdsConsume()->Active(); }, 20000));
  const QStringList rooms = Column(form.grdReceive, QStringLiteral("房间"));
  const QStringList items = Column(form.grdConsume, QStringLiteral("消费项目"));
  ASSERT_TRUE(rooms.contains(QStringLiteral("105"))) << rooms.join(u',').toStdString();
  ASSERT_FALSE(items.isEmpty());

  session.reset();
  const QStringList ids = Column(form.grdReceive, QStringLiteral("房间"));
  EXPECT_FALSE(ids.contains(QStringLiteral("105"))) << ids.join(u',').toStdString();
  EXPECT_EQ(Column(form.grdConsume, QStringLiteral("消费项目")), items);
  form.grdReceive->grab();

  session = std::make_unique<TInstalledModules>();
  LoadShopData(QStringLiteral("001"));
  EXPECT_EQ(Column(form.grdReceive, QStringLiteral("房间")), rooms);
  EXPECT_TRUE(answers.Texts().isEmpty()) << answers.Texts().join(u'|').toStdString();
}

}  // namespace
