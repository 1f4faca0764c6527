/*
 * Turns the server's payment rows into a journal with one row per bill, and exports that journal
 * as tab-separated sales lines. CreateCheckOutFields lays out the journal first; FillCheckOutRows
 * then spreads the rows into it, and lays it out again when a payment type has no column. A
 * percentage has to be applied to the rows before they are spread, because the journal has no
 * F_PAYMONEY field left to scale. The export reads the filled journal, and its lines go to disk as
 * one block of bytes.
 */
#include "reports/engines/taking_journal.h"

#include "cards/card_dataset_fields.h"
#include <QFile>
#include <utility>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "platform/gbk.h"
#include "reports/engines/pay_type_rows.h"

using namespace cardfields;

namespace taking_journal {

namespace {

// One fixed journal field; size is the length of a string field and 0 for money and time.
struct TJournalField {
  const char* name;
  TFieldType type;
  int size;
};

// A field added here is created in the journal and, when the server's rows have a field of that
// name, also filled from each bill's first row.
const TJournalField kFields[] = {
    {"F_ROOMID", ftString, 50},         {"F_HANDBRANDID", ftString, 50},     {"F_CLIENTCANCOSTMONEY", ftCurrency, 0},
    {"F_GATHERINGSUM", ftCurrency, 0},  {"F_SUPPLEMENTMONEY", ftCurrency, 0}, {"F_RECEIVEID", ftString, 500},
    {"F_ID", ftString, 30},             {"F_DATETIME", ftDateTime, 0},       {"F_CONSUME", ftCurrency, 0},
    {"F_EARNEST", ftCurrency, 0},       {"F_REBATE", ftCurrency, 0},         {"F_CLIENTREBATE", ftCurrency, 0},
    {"F_REBATEMONEY", ftCurrency, 0},   {"F_ODDMENT", ftCurrency, 0},        {"F_TICKET", ftCurrency, 0},
    {"F_GATHERING", ftCurrency, 0},     {"F_CLIENTID", ftString, 50},        {"F_TYPE", ftString, 200},
    {"F_INTEGRAL", ftCurrency, 0},      {"F_INTRODUCERID", ftString, 20},    {"F_INTRODUCERINTEGRAL", ftCurrency, 0},
    {"F_EFFECT", ftString, 50},         {"F_REMARK", ftString, 250},         {"F_OTHERINFO", ftString, 50},
    {"F_SHOPID", ftString, 10},         {"F_USERID", ftString, 20},          {"F_MONTH", ftString, 10},
    {"F_SUPPLEMENTAUTOID", ftString, 30}, {"F_HANDWORKID", ftString, 50},    {"F_CLIENTSHOPID", ftString, 10},
    {"F_PRACTICESUM", ftCurrency, 0},   {"F_ISSTROKECARD", ftString, 2},     {"F_ISPACKAGE", ftString, 2},
    {"F_RECEIVEDATETIME", ftDateTime, 0}, {"F_SHOPNAME", ftString, 50},
};

// F_PAYMONEY is a field of the server's rows that feeds the pay type columns, so scaling it here
// is what scales those columns.
const char* const kScaled[] = {"F_CONSUME",     "F_REBATEMONEY", "F_ODDMENT",  "F_TICKET",
                               "F_GATHERINGSUM", "F_GATHERING",   "F_PAYMONEY", "F_PRACTICESUM"};

}  // namespace

// Closing the set and clearing its definitions drops the rows it held, so this has to run before
// filling. Empty type names are skipped and case is ignored: "Voucher" and "VOUCHER" give one
// column, named by whichever comes first.
void CreateCheckOutFields(TClientDataSet& aJournal, const QStringList& aOtherTypes) {
  aJournal.Close();
  aJournal.FieldDefs().Clear();
  for (const TJournalField& f : kFields) aJournal.FieldDefs().Add(QString::fromLatin1(f.name), f.type, f.size);
  QStringList types{QStringLiteral(u"现金"), QStringLiteral(u"储值卡"), QStringLiteral(u"银行卡")};
  for (const QString& t : aOtherTypes)
    if (!t.isEmpty() && !types.contains(t, Qt::CaseInsensitive)) types << t;
  for (const QString& t : types) aJournal.FieldDefs().Add(t, ftCurrency);
  aJournal.CreateDataSet();
}

// With 80 the factor is 0.8, so an F_CONSUME of 250.00 becomes 200.00. The rows are changed in
// place, so a second call would compound to 0.64. Scaled fields that the rows lack are skipped.
void ApplyBusinessPercentage(TClientDataSet& aRows, Currency aPercentage) {
  const Currency factor = aPercentage / Currency::fromInt64(100);
  if (factor == Currency::fromInt64(1)) return;
  for (aRows.First(); !aRows.Eof(); aRows.Next()) {
    aRows.Edit();
    for (const char* f : kScaled)
      if (aRows.FindField(QString::fromLatin1(f))) PutMoney(&aRows, f, Money(&aRows, f) * factor);
    aRows.Post();
  }
}

void FillCheckOutRows(TClientDataSet& aJournal, TClientDataSet& aRows) {
  // This comes before the field pointers below are collected, because a new layout clears the
  // definitions and would leave pointers to the old fields behind. The columns the journal already
  // had are passed on together with the missing ones.
  const QStringList missing = pay_type_rows::MissingPayTypes(aJournal, aRows, "F_PAYTYPE");
  if (!missing.isEmpty()) CreateCheckOutFields(aJournal, pay_type_rows::PayTypeFields(aJournal) + missing);
  // The fields copied from each bill's first row, found once.
  std::vector<std::pair<const TField*, TField*>> copies;
  for (const TJournalField& f : kFields) {
    const QString name = QString::fromLatin1(f.name);
    const TField* from = aRows.FindField(name);
    // The two flags are left out of the plain copy because they are written as a tick mark further
    // down.
    if (!from || name == u"F_ISSTROKECARD" || name == u"F_ISPACKAGE") continue;
    copies.emplace_back(from, aJournal.FieldByName(name));
  }
  const TField* strokeCard = aRows.FindField(QStringLiteral("F_ISSTROKECARD"));
  const TField* package = aRows.FindField(QStringLiteral("F_ISPACKAGE"));
  // A missing field, or a value other than "1", gives an empty text.
  const auto flag = [](const TField* field) {
    return field && field->Value().toString(true) == u"1" ? QStringLiteral(u"√") : QString();
  };
  // The first callback fills a bill's new row. F_PRACTICESUM is among the fields it copies, so the
  // second one must run just for the bill's further payment rows, or the first amount would count
  // twice.
  pay_type_rows::Spread(
      aJournal, aRows, "F_ID", "F_PAYTYPE", "F_PAYMONEY",
      [&] {
        for (const auto& [from, to] : copies) to->SetValue(from->Value());
        Put(&aJournal, "F_ISSTROKECARD", Variant(flag(strokeCard)));
        Put(&aJournal, "F_ISPACKAGE", Variant(flag(package)));
      },
      [&] { PutMoney(&aJournal, "F_PRACTICESUM", Money(&aJournal, "F_PRACTICESUM") + Money(&aRows, "F_PRACTICESUM")); });
}

QStringList MallSalesLines(TClientDataSet& aJournal, const QString& aShopID, const QString& aWorkID,
                           const QString& aGoodsID, const QDateTime& aNow) {
  QStringList lines;
  if (!aJournal.Active()) return lines;
  const QString date = aNow.toString(QStringLiteral("yyyy/MM/dd"));
  const QString time = aNow.toString(QStringLiteral("HHmm"));
  const QString zero = QStringLiteral("0.00");
  // The walk moves the journal's cursor, so the position is kept here and restored after the loop.
  const TBookmark at = aJournal.GetBookmark();
  for (aJournal.First(); !aJournal.Eof(); aJournal.Next()) {
    const QString type = aJournal.FieldByName(QStringLiteral("F_TYPE"))->AsString();
    if (type == u"储值卡") continue;
    const QString paid = aJournal.FieldByName(QStringLiteral("F_PRACTICESUM"))->AsCurrency().toFixed(2);
    // Four amount columns: cash, bank card, one that stays 0.00, and the rest. The whole amount
    // goes into a single column; a type text that merely contains 银行卡 counts as bank card, while
    // cash has to match exactly.
    QStringList amounts{zero, zero, zero, paid};
    if (type == u"现金")
      amounts = {paid, zero, zero, zero};
    else if (type.contains(QStringLiteral("银行卡")))
      amounts = {zero, paid, zero, zero};
    QString id = aJournal.FieldByName(QStringLiteral("F_ID"))->AsString();
    id.remove(u'-');
    // Thirteen fields: seven leading ones (the last empty), the four amounts, a zero and the
    // total. A cash bill of 88.5 with F_ID "12-34" gets the number S1234 and ends in 88.50, 0.00,
    // 0.00, 0.00, 0.00, 88.50.
    lines << (QStringList{aShopID, aWorkID, date, time, u'S' + id, aGoodsID, QString()} + amounts + QStringList{zero, paid})
                 .join(u'\t');
  }
  if (at.IsValid()) aJournal.GotoBookmark(at);
  return lines;
}

QString MallSalesFileName(const QString& aFolder, const QString& aShopID, const QDate& aDay) {
  return aFolder + u'/' + aShopID + aDay.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".txt");
}

// False when the file cannot be opened, the write falls short or the flush fails. An empty list
// still creates an empty file and returns true.
bool WriteMallSalesFile(const QString& aFileName, const QStringList& aLines) {
  QFile file(aFileName);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QByteArray bytes;
  for (const QString& line : aLines) bytes += Gbk::encode(line) + "\r\n";
  return file.write(bytes) == bytes.size() && file.flush();
}

}  // namespace taking_journal
