// The takings journal against the in-process server: one row per bill with
// a column per pay type (two payments of one type add up, a type without a
// column gets one), the share shown without right 108, and the bills still
// waiting as prior checkouts; the journal's reads on SQLite and on PostgreSQL.
#include <gtest/gtest.h>

#include <QTest>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

#include "cards/card_dataset_fields.h"
#include "devices/device_services.h"
#include "foundation/app_path.h"
#include "foundation/data_set_model.h"
#include "foundation/module_registry.h"
#include "platform/client_data_set.h"
#include "reportengine/report.h"
#include "reportengine/report_fonts.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/members/business_report_rule_client.h"
#include "reports/change_checkout_type_form.h"
#include "reports/taking_report_form.h"
#include "reports/member_journal_windows.h"
#include "reports/reports_module.h"
#include "foundation/shared/search_frame.h"
#include "foundation/shared/system_parameter_loader.h"
#include "platform/gbk.h"
#include "proxies/members/search_condition_rule_client.h"
#include "proxies/staff/worker_queue_parameter_rule_client.h"
#include "tests/reports/report_fixture.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

using cardfields::Text;

class TakingJournal : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    Sql(Q("DELETE FROM T_CHECKOUT WHERE F_ID LIKE 'TJ%'; DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID LIKE 'TJ%';"
          "DELETE FROM T_RECEIVE WHERE F_ID LIKE 'TJ%';"));
    const QString at = QDateTime::currentDateTime().addSecs(-600).toString(Q("yyyy-MM-dd HH:mm:ss.zzz"));
    Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_GATHERING, F_EARNEST,"
          " F_TYPE, F_ISSTROKECARD) VALUES"
          " ('TJ1', '001', '%1', '管理员', 100, 100, 10, '现金', 1),"
          " ('TJ2', '001', '%1', '管理员', 80, 80, 0, '现金|美团', 0);"
          "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES"
          " ('TJ1-1', 'TJ1', '现金', 30), ('TJ1-2', 'TJ1', '现金', 70),"
          " ('TJ2-1', 'TJ2', '现金', 50), ('TJ2-2', 'TJ2', '美团', 30);"
          "INSERT INTO T_RECEIVE (F_ID, F_SHOPID, F_ISPRIORCHECKOUT, F_PRIORCHECKOUTID) VALUES ('TJR', '001', 1, 'TJ2');")
            .arg(at));
  }
  // The opening read done, the period read.
  static void Period(TTakingReporTForm& aForm) {
    aForm.WaitForLoad();
    aForm.dbdtehStart->setDateTime(QDateTime::currentDateTime().addDays(-1));
    aForm.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(60));
    aForm.SearchCheckOut();
    aForm.WaitForLoad();
  }
 protected:
  // Walked on SQLite and on PostgreSQL.
  void OneRowPerBillWithItsPayTypes();
  void SkipNumberAndBankFilterAsTheTakingsReport();
  void BillPayTypeChangedOnlyWhenPaidOneWay();
};
using TakingJournalOnPostgres = StoredValueOnPostgres<TakingJournal>;

