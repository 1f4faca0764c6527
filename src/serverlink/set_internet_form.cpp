#include "serverlink/set_internet_form.h"

#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QUrl>
#include <QXmlStreamReader>

#include "foundation/app_message_box.h"
#include "platform/http_get.h"

namespace {

// Shown in the download failure text: a site to open to see whether this
// computer is on the internet.
const QString kMakerWebSite = QStringLiteral("www.lanzhousoft.com");

// A relay that does not answer must not hold the start-up for long.
constexpr int kConnectTimeoutSeconds = 10;
constexpr int kReadTimeoutSeconds = 30;

QString Encoded(const QString& value) { return QString::fromLatin1(QUrl::toPercentEncoding(value)); }

// One GET of aRemote; the body in *body. False on any failure.
bool RelayGet(const QString& aRemote, QByteArray* body) {
  // The relay's own pages expect the headers of its original client.
  const THttpHeaders headers = {
      {"Content-Type", "text/html"},
      {"Accept", "text/html, */*"},
      {"User-Agent", "Mozilla/3.0 (compatible; Indy Library)"},
  };
  return HttpGet(aRemote, body, headers, kConnectTimeoutSeconds, kReadTimeoutSeconds);
}

// The answers go to temporary files of the program's own.
QString TemporaryTemplate() { return QDir::tempPath() + QStringLiteral("/wexo-relay-XXXXXX.xml"); }

void Report(const QString& text, bool aShow, QString& oMessage) {
  oMessage = text;
  if (aShow) AppMessageBox(text, AppCaption, MB::OK | MB::ICONINFORMATION);
}

}  // namespace

QString RelayParameterErrorText() { return QStringLiteral(u"参数出错,请检查!"); }

QString RelayDownloadFailedText() {
  return QStringLiteral(u"网络出错,下载失败。请检查您的电脑是否能正常上网(请打开网址") + kMakerWebSite +
         QStringLiteral(u"检查能否正常上网)");
}

bool TSetInternetForm::Download(const QString& aLocal, const QString& aRemote, bool aShow,
                                QString& oMessage) {
  oMessage.clear();
  if (aRemote.trimmed().isEmpty()) {
    Report(RelayParameterErrorText(), aShow, oMessage);
    return false;
  }
  QByteArray body;
  if (RelayGet(aRemote, &body)) {
    QFile file(aLocal);
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(body) == body.size()) return true;
  }
  Report(RelayDownloadFailedText(), aShow, oMessage);
  return false;
}

bool TSetInternetForm::GetHttpFile(const QString& aLocalPathName, const QString& aRemotePathName) {
  QString message;
  return Download(aLocalPathName, aRemotePathName, true, message);
}

bool TSetInternetForm::GetHttpFileNoMsgbox(const QString& aLocalPathName, const QString& aRemotePathName,
                                           QString& oMessage) {
  return Download(aLocalPathName, aRemotePathName, false, oMessage);
}

QString TSetInternetForm::BodyText(const QByteArray& page) {
  QXmlStreamReader xml(page);
  QString text;
  bool found = false;
  int depth = 0;
  while (!xml.atEnd()) {
    xml.readNext();
    if (xml.isStartElement()) {
      ++depth;
      if (!found && depth == 1 && xml.name() != u"html") return QString();
      if (!found && depth == 2 && xml.name() == u"body") {
        text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        found = true;
        --depth;  // readElementText consumed the end of body
      }
    } else if (xml.isEndElement()) {
      --depth;
    }
  }
  // The whole page must be well formed, not just its start.
  if (xml.hasError() || !found) return QString();
  return text.trimmed();
}

QString TSetInternetForm::ReadAnswer(const QString& aRemote, bool aShow, QString& oMessage) {
  oMessage.clear();
  QTemporaryFile local(TemporaryTemplate());
  if (!local.open()) {
    Report(RelayDownloadFailedText(), aShow, oMessage);
    return QString();
  }
  local.close();  // written and read by name, removed when local goes
  if (!Download(local.fileName(), aRemote, aShow, oMessage)) return QString();
  QFile file(local.fileName());
  if (!file.open(QIODevice::ReadOnly)) return QString();
  return BodyText(file.readAll());
}

QString TSetInternetForm::LookupAddress(const QString& aPath, const QString& aID, const QString& aPwd) {
  return aPath + QStringLiteral("/get.asp?ClientID=") + Encoded(aID) + QStringLiteral("&Password=") +
         Encoded(aPwd);
}

QString TSetInternetForm::PublicAddressAddress(const QString& aPath) {
  return aPath + QStringLiteral("/GetIP.asp");
}

QString TSetInternetForm::PublishAddress(const QString& aPath, const QString& aID, const QString& aPwd,
                                         const QString& aFile) {
  return aPath + QStringLiteral("/update.asp?ClientID=") + Encoded(aID) + QStringLiteral("&Password=") +
         Encoded(aPwd) + QStringLiteral("&File=") + Encoded(aFile);
}

QString TSetInternetForm::GetInternetIP(const QString& aID, const QString& aPwd, const QString& aPath) {
  QString message;
  return ReadAnswer(LookupAddress(aPath, aID, aPwd), true, message);
}

QString TSetInternetForm::GetInternetIPNoMsgbox(const QString& aID, const QString& aPwd, const QString& aPath,
                                                QString& oMessage) {
  return ReadAnswer(LookupAddress(aPath, aID, aPwd), false, oMessage);
}

QString TSetInternetForm::GetLocalInternetIP(const QString& aPath) {
  QString message;
  return ReadAnswer(PublicAddressAddress(aPath), true, message);
}

QString TSetInternetForm::GetLocalInternetIPNoMsgbox(const QString& aPath, QString& oMessage) {
  return ReadAnswer(PublicAddressAddress(aPath), false, oMessage);
}

bool TSetInternetForm::Publish(const QString& aRemote, bool aShow, QString& oMessage) {
  oMessage.clear();
  QTemporaryFile local(TemporaryTemplate());
  if (!local.open()) {
    Report(RelayDownloadFailedText(), aShow, oMessage);
    return false;
  }
  local.close();
  return Download(local.fileName(), aRemote, aShow, oMessage);
}

bool TSetInternetForm::SetInternetIP(const QString& aID, const QString& aPwd, const QString& aPath,
                                     const QString& aFile) {
  QString message;
  return Publish(PublishAddress(aPath, aID, aPwd, aFile), true, message);
}

bool TSetInternetForm::SetInternetIPNoMsgbox(const QString& aID, const QString& aPwd, const QString& aPath,
                                             const QString& aFile, QString& oMessage) {
  return Publish(PublishAddress(aPath, aID, aPwd, aFile), false, oMessage);
}
