#include "reception/destine_book.h"

#include "checkout/bill_session.h"
#include "checkout/checkout_rows.h"
#include "checkout/open_bill.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/app_path.h"
#include "foundation/module_registry.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/common_routines.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/shared/wexo_background_worker.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_exception.h"
#include "platform/field.h"
#include "platform/ini_file.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "proxies/frontdesk/smart_message_rule_client.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/staff/worker_queue_rule_client.h"
#include "proxies/staff/worker_rule_client.h"
#include "reception/cashier_host.h"
#include "rotation/worker_wechat_message.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"

namespace {

QString BookText(TClientDataSet& ds, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  return f && ds.Active() && !ds.IsEmpty() ? f->AsString() : QString();
}
TDateTime BookTime(TClientDataSet& ds, const char* field) {
  TField* f = ds.FindField(QString::fromLatin1(field));
  return f && ds.Active() && !ds.IsEmpty() && !f->IsNull() ? f->AsDateTime() : TDateTime();
}
void BookSet(TClientDataSet& ds, const char* field, const Variant& v) {
  if (TField* f = ds.FindField(QString::fromLatin1(field))) f->SetAsVariant(v);
}
void BookLoad(TClientDataSet& ds, const Variant& packet) {
  ds.Close();
  ds.SetData(packet);
  ds.MergeChangeLog();
}
Variant BookChanges(TClientDataSet& ds) { return ds.Active() && ds.ChangeCount() > 0 ? ds.Delta() : Variant::Null(); }

// The message rows' columns without rows.
Variant EmptyDestineMessages() {
  return TSmartMessageRuleClient().GetDataByDateTime(CurrentShopID, QStringLiteral("1900-01-01 00:00:00"),
                                                     QStringLiteral("1900-01-01 00:00:00"));
}

int DestineReadFlag() { return ShopParameter.SmartMessageRemindType != 0 ? 1 : 0; }

}  // namespace

TDestineBook::TDestineBook() {
  QString start, end;
  WorkerQueueDayTimes(start, end);
  ListWindow = Destine::DayWindow(Now(), Now(), start, end);
  if (CdsDSSM && CdsDSSM->cdsRoomByShop() && CdsDSSM->cdsRoomByShop()->Active())
    cdsDestineRoom.SetData(CdsDSSM->cdsRoomByShop()->Data());
}

TDestineBook::~TDestineBook() = default;

bool TDestineBook::IsEditing() const { return cdsDestine.Active() && !cdsDestine.IsEmpty(); }

void TDestineBook::SetID(const QString& aID) {
  FID = aID;
  LoadDestine(aID);
  if (aID.isEmpty()) AppendNewDestine();
}

void TDestineBook::LoadDestine(const QString& aID) {
  TDestineRuleClient client;
  BookLoad(cdsDestine, client.GetByID(aID.isEmpty() ? QStringLiteral("-1") : aID));
  BookLoad(cdsDestineWorker, client.GetWorkerIDByID(aID.isEmpty() ? QStringLiteral("-1") : aID));
  if (!cdsDestine.IsEmpty()) FindMemberByPhone(BookText(cdsDestine, "F_SureTel"));
  LoadMemberAndHistory(BookText(cdsDestine, "F_CLIENTID"));
}

void TDestineBook::AppendNewDestine() {
  const TDateTime now = Now();
  const QString id = TAutoIDRuleClient().GetNewStringIDByShop(7, CurrentShopID);
  cdsDestine.Append();
  BookSet(cdsDestine, "F_ID", Variant(id));
  BookSet(cdsDestine, "F_STATE", Variant(Destine::StateNormal));
  BookSet(cdsDestine, "F_DATETIME", Variant(now));
  BookSet(cdsDestine, "F_STARTDATETIME", Variant(now));
  BookSet(cdsDestine, "F_ENDDATETIME", Variant(now.IncMinute(ShopParameter.DestineDelayMinutes)));
  BookSet(cdsDestine, "F_ISCHECKED", Variant(0));
  BookSet(cdsDestine, "F_USERID", Variant(LoginUserName));
  if (!CurrentShopID.isEmpty()) BookSet(cdsDestine, "F_SHOPID", Variant(CurrentShopID));
  if (!RoomPreset.isEmpty()) BookSet(cdsDestine, "F_ROOMID", Variant(RoomPreset));
  cdsDestine.Post();
}

