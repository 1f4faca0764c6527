/*
 * Turns plain values into the texts of the selection summary, the consumption grid's filter and
 * the state name in a menu caption. The functions share only constants, keep no state between
 * calls and read no dataset, so a result depends on the arguments alone. The caller has to supply
 * lines already grouped by bill and filter fragments already in filter syntax, since neither is
 * sorted, quoted or checked here.
 */
#include "roomboard/room_menu_texts.h"

namespace {

// The summary's line break: line feed, then carriage return.
const QString LineBreak = QStringLiteral("\n\r");
const QString SummaryHeader = QStringLiteral(" 房间   手牌   项目        员工     单价 ");

QString Padded(const QString& text, int width) { return text.leftJustified(width, u' '); }

}  // namespace

// Walks the lines once and opens a new block whenever the bill id changes; a bill whose lines are
// not adjacent would therefore appear as several blocks. With nothing selected the hint is empty
// and the caption holds only its labels and a zero total.
TSelectionSummary SelectionSummary(const std::vector<TSummaryLine>& lines, bool selected, const QString& seat) {
  TSelectionSummary s;
  QString description;
  Currency sum;
  int count = 0;
  QString hint;
  if (selected) {
    QString bill;
    for (size_t i = 0; i < lines.size(); ++i) {
      const TSummaryLine& l = lines[i];
      if (i == 0) {
        hint = QStringLiteral("【") + l.ReceiveID + QStringLiteral("】:") + l.ReceiveRemark + LineBreak + SummaryHeader;
        bill = l.ReceiveID;
      }
      hint += LineBreak;
      // Closes the block of the former bill before the new one starts. Lines A 100, A 50, B 30
      // print count 2 and 150 here when B arrives, then count from zero again. The first line
      // never enters, as it has just set bill itself.
      if (l.ReceiveID != bill) {
        hint += QStringLiteral("数量：") + QString::number(count) + QStringLiteral("  消费总额:") + sum.toString() +
                LineBreak + QStringLiteral("-------------------------------") + LineBreak + QStringLiteral("【") +
                l.ReceiveID + QStringLiteral("】") + l.ReceiveRemark + LineBreak + SummaryHeader + LineBreak;
        bill = l.ReceiveID;
        count = 0;
        sum = Currency();
      }
      // Padding fills short texts but cuts nothing: "A12" gets four blanks to reach 7, while a
      // longer number pushes the later columns to the right.
      hint += Padded(l.RoomShowID, 7) + Padded(l.HandBrandShowID, 7) +
              (l.GoodsName.isEmpty() ? QString(10, u' ') : l.GoodsName) + Padded(l.WorkStr, 9) + l.Sum.toString();
      ++count;
      sum += l.Sum;
      if (!l.RoomShowID.isEmpty()) description += QStringLiteral(" 房间：") + l.RoomShowID;
      if (!l.HandBrandShowID.isEmpty()) description += QStringLiteral(" 手牌：") + l.HandBrandShowID;
      description += QStringLiteral(" ") + l.GoodsName;
      if (!l.WorkStr.isEmpty()) description += QStringLiteral(" 员工：") + l.WorkStr;
    }
    // The loop writes totals only at a change of bill, so those of the last bill are added here.
    if (!lines.empty())
      hint += LineBreak + QStringLiteral("数量：") + QString::number(count) + QStringLiteral("   消费总额:") + sum.toString();
    if (!seat.isEmpty()) hint += LineBreak + QStringLiteral("当前位置 : ") + seat;
  }
  s.Hint = hint;
  s.Caption = QStringLiteral("备忘:") + (selected && !lines.empty() ? lines.front().ReceiveRemark : QString()) +
              QStringLiteral("     总额：") + sum.toString() + QStringLiteral(" ") + description;
  return s;
}

// Collects the conditions that apply and joins them with "and". LateBefore and MinisterHeadShipIds
// are pasted in as they come, the first between quotes, the second as a ready list inside
// "in(...)".
QString ConsumeGridFilter(const TConsumeGridFilterInput& in) {
  QStringList parts;
  if (!in.Selection.isEmpty()) parts << in.Selection;
  const QString wait = QStringLiteral("(F_WORKERID in ('男', '女','随意')or (F_ISNAMED = 1 and F_USERID = '沐铃匣1'))");
  const QString late = QStringLiteral("((not F_WORKERID in ('男', '女','随意')) and F_STARTDATETIME is null and "
                                      "F_ENTERDATETIME < '") +
                       in.LateBefore + QStringLiteral("')");
  // Both ticks widen the choice to waiting or late lines. The outer brackets are needed because
  // "and" binds tighter than "or": without them the selection would restrict only the waiting
  // half.
  if (in.OnlyWait && in.OnlyOverTime)
    parts << QStringLiteral("(") + wait + QStringLiteral(" or ") + late + QStringLiteral(")");
  else if (in.OnlyWait)
    parts << wait;
  else if (in.OnlyOverTime)
    parts << late;
  if (in.FilterMinister) parts << QStringLiteral(" not F_HEADSHIPID in(") + in.MinisterHeadShipIds + QStringLiteral(")");
  const QString filter = parts.join(QStringLiteral(" and "));
  // No condition at all becomes one that is true for every row, so the caller gets a usable filter
  // text in each case.
  return filter.isEmpty() ? QStringLiteral("1=1") : filter;
}

QString StatePlusNameOfCaption(const QString& caption) {
  const int open = caption.indexOf(u'[');
  if (open < 0) return QString();
  const int close = caption.indexOf(u']', open + 1);
  if (close < 0) return QString();
  // For "设为[维修]" open is 2 and close is 5, so two characters from position 3 are taken. "设为[]"
  // gives an empty name, just like a caption without brackets.
  return caption.mid(open + 1, close - open - 1);
}
