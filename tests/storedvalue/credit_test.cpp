// Credit settlement against the in-process server: each pay type stamps an
// open credit once and lowers the member's credit; two workstations
// settling one credit book once; the cancel with its refusals, and the
// stored-value cancel returning the money with a balance row; the window.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "reportengine/report.h"
#include "storedvalue/credit/credit_settlement.h"
#include "storedvalue/forms/credit_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/test_paths.h"
#include "tests/support/window_fit.h"

namespace {

class Credit : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVC%'"));
    AddMember(Q("SV1"), Q("500"));
    Sql(Q("UPDATE T_CLIENT SET F_CREDITMONEY = 300 WHERE F_ID = 'SV1'"));
    for (const char* id : {"SVC1", "SVC2", "SVC3"})
      Sql(Q("INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITDATE, F_USERID, F_CREDITMONEY, F_SHOPID) "
            "VALUES ('%1', 'CK-%1', 'SV1', '2026-01-05 10:00:00', 'u', 100, '001')")
              .arg(Q(id)));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVC%'"));
    StoredValueTest::TearDown();
  }
  static TCreditPrompts Yes(QStringList* aTold) {
    return {[](const QString&) { return true; }, [aTold](const QString& t) { aTold->append(t); }};
  }
  static QString Member(const char* aField) { return One(Q("SELECT %1 FROM T_CLIENT WHERE F_ID = 'SV1'").arg(Q(aField))); }
};

TEST_F(Credit, EachPayTypeSettlesAnOpenCreditOnce) {
  QStringList told;
  TCreditSettlement s(Yes(&told));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  ASSERT_EQ(s.cdsVCredit->RecordCount(), 3);
  for (const char* pay : {"现金", "银行卡", "微信"}) {
    SCOPED_TRACE(pay);
    s.cdsVCredit->First();
    EXPECT_TRUE(s.Settle(Q(pay)));
  }
  EXPECT_EQ(One(Q("SELECT COUNT(*) FROM T_CREDIT WHERE F_CLEARCREDITDATE IS NOT NULL AND F_ID LIKE 'SVC%'")).toInt(), 3);
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CREDIT WHERE F_ID = 'SVC3'")), Q("微信"));
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 0);
  // Only open credits were listed; all settled now.
  EXPECT_EQ(s.cdsVCredit->RecordCount(), 0);
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  s.cdsVCredit->First();
  EXPECT_FALSE(s.Settle(Q("现金")));
  EXPECT_EQ(told.value(0), Q("当前记录已经还款！"));
}

TEST_F(Credit, TwoWorkstationsSettlingOneCreditBookOnce) {
  QStringList told;
  TCreditSettlement first(Yes(&told)), second(Yes(&told));
  first.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  second.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), true);
  EXPECT_TRUE(first.Settle(Q("现金")));
  EXPECT_FALSE(second.Settle(Q("银行卡")));
  EXPECT_EQ(One(Q("SELECT F_TYPE FROM T_CREDIT WHERE F_ID = 'SVC1'")), Q("现金"));
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 200);
}

TEST_F(Credit, CancelRefusalsAndTheStoredValueCancel) {
  QStringList told;
  TCreditSettlement s(Yes(&told));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  UserPopedom[225 - 1] = u'0';
  EXPECT_FALSE(s.CancelSettlement());
  UserPopedom[225 - 1] = u'6';
  SystemParameter.IsMoneySaveCard = 1;
  EXPECT_FALSE(s.CancelSettlement());
  SystemParameter.IsMoneySaveCard = 0;
  s.cdsVCredit->First();
  EXPECT_FALSE(s.CancelSettlement());
  EXPECT_FALSE(s.CanReprint());
  EXPECT_EQ(told, (QStringList{Q("对不起，您没有该权限！"), Q("IC卡以卡为准的还帐不允许取消!"), Q("记录还没有还帐!"),
                               Q("未还账记录不能补打发票!")}));
  // A settlement from stored value cancelled: credit back, money back, a row.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '储值卡' WHERE F_ID = 'SVC1';"
        "UPDATE T_CLIENT SET F_CREDITMONEY = 200, F_CANCOSTMONEY = 400 WHERE F_ID = 'SV1'"));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  s.cdsVCredit->First();
  EXPECT_TRUE(s.CanReprint());
  EXPECT_TRUE(s.CancelSettlement());
  EXPECT_EQ(One(Q("SELECT COALESCE(F_TYPE, 'open') FROM T_CREDIT WHERE F_ID = 'SVC1'")), Q("open"));
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 300);
  EXPECT_EQ(Member("F_CANCOSTMONEY").toDouble(), 500);
  EXPECT_EQ(One(Q("SELECT F_OLDMONEY || ':' || F_CURMONEY || ':' || F_KEYID FROM T_MONEYLOG")), Q("400:500:SVC1"));
  // Cancelled twice: the second finds it open and changes nothing.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '现金' WHERE F_ID = 'SVC2'"));
  s.Load(Q("2"), Q("SV1"), QString(), QString(), QString(), false);
  s.cdsVCredit->Locate(Q("F_ID"), Variant(Q("SVC2")));
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = NULL WHERE F_ID = 'SVC2'"));
  EXPECT_FALSE(s.CancelSettlement());
  EXPECT_EQ(Member("F_CREDITMONEY").toDouble(), 300);
}

TEST_F(Credit, WindowSettlesAndPrintsOnlyAStampedCredit) {
  QTemporaryDir pdf;
  const QString oldPdf = NoPrinterPdfFolder();
  SetNoPrinterPdfFolder(pdf.path());
  QDir(WexoAppPath()).mkpath(Q("Report"));
  const QString target = WexoAppPath() + Q("Report/CreditReturn.frf");
  if (!QFile::exists(target)) QFile::copy(TestReportDir() + Q("/CreditReturn.frf"), target);
  TCrediTForm form;
  form.SetClientID(Q("SV1"));
  form.SetShowType(Q("2"));
  form.chkAutoPrintReport->setChecked(true);
  form.show();
  EXPECT_FALSE(form.edtClientId->isEnabled());
  form.ShowPayPanel();
  EXPECT_TRUE(form.pnlPayType->isVisible());
  EXPECT_TRUE(FitProblems(&form, false).isEmpty()) << FitProblems(&form, false).join(u'\n').toStdString();
  EXPECT_FALSE(SaveScreenshot(&form, Q("credit")).isEmpty());
  TDialogAnswerer answers;
  answers.Answer(ID::YES);
  form.Settle(Q("现金"));
  EXPECT_FALSE(form.pnlPayType->isVisible());
  EXPECT_EQ(QDir(pdf.path()).entryList({Q("*.pdf")}).size(), 1);
  // Settled by another workstation meanwhile: no receipt.
  Sql(Q("UPDATE T_CREDIT SET F_CLEARCREDITDATE = '2026-01-06 10:00:00', F_TYPE = '现金' WHERE F_ID = 'SVC2'"));
  form.Settlement().cdsVCredit->First();
  answers.Answer(ID::YES);
  form.Settle(Q("现金"));
  EXPECT_EQ(QDir(pdf.path()).entryList({Q("*.pdf")}).size(), 1);
  SetNoPrinterPdfFolder(oldPdf);
}

}  // namespace
