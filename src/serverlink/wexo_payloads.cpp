// The payload formats of companion messages.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include "platform/currency.h"
#include "serverlink/wexo_service.h"
#include "serverlink/xml_payload.h"

namespace {
using XmlPayload::StrToInt;

const char* const SmartRemindTypeNames[SmartRemindTypeCount] = {
    "SRTNamed",         "SRTNamedCancel",    "SRTDestine",
    "SRTDestineCancel", "SRTAudioMuting",    "SRTAudioUnmute",
    "SRTRoomState",     "SRTWorkerHasten",   "SRTRoomCall",
    "SRTRoomHansten",   "SRTWexoSwitch",     "SRTOneSwitch",
    "SRTAllOneSwitch",  "SRTAllSwitchState", "SRTCallWorker",
    "SRTWaring",        "SRTAwokeCheckout",  "SRTCallMemberByPlateNumber",
    "SRTRoomCanelCall", "SRTUpdateBaseInfo", "SRTAddReceive",
    "SRTCenterConsole"};
const char* const MainPromTypeNames[MainPromTypeCount] = {"MPTNoticeCheckout"};

// Enumeration names read without regard to letter case, as the original's
// name lookup does; -1 for a name that is none of them.
int EnumByName(const char* const* names, int count, const QString& text) {
  for (int i = 0; i < count; ++i)
    if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

int StrToIntDef(const QString& text, int def) {
  try {
    return StrToInt(text);
  } catch (const EConvertError&) {
    return def;
  }
}

// A JSON string literal, as the compact writer gives it.
QString JsonText(const QString& text) {
  const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

QString JsonObjectText(const std::vector<std::pair<const char*, QString>>& members) {
  QString out = QStringLiteral("{");
  for (const auto& [name, value] : members) {
    if (out.size() > 1) out += u',';
    out += JsonText(QString::fromLatin1(name)) + u':' + value;
  }
  return out + u'}';
}

QJsonObject JsonObjectOf(const QString& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) throw EConvertError(error.errorString().toStdString());
  if (!doc.isObject()) throw EConvertError("JSON text is not an object");
  return doc.object();
}
}  // namespace

QString SmartRemindTypeName(TSmartRemindType value) {
  const int i = int(value);
  return i < SmartRemindTypeCount ? QString::fromLatin1(SmartRemindTypeNames[i]) : QString();
}

QString MainPromTypeName(TMainPromType value) {
  const int i = int(value);
  return i < MainPromTypeCount ? QString::fromLatin1(MainPromTypeNames[i]) : QString();
}

// ---- TTSData (9) ----

QString TWexoService::EncTTSData(const QString& aShowWorkerID, const QString& aRoomShowID,
                                 const QString& aGoodName, const QString& aClockState) {
  return XmlPayload::Write(QStringLiteral("TTSData"), {{QStringLiteral("WorkerID"), aShowWorkerID},
                                                       {QStringLiteral("RoomShowID"), aRoomShowID},
                                                       {QStringLiteral("GoodsName"), aGoodName},
                                                       {QStringLiteral("ClockState"), aClockState}});
}

TTTSData TWexoService::DecTTSData(const QString& xml) {
  TTTSData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"WorkerID")
      d.WorkerID = text;
    else if (name == u"RoomShowID")
      d.RoomShowID = text;
    else if (name == u"GoodsName")
      d.GoodName = text;
    else if (name == u"ClockState")
      d.ClockState = text;
  });
  return d;
}

// ---- TeaData (2) ----

QString TWexoService::EncTeaPrintXMLStr(const QString& aRoomID, const QString& aHandBrandID,
                                        const QString& aGoodsName, const QString& aPrinter, int32_t aAmount,
                                        const QString& aWorkerID) {
  return XmlPayload::Write(QStringLiteral("TeaData"), {{QStringLiteral("RoomID"), aRoomID},
                                                       {QStringLiteral("HandBrandID"), aHandBrandID},
                                                       {QStringLiteral("GoodsName"), aGoodsName},
                                                       {QStringLiteral("Amount"), QString::number(aAmount)},
                                                       {QStringLiteral("Printer"), aPrinter},
                                                       {QStringLiteral("WorkerID"), aWorkerID}});
}

