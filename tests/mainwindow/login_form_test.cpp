// The operator login window against the in-process server and its operator
// rules, on operators and fingerprints of the test's own: password login and its refusals, the shop check,
// the clock question, the change of password, the keyboard, and the fingerprint login through the simulated
// reader (both device kinds).
#include "serverlink/shared/login_form.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <map>

#include "appserver/login_throttle.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "devices/client_finger_verify_zk_form.h"
#include "devices/dp_finger_print_enroll.h"
#include "devices/dp_finger_print_reader.h"
#include "devices/zk_finger_engine.h"
#include "foundation/alert_window.h"
#include "foundation/app_info.h"
#include "foundation/shared/shared_routines.h"
#include "platform/ini_file.h"
#include "tests/foundation/routine_test_data.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

inline void PrintLoginText(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// All tests share one server, so SetUp() puts the operators, the login log, the stored login time,
// the device kind and the global operator values back to a known state. A test may change any of
// them without cleaning up.
class LoginFormTest : public TRoutineServerTest {
 protected:
  static void SetUpTestSuite() { StartServer({}); }
  void SetUp() override {
    TRoutineServerTest::SetUp();
    CurrentShopID = QStringLiteral("01");
    LoginUserName.clear();
    UserPopedom.clear();
    UserShopID.clear();
    // With the clock fixed at 09:00, the stored login time and the text of the clock question can
    // be compared exactly.
    SetRoutineClock([] { return At(2024, 3, 20, 9, 0); });
    // A successful login stores its time in this file. Emptying it keeps the time left by one test
    // from raising the clock question in the next.
    Ini().WriteString(QStringLiteral("LOGINTIME"), QStringLiteral("LastLoginDateTime"), QString());
    // The fingerprint tests use kinds 0 and 1. With 2 the password tests run without a reader, and
    // its absence leaves no error in the caption.
    SetDevice(2);
    Operators();
    Sql(QStringLiteral("DELETE FROM T_LOGINLOG"));
    SimulatedFingerReader()->Detach();
  }
  // The member window and the alert are freed while the server is still there; the base class is
  // torn down last, in reverse of SetUp().
  void TearDown() override {
    SimulatedFingerReader()->Detach();
    TClientFingerVerifyZKForm::FreeInstance();
    FreeAlert();
    SetRoutineClock({});
    TRoutineServerTest::TearDown();
  }

  static TIniFile Ini() { return TIniFile(FFixture->Folder() + QStringLiteral("/System.ini")); }
  // The login window takes the device kind from this file when it is created, so a test has to
  // call this before Shown().
  static void SetDevice(int kind) {
    Ini().WriteString(QStringLiteral("FingerPrints"), QStringLiteral("Device"), QString::number(kind));
  }
  // zhang (shop 01), li (no shop) and wang (shop 02); li and wang have
  // operator fingerprints. Failed tries are forgotten.
  static void Operators() {
    // The throttle counts failures across logins. Clearing it here lets a table of cases expect 0
    // or 1 for each case instead of a running total.
    FFixture->Server().Server().LoginThrottle().Clear();
    Sql(QStringLiteral(
        "DELETE FROM T_USER; DELETE FROM T_FINGERPLATE;"
        "INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGERPRINT, F_SHOPID) VALUES"
        " ('1', '用户授权', 'li', 'TL', '01'), ('2', '用户授权', 'wang', 'TW', '01')"));
    // The shop column drives the shop check: zhang fits shop 01, wang is refused there, and the
    // empty value of li fits any shop.
    const struct {
      const char *id, *name, *password, *popedom, *shop;
    } users[] = {
        {"1", "zhang", "pw1", "6606", "01"}, {"2", "li", "pw2", "66", ""}, {"3", "wang", "pw3", "6", "02"}};
    for (const auto& u : users) {
      QSqlQuery q = FFixture->Server().Database().Prepare(
          QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID) VALUES "
                         "(?, ?, ?, ?, ?)"));
      for (const char* v : {u.id, u.name}) q.addBindValue(QString::fromUtf8(v));
      // The values are bound by position, so these calls have to keep the order of the column
      // list: id, name, password hash, rights, shop.
      q.addBindValue(Hash(QString::fromUtf8(u.password)));
      // The rights are not stored as plain text: StoredRights() builds the value from the rights
      // and the operator's name. After a login, UserPopedom holds the plain value again, such as
      // 6606.
      q.addBindValue(StoredRights(QString::fromUtf8(u.popedom), QString::fromUtf8(u.name)));
      q.addBindValue(QString::fromUtf8(u.shop));
      TDatabase::Exec(q);
    }
  }
  // Hashing is slow on purpose: each password is hashed once.
  static QString Hash(const QString& password) {
    // The map is static and so outlives a single test. Operators() runs again for every case of
    // the tables below, and without the map each run would hash three passwords anew.
    static std::map<QString, QString> hashes;
    auto it = hashes.find(password);
    if (it == hashes.end()) it = hashes.emplace(password, HashPassword(password)).first;
    return it->second;
  }
  // Checks against the hash in the database, so it shows what the server really stored and not
  // what the window reported.
  static bool HasPassword(const char* user, const QString& password) {
    return VerifyPassword(password,
                          One(QStringLiteral("SELECT F_PASSWORD FROM T_USER WHERE F_USERNAME = '%1'")
                                  .arg(QString::fromUtf8(user))));
  }
  // The failed password checks the server counted.
  static QString Failures() { return QString::number(FFixture->Server().Server().LoginThrottle().FailureCount()); }
  // Gives all rows as one string, such as zhang/登录/01, with a semicolon between rows. COALESCE is
  // needed because joining a NULL shop would make the whole row NULL, and group_concat would then
  // leave it out unseen.
  static QString LogRows() {
    return One(QStringLiteral(
        "SELECT group_concat(F_USERNAME || '/' || F_OPERATION || '/' || COALESCE(F_SHOPID, '-'),"
        " ';') FROM T_LOGINLOG"));
  }

  // A login window, shown, with the given account typed in.
  static std::unique_ptr<TLoginForm> Shown(const QString& user = QString(), const QString& pwd = QString()) {
    auto form = std::make_unique<TLoginForm>();
    form->show();
    form->edtName->setText(user);
    form->edtPwd->setText(pwd);
    return form;
  }

  // Fills the operators' templates: identity, kind, template.
  static void Templates(std::initializer_list<std::vector<Variant>> rows) {
    FillTable(BaseDSSM->cdsFingerPrintsUser,
              {{"F_IDENTITYID", ftString, 50}, {"F_TYPE", ftString, 20}, {"F_FINGERPRINT", ftString, 0}},
              rows);
  }
  static Variant T(const char16_t* s) { return Variant(QString::fromUtf16(s)); }

 private:
  TKeptValues FKept{CurrentShopID, LoginUserName, UserShopID, UserPopedom};
};

