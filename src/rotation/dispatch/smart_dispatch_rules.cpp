/*
 * Puts technicians into lines that wait for one, working on datasets and not on a window. LoadData
 * and LoadWorkerQueue take in the waiting lines and a copy of the queue; Enter then runs Check on
 * the current list row and records an accepted technician in the selection. Save reads the typed
 * numbers back from the list, not from the selection, fetches the affected rows from the server
 * and stores them with the statistics in one packet. Clock messages, voice and logs follow once
 * that save has succeeded.
 */
#include "rotation/dispatch/smart_dispatch_rules.h"

#include <map>

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/common_routines.h"
#include "checkout/wexo_log_analysis.h"
#include "foundation/system_parameter.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/consume_save.h"
#include "proxies/members/save_all_packet.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/dispatch/dispatch_save.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace DispatchData;

namespace {

// F_WORKERID means different things by dataset: a typed job number in FList, an archive id in the
// queue, the selection and the saved rows, and a sex word in a row that still waits. Translate
// through FWorkers before comparing across them.
const QString SmartFWorker = QStringLiteral("F_WORKERID");
const QString FCW = QStringLiteral("F_CONSUMEWORKERID");
const QString SmartFHeadShip = QStringLiteral("F_HEADSHIPID");
const QString SmartFSex = QStringLiteral("F_SEX");

}  // namespace

// Both pointers are kept and not owned, so the datasets must outlive this object. A null selection
// is tolerated here and in Check, but Enter writes to it and needs a real one.
TSmartDispatch::TSmartDispatch(TClientDataSet* workers, TClientDataSet* selection)
    : FWorkers(workers),
      FSelection(selection),
      FList(std::make_unique<TClientDataSet>(QStringLiteral("cdsDispatchWorker"))),
      FQueue(std::make_unique<TClientDataSet>(QStringLiteral("cdsVWorkerQueue"))) {
  if (FSelection) Dispatch::EnsureSelectionStructure(*FSelection);
}

// Defined here because the header only forward-declares TClientDataSet, and unique_ptr needs the
// complete type to delete it.
TSmartDispatch::~TSmartDispatch() = default;

void TSmartDispatch::LoadData(const Variant& packet, bool walkthrough) {
  FList->SetData(packet);
  // The job-number column starts empty: it holds only what is typed.
  for (FList->First(); !FList->Eof(); FList->Next()) {
    if (Text(FList.get(), SmartFWorker).isEmpty()) continue;
    FList->Edit();
    FList->FieldByName(SmartFWorker)->Clear();
    FList->Post();
  }
  // Makes the emptied column part of the base data, so that clearing it does not count as a
  // pending change.
  FList->MergeChangeLog();
  const QString order = walkthrough ? QStringLiteral("F_WALKTHROUGHINDEX") : QStringLiteral("F_ENTERDATETIME");
  // If the packet lacks the order field, the rows stay in the order in which they arrived.
  if (FList->FindField(order)) FList->SetIndexFieldNames(order);
  FList->First();
}

// Works on the local copy alone: with stopOnOverTime, state 5 is rewritten to 3 there and nothing
// is sent to the server. Without it the states stay as delivered.
void TSmartDispatch::LoadWorkerQueue(const Variant& packet, bool stopOnOverTime) {
  FQueue->SetData(packet);
  FQueue->SetFiltered(false);
  if (!stopOnOverTime) return;
  for (FQueue->First(); !FQueue->Eof(); FQueue->Next()) {
    if (Int(FQueue.get(), QStringLiteral("F_WORKERSTATE")) != 5) continue;
    FQueue->Edit();
    SetInt(FQueue.get(), QStringLiteral("F_WORKERSTATE"), 3);
    FQueue->Post();
  }
  FQueue->MergeChangeLog();
}

