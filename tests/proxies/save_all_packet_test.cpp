// Save-all packets: tables in order, unchanged datasets left out.
#include <gtest/gtest.h>

#include "platform/client_data_set.h"
#include "proxies/members/recharge_packets.h"
#include "proxies/members/save_all_packet.h"

namespace {

// An open dataset; with changes when rows > 0.
std::unique_ptr<TClientDataSet> table(int rows) {
  auto ds = std::make_unique<TClientDataSet>();
  // Columns have to be defined before CreateDataSet builds the dataset from them.
  ds->AddField(QStringLiteral("F_ID"), ftWideString, 20);
  ds->CreateDataSet();
  // Posted rows count as changes. With 0 the dataset is open but has nothing to save, which
  // differs from a closed one.
  for (int i = 0; i < rows; ++i) {
    ds->Append();
    ds->FieldByName(QStringLiteral("F_ID"))->SetAsString(QString::number(i));
    ds->Post();
  }
  return ds;
}

QStringList names(std::initializer_list<const char*> l) {
  QStringList out;
  for (const char* s : l) out << QString::fromLatin1(s);
  return out;
}

TEST(SaveAllPacket, KeepsTheOrderAndLeavesOutDatasetsWithoutChanges) {
  // The row counts differ on purpose: 2 and 1 tell the delta of T_A from that of T_C further down.
  auto a = table(2), unchanged = table(0), c = table(1);
  TClientDataSet closed;
  // Three entries must drop out, each for its own reason: no dataset, no changes, never opened.
  // The two others keep their relative order.
  const Variant p = BuildSaveAllPacket({{QStringLiteral("T_A"), a.get()},
                                        {QStringLiteral("T_NONE"), nullptr},
                                        {QStringLiteral("T_UNCHANGED"), unchanged.get()},
                                        {QStringLiteral("T_CLOSED"), &closed},
                                        {QStringLiteral("T_C"), c.get()}});
  EXPECT_EQ(SaveAllPacketTables(p), names({"T_A", "T_C"}));
  // Each row carries its dataset's delta.
  TClientDataSet all;
  // The packet is itself a dataset with a row per table, so the first row belongs to T_A and its
  // F_Delta opens as a dataset of 2 rows.
  all.SetData(p);
  all.First();
  TClientDataSet delta;
  delta.SetDataPacket(all.FieldByName(QStringLiteral("F_Delta"))->AsBytes());
  EXPECT_EQ(delta.RecordCount(), 2);
  // With nothing to save the packet can still be read and lists no tables.
  EXPECT_TRUE(SaveAllPacketTables(BuildSaveAllPacket({{QStringLiteral("T_X"), unchanged.get()}})).isEmpty());
}

TEST(SaveAllPacket, RechargeAndMonthClosingOrders) {
  // Owns the datasets while the structs hold bare pointers. The vector may grow freely, as that
  // moves the owners and not the datasets.
  std::vector<std::unique_ptr<TClientDataSet>> keep;
  auto changed = [&] {
    keep.push_back(table(1));
    return keep.back().get();
  };
  // All nine have changes, so a table absent from a list below was left out by the packet's own
  // rule.
  TRechargeDataSets all{changed(), changed(), changed(), changed(), changed(),
                        changed(), changed(), changed(), changed()};
  // The flag adds T_DATAUPLOADLOG, between the timed items and the staff shares; the order is
  // otherwise the same without it.
  EXPECT_EQ(SaveAllPacketTables(NewRechargePacket(all, true)),
            names({"T_SUPPLEMENT", "T_SUPPLEMENTPAYMENT", "T_CLIENT", "T_SUPPLEMENTBYTIME", "T_MEMBERBYTIME",
                   "T_DATAUPLOADLOG", "T_SUPPLEMENTWORKER", "T_ARREARAGE", "T_MONEYLOG"}));
  EXPECT_EQ(SaveAllPacketTables(NewRechargePacket(all, false)),
            names({"T_SUPPLEMENT", "T_SUPPLEMENTPAYMENT", "T_CLIENT", "T_SUPPLEMENTBYTIME", "T_MEMBERBYTIME",
                   "T_SUPPLEMENTWORKER", "T_ARREARAGE", "T_MONEYLOG"}));
  EXPECT_EQ(SaveAllPacketTables(CardReturnPacket(all)),
            names({"T_SUPPLEMENT", "T_SUPPLEMENTPAYMENT", "T_CLIENT", "T_MONEYLOG"}));
  EXPECT_EQ(SaveAllPacketTables(RechargeCorrectionPacket(all)),
            names({"T_SUPPLEMENT", "T_SUPPLEMENTPAYMENT", "T_SUPPLEMENTWORKER"}));
  // The tables whose names end in 1 come ahead of the rest.
  EXPECT_EQ(SaveAllPacketTables(RechargeReversalPacket(all, true)),
            names({"T_SUPPLEMENTBYTIME1", "T_SUPPLEMENTWORKER1", "T_ARREARAGE1", "T_SUPPLEMENT",
                   "T_SUPPLEMENTPAYMENT", "T_CLIENT", "T_MEMBERBYTIME", "T_DATAUPLOADLOG", "T_MONEYLOG"}));
  EXPECT_EQ(SaveAllPacketTables(BatchMemberRechargePacket(all)),
            names({"T_MONEYLOG", "T_SUPPLEMENT", "T_CLIENT", "T_SUPPLEMENTBYTIME", "T_MEMBERBYTIME",
                   "T_SUPPLEMENTPAYMENT"}));
  // Any changed dataset will do here, as the names come from the packet builder; the null second
  // argument drops its table.
  EXPECT_EQ(SaveAllPacketTables(MonthClosingPacket(all.Supplement, nullptr, all.Client)),
            names({"T_STORAGEDELTA", "T_MONTH"}));

  // A recharge without timed items, staff shares, credit or payment rows.
  auto none = table(0);
  // Four datasets have changes but three tables are listed, because the false flag leaves out the
  // upload log. Null and unchanged datasets are skipped alike.
  TRechargeDataSets plain{changed(), nullptr,    changed(),  none.get(), none.get(),
                          changed(), none.get(), none.get(), changed()};
  EXPECT_EQ(SaveAllPacketTables(NewRechargePacket(plain, false)),
            names({"T_SUPPLEMENT", "T_CLIENT", "T_MONEYLOG"}));
}

}  // namespace
