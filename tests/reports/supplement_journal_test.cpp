// The recharge journal against the in-process server: a recharge paid two
// ways listed as one row, and its reversal saved in one call (balance,
// discount, payments, shares, timed items, balance rows), refused a second
// time and left whole when the server refuses it, the introducer's bonus
// points taken back, the change of pay type and the edit's refusals: each
// on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QDateTimeEdit>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/base_form.h"
#include "foundation/data_set_model.h"
#include "reportengine/report.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "reports/engines/supplement_journal.h"
#include "reports/supplement_browse_form.h"
#include "foundation/shared/search_frame.h"
#include "proxies/members/search_condition_rule_client.h"
#include "proxies/members/supplement_rule_client.h"
#include "foundation/module_registry.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "reports/change_checkout_type_form.h"
#include "reportengine/report_preview_form.h"
#include "tests/reports/report_fixture.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/answer_dropper.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/refused_writes.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

TEST(SupplementJournalRules, RebateAfterReversal) {
  const struct {
    const char *balance, *rebate, *paid, *credited, *expected;
  } cases[] = {
      {"1000", "80", "400", "500", "80"},  // (1000 × 0.8 − 400) / 500 × 100
      {"500", "80", "400", "500", "0"},    // the whole balance goes
      {"1000", "80", "900", "500", "0"},   // would be negative
      {"1000", "100", "0", "500", "100"},  // would be 200
  };
  for (const auto& c : cases)
    EXPECT_EQ(supplement_journal::RebateAfterReversal(Currency::parse(Q(c.balance)), Currency::parse(Q(c.rebate)),
                                                      Currency::parse(Q(c.paid)), Currency::parse(Q(c.credited))),
              Currency::parse(Q(c.expected)))
        << c.balance << ' ' << c.paid;
}

class SupplementJournal : public StoredValueTest {
 protected:
  // A recharge of 1000 (cash 600, bank card 400) for 1250 with a share and
  // the card type's timed items; its id.
  // aMixed false: all in cash.
  QString Recharge(bool aMixed = true) {
    Prepare(Q("SV1"), "1000", "1250");
    AddShare("A101", "100");
    TUIValue ui = UI();
    if (aMixed) {
      cdsSupplementPay->AppendRecord({Variant(Q("现金")), Variant(Currency::fromInt64(600))});
      cdsSupplementPay->AppendRecord({Variant(Q("银行卡")), Variant(Currency::fromInt64(400))});
      ui.MorePayVisible = true;
    }
    TFullValue full;
    const TResultValue r = TSupplementLogic::SaveAdd(Sets(), ui, TSupplementAddValues(), full);
    EXPECT_EQ(r.ErrorType, TErrorType::etSuccessAndClose) << r.ErrorMsg.toStdString();
    return One(Q("SELECT F_ID FROM T_SUPPLEMENT"));
  }
  static void Period(TSupplementBrowseForm& aForm) {
    aForm.dbdtehStart->setDateTime(QDateTime::currentDateTime().addDays(-1));
    aForm.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(60));
    aForm.LoadData();
  }
  static QString State() {
    return JoinedRows(FFixture->Server().Database(),
                      Q("SELECT F_CANCOSTMONEY, F_REBATE, F_SUPPLEMENTTOTALTIME FROM T_CLIENT WHERE F_ID = 'SV1'"), u':',
                      u';') +
           u'|' + One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")) + u'|' + One(Q("SELECT COUNT(*) FROM T_MONEYLOG")) +
           u'|' + One(Q("SELECT COUNT(*) FROM T_SUPPLEMENTWORKER")) + u'|' +
           One(Q("SELECT COALESCE(SUM(F_AMOUNT), 0) FROM T_MEMBERBYTIME WHERE F_MEMBERID = 'SV1'"));
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void ReversalTakesTheIntroducersBonusPoints();
  void ListedOnceAndReversedInOneSave();
  void SecondReversalAndServerRefusalChangeNothing();
  void ALostAnswerCountsTheReversalAsDone();
  void PayTypeChangedWithItsPaymentRow();
  void EditRefusalsAndReceiptReprint();
};
using SupplementJournalOnPostgres = StoredValueOnPostgres<SupplementJournal>;

