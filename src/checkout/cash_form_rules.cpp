/*
 * Turns plain facts about the bill, its lines and the operator's rights into filter texts,
 * captions, commands, refusal texts, colours and enabled flags. The results are returned by value,
 * and the caller applies them. Rights come in through callbacks, so the rules hold no state of
 * their own between calls. Order matters throughout: in the edit checks the first refusal wins,
 * while in LineCellColours and CommandState a later step overrides what an earlier one set.
 */
#include "checkout/cash_form_rules.h"

#include "checkout/cash_assist_behavior.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "serverlink/dssm_fields.h"

namespace {

// Letters a to z upper-cased, every other character as it is.
QString AsciiUpper(const QString& t) {
  QString r = t;
  for (QChar& c : r)
    if (c >= u'a' && c <= u'z') c = QChar(c.unicode() - 32);
  return r;
}

// The percent signs on both sides make the text match anywhere in the field.
QString Like(const QString& field, const QString& text) {
  return field + QStringLiteral(" like ") + QuotedFilterText(u'%' + text + u'%');
}

}  // namespace

QString GoodsTypeCondition(const QStringList& aCheckedNames) {
  QStringList terms;
  for (const QString& name : aCheckedNames) terms << QStringLiteral("F_GoodsType1Name=") + QuotedFilterText(name);
  return terms.join(QStringLiteral(" or "));
}

QString GoodsFilterText(const QString& aTyped, const QString& aTypeCondition) {
  // Typing ab gives F_ShowID like '%ab%' or F_Name like '%ab%' or F_NameABC like '%AB%'; the
  // upper-casing applies to the last field alone.
  QString text;
  if (!aTyped.isEmpty())
    text = Like(QStringLiteral("F_ShowID"), aTyped) + QStringLiteral(" or ") + Like(QStringLiteral("F_Name"), aTyped) +
           QStringLiteral(" or ") + Like(QStringLiteral("F_NameABC"), AsciiUpper(aTyped));
  // Both parts can be chains of "or", and "and" binds tighter. Without the parentheses the class
  // condition would restrict just the last typed term.
  if (!text.isEmpty() && !aTypeCondition.isEmpty())
    return u'(' + text + QStringLiteral(") and (") + aTypeCondition + u')';
  if (!text.isEmpty()) return text;
  if (!aTypeCondition.isEmpty()) return aTypeCondition;
  return QStringLiteral("1=1");
}

QString TimeGoodsFilterText(const QString& aTyped) {
  return Like(QStringLiteral("F_GOODSID"), aTyped) + QStringLiteral(" or ") + Like(QStringLiteral("F_GOODSName"), aTyped) +
         QStringLiteral(" or ") + Like(QStringLiteral("F_GOODSABC"), AsciiUpper(aTyped));
}

QString HangText(TClientDataSet* aHangRows) {
  QString text;
  if (!aHangRows || !aHangRows->Active()) return text;
  TClientDataSet rows;
  // The walk runs on a cloned cursor, so the caller's dataset keeps its current row.
  rows.CloneCursor(aHangRows, true);
  for (rows.First(); !rows.Eof(); rows.Next()) {
    if (FieldText(&rows, QStringLiteral("F_ISCANCELED")) != u"0") continue;
    // HangCaption recognises an old hang caption by this same leading mark, so the two texts must
    // change together.
    text += QStringLiteral(u"|挂-") + FieldText(&rows, QStringLiteral("F_WORKER")) + u'-' +
            FieldText(&rows, QStringLiteral("F_REASON"));
  }
  return text;
}

QString HangCaption(const QString& aHangText, const QString& aCurrent) {
  // The two blanks are part of the prefix tested below, so a caption that continues in another way
  // is left as it is.
  const QString hung = CashFormCaption + QStringLiteral("  ");
  if (!aHangText.isEmpty()) return hung + aHangText;
  // The hang text of a bill shown before does not stay on this one.
  return aCurrent.startsWith(hung + QStringLiteral(u"|挂-")) ? CashFormCaption : aCurrent;
}

TGoodsCommand ParseGoodsCommand(const QString& aText, bool aCommandsOn) {
  // Just a single character can be a command: "4" starts a checkout, while "45" stays a goods
  // entry.
  if (!aCommandsOn || aText.size() != 1) return TGoodsCommand::None;
  switch (aText.at(0).toUpper().unicode()) {
    case u'A': return TGoodsCommand::CheckOutOther;
    case u'E': return TGoodsCommand::Start;
    case u'F': return TGoodsCommand::EndConsume;
    case u'G': return TGoodsCommand::Present;
    case u'H': return TGoodsCommand::Storage;
    case u'P': return TGoodsCommand::Print;
    case u'4': return TGoodsCommand::CheckOut;
    case u'5': return TGoodsCommand::CheckOutByVIP;
    case u'6': return TGoodsCommand::Save;
    case u'7': return TGoodsCommand::JoinCheckOut;
    case u'8': return TGoodsCommand::ReadCard;
    case u'9': return TGoodsCommand::Load;
    case u'0': return TGoodsCommand::Change;
    case u'+': return TGoodsCommand::Amount;
    case u'*': return TGoodsCommand::Price;
    case u'-': return TGoodsCommand::Delete;
    case u'/': return TGoodsCommand::InputWorker;
    default: return TGoodsCommand::None;
  }
}