// Judges the number against the current row of FList, so the caller must have the cursor on the
// right line. An unknown number returns at once with Known false and no warnings. FList does not
// move, but the queue and the selection lose their filters and their positions.
TSmartDispatchCheck TSmartDispatch::Check(const QString& job) {
  TSmartDispatchCheck c;
  TClientDataSet* row = FList.get();
  const QString rowSex = Text(row, SmartFSex), headShip = Text(row, SmartFHeadShip), cw = Text(row, FCW);
  c.ArchiveID = LookupText(FWorkers, QStringLiteral("F_ID"), job, QStringLiteral("F_ARCHIVESID"));
  if (c.ArchiveID.isEmpty()) return c;
  c.Known = true;
  c.Sex = LookupText(FWorkers, QStringLiteral("F_ID"), job, SmartFSex);
  // "随意" asks for no sex.
  if (!rowSex.isEmpty() && rowSex != Dispatch::AnySex && rowSex != c.Sex) c.Warnings << QStringLiteral(u"性别不符合");
  // Queue rows and the selection hold archive ids, never the typed number.
  TClientDataSet* q = FQueue.get();
  q->SetFiltered(false);
  bool inHeadShip = false;
  int state = 0;
  bool hasQueueRow = false;
  for (q->First(); !q->Eof(); q->Next()) {
    if (Text(q, SmartFWorker) != c.ArchiveID) continue;
    const bool same = Text(q, SmartFHeadShip) == headShip;
    // A technician can have several queue rows. The first one gives a provisional state, and a row
    // of the line's own F_HEADSHIPID overrides it. With rows H1 in state 1 and H2 in state 3, a
    // line for H2 reads 3 and a line for H1 reads 1.
    if (!hasQueueRow || same) state = Int(q, QStringLiteral("F_WORKERSTATE"));
    hasQueueRow = true;
    inHeadShip = inHeadShip || same;
  }
  if (!inHeadShip) c.Warnings << QStringLiteral(u"职务不符合");
  bool selected = false;
  if (IsOpen(FSelection)) {
    FSelection->SetFiltered(false);
    // The row of this same line technician is left out, so typing the same number again on its
    // line is not reported as a double booking.
    for (FSelection->First(); !FSelection->Eof() && !selected; FSelection->Next())
      selected = Text(FSelection, SmartFWorker) == c.ArchiveID && Text(FSelection, FCW) != cw;
  }
  // One warning serves both causes. A technician without a queue row is not called busy here; he
  // has already received the warning about F_HEADSHIPID.
  if (selected || (hasQueueRow && state != 1)) c.Warnings << QStringLiteral(u"该员工已在上钟或待上钟状态");
  return c;
}

// A blank entry counts as accepted and changes neither the list nor the selection. A refused one
// empties the typed number in the row and leaves the selection as it was.
bool TSmartDispatch::Enter(const QString& job) {
  if (job.trimmed().isEmpty()) return true;
  TClientDataSet* row = FList.get();
  auto reject = [&] {
    row->Edit();
    if (TField* f = row->FindField(SmartFWorker)) f->Clear();
    row->Post();
    return false;
  };
  const TSmartDispatchCheck c = Check(job.trimmed());
  if (!c.Known) {
    ReceptionInfo(QStringLiteral(u"您输入的[") + job.trimmed() + QStringLiteral(u"]员工编号不存在，请检查！"));
    return reject();
  }
  // The second button, No, is the default, and any answer but Yes refuses the number, so a stray
  // Enter key does not override a warning.
  if (!c.Warnings.isEmpty() &&
      AppMessageBox(c.Warnings.join(u'\r') + u'\r' + QStringLiteral(u"是否继续？"), AppCaption,
                    MB::YESNO | MB::ICONWARNING | MB::DEFBUTTON2) != ID::YES)
    return reject();
  row->Edit();
  Set(row, SmartFWorker, job.trimmed());
  row->Post();
  // The sex asked for by the line is kept, even when it is 随意; the technician's own is used only
  // when the row names none.
  const QString sex = Text(row, SmartFSex).isEmpty() ? c.Sex : Text(row, SmartFSex);
  const QString cw = Text(row, FCW);
  FSelection->SetFiltered(false);
  // The selection is keyed by line technician, so a second number typed on the same line replaces
  // the first instead of adding a row.
  if (Find(FSelection, FCW, cw)) {
    FSelection->Edit();
    Set(FSelection, SmartFWorker, c.ArchiveID);
    Set(FSelection, SmartFSex, sex);
    FSelection->Post();
  } else {
    // Values go in by position, so their order has to match the fields that
    // EnsureSelectionStructure sets up.
    FSelection->AppendRecord({Variant(c.ArchiveID), Variant(Text(row, SmartFHeadShip)), Variant(sex), Variant(cw), Variant(0),
                              Variant(1)});
  }
  return true;
}

