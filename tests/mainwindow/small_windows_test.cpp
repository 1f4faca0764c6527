// The screen lock, the day lock and the parameter broadcast window on the
// in-process server.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <QSqlQuery>
#include <tuple>

#include "appserver/database.h"
#include "appserver/rules/password_hash.h"
#include "mainwindow/day_lock_form.h"
#include "mainwindow/lock_soft_ware_form.h"
#include "foundation/picture_resource.h"
#include "mainwindow/update_parameter_form.h"
#include "platform/field.h"
#include "tests/mainwindow/main_form_fixture.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The test bodies are member functions, so that one TEST_F on this fixture and one on its
// PostgreSQL variant can run the same steps. A new body needs both TEST_F lines to be walked on
// both databases.
class SmallWindowsTest : public MainFormTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer();
  void DayLockListsPreselectionAndTheDayInProgress();
  void DayLockRightsDisableTheChoicesAndRefuse();
  void BroadcastWindowListsAsksAndReloads();
};

using SmallWindowsOnPostgres = MainFormOnPostgres<SmallWindowsTest>;

void SmallWindowsTest::LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer() {
  // The server's own login rule, on operators of its database.
  for (const auto& [id, name, password] : {std::tuple{"91", "admin", "pass-a1"}, std::tuple{"92", "lisi", "pass-b2"}}) {
    // The five placeholders are bound in column order: id, name, password hash, rights, shop. The
    // password goes in as HashPassword gives it, and the plain one is typed into the window later.
    QSqlQuery q = FServer->Server().Database().Prepare(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE) VALUES (?, ?, ?, ?, ?, 0)");
    for (const QVariant& v : {QVariant(id), QVariant(name), QVariant(HashPassword(password)), QVariant("66"), QVariant("001")})
      q.addBindValue(v);
    TDatabase::Exec(q);
  }
  // Kept for the comparison at the end. The operators' rows hold the rights "66", and unlocking
  // must not put a row's rights in place of those in memory.
  const QString popedom = UserPopedom;
  TLockSoftWareForm lock;
  EXPECT_EQ(lock.windowTitle(), QStringLiteral(u"锁定"));
  EXPECT_EQ(lock.edtPwd->echoMode(), QLineEdit::Password);
  // The lock shows the login's picture, not the one of changing a password.
  QPixmap login;
  // Fatal on failure, because the comparison of the two pictures means nothing without the loaded
  // one.
  ASSERT_TRUE(TPictureResource().FillJpgRes(login, QStringLiteral("Login_JPG")));
  EXPECT_EQ(lock.imgMain->pixmap().toImage(), login.toImage());
  lock.show();
  // The first is lisi's valid password and the second differs from admin's in case alone, so
  // neither a match on some operator nor a comparison that ignores case would pass.
  for (const char* wrong : {"pass-b2", "PASS-A1"}) {  // another operator's password is refused
    lock.edtPwd->setText(QString::fromLatin1(wrong));
    Answers.Answer(ID::OK);
    lock.btnEnterClick();
    EXPECT_EQ(Answers.Last().text, QStringLiteral(u"密码错误!"));
    EXPECT_EQ(Answers.Last().flags, MB::ICONINFORMATION);
    // A refused password is cleared from the field and the lock stays up, ready for the next
    // attempt.
    EXPECT_TRUE(lock.edtPwd->text().isEmpty());
    EXPECT_TRUE(lock.isVisible());
  }
  lock.edtPwd->setText(QStringLiteral("pass-a1"));
  // Return in the password field has to work like the button, so this attempt goes through the key
  // instead of btnEnterClick.
  QTest::keyClick(lock.edtPwd, Qt::Key_Return);
  EXPECT_EQ(lock.result(), QDialog::Accepted);
  EXPECT_FALSE(lock.isVisible());
  EXPECT_EQ(UserPopedom, popedom);  // the operator's rights are kept
}
TEST_F(SmallWindowsTest, LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer) { LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer(); }
TEST_F(SmallWindowsOnPostgres, LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer) { LockOpensOnlyForTheLoggedInOperatorsPasswordCheckedByTheServer(); }

TEST_F(SmallWindowsTest, LockExitClosesWithoutOK) {
  TLockSoftWareForm lock;
  lock.show();
  // Escape rejects a QDialog by default, which would take the lock away without a password. The
  // window has to stay visible, and leaving by the exit button gives Rejected, so the caller can
  // tell it from an unlock.
  QTest::keyClick(&lock, Qt::Key_Escape);
  EXPECT_TRUE(lock.isVisible());
  lock.btnExit->click();
  EXPECT_EQ(lock.result(), QDialog::Rejected);
}

