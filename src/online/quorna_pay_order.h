// TQuornaPayOrder: the cloud member service's pay orders: which member
// confirmed a bill's pay order or a recharge's one-time text (nonce) on
// the phone, and the order finished after the checkout.
#pragma once
#include <QString>

#include "online/cloud_http.h"
#include "online/quorna_base.h"
#include "platform/currency.h"
#include "platform/date_time.h"

// The pay-order record sent to FinishPayOrder, its pairs in this order.
struct PayOrderDTO : TJsonMappable {
  QString id, shopId;
  TDateTime dateTime;
  QString clientId, openId, orderId, remark;
  Currency money;
  QString payType;
  TDateTime finishTime;
  QString finishUserId, finishId, payState;
  std::vector<TMappedField> MappedFields() const override;
};

class TQuornaPayOrder : public TQuornaBase {
 public:
  // The member id, or ids joined by ",", that confirmed the order within
  // CheckTime; "null" when the reply names none, empty on an empty or
  // error reply (no exception for those; a missing token and transport
  // errors raise).
  QString GetClientCheckout(const QString& pvOrderID, int CheckTime);
  // As GetClientCheckout for a recharge nonce; "null" is empty here.
  QString GetClientSupplement(const QString& pvOrderID);
  // Marks the order finished: the trimmed reply body whatever the status
  // (empty when all went well).
  QString FinishPayOrder(const TJsonValue& json);
};
