/*
 * Turns the parameters of a server-method call into JSON and back, one object per parameter with
 * "o" for its ordinal, "t" for its type and "v" or "b64" for its value. Incoming text passes once
 * through a scanner that checks it and hands out the places of values; ReadPlainCall and
 * ReadCallAnswer gather these into records. ReadWire and ReadValue then hold a value against the
 * declared kind and fill a TDBXValue. On the way out AppendWire writes the common kinds directly
 * and leaves the rest to WriteWire and a Qt document. Both directions share one table of kind
 * names.
 */
#include "platform/server_method_wire.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <tuple>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/dbx_error.h"

namespace {

// Indexed by the numeric value of TDBXKind, so the order here must follow the enumeration. Lookups
// by name start at entry 1, so entry 0 is never the answer to one.
constexpr const char* kKindWire[] = {"",       "text",   "int32",  "bool",    "money",
                                     "datetime", "double", "packet", "dataset", "stringlist"};

// These two kinds keep their value as JSON in FJson; the other kinds have a field of their own
// type.
bool IsObjectKind(TDBXKind k) { return k == TDBXKind::DataSet || k == TDBXKind::StringList; }
// The kinds for which a null on the wire is a value. For the others ReadValue reports an error,
// and SetNull drops the kind.
bool IsNullableKind(TDBXKind k) { return k == TDBXKind::Packet || IsObjectKind(k); }

// A member's name as the scanner found it: its bytes when it has no
// escapes, else the text it stands for.
struct TKey {
  std::string_view plain;
  // Points into a text that Object reuses for the next member, so a key is good only during the
  // callback. ToString makes a copy to keep.
  const QString* decoded = nullptr;
  // name: ASCII.
  bool operator==(std::string_view name) const {
    return decoded ? *decoded == QLatin1StringView(name.data(), qsizetype(name.size())) : plain == name;
  }
  QString ToString() const {
    return decoded ? *decoded : QString::fromUtf8(plain.data(), qsizetype(plain.size()));
  }
};

// A strict JSON reader (RFC 8259, UTF-8, nesting as deep as Qt's reader
// allows) that checks a text in one pass and hands out the places of
// values, without building a document.
class TJsonScan {
 public:
  // The scanner holds two pointers into bytes it does not own, which must outlive it. A copy is a
  // cheap save point: callers scan ahead on the copy and assign it back once the attempt succeeds.
  TJsonScan(const char* aFrom, const char* aTo) : FP(aFrom), FEnd(aTo) {}

  const char* Pos() const { return FP; }
  // White space skipped, then: is the next character c?
  bool At(char c) {
    Ws();
    return FP < FEnd && *FP == c;
  }
  bool AtEnd() {
    Ws();
    return FP == FEnd;
  }
  void Ws() {
    while (FP < FEnd && (*FP == ' ' || *FP == '\t' || *FP == '\n' || *FP == '\r')) ++FP;
  }

  // Any one value.
  bool Skip() {
    Ws();
    if (FP >= FEnd) return false;
    switch (*FP) {
      case '{':
        // Names are checked but not decoded here, since the callback has no use for them. Each
        // nested object or array adds one level of recursion, which MaxDepth bounds.
        return Object([this](const TKey&) { return Skip(); }, false);
      case '[': return Array([this] { return Item(); });
      case '"': return SkipString();
      case 't': return Literal("true", 4);
      case 'f': return Literal("false", 5);
      case 'n': return Literal("null", 4);
      default: return Number();
    }
  }

  // An object; aMember gets each member's name with the scanner at its
  // value, which it must read (false: the text is not valid).
  template <typename F>
  bool Object(F&& aMember, bool aNames = true) {
    // The depth is lowered only where the container closes. After a false result the scanner
    // stands somewhere inside the text with its depth still raised, so it has to be dropped; a
    // second try needs a copy made before.
    if (!At('{') || ++FDepth > MaxDepth) return false;
    ++FP;
    if (At('}')) {
      ++FP;
      --FDepth;
      return true;
    }
    // A name with escapes is decoded into a text.
    QString decoded;
    for (;;) {
      if (!At('"')) return false;
      TKey key;
      if (aNames) {
        const char* from = FP + 1;
        if (!SkipString()) return false;
        const char* to = FP - 1;
        // FEscapes speaks of the last string passed over, so it must be read before the callback
        // scans another one.
        if (!FEscapes) {
          key.plain = std::string_view(from, size_t(to - from));
        } else {
          decoded.resize(0);
          // A second scanner over just the quoted name decodes it, which leaves this one standing
          // behind the name. Text appends, hence the text is emptied first.
          TJsonScan(from - 1, to + 1).Text(&decoded);
          key.decoded = &decoded;
        }
      } else if (!SkipString()) {
        return false;
      }
      if (!At(':')) return false;
      ++FP;
      if (!aMember(key)) return false;
      if (At('}')) {
        ++FP;
        --FDepth;
        return true;
      }
      if (!At(',')) return false;
      // The loop now demands a quote, so a trailing comma as in {"a":1,} is refused.
      ++FP;
    }
  }

  template <typename F>
  bool Array(F&& aItem) {
    if (!At('[') || ++FDepth > MaxDepth) return false;
    ++FP;
    if (At(']')) {
      ++FP;
      --FDepth;
      return true;
    }
    for (;;) {
      Ws();
      if (!aItem()) return false;
      // The comma right after an item, before a look for white space.
      if (FP < FEnd && *FP == ',') {
        // The next round must find an item: for [1,] the scan meets the closing bracket, takes it
        // for the start of a number and fails.
        ++FP;
        continue;
      }
      if (At(']')) {
        ++FP;
        --FDepth;
        return true;
      }
      if (!At(',')) return false;
      ++FP;
    }
  }

