// Treatment notes of a bill's consumption lines without the window ("消费理
// 疗"): the bill of a room or reception bill, one note per line bound to a
// member, the member's standing plan and last notes, the plan templates,
// the save and the point sheet's rows.
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class TClientDataSet;

struct TSearchConsumeCaseHistory {
  QString SearchType;   // "F_ROOMID" or "F_RECEIVEID"
  QString SearchValue;  // the room id or the reception bill id
};

namespace ConsumeCaseHistory {

inline constexpr const char16_t* FootPoints = u"足穴";
// The point ids of the texts: every run of digits 0-9 that is an F_ID of
// aPoints, each once, in order of appearance.
QStringList PointIDs(const QStringList& aTexts, TClientDataSet& aPoints);

}  // namespace ConsumeCaseHistory

class TConsumeCaseHistory {
 public:
  enum class TMemberFind { Found, Several, None };

  TConsumeCaseHistory();
  ~TConsumeCaseHistory();

  // Stores the search and loads the bill; the title ("房间:" and the room's
  // shown number, or "接待单:" and the id).
  QString SetCaseHistoryType(const TSearchConsumeCaseHistory& aSearch);
  void LoadTemplates();
  // After a move in the line list: the line's note when the line changed.
  void LineChanged();
  bool FootLine() const;
  // Finds the member of aText (number, then name or telephone); Found fills
  // the note's member, the empty items from the plan and the last notes;
  // Several copies the choices into ClientClone().
  TMemberFind FindMember(const QString& aText);
  // The plan template of that name onto the note (right 94).
  bool ApplyTemplate(const QString& aName);
  // A picked comma list for an item field (empty clears it).
  void SetItem(const QString& aField, const QString& aValue);
  // "保存(&S)": empty when nothing was to save or on success, else the error
  // text. aPrint is set when the saved note had a member.
  QString Save(bool& aPrint);
  // The point rows of the member's standing plan.
  void BuildPointRows();

  TClientDataSet& Lines() { return *cdsVConsumeCaseHistory; }
  TClientDataSet& Note() { return *cdsConsumeCaseHistory; }
  TClientDataSet& Client() { return *cdsClient; }
  TClientDataSet& Course() { return *cdsVConsumeCaseHistoryCourse; }
  TClientDataSet& Templates() { return *cdsCaseHistory; }
  TClientDataSet& ClientClone() { return *cdsClientClone; }
  TClientDataSet& ClientPoint() { return *cdsClientPoint; }
  const QString& ConsumeID() const { return FConsumeID; }

 private:
  void LoadBill();
  void LoadNote(const QString& aNoteID);
  void ClearMember();
  void NoteEditing();

  TSearchConsumeCaseHistory FCaseHistoryType;
  QString FConsumeID, FReceiveId;
  bool FLoading = false;
  std::unique_ptr<TClientDataSet> cdsVConsumeCaseHistory, cdsConsumeCaseHistory, cdsClient, cdsVConsumeCaseHistoryCourse,
      cdsCaseHistory, cdsClientClone, cdsClientPoint;
};
