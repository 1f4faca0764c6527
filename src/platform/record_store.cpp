/*
 * Keeps dataset rows as numbered slots in parallel column vectors, and hands out, recycles, copies
 * and compares those slots. Writes pass through setCell or set to putCell, which stores by the
 * column's storage and then settles the null bit; reads go through cellInto, cell or get. A slot
 * from newSlot is not yet a row: rows are the slots listed in `order`, which this code clears and
 * reads but does not fill. Whoever alters `order` must call rowsChanged, because the text indexes
 * and the inOrder marks notice such changes through rowsStamp alone.
 */
#include "platform/record_store.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "platform/name_hash.h"
#include "platform/three_way.h"

using packet_codec::Cell;
using packet_codec::Storage;

namespace {
// The counter is shared by the whole process and its first result is 1, so two stores constructed
// or cleared separately get different numbers and none of them gets 0.
uint64_t nextGeneration() {
  static std::atomic<uint64_t> g{0};
  return ++g;
}
using three_way::sign;
}  // namespace

TRecordStore::TRecordStore() : generation(nextGeneration()) {}

// fitRoom runs before the column is stored, so a column added while rows exist already has
// slotRoom null slots. cols, colNameHashes and columnStamps are indexed by the same column number
// and must grow together.
void TRecordStore::addColumn(const TPacketField& meta) {
  Column c;
  c.meta = meta;
  c.storage = packet_codec::StorageOf(meta.DataType);
  fitRoom(c, size_t(slotRoom));
  colNameHashes.push_back(FoldedNameHash(meta.Name));
  cols.push_back(std::move(c));
  columnStamps.push_back(0);
}

int TRecordStore::findColumn(const QString& name) const {
  return FindFoldedName(colNameHashes, FoldedNameHash(name), name,
                        [&](size_t i) -> const QString& { return cols[i].meta.Name; });
}

// The column grown to room slots, the new ones null.
void TRecordStore::fitRoom(Column& c, size_t room) {
  // Just the vector that matches the storage is sized; the others stay empty, so indexing the
  // wrong one for a column is out of range.
  switch (c.storage) {
    case Storage::Int:
    case Storage::Money:
      c.ints.resize(room, 0);
      break;
    case Storage::Double:
      c.dbls.resize(room, 0);
      break;
    case Storage::Text:
      c.refs.resize(room, TextRef());
      break;
    case Storage::Bytes:
      c.blobs.resize(room);
      break;
  }
  // One word covers 64 slots, rounded up: room 65 gives (65 + 63) / 64 = 2 words. New words are
  // all ones, so slots not yet handed out read as null.
  c.nulls.resize((room + 63) / 64, ~uint64_t(0));
}

// Room goes 0, 64, 128 and so on, which keeps the cost of newSlot low on average. slotRoom is
// raised last, once the columns really have that many slots.
void TRecordStore::growRoom() {
  const size_t room = size_t(slotRoom) < 64 ? 64 : size_t(slotRoom) * 2;
  for (Column& c : cols) fitRoom(c, room);
  slotRoom = int32_t(room);
}

// This sets aside capacity and nothing else: slotCount and slotRoom stay, and slots still appear
// through newSlot.
void TRecordStore::reserve(size_t count) {
  for (Column& c : cols) {
    switch (c.storage) {
      case Storage::Int:
      case Storage::Money:
        c.ints.reserve(count);
        break;
      case Storage::Double:
        c.dbls.reserve(count);
        break;
      case Storage::Text:
        c.refs.reserve(count);
        break;
      case Storage::Bytes:
        c.blobs.reserve(count);
        break;
    }
    c.nulls.reserve((count + 63) / 64);
  }
  status.reserve(count);
  original.reserve(count);
  serial.reserve(count);
  order.reserve(count);
}

