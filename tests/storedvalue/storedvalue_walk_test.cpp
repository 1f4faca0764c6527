// The stored-value windows as an operator reaches them: the menu commands
// and the member history's slot open the recharge, cash-back, credit, batch
// and arrears windows; each fits the 1,024x768 screen and is photographed.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDateTimeEdit>
#include <QDialog>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <functional>

#include "foundation/module_registry.h"
#include "members/forms/member_amply_form.h"
#include "storedvalue/credit/credit_settlement.h"
#include "storedvalue/forms/arrearage_forms.h"
#include "storedvalue/forms/credit_form.h"
#include "storedvalue/forms/storedvalue_module.h"
#include "storedvalue/forms/supplement_edit_form.h"
#include "tests/storedvalue/storedvalue_fixture.h"
#include "tests/support/dialog_answerer.h"
#include "tests/support/screenshot.h"
#include "tests/support/window_fit.h"

namespace {

class StoredValueWalk : public StoredValueTest {
 protected:
  void SetUp() override {
    StoredValueTest::SetUp();
    ModuleRegistry().Clear();
    RegisterStoredValueModule(ModuleRegistry());
    AddMember(Q("SV1"), Q("500"), Q("80"));
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVW%'"));
  }
  void TearDown() override {
    Sql(Q("DELETE FROM T_CREDIT WHERE F_ID LIKE 'SVW%'"));
    ModuleRegistry().Clear();
    StoredValueTest::TearDown();
  }
  // Runs aLook on the window titled aTitle once it shows (a window shown
  // maximised before its exec is no modal widget to Qt), then closes it;
  // answers whether it showed.
  static bool WhenShown(const QString& aTitle, const std::function<void(QWidget*)>& aLook,
                        const std::function<void()>& aOpen) {
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    QObject::connect(&timer, &QTimer::timeout, [&] {
      for (QWidget* w : QApplication::topLevelWidgets()) {
        auto* d = qobject_cast<QDialog*>(w);
        if (!d || !d->isVisible() || d->windowTitle() != aTitle) continue;
        timer.stop();
        seen = true;
        aLook(d);
        d->reject();
        return;
      }
    });
    timer.start();
    aOpen();
    timer.stop();
    return seen;
  }
  static void Fits(QWidget* w, bool aMaximised, const char* aShot) {
    const QStringList problems = FitProblems(w, aMaximised);
    EXPECT_TRUE(problems.isEmpty()) << aShot << ": " << problems.join(u'\n').toStdString();
    EXPECT_FALSE(SaveScreenshot(w, Q(aShot)).isEmpty());
  }
  static void Run(const char* aCommand) { EXPECT_TRUE(ModuleRegistry().RunCommand(Q(aCommand), nullptr)) << aCommand; }
};

TEST_F(StoredValueWalk, MenusOpenEveryWindowOnTheDesignScreen) {
  TDialogAnswerer answers;
  EXPECT_TRUE(WhenShown(
      Q("充值"),
      [](QWidget* w) {
        auto* form = qobject_cast<TSupplementEdiTForm*>(w);
        ASSERT_NE(form, nullptr);
        form->edtID->setText(Q("SV1"));
        form->CheckMember(true);
        Fits(form, false, "walk_supplement_edit");
      },
      [] { Run("mmiSupplementAdd"); }));
  EXPECT_TRUE(WhenShown(
      Q("退卡返现"), [](QWidget* w) {
        Fits(w, false, "walk_supplement_cash_back");
      },
      [] { Run("pmmiDiscount"); }));

  // The credit window, its pay-type panel and the batch window over it.
  Sql(Q("INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITDATE, F_USERID, F_CREDITMONEY, F_SHOPID) "
        "VALUES ('SVW1', 'CK-W1', 'SV1', '2026-01-05 10:00:00', 'u', 100, '001')"));
  EXPECT_TRUE(WhenShown(
      Q("挂账管理"),
      [](QWidget* w) {
        auto* form = qobject_cast<TCrediTForm*>(w);
        ASSERT_NE(form, nullptr);
        form->edtClientId->setText(Q("SV1"));
        form->LoadData();
        form->ShowPayPanel();
        EXPECT_TRUE(form->pnlPayType->isVisible());
        Fits(form, false, "walk_credit_pay_panel");
        form->btnPayCancel->click();
        EXPECT_TRUE(WhenShown(
            Q("批量还帐"), [](QWidget* batch) {
              Fits(batch, false, "walk_credit_batch");
            },
            [form] { form->BatchSettle(); }));
      },
      [] { Run("mmiCredit"); }));

  // The arrears list opens maximised; a new arrears record from it.
  EXPECT_TRUE(WhenShown(
      Q("欠还款管理"),
      [](QWidget* w) {
        auto* list = qobject_cast<TArrearageBrowseForm*>(w);
        ASSERT_NE(list, nullptr);
        Fits(list, true, "walk_arrearage_browse");
        EXPECT_TRUE(WhenShown(
            Q("欠还款编辑"), [](QWidget* edit) {
              Fits(edit, false, "walk_arrearage_edit");
            },
            [list] { list->btnArrearrage->click(); }));
      },
      [] { Run("mmArrearageBrowse"); }));
  // The reminder label of arrears soon due opens the list of the due ones.
  EXPECT_TRUE(WhenShown(
      Q("欠还款管理"),
      [](QWidget* w) {
        auto* list = qobject_cast<TArrearageBrowseForm*>(w);
        ASSERT_NE(list, nullptr);
        EXPECT_TRUE(list->cbIsBackArrearage->isChecked());
      },
      [] { Run("lblBackArrearage"); }));
  EXPECT_FALSE(answers.Texts().contains(Q("该功能暂未开放!"))) << answers.Texts().join(u'|').toStdString();
}

// The member history's balance row of a credit repaid from stored value
// opens the credit window on every credit of the search, narrowed to it.
TEST_F(StoredValueWalk, BalanceRowOpensItsRepaidCredit) {
  QString start;
  {
    TCrediTForm probe;
    start = probe.dtpStart->dateTime().addSecs(60).toString(Q("yyyy-MM-dd HH:mm:ss"));
  }
  Sql(Q("INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITDATE, F_USERID, F_CREDITMONEY, F_SHOPID,"
        " F_CLEARCREDITDATE, F_TYPE) VALUES ('SVW1', 'CK-W1', 'SV1', '%1', 'u', 100, '001', '%1', '储值卡');"
        "INSERT INTO T_CREDIT (F_ID, F_CHECKOUTID, F_CLIENTID, F_CREDITDATE, F_USERID, F_CREDITMONEY, F_SHOPID)"
        " VALUES ('SVW2', 'CK-W2', 'SV1', '%1', 'u', 50, '001')")
          .arg(start));
  const TMemberCreditWindow* slot = FindService<TMemberCreditWindow>();
  ASSERT_TRUE(slot && slot->Show);
  EXPECT_TRUE(WhenShown(
      Q("挂账管理"),
      [](QWidget* w) {
        auto* form = qobject_cast<TCrediTForm*>(w);
        ASSERT_NE(form, nullptr);
        EXPECT_FALSE(form->cbIsOnlyShowCredit->isChecked());
        TClientDataSet* list = form->Settlement().cdsVCredit.get();
        ASSERT_EQ(list->RecordCount(), 1);
        EXPECT_EQ(list->FieldByName(Q("F_ID"))->AsString(), Q("SVW1"));
        Fits(form, false, "walk_credit_of_balance_row");
      },
      [slot] { slot->Show(nullptr, Q("F_ID = 'SVW1'")); }));
}

}  // namespace
