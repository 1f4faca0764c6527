// The server address resolver: every address mode against the test relay
// web service and the SQLite stand-in of the relay table.
#include <functional>

#include "foundation/wexo_app_info.h"
#include "platform/zarn_des.h"
#include "serverlink/data_base_file.h"
#include "tests/serverlink/relay_fixture.h"

namespace {

const QString kDownloadFailed =
    QStringLiteral(u"网络出错,下载失败。请检查您的电脑是否能正常上网(请打开网址") +
    QStringLiteral("www.lanzhousoft.com") + QStringLiteral(u"检查能否正常上网)");
const QString kAskServer = QStringLiteral(u"input:请输入服务端IP地址");
const QString kAskLocal = QStringLiteral(u"input:请输入本地IP地址");
const QString kFailedBox = QStringLiteral("box:") + kDownloadFailed;
const QString kFile = QStringLiteral("192.168.7.2:211");

class DataBaseFileTest : public RelayTest {
 protected:
  void SetUp() override {
    RelayTest::SetUp();
    Populate();
  }
  // C001 known to the relay web service and the relay table.
  void Populate() {
    Peer.AddClient(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral("203.0.113.7"));
    Peer.SetPublicAddress(QStringLiteral("198.51.100.9"));
    AddRelayClient(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral("192.0.2.4"));
  }
  QString Resolve(const QString& sign, bool update, bool silent, QString* message = nullptr) {
    QString m;
    const QString result = silent ? TDataBaseFile().GetDataBaseFileNameNoMsgbox(Ini, sign, update, m)
                                  : TDataBaseFile().GetDataBaseFileName(Ini, sign, update);
    if (message) *message = m;
    return result;
  }
};

TEST_F(DataBaseFileTest, EveryAddressMode) {
  struct Case {
    const char* name;
    QString sign;
    int type;  // -1: no Type key
    bool update;
    QString result;
    std::vector<std::string> asked;  // relay web-service requests
    QString published;               // the relay web service's address of C001 afterwards
    QString relayIP;                 // the relay table's F_IP of C001 afterwards
  };
  const QString web0 = QStringLiteral("203.0.113.7");
  const QString db0 = QStringLiteral("192.0.2.4");
  const QString db = QStringLiteral("DataBase"), hq = QStringLiteral("HQ");
  const Case cases[] = {
      {"no Type", db, -1, true, kFile, {}, web0, db0},
      {"0 fixed", db, 0, true, kFile, {}, web0, db0},
      {"1 web lookup", db, 1, false, QStringLiteral("203.0.113.7:211"), {"/get.asp"}, web0, db0},
      {"1 web lookup for HQ", hq, 1, false, QStringLiteral("203.0.113.7:211"), {"/get.asp"}, web0, db0},
      {"2 publishes", db, 2, true, kFile, {"/update.asp"}, QStringLiteral("198.51.100.9:211"), db0},
      {"2 not asked to publish", db, 2, false, kFile, {}, web0, db0},
      {"2 for HQ", hq, 2, true, kFile, {}, web0, db0},
      {"3 writes the relay table",
       db,
       3,
       true,
       kFile,
       {"/GetIP.asp"},
       web0,
       QStringLiteral("198.51.100.9:211")},
      {"3 not asked to publish", db, 3, false, kFile, {}, web0, db0},
      {"3 for HQ", hq, 3, true, kFile, {}, web0, db0},
      {"4 relay table lookup", db, 4, true, QStringLiteral("192.0.2.4:211"), {}, web0, db0},
      {"4 for HQ", hq, 4, false, QStringLiteral("192.0.2.4:211"), {}, web0, db0},
      {"7 unknown mode", db, 7, true, kFile, {}, web0, db0},
  };
  for (const Case& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (silent ? " (NoMsgbox)" : ""));
      ResetRelay();
      Populate();
      // Modes 1 and 4 append File1; 2 and 3 publish ":" File1.
      const QString file1 = c.type == 2 || c.type == 3 ? QStringLiteral("211") : QStringLiteral(":211");
      SetSection(c.sign, c.type, kFile, file1, Peer.BaseUrl());
      QString message = QStringLiteral("stale");
      EXPECT_EQ(Resolve(c.sign, c.update, silent, &message), c.result);
      EXPECT_EQ(Asked(), c.asked);
      EXPECT_EQ(Peer.Address(QStringLiteral("C001")), c.published);
      EXPECT_EQ(RelayRow(QStringLiteral("C001")).value(0), c.relayIP);
      if (silent) {
        EXPECT_EQ(message, QString());
      }
      EXPECT_TRUE(Shown().isEmpty());
      ExpectNoTemporaryFile();
    }
  }
}

