/*
 * Applies the shared rules for titles: numbering, defaults, name checks, lookups and mappings.
 * Lookups go through SharedTitles and read cells by row number, without stepping the shared
 * table's cursor that other windows may be using. Text is trimmed before it is compared. The two
 * reload functions put fresh server data into the shared sets, and later lookups then work on that
 * data.
 */
#include "staff/head_ship.h"

#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/members/base_info_rule_client.h"
#include "proxies/staff/head_ship_rule_client.h"
#include "serverlink/base_dssm.h"
#include "serverlink/cds_dssm.h"

namespace {

// Null stands for both a missing module and a closed table. The callers treat it as a table
// without rows.
TClientDataSet* SharedTitles() {
  TClientDataSet* t = BaseDSSM ? BaseDSSM->cdsT_HEADSHIP : nullptr;
  return t && t->Active() ? t : nullptr;
}

// A missing field reads as an empty string, the same as a blank cell.
QString TextAt(TClientDataSet& d, int row, const char* field) {
  TField* f = d.FindField(QString::fromLatin1(field));
  return f ? d.ValueAt(row, f->Index()).toString().trimmed() : QString();
}

}  // namespace

int NextHeadShipOrder(TClientDataSet& aTitles) {
  int best = 0;
  // Tells "no number yet" apart from a real maximum. With -5 as the sole number the result is -4;
  // starting from 0 alone would give 1.
  bool any = false;
  TField* f = aTitles.Active() ? aTitles.FindField(QStringLiteral("F_ORDERINDEX")) : nullptr;
  for (int row = 0; f && row < aTitles.RecordCount(); ++row) {
    bool ok = false;
    const int v = aTitles.ValueAt(row, f->Index()).toString().trimmed().toInt(&ok);
    // Blank or non-numeric cells are skipped: "3", "x" and "10" give 11.
    if (!ok) continue;
    best = any ? std::max(best, v) : v;
    any = true;
  }
  return any ? best + 1 : 1;
}

// Writes into the current row and does not post it, so the caller must have a new or edited row
// open and finish it.
void SetStaffHeadShipDefaults(TClientDataSet& aTitles, int aOrder) {
  for (auto [field, value] : {std::pair{"F_ISQUEUE", 1}, std::pair{"F_ATTENDANCE", 0}, std::pair{"F_ISNAMEDPRIOR", 0},
                              std::pair{"F_ISNAMEDSTOP", 0}, std::pair{"F_ISOVERTIMESTOP", 0},
                              std::pair{"F_ISCHANGEMODEL", 0}, std::pair{"F_TYPE", StaffHeadShipType},
                              std::pair{"F_IsOverTimeForEarlyWork", 1}, std::pair{"F_AVAILABLE", 1}})
    aTitles.FieldByName(QString::fromLatin1(field))->SetAsInteger(value);
  aTitles.FieldByName(QStringLiteral("F_ORDERINDEX"))->SetAsInteger(aOrder);
}

// The order is fixed at 999 instead of being passed in. A table holding such a row makes
// NextHeadShipOrder return at least 1000.
void SetMinisterHeadShipDefaults(TClientDataSet& aTitles) {
  for (auto [field, value] : {std::pair{"F_ISQUEUE", 0}, std::pair{"F_ATTENDANCE", 0}, std::pair{"F_ISNAMEDPRIOR", 0},
                              std::pair{"F_ISNAMEDSTOP", 0}, std::pair{"F_ISOVERTIMESTOP", 0},
                              std::pair{"F_IsOverTimeForEarlyWork", 1}, std::pair{"F_ORDERINDEX", 999},
                              std::pair{"F_AVAILABLE", 1}, std::pair{"F_TYPE", MinisterHeadShipType}})
    aTitles.FieldByName(QString::fromLatin1(field))->SetAsInteger(value);
}

// The title's own row is skipped by id, so saving it under an unchanged name is allowed. An empty
// name or an unavailable table also gives false, so false does not prove that the name can be
// used. Upper and lower case count as different.
bool HeadShipNameTaken(const QString& aName, const QString& aOwnID) {
  TClientDataSet* t = SharedTitles();
  const QString name = aName.trimmed();
  if (!t || name.isEmpty()) return false;
  for (int row = 0; row < t->RecordCount(); ++row)
    if (TextAt(*t, row, "F_NAME") == name && TextAt(*t, row, "F_ID") != aOwnID.trimmed()) return true;
  return false;
}

void ReloadSharedHeadShips() {
  // Tests for the table but not whether it is active, so a closed one is given data as well.
  if (!BaseDSSM || !BaseDSSM->cdsT_HEADSHIP) return;
  BaseDSSM->cdsT_HEADSHIP->SetData(TBaseInfoRuleClient().GetAll(2, true, false));
}

void ReloadSharedHeadShipTraits() {
  if (!CdsDSSM || !CdsDSSM->cdsHeadShipTrait()) return;
  CdsDSSM->cdsHeadShipTrait()->SetData(THeadShipRuleClient().GetTraitAll(true));
}

QString HeadShipName(const QString& aID) {
  TClientDataSet* t = SharedTitles();
  for (int row = 0; t && row < t->RecordCount(); ++row)
    if (TextAt(*t, row, "F_ID") == aID.trimmed()) return TextAt(*t, row, "F_NAME");
  return QString();
}

// When several titles share a name, the first in table order wins.
QString HeadShipIdByName(const QString& aName) {
  TClientDataSet* t = SharedTitles();
  for (int row = 0; t && row < t->RecordCount(); ++row)
    if (TextAt(*t, row, "F_NAME") == aName.trimmed()) return TextAt(*t, row, "F_ID");
  return QString();
}

// An id missing from the shared table still adds an empty name, so two known titles around an
// unknown one read "A,,B".
QString MappedHeadShipNames(TClientDataSet& aMappings, const QString& aMinisterID) {
  QStringList names;
  for (int row = 0; aMappings.Active() && row < aMappings.RecordCount(); ++row)
    if (TextAt(aMappings, row, "F_MINISTERHEADSHIPID") == aMinisterID.trimmed())
      names << HeadShipName(TextAt(aMappings, row, "F_HEADSHIPID"));
  return names.join(u',');
}

QStringList MappableHeadShips(TClientDataSet& aMappings) {
  // Ids are collected from all mapping rows, whichever recommending title they belong to, so a
  // staff title can be offered for just one of them.
  QStringList taken;
  for (int row = 0; aMappings.Active() && row < aMappings.RecordCount(); ++row)
    taken << TextAt(aMappings, row, "F_HEADSHIPID");
  QStringList out;
  TClientDataSet* t = SharedTitles();
  for (int row = 0; t && row < t->RecordCount(); ++row) {
    const QString type = TextAt(*t, row, "F_TYPE");
    // A blank kind counts as a staff title, and so does non-numeric text, because toInt then
    // yields 0.
    if (!type.isEmpty() && type.toInt() != StaffHeadShipType) continue;
    const QString id = TextAt(*t, row, "F_ID");
    if (!taken.contains(id)) out << id;
  }
  return out;
}
