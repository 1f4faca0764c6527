// Print jobs routed to ticket printers by the print rules, and the room-device
// and call-bell reminders sent directly.
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_service_lookup.h"

using namespace WexoServiceLookup;

namespace {
// The command depends on the main print type alone. A subtype given to SendMsgToPrint changes the
// rule that is searched, not the command.
TWexoServiceCommand PrintCommand(const QString& printType) {
  using C = TWexoServiceCommand;
  if (printType == u"鞋吧结账单") return C::WexoServiceCommandCheckOut;
  if (printType == u"项目核对单") return C::WexoServiceCommandPrintWorkerGoods;
  if (printType == u"药水") return C::WexoServiceCommandConsumeSpicePrint;
  return C::WexoServiceCommandTeaPrint;  // 呼叫, 茶水, 提醒-加茶水, 清水, 清洁单 and any other
}

// The first print rule of type whose given columns equal the given values.
int FindPrintRule(const QString& type, const std::vector<std::pair<const char*, QString>>& keys) {
  // The names and values are filled in step because FindRow pairs them by position. A column left
  // out of keys is not tested at all, whereas a column given with an empty text must be empty in
  // the rule. GetPrinter relies on this difference to tell a partial match from the default rule.
  QStringList fields{QStringLiteral("F_TYPE")}, texts{type};
  for (const auto& [field, value] : keys) {
    fields << QString::fromLatin1(field);
    texts << value;
  }
  return FindRow(ServicePrinterSetUpList, fields, texts);
}

// The room's number shown, by its id.
QString RoomShowID(const QString& roomId) {
  return LookupText(SpeakOption.cdsRoom, QStringLiteral("F_ID"), roomId, QStringLiteral("F_SHOWID"));
}

// The list holds one message per device, so an empty list, meaning that no rule or device was
// found, sends nothing.
void SendRouted(const TWexoServiceMessageArr& targets) {
  for (const TWexoServiceMessage& target : targets) TWexoService::SendMsgToService(target);
}

void SendSmartForEachRoom(const QString& aRoomIds, TSmartRemindType type) {
  // Takes a list with or without quotes: "'12','15'" and "12,15" both give one reminder for room
  // 12 and one for room 15. Blanks around an entry are kept, so the list should hold none.
  QString list = aRoomIds;
  list.remove(u'\'');
  for (const QString& room : list.split(u',')) {
    if (room.isEmpty()) continue;
    TSmartRemindData data;
    // The room goes into ForwardRoomID here, while SendUpdateSmartData fills RoomID; the two are
    // separate fields of the reminder.
    data.ForwardRoomID = room;
    data.RemindType = type;
    TWexoService::SendSmartRemindData(data);
  }
}
}  // namespace

// ---- Print jobs ----

void TWexoService::SendMsgToPrint(const QString& aPrintType, const QString& aSubPrintType,
                                  const QString& aPrintContent, const QString& aGoodsId, const QString& aRoomId) {
  // Without content there is nothing to print, so no rule is searched.
  if (aPrintContent.isEmpty()) return;
  TWexoServiceMessage message;
  message.Command = PrintCommand(aPrintType);
  message.Value = aPrintContent;
  // The key is the F_TYPE text of the print rules: "提醒" with subtype "加茶水" searches "提醒-加茶水", and
  // without a subtype the key is "提醒". There is no second search with the main type when the
  // combined key has no rule.
  const QString key = aSubPrintType.isEmpty() ? aPrintType : aPrintType + u'-' + aSubPrintType;
  SendRouted(GetPrinter(message, key, aGoodsId, aRoomId));
}

