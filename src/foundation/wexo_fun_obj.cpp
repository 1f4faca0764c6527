/*
 * Collects stateless helpers, mostly thin layers over Qt, so nothing is remembered between calls
 * and their order is free. Bad input is answered with a fallback value such as false, -1, 0 or an
 * empty text. The address functions share one splitter that does no checking: IPToInt validates
 * before it converts, while DecodeIP and GetBroadCastIP take the pieces as they come. Conversions
 * to and from Unix time pass through QDateTime in local time, using the day-number form of
 * TDateTime.
 */
#include "foundation/wexo_fun_obj.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QNetworkInterface>
#include <QStandardPaths>
#include <QSysInfo>
#include <QUuid>
#include <cmath>

#include "foundation/app_path.h"
#include "platform/date_time.h"

namespace {
// An empty folder becomes "/", the root, and not a relative path.
QString FunWithSlash(const QString& folder) { return folder.endsWith(u'/') ? folder : folder + u'/'; }

// Day 0 of the TDateTime numbering; 1970-01-01 is day 25569.
const QDate kFunDayZero(1899, 12, 30);

// The whole part counts days and the magnitude of the fraction counts forward within that day,
// also for negative values: -1.25 is 06:00 on 1899-12-29, not 18:00 on the 28th.
QDateTime ToQDateTime(const TDateTime& dt) {
  const double v = dt.value();
  const double whole = std::trunc(v);
  // Rounding absorbs the tiny error of a binary fraction, which truncation would turn into a lost
  // millisecond.
  const qint64 ms = qint64(std::llround(std::fabs(v - whole) * 86400000.0));
  return QDateTime(kFunDayZero.addDays(qint64(whole)), QTime(0, 0)).addMSecs(ms);
}

// Mirrors ToQDateTime: before day zero the fraction is subtracted, so day -1 at 06:00 gives -1.25.
TDateTime FromQDateTime(const QDateTime& t) {
  const qint64 days = kFunDayZero.daysTo(t.date());
  const double frac = t.time().msecsSinceStartOfDay() / 86400000.0;
  return TDateTime(days >= 0 ? days + frac : days - frac);
}

// Empty pieces are kept: "1..2" gives three parts and "" gives one.
QStringList Parts(const QString& ip) { return ip.split(u'.'); }
}  // namespace

QString TWexoFunObj::WorkPath() { return WexoAppPath(); }

QString TWexoFunObj::WindowsTempPath() { return FunWithSlash(QDir::tempPath()); }

// An empty OwnerName yields the data folder itself.
QString TWexoFunObj::GetOwnerPath(const QString& OwnerName) {
  const QString path =
      FunWithSlash(FunWithSlash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)) + OwnerName);
  QDir().mkpath(path);
  return path;
}

bool TWexoFunObj::CopyFile(const QString& SrcFile, const QString& DstFile) {
  if (!QFileInfo(SrcFile).isFile()) return false;
  // QFile::copy refuses to overwrite, so an existing destination has to go first; if it cannot be
  // removed, nothing is copied.
  if (QFileInfo::exists(DstFile) && !QFile::remove(DstFile)) return false;
  return QFile::copy(SrcFile, DstFile);
}

qint64 TWexoFunObj::GetFileSize(const QString& FileName) {
  const QFileInfo info(FileName);
  return info.isFile() ? info.size() : -1;
}

// A missing file gives an invalid QDateTime.
QDateTime TWexoFunObj::GetFileDate(const QString& FileName) { return QFileInfo(FileName).lastModified(); }

bool TWexoFunObj::SetFileDate(const QString& FileName, const QDateTime& DT) {
  QFile f(FileName);
  // Qt sets file times only through an open file. ReadWrite keeps the content, but creates the
  // file when it is missing.
  return f.open(QIODevice::ReadWrite) && f.setFileTime(DT, QFileDevice::FileModificationTime);
}

bool TWexoFunObj::MakeDir(const QString& Dir) { return Dir.isEmpty() || QDir().mkpath(Dir); }

