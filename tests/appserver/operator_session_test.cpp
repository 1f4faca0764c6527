// Operator sessions on the server: the guarded methods refused without a
// session or without their right (and nothing changed), an approval's loan
// good for one call, logout and the idle limit, a chain's second server
// taking the first one's session, rights changed by an administrator
// holding from the next call on every server, the session's end with the
// workstation's callback registration; an operator's fingerprint enrolled only
// after that operator's password or by an operator manager; the table of
// guarded methods, printed.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSqlQuery>
#include <QThread>
#include <algorithm>
#include <array>
#include <iostream>

#include "appserver/method_rights.h"
#include "appserver/operator_sessions.h"
#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "platform/data_packet.h"
#include "platform/dbx_connection.h"
#include "platform/dbx_error.h"
#include "platform/field.h"
#include "platform/server_method_wire.h"
#include "signatures/method_signature.h"
#include "tests/appserver/callback_inbox.h"
#include "tests/appserver/rule_call_fixture.h"
#include "tests/appserver/save_all_packet.h"

namespace {

// Builds a rights text of 310 places, one for each right, with right n at index n - 1. For {12,
// 277} the places 11 and 276 become '6' and the rest stay '0'. A number must lie between 1 and
// 310, or the index leaves the text.
QString OperatorRights(std::initializer_list<int> aRights) {
  QString s(310, u'0');
  for (int r : aRights) s[r - 1] = u'6';
  return s;
}

// The name serves as F_ID too. Rights are what the operator may do; grants go to F_AccreditValue
// and are what the operator may lend by an approval. The two are independent: the manager made in
// SetUp lends right 19 without holding it.
void AddOperator(TDatabase& db, const QString& name, const QString& password, const QString& rights,
             const QString& grants = QString()) {
  db.Exec(QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_AccreditValue, F_SHOPID, "
                         "F_ISOBSOLETE, F_USEFULSTATE) VALUES (?, ?, ?, ?, ?, '001', 0, 0)"),
          {name, name, HashPassword(password), StoredRights(rights, name), StoredRights(grants, name)});
}

// The administrator's save of the operator and role rows edit changed;
// the caller's session stays the caller's.
template <class F>
void SaveOperatorRows(TSQLConnection& conn, F&& edit) {
  // The session is kept apart from the connection, so it is put aside here and set again at the
  // end. Without that, the caller's next call would run in the administrator's session and its
  // check of a refusal would mean nothing.
  const QString mine = OperatorSession();
  TAppServerFixture::UseTestSession();
  auto read = MakeCommand(conn, QStringLiteral("TUserRule.GetAll"));
  read->Parameters()->GetParameterByOrdinal(0)->Value()->SetBoolean(true);
  read->ExecuteUpdate();
  TClientDataSet users;
  // The stored rows are loaded first, so that the delta holds just what edit changes and the save
  // touches no other operator.
  users.SetData(read->Parameters()->GetParameterByOrdinal(1)->Value()->AsVariant());
  edit(users);
  auto save = MakeCommand(conn, QStringLiteral("TUserRule.Save"));
  save->Parameters()->GetParameterByOrdinal(0)->Value()->SetAsVariant(users.Delta());
  save->Parameters()->GetParameterByOrdinal(1)->Value()->SetAsVariant(Variant::Null());
  save->ExecuteUpdate();
  // Rows that cannot be saved are reported in the error count, not by an exception, so the count
  // has to be checked here.
  EXPECT_EQ(save->Parameters()->GetParameterByOrdinal(2)->Value()->GetInt32(), 0);
  SetOperatorSession(mine);
}

// Changes one field of the row with this name. The ASSERT leaves just this function when the name
// is missing, which keeps the edit from falling on whatever row is current.
void Set(TClientDataSet& ds, const QString& user, const char* field, const QString& value) {
  ASSERT_TRUE(ds.Locate("F_USERNAME", Variant(user)));
  ds.Edit();
  ds.FieldByName(field)->SetAsString(value);
  ds.Post();
}

// Fixture with a manager and a cashier, and one helper for each server call the tests repeat. The
// helpers act in whatever session is current, so the order of Login, SetOperatorSession and the
// call under test decides what a test proves.
class OperatorSessionTest : public TRuleCallTest {
 protected:
  OperatorSessionTest() : TRuleCallTest(TDateTime::EncodeDateTime(2026, 3, 10, 9, 0, 0, 0)) {}

  void SetUp() override {
    TRuleCallTest::SetUp();
    // The manager holds 12 (managing operators) and 277 (enrolling fingerprints) and may lend 12
    // and 19. The cashier holds 3 and 277 and lends nothing. Many expected refusals below rest on
    // the cashier having no more than these two.
    AddOperator(server.Database(), QStringLiteral("店长"), QStringLiteral("boss-pw"), OperatorRights({12, 277}), OperatorRights({12, 19}));
    AddOperator(server.Database(), QStringLiteral("收银员"), QStringLiteral("cash-pw"), OperatorRights({3, 277}));
    server.Database().ReleaseThreadConnection();
  }

  // A method's Boolean result, after its out parameters.
  bool Result(const QString& method, std::initializer_list<Variant> in, int ordinal) {
    // The ordinal counts from zero over inputs and outputs together. Login has two inputs and
    // three outputs before its result, hence 5.
    auto cmd = Run(method, in);
    return Value(*cmd, ordinal)->GetBoolean();
  }
  // A successful login makes its session the one that later calls carry. A second login thus
  // replaces the first as the current session, which the tests use to change operators.
  bool Login(const QString& user, const QString& password) {
    return Result(QStringLiteral("TUserRule.Login"), {Variant(user), Variant(password)}, 5);
  }
  // Checks another operator's password without logging that operator in: the current session stays
  // the caller's. The fingerprint test uses this to admit an enrolment.
  bool CheckPassword(const QString& user, const QString& password) {
    return Result(QStringLiteral("TFingerPlateRule.CheckOperatorPassword"), {Variant(user), Variant(password)}, 3);
  }
  // Reads the hash from the table and not by a server method, so it works whatever session is
  // current, even none.
  QString StoredHash(const QString& user) {
    return server.Database()
        .Scalar(QStringLiteral("SELECT F_PASSWORD FROM T_USER WHERE F_USERNAME = ?"), {user})
        .toString();
  }
  // The refusal of a call, empty when it ran.
  template <class F>
  static QString Refusal(F&& call) {
    // Only TDBXError is turned into text; any other exception goes on and fails the test. An error
    // that a method reports in its output parameters is not seen here, so helpers that need it
    // read the count themselves.
    try {
      call();
    } catch (const TDBXError& e) {
      return e.Message();
    }
    return QString();
  }
  // When the call is allowed it really resets the password to ServerResetPassword(). A test that
  // logs the operator in afterwards must use that password.
  QString ResetRefusal(const QString& user) {
    return Refusal([&] { Run(QStringLiteral("TUserRule.ResetPassword"), {Variant(user)}); });
  }
  // Asks for an approval: user and password of the approver, the right to lend and a row to record
  // it, in parameters 0 to 4. The result in parameter 7 is false when the approver is refused. The
  // loan goes to the current session, not to the approver.
  bool Approve(const QString& user, const QString& password, int right) {
    TClientDataSet ds;
    ds.AddField("F_ID", ftString, 20);
    ds.AddField("F_DATETIME", ftDateTime);
    ds.AddField("F_USERID", ftString, 20);
    ds.AddField("F_USERNAME", ftString, 20);
    ds.AddField("F_ACCREDITTYPE", ftString, 20);
    ds.AddField("F_WORKERID", ftString, 50);
    ds.CreateDataSet();
    ds.Append();
    // The counter gives each approval row an F_ID of its own, so a test may ask for several.
    ds.FieldByName("F_ID")->SetAsString(QStringLiteral("A%1").arg(++FApprovals));
    ds.FieldByName("F_DATETIME")->SetAsDateTime(now);
    ds.FieldByName("F_USERID")->SetAsString(QStringLiteral("收银员"));
    ds.Post();
    auto cmd = MakeCommand(*conn, QStringLiteral("TTempAccreditRule.SaveChecked"));
    Value(*cmd, 0)->SetWideString(user);
    Value(*cmd, 1)->SetWideString(password);
    Value(*cmd, 2)->SetBoolean(false);
    Value(*cmd, 3)->SetInt32(right);
    Value(*cmd, 4)->SetAsVariant(ds.Delta());
    cmd->ExecuteUpdate();
    return Value(*cmd, 7)->GetBoolean();
  }
  // Saves one operator fingerprint row of aUser: the error count and text.
  std::pair<int, QString> EnrolFinger(const QString& aUser) {
    // Enrols one fingerprint as a row of the type 用户授权, the type the fingerprint login accepts for
    // operators. A refused enrolment comes back as a count of 1 with its text, while a call
    // without a session throws; callers have to expect the one or the other.
    TClientDataSet ds;
    for (const char* f : {"F_ID", "F_TYPE", "F_IDENTITYID", "F_FINGER", "F_SHOPID"}) ds.AddField(f, ftString, 50);
    ds.AddField("F_FINGERPRINT", ftMemo);
    ds.CreateDataSet();
    ds.Append();
    // A new F_ID for each try, so that a second enrolment of the same operator cannot fail merely
    // for a repeated key.
    ds.FieldByName("F_ID")->SetAsString(QStringLiteral("FP%1").arg(++FFingers));
    ds.FieldByName("F_TYPE")->SetAsString(QStringLiteral("用户授权"));
    ds.FieldByName("F_IDENTITYID")->SetAsString(aUser);
    ds.FieldByName("F_FINGER")->SetAsString(QStringLiteral("右手食指"));
    ds.FieldByName("F_FINGERPRINT")->SetAsString(QStringLiteral("template"));
    ds.FieldByName("F_SHOPID")->SetAsString(QStringLiteral("001"));
    ds.Post();
    auto cmd = MakeCommand(*conn, QStringLiteral("TFingerPlateRule.Save"));
    Value(*cmd, 0)->SetAsVariant(ds.Delta());
    cmd->ExecuteUpdate();
    return {Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  }
  template <class F>
  void SaveOperators(F&& edit) {
    SaveOperatorRows(*conn, edit);
  }
  bool FingerLogin(const QString& user) {
    return Result(QStringLiteral("TUserRule.LoginWithFingerPrint"), {Variant(user)}, 4);
  }
  // Counts the stored fingerprints directly, to show that a refused enrolment left no row.
  int Fingers() { return server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_FINGERPLATE")).toInt(); }

 private:
  // Counters behind the row ids above. They start anew with each test, as GoogleTest makes a new
  // fixture object for each.
  int FApprovals = 0;
  int FFingers = 0;
};

TEST_P(OperatorSessionTest, GuardedMethodsNeedASessionWithTheirRight) {
  // Both hashes are taken before any call. A reset writes a new hash, so comparing with these
  // tells whether a refused reset touched the row.
  const QString bossHash = StoredHash(QStringLiteral("店长")), cashierHash = StoredHash(QStringLiteral("收银员"));
  // The workstation's DataSnap credentials alone: an operator method and a
  // money method refused, nothing changed.
  SetOperatorSession(QString());
  EXPECT_EQ(ResetRefusal(QStringLiteral("收银员")), NoSessionText);
  EXPECT_EQ(Refusal([&] { Run(QStringLiteral("TSupplementRule.UpDateSupplementType"), {Variant("S1"), Variant("1")}); }),
            NoSessionText);
  SetOperatorSession(QStringLiteral("0123456789abcdef"));  // a guess
  EXPECT_EQ(ResetRefusal(QStringLiteral("收银员")), NoSessionText);
  EXPECT_EQ(StoredHash(QStringLiteral("收银员")), cashierHash);

  // The cashier's session lacks the right to manage operators.
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Kept for the end of the test, where the table of sessions is searched for this very text.
  const QString cashierSession = OperatorSession();
  EXPECT_EQ(cashierSession.size(), 64);
  EXPECT_NE(cashierSession, TAppServerFixture::TestSession());
  // The session is valid now, so the refusal changes from the missing session to the missing
  // right, and its text names right 12.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));
  EXPECT_EQ(StoredHash(QStringLiteral("店长")), bossHash);
  // An approval lends it for one call; a refused approval lends nothing.
  EXPECT_FALSE(Approve(QStringLiteral("店长"), QStringLiteral("wrong"), 12));
  // The failed approval must leave the cashier exactly as before, with the same refusal.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));
  ASSERT_TRUE(Approve(QStringLiteral("店长"), QStringLiteral("boss-pw"), 12));
  // The reset runs with the loan, and the changed hash shows it took effect. The next reset is
  // refused again, since the one call used the loan up.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), QString());
  EXPECT_NE(StoredHash(QStringLiteral("店长")), bossHash);
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));

  // Logout ends the session; the manager's own login carries the right.
  EXPECT_TRUE(Bool(QStringLiteral("TUserRule.Logout"), {}));
  EXPECT_EQ(ResetRefusal(QStringLiteral("收银员")), NoSessionText);
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The manager's password is no longer boss-pw: the reset above replaced it. This login also
  // takes the place of the cashier's as the current session.
  ASSERT_TRUE(Login(QStringLiteral("店长"), ServerResetPassword()));
  EXPECT_EQ(ResetRefusal(QStringLiteral("收银员")), QString());
  EXPECT_NE(StoredHash(QStringLiteral("收银员")), cashierHash);
  // Stopping an operator ends the operator's sessions.
  ASSERT_TRUE(Login(QStringLiteral("收银员"), ServerResetPassword()));
  // The cashier's new session is kept aside while the administrator's session saves the change.
  const QString stopped = OperatorSession();
  TAppServerFixture::UseTestSession();
  auto users = Rows(QStringLiteral("TUserRule.GetAll"), {Variant(true)});
  ASSERT_TRUE(users->Locate("F_USERNAME", Variant("收银员")));
  users->Edit();
  // F_USEFULSTATE 1 marks an operator as stopped. The row is found by name, changed and sent as a
  // delta, as the operators' window would do it.
  users->FieldByName("F_USEFULSTATE")->SetAsInteger(1);
  users->Post();
  auto save = MakeCommand(*conn, QStringLiteral("TUserRule.Save"));
  Value(*save, 0)->SetAsVariant(users->Delta());
  Value(*save, 1)->SetAsVariant(Variant::Null());
  save->ExecuteUpdate();
  ASSERT_EQ(Value(*save, 2)->GetInt32(), 0) << Value(*save, 3)->GetWideString().toStdString();
  // The stopped operator's session is made current again. The expected text is the one for no
  // session, not the one for a missing right, which shows that the session itself has ended.
  SetOperatorSession(stopped);
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), NoSessionText);
  // Tokens are kept as digests only.
  EXPECT_EQ(server.Database()
                .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_OPERATORSESSION WHERE F_TOKEN = ?"), {cashierSession})
                .toInt(),
            0);
}

