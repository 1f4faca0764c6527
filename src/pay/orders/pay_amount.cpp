/*
 * Converts yuan text to whole fen in integer arithmetic and supplies a shared reply text.
 */
#include "pay/orders/pay_amount.h"

#include <exception>

#include "platform/currency.h"

QString PayFenText(const QString& aYuan) {
  Currency yuan;
  try {
    yuan = Currency::parse(aYuan.trimmed().isEmpty() ? QStringLiteral("0") : aYuan.trimmed());
  } catch (const std::exception&) {
    return QStringLiteral("0");
  }
  const int64_t raw = yuan.raw();  // ten-thousandths
  const bool negative = raw < 0;
  const int64_t a = negative ? -raw : raw;
  int64_t fen = a / 100;
  const int64_t rest = a % 100;
  // 0.125 is raw 1250: fen 12, rest 50, even, so 12; 0.135 gives 13, odd, so 14. The sign returns
  // afterwards.
  if (rest > 50 || (rest == 50 && fen % 2 == 1)) ++fen;
  return QString::number(negative ? -fen : fen);
}

QString PayEmptyReplyText() { return QStringLiteral(u"返回数据为空,服务器可能处理升级状态,请稍后重试."); }
