// The companion link against the test peer on a real loopback socket.
#include <QObject>

#include "link_fixture.h"
#include "platform/gbk.h"
#include "serverlink/notice_bus.h"
#include "serverlink/tcp_client_form.h"
#include "serverlink/wexo_service.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {
// Builds what the peer sends with the program's own encoder, leaving every field but the command
// and its content at the default.
QString Envelope(TWexoServiceCommand command, const QString& content) {
  TWexoServiceData data;
  data.Command = command;
  data.Content = content;
  return TWexoService::EncWexoServiceData(data);
}
}  // namespace

TEST_F(CompanionLinkTest, LineQueuedWhilePeerIsDownArrivesWithin180Seconds) {
  // Nobody listens on this port yet, and the number has to be known now because the peer opens the
  // same port later. Zero means that none was found.
  const quint16 port = FreePort();
  ASSERT_NE(port, 0);
  SetLinkSettings(QStringLiteral("127.0.0.1"), QString::number(port));
  Client->SetIsNeedTcp(true);
  // True means that the line was accepted, not that it was sent: there is no connection at this
  // time and the line waits in the queue.
  EXPECT_TRUE(Client->SendStr(QStringLiteral("打印 茶水单 305")));
  // TotalCount rises when a line is accepted, before anything has reached the wire.
  EXPECT_EQ(Client->ClientInfo().TotalCount, 1);
  TCompanionPeer::Pump(100);  // connection attempts fail meanwhile
  EXPECT_EQ(Client->State(), u"断开");
  EXPECT_EQ(Client->SendRecordList().size(), 1u);

  // Age is compared in whole seconds, so 180.9 counts as 180 and the line is still sent. The next
  // test uses 181, the first value that is too old.
  Clock.AdvanceSeconds(180.9);  // 180 whole seconds
  // The peer starts only after the clock has moved, so the line cannot leave while it is still
  // young.
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen(port));
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("打印 茶水单 305")));
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("TestServer")));  // the queue is empty now
  // PayloadLines leaves out the heartbeat that has arrived by now, so the list holds the print
  // line alone and also shows that it came once.
  EXPECT_EQ(peer.PayloadLines(), QStringList{QStringLiteral("打印 茶水单 305")});
  EXPECT_EQ(Client->ClientInfo().ScrapCount, 0);
  EXPECT_EQ(Client->ClientInfo().BufCount, 0);
  EXPECT_EQ(Client->Addr(), u"127.0.0.1");
  EXPECT_EQ(Client->Port(), QString::number(port));
}

TEST_F(CompanionLinkTest, LineOlderThan180SecondsIsDroppedAndCounted) {
  const quint16 port = FreePort();
  ASSERT_NE(port, 0);
  SetLinkSettings(QStringLiteral("127.0.0.1"), QString::number(port));
  Client->SetIsNeedTcp(true);
  Client->SendStr(QStringLiteral("过期的打印任务"));
  TCompanionPeer::Pump(50);
  // One second past the limit: the line is thrown away when the queue is next worked on, not
  // delivered late, so an old print job does not come out long after it was ordered.
  Clock.AdvanceSeconds(181);
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen(port));
  // The heartbeat goes out only with an empty queue. Its arrival proves that the link is up and
  // the old line has been dealt with, which gives the check for no payload its meaning.
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("TestServer")));
  EXPECT_TRUE(peer.PayloadLines().isEmpty());
  EXPECT_EQ(Client->ClientInfo().ScrapCount, 1);
  EXPECT_EQ(Client->ClientInfo().BufCount, 0);
  EXPECT_EQ(Client->ClientInfo().TotalCount, 2);  // the line and the heartbeat
}

TEST_F(CompanionLinkTest, HeartbeatAtMostEvery20SecondsAndOnlyWithEmptyQueue) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  SetLinkSettings(QStringLiteral("127.0.0.1"), QString::number(peer.Port()));
  Client->SetIsNeedTcp(true);
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("TestServer")));
  // The clock stops just short of 20 seconds, and the pump then gives a heartbeat that comes too
  // early real time to arrive and be counted.
  Clock.AdvanceSeconds(19.9);
  TCompanionPeer::Pump(150);
  EXPECT_EQ(peer.Lines().count(QStringLiteral("TestServer")), 1);
  // This completes the 20 seconds: 19.9 + 0.1. The limit itself is enough, it need not be
  // exceeded.
  Clock.AdvanceSeconds(0.1);
  ASSERT_TRUE(peer.WaitForLines(2));
  EXPECT_EQ(peer.Lines(), (QStringList{QStringLiteral("TestServer"), QStringLiteral("TestServer")}));
}

