/*
 * Passes a delta that has rows to a packet service made for the call.
 */
#include "appserver/rules/delta_rows.h"

#include "appserver/packet_service.h"
#include "platform/data_packet.h"

void Apply(TDatabase& aDb, const QString& aTable, const TDataPacket& aDelta) {
  if (!aDelta.Rows.empty()) TPacketService(aDb).ApplyDelta(aTable, aDelta);
}
