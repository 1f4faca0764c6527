// Every payload codec: a record with Chinese text, one with empty fields and
// one with the largest values survive writing and reading; plus the
// formats' fixed points.
#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QJsonObject>
#include <QXmlStreamReader>
#include <climits>
#include <memory>

#include "platform/client_data_set.h"
#include "serverlink/wexo_service.h"

namespace {
// Characters that XML and JSON must escape, with Chinese text.
const QString Odd = QStringLiteral("岚舟<&>\"'\\ 足浴 ①");
// One character of three UTF-8 bytes, 2000 times, so a codec that counts bytes where it should
// count characters, or cuts long text, shows up. The ticket-line test also uses it to measure
// where a read column cuts its text.
const QString Big = QString(2000, QChar(u'钟'));

// Returns the names of the root's direct children in document order and, on request, the root's
// own name. Round trips cannot show a renamed or moved element as long as writer and reader agree,
// so the tests pin the written layout through this list. The first readNextStartElement enters the
// root and each later one moves to the next child.
QStringList ChildNames(const QString& xml, QString* root = nullptr) {
  QStringList names;
  QXmlStreamReader r(xml);
  r.readNextStartElement();
  if (root) *root = r.name().toString();
  while (r.readNextStartElement()) {
    names << r.name().toString();
    // Leaves the child just named, whatever it holds. Without this the next readNextStartElement
    // would look inside that child, find its end tag and return false, and the list would stop
    // after one name.
    r.skipCurrentElement();
  }
  return names;
}

// Encodes each record, decodes the text and lets the caller's predicate compare, since some
// members are not carried or are filled in by the decoder. Enc and Dec may be lambdas or plain
// static functions. EXPECT keeps the loop going after a mismatch, and the message gives the
// record's index and its full text; an exception from a codec ends the whole test.
template <class T, class Enc, class Dec, class Same>
void RoundTrip(const char* what, const std::vector<T>& records, Enc enc, Dec dec, Same same) {
  for (size_t i = 0; i < records.size(); ++i) {
    const QString text = enc(records[i]);
    const T back = dec(text);
    EXPECT_TRUE(same(records[i], back)) << what << " record " << i << ": " << text.toStdString();
  }
}
}  // namespace

TEST(PayloadCodecs, TtsData) {
  std::vector<TTTSData> rows = {
      {QStringLiteral("足浴"), QStringLiteral("8"), QStringLiteral("305"), QStringLiteral("点钟")},
      {},
      {Big, Odd, Big, Odd}};
  RoundTrip(
      "TTSData", rows,
      [](const TTTSData& r) {
        // The parameters are all texts, so two swapped arguments would still compile. The first
        // record has four different values to expose such a swap; the third alternates Big and Odd
        // and would not tell its two Big members apart.
        return TWexoService::EncTTSData(r.WorkerID, r.RoomShowID, r.GoodName, r.ClockState);
      },
      &TWexoService::DecTTSData,
      [](const TTTSData& a, const TTTSData& b) {
        return a.GoodName == b.GoodName && a.WorkerID == b.WorkerID && a.RoomShowID == b.RoomShowID &&
               a.ClockState == b.ClockState;
      });
  QString root;
  // The element is called GoodsName although the record's member is GoodName. Only this list
  // notices a change to the written name, because the round trip compares members.
  EXPECT_EQ(ChildNames(TWexoService::EncTTSData("1", "2", "3", "4"), &root),
            (QStringList{"WorkerID", "RoomShowID", "GoodsName", "ClockState"}));
  EXPECT_EQ(root, u"TTSData");
}