int32_t TRecordStore::newSlot() {
  int32_t s;
  if (!freeSlots.empty()) {
    s = freeSlots.back();
    freeSlots.pop_back();
    // The reused slot is nulled column by column. After freeSlot its text lengths are 0, so adding
    // them to garbage here does not count the same text twice.
    for (Column& c : cols) {
      setNull(c, s, true);
      if (c.storage == Storage::Text) {
        c.garbage += c.refs[size_t(s)].len;
        c.refs[size_t(s)] = TextRef();
      } else if (c.storage == Storage::Bytes) {
        c.blobs[size_t(s)] = QByteArray();
      }
    }
  } else {
    if (slotCount == slotRoom) growRoom();
    s = slotCount++;
    // status, original and serial are slotCount long, not slotRoom, so they grow with each slot
    // taken at the end.
    status.push_back(0);
    original.push_back(-1);
    serial.push_back(0);
  }
  status[size_t(s)] = 0;
  original[size_t(s)] = -1;
  return s;
}

void TRecordStore::freeSlot(int32_t s) {
  // Raised when the slot is freed, not when it is taken again, so a remembered slot and serial
  // pair stops matching at once. The slot named by `original` is not freed along with it.
  ++serial[size_t(s)];
  for (Column& c : cols) {
    if (c.storage == Storage::Text) {
      c.garbage += c.refs[size_t(s)].len;
      c.refs[size_t(s)] = TextRef();
    } else if (c.storage == Storage::Bytes) {
      c.blobs[size_t(s)] = QByteArray();
    }
    setNull(c, s, true);
  }
  original[size_t(s)] = -1;
  freeSlots.push_back(s);
}

// The copy goes to a slot outside `order` (a changed row's original values):
// it leaves the text indexes standing.
void TRecordStore::copySlot(int32_t dst, int32_t src) {
  for (int c = 0; c < int(cols.size()); ++c) putCell(c, dst, cell(c, src));
}

void TRecordStore::clearRows() {
  for (Column& c : cols) {
    c.ints.clear();
    c.dbls.clear();
    c.refs.clear();
    c.pool.clear();
    c.pool.shrink_to_fit();
    c.garbage = 0;
    c.blobs.clear();
    c.nulls.clear();
  }
  slotCount = slotRoom = 0;
  status.clear();
  original.clear();
  serial.clear();
  freeSlots.clear();
  order.clear();
  rowsChanged();
  changeCount = 0;
  // Serials start from 0 again after a clear, so an old slot and serial pair could match a new
  // row; the new generation tells them apart.
  generation = nextGeneration();
  ++version;
}

// Rebuilds the pool in slot order from the texts still referenced and rewrites their offsets.
// Views and cells that point into the old pool are invalid afterwards.
void TRecordStore::compact(Column& col) {
  std::vector<char16_t> pool;
  pool.reserve(col.pool.size() - col.garbage + 16);
  for (int32_t s = 0; s < slotCount; ++s) {
    TextRef& r = col.refs[size_t(s)];
    if (r.len == 0) {
      r.off = 0;
      continue;
    }
    const uint32_t off = uint32_t(pool.size());
    pool.insert(pool.end(), col.pool.begin() + r.off, col.pool.begin() + r.off + r.len);
    r.off = off;
  }
  col.pool.swap(pool);
  col.garbage = 0;
}

void TRecordStore::setText(Column& col, int32_t s, const char16_t* t, qsizetype n) {
  TextRef& r = col.refs[size_t(s)];
  col.garbage += r.len;
  // Texts are appended and replaced ones stay behind as garbage, so the pool is rebuilt when
  // garbage passes 65536 units and half the pool. The reference is emptied first so that compact
  // drops the old text; garbage is then 0, so the inner call cannot enter this branch again.
  if (col.garbage > 65536 && col.garbage > col.pool.size() / 2) {
    // The source may point into the buffer being compacted.
    std::u16string copy(t, size_t(n));
    r = TextRef();
    compact(col);
    setText(col, s, copy.data(), n);
    return;
  }
  // Offsets are stored as 32-bit numbers, so the pool may not pass UINT32_MAX units. Compaction is
  // tried once before the write is refused.
  if (col.pool.size() + size_t(n) > UINT32_MAX) {
    std::u16string copy(t, size_t(n));
    r = TextRef();
    compact(col);
    if (col.pool.size() + size_t(n) > UINT32_MAX) throw EDataPacketError(QStringLiteral("text storage full"));
    col.pool.insert(col.pool.end(), copy.begin(), copy.end());
    r.off = uint32_t(col.pool.size() - size_t(n));
    r.len = uint32_t(n);
    return;
  }
  const size_t off = col.pool.size();
  // The insertion may move the pool's buffer while `t` still points into it, hence the copy first.
  // copySlot comes this way.
  if (n > 0 && t >= col.pool.data() && t < col.pool.data() + col.pool.size()) {
    // A text of this very column (copying a slot).
    std::u16string copy(t, size_t(n));
    col.pool.insert(col.pool.end(), copy.begin(), copy.end());
  } else {
    col.pool.insert(col.pool.end(), t, t + n);
  }
  r.off = uint32_t(off);
  r.len = uint32_t(n);
}

