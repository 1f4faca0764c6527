// The touch consoles' QR code links: the shop's link pattern filled with
// the room, tenant id and tenant code, shortened by the short-link service.
#pragma once
#include <QString>

class ISHORTURL {
 public:
  virtual ~ISHORTURL() = default;
  virtual QString FormatQrCodeUrl(const QString& RoomId, const QString& CRMid, const QString& ShopCode) = 0;
  // The short link, empty on failure; a service address not set raises.
  virtual QString GetShortURL(const QString& aLongUrl) = 0;
};

class TWEXOSHORTURL : public ISHORTURL {
 public:
  QString FormatQrCodeUrl(const QString& RoomId, const QString& CRMid, const QString& ShopCode) override;
  QString GetShortURL(const QString& aLongUrl) override;
};

// aPattern's first three "%s" filled with the values in order; every other
// "%" stays as it is (the pattern is a shop setting, not a format to run).
QString FillLinkPattern(const QString& aPattern, const QStringList& aValues);
