/*
 * Fills waiting line technicians automatically, from two sides. CheckNextWorkByWalkthrough starts
 * from a technician who has become free and goes through the slots the server offers for him;
 * AutoNextWorkByReceive starts from the first suitable bill and looks for a technician for each of
 * its slots. Both refresh the shop's queue parameters before copying them, turn the server rows
 * into TSlot values and hand each match to Assign. Assign reads the slot again, saves it with the
 * statistics, and only then announces and logs. After the slots have been worked through, each
 * entry point calls UpdateState.
 */
#include "rotation/dispatch/walkthrough_dispatch.h"

#include <vector>

#include "checkout/wexo_log_analysis.h"
#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/smart_dispatch_rules.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace DispatchData;

namespace {
namespace walk {

// The operator of automatic operations when nobody is logged in.
const QString DeviceOperator = QStringLiteral("沐铃匣");

// One waiting line technician as the server lists it.
struct TSlot {
  // Word is the row's F_WORKERID: while the slot is unfilled it holds the sex asked for, or 随意, in
  // place of a technician.
  QString ID, ReceiveID, HeadShipID, GoodsID, Word, RoomID, RoomShowID, ItemName;
  double Amount = 0;
  int Level = 0, GoodsTrait = 0, IsStop = 0;
};

// Copies the rows into plain values, so the loops over them do not depend on a dataset's cursor or
// filter.
std::vector<TSlot> Slots(TClientDataSet& rows) {
  std::vector<TSlot> out;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    TSlot s;
    s.ID = Text(&rows, QStringLiteral("F_CONSUMEWORKERID"));
    s.ReceiveID = Text(&rows, QStringLiteral("F_RECEIVEID"));
    s.HeadShipID = Text(&rows, QStringLiteral("F_HEADSHIPID"));
    s.GoodsID = Text(&rows, QStringLiteral("F_GOODSID"));
    s.Word = Text(&rows, QStringLiteral("F_WORKERID"));
    s.RoomID = Text(&rows, QStringLiteral("F_ROOMID"));
    s.RoomShowID = Text(&rows, QStringLiteral("F_ROOMSHOWID"));
    s.ItemName = Text(&rows, QStringLiteral("F_NAME"));
    s.Amount = Number(&rows, QStringLiteral("F_AMOUNT"));
    s.Level = Int(&rows, QStringLiteral("F_HEADSHIPLEVEL"));
    s.GoodsTrait = Int(&rows, QStringLiteral("F_GOODSHEADSHIPTRAIT"));
    s.IsStop = Int(&rows, QStringLiteral("F_ISSTOPWALKTHROUGH"));
    out.push_back(s);
  }
  return out;
}

// A filter left on one of the shared lists would hide rows from the lookups that follow. It is
// removed for good, not restored afterwards.
void ClearFilter(TClientDataSet* d) {
  if (!d) return;
  d->SetFilter(QString());
  d->SetFiltered(false);
}

// The technician of the list by archive id; false when he is not in it.
struct TTechnician {
  QString Sex, HeadShipID, Number;
  int Trait = 0;
};
// Number is filled even when the result is false, falling back to the archive id, so callers may
// ignore the result when they just need something to show. The other fields are then empty or 0.
bool FindTechnician(TClientDataSet* workers, const QString& archive, TTechnician& out) {
  out = TTechnician();
  out.Number = GetWorkerIDByArchivesID(archive);
  if (out.Number.isEmpty()) out.Number = archive;
  if (!IsOpen(workers) || !FindAll(workers, QStringLiteral("F_ARCHIVESID"), archive)) return false;
  out.Sex = Text(workers, QStringLiteral("F_SEX"));
  out.HeadShipID = Text(workers, QStringLiteral("F_HEADSHIPID"));
  out.Trait = Int(workers, QStringLiteral("F_HEADSHIPTRAIT"));
  return true;
}

// The switch has to be on and the F_HEADSHIPID has to be in either of the two lists; with the
// switch off the lists do not matter.
bool SingleTitleRoom(const TShopWorkerQueueParameter& p, const QString& headShip) {
  return p.IsRoomSingleHeadShip && (RotationCodes::InCommaList(p.WorkerOnlyOneHeadShipIds, headShip) ||
                                    RotationCodes::InCommaList(p.RoomSingleHeadShip, headShip));
}

void AddLine(QString& log, const QString& line) {
  if (!log.isEmpty()) log += QStringLiteral("\r\n");
  log += line;
}

// The datasets every assignment is given.
struct TLists {
  TClientDataSet *Goods, *Workers, *Mixed, *Rooms, *HeadShips;
};

// Kind starts as Failed, so the way out after a refused save only has to add the message.
struct TAssignResult {
  enum TKind { Assigned, Filled, Failed };
  TKind Kind = Failed;
  QString Filler;   // Filled: who holds the row now
  QString Message;  // Failed: the server's text
  QString ClockKind;
};

// Writes aChosen into the slot and saves; after the save marks, announces
// and logs. A slot filled meanwhile is left as it is.
TAssignResult Assign(const QString& shop, const QString& chosen, const TSlot& slot, const TLists& lists,
                     QString& oLog) {
  TAssignResult r;
  // A copy of the parameters that the entry points refreshed at their start; Assign does not
  // refresh them itself.
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  TConsumeRuleClient consumes;
  TClientDataSet row(QStringLiteral("cdsConsumeWorker")), line(QStringLiteral("cdsConsume")), stats, history, virtuals;
  // The slot list was read before the loop began, and earlier rounds or other users may have
  // changed the row since. The fresh copy decides whether it can still be filled.
  row.SetData(consumes.GetConsumeWorkerByAutoID(slot.ID));
  row.First();
  if (row.Eof() || !RotationCodes::IsUnfilledSlot(Text(&row, QStringLiteral("F_WORKERID")))) {
    r.Kind = TAssignResult::Filled;
    // A row that no longer exists is reported as Filled with an empty Filler. Both callers then go
    // on to the next slot.
    r.Filler = row.Eof() ? QString() : Text(&row, QStringLiteral("F_WORKERID"));
    return r;
  }
  line.SetData(consumes.GetConsumeByAutoID(Text(&row, QStringLiteral("F_CONSUMEID"))));
  line.First();
  const QString number = GetWorkerIDByArchivesID(chosen).isEmpty() ? chosen : GetWorkerIDByArchivesID(chosen);
  const QString bill = Text(&row, QStringLiteral("F_RECEIVEID"));
  if (!line.Eof()) {
    line.Edit();
    // Must come before the row is edited, since the word to replace is read from F_WORKERID. Here
    // the bare word is exchanged for the job number, so with 女 in the text and technician 18 the
    // first 女 becomes 18 and everything around it stays.
    Set(&line, QStringLiteral("F_WORKERDEDUCT"),
        TSmartDispatch::ReplacePart(Text(&line, QStringLiteral("F_WORKERDEDUCT")), Text(&row, QStringLiteral("F_WORKERID")),
                                    number));
    line.Post();
  }
  row.Edit();
  Set(&row, QStringLiteral("F_WORKERID"), chosen);
  row.Post();
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(virtuals);
  TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(shop, DeviceOperator, &line, &row, &stats, &history, lists.Goods,
                                                          &virtuals, lists.Mixed, lists.HeadShips, false);
  // The clock messages wait for the save; a slot word is told nothing.
  std::vector<TWorkerClockMessage> messages = TWorkerQueueStatisticsRule::TakePendingClockMessages();
  std::erase_if(messages, [](const TWorkerClockMessage& m) { return RotationCodes::IsUnfilledSlot(m.WorkerID); });
  const Variant packet = BuildSaveAllPacket({{QStringLiteral("T_CONSUME"), &line},
                                             {QStringLiteral("T_CONSUMEWORKER"), &row},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS"), &stats},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS_H"), &history},
                                             {QStringLiteral("T_VIRTUALSTATISTICS"), &virtuals}});
  TConsumeNotices notices;
  notices.ShopID = shop;
  notices.SurchargeReceiveIDs = {bill};
  const TConsumeSaveResult saved = SaveConsume(consumes, packet, true, notices);
  // Leaves before any mark, announcement or log, so nobody is sent to a room for a dispatch that
  // was not stored. The clock messages taken above are dropped with the local vector.
  if (!saved.Ok()) {
    r.Message = saved.Message;
    return r;
  }
  r.Kind = TAssignResult::Assigned;
  for (const TWorkerClockMessage& m : messages) TWorkerQueueStatisticsRule::SendClockMessage(m);
  CheckSpecialSwitchOff(slot.RoomID);
  TWorkerQueueRuleClient().MarkWorkStateyWorkerId(shop, chosen);
  r.ClockKind = Int(&row, QStringLiteral("F_ISNAMED")) == 1 ? QStringLiteral("点钟") : QStringLiteral("排钟");

  // Announcements.
  TWexoService::PlayVoice(SpeakOption.NormalGoods, number, slot.RoomShowID, r.ClockKind, slot.GoodsID, true);
  TWexoService::SendCleanWater(&stats, slot.RoomID, QStringLiteral("自动预排"));
  TField* entered = row.FindField(QStringLiteral("F_ENTERDATETIME"));
  // The 'g' format with 15 digits drops trailing zeros: an amount of 2.0 is written as "*2" and
  // 1.5 as "*1.5". The entry time is left empty when the field is absent or null.
  TWorkerQueueStatisticsRule::SendClockMessage(
      {chosen, slot.RoomID, slot.ItemName + u'*' + QString::number(slot.Amount, 'g', 15),
       QStringLiteral("自动预排-") + r.ClockKind,
       entered && !entered->IsNull() ? entered->AsDateTime().toDateTimeString() : QString()});

  // The log: the room as it is spoken, the job number as the log shows it.
  QString room = slot.RoomShowID;
  // F_HOMOPHONY replaces the shown room only when it has text; otherwise the room keeps its
  // F_SHOWID.
  if (IsOpen(lists.Rooms) && FindAll(lists.Rooms, QStringLiteral("F_SHOWID"), slot.RoomShowID)) {
    const QString homophony = Text(lists.Rooms, QStringLiteral("F_HOMOPHONY")).trimmed();
    if (!homophony.isEmpty()) room = homophony;
  }
  // Shorten first, convert afterwards: the length counts characters of the job number, which
  // ProcessNumber may change.
  QString job = TWalkthroughDispatch::LogJobNumber(number, p.WorkerIDDefaultLength);
  if (SpeakOption.rbRoomChinese) room = TWexoService::ProcessNumber(room);
  if (SpeakOption.rbWorkerIDChinese) job = TWexoService::ProcessNumber(job);
  // The arg call with several strings replaces the markers in one pass, so a percent sign with a
  // digit inside an item name is not taken for another marker.
  AddLine(oLog, QStringLiteral("【技师:") + job + QStringLiteral("】  自动预排:") +
                    QStringLiteral("请%1号到%2房间%3做%4").arg(job, room, r.ClockKind, slot.ItemName));
  if (SystemParameter.IsDataUpLoad) {
    TWexoLogAnalysis log;
    log.SetOperating(QStringLiteral("【自动预排】"));
    // The log names the logged-in user where there is one, whereas the statistics above are booked
    // under DeviceOperator in either case.
    log.SetUserName(LoginUserName.isEmpty() ? DeviceOperator : LoginUserName);
    log.SetcdsReceive(Variant::Null(), bill);
    log.AnalyseLog(packet, {QStringLiteral("T_CONSUME"), QStringLiteral("T_CONSUMEWORKER")});
  }
  return r;
}

}  // namespace walk
}  // namespace

