#include "MemoryStatus.h"

#include <QByteArray>
#include <QFile>
#include <QList>

namespace
{

// The "Name:   value kB" lines of a /proc file, in bytes.
quint64 ValorKB(const QByteArray &texto, const QByteArray &nome, bool &achou)
{
    for (const QByteArray &linha : texto.split('\n')) {
        if (!linha.startsWith(nome + ':'))
            continue;
        const QList<QByteArray> partes = linha.mid(nome.size() + 1).simplified().split(' ');
        bool ok = false;
        const quint64 kb = partes.isEmpty() ? 0 : partes.first().toULongLong(&ok);
        achou = ok;
        return ok ? kb * 1024 : 0;
    }
    achou = false;
    return 0;
}

QByteArray LeArquivo(const char *caminho)
{
    QFile f(QString::fromLatin1(caminho));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

TMemoryStatus ReadMemoryStatus()
{
    TMemoryStatus s;
    const QByteArray meminfo = LeArquivo("/proc/meminfo");
    bool ok = false;
    s.TotalPhys = ValorKB(meminfo, "MemTotal", ok);
    s.AvailPhys = ValorKB(meminfo, "MemAvailable", ok);
    if (!ok)
        s.AvailPhys = ValorKB(meminfo, "MemFree", ok);
    const quint64 swapTotal = ValorKB(meminfo, "SwapTotal", ok);
    const quint64 swapFree = ValorKB(meminfo, "SwapFree", ok);
    s.TotalPageFile = s.TotalPhys + swapTotal;
    s.AvailPageFile = s.AvailPhys + swapFree;
    if (s.TotalPhys > 0 && s.AvailPhys <= s.TotalPhys)
        s.MemoryLoad = int((s.TotalPhys - s.AvailPhys) * 100 / s.TotalPhys);

    s.TotalVirtual = quint64(1) << 47;
    const quint64 usado = ValorKB(LeArquivo("/proc/self/status"), "VmSize", ok);
    s.AvailVirtual = usado < s.TotalVirtual ? s.TotalVirtual - usado : 0;
    return s;
}