TEST_F(CompanionLinkTest, EmptySettingsConnectToTheDefaultAddressAndPort) {
  SetLinkSettings(QString(), QString());
  TCompanionPeer peer;
  // The default port is fixed, so a free one cannot be picked as in the other tests; when it is
  // taken, the test is skipped, not failed.
  if (!peer.Listen(5201)) GTEST_SKIP() << "WEXO_SKIPPED: port 5201 is taken on this machine";
  // Wrong values are put in first, so that the defaults can be seen afterwards only if the client
  // replaced both when it read the empty settings.
  Client->SetAddr(QStringLiteral("10.255.255.1"));
  Client->SetPort(QStringLiteral("1"));
  Client->SetIsNeedTcp(true);
  // Another program of this machine may reach the default port first: wait
  // for the client itself to have taken the default address.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Client->Addr() == u"127.0.0.1"; }, 10000));
  EXPECT_EQ(Client->Port(), u"5201");
  EXPECT_TRUE(peer.WaitForConnection());
}

TEST_F(CompanionLinkTest, BlankAndControlOnlyLinesQueueNothing) {
  // The cases mix spaces, line breaks and other control characters. Once the control characters
  // are removed, nothing but spaces is left, and that counts as empty.
  const QString blanks[] = {QString(), QStringLiteral("   "), QStringLiteral("\r\n"),
                            QStringLiteral("\t \x01\x0B\r"), QString(QChar(13)) + QChar(0) + QChar(10)};
  for (const QString& text : blanks) {
    // SendStr returns true here as well, so a caller cannot tell from the result whether a line
    // was queued.
    EXPECT_TRUE(Client->SendStr(text));
    EXPECT_EQ(Client->ClientInfo().TotalCount, 0) << text.toStdString();
    EXPECT_TRUE(Client->SendRecordList().empty());
  }
}

TEST_F(CompanionLinkTest, ControlCharactersAreRemovedBothWays) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  ConnectTo(peer);
  QStringList shown;
  Client->SetOnDisplay([&shown](const QString& text) { shown << text; });
  // The tab and the line break lie inside the text. Left in, the break would make the peer see two
  // lines; the one break counted below is the end mark added by the client.
  Client->SendStr(QStringLiteral("房间\t305\r\n呼叫"));
  ASSERT_TRUE(peer.WaitForLines(1));
  // Lines, unlike PayloadLines, includes heartbeats, so this comparison also relies on ConnectTo
  // leaving no heartbeat in the record.
  EXPECT_EQ(peer.Lines(), QStringList{QStringLiteral("房间305呼叫")});
  EXPECT_TRUE(peer.Raw().endsWith("\r\n"));
  EXPECT_EQ(peer.Raw().count('\n'), 1);
  // Received: a tab inside the question does not hide it.
  peer.SendLine(QStringLiteral("WHO\tIS\x0BWEXO"));
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("MainEXE")));
  // The handler gets the cleaned text, the same one that is compared with the question, not the
  // bytes as they came in.
  EXPECT_EQ(shown, QStringList{QStringLiteral("WHOISWEXO")});
}

TEST_F(CompanionLinkTest, WhoIsWexoIsAnsweredWithTheProcessKind) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  ConnectTo(peer);
  CurrentProjectType = TProjectType::MainEXE;
  peer.AskWhoIs();
  ASSERT_TRUE(peer.WaitForLines(1));
  // The raw bytes are compared to fix the exact spelling and the CR LF at the end, which the list
  // of lines would not show.
  EXPECT_EQ(peer.Raw(), QByteArray("MainEXE\r\n"));
  // The kind changes while the connection stays open, and the second answer has to follow it: the
  // client looks it up for each question and does not keep it from the time of connecting.
  CurrentProjectType = TProjectType::RestService;
  peer.AskWhoIs();
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("RestService")));
}

