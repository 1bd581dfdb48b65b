#pragma once

#include <QString>

// The client's part of the libraries list (ListaDLL): "DLL pasta Client ",
// the folder (with its trailing separator) and a line feed, then one line
// per library in the folder (an entry whose upper-cased extension is ".DLL"
// or ".BPL", names beginning with "." skipped, in the order the folder
// lists them): its name, "|", its last-write time as the file system
// stores it (no conversion to local time) in the program's date-time text,
// and a line feed. A folder that cannot be listed gives the first line
// only.
QString ListaBibliotecasPasta(const QString &pasta);
