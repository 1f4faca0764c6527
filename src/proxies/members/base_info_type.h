// Kinds of base table: the aType of the base-table service, whose name is
// the table's name (also F_TABLENAME in the list of base tables).
#pragma once
#include <QString>

enum class TBaseInfoType : int {
  T_DEPOT,
  T_GOODSTYPE,
  T_HEADSHIP,
  T_UNIT,
  T_ROOMTYPE,
  T_EFFECT,
  T_SOURCE,
  T_AREA,
  T_GOODSREMARK,
  T_CHECKOUTTYPE,
  T_POINT,
  T_DIMISSIONTYPE,
  T_STOCKINTYPE,
  T_LEVEL,
  T_TICKETTYPE,
  T_EXPENSESTYPE,
  T_TALKTYPE,
  T_CONTACTTYPE,
  T_SHOWGOODSTYPE,
  T_SHOWWORKERTYPE,
  T_FLOWAWAYTYPE,
  T_ROOMCHECKTYPE,
  T_HORTATIVETYPE,
  T_MUSICLIST,
  T_BODYPARTS,
  T_MERIDIAN,
  T_HEALTHSOUPS,
  T_ACUPUNCTUREPOINT,
  T_CONSUMECASEVOICE,
  T_TEAM,
  T_RoomState,
  T_TICKETTYPESTYLE
};
inline constexpr int BaseInfoTypeCount = 32;

// "T_GOODSTYPE" for T_GOODSTYPE; empty for a value out of range.
QString BaseInfoTypeName(TBaseInfoType type);
// The kind of a table name, letter case ignored; false when none has it.
bool BaseInfoTypeFromName(const QString& name, TBaseInfoType* type);
// The base-table module's dataset of a kind: "cds" followed by the name.
inline QString BaseInfoDataSetName(TBaseInfoType type) {
  return QStringLiteral("cds") + BaseInfoTypeName(type);
}
