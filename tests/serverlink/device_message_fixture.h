// Fixture of the voice-prompt and print-job tests: the speak option's lists,
// the device rule tables and a link connected to the test peer. Sent()
// returns what the peer received, one text per envelope.
#pragma once
#include <QRegularExpression>
#include <initializer_list>

#include "platform/client_data_set.h"
#include "serverlink/service_device_lists.h"
#include "serverlink/wexo_service.h"
#include "tests/serverlink/link_fixture.h"
#include "tests/support/table_fill.h"

// SetUp fills exactly these nine tables and TearDown closes them through this list. They are
// global, so a table filled in SetUp but missing here would carry its rows into the next test.
inline std::vector<TClientDataSet*> DeviceTables() {
  return {ServiceSoundList, ServicePlaySoundList, ServicePrinterList, ServicePrinterSetUpList,
          SpeakOption.cdsWorkerNameList, SpeakOption.cdsWorkerRoom, SpeakOption.cdsVGoods, SpeakOption.cdsRoom,
          SpeakOption.cdsFloor};
}

// One envelope as "command|IsNewInterface|computer|sound device|PlaySyc|PlayType|printer|content".
inline QString Describe(const TWexoServiceData& d) {
  // Each arg call fills the lowest-numbered markers still left, so the calls must keep the order
  // of the fields. The two-string calls fill two at once: Computer and SoundDevice take %3 and %4,
  // Printer and Content take %7 and %8.
  return QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
      .arg(int(d.Command))
      .arg(d.IsNewInterface ? 1 : 0)
      .arg(d.Computer, d.SoundDevice)
      .arg(d.PlaySyc)
      .arg(d.PlayType)
      .arg(d.Printer, d.Content);
}

// The line with its Guid element blanked, for comparing whole lines.
inline QString WithoutGuid(QString line) {
  // The class [^<]* stops at the next tag, so the match cannot run past its own element, and an
  // empty Guid matches too. The pattern is compiled once for all calls.
  static const QRegularExpression guid(QStringLiteral("<Guid>[^<]*</Guid>"));
  return line.replace(guid, QStringLiteral("<Guid/>"));
}

