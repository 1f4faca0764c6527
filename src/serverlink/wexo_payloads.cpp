// The payload formats of companion messages. Each record has one table of
// its elements that serves both the writer and the reader.
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <type_traits>

#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "serverlink/wexo_service.h"
#include "serverlink/xml_payload.h"

namespace {
using XmlPayload::StrToInt;

// Indexed by the value of TSmartRemindType, so the order must follow the enumeration. The names
// are also the text sent in messages: changing a spelling changes what is written and what is
// recognised.
const char* const SmartRemindTypeNames[SmartRemindTypeCount] = {
    "SRTNamed",         "SRTNamedCancel",    "SRTDestine",
    "SRTDestineCancel", "SRTAudioMuting",    "SRTAudioUnmute",
    "SRTRoomState",     "SRTWorkerHasten",   "SRTRoomCall",
    "SRTRoomHansten",   "SRTWexoSwitch",     "SRTOneSwitch",
    "SRTAllOneSwitch",  "SRTAllSwitchState", "SRTCallWorker",
    "SRTWaring",        "SRTAwokeCheckout",  "SRTCallMemberByPlateNumber",
    "SRTRoomCanelCall", "SRTUpdateBaseInfo", "SRTAddReceive",
    "SRTCenterConsole"};
// Follows the same rule for TMainPromType: position is the enumeration value and the text is what
// travels.
const char* const MainPromTypeNames[MainPromTypeCount] = {"MPTNoticeCheckout"};

// Enumeration names read without regard to letter case, as the original's
// name lookup does; -1 for a name that is none of them.
int EnumByName(const char* const* names, int count, const QString& text) {
  for (int i = 0; i < count; ++i)
    if (text.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0) return i;
  return -1;
}

// Only a failed conversion gives def; other exceptions pass through.
int StrToIntDef(const QString& text, int def) {
  try {
    return StrToInt(text);
  } catch (const EConvertError&) {
    return def;
  }
}

// A JSON string literal, as the compact writer gives it.
QString JsonString(const QString& text) {
  // QJsonDocument takes an array or an object, not a bare string, so the text is wrapped in a
  // one-element array and the brackets are cut off. For a"b the writer gives ["a\"b"], and without
  // the first and last byte "a\"b" remains, quotes and escapes included.
  const QByteArray doc = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
  return QString::fromUtf8(doc.mid(1, doc.size() - 2));
}

// Malformed text and valid JSON of another shape, such as [1], both raise EConvertError, so
// callers have one kind of failure to handle.
QJsonObject JsonObjectOf(const QString& json) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(json.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError) throw EConvertError(error.errorString().toStdString());
  if (!doc.isObject()) throw EConvertError("JSON text is not an object");
  return doc.object();
}

// ---- Element tables ----

template <class T>
struct TMemberOf;
// Splits a pointer to member into its class and its value type. For &TTeaPrint::Amount, Record is
// TTeaPrint and Value is the type of Amount.
template <class R, class V>
struct TMemberOf<V R::*> {
  using Record = R;
  using Value = V;
};
// Lets a table entry name just the member; the record type follows from it, so an entry for
// another record's member does not compile into the table.
template <auto M>
using TRecordOf = typename TMemberOf<decltype(M)>::Record;

// One element of an XML payload: its name, the text written from the
// record, and how its text is read back.
template <class R>
struct TXmlField {
  // Plain function pointers keep the tables constexpr. The lambdas that fill them therefore cannot
  // capture; the member reaches them as a template argument.
  const char* Name;
  QString (*Write)(const R&);
  void (*Read)(R&, const QString&);
};

template <auto M>
constexpr TXmlField<TRecordOf<M>> Text(const char* name) {
  using R = TRecordOf<M>;
  // Text passes unchanged in both directions at this level; turning it into XML is left to
  // XmlPayload.
  return {name, [](const R& r) { return r.*M; }, [](R& r, const QString& t) { r.*M = t; }};
}

// Read strictly: a text that is not an integer raises.
template <auto M>
constexpr TXmlField<TRecordOf<M>> Integer(const char* name) {
  using R = TRecordOf<M>;
  // The exception from StrToInt is not caught in ReadXml, so one bad number rejects the whole
  // record.
  return {name, [](const R& r) { return QString::number(r.*M); },
          [](R& r, const QString& t) { r.*M = StrToInt(t); }};
}

// Read leniently: a text that is not an integer gives 0.
template <auto M>
constexpr TXmlField<TRecordOf<M>> LenientInteger(const char* name) {
  using R = TRecordOf<M>;
  using V = typename TMemberOf<decltype(M)>::Value;
  // The result is cast to the member's own type, which need not be int. The text 2 gives 2, and
  // abc gives 0 without stopping the read.
  return {name, [](const R& r) { return QString::number(r.*M); },
          [](R& r, const QString& t) { r.*M = V(StrToIntDef(t, 0)); }};
}

