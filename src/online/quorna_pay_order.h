// TQuornaPayOrder: the cloud member service's pay orders, as far as the
// card payment dialog asks them: which member confirmed a bill's pay order
// on the phone.
#pragma once
#include <QString>

#include "online/quorna_base.h"

class TQuornaPayOrder : public TQuornaBase {
 public:
  // The member id, or ids joined by ",", that confirmed the order within
  // CheckTime; "null" when the reply names none, empty on an empty or
  // error reply (no exception for those; a missing token and transport
  // errors raise).
  QString GetClientCheckout(const QString& pvOrderID, int CheckTime);
};