// An administrator's change of an operator's or a role's rights holds
// from the operator's next call; a rename keeps the operator logged in.
TEST_P(OperatorSessionTest, ChangedRightsHoldFromTheNextCall) {
  const QString cashier = QStringLiteral("收银员"), role = QStringLiteral("前台");
  // A role is a row of T_USER too, told apart by F_USEFULSTATE 2. It starts with right 3 alone, so
  // it lacks right 12 at first.
  server.Database().Exec(QStringLiteral("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_SHOPID, "
                                        "F_ISOBSOLETE, F_USEFULSTATE) VALUES ('R1', ?, 'role', ?, '001', 0, 2)"),
                         {role, StoredRights(OperatorRights({3}), role)});
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(cashier, QStringLiteral("cash-pw")));
  // The starting point: the cashier is logged in and lacks right 12. No login follows in this
  // test, so each later change of the answer comes from the saved rows.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));
  // Granted to the operator.
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, cashier, "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 12}), cashier));
  });
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), QString());
  // Withdrawn by a role without it, then granted to the role.
  SaveOperators([&](TClientDataSet& ds) { Set(ds, cashier, "F_ROLENAME", role); });
  // The cashier's own row still holds right 12. Being refused shows that the role's rights take
  // the place of the operator's own and are not added to them.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, role, "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 12}), role));
  });
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), QString());
  // Renamed: still logged in, with the role's rights.
  const QString mine = OperatorSession();
  TAppServerFixture::UseTestSession();
  // The rename is made in the administrator's session, and the cashier's session is then set again
  // unchanged. The same token must still lead to the renamed operator.
  EXPECT_TRUE(Result(QStringLiteral("TUserRule.UpdateUserName"), {Variant(cashier), Variant("收银甲")}, 3));
  SetOperatorSession(mine);
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), QString());
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, role, "F_POPEDOMVALUE", StoredRights(OperatorRights({3}), role));
  });
  // Taking the right from the role still reaches the renamed operator, so the tie to the role has
  // come through the rename as well.
  EXPECT_EQ(ResetRefusal(QStringLiteral("店长")), MissingRightText(12));
}

// Money methods need the rights of the windows that call them; one that
// serves two windows takes either right, and a recharge packet that
// carries a new recharge, a reversal or a card return needs that action's
// right, which an approval may lend once. A refused call saves nothing.
TEST_P(OperatorSessionTest, MoneyActionsNeedTheirWindowsRights) {
  using namespace save_all_packet;
  // Builds a recharge row whose F_SUPPLEMENTTYPE is given, since that text is one of the things
  // the server uses to tell the action.
  auto recharge = [](const char* type) {
    return Inserted({{{"F_ID", Variant("S9")}, {"F_CLIENTID", Variant("M1")}, {"F_SHOPID", Variant("001")},
                      {"F_SUPPLEMENTTYPE", Variant(type)}}});
  };
  // Sends a packet as the first parameter and returns the refusal. An empty result means the guard
  // let the call through; the counts below show what was stored.
  auto save = [&](const char* method, const Variant& packet) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(packet);
      cmd->ExecuteUpdate();
    });
  };
  const Variant reversal = SaveAllPacket({{"T_SUPPLEMENT", recharge("反充值")}});
  // Both rows are typed as ordinary recharges. What makes the server ask for right 19 is the
  // T_ARREARAGE1 row sent with them.
  const Variant reversalEntries = SaveAllPacket({{"T_ARREARAGE1", recharge("充值")}, {"T_SUPPLEMENT", recharge("充值")}});
  // Typed as an ordinary recharge too, but F_UNSUPPLEMENTID names another one. The server must ask
  // for the reversal's right by that field and not trust the type alone.
  const Variant reversing = SaveAllPacket({{"T_SUPPLEMENT", Inserted({{{"F_ID", Variant("S9")},
                                                                       {"F_SUPPLEMENTTYPE", Variant("充值")},
                                                                       {"F_UNSUPPLEMENTID", Variant("S1")}}})}});
  const Variant cardReturn = SaveAllPacket({{"T_SUPPLEMENT", recharge("退卡返现")}});
  const Variant plain = SaveAllPacket({{"T_SUPPLEMENT", recharge("充值")}});
  // A saved recharge, or its payment row, paid or typed otherwise.
  auto changed = [](const char* column, const char* before, const char* after) {
    // Makes the delta of a changed row. Merging the change log turns the appended record into the
    // original, so the edit after it is sent as an update. Without the merge the row would go out
    // as an insert and need another right.
    TClientDataSet ds;
    ds.AddField("F_ID", ftWideString, 20);
    ds.AddField(column, ftWideString, 50);
    ds.CreateDataSet();
    ds.AppendRecord({Variant("S1"), Variant(before)});
    ds.MergeChangeLog();
    ds.Edit();
    ds.FieldByName(column)->SetAsString(QString::fromUtf8(after));
    ds.Post();
    return ds.Delta();
  };
  const Variant payType = SaveAllPacket({{"T_SUPPLEMENT", changed("F_TYPE", "现金", "银行卡")}});
  const Variant rechargeType = SaveAllPacket({{"T_SUPPLEMENT", changed("F_SUPPLEMENTTYPE", "续充", "新增")}});
  const Variant paymentRow = SaveAllPacket({{"T_SUPPLEMENTPAYMENT", changed("F_TYPE", "现金", "银行卡")}});
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The rights expected of the cashier's calls. One method appears with four different rights,
  // because the packet decides which is needed: 19 for a reversal, 252 for a card return, 9 for a
  // new recharge and 207 for a change of a saved one.
  const struct {
    const char* method;
    Variant packet;
    int right;
  } refused[] = {
      {"TSupplementRule.SaveByAllDelta", reversal, 19},
      {"TSupplementRule.SaveByAllDelta", reversalEntries, 19},
      {"TSupplementRule.SaveByAllDelta", reversing, 19},
      {"TSupplementRule.SaveByAllDelta", cardReturn, 252},
      {"TSupplementRule.SaveByAllDelta", plain, 9},
      {"TSupplementRule.SaveByAllDelta", payType, 207},
      {"TSupplementRule.SaveByAllDelta", rechargeType, 207},
      {"TSupplementRule.SaveByAllDelta", paymentRow, 207},
      {"TCardChangeRule.Save", Variant::Null(), 117},
      {"TBatchMemberSupplementRule.SaveByAllDelta", Variant::Null(), 7},
  };
  // The batch recharge answers with right 7, although right 9 opens it as well: when both are
  // missing, the text names the first.
  for (const auto& c : refused) EXPECT_EQ(save(c.method, c.packet), MissingRightText(c.right)) << c.method;
  // None of the refused packets may have left a recharge behind.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  // The shares of a saved recharge change without a right of their own.
  EXPECT_FALSE(save("TSupplementRule.SaveByAllDelta",
                    SaveAllPacket({{"T_SUPPLEMENTWORKER", changed("F_WORKERID", "W1", "W2")}}))
                   .contains(QStringLiteral("没有该权限")));
  // An approval of the reversal admits one.
  ASSERT_TRUE(Approve(QStringLiteral("店长"), QStringLiteral("boss-pw"), 19));
  // The loan is for right 19. A call that needs 252 is refused and does not use it up, so the
  // reversal on the next line still succeeds, and the one after that is refused.
  EXPECT_EQ(save("TSupplementRule.SaveByAllDelta", cardReturn), MissingRightText(252));
  EXPECT_EQ(save("TSupplementRule.SaveByAllDelta", reversal), QString());
  EXPECT_EQ(save("TSupplementRule.SaveByAllDelta", reversal), MissingRightText(19));
  // The batch window opens with right 7 or right 9; right 9 takes a new
  // recharge but not a reversal.
  SaveOperators([&](TClientDataSet& ds) {
    // The new rights replace the old text whole, so right 3 has to be repeated to be kept.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 9}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(save("TBatchMemberSupplementRule.SaveByAllDelta", Variant::Null()), QString());
  EXPECT_EQ(save("TSupplementRule.SaveByAllDelta", plain), QString());
  EXPECT_EQ(save("TSupplementRule.SaveByAllDelta", reversal), MissingRightText(19));
}

// The shop's own query reads any table: only an operator holding the
// window's right runs it.
TEST_P(OperatorSessionTest, TheCustomQueryNeedsItsWindowsRight) {
  // The SQL text goes in as the third parameter. It names T_USER, to show that the guard does not
  // depend on which table is read.
  auto query = [&] {
    return Refusal([&] {
      Run(QStringLiteral("TCustomBrowseRule.GetData"),
          {Variant(""), Variant(""), Variant("SELECT F_USERNAME FROM T_USER"), Variant(false)});
    });
  };
  SetOperatorSession(QString());
  EXPECT_EQ(query(), NoSessionText);
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Being logged in is not enough here: the cashier lacks right 142, and the refusal says so.
  EXPECT_EQ(query(), MissingRightText(142));
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 142}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(query(), QString());
}

// Vouchers are a logged-in operator's to save; deleting one takes the
// voucher list's right.
TEST_P(OperatorSessionTest, VouchersNeedASessionAndTheirDeletionItsRight) {
  // The test stores no voucher T1, so an empty refusal says that the call was admitted, not that a
  // row was removed.
  const auto remove = [&] { return Refusal([&] { Run(QStringLiteral("TTicketRule.DeleteByID"), {Variant("T1")}); }); };
  SetOperatorSession(QString());
  EXPECT_EQ(Refusal([&] {
              auto cmd = MakeCommand(*conn, QStringLiteral("TTicketRule.Save"));
              Value(*cmd, 0)->SetAsVariant(Variant::Null());
              cmd->ExecuteUpdate();
            }),
            NoSessionText);
  EXPECT_EQ(remove(), NoSessionText);
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // A session is enough to save a voucher, but deleting one asks for right 147.
  EXPECT_EQ(remove(), MissingRightText(147));
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 147}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(remove(), QString());
}

// A member card's state changes with the right of its command: stopping
// it, restoring it, cancelling it; the consumption-card twin alike; the
// inner card id and the card keys with the rights of their windows.
TEST_P(OperatorSessionTest, CardStateChangesNeedTheirCommandsRights) {
  server.Database().Exec(QStringLiteral(u"INSERT INTO T_CLIENT (F_ID, F_NAME, F_STATE) VALUES ('M7', '张三', '正常')"));
  // The state asked for goes in as the second parameter. A null packet and an empty text fill the
  // parameters 2 and 4.
  auto change = [&](const char* method, const QString& state) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetWideString(QStringLiteral("M7"));
      Value(*cmd, 1)->SetWideString(state);
      Value(*cmd, 2)->SetAsVariant(Variant::Null());
      Value(*cmd, 4)->SetWideString(QString());
      cmd->ExecuteUpdate();
    });
  };
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The same method needs a different right for each state: 186 to stop, 115 to restore and 251 to
  // cancel. The member's state is 正常 already, and asking for 正常 is still refused, so the guard
  // goes by the state asked for and not by whether it changes.
  for (const char* method : {"TClientRule.UpdateClientState", "TClientRule.UpdateClientStateWithExpenseCard"}) {
    EXPECT_EQ(change(method, QStringLiteral(u"停用")), MissingRightText(186)) << method;
    EXPECT_EQ(change(method, QStringLiteral(u"正常")), MissingRightText(115)) << method;
    EXPECT_EQ(change(method, QStringLiteral(u"注销")), MissingRightText(251)) << method;
  }
  // Six refused calls later the member still has the state it was stored with.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'M7'")).toString(),
            QStringLiteral(u"正常"));
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 186}), QStringLiteral("收银员")));
  });
  // With right 186 the stop goes through and is stored. Restoring the card on the line after is
  // refused still, as the right to stop does not include it.
  EXPECT_EQ(change("TClientRule.UpdateClientState", QStringLiteral(u"停用")), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'M7'")).toString(),
            QStringLiteral(u"停用"));
  EXPECT_EQ(change("TClientRule.UpdateClientState", QStringLiteral(u"正常")), MissingRightText(115));
  // The inner card id and the import of card keys, with their windows' rights.
  EXPECT_EQ(Refusal([&] { Run(QStringLiteral("TClientRule.UpdateInternalCardID"), {Variant("M7"), Variant("A1")}); }),
            MissingRightText(160));
  EXPECT_EQ(Refusal([&] { Run(QStringLiteral("TClientRule.UpdateAllInternalID"), {Variant("M7"), Variant("A1")}); }),
            MissingRightText(160));
  EXPECT_EQ(Refusal([&] {
              Run(QStringLiteral("TCardMangerRule.AddCardPassWord"),
                  {Variant("K1"), Variant("0123456789ABCDEF0123456789ABCDEF"), Variant("001"), Variant("D1"), Variant("")});
            }),
            MissingRightText(263));
  // The refused import must not have stored the key it carried.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CARDPASSWORD")).toInt(), 0);
}

// The locks of hand tags and bills need right 270 on the server as in
// their windows, and a bill's prepayments a logged-in operator; a refused
// call changes nothing.
TEST_P(OperatorSessionTest, LocksAndPrepaymentsNeedTheirRights) {
  // The bill starts with F_ISLOCKING 0 and F_RecieveLockingState 1. The lock calls must change
  // both columns, so neither can end right by chance.
  server.Database().Exec(QStringLiteral(
      u"INSERT INTO T_RECEIVE (F_ID, F_DATETIME, F_SHOPID, F_HANDBRANDID, F_USERID, F_ISLOCKING, F_RecieveLockingState) "
      u"VALUES ('R7', '2026-03-10 08:00:00', '001', 'H7', '收银员', 0, 1)"));
  // Joins the two lock columns into one text, so that one comparison covers both: "0/1" before and
  // "1/0" after.
  const auto state = [&] {
    return server.Database()
        .Scalar(QStringLiteral("SELECT F_ISLOCKING || '/' || F_RecieveLockingState FROM T_RECEIVE WHERE F_ID = 'R7'"))
        .toString();
  };
  // A prepayment of 50 in cash for the bill R7, sent as one inserted row.
  const auto prepay = [&] {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TReceiveRule.SaveReceivePrepay"));
      Value(*cmd, 0)->SetAsVariant(save_all_packet::Inserted(
          {{{"F_ID", Variant("P7")}, {"F_RECEIVEID", Variant("R7")}, {"F_TYPE", Variant("0")},
            {"F_PAYMENTTYPE", Variant("现金")}, {"F_GATHERING", Variant(Currency(50))}}}));
      cmd->ExecuteUpdate();
    });
  };
  // Makes the three lock calls in this order and collects their refusals: lock the hand tag,
  // cancel the bill's lock, reset it. The order is kept because a braced list is evaluated from
  // left to right.
  const auto locks = [&] {
    return QStringList{
        Refusal([&] { Run(QStringLiteral("TReceiveRule.SetHandBrandLockingState"), {Variant("H7"), Variant(true)}); }),
        Refusal([&] { Run(QStringLiteral("TReceiveRule.CancelReceiveTimingMoneyOutnumberLocking"), {Variant("R7")}); }),
        Refusal([&] { Run(QStringLiteral("TReceiveRule.ResetReceiveTimingMoneyOutnumberLocking"), {Variant("R7")}); })};
  };
  SetOperatorSession(QString());
  EXPECT_EQ(prepay(), NoSessionText);
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVEPREPAY")).toInt(), 0);
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Three equal texts are expected, one for each call, and the state after them is the starting
  // one.
  EXPECT_EQ(locks(), QStringList(3, MissingRightText(270)));
  EXPECT_EQ(state(), QStringLiteral("0/1"));
  // The same cashier who is refused the locks may save a prepayment; for that a session is enough.
  EXPECT_EQ(prepay(), QString());
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 270}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(locks(), QStringList(3, QString()));
  // The hand tag's call has set F_ISLOCKING to 1, and the bill's two calls leave
  // F_RecieveLockingState at 0.
  EXPECT_EQ(state(), QStringLiteral("1/0"));
}

