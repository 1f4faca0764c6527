// The program folder: where the settings files and the program's own
// folders (GridIni, LocalData, ...) live. It is the folder of the running
// executable unless another was set (tests point it at a temporary folder).
#pragma once
#include <QString>

// The program folder, ending with "/".
QString WexoAppPath();
// The executable's file name without folder.
QString WexoAppName();
// Makes folder the program folder for the whole process; an empty text
// restores the executable's folder.
void SetWexoAppPath(const QString& folder);
// A file or folder of the program folder; the original's "\" separators in
// relative names are accepted.
QString WexoAppFile(const QString& relativeName);

// The settings folders of the program folder under their one spelling
// ("GridIni", "BackgroundGridini"). Folders of another letter case that an
// earlier version wrote are moved into them once: a file both hold keeps
// the newer copy. Folders that hold something else stay.
void MergeSettingsFolderSpellings();
