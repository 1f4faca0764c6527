// The set-up editors' one shape: the variants of a grid editor on one test
// table, saved into the in-process server's database, numbered by its
// numbering service.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include "admin/grid_editor_form.h"
#include "admin/master_data_editor.h"
#include "appserver/packet_service.h"
#include "foundation/wexo_errors.h"
#include "platform/field.h"
#include "tests/admin/admin_fixture.h"

namespace {

// Runs the set-up editors against the in-process database, with the editor's reading, sending and
// notices replaced by functions of the test. Editor wires these up: a save goes through Send to
// the packet service, or gets a fixed refusal, and leaves its traces in Sent, LastDelta, Saved and
// Refusals. The tests then compare three places: the data set, these traces and the table itself.
// Bodies that depend on the database are member functions, run once by the SQLite suite and once
// by the PostgreSQL suite.
class EditorShapeTest : public TAdminTest {
 protected:
  // The proposed keys depend on the rows already there, and the server is started per suite, not
  // per test, so both tables have to be empty at the start.
  void SetUp() override {
    TAdminTest::SetUp();
    // Two tables of the set-up editors: room areas (a typed or per-shop key)
    // and floors (a server number, a flag).
    Sql(QStringLiteral("DELETE FROM T_ROOMAREA; DELETE FROM T_FLOOR"));
  }
  // The editor over the table, reading and saving through the server's
  // packet service; Sent counts the deltas that reached it.
  std::unique_ptr<TMasterDataEditor> Editor(TClientDataSet* aData, TEditorVariant aVariant, const QString& aTable,
                                            int aAnswerErrors = 0) {
    // The editor keeps a pointer to aData, and its functions capture this fixture. The tests
    // therefore declare the data set before the editor, so that it is destroyed after it.
    auto e = std::make_unique<TMasterDataEditor>(aData, std::move(aVariant));
    e->Read = [aTable] {
      return TPacketService(FFixture->Server().Database())
          .Query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(aTable), {}, {aTable});
    };
    e->Send = [this, aTable, aAnswerErrors](const Variant& aDelta, int& oErrors, QString& oMessage) {
      ++Sent;
      LastDelta = aDelta;
      // A fixed answer ends here: the call is counted and its delta kept, but nothing reaches the
      // database, so the table's rows stay as they were for the next case.
      if (aAnswerErrors != 0) {
        oErrors = aAnswerErrors;
        oMessage = QStringLiteral("拒绝");
        return;
      }
      const TApplyResult r = TPacketService(FFixture->Server().Database()).SaveDelta(aTable, aDelta);
      oErrors = r.errorCount;
      oMessage = r.message;
    };
    // Texts are collected over the whole test; one that compares a single refusal has to clear the
    // list first.
    e->Refused = [this](const QString& aText, bool) { Refusals << aText; };
    e->SavedNotice = [this] { ++Saved; };
    return e;
  }
  // The cast lets the numeric key of T_FLOOR and the text key of T_ROOMAREA be joined in the same
  // way.
  static QString Ids(const QString& aTable) {
    return Joined(QStringLiteral("SELECT CAST(%1 AS TEXT) FROM %2 ORDER BY 1")
                      .arg(aTable == u"T_FLOOR" ? QStringLiteral("F_AUTOID") : QStringLiteral("F_ID"), aTable),
                  u',');
  }
  int Sent = 0;
  int Saved = 0;
  QStringList Refusals;
  Variant LastDelta;
 protected:
  // Walked on SQLite and on PostgreSQL.
  void TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta();
  void ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer();
  void ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave();
  void TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog();
};
using EditorShapeOnPostgres = AdminOnPostgres<EditorShapeTest>;

// Follows the proposal through three kinds of key: nothing there gives "1", a typed "001" gives
// "002" with its leading zeros kept, and a key with a letter does not count towards the next
// number.
void EditorShapeTest::TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta() {
  TClientDataSet data;
  TEditorVariant v;
  v.ShopScoped = true;
  auto e = Editor(&data, v, QStringLiteral("T_ROOMAREA"));
  e->LoadData();
  e->Add();
  EXPECT_EQ(data.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("1"));  // an empty table
  EXPECT_TRUE(e->KeyEditable());
  EXPECT_EQ(data.FieldByName(QStringLiteral("F_SHOPID"))->AsString(), QStringLiteral("001"));
  data.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("001"));
  e->Add();
  EXPECT_EQ(data.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("002"));
  e->Add();
  data.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("A1"));
  e->Add();
  EXPECT_EQ(data.FieldByName(QStringLiteral("F_ID"))->AsString(), QStringLiteral("003"));  // "A1" skipped
  // Drops the row proposed as "003", which was never posted, so the save carries three rows.
  data.Cancel();
  EXPECT_TRUE(e->SaveData());
  EXPECT_FALSE(e->KeyEditable());
  // Three new rows, yet a single call: the editor sends its changes together, not row by row.
  EXPECT_EQ(Sent, 1);
  EXPECT_EQ(Saved, 1);
  EXPECT_EQ(Ids(QStringLiteral("T_ROOMAREA")), QStringLiteral("001,002,A1"));
  // The shop was never typed; ShopScoped fills it on Add from CurrentShopID, which the fixture
  // sets to "001".
  EXPECT_EQ(Joined(QStringLiteral("SELECT F_SHOPID FROM T_ROOMAREA"), u','), QStringLiteral("001,001,001"));
}
TEST_F(EditorShapeTest, TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta) { TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta(); }
TEST_F(EditorShapeOnPostgres, TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta) { TypedKeysAreProposedFromTheNumericIdsAndSavedInOneDelta(); }

