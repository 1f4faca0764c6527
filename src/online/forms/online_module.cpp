#include "online/forms/online_module.h"

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "mainwindow/background_schedule.h"
#include "online/forms/checkout_type_form.h"
#include "online/forms/get_client_id_browse_form.h"
#include "online/forms/micro_pay_browse_form.h"
#include "online/forms/payment_form.h"
#include "online/forms/quorna_dev_form.h"
#include "online/forms/slash_bar_code_form.h"
#include "online/forms/sms_month_fee_form.h"
#include "online/forms/system_setup_form.h"
#include "online/member_code.h"
#include "online/quorna_auth.h"
#include "online/sms_month_fee.h"
#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "pay/recharge_payment.h"
#include "pay/shouqianba_terminal.h"
#include "pay/wexo_pay_library.h"
#include "pay/wexo_pay_rule.h"

void RegisterOnlineModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("mmiQuorna")}, {0, QString(), [](QWidget* aOwner) {
                             TQuornaDevForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiSystemSetup")}, {20, QString(), [](QWidget* aOwner) {
                             TSystemSetupForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiSMSMonthFee")}, {7, QString(), [](QWidget* aOwner) {
                             TSMSMonthFeeBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiCheckOutType")}, {11, QString(), [](QWidget* aOwner) {
                             TCheckoutTypeEditForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiGetClientIdBrowse")}, {22, QString(), [](QWidget* aOwner) {
                             TGetClientIdBrowseForm form(aOwner);
                             form.exec();
                           }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMicroPayBrowse")}, {265, QString(), [](QWidget* aOwner) {
                             TMicroPayBrowseForm form(aOwner);
                             form.exec();
                           }});
  // The start-up login; a failure to reach the service is shown and the
  // program goes on (every cloud call then says it is not logged in).
  aRegistry.AddJob(TMainFormPoint::CloudLogin, [](TMainFormContext&) {
    try {
      QuornaReLogin();
    } catch (const std::exception& e) {
      AppError(QStringLiteral(u"Quorna登录失败: ") + QString::fromUtf8(e.what()));
    }
  });
  aRegistry.Fill<TSMSMonthFeeService>().Deduct = &online::RunSMSMonthFeeJob;
  aRegistry.Fill<TMemberCodeWindow>().Scan = &ExecSlashBarCodeForm;
  aRegistry.Fill<TRechargePaymentWindow>().Show = &ExecPaymentForm;
  TSupplementWeChatConfirm& confirm = aRegistry.Fill<TSupplementWeChatConfirm>();
  confirm.NewNonce = [] {
    QString nonce;
    NewWeiXinSupplementID(nonce);
    return nonce;
  };
  confirm.QrCode = [](const QString& aNonce, const QString& aShopID) {
    QImage code;
    CreateWeiXinSupplementQRCode(aNonce, aShopID, QStringLiteral("AddSupplement"), code);
    return code;
  };
  confirm.ClientIDs = [](const QString& aNonce, bool aCloud) {
    QString ids;
    if (aCloud)
      GetWeiXinSupplementClientIDOnline(aNonce, ids);
    else
      GetWeiXinSupplementClientID(aNonce, ids);
    return ids;
  };
  // A checkout computer paying through the aggregator keeps its terminal
  // activated and checked in today.
  aRegistry.AddJob(TMainFormPoint::PaymentTerminalCheckIn, [](TMainFormContext&) {
    if (!TWexoPayRule::WexoPayCheckIsUse()) RunShouQianBaStartUp(CurrentShopID, TWexoSystem::GetSerialNumber());
  });
}
