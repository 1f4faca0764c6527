#include "storedvalue/vouchers/ticket_types.h"

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

using namespace checkout;

namespace {

QString TypeField(const char* aName) { return QString::fromLatin1(aName); }
constexpr int TicketTypeKind = 14;
constexpr int TypeGoodsNumbering = 180;

int IntOf(const Variant& v) { return v.isEmptyOrNull() ? 0 : v.toInt(); }

// A failed save's answer shown with its prefix; true when it passed.
bool SaveAnswered(int aErrorCount, const QString& aMessage, const QString& aPrefix) {
  if (aErrorCount > 0 || aErrorCount == -1) {
    AppMessageBox(aPrefix + aMessage, AppCaption, MB::OK | MB::ICONERROR);
    return false;
  }
  return true;
}

// The goods' number, name and price beside a row naming F_GOODSID.
void AddGoodsColumns(TClientDataSet* aRows, TClientDataSet* aGoods) {
  for (const char* f : {"F_ShowID", "F_GOODSNAME"}) aRows->AddField(TypeField(f), ftString, 100, fkCalculated);
  aRows->AddField(TypeField("F_GOODSPRICE"), ftCurrency, 0, fkCalculated);
  aRows->OnCalcFields = [aGoods](TClientDataSet* d) {
    const QString goods = Str(d, TypeField("F_GOODSID"));
    if (!aGoods->Active() || goods.isEmpty()) return;
    const std::vector<Variant> v = aGoods->LookupValues(TypeField("F_ID"), {Variant(goods)}, TypeField("F_ShowID;F_NAME;F_PRICE"));
    if (v.size() < 3) return;
    d->FieldByName(TypeField("F_ShowID"))->SetAsVariant(v[0]);
    d->FieldByName(TypeField("F_GOODSNAME"))->SetAsVariant(v[1]);
    d->FieldByName(TypeField("F_GOODSPRICE"))->SetAsVariant(v[2]);
  };
}

void LoadSaleGoods(TClientDataSet* aGoods) {
  if (!aGoods->Active()) aGoods->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
}

}  // namespace

QString TicketCostTypeText(const Variant& aValue) {
  if (aValue.isEmptyOrNull()) return QString();
  switch (IntOf(aValue)) {
    case 0:
      return QStringLiteral(u"可以改");
    case 1:
      return QStringLiteral(u"不准改");
    case 2:
      return QStringLiteral(u"只改小");
    default:
      return QString();
  }
}

QString TicketFactorShortText(const Variant& aValue) {
  return IntOf(aValue) == 1 ? QStringLiteral(u"折扣") : QStringLiteral(u"金额");
}

QString TicketConsumeTypeText(const Variant& aValue) {
  if (aValue.isEmptyOrNull()) return QString();
  switch (IntOf(aValue)) {
    case 0:
      return QStringLiteral(u"用券时能打折和用卡");
    case 1:
      return QStringLiteral(u"用券时不能享受会员价和折扣");
    default:
      return QString();
  }
}

const QStringList& TicketMoneyRebateTypeNames() {
  static const QStringList names{QStringLiteral(u"不使用折扣"),   QStringLiteral(u"服务项目折扣"),  QStringLiteral(u"产品折扣"),
                                 QStringLiteral(u"服务项目1折扣"), QStringLiteral(u"服务项目2折扣"), QStringLiteral(u"服务项目3折扣"),
                                 QStringLiteral(u"产品1折扣")};
  return names;
}

QString TicketYesNoText(const Variant& aValue) { return IntOf(aValue) != 0 ? QStringLiteral(u"是") : QStringLiteral(u"否"); }

QString TicketTypeShownText(const TClientDataSet* aType, const QString& aField) {
  const TField* field = aType->FindField(aField);
  if (!field) return QString();
  const Variant v = field->AsVariant();
  const QString f = aField.toUpper();
  if (f == u"F_ISCHECKSHOPID") return IntOf(v) == 1 ? QStringLiteral(u"是") : QStringLiteral(u"否");
  if (f == u"F_COSTTYPE") return TicketCostTypeText(v);
  if (f == u"F_FACTORTYPE") return TicketFactorShortText(v);
  if (f == u"F_CONSUMETYPE") return TicketConsumeTypeText(v);
  if (f == u"F_ISMONEYCANREBATE" || f == u"F_MONEYREBATETYPE") {
    if (IntOf(aType->FieldByName(TypeField("F_CONSUMETYPE"))->AsVariant()) != 0) return QString();
    if (f == u"F_ISMONEYCANREBATE") return IntOf(v) == 1 ? QStringLiteral(u"是") : QStringLiteral(u"否");
    return v.isEmptyOrNull() ? QString() : TicketMoneyRebateTypeNames().value(IntOf(v));
  }
  for (const char* yesNo : {"F_ISGIFTVOUCHER", "F_FOLLOWADD", "F_SELFAPPLY", "F_ONCEMORE", "F_ISSTOP", "F_ISVIRTUALCARD"})
    if (f == QLatin1String(yesNo)) return TicketYesNoText(v);
  return field->AsString();
}

