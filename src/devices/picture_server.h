// The picture server of the camera system: a small HTTP server of ours.
// The camera library posts each picture of a record to the upload port
// ("POST /upload?key=&action=&user=&shop=&name=" with the JPEG as body); the
// viewer reads on the viewing port:
//   GET /GetImage/all                  {"all": [picture rows]}
//   GET /GetImage/key/<key>/<action>   {"key": [the record's rows]}
//   GET /GetImage/keyid/<key>          {"key": [the key's rows]}
//   GET /GetImage/hash/<hash>          the picture
//   GET /GetImage/fullname/<name>      the picture of that file name
// Path parts are percent-encoded. A row holds F_AUTOID, F_FullName, F_Hash,
// F_Size, F_Name, F_Action, F_Datetime ("yyyy-MM-dd HH:mm:ss"), F_BaseDir,
// F_KeyID, F_UserID, F_ShopID. Pictures are stored in the server's folder
// under their SHA-1 hash, never under a name from a request; the rows are
// kept in "pictures.json" there.
#pragma once
#include <QString>
#include <memory>

class TPictureServer {
 public:
  TPictureServer();
  ~TPictureServer();
  TPictureServer(const TPictureServer&) = delete;
  TPictureServer& operator=(const TPictureServer&) = delete;

  // Listens on the address (an IPv4 address; the picture server of a shop
  // runs on loopback) with the two ports (0: a free one); false when a port
  // is taken or the folder cannot be made.
  bool Start(const QString& aFolder, const QString& aAddress, int aUploadPort, int aViewPort);
  void Stop();
  int UploadPort() const;
  int ViewPort() const;
  int Count() const;
  // Stores a picture as an upload does; false when it is no JPEG.
  bool Add(const QByteArray& aJpeg, const QString& aKeyID, const QString& aAction, const QString& aUserID,
           const QString& aShopID, const QString& aName, const QString& aDateTime = QString());

  static constexpr qsizetype MaxPictureBytes = 8 * 1024 * 1024;

 private:
  struct TState;
  std::unique_ptr<TState> F;
};