void TDestineBook::SetStart(TDateTime aStart) {
  if (!IsEditing()) return;
  cdsDestine.Edit();
  BookSet(cdsDestine, "F_STARTDATETIME", Variant(aStart));
  BookSet(cdsDestine, "F_ENDDATETIME", Variant(aStart.IncMinute(ShopParameter.DestineDelayMinutes)));
  cdsDestine.Post();
}

bool TDestineBook::FindMemberByPhone(const QString& aText) {
  if (aText.isEmpty()) return false;
  QString upper;
  for (QChar c : aText) upper += c.unicode() < 128 ? c.toUpper() : c;
  BookLoad(cdsMembers, TClientRuleClient().GetByNamePhoneMoveTelNameABC(upper));
  const int n = cdsMembers.RecordCount();
  if (n == 0) {
    LoadMemberAndHistory(aText);
    return false;
  }
  cdsMembers.First();
  const QString id = BookText(cdsMembers, "F_ID");
  if (IsEditing()) {
    cdsDestine.Edit();
    BookSet(cdsDestine, "F_CLIENTID", Variant(id));
    cdsDestine.Post();
  }
  LoadMemberAndHistory(id);
  return n == 1;
}

void TDestineBook::LoadMemberAndHistory(const QString& aText) {
  BookLoad(cdsMember, TClientRuleClient().GetVByID(aText.isEmpty() ? QStringLiteral("-1") : aText));
  TDestineRuleClient client;
  const QString tel = BookText(cdsDestine, "F_TELEPHONE");
  if (!cdsMember.IsEmpty()) {
    BookLoad(cdsHistory, client.GetDestineByClientID(BookText(cdsMember, "F_ID"), CurrentShopID, 5));
  } else if (!tel.isEmpty()) {
    BookLoad(cdsHistory, client.GetDestineByTelephone(tel, CurrentShopID, 5));
    if (IsEditing()) {
      cdsHistory.First();
      cdsDestine.Edit();
      BookSet(cdsDestine, "F_NAME", Variant(BookText(cdsHistory, "F_NAME")));
      cdsDestine.Post();
    }
  } else if (cdsHistory.Active()) {
    cdsHistory.EmptyDataSet();
  }
}

QString TDestineBook::HistoryCaption() const {
  return QStringLiteral(u"历史记录(%1)").arg(cdsHistory.Active() ? cdsHistory.RecordCount() : 0);
}

QStringList TDestineBook::CheckWorkerDestined(const QString& aArchivesID, const QString& aNumber,
                                              const Destine::TWindow& aWindow) {
  TClientDataSet found;
  found.SetData(TDestineRuleClient().GetWorkerDestineInfoByDate(aWindow.StartText(), aWindow.EndText(), aArchivesID,
                                                                CurrentShopID));
  QStringList lines;
  const QString own = BookText(cdsDestine, "F_ID");
  for (found.First(); !found.Eof(); found.Next()) {
    // An edited reservation is no double booking of itself.
    if (!own.isEmpty() && BookText(found, "F_ID") == own) continue;
    lines << QStringLiteral(u"员工: %1 在[%2] 已经有预约!").arg(aNumber, BookTime(found, "F_STARTDATETIME").toDateTimeString());
  }
  return lines;
}

bool TDestineBook::CheckWorkers(const QString& aWorkers, QStringList& oLines, QString& oRefusal) {
  oLines.clear();
  const Destine::TWindow window = Destine::DoubleBookingWindow(BookTime(cdsDestine, "F_STARTDATETIME"),
                                                               ShopParameter.DestineDelayMinutes);
  for (const QString& number : Destine::WorkerNumbers(aWorkers)) {
    const QString archive = number.isEmpty() ? QString() : GetWorkerArchivesID(number);
    if (archive.isEmpty()) {
      oRefusal = QStringLiteral(u"员工[%1]不存在！请检查").arg(number);
      return false;
    }
    oLines << CheckWorkerDestined(archive, number, window);
    const QString place = GetWorkerOnClockPlace(number, false);
    if (!place.isEmpty()) oLines << QStringLiteral(u"技师正在房间[%1]上钟").arg(place);
  }
  return true;
}

