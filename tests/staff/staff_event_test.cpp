// The staff event design over its kinds (further training, income and
// expense items) on the in-process server: rights per button, default and
// empty ranges, a new record after a save, delete questions and refusals,
// the training's change-log rows and the reminder mode.
// Every road runs on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTableView>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "foundation/grid_menu_pool.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "foundation/shared/common_routines.h"
#include "serverlink/base_dssm.h"
#include "staff/forms/staff_event_forms.h"
#include "staff/forms/talk_forms.h"
#include "staff/forms/worker_card_change_forms.h"
#include "staff/forms/worker_redeploy_forms.h"
#include "staff/head_ship.h"
#include "staff/staff_event.h"
#include "staff/talk.h"
#include "staff/worker_card_change.h"
#include "staff_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"
#include "tests/support/app_server_fixture.h"
#include "appserver/rules/server_now.h"

using namespace Qt::StringLiterals;

// Exercises the lists and dialogs for staff events: training, expenses, transfers, talks, card
// changes and rewards. A body typically seeds tables by SQL, works the forms through their public
// controls, and reads the result back from the forms and from the database. The server clock is
// fixed at 10:00 on 10 June 2024, so default ranges and reminder windows can be compared with
// literal dates. Bodies that need the shared base data point BaseDSSM at a local object and clear
// it at their end. Replies to message boxes are queued in Answers beforehand, and each body runs
// on both databases.
class StaffEventTest : public StaffServerTest {
 protected:
  void SetUp() override {
    StaffServerTest::SetUp();
    Sql("DELETE FROM T_WORKERSTUDY");
    Sql("DELETE FROM T_EXPENSES");
    Sql("DELETE FROM T_DATAUPLOADLOG");
    // A1 is the archive id that the tables store, and 8 is the number that operators type and see.
    // The tests below check that the two are not mixed up.
    Worker("A1", "8");
    Worker("A2", "9");
    // The date must match the one in KindOf, because the forms take their ranges from the server's
    // clock and the kinds built here take theirs from that date.
    SetServerNow([] { return TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0); });
  }
  void TearDown() override {
    // The fixed clock and the upload switch are shared by the process, so both are put back before
    // the next test can see them.
    SetServerNow(nullptr);
    SystemParameter.IsDataUpLoad = false;
    StaffServerTest::TearDown();
  }
  static TStaffEventKind KindOf(const QString& aName) {
    const QDate today(2024, 6, 10);
    // Any name other than study gives the expenses kind.
    return aName == u"study"_s ? StudyEventKind(today) : ExpensesEventKind(today);
  }
  // Walked on SQLite and on PostgreSQL.
  void RangesRightsAndDeletesOfEachKind();
  void TrainingChangeLogAndTheExpensesReminder();
  void ATransferRenumbersAndMovesTheWorker();
  void ACardChangeGivesTheWorkerTheNewCardInOneSave();
  void RewardsAndPenaltiesThroughTheListAndTheDialog();
  void TalkTemplatesPlanTalksForAWorker();
  void EventDialogsRefuseAWorkerWhoHasLeft();
  void TalksShowTheirStateInWordsAndTheirDatesAsDays();
};

using StaffEventOnPostgres = ShopServerOnPostgres<StaffEventTest>;

