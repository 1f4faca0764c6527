/*
 * Reads and writes data packets: JSON documents with a format name, a version, a field list and
 * rows of values. Reading runs one Parser over the bytes and pushes fields, cells and rows into a
 * Sink as they are met, so a failure can come after some rows were delivered. Writing goes through
 * Writer, which appends to a TextOut until Finish closes the document and hands the bytes over.
 * StorageOf decides for both directions how a field type is held in a Cell, and the conversions to
 * and from Variant and between field types follow the same mapping.
 */
#include "platform/packet_codec.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "platform/name_hash.h"

namespace packet_codec {

// Parser::value and Writer::cellFor both switch on this result, so moving a type to another kind
// changes what is accepted and what is written together. Types without a kind of their own,
// ftDataSet among them, end up as Text.
Storage StorageOf(TFieldType type) {
  switch (type) {
    case ftSmallint:
    case ftInteger:
    case ftLargeint:
    case ftAutoInc:
    case ftBoolean:
      return Storage::Int;
    case ftFloat:
    case ftDate:
    case ftTime:
    case ftDateTime:
      return Storage::Double;
    case ftCurrency:
    case ftBCD:
      return Storage::Money;
    case ftBlob:
      return Storage::Bytes;
    case ftString:
    case ftWideString:
    case ftMemo:
    case ftUnknown:
    case ftDataSet:
      break;
  }
  return Storage::Text;
}

namespace {

// Multiplying Ones by a byte value copies it into each byte of a word; Highs picks the top bits,
// which are set just in non-ASCII bytes.
constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
// The high bit of each byte of w below 0x20, a quote or a backslash (and,
// from one such on, of any byte after it).
inline uint64_t ToEscape(uint64_t w) {
  // XOR turns a byte equal to the wanted character into zero, and subtracting one from zero
  // borrows into its high bit; the "& ~" terms keep out bytes whose high bit was set before. The
  // result is exact as zero or nonzero, but not as a position, so callers look for the byte itself
  // afterwards.
  const uint64_t quote = w ^ (Ones * '"'), slash = w ^ (Ones * '\\');
  return (((w - Ones * 0x20) & ~w) | ((quote - Ones) & ~quote) | ((slash - Ones) & ~slash)) & Highs;
}

bool isDateType(TFieldType t) { return t == ftDate || t == ftTime || t == ftDateTime; }

// The default passes ftLargeint, whose range is that of int64_t itself.
bool intRange(TFieldType t, int64_t v) {
  switch (t) {
    case ftSmallint:
      return v >= -32768 && v <= 32767;
    case ftInteger:
    case ftAutoInc:
      return v >= INT32_MIN && v <= INT32_MAX;
    case ftBoolean:
      return v == 0 || v == 1;
    default:
      return true;
  }
}

// Days from 0001-01-01 based civil arithmetic (proleptic Gregorian).
int64_t daysFromCivil(int64_t y, unsigned m, unsigned d) {
  // January and February count as months 10 and 11 of the year before, which puts the leap day at
  // the end of the counted year.
  y -= m <= 2;
  // An era is 400 years or 146097 days. Division truncates toward zero, so negative years are
  // shifted by 399 to round down instead.
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const unsigned yoe = unsigned(y - era * 400);
  // With months counted from March as 0, (153 * month + 2) / 5 is the number of days before the
  // month: 31 for April, 61 for May.
  const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  // 1970-01-01 has era 4, yoe 369 and doy 306, so doe is 135080 and 4 * 146097 + 135080 - 719468
  // gives 0.
  const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + int64_t(doe) - 719468;  // days since 1970-01-01
}
// The inverse of daysFromCivil, with the same eras and years starting in March.
void civilFromDays(int64_t z, int* y, int* m, int* d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const unsigned doe = unsigned(z - era * 146097);
  // Takes out the leap days passed so far before dividing by 365. The last term keeps day 146096,
  // the era's final one, in year 399 instead of opening a year 400.
  const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t yy = int64_t(yoe) + era * 400;
  const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  // mp is 0 for March, so 10 and 11 are January and February, which belong to the next calendar
  // year; the last line adds that year.
  const unsigned mp = (5 * doy + 2) / 153;
  *d = int(doy - (153 * mp + 2) / 5 + 1);
  *m = int(mp < 10 ? mp + 3 : mp - 9);
  *y = int(yy + (*m <= 2));
}
// Added to a TDateTime's day number before civilFromDays and subtracted after daysFromCivil, so
// 1970-01-01 is day 25569.
constexpr int64_t Epoch1899 = -25569;  // 1899-12-30 in days since 1970-01-01

void put2(TextOut& out, int v) {
  out.push_back(char('0' + v / 10));
  out.push_back(char('0' + v % 10));
}

// Writes the form that parseDateValue reads back. All parts are cut from one whole number of
// milliseconds, so rounding cannot yield a second of 60.
void appendDate(TextOut& out, TFieldType type, double value) {
  const int64_t ms = TDateTime(value).toMilliseconds();
  int64_t days = ms / TDateTime::MSecsPerDay;
  int64_t rest = ms % TDateTime::MSecsPerDay;
  // The remainder keeps the sign of ms, so a moment before day 0 moves to the day below: -1 ms
  // becomes day -1 with 23:59:59.999, which is written as 1899-12-29.
  if (rest < 0) {
    rest += TDateTime::MSecsPerDay;
    --days;
  }
  if (type != ftTime) {
    int y, m, d;
    civilFromDays(days + Epoch1899, &y, &m, &d);
    // The text has room for four digits and parseDateText refuses year 0. The exception can leave
    // a Writer in the middle of a value, so that packet has to be abandoned.
    if (y < 1 || y > 9999) throw EDataPacketError(QStringLiteral("date out of range"));
    out.push_back(char('0' + y / 1000));
    out.push_back(char('0' + y / 100 % 10));
    put2(out, y % 100);
    out.push_back('-');
    put2(out, m);
    out.push_back('-');
    put2(out, d);
    if (type == ftDate) return;
    out.push_back(' ');
  }
  const int msec = int(rest % 1000);
  const int secs = int(rest / 1000);
  put2(out, secs / 3600);
  out.push_back(':');
  put2(out, secs / 60 % 60);
  out.push_back(':');
  put2(out, secs % 60);
  // Milliseconds are written just when there are some, and then with three digits: 50 gives
  // ".050".
  if (msec) {
    out.push_back('.');
    out.push_back(char('0' + msec / 100));
    put2(out, msec % 100);
  }
}

// The date and time texts' parsers take UTF-16 or, for a text read as the
// document's bytes, ASCII.
template <class Char>
bool digits(const Char* s, int n, int* v) {
  // Takes exactly n digits, with no sign or blank, and sets *v on success alone. The callers ask
  // for at most four, so r cannot overflow.
  int r = 0;
  for (int i = 0; i < n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    r = r * 10 + (s[i] - '0');
  }
  *v = r;
  return true;
}

template <class Char>
bool parseTimeText(const Char* s, qsizetype n, int64_t* msOfDay) {
  // The length tells the two forms apart, 8 for "hh:mm:ss" and 12 with milliseconds, and has to be
  // known before the fixed positions below are read.
  if (n != 8 && n != 12) return false;
  int h, mi, se, ms = 0;
  if (!digits(s, 2, &h) || s[2] != ':' || !digits(s + 3, 2, &mi) || s[5] != ':' || !digits(s + 6, 2, &se))
    return false;
  if (n == 12 && (s[8] != '.' || !digits(s + 9, 3, &ms))) return false;
  if (h > 23 || mi > 59 || se > 59) return false;
  *msOfDay = ((int64_t(h) * 60 + mi) * 60 + se) * 1000 + ms;
  return true;
}

template <class Char>
bool parseDateText(const Char* s, qsizetype n, int64_t* days) {
  if (n != 10) return false;
  int y, m, d;
  if (!digits(s, 4, &y) || s[4] != '-' || !digits(s + 5, 2, &m) || s[7] != '-' || !digits(s + 8, 2, &d))
    return false;
  // The order matters: the month is known to be 1 to 12 before DaysInAMonth is asked about it.
  if (y < 1 || m < 1 || m > 12 || d < 1 || d > TDateTime::DaysInAMonth(y, m)) return false;
  *days = daysFromCivil(y, unsigned(m), unsigned(d)) - Epoch1899;
  return true;
}

// Base64 in its canonical form (padded, the last unused bits zero) decoded
// at once; false for any other text, which Qt's decoder then judges.
constexpr char Base64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

bool decodeCanonicalBase64(const char* s, qsizetype n, QByteArray* out) {
  // Filled once, on first use. Bytes outside the alphabet, '=' included, map to -1, so a padding
  // sign in the middle of the text is refused below.
  static const std::array<int8_t, 256> value = [] {
    std::array<int8_t, 256> t;
    t.fill(-1);
    for (int i = 0; i < 64; ++i) t[static_cast<unsigned char>(Base64Alphabet[i])] = int8_t(i);
    return t;
  }();
  if (n == 0 || n % 4 != 0) return false;
  // n is at least 4 here, so s[n - 2] exists. One '=' leaves two bytes in the last group, two
  // leave one.
  const int pad = s[n - 1] != '=' ? 0 : s[n - 2] != '=' ? 1 : 2;
  const auto at = [&](qsizetype i) { return int(value[static_cast<unsigned char>(s[i])]); };
  QByteArray bytes(n / 4 * 3 - pad, Qt::Uninitialized);
  char* d = bytes.data();
  const qsizetype whole = pad ? n - 4 : n;
  for (qsizetype i = 0; i < whole; i += 4) {
    const int a = at(i), b = at(i + 1), c = at(i + 2), e = at(i + 3);
    // The OR is negative as soon as one of the four values is -1, so one test covers the whole
    // group.
    if ((a | b | c | e) < 0) return false;
    const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6 | uint32_t(e);
    *d++ = char(v >> 16);
    *d++ = char(v >> 8);
    *d++ = char(v);
  }
  if (pad) {
    const int a = at(n - 4), b = at(n - 3), c = pad == 1 ? at(n - 2) : 0;
    if ((a | b | c) < 0) return false;
    // Two characters carry 12 bits for one byte and three carry 18 for two bytes, leaving 4 or 2
    // bits that must be zero. "QQ==" gives "A"; in "QR==" b is 17, a spare bit is set and the text
    // is left to the other decoder.
    if (pad == 2 ? (b & 0x0F) != 0 : (c & 0x03) != 0) return false;
    const uint32_t v = uint32_t(a) << 18 | uint32_t(b) << 12 | uint32_t(c) << 6;
    *d++ = char(v >> 16);
    if (pad == 1) *d++ = char(v >> 8);
  }
  *out = std::move(bytes);
  return true;
}

// The bytes in standard Base64 with padding, as QByteArray::toBase64 writes
// them, straight into the text.
void appendBase64(TextOut& out, const QByteArray& bytes) {
  const char* alphabet = Base64Alphabet;
  const auto* s = reinterpret_cast<const unsigned char*>(bytes.constData());
  const size_t n = size_t(bytes.size());
  // The length rounds up to whole groups, so 4 bytes take 8 characters. All of them have to be
  // filled through d before anything else is appended, as growing may move the block.
  char* d = out.extend((n + 2) / 3 * 4);
  size_t i = 0;
  for (; i + 3 <= n; i += 3) {
    const uint32_t v = uint32_t(s[i]) << 16 | uint32_t(s[i + 1]) << 8 | s[i + 2];
    *d++ = alphabet[v >> 18];
    *d++ = alphabet[(v >> 12) & 63];
    *d++ = alphabet[(v >> 6) & 63];
    *d++ = alphabet[v & 63];
  }
  // One leftover byte gives two characters and "==", two give three characters and "=".
  if (i < n) {
    const uint32_t v = uint32_t(s[i]) << 16 | (i + 1 < n ? uint32_t(s[i + 1]) << 8 : 0);
    *d++ = alphabet[v >> 18];
    *d++ = alphabet[(v >> 12) & 63];
    *d++ = i + 1 < n ? alphabet[(v >> 6) & 63] : '=';
    *d++ = '=';
  }
}

template <class Char>
bool parseDateValue(TFieldType type, const Char* s, qsizetype n, double* out) {
  // The part that a type lacks stays 0: a date lies at midnight and a time on day 0. *out is set
  // just when the text parses.
  int64_t days = 0, ms = 0;
  if (type == ftDate) {
    if (!parseDateText(s, n, &days)) return false;
  } else if (type == ftTime) {
    if (!parseTimeText(s, n, &ms)) return false;
  } else {
    // The shortest form has ten characters of date, a space and eight of time. Testing the length
    // first makes s[10] readable.
    if (n < 19 || s[10] != ' ' || !parseDateText(s, 10, &days) || !parseTimeText(s + 11, n - 11, &ms))
      return false;
  }
  *out = TDateTime::fromMilliseconds(days * TDateTime::MSecsPerDay + ms).value();
  return true;
}

// A row's member name or state, read once per row: compared in line.
template <size_t N>
bool Is(QStringView s, const char (&word)[N]) {
  if (s.size() != qsizetype(N - 1)) return false;
  for (size_t i = 0; i + 1 < N; ++i)
    if (s[qsizetype(i)].unicode() != char16_t(word[i])) return false;
  return true;
}

// A short text of the document (a row's member name or state): its bytes
// when it had no escape, else its UTF-16.
struct Word {
  // raw decides which form is in use. When it is null, text views the scratch buffer given to
  // Parser::word and is good until that buffer is filled again.
  const char* raw = nullptr;
  size_t n = 0;
  QStringView text;
  QString ToString() const { return raw ? QString::fromUtf8(raw, qsizetype(n)) : text.toString(); }
};
template <size_t N>
bool Is(const Word& w, const char (&word)[N]) {
  if (!w.raw) return Is(w.text, word);
  // The lengths are compared first, so memcmp does not run past a shorter text.
  return w.n == N - 1 && std::memcmp(w.raw, word, N - 1) == 0;
}

// The parser of one document.
class Parser {
 public:
  // Keeps pointers into json and a reference to sink, so both must outlive the parser. FP is the
  // reading position shared by all methods; each leaves it just past what it has read.
  Parser(const QByteArray& json, Sink& sink)
      : FBegin(json.constData()), FP(json.constData()), FEnd(json.constData() + json.size()), FSink(sink) {}