void TDestineBook::AppendMessage(const QString& aProvisionalID, const QString& aWorkerID, const QString& aText,
                                 const QString& aCorrelationID) {
  cdsSmartMessage.Append();
  BookSet(cdsSmartMessage, "F_ID", Variant(aProvisionalID));
  if (!CurrentShopID.isEmpty()) BookSet(cdsSmartMessage, "F_SHOPID", Variant(CurrentShopID));
  BookSet(cdsSmartMessage, "F_DATETIME", Variant(Now()));
  BookSet(cdsSmartMessage, "F_WORKERID", Variant(aWorkerID));
  BookSet(cdsSmartMessage, "F_TYPE", Variant(1));
  BookSet(cdsSmartMessage, "F_MESSAGE", Variant(aText));
  BookSet(cdsSmartMessage, "F_ISREADED", Variant(DestineReadFlag()));
  BookSet(cdsSmartMessage, "F_CORRELATIONID", Variant(aCorrelationID));
  BookSet(cdsSmartMessage, "F_READTIME", Variant::Null());
  cdsSmartMessage.Post();
}

void TDestineBook::SyncDestineWorkers(const QString& aWorkers) {
  FRemovedWorkers.clear();
  FAddedWorkers.clear();
  QStringList items = Destine::WorkerNumbers(aWorkers);
  if (!cdsSmartMessage.Active()) BookLoad(cdsSmartMessage, EmptyDestineMessages());
  std::vector<Variant> gone;
  for (cdsDestineWorker.First(); !cdsDestineWorker.Eof(); cdsDestineWorker.Next()) {
    const QString worker = BookText(cdsDestineWorker, "F_WORKERID");
    int listed = -1;
    for (int i = 0; i < items.size() && listed < 0; ++i)
      if (!items[i].isEmpty() && GetWorkerArchivesID(items[i]) == worker) listed = i;
    if (listed >= 0) {
      items.removeAt(listed);
      continue;
    }
    FRemovedWorkers << worker;
    gone.push_back(cdsDestineWorker.FieldByName(QStringLiteral("F_AUTOID"))->AsVariant());
  }
  for (const Variant& row : gone) {
    if (!cdsDestineWorker.Locate(QStringLiteral("F_AUTOID"), row)) continue;
    const QString worker = BookText(cdsDestineWorker, "F_WORKERID");
    if (cdsSmartMessage.Locate(QStringLiteral("F_WORKERID;F_CORRELATIONID"),
                               std::vector<Variant>{Variant(worker), Variant(BookText(cdsDestineWorker, "F_DESTINEID"))}))
      cdsSmartMessage.Delete();
    cdsDestineWorker.Delete();
  }
  const QString id = BookText(cdsDestine, "F_ID");
  const QString room = RoomShowID(BookText(cdsDestine, "F_ROOMID"));
  int provisional = -10000;
  for (const QString& item : items) {
    if (item.isEmpty()) continue;
    const QString archive = GetWorkerArchivesID(item);
    cdsDestineWorker.Append();
    BookSet(cdsDestineWorker, "F_AUTOID", Variant(provisional));
    BookSet(cdsDestineWorker, "F_DESTINEID", Variant(id));
    BookSet(cdsDestineWorker, "F_WORKERID", Variant(archive));
    cdsDestineWorker.Post();
    FAddedWorkers << archive;
    ++provisional;
    if (ShopParameter.IsSendSmart) {
      AppendMessage(QString::number(provisional), archive,
                    Destine::NoticeText(false, room, BookTime(cdsDestine, "F_STARTDATETIME")), id);
      ++provisional;
    }
  }
}

QString TDestineBook::RoomShowID(const QString& aRoomID) const {
  if (aRoomID.isEmpty()) return QString();
  TClientDataSet& rooms = const_cast<TClientDataSet&>(cdsDestineRoom);
  if (rooms.Active() && rooms.FindField(QStringLiteral("F_SHOWID"))) {
    const Variant v = rooms.Lookup(QStringLiteral("F_ID"), Variant(aRoomID), QStringLiteral("F_SHOWID"));
    if (!v.isEmptyOrNull()) return v.toString();
  }
  return aRoomID;
}

