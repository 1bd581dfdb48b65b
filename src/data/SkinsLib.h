#pragma once

#include <QString>

class TStringList;

// The program's skin library: the skins it ships, as style sheets compiled
// into the program under ":/skins", listed in ":/skins/lista.txt" one line
// per skin, "name=resource" (the name the user chooses, the resource that
// holds the sheet). The resources are made available on first use.

// Fills the list with the "name=resource" lines (after clearing it).
// Throws EResNotFound when the library's list is missing.
void AssignSkins(TStringList *lista);
// The folder in which the skins' resources are found.
QString ExportHandle();
