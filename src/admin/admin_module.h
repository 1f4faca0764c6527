// What the administration adds to the program.
#pragma once

class TModuleRegistry;

// Fills TTempAccreditService with the approval dialogs and adds the
// operators window ("用户管理") and the operators' minimum discount
// ("用户折扣").
void RegisterAdminModule(TModuleRegistry& aRegistry);

// Fills TTempAccreditService alone (RegisterAdminModule calls it): the
// approvals without the menu commands, which a registry takes once.
void FillAdminApprovals(TModuleRegistry& aRegistry);