// Rebuilds out from nothing; a closed source leaves it open with its fields and no rows. The
// source's filter is lifted for the scan and put back afterwards, but its cursor stays where the
// scan stopped. Those two restoring calls must be reached on any new way out of the loop.
void TSmartDispatch::BuildWaitingList(TClientDataSet& source, const std::function<bool(TClientDataSet&)>& keep, int limit,
                                      TClientDataSet& out) {
  out.Close();
  out.FieldDefs().Clear();
  for (const char* f : {"F_ID", "F_CONSUMEWORKERID", "F_NAME", "F_HANDBRANDID", "F_ROOMID", "F_WORKERID", "f_headshipname",
                        "F_SEX", "F_HEADSHIPID", "F_GOODSID"})
    out.FieldDefs().Add(QLatin1String(f), ftString, 100);
  out.FieldDefs().Add(QStringLiteral("F_ISNAMED"), ftInteger);
  out.FieldDefs().Add(QStringLiteral("F_WALKTHROUGHINDEX"), ftInteger);
  out.FieldDefs().Add(QStringLiteral("F_ENTERDATETIME"), ftDateTime);
  out.CreateDataSet();
  if (!IsOpen(&source)) return;
  const QString filter = source.Filter();
  const bool filtered = source.Filtered();
  source.SetFiltered(false);
  int n = 0;
  for (source.First(); !source.Eof() && n < limit; source.Next()) {
    const QString word = Text(&source, SmartFWorker);
    // Rows that already hold a technician are passed over, and an empty keep accepts the rest. The
    // limit counts accepted rows only: with a limit of 10, skipped rows use up none of it.
    if (!Dispatch::IsSexWord(word) || (keep && !keep(source))) continue;
    ++n;
    out.Append();
    for (const char* f : {"F_ID", "F_CONSUMEWORKERID", "F_NAME", "F_HANDBRANDID", "F_ROOMID", "F_HEADSHIPID", "F_GOODSID"})
      Set(&out, QLatin1String(f), Text(&source, QLatin1String(f)));
    // The word moves to F_SEX and F_WORKERID is left unset, since that column is where the job
    // number will be typed.
    Set(&out, SmartFSex, word);
    Set(&out, QStringLiteral("f_headshipname"),
        CdsDSSM ? LookupText(CdsDSSM->cdsHeadShip(), QStringLiteral("F_ID"), Text(&source, SmartFHeadShip), QStringLiteral("F_NAME"))
                : QString());
    SetInt(&out, QStringLiteral("F_ISNAMED"), Int(&source, QStringLiteral("F_ISNAMED")));
    SetInt(&out, QStringLiteral("F_WALKTHROUGHINDEX"), Int(&source, QStringLiteral("F_WALKTHROUGHINDEX")));
    // The technician's own entry time is preferred and the line's is the fallback. The first one
    // that has a value wins; with neither, the field stays null. LoadData sorts by it when
    // walkthrough order is off.
    for (const char* f : {"F_WORKERENTERDATETIME", "F_ENTERDATETIME"})
      if (TField* t = source.FindField(QLatin1String(f)); t && !t->IsNull()) {
        out.FieldByName(QStringLiteral("F_ENTERDATETIME"))->SetAsDateTime(t->AsDateTime());
        break;
      }
    out.Post();
  }
  out.MergeChangeLog();
  source.SetFilter(filter);
  source.SetFiltered(filtered);
}

QString TSmartDispatch::ReplacePart(const QString& text, const QString& oldPart, const QString& newPart) {
  const int at = text.indexOf(oldPart, 0, Qt::CaseInsensitive);
  // An empty oldPart would be found at position 0 and newPart would be inserted at the front,
  // hence the second test. For "A1;a1" with "a1" replaced by "B2" the result is "B2;a1": the first
  // match goes, whatever its case.
  if (at < 0 || oldPart.isEmpty()) return text;
  QString out = text;
  out.replace(at, oldPart.size(), newPart);
  return out;
}

QStringList TSmartDispatch::AnnouncementRooms(TClientDataSet& list) {
  QStringList rooms;
  for (list.First(); !list.Eof(); list.Next()) {
    const QString room = Text(&list, QStringLiteral("F_ROOMID"));
    if (!room.isEmpty() && !rooms.contains(room)) rooms << room;
  }
  return rooms;
}