QString TDestineBook::GetDestineWorkerText(const QString& aID) {
  TClientDataSet workers;
  workers.SetData(TDestineRuleClient().GetWorkerIDByID(aID));
  QString text;
  for (workers.First(); !workers.Eof(); workers.Next()) {
    const QString worker = BookText(workers, "F_WORKERID");
    bool open = false;
    if (cdsOneDayDestine.Active())
      for (int r = 0; r < cdsOneDayDestine.RecordCount() && !open; ++r)
        open = cdsOneDayDestine.ValueAt(r, cdsOneDayDestine.FieldByName(QStringLiteral("F_ID"))->Index()).toString() == aID &&
               cdsOneDayDestine.ValueAt(r, cdsOneDayDestine.FieldByName(QStringLiteral("F_WORKERID"))->Index()).toString() == worker &&
               cdsOneDayDestine.ValueAt(r, cdsOneDayDestine.FieldByName(QStringLiteral("F_STATE"))->Index()).toString() ==
                   Destine::StateNormal;
    if (open) text = Destine::AddWorkerNumber(text, GetWorkerIDByArchivesID(worker));
  }
  return text;
}

bool TDestineBook::Save(const QString& aWorkers, QString& oWorkerText) {
  oWorkerText = aWorkers;
  if (!aWorkers.isEmpty()) {
    QStringList lines;
    QString refusal;
    if (!CheckWorkers(aWorkers, lines, refusal)) {
      AppInfo(refusal);
      return false;
    }
    if (!lines.isEmpty() && !AppAsk(lines.join(u'\n') + u'\n' + QStringLiteral(u"您确认要继续预约吗？"), true)) return false;
    SyncDestineWorkers(aWorkers);
  } else {
    FRemovedWorkers.clear();
    FAddedWorkers.clear();
  }
  const bool existing = !FID.isEmpty();
  if (!SaveDestine()) return false;
  if (existing) {
    oWorkerText = GetDestineWorkerText(FID);
  } else {
    oWorkerText.clear();
  }
  TWexoBackgroundWorker::Schedule(1005);
  return true;
}

bool TDestineBook::SaveDestine() {
  if (BookText(cdsDestine, "F_NAME").trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"姓名不能为空！"));
    return false;
  }
  cdsDestine.CheckBrowseMode();
  cdsDestineWorker.CheckBrowseMode();
  if (cdsDestineWorker.Active() && cdsDestineWorker.ChangeCount() > 0) {
    // Only the new rows get numbers; their provisional ones are negative.
    AssignAutoIDs(&cdsDestineWorker, 104, 1);
    if (cdsSmartMessage.Active() && cdsSmartMessage.ChangeCount() > 0)
      AssignAutoIDsByShop(&cdsSmartMessage, 109, 2, CurrentShopID);
  }
  const Variant destine = BookChanges(cdsDestine), workers = BookChanges(cdsDestineWorker),
                messages = BookChanges(cdsSmartMessage);
  if (destine.isNull() && workers.isNull() && messages.isNull()) return true;
  int errors = 0;
  QString message;
  TDestineRuleClient().Save(destine, workers, messages, errors, message);
  if (errors > 0 || errors == -1) {
    AppMessageBox(QStringLiteral(u"有错误产生，请检查！") + message, AppCaption, MB::ICONERROR);
    return false;
  }
  NotifyDestineWorkers(false);
  const QString name = BookText(cdsDestine, "F_NAME"), tel = BookText(cdsDestine, "F_SureTel");
  const QString start = BookTime(cdsDestine, "F_STARTDATETIME").toDateTimeString();
  for (const QString& w : FAddedWorkers) PushWeChat(w, name, tel, start, QStringLiteral(u"新预约"));
  for (const QString& w : FRemovedWorkers) PushWeChat(w, name, tel, start, QStringLiteral(u"取消预约"));
  LoadDestineList();
  FilterDestineList();
  RefreshWorkerDestineState();
  if (!FID.isEmpty()) {
    cdsDestine.MergeChangeLog();
    cdsDestineWorker.MergeChangeLog();
  } else {
    SendGuestSms();
    cdsMembers.Close();
    SetID(QString());
  }
  return true;
}

