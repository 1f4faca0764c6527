// The voucher list against the in-process server with the demo shop's
// vouchers: the shown states with the computed "过期", the use kinds, the
// batch numbers with their overflow and duplicates, the period and shop
// filters, the delete rules; the window "消费券管理" with a screenshot.
#include <QApplication>
#include <QClipboard>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QLineEdit>
#include <QCheckBox>
#include <QTableView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

#include "checkout/checkout_rows.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/ticket_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "storedvalue/vouchers/forms/ticket_browse_form.h"
#include "storedvalue/vouchers/forms/ticket_edit_form.h"
#include "storedvalue/vouchers/ticket_browse.h"
#include "storedvalue/vouchers/ticket_edit.h"
#include "tests/reception/reception_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"

namespace {

// The literals are UTF-8 bytes and many hold Chinese text, so they are decoded explicitly here and
// the comparisons don't depend on the locale's encoding.
QString U8(const char* s) { return QString::fromUtf8(s); }

// The clock is passed in, so the cases give the same result on any day. The stored state decides
// before the end date does: a used voucher one minute past its end stays 使用 and a voided one stays
// 作废. 过期 is expected just for state 0 with an end behind the clock, and a missing end date counts
// as no limit.
TEST(VoucherList, StateAndUseKindTexts) {
  const TDateTime now = TDateTime::EncodeDateTime(2026, 5, 1, 12, 0, 0, 0);
  const struct {
    int state;
    int endMinutes;  // from now; 0: no end
    const char* text;
  } states[] = {{0, 60, "正常"}, {0, 0, "正常"}, {0, -1, "过期"}, {1, -1, "使用"}, {2, 60, "作废"}, {2, -60, "作废"}};
  for (const auto& s : states)
    EXPECT_EQ(VoucherStateText(s.state, s.endMinutes ? Variant(now.IncMinute(s.endMinutes)) : Variant::Null(), now), U8(s.text))
        << s.state << ' ' << s.endMinutes;
  const struct {
    // A kind outside 0 to 2 and a null kind both give an empty text, so a voucher without a kind
    // of its own is not shown as 抵金, the text of kind 0.
    Variant factor;
    const char* text;
  } kinds[] = {{Variant(0), "抵金"}, {Variant(1), "整单折扣"}, {Variant(2), "单品折扣"}, {Variant(3), ""}, {Variant::Null(), ""}};
  for (const auto& k : kinds) EXPECT_EQ(VoucherFactorText(k.factor), U8(k.text));
}

// The length counts the whole number, prefix included, and the digits are padded with zeros to
// fill it. With prefix A and length 6 five digits remain, so 99998 and 99999 still fit, while a
// third number would be 100000 and refuses the whole batch. The prefix is trimmed first, or " A "
// would leave three digits. A prefix that fills the length leaves room for no digit, so it passes
// for number 0 and is refused for 1.
TEST(VoucherList, BatchNumbers) {
  // The last argument answers whether a number already exists; this one reports every number as
  // free, so the cases test the length rules alone.
  const auto none = [](const QString&) { return false; };
  const struct {
    const char* prefix;
    int length, first, count;
    const char* numbers;
    const char* refusal;
  } cases[] = {
      {"A", 6, 1, 3, "A00001,A00002,A00003", ""},
      {" A ", 6, 99998, 2, "A99998,A99999", ""},
      {"A", 6, 99998, 3, "", "此号码长度内的可用【消费券】数量不足！请检查！"},
      {"", 3, 7, 2, "007,008", ""},
      {"ABCD", 4, 0, 1, "ABCD", ""},
      {"ABCD", 4, 1, 1, "", "此号码长度内的可用【消费券】数量不足！请检查！"},
  };
  for (const auto& c : cases) {
    const TBatchNumbers b = BuildBatchNumbers(U8(c.prefix), c.length, c.first, c.count, none);
    EXPECT_EQ(b.Numbers.join(u','), U8(c.numbers)) << c.prefix << c.first;
    EXPECT_EQ(b.Refusal, U8(c.refusal)) << c.prefix << c.first;
  }
  // The taken number lies in the middle of B001 to B005. The batch is all or nothing: B001 and
  // B002, though free, are not returned either, and the refusal names the number that clashed.
  const TBatchNumbers taken =
      BuildBatchNumbers(U8("B"), 4, 1, 5, [](const QString& n) { return n == QStringLiteral("B003"); });
  EXPECT_TRUE(taken.Numbers.isEmpty());
  EXPECT_EQ(taken.Refusal, U8("【消费券:B003】已经存在!请重新设置!"));
}

// Rows inserted directly by these tests have ids starting with VL- and are removed in TearDown.
// Vouchers saved through the editor get generated ids instead, so those tests delete them by
// number themselves.
class VoucherListServer : public TReceptionTest {
 protected:
  void TearDown() override {
    // Runs before the base class's TearDown, while the fixture that the SQL goes through is still
    // set up.
    Sql(U8("DELETE FROM T_TICKET WHERE F_ID LIKE 'VL-%';"));
    TReceptionTest::TearDown();
  }
  // Gives each row as id:state, in the dataset's order. The walk leaves the cursor at the end, so
  // a test has to locate its voucher again before calling anything that works on the current row.
  static QString Ids(TClientDataSet* ds) {
    QStringList ids;
    for (ds->First(); !ds->Eof(); ds->Next()) ids << checkout::Str(ds, U8("F_ID")) + u':' + checkout::Str(ds, U8("F_STATENAME"));
    return ids.join(u',');
  }
  // Answers are queued before the call that opens the box, because the box is opened and closed
  // inside that call. The texts shown add up until Clear, which is why some checks below expect
  // two of them.
  TDialogAnswerer boxes;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void PeriodShopsStatesAndDeleting();
  void TheWindowListsTheDemoVouchers();
  void EditorBatchContinuationAndSingle();
  void TheBatchWindowSavesItsPreview();
  void TheEditorShowsTheUseKindAndTakesTheIssuingShop();
  void FooterCopiedNumberAndExport();
};
using VoucherListOnPostgres = BoardOnPostgres<VoucherListServer>;

// The period by issue or by use, the shops, the shown states; deleting
// refuses package vouchers, passes over used ones and asks for the others.
void VoucherListServer::PeriodShopsStatesAndDeleting() {
  // Each row covers one filter: L1 is issued in the period and unused, L2 is issued in February
  // but used on 3 March, L3 belongs to a package and its end has passed, and L4 is voided and
  // issued by shop 002. L3 is stored with state 0, so its 过期 has to be computed from the end date.
  Sql(U8("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_SENDDATE, F_SENDSHOPID, F_ENDDATE, "
        "F_CHECKOUTID, F_CHECKOUTTIME, F_CHECKOUTSHOPID, F_PackageTicketIssuingID) VALUES "
        "('VL-1', 'L1', 'Q10', 50, 50, 0, '2026-03-02 10:00:00', '001', '3000-01-01 00:00:00', NULL, NULL, NULL, NULL),"
        "('VL-2', 'L2', 'Q11', 90, 90, 1, '2026-02-01 10:00:00', '001', '3000-01-01 00:00:00', 'C1', '2026-03-03 10:00:00', '001', NULL),"
        "('VL-3', 'L3', 'Q10', 50, 50, 0, '2026-03-04 10:00:00', '001', '2026-03-05 00:00:00', NULL, NULL, NULL, 'P1'),"
        "('VL-4', 'L4', 'Q10', 50, 50, 2, '2026-03-04 11:00:00', '002', '3000-01-01 00:00:00', NULL, NULL, NULL, NULL)"));
  TTicketBrowse list;
  const QString march1 = U8("2026-03-01 00:00:00"), march9 = U8("2026-03-09 00:00:00");
  // The shops go in as a quoted list, and the two flags choose the period by issue and by use. By
  // issue alone, L2 drops out because of its February date and L4 because of its shop.
  list.Load(U8("'001'"), march1, march9, true, false);
  EXPECT_EQ(Ids(list.Tickets()), U8("VL-1:正常,VL-3:过期"));
  // By use alone, L2 is the one row with a checkout time, so the unused vouchers issued in the
  // same days stay out.
  list.Load(U8("'001'"), march1, march9, false, true);
  EXPECT_EQ(Ids(list.Tickets()), U8("VL-2:使用"));
  // With both flags a voucher needs to meet just one of the periods: L2 comes in through its use
  // on 3 March. It stands first because the expected order follows the issue dates, from 1
  // February to 4 March 11:00.
  list.Load(U8("'001','002'"), march1, march9, true, true);
  EXPECT_EQ(Ids(list.Tickets()), U8("VL-2:使用,VL-1:正常,VL-3:过期,VL-4:作废"));
  ASSERT_TRUE(checkout::LocateText(list.Tickets(), U8("F_ID"), U8("VL-1")));
  EXPECT_EQ(checkout::Str(list.Tickets(), U8("F_FACTORNAME")), U8("抵金"));
  EXPECT_EQ(checkout::Str(list.Tickets(), U8("F_TYPENAME")), U8("足浴抵金券50元"));

  // A used voucher: not edited; deleting it does nothing and asks nothing.
  ASSERT_TRUE(checkout::LocateText(list.Tickets(), U8("F_ID"), U8("VL-2")));
  EXPECT_EQ(list.EditRefusal(), U8("【消费券:L2】已经使用，不能编辑操作！"));
  EXPECT_FALSE(list.DeleteCurrent());
  EXPECT_TRUE(boxes.Texts().isEmpty());
  ASSERT_TRUE(checkout::LocateText(list.Tickets(), U8("F_ID"), U8("VL-3")));
  // Belonging to a package and being past its end do not stop a voucher from being edited; the
  // package blocks the deletion below.
  EXPECT_EQ(list.EditRefusal(), QString());
  boxes.Answer(ID::OK);
  EXPECT_FALSE(list.DeleteCurrent());
  EXPECT_EQ(boxes.Texts(), QStringList{U8("套票券不允许删除!")});
  boxes.Clear();
  ASSERT_TRUE(checkout::LocateText(list.Tickets(), U8("F_ID"), U8("VL-1")));
  boxes.Answer(ID::NO);
  EXPECT_FALSE(list.DeleteCurrent());
  ASSERT_TRUE(checkout::LocateText(list.Tickets(), U8("F_ID"), U8("VL-1")));
  boxes.Answer(ID::YES);
  EXPECT_TRUE(list.DeleteCurrent());
  EXPECT_EQ(boxes.Texts(), (QStringList{U8("确定删除【消费券:L1】吗？"), U8("确定删除【消费券:L1】吗？")}));
  // The list is not loaded again by the test, so DeleteCurrent itself has to leave it without the
  // deleted row.
  EXPECT_EQ(Ids(list.Tickets()), U8("VL-2:使用,VL-3:过期,VL-4:作废"));
  // The server deletes no used voucher, whoever asks.
  QString message;
  // Calls the server directly, since the list passes over a used voucher before asking and would
  // hide whether the server refuses it too.
  EXPECT_FALSE(TTicketRuleClient().DeleteByID(U8("VL-2"), message));
  EXPECT_FALSE(message.isEmpty());
}
// The steps are a member of the fixture so that both fixtures can run them. A new walk needs both
// TEST_F lines, or it is checked on one database alone.
TEST_F(VoucherListServer, PeriodShopsStatesAndDeleting) { PeriodShopsStatesAndDeleting(); }
TEST_F(VoucherListOnPostgres, PeriodShopsStatesAndDeleting) { PeriodShopsStatesAndDeleting(); }

// LoadData takes its period from the two edits, here wide enough to take in all the demo vouchers.
// The events are processed after show so that the window is laid out before the screenshot.
void VoucherListServer::TheWindowListsTheDemoVouchers() {
  TTicketBrowseFrom form;
  form.edtStart->setText(U8("1900-01-01 00:00:00"));
  form.edtEnd->setText(U8("3000-01-01 00:00:00"));
  form.LoadData();
  form.show();
  QApplication::processEvents();
  // The filter keeps the demo rows, so other vouchers in the wide period don't disturb the
  // comparison.
  EXPECT_EQ(Ids(form.Rules().Tickets()).split(u',').filter(U8("001-TK")),
            (QStringList{U8("001-TK0001:正常"), U8("001-TK0002:正常"), U8("001-TK0003:使用"), U8("001-TK0004:过期")}));
  SaveScreenshot(&form, U8("voucher_list"));
}
TEST_F(VoucherListServer, TheWindowListsTheDemoVouchers) { TheWindowListsTheDemoVouchers(); }
TEST_F(VoucherListOnPostgres, TheWindowListsTheDemoVouchers) { TheWindowListsTheDemoVouchers(); }

}  // namespace