TEST(PayloadCodecs, TeaAndConsumableTickets) {
  // The empty braces in sixth place are the Time member, which is not handed to the encoder.
  // Amount is tried at both ends of the 32-bit range and at 0.
  std::vector<TTeaPrint> tea = {{QStringLiteral("305"),
                                 QStringLiteral("12"),
                                 QStringLiteral("铁观音"),
                                 QStringLiteral("吧台"),
                                 2,
                                 {},
                                 QStringLiteral("8")},
                                {QString(), QString(), QString(), QString(), 0, {}, QString()},
                                {Odd, Big, Odd, Big, INT32_MAX, {}, Odd},
                                {Odd, Odd, Odd, Odd, INT32_MIN, {}, Odd}};
  // Taken before the first decode, because the decoder has to stamp Time itself. The predicate
  // asks for not earlier rather than later, so a decode within the same clock tick still passes.
  const TDateTime before = TDateTime::Now();
  RoundTrip(
      "TeaData", tea,
      [](const TTeaPrint& r) {
        // Printer comes before Amount in the parameters but after it in the XML, as the child list
        // below shows. The call order is therefore no guide to the element order.
        return TWexoService::EncTeaPrintXMLStr(r.RoomID, r.HandBrandID, r.GoodsName, r.Printer, r.Amount,
                                               r.WorkerID);
      },
      &TWexoService::DecTeaPrintXMLStr,
      [before](const TTeaPrint& a, const TTeaPrint& b) {
        return a.RoomID == b.RoomID && a.HandBrandID == b.HandBrandID && a.GoodsName == b.GoodsName &&
               a.Printer == b.Printer && a.Amount == b.Amount && a.WorkerID == b.WorkerID &&
               !(b.Time < before);
      });
  // An empty text must still produce its element, not drop it. Both spellings are accepted because
  // they mean the same in XML and the writer may choose either.
  const QString empty = TWexoService::EncTeaPrintXMLStr("305", "", "茶", "P", 1, "8");
  EXPECT_TRUE(empty.contains(u"<HandBrandID></HandBrandID>") || empty.contains(u"<HandBrandID/>"));
  EXPECT_EQ(ChildNames(empty),
            (QStringList{"RoomID", "HandBrandID", "GoodsName", "Amount", "Printer", "WorkerID"}));
  // A number with trailing characters is refused as a whole: 2x gives neither 2 nor 0 but an
  // error. The CancelFlag of a reminder behaves differently and falls back to 0.
  EXPECT_THROW(TWexoService::DecTeaPrintXMLStr("<TeaData><Amount>2x</Amount></TeaData>"), EConvertError);

  // EndDateTime is carried as plain text here and must come back letter for letter. The empty
  // braces are again a member that the encoder does not receive, and this predicate does not look
  // at it.
  std::vector<TConsumeSpicePrint> spice = {{QStringLiteral("305"),
                                            QStringLiteral("12"),
                                            QStringLiteral("精油"),
                                            QStringLiteral("2024-03-01 10:00:00"),
                                            QStringLiteral("吧台"),
                                            3,
                                            {},
                                            QStringLiteral("8")},
                                           {},
                                           {Big, Odd, Big, Odd, Big, INT32_MAX, {}, Odd}};
  RoundTrip(
      "ConsumeSpiceData", spice,
      [](const TConsumeSpicePrint& r) {
        return TWexoService::EncConsumeSpicePrintXMLStr(r.RoomID, r.GoodsName, r.Printer, r.Amount,
                                                        r.WorkerID, r.HandBrandID, r.EndDateTime);
      },
      &TWexoService::DecConsumeSpicePrintXMLStr,
      [](const TConsumeSpicePrint& a, const TConsumeSpicePrint& b) {
        return a.RoomID == b.RoomID && a.HandBrandID == b.HandBrandID && a.GoodsName == b.GoodsName &&
               a.EndDateTime == b.EndDateTime && a.Printer == b.Printer && a.Amount == b.Amount &&
               a.WorkerID == b.WorkerID;
      });
  // Even a call with only empty texts and a zero amount writes all seven elements. HandBrandID
  // follows WorkerID in this layout, while the tea ticket has it second.
  EXPECT_EQ(
      ChildNames(TWexoService::EncConsumeSpicePrintXMLStr("", "", "", 0, "", "", "")),
      (QStringList{"RoomID", "GoodsName", "Amount", "Printer", "WorkerID", "HandBrandID", "EndDateTime"}));
}

