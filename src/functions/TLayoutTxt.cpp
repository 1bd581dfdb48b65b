#include "TLayoutTxt.h"

#include "Cp1252.h"
#include "DecimalRound.h"
#include "EInOutError.h"
#include "FormatSettings.h"
#include "TColuna.h"
#include "TDataSet.h"
#include "TField.h"
#include "TrevaskUtils.h"
#include "ValueConv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace
{

bool TipoFlutuante(TFieldType tipo)
{
    return tipo == ftFloat || tipo == ftCurrency || tipo == ftExtended || tipo == ftSingle;
}

bool TipoInteiro(TFieldType tipo)
{
    const TValueKind tipoValor = ValueKindOf(tipo);
    return tipoValor == TValueKind::Int32 || tipoValor == TValueKind::Int64;
}

bool VarianteFlutuante(const QVariant &v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

QString SemVirgulas(QString texto)
{
    return texto.remove(u',');
}

// Lines are gathered and handed to the device in blocks of about this size.
constexpr qsizetype kBloco = 64 * 1024;

void Grava(QIODevice &arquivo, QByteArray &bloco)
{
    if (bloco.isEmpty())
        return;
    if (arquivo.write(bloco) != bloco.size())
        throw EInOutError(
            QStringLiteral("Não foi possível gravar o arquivo: %1").arg(arquivo.errorString()));
    bloco.clear();
}

} // namespace

QString PreencheEsquerda(const QString &texto, int largura, const QString &pad)
{
    if (pad.isEmpty() || texto.size() >= largura)
        return texto;
    // The pad goes in front as many whole times as it takes to reach the
    // width; an overshoot is cut back from the left.
    const qsizetype vezes = (largura - texto.size() + pad.size() - 1) / pad.size();
    QString resultado;
    resultado.reserve(vezes * pad.size() + texto.size());
    for (qsizetype i = 0; i < vezes; ++i)
        resultado += pad;
    resultado += texto;
    if (resultado.size() > largura)
        resultado.remove(0, resultado.size() - largura);
    return resultado;
}

QString TextoMonetario(double valor)
{
    const double quatro = RoundHalfAwayFromZero(valor, 4);
    // Four decimals held exactly as an integer count of ten-thousandths,
    // which a double gives back exactly while it stays below 2^53 / 10^4.
    const double escala = std::fabs(quatro) * 10000.0;
    if (!std::isfinite(quatro) || escala >= 9.0e14) {
        // +0.0 turns a rounded -0 into 0, so that no "-0,00" is written.
        QString texto = QString::number(RoundHalfAwayFromZero(quatro, 2) + 0.0, 'f', 2);
        texto.replace(u'.', FormatSettings().DecimalSeparator);
        return texto;
    }
    const qint64 centavos = (qint64(std::llround(escala)) + 50) / 100;
    const qint64 centavo = centavos % 100;
    QString texto;
    if (quatro < 0 && centavos != 0)
        texto += u'-';
    texto += QString::number(centavos / 100);
    texto += FormatSettings().DecimalSeparator;
    texto += QChar(u'0' + int(centavo / 10));
    texto += QChar(u'0' + int(centavo % 10));
    return texto;
}

TLayoutTxt::TLayoutTxt(const QString &Separador) : FSeparador(Separador) {}

TLayoutTxt::~TLayoutTxt() = default;

ILayoutTXT &TLayoutTxt::AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                                  const QString &strPad, const QVariant &ValorDefault)
{
    auto coluna = std::make_unique<TColuna>();
    coluna->NomeColuna = Coluna;
    coluna->FieldName = FieldName;
    coluna->Tamanho = Tamanho;
    coluna->strPad = strPad;
    coluna->ValorDefault = ValorDefault;
    colunas.push_back(std::move(coluna));
    return *this;
}

ILayoutTXT &TLayoutTxt::AddColuna(const QString &Coluna, const QString &FieldName, int Tamanho,
                                  const QString &strPad)
{
    return AddColuna(Coluna, FieldName, Tamanho, strPad, QVariant());
}

TColuna *TLayoutTxt::ColunaPorID(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    return colunas[size_t(Index)].get();
}

// Unicode upper case, the same on every machine whatever its locale.
TColuna *TLayoutTxt::ColunaPorFieldName(const QString &FieldName) const
{
    const QString procurado = FieldName.toUpper();
    for (const auto &c : colunas) {
        if (c->FieldName.toUpper() == procurado)
            return c.get();
    }
    return nullptr;
}

TColuna *TLayoutTxt::ColunaPorNomeColuna(const QString &NomeColuna) const
{
    const QString procurado = NomeColuna.toUpper();
    for (const auto &c : colunas) {
        if (c->NomeColuna.toUpper() == procurado)
            return c.get();
    }
    return nullptr;
}

