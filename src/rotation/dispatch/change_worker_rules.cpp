/*
 * Finds a substitute for a technician who is on the clock and carries the swap through the server.
 * SelectReplaceWorker reads the returned technician's running line, walks the queue of the job
 * title and puts the first fitting candidate into the board's selection. ExecuteChangeWorker takes
 * what the operator typed, asks the server for the change and then sends the log row, card, voice
 * prompts and clock messages from a copy of the line. Both work on datasets owned by the caller
 * and turn job numbers into archive ids through the technician list, since lines and queues are
 * keyed by archive id.
 */
#include "rotation/dispatch/change_worker_rules.h"

#include <cmath>
#include <vector>

#include "foundation/app_info.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/data_upload_log_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "reception/reception_messages.h"
#include "rotation/dispatch/dispatch_data.h"
#include "rotation/dispatch/dispatch_rules.h"
#include "rotation/queue/worker_queue_codes.h"
#include "rotation/queue/worker_queue_statistics_rule.h"
#include "serverlink/dssm_fields.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

using namespace DispatchData;

namespace {

const QString FWorker = QStringLiteral("F_WORKERID");
const QString FHeadShip = QStringLiteral("F_HEADSHIPID");

// The running lines of a technician: not ended, timed.
QString RunningFilter(const QString& archive) {
  // The archive id goes in as quoted filter text, so it is compared as a value. An unknown job
  // number arrives here as an empty id.
  return QStringLiteral("F_ENDDATETIME is null and F_STARTTIMES > 0 and F_WORKERID = ") + QuotedFilterText(archive);
}

// The values of the returned technician's line that the consequences use.
struct TLine {
  // The order of these members matters: ReadLine fills them by position with a braced list, so a
  // new member needs its value at the same place there.
  QString RoomShowID, RoomID, HandBrandShowID, ReceiveID, CheckoutID, ID, ConsumeWorkerID, GoodsID, Name;
  double Amount = 0;
};

// Copies the first running line of the technician into the struct and puts the caller's filter
// back afterwards. Returns false, with the struct untouched, when the dataset is closed or no line
// runs.
bool ReadLine(TClientDataSet* c, const QString& archive, TLine& line) {
  if (!IsOpen(c)) return false;
  const QString filter = c->Filter();
  const bool filtered = c->Filtered();
  FilterOn(c, RunningFilter(archive));
  const bool found = !c->IsEmpty();
  if (found) {
    c->First();
    line = {Text(c, QStringLiteral("F_ROOMSHOWID")), Text(c, QStringLiteral("F_ROOMID")),
            Text(c, QStringLiteral("F_HANDBRANDSHOWID")), Text(c, QStringLiteral("F_RECEIVEID")),
            Text(c, QStringLiteral("F_CHECKOUTID")), Text(c, QStringLiteral("F_ID")),
            Text(c, QStringLiteral("F_CONSUMEWORKERID")), Text(c, QStringLiteral("F_GOODSID")),
            Text(c, QStringLiteral("F_NAME")), Number(c, QStringLiteral("F_AMOUNT"))};
  }
  // The filter text and its on/off flag are restored separately, because a dataset can hold a
  // filter text that is switched off.
  c->SetFilter(filter);
  c->SetFiltered(filtered);
  return found;
}

// Builds a one-row dataset in memory and sends its delta to the upload log. The room and hand tag
// columns receive the shown numbers, not the internal ids.
void WriteUploadLog(const TLine& line, const QString& returnJob, const QString& replaceText) {
  TClientDataSet log(QStringLiteral("cdsDataUpLoadLog"));
  for (const char* f : {"F_ID", "F_TABLENAME", "F_KEYID", "F_OPERATION", "F_DATETIME", "F_USERNAME", "F_SHOPID",
                        "F_CHECKOUTID", "F_RECEIVEID", "F_CONSUMEID", "F_ROOMID", "F_HANDBRANDID", "F_CONSUMEWORKERID",
                        "F_WORKERID", "F_REMARK"})
    log.FieldDefs().Add(QString::fromLatin1(f), ftString, 250);
  log.CreateDataSet();
  // The values are matched to the fields by position: fifteen names above, fifteen values here in
  // the same order. Adding a column means changing both lists.
  log.AppendRecord({Variant(CreateGuidStr()), Variant(QStringLiteral("T_CONSUMEWORKER")), Variant(replaceText),
                    Variant(QStringLiteral(u"换技师")), Variant(RoutineNow().toDateTimeString()), Variant(LoginUserName),
                    Variant(CurrentShopID), Variant(line.CheckoutID), Variant(line.ReceiveID), Variant(line.ID),
                    Variant(line.RoomShowID), Variant(line.HandBrandShowID), Variant(line.ConsumeWorkerID),
                    Variant(returnJob),
                    Variant(QStringLiteral(u"【房态换技师】") + returnJob + QStringLiteral(u" → ") + replaceText)});
  TDataUploadLogRuleClient client;
  int errors = 0;
  QString message;
  client.Save(log.Delta(), errors, message);
  // An error is written to the program's log and nothing is returned, because the server has made
  // the change by now and the caller carries on with it.
  if (errors != 0) TWexoLogger::Error(QStringLiteral("换技师 upload log: ") + message);
}

}  // namespace

