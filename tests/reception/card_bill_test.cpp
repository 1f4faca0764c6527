// Bills on consumption cards and what moves with a bill: the delete of an
// open card bill with its vouchers given back, the merge's vouchers, card
// holder and master card, the transfer's refusal of member-card bills, the
// hand-tag minimum and overnight lines a transfer takes along, and the
// finder's locker-card polling on the simulated issuer; the card delete, the
// merge and the transfers also on PostgreSQL.
#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QRadioButton>
#include <QTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "checkout/cash_base_behavior.h"
#include "checkout/bill_session.h"
#include "foundation/check_combo_box.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "devices/lockers/cabinet_lock.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/message_box_host.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/receive_rule_client.h"
#include "proxies/frontdesk/room_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/expense_card_rule_client.h"
#include "reception/input_receive_form.h"
#include "reception/open_bill_deletion.h"
#include "reception/pre_pay_form.h"
#include "reception/receive_browse_rules.h"
#include "reception/reception_module.h"
#include "reception/worker_input_consume_form.h"
#include "reception/worker_input_consume_rules.h"
#include "reception/receive_merge.h"
#include "reception/receive_transfer.h"
#include "serverlink/cds_dssm.h"
#include "tests/reception/reception_fixture.h"

namespace {

class CardBillTest : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    FBill.Context().RegisterCashForm(FCash, 0);
    // Two card types, one of them special (招待卡), and a card of each.
    Sql(QStringLiteral(
        "DELETE FROM T_CARDTYPE WHERE F_ID IN ('KP', 'KZ'); DELETE FROM T_ExpenseCard WHERE F_ID IN ('K1', 'K2');"
        "INSERT INTO T_CARDTYPE (F_ID, F_NAME, F_IsSpecialCard) VALUES ('KP', 'K普通卡', 0), ('KZ', 'K招待卡', 1);"
        "INSERT INTO T_ExpenseCard (F_ID, F_CARDID, F_NAME, F_TYPE, F_STATE, F_SHOPID) VALUES "
        "('K1', 'EC-P', '王', 'K普通卡', '可用', '001'), ('K2', 'EC-Z', '李', 'KZ', '可用', '001');"));
    CdsDSSM->cdsVCardType()->Close();
    CdsDSSM->cdsVCardType()->SetData(TCardTypeRuleClient().GetVAll(false));
    for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsClient, FBill.cdsTicketEdit,
                               FBill.cdsTicketClone})
      ds->Close();
  }
  void TearDown() override {
    Sql(QStringLiteral(
        "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'K-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID LIKE 'K-%';"
        "DELETE FROM T_CONSUMECHANGELOG WHERE F_OLDRECEIVEID LIKE 'K-%'; DELETE FROM T_RECEIVE WHERE F_ID LIKE 'K-%';"
        "DELETE FROM T_TICKET WHERE F_ID LIKE 'K-%'; DELETE FROM T_CARDTYPE WHERE F_ID IN ('KP', 'KZ');"
        "DELETE FROM T_ExpenseCard WHERE F_ID IN ('K1', 'K2');"
        "UPDATE T_HANDBRAND SET F_BindExpenseCardID = NULL, F_CABINETLOCKCARDID = NULL, F_STATE = '空闲' "
        "WHERE F_ID IN ('001-H025', '001-H026', '001-H027');"));
    TRoomRuleClient().UpdateStateByID(QStringLiteral("'001-R108','001-R109'"), false);
    CdsDSSM->cdsVCardType()->Close();
    CdsDSSM->cdsVCardType()->SetData(TCardTypeRuleClient().GetVAll(false));
    for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsClient, FBill.cdsTicketEdit,
                               FBill.cdsTicketClone})
      ds->Close();
    TReceptionTest::TearDown();
  }
  // An open bill with one line, on a room or tag, on a consumption card.
  static void CardBill(const QString& id, const QString& room, const QString& tag, const QString& card,
                       const QString& goods = QStringLiteral("D004")) {
    ASSERT_EQ(OpenTestBill(id, room, tag, {{id + QStringLiteral("-L"), goods, QString()}}).first, 0);
    if (!card.isEmpty())
      Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_ExpenseCardID = ? WHERE F_ID = ?"), {card, id});
  }
  // A package voucher taken by a bill's line (state 1), or checked out.
  static void Voucher(const QString& id, const QString& bill, const QString& checkout = QString()) {
    Db().Exec(QStringLiteral("INSERT INTO T_TICKET (F_ID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_RECEIVEID, F_CONSUMEID, "
                             "F_CHECKOUTID, F_PackageTicketIssuingID) VALUES (?, 'KT', 20, 50, 1, ?, ?, ?, 'PI-1')"),
              {id, bill, bill + QStringLiteral("-L"), checkout});
  }
  TCashFormContext FCash;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void CardDeleteOnlyDeletesTheListedBills();
  void MergeTakesVouchersCardHolderAndMasterCard();
  void TransferRefusesBillsOnPlainCards();
  void TransferTakesTheTagMinimumAndOvernightFee();
};
using CardBillOnPostgres = BoardOnPostgres<CardBillTest>;

}  // namespace