// Builds one addressed message per printer of the best matching rule and leaves the sending to the
// caller. The search runs from the most specific rule to a more general one, and takes a different
// path for a room with an area than for one without.
TWexoServiceMessageArr TWexoService::GetPrinter(const TWexoServiceMessage& message, const QString& aType,
                                                const QString& aGoodId, const QString& aRoomId) {
  TWexoServiceMessageArr targets;
  if (!ServicePrinterList->Active() || !ServicePrinterSetUpList->Active() || aType.isEmpty()) return targets;
  // An empty or unknown goods or room id gives empty texts here, which the branches below treat as
  // "not known" and not as an error.
  const QString goodsType =
      LookupText(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), aGoodId, QStringLiteral("F_GOODSTYPE1ID"));
  const std::vector<Variant> room = LookupRow(SpeakOption.cdsRoom, QStringLiteral("F_ID"), aRoomId,
                                              {QStringLiteral("F_ROOMTYPEID"), QStringLiteral("F_ROOMAREANAME")});
  const QString roomType = room.empty() ? QString() : room[0].toString();
  const QString roomArea = room.empty() ? QString() : room[1].toString();

  int rule = -1;
  // A room with an area is matched by that area throughout. With goods type 5, room type 2 and
  // area A, the first search wants all three and the second wants A alone. The default rule at the
  // end of the other branch is not tried for such a room.
  if (!roomArea.isEmpty()) {
    std::vector<std::pair<const char*, QString>> keys;
    // An unknown goods type or room type is left out of the keys. Passing it as an empty text
    // would restrict the search to rules where that column is empty.
    if (!goodsType.isEmpty()) keys.emplace_back("F_GOODSTYPE1ID", goodsType);
    if (!roomType.isEmpty()) keys.emplace_back("F_ROOMTYPEID", roomType);
    keys.emplace_back("F_ROOMAREA", roomArea);
    rule = FindPrintRule(aType, keys);
    // This search leaves the goods type and room type untested, so the first rule of the type and
    // area wins, whatever those two columns hold.
    if (rule < 0) rule = FindPrintRule(aType, {{"F_ROOMAREA", roomArea}});
  } else {
    // With both types known, the pair is tried first and then the goods type alone; a search by
    // room type alone happens just when the goods type is unknown. With neither known, the search
    // goes straight to the default rule.
    if (!goodsType.isEmpty() && !roomType.isEmpty()) {
      rule = FindPrintRule(aType, {{"F_GOODSTYPE1ID", goodsType}, {"F_ROOMTYPEID", roomType}});
      if (rule < 0) rule = FindPrintRule(aType, {{"F_GOODSTYPE1ID", goodsType}});
    } else if (!roomType.isEmpty()) {
      rule = FindPrintRule(aType, {{"F_ROOMTYPEID", roomType}});
    } else if (!goodsType.isEmpty()) {
      rule = FindPrintRule(aType, {{"F_GOODSTYPE1ID", goodsType}});
    }
    // The type's default rule: no subcategory, room type or area.
    if (rule < 0)
      rule = FindPrintRule(aType, {{"F_GOODSTYPE1ID", QString()}, {"F_ROOMTYPEID", QString()}, {"F_ROOMAREA", QString()}});
  }
  if (rule < 0) return targets;
  const TRowReader ruleRow(ServicePrinterSetUpList, rule);
  const QString printers = ruleRow.Text("F_PRINTERS");
  // A missing or non-numeric F_AMOUNT reads as 0 and is passed on as 0.
  const int32_t copies = ruleRow.Int("F_AMOUNT");
  TWexoLogger::Info(QStringLiteral("Type:") + aType + QStringLiteral("GOODSTYPE1ID:") + goodsType +
                    QStringLiteral(" PtinterIds:") + printers);
  // F_PRINTERS is a comma list of printer ids: "3, 7,,9" gives 3, 7 and 9. An id that the printer
  // list does not hold is skipped and the others still get their message.
  for (const QString& entry : printers.split(u',')) {
    const QString id = entry.trimmed();
    if (id.isEmpty()) continue;
    const std::vector<Variant> printer =
        LookupRow(ServicePrinterList, QStringLiteral("F_AUTOID"), id, {QStringLiteral("F_PRINTERNAME")});
    if (printer.empty()) continue;
    // Starts from an empty message, so just Command and Value carry over from the one passed in.
    // GetPlaySound works the other way and copies the whole message.
    TWexoServiceMessage target;
    target.Command = message.Command;
    target.Value = message.Value;
    target.IsNewInterface = true;
    target.Printer = printer[0].toString();
    // For print targets PlaySyc carries the number of copies; for sound targets GetPlaySound puts
    // F_TIME into the same field.
    target.PlaySyc = copies;
    targets.push_back(std::move(target));
  }
  return targets;
}

