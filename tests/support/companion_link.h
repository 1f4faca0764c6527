// The workstation's companion link pointed at a test's TCompanionPeer (as
// the link the senders use, put back when the link goes), and the
// room-device reminders the peer received. Header only: for the tests that
// link the server link.
#pragma once
#include <gtest/gtest.h>

#include <QStringList>
#include <memory>

#include "serverlink/speak_option.h"
#include "serverlink/wexo_service.h"
#include "serverlink/wexo_tcp_client.h"
#include "tests/support/companion_peer.h"

class TCompanionLink {
 public:
  TCompanionLink() = default;
  ~TCompanionLink() { Reset(); }
  TCompanionLink(const TCompanionLink&) = delete;
  TCompanionLink& operator=(const TCompanionLink&) = delete;

  void Link(TCompanionPeer& peer) {
    ASSERT_TRUE(peer.Listen());
    SpeakOption.IsSendToSmart = true;
    FLink = std::make_unique<TWexoTcpClient>();
    FSavedLink = GlobalTcpClient;
    GlobalTcpClient = FLink.get();
    FLink->SetAddr(QStringLiteral("127.0.0.1"));
    FLink->SetPort(QString::number(peer.Port()));
    FLink->Start();
    ASSERT_TRUE(peer.WaitForConnection());
  }
  void Reset() {
    if (!FLink) return;
    GlobalTcpClient = FSavedLink;
    FLink.reset();
  }
  // The room-device reminders as "type|room|value".
  static QStringList Reminders(const TCompanionPeer& peer) {
    QStringList out;
    for (const QString& line : peer.PayloadLines()) {
      const TWexoServiceData d = TWexoService::DecWexoServiceData(line);
      if (d.Command != TWexoServiceCommand::WexoServiceCommandSmartRemindData) continue;
      const TSmartRemindData r = TWexoService::DecSmartRemindData(d.Content);
      out << QStringLiteral("%1|%2|%3").arg(int(r.RemindType)).arg(r.ForwardRoomID, r.Value);
    }
    return out;
  }

 private:
  std::unique_ptr<TWexoTcpClient> FLink;
  TWexoTcpClient* FSavedLink = nullptr;
};
