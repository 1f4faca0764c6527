/*
 * Splits script source into a flat vector of tokens in one forward pass. Each turn of the main
 * loop skips blanks and comments, notes the position, then picks a branch by the next character:
 * name, number, string or symbol. The cursor, line number and line start are locals shared with
 * two lambdas, so positions stay right only if each consumed newline is counted. The first bad
 * token ends the pass with ECompile and no partial list is returned.
 */
#include "platform/script/script_lexer.h"

#include <QSet>
#include <cmath>

namespace wscript {

namespace {

// The set is built on the first call and then reused. Entries must be lower case because the
// lookup passes case-folded text: "Begin" and "BEGIN" both match "begin".
const QSet<QString>& Keywords() {
  static const QSet<QString> words = {
      QStringLiteral("and"),     QStringLiteral("array"),   QStringLiteral("begin"),   QStringLiteral("case"),
      QStringLiteral("const"),   QStringLiteral("div"),     QStringLiteral("do"),      QStringLiteral("downto"),
      QStringLiteral("else"),    QStringLiteral("end"),     QStringLiteral("except"),  QStringLiteral("finally"),
      QStringLiteral("for"),     QStringLiteral("function"), QStringLiteral("if"),     QStringLiteral("in"),
      QStringLiteral("mod"),     QStringLiteral("nil"),     QStringLiteral("not"),     QStringLiteral("of"),
      QStringLiteral("or"),      QStringLiteral("procedure"), QStringLiteral("program"), QStringLiteral("record"),
      QStringLiteral("repeat"),  QStringLiteral("shl"),     QStringLiteral("shr"),     QStringLiteral("then"),
      QStringLiteral("to"),      QStringLiteral("try"),     QStringLiteral("type"),    QStringLiteral("until"),
      QStringLiteral("var"),     QStringLiteral("while"),   QStringLiteral("xor"),     QStringLiteral("uses"),
      QStringLiteral("with"),    QStringLiteral("goto"),    QStringLiteral("label"),   QStringLiteral("raise"),
      QStringLiteral("true"),    QStringLiteral("false")};
  return words;
}

// Letters are tested by Unicode class, so names are not limited to ASCII. A digit can continue a
// name but not start one.
bool IsNameStart(QChar c) { return c == u'_' || c.isLetter(); }
bool IsNamePart(QChar c) { return c == u'_' || c.isLetterOrNumber(); }

}  // namespace

std::vector<Token> Tokenize(const QString& text) {
  std::vector<Token> out;
  const int n = int(text.size());
  int pos = 0, line = 1, lineStart = 0;
  // Columns count from 1 in UTF-16 units. The current line is reported, so an unclosed comment is
  // placed at its opening mark: its newlines are counted only once the closing mark is found.
  auto fail = [&](int at, const QString& what) -> void {
    throw ECompile{line, at - lineStart + 1, what};
  };
  auto advanceLines = [&](int from, int to) {
    for (int k = from; k < to; ++k)
      if (text[k] == u'\n') {
        ++line;
        lineStart = k + 1;
      }
  };
  while (true) {
    // Blanks and comments.
    while (pos < n) {
      const QChar c = text[pos];
      if (c == u'\n') {
        ++line;
        lineStart = ++pos;
      } else if (c.isSpace()) {
        ++pos;
      } else if (c == u'/' && pos + 1 < n && text[pos + 1] == u'/') {
        while (pos < n && text[pos] != u'\n') ++pos;
      } else if (c == u'{') {
        const int close = int(text.indexOf(u'}', pos + 1));
        if (close < 0) fail(pos, QStringLiteral("Unterminated comment"));
        advanceLines(pos, close);
        pos = close + 1;
      } else if (c == u'(' && pos + 1 < n && text[pos + 1] == u'*') {
        // Searching from pos + 2 keeps the opening star from also serving the closing mark, so
        // "(*)" is still open. The first closing mark ends the comment; nesting is not tracked.
        const int close = int(text.indexOf(QStringLiteral("*)"), pos + 2));
        if (close < 0) fail(pos, QStringLiteral("Unterminated comment"));
        advanceLines(pos, close);
        pos = close + 2;
      } else {
        break;
      }
    }
    // A new token has kind End, so when the text runs out it is pushed unchanged, placed just past
    // the last character.
    Token t;
    t.line = line;
    t.col = pos - lineStart + 1;
    if (pos >= n) {
      out.push_back(t);
      return out;
    }
    const QChar c = text[pos];
    if (IsNameStart(c)) {
      const int start = pos;
      while (pos < n && IsNamePart(text[pos])) ++pos;
      t.raw = text.mid(start, pos - start);
      t.text = t.raw.toCaseFolded();
      t.kind = Keywords().contains(t.text) ? Tok::Keyword : Tok::Ident;
    } else if (c.isDigit() || (c == u'$' && pos + 1 < n && isxdigit(text[pos + 1].unicode() < 128 ? char(text[pos + 1].unicode()) : 0))) {
      const int start = pos;
      if (c == u'$') {
        ++pos;
        uint64_t v = 0;
        while (pos < n && text[pos].unicode() < 128 && isxdigit(char(text[pos].unicode()))) {
          // A bit set in the top four would be lost by the next multiplication by 16. Sixteen
          // significant digits therefore fit, and $FFFFFFFFFFFFFFFF becomes -1.
          if (v >> 60) fail(start, QStringLiteral("Number too large"));
          v = v * 16 + uint64_t(QString(text[pos]).toInt(nullptr, 16));
          ++pos;
        }
        t.kind = Tok::IntLit;
        t.i = int64_t(v);
      } else {
        while (pos < n && text[pos].isDigit() && text[pos].unicode() < 128) ++pos;
        bool real = false;
        // The dot joins the number only when a digit follows, so "1..5" gives 1, ".." and 5.
        if (pos + 1 < n && text[pos] == u'.' && text[pos + 1].unicode() < 128 && text[pos + 1].isDigit()) {
          real = true;
          ++pos;
          while (pos < n && text[pos].unicode() < 128 && text[pos].isDigit()) ++pos;
        }
        if (pos < n && (text[pos] == u'e' || text[pos] == u'E')) {
          // k looks ahead without moving pos, so "2e+x" yields the integer 2 and leaves "e" to
          // start a name.
          int k = pos + 1;
          if (k < n && (text[k] == u'+' || text[k] == u'-')) ++k;
          if (k < n && text[k].unicode() < 128 && text[k].isDigit()) {
            real = true;
            pos = k;
            while (pos < n && text[pos].unicode() < 128 && text[pos].isDigit()) ++pos;
          }
        }
        const QString digits = text.mid(start, pos - start);
        bool ok = false;
        if (real) {
          t.kind = Tok::RealLit;
          t.d = digits.toDouble(&ok);
          if (!ok || !std::isfinite(t.d)) fail(start, QStringLiteral("Invalid number '%1'").arg(digits));
        } else {
          t.kind = Tok::IntLit;
          // The sign is a separate symbol, so the largest decimal literal is 9223372036854775807.
          t.i = digits.toLongLong(&ok);
          if (!ok) fail(start, QStringLiteral("Number too large"));
        }
      }
      t.raw = text.mid(start, pos - start);
    } else if (c == u'\'' || c == u'#') {
      // 'abc''d'#13#10'e': one literal.
      QString value;
      while (pos < n && (text[pos] == u'\'' || text[pos] == u'#')) {
        if (text[pos] == u'\'') {
          const int opening = pos++;
          while (true) {
            // A string must close on the line it opens; the error points at the opening quote.
            if (pos >= n || text[pos] == u'\n') fail(opening, QStringLiteral("Unterminated string"));
            if (text[pos] == u'\'') {
              if (pos + 1 < n && text[pos + 1] == u'\'') {
                value += u'\'';
                pos += 2;
                continue;
              }
              ++pos;
              break;
            }
            value += text[pos++];
          }
        } else {
          const int at = pos++;
          uint32_t code = 0;
          int digits = 0;
          const bool hex = pos < n && text[pos] == u'$';
          if (hex) ++pos;
          while (pos < n && text[pos].unicode() < 128 &&
                 (hex ? isxdigit(char(text[pos].unicode())) != 0 : text[pos].isDigit())) {
            code = code * (hex ? 16 : 10) + uint32_t(QString(text[pos]).toInt(nullptr, hex ? 16 : 10));
            // Testing after each digit keeps code far below the uint32_t limit. Each code adds one
            // UTF-16 unit: #65 and #$41 both add "A".
            if (code > 0xFFFF) fail(at, QStringLiteral("Character code too large"));
            ++pos;
            ++digits;
          }
          if (digits == 0) fail(at, QStringLiteral("Character code expected"));
          value += QChar(char16_t(code));
        }
      }
      // Quotes are gone from the value, so 'begin' has the same text as the keyword and only kind
      // tells them apart.
      t.kind = Tok::StrLit;
      t.text = value;
    } else {
      static const char* const two[] = {":=", "<=", ">=", "<>", ".."};
      t.kind = Tok::Sym;
      for (const char* s : two)
        if (pos + 1 < n && text[pos] == QLatin1Char(s[0]) && text[pos + 1] == QLatin1Char(s[1])) {
          t.text = QString::fromLatin1(s);
          break;
        }
      // Two-character symbols were tried first, so "<=" is not split in two. Empty text here means
      // none matched.
      if (t.text.isEmpty()) {
        if (QStringLiteral("+-*/=<>()[].,;:^@").contains(c))
          t.text = QString(c);
        else
          fail(pos, QStringLiteral("Unknown character '%1'").arg(c));
      }
      pos += int(t.text.size());
    }
    out.push_back(std::move(t));
  }
}

}  // namespace wscript