void TDestineBook::PushWeChat(const QString& aArchivesID, const QString& aName, const QString& aTel,
                              const QString& aStart, const QString& aWord) {
  if (aArchivesID.isEmpty()) return;
  if (OnWeChat) OnWeChat(aArchivesID, aWord);
  PushDestineInfoToWeChat(aArchivesID, aName, aTel, aStart, aWord);
}

void TDestineBook::SendGuestSms() {
  TIniFile ini(WexoAppPath() + QStringLiteral("SMSSetup.ini"));
  const bool member = !BookText(cdsDestine, "F_CLIENTID").isEmpty();
  const QString prefix = member ? QStringLiteral("Client") : QStringLiteral("UnClient");
  if (ini.ReadInteger(QStringLiteral("SMS"), QStringLiteral("Is") + prefix + QStringLiteral("DestineSucceed"), 0) != 1)
    return;
  const QString tmpl =
      ini.ReadString(QStringLiteral("SMS"), prefix + QStringLiteral("DestineSucceedMsg"), Destine::DefaultGuestSms);
  const QString to = BookText(cdsDestine, "F_SureTel");
  if (tmpl.isEmpty() || to.isEmpty()) return;
  SendSMSByFile(to,
                Destine::GuestSmsText(tmpl, BookText(cdsDestine, "F_CLIENTID"), BookText(cdsDestine, "F_NAME"),
                                      BookText(cdsDestine, "F_ROOMID"), BookTime(cdsDestine, "F_STARTDATETIME").toDateTimeString()),
                1);
}

void TDestineBook::NotifyDestineWorkers(bool aIsCancel, const QString& aRoomID, TDateTime aStart) {
  if (!cdsSmartMessage.Active()) return;
  bool anyNew = false;
  for (int r = 0; r < cdsSmartMessage.RecordCount() && !anyNew; ++r)
    anyNew = cdsSmartMessage.UpdateStatusAt(r) == usInserted;
  if (!anyNew) return;
  if (CdsDSSM && CdsDSSM->cdsWorker() && !CdsDSSM->cdsWorker()->Active())
    CdsDSSM->cdsWorker()->SetData(TWorkerRuleClient().GetNaturalByShopID(CurrentShopID));
  QString titles = GetTechnicianHeadshipIDs();
  if (titles.isEmpty()) titles = QStringLiteral("'$defaultheadshipids$'");
  TClientDataSet serving, states;
  serving.SetData(TConsumeRuleClient().GetStartUnfinishedList(CurrentShopID, titles));
  states.SetData(ShopParameter.IsUseWorkerQueue ? TWorkerQueueRuleClient().GetVByShopID(CurrentShopID, true)
                                                : TWorkerQueueRuleClient().GetWorkerStateData(CurrentShopID));
  const QString room = aIsCancel ? aRoomID : BookText(cdsDestine, "F_ROOMID");
  const TDateTime start = aIsCancel ? aStart : BookTime(cdsDestine, "F_STARTDATETIME");
  for (cdsSmartMessage.First(); !cdsSmartMessage.Eof(); cdsSmartMessage.Next()) {
    if (cdsSmartMessage.UpdateStatus() != usInserted) continue;
    const QString worker = BookText(cdsSmartMessage, "F_WORKERID");
    if (SpeakOption.IsDestine) {
      const bool cancel = BookText(cdsSmartMessage, "F_MESSAGE").contains(QStringLiteral(u"已取消"));
      TWexoService::PlayVoice(cancel ? SpeakOption.DestineCancel : SpeakOption.Destine, GetWorkerIDByArchivesID(worker),
                              start.FormatDateTime(QStringLiteral(u"hh点nn分")), QStringLiteral(u"预约"), QString(), true);
    }
    if (serving.Active() && serving.Locate(QStringLiteral("F_WORKERID"), Variant(worker))) {
      TSmartRemindData d;
      d.ForwardRoomID = BookText(serving, "F_ROOMID");
      d.RoomID = room;
      d.WorkerID = worker;
      d.Value = start.toDateTimeString();
      d.RemindType = aIsCancel ? TSmartRemindType::SRTDestineCancel : TSmartRemindType::SRTDestine;
      TWexoService::SendSmartRemindData(d);
      continue;
    }
    const bool found = states.Active() && states.Locate(QStringLiteral("F_WORKERID"), Variant(worker));
    const int state = found ? states.FieldByName(QStringLiteral("F_WORKERSTATE"))->AsInteger() : 0;
    if (found && (state == 1 || state == 2 || state == 5 || state == 6)) continue;
    // Off duty (挂牌, 停牌) or not in the queue: the SMS, when asked for.
    if (!SmsToOffDutyWorkers) continue;
    if (!AppAsk(QStringLiteral(u"需要为职员[%1]吗?").arg(worker), true)) continue;
    TClientDataSet* list = CdsDSSM ? CdsDSSM->cdsWorker() : nullptr;
    if (list && list->Active() && list->Locate(QStringLiteral("F_ARCHIVESID"), Variant(worker))) {
      const QString tel = list->FieldByName(QStringLiteral("F_TELEPHONE"))->AsString();
      if (!tel.isEmpty()) SendSMSByFile(tel, BookText(cdsSmartMessage, "F_MESSAGE"), 1);
    }
  }
  cdsSmartMessage.MergeChangeLog();
}

