// Voice prompts: announcements composed from the speak option's templates,
// routed to computers and sound devices by the sound rules.
#include <memory>

#include "foundation/wexo_errors.h"
#include "foundation/wexo_logger.h"
#include "platform/client_data_set.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_service_lookup.h"
#include "serverlink/xml_payload.h"

using namespace WexoServiceLookup;

namespace {
// The placeholders that SendTemplateVoice receives as field names. Their spelling, brackets
// included, has to agree with the templates held in SpeakOption.
const QString Worker = QStringLiteral("[工号]");
const QString Room = QStringLiteral("[房间]");
const QString State = QStringLiteral("[钟型]");
const QString Goods = QStringLiteral("[项目]");
const QString ToRoom = QStringLiteral("[到房间]");
const QString Hand = QStringLiteral("[手牌]");
const QString HandNo = QStringLiteral("[手牌号]");
const QString CallKind = QStringLiteral("[类型]");

// The entries of a comma list; an empty text has none.
QStringList CommaItems(const QString& list) { return list.isEmpty() ? QStringList() : list.split(u','); }

// Which template a voice format is, in the order they are compared.
enum class TVoiceKind {
  NormalGoods,
  DefineGoods,
  NamedAddClock,
  EndClockNoWorker,
  DownAndGoOtherRoom,
  Destine,
  DestineCancel,
  DelGoods,
  EndDepurate,
  Depurate,
};

// The templates with their sound rule and command.
struct TVoiceTemplate {
  // A pointer to the member and not the text itself: the table can be a compile-time constant
  // while Classify still compares with the template that SpeakOption holds at that moment.
  QString TSpeakOption::*Format;
  TVoiceKind Kind;
  const char16_t* TypeName;
  TWexoServiceCommand Command;
};

// The order is part of the behaviour: when two templates hold the same text, the earlier entry
// decides the rule and command. TypeName is the F_TYPE under which GetPlaySound searches.
constexpr TVoiceTemplate VoiceTemplates[] = {
    {&TSpeakOption::NormalGoods, TVoiceKind::NormalGoods, u"报钟", TWexoServiceCommand::WexoServiceCommandTTS},
    {&TSpeakOption::DefineGoods, TVoiceKind::DefineGoods, u"报钟", TWexoServiceCommand::WexoServiceCommandTTS},
    {&TSpeakOption::NamedAddClock, TVoiceKind::NamedAddClock, u"点钟加钟",
     TWexoServiceCommand::WexoServiceCommandNamedAddClock},
    {&TSpeakOption::EndClockNoWorker, TVoiceKind::EndClockNoWorker, u"技师下钟",
     TWexoServiceCommand::WexoServiceCommandEndClockNoWorker},
    {&TSpeakOption::DownAndGoOtherRoom, TVoiceKind::DownAndGoOtherRoom, u"技师下钟",
     TWexoServiceCommand::WexoServiceCommandTTS},
    {&TSpeakOption::Destine, TVoiceKind::Destine, u"报钟", TWexoServiceCommand::WexoServiceCommandDestine},
    {&TSpeakOption::DestineCancel, TVoiceKind::DestineCancel, u"报钟", TWexoServiceCommand::WexoServiceCommandDestine},
    {&TSpeakOption::DelGoods, TVoiceKind::DelGoods, u"退技师", TWexoServiceCommand::WexoServiceCommandDelGoods},
    {&TSpeakOption::EndDepurate, TVoiceKind::EndDepurate, u"打扫完毕", TWexoServiceCommand::WexoServiceCommandEndDepurate},
    {&TSpeakOption::Depurate, TVoiceKind::Depurate, u"需要打扫", TWexoServiceCommand::WexoServiceCommandDepurate},
};

// The first template the format is; null for any other text.
const TVoiceTemplate* Classify(const QString& format) {
  // Compares by text, so a caller has to pass the unchanged template from SpeakOption. A template
  // already filled with values would match nothing here.
  for (const TVoiceTemplate& t : VoiceTemplates)
    if (format == SpeakOption.*t.Format) return &t;
  return nullptr;
}

// The rule of the sound rules whose F_TYPE is type; -1 when none.
int FindSoundRule(const QString& type) { return FindRow(ServicePlaySoundList, {QStringLiteral("F_TYPE")}, {type}); }

// The clock text of a rotation row.
QString ClockText(const QString& type, const QString& queueState) {
  // "正常" with state 2 gives "排钟", "加班" with state 6 gives "加班加钟", and "优钟" with state 3 gives
  // "点钟". An unknown state under "加班" leaves "加班" alone, and an unknown type gives an empty text.
  if (type == u"正常") return TWexoService::ClockTypeName(queueState);
  if (type == u"加班") return QStringLiteral("加班") + TWexoService::ClockTypeName(queueState);
  if (type == u"优钟") return queueState == u"3" ? QStringLiteral("点钟") : QStringLiteral("优钟");
  return QString();
}

// The technician number of the row's F_WORKERID (a record id); empty when
// the technician is not in the list.
QString WorkerNumberOfArchive(const QString& archiveId) {
  // The rotation rows hold the record id, while the play word lookups and PlayVoice expect the
  // number in F_ID, so this step has to come before them.
  return LookupText(SpeakOption.cdsWorkerNameList, QStringLiteral("F_ARCHIVESID"), archiveId,
                    QStringLiteral("F_ID"));
}

// The rotation columns read per row, found once per dataset (null when
// missing).
struct TQueueColumns {
  // The pointers belong to the dataset given here. They follow its cursor, so one set serves a
  // whole loop, but a copy or clone needs a set of its own.
  explicit TQueueColumns(TClientDataSet* ds)
      : Worker(ds->FindField(QStringLiteral("F_WORKERID"))),
        TurnTime(ds->FindField(QStringLiteral("F_TURNTIME"))),
        End(ds->FindField(QStringLiteral("F_ENDDATETIME"))),
        Goods(ds->FindField(QStringLiteral("F_GOODSID"))),
        Type(ds->FindField(QStringLiteral("F_TYPE"))),
        QueueState(ds->FindField(QStringLiteral("F_QUEUESTATE"))) {}
  TField* Worker;
  TField* TurnTime;
  TField* End;
  TField* Goods;
  TField* Type;
  TField* QueueState;
};

// The speaking test of the current row; number gets the technician number.
bool NeedSpeak(TClientDataSet* ds, const TQueueColumns& c, QString& number) {
  // The tests on the row itself run first and the lookups in other lists follow. number is filled
  // halfway through and may hold a value even when the result is false, so callers use it after a
  // true result.
  TField* worker = c.Worker;
  if (!worker) return false;
  const TUpdateStatus status = ds->UpdateStatus();
  const Variant old = worker->OldValue();
  // An inserted row has no former technician; it is announced like a new
  // dispatch.
  if (status == usInserted && !old.isEmptyOrNull() && old.toString() != worker->AsString()) return false;
  // A negative turn time keeps the row silent; a missing or null one reads as 0 and passes.
  if (FieldInt(c.TurnTime) < 0) return false;
  // A row that already has an end time, or one without a pending change, has nothing new to
  // announce.
  if ((c.End && !c.End->IsNull()) || status == usUnmodified) return false;
  // A modified row speaks when the technician has changed; an edit to another column stays silent.
  if (status == usModified && worker->AsString() == old.toString()) return false;
  // A deleted row gets past the status tests above, which lets PlayCancelWorkerVoiceByDelta use
  // this same test for withdrawn technicians.
  number = WorkerNumberOfArchive(worker->AsString());
  if (number.isEmpty()) return false;
  // Neither a guest's wish nor the default user of the speak option stands for a technician to be
  // called.
  if (IsGuestWish(number) || number == SpeakOption.ValidateDefaultUserID) return false;
  const Variant startTimes =
      Lookup(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), FieldText(c.Goods), QStringLiteral("F_STARTTIMES"));
  bool isNumber = false;
  const double starts = startTimes.toString().trimmed().toDouble(&isNumber);
  // F_STARTTIMES of the goods must be a number above 1: 1 stays silent and 2 speaks. Unknown goods
  // or an empty cell fail the number test and stay silent as well.
  if (!isNumber || starts <= 1) return false;
  const QString type = FieldText(c.Type);
  // State 6 is "加钟" in ClockTypeName, and it speaks just when IsBroadCastByAddClock is on. The
  // three types accepted are those for which ClockText has a wording.
  return (SpeakOption.IsBroadCastByAddClock || FieldText(c.QueueState) != u"6") &&
         (type == u"加班" || type == u"优钟" || type == u"正常");
}
}  // namespace