template <class R, size_t N>
QString WriteXml(const char* root, const TXmlField<R> (&fields)[N], const R& record) {
  // Each table entry is written, empty values included, and the table order is the order of the
  // elements.
  XmlPayload::TChildren children;
  children.reserve(N);
  for (const TXmlField<R>& f : fields) children.emplace_back(QString::fromLatin1(f.Name), f.Write(record));
  return XmlPayload::Write(QString::fromLatin1(root), children);
}

// Children of other names are ignored; a repeated name overwrites.
template <class R, size_t N>
R ReadXml(const QString& xml, const TXmlField<R> (&fields)[N]) {
  // Value-initialised, so members without an element in the text keep their defaults instead of
  // holding garbage. The root's name is not compared with the one WriteXml used.
  R record{};
  XmlPayload::Read(xml, [&record, &fields](const QString& name, const QString& text) {
    // Names are compared with regard to letter case. The return leaves the search at the first
    // match, so an entry placed later under the same name would never be read.
    for (const TXmlField<R>& f : fields)
      if (name == QLatin1String(f.Name)) return f.Read(record, text);
  });
  return record;
}

// One member of a JSON payload: the JSON literal written and how its value
// is read back.
template <class R>
struct TJsonField {
  const char* Name;
  QString (*Write)(const R&);
  void (*Read)(R&, const QJsonValue&);
};

template <auto M>
constexpr TJsonField<TRecordOf<M>> JsonText(const char* name) {
  using R = TRecordOf<M>;
  // toString gives an empty string for a value that is not a JSON string, so a number 5 in a text
  // member is read as empty and does not raise.
  return {name, [](const R& r) { return JsonString(r.*M); },
          [](R& r, const QJsonValue& v) { r.*M = v.toString(); }};
}

// Members in table order, as the compact writer would give them.
template <class R, size_t N>
QString WriteJson(const TJsonField<R> (&fields)[N], const R& record) {
  // Assembled by hand because QJsonObject sorts its keys and would lose the table order. Two
  // members give {"RoomName":"8","CallType":"x"}.
  QString out = QStringLiteral("{");
  for (const TJsonField<R>& f : fields) {
    // The text is longer than the opening brace once a member has been added, so the first member
    // gets no comma before it.
    if (out.size() > 1) out += u',';
    out += JsonString(QString::fromLatin1(f.Name)) + u':' + f.Write(record);
  }
  return out + u'}';
}

template <class R, size_t N>
R ReadJson(const QString& json, const TJsonField<R> (&fields)[N]) {
  const QJsonObject o = JsonObjectOf(json);
  R record{};
  // Goes through the table, not the text: unknown members are skipped, and a missing one still
  // reaches its Read as an undefined value, which JsonText turns into an empty string.
  for (const TJsonField<R>& f : fields) f.Read(record, o.value(QLatin1String(f.Name)));
  return record;
}

// ---- The records' tables ----

constexpr TXmlField<TTTSData> TtsDataFields[] = {
    Text<&TTTSData::WorkerID>("WorkerID"), Text<&TTTSData::RoomShowID>("RoomShowID"),
    Text<&TTTSData::GoodName>("GoodsName"), Text<&TTTSData::ClockState>("ClockState")};

// The record's Time is not an element; DecTeaPrintXMLStr sets it on reading.
constexpr TXmlField<TTeaPrint> TeaDataFields[] = {
    Text<&TTeaPrint::RoomID>("RoomID"),       Text<&TTeaPrint::HandBrandID>("HandBrandID"),
    Text<&TTeaPrint::GoodsName>("GoodsName"), Integer<&TTeaPrint::Amount>("Amount"),
    Text<&TTeaPrint::Printer>("Printer"),     Text<&TTeaPrint::WorkerID>("WorkerID")};

// EndDateTime travels as plain text and is never parsed here. Time is left out, as for the tea
// record.
constexpr TXmlField<TConsumeSpicePrint> ConsumeSpiceDataFields[] = {
    Text<&TConsumeSpicePrint::RoomID>("RoomID"),
    Text<&TConsumeSpicePrint::GoodsName>("GoodsName"),
    Integer<&TConsumeSpicePrint::Amount>("Amount"),
    Text<&TConsumeSpicePrint::Printer>("Printer"),
    Text<&TConsumeSpicePrint::WorkerID>("WorkerID"),
    Text<&TConsumeSpicePrint::HandBrandID>("HandBrandID"),
    Text<&TConsumeSpicePrint::EndDateTime>("EndDateTime")};