void SmallWindowsTest::DayLockListsPreselectionAndTheDayInProgress() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  ShopParameter.IsUseDayReport = true;
  // Days 1 and 2 are closed, 3 and 4 open. Day 4 has no end yet, so its entry shows the present
  // moment, 2026-12-16 10:00:00, as its end.
  Day(1, "2026-12-12 08:00:00", "2026-12-13 08:00:00", true);
  Day(2, "2026-12-13 08:00:00", "2026-12-14 08:00:00", true);
  Day(3, "2026-12-14 08:00:00", "2026-12-15 08:00:00", false);
  Day(4, "2026-12-15 08:00:00", "", false);
  TDayLockForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"日结控制"));
  ASSERT_EQ(form.cbbDate->count(), 2);
  // Open days are listed oldest first, so the newest of the two is at index 1. Closed days run the
  // other way round, as the check after the switch to rbUnLock shows.
  EXPECT_EQ(form.cbbDate->currentIndex(), 1);  // the newest open day
  EXPECT_EQ(form.cbbDate->currentText(), QStringLiteral("2026-12-15 08:00:00 -> 2026-12-16 10:00:00"));

  // Two boxes follow one click, the question and then the result, and the answers are used in that
  // order.
  Answers.Answer(ID::YES).Answer(ID::OK);
  form.btnEnterClick();
  auto calls = Answers.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, QStringLiteral(u"确认日结时间[2026-12-15 08:00:00 -> 2026-12-16 10:00:00]的数据吗?"));
  // The second button is the default one, so pressing Enter without reading answers No.
  EXPECT_EQ(calls[0].flags, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2);
  EXPECT_EQ(calls[1].text, QStringLiteral(u"日结成功!"));
  // The day closed at now by the operator, the next one open from then.
  EXPECT_EQ(ReadMomentOf(FServer->Server().Database(), QStringLiteral("SELECT F_DAYENDDATETIME FROM T_DAYLOCK WHERE F_AUTOID = 4"),
                         QStringLiteral("yyyy-mm-dd hh:nn:ss")),
            QStringLiteral("2026-12-16 10:00:00"));
  // Joins the lock flag and the operator into one value, so a single comparison covers both
  // columns.
  EXPECT_EQ(One(QStringLiteral("SELECT F_ISLOCKED || '|' || F_USERNAME FROM T_DAYLOCK WHERE F_AUTOID = 4")),
            QStringLiteral("1|admin"));
  // Day 3 is still open but has an end, so it is not counted. The one row found is the day that
  // closing day 4 has opened.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_DAYLOCK WHERE F_ISLOCKED = 0 AND F_DAYENDDATETIME IS NULL")),
            QStringLiteral("1"));

  form.rbUnLock->click();
  // Days 1, 2 and now 4 are closed, which makes three entries.
  ASSERT_EQ(form.cbbDate->count(), 3);
  EXPECT_EQ(form.cbbDate->currentIndex(), 0);  // the latest closed day, listed first
  EXPECT_EQ(form.cbbDate->itemText(2), QStringLiteral("2026-12-12 08:00:00 -> 2026-12-13 08:00:00"));
  // Reopened meanwhile at another workstation: the server refuses.
  Sql("UPDATE T_DAYLOCK SET F_ISLOCKED = 0 WHERE F_AUTOID = 4");
  // Drops the boxes recorded so far, so that calls[0] is again the question of the click that
  // follows.
  Answers.Clear();
  Answers.Answer(ID::YES).Answer(ID::OK);
  form.btnEnterClick();
  calls = Answers.Calls();
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0].text, QStringLiteral(u"确认反日结时间[2026-12-15 08:00:00 -> 2026-12-16 10:00:00]的数据吗?"));
  EXPECT_EQ(calls[1].text, QStringLiteral(u"反日结失败!"));

  // No at the question sends nothing.
  Heard("TDayLockRule");
  Answers.Clear();
  Answers.Answer(ID::NO);
  form.btnEnterClick();
  // The log was read once just before the click and the result dropped, so the UnlockData of the
  // refused attempt above is not found here.
  EXPECT_FALSE(Heard("TDayLockRule").contains(QStringLiteral("UnlockData")));
}
TEST_F(SmallWindowsTest, DayLockListsPreselectionAndTheDayInProgress) { DayLockListsPreselectionAndTheDayInProgress(); }
TEST_F(SmallWindowsOnPostgres, DayLockListsPreselectionAndTheDayInProgress) { DayLockListsPreselectionAndTheDayInProgress(); }