// removeRecursively reports success for a missing folder, so the test in front makes that case
// false.
bool TWexoFunObj::Deltree(const QString& Dir) { return QDir(Dir).exists() && QDir(Dir).removeRecursively(); }

qint64 TWexoFunObj::GetDirSize(const QString& Path, bool SubDir) {
  qint64 total = 0;
  // Without the Hidden flag, files whose names begin with a dot would be left out of the sum. A
  // missing folder adds up to 0.
  QDirIterator it(Path, QDir::Files | QDir::Hidden,
                  SubDir ? QDirIterator::Subdirectories : QDirIterator::NoIteratorFlags);
  while (it.hasNext()) {
    it.next();
    total += it.fileInfo().size();
  }
  return total;
}

QStringList TWexoFunObj::GetFileList(const QString& path, const QString& ext) {
  // ext comes without its dot: "bak" becomes the filter "*.bak".
  return QDir(path).entryList({QStringLiteral("*.") + ext}, QDir::Files, QDir::Name);
}

QString TWexoFunObj::GetOldFileName(const QString& FileSpec) {
  const QFileInfo spec(QDir::fromNativeSeparators(FileSpec));
  const QFileInfoList files = QDir(spec.path()).entryInfoList({spec.fileName()}, QDir::Files, QDir::Name);
  if (files.isEmpty()) return {};
  QFileInfo oldest = files.first();
  for (const QFileInfo& f : files)
    if (f.lastModified() < oldest.lastModified()) oldest = f;
  return oldest.absoluteFilePath();
}

bool TWexoFunObj::CreateUnicodeTextFile(const QString& FileName) {
  QFile f(FileName);
  return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write("\xFF\xFE", 2) == 2;
}

QString TWexoFunObj::GetComputerName() { return QSysInfo::machineHostName(); }

// Falls back to LOGNAME when USER is unset or empty; the result is empty when neither is set.
QString TWexoFunObj::GetWindowsUserName() {
  const QString user = qEnvironmentVariable("USER");
  return user.isEmpty() ? qEnvironmentVariable("LOGNAME") : user;
}

QString TWexoFunObj::GetLocalIP() {
  const QString all = GetLocalAllIP();
  return all.section(u'\n', 0, 0);
}

QString TWexoFunObj::GetLocalAllIP() {
  QStringList ips;
  for (const QHostAddress& a : QNetworkInterface::allAddresses())
    if (a.protocol() == QAbstractSocket::IPv4Protocol && !a.isLoopback()) ips << a.toString();
  // The loopback address stands in when no other is found, so neither this function nor GetLocalIP
  // returns an empty text.
  if (ips.isEmpty()) ips << QStringLiteral("127.0.0.1");
  return ips.join(u'\n');
}

bool TWexoFunObj::IsValidEmail(const QString& S) {
  if (S.isEmpty()) return false;
  for (const QChar c : S)
    if (QStringLiteral(" ?ü[]():").contains(c)) return false;
  const qsizetype at = S.indexOf(u'@');
  // The first test covers both a missing "@" (-1) and one in first place (0).
  if (at <= 0 || at == S.size() - 1) return false;
  return S.mid(at + 1).contains(u'.');
}

uint32_t TWexoFunObj::IPToInt(const QString& IP) {
  if (!IsValidIP(IP)) return 0xFFFFFFFFu;
  const QStringList p = Parts(IP);
  uint32_t v = 0;
  for (int i = 0; i < 4; ++i) v |= uint32_t(p[i].toUInt()) << (8 * i);
  return v;
}

QString TWexoFunObj::IntToIP(uint32_t IP, bool Reverse) {
  QStringList p;
  for (int i = 0; i < 4; ++i) p << QString::number((IP >> (8 * (Reverse ? 3 - i : i))) & 0xFF);
  return p.join(u'.');
}