constexpr TXmlField<TSevicePrintCheckOutData> CheckOutFields[] = {
    Text<&TSevicePrintCheckOutData::CheckOutID>("CheckOutID"),
    Text<&TSevicePrintCheckOutData::RoomID>("RoomID"),
    Text<&TSevicePrintCheckOutData::HandBrandID>("HandBrandID")};

// IsStatisticCard is not carried.
constexpr TXmlField<TSatisfyCard> SatisfyCardFields[] = {
    Text<&TSatisfyCard::RoomName>("R"),    Text<&TSatisfyCard::ConsumeWorkerID>("C"),
    Text<&TSatisfyCard::WorkerID>("W"),    Text<&TSatisfyCard::GoodsName>("G"),
    Text<&TSatisfyCard::HandBrandID>("H"), Text<&TSatisfyCard::StatisticState>("S")};

// CancelFlag is lenient, so a message with a malformed flag is still delivered, with the flag at
// 0.
constexpr TXmlField<TXunLingRemindData> XunLingRemindFields[] = {
    Text<&TXunLingRemindData::RoomID>("RoomID"), Text<&TXunLingRemindData::TypeName>("TypeName"),
    Text<&TXunLingRemindData::TypeValue>("TypeValue"),
    LenientInteger<&TXunLingRemindData::CancelFlag>("CancelFlag")};

// RemindType needs its own pair of functions because it travels by name, not by number, which
// makes the message independent of the enumeration's values.
constexpr TXmlField<TSmartRemindData> SmartRemindFields[] = {
    Text<&TSmartRemindData::ForwardRoomID>("ForwardRoomID"),
    Text<&TSmartRemindData::RoomID>("RoomID"),
    Text<&TSmartRemindData::WorkerID>("WorkerID"),
    Text<&TSmartRemindData::Value>("Value"),
    {"RemindType", [](const TSmartRemindData& r) { return SmartRemindTypeName(r.RemindType); },
     [](TSmartRemindData& r, const QString& t) {
       // A name not in the table is mapped to the unknown value instead of raising, so the
       // remaining members can still be used. Letter case is ignored: srtnamed gives index 0.
       const int i = EnumByName(SmartRemindTypeNames, SmartRemindTypeCount, t);
       r.RemindType = i < 0 ? UnknownSmartRemindType : TSmartRemindType(i);
     }}};

constexpr TXmlField<TMainPromData> MainPromFields[] = {
    Text<&TMainPromData::Value>("Value"),
    {"MainPromType", [](const TMainPromData& r) { return MainPromTypeName(r.MainPromType); },
     [](TMainPromData& r, const QString& t) {
       // Handled as in the smart reminder: an unlisted name gives the unknown value and the read
       // goes on.
       const int i = EnumByName(MainPromTypeNames, MainPromTypeCount, t);
       r.MainPromType = i < 0 ? UnknownMainPromType : TMainPromType(i);
     }}};

constexpr TXmlField<TWorkerCall> WorkerCallFields[] = {Text<&TWorkerCall::Info>("Info"),
                                                       Text<&TWorkerCall::WorkerRoomID>("WorkerRoomID")};

// WriteJson keeps this order in the text; reading does not depend on it.
constexpr TJsonField<TOnlineRoomCallPrint> OnlineRoomCallFields[] = {
    JsonText<&TOnlineRoomCallPrint::RoomName>("RoomName"),
    JsonText<&TOnlineRoomCallPrint::CallType>("CallType"),
    JsonText<&TOnlineRoomCallPrint::CallID>("CallID"),
    JsonText<&TOnlineRoomCallPrint::Printer>("Printer"),
    JsonText<&TOnlineRoomCallPrint::ShopCode>("ShopCode"),
    JsonText<&TOnlineRoomCallPrint::CRMID>("CRMID"),
    JsonText<&TOnlineRoomCallPrint::WexoUserID>("WexoUserID")};

// OrderVersion travels as a number; a missing or null one keeps 0.
constexpr TJsonField<TOnlineConsumePrint> OnlineConsumeFields[] = {
    JsonText<&TOnlineConsumePrint::RoomName>("RoomName"),
    JsonText<&TOnlineConsumePrint::PayType>("PayType"),
    JsonText<&TOnlineConsumePrint::PayMoney>("PayMoney"),
    JsonText<&TOnlineConsumePrint::TradeNo>("TradeNo"),
    JsonText<&TOnlineConsumePrint::Printer>("Printer"),
    JsonText<&TOnlineConsumePrint::PaidTradeNo>("PaidTradeNo"),
    JsonText<&TOnlineConsumePrint::ReceiveID>("ReceiveID"),
    {"OrderVersion", [](const TOnlineConsumePrint& r) { return QString::number(r.OrderVersion); },
     [](TOnlineConsumePrint& r, const QJsonValue& v) {
       if (v.isUndefined() || v.isNull()) return;
       // The number must be whole: 3 is accepted, 3.5 becomes 3 in the cast, differs and raises. A
       // quoted "3" raises as well, because it is a string. The default of -1.5 is itself not
       // whole, so a value without a number cannot pass the comparison.
       const double d = v.toDouble(-1.5);
       if (!v.isDouble() || d != double(int32_t(d))) throw EConvertError("OrderVersion is not an integer");
       r.OrderVersion = int32_t(d);
     }},
    JsonText<&TOnlineConsumePrint::ShopCode>("ShopCode"),
    JsonText<&TOnlineConsumePrint::CRMID>("CRMID"),
    JsonText<&TOnlineConsumePrint::WexoUserID>("WexoUserID")};
}  // namespace

