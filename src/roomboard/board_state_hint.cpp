// The board's state hint: a technician's (kind 0) or a tile's (kind 1)
// current jobs and reservations in the popup, or the technician's line
// under the tiles while the popup is switched off.
#include <QCursor>
#include <QLabel>

#include "foundation/shared/shared_routines.h"
#include "platform/client_data_set.h"
#include "platform/field.h"
#include "proxies/frontdesk/destine_rule_client.h"
#include "foundation/board_fields.h"
#include "roomboard/room_board_form.h"
#include "roomboard/state_hint_form.h"

using namespace BoardFields;

namespace {

// Makes a filter literal by doubling inner quotes: A'1 becomes 'A''1'. It works on a copy because
// replace changes the string in place.
QString HintQuoted(const QString& aText) {
  QString t = aText;
  return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// cdsDetineHint: the reservation rows the popup shows.
void RecreateDestineHint(TClientDataSet* aHint) {
  aHint->Close();
  aHint->FieldDefs().Clear();
  const std::pair<const char*, const char16_t*> columns[] = {{"F_TelPhone", u"手机"},
                                                              {"F_NAME", u"姓名"},
                                                              {"F_WORKERID", u"员工"},
                                                              {"F_ROOMSHOWID", u"房间"},
                                                              {"F_STARTDATETIME", u"预约时间"}};
  for (const auto& [name, caption] : columns) aHint->FieldDefs().Add(QString::fromLatin1(name), ftString, 50);
  aHint->CreateDataSet();
  for (const auto& [name, caption] : columns)
    aHint->FieldByName(QString::fromLatin1(name))->SetDisplayLabel(QString::fromUtf16(caption));
}

}  // namespace

void TRoomBoardForm::HideStateHint() {
  if (StateHinTForm) StateHinTForm->HideMe();
}

// Gathers reservations and consumption lines for the key and shows the popup when either has rows;
// otherwise the popup is hidden. With the popup switched off, only the technician's text line is
// set and nothing is asked of the server.
void TRoomBoardForm::ShowStateHint(const QString& aKey, int aKind) {
  TRoomBoardData& d = *FData;
  if (!IsShowStateHintForm) {
    TClientDataSet* states = d.cdsWorkerState.get();
    QString info;
    if (IsOpen(states)) {
      // A filter left on would make Locate miss the rows it hides. A key that is not found empties
      // the label.
      states->SetFiltered(false);
      if (states->Locate(QStringLiteral("F_WORKERID"), Variant(aKey))) info = Text(states, QStringLiteral("F_WORKERINFO"));
    }
    lblWorkerInfo->setText(info);
    lblWorkerInfo->setVisible(true);
    return;
  }
  lblWorkerInfo->clear();
  lblWorkerInfo->setVisible(false);
  QString start, end, date;
  GetWorkerQueueDayRange(start, end, date);
  // Rebuilt empty at each call, so reservations of the previous hint cannot remain, and left open
  // so that its record count can be read below even if nothing is added.
  RecreateDestineHint(cdsDetineHint.get());

  QString filter;
  std::optional<Variant> destines;
  QString destineKey;
  if (aKind == 0) {
    // Lines under the job titles in MinisterCostHeadShipIds are left out of a technician's hint.
    // The ids go into the filter as they stand, so they must already form a valid comma list.
    filter = QStringLiteral("F_WORKERID = ") + HintQuoted(aKey) + QStringLiteral(" and not F_HEADSHIPID in(") +
             MinisterCostHeadShipIds + QStringLiteral(")");
    destines = TDestineRuleClient().GetWorkerDestineInfoByDate(start, end, aKey, FCurShopId);
    destineKey = QStringLiteral("F_WORKERID");
  } else if (lvRoom->Kind() == TTileKind::Room) {
    filter = QStringLiteral("F_ROOMSHOWID = ") + HintQuoted(aKey);
    destines = TDestineRuleClient().GetRoomDestineInfoByDate(start, end, aKey, FCurShopId);
    destineKey = QStringLiteral("F_ROOMSHOWID");
  } else {
    // Hand tags have no reservation query: destines stays unset and the popup can show consumption
    // lines only.
    filter = QStringLiteral("F_HANDBRANDSHOWID = ") + HintQuoted(aKey);
  }
  if (destines) {
    TClientDataSet* tmp = cdsDestineTmp.get();
    tmp->SetData(*destines);
    TClientDataSet* hint = cdsDetineHint.get();
    EachRow(tmp, [&] {
      // The answer is checked again by its own key field, and rows whose key differs from aKey in
      // any character are dropped.
      if (Text(tmp, destineKey) != aKey) return;
      hint->Append();
      Set(hint, QStringLiteral("F_TelPhone"), Text(tmp, QStringLiteral("F_TELEPHONE")));
      Set(hint, QStringLiteral("F_NAME"), Text(tmp, QStringLiteral("F_NAME")));
      // The column named F_WORKERID shows the displayed number here, not the internal id.
      Set(hint, QStringLiteral("F_WORKERID"), Text(tmp, QStringLiteral("F_ShowWorkerID")));
      Set(hint, QStringLiteral("F_ROOMSHOWID"), Text(tmp, QStringLiteral("F_ROOMSHOWID")));
      const auto at = Date(tmp, QStringLiteral("F_STARTDATETIME"));
      // Shows hours and minutes only, nn being the minutes in this format; a missing or unreadable
      // time leaves the cell empty.
      Set(hint, QStringLiteral("F_STARTDATETIME"), at ? at->FormatDateTime(QStringLiteral("hh:nn")) : QString());
      hint->Post();
    });
  }

  TClientDataSet* lines = cdsVConsumeStateHint.get();
  // Closed first, so that when the board's lines are not open the count below finds nothing
  // instead of the last hint's rows.
  lines->Close();
  if (IsOpen(d.cdsVConsumeState.get())) {
    // The filter is put on this separate dataset, so the view the board's grid works with keeps
    // its own.
    lines->SetData(d.cdsVConsumeState->Data());
    lines->SetFilter(filter);
    lines->SetFiltered(true);
  }
  const bool hasLines = IsOpen(lines) && lines->RecordCount() > 0;
  const bool hasDestines = cdsDetineHint->RecordCount() > 0;
  if (!hasLines && !hasDestines) {
    HideStateHint();
    return;
  }
  if (!StateHinTForm) {
    StateHinTForm = new TStateHinTForm(this);
    StateHinTForm->StateType = aKind;
  }
  TStateHinTForm* popup = StateHinTForm;
  popup->HideMe();
  // A technician's popup gets the lines even when there are none and just reservations are shown;
  // a tile's popup gets them only when it has some.
  if (aKind == 0 || hasLines) popup->SetClient(lines);
  if (hasDestines) popup->SetDestine(cdsDetineHint.get());
  popup->ShowHint();
  const QPoint mouse = mapFromGlobal(QCursor::pos());
  // The position is worked out in the board's coordinates from the mouse, the popup's size and the
  // board's size, then mapped back to the screen. The size is read after ShowHint.
  popup->move(mapToGlobal(StateHintPosition(mouse, popup->size(), size())));
}
