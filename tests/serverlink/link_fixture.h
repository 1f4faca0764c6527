// Fixtures of the companion-link tests: a temporary program folder with
// its "System.ini", a link whose clock the test drives, and the test peer.
#pragma once
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "foundation/app_path.h"
#include "platform/date_time.h"
#include "platform/ini_file.h"
#include "serverlink/speak_option.h"
#include "serverlink/wexo_service_types.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/support/companion_peer.h"

// A clock that moves only when the test moves it.
struct TTestClock {
  TDateTime Now = TDateTime::EncodeDateTime(2024, 3, 1, 10, 0, 0);
  void AdvanceSeconds(double s) { Now = TDateTime(Now.value() + s / 86400.0); }
  TNowSource Source() {
    return [this] { return Now; };
  }
};

class CompanionLinkTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(FDir.isValid());
    SetWexoAppPath(FDir.path());
    FSavedSpeak = SpeakOption;
    FSavedKind = CurrentProjectType;
    FSavedGlobal = GlobalTcpClient;
    Client = std::make_unique<TWexoTcpClient>();
    Client->SetNowSource(Clock.Source());
    GlobalTcpClient = Client.get();  // the senders' link is the test's
  }
  void TearDown() override {
    Client.reset();
    GlobalTcpClient = FSavedGlobal;
    SpeakOption = FSavedSpeak;
    CurrentProjectType = FSavedKind;
    SetWexoAppPath(QString());
  }

  // "System.ini" [WexoTransferTcpClient] of the program folder.
  void SetLinkSettings(const QString& addr, const QString& port) {
    TIniFile ini(FDir.path() + QStringLiteral("/System.ini"));
    ini.WriteString(QStringLiteral("WexoTransferTcpClient"), QStringLiteral("Addr"), addr);
    ini.WriteString(QStringLiteral("WexoTransferTcpClient"), QStringLiteral("Port"), port);
  }
  TIniFile SystemIni() const { return TIniFile(FDir.path() + QStringLiteral("/System.ini")); }
  // Points the link at the peer and connects.
  void ConnectTo(TCompanionPeer& peer) {
    Client->SetAddr(QStringLiteral("127.0.0.1"));
    Client->SetPort(QString::number(peer.Port()));
    Client->Start();
    ASSERT_TRUE(peer.WaitForConnection());
    ASSERT_TRUE(TCompanionPeer::WaitFor([this] { return Client->State() == u"连接"; }));
  }
  // A loopback port that nobody listens on right now.
  static quint16 FreePort() {
    TCompanionPeer probe;
    if (!probe.Listen()) return 0;
    const quint16 port = probe.Port();
    probe.Close();
    return port;
  }

  TTestClock Clock;
  std::unique_ptr<TWexoTcpClient> Client;

 private:
  QTemporaryDir FDir;
  TSpeakOption FSavedSpeak;
  TProjectType FSavedKind = TProjectType::MainEXE;
  TWexoTcpClient* FSavedGlobal = nullptr;
};
