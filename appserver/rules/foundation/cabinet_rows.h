// The lockers' registrations (T_CABINET) as their set-up window keeps them.
#pragma once
#include <QString>

#include "appserver/packet_service.h"
#include "platform/variant.h"

class TDatabase;

namespace Cabinets {

// The window's delta, in one transaction of its own, through the call's
// data services (which name its operator in the rows).
TApplyResult Save(TPacketService aPackets, const Variant& aDelta);
// One registration by id, inside the caller's write transaction; raises
// ESaveRefusal ("储物柜登记不存在!") when there is none.
void Delete(TDatabase& aDb, const QString& aID);

}  // namespace Cabinets
