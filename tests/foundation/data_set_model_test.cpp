#include "foundation/data_set_model.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <memory>

#include "platform/client_data_set.h"
#include "tests/support/dialog_answerer.h"

namespace {

// Four rooms in a real table view; F_MEMO is hidden.
class DataSetModelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ds.AddField(QStringLiteral("F_ID"), ftString, 10);
    TField* name = ds.AddField(QStringLiteral("F_NAME"), ftString, 20);
    name->SetDisplayLabel(QStringLiteral("房间"));
    TField* price = ds.AddField(QStringLiteral("F_PRICE"), ftCurrency);
    price->SetDisplayLabel(QStringLiteral("单价"));
    price->DisplayFormat = QStringLiteral("#,##0.00");
    ds.AddField(QStringLiteral("F_State"), ftString, 10)->SetDisplayLabel(QStringLiteral("状态"));
    ds.AddField(QStringLiteral("F_MEMO"), ftString, 10)->Visible = false;
    ds.CreateDataSet();
    ds.AppendRecord({"1", "101", Currency::parse(QStringLiteral("1234.5")), "空闲", "a"});
    ds.AppendRecord({"2", "102", Currency::parse(QStringLiteral("88")), "使用中", "b"});
    ds.AppendRecord({"3", "103", Currency::parse(QStringLiteral("0.5")), "空闲", "c"});
    ds.AppendRecord({"4", "VIP1", Currency::parse(QStringLiteral("1000000")), "已结账", "d"});
    ds.MergeChangeLog();
    ds.First();
    model = std::make_unique<TDataSetModel>(&ds);
    view = std::make_unique<QTableView>();
    view->setModel(model.get());
    view->resize(600, 300);
    view->show();
  }

  void TearDown() override {
    view.reset();
    model.reset();
  }

  QString cell(int row, int column) const { return model->index(row, column).data().toString(); }
  QString column(int column) const {
    QStringList texts;
    for (int r = 0; r < model->rowCount(); ++r) texts << cell(r, column);
    return texts.join(QLatin1Char(','));
  }

  // Types text into a cell through the view's own editor and presses Enter.
  void typeInto(int row, int col, const QString& text) {
    const QModelIndex index = model->index(row, col);
    view->setCurrentIndex(index);
    view->edit(index);
    auto* editor = view->viewport()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    editor->selectAll();
    editor->setText(text);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate commits through a queued call and deletes the editor later.
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  }

  TDialogAnswerer answerer;
  TClientDataSet ds{QStringLiteral("cdsRoom")};
  std::unique_ptr<TDataSetModel> model;
  std::unique_ptr<QTableView> view;
};

TEST_F(DataSetModelTest, ColumnsAreTheVisibleFieldsWithLabelsAndFormats) {
  ASSERT_EQ(model->columnCount(), 4);
  ASSERT_EQ(model->rowCount(), 4);
  QStringList headers;
  for (int c = 0; c < model->columnCount(); ++c)
    headers << view->model()->headerData(c, Qt::Horizontal).toString();
  EXPECT_EQ(headers, (QStringList{"F_ID", "房间", "单价", "状态"}));
  EXPECT_EQ(column(2), QStringLiteral("1,234.50,88.00,0.50,1,000,000.00"));
  EXPECT_EQ(column(3), QStringLiteral("空闲,使用中,空闲,已结账"));
  EXPECT_EQ(model->index(0, 2).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask,
            Qt::AlignRight);
  EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
  EXPECT_EQ(model->FieldAt(2), ds.FieldByName(QStringLiteral("F_PRICE")));
  EXPECT_EQ(model->ColumnOf(QStringLiteral("f_state")), 3);
  EXPECT_EQ(model->ColumnOf(QStringLiteral("F_MEMO")), -1);

  // Showing a hidden field takes a refresh.
  ds.FieldByName(QStringLiteral("F_MEMO"))->Visible = true;
  model->Refresh();
  EXPECT_EQ(model->columnCount(), 5);
  EXPECT_EQ(column(4), QStringLiteral("a,b,c,d"));
}

TEST_F(DataSetModelTest, ChosenColumnsInTheirOrderWithTheirCaptionsAcrossAReload) {
  model->SetColumns({{QStringLiteral("f_state"), QStringLiteral("当前")},
                     {QStringLiteral("F_NOSUCH"), QStringLiteral("无")},
                     {QStringLiteral("F_MEMO"), QStringLiteral("备注")}});
  const auto headers = [&] {
    QStringList texts;
    for (int c = 0; c < model->columnCount(); ++c) texts << model->headerData(c, Qt::Horizontal).toString();
    return texts;
  };
  EXPECT_EQ(headers(), (QStringList{"当前", "备注"}));
  EXPECT_EQ(column(1), QStringLiteral("a,b,c,d"));
  // A reload makes the fields anew: the choice stays.
  const Variant data = ds.Data();
  ds.Close();
  ds.SetData(data);
  EXPECT_EQ(headers(), (QStringList{"当前", "备注"}));
  EXPECT_EQ(column(0), QStringLiteral("空闲,使用中,空闲,已结账"));
  model->SetColumns({});
  EXPECT_EQ(model->columnCount(), 4);
}

