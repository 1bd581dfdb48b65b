#pragma once

#include "FormatSettings.h"
#include "OmbrilSettings.h"

#include <QString>

// Puts back, when it goes out of scope, the process-wide settings that a
// test changes: the format settings (separators, date and time forms) and
// the settings file that reads go to. Declared at the top of a test
// function (or as a member of a fixture), it keeps one test's changes from
// reaching the next, including when a check fails half-way.
class TSettingsGuard
{
public:
    TSettingsGuard() : m_format(FormatSettings()), m_file(OmbrilSettingsFile()) {}
    ~TSettingsGuard()
    {
        FormatSettings() = m_format;
        SetOmbrilSettingsFile(m_file);
    }
    TSettingsGuard(const TSettingsGuard &) = delete;
    TSettingsGuard &operator=(const TSettingsGuard &) = delete;

private:
    TFormatSettings m_format;
    QString m_file;
};
