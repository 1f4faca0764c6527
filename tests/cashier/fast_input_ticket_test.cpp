// The coupons of a bill line on the demo shop's in-process server: own
// vouchers by type and count (numbered from the cashier's counter), own
// vouchers by number with the server's checks, group-buy e-coupons written
// off at the pay gateway's test peer (a recorded code refused before the
// write-off), and the window with its locked e-coupon tab.
#include <QTabWidget>
#include <QLineEdit>

#include "cashier/cash_bill_commands.h"
#include "checkout/fast_input_ticket.h"
#include "cashier/fast_input_ticket_form.h"
#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "pay/orders/wexo_pay_rule.h"
#include "platform/message_box_host.h"
#include "serverlink/base_dssm.h"
#include "tests/cashier/bill_lines_host.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/wexo_pay_peer.h"
#include "tests/support/window_fit.h"

namespace {

using checkout::Int;
using checkout::LocateText;
using checkout::Str;

const QString FID = QStringLiteral("F_ID");

// The bill datasets belong to the base fixture's FBill, which the optional FBill below hides;
// tests therefore reach the datasets as TReceptionTest::FBill, while plain FBill is the command
// object used in SetUp to append the two lines.
class FastInputTicket : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    ShopParameter.IsAllowSetHandBrandNull = true;
    ShopParameter.IsAllowSetRoomNull = true;
    // FHost comes first because FBill is constructed on *FHost.
    FHost.emplace();
    FBill.emplace(*FHost);
    FHost->SetReceiveID(QString());
    FFoot = FBill->AppendConsume(QStringLiteral("D001"), true, QStringLiteral("001-DA01"), QStringLiteral("D1"), false,
                                 true, false, QString());
    FTea = FBill->AppendConsume(QStringLiteral("D008"), true, QString(), QString(), false, true, false, QString());
    // The ids returned by AppendConsume are what On and BillTickets look up later. A fatal failure
    // in SetUp makes GoogleTest skip the test body, so no test runs against an empty line id.
    ASSERT_FALSE(FFoot.isEmpty());
    ASSERT_FALSE(FTea.isEmpty());
    // Both voucher datasets start closed, which BillTickets reads as a line without vouchers.
    TReceptionTest::FBill.cdsTicketEdit->Close();
    TReceptionTest::FBill.cdsTicketClone->Close();
    TClientDataSet* types = BaseDSSM->cdsT_TICKETTYPE;
    // Only this fixture's types, whatever the shop holds.
    if (!types->Active()) types->CreateDataSet();
    types->EmptyDataSet();
    // The rows differ in what decides whether a type is offered: TS is stopped, TB has factor 1
    // (whole bill) and TO belongs to shop 002. KB and MT have zero money, so an amount such as 88
    // or 66 on the bill can't have come from the type and must be the coupon's own.
    struct TType {
      const char *id, *name;
      int money, factor, stop, checkShop;
      const char* shop;
    } rows[] = {{"TM", "抵金20", 20, 0, 0, 1, ""},   {"TD", "单品八折", 80, 2, 0, 0, ""},
                {"TB", "整单九折", 90, 1, 0, 0, ""}, {"TS", "停用券", 10, 0, 1, 0, ""},
                {"TO", "他店券", 10, 0, 0, 0, "002"}, {"KB", "口碑券", 0, 0, 0, 0, "001"},
                {"MT", "美团券", 0, 0, 0, 0, ""}};
    for (const TType& t : rows) {
      if (types->Locate(FID, Variant(QString::fromLatin1(t.id)))) continue;
      types->Append();
      types->FieldByName(FID)->SetAsString(QString::fromLatin1(t.id));
      types->FieldByName(QStringLiteral("F_NAME"))->SetAsString(QString::fromUtf8(t.name));
      types->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency(t.money));
      types->FieldByName(QStringLiteral("F_FACTORTYPE"))->SetAsInteger(t.factor);
      types->FieldByName(QStringLiteral("F_IsStop"))->SetAsInteger(t.stop);
      types->FieldByName(QStringLiteral("F_ISCHECKSHOPID"))->SetAsInteger(t.checkShop);
      types->FieldByName(QStringLiteral("F_ShopID"))->SetAsString(QString::fromLatin1(t.shop));
      types->FieldByName(QStringLiteral("F_GivingCount"))->SetAsInteger(0);
      types->Post();
    }
    // These ids tie the Koubei and Meituan tabs to the KB and MT rows above. The Wexo id stays
    // empty, which is why the window test expects tab 4 to be hidden.
    ShopParameter.KouBeiTicketTypeId = QStringLiteral("KB");
    ShopParameter.MeiTuanTicketTypeId = QStringLiteral("MT");
    ShopParameter.WexoTicketTypeId = QString();
    ShopParameter.OnlineDestineTenantCode = QStringLiteral("tenant-1");
    ShopParameter.WexoPayExtendedAliStoreId = QStringLiteral("ali-1");
    // The address goes through Encry before it is stored, and the same key is given to the client
    // and to the peer. With differing keys the peer's signature check, read through BadSignatures,
    // could not come out at zero.
    ShopParameter.WexoPayBaseURI = TWexoPayRule::Encry(FPeer.BaseUrl());
    TWexoPayRule::WexoPayECouponKey(QStringLiteral("0123456789abcdef0123456789abcdef"));
    FPeer.SetECouponKey(QStringLiteral("0123456789abcdef0123456789abcdef"));
    // The vouchers these tests insert have ids starting with FT-, so this clears them before each
    // test. FT-5 is inserted by two tests with different numbers and states, so a leftover row
    // would disturb the other one.
    Sql(QStringLiteral("DELETE FROM T_TICKET WHERE F_ID LIKE 'FT-%'"));
  }
  void TearDown() override {
    // Reverse of the construction order: FBill was built on *FHost and must go first, and both go
    // before the base fixture is torn down.
    FBill.reset();
    FHost.reset();
    TReceptionTest::TearDown();
  }
  // TFastInputTicket and its form take no line id. The current row of cdsConsume selects the line
  // they work on, so call this before constructing either of them.
  void On(const QString& line) { ASSERT_TRUE(LocateText(TReceptionTest::FBill.cdsConsume, FID, line)); }
  // The bill's vouchers of a line: "id:type:value" in id order (the value
  // before the line's recalculation spreads it).
  QStringList BillTickets(const QString& line) {
    QStringList out;
    TClientDataSet* bill = TReceptionTest::FBill.cdsTicketEdit;
    if (!bill->Active()) return out;
    // The walk uses a cloned cursor, so cdsTicketEdit keeps its own position while its rows are
    // read.
    TClientDataSet all;
    all.CloneCursor(bill, true);
    for (all.First(); !all.Eof(); all.Next())
      if (Str(&all, QStringLiteral("F_ConsumeID")) == line)
        out << Str(&all, FID) + u':' + Str(&all, QStringLiteral("F_TYPE")) + u':' +
                   checkout::Money(&all, QStringLiteral("F_OLDMONEY")).toString();
    // The order is that of text, not of numbers: "-10000" sorts before "-9996", and "-9996" before
    // "-9999". Expected lists must be written in that order.
    out.sort();
    return out;
  }
  // Inserts straight into the server's table, bypassing the code under test. The refusals expected
  // below show the states: 0 can be used, 1 is already used, 2 is void. endDays counts from now,
  // so -1 gives an expired voucher.
  static void Voucher(const QString& id, const QString& sn, const QString& type, int state, int endDays,
                      const QString& sendShop = QStringLiteral("001")) {
    Db().Exec(QStringLiteral("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_ENDDATE, "
                             "F_SENDUSER, F_SENDSHOPID) VALUES (?, ?, ?, 20, 20, ?, ?, 'op', ?)"),
              {id, sn, type, state, QDateTime::currentDateTime().addDays(endDays), sendShop});
  }
  using R = TFastInputTicket::TResult;

  // Optional, so that they can be built after the base SetUp has run and destroyed before the base
  // TearDown.
  std::optional<TBillLinesHost> FHost;
  std::optional<TCashBillCommands> FBill;
  QString FFoot, FTea;
  // Passed to TFastInputTicket, which advances it by one for each voucher it creates. It outlives
  // the single objects, so ids continue across them within a test, and it restarts at -10000 with
  // the next test's fixture.
  int FCounter = -10000;
  TWexoPayPeer FPeer;
};

}  // namespace

