/*
 * Saves a panel's control settings as a row of GER_AGENDAMENTO keyed by menu and counter, and can
 * later delete that row or apply its settings back to the panel. It also shifts a panel's date
 * controls forward by the days since an earlier date. AbreAgenda loads the row into cdsAux,
 * GravaAgenda writes or deletes it after MontaConfigAgenda fills Config, and RestauraAgenda reads
 * Config back for AplicaConfigAgenda. Config is the buffer shared by both directions.
 * AtualizaDatas walks the panel recursively: for type AU it moves every date in one pass, and for
 * the other types it moves the start controls before the end controls.
 */
#include "udmFuncoesGerais.h"

#include "Exception.h"
#include "TClientDataSet.h"
#include "TEstadoControles.h"
#include "TField.h"
#include "TParams.h"
#include "TrevaskUtilsGerais.h"
#include "UAplicacao.h"
#include "ZDUtils01.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QWidget>

namespace
{

// The day after which the platform's dates count as "greater than zero".
const QDate kDiaZero(1899, 12, 30);

// Only dates strictly after kDiaZero count; that day and earlier are treated as empty, so
// AtualizaDatas skips those controls.
bool DataPositiva(const QDate &d)
{
    return d.isValid() && d > kDiaZero;
}

QString NomeUpper(const QWidget *w)
{
    return w->objectName().toUpper();
}

// Calls the date-time helper PrimeiroDiaMes with midnight of d and keeps only the date part, so
// callers can work with plain dates.
QDate PrimeiroDia(const QDate &d)
{
    return PrimeiroDiaMes(QDateTime(d, QTime(0, 0))).date();
}

} // namespace

// Callers must clear the params and close cdsAux themselves once they are done with the row; the
// params are cleared here first so a previous query's params don't stay attached.
void TdmFuncoesGerais::AbreAgenda(const QString &colunas, int Menu, int Contador)
{
    cdsAux->Close();
    cdsAux->SetCommandText(QStringLiteral("select ") + colunas +
                           QStringLiteral(" from GER_AGENDAMENTO "
                                          "where MENU = :Menu and CONTADOR = :Contador"));
    cdsAux->Params().Clear();
    cdsAux->Params().CreateParam(ftInteger, QStringLiteral("MENU"), ptInput)->SetAsInteger(Menu);
    cdsAux->Params()
        .CreateParam(ftInteger, QStringLiteral("CONTADOR"), ptInput)
        ->SetAsInteger(Contador);
    cdsAux->Open();
}

