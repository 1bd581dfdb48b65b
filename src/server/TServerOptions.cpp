#include "TServerOptions.h"

#include "OmbrilSettings.h"
#include "WireConnectionDefaults.h"
#include "WireFrame.h"

#include <QFileInfo>

namespace
{

int IntSetting(const char *key, int defaultValue, int minimum)
{
    bool ok = false;
    const int v = OmbrilSetting(QLatin1String(key), QString::number(defaultValue)).toInt(&ok);
    return ok && v >= minimum ? v : defaultValue;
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
    return o;
}

QString TServerOptions::EffectiveMonitorFolder() const
{
    if (!MonitorFolder.isEmpty())
        return MonitorFolder;
    return QFileInfo(DatabaseFile).absolutePath();
}
