// SelectFields: the field selector over a base table, driven as the
// operator drives it while it shows modally.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <functional>

#include "foundation/field_selector_form.h"
#include "platform/client_data_set.h"
#include "foundation/data_set_model.h"
#include "tests/foundation/msg_form_capture.h"
#include "tests/support/screenshot.h"
#include "tests/support/table_fill.h"

namespace {

void FillPoints(TClientDataSet* ds) {
  FillTable(ds, {{"F_ID", ftString, 10}, {"F_NAME", ftString}, {"F_ORDERINDEX", ftInteger}, {"F_AVAILABLE", ftInteger}},
            {{"01", "A", 1, 1}, {"02", "B", 2, 1}, {"03", "C", 3, 1}, {"04", "D", 4, 1}, {"05", "B C", 5, 1}});
}

QStringList Names(TClientDataSet* ds) {
  QStringList names;
  for (ds->First(); !ds->Eof(); ds->Next()) names << ds->FieldByName("F_NAME")->AsString();
  return names;
}

// Runs SelectFields and drives the window with act once it shows.
QString Drive(TClientDataSet* ds, const QString& chosen, const std::function<void(TFieldSelectorForm*)>& act) {
  QString result;
  EXPECT_TRUE(RunWhileShown<TFieldSelectorForm>([&] { result = SelectFields(ds, chosen); },
                                                [&](TFieldSelectorForm* form) {
                                                  act(form);
                                                  if (form->isVisible()) form->reject();
                                                }));
  return result;
}

TEST(FieldSelector, PreselectsTheKnownNamesAndCancelAnswersNull) {
  TClientDataSet points;
  FillPoints(&points);
  const QString result = Drive(&points, "A,B,X", [](TFieldSelectorForm* f) {
    EXPECT_EQ(f->windowTitle(), QStringLiteral(u"字段选择器"));
    // The row the arrow moves is the one the grid shows as current.
    EXPECT_EQ(f->cdsSource()->RecNo(), 1);
    EXPECT_EQ(f->SourceGrid()->currentIndex().row(), 0);
    EXPECT_EQ(Names(f->cdsDest()), (QStringList{"A", "B"}));
    EXPECT_EQ(Names(f->cdsSource()), (QStringList{"C", "D", "B C"}));
    EXPECT_EQ(f->lblShowIDs->text(), QStringLiteral("A,B"));
    EXPECT_EQ(f->SourceGrid()->model()->columnCount(), 2);
    EXPECT_EQ(f->SourceGrid()->model()->headerData(0, Qt::Horizontal).toString(), QStringLiteral(u"编号"));
    EXPECT_EQ(f->DestGrid()->model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral(u"名称"));
    EXPECT_EQ(f->SourceGrid()->columnWidth(1), 152);
    EXPECT_EQ(f->btnEnter->text(), QStringLiteral(u"确\u3000定"));
    f->cdsSource()->First();
    SaveScreenshot(f, "field_selector_form");
    f->btnToDestByAll->click();
    EXPECT_EQ(f->lblShowIDs->text(), QStringLiteral("A,B,C,D,B C"));
    f->btnCancel->click();
  });
  EXPECT_EQ(result, QStringLiteral("null"));
  EXPECT_EQ(Names(&points).size(), 5);  // the caller's table is left as it was
}

TEST(FieldSelector, ConfirmAnswersTheChosenNamesInOrder) {
  TClientDataSet points;
  FillPoints(&points);
  struct Case {
    QString chosen;
    std::function<void(TFieldSelectorForm*)> act;
    QString result;
  };
  const Case cases[] = {
      // Nothing chosen: the empty text.
      {"", [](TFieldSelectorForm*) {}, ""},
      {"A,B", [](TFieldSelectorForm* f) { f->btnToSourceByAll->click(); }, ""},
      // Spaces are part of a name; only commas separate.
      {" A,B C", [](TFieldSelectorForm*) {}, "B C"},
      // "-->" moves the current source row to the end; "<--" the current chosen one back.
      {"D",
       [](TFieldSelectorForm* f) {
         f->cdsSource()->Locate("F_NAME", Variant(QStringLiteral("B")));
         f->btnToDest->click();
         f->cdsDest()->First();
         f->btnToSource->click();
         EXPECT_EQ(Names(f->cdsSource()), (QStringList{"A", "C", "B C", "D"}));
       },
       "B"},
      // A double click on a row acts as the arrow of its side.
      {"",
       [](TFieldSelectorForm* f) {
         QTableView* grid = f->SourceGrid();
         const QRect cell = grid->visualRect(grid->model()->index(2, 1));
         QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
         EXPECT_EQ(f->lblShowIDs->text(), QStringLiteral("C"));
         f->btnToDestByAll->click();
       },
       "C,A,B,D,B C"},
  };
  for (const Case& c : cases) {
    const QString result = Drive(&points, c.chosen, [&](TFieldSelectorForm* f) {
      c.act(f);
      f->btnEnter->click();
    });
    EXPECT_EQ(result, c.result) << c.chosen.toStdString();
  }
}

}  // namespace
