// The rows of a client dataset and its clones, column by column: numbers,
// money and dates unboxed, texts in one UTF-16 buffer per column, a null
// bit per value. Slots hold rows and the original values of changed rows.
#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/data_packet.h"
#include "platform/filter_expression.h"
#include "platform/packet_codec.h"

class TClientDataSet;

class TRecordStore {
 public:
  using TextRef = TFilterExpression::TTextRef;
  struct Column {
    TPacketField meta;
    packet_codec::Storage storage = packet_codec::Storage::Text;
    std::vector<int64_t> ints;  // Int and Money
    std::vector<double> dbls;
    std::vector<TextRef> refs;
    std::vector<char16_t> pool;
    size_t garbage = 0;
    std::vector<QByteArray> blobs;
    std::vector<uint64_t> nulls;  // bit set: null
  };

  std::vector<Column> cols;
  std::vector<size_t> colNameHashes;  // FoldedNameHash of each column's name
  int32_t slotCount = 0;
  // Slots every column holds (null, zero), slotCount of them in use: a new
  // slot at the end takes one without touching the columns.
  int32_t slotRoom = 0;
  std::vector<uint8_t> status;    // TUpdateStatus of a row slot
  std::vector<int32_t> original;  // slot of a changed row's original values, -1
  std::vector<uint32_t> serial;   // changes when a slot is reused
  std::vector<int32_t> freeSlots;
  std::vector<int32_t> order;  // row count in dataset order, deleted rows included
  int changeCount = 0;
  uint64_t version = 0;
  uint64_t generation = 0;
  std::vector<TClientDataSet*> cursors;
  // Raised when rows enter, leave or change places in `order`, or a row
  // becomes deleted or comes back: the text indexes are made anew.
  uint64_t rowsStamp = 0;
  void rowsChanged() { ++rowsStamp; }
  // Whether a slot is one of `order`'s rows (counted again after the rows
  // changed).
  bool inOrder(int32_t s);

  TRecordStore();
  void addColumn(const TPacketField& meta);
  int findColumn(const QString& name) const;
  void reserve(size_t count);

  int32_t newSlot();  // every value null
  void freeSlot(int32_t slot);
  void copySlot(int32_t dst, int32_t src);
  void clearRows();  // keeps the columns

  bool isNull(int c, int32_t s) const { return (cols[size_t(c)].nulls[size_t(s) >> 6] >> (s & 63)) & 1; }
  void setCell(int c, int32_t s, const packet_codec::Cell& cell);  // a cell of the column's storage
  packet_codec::Cell cell(int c, int32_t s) const;                 // text points into the buffer
  void cellInto(int c, int32_t s, packet_codec::Cell& r) const;    // the same into a cell kept for many
  QStringView text(int c, int32_t s) const {
    const Column& col = cols[size_t(c)];
    const TextRef r = col.refs[size_t(s)];
    return QStringView(col.pool.data() + r.off, qsizetype(r.len));
  }
  Variant get(int c, int32_t s) const;
  // The value without copying a text (valid until the store changes).
  Variant getRaw(int c, int32_t s) const;
  void set(int c, int32_t s, const Variant& v);

  // Order of two values of a column: nulls first; texts code unit by code
  // unit (or without letter case).
  int compare(int c, int32_t a, int32_t b, bool caseInsensitive) const;
  // Order of a value against a key cell of the column's storage; partial
  // compares only the key's length of a text.
  int compareKey(int c, int32_t s, const packet_codec::Cell& key, bool caseInsensitive, bool partial) const;

  // Slot whose values a row shows (the original values of a deleted row).
  int32_t readSlot(int32_t s) const {
    return status[size_t(s)] == 3 && original[size_t(s)] >= 0 ? original[size_t(s)] : s;
  }
  int64_t maxInt(int c) const;  // over row count; 0 when none

  // The rows of `order`, in that order, whose text column c reads `text`
  // (deleted rows by their original values). Built on first use per column
  // and kept while neither the column nor the rows change.
  const std::vector<int32_t>& textMatches(int c, const QString& text);
  // The rows of `order`, in that order, whose text column c is null, kept
  // with the same index.
  const std::vector<int32_t>& nullMatches(int c);

 private:
  void setNull(Column& col, int32_t s, bool null) {
    uint64_t& w = col.nulls[size_t(s) >> 6];
    const uint64_t bit = uint64_t(1) << (s & 63);
    w = null ? (w | bit) : (w & ~bit);
  }
  void setText(Column& col, int32_t s, const char16_t* t, qsizetype n);
  void compact(Column& col);
  static void fitRoom(Column& col, size_t room);
  void growRoom();
  void putCell(int c, int32_t s, const packet_codec::Cell& cell);

  struct TextIndex {
    uint64_t columnStamp = 0;
    uint64_t rowsStamp = 0;
    bool built = false;
    QHash<QString, std::vector<int32_t>> rows;
    std::vector<int32_t> nulls;
  };
  std::vector<uint64_t> columnStamps;  // raised by every write of a column
  // inOrder's marks of the slots in `order` and the rowsStamp they were
  // counted at; not copied with the store (a copy counts its own).
  struct OrderMarks {
    std::vector<uint8_t> of;
    uint64_t stamp = 0;
    bool built = false;
    OrderMarks() = default;
    OrderMarks(const OrderMarks&) {}
    OrderMarks& operator=(const OrderMarks&) {
      built = false;
      return *this;
    }
  } orderMarks;
  // Not copied with the store: a copy, or a store given a copy's rows,
  // builds its own.
  struct TextIndexes {
    std::vector<std::unique_ptr<TextIndex>> of;
    TextIndexes() = default;
    TextIndexes(const TextIndexes&) {}
    TextIndexes& operator=(const TextIndexes&) {
      of.clear();
      return *this;
    }
  };
  TextIndexes textIndexes;
  TextIndex& textIndex(int c);  // built anew when the column or rows changed
};