TEST_F(DataSetModelTest, EditingACellPostsThroughTheDataset) {
  new TDataSetSelectionSync(view.get(), model.get());
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  typeInto(1, 1, QStringLiteral("102A"));
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.RecNo(), 2);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("102A"));
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(cell(1, 1), QStringLiteral("102A"));

  // Money typed as text, shown in its display format again.
  typeInto(2, 2, QStringLiteral("12.3"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(), Currency::parse(QStringLiteral("12.3")));
  EXPECT_EQ(cell(2, 2), QStringLiteral("12.30"));
  EXPECT_TRUE(answerer.Calls().empty());
  // A post that keeps the rows repaints them; the view keeps its place.
  EXPECT_EQ(resets.count(), 0);
  EXPECT_EQ(view->currentIndex(), model->index(2, 2));
  EXPECT_EQ(ds.RecNo(), 3);
}

TEST_F(DataSetModelTest, ARefusedEditIsCancelledAndTheReasonShown) {
  ds.BeforePost = [](TClientDataSet* d) {
    if (d->FieldByName(QStringLiteral("F_NAME"))->AsString().isEmpty())
      throw EDatabaseError(QStringLiteral("房间号不能为空"));
  };
  answerer.Answer(ID::OK);
  typeInto(0, 1, QString());
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_NAME"))->AsString(), QStringLiteral("101"));
  EXPECT_EQ(cell(0, 1), QStringLiteral("101"));
  EXPECT_EQ(ds.ChangeCount(), 0);
  ASSERT_EQ(answerer.Calls().size(), 1u);
  EXPECT_EQ(answerer.Last().text, QStringLiteral("房间号不能为空"));
  EXPECT_EQ(answerer.Last().flags, MB::OK | MB::ICONERROR);

  // Text the field cannot take.
  answerer.Answer(ID::OK);
  typeInto(0, 2, QStringLiteral("abc"));
  EXPECT_EQ(ds.State(), dsBrowse);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(),
            Currency::parse(QStringLiteral("1234.5")));
  EXPECT_EQ(ds.ChangeCount(), 0);
  EXPECT_EQ(answerer.Last().text, QStringLiteral(u"\"abc\"不是有效的数值,请重新输入!"));

  model->SetReadOnly(true);
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("x")));
  model->SetReadOnly(false);
  ds.FieldByName(QStringLiteral("F_ID"))->ReadOnly = true;
  EXPECT_FALSE(model->flags(model->index(0, 0)) & Qt::ItemIsEditable);
  EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  ds.FieldByName(QStringLiteral("F_ID"))->ReadOnly = false;

  // Only the named fields take edits in the grid; the dataset itself is
  // still written by the window.
  model->SetEditableFields({QStringLiteral("f_price")});
  EXPECT_FALSE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
  EXPECT_FALSE(model->setData(model->index(0, 1), QStringLiteral("x")));
  EXPECT_TRUE(model->flags(model->index(0, 2)) & Qt::ItemIsEditable);
  typeInto(0, 2, QStringLiteral("8.5"));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_PRICE"))->AsCurrency(), Currency::parse(QStringLiteral("8.5")));
  ds.Edit();
  ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("y"));
  ds.Post();
  model->SetEditableFields({});
  EXPECT_TRUE(model->flags(model->index(0, 1)) & Qt::ItemIsEditable);
}

