// The built-in routines with a plain signature; the compiler checks their
// arguments against the codes and converts them.
#include <cmath>

#include "platform/currency.h"
#include "platform/date_time.h"
#include "platform/script/script_tree.h"

namespace wscript {

namespace {

// These accessors read one member of the value without looking at its kind. They rely on the
// compiler having converted argument k to the type that its code in the parameter string names.
QString Arg(const BuiltinCall& b, int k) { return b.vals[size_t(k)].s; }
int64_t IntArg(const BuiltinCall& b, int k) { return b.vals[size_t(k)].i; }
double RealArg(const BuiltinCall& b, int k) { return b.vals[size_t(k)].d; }

[[noreturn]] void BFail(const BuiltinCall& b, const QString& text) { Ctx::Fail(b.line, b.col, text); }

// Keeps the low 16 bits, so 65537 becomes 1 and -1 becomes 65535; the range check is left to the
// encode call that gets the result.
int ToWord(const BuiltinCall& b, int k) { return int(IntArg(b, k) & 0xFFFF); }

// Writes a result into the variable behind argument k, converted to the type that variable was
// declared with. If the argument has no type, a bare type with the target's present kind stands
// in.
void SetRef(Ctx& c, BuiltinCall& b, int k, const Value& v) {
  Value* dst = b.refs[size_t(k)];
  SType t;
  t.k = dst->k;
  // A var argument keeps its own integer width: DecodeDate into a Word.
  const STypeP& declared = b.args[size_t(k)]->type;
  Store(c, *dst, Convert(v, declared ? *declared : t, b.line, b.col));
}

// Whole-day number of a date (days before 1899-12-30 count down).
int64_t DayNumber(double d) { return int64_t(std::floor(d)); }

TDateTime MoveMonths(const BuiltinCall& b, double date, int64_t months) {
  const TDateTime day(std::floor(date));
  int y = 0, m = 0, dd = 0;
  day.DecodeDate(&y, &m, &dd);
  // Months are counted from year 0 with January as 0. 2024-01-31 plus one month: 2024 * 12 + 0 + 1
  // = 24289, which splits back into year 2024 and remainder 1, so February.
  const int64_t total = int64_t(y) * 12 + (m - 1) + months;
  // 12 is January of year 1 and 9999 * 12 + 11 is December 9999, so the result stays within those
  // years before it is narrowed to int.
  if (total < 12 || total > int64_t(9999) * 12 + 11) BFail(b, QStringLiteral("Invalid argument to date encode"));
  const int ny = int(total / 12), nm = int(total % 12) + 1;
  // A day the target month lacks becomes that month's last day: 31 January 2024 moved by one month
  // gives 29 February.
  const int nd = std::min(dd, TDateTime::DaysInAMonth(ny, nm));
  const double time = date - std::floor(date);
  const TDateTime moved = TDateTime::EncodeDate(ny, nm, nd);
  return TDateTime(moved.value() >= 0 ? moved.value() + time : moved.value() - time);
}

// Counts whole months plus a fraction in quarter steps, whichever date comes first. From 15
// January to 10 March: 2 months and -5 days, so one month is given back and January's 31 days are
// added, leaving 1 month and 26 days, which rounds up to 2.
double MonthsBetweenDates(double a, double b) {
  double first = std::floor(a), last = std::floor(b);
  if (first > last) std::swap(first, last);
  int y1 = 0, m1 = 0, d1 = 0, y2 = 0, m2 = 0, d2 = 0;
  TDateTime(first).DecodeDate(&y1, &m1, &d1);
  TDateTime(last).DecodeDate(&y2, &m2, &d2);
  int months = (y2 - y1) * 12 + (m2 - m1);
  int days = d2 - d1;
  if (days < 0) {
    --months;
    days += TDateTime::DaysInAMonth(y1, m1);
  }
  double result = months;
  // Leftover days 0 to 1 add nothing, 2 to 6 a quarter, 7 to 14 a half, 15 to 20 three quarters,
  // and 21 or more a full month.
  if (days >= 21) result += 1;
  else if (days >= 15) result += 0.75;
  else if (days >= 7) result += 0.5;
  else if (days >= 2) result += 0.25;
  return result;
}

QString FloatText(double d) { return Variant::floatToStr(d); }

}  // namespace

// The table is built on the first call and shared afterwards. In a parameter string one letter
// stands for one argument, and "&" marks the next letter as a var parameter without taking a
// position: "III&D" has four arguments, the last of them refs[3]. A result of '-' means the
// routine returns no value.
const QHash<QString, BuiltinSig>& Builtins() {
  static const QHash<QString, BuiltinSig> table = [] {
    QHash<QString, BuiltinSig> t;
    auto add = [&t](const char* name, const char* params, char result, BuiltinFn fn) {
      // Keys are case-folded because the compiler looks names up by their folded spelling.
      t.insert(QString::fromLatin1(name).toCaseFolded(), BuiltinSig{QString::fromLatin1(params), result, std::move(fn)});
    };
    // Numbers and texts.
    add("IntToStr", "I", 'S', [](Ctx& c, BuiltinCall& b) { return MakeStr(c, QString::number(IntArg(b, 0))); });
    add("StrToInt", "S", 'I', [](Ctx&, BuiltinCall& b) {
      bool ok = false;
      const QString s = Arg(b, 0).trimmed();
      // A leading '$' marks hexadecimal, so "$1F" gives 31. A blank text leaves `ok` false and
      // ends in the error below.
      const int64_t v = s.startsWith(u'$') ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok);
      if (!ok) BFail(b, QStringLiteral("'%1' is not a valid integer value").arg(Arg(b, 0)));
      return MakeInt(v);
    });
    add("StrToIntDef", "SI", 'I', [](Ctx&, BuiltinCall& b) {
      bool ok = false;
      const QString s = Arg(b, 0).trimmed();
      const int64_t v = s.startsWith(u'$') ? s.mid(1).toLongLong(&ok, 16) : s.toLongLong(&ok);
      return MakeInt(ok ? v : IntArg(b, 1));
    });
    add("FloatToStr", "R", 'S', [](Ctx& c, BuiltinCall& b) { return MakeStr(c, FloatText(RealArg(b, 0))); });
    add("StrToFloat", "S", 'R', [](Ctx&, BuiltinCall& b) {
      bool ok = false;
      const double v = Arg(b, 0).trimmed().toDouble(&ok);
      if (!ok || !std::isfinite(v)) BFail(b, QStringLiteral("'%1' is not a valid floating point value").arg(Arg(b, 0)));
      return MakeReal(v);
    });
    add("FormatFloat", "SR", 'S', [](Ctx& c, BuiltinCall& b) {
      const double v = RealArg(b, 1);
      // The pattern is applied by way of Currency. Values that are not finite, or are 9e14 and
      // more in size, skip it and come out as FloatToStr would write them.
      if (!std::isfinite(v) || std::fabs(v) >= 9e14) return MakeStr(c, FloatText(v));
      return MakeStr(c, Currency::fromDouble(v).format(Arg(b, 0)));
    });
    add("CurrToStr", "C", 'S', [](Ctx& c, BuiltinCall& b) {
      // A currency value travels as its raw integer in `i`, so no double is involved.
      return MakeStr(c, Currency::fromRaw(IntArg(b, 0)).toString());
    });
    add("Copy", "SII", 'S', [](Ctx& c, BuiltinCall& b) {
      const QString& s = b.vals[0].s;
      // Positions count from 1, and a start below 1 is raised to 1 without shortening the count:
      // Copy('abcdef', 0, 2) gives 'ab'. Capping the count at the text's size keeps the narrowing
      // cast in range.
      int64_t from = std::max<int64_t>(IntArg(b, 1), 1), count = IntArg(b, 2);
      if (count <= 0 || from > s.size()) return MakeStr(c, QString());
      return MakeStr(c, s.mid(qsizetype(from - 1), qsizetype(std::min<int64_t>(count, s.size()))));
    });
    add("Pos", "SS", 'I', [](Ctx&, BuiltinCall& b) {
      // indexOf would report an empty search text at 0, which would become position 1, so that
      // case is answered with 0 first. A text not found gives -1 + 1 = 0.
      if (Arg(b, 0).isEmpty()) return MakeInt(0);
      return MakeInt(Arg(b, 1).indexOf(Arg(b, 0)) + 1);
    });
    add("Trim", "S", 'S', [](Ctx& c, BuiltinCall& b) {
      const QString& s = b.vals[0].s;
      // Strips code units up to 32, control characters included. QString::trimmed would also
      // remove wider Unicode spaces such as the no-break space, which stay here.
      qsizetype from = 0, to = s.size();
      while (from < to && s[from].unicode() <= 32) ++from;
      while (to > from && s[to - 1].unicode() <= 32) --to;
      return MakeStr(c, s.mid(from, to - from));
    });
    add("UpperCase", "S", 'S', [](Ctx& c, BuiltinCall& b) { return MakeStr(c, Arg(b, 0).toUpper()); });
    add("LowerCase", "S", 'S', [](Ctx& c, BuiltinCall& b) { return MakeStr(c, Arg(b, 0).toLower()); });
    add("Chr", "I", 'H', [](Ctx&, BuiltinCall& b) {
      Value v;
      v.k = TK::Char;
      v.i = IntArg(b, 0) & 0xFFFF;
      return v;
    });
    // Dates.
    add("EncodeDate", "III", 'D', [](Ctx&, BuiltinCall& b) {
      TDateTime d;
      if (!TDateTime::TryEncodeDate(ToWord(b, 0), ToWord(b, 1), ToWord(b, 2), &d))
        BFail(b, QStringLiteral("Invalid argument to date encode"));
      return MakeReal(d.value());
    });
    add("EncodeTime", "IIII", 'D', [](Ctx&, BuiltinCall& b) {
      TDateTime d;
      if (!TDateTime::TryEncodeTime(ToWord(b, 0), ToWord(b, 1), ToWord(b, 2), ToWord(b, 3), &d))
        BFail(b, QStringLiteral("Invalid argument to time encode"));
      return MakeReal(d.value());
    });
    add("TryEncodeDate", "III&D", 'B', [](Ctx& c, BuiltinCall& b) {
      TDateTime d;
      // On failure the var argument keeps its old value, since SetRef is reached only with a valid
      // date.
      if (!TDateTime::TryEncodeDate(ToWord(b, 0), ToWord(b, 1), ToWord(b, 2), &d)) return MakeBool(false);
      SetRef(c, b, 3, MakeReal(d.value()));
      return MakeBool(true);
    });
    add("TryEncodeTime", "IIII&D", 'B', [](Ctx& c, BuiltinCall& b) {
      TDateTime d;
      if (!TDateTime::TryEncodeTime(ToWord(b, 0), ToWord(b, 1), ToWord(b, 2), ToWord(b, 3), &d))
        return MakeBool(false);
      SetRef(c, b, 4, MakeReal(d.value()));
      return MakeBool(true);
    });
    add("DecodeDate", "D&I&I&I", '-', [](Ctx& c, BuiltinCall& b) {
      int y = 0, m = 0, d = 0;
      const double v = RealArg(b, 0);
      // NaN, infinities and day numbers beyond 3 million are refused before they reach TDateTime,
      // whose parts are plain ints. The var arguments are untouched in that case.
      if (!std::isfinite(v) || std::fabs(v) > 3e6) BFail(b, QStringLiteral("Invalid date"));
      TDateTime(v).DecodeDate(&y, &m, &d);
      SetRef(c, b, 1, MakeInt(y));
      SetRef(c, b, 2, MakeInt(m));
      SetRef(c, b, 3, MakeInt(d));
      return None();
    });
    add("DecodeTime", "D&I&I&I&I", '-', [](Ctx& c, BuiltinCall& b) {
      int h = 0, m = 0, s = 0, ms = 0;
      const double v = RealArg(b, 0);
      if (!std::isfinite(v) || std::fabs(v) > 3e6) BFail(b, QStringLiteral("Invalid date"));
      TDateTime(v).DecodeTime(&h, &m, &s, &ms);
      SetRef(c, b, 1, MakeInt(h));
      SetRef(c, b, 2, MakeInt(m));
      SetRef(c, b, 3, MakeInt(s));
      SetRef(c, b, 4, MakeInt(ms));
      return None();
    });
    add("DayOfWeek", "D", 'I', [](Ctx&, BuiltinCall& b) {
      const double v = RealArg(b, 0);
      if (!std::isfinite(v) || std::fabs(v) > 3e6) BFail(b, QStringLiteral("Invalid date"));
      return MakeInt(TDateTime(v).DayOfWeek());
    });
    add("Date", "", 'D', [](Ctx&, BuiltinCall&) { return MakeReal(TDateTime::Date().value()); });
    add("Time", "", 'D', [](Ctx&, BuiltinCall&) { return MakeReal(TDateTime::Time().value()); });
    add("Now", "", 'D', [](Ctx&, BuiltinCall&) { return MakeReal(TDateTime::Now().value()); });
    add("DateTimeToUnix", "D", 'I', [](Ctx&, BuiltinCall& b) {
      // Day number 25569 maps to 0 and a day is 86400 seconds, so 25570.5 gives 129600. The result
      // is rounded to the nearest second, and no time zone is applied.
      const double secs = std::round((RealArg(b, 0) - 25569.0) * 86400.0);
      if (!std::isfinite(secs) || std::fabs(secs) > 9e18) BFail(b, QStringLiteral("Invalid date"));
      return MakeInt(int64_t(secs));
    });
    add("UnixToDateTime", "I", 'D', [](Ctx&, BuiltinCall& b) { return MakeReal(double(IntArg(b, 0)) / 86400.0 + 25569.0); });
    add("FormatDateTime", "SD", 'S', [](Ctx& c, BuiltinCall& b) {
      const double v = RealArg(b, 1);
      if (!std::isfinite(v) || std::fabs(v) > 3e6) BFail(b, QStringLiteral("Invalid date"));
      return MakeStr(c, TDateTime(v).FormatDateTime(Arg(b, 0)));
    });
    add("MsgBox", "S", '-', [](Ctx& c, BuiltinCall& b) {
      // Counted before the test and even without a handler, so with a limit of 3 the fourth call
      // throws.
      if (++c.messages > c.limits.MaxMessages)
        throw ELimit{QStringLiteral("Message box limit exceeded (%1 boxes)").arg(c.limits.MaxMessages)};
      if (c.message) {
        // The operator's reading time is not the script's.
        const qint64 before = c.timer.elapsed();
        c.message(Arg(b, 0));
        c.pausedMs += c.timer.elapsed() - before;
      }
      return None();
    });
    add("IncDay", "DI", 'D', [](Ctx&, BuiltinCall& b) { return MakeReal(RealArg(b, 0) + double(IntArg(b, 1))); });
    add("IncMonth", "DI", 'D', [](Ctx&, BuiltinCall& b) {
      return MakeReal(MoveMonths(b, RealArg(b, 0), IntArg(b, 1)).value());
    });
    add("IncYear", "DI", 'D', [](Ctx&, BuiltinCall& b) {
      if (std::llabs(IntArg(b, 1)) > 10000) BFail(b, QStringLiteral("Invalid argument to date encode"));
      return MakeReal(MoveMonths(b, RealArg(b, 0), IntArg(b, 1) * 12).value());
    });
    add("MonthsBetween", "DD", 'R', [](Ctx&, BuiltinCall& b) {
      for (int k = 0; k < 2; ++k)
        if (!std::isfinite(RealArg(b, k)) || std::fabs(RealArg(b, k)) > 2.9e6) BFail(b, QStringLiteral("Invalid date"));
      return MakeReal(MonthsBetweenDates(RealArg(b, 0), RealArg(b, 1)));
    });
    add("DaysBetween", "DD", 'I', [](Ctx&, BuiltinCall& b) {
      for (int k = 0; k < 2; ++k)
        if (!std::isfinite(RealArg(b, k)) || std::fabs(RealArg(b, k)) > 1e15) BFail(b, QStringLiteral("Invalid date"));
      // Both end days count: day 10 to day 12 gives 3, and the same day gives 1. An end before the
      // start would give 0 or less and is returned as 0.
      const int64_t days = DayNumber(RealArg(b, 1)) - DayNumber(RealArg(b, 0)) + 1;
      return MakeInt(std::max<int64_t>(days, 0));
    });
    add("StrToDate", "S", 'D', [](Ctx&, BuiltinCall& b) {
      TDateTime d;
      if (!TDateTime::TryStrToDate(Arg(b, 0), &d)) BFail(b, QStringLiteral("'%1' is not a valid date").arg(Arg(b, 0)));
      return MakeReal(d.value());
    });
    add("DateToStr", "D", 'S', [](Ctx& c, BuiltinCall& b) {
      const double v = RealArg(b, 0);
      if (!std::isfinite(v) || std::fabs(v) > 3e6) BFail(b, QStringLiteral("Invalid date"));
      return MakeStr(c, TDateTime(v).FormatDateTime(QStringLiteral("yyyy-MM-dd")));
    });
    return t;
  }();
  return table;
}

}  // namespace wscript