TEST_F(FastInputTicket, CountsOfOwnVouchersFollowTheCounter) {
  TDialogAnswerer answers;
  On(FTea);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    // Stopped, whole-bill and other shops' types are not offered.
    QStringList offered;
    // The types come back in the order they were appended. KB, with shop 001, and the types with
    // an empty shop stay in the list.
    for (t.Types()->First(); !t.Types()->Eof(); t.Types()->Next()) offered << Str(t.Types(), FID);
    EXPECT_EQ(offered, (QStringList{"TM", "TD", "KB", "MT"}));
    // A named variable is needed because the call can write the count back, as the single-item
    // case below shows.
    QString count = QStringLiteral("2");
    EXPECT_EQ(t.SaveSystemTickets(QStringLiteral("TM"), count), R::Close);
  }
  EXPECT_EQ(BillTickets(FTea), (QStringList{"-10000:TM:20", "-9999:TM:20"}));
  // Two vouchers took -10000 and -9999, so the next free id is -9998.
  EXPECT_EQ(FCounter, -9998);
  ASSERT_TRUE(LocateText(TReceptionTest::FBill.cdsTicketEdit, FID, QStringLiteral("-10000")));
  EXPECT_EQ(Str(TReceptionTest::FBill.cdsTicketEdit, QStringLiteral("F_REMARK")), QStringLiteral(u"开单录入抵金劵"));
  EXPECT_EQ(Str(TReceptionTest::FBill.cdsTicketEdit, QStringLiteral("F_SENDUSER")), LoginUserName);
  // The count is the total wanted on the line, not an addition. With two vouchers present, "5"
  // adds -9998, -9997 and -9996; "1" then leaves only the newest, -9996; "x" is no number and
  // removes the rest.
  struct TStep {
    const char* count;
    QStringList rows;
  } steps[] = {{"5", {"-10000:TM:20", "-9996:TM:20", "-9997:TM:20", "-9998:TM:20", "-9999:TM:20"}},
               {"1", {"-9996:TM:20"}},
               {"x", {}}};
  // A new object per step stands for reopening the window on a line that already has vouchers.
  for (const TStep& s : steps) {
    SCOPED_TRACE(s.count);
    On(FTea);
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    QString count = QString::fromLatin1(s.count);
    EXPECT_EQ(t.SaveSystemTickets(QStringLiteral("TM"), count), R::Close);
    EXPECT_EQ(BillTickets(FTea), s.rows);
  }
  // A single-item discount saves one voucher whatever the count; the other
  // line keeps its own.
  On(FFoot);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    QString count = QStringLiteral("3");
    EXPECT_EQ(t.SaveSystemTickets(QStringLiteral("TD"), count), R::Close);
    EXPECT_EQ(count, QStringLiteral("1"));
  }
  // The steps above used ids up to -9996, and removing those vouchers did not give their ids back,
  // so this one gets -9995. Its 80 is the F_MONEY of type TD.
  EXPECT_EQ(BillTickets(FFoot), (QStringList{"-9995:TD:80"}));
  On(FFoot);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    QString count = QStringLiteral("1");
    // The answer is queued before the call that opens the message box. The Pending check at the
    // end of the test proves that no queued answer was left over, so an expected message that
    // never appeared would be noticed.
    answers.Answer(ID::OK);
    EXPECT_EQ(t.SaveSystemTickets(QString(), count), R::Stay);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"消费券类型不能为空~！"));
    // Changing the type of the line's voucher keeps its row.
    EXPECT_EQ(t.SaveSystemTickets(QStringLiteral("TM"), count), R::Close);
  }
  // The id is still -9995, while type and value have changed from TD and 80 to TM and 20.
  EXPECT_EQ(BillTickets(FFoot), (QStringList{"-9995:TM:20"}));
  EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(FastInputTicket, NumberedVouchersAreCheckedOnTheServer) {
  // FT-1 is the only voucher here that passes; the others each differ from it in one respect:
  // used, expired, sent by shop 002, or void.
  Voucher(QStringLiteral("FT-1"), QStringLiteral("S-1"), QStringLiteral("TM"), 0, 10);
  Voucher(QStringLiteral("FT-2"), QStringLiteral("S-2"), QStringLiteral("TM"), 1, 10);
  Voucher(QStringLiteral("FT-3"), QStringLiteral("S-3"), QStringLiteral("TM"), 0, -1);
  Voucher(QStringLiteral("FT-4"), QStringLiteral("S-4"), QStringLiteral("TM"), 0, 10, QStringLiteral("002"));
  Voucher(QStringLiteral("FT-5"), QStringLiteral("S-5"), QStringLiteral("TM"), 2, 10);
  TDialogAnswerer answers;
  // S-9 is never inserted and covers the unknown number. The text for S-4 names the voucher by its
  // id, FT-4, where the other texts carry the number typed in.
  struct TCase {
    const char* number;
    const char* text;
  } cases[] = {
      {"S-9", "【消费券:S-9】不存在，请检查！"},
      {"S-2", "【消费券:S-2】已经使用！"},
      {"S-3", "【消费券:S-3】已经过期！"},
      {"S-5", "【消费券:S-5】已经作废！"},
      {"S-4", "折扣类消费券不需要加入项目！002店【消费券:FT-4】不能在本店使用！"},
  };
  On(FTea);
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.number);
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    answers.Answer(ID::OK);
    EXPECT_EQ(t.SaveLocalTicket(QString::fromLatin1(c.number)), R::StayClearNumber);
    EXPECT_EQ(answers.Texts().last(), QString::fromUtf8(c.text));
  }
  // None of the refusals may leave a voucher on the line.
  EXPECT_TRUE(BillTickets(FTea).isEmpty());
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    // The blanks around the number are ignored.
    EXPECT_EQ(t.SaveLocalTicket(QStringLiteral(" S-1 ")), R::Close);
  }
  // A numbered voucher keeps its server id, FT-1, instead of taking one from the counter.
  EXPECT_EQ(BillTickets(FTea), (QStringList{"FT-1:TM:20"}));
  EXPECT_TRUE(LocateText(TReceptionTest::FBill.cdsTicketClone, FID, QStringLiteral("FT-1")));
  // The same voucher on another line is refused; reopening shows only the
  // number; the same number closes; an empty one removes it.
  On(FFoot);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    answers.Answer(ID::OK);
    EXPECT_EQ(t.SaveLocalTicket(QStringLiteral("S-1")), R::StayClearNumber);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"【消费券:S-1】已加入，请不要重复使用消费券！"));
  }
  On(FTea);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    const TFastInputTicket::TShowState s = t.ShowState();
    EXPECT_EQ(s.Tab, TTicketTab::WexoSnId);
    EXPECT_EQ(s.Number, QStringLiteral("S-1"));
    EXPECT_TRUE(s.OnlyNumber);
    // One object serves both calls: the unchanged number closes without a message, then the empty
    // number takes the voucher off.
    EXPECT_EQ(t.SaveLocalTicket(QStringLiteral("S-1")), R::Close);
    EXPECT_EQ(t.SaveLocalTicket(QString()), R::Close);
  }
  EXPECT_TRUE(BillTickets(FTea).isEmpty());
  EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(FastInputTicket, ECouponsAreWrittenOffOnceAndRecordedCodesBeforeTheGateway) {
  FPeer.AddECoupon(QStringLiteral("MT-1"), QStringLiteral(u"足浴套餐"), QStringLiteral("88"));
  FPeer.AddECoupon(QStringLiteral("MT-2"), QStringLiteral(u"足浴套餐"), QStringLiteral("88"));
  // MT-2 is recorded here as used, while the peer still holds it as unused. Only this difference
  // lets the test tell a refusal before the gateway call from one after it.
  Voucher(QStringLiteral("FT-5"), QStringLiteral("MT-2"), QStringLiteral("MT"), 1, 10);
  TDialogAnswerer answers;
  On(FTea);
  {
    TFastInputTicket t(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    // An empty code keeps the window open, unlike an empty voucher number, which closes it. No
    // answer is queued because no message is expected.
    EXPECT_EQ(t.VerifyECoupon(TTicketTab::MeiTuan, QString()), R::Stay);
    // A code already recorded: refused, and the guest's coupon stays unused.
    answers.Answer(ID::OK);
    EXPECT_EQ(t.VerifyECoupon(TTicketTab::MeiTuan, QStringLiteral("MT-2")), R::Stay);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"该美团券已经被核销"));
    EXPECT_FALSE(FPeer.ECouponUsed(QStringLiteral("MT-2")));
    answers.Answer(ID::OK);
    // The peer doesn't know MT-9. Its reason appears on the second line of the message, after the
    // fixed text.
    EXPECT_EQ(t.VerifyECoupon(TTicketTab::MeiTuan, QStringLiteral("MT-9")), R::Stay);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"核销美团券失败,请重试：\n券码不存在"));
    EXPECT_TRUE(BillTickets(FTea).isEmpty());
    EXPECT_EQ(t.VerifyECoupon(TTicketTab::MeiTuan, QStringLiteral("MT-1")), R::Close);
  }
  EXPECT_TRUE(FPeer.ECouponUsed(QStringLiteral("MT-1")));
  // The id is still the counter's first, so the failed attempts used up none. The 88 is the amount
  // given to AddECoupon.
  EXPECT_EQ(BillTickets(FTea), (QStringList{"-10000:MT:88"}));
  TClientDataSet* bill = TReceptionTest::FBill.cdsTicketEdit;
  ASSERT_TRUE(LocateText(bill, FID, QStringLiteral("-10000")));
  // The coupon code is stored as the voucher's number, the field in which the recorded MT-2 was
  // also inserted.
  EXPECT_EQ(Str(bill, QStringLiteral("F_SNID")), QStringLiteral("MT-1"));
  EXPECT_EQ(Int(bill, QStringLiteral("F_IsECoupon")), 1);
  EXPECT_EQ(checkout::Money(bill, QStringLiteral("F_BUYERPAYMONEY")), Currency(88));
  EXPECT_EQ(Str(bill, QStringLiteral("F_REMARK")), QStringLiteral(u"美团核销流水号:TR1"));
  EXPECT_EQ(FPeer.BadSignatures(), 0);
  EXPECT_EQ(answers.Pending(), 0u);
}

