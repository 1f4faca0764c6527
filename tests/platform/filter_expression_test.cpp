/*
 * Runs filter texts against a small in-memory table and checks which rows match, how faulty text
 * is reported and how deep nesting is handled. Table compiles a filter with its own name lookup,
 * and its matching helper evaluates the result three ways: boxed Variant reads, typed reads with
 * column kinds, and typed reads without them. The three must give the same ids. StoreColumns lays
 * the same values out as raw arrays, so reads in place and the all-rows Select can be held to the
 * same expectations. Expected results are comma-joined F_ID values in row order, so an edit to the
 * table's data affects several tests at once.
 */
#include "platform/filter_expression.h"

#include <gtest/gtest.h>

#include <QStringList>
#include <QStringView>
#include <vector>

namespace {

// Five records of a room/consumption-like list; F_FLOORAUTOID, F_ENDDATETIME,
// F_TURNREMARK ... are null in some of them.
struct Table {
  // Position in this list is the column index used everywhere else: a row's values follow the same
  // order, and the field-access test expects the literal indexes 2, 4 and 5 for F_State, F_AMOUNT
  // and F_SAFEAMOUNT. Insert a column at the end, or those numbers shift.
  QStringList names{"F_ID",         "F_NAME",  "F_State",       "F_FLOORAUTOID", "F_AMOUNT",
                    "F_SAFEAMOUNT", "F_PRICE", "F_OLDPRICE",    "F_ENDDATETIME", "F_TURNREMARK",
                    "F_ISSALE",     "F_RATE",  "F_WORKERSTATE", "F_Remark"};
  std::vector<std::vector<Variant>> rows;

  Table() {
    const Variant null = Variant::Null();
    auto money = [](const char* t) { return Variant(Currency::parse(QString::fromUtf8(t))); };
    auto when = [](const char* t) { return Variant(TDateTime::StrToDateTime(QString::fromUtf8(t))); };
    // Null and empty text are both present on purpose of the expectations: F_Remark is null in row
    // 2 but "" in row 4, and F_TURNREMARK is null in rows 1 and 4 but "" in row 5. Filters such as
    // F_Remark = '' must find row 4 and leave row 2 out.
    rows = {
        {"1", "张三", "空闲", "01", 5, 3, money("12.50"), money("12.5"), null, null, true, 0.5, 1, "VIP88房"},
        {"2", "李四", "使用中", "01", 2, 3, money("8"), money("9"), when("2024-05-01 08:30:00"),
         "原接待单123", false, 1.25, 3, null},
        {"3", "O'Neil", "空闲", "02", 3, 3, money("0"), money("0"), when("2024-05-02"), "换房", true, null, 5,
         "88"},
        {"4", "abc", "已结账", null, null, 0, null, money("1"), when("2024-04-30 23:59:59"), null, null, 2.0,
         2, ""},
        {"5", "ABCdef", "已完成", "03", 10, 20, money("100.0001"), money("100"), null, "", false, -1.5, 4,
         "备注"},
    };
  }

  // Ignores letter case, so F_STATE finds F_State at index 2. The -1 for an unknown name is what
  // makes compilation fail with "Field '...' not found".
  int indexOf(const QString& name) const {
    for (int i = 0; i < names.size(); ++i)
      if (names[i].compare(name, Qt::CaseInsensitive) == 0) return i;
    return -1;
  }

  // A column's kind, from its values' type (one per column here).
  TFilterExpression::TKind kindOf(int column) const {
    using K = TFilterExpression::TKind;
    // The first row holding a listed type decides. A null reaches the default branch, whose
    // continue moves on to the next row: F_ENDDATETIME is null in row 1 and gets its kind from row
    // 2. A column without such a value ends as Other.
    for (const auto& row : rows) switch (row[size_t(column)].type()) {
        case TVarType::String: return K::Text;
        case TVarType::Integer: return K::Integer;
        case TVarType::Int64: return K::Largeint;
        case TVarType::Boolean: return K::Boolean;
        case TVarType::Currency: return K::Money;
        case TVarType::Double: return K::Double;
        case TVarType::DateTime: return K::DateTime;
        default: continue;
      }
    return K::Other;
  }