  // A string, decoded.
  bool Text(QString* aOut) {
    // The text is appended to aOut, not assigned, so a caller that reuses a text clears it first.
    // Nothing is added when the string is not valid.
    if (!At('"')) return false;
    const char* from = FP + 1;
    if (!SkipString()) return false;
    const char* to = FP - 1;
    // Plain ASCII goes straight into the text's own buffer.
    if (to > from && !FEscapes && !FHigh) {
      const qsizetype at = aOut->size();
      aOut->resize(at + (to - from));
      // Each byte is widened to one UTF-16 unit. This holds only because every byte is below 0x80,
      // which FHigh has just ruled on.
      std::copy(from, to, reinterpret_cast<char16_t*>(aOut->data()) + at);
      return true;
    }
    // Checked already: valid UTF-8 whose escapes, being ASCII, take one
    // unit each in UTF-16 too, so they are resolved in place.
    QString t = QString::fromUtf8(from, to - from);
    if (FEscapes) {
      char16_t* d = reinterpret_cast<char16_t*>(t.data());
      const qsizetype n = t.size();
      qsizetype w = 0;
      for (qsizetype i = 0; i < n; ++i) {
        char16_t c = d[i];
        if (c == u'\\') {
          switch (d[++i]) {
            case u'b': c = u'\b'; break;
            case u'f': c = u'\f'; break;
            case u'n': c = u'\n'; break;
            case u'r': c = u'\r'; break;
            case u't': c = u'\t'; break;
            case u'u': {
              int v = 0;
              // SkipString has already refused any digit for which Hex gives -1. A character
              // written as two surrogate escapes comes out as two neighbouring units, which is how
              // UTF-16 holds it.
              for (int k = 1; k <= 4; ++k) v = v * 16 + Hex(char(d[i + k]));
              c = char16_t(v);
              i += 4;
              break;
            }
            default: c = d[i]; break;  // " \ /
          }
        }
        d[w++] = c;
      }
      t.truncate(w);
    }
    if (aOut->isEmpty())
      *aOut = std::move(t);
    else
      aOut->append(t);
    return true;
  }

 private:
  // 1024 nested containers pass and the 1025th is refused. The limit also bounds the recursion of
  // Skip.
  static constexpr int MaxDepth = 1024;

  // An array's item: its texts and nulls read in place.
  bool Item() {
    // Array has skipped the white space before calling this, so the first byte can be looked at
    // directly.
    if (FP < FEnd && *FP == '"') return SkipString();
    if (FP < FEnd && *FP == 'n') return Literal("null", 4);
    return Skip();
  }

  bool Literal(const char* aWord, int aLength) {
    if (FEnd - FP < aLength || memcmp(FP, aWord, size_t(aLength)) != 0) return false;
    FP += aLength;
    return true;
  }

  static bool Digit(char c) { return c >= '0' && c <= '9'; }
  bool Digits() {
    if (FP >= FEnd || !Digit(*FP)) return false;
    while (FP < FEnd && Digit(*FP)) ++FP;
    return true;
  }

  // A number of the grammar that is also a double, as the document
  // reader wants it: none that overflows or underflows to zero.
  bool Number() {
    const char* from = FP;
    if (!NumberGrammar()) return false;
    // A whole number of up to 15 digits is a double as it stands.
    const char* digits = from < FP && *from == '-' ? from + 1 : from;
    // Any 15-digit whole number is below 2^53 and so exact as a double, and the costlier
    // conversion can be left out. A point or an exponent fails the digit test and goes on to
    // from_chars.
    if (FP - digits <= 15 && std::all_of(digits, FP, Digit)) return true;
    double value;
    const std::from_chars_result r = std::from_chars(from, FP, value);
    // An out-of-range result such as that of 1e400 or 1e-400 sets an error code, and the end must
    // be the one the grammar found.
    return r.ec == std::errc() && r.ptr == FP;
  }

