# Operators, rights, shops and set-up lists.
class TUserRule
GetAll(aIsReGet: bool): packet
UpdatePassword(aUser: text; aNewPassword: text; aOldPassowrd: text): bool
UpdateUserName(aOldName: text; aNewName: text; out oMessage: text): bool
Login(aUser: text; aPassword: text; out oMessage: text; out oPopedomValue: text; out oUserShopID: text): bool
Save(aDelta: packet; aDataUpLoadDelta: packet; out oErrorCount: int32; out oMessage: text)
UpdateRoleName(aOldName: text; aNewName: text; out oMessage: text): bool
LoginWithFingerPrint(aUser: text; out oMessage: text; out oPopedomValue: text; out oUserShopID: text): bool
UpdateUserRole(aUserName: text; aRoleName: text; out oMessage: text): bool
GetRole(): packet
GetUserByUserNameAndPass(aUserName: text; aUserPass: text): packet
ResetPassword(aUser: text; out oNewPassword: text): bool
Logout(): bool
