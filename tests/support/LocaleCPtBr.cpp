/*
 * Switches the C library's whole locale to pt_BR.UTF-8 for a guard's lifetime. It first tries the
 * installed locale; otherwise it generates the locale once with localedef into a temporary folder
 * shared by the whole test program and points LOCPATH at that folder. On destruction it restores
 * the previous locale name and LOCPATH.
 */
#include "LocaleCPtBr.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <clocale>
#include <memory>

namespace
{

const char *const kNome = "pt_BR.UTF-8";

// The folder the locale was generated into, made on first need and kept
// until the program ends; empty with the reason when it could not be made.
const QString &PastaGerada(QString &motivo)
{
    // Static, so the folder and the generated locale last until the program exits. The lambda
    // below runs only once, so a failure is remembered and never retried.
    static std::unique_ptr<QTemporaryDir> pasta;
    static QString erro;
    static const QString caminho = [] {
        const QString localedef = QStandardPaths::findExecutable(QStringLiteral("localedef"));
        if (localedef.isEmpty()) {
            erro = QStringLiteral("localedef is not installed (Debian package \"locales\")");
            return QString();
        }
        pasta = std::make_unique<QTemporaryDir>();
        if (!pasta->isValid()) {
            erro = QStringLiteral("no temporary folder for the generated locale");
            return QString();
        }
        QProcess p;
        p.start(localedef, {QStringLiteral("-i"), QStringLiteral("pt_BR"), QStringLiteral("-f"),
                            QStringLiteral("UTF-8"), pasta->filePath(QLatin1String(kNome))});
        // localedef also exits with 1 for mere warnings; what counts is
        // whether the locale can be set afterwards.
        if (!p.waitForFinished(120000)) {
            erro = QStringLiteral("localedef did not finish: %1").arg(p.errorString());
            return QString();
        }
        if (!QDir(pasta->filePath(QLatin1String(kNome))).exists()) {
            erro = QStringLiteral("localedef made no pt_BR.UTF-8: %1")
                       .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed());
            return QString();
        }
        return pasta->path();
    }();
    // Every call, including calls after a failure, reports the reason left by that single attempt.
    motivo = erro;
    return caminho;
}

} // namespace

// setlocale(LC_ALL, nullptr) returns a buffer that later setlocale calls may overwrite, so its
// name is copied into a QByteArray first.
TLocaleCPtBr::TLocaleCPtBr()
    : m_anterior(std::setlocale(LC_ALL, nullptr)), m_locpath(qgetenv("LOCPATH")),
      m_tinhaLocpath(qEnvironmentVariableIsSet("LOCPATH"))
{
    if (std::setlocale(LC_ALL, kNome)) {
        m_ativo = true;
        return;
    }
    const QString pasta = PastaGerada(m_motivo);
    if (pasta.isEmpty())
        return;
    // LOCPATH must be set before the second setlocale so the C library searches the generated
    // folder. It stays set if that call fails, and the destructor puts it back.
    qputenv("LOCPATH", QFile::encodeName(pasta));
    if (std::setlocale(LC_ALL, kNome)) {
        m_ativo = true;
        return;
    }
    m_motivo = QStringLiteral("pt_BR.UTF-8 was generated in %1 but cannot be set").arg(pasta);
}

TLocaleCPtBr::~TLocaleCPtBr()
{
    // The locale is restored before LOCPATH, by the name saved at construction.
    std::setlocale(LC_ALL, m_anterior.constData());
    if (m_tinhaLocpath)
        qputenv("LOCPATH", m_locpath);
    else
        qunsetenv("LOCPATH");
}
