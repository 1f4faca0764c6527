// TGoodsEditor: the data and rules of the goods editor (TGoodsEdiTForm)
// without widgets: one item with its units, commissions, period rows, shop
// links and change-log row, and the touch console's categories; the save
// sends them in one save-all packet.
#pragma once
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "platform/variant.h"

class TClientDataSet;

inline const QString GoodsSaveFailureText = QStringLiteral(u"保存信息时有错误产生，请检查！");
inline const QString GoodsK5FailureText = QStringLiteral(u"K5设置信息保存失败:");
inline const QString GoodsK5TypeNames[3] = {QStringLiteral(u"茶水"), QStringLiteral(u"药水"), QStringLiteral(u"服务")};

class TGoodsEditor {
 public:
  TGoodsEditor();
  ~TGoodsEditor();
  TGoodsEditor(const TGoodsEditor&) = delete;
  TGoodsEditor& operator=(const TGoodsEditor&) = delete;

  TClientDataSet* Goods() const;
  TClientDataSet* Units() const;
  TClientDataSet* Deducts() const;
  TClientDataSet* Times() const;
  TClientDataSet* ShopGoods() const;
  TClientDataSet* UpdateLog() const;
  TClientDataSet* Categories() const;
  TClientDataSet* Members() const;
  // Job titles (F_ID, F_NAME) for the change log's names; the shared list
  // by default.
  void SetHeadShips(TClientDataSet* aHeadShips) { FHeadShips = aHeadShips; }

  // "库存产品" or "消费项目": loads the touch console's rows of the shop.
  void SetShowType(const QString& aKind);
  QString ShowType() const { return FShowType; }
  // An existing item, or a new one for an empty id. aTakeIntoShop answers
  // the question whether an item other shops offer joins this shop.
  void SetID(const QString& aID, const std::function<bool(const QString&)>& aTakeIntoShop = {});
  QString ID() const { return FID; }
  bool IsNew() const { return FID.isEmpty(); }
  // "当前将要编辑项目：" ... : the question of an item of other shops.
  static QString TakeIntoShopQuestion(const QString& aShowID, const QString& aName);

  // Field rules: spell code of the name, price into a member price of 0,
  // the added-clock commission following the rotation one.
  void NameChanged();
  void PriceLeft();
  void DeductChanged(const QString& aField);
  // New rows with their defaults and temporary keys from -10000.
  void AppendDeduct();
  void AppendTime();
  // The rows of a template replace the grid's (aConfirmClear asked when the
  // grid has rows); false when nothing changed.
  bool ApplyTemplate(int aTemplateID, const std::function<bool()>& aConfirmClear);

  // The "条码" box: the main unit's barcode.
  QString Barcode;
  // A stock product's secondary unit: the unit row of another unit than
  // the main one (empty texts when there is none); kept as stored.
  struct TSecondUnit {
    QString Unit, Rate, Barcode;
  };
  TSecondUnit SecondUnit() const;
  // Touch-console category of the item: the type ("0" to "2") and name.
  QString K5Type, K5Category;
  QStringList K5CategoryNames(const QString& aType) const;
  // Adds a category to the type; the refusal's text, or empty.
  QString AddK5Category(const QString& aType, const QString& aName);

  struct TSaveAnswer {
    bool Saved = false;
    QString Message;    // the refusal or failure (an error box), with its prefix
    QString K5Message;   // a touch-console save's failure
  };
  TSaveAnswer Save();
  // F_REMARK of the log row for the changes now pending.
  QString ChangeLogText() const;
  // The type, subcategory and shop presets of the next new item.
  QString PresetType, PresetType1, PresetShop;

 private:
  void OpenRows(const QString& aID);
  void NewRecord();
  bool SaveGoods(QString& oMessage);
  QString SaveK5(bool aLinkItem);
  QString HeadShipName(const QString& aID) const;
  void BuildLog();

  struct TData;
  std::unique_ptr<TData> d;
  QString FShowType, FID;
  QString FPreviousUnit;
  TClientDataSet* FHeadShips = nullptr;
  int FDeductKey = -10000, FTimeKey = -10000;
};