TEST_F(DataBaseFileTest, ModeOneAsksWhenTheRelayHasNoAddress) {
  struct Case {
    const char* name;
    std::function<void(TDialogAnswerer&)> script;
    QString result;
  };
  const Case cases[] = {
      {"typed", [](TDialogAnswerer& d) { d.AnswerInput(QStringLiteral("10.9.8.7")); },
       QStringLiteral("10.9.8.7:211")},
      {"empty input", [](TDialogAnswerer& d) { d.AnswerInput(QString()); }, QStringLiteral(":211")},
      {"cancelled", [](TDialogAnswerer& d) { d.CancelInput(); }, QStringLiteral(":211")},
  };
  // An unknown client answers an empty page.
  SetSection(QStringLiteral("DataBase"), 1, kFile, QStringLiteral(":211"), Peer.BaseUrl(), QString(),
             QStringLiteral("C404"));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs.Clear();
    c.script(Dialogs);
    EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, false), c.result);
    EXPECT_EQ(Shown(), QStringList{kAskServer});
  }
}

TEST_F(DataBaseFileTest, ModeOneWithTheRelayDownShowsTheFailureThenAsks) {
  SetSection(QStringLiteral("DataBase"), 1, kFile, QStringLiteral(":211"), DeadUrl());
  Dialogs.Answer(ID::OK).AnswerInput(QStringLiteral("10.9.8.7"));
  EXPECT_EQ(Resolve(QStringLiteral("DataBase"), false, false), QStringLiteral("10.9.8.7:211"));
  EXPECT_EQ(Shown(), (QStringList{kFailedBox, kAskServer}));

  // The silent twin returns the text, and still asks.
  Dialogs.Clear();
  Dialogs.AnswerInput(QString());
  QString message;
  EXPECT_EQ(Resolve(QStringLiteral("DataBase"), false, true, &message), QStringLiteral(":211"));
  EXPECT_EQ(message, kDownloadFailed);
  EXPECT_EQ(Shown(), QStringList{kAskServer});
}

TEST_F(DataBaseFileTest, ModeTwoWithTheRelayDownShowsTheFailureAndStillAnswersFile) {
  SetSection(QStringLiteral("DataBase"), 2, kFile, QStringLiteral(":211"), DeadUrl());
  Dialogs.Answer(ID::OK);
  EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, false), kFile);
  EXPECT_EQ(Shown(), QStringList{kFailedBox});
  QString message;
  EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, true, &message), kFile);
  EXPECT_EQ(message, kDownloadFailed);
}

TEST_F(DataBaseFileTest, ModeThreeFindsThePublicAddressAtPathThenPath1ThenAsks) {
  const QString dead = DeadUrl();
  TRelayWebPeer second("/second");
  ASSERT_TRUE(second.Start());
  second.SetPublicAddress(QStringLiteral("198.51.100.20"));
  struct Case {
    const char* name;
    QString path, path1;
    std::function<void(TDialogAnswerer&)> script;
    QStringList shown;
    QString relayIP;
  };
  const auto none = [](TDialogAnswerer&) {};
  const Case cases[] = {
      {"Path answers", Peer.BaseUrl(), second.BaseUrl(), none, {}, QStringLiteral("198.51.100.9:211")},
      {"Path1 answers",
       dead,
       second.BaseUrl(),
       [](TDialogAnswerer& d) { d.Answer(ID::OK); },
       {kFailedBox},
       QStringLiteral("198.51.100.20:211")},
      {"both down, typed",
       dead,
       dead,
       [](TDialogAnswerer& d) { d.Answer(ID::OK).Answer(ID::OK).AnswerInput(QStringLiteral("10.1.2.3")); },
       {kFailedBox, kFailedBox, kAskLocal},
       QStringLiteral("10.1.2.3:211")},
      {"down, no Path1, cancelled",
       dead,
       QString(),
       [](TDialogAnswerer& d) { d.Answer(ID::OK).CancelInput(); },
       {kFailedBox, kAskLocal},
       QStringLiteral(":211")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Dialogs.Clear();
    c.script(Dialogs);
    SetSection(QStringLiteral("DataBase"), 3, kFile, QStringLiteral("211"), c.path, c.path1);
    EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, false), kFile);
    EXPECT_EQ(Shown(), c.shown);
    EXPECT_EQ(RelayRow(QStringLiteral("C001")).value(0), c.relayIP);
  }
  // F_LastDateTime is the database's local time of the write.
  const QDateTime written =
      QDateTime::fromString(RelayRow(QStringLiteral("C001")).value(1), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
  ASSERT_TRUE(written.isValid());
  EXPECT_LT(std::abs(written.secsTo(QDateTime::currentDateTime())), 120);
}