// Runs in a fixed order: collect the typed numbers, load the rows, rewrite texts and technicians,
// compute statistics, save, then notify. FList's data is not changed, so after a failure the typed
// numbers are still there for another try.
TSmartDispatchSaveResult TSmartDispatch::Save(const QString& mode, const QString& roomSysID) {
  TSmartDispatchSaveResult r;
  TClientDataSet* list = FList.get();
  list->SetFiltered(false);
  QStringList lineIDs, cwIDs;
  std::map<QString, QString> typed;  // line technician id -> job number
  for (list->First(); !list->Eof(); list->Next()) {
    const QString job = Text(list, SmartFWorker).trimmed();
    // Only a known technician is written into a line technician.
    if (job.isEmpty() || LookupText(FWorkers, QStringLiteral("F_ID"), job, QStringLiteral("F_ARCHIVESID")).isEmpty()) continue;
    // Several line technicians may belong to one line, so line ids are collected once each, while
    // each technician row adds its own id.
    if (!lineIDs.contains(Text(list, QStringLiteral("F_ID")))) lineIDs << Text(list, QStringLiteral("F_ID"));
    cwIDs << Text(list, FCW);
    typed[Text(list, FCW)] = job;
  }
  // With nothing usable typed, Kind stays Nothing and the server is not called.
  if (cwIDs.isEmpty()) return r;

  TConsumeRuleClient consumes;
  TClientDataSet lines, workers, headShips, stats, history, virtuals, mixed;
  lines.SetData(consumes.GetConsumeByAutoIDS(QuotedFilterList(lineIDs)));
  workers.SetData(consumes.GetConsumeWorkerByAutoIDS(QuotedFilterList(cwIDs)));
  LoadQueueHeadShips(headShips);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(stats);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(history);
  TWorkerQueueStatisticsRule::CreateStatisticsStructure(virtuals);
  if (CdsDSSM && IsOpen(CdsDSSM->cdsHeadShipMixed())) mixed.SetData(CdsDSSM->cdsHeadShipMixed()->Data());

  for (lines.First(); !lines.Eof(); lines.Next()) {
    const QString bill = Text(&lines, QStringLiteral("F_RECEIVEID"));
    if (!r.ReceiveIDs.contains(bill)) r.ReceiveIDs << bill;
    QString text = Text(&lines, QStringLiteral("F_WORKERDEDUCT"));
    FilterOn(&workers, QStringLiteral("F_CONSUMEID = ") + QuotedFilterText(Text(&lines, QStringLiteral("F_ID"))));
    for (workers.First(); !workers.Eof(); workers.Next()) {
      const auto it = typed.find(Text(&workers, QStringLiteral("F_ID")));
      if (it == typed.end()) continue;
      const bool named = Int(&workers, QStringLiteral("F_ISNAMED")) == 1;
      const QString name = LookupText(&headShips, QStringLiteral("F_ID"), Text(&workers, SmartFHeadShip), QStringLiteral("F_NAME"));
      const double factor = Number(&workers, QStringLiteral("F_MONEYFACTOR"));
      // Has to be built before the row is edited, while F_WORKERID still holds the old value. Old
      // and new part share the mark, name and factor, so only the person differs. If the text does
      // not contain the old part it stays as it is, though the row still gets its technician.
      const QString oldPart = Dispatch::WorkerPart(Text(&workers, SmartFWorker), named, name, factor);
      // The named mark stays in the text as long as F_ISNAMED stays 1.
      const QString newPart = Dispatch::WorkerPart(it->second, named, name, factor);
      workers.Edit();
      // The row stores the archive id, whereas the text of the line shows the job number.
      Set(&workers, SmartFWorker, LookupText(FWorkers, QStringLiteral("F_ID"), it->second, QStringLiteral("F_ARCHIVESID")));
      workers.Post();
      text = ReplacePart(text, oldPart, newPart);
    }
    lines.Edit();
    Set(&lines, QStringLiteral("F_WORKERDEDUCT"), text);
    Set(&lines, QStringLiteral("F_USERID"), LoginUserName);
    lines.Post();
  }
  // The loop leaves the filter on the last line's technicians; the statistics have to see those of
  // all lines.
  workers.SetFiltered(false);
  TWorkerQueueStatisticsRule::UpdateWorkerQueueStatistics(CurrentShopID, LoginUserName, &lines, &workers, &stats, &history,
                                                          CdsDSSM ? CdsDSSM->cdsVGoods() : nullptr, &virtuals, &mixed,
                                                          &headShips, false);
  // Taken now but sent only after the save, so a failed save informs nobody. Messages addressed to
  // a sex word are dropped, as no technician stands behind it.
  std::vector<TWorkerClockMessage> messages = TWorkerQueueStatisticsRule::TakePendingClockMessages();
  std::erase_if(messages, [](const TWorkerClockMessage& m) { return Dispatch::IsSexWord(m.WorkerID); });
  const Variant packet = BuildSaveAllPacket({{QStringLiteral("T_CONSUME"), &lines},
                                             {QStringLiteral("T_CONSUMEWORKER"), &workers},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS"), &stats},
                                             {QStringLiteral("T_WORKERQUEUESTATISTICS_H"), &history},
                                             {QStringLiteral("T_VIRTUALSTATISTICS"), &virtuals}});
  TConsumeNotices notices;
  notices.ShopID = CurrentShopID;
  notices.SurchargeReceiveIDs = r.ReceiveIDs;
  const TConsumeSaveResult saved = SaveConsume(consumes, packet, false, notices);
  if (!saved.Ok()) {
    r.Kind = TSmartDispatchSaveResult::Failed;
    r.Message = saved.Message;
    return r;
  }
  r.Kind = TSmartDispatchSaveResult::Saved;
  for (const TWorkerClockMessage& m : messages) TWorkerQueueStatisticsRule::SendClockMessage(m);
  if (SystemParameter.IsDataUpLoad) {
    TWexoLogAnalysis log;
    log.SetOperating(QStringLiteral(u"【预排技师】"));
    for (const QString& bill : r.ReceiveIDs) log.SetcdsReceive(Variant::Null(), bill);
    log.AnalyseLog(packet, {QStringLiteral("T_CONSUME"), QStringLiteral("T_CONSUMEWORKER")});
  }
  Announce(mode, roomSysID, stats, headShips);
  // Skipping empty parts matters: "12,,15" yields 12 and 15, and a row with an empty F_GOODSID
  // cannot match an empty entry.
  const QStringList clean = ShopParameter.CleanGoodsId.split(u',', Qt::SkipEmptyParts);
  if (!clean.isEmpty()) {
    for (list->First(); !list->Eof(); list->Next())
      if (!Text(list, SmartFWorker).isEmpty() && clean.contains(Text(list, QStringLiteral("F_GOODSID"))))
        TWexoService::SendCleanWorker(Text(list, QStringLiteral("F_ROOMID")), Text(list, QStringLiteral("F_GOODSID")),
                                      Text(list, SmartFWorker));
  }
  TWorkerQueueRuleClient queue;
  // The dispatch is already stored by now, so a failure here is shown to the operator but the
  // result stays Saved.
  if (!queue.UpdateState(CurrentShopID)) ReceptionInfo(QStringLiteral(u"更新员工状态出错!"));
  return r;
}

