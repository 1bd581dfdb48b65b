#include "TApplication.h"

#include "EAbort.h"
#include "Exception.h"
#include "TMessageDialog.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QThread>

TApplication *TApplication::Instance()
{
    static TApplication instance;
    return &instance;
}

void TApplication::Terminate()
{
    m_terminated = true;
    emit TerminateRequested();
    // A loop that is running ends at its next turn; before the main loop
    // starts, the start-up sees Terminated().
    if (auto *app = QCoreApplication::instance(); app && QThread::currentThread()->loopLevel() > 0)
        QMetaObject::invokeMethod(app, &QCoreApplication::quit, Qt::QueuedConnection);
}

QString TApplication::Title() const
{
    // The program's display name, which is its title; the executable's
    // name only when it has none.
    return m_title.isEmpty() ? QGuiApplication::applicationDisplayName() : m_title;
}

void TApplication::HandleException(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const EAbort &) {
        // ends the work without a word
    } catch (const std::exception &e) {
        ShowException(TextoDoErro(e));
    } catch (...) {
        ShowException(QStringLiteral("Erro desconhecido"));
    }
}

void TApplication::ShowException(const QString &message)
{
    QString text = message;
    if (!text.isEmpty() && text.back() > u'.')
        text += u'.';
    TMessageDialog dialog = CreateMessageDialog(text, mtError, mbOK);
    const QString title = Title();
    if (!title.isEmpty())
        dialog.Caption = title;
    dialog.ShowModal();
}