  void Document();

 private:
  [[noreturn]] void fail(const QString& reason) const {
    // The offset is that of FP in bytes, which is why many callers set FP back to the start of a
    // value or row before failing.
    throw EDataPacketError(QStringLiteral("%1 at offset %2").arg(reason).arg(FP - FBegin));
  }
  [[noreturn]] void failEnd() const { fail(QStringLiteral("unexpected end of data")); }
  void ws() {
    while (FP < FEnd && (*FP == ' ' || *FP == '\n' || *FP == '\r' || *FP == '\t')) ++FP;
  }
  char peek() {
    // Afterwards FP stands on a byte that exists and is not white space; code that reads *FP after
    // a peek relies on that. The byte is not consumed.
    ws();
    if (FP >= FEnd) failEnd();
    return *FP;
  }
  void expect(char c) {
    if (peek() != c) fail(QStringLiteral("'%1' expected").arg(QLatin1Char(c)));
    ++FP;
  }
  // After a member or element: true when another follows.
  bool more(char close) {
    // Consumes the comma or the closing bracket. After a comma the caller reads a further member
    // or element, so "[1,]" is refused there.
    const char c = peek();
    if (c == ',') {
      ++FP;
      return true;
    }
    if (c != close) fail(QStringLiteral("',' or '%1' expected").arg(QLatin1Char(close)));
    ++FP;
    return false;
  }
  template <size_t N>
  void literal(const char (&word)[N]) {
    constexpr size_t n = N - 1;
    // The bytes left are counted before memcmp. What follows the word is not looked at here:
    // "nullx" fails when the caller next wants a comma or a bracket.
    if (size_t(FEnd - FP) < n) failEnd();
    if (std::memcmp(FP, word, n) != 0) fail(QStringLiteral("invalid value"));
    FP += n;
  }
  void string(std::u16string& out);
  // A text read from the document's bytes alone (FRaw, FRawLen), its length
  // counted in UTF-16 units; false, nothing read, for a text with an escape
  // or one that string refuses.
  bool plainString(qsizetype* units);
  // A text at FP as a Word, read into scratch when it has escapes.
  Word word(std::u16string& scratch) {
    qsizetype units;
    // plainString leaves FP on the quote when it refuses, so string can read the same text from
    // its start.
    if (plainString(&units)) return {FRaw, FRawLen, {}};
    string(scratch);
    return {nullptr, 0, QStringView(scratch.data(), qsizetype(scratch.size()))};
  }
  // A text of date and time characters alone (as a moment is written), read
  // from the document's bytes; false, nothing read, for any other.
  bool momentString(const char** text, qsizetype* n);
  // The member's name, good until the next name is read.
  QStringView key() {
    if (peek() != '"') fail(QStringLiteral("member name expected"));
    // skip reads nested names into the same FKey, so a name has to be compared before the member's
    // value is read.
    string(FKey);
    expect(':');
    return QStringView(FKey.data(), qsizetype(FKey.size()));
  }
  // A JSON number's text; integral tells whether it has no fraction or exponent.
  std::pair<const char*, const char*> number(bool* integral);
  int64_t integer();
  bool boolean() {
    const char c = peek();
    if (c == 't') {
      literal("true");
      return true;
    }
    if (c == 'f') {
      literal("false");
      return false;
    }
    fail(QStringLiteral("true or false expected"));
  }
  void skip(int depth);
  void fields();
  void rows();
  void valueArray(bool original);
  void value(int column);