// Single and by-room dispatch concern the one room passed in. The other two modes can span rooms,
// so the statistics are filtered to each room's line technicians in turn and each room is
// announced with its own rows. The filter is lifted at the end.
void TSmartDispatch::Announce(const QString& mode, const QString& roomSysID, TClientDataSet& stats,
                              TClientDataSet& headShips) {
  auto send = [&](const QString& room) {
    TWexoService::PlayVoiceByCds(&stats, GetRoomShowID(room), false);
    if (SpeakOption.rbXunLing)
      TWexoService::SendWorkerQueueMsg(&stats, &headShips, room, ShopParameter.XunLingWorkerQueueHeadShipIDs);
  };
  stats.SetFiltered(false);
  if (mode != SmartDispatchMode::InOrder && mode != SmartDispatchMode::ByHeadShip) {
    send(roomSysID);
    return;
  }
  TClientDataSet* list = FList.get();
  for (const QString& room : AnnouncementRooms(*list)) {
    QStringList cws;
    for (list->First(); !list->Eof(); list->Next())
      if (Text(list, QStringLiteral("F_ROOMID")) == room) cws << Text(list, FCW);
    FilterOn(&stats, QStringLiteral("F_CONSUMEWORKERID in (") + QuotedFilterList(cws) + u')');
    send(room);
  }
  stats.SetFiltered(false);
}