// Text typed into a number, date or time cell that the field cannot take:
// the reason in the program's words, the old value kept.
TEST(DataSetModelRefusal, TextAFieldCannotTakeIsRefusedInChinese) {
  TDialogAnswerer answerer;
  TClientDataSet ds{QStringLiteral("cdsRoomCostType")};
  ds.AddField(QStringLiteral("F_STARTMINUTE"), ftInteger);
  ds.AddField(QStringLiteral("F_SMALL"), ftSmallint);
  ds.AddField(QStringLiteral("F_DAY"), ftDate);
  ds.AddField(QStringLiteral("F_AT"), ftTime);
  ds.CreateDataSet();
  ds.AppendRecord({60, 1, TDateTime::EncodeDate(2027, 1, 1), TDateTime::EncodeTime(8, 0, 0)});
  ds.MergeChangeLog();
  TDataSetModel model(&ds);
  const struct {
    int column;
    const char* text;
    const char16_t* shown;
  } cases[] = {
      {0, "abc", u"\"abc\"不是有效的整数,请重新输入!"},
      {0, "12.5", u"\"12.5\"不是有效的整数,请重新输入!"},
      {1, "40000", u"\"40000\"超出了允许的范围,请重新输入!"},
      {2, "2027-02-30", u"\"2027-02-30\"不是有效的日期,请重新输入!"},
      {3, "25:00", u"\"25:00\"不是有效的时间,请重新输入!"},
  };
  for (const auto& c : cases) {
    answerer.Answer(ID::OK);
    EXPECT_FALSE(model.setData(model.index(0, c.column), QString::fromUtf8(c.text))) << c.text;
    EXPECT_EQ(answerer.Last().text, QString::fromUtf16(c.shown)) << c.text;
    EXPECT_EQ(ds.State(), dsBrowse);
    EXPECT_EQ(ds.ChangeCount(), 0);
  }
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_STARTMINUTE"))->AsInteger(), 60);
  EXPECT_TRUE(model.setData(model.index(0, 0), QStringLiteral("59")));
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_STARTMINUTE"))->AsInteger(), 59);
}

TEST_F(DataSetModelTest, ARowTheWindowIsEditingStaysInEditMode) {
  ds.Last();
  ds.Edit();
  ds.FieldByName(QStringLiteral("F_State"))->SetAsString(QStringLiteral("空闲"));
  // The pending edit shows in the grid before it is posted.
  EXPECT_EQ(cell(3, 3), QStringLiteral("空闲"));
  ASSERT_TRUE(model->setData(model->index(3, 1), QStringLiteral("VIP2")));
  EXPECT_EQ(ds.State(), dsEdit);
  EXPECT_EQ(cell(3, 1), QStringLiteral("VIP2"));
  ds.Post();
  EXPECT_EQ(ds.ChangeCount(), 1);
  EXPECT_EQ(cell(3, 1), QStringLiteral("VIP2"));
}

TEST_F(DataSetModelTest, CursorAndViewCurrentRowMoveTogether) {
  new TDataSetSelectionSync(view.get(), model.get());
  EXPECT_EQ(view->currentIndex().row(), 0);

  ds.Next();
  EXPECT_EQ(view->currentIndex().row(), 1);
  ds.Last();
  EXPECT_EQ(view->currentIndex().row(), 3);

  view->setCurrentIndex(model->index(2, 3));
  EXPECT_EQ(ds.RecNo(), 3);
  EXPECT_EQ(ds.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("3"));
  // Keyboard navigation in the view moves the cursor too, keeping the column.
  QTest::keyClick(view->viewport(), Qt::Key_Up);
  EXPECT_EQ(ds.RecNo(), 2);
  ds.First();
  EXPECT_EQ(view->currentIndex(), model->index(0, 3));

  // A cursor that refuses to move takes the view back to its row.
  ds.BeforeScroll = [](TClientDataSet*) { throw EDatabaseError(QStringLiteral("不能离开")); };
  answerer.Answer(ID::OK);
  view->setCurrentIndex(model->index(3, 0));
  EXPECT_EQ(ds.RecNo(), 1);
  EXPECT_EQ(view->currentIndex().row(), 0);
  EXPECT_EQ(answerer.Texts(), QStringList{QStringLiteral("不能离开")});
}

TEST_F(DataSetModelTest, AFilteredDatasetShowsOnlyMatchingRows) {
  new TDataSetSelectionSync(view.get(), model.get());
  ds.SetFilter(QStringLiteral("F_State = '空闲'"));
  ds.SetFiltered(true);
  EXPECT_EQ(view->model()->rowCount(), 2);
  EXPECT_EQ(column(1), QStringLiteral("101,103"));
  EXPECT_EQ(view->currentIndex().row(), ds.RecNo() - 1);

  ds.SetFilter(QStringLiteral("F_PRICE >= 88 and F_NAME like '%1'"));
  EXPECT_EQ(column(0), QStringLiteral("1,4"));

  // A posted edit that leaves the filter takes the row out of the grid.
  ds.First();
  typeInto(0, 1, QStringLiteral("202"));
  EXPECT_EQ(column(0), QStringLiteral("4"));

  ds.SetFiltered(false);
  EXPECT_EQ(model->rowCount(), 4);
}