// The card check refuses bills that are gone or checked out (the ids bound,
// a quote only part of a value) and frees the vouchers an open bill's lines
// took; the delete in card mode takes them back in the same call.
TEST_F(CardBillTest, DeletingACardBillGivesItsVouchersBack) {
  CardBill(QStringLiteral("K-D1"), QString(), QString(), QStringLiteral("EC-P"));
  CardBill(QStringLiteral("K-D2"), QString(), QString(), QStringLiteral("EC-P"));
  Sql(QStringLiteral("UPDATE T_RECEIVE SET F_CHECKOUTID = 'C-K' WHERE F_ID = 'K-D2'"));
  Voucher(QStringLiteral("K-V1"), QStringLiteral("K-D1"));
  Voucher(QStringLiteral("K-V2"), QStringLiteral("K-D1"), QStringLiteral("C-OLD"));
  TExpenseCardRuleClient cards;
  int errors = 0;
  QString message;
  const struct {
    const char* ids;
    const char16_t* message;
  } refused[] = {{"'K-D2'", u"单据[K-D2]已结帐!"},
                 {"'K-D1','K-NONE'", u"单据[K-NONE]不存在!"},
                 {"'K-D1'' OR ''1''=''1'", u"单据[K-D1' OR '1'='1]不存在!"},
                 {"", u"没有要删除的接待单!"}};
  for (const auto& r : refused) {
    EXPECT_TRUE(cards.CheckAllowDeleteReceives(QString::fromLatin1(r.ids), errors, message).isEmptyOrNull()) << r.ids;
    EXPECT_NE(errors, 0) << r.ids;
    EXPECT_EQ(message, QString::fromUtf16(r.message)) << r.ids;
  }
  TClientDataSet freed;
  freed.SetData(cards.CheckAllowDeleteReceives(QStringLiteral("'K-D1'"), errors, message));
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(PacketIds(freed.Data()), QStringList{QStringLiteral("K-V1")});
  EXPECT_EQ(freed.FieldByName(QStringLiteral("F_STATE"))->AsInteger(), 0);
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_TICKET WHERE F_ID = 'K-V1'")), QStringLiteral("1"));  // only a proposal

  // The browser's delete in card mode: one call deletes the bill and frees
  // its voucher at its full value; the checked-out voucher stays.
  ShopParameter.IsUseRURMode = true;
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  TOpenBillToDelete bill;
  bill.ReceiveID = QStringLiteral("K-D1");
  bill.ShopID = QStringLiteral("001");
  EXPECT_EQ(TOpenBillDeletion::Run(bill), TOpenBillDeletion::TResult::Deleted);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'K-D1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'K-D1'")), QStringLiteral("0"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE || '|' || F_MONEY || '|' || COALESCE(F_RECEIVEID, 'none') || '|' || "
                               "COALESCE(F_CONSUMEID, 'none') FROM T_TICKET WHERE F_ID = 'K-V1'")).replace(QStringLiteral(".0"), QString()),
            QStringLiteral("0|50|none|none"));
  EXPECT_EQ(One(QStringLiteral("SELECT F_STATE FROM T_TICKET WHERE F_ID = 'K-V2'")), QStringLiteral("1"));
  // A checked-out bill is refused with the server's words and stays.
  answers.Answer(ID::YES).Answer(ID::OK);
  bill.ReceiveID = QStringLiteral("K-D2");
  EXPECT_EQ(TOpenBillDeletion::Run(bill), TOpenBillDeletion::TResult::Failed);
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"单据[K-D2]已结帐!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'K-D2'")), QStringLiteral("1"));
}

