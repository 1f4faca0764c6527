#include "members/card_upgrade.h"

#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/members/card_type_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "proxies/members/promote_plan_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

const char* const UpgradeRebates[] = {"F_REBATE",       "F_SERVEREBATE",  "F_GOODSREBATE", "F_GOODSREBATE1",
                                      "F_SERVEREBATE1", "F_SERVEREBATE2", "F_SERVEREBATE3"};

QString UpgradeText(TClientDataSet& d, const char* aField) { return d.FieldByName(QLatin1String(aField))->AsString(); }

}  // namespace

TCardUpgrade::TCardUpgrade()
    : cdsPromoteClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsPromoteClient"))),
      cdsCardType(std::make_unique<TClientDataSet>(QStringLiteral("cdsCardType"))),
      cdsClient(std::make_unique<TClientDataSet>(QStringLiteral("cdsClient"))),
      cdsPromoteLog(std::make_unique<TClientDataSet>(QStringLiteral("cdsPromoteLog"))) {
  TClientDataSet* shared = CdsDSSM ? CdsDSSM->cdsCardType() : nullptr;
  if (shared && !shared->Active()) shared->SetData(TCardTypeRuleClient().GetVAll(true));
  cdsCardType->SetData(shared && shared->Active() ? shared->Data() : TCardTypeRuleClient().GetVAll(true));
}

TCardUpgrade::~TCardUpgrade() = default;

void TCardUpgrade::Load(const QString& aShops) {
  FShops = aShops;
  cdsPromoteClient->Close();
  cdsPromoteClient->SetData(TPromotePlanRuleClient().GetPromoteClientData(aShops));
}

QString TCardUpgrade::CardTypeName(const QString& aID) {
  if (!cdsCardType->Locate(QStringLiteral("F_ID"), Variant(aID))) return aID;
  return UpgradeText(*cdsCardType, "F_NAME");
}

int TCardUpgrade::Run(bool aQuiet) {
  TClientDataSet& c = *cdsPromoteClient;
  if (!c.Active() || c.IsEmpty()) return 0;
  int saved = 0;
  for (c.First(); !c.Eof(); c.Next())
    if (UpgradeOne(aQuiet)) ++saved;
  if (!aQuiet) {
    AppInfo(QStringLiteral(u"所有会员卡升级成功!"));
    Load(FShops);
  }
  return saved;
}

bool TCardUpgrade::UpgradeOne(bool aQuiet) {
  TClientDataSet& c = *cdsPromoteClient;
  const auto say = [aQuiet](const QString& aText) {
    if (!aQuiet) AppInfo(aText);
  };
  const QString id = UpgradeText(c, "F_ID");
  cdsClient->Close();
  cdsClient->SetData(TClientRuleClient().GetByID(id));
  if (cdsClient->RecordCount() != 1) {
    say(id + QStringLiteral(u" 未找到此卡号!"));
    return false;
  }
  const QString from = UpgradeText(c, "F_CARDTYPEID"), to = UpgradeText(c, "F_TOCARDTYPEID");
  for (const QString& type : {from, to})
    if (!cdsCardType->Locate(QStringLiteral("F_ID"), Variant(type))) {
      say(QStringLiteral(u"未找到编号为 ") + type + QStringLiteral(u" 的卡类型."));
      return false;
    }
  TClientDataSet& m = *cdsClient;
  m.Edit();
  m.FieldByName(QStringLiteral("F_CARDTYPEID"))->SetAsString(to);
  for (const char* f : UpgradeRebates) {
    const TField* source = cdsCardType->FindField(QLatin1String(f));
    TField* target = m.FieldByName(QLatin1String(f));
    if (!source || source->IsNull())
      target->Clear();
    else
      target->SetAsCurrency(source->AsCurrency());
  }
  m.Post();
  TClientDataSet& log = *cdsPromoteLog;
  log.Close();
  log.SetData(TPromotePlanRuleClient().GetPromoteClientLogData(QString(), QStringLiteral("1900-01-01"),
                                                               QStringLiteral("1900-01-01")));
  log.Append();
  log.FieldByName(QStringLiteral("F_ID"))->SetAsString(TAutoIDRuleClient().GetNewStringIDByShop(138, CurrentShopID));
  log.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(id);
  log.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  log.FieldByName(QStringLiteral("F_SHOPID"))->SetAsString(CurrentShopID);
  log.FieldByName(QStringLiteral("F_OLDCARDID"))->SetAsString(from);
  log.FieldByName(QStringLiteral("F_NEWCARDID"))->SetAsString(to);
  log.FieldByName(QStringLiteral("F_USERID"))->SetAsString(LoginUserName);
  log.FieldByName(QStringLiteral("F_ISAUTO"))->SetAsInteger(aQuiet ? 1 : 0);
  log.Post();
  if (m.ChangeCount() == 0 || log.ChangeCount() == 0) {
    say(QStringLiteral(u"会员数据或日志未生成成功!"));
    return false;
  }
  int errors = 0;
  QString message;
  TPromotePlanRuleClient().SavePromoteLogAndClient(log.Delta(), m.Delta(), errors, message);
  if (errors != 0) {
    say(id + QStringLiteral(u" 卡号保存失败:") + message);
    return false;
  }
  return true;
}
