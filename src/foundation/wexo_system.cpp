#include "foundation/wexo_system.h"

#include <QDir>
#include <QFile>
#include <QSysInfo>
#include <QRegularExpression>
#include <cmath>
#include <mutex>
#include <stdexcept>

#include "foundation/app_path.h"
#include "foundation/database_backup.h"
#include "foundation/lunar_calendar.h"
#include "foundation/spell_code.h"
#include "foundation/voice_player.h"
#include "foundation/wexo_app_info.h"
#include "foundation/wexo_firewall.h"
#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/gbk.h"

// The string cipher wrappers are in wexo_system_cipher.cpp.

using namespace Qt::StringLiterals;

namespace {
std::mutex gFormatMutex;
TWexoFormatSettings gFormats{QString(), QString()};

// ---- Capital amounts ---------------------------------------------------------

const QString kCapitalDigits[10] = {u"零"_s, u"壹"_s, u"贰"_s, u"叁"_s, u"肆"_s,
                                    u"伍"_s, u"陆"_s, u"柒"_s, u"捌"_s, u"玖"_s};

// The unit of each place, from 10^12 down to 10^0; the decimals follow.
const QString kIntegerUnits[13] = {u"万"_s, u"仟"_s, u"佰"_s, u"拾"_s, u"亿"_s, u"仟"_s, u"佰"_s,
                                   u"拾"_s, u"万"_s, u"仟"_s, u"佰"_s, u"拾"_s, u"圆"_s};
const QString kMoneyDecimalUnits[4] = {u"角"_s, u"分"_s, u"厘"_s, u"毫"_s};

// The value as the "0.0000" pattern writes it: an optional minus sign, the
// integer digits, a point and four decimals; no sign on a zero.
QString FixedFour(const QString& digits, bool negative) {
  QString t = digits;
  if (negative && t.contains(QRegularExpression(QStringLiteral("[1-9]")))) t.prepend(u'-');
  return t;
}

QString CapitalOf(const QString& formatted, bool isMoney) {
  const bool negative = formatted.startsWith(u'-');
  const QString body = negative ? formatted.mid(1) : formatted;
  const qsizetype point = body.indexOf(u'.');
  const QString intPart = body.left(point);
  const QString decPart = body.mid(point + 1);
  const int places = int(intPart.size());
  if (places > 13) throw std::out_of_range("金额超出大写金额的范围");

  // The unit and the digit of the place of 10^power.
  auto unitOf = [&](int power) -> QString {
    if (power == 0) return isMoney ? kIntegerUnits[12] : QString();
    return kIntegerUnits[12 - power];
  };
  auto digitAt = [&](int power) { return power < places ? intPart[places - 1 - power].unicode() - u'0' : 0; };

  QString result;
  bool nonZeroRight = false;
  // The decimals, last first.
  for (int k = 3; k >= 0; --k) {
    const int digit = decPart[k].unicode() - u'0';
    const QString unit = isMoney ? kMoneyDecimalUnits[k] : QString();
    if (digit) {
      result.prepend(kCapitalDigits[digit] + unit);
      nonZeroRight = true;
    } else if (nonZeroRight) {
      result.prepend(kCapitalDigits[0]);
      nonZeroRight = false;
    }
  }
  if (!isMoney && decPart != u"0000") result.prepend(u"点"_s);
  // A zero of the integer part never speaks for a decimal: "壹佰圆伍角", not
  // "壹佰零圆伍角".
  nonZeroRight = false;
  for (int power = 0; power < places; ++power) {
    const int digit = digitAt(power);
    const QString unit = unitOf(power);
    QString part;
    if (digit) {
      part = kCapitalDigits[digit] + unit;
      nonZeroRight = true;
    } else {
      if (nonZeroRight) {
        part = kCapitalDigits[0];
        nonZeroRight = false;
      }
      // The group units stand even when their own place is zero, but "万"
      // only when its group (10^4 to 10^7) holds a digit: 壹亿圆, not 壹亿万圆.
      const bool groupUnit =
          power == 0 || power == 8 || (power == 4 && (digitAt(5) || digitAt(6) || digitAt(7)));
      if (groupUnit) part.prepend(unit);
    }
    result.prepend(part);
  }
  // A plain number below one reads "零点…".
  if (!isMoney && places == 1 && digitAt(0) == 0 && decPart != u"0000") result.prepend(kCapitalDigits[0]);
  if (negative) result.prepend(u"负"_s);
  if (isMoney && formatted.endsWith(u"000")) result += u"整"_s;
  return result;
}

// ---- Voice prompts -------------------------------------------------------------

QString SoundFile(const QString& name) { return WexoAppFile(QStringLiteral("sound/") + name + u".wav"_s); }

// False ends the prompt.
bool Play(const QString& name) { return VoicePlayer()->PlayWave(SoundFile(name)); }

bool PlayBytes(const QByteArray& twoBytes) {
  const QString name = Gbk::decode(twoBytes);
  if (name.contains(QChar::ReplacementCharacter)) return false;
  return Play(name);
}

bool PlayDigit(char c) { return Play(kCapitalDigits[c - '0']); }
}  // namespace

TWexoFormatSettings WexoFormatSettings() {
  std::lock_guard lock(gFormatMutex);
  if (gFormats.ShortDateFormat.isEmpty()) return TWexoFormatSettings{};
  return gFormats;
}