// Keeps the last aLength characters: with 3, "10025" becomes "025" and "25" stays whole. A length
// of 0 or less switches the shortening off.
QString TWalkthroughDispatch::LogJobNumber(const QString& aJobNumber, int aLength) {
  return aLength > 0 && aJobNumber.size() > aLength ? aJobNumber.right(aLength) : aJobNumber;
}

// Returns false only when a save fails; finding nothing to do is true with an empty oShowMessage.
// oShowMessage is meant for the freed technician, while oLogMessage collects a line for each
// assignment, including those of other technicians.
bool TWalkthroughDispatch::CheckNextWorkByWalkthrough(const QString& pvWorkerSysId, QString& oShowMessage,
                                                      QString& oLogMessage, TClientDataSet* pvVGoods,
                                                      TClientDataSet* pvWorkerNameList, TClientDataSet* pvHeadShipMixed,
                                                      TClientDataSet* pvRoom, TClientDataSet* pvHeadShip) {
  using namespace walk;
  oShowMessage.clear();
  oLogMessage.clear();
  bool result = true;
  for (TClientDataSet* d : {pvVGoods, pvWorkerNameList, pvHeadShipMixed, pvRoom}) ClearFilter(d);
  const QString shop = CurrentShopID;
  TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(shop);
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  if (!p.IsUseWalkthrough || !p.IsAutoRedeploymentWalkthrough) return true;

  TWorkerQueueRuleClient queue;
  // The pause is read first but acted on only after UpdateWorkerByDate, so that call is made for a
  // paused shop too. The state is read after it, once, and is not refreshed during the loop.
  const bool paused = queue.GetIsAutoDDispatch(shop);
  queue.UpdateWorkerByDate(RoutineNow().FormatDateTime(QStringLiteral("hh:nn:ss")), shop);
  const QString state = queue.GetWorkerStateById(shop, pvWorkerSysId);
  if (paused) return true;

  TTechnician freed;
  FindTechnician(pvWorkerNameList, pvWorkerSysId, freed);
  const QString freeNumber = freed.Number;
  const bool singleRoom = SingleTitleRoom(p, freed.HeadShipID);
  const bool roomTitle = p.IsRoomSingleHeadShip && RotationCodes::InCommaList(p.RoomSingleHeadShip, freed.HeadShipID);
  // The first matching rule decides the query type: a single-title room gives 3, the one-by-one
  // list 4, dispatch by worker index 2, and otherwise it is 1. Types 3 and 2 send 0 for the
  // traits; a technician with trait 6 under type 1 or 4 sends 6.
  QString getType = QStringLiteral("1");
  int traits = freed.Trait;
  if (singleRoom) {
    getType = QStringLiteral("3");
    traits = 0;
  } else if (RotationCodes::InCommaList(p.WorkerQueueOneByOneHeadShipId, freed.HeadShipID)) {
    getType = QStringLiteral("4");
  } else if (p.IsWalkthroughByWorkerIndex) {
    getType = QStringLiteral("2");
    traits = 0;
  }
  TClientDataSet candidates;
  candidates.SetData(TConsumeRuleClient().GetWalkthroughByWorkerId(shop, pvWorkerSysId, freed.Sex,
                                                                           QStringLiteral("随意"), getType, traits));
  const std::vector<TSlot> waiting = Slots(candidates);

  const TLists lists{pvVGoods, pvWorkerNameList, pvHeadShipMixed, pvRoom, pvHeadShip};
  QStringList handled;
  QString lastRoom = waiting.empty() ? QString() : waiting.front().RoomID;
  bool oneTaken = false, ownSeen = false, otherTaken = false;
  QString chosen, sex = freed.Sex;
  int marks = 0;
  for (const TSlot& slot : waiting) {
    if (singleRoom) {
      // The slot qualifies through its F_HEADSHIPID being in the room list or through its word
      // matching the sex; it is skipped only if both fail.
      if (!RotationCodes::InCommaList(p.RoomSingleHeadShip, slot.HeadShipID) && slot.Word != sex) continue;
      chosen = pvWorkerSysId;
    } else if (!(roomTitle && oneTaken && slot.RoomID == lastRoom)) {
      // A job title whose slot this run has dealt with is not offered again.
      if (handled.contains(slot.HeadShipID)) continue;
      if (p.IsWalkthroughByWorkerIndex) {
        if (RotationCodes::InCommaList(p.StopAutoDispatchHeadShipIds, slot.HeadShipID)) continue;
        // marks is a set of bits taken from the goods, joined by the bits of the slot's level when
        // the queue goes by level. Goods that are not found give 0, which asks for nothing.
        marks = LookupText(pvVGoods, QStringLiteral("F_ID"), slot.GoodsID, QStringLiteral("F_HEADSHIPTRAIT")).toInt();
        if (p.IsWorkerQueueByLevel) marks |= slot.Level;
        chosen.clear();
        if (p.WorkerQueueType == 1 && p.IsAllowAdvanceByWorking) {
          TClientDataSet normal;
          normal.SetData(queue.GetVByNormalByShopIDByHeadShip(shop, slot.HeadShipID));
          for (normal.First(); !normal.Eof(); normal.Next()) {
            if (slot.Word != QStringLiteral("随意") && Text(&normal, QStringLiteral("F_SEX")) != slot.Word) continue;
            const QString id = Text(&normal, QStringLiteral("F_WORKERID"));
            TTechnician t;
            FindTechnician(pvWorkerNameList, id, t);
            // All the wanted bits must be present: with marks 5, a trait of 7 fits and a trait of
            // 4 does not. A technician missing from the list has trait 0 and so fits only when
            // marks is below 1.
            if (marks < 1 || (t.Trait & marks) == marks) {
              chosen = id;
              break;
            }
          }
        } else {
          chosen = queue.GetFirstWorkerByHeadShip(slot.ReceiveID, shop, slot.HeadShipID,
                                                  roomTitle ? QStringLiteral("随意") : slot.Word, marks);
        }
      } else {
        // Without dispatch by worker index, the freed technician himself is the candidate for the
        // slot.
        chosen = pvWorkerSysId;
      }
      oneTaken = true;
      lastRoom = slot.RoomID;
    }
    // Lets at most one slot of another F_HEADSHIPID be tried, and only if none of his own came
    // earlier. For a technician of H1, the order H2, H2 tries the first and ends the loop at the
    // second; the order H1, H2 passes over H2.
    if (singleRoom) {
      if (freed.HeadShipID == slot.HeadShipID) {
        ownSeen = true;
      } else {
        if (otherTaken) break;
        if (ownSeen || slot.Word != sex) continue;
        otherTaken = true;
      }
    }
    // These states rule out the freed technician alone. The loop goes on, because a later slot may
    // go to somebody else.
    if (chosen == pvWorkerSysId &&
        (state == QStringLiteral("6") || state == QStringLiteral("4") || state == QStringLiteral("3")))
      continue;
    if (chosen.isEmpty()) {
      // Finding nobody for special marks or for another sex says little about the title's other
      // slots, so only this one is skipped. A slot without marks that asks for the current sex
      // closes the whole title for this run.
      if (marks > 0 || slot.Word != sex) continue;
      handled << slot.HeadShipID;
      continue;
    }
    TTechnician taker;
    // From here on sex belongs to the technician chosen last, not necessarily to the freed one,
    // and the comparisons in later rounds use it. If he is not in the list, the previous value
    // stays.
    if (FindTechnician(pvWorkerNameList, chosen, taker)) sex = taker.Sex;
    const TAssignResult done = Assign(shop, chosen, slot, lists, oLogMessage);
    if (done.Kind == TAssignResult::Filled) {
      // The freed technician already holds this slot, so his title counts as dealt with.
      if (done.Filler == pvWorkerSysId) handled << slot.HeadShipID;
      continue;
    }
    // A failed save ends the run, and slots saved in earlier rounds stay saved. The message
    // replaces any success text set before it.
    if (done.Kind == TAssignResult::Failed) {
      result = false;
      oShowMessage = QStringLiteral("【技师:") + freeNumber + QStringLiteral("】  技师预排-失败:保存数据失败");
      AddLine(oLogMessage, oShowMessage + u' ' + done.Message);
      break;
    }
    if (chosen == pvWorkerSysId) {
      handled << slot.HeadShipID;
      // Only his first slot is spoken to the technician; later ones reach the log but do not
      // overwrite the text.
      if (oShowMessage.isEmpty())
        oShowMessage = TWorkerQueueStatisticsRule::SpeechForm(
            QStringLiteral("下钟成功, 请您到%1房间%2做%3")
                .arg(TWorkerQueueStatisticsRule::SpeechForm(slot.RoomShowID), done.ClockKind, slot.ItemName));
    }
  }
  queue.UpdateState(shop);
  return result;
}