// An unchanged data set ends the save before Send in both variants: Message raises
// NothingToSaveText, Silent just returns false. Sent covers both passes, so zero at the end holds
// for each.
TEST_F(EditorShapeTest, NothingToSaveIsAMessageOrSilenceAndNeverAServerCall) {
  for (TNothingToSave kind : {TNothingToSave::Message, TNothingToSave::Silent}) {
    TClientDataSet data;
    TEditorVariant v;
    v.NothingToSave = kind;
    auto e = Editor(&data, v, QStringLiteral("T_ROOMAREA"));
    e->LoadData();
    if (kind == TNothingToSave::Message) {
      try {
        e->SaveData();
        // Reached when SaveData returns without raising, which would otherwise pass unnoticed.
        ADD_FAILURE() << "no message";
      } catch (const EWexoException& x) {
        EXPECT_EQ(x.Message(), NothingToSaveText);
      }
    } else {
      EXPECT_FALSE(e->SaveData());
    }
  }
  EXPECT_EQ(Sent, 0);
}

// New rows carry a negative counter as a temporary key, -10000 and then -9999, which keeps them
// apart until the save swaps in server numbers. The two cases cover a plain number and a number
// under the shop's prefix.
void EditorShapeTest::ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer() {
  const struct {
    TEditorKey key;
    const char* table;
    const char* field;
    int mode;
  } cases[] = {{TEditorKey::AutoID, "T_FLOOR", "F_AUTOID", 1}, {TEditorKey::AutoIDByShop, "T_ROOMAREA", "F_ID", 2}};
  for (const auto& c : cases) {
    TClientDataSet data;
    TEditorVariant v;
    v.Key = c.key;
    v.KeyField = QString::fromLatin1(c.field);
    v.NumberKind = 48;
    v.NumberMode = c.mode;
    if (c.key == TEditorKey::AutoID) v.FlagFields = {QStringLiteral("F_IndependentVoice")};
    auto e = Editor(&data, v, QString::fromLatin1(c.table));
    e->Defaults = [](TClientDataSet* d) {
      // FindField gives null where the table has no such column, so one default function serves
      // both tables.
      if (TField* flag = d->FindField(QStringLiteral("F_IndependentVoice"))) flag->SetAsInteger(0);
    };
    e->LoadData();
    e->Add();
    EXPECT_EQ(data.FieldByName(v.KeyField)->AsString(), QStringLiteral("-10000"));
    data.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("一"));
    e->Add();
    EXPECT_EQ(data.FieldByName(v.KeyField)->AsString(), QStringLiteral("-9999"));
    data.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("二"));
    // The second row goes from check mark to "x" and back, so it ends as 1, while the first keeps
    // its default 0. That is the "0,1" read from the table at the end.
    if (c.key == TEditorKey::AutoID) {  // "√" stores 1, any other text 0
      data.FieldByName(QStringLiteral("F_IndependentVoice"))->SetText(CheckMark);
      data.Post();
      EXPECT_EQ(data.FieldByName(QStringLiteral("F_IndependentVoice"))->DisplayText(), CheckMark);
      data.Edit();
      data.FieldByName(QStringLiteral("F_IndependentVoice"))->SetText(QStringLiteral("x"));
      EXPECT_EQ(data.FieldByName(QStringLiteral("F_IndependentVoice"))->AsInteger(), 0);
      EXPECT_EQ(data.FieldByName(QStringLiteral("F_IndependentVoice"))->DisplayText(), QString());
      data.FieldByName(QStringLiteral("F_IndependentVoice"))->SetText(CheckMark);
    }
    EXPECT_FALSE(e->KeyEditable());
    EXPECT_TRUE(e->SaveData()) << c.table;
    const QString ids = Ids(QString::fromLatin1(c.table));
    // A minus sign betrays a temporary key only for plain numbers; the per-shop keys contain a
    // dash of their own, as in "001-".
    EXPECT_FALSE(ids.contains(u'-') && c.key == TEditorKey::AutoID) << ids.toStdString();
    const QStringList list = ids.split(u',');
    ASSERT_EQ(list.size(), 2) << ids.toStdString();
    if (c.key == TEditorKey::AutoID) {
      EXPECT_EQ(list[1].toInt(), list[0].toInt() + 1);
    } else {
      EXPECT_TRUE(list[0].startsWith(u"001-")) << ids.toStdString();
      // Four characters of "001-" and six digits make ten.
      EXPECT_EQ(list[0].size(), 10) << ids.toStdString();  // six digits by default
    }
    // LastDelta is what Send was given, so this looks at the keys as they left the editor, not as
    // the database stored them.
    EXPECT_FALSE(QString::fromUtf8(LastDelta.toBytes()).contains(QStringLiteral("-1000"))) << c.table;
    if (c.key == TEditorKey::AutoID) {
      EXPECT_EQ(Joined(QStringLiteral("SELECT F_IndependentVoice FROM T_FLOOR ORDER BY F_AUTOID"), u','), QStringLiteral("0,1"));
    }
  }
}
TEST_F(EditorShapeTest, ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer) { ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer(); }
TEST_F(EditorShapeOnPostgres, ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer) { ServerNumberedRowsGetConsecutiveKeysAndTheCounterNeverReachesTheServer(); }