void SupplementJournal::ListedOnceAndReversedInOneSave() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  const QString id = Recharge();
  ASSERT_FALSE(id.isEmpty());
  const QString recharged = State();
  // The search conditions as the start-up download keeps them.
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  TSupplementBrowseForm form;
  form.show();
  // It opens at a size that fits the screen and shows the list's rows.
  EXPECT_LE(form.frameGeometry().width(), 1024);
  EXPECT_LE(form.frameGeometry().height(), 768);
  EXPECT_GE(form.cxGrid1->height(), 10 * form.cxGrid1->verticalHeader()->defaultSectionSize());
  Period(form);
  TClientDataSet* list = form.cdsVSupplement();
  ASSERT_EQ(list->RecordCount(), 1);
  ASSERT_TRUE(form.Locate(id));
  EXPECT_EQ(list->FieldByName(Q("F_MONEY"))->AsCurrency(), Currency::fromInt64(1000));
  EXPECT_EQ(list->FieldByName(Q("现金"))->AsCurrency(), Currency::fromInt64(600));
  EXPECT_EQ(list->FieldByName(Q("银行卡"))->AsCurrency(), Currency::fromInt64(400));
  EXPECT_EQ(list->FieldByName(Q("F_MOVETEL"))->AsString(), Q("13900000000"));
  EXPECT_GE(form.SearchFrame1->dblcSearchCondition->count(), 7);
  // The recharge time shows whole.
  {
    QTableView* grid = form.cxGrid1;
    const auto* model = qobject_cast<const TDataSetModel*>(grid->model());
    ASSERT_TRUE(model);
    const int at = model->ColumnOf(Q("F_DATETIME"));
    ASSERT_GE(at, 0);
    EXPECT_GE(grid->columnWidth(at), WidthToShow(grid, model->index(0, at).data().toString()));
  }
  // Under the row: its timed items; the footer counts and sums.
  ASSERT_EQ(form.cdsVSupplementByTime()->RecordCount(), 1);
  EXPECT_EQ(form.cdsVSupplementByTime()->FieldByName(Q("F_GOODSID"))->AsString(), Q("G1"));
  EXPECT_TRUE(form.FooterText().startsWith(Q("数量：1"))) << form.FooterText().toStdString();
  EXPECT_TRUE(form.FooterText().contains(Q("银行卡:400.00"))) << form.FooterText().toStdString();
  // The frame's search: the footer follows the rows left; an empty value shows them all again.
  {
    TSearchFrame& search = *form.SearchFrame1;
    search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(Q("会员卡号")));
    search.dblcSearchConditionChange();
    for (const auto& [member, footer] : {std::pair{"NOSUCH", "数量：0"}, std::pair{"", "数量：1"}}) {
      search.edtContent->setText(Q(member));
      search.bbtnFilter->click();
      EXPECT_TRUE(form.lblFooter->text().startsWith(Q(footer))) << form.lblFooter->text().toStdString();
    }
  }

  // A reversal time in the future is refused.
  TDialogAnswerer answers;
  form.bbtnDeleteClick();
  ASSERT_TRUE(form.pnlDate->isVisible());
  EXPECT_FALSE(form.cxGrid1->isEnabled());
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_browse_reversal")).isEmpty());
  form.tedtDate->setDateTime(QDateTime::currentDateTime().addDays(1));
  answers.Answer(ID::OK);
  form.bbtnUpdateDateClick();
  EXPECT_EQ(answers.Texts().last(), Q("反充时间不允许比当前时间更晚!"));
  EXPECT_EQ(State(), recharged);

  // No to the question changes nothing; Yes reverses.
  form.bbtnDeleteClick();
  answers.Answer(ID::NO);
  form.bbtnUpdateDateClick();
  EXPECT_FALSE(form.IsSaveSucc);
  EXPECT_EQ(State(), recharged);
  form.bbtnDeleteClick();
  answers.Answer(ID::YES);
  form.bbtnUpdateDateClick();
  ASSERT_TRUE(form.IsSaveSucc) << answers.Texts().join(u'|').toStdString();
  // Balance back, discount (1750 × 0.8 − 1000) / 500 = 80, one recharge
  // fewer, shares gone, the timed items taken back, two balance rows.
  EXPECT_EQ(State(), Q("500:80:0|2|2|0|0"));
  const QString reversal = One(Q("SELECT F_ID FROM T_SUPPLEMENT WHERE F_SUPPLEMENTTYPE = '反充值'"));
  EXPECT_EQ(One(Q("SELECT F_UNSUPPLEMENTID FROM T_SUPPLEMENT WHERE F_ID = '%1'").arg(id)), reversal);
  EXPECT_EQ(Rows(Q("SELECT F_UNSUPPLEMENTID, F_MONEY, F_CANCOSTMONEY FROM T_SUPPLEMENT WHERE F_ID = '%1'").arg(reversal)),
            id + Q("|-1000|-1250"));
  EXPECT_EQ(Rows(Q("SELECT F_TYPE, F_Money FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = '%1' ORDER BY F_Money")
                     .arg(reversal)),
            Q("现金|-600;银行卡|-400"));
  EXPECT_EQ(One(Q("SELECT F_AMOUNT FROM T_SUPPLEMENTBYTIME WHERE F_SUPPLEMENTID = '%1'").arg(reversal)).toDouble(), -10);
  EXPECT_EQ(Rows(Q("SELECT F_OLDMONEY, F_CURMONEY FROM T_MONEYLOG WHERE F_UNSUPPLEMENTID = '%1'").arg(reversal)),
            Q("1750|500"));
  // The list shows both rows and prints them; a second reversal of either
  // is refused.
  ASSERT_EQ(list->RecordCount(), 2);
  QDir(WexoAppPath()).mkpath(Q("Report"));
  QFile::remove(WexoAppPath() + Q("Report/Supplement.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/Supplement.frf"), WexoAppPath() + Q("Report/Supplement.frf")));
  TReport report;
  form.PrepareListReport(report);
  const QString page = report.Prepare().PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(Q("数量：2"))) << page.toStdString();
  EXPECT_TRUE(page.contains(reversal)) << page.toStdString();
  EXPECT_TRUE(page.contains(form.dbdtehStart->text())) << page.toStdString();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_browse")).isEmpty());
  const QString reversed = State();
  form.Locate(id);
  answers.Answer(ID::OK);
  form.bbtnDeleteClick();
  EXPECT_EQ(answers.Texts().last(), Q("被反充值过的记录,不允许操作!"));
  EXPECT_FALSE(form.pnlDate->isVisible());
  EXPECT_EQ(State(), reversed);
}
TEST_F(SupplementJournal, ListedOnceAndReversedInOneSave) { ListedOnceAndReversedInOneSave(); }
TEST_F(SupplementJournalOnPostgres, ListedOnceAndReversedInOneSave) { ListedOnceAndReversedInOneSave(); }

