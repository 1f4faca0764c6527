/*
 * Holds a JSON value as a tree, with a strict parser and a compact writer. Parse runs TJsonReader,
 * a recursive descent over the UTF-8 bytes, and accepts the text only if one value fills it;
 * ToJson walks the tree with Write. Numbers are kept as text and converted when asked for, so
 * their digits survive reading and writing. An object keeps its names in FNames beside its values
 * in FItems, in the order they were added.
 */
#include "foundation/json_value.h"

#include <charconv>
#include <cmath>

namespace {

// Value calls itself for each level, so the limit keeps deeply nested input from using up the
// stack. Level 256 is accepted and level 257 fails the parse.
constexpr int kMaxJsonDepth = 256;

// A cursor over bytes it does not own: p is the next byte and end lies one past the last. The
// first false ends the whole parse, so p and depth need not be put right on the way out.
struct TJsonReader {
  const char* p;
  const char* end;
  int depth = 0;

  void Blanks() {
    while (p < end && (*p == ' ' || *p == '\t' || *p == '\n' || *p == '\r')) ++p;
  }
  // Moves p only when the whole word matches. What follows is not checked here: in truex the x is
  // left over and refused by the caller.
  bool Word(const char* w) {
    const char* q = p;
    for (; *w; ++w, ++q)
      if (q >= end || *q != *w) return false;
    p = q;
    return true;
  }
  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Takes exactly four digits, in either case: 00e9 gives 233. On failure p has not moved.
  bool Hex4(unsigned* u) {
    if (end - p < 4) return false;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      const int h = Hex(p[i]);
      if (h < 0) return false;
      v = v * 16 + unsigned(h);
    }
    p += 4;
    *u = v;
    return true;
  }
  // Called with p on the opening quote. Bytes are collected and decoded together at the end, so a
  // character of several UTF-8 bytes is not torn apart.
  bool String(QString* out) {
    ++p;  // the opening quote
    QByteArray bytes;
    while (true) {
      if (p >= end) return false;
      const char c = *p++;
      if (c == '"') break;
      // Control characters must be escaped inside a string. Without the cast, bytes from 0x80 on
      // would be negative where char is signed, and would be refused as well.
      if (static_cast<unsigned char>(c) < 0x20) return false;
      if (c != '\\') {
        bytes.append(c);
        continue;
      }
      if (p >= end) return false;
      const char e = *p++;
      switch (e) {
        case '"': bytes.append('"'); break;
        case '\\': bytes.append('\\'); break;
        case '/': bytes.append('/'); break;
        case 'b': bytes.append('\b'); break;
        case 'f': bytes.append('\f'); break;
        case 'n': bytes.append('\n'); break;
        case 'r': bytes.append('\r'); break;
        case 't': bytes.append('\t'); break;
        case 'u': {
          unsigned u = 0;
          if (!Hex4(&u)) return false;
          char32_t code = u;
          if (u >= 0xD800 && u <= 0xDBFF && end - p >= 6 && p[0] == '\\' && p[1] == 'u') {
            // If the second escape is not a low half, p returns here so that it is read as a
            // character of its own.
            const char* back = p;
            p += 2;
            unsigned low = 0;
            if (Hex4(&low) && low >= 0xDC00 && low <= 0xDFFF)
              code = 0x10000 + ((u - 0xD800) << 10) + (low - 0xDC00);
            else
              p = back;
          }
          bytes.append(QString::fromUcs4(&code, 1).toUtf8());
          break;
        }
        default:
          return false;
      }
    }
    *out = QString::fromUtf8(bytes);
    return true;
  }
  // Checks the JSON number form and keeps the text as written, so 1.50 stays 1.50. A bare minus,
  // 1. and 1e fail here. In 01 only the 0 is taken, and the caller then refuses the 1.
  bool Number(TJsonValue* out) {
    const char* start = p;
    if (p < end && *p == '-') ++p;
    if (p >= end) return false;
    if (*p == '0') {
      ++p;
    } else if (*p >= '1' && *p <= '9') {
      while (p < end && *p >= '0' && *p <= '9') ++p;
    } else {
      return false;
    }
    if (p < end && *p == '.') {
      ++p;
      if (p >= end || *p < '0' || *p > '9') return false;
      while (p < end && *p >= '0' && *p <= '9') ++p;
    }
    if (p < end && (*p == 'e' || *p == 'E')) {
      ++p;
      if (p < end && (*p == '+' || *p == '-')) ++p;
      if (p >= end || *p < '0' || *p > '9') return false;
      while (p < end && *p >= '0' && *p <= '9') ++p;
    }
    *out = TJsonValue::NumberText(QString::fromLatin1(start, int(p - start)));
    return true;
  }
  // The first byte decides the kind. On success p stands just behind the value; blanks after it
  // are left to the caller.
  bool Value(TJsonValue* out) {
    Blanks();
    if (p >= end) return false;
    switch (*p) {
      case '{': {
        if (++depth > kMaxJsonDepth) return false;
        ++p;
        *out = TJsonValue::MakeObject();
        Blanks();
        // The empty object is settled before the loop, which insists on a name. A comma before the
        // closing brace therefore fails.
        if (p < end && *p == '}') {
          ++p;
          --depth;
          return true;
        }
        while (true) {
          Blanks();
          if (p >= end || *p != '"') return false;
          QString name;
          if (!String(&name)) return false;
          Blanks();
          if (p >= end || *p != ':') return false;
          ++p;
          TJsonValue item;
          if (!Value(&item)) return false;
          // A repeated name is added again and does not replace the earlier pair.
          out->Add(name, std::move(item));
          Blanks();
          if (p < end && *p == ',') {
            ++p;
            continue;
          }
          if (p < end && *p == '}') {
            ++p;
            --depth;
            return true;
          }
          return false;
        }
      }
      case '[': {
        if (++depth > kMaxJsonDepth) return false;
        ++p;
        *out = TJsonValue::MakeArray();
        Blanks();
        // Needed before the loop, because Value would refuse the closing bracket. For the same
        // reason [1,] fails.
        if (p < end && *p == ']') {
          ++p;
          --depth;
          return true;
        }
        while (true) {
          TJsonValue item;
          if (!Value(&item)) return false;
          out->Append(std::move(item));
          Blanks();
          if (p < end && *p == ',') {
            ++p;
            continue;
          }
          if (p < end && *p == ']') {
            ++p;
            --depth;
            return true;
          }
          return false;
        }
      }
      case '"': {
        QString s;
        if (!String(&s)) return false;
        *out = TJsonValue(s);
        return true;
      }
      case 't':
        *out = TJsonValue(true);
        return Word("true");
      case 'f':
        *out = TJsonValue(false);
        return Word("false");
      case 'n':
        *out = TJsonValue();
        return Word("null");
      default:
        // Stray characters end up here too, and Number refuses them.
        return Number(out);
    }
  }
};