// A post is repainted where it stands; a burst of changes with the controls
// off (nested brackets too) rebuilds the model once, when they come on.
TEST_F(DataSetModelTest, ABurstWithTheControlsOffRebuildsTheModelOnce) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  QSignalSpy changes(model.get(), &QAbstractItemModel::dataChanged);
  ds.Edit();
  ds.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("101A"));
  ds.Post();
  EXPECT_EQ(resets.count(), 0);
  EXPECT_GT(changes.count(), 0);
  ds.DisableControls();
  for (ds.First(); !ds.Eof(); ds.Next()) {
    ds.DisableControls();
    ds.Edit();
    ds.FieldByName(QStringLiteral("F_PRICE"))->SetAsCurrency(Currency(7));
    ds.Post();
    ds.EnableControls();
  }
  EXPECT_EQ(resets.count(), 0);
  ds.EnableControls();
  EXPECT_EQ(resets.count(), 1);
  EXPECT_EQ(column(2), QStringLiteral("7.00,7.00,7.00,7.00"));
  // A bracket in which nothing changed sends nothing.
  ds.DisableControls();
  ds.EnableControls();
  EXPECT_EQ(resets.count(), 1);
}

TEST_F(DataSetModelTest, TheModelFollowsInsertsDeletesAndReloads) {
  QSignalSpy resets(model.get(), &QAbstractItemModel::modelReset);
  new TDataSetSelectionSync(view.get(), model.get());
  // The row being appended shows last, and takes typing without a post.
  ds.Append();
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_EQ(model->CurrentRow(), 4);
  EXPECT_EQ(view->currentIndex().row(), 4);
  ds.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("5"));
  EXPECT_EQ(cell(4, 0), QStringLiteral("5"));
  typeInto(4, 1, QStringLiteral("105"));
  EXPECT_EQ(ds.State(), dsInsert);
  EXPECT_EQ(cell(4, 1), QStringLiteral("105"));
  ds.Post();
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_EQ(cell(4, 1), QStringLiteral("105"));
  EXPECT_EQ(model->CurrentRow(), 4);

  ds.Append();
  ds.Cancel();
  EXPECT_EQ(model->rowCount(), 5);
  EXPECT_EQ(view->currentIndex().row(), 4);

  ds.First();
  EXPECT_EQ(view->currentIndex().row(), 0);
  ds.Delete();
  EXPECT_EQ(model->rowCount(), 4);
  EXPECT_EQ(column(0), QStringLiteral("2,3,4,5"));

  const QByteArray packet = ds.DataPacket();
  ds.Close();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_EQ(view->model()->rowCount(), 0);
  ds.SetDataPacket(packet);
  EXPECT_EQ(column(0), QStringLiteral("2,3,4,5"));

  ds.SetIndexFieldNames(QStringLiteral("F_PRICE"));
  EXPECT_EQ(column(0), QStringLiteral("5,3,2,4"));  // nulls first

  ds.EmptyDataSet();
  EXPECT_EQ(model->rowCount(), 0);
  EXPECT_GE(resets.count(), 4);

  model->SetDataSet(nullptr);
  EXPECT_EQ(model->columnCount(), 0);
  EXPECT_EQ(model->rowCount(), 0);
}

}  // namespace

// A reload with the controls off frees the fields made for the packet;
// what listens for the reset still asks the model for its columns by name
// before the model is built anew.
TEST_F(DataSetModelTest, ColumnsAskedForBeforeAResetAfterAReloadWithTheControlsOff) {
  const Variant packet = ds.Data();
  TClientDataSet lines;
  lines.SetData(packet);
  TDataSetModel shown(&lines);
  QStringList asked;
  QObject::connect(&shown, &QAbstractItemModel::modelAboutToBeReset, [&] {
    asked << QString::number(shown.ColumnOf(QStringLiteral("F_NAME"))) + QStringLiteral("/F_NAME");
  });
  lines.DisableControls();
  lines.Close();
  lines.SetData(packet);
  lines.EnableControls();
  EXPECT_EQ(asked, QStringList{QStringLiteral("1/F_NAME")});
  EXPECT_EQ(shown.ColumnOf(QStringLiteral("F_NAME")), 1);
  EXPECT_EQ(shown.index(3, 1).data().toString(), QStringLiteral("VIP1"));
}

// A reload with the controls off frees the fields the model shows; a view
// painted before the controls are back (a message box's event loop in the
// middle of a save) finds no cells instead of the freed fields, and the
// model shows the new data once the controls are back.
TEST_F(DataSetModelTest, AViewPaintedWhileAReloadIsHeldBackShowsNoFreedField) {
  TClientDataSet lines;
  lines.SetData(ds.Data());
  TDataSetModel shown(&lines);
  QTableView grid;
  grid.setModel(&shown);
  grid.resize(400, 200);
  grid.show();
  const Variant packet = ds.Data();
  lines.DisableControls();
  lines.SetData(packet);
  EXPECT_FALSE(shown.index(0, 1).data().isValid());
  EXPECT_EQ(shown.index(0, 1).flags() & Qt::ItemIsEditable, Qt::NoItemFlags);
  grid.viewport()->repaint();
  lines.EnableControls();
  EXPECT_EQ(shown.index(3, 1).data().toString(), QStringLiteral("VIP1"));
}
