// The voucher entry at checkout against the in-process server with the
// demo shop's vouchers: the state test (a voided voucher refused like a used
// one), lookups by number and holder, vouchers created on the spot with
// their amount rules, the line a voucher pays, the totals; end to end, a
// voucher entered from the payment entry's window, the bill recalculated and
// the checkout saving it used; two workstations checking out two bills
// holding one voucher: the second is refused and nothing is lost.
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QTableView>
#include <QRadioButton>
#include <QTimer>

#include "checkout/cash_check_out_pipeline.h"
#include "checkout/bill_session.h"
#include "checkout/input_check_out_rules.h"
#include "checkout/cash_base_behavior.h"
#include "checkout/checkout_module.h"
#include "checkout/checkout_rows.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reception/receive_merge.h"
#include "storedvalue/vouchers/forms/input_ticket_form.h"
#include "storedvalue/vouchers/forms/vouchers_module.h"
#include "storedvalue/vouchers/input_ticket.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "storedvalue/vouchers/package_tickets.h"
#include "checkout/voucher_check.h"
#include "tests/cashier/check_out_pipeline_host.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_keys.h"

namespace {

QString Q(const char* s) { return QString::fromUtf8(s); }

TEST(VoucherState, UsedVoidedAndExpiredAreRefusedInOrder) {
  const TDateTime now = TDateTime::EncodeDateTime(2026, 5, 1, 12, 0, 0, 0);
  struct TCase {
    int state;
    double endOffsetSeconds;  // from now; 0: no end date
    const char* refusal;
    bool spent;
  } cases[] = {
      {0, 3600, "", false},
      {0, 0, "", false},
      {1, 3600, "【消费券:S1】已经使用！", true},
      {2, 3600, "【消费券:S1】已经作废！", true},
      {2, -3600, "【消费券:S1】已经作废！", true},
      {0, -1, "【消费券:S1】已经过期！", false},
  };
  for (const TCase& c : cases) {
    TClientDataSet t;
    t.FieldDefs().Add(Q("F_SNID"), ftWideString, 20);
    t.FieldDefs().Add(Q("F_STATE"), ftInteger);
    t.FieldDefs().Add(Q("F_ENDDATE"), ftDateTime);
    t.CreateDataSet();
    t.Append();
    t.FieldByName(Q("F_SNID"))->SetAsString(Q("S1"));
    t.FieldByName(Q("F_STATE"))->SetAsInteger(c.state);
    if (c.endOffsetSeconds != 0) t.FieldByName(Q("F_ENDDATE"))->SetAsVariant(Variant(now.IncSecond(int64_t(c.endOffsetSeconds))));
    t.Post();
    const TVoucherStateCheck r = CheckVoucherState(&t, now);
    EXPECT_EQ(r.Refusal, Q(c.refusal)) << c.state << ' ' << c.endOffsetSeconds;
    EXPECT_EQ(r.Spent, c.spent) << c.state;
  }
}

// The payment entry's host: the voucher entry is used from the payment
// entry before the payment rows are filled.
class TVoucherHost : public TPipelineHost {
 public:
  std::function<void()> AtPayment;
  int InputCheckOutPay(QString& oMemoGathering, QString& oMemoChange) override {
    if (AtPayment) AtPayment();
    return TPipelineHost::InputCheckOutPay(oMemoGathering, oMemoChange);
  }
};

class VoucherEntry : public TReceptionTest {
 protected:
  void SetUp() override {
    TReceptionTest::SetUp();
    host.Install(FContext);
    SystemParameter.CanCheckBeforeEndConsume = true;
    FHandBrand = One(Q("SELECT F_VALUE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001' AND F_ID = 'IsAllowSetHandBrandNull'"));
    SetShopParameter(Q("IsAllowSetHandBrandNull"), Q("1"));
    ModuleRegistry().Clear();
    RegisterCheckoutModule(ModuleRegistry());
    RegisterVouchersModule(ModuleRegistry());
  }
  void TearDown() override {
    ModuleRegistry().Clear();
    if (FHandBrand != u"<none>") SetShopParameter(Q("IsAllowSetHandBrandNull"), FHandBrand);
    Sql(Q("UPDATE T_TICKET SET F_STATE = CASE F_ID WHEN '001-TK0003' THEN 1 ELSE 0 END, F_CHECKOUTID = NULL, F_RECEIVEID = NULL, "
          "F_CONSUMEID = NULL WHERE F_ID LIKE '001-TK%';"
          "DELETE FROM T_TICKET WHERE F_ID NOT LIKE '001-TK%'; DELETE FROM T_TICKETTYPE WHERE F_ID LIKE 'VT%';"
          "DELETE FROM T_PACKAGETICKETISSUING WHERE F_CONSUMEID LIKE 'V-%';"
          "DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN (SELECT F_ID FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'V-%');"
          "DELETE FROM T_CHECKOUT WHERE F_RECEIVEID LIKE 'V-%';"
          "DELETE FROM T_CONSUMEWORKER WHERE F_RECEIVEID LIKE 'V-%'; DELETE FROM T_CONSUME WHERE F_RECEIVEID LIKE 'V-%';"
          "DELETE FROM T_DEPURATE WHERE F_ROOMID IN ('001-R108', '001-R109');"
          "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'V-%';"));
    TRoomRuleClient().UpdateStateByID(Q("'001-R108','001-R109'"), false);
    if (TBillSession* bill = CurrentBillSession()) bill->Context().Reset();
    TReceptionTest::TearDown();
  }
  // A bill with a foot bath (D001, a technician) and a tea (D008), loaded
  // for the checkout.
  void OpenBill(const QString& bill, const QString& room) {
    ASSERT_EQ(OpenTestBill(bill, room, QString(), {{bill + Q("-L1"), Q("D001"), Q("001-DA06")}, {bill + Q("-L2"), Q("D008"), QString()}})
                  .first,
              0);
    LoadBill(bill);
  }
  void LoadBill(const QString& bill) {
    TReceiveMerge merge(FBill);
    ASSERT_TRUE(merge.AddToCheckOut(bill, TReceivePriorType::Bill));
  }
  // The voucher entry from the payment entry's 券, its window driven as the
  // cashier does: the number typed, 添加, 确定.
  void EnterFromPayment(const QString& aNumber, bool aShot = false) {
    host.AtPayment = [this, aNumber, aShot] {
      TInputCheckOutRules rules(FBill, &host.state);
      rules.FormCreate(Q("现金"));
      QTimer::singleShot(0, [aNumber, aShot] {
        auto* form = qobject_cast<TInputTicketFrom*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        form->edtNumber->setText(aNumber);
        if (!aShot) {
          form->btnAddClick();
        } else {
          // Enter in the number adds it; elsewhere Enter moves on.
          QTest::keyClick(form->edtNumber, Qt::Key_Return);
          EXPECT_TRUE(EnterMovesOnFrom(form->cbbLine));
          EXPECT_TRUE(EnterMovesOnFrom(form->grdTicket));
          SaveScreenshot(form, Q("voucher_entry"));
        }
        form->btnOKClick();
      });
      rules.TicketClick();
      FTicketText = rules.TicketRebateText;
    };
  }
  // Several vouchers entered in turn in one opening of the window.
  void EnterAllFromPayment(const QStringList& aNumbers) {
    host.AtPayment = [this, aNumbers] {
      TInputCheckOutRules rules(FBill, &host.state);
      rules.FormCreate(Q("现金"));
      QTimer::singleShot(0, [aNumbers] {
        auto* form = qobject_cast<TInputTicketFrom*>(QApplication::activeModalWidget());
        ASSERT_NE(form, nullptr);
        for (const QString& number : aNumbers) {
          form->edtNumber->setText(number);
          form->btnAddClick();
        }
        form->btnOKClick();
      });
      rules.TicketClick();
    };
  }
  // The bill's datasets closed, as a new bill starts.
  void NewBill() {
    for (TClientDataSet* ds : {FBill.cdsReceive, FBill.cdsConsume, FBill.cdsConsumeWorker, FBill.cdsCheckOut,
                               FBill.cdsTicketEdit, FBill.cdsTicketClone, FBill.cdsCheckOutPay})
      ds->Close();
  }
  static int Count(const QString& sql) { return One(sql).toInt(); }
  static QString Ids(TClientDataSet* ds) { return PacketIds(ds->Data()).join(u','); }

