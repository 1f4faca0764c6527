/*
 * Matches a payment statement with the local journal by order number and writes the differences as
 * one text. ReadMicroPayStatement turns sheet rows into lines; ReconcileMicroPay looks them up in
 * both directions, then compares state, company and amount for the pairs it finds, marking the
 * statement lines as it goes. The remaining functions name and encode the report and format a
 * refund's number and amount.
 */
#include "online/micro_pay_journal.h"

#include <QHash>
#include <QSet>

#include "platform/gbk.h"

namespace online {

namespace {

// A row may end before its last columns; a missing cell reads as empty text.
QString Cell(const QStringList& aRow, int aColumn) { return aColumn < aRow.size() ? aRow.at(aColumn) : QString(); }

const QString Break = QStringLiteral("\n\r");
const QString Gap = QStringLiteral("    ");

QString Entry(std::initializer_list<QString> aValues) {
  QStringList values(aValues);
  return Break + Break + values.join(Gap);
}

}  // namespace

std::vector<TMicroPayStatementLine> ReadMicroPayStatement(const std::vector<QStringList>& aRows,
                                                          const std::function<void(int, int)>& aProgress) {
  std::vector<TMicroPayStatementLine> lines;
  const int rows = static_cast<int>(aRows.size());
  // Index 0 is the header, so an empty sheet or a header alone gives no lines. With four rows
  // aProgress gets (1, 3), (2, 3) and (3, 3).
  for (int i = 1; i < rows; ++i) {
    const QStringList& row = aRows[static_cast<size_t>(i)];
    TMicroPayStatementLine line;
    line.Date = TDateTime::StrToDateTime(Cell(row, 1).replace(u'.', u'-'));
    line.Id = Cell(row, 2);
    line.Type = Cell(row, 5);
    line.State = Cell(row, 7);
    line.Money = Currency::parse(Cell(row, 8));
    lines.push_back(std::move(line));
    if (aProgress) aProgress(i, rows - 1);
  }
  return lines;
}

QString ReconcileMicroPay(std::vector<TMicroPayStatementLine>& ioLines,
                          const std::vector<TMicroPayJournalEntry>& aJournal, const QDateTime& aNow) {
  // The pointers refer into aJournal, which must not change during the run. If two rows share a
  // number, the later one replaces the earlier and is the one compared.
  QHash<QString, const TMicroPayJournalEntry*> journal;
  journal.reserve(static_cast<qsizetype>(aJournal.size()));
  for (const TMicroPayJournalEntry& e : aJournal) journal.insert(e.ShouQianBaId, &e);
  // Only lines that take part are collected, so a journal row whose statement line is "未支付" is
  // reported as absent from the statement.
  QSet<QString> stated;
  stated.reserve(static_cast<qsizetype>(ioLines.size()));
  auto checked = [](const TMicroPayStatementLine& l) { return l.State != QStringLiteral(u"未支付"); };
  for (const TMicroPayStatementLine& l : ioLines)
    if (checked(l)) stated.insert(l.Id);

  QString report = QStringLiteral("==========================") + TDateTime::fromQDateTime(aNow).toString() +
                   QStringLiteral("=============================") + Break + Break;
  auto heading = [&report](const QString& aText, bool aFirst) {
    report += (aFirst ? Break + Break : Break + Break + Break) + aText;
  };

  heading(QStringLiteral(u"客人支付,本地未保存的记录:"), true);
  for (TMicroPayStatementLine& l : ioLines) {
    // A line absent from the journal gets its mark here and is skipped by the three comparisons
    // below. WrongState is not reset at the start, so a line without differences keeps the mark it
    // came with.
    if (!checked(l) || journal.contains(l.Id)) continue;
    report += Entry({l.Id, l.Type, l.State, l.Money.toString(), l.Date.toString()});
    l.WrongState = QStringLiteral(u"客人支付本地未存");
  }
  heading(QStringLiteral(u"数据库有,但对帐单没有的记录:"), false);
  for (const TMicroPayJournalEntry& e : aJournal)
    if (!stated.contains(e.ShouQianBaId))
      report += Entry({e.ShouQianBaId, e.PayCompany, e.State, e.Money.toString(), e.PayTime});

  // The three comparisons of lines found in the journal.
  auto each = [&](const QString& aHeading, const std::function<bool(const TMicroPayStatementLine&,
                                                                    const TMicroPayJournalEntry&)>& aDiffers,
                  const std::function<QString(const TMicroPayStatementLine&, const TMicroPayJournalEntry&)>& aLine,
                  const QString& aMark) {
    // The heading is written even if no line follows it.
    heading(aHeading, false);
    for (TMicroPayStatementLine& l : ioLines) {
      if (!checked(l)) continue;
      const TMicroPayJournalEntry* e = journal.value(l.Id);
      if (!e || !aDiffers(l, *e)) continue;
      report += aLine(l, *e);
      l.WrongState = aMark;
    }
  };
  each(
      QStringLiteral(u"数据库和对帐单支付状态不匹配:"),
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        // Only these two statement states are checked; any other passes as matching. A "已退款" line
        // against a journal state of "支付成功" is listed.
        return (l.State == QStringLiteral(u"已支付") && e.State != QStringLiteral(u"支付成功")) ||
               (l.State == QStringLiteral(u"已退款") && e.State != QStringLiteral(u"退款成功"));
      },
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        return Entry({l.Id, QStringLiteral(u"对帐单状态:") + l.State, QStringLiteral(u"数据库状态:") + e.State,
                      l.Money.toString()});
      },
      QStringLiteral(u"支付状态不匹配"));
  each(
      QStringLiteral(u"数据库和对帐单支付公司不匹配:"),
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        // A type other than these two is not compared.
        return (l.Type == QStringLiteral(u"支付宝") && e.PayCompany != QStringLiteral("ALIPAY")) ||
               (l.Type == QStringLiteral(u"微信") && e.PayCompany != QStringLiteral("WECHAT"));
      },
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        return Entry({l.Id, QStringLiteral(u"对帐单公司:") + l.Type, QStringLiteral(u"数据库公司:") + e.PayCompany,
                      l.Money.toString()});
      },
      QStringLiteral(u"支付状态不匹配"));
  each(
      QStringLiteral(u"支付金额不匹配:"),
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        // The limit is a tenth of Currency::Scale and is itself still a match. With Scale as the
        // raw count of one unit of money, 10.00 against 10.10 passes and 10.00 against 10.11 is
        // listed.
        const int64_t diff = l.Money.raw() - e.Money.raw();
        return diff > Currency::Scale / 10 || diff < -Currency::Scale / 10;
      },
      [](const TMicroPayStatementLine& l, const TMicroPayJournalEntry& e) {
        return Entry({l.Id, QStringLiteral(u"对帐单金额:") + l.Money.toString(),
                      QStringLiteral(u"数据库金额:") + e.Money.toString()});
      },
      QStringLiteral(u"支付金额不匹配"));
  return report;
}

QString MicroPayReportFileName(const QDate& aToday, const QString& aShortDateFormat) {
  // A slash left in the date would act as a path separator in the file name.
  return QStringLiteral(u"微支付对帐") + TDateTime::fromQDate(aToday).FormatDateTime(aShortDateFormat).replace(u'/', u'-') + QStringLiteral(".txt");
}

QByteArray MicroPayReportBytes(const QString& aReport) { return Gbk::encode(aReport); }

// The number is only as unique as the millisecond: two calls within the same one give equal
// numbers. 2024-03-05 14:07:09.042 gives "240305140709042".
QString MicroPayRefundRequestNo(const QDateTime& aNow) { return aNow.toString(QStringLiteral("yyMMddHHmmsszzz")); }

// Multiplying comes before rounding; the other way round 12.34 would lose its 34 fen.
QString MicroPayFenText(Currency aMoney) { return QString::number((aMoney * 100).round()); }

}  // namespace online
