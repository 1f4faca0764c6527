// The checkout road's server calls in their order: the bill's consumption
// first, the money check, the checkout packet through the method the shop's
// mode asks for, then the steps after a saved checkout.
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/variant.h"

class TCheckOutRuleClient;
class TClientDataSet;
class TConsumeRuleClient;

inline const QString CheckoutSaveErrorText = QStringLiteral("保存结帐信息时有错误产生，请检查！");
inline const QString CheckoutMoneyAbortText = QStringLiteral("保存中止：计算金额错误,请重新买单");
// Shown when the cloud member service refuses the copy of a saved checkout.
inline const QString CheckoutCloudSaveErrorText =
    QStringLiteral("结账时保存远程结账信息时有错误产生，请检查！");

// The tables of a checkout packet in the order they are appended; a table
// without changes is left out. The WeChat-confirmed checkout has no bath
// amounts.
QStringList CheckoutPacketTables(bool weiXinConfirmed);
// The tables of the local-middleware bill editor's repair packet.
QStringList LocalBusinessPacketTables();
// The checkout packet of the bill's datasets by table name; a table without
// a dataset or without changes contributes no row.
Variant BuildCheckoutPacket(const QHash<QString, const TClientDataSet*>& dataSets, bool weiXinConfirmed);

struct TCheckoutSaveSettings {
  bool EnableOnlineMemberService = false;  // cloud mode
  bool WeiXinConfirmed = false;            // the checkout of a member confirmed by WeChat QR code
  bool IsVerifyCheckoutMoney = false;
  bool IsDataUpLoad = false;
  bool PaidByMicroPay = false;
  bool IsUseAwokeCheckout = false;
  bool NewCheckout = true;  // the checkout row is new, not an edited bill
  bool IsDepurate = false;
  bool PriorCheckout = false;  // a prior checkout is cleaned when it becomes a checkout
};

// The caller's parts of the road; an empty one is passed over.
struct TCheckoutSaveSteps {
  std::function<bool()> CheckMoney;   // the bill's money check
  std::function<void()> Recalculate;  // works the bill out again
  std::function<void()> CloudCopy;
  std::function<void()> DataUpload;         // background job 1001
  std::function<void()> MicroPayProcessed;  // background job 1002
  std::function<void()> FinishPayOrder;
  std::function<void()> AwokeCheckouts;  // the bill's in-room checkout requests
  std::function<void()> RoomAndHandTagStates;
  std::function<void()> CleaningDispatch;
  std::function<void()> CompanionCheckoutData;
  std::function<void()> TechnicianStates;
  std::function<void()> QueueCheckoutJob;  // background job 1003
};

enum class TCheckoutSaveStage { Done, ConsumeFailed, MoneyCheckFailed, CheckoutFailed };

struct TCheckoutSaveResult {
  TCheckoutSaveStage Stage = TCheckoutSaveStage::Done;
  int ErrorCount = 0;
  QString Message;    // the server's message
  QString ErrorText;  // what the cashier is shown, empty on success
  bool Saved() const { return Stage == TCheckoutSaveStage::Done; }
};

// SaveByAllDeltaLocal in cloud mode, else SaveByAllDelta; the
// WeChat-confirmed checkout always takes SaveByAllDelta.
bool UsesLocalCheckoutSave(const TCheckoutSaveSettings& settings);

TCheckoutSaveResult RunCheckoutSave(TConsumeRuleClient& consume, TCheckOutRuleClient& checkout,
                                    const Variant& consumePacket, const Variant& checkoutPacket,
                                    const TCheckoutSaveSettings& settings, const TCheckoutSaveSteps& steps);