  bool NumberGrammar() {
    if (FP < FEnd && *FP == '-') ++FP;
    if (FP >= FEnd) return false;
    // A leading zero stands alone. For 012 the grammar accepts the 0 and stops at the 1, and the
    // caller then fails because it finds neither a comma nor a closing bracket.
    if (*FP == '0')
      ++FP;
    else if (!Digits())
      return false;
    if (FP < FEnd && *FP == '.') {
      ++FP;
      if (!Digits()) return false;
    }
    if (FP < FEnd && (*FP == 'e' || *FP == 'E')) {
      ++FP;
      if (FP < FEnd && (*FP == '+' || *FP == '-')) ++FP;
      if (!Digits()) return false;
    }
    return true;
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // One UTF-8 sequence of two to four bytes: no overlong form, no
  // surrogate, nothing above U+10FFFF.
  bool Utf8() {
    const auto c = static_cast<unsigned char>(*FP);
    int n;
    char32_t cp;
    // C0 and C1 could only begin overlong forms of ASCII, and F5 upwards would pass U+10FFFF, so
    // neither is a lead byte here.
    if (c >= 0xC2 && c <= 0xDF) {
      n = 1;
      cp = c & 0x1F;
    } else if (c >= 0xE0 && c <= 0xEF) {
      n = 2;
      cp = c & 0x0F;
    } else if (c >= 0xF0 && c <= 0xF4) {
      n = 3;
      cp = c & 0x07;
    } else {
      return false;
    }
    // The lead byte and its n followers must all lie before the end, or the loop would read past
    // it.
    if (FEnd - FP <= n) return false;
    for (int i = 1; i <= n; ++i) {
      const auto b = static_cast<unsigned char>(FP[i]);
      if ((b & 0xC0) != 0x80) return false;
      // Each follower adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC.
      cp = (cp << 6) | (b & 0x3F);
    }
    // The lead byte alone does not settle the range. E0 80 80 would decode to 0, which has a
    // shorter form, and ED A0 80 to the surrogate 0xD800.
    if (n == 2 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return false;
    if (n == 3 && (cp < 0x10000 || cp > 0x10FFFF)) return false;
    FP += n + 1;
    return true;
  }

  // Past the string at FP; false when it is not a valid one. FEscapes and
  // FHigh tell whether it held an escape and a byte beyond ASCII.
  bool SkipString() {
    // The caller must have seen the opening quote at FP. On success FP is just behind the closing
    // one, so the contents end at FP - 1.
    ++FP;
    FEscapes = FHigh = false;
    for (;;) {
#if defined(__SSE2__)
      // Sixteen plain bytes at a time: none below 0x20, none from 0x80 (as
      // signed bytes, below 0x20 too), no quote and no backslash.
      const __m128i quote = _mm_set1_epi8('"'), slash = _mm_set1_epi8('\\'), space = _mm_set1_epi8(0x20);
      // A block is loaded only when 16 bytes are left, so nothing behind the end is read; shorter
      // rests go to the byte loop below.
      while (FEnd - FP >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(FP));
        const int stop = _mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_cmpeq_epi8(v, quote), _mm_cmpeq_epi8(v, slash)), _mm_cmplt_epi8(v, space)));
        // Bit i of the mask stands for byte i, so the lowest set bit is the first byte that needs
        // a closer look.
        if (stop) {
          FP += __builtin_ctz(unsigned(stop));
          break;
        }
        FP += 16;
      }
#else
      // Eight plain bytes at a time: none below 0x20, none from 0x80, no
      // quote and no backslash among them.
      constexpr uint64_t Ones = 0x0101010101010101ull, Highs = 0x8080808080808080ull;
      while (FEnd - FP >= 8) {
        uint64_t w;
        memcpy(&w, FP, 8);
        const uint64_t quote = w ^ (Ones * '"'), slash = w ^ (Ones * '\\');
        // A byte equal to the quote becomes zero in quote, and subtracting one from a zero byte
        // sets its high bit. The result says only whether the word holds such a byte; the byte
        // loop then finds where, so the byte order of the machine does not matter.
        const uint64_t stop = (w | ((w - Ones * 0x20) & ~w) | ((quote - Ones) & ~quote) | ((slash - Ones) & ~slash)) & Highs;
        if (stop) break;
        FP += 8;
      }
#endif
      // Finishes what the block loop left: the last few bytes, or the stretch up to the byte that
      // stopped it.
      while (FP < FEnd) {
        const auto c = static_cast<unsigned char>(*FP);
        if (c < 0x20 || c == '"' || c == '\\' || c >= 0x80) break;
        ++FP;
      }
      // The text ended before a closing quote.
      if (FP >= FEnd) return false;
      const auto c = static_cast<unsigned char>(*FP);
      if (c == '"') {
        ++FP;
        return true;
      }
      if (c < 0x20) return false;
      if (c >= 0x80) {
        FHigh = true;
        // Runs of non-ASCII characters are checked in one go, without starting the block search
        // again after each character.
        do {
          if (!Utf8()) return false;
        } while (FP < FEnd && static_cast<unsigned char>(*FP) >= 0x80);
        continue;
      }
      FEscapes = true;
      if (++FP >= FEnd) return false;
      switch (*FP++) {
        case '"':
        case '\\':
        case '/':
        case 'b':
        case 'f':
        case 'n':
        case 'r':
        case 't': break;
        case 'u':
          if (FEnd - FP < 4) return false;
          for (int i = 0; i < 4; ++i)
            if (Hex(FP[i]) < 0) return false;
          FP += 4;
          break;
        default: return false;
      }
    }
  }

  const char* FP;
  const char* FEnd;
  int FDepth = 0;
  bool FEscapes = false, FHigh = false;  // of the last string (SkipString)
};

// The range must be exactly one value the scanner has accepted, without white space around it. The
// shortcuts rely on that and would misjudge unchecked text.
QJsonValue JsonValueOf(const char* aFrom, const char* aTo) {
  // The plain values as the document reader makes them: a literal, an
  // integer (held as one, as the reader holds it), a text of plain ASCII.
  const qsizetype n = aTo - aFrom;
  if (n == 4 && memcmp(aFrom, "true", 4) == 0) return QJsonValue(true);
  if (n == 5 && memcmp(aFrom, "false", 5) == 0) return QJsonValue(false);
  if (n == 4 && memcmp(aFrom, "null", 4) == 0) return QJsonValue(QJsonValue::Null);
  // Minus zero is left to the document reader, since an integer cannot hold its sign. So are
  // numbers of more than 15 digits and those with a point or an exponent.
  const char* digits = aFrom < aTo && *aFrom == '-' ? aFrom + 1 : aFrom;
  if (digits < aTo && aTo - digits <= 15 && (*digits != '0' || aTo - digits == 1) &&
      std::all_of(digits, aTo, [](char c) { return c >= '0' && c <= '9'; }) && !(digits > aFrom && *digits == '0')) {
    qint64 v = 0;
    std::from_chars(aFrom, aTo, v);
    return QJsonValue(v);
  }
  if (n >= 2 && *aFrom == '"' && aTo[-1] == '"' &&
      std::all_of(aFrom + 1, aTo - 1, [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; }))
    return QJsonValue(QString::fromLatin1(aFrom + 1, n - 2));
  // The value is put into an array to give the reader a document with a container at its root;
  // element 0 is then the value itself.
  QByteArray wrapped;
  wrapped.reserve(aTo - aFrom + 2);
  wrapped.append('[').append(aFrom, aTo - aFrom).append(']');
  return QJsonDocument::fromJson(wrapped).array().at(0);
}