// Values from the count upwards have no entry and give an empty string, which the reader turns
// into the unknown type.
QString SmartRemindTypeName(TSmartRemindType value) {
  const int i = int(value);
  return i < SmartRemindTypeCount ? QString::fromLatin1(SmartRemindTypeNames[i]) : QString();
}

QString MainPromTypeName(TMainPromType value) {
  const int i = int(value);
  return i < MainPromTypeCount ? QString::fromLatin1(MainPromTypeNames[i]) : QString();
}

// ---- XML records ----

QString TWexoService::EncTTSData(const QString& aShowWorkerID, const QString& aRoomShowID,
                                 const QString& aGoodName, const QString& aClockState) {
  TTTSData d;
  d.WorkerID = aShowWorkerID;
  d.RoomShowID = aRoomShowID;
  // This member travels as the element GoodsName, with an s.
  d.GoodName = aGoodName;
  d.ClockState = aClockState;
  return WriteXml("TTSData", TtsDataFields, d);
}

TTTSData TWexoService::DecTTSData(const QString& xml) { return ReadXml(xml, TtsDataFields); }

QString TWexoService::EncTeaPrintXMLStr(const QString& aRoomID, const QString& aHandBrandID,
                                        const QString& aGoodsName, const QString& aPrinter, int32_t aAmount,
                                        const QString& aWorkerID) {
  TTeaPrint d;
  d.RoomID = aRoomID;
  d.HandBrandID = aHandBrandID;
  d.GoodsName = aGoodsName;
  d.Printer = aPrinter;
  d.Amount = aAmount;
  d.WorkerID = aWorkerID;
  return WriteXml("TeaData", TeaDataFields, d);
}

TTeaPrint TWexoService::DecTeaPrintXMLStr(const QString& xml) {
  TTeaPrint d = ReadXml(xml, TeaDataFields);
  // The moment of decoding on this machine, not a time given by the sender.
  d.Time = TDateTime::Now();
  return d;
}

QString TWexoService::EncConsumeSpicePrintXMLStr(const QString& aRoomID, const QString& aGoodsName,
                                                 const QString& aPrinter, int32_t aAmount,
                                                 const QString& aWorkerID, const QString& aHandBrandId,
                                                 const QString& EndDateTime) {
  TConsumeSpicePrint d;
  d.RoomID = aRoomID;
  d.GoodsName = aGoodsName;
  d.Printer = aPrinter;
  d.Amount = aAmount;
  d.WorkerID = aWorkerID;
  d.HandBrandID = aHandBrandId;
  d.EndDateTime = EndDateTime;
  return WriteXml("ConsumeSpiceData", ConsumeSpiceDataFields, d);
}

TConsumeSpicePrint TWexoService::DecConsumeSpicePrintXMLStr(const QString& xml) {
  TConsumeSpicePrint d = ReadXml(xml, ConsumeSpiceDataFields);
  // Set at decoding like the tea record's; a second decoding of the same text gives a later time.
  d.Time = TDateTime::Now();
  return d;
}

QString TWexoService::EncCheckOut(const QString& aCheckOutID, const QString& aRoomID,
                                  const QString& aHandBrandID) {
  // The braces fill the struct by the order of its declaration, not by the table. All three are
  // strings, so a swap would compile and send values under the wrong names.
  return WriteXml("CheckOutDataRoot", CheckOutFields,
                  TSevicePrintCheckOutData{aCheckOutID, aRoomID, aHandBrandID});
}

TSevicePrintCheckOutData TWexoService::DecCheckOut(const QString& xml) {
  return ReadXml(xml, CheckOutFields);
}

QString TWexoService::EncSatisfyCard(const TSatisfyCard& card) {
  return WriteXml("t", SatisfyCardFields, card);
}

// IsStatisticCard keeps its default here, so a card that is encoded and decoded loses it.
// DecSatisfyCardBy2Code is the reader that sets it.
TSatisfyCard TWexoService::DecSatisfyCard(const QString& xml) { return ReadXml(xml, SatisfyCardFields); }

QString TWexoService::EncXunLingRemindData(const TXunLingRemindData& data) {
  return WriteXml("XunLingRemindData", XunLingRemindFields, data);
}

