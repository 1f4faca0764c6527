// The screen lock against the in-process server and its operators:
// unlock by account and by fingerprint, the refusals, the clock check, the
// login log, and the input that gets through while the workstation is locked.
#include "foundation/shared/lock_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QVBoxLayout>
#include <atomic>
#include <map>
#include <mutex>

#include "appserver/database.h"
#include "appserver/rule_registry.h"
#include "appserver/login_throttle.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "platform/ini_file.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/server_call_log.h"

namespace {

inline void PrintLockFormText(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// The server's call log: which operator checks reached it.
std::shared_ptr<TServerCallLog>& Calls() {
  static auto log = std::make_shared<TServerCallLog>();
  return log;
}

// zhang (shop 01), li (no shop), wang (shop 02) and zhao; all but zhao have
// operator fingerprints. Failed tries are forgotten.
void Operators(TProxyFixture& aFixture) {
  aFixture.Server().Server().LoginThrottle().Clear();
  aFixture.Server().Database().ExecuteScript(QStringLiteral(
      "DELETE FROM T_USER; DELETE FROM T_FINGERPLATE;"
      "INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGERPRINT, F_SHOPID) VALUES"
      " ('1', '用户授权', 'zhang', 'T9', '01'), ('2', '用户授权', 'li', 'T2', '01'), ('3', '用户授权', 'wang', 'T1', '01')"));
  static std::map<QString, QString> hashes;  // hashing is slow on purpose: each password once
  const struct {
    const char *id, *name, *password, *popedom, *shop;
  } users[] = {{"1", "zhang", "pw1", "6606", "01"},
               {"2", "li", "pw2", "66", ""},
               {"3", "wang", "pw3", "6", "02"},
               {"4", "zhao", "pw4", "6", ""}};
  for (const auto& u : users) {
    const QString password = QString::fromUtf8(u.password);
    auto it = hashes.find(password);
    if (it == hashes.end()) it = hashes.emplace(password, HashPassword(password)).first;
    QSqlQuery q = aFixture.Server().Database().Prepare(
        QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID) VALUES (?, ?, ?, ?, ?)"));
    q.addBindValue(QString::fromUtf8(u.id));
    q.addBindValue(QString::fromUtf8(u.name));
    q.addBindValue(it->second);
    q.addBindValue(StoredRights(QString::fromUtf8(u.popedom), QString::fromUtf8(u.name)));
    q.addBindValue(QString::fromUtf8(u.shop));
    TDatabase::Exec(q);
  }
}

// Counts the presses that reach it.
class TPressCounter : public QWidget {
 public:
  using QWidget::QWidget;
  int Presses = 0;

 protected:
  void mousePressEvent(QMouseEvent* e) override {
    ++Presses;
    QWidget::mousePressEvent(e);
  }
};

class LockFormTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartServer(nullptr, TServerCallLog::Logger(Calls())); }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("01");
    LoginUserName = QStringLiteral("admin");
    UserPopedom = QStringLiteral("666");
    SetRoutineClock([] { return At(2024, 3, 20, 9, 0); });
    Ini().WriteString(QStringLiteral("LOGINTIME"), QStringLiteral("LastLoginDateTime"), QString());
    Ini().WriteString(QStringLiteral("FingerPrints"), QStringLiteral("Device"), QStringLiteral("0"));
    Operators(*FFixture);
    Calls()->Take(QStringLiteral("TUserRule"));
    Sql(QStringLiteral("DELETE FROM T_LOGINLOG"));
    FUnlocks.clear();
    FUserUpdates = 0;
    TLockScreenMainWindow& main = ModuleRegistry().Refill<TLockScreenMainWindow>();
    main.SetMainUnlock = [this](bool on) { FUnlocks << on; };
    main.UpdateUser = [this] { ++FUserUpdates; };
    ModuleRegistry().Refill<TLockScreenRoomBoard>().OpenBoard = [this] { return FBoard.data(); };
  }
  void TearDown() override {
    ModuleRegistry().Empty<TLockScreenMainWindow>();
    ModuleRegistry().Empty<TLockScreenRoomBoard>();
    FreeAlert();
    SetRoutineClock({});
    TRoutineServerTest::TearDown();
  }

  static TIniFile Ini() { return TIniFile(FFixture->Folder() + QStringLiteral("/System.ini")); }
  static void DeleteLater() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

  // A lock window, shown, with the given account typed in.
  static QPointer<TLockForm> Shown(const QString& user = QString(), const QString& pwd = QString()) {
    auto* form = new TLockForm();
    form->show();
    if (!user.isNull()) form->edtID->setText(user);
    form->edtPwd->setText(pwd);
    return form;
  }
  static void Destroy(QPointer<TLockForm> form) { delete form.data(); }

  QList<bool> FUnlocks;
  int FUserUpdates = 0;
  QPointer<QWidget> FBoard;

 private:
  TKeptValues FKept{CurrentShopID, LoginUserName, UserShopID, UserPopedom};
};