// ---- Play words ----

QString TWexoService::ProcessNumber(const QString& aStr) {
  // The position of a numeral equals its digit, with 零 at index 0. "A205" becomes "A二零五"; other
  // characters stay as they are.
  static const QString numerals = QStringLiteral("零一二三四五六七八九");
  QString out = aStr;
  for (QChar& c : out)
    if (c >= u'0' && c <= u'9') c = numerals[c.unicode() - u'0'];
  return out;
}

QString TWexoService::ClockTypeName(const QString& code) {
  static const char16_t* const names[] = {u"优钟", u"排钟", u"点钟", u"奖钟", u"罚钟", u"加钟", u"选钟"};
  // Lets through the single characters 1 to 7, which keeps the index inside the table: "3" reads
  // names[2], "点钟". An empty text, "0" or "10" gives an empty name.
  if (code.size() != 1 || code[0] < u'1' || code[0] > u'7') return QString();
  return QString::fromUtf16(names[code[0].unicode() - u'1']);
}

// Takes the pet name if there is one, and otherwise shapes the number step by step. With a default
// length of 3, "0012" is cut to "012"; then rbWorkerIDChinese gives "零一二", or else
// IsWorkerIDDiscardZero gives "12".
QString TWexoService::GetWorkerPlayWordByShowWorkerID(const QString& aShowWorkerID) {
  TClientDataSet* list = SpeakOption.cdsWorkerNameList;
  // A closed list gives an empty word, not the bare number.
  if (!list->Active()) return QString();
  const QString petName = LookupText(list, QStringLiteral("F_ID"), aShowWorkerID, QStringLiteral("F_PETNAME"));
  if (!petName.isEmpty()) return petName;
  QString number = aShowWorkerID;
  const int length = SpeakOption.WorkerIdDefaultLength;
  // Keeps the right-hand end of the number. A length of 0 or less, or one not shorter than the
  // number, cuts nothing.
  if (length > 0 && length < number.size()) number = number.right(length);
  // Returns before the zeros are dropped, so with both options on the leading zeros are still
  // spoken.
  if (SpeakOption.rbWorkerIDChinese) return ProcessNumber(number);
  // No number, nothing to convert: a call without a technician still speaks.
  if (SpeakOption.IsWorkerIDDiscardZero && !number.isEmpty())
    return QString::number(XmlPayload::StrToInt(number));
  return number;
}