// Raises for XML that cannot be read, but not for a bad CancelFlag.
TXunLingRemindData TWexoService::DecXunLingRemindData(const QString& xml) {
  return ReadXml(xml, XunLingRemindFields);
}

QString TWexoService::EncSmartRemindData(const TSmartRemindData& data) {
  return WriteXml("SmartRemindData", SmartRemindFields, data);
}

TSmartRemindData TWexoService::DecSmartRemindData(const QString& xml) {
  return ReadXml(xml, SmartRemindFields);
}

QString TWexoService::EncMainPromData(const TMainPromData& data) {
  return WriteXml("MainPromData", MainPromFields, data);
}

TMainPromData TWexoService::DecMainPromData(const QString& xml) { return ReadXml(xml, MainPromFields); }

QString TWexoService::EncWorkerCall(const QString& aInfo, const QString& aWorkerRoomID) {
  TWorkerCall d;
  d.Info = aInfo;
  d.WorkerRoomID = aWorkerRoomID;
  return WriteXml("WorkerCallData", WorkerCallFields, d);
}

TWorkerCall TWexoService::DecWorkerCall(const QString& xml) { return ReadXml(xml, WorkerCallFields); }

// ---- JSON records (29, 30) ----

QString TWexoService::EncOnlineRoomCallPrint(const TOnlineRoomCallPrint& d) {
  return WriteJson(OnlineRoomCallFields, d);
}

// Text that is not a JSON object raises EConvertError; missing members come back as empty strings.
TOnlineRoomCallPrint TWexoService::DecOnlineRoomCallPrint(const QString& json) {
  return ReadJson(json, OnlineRoomCallFields);
}

QString TWexoService::EncOnlineConsumePrint(const TOnlineConsumePrint& d) {
  return WriteJson(OnlineConsumeFields, d);
}

// Besides text that is no JSON object, an OrderVersion that is not a whole number also raises, and
// no partly filled record is returned.
TOnlineConsumePrint TWexoService::DecOnlineConsumePrint(const QString& json) {
  return ReadJson(json, OnlineConsumeFields);
}


// ---- OnlineData (13) ----

namespace {
// An element of a list row and the column it comes from and goes to.
struct TOnlineColumn {
  // Element is the name in the message, Column the dataset field. Writer and reader share the
  // table, so a change to an entry affects both directions.
  const char* Element;
  const char* Column;
  bool Integer;  // read with the strict integer conversion
};
// The spelling Prot is part of the format and has to stay as it is for both ends to understand
// each other.
constexpr TOnlineColumn OnlineColumns[] = {{"IP", "F_PEERADDR", false},      {"Type", "F_CLIENTTYPE", false},
                                           {"Time", "F_ConnectTime", false}, {"Prot", "F_PEERPORT", true},
                                           {"Package", "F_RCVDCNT", true},   {"ID", "F_HANDLE", true}};

// Keeps a dataset's controls disabled for a scope.
class TControlsOff {
 public:
  // Pairing the two calls in constructor and destructor turns the controls back on even when an
  // exception leaves the scope.
  explicit TControlsOff(TClientDataSet& ds) : FDataSet(ds) { FDataSet.DisableControls(); }
  ~TControlsOff() { FDataSet.EnableControls(); }
  TControlsOff(const TControlsOff&) = delete;
  TControlsOff& operator=(const TControlsOff&) = delete;

 private:
  // Only a reference, so the dataset must outlive the guard.
  TClientDataSet& FDataSet;
};

// Used for columns that have to exist; where a column may be missing, the code calls FindField and
// tests the result.
TField* Field(const TClientDataSet& ds, const char* name) {
  return ds.FieldByName(QString::fromLatin1(name));
}
}  // namespace

QString TWexoService::EncOnLineList(TClientDataSet& dataSet) {
  dataSet.CheckBrowseMode();
  // Column positions are looked up once before the loop, so the rows need no search by name.
  const int disconnected = Field(dataSet, "F_DisconnectTime")->Index();
  std::vector<int> columns;
  for (const TOnlineColumn& c : OnlineColumns) columns.push_back(Field(dataSet, c.Column)->Index());
  std::vector<XmlPayload::TRow> rows;
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    // A row with a disconnect time belongs to an ended connection and is left out. Of three rows
    // with one disconnected, two Data elements are written.
    if (!dataSet.ValueAt(row, disconnected).isNull()) continue;
    XmlPayload::TRow data{QStringLiteral("Data"), {}};
    // columns was filled from OnlineColumns in the same order, so one index serves both. The text
    // sent is the field's display text, so display formatting affects the message.
    for (size_t i = 0; i < columns.size(); ++i)
      data.Children.emplace_back(QString::fromLatin1(OnlineColumns[i].Element),
                                 dataSet.DisplayTextAt(row, columns[i]));
    rows.push_back(std::move(data));
  }
  return XmlPayload::WriteRows(QStringLiteral("OnlineData"), rows);
}