// Two workstations reversing one recharge: the second one's fresh read
// refuses; a refusal of the server half way leaves everything as it was.
void SupplementJournal::SecondReversalAndServerRefusalChangeNothing() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  const QString id = Recharge();
  const QString recharged = State();
  TSupplementBrowseForm first, second;
  Period(first);
  Period(second);
  ASSERT_TRUE(first.Locate(id) && second.Locate(id));
  TDialogAnswerer answers;
  answers.Answer(ID::YES).Answer(ID::OK);
  {
    const TRefusedWrites refused(FFixture->Server().Database(), Q("T_MONEYLOG"), Q("INSERT"), Q("disk full"));
    EXPECT_FALSE(supplement_journal::ReverseOnServer(first.cdsVSupplement(), TDateTime::Now(), first.Points, true, false));
  }
  EXPECT_TRUE(answers.Texts().last().startsWith(Q("保存信息时有错误产生，请检查！")));
  EXPECT_EQ(State(), recharged);
  answers.Answer(ID::YES);
  ASSERT_TRUE(supplement_journal::ReverseOnServer(first.cdsVSupplement(), TDateTime::Now(), first.Points, true, false));
  const QString reversed = State();
  answers.Answer(ID::YES).Answer(ID::OK);
  EXPECT_FALSE(supplement_journal::ReverseOnServer(second.cdsVSupplement(), TDateTime::Now(), second.Points, true, false));
  EXPECT_EQ(answers.Texts().last(), Q("该记录已经被反充值，请刷新检查！"));
  EXPECT_EQ(State(), reversed);
}
TEST_F(SupplementJournal, SecondReversalAndServerRefusalChangeNothing) { SecondReversalAndServerRefusalChangeNothing(); }
TEST_F(SupplementJournalOnPostgres, SecondReversalAndServerRefusalChangeNothing) { SecondReversalAndServerRefusalChangeNothing(); }