TTeaPrint TWexoService::DecTeaPrintXMLStr(const QString& xml) {
  TTeaPrint d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"RoomID")
      d.RoomID = text;
    else if (name == u"HandBrandID")
      d.HandBrandID = text;
    else if (name == u"GoodsName")
      d.GoodsName = text;
    else if (name == u"Amount")
      d.Amount = StrToInt(text);
    else if (name == u"Printer")
      d.Printer = text;
    else if (name == u"WorkerID")
      d.WorkerID = text;
  });
  d.Time = TDateTime::Now();
  return d;
}

// ---- ConsumeSpiceData (24) ----

QString TWexoService::EncConsumeSpicePrintXMLStr(const QString& aRoomID, const QString& aGoodsName,
                                                 const QString& aPrinter, int32_t aAmount,
                                                 const QString& aWorkerID, const QString& aHandBrandId,
                                                 const QString& EndDateTime) {
  return XmlPayload::Write(QStringLiteral("ConsumeSpiceData"),
                           {{QStringLiteral("RoomID"), aRoomID},
                            {QStringLiteral("GoodsName"), aGoodsName},
                            {QStringLiteral("Amount"), QString::number(aAmount)},
                            {QStringLiteral("Printer"), aPrinter},
                            {QStringLiteral("WorkerID"), aWorkerID},
                            {QStringLiteral("HandBrandID"), aHandBrandId},
                            {QStringLiteral("EndDateTime"), EndDateTime}});
}

TConsumeSpicePrint TWexoService::DecConsumeSpicePrintXMLStr(const QString& xml) {
  TConsumeSpicePrint d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"RoomID")
      d.RoomID = text;
    else if (name == u"HandBrandID")
      d.HandBrandID = text;
    else if (name == u"GoodsName")
      d.GoodsName = text;
    else if (name == u"EndDateTime")
      d.EndDateTime = text;
    else if (name == u"Amount")
      d.Amount = StrToInt(text);
    else if (name == u"Printer")
      d.Printer = text;
    else if (name == u"WorkerID")
      d.WorkerID = text;
  });
  d.Time = TDateTime::Now();
  return d;
}

// ---- CheckOutDataRoot (14) ----

QString TWexoService::EncCheckOut(const QString& aCheckOutID, const QString& aRoomID,
                                  const QString& aHandBrandID) {
  return XmlPayload::Write(QStringLiteral("CheckOutDataRoot"),
                           {{QStringLiteral("CheckOutID"), aCheckOutID},
                            {QStringLiteral("RoomID"), aRoomID},
                            {QStringLiteral("HandBrandID"), aHandBrandID}});
}

TSevicePrintCheckOutData TWexoService::DecCheckOut(const QString& xml) {
  TSevicePrintCheckOutData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"CheckOutID")
      d.CheckOutID = text;
    else if (name == u"RoomID")
      d.RoomID = text;
    else if (name == u"HandBrandID")
      d.HandBrandID = text;
  });
  return d;
}

// ---- satisfaction card t (15) ----

QString TWexoService::EncSatisfyCard(const TSatisfyCard& card) {
  return XmlPayload::Write(QStringLiteral("t"), {{QStringLiteral("R"), card.RoomName},
                                                 {QStringLiteral("C"), card.ConsumeWorkerID},
                                                 {QStringLiteral("W"), card.WorkerID},
                                                 {QStringLiteral("G"), card.GoodsName},
                                                 {QStringLiteral("H"), card.HandBrandID},
                                                 {QStringLiteral("S"), card.StatisticState}});
}