TChangeWorker::TChangeWorker(TChangeWorkerSources s) : FS(std::move(s)) {
  // A caller that supplies its own check keeps it; the server query is filled in when the function
  // is empty. SelectReplaceWorker can therefore call it without a test.
  if (!FS.IsDontWorker)
    FS.IsDontWorker = [](const QString& receive, const QString& archive) {
      return TWorkerQueueStatisticsRule::CheckDontWorkerByReceiveID(receive, archive, QStringLiteral("RECEIVEID"));
    };
  // The effects are plain function members set to the real services here. A caller may replace or
  // empty them after construction, which is why ExecuteChangeWorker tests each one before calling
  // it.
  Effects.Voice = [](const QString& format, const QString& worker, const QString& room, const QString& state,
                     const QString& goods) { TWexoService::PlayVoice(format, worker, room, state, goods, true); };
  Effects.SatisfyCard = [](const QString& room, const QString& cw, const QString& job, const QString& goods,
                           const QString& tag, const QString& state) {
    TWexoService::SendSatisfyToService(room, cw, job, goods, tag, state);
  };
  Effects.ClockMessage = [](const QString& archive, const QString& room, const QString& goods, const QString& label) {
    TWorkerQueueStatisticsRule::SendClockMessage({archive, room, goods, label, RoutineNow().toDateTimeString()});
  };
}

// Named outranks prior: a technician who is both asked for by name and marked prior in the queue
// gets 点钟.
QString TChangeWorker::ClockLabel(bool named, bool prior) {
  if (named) return QStringLiteral(u"点钟");
  return prior ? QStringLiteral(u"优钟") : QStringLiteral(u"排钟");
}

// The amount is cut toward zero, not rounded: an amount of 2.9 gives "name*2" and 0.5 gives
// "name*0".
QString TChangeWorker::GoodsText(const QString& name, double amount) {
  return name + u'*' + QString::number(static_cast<long long>(std::trunc(amount)));
}