// ---- The list ----

TTicketTypeBrowse::TTicketTypeBrowse()
    : FTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketTypeGoods"))),
      FSaleGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoodsIsSale"))) {
  AddGoodsColumns(FGoods.get(), FSaleGoods.get());
  FGoods->OnFilterRecord = [this](TClientDataSet* d, bool& accept) { accept = Str(d, TypeField("F_TicketTypeID")) == FCurrentType; };
  FTypes->OnFilterRecord = [this](TClientDataSet* d, bool& accept) {
    accept = (FShowStopped || IntOf(d->FieldByName(TypeField("F_IsStop"))->AsVariant()) == 0) &&
             (FShop.isEmpty() || Str(d, TypeField("F_ShopID")) == FShop);
  };
}

TTicketTypeBrowse::~TTicketTypeBrowse() = default;

void TTicketTypeBrowse::Load(const QString& aShop, bool aShowStopped) {
  LoadSaleGoods(FSaleGoods.get());
  FTypes->SetFiltered(false);
  // The stopped types too: "不过滤停用券" shows them.
  FTypes->SetData(TBaseInfoRuleClient().GetAll(TicketTypeKind, true, true));
  FGoods->SetData(TTicketRuleClient().GetTicketTypeGoodsAll(aShop.trimmed()));
  ApplyFilter(aShop, aShowStopped);
}

void TTicketTypeBrowse::ApplyFilter(const QString& aShop, bool aShowStopped) {
  FShop = aShop.trimmed();
  FShowStopped = aShowStopped;
  if (!FTypes->Active()) return;
  FTypes->SetFiltered(false);
  FTypes->SetFiltered(true);
  FTypes->First();
  FollowCurrent();
}

QStringList TTicketTypeBrowse::CurrentGoodsIDs() const {
  QStringList ids;
  if (!HasRow(FTypes.get()) || !FGoods->Active()) return ids;
  const QString type = Str(FTypes.get(), TypeField("F_ID"));
  TClientDataSet walk;
  walk.CloneCursor(FGoods.get(), true);
  walk.SetFiltered(false);
  for (walk.First(); !walk.Eof(); walk.Next())
    if (Str(&walk, TypeField("F_TicketTypeID")) == type) ids << Str(&walk, TypeField("F_GOODSID"));
  return ids;
}

void TTicketTypeBrowse::FollowCurrent() {
  FCurrentType = HasRow(FTypes.get()) ? Str(FTypes.get(), TypeField("F_ID")) : QString();
  if (!FGoods->Active()) return;
  FGoods->SetFiltered(false);
  FGoods->SetFiltered(true);
}

QString TTicketTypeBrowse::ProposeID() const {
  return NextNumericCode(FTypes.get(), TypeField("F_ID"));
}

bool TTicketTypeBrowse::DeleteCurrent() {
  if (!HasRow(FTypes.get())) return false;
  TClientDataSet vouchers;
  vouchers.SetData(TTicketRuleClient().GetByType(Str(FTypes.get(), TypeField("F_ID"))));
  if (vouchers.Active() && !vouchers.IsEmpty()) {
    AppInfo(QStringLiteral(u"此类型有消费券！不能删除"));
    return false;
  }
  FTypes->Delete();
  const bool saved = Save();
  if (!saved) FTypes->CancelUpdates();
  return saved;
}

bool TTicketTypeBrowse::Save() {
  PostIfEditing(FTypes.get());
  if (FTypes->ChangeCount() == 0) return true;
  int errors = 0;
  QString message;
  TBaseInfoRuleClient().Save(TicketTypeKind, FTypes->Delta(), errors, message);
  if (!SaveAnswered(errors, message, QStringLiteral(u"有错误产生，请检查！"))) return false;
  FTypes->MergeChangeLog();
  return true;
}

