// The yes/no questions about the bill that the saves, the checkout and the
// payment dialogs ask before money moves.
#include <QDate>
#include <QHash>
#include <QSet>
#include <utility>

#include "checkout/cash_assist_behavior.h"
#include "checkout/bill_session.h"
#include "checkout/cash_calc_behavior.h"
#include "checkout/cash_calc_steps.h"
#include "checkout/checkout_rows.h"
#include "checkout/online_member_service.h"
#include "foundation/app_info.h"
#include "foundation/app_message_box.h"
#include "foundation/base_form.h"
#include "foundation/lunar_calendar.h"
#include "foundation/module_registry.h"
#include "foundation/shared/shared_routines.h"
#include "foundation/system_parameter.h"
#include "foundation/wexo_errors.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/cds_dssm.h"
#include "serverlink/proxy_base.h"

using namespace checkout;

namespace {

QString FName(const char* name) { return QString::fromLatin1(name); }

// CheckSaveByWorker compares ids as exact text only for these two types; other kinds of field go
// through the dataset's own look-up.
bool IsText(const TField* f) {
  return f && f->FieldKind() == fkData && (f->DataType() == ftString || f->DataType() == ftWideString);
}
bool IsWholeNumber(const TField* f) {
  return f && f->FieldKind() == fkData &&
         (f->DataType() == ftSmallint || f->DataType() == ftInteger || f->DataType() == ftLargeint || f->DataType() == ftAutoInc);
}

// The class code text of the member's card type; empty without one.
QString CardGoodsTypes(TClientDataSet* client) {
  return HasRow(client) ? Str(client, FName("F_CardTypeCANGOODSTYPE")) : QString();
}

// An unknown or empty class name has no code and counts as not payable. CheckCanGoodsType differs
// here: it accepts an empty name.
bool Payable(const QString& codes, const QString& className) {
  const QString code = TCashAssistBehavior::GoodsTypeCode(className);
  return !code.isEmpty() && codes.contains(code);
}

// Goes from the goods to its class and from there to the class's flag. A closed list, an unknown
// goods or a missing class all give an empty text.
QString PackageFlagOf(const QString& goodsID) {
  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  TClientDataSet* classes = CdsDSSM->cdsGoodsType1();
  if (!goods->Active() || !classes->Active()) return QString();
  const Variant cls = goods->Lookup(FName("F_ID"), Variant(goodsID), FName("F_GOODSTYPE1ID"));
  if (cls.isEmptyOrNull()) return QString();
  const Variant flag = classes->Lookup(FName("F_ID"), cls, FName("F_ISPACKAGE"));
  return flag.isEmptyOrNull() ? QString() : flag.toString();
}

QString JoinBirthdayNames(TClientDataSet* list) {
  QStringList names;
  TRecNoKeeper keep(list);
  for (list->First(); !list->Eof(); list->Next()) names << Str(list, FName("F_NAME"));
  return names.join(u',');
}

}  // namespace

// Sums the lines that the current filter shows and compares exactly, without tolerance: lines of
// 30 and 70 match an F_CONSUME of 100 but not 99.99. Closed lines sum to zero, and without a
// checkout row the answer is false.
bool TCashAssistBehavior::VerifyCheckoutMoney() {
  TClientDataSet* lines = Bill().cdsConsume;
  TClientDataSet* checkout = Bill().cdsCheckOut;
  Currency sum;
  if (lines->Active()) {
    TRecNoKeeper keep(lines);
    TControlsOff off(lines);
    for (lines->First(); !lines->Eof(); lines->Next()) sum = sum + Money(lines, FName("F_RECEIVABLESUM"));
  }
  return HasRow(checkout) && sum == Money(checkout, FName("F_CONSUME"));
}

