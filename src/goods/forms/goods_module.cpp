/*
 * Ties the goods menu items to the windows they open, each with the number of the right it needs.
 * Registration opens nothing: the registry receives functions that run later, with the owner
 * window as their argument. Most of them build the window as a local object, set its kind or
 * table, and run it with exec, so each opening starts afresh and the window is gone once it
 * closes. Items that differ only in a kind or a table name come from small tables walked in a
 * loop.
 */
#include "goods/forms/goods_module.h"

#include <QCheckBox>

#include "foundation/module_registry.h"
#include "goods/forms/attemper_forms.h"
#include "goods/forms/client_price_form.h"
#include "goods/forms/depot_form.h"
#include "goods/forms/goods_browse_form.h"
#include "goods/forms/goods_plus_forms.h"
#include "goods/forms/goods_type1_form.h"
#include "goods/forms/monthly_financial_statement_form.h"
#include "goods/forms/stock_in_detail_browse_form.h"
#include "goods/forms/stock_in_detail_edit_form.h"
#include "goods/forms/storage_browse_form.h"
#include "goods/forms/storage_month_analysis_form.h"
#include "goods/forms/supplier_forms.h"
#include "goods/forms/touch_goods_setting_form.h"

namespace {

// One window class serves both goods lists, and the kind tells it which to show. It is set before
// exec, because exec returns only when the window has been closed.
void OpenGoodsList(QWidget* aOwner, const QString& aKind) {
  TGoodsBrowseForm list(aOwner);
  list.SetShowType(aKind);
  list.exec();
}

}  // namespace

void RegisterGoodsModule(TModuleRegistry& aRegistry) {
  aRegistry.AddMenuCommand({QStringLiteral("pmmiGoods")},
                           {173, QString(), [](QWidget* aOwner) { OpenGoodsList(aOwner, Goods::StockKind); }});
  // Two item names share this command, so both open the service list under the same right 25. The
  // stock list above is the same window under right 173.
  aRegistry.AddMenuCommand({QStringLiteral("mmiGoods"), QStringLiteral("pmmiServe")},
                           {25, QString(), [](QWidget* aOwner) { OpenGoodsList(aOwner, Goods::ServiceKind); }});
  aRegistry.AddMenuCommand({QStringLiteral("pmmiClientPrice")}, {25, QString(), [](QWidget* aOwner) {
                              TClientPriceForm prices(aOwner);
                              prices.exec();
                            }});
  // Opens without a right test, as the other add-on settings.
  aRegistry.AddMenuCommand({QStringLiteral("pmGoodsPlus")}, {0, QString(), [](QWidget* aOwner) {
                              TGoodsPlusForm plus(aOwner);
                              plus.exec();
                            }});
  // Each row gives an item name, its right and the kind for the same window. The stock kind has
  // its own right, 171, while the other two share 11. A further kind needs only another row here.
  const struct {
    const char* item;
    int right;
    const char16_t* kind;
  } types[] = {{"mmiGoodsType1", 11, u"产品"}, {"pmmiGoosType1Serve", 11, u"消费项目"}, {"pmmiGoosType1Stock", 171, u"库存产品"}};
  for (const auto& t : types) {
    // The kind is turned into a QString that the function below captures by copy. The table is
    // local to this routine and gone by the time a menu item is clicked, so capturing t by
    // reference would leave the function reading dead memory.
    const QString kind = QString::fromUtf16(t.kind);
    aRegistry.AddMenuCommand({QString::fromLatin1(t.item)}, {t.right, QString(), [kind](QWidget* aOwner) {
                                TGoodsType1Form list(aOwner);
                                list.SetShowType(kind);
                                list.exec();
                              }});
  }
  aRegistry.AddMenuCommand({QStringLiteral("mmiDepot")}, {11, QString(), [](QWidget* aOwner) {
                              TDepoTForm depots(aOwner);
                              depots.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiStorage")}, {53, QString(), [](QWidget* aOwner) {
                              TStorageBrowseForm list(aOwner);
                              list.exec();
                            }});
  // One editor and one list window serve three kinds of stock note, told apart by the table name
  // alone. The second row, for example, makes mmiTakeOut open the editor on TAKEOUTDETAIL under
  // right 47, and mmiTakeOutBrowse open the list on the same table under right 49.
  const struct {
    const char* edit;
    int editRight;
    const char* browse;
    int browseRight;
    const char* table;
  } notes[] = {{"mmiStockIn", 44, "mmiStockInBrowse", 46, "STOCKINDETAIL"},
               {"mmiTakeOut", 47, "mmiTakeOutBrowse", 49, "TAKEOUTDETAIL"},
               {"mmiAdjust", 50, "mmiAdjustBrowse", 52, "ADJUSTDETAIL"}};
  for (const auto& n : notes) {
    // Both functions below hold their own copy of this string, for they outlive the loop and the
    // notes table.
    const QString table = QString::fromLatin1(n.table);
    aRegistry.AddMenuCommand({QString::fromLatin1(n.edit)}, {n.editRight, QString(), [table](QWidget* aOwner) {
                                TStockInDetailEdiTForm editor(aOwner);
                                // The table name and the id of -1 are both set before exec, since
                                // nothing after exec runs until the editor has closed.
                                editor.SetTableName(table);
                                editor.SetAutoID(-1);
                                editor.exec();
                              }});
    aRegistry.AddMenuCommand({QString::fromLatin1(n.browse)}, {n.browseRight, QString(), [table](QWidget* aOwner) {
                                TStockInDetailBrowseForm list(aOwner);
                                list.SetTableName(table);
                                list.exec();
                              }});
  }
  // Transfers stay outside the loop above because they have window classes of their own, which
  // take no table name.
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttemperEdit")}, {86, QString(), [](QWidget* aOwner) {
                              TAttemperEdiTForm editor(aOwner);
                              editor.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiAttemperBrowse")}, {88, QString(), [](QWidget* aOwner) {
                              TAttemperBrowseForm list(aOwner);
                              list.exec();
                            }});
  // The low-stock reminder opens the list with the low rows ticked.
  aRegistry.AddMenuCommand({QStringLiteral("lblStorage")}, {53, QString(), [](QWidget* aOwner) {
                              TStorageBrowseForm list(aOwner);
                              // This is the same window and right 53 as mmiStorage; only the tick
                              // differs, and it has to be made before exec hands control to the
                              // window.
                              list.chkLess->setChecked(true);
                              list.exec();
                            }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMonthStorage")}, {53, QString(), [](QWidget* aOwner) {
                              TStorageMonthAnalysisForm comparison(aOwner);
                              comparison.exec();
                            }});
  // The one command here that neither builds its window nor calls exec: the static ShowSingle
  // takes care of both, so no local object is needed.
  aRegistry.AddMenuCommand({QStringLiteral("N9")}, {130, QString(), [](QWidget* aOwner) { TSupplierForm::ShowSingle(aOwner); }});
  aRegistry.AddMenuCommand({QStringLiteral("mmiMFS")}, {13, QString(), [](QWidget* aOwner) {
                              TMonthlyFinancialStatemenTForm closing(aOwner);
                              closing.exec();
                            }});
  // Opens without a right test, as the main menu's other console settings.
  aRegistry.AddMenuCommand({QStringLiteral("mmTouchGoodsSetting")}, {0, QString(), [](QWidget* aOwner) {
                              TTouchGoodsSettingForm layout(aOwner);
                              layout.exec();
                            }});
}