// The same steps run for two kinds that differ in captions, default range, right numbers and in
// when a missing right is noticed. The table of cases holds just these differences.
void StaffEventTest::RangesRightsAndDeletesOfEachKind() {
  TBaseDSSM base;
  // The forms reach the expense types through this global pointer. It points at an object on the
  // stack, so it is cleared before the function ends.
  BaseDSSM = &base;
  Sql("DELETE FROM T_EXPENSESTYPE");
  Sql("INSERT INTO T_EXPENSESTYPE (F_ID, F_NAME, F_ORDERINDEX) VALUES ('E1', '工服费', 1), ('E2', '奖金', 2)");
  // Filled after the inserts, because the type names shown later come from this copy and not from
  // the table.
  base.cdsT_ExpensesType->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_EXPENSESTYPE"_s));
  struct Case {
    QString kind, caption, defaultStart, emptyStart, emptyEnd, question, failure;
    // These are the numbers of the rights, counted from 1. Training uses 55 for both editing and
    // deleting, while expenses have a number for each.
    int add, edit, remove;
    // True where the buttons stay enabled and the click is refused; false where the buttons are
    // disabled from the start.
    bool onClick;
  };
  for (const Case& c :
       {Case{u"study"_s, u"职员进修学习查询"_s, u"2024-05-11"_s, u"1900-01-01"_s, u"3000-01-01"_s, u"您真的要删除吗？"_s,
             u"删除失败！"_s, 54, 55, 55, false},
        Case{u"expenses"_s, u"员工费用浏览"_s, u"2024-03-10"_s, u"1900-01-01"_s, u"3000-01-01"_s, u"确认要删除记录吗?"_s,
             u"删除失败!"_s, 196, 198, 197, true}}) {
    SCOPED_TRACE(c.kind.toStdString());
    const TStaffEventKind kind = KindOf(c.kind);
    // The last two arguments tell whether the date is ticked and whether it is the end of the
    // range. Training starts 30 days back, 10 June to 11 May, and expenses three months back, on
    // 10 March.
    EXPECT_EQ(EventRangeText(kind, kind.DefaultStart, true, false), c.defaultStart);
    EXPECT_EQ(EventRangeText(kind, kind.DefaultEnd, true, true), u"2024-06-10"_s);
    // Either an empty date or an unticked box opens the range: the start becomes 1900-01-01, and
    // below the unticked end becomes 3000-01-01, whatever date it holds.
    EXPECT_EQ(EventRangeText(kind, QDate(), true, false), c.emptyStart);
    EXPECT_EQ(EventRangeText(kind, kind.DefaultStart, false, true), c.emptyEnd);
    EXPECT_EQ(std::tuple(kind.AddRight, kind.EditRight, kind.DeleteRight), std::tuple(c.add, c.edit, c.remove));

    // An empty list: edit and delete say so and open nothing.
    TStaffEventBrowseForm list(kind);
    EXPECT_EQ(list.windowTitle(), c.caption);
    int opened = 0;
    // The hook replaces the opening of the edit dialog with a counter, so the test can prove that
    // nothing was opened.
    list.ShowEdit = [&](int, const QString&) { ++opened; };
    Answers.Answer(ID::OK).Answer(ID::OK);
    list.EditRecord();
    list.DeleteRecord();
    EXPECT_EQ(opened, 0);
    // Only the last two texts are compared, because the list goes on growing through the loop over
    // the kinds.
    EXPECT_EQ(Answers.Texts().mid(Answers.Texts().size() - 2),
              (QStringList{u"没有可操作的数据！"_s, u"没有可删除的数据！"_s}));

    // A record made through the dialog; the dialog starts a new one after it.
    // Training takes the worker's number, an item chooses the worker.
    TStaffEventEdiTForm dialog(kind);
    const auto takeWorker = [&dialog](const QString& number, const QString& archives) {
      // Depending on the kind, the dialog has either a number box or a chooser, and the other
      // pointer is null. The number box is asked for by number, the chooser by archive id.
      if (dialog.edtWorker) {
        dialog.edtWorker->setText(number);
        dialog.WorkerLeft();
        return;
      }
      const int at = dialog.cbbWorker->findData(archives);
      dialog.cbbWorker->setCurrentIndex(at);
      // Setting the index from code does not emit activated, which Qt keeps for choices made by
      // the user. Without this line the dialog would not take the worker into its record.
      emit dialog.cbbWorker->activated(at);
    };
    if (dialog.edtWorker) {
      dialog.edtWorker->setText(u"77"_s);  // unknown: emptied, nothing saved
      dialog.WorkerLeft();
      EXPECT_TRUE(dialog.edtWorker->text().isEmpty());
    }
    Answers.Answer(ID::OK);
    // Saving without a worker is refused for both kinds, and the dialog stays usable for the
    // record that follows.
    dialog.Save();
    EXPECT_EQ(Answers.Texts().last(), u"工号不能为空！"_s);
    takeWorker(u"8"_s, u"A1"_s);
    if (dialog.edtWorker) EXPECT_EQ(dialog.lblWorkerName->text(), u"员工8"_s);
    if (c.kind == u"expenses"_s) {
      // The inputs are found by the name of their field, so the cast also checks that the type is
      // offered as a chooser.
      auto* type = qobject_cast<QComboBox*>(dialog.Inputs[u"F_EXPENSESTYPEID"_s]);  // the types by name
      ASSERT_NE(type, nullptr);
      const int uniform = type->findText(u"工服费"_s);
      type->setCurrentIndex(uniform);
      emit type->activated(uniform);
      auto* money = qobject_cast<QLineEdit*>(dialog.Inputs[u"F_MONEY"_s]);
      money->setText(u"12.5"_s);
      // As with the chooser, setText does not emit textEdited, so the signal is sent by hand for
      // the amount to reach the record.
      emit money->textEdited(u"12.5"_s);
    }
    dialog.Save();
    // The same dialog takes the second worker at once, since the save before it has already begun
    // a new record.
    takeWorker(u"9"_s, u"A2"_s);
    if (c.kind == u"expenses"_s) dialog.Record().FieldByName(u"F_EXPENSESTYPEID"_s)->SetAsString(u"E2"_s);
    dialog.Save();
    // A record not yet saved carries a negative key. Being at the third one shows that each of the
    // two saves began a fresh record.
    EXPECT_EQ(dialog.Record().FieldByName(u"F_AUTOID"_s)->AsInteger(), -997);  // the third new record
    list.LoadData();
    ASSERT_EQ(list.Rows().RecordCount(), 2);
    list.Rows().First();
    const int first = list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger();
    list.Rows().Next();
    EXPECT_NE(list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger(), first);  // two server keys
    // A positive key was given by the server; a negative one would mean that the list shows the
    // dialog's temporary key.
    EXPECT_GT(first, 0);
    if (c.kind == u"expenses"_s) {
      list.Rows().First();
      // The field holds E1 and displays the name of the type.
      EXPECT_EQ(list.Rows().FieldByName(u"F_EXPENSESTYPEID"_s)->DisplayText(), u"工服费"_s);
      // The due date the dialog showed untouched is the one saved.
      EXPECT_EQ(Value("SELECT COUNT(*) FROM T_EXPENSES WHERE F_TRANSACTDATE IS NULL"), u"0"_s);
    }

    // Rights: disabled buttons, or a refusal at the click.
    for (int right : {c.add, c.edit, c.remove}) UserPopedom[right - 1] = u'0';
    // A new list is built after the change, so that it meets the missing rights from its
    // construction on.
    TStaffEventBrowseForm denied(kind);
    denied.ShowEdit = [&](int, const QString&) { ++opened; };
    if (c.onClick) {
      // Four boxes are expected: the refusals to add and to edit, then the delete question, which
      // gets a yes, and the refusal that follows it.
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
    // The rights must be back before the deletes below, or those would be refused as well.
    for (int right : {c.add, c.edit, c.remove}) UserPopedom[right - 1] = u'6';

    // Delete: No keeps the row, Yes removes it; a vanished row is refused.
    list.Rows().First();
    Answers.Answer(ID::NO);
    list.DeleteRecord();
    EXPECT_EQ(Answers.Texts().last(), c.question);
    EXPECT_EQ(list.Rows().RecordCount(), 2);
    Answers.Answer(ID::YES);
    // Expenses show one more box after a successful delete, and training does not. The queued
    // replies have to match this.
    if (c.kind == u"expenses"_s) Answers.Answer(ID::OK);
    list.DeleteRecord();
    EXPECT_EQ(list.Rows().RecordCount(), 1);
    // The rows are removed behind the list's back, so it still shows one that is gone from the
    // server and has to report the failed delete.
    Sql(c.kind == u"study"_s ? "DELETE FROM T_WORKERSTUDY" : "DELETE FROM T_EXPENSES");
    Answers.Answer(ID::YES).Answer(ID::OK);
    list.DeleteRecord();
    // Compared by its beginning only, as more text may follow. The two kinds end this beginning
    // with different exclamation marks, a full-width one for training and an ASCII one for
    // expenses.
    EXPECT_TRUE(Answers.Texts().last().startsWith(c.failure)) << Answers.Texts().last().toStdString();
  }
  BaseDSSM = nullptr;
}
TEST_F(StaffEventTest, RangesRightsAndDeletesOfEachKind) { RangesRightsAndDeletesOfEachKind(); }
TEST_F(StaffEventOnPostgres, RangesRightsAndDeletesOfEachKind) { RangesRightsAndDeletesOfEachKind(); }

// Record 500 belongs to the upload group G1 and 501 to none, so the pair shows which changes are
// logged. The second half turns to the expenses that are due soon.
void StaffEventTest::TrainingChangeLogAndTheExpensesReminder() {
  // A training record of an upload group logs its change before the save
  // and its delete in the same call; one without a group logs nothing.
  Sql("INSERT INTO T_WORKERSTUDY (F_AUTOID, F_DATE, F_WORKERID, F_USERNAME, F_ISTRANSMIT, F_TRANSMITGROUP) VALUES "
      "(500, '2024-06-01 00:00:00', 'A1', 'admin', 0, 'G1'), (501, '2024-06-02 00:00:00', 'A2', 'admin', 0, NULL)");
  SystemParameter.IsDataUpLoad = true;
  {
    // Esc in a new record goes back to the worker number and keeps what was typed.
    TWorkerStudyEdiTForm fresh;
    fresh.show();
    auto* typed = qobject_cast<QLineEdit*>(fresh.Inputs[u"F_CONTENT"_s]);
    // Key presses and focus changes need a shown and active window, so the form is activated
    // before anything is typed into it.
    QApplication::setActiveWindow(&fresh);
    typed->setFocus();
    QTest::keyClicks(typed, u"tuina"_s);
    EXPECT_TRUE(EscapeGoesBackTo(fresh.edtWorker));
    EXPECT_EQ(typed->text(), u"tuina"_s);
  }
  TWorkerStudyEdiTForm edit;
  // The key loads the existing record. Its worker can then no longer be changed, which the
  // disabled number box shows.
  edit.SetAutoID(500);
  edit.SetWorkerID(u"A1"_s);
  EXPECT_FALSE(edit.edtWorker->isEnabled());
  auto* content = qobject_cast<QLineEdit*>(edit.Inputs[u"F_CONTENT"_s]);
  content->setText(u"推拿进阶"_s);
  emit content->textEdited(u"推拿进阶"_s);
  edit.Save();
  EXPECT_EQ(Value("SELECT F_CONTENT FROM T_WORKERSTUDY WHERE F_AUTOID = 500"), u"推拿进阶"_s);
  // The one edit of a record with a group has left one log row, kept under the table's name and
  // the record's key as text.
  EXPECT_EQ(Value("SELECT F_OPERATION FROM T_DATAUPLOADLOG WHERE F_TABLENAME = 'T_WORKERSTUDY' AND F_KEYID = '500'"), u"修改"_s);
  TWorkerStudyBrowseForm list;
  // Unticking the start opens the range to the past, so the list does not depend on the default
  // start date.
  list.chkStart->setChecked(false);
  list.LoadData();
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  for (int i = 0; i < 2; ++i) {
    // The cursor goes back to the first row before each delete, so the two rounds remove both
    // records.
    list.Rows().First();
    Answers.Answer(ID::YES);
    list.DeleteRecord();
  }
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERSTUDY"), u"0"_s);
  // Two records were deleted but one delete was logged, the one for 500; 501 has no upload group.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_OPERATION = '删除'"), u"1"_s);

  // The reminder mode asks with the shop's reminder days, whatever the dates say.
  Sql("INSERT INTO T_EXPENSES (F_AUTOID, F_SHOPID, F_EXPENSESTYPEID, F_WORKERID, F_DATE, F_TRANSACTDATE, F_MONEY, F_ISCOMPLETE) "
      "VALUES (1, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-12 00:00:00', 5, 0), "
      "(2, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-30 00:00:00', 5, 0), "
      "(3, '001', 'E1', 'A1', '2023-01-01 00:00:00', '2024-06-11 00:00:00', 5, 1)");
  TShopWorkerQueueParameter p;
  // Three days from 10 June reach the 13th. Record 1, due on the 12th, is reminded of; record 2,
  // due on the 30th, is too far off; record 3 is due on the 11th but already completed.
  p.AworkExpenses = 3;
  ReplaceShopParameter(std::move(p));
  TExpensesBrowseForm expenses;
  EXPECT_EQ(expenses.Rows().RecordCount(), 0);  // entered long before the range
  // Choosing the reminder reloads the list by itself, without a call to LoadData, and the entry
  // dates of 2023 no longer keep the record out.
  expenses.rbByReminder->setChecked(true);
  ASSERT_EQ(expenses.Rows().RecordCount(), 1);
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger(), 1);
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_ISCOMPLETE"_s)->DisplayText(), u"未完成"_s);
  // The list shows the worker's number 8 and not the archive id A1 that the record stores.
  EXPECT_EQ(expenses.Rows().FieldByName(u"F_SHOWWORKERID"_s)->AsString(), u"8"_s);
}
TEST_F(StaffEventTest, TrainingChangeLogAndTheExpensesReminder) { TrainingChangeLogAndTheExpensesReminder(); }
TEST_F(StaffEventOnPostgres, TrainingChangeLogAndTheExpensesReminder) {
  TrainingChangeLogAndTheExpensesReminder();
}

