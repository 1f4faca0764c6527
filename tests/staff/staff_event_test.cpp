// The staff event design over its kinds (further training, income and
// expense items) on the in-process server: rights per button, default and
// empty ranges, a new record after a save, delete questions and refusals,
// the training's change-log rows and the reminder mode.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "staff/forms/staff_event_forms.h"
#include "staff/staff_event.h"
#include "staff_fixture.h"
#include "appserver/rules/server_now.h"

using namespace Qt::StringLiterals;

class StaffEventTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    Sql("DELETE FROM T_WORKERSTUDY");
    Sql("DELETE FROM T_EXPENSES");
    Sql("DELETE FROM T_DATAUPLOADLOG");
    Worker("A1", "8");
    Worker("A2", "9");
    SetServerNow([] { return TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0); });
  }
  void TearDown() override {
    SetServerNow(nullptr);
    SystemParameter.IsDataUpLoad = false;
    StaffServerTest::TearDown();
  }
  static TStaffEventKind KindOf(const QString& aName) {
    const QDate today(2024, 6, 10);
    return aName == u"study"_s ? StudyEventKind(today) : ExpensesEventKind(today);
  }
};

TEST_F(StaffEventTest, RangesRightsAndDeletesOfEachKind) {
  struct Case {
    QString kind, caption, defaultStart, emptyStart, emptyEnd, question, failure;
    int add, edit, remove;
    bool onClick;
  };
  for (const Case& c :
       {Case{u"study"_s, u"职员进修学习查询"_s, u"2024-05-11"_s, u"1900-01-01"_s, u"3000-01-01"_s, u"您真的要删除吗？"_s,
             u"删除失败！"_s, 54, 55, 55, false},
        Case{u"expenses"_s, u"员工费用浏览"_s, u"2024-03-10"_s, u"1900-01-01"_s, u"3000-01-01"_s, u"确认要删除记录吗?"_s,
             u"删除失败!"_s, 196, 198, 197, true}}) {
    SCOPED_TRACE(c.kind.toStdString());
    const TStaffEventKind kind = KindOf(c.kind);
    EXPECT_EQ(EventRangeText(kind, kind.DefaultStart, true, false), c.defaultStart);
    EXPECT_EQ(EventRangeText(kind, kind.DefaultEnd, true, true), u"2024-06-10"_s);
    EXPECT_EQ(EventRangeText(kind, QDate(), true, false), c.emptyStart);
    EXPECT_EQ(EventRangeText(kind, kind.DefaultStart, false, true), c.emptyEnd);
    EXPECT_EQ(std::tuple(kind.AddRight, kind.EditRight, kind.DeleteRight), std::tuple(c.add, c.edit, c.remove));

    // An empty list: edit and delete say so and open nothing.
    TStaffEventBrowseForm list(kind);
    EXPECT_EQ(list.windowTitle(), c.caption);
    int opened = 0;
    list.ShowEdit = [&](int, const QString&) { ++opened; };
    Answers.Answer(ID::OK).Answer(ID::OK);
    list.EditRecord();
    list.DeleteRecord();
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(Answers.Texts().mid(Answers.Texts().size() - 2),
              (QStringList{u"没有可操作的数据！"_s, u"没有可删除的数据！"_s}));

    // A record made through the dialog; the dialog starts a new one after it.
    TStaffEventEdiTForm dialog(kind);
    dialog.edtWorker->setText(u"77"_s);  // unknown: emptied, nothing saved
    dialog.WorkerLeft();
    EXPECT_TRUE(dialog.edtWorker->text().isEmpty());
    Answers.Answer(ID::OK);
    dialog.Save();
    EXPECT_EQ(Answers.Texts().last(), u"工号不能为空！"_s);
    dialog.edtWorker->setText(u"8"_s);
    dialog.WorkerLeft();
    EXPECT_EQ(dialog.lblWorkerName->text(), u"员工8"_s);
    if (c.kind == u"expenses"_s) {
      auto* type = qobject_cast<QLineEdit*>(dialog.Inputs[u"F_EXPENSESTYPEID"_s]);
      type->setText(u"E1"_s);
      emit type->textEdited(u"E1"_s);
      auto* money = qobject_cast<QLineEdit*>(dialog.Inputs[u"F_MONEY"_s]);
      money->setText(u"12.5"_s);
      emit money->textEdited(u"12.5"_s);
    }
    dialog.Save();
    dialog.edtWorker->setText(u"9"_s);
    dialog.WorkerLeft();
    if (c.kind == u"expenses"_s) dialog.Record().FieldByName(u"F_EXPENSESTYPEID"_s)->SetAsString(u"E2"_s);
    dialog.Save();
    EXPECT_EQ(dialog.Record().FieldByName(u"F_AUTOID"_s)->AsInteger(), -997);  // the third new record
    list.LoadData();
    ASSERT_EQ(list.Rows().RecordCount(), 2);
    list.Rows().First();
    const int first = list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger();
    list.Rows().Next();
    EXPECT_NE(list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger(), first);  // two server keys
    EXPECT_GT(first, 0);

    // Rights: disabled buttons, or a refusal at the click.
    for (int right : {c.add, c.edit, c.remove}) UserPopedom[right - 1] = u'0';
    TStaffEventBrowseForm denied(kind);
    denied.ShowEdit = [&](int, const QString&) { ++opened; };
    if (c.onClick) {
      Answers.Answer(ID::OK).Answer(ID::OK).Answer(ID::YES).Answer(ID::OK);
      denied.AddRecord();
      denied.EditRecord();
      denied.DeleteRecord();  // asked first, then refused
      EXPECT_EQ(Answers.Texts().mid(Answers.Texts().size() - 4),
                (QStringList{u"对不起，您没有该权限！"_s, u"对不起，您没有该权限！"_s, c.question, u"对不起，您没有该权限！"_s}));
    } else {
      EXPECT_FALSE(denied.btnAdd->isEnabled());
      EXPECT_FALSE(denied.btnEdit->isEnabled());
      EXPECT_FALSE(denied.btnDelete->isEnabled());
    }
    EXPECT_EQ(opened, 0);
    for (int right : {c.add, c.edit, c.remove}) UserPopedom[right - 1] = u'6';

    // Delete: No keeps the row, Yes removes it; a vanished row is refused.
    list.Rows().First();
    Answers.Answer(ID::NO);
    list.DeleteRecord();
    EXPECT_EQ(Answers.Texts().last(), c.question);
    EXPECT_EQ(list.Rows().RecordCount(), 2);
    Answers.Answer(ID::YES);
    if (c.kind == u"expenses"_s) Answers.Answer(ID::OK);
    list.DeleteRecord();
    EXPECT_EQ(list.Rows().RecordCount(), 1);
    Sql(c.kind == u"study"_s ? "DELETE FROM T_WORKERSTUDY" : "DELETE FROM T_EXPENSES");
    Answers.Answer(ID::YES).Answer(ID::OK);
    list.DeleteRecord();
    EXPECT_TRUE(Answers.Texts().last().startsWith(c.failure)) << Answers.Texts().last().toStdString();
  }
}