// The typed name and password have spaces around them, yet the login succeeds and LoginUserName is
// the bare zhang, so both entries are trimmed.
TEST_F(LoginFormTest, PasswordLoginFillsTheOperatorAndWritesTheLog) {
  auto form = Shown(QStringLiteral("  zhang "), QStringLiteral(" pw1 "));
  EXPECT_EQ(LoginForm, form.get());
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"欢迎登录"));
  EXPECT_TRUE(form->windowFlags() & Qt::FramelessWindowHint);
  EXPECT_TRUE(form->windowFlags() & Qt::WindowStaysOnTopHint);
  EXPECT_EQ(form->height(), 264);
  EXPECT_FALSE(form->pnlPassword->isVisible());
  EXPECT_FALSE(form->imgLogin->pixmap().isNull());
  EXPECT_FALSE(form->imgPassword->pixmap().isNull());
  EXPECT_EQ(form->edtPwd->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->edtNPwd->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->edtUPwd->echoMode(), QLineEdit::Password);
  EXPECT_EQ(form->btnLogin->text(), QStringLiteral(u"登录"));
  // The widgets need object names equal to their member names, because the tests below identify
  // the focused field by its name.
  EXPECT_EQ(form->findChild<QPushButton*>(QStringLiteral("btnLogin")), form->btnLogin);
  EXPECT_FALSE(form->mask().isEmpty());
  EXPECT_FALSE(SaveScreenshot(form.get(), QStringLiteral("login")).isEmpty());

  form->btnLogin->click();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(Failures(), QStringLiteral("0"));
  EXPECT_EQ(LoginUserName, QStringLiteral("zhang"));
  EXPECT_EQ(UserPopedom, QStringLiteral("6606"));
  EXPECT_EQ(UserShopID, QStringLiteral("01"));
  // A login stores its own time, taken from the fixed clock; the next login is compared with it.
  EXPECT_EQ(TAppInfo().LastLoginDateTime(), QStringLiteral("2024-03-20 09:00:00"));
  EXPECT_EQ(LogRows(), QStringLiteral(u"zhang/登录/01"));
  // Just the first 16 characters are compared, so the seconds of the log entry are left open.
  EXPECT_EQ(One(QStringLiteral("SELECT F_DATETIME FROM T_LOGINLOG")).left(16),
            QStringLiteral("2024-03-20 09:00"));
  // Computer name and address differ from machine to machine, so the test checks the labels around
  // them and prints the whole remark on failure.
  const QString remark = One(QStringLiteral("SELECT F_REMARK FROM T_LOGINLOG"));
  EXPECT_TRUE(remark.startsWith(u"计算机名称:")) << remark.toStdString();
  EXPECT_TRUE(remark.contains(u" \\IP地址:")) << remark.toStdString();
  form.reset();
  EXPECT_EQ(LoginForm, nullptr);
}