void TDestineBook::RefreshWorkerDestineState() {
  if (!ShopParameter.IsDestineCombineWorkerQueue) return;
  TWorkerQueueRuleClient queue;
  queue.UpdateWorkerByDate(Now().FormatDateTime(QStringLiteral("hh:nn:ss")), CurrentShopID);
  queue.UpdateState(CurrentShopID);
  TWexoBackgroundWorker::Schedule(1005);
}

// ---- the list --------------------------------------------------------------

void TDestineBook::LoadDestineList() {
  {
    // Loaded and captioned with the controls off: a view is built once.
    const checkout::TControlsOff quiet(&cdsOneDayDestine);
    BookLoad(cdsOneDayDestine, TDestineRuleClient().GetOneDayAllDestineData(
                                   ListWindow.StartText(), ListWindow.EndText(), CurrentShopID));
    // The list's columns and captions; the others stay hidden.
    const std::pair<const char*, const char16_t*> shown[] = {{"F_ID", u"预约号"},
                                                             {"F_ShowWORKERID", u"预约工号"},
                                                             {"F_CLIENTID", u"卡号"},
                                                             {"F_NAME", u"姓名"},
                                                             {"F_SureTel", u"联系电话"},
                                                             {"F_STARTDATETIME", u"预定时间"},
                                                             {"F_ENDDATETIME", u"保留时间"},
                                                             {"F_ROOMSHOWID", u"房间"},
                                                             {"F_REMARK", u"备注"}};
    for (TField* f : cdsOneDayDestine.FieldList()) f->Visible = false;
    for (const auto& [name, caption] : shown)
      if (TField* f = cdsOneDayDestine.FindField(QString::fromLatin1(name))) {
        f->Visible = true;
        f->SetDisplayLabel(QString::fromUtf16(caption));
      }
  }
  BookLoad(cdsSmartMessage,
       TSmartMessageRuleClient().GetDataByDateTime(CurrentShopID, ListWindow.StartText(), ListWindow.EndText()));
}

void TDestineBook::FilterDestineList() {
  if (!cdsOneDayDestine.Active()) return;
  const TDateTime now = Now();
  const Destine::TPage page = Page;
  const int preset = ShopParameter.DestinePresetMinutes;
  cdsOneDayDestine.SetFiltered(false);
  cdsOneDayDestine.OnFilterRecord = [page, now, preset](TClientDataSet* ds, bool& accept) {
    accept = Destine::PageShows(page, ds->FieldByName(QStringLiteral("F_STATE"))->AsString(),
                                ds->FieldByName(QStringLiteral("F_STARTDATETIME"))->AsDateTime(),
                                ds->FieldByName(QStringLiteral("F_ENDDATETIME"))->AsDateTime(), now, preset);
  };
  cdsOneDayDestine.SetFiltered(true);
}

void TDestineBook::SetDestinePageType(int aType) {
  if (aType >= 0 && aType <= 5) Page = Destine::TPage(aType);
  FilterDestineList();
}