TEST(PayloadCodecs, CheckoutSatisfactionAndWorkerCall) {
  std::vector<TSevicePrintCheckOutData> checkout = {
      {QStringLiteral("JZ-0001"), QStringLiteral("305"), QStringLiteral("手牌12")}, {}, {Big, Odd, Big}};
  // The first argument is only a label for failure messages; RoundTrip does not compare it with
  // the root element.
  RoundTrip(
      "CheckOutDataRoot", checkout,
      [](const TSevicePrintCheckOutData& r) {
        return TWexoService::EncCheckOut(r.CheckOutID, r.RoomID, r.HandBrandID);
      },
      &TWexoService::DecCheckOut,
      [](const TSevicePrintCheckOutData& a, const TSevicePrintCheckOutData& b) {
        return a.CheckOutID == b.CheckOutID && a.RoomID == b.RoomID && a.HandBrandID == b.HandBrandID;
      });

  std::vector<TSatisfyCard> cards = {
      {QStringLiteral("贵宾305"), QStringLiteral("5"), QStringLiteral("8"), QStringLiteral("足浴"),
       QStringLiteral("12"), QStringLiteral("统计"), true},
      {},
      {Big, Odd, Big, Odd, Big, Odd, false}};
  // Encoder and decoder take and return the whole record, so they are passed directly without a
  // lambda. The first card sets IsStatisticCard to true and must still come back false, which is
  // what proves that the flag stays behind.
  RoundTrip("t", cards, &TWexoService::EncSatisfyCard, &TWexoService::DecSatisfyCard,
            [](const TSatisfyCard& a, const TSatisfyCard& b) {
              return a.RoomName == b.RoomName && a.ConsumeWorkerID == b.ConsumeWorkerID &&
                     a.WorkerID == b.WorkerID && a.GoodsName == b.GoodsName &&
                     a.HandBrandID == b.HandBrandID && a.StatisticState == b.StatisticState &&
                     !b.IsStatisticCard;  // the flag is not carried
            });
  QString root;
  EXPECT_EQ(ChildNames(TWexoService::EncSatisfyCard({}), &root), (QStringList{"R", "C", "W", "G", "H", "S"}));
  EXPECT_EQ(root, u"t");

  std::vector<TWorkerCall> calls = {{QStringLiteral("技师房1"), QStringLiteral("请到前台")}, {}, {Odd, Big}};
  RoundTrip(
      "WorkerCallData", calls,
      [](const TWorkerCall& r) { return TWexoService::EncWorkerCall(r.Info, r.WorkerRoomID); },
      &TWexoService::DecWorkerCall,
      [](const TWorkerCall& a, const TWorkerCall& b) {
        return a.Info == b.Info && a.WorkerRoomID == b.WorkerRoomID;
      });
  EXPECT_EQ(ChildNames(TWexoService::EncWorkerCall("", "")), (QStringList{"Info", "WorkerRoomID"}));
}