void TWexoService::DecOnlineList(TClientDataSet& dataSet, const QString& xml) {
  // The whole text is read and converted before the rows are replaced.
  struct TCell {
    // Points into the constexpr table, which lasts for the whole program, so the pointer stays
    // valid.
    const TOnlineColumn* Column;
    Variant Value;
  };
  std::vector<std::vector<TCell>> rows;
  for (const XmlPayload::TNode& node : XmlPayload::ReadRows(xml)) {
    if (node.Name != u"Data") continue;
    // Added before the children are looked at, so a Data element without known children still
    // produces a row.
    std::vector<TCell>& cells = rows.emplace_back();
    for (const auto& [name, text] : node.Children)
      for (const TOnlineColumn& c : OnlineColumns)
        if (name == QLatin1String(c.Element)) {
          // A port, package count or handle that is not an integer raises here, while the dataset
          // still has its old rows.
          cells.push_back({&c, c.Integer ? Variant(StrToInt(text)) : Variant(text)});
          // Leaves only the search through the columns; the next child is then handled.
          break;
        }
  }
  // Placed after the parsing, so unreadable text leaves the dataset completely untouched, its
  // controls included.
  TControlsOff off(dataSet);
  // A closed dataset is created from its own definitions, which therefore have to contain the
  // columns named in OnlineColumns.
  if (!dataSet.Active()) dataSet.CreateDataSet();
  // Fields are looked up for all rows before any row is deleted, so an exception from a lookup
  // cannot leave the list empty.
  std::vector<std::vector<std::pair<TField*, Variant>>> values;
  for (const std::vector<TCell>& cells : rows) {
    auto& row = values.emplace_back();
    for (const TCell& cell : cells) row.emplace_back(Field(dataSet, cell.Column->Column), cell.Value);
  }
  // From here the old rows are gone; a failure while storing a value leaves the list partly
  // filled.
  dataSet.EmptyDataSet();
  for (const auto& row : values) {
    dataSet.Append();
    // Columns whose element was missing are not assigned in the new row.
    for (const auto& [field, value] : row) field->SetAsVariant(value);
    dataSet.Post();
  }
}

// ---- GPRoot (8) ----

namespace {
// The kind decides how text is converted on reading. The writer sends display text for columns of
// each kind and looks at the kind only for Hand.
enum class TReportKind { Text, DateTime, Money, OverTime, Hand };
// An element of an item line: the column it is written from, the column of
// the read dataset it goes to, whether the writer needs the column to be
// there, and how its text is read.
struct TReportColumn {
  // Source and Target differ where the two datasets name a column differently: F_SHOWWORKERID is
  // written as GPWid and read back into F_WORKERID.
  const char* Element;
  const char* Source;
  const char* Target;
  bool Optional;
  TReportKind Kind;
};
// Entries that are not optional must have their column in the dataset being printed; an optional
// one without a column simply produces no element. GPDd and GPSd are read as text, unlike GPDt,
// which becomes a date-time value.
constexpr TReportColumn ReportColumns[] = {
    {"GPDt", "F_ENTERDATETIME", "F_DATETIME", false, TReportKind::DateTime},
    {"GPWid", "F_SHOWWORKERID", "F_WORKERID", false, TReportKind::Text},
    {"GPGn", "F_GOODNAME", "F_GOODNAME", false, TReportKind::Text},
    {"GPCt", "F_CLOCKTYPE", "F_CLOCKTYPE", false, TReportKind::Text},
    {"GPDa", "F_AMOUNT", "F_AMOUNT", false, TReportKind::Money},
    {"GPde", "F_DEDUCT", "F_DEDUCT", false, TReportKind::Money},
    {"GPID", "F_CONSUMEID", "F_CONSUMEID", true, TReportKind::Text},
    {"GPRID", "F_ROOMSHOWID", "F_ROOMSHOWID", true, TReportKind::Text},
    {"GPHID", "F_HANDBRANDSHOWID", "F_HANDBRANDSHOWID", true, TReportKind::Text},
    {"GPMID", "F_MINISTERID", "F_MINISTERID", true, TReportKind::Text},
    {"GPDd", "f_enddatetime", "f_enddatetime", true, TReportKind::Text},
    {"GPSd", "f_startdatetime", "f_startdatetime", true, TReportKind::Text},
    {"GPOc", "F_ISOVERTIME", "F_ISOVERTIME", true, TReportKind::OverTime},
    // The column when there is one, else the print count argument.
    {"Hand", "F_PRINTCOUNT", "F_IsHand", true, TReportKind::Hand},
};

// The columns of the read dataset.
struct TReportField {
  // Size is the length of a string column and 0 for the types that need none.
  const char* Name;
  TFieldType Type;
  int Size;
};
// Each Target in ReportColumns needs a definition here, because the reader looks its field up by
// that name. A new report column therefore means a change to both tables.
constexpr TReportField ReportFields[] = {
    {"F_DATETIME", ftDateTime, 0},   {"F_WORKERID", ftString, 20},   {"F_GOODNAME", ftString, 200},
    {"F_CLOCKTYPE", ftString, 50},   {"F_AMOUNT", ftCurrency, 0},    {"F_DEDUCT", ftCurrency, 0},
    {"F_CONSUMEID", ftString, 20},   {"F_ROOMSHOWID", ftString, 20}, {"F_HANDBRANDSHOWID", ftString, 20},
    {"F_IsHand", ftString, 10},      {"F_MINISTERID", ftString, 20}, {"f_startdatetime", ftString, 20},
    {"f_enddatetime", ftString, 20}, {"F_ISOVERTIME", ftString, 20}};
}  // namespace

