/*
 * Exercises the change log of the client data set: what edits, inserts and deletes leave in it,
 * and how it travels in packets. The fixture loads three people, and its helpers move the shared
 * cursor to a row, change it and post, so each test continues from wherever the last step left the
 * cursor. Results are read from the change count, the parsed delta or the bytes of the full
 * packet. Merging accepts pending changes and empties the log, while reverting and cancelling undo
 * them.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "dataset_test_util.h"
#include "platform/client_data_set.h"
#include "platform/data_packet.h"

namespace {

// The members are public because the step lambdas reach them through a ChangeLog pointer, which
// protected access would refuse from a derived test class.
class ChangeLog : public ::testing::Test {
 public:
  // The loaded rows count as originals: tests rely on an empty log at the start, and on row 1
  // reporting usUnmodified.
  void SetUp() override {
    MakePeople(ds, {{"1", "张三", 30, "10.5", "2024-05-01 08:00:00"},
                    {"2", "李四", 25, "3", nullptr},
                    {"3", "王五", 40, "7.25", nullptr}});
  }
  void editAge(const char* id, int age) {
    // ASSERT leaves just this helper, so when the id is missing the edit is skipped and the
    // calling test carries on with a recorded failure.
    ASSERT_TRUE(ds.Locate("F_ID", Variant(id)));
    ds.Edit();
    ds.FieldByName("F_AGE")->SetAsInteger(age);
    ds.Post();
  }
  void append(const char* id) {
    ds.Append();
    ds.FieldByName("F_ID")->SetAsString(id);
    ds.Post();
  }
  // Parses anew on each call, so the returned packet is a snapshot that later edits don't touch.
  TDataPacket delta() { return TDataPacket::Parse(ds.DeltaPacket()); }
  TClientDataSet ds;
};

TEST_F(ChangeLog, StatesAndCountsThroughTheOperations) {
  struct Step {
    const char* what;
    std::function<void(ChangeLog*)> act;
    // Counts changed rows, not operations: the second edit of row 1 leaves it at 1.
    int changeCount;
    const char* states;  // delta rows: m(odified) i(nserted) d(eleted)
  };
  // Each step builds on the rows the earlier ones left, so their order matters. Delta rows follow
  // row order, not time: deleting row 2 after inserting 4 puts d between m and i. An inserted row
  // stays i when edited, and drops out when deleted, taking the count from 3 to 2.
  const Step steps[] = {
      {"edit", [](ChangeLog* t) { t->editAge("1", 31); }, 1, "m"},
      {"edit again", [](ChangeLog* t) { t->editAge("1", 32); }, 1, "m"},
      {"insert", [](ChangeLog* t) { t->append("4"); }, 2, "m,i"},
      {"edit inserted", [](ChangeLog* t) { t->editAge("4", 9); }, 2, "m,i"},
      {"delete unmodified",
       [](ChangeLog* t) {
         t->ds.Locate("F_ID", Variant("2"));
         t->ds.Delete();
       },
       3, "m,d,i"},
      {"delete modified",
       [](ChangeLog* t) {
         t->ds.Locate("F_ID", Variant("1"));
         t->ds.Delete();
       },
       3, "d,d,i"},
      {"delete inserted",
       [](ChangeLog* t) {
         t->ds.Locate("F_ID", Variant("4"));
         t->ds.Delete();
       },
       2, "d,d"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.act(this);
    EXPECT_EQ(ds.ChangeCount(), s.changeCount);
    QStringList states;
    for (const TPacketRow& r : delta().Rows)
      states << (r.State == TPacketRowState::Modified   ? "m"
                 : r.State == TPacketRowState::Inserted ? "i"
                                                        : "d");
    EXPECT_EQ(states.join(","), QString::fromUtf8(s.states));
  }
  // The modified-then-deleted row carries its values from before the edit.
  const TDataPacket p = delta();
  // Index 2 is F_AGE. Row 1 held 32 when it was deleted, yet the delta gives the loaded 30.
  EXPECT_EQ(p.Rows[0].Original[2], Variant(30));
  EXPECT_TRUE(p.Rows[0].Values.empty());
  EXPECT_EQ(ds.RecordCount(), 1);
  // Merging makes both deletions final, which leaves row 3 alone.
  ds.MergeChangeLog();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_TRUE(delta().Rows.empty());
  EXPECT_EQ(Column(ds, "F_ID").join(","), "3");
}

TEST_F(ChangeLog, UpdateStatusOfTheCurrentRow) {
  EXPECT_EQ(ds.UpdateStatus(), usUnmodified);
  editAge("2", 1);
  EXPECT_EQ(ds.UpdateStatus(), usModified);
  // The old value survives Post; it changes when the log is merged or the row reverted, not with
  // each edit.
  EXPECT_EQ(ds.FieldByName("F_AGE")->OldValue(), Variant(25));
  append("9");
  EXPECT_EQ(ds.UpdateStatus(), usInserted);
  // An inserted row has no original, so its old value is null.
  EXPECT_TRUE(ds.FieldByName("F_AGE")->OldValue().isNull());
  ds.Locate("F_ID", Variant("3"));
  ds.Delete();
  // This view shows the deleted row alone, and its fields can still be read.
  ds.SetStatusFilter(usfDeleted);
  ASSERT_EQ(ds.RecordCount(), 1);
  EXPECT_EQ(ds.UpdateStatus(), usDeleted);
  EXPECT_EQ(ds.FieldByName("F_NAME")->AsString(), "王五");
  ds.RevertRecord();  // brings it back
  // The restored row is no longer deleted and so leaves this view. Without the status filter there
  // are the three loaded rows plus 9, and the two remaining changes are the edit of 2 and the
  // insert of 9.
  EXPECT_EQ(ds.RecordCount(), 0);
  ds.SetStatusFilter(0);
  EXPECT_EQ(ds.RecordCount(), 4);
  EXPECT_EQ(ds.ChangeCount(), 2);
}

TEST_F(ChangeLog, EditThenRevertLeavesNoChange) {
  // The full packet carries the change log too, so equal bytes later mean that both rows and log
  // are back to the start.
  const QByteArray before = ds.DataPacket();
  editAge("2", 77);
  ds.Edit();
  ds.FieldByName("F_NAME")->Clear();
  ds.Post();
  EXPECT_EQ(ds.ChangeCount(), 1);
  // Undoes both posts at once, going back to the loaded values rather than to the state before the
  // last edit.
  ds.RevertRecord();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(ds.FieldByName("F_AGE")->AsInteger(), 25);
  EXPECT_EQ(ds.FieldByName("F_NAME")->AsString(), "李四");
  EXPECT_EQ(ds.DataPacket(), before);
  // CancelUpdates undoes everything at once.
  editAge("1", 1);
  append("8");
  ds.Locate("F_ID", Variant("3"));
  ds.Delete();
  ds.CancelUpdates();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(ds.DataPacket(), before);
}

TEST_F(ChangeLog, InsertedThenDeletedRowLeavesNoTrace) {
  append("X1");
  editAge("X1", 5);
  ds.Locate("F_ID", Variant("X1"));
  ds.Delete();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_TRUE(delta().Rows.empty());
  // Searching the raw bytes for the unusual id finds a leftover anywhere in the packet, even where
  // parsing would not show it.
  EXPECT_FALSE(ds.DeltaPacket().contains("X1"));
  EXPECT_FALSE(ds.DataPacket().contains("X1"));
}

TEST_F(ChangeLog, NoLoggingChangesInPlace) {
  // Changes still take effect, including the removal of row 2, but nothing is recorded to count,
  // send or undo.
  ds.LogChanges = false;
  editAge("1", 2);
  append("5");
  ds.Locate("F_ID", Variant("2"));
  ds.Delete();
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(Column(ds, "F_ID").join(","), "1,3,5");
}

TEST_F(ChangeLog, DeltaAppliedToACopyOfTheOriginalGivesTheEditedPacket) {
  TClientDataSet copy;
  // Must be taken before the edits, because the delta is matched against the original rows.
  copy.SetData(ds.Data());
  editAge("1", 31);
  ds.Edit();
  ds.FieldByName("F_MONEY")->SetAsString("0.0001");
  ds.FieldByName("F_TIME")->SetAsString("2024-06-01 12:00:00.500");
  ds.Post();
  ds.Locate("F_ID", Variant("2"));
  ds.Delete();
  append("4");
  // Append and Post leave the cursor on row 4, so this edit goes into the inserted row.
  ds.Edit();
  ds.FieldByName("F_NAME")->SetAsString("新\"人\"\n");
  ds.Post();
  // Applying records the changes in the copy's own log instead of merging them, which is why
  // counts and deltas can be compared before the merges.
  copy.ApplyDelta(ds.Delta());
  EXPECT_EQ(copy.ChangeCount(), ds.ChangeCount());
  EXPECT_EQ(copy.DeltaPacket(), ds.DeltaPacket());
  ds.MergeChangeLog();
  copy.MergeChangeLog();
  EXPECT_EQ(copy.DataPacket(), ds.DataPacket());
}

TEST_F(ChangeLog, ADeltaThatDoesNotFitChangesNothing) {
  TClientDataSet other;
  other.SetData(ds.Data());
  other.Locate("F_ID", Variant("3"));
  other.Edit();
  other.FieldByName("F_AGE")->SetAsInteger(1);
  other.Post();
  other.Locate("F_ID", Variant("1"));
  other.Delete();
  // Holds the deletion of row 1, which would still fit later, and the edit of row 3, which won't.
  // A delta applied halfway would therefore show in the comparison at the end.
  const Variant delta = other.Delta();
  editAge("3", 2);
  ds.MergeChangeLog();
  ds.Locate("F_ID", Variant("3"));
  ds.Edit();
  ds.FieldByName("F_ID")->SetAsString("33");  // the key the delta looks for is gone
  ds.Post();
  ds.MergeChangeLog();
  const QByteArray before = ds.DataPacket();
  try {
    ds.ApplyDelta(delta);
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Record not found or changed by another user");
  }
  EXPECT_EQ(ds.DataPacket(), before);
  EXPECT_EQ(ds.RecordCount(), 3);
}

// The save-all packet: a table name and a delta per row, built from the empty structure.
TEST(SaveAllPacket, HoldingThreeDeltasRoundTripsByteForByte) {
  TClientDataSet cdsSave("cdsSave");
  cdsSave.FieldDefs().Add("F_Table", ftString, 50, true);
  cdsSave.FieldDefs().Add("F_Delta", ftBlob, 0, true);
  cdsSave.CreateDataSet();
  // Taken while there are no rows, so it holds just the field definitions, and it stays usable
  // after Close.
  const Variant structure = cdsSave.Data();
  cdsSave.Close();

  TClientDataSet work;
  work.SetData(structure);
  const char* tables[] = {"T_CONSUME", "T_BathAmount", "T_ExpenseCard"};
  for (int i = 0; i < 3; ++i) {
    TClientDataSet t;
    MakePeople(t, {{"1", "甲", i, "1", nullptr}, {"2", "乙", 2, "2", nullptr}});
    t.Edit();
    t.FieldByName("F_MONEY")->SetAsString(QString::number(i) + ".5");
    t.Post();
    t.Append();
    t.FieldByName("F_ID")->SetAsString("n" + QString::number(i));
    t.Post();
    ASSERT_GT(t.ChangeCount(), 0);
    work.Append();
    work.FieldByName("F_Table")->SetAsString(tables[i]);
    // The whole delta packet of one table becomes the blob value of one outer row.
    work.FieldByName("F_Delta")->SetAsVariant(t.Delta());
    work.Post();
  }
  ASSERT_EQ(work.ChangeCount(), 3);
  const QByteArray packet = work.DataPacket();

  TClientDataSet server;
  server.SetDataPacket(packet);
  // Bytes, not just values, must survive loading and writing again.
  EXPECT_EQ(server.DataPacket(), packet);
  const TDataPacket decoded = TDataPacket::Parse(packet);
  EXPECT_EQ(decoded.ToJson(), packet);
  ASSERT_EQ(decoded.Rows.size(), 3u);
  EXPECT_EQ(decoded.Fields[0].Name, "F_Table");
  EXPECT_EQ(decoded.Rows[1].State, TPacketRowState::Inserted);
  EXPECT_EQ(decoded.Rows[1].Values[0], Variant("T_BathAmount"));
  // The nested delta reads back as a delta.
  const TDataPacket nested = TDataPacket::Parse(decoded.Rows[2].Values[1].toBytes());
  // Only the edited row 1 and the new n2 appear; the untouched row 2 is not part of a delta.
  ASSERT_EQ(nested.Rows.size(), 2u);
  EXPECT_EQ(nested.Rows[0].State, TPacketRowState::Modified);
  EXPECT_EQ(nested.Rows[0].Values[3], Variant(Currency::parse("2.5")));
  EXPECT_EQ(nested.Rows[0].Original[3], Variant(Currency(1)));
  EXPECT_EQ(nested.Rows[1].State, TPacketRowState::Inserted);
  // The structure itself stays empty.
  TClientDataSet again;
  again.SetData(structure);
  EXPECT_TRUE(again.IsEmpty());
}

TEST_F(ChangeLog, TruncatedOrDamagedPacketIsRefusedAndTheRowsStay) {
  editAge("1", 50);
  const QByteArray good = ds.DataPacket();
  const QByteArray before = ds.DataPacket();
  // Moves off the first row so that a reset of the cursor would be noticed.
  ds.SetRecNo(2);
  int tried = 0;
  // The cuts run from an empty packet to one that lacks just its last byte.
  for (qsizetype n :
       {qsizetype(0), qsizetype(1), good.size() / 3, good.size() / 2, good.size() - 2, good.size() - 1}) {
    SCOPED_TRACE(n);
    EXPECT_THROW(ds.SetDataPacket(good.left(n)), EDataPacketError);
    ++tried;
  }
  EXPECT_EQ(tried, 6);
  // A refused packet must leave everything in place: the open state, position, log and rows.
  EXPECT_TRUE(ds.Active());
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(ds.DataPacket(), before);
  // Loading the whole packet keeps the change log.
  TClientDataSet copy;
  copy.SetDataPacket(good);
  EXPECT_EQ(copy.ChangeCount(), 1);
  EXPECT_EQ(copy.DeltaPacket(), ds.DeltaPacket());
}

TEST_F(ChangeLog, SavesToAndLoadsFromALocalFile) {
  QTemporaryDir dir;
  const QString file = dir.filePath("cdsPeople.json");
  editAge("2", 26);
  ds.SaveToFile(file);
  TClientDataSet loaded;
  loaded.LoadFromFile(file);
  EXPECT_EQ(loaded.DataPacket(), ds.DataPacket());
  EXPECT_EQ(loaded.ChangeCount(), 1);
  // A damaged file is refused and the loaded rows stay.
  QFile f(file);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
  f.write("{\"format\":\"wexo-packet\",\"version\":1,\"fields\":[");
  // Closing flushes the buffered bytes, so the load below reads the damaged text, which breaks off
  // inside the field list.
  f.close();
  EXPECT_THROW(loaded.LoadFromFile(file), EDataPacketError);
  EXPECT_EQ(loaded.RecordCount(), 3);
  // A file that can't be opened raises EDatabaseError, while one with damaged content raises
  // EDataPacketError.
  EXPECT_THROW(loaded.LoadFromFile(dir.filePath("missing.json")), EDatabaseError);
  EXPECT_THROW(ds.SaveToFile(dir.filePath("no/such/dir/x.json")), EDatabaseError);
}

}  // namespace
