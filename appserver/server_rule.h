// TServerRule: base of the server's rule classes (TConsumeRule, ...). One
// object serves one call; through its context it reaches this thread's
// database connection, the data services and the callback channels.
#pragma once
#include <QString>

#include "appserver/packet_service.h"

class TDatabase;
class TCallbackHub;

struct TRuleContext {
  TDatabase& db;
  TCallbackHub& hub;
  QString channelName;  // the system's callback channel, "LZDLAChannel"
  QString user;         // the DataSnap user of the call
};

class TServerRule {
 public:
  explicit TServerRule(TRuleContext& context) : FContext(context) {}
  virtual ~TServerRule() = default;

 protected:
  TDatabase& Db() { return FContext.db; }
  TPacketService Packets() { return TPacketService(FContext.db); }
  TRuleContext& Context() { return FContext; }
  // Sends the text to every workstation registered on the system's
  // channel ("1": rooms changed, "2": base data and parameters changed);
  // the number of callbacks reached.
  int BroadcastToChannel(const QString& message);

 private:
  TRuleContext& FContext;
};
