#pragma once

#include <QString>
#include <QStringList>
#include <QTimeZone>

#include <optional>

// The machine registry the general functions read and adjust, kept in a
// text file instead of the operating system's registry. Only the
// local-machine root exists. The file is named by the setting
// "Sistema/ArquivoRegistro" (a relative name is taken from the program's
// folder; default "registro.ini" beside the program) and holds one section
// per key, its full path in brackets, with one line per value:
//
//   [SOFTWARE\ORACLE\KEY_OraClient]
//   NLS_LANG=sz:AMERICAN_AMERICA.WE8MSWIN1252
//   ID=dword:7
//
// so that each value keeps its type (sz text, dword integer). In texts "\\"
// stands for a backslash and "\n" for a line break. Key paths and value
// names compare without regard to case, as the registry does; a value name
// cannot hold "=". Subkeys are listed in alphabetical order, ignoring case,
// as the registry lists them.
//
// The one key the system owns,
// "\SYSTEM\CurrentControlSet\Control\TimeZoneInformation", is not in the file: it always exists,
// opens for reading only, and its integer value "ActiveTimeBias" is the system time zone's bias in
// minutes (minus the UTC offset now: 180 at UTC-3).
//
// The file is read at each call and written whole at each write, through a
// temporary file, so a failed save leaves the old file as it was.
class TRegistry
{
public:
    enum TAcesso { KEY_READ, KEY_ALL_ACCESS };
    enum TRegDataType { rdUnknown, rdString, rdInteger };

    explicit TRegistry(TAcesso Access = KEY_ALL_ACCESS);

    // Paths are written with "\" and may start with it; they are absolute
    // from the root. A key exists when it holds a value or a subkey, or was
    // created.
    bool KeyExists(const QString &Key) const;
    // Opens the key for the access the registry was made with; CanCreate
    // creates a missing key. False when the key is missing and not created,
    // or when it would have to be created on a read-only registry.
    bool OpenKey(const QString &Key, bool CanCreate);
    bool OpenKeyReadOnly(const QString &Key);
    void CloseKey();
    const QString &CurrentPath() const { return m_atual; }

    bool ValueExists(const QString &Name) const;
    TRegDataType GetDataType(const QString &Name) const;
    // A missing value, or one of another type, gives an empty text or 0;
    // the callers check ValueExists and GetDataType first.
    QString ReadString(const QString &Name) const;
    int ReadInteger(const QString &Name) const;
    // Raise ERegistryException when the value cannot be written.
    void WriteString(const QString &Name, const QString &Value);
    void WriteInteger(const QString &Name, int Value);
    // The names of the open key's subkeys; empty when none is open.
    QStringList GetKeyNames() const;
    bool HasSubKeys() const { return !GetKeyNames().isEmpty(); }

    // The file behind every registry of the process.
    static QString ArquivoRegistro();
    // Fixes the zone that ActiveTimeBias is read from (tests); no value goes
    // back to the system's zone.
    static void SetFusoHorarioSistema(std::optional<QTimeZone> zona);

private:
    bool AbreChave(const QString &Key, bool CanCreate, bool somenteLeitura);
    void Grava(const QString &Name, const QString &valorCodificado);

    TAcesso m_acesso;
    bool m_somenteLeitura = false;
    bool m_aberta = false;
    QString m_atual;
};