// A bill delta that deletes a bill the id list does not name deletes
// nothing.
void CardBillTest::CardDeleteOnlyDeletesTheListedBills() {
  CardBill(QStringLiteral("K-E1"), QString(), QString(), QStringLiteral("EC-P"));
  CardBill(QStringLiteral("K-E2"), QString(), QString(), QStringLiteral("EC-P"));
  TReceiveRuleClient receive;
  TClientDataSet bill;
  bill.SetData(receive.GetByID(QStringLiteral("K-E1")));
  bill.Delete();
  int errors = 0;
  QString message;
  receive.DeleteByExpenseCard(QStringLiteral("'K-E2'"), Variant(), bill.Delta(), Variant(), Variant(), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(message, QStringLiteral(u"接待单[K-E1]不在删除列表中!"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID IN ('K-E1', 'K-E2')")), QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'K-E1'")), QStringLiteral("1"));
}
TEST_F(CardBillTest, CardDeleteOnlyDeletesTheListedBills) { CardDeleteOnlyDeletesTheListedBills(); }
TEST_F(CardBillOnPostgres, CardDeleteOnlyDeletesTheListedBills) { CardDeleteOnlyDeletesTheListedBills(); }

// Merging brings the bill's vouchers into both voucher copies; in card mode
// the holder of a plain card pays, a special card's guest does not, and a
// bill of another master card than the cashier's tag is refused whole.
void CardBillTest::MergeTakesVouchersCardHolderAndMasterCard() {
  TDialogAnswerer answers;
  CardBill(QStringLiteral("K-M1"), QString(), QStringLiteral("001-H025"), QStringLiteral("EC-P"));
  CardBill(QStringLiteral("K-M2"), QString(), QStringLiteral("001-H026"), QStringLiteral("EC-Z"));
  Voucher(QStringLiteral("K-MV"), QStringLiteral("K-M1"));
  ShopParameter.IsUseRURMode = true;
  {
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(QStringLiteral("K-M1"), TReceivePriorType::Bill));
    EXPECT_EQ(PacketIds(FBill.cdsTicketEdit->Data()), QStringList{QStringLiteral("K-MV")});
    EXPECT_EQ(PacketIds(FBill.cdsTicketClone->Data()), QStringList{QStringLiteral("K-MV")});
    ASSERT_TRUE(FBill.cdsClient->Active());
    EXPECT_EQ(FBill.cdsClient->FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("EC-P"));
    EXPECT_EQ(FBill.cdsClient->FieldByName(QStringLiteral("F_CARDTYPEID"))->AsString(), QStringLiteral("KP"));
  }
  for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsClient}) ds->Close();
  {
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(QStringLiteral("K-M2"), TReceivePriorType::Bill));
    EXPECT_FALSE(CurrentBillSession()->cdsClient->Active());
  }
  // The cashier holds K-M1 on tag 025, bound to card EC-P: the finder fixes
  // that master card, and K-M2 (master EC-Z) adds nothing.
  for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsClient, FBill.cdsTicketEdit}) ds->Close();
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_BindExpenseCardID = 'EC-P' WHERE F_ID = '001-H025'"));
  {
    TReceiveMerge first(FBill);
    ASSERT_TRUE(first.AddToCheckOut(QStringLiteral("K-M1"), TReceivePriorType::Bill));
  }
  TReceiveMerge merge(FBill);
  EXPECT_TRUE(merge.FIsGetMasterCardId);
  EXPECT_EQ(merge.FOldMasterCardId, QStringLiteral("EC-P"));
  answers.Answer(ID::OK);
  EXPECT_FALSE(merge.AddToCheckOut(QStringLiteral("K-M2"), TReceivePriorType::Bill));
  EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"对不起,不是同一消费卡主卡的两张单不能同时结帐!"));
  EXPECT_EQ(PacketIds(FBill.cdsReceive->Data()), QStringList{QStringLiteral("K-M1")});
  EXPECT_EQ(PacketIds(FBill.cdsTicketEdit->Data()), QStringList{QStringLiteral("K-MV")});
}
TEST_F(CardBillTest, MergeTakesVouchersCardHolderAndMasterCard) { MergeTakesVouchersCardHolderAndMasterCard(); }
TEST_F(CardBillOnPostgres, MergeTakesVouchersCardHolderAndMasterCard) { MergeTakesVouchersCardHolderAndMasterCard(); }

