// Filter expressions of client datasets: the text of a dataset's Filter
// property, parsed once and evaluated per record.
//
// Syntax (keywords in any letter case):
//   comparisons  F_STATE = '空闲'   F_AMOUNT > F_SAFEAMOUNT   1=1
//                = <> < > <= >=
//   logic        and, or, not, parentheses; not binds to the comparison
//                after it ("not F_ID in ('a')" is "not (F_ID in ('a'))")
//   like         F_NAME like '%张%'   ('%' any run of characters, '_' one)
//   in           F_WORKERSTATE in (1,2,5)   not F_ID in ('男','女')
//   null tests   F_X is null, F_X is not null, F_X = null, F_X <> null
//   operands     field names bare (F_NAME, letter case as the dataset's
//                field lookup decides) or in brackets ([F_NAME]); texts in
//                single quotes with doubled quotes inside ('O''Neil');
//                numbers (12, -3, 1.5)
//
// Values compare in the kind of the field: a quoted text against a date
// field is read as a date and time ('2024-05-01 08:00:00'), against a
// number field as a number; a text that does not convert makes the
// comparison false. Texts compare code unit by code unit, case-sensitive
// unless foCaseInsensitive is set (like too). Without foNoPartialCompare a
// quoted text ending in '*' compares only the field's leading characters
// (F_NAME = 'AB*' matches every name beginning AB). Any comparison, like or
// in with a null operand is false; not inverts it (so "not F_X in ('a')"
// holds for a null F_X).
//
// A compiled expression is immutable: copies share it, and Matches may run
// on several threads at once.
//
// Compiled with the fields' kinds, an expression also reads a record through
// TRow in the fields' own types: a field against a constant compares the
// stored value with the constant's reading in that kind, made at compile
// time, with the same results as the Variant path.
#pragma once
#include <QFlags>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

#include "platform/variant.h"

enum TFilterOption : unsigned {
  foCaseInsensitive = 0x1,
  foNoPartialCompare = 0x2,
};
Q_DECLARE_FLAGS(TFilterOptions, TFilterOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TFilterOptions)

// Raised by TFilterExpression::Compile on malformed text or an unknown
// field. what() reads for example
// "Unterminated string constant at position 10 of filter: F_NAME = 'ab".
class EFilterError : public std::runtime_error {
 public:
  EFilterError(const QString& reason, int position, const QString& text);
  // The reason alone ("Field 'F_X' not found").
  const QString& reason() const { return FReason; }
  // 1-based position in the filter text of the token at fault.
  int position() const { return FPosition; }

 private:
  QString FReason;
  int FPosition;
};

class TFilterExpression {
 public:
  // Answers the field index for a name, or -1 when the dataset has no such
  // field.
  using FieldIndexFn = std::function<int(const QString& name)>;
  // Answers the current record's value of a field index given by FieldIndexFn.
  using FieldValueFn = std::function<Variant(int fieldIndex)>;

  // How a field's values are stored, for the typed reads of TRow. Other:
  // read only through TRow::Value.
  enum class TKind : uint8_t { Other, Text, Integer, Largeint, Boolean, Money, Double, DateTime };
  using FieldKindFn = std::function<TKind(int fieldIndex)>;

  // A record read in its fields' kinds. The typed reads answer false for
  // a null field and are asked only of fields of their kinds: Text for
  // Text, Int for Integer, Largeint, Boolean (0 or 1) and Money
  // (ten-thousandths), Double for Double and DateTime. Value answers any
  // field as the FieldValueFn of Matches would (an Integer as a 32-bit
  // Variant).
  //
  // A row may also lay some fields open as arrays (`columns`, by field
  // index, `index` the row's place in them): a field whose column has
  // `nulls` is read there without a call, the others through the calls.
  struct TTextRef {
    uint32_t off = 0;
    uint32_t len = 0;
  };
  struct TColumn {
    const uint64_t* nulls = nullptr;  // a bit per row, set: null
    const int64_t* ints = nullptr;    // Integer, Largeint, Boolean, Money
    const double* dbls = nullptr;     // Double, DateTime
    const TTextRef* refs = nullptr;   // Text: each row's run of pool
    const char16_t* pool = nullptr;
  };
  class TRow {
   public:
    virtual bool Text(int fieldIndex, QStringView& oText) const = 0;
    virtual bool Int(int fieldIndex, int64_t& oValue) const = 0;
    virtual bool Double(int fieldIndex, double& oValue) const = 0;
    virtual Variant Value(int fieldIndex) const = 0;

    const TColumn* columns = nullptr;
    int32_t index = 0;

   protected:
    ~TRow() = default;
  };

  // The empty expression: matches every record.
  TFilterExpression();
  ~TFilterExpression();
  TFilterExpression(const TFilterExpression&);
  TFilterExpression& operator=(const TFilterExpression&);
  TFilterExpression(TFilterExpression&&) noexcept;
  TFilterExpression& operator=(TFilterExpression&&) noexcept;

  // Parses the text and resolves every field name once. A text of blanks
  // only gives the empty expression. Raises EFilterError.
  static TFilterExpression Compile(const QString& text, const FieldIndexFn& fieldIndex,
                                   TFilterOptions options = {});
  // The same, with each field's kind for Matches(const TRow&).
  static TFilterExpression Compile(const QString& text, const FieldIndexFn& fieldIndex, TFilterOptions options,
                                   const FieldKindFn& fieldKind);

  bool isEmpty() const { return !FProgram; }
  const QString& text() const;
  TFilterOptions options() const;

  // Whether the record whose values `value` gives passes the filter. Asks
  // only for the fields the expression needs.
  bool Matches(const FieldValueFn& value) const;
  // The same over a record read in its fields' kinds (the kinds given to
  // Compile; without them every field is read through Value).
  bool Matches(const TRow& row) const;

  // The same over many rows whose every tested field lies in `columns`:
  // oKeep[i] tells whether row aRows[i] passes. False, with oKeep left,
  // when the expression needs a row's calls (then Matches decides).
  bool Select(const TColumn* columns, const int32_t* aRows, size_t aCount, std::vector<uint8_t>& oKeep) const;

  // "field = 'text'" standing alone or as one of the conditions joined by
  // and at the top: every record that matches has that text in the field
  // (when the field holds texts). Answers the first such condition, or
  // false; never with foCaseInsensitive or a partial text.
  bool TextEquality(int* fieldIndex, QString* text) const;

  struct Program;

 private:
  explicit TFilterExpression(std::shared_ptr<const Program> program);
  std::shared_ptr<const Program> FProgram;
};
