// Voice prompts: templates filled, routed by the sound rules, the TTSData
// message of technician calls, and the rotation-statistics announcements,
// checked on the lines the companion peer receives.
#include <gtest/gtest.h>

#include <functional>

#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "serverlink/cds_dssm.h"
#include "tests/serverlink/device_message_fixture.h"

namespace {
// Sound targets as "computer|device|PlaySyc|PlayType".
const QString Front = QStringLiteral("前台|声卡A|2|0");   // 报钟, device 1
const QString Second = QStringLiteral("二楼|声卡B|2|0");  // 报钟, device 2
const QString WorkerRoom = QStringLiteral("三楼|声卡C|1|1");  // 报钟-技师一房
const QString Dev1 = QStringLiteral("前台|声卡A|1|0");
const QString Dev2 = QStringLiteral("二楼|声卡B|1|0");
const QString Dev3 = QStringLiteral("三楼|声卡C|1|0");
const QString Remind1 = QStringLiteral("前台|声卡A|3|2");  // 提醒 "1,9,,2"
const QString Remind2 = QStringLiteral("二楼|声卡B|3|2");

QString V(int command, const QString& target, const QString& text) {
  return QStringLiteral("%1|1|%2||%3").arg(command).arg(target, text);
}
QString Tts(const QString& worker, const QString& room, const QString& goods, const QString& state) {
  return QStringLiteral("9|0|||0|0||") + TWexoService::EncTTSData(worker, room, goods, state);
}

class VoicePromptTest : public DeviceMessageTest {
 protected:
  void SetUp() override {
    DeviceMessageTest::SetUp();
    TSpeakOption& o = SpeakOption;
    o.NormalGoods = QStringLiteral("请[工号]号技师到[房间]上[钟型][项目]");
    o.DefineGoods = QStringLiteral("请[工号]号技师到[房间]上[钟型]");
    o.Depurate = QStringLiteral("[房间]需要打扫");
    o.NamedAddClock = QStringLiteral("[工号]号[钟型]");
    o.EndDepurate = QStringLiteral("[房间]打扫完毕");
    o.EndClockNoWorker = QStringLiteral("[工号]号技师下钟");
    o.ChangeRoom = QStringLiteral("[房间]转到[到房间]");
    o.DelGoods = QStringLiteral("[工号]号技师退钟");
    o.DownAndGoOtherRoom = QStringLiteral("[工号]号技师下钟去[房间]");
    o.Destine = QStringLiteral("[工号]号技师有预约");
    o.DestineCancel = QStringLiteral("[工号]号预约取消");
    o.TeaAworkToSpeak = QStringLiteral("[房间]请送[项目]");
    o.CheckOutTTS = QStringLiteral("请[房间][手牌]号手牌结账");
    o.CheckOutTTSNoRoom = QStringLiteral("请[手牌]号手牌结账");
    o.CheckOutTTSNoHandBrand = QStringLiteral("请[房间]结账");
    o.FastInvoiceReceiveOpened = QStringLiteral("[手牌号]已开单");
    o.FastInvoiceReceiveOpen = QStringLiteral("[手牌号]请开单");
    o.FastInvoiceCheckout = QStringLiteral("[手牌号]已结帐");
    o.OnlineRoomCallTemp = QStringLiteral("[房间]在线[类型]");
    o.OnlineConsumeTemp = QStringLiteral("[房间]在线支付");
    Base = o;
  }

  // The rotation statistics of a room: merged rows, then the test's changes.
  static void MakeStats(TClientDataSet& ds, std::initializer_list<std::vector<Variant>> rows) {
    FillTable(&ds,
              {{"F_WORKERID", ftString}, {"F_TURNTIME", ftInteger}, {"F_ENDDATETIME", ftDateTime},
               {"F_GOODSID", ftString}, {"F_QUEUESTATE", ftString}, {"F_TYPE", ftString},
               {"F_DATETIME", ftDateTime}, {"F_HEADSHIPID", ftString}},
              rows);
  }
  static Variant At(int h, int m) { return Variant(TDateTime::EncodeDateTime(2024, 3, 1, h, m, 0)); }
  static void Set(TClientDataSet& ds, const char* field, const Variant& value) {
    ds.FieldByName(QString::fromUtf8(field))->SetAsVariant(value);
  }

