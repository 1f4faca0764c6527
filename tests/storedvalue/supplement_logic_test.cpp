// The recharge rules against the in-process server: a recharge books its
// rows, balance, discount, arrears, shares, timed items, points and one
// balance row together; every refusal leaves the server as it was; a
// resent packet books once; two workstations on one member book once each
// or are refused; the cash-back and the change of a saved recharge.
#include <gtest/gtest.h>

#include <functional>

#include "appserver/rules/operator_rights.h"
#include "appserver/rules/password_hash.h"
#include "cards/money_log.h"
#include "foundation/module_registry.h"
#include "platform/dbx_error.h"
#include "platform/data_packet.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/members/supplement_rule_client.h"
#include "proxies/members/user_rule_client.h"
#include "proxies/staff/temp_accredit_rule_client.h"
#include "storedvalue/recharge/member_balance.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Drives the TSupplementLogic saves against an in-process server and reads the tables back with
// SQL, so both the returned result and the stored rows are checked. A usual test adds a member,
// lets Prepare fill the window's data sets for one recharge, adds shares or pay rows, and hands
// Sets(), UI() and the add values to a save. Several tests build the server packet themselves, to
// send what the window would not. The data sets, rights and parameters are shared by the saves of
// a test, so a second save first calls OpenDataSets, and changed globals are put back between
// table rows. The last two tests need no server and check rules on data sets built by hand.
class SupplementLogic : public StoredValueTest {
 protected:
  // Walked on SQLite and on PostgreSQL.
  void RechargeBooksEveryRowWithTheBalance();
};

// The recharge's answer lost after the server booked it, and the cashier
// saves again: nothing is booked twice, and the window holds the recharge
// and the balance as stored (what its receipt prints and a card is given),
// not the recharge added a second time.
TEST_F(SupplementLogic, ASecondSaveAfterALostAnswerShowsWhatWasBooked) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // The relay stands in front of the server's port and is told to drop the answer of
  // SaveByAllDelta. It is armed only after Prepare, right before the save whose answer is to be
  // lost.
  TAnswerDropper relay(FFixture->Server().Port(), "SaveByAllDelta");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  Prepare(Q("SV1"), "1000", "1250");
  TFullValue full;
  relay.Arm();
  EXPECT_THROW(TSupplementLogic::SaveAdd(Sets(), UI(), TSupplementAddValues(), full), TDBXError);
  // The balance is already 500 + 1250 = 1750 although SaveAdd threw: the server committed and only
  // the answer was lost. Without this check the test could pass on a packet that never arrived.
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  // The save button puts the recharge row into editing again.
  cdsSupplement->Edit();
  // The same data sets and the same full go in again, so this is the cashier's second press on an
  // unchanged window, not a new recharge. It has to end as a success, because the money is booked.
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(), TSupplementAddValues(), full);
  EXPECT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  // One gives text, so the plus joins two counts instead of adding them: "1" and "1" make "11",
  // one recharge row and one balance row. A second booking would read "22".
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")) + One(Q("SELECT COUNT(*) FROM T_MONEYLOG")), Q("11"));
  // The window's own copies are checked too. Adding the recharge again on top of the stored
  // balance would show 1750 + 1250 = 3000 here while the server still held 1750.
  EXPECT_EQ(cdsClient->FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency(), Currency::fromInt64(1750));
  EXPECT_EQ(cdsSupplement->FieldByName(Q("F_CLIENTCANCOSTMONEY"))->AsCurrency(), Currency::fromInt64(1750));
  // The row in the window must carry the number the server has stored; a fresh number taken for
  // the second save would name a recharge that does not exist.
  EXPECT_EQ(cdsSupplement->FieldByName(Q("F_ID"))->AsString(), One(Q("SELECT F_ID FROM T_SUPPLEMENT")));
}

using SupplementLogicOnPostgres = StoredValueOnPostgres<SupplementLogic>;

