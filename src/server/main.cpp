#include <QCoreApplication>
#include <QTextStream>

// The stand-in application server. Its listener and server classes are not
// built yet; until they are, it says so and stops.
int main(int argc, char **argv)
{
    // Name the local zone once: with TZ unset the C library reads the zone
    // file again for every local-time conversion, which dominates decoding
    // of large data packets.
    if (qEnvironmentVariableIsEmpty("TZ"))
        qputenv("TZ", ":/etc/localtime");
    QCoreApplication app(argc, argv);
    QTextStream(stderr) << "ombril-server: not available yet: the listener and the server classes "
                           "are still to be built.\n";
    return 0;
}