TSatisfyCard TWexoService::DecSatisfyCard(const QString& xml) {
  TSatisfyCard d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"R")
      d.RoomName = text;
    else if (name == u"C")
      d.ConsumeWorkerID = text;
    else if (name == u"W")
      d.WorkerID = text;
    else if (name == u"G")
      d.GoodsName = text;
    else if (name == u"H")
      d.HandBrandID = text;
    else if (name == u"S")
      d.StatisticState = text;
  });
  return d;
}

// ---- XunLingRemindData (16) ----

QString TWexoService::EncXunLingRemindData(const TXunLingRemindData& data) {
  return XmlPayload::Write(QStringLiteral("XunLingRemindData"),
                           {{QStringLiteral("RoomID"), data.RoomID},
                            {QStringLiteral("TypeName"), data.TypeName},
                            {QStringLiteral("TypeValue"), data.TypeValue},
                            {QStringLiteral("CancelFlag"), QString::number(data.CancelFlag)}});
}

TXunLingRemindData TWexoService::DecXunLingRemindData(const QString& xml) {
  TXunLingRemindData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"RoomID")
      d.RoomID = text;
    else if (name == u"TypeName")
      d.TypeName = text;
    else if (name == u"TypeValue")
      d.TypeValue = text;
    else if (name == u"CancelFlag")
      d.CancelFlag = int16_t(StrToIntDef(text, 0));
  });
  return d;
}

// ---- SmartRemindData (17) ----

QString TWexoService::EncSmartRemindData(const TSmartRemindData& data) {
  return XmlPayload::Write(QStringLiteral("SmartRemindData"),
                           {{QStringLiteral("ForwardRoomID"), data.ForwardRoomID},
                            {QStringLiteral("RoomID"), data.RoomID},
                            {QStringLiteral("WorkerID"), data.WorkerID},
                            {QStringLiteral("Value"), data.Value},
                            {QStringLiteral("RemindType"), SmartRemindTypeName(data.RemindType)}});
}

TSmartRemindData TWexoService::DecSmartRemindData(const QString& xml) {
  TSmartRemindData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"ForwardRoomID")
      d.ForwardRoomID = text;
    else if (name == u"RoomID")
      d.RoomID = text;
    else if (name == u"WorkerID")
      d.WorkerID = text;
    else if (name == u"Value")
      d.Value = text;
    else if (name == u"RemindType") {
      const int i = EnumByName(SmartRemindTypeNames, SmartRemindTypeCount, text);
      d.RemindType = i < 0 ? UnknownSmartRemindType : TSmartRemindType(i);
    }
  });
  return d;
}

// ---- MainPromData (31) ----

QString TWexoService::EncMainPromData(const TMainPromData& data) {
  return XmlPayload::Write(QStringLiteral("MainPromData"),
                           {{QStringLiteral("Value"), data.Value},
                            {QStringLiteral("MainPromType"), MainPromTypeName(data.MainPromType)}});
}

TMainPromData TWexoService::DecMainPromData(const QString& xml) {
  TMainPromData d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"Value") {
      d.Value = text;
    } else if (name == u"MainPromType") {
      const int i = EnumByName(MainPromTypeNames, MainPromTypeCount, text);
      d.MainPromType = i < 0 ? UnknownMainPromType : TMainPromType(i);
    }
  });
  return d;
}

// ---- WorkerCallData ----

QString TWexoService::EncWorkerCall(const QString& aInfo, const QString& aWorkerRoomID) {
  return XmlPayload::Write(
      QStringLiteral("WorkerCallData"),
      {{QStringLiteral("Info"), aInfo}, {QStringLiteral("WorkerRoomID"), aWorkerRoomID}});
}

TWorkerCall TWexoService::DecWorkerCall(const QString& xml) {
  TWorkerCall d;
  XmlPayload::Read(xml, [&d](const QString& name, const QString& text) {
    if (name == u"Info")
      d.Info = text;
    else if (name == u"WorkerRoomID")
      d.WorkerRoomID = text;
  });
  return d;
}

// ---- JSON (29, 30) ----

