#include "Login.h"

#include "Exception.h"

TfrmLogin::TfrmLogin(QWidget *parent) : QDialog(parent) {}

TfrmLogin::~TfrmLogin() = default;

bool TfrmLogin::LogaUsuario(const QString &, const QString &, const QString &, const QString &,
                            const QString &, const QString &)
{
    throw Exception(QStringLiteral("The sign-in is not built yet."));
}