namespace {

// The editor's saves: a batch asked once and numbered together, refused
// boxes, a No that saves nothing; numbers entered one after another; one
// voucher with the type's amount and a new id.
void VoucherListServer::EditorBatchContinuationAndSingle() {
  // Deleted at the start as well as at the end, because a failing ASSERT leaves the function early
  // and skips the last line; leftover numbers would then be refused as duplicates.
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VB%' OR F_SNID LIKE 'VC%' OR F_SNID = 'VS1';"));
  TTicketEdit edit;
  edit.SetModel(TTicketEditMode::BatchAdd, QString());
  EXPECT_EQ(edit.Caption(), U8("消费券批量增加"));
  // Choosing the type fills in its amount, so the batch is saved with 50 without one being typed.
  edit.ChooseType(U8("Q10"));
  EXPECT_EQ(checkout::Money(edit.Ticket(), U8("F_MONEY")), Currency(50));
  EXPECT_EQ(edit.AmountLabel(), U8("金额:"));
  edit.Prefix = U8("VB");
  // Two characters are already used up by the prefix VB, so no digit would fit; Save refuses this
  // before it asks its question.
  edit.LengthText = U8("2");
  edit.FirstText = U8("1");
  edit.CountText = U8("3");
  boxes.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(boxes.Texts().value(0), U8("号码长度必须比前缀位数大！"));
  // Five characters less the prefix leave three digits, hence VB001 to VB003. The other boxes are
  // not set again: a refused save keeps what was entered, and so does the No below.
  edit.LengthText = U8("5");
  boxes.Clear();
  boxes.Answer(ID::NO);
  EXPECT_FALSE(edit.Save());
  ASSERT_EQ(boxes.Texts().size(), 1);
  EXPECT_TRUE(boxes.Texts()[0].startsWith(U8("共增加了3个【消费券:VB001到VB003】\r类型:[足浴抵金券50元]\r开始时间:[")))
      << boxes.Texts()[0].toStdString();
  EXPECT_TRUE(boxes.Texts()[0].endsWith(U8("金额:[50]\r真的要保存数据吗？")));
  EXPECT_EQ(One(U8("SELECT COUNT(*) FROM T_TICKET WHERE F_SNID LIKE 'VB%'")), U8("0"));
  boxes.Answer(ID::YES);
  EXPECT_TRUE(edit.Save());
  EXPECT_EQ(One(U8("SELECT COUNT(*) FROM T_TICKET WHERE F_SNID LIKE 'VB%' AND F_ID LIKE '001-%' AND F_MONEY = 50 "
                   "AND F_OLDMONEY = 50 AND F_STATE = 0 AND F_TYPE = 'Q10'")),
            U8("3"));
  // The same numbers again: the first one taken refuses the batch.
  edit.Prefix = U8("VB");
  edit.LengthText = U8("5");
  // The batch would be VB003 and VB004. VB003 exists from the save above, so the refusal is the
  // one box shown and the question is not reached.
  edit.FirstText = U8("3");
  edit.CountText = U8("2");
  boxes.Clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(edit.Save());
  EXPECT_EQ(boxes.Texts(), QStringList{U8("【消费券:VB003】已经存在!请重新设置!")});

  TTicketEdit next;
  next.SetModel(TTicketEditMode::Continuation, QString());
  // The number is saved without its surrounding spaces: the second call with plain VC1 is refused
  // as a duplicate, and the count below finds it as VC1.
  EXPECT_TRUE(next.SaveNumber(U8(" VC1 ")));
  boxes.Clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(next.SaveNumber(U8("VC1")));
  EXPECT_EQ(boxes.Texts(), QStringList{U8("【消费券:VC1】已经存在!")});
  EXPECT_EQ(One(U8("SELECT COUNT(*) FROM T_TICKET WHERE F_SNID = 'VC1' AND F_ID LIKE '001-%'")), U8("1"));

  TTicketEdit one;
  one.SetModel(TTicketEditMode::Add, QString());
  // Q11 is a percentage type, so the label changes from an amount to a percentage. Its 90 is taken
  // over and saved as both the current and the issued amount.
  one.ChooseType(U8("Q11"));
  EXPECT_EQ(one.AmountLabel(), U8("折扣%:"));
  checkout::Set(one.Ticket(), U8("F_SNID"), U8("VS1"));
  EXPECT_TRUE(one.Save());
  EXPECT_EQ(RowsJoined(U8("SELECT F_MONEY, F_OLDMONEY, F_TYPE FROM T_TICKET WHERE F_SNID = 'VS1'")), U8("90|90|Q11"));
  // Its number typed into a new voucher opens it; a used number is refused.
  TTicketEdit typed;
  typed.SetModel(TTicketEditMode::Add, QString());
  // An existing unused number loads that voucher into the editor, so a later save changes it and
  // does not add a second one with the same number.
  EXPECT_TRUE(typed.NumberEntered(U8("VS1")));
  EXPECT_EQ(checkout::Str(typed.Ticket(), U8("F_ID")), One(U8("SELECT F_ID FROM T_TICKET WHERE F_SNID = 'VS1'")));
  boxes.Clear();
  boxes.Answer(ID::OK);
  EXPECT_FALSE(typed.NumberEntered(U8("QJ0003")));
  EXPECT_EQ(boxes.Texts(), QStringList{U8("【消费券:QJ0003】已存在！并且已经使用过。\r请换个号码")});
  // Edited again by its id: the amount becomes the issued amount too.
  TTicketEdit again;
  // With an id, Add mode opens that voucher; with an empty id, as above, it starts a new one.
  again.SetModel(TTicketEditMode::Add, One(U8("SELECT F_ID FROM T_TICKET WHERE F_SNID = 'VS1'")));
  EXPECT_EQ(checkout::Str(again.Ticket(), U8("F_SNID")), U8("VS1"));
  again.Ticket()->Edit();
  checkout::SetMoney(again.Ticket(), U8("F_MONEY"), Currency(80));
  EXPECT_TRUE(again.Save());
  EXPECT_EQ(RowsJoined(U8("SELECT F_MONEY, F_OLDMONEY FROM T_TICKET WHERE F_SNID = 'VS1'")), U8("80|80"));  // one voucher
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VB%' OR F_SNID LIKE 'VC%' OR F_SNID = 'VS1';"));
}
TEST_F(VoucherListServer, EditorBatchContinuationAndSingle) { EditorBatchContinuationAndSingle(); }
TEST_F(VoucherListOnPostgres, EditorBatchContinuationAndSingle) { EditorBatchContinuationAndSingle(); }

}  // namespace

