// The recharge window under the offscreen platform: a recharge from the
// window books on the server and prints its receipt as PDF; the cash-back
// window; the member windows' slot; the SMS text of a recharge.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QLabel>
#include <QLineEdit>
#include <QTableWidget>

#include "foundation/app_info.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "members/forms/client_edit_form.h"
#include "reportengine/report.h"
#include "storedvalue/forms/storedvalue_module.h"
#include "storedvalue/forms/supplement_edit_form.h"
#include "storedvalue/recharge/supplement_completion.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

class SupplementWindow : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    FPdf = NoPrinterPdfFolder();
    SetNoPrinterPdfFolder(FDir.path());
    QDir(WexoAppPath()).mkpath(Q("Report"));
    for (const char* t : {"SupplementEdit.frf", "ViewCardSupplementEdit.frf", "退卡返现.frf"}) {
      const QString target = WexoAppPath() + Q("Report/") + Q(t);
      if (!QFile::exists(target)) QFile::copy(TestReportDir() + u'/' + Q(t), target);
    }
  }
  void TearDown() override {
    SetNoPrinterPdfFolder(FPdf);
    ModuleRegistry().Clear();
    StoredValueTest::TearDown();
  }
  QTemporaryDir FDir;
  QString FPdf;
};

TEST_F(SupplementWindow, RechargeFromTheWindowBooksAndPrints) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  EXPECT_EQ(form.lblName->text(), Q("会员SV1"));
  EXPECT_EQ(form.lblBalance->text(), Q("500.00"));
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  EXPECT_EQ(form.dbedtMoney->text(), Q("1000"));
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("1250"));
  EXPECT_EQ(form.grdByTime->rowCount(), 1);
  form.grdWorker->setItem(0, 0, new QTableWidgetItem(Q("101")));
  form.grdWorker->setItem(0, 1, new QTableWidgetItem(Q("100")));
  form.cbAutoPrint->setChecked(true);
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_edit")).isEmpty());
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  EXPECT_TRUE(form.Saved()) << answers.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(answers.Texts().value(0).contains(Q("充值确认")));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 1750);
  EXPECT_EQ(One(Q("SELECT F_DEDUCT FROM T_SUPPLEMENT")).toDouble(), 50);
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_MONEYLOG")).toInt(), 1);
  EXPECT_EQ(QDir(FDir.path()).entryList({Q("*.pdf")}).size(), 1);
}

TEST_F(SupplementWindow, ARefusedRechargeKeepsTheWindowAndItsNumbers) {
  AddMember(Q("SV1"), Q("500"), Q("80"));
  TSupplementEdiTForm form;
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  form.dbcbCardType->setCurrentIndex(form.dbcbCardType->findData(Q("S1")));
  form.edtArrearageMoney->setText(Q("1200"));
  TDialogAnswerer answers;
  answers.Answer(ID::YES).Answer(ID::OK);
  form.SaveClick();
  EXPECT_FALSE(form.Saved());
  EXPECT_TRUE(answers.Texts().contains(Q("请确认欠款金额小于充值金额")));
  EXPECT_EQ(form.edtArrearageMoney->text(), Q("1200"));
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_SUPPLEMENT")).toInt(), 0);
  // The minimum recharge of the card type.
  form.edtArrearageMoney->clear();
  form.dbedtMoney->setText(Q("400"));
  answers.Answer(ID::OK);
  form.SaveClick();
  EXPECT_EQ(answers.Texts().last(), Q("本卡型不允许充值金额小于最低充值额500"));
}

TEST_F(SupplementWindow, CashBackWindowPaysTheBalanceBack) {
  AddMember(Q("SV1"), Q("300"), Q("80"));
  TSupplementEdiTForm form;
  form.SetSupplementType(TSupplementType::TSTDiscount);
  form.show();
  form.edtID->setText(Q("SV1"));
  form.CheckMember(true);
  EXPECT_EQ(form.windowTitle(), Q("退卡返现"));
  EXPECT_EQ(form.dbedtMoney->text(), Q("-240"));
  EXPECT_EQ(form.dbedtCanCostMoney->text(), Q("-300"));
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("supplement_cash_back")).isEmpty());
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.SaveClick();
  EXPECT_TRUE(form.Saved()) << answers.Texts().join(u'\n').toStdString();
  EXPECT_TRUE(answers.Texts().value(0).contains(Q("退卡返现确认")));
  EXPECT_EQ(One(Q("SELECT F_CANCOSTMONEY FROM T_CLIENT WHERE F_ID = 'SV1'")).toDouble(), 0);
}

