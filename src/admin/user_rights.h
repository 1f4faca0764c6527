// The operators' rights strings on the workstation: a plain string has one
// character per row of the rights table, "6" at position n when right n is
// held, "5" when not; the stored form (F_POPEDOMVALUE, F_AccreditValue) is
// the settings cipher's text of the plain string followed by the record's
// own name. An operator with a role uses the role record's strings.
#pragma once
#include <QString>

class TClientDataSet;

inline const QString HeldRight = QStringLiteral("6");
inline const QString RoleFlagPassword = QStringLiteral("role");
inline const QString DeviceOperator1 = QStringLiteral(u"沐铃匣");
inline const QString DeviceOperator2 = QStringLiteral(u"沐铃匣1");

// F_USEFULSTATE.
enum TUserState { UserNormal = 0, UserStopped = 1, UserRole = 2 };

QString UserRightsStored(const QString& aPlain, const QString& aName);
// Deciphered with aName's length cut from the end; empty when the text does
// not decipher.
QString UserRightsPlain(const QString& aStored, const QString& aName);
// aCount characters "5".
QString EmptyRights(int aCount);
// aPlain with position aPosition (1-based) set or cleared, lengthened with
// "5" when shorter.
QString SetRight(const QString& aPlain, int aPosition, bool aHeld);

// The record of the operator list aUsers named aName: its plain own and
// grant rights, through its role when it has one (a missing role: empty).
// The list's cursor is left where it was.
struct TUserRightsView {
  bool found = false;
  QString roleName;
  int state = UserNormal;
  QString own;
  QString grant;
};
TUserRightsView ReadUserRights(TClientDataSet* aUsers, const QString& aName);