// The steps live in a member function so that the SQLite and the PostgreSQL fixture can run the
// same body. One recharge of 1000 paid for 1250 stored is given shares, arrears, points, a timed
// item and a check value at once, and each figure below follows from these inputs.
void SupplementLogic::RechargeBooksEveryRowWithTheBalance() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // The member already holds 5 of G1 at price 50. The card type brings 10 more of it, and the save
  // must raise this row to 15 instead of adding a second one, which the amount and the row count
  // check further down.
  Sql(Q("INSERT INTO T_MEMBERBYTIME (F_ID, F_MEMBERID, F_GOODSID, F_AMOUNT, F_PRICE) VALUES ('MB1', 'SV1', 'G1', 5, 50)"));
  // With this switch on, the check word stored with the member must match the balance, so a valid
  // one for 500 is written first; a wrong one ends the save with etVerificationWord. After the
  // save the word must have been made anew for 1750.
  ShopParameter.IsCompelVerificationClinetCanMoney = true;
  Sql(Q("UPDATE T_CLIENT SET F_VerificationWord = '%1' WHERE F_ID = 'SV1'")
          .arg(MakeVerificationWord(Q("SV1"), Q("500"), VerificationKey())));
  Prepare(Q("SV1"), "1000", "1250");
  AddShare("A101", "60");
  AddShare("A102", "40");
  AddShare("", "0");  // an empty row left at the end of the grid is dropped
  TUIValue ui = UI();
  // Arrears of 200 lower only F_FACTMONEY, to 1000 - 200 = 800. The discount, points, sellers'
  // takings and payment row still go by the full 1000.
  ui.ArrearageMoney = Q("200");
  TSupplementAddValues v;
  // One point for each 100 of the recharge money: 1000 / 100 = 10, the F_INTEGRAL expected below.
  v.IntegralSupplementMoney = Currency::fromInt64(100);
  TFullValue full;
  // Created before the save so that it catches the keys the save sends: first the recharge number
  // with its kind, then the closing mark. The expected list also fixes their order.
  CameraKeys camera;
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, v, full);
  ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  EXPECT_EQ(r.ErrorMsg, Q("保存成功"));
  const QString id = One(Q("SELECT F_ID FROM T_SUPPLEMENT"));
  EXPECT_TRUE(id.startsWith(Q("001-"))) << id.toStdString();
  EXPECT_EQ(camera.Keys, (QStringList{id + Q(":充值"), Q("end:saved")}));
  // (400 + 1000) / (500 + 1250) * 100 = 80; balance 1750; arrears 200.
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  // The 400 in the formula is the old balance at its discount, 500 * 80%. Storing 1250 for 1000 is
  // itself an 80% discount, so the average stays at 80.
  EXPECT_EQ(One(Q("SELECT F_REBATE FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 80);
  EXPECT_EQ(One(Q("SELECT F_ARREARAGEMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 200);
  EXPECT_EQ(One(Q("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 10);
  EXPECT_EQ(One(Q("SELECT F_SUPPLEMENTTOTALTIME FROM T_CLIENT WHERE F_ID = 'SV1'")).toInt(), 1);
  EXPECT_EQ(One(Q("SELECT F_CARDTYPEID FROM T_CLIENT WHERE F_ID = 'SV1'")), Q("S1"));
  EXPECT_TRUE(CheckVerificationWord(Q("SV1"), Q("1750"), One(Q("SELECT F_VerificationWord FROM T_CLIENT WHERE F_ID = 'SV1'")),
                                    VerificationKey()));
  EXPECT_EQ(One(Q("SELECT F_FACTMONEY FROM T_SUPPLEMENT")).toDouble(), 800);
  EXPECT_EQ(One(Q("SELECT F_CLIENTCANCOSTMONEY FROM T_SUPPLEMENT")).toDouble(), 1750);
  // The whole commission is 50 and is split by the shares: 60% gives 30 and 40% gives 20. The text
  // in F_WORKERDEDUCT names the workers as 101 and 102, while the share rows are keyed A101 and
  // A102.
  EXPECT_EQ(One(Q("SELECT F_DEDUCT FROM T_SUPPLEMENT")).toDouble(), 50);
  EXPECT_EQ(One(Q("SELECT F_WORKERDEDUCT FROM T_SUPPLEMENT")), Q("101:业绩60%提成30元|102:业绩40%提成20元"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTWORKER WHERE F_SUPPLEMENTIID = '%1'").arg(id)).toInt(), 2);
  // Each seller's card-sale takings: the paid money times the share.
  EXPECT_EQ(One(Q("SELECT F_MONEY FROM T_SUPPLEMENTWORKER WHERE F_WORKERID = 'A101'")).toDouble(), 600);
  // 1000 * 40% = 400. Taking the share from the 800 left after the arrears would give 320.
  EXPECT_EQ(One(Q("SELECT F_MONEY FROM T_SUPPLEMENTWORKER WHERE F_WORKERID = 'A102'")).toDouble(), 400);
  EXPECT_EQ(One(Q("SELECT F_MONEY FROM T_ARREARAGE WHERE F_SUPPLEMENTID = '%1'").arg(id)).toDouble(), 200);
  EXPECT_EQ(One(Q("SELECT F_State FROM T_ARREARAGE")), Q("未还清"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = '%1'").arg(id)).toInt(), 1);
  EXPECT_EQ(One(Q("SELECT SUM(F_Money) FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = '%1'").arg(id)).toDouble(), 1000);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTBYTIME WHERE F_SUPPLEMENTID = '%1'").arg(id)).toInt(), 1);
  EXPECT_EQ(One(Q("SELECT F_AMOUNT FROM T_MEMBERBYTIME WHERE F_MEMBERID = 'SV1'")).toDouble(), 15);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MEMBERBYTIME WHERE F_MEMBERID = 'SV1'")).toInt(), 1);
  // Count and key are read in one text, so this holds only if there is a single balance row and
  // its F_KEYID is the recharge's number.
  EXPECT_EQ(One(Q("SELECT COUNT(*) || ':' || MAX(F_KEYID) FROM T_MONEYLOG")), Q("1:") + id);
  EXPECT_EQ(One(Q("SELECT F_OLDMONEY FROM T_MONEYLOG")).toDouble(), 500);
  EXPECT_EQ(One(Q("SELECT F_CURMONEY FROM T_MONEYLOG")).toDouble(), 1750);
  // The limit: the card type's stored value, first recharge ever.
  EXPECT_EQ(One(Q("SELECT F_LIMITMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 300);
}

// Both tests call the same member function; only the fixture, and with it the database under the
// server, differs.
TEST_F(SupplementLogic, RechargeBooksEveryRowWithTheBalance) { RechargeBooksEveryRowWithTheBalance(); }
TEST_F(SupplementLogicOnPostgres, RechargeBooksEveryRowWithTheBalance) { RechargeBooksEveryRowWithTheBalance(); }

// Each refusal before the save: its result and text, and nothing changed.
TEST_F(SupplementLogic, RefusalsChangeNothing) {
  struct Case {
    const char* name;
    // Runs after Prepare and before the member is read again, so a case may change the window's
    // data sets, the UI values, the global rights and parameters, or the member's row on the
    // server.
    std::function<void(StoredValueTest&, TUIValue&)> setUp;
    TErrorType type;
    const char* text;
  };
  // Each case breaks one rule of an otherwise good recharge of 1000 for 1250. The shares add up to
  // 60 + 50 = 110, the arrears of 1200 exceed the 1000, and the pay rows give 300 + 100 = 400
  // against 1000. Several cases share a result type, so the text is compared as well.
  const Case cases[] = {
      {"shares over 100",
       [](StoredValueTest& t, TUIValue&) {
         t.AddShare("A101", "60");
         t.AddShare("A102", "50");
       },
       TErrorType::etFactor, "请确认提成比例总和是100"},
      {"one worker twice",
       [](StoredValueTest& t, TUIValue&) {
         t.AddShare("A101", "60");
         t.AddShare("A101", "40");
       },
       TErrorType::etSalesDouble, "请确认销售人员没有重复"},
      {"arrears above the money", [](StoredValueTest&, TUIValue& u) { u.ArrearageMoney = Q("1200"); },
       TErrorType::etArrearageMoney, "请确认欠款金额小于充值金额"},
      {"pay rows short",
       [](StoredValueTest& t, TUIValue& u) {
         u.MorePayVisible = true;
         t.cdsSupplementPay->AppendRecord({Variant(Q("现金")), Variant(Currency::fromInt64(300))});
         t.cdsSupplementPay->AppendRecord({Variant(Q("银行卡")), Variant(Currency::fromInt64(100))});
       },
       TErrorType::etExitProcs, "充值金额与实收金额不符，请检查！\r充值金额：1000\r实收金额：400"},
      {"member of another shop without the right",
       [](StoredValueTest&, TUIValue&) {
         Sql(Q("UPDATE T_CLIENT SET F_SHOPID = '002' WHERE F_ID = 'SV1'"));
         // Right 110 sits at index 109, as the string counts from zero. The next case moves the
         // member to shop 002 in the same way but keeps the right, and so gets past this refusal
         // to the one about the shop's stored-value cards; both return etClose and differ only in
         // text.
         UserPopedom[110 - 1] = u'0';
       },
       TErrorType::etClose, "您不能对其他店的卡进行充值，请检查!"},
      {"stored value card of a shop without them",
       [](StoredValueTest&, TUIValue&) { Sql(Q("UPDATE T_CLIENT SET F_SHOPID = '002' WHERE F_ID = 'SV1'")); },
       TErrorType::etClose, "002店的储值卡不能在本店进行此操作!"},
      {"check value wrong",
       [](StoredValueTest&, TUIValue&) {
         ShopParameter.IsCompelVerificationClinetCanMoney = true;
         Sql(Q("UPDATE T_CLIENT SET F_VerificationWord = 'AB' WHERE F_ID = 'SV1'"));
       },
       TErrorType::etVerificationWord, "会员余额校验出错,请通知管理员!"},
      {"actual discount above 100, answered No",
       [](StoredValueTest&, TUIValue& u) {
         // With a member discount of 200 the actual discount becomes (500 * 200% + 1000) / (500 +
         // 1250) * 100, about 114.29. That is above 100, so the save asks, and the answer No given
         // in the loop turns the question into a refusal.
         u.CardType.clear();
         Sql(Q("UPDATE T_CLIENT SET F_REBATE = 200 WHERE F_ID = 'SV1'"));
       },
       TErrorType::etRebate, "会员实际折扣出现异常(小于0或大于100)"},
      {"negative money",
       [](StoredValueTest& t, TUIValue&) {
         TClientDataSet& s = *t.cdsSupplement;
         // The row may still be open for editing after Prepare, so Edit is called only when it is
         // in neither state.
         if (s.State() != dsEdit && s.State() != dsInsert) s.Edit();
         s.FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency::fromInt64(-500));
         s.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(Currency::fromInt64(-500));
       },
       TErrorType::etExitProcs, "请确认您输入的数据大于0!"},
      {"stopped card", [](StoredValueTest&, TUIValue&) { Sql(Q("UPDATE T_CLIENT SET F_STATE = '停用' WHERE F_ID = 'SV1'")); },
       TErrorType::etCheckUsedIsStop, "该会员已停用，不能进行充值操作！"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The member is deleted and added again for each case, because earlier cases leave another
    // shop, state, discount or check word on the row. OpenDataSets then clears what the last case
    // left in the window.
    Sql(Q("DELETE FROM T_CLIENT WHERE F_ID = 'SV1'"));
    AddMember(Q("SV1"), Q("500"), Q("80"));
    OpenDataSets();
    Prepare(Q("SV1"), "1000", "1250");
    TUIValue ui = UI();
    c.setUp(*this, ui);
    // Read again after setUp, since several cases change the member on the server with SQL; the
    // copy from Prepare would still show the old shop, state or discount and the rule would not
    // trip.
    cdsClient->SetData(TClientRuleClient().GetByID(Q("SV1")));
    // Taken after setUp, because a case may itself change the discount, as the one with 200 does.
    // What is compared later is the effect of the save alone.
    const QString before = One(Q("SELECT F_CANCOSTMONEY || ':' || F_REBATE FROM T_CLIENT WHERE F_ID = 'SV1'"));
    TDialogAnswerer answers;
    if (c.type == TErrorType::etRebate) answers.Answer(ID::NO);
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, TSupplementAddValues(), full);
    EXPECT_EQ(r.ErrorType, c.type);
    EXPECT_EQ(r.ErrorMsg, Q(c.text));
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 0);
    EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY || ':' || F_REBATE FROM T_CLIENT WHERE F_ID = 'SV1'")), before);
    // Rights and parameter are globals. Left as a case set them, they would make the following
    // cases, and later tests, fail for the wrong reason.
    UserPopedom = QString(400, u'6');
    ShopParameter.IsCompelVerificationClinetCanMoney = false;
  }
}

// The server refuses the packet: nothing of it is booked, the paying
// mobile order stays unused, the window keeps its rows for another try, and
// the camera record ends as failed. The retry books the order with the
// recharge.
TEST_F(SupplementLogic, ServerRefusalBooksNothingAndEndsTheCameraRecord) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  Prepare(Q("SV1"), "1000", "1250");
  AddShare("A101", "100");
  Sql(Q("INSERT INTO T_MICROPAY (F_ID, F_SHOPID, F_MONEY, F_ISPROCESS) VALUES ('MP9', '001', 1000, 0)"));
  // The trigger makes the insert of the balance row fail inside the database, whatever the window
  // checked before. The packet also holds the recharge, the share, the member and the mobile
  // order, so finding none of them changed shows that the packet is booked as one whole.
  FFixture->Server().Database().Exec(
      Q("CREATE TRIGGER sv_refuse BEFORE INSERT ON T_MONEYLOG BEGIN SELECT RAISE(ABORT, 'disk full'); END"), {});
  CameraKeys camera;
  TFullValue full;
  TSupplementAddValues paid;
  paid.MicroPayID = Q("MP9");
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(), paid, full);
  // Dropped before the checks, because a failing ASSERT below leaves the test at once and would
  // keep the trigger in the database.
  FFixture->Server().Database().Exec(Q("DROP TRIGGER sv_refuse"), {});
  EXPECT_EQ(One(Q("SELECT F_ISPROCESS FROM T_MICROPAY WHERE F_ID = 'MP9'")).toInt(), 0);
  EXPECT_EQ(r.ErrorType, TErrorType::SaveWrong);
  EXPECT_TRUE(r.ErrorMsg.startsWith(Q("保存失败:"))) << r.ErrorMsg.toStdString();
  ASSERT_EQ(camera.Keys.size(), 2);
  EXPECT_EQ(camera.Keys.last(), Q("end:failed"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTWORKER")).toInt(), 0);
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 500);
  // The rows still count as changed, so they were not marked as saved and another try has
  // something to send.
  EXPECT_GT(cdsSupplement->ChangeCount(), 0);
}

// An operator without the rights of the amount boxes (235) and of the timed
// items (73): the server books the card type's amounts and timed items and
// refuses changed ones, booking nothing; with 235 the amounts of a card type
// that lets them change are free, of one that does not they are refused.
TEST_F(SupplementLogic, ServerKeepsTheCardTypesAmountsWithoutTheirRights) {
  // The destructor also runs when an ASSERT leaves the test early. It first goes back to the test
  // session, since the login below works as SVU, and then removes that user.
  struct TBack {
    ~TBack() {
      TAppServerFixture::UseTestSession();
      Sql(Q("DELETE FROM T_USER WHERE F_ID = 'SVU'"));
    }
  } back;
  // The first case sends the values booked for card type S1: 1000 paid, 1250 stored, timed item at
  // 50. The following ones change one value each, and the last two change both amounts with right
  // 235 held. They differ only in canChange, which shows that the right counts only where the card
  // type lets its amounts change.
  const struct {
    const char* what;
    bool amountsRight;
    int canChange;
    const char* money;
    const char* stored;
    const char* timedPrice;
    const char* refusal;  // "" when booked
  } cases[] = {
      {"the card type's values", false, 1, "1000", "1250", "50", ""},
      {"spendable amount", false, 1, "1000", "5000", "50", "充值金额"},
      {"paid amount", false, 1, "10", "1250", "50", "充值金额"},
      {"timed item's price", false, 1, "1000", "1250", "1", "按次项目"},
      {"amounts with the right", true, 1, "10", "5000", "50", ""},
      {"amounts of a fixed card type", true, 0, "10", "5000", "50", "充值金额"},
  };
  for (const auto& c : cases) {
    // Every round starts from empty recharge tables, as the checks below count all rows of
    // T_SUPPLEMENT. The same statement sets whether card type S1 lets its amounts be changed.
    Sql(Q("DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENTBYTIME; DELETE FROM T_SUPPLEMENTPAYMENT;"
          "DELETE FROM T_MEMBERBYTIME; DELETE FROM T_MONEYLOG; DELETE FROM T_CLIENT WHERE F_ID LIKE 'SV%';"
          "DELETE FROM T_USER WHERE F_ID = 'SVU'; UPDATE T_CARDTYPE SET F_CANCHANGEMONEY = %1 WHERE F_ID = 'S1'")
            .arg(c.canChange));
    // Rights are a string with one character for each right, right n at index n - 1, and '0' takes
    // it away. Right 73 is missing in every round, while 235 follows the case.
    QString rights(400, u'6');
    rights[73 - 1] = u'0';
    rights[235 - 1] = c.amountsRight ? u'6' : u'0';
    Sql(Q("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_USEFULSTATE, F_SHOPID) "
          "VALUES ('SVU', 'recharge-op', '%1', '%2', 0, '001')")
            .arg(HashPassword(Q("recharge-pw")), StoredRights(rights, Q("recharge-op"))));
    QString message, popedom, shop;
    // The login comes before the save so that the server judges the packet by SVU's rights and not
    // by those of the test session.
    ASSERT_TRUE(TUserRuleClient().Login(Q("recharge-op"), Q("recharge-pw"), message, popedom, shop)) << c.what;
    AddMember(Q("SV1"), Q("500"), Q("80"));
    OpenDataSets();
    Prepare(Q("SV1"), c.money, c.stored);
    // The price is changed only in the window's data set. The card type on the server keeps 50, so
    // a sent price of 1 no longer agrees with it; in the other cases 50 is written over 50.
    cdsVCardTypeByTime->Edit();
    cdsVCardTypeByTime->FieldByName(Q("F_PRICE"))->SetAsCurrency(Currency::parse(Q(c.timedPrice)));
    cdsVCardTypeByTime->Post();
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(), TSupplementAddValues(), full);
    const bool booked = QString::fromUtf8(c.refusal).isEmpty();
    EXPECT_EQ(r.ErrorType, booked ? TErrorType::etSuccessAndClose : TErrorType::SaveWrong) << c.what;
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), booked ? 1 : 0) << c.what;
    if (booked) {
      EXPECT_EQ(One(Q("SELECT F_MONEY FROM T_SUPPLEMENT")).toDouble(), Q(c.money).toDouble()) << c.what;
    } else {
      // The server's text is built from one pattern, with the word for the amounts or for the
      // timed items put in, so the check tells which of the two rules refused.
      EXPECT_TRUE(r.ErrorMsg.contains(Q("会员[SV1]的%1与卡类型不符,您没有修改的权限!").arg(QString::fromUtf8(c.refusal))))
          << c.what << r.ErrorMsg.toStdString();
      EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 500) << c.what;
    }
  }
}

// Without the right of the discount and points boxes (73) the server books
// the discounts the window fills in (the card type's, or averaged against
// the balance with IsAerageRebate) and the points of the card type or the
// points scheme, and refuses typed ones; with the right they are free.
TEST_F(SupplementLogic, ServerKeepsTheDiscountsAndPointsWithoutTheirRight) {
  // Like the guard of the test before, but it also removes the lending user, the points scheme and
  // the lent rights, and turns the averaging parameter off, so that later recharges are not
  // averaged.
  struct TBack {
    ~TBack() {
      TAppServerFixture::UseTestSession();
      Sql(Q("DELETE FROM T_USER WHERE F_ID IN ('SVU', 'SVA'); DELETE FROM T_INTEGRALPROJECT; DELETE FROM T_TEMPACCREDIT;"
            "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '0' WHERE F_ID = 'IsAerageRebate'"));
    }
  } back;
  Sql(Q("DELETE FROM T_INTEGRALPROJECT; INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALSUPPLEMENTMONEY, F_INTEGRALMOD) "
        "VALUES ('1', 100, 1)"));
  // The averaged 84.7 comes from what the money buys, not from the mean 85: 100 at 90% buys 111.11
  // and 100 at 80% buys 125, and 200 / 236.11 is 84.7%. With averaging on, even the card type's
  // own 80 is refused, because the window would not have filled it in.
  const struct {
    const char* what;
    bool valuesRight;
    bool averaged;
    const char* balance;  // the member's, at its discount
    const char* memberRebate;
    const char* stored;   // paid and stored
    const char* shown;    // the discounts the window sends
    const char* points;   // typed on the recharge row; "" none
    const char* refusal;  // "" when booked
  } cases[] = {
      {"the card type's discounts", false, false, "500", "100", "1000", "80", "", ""},
      {"a typed discount", false, false, "500", "100", "1000", "70", "", "会员[SV1]的折扣与卡类型不符,您没有修改的权限!"},
      {"the discounts averaged", false, true, "100", "90", "100", "84.7", "", ""},
      {"the card type's discounts where they average", false, true, "100", "90", "100", "80", "",
       "会员[SV1]的折扣与卡类型不符,您没有修改的权限!"},
      {"typed points", false, false, "500", "100", "1000", "80", "99",
       "会员[SV1]的充值积分与卡类型和积分方案不符,您没有修改的权限!"},
      {"typed discount and points with the right", true, false, "500", "100", "1000", "70", "99", ""},
      {"typed discount and points approved", false, false, "500", "100", "1000", "70", "99", "approved"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The round before ended logged in as SVU. The session is put back before that user is deleted
    // and made again with this round's rights.
    TAppServerFixture::UseTestSession();
    Sql(Q("DELETE FROM T_SUPPLEMENT; DELETE FROM T_SUPPLEMENTBYTIME; DELETE FROM T_SUPPLEMENTPAYMENT;"
          "DELETE FROM T_MEMBERBYTIME; DELETE FROM T_MONEYLOG; DELETE FROM T_CLIENT WHERE F_ID LIKE 'SV%';"
          "DELETE FROM T_USER WHERE F_ID IN ('SVU', 'SVA'); DELETE FROM T_TEMPACCREDIT;"
          "UPDATE T_SYSTEMPARAMETER SET F_VALUE = '%1' WHERE F_ID = 'IsAerageRebate'")
            .arg(c.averaged ? 1 : 0));
    // Only right 73 varies here; 235 stays, so paid amounts that differ from the card type's are
    // not what gets refused. SVA holds every right, also in F_AccreditValue, so that it can lend
    // 73.
    QString rights(400, u'6');
    rights[73 - 1] = c.valuesRight ? u'6' : u'0';
    Sql(Q("INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_USEFULSTATE, F_SHOPID) "
          "VALUES ('SVU', 'recharge-op', '%1', '%2', 0, '001');"
          "INSERT INTO T_USER (F_ID, F_USERNAME, F_PASSWORD, F_POPEDOMVALUE, F_AccreditValue, F_USEFULSTATE, F_SHOPID) "
          "VALUES ('SVA', 'duty-op', '%3', '%4', '%5', 0, '001')")
            .arg(HashPassword(Q("recharge-pw")), StoredRights(rights, Q("recharge-op")), HashPassword(Q("duty-pw")),
                 StoredRights(QString(400, u'6'), Q("duty-op")), StoredRights(QString(400, u'6'), Q("duty-op"))));
    QString message, popedom, shop;
    ASSERT_TRUE(TUserRuleClient().Login(Q("recharge-op"), Q("recharge-pw"), message, popedom, shop));
    AddMember(Q("SV1"), Q(c.balance), Q(c.memberRebate));
    OpenDataSets();
    Prepare(Q("SV1"), c.stored, c.stored);
    // The filter leaves no timed item in the recharge. These fall under right 73 too, so this
    // round is decided by the discounts and points alone.
    cdsVCardTypeByTime->SetFilter(Q("F_CARDTYPEID = 'none'"));
    if (*c.points) cdsSupplement->FieldByName(Q("F_INTEGRAL"))->SetAsCurrency(Currency::parse(Q(c.points)));
    TSupplementAddValues v;
    // Set as in the points scheme inserted above, 100 for a point, so the points the window works
    // out agree with those the server expects.
    v.IntegralSupplementMoney = Currency::fromInt64(100);
    v.IsIntegralMod = true;
    TFullValue full;
    // The word "approved" in the refusal column is a mark of this table and not a server text:
    // such a case is booked like one with an empty refusal, but only after the approval below.
    const bool approved = QString::fromUtf8(c.refusal) == u"approved";
    if (approved) {
      // The duty manager lends right 73 for the one save.
      TClientDataSet log;
      log.AddField("F_ID", ftString, 20);
      log.AddField("F_DATETIME", ftDateTime);
      for (const char* f : {"F_USERID", "F_USERNAME", "F_ACCREDITTYPE"}) log.AddField(f, ftString, 20);
      log.CreateDataSet();
      // The values follow the order in which the fields were added: number, time, borrowing
      // operator, lending operator, kind. The delta of this new row goes to the server together
      // with the lender's name and password.
      log.AppendRecord({Variant(Q("SVA1")), Variant(TDateTime::Now()), Variant(Q("recharge-op")),
                        Variant(Q("duty-op")), Variant(Q("用户授权"))});
      int check = -1;
      QString why;
      // Sent after SVU's login and before the save, as the right is lent to that operator. A check
      // of 0 means it was granted; anything else stops the test, since the save would then be
      // refused for another reason.
      TTempAccreditRuleClient().SaveChecked(Q("duty-op"), Q("duty-pw"), false, 73, log.Delta(), check, why);
      ASSERT_EQ(check, 0) << why.toStdString();
    }
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(Q(c.shown)), v, full);
    const bool booked = QString::fromUtf8(c.refusal).isEmpty() || approved;
    EXPECT_EQ(r.ErrorType, booked ? TErrorType::etSuccessAndClose : TErrorType::SaveWrong) << r.ErrorMsg.toStdString();
    if (booked) {
      EXPECT_EQ(One(Q("SELECT F_SERVEREBATE FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), Q(c.shown).toDouble());
      // Typed points are booked as they stand, 99. Otherwise it is one for each 100: 10 points for
      // 1000 and 1 point for 100.
      const double points = *c.points ? Q(c.points).toDouble() : Q(c.stored).toDouble() / 100;
      EXPECT_EQ(One(Q("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), points);
    } else {
      EXPECT_TRUE(r.ErrorMsg.contains(Q(c.refusal))) << r.ErrorMsg.toStdString();
      EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
      EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")), Q(c.balance));
    }
  }
}

// The actual discount keeps the four places of the share, as the window
// and the server work it out: (2250 + 1000) / (2500 + 1000) * 100.
TEST_F(SupplementLogic, ActualDiscountKeepsItsFourPlaces) {
  AddMember(Q("SV1"), Q("2500"), Q("90"));
  Prepare(Q("SV1"), "1000", "1000", QString());
  TFullValue full;
  // No card type is passed, and the recharge stores what is paid. The old balance is worth 2500 *
  // 90% = 2250, so the share is 3250 / 3500 = 92.857142..., kept as 92.8571; cutting it to two
  // places would store 92.86.
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(Q("90"), QString()), TSupplementAddValues(), full);
  ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  EXPECT_EQ(One(Q("SELECT F_REBATE FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 92.8571);
}

// The actual discount is the recharge's whatever the rights: the member's
// actual money and the money paid over the balance and the stored value.
TEST_F(SupplementLogic, ServerRefusesAnActualDiscountTheRechargeDoesNotGive) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  // Builds the packet by hand, because SaveAdd works out the actual discount itself and would
  // never send a wrong one. The member is read afresh in each call, so every packet starts from
  // the stored row. Returns an empty text when booked and the server's message when refused.
  auto save = [&](const char* aRebate) {
    TClientDataSet client, sup;
    client.SetData(TClientRuleClient().GetByID(Q("SV1")));
    sup.SetData(TSupplementRuleClient().GetByAutoID(QString()));
    sup.AppendRecord({});
    sup.Edit();
    // The discount is part of the recharge number, so the three calls send three different numbers
    // and none can pass for a resent packet.
    sup.FieldByName(Q("F_ID"))->SetAsString(Q("001-R%1").arg(QString::fromLatin1(aRebate)));
    sup.FieldByName(Q("F_CLIENTID"))->SetAsString(Q("SV1"));
    sup.FieldByName(Q("F_MONEY"))->SetAsCurrency(Currency::fromInt64(1000));
    sup.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(Currency::fromInt64(1250));
    sup.Post();
    client.Edit();
    client.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(Currency::fromInt64(1750));
    client.FieldByName(Q("F_REBATE"))->SetAsCurrency(Currency::parse(Q(aRebate)));
    client.FieldByName(Q("F_SUPPLEMENTTOTALMONEY"))->SetAsCurrency(Currency::fromInt64(1250));
    client.FieldByName(Q("F_SUPPLEMENTTOTALTIME"))->SetAsInteger(1);
    client.Post();
    TMoneyLog log;
    storedvalue::AppendMoneyLog(log, Q("充值"), &client, Currency::fromInt64(500), Currency::fromInt64(1750),
                                sup.FieldByName(Q("F_ID"))->AsString(), QString());
    // Preset to a value that is neither success nor a count of errors, so a call that left it
    // unset could not be read as 0.
    int errors = -5;
    QString message;
    TSupplementRuleClient().SaveByAllDelta(
        BuildSaveAllPacket({{Q("T_SUPPLEMENT"), &sup}, {Q("T_CLIENT"), &client}, {Q("T_MONEYLOG"), log.ClientDataSet()}}),
        errors, message);
    return errors == 0 ? QString() : message;
  };
  // (400 + 1000) / (500 + 1250) * 100 = 80.
  EXPECT_EQ(save("100"), Q("会员[SV1]的实际折扣与本次充值不符,不能保存!"));
  // One step in the fourth place is already refused, so the server compares the discount exactly,
  // without a tolerance.
  EXPECT_EQ(save("80.0001"), Q("会员[SV1]的实际折扣与本次充值不符,不能保存!"));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY || ':' || F_REBATE FROM T_CLIENT WHERE F_ID = 'SV1'")), Q("500:80"));
  // The right value goes last, since it moves the balance to 1750. After that, the fixed figures
  // in the lambda, which start from 500, would no longer fit the member.
  EXPECT_EQ(save("80"), QString());
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
}

// Three saves run on the same member and build on each other: the balance goes from 100 to 600
// with the mixed payment, then the small top-up adds 50, and the card-mode save books nothing.
// Each block after the first opens the data sets anew.
TEST_F(SupplementLogic, MixedPaymentTopUpAndCardModeSaves) {
  AddMember(Q("SV1"), Q("100"), Q("100"));
  {
    Prepare(Q("SV1"), "500", "500", QString());
    TUIValue ui = UI(Q("100"), QString());
    // With this set, the pay rows are what was paid and must add up to the recharge: 300 + 200 =
    // 500. They are stored as two payment rows and joined into the text of F_TYPE.
    ui.MorePayVisible = true;
    cdsSupplementPay->AppendRecord({Variant(Q("现金")), Variant(Currency::fromInt64(300))});
    cdsSupplementPay->AppendRecord({Variant(Q("银行卡")), Variant(Currency::fromInt64(200))});
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, TSupplementAddValues(), full);
    ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
    EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENT")), Q("现金:300|银行卡:200"));
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTPAYMENT")).toInt(), 2);
    // No card type: no commission base, the limit and card type untouched.
    EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 600);
  }
  {
    OpenDataSets();
    // 77 and 9 are chosen so that a change would show. The top-up must leave both on the member,
    // and the recharge row keeps the 77 in F_CREDITMONEY.
    Sql(Q("UPDATE T_CLIENT SET F_CANDEBTMONEY = 77, F_LIMITMONEY = 9 WHERE F_ID = 'SV1'"));
    Prepare(Q("SV1"), "50", "50", QString());
    TSupplementAddValues v;
    v.IsTmpAddSupplement = true;
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(Q("100"), QString()), v, full);
    ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
    EXPECT_EQ(One(Q("SELECT F_SUPPLEMENTTYPE || ':' || F_REMARK || ':' || F_CREDITMONEY FROM T_SUPPLEMENT WHERE F_MONEY = 50")),
              Q("补充:结帐时余额不足自动补充:77"));
    // The automatic top-up adds its 50 to the total money, 500 + 50 = 550, but does not count as a
    // recharge: the number of recharges stays at 1.
    EXPECT_EQ(One(Q("SELECT F_CANDEBTMONEY || ':' || F_LIMITMONEY || ':' || F_SUPPLEMENTTOTALTIME || ':' || "
                    "F_SUPPLEMENTTOTALMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")),
              Q("77:9:1:550"));
  }
  {
    // The card holds the stored value: nothing goes to the server.
    OpenDataSets();
    SystemParameter.IsMoneySaveCard = 1;
    Prepare(Q("SV1"), "10", "10", QString());
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(Q("100"), QString()), TSupplementAddValues(), full);
    EXPECT_EQ(r.ErrorType, TErrorType::etSuccessAndClose);
    // Still the two rows of the blocks before: the save reports success without adding one.
    EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 2);
  }
}

// The server's side of the once-rule: a resent packet is answered as
// saved and booked once; a second workstation's packet on the member it
// read before the first save is refused, and its retry after a reload books.
TEST_F(SupplementLogic, ResentPacketAndTwoWorkstationsBookOnce) {
  AddMember(Q("SV1"), Q("100"), Q("100"));
  // Makes one workstation's packet from the member copy it is given. The old balance is taken from
  // that copy and not from the server, so a stale copy gives a stale packet. The copy itself is
  // changed, so each of them serves for one packet.
  auto packet = [&](const QString& aID, Currency aAdd, TClientDataSet& aClient) {
    TClientDataSet sup;
    sup.SetData(TSupplementRuleClient().GetByAutoID(QString()));
    sup.AppendRecord({});
    sup.Edit();
    sup.FieldByName(Q("F_ID"))->SetAsString(aID);
    sup.FieldByName(Q("F_CLIENTID"))->SetAsString(Q("SV1"));
    sup.FieldByName(Q("F_MONEY"))->SetAsCurrency(aAdd);  // paid as stored: the discount stays 100
    sup.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(aAdd);
    sup.Post();
    const Currency before = aClient.FieldByName(Q("F_CANCOSTMONEY"))->AsCurrency();
    aClient.Edit();
    aClient.FieldByName(Q("F_CANCOSTMONEY"))->SetAsCurrency(before + aAdd);
    aClient.FieldByName(Q("F_SUPPLEMENTTOTALMONEY"))
        ->SetAsCurrency(aClient.FieldByName(Q("F_SUPPLEMENTTOTALMONEY"))->AsCurrency() + aAdd);
    aClient.FieldByName(Q("F_SUPPLEMENTTOTALTIME"))
        ->SetAsInteger(aClient.FieldByName(Q("F_SUPPLEMENTTOTALTIME"))->AsInteger() + 1);
    aClient.Post();
    TMoneyLog log;
    storedvalue::AppendMoneyLog(log, Q("充值"), &aClient, before, before + aAdd, aID, QString());
    return BuildSaveAllPacket({{Q("T_SUPPLEMENT"), &sup}, {Q("T_CLIENT"), &aClient}, {Q("T_MONEYLOG"), log.ClientDataSet()}});
  };
  // Both copies are read before anything is saved and show a balance of 100. The first save makes
  // the second copy out of date.
  TClientDataSet first, second;
  first.SetData(TClientRuleClient().GetByID(Q("SV1")));
  second.SetData(TClientRuleClient().GetByID(Q("SV1")));
  const Variant p1 = packet(Q("001-R1"), Currency::fromInt64(50), first);
  int errors = -5;
  QString message;
  TSupplementRuleClient().SaveByAllDelta(p1, errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  // The very same packet, with the same recharge number, goes out a second time. It must be
  // answered with 0 errors, as the sender may only have missed the first answer, yet the balance
  // stays at 100 + 50 = 150 and not 200.
  TSupplementRuleClient().SaveByAllDelta(p1, errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 150);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 1);

  // This packet says 100 becomes 130, while the server already holds 150. Taking it would wipe out
  // the 50 booked by the first workstation, so it has to be refused.
  TSupplementRuleClient().SaveByAllDelta(packet(Q("001-R2"), Currency::fromInt64(30), second), errors, message);
  EXPECT_GT(errors, 0);
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 150);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 1);
  TClientDataSet reloaded;
  reloaded.SetData(TClientRuleClient().GetByID(Q("SV1")));
  // After the reload the packet goes from 150 to 180, and both recharges are kept.
  TSupplementRuleClient().SaveByAllDelta(packet(Q("001-R3"), Currency::fromInt64(30), reloaded), errors, message);
  EXPECT_EQ(errors, 0) << message.toStdString();
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 180);
  // A table outside the recharge's is refused whole.
  TClientDataSet other;
  other.SetData(TClientRuleClient().GetByID(Q("SV1")));
  // The content is harmless member data; the table name T_USER alone must get the packet refused.
  const Variant bad = BuildSaveAllPacketOfDeltas({{Q("T_USER"), Variant(other.Data())}});
  TSupplementRuleClient().SaveByAllDelta(bad, errors, message);
  EXPECT_EQ(errors, 1);
}

TEST_F(SupplementLogic, CashBackEmptiesTheBalanceAtFullDiscount) {
  AddMember(Q("SV1"), Q("300"), Q("80"));
  // The member's 300 at 80% are worth 240, so 240 is paid out and 300 is taken off the balance;
  // both go in as negative amounts.
  Prepare(Q("SV1"), "-240", "-300", QString());
  CameraKeys camera;
  const TResultValue r = TSupplementLogic::SaveDataByDiscount(Sets(), UI(Q("100"), QString()));
  ASSERT_EQ(r.ErrorType, TErrorType::etSaveDiscountSuccess) << r.ErrorMsg.toStdString();
  EXPECT_EQ(r.ErrorMsg, Q("保存成功!"));
  const QString id = One(Q("SELECT F_ID FROM T_SUPPLEMENT"));
  // The cash-back takes a picture before and after the recharge number is recorded, while the
  // plain recharge above records only the number and the end.
  EXPECT_EQ(camera.Keys, (QStringList{Q("snap"), id + Q(":充值"), Q("snap"), Q("end:saved")}));
  EXPECT_EQ(One(Q("SELECT F_SUPPLEMENTTYPE || ':' || F_MONEY || ':' || F_REMARK FROM T_SUPPLEMENT")),
            Q("退卡返现:-240:会员实际折扣[80]"));
  // The money actually paid out, as the payment row has it.
  EXPECT_EQ(One(Q("SELECT s.F_FACTMONEY || ':' || p.F_Money FROM T_SUPPLEMENT s "
                  "JOIN T_SUPPLEMENTPAYMENT p ON p.F_SupplementID = s.F_ID")),
            Q("-240:-240"));
  // The balance is empty, so the usual share would be 0 / 0, as 240 - 240 stands over 300 - 300.
  // The actual discount is set to 100 instead, and the old 80 survives only in the recharge's
  // remark.
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY || ':' || F_REBATE || ':' || F_GOODSREBATE FROM T_CLIENT WHERE F_ID = 'SV1'")),
            Q("0:100:100"));
  // The recharge number goes into F_UNSUPPLEMENTID and not into F_KEYID, which the two colons in a
  // row show as empty. COALESCE is needed because a NULL would make the whole joined text NULL.
  EXPECT_EQ(One(Q("SELECT F_UNSUPPLEMENTID || ':' || COALESCE(F_KEYID, '') || ':' || F_ACTION FROM T_MONEYLOG")),
            id + Q("::退卡返现"));

  // A member gone since it was read stops the cash-back.
  OpenDataSets();
  Prepare(Q("SV1"), "-1", "-1", QString());
  // Closed only after Prepare, so the member's data set is the one thing missing. The save stops
  // on it, and the count below still finds just the first cash-back.
  cdsClient->Close();
  const TResultValue gone = TSupplementLogic::SaveDataByDiscount(Sets(), UI(Q("100"), QString()));
  EXPECT_EQ(gone.ErrorType, TErrorType::etSaveDiscountError);
  EXPECT_EQ(gone.ErrorMsg, Q("该会员记录不存在，请检查!"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 1);
}

TEST_F(SupplementLogic, ChangeOfASavedRechargeCarriesItsShareLog) {
  AddMember(Q("SV1"), Q("0"), Q("100"));
  SystemParameter.IsDataUpLoad = true;
  Prepare(Q("SV1"), "1000", "1250");
  AddShare("A101", "100");
  TFullValue full;
  ASSERT_EQ(TSupplementLogic::SaveAdd(Sets(), UI(), TSupplementAddValues(), full).ErrorType, TErrorType::etSuccessAndClose);
  const QString id = One(Q("SELECT F_ID FROM T_SUPPLEMENT"));
  // Emptied after the first save, so the log read at the end can only come from the change.
  Sql(Q("DELETE FROM T_DATAUPLOADLOG"));
  OpenDataSets();
  TSupplementRuleClient rule;
  // The saved recharge, its shares and its payments are loaded from the server, as for a recharge
  // opened for change. The old shares must come this way for the log to tell the old 100 from the
  // new 50.
  cdsSupplement->SetData(rule.GetByAutoID(id));
  cdsSupplementWorker->SetData(rule.GetSupplementWorkerByAutoID(id));
  cdsSupplementPayment->SetData(rule.GetSupplementPaymentDataBySupplenmentAutoID(id));
  cdsSupplementWorker->Edit();
  cdsSupplementWorker->FieldByName(Q("F_MONEYFACTOR"))->SetAsCurrency(Currency::fromInt64(50));
  cdsSupplementWorker->Post();
  TUIValue ui = UI();
  ui.SupplementAutoID = id;
  // Lowering A101 from 100 to 50 without giving the rest to anyone leaves a sum of 50, and the
  // refusal names it. Adding A102 with 50 brings it back to 100 and the same call goes through.
  EXPECT_EQ(TSupplementLogic::SaveDataByEdit(Sets(), ui).ErrorMsg, Q("请确认提成比例总和是100,当前为50"));
  AddShare("A102", "50");
  const TResultValue r = TSupplementLogic::SaveDataByEdit(Sets(), ui);
  ASSERT_EQ(r.ErrorType, TErrorType::etSaveEditSuccess) << r.ErrorMsg.toStdString();
  // The commission of 50 is split anew, 25 for each worker. The figures in the log below are the
  // shares in percent and not these sums.
  EXPECT_EQ(One(Q("SELECT F_WORKERDEDUCT FROM T_SUPPLEMENT")), Q("101:业绩50%提成25元|102:业绩50%提成25元"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_OPERATION = '充值员工修改'")),
            Q(" /新增员工:102 其提成为:50 /修改员工:101->101 其提成为:100->50"));
}

// Points typed on the row win over the money rule; an added cost drops
// them and earns nothing by the money rule either.
TEST_F(SupplementLogic, TypedPointsAndAddedCostsStandInForTheMoneyRule) {
  // A typed 0 counts as nothing typed, so SV1 earns by the money rule: 1000 / 400 = 2.5, with the
  // fraction kept. SV2 gets its typed 7, and SV3 gets 0 although 7 was typed, because of the added
  // cost.
  struct Case {
    const char* member;
    bool addedCosts;
    const char* typed;
    double earned;
  } cases[] = {{"SV1", false, "0", 2.5}, {"SV2", false, "7", 7}, {"SV3", true, "7", 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.member);
    AddMember(Q(c.member), Q("0"));
    OpenDataSets();
    Prepare(Q(c.member), "1000", "1250");
    cdsSupplement->FieldByName(Q("F_INTEGRAL"))->SetAsCurrency(Currency::parse(Q(c.typed)));
    TUIValue ui = UI();
    // Each case has a member of its own, so the UI values must name it as well as the data sets;
    // the recharge can then be found again by F_CLIENTID without clearing the tables.
    ui.ID = Q(c.member);
    TSupplementAddValues v;
    v.IsAddedCosts = c.addedCosts;
    v.IntegralSupplementMoney = Currency::fromInt64(400);
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, v, full);
    ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
    EXPECT_EQ(One(Q("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = '%1'").arg(Q(c.member))).toDouble(), c.earned);
    EXPECT_EQ(One(Q("SELECT F_INTEGRAL FROM T_SUPPLEMENT WHERE F_CLIENTID = '%1'").arg(Q(c.member))).toDouble(), c.earned);
  }
}

// On PostgreSQL: the sellers' takings and commissions of a recharge.
class SupplementLogicPg : public StoredValueTest {
 public:
  // Runs once before the first test of this class and hides the base's set-up, so the shared
  // FFixture is a server on PostgreSQL. The tests' helpers go through FFixture and need no change.
  static void SetUpTestSuite() { FFixture = new TProxyFixture(nullptr, 4, {}, TSqlDialect::Kind::PostgreSQL); }
};

TEST_F(SupplementLogicPg, SellersTakeTheirShareOfTheRecharge) {
  AddMember(Q("SV1"), Q("0"));
  Prepare(Q("SV1"), "1000", "1250");
  AddShare("A101", "70");
  AddShare("A102", "30");
  TFullValue full;
  const TResultValue r = TSupplementLogic::SaveAdd(Sets(), UI(), TSupplementAddValues{}, full);
  ASSERT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1250);
  // Compared as text, so the four decimal places the database gives back are checked along with
  // the value. The share of 70% takes 700 of the 1000 paid and 35 of the commission of 50.
  EXPECT_EQ(One(Q("SELECT F_MONEY || ':' || F_DEDUCT FROM T_SUPPLEMENTWORKER WHERE F_WORKERID = 'A101'")).toStdString(),
            "700.0000:35.0000");
  EXPECT_EQ(One(Q("SELECT F_MONEY || ':' || F_DEDUCT FROM T_SUPPLEMENTWORKER WHERE F_WORKERID = 'A102'")).toStdString(),
            "300.0000:15.0000");
}

TEST(SupplementRules, LeastMoneyAndMemberUse) {
  // The data sets are made by hand with only a few columns each, so the two rules run here without
  // a server, and a rule that needs a further column has to get it added here.
  TClientDataSet types, sup, member, shops;
  types.FieldDefs().Add(Q("F_ID"), ftString, 10);
  types.FieldDefs().Add(Q("F_ISLEASTMONEY"), ftInteger);
  types.FieldDefs().Add(Q("F_LEASTMONEY"), ftCurrency);
  types.CreateDataSet();
  types.AppendRecord({Variant(Q("T1")), Variant(1), Variant(Currency::fromInt64(500))});
  types.AppendRecord({Variant(Q("T2")), Variant(0), Variant(Currency::fromInt64(500))});
  sup.FieldDefs().Add(Q("F_CARDTYPEID"), ftString, 10);
  sup.FieldDefs().Add(Q("F_MONEY"), ftCurrency);
  sup.CreateDataSet();
  struct Case {
    const char* type;
    int money;
    bool added, ok;
  } cases[] = {{"T1", 400, false, false}, {"T1", 500, false, true}, {"T1", 400, true, true},
               {"T2", 1, false, true},    {"XX", 1, false, true},   {"", 1, false, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    sup.EmptyDataSet();
    sup.AppendRecord({Variant(Q(c.type)), Variant(Currency::fromInt64(c.money))});
    EXPECT_EQ(TSupplementLogic::CheckLeastMoney(&types, &sup, c.added), c.ok);
  }
  member.FieldDefs().Add(Q("F_STATE"), ftString, 10);
  member.FieldDefs().Add(Q("F_SHOPID"), ftString, 10);
  member.CreateDataSet();
  shops.FieldDefs().Add(Q("F_ID"), ftString, 10);
  shops.FieldDefs().Add(Q("F_ALLOWRECHARGED"), ftInteger);
  shops.CreateDataSet();
  shops.AppendRecord({Variant(Q("001")), Variant(0)});
  shops.AppendRecord({Variant(Q("002")), Variant(1)});
  // The member set is open but holds no row, which must give its own result before any state or
  // shop is looked at.
  EXPECT_EQ(TSupplementLogic::CheckClientIsUsed(&member, &shops).ErrorType, TErrorType::etCheckUsedNoClient);
  // Shop 002 allows recharging, so the refusal can only come from the stopped state. The next step
  // turns this round: a normal state with shop 001, whose flag is 0.
  member.AppendRecord({Variant(Q("停用")), Variant(Q("002"))});
  EXPECT_EQ(TSupplementLogic::CheckClientIsUsed(&member, &shops).ErrorType, TErrorType::etCheckUsedIsStop);
  member.Edit();
  member.FieldByName(Q("F_STATE"))->SetAsString(Q("正常"));
  member.FieldByName(Q("F_SHOPID"))->SetAsString(Q("001"));
  member.Post();
  EXPECT_EQ(TSupplementLogic::CheckClientIsUsed(&member, &shops).ErrorType, TErrorType::etCheckUsedNoSupplent);
  member.Edit();
  // Shop 009 is not in the shop list and the recharge is allowed: only a shop that is listed with
  // the flag at 0 refuses.
  member.FieldByName(Q("F_SHOPID"))->SetAsString(Q("009"));
  member.Post();
  EXPECT_EQ(TSupplementLogic::CheckClientIsUsed(&member, &shops).ErrorType, TErrorType::etCheckUsedSuccess);
  // Holds the numbers behind the two names, so a change to the enumeration that shifts either of
  // them fails here.
  EXPECT_EQ(int(TErrorType::etUnknown), 22);
  EXPECT_EQ(int(TErrorType::SaveWrong), 12);
}

TEST(SupplementRules, RebateChangeText) {
  TUIValue ui;
  ui.lblServe = Q("服务(%)");
  ui.lblGoods = Q("产品(%)");
  ui.ServerRebate = Q("80");
  ui.GoodsRebate = Q("90");
  ui.ServerRebate1 = Q("70");
  TFullValue full;
  full.OldServe = Q("85");
  full.OldGoods = Q("90");
  full.OldServe1 = QString();  // never set: no change told
  // Only the service discount went from 85 to 80; goods stay at 90 and add no text. ServerRebate1
  // is 70 with no old value to compare, so it is not told, yet it is still copied into
  // full.NewServe1: the call fills full as well as returning the text.
  EXPECT_EQ(TSupplementLogic::DescribeRebateChange(ui, full), Q("服务(%)折扣变更[85]->[80];"));
  EXPECT_EQ(full.NewServe1, Q("70"));
}

}  // namespace