// Each case breaks one condition of the login and checks the message, its icon, the field that
// gets the focus and whether the server counted a failure.
TEST_F(LoginFormTest, RefusalsKeepTheWindowOpen) {
  struct TCase {
    const char* name;
    QString user, pwd;
    QString message;
    unsigned icon;
    const char* focus;
    const char* failures;  // counted by the server: only a password it checked
  } cases[] = {
      {"no user", " ", "pw1", QStringLiteral(u"请输入用户名！"), MB::ICONINFORMATION, "edtName", "0"},
      {"no password", "zhang", "  ", QStringLiteral(u"请输入密码！"), MB::ICONINFORMATION, "edtPwd", "0"},
      {"wrong password", "zhang", "bad", QStringLiteral(u"登录失败!\r用户名或密码错误!"), MB::ICONERROR,
       "edtName", "1"},
      {"other shop", "wang", "pw3", QStringLiteral(u"您的账号属于[02店]\r不能在[01店]登录！"),
       MB::ICONINFORMATION, nullptr, "0"},
  };
  for (const TCase& c : cases) {
    // Resets the failure count between cases: the wrong password leaves 1, and the case after it
    // expects 0.
    Operators();
    TDialogAnswerer answerer;
    // The answer is queued before the login is tried, because the message box opens inside
    // btnLoginClick() and the call returns after it is answered.
    answerer.Answer(ID::OK);
    auto form = Shown(c.user, c.pwd);
    form->btnLoginClick();
    EXPECT_TRUE(form->isVisible()) << c.name;
    EXPECT_NE(form->result(), QDialog::Accepted) << c.name;
    EXPECT_EQ(answerer.Last().text, c.message) << c.name;
    EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"岚舟软件提示")) << c.name;
    EXPECT_EQ(answerer.Last().flags & MB::ICONMASK, c.icon) << c.name;
    // A null name means that the case makes no claim about the focus.
    if (c.focus) {
      EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.name;
    }
    EXPECT_EQ(Failures(), QString::fromLatin1(c.failures)) << c.name;
    // This also covers the operator of the other shop: his password is right, but the global name
    // must stay empty when the shop check refuses him.
    EXPECT_TRUE(LoginUserName.isEmpty()) << c.name;
  }
  // Checked once after all cases: SetUp() emptied the table, so a single row would mean that some
  // refused login was logged.
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_LOGINLOG")), QStringLiteral("0"));
}

