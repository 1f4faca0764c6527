// TPushPeer: the template-message service of a test, a handler of the web
// peer that records the bodies posted to /push.
#pragma once
#include <QString>
#include <vector>

#include "tests/support/web_peer.h"

class TPushPeer {
 public:
  TPushPeer() {
    FPeer.AddHandler("/push", [](const TWebPeer::Request& req, TWebPeer::Answer& a) {
      if (req.method != "POST" || req.path != "/push") return false;
      a.body = "{\"ok\":true}";
      return true;
    });
  }
  QString Url() const { return FPeer.BaseUrl() + QStringLiteral("/push"); }
  std::vector<QString> Bodies() const {
    std::vector<QString> bodies;
    for (const TWebPeer::Request& r : FPeer.Requests())
      if (r.method == "POST" && r.path == "/push") bodies.push_back(QString::fromStdString(r.body));
    return bodies;
  }

 private:
  TWebPeer FPeer;
};
