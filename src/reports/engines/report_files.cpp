/*
 * Decides where a report file is installed and which workstations receive it. The path and name
 * helpers are pure text work. The rest moves computers between two in-memory datasets:
 * CreateComputes and CreateTargets lay out the fields, BuildAvailable fills the available side
 * from the full list, and MoveToTargets and MoveBack carry rows across. A target's F_COMPUTEID
 * holds the F_ID of its computer, and that link is what BuildAvailable and MoveBack match on.
 */
#include "reports/engines/report_files.h"

#include <QStringList>
#include <vector>

#include "platform/client_data_set.h"
#include "platform/field.h"

namespace report_files {

namespace {

QString FieldText(TClientDataSet* d, const char* aField) { return d->FieldByName(QString::fromLatin1(aField))->AsString(); }

void SetText(TClientDataSet* d, const char* aField, const QString& aValue) {
  d->FieldByName(QString::fromLatin1(aField))->SetAsString(aValue);
}

QString WithSlash(QString aFolder) {
  aFolder.replace(u'\\', u'/');
  return aFolder.endsWith(u'/') ? aFolder : aFolder + u'/';
}

// The bookmarks of the rows shown, from the first.
std::vector<TBookmark> ShownRows(TClientDataSet* d) {
  // The callers collect bookmarks first because their loops then append or delete rows, which
  // would disturb a running First/Next walk.
  std::vector<TBookmark> rows;
  for (d->First(); !d->Eof(); d->Next()) rows.push_back(d->GetBookmark());
  return rows;
}

}  // namespace

// With a limit of 100, a file of 103423 bytes passes (100 whole kilobytes) and one of 103424 does
// not (101).
bool SizeAllowed(qint64 aBytes, int aLimitKb) { return aBytes / 1024 <= aLimitKb; }

std::optional<QString> FilePath(const QString& aAppFolder, const QString& aFileFolder) {
  // Both folders end in a slash before the search, so "C:/App" is not found in "C:/AppOld". For
  // "C:\App" and "C:\App\Report\Sub" the rest is "Report/Sub/", and the result is "Report\Sub\".
  const QString app = WithSlash(aAppFolder), folder = WithSlash(aFileFolder);
  const qsizetype at = folder.indexOf(app);
  if (at < 0) return std::nullopt;
  QString rest = folder.mid(at + app.size());
  if (rest.endsWith(u'/')) rest.chop(1);
  if (rest.isEmpty()) return std::nullopt;
  return rest.replace(u'/', u'\\') + u'\\';
}

std::pair<QString, QString> SplitComputeName(const QString& aPlain) {
  // Only the first dash separates: "01-PC-2" gives "01" and "PC-2".
  const qsizetype dash = aPlain.indexOf(u'-');
  if (dash < 0) return {QString(), aPlain};
  return {aPlain.left(dash), aPlain.mid(dash + 1)};
}

void CreateComputes(TClientDataSet* aDataSet) {
  aDataSet->Close();
  aDataSet->FieldDefs().Clear();
  aDataSet->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 100);
  aDataSet->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftWideString, 10);
  aDataSet->FieldDefs().Add(QStringLiteral("F_NAME"), ftWideString, 50);
  aDataSet->FieldDefs().Add(QStringLiteral("F_LASTDATETIME"), ftDateTime);
  aDataSet->CreateDataSet();
  aDataSet->FieldByName(QStringLiteral("F_SHOPID"))->SetDisplayLabel(QStringLiteral("店号"));
  aDataSet->FieldByName(QStringLiteral("F_NAME"))->SetDisplayLabel(QStringLiteral("客户端"));
  aDataSet->FieldByName(QStringLiteral("F_LASTDATETIME"))->SetDisplayLabel(QStringLiteral("最后时间"));
}

void CreateTargets(TClientDataSet* aDataSet) {
  aDataSet->Close();
  aDataSet->FieldDefs().Clear();
  aDataSet->FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 40);
  aDataSet->FieldDefs().Add(QStringLiteral("F_PID"), ftWideString, 40);
  aDataSet->FieldDefs().Add(QStringLiteral("F_COMPUTEID"), ftWideString, 100);
  aDataSet->FieldDefs().Add(QStringLiteral("F_COMPUTENAME"), ftWideString, 50);
  aDataSet->FieldDefs().Add(QStringLiteral("F_SHOPID"), ftWideString, 10);
  aDataSet->FieldDefs().Add(QStringLiteral("F_ISUPGRADED"), ftInteger);
  aDataSet->CreateDataSet();
}

