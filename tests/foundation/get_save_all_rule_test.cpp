// The save-all packet of a consumption save and the empty structure every
// save-all builder starts from.
#include <gtest/gtest.h>

#include "foundation/shared/get_save_all_rule.h"
#include "platform/client_data_set.h"
#include "proxies/members/save_all_packet.h"
#include "serverlink/cds_dssm.h"
#include "tests/foundation/program_folder.h"

namespace {

const QStringList kConsumeTables = {"T_CONSUME",
                                    "T_CONSUMEWORKER",
                                    "T_WORKERQUEUESTATISTICS",
                                    "T_WORKERQUEUESTATISTICS_H",
                                    "T_RECEIVE",
                                    "T_VIRTUALSTATISTICS",
                                    "T_SYN_BUSINESS_M",
                                    "T_DESTINE",
                                    "T_TICKET",
                                    "T_BathAmount",
                                    "T_OverNightAmount",
                                    "T_ExpenseCard"};

// The delta of a dataset with one inserted row holding text.
Variant DeltaOf(const QString& text) {
  TClientDataSet ds;
  ds.FieldDefs().Add(QStringLiteral("F_ID"), ftWideString, 20);
  ds.CreateDataSet();
  ds.AppendRecord({text});
  return ds.Delta();
}

Variant Consume(const std::vector<Variant>& a) {
  return TGetSaveAllRule::GetConsume(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10], a[11]);
}

// The rows of a packet as (table, first F_ID of its delta).
QStringList Rows(const Variant& packet) {
  QStringList out;
  TClientDataSet all;
  all.SetData(packet);
  for (all.First(); !all.Eof(); all.Next()) {
    TClientDataSet delta;
    delta.SetDataPacket(all.FieldByName(QStringLiteral("F_Delta"))->AsBytes());
    delta.First();
    out << all.FieldByName(QStringLiteral("F_Table"))->AsString() + u'=' +
               delta.FieldByName(QStringLiteral("F_ID"))->AsString();
  }
  return out;
}

class GetSaveAllRuleTest : public ProgramFolderTest {
 protected:
  void SetUp() override {
    ProgramFolderTest::SetUp();
    FModule = std::make_unique<TCdsDSSM>();
    CdsDSSM = FModule.get();
  }
  void TearDown() override {
    CdsDSSM = nullptr;
    FModule.reset();
    ProgramFolderTest::TearDown();
  }

  std::unique_ptr<TCdsDSSM> FModule;
};

TEST_F(GetSaveAllRuleTest, NoneOneOrAllTwelveTablesInTheFixedOrder) {
  std::vector<Variant> args(12, Variant::Null());
  EXPECT_TRUE(Consume(args).isNull());
  args[3] = Variant();  // unassigned counts as no delta too
  EXPECT_TRUE(Consume(args).isNull());

  args[0] = DeltaOf(QStringLiteral("c1"));
  EXPECT_EQ(Rows(Consume(args)), QStringList{QStringLiteral("T_CONSUME=c1")});

  QStringList want;
  for (int i = 0; i < 12; ++i) {
    args[size_t(i)] = DeltaOf(QStringLiteral("d%1").arg(i));
    want << kConsumeTables[i] + QStringLiteral("=d%1").arg(i);
  }
  EXPECT_EQ(Rows(Consume(args)), want);

  // Gaps are left out, the order stays.
  args[0] = args[4] = args[11] = Variant::Null();
  EXPECT_EQ(SaveAllPacketTables(Consume(args)),
            (QStringList{"T_CONSUMEWORKER", "T_WORKERQUEUESTATISTICS", "T_WORKERQUEUESTATISTICS_H",
                         "T_VIRTUALSTATISTICS", "T_SYN_BUSINESS_M", "T_DESTINE", "T_TICKET", "T_BathAmount",
                         "T_OverNightAmount"}));
}

TEST_F(GetSaveAllRuleTest, PacketsAreIndependentAndTheTemplateStaysClosedAndEmpty) {
  // Whatever another save's dataset holds.
  const std::unique_ptr<TClientDataSet> other = TGetSaveAllRule::NewSaveDataSet();
  other->CreateDataSet();
  other->AppendRecord({QStringLiteral("T_LEFTOVER"), QByteArray("x")});
  const std::unique_ptr<TClientDataSet> save = TGetSaveAllRule::NewSaveDataSet();

  std::vector<Variant> first(12, Variant::Null()), second(12, Variant::Null());
  first[0] = DeltaOf(QStringLiteral("a"));
  second[9] = DeltaOf(QStringLiteral("b"));
  const Variant p1 = Consume(first);
  const Variant p2 = Consume(second);
  EXPECT_EQ(Rows(p1), QStringList{QStringLiteral("T_CONSUME=a")});
  EXPECT_EQ(Rows(p2), QStringList{QStringLiteral("T_BathAmount=b")});
  EXPECT_FALSE(save->Active());

  // The structure: two required columns, no rows.
  TClientDataSet empty;
  empty.SetData(TGetSaveAllRule::GetSaveStructure());
  EXPECT_EQ(empty.FieldNames(), (QStringList{"F_Table", "F_Delta"}));
  EXPECT_EQ(empty.RecordCount(), 0);
  EXPECT_EQ(empty.FieldByName(QStringLiteral("F_Table"))->Size(), 50);
  EXPECT_TRUE(empty.FieldByName(QStringLiteral("F_Delta"))->Required);
  EXPECT_FALSE(save->Active());

  // The packet's rows travel as its own change log (appended rows).
  TClientDataSet all;
  all.SetData(p1);
  EXPECT_EQ(all.ChangeCount(), 1);
}

TEST(GetSaveAllRuleWithoutModules, BuildsFromItsOwnTemplate) {
  TCdsDSSM* const saved = CdsDSSM;
  CdsDSSM = nullptr;
  std::vector<Variant> args(12, Variant::Null());
  args[11] = DeltaOf(QStringLiteral("e"));
  EXPECT_EQ(Rows(Consume(args)), QStringList{QStringLiteral("T_ExpenseCard=e")});
  CdsDSSM = saved;
}

}  // namespace