bool IsLineCommand(TGoodsCommand c) {
  return c == TGoodsCommand::Amount || c == TGoodsCommand::Price || c == TGoodsCommand::Delete ||
         c == TGoodsCommand::InputWorker;
}

QString GoodsCommandHelpText() {
  // The keys are written out by hand here; a key changed in ParseGoodsCommand needs the same
  // change in this text.
  return QStringLiteral(
      u"您可以输入以下命令并按回车提高您的操作速度:\r4:现金结帐\r5:储值卡结帐\r6:保存接待单\r7:多单合并结帐\r8:会员刷卡\r"
      u"9:取得接待单\r0:修改接待单信息\rA:其它方式结帐\rE:项目开始或加钟(设置项目开始时间为当前时间)\r"
      u"F:完成项目(设置项目完成时间为当前时间)\rG:设置或取消项目为赠送\rH:设置或取消项目是否计算库存\rP:打印结帐单\r"
      u"/:修改或录入员工信息\r*:修改单价\r+:修改数量\r-:删除项目\r");
}

QString PriorLineText(const QString& aGoodsName) {
  return QStringLiteral(u"【项目:") + aGoodsName + QStringLiteral(u"】已经预结！不能进行修改。");
}

namespace {
// An unset callback counts as a right not held, since calling an empty std::function would throw.
bool Has(const TEditRights& r, int n) { return r.Has && r.Has(n); }
bool Grant(const TEditRights& r, int n, const QString& from, const QString& summary) {
  return r.Grant && r.Grant(n, from, summary);
}
// A timed goods' price is fixed, except on the hand-tag minimum line while
// the minimum is in use.
bool TimedPriceRefused(const TLineEditFacts& l) {
  // With HandBrandIsLeast 1 a timed minimum line may be repriced; with 0 the same line is refused,
  // as is a timed line that is not the minimum line.
  return (l.HandBrandIsLeast == 0 || !l.IsMinimumLine) && l.IsTimedGoods;
}
}  // namespace

QString CheckAmountEdit(const TLineEditFacts& l, const Currency& v, const TEditRights& r) {
  if (l.IsPrior) return PriorLineText(l.GoodsName);
  if (l.IsOnlineDestine) return QStringLiteral(u"在线预约项目不能进行修改");
  // Right 163 is asked for saved lines alone, so a newly inserted line can be changed without it.
  if (l.IsSaved && !Has(r, 163)) return QStringLiteral(u"您无权限修改消费项目的数量！");
  if (v < Currency(0)) {
    // Grant runs only when right 295 is not held. A package line is still refused after either one
    // succeeds.
    if (!Has(r, 295) && !Grant(r, 295, QStringLiteral(u"可改负数量"), QStringLiteral(u"改数量操作")))
      return QStringLiteral(u"您没有权限进行改负数量操作!");
    if (l.IsPackage) return QStringLiteral(u"套票项目不允许进行改负数量操作!");
  }
  // The limit is inclusive: 10000 passes.
  if (v > Currency(10000)) return QStringLiteral(u"数量不能大于一万!");
  return {};
}

QString CheckPriceEdit(const TLineEditFacts& l, const TEditRights& r) {
  if (l.IsPrior) return PriorLineText(l.GoodsName);
  if (l.IsSaved && !Has(r, 67)) return QStringLiteral(u"您无权限修改消费项目的单价！");
  // This applies to new lines as well, since it does not look at IsSaved or at right 67.
  if (TimedPriceRefused(l)) return QStringLiteral(u"您不能修改计时消费项目单价！");
  return {};
}

QString CheckGoodsEdit(const TLineEditFacts& l) {
  if (l.IsPrior) return PriorLineText(l.GoodsName);
  return {};
}

