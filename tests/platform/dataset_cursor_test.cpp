/*
 * Drives the client data set as a cursor over rows: moving, editing, searching, sorting,
 * filtering, aggregating and notifying listeners. Most tests load the same four people and compare
 * the F_ID column joined into one string, which shows at once which rows a view holds and in what
 * order. Cursors cloned from one another share rows but keep their own position, index and filter,
 * so a change posted through one must reach the others. A long pseudo-random run checks that
 * against newly opened cursors. The closing tests hold the quick text and field look-ups to the
 * results of the plain ones.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "dataset_test_util.h"
#include "platform/client_data_set.h"
#include "platform/data_stamp.h"

namespace {

class People : public ::testing::Test {
 protected:
  // Later tests lean on these values: two people are aged 25, which gives ties, abc and ABD sort
  // differently with and without letter case, and row 3 has no time.
  void SetUp() override {
    MakePeople(ds, {{"1", "张三", 30, "10.5", "2024-05-01 08:00:00"},
                    {"2", "李四", 25, "3", "2024-05-02 09:30:00"},
                    {"3", "abc", 40, "7.25", nullptr},
                    {"4", "ABD", 25, "0.01", "2024-04-30 21:15:00"}});
  }
  TClientDataSet ds{"cdsPeople"};
};

TEST_F(People, NavigatesWithEofAndBofAsTheOriginal) {
  EXPECT_TRUE(ds.Bof());
  EXPECT_FALSE(ds.Eof());
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(ds.RecordCount(), 4);
  ds.Prior();
  EXPECT_TRUE(ds.Bof());
  EXPECT_EQ(ds.RecNo(), 1);
  // MoveBy returns the rows really moved: from row 1 just three lie ahead. Running past the end
  // sets Eof but leaves the cursor on the last row.
  EXPECT_EQ(ds.MoveBy(10), 3);
  EXPECT_TRUE(ds.Eof());
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "4");
  ds.First();
  int n = 0;
  // Arriving on row 4 does not set Eof yet; the Next after it does. That is why the loop counts
  // the last row too.
  while (!ds.Eof()) {
    ++n;
    ds.Next();
  }
  EXPECT_EQ(n, 4);
  ds.SetRecNo(2);
  EXPECT_EQ(ds.FieldByName("F_NAME")->AsString(), "李四");
  const TBookmark b = ds.GetBookmark();
  ds.Last();
  EXPECT_TRUE(ds.Eof());
  ds.GotoBookmark(b);
  EXPECT_EQ(ds.RecNo(), 2);
}

TEST_F(People, EventsRunInTheOriginalOrder) {
  QStringList log;
  // The name is captured by value because the parameter is gone when the handler runs, while log
  // is shared by reference and collects all handlers' entries in order.
  auto rec = [&](const char* name) { return [&log, name](TClientDataSet*) { log << name; }; };
  ds.BeforeInsert = rec("BeforeInsert");
  ds.AfterInsert = rec("AfterInsert");
  ds.OnNewRecord = [&](TClientDataSet* d) {
    log << "OnNewRecord";
    // Sets the id here because Post follows Append with no other assignment.
    d->FieldByName("F_ID")->SetAsString("9");
  };
  ds.BeforePost = rec("BeforePost");
  ds.AfterPost = rec("AfterPost");
  ds.BeforeEdit = rec("BeforeEdit");
  ds.AfterEdit = rec("AfterEdit");
  ds.BeforeCancel = rec("BeforeCancel");
  ds.AfterCancel = rec("AfterCancel");
  ds.BeforeDelete = rec("BeforeDelete");
  ds.AfterDelete = rec("AfterDelete");
  ds.BeforeScroll = rec("BeforeScroll");
  ds.AfterScroll = rec("AfterScroll");
  ds.Append();
  EXPECT_FALSE(ds.Modified());  // defaults and OnNewRecord do not count
  ds.Post();
  ds.Edit();
  ds.Cancel();
  ds.Delete();
  ds.Next();
  // Insert and delete carry their scroll events inside: BeforeScroll follows BeforeInsert or
  // BeforeDelete, and AfterScroll comes last. Posting, editing and cancelling an edit raise no
  // scroll event.
  EXPECT_EQ(log.join(","),
            "BeforeInsert,BeforeScroll,OnNewRecord,AfterInsert,AfterScroll,BeforePost,AfterPost,"
            "BeforeEdit,AfterEdit,BeforeCancel,AfterCancel,BeforeDelete,BeforeScroll,AfterDelete,AfterScroll,"
            "BeforeScroll,AfterScroll");
  // A handler that throws stops the action.
  ds.BeforeDelete = [](TClientDataSet*) { throw EDatabaseError("stop"); };
  EXPECT_THROW(ds.Delete(), EDatabaseError);
  // One row was appended and one deleted before, so 4 means that the refused delete removed
  // nothing.
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(People, InsertGoesBeforeTheCurrentRowAndAppendAtTheEnd) {
  ds.SetRecNo(2);
  ds.Insert();
  ds.FieldByName("F_ID")->SetAsString("1a");
  ds.Post();
  ds.Append();
  ds.FieldByName("F_ID")->SetAsString("5");
  // Defaults are filled in at Append, so this one is too late for the current row and is read from
  // a later new row below.
  ds.FieldByName("F_AGE")->DefaultExpression = "7";
  ds.Post();
  EXPECT_EQ(Column(ds, "F_ID").join(","), "1,1a,2,3,4,5");
  // Cancel of an insert leaves no row and goes back.
  ds.SetRecNo(3);
  ds.Append();
  ds.Cancel();
  EXPECT_EQ(ds.RecordCount(), 6);
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "2");
  // Defaults fill new rows.
  ds.Append();
  EXPECT_EQ(ds.FieldByName("F_AGE")->AsInteger(), 7);
  ds.Cancel();
  // Navigating posts a pending edit.
  ds.Edit();
  ds.FieldByName("F_NAME")->SetAsString("王五");
  // Next posts the name before moving; Prior just returns to the row to read it.
  ds.Next();
  ds.Prior();
  EXPECT_EQ(ds.FieldByName("F_NAME")->AsString(), "王五");
}

TEST_F(People, EditOnAnEmptyDataSetInsertsAndDeleteNeedsARow) {
  // Clears the rows without logging deletions, hence the change count of 0.
  ds.EmptyDataSet();
  EXPECT_TRUE(ds.IsEmpty());
  EXPECT_EQ(ds.ChangeCount(), 0);
  try {
    ds.Delete();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsPeople: Cannot perform this operation on an empty dataset");
  }
  // With no row to edit, Edit starts a new one and the state becomes dsInsert.
  ds.Edit();
  EXPECT_EQ(ds.State(), dsInsert);
  ds.Cancel();
  ds.Close();
  EXPECT_THROW(ds.First(), EDatabaseError);
  EXPECT_TRUE(ds.Data().isNull());
  // Close dropped the rows, so there is nothing to open until data is loaded or created again.
  EXPECT_THROW(ds.Open(), EDatabaseError);
}

TEST_F(People, LocateAndLookupOnOneOrSeveralFields) {
  EXPECT_TRUE(ds.Locate("F_NAME", Variant("李四")));
  EXPECT_EQ(ds.RecNo(), 2);
  // Without options the whole text must match, and "ab" is just the start of "abc".
  EXPECT_FALSE(ds.Locate("F_NAME", Variant("ab")));
  EXPECT_EQ(ds.RecNo(), 2);  // stays put
  // The prefix is still case-sensitive: it finds abc in row 3 and would not accept ABD.
  EXPECT_TRUE(ds.Locate("F_NAME", Variant("ab"), loPartialKey));
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "3");
  EXPECT_TRUE(ds.Locate("F_NAME", Variant("abd"), loCaseInsensitive));
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "4");
  // Values pair with the field names in order, and all must match. Age 25 alone would fit row 4 as
  // well.
  EXPECT_TRUE(ds.Locate("F_AGE;F_NAME", {Variant(25), Variant("李四")}));
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "2");
  EXPECT_TRUE(ds.Locate("F_MONEY", Variant("7.25")));  // text key read as money
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "3");
  // A null key finds the row whose field is null instead of matching nothing.
  EXPECT_TRUE(ds.Locate("F_TIME", Variant::Null()));
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "3");
  ds.First();
  EXPECT_EQ(ds.Lookup("F_ID", Variant("4"), "F_NAME"), Variant("ABD"));
  EXPECT_TRUE(ds.Lookup("F_ID", Variant("9"), "F_NAME").isNull());
  // Gives one value per result field, so vs[1] is the age. Neither look-up moves the cursor, which
  // the RecNo check confirms.
  const auto vs = ds.LookupValues("F_ID", {Variant("1")}, "F_NAME;F_AGE");
  ASSERT_EQ(vs.size(), 2u);
  EXPECT_EQ(vs[1], Variant(30));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_THROW(ds.Locate("F_NONE", Variant(1)), EDatabaseError);
}

TEST_F(People, LocateOnAnIndexSearchesByHalves) {
  // Ages 25, 25, 30, 40 with ties settled by id give 2,4,1,3.
  ds.SetIndexFieldNames("F_AGE;F_ID");
  EXPECT_EQ(Column(ds, "F_ID").join(","), "2,4,1,3");
  // Searching by the leading field alone is allowed on a two-field index.
  EXPECT_TRUE(ds.Locate("F_AGE", Variant(30)));
  EXPECT_EQ(ds.FieldByName("F_ID")->AsString(), "1");
  EXPECT_TRUE(ds.Locate("F_AGE;F_ID", {Variant(25), Variant("4")}));
  EXPECT_EQ(ds.RecNo(), 2);
  // 26 falls between existing ages, so the search must end without a match instead of settling on
  // a neighbour.
  EXPECT_FALSE(ds.Locate("F_AGE", Variant(26)));
  // A larger sorted view.
  TClientDataSet big;
  big.FieldDefs().Add("F_N", ftInteger);
  big.CreateDataSet();
  big.DisableControls();
  // Even numbers only: 6000 is the 3001st value, and 6001 falls into a gap in the middle.
  for (int i = 0; i < 4096; ++i) big.AppendRecord({Variant(i * 2)});
  big.SetIndexFieldNames("F_N");
  EXPECT_TRUE(big.Locate("F_N", Variant(6000)));
  EXPECT_EQ(big.RecNo(), 3001);
  EXPECT_FALSE(big.Locate("F_N", Variant(6001)));
}

TEST_F(People, IndexesSortBySeveralFieldsDescendingAndWithoutCase) {
  // Age runs downward as the fourth argument asks, and the name settles ties upward: 40, 30, then
  // ABD before 李四 at 25.
  ds.AddIndex("idxAgeDesc", "F_AGE;F_NAME", 0, "F_AGE", "F_NAME");
  ds.SetIndexName("idxAgeDesc");
  EXPECT_EQ(Column(ds, "F_ID").join(","), "3,1,4,2");
  ds.AddIndex("idxName", "F_NAME", ixCaseInsensitive);
  ds.SetIndexName("idxName");
  // Ignoring case, c comes before d, so abc leads. With case, the capital A sorts before the small
  // one and ABD leads.
  EXPECT_EQ(Column(ds, "F_NAME").join(","), "abc,ABD,张三,李四");
  ds.SetIndexFieldNames("F_NAME");  // case-sensitive
  EXPECT_EQ(Column(ds, "F_NAME").join(","), "ABD,abc,张三,李四");
  // Sorting by field names replaces the named index, so its name reads empty.
  EXPECT_EQ(ds.IndexName(), "");
  ds.SetIndexFieldNames("F_TIME");  // nulls first
  EXPECT_EQ(Column(ds, "F_ID").join(","), "3,4,1,2");
  // A posted row moves to its place.
  ds.Locate("F_ID", Variant("3"));
  ds.Edit();
  ds.FieldByName("F_TIME")->SetAsString("2030-01-01");
  ds.Post();
  // The row went from first to last place and the cursor went with it.
  EXPECT_EQ(ds.RecNo(), 4);
  EXPECT_EQ(Column(ds, "F_ID").join(","), "4,1,2,3");
  EXPECT_THROW(ds.SetIndexName("nope"), EDatabaseError);
  // Without an index the rows return to their own order, unaffected by the changed time.
  ds.SetIndexFieldNames("");
  EXPECT_EQ(Column(ds, "F_ID").join(","), "1,2,3,4");
}

TEST_F(People, FiltersWithTheSystemsTextsAndARecordCallback) {
  struct Case {
    const char* filter;
    const char* ids;
  };
  // In the third filter rows 2 and 4 pass the age and money tests, and the name test then drops
  // row 2.
  const Case cases[] = {
      {"1=1", "1,2,3,4"},
      {"F_AGE = 25", "2,4"},
      {"F_AGE > 24 and F_MONEY < 5 and F_NAME <> '李四'", "4"},
      {"F_ID in ('1','3')", "1,3"},
      {" (F_NAME like '%张%')", "1"},
      {"F_TIME is null", "3"},
      {"not F_ID in ('1')", "2,3,4"},
  };
  // Filtering is already on, so each SetFilter below rebuilds the view at once.
  ds.SetFiltered(true);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    ds.SetFilter(QString::fromUtf8(c.filter));
    EXPECT_EQ(Column(ds, "F_ID").join(","), QString::fromUtf8(c.ids));
  }
  EXPECT_THROW(ds.SetFilter("F_AGE = "), EFilterError);
  // A filter that doesn't parse is refused and the previous one stays in force.
  EXPECT_EQ(ds.Filter(), "not F_ID in ('1')");
  // Runs beside the filter text. With the text emptied below, the callback alone decides, and ages
  // under 30 leave rows 2 and 4.
  ds.OnFilterRecord = [](TClientDataSet* d, bool& accept) {
    accept = d->FieldByName("F_AGE")->AsInteger() < 30;
  };
  ds.SetFilter("");
  EXPECT_EQ(Column(ds, "F_ID").join(","), "2,4");
  // An edited row that no longer passes leaves the view.
  ds.First();
  ds.Edit();
  // The first visible row is 2, and 99 fails the callback's limit of 30 when it is posted.
  ds.FieldByName("F_AGE")->SetAsInteger(99);
  ds.Post();
  EXPECT_EQ(Column(ds, "F_ID").join(","), "4");
  ds.SetFiltered(false);
  EXPECT_EQ(ds.RecordCount(), 4);
}

TEST_F(People, AggregatesOverTheCurrentView) {
  EXPECT_EQ(ds.Aggregate("SUM(F_MONEY)"), Variant(Currency::parse("20.76")));
  EXPECT_EQ(ds.Aggregate("sum(F_AGE)"), Variant(int64_t(120)));
  // 20.76 over four rows is 5.19. Money averages stay money, while the average of an integer field
  // comes back as a double.
  EXPECT_EQ(ds.Aggregate("AVG(F_MONEY)"), Variant(Currency::parse("5.19")));
  EXPECT_EQ(ds.Aggregate("AVG(F_AGE)"), Variant(30.0));
  EXPECT_EQ(ds.Aggregate("MIN(F_NAME)"), Variant("ABD"));
  EXPECT_EQ(ds.Aggregate("MAX(F_TIME)").toDateTime(), TDateTime::StrToDateTime("2024-05-02 09:30:00"));
  // Counting a field skips its nulls, here row 3; counting * takes all rows.
  EXPECT_EQ(ds.Aggregate("COUNT(F_TIME)"), Variant(3));
  EXPECT_EQ(ds.Aggregate("COUNT(*)"), Variant(4));
  ds.SetFilter("F_AGE = 25");
  ds.SetFiltered(true);
  EXPECT_EQ(ds.Aggregate("SUM(F_MONEY)"), Variant(Currency::parse("3.01")));
  ds.SetFilter("F_AGE = 1");
  // Over no rows a sum is null rather than zero, while a count is 0.
  EXPECT_TRUE(ds.Aggregate("SUM(F_MONEY)").isNull());
  EXPECT_EQ(ds.Aggregate("COUNT(*)"), Variant(0));
  EXPECT_THROW(ds.Aggregate("SUM(F_NAME)"), EDatabaseError);
  EXPECT_THROW(ds.Aggregate("MEDIAN(F_AGE)"), EDatabaseError);
}

TEST_F(People, ClonesShareTheRowsButNotTheCursor) {
  TClientDataSet clone;
  clone.CloneCursor(&ds);
  clone.SetIndexFieldNames("F_AGE");
  clone.SetFilter("F_AGE >= 30");
  clone.SetFiltered(true);
  EXPECT_EQ(Column(clone, "F_ID").join(","), "1,3");
  ds.Locate("F_ID", Variant("2"));
  ds.Edit();
  // Age 50 brings row 2 into the clone's filter and sorts it after 40, so it appears last there.
  ds.FieldByName("F_AGE")->SetAsInteger(50);
  ds.Post();
  EXPECT_EQ(Column(clone, "F_ID").join(","), "1,3,2");
  clone.Last();
  clone.Delete();  // row 2, through the clone
  EXPECT_EQ(Column(ds, "F_ID").join(","), "1,3,4");
  // Row 2 was edited through one cursor and deleted through the other, and counts once in the
  // shared log.
  EXPECT_EQ(ds.ChangeCount(), 1);
  // ds stood on the deleted row; the row after it moved up into position 2.
  EXPECT_EQ(ds.RecNo(), 2);
}

TEST_F(People, CalculatedAndLookupFields) {
  TClientDataSet names("cdsNames");
  names.FieldDefs().Add("F_AGE", ftInteger);
  names.FieldDefs().Add("F_TEXT", ftString, 20);
  names.CreateDataSet();
  names.AppendRecord({Variant(25), Variant("二十五")});
  names.AppendRecord({Variant(30), Variant("三十")});

  TClientDataSet p;
  TField* id = p.AddField("F_ID", ftString, 10);
  p.AddField("F_NAME", ftWideString, 20);
  p.AddField("F_AGE", ftInteger);
  TField* shortName = p.AddField("F_SHORT", ftString, 20, fkCalculated);
  // F_AGE of the current row is searched in F_AGE of names, and F_TEXT of the row found becomes
  // the value.
  TField* ageText = p.AddLookupField("F_AGETEXT", ftString, 20, "F_AGE", &names, "F_AGE", "F_TEXT");
  int calcs = 0;
  p.OnCalcFields = [&](TClientDataSet* d) {
    ++calcs;
    const QString n = d->FieldByName("F_NAME")->AsString();
    // Replaces the second character with a star: 张三 gives 张* and 欧阳锋 gives 欧*锋. One-character
    // names stay as they are. Calculated fields can be set inside this handler; the same call
    // outside raises, as checked below.
    d->FieldByName("F_SHORT")->SetAsString(n.size() > 1 ? n.left(1) + "*" + n.mid(2) : n);
  };
  // The look-up source must already be filled, since the first row's look-up is read right after
  // loading.
  p.SetData(ds.Data());          // persistent fields bind to the packet's columns
  EXPECT_EQ(p.FieldCount(), 8);  // the packet's other columns get fields too
  EXPECT_EQ(id->AsString(), "1");
  EXPECT_EQ(shortName->AsString(), "张*");
  EXPECT_EQ(ageText->AsString(), "三十");
  p.Next();
  EXPECT_EQ(ageText->AsString(), "二十五");
  p.Next();
  // Age 40 has no row in names, so the look-up gives null instead of an error.
  EXPECT_TRUE(ageText->IsNull());
  // The cursor is on the third row here, so the calculated text has to be worked out for a row
  // that isn't current.
  EXPECT_EQ(p.DisplayTextAt(0, shortName->Index()), "张*");
  EXPECT_THROW(shortName->SetAsString("x"), EDatabaseError);
  // Editing recalculates.
  p.Edit();
  // Nothing is posted yet: the recalculation follows the assignment itself.
  p.FieldByName("F_NAME")->SetAsString("欧阳锋");
  EXPECT_EQ(shortName->AsString(), "欧*锋");
  p.Cancel();
  EXPECT_GT(calcs, 0);
  // Calculated fields never travel in packets.
  EXPECT_FALSE(p.DataPacket().contains("F_SHORT"));
  // A persistent field the packet lacks is refused.
  TClientDataSet q;
  q.AddField("F_MISSING", ftInteger);
  try {
    q.SetData(ds.Data());
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "Field 'F_MISSING' not found");
  }
  TClientDataSet r;
  r.AddField("F_NAME", ftInteger);
  // F_NAME is declared as an integer but the packet holds text, and a type mismatch is refused
  // just like a missing column.
  EXPECT_THROW(r.SetData(ds.Data()), EDatabaseError);
}

TEST_F(People, ControlsHearChangesUnlessDisabled) {
  std::vector<TDataEvent> events;
  const int id = ds.AddListener([&](TDataEvent e, TField*) { events.push_back(e); });
  ds.Next();
  ds.Edit();
  ds.FieldByName("F_AGE")->SetAsInteger(1);
  ds.Post();
  // Four calls give four events in the same order.
  EXPECT_EQ(events,
            (std::vector<TDataEvent>{deDataSetScroll, deUpdateState, deRecordChange, deDataSetChange}));
  events.clear();
  ds.DisableControls();
  ds.First();
  ds.Delete();
  EXPECT_TRUE(events.empty());
  ds.EnableControls();
  // However much happened while disabled, here a move and a delete, listeners get one general
  // change event.
  EXPECT_EQ(events, std::vector<TDataEvent>{deDataSetChange});
  ds.RemoveListener(id);
  ds.Next();
  // The move after RemoveListener adds no event.
  EXPECT_EQ(events.size(), 1u);
  // Deleting the first row moved up the row whose age was set to 1 above.
  EXPECT_EQ(ds.ValueAt(0, 2), Variant(1));
  EXPECT_EQ(ds.UpdateStatusAt(0), usModified);
}

TEST_F(People, ReadOnlyDataSetRefusesChanges) {
  // Takes effect on an open data set at once; there is no need to load again.
  ds.ReadOnly = true;
  try {
    ds.Edit();
    ADD_FAILURE();
  } catch (const EDatabaseError& e) {
    EXPECT_STREQ(e.what(), "cdsPeople: Cannot modify a read-only dataset");
  }
  EXPECT_THROW(ds.Append(), EDatabaseError);
  EXPECT_THROW(ds.Delete(), EDatabaseError);
}

}  // namespace

namespace {

// Cursors over the same rows with their own order and filter: after every
// change made through another cursor each must show what a cursor opened
// afresh with the same settings shows.
struct TCursorSetup {
  const char* index;  // IndexFieldNames
  // An empty text leaves filtering off altogether.
  const char* filter;
  TUpdateStatusSet statuses;
};

}  // namespace

TEST_F(People, OtherCursorsFollowEveryChangeAsIfOpenedAfresh) {
  const TCursorSetup setups[] = {{"", "", 0},
                                 {"", "F_AGE >= 30", 0},
                                 {"F_AGE", "", 0},  // equal ages keep the rows' order
                                 {"F_AGE;F_NAME", "F_AGE < 45", 0},
                                 {"F_NAME", "", usfModified | usfInserted | usfDeleted},
                                 // a name the rows are found by through the store's index
                                 {"", "F_NAME = 'n1' and F_AGE >= 25", 0},
                                 {"F_AGE", "F_NAME = 'n2'", usfModified | usfInserted | usfDeleted}};
  std::vector<std::unique_ptr<TClientDataSet>> cursors;
  // The fresh cursor's filter is the same condition in a form no index
  // serves: every row is tested.
  auto configure = [](TClientDataSet& c, const TCursorSetup& s, bool everyRow = false) {
    c.SetIndexFieldNames(QString::fromUtf8(s.index));
    c.SetStatusFilter(s.statuses);
    if (*s.filter) {
      const QString filter = QString::fromUtf8(s.filter);
      c.SetFilter(everyRow ? QStringLiteral("(%1) or 1 = 0").arg(filter) : filter);
      c.SetFiltered(true);
    }
  };
  for (const TCursorSetup& s : setups) {
    cursors.push_back(std::make_unique<TClientDataSet>());
    cursors.back()->CloneCursor(&ds, true);
    configure(*cursors.back(), s);
  }
  // Makes two comparisons per setup. The long-lived cursor against the fresh one shows errors in
  // following changes; the newly opened one with the plain filter shows errors in finding rows
  // through the index. Both are judged by the cursor that tests every row.
  auto check = [&](int step) {
    for (size_t i = 0; i < cursors.size(); ++i) {
      TClientDataSet fresh;
      fresh.CloneCursor(&ds, true);
      configure(fresh, setups[i], true);
      EXPECT_EQ(Column(*cursors[i], "F_ID"), Column(fresh, "F_ID")) << "step " << step << ", cursor " << i;
      TClientDataSet indexed;
      indexed.CloneCursor(&ds, true);
      configure(indexed, setups[i]);
      EXPECT_EQ(Column(indexed, "F_ID"), Column(fresh, "F_ID")) << "step " << step << ", opened cursor " << i;
    }
  };
  // A fixed seed repeats the same operations on every run, so a reported step number can be
  // reproduced.
  uint32_t seed = 12345;
  auto next = [&](uint32_t n) {
    seed = seed * 1103515245u + 12345u;
    // Unsigned arithmetic wraps by definition, and the high half is used because the low bits of
    // such a generator repeat quickly. n must not be 0.
    return (seed >> 16) % n;
  };
  int id = 10;
  for (int step = 0; step < 90; ++step) {
    const uint32_t what = next(5);
    // An empty set is always given a row, because edit, delete and revert need a current row and a
    // nonzero RecordCount for next().
    if (what == 0 || ds.IsEmpty()) {
      // New rows, some with the same age as others.
      ds.SetRecNo(int(next(uint32_t(std::max(1, ds.RecordCount())))) + 1);
      if (next(2)) ds.Insert(); else ds.Append();
      ds.FieldByName("F_ID")->SetAsString(QString::number(id++));
      ds.FieldByName("F_NAME")->SetAsString(QStringLiteral("n%1").arg(next(5)));
      // Gives ages from 20 to 45 in fives, on both sides of the filters' limits at 25, 30 and 45.
      // With six possible values, equal ages are frequent.
      ds.FieldByName("F_AGE")->SetAsInteger(int(20 + 5 * next(6)));
      ds.Post();
    } else if (what == 1) {
      ds.SetRecNo(int(next(uint32_t(ds.RecordCount()))) + 1);
      ds.Edit();
      ds.FieldByName("F_AGE")->SetAsInteger(int(20 + 5 * next(6)));
      if (next(2)) ds.FieldByName("F_NAME")->SetAsString(QStringLiteral("n%1").arg(next(5)));
      ds.Post();
    } else if (what == 2) {
      ds.SetRecNo(int(next(uint32_t(ds.RecordCount()))) + 1);
      ds.Delete();
    } else if (what == 3) {
      ds.SetRecNo(int(next(uint32_t(ds.RecordCount()))) + 1);
      // May hit an unchanged row, which must then stay as it is.
      ds.RevertRecord();
    } else {
      ds.MergeChangeLog();
    }
    check(step);
  }
}

// Another cursor stays on its row while the rows around it are edited, and
// loses a row edited out of its filter or deleted; the rows' version moves
// with each posted or deleted row and each load, never with a read.
TEST_F(People, AnotherCursorStaysOnItsRowAndTheVersionMovesWithChanges) {
  TClientDataSet all, adults;
  all.CloneCursor(&ds, true);
  adults.CloneCursor(&ds, true);
  adults.SetFilter(QStringLiteral("F_AGE >= 25"));
  adults.SetFiltered(true);
  // All four people pass the adults filter at this point, so both cursors stand on id 3.
  all.SetRecNo(3);
  adults.SetRecNo(3);
  const auto version = TDataSetAccess::StampOf(&ds);
  // Cursors over the same rows report the same stamp.
  EXPECT_EQ(TDataSetAccess::StampOf(&all), version);
  ds.First();
  EXPECT_EQ(ds.FieldByName("F_NAME")->AsString(), QStringLiteral("张三"));
  EXPECT_EQ(TDataSetAccess::StampOf(&ds), version);

  ds.Edit();
  ds.FieldByName("F_AGE")->SetAsInteger(31);
  ds.Post();
  EXPECT_NE(TDataSetAccess::StampOf(&ds), version);
  EXPECT_EQ(all.RecNo(), 3);
  EXPECT_EQ(all.FieldByName("F_ID")->AsString(), QStringLiteral("3"));
  EXPECT_EQ(adults.RecNo(), 3);
  EXPECT_EQ(adults.FieldByName("F_ID")->AsString(), QStringLiteral("3"));
  ds.Edit();
  // 20 is below the filter's 25, so row 1 leaves the adults view. That cursor stays on id 3, whose
  // position drops from 3 to 2.
  ds.FieldByName("F_AGE")->SetAsInteger(20);
  ds.Post();
  EXPECT_EQ(Column(adults, "F_ID"), QStringList({"2", "3", "4"}));
  EXPECT_EQ(adults.RecNo(), 2);
  EXPECT_EQ(adults.FieldByName("F_ID")->AsString(), QStringLiteral("3"));
  ds.Edit();
  ds.FieldByName("F_AGE")->SetAsInteger(50);
  ds.Post();
  EXPECT_EQ(Column(adults, "F_ID"), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(adults.FieldByName("F_ID")->AsString(), QStringLiteral("3"));

  ds.Append();
  ds.FieldByName("F_ID")->SetAsString(QStringLiteral("5"));
  ds.FieldByName("F_AGE")->SetAsInteger(60);
  ds.Post();
  EXPECT_EQ(Column(all, "F_ID"), QStringList({"1", "2", "3", "4", "5"}));
  const auto before = TDataSetAccess::StampOf(&ds);
  // Deletes row 5, which was never merged. It leaves no log entry, yet the stamp still has to
  // move.
  ds.Delete();
  EXPECT_NE(TDataSetAccess::StampOf(&ds), before);
  EXPECT_EQ(Column(all, "F_ID"), QStringList({"1", "2", "3", "4"}));
  EXPECT_EQ(Column(adults, "F_ID"), QStringList({"1", "2", "3", "4"}));

  const auto loaded = TDataSetAccess::StampOf(&ds);
  // Loads the very same content, so the stamp tells of the load and not of a difference in values.
  ds.SetData(ds.Data());
  EXPECT_NE(TDataSetAccess::StampOf(&ds), loaded);
  ds.Close();
  // A closed data set reports the default stamp.
  EXPECT_EQ(TDataSetAccess::StampOf(&ds), TDataStamp{});
}

// One text equality, the filter the engines set per row key: the same rows
// as the general evaluation, letter case and partial compare included.
// RowsWithText finds the rows the filter on the text would show, as rows of
// the current view, also after edits and deletes; other kinds answer false.
TEST_F(People, RowsWithTextAreTheRowsOfTheTextsFilter) {
  const auto rows = [&](const char* field, const char* text) {
    std::vector<int> out;
    const bool stored = ds.RowsWithText(QString::fromUtf8(field), QString::fromUtf8(text), out);
    QStringList ids;
    for (int row : out) ids << ds.ValueAt(row, 0).toString();
    // The dash stands for a false answer, which keeps it apart from the empty text of a true
    // answer with no rows.
    return stored ? ids.join(",") : QStringLiteral("-");
  };
  EXPECT_EQ(rows("F_NAME", "ABD"), "4");
  EXPECT_EQ(rows("F_NAME", "abd"), "");
  // A field that isn't text and a field that doesn't exist both give false, so a caller has to
  // fall back on another search.
  EXPECT_EQ(rows("F_AGE", "25"), "-");
  EXPECT_EQ(rows("F_NONE", "x"), "-");
  ds.SetRecNo(1);
  ds.Edit();
  ds.FieldByName("F_NAME")->SetAsString("ABD");
  ds.Post();
  EXPECT_EQ(rows("F_NAME", "ABD"), "1,4");
  ds.SetRecNo(4);
  ds.Delete();
  ds.Append();
  ds.FieldByName("F_ID")->SetAsString("5");
  ds.FieldByName("F_NAME")->SetAsString("ABD");
  ds.Post();
  ds.SetFilter(QStringLiteral("F_AGE = 30"));
  ds.SetFiltered(true);
  // Row 5 also has this name but no age, so the filter hides it until filtering is switched off.
  EXPECT_EQ(rows("F_NAME", "ABD"), "1");
  ds.SetFiltered(false);
  EXPECT_EQ(rows("F_NAME", "ABD"), "1,5");
}

// With the null rows asked for too, RowsWithText adds the rows whose text
// is null, in view order, as they stand after each edit.
TEST_F(People, RowsWithTextAddsTheNullRowsAsTheyStand) {
  const auto rows = [&](const char* text) {
    std::vector<int> out;
    // The last argument asks for the null rows as well.
    if (!ds.RowsWithText(QStringLiteral("F_NAME"), QString::fromUtf8(text), out, true)) return QStringLiteral("-");
    QStringList ids;
    for (int row : out) ids << ds.ValueAt(row, 0).toString();
    return ids.join(",");
  };
  const auto setName = [&](int recNo, const char* name) {
    // The number is a position in the current view, not an id: under the age filter below,
    // position 1 is row 2.
    ds.SetRecNo(recNo);
    ds.Edit();
    if (name)
      ds.FieldByName("F_NAME")->SetAsString(QString::fromUtf8(name));
    else
      ds.FieldByName("F_NAME")->Clear();
    ds.Post();
  };
  EXPECT_EQ(rows("ABD"), "4");
  setName(3, nullptr);
  EXPECT_EQ(rows("ABD"), "3,4");
  setName(1, nullptr);
  setName(3, "ABD");
  EXPECT_EQ(rows("ABD"), "1,3,4");
  // A text that occurs nowhere still returns the row with the null name.
  EXPECT_EQ(rows("x"), "1");
  ds.SetFilter(QStringLiteral("F_AGE = 25"));
  ds.SetFiltered(true);
  EXPECT_EQ(rows("ABD"), "4");
  setName(1, nullptr);
  EXPECT_EQ(rows("ABD"), "2,4");
  ds.SetFiltered(false);
  EXPECT_EQ(rows("x"), "1,2");
  ds.SetRecNo(1);
  ds.Delete();
  EXPECT_EQ(rows("x"), "2");
}

// A field found once is not found again after the fields were made anew,
// whatever text asked for it.
TEST_F(People, FieldsAreLookedUpAfreshAfterTheFieldsChange) {
  const QString name = QStringLiteral("F_AGE");
  // Joined at run time, so its characters don't lie in a string literal's memory as those of name
  // do.
  const QString built = QStringLiteral("F_") + QStringLiteral("TIME");
  ASSERT_NE(ds.FindField(name), nullptr);
  ASSERT_NE(ds.FindField(built), nullptr);
  EXPECT_EQ(ds.FindField(QStringLiteral("f_age")), ds.FindField(name));
  ds.Close();
  ds.FieldDefs().Clear();
  // The same name comes back with another type, so a field remembered from before would be caught
  // by the DataType check.
  ds.FieldDefs().Add(QStringLiteral("F_TIME"), ftInteger);
  ds.CreateDataSet();
  EXPECT_EQ(ds.FindField(name), nullptr);
  ASSERT_NE(ds.FindField(built), nullptr);
  EXPECT_EQ(ds.FindField(built)->DataType(), ftInteger);
}

// Look-ups are const and a shared list is read by several threads at once
// (the background loads beside the window): their memory must not race.
TEST_F(People, FieldsAreLookedUpOnSeveralThreadsAtOnce) {
  TField* age = ds.FindField(QStringLiteral("F_AGE"));
  ASSERT_NE(age, nullptr);
  // Names over characters they do not own, more than are remembered, the
  // same for every thread: each look-up forgets another.
  std::vector<std::u16string> texts;
  for (int i = 0; i < 100; ++i) texts.push_back(u"F_MISSING" + QString::number(i).toStdU16String());
  texts.push_back(u"F_AGE");
  std::vector<QString> names;
  // fromRawData does not copy, so texts must be complete before this loop and outlive the threads;
  // growing the vector could move the characters.
  for (const std::u16string& t : texts) names.push_back(QString::fromRawData(reinterpret_cast<const QChar*>(t.data()), qsizetype(t.size())));
  std::vector<std::thread> readers;
  std::atomic<int> wrong{0};
  for (int t = 0; t < 8; ++t)
    readers.emplace_back([&] {
      // The last name is told by its address and must give the age field, the others null.
      // Mismatches go into an atomic counter, which is checked once on the main thread.
      for (int i = 0; i < 2000; ++i)
        for (const QString& n : names)
          if (ds.FindField(n) != (&n == &names.back() ? age : nullptr)) ++wrong;
    });
  // All threads must end before wrong is read and before the names they use go out of scope.
  for (std::thread& r : readers) r.join();
  EXPECT_EQ(wrong.load(), 0);
}

TEST_F(People, TextEqualityFiltersMatchAsTheGeneralEvaluation) {
  ds.Append();
  ds.FieldByName("F_ID")->SetAsString("5");  // F_NAME null
  ds.Post();
  // A trailing star matches any ending, so 'AB*' finds ABD; with foNoPartialCompare it is an
  // ordinary character and finds nothing. The null name of row 5 satisfies neither = nor <>, so it
  // is absent even from the unequal case. '25' is read as a number for the integer field.
  const struct {
    const char* filter;
    TFilterOptions options;
    const char* ids;
  } cases[] = {{"F_NAME = 'abc'", {}, "3"},
               {"'abc' = F_NAME", {}, "3"},
               {"F_NAME = 'ABC'", foCaseInsensitive, "3"},
               {"F_NAME = 'AB*'", {}, "4"},
               {"F_NAME = 'AB*'", foNoPartialCompare, ""},
               {"F_NAME = ''", {}, ""},
               {"F_NAME <> 'abc'", {}, "1,2,4"},
               {"F_AGE = '25'", {}, "2,4"}};
  for (const auto& c : cases) {
    // Switched off first so that the new options are never applied to the previous row's filter
    // text.
    ds.SetFiltered(false);
    ds.SetFilterOptions(c.options);
    ds.SetFilter(QString::fromUtf8(c.filter));
    ds.SetFiltered(true);
    EXPECT_EQ(Column(ds, "F_ID").join(","), QString::fromUtf8(c.ids)) << c.filter;
  }
}
