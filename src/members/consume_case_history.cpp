/*
 * Keeps one treatment note in step with the selected line of a bill. SetCaseHistoryType loads the
 * lines, LineChanged picks the current one and loads its note, and FindMember brings in the member
 * with the plan and earlier notes. ApplyTemplate and SetItem then change the open note, and Save
 * sends it and reloads the bill. FConsumeID and FReceiveId remember which line the note belongs
 * to; clearing FConsumeID is how the code forces a note to be read again.
 */
#include "members/consume_case_history.h"

#include "foundation/app_info.h"
#include "foundation/popedom.h"
#include "foundation/shared/assign_auto_ids.h"
#include "platform/client_data_set.h"
#include "platform/date_time.h"
#include "platform/field.h"
#include "proxies/frontdesk/consume_rule_client.h"
#include "proxies/members/case_history_rule_client.h"
#include "proxies/members/client_rule_client.h"
#include "serverlink/cds_dssm.h"

namespace {

constexpr int NoteIDKind = 116;
constexpr int TemplateRight = 94;
// FootLine decides which of these two sets a line uses, both when a new note is filled from the
// member and when a template is applied.
const char* const FootFields[] = {"F_MASTERPOINT", "F_COSTARPOINT", "F_ADJUSTPOINT"};
const char* const BodyFields[] = {"F_MERIDIAN", "F_ACUPUNCTUREPOINT", "F_BODYPARTS"};

// Gives empty text for a closed dataset, an absent field or an empty dataset in browse state. The
// state test matters because a first row still being inserted must remain readable.
QString NoteText(TClientDataSet& d, const char* aField) {
  const TField* f = d.Active() ? d.FindField(QLatin1String(aField)) : nullptr;
  return f && !(d.IsEmpty() && d.State() == dsBrowse) ? f->AsString() : QString();
}

std::unique_ptr<TClientDataSet> Named(const char* aName) { return std::make_unique<TClientDataSet>(QLatin1String(aName)); }

}  // namespace

// The texts "12,7" and "12b30" give 12, 7 and 30 when all three are known ids; the second 12 is
// dropped as a duplicate.
QStringList ConsumeCaseHistory::PointIDs(const QStringList& aTexts, TClientDataSet& aPoints) {
  QStringList ids;
  for (const QString& text : aTexts) {
    QString run;
    // Ends the current run of digits, keeping it if it is new and known. Locate moves the cursor
    // of aPoints, so callers should pass a dataset whose position does not matter.
    const auto take = [&] {
      if (!run.isEmpty() && !ids.contains(run) && aPoints.Active() && aPoints.Locate(QStringLiteral("F_ID"), Variant(run)))
        ids << run;
      run.clear();
    };
    for (const QChar c : text) {
      if (c >= u'0' && c <= u'9') run += c;
      else take();
    }
    // A run that reaches the end of its text has no following character to close it, so it is
    // taken here.
    take();
  }
  return ids;
}

TConsumeCaseHistory::TConsumeCaseHistory()
    : cdsVConsumeCaseHistory(Named("cdsVConsumeCaseHistory")),
      cdsConsumeCaseHistory(Named("cdsConsumeCaseHistory")),
      cdsClient(Named("cdsClient")),
      cdsVConsumeCaseHistoryCourse(Named("cdsVConsumeCaseHistoryCourse")),
      cdsCaseHistory(Named("cdsCaseHistory")),
      cdsClientClone(Named("cdsClientClone")),
      cdsClientPoint(Named("cdsClientPoint")) {}

TConsumeCaseHistory::~TConsumeCaseHistory() = default;