// A plain value (a number, a text, true, false or null) at the scanner,
// as the document would hold it; false for an object, an array or a
// text that is no valid value.
bool PlainValue(TJsonScan& s, QJsonValue* aOut) {
  // At also skips white space, so Pos below is the first byte of the value itself, as JsonValueOf
  // needs it.
  if (s.At('{') || s.At('[')) return false;
  if (s.At('"')) {
    QString text;
    if (!s.Text(&text)) return false;
    *aOut = QJsonValue(text);
    return true;
  }
  const char* from = s.Pos();
  if (!s.Skip()) return false;
  *aOut = JsonValueOf(from, s.Pos());
  return true;
}

// The type's value of each kind, made once: a kind's name is not made
// into a value again for every parameter.
const QJsonValue& KindValue(TDBXKind aKind) {
  // Built at the first call and kept for the life of the program, so the returned reference stays
  // good.
  static const auto values = [] {
    std::array<QJsonValue, std::size(kKindWire)> v;
    for (size_t i = 1; i < v.size(); ++i) v[i] = QJsonValue(QLatin1StringView(kKindWire[i]));
    return v;
  }();
  return values[static_cast<size_t>(aKind)];
}

// A parameter's "t", and the kind it names.
bool PlainType(TJsonScan& s, ServerMethodWire::TParamMembers* aOut) {
  if (s.At('"')) {
    // The name is scanned on a copy, and s moves only when a kind matches. Otherwise s still
    // stands at the quote and PlainValue reads the same text again.
    TJsonScan word = s;
    const char* from = s.Pos() + 1;
    if (!word.Skip()) return false;
    const std::string_view name(from, size_t(word.Pos() - 1 - from));
    for (size_t i = 1; i < std::size(kKindWire); ++i)
      if (name == kKindWire[i]) {
        aOut->Kind = static_cast<TDBXKind>(i);
        aOut->T = KindValue(aOut->Kind);
        s = word;
        return true;
      }
  }
  // Reached for a name written with escapes, whose raw bytes match no entry, for an unknown name
  // and for a value that is no text. T keeps what was sent, so that ReadWire can name it in its
  // error.
  if (!PlainValue(s, &aOut->T)) return false;
  if (aOut->T.isString()) aOut->Kind = DBXKindFromName(aOut->T.toString());
  return true;
}

// A parameter object whose "o", "t", "v" and "b64" are plain values given
// once each (other members are skipped); with aPackets, "v" may be the
// object of a parameter of type "packet", kept as its text.
bool PlainParam(TJsonScan& s, ServerMethodWire::TParamMembers* aOut, bool aPackets = false) {
  // One bit per known member: "o" 1, "t" 2, "v" 4, "b64" 8. A bit met twice makes the parameter
  // not plain. False therefore does not mean invalid JSON, and aOut may then be partly filled.
  int seen = 0;
  const char* packet = nullptr;
  const char* packetEnd = nullptr;
  const bool valid = s.Object([&](const TKey& key) {
    QJsonValue* slot = nullptr;
    int bit = 0;
    if (key == "o")
      slot = &aOut->O, bit = 1;
    else if (key == "t")
      slot = &aOut->T, bit = 2;
    else if (key == "v")
      slot = &aOut->V, bit = 4;
    else if (key == "b64")
      slot = &aOut->B64, bit = 8;
    if (!slot) return s.Skip();
    if (seen & bit) return false;
    seen |= bit;
    if (bit == 4 && aPackets && s.At('{')) {
      // Only the place is noted, because "t" may come after "v" and the kind is certain only once
      // the whole object is read.
      packet = s.Pos();
      if (!s.Skip()) return false;
      packetEnd = s.Pos();
      return true;
    }
    return bit == 2 ? PlainType(s, aOut) : PlainValue(s, slot);
  });
  if (!valid) return false;
  if (!packet) return true;
  if (aOut->Kind != TDBXKind::Packet) return false;
  // V gets an empty object as a marker, so that ReadValue's test for an object passes; the content
  // is in PacketText.
  aOut->V = QJsonObject();
  aOut->PacketText = QByteArray(packet, packetEnd - packet);
  return true;
}

}  // namespace

// False covers valid JSON that is not of the plain form as well as broken text, and the outputs
// may then hold the part read so far.
bool ServerMethodWire::ReadPlainCall(const char* aFrom, const char* aTo, QString* aClass, QString* aMethod,
                                     std::vector<TParamMembers>* aParams) {
  aParams->clear();
  aClass->clear();
  aMethod->clear();
  TJsonScan s(aFrom, aTo);
  int seen = 0;
  const bool object = s.Object([&](const TKey& key) {
    const int bit = key == "class" ? 1 : key == "method" ? 2 : key == "params" ? 4 : 0;
    if (!bit) return s.Skip();
    if (seen & bit) return false;
    seen |= bit;
    if (bit == 4) {
      if (!s.At('[')) return false;
      aParams->reserve(4);
      // The new entry is filled in place. Nothing else is added to the vector while PlainParam
      // runs, so the pointer holds.
      return s.Array([&] { return s.At('{') && PlainParam(s, &aParams->emplace_back(), true); });
    }
    return s.At('"') && s.Text(bit == 1 ? aClass : aMethod);
  });
  // Bits 1 and 2 must both be set: the class and the method are required, while "params" may be
  // absent and leaves the list empty.
  return object && s.AtEnd() && (seen & 3) == 3;
}

// AppendWire copies a packet into its output unchanged on the strength of this test, so it has to
// cover the whole text, including what follows the closing brace.
bool ServerMethodWire::IsJsonObject(const QByteArray& aText) {
  TJsonScan s(aText.constData(), aText.constData() + aText.size());
  return s.At('{') && s.Skip() && s.AtEnd();
}

