// The card routines over the in-process server: the number-only content
// from the member record, the member view, and a consumption card's open
// orders asked about and checked out in one transaction, on SQLite and on
// PostgreSQL.
#include <gtest/gtest.h>
#include <QSqlQuery>

#include <QLabel>
#include <QPushButton>
#include "appserver/database.h"
#include "cards/forms/select_card_id_form.h"
#include "cards/icard_logic.h"
#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "tests/cards/cards_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/member_server_fixture.h"
#include "tests/support/proxy_fixture.h"
#include "tests/support/screenshot.h"
#include "tests/support/app_server_fixture.h"

namespace {

// The longer tests are written as member functions, so that the same body can run in this fixture
// and in the one over PostgreSQL.
class CardServer : public MemberServerTest {
 protected:
  void TearDown() override {
    MemberServerTest::TearDown();
    // Rows are removed by their prefix, so every id inserted by a test here has to begin with CS-
    // (the card type is CST); others would be left in the database.
    Sql(
        Q("DELETE FROM T_CLIENT WHERE F_ID LIKE 'CS-%'; DELETE FROM T_CARDTYPE WHERE F_ID = 'CST';"
          "DELETE FROM T_ExpenseCard WHERE F_ID LIKE 'CS-%'; DELETE FROM T_CONSUME WHERE F_ID LIKE 'CS-%';"
          "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'CS-%';"));
  }
  // Walked on SQLite and on PostgreSQL.
  void NumberOnlyContentFromTheMemberRecord();
  void OpenOrdersOfAConsumptionCard();
};
using CardServerOnPostgres = MemberServerOnPostgres<CardServer>;

void CardServer::NumberOnlyContentFromTheMemberRecord() {
  // The member record holds the password enciphered, and the content must come out with the plain
  // one.
  const QString stored = TWexoSystem::ZarnEncry(Q("8888"), SettingsKey());
  Sql(Q("INSERT INTO T_CARDTYPE (F_ID, F_NAME) VALUES ('CST', '金卡');"
        "INSERT INTO T_CLIENT (F_ID, F_NAME, F_PASSWORD, F_CANCOSTMONEY, F_SHOPID, F_CARDTYPEID, "
        "F_GOODSREBATE, "
        "F_SERVEREBATE, F_REBATE, F_GOODSREBATE1, F_SERVEREBATE1, F_SERVEREBATE2, F_SERVEREBATE3, "
        "F_INTEGRAL) VALUES "
        "('CS-M1', '王五', '%1', 250.5, '001', 'CST', 90, 80, 85, 95, 70, 60, 50, 12)")
          .arg(stored));
  QStringList items{Q("CS-NONE")};
  // For an unknown member the list stays as it was, so the caller still has the number it asked
  // about.
  EXPECT_FALSE(TICCardLogic::OnlyIDToMeneySave(items));
  EXPECT_EQ(items, QStringList{Q("CS-NONE")});

  items = QStringList{Q("CS-M1")};
  // The list serves as input and output: it goes in with the number alone and comes back with all
  // 19 fields.
  ASSERT_TRUE(TICCardLogic::OnlyIDToMeneySave(items));
  ASSERT_EQ(items.size(), 19);
  EXPECT_EQ(items[0], Q("CS-M1"));
  EXPECT_EQ(items[1], Q("王五"));
  // The card carries the plain password, as a card read gives it.
  EXPECT_EQ(items[2], Q("8888"));
  // The order is that of the card's fields, not of the table: goods, service and general rebate,
  // then the balance. The other four rebates follow only from field 11 on.
  EXPECT_EQ(items.mid(3, 4), (QStringList{Q("90"), Q("80"), Q("85"), Q("250.5")}));
  for (int i : {7, 8, 15, 16}) EXPECT_TRUE(items[i].isEmpty()) << i;
  EXPECT_EQ(items[9], Q("0"));
  EXPECT_EQ(items[17], Q("0"));
  EXPECT_EQ(items[10], Q("001"));
  EXPECT_EQ(items.mid(11, 4), (QStringList{Q("95"), Q("70"), Q("60"), Q("50")}));
  EXPECT_EQ(items[18], Q("12"));

  // The member view carries the card type's name.
  TClientDataSet view;
  view.SetData(TClientRuleClient().GetVByID(Q("CS-M1")));
  ASSERT_EQ(view.RecordCount(), 1);
  EXPECT_EQ(view.FieldByName(Q("F_CARDTYPENAME"))->AsString(), Q("金卡"));
  // An unknown id gives an empty data set and not an error, so callers have to look at the record
  // count.
  view.SetData(TClientRuleClient().GetVByID(Q("CS-NONE")));
  EXPECT_EQ(view.RecordCount(), 0);
}

void CardServer::OpenOrdersOfAConsumptionCard() {
  // The workstation works as the operator of its session.
  TAppServerFixture::NameTestOperator(LoginUserName);
  Sql(
      Q("INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_NAME, F_TYPE, F_STATE, F_SHOPID, F_CANCOSTMONEY, "
        "F_CURRENTUSEDMONEY) VALUES ('CS-K1', 'CS-EC1', '王', '普通', '可用', '001', 100, 0);"));
  // No orders: all checked out, and checking out writes nothing.
  EXPECT_TRUE(IsExpenseCardAllCheckedOut(Q("CS-EC1")));
  // The count is compared with itself before and after, so checkouts already in the table do not
  // matter.
  const QString checkouts = One(Q("SELECT COUNT(*) FROM T_CHECKOUT"));
  EXPECT_TRUE(CheckOutExpenseCardOrders(Q("CS-EC1")));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CHECKOUT")), checkouts);

  // Two open bills on the card (one only through its line), one of another shop.
  Sql(
      Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('CS-R1', '001', 'CS-EC1'), "
        "('CS-R2', '001', NULL), ('CS-R3', '002', 'CS-EC1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ExpenseCardID, F_GATHERINGSUM, "
        "F_RECEIVABLESUM) VALUES "
        "('CS-C1', 'CS-R1', 'G1', 'CS-EC1', 30, 30), ('CS-C2', 'CS-R2', 'G1', 'CS-EC1', 20, 25);"));
  // CS-R2 has no card number of its own and belongs to the card only through its line CS-C2. A
  // search over the bills alone would miss it.
  EXPECT_FALSE(IsExpenseCardAllCheckedOut(Q("CS-EC1")));
  ASSERT_TRUE(CheckOutExpenseCardOrders(Q("CS-EC1")));
  // CS-R3 is still open at this point, but it belongs to shop 002; only the bills of the
  // operator's shop count.
  EXPECT_TRUE(IsExpenseCardAllCheckedOut(Q("CS-EC1")));
  const QString id = One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'CS-R1'"));
  EXPECT_FALSE(id.isEmpty());
  // Both bills carry the same checkout id, so they were settled together and not one by one.
  EXPECT_EQ(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'CS-R2'")), id);
  EXPECT_TRUE(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'CS-R3'")).isEmpty());
  // 100 - 30 - 20 = 50. The second line has a receivable sum of 25, which would have left 45, so
  // it is the gathering sum that is taken off.
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'CS-K1'")).toDouble(), 50);
  EXPECT_EQ(One(Q("SELECT F_USERID FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)), Q("管理员"));

  // A refusal (the balance does not cover the bill) is a failure, nothing moves.
  Sql(
      Q("INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ExpenseCardID) VALUES ('CS-R4', '001', 'CS-EC1');"
        "INSERT INTO T_CONSUME (F_ID, F_RECEIVEID, F_GOODSID, F_ExpenseCardID, F_GATHERINGSUM, "
        "F_RECEIVABLESUM) VALUES "
        "('CS-C4', 'CS-R4', 'G1', 'CS-EC1', 80, 80);"));
  // The bill of 80 meets a balance of 50.
  EXPECT_FALSE(CheckOutExpenseCardOrders(Q("CS-EC1")));
  EXPECT_TRUE(One(Q("SELECT F_CHECKOUTID FROM T_RECEIVE WHERE F_ID = 'CS-R4'")).isEmpty());
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_ExpenseCard WHERE F_ID = 'CS-K1'")).toDouble(), 50);
  // The refused bill stays open, so the card is still reported as having orders to settle.
  EXPECT_FALSE(IsExpenseCardAllCheckedOut(Q("CS-EC1")));
}

// The bodies are run four times in all, each on both databases; a new shared body needs both
// lines.
TEST_F(CardServer, NumberOnlyContentFromTheMemberRecord) { NumberOnlyContentFromTheMemberRecord(); }
TEST_F(CardServerOnPostgres, NumberOnlyContentFromTheMemberRecord) { NumberOnlyContentFromTheMemberRecord(); }
TEST_F(CardServer, OpenOrdersOfAConsumptionCard) { OpenOrdersOfAConsumptionCard(); }
TEST_F(CardServerOnPostgres, OpenOrdersOfAConsumptionCard) { OpenOrdersOfAConsumptionCard(); }

TEST_F(CardServer, ChoosingOneOfAMembersCards) {
  Sql(
      Q("INSERT INTO T_CLIENT (F_ID, F_NAME, F_CANCOSTMONEY, F_SHOPID, F_INTEGRAL) VALUES "
        "('CS-A', '甲', 10, '001', 1), ('CS-B', '乙', 20, '001', 2)"));
  // Created before the form, so that the message shown on closing finds an answer and does not
  // wait for an operator.
  TDialogAnswerer answers;
  // The form takes its ids from this global list. The empty piece between the two commas gets no
  // frame: three pieces, two frames.
  SelectCardIDList = Q("CS-A,,CS-B");
  TSelectCardIDForm form;
  form.show();
  ASSERT_EQ(form.Frames().size(), 2u);
  EXPECT_EQ(form.Frames()[0]->geometry(), QRect(0, 30, 548, 54));
  // The second frame starts 108 below the first, twice the frame height of 54.
  EXPECT_EQ(form.Frames()[1]->geometry(), QRect(0, 138, 548, 54));
  EXPECT_EQ(form.height(), 227);
  EXPECT_EQ(form.windowTitle(), Q("选择卡号"));
  EXPECT_EQ(form.Frames()[1]->lblName->text(), Q("乙"));
  EXPECT_EQ(form.Frames()[1]->lblMoney->text(), Q("20"));
  EXPECT_FALSE(SaveScreenshot(&form, Q("select_card_id_form")).isEmpty());
  // No choice: the dialog stays.
  answers.Answer(1);
  // Closing is refused as long as a card could be chosen and none is.
  form.close();
  EXPECT_TRUE(form.isVisible());
  EXPECT_EQ(answers.Last().text, Q("请先选择卡号!"));
  EXPECT_EQ(answers.Last().caption, Q("岚舟软件提示"));
  // The button both records the frame's card and closes the form, this time without the message.
  form.Frames()[1]->btnSelect->click();
  EXPECT_FALSE(form.isVisible());
  EXPECT_EQ(SelectedCardID, Q("CS-B"));

  // An unknown id gives an empty frame that cannot be chosen; a list
  // without a usable id lets the operator leave.
  SelectCardIDList = Q("CS-NONE");
  TSelectCardIDForm unknown;
  unknown.show();
  ASSERT_EQ(unknown.Frames().size(), 1u);
  EXPECT_TRUE(unknown.Frames()[0]->lblName->text().isEmpty());
  // The choice of the previous form was still CS-B; a new form clears it, so an old number cannot
  // pass for a new choice.
  EXPECT_TRUE(SelectedCardID.isEmpty());
  unknown.close();
  EXPECT_FALSE(unknown.isVisible());
  // Pieces of blanks alone count as empty, so there is no frame at all and closing needs no
  // choice.
  SelectCardIDList = Q(" , ");
  TSelectCardIDForm none;
  none.show();
  EXPECT_TRUE(none.Frames().empty());
  none.close();
  EXPECT_FALSE(none.isVisible());
  EXPECT_TRUE(SelectedCardID.isEmpty());
}

}  // namespace