QString TWexoService::EncWorkerReportPrint(TClientDataSet& dataSet, const QString& aPrintCount) {
  // Folds pending changes into the caller's own dataset, so this call is not read-only.
  dataSet.MergeChangeLog();
  struct TSource {
    QString Element;
    int Index;  // -1: the print count argument
  };
  // The elements are settled once for the report, so each line has the same ones in the same
  // order.
  std::vector<TSource> sources;
  for (const TReportColumn& c : ReportColumns) {
    const QString element = QString::fromLatin1(c.Element);
    // There are three outcomes: a column found is used, an optional one not found is dropped, and
    // Hand without its column falls back to the argument. With no F_PRINTCOUNT and an argument of
    // 2, each line gets Hand with 2; with an empty argument it gets no Hand.
    if (const TField* f =
            c.Optional ? dataSet.FindField(QString::fromLatin1(c.Source)) : Field(dataSet, c.Source))
      sources.push_back({element, f->Index()});
    else if (c.Kind == TReportKind::Hand && !aPrintCount.isEmpty())
      sources.push_back({element, -1});
  }
  std::vector<XmlPayload::TRow> rows;
  for (int row = 0; row < dataSet.RecordCount(); ++row) {
    XmlPayload::TRow line{QStringLiteral("R"), {}};
    // A negative index marks the print count argument, which is the same text on each line.
    for (const TSource& s : sources)
      line.Children.emplace_back(s.Element, s.Index < 0 ? aPrintCount : dataSet.DisplayTextAt(row, s.Index));
    rows.push_back(std::move(line));
  }
  return XmlPayload::WriteRows(QStringLiteral("GPRoot"), rows);
}

std::unique_ptr<TClientDataSet> TWexoService::DecWorkerReportPrint(const QString& xml) {
  // Read before the dataset is built, so malformed XML raises without that work.
  const std::vector<XmlPayload::TNode> nodes = XmlPayload::ReadRows(xml);
  auto ds = std::make_unique<TClientDataSet>();
  for (const TReportField& f : ReportFields) ds->FieldDefs().Add(QString::fromLatin1(f.Name), f.Type, f.Size);
  ds->CreateDataSet();
  // The element's name is not tested, unlike in DecOnlineList: each row element becomes a record,
  // with or without known children.
  for (const XmlPayload::TNode& node : nodes) {
    ds->Append();
    for (const auto& [name, text] : node.Children) {
      for (const TReportColumn& c : ReportColumns) {
        if (name != QLatin1String(c.Element)) continue;
        TField* f = Field(*ds, c.Target);
        switch (c.Kind) {
          case TReportKind::DateTime:
            // Dates and amounts are converted while rows are being filled. If a conversion throws,
            // the unique_ptr frees the unfinished dataset and the caller receives nothing.
            f->SetAsDateTime(TDateTime::StrToDateTime(text));
            break;
          case TReportKind::Money:
            f->SetAsCurrency(Currency::parse(text));
            break;
          case TReportKind::OverTime:
            // Exactly 1 reads as overtime and any other text, an empty one included, as normal.
            // Without the element the column is not assigned.
            f->SetAsString(text == u"1" ? QStringLiteral("加班") : QStringLiteral("正常"));
            break;
          case TReportKind::Text:
          case TReportKind::Hand:
            f->SetAsString(text);
            break;
        }
        // The breaks above leave only the switch; this one ends the column search after the match.
        break;
      }
    }
    ds->Post();
  }
  return ds;
}

// ---- XML data packets ----

std::unique_ptr<TClientDataSet> TWexoService::XMLToDataSet(const QString& aStr) {
  // The packet goes from XML to TDataPacket and then, as JSON, into the dataset, the form
  // SetDataPacket is given here. The caller owns the result.
  const TDataPacket packet = XmlPayload::ReadDataPacket(aStr);
  auto ds = std::make_unique<TClientDataSet>();
  ds->SetDataPacket(packet.ToJson());
  return ds;
}