namespace {

bool ReadAnswer(const QByteArray& aAnswer, QByteArray* aOwn,
                std::vector<ServerMethodWire::TAnswerParam>* aParams, bool aObjects) {
  using ServerMethodWire::TAnswerParam;
  using ServerMethodWire::TParamMembers;
  aParams->clear();
  // The packets' texts, as (parameter, start, end) in the answer, taken
  // once the whole answer is checked.
  std::vector<std::tuple<size_t, qsizetype, qsizetype>> packets;
  TJsonScan s(aAnswer.constData(), aAnswer.constData() + aAnswer.size());
  // One parameter: its members as the document would hold them (the last
  // of a name wins); a packet's object and a text stay out of the document.
  auto param = [&] {
    // An entry is made even for an item that is no object, so that the index in aParams stays the
    // position in the answer.
    TAnswerParam& p = aParams->emplace_back();
    const char* from = s.Pos();
    if (!s.At('{')) return s.Skip();
    if (!aObjects) {
      // The plain reading is tried on a copy, so a failure leaves s at the start of the parameter
      // for the general reading below.
      TJsonScan plain = s;
      if (PlainParam(plain, &p.Members)) {
        p.Plain = true;
        s = plain;
        return true;
      }
      // Clears what the failed attempt had already stored.
      p.Members = TParamMembers();
    }
    std::vector<std::tuple<QString, const char*, const char*>> members;
    const char* value = nullptr;
    const char* valueEnd = nullptr;
    QString type;
    const bool valid = s.Object([&](const TKey& key) {
      s.Ws();
      const char* a = s.Pos();
      if (key == "t") {
        // A type that is no text gets a mark that matches neither "packet" nor "text". Each
        // further "t" overwrites the one before, as in a document.
        type = QStringLiteral("?");
        if (s.At('"')) {
          type.clear();
          if (!s.Text(&type)) return false;
        } else if (!s.Skip()) {
          return false;
        }
      } else if (!s.Skip()) {
        return false;
      }
      if (key == "v") {
        // A later "v" replaces an earlier one, so the last one counts here too.
        value = a;
        valueEnd = s.Pos();
      }
      members.emplace_back(key.ToString(), a, s.Pos());
      return true;
    });
    if (!valid) return false;
    // Decided after the whole object is read, since "t" may follow "v".
    const bool packet = value && *value == '{' && type == u"packet";
    const bool text = value && *value == '"' && type == u"text";
    if (!packet && !text) {
      // Members of plain values are taken one by one; an object or an
      // array among them, by the document reader.
      if (std::any_of(members.begin(), members.end(), [](const auto& m) { return *std::get<1>(m) == '{' || *std::get<1>(m) == '['; })) {
        p.Object = QJsonDocument::fromJson(QByteArray::fromRawData(from, s.Pos() - from)).object();
        return true;
      }
      // Insert replaces a member of the same name, and members come in the order of the text,
      // which makes the last one win.
      for (const auto& [key, a, b] : members) p.Object.insert(key, JsonValueOf(a, b));
      return true;
    }
    for (const auto& [key, a, b] : members)
      if (key != u"v") p.Object.insert(key, JsonValueOf(a, b));
    if (packet) {
      p.Object.insert(QStringLiteral("v"), QJsonObject());
      // Offsets are stored in place of a copy, because a packet can be large and the answer may
      // yet prove invalid.
      packets.emplace_back(aParams->size() - 1, value - aAnswer.constData(), valueEnd - aAnswer.constData());
    } else {
      p.Object.insert(QStringLiteral("v"), QString());
      TJsonScan(value, valueEnd).Text(&p.Text);
      p.HasText = true;
    }
    return true;
  };
  const bool object = s.Object([&](const TKey& key) {
    if (key != "params") return s.Skip();
    // The last "params" counts, as in a document; one that is no array
    // leaves none.
    aParams->clear();
    // The offsets belong to the entries just dropped and would otherwise point at parameters that
    // no longer exist.
    packets.clear();
    if (!s.At('[')) return s.Skip();
    return s.Array(param);
  });
  // Up to here nothing has been taken from the caller's bytes, so a refused answer is still whole.
  if (!object || !s.AtEnd()) return false;
  // Only one packet can take over the answer's own block. Choosing the longest saves the largest
  // copy.
  const auto largest = std::max_element(packets.begin(), packets.end(), [](const auto& a, const auto& b) {
    return std::get<2>(a) - std::get<1>(a) < std::get<2>(b) - std::get<1>(b);
  });
  // The copies must come before the move below, as aOwn and aAnswer are the same array when aOwn
  // is given.
  for (auto it = packets.begin(); it != packets.end(); ++it) {
    const auto [i, from, to] = *it;
    if (it != largest || !aOwn) (*aParams)[i].PacketText = aAnswer.mid(from, to - from);
  }
  if (aOwn && largest != packets.end()) {
    // The answer cut to the packet in place: its block's front is dropped
    // without a move.
    const auto [i, from, to] = *largest;
    QByteArray& text = (*aParams)[i].PacketText;
    text = std::move(*aOwn);
    // The end is cut first, since both offsets count from the start of the answer. With from 20
    // and to 50, 50 bytes are kept and then 20 dropped, which leaves the 30 of the packet.
    text.truncate(to);
    text.remove(0, from);
  }
  return true;
}

}  // namespace

bool ServerMethodWire::ReadCallAnswer(const QByteArray& aAnswer, std::vector<TAnswerParam>* aParams,
                                      bool aObjects) {
  return ReadAnswer(aAnswer, nullptr, aParams, aObjects);
}

bool ServerMethodWire::ReadCallAnswer(QByteArray&& aAnswer, std::vector<TAnswerParam>* aParams,
                                      bool aObjects) {
  // The same array is passed for reading and for taking over. When the answer holds a packet
  // recorded by its place, the caller's array is moved from.
  return ReadAnswer(aAnswer, &aAnswer, aParams, aObjects);
}

QString DBXKindName(TDBXKind kind) { return QString::fromLatin1(kKindWire[static_cast<int>(kind)]); }