// Escapes what JSON demands and no more: a slash and characters outside ASCII go out as they are,
// the latter in UTF-8.
void WriteString(QByteArray& out, const QString& text) {
  out.append('"');
  const QByteArray bytes = text.toUtf8();
  for (const char c : bytes) {
    switch (c) {
      case '"': out.append("\\\""); break;
      case '\\': out.append("\\\\"); break;
      case '\b': out.append("\\b"); break;
      case '\f': out.append("\\f"); break;
      case '\n': out.append("\\n"); break;
      case '\r': out.append("\\r"); break;
      case '\t': out.append("\\t"); break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", unsigned(static_cast<unsigned char>(c)));
          out.append(buf);
        } else {
          out.append(c);
        }
    }
  }
  out.append('"');
}

}  // namespace

TJsonValue::TJsonValue(bool value) : FKind(Kind::Bool), FBool(value) {}
TJsonValue::TJsonValue(int value) : FKind(Kind::Number), FText(QString::number(value)) {}
TJsonValue::TJsonValue(qint64 value) : FKind(Kind::Number), FText(QString::number(value)) {}
TJsonValue::TJsonValue(double value) : FKind(Kind::Number) {
  // JSON has no notation for infinity or NaN, so these become null.
  if (!std::isfinite(value)) {
    FKind = Kind::Null;
    return;
  }
  char buf[32];
  // Gives the shortest text that reads back as the same double, so 0.1 stays 0.1. It writes no
  // terminator, hence the length taken from r.ptr.
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  FText = QString::fromLatin1(buf, int(r.ptr - buf));
}
TJsonValue::TJsonValue(const QString& value) : FKind(Kind::String), FText(value) {}
// Without this overload a string literal would pick the bool constructor, since a pointer converts
// to bool more readily than to QString.
TJsonValue::TJsonValue(const char* value) : FKind(Kind::String), FText(QString::fromUtf8(value)) {}

// The text is not checked and Write puts it out unquoted, so the caller must pass a valid JSON
// number.
TJsonValue TJsonValue::NumberText(const QString& text) {
  TJsonValue v;
  v.FKind = Kind::Number;
  v.FText = text;
  return v;
}
TJsonValue TJsonValue::MakeArray() {
  TJsonValue v;
  v.FKind = Kind::Array;
  return v;
}
TJsonValue TJsonValue::MakeObject() {
  TJsonValue v;
  v.FKind = Kind::Object;
  return v;
}

double TJsonValue::AsDouble() const {
  if (FKind != Kind::Number) return 0;
  const QByteArray t = FText.toLatin1();
  double d = 0;
  // from_chars ignores the locale, so the decimal point is a dot everywhere.
  std::from_chars(t.constData(), t.constData() + t.size(), d);
  return d;
}