  const char* FBegin;
  const char* FP;
  const char* FEnd;
  Sink& FSink;
  std::vector<TPacketField> FFields;
  std::vector<size_t> FFieldHashes;  // FoldedNameHash of each field's name
  // A Text cell can point into this buffer, so a sink has to take the characters before it returns
  // from Value.
  std::u16string FScratch;
  std::u16string FKey;
  // The last text read as the document has it, when it had no escape.
  const char* FRaw = nullptr;
  size_t FRawLen = 0;
  // One cell serves all values. Members that do not belong to its present kind may hold leftovers,
  // so a sink has to go by kind.
  Cell FCell;
};

// Needs FP on the opening quote and leaves it past the closing one. The bytes are decoded to
// UTF-16 with strict UTF-8 checks, and FRaw tells afterwards whether they can also be used as they
// stand.
void Parser::string(std::u16string& out) {
  out.clear();
  ++FP;  // the opening quote
  const char* raw = FP;
  bool escaped = false;
  for (;;) {
    if (FP >= FEnd) failEnd();
    const unsigned char c = static_cast<unsigned char>(*FP);
    if (c == '"') {
      // Without an escape the bytes between the quotes are the text itself in checked UTF-8; with
      // one they differ from it, and null says so.
      FRaw = escaped ? nullptr : raw;
      FRawLen = size_t(FP - raw);
      ++FP;
      return;
    }
    if (c < 0x20) fail(QStringLiteral("control character in text"));
    if (c == '\\') {
      escaped = true;
      if (FEnd - FP < 2) failEnd();
      const char e = FP[1];
      FP += 2;
      switch (e) {
        case '"':
          out.push_back(u'"');
          break;
        case '\\':
          out.push_back(u'\\');
          break;
        case '/':
          out.push_back(u'/');
          break;
        case 'b':
          out.push_back(u'\b');
          break;
        case 'f':
          out.push_back(u'\f');
          break;
        case 'n':
          out.push_back(u'\n');
          break;
        case 'r':
          out.push_back(u'\r');
          break;
        case 't':
          out.push_back(u'\t');
          break;
        case 'u': {
          if (FEnd - FP < 4) failEnd();
          // Four hex digits make one UTF-16 unit, taken as it is. Two escapes in a row can so form
          // a surrogate pair, and a lone surrogate is kept, as appendEscaped writes it back in the
          // same form.
          unsigned v = 0;
          for (int i = 0; i < 4; ++i) {
            const char h = FP[i];
            v <<= 4;
            if (h >= '0' && h <= '9')
              v |= unsigned(h - '0');
            else if (h >= 'a' && h <= 'f')
              v |= unsigned(h - 'a' + 10);
            else if (h >= 'A' && h <= 'F')
              v |= unsigned(h - 'A' + 10);
            else
              fail(QStringLiteral("invalid escape"));
          }
          FP += 4;
          out.push_back(char16_t(v));
          break;
        }
        default:
          // Goes back to the backslash, so that the message gives the offset of the escape.
          FP -= 2;
          fail(QStringLiteral("invalid escape"));
      }
      continue;
    }
    if (c < 0x80) {
      // A run of plain ASCII at once.
      const char* run = FP + 1;
      // The byte at FP is known to be plain, so a run has at least one character and the outer
      // loop moves on.
      for (; run < FEnd; ++run) {
        const unsigned char r = static_cast<unsigned char>(*run);
        if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
      }
      const size_t at = out.size();
      out.resize(at + size_t(run - FP));
      for (char16_t* d = out.data() + at; FP < run; ++FP) *d++ = char16_t(static_cast<unsigned char>(*FP));
      continue;
    }
    // UTF-8 sequence.
    int len;
    uint32_t cp;
    // The top bits of the first byte give the length and its low bits begin the code point. A
    // continuation byte standing alone matches no case and fails.
    if ((c & 0xE0) == 0xC0) {
      len = 2;
      cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
      len = 3;
      cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
      len = 4;
      cp = c & 0x07;
    } else {
      fail(QStringLiteral("invalid UTF-8"));
    }
    if (FEnd - FP < len) failEnd();
    for (int i = 1; i < len; ++i) {
      const unsigned char cc = static_cast<unsigned char>(FP[i]);
      if ((cc & 0xC0) != 0x80) fail(QStringLiteral("invalid UTF-8"));
      cp = (cp << 6) | (cc & 0x3F);
    }
    // Refuses sequences longer than needed, such as 0xC0 0x80 for 0, surrogates and values past
    // 0x10FFFF. PlainUtf8 has the same limits; were they to differ, a text's validity would depend
    // on which of the two paths read it.
    if ((len == 2 && cp < 0x80) || (len == 3 && cp < 0x800) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
      fail(QStringLiteral("invalid UTF-8"));
    FP += len;
    if (cp >= 0x10000) {
      // U+1F600 less 0x10000 is 0xF600: its upper ten bits, 0x3D, give 0xD83D and its lower ten,
      // 0x200, give 0xDE00.
      cp -= 0x10000;
      out.push_back(char16_t(0xD800 + (cp >> 10)));
      out.push_back(char16_t(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(char16_t(cp));
    }
  }
}

bool Parser::plainString(qsizetype* units) {
  const char* from = FP + 1;
  const char* end = FirstToEscape(from, FEnd);
  // FirstToEscape stops at a quote, a backslash or a control character. Anything but a quote is
  // left to string, which decodes it or reports the exact fault.
  if (end == FEnd || *end != '"' || !PlainUtf8(from, size_t(end - from))) return false;
  // UTF-16 units: one per byte that starts a sequence, two for a four-byte one.
  qsizetype n = 0;
  for (const char* p = from; p < end;) {
    uint64_t w;
    // memcpy loads the eight bytes at any alignment. With no high bit set they are eight ASCII
    // characters, hence eight units.
    if (end - p >= 8 && (std::memcpy(&w, p, 8), (w & Highs) == 0)) {
      n += 8;
      p += 8;
      continue;
    }
    const unsigned char c = static_cast<unsigned char>(*p++);
    // A continuation byte adds 0, another byte 1, and the first byte of a four-byte sequence 2:
    // "é" has two bytes and one unit, an emoji such as U+1F600 four bytes and two units.
    n += ((c & 0xC0) != 0x80) + (c >= 0xF0);
  }
  FRaw = from;
  FRawLen = size_t(end - from);
  FP = end + 1;
  *units = n;
  return true;
}

bool Parser::momentString(const char** text, qsizetype* n) {
  const char* from = FP + 1;
  const char* run = from;
  while (run < FEnd &&
         ((*run >= '0' && *run <= '9') || *run == '-' || *run == ':' || *run == ' ' || *run == '.'))
    ++run;
  // FP has not moved yet, so the caller can read the same text with string; a date with an escaped
  // digit is still accepted that way.
  if (run >= FEnd || *run != '"') return false;
  *text = from;
  *n = qsizetype(run - from);
  FP = run + 1;
  return true;
}

// Checks the grammar and returns the span in the document; converting it is up to the caller.
// "1.0" and "1e2" count as not integral although their values are whole.
std::pair<const char*, const char*> Parser::number(bool* integral) {
  ws();
  const char* start = FP;
  *integral = true;
  if (FP < FEnd && *FP == '-') ++FP;
  if (FP >= FEnd) failEnd();
  // No digit may follow a leading 0: "01" ends after the 0, and the 1 then fails where a comma or
  // bracket is wanted.
  if (*FP == '0') {
    ++FP;
  } else if (*FP >= '1' && *FP <= '9') {
    while (FP < FEnd && *FP >= '0' && *FP <= '9') ++FP;
  } else {
    fail(QStringLiteral("number expected"));
  }
  if (FP < FEnd && *FP == '.') {
    *integral = false;
    ++FP;
    if (FP >= FEnd) failEnd();
    if (*FP < '0' || *FP > '9') fail(QStringLiteral("invalid number"));
    while (FP < FEnd && *FP >= '0' && *FP <= '9') ++FP;
  }
  if (FP < FEnd && (*FP == 'e' || *FP == 'E')) {
    *integral = false;
    ++FP;
    if (FP < FEnd && (*FP == '+' || *FP == '-')) ++FP;
    if (FP >= FEnd) failEnd();
    if (*FP < '0' || *FP > '9') fail(QStringLiteral("invalid number"));
    while (FP < FEnd && *FP >= '0' && *FP <= '9') ++FP;
  }
  if (FP >= FEnd) failEnd();  // a document never ends in a number
  return {start, FP};
}

int64_t Parser::integer() {
  bool integral;
  const char* at = FP;
  auto [b, e] = number(&integral);
  if (!integral) {
    FP = at;
    fail(QStringLiteral("integer expected"));
  }
  int64_t v = 0;
  auto r = std::from_chars(b, e, v);
  // from_chars reports a number beyond 64 bits through ec: 9223372036854775808 is refused while
  // 9223372036854775807 is read.
  if (r.ec != std::errc() || r.ptr != e) {
    FP = at;
    fail(QStringLiteral("integer out of range"));
  }
  return v;
}

// Passes over members the parser does not know, so a packet with extra ones still reads, but their
// values have to be well-formed JSON all the same.
void Parser::skip(int depth) {
  // The recursion follows the nesting of the document, so this limit bounds the stack it can use.
  if (depth > 64) fail(QStringLiteral("nesting too deep"));
  const char c = peek();
  if (c == '{') {
    ++FP;
    if (peek() == '}') {
      ++FP;
      return;
    }
    do {
      key();
      skip(depth + 1);
    } while (more('}'));
  } else if (c == '[') {
    ++FP;
    if (peek() == ']') {
      ++FP;
      return;
    }
    do skip(depth + 1);
    while (more(']'));
  } else if (c == '"') {
    string(FScratch);
  } else if (c == 't') {
    literal("true");
  } else if (c == 'f') {
    literal("false");
  } else if (c == 'n') {
    literal("null");
  } else {
    bool integral;
    number(&integral);
  }
}

void Parser::fields() {
  expect('[');
  if (peek() == ']') {
    ++FP;
    return;
  }
  do {
    const char* at = FP;
    expect('{');
    TPacketField f;
    bool haveName = false, haveType = false;
    if (peek() != '}') {
      do {
        // Members come in any order and a repeated one overwrites the earlier, which is why name
        // and type are checked after the closing brace.
        const QStringView k = key();
        if (k == QLatin1String("name")) {
          if (peek() != '"') fail(QStringLiteral("field name expected"));
          string(FScratch);
          f.Name = QString::fromUtf16(FScratch.data(), qsizetype(FScratch.size()));
          haveName = true;
        } else if (k == QLatin1String("type")) {
          if (peek() != '"') fail(QStringLiteral("field type expected"));
          string(FScratch);
          const QString t = QString::fromUtf16(FScratch.data(), qsizetype(FScratch.size()));
          f.DataType = PacketTypeFromName(t);
          if (f.DataType == ftUnknown) fail(QStringLiteral("unknown field type '%1'").arg(t));
          haveType = true;
        } else if (k == QLatin1String("size")) {
          const int64_t v = integer();
          if (v < 0 || v > INT32_MAX) fail(QStringLiteral("invalid field size"));
          f.Size = int(v);
        } else if (k == QLatin1String("precision")) {
          const int64_t v = integer();
          if (v < 0 || v > 64) fail(QStringLiteral("invalid precision"));
          f.Precision = int(v);
        } else if (k == QLatin1String("scale")) {
          const int64_t v = integer();
          if (v < 0 || v > 4) fail(QStringLiteral("invalid scale"));
          f.Scale = int(v);
        } else if (k == QLatin1String("required")) {
          f.Required = boolean();
        } else if (k == QLatin1String("readonly")) {
          f.ReadOnly = boolean();
        } else if (k == QLatin1String("key")) {
          f.InKey = boolean();
        } else {
          skip(1);
        }
      } while (more('}'));
    } else {
      ++FP;
    }
    if (!haveName || f.Name.isEmpty() || !haveType) {
      FP = at;
      fail(QStringLiteral("field without name or type"));
    }
    // Letter case is ignored, so "Name" and "NAME" clash. FFieldHashes and FFields have to grow
    // together, because an index into one is used for the other.
    const size_t hash = FoldedNameHash(f.Name);
    if (FindFoldedName(FFieldHashes, hash, f.Name, [&](size_t i) -> const QString& { return FFields[i].Name; }) >= 0) {
      FP = at;
      fail(QStringLiteral("duplicate field name '%1'").arg(f.Name));
    }
    FFields.push_back(std::move(f));
    FFieldHashes.push_back(hash);
  } while (more(']'));
}

// Reads one value and hands it to the sink. The field's type decides which JSON form is accepted:
// a bare number is refused for a text field and a quoted one for an integer field, while null goes
// with all types.
void Parser::value(int column) {
  const TFieldType type = FFields[size_t(column)].DataType;
  Cell& c = FCell;
  const char first = peek();
  const char* at = FP;
  if (first == 'n') {
    literal("null");
    c.kind = Cell::Null;
    FSink.Value(column, c);
    return;
  }
  // Moves FP back to the value's first byte for the message. As fail throws, nothing after a call
  // of bad runs.
  auto bad = [&](const char* what) {
    FP = at;
    fail(QStringLiteral("%1 in field '%2'").arg(QLatin1String(what), FFields[size_t(column)].Name));
  };
  switch (StorageOf(type)) {
    case Storage::Int:
      if (type == ftBoolean) {
        if (first != 't' && first != 'f') bad("Boolean expected");
        c.kind = Cell::Int;
        c.i = boolean() ? 1 : 0;
      } else {
        if (first != '-' && (first < '0' || first > '9')) bad("integer expected");
        c.kind = Cell::Int;
        c.i = integer();
        if (!intRange(type, c.i)) bad("integer out of range");
      }
      break;
    case Storage::Double:
      if (isDateType(type)) {
        if (first != '"') bad("date text expected");
        c.kind = Cell::Double;
        const char* text;
        qsizetype n;
        bool parsed;
        // The usual text is parsed from the document's bytes. Any other is decoded first and then
        // judged by the same parser.
        if (momentString(&text, &n)) {
          parsed = parseDateValue(type, text, n, &c.d);
        } else {
          string(FScratch);
          parsed = parseDateValue(type, FScratch.data(), qsizetype(FScratch.size()), &c.d);
        }
        if (!parsed) bad("invalid date or time");
      } else if (first == '"') {
        string(FScratch);
        const QStringView s(FScratch.data(), qsizetype(FScratch.size()));
        c.kind = Cell::Double;
        // JSON numbers cannot express these three, so they travel as the texts that cellFor
        // writes; no other text is accepted for a float.
        if (s == u"NaN")
          c.d = std::numeric_limits<double>::quiet_NaN();
        else if (s == u"Infinity")
          c.d = std::numeric_limits<double>::infinity();
        else if (s == u"-Infinity")
          c.d = -std::numeric_limits<double>::infinity();
        else
          bad("number expected");
      } else {
        if (first != '-' && (first < '0' || first > '9')) bad("number expected");
        bool integral;
        auto [b, e] = number(&integral);
        c.kind = Cell::Double;
        auto r = std::from_chars(b, e, c.d);
        // A number too large for a double, such as 1e999, is refused instead of becoming infinity.
        if (r.ec != std::errc() || r.ptr != e || !std::isfinite(c.d)) bad("number out of range");
      }
      break;
    case Storage::Money: {
      c.kind = Cell::Money;
      bool parsed;
      if (first == '"') {
        // A text of a number's characters alone (as money is written) is
        // read from the document's bytes as they stand.
        const char* from = FP + 1;
        const char* run = from;
        while (run < FEnd && ((*run >= '0' && *run <= '9') || *run == '.' || *run == '-' || *run == '+'))
          ++run;
        if (run < FEnd && *run == '"') {
          // The run is the whole text, though perhaps not a number, as in "1-2"; ParseMoney judges
          // that.
          FP = run + 1;
          parsed = ParseMoney(from, qsizetype(run - from), &c.i);
        } else {
          string(FScratch);
          parsed = ParseMoney(FScratch.data(), qsizetype(FScratch.size()), &c.i);
        }
      } else {
        if (first != '-' && (first < '0' || first > '9')) bad("money text expected");
        bool integral;
        auto [b, e] = number(&integral);
        // The digits go to ParseMoney as text, so 0.1 does not pass through a double. An exponent
        // gets past number but is refused here.
        parsed = ParseMoney(b, qsizetype(e - b), &c.i);
      }
      if (!parsed) bad("invalid money value");
      break;
    }
    case Storage::Text:
      if (first != '"') bad("text expected");
      c.kind = Cell::Text;
      // A sink that asks for UTF-8 is spared the UTF-16 copy: text is null then, while textLen
      // still holds the length in UTF-16 units.
      if (FSink.utf8Texts && plainString(&c.textLen)) {
        c.text = nullptr;
        c.utf8 = FRaw;
        c.utf8Len = FRawLen;
        break;
      }
      string(FScratch);
      c.text = FScratch.data();
      c.textLen = qsizetype(FScratch.size());
      // Null after an escape, in which case the sink has just the UTF-16 form.
      c.utf8 = FRaw;
      c.utf8Len = FRawLen;
      break;
    case Storage::Bytes: {
      if (first != '"') bad("Base64 text expected");
      // A text of plain ASCII without escapes (as Base64 is written) is
      // decoded from the document's bytes as they stand.
      const char* from = FP + 1;
      const char* run = from;
      // Steps over eight bytes while none is non-ASCII, a control character, a quote or a
      // backslash; the loop below finds the exact end.
      for (uint64_t w; FEnd - run >= 8 && (std::memcpy(&w, run, 8), ((w & Highs) | ToEscape(w)) == 0);)
        run += 8;
      while (run < FEnd) {
        const unsigned char r = static_cast<unsigned char>(*run);
        if (r < 0x20 || r >= 0x80 || r == '"' || r == '\\') break;
        ++run;
      }
      QByteArray latin;
      if (run < FEnd && *run == '"') {
        FP = run + 1;
        if (decodeCanonicalBase64(from, qsizetype(run - from), &c.bytes)) {
          c.kind = Cell::Bytes;
          break;
        }
        // A view without a copy, which is enough as the document outlives the decoding below. An
        // empty text also comes this way, since the canonical decoder refuses length 0.
        latin = QByteArray::fromRawData(from, qsizetype(run - from));
      } else {
        string(FScratch);
        latin = QByteArray(qsizetype(FScratch.size()), Qt::Uninitialized);
        for (size_t i = 0; i < FScratch.size(); ++i) {
          // Without this test the cast would cut a character to its low byte, and U+0141 would
          // pass as "A".
          if (FScratch[i] > 0x7F) bad("invalid Base64");
          latin[qsizetype(i)] = char(FScratch[i]);
        }
      }
      auto r = QByteArray::fromBase64Encoding(latin, QByteArray::AbortOnBase64DecodingErrors);
      if (!r) bad("invalid Base64");
      c.kind = Cell::Bytes;
      c.bytes = std::move(r.decoded);
      break;
    }
  }
  FSink.Value(column, c);
  // Drops the parser's hold on a blob as soon as the sink has had it, instead of keeping it until
  // the next one.
  c.bytes.clear();
}

void Parser::valueArray(bool original) {
  expect('[');
  FSink.BeginValues(original);
  // Values are matched to fields by position. Counting them against the field list here keeps
  // value from being called with a column that does not exist.
  const int n = int(FFields.size());
  // With no fields the one accepted row is an empty array.
  if (n == 0) {
    expect(']');
    return;
  }
  for (int i = 0; i < n; ++i) {
    if (i > 0) {
      const char c = peek();
      if (c == ']') fail(QStringLiteral("row has fewer values than fields"));
      if (c != ',') fail(QStringLiteral("',' expected"));
      ++FP;
    }
    value(i);
  }
  const char c = peek();
  if (c == ',') fail(QStringLiteral("row has more values than fields"));
  expect(']');
}

void Parser::rows() {
  expect('[');
  if (peek() == ']') {
    ++FP;
    return;
  }
  do {
    const char c = peek();
    const char* at = FP;
    // A bare array is an unmodified row; the other states need the object form, which may name
    // "unmodified" as well.
    if (c == '[') {
      valueArray(false);
      FSink.EndRow(TPacketRowState::Unmodified);
    } else if (c == '{') {
      ++FP;
      bool haveState = false, haveValues = false, haveOriginal = false;
      TPacketRowState state = TPacketRowState::Unmodified;
      if (peek() != '}') {
        do {
          if (peek() != '"') fail(QStringLiteral("member name expected"));
          const Word k = word(FKey);
          expect(':');
          if (Is(k, "state")) {
            if (peek() != '"') fail(QStringLiteral("row state expected"));
            const Word s = word(FScratch);
            if (Is(s, "unmodified"))
              state = TPacketRowState::Unmodified;
            else if (Is(s, "modified"))
              state = TPacketRowState::Modified;
            else if (Is(s, "inserted"))
              state = TPacketRowState::Inserted;
            else if (Is(s, "deleted"))
              state = TPacketRowState::Deleted;
            else
              fail(QStringLiteral("unknown row state '%1'").arg(s.ToString()));
            haveState = true;
          } else if (Is(k, "values")) {
            if (haveValues) fail(QStringLiteral("duplicate row values"));
            valueArray(false);
            haveValues = true;
          } else if (Is(k, "original")) {
            if (haveOriginal) fail(QStringLiteral("duplicate row values"));
            valueArray(true);
            haveOriginal = true;
          } else {
            skip(1);
          }
        } while (more('}'));
      } else {
        ++FP;
      }
      const bool wantValues = state != TPacketRowState::Deleted;
      const bool wantOriginal = state == TPacketRowState::Modified || state == TPacketRowState::Deleted;
      // Unmodified and inserted rows carry values alone, deleted rows the original alone and
      // modified rows both. Comparing with != refuses a part too many as well as a missing one.
      if (!haveState || haveValues != wantValues || haveOriginal != wantOriginal) {
        FP = at;
        fail(QStringLiteral("row without its state or values"));
      }
      // The state comes last because the object may name it after its values. Until this call a
      // sink cannot tell what kind of row the values belong to.
      FSink.EndRow(state);
    } else {
      fail(QStringLiteral("row expected"));
    }
  } while (more(']'));
}

void Parser::Document() {
  ws();
  if (FP >= FEnd || *FP != '{') fail(QStringLiteral("not a data packet"));
  ++FP;
  bool haveFormat = false, haveVersion = false, haveFields = false, haveRows = false;
  if (peek() != '}') {
    do {
      const char* at = FP;
      const QStringView k = key();
      if (k == QLatin1String("format")) {
        if (peek() != '"') fail(QStringLiteral("not a data packet"));
        string(FScratch);
        if (QStringView(FScratch.data(), qsizetype(FScratch.size())) != u"wexo-packet") {
          FP = at;
          fail(QStringLiteral("not a data packet"));
        }
        haveFormat = true;
      } else if (k == QLatin1String("version")) {
        const int64_t v = integer();
        if (v != 1) {
          FP = at;
          fail(QStringLiteral("unsupported packet version %1").arg(v));
        }
        haveVersion = true;
      } else if (k == QLatin1String("fields")) {
        if (haveFields) fail(QStringLiteral("duplicate fields"));
        fields();
        // The sink has the complete field list before the first value reaches it.
        FSink.Fields(FFields);
        haveFields = true;
      } else if (k == QLatin1String("rows")) {
        // A value cannot be read without its column's type, so the fields have to stand before the
        // rows. Format and version may stand anywhere and are looked for at the end.
        if (!haveFields) {
          FP = at;
          fail(QStringLiteral("rows before fields"));
        }
        if (haveRows) fail(QStringLiteral("duplicate rows"));
        rows();
        haveRows = true;
      } else {
        skip(1);
      }
    } while (more('}'));
  } else {
    ++FP;
  }
  ws();
  if (FP != FEnd) fail(QStringLiteral("unexpected data after the packet"));
  if (!haveFormat || !haveVersion) fail(QStringLiteral("not a data packet"));
  if (!haveFields || !haveRows) fail(QStringLiteral("packet without fields or rows"));
}

}  // namespace

void Read(const QByteArray& json, Sink& sink) {
  Parser p(json, sink);
  p.Document();
}

void AppendMoney(TextOut& out, int64_t raw) {
  // raw counts ten-thousandths. Negating in unsigned arithmetic also works for INT64_MIN, whose
  // positive value does not fit an int64_t.
  uint64_t u = raw < 0 ? uint64_t(0) - uint64_t(raw) : uint64_t(raw);
  if (raw < 0) out.push_back('-');
  const uint64_t whole = u / 10000;
  unsigned frac = unsigned(u % 10000);
  char buf[24];
  auto r = std::to_chars(buf, buf + sizeof buf, whole);
  out.append(buf, r.ptr);
  if (frac) {
    char f[4] = {char('0' + frac / 1000), char('0' + frac / 100 % 10), char('0' + frac / 10 % 10),
                 char('0' + frac % 10)};
    // frac is not 0, so a digit stops the loop before n reaches 0. Raw 12500 has whole 1 and frac
    // 2500 and is written as 1.25.
    int n = 4;
    while (f[n - 1] == '0') --n;
    out.push_back('.');
    out.append(f, size_t(n));
  }
}

namespace {
// Takes an optional sign, at least one digit and, after a point, one to four more; nothing may
// follow. "-1.5" has whole 1 and frac 5, which is filled up to 5000, and gives raw -15000. *raw is
// set on success alone.
template <class Char>
bool ParseMoneyText(const Char* s, qsizetype n, int64_t* raw) {
  qsizetype i = 0;
  bool neg = false;
  if (i < n && (s[i] == '-' || s[i] == '+')) {
    neg = s[i] == '-';
    ++i;
  }
  if (i >= n) return false;
  // Up to 18 digits fit a 64-bit number as they are.
  uint64_t head = 0;
  qsizetype nd = 0;
  while (i < n && nd < 18 && s[i] >= '0' && s[i] <= '9') {
    head = head * 10 + unsigned(s[i] - '0');
    ++i;
    ++nd;
  }
  unsigned __int128 whole = head;
  while (i < n && s[i] >= '0' && s[i] <= '9') {
    whole = whole * 10 + unsigned(s[i] - '0');
    // Testing after each digit keeps whole within 64 bits, so neither the next step nor the
    // multiplication by 10000 can overflow 128 bits.
    if (whole > (unsigned __int128)(UINT64_MAX)) return false;
    ++i;
    ++nd;
  }
  unsigned frac = 0;
  int nf = 0;
  if (i < n && s[i] == '.') {
    ++i;
    while (i < n && s[i] >= '0' && s[i] <= '9') {
      // A fifth decimal is refused, not rounded, even when it is a zero.
      if (nf == 4) return false;
      frac = frac * 10 + unsigned(s[i] - '0');
      ++nf;
      ++i;
    }
    if (nf == 0) return false;
  }
  // nd counts the digits before the point, so ".5" is refused.
  if (i != n || nd == 0) return false;
  while (nf < 4) {
    frac *= 10;
    ++nf;
  }
  const unsigned __int128 total = whole * 10000 + frac;
  if (neg) {
    // The negative side reaches one further than the positive. INT64_MIN is assigned by name,
    // since negating its positive counterpart as an int64_t would overflow.
    if (total > (unsigned __int128)(INT64_MAX) + 1) return false;
    *raw = total == (unsigned __int128)(INT64_MAX) + 1 ? INT64_MIN : -int64_t(total);
  } else {
    if (total > (unsigned __int128)(INT64_MAX)) return false;
    *raw = int64_t(total);
  }
  return true;
}
}  // namespace

bool ParseMoney(const char16_t* s, qsizetype n, int64_t* raw) { return ParseMoneyText(s, n, raw); }
bool ParseMoney(const char* s, qsizetype n, int64_t* raw) { return ParseMoneyText(s, n, raw); }

// ---- Writer

namespace {
// Writes a quoted JSON text in UTF-8. Quotes, backslashes and characters below 0x20 are escaped; a
// slash stands as it is.
void appendEscaped(TextOut& out, const char16_t* s, qsizetype n) {
  out.push_back('"');
  for (qsizetype i = 0; i < n; ++i) {
    const char16_t c = s[i];
    if (c < 0x80) {
      if (c >= 0x20 && c != u'"' && c != u'\\') {
        out.push_back(char(c));
        continue;
      }
      out.push_back('\\');
      switch (c) {
        case u'"':
          out.push_back('"');
          break;
        case u'\\':
          out.push_back('\\');
          break;
        case u'\n':
          out.push_back('n');
          break;
        case u'\r':
          out.push_back('r');
          break;
        case u'\t':
          out.push_back('t');
          break;
        case u'\b':
          out.push_back('b');
          break;
        case u'\f':
          out.push_back('f');
          break;
        default: {
          static const char hex[] = "0123456789abcdef";
          // c is below 0x20 here, so two zeros and two hex digits are enough: 0x1F gives "001f"
          // after the u.
          out.append("u00");
          out.push_back(hex[c >> 4]);
          out.push_back(hex[c & 15]);
        }
      }
    } else if (c < 0x800) {
      out.push_back(char(0xC0 | (c >> 6)));
      out.push_back(char(0x80 | (c & 0x3F)));
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      // A full pair becomes one four-byte sequence, and ++i steps over its second half. A lone
      // surrogate has no UTF-8 form and goes out as an escape, which Parser::string turns back
      // into the same unit.
      if (c <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
        const uint32_t cp = 0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(s[i + 1]) - 0xDC00);
        out.push_back(char(0xF0 | (cp >> 18)));
        out.push_back(char(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(char(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(char(0x80 | (cp & 0x3F)));
        ++i;
      } else {
        static const char hex[] = "0123456789abcdef";
        out.append("\\u");
        for (int k = 3; k >= 0; --k) out.push_back(hex[(c >> (4 * k)) & 15]);
      }
    } else {
      out.push_back(char(0xE0 | (c >> 12)));
      out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
      out.push_back(char(0x80 | (c & 0x3F)));
    }
  }
  out.push_back('"');
}

void appendAscii(TextOut& out, const QString& s) {
  // Names pass through the general escaping, so they need not be ASCII.
  appendEscaped(out, reinterpret_cast<const char16_t*>(s.utf16()), s.size());
}
}  // namespace

Writer::Writer(const std::vector<TPacketField>& fields) : FFields(fields) {
  FOut.append(R"({"format":"wexo-packet","version":1,"fields":[)");
  bool first = true;
  for (const TPacketField& f : fields) {
    if (!first) FOut.push_back(',');
    first = false;
    FOut.append(R"({"name":)");
    appendAscii(FOut, f.Name);
    FOut.append(R"(,"type":")");
    FOut.append(PacketTypeName(f.DataType).toStdString());
    FOut.push_back('"');
    // Zero and false attributes are left out, and the parser then leaves those members of
    // TPacketField as constructed.
    if (f.Size) FOut.append(",\"size\":").append(std::to_string(f.Size));
    if (f.Precision) FOut.append(",\"precision\":").append(std::to_string(f.Precision));
    if (f.Scale) FOut.append(",\"scale\":").append(std::to_string(f.Scale));
    if (f.Required) FOut.append(",\"required\":true");
    if (f.ReadOnly) FOut.append(",\"readonly\":true");
    if (f.InKey) FOut.append(",\"key\":true");
    FOut.push_back('}');
  }
  FOut.append(R"(],"rows":[)");
  // Where the first row begins; Rows uses the offset to copy another writer's rows without its
  // header.
  FRowsAt = FOut.size();
}

// A row is written as BeginRow, then BeginValues, the values and EndValues for each part, then
// EndRow. An unmodified row is a bare array whose bracket is opened here, so BeginValues adds no
// text for it.
void Writer::BeginRow(TPacketRowState state) {
  if (!FFirstRow) FOut.push_back(',');
  FFirstRow = false;
  FState = state;
  FHasValues = false;
  switch (state) {
    case TPacketRowState::Unmodified:
      FOut.push_back('[');
      break;
    case TPacketRowState::Modified:
      FOut.append(R"({"state":"modified")");
      break;
    case TPacketRowState::Inserted:
      FOut.append(R"({"state":"inserted")");
      break;
    case TPacketRowState::Deleted:
      FOut.append(R"({"state":"deleted")");
      break;
  }
  FColumn = 0;
}

void Writer::BeginValues(bool original) {
  FColumn = 0;
  if (FState == TPacketRowState::Unmodified) return;
  FOut.append(original ? R"(,"original":[)" : R"(,"values":[)");
}

// Closes the array opened by BeginValues or, for an unmodified row, by BeginRow; EndRow has
// nothing left to close for such a row.
void Writer::EndValues() { FOut.push_back(']'); }

void Writer::EndRow() {
  if (FState != TPacketRowState::Unmodified) FOut.push_back('}');
}

void Writer::Rows(const Writer& aPart) {
  // A part without rows must not add a comma, which would stand with nothing after it.
  if (aPart.FFirstRow) return;
  if (!FFirstRow) FOut.push_back(',');
  FFirstRow = false;
  // The part must not have been finished, as Finish hands its text away. Both writers need the
  // same fields in the same order, since the copied values are matched by position.
  FOut.append(aPart.FOut.data() + aPart.FRowsAt, aPart.FOut.size() - aPart.FRowsAt);
}

void Writer::Value(const Cell& cell) {
  if (FColumn) FOut.push_back(',');
  // The type comes from the column, not from the cell: values have to be given in field order, and
  // the cell's kind has to fit the StorageOf of that type, or be Null.
  cellFor(FFields[size_t(FColumn)].DataType, cell);
  ++FColumn;
}

void Writer::JsonValue(const std::string& json, int aCells) {
  if (FColumn) FOut.push_back(',');
  // The text may stand for several cells with the commas between them. Counting them all lets the
  // next Value find its own field type.
  FColumn += aCells;
  FOut.append(json);
}

void Writer::DateTimeText(const char* s, size_t n) {
  if (FColumn) FOut.push_back(',');
  ++FColumn;
  FOut.push_back('"');
  // Nothing is escaped here, so the text must be one that can stand between quotes as it is.
  FOut.append(s, n);
  FOut.push_back('"');
}

const char* FirstToEscape(const char* s, const char* e) {
  for (; e - s >= 8; s += 8) {
    uint64_t w;
    std::memcpy(&w, s, 8);
    // The word tells that one of its eight bytes has to be escaped, not which. The loop below
    // finds it, and also handles the last few bytes.
    if (ToEscape(w)) break;
  }
  for (; s < e; ++s) {
    const unsigned char c = uchar(*s);
    if (c < 0x20 || c == '"' || c == '\\') break;
  }
  return s;
}

// Judges the encoding alone: quotes, backslashes and control characters pass, so plainString looks
// for those first.
bool PlainUtf8(const char* s, size_t n) {
  const auto* p = reinterpret_cast<const unsigned char*>(s);
  for (size_t i = 0; i < n;) {
    uint64_t w;
    if (n - i >= 8 && (std::memcpy(&w, p + i, 8), (w & Highs) == 0)) {
      i += 8;
      continue;
    }
    const unsigned char c = p[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    size_t len;
    uint32_t cp;
    // 0xC0 and 0xC1 could start just an overlong form of an ASCII character, and 0xF5 upward lies
    // past 0x10FFFF, so the first byte is enough to refuse them.
    if (c >= 0xC2 && c <= 0xDF) {
      len = 2;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      len = 3;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      len = 4;
      cp = c & 0x07;
    } else {
      return false;
    }
    // Tested before the continuation bytes are read, so a sequence cut off by the end is refused
    // without reading past it.
    if (i + len > n) return false;
    for (size_t k = 1; k < len; ++k) {
      if ((p[i + k] & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (p[i + k] & 0x3F);
    }
    if ((len == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) ||
        (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)))
      return false;
    i += len;
  }
  return true;
}

std::string TextJson(QStringView text) {
  TextOut out;
  // The quotes are part of the result, which can go to JsonValue as it is.
  appendEscaped(out, reinterpret_cast<const char16_t*>(text.utf16()), text.size());
  const QByteArray b = out.Take();
  return std::string(b.constData(), size_t(b.size()));
}

void Writer::Utf8Value(const char* s, size_t n) {
  if (FColumn) FOut.push_back(',');
  ++FColumn;
  FOut.push_back('"');
  const char* const end = s + n;
  // Copies the runs between characters that need an escape straight from s, whose bytes must
  // already be valid UTF-8, as that is not checked here.
  for (const char* from = s;;) {
    const char* at = FirstToEscape(from, end);
    FOut.append(from, at);
    if (at == end) break;
    const char16_t one = char16_t(uchar(*at));
    TextOut escaped;
    appendEscaped(escaped, &one, 1);  // "\x"
    const QByteArray e = escaped.Take();
    // appendEscaped puts quotes around its text, so the first and last bytes are left out: a line
    // feed comes as four bytes, of which the middle two are copied.
    FOut.append(e.constData() + 1, size_t(e.size() - 2));
    from = at + 1;
  }
  FOut.push_back('"');
}

void Writer::text(const char16_t* s, qsizetype n) { appendEscaped(FOut, s, n); }

void Writer::cellFor(TFieldType type, const Cell& c) {
  if (c.kind == Cell::Null) {
    FOut.append("null");
    return;
  }
  char buf[40];
  switch (StorageOf(type)) {
    case Storage::Int:
      if (type == ftBoolean) {
        FOut.append(c.i ? "true" : "false");
      } else {
        auto r = std::to_chars(buf, buf + sizeof buf, c.i);
        FOut.append(buf, r.ptr);
      }
      break;
    case Storage::Double:
      if (isDateType(type)) {
        FOut.push_back('"');
        appendDate(FOut, type, c.d);
        FOut.push_back('"');
      } else if (std::isnan(c.d)) {
        FOut.append("\"NaN\"");
      } else if (std::isinf(c.d)) {
        FOut.append(c.d > 0 ? "\"Infinity\"" : "\"-Infinity\"");
      } else {
        // Without a given format to_chars writes the shortest text that reads back as the same
        // double, so 0.1 stays 0.1; buf has room for the longest.
        auto r = std::to_chars(buf, buf + sizeof buf, c.d);
        FOut.append(buf, r.ptr);
      }
      break;
    case Storage::Money:
      FOut.push_back('"');
      // In quotes the amount reaches a general JSON reader as exact text and not as a double.
      AppendMoney(FOut, c.i);
      FOut.push_back('"');
      break;
    case Storage::Text:
      // Needs the UTF-16 form. A cell that carries its text as UTF-8 alone belongs in Utf8Value.
      text(c.text, c.textLen);
      break;
    case Storage::Bytes: {
      FOut.push_back('"');
      appendBase64(FOut, c.bytes);
      FOut.push_back('"');
      break;
    }
  }
}

namespace {
// The thread's marks, and the last packet finished under them (its block
// held, so that no other text takes its place while it is known).
thread_local int tFinishedMarks = 0;
thread_local QByteArray tFinished;
}  // namespace

TFinishedMark::TFinishedMark() { ++tFinishedMarks; }
TFinishedMark::~TFinishedMark() {
  // Marks can nest, and the packet is let go when the last one ends. The count is per thread, so a
  // mark has to end on the thread that made it.
  if (--tFinishedMarks == 0) tFinished = QByteArray();
}

bool IsFinishedHere(const QByteArray& aBytes) {
  // Compares the address and the size, not the content: an array sharing the block passes, an
  // equal copy elsewhere does not.
  return tFinishedMarks > 0 && !aBytes.isEmpty() && aBytes.constData() == tFinished.constData() &&
         aBytes.size() == tFinished.size();
}

QByteArray Writer::Finish() {
  FOut.append("]}");
  // Take leaves FOut empty, header included, so the writer has to be dropped after this call.
  QByteArray out = FOut.Take();
  // QByteArray shares its block on copying, so the returned bytes keep the address that
  // IsFinishedHere looks for.
  if (tFinishedMarks > 0) tFinished = out;
  return out;
}

void TextOut::grow(size_t n) {
  // At least doubles, from 4096 upward, so that many small appends cause few moves; FSize + n
  // covers one large append.
  FCap = std::max(FSize + n, std::max<size_t>(FCap * 2, 4096));
  FBytes.resize(qsizetype(FCap));  // the new bytes are left as they are
  // resize may have moved the block, so FData is fetched anew, and pointers into the old one are
  // no longer good.
  FData = FBytes.data();
}

// Replaces the value with what a reader of the packet would get, by writing it and parsing the
// text again. A year outside 1 to 9999 cannot be written and gives false.
bool DateAsWritten(TFieldType type, double* value) {
  TextOut out;
  try {
    appendDate(out, type, *value);
  } catch (const EDataPacketError&) {
    return false;
  }
  const QByteArray bytes = out.Take();
  // The longest form, a date and time with milliseconds, has 23 characters, so the text is not
  // cut.
  char16_t text[32];
  const qsizetype n = std::min<qsizetype>(bytes.size(), 32);
  for (qsizetype i = 0; i < n; ++i) text[i] = char16_t(uchar(bytes[i]));
  return parseDateValue(type, text, n, value);
}

QByteArray TextOut::Take() {
  // The array's size is its capacity while text is being added, so it is cut to the part written
  // before it is handed over. The resets below leave an empty TextOut that can be filled again.
  FBytes.resize(qsizetype(FSize));
  QByteArray out = std::move(FBytes);
  FBytes = QByteArray();
  FData = nullptr;
  FSize = FCap = 0;
  return out;
}

// ---- Conversions

Cell CellFromVariant(TFieldType type, const Variant& v) {
  Cell c;
  if (v.isEmptyOrNull()) return c;
  try {
    switch (StorageOf(type)) {
      case Storage::Int:
        c.kind = Cell::Int;
        if (type == ftBoolean) {
          c.i = v.toBool() ? 1 : 0;
        } else {
          c.i = v.toInt64();
          if (!intRange(type, c.i)) throw EDataPacketError(QStringLiteral("integer out of range"));
        }
        break;
      case Storage::Double:
        c.kind = Cell::Double;
        c.d = isDateType(type) ? v.toDateTime().value() : v.toDouble();
        break;
      case Storage::Money:
        c.kind = Cell::Money;
        c.i = v.toCurrency().raw();
        break;
      case Storage::Text:
        c.kind = Cell::Text;
        // holder owns the characters that text points to, so it must stay unchanged as long as
        // text is in use.
        c.holder = v.toString();
        c.text = reinterpret_cast<const char16_t*>(c.holder.utf16());
        c.textLen = c.holder.size();
        break;
      case Storage::Bytes:
        c.kind = Cell::Bytes;
        c.bytes = v.type() == TVarType::String ? v.toString().toUtf8() : v.toBytes();
        break;
    }
  } catch (const EDataPacketError&) {
    // The range error above passes unchanged; other standard exceptions are turned into
    // EDataPacketError below, so callers can catch one type.
    throw;
  } catch (const std::exception& e) {
    throw EDataPacketError(QString::fromUtf8(e.what()));
  }
  return c;
}

Variant VariantFromCell(TFieldType type, const Cell& c) {
  switch (c.kind) {
    case Cell::Null:
      return Variant::Null();
    case Cell::Int:
      if (type == ftBoolean) return Variant(c.i != 0);
      if (type == ftLargeint) return Variant(int64_t(c.i));
      // The remaining integer types are bound to 32 bits or fewer by intRange, so cells that
      // passed it lose nothing in the cast.
      return Variant(int32_t(c.i));
    case Cell::Double:
      if (isDateType(type)) return Variant(TDateTime(c.d));
      return Variant(c.d);
    case Cell::Money:
      return Variant(Currency::fromRaw(c.i));
    case Cell::Text:
      // fromUtf16 copies the characters, so the Variant does not depend on the buffer that the
      // cell points into.
      return Variant(QString::fromUtf16(c.text, c.textLen));
    case Cell::Bytes:
      return Variant(c.bytes);
  }
  return Variant::Null();
}

// Changes the cell in place. On false, whether no conversion exists or the value does not fit, the
// cell is as it was, because it is assigned after the checks.
bool ConvertCell(TFieldType from, TFieldType to, Cell& c, QString*) {
  if (from == to || c.kind == Cell::Null) return true;
  const Storage sf = StorageOf(from), st = StorageOf(to);
  // Booleans and dates are stored as Int and Double but do not count as numbers, so Boolean to
  // integer and date to float both give false.
  const bool numFrom = (sf == Storage::Int && from != ftBoolean) ||
                       (sf == Storage::Double && !isDateType(from)) || sf == Storage::Money;
  const bool numTo = (st == Storage::Int && to != ftBoolean) || (st == Storage::Double && !isDateType(to)) ||
                     st == Storage::Money;
  if (sf == Storage::Text && st == Storage::Text) return true;
  if (sf == Storage::Bytes && st == Storage::Bytes) return true;
  // Date types share one double, so nothing changes. A time of day in a cell that becomes ftDate
  // stays there until appendDate leaves it out.
  if (isDateType(from) && isDateType(to)) return true;
  if (!numFrom || !numTo) return false;
  try {
    // Through the exact kinds where possible.
    if (st == Storage::Int) {
      int64_t v;
      if (c.kind == Cell::Int)
        v = c.i;
      else if (c.kind == Cell::Money)
        v = Currency::fromRaw(c.i).round();
      else {
        // Rounds by the current rounding mode, which by default takes halves to the even number:
        // 2.5 gives 2.
        const double r = std::nearbyint(c.d);
        // The bounds lie a little inside the range of int64_t, which keeps the cast defined. NaN
        // fails both comparisons, and the negated form refuses it too.
        if (!(r >= -9.2e18 && r <= 9.2e18)) return false;
        v = int64_t(r);
      }
      if (!intRange(to, v)) return false;
      c.kind = Cell::Int;
      c.i = v;
    } else if (st == Storage::Money) {
      if (c.kind == Cell::Int)
        c.i = Currency::fromInt64(c.i).raw();
      else if (c.kind == Cell::Double)
        c.i = Currency::fromDouble(c.d).raw();
      // A cell that is money already, as from ftCurrency to ftBCD, keeps its raw value.
      c.kind = Cell::Money;
    } else {
      if (c.kind == Cell::Int)
        c.d = double(c.i);
      else if (c.kind == Cell::Money)
        c.d = Currency::fromRaw(c.i).toDouble();
      c.kind = Cell::Double;
    }
  } catch (const std::exception&) {
    return false;
  }
  return true;
}

}  // namespace packet_codec
