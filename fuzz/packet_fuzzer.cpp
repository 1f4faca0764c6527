// Data packets, deltas and save-all packets as the workstation and the
// application server read them: into plain rows and into a dataset. What a
// reader accepts, the writer writes again in a form the reader reads back
// unchanged.
#include <cstdint>
#include <cstdio>

#include "fuzz/fuzz_require.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"

namespace {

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