// Works in two passes: the first only collects the refused lines for the question, the second
// moves lines after the operator agreed. Declining therefore leaves every line as it was.
bool TCashAssistBehavior::CheckAllCanGoodsType() {
  TClientDataSet* client = Bill().cdsClient;
  if (!HasRow(client) || Str(client, FName("F_CARDTYPEID")).isEmpty()) return true;
  const QString codes = CardGoodsTypes(client);
  TClientDataSet* lines = Bill().cdsConsume;
  if (!lines->Active()) return true;
  lines->OnCalcFields = nullptr;
  QStringList refused;
  {
    TControlsOff off(lines);
    TRecNoKeeper keep(lines);
    // A refused line is listed as name, amount and old price, for instance "X   2*50". Lines with
    // F_ISTIME 1 are left out here and in the second pass, so they stay on the bill whatever their
    // class.
    for (lines->First(); !lines->Eof(); lines->Next())
      if (Int(lines, FName("F_ISTIME")) != 1 && Int(lines, FName("F_ISPRIOR")) != 1 &&
          !Payable(codes, Str(lines, FName("F_GoodsTypeName"))))
        refused << Str(lines, FName("F_GoodsName")) + QStringLiteral("   ") + Str(lines, FName("F_AMOUNT")) + u'*' +
                       Str(lines, FName("F_OLDPRICE"));
  }
  if (refused.isEmpty()) return true;
  QString question = QStringLiteral(u"此卡不能消费以下项目:") + u'\r';
  for (const QString& r : refused) question += r + u'\r';
  question += QStringLiteral(u"是否把能消费的项目先用此卡结账,不能消费的项目自动转到另一张接待单再结账?");
  // No is the default button, and any answer other than Yes stops the caller.
  if (AppMessageBox(question, AppCaption, MB::YESNO | MB::ICONQUESTION | MB::DEFBUTTON2) != ID::YES) return false;
  // Emptied first so that a "-2" left from an earlier split cannot be taken for a line moved now.
  // The id is set again only when a line really moves.
  Context().SetSplitReceiveIDValue(QString());
  {
    TControlsOff off(lines);
    TRecNoKeeper keep(lines);
    for (lines->First(); !lines->Eof(); lines->Next())
      if (Int(lines, FName("F_ISTIME")) != 1 && !Payable(codes, Str(lines, FName("F_GoodsTypeName")))) {
        lines->Edit();
        Set(lines, FName("F_RECEIVEID"), QStringLiteral("-2"));
        lines->Post();
        Context().SetSplitReceiveIDValue(QStringLiteral("-2"));
      }
  }
  // The totals are worked out again only if at least one line went to the split reception.
  if (Context().SplitReceiveID() == QStringLiteral("-2")) Bill().Calc().CalcCheckOut(false, false);
  return true;
}

// Every line's flag is compared with the first line's. Flags "1","1" give true and true; "1","0"
// give false and false; "0","0" give true and false. A bill without lines may be checked out but
// does not count as all packages.
void TCashAssistBehavior::CheckAllConsumeIsPackAge(bool& oIsCanCheckOut, bool& oIsAllPackAge) {
  oIsCanCheckOut = true;
  oIsAllPackAge = false;
  if (!Bill().cdsConsume->Active()) return;
  TClientDataSet* clone = FillClone();
  if (clone->IsEmpty()) return;
  clone->First();
  // Each goods' flag looked up once.
  QHash<QString, QString> flags;
  // An empty flag is cached as well, so goods without a class are not looked up again for each
  // line.
  const auto flagOf = [&flags](const QString& goods) {
    auto it = flags.constFind(goods);
    if (it == flags.constEnd()) it = flags.insert(goods, PackageFlagOf(goods));
    return it.value();
  };
  const QString first = flagOf(Str(clone, FName("F_GOODSID")));
  for (; !clone->Eof(); clone->Next())
    if (flagOf(Str(clone, FName("F_GOODSID"))) != first) {
      oIsCanCheckOut = false;
      return;
    }
  oIsAllPackAge = first == QStringLiteral("1");
}

// Counts separators, not names: "" gives 0, "A" gives 1, "A|B" gives 2, and "A|" also gives 2.
int TCashAssistBehavior::CountWorkerNames(const QString& aText) {
  if (aText.isEmpty()) return 0;
  return int(aText.count(u'|')) + 1;
}

bool TCashAssistBehavior::CheckConsumeWorkerCount(TClientDataSet* acdsConsume, TClientDataSet* acdsConsumeWorker) {
  if (!ShopParameter.IsCheckConsumewokerCount) return true;
  if (!acdsConsume || !acdsConsume->Active() || !acdsConsumeWorker || !acdsConsumeWorker->Active()) return true;
  // The clone has its own cursor and filter. The caller's lines do not move, and lines hidden by
  // the caller's filter are checked too.
  TClientDataSet lines;
  lines.CloneCursor(acdsConsume, true);
  ClearFilter(&lines);
  for (lines.First(); !lines.Eof(); lines.Next()) {
    acdsConsumeWorker->SetFilter(FName("F_CONSUMEID = ") + Quoted(Str(&lines, FName("F_ID"))));
    acdsConsumeWorker->SetFiltered(true);
    // Under the filter RecordCount covers this line's technician rows alone. "A|B" with one row
    // fails, and so does an empty text with one row.
    if (CountWorkerNames(Str(&lines, FName("F_WORKERDEDUCT"))) != acdsConsumeWorker->RecordCount()) {
      acdsConsumeWorker->SetFiltered(false);
      acdsConsumeWorker->SetFilter(QString());
      return false;
    }
  }
  return true;
}

