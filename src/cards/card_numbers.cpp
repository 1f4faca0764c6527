/*
 * Builds a batch of card numbers from text fields and writes them one by one to blank cards.
 * CardNumberRun makes the list, and CreateCardNumbers keeps it in FCardList and puts FWriteIndex
 * back to 1. AutoWriteNextCard then handles one card per call through the reader passed in. The
 * index is the only progress kept between ticks, so a tick that fails leaves the same number for
 * the next one.
 */
#include "cards/card_numbers.h"

#include "cards/icard_reader.h"

QString CardNumberRun(const TCardNumberBatch& aBatch, QStringList& oNumbers,
                      const std::function<bool(const QString&)>& aLeaveOut) {
  oNumbers.clear();
  const QString digitText = aBatch.Digit.trimmed(), amountText = aBatch.Amount.trimmed();
  const QString startText = aBatch.Start.trimmed(), prefix = aBatch.Prefix.trimmed();
  if (digitText.isEmpty() || amountText.isEmpty() || startText.isEmpty())
    return QStringLiteral(u"起始编号、卡号长度和数量不能为空!");
  // Text that is no number reads as 0, so the prefix check below refuses it with the length
  // message.
  const int digit = digitText.toInt();
  if (prefix.size() >= digit) return QStringLiteral(u"卡号长度必须比前缀位数大！");
  QStringList skipDigits, endings;
  for (const QString& n : {aBatch.Number1, aBatch.Number2})
    if (!n.trimmed().isEmpty()) skipDigits << n.trimmed();
  for (const QString& m : {aBatch.Mantissa1, aBatch.Mantissa2, aBatch.Mantissa3})
    if (!m.trimmed().isEmpty()) endings << m.trimmed();
  for (const QString& n : skipDigits)
    if (prefix.contains(n)) return QStringLiteral(u"前缀中不能有跳过的数！");
  const int d = digit - int(prefix.size());
  // 10^18 still fits a qint64 and 10^19 does not, so limit can be built for at most 18 free
  // digits.
  if (d > 18) return QStringLiteral(u"此卡号长度内的可用卡号数量不足！请检查！");
  qint64 limit = 1;
  for (int i = 0; i < d; ++i) limit *= 10;
  const qint64 first = startText.toLongLong();
  qint64 target = amountText.toLongLong();
  // With prefix 8, length 4, start 3, amount 2 and skipped digit 4: 8003 is kept, 8004 raises
  // target to 3, and 8005 completes the two numbers.
  for (qint64 s = first; s < first + target; ++s) {
    if (s >= limit) return QStringLiteral(u"此卡号长度内的可用卡号数量不足！请检查！");
    const QString number = prefix + QString::number(s).rightJustified(d, u'0');
    bool skip = false;
    for (const QString& n : skipDigits) skip = skip || number.contains(n);
    for (const QString& m : endings) skip = skip || number.endsWith(m);
    if (skip) {
      ++target;
      continue;
    }
    if (aLeaveOut && aLeaveOut(number)) continue;
    oNumbers << number;
  }
  return QString();
}

QString TCardBatchWriter::CreateCardNumbers(const TCardNumberBatch& aBatch) {
  const QString failure = CardNumberRun(aBatch, FCardList);
  if (!failure.isEmpty()) return failure;
  FWriteIndex = 1;
  if (!FCardList.isEmpty()) {
    FLabel = FCardList.first();
    FLabelShown = true;
  }
  return QString();
}

bool IsBlankCardText(const QString& aText) {
  const QString t = aText.trimmed();
  return t.isEmpty() || t == QString(10, QChar(0xF8F5));
}

bool TCardBatchWriter::AutoWriteNextCard(TICardReader& aReader) {
  FLabelShown = true;
  if (FWriteIndex > FCardList.size()) {
    FLabel = QStringLiteral(u"本轮写卡结束");
    return false;
  }
  const QString n = FCardList.at(FWriteIndex - 1);
  FLabel = n;
  QString text;
  if (!aReader.ReadAsciiData(text)) {
    FLabel = QStringLiteral(u"未找到卡:") + n;
    return true;
  }
  if (!IsBlankCardText(text)) {
    FLabel = (text.trimmed() != n ? QStringLiteral(u"卡号不一致:") : QStringLiteral(u"同一卡号:")) + n;
    return true;
  }
  if (!aReader.WriteAsciiData(n)) {
    FLabel = QStringLiteral(u"写卡失败:") + n;
    return true;
  }
  // The card is read again, and the index moves on only when the trimmed text equals the number
  // written.
  if (aReader.ReadAsciiData(text)) {
    if (text.trimmed() == n) {
      FLabel = QStringLiteral(u"写卡成功:") + n;
      ++FWriteIndex;
    } else {
      FLabel = QStringLiteral(u"写卡失败:") + n;
    }
  }
  return true;
}