TEST_F(CompanionLinkTest, TestServerAndInvalidPacketLinesAreOnlyShown) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  ConnectTo(peer);
  QStringList shown;
  int all = 0;
  Client->SetOnDisplay([&shown](const QString& text) { shown << text; });
  Client->SetProcessAllData([&all](const TWexoServiceData&) { ++all; });
  peer.SendLine(QStringLiteral("TestServer"));
  peer.SendLine(QStringLiteral("非法数据包"));
  peer.AskWhoIs();  // answered only after the lines before it were handled
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("MainEXE")));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("TestServer"), QStringLiteral("非法数据包"),
                                QStringLiteral("WHOISWEXO")}));
  // The handler for all messages takes decoded envelopes only. Plain lines such as these reach the
  // display and go no further.
  EXPECT_EQ(all, 0);
}

// Adds a connected peer and one open screen to the link fixture, and collects what the screen and
// the handlers receive in one list, so a test can check the order between them. Tests send lines,
// call Barrier, then compare Events.
class CompanionReceiveTest : public CompanionLinkTest {
 protected:
  void SetUp() override {
    CompanionLinkTest::SetUp();
    ASSERT_TRUE(Peer.Listen());
    ConnectTo(Peer);
    // Barrier counts the answers "MainEXE", so a test that changes this kind can no longer use
    // Barrier.
    CurrentProjectType = TProjectType::MainEXE;
    // Only the default switch is on, which is the one that leads to screen 1, registered below.
    // The other two are turned off so that settings left by another test do not matter.
    SpeakOption.MonitorDefault = true;
    SpeakOption.Monitor1 = false;
    SpeakOption.Monitor2 = false;
    TNoticeBus::Instance().RegisterMonitorScreen(1, &Screen, [this](const QByteArray& text) {
      // The screen receives GBK bytes, so they are decoded before they can be compared with the
      // literals.
      Events << QStringLiteral("screen:") + Gbk::decode(text);
    });
  }
  // Every line sent before it has been handled when the answer is back.
  void Barrier() {
    // The answers already recorded are counted first. Waiting for one more, not for any answer,
    // lets a test call Barrier several times.
    const int answers = Peer.Lines().count(QStringLiteral("MainEXE"));
    Peer.AskWhoIs();
    ASSERT_TRUE(
        TCompanionPeer::WaitFor([&] { return Peer.Lines().count(QStringLiteral("MainEXE")) > answers; }));
  }
  void AllHandler() {
    // The handler notes just the command number, so "all:9" stands for one envelope with command
    // 9. It is not installed by SetUp; tests that want these entries call this.
    Client->SetProcessAllData(
        [this](const TWexoServiceData& d) { Events << QStringLiteral("all:%1").arg(int(d.Command)); });
  }

  TCompanionPeer Peer;
  QObject Screen;
  QStringList Events;
};

TEST_F(CompanionReceiveTest, Command9ReachesTheTtsHandlerThenTheAllMessagesHandler) {
  AllHandler();
  // The arguments are worker, room, item and kind of service. The item is left empty, and the text
  // on the screen is then composed without one.
  Peer.SendLine(Envelope(TWexoServiceCommand::WexoServiceCommandTTSData,
                         TWexoService::EncTTSData(QStringLiteral("8"), QStringLiteral("305"), QString(),
                                                  QStringLiteral("预约"))));
  Barrier();
  EXPECT_EQ(Events, (QStringList{QStringLiteral("screen:8号技师在305有预约"), QStringLiteral("all:9")}));
}

TEST_F(CompanionReceiveTest, Command5ReachesOnlyTheAllMessagesHandler) {
  AllHandler();
  Peer.SendLine(
      Envelope(TWexoServiceCommand::WexoServiceCommandNamedAddClock, QStringLiteral("8号技师点钟")));
  Barrier();
  // No "screen:" entry may appear: this command is not turned into screen text, although the
  // screen is open and switched on.
  EXPECT_EQ(Events, QStringList{QStringLiteral("all:5")});
  Events.clear();
  // A null handler switches the delivery off. The same line is then received without any effect,
  // and without an error.
  Client->SetProcessAllData(nullptr);
  Peer.SendLine(
      Envelope(TWexoServiceCommand::WexoServiceCommandNamedAddClock, QStringLiteral("8号技师点钟")));
  Barrier();
  EXPECT_TRUE(Events.isEmpty());
}

