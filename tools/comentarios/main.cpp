// vertilo-comentarios: the reference shared-comment service. It serves the AMF gateway at
// /backend/gateway.php and keeps the comments in one SQLite file.
#include "AlmacenComentarios.h"
#include "ServidorComentarios.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTextStream>

#include <optional>

namespace {

int fallo(const QString& mensaje) {
    QTextStream(stderr) << "vertilo-comentarios: " << mensaje << '\n';
    return 1;
}

// A whole number from minimo to maximo, or std::nullopt.
std::optional<int> numero(const QString& texto, int minimo, int maximo) {
    bool ok = false;
    const int n = texto.toInt(&ok);
    if (!ok || n < minimo || n > maximo)
        return std::nullopt;
    return n;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vertilo-comentarios"));

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("Reference shared-comment service of vertilo_norvaria (AMF remoting "
                       "over HTTP at /backend/gateway.php)."));
    opciones.addHelpOption();
    const QCommandLineOption puerto(QStringLiteral("puerto"),
                                    QStringLiteral("TCP port (0 picks a free one)."),
                                    QStringLiteral("N"), QStringLiteral("8765"));
    const QCommandLineOption direccion(QStringLiteral("direccion"),
                                       QStringLiteral("Address to listen on."),
                                       QStringLiteral("ADDRESS"), QStringLiteral("127.0.0.1"));
    const QString basePorDefecto =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("comentarios.db"));
    const QCommandLineOption base(QStringLiteral("base-de-datos"),
                                  QStringLiteral("SQLite file of the comments."),
                                  QStringLiteral("FILE"), basePorDefecto);
    // The defaults are the server's own.
    const ServidorComentarios::Limites porDefecto;
    const QCommandLineOption tamano(
        QStringLiteral("tamano-maximo"), QStringLiteral("Largest request body accepted, in bytes."),
        QStringLiteral("BYTES"), QString::number(porDefecto.tamanoMaximoCuerpo));
    const auto segundos = [](int milisegundos) { return QString::number(milisegundos / 1000); };
    const QCommandLineOption conexiones(
        QStringLiteral("conexiones-maximas"),
        QStringLiteral("Most connections open at once (1 to 4096)."), QStringLiteral("N"),
        QString::number(porDefecto.conexionesMaximas));
    const QCommandLineOption plazoCabeceras(
        QStringLiteral("plazo-cabeceras"),
        QStringLiteral("Seconds a request may take to deliver its headers (1 to 3600)."),
        QStringLiteral("S"), segundos(porDefecto.plazos.cabecerasMs));
    const QCommandLineOption plazoPeticion(
        QStringLiteral("plazo-peticion"),
        QStringLiteral("Seconds a request may take to arrive whole (1 to 3600)."),
        QStringLiteral("S"), segundos(porDefecto.plazos.peticionMs));
    const QCommandLineOption esperaInactiva(
        QStringLiteral("espera-inactiva"),
        QStringLiteral("Seconds a kept-alive connection may idle between requests (1 to 3600)."),
        QStringLiteral("S"), segundos(porDefecto.plazos.inactivaMs));
    opciones.addOptions({puerto, direccion, base, tamano, conexiones, plazoCabeceras, plazoPeticion,
                         esperaInactiva});
    opciones.process(app);

    bool ok = false;
    const uint numeroPuerto = opciones.value(puerto).toUInt(&ok);
    if (!ok || numeroPuerto > 65535)
        return fallo(QStringLiteral("--puerto expects a number from 0 to 65535"));
    const QHostAddress escucha(opciones.value(direccion));
    if (escucha.isNull())
        return fallo(QStringLiteral("--direccion expects an IP address"));
    const qint64 maximo = opciones.value(tamano).toLongLong(&ok);
    if (!ok || maximo < 1024 || maximo > 64 * 1024 * 1024)
        return fallo(QStringLiteral("--tamano-maximo expects a number of bytes from 1024 to "
                                    "67108864"));

    ServidorComentarios::Limites limites;
    limites.tamanoMaximoCuerpo = maximo;
    const std::optional<int> maximoConexiones = numero(opciones.value(conexiones), 1, 4096);
    if (!maximoConexiones)
        return fallo(QStringLiteral("--conexiones-maximas expects a number from 1 to 4096"));
    limites.conexionesMaximas = *maximoConexiones;
    const struct {
        const QCommandLineOption& opcion;
        int& milisegundos;
    } plazos[] = {{plazoCabeceras, limites.plazos.cabecerasMs},
                  {plazoPeticion, limites.plazos.peticionMs},
                  {esperaInactiva, limites.plazos.inactivaMs}};
    for (const auto& plazo : plazos) {
        const std::optional<int> valor = numero(opciones.value(plazo.opcion), 1, 3600);
        if (!valor)
            return fallo(QStringLiteral("--%1 expects a number of seconds from 1 to 3600")
                             .arg(plazo.opcion.names().constFirst()));
        plazo.milisegundos = *valor * 1000;
    }

    const QString ruta = opciones.value(base);
    QDir().mkpath(QFileInfo(ruta).absolutePath());
    AlmacenComentarios almacen;
    if (!almacen.abrir(ruta))
        return fallo(QStringLiteral("cannot open %1: %2").arg(ruta, almacen.ultimoError()));

    ServidorComentarios servidor(almacen, limites);
    if (!servidor.escuchar(escucha, static_cast<quint16>(numeroPuerto)))
        return fallo(QStringLiteral("cannot listen on %1:%2: %3")
                         .arg(escucha.toString())
                         .arg(numeroPuerto)
                         .arg(servidor.error()));

    // Tests and scripts read the port from this line.
    QTextStream(stdout) << "vertilo-comentarios listening on http://"
                        << (escucha.protocol() == QAbstractSocket::IPv6Protocol
                                ? QStringLiteral("[%1]").arg(escucha.toString())
                                : escucha.toString())
                        << ':' << servidor.puerto() << ServidorComentarios::camino << " storing in "
                        << ruta << Qt::endl;
    return app.exec();
}