// The reversal's answer lost after the server booked it: the server is
// asked by the reversal's number and the reversal counts as done (the list
// reloads) instead of a socket error over a booked reversal; booked once.
void SupplementJournal::ALostAnswerCountsTheReversalAsDone() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  const QString id = Recharge();
  TSupplementBrowseForm form;
  Period(form);
  ASSERT_TRUE(form.Locate(id));
  TAnswerDropper relay(FFixture->Server().Port(), "SaveByAllDelta");
  TWorkstationThrough through(relay, FFixture->Folder(), FFixture->Server());
  relay.Arm();
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  bool reversed = false;
  EXPECT_NO_THROW(reversed = supplement_journal::ReverseOnServer(form.cdsVSupplement(), TDateTime::Now(), form.Points,
                                                                 true, false));
  EXPECT_TRUE(reversed);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT WHERE F_UNSUPPLEMENTID = '%1'").arg(id)), Q("1"));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")), Q("500"));
}
TEST_F(SupplementJournal, ALostAnswerCountsTheReversalAsDone) { ALostAnswerCountsTheReversalAsDone(); }
TEST_F(SupplementJournalOnPostgres, ALostAnswerCountsTheReversalAsDone) { ALostAnswerCountsTheReversalAsDone(); }

// With money per point, a reversal takes the introducer's bonus points back
// as a change of that member, and everything else is saved with it.
void SupplementJournal::ReversalTakesTheIntroducersBonusPoints() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  AddMember(Q("SV2"), Q("0"));
  Sql(Q("UPDATE T_CLIENT SET F_INTEGRAL = 50 WHERE F_ID = 'SV2';"
        "UPDATE T_CLIENT SET F_INTRODUCERID = 'SV2', F_FIRSTDATE = '2026-01-01' WHERE F_ID = 'SV1'"));
  const QString id = Recharge(false);
  TSupplementBrowseForm form;
  Period(form);
  ASSERT_TRUE(form.Locate(id));
  supplement_journal::TPointScheme scheme;
  scheme.SupplementMoney = Currency::fromInt64(100);
  scheme.IntegralMod = true;
  scheme.BonusRate = Currency::fromInt64(10);
  // The server's scheme, as the window reads it.
  Sql(Q(
      "INSERT INTO T_INTEGRALPROJECT (F_ID, F_INTEGRALMOD, F_INTRODUCERBONUSRATE, F_INTEGRALSUPPLEMENTMONEY) "
      "VALUES (1, 1, 10, 100)"));
  TDialogAnswerer answers;
  ASSERT_TRUE(supplement_journal::ReverseOnServer(form.cdsVSupplement(), TDateTime::Now(), scheme, false, false))
      << answers.Texts().join(u'|').toStdString();
  // 1000 / 100 × 10 / 100 = 1 point.
  EXPECT_EQ(One(Q("SELECT F_INTEGRAL FROM T_CLIENT WHERE F_ID = 'SV2'")).toDouble(), 49);
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 500);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CLIENT WHERE F_ID = 'SV2'")).toInt(), 1);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT WHERE F_SUPPLEMENTTYPE = '反充值'")).toInt(), 1);
}
TEST_F(SupplementJournal, ReversalTakesTheIntroducersBonusPoints) { ReversalTakesTheIntroducersBonusPoints(); }
TEST_F(SupplementJournalOnPostgres, ReversalTakesTheIntroducersBonusPoints) { ReversalTakesTheIntroducersBonusPoints(); }