TEST(PayloadCodecs, Reminders) {
  // CancelFlag is tried at the limits of a 16-bit integer, unlike the ticket amounts, which go to
  // the 32-bit limits.
  std::vector<TXunLingRemindData> bells = {
      {QStringLiteral("305"), QStringLiteral("呼叫"), QStringLiteral("加水"), 1},
      {},
      {Big, Odd, Odd, INT16_MAX},
      {Odd, Odd, Odd, INT16_MIN}};
  RoundTrip("XunLingRemindData", bells, &TWexoService::EncXunLingRemindData,
            &TWexoService::DecXunLingRemindData,
            [](const TXunLingRemindData& a, const TXunLingRemindData& b) {
              return a.RoomID == b.RoomID && a.TypeName == b.TypeName && a.TypeValue == b.TypeValue &&
                     a.CancelFlag == b.CancelFlag;
            });
  // An unreadable flag does not raise an error but reads as 0, so a bell with a damaged CancelFlag
  // still gets through the decoder.
  EXPECT_EQ(TWexoService::DecXunLingRemindData("<X><CancelFlag>x</CancelFlag></X>").CancelFlag, 0);

  std::vector<TSmartRemindData> smart;
  // Covers each reminder type by its number, from 0 to SmartRemindTypeCount - 1, so a type added
  // with the count raised is tested without touching this loop. ForwardRoomID contains the number,
  // which makes the failing type visible in the message.
  for (int t = 0; t < SmartRemindTypeCount; ++t)
    smart.push_back({QStringLiteral("转%1").arg(t), Odd, QStringLiteral("8"), Big, TSmartRemindType(t)});
  smart.push_back({});
  RoundTrip("SmartRemindData", smart, &TWexoService::EncSmartRemindData, &TWexoService::DecSmartRemindData,
            [](const TSmartRemindData& a, const TSmartRemindData& b) {
              return a.ForwardRoomID == b.ForwardRoomID && a.RoomID == b.RoomID && a.WorkerID == b.WorkerID &&
                     a.Value == b.Value && a.RemindType == b.RemindType;
            });
  // The type travels by name, not by number: 18 must be written as SRTRoomCanelCall, exactly as
  // spelled. Reordering the enum or altering a letter of the name breaks this check even though a
  // round trip would still succeed.
  TSmartRemindData cancel;
  cancel.RemindType = TSmartRemindType(18);
  EXPECT_TRUE(
      TWexoService::EncSmartRemindData(cancel).contains(u"<RemindType>SRTRoomCanelCall</RemindType>"));
  // The opposite direction, from name to number: SRTRoomState is 6. The root here is S and the
  // other elements are absent, so the decoder must accept both.
  EXPECT_EQ(TWexoService::DecSmartRemindData("<S><RemindType>SRTRoomState</RemindType></S>").RemindType,
            TSmartRemindType(6));
  // A name outside the table gives the unknown type instead of an exception, so callers have to
  // expect that value.
  EXPECT_EQ(TWexoService::DecSmartRemindData("<S><RemindType>SRTNothing</RemindType></S>").RemindType,
            UnknownSmartRemindType);
  EXPECT_EQ(ChildNames(TWexoService::EncSmartRemindData({})),
            (QStringList{"ForwardRoomID", "RoomID", "WorkerID", "Value", "RemindType"}));

  std::vector<TMainPromData> proms = {{QStringLiteral("收银单R-01"), TMainPromType::MPTNoticeCheckout},
                                      {},
                                      {Big, TMainPromType::MPTNoticeCheckout}};
  RoundTrip("MainPromData", proms, &TWexoService::EncMainPromData, &TWexoService::DecMainPromData,
            [](const TMainPromData& a, const TMainPromData& b) {
              return a.Value == b.Value && a.MainPromType == b.MainPromType;
            });
  // A default record already has the type MPTNoticeCheckout, and it is written out by name rather
  // than omitted.
  EXPECT_TRUE(TWexoService::EncMainPromData({}).contains(u"<MainPromType>MPTNoticeCheckout</MainPromType>"));
}