// Stock notes and transfers need their windows' rights on the server too:
// entering lines the editor's, deleting them the list's; the checkout's
// take-out only a logged-in operator.
TEST_P(OperatorSessionTest, StockNotesAndTransfersNeedTheirWindowsRights) {
  using namespace save_all_packet;
  // One new line, serving for several kinds of note and for transfers. The guard looks at what the
  // delta does, so the same row can be sent for each.
  const Variant line = Inserted({{{"F_AUTOID", Variant(-1)}, {"F_GOODSID", Variant("G1")}}});
  const Variant gone = [] {
    TClientDataSet ds;
    ds.AddField("F_AUTOID", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(7)});
    ds.MergeChangeLog();
    ds.First();
    ds.Delete();
    return ds.Delta();
  }();
  // The kind of note goes in as text and the lines as a packet under their table's name. Both are
  // parameters, since the kind chooses the pair of rights and the delta one of the two.
  auto note = [&](const char* kind, const char* lines, const Variant& delta) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TStockInDetailRule.SaveByAllDelta"));
      Value(*cmd, 0)->SetWideString(QString::fromLatin1(kind));
      Value(*cmd, 1)->SetAsVariant(SaveAllPacket({{QString::fromLatin1(lines), delta}}));
      cmd->ExecuteUpdate();
    });
  };
  // The transfer's method takes the delta and two further packets, sent as null here.
  auto transfer = [&](const Variant& delta) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TAttemperRule.Save"));
      Value(*cmd, 0)->SetAsVariant(delta);
      Value(*cmd, 1)->SetAsVariant(Variant::Null());
      Value(*cmd, 2)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  EXPECT_EQ(note("STOCKINDETAIL", "T_STOCKINDETAIL", line), MissingRightText(44));
  // The kind is written in small letters on purpose: it must lead to the same right as the
  // capitals do.
  EXPECT_EQ(note("stockindetail", "T_STOCKINDETAIL", gone), MissingRightText(45));
  EXPECT_EQ(note("ADJUSTDETAIL", "T_ADJUSTDETAIL", line), MissingRightText(50));
  EXPECT_EQ(note("ADJUSTDETAIL", "T_ADJUSTDETAIL", gone), MissingRightText(51));
  EXPECT_EQ(transfer(line), MissingRightText(86));
  EXPECT_EQ(transfer(gone), MissingRightText(88));
  // Deleting by number has no delta to look at. The kind alone gives the right, and it is the same
  // 45 as for the deletion sent in a packet.
  EXPECT_EQ(Refusal([&] {
              auto cmd = MakeCommand(*conn, QStringLiteral("TStockInDetailRule.DeleteByAutoID"));
              Value(*cmd, 0)->SetWideString(QStringLiteral("STOCKINDETAIL"));
              Value(*cmd, 1)->SetInt32(7);
              cmd->ExecuteUpdate();
            }),
            MissingRightText(45));
  EXPECT_EQ(Refusal([&] {
              auto cmd = MakeCommand(*conn, QStringLiteral("TStorageRule.DeleteByAutoID"));
              Value(*cmd, 0)->SetInt32(7);
              Value(*cmd, 1)->SetBoolean(false);
              cmd->ExecuteUpdate();
            }),
            MissingRightText(66));
  // The month-end closing, the depots and a supplier's deletion need their
  // windows' rights too.
  auto packet = [&](const char* method) {
    // A null packet is enough for these, because the missing right is reported whatever the packet
    // holds.
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  EXPECT_EQ(packet("TMonthRule.SaveMonthFinished"), MissingRightText(13));
  EXPECT_EQ(packet("TDepotRule.Save"), MissingRightText(11));
  EXPECT_EQ(Refusal([&] {
              auto cmd = MakeCommand(*conn, QStringLiteral("TSupplierRule.DeleteByID"));
              Value(*cmd, 0)->SetInt32(7);
              cmd->ExecuteUpdate();
            }),
            MissingRightText(133));
  // A supplier's save needs the right of adding or of changing, by its
  // delta; the clearing of stock notes, kind by kind, that of the clearing.
  const Variant supplier = Inserted({{{"F_AUTOID", Variant(900)}, {"F_NAME", Variant("S")}, {"F_ISSTOP", Variant(0)}}});
  // The change of a stored supplier, made in the same way as the deletion above: append, merge,
  // then edit.
  const Variant supplierChanged = [] {
    TClientDataSet ds;
    ds.AddField("F_AUTOID", ftInteger);
    ds.AddField("F_NAME", ftWideString, 50);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(900), Variant("S")});
    ds.MergeChangeLog();
    ds.Edit();
    ds.FieldByName("F_NAME")->SetAsString(QStringLiteral("T"));
    ds.Post();
    return ds.Delta();
  }();
  auto supplierSave = [&](const Variant& delta) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TSupplierRule.Save"));
      Value(*cmd, 0)->SetAsVariant(delta);
      cmd->ExecuteUpdate();
    });
  };
  // One method with two rights: 131 for the added supplier and 132 for the changed one.
  EXPECT_EQ(supplierSave(supplier), MissingRightText(131));
  EXPECT_EQ(supplierSave(supplierChanged), MissingRightText(132));
  // The range of dates is so wide that an admitted call would take in every ordinary note. Each of
  // the four methods must therefore be refused on its own.
  for (const char* clear : {"TMonthRule.ClearStockIn", "TMonthRule.ClearTakeOut", "TMonthRule.ClearAdjust",
                            "TMonthRule.ClearAttemper"})
    EXPECT_EQ(Refusal([&] { Run(QString::fromLatin1(clear), {Variant("1900-01-01"), Variant("3000-01-01"), Variant("")}); }),
              MissingRightText(14))
        << clear;
  // The refused saves of the supplier and of the stock lines have stored nothing.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SUPPLIER")).toInt(), 0);
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_STOCKINDETAIL")).toInt(), 0);
  // A take-out note needs its window's rights (47 to enter a line, 48 to
  // delete one); the checkout's take-out of a stored bill, and giving back a
  // line the checkout booked, are the cashier's.
  EXPECT_EQ(note("TAKEOUTDETAIL", "T_TAKEOUTDETAIL", line), MissingRightText(47));
  EXPECT_EQ(note("TAKEOUTDETAIL", "T_TAKEOUTDETAIL", gone), MissingRightText(48));
  server.Database().Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID) VALUES ('R1', '001')"));
  // Two stored take-out lines: 7 belongs to the bill R1 and has the checkout's remark, 8 has
  // another remark and an F_ID with no bill. The guard has to tell them apart by what is stored.
  server.Database().Exec(QStringLiteral("INSERT INTO T_TAKEOUTDETAIL (F_AUTOID, F_GOODSID, F_ID, F_REMARK) VALUES "
                                        "(7, 'G1', 'R1', ?), (8, 'G1', 'P1', ?)"),
                         {QStringLiteral(u"结账时自动出库"), QStringLiteral(u"报损")});
  server.Database().ReleaseThreadConnection();
  auto deleteTakeOut = [&](int key) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TStockInDetailRule.DeleteByAutoID"));
      Value(*cmd, 0)->SetWideString(QStringLiteral("TAKEOUTDETAIL"));
      Value(*cmd, 1)->SetInt32(key);
      cmd->ExecuteUpdate();
    });
  };
  EXPECT_EQ(deleteTakeOut(8), MissingRightText(48));
  // The new line names the stored bill R1 in F_ID. The earlier line had no bill and was refused
  // with right 47.
  const Variant billLine =
      Inserted({{{"F_AUTOID", Variant(-1)}, {"F_GOODSID", Variant("G1")}, {"F_ID", Variant("R1")}}});
  for (const Variant& delta : {billLine, gone}) {
    const QString takeOut = note("TAKEOUTDETAIL", "T_TAKEOUTDETAIL", delta);
    // It is checked only that none of these rights is named. Whether the save then meets another
    // error is not the matter here.
    for (int right : {44, 47, 48}) EXPECT_NE(takeOut, MissingRightText(right));
  }
  // With the editor's right the list's deletion is still refused.
  SaveOperators([&](TClientDataSet& ds) {
    // Holds the editor's rights 44 and 86 and the adding of suppliers, 131, but not the rights to
    // delete or change. The checks below take one of each pair.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 44, 86, 131}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(supplierSave(supplier), QString());
  EXPECT_EQ(supplierSave(supplierChanged), MissingRightText(132));
  // Unequal to the refusal is enough, since the line is a bare one and the save may answer
  // otherwise. The deletion after it must still name right 45.
  EXPECT_NE(note("STOCKINDETAIL", "T_STOCKINDETAIL", line), MissingRightText(44));
  EXPECT_EQ(note("STOCKINDETAIL", "T_STOCKINDETAIL", gone), MissingRightText(45));
  EXPECT_NE(transfer(line), MissingRightText(86));
  EXPECT_EQ(transfer(gone), MissingRightText(88));
  // Without a session nothing of it runs.
  SetOperatorSession(QString());
  EXPECT_EQ(note("TAKEOUTDETAIL", "T_TAKEOUTDETAIL", line), NoSessionText);
}

// The staff settings and records need the rights of their windows: a
// cashier without them is refused by the server too, and nothing changes.
TEST_P(OperatorSessionTest, StaffSettingsNeedTheirWindowsRights) {
  // A stored shift for the deletions: it must outlast the refused one and be gone after the
  // admitted one.
  server.Database().Exec(QStringLiteral("INSERT INTO T_SCHEDULE (F_ID, F_NAME, F_TYPE, F_SHOPID) VALUES ('S1', ?, ?, '001')"),
                         {QStringLiteral(u"早班"), QStringLiteral(u"上下班")});
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // For methods whose inputs are plain values. The lambda below serves those that take a packet.
  auto refusal = [&](const char* method, std::initializer_list<Variant> in) {
    return Refusal([&] { Run(QString::fromLatin1(method), in); });
  };
  auto packet = [&](const char* method) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  // The calls run while the table is being built, from top to bottom; the loop after it just
  // compares. A new entry therefore runs in the session that is current at this point.
  const struct {
    const char* method;
    QString refusal;
    int right;
  } refused[] = {
      {"TWorkerRule.DeleteByID", refusal("TWorkerRule.DeleteByID", {Variant("01")}), 10},
      {"TWorkerRule.UpdateWorkerRecomment", refusal("TWorkerRule.UpdateWorkerRecomment", {Variant("01"), Variant(true)}), 10},
      {"THeadShipRule.SaveTrait", packet("THeadShipRule.SaveTrait"), 11},
      {"THeadShipRule.SavePlus", packet("THeadShipRule.SavePlus"), 11},
      {"THeadShipRule.SaveHeadShipSchedule", packet("THeadShipRule.SaveHeadShipSchedule"), 11},
      {"THeadShipRule.SaveMixed", packet("THeadShipRule.SaveMixed"), 181},
      {"THeadShipRule.DeleteByGOODSID", refusal("THeadShipRule.DeleteByGOODSID", {Variant("G1")}), 181},
      {"TScheduleRule.Save", packet("TScheduleRule.Save"), 169},
      {"TScheduleRule.SaveTime", packet("TScheduleRule.SaveTime"), 169},
      {"TScheduleRule.DeleteByID", refusal("TScheduleRule.DeleteByID", {Variant("S1")}), 169},
      {"TCheckDeductRule.Save", packet("TCheckDeductRule.Save"), 140},
      {"TTimeQuanTumRule.Save", packet("TTimeQuanTumRule.Save"), 11},
      {"TTimeQuanTumRule.DeleteByID", refusal("TTimeQuanTumRule.DeleteByID", {Variant("1")}), 11},
      {"TPKScoreRule.SaveGoodsScore", packet("TPKScoreRule.SaveGoodsScore"), 11},
      {"TPKScoreRule.DeleteGoodsScoreByID", refusal("TPKScoreRule.DeleteGoodsScoreByID", {Variant("P1")}), 11},
      {"TPKScoreRule.SaveSupplementScore", packet("TPKScoreRule.SaveSupplementScore"), 11},
      {"TPKScoreRule.DeleteSupplementScoreByID", refusal("TPKScoreRule.DeleteSupplementScoreByID", {Variant("P1")}), 11},
      {"TBatchDisposeOptionRule.Save", packet("TBatchDisposeOptionRule.Save"), 31},
      {"TSatisfyCardRule.Save", packet("TSatisfyCardRule.Save"), 181},
      {"TSatisfyCardRule.DeleteByID", refusal("TSatisfyCardRule.DeleteByID", {Variant("M1")}), 181},
  };
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.method;
  // The shift is still there after the refused deletion, and the refused saves have added none.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SCHEDULE")).toInt(), 1);
  // The roster's rows are every operator's (the start-up's automatic
  // roster), but not a caller's without a session.
  EXPECT_EQ(packet("TDisposeRule.Save"), QString());
  SetOperatorSession(QString());
  EXPECT_EQ(packet("TDisposeRule.Save"), NoSessionText);
  // So is the PK board's recalculation, which replaces the stored days.
  EXPECT_EQ(Refusal([&] {
              auto cmd = MakeCommand(*conn, QStringLiteral("TPKScoreRule.SaveTeamDailyScore"));
              // The two times and the shop's text are sent as the board would send them, with an
              // empty packet as the last input. With the session gone, none of it may be used.
              Value(*cmd, 0)->SetWideString(QStringLiteral("2024-06-01 10:00:00"));
              Value(*cmd, 1)->SetWideString(QStringLiteral("2024-06-02 02:00:00"));
              Value(*cmd, 2)->SetWideString(QStringLiteral("'001'"));
              Value(*cmd, 3)->SetAsVariant(Variant(TDataPacket().ToJson()));
              cmd->ExecuteUpdate();
            }),
            NoSessionText);
  // The session was cleared for the two checks above. The cashier has to log in again before the
  // new right can show.
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // With the right of the shifts' window the shift goes.
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 169}), QStringLiteral("收银员")));
  });
  // The same call that was refused with right 169 in the table is admitted now, and the count
  // after it shows that the row is gone.
  EXPECT_EQ(Refusal([&] { Run(QStringLiteral("TScheduleRule.DeleteByID"), {Variant("S1")}); }), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_SCHEDULE")).toInt(), 0);
  server.Database().ReleaseThreadConnection();
}

