// The relay web-service client against the test relay.
#include <QFile>

#include "serverlink/set_internet_form.h"
#include "tests/serverlink/relay_fixture.h"

namespace {

const QString kInternetDownloadFailed =
    QStringLiteral(u"网络出错,下载失败。请检查您的电脑是否能正常上网(请打开网址") +
    QStringLiteral("www.lanzhousoft.com") + QStringLiteral(u"检查能否正常上网)");

using SetInternetFormTest = RelayTest;

TEST_F(SetInternetFormTest, GetHttpFileSavesTheBodyOrReportsWhyNot) {
  struct Case {
    const char* name;
    QString remote;
    TRelayWebPeer::Style style;
    bool ok;
    QString message;
  };
  const QString local = Ini + QStringLiteral(".page");
  const Case cases[] = {
      {"answered", Peer.BaseUrl() + QStringLiteral("/GetIP.asp"), TRelayWebPeer::Style::Page, true,
       QString()},
      {"blank address", QStringLiteral("  "), TRelayWebPeer::Style::Page, false,
       QStringLiteral(u"参数出错,请检查!")},
      {"nobody listens", DeadUrl() + QStringLiteral("/GetIP.asp"), TRelayWebPeer::Style::Page, false,
       kInternetDownloadFailed},
      {"status 500", Peer.BaseUrl() + QStringLiteral("/GetIP.asp"), TRelayWebPeer::Style::ServerError, false,
       kInternetDownloadFailed},
      {"no http address", QStringLiteral("relay.example/GetIP.asp"), TRelayWebPeer::Style::Page, false,
       kInternetDownloadFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Peer.SetStyle(c.style);
    for (const bool silent : {false, true}) {
      QFile::remove(local);
      Dialogs.Clear();
      if (!c.ok && !silent) Dialogs.Answer(ID::OK);
      TSetInternetForm form;
      QString message = QStringLiteral("stale");
      const bool ok =
          silent ? form.GetHttpFileNoMsgbox(local, c.remote, message) : form.GetHttpFile(local, c.remote);
      EXPECT_EQ(ok, c.ok);
      EXPECT_EQ(QFile::exists(local), c.ok) << "a failed download writes no file";
      if (c.ok) {
        QFile page(local);
        ASSERT_TRUE(page.open(QIODevice::ReadOnly));
        EXPECT_EQ(page.readAll(), QByteArray("<html><body>127.0.0.1</body></html>"));
      }
      if (silent) {
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(Shown().isEmpty());
      } else {
        EXPECT_EQ(Shown(), c.ok ? QStringList() : QStringList{QStringLiteral("box:") + c.message});
      }
    }
  }
  QFile::remove(local);
}

TEST_F(SetInternetFormTest, AnswersAreTheBodyTextOfAWellFormedPage) {
  Peer.AddClient(QStringLiteral("C001"), QStringLiteral("pw1"), QStringLiteral(" 203.0.113.7 \r\n"));
  TSetInternetForm form;
  QString message;
  EXPECT_EQ(
      form.GetInternetIPNoMsgbox(QStringLiteral("C001"), QStringLiteral("pw1"), Peer.BaseUrl(), message),
      QStringLiteral("203.0.113.7"));
  EXPECT_EQ(form.GetInternetIP(QStringLiteral("C001"), QStringLiteral("bad"), Peer.BaseUrl()), QString());
  Peer.SetPublicAddress(QStringLiteral("198.51.100.9"));
  EXPECT_EQ(form.GetLocalInternetIP(Peer.BaseUrl()), QStringLiteral("198.51.100.9"));

  // Pages that are not well formed, or lack /html/body, answer nothing
  // and show nothing.
  for (const auto style : {TRelayWebPeer::Style::Malformed, TRelayWebPeer::Style::NoBody}) {
    Peer.SetStyle(style);
    EXPECT_EQ(form.GetLocalInternetIP(Peer.BaseUrl()), QString());
    EXPECT_EQ(
        form.GetInternetIPNoMsgbox(QStringLiteral("C001"), QStringLiteral("pw1"), Peer.BaseUrl(), message),
        QString());
    EXPECT_EQ(message, QString());
  }
  EXPECT_TRUE(Shown().isEmpty());
  EXPECT_EQ(TSetInternetForm::BodyText("<html><body>1.2.3.4<br/>:211</body></html>"),
            QStringLiteral("1.2.3.4:211"));
  EXPECT_EQ(TSetInternetForm::BodyText("<page><body>1.2.3.4</body></page>"), QString());
}

TEST_F(SetInternetFormTest, RequestsHaveTheRelayFormsHeadersAndEncodedValues) {
  // Values with the query's own delimiters must arrive as they are and add
  // no parameter of their own.
  const QString id = QStringLiteral(u"店&ClientID=x");
  const QString pwd = QStringLiteral("p w#1&Password=%41+");
  const QString file = QStringLiteral(":211&File=evil");
  Peer.AddClient(id, pwd, QString());
  TSetInternetForm form;
  ASSERT_TRUE(form.SetInternetIP(id, pwd, Peer.BaseUrl(), file));
  EXPECT_EQ(Peer.Address(id), QStringLiteral("127.0.0.1:211&File=evil"));
  form.GetInternetIP(id, pwd, Peer.BaseUrl());
  form.GetLocalInternetIP(Peer.BaseUrl());

  const auto requests = Peer.Requests();
  ASSERT_EQ(requests.size(), 3u);
  EXPECT_EQ(requests[0].path, "/update.asp");
  EXPECT_EQ(requests[0].params, (std::map<std::string, std::string>{{"ClientID", id.toStdString()},
                                                                    {"Password", pwd.toStdString()},
                                                                    {"File", file.toStdString()}}));
  EXPECT_EQ(requests[0].rawQuery.rfind("ClientID=", 0), 0u) << "ClientID, Password, File in this order";
  EXPECT_LT(requests[0].rawQuery.find("&Password="), requests[0].rawQuery.find("&File="));
  EXPECT_EQ(requests[1].path, "/get.asp");
  EXPECT_EQ(requests[1].params.size(), 2u);
  EXPECT_EQ(requests[2].path, "/GetIP.asp");
  EXPECT_EQ(requests[2].rawQuery, "");
  for (const auto& r : requests) {
    EXPECT_EQ(r.headers.at("User-Agent"), "Mozilla/3.0 (compatible; Indy Library)");
    EXPECT_EQ(r.headers.at("Accept"), "text/html, */*");
    EXPECT_EQ(r.headers.at("Content-Type"), "text/html");
  }
}

TEST_F(SetInternetFormTest, AnUnreachableRelayShowsTheFailureOnceAndAnswersNothing) {
  const QString dead = DeadUrl();
  TSetInternetForm form;
  Dialogs.Answer(ID::OK).Answer(ID::OK).Answer(ID::OK);
  EXPECT_EQ(form.GetInternetIP(QStringLiteral("C001"), QStringLiteral("pw1"), dead), QString());
  EXPECT_EQ(form.GetLocalInternetIP(dead), QString());
  EXPECT_FALSE(form.SetInternetIP(QStringLiteral("C001"), QStringLiteral("pw1"), dead, QStringLiteral(":1")));
  EXPECT_EQ(Shown(), QStringList(3, QStringLiteral("box:") + kInternetDownloadFailed));

  QString message;
  EXPECT_FALSE(form.SetInternetIPNoMsgbox(QStringLiteral("C001"), QStringLiteral("pw1"), dead,
                                          QStringLiteral(":1"), message));
  EXPECT_EQ(message, kInternetDownloadFailed);
  EXPECT_EQ(form.GetLocalInternetIPNoMsgbox(dead, message), QString());
  EXPECT_EQ(message, kInternetDownloadFailed);
  EXPECT_EQ(Shown().size(), 3);
}

}  // namespace
