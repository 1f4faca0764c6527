// "沐铃匣智能语音设置": for each flow of the shop, the file the smart voice
// unit plays and the relay it sets.
#pragma once
#include "devices/forms/call_setup_forms.h"

class QComboBox;
class TEditGroup;

class TExternalVoiceForm : private TEditorDataSetHolder, public TGridEditorForm {
 public:
  explicit TExternalVoiceForm(QWidget* aOwner = nullptr);
  ~TExternalVoiceForm() override;

  TClientDataSet* cdsExternalVoice;
  // The current row's voice, switch and flow.
  TEditGroup* gbVoice;
  TEditGroup* gbSwitch;
  TEditGroup* gbSetting;
  QComboBox* cbbFlow;

 protected:
  void done(int aResult) override;
};
