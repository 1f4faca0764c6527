/*
 * Runs three screens of voucher packages: browsing them, editing one, and handling those already
 * issued. Rule clients fetch and store the rows, and the classes hold them in client datasets. The
 * browsing and issuing classes load the detail rows for all packages at once and narrow them
 * locally by FCurrent, so FollowCurrent has to run after the current package changes. The editor
 * collects its edits in the change logs of two datasets, and Save sends both in one call.
 * Deleting, returning, voiding and restoring go to the server first, and the local rows are
 * adjusted or reloaded afterwards.
 */
#include "storedvalue/vouchers/package_tickets.h"

#include "checkout/checkout_rows.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/check_out_rule_client.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/frontdesk/hand_brand_rule_client.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/members/package_ticket_rule_client.h"
#include "proxies/members/ticket_rule_client.h"
#include "proxies/staff/goods_rule_client.h"

using namespace checkout;

namespace {

QString PackageField(const char* aName) { return QString::fromLatin1(aName); }
constexpr int PackageLineNumbering = 178;

// Both a positive count and -1 mean that the save failed; 0 is success.
bool Failed(int aErrorCount) { return aErrorCount > 0 || aErrorCount == -1; }

void ShowError(const QString& aText) { AppMessageBox(aText, AppCaption, MB::OK | MB::ICONERROR); }

}  // namespace

// The order of the tests decides: a used voucher stays "used" and a voided one stays "voided" even
// when its end date has passed. Without an end date a voucher doesn't expire, and at exactly the
// end moment it still counts as normal, because the comparison is strict.
QString PackageVoucherStateText(int aState, const Variant& aEndDate, TDateTime aNow) {
  if (aState == 1) return QStringLiteral(u"已使用");
  if (aState == 2) return QStringLiteral(u"作废");
  if (!aEndDate.isEmptyOrNull() && aNow > aEndDate.toDateTime()) return QStringLiteral(u"过期");
  return QStringLiteral(u"正常");
}

// Only a factor type of 1 is a discount. A missing value is shown as an amount, like any other
// number.
QString PackageTypeKindText(const Variant& aFactor) {
  return !aFactor.isEmptyOrNull() && aFactor.toInt() == 1 ? QStringLiteral(u"折扣") : QStringLiteral(u"金额");
}

// ---- The list ----

TPackageTicketBrowse::TPackageTicketBrowse()
    : FPackages(std::make_unique<TClientDataSet>(QStringLiteral("cdsPackageTicket"))),
      FLines(std::make_unique<TClientDataSet>(QStringLiteral("cdsVPackageTicketType"))),
      FGoods(std::make_unique<TClientDataSet>(QStringLiteral("cdsVGoodsIsSale"))) {
  FPackages->AddField(PackageField("F_GOODSSHOWNAME"), ftString, 100, fkCalculated);
  FPackages->AddField(PackageField("F_AVAILABLEMARK"), ftString, 2, fkCalculated);
  FPackages->OnCalcFields = [this](TClientDataSet* d) {
    // The goods id itself is shown when the goods list isn't open yet or doesn't know it, so a
    // package never loses its label: an unknown "G7" appears as "G7".
    const QString goods = Str(d, PackageField("F_GOODSID"));
    const Variant name = FGoods->Active() ? FGoods->Lookup(PackageField("F_ID"), Variant(goods), PackageField("F_NAME")) : Variant::Null();
    d->FieldByName(PackageField("F_GOODSSHOWNAME"))->SetAsString(name.isEmptyOrNull() ? goods : name.toString());
    d->FieldByName(PackageField("F_AVAILABLEMARK"))->SetAsString(Int(d, PackageField("F_AVAILABLE")) == 1 ? QStringLiteral(u"√") : QString());
  };
  // FShowStopped is read while the filter is evaluated, so a change to it shows only once the
  // filter is applied again, as Load does.
  FPackages->OnFilterRecord = [this](TClientDataSet* d, bool& accept) { accept = FShowStopped || Int(d, PackageField("F_AVAILABLE")) == 1; };
  FLines->OnFilterRecord = [this](TClientDataSet* d, bool& accept) { accept = Str(d, PackageField("F_PackageTicketID")) == FCurrent; };
}

