// The tables a server method that applies a workstation's deltas may write,
// named next to the rule as a static TDeltaTables and kept in one registry
// by "TClass.Method". A packet naming any other table is refused before the
// transaction, so nothing of it is applied. The operators', roles',
// rights', fingerprints' and login tables and the server's own bookkeeping
// (GuardedTables) are in no list: their own rules write them.
#pragma once
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <vector>

struct TDataPacket;

// The answer of a refused table: 1 and this text with the table's name.
inline constexpr const char16_t* RefusedDeltaTableText = u"不允许保存数据表 %1!";

class TDeltaTables {
 public:
  // Registers the list under each method; a refusal text of its own
  // (with %1 for the table) replaces RefusedDeltaTableText.
  TDeltaTables(std::initializer_list<const char16_t*> methods, std::initializer_list<const char16_t*> tables,
               const char16_t* refusal = nullptr);
  TDeltaTables(const TDeltaTables&) = delete;
  TDeltaTables& operator=(const TDeltaTables&) = delete;

  const QStringList& Methods() const { return FMethods; }
  const QStringList& Tables() const { return FTables; }
  bool Allows(const QString& table) const;
  // Raises ESaveRefusal(1, text) when the table is not in the list.
  void Check(const QString& table) const;
  // The same for every row's F_Table of a save-all packet.
  void CheckSaveAll(const TDataPacket& all) const;

  // The list of "TClass.Method", nullptr when it has none.
  static const TDeltaTables* Find(const QString& method);

 private:
  QStringList FMethods;
  QStringList FTables;
  QString FRefusal;
};

// The fields of a table that name the operator who makes or changes its
// rows, declared once next to the rules of the table's owner as a static
// TOperatorFields. A delta applied for a call with an operator session
// (TPacketService's operator) writes that operator's name wherever an
// inserted row gives such a field a name or a changed row changes it to
// one; a name of another operator never goes in. Cut to the column's width.
class TOperatorFields {
 public:
  TOperatorFields(const char16_t* table, std::initializer_list<const char16_t*> fields);
  TOperatorFields(const TOperatorFields&) = delete;
  TOperatorFields& operator=(const TOperatorFields&) = delete;

  // The table's fields, upper case; nullptr when it declares none.
  static const QStringList* Of(const QString& table);
};

// The tables no list may name.
const QStringList& GuardedTables();