QString TTicketTypeBrowse::FooterText() const {
  return QStringLiteral(u"合计：%1条").arg(FTypes->Active() ? FTypes->RecordCount() : 0);
}

// ---- The editor ----

TTicketTypeEdit::TTicketTypeEdit() : FType(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))) {}
TTicketTypeEdit::~TTicketTypeEdit() = default;

void TTicketTypeEdit::SetID(const QString& aID, const QString& aNewID) {
  FID = aID.trimmed();
  FNewID = aNewID.trimmed();
  FType->SetFiltered(false);
  // Stopped types too, as the list shows them.
  FType->SetData(TBaseInfoRuleClient().GetAll(TicketTypeKind, true, true));
  const QString id = FID;
  FType->OnFilterRecord = [id](TClientDataSet* d, bool& accept) { accept = Str(d, TypeField("F_ID")) == id; };
  FType->SetFiltered(true);
  FIsNew = FID == u"-1" || FType->IsEmpty();
  if (FIsNew) NewType();
  FType->First();
}

void TTicketTypeEdit::NewType() {
  // The new row must stay visible under the id filter.
  const QString id = FNewID;
  FType->OnFilterRecord = [id](TClientDataSet* d, bool& accept) { accept = Str(d, TypeField("F_ID")) == id; };
  FType->Append();
  Set(FType.get(), TypeField("F_ID"), FNewID);
  Set(FType.get(), TypeField("F_NAME"), QString());
  for (const char* f : {"F_ISCHECKSHOPID", "F_COSTTYPE", "F_CONSUMETYPE", "F_ISGIFTVOUCHER", "F_MONEY", "F_FACTORTYPE",
                        "F_IsVirtualCard", "F_FollowAdd", "F_SelfApply", "F_OnceMore", "F_GivingCount", "F_LimitedCount",
                        "F_UseDayCount", "F_IsStop", "F_ISMONEYCANREBATE"})
    SetIfHas(FType.get(), TypeField(f), 0);
  SetIfHas(FType.get(), TypeField("F_MONEYREBATETYPE"), 1);
  SetIfHas(FType.get(), TypeField("F_ShopID"), CurrentShopID);
}

bool TTicketTypeEdit::ShowsMoneyRebate() const {
  return HasRow(FType.get()) && IntOf(FType->FieldByName(TypeField("F_CONSUMETYPE"))->AsVariant()) == 0;
}

void TTicketTypeEdit::ChooseFactorType(int aFactor) {
  EnsureEdit(FType.get());
  Set(FType.get(), TypeField("F_FACTORTYPE"), aFactor);
  if (aFactor == 2) Set(FType.get(), TypeField("F_CONSUMETYPE"), 1);
}

void TTicketTypeEdit::ChooseConsumeType(int aConsume) {
  EnsureEdit(FType.get());
  Set(FType.get(), TypeField("F_CONSUMETYPE"), aConsume);
}

bool TTicketTypeEdit::Save() {
  if (Str(FType.get(), TypeField("F_NAME")).trimmed().isEmpty()) {
    AppInfo(QStringLiteral(u"名称不能为空!"));
    return false;
  }
  PostIfEditing(FType.get());
  if (FType->ChangeCount() == 0) throw EWexoException(QStringLiteral(u"您未进行任何数据修改!"));
  int errors = 0;
  QString message;
  TBaseInfoRuleClient().Save(TicketTypeKind, FType->Delta(), errors, message);
  if (!SaveAnswered(errors, message, QStringLiteral(u"有错误产生，请检查！"))) return false;
  SetID(FID, FNewID);
  return true;
}

// ---- The goods of a type ----