void SmallWindowsTest::DayLockRightsDisableTheChoicesAndRefuse() {
  ShopParameter.IsUseDayReport = true;
  Day(1, "2026-12-15 08:00:00", "", false);
  struct Case {
    int right;
    // True when the missing right is the one to close a day, false when it is the one to reopen
    // it. It picks both the button that must be disabled and the one that is chosen.
    bool lock;
    const char16_t* refusal;
  };
  for (const Case& c : {Case{278, true, u"你没有日结的权限!"}, Case{279, false, u"你没有反日结的权限!"}}) {
    // Every right is granted except the one under test, so the refusal can come from that one
    // alone. Right 278 is at index 277.
    UserPopedom = QString(300, QLatin1Char('6'));
    UserPopedom[c.right - 1] = QLatin1Char('0');
    TDayLockForm form;
    EXPECT_EQ(form.rbLock->isEnabled(), !c.lock);
    EXPECT_EQ(form.rbUnLock->isEnabled(), c.lock);
    (c.lock ? form.rbLock : form.rbUnLock)->setChecked(true);
    Answers.Clear();
    Answers.Answer(ID::OK);
    // Disabling a radio button stops the user but not setChecked, so the form gets here with the
    // forbidden choice and has to refuse it by its own test of the right.
    form.btnEnterClick();
    EXPECT_EQ(Answers.Last().text, QString::fromUtf16(c.refusal));
    // One box means the refusal came in place of the confirmation question, not after it.
    EXPECT_EQ(Answers.Calls().size(), 1u);
  }
}
TEST_F(SmallWindowsTest, DayLockRightsDisableTheChoicesAndRefuse) { DayLockRightsDisableTheChoicesAndRefuse(); }
TEST_F(SmallWindowsOnPostgres, DayLockRightsDisableTheChoicesAndRefuse) { DayLockRightsDisableTheChoicesAndRefuse(); }

void SmallWindowsTest::BroadcastWindowListsAsksAndReloads() {
  // One program that has already updated and one that has not: the first shows the tick, the
  // second an empty cell.
  Program("Main_admin_1", true);
  Program("Main_lisi_2", false);
  TUpdateParameterForm form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral(u"分机更新参数列表"));
  EXPECT_EQ(form.tmrMain->interval(), 2000);
  EXPECT_TRUE(form.tmrMain->isActive());
  ASSERT_EQ(form.cdsMain->RecordCount(), 2);
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:2"));
  form.cdsMain->First();
  EXPECT_EQ(form.cdsMain->FieldByName(QStringLiteral("F_IsUpdate"))->DisplayText(), QStringLiteral(u"√"));
  form.cdsMain->Next();
  EXPECT_EQ(form.cdsMain->FieldByName(QStringLiteral("F_IsUpdate"))->DisplayText(), QString());
  EXPECT_EQ(form.cdsMain->FieldByName(QStringLiteral("F_LASTTIME"))->DisplayLabel(), QStringLiteral(u"更新时间"));
  // The shop's column is part of the loaded data but is hidden from the list.
  EXPECT_FALSE(form.cdsMain->FieldByName(QStringLiteral("F_SHOPID"))->Visible);

  Answers.Answer(ID::NO);
  form.btnEnter->click();
  // Answering No must not reach the server. Reading the log here also empties it, so the
  // comparison after the Yes sees just the calls of that second click.
  EXPECT_FALSE(Heard("TAutoUpdateParametersRule").contains(QStringLiteral("SetUpdateParameter")));
  EXPECT_EQ(Answers.Last().text,
            QStringLiteral(u"本更新将导致店内所有运行的程序进行基础数据和参数更新,确定需要这么做吗?"));
  EXPECT_EQ(Answers.Last().flags, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2);
  Answers.Answer(ID::YES);
  form.btnEnter->click();
  // Compares the whole list in order: the request is sent first and the list is read again
  // afterwards. The other order would show the state from before the request.
  EXPECT_EQ(Heard("TAutoUpdateParametersRule"),
            (QStringList{QStringLiteral("SetUpdateParameter"), QStringLiteral("GetParameterUpdateData")}));
  // Every program of the shop is to update again: the list, reloaded, says so.
  ASSERT_EQ(form.cdsMain->RecordCount(), 2);
  for (form.cdsMain->First(); !form.cdsMain->Eof(); form.cdsMain->Next())
    EXPECT_EQ(form.cdsMain->FieldByName(QStringLiteral("F_IsUpdate"))->DisplayText(), QString());

  // The timer's tick reloads what the server has now.
  Sql("DELETE FROM T_AUTOUPDATEPARAMETER");
  // Called directly, so the test need not wait out the two seconds of tmrMain.
  form.LoadData();
  EXPECT_EQ(form.cdsMain->RecordCount(), 0);
  EXPECT_EQ(form.lblFooter->text(), QStringLiteral(u"合计:0"));
}
TEST_F(SmallWindowsTest, BroadcastWindowListsAsksAndReloads) { BroadcastWindowListsAsksAndReloads(); }
TEST_F(SmallWindowsOnPostgres, BroadcastWindowListsAsksAndReloads) { BroadcastWindowListsAsksAndReloads(); }

}  // namespace