// The log gets the shop where the login took place, 07, while UserShopID keeps the operator's own
// empty value.
TEST_F(LoginFormTest, AnAccountWithoutShopLogsInAtAnyShop) {
  CurrentShopID = QStringLiteral("07");
  auto form = Shown(QStringLiteral("li"), QStringLiteral("pw2"));
  form->btnLoginClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(LoginUserName, QStringLiteral("li"));
  EXPECT_TRUE(UserShopID.isEmpty());
  EXPECT_EQ(LogRows(), QStringLiteral(u"li/登录/07"));
}

TEST_F(LoginFormTest, ClockBehindTheLastLoginAsksFirst) {
  // One minute later than the fixed clock, which is enough to raise the question.
  Ini().WriteString(QStringLiteral("LOGINTIME"), QStringLiteral("LastLoginDateTime"),
                    QStringLiteral("2024-03-20 09:01:00"));
  {
    TDialogAnswerer answerer;
    answerer.Answer(ID::NO);
    // The wrong password is deliberate: had the server been asked despite the answer No, the
    // failure count would be 1 instead of 0.
    auto form = Shown(QStringLiteral("zhang"), QStringLiteral("bad"));
    form->btnLoginClick();
    EXPECT_EQ(answerer.Last().text,
              QStringLiteral(u"上次登录时间:2024-03-20 09:01:00\r本次登录时间:2024-03-20 09:00:00\r"
                             u"时间出现异常！建议检测系统时间。\r是否继续登陆？"));
    // The second button, No, is the default, so pressing Enter without reading does not continue
    // the login.
    EXPECT_EQ(answerer.Last().flags, unsigned(MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2));
    EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"岚舟软件提示"));
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(form->result(), QDialog::Rejected);
    EXPECT_EQ(Failures(), QStringLiteral("0"));  // the server was not asked
  }
  TDialogAnswerer answerer;
  answerer.Answer(ID::YES);
  auto form = Shown(QStringLiteral("zhang"), QStringLiteral("pw1"));
  form->btnLoginClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
  // After Yes the stored time moves back from 09:01 to 09:00, so the same clock will not raise the
  // question again at a later login.
  EXPECT_EQ(TAppInfo().LastLoginDateTime(), QStringLiteral("2024-03-20 09:00:00"));
}

TEST_F(LoginFormTest, KeyboardEnterMovesOnAndLogsInEscCloses) {
  {
    auto form = Shown(QStringLiteral("zhang"), QStringLiteral("pw1"));
    form->edtName->setFocus();
    // Enter in the name moves to the password and does not log in yet, even though both fields are
    // already filled.
    QTest::keyClick(form->edtName, Qt::Key_Return);
    EXPECT_EQ(form->focusWidget(), form->edtPwd);
    EXPECT_NE(form->result(), QDialog::Accepted);
    QTest::keyClick(form->edtPwd, Qt::Key_Return);
    EXPECT_EQ(form->result(), QDialog::Accepted);
    EXPECT_EQ(LoginUserName, QStringLiteral("zhang"));
  }
  {
    // Enter on a button presses it as well.
    auto form = Shown();
    QTest::keyClick(form->btnChange, Qt::Key_Return);
    EXPECT_TRUE(form->pnlPassword->isVisible());
  }
  auto form = Shown(QStringLiteral("zhang"), QStringLiteral("pw1"));
  // The key goes to the edit that has the text, so this also shows that Escape reaches the window
  // from inside a field.
  QTest::keyClick(form->edtName, Qt::Key_Escape);
  EXPECT_FALSE(form->isVisible());
  EXPECT_EQ(form->result(), QDialog::Rejected);
}

