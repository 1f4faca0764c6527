// TConsumeCaseHistoryForm ("消费理疗"): the treatment notes of an open bill's
// lines (TConsumeCaseHistory holds the rules), opened by the room board.
#pragma once
#include <functional>
#include "foundation/base_form.h"
#include "members/consume_case_history.h"

class TReport;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDataSetModel;

class TConsumeCaseHistoryForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TConsumeCaseHistoryForm(QWidget* aOwner = nullptr);
  ~TConsumeCaseHistoryForm() override;

  void SetCaseHistoryType(const TSearchConsumeCaseHistory& aSearch);
  // Leaving the member box with text in it.
  void MemberEntered();
  void TemplateLeft();
  void Save();
  bool Print();
  // Where the point sheet goes (tests); unset: the printer.
  std::function<void(TReport&)> PrintOutput;
  TConsumeCaseHistory& Notes() { return FNotes; }

  QLabel* lblTitle;
  QTabWidget* pcMain;
  QTableView *grdLines, *grdCourse;
  QLineEdit* edtClientID;
  QComboBox* cbbClientClone;
  QComboBox* cbbCaseHistory;
  QLineEdit *edtHealthSoups, *edtMasterPoint, *edtCostarPoint, *edtAdjustPoint, *edtMeridian, *edtAcupuncturePoint,
      *edtBodyParts, *edtRemark;
  QLabel* lblPlan;
  QLabel* lblMember;
  QCheckBox* chkAutoPrint;
  QFrame* pnlAWoke;
  QPushButton *bbtnSave, *bbtnPrint, *bbtnReturn;

 protected:
  void keyPressEvent(QKeyEvent* aEvent) override;
  void showEvent(QShowEvent* aEvent) override;

 private:
  void ShowNote();
  void Pick(QLineEdit* aBox, const char* aField);
  TConsumeCaseHistory FNotes;
  TDataSetModel *FLineModel, *FCourseModel;
};

// The room board's opener: the room's open bill, modal.
void ShowConsumeCaseHistory(QWidget* aOwner, const QString& aRoomID);