// Whole-number text is read directly, which keeps all 64 bits exact. Other forms go through a
// double: 1e3 gives 1000 and 2.0 gives 2, while 2.5 is refused. On false, *value is untouched.
bool TJsonValue::ToInt64(qint64* value) const {
  if (FKind != Kind::Number) return false;
  bool ok = false;
  const qint64 whole = FText.toLongLong(&ok);
  if (ok) {
    *value = whole;
    return true;
  }
  const double d = AsDouble();
  // The bound lies below 2^53, up to which a double holds every whole number exactly.
  if (std::floor(d) != d || std::fabs(d) > 9.0e15) return false;
  *value = qint64(d);
  return true;
}

// A string comes without quotes, so the string null and the value null look alike here; a caller
// that must tell them apart has to ask for the kind.
QString TJsonValue::Text() const {
  switch (FKind) {
    case Kind::Null: return QStringLiteral("null");
    case Kind::Bool: return FBool ? QStringLiteral("true") : QStringLiteral("false");
    case Kind::Number:
    case Kind::String: return FText;
    default: return QString::fromUtf8(ToJson());
  }
}

void TJsonValue::Append(TJsonValue value) { FItems.push_back(std::move(value)); }

void TJsonValue::Add(const QString& name, TJsonValue value) {
  // Both lists must grow together, because Write and Find pair them by position.
  FNames.push_back(name);
  FItems.push_back(std::move(value));
}

// Names are compared with regard to case, and the first of several equal names wins. The pointer
// leads into this object's own storage, so adding a pair may invalidate it.
const TJsonValue* TJsonValue::Find(const QString& name) const {
  if (FKind != Kind::Object) return nullptr;
  for (size_t i = 0; i < FNames.size(); ++i)
    if (FNames[i] == name) return &FItems[i];
  return nullptr;
}

// For data.items[1].name it finds data, then items, takes the second element and finds name in it.
// A step that does not fit gives nullptr, and an empty path gives the value itself. A name that
// contains a dot or an opening bracket cannot be reached.
const TJsonValue* TJsonValue::FindPath(const QString& path) const {
  const TJsonValue* at = this;
  int i = 0;
  const int n = int(path.size());
  while (at && i < n) {
    if (path[i] == u'.') {
      ++i;
      continue;
    }
    if (path[i] == u'[') {
      const int close = int(path.indexOf(u']', i));
      if (close < 0) return nullptr;
      bool ok = false;
      const int index = path.mid(i + 1, close - i - 1).toInt(&ok);
      if (!ok || !at->IsArray() || index < 0 || index >= at->Count()) return nullptr;
      at = &at->At(index);
      i = close + 1;
      continue;
    }
    // The character at i is neither a dot nor a bracket, so stop moves on by at least one and the
    // loop comes to an end.
    int stop = i;
    while (stop < n && path[stop] != u'.' && path[stop] != u'[') ++stop;
    at = at->Find(path.mid(i, stop - i));
    i = stop;
  }
  return at;
}

// All levels append to the same buffer, without blanks or line breaks.
void TJsonValue::Write(QByteArray& out) const {
  switch (FKind) {
    case Kind::Null: out.append("null"); break;
    case Kind::Bool: out.append(FBool ? "true" : "false"); break;
    case Kind::Number: out.append(FText.toLatin1()); break;
    case Kind::String: WriteString(out, FText); break;
    case Kind::Array:
      out.append('[');
      for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) out.append(',');
        FItems[i].Write(out);
      }
      out.append(']');
      break;
    case Kind::Object:
      out.append('{');
      for (size_t i = 0; i < FItems.size(); ++i) {
        if (i) out.append(',');
        WriteString(out, FNames[i]);
        out.append(':');
        FItems[i].Write(out);
      }
      out.append('}');
      break;
  }
}

QByteArray TJsonValue::ToJson() const {
  QByteArray out;
  Write(out);
  return out;
}

std::optional<TJsonValue> TJsonValue::Parse(const QByteArray& text) {
  TJsonReader reader{text.constData(), text.constData() + text.size()};
  TJsonValue value;
  // No result means invalid text; a valid null comes back as a value of kind Null. Empty text is
  // invalid.
  if (!reader.Value(&value)) return std::nullopt;
  reader.Blanks();
  // Only blanks may follow the value, so "1 2" is refused.
  if (reader.p != reader.end) return std::nullopt;
  return value;
}

// Numbers are compared by their text, so 1 and 1.0 differ, and two objects are equal only with
// their pairs in the same order.
bool TJsonValue::operator==(const TJsonValue& other) const {
  return FKind == other.FKind && FBool == other.FBool && FText == other.FText && FItems == other.FItems &&
         FNames == other.FNames;
}