// The set-up tables need the rights of their windows; an income and
// expense entry the right of entering it, its deletion that of the list.
TEST_P(OperatorSessionTest, SetUpTablesNeedTheirWindowsRights) {
  using namespace save_all_packet;
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Sends a null packet as the single input. It serves the methods with one packet; those with two
  // are written out in the table.
  auto packet = [&](const char* method) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  // For the deletions by number. The row 7 need not exist, as the refusal comes before any row is
  // looked for.
  auto byNumber = [&](const char* method) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetInt32(7);
      cmd->ExecuteUpdate();
    });
  };
  // Each entry has the method, the answer of its call and the right expected. The calls are made
  // while the table is filled, all in the cashier's session.
  const struct {
    const char* method;
    QString refusal;
    int right;
  } refused[] = {
      {"TShopRule.Save", packet("TShopRule.Save"), 20},
      {"TShopGroupRule.Save", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TShopGroupRule.Save"));
         Value(*cmd, 0)->SetAsVariant(Variant::Null());
         Value(*cmd, 1)->SetAsVariant(Variant::Null());
         cmd->ExecuteUpdate();
       }),
       20},
      {"TFloorRule.Save", packet("TFloorRule.Save"), 27},
      {"THandBrandTypeRule.Save", packet("THandBrandTypeRule.Save"), 11},
      {"TRemindSchemeRule.Save", packet("TRemindSchemeRule.Save"), 11},
      {"TNoticeRule.Save", packet("TNoticeRule.Save"), 134},
      {"TNoticeRule.DeleteByAutoId", byNumber("TNoticeRule.DeleteByAutoId"), 134},
      {"TNoticeRule.DeleteByNowTime",
       Refusal([&] {
         // The time lies after the test clock's day, so an admitted call would take in the notices
         // made until then.
         Run(QStringLiteral("TNoticeRule.DeleteByNowTime"), {Variant("2027-01-01 00:00:00"), Variant("收银员")});
       }),
       134},
      {"TAccountTypeRule.Save", packet("TAccountTypeRule.Save"), 69},
      {"TCheckOutTypeRule.Save", packet("TCheckOutTypeRule.Save"), 11},
      {"TRoomRule.SaveRoomType", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TRoomRule.SaveRoomType"));
         Value(*cmd, 0)->SetAsVariant(Variant::Null());
         Value(*cmd, 1)->SetAsVariant(Variant::Null());
         cmd->ExecuteUpdate();
       }),
       11},
      {"TWorkerRoomRule.Save", packet("TWorkerRoomRule.Save"), 11},
      {"TSoundRule.Save", packet("TSoundRule.Save"), 11},
      {"TPrinterRule.Save", packet("TPrinterRule.Save"), 11},
      {"TPrinterRule.SavePrinterSetUp", packet("TPrinterRule.SavePrinterSetUp"), 11},
      {"TGoodsType1Rule.Save", packet("TGoodsType1Rule.Save"), 11},
      {"TRoomRule.SaveCall", packet("TRoomRule.SaveCall"), 20},
      {"TCalMoneyRule.Save", packet("TCalMoneyRule.Save"), 189},
      {"TCalMoneyRule.SaveParameterList", packet("TCalMoneyRule.SaveParameterList"), 189},
      {"TSwitchRule.Save", packet("TSwitchRule.Save"), 11},
      {"TSmartExternalVoiceRule.Save", packet("TSmartExternalVoiceRule.Save"), 11},
      {"TRoomRule.SaveXunling", packet("TRoomRule.SaveXunling"), 20},
      {"TSmartListRule.Save", packet("TSmartListRule.Save"), 20},
      {"TSmartListRule.SaveCAN", packet("TSmartListRule.SaveCAN"), 20},
      {"TGoodsRule.SaveGoodsPacket", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TGoodsRule.SaveGoodsPacket"));
         Value(*cmd, 0)->SetAsVariant(Variant::Null());
         Value(*cmd, 1)->SetAsVariant(Variant::Null());
         cmd->ExecuteUpdate();
       }),
       25},
      {"TGoodsRule.DeleteGoodsPacketByID",
       Refusal([&] { Run(QStringLiteral("TGoodsRule.DeleteGoodsPacketByID"), {Variant("P1")}); }), 25},
      {"THandBrandRule.Save", packet("THandBrandRule.Save"), 253},
  };
  // The received text is printed with the method, because a wrong right number can be seen from it
  // at once.
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.method << " " << c.refusal.toStdString();
  // A complete entry, as it is really saved further down once the cashier has the right. Its key
  // 900 is also the one that the deletion below names.
  const Variant entry = Inserted({{{"F_AUTOID", Variant(900)}, {"F_ID", Variant("A1")}, {"F_ACCOUNTTYPEID", Variant("01")},
                                   {"F_AMOUNT", Variant(10)}, {"F_HANDLEID", Variant("W1")},
                                   {"F_USERNAME", Variant("收银员")}, {"F_DATETIME", Variant("2027-01-01 10:00:00")}}});
  const Variant gone = [] {
    TClientDataSet ds;
    ds.AddField("F_AUTOID", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(900)});
    ds.MergeChangeLog();
    ds.First();
    ds.Delete();
    return ds.Delta();
  }();
  // Serves the new entry and its deletion alike; the delta alone makes the difference between
  // rights 70 and 71.
  auto entrySave = [&](const Variant& delta) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TAccountDetailRule.Save"));
      Value(*cmd, 0)->SetAsVariant(delta);
      cmd->ExecuteUpdate();
    });
  };
  EXPECT_EQ(entrySave(entry), MissingRightText(70));
  EXPECT_EQ(entrySave(gone), MissingRightText(71));
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ACCOUNTDETAIL")).toInt(), 0);
  // With the entry window's right the entry goes in; its deletion from the
  // list is still refused.
  SaveOperators([&](TClientDataSet& ds) {
    // Right 70 is the entry's. Right 171 belongs to the stock goods' sub-types and opens
    // TGoodsType1Rule.Save beside right 11, which the cashier still lacks.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 70, 171}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(entrySave(entry), QString());
  // The stock goods' sub-types window's right saves sub-types too.
  EXPECT_NE(packet("TGoodsType1Rule.Save"), MissingRightText(11));
  // The admitted entry is the one row. The refused deletion after it names this stored key, so it
  // is not refused for want of a row.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ACCOUNTDETAIL")).toInt(), 1);
  EXPECT_EQ(entrySave(gone), MissingRightText(71));
  server.Database().ReleaseThreadConnection();
}

// The call log's deletion and the broadcast and switch-pattern lists need
// their windows' rights, the touch consoles' set-up a logged-in operator;
// a refused deletion leaves the log, whose save only adds calls.
TEST_P(OperatorSessionTest, DeviceSetUpAndTheCallLogNeedTheirRights) {
  // The call is dated with the test clock's day, inside the range that is deleted later. ToDb puts
  // the date and the time into the form of the database under test.
  server.Database().Exec(QStringLiteral("INSERT INTO T_PHONELOG (F_ID, F_DATE, F_TIME, F_PHONE, F_SHOPID) "
                                        "VALUES ('P1', ?, ?, '13800000001', '001')"),
                         {server.Database().ToDb(Variant(TDateTime::EncodeDate(2026, 3, 10)), TColumnKind::DateTime),
                          server.Database().ToDb(Variant(now), TColumnKind::DateTime)});
  server.Database().ReleaseThreadConnection();
  // A call with its packets null and its texts given, in front.
  auto call = [&](const char* method, int packets, std::initializer_list<const char*> texts = {}) {
    // The index runs on from the packets to the texts, so the texts take the parameters right
    // after the last packet. With no packets they start at 0.
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      int i = 0;
      for (; i < packets; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
      for (const char* t : texts) Value(*cmd, i++)->SetWideString(QString::fromUtf8(t));
      cmd->ExecuteUpdate();
    });
  };
  // The range covers 10 March, the day of both calls this test stores.
  auto deleteLog = [&] { return call("TPhoneLogRule.DeleteByBetween", 0, {"2026-03-01", "2026-03-31"}); };
  // The consoles' methods with the shape of their inputs. The list is run twice, without a session
  // and with the cashier's, so the calls are described here and not made.
  const struct {
    const char* method;
    int packets;
    std::initializer_list<const char*> texts;
  } console[] = {
      {"TGlanceDeskRule.SaveGoodsData", 2, {}},          {"TGlanceDeskRule.SaveCardData", 2, {}},
      {"TGlanceDeskRule.SaveCustomCodeData", 1, {}},     {"TGlanceDeskRule.SaveQrCode", 1, {}},
      {"TGlanceDeskRule.SaveGDCState", 1, {}},           {"TGlanceDeskRule.SaveMode", 1, {}},
      {"TGlanceDeskRule.UploadCardDataToRemote", 0, {"001"}},
      {"TGlanceDeskRule.DownloadCustomCodeDataToLocal", 0, {"001"}},
  };
  SetOperatorSession(QString());
  EXPECT_EQ(deleteLog(), NoSessionText);
  for (const auto& c : console) EXPECT_EQ(call(c.method, c.packets, c.texts), NoSessionText) << c.method;

  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  EXPECT_EQ(deleteLog(), MissingRightText(83));
  // These two methods take the same kind of packet as the consoles' but ask for right 11, so being
  // logged in does not open them.
  EXPECT_EQ(call("TSoundRule.SavePlaySound", 1), MissingRightText(11));
  EXPECT_EQ(call("TSwitchRule.SavePlaySwitch", 1), MissingRightText(11));
  // The same calls that were refused without a session must now all be admitted, though the
  // cashier holds none of the device windows' rights.
  for (const auto& c : console) EXPECT_EQ(call(c.method, c.packets, c.texts), QString()) << c.method;
  // The call log's save only adds calls: it deletes none.
  auto logSave = [&](const Variant& delta) {
    // Returns the error count and text. This refusal concerns the rows and not the caller, so it
    // comes in the output parameters and not as an exception.
    auto cmd = MakeCommand(*conn, QStringLiteral("TPhoneLogRule.Save"));
    Value(*cmd, 0)->SetAsVariant(delta);
    cmd->ExecuteUpdate();
    return std::pair{Value(*cmd, 1)->GetInt32(), Value(*cmd, 2)->GetWideString()};
  };
  TClientDataSet calls;
  // The rows come from the server's own read, so the delta made from them is what a workstation
  // would send.
  calls.SetData(Rows(QStringLiteral("TPhoneLogRule.GetByShopIDBetweenDate"), {Variant(""), Variant("2026-03-01"),
                                                                             Variant("2026-03-31")})->Data());
  // The deletion below needs a current row, so the test stops here if the stored call was not
  // found.
  ASSERT_EQ(calls.RecordCount(), 1);
  calls.Delete();
  EXPECT_EQ(logSave(calls.Delta()), std::pair(1, QStringLiteral(u"来电记录只能新增!")));
  // Drops the pending deletion. Otherwise it would travel in the same delta as the new call and
  // have the whole save refused again.
  calls.CancelUpdates();
  calls.Append();
  calls.FieldByName("F_ID")->SetAsString(QStringLiteral("P2"));
  calls.FieldByName("F_DATE")->SetAsDateTime(TDateTime::EncodeDate(2026, 3, 10));
  calls.FieldByName("F_TIME")->SetAsDateTime(now);
  calls.FieldByName("F_PHONE")->SetAsString(QStringLiteral("13800000002"));
  calls.Post();
  EXPECT_EQ(logSave(calls.Delta()).first, 0);
  // The first call has survived the attempted deletion and the second one has been added.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_PHONELOG")).toInt(), 2);

  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 11, 83}), QStringLiteral("收银员")));
  });
  // Now the deletion runs. Both calls are of 10 March, so the count below falls from 2 to 0.
  EXPECT_EQ(deleteLog(), QString());
  EXPECT_EQ(call("TSoundRule.SavePlaySound", 1), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_PHONELOG")).toInt(), 0);
  server.Database().ReleaseThreadConnection();
}

// Rooms, seats, lockers, card types, promotions, spend-and-save offers,
// the points scheme and the base tables need the rights of their windows;
// a refused deletion leaves the row.
TEST_P(OperatorSessionTest, RoomsCardTypesAndPromotionsNeedTheirWindowsRights) {
  // One stored room, for the deletion that has to be refused twice: first without any right to
  // rooms, then with the right to save them.
  server.Database().Exec(QStringLiteral("INSERT INTO T_ROOM (F_ID, F_SHOWID, F_SHOPID) VALUES ('001-000001', 'A1', '001')"));
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The call with every input null but the given texts in front.
  auto call = [&](const char* method, std::initializer_list<QString> texts, int nulls) {
    // Fills the texts first and then as many nulls as asked, in one running index. ({}, 2) gives
    // two null packets and one text with 0 nulls gives a deletion by id.
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      int i = 0;
      for (const QString& t : texts) Value(*cmd, i++)->SetWideString(t);
      while (nulls-- > 0) Value(*cmd, i++)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  // One method saves all the base tables, and the kind in the first parameter says which. The
  // right has to follow from that number.
  auto baseSave = [&](int kind) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TBaseInfoRule.Save"));
      Value(*cmd, 0)->SetInt32(kind);
      Value(*cmd, 1)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
    });
  };
  // The three last entries are the same method with different kinds: 3 asks for right 11, 6 for
  // right 7 and 22 for right 38.
  const struct {
    const char* what;
    QString refusal;
    int right;
  } refused[] = {
      {"TRoomRule.Save", call("TRoomRule.Save", {}, 1), 27},
      {"TRoomRule.SaveRoomSeat", call("TRoomRule.SaveRoomSeat", {}, 1), 27},
      {"TRoomRule.DeleteByID", call("TRoomRule.DeleteByID", {QStringLiteral("001-000001")}, 0), 26},
      {"TClientRule.SaveCabinet", call("TClientRule.SaveCabinet", {}, 1), 6},
      {"TClientRule.DeleteCabinetByID", call("TClientRule.DeleteCabinetByID", {QStringLiteral("A1")}, 0), 6},
      {"TCardTypeRule.Save", call("TCardTypeRule.Save", {}, 2), 21},
      {"TCardTypeRule.DeleteByID", call("TCardTypeRule.DeleteByID", {QStringLiteral("01")}, 0), 21},
      {"TPromotionRule.Save", call("TPromotionRule.Save", {}, 1), 84},
      {"TPromotionRule.DeleteByID", call("TPromotionRule.DeleteByID", {QStringLiteral("001-1")}, 0), 84},
      {"TPromotionRule.SaveManJian", call("TPromotionRule.SaveManJian", {}, 1), 84},
      {"TPromotionRule.DeleteManJianByID", call("TPromotionRule.DeleteManJianByID", {QStringLiteral("001-1")}, 0), 84},
      {"TIntegralProjectRule.Save", call("TIntegralProjectRule.Save", {}, 1), 20},
      {"units (kind 3)", baseSave(3), 11},
      {"member sources (kind 6)", baseSave(6), 7},
      {"reward types (kind 22)", baseSave(22), 38},
  };
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.what << " " << c.refusal.toStdString();
  // The refused deletion has left the room, and the refused save has added none.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ROOM")).toInt(), 1);
  // A kind without a window of its own (the job titles, 2) is the staff
  // windows'; the room window's right saves a room but deletes none.
  EXPECT_EQ(baseSave(2), QString());
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 27}), QStringLiteral("收银员")));
  });
  // Saving a room takes right 27 and deleting one takes right 26, so with 27 alone the one is
  // admitted and the other refused.
  EXPECT_EQ(call("TRoomRule.Save", {}, 1), QString());
  EXPECT_EQ(call("TRoomRule.DeleteByID", {QStringLiteral("001-000001")}, 0), MissingRightText(26));
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_ROOM")).toInt(), 1);
  server.Database().ReleaseThreadConnection();
}

