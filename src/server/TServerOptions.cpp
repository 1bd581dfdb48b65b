#include "TServerOptions.h"

#include "OmbrilSettings.h"
#include "WireConnectionDefaults.h"
#include "WireFrame.h"

#include <QFileInfo>

#include <limits>

namespace
{

int IntSetting(const char *key, int defaultValue, int minimum)
{
    bool ok = false;
    const int v = OmbrilSetting(QLatin1String(key), QString::number(defaultValue)).toInt(&ok);
    return ok && v >= minimum ? v : defaultValue;
}

// A setting in seconds, as milliseconds; no more than fit in an int.
int MillisecondsSetting(const char *key, int defaultMs, int minimumSeconds)
{
    const int seconds = IntSetting(key, defaultMs / 1000, minimumSeconds);
    return qMin(seconds, std::numeric_limits<int>::max() / 1000) * 1000;
}

} // namespace

TServerOptions TServerOptions::FromSettings()
{
    TServerOptions o;
    o.Filters = TWireFilterSettings::FromFiltersText(TextoFiltrosConexao());
    o.AuthUser = UsuarioAutenticacaoConfigurado();
    o.AuthPassword = SenhaAutenticacaoConfigurada();
    o.BusyTimeoutMs = IntSetting("Servidor/TempoEsperaBloqueioMs", o.BusyTimeoutMs, 0);
    const int maxMb = IntSetting("Servidor/TamanhoMaximoQuadroMB",
                                 int(WireDefaultMaxFrameSize / (1024 * 1024)), 1);
    o.MaxFrameSize = qint64(maxMb) * 1024 * 1024;
    o.HelloTimeoutMs = IntSetting("Servidor/TempoApresentacaoMs", o.HelloTimeoutMs, 100);
    o.MonitorFolder = OmbrilSetting(QStringLiteral("Servidor/PastaMonitor"), QString());
    const QString manter =
        OmbrilSetting(QStringLiteral("Servidor/ManterMonitor"), QStringLiteral("N")).trimmed();
    o.KeepTraces = manter.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0 ||
                   manter.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                   manter == QLatin1String("1");
    o.SessionValidityMinutes =
        IntSetting("Servidor/ValidadeSessaoMinutos", o.SessionValidityMinutes, 25);
    o.DatabaseUser = OmbrilSetting(QStringLiteral("Servidor/UsuarioBanco"), o.DatabaseUser);
    o.MaxConnections = IntSetting("Servidor/MaximoConexoes", o.MaxConnections, 1);
    o.HelloFrameSize = qint64(IntSetting("Servidor/TamanhoMaximoApresentacaoKB",
                                         int(o.HelloFrameSize / 1024), 1)) *
                       1024;
    o.FrameMemoryBudget = qint64(IntSetting("Servidor/MemoriaQuadrosMB",
                                            int(o.FrameMemoryBudget / (1024 * 1024)), 1)) *
                          1024 * 1024;
    o.AnswerMemoryBudget = qint64(IntSetting("Servidor/MemoriaRespostasMB",
                                             int(o.AnswerMemoryBudget / (1024 * 1024)), 1)) *
                           1024 * 1024;
    o.AnswerMemoryWaitMs =
        MillisecondsSetting("Servidor/EsperaMemoriaRespostasSegundos", o.AnswerMemoryWaitMs, 0);
    o.IdleTransactionMs =
        MillisecondsSetting("Servidor/LimiteTransacaoOciosaSegundos", o.IdleTransactionMs, 0);
    o.SendStallMs = MillisecondsSetting("Servidor/LimiteEnvioParadoSegundos", o.SendStallMs, 0);
    o.ReceiveStallMs =
        MillisecondsSetting("Servidor/LimiteRecebimentoParadoSegundos", o.ReceiveStallMs, 0);
    o.KeepAliveSeconds = IntSetting("Servidor/KeepAliveSegundos", o.KeepAliveSeconds, 1);
    o.FailedHelloDelayMs =
        IntSetting("Servidor/EsperaApresentacaoFalhaMs", o.FailedHelloDelayMs, 0);
    o.FailedHelloMaxDelayMs =
        IntSetting("Servidor/EsperaApresentacaoFalhaMaximaMs", o.FailedHelloMaxDelayMs, 0);
    o.PendingGreetingsPerAddress =
        IntSetting("Servidor/ConexoesSemApresentacaoPorEndereco", o.PendingGreetingsPerAddress, 1);
    o.StatementLimitMs =
        MillisecondsSetting("Servidor/LimiteInstrucaoSegundos", o.StatementLimitMs, 0);
    o.TransactionLimitMs =
        MillisecondsSetting("Servidor/LimiteTransacaoSegundos", o.TransactionLimitMs, 0);
    o.SqlMemoryMB = IntSetting("Servidor/MemoriaSQLMB", o.SqlMemoryMB, 0);
    return o;
}

QString TServerOptions::EffectiveMonitorFolder() const
{
    if (!MonitorFolder.isEmpty())
        return MonitorFolder;
    return QFileInfo(DatabaseFile).absolutePath();
}
