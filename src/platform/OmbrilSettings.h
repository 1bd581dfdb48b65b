#pragma once

#include <QString>

// The installation's settings file: "ombril.conf" beside each program
// (QCoreApplication::applicationDirPath()), INI format. Every value has a
// default compiled into the program, so a fresh install with no file works;
// the file only overrides. Keys are written "Group/Name".
//
// The file is opened for each read: settings are read rarely (at start-up
// and when a secret is needed), and an administrator's edit then takes effect
// without a restart. Reads are safe from any thread.

// The file that reads go to: the one set by SetOmbrilSettingsFile, else
// "ombril.conf" in the program's folder.
QString OmbrilSettingsFile();

// Points every later read at another file (tests use a temporary file); an
// empty path goes back to the file beside the program.
void SetOmbrilSettingsFile(const QString &path);

// The value of `key`, or `defaultValue` when the file or the key is missing.
// A key that is present gives its text, even when empty. The INI reading
// drops blanks around a value and reads "," and ";" specially, so a value
// that holds them is written in double quotes: Chave="a, b".
QString OmbrilSetting(const QString &key, const QString &defaultValue);