// The comparison is exact, including case. Unknown stands for any name that is not in the table.
TDBXKind DBXKindFromName(QStringView name) {
  for (int i = 1; i < int(std::size(kKindWire)); ++i)
    if (name == QLatin1StringView(kKindWire[i])) return static_cast<TDBXKind>(i);
  return TDBXKind::Unknown;
}

QString WireFormatError(const QString& detail) { return QStringLiteral("Malformed server-method request: %1").arg(detail); }

void TDBXValue::Clear() { *this = TDBXValue(); }

// Setters call this before they store their field. Fields of other kinds may keep old values,
// which do not show because the readers go by FKind.
void TDBXValue::Set(TDBXKind kind) {
  FKind = kind;
  FNull = false;
  FAssigned = true;
  FPending = true;
}

void TDBXValue::Expect(TDBXKind kind) const {
  // Asking for another kind than the stored one throws, with no conversion between kinds. After
  // SetNull on an int32 the kind is gone but the value counts as assigned, so GetInt32 throws too
  // and names the type as null.
  if (FKind == kind) return;
  // An unassigned value reads as the empty value of the kind asked for.
  if (!FAssigned && FKind == TDBXKind::Unknown) return;
  throw TDBXError(QStringLiteral("Parameter of type %1 read as %2")
                      .arg(FKind == TDBXKind::Unknown ? QStringLiteral("null") : DBXKindName(FKind),
                           DBXKindName(kind)));
}

void TDBXValue::SetNull() {
  // Clear resets the kind, so it has to be read first.
  const TDBXKind k = FKind;
  Clear();
  FKind = IsNullableKind(k) ? k : TDBXKind::Unknown;
  FAssigned = true;
  FPending = true;
}

void TDBXValue::SetWideString(const QString& value) {
  Set(TDBXKind::Text);
  FText = value;
}
QString TDBXValue::GetWideString() const {
  Expect(TDBXKind::Text);
  return FText;
}
void TDBXValue::SetInt32(int32_t value) {
  Set(TDBXKind::Int32);
  FInt = value;
}
int32_t TDBXValue::GetInt32() const {
  Expect(TDBXKind::Int32);
  return FInt;
}
void TDBXValue::SetBoolean(bool value) {
  Set(TDBXKind::Bool);
  FBool = value;
}
bool TDBXValue::GetBoolean() const {
  Expect(TDBXKind::Bool);
  return FBool;
}
void TDBXValue::SetAsCurrency(Currency value) {
  Set(TDBXKind::Money);
  FMoney = value;
}
Currency TDBXValue::AsCurrency() const {
  Expect(TDBXKind::Money);
  return FMoney;
}
void TDBXValue::SetAsDateTime(TDateTime value) {
  Set(TDBXKind::DateTime);
  FDateTime = value;
}
TDateTime TDBXValue::AsDateTime() const {
  Expect(TDBXKind::DateTime);
  return FDateTime;
}
void TDBXValue::SetDouble(double value) {
  Set(TDBXKind::Double);
  FDouble = value;
}
double TDBXValue::GetDouble() const {
  Expect(TDBXKind::Double);
  return FDouble;
}

void TDBXValue::SetAsVariant(const Variant& value) {
  Set(TDBXKind::Packet);
  FPacket.clear();
  if (value.isEmptyOrNull()) {
    FNull = true;
    return;
  }
  if (value.type() != TVarType::Bytes)
    throw TDBXError(QStringLiteral("A variant of type (%1) is not a data packet").arg(value.typeName()));
  FPacket = value.toBytes();
}

Variant TDBXValue::AsVariant() const {
  Expect(TDBXKind::Packet);
  // A null that was set is told apart from a value never assigned: the first gives Null, the
  // second an empty Variant.
  if (FNull) return FAssigned ? Variant::Null() : Variant();
  return Variant(FPacket);
}

void TDBXValue::SetJSONValue(const QJsonValue& value, TDBXKind kind) {
  if (!IsObjectKind(kind)) throw TDBXError(QStringLiteral("A JSON value needs an object parameter"));
  Set(kind);
  FJson = value;
  // An undefined JSON value counts as null and is written as one.
  FNull = value.isNull() || value.isUndefined();
}

QJsonValue TDBXValue::GetJSONValue() const {
  // Throws only for an assigned value of a plain or packet kind. A value never assigned, or one
  // without a kind, passes.
  if (!IsObjectKind(FKind) && FAssigned && FKind != TDBXKind::Unknown)
    throw TDBXError(QStringLiteral("Parameter of type %1 read as an object").arg(DBXKindName(FKind)));
  return FNull ? QJsonValue(QJsonValue::Null) : FJson;
}

void TDBXValue::WriteWire(QJsonObject* out) const {
  // A value without a kind goes out without "t"; the reader then needs a declared kind to make
  // sense of it.
  if (FKind != TDBXKind::Unknown) out->insert(QStringLiteral("t"), DBXKindName(FKind));
  if (FNull) {
    out->insert(QStringLiteral("v"), QJsonValue::Null);
    return;
  }
  QJsonValue v;
  switch (FKind) {
    case TDBXKind::Unknown: v = QJsonValue::Null; break;
    case TDBXKind::Text: v = FText; break;
    case TDBXKind::Int32: v = FInt; break;
    case TDBXKind::Bool: v = FBool; break;
    case TDBXKind::Money: v = FMoney.toString(); break;
    case TDBXKind::DateTime:
      // JSON has no form for infinities or NaN, so they are stopped here and for doubles below.
      if (!std::isfinite(FDateTime.value())) throw TDBXError(QStringLiteral("A date-time value is not a finite number"));
      v = FDateTime.value();
      break;
    case TDBXKind::Double:
      if (!std::isfinite(FDouble)) throw TDBXError(QStringLiteral("A double value is not a finite number"));
      v = FDouble;
      break;
    case TDBXKind::Packet: {
      // A JSON packet travels as itself; any other bytes as Base64.
      QJsonParseError pe;
      const QJsonDocument doc = QJsonDocument::fromJson(FPacket, &pe);
      // Only an object travels as itself. A packet that is a JSON array also takes the Base64 way,
      // and "b64" then stands in place of "v".
      if (pe.error == QJsonParseError::NoError && doc.isObject()) {
        v = doc.object();
      } else {
        out->insert(QStringLiteral("b64"), QString::fromLatin1(FPacket.toBase64()));
        return;
      }
      break;
    }
    case TDBXKind::DataSet:
    case TDBXKind::StringList: v = FJson; break;
  }
  out->insert(QStringLiteral("v"), v);
}