// A worker's record and events with the rights of what their packets do:
// adding, changing or deleting a record of each window; a worker's card,
// transfer, wage and coefficients each with their own; the roster template
// alone with none.
TEST_P(OperatorSessionTest, StaffRecordsAndEventsNeedTheirWindowsRights) {
  using namespace save_all_packet;
  // The stored worker A1 has the number 08, the title D1, a wage of 3000 and a coefficient of 100.
  // The changes below are measured against this row.
  server.Database().Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_NAME, F_STATE, F_SHOPID, F_HEADSHIPID, "
                                        "F_SALARY, F_DEDUCTQUOTIETY, F_INDEX, F_INDEXTYPE, F_ISDEDUCTENABLE, F_HEADSHIPTRAIT, "
                                        "F_ISARCHIVES, F_ISCONTRACT, F_ISMARRY, F_NAMEDEDUCTQUOTIETY) "
                                        "VALUES ('A1', '08', ?, ?, '001', 'D1', 3000, 100, 0, 0, 1, 0, 0, 0, 0, 100)"),
                         {QStringLiteral(u"李娜"), QStringLiteral(u"正常")});
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The second packet is set just for methods that have one; for the others parameter 1 is an
  // output. The two short forms below pass null for it.
  auto save = [&](const char* method, const Variant& first, const Variant& second, int params) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(first);
      if (params > 1) Value(*cmd, 1)->SetAsVariant(second);
      cmd->ExecuteUpdate();
    });
  };
  auto one = [&](const char* method, const Variant& delta) { return save(method, delta, Variant::Null(), 1); };
  auto two = [&](const char* method, const Variant& delta) { return save(method, delta, Variant::Null(), 2); };
  // The stored worker with the given fields changed.
  auto worker = [&](std::initializer_list<std::pair<const char*, Variant>> changes) {
    // Reads the worker anew for each delta, so the delta holds the given fields alone, compared
    // with the row as it is stored at that moment. This matters further down, after some of the
    // changes have been saved.
    auto rows = Rows(QStringLiteral("TWorkerRule.GetByID"), {Variant("A1")});
    rows->Edit();
    for (const auto& [field, value] : changes) rows->FieldByName(field)->SetAsVariant(value);
    rows->Post();
    return rows->Delta();
  };
  // The name of the key differs between the tables (F_ID or F_AUTOID), so it is given. The record
  // is merged and then deleted, which makes the deletion of a stored row.
  auto gone = [&](const char* key) {
    TClientDataSet ds;
    ds.AddField(key, ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(1)});
    ds.MergeChangeLog();
    ds.Delete();
    return ds.Delta();
  };
  const Variant newWorker = Inserted({{{"F_ARCHIVESID", Variant("A2")}, {"F_ID", Variant("09")}, {"F_NAME", Variant("x")}}});
  // A new worker with a wage. Adding the worker and giving the wage are two actions with a right
  // each, so this one needs more than the plain new worker above.
  const Variant paidWorker =
      Inserted({{{"F_ARCHIVESID", Variant("A2")}, {"F_ID", Variant("09")}, {"F_SALARY", Variant(Currency(3000))}}});
  // The same record serves several kinds of event; the next one has its key under another name and
  // as text, for the tables that have it so.
  const Variant record = Inserted({{{"F_AUTOID", Variant(5)}, {"F_WORKERID", Variant("A1")}}});
  const Variant textRecord = Inserted({{{"F_ID", Variant("5")}, {"F_WORKERID", Variant("A1")}}});
  // What each packet needs when the cashier has no staff right. A changed card and a transfer are
  // both answered with the editor's right 298, although the checks below show that 299 and 102
  // admit them as well.
  const struct {
    const char* method;
    QString refusal;
    int right;
  } refused[] = {
      {"new worker", two("TWorkerRule.Save", newWorker), 297},
      {"renamed", two("TWorkerRule.Save", worker({{"F_NAME", Variant("y")}})), 298},
      {"card", two("TWorkerRule.Save", worker({{"F_CARDID", Variant("C1")}})), 298},
      {"transfer", two("TWorkerRule.Save", worker({{"F_ID", Variant("18")}, {"F_HEADSHIPID", Variant("D2")}})), 298},
      {"contacts", save("TWorkerRule.Save", Variant::Null(), record, 2), 298},
      {"reward", one("THortativeRule.Save", textRecord), 39},
      {"reward gone", one("THortativeRule.Save", gone("F_ID")), 40},
      {"reward deleted", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("THortativeRule.DeleteByAutoID"));
         Value(*cmd, 0)->SetInt32(1);
         cmd->ExecuteUpdate();
       }),
       40},
      {"training", one("TWorkerStudyRule.Save", record), 54},
      {"item", one("TExpensesRule.Save", record), 196},
      {"item gone", one("TExpensesRule.Save", gone("F_AUTOID")), 197},
      {"talk", one("TTalkRule.Save", record), 200},
      {"transfer record", one("TWorkerRedeployRule.Save", record), 102},
      {"leave record", two("TWorkerDimissionRule.Save", record), 105},
      {"card change", two("TWorkerRule.SaveWorkerCardChange", textRecord), 246},
      {"recommending title", two("THeadShipRule.SaveMinisterHeadship", record), 11},
  };
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.method;
  // The two new workers were refused, so the stored one is still alone.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKER")).toInt(), 1);
  // The roster template alone needs no right of the staff windows.
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_DISPOSEOPTIONID", Variant("T1")}})), QString());

  // The card right changes the card, not the name; the transfer's the
  // number, shop and title; adding a worker does not give his wage; the
  // leaving's right does not give a wage either.
  SaveOperators([&](TClientDataSet& ds) {
    // Adding (297), the card (299), transfers (102) and leaving (105), but neither the editor's
    // right 298 nor the wage's 254. Each check below lies just inside or just outside one of
    // these.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 297, 299, 102, 105}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_CARDID", Variant("C1")}})), QString());
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_NAME", Variant("y")}})), MissingRightText(298));
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_ID", Variant("18")}, {"F_HEADSHIPID", Variant("D2")}})), QString());
  // Right 297 admits the new worker as such, but the packet gives a wage, and so the whole save is
  // refused with the wage's right.
  EXPECT_EQ(two("TWorkerRule.Save", paidWorker), MissingRightText(254));
  // The leave method can also carry a worker's row. Right 105 lets the method run, yet a wage
  // hidden in that row is refused, so the method is no way around the editor's right.
  EXPECT_EQ(save("TWorkerDimissionRule.Save", Variant::Null(), worker({{"F_SALARY", Variant(Currency(9000))}}), 2),
            MissingRightText(298));
  // Number 18 and title D2 come from the transfer and C1 from the card change. The name is still
  // 李娜, as the renaming was refused.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_ID || F_HEADSHIPID || F_CARDID || F_NAME FROM T_WORKER")).toString(),
            QStringLiteral(u"18D2C1李娜"));
  // The editor's right with the wage's and the coefficients'.
  SaveOperators([&](TClientDataSet& ds) {
    // Now the editor's right alone. The name may be changed with it, but the wage still asks for
    // 254 and the coefficient for 301.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 298}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_NAME", Variant("y")}})), QString());
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_SALARY", Variant(Currency(9000))}})), MissingRightText(254));
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_DEDUCTQUOTIETY", Variant(Currency(80))}})), MissingRightText(301));
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 298, 254, 301}), QStringLiteral("收银员")));
  });
  // Both values in one save, which needs the three rights together. The stored 3200 also shows
  // that neither of the refused 9000s was written.
  EXPECT_EQ(two("TWorkerRule.Save", worker({{"F_SALARY", Variant(Currency(3200))}, {"F_DEDUCTQUOTIETY", Variant(Currency(80))}})),
            QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_SALARY FROM T_WORKER")).toDouble(), 3200);
  server.Database().ReleaseThreadConnection();
}

// Leaving a worker of another shop than the operator's needs right 290
// besides the leave record's own, by the record's worker or the worker row
// sent with it.
TEST_P(OperatorSessionTest, LeavingAnotherShopsWorkerNeedsItsRight) {
  using namespace save_all_packet;
  // A1 belongs to shop 001, the shop AddOperator gives the cashier, and B1 to shop 002. They
  // differ in nothing else that matters here.
  for (const auto& [archive, number, shop] : {std::tuple{"A1", "08", "001"}, std::tuple{"B1", "18", "002"}})
    server.Database().Exec(QStringLiteral("INSERT INTO T_WORKER (F_ARCHIVESID, F_ID, F_SHOPID, F_NAME, F_STATE) "
                                          "VALUES (?, ?, ?, 'x', '正常')"),
                           {QString::fromLatin1(archive), QString::fromLatin1(number), QString::fromLatin1(shop)});
  server.Database().ReleaseThreadConnection();
  SaveOperators([&](TClientDataSet& ds) {
    // Right 105 is the leave record's own. It is given before the login, so that the refusals
    // below can only concern the other shop.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 105}), QStringLiteral("收银员")));
  });
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Sends the leave in one of two ways: as a leave record that names the worker, or as the
  // worker's own row changed to 离职, with the other packet null. The shop has to be checked in
  // both.
  auto leave = [&](const char* worker, int key, bool asWorkerRow) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TWorkerDimissionRule.Save"));
      const Variant record = Inserted({{{"F_AUTOID", Variant(key)}, {"F_WORKERID", Variant(worker)}}});
      Value(*cmd, 0)->SetAsVariant(asWorkerRow ? Variant::Null() : record);
      if (asWorkerRow) {
        // Read with the current session through the server, so the row has its stored shop and the
        // delta just the new state.
        auto rows = Rows(QStringLiteral("TWorkerRule.GetByID"), {Variant(worker)});
        rows->Edit();
        rows->FieldByName("F_STATE")->SetAsString(QStringLiteral("离职"));
        rows->Post();
        Value(*cmd, 1)->SetAsVariant(rows->Delta());
      } else {
        Value(*cmd, 1)->SetAsVariant(Variant::Null());
      }
      cmd->ExecuteUpdate();
    });
  };
  // The key 1 can be used again on the next line because this record is refused and not stored.
  EXPECT_EQ(leave("B1", 1, false), MissingRightText(290));
  EXPECT_EQ(leave("B1", 1, true), MissingRightText(290));
  // A worker of the operator's own shop needs no more than right 105.
  EXPECT_EQ(leave("A1", 2, false), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERDIMISSION WHERE F_WORKERID = 'B1'")).toInt(), 0);
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 105, 290}), QStringLiteral("收银员")));
  });
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // With right 290 added, the same worker can be left. The count after it shows this record as the
  // first one of B1.
  EXPECT_EQ(leave("B1", 3, false), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_WORKERDIMISSION WHERE F_WORKERID = 'B1'")).toInt(), 1);
  server.Database().ReleaseThreadConnection();
}

