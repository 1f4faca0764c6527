// The members' entries in the module registry: the member editor's menu
// commands, the key renumbering dialog of the set-up editors and the
// cashier's member windows.
#pragma once

class TModuleRegistry;
class QWidget;

void RegisterMembersModule(TModuleRegistry& aRegistry);

// "新增会员": the editor in add mode, modal.
void OpenClientAdd(QWidget* aOwner);
// "查找会员": the browser, then the member find; its text becomes the search.
void OpenClientFind(QWidget* aOwner);