namespace {

// Two overloads with the same shape let the templates below write into either kind of byte buffer.
void Put(QByteArray* out, const char* text, size_t size) { out->append(text, qsizetype(size)); }
void Put(std::string* out, const char* text, size_t size) { out->append(text, size); }
template <class Out>
void Put(Out* out, std::string_view text) {
  Put(out, text.data(), text.size());
}
template <class Out>
void PutBytes(Out* out, const QByteArray& bytes) {
  Put(out, bytes.constData(), size_t(bytes.size()));
}

}  // namespace

template <class Out>
void TDBXValue::AppendWire(int ordinal, Out* out) const {
  // The parameter's text up to its value (and a number's value) made on
  // the stack, then added at once.
  char buf[80];
  size_t n = 0;
  // Copies without a bound check, so whatever is added between two flushes must fit into the 80
  // bytes. The longest case is an int32 with two numbers of 11 characters: 5 + 11 + 12 + 5 + 11 +
  // 1 = 45.
  const auto add = [&](std::string_view t) {
    memcpy(buf + n, t.data(), t.size());
    n += t.size();
  };
  const auto addNumber = [&](int v) { n = size_t(std::to_chars(buf + n, buf + sizeof buf, v).ptr - buf); };
  const auto flush = [&] {
    Put(out, buf, n);
    n = 0;
  };
  // The packet is checked but not parsed into a document, and its bytes go out as they are, white
  // space included.
  if (FKind == TDBXKind::Packet && !FNull && ServerMethodWire::IsJsonObject(FPacket)) {
    add(R"({"o":)");
    addNumber(ordinal);
    add(R"(,"t":"packet","v":)");
    flush();
    PutBytes(out, FPacket);
    Put(out, "}");
    return;
  }
  // The plain kinds are written as the document would write them, without
  // building one.
  const auto head = [&] {
    add(R"({"o":)");
    addNumber(ordinal);
    if (FKind != TDBXKind::Unknown) {
      add(R"(,"t":")");
      add(kKindWire[static_cast<int>(FKind)]);
      add("\"");
    }
    add(R"(,"v":)");
  };
  if (FNull) {
    head();
    add("null}");
    return flush();
  }
  switch (FKind) {
    case TDBXKind::Int32:
      head();
      addNumber(FInt);
      add("}");
      return flush();
    case TDBXKind::Bool:
      head();
      add(FBool ? "true}" : "false}");
      return flush();
    case TDBXKind::Money: {
      const QString text = FMoney.toString();
      // Digits, point and minus need no escaping. Any other character sends the value to the
      // document writer.
      if (std::all_of(text.begin(), text.end(),
                      [](QChar c) { return (c >= u'0' && c <= u'9') || c == u'.' || c == u'-'; })) {
        head();
        add("\"");
        flush();
        PutBytes(out, text.toLatin1());
        Put(out, "\"}");
        return;
      }
      break;
    }
    case TDBXKind::Text: {
      // Without control characters and surrogates the document writes the
      // text's UTF-8 with only quotes and backslashes escaped.
      if (std::any_of(FText.begin(), FText.end(), [](QChar c) { return c.unicode() < 0x20 || c.isSurrogate(); })) break;
      const QByteArray utf8 = FText.toUtf8();
      head();
      add("\"");
      flush();
      const char* run = utf8.constData();
      const char* end = run + utf8.size();
      // Bytes are copied in runs. At a quote or backslash the run before it and a backslash are
      // written, and the new run starts at the character itself: a"b goes out as a, then the
      // backslash, then "b. Bytes of multi-byte characters are all 0x80 or more and cannot match.
      for (const char* p = run; p != end; ++p) {
        if (*p != '"' && *p != '\\') continue;
        Put(out, run, size_t(p - run));
        Put(out, "\\");
        run = p;
      }
      Put(out, run, size_t(end - run));
      Put(out, "\"}");
      return;
    }
    default: break;
  }
  // All that was not written above ends here. No branch that breaks out of the switch has added to
  // out yet, so an error thrown by WriteWire leaves it as it was.
  QJsonObject o{{QStringLiteral("o"), ordinal}};
  WriteWire(&o);
  PutBytes(out, QJsonDocument(o).toJson(QJsonDocument::Compact));
}

QByteArray TDBXValue::WireText(int ordinal) const {
  QByteArray out;
  // A UTF-16 unit takes at most three bytes in UTF-8. Escapes and Base64 can go beyond this
  // estimate, and the array then grows.
  out.reserve(48 + (FKind == TDBXKind::Packet ? FPacket.size()
                    : FKind == TDBXKind::Text ? 3 * FText.size()
                                              : 0));
  AppendWire(ordinal, &out);
  return out;
}

void TDBXValue::AppendWireText(int ordinal, QByteArray* out) const { AppendWire(ordinal, out); }
void TDBXValue::AppendWireText(int ordinal, std::string* out) const { AppendWire(ordinal, out); }

