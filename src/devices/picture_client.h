// GetImageClient: the viewer's client of the picture server at the camera
// service's Address and Port2. Keys, actions and hashes go percent-encoded
// into the request paths.
#pragma once
#include <QByteArray>
#include <QString>
#include <vector>

struct TCapturePicture {
  QString AutoID, FullName, Hash, Name, Action, Datetime, BaseDir, KeyID, UserID, ShopID;
  qint64 Size = 0;
};

class TGetImageClient {
 public:
  TGetImageClient(const QString& aHost, int aPort) : FHost(aHost.trimmed()), FPort(aPort) {}
  // The list "all" / the list "key" of one record; false with the reason
  // when the server did not answer with a list.
  bool all(std::vector<TCapturePicture>& oRows, QString* aError = nullptr) const;
  bool key(const QString& aKeyID, const QString& aAction, std::vector<TCapturePicture>& oRows,
           QString* aError = nullptr) const;
  // The picture of a hash; empty when it cannot be fetched.
  QByteArray hash(const QString& aHash, QString* aError = nullptr) const;

 private:
  bool List(const QString& aPath, const QString& aList, std::vector<TCapturePicture>& oRows, QString* aError) const;
  QString Url(const QString& aPath) const;
  QString FHost;
  int FPort;
};