// Goes from the technician to the room id and from there to the room's name. A gap at either step
// gives an empty text, because an empty key finds nothing.
QString TWexoService::GetWorkerRoomNameByShowWorkerID(const QString& aShowWorkerID) {
  const QString room =
      LookupText(SpeakOption.cdsWorkerNameList, QStringLiteral("F_ID"), aShowWorkerID, QStringLiteral("F_WORKERROOMID"));
  return LookupText(SpeakOption.cdsWorkerRoom, QStringLiteral("F_ID"), room, QStringLiteral("F_Name"));
}

QString TWexoService::GetFloorNameByShowRoomID(const QString& aRoomShowID) {
  const QString floor =
      LookupText(SpeakOption.cdsRoom, QStringLiteral("F_SHOWID"), aRoomShowID, QStringLiteral("F_FloorAutoID"));
  if (floor.isEmpty()) return QString();
  const std::vector<Variant> v = LookupRow(SpeakOption.cdsFloor, QStringLiteral("F_AutoID"), floor,
                                           {QStringLiteral("F_Name"), QStringLiteral("F_IndependentVoice")});
  // A floor counts here when its F_IndependentVoice flag is set. For other floors the name stays
  // empty, and callers then search the sound rules without a floor.
  if (v.empty() || !IsOne(v[1])) return QString();
  return v[0].toString();
}

// F_POLYPHONE is a spoken form that takes the place of the name. PlayVoice uses this word for
// speech and looks up F_NAME separately for the data message.
QString TWexoService::GetGoodsPlayWordByGoodsID(const QString& aGoodsID) {
  const std::vector<Variant> v = LookupRow(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), aGoodsID,
                                           {QStringLiteral("F_NAME"), QStringLiteral("F_POLYPHONE")});
  if (v.empty()) return QString();
  const QString polyphone = v[1].toString();
  return polyphone.isEmpty() ? v[0].toString() : polyphone;
}

QString TWexoService::GetGoodsTypeNameByGoodsID(const QString& aGoodsID) {
  return LookupText(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), aGoodsID, QStringLiteral("F_GOODSTYPE1NAME"));
}

QString TWexoService::GetRoomPlayWordByRoomShowID(const QString& aRoomShowID) {
  QString word =
      LookupText(SpeakOption.cdsRoom, QStringLiteral("F_SHOWID"), aRoomShowID, QStringLiteral("F_HOMOPHONY"));
  // A room that is unknown or has no F_HOMOPHONY is spoken by its own number. The digit conversion
  // after this applies to both kinds of word.
  if (word.isEmpty()) word = aRoomShowID;
  return SpeakOption.rbRoomChinese ? ProcessNumber(word) : word;
}

// Converts each room on its own and joins them again with commas, so "101,102" keeps its order and
// an empty list stays empty.
QString TWexoService::GetRoomPlayWordByRoomShowIDList(const QString& aRoomShowIDList) {
  QStringList words;
  for (const QString& room : CommaItems(aRoomShowIDList)) words << GetRoomPlayWordByRoomShowID(room);
  return words.join(u',');
}