// A transfer writes a record of its own and then changes the worker's number, shop and title. The
// body goes through the refusals in the order of the checks, then a full transfer, then one whose
// second step the server refuses.
void StaffEventTest::ATransferRenumbersAndMovesTheWorker() {
  TBaseDSSM base;
  BaseDSSM = &base;
  // The dialog offers the titles from a shared list, which is read afresh before the dialog is
  // built.
  ReloadSharedHeadShips();
  Sql("DELETE FROM T_WORKERREDEPLOY");
  Sql("DELETE FROM T_SHOP WHERE F_ID IN ('001', '002')");
  Sql("INSERT INTO T_SHOP (F_ID, F_NAME) VALUES ('001', '总店'), ('002', '二店')");
  // The shops are needed twice: in the table for the server and in this shared copy for the
  // dialog's choosers.
  FModule.cdsShop()->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_SHOP ORDER BY F_ID"_s));
  Worker("A3", "30", "H1", "", "离职");
  // A2 holds number 9 in shop 002, which makes 9 a number already taken in the shop that the
  // transfer goes to.
  Sql("UPDATE T_WORKER SET F_SHOPID = '002' WHERE F_ARCHIVESID = 'A2'");
  SyncWorkers();
  TWorkerRedeployEdiTForm dialog;
  EXPECT_EQ(dialog.windowTitle(), u"员工工作调动"_s);
  // Unknown and departed workers are refused when the number is left.
  for (auto [number, text] : {std::pair{u"77"_s, u"您输入的职员不存在,请检查!"_s}, std::pair{u"30"_s, u"您输入的职员已离职!"_s}}) {
    // 77 belongs to nobody and 30 to a worker whose state is 离职; each gets a message of its own.
    dialog.edtWorker->setText(number);
    Answers.Answer(ID::OK);
    dialog.WorkerLeft();
    EXPECT_EQ(Answers.Texts().last(), text);
  }
  dialog.edtWorker->setText(u"8"_s);
  dialog.WorkerLeft();
  EXPECT_EQ(dialog.lblWorkerName->text(), u"员工8"_s);
  // Taking the worker fills in the present shop and title, so the operator enters just what
  // changes.
  EXPECT_EQ(dialog.cbbShop->currentData().toString(), u"001"_s);
  EXPECT_EQ(dialog.cbbDuty->currentText(), u"技师"_s);
  // The checks in order, then a new number held in the new shop.
  Answers.Answer(ID::OK);
  // The new number is asked for first, then the new shop, and only with both known can the number
  // be looked up in that shop. One input is added before each further save, so each message proves
  // one check.
  dialog.Save();
  EXPECT_EQ(Answers.Texts().last(), u"请输入新工号"_s);
  dialog.edtNewWorker->setText(u"9"_s);
  emit dialog.edtNewWorker->textEdited(u"9"_s);
  Answers.Answer(ID::OK);
  dialog.Save();
  EXPECT_EQ(Answers.Texts().last(), u"请选择新店号"_s);
  const int shop2 = dialog.cbbNewShop->findData(u"002"_s);
  dialog.cbbNewShop->setCurrentIndex(shop2);
  emit dialog.cbbNewShop->activated(shop2);
  Answers.Answer(ID::OK);
  dialog.Save();
  EXPECT_EQ(Answers.Texts().last(), u"您输入的新工号已存在,请检查!"_s);
  // None of the three refused saves has written a transfer.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERREDEPLOY"), u"0"_s);
  // 12 is free: the worker goes to shop 002 as 12, a manager.
  dialog.edtNewWorker->setText(u"12"_s);
  emit dialog.edtNewWorker->textEdited(u"12"_s);
  // The chooser keeps the title's name as its data, while the worker is saved with the title's id,
  // H2.
  const int duty = dialog.cbbDuty->findData(u"经理"_s);
  dialog.cbbDuty->setCurrentIndex(duty);
  emit dialog.cbbDuty->activated(duty);
  dialog.Save();
  // Joining the columns makes one value that shows the old and new number, the old and new shop
  // and the worker together.
  EXPECT_EQ(Value("SELECT F_WORKERID || '>' || F_NEWWORKERID || ' ' || F_SHOPID || '>' || F_NEWSHOPID || ' ' || F_ARCHIVESID "
                  "FROM T_WORKERREDEPLOY"),
            u"8>12 001>002 A1"_s);
  // The three columns without separators: number 12, shop 002, title H2.
  EXPECT_EQ(Value("SELECT F_ID || F_SHOPID || F_HEADSHIPID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"12002H2"_s);
  // No SyncWorkers is called here, so the save itself must have brought the shared worker lists up
  // to date.
  EXPECT_EQ(GetWorkerArchivesID(u"12"_s), u"A1"_s);  // the shared list follows
  ASSERT_TRUE(FModule.cdsWorkerAllNatural()->Locate(u"F_ARCHIVESID"_s, Variant(u"A1"_s)));
  EXPECT_EQ(FModule.cdsWorkerAllNatural()->FieldByName(u"F_HEADSHIPID"_s)->AsString(), u"H2"_s);
  EXPECT_TRUE(dialog.edtWorker->text().isEmpty());     // a fresh transfer

  // A refused worker update keeps the transfer and tells the server's text.
  // 55 is free in shop 001 but held by a worker of shop 002: the server refuses it.
  Sql("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID) VALUES ('A5', '55', '员工55', '正常', '002')");
  SyncWorkers();
  dialog.edtWorker->setText(u"9"_s);
  dialog.WorkerLeft();
  dialog.edtNewWorker->setText(u"55"_s);
  emit dialog.edtNewWorker->textEdited(u"55"_s);
  const int shop1 = dialog.cbbNewShop->findData(u"001"_s);
  dialog.cbbNewShop->setCurrentIndex(shop1);
  emit dialog.cbbNewShop->activated(shop1);
  Answers.Answer(ID::OK);
  dialog.Save();
  EXPECT_TRUE(Answers.Texts().last().startsWith(u"有错误产生，请检查！"_s)) << Answers.Texts().last().toStdString();
  // The second transfer record stays although the worker update was refused. The two steps are
  // therefore not undone together, and A2 keeps number 9.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERREDEPLOY"), u"2"_s);
  EXPECT_EQ(Value("SELECT F_ID FROM T_WORKER WHERE F_ARCHIVESID = 'A2'"), u"9"_s);

  // The list: every transfer with both dates unchecked; "原工号" as typed.
  TWorkerRedeployForm list;
  EXPECT_EQ(list.windowTitle(), u"员工工作调动管理"_s);
  // With both dates unticked the range is open at both ends, so the list holds the refused
  // transfer too.
  list.chkStart->setChecked(false);
  list.chkEnd->setChecked(false);
  list.LoadData();
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  EXPECT_EQ(list.Rows().FieldByName(u"F_WORKERID"_s)->AsString(), u"8"_s);
  BaseDSSM = nullptr;
}
TEST_F(StaffEventTest, ATransferRenumbersAndMovesTheWorker) { ATransferRenumbersAndMovesTheWorker(); }
TEST_F(StaffEventOnPostgres, ATransferRenumbersAndMovesTheWorker) { ATransferRenumbersAndMovesTheWorker(); }

// A template is a set of details under a talk type, each with a day offset and an initiator.
// Applying it to a worker plans one talk per detail, counted from the present moment.
void StaffEventTest::TalkTemplatesPlanTalksForAWorker() {
  TBaseDSSM base;
  BaseDSSM = &base;
  Sql("DELETE FROM T_TALK");
  Sql("DELETE FROM T_TALKTEMPLATEDETAIL");
  Sql("DELETE FROM T_TALKTYPE");
  Sql("INSERT INTO T_TALKTYPE (F_ID, F_NAME) VALUES ('K1', '入职谈话'), ('K2', '离职谈话')");
  base.cdsT_TALKTYPE->SetData(TPacketService(FFixture->Server().Database()).Query(u"SELECT * FROM T_TALKTYPE ORDER BY F_ID"_s));
  {
    TTalkTemplateEdiTForm templates;
    EXPECT_EQ(templates.windowTitle(), u"谈话模板"_s);
    // The type is selected before any detail is added, because new details are saved under it,
    // here K1.
    templates.lstTypes->setCurrentRow(0);
    for (int day : {0, 3}) {
      templates.AddDetail();
      templates.Details().FieldByName(u"F_NAME"_s)->SetAsString(QStringLiteral(u"第%1天").arg(day));
      templates.Details().FieldByName(u"F_DAY"_s)->SetAsInteger(day);
      templates.Details().FieldByName(u"F_WORKERID"_s)->SetAsString(u"A2"_s);
    }
    templates.AddDetail();
    // The third detail has not been posted, so removing it leaves the two before it alone, and the
    // save writes exactly two.
    templates.RemoveDetail();  // the detail being typed is only cancelled
    templates.Save();
    EXPECT_EQ(Value("SELECT COUNT(*) FROM T_TALKTEMPLATEDETAIL WHERE F_TALKTYPEID = 'K1' AND F_AUTOID > 0"), u"2"_s);
    // The grid names the type and the initiator.
    EXPECT_EQ(templates.Details().FieldByName(u"F_TALKTYPEID"_s)->DisplayText(), u"入职谈话"_s);
    EXPECT_EQ(templates.Details().FieldByName(u"F_WORKERID"_s)->DisplayText(), u"员工9"_s);
    Answers.Answer(ID::OK);
    // Nothing has changed since the last save, so saving again says so.
    templates.Save();
    EXPECT_EQ(Answers.Texts().last(), u"没有需要保存的数据!"_s);
  }
  const TDateTime now = TDateTime::EncodeDateTime(2024, 6, 10, 10, 0, 0);
  SyncWorkers();
  TTalkEdiTForm dialog;
  EXPECT_EQ(dialog.windowTitle(), u"谈话记录"_s);
  dialog.edtWorker->setText(u"77"_s);
  // The unknown number is cleared without starting a talk, which the empty list below confirms.
  dialog.WorkerLeft();
  EXPECT_TRUE(dialog.edtWorker->text().isEmpty());
  EXPECT_EQ(dialog.List().Talks().RecordCount(), 0);
  dialog.edtWorker->setText(u"8"_s);
  dialog.WorkerLeft();
  // Taking a known worker opens a talk in insert state with him as the interviewee. The template
  // applied next replaces this pending talk and does not add to it.
  EXPECT_EQ(dialog.List().Talks().State(), dsInsert);  // a known worker starts a talk
  EXPECT_EQ(dialog.List().Talks().FieldByName(u"F_INTERVIEWEE"_s)->AsString(), u"A1"_s);
  dialog.ApplyTemplate(u"入职谈话"_s);
  TClientDataSet& talks = dialog.List().Talks();
  ASSERT_EQ(talks.RecordCount(), 2);  // the pending talk gave way to the template's two
  talks.First();
  EXPECT_EQ(talks.FieldByName(u"F_INTERVIEWEE"_s)->AsString(), u"A1"_s);
  // The initiator comes from the template's detail, the interviewee from the dialog.
  EXPECT_EQ(talks.FieldByName(u"F_WORKERID"_s)->AsString(), u"A2"_s);
  EXPECT_EQ(talks.FieldByName(u"F_TALKDATE"_s)->AsDateTime(), now);
  EXPECT_EQ(talks.FieldByName(u"F_TALKTYPEID"_s)->DisplayText(), u"入职谈话"_s);  // by name in the grid
  talks.Next();
  // Day 0 gives the present moment and day 3 the same time three days later, 10:00 on 13 June.
  EXPECT_EQ(talks.FieldByName(u"F_TALKDATE"_s)->AsDateTime(), now.IncDay(3));
  EXPECT_LE(dialog.minimumSizeHint().width(), 1024);
  EXPECT_FALSE(SaveScreenshot(&dialog, u"talk_edit_form"_s).isEmpty());
  // The remark takes the detail's name followed by a line feed and then a carriage return, in that
  // order; the comparison is exact.
  EXPECT_EQ(talks.FieldByName(u"F_REMARK"_s)->AsString(), u"第3天\n\r"_s);
  dialog.Save();
  // The planned talks are saved as open, for this shop, and with keys from the server.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_TALK WHERE F_INTERVIEWEE = 'A1' AND F_TALKTYPEID = 'K1' AND F_AUTOID > 0 "
                  "AND F_ISCOMMIT = 0 AND F_SHOPID = '001'"),
            u"2"_s);
  EXPECT_EQ(dialog.List().Talks().RecordCount(), 0);  // ready for the next
  // Right 11 guards the way from the talk dialog to the templates. It is given back straight after
  // the refusal.
  UserPopedom[11 - 1] = u'0';
  Answers.Answer(ID::OK);
  dialog.SetTemplates();
  EXPECT_EQ(Answers.Texts().last(), u"对不起，您没有该权限！"_s);
  UserPopedom[11 - 1] = u'6';

  // The list in reminder mode: open talks due within the shop's talk days.
  TShopWorkerQueueParameter p;
  p.AworkWorkerTalk = 1;
  // One day ahead of 10 June takes in the talk planned for today and leaves out the one for the
  // 13th. The ordinary range before it shows both.
  ReplaceShopParameter(std::move(p));
  TTalkBrowseForm list;
  EXPECT_EQ(list.windowTitle(), u"谈话浏览"_s);
  EXPECT_EQ(list.Rows().RecordCount(), 2);
  EXPECT_EQ(list.Rows().FieldByName(u"F_TALKTYPEID"_s)->DisplayText(), u"入职谈话"_s);
  list.rbByReminder->setChecked(true);
  ASSERT_EQ(list.Rows().RecordCount(), 1);  // today's, not the one in three days
  EXPECT_EQ(list.Rows().FieldByName(u"F_INTERVIEWEENAME"_s)->AsString(), u"员工8"_s);
  BaseDSSM = nullptr;
}
TEST_F(StaffEventTest, TalkTemplatesPlanTalksForAWorker) { TalkTemplatesPlanTalksForAWorker(); }
TEST_F(StaffEventOnPostgres, TalkTemplatesPlanTalksForAWorker) { TalkTemplatesPlanTalksForAWorker(); }