  // Compiles without column kinds; the expression learns a field's index but not its type.
  // compileTyped passes kindOf as well, and both forms are expected to match the same rows.
  TFilterExpression compile(const QString& text, TFilterOptions options = {}) const {
    return TFilterExpression::Compile(
        text, [this](const QString& n) { return indexOf(n); }, options);
  }
  TFilterExpression compileTyped(const QString& text, TFilterOptions options = {}) const {
    return TFilterExpression::Compile(
        text, [this](const QString& n) { return indexOf(n); }, options, [this](int i) { return kindOf(i); });
  }

  // A row read in its columns' kinds, as a dataset's store gives it.
  class TypedRow final : public TFilterExpression::TRow {
   public:
    // Keeps references to both arguments, so the row and its texts must outlive this object. The
    // texts vector runs parallel to the row, one entry per column.
    TypedRow(const std::vector<Variant>& aRow, const std::vector<QString>& aTexts) : FRow(aRow), FTexts(aTexts) {}
    // A false return means null and leaves the output untouched. The view points into FTexts
    // without copying. A non-null cell that is not a string still returns true, with an empty
    // view, because its entry in FTexts is blank; this read therefore suits text columns.
    bool Text(int i, QStringView& oText) const override {
      if (FRow[size_t(i)].isEmptyOrNull()) return false;
      oText = FTexts[size_t(i)];
      return true;
    }
    bool Int(int i, int64_t& oValue) const override {
      const Variant& v = FRow[size_t(i)];
      if (v.isEmptyOrNull()) return false;
      // Booleans become 1 or 0 and money its raw integer in ten-thousandths, so 12.50 is read as
      // 125000. An integer constant compared with a money column has to be on that same scale.
      oValue = v.type() == TVarType::Boolean ? (v.toBool() ? 1 : 0)
               : v.type() == TVarType::Currency ? v.toCurrency().raw()
                                                 : v.toInt64();
      return true;
    }
    bool Double(int i, double& oValue) const override {
      const Variant& v = FRow[size_t(i)];
      if (v.isEmptyOrNull()) return false;
      // A date is handed over as its plain double value, which lets a date column be compared with
      // a number, as in F_ENDDATETIME > 45000.
      oValue = v.type() == TVarType::DateTime ? v.toDateTime().value() : v.toDouble();
      return true;
    }
    // Returns the boxed value, null included, so there is no separate null flag as in the typed
    // reads.
    Variant Value(int i) const override { return FRow[size_t(i)]; }

   private:
    const std::vector<Variant>& FRow;
    const std::vector<QString>& FTexts;
  };