// ---- Targets and sending ----

TWexoServiceMessageArr TWexoService::GetPlaySound(const TWexoServiceMessage& message, const QString& aTypeName,
                                                  const QString& aTypeValue) {
  // Turns one message into one copy per sound device of the matching rule, and sends nothing
  // itself.
  TWexoServiceMessageArr targets;
  if (!ServiceSoundList->Active() || !ServicePlaySoundList->Active() || aTypeName.isEmpty()) return targets;
  int rule = -1;
  // The specific rule goes first: type "报钟" with value "二楼" searches "报钟-二楼" and then "报钟". An
  // empty value goes straight to the type's general rule.
  if (!aTypeValue.isEmpty()) rule = FindSoundRule(aTypeName + u'-' + aTypeValue);
  if (rule < 0) rule = FindSoundRule(aTypeName);
  if (rule < 0) return targets;
  const TRowReader ruleRow(ServicePlaySoundList, rule);
  const int32_t time = ruleRow.Int("F_TIME");
  // The column name is passed exactly as spelled. A name the dataset does not know would read as 0
  // without an error.
  const int32_t playType = ruleRow.Int("F_PALYTYPE");
  // F_SOUNDS is a comma list of device ids. Empty entries and ids missing from the sound list are
  // skipped, and the remaining devices still get the message.
  for (const QString& entry : ruleRow.Text("F_SOUNDS").split(u',')) {
    const QString id = entry.trimmed();
    if (id.isEmpty()) continue;
    const std::vector<Variant> device = LookupRow(ServiceSoundList, QStringLiteral("F_AUTOID"), id,
                                                  {QStringLiteral("F_COMPUTERNAME"), QStringLiteral("F_SOUNDNAME")});
    if (device.empty()) continue;
    // Copies the command and text first, then overwrites the address and play settings, so the
    // copies differ from one another just in computer and sound device.
    TWexoServiceMessage target = message;
    target.Computer = device[0].toString();
    target.SoundDevice = device[1].toString();
    target.PlaySyc = time;
    target.PlayType = playType;
    target.IsNewInterface = true;
    targets.push_back(std::move(target));
  }
  return targets;
}

// The common way out for template announcements: fill the template, find the devices, send to
// each. FieldNames and Values pair by position. aTypeValue comes before aTypeName, and as both are
// strings the compiler will not notice if they are swapped.
void TWexoService::SendTemplateVoice(const QString& aTemplate, const QStringList& FieldNames,
                                     const QStringList& Values, const QString& aTypeValue,
                                     const QString& aTypeName, TWexoServiceCommand aCommand) {
  const QString text = CompoundTTSString(aTemplate, FieldNames, Values);
  // A blank result is not sent, so leaving a template empty silences its announcement.
  if (text.trimmed().isEmpty()) return;
  TWexoServiceMessage message;
  message.Command = aCommand;
  message.Value = text;
  message.IsNewInterface = true;
  for (const TWexoServiceMessage& target : GetPlaySound(message, aTypeName, aTypeValue))
    SendMsgToService(target);
}

// ---- Announcements ----