void TRecordStore::setCell(int c, int32_t s, const Cell& cell) {
  ++columnStamps[size_t(c)];
  putCell(c, s, cell);
}

// Leaves the column's stamp alone, unlike setCell. Apart from null, the cell's kind is not checked
// against the storage: a text cell given to an Int column would store whatever its `i` holds.
void TRecordStore::putCell(int c, int32_t s, const Cell& cell) {
  Column& col = cols[size_t(c)];
  if (cell.kind == Cell::Null) {
    if (col.storage == Storage::Text) {
      col.garbage += col.refs[size_t(s)].len;
      col.refs[size_t(s)] = TextRef();
    } else if (col.storage == Storage::Bytes) {
      col.blobs[size_t(s)] = QByteArray();
    }
    setNull(col, s, true);
    return;
  }
  switch (col.storage) {
    case Storage::Int:
    case Storage::Money:
      col.ints[size_t(s)] = cell.i;
      break;
    case Storage::Double:
      col.dbls[size_t(s)] = cell.d;
      break;
    case Storage::Text:
      setText(col, s, cell.text, cell.textLen);
      break;
    case Storage::Bytes:
      col.blobs[size_t(s)] = cell.bytes;
      break;
  }
  // Cleared last, so a null cell still reads as null if setText throws.
  setNull(col, s, false);
}

Cell TRecordStore::cell(int c, int32_t s) const {
  Cell r;
  cellInto(c, s, r);
  return r;
}

void TRecordStore::cellInto(int c, int32_t s, Cell& r) const {
  const Column& col = cols[size_t(c)];
  // For a null nothing but `kind` is set, and the other members keep what an earlier call left
  // there, so callers must look at `kind` first.
  r.kind = Cell::Null;
  if (isNull(c, s)) return;
  switch (col.storage) {
    case Storage::Int:
      r.kind = Cell::Int;
      r.i = col.ints[size_t(s)];
      break;
    case Storage::Money:
      r.kind = Cell::Money;
      r.i = col.ints[size_t(s)];
      break;
    case Storage::Double:
      r.kind = Cell::Double;
      r.d = col.dbls[size_t(s)];
      break;
    case Storage::Text: {
      r.kind = Cell::Text;
      const TextRef t = col.refs[size_t(s)];
      r.text = col.pool.data() + t.off;
      r.textLen = qsizetype(t.len);
      r.utf8 = nullptr;
      r.utf8Len = 0;
      break;
    }
    case Storage::Bytes:
      r.kind = Cell::Bytes;
      r.bytes = col.blobs[size_t(s)];
      break;
  }
}

Variant TRecordStore::get(int c, int32_t s) const {
  return packet_codec::VariantFromCell(cols[size_t(c)].meta.DataType, cell(c, s));
}

Variant TRecordStore::getRaw(int c, int32_t s) const {
  const Column& col = cols[size_t(c)];
  if (col.storage == Storage::Text && !isNull(c, s)) {
    const TextRef t = col.refs[size_t(s)];
    return Variant(
        QString::fromRawData(reinterpret_cast<const QChar*>(col.pool.data() + t.off), qsizetype(t.len)));
  }
  return get(c, s);
}

void TRecordStore::set(int c, int32_t s, const Variant& v) {
  setCell(c, s, packet_codec::CellFromVariant(cols[size_t(c)].meta.DataType, v));
}

