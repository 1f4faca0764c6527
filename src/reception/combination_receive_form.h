// TCombinationReceiveForm: the small window of the room board's grouping
// mode: the open bills of the dragged and the target room or hand tag, the
// proposed group number and "保存(&S)".
#pragma once
#include <memory>

#include "foundation/base_form.h"

class QLabel;
class QLineEdit;
class QPushButton;
class TReceiveGroup;
class TReceptionGrid;

class TCombinationReceiveForm : public TBaseForm {
  Q_OBJECT

 public:
  explicit TCombinationReceiveForm(QWidget* aOwner = nullptr);
  ~TCombinationReceiveForm() override;

  void AddReceive(const QString& aID, int aModel);
  void CreateNewJoinID(const QString& aID, int aModel);
  void btnSaveClick();

  TReceiveGroup& Group() { return *FGroup; }
  QLineEdit* edtJoinID;
  QPushButton *btnSave, *btnReturn;
  QLabel* lblCount;
  TReceptionGrid* grdReceive;

 private:
  void UpdateCount();
  std::unique_ptr<TReceiveGroup> FGroup;
};