// A test sends through the base fixture's link and then compares Sent() with the expected texts.
// The rows below are chosen so that the different rules give different devices, which lets a text
// show which rule was picked.
class DeviceMessageTest : public CompanionLinkTest {
 protected:
  void SetUp() override {
    CompanionLinkTest::SetUp();
    // The peer has to listen before ConnectTo is called. If this fails, the rest of SetUp and the
    // test body are skipped.
    ASSERT_TRUE(Peer.Listen());
    ConnectTo(Peer);
    CurrentProjectType = TProjectType::MainEXE;
    // Kept because a test may change this global; TearDown puts it back.
    FSavedHeadships = TechnicianHeadshipIDs;
    SpeakOption.ValidateDefaultUserID = QStringLiteral("syk5");
    // R1 lies on floor 1 and R2 on floor 2, matching F_AutoID in the floor table. Only R2 has an
    // area name, and only R3 has a homophony text and lacks a room type.
    FillTable(SpeakOption.cdsRoom,
              {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_HOMOPHONY", ftString}, {"F_FloorAutoID", ftInteger},
               {"F_ROOMTYPEID", ftString}, {"F_ROOMAREANAME", ftString}},
              {{"R1", "305", "", 1, "T1", ""},
               {"R2", "A08", "", 2, "T2", "VIP区"},
               {"R3", "101", "幺零幺", 2, "", ""}});
    FillTable(SpeakOption.cdsFloor, {{"F_AutoID", ftInteger}, {"F_Name", ftString}, {"F_IndependentVoice", ftInteger}},
              {{1, "F", 1}, {2, "二楼", 0}});
    FillTable(SpeakOption.cdsVGoods,
              {{"F_ID", ftString}, {"F_NAME", ftString}, {"F_POLYPHONE", ftString}, {"F_GOODSTYPE1ID", ftString},
               {"F_GOODSTYPE1NAME", ftString}, {"F_ISCLEANWATER", ftInteger}, {"F_STARTTIMES", ftInteger}},
              {{"G1", "足浴", "", "GT1", "足疗", 1, 2},
               {"G2", "按摩", "按膜", "GT2", "推拿", 0, 2},
               {"G3", "茶", "", "GT3", "茶水", 0, 1}});
    // The ids are strings, so "0012" keeps its zeros and a word can stand as an id. Only "15" has
    // a pet name.
    FillTable(SpeakOption.cdsWorkerNameList,
              {{"F_ID", ftString}, {"F_ARCHIVESID", ftString}, {"F_PETNAME", ftString}, {"F_WORKERROOMID", ftString},
               {"F_HEADSHIPID", ftString}},
              {{"8", "A8", "", "WR1", "H1"},
               {"0012", "A12", "", "", "H1"},
               {"15", "A15", "小红", "WR1", "H1"},
               {"随意", "AS", "", "", ""},
               {"syk5", "AV", "", "", ""}});
    FillTable(SpeakOption.cdsWorkerRoom, {{"F_ID", ftString}, {"F_Name", ftString}}, {{"WR1", "技师一房"}});
    FillTable(ServiceSoundList, {{"F_AUTOID", ftInteger}, {"F_COMPUTERNAME", ftString}, {"F_SOUNDNAME", ftString}},
              {{1, "前台", "声卡A"}, {2, "二楼", "声卡B"}, {3, "三楼", "声卡C"}});
    // F_SOUNDS lists F_AUTOID values of the sound table. A suffixed row uses other sounds than its
    // plain row: "报钟" has 1 and 2, "报钟-技师一房" has 3. "1,9,,2" holds an unknown id and an empty
    // item.
    FillTable(ServicePlaySoundList,
              {{"F_TYPE", ftString, 40}, {"F_SOUNDS", ftString}, {"F_TIME", ftInteger}, {"F_PALYTYPE", ftInteger}},
              {{"报钟", "1,2", 2, 0},          {"报钟-技师一房", "3", 1, 1}, {"点钟加钟", "1", 1, 0},
               {"技师下钟", "2", 1, 0},        {"退技师", "1", 1, 0},        {"打扫完毕", "1", 1, 0},
               {"需要打扫", "2", 1, 0},        {"转房", "1", 1, 0},          {"茶水", "1", 1, 0},
               {"茶水-足疗", "2", 1, 0},       {"呼叫", "1", 1, 0},          {"呼叫-F", "2", 1, 0},
               {"提醒", "1,9,,2", 3, 2},       {"评价", "3", 1, 0},          {"快速开单_已开单", "1", 1, 0},
               {"快速开单_已结帐", "2", 1, 0}, {"前台提醒", "3", 1, 0},      {"呼叫-在线呼叫", "1", 1, 0},
               {"呼叫-在线支付", "2", 1, 0}});
    FillTable(ServicePrinterList, {{"F_AUTOID", ftInteger}, {"F_PRINTERNAME", ftString}},
              {{3, "吧台打印机"}, {5, "厨房打印机"}, {7, "二楼打印机"}});
    // The "茶水" rows differ in printer and amount, so the result tells which row matched. " 3,  ,5"
    // has blanks around its items, and "9,5" names a printer that is not in the list above.
    FillTable(ServicePrinterSetUpList,
              {{"F_TYPE", ftString, 40}, {"F_GOODSTYPE1ID", ftString}, {"F_ROOMTYPEID", ftString},
               {"F_ROOMAREA", ftString}, {"F_PRINTERS", ftString}, {"F_AMOUNT", ftInteger}},
              {{"茶水", "GT1", "", "", "3", 3},
               {"茶水", "GT1", "T1", "", "5", 1},
               {"茶水", "", "", "VIP区", "7", 1},
               {"茶水", "", "", "", " 3,  ,5", 2},
               {"茶水-加急", "", "", "", "5", 4},
               {"药水", "", "", "", "5", 1},
               {"清水", "", "", "", "3", 1},
               {"清洁单", "", "", "", "7", 1},
               {"满意卡", "", "", "", "3", 1},
               {"鞋吧结账单", "", "", "", "3", 1},
               {"项目核对单", "", "", "", "3", 1},
               {"呼叫", "", "", "", "3", 1},
               {"提醒-加茶水", "", "", "", "9,5", 1},
               {"呼叫-在线呼叫", "", "", "", "3", 1},
               {"呼叫-在线支付", "", "", "", "5", 1}});
  }
  void TearDown() override {
    for (TClientDataSet* ds : DeviceTables()) ds->Close();
    TechnicianHeadshipIDs = FSavedHeadships;
    CompanionLinkTest::TearDown();
  }

  // The envelopes that reached the peer since the last call, in order;
  // everything queued before has arrived when the marker line is back.
  QStringList Sent() {
    // The number makes each marker new, so the wait cannot be met by the marker of an earlier
    // call.
    const QString marker = QStringLiteral("END-%1").arg(++FMarker);
    Client->SendStr(marker);
    // An ASSERT cannot be used in a function that returns a value, so after a failed wait the
    // lines received so far are still returned.
    EXPECT_TRUE(Peer.WaitForLine(marker));
    QStringList out;
    for (const QString& line : Peer.PayloadLines()) {
      // A marker is plain text and not an envelope, so it must not reach the decoder.
      if (line.startsWith(u"END-")) continue;
      Lines << line;
      out << Describe(TWexoService::DecWexoServiceData(line));
    }
    // Clearing makes the next call start from nothing, while Lines keeps growing over the whole
    // test.
    Peer.ClearRecord();
    return out;
  }

  TCompanionPeer Peer;
  QStringList Lines;  // the raw lines Sent() has seen

 private:
  QString FSavedHeadships;
  int FMarker = 0;
};