void TakingJournal::OneRowPerBillWithItsPayTypes() {
  // The search conditions as the start-up download keeps them.
  FModule.cdsSearchCondition()->SetData(TSearchConditionRuleClient().GetAll(true));
  const TWideningSettings widening;  // the day-lock choice in the bar
  TTakingReporTForm form;
  // The opening read runs in the background; a search meanwhile does nothing.
  EXPECT_FALSE(form.bbtnSearch->isEnabled());
  form.SearchCheckOut();
  form.WaitForLoad();
  EXPECT_TRUE(form.bbtnSearch->isEnabled());
  form.resize(1024, 700);
  form.show();
  Period(form);
  TClientDataSet* journal = form.cdsCheckOut();
  ASSERT_EQ(journal->RecordCount(), 2);
  EXPECT_GE(form.SearchFrame1->dblcSearchCondition->count(), 7);
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  EXPECT_EQ(journal->FieldByName(Q("现金"))->AsCurrency(), Currency::fromInt64(100));
  EXPECT_EQ(journal->FieldByName(Q("F_PRACTICESUM"))->AsCurrency(), Currency::fromInt64(100));
  EXPECT_EQ(journal->FieldByName(Q("F_ISSTROKECARD"))->AsString(), Q("√"));
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJ2"))));
  EXPECT_EQ(journal->FieldByName(Q("美团"))->AsCurrency(), Currency::fromInt64(30));
  EXPECT_EQ(journal->FieldByName(Q("现金"))->AsCurrency(), Currency::fromInt64(50));
  EXPECT_TRUE(form.IsPending(journal->RecNo() - 1));
  EXPECT_FALSE(form.IsPending(0) && form.IsPending(1));
  EXPECT_TRUE(form.FooterText().startsWith(Q("数量:2"))) << form.FooterText().toStdString();
  EXPECT_TRUE(form.FooterText().contains(Q("实收:180.00"))) << form.FooterText().toStdString();
  EXPECT_TRUE(form.FooterText().contains(Q("现金:150.00"))) << form.FooterText().toStdString();
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  // The checkout moment shows whole.
  const auto* model = static_cast<const TDataSetModel*>(form.dxgdbbtvMain->model());
  const int at = model->ColumnOf(journal->FieldByName(Q("F_DATETIME")));
  ASSERT_GE(at, 0);
  EXPECT_GE(form.dxgdbbtvMain->columnWidth(at),
            form.dxgdbbtvMain->fontMetrics().horizontalAdvance(model->index(0, at).data().toString()));
  EXPECT_FALSE(SaveScreenshot(&form, Q("taking_report")).isEmpty());
  // The frame's search: the footer counts and sums the bills left, none for no match.
  TSearchFrame& search = *form.SearchFrame1;
  search.dblcSearchCondition->setCurrentIndex(search.dblcSearchCondition->findText(Q("结账单号")));
  search.dblcSearchConditionChange();
  for (const auto& [bill, footer] : {std::pair{"TJ1", "数量:1"}, std::pair{"NOSUCH", "数量:0"}}) {
    search.edtContent->setText(Q(bill));
    search.bbtnFilter->click();
    EXPECT_TRUE(form.lblFooter->text().startsWith(Q(footer))) << form.lblFooter->text().toStdString();
  }
  EXPECT_TRUE(form.lblFooter->text().contains(Q("实收:0.00"))) << form.lblFooter->text().toStdString();
}
TEST_F(TakingJournal, OneRowPerBillWithItsPayTypes) { OneRowPerBillWithItsPayTypes(); }
TEST_F(TakingJournalOnPostgres, OneRowPerBillWithItsPayTypes) { OneRowPerBillWithItsPayTypes(); }

// A bill's ids as the shop numbers them show whole in their columns.
TEST_F(TakingJournal, TheBillsIdsShowWhole) {
  const QString at = QDateTime::currentDateTime().addSecs(-300).toString(Q("yyyy-MM-dd HH:mm:ss.zzz"));
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_GATHERING, F_TYPE, F_RECEIVEID)"
        " VALUES ('TJC00890025', '001', '%1', '管理员', 60, 60, '现金', 'TJR00890025')")
          .arg(at));
  TTakingReporTForm form;
  Period(form);
  TClientDataSet* journal = form.cdsCheckOut();
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJC00890025"))));
  const auto* model = static_cast<const TDataSetModel*>(form.dxgdbbtvMain->model());
  for (const char* field : {"F_ID", "F_RECEIVEID"}) {
    const int column = model->ColumnOf(journal->FieldByName(Q(field)));
    ASSERT_GE(column, 0) << field;
    const QString text = model->index(journal->RecNo() - 1, column).data().toString();
    EXPECT_EQ(text.size(), 11) << field;
    EXPECT_GT(form.dxgdbbtvMain->columnWidth(column), form.dxgdbbtvMain->fontMetrics().horizontalAdvance(text)) << field;
  }
}