TEST_F(CompanionReceiveTest, MarkedEnvelopeIsDecodedAndTemplatesFillTheScreenText) {
  // The two templates differ in the item placeholder. The first is used when the message names an
  // item, the second when the item is empty: "足浴" gives "上点钟足浴", while the message without an item
  // ends in "上排钟".
  SpeakOption.NormalGoods = QStringLiteral("请[工号]号技师到[房间]上[钟型][项目]");
  SpeakOption.DefineGoods = QStringLiteral("请[工号]号技师到[房间]上[钟型]");
  AllHandler();
  // The mark stands in front of the envelope and has no end tag, so the whole line is not valid
  // XML. It has to be cut off before decoding; the second message shows that envelopes without it
  // are accepted as well.
  Peer.SendLine(QStringLiteral("<WexoNew>") +
                Envelope(TWexoServiceCommand::WexoServiceCommandTTSData,
                         TWexoService::EncTTSData(QStringLiteral("12"), QStringLiteral("A08"),
                                                  QStringLiteral("足浴"), QStringLiteral("点钟"))));
  Peer.SendLine(Envelope(TWexoServiceCommand::WexoServiceCommandTTSData,
                         TWexoService::EncTTSData(QStringLiteral("12"), QStringLiteral("A08"), QString(),
                                                  QStringLiteral("排钟"))));
  Barrier();
  EXPECT_EQ(Events, (QStringList{QStringLiteral("screen:请12号技师到A08上点钟足浴"), QStringLiteral("all:9"),
                                 QStringLiteral("screen:请12号技师到A08上排钟"), QStringLiteral("all:9")}));
}

TEST_F(CompanionReceiveTest, MalformedEnvelopeIsShownAndIgnored) {
  // The window is created before the lines are sent, because its memo can show only what arrives
  // while it exists.
  TTcpClientForm form(nullptr, Client.get());
  AllHandler();
  // The faults lie at different depths: a command that is no number, no XML after the mark, a
  // missing end tag, a sound envelope whose inner content is cut off, and a flag that is neither
  // true nor false.
  const QStringList bad = {
      QStringLiteral("<WexoNew><WexoServiceData><Command>abc</Command></WexoServiceData>"),
      QStringLiteral("<WexoNew>不是XML"),
      QStringLiteral("<WexoServiceData><Command>9</Command>"),
      Envelope(TWexoServiceCommand::WexoServiceCommandTTSData, QStringLiteral("<TTSData><WorkerID>")),
      QStringLiteral("<WexoNew><WexoServiceData><Command>9</Command><IsNewInterface>maybe</IsNewInterface>"
                     "</WexoServiceData>"),
  };
  for (const QString& line : bad) Peer.SendLine(line);
  Barrier();
  // This covers the fourth case too: there the envelope itself can be decoded, but its broken
  // content keeps it from the screen and from the handler for all messages.
  EXPECT_TRUE(Events.isEmpty());
  const QString memo = form.DisplayMemo->toPlainText();
  for (const QString& line : bad) EXPECT_TRUE(memo.contains(line)) << line.toStdString();
  // The link goes on.
  Peer.SendLine(Envelope(TWexoServiceCommand::WexoServiceCommandCustom, QStringLiteral("评价")));
  Barrier();
  // A good line after the bad ones is still delivered, so an error in one line neither closes the
  // connection nor removes the handler.
  EXPECT_EQ(Events, QStringList{QStringLiteral("all:21")});
}

TEST_F(CompanionReceiveTest, Command31ReachesTheCashierWindowOnlyWhenOneIsOpen) {
  TMainPromData notice;
  notice.Value = QStringLiteral("R-0001");
  Peer.SendLine(
      Envelope(TWexoServiceCommand::WexoServiceCommandMainPromData, TWexoService::EncMainPromData(notice)));
  Barrier();  // no cashier window: nothing happens
  QWidget cash;
  cash.setWindowTitle(QStringLiteral("收银"));
  QStringList got;
  TNoticeBus::Instance().RegisterCashForm(&cash, [&got](const TMainPromData& d) { got << d.Value; });
  Peer.SendLine(
      Envelope(TWexoServiceCommand::WexoServiceCommandMainPromData, TWexoService::EncMainPromData(notice)));
  Barrier();
  // Exactly one entry: the notice sent before the window was registered is lost, not kept and
  // delivered later.
  EXPECT_EQ(got, QStringList{QStringLiteral("R-0001")});
  EXPECT_TRUE(Events.isEmpty());
}