// Switching the filter off and on makes the dataset test every line against the new FCurrent;
// assigning FCurrent alone would leave the previous package's lines in view. Without a current
// package FCurrent is empty.
void TPackageTicketBrowse::FollowCurrent() {
  FCurrent = HasRow(FPackages.get()) ? Str(FPackages.get(), PackageField("F_ID")) : QString();
  if (!FLines->Active()) return;
  FLines->SetFiltered(false);
  FLines->SetFiltered(true);
}

TPackageTicketBrowse::~TPackageTicketBrowse() = default;

void TPackageTicketBrowse::Load(const QString& aShop, bool aShowStopped) {
  // The goods are fetched once per object and reused by later loads. They come from the current
  // shop, whichever shop aShop names.
  if (!FGoods->Active()) FGoods->SetData(TGoodsRuleClient().GetVByIsSale(CurrentShopID, false));
  FShowStopped = aShowStopped;
  // The filter is off while the rows are exchanged and on again before First, so the cursor lands
  // on a package that is visible. FollowCurrent comes last because it reads that row and switches
  // on the filter of the lines.
  FPackages->SetFiltered(false);
  FPackages->SetData(TPackageTicketRuleClient().GetAllByShopId(aShop.trimmed()));
  FPackages->SetFiltered(true);
  FLines->SetFiltered(false);
  FLines->SetData(TPackageTicketRuleClient().GetVPackageTicketTypeByAll(true));
  FPackages->First();
  FollowCurrent();
}

QString TPackageTicketBrowse::GoodsName() const {
  return HasRow(FPackages.get()) ? Str(FPackages.get(), PackageField("F_GOODSSHOWNAME")) : QString();
}