// The skip number and the bank filter leave out of the journal the bills
// the takings report leaves out: every N-th bill of a shop in checkout
// order (of the operator asked for), and the bills paid by bank card.
void TakingJournal::SkipNumberAndBankFilterAsTheTakingsReport() {
  // Shop 001: TJK1..TJK5 (TJK3 partly by bank card, TJK4 another
  // operator's); shop 002: TJK6..TJK8 (TJK7 by bank card); the shops'
  // bills interleaved in time.
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_GATHERING, F_GATHERINGSUM)"
        " VALUES ('TJK1', '001', '2024-03-05 11:00:00.000', '管理员', 10, 10, 10),"
        " ('TJK6', '002', '2024-03-05 11:30:00.000', '管理员', 60, 60, 60),"
        " ('TJK2', '001', '2024-03-05 12:00:00.000', '管理员', 20, 20, 20),"
        " ('TJK3', '001', '2024-03-05 13:00:00.000', '管理员', 30, 30, 30),"
        " ('TJK7', '002', '2024-03-05 13:30:00.000', '管理员', 70, 70, 70),"
        " ('TJK4', '001', '2024-03-05 14:00:00.000', '收银员', 40, 40, 40),"
        " ('TJK8', '002', '2024-03-05 14:30:00.000', '管理员', 80, 80, 80),"
        " ('TJK5', '001', '2024-03-05 15:00:00.000', '管理员', 50, 50, 50);"
        "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES"
        " ('TJK1-1', 'TJK1', '现金', 10), ('TJK2-1', 'TJK2', '现金', 20), ('TJK3-1', 'TJK3', '现金', 10),"
        " ('TJK3-2', 'TJK3', '银行卡', 20), ('TJK4-1', 'TJK4', '现金', 40), ('TJK5-1', 'TJK5', '储值卡', 50),"
        " ('TJK6-1', 'TJK6', '现金', 60), ('TJK7-1', 'TJK7', '银行卡', 70), ('TJK8-1', 'TJK8', '现金', 80);"));
  const QString start = Q("2024-03-05 10:00:00"), end = Q("2024-03-06 02:00:00"), shops = Q("'001','002'");
  struct TCase {
    const char *skip, *user;
    bool bank;
    const char* bills;
  } cases[] = {
      {"", "", false, "TJK1 TJK6 TJK2 TJK3 TJK7 TJK4 TJK8 TJK5"},
      {"0", "", false, "TJK1 TJK6 TJK2 TJK3 TJK7 TJK4 TJK8 TJK5"},
      {"2", "", false, "TJK1 TJK6 TJK3 TJK8 TJK5"},
      {"3", "", false, "TJK1 TJK6 TJK2 TJK7 TJK4 TJK5"},
      {"", "", true, "TJK1 TJK6 TJK2 TJK4 TJK8 TJK5"},
      {"2", "", true, "TJK1 TJK6 TJK8 TJK5"},
      {"2", "管理员", false, "TJK1 TJK6 TJK3 TJK8"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string("skip ") + c.skip + " user " + c.user + (c.bank ? " bank" : ""));
    TClientDataSet journal;
    journal.SetData(TCheckOutRuleClient().GetCheckOutByDateForShow(start, end, shops, Q(c.user), Q(c.skip), c.bank));
    QStringList bills;
    Currency paid;
    for (journal.First(); !journal.Eof(); journal.Next()) {
      const QString id = journal.FieldByName(Q("F_ID"))->AsString();
      if (bills.isEmpty() || bills.last() != id) bills << id;
      paid += journal.FieldByName(Q("F_PAYMONEY"))->AsCurrency();
    }
    EXPECT_EQ(bills.join(u' '), Q(c.bills));
    // The takings report of the same bills: their count and payments.
    TClientDataSet report;
    report.SetData(TBusinessReportRuleClient().GetBusinessReport(TDateTime::StrToDateTime(start), TDateTime::StrToDateTime(end),
                                                                 Q("10:00:00"), Q("02:00:00"), shops, Q(c.user), Q(c.skip),
                                                                 true, true, c.bank));
    ASSERT_TRUE(report.Locate(Q("F_ShopName"), Variant(Q("合计-全部店"))));
    EXPECT_EQ(report.FieldByName(Q("F_TAKINGAMOUNT"))->AsInteger(), bills.size());
    EXPECT_EQ(report.FieldByName(Q("F_NORMAL"))->AsCurrency() + report.FieldByName(Q("F_CARD"))->AsCurrency() +
                  report.FieldByName(Q("F_OtherCheckOut"))->AsCurrency(),
              paid);
  }
}
TEST_F(TakingJournal, SkipNumberAndBankFilterAsTheTakingsReport) { SkipNumberAndBankFilterAsTheTakingsReport(); }
TEST_F(TakingJournalOnPostgres, SkipNumberAndBankFilterAsTheTakingsReport) { SkipNumberAndBankFilterAsTheTakingsReport(); }