TEST_F(LoginFormTest, DraggingTheLoginPictureMovesTheWindow) {
  auto form = Shown();
  const QPoint start = form->frameGeometry().topLeft();
  const QPointF at(200, 240);
  // The window is moved by the change of the global position, so the events need consistent global
  // points and not just local ones.
  const QPointF global = QPointF(start) + at;
  // One event at a time: events of one device share its point.
  QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(form->imgLogin, &press);
  // The local point stays the same because the window follows the mouse. A move names no button as
  // its cause, but the left one has to be among those held down.
  QMouseEvent drag(QEvent::MouseMove, at, global + QPointF(30, 20), Qt::NoButton, Qt::LeftButton,
                   Qt::NoModifier);
  QApplication::sendEvent(form->imgLogin, &drag);
  QMouseEvent release(QEvent::MouseButtonRelease, at, global + QPointF(30, 20), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(form->imgLogin, &release);
  // The window must move by exactly the distance of the mouse, 30 to the right and 20 down, with
  // no jump at the press.
  EXPECT_EQ(form->frameGeometry().topLeft(), start + QPoint(30, 20));
}

// The panel adds 160 to the height of 264 and takes it away again. Cancel closes the panel but not
// the login window.
TEST_F(LoginFormTest, PasswordPanelShowsAndHides) {
  auto form = Shown();
  form->btnChange->click();
  EXPECT_TRUE(form->pnlPassword->isVisible());
  EXPECT_EQ(form->height(), 264 + 160);
  EXPECT_FALSE(SaveScreenshot(form.get(), QStringLiteral("login_password")).isEmpty());
  form->btnPwdCancel->click();
  EXPECT_FALSE(form->pnlPassword->isVisible());
  EXPECT_EQ(form->height(), 264);
  EXPECT_TRUE(form->isVisible());
}

// The window checks the entries in order: name, old password, new one, repeat, then equality and
// length. What passes goes to the server, which checks the old password. The case "six" has spaces
// around its entries and still succeeds, so they are trimmed first, and six characters are just
// enough where five are refused.
TEST_F(LoginFormTest, ChangeOfPasswordChecksTheEntriesAndAsksTheServer) {
  struct TCase {
    const char* name;
    QString user, old, fresh, repeat;
    QString message;
    unsigned icon;
    const char* focus;
    const char* stored;  // zhang's password afterwards
  } cases[] = {
      {"no user", "", "pw1", "abcdef", "abcdef", QStringLiteral(u"请输入用户名！"), MB::ICONINFORMATION,
       "edtName", "pw1"},
      {"no old", "zhang", " ", "abcdef", "abcdef", QStringLiteral(u"请输入原始密码！"), MB::ICONINFORMATION,
       "edtPwd", "pw1"},
      {"no new", "zhang", "pw1", "", "abcdef", QStringLiteral(u"请输入新密码！"), MB::ICONINFORMATION,
       "edtNPwd", "pw1"},
      {"no repeat", "zhang", "pw1", "abcdef", "", QStringLiteral(u"请输入验证密码！"), MB::ICONINFORMATION,
       "edtUPwd", "pw1"},
      {"differ", "zhang", "pw1", "abcdef", "abcdeg",
       QStringLiteral(u"两次密码输入不一样或密码长度小于6，请重新输入！"), MB::ICONERROR, "edtPwd", "pw1"},
      {"five", "zhang", "pw1", "abcde", "abcde",
       QStringLiteral(u"两次密码输入不一样或密码长度小于6，请重新输入！"), MB::ICONERROR, "edtPwd", "pw1"},
      {"six", " zhang", "pw1", "abcdef ", "abcdef", QStringLiteral(u"修改密码成功！"), MB::ICONINFORMATION,
       nullptr, "abcdef"},
      {"old wrong", "zhang", "bad", "abcdef", "abcdef", QStringLiteral(u"修改密码出错，请检查！\r"),
       MB::ICONERROR, "edtNPwd", "pw1"},
  };
  for (const TCase& c : cases) {
    // The case "six" really changes the password of zhang to abcdef, so the operators are written
    // anew for each case; the one after it expects pw1 again.
    Operators();
    TDialogAnswerer answerer;
    answerer.Answer(ID::OK);
    auto form = Shown(c.user, c.old);
    form->btnChange->click();
    form->edtNPwd->setText(c.fresh);
    form->edtUPwd->setText(c.repeat);
    form->btnSave->click();
    EXPECT_EQ(answerer.Last().text, c.message) << c.name;
    EXPECT_EQ(answerer.Last().caption, QStringLiteral(u"岚舟软件提示")) << c.name;
    EXPECT_EQ(answerer.Last().flags & MB::ICONMASK, c.icon) << c.name;
    if (c.focus) {
      EXPECT_EQ(form->focusWidget()->objectName(), QString::fromLatin1(c.focus)) << c.name;
    }
    // The stored password is checked in every case, so a refusal that showed the right message but
    // still saved would be noticed.
    EXPECT_TRUE(HasPassword("zhang", QString::fromLatin1(c.stored))) << c.name;
    // The window stays open after a successful change as well: changing the password is not a
    // login.
    EXPECT_TRUE(form->isVisible()) << c.name;
  }
  // Enter in the repeat saves as well.
  Operators();
  TDialogAnswerer answerer;
  answerer.Answer(ID::OK);
  auto form = Shown(QStringLiteral("li"), QStringLiteral("pw2"));
  form->btnChange->click();
  form->edtNPwd->setText(QStringLiteral("secret"));
  form->edtUPwd->setText(QStringLiteral("secret"));
  // This is the Enter key of the number pad; the other keyboard test uses the main Return key.
  QTest::keyClick(form->edtUPwd, Qt::Key_Enter);
  EXPECT_TRUE(HasPassword("li", QStringLiteral("secret")));
  EXPECT_EQ(answerer.Last().text, QStringLiteral(u"修改密码成功！"));
}

TEST_F(LoginFormTest, ReaderThatIsNotAttachedLeavesItsErrorInTheCaption) {
  // Kind 0 creates the reader directly, and SetUp() has detached the device. The constructor's
  // error must end up in the caption and not keep the window from opening.
  SetDevice(0);
  auto form = Shown();
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"欢迎登录 指纹仪未连接"));
  // The window works without fingerprints.
  form->edtName->setText(QStringLiteral("zhang"));
  form->edtPwd->setText(QStringLiteral("pw1"));
  form->btnLoginClick();
  EXPECT_EQ(form->result(), QDialog::Accepted);
}