  TSpeakOption Base;
};

TEST_F(VoicePromptTest, EachAnnouncementIsComposedAndRoutedByTheSoundRules) {
  struct Case {
    const char* name;
    std::function<void()> setup;
    std::function<void()> play;
    QStringList expected;
  };
  const TSpeakOption& o = SpeakOption;
  auto play = [](const QString& format, const char* worker, const char* room, const char* state, const char* goods,
                 bool speak = true) {
    return [=] {
      TWexoService::PlayVoice(format, QString::fromUtf8(worker), QString::fromUtf8(room), QString::fromUtf8(state),
                              QString::fromUtf8(goods), speak);
    };
  };
  const std::vector<Case> cases = {
      {"technician call with item, technician room rule", nullptr, play(o.NormalGoods, "8", "305", "点钟", "G1"),
       {Tts("8", "305", "足浴", "点钟"), V(1, WorkerRoom, "请8号技师到305上点钟足浴")}},
      {"item announced without the item", [] { SpeakOption.DefaultQueueGoodsId = "G9,G1"; },
       play(o.NormalGoods, "8", "305", "点钟", "G1"),
       {Tts("8", "305", "足浴", "点钟"), V(1, WorkerRoom, "请8号技师到305上点钟")}},
      {"guest wish sends nothing", nullptr, play(o.NormalGoods, "随意", "305", "点钟", "G1"), {}},
      {"number cut to its last 3 and zeros dropped; floor without rule falls back",
       [] {
         SpeakOption.WorkerIdDefaultLength = 3;
         SpeakOption.IsWorkerIDDiscardZero = true;
       },
       play(o.DefineGoods, "0012", "305", "排钟", ""),
       {Tts("0012", "305", "", "排钟"), V(1, Front, "请12号技师到305上排钟"), V(1, Second, "请12号技师到305上排钟")}},
      {"Chinese numerals",
       [] {
         SpeakOption.rbRoomChinese = true;
         SpeakOption.rbWorkerIDChinese = true;
       },
       play(o.DefineGoods, "8", "A08", "排钟", ""), {Tts("8", "A08", "", "排钟"), V(1, WorkerRoom, "请八号技师到A零八上排钟")}},
      {"reservation", nullptr, play(o.Destine, "8", "305", "预约", ""),
       {Tts("8", "305", "", "预约"), V(18, WorkerRoom, "8号技师有预约")}},
      {"reservation cancelled speaks without TTSData", nullptr, play(o.DestineCancel, "8", "305", "", ""),
       {V(18, WorkerRoom, "8号预约取消")}},
      {"not spoken: TTSData only", nullptr, play(o.NormalGoods, "8", "305", "排钟", "G2", false),
       {Tts("8", "305", "按摩", "排钟")}},
      {"withdrawn", nullptr, play(o.DelGoods, "8", "305", "", "G2"),
       {Tts("8", "305", "按摩", ""), V(19, Dev1, "8号技师退钟")}},
      {"named add clock", nullptr, play(o.NamedAddClock, "8", "305", "加钟", "G1"),
       {Tts("8", "305", "足浴", "加钟"), V(5, Dev1, "8号加钟")}},
      {"technician finished", nullptr, play(o.EndClockNoWorker, "8", "305", "", ""),
       {Tts("8", "305", "", ""), V(7, Dev2, "8号技师下钟")}},
      {"technician leaves for another room", nullptr, play(o.DownAndGoOtherRoom, "8", "101", "", ""),
       {Tts("8", "101", "", ""), V(1, Dev2, "8号技师下钟去幺零幺")}},
      {"room needs cleaning", nullptr, play(o.Depurate, "8", "305", "", ""), {V(4, Dev2, "305需要打扫")}},
      {"room needs cleaning without a technician while zeros are dropped",
       [] { SpeakOption.IsWorkerIDDiscardZero = true; }, play(o.Depurate, "", "305", "", ""),
       {V(4, Dev2, "305需要打扫")}},
      {"cleaning finished", nullptr, play(o.EndDepurate, "8", "305", "", ""), {V(6, Dev1, "305打扫完毕")}},
      {"equal empty templates: the first kind, a technician call",
       [] {
         SpeakOption.NormalGoods.clear();
         SpeakOption.Depurate.clear();
       },
       play(QString(), "8", "305", "", ""), {Tts("8", "305", "", "")}},
      {"room change", nullptr, play(o.ChangeRoom, "101", "305", "", ""), {V(12, Dev1, "幺零幺转到305")}},
      {"tea reminder with its template, item type rule", [] { SpeakOption.IsTeaAworkToSpeak = true; },
       play(o.TeaAworkToSpeak, "", "305", "", "G1"), {V(20, Dev2, "305请送足浴")}},
      {"tea reminder without its template", nullptr, play(o.TeaAworkToSpeak, "", "305", "", "G1"),
       {V(20, Dev2, "WexoRoomcallTeaSmart")}},
      {"tea reminder where the floor has no own voice", [] { SpeakOption.IsTeaAworkToSpeak = true; },
       play(o.TeaAworkToSpeak, "", "A08", "", "G1"), {V(20, Dev1, "A08请送足浴")}},
      {"call on a floor with its own rule", nullptr, play(QStringLiteral("呼叫"), "[房间]呼叫服务", "305", "", ""),
       {V(3, Dev2, "305呼叫服务")}},
      {"call falls back to the state, then the type", nullptr, play(QStringLiteral("呼叫"), "[房间]呼叫", "305", "加水", ""),
       {V(3, Dev1, "305呼叫")}},
      {"automatic reminder scheme, missing and empty device ids skipped", nullptr,
       play(QStringLiteral("自动提醒方案"), "[房间]到时间了", "305", "", ""),
       {V(22, Remind1, "305到时间了"), V(22, Remind2, "305到时间了")}},
      {"evaluation keeps its text", nullptr, play(QStringLiteral("评价"), "请评价[房间]", "305", "", ""),
       {V(21, Dev3, "请评价[房间]")}},
      {"any other text is a reminder", nullptr, play(QStringLiteral("请注意安全"), "", "", "", ""),
       {V(21, Remind1, "请注意安全"), V(21, Remind2, "请注意安全")}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SpeakOption = Base;
    if (c.setup) c.setup();
    c.play();
    EXPECT_EQ(Sent(), c.expected);
  }
}

TEST_F(VoicePromptTest, PetNameHomophonyAndPostfixFillTheTechnicianCall) {
  SpeakOption.WorkerIDPostfix = QStringLiteral("技师");
  SpeakOption.DefineGoods = QStringLiteral("请[工号]到[房间]上[钟型]");
  TWexoService::PlayVoice(SpeakOption.DefineGoods, QStringLiteral("15"), QStringLiteral("101"),
                          QStringLiteral("排钟"), QString(), true);
  EXPECT_EQ(Sent(), (QStringList{Tts("15", "101", "", "排钟"), V(1, WorkerRoom, "请小红技师到幺零幺上排钟")}));
}

TEST_F(VoicePromptTest, RoutedLineIsTheWholeEnvelopeOfItsTarget) {
  TWexoService::PlayVoice(SpeakOption.EndDepurate, QStringLiteral("8"), QStringLiteral("305"), QString(), QString(),
                          true);
  ASSERT_EQ(Sent().size(), 1);
  TWexoServiceData expected;
  expected.Command = TWexoServiceCommand::WexoServiceCommandEndDepurate;
  expected.Content = QStringLiteral("305打扫完毕");
  expected.Computer = QStringLiteral("前台");
  expected.SoundDevice = QStringLiteral("声卡A");
  expected.PlaySyc = 1;
  expected.IsNewInterface = true;
  EXPECT_EQ(WithoutGuid(Lines.last()), WithoutGuid(TWexoService::EncWexoServiceData(expected)));
}

TEST_F(VoicePromptTest, ClosedSoundTablesSendOnlyTheTtsData) {
  ServicePlaySoundList->Close();
  TWexoService::PlayVoice(SpeakOption.NormalGoods, QStringLiteral("8"), QStringLiteral("305"),
                          QStringLiteral("点钟"), QStringLiteral("G1"), true);
  TWexoService::SendFastInvoiceCheckout(QStringLiteral("A25"));
  EXPECT_EQ(Sent(), QStringList{Tts("8", "305", "足浴", "点钟")});
}

TEST_F(VoicePromptTest, TechnicianNumberThatIsNoIntegerRaisesWhenZerosAreDropped) {
  SpeakOption.IsWorkerIDDiscardZero = true;
  EXPECT_THROW(TWexoService::PlayVoice(SpeakOption.NormalGoods, QStringLiteral("B7"), QStringLiteral("305"),
                                       QStringLiteral("点钟"), QStringLiteral("G1"), true),
               EConvertError);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(VoicePromptTest, NumbersClockKindsAndLookups) {
  EXPECT_EQ(TWexoService::ProcessNumber(QStringLiteral("A08")), u"A零八");
  EXPECT_EQ(TWexoService::ProcessNumber(QStringLiteral("305号")), u"三零五号");
  const char* kinds[] = {"", "优钟", "排钟", "点钟", "奖钟", "罚钟", "加钟", "选钟", ""};
  for (int code = 0; code <= 8; ++code)
    EXPECT_EQ(TWexoService::ClockTypeName(QString::number(code)), QString::fromUtf8(kinds[code])) << code;
  EXPECT_EQ(TWexoService::ClockTypeName(QStringLiteral("13")), QString());
  EXPECT_EQ(TWexoService::GetGoodsPlayWordByGoodsID(QStringLiteral("G2")), u"按膜");
  EXPECT_EQ(TWexoService::GetGoodsPlayWordByGoodsID(QStringLiteral("G9")), QString());
  EXPECT_EQ(TWexoService::GetFloorNameByShowRoomID(QStringLiteral("A08")), QString());  // no own voice
  EXPECT_EQ(TWexoService::GetWorkerRoomNameByShowWorkerID(QStringLiteral("0012")), QString());
  SpeakOption.rbRoomChinese = true;
  EXPECT_EQ(TWexoService::GetRoomPlayWordByRoomShowIDList(QStringLiteral("305,101,A08")), u"三零五,幺零幺,A零八");
  EXPECT_EQ(TWexoService::GetRoomPlayWordByRoomShowIDList(QString()), QString());
  SpeakOption.cdsWorkerNameList->Close();
  EXPECT_EQ(TWexoService::GetWorkerPlayWordByShowWorkerID(QStringLiteral("8")), QString());
}

TEST_F(VoicePromptTest, SoundTargetsFollowTheRuleOfTypeAndValue) {
  TWexoServiceMessage m;
  m.Command = TWexoServiceCommand::WexoServiceCommandTTS;
  m.Value = QStringLiteral("x");
  auto targets = [&](const char* name, const char* value) {
    QStringList out;
    for (const auto& t : TWexoService::GetPlaySound(m, QString::fromUtf8(name), QString::fromUtf8(value)))
      out << QStringLiteral("%1|%2|%3|%4|%5").arg(t.Computer, t.SoundDevice).arg(t.PlaySyc).arg(t.PlayType).arg(
                 int(t.IsNewInterface));
    return out;
  };
  EXPECT_EQ(targets("报钟", "技师一房"), QStringList{WorkerRoom + "|1"});
  EXPECT_EQ(targets("报钟", "没有"), (QStringList{Front + "|1", Second + "|1"}));
  EXPECT_EQ(targets("呼叫-F", ""), QStringList{Dev2 + "|1"});
  EXPECT_TRUE(targets("", "技师一房").isEmpty());
  EXPECT_TRUE(targets("无此类型", "").isEmpty());
  ServiceSoundList->Close();
  EXPECT_TRUE(targets("报钟", "").isEmpty());
}

TEST_F(VoicePromptTest, SpeakingTestOfARotationRow) {
  struct Case {
    const char* name;
    std::function<void(TClientDataSet&)> change;
    bool expected;
  };
  auto insert = [](const char* worker, const char* goods, const char* type, const char* state) {
    return [=](TClientDataSet& ds) {
      ds.AppendRecord({worker, 0, Variant::Null(), goods, state, type, At(11, 0), "H1"});
    };
  };
  auto edit = [](std::vector<std::pair<const char*, Variant>> values) {
    return [=](TClientDataSet& ds) {
      ds.First();
      ds.Edit();
      for (const auto& [f, v] : values) Set(ds, f, v);
      ds.Post();
    };
  };
  const std::vector<Case> cases = {
      {"unchanged row", [](TClientDataSet& ds) { ds.First(); }, false},
      {"technician changed", edit({{"F_WORKERID", "A8"}}), true},
      {"modified, same technician", edit({{"F_QUEUESTATE", "3"}}), false},
      {"turn time below 0", edit({{"F_WORKERID", "A8"}, {"F_TURNTIME", -1}}), false},
      {"clock ended", edit({{"F_WORKERID", "A8"}, {"F_ENDDATETIME", At(12, 0)}}), false},
      {"inserted technician", insert("A8", "G1", "正常", "2"), true},
      {"technician not in the list", insert("A99", "G1", "正常", "2"), false},
      {"guest wish", insert("AS", "G1", "正常", "2"), false},
      {"never-announced number", insert("AV", "G1", "正常", "2"), false},
      {"item started at most once", insert("A8", "G3", "正常", "2"), false},
      {"item missing", insert("A8", "G9", "正常", "2"), false},
      {"added clock", insert("A8", "G1", "正常", "6"), false},
      {"other type", insert("A8", "G1", "其他", "2"), false},
      {"overtime", insert("A8", "G1", "加班", "2"), true},
      {"preferred", insert("A8", "G1", "优钟", "1"), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TClientDataSet ds;
    MakeStats(ds, {{"A15", 0, Variant::Null(), "G1", "2", "正常", At(10, 0), "H1"}});
    c.change(ds);
    EXPECT_EQ(TWexoService::CheckCurRecordIsNeedSpeak(&ds), c.expected);
  }
  TClientDataSet ds;
  MakeStats(ds, {});
  insert("A8", "G1", "正常", "6")(ds);
  SpeakOption.IsBroadCastByAddClock = true;
  EXPECT_TRUE(TWexoService::CheckCurRecordIsNeedSpeak(&ds));
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(VoicePromptTest, RotationChangesAreAnnouncedInTimeOrderWithWithdrawnTechnicians) {
  TClientDataSet ds;
  MakeStats(ds, {{"A15", 0, Variant::Null(), "G1", "2", "正常", At(10, 0), "H1"},
                 {"A12", 0, Variant::Null(), "G1", "2", "正常", At(10, 5), "H1"},
                 {"A8", 0, Variant::Null(), "G2", "2", "正常", At(10, 10), "H1"}});
  ds.First();
  ds.Edit();
  Set(ds, "F_WORKERID", "A8");  // A15 replaced by A8
  ds.Post();
  ds.Next();
  ds.Delete();  // A12 withdrawn
  ds.AppendRecord({"A12", 0, Variant::Null(), "G2", "2", "加班", At(9, 50), "H1"});
  // The caller's filter does not hide rows from the announcement.
  ds.SetFilter(QStringLiteral("F_WORKERID = 'A15'"));
  ds.SetFiltered(true);
  TWexoService::PlayVoiceByCds(&ds, QStringLiteral("305"), false);
  EXPECT_EQ(Sent(), (QStringList{
                        Tts("0012", "305", "足浴", ""), V(19, Dev1, "0012号技师退钟"),
                        Tts("0012", "305", "按摩", "加班排钟"), V(1, Front, "请0012号技师到305上加班排钟按膜"),
                        V(1, Second, "请0012号技师到305上加班排钟按膜"),
                        Tts("15", "305", "足浴", ""), V(19, Dev1, "小红号技师退钟"),
                        Tts("8", "305", "足浴", "排钟"), V(1, WorkerRoom, "请8号技师到305上排钟足浴"),
                    }));
  EXPECT_EQ(ds.ChangeCount(), 3);  // the caller's changes stay pending

  // A selected clock is announced as such.
  TClientDataSet one;
  MakeStats(one, {});
  one.AppendRecord({"A8", 0, Variant::Null(), "G1", "2", "正常", At(9, 0), "H1"});
  TWexoService::PlayVoiceByCds(&one, QStringLiteral("305"), true);
  EXPECT_EQ(Sent(), (QStringList{Tts("8", "305", "足浴", "选钟"), V(1, WorkerRoom, "请8号技师到305上选钟足浴")}));
}

TEST_F(VoicePromptTest, SeriesAnnouncingJoinsTechniciansOfOneRoomClockAndItem) {
  SpeakOption.IsWorkerBroadCastSeries = true;
  SpeakOption.DefaultQueueGoodsId = QStringLiteral("G2");
  TClientDataSet ds;
  MakeStats(ds, {});
  ds.AppendRecord({"A8", 0, Variant::Null(), "G1", "2", "正常", At(9, 0), "H1"});
  ds.AppendRecord({"A15", 0, Variant::Null(), "G1", "2", "正常", At(9, 1), "H1"});
  ds.AppendRecord({"A12", 0, Variant::Null(), "G2", "2", "正常", At(9, 2), "H1"});
  TWexoService::PlayVoiceByCds(&ds, QStringLiteral("305"), false);
  EXPECT_EQ(Sent(), (QStringList{
                        Tts("8", "305", "足浴", "排钟"),
                        Tts("15", "305", "足浴", "排钟"),
                        Tts("0012", "305", "按摩", "排钟"),
                        V(1, WorkerRoom, "请8 小红号技师到305上排钟足浴"),
                        V(1, Front, "请0012号技师到305上排钟"),
                        V(1, Second, "请0012号技师到305上排钟"),
                    }));
  // One row: announced on its own.
  TClientDataSet one;
  MakeStats(one, {});
  one.AppendRecord({"A8", 0, Variant::Null(), "G1", "2", "正常", At(9, 0), "H1"});
  TWexoService::PlayVoiceByCds(&one, QStringLiteral("305"), false);
  EXPECT_EQ(Sent(), (QStringList{Tts("8", "305", "足浴", "排钟"), V(1, WorkerRoom, "请8号技师到305上排钟足浴")}));
  TClientDataSet closed;
  TWexoService::PlayVoiceByCds(&closed, QStringLiteral("305"), false);
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(VoicePromptTest, CheckoutAnnouncementPerRoomAndHandTag) {
  TWexoService::SendCheckout(QStringLiteral("无手牌号,25"), QStringLiteral("101,无房间号"));
  EXPECT_EQ(Sent(), (QStringList{V(1, Remind1, "请幺零幺结账"), V(1, Remind2, "请幺零幺结账"),
                                 V(1, Remind1, "请二五号手牌结账"), V(1, Remind2, "请二五号手牌结账")}));
  // Neither room nor hand tag ends the whole announcement.
  TWexoService::SendCheckout(QStringLiteral("无手牌号,7"), QStringLiteral("无房间号,305"));
  EXPECT_TRUE(Sent().isEmpty());
  // A shorter hand-tag list raises after the positions before it.
  try {
    TWexoService::SendCheckout(QStringLiteral("8"), QStringLiteral("305,101"));
    ADD_FAILURE() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), u"1 --==--List index out of bounds (1)");
  }
  EXPECT_EQ(Sent(), (QStringList{V(1, Remind1, "请305八号手牌结账"), V(1, Remind2, "请305八号手牌结账")}));
  // No rooms: nothing; rooms without hand tags: the error at the first.
  TWexoService::SendCheckout(QString(), QString());
  try {
    TWexoService::SendCheckout(QString(), QStringLiteral("305"));
    ADD_FAILURE() << "no error";
  } catch (const EWexoException& e) {
    EXPECT_EQ(e.Message(), u"0 --==--List index out of bounds (0)");
  }
  EXPECT_TRUE(Sent().isEmpty());
}

TEST_F(VoicePromptTest, FixedAnnouncements) {
  struct Case {
    std::function<void()> send;
    QStringList expected;
  };
  const std::vector<Case> cases = {
      {[] { TWexoService::SendFastInvoiceReceiveOpen(QStringLiteral("A25"), true); }, {V(26, Dev1, "A25已开单")}},
      {[] { TWexoService::SendFastInvoiceReceiveOpen(QStringLiteral("A25"), false); }, {V(26, Dev1, "A25请开单")}},
      {[] { TWexoService::SendFastInvoiceCheckout(QStringLiteral("A25")); }, {V(25, Dev2, "A25已结帐")}},
      {[] { TWexoService::SendOnlineServiceRoomCall(QStringLiteral("305"), QStringLiteral("加钟")); },
       {V(27, Dev1, "三零五在线加钟")}},
      {[] { TWexoService::SendOnlineConsumeRoomCall(QStringLiteral("305")); }, {V(28, Dev2, "三零五在线支付")}},
      {[] { TWexoService::SendOnlineServiceDestine(); }, {V(18, Dev3, "您有新的线上预约,请注意查看")}},
      {[] { TWexoService::SendMsgToRemindOnDesk(QStringLiteral("前台请注意")); }, {V(28, Dev3, "前台请注意")}},
      {[] { TWexoService::SendMsgToRemindOnDesk(QStringLiteral("   ")); }, {}},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(i);
    cases[i].send();
    EXPECT_EQ(Sent(), cases[i].expected);
  }
}

TEST_F(VoicePromptTest, MainWindowCopyFillsTheSpeakOption) {
  TShopWorkerQueueParameter p{};
  p.CallWorkerByNormalGoods = QStringLiteral("请[工号]上钟");
  p.CallWorkerByDepurate = QStringLiteral("[房间]打扫");
  p.RoomChinese = true;
  p.IsSendCallLing = true;
  p.IsSendSmart = true;
  p.WorkerIDDefaultLength = 4;
  p.DefaultQueueGoodsId = QStringLiteral("G1,G2");
  p.IsBroadCastByAddClock = true;
  p.CheckOutTTSNoRoom = QStringLiteral("[手牌]结账");
  SpeakOption.ValidateDefaultUserID.clear();
  CopySpeakParameters(p);
  EXPECT_EQ(SpeakOption.NormalGoods, p.CallWorkerByNormalGoods);
  EXPECT_EQ(SpeakOption.Depurate, p.CallWorkerByDepurate);
  EXPECT_TRUE(SpeakOption.rbRoomChinese && SpeakOption.rbXunLing && SpeakOption.IsSendToSmart);
  EXPECT_EQ(SpeakOption.WorkerIdDefaultLength, 4);
  EXPECT_EQ(SpeakOption.DefaultQueueGoodsId, u"G1,G2");
  EXPECT_TRUE(SpeakOption.IsBroadCastByAddClock);
  EXPECT_EQ(SpeakOption.CheckOutTTSNoRoom, p.CheckOutTTSNoRoom);
  EXPECT_EQ(SpeakOption.ValidateDefaultUserID, u"syk5");

  TCdsDSSM dssm;
  TClientDataSet rooms, workers;
  FillTable(&rooms,
            {{"F_ID", ftString}, {"F_SHOWID", ftString}, {"F_HOMOPHONY", ftString}, {"F_FloorAutoID", ftInteger},
             {"F_ROOMTYPEID", ftString}, {"F_ROOMAREANAME", ftString}},
            {{"R9", "909", "", 1, "T1", ""}});
  FillTable(&workers,
            {{"F_ID", ftString}, {"F_ARCHIVESID", ftString}, {"F_PETNAME", ftString}, {"F_WORKERROOMID", ftString},
             {"F_HEADSHIPID", ftString}},
            {{"9", "W9", "小九", "", ""}});
  dssm.cdsRoomByShop()->SetData(rooms.Data());
  dssm.cdsWorkerNameList()->SetData(workers.Data());
  CopySpeakLists(dssm);
  EXPECT_EQ(SpeakOption.cdsRoom->RecordCount(), 1);
  EXPECT_EQ(TWexoService::GetWorkerPlayWordByShowWorkerID(QStringLiteral("9")), u"小九");
  // A closed list is copied as closed.
  TClientDataSet closed;
  CopySpeakList(SpeakOption.cdsFloor, &closed);
  EXPECT_FALSE(SpeakOption.cdsFloor->Active());
}
}  // namespace