TTicketTypeGoods::TTicketTypeGoods()
    : FCandidates(std::make_unique<TClientDataSet>(QStringLiteral("cdsGoods"))),
      FSelected(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketTypeGoods"))),
      FTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))),
      FSaleGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoodsIsSale"))) {
  LoadSaleGoods(FSaleGoods.get());
  AddGoodsColumns(FSelected.get(), FSaleGoods.get());
  FTypes->SetData(TBaseInfoRuleClient().GetAll(TicketTypeKind, true, false));
  FTypes->OnFilterRecord = [](TClientDataSet* d, bool& accept) { accept = Str(d, TypeField("F_ShopID")) == CurrentShopID; };
  FTypes->SetFiltered(true);
  FCandidates->FieldDefs().Add(TypeField("F_ID"), ftString, 30);
  FCandidates->FieldDefs().Add(TypeField("F_ShowID"), ftString, 30);
  FCandidates->FieldDefs().Add(TypeField("F_NAME"), ftString, 100);
  FCandidates->FieldDefs().Add(TypeField("F_PRICE"), ftCurrency);
  FCandidates->CreateDataSet();
  if (FSaleGoods->Active())
    for (FSaleGoods->First(); !FSaleGoods->Eof(); FSaleGoods->Next())
      FCandidates->AppendRecord({FSaleGoods->FieldByName(TypeField("F_ID"))->AsVariant(), FSaleGoods->FieldByName(TypeField("F_ShowID"))->AsVariant(),
                                 FSaleGoods->FieldByName(TypeField("F_NAME"))->AsVariant(),
                                 FSaleGoods->FieldByName(TypeField("F_PRICE"))->AsVariant()});
  FSelected->SetData(TTicketRuleClient().GetTicketTypeGoodsByTicketID(QString()));
}

TTicketTypeGoods::~TTicketTypeGoods() = default;

void TTicketTypeGoods::SetTicketTypeID(const QString& aID) {
  FTypeID = aID.trimmed();
  FSelected->SetData(TTicketRuleClient().GetTicketTypeGoodsByTicketID(FTypeID));
  for (FSelected->First(); !FSelected->Eof(); FSelected->Next())
    if (FCandidates->Locate(TypeField("F_ID"), Variant(Str(FSelected.get(), TypeField("F_GOODSID"))))) FCandidates->Delete();
  FSelected->First();
  FCandidates->First();
}

void TTicketTypeGoods::AppendSelected(const Variant& aGoods) {
  FSelected->Append();
  Set(FSelected.get(), TypeField("F_ID"), QString::number(FCounter++));
  Set(FSelected.get(), TypeField("F_TicketTypeID"), FTypeID);
  Set(FSelected.get(), TypeField("F_GOODSID"), aGoods);
  FSelected->Post();
}

void TTicketTypeGoods::MoveIn() {
  if (!HasRow(FCandidates.get())) return;
  AppendSelected(FCandidates->FieldByName(TypeField("F_ID"))->AsVariant());
  FCandidates->Delete();
}

void TTicketTypeGoods::MoveAllIn() {
  FCandidates->First();
  while (HasRow(FCandidates.get())) MoveIn();
}

void TTicketTypeGoods::MoveOut() {
  if (!HasRow(FSelected.get())) return;
  const QString goods = Str(FSelected.get(), TypeField("F_GOODSID"));
  const Variant name = FSelected->FieldByName(TypeField("F_GOODSNAME"))->AsVariant();
  const Variant show = FSelected->FieldByName(TypeField("F_ShowID"))->AsVariant();
  const Variant price = FSelected->FieldByName(TypeField("F_GOODSPRICE"))->AsVariant();
  FCandidates->AppendRecord({Variant(goods), show, name, price});
  FSelected->Delete();
}

void TTicketTypeGoods::MoveAllOut() {
  FSelected->First();
  while (HasRow(FSelected.get())) MoveOut();
}

bool TTicketTypeGoods::Save() {
  if (FTypeID.isEmpty()) {
    AppInfo(QStringLiteral(u"消费券类型不能为空！"), MB::ICONERROR);
    return false;
  }
  PostIfEditing(FSelected.get());
  if (FSelected->ChangeCount() == 0) return true;
  for (FSelected->First(); !FSelected->Eof(); FSelected->Next()) {
    if (Str(FSelected.get(), TypeField("F_TicketTypeID")) == FTypeID) continue;
    FSelected->Edit();
    Set(FSelected.get(), TypeField("F_TicketTypeID"), FTypeID);
    FSelected->Post();
  }
  AssignAutoIDsByShop(FSelected.get(), TypeGoodsNumbering, 2, CurrentShopID);
  int errors = 0;
  QString message;
  TTicketRuleClient().SaveTicketTypeGoods(FSelected->Delta(), errors, message);
  if (!SaveAnswered(errors, message, QStringLiteral(u"保存信息时有错误产生，请检查！"))) return false;
  FSelected->MergeChangeLog();
  return true;
}
