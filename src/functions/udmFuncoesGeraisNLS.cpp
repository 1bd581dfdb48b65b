/*
 * For an Oracle database only, each ORACLE registry key, whether native or under Wow6432Node, is
 * walked with all its subkeys through one shared TRegistry. Where a string NLS_LANG does not begin
 * with AMERICAN_AMERICA, the user is warned and the value is rewritten to that prefix, keeping its
 * character set.
 */
#include "udmFuncoesGerais.h"

#include "TRegistry.h"
#include "TrevaskUtils.h"
#include "UAplicacao.h"

// The Oracle client reads number and date texts by its language and
// territory; anything but AMERICAN_AMERICA garbles what the database
// exchanges with the program, whatever the character set.

void TdmFuncoesGerais::VerificaNLSLang()
{
    if (Aplicacao->BancoDados() != QLatin1String("ORACLE"))
        return;
    TRegistry reg;
    for (const QString &chave :
         {QStringLiteral("\\SOFTWARE\\ORACLE"), QStringLiteral("\\SOFTWARE\\Wow6432Node\\ORACLE")})
        if (reg.KeyExists(chave))
            AjustaNLSLangRegistro(reg, chave);
    reg.CloseKey();
}

void TdmFuncoesGerais::AjustaNLSLangRegistro(TRegistry &reg, const QString &K)
{
    if (!reg.OpenKey(K, false))
        return;
    const QString nome = QStringLiteral("NLS_LANG");
    if (reg.ValueExists(nome) && reg.GetDataType(nome) == TRegistry::rdString) {
        const QString valor = reg.ReadString(nome).toUpper();
        // The value is upper-cased first, so a lower-case american_america also passes this test.
        if (valor.left(16) != QLatin1String("AMERICAN_AMERICA")) {
            const qsizetype ponto = valor.indexOf(u'.');
            // Without a "." the warning shows no language at all.
            const QString idioma = ponto < 0 ? QString() : valor.left(ponto);
            // Given BRAZILIAN PORTUGUESE_BRAZIL.WE8MSWIN1252, the language is BRAZILIAN
            // PORTUGUESE_BRAZIL and the set is WE8MSWIN1252; a value with no dot is kept whole as
            // the set.
            const QString conjunto = ponto < 0 ? valor : valor.mid(ponto + 1);
            const QString crlf = QStringLiteral("\r\n");
            MensagemDlg(QStringLiteral("O Registro do Windows %1 não está com NLS_LANG configurado "
                                       "corretamente.")
                                .arg(QStringLiteral("HKEY_LOCAL_MACHINE") + K) +
                            crlf + QStringLiteral("Correto : AMERICAN_AMERICA.\"Código Padrão\"") +
                            crlf + QStringLiteral("Como está : %1.\"Código Padrão\"").arg(idioma) +
                            crlf + QStringLiteral("O Registro será acertado automaticamente!"),
                        mtWarning, mbOK, 0);
            reg.WriteString(nome, QStringLiteral("AMERICAN_AMERICA.") + conjunto);
        }
    }
    if (!reg.OpenKey(K, false))
        return;
    // The names are read before the loop, because each nested call moves the shared TRegistry to
    // its own key.
    const QStringList subchaves = reg.GetKeyNames();
    for (const QString &sub : subchaves)
        AjustaNLSLangRegistro(reg, K + u'\\' + sub);
}