  // Ids of the matching rows, comma-joined. The typed reads, with and
  // without the columns' kinds, must match the same rows.
  QString matching(const TFilterExpression& e) const {
    // Recompiles from the expression's own text and options, so the typed twin differs from the
    // argument just in knowing the column kinds.
    const TFilterExpression typed = compileTyped(e.text(), e.options());
    QStringList ids, typedIds, untypedIds;
    for (const auto& row : rows) {
      std::vector<QString> texts;
      // Built before the TypedRow that refers to it and kept for the whole iteration. Non-string
      // cells get a blank entry to keep the indexes aligned.
      for (const Variant& v : row) texts.push_back(v.type() == TVarType::String ? v.toString() : QString());
      const TypedRow typedRow(row, texts);
      if (e.Matches([&row](int i) { return row.at(i); })) ids << row[0].toString();
      if (typed.Matches(typedRow)) typedIds << row[0].toString();
      if (e.Matches(typedRow)) untypedIds << row[0].toString();
    }
    // These expectations do not stop the test, so a disagreement between read paths is reported
    // with the filter text and the Variant result is still returned for the caller's own
    // comparison.
    EXPECT_EQ(typedIds, ids) << e.text().toStdString();
    EXPECT_EQ(untypedIds, ids) << e.text().toStdString();
    return ids.join(QLatin1Char(','));
  }
};

struct MatchCase {
  const char* filter;
  // Expected F_ID values in row order, "" for no match. The value "!" marks a filter whose
  // compilation must throw EFilterError.
  const char* ids;
};

TEST(FilterExpression, MatchesTheFormsTheSystemWrites) {
  // Two rules are easy to break here. "and" binds tighter than "or": the unparenthesised F_STATE
  // case with floor '02' gives 1,3, as row 2 is on floor '01' and fails the "and" part. Null
  // handling differs by form: F_FLOORAUTOID <> '01' gives 3,5 and drops row 4, whose floor is
  // null, while "not ... = '01'" and "not in ('01')" invert a false result and so include row 4.
  const MatchCase cases[] = {
      {"", "1,2,3,4,5"},
      {"   ", "1,2,3,4,5"},
      {"1=1", "1,2,3,4,5"},
      {"1=0", ""},
      // equality, and/or, precedence, parentheses, letter case of names and keywords
      {"F_State='空闲' and F_FLOORAUTOID='01'", "1"},
      {"F_State = '空闲' or F_State='已结账'", "1,3,4"},
      {"F_STATE = '空闲' or F_STATE = '使用中' and F_FLOORAUTOID = '02'", "1,3"},
      {"(F_STATE = '空闲' or F_STATE = '使用中') and F_FLOORAUTOID = '01'", "1,2"},
      {"f_state = '空闲' AND f_floorautoid = '02'", "3"},
      {"[F_NAME] = 'abc'", "4"},
      {"F_IsStop = 0 and(F_ShopID='1')", "!"},  // unknown field: see the error table
      {"F_NAME = 'O''Neil'", "3"},
      {"F_Remark = ''", "4"},
      {"F_ID = 2", "2"},
      // like
      {"F_Name like '%张%'", "1"},
      {"F_NAME like 'ab%'", "4"},
      {"F_NAME like 'A_C%'", "5"},
      {"F_NAME like '%c'", "4"},
      {"F_NAME like 'abc'", "4"},
      {"F_NAME like '%'", "1,2,3,4,5"},
      {"F_NAME like '_'", ""},
      {"F_NAME like '%B%e%'", "5"},
      {"F_NAME like '%a%b%'", "4"},
      {"F_NAME not like '%a%'", "1,2,3,5"},
      {"F_Remark like '%88%'", "1,3"},
      {" F_STATE in  ('空闲','已结账') and (F_Remark like '%88%')", "1,3"},
      {"F_ID = '2' AND  NOT (F_TURNREMARK LIKE '原接待单%')", ""},
      {"NOT (F_TURNREMARK LIKE '原接待单%')", "1,3,4,5"},
      {"F_AMOUNT like '1%'", "5"},
      // partial compare with a trailing '*'
      {"F_NAME = 'AB*'", "5"},
      {"F_NAME <> 'AB*'", "1,2,3,4"},
      {"'AB*' = F_NAME", "5"},
      // in
      {"F_FLOORAUTOID in ('01','03')", "1,2,5"},
      {"not F_FLOORAUTOID in('01')", "3,4,5"},
      {"F_FLOORAUTOID not in ('01')", "3,4,5"},
      {"F_WORKERSTATE IN (1,2,5)", "1,3,4"},
      {"F_WORKERSTATE in (3,4) and F_ID = '2'", "2"},
      {"NOT F_ID IN('1','2','3') AND F_STATE <> '已完成'", "4"},
      {"F_ID in ()", ""},
      {"not F_ID in ()", "1,2,3,4,5"},
      {"F_AMOUNT in ('')", ""},
      // null tests; comparisons with null are false, not inverts
      {"F_ENDDATETIME is null", "1,5"},
      {"F_ENDDATETIME IS NOT NULL", "2,3,4"},
      {"NOT F_ENDDATETIME IS NULL AND F_TURNREMARK IS NULL", "4"},
      {"F_ENDDATETIME = null", "1,5"},
      {"F_ENDDATETIME <> NULL", "2,3,4"},
      {"F_FLOORAUTOID <> '01'", "3,5"},
      {"not F_FLOORAUTOID = '01'", "3,4,5"},
      {"(F_ENDDATETIME is null or F_ENDDATETIME <= '2024-05-01 08:30') and F_ID <> '5'", "1,2,4"},
      // dates written as text
      {"F_ENDDATETIME > '2024-05-01 08:00:00'", "2,3"},
      {"F_ENDDATETIME >= '2024-05-01'", "2,3"},
      {"F_ENDDATETIME < '2024-05-01'", "4"},
      {"F_ENDDATETIME = '2024-05-02'", "3"},
      {"F_ENDDATETIME > 'tomorrow'", ""},
      // numbers, money, booleans, field against field
      {"F_AMOUNT > F_SAFEAMOUNT", "1"},
      {"F_AMOUNT >= F_SAFEAMOUNT", "1,3"},
      {"F_OLDPRICE <> F_PRICE", "2,5"},
      {"F_AMOUNT < F_RATE", ""},
      {"F_SAFEAMOUNT > F_RATE", "1,2,5"},
      {"F_PRICE = 12.5", "1"},
      {"F_PRICE > 100", "5"},
      {"F_PRICE = '8'", "2"},
      {"F_RATE < 0", "5"},
      {"F_RATE = -1.5", "5"},
      {"F_RATE <= 1.25", "1,2,5"},
      {"F_AMOUNT = '5'", "1"},
      {"F_AMOUNT = 5.0", "1"},
      {"F_AMOUNT = 'x'", ""},
      {"F_WORKERSTATE <> 4 and F_AMOUNT > 0", "1,2,3"},
      {"F_ISSALE = 1", "1,3"},
      {"F_ISSALE = 'False'", "2,5"},
      {"F_ISSALE <> 0", "1,3"},
      {"F_ID = F_WORKERSTATE", "1"},
  };
  const Table t;
  for (const MatchCase& c : cases) {
    const QString filter = QString::fromUtf8(c.filter);
    if (QLatin1String(c.ids) == QLatin1String("!")) {
      EXPECT_THROW(t.compile(filter), EFilterError) << c.filter;
      continue;
    }
    // A filter that fails to compile or evaluate is recorded as a failure of its own case, and the
    // loop goes on with the remaining ones.
    try {
      EXPECT_EQ(t.matching(t.compile(filter)), QString::fromUtf8(c.ids)) << c.filter;
    } catch (const std::exception& e) {
      ADD_FAILURE() << c.filter << ": " << e.what();
    }
  }
}

// Filters compiled with options and the rows they match.
struct OptionCase {
  const char* filter;
  TFilterOptions options;
  const char* ids;
};

// Taking the array by reference keeps its length N, which the range loop needs; as a pointer the
// size would be lost. Unlike the first test, exceptions are not caught per case, so a filter that
// throws ends the calling test there.
template <size_t N>
void ExpectMatches(const OptionCase (&cases)[N]) {
  const Table t;
  for (const OptionCase& c : cases)
    EXPECT_EQ(t.matching(t.compile(QString::fromUtf8(c.filter), c.options)), QString::fromUtf8(c.ids))
        << c.filter << " options " << c.options.toInt();
}

TEST(FilterExpression, CaseAndPartialCompareFollowTheOptions) {
  // Text order without options follows code units: 'A' is 0x41, 'B' 0x42 and 'a' 0x61, so F_NAME <
  // 'B' finds ABCdef but not abc. Ignoring case brings abc in. The trailing '*' is a wildcard for
  // '=' alone: with foNoPartialCompare, or inside like, it is an ordinary character and 'AB*'
  // finds nothing.
  const OptionCase cases[] = {
      {"F_NAME = 'ABC'", {}, ""},
      {"F_NAME = 'ABC'", foCaseInsensitive, "4"},
      {"F_NAME like 'abc%'", {}, "4"},
      {"F_NAME like 'abc%'", foCaseInsensitive, "4,5"},
      {"F_NAME like '%C_E%'", foCaseInsensitive, "5"},
      {"F_NAME < 'B'", {}, "5"},
      {"F_NAME < 'B'", foCaseInsensitive, "4,5"},
      {"F_NAME in ('ABC', 'o''neil')", foCaseInsensitive, "3,4"},
      {"F_NAME = 'ab*'", foCaseInsensitive, "4,5"},
      {"F_NAME = 'AB*'", foNoPartialCompare, ""},
      {"F_NAME like 'AB*'", {}, ""},
  };
  ExpectMatches(cases);
}

TEST(FilterExpression, TypedReadsCompareAsTheVariantPath) {
  // Each kind against constants of every reading, nulls, the constant
  // first, text order code unit by code unit or without letter case.
  const OptionCase cases[] = {
      {"F_PRICE = '12.50'", {}, "1"},
      {"F_PRICE > 100", {}, "5"},
      {"F_PRICE >= 100.0001", {}, "5"},
      {"F_PRICE < 100.00005", {}, "1,2,3"},
      {"F_PRICE <> 'x'", {}, ""},
      {"12.5 = F_PRICE", {}, "1"},
      {"F_PRICE in (0, 8, '100.0001')", {}, "2,3,5"},
      {"not F_PRICE in (0)", {}, "1,2,4,5"},
      {"F_ENDDATETIME = '2024-05-02 00:00:00'", {}, "3"},
      {"'2024-05-01' < F_ENDDATETIME", {}, "2,3"},
      {"F_ENDDATETIME > 45000", {}, "2,3,4"},
      {"F_ENDDATETIME <> 'x'", {}, ""},
      {"F_ENDDATETIME in ('2024-04-30 23:59:59', '2024-05-02')", {}, "3,4"},
      {"F_AMOUNT > 2.5", {}, "1,3,5"},
      {"F_AMOUNT <= '3'", {}, "2,3"},
      {"F_AMOUNT in (2, '10', 'x')", {}, "2,5"},
      {"-2 > F_RATE", {}, ""},
      {"F_RATE > '0.5'", {}, "2,4"},
      {"F_RATE in (2)", {}, "4"},
      {"F_ISSALE = 'true'", {}, "1,3"},
      {"F_ISSALE = 'x'", {}, ""},
      {"F_ISSALE in (0)", {}, "2,5"},
      {"F_NAME > 'O'", {}, "1,2,3,4"},
      {"F_NAME > 'O'", foCaseInsensitive, "1,2,3"},
      {"F_NAME >= 'ab'", {}, "1,2,4"},
      {"F_State < '空闲'", {}, "2,4,5"},
      {"'abc' = F_NAME", foCaseInsensitive, "4"},
      {"F_NAME = 'aBC*'", foCaseInsensitive, "4,5"},
      {"F_Remark = '*'", {}, "1,3,4,5"},
      {"F_Remark in ('', '88')", {}, "3,4"},
      {"F_Remark like '%'", {}, "1,3,4,5"},
      {"F_Remark not like '8%'", {}, "1,2,4,5"},
      {"F_NAME like F_Remark", {}, ""},
      {"F_ID in (F_WORKERSTATE, '3')", {}, "1,3"},
      {"F_AMOUNT like '%0'", {}, "5"},
      {"F_FLOORAUTOID is null or F_RATE is null", {}, "3,4"},
      {"F_PRICE = null or F_ISSALE = null", {}, "4"},
  };
  ExpectMatches(cases);
}

// The table's values as a dataset's store lays them out: a null bit per
// row, numbers unboxed (money in ten-thousandths), texts in one buffer.
struct StoreColumns {
  // One 64-bit word per column, with bit r set when row r is null. F_ENDDATETIME is null in rows 1
  // and 5, so bits 0 and 4 are set and its word is 17.
  std::vector<std::vector<uint64_t>> nulls;
  std::vector<std::vector<int64_t>> ints;
  std::vector<std::vector<double>> dbls;
  // Offset and length of a text within its column's pool, counted in UTF-16 units. F_FLOORAUTOID
  // gives {0,2}, {2,2}, {4,2}, {6,0}, {6,2}; the fourth is the null row, told apart from real
  // empty text by its null bit.
  std::vector<std::vector<TFilterExpression::TTextRef>> refs;
  std::vector<std::vector<char16_t>> pools;
  // Raw pointers into the vectors above. They are valid while this object lives and its vectors
  // stay unchanged; a copied StoreColumns would still point into the original.
  std::vector<TFilterExpression::TColumn> columns;