bool TDestineBook::DelayCurrent(TDateTime aNewStart) {
  if (BookText(cdsOneDayDestine, "F_STATE") != Destine::StateNormal) return false;
  const QString id = BookText(cdsOneDayDestine, "F_ID");
  if (id.isEmpty()) return false;
  if (!Destine::IsLaterMinute(aNewStart, BookTime(cdsOneDayDestine, "F_STARTDATETIME"))) {
    AppInfo(QStringLiteral(u"延时时间必须大于原预约时间！"));
    return false;
  }
  if (!AppAsk(QStringLiteral(u"您真的要延时该预约吗？"), true)) return false;
  const TDateTime end = aNewStart.IncMinute(ShopParameter.DestineDelayMinutes);
  QString message;
  if (!TDestineRuleClient().UpdateStartDateTime(id, aNewStart.toDateTimeString(), end.toDateTimeString(), message)) {
    AppInfo(QStringLiteral(u"延时预定失败!请检查!") + message);
    return false;
  }
  const QString worker = BookText(cdsOneDayDestine, "F_WORKERID");
  cdsOneDayDestine.Edit();
  BookSet(cdsOneDayDestine, "F_STARTDATETIME", Variant(aNewStart));
  BookSet(cdsOneDayDestine, "F_ENDDATETIME", Variant(end));
  cdsOneDayDestine.Post();
  cdsOneDayDestine.MergeChangeLog();
  PushWeChat(worker, BookText(cdsOneDayDestine, "F_NAME"), BookText(cdsOneDayDestine, "F_SureTel"), aNewStart.toDateTimeString(),
             QStringLiteral(u"延时预约"));
  FilterDestineList();
  // The entry panel editing it reads the delayed row again and keeps what
  // was typed into it: its save then neither undoes the delay nor fails.
  if (!FID.isEmpty() && FID == id && IsEditing()) {
    cdsDestine.CheckBrowseMode();
    std::vector<std::pair<QString, Variant>> typed;
    for (TField* f : cdsDestine.FieldList())
      if (f->FieldName() != u"F_STARTDATETIME" && f->FieldName() != u"F_ENDDATETIME")
        typed.emplace_back(f->FieldName(), f->AsVariant());
    BookLoad(cdsDestine, TDestineRuleClient().GetByID(id));
    if (IsEditing()) {
      cdsDestine.Edit();
      for (const auto& [name, value] : typed)
        if (TField* f = cdsDestine.FindField(name); f && f->AsVariant() != value) f->SetAsVariant(value);
      cdsDestine.Post();
    }
  }
  return true;
}

bool TDestineBook::CancelCurrent() {
  if (BookText(cdsOneDayDestine, "F_STATE") != Destine::StateNormal) return false;
  if (!AppAsk(QStringLiteral(u"您真的要取消该记录吗？"), true)) return false;
  const QString id = BookText(cdsOneDayDestine, "F_ID");
  QString message;
  if (!TDestineRuleClient().UpdateState(id, Destine::StateCancelled, message)) {
    AppInfo(QStringLiteral(u"取消预定失败!请检查!") + message);
    return false;
  }
  const QString worker = BookText(cdsOneDayDestine, "F_WORKERID"), roomID = BookText(cdsOneDayDestine, "F_ROOMID");
  const TDateTime start = BookTime(cdsOneDayDestine, "F_STARTDATETIME");
  if (!worker.isEmpty()) {
    if (cdsSmartMessage.Active()) {
      cdsSmartMessage.EmptyDataSet();
      cdsSmartMessage.MergeChangeLog();
    } else {
      BookLoad(cdsSmartMessage, EmptyDestineMessages());
    }
    AppendMessage(QStringLiteral("-9999999"), worker, Destine::NoticeText(true, RoomShowID(roomID), start), id);
    AssignAutoIDsByShop(&cdsSmartMessage, 109, 2, CurrentShopID);
    int errors = 0;
    TDestineRuleClient().Save(Variant::Null(), Variant::Null(), cdsSmartMessage.Delta(), errors, message);
    if (errors > 0 || errors == -1)
      AppInfo(QStringLiteral(u"取消预约的沐铃匣房间提醒未保存成功!"));
    else
      NotifyDestineWorkers(true, roomID, start);
    cdsSmartMessage.MergeChangeLog();
    PushWeChat(worker, BookText(cdsOneDayDestine, "F_NAME"), BookText(cdsOneDayDestine, "F_SureTel"), start.toDateTimeString(),
               QStringLiteral(u"取消预约"));
  }
  // Every row of the reservation (one per technician) is cancelled.
  const TBookmark here = cdsOneDayDestine.GetBookmark();
  cdsOneDayDestine.SetFiltered(false);
  for (cdsOneDayDestine.First(); !cdsOneDayDestine.Eof(); cdsOneDayDestine.Next())
    if (BookText(cdsOneDayDestine, "F_ID") == id) {
      cdsOneDayDestine.Edit();
      BookSet(cdsOneDayDestine, "F_STATE", Variant(Destine::StateCancelled));
      cdsOneDayDestine.Post();
    }
  cdsOneDayDestine.MergeChangeLog();
  if (cdsOneDayDestine.BookmarkValid(here)) cdsOneDayDestine.GotoBookmark(here);
  FilterDestineList();
  // A cancelled reservation is no longer edited: the panel takes a new one.
  if (!FID.isEmpty() && FID == id) {
    RoomPreset.clear();
    cdsMembers.Close();
    SetID(QString());
  }
  RefreshWorkerDestineState();
  TWexoBackgroundWorker::Schedule(1005);
  return true;
}

