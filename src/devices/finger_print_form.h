// TFingerPrinTForm: the operators' fingerprint templates. For now only the
// class routine that loads them; the enrolment window comes later.
#pragma once
#include <QString>

inline const QString FingerKindWorker = QStringLiteral(u"管理授权");
inline const QString FingerKindUser = QStringLiteral(u"用户授权");

class TFingerPrinTForm {
 public:
  // Loads the templates of CurrentShopID of both kinds from the server into
  // BaseDSSM->cdsFingerPrintsWorker ("管理授权") and cdsFingerPrintsUser
  // ("用户授权"); both are replaced together or not at all.
  static void LoadFingerPrintsData();
};
