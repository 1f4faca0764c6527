// Consumption saves of a bill and the notices that follow a successful one:
// the surcharges of every reception the save touched, then the shop's room
// data.
#pragma once
#include <QString>
#include <QStringList>

#include "platform/variant.h"

class TConsumeRuleClient;

// The find type of the surcharge notice: the records named are receptions.
inline const QString GenerateSurchargeFindType = QStringLiteral("T_RECEIVE");
// The checkout engine's text before the server's message.
inline const QString ConsumeSaveErrorText = QStringLiteral("保存消费信息时有错误产生，请检查！");

struct TConsumeNotices {
  QString ShopID;                   // the room-data notice; empty sends none
  QStringList SurchargeReceiveIDs;  // one surcharge notice per id, in order, each id once
};

struct TConsumeSaveResult {
  bool Sent = false;  // false when the packet was Null and nothing went to the server
  int ErrorCount = 0;
  QString Message;
  // A notice that failed after the save had succeeded; the save stands.
  QString NoticeError;
  bool Ok() const { return ErrorCount == 0; }
};

// Sends the notices; answers the first failure's text, empty when all went.
QString SendConsumeNotices(TConsumeRuleClient& proxy, const TConsumeNotices& notices);

// Save of a save-all packet. A Null (or unassigned) packet is not sent and
// counts as a successful save. The notices go only after a success.
TConsumeSaveResult SaveConsume(TConsumeRuleClient& proxy, const Variant& allData, bool isSaveReceiveData,
                               const TConsumeNotices& notices = {});
// The same save as part of a checkout (SaveByCheckout, without receptions'
// data); a checkout sends no notices.
TConsumeSaveResult SaveConsumeByCheckout(TConsumeRuleClient& proxy, const Variant& allData);
// Delta save of consumption lines (SaveConsume), with the notices after it.
TConsumeSaveResult SaveConsumeDelta(TConsumeRuleClient& proxy, const Variant& delta,
                                    const TConsumeNotices& notices = {});

// After a consumption save whose answer the link lost: whether the server
// holds what it sent, read back by the bills its deltas touch: the lines'
// changes, or the technicians' when it changes no line (one transaction
// stores them all or none). False when the delta read tells nothing apart.
bool ConsumeDeltasHeld(const Variant& aLines, const Variant& aWorkers);