TEST(PayloadCodecs, OnlinePrintJson) {
  std::vector<TOnlineRoomCallPrint> calls = {
      {QStringLiteral("305房"), QStringLiteral("加水"), QStringLiteral("C1"), QStringLiteral("吧台"),
       QStringLiteral("S01"), QStringLiteral("CRM"), QStringLiteral("U1")},
      {},
      {Odd, Big, Odd, Big, Odd, Big, Odd}};
  RoundTrip("OnlineRoomCallPrint", calls, &TWexoService::EncOnlineRoomCallPrint,
            &TWexoService::DecOnlineRoomCallPrint,
            [](const TOnlineRoomCallPrint& a, const TOnlineRoomCallPrint& b) {
              return a.RoomName == b.RoomName && a.CallType == b.CallType && a.CallID == b.CallID &&
                     a.Printer == b.Printer && a.ShopCode == b.ShopCode && a.CRMID == b.CRMID &&
                     a.WexoUserID == b.WexoUserID;
            });
  // PayMoney is a text, so 128.50 keeps its final zero, which a JSON number would not preserve.
  // OrderVersion is the one numeric member and is tried at both 32-bit limits.
  std::vector<TOnlineConsumePrint> pays = {
      {QStringLiteral("305房"), QStringLiteral("微信"), QStringLiteral("128.50"), QStringLiteral("T1"),
       QStringLiteral("吧台"), QStringLiteral("P1"), QStringLiteral("R1"), 3, QStringLiteral("S01"),
       QStringLiteral("CRM"), QStringLiteral("U1")},
      {},
      {Odd, Odd, Odd, Odd, Odd, Odd, Odd, INT32_MAX, Odd, Odd, Big},
      {Odd, Odd, Odd, Odd, Odd, Odd, Odd, INT32_MIN, Odd, Odd, Odd}};
  RoundTrip("OnlineConsumePrint", pays, &TWexoService::EncOnlineConsumePrint,
            &TWexoService::DecOnlineConsumePrint,
            [](const TOnlineConsumePrint& a, const TOnlineConsumePrint& b) {
              return a.RoomName == b.RoomName && a.PayType == b.PayType && a.PayMoney == b.PayMoney &&
                     a.TradeNo == b.TradeNo && a.Printer == b.Printer && a.PaidTradeNo == b.PaidTradeNo &&
                     a.ReceiveID == b.ReceiveID && a.OrderVersion == b.OrderVersion &&
                     a.ShopCode == b.ShopCode && a.CRMID == b.CRMID && a.WexoUserID == b.WexoUserID;
            });
  // Members in declaration order, OrderVersion a number.
  const QString json = TWexoService::EncOnlineConsumePrint({});
  // Compares the complete text, which fixes the member order, the quoting and the absence of
  // spaces. QJsonObject sorts its keys, so a writer that simply serialised one would put CRMID
  // first and fail here. Empty texts appear as empty strings, neither null nor left out.
  EXPECT_EQ(json,
            QStringLiteral(
                "{\"RoomName\":\"\",\"PayType\":\"\",\"PayMoney\":\"\",\"TradeNo\":\"\",\"Printer\":\"\","
                "\"PaidTradeNo\":\"\",\"ReceiveID\":\"\",\"OrderVersion\":0,\"ShopCode\":\"\","
                "\"CRMID\":\"\",\"WexoUserID\":\"\"}"));
  // Record 2 holds the quotes and the backslash of Odd. QJsonDocument serves as an independent
  // parser, so an escaping mistake that the own decoder happened to undo would still be caught.
  EXPECT_TRUE(QJsonDocument::fromJson(TWexoService::EncOnlineRoomCallPrint(calls[2]).toUtf8()).isObject());
  // Valid JSON with a text where a number belongs fails with the same exception type as input that
  // is not JSON at all, so one handler covers both.
  EXPECT_THROW(TWexoService::DecOnlineConsumePrint("{\"OrderVersion\":\"x\"}"), EConvertError);
  EXPECT_THROW(TWexoService::DecOnlineRoomCallPrint("not json"), EConvertError);
}


namespace {
// One column of a test dataset. Size matters for the text columns; the integer, currency and date
// columns pass 0.
struct TColumn {
  const char* Name;
  TFieldType Type;
  int Size;
};

// Only adds the definitions and does not open the dataset. Callers follow with CreateDataSet,
// except where a test wants the decoder to do the opening.
void Define(TClientDataSet& ds, std::initializer_list<TColumn> columns) {
  for (const TColumn& c : columns) ds.FieldDefs().Add(QString::fromLatin1(c.Name), c.Type, c.Size);
}

// The array behind a namespace-scope initializer_list lives as long as the list itself, so several
// datasets can be defined from it. F_ConnectTime is a text while F_DisconnectTime is a real date,
// whose null marks a client as still connected.
const std::initializer_list<TColumn> ClientColumns = {
    {"F_HANDLE", ftInteger, 0},         {"F_PEERADDR", ftString, 20}, {"F_CLIENTTYPE", ftString, 20},
    {"F_ConnectTime", ftString, 30},    {"F_PEERPORT", ftInteger, 0}, {"F_RCVDCNT", ftInteger, 0},
    {"F_DisconnectTime", ftDateTime, 0}};
}  // namespace