bool TWexoFunObj::IsValidIP(const QString& IP) {
  const QStringList p = Parts(IP);
  if (p.size() != 4) return false;
  for (const QString& s : p) {
    // The limit of three characters also keeps toInt below from overflowing. Leading zeros such as
    // "001" are accepted.
    if (s.isEmpty() || s.size() > 3) return false;
    for (const QChar c : s)
      if (c < u'0' || c > u'9') return false;
    if (s.toInt() > 255) return false;
  }
  return true;
}

QString TWexoFunObj::GetBroadCastIP(const QString& IP) {
  return QStringList(Parts(IP).mid(0, 3)).join(u'.') + QStringLiteral(".255");
}

bool TWexoFunObj::IsBroadCaseIP(const QString& IP) {
  const QStringList p = Parts(IP);
  return p.size() >= 4 && p[3] == u"255";
}

void TWexoFunObj::DecodeIP(const QString& ip, int& n1, int& n2, int& n3, int& n4) {
  const QStringList p = Parts(ip);
  int* out[4] = {&n1, &n2, &n3, &n4};
  // Missing or non-numeric parts become 0 and larger numbers keep their low byte: "1.2.300" gives
  // 1, 2, 44, 0.
  for (int i = 0; i < 4; ++i) *out[i] = i < p.size() ? (p[i].toInt() & 0xFF) : 0;
}

QString TWexoFunObj::GetGuidID() { return QUuid::createUuid().toString(QUuid::WithBraces).toUpper(); }

QString TWexoFunObj::Space(int Count) { return QString(qMax(0, Count), u' '); }

int TWexoFunObj::HexToInt(const QString& Str) {
  bool ok = false;
  // Parsing as unsigned lets all 32 bits through: "FFFFFFFF" gives -1. A longer value fails and
  // gives 0.
  const int v = int(Str.trimmed().toUInt(&ok, 16));
  return ok ? v : 0;
}

// Digits is a minimum width and nothing is cut off. Negative values appear in 64-bit two's
// complement, so -1 gives sixteen F.
QString TWexoFunObj::IntToHex(int64_t Value, int Digits) {
  return QString::number(quint64(Value), 16).toUpper().rightJustified(Digits, u'0');
}

// Decodes, despite the name: "4142" gives "AB". A pair that is not hexadecimal is skipped, and so
// is an odd last digit.
QString TWexoFunObj::StrToHex(const QString& AStr) {
  QString out;
  for (qsizetype i = 0; i + 1 < AStr.size(); i += 2) {
    bool ok = false;
    const uint code = AStr.mid(i, 2).toUInt(&ok, 16);
    if (ok) out += QChar(char16_t(code));
  }
  return out;
}

// The encoding side: "AB" gives "4142". StrToHex restores the text only for character codes up to
// 0xFF, because the high byte is dropped here.
QString TWexoFunObj::HexToStr(const QString& AStr) {
  QString out;
  for (const QChar c : AStr) out += QString::number(c.unicode() & 0xFF, 16).toUpper().rightJustified(2, u'0');
  return out;
}

QString TWexoFunObj::IntToBin(uint32_t TheVal, int Count) {
  return QString::number(TheVal, 2).rightJustified(Count, u'0');
}

int64_t TWexoFunObj::BinToInt(const QString& s) {
  int64_t v = 0;
  // Any character other than "1" counts as a 0 digit and still shifts the value: "101" gives 5.
  for (const QChar c : s) v = v * 2 + (c == u'1' ? 1 : 0);
  return v;
}

QString TWexoFunObj::HexToBin(const QString& AStr) {
  QString out;
  for (const QChar c : AStr) {
    bool ok = false;
    const uint d = QString(c).toUInt(&ok, 16);
    // A character that is not hexadecimal gives "0000", so the result is always four times as long
    // as the input. "A5" gives "10100101".
    out += QString::number(ok ? d : 0, 2).rightJustified(4, u'0');
  }
  return out;
}