QString TWexoService::EncOnlineRoomCallPrint(const TOnlineRoomCallPrint& d) {
  return JsonObjectText({{"RoomName", JsonText(d.RoomName)},
                         {"CallType", JsonText(d.CallType)},
                         {"CallID", JsonText(d.CallID)},
                         {"Printer", JsonText(d.Printer)},
                         {"ShopCode", JsonText(d.ShopCode)},
                         {"CRMID", JsonText(d.CRMID)},
                         {"WexoUserID", JsonText(d.WexoUserID)}});
}

TOnlineRoomCallPrint TWexoService::DecOnlineRoomCallPrint(const QString& json) {
  const QJsonObject o = JsonObjectOf(json);
  TOnlineRoomCallPrint d;
  d.RoomName = o.value(u"RoomName").toString();
  d.CallType = o.value(u"CallType").toString();
  d.CallID = o.value(u"CallID").toString();
  d.Printer = o.value(u"Printer").toString();
  d.ShopCode = o.value(u"ShopCode").toString();
  d.CRMID = o.value(u"CRMID").toString();
  d.WexoUserID = o.value(u"WexoUserID").toString();
  return d;
}

QString TWexoService::EncOnlineConsumePrint(const TOnlineConsumePrint& d) {
  return JsonObjectText({{"RoomName", JsonText(d.RoomName)},
                         {"PayType", JsonText(d.PayType)},
                         {"PayMoney", JsonText(d.PayMoney)},
                         {"TradeNo", JsonText(d.TradeNo)},
                         {"Printer", JsonText(d.Printer)},
                         {"PaidTradeNo", JsonText(d.PaidTradeNo)},
                         {"ReceiveID", JsonText(d.ReceiveID)},
                         {"OrderVersion", QString::number(d.OrderVersion)},
                         {"ShopCode", JsonText(d.ShopCode)},
                         {"CRMID", JsonText(d.CRMID)},
                         {"WexoUserID", JsonText(d.WexoUserID)}});
}

TOnlineConsumePrint TWexoService::DecOnlineConsumePrint(const QString& json) {
  const QJsonObject o = JsonObjectOf(json);
  TOnlineConsumePrint d;
  d.RoomName = o.value(u"RoomName").toString();
  d.PayType = o.value(u"PayType").toString();
  d.PayMoney = o.value(u"PayMoney").toString();
  d.TradeNo = o.value(u"TradeNo").toString();
  d.Printer = o.value(u"Printer").toString();
  d.PaidTradeNo = o.value(u"PaidTradeNo").toString();
  d.ReceiveID = o.value(u"ReceiveID").toString();
  const QJsonValue version = o.value(u"OrderVersion");
  if (!version.isUndefined() && !version.isNull()) {
    const double v = version.toDouble(-1.5);
    if (!version.isDouble() || v != double(int32_t(v))) throw EConvertError("OrderVersion is not an integer");
    d.OrderVersion = int32_t(v);
  }
  d.ShopCode = o.value(u"ShopCode").toString();
  d.CRMID = o.value(u"CRMID").toString();
  d.WexoUserID = o.value(u"WexoUserID").toString();
  return d;
}

// ---- OnlineData (13) ----

namespace {
// The column of a table that a reader fills; raises when it is missing.
size_t FieldIndex(const TPayloadTable& table, const QString& field) {
  const int i = table.IndexOf(field);
  if (i < 0) throw EConvertError(QStringLiteral("Field '%1' not found").arg(field).toStdString());
  return size_t(i);
}
}  // namespace