// The stored template of a finger as the enrolment dialog gives it.
Variant Enrolled(const char* aFeatures) {
  // The hook is set before Execute(), because it has to act while the dialog is open: it enrols
  // the finger and accepts the dialog in place of a user.
  TDPFingerPrintEnroll::WhenShown() = [aFeatures](TDPEnrollForm& form) {
    form.Control()->Enroll(7, SimulatedTemplateBytes(QString::fromLatin1(aFeatures)));
    form.accept();
  };
  TDPFingerPrintEnroll enroll(nullptr);
  const bool ok = enroll.Execute(true);
  // The hook is static, so it is emptied again; otherwise it would enrol this finger in every
  // dialog opened later.
  TDPFingerPrintEnroll::WhenShown() = {};
  EXPECT_TRUE(ok);
  return Variant(enroll.FingerPrints()[size_t(TFinger::RightIndexFinger)]);
}

// With kind 0 the login window owns a reader and compares each capture with the stored templates
// itself. The captures go from no match, over an unknown operator and one of another shop, to a
// login that succeeds.
TEST_F(LoginFormTest, FingerprintLoginThroughTheReader) {
  SetDevice(0);
  SimulatedFingerReader()->Attach();
  // Stored enciphered, as enrolled; a plain text of the finger is no match.
  Templates({{T(u"wang"), T(u"用户授权"), Enrolled("TW")},
             {T(u"boss"), T(u"管理授权"), Enrolled("TL")},
             {T(u"ghost"), T(u"用户授权"), Enrolled("TG")},
             {T(u"zhang"), T(u"用户授权"), T(u"TL")},
             {T(u"li"), T(u"用户授权"), Enrolled("TL")}});
  auto form = Shown();
  EXPECT_EQ(form->windowTitle(), QStringLiteral(u"欢迎登录"));

  SimulatedFingerReader()->Touch();
  // The name field doubles as the status display while a finger is on the reader, and lifting the
  // finger empties it again.
  EXPECT_EQ(form->edtName->text(), QStringLiteral(u"指纹认证中..."));
  SimulatedFingerReader()->Lift();
  EXPECT_TRUE(form->edtName->text().isEmpty());

  // No match: the failure shows in red for the wait, then the edit is empty.
  const QColor normal = form->edtName->palette().color(QPalette::Text);
  QStringList during;
  QList<int> waits;
  // This hook stands in for the wait of 1000 ms. It keeps the test fast and lets it look at the
  // red text during the wait, which is gone once Capture() returns.
  form->FailureDelay = [&](int ms) {
    waits << ms;
    during << form->edtName->text();
    EXPECT_EQ(form->edtName->palette().color(QPalette::Text), QColor(Qt::red));
  };
  SimulatedFingerReader()->Capture(QStringLiteral("TX"));
  EXPECT_EQ(during, QStringList{QStringLiteral(u"指纹认证失败!")});
  EXPECT_EQ(waits, QList<int>{1000});
  EXPECT_TRUE(form->edtName->text().isEmpty());
  EXPECT_EQ(form->edtName->palette().color(QPalette::Text), normal);
  EXPECT_TRUE(LoginUserName.isEmpty());

  {
    TDialogAnswerer answerer;
    // Two answers are queued, one for each refused capture below. TG belongs to ghost, who has a
    // template but no row in T_USER; TW belongs to wang of shop 02.
    answerer.Answer(ID::OK).Answer(ID::OK);
    SimulatedFingerReader()->Capture(QStringLiteral("TG"));  // the server knows no such operator
    SimulatedFingerReader()->Capture(QStringLiteral("TW"));  // another shop
    EXPECT_EQ(answerer.Texts(),
              (QStringList{QStringLiteral(u"登录失败!\r指纹对应的用户不存在!"),
                           QStringLiteral(u"您的账号[wang]属于[02店]\r不能在[01店]登录！")}));
    // After both refusals the window is still open and still capturing, which the next capture
    // depends on.
    EXPECT_TRUE(form->isVisible());
  }

  // The worker's template of the same finger is not an operator's.
  SimulatedFingerReader()->Capture(QStringLiteral("TL"));
  // Three rows carry TL: boss is of the other kind and zhang has it as plain text, so the search
  // has to pass both and end at li.
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(LoginUserName, QStringLiteral("li"));
  EXPECT_EQ(UserPopedom, QStringLiteral("66"));
  EXPECT_EQ(LogRows(), QStringLiteral(u"li/指纹登录/01"));
}

