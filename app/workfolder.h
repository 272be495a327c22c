#pragma once

#include <QString>

// Where the program writes: the application data folder (~/.local/share/nubo3, moved by
// XDG_DATA_HOME), created when missing. Nothing is written beside the program.
QString WorkFolder();
// The executable's folder: read-only resources such as nubo0.fdb and demo0.fdb.
QString ProgramDir();
// WorkFolder()/Datos, where companies are kept; not created here.
QString DataDir();