// Appends to oLogMessage without clearing it, so lines the caller already has are kept. There is
// no return value; a failed save shows up only as a log line.
void TWalkthroughDispatch::AutoNextWorkByReceive(QString& oLogMessage, TClientDataSet* pvVGoods,
                                                 TClientDataSet* pvWorkerNameList, TClientDataSet* pvHeadShipMixed,
                                                 TClientDataSet* pvRoom, TClientDataSet* pvHeadShip) {
  using namespace walk;
  for (TClientDataSet* d : {pvVGoods, pvWorkerNameList, pvHeadShipMixed, pvRoom}) ClearFilter(d);
  const QString shop = CurrentShopID;
  TWorkerQueueStatisticsRule::UpdateWorkerQueueParameter(shop);
  const TShopWorkerQueueParameter p = ShopParameterCopy();
  TClientDataSet rows;
  rows.SetData(TConsumeRuleClient().GetAllNotStartConsumeByShop(shop));
  const std::vector<TSlot> all = Slots(rows);
  // The first bill that keeps a row: job titles out of automatic dispatch
  // and held-back rows are left out.
  std::vector<TSlot> kept;
  // The inner loop consumes one whole bill, which relies on the server listing a bill's rows
  // together. If bill A keeps no row the scan moves on to B; once B has kept one, the rest of B is
  // still read and then the scan stops.
  for (size_t i = 0; i < all.size() && kept.empty();) {
    const QString bill = all[i].ReceiveID;
    for (; i < all.size() && all[i].ReceiveID == bill; ++i)
      if (!RotationCodes::InCommaList(p.StopAutoDispatchHeadShipIds, all[i].HeadShipID) && all[i].IsStop != 1)
        kept.push_back(all[i]);
  }
  // Runs after the bill has been picked. If all its kept rows already have technicians, the method
  // ends here and does not move on to a later bill.
  std::erase_if(kept, [](const TSlot& s) { return !RotationCodes::IsUnfilledSlot(s.Word); });
  if (kept.empty()) return;

  TWorkerQueueRuleClient queue;
  TConsumeRuleClient consumes;
  queue.UpdateWorkerByDate(RoutineNow().FormatDateTime(QStringLiteral("hh:nn:ss")), shop);
  const TLists lists{pvVGoods, pvWorkerNameList, pvHeadShipMixed, pvRoom, pvHeadShip};
  for (const TSlot& slot : kept) {
    QString chosen;
    if (SingleTitleRoom(p, slot.HeadShipID)) {
      chosen = consumes.GetSingleWorkerByRoomId(slot.RoomID, slot.HeadShipID);
      // The room's own technician comes first. With none, or with just a slot word in return, the
      // queue is asked for the first one of any sex; outside such rooms the slot's word is passed
      // on instead.
      if (chosen.isEmpty() || RotationCodes::IsUnfilledSlot(chosen))
        chosen = queue.GetFirstWorkerByHeadShip(slot.ReceiveID, shop, slot.HeadShipID, QStringLiteral("随意"),
                                                slot.GoodsTrait);
    } else {
      chosen = queue.GetFirstWorkerByHeadShip(slot.ReceiveID, shop, slot.HeadShipID, slot.Word, slot.GoodsTrait);
    }
    // The slot stays waiting and the next one gets its turn.
    if (chosen.isEmpty()) continue;
    const TAssignResult done = Assign(shop, chosen, slot, lists, oLogMessage);
    // A slot filled meanwhile is simply passed over, but a failed save ends the run.
    if (done.Kind == TAssignResult::Failed) {
      AddLine(oLogMessage, QStringLiteral("自动预排-失败:保存数据失败 ") + done.Message);
      break;
    }
  }
  // Also reached after a failed save, since earlier slots may already have been assigned.
  queue.UpdateState(shop);
}