void BuildAvailable(TClientDataSet* aAll, TClientDataSet* aTargets, TClientDataSet* aAvailable) {
  CreateComputes(aAvailable);
  QStringList taken;
  // Reads the targets by row number instead of walking them with First and Next.
  for (int r = 0; r < aTargets->RecordCount(); ++r)
    taken << aTargets->ValueAt(r, aTargets->FieldByName(QStringLiteral("F_COMPUTEID"))->Index()).toString();
  for (aAll->First(); !aAll->Eof(); aAll->Next()) {
    if (taken.contains(FieldText(aAll, "F_ID"))) continue;
    aAvailable->Append();
    for (const char* name : {"F_ID", "F_SHOPID", "F_NAME", "F_LASTDATETIME"})
      aAvailable->FieldByName(QString::fromLatin1(name))->SetValue(aAll->FieldByName(QString::fromLatin1(name))->Value());
    aAvailable->Post();
  }
  aAvailable->First();
}

void MoveToTargets(TClientDataSet* aAvailable, TClientDataSet* aTargets, const QString& aFileId, int& aNextId,
                   bool aAll) {
  if (!aAvailable->Active() || aAvailable->IsEmpty()) return;
  // The filter is off while rows are added, so that a new row is not tested against it half
  // filled; its text is kept here to be set again at the end.
  const QString filter = aTargets->Filter();
  const bool filtered = aTargets->Filtered() && !filter.isEmpty();
  if (filtered) aTargets->SetFiltered(false);
  const std::vector<TBookmark> rows = aAll ? ShownRows(aAvailable) : std::vector<TBookmark>{aAvailable->GetBookmark()};
  for (const TBookmark& b : rows) {
    aAvailable->GotoBookmark(b);
    aTargets->Append();
    SetText(aTargets, "F_ID", QString::number(aNextId));
    SetText(aTargets, "F_PID", aFileId);
    SetText(aTargets, "F_COMPUTEID", FieldText(aAvailable, "F_ID"));
    SetText(aTargets, "F_COMPUTENAME", FieldText(aAvailable, "F_NAME"));
    SetText(aTargets, "F_SHOPID", FieldText(aAvailable, "F_SHOPID"));
    aTargets->FieldByName(QStringLiteral("F_ISUPGRADED"))->SetAsInteger(0);
    aTargets->Post();
    // The caller's counter moves on with each row: starting at 5, three computers get 5, 6 and 7
    // and leave 8 for the next call.
    ++aNextId;
  }
  // Deleting waits for a second pass, when every row has been copied.
  for (const TBookmark& b : rows) {
    aAvailable->GotoBookmark(b);
    aAvailable->Delete();
  }
  if (filtered) {
    aTargets->SetFilter(filter);
    aTargets->SetFiltered(true);
  }
}

void MoveBack(TClientDataSet* aTargets, TClientDataSet* aAvailable, TClientDataSet* aAll, bool aAllShown) {
  if (!aTargets->Active() || aTargets->IsEmpty()) return;
  const std::vector<TBookmark> rows = aAllShown ? ShownRows(aTargets) : std::vector<TBookmark>{aTargets->GetBookmark()};
  for (const TBookmark& b : rows) {
    aTargets->GotoBookmark(b);
    const TField* upgraded = aTargets->FieldByName(QStringLiteral("F_ISUPGRADED"));
    // A null flag counts as not downloaded, so such a target can go back.
    if (!upgraded->IsNull() && upgraded->AsInteger() != 0) continue;
    // The computer is taken from aAll because a target row has no F_LASTDATETIME to restore.
    if (aAll->Locate(QStringLiteral("F_ID"), Variant(FieldText(aTargets, "F_COMPUTEID")))) {
      aAvailable->Append();
      for (const char* name : {"F_ID", "F_SHOPID", "F_NAME", "F_LASTDATETIME"})
        aAvailable->FieldByName(QString::fromLatin1(name))->SetValue(aAll->FieldByName(QString::fromLatin1(name))->Value());
      aAvailable->Post();
    }
    // The target is removed even when aAll no longer has its computer; nothing is then added to
    // aAvailable.
    aTargets->Delete();
  }
}

}  // namespace report_files
