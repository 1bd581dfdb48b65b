#pragma once

#include <QString>
#include <QStringList>

// Starts a browser on an address. The program is started with an argument
// list, never through a command string, and only http and https addresses
// are handed to it. The program's one instance is replaceable, so that a
// test can stand in for the browser.
class TNavegador
{
public:
    virtual ~TNavegador() = default;

    // Starts `programa` (a browser's name or path) with `argumentos`;
    // `endereco` is the http(s) address the arguments open, checked here.
    // False when the address is not http(s) or nothing could be started.
    bool Abre(const QString &programa, const QString &endereco, const QStringList &argumentos);

    // Hands an http(s) address to the desktop's own browser; false when the
    // address is not http(s) or the desktop could not open it.
    bool AbreEndereco(const QString &endereco);

    // Whether an address may be handed to a browser.
    static bool EnderecoPermitido(const QString &endereco);
    // The address a browser started with `argumentos` opens: that of its
    // application-mode argument ("--app=" and the address, its line breaks
    // left out) when that is an http(s) address, else `endereco`.
    static QString EnderecoAberto(const QString &endereco, const QStringList &argumentos);

    // The instance in use; the system's own unless one was installed.
    static TNavegador &Atual();
    // Installs another instance (null puts the system's back); gives the
    // one it replaces. The caller keeps ownership.
    static TNavegador *Instala(TNavegador *navegador);

protected:
    // Starts the program, not waiting for it; when it is not installed,
    // opens the address the arguments open (EnderecoAberto) with
    // IniciaEndereco instead.
    virtual bool Inicia(const QString &programa, const QString &endereco,
                        const QStringList &argumentos);
    // Opens the address with the desktop's handler.
    virtual bool IniciaEndereco(const QString &endereco);
};
