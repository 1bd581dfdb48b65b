// The general data module's display of the server's error reports: the
// callback hands a report over while the server call is still running, and
// the module's timer shows it (and has the error window log it) once that
// call is over and the program is back in its message loop.

#include "EConvertError.h"
#include "MsgErro.h"
#include "TMessageCallback.h"
#include "TTimer.h"
#include "UAplicacao.h"
#include "udmGeral.h"

#include <QJsonObject>

#include <memory>
#include <optional>

namespace
{

// The decimal integer a report carries as text.
int InteiroDoRelatorio(const QString &texto)
{
    bool ok = false;
    const int valor = texto.toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido.").arg(texto));
    return valor;
}

} // namespace

void TdmGeral::RecebeRelatorioErro(const QJsonObject &PRelatorio)
{
    // Read whole before anything is kept: a report whose numbers do not
    // read is refused entire.
    std::optional<QString> form, mens, sql, emesage;
    std::optional<int> usuario, empresa, revenda;
    for (auto par = PRelatorio.constBegin(); par != PRelatorio.constEnd(); ++par) {
        // Values travel as JSON strings; their text is taken as sent, with
        // escapes already decoded.
        const QString valor = TextoArgumentoCallback(par.value());
        const QString nome = par.key();
        if (nome == u"PForm")
            form = valor;
        else if (nome == u"PMens")
            mens = valor;
        else if (nome == u"PSQL")
            sql = valor;
        else if (nome == u"PEmesage")
            emesage = valor;
        else if (nome == u"PUsuario")
            usuario = InteiroDoRelatorio(valor);
        else if (nome == u"PEmpresa")
            empresa = InteiroDoRelatorio(valor);
        else if (nome == u"PRevenda")
            revenda = InteiroDoRelatorio(valor);
    }
    sPtForm = form.value_or(sPtForm);
    sPtMens = mens.value_or(sPtMens);
    sPtSQL = sql.value_or(sPtSQL);
    sPtEmesage = emesage.value_or(sPtEmesage);
    iPtUsuario = usuario.value_or(iPtUsuario);
    iPtEmpresa = empresa.value_or(iPtEmpresa);
    iPtRevenda = revenda.value_or(iPtRevenda);
    lstPbRelatoriosErro.push_back(
        {sPtForm, sPtMens, sPtSQL, sPtEmesage, iPtUsuario, iPtEmpresa, iPtRevenda});
    tmrMensagemErro->SetEnabled(true);
}

void TdmGeral::tmrMensagemErroTimer(QObject *)
{
    tmrMensagemErro->SetEnabled(false);
    while (!lstPbRelatoriosErro.empty()) {
        const TRelatorioErroServidor r = lstPbRelatoriosErro.front();
        lstPbRelatoriosErro.pop_front();
        try {
            MensagemErro(r.PForm, r.PMens, r.PSQL, r.PEmesage, r.PUsuario, r.PEmpresa, r.PRevenda,
                         Aplicacao->DataHora(false, true));
        } catch (...) {
            // The reports behind this one get their turn at the next tick.
            if (!lstPbRelatoriosErro.empty())
                tmrMensagemErro->SetEnabled(true);
            throw;
        }
    }
}

void TdmGeral::MensagemErro(const QString &PForm, const QString &PMens, const QString &PSQL,
                            const QString &PEmesage, int PUsuario, int PEmpresa, int PRevenda,
                            const QDateTime &PDataHora)
{
    const auto janela = std::make_unique<TfrmMsgErro>();
    frmMsgErro = janela.get();
    janela->GravaLogErro(PForm, PMens, PSQL, PEmesage, PUsuario, PEmpresa, PRevenda, PDataHora);
    janela->exec();
}