  explicit StoreColumns(const Table& t) {
    using K = TFilterExpression::TKind;
    const size_t n = size_t(t.names.size());
    nulls.resize(n);
    ints.resize(n);
    dbls.resize(n);
    refs.resize(n);
    pools.resize(n);
    for (size_t c = 0; c < n; ++c) {
      const K kind = t.kindOf(int(c));
      // A single word covers 64 rows. A larger table would need more words here and a word index
      // in the shift below.
      nulls[c].assign(1, 0);
      for (size_t r = 0; r < t.rows.size(); ++r) {
        const Variant& v = t.rows[r][c];
        if (v.isEmptyOrNull()) nulls[c][0] |= uint64_t(1) << r;
        const QString text = kind == K::Text && !v.isEmptyOrNull() ? v.toString() : QString();
        // The offset is the pool's size before this text is appended, so this line has to come
        // before the insert.
        refs[c].push_back({uint32_t(pools[c].size()), uint32_t(text.size())});
        pools[c].insert(pools[c].end(), text.utf16(), text.utf16() + text.size());
        // A value is pushed for each row in both number arrays, with 0 standing in for nulls and
        // for kinds the array does not carry. That keeps position r equal to the row number.
        ints[c].push_back(v.isEmptyOrNull()                   ? 0
                          : kind == K::Money                  ? v.toCurrency().raw()
                          : kind == K::Boolean                ? (v.toBool() ? 1 : 0)
                          : kind == K::Integer || kind == K::Largeint ? v.toInt64()
                                                              : 0);
        dbls[c].push_back(v.isEmptyOrNull()       ? 0
                          : kind == K::DateTime   ? v.toDateTime().value()
                          : kind == K::Double     ? v.toDouble()
                                                  : 0);
      }
      // Pointers are taken after the row loop because push_back and insert may reallocate the
      // buffers while they grow. A column of kind Other gets no null bits at all; with the table's
      // present data no column is of that kind.
      columns.push_back({kind == K::Other ? nullptr : nulls[c].data(), ints[c].data(), dbls[c].data(), refs[c].data(),
                         pools[c].data()});
    }
  }
};

TEST(FilterExpression, ColumnReadsAndSelectMatchAsTheVariantPath) {
  // Filters of every kind over the columns read in place, one row at a time
  // and (for a conjunction of field-constant tests) over all rows at once.
  struct ColumnCase {
    const char* filter;
    TFilterOptions options;
    const char* ids;
    // Expected return value of Select. In the cases below it is true for "and" chains of plain
    // field-constant tests, and false where there is an "or", a leading "not", a field compared
    // with a field, a date test, case-insensitive or partial text, a fraction against an integer
    // column, or an unreadable constant.
    bool selects;  // decided over all rows at once
  };
  // First case traced: F_AMOUNT > 2 keeps rows 1, 3 and 5 (row 4 is null), F_PRICE < 100 drops row
  // 5 at 100.0001, and the name test drops row 1, leaving 3.
  const ColumnCase cases[] = {
      {"F_AMOUNT > 2 and F_PRICE < 100 and F_NAME <> '张三'", {}, "3", true},
      {"F_WORKERSTATE >= 3 and F_State in ('空闲', '已完成')", {}, "3,5", true},
      {"not F_FLOORAUTOID in ('01') and F_ISSALE = 0", {}, "5", false},
      {"F_FLOORAUTOID not in ('01', '02')", {}, "4,5", true},
      {"F_ISSALE = 'true'", {}, "1,3", true},
      {"F_ISSALE <> 0 and F_RATE <= 0.5", {}, "1", true},
      {"F_RATE > -2 and F_RATE < 1.5", {}, "1,2,5", true},
      {"F_PRICE = '12.50' and 12.5 = F_OLDPRICE", {}, "1", true},
      {"3 < F_AMOUNT", {}, "1,5", true},
      {"F_AMOUNT > 2.5", {}, "1,3,5", false},
      {"F_NAME >= 'ab' and F_NAME < 'zz'", {}, "4", true},
      {"F_NAME = 'abc'", foCaseInsensitive, "4", false},
      {"F_NAME = 'AB*'", {}, "5", false},
      {"F_State = '空闲' and F_ENDDATETIME > '2024-05-01'", {}, "3", false},
      {"F_Remark = '' or F_TURNREMARK = ''", {}, "4,5", false},
      {"F_ID in (F_WORKERSTATE, '3')", {}, "1,3", false},
      {"F_AMOUNT = F_SAFEAMOUNT and F_AMOUNT > 0", {}, "3", false},
      {"F_PRICE <> 'x' and F_AMOUNT > 0", {}, "", false},
  };
  const Table t;
  const StoreColumns store(t);
  // Row numbers 0 to 4 in table order. Since entry r equals r, a position in the result of Select
  // can be used directly as a row index below.
  std::vector<int32_t> all;
  for (size_t r = 0; r < t.rows.size(); ++r) all.push_back(int32_t(r));
  for (const ColumnCase& c : cases) {
    const QString filter = QString::fromUtf8(c.filter);
    const TFilterExpression e = t.compileTyped(filter, c.options);
    // Checks the expected ids on the Variant and typed paths first, so a wrong expectation shows
    // up apart from a fault in the column reads.
    EXPECT_EQ(t.matching(t.compile(filter, c.options)), QString::fromUtf8(c.ids)) << c.filter;
    QStringList rowIds, selectIds;
    for (size_t r = 0; r < t.rows.size(); ++r) {
      std::vector<QString> texts;
      for (const Variant& v : t.rows[r]) texts.push_back(v.type() == TVarType::String ? v.toString() : QString());
      Table::TypedRow row(t.rows[r], texts);
      // Setting columns and index lets the expression read this row's cells from the store's
      // arrays. The index must agree with the row passed to the constructor, as the virtual reads
      // remain available on the same object.
      row.columns = store.columns.data();
      row.index = int32_t(r);
      if (e.Matches(row)) rowIds << t.rows[r][0].toString();
    }
    std::vector<uint8_t> keep;
    EXPECT_EQ(e.Select(store.columns.data(), all.data(), all.size(), keep), c.selects) << c.filter;
    // keep is examined just when Select reports that it decided the filter; otherwise its content
    // is given no meaning here and the row-by-row result stands alone.
    if (c.selects) {
      for (size_t r = 0; r < keep.size(); ++r)
        if (keep[r]) selectIds << t.rows[r][0].toString();
      EXPECT_EQ(selectIds.join(u','), QString::fromUtf8(c.ids)) << c.filter;
    }
    EXPECT_EQ(rowIds.join(u','), QString::fromUtf8(c.ids)) << c.filter;
  }
}

TEST(FilterExpression, MalformedTextNamesReasonAndPosition) {
  const struct {
    const char* filter;
    // Counted from 1. When the text ends too early the position is one past its length, as 7 for
    // the six characters of F_NAME. An unterminated string is reported at its opening quote and an
    // unclosed field name at its bracket, while a misplaced null is reported at the operator
    // before it.
    int position;
    const char* reason;
  } cases[] = {
      {"F_NAME = 'abc", 10, "Unterminated string constant"},
      {"F_NAME = ", 10, "Expression expected but nothing found"},
      {"F_X = 1", 1, "Field 'F_X' not found"},
      {"F_IsStop = 0 and(F_ShopID='1')", 1, "Field 'F_IsStop' not found"},
      {"F_NAME = 'a' and [F_Y] = 1", 18, "Field 'F_Y' not found"},
      {"F_NAME = 'a' and", 17, "Expression expected but nothing found"},
      {"(F_NAME = 'a'", 14, "')' expected but nothing found"},
      {"F_NAME = 'a')", 13, "Filter expression incorrectly terminated"},
      {"F_NAME = 'a' F_ID = '1'", 14, "Filter expression incorrectly terminated"},
      {"F_NAME 'a'", 8, "Operator expected but 'a' found"},
      {"F_NAME", 7, "Operator expected but nothing found"},
      {"F_ID in ('1' '2')", 14, "')' or ',' expected but '2' found"},
      {"F_ID in ('1',)", 14, "Expression expected but ) found"},
      {"F_ID in '1'", 9, "'(' expected but '1' found"},
      {"F_NAME = 'a' # 1", 14, "Invalid filter expression character: '#'"},
      {"F_NAME == 'a'", 9, "Expression expected but = found"},
      {"[F_NAME = 'a'", 1, "Unterminated field name"},
      {"F_AMOUNT > null", 10, "NULL only allowed with '=' and '<>'"},
      {"F_ID is 'x'", 9, "NULL expected but 'x' found"},
      {"F_ID not = 'x'", 10, "LIKE or IN expected but = found"},
      {"F_AMOUNT = 12abc", 12, "Invalid number '12abc'"},
      {"and F_ID = 1", 1, "Expression expected but and found"},
      {"F_AMOUNT = - 'a'", 14, "Number expected but 'a' found"},
      {"not", 4, "Expression expected but nothing found"},
      {"F_ID = '1' or or F_ID = '2'", 15, "Expression expected but or found"},
  };
  const Table t;
  for (const auto& c : cases) {
    const QString filter = QString::fromUtf8(c.filter);
    try {
      // Reaching the line after this means the faulty text was accepted, which is recorded as a
      // failure without stopping the loop.
      t.compile(filter);
      ADD_FAILURE() << c.filter << ": no error";
    } catch (const EFilterError& e) {
      EXPECT_EQ(e.reason(), QString::fromUtf8(c.reason)) << c.filter;
      EXPECT_EQ(e.position(), c.position) << c.filter;
      // The message must contain the whole filter text; its exact layout is pinned by the next
      // test.
      EXPECT_NE(QString::fromStdString(e.what()).indexOf(filter), -1) << e.what();
    }
  }
}

TEST(FilterExpression, ErrorTextShowsPositionAndFilter) {
  const Table t;
  try {
    t.compile(QStringLiteral("F_NAME = 'ab"));
    FAIL();
  } catch (const EFilterError& e) {
    // Pins the complete message: reason, position, then the filter as given. F_NAME, a space, '='
    // and another space fill positions 1 to 9, so the quote is at 10.
    EXPECT_STREQ(e.what(), "Unterminated string constant at position 10 of filter: F_NAME = 'ab");
  }
}

TEST(FilterExpression, DeepNestingIsRefusedNotOverflowed) {
  const Table t;
  // Fifty levels must be accepted and 5000 refused with EFilterError, so a nesting limit may be
  // moved between those two without touching this test. The depth check has to act during
  // compilation, before recursion exhausts the stack.
  const QString ok =
      QString(50, QLatin1Char('(')) + QStringLiteral("F_ID = '1'") + QString(50, QLatin1Char(')'));
  EXPECT_EQ(t.matching(t.compile(ok)), QStringLiteral("1"));
  const QString deep =
      QString(5000, QLatin1Char('(')) + QStringLiteral("1=1") + QString(5000, QLatin1Char(')'));
  EXPECT_THROW(t.compile(deep), EFilterError);
  // A run of "not" nests just as parentheses do, each one applying to the expression after it, so
  // it needs the same limit.
  QString nots;
  for (int i = 0; i < 5000; ++i) nots += QStringLiteral("not ");
  EXPECT_THROW(t.compile(nots + QStringLiteral("1=1")), EFilterError);
  // Long chains of one operator are not nesting.
  QStringList terms;
  // Odd i gives '3' and even i gives '9', 2000 terms each. Joined with "or" they find row 3, as
  // there is no row 9; joined with "and" they find nothing, since one id cannot equal both.
  // matching also evaluates these chains, so their length must not be a problem at run time
  // either.
  for (int i = 0; i < 4000; ++i) terms << QStringLiteral("F_ID = '%1'").arg(i % 2 ? 3 : 9);
  EXPECT_EQ(t.matching(t.compile(terms.join(QStringLiteral(" or ")))), QStringLiteral("3"));
  EXPECT_EQ(t.matching(t.compile(terms.join(QStringLiteral(" and ")))), QString());
}

TEST(FilterExpression, FieldNamesResolveOnceAndCopiesShareTheCompiledForm) {
  const Table t;
  int lookups = 0;
  const TFilterExpression e = TFilterExpression::Compile(
      QStringLiteral("F_State = '空闲' and (F_AMOUNT > F_SAFEAMOUNT or F_State = '使用中')"),
      [&](const QString& n) {
        ++lookups;
        return t.indexOf(n);
      },
      foCaseInsensitive);
  // One lookup per field occurrence in the text: F_State counts twice, plus F_AMOUNT and
  // F_SAFEAMOUNT. The same count after copying and matching shows that neither step resolves names
  // again.
  EXPECT_EQ(lookups, 4);
  std::vector<int> asked;
  const TFilterExpression copy = e;
  EXPECT_TRUE(copy.Matches([&](int i) {
    asked.push_back(i);
    return t.rows[0].at(i);
  }));
  EXPECT_EQ(lookups, 4);
  // Only the fields the expression needs, stopping at the first true "or" branch.
  EXPECT_EQ(asked, (std::vector<int>{2, 4, 5}));
  EXPECT_EQ(copy.text(), e.text());
  EXPECT_EQ(copy.options(), TFilterOptions(foCaseInsensitive));
  // A default-constructed expression counts as empty and accepts a row, in line with the blank
  // filters in the first test.
  EXPECT_TRUE(TFilterExpression().isEmpty());
  EXPECT_TRUE(TFilterExpression().Matches([](int) { return Variant(); }));
}

}  // namespace
