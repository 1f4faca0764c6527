// Operator login on the server: hashed passwords, the same refusal for an
// unknown name and a wrong password, stopped operators, throttling after
// repeated failures (on a test clock), password changes, fingerprint logins
// and the login log row.
#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <QSqlQuery>

#include "appserver/program/demo_shop.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "tests/appserver/rule_call_fixture.h"

namespace {

// One login's answer as the tests compare it. The member order matters, because Login and Finger
// fill it by position: result, message, rights, shop. The result starts as false, so an answer
// left unfilled reads as a refusal.
struct TLoginAnswer {
  bool ok = false;
  QString message, popedom, shop;
};

// Fixture with two operators, one active and one stopped. Each test starts from these rows on its
// own parameter's database, and the tests add further rows where a case needs them.
class LoginRulesTest : public TRuleCallTest {
 protected:
  // The clock starts at a fixed moment, 2026-03-10 09:00. The throttling test moves the inherited
  // now forward by itself, so no test has to wait in real time.
  LoginRulesTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  // The base SetUp has to run first, since AddUser writes through the server it provides.
  void SetUp() override {
    TRuleCallTest::SetUp();
    AddUser("1", "张三", "pass123", "6060", "001", 0);
    AddUser("2", "停用", "pass123", "66", "", 1);
  }

  // Inserts an operator straight into the table, past the server's methods. The password is stored
  // as a hash, and the rights text is made together with the same name that goes into the row.
  void AddUser(const char* id, const char* name, const char* password, const char* popedom, const char* shop,
               int obsolete) {
    QSqlQuery q = server.Database().Prepare(
        "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, F_ISOBSOLETE, F_USEFULSTATE) "
        "VALUES (?, ?, ?, ?, ?, ?, ?)");
    const QString user = QString::fromUtf8(name);
    // The values are bound by position and must follow the column list. The obsolete flag is bound
    // twice, for F_ISOBSOLETE and F_USEFULSTATE, so 1 marks the operator stopped in both columns.
    for (const QVariant& v : {QVariant(id), QVariant(user), QVariant(HashPassword(password)),
                              QVariant(StoredRights(QString::fromUtf8(popedom), user)), QVariant(shop),
                              QVariant(obsolete), QVariant(obsolete)})
      q.addBindValue(v);
    TDatabase::Exec(q);
  }

  // Parameters 0 and 1 go in; 2 to 4 come back as message, rights and shop, and 5 is the method's
  // result. A refusal is therefore an ordinary answer with a message, not an exception.
  TLoginAnswer Login(const QString& user, const QString& password) {
    auto cmd = MakeCommand(*conn, "TUserRule.Login");
    Value(*cmd, 0)->SetWideString(user);
    Value(*cmd, 1)->SetWideString(password);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 5)->GetBoolean(), Value(*cmd, 2)->GetWideString(), Value(*cmd, 3)->GetWideString(),
            Value(*cmd, 4)->GetWideString()};
  }
  // There is one input fewer than in Login, so every output sits one place lower: message 1,
  // rights 2, shop 3, result 4.
  TLoginAnswer Finger(const QString& user) {
    auto cmd = MakeCommand(*conn, "TUserRule.LoginWithFingerPrint");
    Value(*cmd, 0)->SetWideString(user);
    cmd->ExecuteUpdate();
    return {Value(*cmd, 4)->GetBoolean(), Value(*cmd, 1)->GetWideString(), Value(*cmd, 2)->GetWideString(),
            Value(*cmd, 3)->GetWideString()};
  }
  // The new password goes before the old one, both here and in the method's parameters. Swapping
  // them would still compile.
  bool ChangePassword(const QString& user, const QString& newPassword, const QString& oldPassword) {
    auto cmd = MakeCommand(*conn, "TUserRule.UpdatePassword");
    Value(*cmd, 0)->SetWideString(user);
    Value(*cmd, 1)->SetWideString(newPassword);
    Value(*cmd, 2)->SetWideString(oldPassword);
    cmd->ExecuteUpdate();
    return Value(*cmd, 3)->GetBoolean();
  }
  // Reads the column directly, so a test can tell whether a refused change wrote anything. An
  // unknown name gives an empty string.
  QString StoredPassword(const QString& user) {
    QSqlQuery q = server.Database().Prepare("SELECT F_PASSWORD FROM T_USER WHERE F_USERNAME = ?");
    q.addBindValue(user);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toString() : QString();
  }
};

