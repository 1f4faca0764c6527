// Print jobs routed to printers by the print rules, and the room-device and
// call-bell reminders sent directly, checked on the lines the companion peer
// receives.
#include <gtest/gtest.h>

#include <functional>

#include "tests/serverlink/device_message_fixture.h"

namespace {
QString P(int command, const char* printer, int copies, const QString& content) {
  return QStringLiteral("%1|1|||%2|0|%3|%4").arg(command).arg(copies).arg(QString::fromUtf8(printer), content);
}
QString Direct(int command, const QString& content) {
  return QStringLiteral("%1|0|||0|0||%2").arg(command).arg(content);
}

class PrintJobTest : public DeviceMessageTest {
 protected:
  static void MakeStats(TClientDataSet& ds, std::initializer_list<std::vector<Variant>> rows) {
    FillTable(&ds,
              {{"F_WORKERID", ftString}, {"F_TURNTIME", ftInteger}, {"F_ENDDATETIME", ftDateTime},
               {"F_GOODSID", ftString}, {"F_HEADSHIPID", ftString}},
              rows);
  }
  static void EditRow(TClientDataSet& ds, int recNo, const char* field, const Variant& value) {
    ds.SetRecNo(recNo);
    ds.Edit();
    ds.FieldByName(QString::fromUtf8(field))->SetAsVariant(value);
    ds.Post();
  }
};

TEST_F(PrintJobTest, PrinterRulesByTypeItemRoomTypeAndArea) {
  struct Case {
    const char* type;
    const char* goods;
    const char* room;
    QStringList printers;  // "name:copies"
  };
  const std::vector<Case> cases = {
      // Default rule; " 3,  ,5": blank entries skipped, ids trimmed.
      {"茶水", "", "", {"吧台打印机:2", "厨房打印机:2"}},
      {"茶水", "G1", "R1", {"厨房打印机:1"}},          // subcategory and room type
      {"茶水", "G1", "R3", {"吧台打印机:3"}},          // room without type: subcategory alone
      {"茶水", "G2", "R1", {"吧台打印机:2", "厨房打印机:2"}},  // no keyed rule: default
      {"茶水", "", "R2", {"二楼打印机:1"}},            // the area's rule
      {"茶水", "G1", "R2", {"二楼打印机:1"}},
      {"茶水", "G1", "R9", {"吧台打印机:3"}},          // unknown room
      {"药水", "", "R2", {}},                          // an area without its rule: no default
      {"药水", "G1", "R1", {"厨房打印机:1"}},
      {"提醒-加茶水", "", "", {"厨房打印机:1"}},       // unknown printer 9 skipped
      {"无此类型", "", "", {}},
      {"", "", "", {}},
  };
  TWexoServiceMessage m;
  m.Command = TWexoServiceCommand::WexoServiceCommandTeaPrint;
  m.Value = QStringLiteral("<TeaData/>");
  for (const Case& c : cases) {
    SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(c.type, c.goods, c.room).toStdString());
    QStringList got;
    for (const auto& t : TWexoService::GetPrinter(m, QString::fromUtf8(c.type), QString::fromUtf8(c.goods),
                                                  QString::fromUtf8(c.room))) {
      EXPECT_EQ(t.Command, m.Command);
      EXPECT_EQ(t.Value, m.Value);
      EXPECT_TRUE(t.IsNewInterface);
      got << QStringLiteral("%1:%2").arg(t.Printer).arg(t.PlaySyc);
    }
    EXPECT_EQ(got, c.printers);
  }
}