void TWexoService::SendCleanWater(TClientDataSet* aCdsWorkerQueueStatistics, const QString& aRoomID,
                                  const QString& aWorkerId) {
  TClientDataSet* source = aCdsWorkerQueueStatistics;
  if (!source || !source->Active()) return;
  // The caller's filter is switched off and cleared, and it is not put back afterwards. A caller
  // that needs its filter has to set it again.
  source->SetFiltered(false);
  source->SetFilter(QString());
  const auto isTechnician = [](const QString& id) { return !id.isEmpty() && !IsGuestWish(id); };
  TClientDataSet rows;
  // The loop walks a clone with a cursor of its own, so the caller's current row stays where it
  // is. The fields must come from the clone, since those of the source follow the source's cursor.
  rows.CloneCursor(source, true);
  TField* worker = rows.FindField(QStringLiteral("F_WORKERID"));
  if (!worker) return;
  const TField* goods = rows.FindField(QStringLiteral("F_GOODSID"));
  int count = 0;
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const TUpdateStatus status = rows.UpdateStatus();
    // Counts a row that has just received a technician: inserted with one, or changed from a
    // guest's wish to one. A change from "女" to a technician's id counts, while a change from one
    // technician to another does not.
    const bool given = (status == usInserted && isTechnician(worker->AsString())) ||
                       (status == usModified && IsGuestWish(worker->OldValue().toString()) &&
                        isTechnician(worker->AsString()));
    if (!given) continue;
    // A missing goods column gives an empty key and therefore Null, which IsOne takes as not set,
    // so the row is not counted.
    if (IsOne(Lookup(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), FieldText(goods), QStringLiteral("F_ISCLEANWATER"))))
      ++count;
  }
  if (count <= 0) return;
  // One ticket covers the whole table: three qualifying rows give a single ticket with count 3,
  // not three tickets.
  const QString content =
      EncTeaPrintXMLStr(RoomShowID(aRoomID), QString(), QStringLiteral("清水"), QString(), count, aWorkerId);
  // No goods id is passed, so the room alone decides which rule applies. "清水" is not named in
  // PrintCommand and gets its fallback, the tea print command.
  SendMsgToPrint(QStringLiteral("清水"), QString(), content, QString(), aRoomID);
}

// Passes the goods id on to the printer search, so a rule for that goods type can apply, unlike in
// SendCleanWater. The count is fixed at 1. An unknown goods id leaves the name empty, but the
// ticket is still sent.
void TWexoService::SendCleanWorker(const QString& aRoomID, const QString& aGoodsID, const QString& aWorkerId) {
  const QString goodsName = LookupText(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), aGoodsID, QStringLiteral("F_NAME"));
  const QString content = EncTeaPrintXMLStr(RoomShowID(aRoomID), QString(), goodsName, QString(), 1, aWorkerId);
  SendMsgToPrint(QStringLiteral("清洁单"), QString(), content, aGoodsID, aRoomID);
}

void TWexoService::SendSatisfyToService(const QString& ARoomName, const QString& AConsumeWorkerID,
                                        const QString& AWorkerID, const QString& AGoodsName,
                                        const QString& AHandbrandID, const QString& AStatisticsState) {
  // With a guest's wish in place of a technician there is nobody to rate, so no card goes out.
  if (IsGuestWish(AWorkerID)) return;
  TSatisfyCard card;
  card.RoomName = ARoomName;
  card.ConsumeWorkerID = AConsumeWorkerID;
  card.WorkerID = AWorkerID;
  card.GoodsName = AGoodsName;
  card.HandBrandID = AHandbrandID;
  card.StatisticState = AStatisticsState;
  TWexoServiceMessage message;
  message.Command = TWexoServiceCommand::WexoServiceCommandSatisfy;
  message.Value = EncSatisfyCard(card);
  // With neither goods nor room, GetPrinter can match just the default rule of "满意卡", the one with
  // goods type, room type and area empty. No such rule means no card.
  SendRouted(GetPrinter(message, QStringLiteral("满意卡"), QString(), QString()));
}

// Calls GetPrinter directly because the message needs its own command; SendMsgToPrint would
// replace it with the one PrintCommand picks. The subtype is already part of the key, and only the
// default rule of that key can match.
void TWexoService::SendOnlineServiceRoomCallPrint(const TOnlineRoomCallPrint& data) {
  TWexoServiceMessage message;
  message.Command = TWexoServiceCommand::WexoServiceCommandOnlineRoomCallPrint;
  message.Value = EncOnlineRoomCallPrint(data);
  SendRouted(GetPrinter(message, QStringLiteral("呼叫-在线呼叫"), QString(), QString()));
}

// Takes the same path as SendOnlineServiceRoomCallPrint, with its own command, content and rule
// key.
void TWexoService::SendOnlineServiceConsumePrint(const TOnlineConsumePrint& data) {
  TWexoServiceMessage message;
  message.Command = TWexoServiceCommand::WexoServiceCommandOnlinePayPrint;
  message.Value = EncOnlineConsumePrint(data);
  SendRouted(GetPrinter(message, QStringLiteral("呼叫-在线支付"), QString(), QString()));
}