// The same password hashed twice must give two texts, which shows that a fresh salt goes into
// each, and both must still verify. The wrong passwords are one character short, empty and one
// character too long.
TEST(PasswordHash, SaltedAndVerified) {
  const QString a = HashPassword("密码123"), b = HashPassword("密码123");
  EXPECT_NE(a, b);
  EXPECT_TRUE(a.startsWith("pbkdf2-sha256$"));
  EXPECT_LE(a.size(), 100);  // T_USER.F_PASSWORD
  EXPECT_TRUE(VerifyPassword("密码123", a));
  EXPECT_TRUE(VerifyPassword("密码123", b));
  for (const char* wrong : {"密码12", "", "密码1234"}) EXPECT_FALSE(VerifyPassword(wrong, a)) << wrong;
  // Stored texts that are not hashes never match, not even themselves.
  for (const char* stored : {"", "pass123", "pbkdf2-sha256$0$AAAA$AAAA", "pbkdf2-sha256$1000$$"})
    EXPECT_FALSE(VerifyPassword(stored, stored)) << stored;
}

// The stored texts are standard PBKDF2-HMAC-SHA256: OpenSSL's own function
// gives the same hash, for passwords shorter and longer than a block.
TEST(PasswordHash, SameHashAsOpenSslsPbkdf2) {
  // Computes the expected hash with OpenSSL. The 32 bytes are the length of a SHA-256 digest, and
  // the call returns 1 on success. EXPECT is used because an ASSERT cannot stand in a lambda that
  // returns a value.
  auto reference = [](const QByteArray& password, const QByteArray& salt, int iterations) {
    QByteArray out(32, '\0');
    EXPECT_EQ(PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()),
                                reinterpret_cast<const unsigned char*>(salt.constData()), int(salt.size()), iterations,
                                EVP_sha256(), 32, reinterpret_cast<unsigned char*>(out.data())),
              1);
    return out;
  };
  const QByteArray salt = QByteArray::fromHex("00112233445566778899aabbccddeeff");
  // SHA-256 works on blocks of 64 bytes, and HMAC first hashes a key longer than that. So the list
  // has exactly 64 bytes, 65 with the added y, and 600, as each of the 200 characters takes three
  // bytes in UTF-8.
  const QString block(64, u'x');
  for (const QString& password : {QString(), QStringLiteral("pass123"), QStringLiteral("密码123"), block,
                                  block + u'y', QString(200, u'长')}) {
    for (int iterations : {1, 2, 4096}) {
      const QByteArray hash = reference(password.toUtf8(), salt, iterations);
      // Builds the stored form by hand: scheme, iterations, salt and hash, parted by dollar signs.
      // The last arg call fills both base64 texts in one pass.
      const QString stored = QStringLiteral("pbkdf2-sha256$%1$%2$%3")
                                 .arg(iterations)
                                 .arg(QString::fromLatin1(salt.toBase64()), QString::fromLatin1(hash.toBase64()));
      EXPECT_TRUE(VerifyPassword(password, stored)) << password.size() << " " << iterations;
      // One added character must break the match. For the empty password this compares "." with
      // the hash of nothing.
      EXPECT_FALSE(VerifyPassword(password + u'.', stored)) << password.size() << " " << iterations;
    }
  }
  // Base64 has no dollar sign, so the split gives exactly the four parts. The check of the size
  // must stop the test, because the parts are then read by index.
  const QStringList made = HashPassword(QStringLiteral("密码123")).split(u'$');
  ASSERT_EQ(made.size(), 4);
  // Pins the iteration count of newly made hashes. The reference below uses the same number with
  // the salt taken from the made text, so both must change together.
  EXPECT_EQ(made[1], "120000");
  EXPECT_EQ(QByteArray::fromBase64(made[3].toLatin1()),
            reference(QStringLiteral("密码123").toUtf8(), QByteArray::fromBase64(made[2].toLatin1()), 120000));
}

TEST_P(LoginRulesTest, LoginAnswersRightsAndShopOrOneRefusal) {
  const TLoginAnswer ok = Login("张三", "pass123");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.popedom, "6060");
  EXPECT_EQ(ok.shop, "001");
  const QString refusal = QStringLiteral("用户名或密码错误!");
  // Unknown name and wrong password look alike and give nothing away.
  for (const auto& [user, password] : std::vector<std::pair<QString, QString>>{
           {"张三", "pass12"}, {"李四", "pass123"}, {"", "pass123"}, {"张三", ""}, {"' OR '1'='1", "x"}}) {
    // No name collects five failures here: 张三 gets two, after a success. So the throttle's message
    // cannot take the place of the plain refusal.
    const TLoginAnswer r = Login(user, password);
    EXPECT_FALSE(r.ok) << user.toStdString();
    EXPECT_EQ(r.message, refusal);
    EXPECT_EQ(r.popedom, "");
  }
  // Only the right password tells that the operator is stopped. With a wrong one the answer is the
  // general refusal, so the operator's state is not shown to someone who lacks the password.
  const TLoginAnswer stopped = Login("停用", "pass123");
  EXPECT_FALSE(stopped.ok);
  EXPECT_EQ(stopped.message, "该用户已停用!");
  EXPECT_EQ(Login("停用", "wrong1").message, refusal);
}