TEST_F(PrintJobTest, PrintTypeChoosesTheCommandAndSubTypeTheRule) {
  struct Case {
    const char* type;
    const char* sub;
    QStringList expected;
  };
  const QString content = QStringLiteral("<X>票</X>");
  const std::vector<Case> cases = {
      {"药水", "", {P(24, "厨房打印机", 1, content)}},
      {"清水", "", {P(2, "吧台打印机", 1, content)}},
      {"鞋吧结账单", "", {P(14, "吧台打印机", 1, content)}},
      {"项目核对单", "", {P(8, "吧台打印机", 1, content)}},
      {"呼叫", "", {P(2, "吧台打印机", 1, content)}},
      {"茶水", "加急", {P(2, "厨房打印机", 4, content)}},
      {"茶水", "没有", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    TWexoService::SendMsgToPrint(QString::fromUtf8(c.type), QString::fromUtf8(c.sub), content, QString(), QString());
    EXPECT_EQ(Sent(), c.expected);
  }
  TWexoService::SendMsgToPrint(QStringLiteral("药水"), QString(), QString(), QString(), QString());
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(PrintJobTest, ClosedRuleTablesFindNoPrinter) {
  for (TClientDataSet* ds : {ServicePrinterList, ServicePrinterSetUpList}) {
    ds->Close();
    TWexoService::SendMsgToPrint(QStringLiteral("茶水"), QString(), QStringLiteral("<X/>"), QString(), QString());
    TWexoService::SendCleanWorker(QStringLiteral("R1"), QStringLiteral("G1"), QStringLiteral("W9"));
    TWexoService::SendSatisfyToService(QStringLiteral("305"), QStringLiteral("8"), QStringLiteral("8"),
                                       QStringLiteral("足浴"), QStringLiteral("25"), QStringLiteral("1"));
    EXPECT_TRUE(Sent().isEmpty());
  }
}

TEST_F(PrintJobTest, RoutedPrintLineIsTheWholeEnvelope) {
  TWexoService::SendMsgToPrint(QStringLiteral("药水"), QString(), QStringLiteral("<ConsumeSpiceData/>"), QString(),
                               QString());
  ASSERT_EQ(Sent().size(), 1);
  TWexoServiceData expected;
  expected.Command = TWexoServiceCommand::WexoServiceCommandConsumeSpicePrint;
  expected.Content = QStringLiteral("<ConsumeSpiceData/>");
  expected.Printer = QStringLiteral("厨房打印机");
  expected.PlaySyc = 1;
  expected.IsNewInterface = true;
  EXPECT_EQ(WithoutGuid(Lines.last()), WithoutGuid(TWexoService::EncWexoServiceData(expected)));
}

TEST_F(PrintJobTest, CleanWaterCountsItemsNewlyGivenToATechnician) {
  TClientDataSet ds;
  MakeStats(ds, {{"随意", 0, Variant::Null(), "G1", "H1"},
                 {"A15", 0, Variant::Null(), "G1", "H1"},
                 {"男", 0, Variant::Null(), "G2", "H1"}});
  EditRow(ds, 1, "F_WORKERID", "A8");  // wish → technician: counted
  EditRow(ds, 2, "F_WORKERID", "A8");  // technician → technician: not
  EditRow(ds, 3, "F_WORKERID", "A8");  // not clean water
  ds.AppendRecord({"A12", 0, Variant::Null(), "G1", "H1"});  // counted
  ds.AppendRecord({"女", 0, Variant::Null(), "G1", "H1"});   // a wish
  ds.AppendRecord({"A12", 0, Variant::Null(), "G3", "H1"});  // not clean water
  ds.SetFilter(QStringLiteral("F_GOODSID = 'G3'"));
  ds.SetFiltered(true);
  TWexoService::SendCleanWater(&ds, QStringLiteral("R1"), QStringLiteral("W9"));
  EXPECT_EQ(Sent(), QStringList{P(2, "吧台打印机", 1,
                                  TWexoService::EncTeaPrintXMLStr(QStringLiteral("305"), QString(),
                                                                  QStringLiteral("清水"), QString(), 2,
                                                                  QStringLiteral("W9")))});
  // Only rows that already had a technician: nothing.
  TClientDataSet only;
  MakeStats(only, {{"A15", 0, Variant::Null(), "G1", "H1"}});
  EditRow(only, 1, "F_WORKERID", "A8");
  TWexoService::SendCleanWater(&only, QStringLiteral("R1"), QStringLiteral("W9"));
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(PrintJobTest, CleaningTicketAndSatisfactionCard) {
  TWexoService::SendCleanWorker(QStringLiteral("R1"), QStringLiteral("G1"), QStringLiteral("W9"));
  EXPECT_EQ(Sent(), QStringList{P(2, "二楼打印机", 1,
                                  TWexoService::EncTeaPrintXMLStr(QStringLiteral("305"), QString(),
                                                                  QStringLiteral("足浴"), QString(), 1,
                                                                  QStringLiteral("W9")))});
  TWexoService::SendSatisfyToService(QStringLiteral("305"), QStringLiteral("8"), QStringLiteral("随意"),
                                     QStringLiteral("足浴"), QStringLiteral("25"), QStringLiteral("1"));
  EXPECT_TRUE(Sent().isEmpty());
  TWexoService::SendSatisfyToService(QStringLiteral("305"), QStringLiteral("8"), QStringLiteral("15"),
                                     QStringLiteral("足浴"), QStringLiteral("25"), QStringLiteral("1"));
  TSatisfyCard card;
  card.RoomName = QStringLiteral("305");
  card.ConsumeWorkerID = QStringLiteral("8");
  card.WorkerID = QStringLiteral("15");
  card.GoodsName = QStringLiteral("足浴");
  card.HandBrandID = QStringLiteral("25");
  card.StatisticState = QStringLiteral("1");
  EXPECT_EQ(Sent(), QStringList{P(15, "吧台打印机", 1, TWexoService::EncSatisfyCard(card))});
}

TEST_F(PrintJobTest, OnlinePrintsCarryJson) {
  TOnlineRoomCallPrint call;
  call.RoomName = QStringLiteral("305");
  call.CallType = QStringLiteral("加钟");
  TWexoService::SendOnlineServiceRoomCallPrint(call);
  TOnlineConsumePrint pay;
  pay.RoomName = QStringLiteral("305");
  pay.OrderVersion = 2;
  TWexoService::SendOnlineServiceConsumePrint(pay);
  EXPECT_EQ(Sent(), (QStringList{P(29, "吧台打印机", 1, TWexoService::EncOnlineRoomCallPrint(call)),
                                 P(30, "厨房打印机", 1, TWexoService::EncOnlineConsumePrint(pay))}));
}

TEST_F(PrintJobTest, RoomDeviceRemindersGoDirectlyWhileSwitchedOn) {
  auto smart = [](const char* forward, const char* room, TSmartRemindType type) {
    TSmartRemindData d;
    d.ForwardRoomID = QString::fromUtf8(forward);
    d.RoomID = QString::fromUtf8(room);
    d.RemindType = type;
    return Direct(17, TWexoService::EncSmartRemindData(d));
  };
  auto sendAll = [] {
    TWexoService::SendUpdateRoomStateToSmart(QStringLiteral("'A1','A2'"));
    TWexoService::SendCanelCallToSmart(QStringLiteral("305"));
    TWexoService::SendUpdateSmartData(QStringLiteral("R1"));
  };
  sendAll();
  EXPECT_TRUE(Sent().isEmpty());
  SpeakOption.IsSendToSmart = true;
  sendAll();
  EXPECT_EQ(Sent(), (QStringList{smart("A1", "", TSmartRemindType::SRTRoomState),
                                 smart("A2", "", TSmartRemindType::SRTRoomState),
                                 smart("305", "", TSmartRemindType::SRTRoomCanelCall),
                                 smart("", "R1", TSmartRemindType::SRTUpdateBaseInfo)}));
  // The whole line of a direct message.
  TWexoServiceData expected;
  expected.Command = TWexoServiceCommand::WexoServiceCommandSmartRemindData;
  TSmartRemindData d;
  d.RoomID = QStringLiteral("R1");
  d.RemindType = TSmartRemindType::SRTUpdateBaseInfo;
  expected.Content = TWexoService::EncSmartRemindData(d);
  EXPECT_EQ(WithoutGuid(Lines.last()), WithoutGuid(TWexoService::EncWexoServiceData(expected)));
}

TEST_F(PrintJobTest, CallBellRemindersAndDispatches) {
  TXunLingRemindData bell;
  bell.RoomID = QStringLiteral("305");
  bell.TypeName = QStringLiteral("呼叫");
  bell.TypeValue = QStringLiteral("F");
  bell.CancelFlag = 1;
  TWexoService::SendXunLingRemindData(bell);
  TWexoService::SendXunLingRemindData(QStringLiteral("305"), QStringLiteral("呼叫"), QStringLiteral("F"), 1);
  EXPECT_TRUE(Sent().isEmpty());
  SpeakOption.rbXunLing = true;
  TWexoService::SendXunLingRemindData(bell);
  TWexoService::SendXunLingRemindData(QStringLiteral("305"), QStringLiteral("呼叫"), QStringLiteral("F"), 1);
  EXPECT_EQ(Sent(), (QStringList{Direct(16, TWexoService::EncXunLingRemindData(bell)),
                                 Direct(16, TWexoService::EncXunLingRemindData(bell))}));

  TClientDataSet headShip;
  FillTable(&headShip, {{"F_ID", ftString}, {"F_NAME", ftString}}, {{"H1", "技师"}, {"H2", "服务员"}});
  TClientDataSet ds;
  MakeStats(ds, {{"A8", 0, Variant::Null(), "G1", "H2"},
                 {"A15", 0, Variant::Null(), "G1", "H1"},
                 {"A12", 0, Variant::Null(), "G1", "H1"}});
  EditRow(ds, 1, "F_HEADSHIPID", "H1");  // job title changed: dispatched
  EditRow(ds, 2, "F_WORKERID", "A8");    // same job title: not
  ds.AppendRecord({"A12", 0, Variant::Null(), "G1", "H2"});           // dispatched
  ds.AppendRecord({"A12", 0, Variant::Null(), "G1", "H3"});           // not in the list
  ds.AppendRecord({"A12", -1, Variant::Null(), "G1", "H1"});          // turn time below 0
  ds.AppendRecord({"A12", 0, Variant(TDateTime::Now()), "G1", "H1"});  // already ended
  TWexoService::SendWorkerQueueMsg(&ds, &headShip, QStringLiteral("305"), QStringLiteral("H1,H2"));
  auto dispatch = [](const char* title) {
    TXunLingRemindData d;
    d.RoomID = QStringLiteral("305");
    d.TypeName = QStringLiteral("派工") + QString::fromUtf8(title);
    d.TypeValue = QStringLiteral("F");
    return Direct(16, TWexoService::EncXunLingRemindData(d));
  };
  EXPECT_EQ(Sent(), (QStringList{dispatch("技师"), dispatch("服务员")}));
  TWexoService::SendWorkerQueueMsg(&ds, &headShip, QStringLiteral("305"), QString());
  SpeakOption.rbXunLing = false;
  ds.SetFilter(QStringLiteral("F_HEADSHIPID = 'H3'"));
  ds.SetFiltered(true);
  TWexoService::SendWorkerQueueMsg(&ds, &headShip, QStringLiteral("305"), QStringLiteral("H1,H2"));
  EXPECT_TRUE(Sent().isEmpty());
  EXPECT_FALSE(ds.Filtered());  // the filter goes whatever the switch
}

TEST_F(PrintJobTest, MainPromNoticeGoesDirectlyWithoutSwitch) {
  TMainPromData notice;
  notice.Value = QStringLiteral("R-0001");
  TWexoService::SendMainPromData(notice);
  EXPECT_EQ(Sent(), QStringList{Direct(31, TWexoService::EncMainPromData(notice))});
}
}  // namespace