QString TConsumeCaseHistory::SetCaseHistoryType(const TSearchConsumeCaseHistory& aSearch) {
  FCaseHistoryType = aSearch;
  QString title;
  // Any search type other than F_ROOMID is titled as a reception bill.
  if (aSearch.SearchType == u"F_ROOMID") {
    QString shown = aSearch.SearchValue;
    // The shared room list may be absent or closed; the title then shows the raw room id.
    TClientDataSet* rooms = CdsDSSM ? CdsDSSM->cdsRoom() : nullptr;
    if (rooms && rooms->Active()) {
      const Variant v = rooms->Lookup(QStringLiteral("F_ID"), Variant(aSearch.SearchValue), QStringLiteral("F_SHOWID"));
      if (!v.isEmptyOrNull()) shown = v.toString();
    }
    title = QStringLiteral(u"房间:") + shown;
  } else {
    title = QStringLiteral(u"接待单:") + aSearch.SearchValue;
  }
  LoadBill();
  return title;
}

void TConsumeCaseHistory::LoadTemplates() { cdsCaseHistory->SetData(TCaseHistoryRuleClient().GetAll()); }

void TConsumeCaseHistory::LoadBill() {
  // While this is set LineChanged returns at once, so cursor moves during the replacement of the
  // rows do not load notes.
  FLoading = true;
  cdsVConsumeCaseHistory->SetData(TConsumeRuleClient().GetVConsumeCaseHistoryByNotCheckout(
      FCaseHistoryType.SearchType, FCaseHistoryType.SearchValue, CurrentShopID));
  FLoading = false;
  cdsVConsumeCaseHistory->First();
  // Forgetting the old id lets LineChanged read the note again even when the first line is the one
  // shown before.
  FConsumeID.clear();
  LineChanged();
}

bool TConsumeCaseHistory::FootLine() const {
  return NoteText(*cdsVConsumeCaseHistory, "F_CASEHISTORYTYPE") == ConsumeCaseHistory::FootPoints;
}

void TConsumeCaseHistory::LineChanged() {
  if (FLoading) return;
  const QString consume = NoteText(*cdsVConsumeCaseHistory, "F_CONSUMEID");
  // Moving between rows of the same consumption keeps the open note, with whatever has been typed
  // into it.
  if (consume == FConsumeID && cdsConsumeCaseHistory->Active()) return;
  FConsumeID = consume;
  FReceiveId = NoteText(*cdsVConsumeCaseHistory, "F_RECEIVEID");
  LoadNote(NoteText(*cdsVConsumeCaseHistory, "F_CONSUMECASEHISTORYID"));
}

void TConsumeCaseHistory::ClearMember() {
  if (cdsClient->Active()) cdsClient->EmptyDataSet();
  if (cdsVConsumeCaseHistoryCourse->Active()) cdsVConsumeCaseHistoryCourse->EmptyDataSet();
}

void TConsumeCaseHistory::LoadNote(const QString& aNoteID) {
  TClientDataSet& n = *cdsConsumeCaseHistory;
  n.SetData(TConsumeRuleClient().GetConsumeCaseHistoryById(aNoteID));
  // Exactly one row counts as a stored note; any other answer leads to a new one.
  if (n.RecordCount() == 1) {
    // The note goes into edit state, not insert, which keeps FindMember from filling its blank
    // items from the member's plan.
    n.Edit();
    const QString client = NoteText(n, "F_CLIENTID");
    if (!client.isEmpty()) FindMember(client);
    else ClearMember();
    return;
  }
  ClearMember();
  n.Append();
  n.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
  n.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
  // The -10000 values only hold the place until Save, which runs new notes through
  // AssignAutoIDsByShop and writes FConsumeID over F_CONSUMEID.
  n.FieldByName(QStringLiteral("F_ID"))->SetAsString(QStringLiteral("-10000"));
  n.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(QStringLiteral("-10000"));
}

void TConsumeCaseHistory::NoteEditing() {
  TClientDataSet& n = *cdsConsumeCaseHistory;
  if (n.Active() && n.State() == dsBrowse && !n.IsEmpty()) n.Edit();
}