// ---- Device reminders ----

void TWexoService::SendSmartRemindData(const TSmartRemindData& data) {
  // The room state, call cancel and base info reminders all pass through here, so this one test of
  // the switch covers them.
  if (!SpeakOption.IsSendToSmart) return;
  SendDirectToService(TWexoServiceCommand::WexoServiceCommandSmartRemindData, EncSmartRemindData(data));
}

void TWexoService::SendUpdateRoomStateToSmart(const QString& aRoomIds) {
  SendSmartForEachRoom(aRoomIds, TSmartRemindType::SRTRoomState);
}

void TWexoService::SendCanelCallToSmart(const QString& aRoomIds) {
  SendSmartForEachRoom(aRoomIds, TSmartRemindType::SRTRoomCanelCall);
}

void TWexoService::SendUpdateSmartData(const QString& pvRoomID) {
  TSmartRemindData data;
  data.RoomID = pvRoomID;
  data.RemindType = TSmartRemindType::SRTUpdateBaseInfo;
  SendSmartRemindData(data);
}

void TWexoService::SendXunLingRemindData(const TXunLingRemindData& data) {
  // The overload with separate arguments and SendWorkerQueueMsg end up here, so the switch holds
  // for them too.
  if (!SpeakOption.rbXunLing) return;
  SendDirectToService(TWexoServiceCommand::WexoServiceCommandXunLingRemindData, EncXunLingRemindData(data));
}

// Packs the separate arguments into the record and hands it to the overload above.
void TWexoService::SendXunLingRemindData(const QString& aRoomID, const QString& aTypeName,
                                         const QString& aTypeValue, int16_t aCancelFlag) {
  TXunLingRemindData data;
  data.RoomID = aRoomID;
  data.TypeName = aTypeName;
  data.TypeValue = aTypeValue;
  data.CancelFlag = aCancelFlag;
  SendXunLingRemindData(data);
}

// Sends one reminder for each row whose head ship is new or changed, is listed in aHeadShipIDs and
// has a name in cdsHeadShip.
void TWexoService::SendWorkerQueueMsg(TClientDataSet* acdsWorkerQueueStatistics, TClientDataSet* cdsHeadShip,
                                      const QString& aRoomID, const QString& aHeadShipIDs) {
  TClientDataSet* source = acdsWorkerQueueStatistics;
  if (aHeadShipIDs.isEmpty() || !source || !source->Active() || !cdsHeadShip || !cdsHeadShip->Active()) return;
  // The filter is cleared before the switch is tested, so the caller's dataset comes back
  // unfiltered even when no reminder is sent. Moving the test up would change what the caller sees
  // afterwards.
  source->SetFiltered(false);
  source->SetFilter(QString());
  if (!SpeakOption.rbXunLing) return;
  TClientDataSet rows;
  rows.CloneCursor(source, true);
  TField* headShip = rows.FindField(QStringLiteral("F_HEADSHIPID"));
  if (!headShip) return;
  const TField* turnTime = rows.FindField(QStringLiteral("F_TURNTIME"));
  const TField* end = rows.FindField(QStringLiteral("F_ENDDATETIME"));
  for (rows.First(); !rows.Eof(); rows.Next()) {
    const TUpdateStatus status = rows.UpdateStatus();
    // A modified row counts when the head ship itself differs from its old value; a change in
    // another column sends nothing.
    const bool changed = status == usInserted ||
                         (status == usModified && headShip->OldValue().toString() != headShip->AsString());
    // A negative turn time or a filled end time rules the row out. A missing turn time column
    // reads as 0 and passes, and a missing end column counts as not ended.
    if (!changed || !IsInCommaList(aHeadShipIDs, headShip->AsString()) || FieldInt(turnTime) < 0 ||
        (end && !end->IsNull()))
      continue;
    const Variant title = Lookup(cdsHeadShip, QStringLiteral("F_ID"), headShip->AsString(), QStringLiteral("F_NAME"));
    if (title.isNull()) continue;
    // The title is joined to the fixed word: a head ship named "经理" is sent as "派工经理". Two
    // qualifying rows with the same head ship send two reminders.
    SendXunLingRemindData(aRoomID, QStringLiteral("派工") + title.toString(), QStringLiteral("F"), 0);
  }
}

void TWexoService::SendMainPromData(const TMainPromData& data) {
  // Sent without a switch of the speak option, unlike the two kinds of reminder above.
  SendDirectToService(TWexoServiceCommand::WexoServiceCommandMainPromData, EncMainPromData(data));
}