TEST_F(LockFormTest, AccountUnlockClosesTheLockAndWritesTheLog) {
  QPointer<TLockForm> form = Shown();
  EXPECT_EQ(LockForm, form.data());
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"已锁定"));
  EXPECT_EQ(form->edtID->text(), QStringLiteral("admin"));
  EXPECT_EQ(form->edtPwd->echoMode(), QLineEdit::Password);
  EXPECT_FALSE(form->windowFlags() & Qt::WindowCloseButtonHint);
  EXPECT_FALSE(SaveScreenshot(form, QStringLiteral("lock_form")).isEmpty());

  // Neither Esc nor a close request unlocks.
  QTest::keyClick(form->edtID, Qt::Key_Escape);
  form->close();
  EXPECT_TRUE(form->isVisible());

  form->edtID->setText(QStringLiteral("  zhang "));
  form->edtPwd->setText(QStringLiteral("pw1"));
  form->btnVerifyClick();
  DeleteLater();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(LockForm, nullptr);
  EXPECT_EQ(FUnlocks, QList<bool>{true});
  EXPECT_EQ(FUserUpdates, 1);
  EXPECT_EQ(LoginUserName, QStringLiteral("zhang"));
  EXPECT_EQ(UserPopedom, QStringLiteral("6606"));
  EXPECT_EQ(UserShopID, QStringLiteral("01"));
  EXPECT_EQ(TAppInfo().LastLoginDateTime(), QStringLiteral("2024-03-20 09:00:00"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERNAME || '/' || F_OPERATION || '/' || F_SHOPID FROM T_LOGINLOG")),
            QStringLiteral(u"zhang/锁屏-账号登陆-admin/01"));
  EXPECT_TRUE(One(QStringLiteral("SELECT F_REMARK FROM T_LOGINLOG")).startsWith(u"计算机名称:"));
  EXPECT_TRUE(One(QStringLiteral("SELECT F_REMARK FROM T_LOGINLOG")).contains(u" \\IP地址:"));
  const auto alerts = Alert()->Windows();
  ASSERT_FALSE(alerts.isEmpty());
  EXPECT_EQ(alerts.last()->Caption(), QStringLiteral("zhang"));
  EXPECT_EQ(alerts.last()->Text(), QStringLiteral(u"登陆成功"));
}

TEST_F(LockFormTest, RefusalsKeepTheLock) {
  struct TCase {
    const char* name;
    QString user, pwd;
    QString message;
    unsigned icon;
    int calls;
  } cases[] = {
      {"no user", "  ", "x", QStringLiteral(u"请输入用户名！"), MB::ICONINFORMATION, 0},
      {"no password", "zhang", " ", QStringLiteral(u"请输入密码！"), MB::ICONINFORMATION, 0},
      {"wrong password", "zhang", "bad", QStringLiteral(u"登录失败!\r用户名或密码错误!"), MB::ICONERROR, 1},
      {"other shop", "wang", "pw3", QStringLiteral(u"您的账号属于[02店]\r不能在[01店]登录！"), MB::ICONINFORMATION, 1},
  };
  for (const TCase& c : cases) {
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    Calls()->Take(QStringLiteral("TUserRule"));
    QPointer<TLockForm> form = Shown(c.user, c.pwd);
    form->btnVerifyClick();
    DeleteLater();
    ASSERT_FALSE(form.isNull()) << c.name;
    EXPECT_TRUE(form->isVisible()) << c.name;
    EXPECT_EQ(answerer.Last().text, c.message) << c.name;
    EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"岚舟软件提示"));
    EXPECT_EQ(answerer.Last().flags & MB::ICONMASK, c.icon) << c.name;
    EXPECT_EQ(Calls()->Take(QStringLiteral("TUserRule")).size(), c.calls) << c.name;
    EXPECT_EQ(LoginUserName, QStringLiteral("admin")) << c.name;
    EXPECT_TRUE(FUnlocks.isEmpty()) << c.name;
    if (c.calls > 0) {
      EXPECT_TRUE(form->edtPwd->text().isEmpty()) << c.name;
      // A refused operator's rights do not stay in force.
      EXPECT_TRUE(UserPopedom.isEmpty()) << c.name;
      EXPECT_TRUE(UserShopID.isEmpty()) << c.name;
    }
    Destroy(form);
  }
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_LOGINLOG")), QStringLiteral("0"));
}