bool TPackageTicketBrowse::DeleteCurrent() {
  if (!HasRow(FPackages.get())) return false;
  // No is the default button, so pressing Enter by habit deletes nothing.
  if (AppMessageBox(QStringLiteral(u"您真的要删除【") + GoodsName() + QStringLiteral(u"】该套票吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  QString message;
  if (!TPackageTicketRuleClient().DeleteByID(Str(FPackages.get(), PackageField("F_ID")), message)) {
    ShowError(QStringLiteral(u"删除失败！") + message);
    return false;
  }
  // The server has already removed the package. With logging off, the local delete leaves no
  // pending change behind, and the previous setting is restored afterwards.
  const bool logged = FPackages->LogChanges;
  FPackages->LogChanges = false;
  FPackages->Delete();
  FPackages->LogChanges = logged;
  return true;
}

// ---- The editor ----

TPackageTicketEdit::TPackageTicketEdit()
    : FPackage(std::make_unique<TClientDataSet>(QStringLiteral("cdsPackageTicket"))),
      FLines(std::make_unique<TClientDataSet>(QStringLiteral("cdsPackageTicketType"))),
      FTypes(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicketType"))) {
  FTypes->AddField(PackageField("F_KINDNAME"), ftString, 10, fkCalculated);
  FTypes->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(PackageField("F_KINDNAME"))->SetAsString(PackageTypeKindText(d->FieldByName(PackageField("F_FACTORTYPE"))->AsVariant()));
  };
  // The line's type name beside its id.
  FLines->AddField(PackageField("F_TYPENAME"), ftString, 50, fkCalculated);
  FLines->OnCalcFields = [this](TClientDataSet* d) {
    const QString type = Str(d, PackageField("F_TicketTypeID"));
    const Variant name = type.isEmpty() || !FTypes->Active() ? Variant::Null()
                                                             : FTypes->Lookup(PackageField("F_ID"), Variant(type), PackageField("F_NAME"));
    d->FieldByName(PackageField("F_TYPENAME"))->SetAsString(name.isEmptyOrNull() ? QString() : name.toString());
  };
  FTypes->SetData(TBaseInfoRuleClient().GetAll(14, true, false));
  FTypes->OnFilterRecord = [](TClientDataSet* d, bool& accept) { accept = Str(d, PackageField("F_ShopID")) == CurrentShopID; };
  FTypes->SetFiltered(true);
}

TPackageTicketEdit::~TPackageTicketEdit() = default;

// A blank id is queried as "-1", so both datasets are opened before NewPackage appends to them. An
// id that finds no package also starts a new one, but FID keeps that id, which matters at the end
// of Save.
void TPackageTicketEdit::SetID(const QString& aID) {
  FID = aID.trimmed();
  FPackage->SetData(TPackageTicketRuleClient().GetById(FID.isEmpty() ? QStringLiteral("-1") : FID));
  FLines->SetData(TPackageTicketRuleClient().GetTicketsByPackageId(FID.isEmpty() ? QStringLiteral("-1") : FID));
  if (FID.isEmpty() || FPackage->IsEmpty()) NewPackage();
  FPackage->First();
  FLines->First();
}

// F_ID stays empty here because the user enters the package number; Save refuses the package until
// it is filled in.
void TPackageTicketEdit::NewPackage() {
  FCounter = -10000;
  FPackage->Append();
  Set(FPackage.get(), PackageField("F_AVAILABLE"), 1);
  Set(FPackage.get(), PackageField("F_ValidityDay"), 1);
  Set(FPackage.get(), PackageField("F_CREATETIME"), Variant(TDateTime::Now()));
  Set(FPackage.get(), PackageField("F_CREATEUSERID"), LoginUserName);
  Set(FPackage.get(), PackageField("F_SHOPID"), CurrentShopID);
  AppendLine();
}

void TPackageTicketEdit::AppendLine() {
  PostIfEditing(FLines.get());
  FLines->Append();
  // Temporary negative ids keep unsaved lines distinct: the first line of a new package gets
  // "-10000", the next "-9999". NewPackage restarts the counter.
  Set(FLines.get(), PackageField("F_ID"), QString::number(FCounter++));
  Set(FLines.get(), PackageField("F_Amount"), 1);
  // On a new package the number may not have been entered yet. The line is then left without an
  // owner, and Save fills it in.
  const QString id = Str(FPackage.get(), PackageField("F_ID"));
  if (!id.isEmpty()) Set(FLines.get(), PackageField("F_PackageTicketID"), id);
}

// Works in a fixed order: check the required fields, drop lines without a type, give the lines
// their owner and ids, stamp the package, send, and merge the logs only on success. Each step
// relies on the rows as the previous one left them.
TPackageTicketEdit::TSave TPackageTicketEdit::Save() {
  TClientDataSet* p = FPackage.get();
  const struct {
    const char* field;
    const char16_t* text;
  } required[] = {{"F_ID", u"套票编号不能为空！"}, {"F_GOODSID", u"关联项目不能为空！"}, {"F_ValidityDay", u"有效时长不能为空！"}};
  // The fields are checked in the order listed and the first blank one ends the save, with its
  // name kept in FRefusedField. Spaces alone count as blank.
  for (const auto& r : required)
    if (Str(p, PackageField(r.field)).trimmed().isEmpty()) {
      FRefusedField = PackageField(r.field);
      AppInfo(QString::fromUtf16(r.text), MB::ICONERROR);
      return TSave::Refused;
    }
  FRefusedField.clear();
  PostIfEditing(p);
  // A line without a voucher type is dropped: the current one being
  // typed is cancelled, posted ones deleted.
  if (FLines->State() == dsInsert && Str(FLines.get(), PackageField("F_TicketTypeID")).isEmpty()) FLines->Cancel();
  PostIfEditing(FLines.get());
  // Delete brings the following line into the current position, so Next is called only for lines
  // that are kept; calling it after a delete would skip a line.
  for (FLines->First(); !FLines->Eof();)
    if (Str(FLines.get(), PackageField("F_TicketTypeID")).isEmpty())
      FLines->Delete();
    else
      FLines->Next();
  const QString id = Str(p, PackageField("F_ID")).trimmed();
  if (FLines->ChangeCount() > 0) {
    for (FLines->First(); !FLines->Eof(); FLines->Next()) {
      // Lines that already carry the right number aren't edited, which keeps them out of the
      // change log.
      if (Str(FLines.get(), PackageField("F_PackageTicketID")) == id) continue;
      FLines->Edit();
      Set(FLines.get(), PackageField("F_PackageTicketID"), id);
      FLines->Post();
    }
    AssignAutoIDsByShop(FLines.get(), PackageLineNumbering, 2, CurrentShopID);
  }
  if (p->ChangeCount() == 0 && FLines->ChangeCount() == 0) return TSave::Nothing;
  EnsureEdit(p);
  Set(p, PackageField("F_MODIFYTIME"), Variant(TDateTime::Now()));
  Set(p, PackageField("F_MODIFYUSERID"), LoginUserName);
  p->Post();
  int errors = 0;
  QString message;
  // A dataset without changes is passed as Null instead of an empty delta.
  TPackageTicketRuleClient().Save(p->ChangeCount() ? p->Delta() : Variant::Null(),
                                  FLines->ChangeCount() ? FLines->Delta() : Variant::Null(), errors, message);
  if (Failed(errors)) {
    ShowError(QStringLiteral(u"保存信息时有错误产生，请检查！") + message);
    return TSave::Failed;
  }
  // Merging accepts the edits as the new base state. After a failure this isn't reached, so the
  // changes stay pending and Save can be called again.
  p->MergeChangeLog();
  FLines->MergeChangeLog();
  // After saving a package begun with a blank id, the editor opens the next blank one; a package
  // opened by its id stays loaded.
  if (FID.isEmpty()) SetID(QString());
  return TSave::Saved;
}

// ---- Issued packages ----

TPackageTicketIssuing::TPackageTicketIssuing()
    : FPackages(std::make_unique<TClientDataSet>(QStringLiteral("cdsVPackageTicketIssuing"))),
      FTickets(std::make_unique<TClientDataSet>(QStringLiteral("cdsTicket"))) {
  FTickets->AddField(PackageField("F_STATENAME"), ftString, 10, fkCalculated);
  FTickets->OnCalcFields = [](TClientDataSet* d) {
    d->FieldByName(PackageField("F_STATENAME"))
        ->SetAsString(PackageVoucherStateText(Int(d, PackageField("F_STATE")), d->FieldByName(PackageField("F_ENDDATE"))->AsVariant(), Now()));
  };
  // With no filter field, accept is left as the dataset passed it in. Otherwise the value must
  // match exactly, in either field when two are set: a search for "1001" through Load keeps
  // packages whose card id or client id is "1001".
  FPackages->OnFilterRecord = [this](TClientDataSet* d, bool& accept) {
    if (FFilterField.isEmpty()) return;
    accept = Str(d, FFilterField) == FFilterValue || (!FFilterField2.isEmpty() && Str(d, FFilterField2) == FFilterValue);
  };
  FTickets->OnFilterRecord = [this](TClientDataSet* d, bool& accept) {
    accept = Str(d, PackageField("F_PackageTicketIssuingID")) == FCurrent;
  };
}

void TPackageTicketIssuing::FollowCurrent() {
  FCurrent = HasRow(FPackages.get()) ? Str(FPackages.get(), PackageField("F_ID")) : QString();
  if (!FTickets->Active()) return;
  FTickets->SetFiltered(false);
  FTickets->SetFiltered(true);
}

TPackageTicketIssuing::~TPackageTicketIssuing() = default;

void TPackageTicketIssuing::Filter(const QString& aField, const QString& aValue) {
  FFilterField = aField;
  FFilterValue = aValue;
  // Load may have set a second field; left in place, it would let rows through that match the new
  // value only there.
  FFilterField2.clear();
  // Before the first load the criteria are just stored.
  if (!FPackages->Active()) return;
  FPackages->SetFiltered(false);
  FPackages->SetFiltered(true);
  FPackages->First();
  FollowCurrent();
}

void TPackageTicketIssuing::Load(const QString& aStart, const QString& aEnd, const QString& aShops, const QString& aSearch) {
  // The period and shops are remembered so that Reload can repeat the query after a package has
  // been returned, voided or restored.
  FStart = aStart;
  FEnd = aEnd;
  FShops = aShops;
  const QString search = aSearch.trimmed();
  // A search text given here replaces whatever filter Search had set, and a blank one removes it.
  FFilterField = search.isEmpty() ? QString() : PackageField("F_ExpenseCardID");
  FFilterField2 = search.isEmpty() ? QString() : PackageField("F_ClientID");
  FFilterValue = search;
  Reload();
}

// The rows again under the filter in force.
void TPackageTicketIssuing::Reload() {
  FPackages->SetFiltered(false);
  FPackages->SetData(TPackageTicketRuleClient().GetPackageTicketIssuing(FStart, FEnd, FShops));
  // The vouchers of all packages in the period come in one query; FollowCurrent then switches
  // their filter on for the first package.
  FTickets->SetFiltered(false);
  FTickets->SetData(TTicketRuleClient().GetByBetweenDateAndPackage(FShops, FStart, FEnd));
  FPackages->SetFiltered(true);
  FPackages->First();
  FollowCurrent();
}

// Turns the number shown on a tag into a filter on the loaded packages, without fetching them
// again. A blank text or an unknown tag shows all of them.
void TPackageTicketIssuing::Search(const QString& aText) {
  const QString text = aText.trimmed();
  if (text.isEmpty()) return Filter(QString(), QString());
  TClientDataSet tag;
  tag.SetData(THandBrandRuleClient().GetByShowID(text, CurrentShopID));
  if (!HasRow(&tag)) return Filter(QString(), QString());
  // A hidden tag (F_ISHIDE 1) stands for a consumption card.
  if (tag.FindField(PackageField("F_ISHIDE")) && Int(&tag, PackageField("F_ISHIDE")) == 1) return Filter(PackageField("F_ExpenseCardID"), Str(&tag, PackageField("F_SHOWID")));
  // An ordinary tag is matched by its internal F_ID, not by the number typed; the hidden one above
  // is matched by its F_SHOWID. Typing "88" may thus filter F_HANDBRANDID by "T5".
  Filter(PackageField("F_HANDBRANDID"), Str(&tag, PackageField("F_ID")));
}

QString TPackageTicketIssuing::FooterText() const {
  return QStringLiteral(u"合计:%1").arg(FPackages->Active() ? FPackages->RecordCount() : 0);
}

// A package is returned by deleting the checkout that its consumption entry belongs to. The server
// is asked about used vouchers before the user is asked to confirm, so a package that can't be
// returned never gets that far.
bool TPackageTicketIssuing::ReturnCurrent() {
  TClientDataSet* p = FPackages.get();
  if (!HasRow(p)) return false;
  const QString id = Str(p, PackageField("F_ID"));
  if (TTicketRuleClient().CheckCanNotBackPackage(id)) {
    AppInfo(QStringLiteral(u"套票中有消费券已被使用\r不允许退套票!"));
    return false;
  }
  if (AppMessageBox(QStringLiteral(u"你真的要对[") + id + QStringLiteral(u"]进行退套票操作吗？"), AppCaption,
                    MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES)
    return false;
  // When no checkout is found for the consumption entry, the return ends here without a notice and
  // nothing is changed.
  const QString checkout = TConsumeRuleClient().GetCheckOutIdByConsumeID(Str(p, PackageField("F_CONSUMEID")));
  if (checkout.isEmpty()) return false;
  int errors = 0;
  QString message;
  TCheckOutRuleClient().DeleteByID(false, checkout, LoginUserName, CurrentShopID, errors, message);
  // Any nonzero count is a failure here, and the list is then left as it was; only a successful
  // return reloads it.
  if (errors != 0) {
    AppInfo(QStringLiteral(u"退套票失败! ") + message);
    return false;
  }
  AppInfo(QStringLiteral(u"退套票成功!"));
  Reload();
  return true;
}

bool TPackageTicketIssuing::VoidCurrent() {
  if (!HasRow(FPackages.get())) return false;
  // The id is read before the call because Reload replaces the rows and moves to the first
  // package.
  const QString id = Str(FPackages.get(), PackageField("F_ID"));
  QString message;
  const bool done = TPackageTicketRuleClient().UpdatePackageByID(id, message);
  AppInfo(done ? QStringLiteral(u"作废套票[") + id + QStringLiteral(u"]成功!") : QStringLiteral(u"作废套票失败！") + message);
  // Reloads after a failure as well, so the list shows the state the server holds.
  Reload();
  return done;
}

// Counterpart of VoidCurrent with the same flow: the server's message appears only on failure, and
// the list is reloaded either way.
bool TPackageTicketIssuing::RestoreCurrent() {
  if (!HasRow(FPackages.get())) return false;
  const QString id = Str(FPackages.get(), PackageField("F_ID"));
  QString message;
  const bool done = TPackageTicketRuleClient().SetPackageNormalByID(id, message);
  AppInfo(done ? QStringLiteral(u"取消作废套票[") + id + QStringLiteral(u"]成功!") : QStringLiteral(u"取消作废套票失败！") + message);
  Reload();
  return done;
}