  QString FHandBrand, FTicketText;
  TCashFormContext FContext;
  TVoucherHost host;
  TCashCheckOutPipeline pipeline{Session(), host, host};
  TDialogAnswerer boxes;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void LookupsAndRefusals();
  void EnteredAtThePaymentAndSavedUsedWithTheCheckout();
  void ACreatedVoucherIsSavedUsedWithTheCheckout();
  void OneVoucherOnTwoBillsIsUsedOnce();
  void APackageSoldIsVoidedRestoredAndReturned();
};
using VoucherEntryOnPostgres = BoardOnPostgres<VoucherEntry>;

// Lookups by number and by holder, each refusal in the system's words; a
// refused voucher leaves the bill's vouchers as they were.
void VoucherEntry::LookupsAndRefusals() {
  OpenBill(Q("V-R1"), Q("001-R108"));
  Sql(Q("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_ENDDATE) "
        "VALUES ('V-T5', 'QJ0005', 'Q10', 50, 50, 2, '3000-01-01 00:00:00')"));
  struct TCase {
    const char* number;
    std::vector<const char*> texts;
  } cases[] = {
      {"QJ0003", {"【消费券:QJ0003】已经使用！"}},
      {"QJ0005", {"【消费券:QJ0005】已经作废！"}},
      {"QJ0004", {"【消费券:QJ0004】已经过期！", "【消费券:QJ0004】不存在，请检查！"}},
      {"NOPE", {"【消费券:NOPE】不存在，请检查！"}},
  };
  for (const TCase& c : cases) {
    TInputTicket entry(FBill);
    boxes.Clear();
    for (size_t i = 0; i < c.texts.size(); ++i) boxes.Answer(ID::OK);
    entry.NumberText = Q(c.number);
    entry.Add();
    QStringList want;
    for (const char* t : c.texts) want << Q(t);
    EXPECT_EQ(boxes.Texts(), want) << c.number;
    EXPECT_EQ(FBill.cdsTicketEdit->RecordCount(), 0) << c.number;
  }
  // The holder's telephone finds the one voucher; the same again is refused.
  TInputTicket entry(FBill);
  boxes.Clear();
  entry.NumberText = Q("13900001111");
  entry.Add();
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
  EXPECT_EQ(Ids(FBill.cdsTicketEdit), Q("001-TK0001"));
  // The grid names the type.
  ASSERT_EQ(entry.Grid()->RecordCount(), 1);
  EXPECT_EQ(entry.Grid()->FieldByName(Q("F_TYPE"))->DisplayText(), Q("足浴抵金券50元"));
  EXPECT_EQ(entry.TotalText(), Q("50"));
  EXPECT_EQ(entry.RebateText(), Q("100"));
  // As the server has it: the checkout marks it used from there.
  ASSERT_TRUE(checkout::LocateText(FBill.cdsTicketClone, Q("F_ID"), Q("001-TK0001")));
  EXPECT_EQ(FBill.cdsTicketClone->UpdateStatus(), usUnmodified);
  entry.NumberText = Q("QJ0001");
  boxes.Answer(ID::OK);
  entry.Add();
  EXPECT_EQ(boxes.Texts().value(0), Q("【消费券:QJ0001】已加入，请不要重复使用消费券！"));
  EXPECT_EQ(FBill.cdsTicketEdit->RecordCount(), 1);
  // A whole-bill discount shows its percentage; a second one is refused.
  entry.NumberText = Q("QJ0002");
  entry.Add();
  EXPECT_EQ(entry.RebateText(), Q("90"));
  boxes.Clear();
  entry.SetMode(TInputTicket::TMode::New);
  entry.TypeName = Q("整单九折券");
  entry.AmountText = Q("90");
  boxes.Answer(ID::OK);
  entry.Add();
  EXPECT_EQ(boxes.Texts(), QStringList{Q("打折券不能使用多张！")});
  EXPECT_EQ(FBill.cdsTicketEdit->RecordCount(), 2);
}
TEST_F(VoucherEntry, LookupsAndRefusals) { LookupsAndRefusals(); }
TEST_F(VoucherEntryOnPostgres, LookupsAndRefusals) { LookupsAndRefusals(); }

// Vouchers created on the spot follow their type's amount rule, carry a
// temporary id and are deleted by the Delete key without a question.
TEST_F(VoucherEntry, CreatedVouchersAndTheirAmounts) {
  OpenBill(Q("V-R2"), Q("001-R108"));
  TInputTicket entry(FBill);
  entry.SetMode(TInputTicket::TMode::New);
  const struct {
    const char* entered;
    const char* kept;
  } amounts[] = {{"80", "50"}, {"30", "30"}};
  for (const auto& a : amounts) {
    entry.TypeName = Q("足浴抵金券50元");
    entry.AmountText = Q(a.entered);
    entry.Add();
  }
  TClientDataSet* edit = FBill.cdsTicketEdit;
  ASSERT_EQ(edit->RecordCount(), 2);
  edit->First();
  EXPECT_EQ(checkout::Str(edit, Q("F_ID")), Q("-10000"));
  EXPECT_EQ(checkout::Money(edit, Q("F_MONEY")), Currency(50));
  EXPECT_EQ(checkout::Str(edit, Q("F_REMARK")), Q("结账界面录入抵金劵"));
  EXPECT_EQ(checkout::Str(edit, Q("F_ConsumeID")), Q("V-R2-L1"));  // the foot bath fits the type best
  entry.Grid()->First();
  EXPECT_EQ(entry.Grid()->FieldByName(Q("F_ConsumeID"))->DisplayText(), Q("足浴"));  // the grid names the line
  edit->Next();
  EXPECT_EQ(checkout::Str(edit, Q("F_ID")), Q("-10001"));
  EXPECT_EQ(checkout::Money(edit, Q("F_MONEY")), Currency(30));
  EXPECT_EQ(entry.TotalText(), Q("80"));
  // The bill's lines carry the voucher money.
  EXPECT_EQ(checkout::LineTotals(FBill.cdsConsume).Ticket, Currency(80));
  EXPECT_TRUE(entry.Delete(Q("-10000"), false));
  EXPECT_EQ(entry.TotalText(), Q("30"));
  EXPECT_EQ(checkout::LineTotals(FBill.cdsConsume).Ticket, Currency(30));
  EXPECT_TRUE(boxes.Texts().isEmpty()) << boxes.Texts().join(u'\n').toStdString();
}

// The line a voucher pays: the free line of the type's subcategory whose
// price is closest to the face value, else the closest of any.
TEST_F(VoucherEntry, TheLineClosestToTheFaceValue) {
  OpenBill(Q("V-R3"), Q("001-R108"));  // a foot bath (足浴, D11) and a tea (茶水, D21)
  Sql(Q("INSERT INTO T_TICKETTYPE (F_ID, F_NAME, F_MONEY, F_FACTORTYPE, F_GoodsType1ID, F_ShopID) VALUES "
        "('VT1', '百元券', 100, 0, 'D11', '001'), ('VT2', '二十元券', 20, 0, 'K9', '001')"));
  TClientDataSet* lines = FBill.cdsConsume;
  const auto line = [lines](const char* id, int price, int ticket) {
    ASSERT_TRUE(checkout::LocateText(lines, Q("F_ID"), Q(id)));
    lines->Edit();
    checkout::SetMoney(lines, Q("F_PRICE"), Currency(price));
    checkout::SetMoney(lines, Q("F_TICKETMONEY"), Currency(ticket));
    lines->Post();
  };
  line("V-R3-L1", 120, 0);
  line("V-R3-L2", 98, 0);
  {
    TInputTicket entry(FBill);
    EXPECT_EQ(entry.ChooseLine(Q("VT1")), Q("V-R3-L1"));  // its subcategory first, though the tea is closer
    EXPECT_EQ(entry.ChooseLine(Q("VT2")), Q("V-R3-L2"));  // none of its subcategory: the closest of all
    EXPECT_EQ(entry.ChooseLine(Q("NONE")), QString());
  }
  line("V-R3-L1", 120, 5);
  TInputTicket entry(FBill);
  EXPECT_EQ(entry.ChooseLine(Q("VT1")), Q("V-R3-L2"));  // the foot bath already carries voucher money
}

// From the payment entry's 券 to the saved checkout: the voucher entered in
// the window, the bill recalculated, the checkout saving the voucher used.
void VoucherEntry::EnteredAtThePaymentAndSavedUsedWithTheCheckout() {
  OpenBill(Q("V-R4"), Q("001-R108"));
  EnterFromPayment(Q("QJ0001"), true);

  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  ASSERT_FALSE(id.isEmpty());
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_CHECKOUTID || '|' || COALESCE(F_CONSUMEID, '-') || '|' || F_RECEIVEID "
                  "FROM T_TICKET WHERE F_ID = '001-TK0001'")),
            Q("1|") + id + Q("|V-R4-L1|V-R4"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_TICKET FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), 50);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_TICKETMONEY FROM T_CONSUME WHERE F_ID = 'V-R4-L1'")).toDouble(), 50);
  EXPECT_DOUBLE_EQ(One(Q("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble(),
                   One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'V-R4'")).toDouble() - 50);
}
TEST_F(VoucherEntry, EnteredAtThePaymentAndSavedUsedWithTheCheckout) { EnteredAtThePaymentAndSavedUsedWithTheCheckout(); }
TEST_F(VoucherEntryOnPostgres, EnteredAtThePaymentAndSavedUsedWithTheCheckout) { EnteredAtThePaymentAndSavedUsedWithTheCheckout(); }

// A voucher created in the payment's entry (新增, a type and its amount)
// is saved with the bill and then used by the checkout.
void VoucherEntry::ACreatedVoucherIsSavedUsedWithTheCheckout() {
  OpenBill(Q("V-R9"), Q("001-R108"));
  host.AtPayment = [this] {
    TInputCheckOutRules rules(FBill, &host.state);
    rules.FormCreate(Q("现金"));
    QTimer::singleShot(0, [] {
      auto* form = qobject_cast<TInputTicketFrom*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      form->rbNew->click();
      form->cbbType->setCurrentIndex(form->cbbType->findText(Q("足浴抵金券50元")));
      form->edtAmount->setText(Q("50"));
      form->btnAddClick();
      form->rbNumber->click();  // the window keeps its mode for the next opening
      form->btnOKClick();
    });
    rules.TicketClick();
  };
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_CHECKOUTID || '|' || CAST(F_OLDMONEY AS INTEGER) FROM T_TICKET "
                  "WHERE F_RECEIVEID = 'V-R9'")),
            Q("1|") + id + Q("|50"));
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_TICKET FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), 50);
}
TEST_F(VoucherEntry, ACreatedVoucherIsSavedUsedWithTheCheckout) { ACreatedVoucherIsSavedUsedWithTheCheckout(); }
TEST_F(VoucherEntryOnPostgres, ACreatedVoucherIsSavedUsedWithTheCheckout) { ACreatedVoucherIsSavedUsedWithTheCheckout(); }