// With kind 1 the login window has no reader of its own. It puts the templates into a cache and
// has the member fingerprint window search it, so a hit comes back as a record number. The
// templates are plain text here, not enrolled ones.
TEST_F(LoginFormTest, FingerprintLoginThroughTheMemberFingerprintWindow) {
  SetDevice(1);
  SimulatedFingerReader()->Attach();
  Templates({{T(u"zhang"), T(u"用户授权"), T(u"TZ")}, {T(u"li"), T(u"用户授权"), T(u"TL")}});
  auto form = Shown();
  // Instance() does not create a window, so a result other than null proves that the login window
  // did.
  TClientFingerVerifyZKForm* zk = TClientFingerVerifyZKForm::Instance();
  ASSERT_NE(zk, nullptr);
  EXPECT_TRUE(zk->NotClose());
  const int cache = form->FPCHandle();
  // li is the second row given to Templates(), so TL is found as record 2.
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(cache, QStringLiteral("TL")), 2);

  SimulatedFingerReader()->Capture(QStringLiteral("TQ"));  // none: nothing happens
  EXPECT_NE(form->result(), QDialog::Accepted);
  SimulatedFingerReader()->Capture(QStringLiteral("TL"));
  EXPECT_EQ(LoginUserName, QStringLiteral("li"));
  // The record number from the cache is used as the position in the data set: 2 leads to the
  // second row and so to li. If the two ever ran in different orders, the wrong operator would be
  // logged in.
  EXPECT_EQ(BaseDSSM->cdsFingerPrintsUser->RecNo(), 2);
  EXPECT_EQ(form->result(), QDialog::Accepted);
  EXPECT_EQ(LogRows(), QStringLiteral(u"li/指纹登录/01"));

  // Destroying the login window must end its search and free its cache, so the old handle answers
  // -1. The member window outlives it, which is why zk may still be used here; TearDown() frees
  // it.
  form.reset();
  EXPECT_FALSE(zk->NotClose());
  EXPECT_EQ(TZKFingerEngine::IdentificationInFPCacheDB(cache, QStringLiteral("TL")), -1);
}

}  // namespace
