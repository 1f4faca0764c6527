// Rule classes of the base-data group whose methods need more than one
// plain read (the plain reads are a table in base_data_rules.cpp).
#pragma once
#include <QString>

#include "appserver/server_rule.h"
#include "platform/variant.h"

// TBaseInfoRule's reads: the rows of the base table of a kind. aIfAll
// false leaves out rows not in use (F_AVAILABLE 0, or F_IsStop 1 where the
// table has no F_AVAILABLE); ordered by F_ORDERINDEX where the table has it.
class TBaseInfoReadRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  Variant GetAll(int aType, bool aIsReGet, bool aIfAll);
  Variant GetAllByShopID(int aType, bool aIsReGet, bool aIfAll, const QString& aShopID);

 private:
  Variant Read(int aType, bool aIfAll, bool byShop, const QString& aShopID);
};

// TNoticeRule.GetAwokeShowData: the published notices of a kind ("店内通知",
// "前台通知", "客户广告") that are current at aNowTime, for the shop and for
// all shops, their contents joined by four blanks in order of their start.
class TNoticeShowRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  QString GetAwokeShowData(const QString& aShopId, const QString& aNowTime, const QString& aType);
};

// The shop links of the goods made by the base-data download.
class TGoodsShopLinkRule : public TServerRule {
 public:
  using TServerRule::TServerRule;
  // The items without a link to the shop: every item when the shop shares
  // the goods of all shops (F_GENERALGOODS 1), else the shop's own items.
  Variant GetGoodsDataByShopGoodsMode(const QString& aShopID);
  void SaveShopGoodsMode(const Variant& aDelta, int& oErrorCount, QString& oErrorMsg);
};