namespace {

// The day lock against the server's own rules and its T_DAYLOCK table.
class DayLockOnServerTest : public MainFormTest {
 protected:
  // Static, and found by name through the fixture class of the TEST_F. The PostgreSQL class hides
  // it with its own, which is how each suite gets its database.
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::SQLite); }
  // The function passed for the rules registers nothing, so no rule of the server is replaced.
  static void SetUpSuiteOn(TSqlDialect::Kind aKind) { FServer = new TProxyFixture([](TRuleRegistry&) {}, 4, {}, aKind); }
  // Walked on SQLite and on PostgreSQL.
  void ClosingTheDayInProgressAndReopeningIt();
};

class DayLockOnServerOnPostgres : public DayLockOnServerTest {
 protected:
  static void SetUpTestSuite() { SetUpSuiteOn(TSqlDialect::Kind::PostgreSQL); }
};

void DayLockOnServerTest::ClosingTheDayInProgressAndReopeningIt() {
  ShopParameter.IsUseDayReport = true;
  QSqlQuery q = FServer->Server().Database().Prepare(
      "INSERT INTO T_DAYLOCK (F_AUTOID, F_DAYSTARTDATETIME, F_DAYENDDATETIME, F_ISLOCKED, F_SHOPID) "
      "VALUES (1, ?, NULL, 0, '001')");
  // The moment goes through ToDb with its column kind instead of being written as text, so the
  // same insert serves both databases.
  q.addBindValue(FServer->Server().Database().ToDb(Variant(TDateTime::EncodeDateTime(2026, 12, 15, 8, 0, 0, 0)),
                                                   TColumnKind::DateTime));
  TDatabase::Exec(q);

  TDayLockForm form;
  // One open day without an end: it starts on the 15th at 08:00 and is shown up to the present
  // moment, the 16th at 10:00.
  ASSERT_EQ(form.cbbDate->count(), 1);
  EXPECT_EQ(form.cbbDate->currentText(), QStringLiteral("2026-12-15 08:00:00 -> 2026-12-16 10:00:00"));
  Answers.Answer(ID::YES).Answer(ID::OK);
  form.btnEnterClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"日结成功!"));
  // The next day starts where the closed one ended.
  ASSERT_EQ(form.cbbDate->count(), 1);
  // The start alone is compared; it equals the moment at which the closed day ended.
  EXPECT_TRUE(form.cbbDate->currentText().startsWith(QStringLiteral("2026-12-16 10:00:00 -> ")));

  form.rbUnLock->click();
  // The day just closed has moved to the list of days that can be reopened.
  ASSERT_EQ(form.cbbDate->count(), 1);
  EXPECT_EQ(form.cbbDate->currentText(), QStringLiteral("2026-12-15 08:00:00 -> 2026-12-16 10:00:00"));
  Answers.Clear();
  Answers.Answer(ID::YES).Answer(ID::OK);
  form.btnEnterClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"反日结成功!"));
  // Success reloads the list, and with the day open again there is no closed day left to show.
  EXPECT_EQ(form.cbbDate->count(), 0);
  // Reopening it again is refused by the server.
  form.cbbDate->addItem(QStringLiteral("2026-12-15 08:00:00 -> 2026-12-16 10:00:00"));
  Answers.Clear();
  Answers.Answer(ID::YES).Answer(ID::OK);
  // The entry put in by hand stands for a list that is out of date: the window still offers the
  // day as closed, while in the table it is open.
  form.btnEnterClick();
  EXPECT_EQ(Answers.Last().text, QStringLiteral(u"反日结失败!"));
}
TEST_F(DayLockOnServerTest, ClosingTheDayInProgressAndReopeningIt) { ClosingTheDayInProgressAndReopeningIt(); }
TEST_F(DayLockOnServerOnPostgres, ClosingTheDayInProgressAndReopeningIt) { ClosingTheDayInProgressAndReopeningIt(); }

}  // namespace