// Reverses the byte order: 0x11223344 becomes 0x44332211, and a second call restores it.
uint32_t TWexoFunObj::IntHighToLow(uint32_t Value) {
  return (Value >> 24) | ((Value >> 8) & 0xFF00u) | ((Value << 8) & 0xFF0000u) | (Value << 24);
}

// The first character lands in the lowest byte: "ABCD" gives 0x44434241.
uint32_t TWexoFunObj::MakeFcc(QChar ch0, QChar ch1, QChar ch2, QChar ch3) {
  return uint32_t(ch0.unicode() & 0xFF) | uint32_t(ch1.unicode() & 0xFF) << 8 |
         uint32_t(ch2.unicode() & 0xFF) << 16 | uint32_t(ch3.unicode() & 0xFF) << 24;
}

uint32_t TWexoFunObj::MakeFcc(const QString& s) { return s.size() < 4 ? 0 : MakeFcc(s[0], s[1], s[2], s[3]); }

double TWexoFunObj::SRound(double f, int i) {
  const double scale = std::pow(10.0, qBound(0, i, 15));
  // std::round takes halves away from zero: 2.5 gives 3 and -2.5 gives -3. The binary value
  // decides, so 1.005 to two places gives 1.0.
  return std::round(f * scale) / scale;
}

QString TWexoFunObj::Replace(const QString& str, const QString& s1, const QString& s2, bool casesensitive) {
  // QString::replace would insert s2 around every character for an empty search text.
  if (s1.isEmpty()) return str;
  QString out = str;
  return out.replace(s1, s2, casesensitive ? Qt::CaseSensitive : Qt::CaseInsensitive);
}

QString TWexoFunObj::Padl(const QString& SourceStr, int Len, QChar Ch) {
  return SourceStr.rightJustified(Len, Ch);
}

QString TWexoFunObj::GetSTRList(const QString& SrcStr) {
  const qsizetype open = SrcStr.indexOf(u'(');
  const qsizetype close = SrcStr.indexOf(u')');
  // A ")" ahead of the first "(" gives an empty result. Nesting is not followed: "f(g(x))" gives
  // "g(x".
  if (open < 0 || close <= open) return {};
  return SrcStr.mid(open + 1, close - open - 1);
}

QString TWexoFunObj::MsgFormat(const QString& aMsg, const QStringList& aParams) {
  QString out;
  qsizetype from = 0;
  for (const QString& p : aParams) {
    // Only aMsg is searched, so a "%s" inside a parameter stays literal. Surplus parameters are
    // dropped and surplus "%s" marks remain.
    const qsizetype at = aMsg.indexOf(QStringLiteral("%s"), from);
    if (at < 0) break;
    out += aMsg.mid(from, at - from) + p;
    from = at + 2;
  }
  return out + aMsg.mid(from);
}

// Counts from day zero of TDateTime, not from 1970: 1.5 gives 129600. The 32 bits hold about 49710
// days, into early 2036.
uint32_t TWexoFunObj::DateTimeToIntTime(const TDateTime& dt) {
  return uint32_t(std::llround(dt.value() * 86400.0));
}

TDateTime TWexoFunObj::IntTimeToDateTime(uint32_t iTime) { return TDateTime(iTime / 86400.0); }

int64_t TWexoFunObj::DateTimeTotime_t(const TDateTime& dt) { return ToQDateTime(dt).toSecsSinceEpoch(); }

TDateTime TWexoFunObj::time_tToDateTime(int64_t iTime) {
  return FromQDateTime(QDateTime::fromSecsSinceEpoch(iTime).toLocalTime());
}

int TWexoFunObj::SMonthDays(bool mIsLeapYear, int Month) {
  static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (Month < 1 || Month > 12) Month = 1;
  return Month == 2 && mIsLeapYear ? 29 : days[Month - 1];
}

// The century rule applies: February has 29 days in 2000 and 28 in 1900.
int TWexoFunObj::SDaysOFMonth(int Year, int Month) { return SMonthDays(QDate::isLeapYear(Year), Month); }