// The room board's technician commands need the worker menu's rights on
// the server too, told apart by what each call asks: the state asked
// (挂牌 212, 停牌 213, 加班 211, set or cancelled, by one or by shift), going
// out 214, the pause of automatic arrangement 210, the turns by their code
// (优钟 215, 罚钟 220, 奖钟 221), the zeroing's turn statistics 221, duty
// 219, the clock's start 216 and end 217, a new leave 99 and its end 100
// or 250. Nothing changes on a refusal;
// a turn's statistics row names the session's operator;
// coming back, the end of every duty and the end of a stopped clock need
// none; the manual attendance's right takes a technician off the rotation;
// an approval lends the clock's start for one call.
TEST_P(OperatorSessionTest, TheBoardsTechnicianCommandsNeedTheWorkerMenusRights) {
  using namespace save_all_packet;
  // A short name for the database: the test sets up its rows and reads the results there directly,
  // beside the calls it makes through the server.
  TDatabase& db = server.Database();
  // One technician in the rotation with state 1, no turns and on duty. The row helper below shows
  // this as "1/0/1".
  db.Exec(QStringLiteral("INSERT INTO T_WORKERQUEUE (F_ID, F_SHOPID, F_WORKERID, F_HEADSHIPID, F_WORKERSTATE, F_SCHEDULEID, "
                         "F_TRUNTIMES, F_ISTHEWATCH) VALUES ('Q1', '001', 'W1', 'H1', 1, 'S1', 0, 1)"));
  db.Exec(QStringLiteral("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ROOMID, F_STATE, F_DATETIME) "
                         "VALUES ('R1', '001', 'ROOM1', '0', '2026-03-10 08:00:00')"));
  // Two clocks of the same bill: C1 has not started, while C2 has the goods StopClock and is
  // running. The end of the second kind needs no right, so the server must look at the stored
  // line.
  for (const auto& [line, goods, started] : {std::tuple{"C1", "G1", false}, std::tuple{"C2", "StopClock", true}}) {
    // The start is put into the SQL text as NULL or a quoted time, and the two names are bound as
    // values.
    db.Exec(QStringLiteral("INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_STARTDATETIME) VALUES (?, 'R1', ?, %1)")
                .arg(started ? QStringLiteral("'2026-03-10 08:30:00'") : QStringLiteral("NULL")),
            {QString::fromLatin1(line), QString::fromLatin1(goods)});
    db.Exec(QStringLiteral("INSERT INTO T_CONSUMEWORKER (F_ID, F_CONSUMEID, F_RECEIVEID, F_HEADSHIPID, F_WORKERID) "
                           "VALUES (?, ?, 'R1', 'H1', 'W1')"),
            {QStringLiteral("CW-") + QString::fromLatin1(line), QString::fromLatin1(line)});
  }
  // The attendance clerk has right 243 alone. The duty manager cannot start a clock by own right
  // but may lend 216, so the approval rests on the grants only.
  AddOperator(db, QStringLiteral("考勤员"), QStringLiteral("att-pw"), OperatorRights({243}));
  AddOperator(db, QStringLiteral("值班经理"), QStringLiteral("duty-pw"), OperatorRights({3}), OperatorRights({216}));
  db.ReleaseThreadConnection();
  auto call = [&](const char* method, std::initializer_list<Variant> in) {
    return Refusal([&] { Run(QString::fromLatin1(method), in); });
  };
  // The five texts are shop, operator, technician, title and the code; parameter 5 is the number
  // of turns, 2. The operator's name given is the manager's, though the manager never calls this,
  // which a later check uses.
  auto turns = [&](const char* code) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TWorkerQueueRule.UpdateQueueState"));
      for (int i = 0; i < 5; ++i)
        Value(*cmd, i)->SetWideString(QString::fromLatin1(std::array{"001", "店长", "W1", "H1", code}[size_t(i)]));
      Value(*cmd, 5)->SetInt32(2);
      cmd->ExecuteUpdate();
    });
  };
  // The zeroing sends its statistics row, of type 清零 with -3 turns, as the second packet and
  // leaves the queue's packet null. So the right asked for must come from the statistics row.
  auto zero = [&] {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TWorkerQueueRule.Save"));
      Value(*cmd, 0)->SetAsVariant(Variant::Null());
      Value(*cmd, 1)->SetAsVariant(Inserted({{{"F_ID", Variant("Z1")}, {"F_WORKERID", Variant("W1")}, {"F_HEADSHIPID", Variant("H1")},
                                              {"F_TYPE", Variant("清零")}, {"F_TURNTIME", Variant(-3)}, {"F_SHOPID", Variant("001")}}}));
      for (int i = 2; i < 6; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
      Value(*cmd, 6)->SetWideString(QStringLiteral("001"));
      Value(*cmd, 9)->SetInt32(1);
      cmd->ExecuteUpdate();
    });
  };
  // A leave request as the leave window saves it: a new one, or the end of
  // a stored one.
  auto leave = [&](bool ending) {
    // Collects both kinds of failure: the exception of the guard and the text of a row that was
    // not saved. An empty answer thus means that the leave was really stored.
    QString failed;
    const QString refusal = Refusal([&] {
      TClientDataSet ds;
      ds.AddField("F_AUTOID", ftInteger);
      for (const char* f : {"F_WORKERID", "F_SHOPID", "F_STATE"}) ds.AddField(f, ftWideString, 10);
      for (const char* f : {"F_BEGINTIME", "F_ENDTIME", "F_ENDLEAVETIME"}) ds.AddField(f, ftDateTime);
      ds.AddField("F_DAYCOUNT", ftFloat);
      ds.CreateDataSet();
      // The leave has the key 7 and lasts from now to a day later, with no end of leave set.
      ds.AppendRecord({Variant(7), Variant("W1"), Variant("001"), Variant("请假"), Variant(now), Variant(now.IncDay(1)),
                       Variant(), Variant(1.0)});
      // Merging makes the record a stored one, and setting F_ENDLEAVETIME then gives an update
      // instead of an insert. The guard tells the new leave from its end by this.
      if (ending) {
        ds.MergeChangeLog();
        ds.Edit();
        ds.FieldByName("F_ENDLEAVETIME")->SetAsDateTime(now);
        ds.Post();
      }
      auto cmd = MakeCommand(*conn, QStringLiteral("TWorkerLeaveRule.Save"));
      Value(*cmd, 0)->SetAsVariant(ds.Delta());
      cmd->ExecuteUpdate();
      if (Value(*cmd, 1)->GetInt32() != 0) failed = Value(*cmd, 2)->GetWideString();
    });
    return refusal.isEmpty() ? failed : refusal;
  };
  auto clock = [&](const char* lines, bool start) {
    // The clocks are one text of quoted ids, such as 'C1','C2'. The third value says whether they
    // start or end.
    return call("TConsumeRule.UpdateTimeByAutoIdList", {Variant(lines), Variant("W1"), Variant(start), Variant(false)});
  };
  auto row = [&] {
    // State, turns and duty in one text, so that one comparison shows whether any of the three has
    // changed. Missing turns are read as 0.
    return db.Scalar(QStringLiteral("SELECT F_WORKERSTATE || '/' || COALESCE(F_TRUNTIMES, 0) || '/' || F_ISTHEWATCH "
                                    "FROM T_WORKERQUEUE WHERE F_ID = 'Q1'"))
        .toString();
  };
  auto ended = [&](const char* line) {
    // A clock has ended when its line has an end time.
    return !db.Scalar(QStringLiteral("SELECT F_ENDDATETIME FROM T_CONSUME WHERE F_ID = ?"), {QString::fromLatin1(line)}).isNull();
  };

  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Every entry's call is made while the table is built, in the cashier's session, with right 3
  // and 277 alone. The same method appears with several rights, as the state, the code or the
  // lines it is given decide.
  const struct {
    QString refusal;
    int right;
    const char* what;
  } refused[] = {
      {call("TWorkerQueueRule.UpdateWorkerStateById", {Variant("001"), Variant("W1"), Variant("3")}), 212, "挂牌"},
      {call("TWorkerQueueRule.CannelWorkerStateById", {Variant("001"), Variant("W1"), Variant("4")}), 213, "取消停牌"},
      {call("TWorkerQueueRule.UpdateWorkerStateById", {Variant("001"), Variant("W1"), Variant("5")}), 211, "加班"},
      {call("TWorkerQueueRule.UpdateWorkerStateByScheduleId", {Variant("001"), Variant("S1"), Variant("3")}), 212, "按班次挂牌"},
      {call("TWorkerQueueRule.CannelWorkerStateByScheduleId", {Variant("001"), Variant("S1"), Variant("5")}), 211, "按班次取消加班"},
      {call("TWorkerQueueRule.UpdateWorkerState", {Variant("W1"), Variant("3"), Variant("1")}), 214, "外出"},
      {call("TWorkerQueueRule.UpdateWorkerStateByListID", {Variant("001"), Variant("'W1'"), Variant("1"), Variant("0")}), 214,
       "按班次外出回来"},
      {call("TWorkerQueueRule.UpdateAutoDispatch", {Variant("001"), Variant(true)}), 210, "暂停自动排钟"},
      {turns("1"), 215, "优钟"},
      {turns("2"), 215, "取消优钟"},
      {turns("5"), 220, "加轮数"},
      {turns("4"), 221, "减轮数"},
      {zero(), 221, "轮数清零"},
      {call("TWorkerQueueRule.UpdateTheWatch", {Variant("001"), Variant("'W1'"), Variant("H1")}), 219, "值班"},
      {call("TWorkerQueueRule.CancelTheWatch", {Variant("001"), Variant(""), Variant("H1")}), 219, "按职务取消值班"},
      {clock("'C1'", true), 216, "起钟"},
      {clock("'C1'", false), 217, "下钟"},
      {clock("'C1','C2'", false), 217, "下钟 with a stopped clock"},
      {leave(false), 99, "请假"},
      {leave(true), 100, "销假"},
      {Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TWorkerLeaveRule.DeleteByAutoID"));
         Value(*cmd, 0)->SetInt32(7);
         cmd->ExecuteUpdate();
       }),
       100, "删除请假"},
  };
  // The list with C1 and C2 together is refused with 217: one ordinary clock in it is enough to
  // need the right, even beside a stopped one.
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.what;
  // The technician's row is as it was stored, after all the refused state, turn and duty calls.
  EXPECT_EQ(row(), QStringLiteral("1/0/1"));
  // C1 has not been started by the refused start, and C2 has not been ended by the mixed list.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'C1' AND F_STARTDATETIME IS NULL")).toInt(), 1);
  EXPECT_FALSE(ended("C2"));

  // Coming back (also a leave's end), the end of every duty and the end of
  // a stopped clock: every operator's.
  EXPECT_EQ(call("TWorkerQueueRule.UpdateWorkerState", {Variant("W1"), Variant("1"), Variant("0")}), QString());
  // With the title left empty as well, the call ends the duty of everybody, which is open to each
  // operator. The same call with the title H1 was refused with 219 above.
  EXPECT_EQ(call("TWorkerQueueRule.CancelTheWatch", {Variant("001"), Variant(""), Variant("")}), QString());
  // C2 alone is a stopped clock, so its end is admitted without right 217, and the end time is now
  // set.
  EXPECT_EQ(clock("'C2'", false), QString());
  EXPECT_TRUE(ended("C2"));
  // The state and the turns are unchanged; the duty has gone from 1 to 0.
  EXPECT_EQ(row(), QStringLiteral("1/0/0"));

  // An approval lends the start of the clock for one call.
  ASSERT_TRUE(Approve(QStringLiteral("值班经理"), QStringLiteral("duty-pw"), 216));
  // The start runs on the lent right 216 and is stored. The same call right after it is refused,
  // as the loan was good for one.
  EXPECT_EQ(clock("'C1'", true), QString());
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_ID = 'C1' AND F_STARTDATETIME IS NOT NULL")).toInt(), 1);
  EXPECT_EQ(clock("'C1'", true), MissingRightText(216));

  // The manual attendance takes a technician off the rotation and back.
  ASSERT_TRUE(Login(QStringLiteral("考勤员"), QStringLiteral("att-pw")));
  // Right 243 sets state 3, which otherwise takes right 212. The row after it shows the new state
  // with turns and duty untouched.
  EXPECT_EQ(call("TWorkerQueueRule.UpdateWorkerStateById", {Variant("001"), Variant("W1"), Variant("3")}), QString());
  EXPECT_EQ(row(), QStringLiteral("3/0/0"));
  // Right 243 reaches state 3 but not state 4: cancelling a 4 still asks for 213, and cancelling
  // the 3 is admitted.
  EXPECT_EQ(call("TWorkerQueueRule.CannelWorkerStateById", {Variant("001"), Variant("W1"), Variant("4")}), MissingRightText(213));
  EXPECT_EQ(call("TWorkerQueueRule.CannelWorkerStateById", {Variant("001"), Variant("W1"), Variant("3")}), QString());

  // An operator with the worker menu's rights is served.
  SaveOperators([&](TClientDataSet& ds) {
    // The worker menu's rights, with 250 for the end of a leave and without 100. So the last check
    // shows that 250 alone is enough for that end.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE",
        StoredRights(OperatorRights({3, 99, 210, 211, 212, 213, 214, 215, 216, 217, 219, 220, 221, 250}), QStringLiteral("收银员")));
  });
  // The attendance clerk is the current operator until here, so the cashier logs in again.
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  EXPECT_EQ(call("TWorkerQueueRule.UpdateWorkerStateById", {Variant("001"), Variant("W1"), Variant("4")}), QString());
  EXPECT_EQ(turns("5"), QString());
  EXPECT_EQ(call("TWorkerQueueRule.UpdateTheWatch", {Variant("001"), Variant("'W1'"), Variant("H1")}), QString());
  // State 4 from the first call, 2 turns from code 5 with the number 2, and duty 1 from the last.
  EXPECT_EQ(row(), QStringLiteral("4/2/1"));
  // The turn's statistics row names the session's operator, whatever name the call gives.
  EXPECT_EQ(db.Scalar(QStringLiteral("SELECT F_USERID FROM T_WORKERQUEUESTATISTICS WHERE F_TYPE = '罚钟'")).toString(),
            QStringLiteral("收银员"));
  // The zeroing runs now, as the cashier holds 221. The end of the started clock C1 follows with
  // 217.
  EXPECT_EQ(zero(), QString());
  EXPECT_EQ(clock("'C1'", false), QString());
  EXPECT_TRUE(ended("C1"));
  // A new leave, and its end by the list's right.
  EXPECT_EQ(leave(false), QString());
  // The end refers to the leave stored on the line before, by the same key 7. The last check reads
  // the end time from the table.
  EXPECT_EQ(leave(true), QString());
  EXPECT_FALSE(db.Scalar(QStringLiteral("SELECT F_ENDLEAVETIME FROM T_WORKERLEAVE WHERE F_AUTOID = 7")).isNull());
  db.ReleaseThreadConnection();
}

// The member care records need the rights of their windows: a data card,
// a churn record, a follow-up visit, a timed card's purchase or consumption
// and a complaint the right of adding, changing or deleting one by what the
// delta does (a complaint's reply the list's, its sent flags none), their
// lists' deletions the list's, the member import its window's;
// the card-type upgrade its window's, and it changes nothing of a member
// but the card type and its discounts.
TEST_P(OperatorSessionTest, MemberCareRecordsNeedTheirWindowsRights) {
  using namespace save_all_packet;
  // The member has the card type 01 and a discount of 100. The upgrade later changes both.
  server.Database().Exec(QStringLiteral(u"INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_REBATE, F_STATE) "
                                        u"VALUES ('M8', '王五', '01', 100, '正常')"));
  // A stored complaint without a reply and not marked as sent, so that each of the three kinds of
  // change can be told apart.
  server.Database().Exec(QStringLiteral(u"INSERT INTO T_MEMBERIDEA (F_AUTOID, F_IDEA, F_STATE, F_ISIDEAUSERSEND) "
                                        u"VALUES (5, '太冷', 0, 0)"));
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The delta, then aNulls null packets (the count rows, the change log).
  auto save = [&](const char* method, const Variant& delta, int aNulls = 0) {
    // The errors of the rows are thrown as TDBXError too, so the refusal of the guard and that of
    // the rows both come back as text.
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetAsVariant(delta);
      for (int i = 1; i <= aNulls; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
      // The outputs follow the packets, so their place moves with aNulls. With 2 nulls the packets
      // take the parameters 0 to 2, the count is 3 and the text 4.
      const int errors = Value(*cmd, 1 + aNulls)->GetInt32();
      if (errors != 0) throw TDBXError(Value(*cmd, 2 + aNulls)->GetWideString());
    });
  };
  auto byNumber = [&](const char* method) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QString::fromLatin1(method));
      Value(*cmd, 0)->SetInt32(1);
      cmd->ExecuteUpdate();
    });
  };
  // The stored row read back, changed or deleted.
  auto stored = [&](const char* read, const Variant& key, bool remove,
                    std::initializer_list<std::pair<const char*, Variant>> changes = {{"F_REMARK", Variant("改")}}) {
    // Reads the row through the server, so it must be stored already. Unless other changes are
    // given, it changes the remark alone.
    auto cmd = MakeCommand(*conn, QString::fromLatin1(read));
    // Some of the reads take a number as key and others a text, and the parameter has to be set by
    // the kind of the key.
    if (key.type() == TVarType::Integer) Value(*cmd, 0)->SetInt32(key.toInt());
    else Value(*cmd, 0)->SetWideString(key.toString());
    cmd->ExecuteUpdate();
    auto rows = std::make_unique<TClientDataSet>();
    rows->SetData(Value(*cmd, 1)->AsVariant());
    EXPECT_EQ(rows->RecordCount(), 1) << read;
    if (remove) {
      rows->Delete();
    } else {
      rows->Edit();
      for (const auto& [field, value] : changes) rows->FieldByName(field)->SetAsVariant(value);
      rows->Post();
    }
    return rows->Delta();
  };
  // Sends the member's changed row with a log row of the upgrade from 01 to 02. Any field can be
  // given, so a test may try to change more than the upgrade allows.
  auto upgrade = [&](std::initializer_list<std::pair<const char*, Variant>> changes) {
    return Refusal([&] {
      auto member = Rows(QStringLiteral("TClientRule.GetByID"), {Variant("M8")});
      member->Edit();
      for (const auto& [field, value] : changes) member->FieldByName(field)->SetAsVariant(value);
      member->Post();
      const Variant log = Inserted({{{"F_ID", Variant("001-1")}, {"F_CLIENTID", Variant("M8")},
                                     {"F_OLDCARDID", Variant("01")}, {"F_NEWCARDID", Variant("02")}}});
      auto cmd = MakeCommand(*conn, QStringLiteral("TPromotePlanRule.SavePromoteLogAndClient"));
      Value(*cmd, 0)->SetAsVariant(log);
      Value(*cmd, 1)->SetAsVariant(member->Delta());
      cmd->ExecuteUpdate();
      if (Value(*cmd, 2)->GetInt32() != 0) throw TDBXError(Value(*cmd, 3)->GetWideString());
    });
  };
  const Variant card = Inserted({{{"F_AUTOID", Variant(1)}, {"F_DATE", Variant("2027-01-01 10:00:00")},
                                  {"F_NAME", Variant("x")}, {"F_MONEY", Variant(Currency(0))},
                                  {"F_USERNAME", Variant("收银员")}}});
  const Variant lost = Inserted({{{"F_ID", Variant("001-1")}, {"F_AMOUNT", Variant(2)}}});
  const Variant visit = Inserted({{{"F_AUTOID", Variant(1)}, {"F_CLIENTID", Variant("M8")}}});
  const Variant purchase = Inserted({{{"F_AUTOID", Variant(1)}, {"F_MEMBERID", Variant("M8")}, {"F_AMOUNT", Variant(5)}}});
  // The key is F_AUTOID 1 in a row that counts as stored. The deletion is told by the delta alone,
  // so the row need not be in the table.
  const Variant gone = [] {
    TClientDataSet ds;
    ds.AddField("F_AUTOID", ftInteger);
    ds.CreateDataSet();
    ds.AppendRecord({Variant(1)});
    ds.MergeChangeLog();
    ds.Delete();
    return ds.Delta();
  }();
  // The first column names the action, since one method stands for several. For complaints a new
  // one needs 57, while a changed text, a reply and a deletion are all answered with 58.
  const struct {
    const char* what;
    QString refusal;
    int right;
  } refused[] = {
      {"new data card", save("TDyeBurnRule.Save", card), 75},
      {"data card deleted", byNumber("TDyeBurnRule.DeleteByAutoID"), 77},
      {"new churn record", save("TFlowAwayRule.Save", lost), 237},
      {"new visit", save("TClientVisitRule.Save", visit), 123},
      {"visit deleted", byNumber("TClientVisitRule.DeleteByID"), 125},
      {"upgrade", upgrade({{"F_CARDTYPEID", Variant("02")}}), 289},
      {"timed-card purchase", save("TSupplementAmountRule.Save", purchase, 1), 96},
      {"timed-card purchase deleted", save("TSupplementAmountRule.Save", gone, 1), 97},
      {"timed-card consumption", save("TMemberCostRule.Save", purchase, 2), 41},
      {"timed-card consumption deleted", save("TMemberCostRule.Save", gone, 2), 42},
      {"new complaint", save("TMemberIdeaRule.Save", Inserted({{{"F_AUTOID", Variant(6)}, {"F_IDEA", Variant("x")}}})), 57},
      {"complaint changed",
       save("TMemberIdeaRule.Save", stored("TMemberIdeaRule.GetByAutoID", Variant(5), false, {{"F_IDEA", Variant("热")}})), 58},
      {"complaint replied",
       save("TMemberIdeaRule.Save",
            stored("TMemberIdeaRule.GetByAutoID", Variant(5), false, {{"F_STATE", Variant(1)}, {"F_REPLYMSG", Variant("已调")}})),
       58},
      {"member imported", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TClientRule.ImportClient"));
         Value(*cmd, 0)->SetAsVariant(Variant::Null());
         Value(*cmd, 1)->SetAsVariant(Variant::Null());
         Value(*cmd, 2)->SetWideString(QStringLiteral("001"));
         Value(*cmd, 3)->SetBoolean(false);
         cmd->ExecuteUpdate();
       }),
       271},
      {"complaint deleted", Refusal([&] {
         auto cmd = MakeCommand(*conn, QStringLiteral("TMemberIdeaRule.DeleteByAutoID"));
         Value(*cmd, 0)->SetInt32(5);
         Value(*cmd, 1)->SetAsVariant(Variant::Null());
         cmd->ExecuteUpdate();
       }),
       58},
  };
  for (const auto& c : refused) EXPECT_EQ(c.refusal, MissingRightText(c.right)) << c.what << " " << c.refusal.toStdString();
  // Counts four tables and adds the member's card type, all in one text. "000001" is four times 0
  // followed by the type 01. The casts make the counts texts that can be joined on either
  // database.
  const QString counts = QStringLiteral(
      "SELECT CAST((SELECT COUNT(*) FROM T_DYEBURN) AS VARCHAR(5)) || CAST((SELECT COUNT(*) FROM T_FLOWAWAY) AS VARCHAR(5)) "
      "|| CAST((SELECT COUNT(*) FROM T_CLIENTVISIT) AS VARCHAR(5)) || CAST((SELECT COUNT(*) FROM T_PROMOTELOG) AS VARCHAR(5)) "
      "|| (SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'M8')");
  // After all the refusals there is no record in the four tables and the card type is still 01.
  EXPECT_EQ(server.Database().Scalar(counts).toString(), QStringLiteral("000001"));

  // The main window's notices mark a complaint sent for every operator.
  EXPECT_EQ(save("TMemberIdeaRule.Save", stored("TMemberIdeaRule.GetByAutoID", Variant(5), false, {{"F_ISIDEAUSERSEND", Variant(1)}})),
            QString());

  // The adding rights add; changing and deleting stay refused; the
  // complaint list's right replies.
  SaveOperators([&](TClientDataSet& ds) {
    // The rights to add (75, 237, 123), the upgrade's 289 and the complaint list's 59. The rights
    // to change or delete a record are left out.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 75, 237, 123, 289, 59}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(save("TMemberIdeaRule.Save",
                 stored("TMemberIdeaRule.GetByAutoID", Variant(5), false, {{"F_STATE", Variant(1)}, {"F_REPLYMSG", Variant("已调")}})),
            QString());
  // Right 59 admits the reply on the line before but not a change of the complaint's own text,
  // which still needs 58.
  EXPECT_EQ(save("TMemberIdeaRule.Save", stored("TMemberIdeaRule.GetByAutoID", Variant(5), false, {{"F_IDEA", Variant("热")}})),
            MissingRightText(58));
  // The text is still 太冷, the state is 1 from the reply, and the sent flag is 1 from the save that
  // needed no right.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_IDEA || F_STATE || F_ISIDEAUSERSEND FROM T_MEMBERIDEA")).toString(),
            QStringLiteral(u"太冷11"));
  // These three records are stored now. The table below reads them back, so the order cannot be
  // turned round.
  EXPECT_EQ(save("TDyeBurnRule.Save", card), QString());
  EXPECT_EQ(save("TFlowAwayRule.Save", lost), QString());
  EXPECT_EQ(save("TClientVisitRule.Save", visit), QString());
  // The deltas are made while the table is built; the saves follow in the loop. As each of them is
  // refused, the deletion of a row can be tried after its change. A data card needs 77 for both,
  // while the other two kinds have a right for each.
  const struct {
    const char* method;
    Variant delta;
    int right;
  } changes[] = {
      {"TDyeBurnRule.Save", stored("TDyeBurnRule.GetByAutoID", Variant(1), false), 77},
      {"TDyeBurnRule.Save", stored("TDyeBurnRule.GetByAutoID", Variant(1), true), 77},
      {"TFlowAwayRule.Save", stored("TFlowAwayRule.GetByID", Variant("001-1"), false), 238},
      {"TFlowAwayRule.Save", stored("TFlowAwayRule.GetByID", Variant("001-1"), true), 239},
      {"TClientVisitRule.Save", stored("TClientVisitRule.GetByAutoID", Variant(1), false), 124},
      {"TClientVisitRule.Save", stored("TClientVisitRule.GetByAutoID", Variant(1), true), 125},
  };
  for (const auto& c : changes) EXPECT_EQ(save(c.method, c.delta), MissingRightText(c.right)) << c.method << " " << c.right;
  // The upgrade's right changes the card type and discounts, not the name.
  EXPECT_EQ(upgrade({{"F_CARDTYPEID", Variant("02")}, {"F_NAME", Variant("赵六")}}), QStringLiteral(u"会员卡升级只能修改会员的卡类型和折扣!"));
  // One record in each of the three tables, no upgrade log and the card type 01: the refused
  // upgrade has not stored its log row either.
  EXPECT_EQ(server.Database().Scalar(counts).toString(), QStringLiteral("111001"));
  // The card type and the discount alone are admitted. The text then becomes "111102", with one
  // log row and the new type.
  EXPECT_EQ(upgrade({{"F_CARDTYPEID", Variant("02")}, {"F_REBATE", Variant(Currency(90))}}), QString());
  EXPECT_EQ(server.Database().Scalar(counts).toString(), QStringLiteral("111102"));
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'M8'")).toString(), QStringLiteral(u"王五"));
  server.Database().ReleaseThreadConnection();
}

