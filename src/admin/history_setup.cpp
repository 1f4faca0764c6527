#include "admin/history_setup.h"

QString ClearKindNoteWord(TClearKind aKind) {
  switch (aKind) {
    case TClearKind::Attemper: return QStringLiteral(u"调拨单");
    case TClearKind::Destine: return QStringLiteral(u"预定");
    case TClearKind::Gathering: return QStringLiteral(u"收银");
    case TClearKind::Integral: return QStringLiteral(u"会员积分");
    case TClearKind::Supplement: return QStringLiteral(u"充值");
    case TClearKind::Attendance: return QStringLiteral(u"考勤");
    case TClearKind::StopCard: return QStringLiteral(u"停卡记录");
    case TClearKind::IntegralChange: return QStringLiteral(u"税分兑换");
    case TClearKind::MemberCost: return QStringLiteral(u"次卡消费");
    case TClearKind::SupplementAmount: return QStringLiteral(u"次卡购买");
    case TClearKind::ConsumeByTime: return QStringLiteral(u"按次消费");
    case TClearKind::StockIn: return QStringLiteral(u"入库单");
    case TClearKind::TakeOut: return QStringLiteral(u"出库单");
    case TClearKind::Adjust: return QStringLiteral(u"调整单");
    case TClearKind::CardChangeData: return QStringLiteral(u"转卡|换卡");
    case TClearKind::Arrearage: return QStringLiteral(u"欠还款");
  }
  return QString();
}

QString ClearHistoryNote(const TClearChoice& aChoice) {
  QString note;
  if (aChoice.All) {
    note = QStringLiteral(u"所有数据");
  } else {
    if (aChoice.History) note += QStringLiteral(u"\\历史数据");
    // The boxes in the window's order of creation.
    using K = TClearKind;
    for (K k : {K::Destine, K::Supplement, K::Attendance, K::IntegralChange, K::MemberCost, K::SupplementAmount,
                K::StockIn, K::TakeOut, K::Adjust, K::ConsumeByTime, K::Attemper, K::CardChangeData, K::Arrearage,
                K::Gathering, K::Integral, K::StopCard}) {
      if (!aChoice[k]) continue;
      note += u'\\';
      if (k == K::Gathering) note += aChoice.GatheringType == 0 ? QStringLiteral(u"所有") : QStringLiteral(u"非会员");
      note += ClearKindNoteWord(k);
    }
  }
  if (note.isEmpty()) return note;
  if (!aChoice.MemberID.isEmpty()) note = QStringLiteral(u"会员【") + aChoice.MemberID + QStringLiteral(u"】") + note;
  return QStringLiteral(u"清空") + note;
}
