#include "devices/picture_server.h"

#include <httplib.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>
#include <QUrl>
#include <QUuid>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// The parts of a request's path, each percent-decoded; the query left out.
QStringList PathParts(const std::string& aTarget) {
  QByteArray path = QByteArray::fromStdString(aTarget);
  if (const qsizetype q = path.indexOf('?'); q >= 0) path.truncate(q);
  QStringList parts;
  for (const QByteArray& part : path.split('/'))
    if (!part.isEmpty()) parts << QUrl::fromPercentEncoding(part);
  return parts;
}

// A text of a request kept to one line of at most aMax characters.
QString CleanText(const QString& aText, int aMax) {
  QString text;
  for (const QChar c : aText)
    if (c.unicode() >= 32 && c.unicode() != 127) text += c;
  return text.left(aMax);
}

bool IsJpeg(const QByteArray& aBytes) {
  return aBytes.size() > 3 && uchar(aBytes[0]) == 0xFF && uchar(aBytes[1]) == 0xD8 && uchar(aBytes[2]) == 0xFF;
}

}  // namespace

struct TPictureServer::TState {
  mutable std::mutex Lock;
  QString Folder;
  QJsonArray Rows;
  httplib::Server Upload, View;
  std::thread UploadThread, ViewThread;
  int UploadPort = 0, ViewPort = 0;

  QString IndexFile() const { return QDir(Folder).filePath(QStringLiteral("pictures.json")); }
  // A picture's file: its hash checked first, so no request names a path.
  QString PictureFile(const QString& aHash) const {
    static const QRegularExpression hex(QStringLiteral("^[0-9a-f]{40}$"));
    return hex.match(aHash).hasMatch() ? QDir(Folder).filePath(aHash + QStringLiteral(".jpg")) : QString();
  }
  void SaveIndex() {
    QSaveFile out(IndexFile());
    if (out.open(QIODevice::WriteOnly)) {
      out.write(QJsonDocument(Rows).toJson(QJsonDocument::Compact));
      out.commit();
    }
  }
  QJsonArray Select(const std::function<bool(const QJsonObject&)>& aTake) const {
    std::lock_guard<std::mutex> lock(Lock);
    QJsonArray rows;
    for (const QJsonValue& v : Rows)
      if (aTake(v.toObject())) rows.append(v);
    return rows;
  }
  void Answer(httplib::Response& aRes, const QString& aList, const QJsonArray& aRows) const {
    QJsonObject body;
    body.insert(aList, aRows);
    aRes.set_content(QJsonDocument(body).toJson(QJsonDocument::Compact).toStdString(), "application/json");
  }
  void SendPicture(httplib::Response& aRes, const QString& aHash) const {
    const QString file = PictureFile(aHash.trimmed().toLower());
    bool known = false;
    if (!file.isEmpty()) {
      std::lock_guard<std::mutex> lock(Lock);
      for (const QJsonValue& v : Rows)
        if (v.toObject().value(QStringLiteral("F_Hash")).toString() == aHash.trimmed().toLower()) known = true;
    }
    QFile in(file);
    if (!known || !in.open(QIODevice::ReadOnly)) {
      aRes.status = 404;
      return;
    }
    aRes.set_content(in.readAll().toStdString(), "image/jpeg");
  }
  void ServeView(const httplib::Request& aReq, httplib::Response& aRes) const {
    const QStringList parts = PathParts(aReq.target);
    const auto field = [](const QJsonObject& o, const char* f) { return o.value(QLatin1String(f)).toString(); };
    if (parts.size() == 2 && parts[0] == u"GetImage" && parts[1] == u"all")
      return Answer(aRes, QStringLiteral("all"), Select([](const QJsonObject&) { return true; }));
    if (parts.size() == 4 && parts[0] == u"GetImage" && parts[1] == u"key")
      return Answer(aRes, QStringLiteral("key"), Select([&](const QJsonObject& o) {
                      return field(o, "F_KeyID") == parts[2] && field(o, "F_Action") == parts[3];
                    }));
    if (parts.size() == 3 && parts[0] == u"GetImage" && parts[1] == u"keyid")
      return Answer(aRes, QStringLiteral("key"),
                    Select([&](const QJsonObject& o) { return field(o, "F_KeyID") == parts[2]; }));
    if (parts.size() == 3 && parts[0] == u"GetImage" && parts[1] == u"hash") return SendPicture(aRes, parts[2]);
    if (parts.size() == 3 && parts[0] == u"GetImage" && parts[1] == u"fullname") {
      const QJsonArray rows = Select([&](const QJsonObject& o) { return field(o, "F_FullName") == parts[2]; });
      if (!rows.isEmpty()) return SendPicture(aRes, rows.first().toObject().value(QStringLiteral("F_Hash")).toString());
    }
    aRes.status = 404;
  }
};

TPictureServer::TPictureServer() : F(std::make_unique<TState>()) {}