TCellColours LineCellColours(const TLineColourFacts& l) {
  constexpr int Red = 0x0000FF, White = 0xFFFFFF;
  TCellColours c;
  // This compares text, not numbers: "-5" sorts before "0" because the minus sign has the lower
  // character code, and an empty ID sorts before it too.
  if (l.ID.compare(QStringLiteral("0")) < 0)
    c.Background = 0xC0DCC0;
  else if (!l.NotStartIsFreedGoodType.isEmpty() && SharedRoutines::IsInCommaList(l.NotStartIsFreedGoodType, l.GoodsType1ID) &&
           !l.HasStart && !l.HasEnd)
    c.Background = 0x0080FF;
  const Currency money = l.TicketMoney.value_or(Currency(0));
  // Returning here gives the merge highlight precedence over the prior, card, return and rebate
  // colours below.
  if (l.MergeShowing && l.OfCurrentReceive) {
    c.Background = 0xD78E61;
    if (l.IsTicketColumn && money > Currency(0)) c = {Red, White};
    return c;
  }
  if (l.IsPrior) {
    c.Background = 0x808080;
  } else if (l.IsTime) {
    // A counted-use line leaves here without return or ticket colours. One that is also prior took
    // the branch above and goes on to them.
    return c;
  } else if (!l.CardTypeCanGoodsType.isEmpty()) {
    const QString code = TCashAssistBehavior::GoodsTypeCode(l.GoodsTypeName);
    // The empty code is tested first because contains would report an empty text as found.
    if (code.isEmpty() || !l.CardTypeCanGoodsType.contains(code)) c.Background = 0x00008B;
  }
  // Replaces the background and the text colour together, so a grey or dark red set above is lost.
  if (l.IsReturn) c = {0xE1E4FF, 0xFF0000};
  if (l.IsTicketColumn) {
    // A missing rebate counts as 100 and colours nothing; 80 gives the purple cell, and ticket
    // money above zero then overrides it with red.
    if (l.TicketRebate.value_or(Currency(100)) < Currency(100)) c = {0x800080, White};
    if (money > Currency(0)) c = {Red, White};
  }
  return c;
}

TCommandState CommandState(const TBillRightsFacts& b, const std::function<bool(int)>& aHas) {
  auto has = [&](int n) { return aHas && aHas(n); };
  TCommandState s;
  // 1: the plain rights.
  s.Save = s.CheckOut = s.CheckOutByVIPCard = s.CheckoutByBank = s.CheckOutOther = s.JoinCheckOut = has(4);
  s.Credit = has(156);
  s.Print = has(89);
  s.PrintPages = has(20);
  s.Goods = s.Grid = has(33);
  s.CancelStart = has(195);
  s.Present = has(162);
  s.ReceiveBrowse = has(3);
  s.ClientFind = has(6);
  s.ClientAdd = has(7);
  s.RoomState = has(27);
  // 2, 3 (and 7): a new bill needs right 4, a saved one 4 or 33.
  auto bySave = [&](bool base) {
    // Replaces the plain rights set above: beyond base, the checkouts here also need right 34,
    // credit 156 as well, and the other pay types 80.
    s.Save = base;
    s.CheckOut = s.CheckOutByVIPCard = s.CheckoutByBank = s.JoinCheckOut = base && has(34);
    s.Credit = base && has(34) && has(156);
    s.CheckOutOther = base && has(34) && has(80);
  };
  // With rights 33 and 34 but not 4, a new bill leaves Save and CheckOut off, while a saved one
  // turns both on.
  const bool saveBase = b.IsInserted ? has(4) : (has(4) || has(33));
  // Without a reception row the plain rights stand, so right 34 is not asked for.
  if (b.HasRow) bySave(saveBase);
  if (b.IsCheckedOut) {
    // 4: a checked-out bill.
    s.Goods = s.CheckOut = s.CheckOutByVIPCard = s.CheckoutByBank = s.CheckOutOther = false;
    s.ReadCard = s.Change = s.DestineID = s.JoinCheckOut = s.Credit = s.MicroPay = false;
    s.LineMenu = false;
    // Right 119 alone decides Save on a checked-out bill, whatever the earlier steps gave.
    s.Save = has(119);
    s.GoodsEdit = s.PriceEdit = s.AmountEdit = s.TicketEdit = false;
  } else {
    // 5.
    s.ReadCard = has(255);
    s.Change = s.DestineID = true;
    s.LineMenu = true;
    // Provisional: the last step narrows it by rights when the bill has a row.
    s.JoinCheckOut = true;
    s.PriceEdit = has(67);
    s.AmountEdit = has(163);
    // 6: a prior-checked-out bill.
    if (b.IsPriorCheckedOut) {
      s.PriorPanel = true;
      s.MemberPanel = false;
      // These go off whatever rights are held; Save keeps its value from the steps above.
      s.CheckOut = s.CheckOutByVIPCard = s.Credit = s.CheckOutOther = s.JoinCheckOut = false;
      s.DestineID = false;
      if (!b.IsUseRURMode) s.PrintCardBox = false;
      s.TicketEdit = false;
    } else {
      s.PriorPanel = false;
      s.MemberPanel = true;
      s.DestineID = true;
    }
  }
  // 7.
  if (s.JoinCheckOut && b.HasRow) s.JoinCheckOut = saveBase && has(34);
  return s;
}
