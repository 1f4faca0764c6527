/*
 * Reconciles a local dataset with a source dataset in three independent passes: add, amend and
 * delete. The add and delete passes walk one dataset and filter the other by the walked row's key,
 * while the amend pass locates the matching source row instead. Rows are matched by key, but their
 * values are compared and copied by field position, so both datasets must list their fields in the
 * same order.
 */
#include "foundation/shared/constrast_rule.h"

#include <QDir>
#include <QFile>

#include "foundation/app_path.h"
#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/gbk.h"
#include "serverlink/dssm_fields.h"

namespace {

QString KeyFilter(const QString& key, const QString& value) {
  // F_AUTOID, in any letter case, is compared as a bare number, such as F_AUTOID = 17; other keys
  // go through QuotedFilterText.
  if (key.compare(QStringLiteral("F_AUTOID"), Qt::CaseInsensitive) == 0) return key + QStringLiteral(" = ") + value;
  return key + QStringLiteral(" = ") + QuotedFilterText(value);
}

void FilterOn(TClientDataSet* ds, const QString& key, const QString& value) {
  ds->SetFilter(KeyFilter(key, value));
  ds->SetFiltered(true);
}

void Unfilter(TClientDataSet* ds) {
  ds->SetFiltered(false);
  ds->SetFilter(QString());
}

}  // namespace

bool TConstrastRule::AddLocalExist(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal,
                                   const QString& aKeyFiledName) {
  TField* key = FcdsSource->FieldByName(aKeyFiledName);
  for (FcdsSource->First(); !FcdsSource->Eof(); FcdsSource->Next()) {
    // The filter is set anew for each source row, so it also sees rows added earlier in this loop:
    // a key that occurs twice in the source is added once.
    FilterOn(FcdsLocal, aKeyFiledName, key->AsString());
    if (FcdsLocal->IsEmpty()) {
      FcdsLocal->Append();
      const int n = std::min(FcdsSource->FieldCount(), FcdsLocal->FieldCount());
      for (int i = 0; i < n; ++i) FcdsLocal->Fields(i)->SetAsVariant(FcdsSource->Fields(i)->AsVariant());
      FcdsLocal->Post();
    }
  }
  Unfilter(FcdsLocal);
  return true;
}

bool TConstrastRule::AmendLocalUnlike(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal,
                                      const QString& aKeyFiledName) {
  TField* key = FcdsLocal->FieldByName(aKeyFiledName);
  for (FcdsLocal->First(); !FcdsLocal->Eof(); FcdsLocal->Next()) {
    const QString value = key->AsString();
    // Locate also moves the source to the matching row, which the from fields below then read. A
    // key the source lacks is logged and its row left for DelLocalSpilth.
    if (!FcdsSource->Locate(aKeyFiledName, key->AsVariant())) {
      WriteLog(value, 0);
      continue;
    }
    bool editing = false;
    const int n = std::min(FcdsSource->FieldCount(), FcdsLocal->FieldCount());
    for (int i = 0; i < n; ++i) {
      TField* from = FcdsSource->Fields(i);
      TField* to = FcdsLocal->Fields(i);
      if (to->FieldKind() != fkData) continue;
      // Null state is compared as well as text, so a null and an empty string count as different.
      if (from->IsNull() == to->IsNull() && from->AsString() == to->AsString()) continue;
      // Edit starts at the first difference, so rows that already match are never posted.
      if (!editing) {
        FcdsLocal->Edit();
        editing = true;
      }
      to->SetAsVariant(from->AsVariant());
    }
    if (editing) FcdsLocal->Post();
  }
  return true;
}

bool TConstrastRule::DelLocalSpilth(TClientDataSet* FcdsSource, TClientDataSet* FcdsLocal,
                                    const QString& aKeyFiledName) {
  TField* key = FcdsLocal->FieldByName(aKeyFiledName);
  FcdsLocal->First();
  // Delete puts the cursor on the following row, so Next is called only when the row stays;
  // calling it after both would skip a row.
  while (!FcdsLocal->Eof()) {
    FilterOn(FcdsSource, aKeyFiledName, key->AsString());
    if (FcdsSource->IsEmpty())
      FcdsLocal->Delete();
    else
      FcdsLocal->Next();
  }
  Unfilter(FcdsSource);
  return true;
}

QString TConstrastRule::GetKeyName(TClientDataSet* aCds) {
  for (const char16_t* name : {u"F_ID", u"F_AUTOID", u"F_USERNAME", u"F_TABLENAME", u"F_NAME"})
    if (aCds != nullptr && aCds->FindField(QString::fromUtf16(name)) != nullptr) return QString::fromUtf16(name);
  return QString();
}

QString TConstrastRule::CreateLogDirectory() {
  const QString folder = WexoAppPath() + QStringLiteral("LocalData/");
  QDir().mkpath(folder);
  return folder;
}

void TConstrastRule::WriteLog(const QString& aStr, int aType) {
  // One reading of the clock serves both the line and the file name, so the two agree around
  // midnight.
  const TDateTime now = RoutineNow();
  QString prefix;
  switch (aType) {
    case 0: prefix = QStringLiteral("BaseUpdate "); break;
    case 1: prefix = QStringLiteral("CheckOutUpdate "); break;
    case 2: prefix = QStringLiteral("BaseImport "); break;
    default: prefix = QStringLiteral("DefaultUpdate "); break;
  }
  const QString line = now.FormatDateTime(QString::fromUtf16(TDateTime::ShortTimeFormat)) + u':' + aStr;
  QFile f(CreateLogDirectory() + prefix + now.FormatDateTime(QString::fromUtf16(TDateTime::ShortDateFormat)) +
          QStringLiteral(".Log"));
  if (f.open(QIODevice::WriteOnly | QIODevice::Append)) f.write(Gbk::encode(line) + "\r\n");
  f.close();
  // The viewer gets the line even when the file could not be opened.
  if (FFuncViewLog) FFuncViewLog(line);
}
