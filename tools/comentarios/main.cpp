// vertilo-comentarios: the reference shared-comment service. It serves the AMF gateway at
// /backend/gateway.php and keeps the comments in one SQLite file or in a PostgreSQL database.
#include "AbrirAlmacen.h"
#include "SenalesDeParada.h"
#include "ServidorComentarios.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHostAddress>
#include <QStandardPaths>
#include <QTextStream>

#include <functional>
#include <memory>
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

// Every option's help ends with its default, so that --help tells what a plain start does.
QCommandLineOption opcion(const char* nombre, const QString& ayuda, const char* valor,
                          const QString& defecto) {
    return QCommandLineOption(QLatin1String(nombre),
                              ayuda + QStringLiteral(" Default: %1.").arg(defecto),
                              QLatin1String(valor), defecto);
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("vertilo-comentarios"));

    QCoreApplication::setApplicationVersion(QStringLiteral(VERTILO_VERSION));

    QCommandLineParser opciones;
    opciones.setApplicationDescription(
        QStringLiteral("Reference shared-comment service of vertilo_norvaria (AMF remoting "
                       "over HTTP at /backend/gateway.php)."));
    opciones.addHelpOption();
    opciones.addVersionOption();
    const QCommandLineOption puerto = opcion(
        "puerto", QStringLiteral("TCP port (0 picks a free one)."), "N", QStringLiteral("8765"));
    const QCommandLineOption direccion =
        opcion("direccion", QStringLiteral("Address to listen on."), "ADDRESS",
               QStringLiteral("127.0.0.1"));
    const QString basePorDefecto =
        QDir(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))
            .filePath(QStringLiteral("comentarios.db"));
    const QCommandLineOption base = opcion(
        "base-de-datos",
        QStringLiteral("Where the comments are kept: a SQLite file, created when missing in a "
                       "folder that must exist, or a PostgreSQL connection URI "
                       "postgresql://USER[:PASSWORD]@HOST[:PORT]/DATABASE that several "
                       "instances may share."),
        "FILE|URI", basePorDefecto);
    // The defaults are the server's own.
    const ServidorComentarios::Limites porDefecto;
    const QCommandLineOption tamano =
        opcion("tamano-maximo", QStringLiteral("Largest request body accepted, in bytes."), "BYTES",
               QString::number(porDefecto.tamanoMaximoCuerpo));
    const auto segundos = [](int milisegundos) { return QString::number(milisegundos / 1000); };
    const QCommandLineOption conexiones =
        opcion("conexiones-maximas", QStringLiteral("Most connections open at once (1 to 4096)."),
               "N", QString::number(porDefecto.conexionesMaximas));
    const QCommandLineOption plazoCabeceras =
        opcion("plazo-cabeceras",
               QStringLiteral("Seconds a request may take to deliver its headers (1 to 3600)."),
               "S", segundos(porDefecto.plazos.cabecerasMs));
    const QCommandLineOption plazoPeticion = opcion(
        "plazo-peticion", QStringLiteral("Seconds a request may take to arrive whole (1 to 3600)."),
        "S", segundos(porDefecto.plazos.peticionMs));
    const QCommandLineOption esperaInactiva = opcion(
        "espera-inactiva",
        QStringLiteral("Seconds a kept-alive connection may idle between requests (1 to 3600)."),
        "S", segundos(porDefecto.plazos.inactivaMs));
    const QCommandLineOption porMinuto = opcion(
        "peticiones-por-minuto",
        QStringLiteral("Most requests one client address may make in a minute, the health "
                       "answer aside; 0 for no bound (behind a load balancer that sets its own)."),
        "N", QString::number(porDefecto.peticionesPorMinuto));
    const QCommandLineOption porLlamada =
        opcion("comentarios-por-llamada",
               QStringLiteral("Most comments one upload may hold (1 to 100000)."), "N",
               QString::number(porDefecto.llamada.comentariosMaximosPorLlamada));
    const QCommandLineOption largoNombre = opcion(
        "largo-nombre", QStringLiteral("Longest author name taken, in UTF-16 units (1 to 100000)."),
        "N", QString::number(porDefecto.llamada.largoMaximoNombre));
    const QCommandLineOption largoComentario =
        opcion("largo-comentario",
               QStringLiteral("Longest comment text taken, in UTF-16 units (1 to 1000000)."), "N",
               QString::number(porDefecto.llamada.largoMaximoComentario));
    // No default value: the option may be given once per balancer.
    const QCommandLineOption proxies(
        QStringLiteral("proxy-de-confianza"),
        QStringLiteral("Address of a load balancer in front of the service, given once per "
                       "balancer: for its requests --peticiones-por-minuto counts the client "
                       "its X-Forwarded-For header names. Default: none."),
        QStringLiteral("ADDRESS"));
    opciones.addOptions({puerto, direccion, base, tamano, conexiones, plazoCabeceras, plazoPeticion,
                         esperaInactiva, porMinuto, porLlamada, largoNombre, largoComentario,
                         proxies});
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

    const struct {
        const QCommandLineOption& opcion;
        int minimo;
        int maximo;
        std::function<void(int)> poner;
    } cuentas[] = {
        {porMinuto, 0, 1'000'000, [&](int n) { limites.peticionesPorMinuto = n; }},
        {porLlamada, 1, 100'000, [&](int n) { limites.llamada.comentariosMaximosPorLlamada = n; }},
        {largoNombre, 1, 100'000, [&](int n) { limites.llamada.largoMaximoNombre = n; }},
        {largoComentario, 1, 1'000'000, [&](int n) { limites.llamada.largoMaximoComentario = n; }},
    };
    for (const auto& cuenta : cuentas) {
        const std::optional<int> valor =
            numero(opciones.value(cuenta.opcion), cuenta.minimo, cuenta.maximo);
        if (!valor)
            return fallo(QStringLiteral("--%1 expects a number from %2 to %3")
                             .arg(cuenta.opcion.names().constFirst())
                             .arg(cuenta.minimo)
                             .arg(cuenta.maximo));
        cuenta.poner(*valor);
    }

    for (const QString& texto : opciones.values(proxies)) {
        const QHostAddress proxy(texto);
        if (proxy.isNull())
            return fallo(QStringLiteral("--proxy-de-confianza expects an IP address"));
        limites.proxiesDeConfianza.append(proxy);
    }

    const QString destino = opciones.value(base);
    // Only the default's folder, the service's own, is made; a folder given is checked.
    if (!opciones.isSet(base))
        QDir().mkpath(QFileInfo(destino).absolutePath());
    QString error;
    const std::unique_ptr<Almacen> almacen = abrirAlmacen(destino, error);
    if (!almacen)
        return fallo(error);

    ServidorComentarios servidor(*almacen, limites);
    // A stop lets the requests under way be answered, so that a restart or a scale-down behind a
    // load balancer loses no upload.
    SenalesDeParada senales;
    if (!senales.instaladas())
        return fallo(QStringLiteral("cannot set up the handling of SIGTERM"));
    QObject::connect(&senales, &SenalesDeParada::pedida, &servidor, &ServidorComentarios::detener);
    QObject::connect(&servidor, &ServidorComentarios::detenido, &app, &QCoreApplication::quit);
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
                        << almacen->descripcion() << Qt::endl;
    return app.exec();
}