// The pay-type dialog refuses stored value and credit, and the same type;
// nothing chosen is no change.
TEST_F(SupplementJournal, PayTypeDialogRefusals) {
  const struct {
    const char *current, *chosen, *refusal;
  } cases[] = {{"储值卡", "现金", "此类型不能修改！"}, {"储值卡:100", "现金", "此类型不能修改！"},
               {"挂账", "现金", "此类型不能修改！"},   {"现金", "现金", "类型相同！无需修改"},
               {"现金", "银行卡", ""}};
  for (const auto& c : cases)
    EXPECT_EQ(supplement_journal::PayTypeChangeRefusal(Q(c.current), Q(c.chosen)), Q(c.refusal)) << c.current;
  TChangeCheckoutTypeForm form;
  EXPECT_EQ(form.cbCheckOutType->itemText(0), Q("现金"));
  EXPECT_EQ(form.cbCheckOutType->itemText(1), Q("银行卡"));
  form.lblatype->setText(Q("现金"));
  form.cbCheckOutType->setCurrentIndex(0);
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.bbtnOtherSave->click();
  EXPECT_EQ(answers.Texts().last(), Q("类型相同！无需修改"));
  EXPECT_TRUE(form.NewType.isEmpty());
  form.cbCheckOutType->setCurrentIndex(1);
  form.bbtnOtherSave->click();
  EXPECT_EQ(form.NewType, Q("银行卡"));
}