TEST_F(DataBaseFileTest, ModeThreeIgnoresARelayTableThatFails) {
  struct Case {
    const char* name;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"unknown client", [this] { RelaySql(QStringLiteral("delete from T_CLIENT")); }},
      {"no table", [this] { RelaySql(QStringLiteral("drop table T_CLIENT")); }},
      {"no database",
       [this] { SetTransfer(QStringLiteral("x"), Ini + QStringLiteral(".missing/relay.db")); }},
      {"Driver missing here",
       [this] { Plain(QStringLiteral("Transfer"), QStringLiteral("Driver"), QString()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRelay(true);
    Populate();
    c.spoil();
    SetSection(QStringLiteral("DataBase"), 3, kFile, QStringLiteral("211"), Peer.BaseUrl());
    EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, false), kFile);
    EXPECT_TRUE(Shown().isEmpty());
  }
}

TEST_F(DataBaseFileTest, ModeFourFallsBackToTheInputBoxThenToFile) {
  struct Case {
    const char* name;
    QVariant relayIP;  // F_IP of C001; invalid: the relay database cannot be opened
    QString file1;
    std::function<void(TDialogAnswerer&)> script;
    QString result;
  };
  const Case cases[] = {
      {"empty F_IP, empty input, empty File1", QString(), QString(),
       [](TDialogAnswerer& d) { d.AnswerInput(QString()); }, kFile},
      {"null F_IP, cancelled", QVariant(QMetaType::fromType<QString>()), QString(),
       [](TDialogAnswerer& d) { d.CancelInput(); }, kFile},
      {"empty F_IP, empty input", QString(), QStringLiteral(":211"),
       [](TDialogAnswerer& d) { d.AnswerInput(QString()); }, QStringLiteral(":211")},
      {"empty F_IP, typed", QString(), QStringLiteral(":211"),
       [](TDialogAnswerer& d) { d.AnswerInput(QStringLiteral("10.5.5.5")); }, QStringLiteral("10.5.5.5:211")},
      {"relay database down, typed", QVariant(), QStringLiteral(":211"),
       [](TDialogAnswerer& d) { d.AnswerInput(QStringLiteral("10.5.5.6")); }, QStringLiteral("10.5.5.6:211")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetRelay(true);
    if (c.relayIP.isValid())
      AddRelayClient(QStringLiteral("C001"), QStringLiteral("pw1"), c.relayIP);
    else
      SetTransfer(QStringLiteral("x"), Ini + QStringLiteral(".missing/relay.db"));
    c.script(Dialogs);
    SetSection(QStringLiteral("HQ"), 4, kFile, c.file1, Peer.BaseUrl());
    EXPECT_EQ(Resolve(QStringLiteral("HQ"), false, false), c.result);
    EXPECT_EQ(Shown(), QStringList{kAskServer});
    EXPECT_TRUE(Asked().empty());
  }
}

TEST_F(DataBaseFileTest, StoredValuesAreDeciphered) {
  QString dbs, user, pwd, server;
  TDataBaseFile().GetTransferDataBaseInfo(Ini, dbs, user, pwd, server);
  EXPECT_EQ((QStringList{dbs, user, pwd, server}),
            (QStringList{RelayDb, QStringLiteral("sa"), QStringLiteral("relay-pass"),
                         QStringLiteral("relay-sql.example")}));

  // A value that is no hex text reaches the caller; Type 0 reads no relay key.
  SetSection(QStringLiteral("DataBase"), 1, kFile, QString(), Peer.BaseUrl());
  Plain(QStringLiteral("DataBase"), QStringLiteral("ID"), QStringLiteral("not hex"));
  try {
    Resolve(QStringLiteral("DataBase"), true, false);
    ADD_FAILURE() << "no error";
  } catch (const EZarnDesError& e) {
    EXPECT_EQ(e.Message(), QStringLiteral(u"错误：不是十六进制的字符串！"));
  }
  Plain(QStringLiteral("DataBase"), QStringLiteral("Type"), QStringLiteral("0"));
  EXPECT_EQ(Resolve(QStringLiteral("DataBase"), true, false), kFile);
  Plain(QStringLiteral("Transfer"), QStringLiteral("DBS"), QStringLiteral("xyz"));
  EXPECT_THROW(TDataBaseFile().GetTransferDataBaseInfo(Ini, dbs, user, pwd, server), EZarnDesError);
}

TEST_F(DataBaseFileTest, CanConnectServerByModeRelayServerAndPublicAddress) {
  struct Case {
    const char* name;
    int type;  // -1: no Type key (mode 5)
    bool relayServer;
    bool relayUp;
    bool result;
    bool failureShown;
  };
  const Case cases[] = {
      {"0", 0, false, false, true, false},
      {"2", 2, false, false, true, false},
      {"3", 3, false, false, true, false},
      {"no Type, no relay server", -1, false, true, false, false},
      {"no Type, relay server, public address", -1, true, true, true, false},
      {"1, relay server, web service down", 1, true, false, false, true},
      {"4, relay server, public address", 4, true, true, true, false},
      {"5, relay server, web service down", 5, true, false, false, true},
  };
  const QString dead = DeadUrl();
  for (const Case& c : cases) {
    for (const bool silent : {false, true}) {
      SCOPED_TRACE(std::string(c.name) + (silent ? " (NoMsgbox)" : ""));
      Dialogs.Clear();
      Peer.ClearRequests();
      SetSection(QStringLiteral("DataBase"), c.type, kFile, QString(), c.relayUp ? Peer.BaseUrl() : dead);
      SetTransfer(c.relayServer ? QStringLiteral("relay-sql.example") : QString(), RelayDb);
      if (c.failureShown && !silent) Dialogs.Answer(ID::OK);
      QString message = QStringLiteral("stale");
      const bool result =
          silent ? TDataBaseFile().GetCanConnectServerNoMsgbox(Ini, QStringLiteral("DataBase"), message)
                 : TDataBaseFile().GetCanConnectServer(Ini, QStringLiteral("DataBase"));
      EXPECT_EQ(result, c.result);
      if (silent) {
        EXPECT_EQ(message, c.failureShown ? kDownloadFailed : QString());
        EXPECT_TRUE(Shown().isEmpty());
      } else {
        EXPECT_EQ(Shown(), c.failureShown ? QStringList{kFailedBox} : QStringList());
      }
    }
  }
}

TEST_F(DataBaseFileTest, LocalInternetIPOfASection) {
  TDataBaseFile resolver;
  QString message;
  SetSection(QStringLiteral("HQ"), 4, kFile, QString(), Peer.BaseUrl());
  EXPECT_EQ(resolver.GetLocalInternetIP(Ini, QStringLiteral("HQ")), QStringLiteral("198.51.100.9"));
  SetSection(QStringLiteral("HQ"), 4, kFile, QString(), QString());
  EXPECT_EQ(resolver.GetLocalInternetIPNoMsgbox(Ini, QStringLiteral("HQ"), message), QString());
  Plain(QStringLiteral("HQ"), QStringLiteral("Path"), QStringLiteral("not hex"));
  EXPECT_EQ(resolver.GetLocalInternetIP(Ini, QStringLiteral("HQ")), QString());
  SetSection(QStringLiteral("HQ"), 4, kFile, QString(), DeadUrl());
  EXPECT_EQ(resolver.GetLocalInternetIPNoMsgbox(Ini, QStringLiteral("HQ"), message), QString());
  EXPECT_EQ(message, kDownloadFailed);
  EXPECT_EQ(Asked(), std::vector<std::string>{"/GetIP.asp"});
  EXPECT_TRUE(Shown().isEmpty());
}

// TWexoAppInfo reaches the resolver installed at start-up, for the program
// folder's "System.ini".
TEST_F(DataBaseFileTest, WexoAppInfoResolvesThroughTheInstalledResolver) {
  struct Restore {
    TDataBaseFileResolver* previous = TDataBaseFileResolver::Install(nullptr);
    QString file = ::DataBaseFile, hq = ::HQDataBaseFile;
    ~Restore() {
      TDataBaseFileResolver::Install(previous);
      ::DataBaseFile = file;
      ::HQDataBaseFile = hq;
    }
  } restore;
  InstallDataBaseFileResolver();
  TWexoAppInfo info;
  ASSERT_EQ(info.SystemFile().compare(Ini, Qt::CaseInsensitive), 0);

  SetSection(QStringLiteral("DataBase"), 1, kFile, QStringLiteral(":211"), Peer.BaseUrl());
  SetSection(QStringLiteral("HQ"), 2, QStringLiteral("hq.example:211"), QStringLiteral("211"),
             Peer.BaseUrl());
  info.SetDataBaseFileName(true);
  info.SetHQDataBaseFileName();
  EXPECT_EQ(info.DataBaseFile(), QStringLiteral("203.0.113.7:211"));
  EXPECT_EQ(::HQDataBaseFile, QStringLiteral("hq.example:211"));
  EXPECT_EQ(TIniFile(Ini).ReadString(QStringLiteral("DataBase"), QStringLiteral("File"), QString()), kFile);
  EXPECT_EQ(Asked(), std::vector<std::string>{"/get.asp"}) << "the head office publishes nothing";

  QString message;
  info.SetDataBaseFileNameNoMsgbox(false, message);
  EXPECT_EQ(::DataBaseFile, QStringLiteral("203.0.113.7:211"));
  QString dbs, user, pwd, server;
  info.GetTransferDataBaseInfo(dbs, user, pwd, server);
  EXPECT_EQ(server, QStringLiteral("relay-sql.example"));
  EXPECT_TRUE(info.GetCanConnectServer(QStringLiteral("HQ")));
  EXPECT_EQ(info.GetLocalInternetIP(QStringLiteral("DataBase")), QStringLiteral("198.51.100.9"));
}

}  // namespace
