/*
 * Hooks the online services into the rest of the program through the module registry. Menu
 * commands open modal windows, two jobs run at named points of the main form, and callbacks are
 * put into service records that other modules call without knowing the online code. The work sits
 * in lambdas and function pointers, so registering itself opens no window and logs in nowhere. The
 * lambdas capture nothing and fetch singletons, settings and the shop at the moment they run, so
 * they stay valid after this function has returned.
 */
#include "online/forms/online_module.h"

#include "foundation/app_message_box.h"
#include "foundation/module_registry.h"
#include "foundation/background_service_options.h"
#include "online/forms/checkout_type_form.h"
#include "online/forms/get_client_id_browse_form.h"
#include "online/forms/micro_pay_browse_form.h"
#include "online/forms/payment_form.h"
#include "online/forms/quorna_dev_form.h"
#include "online/forms/slash_bar_code_form.h"
#include "online/forms/sms_month_fee_form.h"
#include "online/forms/system_setup_form.h"
#include "online/member_code.h"
#include "online/qlsw_push.h"
#include "online/wechat_push.h"
#include "online/quorna_auth.h"
#include "online/sms_month_fee.h"
#include "foundation/app_info.h"
#include "foundation/wexo_system.h"
#include "devices/ip_camera.h"
#include "pay/recharge_payment.h"
#include "pay/shouqianba_terminal.h"
#include "pay/orders/wexo_pay_library.h"
#include "pay/orders/wexo_pay_rule.h"
#include "members/forms/client_edit_form.h"
#include "reports/hand_over.h"
#include "staff/forms/worker_edit_form.h"
#include "storedvalue/recharge/supplement_completion.h"

void RegisterOnlineModule(TModuleRegistry& aRegistry) {
  // The number in the braces is the right the command asks for; 0 is none. As in the commands
  // below, the form lives on the stack: exec() blocks until the window is closed, and the form is
  // gone before the lambda returns.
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
    // A failed login arrives here as an exception. It must not leave the job, or the start-up that
    // runs it would be cut short.
    try {
      QuornaReLogin();
    } catch (const std::exception& e) {
      AppError(QStringLiteral(u"Quorna登录失败: ") + QString::fromUtf8(e.what()));
    }
  });
  // The recharge notice and the hand-over's anomaly message as template messages.
  aRegistry.Fill<TSupplementWeChatPush>().Push = [](const SupplementCompletion::TSupplementMsgNew& m) {
    // The braces fill the message by position, so the order of these seven values has to follow
    // the order in which the receiving type takes them.
    TWexoWeChatPush& push = TWexoWeChatPush::GetInstance();
    push.Deliver(push.GetSupplementMsg({m.UserOpenId, m.Title, m.AccountType, m.Account, m.Amount, m.Result, m.Remark}));
  };
  aRegistry.Fill<TReportTemplateMessage>().PushMessage = [](const QString& aMsg) {
    TWexoWeChatPush::GetInstance().PushMessage(aMsg);
  };
  // The reference is kept so that both callbacks land in the same service record, one addressing
  // by open id and the other by user id.
  TWorkerPushTestService& test = aRegistry.Fill<TWorkerPushTestService>();
  test.TestAllMessage = [](const QString& aOpenID) { TWexoWeChatPush::GetInstance().TestAllMessage(aOpenID); };
  test.TestAllMessageUserId = [](const QString& aUserID) {
    TWexoWeChatPush::GetInstance().TestAllMessageUserId(aUserID);
  };
  aRegistry.Fill<TMemberPushTestService>().TestAllMessage = [](const QString& aOpenID) {
    TWexoWeChatPush::GetInstance().TestAllMessage(aOpenID);
  };
  aRegistry.Fill<TCameraOutagePush>().PushQLSWMsg = [](const TQLSWMsg& m) {
    // A sender is made for each message, and the shop name is read when the message goes out, not
    // when the callback is registered.
    return online::TWexoQLSWPush().PushQLSWMsg({m.UserOpenId, m.LastTime, m.ExceptTime}, online::CurrentShopName());
  };
  // Here and in the next two lines a plain function is stored directly, so changing its parameters
  // or result also means changing the callback type it is assigned to.
  aRegistry.Fill<TSMSMonthFeeService>().Deduct = &online::RunSMSMonthFeeJob;
  aRegistry.Fill<TMemberCodeWindow>().Scan = &ExecSlashBarCodeForm;
  aRegistry.Fill<TRechargePaymentWindow>().Show = &ExecPaymentForm;
  // The three callbacks share one nonce: NewNonce makes it, QrCode draws the code that carries it,
  // and ClientIDs asks with the same nonce who answered. Each wraps a routine that writes to an
  // output argument and returns that value instead.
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
    // The caller chooses between the online and the other lookup. If the chosen one writes
    // nothing, the result is an empty string.
    if (aCloud)
      GetWeiXinSupplementClientIDOnline(aNonce, ids);
    else
      GetWeiXinSupplementClientID(aNonce, ids);
    return ids;
  };
  // A checkout computer paying through the aggregator keeps its terminal
  // activated and checked in today.
  aRegistry.AddJob(TMainFormPoint::PaymentTerminalCheckIn, [](TMainFormContext&) {
    // The rule is asked when the job runs, so the setting in force at that moment decides; when it
    // answers true, no start-up is done.
    if (!TWexoPayRule::WexoPayCheckIsUse()) RunShouQianBaStartUp(CurrentShopID, TWexoSystem::GetSerialNumber());
  });
}
