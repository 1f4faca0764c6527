/*
 * Fills the module registry with two kinds of entry: menu commands, where a list of command names
 * shares one number, one text and one function, and service structs whose function members other
 * windows call. The functions build their window locally, preset it and run it with exec(), so the
 * caller waits until the window is closed. None of the lambdas captures anything, so the registry
 * can keep them long after RegisterStoredValueModule has returned. What the operator can do in a
 * window is steered here by the order and choice of the presets made before exec().
 */
#include "storedvalue/forms/storedvalue_module.h"

#include "cards/card_change.h"
#include "cards/card_dataset_fields.h"
#include "checkout/card_dialog_stored_value.h"
#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "members/forms/client_edit_form.h"
#include "members/forms/member_amply_form.h"
#include "storedvalue/forms/arrearage_forms.h"
#include "storedvalue/forms/credit_form.h"
#include "storedvalue/forms/supplement_edit_form.h"
#include "storedvalue/forms/supplement_edit_online_form.h"
#include "storedvalue/recharge/supplement_logic.h"
#include "foundation/system_parameter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

void RegisterStoredValueModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiSupplementAdd"), QStringLiteral("pmmiSupplementAdd"), QStringLiteral("pmiSupplement")},
                           {9, QString(), [](QWidget* aOwner) {
                              ShowSupplementEditForm(aOwner, QString(), TSupplementType::TSTDefault);
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiSupplementOnline")}, {9, QString(), [](QWidget* aOwner) {
                              TSupplementEdiTOnlineForm form(aOwner);
                              form.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiDiscount")},
                           {252, QStringLiteral(u"对不起，您没有该权限！"), [](QWidget* aOwner) {
                              // The same window serves recharge and cash back; the type passed
                              // here alone turns it into the cash-back window.
                              ShowSupplementEditForm(aOwner, QString(), TSupplementType::TSTDiscount);
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmArrearageBrowse")}, {126, QString(), [](QWidget* aOwner) {
                              TArrearageBrowseForm form(aOwner);
                              // The window is maximized before exec(), which then only makes the
                              // window already on screen modal; exec() alone would open it at its
                              // normal size.
                              form.showMaximized();
                              form.exec();
                            }});
  // The reminder of arrears soon due: the list of the due ones (the main
  // window tests right 126).
  aRegistry.AddMenuCommand({QStringLiteral("lblBackArrearage")}, {0, QString(), [](QWidget* aOwner) {
                              TArrearageBrowseForm form(aOwner);
                              form.cbIsBackArrearage->setChecked(true);
                              form.showMaximized();
                              form.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCredit"), QStringLiteral("pmmiCredit")}, {157, QString(), [](QWidget* aOwner) {
                              TCrediTForm form(aOwner);
                              form.SetShowType(QStringLiteral("1"));
                              form.exec();
                            }});
  TMemberRechargeWindow& recharge = aRegistry.Fill<TMemberRechargeWindow>();
  // The third argument of the slot is accepted and ignored: the recharge opens the same way for
  // true and false.
  recharge.Show = [](QWidget* aOwner, const QString& aClientID, bool) {
    ShowSupplementEditForm(aOwner, aClientID, TSupplementType::TSTDefault);
  };
  recharge.ShowCashBack = [](QWidget* aOwner, const QString& aClientID) {
    ShowSupplementEditForm(aOwner, aClientID, TSupplementType::TSTDiscount);
  };
  aRegistry.Fill<TSupplementEditWindow>().Show = [](QWidget* aOwner, const QString& aAutoID) {
    // The form outlives exec(), because Saved() is asked after the window has closed. The base
    // pointer holds either the online or the plain form, and the steps below use just what the two
    // share.
    std::unique_ptr<TSupplementEdiTForm> form;
    if (ShopParameter.EnableOnlineMemberService)
      form = std::make_unique<TSupplementEdiTOnlineForm>(aOwner);
    else
      form = std::make_unique<TSupplementEdiTForm>(aOwner);
    if (!aAutoID.isEmpty()) {
      // A saved recharge keeps how it was paid: a summary of several types
      // is shown and not retyped, and no new payment is taken.
      form->SetAutoID(aAutoID);
      // The type is read after SetAutoID has loaded the saved row. A stored text such as "微支付200"
      // is none of the three plain names, so it is shown in edtMorePay and the type box is locked;
      // SaveSupplement then leaves F_TYPE as stored.
      const QString type = cardfields::Text(form->cdsSupplement.get(), "F_TYPE");
      if (type != u"现金" && type != u"银行卡" && type != u"走单") {
        form->edtMorePay->setText(type);
        form->edtMorePay->show();
        form->dbcbType->setEnabled(false);
      }
      form->btnPayment->setEnabled(false);
      // This is just a notice before the window opens. The refusal itself comes in SaveClick,
      // which tests the same field together with a filled auto ID.
      if (!cardfields::Text(form->cdsSupplement.get(), "F_TRADENO").isEmpty())
        AppInfo(QStringLiteral(u"当前编辑充值单为微信充值，将不能进行修改!"));
    }
    form->exec();
    return form->Saved();
  };
  aRegistry.Fill<TMemberCreditWindow>().Show = [](QWidget* aOwner, const QString& aFilter) {
    TCrediTForm form(aOwner);
    form.ShowFiltered(aFilter);
    form.exec();
  };
  TCardDialogStoredValue& card = aRegistry.Fill<TCardDialogStoredValue>();
  card.Recharge = [](const QString& aClientID) {
    // The slot carries no owner, so the window active at the moment of the call becomes the
    // parent.
    ShowSupplementEditForm(QApplication::activeWindow(), aClientID, TSupplementType::TSTDefault);
  };
  // The member's open credit only, the dates and member fixed.
  card.SettleCredit = [](const QString& aClientID) {
    TCrediTForm form;
    form.SetClientID(aClientID);
    form.SetShowType(QStringLiteral("2"));
    form.exec();
  };
  // The card change's repayments: the member's open credit, and all the
  // member's arrears with their repayments, the member fixed.
  TCardChangeRepayment& change = aRegistry.Fill<TCardChangeRepayment>();
  change.SettleCredit = [](const QString& aClientID) {
    TCrediTForm form;
    form.SetClientID(aClientID);
    form.SetShowType(QStringLiteral("2"));
    form.exec();
  };
  change.RepayArrears = [](const QString& aClientID) {
    TArrearageBrowseForm form;
    form.editClientId->setText(aClientID);
    form.editClientId->setEnabled(false);
    form.cbIsBackArrearage->setChecked(true);
    // The period is made wide enough to take in any real arrears date. The presets come before the
    // click on btnRefresh, so that the refresh already works with the member, the tick and both
    // dates.
    form.cxdtedtStart->setDate(QDate(1900, 1, 1));
    form.cxdtedtEnd->setDate(QDate(3000, 1, 1));
    form.btnRefresh->click();
    form.exec();
  };
  // The member's due arrears, to pick the one repaid.
  card.RepayArrears = [](const QString& aClientID) {
    TArrearageBrowseForm form;
    form.editClientId->setText(aClientID);
    form.cbIsBackArrearage->setChecked(false);
    // The list is loaded directly here, after the number and the tick are set. Unlike in the card
    // change's repayment above, the number box is not locked and the dates keep their defaults.
    form.LoadData();
    form.exec();
  };
}