// For each line, every commission slot of its goods must have a technician row with the same line
// id and commission id. Ordinary ids are answered from a set built once; unusual ones go through
// filters of their own. At the end the slot list is positioned as if each line had been filtered
// in turn.
bool TCashAssistBehavior::CheckSaveByWorker() {
  TClientDataSet* lines = Bill().cdsConsume;
  TClientDataSet* workers = Bill().cdsConsumeWorker;
  TClientDataSet* deductSlots = CdsDSSM->cdsVGoodsDeductDetailIsSale();
  if (!lines->Active() || !deductSlots->Active()) return true;
  ClearFilter(lines);
  // With the headship ids 3,5 this reads (not F_HEADSHIPID in (3,5)). Slots and technician rows of
  // those headships are then ignored on both sides of the comparison.
  const QString heads = Context().HeadShipIDs().isEmpty() ? QString()
                                                : QStringLiteral("(not F_HEADSHIPID in (") + Context().HeadShipIDs() + QStringLiteral("))");
  const QString condition = heads.isEmpty() ? QString() : QStringLiteral(" and ") + heads;
  // The technicians and commissions outside the excluded headships are
  // filtered once; a line's own rows are then found by their ids. An id the
  // filter would read as a prefix or without letter case takes the line's
  // own filter.
  const bool exact = !workers->FilterOptions().testFlag(foCaseInsensitive) &&
                     !deductSlots->FilterOptions().testFlag(foCaseInsensitive) &&
                     IsText(deductSlots->FindField(FName("F_GOODSID")));
  // An id such as "G1*" or an empty one fails this test and is handled by the line's own filter.
  const auto plainID = [&](const QString& id) { return exact && !id.isEmpty() && !id.endsWith(u'*'); };
  const QString consumeAndDeduct = FName("F_CONSUMEID;F_GOODSDEDUCTAUTOID");
  // While shared is true, both datasets carry the headship filter alone, and commissions and pairs
  // match it.
  bool missing = false, visited = false, shared = false;
  QString lastGoods;
  int missingRecNo = 0;
  // The (line, commission) pairs of the filtered technicians, when both ids
  // are texts.
  QSet<std::pair<QString, QString>> pairs;
  bool indexed = false, slotIsNumber = false;
  // The filtered commissions in their order: goods id and commission id.
  std::vector<std::pair<QString, QString>> commissions;
  {
    TControlsOff off(lines);
    TRecNoKeeper keep(lines);
    const auto shareFilters = [&] {
      if (shared) return;
      if (workers->Active()) {
        // Ends a pending edit before the filter changes, because the rows are read directly
        // afterwards.
        workers->CheckBrowseMode();
        SetFilterOn(workers, heads);
      }
      SetFilterOn(deductSlots, heads);
      shared = true;
      commissions.clear();
      const TField* goodsField = deductSlots->FindField(FName("F_GOODSID"));
      const TField* autoField = deductSlots->FindField(FName("F_AUTOID"));
      // The order of the slots must be kept, since the position of a missing one is later counted
      // from it.
      for (deductSlots->First(); !deductSlots->Eof(); deductSlots->Next())
        if (goodsField && !goodsField->IsNull())
          commissions.emplace_back(goodsField->AsString(),
                                   autoField && !autoField->IsNull() ? autoField->AsString() : QString());
      pairs.clear();
      const TField* line = workers->Active() ? workers->FindField(FName("F_CONSUMEID")) : nullptr;
      const TField* slot = workers->Active() ? workers->FindField(FName("F_GOODSDEDUCTAUTOID")) : nullptr;
      slotIsNumber = IsWholeNumber(slot);
      indexed = IsText(line) && (IsText(slot) || slotIsNumber);
      if (!indexed) return;
      // Rows are read by index, so the cursor stays put. Rows without a line id or commission id
      // cannot satisfy a slot and are left out.
      for (int row = 0, n = workers->RecordCount(); row < n; ++row) {
        const Variant l = workers->ValueAt(row, line->Index()), c = workers->ValueAt(row, slot->Index());
        if (l.isEmptyOrNull() || c.isEmptyOrNull()) continue;
        pairs.insert({l.toString(), slotIsNumber ? QString::number(c.toInt64()) : c.toString()});
      }
    };
    // The commission id as the technicians' column holds it; empty when only
    // the look-up can tell.
    const auto slotKey = [&](const QString& commission) {
      // Number columns are compared in one spelling: commission "007" becomes "7" and matches a
      // stored 7. A text like "A1" gives an empty key, which sends the caller to Locate.
      if (!slotIsNumber) return commission;
      bool ok = false;
      const qlonglong n = commission.toLongLong(&ok);
      return ok ? QString::number(n) : QString();
    };
    for (lines->First(); !lines->Eof() && !missing; lines->Next()) {
      const QString id = Str(lines, FName("F_ID"));
      const QString goods = Str(lines, FName("F_GoodsID"));
      visited = true;
      lastGoods = goods;
      if (!plainID(id) || !plainID(goods)) {
        // The line's own filters replace the shared ones, so the next ordinary line has to set
        // them up and read the lists again.
        shared = false;
        if (workers->Active()) SetFilterOn(workers, FName("F_CONSUMEID = ") + Quoted(id) + condition);
        SetFilterOn(deductSlots, FName("F_GOODSID = ") + Quoted(goods) + condition);
        for (deductSlots->First(); !deductSlots->Eof(); deductSlots->Next()) {
          const bool found = workers->Active() &&
                             workers->Locate(FName("F_GOODSDEDUCTAUTOID"), Variant(Str(deductSlots, FName("F_AUTOID"))));
          if (!found) {
            missing = true;
            missingRecNo = deductSlots->RecNo();
            break;
          }
        }
        continue;
      }
      shareFilters();
      int recNo = 0;
      for (const auto& [slotGoods, commission] : commissions) {
        if (slotGoods != goods) continue;
        // Counts only slots of this goods, which makes it the record number under the goods' own
        // filter. With slots G1/a, G2/b, G1/c and c missing for G1, the result is 2, not 3.
        ++recNo;
        const QString key = indexed ? slotKey(commission) : QString();
        // Closed technician rows satisfy nothing, so a single slot is then enough to fail the
        // check.
        const bool found = workers->Active() && (!key.isEmpty() ? pairs.contains({id, key})
                                                                : workers->Locate(consumeAndDeduct, {Variant(id), Variant(commission)}));
        if (!found) {
          missing = true;
          missingRecNo = recNo;
          break;
        }
      }
    }
  }
  // The commissions are left as the last line's filter leaves them.
  if (visited) {
    SetFilterOn(deductSlots, FName("F_GOODSID = ") + Quoted(lastGoods) + condition);
    if (missing) {
      // After a failure the slot list stands on the commission that has no technician, where its
      // fields can be read.
      deductSlots->SetRecNo(missingRecNo);
    } else {
      // Stepping past the last record sets Eof, the state a completed walk would leave.
      deductSlots->Last();
      deductSlots->Next();
    }
  }
  if (workers->Active()) {
    ClearFilter(workers);
    if (visited) workers->First();
  }
  return !missing;
}