// In card mode a bill on a plain card neither leaves nor receives a
// transfer; a special card's bill moves.
void CardBillTest::TransferRefusesBillsOnPlainCards() {
  TDialogAnswerer answers;
  ShopParameter.IsUseRURMode = true;
  CardBill(QStringLiteral("K-T1"), QStringLiteral("001-R108"), QString(), QStringLiteral("EC-P"));
  CardBill(QStringLiteral("K-T2"), QStringLiteral("001-R109"), QString(), QStringLiteral("EC-Z"));
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    answers.Answer(ID::OK);
    EXPECT_TRUE(transfer.SetSource(QStringLiteral("108")));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"非招待卡不能转单~!"));
    EXPECT_EQ(transfer.Source()->RecordCount(), 0);
  }
  {
    TReceiveTransfer transfer(FBill);
    transfer.SetModal(TReceiveChangeModal::cRMRoom);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("109")));
    EXPECT_EQ(transfer.Source()->RecordCount(), 1);
    answers.Answer(ID::OK);
    EXPECT_FALSE(transfer.SetTarget(QStringLiteral("108")));
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"不是招待卡不能转单~!"));
    EXPECT_EQ(transfer.Target()->RecordCount(), 0);
  }
}
TEST_F(CardBillTest, TransferRefusesBillsOnPlainCards) { TransferRefusesBillsOnPlainCards(); }
TEST_F(CardBillOnPostgres, TransferRefusesBillsOnPlainCards) { TransferRefusesBillsOnPlainCards(); }