QString TWexoService::EncOnLineList(const TPayloadTable& table) {
  std::vector<XmlPayload::TRow> rows;
  for (size_t row = 0; row < table.Rows.size(); ++row) {
    if (!table.Value(row, QStringLiteral("F_DisconnectTime")).isNull()) continue;
    auto text = [&](const char* field) { return table.DisplayText(row, QString::fromLatin1(field)); };
    rows.push_back({QStringLiteral("Data"),
                    {{QStringLiteral("IP"), text("F_PEERADDR")},
                     {QStringLiteral("Type"), text("F_CLIENTTYPE")},
                     {QStringLiteral("Time"), text("F_ConnectTime")},
                     {QStringLiteral("Prot"), text("F_PEERPORT")},
                     {QStringLiteral("Package"), text("F_RCVDCNT")},
                     {QStringLiteral("ID"), text("F_HANDLE")}}});
  }
  return XmlPayload::WriteRows(QStringLiteral("OnlineData"), rows);
}

void TWexoService::DecOnlineList(TPayloadTable& table, const QString& xml) {
  const std::vector<XmlPayload::TNode> nodes = XmlPayload::ReadRows(xml);
  std::vector<std::vector<Variant>> rows;
  for (const XmlPayload::TNode& node : nodes) {
    if (node.Name != u"Data") continue;
    std::vector<Variant> row(size_t(table.Fields.size()), Variant::Null());
    for (const auto& [name, text] : node.Children) {
      if (name == u"ID")
        row[FieldIndex(table, QStringLiteral("F_HANDLE"))] = StrToInt(text);
      else if (name == u"IP")
        row[FieldIndex(table, QStringLiteral("F_PEERADDR"))] = text;
      else if (name == u"Type")
        row[FieldIndex(table, QStringLiteral("F_CLIENTTYPE"))] = text;
      else if (name == u"Time")
        row[FieldIndex(table, QStringLiteral("F_ConnectTime"))] = text;
      else if (name == u"Prot")
        row[FieldIndex(table, QStringLiteral("F_PEERPORT"))] = StrToInt(text);
      else if (name == u"Package")
        row[FieldIndex(table, QStringLiteral("F_RCVDCNT"))] = StrToInt(text);
    }
    rows.push_back(std::move(row));
  }
  table.Rows = std::move(rows);  // the old rows go only when the whole text has been read
}

// ---- GPRoot (8) ----

QString TWexoService::EncWorkerReportPrint(const TPayloadTable& table, const QString& aPrintCount) {
  static const std::pair<const char*, const char*> always[] = {
      {"GPDt", "F_ENTERDATETIME"}, {"GPWid", "F_SHOWWORKERID"}, {"GPGn", "F_GOODNAME"},
      {"GPCt", "F_CLOCKTYPE"},     {"GPDa", "F_AMOUNT"},        {"GPde", "F_DEDUCT"}};
  static const std::pair<const char*, const char*> optional[] = {
      {"GPID", "F_CONSUMEID"},   {"GPRID", "F_ROOMSHOWID"}, {"GPHID", "F_HANDBRANDSHOWID"},
      {"GPMID", "F_MINISTERID"}, {"GPDd", "f_enddatetime"}, {"GPSd", "f_startdatetime"},
      {"GPOc", "F_ISOVERTIME"}};
  const bool hasPrintCount = table.HasField(QStringLiteral("F_PRINTCOUNT"));
  std::vector<XmlPayload::TRow> rows;
  for (size_t row = 0; row < table.Rows.size(); ++row) {
    XmlPayload::TChildren children;
    for (const auto& [element, field] : always)
      children.emplace_back(QString::fromLatin1(element), table.DisplayText(row, QString::fromLatin1(field)));
    for (const auto& [element, field] : optional)
      if (table.HasField(QString::fromLatin1(field)))
        children.emplace_back(QString::fromLatin1(element),
                              table.DisplayText(row, QString::fromLatin1(field)));
    if (hasPrintCount)
      children.emplace_back(QStringLiteral("Hand"), table.DisplayText(row, QStringLiteral("F_PRINTCOUNT")));
    else if (!aPrintCount.isEmpty())
      children.emplace_back(QStringLiteral("Hand"), aPrintCount);
    rows.push_back({QStringLiteral("R"), std::move(children)});
  }
  return XmlPayload::WriteRows(QStringLiteral("GPRoot"), rows);
}

