/*
 * Prepares the data and texts of a receipt printed again, from datasets the caller has already
 * loaded. Bill columns are read through two helpers that turn a missing or null column into zero
 * or empty text, so pay types can be asked for by name. The technician functions rewrite their
 * dataset in place and look up titles and numbers through cloned cursors. The memo functions
 * change the report only where the template has the named object, and mostly replace just its
 * first line.
 */
#include "reports/engines/checkout_reprint.h"

#include <QFileInfo>

#include "checkout/cash_print_behavior.h"
#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/currency.h"
#include "platform/field.h"

namespace checkout_reprint {

namespace {

const QString StoredValue = QStringLiteral(u"储值卡");

// A closed dataset, an absent column and a null all give zero, so a pay type without a column of
// its own needs no check by the caller.
Currency ColumnMoney(const TClientDataSet& aBill, const QString& aName) {
  const TField* f = aBill.Active() ? aBill.FindField(aName) : nullptr;
  return f && !f->IsNull() ? f->AsCurrency() : Currency();
}

QString ColumnText(const TClientDataSet& aBill, const QString& aName) {
  const TField* f = aBill.Active() ? aBill.FindField(aName) : nullptr;
  return f && !f->IsNull() ? f->AsString() : QString();
}

void SetFirstLine(TReportMemos& aReport, const QString& aName, const QString& aLine) {
  if (!aReport.HasMemo(aName)) return;
  QStringList lines = aReport.MemoLines(aName);
  if (lines.isEmpty()) lines << aLine;
  else lines[0] = aLine;
  aReport.SetMemoLines(aName, lines);
}

}  // namespace

QString ReprintTemplate(const QString& aType, bool aViewCard) {
  if (!aViewCard) return TCashPrintBehavior::CheckOutTemplate(aType, false);
  const QString file = WexoAppFile(QStringLiteral("Report/ViewCard.frf"));
  return aType.contains(StoredValue) && QFileInfo::exists(file) ? file : QString();
}

void FillPaymentRows(TClientDataSet& aRows, const TClientDataSet& aBill) {
  // The old structure is dropped first, so the same dataset can be filled again for another bill.
  aRows.Close();
  aRows.FieldDefs().Clear();
  aRows.FieldDefs().Add(QStringLiteral("F_TYPE"), ftString, 100);
  aRows.FieldDefs().Add(QStringLiteral("F_CHECKOUTID"), ftString, 20);
  aRows.FieldDefs().Add(QStringLiteral("F_GATHERING"), ftCurrency);
  aRows.CreateDataSet();
  const QString id = ColumnText(aBill, QStringLiteral("F_ID"));
  // "现金|银行卡" gives two rows with the same checkout number. An empty F_TYPE still gives one row,
  // because splitting an empty text yields one empty piece.
  for (const QString& piece : ColumnText(aBill, QStringLiteral("F_TYPE")).split(u'|'))
    aRows.AppendRecord({Variant(piece), Variant(id), Variant(ColumnMoney(aBill, piece))});
  aRows.First();
}

QString LineTexts(TClientDataSet& aConsume, const QString& aField) {
  QString text;
  if (!aConsume.Active() || !aConsume.FindField(aField)) return text;
  TClientDataSet lines;
  // The clone has its own cursor, so the walk leaves aConsume on its current row.
  lines.CloneCursor(&aConsume);
  const TField* f = lines.FieldByName(aField);
  QStringList seen;  // whole values: room 1 is not room 10
  for (lines.First(); !lines.Eof(); lines.Next()) {
    // A null counts as an empty value: the first one adds a lone blank to the text, later ones
    // nothing.
    const QString value = f->IsNull() ? QString() : f->AsString();
    if (seen.contains(value)) continue;
    seen << value;
    text += u' ' + value;
  }
  return text;
}

void SortWorkersByTitle(TClientDataSet& aWorkers, TClientDataSet* aTitles) {
  if (!aWorkers.Active() || !aWorkers.FindField(QStringLiteral("F_HEADSHIPID")) || !aTitles || !aTitles->Active() ||
      !aTitles->FindField(QStringLiteral("F_ORDERINDEX")))
    return;
  TClientDataSet titles;
  titles.CloneCursor(aTitles, true);
  TField* title = aWorkers.FieldByName(QStringLiteral("F_HEADSHIPID"));
  for (aWorkers.First(); !aWorkers.Eof(); aWorkers.Next()) {
    if (title->IsNull()) continue;
    const Variant order = titles.Lookup(QStringLiteral("F_ID"), Variant(title->AsString()), QStringLiteral("F_ORDERINDEX"));
    if (order.isEmptyOrNull()) continue;
    aWorkers.Edit();
    // The index below compares text, where "10" would come before "9"; padded, "0000000009" sorts
    // before "0000000010". A title that is not found keeps its own ID in the field.
    title->SetAsString(order.toString().rightJustified(10, u'0'));
    aWorkers.Post();
  }
  aWorkers.MergeChangeLog();
  // Set after the loop, because posting a changed key under this index would move the row during
  // the walk.
  aWorkers.SetIndexFieldNames(QStringLiteral("F_CONSUMEID;F_HEADSHIPID"));
  aWorkers.First();
}

void ShowWorkerNumbers(TClientDataSet& aWorkers, TClientDataSet* aWorkerList) {
  if (!aWorkers.Active() || !aWorkers.FindField(QStringLiteral("F_WORKERID"))) return;
  TClientDataSet list;
  // Without a usable list the loop still runs and empties every F_WORKERID, so the archive ID is
  // never left standing as a number.
  const bool haveList = aWorkerList && aWorkerList->Active() && aWorkerList->FindField(QStringLiteral("F_ARCHIVESID"));
  if (haveList) list.CloneCursor(aWorkerList, true);
  TField* worker = aWorkers.FieldByName(QStringLiteral("F_WORKERID"));
  for (aWorkers.First(); !aWorkers.Eof(); aWorkers.Next()) {
    const Variant number = haveList && !worker->IsNull()
                               ? list.Lookup(QStringLiteral("F_ARCHIVESID"), Variant(worker->AsString()), QStringLiteral("F_ID"))
                               : Variant::Null();
    aWorkers.Edit();
    worker->SetAsString(number.isEmptyOrNull() ? QString() : number.toString());
    aWorkers.Post();
  }
  aWorkers.MergeChangeLog();
  aWorkers.First();
}

std::vector<std::pair<QString, QString>> ReprintVariables(const TClientDataSet& aBill, const QStringList& aPayTypes) {
  std::vector<std::pair<QString, QString>> out;
  auto value = [&](const QString& name) {
    return aBill.FindField(name) ? ColumnMoney(aBill, name).toString() : QStringLiteral("0");
  };
  for (const QString& type : aPayTypes) out.emplace_back(type, value(type));
  // These three follow whatever aPayTypes holds, so a name may occur twice; both entries then
  // carry the same value, read from the same column.
  for (const QString& type : {QStringLiteral(u"现金"), StoredValue, QStringLiteral(u"银行卡")})
    out.emplace_back(type, value(type));
  return out;
}

QString PrintCountText(int aCount) {
  return aCount > 1 ? QStringLiteral(u"第") + QString::number(aCount) + QStringLiteral(u"次打印") : QString();
}

void SetReprintMemos(TReportMemos& aReport, const TReprintTexts& aTexts) {
  // For a first or uncounted print the memo is not touched, which leaves the template's own text
  // in place.
  if (const QString count = PrintCountText(aTexts.PrintCount); !count.isEmpty() && aReport.HasMemo(QStringLiteral("PrintCount")))
    aReport.SetMemoLines(QStringLiteral("PrintCount"), {count});
  SetFirstLine(aReport, QStringLiteral("MemoGathering"), aTexts.Gathering);
  SetFirstLine(aReport, QStringLiteral("MemoDetail"), QString());
  SetFirstLine(aReport, QStringLiteral("MemoChange"), QStringLiteral("0"));
  SetFirstLine(aReport, QStringLiteral("MemoRoomID"), aTexts.Rooms);
  SetFirstLine(aReport, QStringLiteral("MemoHandBrandID"), aTexts.HandBrands);
}

void MarkReprint(TReportMemos& aReport) {
  const QString title = QStringLiteral("MemoTitle");
  if (!aReport.HasMemo(title)) return;
  const QStringList lines = aReport.MemoLines(title);
  // value(0) gives an empty text when the memo has no lines, so the mark then stands alone. Each
  // call adds another "*", so call it once per print.
  SetFirstLine(aReport, title, lines.value(0) + u'*');
}

// aTarget must not be aSource, since it is closed and its definitions cleared before the source is
// read. Calculated and blob fields are left out. A source without a row still leaves aTarget
// created, with the structure but empty.
void CopyCurrentRow(TClientDataSet& aTarget, TClientDataSet& aSource) {
  aTarget.Close();
  aTarget.FieldDefs().Clear();
  std::vector<const TField*> fields;
  for (const TField* f : aSource.FieldList())
    if (f->FieldKind() == fkData && !f->IsBlob()) {
      aTarget.FieldDefs().Add(f->FieldName(), f->DataType(), f->Size());
      fields.push_back(f);
    }
  aTarget.CreateDataSet();
  if (!aSource.Active() || aSource.IsEmpty()) return;
  std::vector<Variant> values;
  // Read in the order the definitions were added, because AppendRecord assigns values by position.
  for (const TField* f : fields) values.push_back(f->AsVariant());
  aTarget.AppendRecord(values);
  aTarget.MergeChangeLog();
}

}  // namespace checkout_reprint
