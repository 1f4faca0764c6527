// TQuornaDevForm ("雾桥"): the cloud member service's window: the login of
// this workstation ("认证"), a test of the service with the token ("测试服务")
// and what the login is made of. The edits only show the values.
#pragma once
#include <QDialog>

#include "online/quorna_auth.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class TQuornaDevForm : public QDialog {
  Q_OBJECT

 public:
  explicit TQuornaDevForm(QWidget* aOwner = nullptr);

  void btnLoginClick();
  void btnTestClick();
  bool DoLogin();
  const TLoginWexoDTO& loginWexoDTO() const { return FloginWexoDTO; }

  QPushButton *btnLogin, *btnTest;
  QLabel* Label1;
  QLineEdit *leUserId, *leTenantId, *leShopCode, *leBaseUri, *leShopId, *leAuthSvc;
  QCheckBox* cbUseQuornaSvc;

 private:
  TLoginWexoDTO FloginWexoDTO;
};
