// A burst of logbook writes through the app's own start and storage, for the tests that end the
// process abruptly in the middle of it. After each write has been reported complete (its
// statements, and those of its handlers, have completed) it prints "escrita N" and flushes, so
// the parent knows exactly which writes the logbook owes it.
//
//   rafaga_libro CARPETA_GUIA CARPETA_DATOS DESDE CUANTAS
//
// Write N is an ascent of route 100 on day N after 2000-01-01 when N is even, and the own
// comment "nota N" on route 102 when N is odd. Safety copies are asked for after every quiet
// millisecond, so that the end can fall while one is being written.

#include "app/Ajustes.h"
#include "model/Usuario.h"
#include "storage/RescateLibro.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QTimer>

#include <cstdio>

namespace {

qint64 ultima = 0;

void escribir(qint64 n);

void escrita(qint64 n) {
    std::printf("escrita %lld\n", static_cast<long long>(n));
    std::fflush(stdout);
    if (n >= ultima) {
        QCoreApplication::exit(0);
        return;
    }
    // The next write starts outside the barrier's batch, as a tap would.
    QTimer::singleShot(0, [n] { escribir(n + 1); });
}

void escribir(qint64 n) {
    Usuario* usuario = Usuario::getInstance();
    if (n % 2 == 0)
        usuario->addViaCompletada(
            100, QStringLiteral("A vista"),
            QDate(2000, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd")));
    else
        usuario->addComentario(102, QStringLiteral("nota %1").arg(n));
    Semaforo::getInstance()->addCoche(Coche::de(&escrita, n));
}

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    if (args.size() != 5) {
        std::fprintf(stderr, "usage: rafaga_libro CARPETA_GUIA CARPETA_DATOS DESDE CUANTAS\n");
        return 2;
    }
    Ajustes a;
    a.carpetaGuia = args.at(1);
    a.carpetaDatos = args.at(2);
    a.claveInicial = std::make_shared<ClaveEnClaro>("4821");
    a.fuentePosicion = a.fuenteSensores = QStringLiteral("guion");
    a.esperaCopias = std::chrono::milliseconds(1);
    Ajustes::instalar(a);
    const qint64 desde = args.at(3).toLongLong();
    ultima = desde + args.at(4).toLongLong() - 1;

    SQLlite* sql = SQLlite::getInstance();
    QDeadlineTimer limite(60000);
    QTimer despertador; // so that the time limit is looked at even when nothing happens
    despertador.start(100);
    while (!sql->ready() || Semaforo::getInstance()->enVuelo() > 0) {
        if (RescateLibro::getInstance()->pendiente()) {
            std::printf("danada %s\n", qPrintable(RescateLibro::getInstance()->detalle()));
            return 3;
        }
        if (limite.hasExpired()) {
            std::printf("sin arrancar\n");
            return 4;
        }
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
    std::printf("arrancada\n");
    std::fflush(stdout);
    QTimer::singleShot(0, [desde] { escribir(desde); });
    return app.exec();
}
