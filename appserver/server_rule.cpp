#include "appserver/server_rule.h"

#include <QJsonValue>

#include "appserver/callback_hub.h"

int TServerRule::BroadcastToChannel(const QString& message) {
  return FContext.hub.Broadcast(FContext.channelName, QJsonValue(message));
}
