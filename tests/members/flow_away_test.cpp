// Lost guests: two new events in one editor with temporary and server ids,
// the question before 0 people, the list's pending delete and save, the
// report's shares by day and hour (screenshots).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDateEdit>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QValueAxis>
#include <cmath>

#include "members/forms/flow_away_forms.h"
#include "platform/field.h"
#include "tests/members/members_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

class FlowAwayWindows : public MembersOf001Test {
 protected:
  void SetUp() override {
    MembersOf001Test::SetUp();
    Sql(Q("DELETE FROM T_FLOWAWAY"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_FLOWAWAY; DELETE FROM T_FLOWAWAYTYPE WHERE F_ID = 'MTL'"));
    MembersOf001Test::TearDown();
  }
};

TEST_F(FlowAwayWindows, EditorIdsZeroQuestionListAndShares) {
  Sql(Q("DELETE FROM T_FLOWAWAYTYPE WHERE F_ID = 'MTL'; INSERT INTO T_FLOWAWAYTYPE (F_ID, F_NAME) VALUES ('MTL', '没有空房')"));
  TFlowAwayEdiTForm editor;
  editor.cbType->setCurrentIndex(editor.cbType->findText(Q("没有空房")));
  EXPECT_EQ(editor.Editor().Event().FieldByName(Q("F_ID"))->AsString(), Q("-10000"));
  {
    TDialogAnswerer answers;
    answers.Answer(ID::NO);
    EXPECT_FALSE(editor.SaveEvent());
    EXPECT_EQ(answers.Texts(), QStringList{Q("你确定要存入数量为0的记录吗?")});
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_FLOWAWAY")), Q("0"));
  }
  editor.edtAmount->setValue(3);
  ASSERT_TRUE(editor.SaveEvent());
  EXPECT_EQ(editor.Editor().Event().FieldByName(Q("F_ID"))->AsString(), Q("-9999"));  // the next new event
  editor.edtAmount->setValue(1);
  editor.dtpDate->setDate(QDate::currentDate().addDays(-1));
  ASSERT_TRUE(editor.SaveEvent());
  EXPECT_EQ(One(Q("SELECT COUNT(DISTINCT F_ID) FROM T_FLOWAWAY WHERE F_ID LIKE '001-%'")), Q("2"));
  EXPECT_EQ(One(Q("SELECT SUM(F_AMOUNT) FROM T_FLOWAWAY WHERE F_SHOPID = '001'")), Q("4"));

  TFlowAwayBrowseForm list;
  list.dtpStart->setDate(QDate::currentDate().addDays(-3));
  list.LoadEvents();
  EXPECT_EQ(list.Events().RecordCount(), 2);
  EXPECT_EQ(list.lblCount->text(), Q("合计:2  人数:4"));
  list.Events().Last();  // today's event, the one saved with a reason
  EXPECT_EQ(list.Events().FieldByName(Q("F_FLOWAWAYTYPEID"))->DisplayText(), Q("没有空房"));
  list.resize(900, 360);
  list.show();
  EXPECT_FALSE(SaveScreenshot(&list, Q("member_flow_away_browse")).isEmpty());
  // A click makes its row the event 修改 and 删除 take.
  list.Events().Last();
  const QModelIndex first = list.grdFlowAway->model()->index(0, 0);
  QTest::mouseClick(list.grdFlowAway->viewport(), Qt::LeftButton, {}, list.grdFlowAway->visualRect(first).center());
  EXPECT_EQ(list.Events().RecNo(), 1);

  TFlowAwayReporTForm report;
  report.dtpStart->setDate(QDate::currentDate().addDays(-3));
  report.Refresh();
  ASSERT_EQ(report.DayBars().size(), 2u);
  EXPECT_DOUBLE_EQ(report.DayBars()[0].Share, 25.0);
  EXPECT_DOUBLE_EQ(report.DayBars()[1].Share, 75.0);
  EXPECT_EQ(report.DayBars()[1].Label, QDate::currentDate().toString(Q("yyyy-MM-dd")));
  int hourPeople = 0;
  for (const auto& b : report.HourBars()) hourPeople += b.Human;
  EXPECT_EQ(hourPeople, 4);
  // The axis labels count whole people: ticks at whole numbers from 0, the
  // top one above the highest bar (the labels once read 0 0 1 2 3).
  for (QChartView* view : {report.chtDate, report.chtTime}) {
    const QList<QAbstractAxis*> axes = view->chart()->axes(Qt::Vertical);
    ASSERT_EQ(axes.size(), 1);
    const auto* y = qobject_cast<const QValueAxis*>(axes.first());
    ASSERT_NE(y, nullptr);
    EXPECT_EQ(y->tickType(), QValueAxis::TicksDynamic);
    EXPECT_EQ(y->tickAnchor(), 0.0);
    EXPECT_GE(y->tickInterval(), 1.0);
    EXPECT_EQ(y->tickInterval(), std::floor(y->tickInterval()));
    EXPECT_EQ(y->min(), 0.0);
    EXPECT_EQ(std::fmod(y->max(), y->tickInterval()), 0.0);
    EXPECT_GE(y->max(), 3.0);
  }
  report.resize(900, 500);
  report.show();
  EXPECT_FALSE(SaveScreenshot(&report, Q("member_flow_away_chart")).isEmpty());

  // A delete is local until saved; a reload brings it back.
  list.DeleteEvent();
  EXPECT_EQ(list.Events().RecordCount(), 1);
  list.LoadEvents();
  EXPECT_EQ(list.Events().RecordCount(), 2);
  list.DeleteEvent();
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  ASSERT_TRUE(list.SaveEvents());
  EXPECT_EQ(answers.Texts(), QStringList{Q("保存成功")});
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_FLOWAWAY")), Q("1"));
}

// Enter walks the editor's controls; Escape goes to the people box and
// leaves the window open.
TEST_F(FlowAwayWindows, EnterMovesOnEscapeGoesToThePeople) {
  TFlowAwayEdiTForm editor;
  editor.show();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&editor));
  editor.dtpDate->setFocus();
  QTest::keyClick(editor.dtpDate, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), editor.dtpTime);
  QTest::keyClick(editor.dtpTime, Qt::Key_Escape);
  EXPECT_EQ(QApplication::focusWidget(), editor.edtAmount);
  EXPECT_TRUE(editor.isVisible());
}

}  // namespace