// A period longer than a day shows its first day's bills first, the
// footer waiting and printing off; the whole then replaces them.
class HeadWatchingJournal : public TTakingReporTForm {
 public:
  int headRows = -1;
  QString headFooter;
  bool headPrint = true;

 protected:
  void OmniEventMonitorTaskMessage(TBackgroundTask* aTask, int aMsgID, const QVariant& aData) override {
    TTakingReporTForm::OmniEventMonitorTaskMessage(aTask, aMsgID, aData);
    if (aMsgID != 39) return;
    EXPECT_EQ(Loaded(), TLoaded::Head);
    headRows = cdsCheckOut()->RecordCount();
    headFooter = lblFooter->text();
    headPrint = bbtnPrint->isEnabled() || bbtnPrintGrid->isEnabled();
  }
};

TEST_F(TakingJournal, ALongPeriodShowsItsFirstDayFirst) {
  const QDateTime start = QDateTime::currentDateTime().addDays(-3);
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_GATHERING) VALUES "
        "('TJ3', '001', '%1', '管理员', 5, 5)")
          .arg(start.addSecs(3600).toString(Q("yyyy-MM-dd HH:mm:ss.zzz"))));
  HeadWatchingJournal form;
  form.WaitForLoad();
  form.dbdtehStart->setDateTime(start);
  form.dbdtehEnd->setDateTime(QDateTime::currentDateTime().addSecs(60));
  form.SearchCheckOut();
  form.WaitForLoad();
  EXPECT_EQ(form.headRows, 1);
  EXPECT_EQ(form.headFooter, Q("数据加载中,合计稍后显示..."));
  EXPECT_FALSE(form.headPrint);
  EXPECT_EQ(form.Loaded(), TTakingReporTForm::TLoaded::Whole);
  ASSERT_EQ(form.cdsCheckOut()->RecordCount(), 3);
  form.cdsCheckOut()->First();
  EXPECT_EQ(Text(form.cdsCheckOut(), "F_ID"), Q("TJ3"));
  EXPECT_TRUE(form.lblFooter->text().startsWith(Q("数量:3"))) << form.lblFooter->text().toStdString();
  EXPECT_TRUE(form.bbtnPrint->isEnabled());
}

// Emptied date boxes ask for the open period.
TEST_F(TakingJournal, EmptiedDateBoxesAskForTheOpenPeriod) {
  TTakingReporTForm form;
  form.WaitForLoad();
  form.resize(1024, 700);
  form.show();
  form.dbdtehStart->setFocus();
  QTest::keyClick(form.dbdtehStart, Qt::Key_Delete);
  form.dbdtehEnd->setFocus();
  form.dbdtehEnd->selectAll();
  QTest::keyClick(form.dbdtehEnd, Qt::Key_Backspace);
  EXPECT_TRUE(form.dbdtehStart->text().trimmed().isEmpty()) << form.dbdtehStart->text().toStdString();
  EXPECT_TRUE(form.dbdtehEnd->text().trimmed().isEmpty()) << form.dbdtehEnd->text().toStdString();
  QString start, end;
  form.PeriodTexts(start, end);
  EXPECT_EQ(start, Q("1900-01-01 00:00:00"));
  EXPECT_EQ(end, Q("3000-01-01 00:00:00.998"));
  form.SearchCheckOut();
  form.WaitForLoad();
  EXPECT_EQ(form.cdsCheckOut()->RecordCount(), 2);
  // A date typed again is a bound again.
  form.dbdtehStart->setDateTime(QDateTime(QDate(2030, 1, 1), QTime(0, 0)));
  form.PeriodTexts(start, end);
  EXPECT_TRUE(start.startsWith(Q("2030-01-01"))) << start.toStdString();
}