// Saving a card change writes the change record and the worker's new card together. The body
// checks that both are there after a success, that neither is there after a refusal, and that
// deleting the record leaves the card alone.
void StaffEventTest::ACardChangeGivesTheWorkerTheNewCardInOneSave() {
  Sql("DELETE FROM T_WORKERCARDCHANGE");
  Sql("UPDATE T_WORKER SET F_CARDID = 'C1' WHERE F_ARCHIVESID = 'A1'");
  Sql("UPDATE T_WORKER SET F_CARDID = 'C9' WHERE F_ARCHIVESID = 'A2'");
  Sql("DELETE FROM T_HANDBRAND WHERE F_ID = 'HT1'");
  // T1 is the card of a hand tag and not of a worker, so it will meet a different refusal from C9,
  // which A2 holds.
  Sql("INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_SHOPID, F_CARDID) VALUES ('HT1', '1', '001', 'T1')");
  SyncWorkers();
  TWorkerCardChange change;
  // An empty id starts a new change.
  change.Load(QString());
  // TakeWorker returns the refusal text, and an empty text means that the worker was taken.
  // CheckNewCard below answers the same way.
  EXPECT_EQ(change.TakeWorker(u"77"_s), u"员工编号[77]不存在!"_s);
  EXPECT_TRUE(change.TakeWorker(u"8"_s).isEmpty());
  EXPECT_EQ(change.Record().FieldByName(u"F_OLDCARDID"_s)->AsString(), u"C1"_s);
  // The message names the holder by number, 9, not by archive id.
  EXPECT_EQ(change.CheckNewCard(u"C9"_s), u"卡号:C9已经被9号员工使用！"_s);
  EXPECT_TRUE(change.CheckNewCard(u"C2"_s).isEmpty());
  change.Record().FieldByName(u"F_NEWCARDID"_s)->SetAsString(u"C2"_s);
  change.Record().FieldByName(u"F_MONEY"_s)->SetAsString(u"20.5"_s);
  QString refusal;
  ASSERT_TRUE(change.Save(refusal)) << refusal.toStdString();
  EXPECT_EQ(Value("SELECT F_WORKERID || ' ' || F_OLDCARDID || '>' || F_NEWCARDID FROM T_WORKERCARDCHANGE"), u"A1 C1>C2"_s);
  EXPECT_EQ(Value("SELECT F_CARDID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"C2"_s);
  {
    // The list's footer counts the changes and sums their fees.
    Sql("INSERT INTO T_WORKERCARDCHANGE (F_ID, F_SHOPID, F_DATETIME, F_WORKERID, F_OLDCARDID, F_NEWCARDID, F_MONEY) "
        "SELECT 'X2', F_SHOPID, F_DATETIME, 'A2', 'C9', 'C8', 10 FROM T_WORKERCARDCHANGE");
    TWorkerCardChangeBrowseForm list;
    EXPECT_EQ(list.Rows().RecordCount(), 2);
    // The fees are 20.50 and 10.00, which make 30.50. The extra row is then removed so that the
    // counts below see one change.
    EXPECT_EQ(list.lblCount->text(), u"合计:2  换卡费:30.50"_s);
    Sql("DELETE FROM T_WORKERCARDCHANGE WHERE F_ID = 'X2'");
  }

  // The server refuses a hand tag's card: neither the change nor the card is kept.
  TWorkerCardChange second;
  second.Load(QString());
  ASSERT_TRUE(second.TakeWorker(u"8"_s).isEmpty());
  // The card is set on the record without asking CheckNewCard first, so it is the save that has to
  // refuse it.
  second.Record().FieldByName(u"F_NEWCARDID"_s)->SetAsString(u"T1"_s);
  EXPECT_FALSE(second.Save(refusal));
  EXPECT_EQ(refusal, u"保存失败:卡号:T1已经被手牌占用！"_s);
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCARDCHANGE"), u"1"_s);
  // The worker still has C2 from the first change, so the refused save has not written one half
  // without the other.
  EXPECT_EQ(Value("SELECT F_CARDID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"C2"_s);

  // The list's delete takes the change; the worker's card stays.
  const QString id = Value("SELECT F_ID FROM T_WORKERCARDCHANGE");
  // An empty result means success; a second delete with the same id finds nothing and says so.
  EXPECT_TRUE(DeleteWorkerCardChange(id).isEmpty());
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_WORKERCARDCHANGE"), u"0"_s);
  EXPECT_EQ(DeleteWorkerCardChange(id), u"未找到要删除的数据,可能已经删除了!"_s);
  // Deleting the record does not give the worker his old card C1 back.
  EXPECT_EQ(Value("SELECT F_CARDID FROM T_WORKER WHERE F_ARCHIVESID = 'A1'"), u"C2"_s);
}
TEST_F(StaffEventTest, ACardChangeGivesTheWorkerTheNewCardInOneSave) {
  ACardChangeGivesTheWorkerTheNewCardInOneSave();
}
TEST_F(StaffEventOnPostgres, ACardChangeGivesTheWorkerTheNewCardInOneSave) {
  ACardChangeGivesTheWorkerTheNewCardInOneSave();
}

// Rewards work through the shared event forms but with a range of date and time. The body covers
// the list, new and edited records, the grid's layout and export, the worker filter, rights and
// deletes.
void StaffEventTest::RewardsAndPenaltiesThroughTheListAndTheDialog() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  Sql("DELETE FROM T_HORTATIVE");
  Sql("DELETE FROM T_HORTATIVETYPE");
  Sql("INSERT INTO T_HORTATIVETYPE (F_ID, F_NAME, F_ORDERINDEX, F_AVAILABLE) VALUES ('J1', '奖励', 1, 1), ('J2', '处罚', 2, 1)");
  const TStaffEventKind kind = HortativeEventKind(QDateTime(QDate(2024, 6, 10), QTime(10, 0)));
  // The range keeps the time of day: it starts one month back and ends one day ahead, both at
  // 10:00.
  EXPECT_EQ(EventRangeText(kind, kind.DefaultStartTime, true, false), u"2024-05-10 10:00:00"_s);
  EXPECT_EQ(EventRangeText(kind, kind.DefaultEndTime, true, true), u"2024-06-11 10:00:00"_s);
  // Adding and editing share right 39.
  EXPECT_EQ(std::tuple(kind.AddRight, kind.EditRight, kind.DeleteRight), std::tuple(39, 39, 40));

  THortativeBrowseForm list;
  EXPECT_EQ(list.windowTitle(), u"奖惩管理"_s);
  // Emptied edits load everything.
  list.dtStart->setDateTime(list.dtStart->minimumDateTime());
  list.dtEnd->setDateTime(list.dtEnd->minimumDateTime());
  EXPECT_EQ(list.Query().Start, u"1900-01-01 00:00:00"_s);
  EXPECT_EQ(list.Query().End, u"2200-12-12 23:59:59"_s);
  int opened = 0;
  list.ShowEdit = [&](int, const QString&) { ++opened; };
  Answers.Answer(ID::OK).Answer(ID::OK);
  list.EditRecord();
  list.DeleteRecord();
  EXPECT_EQ(opened, 0);
  EXPECT_EQ(Answers.Texts().mid(Answers.Texts().size() - 2), (QStringList{u"没有可操作的数据！"_s, u"没有可删除的数据！"_s}));

  // Two new records in a row, each with its worker, type and amount.
  THortativeEdiTForm dialog;
  ASSERT_NE(dialog.cbbWorker, nullptr);
  Answers.Answer(ID::OK);
  dialog.Save();
  EXPECT_EQ(Answers.Texts().last(), u"工号不能为空！"_s);
  auto* type = qobject_cast<QComboBox*>(dialog.Inputs[u"F_TYPEID"_s]);
  // The loop below picks the types by index, 0 for J1 and 1 for J2, so both have to be there.
  ASSERT_EQ(type->count(), 2);
  auto* money = qobject_cast<QLineEdit*>(dialog.Inputs[u"F_MONEY"_s]);
  EXPECT_EQ(money->maxLength(), 7);
  for (const char* archives : {"A1", "A2"}) {
    dialog.cbbWorker->setCurrentIndex(dialog.cbbWorker->findData(QString::fromLatin1(archives)));
    emit dialog.cbbWorker->activated(dialog.cbbWorker->currentIndex());
    // The std::string on one side makes this compare the characters; two plain pointers would
    // compare addresses.
    type->setCurrentIndex(archives == std::string("A1") ? 0 : 1);
    emit type->activated(type->currentIndex());
    money->setText(u"30"_s);
    emit money->textEdited(u"30"_s);
    // The save begins a new record in the same dialog, so the type and money inputs fetched before
    // the loop serve the second round as well.
    dialog.Save();
  }
  list.LoadData();
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  list.Rows().First();
  const int first = list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger();
  EXPECT_EQ(list.Rows().FieldByName(u"F_SHOWWORKERID"_s)->DisplayText(), u"8-员工8"_s);
  EXPECT_EQ(list.Rows().FieldByName(u"F_TYPENAME"_s)->AsString(), u"奖励"_s);
  // The dialog has no step for the user; the record takes the operator of the session named at the
  // start.
  EXPECT_EQ(list.Rows().FieldByName(u"F_USERID"_s)->AsString(), u"admin"_s);
  list.Rows().Next();
  EXPECT_GT(first, 0);
  EXPECT_NE(list.Rows().FieldByName(u"F_AUTOID"_s)->AsInteger(), first);
  // Two rewards of 30 make 60.00, and no points were entered.
  EXPECT_EQ(list.lblCount->text(), u"合计:2  金额:60.00  积分:0.00"_s);
  EXPECT_EQ(Value("SELECT F_HORTATIVETYPEID FROM T_HORTATIVE WHERE F_WORKERID = 'A2'"), u"J2"_s);

  // The pop-up's 还原表格 brings hidden and moved columns back; 导出Excel writes the rows.
  QStringList commands;
  for (QAction* a : list.findChild<TcxGridMenuPool*>()->GridMenu()->actions()) commands << a->text();
  EXPECT_TRUE(commands.contains(u"还原表格"_s) && commands.contains(u"导出Excel"_s)) << commands.join(u',').toStdString();
  list.grid->setColumnHidden(2, true);
  // One column is hidden and the first is moved to the fourth place, so the reset has to undo both
  // kinds of change. Answering no must leave them as they are.
  list.grid->horizontalHeader()->moveSection(0, 3);
  Answers.Answer(ID::NO);
  list.ResetGrid();
  EXPECT_TRUE(list.grid->isColumnHidden(2));
  Answers.Answer(ID::YES);
  list.ResetGrid();
  EXPECT_EQ(Answers.Texts().last(), u"您真的要还原表格吗？"_s);
  EXPECT_FALSE(list.grid->isColumnHidden(2));
  EXPECT_EQ(list.grid->horizontalHeader()->visualIndex(0), 0);
  // The process id in the name keeps test runs that share the temporary directory from using the
  // same file.
  const QString exported = QDir::temp().filePath(u"wexo_rewards_%1.xlsx"_s.arg(QCoreApplication::applicationPid()));
  // The hook gives the path in place of the file dialog.
  list.AskExportFile = [&] { return exported; };
  list.ExportExcel();
  // The size of a missing file is 0, so this also checks that the file was written.
  EXPECT_GT(QFileInfo(exported).size(), 0);
  QFile::remove(exported);

  // The worker text reaches the server as a bound value.
  list.edtWorker->setText(u"9"_s);
  list.LoadData();
  EXPECT_EQ(list.Rows().RecordCount(), 1);
  // Read as part of the statement, this text would match both rows. Bound as a value it is just a
  // worker text that nobody has, so the list is empty.
  list.edtWorker->setText(u"9' OR '1'='1"_s);
  list.LoadData();
  EXPECT_EQ(list.Rows().RecordCount(), 0);
  // The filter is cleared and the list reloaded because the deletes at the end count on both rows.
  list.edtWorker->clear();
  list.LoadData();

  // An edited record keeps its key and takes the new type.
  THortativeEdiTForm edit;
  edit.SetAutoID(first);
  // Loading the record also selects its worker in the chooser.
  EXPECT_EQ(edit.cbbWorker->currentData().toString(), u"A1"_s);
  auto* editType = qobject_cast<QComboBox*>(edit.Inputs[u"F_TYPEID"_s]);
  editType->setCurrentIndex(1);
  emit editType->activated(1);
  edit.Save();
  EXPECT_EQ(Value(QStringLiteral("SELECT F_HORTATIVETYPEID FROM T_HORTATIVE WHERE F_ID = '%1'").arg(first)), u"J2"_s);
  // Still two rows: the edit has updated the record and not added one.
  EXPECT_EQ(Value("SELECT COUNT(*) FROM T_HORTATIVE"), u"2"_s);

  // Rights: disabled buttons.
  for (int right : {39, 40}) UserPopedom[right - 1] = u'0';
  THortativeBrowseForm denied;
  EXPECT_FALSE(denied.btnAdd->isEnabled());
  EXPECT_FALSE(denied.btnEdit->isEnabled());
  EXPECT_FALSE(denied.btnDelete->isEnabled());
  // The rights return before the list deletes, since deleting needs 40.
  for (int right : {39, 40}) UserPopedom[right - 1] = u'6';

  // Delete: Yes removes the row; a vanished row is refused.
  list.Rows().First();
  Answers.Answer(ID::YES);
  list.DeleteRecord();
  EXPECT_EQ(list.Rows().RecordCount(), 1);
  // With the table emptied the list still shows one row, so its delete finds nothing on the server
  // and is refused.
  Sql("DELETE FROM T_HORTATIVE");
  Answers.Answer(ID::YES).Answer(ID::OK);
  list.DeleteRecord();
  EXPECT_TRUE(Answers.Texts().last().startsWith(u"删除失败！"_s));
}
TEST_F(StaffEventTest, RewardsAndPenaltiesThroughTheListAndTheDialog) {
  RewardsAndPenaltiesThroughTheListAndTheDialog();
}
TEST_F(StaffEventOnPostgres, RewardsAndPenaltiesThroughTheListAndTheDialog) {
  RewardsAndPenaltiesThroughTheListAndTheDialog();
}

// A worker who has left is refused by every event dialog: not offered by
// the choosers, refused with the transfer's words in the number boxes (the
// box emptied, nothing written); a record of his own still shows him.
void StaffEventTest::EventDialogsRefuseAWorkerWhoHasLeft() {
  TBaseDSSM base;
  BaseDSSM = &base;
  // A3 has the state 离职 and number 13. The dialogs below are each tried with him and, in most
  // cases, with a present worker for contrast.
  Worker("A3", "13", "H1", "", "离职");
  {
    TStaffEventEdiTForm dialog(KindOf(u"study"_s));
    Answers.Answer(ID::OK);
    dialog.edtWorker->setText(u"13"_s);
    dialog.WorkerLeft();
    EXPECT_EQ(Answers.Texts().last(), u"您输入的职员已离职!"_s);
    EXPECT_TRUE(dialog.edtWorker->text().isEmpty());
    // Besides emptying the box, the dialog must leave the record without a worker. The same dialog
    // then accepts number 8, so the refusal does not block it.
    EXPECT_TRUE(dialog.Record().FieldByName(u"F_WORKERID"_s)->IsNull());
    dialog.edtWorker->setText(u"8"_s);
    dialog.WorkerLeft();
    EXPECT_EQ(dialog.Record().FieldByName(u"F_WORKERID"_s)->AsString(), u"A1"_s);
  }
  {
    // The income and expense item chooses among all workers by number,
    // name and shop, and shows the chosen one's name, shop, join date and sex.
    Sql("UPDATE T_WORKER SET F_JOINDATE = '2023-03-01 00:00:00' WHERE F_ARCHIVESID = 'A1'");
    // The join date was written by SQL, and the dialog shows it from the shared list, which is
    // therefore read again.
    SyncWorkers();
    TExpensesEdiTForm dialog;
    ASSERT_NE(dialog.cbbWorker, nullptr);
    EXPECT_EQ(dialog.edtWorker, nullptr);
    // findData returns -1 for an entry that is not there, so a negative index means that he is not
    // offered.
    EXPECT_LT(dialog.cbbWorker->findData(u"A3"_s), 0);
    const int a1 = dialog.cbbWorker->findData(u"A1"_s);
    ASSERT_GE(a1, 0);
    EXPECT_EQ(dialog.cbbWorker->itemText(a1), u"8  员工8  001"_s);
    dialog.cbbWorker->setCurrentIndex(a1);
    emit dialog.cbbWorker->activated(a1);
    EXPECT_EQ(dialog.Record().FieldByName(u"F_WORKERID"_s)->AsString(), u"A1"_s);
    QStringList shown;
    // The labels are named after their fields, which lets the loop find them without a member for
    // each.
    for (const char* f : {"F_NAME", "F_SHOPID", "F_JOINDATE", "F_SEX"})
      shown << dialog.findChild<QLabel*>(u"lblWorker"_s + QString::fromLatin1(f))->text();
    EXPECT_EQ(shown, (QStringList{u"员工8"_s, u"001"_s, u"2023-03-01"_s, u"女"_s}));
    Sql("INSERT INTO T_EXPENSES (F_AUTOID, F_SHOPID, F_EXPENSESTYPEID, F_WORKERID, F_DATE, F_MONEY, F_ISCOMPLETE) "
        "VALUES (7, '001', 'E1', 'A3', '2024-06-01 00:00:00', 5, 0)");
    // The existing record belongs to A3, whom the chooser did not offer before. Loading it has to
    // bring him in, or the record would open without its worker.
    dialog.SetAutoID(7);
    EXPECT_EQ(dialog.cbbWorker->currentData().toString(), u"A3"_s);  // his own record still shows him
    EXPECT_EQ(dialog.findChild<QLabel*>(u"lblWorkerF_NAME"_s)->text(), u"员工13"_s);
  }
  {
    THortativeEdiTForm rewards;
    EXPECT_GE(rewards.cbbWorker->findData(u"A1"_s), 0);
    EXPECT_LT(rewards.cbbWorker->findData(u"A3"_s), 0);
    Sql("DELETE FROM T_HORTATIVE");
    Sql("INSERT INTO T_HORTATIVE (F_ID, F_DATETIME, F_WORKERID, F_MONEY, F_USERID, F_SHOPID) "
        "VALUES (5, '2024-06-01 10:00:00', 'A3', 20, 'admin', '001')");
    rewards.SetAutoID(5);
    // The rewards dialog follows the same rule: he is missing from the choices but shown for his
    // own record.
    EXPECT_EQ(rewards.cbbWorker->currentData().toString(), u"A3"_s);
    Sql("DELETE FROM T_HORTATIVE");
  }
  TWorkerCardChange change;
  change.Load(QString());
  // This check sits in the card change itself and not in a window, so the text is returned and no
  // reply needs to be queued.
  EXPECT_EQ(change.TakeWorker(u"13"_s), u"您输入的职员已离职!"_s);
  EXPECT_TRUE(change.Record().FieldByName(u"F_WORKERID"_s)->IsNull());

  TTalkEdiTForm talk;
  EXPECT_GE(talk.cbbWorker->findData(u"A2"_s), 0);
  EXPECT_LT(talk.cbbWorker->findData(u"A3"_s), 0);
  Answers.Answer(ID::OK);
  talk.edtWorker->setText(u"13"_s);
  talk.WorkerLeft();
  EXPECT_EQ(Answers.Texts().last(), u"您输入的职员已离职!"_s);
  EXPECT_TRUE(talk.edtWorker->text().isEmpty());
  // A known worker would have started a talk here; the refused one leaves the list empty.
  EXPECT_EQ(talk.List().Talks().RecordCount(), 0);
  // The talk template's and the talk's initiator choosers offer what the
  // others offer; a detail or talk he holds still shows him.
  Sql("DELETE FROM T_TALKTEMPLATEDETAIL");
  Sql("DELETE FROM T_TALK");
  {
    TTalkTemplateEdiTForm templates;
    EXPECT_GE(templates.cbbWorker->findData(u"A1"_s), 0);
    EXPECT_EQ(templates.cbbWorker->itemText(templates.cbbWorker->findData(u"A1"_s)), u"8  员工8  001"_s);
    EXPECT_LT(templates.cbbWorker->findData(u"A3"_s), 0);
  }
  Sql("INSERT INTO T_TALKTEMPLATEDETAIL (F_AUTOID, F_TALKTYPEID, F_NAME, F_DAY, F_WORKERID) VALUES (3, 'K1', '回访', 1, 'A3')");
  Sql("INSERT INTO T_TALK (F_AUTOID, F_SHOPID, F_DATE, F_WORKERID, F_INTERVIEWEE, F_ISCOMMIT) "
      "VALUES (4, '001', '2024-06-10 09:30:00', 'A3', 'A1', 0)");
  {
    TTalkTemplateEdiTForm templates;
    // The template window opens on the stored detail, so its chooser has to show the initiator who
    // has left, though he was not offered while there were no details.
    EXPECT_EQ(templates.cbbWorker->currentData().toString(), u"A3"_s);
    TTalkEdiTForm held;
    held.SetAutoID(4);
    EXPECT_EQ(held.cbbWorker->currentData().toString(), u"A3"_s);
  }
  // The details and talks that name A3 are removed again before the base data goes.
  Sql("DELETE FROM T_TALKTEMPLATEDETAIL");
  Sql("DELETE FROM T_TALK");
  BaseDSSM = nullptr;
}
TEST_F(StaffEventTest, EventDialogsRefuseAWorkerWhoHasLeft) { EventDialogsRefuseAWorkerWhoHasLeft(); }
TEST_F(StaffEventOnPostgres, EventDialogsRefuseAWorkerWhoHasLeft) { EventDialogsRefuseAWorkerWhoHasLeft(); }

// Talks show 是否完成 as 完成 or 未完成, and their entry and talk dates as days,
// in the list and in the dialog's grid and boxes; a day typed is kept.
void StaffEventTest::TalksShowTheirStateInWordsAndTheirDatesAsDays() {
  TBaseDSSM base;
  BaseDSSM = &base;
  Sql("DELETE FROM T_TALK");
  // The two talks differ in their state, and all their dates carry a time of day, so a display
  // that failed to shorten them would show it.
  Sql("INSERT INTO T_TALK (F_AUTOID, F_SHOPID, F_DATE, F_USERNAME, F_INTERVIEWEE, F_TALKDATE, F_ISCOMMIT) VALUES "
      "(1, '001', '2024-06-10 09:30:00', 'admin', 'A1', '2024-06-12 14:00:00', 0), "
      "(2, '001', '2024-06-10 09:40:00', 'admin', 'A2', '2024-06-13 14:00:00', 1)");
  TTalkBrowseForm list;
  ASSERT_EQ(list.Rows().RecordCount(), 2);
  list.Rows().First();
  // The stored 0 reads 未完成 and the 1 of the next row 完成.
  EXPECT_EQ(list.Rows().FieldByName(u"F_ISCOMMIT"_s)->DisplayText(), u"未完成"_s);
  EXPECT_EQ(list.Rows().FieldByName(u"F_DATE"_s)->DisplayText(), u"2024-06-10"_s);
  EXPECT_EQ(list.Rows().FieldByName(u"F_TALKDATE"_s)->DisplayText(), u"2024-06-12"_s);
  list.Rows().Next();
  EXPECT_EQ(list.Rows().FieldByName(u"F_ISCOMMIT"_s)->DisplayText(), u"完成"_s);

  TTalkEdiTForm dialog;
  dialog.SetAutoID(1);
  QAbstractItemModel* grid = dialog.grid->model();
  ASSERT_EQ(grid->rowCount(), 1);
  QStringList cells;
  for (int c = 0; c < grid->columnCount(); ++c) cells << grid->index(0, c).data().toString();
  // The dialog's grid follows the same display rules as the list: the talk date as a day and the
  // state in words.
  EXPECT_EQ(cells.mid(0, 3), (QStringList{u"2024-06-12"_s, QString(), u"未完成"_s}));
  auto* entered = dialog.findChild<QLineEdit*>(u"edtDate"_s);
  auto* planned = dialog.findChild<QLineEdit*>(u"edtTalkDate"_s);
  ASSERT_TRUE(entered && planned);
  EXPECT_EQ(entered->text(), u"2024-06-10"_s);
  EXPECT_EQ(planned->text(), u"2024-06-12"_s);
  planned->setText(u"2024-06-20"_s);
  // setText does not emit textEdited, so the signal is sent by hand; without it the new day would
  // not reach the record.
  emit planned->textEdited(planned->text());
  dialog.Save();
  // The value is read back in a date format, so the check covers the day typed and leaves the time
  // of day open.
  EXPECT_EQ(ReadMoment("SELECT F_TALKDATE FROM T_TALK WHERE F_AUTOID = 1", "yyyy-mm-dd"), u"2024-06-20"_s);
  BaseDSSM = nullptr;
}
TEST_F(StaffEventTest, TalksShowTheirStateInWordsAndTheirDatesAsDays) {
  TalksShowTheirStateInWordsAndTheirDatesAsDays();
}
TEST_F(StaffEventOnPostgres, TalksShowTheirStateInWordsAndTheirDatesAsDays) {
  TalksShowTheirStateInWordsAndTheirDatesAsDays();
}