void TWexoService::PlayVoice(const QString& aVoiceFormat, const QString& aShowWorkerID,
                             const QString& aRoomShowID, const QString& aState, const QString& aGoodsId,
                             bool aIsSpeak) {
  using C = TWexoServiceCommand;
  // aVoiceFormat is either a template of SpeakOption or a fixed word, and it decides what the
  // other arguments mean. For the formats outside the table aShowWorkerID does not hold a
  // technician: it carries a room for ChangeRoom and the text to speak for "呼叫", "自动提醒方案" and
  // "评价".
  const QString roomWord = aRoomShowID.isEmpty() ? QString() : GetRoomPlayWordByRoomShowID(aRoomShowID);
  const QString floorName = GetFloorNameByShowRoomID(aRoomShowID);
  QString goodsWord, goodsTypeName;
  if (!aGoodsId.isEmpty()) {
    goodsWord = GetGoodsPlayWordByGoodsID(aGoodsId);
    goodsTypeName = GetGoodsTypeNameByGoodsID(aGoodsId);
  }
  // The floor is the starting choice for the rule's value; the branches below replace it where
  // something more exact is known.
  QString typeValue = floorName;
  const TVoiceTemplate* voice = Classify(aVoiceFormat);
  if (!voice) {
    // aShowWorkerID holds the room being left and aRoomShowID the destination, so the first fills
    // [房间] and the second [到房间].
    if (aVoiceFormat == SpeakOption.ChangeRoom) {
      SendTemplateVoice(aVoiceFormat, {Room, ToRoom},
                        {GetRoomPlayWordByRoomShowID(aShowWorkerID), roomWord}, floorName, QStringLiteral("转房"),
                        C::WexoServiceCommandChangeRoom);
    } else if (aVoiceFormat == SpeakOption.TeaAworkToSpeak) {
      // The goods type replaces the floor just when both are known. Without a floor of its own
      // voice the value stays empty and the general "茶水" rule applies.
      if (!floorName.isEmpty() && !goodsTypeName.isEmpty()) typeValue = goodsTypeName;
      if (SpeakOption.IsTeaAworkToSpeak)
        SendTemplateVoice(aVoiceFormat, {Room, Goods}, {roomWord, goodsWord}, typeValue, QStringLiteral("茶水"),
                          C::WexoServiceCommandTeaAwokeToSpeak);
      else
        SendTemplateVoice(QStringLiteral("WexoRoomcallTeaSmart"), {}, {}, typeValue, QStringLiteral("茶水"),
                          C::WexoServiceCommandTeaAwokeToSpeak);
    } else if (aVoiceFormat == u"呼叫") {
      // With floor "二楼" and state "加水" the rule "呼叫-二楼加水" is wanted. If it does not exist, the
      // value falls back to "加水", and GetPlaySound falls back in turn to "呼叫". Without the check
      // here, the rule "呼叫-加水" would be passed over.
      typeValue = floorName.isEmpty() ? aState : floorName + aState;
      if (FindSoundRule(QStringLiteral("呼叫-") + typeValue) < 0) typeValue = aState;
      SendTemplateVoice(aShowWorkerID, {Room}, {roomWord}, typeValue, QStringLiteral("呼叫"),
                        C::WexoServiceCommandRoomCall);
    } else if (aVoiceFormat == u"自动提醒方案") {
      SendTemplateVoice(aShowWorkerID, {Room}, {roomWord}, typeValue, QStringLiteral("提醒"),
                        C::WexoServiceCommandAutoRemindScheme);
    } else if (aVoiceFormat == u"评价") {
      SendTemplateVoice(aShowWorkerID, {}, {}, typeValue, QStringLiteral("评价"), C::WexoServiceCommandCustom);
    } else {
      SendTemplateVoice(aVoiceFormat, {}, {}, typeValue, QStringLiteral("提醒"), C::WexoServiceCommandCustom);
    }
    // The formats of this branch end here: they send no technician data, and aIsSpeak has no
    // effect on them.
    return;
  }

  // A guest's wish: no technician yet.
  if (IsGuestWish(aShowWorkerID)) return;
  const QString goodsName =
      goodsWord.isEmpty() ? QString()
                          : LookupText(SpeakOption.cdsVGoods, QStringLiteral("F_ID"), aGoodsId, QStringLiteral("F_NAME"));
  const QString workerWord = GetWorkerPlayWordByShowWorkerID(aShowWorkerID);
  const TVoiceKind kind = voice->Kind;
  // These seven kinds also send a data message, before and apart from the speech, so it goes out
  // even when aIsSpeak is false. DestineCancel, EndDepurate and Depurate are speech alone.
  switch (kind) {
    case TVoiceKind::NormalGoods:
    case TVoiceKind::DefineGoods:
    case TVoiceKind::NamedAddClock:
    case TVoiceKind::EndClockNoWorker:
    case TVoiceKind::DownAndGoOtherRoom:
    case TVoiceKind::Destine:
    case TVoiceKind::DelGoods:
      SendDirectToService(C::WexoServiceCommandTTSData, EncTTSData(aShowWorkerID, aRoomShowID, goodsName, aState));
      break;
    default:
      break;
  }
  // PlayVoiceByCds passes false for rows it collects: the data goes out per technician at once,
  // and the speech follows later as one joint announcement.
  if (!aIsSpeak) return;
  // The technician's own room is preferred to the floor as the rule's value. With neither, the
  // value is empty and the type's general rule is used.
  const QString workerRoom = GetWorkerRoomNameByShowWorkerID(aShowWorkerID);
  if (!workerRoom.isEmpty())
    typeValue = workerRoom;
  else if (!floorName.isEmpty())
    typeValue = floorName;
  QString format = aVoiceFormat;
  // Goods in the default queue list use the DefineGoods wording. The rule and command still come
  // from the NormalGoods entry, and the two entries share the same ones.
  if (kind == TVoiceKind::NormalGoods && IsInCommaList(SpeakOption.DefaultQueueGoodsId, aGoodsId))
    format = SpeakOption.DefineGoods;
  SendTemplateVoice(format, {Worker, Room, State, Goods},
                    {workerWord + SpeakOption.WorkerIDPostfix, roomWord, aState, goodsWord}, typeValue,
                    QString::fromUtf16(voice->TypeName), voice->Command);
}