TEST(PayloadCodecs, OnlineClientList) {
  TClientDataSet clients(QStringLiteral("cdsClients"));
  Define(clients, ClientColumns);
  clients.CreateDataSet();
  const TDateTime gone = TDateTime::EncodeDateTime(2024, 3, 1, 11, 0, 0);
  clients.AppendRecord({Variant(7), Variant("192.168.1.20"), Variant("收银台"),
                        Variant("2024-03-01 10:00:00"), Variant(51234), Variant(INT32_MAX), Variant::Null()});
  clients.AppendRecord({Variant(8), Variant("192.168.1.21"), Variant("前台"), Variant("x"), Variant(1),
                        Variant(2), Variant(gone)});
  // The second client still online, with the smallest handle and empty texts. Together with handle
  // 7 it makes the two Data elements expected below; handle 8 has a disconnect time and drops out.
  clients.AppendRecord(
      {Variant(INT32_MIN), Variant(""), Variant(""), Variant(""), Variant(0), Variant(0), Variant::Null()});
  clients.First();
  const QString xml = TWexoService::EncOnLineList(clients);
  EXPECT_EQ(clients.RecNo(), 1);  // the cursor stays where it was
  QString root;
  EXPECT_EQ(ChildNames(xml, &root), (QStringList{"Data", "Data"}));  // the disconnected row is left out
  EXPECT_EQ(root, u"OnlineData");

  TClientDataSet back(QStringLiteral("cdsBack"));
  Define(back, ClientColumns);
  back.CreateDataSet();
  // A row that is there before decoding. The count of 2 afterwards shows that the decoder replaces
  // the rows; appending would give 3.
  back.AppendRecord({Variant(1)});
  TWexoService::DecOnlineList(back, xml);
  ASSERT_EQ(back.RecordCount(), 2);
  back.First();
  EXPECT_EQ(back.FieldByName("F_HANDLE")->AsInteger(), 7);
  EXPECT_EQ(back.FieldByName("F_PEERADDR")->AsString(), u"192.168.1.20");
  EXPECT_EQ(back.FieldByName("F_CLIENTTYPE")->AsString(), u"收银台");
  EXPECT_EQ(back.FieldByName("F_ConnectTime")->AsString(), u"2024-03-01 10:00:00");
  EXPECT_EQ(back.FieldByName("F_PEERPORT")->AsInteger(), 51234);
  EXPECT_EQ(back.FieldByName("F_RCVDCNT")->AsInteger(), INT32_MAX);
  EXPECT_TRUE(back.FieldByName("F_DisconnectTime")->IsNull());
  back.Next();
  EXPECT_EQ(back.FieldByName("F_HANDLE")->AsInteger(), INT32_MIN);
  EXPECT_FALSE(back.FieldByName("F_CLIENTTYPE")->IsNull());  // an empty text stays a text
  EXPECT_EQ(back.FieldByName("F_CLIENTTYPE")->AsString(), QString());

  // Every row disconnected: a root without children, read as no rows.
  clients.First();
  // Gives all three rows a disconnect time, including the one that had it already. Next comes
  // after Post, so each edit is stored before the cursor moves on.
  while (!clients.Eof()) {
    clients.Edit();
    clients.FieldByName("F_DisconnectTime")->SetAsDateTime(gone);
    clients.Post();
    clients.Next();
  }
  const QString none = TWexoService::EncOnLineList(clients);
  EXPECT_TRUE(ChildNames(none).isEmpty());
  // The target still holds two rows from the decode above, so being empty afterwards proves that
  // an empty list clears it.
  TWexoService::DecOnlineList(back, none);
  EXPECT_TRUE(back.IsEmpty());

  // A bad number, or a column the dataset lacks, leaves the rows as they were.
  TWexoService::DecOnlineList(back, xml);
  EXPECT_THROW(TWexoService::DecOnlineList(back, "<OnlineData><Data><ID>x</ID></Data></OnlineData>"),
               EConvertError);
  EXPECT_EQ(back.RecordCount(), 2);
  TClientDataSet narrow(QStringLiteral("cdsNarrow"));
  Define(narrow, {{"F_HANDLE", ftInteger, 0}});
  narrow.CreateDataSet();
  narrow.AppendRecord({Variant(5)});
  // Written as try and catch because the message is checked too: it must name the dataset and the
  // first missing column. ADD_FAILURE is needed since the block would otherwise pass silently when
  // nothing is thrown.
  try {
    TWexoService::DecOnlineList(narrow, xml);
    ADD_FAILURE() << "no error for a missing column";
  } catch (const EDatabaseError& e) {
    EXPECT_EQ(e.message(), u"cdsNarrow: Field 'F_PEERADDR' not found");
  }
  EXPECT_EQ(narrow.RecordCount(), 1);
  EXPECT_THROW(TWexoService::EncOnLineList(narrow), EDatabaseError);

  // A closed dataset with its definitions is opened and filled.
  TClientDataSet closed;
  Define(closed, ClientColumns);
  TWexoService::DecOnlineList(closed, xml);
  EXPECT_TRUE(closed.Active());
  EXPECT_EQ(closed.RecordCount(), 2);
}