TPayloadTable TWexoService::DecWorkerReportPrint(const QString& xml) {
  TPayloadTable table;
  table.Fields = {
      QStringLiteral("F_DATETIME"),    QStringLiteral("F_WORKERID"),   QStringLiteral("F_GOODNAME"),
      QStringLiteral("F_CLOCKTYPE"),   QStringLiteral("F_AMOUNT"),     QStringLiteral("F_DEDUCT"),
      QStringLiteral("F_CONSUMEID"),   QStringLiteral("F_ROOMSHOWID"), QStringLiteral("F_HANDBRANDSHOWID"),
      QStringLiteral("F_IsHand"),      QStringLiteral("F_MINISTERID"), QStringLiteral("f_startdatetime"),
      QStringLiteral("f_enddatetime"), QStringLiteral("F_ISOVERTIME")};
  for (const XmlPayload::TNode& node : XmlPayload::ReadRows(xml)) {
    std::vector<Variant> row(size_t(table.Fields.size()), Variant::Null());
    auto set = [&](const char* field, Variant value) {
      row[FieldIndex(table, QString::fromLatin1(field))] = std::move(value);
    };
    for (const auto& [name, text] : node.Children) {
      if (name == u"GPDt")
        set("F_DATETIME", TDateTime::StrToDateTime(text));
      else if (name == u"GPGn")
        set("F_GOODNAME", text);
      else if (name == u"GPWid")
        set("F_WORKERID", text);
      else if (name == u"GPCt")
        set("F_CLOCKTYPE", text);
      else if (name == u"GPDa")
        set("F_AMOUNT", Currency::parse(text));
      else if (name == u"GPde")
        set("F_DEDUCT", Currency::parse(text));
      else if (name == u"GPID")
        set("F_CONSUMEID", text);
      else if (name == u"GPRID")
        set("F_ROOMSHOWID", text);
      else if (name == u"Hand")
        set("F_IsHand", text);
      else if (name == u"GPMID")
        set("F_MINISTERID", text);
      else if (name == u"GPDd")
        set("f_enddatetime", text);
      else if (name == u"GPSd")
        set("f_startdatetime", text);
      else if (name == u"GPOc")
        set("F_ISOVERTIME", text == u"1" ? QStringLiteral("加班") : QStringLiteral("正常"));
      else if (name == u"GPHID")
        set("F_HANDBRANDSHOWID", text);
    }
    table.Rows.push_back(std::move(row));
  }
  return table;
}

// ---- Two-dimensional codes ----

TI2CodeData TWexoService::I2CodeToData(const QString& aStr) {
  TI2CodeData d;
  if (!aStr.contains(u"<Wexo Command") || !aStr.contains(u"</Wexo>")) {
    d.Command = QString::fromUtf16(IllegalI2Code);
    return d;
  }
  const qsizetype quote = aStr.indexOf(u'"');
  const QString rest = quote < 0 ? aStr : aStr.mid(quote + 1);
  const qsizetype close = rest.indexOf(u'"');
  d.Command = close < 0 ? QString() : rest.left(close);
  const qsizetype gt = rest.indexOf(u'>'), lt = rest.indexOf(u'<');
  if (gt >= 0 && lt > gt) d.Info = Base64ToStr(rest.mid(gt + 1, lt - gt - 1));
  if (d.Command.isEmpty()) d.Command = QString::fromUtf16(IllegalI2Code);
  return d;
}

TSatisfyCard TWexoService::DecSatisfyCardBy2Code(const TI2CodeData& data) {
  TSatisfyCard card;
  const QString& info = data.Info;
  const qsizetype first = info.indexOf(u',');
  if (first < 0) return card;
  card.ConsumeWorkerID = info.left(first);
  const qsizetype second = info.indexOf(u',', first + 1);
  if (second < 0) return card;
  card.WorkerID = info.mid(first + 1, second - first - 1);
  card.IsStatisticCard = info.mid(second + 1) == u"1";
  return card;
}