// First the failure rules, then the two ways to cancel. Neither part changes the table: the
// answers are fixed, and the second part never saves, so each pass loads the same two rows.
void EditorShapeTest::ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave() {
  Sql(QStringLiteral("INSERT INTO T_ROOMAREA (F_ID, F_NAME) VALUES ('01', 'a'), ('02', 'b')"));
  // The same answer can mean different things: -2 counts as saved under PositiveOrMinusOne, but as
  // a refusal under NotZero.
  const struct {
    TSaveFailure failure;
    int answer;
    bool fails;
  } answers[] = {{TSaveFailure::PositiveOrMinusOne, 1, true},  {TSaveFailure::PositiveOrMinusOne, -1, true},
                 {TSaveFailure::PositiveOrMinusOne, -2, false}, {TSaveFailure::NotZero, -2, true}};
  for (const auto& a : answers) {
    TClientDataSet data;
    TEditorVariant v;
    v.Failure = a.failure;
    v.FailurePrefix = QStringLiteral("保存失败:");
    auto e = Editor(&data, v, QStringLiteral("T_ROOMAREA"), a.answer);
    e->LoadData();
    data.First();
    // Deletes "01"; the edit that follows falls on "02". Together they are the two changes
    // expected to survive a refusal.
    e->Delete();
    data.Edit();
    data.FieldByName(QStringLiteral("F_NAME"))->SetAsString(QStringLiteral("changed"));
    data.Post();
    Refusals.clear();
    EXPECT_EQ(e->SaveData(), !a.fails) << a.answer;
    if (a.fails) {
      EXPECT_EQ(Refusals, QStringList{QStringLiteral("保存失败:拒绝")});
      EXPECT_EQ(data.ChangeCount(), 2);  // still there for another save
    }
  }
  // The usual Cancel drops every change, the other only the row's edit.
  for (bool all : {true, false}) {
    TClientDataSet data;
    TEditorVariant v;
    v.CancelAll = all;
    auto e = Editor(&data, v, QStringLiteral("T_ROOMAREA"));
    e->LoadData();
    e->Delete();
    e->Add();
    data.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("09"));
    e->Cancel();
    // With CancelAll the deleted row comes back and the added one goes, leaving 2. Without it just
    // the added row goes and the deletion stays pending, leaving 1.
    EXPECT_EQ(data.RecordCount(), all ? 2 : 1) << all;
    EXPECT_FALSE(e->KeyEditable());
  }
}
TEST_F(EditorShapeTest, ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave) { ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave(); }
TEST_F(EditorShapeOnPostgres, ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave) { ARefusedSaveKeepsEveryChangeAndCancelRestoresTheLastSave(); }