QString TWexoService::CreateXMLByDataSet(TClientDataSet& dataSet) {
  // The changes are merged before the packet is taken, so it describes the current rows. This
  // alters the caller's dataset.
  dataSet.MergeChangeLog();
  return XmlPayload::WriteDataPacket(TDataPacket::Parse(dataSet.DataPacket()));
}

// Returns an open dataset without rows, owned by the caller, with a fixed set of columns for
// commands.
std::unique_ptr<TClientDataSet> TWexoService::CreateCommonClientDataSet() {
  auto ds = std::make_unique<TClientDataSet>();
  TFieldDefs& defs = ds->FieldDefs();
  defs.Add(QStringLiteral("F_COMMAND"), ftString, 50);
  defs.Add(QStringLiteral("F_WORKERROOM"), ftString, 20);
  defs.Add(QStringLiteral("F_ROOMNAME"), ftString, 20);
  defs.Add(QStringLiteral("F_WORKERNAME"), ftString, 200);
  defs.Add(QStringLiteral("F_TYPE"), ftString, 20);
  defs.Add(QStringLiteral("F_GOODSNAME"), ftString, 20);
  // Eight digits, two of them decimals.
  for (const char* name : {"F_AMOUNT", "F_MONEY"}) {
    // Held by reference so that the precision set next reaches the stored definition. Six digits
    // remain before the point, so the largest amount is 999999.99.
    TFieldDef& def = defs.Add(QString::fromLatin1(name), ftBCD, 2);
    def.Precision = 8;
  }
  defs.Add(QStringLiteral("F_CHECKOUTID"), ftString, 50);
  defs.Add(QStringLiteral("F_HANDBRANDID"), ftString, 50);
  defs.Add(QStringLiteral("F_CONMESUMEID"), ftString, 50);
  defs.Add(QStringLiteral("F_REMARK"), ftString, 8000);
  defs.Add(QStringLiteral("F_CDS"), ftBlob);
  // Comes last because the fields are made from the definitions; one added afterwards would not be
  // in the open dataset.
  ds->CreateDataSet();
  return ds;
}


// ---- Two-dimensional codes ----

TI2CodeData TWexoService::I2CodeToData(const QString& aStr) {
  // Takes the command from the first quoted text and the info from between the tags. For <Wexo
  // Command="X">QUJD</Wexo>, the rest after the first quote is X">QUJD</Wexo>. The next quote is
  // at 1, so the command is X; > is at 2 and < at 7, so four characters, QUJD, are decoded to ABC.
  TI2CodeData d;
  // Without both markers the text is some other code: the command says so and Info stays empty.
  if (!aStr.contains(u"<Wexo Command") || !aStr.contains(u"</Wexo>")) {
    d.Command = QString::fromUtf16(IllegalI2Code);
    return d;
  }
  const qsizetype quote = aStr.indexOf(u'"');
  const QString rest = quote < 0 ? aStr : aStr.mid(quote + 1);
  const qsizetype close = rest.indexOf(u'"');
  // A missing closing quote leaves the command empty, which the last test turns into the illegal
  // marker.
  d.Command = close < 0 ? QString() : rest.left(close);
  const qsizetype gt = rest.indexOf(u'>'), lt = rest.indexOf(u'<');
  // Decoded only when < comes after >, so the length passed to mid cannot be negative. With
  // nothing between the tags it is 0.
  if (gt >= 0 && lt > gt) d.Info = Base64ToStr(rest.mid(gt + 1, lt - gt - 1));
  // Also catches Command="". Info may already be filled then, so callers should test Command
  // first.
  if (d.Command.isEmpty()) d.Command = QString::fromUtf16(IllegalI2Code);
  return d;
}

// Splits the info at its first two commas. 12,7,1 gives ConsumeWorkerID 12, WorkerID 7 and a
// statistic card. Without a comma the card stays at its defaults; with only one, as in 12,7, just
// ConsumeWorkerID is set and the 7 is dropped.
TSatisfyCard TWexoService::DecSatisfyCardBy2Code(const TI2CodeData& data) {
  TSatisfyCard card;
  const QString& info = data.Info;
  const qsizetype first = info.indexOf(u',');
  if (first < 0) return card;
  card.ConsumeWorkerID = info.left(first);
  const qsizetype second = info.indexOf(u',', first + 1);
  if (second < 0) return card;
  card.WorkerID = info.mid(first + 1, second - first - 1);
  // The whole remainder has to be 1, so an empty rest or 1,x gives false.
  card.IsStatisticCard = info.mid(second + 1) == u"1";
  return card;
}