// A line not yet saved passes both tests. For a saved line, aGoodsID matters only for the
// exception to the permission; the package test reads the goods of the current line.
bool TCashAssistBehavior::CheckIsCanModifyConsume(const QString& aGoodsID) {
  TClientDataSet* lines = Bill().cdsConsume;
  const bool inserted = HasRow(lines) && lines->UpdateStatus() == usInserted;
  if (!inserted && !HasPopedomIn(UserPopedom, 185) && !SharedRoutines::IsInCommaList(ShopParameter.DefaultQueueGoodsId, aGoodsID)) {
    AppInfo(QStringLiteral(u"对不起，您没有该权限！"));
    return false;
  }
  if (inserted) return true;
  TClientDataSet* goods = CdsDSSM->cdsVGoods();
  const Variant package =
      goods->Active() ? goods->Lookup(FName("F_ID"), Variant(Str(lines, FName("F_GOODSID"))), FName("F_ISPACKAGE")) : Variant();
  // Only an explicit 1 blocks the change; a closed goods list, an unknown goods or an empty flag
  // lets it through.
  if (!package.isEmptyOrNull() && package.toInt() == 1) {
    AppInfo(QStringLiteral(u"套票项目不能修改"));
    return false;
  }
  return true;
}

bool TCashAssistBehavior::CheckIsRoomCheckout() {
  TClientDataSet* receive = Bill().cdsReceive;
  if (!receive->Active()) return false;
  // An active filter is remembered and emptied, so that receptions it hides are searched for a
  // room too.
  const QString filter = receive->Filtered() ? receive->Filter() : QString();
  if (receive->Filtered()) receive->SetFilter(QString());
  bool found = false;
  {
    // The keeper's scope closes before the filter returns, because the record number it holds was
    // taken without the filter.
    TRecNoKeeper keep(receive);
    for (receive->First(); !receive->Eof() && !found; receive->Next())
      found = !Str(receive, FName("F_ROOMID")).isEmpty();
  }
  if (!filter.isEmpty()) {
    receive->SetFilter(filter);
    receive->SetFiltered(true);
  }
  return found;
}