TEST_P(LoginRulesTest, RepeatedFailuresRefuseTheNameForFiveMinutes) {
  const QString tooMany = QStringLiteral("密码错误次数过多,请稍后再试!");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(Login("张三", "bad").message, "用户名或密码错误!");
  // A success in between starts the count again.
  EXPECT_TRUE(Login("张三", "pass123").ok);
  // These five failures follow the success above. Had the earlier four still counted, the name
  // would have been refused after the first of them.
  for (int i = 0; i < 5; ++i) EXPECT_FALSE(Login("张三", "bad").ok);
  // Now even the right password is refused, and so is a password change.
  EXPECT_EQ(Login("张三", "pass123").message, tooMany);
  // The old password given is the right one, so this refusal comes from the throttle. It also
  // leaves the password as it was, which the login at the end relies on.
  EXPECT_FALSE(ChangePassword("张三", "newpass1", "pass123"));
  // Other names are not affected; unknown names are throttled alike.
  for (int i = 0; i < 5; ++i) Login("无名", "bad");
  // The sixth try gets the throttle's text just as a known name would, so the text does not tell
  // which names exist.
  EXPECT_EQ(Login("无名", "bad").message, tooMany);
  // Moves the clock to 299 seconds after the failures, still refused, and then to 300, where the
  // login works. The refused tries in between do not start the five minutes again.
  now = now.IncSecond(4 * 60 + 59);
  EXPECT_EQ(Login("张三", "pass123").message, tooMany);
  now = now.IncSecond(1);
  EXPECT_TRUE(Login("张三", "pass123").ok);
}

TEST_P(LoginRulesTest, PasswordChangeNeedsTheOldPassword) {
  const QString before = StoredPassword("张三");
  EXPECT_FALSE(ChangePassword("张三", "newpass1", "wrong"));
  EXPECT_FALSE(ChangePassword("李四", "newpass1", "pass123"));
  // Name and old password are right here, so it is the five-character new password that is
  // refused.
  EXPECT_FALSE(ChangePassword("张三", "short", "pass123"));
  EXPECT_FALSE(ChangePassword("停用", "newpass1", "pass123"));
  // Each hash has its own salt, so even writing the same password again would change the text.
  // Equal texts therefore show that none of the four refused calls wrote.
  EXPECT_EQ(StoredPassword("张三"), before);
  EXPECT_TRUE(ChangePassword("张三", "newpass1", "pass123"));
  EXPECT_NE(StoredPassword("张三"), before);
  EXPECT_FALSE(StoredPassword("张三").contains("newpass1"));
  EXPECT_FALSE(Login("张三", "pass123").ok);
  EXPECT_TRUE(Login("张三", "newpass1").ok);
}

TEST_P(LoginRulesTest, FingerprintLoginNeedsAnEnrolledOperatorFingerprint) {
  // Three enrolled rows: an active operator, a stopped one, and 李四 with another F_TYPE. 李四 is also
  // added as an active operator below, so the refusal must come from the type of the fingerprint.
  QSqlQuery q = server.Database().Prepare(
      "INSERT INTO T_FINGERPLATE (F_ID, F_TYPE, F_IDENTITYID, F_FINGERPRINT) VALUES "
      "('1', '用户授权', '张三', 'T'), ('2', '用户授权', '停用', 'T'), ('3', '管理授权', '李四', 'T')");
  TDatabase::Exec(q);
  AddUser("3", "李四", "pass123", "6", "", 0);
  const TLoginAnswer ok = Finger("张三");
  EXPECT_TRUE(ok.ok);
  EXPECT_EQ(ok.popedom, "6060");
  EXPECT_EQ(ok.shop, "001");
  EXPECT_EQ(Finger("停用").message, "该用户已停用!");
  for (const char* refused : {"李四", "王五", ""}) {
    const TLoginAnswer r = Finger(refused);
    EXPECT_FALSE(r.ok) << refused;
    EXPECT_EQ(r.message, "指纹对应的用户不存在!");
  }
  // Refused fingerprint logins count in the same throttle as passwords.
  for (int i = 0; i < 3; ++i) Finger("李四");  // with the one above, four
  // One refusal in the loop, three more and this wrong password make five. The fifth is still
  // answered with the ordinary text; the throttle shows from the next try on, for the fingerprint
  // and the password alike.
  EXPECT_EQ(Login("李四", "bad").message, "用户名或密码错误!");  // the fifth failure
  EXPECT_EQ(Finger("李四").message, "密码错误次数过多,请稍后再试!");
  EXPECT_EQ(Login("李四", "pass123").message, "密码错误次数过多,请稍后再试!");
}