// The text is tried as a member number first and then, in upper case, as a name or telephone. The
// cdsClient object is replaced on the way, so a reference obtained from Client() earlier is no
// longer valid after this call.
TConsumeCaseHistory::TMemberFind TConsumeCaseHistory::FindMember(const QString& aText) {
  const QString text = aText.trimmed();
  // A fresh dataset: the shape of an empty answer differs from a found one.
  cdsClient = Named("cdsClient");
  cdsClient->SetData(TClientRuleClient().GetByID(text));
  if (cdsClient->IsEmpty()) {
    TClientDataSet found;
    found.SetData(TClientRuleClient().GetByNamePhoneMoveTelNameABC(text.toUpper()));
    if (found.RecordCount() != 1) {
      // Without a single match the member and course rows are emptied, but the note's own
      // F_CLIENTID is left as it was.
      ClearMember();
      if (found.RecordCount() > 1) {
        cdsClientClone->SetData(found.Data());
        return TMemberFind::Several;
      }
      return TMemberFind::None;
    }
    cdsClient = Named("cdsClient");
    // The single hit is read again by number, so cdsClient holds the same kind of record whichever
    // search found it.
    cdsClient->SetData(TClientRuleClient().GetByID(found.FieldByName(QStringLiteral("F_ID"))->AsString()));
  }
  TClientDataSet& n = *cdsConsumeCaseHistory;
  const QString id = NoteText(*cdsClient, "F_ID");
  if (n.Active() && (n.State() == dsEdit || n.State() == dsInsert)) {
    // Written only on a difference, so opening a stored note for its own member does not touch the
    // field.
    if (NoteText(n, "F_CLIENTID") != id) n.FieldByName(QStringLiteral("F_CLIENTID"))->SetAsString(id);
    if (n.State() == dsInsert) {
      // For a new note, only items still blank are taken from the member; text already entered is
      // kept.
      std::vector<const char*> fields{"F_HEALTHSOUPS"};
      for (const char* f : FootLine() ? FootFields : BodyFields) fields.push_back(f);
      for (const char* f : fields)
        if (NoteText(n, f).trimmed().isEmpty()) n.FieldByName(QLatin1String(f))->SetAsString(NoteText(*cdsClient, f));
    }
  }
  cdsVConsumeCaseHistoryCourse->SetData(
      TConsumeRuleClient().GetVConsumeCaseHistory(QStringLiteral("F_CLIENTID"), id, CurrentShopID, QStringLiteral("20")));
  return TMemberFind::Found;
}

bool TConsumeCaseHistory::ApplyTemplate(const QString& aName) {
  if (!HasPopedom(TemplateRight)) return false;
  // The Locate in this test also puts cdsCaseHistory on the template that copy reads from below.
  if (!cdsVConsumeCaseHistory->Active() || cdsVConsumeCaseHistory->IsEmpty() || !cdsCaseHistory->Active() ||
      !cdsCaseHistory->Locate(QStringLiteral("F_NAME"), Variant(aName)))
    return false;
  NoteEditing();
  // Unlike the filling in FindMember, this overwrites: a blank item in the template blanks the
  // note's item.
  const auto copy = [this](const char* f) {
    cdsConsumeCaseHistory->FieldByName(QLatin1String(f))->SetAsString(NoteText(*cdsCaseHistory, f));
  };
  if (FootLine()) {
    for (const char* f : FootFields) copy(f);
  } else {
    for (const char* f : {"F_BODYPARTS", "F_ACUPUNCTUREPOINT", "F_MERIDIAN"}) copy(f);
  }
  return true;
}

void TConsumeCaseHistory::SetItem(const QString& aField, const QString& aValue) {
  TClientDataSet& n = *cdsConsumeCaseHistory;
  if (!n.Active() || (n.IsEmpty() && n.State() == dsBrowse)) return;
  NoteEditing();
  // Clear stores null instead of an empty text.
  if (aValue.isEmpty()) n.FieldByName(aField)->Clear();
  else n.FieldByName(aField)->SetAsString(aValue);
}

