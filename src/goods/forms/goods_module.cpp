#include "goods/forms/goods_module.h"

#include "foundation/module_registry.h"
#include "goods/forms/client_price_form.h"
#include "goods/forms/goods_browse_form.h"
#include "goods/forms/touch_goods_setting_form.h"

namespace {

void OpenGoodsList(QWidget* aOwner, const QString& aKind) {
  TGoodsBrowseForm list(aOwner);
  list.SetShowType(aKind);
  list.exec();
}

}  // namespace

void RegisterGoodsModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("pmmiGoods")},
                           {173, QString(), [](QWidget* aOwner) { OpenGoodsList(aOwner, Goods::StockKind); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiGoods"), QStringLiteral("pmmiServe")},
                           {25, QString(), [](QWidget* aOwner) { OpenGoodsList(aOwner, Goods::ServiceKind); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiClientPrice")}, {25, QString(), [](QWidget* aOwner) {
                              TClientPriceForm prices(aOwner);
                              prices.exec();
                            }});
  // Opens without a right test, as the main menu's other console settings.
  aRegistry.AddMenuCommand({QStringLiteral("mmTouchGoodsSetting")}, {0, QString(), [](QWidget* aOwner) {
                              TTouchGoodsSettingForm layout(aOwner);
                              layout.exec();
                            }});
}
