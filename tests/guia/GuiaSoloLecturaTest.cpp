// An installed guide is only ever read: not by the app's start, not by the screens' reads, not by
// the check. A guide left in WAL mode by its author is the hard case, since a reader of such a
// file normally creates its -shm and -wal files beside it.
#include "storage/SQLlite.h"
#include "support/Espera.h"
#include "support/GuiaAbierta.h"

#include "model/Recorrido.h"
#include "model/Sector.h"
#include "model/Via.h"

#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace {

// The database header's read and write versions: 2 and 2 mean WAL.
QByteArray versionesDeCabecera(const QString& ruta) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(20).mid(18, 2);
}

TEST(GuiaSoloLectura, UnaGuiaEnModoWalNoHaceEscribirNadaEnSuCarpeta) {
    fixture::Carpetas carpetas{fixture::guiaPequena() + QStringLiteral("PRAGMA journal_mode=WAL;")};
    ASSERT_EQ(versionesDeCabecera(carpetas.rutaGuia()), QByteArray("\x02\x02", 2));
    const QStringList antes = fixture::fotoDeCarpeta(carpetas.guia());
    ASSERT_EQ(antes.size(), 1) << antes.join(u' ').toStdString();
    fixture::SoloLectura soloLectura(carpetas.guia());

    // The start, with the connection still open.
    ASSERT_TRUE(fixture::arrancarHastaReady());
    EXPECT_TRUE(SQLlite::getInstance()->lecturaGuia().legible);
    EXPECT_EQ(fixture::fotoDeCarpeta(carpetas.guia()), antes);

    // What the tour reads: a school, a sector with its routes and its track.
    Sector* sector = fixture::abrirSector(1, 10);
    ASSERT_NE(sector, nullptr);
    EXPECT_EQ(sector->vias()->size(), 2);
    sector->addRecorridos();
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_NE(sector->recorrido(), nullptr);
    EXPECT_EQ(fixture::fotoDeCarpeta(carpetas.guia()), antes);

    QProcess check;
    check.start(QStringLiteral(VERTILO_GUIA_PROGRAMA), {QStringLiteral("check"), carpetas.guia()});
    ASSERT_TRUE(check.waitForFinished(120000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    EXPECT_EQ(fixture::fotoDeCarpeta(carpetas.guia()), antes);
}

} // namespace
