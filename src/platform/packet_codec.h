// The JSON reader and writer behind data packets: values travel between the
// codec and its users as cells of the packet field's kind, so that the
// column store reads and writes them without boxing.
#pragma once
#include <QByteArray>
#include <QString>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "platform/data_packet.h"

namespace packet_codec {

// Storage class of a field type.
enum class Storage : uint8_t { Int, Double, Money, Text, Bytes };
Storage StorageOf(TFieldType type);

// One value: Int holds integers and Booleans (0/1), Money the raw
// ten-thousandths, Double the double or the TDateTime value; Text points at
// UTF-16 owned by the producer and valid until the next call.
struct Cell {
  enum Kind : uint8_t { Null, Int, Double, Money, Text, Bytes } kind = Null;
  int64_t i = 0;
  double d = 0;
  const char16_t* text = nullptr;
  qsizetype textLen = 0;
  // A text read from a document that wrote it without escapes: the same
  // text as UTF-8, in the document's bytes (null otherwise).
  const char* utf8 = nullptr;
  size_t utf8Len = 0;
  QByteArray bytes;
  QString holder;  // owns text when the cell was made from a Variant
};

// Receives a packet as it is read.
class Sink {
 public:
  virtual ~Sink() = default;
  // Set by a sink that takes a text without escapes as its UTF-8 alone: its
  // cell then has no UTF-16 text (text null, textLen its length in units).
  bool utf8Texts = false;
  virtual void Fields(std::vector<TPacketField> fields) = 0;
  // A row's value array (original: the "original" one) begins; its values
  // follow in field order; EndRow closes the row.
  virtual void BeginValues(bool original) = 0;
  virtual void Value(int column, const Cell& cell) = 0;
  virtual void EndRow(TPacketRowState state) = 0;
};

// Reads the whole document into the sink; raises EDataPacketError.
void Read(const QByteArray& json, Sink& sink);

// The text a writer makes, grown in place (realloc keeps a large block's
// pages where they are) and handed over without a copy.
class TextOut {
 public:
  void push_back(char c) {
    if (FSize == FCap) grow(1);
    FData[FSize++] = c;
  }
  TextOut& append(const char* s, size_t n) {
    if (FCap - FSize < n) grow(n);
    std::memcpy(FData + FSize, s, n);
    FSize += n;
    return *this;
  }
  TextOut& append(const char* s, const char* e) { return append(s, size_t(e - s)); }
  TextOut& append(const char* s) { return append(s, std::strlen(s)); }
  TextOut& append(const std::string& s) { return append(s.data(), s.size()); }
  // n more bytes, written by the caller through the pointer.
  char* extend(size_t n) {
    if (FCap - FSize < n) grow(n);
    char* at = FData + FSize;
    FSize += n;
    return at;
  }
  size_t size() const { return FSize; }
  const char* data() const { return FData; }
  QByteArray Take();

 private:
  void grow(size_t n);
  QByteArray FBytes;
  char* FData = nullptr;
  size_t FSize = 0, FCap = 0;
};

class Writer {
 public:
  explicit Writer(const std::vector<TPacketField>& fields);
  void BeginRow(TPacketRowState state);
  void BeginValues(bool original);  // after BeginRow, for object rows
  void Value(const Cell& cell);
  // A text cell of UTF-8 bytes that PlainUtf8 accepts (of a text field).
  void Utf8Value(const char* s, size_t n);
  // Cells already written as JSON (by TextJson), aCells of them joined by
  // commas.
  void JsonValue(const std::string& json, int aCells = 1);
  // A cell of a date-time field from its text as the writer writes it
  // ("yyyy-mm-dd hh:nn:ss", ".zzz" when not zero).
  void DateTimeText(const char* s, size_t n);
  void EndValues();
  void EndRow();
  // The rows another writer of the same fields wrote, after these.
  void Rows(const Writer& aPart);
  QByteArray Finish();
  // The text written so far.
  size_t Size() const { return FOut.size(); }
  const char* Data() const { return FOut.data(); }

 private:
  void text(const char16_t* s, qsizetype n);
  void cellFor(TFieldType type, const Cell& cell);
  const std::vector<TPacketField>& FFields;
  TextOut FOut;
  TPacketRowState FState = TPacketRowState::Unmodified;
  size_t FRowsAt = 0;  // where the rows begin
  int FColumn = 0;
  bool FFirstRow = true;
  bool FHasValues = false;
};

// While one lives on a thread, the last packet a Writer of the thread
// finished is known there: IsFinishedHere tells whether bytes are that
// packet's, unchanged (a JSON object by construction, not to be checked
// again).
class TFinishedMark {
 public:
  TFinishedMark();
  ~TFinishedMark();
  TFinishedMark(const TFinishedMark&) = delete;
  TFinishedMark& operator=(const TFinishedMark&) = delete;
};
bool IsFinishedHere(const QByteArray& aBytes);

// Conversions shared by the dataset and TDataPacket.
Cell CellFromVariant(TFieldType type, const Variant& v);  // raises EDataPacketError
Variant VariantFromCell(TFieldType type, const Cell& cell);
// A cell of one storage class read as another (packet column of another
// type than the dataset's field); false when they do not convert.
bool ConvertCell(TFieldType from, TFieldType to, Cell& cell, QString* scratch);
// Whether the bytes are UTF-8 of code points a QString holds as they are
// (no surrogate, overlong or broken sequence): their text cell is then the
// bytes, escaped.
bool PlainUtf8(const char* s, size_t n);
// The first of the bytes that a JSON text escapes (a quote, a backslash, a
// control character), or the end.
const char* FirstToEscape(const char* s, const char* e);
// A text cell as the writer writes it.
std::string TextJson(QStringView text);
// Exact money text, trailing fraction zeros dropped.
void AppendMoney(TextOut& out, int64_t raw);
// A decimal text of at most 4 fraction digits as money's ten-thousandths;
// false for any other text or one out of range.
bool ParseMoney(const char16_t* s, qsizetype n, int64_t* raw);
bool ParseMoney(const char* s, qsizetype n, int64_t* raw);
// A date value as a packet's text keeps it (whole milliseconds; a date
// without its time, a time without its day); false when the writer would
// raise (a year outside 1-9999).
bool DateAsWritten(TFieldType type, double* value);

}  // namespace packet_codec
