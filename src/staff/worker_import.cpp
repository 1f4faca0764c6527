/*
 * Reads new workers from a worksheet into FRows and saves them one by one, each with its own
 * server call. ReadFile or ReadRows fills the rows, and Import then turns each into an insert
 * through SaveRow. Saved rows leave FRows and refused ones stay, so a second Import tries only
 * those again. LoadHeadShips has to run before Import, because without the title list workers are
 * saved without a title.
 */
#include "staff/worker_import.h"

#include "foundation/wexo_errors.h"
#include "foundation/xlsx_reader.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/members/auto_id_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "proxies/staff/worker_rule_client.h"

namespace {

// The position in the array is the sheet column, and ReadRows picks out the date, card type and
// attendance number by index 5, 7 and 8. Inserting or moving an entry means changing those indexes
// as well.
struct TImportColumn {
  const char* Field;
  TFieldType Type;
};
// Sheet columns A to L.
const TImportColumn ImportColumns[] = {
    {"F_ID", ftString},        {"F_NAME", ftString},      {"F_SEX", ftString},      {"F_SHOPID", ftString},
    {"F_HEADSHIPID", ftString}, {"F_JOINDATE", ftDateTime}, {"F_CARDID", ftString},  {"F_CARDTYPE", ftInteger},
    {"F_ATTID", ftInteger},    {"F_TELEPHONE", ftString}, {"F_ADDRESS", ftString}, {"F_REMARK", ftString}};

// Rows may be shorter than the column list; a missing cell reads as empty.
QString Cell(const QStringList& aRow, int aColumn) { return aColumn < aRow.size() ? aRow[aColumn] : QString(); }

// The field's text, null when empty.
Variant TextOrNull(TClientDataSet& d, const char* aField) {
  const QString t = d.FieldByName(QString::fromLatin1(aField))->AsString();
  return t.isEmpty() ? Variant() : Variant(t);
}

}  // namespace

// The answer is the name's place in the list, so "清理卡" gives 3. The text must match exactly, and
// anything else, a trailing space included, gives 0.
int ImportCardType(const QString& aText) {
  int n = 0;
  for (const char16_t* name : {u"领班卡", u"技师卡", u"清理卡", u"茶水卡"}) {
    ++n;
    if (aText == QString::fromUtf16(name)) return n;
  }
  return 0;
}

TWorkerImport::TWorkerImport()
    : FRows(std::make_unique<TClientDataSet>(QStringLiteral("cdsWorker"))),
      FHeadShips(std::make_unique<TClientDataSet>(QStringLiteral("cdsHeadShip"))) {
  // Texts are kept whole: the server refuses one longer than its column
  // with the row, so that nothing is saved cut.
  for (const TImportColumn& c : ImportColumns) FRows->FieldDefs().Add(QString::fromLatin1(c.Field), c.Type, 0);
  FRows->CreateDataSet();
}

TWorkerImport::~TWorkerImport() = default;

void TWorkerImport::LoadHeadShips() { FHeadShips->SetData(THeadShipRuleClient().GetAllHeadShipBytype(0, false)); }

void TWorkerImport::ReadRows(const std::vector<QStringList>& aSheet, QStringList& aErrors) {
  FRows->EmptyDataSet();
  for (const QStringList& row : aSheet) {
    // A row without a worker number is skipped without an error entry.
    if (Cell(row, 0).isEmpty()) continue;
    FRows->Append();
    for (int i = 0; i < int(std::size(ImportColumns)); ++i) {
      const TImportColumn& c = ImportColumns[i];
      TField* f = FRows->FieldByName(QString::fromLatin1(c.Field));
      const QString text = Cell(row, i);
      if (i == 5) {
        TDateTime d;
        if (text.isEmpty()) continue;
        // The form with a time is tried before the plain date. A text that fits neither is
        // reported, but the row stays and is imported without a join date.
        if (TDateTime::TryStrToDateTime(text, &d) || TDateTime::TryStrToDate(text, &d))
          f->SetAsDateTime(d);
        else
          aErrors << Cell(row, 0) + Cell(row, 1) + QStringLiteral(u"加盟日期不合法，请检查！");
      } else if (i == 7) {
        f->SetAsInteger(ImportCardType(text));
      } else if (i == 8) {
        bool ok = false;
        const int v = text.trimmed().toInt(&ok);
        // Text that is not a whole number, such as "12a" or an empty cell, becomes 0.
        f->SetAsInteger(ok ? v : 0);
      } else if (!text.isEmpty()) {
        f->SetAsString(text);
      }
    }
    FRows->Post();
  }
  FRows->MergeChangeLog();
  FRows->First();
}

void TWorkerImport::ReadFile(const QString& aFileName, QStringList& aErrors) {
  std::vector<QStringList> sheet;
  QString error;
  // Thrown before ReadRows empties the set, so a file that cannot be read leaves the earlier rows
  // in place.
  if (!ReadFirstWorksheet(aFileName, sheet, error)) throw EWexoException(error);
  ReadRows(sheet, aErrors);
}