TEST_F(SupplementWindow, MemberWindowsOpenTheRechargeThroughTheirSlot) {
  EXPECT_EQ(FindService<TMemberRechargeWindow>(), nullptr);
  RegisterStoredValueModule(ModuleRegistry());
  auto* slot = FindService<TMemberRechargeWindow>();
  ASSERT_NE(slot, nullptr);
  EXPECT_TRUE(bool(slot->Show));
}

TEST(SupplementSms, TemplatesAndCardText) {
  EXPECT_EQ(SupplementCompletion::CardText(Q("12345678"), 4), Q("尾号5678"));
  EXPECT_EQ(SupplementCompletion::CardText(Q("12345678"), 8), Q("12345678"));
  TClientDataSet member, sup, items, held;
  member.FieldDefs().Add(Q("F_ID"), ftString, 20);
  member.FieldDefs().Add(Q("F_NAME"), ftString, 20);
  member.FieldDefs().Add(Q("F_ISSMSAWOKE"), ftInteger);
  member.FieldDefs().Add(Q("F_MOVETEL"), ftString, 20);
  member.FieldDefs().Add(Q("F_CANCOSTMONEY"), ftCurrency);
  member.FieldDefs().Add(Q("F_SEX"), ftString, 2);
  member.CreateDataSet();
  member.AppendRecord({Variant(Q("12345678")), Variant(Q("李四")), Variant(1), Variant(Q("139")),
                       Variant(Currency::fromInt64(700)), Variant(Q("男"))});
  sup.FieldDefs().Add(Q("F_MONEY"), ftCurrency);
  sup.FieldDefs().Add(Q("F_CANCOSTMONEY"), ftCurrency);
  sup.FieldDefs().Add(Q("F_SUPPLEMENTTYPE"), ftString, 10);
  sup.CreateDataSet();
  items.FieldDefs().Add(Q("F_GOODSID"), ftString, 10);
  items.FieldDefs().Add(Q("F_AMOUNT"), ftCurrency);
  items.CreateDataSet();
  items.AppendRecord({Variant(Q("G1")), Variant(Currency::fromInt64(10))});
  SupplementCompletion::TSmsSettings s;
  s.FormatDateTimeByMsg = Q("yyyy");
  s.SupplementMsg = Q("[称呼][卡号]充[金额]余[余额]");
  s.TimeCardSupplementMsg = Q("次[充值明细]");
  s.TimeCardAndSupplementMsg = Q("都[充值明细][金额]");
  struct Case {
    int stored;
    bool money, timed;
    const char* text;
  } cases[] = {{200, true, false, "先生尾号5678充200余700"},
               {200, true, true, "都[G1]充值10次剩余10次200"},
               {0, true, true, "次[G1]充值10次剩余10次"},
               {0, true, false, ""},
               {200, false, false, ""}};
  s.CallMan = Q("先生");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    s.IsCanSupplementSend = c.money;
    s.TimeCardIsCanSupplementSend = c.timed;
    sup.EmptyDataSet();
    sup.AppendRecord({Variant(Currency::fromInt64(c.stored)), Variant(Currency::fromInt64(c.stored)), Variant(Q("续充"))});
    EXPECT_EQ(SupplementCompletion::SmsText(&member, &sup, &items, &held, s), Q(c.text));
  }
  // A top-up tells nothing; a member with an open id gets the WeChat notice.
  sup.Edit();
  sup.FieldByName(Q("F_SUPPLEMENTTYPE"))->SetAsString(Q("补充"));
  sup.Post();
  EXPECT_EQ(SupplementCompletion::SmsText(&member, &sup, &items, &held, s), QString());
  SupplementCompletion::TSupplementMsgNew msg;
  EXPECT_FALSE(SupplementCompletion::WeChatNotice(&member, &sup, Q("金卡"), Q("店"), Q("1"), msg));
  // A credit repaid from the balance: told only when switched on.
  TAppInfo info;
  const QString template_ = info.CreditReturnMsg();
  info.SetIsCreditReturnAutoSend(false);
  EXPECT_EQ(SupplementCompletion::CreditReturnSmsText(&member, Currency::fromInt64(50)), QString());
  info.SetIsCreditReturnAutoSend(true);
  info.SetCreditReturnMsg(Q("[卡号]/[姓名]还款[金额]余额[余额]"));
  EXPECT_EQ(SupplementCompletion::CreditReturnSmsText(&member, Currency::fromInt64(50)),
            Q("尾号5678/李四还款%1余额%2").arg(Currency::fromInt64(50).toString(), Currency::fromInt64(700).toString()));
  info.SetIsCreditReturnAutoSend(false);
  info.SetCreditReturnMsg(template_);
}

}  // namespace