TEST(PayloadCodecs, ItemCheckTicketLines) {
  // F_GOODNAME is defined with 4000 characters so that the 2000 of Big go in uncut. The cut to 200
  // seen later therefore comes from the codec's side and not from this dataset.
  TClientDataSet lines(QStringLiteral("cdsLines"));
  Define(lines, {{"F_ENTERDATETIME", ftDateTime, 0},
                 {"F_SHOWWORKERID", ftString, 20},
                 {"F_GOODNAME", ftString, 4000},
                 {"F_CLOCKTYPE", ftString, 20},
                 {"F_AMOUNT", ftCurrency, 0},
                 {"F_DEDUCT", ftCurrency, 0},
                 {"F_CONSUMEID", ftString, 20},
                 {"F_ROOMSHOWID", ftString, 20},
                 {"F_HANDBRANDSHOWID", ftString, 20},
                 {"F_MINISTERID", ftString, 20},
                 {"f_enddatetime", ftDateTime, 0},
                 {"f_startdatetime", ftDateTime, 0},
                 {"F_ISOVERTIME", ftString, 2},
                 {"F_PRINTCOUNT", ftString, 4}});
  lines.CreateDataSet();
  const TDateTime at = TDateTime::EncodeDateTime(2024, 3, 1, 10, 30, 0);
  lines.AppendRecord({Variant(at), Variant("8"), Variant("足浴"), Variant("点钟"),
                      Variant(Currency::fromRaw(1285000)), Variant(Currency::fromRaw(-5000)), Variant("C1"),
                      Variant("305"), Variant("12"), Variant("M1"), Variant::Null(), Variant(at),
                      Variant("1"), Variant("2")});
  // The extreme row: the largest and smallest Currency, both optional dates null, empty texts and
  // an overtime mark of 0.
  lines.AppendRecord({Variant(at), Variant(""), Variant(Big), Variant(""), Variant(Currency::max()),
                      Variant(Currency::min()), Variant(""), Variant(""), Variant(""), Variant(""),
                      Variant::Null(), Variant::Null(), Variant("0"), Variant("")});
  // Makes sure there are pending changes before the call; otherwise the count of 0 after it would
  // hold even if the encoder merged nothing.
  ASSERT_GT(lines.ChangeCount(), 0);
  const QString xml = TWexoService::EncWorkerReportPrint(lines, QStringLiteral("9"));
  EXPECT_EQ(lines.ChangeCount(), 0);  // the caller's changes are merged
  QString root;
  EXPECT_EQ(ChildNames(xml, &root), (QStringList{"R", "R"}));
  EXPECT_EQ(root, u"GPRoot");
  // The decoder builds and hands over its own dataset, with partly different column names:
  // F_ENTERDATETIME returns as F_DATETIME, F_SHOWWORKERID as F_WORKERID and F_PRINTCOUNT as
  // F_IsHand. ASSERT on the count stops the test before rows are read that do not exist.
  const std::unique_ptr<TClientDataSet> back = TWexoService::DecWorkerReportPrint(xml);
  ASSERT_EQ(back->RecordCount(), 2);
  back->First();
  // Reads from whichever row the cursor is on, so the same call means the first line before Next
  // and the second line after it.
  auto text = [&](const char* field) { return back->FieldByName(field)->AsString(); };
  EXPECT_EQ(back->FieldByName("F_DATETIME")->AsDateTime(), at);
  EXPECT_EQ(text("F_WORKERID"), u"8");
  EXPECT_EQ(text("F_GOODNAME"), u"足浴");
  EXPECT_EQ(text("F_CLOCKTYPE"), u"点钟");
  EXPECT_EQ(back->FieldByName("F_AMOUNT")->AsCurrency(), Currency::fromRaw(1285000));
  EXPECT_EQ(back->FieldByName("F_DEDUCT")->AsCurrency(), Currency::fromRaw(-5000));
  EXPECT_EQ(text("F_CONSUMEID"), u"C1");
  EXPECT_EQ(text("F_ROOMSHOWID"), u"305");
  EXPECT_EQ(text("F_HANDBRANDSHOWID"), u"12");
  EXPECT_EQ(text("F_MINISTERID"), u"M1");
  EXPECT_EQ(text("F_IsHand"), u"2");  // the column wins over the argument
  // A null date arrives as an empty text, and the start date just below as year-month-day with the
  // time. F_DATETIME, by contrast, is compared as a real moment.
  EXPECT_EQ(text("f_enddatetime"), QString());
  EXPECT_EQ(text("f_startdatetime"), u"2024-03-01 10:30:00");
  // The overtime column does not come back as it went in: 1 turns into 加班 and, in the second row,
  // 0 turns into 正常.
  EXPECT_EQ(text("F_ISOVERTIME"), u"加班");
  back->Next();
  EXPECT_EQ(text("F_ISOVERTIME"), u"正常");
  EXPECT_EQ(text("F_GOODNAME"), Big.left(200));  // the read column holds 200 characters
  EXPECT_EQ(back->FieldByName("F_AMOUNT")->AsCurrency(), Currency::max());
  EXPECT_EQ(back->FieldByName("F_DEDUCT")->AsCurrency(), Currency::min());
  EXPECT_EQ(back->FieldByName("F_WORKERID")->AsString(), QString());

  // Without the optional columns and without a print count: no Hand element.
  TClientDataSet plain;
  // The six columns that are enough for a ticket line; the other eight of the full set above are
  // optional.
  Define(plain, {{"F_ENTERDATETIME", ftDateTime, 0},
                 {"F_SHOWWORKERID", ftString, 20},
                 {"F_GOODNAME", ftString, 20},
                 {"F_CLOCKTYPE", ftString, 20},
                 {"F_AMOUNT", ftCurrency, 0},
                 {"F_DEDUCT", ftCurrency, 0}});
  plain.CreateDataSet();
  plain.AppendRecord({Variant(at), Variant("8"), Variant("茶"), Variant("排钟"),
                      Variant(Currency::fromInt64(1)), Variant(Currency())});
  const QString bare = TWexoService::EncWorkerReportPrint(plain, QString());
  // The search text has no closing bracket, so it would also find an empty element written in its
  // short form.
  EXPECT_FALSE(bare.contains(u"<Hand"));
  EXPECT_TRUE(bare.contains(u"<GPDt>") && !bare.contains(u"<GPID>"));
  // The argument supplies Hand only because this dataset has no F_PRINTCOUNT; in the full set
  // above the column's 2 beat the argument's 9.
  EXPECT_TRUE(TWexoService::EncWorkerReportPrint(plain, "3").contains(u"<Hand>3</Hand>"));
  EXPECT_THROW(TWexoService::DecWorkerReportPrint("<GPRoot><R><GPDa>abc</GPDa></R></GPRoot>"),
               std::exception);
  // The date has the right shape but month 13 and day 45, so the decoder must check the values and
  // not just the pattern.
  EXPECT_THROW(TWexoService::DecWorkerReportPrint("<GPRoot><R><GPDt>2024-13-45</GPDt></R></GPRoot>"),
               std::exception);
  // A column every line needs is missing.
  TClientDataSet lacking(QStringLiteral("cdsLacking"));
  Define(lacking, {{"F_ENTERDATETIME", ftDateTime, 0}});
  lacking.CreateDataSet();
  // The dataset is open but has no rows, so the error has to come from looking up the columns and
  // not from reading a line.
  EXPECT_THROW(TWexoService::EncWorkerReportPrint(lacking, QString()), EDatabaseError);
}