bool TdmFuncoesGerais::GravaAgenda(QWidget *PForm, QWidget *PPai, bool PGravar, int Contador,
                                   int Menu, const QString &Botao)
{
    // The row names the panel its settings come from: without one there is
    // nothing to save, and an empty row would restore nothing.
    if (PGravar && (!PForm || !PPai))
        throw Exception(QStringLiteral("Agendamento %1/%2: o formulário ou o painel das "
                                       "configurações não existe.")
                            .arg(Menu)
                            .arg(Contador));
    AbreAgenda(QStringLiteral("FORMULARIO, CONTADOR, CONFIGURACAO, MENU, PANEL, BOTAO, EMPRESA, "
                              "REVENDA, USUARIO, FREQUENCIA, DIA_GERACAO, HORA_GERACAO, "
                              "DIRETORIO, PERIODO, SITUACAO, PROGRAMA"),
               Menu, Contador);
    // This flag decides between Edit and Append, and whether a delete has anything to act on.
    const bool existe = !cdsAux->IsEmpty();
    bool aplicado = true;
    // When PGravar is false the row is removed; if no row exists nothing happens and the result
    // stays true.
    if (!PGravar) {
        if (existe) {
            cdsAux->Delete(); // the after-delete handler applies it
            // A refused delete is cancelled by the handler: the row is back.
            aplicado = cdsAux->IsEmpty();
        }
    } else {
        if (existe)
            cdsAux->Edit();
        else
            cdsAux->Append();
        // Config is shared with RestauraAgenda, so it is emptied before being rebuilt from the
        // panel's controls.
        Config.clear();
        MontaConfigAgenda(PForm, PPai);
        auto campo = [this](const char *nome) { return cdsAux->FieldByName(QLatin1String(nome)); };
        campo("FORMULARIO")->SetAsString(PForm->objectName());
        campo("CONTADOR")->SetAsInteger(Contador);
        campo("CONFIGURACAO")->SetAsString(Config);
        campo("MENU")->SetAsInteger(Menu);
        campo("PANEL")->SetAsString(PPai->objectName());
        campo("BOTAO")->SetAsString(Botao);
        campo("EMPRESA")->SetAsInteger(Aplicacao->Empresa());
        campo("REVENDA")->SetAsInteger(Aplicacao->Revenda());
        campo("USUARIO")->SetAsInteger(Aplicacao->Usuario());
        campo("SITUACAO")->SetAsString(QStringLiteral("A"));
        campo("PROGRAMA")
            ->SetAsString(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        // The schedule itself is the user's once the row exists.
        if (campo("FREQUENCIA")->IsNull()) {
            campo("FREQUENCIA")->SetAsString(QStringLiteral("M"));
            campo("DIA_GERACAO")->SetAsString(QStringLiteral("1"));
            // Only the current time of day is kept, stored on kDiaZero as its date.
            campo("HORA_GERACAO")->SetAsDateTime(QDateTime(kDiaZero, QTime::currentTime()));
            campo("DIRETORIO")->SetAsString(QStringLiteral("C:\\"));
            campo("PERIODO")->SetAsString(QStringLiteral("AU"));
        }
        cdsAux->Post(); // the after-post handler applies it
        // The handler puts a row the server refused back in edit mode.
        aplicado = cdsAux->State() != dsEdit;
    }
    // Both branches end here, which leaves cdsAux closed and without params for the next
    // AbreAgenda.
    cdsAux->Params().Clear();
    cdsAux->Close();
    return aplicado;
}

// If no row exists, Config and the process number are left as they were and nothing is applied. A
// null PROCESSO is passed on as -1. The dataset is closed before the settings are applied.
void TdmFuncoesGerais::RestauraAgenda(QWidget *PForm, QWidget *PPai, int Contador, int Menu)
{
    AbreAgenda(QStringLiteral("PROCESSO, CONFIGURACAO"), Menu, Contador);
    if (!cdsAux->IsEmpty()) {
        Config = cdsAux->FieldByName(QStringLiteral("CONFIGURACAO"))->AsString();
        TField *processo = cdsAux->FieldByName(QStringLiteral("PROCESSO"));
        Aplicacao->SetProcessoAgenda(processo->IsNull() ? -1 : processo->AsInteger());
        cdsAux->Params().Clear();
        cdsAux->Close();
        AplicaConfigAgenda(PForm, PPai);
        return;
    }
    cdsAux->Params().Clear();
    cdsAux->Close();
}

void TdmFuncoesGerais::MontaConfigAgenda(QWidget *, QWidget *PPai)
{
    TEstadoControles::Monta(PPai, TEstadoControles::TForma::Agenda, Config);
}

void TdmFuncoesGerais::AplicaConfigAgenda(QWidget *, QWidget *PPai)
{
    TEstadoControles::Aplica(PPai, TEstadoControles::TForma::Agenda, Config);
}

void TdmFuncoesGerais::AtualizaDatas(QWidget *PForm, QWidget *PPai, const QString &Tipo,
                                     const QDateTime &DataAnt)
{
    // Uses today as the reference day; the other overload takes it as a parameter so that nested
    // containers reuse the same day.
    AtualizaDatas(PForm, PPai, Tipo, DataAnt, QDate::currentDate());
}

void TdmFuncoesGerais::AtualizaDatas(QWidget *PForm, QWidget *PPai, const QString &Tipo,
                                     const QDateTime &DataAnt, const QDate &Hoje)
{
    // Without a valid positive earlier date or a panel, nothing moves.
    if (!DataAnt.isValid() || !DataPositiva(DataAnt.date()) || !PPai)
        return;
    const QDate anterior = DataAnt.date();
    // One day for the whole panel, its containers included.
    const QDate hoje = Hoje;
    // This count is negative when Hoje falls before the earlier date, which moves dates backwards.
    const qint64 decorridos = anterior.daysTo(hoje);
    // The year is compared as well, so the same month in another year counts as a different month.
    const bool mesmoMes = hoje.year() == anterior.year() && hoje.month() == anterior.month();

    // The end control of a start: the form's control named like it with
    // its first "Ini" made "Fim", of the same kind; an invalid date when
    // there is none, which leaves the start where it is.
    auto fimDe = [PForm](const QWidget *inicio) {
        QString nome = inicio->objectName();
        // This match is case-sensitive, while the INI test below is not, so a control named with
        // "INI" passes that test but gets no end control here.
        const qsizetype p = nome.indexOf(QLatin1String("Ini"));
        if (p < 0)
            return QDate();
        nome.replace(p, 3, QStringLiteral("Fim"));
        // findChildren searches all descendants of PForm for the exact name, and the first one of
        // the same class is used.
        for (QWidget *w : PForm->findChildren<QWidget *>(nome))
            if (qstrcmp(w->metaObject()->className(), inicio->metaObject()->className()) == 0) {
                QDate d;
                TEstadoControles::LeData(w, d);
                return d;
            }
        return QDate();
    };

    const QList<QWidget *> filhos = TEstadoControles::Filhos(PPai);
    for (QWidget *w : filhos) {
        QDate data;
        if (TEstadoControles::LeData(w, data) && DataPositiva(data)) {
            QDate nova = data;
            // Under AU every date control moves by exactly the elapsed days, whether it is a start
            // or an end, and the end pass is skipped.
            if (Tipo == u"AU") {
                nova = data.addDays(decorridos);
            } else if (NomeUpper(w).contains(QLatin1String("INI"))) {
                const QDate fim = fimDe(w);
                const QDate fimMovido = fim.isValid() ? fim.addDays(decorridos) : QDate();
                // ME: the start moves by DLL_DifMes(hoje, anterior) months and then to
                // PrimeiroDia, but only when the month has changed.
                if (Tipo == u"ME") {
                    if (!mesmoMes)
                        nova = PrimeiroDia(DLL_SomaMes(data, DLL_DifMes(hoje, anterior)));
                } else if (Tipo == u"MD") {
                    // MD: the start changes only when shifting its end by the elapsed days lands
                    // in a different month number.
                    if (fim.isValid() && fimMovido.month() != fim.month())
                        nova = PrimeiroDia(DLL_SomaMes(data, DLL_DifMes(fimMovido, fim)));
                } else if (Tipo == u"AM") {
                    // AM: the start gains one year when the end, shifted by whole months and
                    // passed through DLL_UltimoDiaTdt, changes year.
                    if (fim.isValid() &&
                        DLL_UltimoDiaTdt(DLL_SomaMes(fim, DLL_DifMes(fimMovido, fim))).year() !=
                            fim.year())
                        nova = DLL_SomaAno(data, 1);
                } else if (Tipo == u"AD") {
                    // AD: the start gains one year when the end shifted by the elapsed days falls
                    // in another year. AC leaves starts unchanged.
                    if (fim.isValid() && fimMovido.year() != fim.year())
                        nova = DLL_SomaAno(data, 1);
                }
            }
            if (nova != data)
                TEstadoControles::GravaData(w, nova);
        }
        // A nested container handles its own starts and ends in its own call, with the same hoje.
        if (TEstadoControles::EhConteiner(w))
            AtualizaDatas(PForm, w, Tipo, DataAnt, hoje);
    }

    // Ends move only after every start of this container has read them.
    if (Tipo == u"AU")
        return;
    // In the end pass, ME and AM move the end by months through DLL_UltimoDiaTdt, while MD, AD and
    // AC move it by the elapsed days. Any other type leaves ends alone.
    for (QWidget *w : filhos) {
        QDate data;
        if (!TEstadoControles::LeData(w, data) || !DataPositiva(data) ||
            !NomeUpper(w).contains(QLatin1String("FIM")))
            continue;
        QDate nova = data;
        if (Tipo == u"ME" || Tipo == u"AM") {
            if (!mesmoMes)
                nova = DLL_UltimoDiaTdt(DLL_SomaMes(data, DLL_DifMes(hoje, anterior)));
        } else if (Tipo == u"MD" || Tipo == u"AD" || Tipo == u"AC") {
            nova = data.addDays(decorridos);
        }
        if (nova != data)
            TEstadoControles::GravaData(w, nova);
    }
}
