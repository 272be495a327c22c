#pragma once

#include <QString>

// Where the program writes: the application data folder (~/.local/share/nubo3, moved by
// XDG_DATA_HOME), created when missing. Nothing is written beside the program.
QString WorkFolder();
// Where the read-only resources (nubo0.fdb, demo0.fdb) are: ResourceDir of the executable's folder.
QString ProgramDir();
// Beside the executable when they are there (run from the build), else the installed share
// folder found from it (bin/../share/nubo3), so that an installed tree may be moved.
QString ResourceDir(const QString &executableDir);
// WorkFolder()/Datos, where companies are kept; not created here.
QString DataDir();