// "修改付款方式": the recharge and its payment row take the new type in one
// call with one change-log row; the server refuses several types, stored
// value, credit and an unknown recharge.
void SupplementJournal::PayTypeChangedWithItsPaymentRow() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  const QString id = Recharge(false);
  TSupplementBrowseForm form;
  Period(form);
  ASSERT_TRUE(form.Locate(id));
  {
    TModalWatch<TChangeCheckoutTypeForm> watch([](TChangeCheckoutTypeForm* d) {
      EXPECT_EQ(d->lblCheckOutID->text(), Q("卡号:SV1-会员SV1"));
      EXPECT_EQ(d->lblCheckInfo->text(), Q("金额: 1000"));
      d->cbCheckOutType->setCurrentIndex(1);
      d->bbtnOtherSave->click();
    });
    form.ChangePayType();
  }
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENT WHERE F_ID = '%1'").arg(id)), Q("银行卡"));
  EXPECT_EQ(Joined(Q("SELECT F_TYPE FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = '%1'").arg(id)), Q("银行卡"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_KEYID = '%1'").arg(id)), Q("/充值修改付款方式:现金->银行卡"));
  ASSERT_TRUE(form.Locate(id));
  EXPECT_EQ(form.cdsVSupplement()->FieldByName(Q("银行卡"))->AsCurrency(), Currency::fromInt64(1000));
  TSupplementRuleClient rule;
  EXPECT_FALSE(rule.UpDateSupplementType(Q("none"), Q("现金")));
  EXPECT_FALSE(rule.UpDateSupplementType(id, Q("银行卡")));
  for (const char* refused : {"现金:600|银行卡:400", "储值卡", "挂账"}) {
    Sql(Q("UPDATE T_SUPPLEMENT SET F_TYPE = '%1' WHERE F_ID = '%2'").arg(Q(refused), id));
    EXPECT_FALSE(rule.UpDateSupplementType(id, Q("现金"))) << refused;
    EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_SUPPLEMENTPAYMENT WHERE F_SupplementID = '%1'").arg(id)), Q("银行卡"));
  }
  // Several types are refused before the dialog.
  Sql(Q("UPDATE T_SUPPLEMENT SET F_TYPE = '现金:600|银行卡:400' WHERE F_ID = '%1'").arg(id));
  form.LoadData();
  ASSERT_TRUE(form.Locate(id));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.ChangePayType();
  EXPECT_EQ(answers.Texts().last(), Q("不允许修改多种付款方式的充值类型！"));
}
TEST_F(SupplementJournal, PayTypeChangedWithItsPaymentRow) { PayTypeChangedWithItsPaymentRow(); }
TEST_F(SupplementJournalOnPostgres, PayTypeChangedWithItsPaymentRow) { PayTypeChangedWithItsPaymentRow(); }

// "修改(&E)" refuses a top-up and a recharge past the re-entry days
// (unless right 224), and opens the others; "充值补打" prints the receipt
// with its print count from the second time on.
void SupplementJournal::EditRefusalsAndReceiptReprint() {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  const QString id = Recharge(false);
  QStringList opened;
  ModuleRegistry().Refill<TSupplementEditWindow>().Show = [&](QWidget*, const QString& aAutoID) {
    opened << aAutoID;
    return true;
  };
  SystemParameter.InputWorkerDeductDays = 1;
  UserPopedom[223] = u'0';
  Sql(Q("UPDATE T_SUPPLEMENT SET F_DATETIME = '%1' WHERE F_ID = '%2'")
          .arg(QDateTime::currentDateTime().addDays(-3).toString(Q("yyyy-MM-dd HH:mm:ss.zzz")), id));
  TSupplementBrowseForm form;
  form.dbdtehStart->setDateTime(QDateTime::currentDateTime().addDays(-5));
  form.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(60));
  form.LoadData();
  ASSERT_TRUE(form.Locate(id));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.bbtnEditClick();
  EXPECT_EQ(answers.Texts().last(), Q("您输入的充值单已经超过重新录入员工的期限[1]天！请检查!"));
  UserPopedom[223] = u'6';
  form.bbtnEditClick();
  EXPECT_EQ(opened, QStringList{id});
  Sql(Q("UPDATE T_SUPPLEMENT SET F_SUPPLEMENTTYPE = '补充' WHERE F_ID = '%1'").arg(id));
  form.LoadData();
  ASSERT_TRUE(form.Locate(id));
  answers.Answer(ID::OK);
  form.bbtnEditClick();
  EXPECT_EQ(answers.Texts().last(), Q("您不能修改补充类型的充值记录！"));
  EXPECT_EQ(opened.size(), 1);
  ModuleRegistry().Empty<TSupplementEditWindow>();

  QDir(WexoAppPath()).mkpath(Q("Report"));
  QFile::remove(WexoAppPath() + Q("Report/SupplementEdit.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/SupplementEdit.frf"), WexoAppPath() + Q("Report/SupplementEdit.frf")));
  ShopParameter.IsUseReportPrintCount = true;
  QStringList pages;
  for (int i = 0; i < 2; ++i) {
    TModalWatch<TReportPreviewForm> watch([&](TReportPreviewForm* preview) {
      pages << preview->Preview()->Report()->Prepared()->PageTexts(0).join(u'\n');
    });
    form.FillPrint(false);
  }
  ASSERT_EQ(pages.size(), 2);
  EXPECT_TRUE(pages[0].contains(id)) << pages[0].toStdString();
  EXPECT_FALSE(pages[0].contains(Q("次打印"))) << pages[0].toStdString();
  EXPECT_TRUE(pages[1].contains(Q("第2次打印"))) << pages[1].toStdString();
}
TEST_F(SupplementJournal, EditRefusalsAndReceiptReprint) { EditRefusalsAndReceiptReprint(); }
TEST_F(SupplementJournalOnPostgres, EditRefusalsAndReceiptReprint) { EditRefusalsAndReceiptReprint(); }

}  // namespace
