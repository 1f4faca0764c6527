#include "devices/picture_client.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrl>

#include "platform/http_get.h"

namespace {

QString PathPart(const QString& aText) { return QString::fromLatin1(QUrl::toPercentEncoding(aText)); }

}  // namespace

QString TGetImageClient::Url(const QString& aPath) const {
  return QStringLiteral("http://%1:%2/GetImage/").arg(FHost).arg(FPort) + aPath;
}

bool TGetImageClient::List(const QString& aPath, const QString& aList, std::vector<TCapturePicture>& oRows,
                           QString* aError) const {
  oRows.clear();
  const THttpAnswer answer = HttpRequest("GET", Url(aPath), {}, nullptr, QByteArray(), 2, 10);
  QJsonParseError parse{};
  const QJsonDocument json = QJsonDocument::fromJson(answer.Body, &parse);
  if (answer.Status != 200 || parse.error != QJsonParseError::NoError || !json.object().contains(aList)) {
    if (aError) *aError = answer.Answered() ? QStringLiteral("HTTP %1").arg(answer.Status) : answer.Error;
    return false;
  }
  for (const QJsonValue& v : json.object().value(aList).toArray()) {
    const QJsonObject o = v.toObject();
    const auto t = [&o](const char* f) { return o.value(QLatin1String(f)).toVariant().toString(); };
    TCapturePicture p;
    p.AutoID = t("F_AUTOID");
    p.FullName = t("F_FullName");
    p.Hash = t("F_Hash");
    p.Size = o.value(QStringLiteral("F_Size")).toVariant().toLongLong();
    p.Name = t("F_Name");
    p.Action = t("F_Action");
    p.Datetime = t("F_Datetime");
    p.BaseDir = t("F_BaseDir");
    p.KeyID = t("F_KeyID");
    p.UserID = t("F_UserID");
    p.ShopID = t("F_ShopID");
    oRows.push_back(std::move(p));
  }
  return true;
}

bool TGetImageClient::all(std::vector<TCapturePicture>& oRows, QString* aError) const {
  return List(QStringLiteral("all"), QStringLiteral("all"), oRows, aError);
}

bool TGetImageClient::key(const QString& aKeyID, const QString& aAction, std::vector<TCapturePicture>& oRows,
                          QString* aError) const {
  return List(QStringLiteral("key/") + PathPart(aKeyID) + u'/' + PathPart(aAction), QStringLiteral("key"), oRows,
              aError);
}

QByteArray TGetImageClient::hash(const QString& aHash, QString* aError) const {
  const THttpAnswer answer =
      HttpRequest("GET", Url(QStringLiteral("hash/") + PathPart(aHash.trimmed())), {}, nullptr, QByteArray(), 2, 10);
  if (answer.Status == 200) return answer.Body;
  if (aError) *aError = answer.Answered() ? QStringLiteral("HTTP %1").arg(answer.Status) : answer.Error;
  return QByteArray();
}