TEST_F(StaffEventTest, TrainingChangeLogAndTheExpensesReminder) {
  // A training record of an upload group logs its change before the save
  // and its delete in the same call; one without a group logs nothing.
  Sql("INSERT INTO T_WORKERSTUDY (F_AUTOID, F_DATE, F_WORKERID, F_USERNAME, F_ISTRANSMIT, F_TRANSMITGROUP) VALUES "
      "(500, '2024-06-01 00:00:00', 'A1', 'admin', 0, 'G1'), (501, '2024-06-02 00:00:00', 'A2', 'admin', 0, NULL)");
  SystemParameter.IsDataUpLoad = true;
  TWorkerStudyEdiTForm edit;
  edit.SetAutoID(500);
  edit.SetWorkerID(u"A1"_s);
  EXPECT_FALSE(edit.edtWorker->isEnabled());
  auto* content = qobject_cast<QLineEdit*>(edit.Inputs[u"F_CONTENT"_s]);
  content->setText(u"推拿进阶"_s);
  emit content->textEdited(u"推拿进阶"_s);
  edit.Save();
  EXPECT_EQ(Value("SELECT F_CONTENT FROM T_WORKERSTUDY WHERE F_AUTOID = 500"), u"推拿进阶"_s);
  EXPECT_EQ(Value("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_WORKERSTUDY' AND F_KEYID = '500'"), u"修改"_s);
  TWorkerStudyBrowseForm list;
  list.chkStart->setChecked(false);
  list.LoadData();
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  for (int i = 0; i < 2; ++i) {
    list.Rows().First();
    Answers.Answer(ID::YES);
    list.DeleteRecord();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERSTUDY"), u"0"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '删除'"), u"1"_s);

  // The reminder mode asks with the shop's reminder days, whatever the dates say.
  Sql("INSERT INTO T_EXPENSES (F_AUTOID, F_SHOPID, F_EXPENSESTYPEID, F_WORKERID, F_DATE, F_TRANSACTDATE, F_MONEY, F_ISCOMPLETE) "
      "VALUES (1, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-12 00:00:00', 5, 0), "
      "(2, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-30 00:00:00', 5, 0), "
      "(3, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-11 00:00:00', 5, 1)");
  TShopWorkerQueueParameter p;
  p.AworkExpenses = 3;
  ReplaceShopParameter(std::move(p));
  TExpensesBrowseForm expenses;
  EXPECT_EQ(expenses.Rows().RecordCount(), 0);  // entered long before the range
  expenses.rbByReminder->setChecked(true);
  ASSERT_EQ(expenses.Rows().RecordCount(), 1);
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger(), 1);
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_ISCOMPLETE"_s)->DisplayText(), u"未完成"_s);
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_SHOWWORKERID"_s)->AsString(), u"8"_s);
}