// One new worker of the fourteen fields, as an insert delta.
bool TWorkerImport::SaveRow(QString& aMessage) {
  // A fresh set for each worker, so its delta holds exactly one insert and a refusal concerns that
  // worker alone.
  TClientDataSet worker(QStringLiteral("cdsNewWorker"));
  for (const char* f : {"F_ID", "F_NAME", "F_SEX", "F_SHOPID", "F_HEADSHIPID", "F_CARDID", "F_TELEPHONE", "F_ADDRESS",
                        "F_REMARK", "F_STATE", "F_ARCHIVESID"})
    worker.FieldDefs().Add(QString::fromLatin1(f), ftString, 0);
  worker.FieldDefs().Add(QStringLiteral("F_JOINDATE"), ftDateTime);
  worker.FieldDefs().Add(QStringLiteral("F_CARDTYPE"), ftInteger);
  worker.FieldDefs().Add(QStringLiteral("F_ATTID"), ftInteger);
  worker.CreateDataSet();
  worker.Append();
  auto set = [&worker](const char* f, const Variant& v) { worker.FieldByName(QString::fromLatin1(f))->SetAsVariant(v); };
  for (const char* f : {"F_ID", "F_NAME", "F_SEX"})
    worker.FieldByName(QString::fromLatin1(f))->SetAsString(FRows->FieldByName(QString::fromLatin1(f))->AsString());
  for (const char* f : {"F_SHOPID", "F_TELEPHONE", "F_ADDRESS", "F_REMARK", "F_CARDID"}) set(f, TextOrNull(*FRows, f));
  const QString title = FRows->FieldByName(QStringLiteral("F_HEADSHIPID"))->AsString();
  // The sheet carries the title's name, while the record needs its id. A name not in the list
  // gives null and the worker is saved without a title, with no message.
  const Variant titleID = title.isEmpty() || !FHeadShips->Active()
                              ? Variant()
                              : FHeadShips->Lookup(QStringLiteral("F_NAME"), Variant(title), QStringLiteral("F_ID"));
  set("F_HEADSHIPID", titleID.isEmptyOrNull() ? Variant() : titleID);
  set("F_JOINDATE", FRows->FieldByName(QStringLiteral("F_JOINDATE"))->AsVariant());
  set("F_CARDTYPE", Variant(FRows->FieldByName(QStringLiteral("F_CARDTYPE"))->AsInteger()));
  set("F_ATTID", Variant(FRows->FieldByName(QStringLiteral("F_ATTID"))->AsInteger()));
  set("F_STATE", Variant(QStringLiteral(u"正常")));
  const Variant shop = TextOrNull(*FRows, "F_SHOPID");
  set("F_ARCHIVESID", Variant(TAutoIDRuleClient().GetNewArchivesId(shop.isNull() ? QString() : shop.toString())));
  worker.Post();
  int errors = 0;
  TWorkerRuleClient().Save(worker.Delta(), Variant(), errors, aMessage);
  // Same rule as in the worker edit: a positive count or -1 means refused.
  return !(errors > 0 || errors == -1);
}

void TWorkerImport::Import(QStringList& aSucceeded, QStringList& aFailed, const std::function<void(int)>& aStep) {
  FRows->CheckBrowseMode();
  int ok = 0, failed = 0, step = 0;
  // By position: deleting the last row moves to the one before it.
  for (int at = 1; at <= FRows->RecordCount();) {
    // A deleted row's successor moves up into its position, so at advances only after a failure.
    // With rows A, B, C and B refused: A is deleted at 1, B fails at 1, C is deleted at 2, and B
    // remains.
    FRows->SetRecNo(at);
    const QString who = QStringLiteral("(%1)%2").arg(FRows->FieldByName(QStringLiteral("F_ID"))->AsString(),
                                                     FRows->FieldByName(QStringLiteral("F_NAME"))->AsString());
    QString message;
    bool saved = false;
    // An exception fails only the row at hand; its text becomes the reason and the import goes on
    // with the next row.
    try {
      saved = SaveRow(message);
    } catch (const std::exception& e) {
      saved = false;
      message = QString::fromUtf8(e.what());
    }
    if (saved) {
      aSucceeded << who + QStringLiteral(u"导入成功");
      ++ok;
      FRows->Delete();
    } else {
      // The reason on the row's one line.
      message.remove(u'\r').remove(u'\n');
      aFailed << who + QStringLiteral(u"导入失败") + (message.isEmpty() ? QString() : QStringLiteral(":") + message);
      ++failed;
      ++at;
    }
    // Counts each row handled, saved or not, so the last step equals the number of rows at the
    // start.
    if (aStep) aStep(++step);
  }
  // Clears the deletions from the change log, so only the refused rows remain, without pending
  // changes.
  FRows->MergeChangeLog();
  // The totals are added after the single rows, and a total of 0 adds no line.
  if (ok > 0) aSucceeded << QString::number(ok) + QStringLiteral(u"个职员导入成功！");
  if (failed > 0) aFailed << QString::number(failed) + QStringLiteral(u"个职员导入失败！");
  FRows->First();
}