QString TLayoutTxt::TextoLayout() const
{
    QString texto = QStringLiteral("LAYOUT\r\n");
    for (const auto &c : colunas) {
        texto += QStringLiteral("%1 - %2 ").arg(c->NomeColuna).arg(c->Tamanho);
        texto += c->Tamanho < 2 ? QStringLiteral("posição") : QStringLiteral("posições");
        texto += QStringLiteral("\r\n");
    }
    return texto;
}

QString TLayoutTxt::ValorColuna(const TColuna &coluna, const TDataSet &dataset) const
{
    return ValorColuna(coluna, dataset.FindField(coluna.FieldName));
}

QString TLayoutTxt::ValorColuna(const TColuna &coluna, const TField *campo)
{
    QString valor;
    const bool preenche = !coluna.strPad.isEmpty();
    if (campo && TipoFlutuante(campo->DataType())) {
        // A floating value's text is never empty and is always a number
        // when finite, so the value alone decides (no text is made for it
        // unless it is the cell).
        const double numero = campo->AsFloat();
        if (campo->IsNull() || !std::isfinite(numero)) {
            // As any text that is not a number: nothing from the field
            // when padded; an infinity's own text otherwise.
            if (!preenche && !campo->IsNull())
                valor = campo->AsString();
        } else if (preenche) {
            if (numero > 0)
                valor = PreencheEsquerda(SemVirgulas(TextoMonetario(numero)), coluna.Tamanho,
                                         coluna.strPad);
        } else {
            double inteira = 0;
            valor = std::modf(numero, &inteira) != 0 ? TextoMonetario(numero) : campo->AsString();
        }
    } else if (campo && TipoInteiro(campo->DataType())) {
        // An integer's text is a number whenever it is not null.
        if (!campo->IsNull() && (!preenche || campo->AsLargeInt() > 0))
            valor = preenche ? PreencheEsquerda(campo->AsString(), coluna.Tamanho, coluna.strPad)
                             : campo->AsString();
    } else if (campo) {
        const QString texto = campo->AsString();
        if (preenche) {
            // Only a positive number is taken from the field; a padded
            // column otherwise falls back to its default.
            if (IsNumber(texto) && campo->AsFloat() > 0)
                valor = PreencheEsquerda(texto, coluna.Tamanho, coluna.strPad);
        } else {
            valor = texto;
        }
    }
    if (valor.isEmpty()) {
        if (!preenche)
            valor = ValueConv::ToText(coluna.ValorDefault);
        else if (VarianteFlutuante(coluna.ValorDefault))
            valor = PreencheEsquerda(SemVirgulas(TextoMonetario(coluna.ValorDefault.toDouble())),
                                     coluna.Tamanho, coluna.strPad);
        else
            valor = PreencheEsquerda(ValueConv::ToText(coluna.ValorDefault), coluna.Tamanho,
                                     coluna.strPad);
    }
    return valor.left(coluna.Tamanho);
}

bool TLayoutTxt::GeraArquivo(TDataSet *dataset, QIODevice &Arquivo) const
{
    if (!dataset || dataset->IsEmpty())
        return false;
    // The fields are found once: they stay the same from record to record.
    std::vector<const TField *> campos;
    campos.reserve(colunas.size());
    for (const auto &c : colunas)
        campos.push_back(dataset->FindField(c->FieldName));

    QByteArray bloco;
    bloco.reserve(kBloco + 4096);
    QString linha;
    dataset->First();
    while (!dataset->Eof()) {
        linha.clear();
        for (size_t i = 0; i < colunas.size(); ++i) {
            if (i > 0)
                linha += FSeparador;
            linha += ValorColuna(*colunas[i], campos[i]);
        }
        AcrescentaCp1252(bloco, linha);
        bloco.append("\r\n", 2);
        if (bloco.size() >= kBloco)
            Grava(Arquivo, bloco);
        dataset->Next();
    }
    Grava(Arquivo, bloco);
    return true;
}

bool TLayoutTxt::GeraArquivo(TDataSet *dataset, const QString &Arquivo) const
{
    const QFileInfo info(Arquivo);
    if (info.suffix().isEmpty())
        throw Exception(QStringLiteral("Arquivo inválido!"));
    const QString pasta = info.path().isEmpty() ? QDir::currentPath() : info.path();
    if (!QDir().mkpath(pasta))
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta %1.").arg(pasta));

    // QFile closes itself on every way out, a raised write error included.
    QFile arquivo(QDir(pasta).filePath(info.fileName()));
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EInOutError(QStringLiteral("Não foi possível criar o arquivo %1: %2")
                              .arg(arquivo.fileName(), arquivo.errorString()));
    const bool gerou = GeraArquivo(dataset, arquivo);
    arquivo.close();
    if (arquivo.error() != QFileDevice::NoError)
        throw EInOutError(QStringLiteral("Não foi possível gravar o arquivo %1: %2")
                              .arg(arquivo.fileName(), arquivo.errorString()));
    return gerou;
}