// The source tag's minimum charge and overnight fee are added to its lines
// when they load, and move to the target with them.
void CardBillTest::TransferTakesTheTagMinimumAndOvernightFee() {
  TDialogAnswerer answers;
  CardBill(QStringLiteral("K-N1"), QString(), QStringLiteral("001-H025"), QString());
  CardBill(QStringLiteral("K-N2"), QString(), QStringLiteral("001-H026"), QString());
  Db().Exec(QStringLiteral("UPDATE T_RECEIVE SET F_DATETIME = ? WHERE F_ID = 'K-N1'"),
            {Db().ToDb(Variant(TDateTime::Now().IncHour(-30)), TColumnKind::DateTime)});
  SystemParameter.CheckInStartGoods.clear();  // no question about keeping the tag
  ShopParameter.HandBrandIsLeast = 2;
  ShopParameter.HandBrandLeastGoodsID = QStringLiteral("D005");
  ShopParameter.OverNightGoodsID = QStringLiteral("D007");
  ShopParameter.OverNighTimeOut = 1;
  ShopParameter.OverNighTimeInterval = QStringLiteral("6");
  TClientDataSet* types = CdsDSSM->cdsHandBrandType();
  ASSERT_TRUE(types->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-DH1"))));
  const Currency minimum = types->FieldByName(QStringLiteral("F_MONEY"))->AsCurrency();
  types->Edit();
  types->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(Currency(100));
  types->Post();
  TReceiveTransfer::TResult result;
  QStringList goods;
  {
    TReceiveTransfer transfer(FBill);
    ASSERT_TRUE(transfer.SetSource(QStringLiteral("025")));
    for (transfer.Lines()->First(); !transfer.Lines()->Eof(); transfer.Lines()->Next())
      goods << transfer.Lines()->FieldByName(QStringLiteral("F_GOODSID"))->AsString();
    EXPECT_EQ(transfer.Choice()->RecordCount(), 3);
    ASSERT_TRUE(transfer.SetTarget(QStringLiteral("026")));
    answers.Answer(ID::YES).Answer(ID::OK);
    result = transfer.Transfer({});
  }
  types->Locate(QStringLiteral("F_ID"), Variant(QStringLiteral("001-DH1")));
  types->Edit();
  types->FieldByName(QStringLiteral("F_MONEY"))->SetAsCurrency(minimum);
  types->Post();
  types->MergeChangeLog();
  goods.sort();
  EXPECT_EQ(goods, (QStringList{"D004", "D005", "D007"}));
  ASSERT_EQ(result, TReceiveTransfer::TResult::Done);
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'K-N2' AND F_GOODSID IN ('D005', 'D007')")),
            QStringLiteral("2"));
  EXPECT_EQ(One(QStringLiteral("SELECT COUNT(*) FROM T_RECEIVE WHERE F_ID = 'K-N1'")), QStringLiteral("0"));
}
TEST_F(CardBillTest, TransferTakesTheTagMinimumAndOvernightFee) { TransferTakesTheTagMinimumAndOvernightFee(); }
TEST_F(CardBillOnPostgres, TransferTakesTheTagMinimumAndOvernightFee) { TransferTakesTheTagMinimumAndOvernightFee(); }

// A locker card on the simulated issuer merges its tag's bill, taking the
// card back; a tag without a bill is told; no card, nothing.
TEST_F(CardBillTest, LockerCardOnTheIssuerMergesItsTagsBill) {
  TDialogAnswerer answers;
  CardBill(QStringLiteral("K-L1"), QString(), QStringLiteral("001-H025"), QString());
  Sql(QStringLiteral("UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = '00000000000000A5' WHERE F_ID = '001-H025';"
                     "UPDATE T_HANDBRAND SET F_CABINETLOCKCARDID = '00000000000000A7' WHERE F_ID = '001-H027';"));
  TClientDataSet* tags = CdsDSSM->cdsHandBrand();
  for (const auto& [id, card] : {std::pair{"001-H025", "00000000000000A5"}, std::pair{"001-H027", "00000000000000A7"}}) {
    ASSERT_TRUE(tags->Locate(QStringLiteral("F_ID"), Variant(QString::fromLatin1(id))));
    tags->Edit();
    tags->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->SetAsString(QString::fromLatin1(card));
    tags->Post();
  }
  ShopParameter.IsUseCabinetLock = true;
  ShopParameter.CabinetLockType = 0;
  TSimulatedCabinetLock* issuer = SimulatedCabinetLock();
  issuer->Reset();
  FBill.cdsReceive->SetData(TReceiveRuleClient().GetByID(QStringLiteral("-1")));
  {
    TInputReceiveForm form(FBill);
    EXPECT_TRUE(form.tmrCabinetLock->isActive());
    form.show();
    QApplication::setActiveWindow(&form);
    form.edtValue->setFocus();
    ASSERT_TRUE(form.isVisible());
    ASSERT_TRUE(form.edtValue->hasFocus());
    form.ReadLockerCard();  // nothing on the reader
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 0);
    issuer->PutCard(QStringLiteral("00000000000000A7"));
    answers.Answer(ID::OK);
    form.ReadLockerCard();
    EXPECT_EQ(answers.Texts().last(), QStringLiteral(u"手牌[027]没有接待单"));
    issuer->PutCard(QStringLiteral("00000000000000A5"));
    form.ReadLockerCard();
    EXPECT_EQ(PacketIds(FBill.cdsReceive->Data()), QStringList{QStringLiteral("K-L1")});
    EXPECT_TRUE(form.rbHandBrand->isChecked());
    EXPECT_TRUE(issuer->Written.contains(QStringLiteral("collect:00000000000000A5")));
    // Once merged the card merges nothing more.
    const int written = int(issuer->Written.size());
    form.ReadLockerCard();
    EXPECT_EQ(FBill.cdsReceive->RecordCount(), 1);
    EXPECT_EQ(int(issuer->Written.size()), written);
    // A failing reading is swallowed and tried again.
    issuer->FailNextReading(QStringLiteral("bad"));
    form.ReadLockerCard();
    EXPECT_TRUE(form.tmrCabinetLock->isActive());
  }
  issuer->Reset();
  for (const char* id : {"001-H025", "001-H027"})
    if (tags->Locate(QStringLiteral("F_ID"), Variant(QString::fromLatin1(id)))) {
      tags->Edit();
      tags->FieldByName(QStringLiteral("F_CABINETLOCKCARDID"))->Clear();
      tags->Post();
    }
  tags->MergeChangeLog();
}

