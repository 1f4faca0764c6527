// The cashier's session on the demo shop (shop 001, the manager with every
// right), its parameters and shared lists read from the server the proxies
// reach, and bills allowed on rooms without a hand tag. BaseDSSM and CdsDSSM
// are set by the caller first.
#pragma once
#include "foundation/app_info.h"
#include "foundation/shared/get_local_data_form.h"
#include "foundation/shared/system_parameter_loader.h"
#include "foundation/system_parameter.h"

inline void OpenDemoCashierSession() {
  CurrentShopID = QStringLiteral("001");
  DefaultShopList = QStringLiteral("'001'");
  LoginUserName = QStringLiteral(u"管理员");
  UserPopedom = QString(400, u'6');
  LoadSystemParameter();
  LoadShopParameter(CurrentShopID);
  TGetLocalDataForm form;
  form.GetData();
  SystemParameter.CanCheckBeforeEndConsume = true;
  ShopParameter.IsAllowSetHandBrandNull = true;
}
