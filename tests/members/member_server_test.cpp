// The member rules over the in-process server: the editor's save with its
// logs in one transaction and the record-changed refusal, the card state
// changes, the renumbering with the rows that follow, pages and totals,
// the typed search, visits, photos and the card stock; the saves and the
// renumbering on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include "appserver/packet_service.h"
#include "foundation/wexo_exception.h"
#include "platform/field.h"
#include "platform/verification_word.h"
#include "proxies/members/card_manger_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/client_visit_rule_client.h"
#include "proxies/members/member_image_rule_client.h"
#include "proxies/members/procedure_rule_client.h"
#include "tests/members/members_fixture.h"

namespace {

// Calls the member rule clients as a workstation would, then reads the tables with plain SQL to
// see what the server really kept. A read gives a packet that a TClientDataSet loads; after Edit
// or Append and Post, its Delta goes to a Save, which reports through errors and message. The
// three walks declared here are members of the fixture, so the same steps can run under a second
// fixture on the other database, while the remaining tests run once. The demo shop test at the end
// uses none of this and fills a server of its own.
class MemberServer : public MembersTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord();
  void StateChangesClearTheInnerIdLogAndFollowThePrefix();
  void RenumberingMovesEveryRowAndRefusesATakenNumber();
};
using MemberServerOnPostgresTest = MemberServerOnPostgres<MemberServer>;

// A state-log delta of one row.
Variant StateLog(int aAutoID, const QString& aClientID, const QString& aContent) {
  // The set is built in memory with no server read, so its fields must be declared before
  // CreateDataSet can make it ready for Append.
  TClientDataSet log;
  log.FieldDefs().Add(Q("F_AUTOID"), ftInteger);
  log.FieldDefs().Add(Q("F_CLIENTID"), ftString, 30);
  log.FieldDefs().Add(Q("F_USERID"), ftString, 10);
  log.FieldDefs().Add(Q("F_CONTENT"), ftString, 100);
  log.CreateDataSet();
  log.Append();
  // The caller picks the log number, so a test can tell its logs apart and look one up, as is done
  // with 604.
  log.FieldByName(Q("F_AUTOID"))->SetAsInteger(aAutoID);
  log.FieldByName(Q("F_CLIENTID"))->SetAsString(aClientID);
  log.FieldByName(Q("F_USERID"))->SetAsString(Q("管理员"));
  log.FieldByName(Q("F_CONTENT"))->SetAsString(aContent);
  log.Post();
  return log.Delta();
}