TEST_F(CompanionLinkTest, EachLineIsSentExactlyOnceWhenTheSocketTakesPartOfIt) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  ConnectTo(peer);
  // The limit is far below the size of the first two lines, so each needs many writes and the
  // client has to remember how much of a line is out. "third" with its CR LF is exactly 7 bytes
  // and fits in one.
  Client->SetSendBufferLimit(7);
  const QStringList lines = {QStringLiteral("第一行打印任务"), QString(3000, QChar(u'票')),
                             QStringLiteral("third")};
  for (const QString& l : lines) Client->SendStr(l);
  ASSERT_TRUE(peer.WaitForLines(3, 20000));
  // The extra time lets a line that was sent twice arrive before the lists are compared.
  TCompanionPeer::Pump(50);
  EXPECT_EQ(peer.Lines(), lines);
  EXPECT_EQ(Client->ClientInfo().BufCount, 0);
  EXPECT_EQ(Client->ClientInfo().TotalCount, 3);
}

TEST_F(CompanionLinkTest, LinesLeftInTheQueueGoOutWithoutAnotherSendStr) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  SetLinkSettings(QStringLiteral("127.0.0.1"), QString::number(peer.Port()));
  Client->SetIsNeedTcp(true);
  // The heartbeat shows that the connection is up with an empty queue. The record is cleared
  // afterwards, so that only the lines of the test are counted.
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("TestServer")));
  peer.ClearRecord();
  peer.PauseReading(true);
  QStringList lines;
  // More than the system's socket buffers hold (about 10 MB on the wire).
  for (int i = 0; i < 300; ++i) lines << QStringLiteral("%1:").arg(i) + QString(16000, QChar(u'单'));
  for (const QString& l : lines) Client->SendStr(l);
  TCompanionPeer::Pump(100);
  EXPECT_GT(Client->ClientInfo().BufCount, 0);  // the peer does not read: lines wait in the queue
  // From here on nothing calls SendStr. The waiting lines have to be sent on because the socket
  // has room again, or they would stay in the queue until the next message.
  peer.PauseReading(false);
  ASSERT_TRUE(peer.WaitForLines(300, 30000))
      << peer.Lines().size() << " lines, queue " << Client->SendRecordList().size() << " raw "
      << peer.Raw().size() << " state " << int(Client->SocketState());
  // A heartbeat may follow once the queue is empty, so the comparison uses the list without
  // heartbeats.
  EXPECT_EQ(peer.PayloadLines(), lines);
  EXPECT_TRUE(Client->SendRecordList().empty());
}

TEST_F(CompanionLinkTest, DiagnosticWindowShowsCountersAndReconnects) {
  TCompanionPeer peer;
  ASSERT_TRUE(peer.Listen());
  // The window works on the same client as the fixture, so its buttons change the real link and
  // its fields show that client's state.
  TTcpClientForm form(nullptr, Client.get());
  EXPECT_EQ(form.windowTitle(), u"TCP客户端");
  EXPECT_EQ(form.edtState->text(), u"断开");
  form.HostNameEdit->setText(QStringLiteral("127.0.0.1"));
  form.PortEdit->setText(QString::number(peer.Port()));
  // The button takes the address and port typed into the window; the test makes no call of its own
  // to switch the link on.
  form.btnReconnect->click();
  ASSERT_TRUE(peer.WaitForConnection());
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return form.edtState->text() == u"连接"; }));
  // Two lines in the edit field become one line on the wire, since SendStr removes the break.
  form.mmMessage->setPlainText(QStringLiteral("测试\n内容"));
  form.btnSend->click();
  ASSERT_TRUE(peer.WaitForLine(QStringLiteral("测试内容")));
  // The counter is waited for because the window may refresh its fields later than the line
  // arrives.
  ASSERT_TRUE(TCompanionPeer::WaitFor([&] { return form.edtTotalCount->text() == u"1"; }));
  EXPECT_EQ(form.edtBufCount->text(), u"0");
  EXPECT_EQ(form.edtScrapCount->text(), u"0");
  form.btnDisconnect->click();
  // Read without waiting: the state has to change within the click itself.
  EXPECT_EQ(form.edtState->text(), u"断开");
  // The memo keeps at most 200 lines: the 50 oldest go first.
  for (int i = 0; i < 260; ++i) form.Display(QString::number(i));
  EXPECT_LE(form.DisplayMemo->document()->blockCount(), 201);
  EXPECT_TRUE(form.DisplayMemo->toPlainText().endsWith(u"259"));
}
