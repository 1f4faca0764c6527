// TPushPeer: the template-message service of a test, a handler of the web
// peer that records the bodies posted to /weixin-rest/api/tempmsg and
// refuses those whose configId and configPassword are not the shop's it
// was given. Use() points the workstation's settings at it; Bodies() waits
// for the posts the workstation started.
#pragma once
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <atomic>
#include <vector>

#include "online/wechat_push.h"
#include "tests/support/web_peer.h"

class TPushPeer {
 public:
  TPushPeer(int aConfigId = 0, const QString& aPassword = QString()) : FConfigId(aConfigId), FPassword(aPassword) {
    FPeer.AddHandler("/weixin-rest/api/tempmsg", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) {
      if (req.method != "POST" || req.path != "/weixin-rest/api/tempmsg") return false;
      const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(req.body)).object();
      if (o.value(QStringLiteral("configId")).toInt(-1) != FConfigId ||
          o.value(QStringLiteral("configPassword")).toString() != FPassword) {
        ++FRefused;
        a.body = "{\"code\":401,\"message\":\"config refused\"}";
        return true;
      }
      a.body = "{\"code\":200}";
      return true;
    });
  }
  // The workstation's template-message host is this peer.
  void Use() const {
    online::TWeChatPushSettings s = online::TWeChatPushSettings::Load();
    s.Host = FPeer.BaseUrl();
    s.Save();
  }
  QString Url() const { return FPeer.BaseUrl() + QStringLiteral("/weixin-rest/api/tempmsg"); }
  std::vector<QString> Bodies() const {
    TWexoWeChatPush::GetInstance().WaitForPosts();
    std::vector<QString> bodies;
    for (const TWebPeer::Request& r : FPeer.Requests())
      if (r.method == "POST" && r.path == "/weixin-rest/api/tempmsg") bodies.push_back(QString::fromStdString(r.body));
    return bodies;
  }
  int Refused() const { return FRefused; }

 private:
  int FConfigId;
  QString FPassword;
  std::atomic<int> FRefused{0};
  TWebPeer FPeer;  // stopped first
};