// Applies the test to the current row without moving the cursor. The number found is not handed
// back.
bool TWexoService::CheckCurRecordIsNeedSpeak(TClientDataSet* acdsWorkerQueueStatistics) {
  if (!acdsWorkerQueueStatistics || !acdsWorkerQueueStatistics->Active() || acdsWorkerQueueStatistics->IsEmpty())
    return false;
  QString number;
  return NeedSpeak(acdsWorkerQueueStatistics, TQueueColumns(acdsWorkerQueueStatistics), number);
}

void TWexoService::PlayCancelWorkerVoiceByDelta(const Variant& aDelta, const QString& aRoomShowID) {
  // No delta means no pending changes, hence nothing withdrawn.
  if (aDelta.isEmptyOrNull()) return;
  TClientDataSet delta;
  delta.SetData(aDelta);
  // Deleted rows are not part of the normal view, so without this status filter the loop would not
  // meet them.
  delta.SetStatusFilter(usfDeleted);
  // The columns are looked up after SetData because the dataset has no fields before it.
  const TQueueColumns columns(&delta);
  for (delta.First(); !delta.Eof(); delta.Next()) {
    QString number;
    if (delta.UpdateStatus() == usDeleted && NeedSpeak(&delta, columns, number))
      PlayVoice(SpeakOption.DelGoods, number, aRoomShowID, QString(), FieldText(columns.Goods), true);
  }
}