int TRecordStore::compare(int c, int32_t a, int32_t b, bool ci) const {
  const bool na = isNull(c, a), nb = isNull(c, b);
  if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
  const Column& col = cols[size_t(c)];
  switch (col.storage) {
    case Storage::Int:
    case Storage::Money:
      return three_way::order(col.ints[size_t(a)], col.ints[size_t(b)]);
    case Storage::Double:
      return three_way::order(col.dbls[size_t(a)], col.dbls[size_t(b)]);
    case Storage::Text:
      return sign(text(c, a).compare(text(c, b), ci ? Qt::CaseInsensitive : Qt::CaseSensitive));
    case Storage::Bytes: {
      const QByteArray &x = col.blobs[size_t(a)], &y = col.blobs[size_t(b)];
      return sign(QByteArrayView(x).compare(QByteArrayView(y)));
    }
  }
  return 0;
}

int TRecordStore::compareKey(int c, int32_t s, const Cell& key, bool ci, bool partial) const {
  const bool ns = isNull(c, s), nk = key.kind == Cell::Null;
  if (ns || nk) return ns == nk ? 0 : (ns ? -1 : 1);
  const Column& col = cols[size_t(c)];
  switch (col.storage) {
    case Storage::Int:
    case Storage::Money:
      return three_way::order(col.ints[size_t(s)], key.i);
    case Storage::Double:
      return three_way::order(col.dbls[size_t(s)], key.d);
    case Storage::Text: {
      QStringView v = text(c, s);
      const QStringView k(key.text, key.textLen);
      // With partial, the stored text is cut to the key's length: "Smithson" against "Smith" gives
      // 0. A text shorter than the key is left whole, so "Smi" still sorts before "Smith".
      if (partial && v.size() > k.size()) v = v.left(k.size());
      return sign(v.compare(k, ci ? Qt::CaseInsensitive : Qt::CaseSensitive));
    }
    case Storage::Bytes:
      return sign(QByteArrayView(col.blobs[size_t(s)]).compare(QByteArrayView(key.bytes)));
  }
  return 0;
}

// Meant for Int and Money columns, since it reads `ints`. The start value 0 also wins when all
// values are negative. Deleted rows count with the values in their own slot, not through readSlot.
int64_t TRecordStore::maxInt(int c) const {
  int64_t m = 0;
  for (int32_t s : order)
    if (!isNull(c, s)) m = std::max(m, cols[size_t(c)].ints[size_t(s)]);
  return m;
}

bool TRecordStore::inOrder(int32_t s) {
  OrderMarks& m = orderMarks;
  // A slot added since joins `order` only with a change of rowsStamp.
  if (!m.built || m.stamp != rowsStamp) {
    m.of.assign(size_t(slotCount), 0);
    for (int32_t o : order)
      if (size_t(o) < m.of.size()) m.of[size_t(o)] = 1;
    m.stamp = rowsStamp;
    m.built = true;
  }
  // A slot created after the marks were counted lies beyond their end and reads as not in `order`.
  return s >= 0 && size_t(s) < m.of.size() && m.of[size_t(s)] != 0;
}

TRecordStore::TextIndex& TRecordStore::textIndex(int c) {
  if (size_t(c) >= textIndexes.of.size()) textIndexes.of.resize(cols.size());
  std::unique_ptr<TextIndex>& index = textIndexes.of[size_t(c)];
  if (!index) index = std::make_unique<TextIndex>();
  const uint64_t stamp = columnStamps[size_t(c)];
  if (!index->built || index->columnStamp != stamp || index->rowsStamp != rowsStamp) {
    index->rows.clear();
    index->nulls.clear();
    index->built = true;
    index->columnStamp = stamp;
    index->rowsStamp = rowsStamp;
    for (int32_t s : order) {
      // The text comes from readSlot's slot but the list gets the row's own: a deleted row in slot
      // 5 with its original values in slot 9 is filed as 5 under the text of 9.
      const int32_t r = readSlot(s);
      if (isNull(c, r))
        index->nulls.push_back(s);
      else
        index->rows[text(c, r).toString()].push_back(s);
    }
  }
  return *index;
}

const std::vector<int32_t>& TRecordStore::textMatches(int c, const QString& key) {
  // Shared result for a key without rows, so a reference can be returned in either case. A
  // reference into the index lasts until the index is next rebuilt.
  static const std::vector<int32_t> none;
  const TextIndex& index = textIndex(c);
  const auto it = index.rows.constFind(key);
  return it == index.rows.cend() ? none : it.value();
}

const std::vector<int32_t>& TRecordStore::nullMatches(int c) { return textIndex(c).nulls; }