TEST_P(LoginRulesTest, LoginLogTakesTheLoginWindowsRow) {
  TClientDataSet ds;
  ds.AddField("F_USERNAME", ftString, 50);
  ds.AddField("F_OPERATION", ftString, 150);
  ds.AddField("F_DATETIME", ftDateTime);
  ds.AddField("F_SHOPID", ftString, 10);
  ds.AddField("F_REMARK", ftString, 8000);
  ds.CreateDataSet();
  ds.Append();
  ds.FieldByName("F_USERNAME")->SetAsString("张三");
  ds.FieldByName("F_OPERATION")->SetAsString("登录");
  ds.FieldByName("F_DATETIME")->SetAsDateTime(now);
  ds.FieldByName("F_REMARK")->SetAsString("计算机名称:PC1 \\IP地址:127.0.0.1");
  ds.Post();  // no shop: left null
  auto cmd = MakeCommand(*conn, "TLoginLogRule.Save");
  // The delta holds the one inserted row, as the login window would send it.
  Value(*cmd, 0)->SetAsVariant(ds.Delta());
  cmd->ExecuteUpdate();
  ASSERT_EQ(Value(*cmd, 1)->GetInt32(), 0) << Value(*cmd, 2)->GetWideString().toStdString();
  QSqlQuery q = server.Database().Prepare("SELECT F_USERNAME, F_OPERATION, F_SHOPID, F_REMARK FROM T_LOGINLOG");
  TDatabase::Exec(q);
  ASSERT_TRUE(q.next());
  EXPECT_EQ(q.value(0).toString(), "张三");
  EXPECT_EQ(q.value(1).toString(), "登录");
  // The shop that was never set must arrive as null and not as an empty text.
  EXPECT_TRUE(q.value(2).isNull());
  EXPECT_EQ(q.value(3).toString(), "计算机名称:PC1 \\IP地址:127.0.0.1");
  EXPECT_FALSE(q.next());
}

TEST_P(LoginRulesTest, DemoShopOperatorsLogInAndTheShopIsMadeOnce) {
  // The first password is the administrator's and the second the cashier's. The logins below, one
  // of them with the other's password, would show a swap.
  const TDemoShopResult made = InitDemoShop(server.Database(), {"admin-pw", "cashier-pw"});
  ASSERT_TRUE(made.created) << made.message.toStdString();
  const TLoginAnswer cashier = Login("收银员", "cashier-pw");
  EXPECT_TRUE(cashier.ok);
  EXPECT_EQ(cashier.shop, "001");
  EXPECT_TRUE(Login("管理员", "admin-pw").ok);
  EXPECT_FALSE(Login("管理员", "cashier-pw").ok);
  // A table name cannot be bound as a value, so it is joined into the text. The -1 keeps a query
  // without a row apart from an empty table.
  auto count = [&](const char* table) {
    QSqlQuery q = server.Database().Prepare(QStringLiteral("SELECT COUNT(*) FROM ") + table);
    TDatabase::Exec(q);
    return q.next() ? q.value(0).toInt() : -1;
  };
  // The order matters: the checks below read index 1 as the rooms and index 2 as the workers.
  const char* tables[] = {"T_SHOP", "T_ROOM", "T_WORKER", "T_WORKERQUEUE", "T_GOODS", "T_USER", "T_COMPUTERLIST",
                          "T_WORKERQUEUEPARAMETER", "T_DAYLOCK"};
  std::vector<int> before;
  for (const char* t : tables) before.push_back(count(t));
  EXPECT_EQ(before[1], 26);  // twenty of the first shop, six of the second
  // the first shop's twelve at work, one who has left and the placeholders 男, 女 and 随意; the second's two
  EXPECT_EQ(before[2], 18);
  // The second call must report that it made nothing. The equal counts show that no row was added,
  // and the login afterwards that the cashier's password was not replaced by "y".
  EXPECT_FALSE(InitDemoShop(server.Database(), {"x", "y"}).created);
  for (std::size_t i = 0; i < std::size(tables); ++i) EXPECT_EQ(count(tables[i]), before[i]) << tables[i];
  EXPECT_TRUE(Login("收银员", "cashier-pw").ok);
}

INSTANTIATE_TEST_SUITE_P(Databases, LoginRulesTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // The suffix becomes part of the test's name, where GoogleTest accepts
                           // letters, digits and underscores.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

}  // namespace