QString TConsumeCaseHistory::Save(bool& aPrint) {
  aPrint = false;
  TClientDataSet& n = *cdsConsumeCaseHistory;
  if (!n.Active()) return QString();
  n.CheckBrowseMode();
  // Done after the post and before the delta is taken, so that a new note is sent with its
  // assigned id.
  if (n.UpdateStatus() == usInserted) AssignAutoIDsByShop(&n, NoteIDKind, 2, CurrentShopID);
  if (n.ChangeCount() == 0) return QString();
  const QString client = NoteText(n, "F_CLIENTID").trimmed();
  if (!client.isEmpty()) {
    // Date and user are stamped at each save, so they tell of the latest change, not of the note's
    // creation.
    n.Edit();
    n.FieldByName(QStringLiteral("F_DATETIME"))->SetAsDateTime(TDateTime::Now());
    n.FieldByName(QStringLiteral("F_USERNAME"))->SetAsString(LoginUserName);
    n.FieldByName(QStringLiteral("F_CONSUMEID"))->SetAsString(FConsumeID);
    n.Post();
  } else {
    n.Delete();  // a new note without a member leaves nothing to send
  }
  // Deleting a note that was never stored cancels its insert and leaves no change, so the line is
  // simply loaded afresh. Deleting a stored note leaves a change, which is sent below.
  if (n.ChangeCount() == 0) {
    FConsumeID.clear();
    LineChanged();
    return QString();
  }
  int errors = 0;
  QString message;
  if (!FReceiveId.isEmpty())
    TConsumeRuleClient().SaveConsumeCaseHistoryBindReceive(n.Delta(), FReceiveId, client, errors, message);
  else
    TConsumeRuleClient().SaveConsumeCaseHistory(n.Delta(), errors, message);
  // Leaves before the bill is reloaded, so the note and its unsent changes remain for another try.
  if (errors != 0) return QStringLiteral(u"有错误产生，请检查！") + message;
  aPrint = !client.isEmpty();
  // LoadBill returns to the first line and sets FConsumeID anew, so the saved line's id is kept to
  // find it again.
  const QString saved = FConsumeID;
  LoadBill();
  if (cdsVConsumeCaseHistory->Locate(QStringLiteral("F_CONSUMEID"), Variant(saved))) {
    // Cleared so that the note is also reloaded when the saved line is the first one, which
    // LoadBill has already loaded.
    FConsumeID.clear();
    LineChanged();
  }
  return QString();
}

void TConsumeCaseHistory::BuildPointRows() {
  TClientDataSet& p = *cdsClientPoint;
  // The dataset is rebuilt on each call. It has to be closed before its field definitions change,
  // and it stays open but empty when no point list is loaded.
  p.Close();
  p.FieldDefs().Clear();
  p.FieldDefs().Add(QStringLiteral("F_POINTID"), ftString, 10);
  p.FieldDefs().Add(QStringLiteral("F_POINTNAME"), ftString, 20);
  p.FieldDefs().Add(QStringLiteral("F_POINTMINUTES"), ftString, 20);
  p.CreateDataSet();
  TClientDataSet* points = CdsDSSM ? CdsDSSM->cdsPoint() : nullptr;
  if (!points || !points->Active()) return;
  // Works on a copy, since the searches move the cursor and the shared point list should keep its
  // position.
  TClientDataSet look;
  look.SetData(points->Data());
  QStringList texts;
  for (const char* f : FootFields) texts << NoteText(*cdsClient, f);
  for (const QString& id : ConsumeCaseHistory::PointIDs(texts, look)) {
    // PointIDs leaves the cursor on its last search, so each id is located again before its name
    // and minutes are read.
    look.Locate(QStringLiteral("F_ID"), Variant(id));
    p.Append();
    p.FieldByName(QStringLiteral("F_POINTID"))->SetAsString(id);
    p.FieldByName(QStringLiteral("F_POINTNAME"))->SetAsString(NoteText(look, "F_NAME"));
    p.FieldByName(QStringLiteral("F_POINTMINUTES"))->SetAsString(NoteText(look, "F_MINUTES"));
    p.Post();
  }
  // The rows serve display only; merging keeps them from counting as pending changes.
  p.MergeChangeLog();
  p.First();
}