// Announces the pending changes of a rotation table in a fixed order: deleted rows first, then the
// remaining rows by time, and last the joint announcements when IsWorkerBroadCastSeries is on. A
// replaced technician is called off just before the new one is announced.
void TWexoService::PlayVoiceByCds(TClientDataSet* acdsWorkerQueueStatistics, const QString& aRoomShowID,
                                  bool aIsSelectClock) {
  TClientDataSet* source = acdsWorkerQueueStatistics;
  if (!source || !source->Active()) return;
  // The filter is removed before Data is taken, and the caller's dataset stays unfiltered after
  // the call.
  source->SetFiltered(false);
  source->SetFilter(QString());
  const bool series = SpeakOption.IsWorkerBroadCastSeries;
  std::unique_ptr<TClientDataSet> seriesTable;
  TField *seriesWorkerRoom = nullptr, *seriesRoom = nullptr, *seriesNames = nullptr, *seriesState = nullptr,
         *seriesGoods = nullptr;
  // Rows that agree in technician room, clock text and goods share one announcement; a difference
  // in one of the three starts another.
  const QStringList seriesKeys{QStringLiteral("F_WorkerRoomName"), QStringLiteral("F_State"),
                               QStringLiteral("F_GoodsID")};
  if (series) {
    // The collecting table lives in memory for this call. The series field pointers stay null
    // without it, so code that uses them has to sit behind the series test.
    seriesTable = std::make_unique<TClientDataSet>(QStringLiteral("cdsSeries"));
    seriesTable->FieldDefs().Add(QStringLiteral("F_WorkerRoomName"), ftString, 20);
    seriesTable->FieldDefs().Add(QStringLiteral("F_RoomShowID"), ftString, 20);
    seriesTable->FieldDefs().Add(QStringLiteral("F_WorkerNameList"), ftString, 200);
    seriesTable->FieldDefs().Add(QStringLiteral("F_State"), ftString, 20);
    seriesTable->FieldDefs().Add(QStringLiteral("F_GoodsID"), ftString, 20);
    seriesTable->CreateDataSet();
    seriesWorkerRoom = seriesTable->FieldByName(QStringLiteral("F_WorkerRoomName"));
    seriesRoom = seriesTable->FieldByName(QStringLiteral("F_RoomShowID"));
    seriesNames = seriesTable->FieldByName(QStringLiteral("F_WorkerNameList"));
    seriesState = seriesTable->FieldByName(QStringLiteral("F_State"));
    seriesGoods = seriesTable->FieldByName(QStringLiteral("F_GoodsID"));
  }
  // A copy with the pending changes.
  TClientDataSet copy(QStringLiteral("cdsCopy"));
  copy.SetData(source->Data());
  if (copy.ChangeCount() > 0) PlayCancelWorkerVoiceByDelta(copy.Delta(), aRoomShowID);
  if (!copy.IsEmpty()) {
    // Sorting by F_DATETIME makes the announcements follow the times of the rows and not their
    // storage order.
    copy.SetIndexFieldNames(QStringLiteral("F_DATETIME"));
    // Counts all rows of the copy, including those that will not speak. With two rows of which one
    // qualifies, that one still goes through the collecting table; a lone row is spoken directly.
    const bool many = copy.RecordCount() > 1;
    const TQueueColumns columns(&copy);
    for (copy.First(); !copy.Eof(); copy.Next()) {
      QString number;
      if (!NeedSpeak(&copy, columns, number)) continue;
      const QString goodsId = FieldText(columns.Goods);
      TField* worker = columns.Worker;
      if (copy.UpdateStatus() == usModified) {
        // The old technician is called off first. An old value that is empty or not in the
        // technician list, such as a guest's wish, has nobody to call off.
        const Variant old = worker->OldValue();
        if (!old.isEmptyOrNull() && old.toString() != worker->AsString()) {
          const QString oldNumber = WorkerNumberOfArchive(old.toString());
          if (!oldNumber.isEmpty()) PlayVoice(SpeakOption.DelGoods, oldNumber, aRoomShowID, QString(), goodsId, true);
        }
      }
      // A select clock overrides the wording for every row, whatever its type and queue state.
      const QString clock =
          aIsSelectClock ? QStringLiteral("选钟") : ClockText(FieldText(columns.Type), FieldText(columns.QueueState));
      if (series && many) {
        const QString workerRoom = GetWorkerRoomNameByShowWorkerID(number);
        const QString word = GetWorkerPlayWordByShowWorkerID(number) + SpeakOption.WorkerIDPostfix;
        // Technicians 12 and 15 from the same room, with equal clock and goods, end up in one row
        // whose name list reads "12 15", followed by the postfix on each if there is one.
        const int row = FindRow(seriesTable.get(), seriesKeys, {workerRoom, clock, goodsId});
        if (row >= 0) {
          // FindRow counts from 0 and SetRecNo from 1, hence the added 1.
          seriesTable->SetRecNo(row + 1);
          seriesTable->Edit();
          seriesNames->SetAsString(seriesNames->AsString().isEmpty() ? word : seriesNames->AsString() + u' ' + word);
        } else {
          seriesTable->Append();
          seriesWorkerRoom->SetAsString(workerRoom);
          seriesState->SetAsString(clock);
          seriesGoods->SetAsString(goodsId);
          seriesNames->SetAsString(word);
        }
        // Done after both branches, while the table is still in edit or insert state; Post then
        // closes either one.
        seriesRoom->SetAsString(aRoomShowID);
        seriesTable->Post();
        // false sends the data message now and leaves the speech to the loop at the end.
        PlayVoice(SpeakOption.NormalGoods, number, aRoomShowID, clock, goodsId, false);
      } else {
        PlayVoice(SpeakOption.NormalGoods, number, aRoomShowID, clock, goodsId, true);
      }
    }
  }
  // Without the series option every row has already been spoken above, and seriesTable is null.
  if (!series) return;
  for (seriesTable->First(); !seriesTable->Eof(); seriesTable->Next()) {
    const QString goodsId = seriesGoods->AsString();
    const QString goodsWord = GetGoodsPlayWordByGoodsID(goodsId);
    const QString names = seriesNames->AsString();
    const QString roomWord = GetRoomPlayWordByRoomShowID(seriesRoom->AsString());
    const QString state = seriesState->AsString();
    const QString workerRoom = seriesWorkerRoom->AsString();
    // Without a goods word, or for default queue goods, the DefineGoods wording is used and no
    // goods value is supplied. The rule's value is the technician room alone; there is no fallback
    // to the floor as in PlayVoice.
    if (!goodsWord.isEmpty() && !IsInCommaList(SpeakOption.DefaultQueueGoodsId, goodsId))
      SendTemplateVoice(SpeakOption.NormalGoods, {Worker, Room, State, Goods}, {names, roomWord, state, goodsWord},
                        workerRoom, QStringLiteral("报钟"), TWexoServiceCommand::WexoServiceCommandTTS);
    else
      SendTemplateVoice(SpeakOption.DefineGoods, {Worker, Room, State}, {names, roomWord, state}, workerRoom,
                        QStringLiteral("报钟"), TWexoServiceCommand::WexoServiceCommandTTS);
  }
}

// ---- Fixed announcements ----