TPictureServer::~TPictureServer() { Stop(); }

bool TPictureServer::Start(const QString& aFolder, const QString& aAddress, int aUploadPort, int aViewPort) {
  Stop();
  QHostAddress address;
  if (!address.setAddress(aAddress.trimmed()) || address.protocol() != QAbstractSocket::IPv4Protocol) return false;
  if (!QDir().mkpath(aFolder)) return false;
  F = std::make_unique<TState>();
  F->Folder = aFolder;
  QFile index(F->IndexFile());
  if (index.open(QIODevice::ReadOnly)) F->Rows = QJsonDocument::fromJson(index.readAll()).array();
  const std::string host = address.toString().toStdString();
  for (httplib::Server* s : {&F->Upload, &F->View}) {
    s->set_payload_max_length(size_t(MaxPictureBytes));
    s->set_read_timeout(5, 0);
    s->set_write_timeout(5, 0);
    s->set_keep_alive_max_count(1);
  }
  TState* state = F.get();
  F->View.Get(".*", [state](const httplib::Request& req, httplib::Response& res) { state->ServeView(req, res); });
  F->Upload.Post("/upload", [this](const httplib::Request& req, httplib::Response& res) {
    const auto param = [&req](const char* aName, int aMax) {
      return CleanText(QString::fromStdString(req.get_param_value(aName)), aMax);
    };
    const bool stored = Add(QByteArray::fromStdString(req.body), param("key", 50), param("action", 50),
                            param("user", 50), param("shop", 50), QFileInfo(param("name", 500)).fileName());
    res.status = stored ? 200 : 400;
    res.set_content(stored ? "OK" : "not a picture", "text/plain");
  });
  const auto bind = [&host](httplib::Server& s, int aPort) {
    return aPort == 0 ? s.bind_to_any_port(host) : (s.bind_to_port(host, aPort) ? aPort : -1);
  };
  F->UploadPort = bind(F->Upload, aUploadPort);
  F->ViewPort = bind(F->View, aViewPort);
  if (F->UploadPort <= 0 || F->ViewPort <= 0) {
    F->Upload.stop();
    F->View.stop();
    F->UploadPort = F->ViewPort = 0;
    return false;
  }
  F->UploadThread = std::thread([state] { state->Upload.listen_after_bind(); });
  F->ViewThread = std::thread([state] { state->View.listen_after_bind(); });
  // Running before the answer, so that a stop right after it is not lost.
  for (int i = 0; i < 5000 && !(F->Upload.is_running() && F->View.is_running()); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return true;
}

void TPictureServer::Stop() {
  if (!F) return;
  F->Upload.stop();
  F->View.stop();
  if (F->UploadThread.joinable()) F->UploadThread.join();
  if (F->ViewThread.joinable()) F->ViewThread.join();
  F->UploadPort = F->ViewPort = 0;
}

int TPictureServer::UploadPort() const { return F->UploadPort; }
int TPictureServer::ViewPort() const { return F->ViewPort; }

int TPictureServer::Count() const {
  std::lock_guard<std::mutex> lock(F->Lock);
  return int(F->Rows.size());
}

bool TPictureServer::Add(const QByteArray& aJpeg, const QString& aKeyID, const QString& aAction,
                         const QString& aUserID, const QString& aShopID, const QString& aName,
                         const QString& aDateTime) {
  if (!IsJpeg(aJpeg) || aJpeg.size() > MaxPictureBytes) return false;
  const QString hash = QString::fromLatin1(QCryptographicHash::hash(aJpeg, QCryptographicHash::Sha1).toHex());
  std::lock_guard<std::mutex> lock(F->Lock);
  const QString file = F->PictureFile(hash);
  if (!QFileInfo::exists(file)) {
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly) || out.write(aJpeg) != aJpeg.size() || !out.commit()) return false;
  }
  const QDateTime now = QDateTime::currentDateTime();
  QJsonObject row;
  row.insert(QStringLiteral("F_AUTOID"), QUuid::createUuid().toString());
  row.insert(QStringLiteral("F_FullName"), aName);
  row.insert(QStringLiteral("F_Hash"), hash);
  row.insert(QStringLiteral("F_Size"), int(aJpeg.size()));
  row.insert(QStringLiteral("F_Name"), QFileInfo(aName).completeBaseName());
  row.insert(QStringLiteral("F_Action"), aAction);
  row.insert(QStringLiteral("F_Datetime"),
             aDateTime.isEmpty() ? now.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) : aDateTime);
  row.insert(QStringLiteral("F_BaseDir"), now.toString(QStringLiteral("yyyy-MM-dd")));
  row.insert(QStringLiteral("F_KeyID"), aKeyID);
  row.insert(QStringLiteral("F_UserID"), aUserID);
  row.insert(QStringLiteral("F_ShopID"), aShopID);
  F->Rows.append(row);
  F->SaveIndex();
  return true;
}