// Without right 108 the takings show the shop's share; the deposit stays.
TEST_F(TakingJournal, ShareOfTheTakingsWithoutRight108) {
  ShopParameter.BusinessPercentage = 80;
  UserPopedom[107] = u'0';
  TTakingReporTForm form;
  Period(form);
  TClientDataSet* journal = form.cdsCheckOut();
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  EXPECT_EQ(journal->FieldByName(Q("F_GATHERING"))->AsCurrency(), Currency::fromInt64(80));
  EXPECT_EQ(journal->FieldByName(Q("F_EARNEST"))->AsCurrency(), Currency::fromInt64(10));
  EXPECT_EQ(journal->FieldByName(Q("现金"))->AsCurrency(), Currency::fromInt64(80));
  UserPopedom[107] = u'6';
  form.SearchCheckOut();
  form.WaitForLoad();
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  EXPECT_EQ(journal->FieldByName(Q("F_GATHERING"))->AsCurrency(), Currency::fromInt64(100));
}

// A shop whose share was never set shows a cashier without right 108 the
// takings whole: the start-up download gives the shop its parameters from
// the defaults and reads them.
TEST_F(TakingJournal, NewShopShowsTheCashierTheWholeTakings) {
  Sql(Q("DELETE FROM T_WORKERQUEUEPARAMETER WHERE F_SHOPID = '001'"));
  TWorkerQueueParameterRuleClient().InitWorkerQueueByShopID(Q("001"));
  LoadShopParameter(Q("001"));
  EXPECT_EQ(ShopParameter.BusinessPercentage, 100);
  UserPopedom[107] = u'0';
  TTakingReporTForm form;
  Period(form);
  TClientDataSet* journal = form.cdsCheckOut();
  ASSERT_TRUE(journal->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  EXPECT_EQ(journal->FieldByName(Q("F_CONSUME"))->AsCurrency(), Currency::fromInt64(100));
  EXPECT_EQ(journal->FieldByName(Q("F_GATHERING"))->AsCurrency(), Currency::fromInt64(100));
  EXPECT_EQ(journal->FieldByName(Q("现金"))->AsCurrency(), Currency::fromInt64(100));
}

// "修改结账类型": a bill paid one way gets the chosen type with its payment
// row and one change-log row; a bill paid several ways is refused by the
// server and nothing changes.
void TakingJournal::BillPayTypeChangedOnlyWhenPaidOneWay() {
  Sql(Q("DELETE FROM T_CHECKOUTPAYMENT WHERE F_ID = 'TJ1-2'; UPDATE T_CHECKOUTPAYMENT SET F_GATHERING = 100 "
        "WHERE F_ID = 'TJ1-1'; DELETE FROM T_DATAUPLOADLOG WHERE F_KEYID LIKE 'TJ%'"));
  TTakingReporTForm form;
  Period(form);
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  {
    TModalWatch<TChangeCheckoutTypeForm> watch([](TChangeCheckoutTypeForm* d) {
      EXPECT_EQ(d->lblCheckOutID->text(), Q("单号:TJ1"));
      d->cbCheckOutType->setCurrentIndex(1);
      d->bbtnOtherSave->click();
    });
    form.ChangeCheckOutType();
  }
  form.WaitForLoad();
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUT WHERE F_ID = 'TJ1'")), Q("银行卡"));
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = 'TJ1'")), Q("银行卡"));
  EXPECT_EQ(One(Q("SELECT F_REMARK FROM T_DATAUPLOADLOG WHERE F_KEYID = 'TJ1'")), Q("/营业流水改结账类型:现金->银行卡"));
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("TJ1"))));
  EXPECT_EQ(form.cdsCheckOut()->FieldByName(Q("银行卡"))->AsCurrency(), Currency::fromInt64(100));
  EXPECT_FALSE(TCheckOutRuleClient().UpDateCheckOutType(Q("TJ2"), Q("银行卡")));
  EXPECT_EQ(Joined(Q("SELECT F_TYPE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID = 'TJ2' ORDER BY F_ID")), Q("现金,美团"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_DATAUPLOADLOG WHERE F_KEYID = 'TJ2'")).toInt(), 0);
}
TEST_F(TakingJournal, BillPayTypeChangedOnlyWhenPaidOneWay) { BillPayTypeChangedOnlyWhenPaidOneWay(); }
TEST_F(TakingJournalOnPostgres, BillPayTypeChangedOnlyWhenPaidOneWay) { BillPayTypeChangedOnlyWhenPaidOneWay(); }

// "打印(&P)" prints the journal; "栖鹭守望" on a credited bill points to the
// credit window and shows the snapshots of the other bills (kind 1).
TEST_F(TakingJournal, PrintAndSnapshots) {
  Sql(Q("UPDATE T_CHECKOUT SET F_TYPE = '挂账' WHERE F_ID = 'TJ2'"));
  TTakingReporTForm form;
  Period(form);
  QDir(WexoAppPath()).mkpath(Q("Report"));
  QFile::remove(WexoAppPath() + Q("Report/Taking.frf"));
  ASSERT_TRUE(QFile::copy(TestReportDir() + Q("/Taking.frf"), WexoAppPath() + Q("Report/Taking.frf")));
  TReport report;
  form.PrepareListReport(report);
  const QString page = report.Prepare().PageTexts(0).join(u'\n');
  EXPECT_TRUE(page.contains(Q("TJ1")) && page.contains(Q("数量:2"))) << page.toStdString();
  // Every text of a journal row fits the row's one line (the checkout time
  // once wrapped to its date alone), as the preview and the PDF draw it.
  {
    const TPreparedReport prepared = report.Prepare();
    int checked = 0;
    for (const TPreparedObject& o : prepared.Pages.at(0).Objects) {
      if (o.Text.isEmpty() || !o.Source->Name.startsWith(Q("Memo")) || o.Source->Name == Q("MemoTitle")) continue;
      QFont font = ReportFont(o.Source->Font);
      font.setPixelSize(qRound(font.pointSizeF() * 25.4 / 72.0 * 10));  // ten dots a millimetre
      const QFontMetricsF metrics(font, MeasureDevice());
      const double inside = (o.Rect.width() - 1.0) * 10;  // half a millimetre each side
      EXPECT_LE(metrics.horizontalAdvance(o.Text), inside) << o.Source->Name.toStdString() << " " << o.Text.toStdString();
      ++checked;
    }
    EXPECT_GT(checked, 0);
  }
  std::vector<int> kinds;
  ModuleRegistry().Refill<TCaptureViewer>().SetData = [&](QWidget*, TClientDataSet*, const QString& aKey, int aType) {
    EXPECT_EQ(aKey, Q("F_ID"));
    kinds.push_back(aType);
  };
  ASSERT_TRUE(form.cdsCheckOut()->Locate(Q("F_ID"), Variant(Q("TJ2"))));
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.ShowCaptures();
  EXPECT_EQ(answers.Texts().value(0), Q("[栖鹭守望]挂账相关抓拍记录请从挂账管理处进入"));
  EXPECT_EQ(kinds, std::vector<int>{1});
  EXPECT_NE(Text(form.cdsCheckOut(), "F_TYPE"), Q("挂账"));
  ModuleRegistry().Empty<TCaptureViewer>();
}

// "导  出" writes the mall's sales file of the listed bills in GBK: stored-
// value bills left out, the amount in the column of the bill's type, the
// export's date and time on every line; the panel's texts are kept.
TEST_F(TakingJournal, MallSalesFileOfTheListedBills) {
  Sql(Q("DELETE FROM T_CHECKOUT WHERE F_ID IN ('TJ3-A', 'TJ4'); DELETE FROM T_CHECKOUTPAYMENT WHERE F_CHECKOUTID IN "
        "('TJ3-A', 'TJ4');"));
  const QString at = QDateTime::currentDateTime().addSecs(-600).toString(Q("yyyy-MM-dd HH:mm:ss.zzz"));
  Sql(Q("INSERT INTO T_CHECKOUT (F_ID, F_SHOPID, F_CHECKOUTDATETIME, F_USERID, F_CONSUME, F_GATHERING, F_TYPE) VALUES"
        " ('TJ3-A', '001', '%1', '管理员', 60, 60, '银行卡|现金'), ('TJ4', '001', '%1', '管理员', 50, 50, '储值卡');"
        "INSERT INTO T_CHECKOUTPAYMENT (F_ID, F_CHECKOUTID, F_TYPE, F_GATHERING) VALUES ('TJ3-1', 'TJ3-A', '银行卡', 40),"
        " ('TJ3-2', 'TJ3-A', '现金', 20), ('TJ4-1', 'TJ4', '储值卡', 50);")
          .arg(at));
  QTemporaryDir folder;
  ASSERT_TRUE(folder.isValid());
  {
    TTakingReporTForm form;
    Period(form);
    form.edtShopID->setText(Q("M01"));
    form.edtWorkID->setText(Q("P2"));
    form.edtGoodsId->setText(Q("货01"));
    TDialogAnswerer answers;
    answers.AnswerDirectory(QString());
    form.btnExport->click();  // no folder: nothing
    EXPECT_TRUE(QDir(folder.path()).isEmpty());
    answers.AnswerDirectory(folder.path()).Answer(ID::OK);
    form.btnExport->click();
    EXPECT_EQ(answers.Texts().value(0), Q("导出完成!"));
  }
  QFile file(folder.filePath(Q("M01") + QDate::currentDate().toString(Q("yyyyMMdd")) + Q(".txt")));
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  EXPECT_TRUE(bytes.endsWith("\r\n"));
  EXPECT_TRUE(bytes.contains(Gbk::encode(Q("\t货01\t"))));
  QStringList lines = Gbk::decode(bytes).split(Q("\r\n"), Qt::SkipEmptyParts);
  QStringList ours;
  for (const QString& line : lines)
    if (line.section(u'\t', 4, 4).startsWith(Q("STJ"))) ours << line.section(u'\t', 4);
  ours.sort();
  EXPECT_EQ(ours, (QStringList{Q("STJ1\t货01\t\t100.00\t0.00\t0.00\t0.00\t0.00\t100.00"),
                               Q("STJ2\t货01\t\t0.00\t0.00\t0.00\t80.00\t0.00\t80.00"),
                               Q("STJ3A\t货01\t\t0.00\t60.00\t0.00\t0.00\t0.00\t60.00")}));
  ASSERT_FALSE(lines.isEmpty());
  for (const QString& line : lines) {
    EXPECT_EQ(line.section(u'\t', 0, 3), lines[0].section(u'\t', 0, 3));
    EXPECT_TRUE(line.startsWith(Q("M01\tP2\t") + QDate::currentDate().toString(Q("yyyy/MM/dd")) + u'\t')) << line.toStdString();
  }
  TTakingReporTForm again;
  EXPECT_EQ(again.edtGoodsId->text(), Q("货01"));
  EXPECT_TRUE(again.pnlExport->isHidden());
  again.ToggleExportPanel();
  EXPECT_FALSE(again.pnlExport->isHidden());
}

// A member's balance row opens the takings journal on its bill through the
// reports' slot; a bill that is gone answers false and opens nothing.
TEST_F(TakingJournal, MemberJournalSlotOpensTheBill) {
  TModuleRegistry registry;
  RegisterReportsModule(registry);
  const TMemberJournalWindows* journals = registry.Find<TMemberJournalWindows>();
  ASSERT_TRUE(journals && journals->Takings && journals->Supplements && journals->UploadLog);
  const QDateTime from = QDateTime::currentDateTime().addDays(-1), to = QDateTime::currentDateTime().addSecs(60);
  EXPECT_FALSE(journals->Takings(nullptr, from, to, Q("F_ID = 'GONE'")));
  int rows = -1;
  {
    TModalWatch<TTakingReporTForm> watch([&](TTakingReporTForm* w) { rows = w->cdsCheckOut()->RecordCount(); });
    EXPECT_TRUE(journals->Takings(nullptr, from, to, Q("F_ID = 'TJ1'")));
  }
  EXPECT_EQ(rows, 1);
}

}  // namespace
