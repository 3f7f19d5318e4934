#include "model/Escalada.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "model/Via.h"
#include "storage/CopiasLibro.h"
#include "storage/RescateLibro.h"
#include "support/Espera.h"

#include <QDate>
#include <QDeadlineTimer>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

namespace {

// The burst program's write N, as the logbook stores it (see RafagaLibro.cpp).
QString fechaDe(qint64 n) {
    return QDate(2000, 1, 1).addDays(n).toString(QStringLiteral("yyyy-MM-dd"));
}

struct Ronda {
    QList<qint64> escritas; // every write the program reported complete, in order
    QByteArray salida;      // all it printed, for the failure message
    bool terminoSolo = false;
};

// Runs the burst from `desde` and ends the process with SIGKILL once it has reported `matarTras`
// writes; every write reported before the kill must then be in the logbook.
Ronda rafaga(const fixture::Carpetas& carpetas, qint64 desde, int matarTras) {
    Ronda r;
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QStringLiteral(VERTILO_RAFAGA_LIBRO),
               {carpetas.guia(), carpetas.datos(), QString::number(desde), QStringLiteral("400")});
    if (!hijo.waitForStarted(30000))
        return r;
    QDeadlineTimer limite(120000);
    QByteArray pendiente;
    while (r.escritas.size() < matarTras && !limite.hasExpired()) {
        if (hijo.state() == QProcess::NotRunning) {
            r.terminoSolo = true;
            break;
        }
        hijo.waitForReadyRead(1000);
        pendiente += hijo.readAllStandardOutput();
        qsizetype fin;
        while ((fin = pendiente.indexOf('\n')) >= 0) {
            const QByteArray linea = pendiente.left(fin);
            pendiente.remove(0, fin + 1);
            r.salida += linea + '\n';
            if (linea.startsWith("escrita "))
                r.escritas << linea.mid(8).toLongLong();
        }
    }
    hijo.kill(); // SIGKILL: no handler, no flush, no clean-up of any kind
    hijo.waitForFinished(30000);
    r.salida += pendiente + hijo.readAllStandardOutput();
    return r;
}

// The logbook survives being killed in the middle of a burst of writes, and of the safety copies
// that follow them: each time, the next start finds a sound file with every write that was
// reported complete, and every copy kept is sound too.
TEST(Matar, CadaEscrituraDadaPorHechaSigueAhiTrasUnKill9) {
    fixture::Carpetas carpetas(fixture::guiaPequena());
    const int matarTras[] = {3, 41, 1, 97, 17, 160};
    QSet<QString> fechas, notas;
    qint64 siguiente = 0;
    for (int ronda = 0; ronda < int(std::size(matarTras)); ++ronda) {
        SCOPED_TRACE(ronda);
        const Ronda r = rafaga(carpetas, siguiente, matarTras[ronda]);
        ASSERT_TRUE(r.salida.startsWith("arrancada\n")) << r.salida.constData();
        ASSERT_FALSE(r.terminoSolo) << r.salida.constData();
        ASSERT_GE(r.escritas.size(), matarTras[ronda]);
        for (qint64 n : r.escritas) {
            if (n % 2 == 0)
                fechas << fechaDe(n);
            else
                notas << QStringLiteral("nota %1").arg(n);
        }
        siguiente = r.escritas.last() + 1;

        // What the next start's check does first, rolling back a write cut off half-way.
        const copiasLibro::Comprobacion c = copiasLibro::comprobar(carpetas.rutaUsuario(), true);
        ASSERT_EQ(c.estado, copiasLibro::Comprobacion::Sana) << qPrintable(c.detalle);
        const QStringList enLibro = fixture::consultar(
            carpetas.rutaUsuario(),
            QStringLiteral("SELECT strftime('%Y-%m-%d', fecha) FROM viasCompletadas"));
        const QStringList comentarios = fixture::consultar(
            carpetas.rutaUsuario(), QStringLiteral("SELECT comentario FROM comentariosVias"));
        for (const QString& f : fechas)
            EXPECT_TRUE(enLibro.contains(f)) << qPrintable(f);
        for (const QString& n : notas)
            EXPECT_TRUE(comentarios.contains(n)) << qPrintable(n);

        const QList<copiasLibro::Copia> copias =
            copiasLibro::copias(copiasLibro::carpetaDe(carpetas.rutaUsuario()));
        EXPECT_LE(copias.size(), copiasLibro::kCopiasGuardadas);
        // The start of every later round copies what the one before left.
        if (ronda > 0) {
            EXPECT_FALSE(copias.isEmpty());
        }
        for (const copiasLibro::Copia& copia : copias)
            EXPECT_EQ(copiasLibro::comprobar(copia.ruta, false).estado,
                      copiasLibro::Comprobacion::Sana)
                << qPrintable(copia.ruta);
    }

    // And the app itself opens the logbook with all of it.
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_FALSE(RescateLibro::getInstance()->pendiente());
    Usuario::getInstance()->getViasCompletadas();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    QSet<QString> listadas;
    for (QObject* o : Usuario::getInstance()->listaViasCompletadas()->objetos())
        listadas << static_cast<Via*>(o)->escalada()->fechaEscalada();
    for (const QString& f : fechas) {
        const QString vista =
            QDate::fromString(f, Qt::ISODate).toString(QStringLiteral("dd-MM-yyyy"));
        EXPECT_TRUE(listadas.contains(vista)) << qPrintable(vista);
    }
}

} // namespace