// Ok tells that the returned technician has exactly one running line, not that a substitute was
// found. With Ok true and Replacement empty, nobody in the queue fitted or the queue was not open.
TChangeSuggestion TChangeWorker::SelectReplaceWorker(const QString& returnJob, const QString& headShipID,
                                                      const QString& sex) {
  TChangeSuggestion s;
  if (headShipID.isEmpty()) return s;
  const QString archive = LookupText(FS.Workers, QStringLiteral("F_ID"), returnJob, QStringLiteral("F_ARCHIVESID"));
  TClientDataSet* c = FS.Consume;
  if (!IsOpen(c)) return s;
  FilterOn(c, RunningFilter(archive));
  if (c->IsEmpty()) {
    ReceptionInfo(QStringLiteral(u"技师【") + returnJob + QStringLiteral(u"】未上钟，请您输入正确退钟技师！"));
    return s;
  }
  // With several lines running at once it can't be told which one is to change hands, so the
  // operator is sent to do it by hand.
  if (c->RecordCount() > 1) {
    ReceptionInfo(QStringLiteral(u"请您输入的退钟技师存在同时多项目上钟, 请手工处理！"));
    return s;
  }
  c->First();
  // The requirement is a bit mask. An item trait of 4 and a line level of 2 combine to 6 when
  // ByLevel is set; a missing item reads as 0, and a total of 0 skips the trait test below.
  int required = LookupText(FS.Goods, QStringLiteral("F_ID"), Text(c, QStringLiteral("F_GOODSID")),
                            QStringLiteral("F_HEADSHIPTRAIT"))
                     .toInt();
  if (FS.ByLevel) required |= Int(c, QStringLiteral("F_HEADSHIPLEVEL"));
  const QString receive = Text(c, QStringLiteral("F_RECEIVEID"));
  const QString cw = Text(c, QStringLiteral("F_CONSUMEWORKERID"));
  s.ReturnRecord = LookupText(FS.Unfinished, QStringLiteral("F_CONSUMEWORKERID"), cw, QStringLiteral("F_REMARK"));

  TClientDataSet* q = FS.Dynamic ? FS.DynamicQueue : FS.FixedQueue;
  // The earlier suggestion is dropped before the queue is searched, so a search without result
  // leaves the selection empty. Selection is dereferenced without a test and must be set by the
  // caller.
  Dispatch::EnsureSelectionStructure(*FS.Selection);
  FS.Selection->SetFiltered(false);
  FS.Selection->EmptyDataSet();
  // Set ahead of the queue test on purpose of the result's meaning: the line is valid from here
  // on, whatever the queue yields.
  s.Ok = true;
  if (!IsOpen(q)) return s;
  QString filter = QStringLiteral("F_HEADSHIPID = ") + QuotedFilterText(headShipID);
  // The index decides who is suggested, as the first fitting row wins. The fixed queue is sorted
  // by state before position and limited to two states; the dynamic queue goes by position alone.
  if (FS.Dynamic) {
    q->SetIndexFieldNames(QStringLiteral("F_CURRENTINDEX"));
  } else {
    q->SetIndexFieldNames(QStringLiteral("F_WORKERSTATE;F_CURRENTINDEX"));
    filter += QStringLiteral(" and F_WORKERSTATE in (1,5)");
  }
  if (sex != Dispatch::AnySex) filter += QStringLiteral(" and F_SEX = ") + QuotedFilterText(sex);
  FilterOn(q, filter);
  // The candidates are copied out first, so the queue's filter can be released at once and the
  // checks below don't depend on its cursor.
  std::vector<std::pair<QString, QString>> candidates;  // archive id, job title
  for (q->First(); !q->Eof(); q->Next()) candidates.push_back({Text(q, FWorker), Text(q, FHeadShip)});
  q->SetFiltered(false);
  for (const auto& [candidate, headShip] : candidates) {
    const QString job = LookupText(FS.Workers, QStringLiteral("F_ARCHIVESID"), candidate, QStringLiteral("F_ID"));
    if (required != 0) {
      const int own = LookupText(FS.Workers, QStringLiteral("F_ID"), job, QStringLiteral("F_HEADSHIPTRAIT")).toInt();
      if (!Dispatch::HasTraits(own, required)) continue;
    }
    if (!s.ReturnRecord.isEmpty() && !job.isEmpty() && s.ReturnRecord.contains(job)) continue;
    // This check comes last because by default it asks the server; candidates that fail the local
    // tests cost no call.
    if (FS.IsDontWorker(receive, candidate)) continue;
    s.Replacement = job;
    // The loop ends after this row, so the selection holds one technician at most.
    FS.Selection->AppendRecord({Variant(candidate), Variant(headShip), Variant::Null(), Variant(QStringLiteral("-1")),
                                Variant(0), Variant(1)});
    break;
  }
  return s;
}

