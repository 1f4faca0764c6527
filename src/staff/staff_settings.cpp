#include "staff/staff_settings.h"

#include "foundation/app_info.h"
#include "foundation/shared/data_set_swap.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "staff/item_picker.h"
#include "staff/pk_rules.h"

namespace {

QString HeadShipLookup(TClientDataSet* aHeadShips, const char* aKey, const QString& aValue, const char* aResult) {
  if (!aHeadShips || !aHeadShips->Active() || aValue.isEmpty()) return QString();
  const Variant v = aHeadShips->Lookup(QString::fromLatin1(aKey), Variant(aValue), QString::fromLatin1(aResult));
  return v.isEmptyOrNull() ? QString() : v.toString();
}

}  // namespace

QStringList CascadeHeadShipNames(const QString& aIDs, TClientDataSet* aHeadShips) {
  QStringList names;
  for (const QString& id : aIDs.trimmed().split(u',', Qt::SkipEmptyParts)) {
    const QString name = HeadShipLookup(aHeadShips, "F_ID", id.trimmed(), "F_NAME");
    if (!name.isEmpty()) names << name;
  }
  return names;
}

QString CascadeHeadShipIDs(const QStringList& aNames, TClientDataSet* aHeadShips) {
  QStringList ids;
  for (const QString& name : aNames) {
    const QString id = HeadShipLookup(aHeadShips, "F_NAME", name, "F_ID");
    if (!id.isEmpty()) ids << id;
  }
  return ids.join(u',');
}

void AddHeadShip(QStringList& aList, const QString& aName) {
  if (!aName.isEmpty() && !aList.contains(aName)) aList << aName;
}

void ReloadHeadShipMixed() {
  if (!CdsDSSM) return;
  SwapThrough<THeadShipRuleClient>([](THeadShipRuleClient& client, TDataSetSwap& swap) {
    swap.Set(CdsDSSM->cdsHeadShipMixed(), client.GetHeadShipMixedAll(CurrentShopID));
  });
}

QString SatisfyContactNames(const QString& aItems) {
  QStringList names;
  for (const QString& id : aItems.trimmed().split(u'&', Qt::SkipEmptyParts)) {
    const QString name = SharedGoodsName(id.trimmed());
    if (!name.isEmpty()) names << name;
  }
  return names.join(u',');
}

bool IsSatisfyGoodsFree(const TItemPicker& aPicker, const QString& aName, TClientDataSet& aRules, const QString& aEffect,
                        const QString& aExceptID) {
  return IsGoodsFree(aPicker, aName, aRules, "F_EFFECT", aEffect, "F_CONTACTITEM", aExceptID);
}

QString SatisfyContactItems(const TItemPicker& aPicker) {
  QStringList ids;
  for (const QString& name : aPicker.Selected())
    for (const TPickItem& p : aPicker.Pristine())
      if (p.Name == name) {
        ids << p.ID;
        break;
      }
  return ids.join(u'&');
}

QString ZkFeatureText(bool aIsRegister, int aEnrollIndex, int aQuality, int aLastQuality) {
  QString text = aIsRegister ? QStringLiteral(u"注册状态: 请继续按手指 %1 次!").arg(aEnrollIndex) : QString();
  text += QStringLiteral(u" 指纹质量");
  if (aQuality == -1) text += QStringLiteral(u" 不是很好, 可疑的指纹, 质量=");
  else if (aQuality != 0) text += QStringLiteral(u" 不是很好, 质量=");
  else text += QStringLiteral(u" 不错, 质量=");
  return text + QString::number(aLastQuality);
}

QStringList ZkFingerLabels() {
  return {QStringLiteral(u"左手拇指"), QStringLiteral(u"左手食指"), QStringLiteral(u"左手中指"), QStringLiteral(u"左手无名指"),
          QStringLiteral(u"左手小指"), QStringLiteral(u"右手拇指"), QStringLiteral(u"右手食指"), QStringLiteral(u"右手中指"),
          QStringLiteral(u"右手无名指"), QStringLiteral(u"右手小指")};
}