namespace {

// The batch window: the boxes typed, the preview built, the save asked and
// done; the list shows the new vouchers.
void VoucherListServer::TheBatchWindowSavesItsPreview() {
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VW%';"));
  TTicketEdiTForm form;
  form.SeTFormModel(TTicketEditMode::BatchAdd, QString());
  EXPECT_EQ(form.windowTitle(), U8("消费券批量增加"));
  form.edtPrefix->setText(U8("VW"));
  form.edtLength->setText(U8("4"));
  form.edtFirst->setText(U8("1"));
  form.edtCount->setText(U8("2"));
  // Length 4 less the prefix VW leaves two digits, so the preview holds VW01 and VW02 and its
  // title counts 2.
  form.btnPreviewClick();
  EXPECT_EQ(form.gbPreview->title(), U8("消费券预览[2]"));
  form.show();
  QApplication::processEvents();
  SaveScreenshot(&form, U8("voucher_batch"));
  boxes.Answer(ID::YES);
  form.btnSaveClick();
  EXPECT_EQ(One(U8("SELECT COUNT(*) FROM T_TICKET WHERE F_SNID IN ('VW01', 'VW02')")), U8("2"));
  // A successful save empties the prefix, so the numbers just issued are not offered again.
  EXPECT_TRUE(form.edtPrefix->text().isEmpty());
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VW%';"));
}
TEST_F(VoucherListServer, TheBatchWindowSavesItsPreview) { TheBatchWindowSavesItsPreview(); }
TEST_F(VoucherListOnPostgres, TheBatchWindowSavesItsPreview) { TheBatchWindowSavesItsPreview(); }

// The editor shows the chosen type's use kind; the issuing shop is the
// current one, another one chosen goes with every voucher of a batch, and
// without right 23 the box cannot be changed.
void VoucherListServer::TheEditorShowsTheUseKindAndTakesTheIssuingShop() {
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VP%';"));
  TClientDataSet* shops = CdsDSSM->cdsShop();
  // The shop box needs a second shop to choose. Locate keeps the row from being added twice when
  // one is already there, as in a second run within the same process.
  if (!shops->Locate(U8("F_ID"), Variant(U8("002")))) {
    shops->Append();
    shops->FieldByName(U8("F_ID"))->SetAsString(U8("002"));
    shops->FieldByName(U8("F_NAME"))->SetAsString(U8("二店"));
    shops->Post();
  }
  {
    TTicketEdiTForm form;
    form.SeTFormModel(TTicketEditMode::BatchAdd, QString());
    // isHidden is asked because the window has not been shown: isVisible would be false for every
    // child widget, whether the editor hid it or not.
    EXPECT_FALSE(form.btnPreview->isHidden());
    ASSERT_TRUE(form.cbbShop->isEnabled());
    EXPECT_EQ(form.cbbShop->currentData().toString(), U8("001"));
    EXPECT_FALSE(form.cbbFactorType->isEnabled());
    form.cbbType->setCurrentIndex(form.cbbType->findData(U8("Q11")));
    // Qt emits activated when a user picks an entry and not on setCurrentIndex, so the test emits
    // it to run what follows a choice.
    emit form.cbbType->activated(form.cbbType->currentIndex());
    EXPECT_EQ(form.cbbFactorType->currentText(), U8("折扣"));
    EXPECT_EQ(form.lblAmount->text(), U8("折扣%:"));
    form.cbbType->setCurrentIndex(form.cbbType->findData(U8("Q10")));
    emit form.cbbType->activated(form.cbbType->currentIndex());
    EXPECT_EQ(form.cbbFactorType->currentText(), U8("金额"));
    form.cbbShop->setCurrentIndex(form.cbbShop->findData(U8("002")));
    // findData gives -1 for an unknown shop, and the box would then silently have no selection;
    // the walk stops here instead.
    ASSERT_GE(form.cbbShop->currentIndex(), 0);
    form.edtPrefix->setText(U8("VP"));
    form.edtLength->setText(U8("4"));
    form.edtFirst->setText(U8("1"));
    form.edtCount->setText(U8("2"));
    boxes.Answer(ID::YES);
    form.btnSaveClick();
    EXPECT_EQ(One(U8("SELECT COUNT(*) FROM T_TICKET WHERE F_SNID LIKE 'VP%' AND F_SENDSHOPID = '002'")), U8("2"));
  }
  // An edited voucher keeps the shop it was issued at.
  {
    TTicketEdiTForm form;
    form.SeTFormModel(TTicketEditMode::Add, One(U8("SELECT F_ID FROM T_TICKET WHERE F_SNID = 'VP01'")));
    // The shop comes from the voucher and not from the current shop 001; otherwise saving a
    // changed remark would move the voucher to another shop.
    EXPECT_EQ(form.cbbShop->currentData().toString(), U8("002"));
    EXPECT_TRUE(form.btnPreview->isHidden());
    form.edtRemark->setText(U8("改"));
    form.btnSaveClick();
    EXPECT_EQ(One(U8("SELECT F_SENDSHOPID || F_REMARK FROM T_TICKET WHERE F_SNID = 'VP01'")), U8("002改"));
  }
  // Rights are counted from 1 and the string from 0, so right 23 is at index 22. It is taken away
  // before the window is built, and the locked box must still show the current shop.
  UserPopedom[22] = u'0';
  TTicketEdiTForm locked;
  locked.SeTFormModel(TTicketEditMode::Add, QString());
  EXPECT_FALSE(locked.cbbShop->isEnabled());
  EXPECT_EQ(locked.cbbShop->currentData().toString(), U8("001"));
  Sql(U8("DELETE FROM T_TICKET WHERE F_SNID LIKE 'VP%';"));
}
TEST_F(VoucherListServer, TheEditorShowsTheUseKindAndTakesTheIssuingShop) { TheEditorShowsTheUseKindAndTakesTheIssuingShop(); }
TEST_F(VoucherListOnPostgres, TheEditorShowsTheUseKindAndTakesTheIssuingShop) { TheEditorShowsTheUseKindAndTakesTheIssuingShop(); }

// The footer's count and sums, the copied number, and the export to
// "消费券.xls" written as a workbook.
void VoucherListServer::FooterCopiedNumberAndExport() {
  // The sums come from these two rows: 50 + 20 = 70, one row marked F_IsECoupon, and 35.5 paid by
  // buyers, with the null payment adding nothing.
  Sql(U8("INSERT INTO T_TICKET (F_ID, F_SNID, F_TYPE, F_MONEY, F_OLDMONEY, F_STATE, F_SENDDATE, F_SENDSHOPID, F_IsECoupon, "
        "F_BUYERPAYMONEY) VALUES ('VL-5', 'L5', 'Q10', 50, 50, 0, '2026-04-02 10:00:00', '001', 1, 35.5),"
        "('VL-6', 'L6', 'Q10', 20, 20, 0, '2026-04-03 10:00:00', '001', 0, NULL)"));
  TTicketBrowseFrom form;
  form.edtStart->setText(U8("2026-04-01 00:00:00"));
  form.edtEnd->setText(U8("2026-04-09 00:00:00"));
  form.LoadData();
  EXPECT_EQ(form.lblFooter->text(), U8("合计: 2 张, 金额 70, 团购券 1, 买家实付 35.5"));
  ASSERT_TRUE(checkout::LocateText(form.Rules().Tickets(), U8("F_ID"), U8("VL-6")));
  boxes.Answer(ID::OK);
  // The command copies the voucher's id, VL-6, and not its number L6, and the message repeats the
  // id.
  form.miCopyIDClick();
  EXPECT_EQ(QApplication::clipboard()->text(), U8("VL-6"));
  EXPECT_EQ(boxes.Texts(), QStringList{U8("【消费券:VL-6】已复制")});
  // The clicked voucher is the one the commands take.
  form.show();
  // RecNo counts from 1 and the model's rows from 0. If the current record is the first, row 1 is
  // picked, otherwise row 0, so the click always lands on the voucher that is not current.
  const int other = form.Rules().Tickets()->RecNo() == 1 ? 1 : 0;
  const QString otherID = form.grdTicket->model()->index(other, 0).data().toString();
  // Column 1 is clicked while the id stands in column 0, so the copy has to follow the row and not
  // the clicked cell.
  form.grdTicket->setCurrentIndex(form.grdTicket->model()->index(other, 1));
  boxes.Answer(ID::OK);
  form.miCopyIDClick();
  EXPECT_EQ(QApplication::clipboard()->text(), otherID);
  QTemporaryDir dir;
  boxes.AnswerSaveFile(dir.filePath(U8("消费券.xls")));
  form.miExportClick();
  EXPECT_EQ(boxes.Calls().back().value, U8("消费券.xls"));
  // The path answered ends in .xls, but the workbook is written next to it under .xlsx, so that is
  // the file whose size is checked.
  EXPECT_GT(QFileInfo(dir.filePath(U8("消费券.xlsx"))).size(), 0);
  // The column panel: an unticked column is hidden.
  form.miSettingClick();
  // There is one check box for each grid column, in the same order, so an index into ColumnChecks
  // is also the column's index in the grid.
  ASSERT_EQ(int(form.ColumnChecks.size()), form.grdTicket->model()->columnCount());
  EXPECT_EQ(form.ColumnChecks[1]->text(), U8("消费券号"));
  EXPECT_TRUE(form.ColumnChecks[1]->isChecked());
  form.ColumnChecks[1]->setChecked(false);
  form.btnColumnsOKClick();
  EXPECT_TRUE(form.grdTicket->isColumnHidden(1));
  EXPECT_FALSE(form.grdTicket->isColumnHidden(0));
  // The column is ticked again so that the walk ends with the same columns it started with.
  form.miSettingClick();
  form.ColumnChecks[1]->setChecked(true);
  form.btnColumnsOKClick();
}
TEST_F(VoucherListServer, FooterCopiedNumberAndExport) { FooterCopiedNumberAndExport(); }
TEST_F(VoucherListOnPostgres, FooterCopiedNumberAndExport) { FooterCopiedNumberAndExport(); }

}  // namespace