void TCashAssistBehavior::CheckMemoRandum() {
  TClientDataSet* receive = Bill().cdsReceive;
  if (!receive->Active()) return;
  QStringList memos;
  {
    // The filter is left in place, so only the receptions it shows contribute. Their memos are
    // joined into one box, each as "房间[A1]: text".
    TRecNoKeeper keep(receive);
    for (receive->First(); !receive->Eof(); receive->Next())
      if (const QString memo = Str(receive, FName("F_MEMORANDUM")); !memo.isEmpty())
        memos << QStringLiteral(u"房间[") + Str(receive, FName("F_ROOMSHOWID")) + QStringLiteral("]: ") + memo;
  }
  if (!memos.isEmpty()) AppMessageBox(memos.join(QStringLiteral("\r\n")), MemoCaption, MB::OK);
}

// The reference lets callers set the text as well as read it, and the value lasts until the
// program ends.
QString& TCashAssistBehavior::CustomerAdvertText() {
  static QString text;
  return text;
}

bool TCashAssistBehavior::CheckClientISBirthday(const QString& aClientID, QString& oBirthdayMsg) {
  oBirthdayMsg.clear();
  TClientDataSet* list = CdsDSSM->cdsClientBirthday();
  // The list is fetched only while it is closed; later calls reuse what is loaded.
  if (!list->Active()) {
    TOnlineMemberService* online =
        ShopParameter.EnableOnlineMemberService ? &RequireService<TOnlineMemberService>() : nullptr;
    const QDate today = checkout::Now().toQDate();
    // Both keys are month and day in two digits each: 5 March gives "0305", and day 15 of lunar
    // month 1 gives "0115".
    const QString solar = today.toString(QStringLiteral("MMdd"));
    const TLunarDate lunar = LunarDateOf(today);
    const QString lunarKey = QStringLiteral("%1%2").arg(lunar.Month, 2, 10, QLatin1Char('0')).arg(lunar.Day, 2, 10, QLatin1Char('0'));
    if (online) {
      list->SetData(online->GetBirthdayAwoke(solar, lunarKey));
    } else {
      TClientRuleClient members;
      list->SetData(members.GetVBirthDayAwoke(solar, solar, lunarKey, lunarKey, Quoted(CurrentShopID)));
    }
  }
  bool result = false;
  QString text;
  // A member found in the list is greeted alone and makes the result true. Otherwise the text
  // names everyone in the list and the result stays false.
  if (!aClientID.isEmpty() && list->Locate(FName("F_ID"), Variant(aClientID))) {
    text = Str(list, FName("F_NAME"));
    result = true;
  } else {
    text = JoinBirthdayNames(list);
  }
  // Without a name there is no greeting, so the pattern is not used with an empty %s.
  if (!text.isEmpty()) {
    TAppInfo info;
    QString pattern = info.ClientBirthdayInfo();
    text = pattern.replace(QStringLiteral("%s"), text);
  }
  // The advertisement goes in front only when the member was not found in the birthday list. It is
  // also shown when nobody has a birthday.
  if (!result && !CustomerAdvertText().isEmpty()) text = CustomerAdvertText() + QStringLiteral("   ") + text;
  oBirthdayMsg = text;
  return result;
}

bool TCashAssistBehavior::CheckClientOpenIDNew(const QString& aClientId, TClientDataSet* cdsClient) {
  // Locate leaves cdsClient on the member it found, so the caller's cursor may have moved
  // afterwards.
  if (!cdsClient || !cdsClient->Active() || !cdsClient->Locate(FName("F_ID"), Variant(aClientId))) return false;
  return !Str(cdsClient, FName("F_OPENID")).isEmpty();
}