void TWexoService::SendCheckout(const QString& aHandBrandShowID, const QString& aRoomID) {
  // The two lists belong together by position: the first room goes with the first hand brand, and
  // so on.
  const QStringList rooms = CommaItems(aRoomID);
  const QStringList hands = CommaItems(aHandBrandShowID);
  TWexoLogger::Info(QStringLiteral("aRoomID:") + aRoomID + QStringLiteral(" aHandBrandShowID:") + aHandBrandShowID);
  TWexoLogger::Info(QStringLiteral("aRoomID Count:") + QString::number(rooms.size()) +
                    QStringLiteral(" aHandBrandShowID count:") + QString::number(hands.size()));
  // Marker texts standing for a missing hand brand or room in the lists. They must match the
  // caller's entries exactly, or they would be spoken as if they were real ones.
  const QString noHand = QStringLiteral("无手牌号");
  const QString noRoom = QStringLiteral("无房间号");
  for (qsizetype i = 0; i < rooms.size(); ++i) {
    // The hand list must not be shorter than the room list. With rooms "101,102" and hands "8",
    // the first pair is handled and the second raises the error. Surplus hand entries are ignored.
    if (i >= hands.size())
      throw EWexoException(QString::number(i) + QStringLiteral(" --==--") +
                           QStringLiteral("List index out of bounds (%1)").arg(i));
    const QString& room = rooms[i];
    const QString& hand = hands[i];
    if (hand == noHand && room == noRoom) return;
    if (hand == noHand)
      SendTemplateVoice(SpeakOption.CheckOutTTSNoHandBrand, {Room}, {GetRoomPlayWordByRoomShowID(room)}, QString(),
                        QStringLiteral("提醒"), TWexoServiceCommand::WexoServiceCommandTTS);
    else if (room == noRoom)
      SendTemplateVoice(SpeakOption.CheckOutTTSNoRoom, {Hand}, {ProcessNumber(hand)}, QString(),
                        QStringLiteral("提醒"), TWexoServiceCommand::WexoServiceCommandTTS);
    else
      SendTemplateVoice(SpeakOption.CheckOutTTS, {Room, Hand}, {GetRoomPlayWordByRoomShowID(room), ProcessNumber(hand)},
                        QString(), QStringLiteral("提醒"), TWexoServiceCommand::WexoServiceCommandTTS);
  }
}

// The flag chooses between two templates; rule and command are the same for both. The hand brand
// goes in as given, without the digit conversion that SendCheckout applies.
void TWexoService::SendFastInvoiceReceiveOpen(const QString& aHandbrandShowID, bool aIsOpen) {
  SendTemplateVoice(aIsOpen ? SpeakOption.FastInvoiceReceiveOpened : SpeakOption.FastInvoiceReceiveOpen, {HandNo},
                    {aHandbrandShowID}, QString(), QStringLiteral("快速开单_已开单"),
                    TWexoServiceCommand::WexoServiceCommandFastInvoiceReceiveOpen);
}

// Differs from the opening announcement in template, rule type and command; the hand brand is
// again passed unconverted.
void TWexoService::SendFastInvoiceCheckout(const QString& aHandbrandShowID) {
  SendTemplateVoice(SpeakOption.FastInvoiceCheckout, {HandNo}, {aHandbrandShowID}, QString(),
                    QStringLiteral("快速开单_已结帐"), TWexoServiceCommand::WexoServiceCommandFastInvoiceCheckout);
}

// Searches the rule "呼叫-在线呼叫" and then "呼叫". The room digits are converted whatever rbRoomChinese
// says, and F_HOMOPHONY is not consulted.
void TWexoService::SendOnlineServiceRoomCall(const QString& pvRoomID, const QString& pvCallType) {
  SendTemplateVoice(SpeakOption.OnlineRoomCallTemp, {Room, CallKind}, {ProcessNumber(pvRoomID), pvCallType},
                    QStringLiteral("在线呼叫"), QStringLiteral("呼叫"), TWexoServiceCommand::WexoServiceCommandOnlineRoomCall);
}

// Searches "呼叫-在线支付" and then "呼叫", so without a rule of its own it sounds where ordinary calls
// do.
void TWexoService::SendOnlineConsumeRoomCall(const QString& pvRoomID) {
  SendTemplateVoice(SpeakOption.OnlineConsumeTemp, {Room}, {ProcessNumber(pvRoomID)}, QStringLiteral("在线支付"),
                    QStringLiteral("呼叫"), TWexoServiceCommand::WexoServiceCommandOnlineConsume);
}

void TWexoService::SendOnlineServiceDestine() {
  // The sentence is fixed and has no placeholders, hence the empty lists. Where it sounds depends
  // on the "前台提醒" rule alone.
  SendTemplateVoice(QStringLiteral("您有新的线上预约,请注意查看"), {}, {}, QString(), QStringLiteral("前台提醒"),
                    TWexoServiceCommand::WexoServiceCommandDestine);
}

// The message itself serves as the template, so a blank one is dropped by SendTemplateVoice. It
// shares its rule with SendOnlineServiceDestine and its command with SendOnlineConsumeRoomCall.
void TWexoService::SendMsgToRemindOnDesk(const QString& pvMsg) {
  SendTemplateVoice(pvMsg, {}, {}, QString(), QStringLiteral("前台提醒"),
                    TWexoServiceCommand::WexoServiceCommandOnlineConsume);
}
