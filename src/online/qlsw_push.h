// TWexoQLSWPush: the camera monitor's outage alert as a WeChat template
// message, posted to the template-message service and waited for. The
// alert's texts are settings of "QLSWMsg.ini" [QLSWTemplate]; the alert
// account (its id, password and template id) of [QLSWAccount], never logged;
// the password defaults to the installation's System.ini [QLSWAccount].
#pragma once
#include <QString>
#include <QStringList>

namespace online {

struct TQLSWMsg {
  QString UserOpenId, LastTime, ExceptTime;
};

class TWexoQLSWPush {
 public:
  static QString FileName();  // "QLSWMsg.ini" beside the program
  QString Title() const;
  QString ShopName() const;
  QString DeviceID() const;
  QString ExceptionDes() const;
  QString Remark() const;
  int ConfigId() const;          // default 3
  QString ConfigPassword() const;
  QString TemplateId() const;
  void SetTitle(const QString& aValue);
  void SetShopName(const QString& aValue);
  void SetDeviceID(const QString& aValue);
  void SetExceptionDes(const QString& aValue);
  void SetRemark(const QString& aValue);

  // The alert's JSON text; an empty ShopName names aCurrentShopName.
  QString Message(const TQLSWMsg& aMsg, const QString& aCurrentShopName) const;
  // Posts and waits: empty, or why it failed (no answer or an error status).
  static QString PushQLSWMsg(const QString& aText);
  QString PushQLSWMsg(const TQLSWMsg& aMsg, const QString& aCurrentShopName) const;
  // Every text in order; the failure of the last that failed.
  static QString PushMultiQLSWMsg(const QStringList& aTexts);
};

}  // namespace online