TEST_F(FastInputTicket, TheWindowLocksAWrittenOffCouponAndFitsTheScreen) {
  TDialogAnswerer answers;
  FPeer.AddECoupon(QStringLiteral("KB-1"), QStringLiteral(u"口碑套餐"), QStringLiteral("66"));
  On(FTea);
  {
    TFastInputTicketForm form(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    form.show();
    EXPECT_EQ(form.windowTitle(), QStringLiteral(u"录入消费券"));
    EXPECT_EQ(FitProblems(&form, false), QStringList());
    EXPECT_EQ(form.pgcMain->tabText(2), QStringLiteral(u"口碑券"));
    EXPECT_TRUE(form.pgcMain->isTabVisible(2));
    EXPECT_FALSE(form.pgcMain->isTabVisible(4)) << "own e-coupons need their type";
    SaveScreenshot(&form, QStringLiteral("fast_input_ticket"));
    // The tab is chosen before saving because btnSaveClick acts on the tab that is open.
    form.SetTab(TTicketTab::KouBei);
    form.edtKouBei->setText(QStringLiteral("KB-1"));
    form.btnSaveClick();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
  }
  EXPECT_EQ(BillTickets(FTea), (QStringList{"-10000:KB:66"}));
  {
    TFastInputTicketForm form(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    form.show();
    EXPECT_EQ(form.Tab(), TTicketTab::KouBei);
    EXPECT_EQ(form.edtKouBei->text(), QStringLiteral("KB-1"));
    // Reopened on a line with a written-off coupon, the form shows its tab and code but disables
    // the page control. Saving still accepts, and the voucher list checked afterwards is
    // unchanged, with the same id and amount.
    EXPECT_FALSE(form.pgcMain->isEnabled());
    form.btnSaveClick();
    EXPECT_EQ(form.result(), int(QDialog::Accepted));
  }
  EXPECT_EQ(BillTickets(FTea), (QStringList{"-10000:KB:66"}));
  // Without the Koubei type the tab refuses to open.
  ShopParameter.KouBeiTicketTypeId = QStringLiteral("XX");
  // This line has no voucher, so the form is not locked by a written-off coupon and the tabs can
  // be switched.
  On(FFoot);
  {
    TFastInputTicketForm form(TReceptionTest::FBill, FCounter, QStringLiteral("R1"));
    form.show();
    // One answer covers both switches, since only the second brings up a message. The Meituan type
    // is still set, whereas XX matches no type row. The refused switch ends on the Base tab, not
    // on the Meituan tab it started from.
    answers.Answer(ID::OK);
    form.SetTab(TTicketTab::MeiTuan);
    form.SetTab(TTicketTab::KouBei);
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"系统未设置口碑券~！"));
    EXPECT_EQ(form.Tab(), TTicketTab::Base);
  }
  EXPECT_EQ(answers.Pending(), 0u);
}