// A whole-bill discount voucher issued from the list keeps no use kind of
// its own: the checkout takes its type's, 90 is a percentage and not 90
// off, and the save marks the voucher used.
TEST_F(VoucherEntry, ADiscountVoucherActsByItsTypesKind) {
  OpenBill(Q("V-R7"), Q("001-R108"));
  Sql(Q("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_FACTORTYPE, F_ENDDATE) "
        "VALUES ('V-T9', 'QJ0009', 'Q11', 90, 90, 0, 0, '3000-01-01 00:00:00')"));
  EnterFromPayment(Q("QJ0009"));
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(FTicketText, Q("90"));
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_CHECKOUTID FROM T_TICKET WHERE F_ID = 'V-T9'")), Q("1|") + id);
  EXPECT_DOUBLE_EQ(One(Q("SELECT SUM(F_TICKETMONEY) FROM T_CONSUME WHERE F_RECEIVEID = 'V-R7'")).toDouble(), 0);
  const double lines = One(Q("SELECT SUM(F_PRICE * F_AMOUNT) FROM T_CONSUME WHERE F_RECEIVEID = 'V-R7'")).toDouble();
  const double paid = One(Q("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble();
  EXPECT_DOUBLE_EQ(paid, lines * 0.9) << lines;
  EXPECT_EQ(One(Q("SELECT F_FACTORTYPE FROM T_TICKET WHERE F_ID = 'V-T9'")).toInt(), 1);
}

// A cash voucher read onto the foot bath and a whole-bill discount read
// after it: the lines take the discount and the foot bath alone keeps the
// voucher's part, so the checkout the server checks adds up and is saved.
TEST_F(VoucherEntry, ACashVoucherUnderAWholeBillDiscountStaysOnItsLine) {
  OpenBill(Q("V-R8"), Q("001-R108"));
  EnterAllFromPayment({Q("QJ0001"), Q("QJ0002")});
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString id = pipeline.LastCheckOutID();
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_RECEIVEID FROM T_TICKET WHERE F_ID = '001-TK0001'")), Q("1|V-R8"));
  const double ticket = One(Q("SELECT F_TICKETMONEY FROM T_CONSUME WHERE F_ID = 'V-R8-L1'")).toDouble();
  EXPECT_GT(ticket, 0);
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_TICKET FROM T_CHECKOUT WHERE F_ID = '%1'").arg(id)).toDouble(), ticket);
  // The tea carries no part of the foot bath's voucher.
  EXPECT_DOUBLE_EQ(One(Q("SELECT F_TICKETMONEY FROM T_CONSUME WHERE F_ID = 'V-R8-L2'")).toDouble(), 0);
  const double lines = One(Q("SELECT SUM(F_GATHERINGSUM) FROM T_CONSUME WHERE F_RECEIVEID = 'V-R8'")).toDouble();
  const double whole = One(Q("SELECT SUM(F_PRICE * F_AMOUNT) FROM T_CONSUME WHERE F_RECEIVEID = 'V-R8'")).toDouble();
  const double paid = One(Q("SELECT SUM(F_GATHERING) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(id)).toDouble();
  EXPECT_DOUBLE_EQ(lines, whole * 0.9);
  EXPECT_DOUBLE_EQ(paid, lines - ticket);
}

// Two workstations with one voucher on two bills: the first checkout uses
// it, the second is refused by the server and leaves its bill open, the
// voucher on the first bill.
void VoucherEntry::OneVoucherOnTwoBillsIsUsedOnce() {
  // Workstation B enters the voucher on its bill and keeps it in memory.
  OpenBill(Q("V-R6"), Q("001-R109"));
  {
    TInputTicket entry(FBill);
    entry.NumberText = Q("QJ0001");
    entry.Add();
  }
  ASSERT_EQ(Ids(FBill.cdsTicketEdit), Q("001-TK0001"));
  const Variant heldEdit = FBill.cdsTicketEdit->Data(), heldClone = FBill.cdsTicketClone->Data();
  NewBill();

  // Workstation A checks out its bill with the same voucher.
  OpenBill(Q("V-R5"), Q("001-R108"));
  EnterFromPayment(Q("QJ0001"));
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString first = pipeline.LastCheckOutID();
  host.AtPayment = nullptr;

  // B checks out with what it holds.
  NewBill();
  LoadBill(Q("V-R6"));
  FBill.cdsTicketEdit->SetData(heldEdit);
  FBill.cdsTicketClone->SetData(heldClone);
  boxes.Clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(pipeline.SaveCheckOut(Q("现金")));
  EXPECT_EQ(pipeline.LastResult(), TCashCheckOutPipeline::TResult::SaveFailed);
  // In the system's words: the voucher is named as used.
  EXPECT_TRUE(boxes.Last().text.endsWith(Q("【消费券:QJ0001】已经使用！"))) << boxes.Last().text.toStdString();
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'V-R6'")), 0);
  EXPECT_EQ(One(Q("SELECT COALESCE(F_CHECKOUTID, '') FROM T_RECEIVE WHERE F_ID = 'V-R6'")), QString());
  EXPECT_EQ(One(Q("SELECT F_STATE || '|' || F_CHECKOUTID FROM T_TICKET WHERE F_ID = '001-TK0001'")), Q("1|") + first);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_RECEIVEID = 'V-R5'")), 1);
}
TEST_F(VoucherEntry, OneVoucherOnTwoBillsIsUsedOnce) { OneVoucherOnTwoBillsIsUsedOnce(); }
TEST_F(VoucherEntryOnPostgres, OneVoucherOnTwoBillsIsUsedOnce) { OneVoucherOnTwoBillsIsUsedOnce(); }

// A package goods checked out gives its package and vouchers in the
// checkout's save; voiding takes its unused vouchers out of use (a used
// one stays used) and restoring gives them back; a used voucher refuses the
// return, and the return then deletes the checkout with the package.
void VoucherEntry::APackageSoldIsVoidedRestoredAndReturned() {
  ASSERT_EQ(OpenTestBill(Q("V-P1"), Q("001-R108"), QString(), {{Q("V-P1-L1"), Q("D090"), QString()}, {Q("V-P1-L2"), Q("D008"), QString()}})
                .first,
            0);
  LoadBill(Q("V-P1"));
  ASSERT_TRUE(pipeline.SaveCheckOut(Q("现金"))) << boxes.Texts().join(u'\n').toStdString();
  const QString checkout = pipeline.LastCheckOutID();
  const QString issued = Q("V-P1-L1-1");
  EXPECT_EQ(One(Q("SELECT F_PackageTicketID || '|' || F_STATE || '|' || F_ValidityDay || '|' || F_SHOPID FROM "
                  "T_PACKAGETICKETISSUING WHERE F_CONSUMEID = 'V-P1-L1'")),
            Q("TP01|正常|30|001"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_PACKAGETICKETISSUING WHERE F_CONSUMEID = 'V-P1-L2'")), Q("0"));
  const auto vouchers = [&] {
    return Joined(Q("SELECT F_TYPE || ':' || CAST(F_MONEY AS INTEGER) || ':' || F_STATE FROM T_TICKET "
                    "WHERE F_PackageTicketIssuingID = '%1' ORDER BY F_ID")
                      .arg(issued));
  };
  EXPECT_EQ(vouchers(), Q("Q10:50:0,Q10:50:0,Q11:90:0"));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_PackageTicketIssuingID = '%1' AND "
                    "F_ENDDATE > F_STARTDATE").arg(issued)),
            3);

  TPackageTicketIssuing list;
  const auto load = [&] {
    list.Load(Q("1900-01-01 00:00:00"), Q("3000-01-01 00:00:00"), Q("'001'"), QString());
    ASSERT_TRUE(list.Packages()->Locate(Q("F_ID"), Variant(issued)));
  };
  load();
  EXPECT_EQ(checkout::Str(list.Packages(), Q("F_GOODSNAME")), Q("足浴套票"));
  // One voucher used meanwhile.
  Sql(Q("UPDATE T_TICKET SET F_STATE = 1 WHERE F_ID = '%1-1'").arg(issued));
  boxes.Answer(ID::OK);
  EXPECT_TRUE(list.VoidCurrent());
  EXPECT_EQ(vouchers(), Q("Q10:50:1,Q10:50:2,Q11:90:2"));
  load();
  EXPECT_EQ(checkout::Str(list.Packages(), Q("F_STATE")), Q("作废"));
  boxes.Answer(ID::OK);
  EXPECT_FALSE(list.VoidCurrent());
  load();
  boxes.Answer(ID::OK);
  EXPECT_TRUE(list.RestoreCurrent());
  EXPECT_EQ(vouchers(), Q("Q10:50:1,Q10:50:0,Q11:90:0"));
  EXPECT_EQ(boxes.Texts().value(0), Q("作废套票[V-P1-L1-1]成功!"));
  EXPECT_TRUE(boxes.Texts().value(1).startsWith(Q("作废套票失败！"))) << boxes.Texts().value(1).toStdString();
  EXPECT_EQ(boxes.Texts().value(2), Q("取消作废套票[V-P1-L1-1]成功!"));

  // The used voucher refuses the return, on the workstation and the server.
  load();
  boxes.Clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(list.ReturnCurrent());
  EXPECT_EQ(boxes.Texts(), QStringList{Q("套票中有消费券已被使用\r不允许退套票!")});
  int errors = 0;
  QString message;
  TCheckOutRuleClient().DeleteByID(false, checkout, Q("管理员"), Q("001"), errors, message);
  EXPECT_EQ(errors, 1);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(checkout)), 1);

  // Unused again.
  Sql(Q("UPDATE T_TICKET SET F_STATE = 0 WHERE F_ID = '%1-1'").arg(issued));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_PackageTicketIssuingID = '%1'").arg(issued)), 3);
  // No keeps it, Yes deletes the checkout and the package.
  boxes.Clear();
  boxes.Answer(ID::NO);
  EXPECT_FALSE(list.ReturnCurrent());
  boxes.Answer(ID::YES).Answer(ID::OK);
  EXPECT_TRUE(list.ReturnCurrent());
  EXPECT_EQ(boxes.Texts(), (QStringList{Q("你真的要对[V-P1-L1-1]进行退套票操作吗？"), Q("你真的要对[V-P1-L1-1]进行退套票操作吗？"),
                                        Q("退套票成功!")}));
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUT WHERE F_ID = '%1'").arg(checkout)), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = '%1'").arg(checkout)), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_CONSUME WHERE F_RECEIVEID = 'V-P1'")), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_PACKAGETICKETISSUING WHERE F_ID = '%1'").arg(issued)), 0);
  EXPECT_EQ(Count(Q("SELECT COUNT(*) FROM T_TICKET WHERE F_PackageTicketIssuingID = '%1'").arg(issued)), 0);
}
TEST_F(VoucherEntry, APackageSoldIsVoidedRestoredAndReturned) { APackageSoldIsVoidedRestoredAndReturned(); }
TEST_F(VoucherEntryOnPostgres, APackageSoldIsVoidedRestoredAndReturned) { APackageSoldIsVoidedRestoredAndReturned(); }

}  // namespace
