/*
 * Sends consumption changes to the server and, after a success, the notices that depend on them.
 * The save functions share one pattern: a null packet is skipped and counts as saved, while a real
 * one starts from an error count of -1 that the server call has to replace. Failures of notices
 * are kept apart from the result of the save, so a caller can tell a lost notice from a lost save.
 */
#include "proxies/frontdesk/consume_save.h"

#include <QSet>
#include <exception>

#include "proxies/frontdesk/consume_rule_client.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/lost_answer.h"

namespace {

bool isNothing(const Variant& v) { return v.isEmptyOrNull(); }

void notifyOnSuccess(TConsumeRuleClient& proxy, TConsumeSaveResult& r, const TConsumeNotices& notices) {
  if (r.Ok()) r.NoticeError = SendConsumeNotices(proxy, notices);
}

}  // namespace

QString SendConsumeNotices(TConsumeRuleClient& proxy, const TConsumeNotices& notices) {
  // The save has been made when the notices go: a notice that fails must not
  // make it look failed (a second save would apply the changes twice).
  QString error;
  // Each call is guarded on its own, so one failing notice does not keep the later ones from being
  // tried. Only the first error text is kept.
  auto send = [&error](auto&& call) {
    try {
      call();
    } catch (const std::exception& e) {
      if (error.isEmpty()) error = QString::fromUtf8(e.what());
    }
  };
  QSet<QString> sent;
  for (const QString& id : notices.SurchargeReceiveIDs) {
    // Empty and repeated ids are passed over: "A", "", "A", "B" sends notices for A and B only.
    if (id.isEmpty() || sent.contains(id)) continue;
    sent.insert(id);
    send([&] { proxy.AsyncNotifyGenerateSurcharge(GenerateSurchargeFindType, id); });
  }
  if (!notices.ShopID.isEmpty()) send([&] { proxy.AsyncNotifyGenerateRoom(notices.ShopID); });
  return error;
}

TConsumeSaveResult SaveConsume(TConsumeRuleClient& proxy, const Variant& allData, bool isSaveReceiveData,
                               const TConsumeNotices& notices) {
  TConsumeSaveResult r;
  if (!isNothing(allData)) {
    r.Sent = true;
    // If the call does not set the count, -1 remains and Ok() answers false.
    r.ErrorCount = -1;
    proxy.Save(allData, r.ErrorCount, r.Message, isSaveReceiveData);
  }
  // This also runs when nothing was sent: the count is then still 0, so the notices go out even
  // for a null packet.
  notifyOnSuccess(proxy, r, notices);
  return r;
}

TConsumeSaveResult SaveConsumeByCheckout(TConsumeRuleClient& proxy, const Variant& allData) {
  TConsumeSaveResult r;
  if (isNothing(allData)) return r;
  r.Sent = true;
  r.ErrorCount = -1;
  proxy.SaveByCheckout(allData, r.ErrorCount, r.Message, false);
  return r;
}

TConsumeSaveResult SaveConsumeDelta(TConsumeRuleClient& proxy, const Variant& delta,
                                    const TConsumeNotices& notices) {
  TConsumeSaveResult r;
  if (!isNothing(delta)) {
    r.Sent = true;
    r.ErrorCount = -1;
    proxy.SaveConsume(delta, r.ErrorCount, r.Message);
  }
  notifyOnSuccess(proxy, r, notices);
  return r;
}

bool ConsumeDeltasHeld(const Variant& aLines, const Variant& aWorkers) {
  TConsumeRuleClient proxy;
  // The bills to read back are taken from the F_RECEIVEID texts of the delta itself.
  const auto bills = [](const Variant& delta) { return QuotedFilterList(LostAnswer::Texts(delta, "F_RECEIVEID")); };
  // Line changes take precedence: once they are present, the technicians' delta is not looked at,
  // since both were stored together or not at all.
  if (!aLines.isEmptyOrNull()) return LostAnswer::Holds([&] { return proxy.GetInReceiveID(bills(aLines)); }, aLines);
  return LostAnswer::Holds([&] { return proxy.GetConsumeWorkerInRecieveID(bills(aWorkers)); }, aWorkers);
}