bool TDestineBook::CompleteCurrent() {
  if (BookText(cdsOneDayDestine, "F_STATE") != Destine::StateNormal) return false;
  const QString goods = SystemParameter.DefaultGoodsId;
  if (goods.isEmpty()) {
    AppInfo(QStringLiteral(u"默认项目编号没有设置"));
    return false;
  }
  QString headship;
  {
    TClientDataSet* details = CdsDSSM ? CdsDSSM->cdsVGoodsDeductDetailIsSale() : nullptr;
    const QString titles = GetTechnicianHeadshipIDs();
    bool found = false;
    if (details && details->Active())
      for (int r = 0; r < details->RecordCount() && !found; ++r) {
        if (details->ValueAt(r, details->FieldByName(QStringLiteral("F_GOODSID"))->Index()).toString() != goods) continue;
        const QString title = details->ValueAt(r, details->FieldByName(QStringLiteral("F_HEADSHIPID"))->Index()).toString();
        if (titles.split(u',').contains(u'\'' + title + u'\'')) continue;
        found = true;
        headship = title;
      }
    if (!found) {
      AppInfo(QStringLiteral(u"默认项目没有设置职务提成"));
      return false;
    }
    if (headship.isEmpty()) return false;
  }
  TCashierHost& cashier = RequireService<TCashierHost>();
  // The open bill the cashier starts takes the reservation; its save stores it.
  TBillSession* bill = FindOpenBill();
  if (!bill) RaiseNotAvailable();
  const QString id = BookText(cdsOneDayDestine, "F_ID");
  TClientDataSet read;
  read.SetData(TDestineRuleClient().GetByID(id));
  if (read.IsEmpty() || read.FieldByName(QStringLiteral("F_STATE"))->AsString() != Destine::StateNormal) {
    LoadDestineList();
    FilterDestineList();
    AppInfo(QStringLiteral(u"预约状态已被其他人更新"));
    return false;
  }
  // The new bill first: starting it lets go of what the last bill held.
  cashier.StartReservationBill(read.FieldByName(QStringLiteral("F_CLIENTID"))->AsString(),
                               read.FieldByName(QStringLiteral("F_ROOMID"))->AsString());
  TClientDataSet* taken = bill->cdsDestine;
  taken->Close();
  taken->SetData(read.Data());
  taken->Edit();
  taken->FieldByName(QStringLiteral("F_COMEDATETIME"))->SetAsDateTime(Now());
  taken->FieldByName(QStringLiteral("F_STATE"))->SetAsString(Destine::StateDone);
  taken->FieldByName(QStringLiteral("F_ISCHECKED"))->SetAsInteger(0);
  taken->Post();
  QStringList workers;
  cdsOneDayDestine.SetFiltered(false);
  for (cdsOneDayDestine.First(); !cdsOneDayDestine.Eof(); cdsOneDayDestine.Next())
    if (BookText(cdsOneDayDestine, "F_ID") == id && !BookText(cdsOneDayDestine, "F_WORKERID").isEmpty())
      workers << BookText(cdsOneDayDestine, "F_WORKERID");
  FilterDestineList();
  for (const QString& w : workers) cashier.AppendConsume(goods, true, w, headship, true, false, false, QString());
  cashier.ShowNewBill();
  return true;
}
