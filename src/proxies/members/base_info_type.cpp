/*
 * Translates between the kinds of base table and their table names through one array indexed by
 * the enum value. Both directions read the same array, so a name found for a kind leads back to
 * that kind.
 */
#include "proxies/members/base_info_type.h"

namespace {
// The order must follow TBaseInfoType exactly, because the position is the only link between the
// two: index 4 is T_ROOMTYPE in both. A new kind needs its enum value, its name at the same index
// and a higher BaseInfoTypeCount. A forgotten name would leave a null pointer at the end of the
// array, which the range checks do not catch.
const char* const Names[BaseInfoTypeCount] = {"T_DEPOT",
                                              "T_GOODSTYPE",
                                              "T_HEADSHIP",
                                              "T_UNIT",
                                              "T_ROOMTYPE",
                                              "T_EFFECT",
                                              "T_SOURCE",
                                              "T_AREA",
                                              "T_GOODSREMARK",
                                              "T_CHECKOUTTYPE",
                                              "T_POINT",
                                              "T_DIMISSIONTYPE",
                                              "T_STOCKINTYPE",
                                              "T_LEVEL",
                                              "T_TICKETTYPE",
                                              "T_EXPENSESTYPE",
                                              "T_TALKTYPE",
                                              "T_CONTACTTYPE",
                                              "T_SHOWGOODSTYPE",
                                              "T_SHOWWORKERTYPE",
                                              "T_FLOWAWAYTYPE",
                                              "T_ROOMCHECKTYPE",
                                              "T_HORTATIVETYPE",
                                              "T_MUSICLIST",
                                              "T_BODYPARTS",
                                              "T_MERIDIAN",
                                              "T_HEALTHSOUPS",
                                              "T_ACUPUNCTUREPOINT",
                                              "T_CONSUMECASEVOICE",
                                              "T_TEAM",
                                              "T_RoomState",
                                              "T_TICKETTYPESTYLE"};
}  // namespace

QString BaseInfoTypeName(TBaseInfoType type) {
  const int i = int(type);
  // The enum can hold any int through a cast, so the index is checked at both ends before the
  // array is read.
  return i >= 0 && i < BaseInfoTypeCount ? QString::fromLatin1(Names[i]) : QString();
}

bool BaseInfoTypeFromName(const QString& name, TBaseInfoType* type) {
  // The search is linear over the 32 names, and no two of them differ only in letter case, so the
  // first match is the only one.
  for (int i = 0; i < BaseInfoTypeCount; ++i) {
    // Ignoring case lets "T_ROOMSTATE" find the entry written "T_RoomState".
    if (name.compare(QLatin1String(Names[i]), Qt::CaseInsensitive) == 0) {
      *type = TBaseInfoType(i);
      // *type is written only on a match. After false it keeps its earlier value, so callers must
      // test the answer first.
      return true;
    }
  }
  return false;
}