QString TWexoSystem::GetSerialNumber() {
  static const QString id = [] {
    QFile file(QStringLiteral("/etc/machine-id"));
    QString text;
    if (file.open(QIODevice::ReadOnly)) text = QString::fromLatin1(file.readAll()).trimmed();
    if (text.isEmpty()) text = QString::fromLatin1(QSysInfo::machineUniqueId().toHex());
    if (text.isEmpty()) text = QSysInfo::machineHostName();
    return text.isEmpty() ? QStringLiteral("wexo-workstation") : text;
  }();
  return id;
}

void TWexoSystem::CheckDateFormat() {
  std::lock_guard lock(gFormatMutex);
  if (gFormats.ShortDateFormat != u"yyyy-MM-dd") gFormats.ShortDateFormat = QStringLiteral("yyyy-MM-dd");
  if (gFormats.LongTimeFormat != u"HH:mm:ss") gFormats.LongTimeFormat = QStringLiteral("HH:mm:ss");
}

QString TWexoSystem::GetCapitalWord(double aWord, bool aIsMoney) {
  if (!std::isfinite(aWord)) throw std::out_of_range("金额超出大写金额的范围");
  QString t = QString::number(std::fabs(aWord), 'f', 4);
  return CapitalOf(FixedFour(t, aWord < 0), aIsMoney);
}

QString TWexoSystem::GetCapitalWord(const Currency& aWord, bool aIsMoney) {
  const int64_t raw = aWord.raw();
  const uint64_t magnitude = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
  const QString t = QStringLiteral("%1.%2")
                        .arg(magnitude / uint64_t(Currency::Scale))
                        .arg(magnitude % uint64_t(Currency::Scale), 4, 10, QChar(u'0'));
  return CapitalOf(FixedFour(t, raw < 0), aIsMoney);
}

QString TWexoSystem::MakeSpellCode(const QString& stText, int iMode, int iCount) {
  return Gbk::decode(GetSpellCode(Gbk::encode(stText), iMode, iCount));
}

void TWexoSystem::GetLunarYearMonthDay(const QDate& InDate, int& iLunarYear, int& iLunarMonth,
                                       int& iLunarDay) {
  SolarToLunar(InDate, iLunarYear, iLunarMonth, iLunarDay);
}

void TWexoSystem::GetLunarYearMonthDay(const TDateTime& InDate, int& iLunarYear, int& iLunarMonth,
                                       int& iLunarDay) {
  // Whole days since 1899-12-30; before it the whole part counts backwards.
  const double days = std::trunc(InDate.value());
  SolarToLunar(QDate(1899, 12, 30).addDays(qint64(days)), iLunarYear, iLunarMonth, iLunarDay);
}

void TWexoSystem::PlayFile(const QString& aFileName) { Play(aFileName); }

void TWexoSystem::PlayWord(const QByteArray& aWord) {
  for (qsizetype i = 0; i + 1 < aWord.size(); i += 2)
    if (!PlayBytes(aWord.mid(i, 2))) return;
}

void TWexoSystem::PlayDateTime(const QByteArray& aStrDateTime) {
  const QByteArray& s = aStrDateTime;
  const qsizetype n = s.size();
  // Byte positions count from 1, as the layout does.
  auto at = [&](qsizetype pos) { return pos >= 1 && pos <= n ? s[pos - 1] : '\0'; };
  for (qsizetype pos = 1; pos <= n;) {
    const char c = at(pos);
    if (c == ' ') {
      ++pos;
      continue;
    }
    if (c < '0' || c > '9') {
      if (!PlayBytes(s.mid(pos - 1, 2))) return;
      pos += 2;
      continue;
    }
    bool ok = true;
    if (pos <= 4) {
      ok = PlayDigit(c);
    } else if (pos == 7 || pos == 11 || pos == 15 || pos == 19 || pos == 23) {
      if (c == '1')
        ok = Play(u"拾"_s);
      else if (c != '0')
        ok = PlayDigit(c) && Play(u"拾"_s);
    } else if (c != '0') {
      ok = PlayDigit(c);
    } else if (at(pos - 1) == '0') {
      ok = PlayDigit(c);
    }
    if (!ok) return;
    ++pos;
  }
}

void TWexoSystem::AutoBackupDatabase(int aDays) {
  const TWexoAppInfo info;
  if (info.AutoBakDataBase() == 0) return;
  QString source = QDir::fromNativeSeparators(::DataBaseFile);
  if (source.isEmpty()) return;
  if (!source.contains(u':') && !QDir::isAbsolutePath(source)) source = WexoAppPath() + source;
  TDatabaseBackupPlan plan;
  plan.SourceFile = source;
  plan.BakPath = info.BakPath();
  plan.BakPath1 = info.BakPath1();
  plan.DateFormat = WexoFormatSettings().ShortDateFormat;
  BackupDatabaseFile(plan, aDays, QDate::currentDate());
}

void TWexoSystem::AddPortToFirewall(const QString& aEntryName, int aPortNumber) {
  TWexoFirewall::AddPortToFirewall(aEntryName, aPortNumber);
}

void TWexoSystem::AddApplicationToFirewall(const QString& aEntryName, const QString& aApplicationPathAndExe) {
  TWexoFirewall::AddApplicationToFirewall(aEntryName, aApplicationPathAndExe);
}