// Returns false just when the server refuses; nothing is sent in that case. Once the server has
// agreed the result is true, even if the follow-up messages can't be sent.
bool TChangeWorker::ExecuteChangeWorker(const TChangeRequest& rq) {
  const QString returnArchive =
      LookupText(FS.Workers, QStringLiteral("F_ID"), rq.ReturnJobNumber, QStringLiteral("F_ARCHIVESID"));
  // A sex word names no person, so its archive id stays empty. The empty id is passed to the
  // server and later suppresses the card and the replacement's clock message.
  const QString replaceArchive =
      Dispatch::IsSexWord(rq.ReplaceText)
          ? QString()
          : LookupText(FS.Workers, QStringLiteral("F_ID"), rq.ReplaceText, QStringLiteral("F_ARCHIVESID"));
  // The prior state is taken from the board's queue copy before the server call and is used for
  // the clock label at the end. The filter is lifted for the search, as it could hide the row, and
  // restored after it.
  bool prior = false;
  if (!rq.HeadShipID.isEmpty() && IsOpen(FS.FixedQueue)) {
    TClientDataSet* q = FS.FixedQueue;
    const QString filter = q->Filter();
    const bool filtered = q->Filtered();
    q->SetFiltered(false);
    for (q->First(); !q->Eof(); q->Next())
      if (Text(q, FHeadShip) == rq.HeadShipID && Text(q, FWorker) == replaceArchive && !replaceArchive.isEmpty()) {
        prior = Int(q, QStringLiteral("F_QUEUESTATE")) == qsPrior;
        break;
      }
    q->SetFilter(filter);
    q->SetFiltered(filtered);
  }
  // The line is read before the board reloads, and only the returned
  // technician's running line counts: never whatever row is current.
  TLine line;
  const bool haveLine = ReadLine(FS.Consume, returnArchive, line);

  TWorkerQueueRuleClient client;
  QString error, oldGoods, oldRoom;
  if (!client.ChangeWorker(FS.ShopID, returnArchive, replaceArchive, rq.ReturnJobNumber, rq.ReplaceText,
                           rq.Punish ? QStringLiteral("1") : QStringLiteral("0"),
                           rq.Named ? QStringLiteral("1") : QStringLiteral("0"), error, oldGoods, oldRoom)) {
    ReceptionInfo(error, MB::ICONERROR);
    return false;
  }
  // The server has already made the change, so this still reports success; false would tell the
  // caller that it was refused.
  if (!haveLine) {
    TWexoLogger::Error(QStringLiteral("换技师: the running line of ") + rq.ReturnJobNumber +
                       QStringLiteral(" is not on the board; no log, card, voice or message"));
    return true;
  }
  if (SystemParameter.IsDataUpLoad) WriteUploadLog(line, rq.ReturnJobNumber, rq.ReplaceText);
  if (ShopParameter.IsUseSatisfyCard == 1 && !replaceArchive.isEmpty()) {
    QString goodsName, isNamed, handBrand, cw;
    if (client.GetSatisfyCardDataByConsumeWorkerID(FS.ShopID, replaceArchive, QString(), true, goodsName, isNamed,
                                                    handBrand, cw)) {
      const QString job = LookupText(FS.Workers, QStringLiteral("F_ARCHIVESID"), replaceArchive, QStringLiteral("F_ID"));
      // The card knows two clock states: "0" gives 排钟 and any other answer gives 点钟. The 优钟 label
      // of the messages below is not used for it.
      if (Effects.SatisfyCard)
        Effects.SatisfyCard(line.RoomShowID, cw, job, goodsName, handBrand,
                            isNamed == u"0" ? QStringLiteral(u"排钟") : QStringLiteral(u"点钟"));
    }
  }
  if (Effects.Voice) Effects.Voice(SpeakOption.DelGoods, rq.ReturnJobNumber, line.RoomShowID, QStringLiteral(u"退技师"), line.GoodsID);
  const QString label = ClockLabel(rq.Named, prior);
  const QString goodsText = GoodsText(line.Name, line.Amount);
  if (Effects.ClockMessage) {
    // The replacement is told first, with the label of the new clock, then the returned technician
    // with 退钟. Without a known person there is just the second message.
    if (!replaceArchive.isEmpty()) Effects.ClockMessage(replaceArchive, line.RoomID, goodsText, label);
    Effects.ClockMessage(returnArchive, line.RoomID, goodsText, QStringLiteral(u"退钟"));
  }
  // Speaks the replacement as typed, so with a sex word the prompt gets that word in place of a
  // job number.
  if (Effects.Voice) Effects.Voice(SpeakOption.NormalGoods, rq.ReplaceText, line.RoomShowID, label, line.GoodsID);
  return true;
}