// A member's save: a new member needs the right of adding members, a change
// that of changing them, except a change of only what a member card holds
// (the checkout's reading of a card into the member).
TEST_P(OperatorSessionTest, MemberSavesNeedTheEditorsRights) {
  using namespace save_all_packet;
  // Member M8 has no mobile number, which the check after the refused saves relies on.
  server.Database().Exec(QStringLiteral(u"INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_REBATE, F_STATE, F_CANCOSTMONEY) "
                                        u"VALUES ('M8', '王五', '01', 100, '正常', 0)"));
  server.Database().ReleaseThreadConnection();
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // The member's delta and three null packets go in. The error count is parameter 4 and its text
  // 5, and a count other than 0 is thrown so that it comes back as a refusal.
  auto save = [&](const Variant& delta) {
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TClientRule.Save"));
      Value(*cmd, 0)->SetAsVariant(delta);
      for (int i = 1; i <= 3; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
      if (Value(*cmd, 4)->GetInt32() != 0) throw TDBXError(Value(*cmd, 5)->GetWideString());
    });
  };
  // Reads the member again each time and changes the given fields, so the server sees what differs
  // from the row as stored now.
  auto changed = [&](std::initializer_list<std::pair<const char*, Variant>> changes) {
    auto member = Rows(QStringLiteral("TClientRule.GetByID"), {Variant("M8")});
    member->Edit();
    for (const auto& [field, value] : changes) member->FieldByName(field)->SetAsVariant(value);
    member->Post();
    return member->Delta();
  };
  // A new member is an insert and needs right 7, whatever its fields.
  const Variant added = Inserted({{{"F_ID", Variant("M9")}, {"F_NAME", Variant("赵六")}, {"F_STATE", Variant("正常")},
                                   {"F_REBATE", Variant(Currency(100))}, {"F_CANCOSTMONEY", Variant(Currency(0))}}});
  // The same method asks for right 7 for an added member and for 95 for a changed one.
  EXPECT_EQ(save(added), MissingRightText(7));
  EXPECT_EQ(save(changed({{"F_MOVETEL", Variant("13900000001")}})), MissingRightText(95));
  // One row is expected: M8 still without a number. M9 would make it two, and a stored number
  // would make it none.
  EXPECT_EQ(server.Database()
                .Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID IN ('M8', 'M9') AND F_MOVETEL IS NULL"))
                .toInt(),
            1);
  // The card's values taken into the member, where the card keeps the money;
  // elsewhere no card read takes them.
  EXPECT_EQ(save(changed({{"F_NAME", Variant("王五五")}})), QStringLiteral(u"对不起,您没有修改会员的权限!"));
  // Sets the parameter under which the card keeps the money. From here on a change of name and
  // discount counts as read from a card and is admitted without right 95; the same change of name
  // was refused just before.
  server.Database().Exec(QStringLiteral("UPDATE T_SYSTEMPARAMETER SET F_VALUE = '1' WHERE F_ID = 'IsMoneySaveCard'"));
  server.Database().ReleaseThreadConnection();
  EXPECT_EQ(save(changed({{"F_NAME", Variant("王五五")}, {"F_REBATE", Variant(Currency(90))}})), QString());
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_NAME FROM T_CLIENT WHERE F_ID = 'M8'")).toString(),
            QStringLiteral(u"王五五"));

  SaveOperators([&](TClientDataSet& ds) {
    // Right 7 is given without 95, so the member can be added while the change is still refused.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 7}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(save(added), QString());
  EXPECT_EQ(save(changed({{"F_MOVETEL", Variant("13900000001")}})), MissingRightText(95));
  SaveOperators([&](TClientDataSet& ds) {
    // The mobile number takes more than the editor's right 95: rights 91 and 300 are given with
    // it, which the next test looks at one by one.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 95, 91, 300}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(save(changed({{"F_MOVETEL", Variant("13900000001")}})), QString());
  // M8 and the added M9 are both there, and the last check reads the new number from the row.
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID IN ('M8', 'M9')")).toInt(), 2);
  EXPECT_EQ(server.Database().Scalar(QStringLiteral("SELECT F_MOVETEL FROM T_CLIENT WHERE F_ID = 'M8'")).toString(),
            QStringLiteral("13900000001"));
  server.Database().ReleaseThreadConnection();
}

// The editor's boxes that need rights of their own: a change against the
// stored member is refused without the right, or is saved with it or with
// an approval lent for the one save; an unchanged value needs none.
TEST_P(OperatorSessionTest, MemberFieldsNeedTheirBoxesRights) {
  TDatabase& db = server.Database();
  // The stored values matter here, because each save is compared with them: a discount of 100, a
  // credit of 0, shop 001 and the number ending in 1.
  db.Exec(QStringLiteral(u"INSERT INTO T_CLIENT (F_ID, F_NAME, F_CARDTYPEID, F_REBATE, F_STATE, F_CANCOSTMONEY, "
                         u"F_CANDEBTMONEY, F_SHOPID, F_SERVEREBATE, F_MOVETEL) "
                         u"VALUES ('M8', '王五', '01', 100, '正常', 0, 0, '001', 100, '13900000001')"));
  // The manager both holds and may lend right 114, the one for the actual discount.
  AddOperator(db, QStringLiteral("经理"), QStringLiteral("mgr-pw"), OperatorRights({114}), OperatorRights({114}));
  db.ReleaseThreadConnection();
  auto save = [&](std::initializer_list<std::pair<const char*, Variant>> changes) {
    // The member is read outside the refusal, so a failing read fails the test and is not taken
    // for a refused save.
    auto member = Rows(QStringLiteral("TClientRule.GetByID"), {Variant("M8")});
    member->Edit();
    for (const auto& [field, value] : changes) member->FieldByName(field)->SetAsVariant(value);
    member->Post();
    return Refusal([&] {
      auto cmd = MakeCommand(*conn, QStringLiteral("TClientRule.Save"));
      Value(*cmd, 0)->SetAsVariant(member->Delta());
      for (int i = 1; i <= 3; ++i) Value(*cmd, i)->SetAsVariant(Variant::Null());
      cmd->ExecuteUpdate();
      if (Value(*cmd, 4)->GetInt32() != 0) throw TDBXError(Value(*cmd, 5)->GetWideString());
    });
  };
  // Reads one column of M8 as text. The name of the column is put into the SQL, since it cannot be
  // bound as a value.
  auto stored = [&](const char* field) {
    const QString v = db.Scalar(QStringLiteral("SELECT %1 FROM T_CLIENT WHERE F_ID = 'M8'").arg(QLatin1String(field))).toString();
    db.ReleaseThreadConnection();
    return v;
  };
  // The expected text names the member and the box that was refused. So the checks show which
  // field the server stopped at, not just that it stopped.
  auto refused = [](const QString& what) { return QStringLiteral(u"对不起,您没有修改会员[M8]的%1的权限!").arg(what); };
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Rights 95 and 91 open the editor and the contact data, so the refusals below can come only
  // from the boxes' own rights.
  SaveOperators([&](TClientDataSet& ds) {
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE", StoredRights(OperatorRights({3, 95, 91}), QStringLiteral("收银员")));
  });
  // Each box with the text that names it (rights 114, 159, 113, 302, 302,
  // 300, 121, 21 and 186).
  const struct {
    const char* field;
    Variant value;
    QString text;
  } cases[] = {
      {"F_REBATE", Variant(Currency(80)), QStringLiteral(u"实际折扣")},
      {"F_CANDEBTMONEY", Variant(Currency(500)), QStringLiteral(u"信用额度")},
      {"F_SHOPID", Variant("002"), QStringLiteral(u"店号")},
      {"F_CARDTYPEID", Variant("02"), QStringLiteral(u"卡类型")},
      {"F_SERVEREBATE", Variant(Currency(85)), QStringLiteral(u"折扣")},
      {"F_MOVETEL", Variant("13900000002"), QStringLiteral(u"手机号码")},
      {"F_BORNDATE", Variant(TDateTime::EncodeDateTime(1990, 5, 1, 0, 0, 0, 0)), QStringLiteral(u"出生日期")},
      {"F_IsNongenericCard", Variant(1), QStringLiteral(u"本店不通用卡设置")},
      {"F_STATE", Variant(QStringLiteral(u"停用")), QStringLiteral(u"状态")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const QString before = stored(c.field);
    // Every save also changes the remark, which the cashier may do. The two checks after it show
    // that the refused box keeps the whole save back, with the remark.
    EXPECT_EQ(save({{c.field, c.value}, {"F_REMARK", Variant("改")}}), refused(c.text));
    EXPECT_EQ(stored(c.field), before);
    EXPECT_NE(stored("F_REMARK"), QStringLiteral(u"改"));
  }
  // What the operator may change, and a box sent back unchanged.
  EXPECT_EQ(save({{"F_ADDRESS", Variant("一路")}, {"F_REBATE", Variant(Currency(100))}, {"F_SHOPID", Variant("001 ")}}),
            QString());
  // The address is stored. The discount of 100 and the shop "001 " with a space at its end were
  // sent along and counted as unchanged, so they needed no rights.
  EXPECT_EQ(stored("F_ADDRESS"), QStringLiteral(u"一路"));
  // An approval of the right stands in for one save.
  ASSERT_TRUE(Approve(QStringLiteral("经理"), QStringLiteral("mgr-pw"), 114));
  // The lent right 114 lets the discount go to 80. The next save, to 70, is refused because the
  // loan is used up, and the stored value stays 80.
  EXPECT_EQ(save({{"F_REBATE", Variant(Currency(80))}}), QString());
  EXPECT_EQ(save({{"F_REBATE", Variant(Currency(70))}}), refused(QStringLiteral(u"实际折扣")));
  EXPECT_EQ(stored("F_REBATE").toDouble(), 80);
  // Without right 91 the contact data stay as they are.
  SaveOperators([&](TClientDataSet& ds) {
    // Now the boxes' rights are given and 91 is left out, the reverse of the case above.
    Set(ds, QStringLiteral("收银员"), "F_POPEDOMVALUE",
        StoredRights(OperatorRights({3, 95, 114, 159, 113, 302, 300, 121, 21, 186}), QStringLiteral("收银员")));
  });
  EXPECT_EQ(save({{"F_ADDRESS", Variant("二路")}}), refused(QStringLiteral(u"地址")));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    // Each value is now saved alone with its right. The mobile number is passed over here, where
    // the operator is without right 91.
    if (QLatin1String(c.field) != QLatin1String("F_MOVETEL")) EXPECT_EQ(save({{c.field, c.value}}), QString());
  }
  EXPECT_EQ(stored("F_STATE"), QStringLiteral(u"停用"));
  // Right 186 covers stopping the card and not restoring it, so the way back is refused although
  // the stop was admitted.
  EXPECT_EQ(save({{"F_STATE", Variant(QStringLiteral(u"正常"))}}), refused(QStringLiteral(u"状态")));
  db.ReleaseThreadConnection();
}

TEST_P(OperatorSessionTest, AnOperatorsFingerprintNeedsThatOperatorsPasswordOrAnOperatorManager) {
  // The cashier may enrol fingerprints (277) but not manage operators.
  ASSERT_TRUE(Login(QStringLiteral("收银员"), QStringLiteral("cash-pw")));
  // Right 277 lets the call run, so the refusal comes as a count with a text that names the
  // operator concerned.
  const auto refused = EnrolFinger(QStringLiteral("店长"));
  EXPECT_EQ(refused.first, 1);
  EXPECT_EQ(refused.second, "登记操作员[店长]的指纹需要先验证该操作员的密码!");
  EXPECT_EQ(Fingers(), 0);
  EXPECT_FALSE(CheckPassword(QStringLiteral("店长"), QStringLiteral("wrong")));
  // A failed check of the password must admit nothing.
  EXPECT_EQ(EnrolFinger(QStringLiteral("店长")).first, 1);
  // The password checked for this session admits that operator's enrolment, once.
  EXPECT_TRUE(CheckPassword(QStringLiteral("店长"), QStringLiteral("boss-pw")));
  // The check was made for 店长, so it does not admit the cashier's fingerprint, not even as the
  // caller's own. This refused try does not use the check up, as the next line shows.
  EXPECT_EQ(EnrolFinger(QStringLiteral("收银员")).first, 1);
  EXPECT_EQ(EnrolFinger(QStringLiteral("店长")).first, 0);
  // The check has been used by the enrolment before, so the same operator is refused the second
  // time, and one row is stored.
  EXPECT_EQ(EnrolFinger(QStringLiteral("店长")).first, 1);
  EXPECT_EQ(Fingers(), 1);
  // The enrolled row is good for a login at once.
  EXPECT_TRUE(FingerLogin(QStringLiteral("店长")));
  // Without a session nothing is enrolled; an operator manager needs no password.
  SetOperatorSession(QString());
  // Without a session the call itself is refused by an exception, unlike the refusals above, which
  // came as a count.
  EXPECT_EQ(Refusal([&] { EnrolFinger(QStringLiteral("收银员")); }), NoSessionText);
  EXPECT_FALSE(FingerLogin(QStringLiteral("收银员")));
  // The manager holds right 12 and can enrol the cashier without a check of the password. Two rows
  // are stored in the end.
  ASSERT_TRUE(Login(QStringLiteral("店长"), QStringLiteral("boss-pw")));
  EXPECT_EQ(EnrolFinger(QStringLiteral("收银员")).first, 0);
  EXPECT_EQ(Fingers(), 2);
}

INSTANTIATE_TEST_SUITE_P(Databases, OperatorSessionTest,
                         ::testing::Values(TSqlDialect::Kind::SQLite, TSqlDialect::Kind::PostgreSQL),
                         [](const auto& info) {
                           // Gives each run the name of its database, so a failure shows on which
                           // of the two it happened.
                           return info.param == TSqlDialect::Kind::SQLite ? std::string("SQLite")
                                                                          : std::string("PostgreSQL");
                         });

// Two servers of one database: a session opened on one is good on the
// other, until the idle limit passes without a call.
TEST(OperatorSessionChain, EveryServerTakesTheSessionUntilItIsIdle) {
  // The last use is written at most every quarter of the limit: a session
  // lives at least three quarters of it after a call began, and at most
  // the whole of it after the call ended. The waits go by those clocks.
  constexpr qint64 IdleMs = 2000;
  // Both servers get the same limit. With different ones the waits below would fit just one of
  // them.
  auto idle = [](TAppServerSettings& s) { s.sessionIdleMs = IdleMs; };
  TAppServerFixture::Options o;
  o.kind = TSqlDialect::Kind::PostgreSQL;
  o.adjust = idle;
  // The second server uses the first one's database and is given a pointer to it. The first is
  // declared before it and so is destroyed after it.
  TAppServerFixture first(o);
  TAppServerFixture::Options o2;
  o2.kind = TSqlDialect::Kind::PostgreSQL;
  o2.sameDatabaseAs = &first;
  o2.adjust = idle;
  TAppServerFixture second(o2);
  AddOperator(first.Database(), QStringLiteral("店长"), QStringLiteral("boss-pw"), OperatorRights({12}));
  first.Database().ReleaseThreadConnection();
  // The login goes through a and the guarded calls through b, so each answer of b shows what the
  // second server has taken from the shared database.
  auto a = first.Connect();
  auto b = second.Connect();
  auto cmd = MakeCommand(*a, QStringLiteral("TUserRule.Login"));
  cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("店长"));
  cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetWideString(QStringLiteral("boss-pw"));
  cmd->ExecuteUpdate();
  ASSERT_TRUE(cmd->Parameters()->GetParameterByOrdinal(5)->Value()->GetBoolean());
  // Resets the manager's own password on the second server. The session opened on the first stays
  // good through it, as the further calls show.
  auto reset = [&] {
    try {
      auto r = MakeCommand(*b, QStringLiteral("TUserRule.ResetPassword"));
      r->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("店长"));
      r->ExecuteUpdate();
    } catch (const TDBXError& e) {
      return e.Message();
    }
    return QString();
  };
  EXPECT_EQ(reset(), QString());
  // A right withdrawn on one server is withdrawn on the other.
  const QString plain = OperatorRights({12}), none = OperatorRights({3});
  SaveOperatorRows(*a, [&](TClientDataSet& ds) { Set(ds, QStringLiteral("店长"), "F_POPEDOMVALUE", StoredRights(none, QStringLiteral("店长"))); });
  // The change was saved through the first server, and the second must refuse at its very next
  // call, without a new login.
  EXPECT_EQ(reset(), MissingRightText(12));
  SaveOperatorRows(*a, [&](TClientDataSet& ds) { Set(ds, QStringLiteral("店长"), "F_POPEDOMVALUE", StoredRights(plain, QStringLiteral("店长"))); });
  // Started before the call, so the time measured is never shorter than the time since the call.
  // The wait below aims at 800 ms, between a quarter of the limit (500) and three quarters (1500).
  QElapsedTimer sinceCall;
  sinceCall.start();
  EXPECT_EQ(reset(), QString());
  // Past the quarter, so that this call writes its use, and well inside
  // three quarters.
  QThread::msleep(std::max<qint64>(0, IdleMs * 2 / 5 - sinceCall.elapsed()));
  EXPECT_EQ(reset(), QString());  // a call keeps it alive
  // A little more than the whole limit after the last call. The session must have ended by then,
  // whenever its last use was written.
  QThread::msleep(IdleMs + 50);
  EXPECT_EQ(reset(), NoSessionText);
}

// The session ends with the workstation's callback registration: when it
// unregisters at its end or the server drops it as gone, but not when a
// link recovery registers it again, nor when another server sees it used.
TEST(OperatorSessionChannel, TheSessionEndsWithTheRegistrationNotWithARelink) {
  TAppServerFixture::Options o;
  // Long enough that a polling workstation is never dropped under load.
  o.adjust = [](TAppServerSettings& s) { s.channelDropMs = 1500; };
  TAppServerFixture server(o);
  AddOperator(server.Database(), QStringLiteral("收银员"), QStringLiteral("cash-pw"), OperatorRights({3}));
  server.Database().ReleaseThreadConnection();
  auto conn = server.Connect();
  // Logs the cashier in and returns the new session, which is also the current one from then on.
  // The test does this three times, for three different ends.
  auto login = [&] {
    auto cmd = MakeCommand(*conn, QStringLiteral("TUserRule.Login"));
    cmd->Parameters()->GetParameterByOrdinal(0)->Value()->SetWideString(QStringLiteral("收银员"));
    cmd->Parameters()->GetParameterByOrdinal(1)->Value()->SetWideString(QStringLiteral("cash-pw"));
    cmd->ExecuteUpdate();
    EXPECT_TRUE(cmd->Parameters()->GetParameterByOrdinal(5)->Value()->GetBoolean());
    return OperatorSession();
  };
  // Asks the server's own table of sessions. It makes no call through the connection, so looking
  // does not count as a use by the workstation.
  auto live = [&](const QString& token) { return server.Server().Sessions().Find(token).found; };

  const QString first = login();
  // Declared before the manager that uses it, so it is still there when the manager ends.
  TInbox inbox;
  auto m = MakeChannelManager(server.Port(), server.User(), server.Password(), QStringLiteral("PC1"), inbox);
  ASSERT_TRUE(m->RegisterCallback(QStringLiteral("cb1"), new TRecordingCallback(inbox)));
  // One callback goes and another is registered while the manager lives on, as in a link recovery.
  // The session must still be there after it.
  ASSERT_TRUE(m->UnregisterCallback(QStringLiteral("cb1"), true));
  ASSERT_TRUE(m->RegisterCallback(QStringLiteral("cb2"), new TRecordingCallback(inbox)));
  EXPECT_TRUE(live(first));
  // Destroying the manager is the workstation's end. The session must be gone right after it,
  // without a wait.
  m.reset();  // the workstation's end
  EXPECT_FALSE(live(first));

  // A registration that no longer polls is dropped, and its session with it.
  const QString second = login();
  // A plain connection is used because a channel manager would go on polling. This one posts a
  // registration and then stays silent.
  TDBXConnection raw;
  TDBXConnectionOptions options;
  options.port = server.Port();
  options.user = server.User();
  options.password = server.Password();
  raw.Open(options);
  const QJsonObject answer = raw.Post(
      ServerMethodWire::ChannelRegisterPath,
      QJsonDocument(QJsonObject{{"channel", "LZDLAChannel"}, {"client", "PC2"}, {"callback", "cb"}}).toJson());
  ASSERT_TRUE(answer.value("registered").toBool());
  // The session is still there just after the registration, so its end below comes from the drop
  // and not from the registering.
  EXPECT_TRUE(live(second));
  // The drop is due after 1.5 seconds. The ten seconds are an upper bound that makes the test fail
  // instead of hanging when it does not come.
  QDeadlineTimer deadline(10000);
  while (live(second) && !deadline.hasExpired()) QThread::msleep(50);
  EXPECT_FALSE(live(second));
  EXPECT_EQ(server.Server().Hub().ClientCount(QStringLiteral("LZDLAChannel")), 0);

  // A workstation that moved to another server of the chain, which sees it
  // polling: dropped here, its session stays.
  const QString third = login();
  const QJsonObject again = raw.Post(
      ServerMethodWire::ChannelRegisterPath,
      QJsonDocument(QJsonObject{{"channel", "LZDLAChannel"}, {"client", "PC3"}, {"callback", "cb"}}).toJson());
  ASSERT_TRUE(again.value("registered").toBool());
  // Stands for the second server of the chain: another object for the sessions on the same
  // database, without a server of its own.
  TOperatorSessions otherServer(server.Database());
  QDeadlineTimer dropped(10000);
  while (server.Server().Hub().ClientCount(QStringLiteral("LZDLAChannel")) > 0 && !dropped.hasExpired()) {
    // Marks the session as used while the silent registration runs out, as the other server would
    // for a polling workstation. The loop ends when this server has dropped the registration or
    // the time is up.
    otherServer.TouchKeys({TOperatorSessions::Key(third)}, std::chrono::milliseconds(100));
    QThread::msleep(50);
  }
  // Makes sure the drop has taken place. Otherwise the session's survival would prove nothing.
  EXPECT_EQ(server.Server().Hub().ClientCount(QStringLiteral("LZDLAChannel")), 0);
  QThread::msleep(500);  // the housekeeping after the drop
  EXPECT_TRUE(live(third));
  server.Database().ReleaseThreadConnection();
}

// The table of guarded methods, printed; each names a declared method, and
// what the start-up needs before a login stays open.
TEST(MethodRights, EveryGuardedMethodIsDeclaredAndTheStartUpIsOpen) {
  // Each name in the table must be found among the declared signatures. A misspelt one would guard
  // nothing, and no refusal would show it.
  for (const TMethodRight& r : MethodRights()) {
    const QString text = QString::fromUtf16(r.method);
    const QStringList parts = text.split(u'.');
    // Class and method are the two parts around the dot. The test stops here otherwise, as the
    // next line reads both by index.
    ASSERT_EQ(parts.size(), 2) << text.toStdString();
    EXPECT_NE(Signatures::Find(parts[0], parts[1]), nullptr) << text.toStdString();
    // Prints a line for each method, with the second right when there is one; a second right of 0
    // means none.
    std::cout << text.toStdString() << "\t"
              << (r.right == AnyOperator ? std::string("any operator") : "right " + std::to_string(r.right))
              << (r.otherRight ? " or " + std::to_string(r.otherRight) : std::string()) << "\n";
  }
  for (const TActionRight& a : ActionRights()) {
    // An action's right belongs to a method that is guarded already. If the method itself were
    // open, its row here would be at odds with the table of methods.
    EXPECT_NE(MethodRight(QString::fromUtf16(a.method).section(u'.', 0, 0), QString::fromUtf16(a.method).section(u'.', 1)),
              OpenMethod);
    std::cout << QString::fromUtf16(a.method).toStdString() << "\t" << QString::fromUtf16(a.action).toStdString()
              << ": right " << a.right << "\n";
  }
  for (const char* open : {"TUserRule.Login", "TUserRule.LoginWithFingerPrint", "TFingerPlateRule.GetLocalAll",
                           "TFingerPlateRule.CheckOperatorPassword", "TTempAccreditRule.SaveChecked",
                           "TSystemParametersRule.GetAll", "TConnectAliveRule.CheckSum"}) {
    // These are called before there is a session, or to obtain one or an approval. A guard on one
    // of them would make the start-up or the login impossible.
    const QStringList parts = QString::fromLatin1(open).split(u'.');
    EXPECT_EQ(MethodRight(parts[0], parts[1]), OpenMethod) << open;
  }
}

}  // namespace
