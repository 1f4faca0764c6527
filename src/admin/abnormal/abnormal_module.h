#pragma once

class TModuleRegistry;

// The abnormal lists' menu items (230), the restore window's opener for
// the clearing log and the petty cash of the hand-over report.
void RegisterAdminAbnormalModule(TModuleRegistry& aRegistry);