// The browser's bill colours and flag texts.
TEST(ReceiveBrowseTexts, ColoursAndFlagTexts) {
  const struct {
    const char *prior, *continued;
    int colour;
  } colours[] = {{"C1", "", 0x808080}, {"C1", "K9", 0x808080}, {"", "K9", 0xF0CAA6}, {"", "IsContinuous", -1}, {" ", "", -1}};
  for (const auto& c : colours)
    EXPECT_EQ(TReceiveBrowseRules::BillRowColor(QString::fromLatin1(c.prior), QString::fromLatin1(c.continued)), c.colour)
        << c.prior << '|' << c.continued;
  const struct {
    const char *field, *value;
    const char16_t* text;
  } bills[] = {{"F_IsContinuous", "1", u"是"}, {"F_IsContinuous", "0", u"否"}, {"F_IsChangedTheOrder", "", u"否"},
               {"F_ContinuousId", "IsContinuous", u""}, {"F_ContinuousId", "K9", u"K9"}, {"F_ID", "R1", u"R1"}},
    lines[] = {{"F_ISPRESENT", "1", u"送"}, {"F_ISPRESENT", "0", u""}, {"F_CANREBATE", "1", u"可打折"},
               {"F_ISPROMOTION", "1", u"是"}, {"F_ISTOGO", "1", u"是"}, {"F_ISTIME", "0", u""}, {"F_REMARK", "x", u"x"}};
  for (const auto& b : bills)
    EXPECT_EQ(TReceiveBrowseRules::BillText(QString::fromLatin1(b.field), QString::fromLatin1(b.value)), QString::fromUtf16(b.text))
        << b.field;
  for (const auto& l : lines)
    EXPECT_EQ(TReceiveBrowseRules::LineText(QString::fromLatin1(l.field), QString::fromLatin1(l.value)), QString::fromUtf16(l.text))
        << l.field;
  // The typed text and the sub-type names are values, never filter syntax.
  EXPECT_EQ(TWorkerInputConsumeEntry::GoodsFilter(QStringLiteral("a'b"), {QStringLiteral("足'疗")}),
            QStringLiteral("(F_ID = 'a''b*' or F_NAME = 'a''b*' or F_NAMEABC = 'A''B*') and (F_GOODSTYPE1NAME = '足''疗')"));
  EXPECT_TRUE(TWorkerInputConsumeEntry::GoodsFilter(QStringLiteral(" "), {}).isEmpty());
}