// Plays two workstations with two data sets. Both must load MT001 before either saves: a second
// set read after the first save would hold the current row, and there would be nothing to refuse.
void MemberServer::SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord() {
  AddMember(Q("MT001"), Q("张三"));
  TClientDataSet first, second;
  first.SetData(TClientRuleClient().GetByID(Q("MT001")));
  second.SetData(TClientRuleClient().GetByID(Q("MT001")));
  ASSERT_EQ(first.RecordCount(), 1);

  first.Edit();
  first.FieldByName(Q("F_REMARK"))->SetAsString(Q("第一台"));
  first.FieldByName(Q("F_STATE"))->SetAsString(Q("停用"));
  first.Post();
  // Starts at a value that is neither success nor a count of errors, so the 0 below can only come
  // from Save itself.
  int errors = -5;
  QString message;
  // Member delta and log delta travel in one call, which is what lets the server write both or
  // neither.
  TClientRuleClient().Save(first.Delta(), Variant::Null(), StateLog(501, Q("MT001"), Q("停卡")), Variant::Null(),
                           errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第一台"));
  EXPECT_EQ(One(Q("SELECT F_CONTENT FROM T_CLIENTSTATECHANGELOG WHERE F_CLIENTID = 'MT001'")), Q("停卡"));

  // The second workstation read the member before: refused, nothing of it saved.
  second.Edit();
  // Same field as the first edit, so the remark read back below shows which of the two writes won.
  second.FieldByName(Q("F_REMARK"))->SetAsString(Q("第二台"));
  second.Post();
  TClientRuleClient().Save(second.Delta(), Variant::Null(), StateLog(502, Q("MT001"), Q("取消停卡")), Variant::Null(),
                           errors, message);
  // The variable still held 0 from the first save, so 1 shows that this call reported the refusal.
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(message.contains(TWexoException::RecordChangedText)) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_CLIENT WHERE F_ID = 'MT001'")), Q("第一台"));
  // The one row is log 501. Log 502 came with the refused member delta and must not stay behind
  // without it.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTSTATECHANGELOG")), Q("1"));
}

// An inner card id belongs to one member at a time. The refusal names the holder's card number,
// and CheckInternalCardID answers the same question without saving: true means the id is free,
// false fills in the holder.
TEST_F(MemberServer, SaveRefusesAnInnerCardIdAnotherMemberHolds) {
  AddMember(Q("MT001"), Q("张三"));
  AddMember(Q("MT002"), Q("李四"));
  Sql(Q("UPDATE T_CLIENT SET F_INTERNALCARDID = 'IC-1' WHERE F_ID = 'MT001'"));
  TClientDataSet c;
  c.SetData(TClientRuleClient().GetByID(Q("MT002")));
  c.Edit();
  c.FieldByName(Q("F_INTERNALCARDID"))->SetAsString(Q("IC-1"));
  c.Post();
  int errors = 0;
  QString message;
  TClientRuleClient().Save(c.Delta(), Variant::Null(), Variant::Null(), Variant::Null(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(message.contains(Q("MT001"))) << message.toStdString();
  // A null and an empty QString compare equal, so this accepts either as "no inner id".
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CLIENT WHERE F_ID = 'MT002'")), QString());
  QString holder;
  EXPECT_FALSE(TClientRuleClient().CheckInternalCardID(Q("IC-1"), holder));
  EXPECT_EQ(holder, Q("MT001"));
  // The holder variable still contains MT001 from the call before, so the check for a free id has
  // to clear it.
  EXPECT_TRUE(TClientRuleClient().CheckInternalCardID(Q("IC-9"), holder));
  EXPECT_TRUE(holder.isEmpty());
}

// Takes one card through stop, second stop, release and cancellation. The order matters, since
// each call is judged by the state the call before left.
void MemberServer::StateChangesClearTheInnerIdLogAndFollowThePrefix() {
  AddMember(Q("MT123"), Q("王五"));
  Sql(Q("UPDATE T_CLIENT SET F_INTERNALCARDID = 'IC-5' WHERE F_ID = 'MT123';"
        "INSERT INTO T_RECEIVE (F_ID, F_CLIENTID) VALUES ('MT-R1', 'MT123');"));
  QString message;
  TClientRuleClient rule;
  // The empty last argument means that the card keeps its number; only the cancellation below
  // passes a new one.
  ASSERT_TRUE(rule.UpdateClientState(Q("MT123"), Q("停用"), StateLog(601, Q("MT123"), Q("停卡")), message, QString()))
      << message.toStdString();
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'MT123'")), Q("停用"));
  EXPECT_EQ(One(Q("SELECT F_INTERNALCARDID FROM T_CLIENT WHERE F_ID = 'MT123'")), QString());
  // A second stop finds the card stopped: refused, no log row.
  EXPECT_FALSE(rule.UpdateClientState(Q("MT123"), Q("停用"), StateLog(602, Q("MT123"), Q("停卡")), message, QString()));
  // Log 601 is the one row; 602 was handed over with the refused stop and is not written.
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENTSTATECHANGELOG")), Q("1"));
  ASSERT_TRUE(rule.UpdateClientState(Q("MT123"), Q("正常"), StateLog(603, Q("MT123"), Q("取消停卡")), message, QString()));
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'MT123'")), Q("正常"));

  // A cancellation with a prefix moves the member and its bills to the prefixed number.
  ASSERT_TRUE(rule.UpdateClientState(Q("MT123"), Q("注销"), StateLog(604, Q("LMT123"), Q("卡注销")), message,
                                     Q("LMT123")))
      << message.toStdString();
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'MT123'")), Q("0"));
  // The call asked for 注销, yet the row holds 停用. F_STATE alone therefore does not tell this
  // cancelled card from a stopped one; the prefixed number does.
  EXPECT_EQ(One(Q("SELECT F_STATE FROM T_CLIENT WHERE F_ID = 'LMT123'")), Q("停用"));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_RECEIVE WHERE F_ID = 'MT-R1'")), Q("LMT123"));
  // The log delta already carried LMT123 when it was passed in, so this shows the log saved under
  // the new number, not an old row moved.
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_CLIENTSTATECHANGELOG WHERE F_AUTOID = 604")), Q("LMT123"));
  // No member MT404 exists, so the change is refused with a message.
  EXPECT_FALSE(rule.UpdateClientState(Q("MT404"), Q("停用"), Variant::Null(), message, QString()));
  EXPECT_FALSE(message.isEmpty());
}

// Sets up rows in several tables that point at MT001, renumbers it to MT009 and looks at each of
// them again. The refused calls come first, while MT001 still has its old number.
void MemberServer::RenumberingMovesEveryRowAndRefusesATakenNumber() {
  AddMember(Q("MT001"), Q("张三"), Q("正常"), Q("88"));
  AddMember(Q("MT002"), Q("李四"));
  AddMember(Q("MT003"), Q("王五"), Q("正常"), Q("20"));
  // MT001's check value holds; MT003's balance was changed behind it.
  Sql(Q("UPDATE T_CLIENT SET F_INTRODUCERID = 'MT001' WHERE F_ID = 'MT002';"
        "INSERT INTO T_RECEIVE (F_ID, F_CLIENTID) VALUES ('MT-R1', 'MT001');"
        "INSERT INTO T_CLIENTVISIT (F_AUTOID, F_CLIENTID, F_CONTENT) VALUES (1, 'MT001', '回访');"
        "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_TYPE) VALUES ('MT-E1', 'MT001', '会员');"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_TYPE, F_ISHIDE) VALUES ('MT-H1', 'MT001', '随意', 1);"
        "INSERT INTO T_HANDBRAND (F_ID, F_SHOWID, F_TYPE) VALUES ('MT-H2', 'MT001', '普通');"));
  // The check value is made from card number and balance together, so it must be computed with the
  // same 88 that the row was given.
  Sql(Q("UPDATE T_CLIENT SET F_VerificationWord = '%1' WHERE F_ID = 'MT001'")
          .arg(MakeVerificationWord(Q("MT001"), Q("88"), DefaultVerificationKey())));
  // Made for a balance of 10 while the row holds 20, so this member's check fails before the
  // renumbering too.
  Sql(Q("UPDATE T_CLIENT SET F_VerificationWord = '%1' WHERE F_ID = 'MT003'")
          .arg(MakeVerificationWord(Q("MT003"), Q("10"), DefaultVerificationKey())));
  QString message;
  TProcedureRuleClient rule;
  // MT002 is another member's number; going ahead would merge two members' rows under one card.
  EXPECT_FALSE(rule.UpdateIDByTable(Variant::Null(), Q("T_Client"), Q("F_ID"), Q("MT001"), Q("MT002"), 1, message));
  EXPECT_FALSE(message.isEmpty());
  EXPECT_FALSE(rule.UpdateIDByTable(Variant::Null(), Q("T_USER"), Q("F_ID"), Q("a"), Q("b"), 1, message));
  ASSERT_TRUE(rule.UpdateIDByTable(Variant::Null(), Q("T_Client"), Q("F_ID"), Q("MT001"), Q("MT009"), 1, message))
      << message.toStdString();
  // Compared as a number, so a text form such as 88.00 passes as well.
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'MT009'")).toDouble(), 88);
  EXPECT_EQ(One(Q("SELECT F_INTRODUCERID FROM T_CLIENT WHERE F_ID = 'MT002'")), Q("MT009"));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_RECEIVE WHERE F_ID = 'MT-R1'")), Q("MT009"));
  EXPECT_EQ(One(Q("SELECT F_CLIENTID FROM T_CLIENTVISIT WHERE F_AUTOID = 1")), Q("MT009"));
  // The member's consumption card and hidden tag follow; another tag of
  // the same number stays.
  EXPECT_EQ(One(Q("SELECT F_CARDID FROM T_ExpenseCard WHERE F_ID = 'MT-E1'")), Q("MT009"));
  EXPECT_EQ(One(Q("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = 'MT-H1'")), Q("MT009"));
  EXPECT_EQ(One(Q("SELECT F_SHOWID FROM T_HANDBRAND WHERE F_ID = 'MT-H2'")), Q("MT001"));
  // The check value follows the card number; a failing one keeps failing.
  const auto checks = [](const char* aID, const char* aMoney) {
    // Reads the stored word under the given number and tests it against that number and balance.
    return CheckVerificationWord(Q(aID), Q(aMoney),
                                 One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = '%1'").arg(Q(aID))),
                                 DefaultVerificationKey());
  };
  // The word made for MT001 would not fit MT009, so passing here means the renumbering replaced
  // it.
  EXPECT_TRUE(checks("MT009", "88"));
  ASSERT_TRUE(rule.UpdateIDByTable(Variant::Null(), Q("T_Client"), Q("F_ID"), Q("MT003"), Q("MT008"), 1, message));
  // Had the renumbering simply made a new word from MT008 and 20, this check would pass and the
  // changed balance would no longer show.
  EXPECT_FALSE(checks("MT008", "20"));
}

// Each walk is run by one thin test per fixture; inside the test body the name finds the inherited
// method. A new walk needs both lines to cover both databases.
TEST_F(MemberServer, SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord) { SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord(); }
TEST_F(MemberServerOnPostgresTest, SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord) { SaveWritesMemberAndLogsTogetherAndRefusesAChangedRecord(); }
TEST_F(MemberServer, StateChangesClearTheInnerIdLogAndFollowThePrefix) { StateChangesClearTheInnerIdLogAndFollowThePrefix(); }
TEST_F(MemberServerOnPostgresTest, StateChangesClearTheInnerIdLogAndFollowThePrefix) { StateChangesClearTheInnerIdLogAndFollowThePrefix(); }
TEST_F(MemberServer, RenumberingMovesEveryRowAndRefusesATakenNumber) { RenumberingMovesEveryRowAndRefusesATakenNumber(); }
TEST_F(MemberServerOnPostgresTest, RenumberingMovesEveryRowAndRefusesATakenNumber) { RenumberingMovesEveryRowAndRefusesATakenNumber(); }

TEST_F(MemberServer, PagesInCardOrderWithTotalsAndTheTypedSearchBindsItsText) {
  // MT001 to MT007 get balances 10 to 70, and MT003 is the stopped one. The counts, sums and page
  // contents below all follow from this loop.
  for (int i = 1; i <= 7; ++i)
    AddMember(Q("MT%1").arg(i, 3, 10, QChar(u'0')), Q("会员%1").arg(i), i == 3 ? Q("停用") : Q("正常"), QString::number(i * 10));
  AddMember(Q("MT900"), Q("别店"), Q("正常"), Q("5"), Q("002"));
  TClientRuleClient rule;
  TClientDataSet page;
  // The first argument is the number of rows and the second the rows to skip, not a page number:
  // skipping three leaves MT004 at the top.
  page.SetData(rule.GetVPageByShopID(3, 3, Q("001"), false));
  ASSERT_EQ(page.RecordCount(), 3);
  page.First();
  EXPECT_EQ(page.FieldByName(Q("F_ID"))->AsString(), Q("MT004"));
  // With true the stopped card is left out before rows are counted, so the page fills up with
  // MT004 in place of MT003.
  page.SetData(rule.GetVPageByShopID(3, 0, Q("001"), true));
  QStringList ids;
  for (page.First(); !page.Eof(); page.Next()) ids << page.FieldByName(Q("F_ID"))->AsString();
  EXPECT_EQ(ids, (QStringList{Q("MT001"), Q("MT002"), Q("MT004")}));

  TClientDataSet totals;
  // The shop is passed with its SQL quotes here and bare in the demo shop test; both forms are
  // accepted.
  totals.SetData(rule.GetVTotalDataByShopID(Q("'001'")));
  ASSERT_EQ(totals.RecordCount(), 1);
  EXPECT_EQ(totals.FieldByName(Q("F_AllCount"))->AsInteger(), 7);
  EXPECT_EQ(totals.FieldByName(Q("F_StopCount"))->AsInteger(), 1);
  // 10 + 20 + ... + 70 = 280. The stopped card's 30 is part of this sum as well as being reported
  // apart, and MT900's 5 of shop 002 is not in it.
  EXPECT_EQ(totals.FieldByName(Q("F_AllMoney"))->AsFloat(), 280);
  EXPECT_EQ(totals.FieldByName(Q("F_StopMoney"))->AsFloat(), 30);

  TClientDataSet found;
  found.SetData(rule.GetVByIDNamePhoneMoveTel(Q("员5"), Q("001")));
  ASSERT_EQ(found.RecordCount(), 1);
  EXPECT_EQ(found.FieldByName(Q("F_ID"))->AsString(), Q("MT005"));
  found.SetData(rule.GetVByIDNamePhoneMoveTel(Q("1390000MT00"), Q("001")));
  EXPECT_EQ(found.RecordCount(), 7);
  // MT900 is of shop 002 and is found from shop 001 because the last argument widens the search to
  // other shops.
  found.SetData(rule.GetVByIDNamePhoneMoveTelOtherShop(Q("别店"), Q("001"), true));
  EXPECT_EQ(found.RecordCount(), 1);
  // Read as SQL or as LIKE wildcards these texts would match the shop's members; no member holds
  // them literally, so zero rows is the right answer.
  for (const char* typed : {"' OR '1'='1", "%", "_"}) {
    found.SetData(rule.GetVByIDNamePhoneMoveTel(Q(typed), Q("001")));
    EXPECT_EQ(found.RecordCount(), 0) << typed;
  }
}

TEST_F(MemberServer, VisitsPhotosAndCardStock) {
  AddMember(Q("MT001"), Q("张三"));
  Sql(Q("INSERT INTO T_CLIENTVISIT (F_AUTOID, F_CLIENTID, F_DATE, F_CONTENT, F_SHOPID) VALUES "
        "(1, 'MT001', '2026-03-01 10:00:00.000', '一', '001'), (2, 'MT001', '2026-03-02 23:30:00.000', '二', '001'),"
        "(3, 'MT001', '2026-03-03 09:00:00.000', '三', '001');"
        "INSERT INTO T_CARDMANGER (F_ID, F_INTERNALCARDID, F_TYPE, F_STATE, F_USERID) VALUES "
        "('MT777', 'IC-77', '会员卡', '未使用', 'admin');"));
  TClientDataSet visits;
  // The end date is a bare day but counts in full: the visit at 23:30 on 2 March is found, the one
  // on 3 March is not.
  visits.SetData(TClientVisitRuleClient().GetVByShopID(Q("2026-03-01"), Q("2026-03-02"), Q("001")));
  EXPECT_EQ(visits.RecordCount(), 2);
  visits.SetData(TClientVisitRuleClient().GetVByClientID(Q("MT001")));
  EXPECT_EQ(visits.RecordCount(), 3);
  QString message;
  EXPECT_TRUE(TClientVisitRuleClient().DeleteByID(2, message));
  // The row is already gone, and deleting nothing is reported as false.
  EXPECT_FALSE(TClientVisitRuleClient().DeleteByID(2, message));

  TClientDataSet image;
  // A member without a photo gives an empty set that still has its fields, which is why a row can
  // be appended to it directly.
  image.SetData(TMemberImageRuleClient().GetByMemberID(Q("MT001")));
  ASSERT_TRUE(image.IsEmpty());
  image.Append();
  image.FieldByName(Q("F_MEMBERID"))->SetAsString(Q("MT001"));
  // The first two bytes are not valid UTF-8, so any passage through text on the way would change
  // them. The length is given explicitly.
  image.FieldByName(Q("F_IMAGE"))->SetAsBytes(QByteArray("\xff\xd8jpeg", 6));
  image.Post();
  int errors = -1;
  TMemberImageRuleClient().Save(image.Delta(), errors, message);
  ASSERT_EQ(errors, 0) << message.toStdString();
  // Loaded again so that the comparison sees the stored bytes and not the ones still in the local
  // set.
  image.SetData(TMemberImageRuleClient().GetByMemberID(Q("MT001")));
  EXPECT_EQ(image.FieldByName(Q("F_IMAGE"))->AsBytes(), QByteArray("\xff\xd8jpeg", 6));

  TClientDataSet stock;
  // The id asked for is the inner card id IC-77; the card's own F_ID, MT777, comes back in the
  // row.
  stock.SetData(TCardMangerRuleClient().GetCardDataByID(Q("IC-77")));
  ASSERT_EQ(stock.RecordCount(), 1);
  EXPECT_EQ(stock.FieldByName(Q("F_ID"))->AsString(), Q("MT777"));
  // An empty id gives an empty set, not the whole stock.
  stock.SetData(TCardMangerRuleClient().GetCardDataByID(QString()));
  EXPECT_TRUE(stock.IsEmpty());
}

}  // namespace

#include "appserver/program/demo_shop.h"

namespace {

TEST(DemoShopMembers, MembersOverTheCardTypesWithStoppedCancelledAndStockCards) {
  TProxyFixture fixture(nullptr);
  TDatabase& db = fixture.Server().Database();
  ASSERT_TRUE(InitDemoShop(db, {Q("admin-pw"), Q("cashier-pw")}).created);
  // Gives the first column of the first row as text, or a null string when there is no row, so
  // counts are compared as strings.
  const auto one = [&db](const char* aSql) {
    QSqlQuery q = db.Exec(QString::fromUtf8(aSql), {});
    return q.next() ? q.value(0).toString() : QString();
  };
  EXPECT_EQ(one("SELECT COUNT(*) FROM T_CLIENT"), Q("63"));  // three of them of the chain's three shops
  EXPECT_EQ(one("SELECT COUNT(DISTINCT F_CARDTYPEID) FROM T_CLIENT"), Q("3"));
  EXPECT_EQ(one("SELECT COUNT(*) FROM T_CLIENT WHERE F_STATE = '停用'"), Q("5"));
  EXPECT_EQ(one("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID LIKE 'L%'"), Q("2"));
  // Blank cards in stock are of a kind and a state the stock window knows.
  EXPECT_EQ(one("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_ID LIKE 'M2%' AND F_STATE = '正常' AND F_TYPE = 'M1卡'"),
            Q("10"));
  // Counts the exceptions, so a card of a new kind or state added to the demo data shows up here.
  EXPECT_EQ(one("SELECT COUNT(*) FROM T_CARDMANGER WHERE F_STATE NOT IN ('正常', '使用') "
                "OR F_TYPE NOT IN ('ID卡', 'IC卡', 'M1卡')"),
            Q("0"));
  // Only a lower bound: more than five rows is enough, so the demo data can grow.
  EXPECT_GT(one("SELECT COUNT(*) FROM T_CLIENTVISIT").toInt(), 5);
  EXPECT_GT(one("SELECT COUNT(*) FROM T_MEMBERBYTIME").toInt(), 5);
  TClientDataSet totals;
  totals.SetData(TClientRuleClient().GetVTotalDataByShopID(Q("001")));
  // Three of the history's members and M111 belong to the chain's second
  // shop, one of the chain's three to the third.
  EXPECT_EQ(totals.FieldByName(Q("F_AllCount"))->AsInteger(), 57);
  // Equals the count of stopped members over all shops above, so every stopped demo member belongs
  // to shop 001.
  EXPECT_EQ(totals.FieldByName(Q("F_StopCount"))->AsInteger(), 5);
}

}  // namespace
