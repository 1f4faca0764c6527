/*
 * Holds two process-wide registries filled by constructors, one from method name to the tables its
 * deltas may write, the other from table to its operator fields. Neither map has a lock, so
 * registrations must be finished before threads look anything up.
 */
#include "appserver/delta_tables.h"

#include <map>

#include "appserver/save_skeleton.h"
#include "platform/data_packet.h"

namespace {

// A function-local static exists by the first call, so static objects in other source files can
// register whatever their initialisation order.
std::map<QString, const TDeltaTables*>& Lists() {
  static std::map<QString, const TDeltaTables*> lists;
  return lists;
}

std::map<QString, QStringList>& OperatorFieldLists() {
  static std::map<QString, QStringList> lists;
  return lists;
}

}  // namespace

TOperatorFields::TOperatorFields(const char16_t* table, std::initializer_list<const char16_t*> fields) {
  // A second declaration for the same table appends to its fields rather than replacing them.
  QStringList& list = OperatorFieldLists()[QString::fromUtf16(table).toUpper()];
  for (const char16_t* f : fields) list << QString::fromUtf16(f).toUpper();
}

const QStringList* TOperatorFields::Of(const QString& table) {
  const auto& lists = OperatorFieldLists();
  const auto it = lists.find(table.toUpper());
  return it == lists.end() ? nullptr : &it->second;
}

TDeltaTables::TDeltaTables(std::initializer_list<const char16_t*> methods,
                           std::initializer_list<const char16_t*> tables, const char16_t* refusal)
    : FRefusal(QString::fromUtf16(refusal ? refusal : RefusedDeltaTableText)) {
  for (const char16_t* t : tables) FTables << QString::fromUtf16(t);
  for (const char16_t* m : methods) {
    FMethods << QString::fromUtf16(m);
    // The registry keeps a bare pointer that nothing removes, so the object must live as long as
    // lookups do. A method registered twice keeps the later list.
    Lists()[FMethods.back()] = this;
  }
}

bool TDeltaTables::Allows(const QString& table) const { return FTables.contains(table, Qt::CaseInsensitive); }

void TDeltaTables::Check(const QString& table) const {
  if (!Allows(table)) throw ESaveRefusal(1, FRefusal.arg(table.left(64)));
}

void TDeltaTables::CheckSaveAll(const TDataPacket& all) const {
  const int ft = all.FieldIndex(QStringLiteral("F_Table"));
  if (ft < 0) return;  // the packet's own check answers a missing field
  for (const TPacketRow& row : all.Rows) {
    // A row without new values is judged by its original ones.
    const std::vector<Variant>& v = row.Values.empty() ? row.Original : row.Values;
    // A row too short to reach F_Table is checked under an empty name.
    Check(size_t(ft) < v.size() ? v[size_t(ft)].toString() : QString());
  }
}

const TDeltaTables* TDeltaTables::Find(const QString& method) {
  // Method names match case-sensitively, unlike table names.
  const auto it = Lists().find(method);
  return it == Lists().end() ? nullptr : it->second;
}

const QStringList& GuardedTables() {
  // Operators, rights and roles, fingerprints, the login throttle's
  // failures, the schema versions and the numbering.
  static const QStringList tables{QStringLiteral("T_USER"),          QStringLiteral("T_POPEDOM"),
                                  QStringLiteral("T_WORKERPOPEDOM"), QStringLiteral("T_OPERATIONS"),
                                  QStringLiteral("T_FINGERPLATE"),   QStringLiteral("T_LOGINFAILURE"),
                                  QStringLiteral("T_SCHEMAVERSION"), QStringLiteral("T_AUTOID")};
  return tables;
}