// The self-service window: the settings panel opens and closes, a ticked
// sub-type narrows the goods list, and "2"/"8" in the list move and copy
// the item into the goods box.
TEST_F(CardBillTest, SelfServiceSubTypeFilterAndNumberKeys) {
  TWorkerInputConsumeForm form;
  form.show();
  EXPECT_FALSE(form.pnlSettings->isVisible());
  form.btnSettings->click();
  EXPECT_TRUE(form.pnlSettings->isVisible());
  EXPECT_EQ(form.btnSettings->text(), QStringLiteral(u"∨"));
  auto* model = dynamic_cast<TDataSetModel*>(form.grdGoods->model());
  ASSERT_NE(model, nullptr);
  ASSERT_GT(form.ccbGoodsType1->ItemCount(), 0);
  const int all = model->rowCount();
  ASSERT_GT(all, 2);
  const QString type = form.ccbGoodsType1->Description(0);
  form.ccbGoodsType1->SetChecked(0, true);
  form.FilterGoods();
  TClientDataSet* goods = model->DataSet();
  ASSERT_GT(goods->RecordCount(), 0);
  EXPECT_LT(goods->RecordCount(), all);
  for (goods->First(); !goods->Eof(); goods->Next())
    EXPECT_EQ(goods->FieldByName(QStringLiteral("F_GOODSTYPE1NAME"))->AsString(), type);
  form.ccbGoodsType1->SetChecked(0, false);
  form.FilterGoods();
  EXPECT_EQ(goods->RecordCount(), all);
  goods->First();
  form.grdGoods->setFocus();
  QKeyEvent down(QEvent::KeyPress, Qt::Key_2, Qt::KeypadModifier, QStringLiteral("2"));
  QCoreApplication::sendEvent(form.grdGoods, &down);
  EXPECT_EQ(goods->RecNo(), 2);
  EXPECT_EQ(form.edtGoods->text(), goods->FieldByName(QStringLiteral("F_ID"))->AsString());
  QKeyEvent up(QEvent::KeyPress, Qt::Key_8, Qt::NoModifier, QStringLiteral("8"));
  QCoreApplication::sendEvent(form.grdGoods, &up);
  EXPECT_EQ(goods->RecNo(), 1);
  EXPECT_EQ(form.edtGoods->text(), goods->FieldByName(QStringLiteral("F_ID"))->AsString());
}

// The prepayment window shows the bill's totals from the cashier's lines;
// the main window's pick-up label has its command.
TEST_F(CardBillTest, PrepayTotalsAndPickUpLabel) {
  CardBill(QStringLiteral("K-P1"), QString(), QString(), QString());
  FBill.cdsConsume->SetData(TConsumeRuleClient().GetByReceiveID(QStringLiteral("K-P1")));
  FBill.cdsConsume->First();
  FBill.cdsConsume->Edit();
  FBill.cdsConsume->FieldByName(QStringLiteral("F_RECEIVABLESUM"))->SetAsCurrency(Currency(80));
  FBill.cdsConsume->FieldByName(QStringLiteral("F_GATHERINGSUM"))->SetAsCurrency(Currency(60));
  FBill.cdsConsume->FieldByName(QStringLiteral("F_TICKETMONEY"))->SetAsCurrency(Currency(10));
  FBill.cdsConsume->Post();
  {
    TPrePayForm form(FBill);
    form.ReceiveID = QStringLiteral("K-P1");
    form.show();
    EXPECT_EQ(form.lblTotals->text(), QStringLiteral(u"应收: 80.00  总消费: 50.00  折扣额: 20.00  券金额: 10.00"));
  }
  ModuleRegistry().Clear();
  RegisterReceptionModule(ModuleRegistry());
  EXPECT_TRUE(ModuleRegistry().HasCommand(QStringLiteral("lblReceive")));
  ModuleRegistry().Clear();
}