bool TDBXValue::ReadWire(const QJsonObject& in, TDBXKind expected, TDBXValue* out, QString* error,
                         const QByteArray* aPacketText, const QString* aText) {
  return ReadWire(in.value(QStringLiteral("t")), in.value(QStringLiteral("b64")), in.value(QStringLiteral("v")), expected,
                  out, error, aPacketText, aText);
}

bool TDBXValue::ReadWire(const QJsonValue& tv, const QJsonValue& b64, const QJsonValue& v, TDBXKind expected,
                         TDBXValue* out, QString* error, const QByteArray* aPacketText, const QString* aText) {
  out->Clear();
  TDBXKind kind = TDBXKind::Unknown;
  // A missing type is allowed at this point, since the declared kind can supply it; a type that is
  // present must be a known name.
  if (!tv.isUndefined()) {
    kind = tv.isString() ? DBXKindFromName(tv.toString()) : TDBXKind::Unknown;
    if (kind == TDBXKind::Unknown) {
      *error = QStringLiteral("unknown parameter type %1").arg(tv.isString() ? tv.toString() : QStringLiteral("(not a text)"));
      return false;
    }
  }
  return ReadValue(kind, b64, v, expected, out, error, aPacketText, aText);
}

bool TDBXValue::ReadWire(const ServerMethodWire::TParamMembers& m, TDBXKind expected, TDBXValue* out,
                         QString* error) {
  // A null PacketText means that no raw packet was kept; the value is then taken from V.
  const QByteArray* packet = m.PacketText.isNull() ? nullptr : &m.PacketText;
  // An unknown kind takes the longer way, which looks at T again and can put the name it does not
  // know into the error.
  if (m.Kind == TDBXKind::Unknown) return ReadWire(m.T, m.B64, m.V, expected, out, error, packet);
  out->Clear();
  return ReadValue(m.Kind, m.B64, m.V, expected, out, error, packet, nullptr);
}

bool TDBXValue::ReadValue(TDBXKind kind, const QJsonValue& b64, const QJsonValue& v, TDBXKind expected,
                          TDBXValue* out, QString* error, const QByteArray* aPacketText,
                          const QString* aText) {
  // The declared kind decides, and a type that was sent may only confirm it. An int32 sent where
  // money is declared is an error, while a value without a type is read as money.
  if (expected != TDBXKind::Unknown) {
    if (kind != TDBXKind::Unknown && kind != expected) {
      *error = QStringLiteral("type %1 where %2 is declared").arg(DBXKindName(kind), DBXKindName(expected));
      return false;
    }
    kind = expected;
  }
  // For a packet a text in "b64" comes before "v", which may then be missing.
  if (kind == TDBXKind::Packet && b64.isString()) {
    out->Set(kind);
    out->FPacket = QByteArray::fromBase64(b64.toString().toLatin1());
    return true;
  }
  if (v.isUndefined()) {
    *error = QStringLiteral("no value");
    return false;
  }
  if (v.isNull()) {
    if (!IsNullableKind(kind)) {
      *error = kind == TDBXKind::Unknown ? QStringLiteral("null without a type")
                                         : QStringLiteral("null where %1 is declared").arg(DBXKindName(kind));
      return false;
    }
    // The flags are set by hand because Set would mark the value as not null. The caller has
    // cleared out already.
    out->FKind = kind;
    out->FAssigned = true;
    out->FPending = true;
    out->FNull = true;
    return true;
  }
  auto bad = [&](const char* what) {
    *error = QStringLiteral("%1 value is not %2").arg(DBXKindName(kind), QLatin1String(what));
    return false;
  };
  switch (kind) {
    case TDBXKind::Unknown: *error = QStringLiteral("a value without a type"); return false;
    case TDBXKind::Text:
      if (!v.isString()) return bad("a text");
      // aText carries the real text when ReadAnswer left only an empty one in the object; v is
      // still what proves the type.
      out->SetWideString(aText ? *aText : v.toString());
      return true;
    case TDBXKind::Int32: {
      if (!v.isDouble()) return bad("a number");
      const double d = v.toDouble();
      // The range is tested before the cast, which is undefined for a double that does not fit.
      // 3.5 differs from its floor 3 and is refused, and 2147483648 is one too large.
      if (d != std::floor(d) || d < -2147483648.0 || d > 2147483647.0) return bad("a 32-bit integer");
      out->SetInt32(static_cast<int32_t>(d));
      return true;
    }
    case TDBXKind::Bool:
      if (!v.isBool()) return bad("true or false");
      out->SetBoolean(v.toBool());
      return true;
    case TDBXKind::Money: {
      Currency c;
      if (!v.isString() || !Currency::tryParse(v.toString(), &c)) return bad("a decimal text");
      out->SetAsCurrency(c);
      return true;
    }
    case TDBXKind::DateTime:
      if (!v.isDouble()) return bad("a number of days");
      out->SetAsDateTime(TDateTime(v.toDouble()));
      return true;
    case TDBXKind::Double:
      if (!v.isDouble()) return bad("a number");
      out->SetDouble(v.toDouble());
      return true;
    case TDBXKind::Packet:
      if (!v.isObject()) return bad("a data packet object");
      out->Set(kind);
      // The kept bytes are preferred, since v may be just the empty marker object; without them
      // the packet is written anew in compact form.
      out->FPacket = aPacketText ? *aPacketText : QJsonDocument(v.toObject()).toJson(QJsonDocument::Compact);
      return true;
    case TDBXKind::DataSet:
      if (!v.isObject()) return bad("a data packet object");
      out->SetJSONValue(v, kind);
      return true;
    case TDBXKind::StringList: {
      if (!v.isArray()) return bad("an array of texts");
      // One element that is no text refuses the whole list, and out stays cleared as with the
      // other errors.
      for (const QJsonValue& e : v.toArray())
        if (!e.isString()) return bad("an array of texts");
      out->SetJSONValue(v, kind);
      return true;
    }
  }
  return false;
}
