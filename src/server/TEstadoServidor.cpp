#include "TEstadoServidor.h"

#include "MemoryStatus.h"
#include "OSHelpers.h"
#include "TServerCall.h"

TEstadoServidor::TEstadoServidor(TServerSession &session) : TServerModule(session)
{
    // InformaEstado(out MEM_USAGE: Double; out MEM_PROGRAM: Integer): the
    // status letter, "A" while the server serves.
    AddMethod(QStringLiteral("InformaEstado"),
              {{QStringLiteral("MEM_USAGE"), TWireKind::Double, TWireDirection::Out},
               {QStringLiteral("MEM_PROGRAM"), TWireKind::Int64, TWireDirection::Out}},
              TWireKind::Text, [](TServerCall &c) {
                  c.SetSlot(0, TWireValue::FromDouble(UsoMemoriaMaquina()));
                  c.SetSlot(1, TWireValue::FromInt64(MemoriaPrograma()));
                  c.SetResult(TWireValue::FromText(QStringLiteral("A")));
              });
}

double TEstadoServidor::UsoMemoriaMaquina()
{
    const TMemoryStatus m = ReadMemoryStatus();
    if (m.TotalPhys == 0)
        return 0;
    return double(m.TotalPhys - qMin(m.AvailPhys, m.TotalPhys)) * 100.0 / double(m.TotalPhys);
}

qint64 TEstadoServidor::MemoriaPrograma()
{
    return qMax<qint64>(0, ResidentSetKB());
}
