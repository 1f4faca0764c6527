// TIPushPeer: the WeChat push service IPush of a test, a handler of the web
// peer at /PushService. It reads each SOAP 1.1 envelope as the service
// would (the operation, its SOAP action and its parameters, arrays
// included), keeps what it read, and answers the result the test set, or a
// SOAP fault. Use() points the workstation's settings at it.
#pragma once
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QXmlStreamReader>
#include <mutex>
#include <vector>

#include "foundation/app_path.h"
#include "online/weixin_push.h"
#include "platform/ini_file.h"
#include "tests/support/web_peer.h"

class TIPushPeer {
 public:
  struct Call {
    QString action, operation;
    std::vector<std::pair<QString, QString>> params;  // name, text; array items as "string"/"Key"/"Value"
    QString Param(const QString& aName) const {
      for (const auto& [n, v] : params)
        if (n == aName) return v;
      return QString();
    }
  };

  TIPushPeer() {
    FPeer.AddHandler("/PushService", [this](const TWebPeer::Request& req, TWebPeer::Answer& a) {
      if (req.method != "POST" || req.path != "/PushService") return false;
      Call c;
      c.action = QString::fromStdString(req.Header("SOAPAction"));
      QXmlStreamReader x(QByteArray::fromStdString(req.body));
      int depth = 0;
      QString name;
      while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
          ++depth;
          if (depth == 3) c.operation = x.name().toString();
          name = x.name().toString();
        } else if (x.isEndElement()) {
          --depth;
        } else if (x.isCharacters() && !x.isWhitespace() && depth >= 4) {
          c.params.emplace_back(name, x.text().toString());
        }
      }
      const bool envelope = !x.hasError() && !c.operation.isEmpty();
      std::lock_guard lock(FLock);
      FCalls.push_back(c);
      a.contentType = "text/xml; charset=utf-8";
      if (!envelope || FFault) {
        a.status = 500;
        a.body = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><s:Fault>)"
                 R"(<faultcode>s:Client</faultcode><faultstring>refused</faultstring></s:Fault></s:Body></s:Envelope>)";
        return true;
      }
      const std::string op = c.operation.toStdString();
      a.body = R"(<s:Envelope xmlns:s="http://schemas.xmlsoap.org/soap/envelope/"><s:Body><)" + op +
               R"(Response xmlns="http://tempuri.org/"><)" + op + "Result>" + std::to_string(FResult) + "</" + op +
               "Result></" + op + "Response></s:Body></s:Envelope>";
      return true;
    });
  }
  void Use() const {
    TIniFile ini(WexoAppFile(QStringLiteral("System.ini")));
    ini.WriteString(QStringLiteral("WeiXinPush"), QStringLiteral("Host"), QStringLiteral("127.0.0.1"));
    ini.WriteString(QStringLiteral("WeiXinPush"), QStringLiteral("Port"),
                    QString::number(QUrl(FPeer.BaseUrl()).port()));
    TWeiXinPush::ResetAddress();
  }
  void SetResult(int aResult) {
    std::lock_guard lock(FLock);
    FResult = aResult;
  }
  void SetFault(bool aFault) {
    std::lock_guard lock(FLock);
    FFault = aFault;
  }
  std::vector<Call> Calls() const {
    std::lock_guard lock(FLock);
    return FCalls;
  }

 private:
  mutable std::mutex FLock;
  std::vector<Call> FCalls;
  int FResult = 0;
  bool FFault = false;
  TWebPeer FPeer;  // stopped first
};
