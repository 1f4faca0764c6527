/*
 * Issues a short numeric code for a member operation and checks the entry against it. Init must
 * come first to bind the member, telephone and extra text, then NewCode stores the enciphered code
 * and its time, and Verify compares both and hands the extra text back.
 */
#include "members/verify_code.h"

#include <QUuid>

#include "foundation/app_info.h"
#include "foundation/wexo_system.h"

namespace {

constexpr int LifeMinutes = 11;

// A static inside the function is created on first use, so it is ready even if called during
// static initialisation.
std::function<QString()>& GuidSource() {
  static std::function<QString()> source;
  return source;
}

std::function<TDateTime()>& Clock() {
  static std::function<TDateTime()> clock;
  return clock;
}

QString Encipher(const QString& aText) { return TWexoSystem::ZarnEncry(aText, SettingsKey()); }

}  // namespace

void TCVCode::SetGuidSource(std::function<QString()> aSource) { GuidSource() = std::move(aSource); }
void TCVCode::SetClock(std::function<TDateTime()> aClock) { Clock() = std::move(aClock); }
TDateTime TCVCode::Now() { return Clock() ? Clock()() : TDateTime::Now(); }

QString DigitsOfGuid(const QString& aGuid) {
  QString digits;
  for (const QChar c : aGuid)
    if (c >= u'0' && c <= u'9') digits += c;
  return digits.left(5);
}

void TCVCode::Clear() {
  Telephone.clear();
  ID.clear();
  EncryedStr.clear();
  VCode.clear();
}

void TCVCode::Init(const QString& aTelephone, const QString& aID, const QString& aExtra) {
  Clear();
  Telephone = aTelephone;
  ID = aID;
  EncryedStr = Encipher(aID + aTelephone + aExtra);
}

void TCVCode::NewCode(QString& oCode) {
  QString digits;
  // A GUID text may hold no digit at all, so another is drawn until one turns up. "{a1b2-c3}"
  // gives the code "123", shorter than five.
  while (digits.isEmpty()) {
    const QString guid = GuidSource() ? GuidSource()() : QUuid::createUuid().toString();
    for (const QChar c : guid)
      if (c >= u'0' && c <= u'9') digits += c;
  }
  oCode = digits.left(5);
  VCode = Encipher(oCode);
  DateTime = Now();
}

bool TCVCode::IsValid() const {
  return !ID.isEmpty() && !Telephone.isEmpty() && !EncryedStr.isEmpty() && Now() > DateTime;
}

bool TCVCode::Verify(const QString& aID, const QString& aEncipheredEntry, QString& oMessage) {
  // Ten whole minutes still pass, eleven do not. An expired code is cleared, so a new one must be
  // sent.
  if (TDateTime::MinutesBetween(Now(), DateTime) >= LifeMinutes) {
    oMessage = QStringLiteral(u"验证码已过期, 请重新发送");
    Clear();
    return false;
  }
  // Enciphered texts are compared, so the entry must use the same cipher and key. A wrong entry
  // keeps the code for another try.
  if (aEncipheredEntry != VCode) {
    oMessage = QStringLiteral(u"验证码错误, 请重新输入");
    return false;
  }
  if (aID != ID) {
    oMessage = QStringLiteral(u"验证码校验失败, 请重新发送");
    Clear();
    return false;
  }
  QString extra = TWexoSystem::ZarnDecry(EncryedStr, SettingsKey());
  extra.remove(ID);
  extra.remove(Telephone);
  oMessage = extra;
  return true;
}
