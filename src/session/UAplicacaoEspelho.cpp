// TAplicacao: the session mirror packet and the memory report it carries.

#include "UAplicacao.h"

#include "EConvertError.h"
#include "Exception.h"
#include "FormatSettings.h"
#include "MemoryStatus.h"
#include "TClientDataSet.h"
#include "TField.h"
#include "prxOmbril.h"

#include <QCoreApplication>
#include <QDir>

namespace
{

// A number given as text (VersaoBD, ReleaseBD) as the process reads numbers:
// the decimal separator of the format settings, blanks around allowed.
double NumeroDoTexto(const QString &texto)
{
    QString t = texto.trimmed();
    const QChar separador = FormatSettings().DecimalSeparator;
    if (separador != u'.' && t.contains(u'.'))
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    t.replace(separador, u'.');
    bool ok = false;
    const double valor = t.toDouble(&ok);
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor numérico válido").arg(texto));
    return valor;
}

double NumeroDoValor(const QVariant &valor)
{
    if (valor.typeId() == QMetaType::QString)
        return NumeroDoTexto(valor.toString());
    return valor.toDouble();
}

// A byte count with thousands separators and no decimals.
QString BytesFormatados(quint64 valor)
{
    const QString digitos = QString::number(valor);
    QString r;
    for (qsizetype i = 0; i < digitos.size(); ++i) {
        if (i > 0 && (digitos.size() - i) % 3 == 0)
            r += FormatSettings().ThousandSeparator;
        r += digitos[i];
    }
    return r;
}

} // namespace

void TAplicacao::CriaPacoteAtualizacao()
{
    cdsPbAtualiza = new TClientDataSet(this);
    cdsPbAtualiza->SetName(QStringLiteral("cdsPbAtualiza"));
    cdsPbAtualiza->FieldDefs().Add(QStringLiteral("VARIAVEL"), ftString, 50);
    cdsPbAtualiza->FieldDefs().Add(QStringLiteral("VALORS"), ftString, 1000);
    cdsPbAtualiza->FieldDefs().Add(QStringLiteral("VALORF"), ftFloat);
    cdsPbAtualiza->FieldDefs().Add(QStringLiteral("VALORB"), ftBoolean);
    cdsPbAtualiza->FieldDefs().Add(QStringLiteral("VALORD"), ftDateTime);
    cdsPbAtualiza->CreateDataSet();
    cdsPbAtualiza->SetLogChanges(false);
}

void TAplicacao::LancaAtualizacao(const QString &pVariavel, const QString &pTipo,
                                  const QVariant &pValor)
{
    // The value is converted before the row is begun, so that a value that
    // does not convert leaves no half-made row behind.
    QString campo;
    QVariant valor;
    if (pTipo == u"S") {
        campo = QStringLiteral("VALORS");
        valor = pValor.toString();
    } else if (pTipo == u"F") {
        campo = QStringLiteral("VALORF");
        valor = NumeroDoValor(pValor);
    } else if (pTipo == u"B") {
        campo = QStringLiteral("VALORB");
        valor = pValor.toBool();
    } else if (pTipo == u"D") {
        campo = QStringLiteral("VALORD");
        valor = pValor.toDateTime();
    }

    cdsPbAtualiza->Append();
    cdsPbAtualiza->FieldByName(QStringLiteral("VARIAVEL"))->SetAsString(pVariavel);
    if (!campo.isEmpty())
        cdsPbAtualiza->FieldByName(campo)->SetValue(valor);
    cdsPbAtualiza->Post();
}

// LancaVariaveisSessao is generated from VariaveisPacoteSessao.h
// (TAplicacaoPropriedades.cpp).

void TAplicacao::AtualizaAplicacaoServer()
{
    if (!JaLogou)
        return;
    // A value that does not convert ends the send before it goes; the rows
    // this send had added go with it, so that the next send carries each
    // variable once. Rows already in the packet before it stay.
    const int antes = cdsPbAtualiza->RecordCount();
    try {
        LancaVariaveisSessao();
    } catch (...) {
        if (cdsPbAtualiza->State() != dsBrowse)
            cdsPbAtualiza->Cancel();
        while (cdsPbAtualiza->RecordCount() > antes) {
            cdsPbAtualiza->Last();
            cdsPbAtualiza->Delete();
        }
        throw;
    }
    EnviaAtualizacoes();
}

void TAplicacao::EnviaAtualizacoes()
{
    if (!xPbAplicacaoSC)
        throw Exception(QStringLiteral("Sem conexão com o servidor de aplicação."));
    xPbAplicacaoSC->AtualizaVariaveis(cdsPbAtualiza->Data());
    cdsPbAtualiza->EmptyDataSet();
}

void TAplicacao::AtualizaMemoriaUsada(bool compheap)
{
    Q_UNUSED(compheap);
    const TMemoryStatus m = ReadMemoryStatus();
    const auto linha = [](const char *rotulo, quint64 bytes) {
        return QStringLiteral("\n") + QLatin1String(rotulo) + BytesFormatados(bytes) +
               QStringLiteral(" bytes");
    };
    SetStrMensagem(QStringLiteral("Current memory load: ") + QString::number(m.MemoryLoad) +
                   QStringLiteral("%") + linha("Total physical memory: ", m.TotalPhys) +
                   linha("Total available physical memory: ", m.AvailPhys) +
                   linha("Total paging file size: ", m.TotalPageFile) +
                   linha("Total available paging file memory: ", m.AvailPageFile) +
                   linha("Total virtual memory: ", m.TotalVirtual) +
                   linha("Total available virtual memory: ", m.AvailVirtual));
    if (FNomeArquivoLog.isEmpty()) {
        const QString pasta = QCoreApplication::applicationDirPath();
        SetNomeArquivoLog(pasta.endsWith(u'\\') || pasta.endsWith(u'/')
                              ? pasta + QStringLiteral("logmemo.txt")
                              : pasta + QStringLiteral("/logmemo.txt"));
    }
    SetPctMemoriaUsada(m.MemoryLoad);
}