// Saves one row through the window for each kind of notice, then presses the renumbering button
// while no service is registered for it.
void EditorShapeTest::TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog() {
  for (TSavedNotice notice : {TSavedNotice::Box, TSavedNotice::HintPanel}) {
    TClientDataSet data;
    TEditorVariant v;
    v.Saved = notice;
    TGridEditorForm form(&data, v, QStringLiteral("T_ROOMAREA"));
    // Kept short because the panel is expected to be gone again by the time the save click
    // returns.
    form.HintMilliseconds = 10;
    auto* e = &form.Editor();
    // The helper lends its Read and Send alone. The window's editor keeps its own notices, which
    // are what is checked here.
    auto helper = Editor(&data, v, QStringLiteral("T_ROOMAREA"));
    e->Read = helper->Read;
    e->Send = helper->Send;
    e->LoadData();
    form.show();
    form.bbtnAdd->click();
    EXPECT_FALSE(form.edtKey->isReadOnly());
    EXPECT_EQ(form.edtKey->text(), QStringLiteral("1"));
    TDialogAnswerer answers;
    // Queued for the box variant alone; the hint variant must get through the save without opening
    // a dialog.
    if (notice == TSavedNotice::Box) answers.Answer(ID::OK);
    form.bbtnSave->click();
    if (notice == TSavedNotice::Box) EXPECT_EQ(answers.Last().text, SavedBoxText);
    else EXPECT_TRUE(answers.Calls().empty());
    EXPECT_TRUE(form.edtKey->isReadOnly());
    EXPECT_FALSE(form.pnlAWoke->isVisible());
    EXPECT_TRUE(form.bbtnSave->isEnabled());
    // Emptied so that the second pass is again offered "1" as its key.
    Sql(QStringLiteral("DELETE FROM T_ROOMAREA"));
  }
  TClientDataSet data;
  TGridEditorForm form(&data, TEditorVariant(), QStringLiteral("T_ROOMAREA"));
  ASSERT_NE(form.bbtnChangeID, nullptr);
  EXPECT_EQ(form.bbtnChangeID->text(), QStringLiteral("改编号(&P)"));
  // With the registry emptied of this service, the button has nothing to open and tells so in a
  // message.
  ModuleRegistry().Empty<TChangePrimaryKeyService>();
  TDialogAnswerer answers;
  answers.Answer(ID::OK);
  form.bbtnChangeID->click();
  EXPECT_EQ(answers.Last().text, QStringLiteral(u"该功能暂未开放!"));
}
TEST_F(EditorShapeTest, TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog) { TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog(); }
TEST_F(EditorShapeOnPostgres, TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog) { TheGridWindowTellsTheSaveByBoxOrHintAndChangesNumbersThroughTheMembersDialog(); }

// Enter moves one control on from the key box, from each bound box (which
// still gets it) and from the grid; a variant may leave Enter alone.
TEST_F(EditorShapeTest, EnterMovesOneControlOnUnlessTheVariantLeavesItToTheControls) {
  TClientDataSet data;
  TGridEditorForm form(&data, TEditorVariant(), QStringLiteral("T_ROOMAREA"));
  auto helper = Editor(&data, TEditorVariant(), QStringLiteral("T_ROOMAREA"));
  form.Editor().Read = helper->Read;
  form.Editor().Send = helper->Send;
  form.Editor().LoadData();
  QLineEdit* name = form.gbEdit->BindEdit("edtName", QStringLiteral(u"名称"), QStringLiteral("F_NAME"));
  QLineEdit* shop = form.gbEdit->BindEdit("edtShop", QStringLiteral(u"店号"), QStringLiteral("F_SHOPID"));
  form.show();
  // Qt reports a focus widget only for the active window, so the window has to be made active
  // before focus is compared.
  QApplication::setActiveWindow(&form);
  form.bbtnAdd->click();
  int returns = 0;
  QObject::connect(name, &QLineEdit::returnPressed, [&] { ++returns; });
  form.edtKey->setFocus();
  // The expected target is searched in the focus chain instead of being named; widgets that are
  // hidden or take no focus are passed over, as Enter has to do.
  QWidget* afterKey = form.edtKey->nextInFocusChain();
  while (afterKey->focusPolicy() == Qt::NoFocus || !afterKey->isVisible()) afterKey = afterKey->nextInFocusChain();
  QTest::keyClick(form.edtKey, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), afterKey);
  name->setFocus();
  QTest::keyClick(name, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), shop);
  // The box still received its own Enter, exactly once, although the focus moved on.
  EXPECT_EQ(returns, 1);
  form.grid->setFocus();
  QTest::keyClick(form.grid, Qt::Key_Return);
  EXPECT_NE(QApplication::focusWidget(), form.grid);
  // Enter in the grid must not act as a default button that closes the window.
  EXPECT_TRUE(form.isVisible());
  TEditorVariant plain;
  // With this off, Enter leaves the focus where it is, in the grid as well as in the key box.
  plain.EnterMovesOn = false;
  TClientDataSet other;
  TGridEditorForm kept(&other, plain, QStringLiteral("T_ROOMAREA"));
  kept.show();
  QApplication::setActiveWindow(&kept);
  kept.grid->setFocus();
  QTest::keyClick(kept.grid, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), kept.grid);
  kept.edtKey->setFocus();
  QTest::keyClick(kept.edtKey, Qt::Key_Return);
  EXPECT_EQ(QApplication::focusWidget(), kept.edtKey);
}

}  // namespace
