// Data packets, deltas and save-all packets as the workstation and the
// application server read them: into plain rows and into a dataset. What a
// reader accepts, the writer writes again in a form the reader reads back
// unchanged.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_require.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"
#include "platform/packet_codec.h"

namespace {

// The cells of a document as a sink reads them, each text as its UTF-16
// whether it came as that or as the document's bytes alone, and the failure.
class TCells : public packet_codec::Sink {
 public:
  explicit TCells(bool utf8) { utf8Texts = utf8; }
  void Fields(std::vector<TPacketField> fields) override { FText += QString::number(fields.size()) + u'|'; }
  void BeginValues(bool original) override { FText += original ? u'o' : u'v'; }
  void Value(int column, const packet_codec::Cell& c) override {
    FText += QString::number(column) + u':' + QString::number(int(c.kind)) + u':';
    if (c.kind == packet_codec::Cell::Text) {
      const QString bytes = c.utf8 ? QString::fromUtf8(c.utf8, qsizetype(c.utf8Len)) : QString();
      const QString text = c.text ? QString::fromUtf16(c.text, c.textLen) : bytes;
      Require(!c.utf8 || bytes == text, "a text's bytes read as another text");
      Require(text.size() == c.textLen, "a text's length is not its UTF-16 length");
      FText += text;
    } else {
      FText += QString::number(c.i) + u',' + QString::number(c.d, 'g', 17) + u',' +
               QString::fromLatin1(c.bytes.toBase64());
    }
    FText += u'|';
  }
  void EndRow(TPacketRowState state) override { FText += QString::number(int(state)) + u'\n'; }
  QString Read(const QByteArray& bytes) {
    try {
      packet_codec::Read(bytes, *this);
    } catch (const EDataPacketError& e) {
      FText += QString::fromUtf8(e.what());
    }
    return FText;
  }

 private:
  QString FText;
};

// A reader that takes texts as their bytes reads what the others read.
void SameCells(const QByteArray& bytes) {
  Require(TCells(true).Read(bytes) == TCells(false).Read(bytes), "a text read as its bytes reads otherwise");
}

// The rows as written, read back.
void RoundTrip(const TDataPacket& p) {
  const QByteArray written = p.ToJson();
  TDataPacket again;
  try {
    again = TDataPacket::Parse(written);
  } catch (const EDataPacketError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "a packet written by the writer does not read back");
  }
  Require(again.ToJson() == written, "a packet reads back other than written");
}

// A blob may hold a delta of its own (the rows of a save-all packet).
void Nested(const TDataPacket& p, int depth) {
  for (const TPacketRow& row : p.Rows)
    for (const Variant& v : row.Values) {
      if (v.type() != TVarType::Bytes) continue;
      SameCells(v.toBytes());
      try {
        const TDataPacket inner = TDataPacket::Parse(v.toBytes());
        RoundTrip(inner);
        if (depth < 2) Nested(inner, depth + 1);
      } catch (const EDataPacketError&) {
      }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
  SameCells(bytes);

  try {
    const TDataPacket p = TDataPacket::Parse(bytes);
    RoundTrip(p);
    Nested(p, 0);
  } catch (const EDataPacketError&) {
  }

  TClientDataSet ds;
  try {
    ds.SetDataPacket(bytes);
  } catch (const EDataPacketError&) {
    Require(!ds.Active(), "a refused packet left the dataset open");
    return 0;
  }
  const QByteArray whole = ds.DataPacket();
  TClientDataSet copy;
  try {
    copy.SetDataPacket(whole);
  } catch (const EDataPacketError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "a dataset's packet does not load into another dataset");
  }
  Require(copy.DataPacket() == whole, "a dataset's packet loads other than written");
  Require(copy.RecordCount() == ds.RecordCount(), "a dataset's packet loads another number of rows");

  // The changes as a delta, applied to the rows before them.
  const QByteArray delta = ds.DeltaPacket();
  try {
    TDataPacket::Parse(delta);
  } catch (const EDataPacketError& e) {
    std::fprintf(stderr, "%s\n", e.what());
    Require(false, "a dataset's delta does not read back");
  }
  try {
    copy.CancelUpdates();
    copy.ApplyDelta(Variant(delta));
  } catch (const std::exception&) {
    // Rows that no key tells apart, or a key the change log altered.
  }
  return 0;
}