TEST_F(LockFormTest, AnAccountWithoutShopUnlocksAnyShop) {
  CurrentShopID = QStringLiteral("07");
  QPointer<TLockForm> form = Shown(QStringLiteral("li"), QStringLiteral("pw2"));
  form->btnVerifyClick();
  DeleteLater();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(LoginUserName, QStringLiteral("li"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_SHOPID FROM T_LOGINLOG")), QStringLiteral("07"));
}

TEST_F(LockFormTest, ClockBehindTheLastLoginAsksBeforeEveryAttempt) {
  Ini().WriteString(QStringLiteral("LOGINTIME"), QStringLiteral("LastLoginDateTime"),
                    QStringLiteral("2024-03-21 08:00:00"));
  QPointer<TLockForm> form = Shown(QStringLiteral("zhang"), QStringLiteral("pw1"));
  TDialogAnswerer answerer;
  answerer.Answer(ID::NO).Answer(ID::NO);
  form->btnVerifyClick();
  form->btnVerifyClick();
  ASSERT_EQ(answerer.Calls().size(), 2u);
  EXPECT_EQ(answerer.Last().text, QStringLiteral(u"上次登录时间:2024-03-21 08:00:00\r本次登录时间:2024-03-20 09:00:00\r"
                                                 u"时间出现异常！建议检测系统时间。\r是否继续登陆？"));
  EXPECT_EQ(answerer.Last().flags, unsigned(MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2));
  EXPECT_TRUE(Calls()->Take(QStringLiteral("TUserRule")).isEmpty());
  EXPECT_TRUE(form->isVisible());

  answerer.Answer(ID::YES);
  form->btnVerifyClick();
  DeleteLater();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(TAppInfo().LastLoginDateTime(), QStringLiteral("2024-03-20 09:00:00"));
}

TEST_F(LockFormTest, FingerprintUnlock) {
  Ini().WriteString(QStringLiteral("FingerPrints"), QStringLiteral("Device"), QStringLiteral("1"));
  FillTable(BaseDSSM->cdsFingerPrintsUser, {{"F_IDENTITYID", ftString, 20}, {"F_FINGERPRINT", ftString, 0}},
            {{Variant(QStringLiteral("zhao")), Variant(QStringLiteral("T0"))},
             {Variant(QStringLiteral("wang")), Variant(QStringLiteral("T1"))},
             {Variant(QStringLiteral("li")), Variant(QStringLiteral("T2"))}});
  QStringList templates;
  std::function<void(bool, int)> found;
  int ended = 0;
  TLockScreenMainWindow& main = *ModuleRegistry().Find<TLockScreenMainWindow>();
  main.StartFingerSearch = [&](const QStringList& t, std::function<void(bool, int)> f) {
    templates = t;
    found = std::move(f);
  };
  main.EndFingerSearch = [&] { ++ended; };

  QPointer<TLockForm> form = Shown();
  EXPECT_EQ(templates, (QStringList{QStringLiteral("T0"), QStringLiteral("T1"), QStringLiteral("T2")}));
  ASSERT_TRUE(found);

  // No match does nothing.
  found(false, -1);
  EXPECT_TRUE(Calls()->Take(QStringLiteral("TUserRule")).isEmpty());

  TDialogAnswerer answerer;
  answerer.Answer(ID::OK).Answer(ID::OK);
  found(true, 0);  // zhao: the server refuses the fingerprint login
  found(true, 1);  // wang: another shop
  EXPECT_EQ(answerer.Texts(), (QStringList{QStringLiteral(u"登录失败!\r指纹对应的用户不存在!"),
                                           QStringLiteral(u"您的账号[wang]属于[02店]\r不能在[01店]登录！")}));
  DeleteLater();
  ASSERT_FALSE(form.isNull());
  EXPECT_EQ(LoginUserName, QStringLiteral("admin"));

  found(true, 2);  // li
  DeleteLater();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(LoginUserName, QStringLiteral("li"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_USERNAME || '/' || F_OPERATION FROM T_LOGINLOG")),
            QStringLiteral(u"li/锁屏-指纹登陆-admin"));
  EXPECT_EQ(Alert()->Windows().last()->Text(), QStringLiteral(u"指纹登陆成功"));
}

TEST_F(LockFormTest, OnlyTheLockAndTheRoomBoardTakeInput) {
  QWidget mainWindow;
  auto* mainEdit = new QLineEdit(&mainWindow);
  auto* mainPress = new TPressCounter(&mainWindow);
  mainPress->resize(50, 20);
  mainPress->move(0, 40);
  mainWindow.resize(200, 100);
  mainWindow.show();
  QWidget board;
  auto* cell = new TPressCounter(&board);
  cell->resize(60, 30);
  auto* boardButton = new QPushButton(QStringLiteral(u"开台"), &board);
  boardButton->move(0, 40);
  int buttonClicks = 0;
  QObject::connect(boardButton, &QPushButton::clicked, [&] { ++buttonClicks; });
  board.resize(200, 100);
  board.show();
  FBoard = &board;

  QPointer<TLockForm> form = Shown();
  TDialogAnswerer answerer;
  const QString locked = QStringLiteral(u"软件已锁定, 请认证!");

  // A click on the board passes; a double click, a right click, a button are refused.
  QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_EQ(cell->Presses, 1);
  EXPECT_TRUE(answerer.Calls().empty());
  answerer.Answer(ID::OK).Answer(ID::OK).Answer(ID::OK);
  QTest::mouseDClick(cell, Qt::LeftButton);
  QTest::mouseClick(cell, Qt::RightButton);
  QTest::mouseClick(boardButton, Qt::LeftButton);
  EXPECT_EQ(buttonClicks, 0);
  EXPECT_EQ(answerer.Texts(), (QStringList{locked, locked, locked}));
  EXPECT_EQ(answerer.Last().flags & MB::ICONMASK, MB::ICONINFORMATION);

  // Any other window: clicks and keys refused, Enter goes to the lock.
  answerer.Clear();
  answerer.Answer(ID::OK).Answer(ID::OK);
  QTest::mouseClick(mainPress, Qt::LeftButton);
  QTest::keyClick(mainEdit, Qt::Key_A);
  EXPECT_EQ(mainPress->Presses, 0);
  EXPECT_TRUE(mainEdit->text().isEmpty());
  EXPECT_EQ(answerer.Texts(), (QStringList{locked, locked}));
  form->edtPwd->setFocus();
  QTest::keyClick(mainEdit, Qt::Key_Return);
  EXPECT_EQ(form->focusWidget(), form->edtID);
  EXPECT_EQ(form->edtID->selectedText(), QStringLiteral("admin"));

  // With no board open a click on it is refused too.
  FBoard = nullptr;
  answerer.Answer(ID::OK);
  const int presses = cell->Presses;
  QTest::mouseClick(cell, Qt::LeftButton);
  EXPECT_EQ(cell->Presses, presses);

  // Keys inside the lock: Enter moves on, and with a password verifies.
  answerer.Clear();
  form->edtID->end(false);
  QTest::keyClicks(form->edtID, QStringLiteral("x"));
  EXPECT_EQ(form->edtID->text(), QStringLiteral("adminx"));
  form->edtID->setText(QStringLiteral("zhang"));
  form->edtID->setFocus();
  QTest::keyClick(form->edtID, Qt::Key_Return);
  EXPECT_EQ(form->focusWidget(), form->edtPwd);
  QTest::keyClick(form->edtPwd, Qt::Key_Return);  // no password yet: moves on
  EXPECT_TRUE(form->isVisible());
  form->edtPwd->setText(QStringLiteral("pw1"));
  QTest::keyClick(form->edtPwd, Qt::Key_Return);
  DeleteLater();
  EXPECT_TRUE(form.isNull());
  EXPECT_EQ(LoginUserName, QStringLiteral("zhang"));

  // Unlocked: input reaches every window again.
  QTest::mouseClick(mainPress, Qt::LeftButton);
  EXPECT_EQ(mainPress->Presses, 1);
}

}  // namespace
