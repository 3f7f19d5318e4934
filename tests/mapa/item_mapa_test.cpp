#include "support/Espera.h"

#include "platform/Graphic.h"
#include "platform/GraphicsLayer.h"
#include "platform/MapItem.h"
#include "platform/MapView.h"
#include "platform/OfflineTiledMapServiceLayer.h"
#include "platform/PictureMarkerSymbol.h"
#include "platform/TileCache.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Capa = OfflineTiledMapServiceLayer;

QByteArray jpeg(Qt::GlobalColor color) {
    QImage imagen(256, 256, QImage::Format_RGB32);
    imagen.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "JPG");
    return bytes;
}

// A tile server on the loopback that answers every request with `respuesta` and counts them.
class ServidorDeTeselas {
public:
    explicit ServidorDeTeselas(QByteArray respuesta) : respuesta_(std::move(respuesta)) {
        EXPECT_TRUE(servidor_.listen(QHostAddress::LocalHost));
        QObject::connect(&servidor_, &QTcpServer::newConnection, &servidor_, [this] {
            while (QTcpSocket* s = servidor_.nextPendingConnection()) {
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    if (!s->readAll().contains("\r\n\r\n"))
                        return;
                    ++peticiones;
                    s->write(respuesta_);
                    s->disconnectFromHost();
                });
            }
        });
    }
    QUrl url() const {
        return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(servidor_.serverPort()));
    }

    int peticiones = 0;

private:
    QTcpServer servidor_;
    QByteArray respuesta_;
};

QByteArray http(const QByteArray& estado, const QByteArray& cuerpo) {
    return "HTTP/1.1 " + estado +
           "\r\nContent-Type: image/jpeg\r\nContent-Length: " + QByteArray::number(cuerpo.size()) +
           "\r\nConnection: close\r\n\r\n" + cuerpo;
}

TEST(TileCache, UnaTeselaInstaladaSeLeeEnElActo) {
    QTemporaryDir dir;
    const QString ruta = dir.filePath(QStringLiteral("t.jpg"));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(jpeg(Qt::green));
    f.close();
    TileCache cache;
    QSignalSpy llegadas(&cache, &TileCache::tileLoaded);
    EXPECT_EQ(cache.tile(QUrl::fromLocalFile(ruta)).size(), QSize(256, 256));
    EXPECT_EQ(llegadas.count(), 0) << "nothing to wait for";
    // A file that is not a picture stays empty, as does a missing one.
    QFile rota(dir.filePath(QStringLiteral("rota.jpg")));
    ASSERT_TRUE(rota.open(QIODevice::WriteOnly));
    rota.write("no");
    rota.close();
    EXPECT_TRUE(cache.tile(QUrl::fromLocalFile(rota.fileName())).isNull());
    EXPECT_TRUE(cache.tile(QUrl::fromLocalFile(dir.filePath(QStringLiteral("otra.jpg")))).isNull());
    // Once read, a tile is kept: its file may go.
    ASSERT_TRUE(QFile::remove(ruta));
    EXPECT_EQ(cache.tile(QUrl::fromLocalFile(ruta)).size(), QSize(256, 256));
}

TEST(TileCache, UnaTeselaEnLineaLlegaDespuesYUnFalloNoSeRepite) {
    ServidorDeTeselas bueno(http("200 OK", jpeg(Qt::blue)));
    ServidorDeTeselas roto(http("404 Not Found", "no such tile"));
    ServidorDeTeselas basura(http("200 OK", "not a picture"));
    TileCache cache;
    QSignalSpy llegadas(&cache, &TileCache::tileLoaded);

    const QUrl buena = bueno.url().resolved(QUrl(QStringLiteral("/15/1/2.png")));
    EXPECT_TRUE(cache.tile(buena).isNull()) << "a request never blocks";
    EXPECT_TRUE(cache.isPending(buena));
    ASSERT_TRUE(espera::hasta([&] { return llegadas.count() == 1; }, 5000));
    EXPECT_EQ(llegadas.at(0).at(0).toUrl(), buena);
    EXPECT_EQ(cache.tile(buena).size(), QSize(256, 256));
    EXPECT_EQ(bueno.peticiones, 1);

    for (ServidorDeTeselas* s : {&roto, &basura}) {
        const QUrl url = s->url().resolved(QUrl(QStringLiteral("/15/1/2.png")));
        EXPECT_TRUE(cache.tile(url).isNull());
        ASSERT_TRUE(espera::hasta([&] { return cache.hasFailed(url); }, 5000));
        EXPECT_TRUE(cache.tile(url).isNull());
        EXPECT_FALSE(cache.isPending(url)) << "not asked for again";
        EXPECT_EQ(s->peticiones, 1);
    }
    EXPECT_EQ(llegadas.count(), 1);

    // Without a server address (or with one that is no web address) nothing is sent.
    for (const QUrl& url :
         {QUrl(QStringLiteral("/15/1/2.png")), QUrl(QStringLiteral("ftp://x/1.png"))}) {
        EXPECT_TRUE(cache.tile(url).isNull());
        EXPECT_TRUE(cache.hasFailed(url)) << qPrintable(url.toString());
    }
}

class MapItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(guia.isValid());
        // A phone-sized view over tile (15, 12003, 15987), which reaches into its neighbours.
        mapa.setExtent(Capa::tileExtent(15, 12003, 15987));
        item.setSize({256, 256});
    }

    void instalar(int nivel, int fila, int columna) {
        const QString ruta =
            QDir(guia.path())
                .filePath(QStringLiteral("mapas/%1/%2/%3.jpg").arg(nivel).arg(columna).arg(fila));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(ruta).path()));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(jpeg(Qt::darkGreen));
    }

    QTemporaryDir guia;
    // No tile server: a tile that is not installed stays empty.
    MapView mapa{new Capa(guia.path(), QUrl())};
    MapItem item;
};

TEST_F(MapItemTest, MuestraLasTeselasInstaladasYSuplePorLasQueFaltan) {
    instalar(15, 12003, 15987);
    item.setMap(&mapa);
    EXPECT_EQ(item.viewport().tileRange().count(), 1);
    EXPECT_EQ(item.tilesShown(), 1);

    // Twice as wide: level 16, whose four tiles are missing; the level-15 tile stands in.
    QSignalSpy preparado(&item, &MapItem::framePrepared);
    item.setSize({512, 512});
    EXPECT_GE(preparado.count(), 1);
    EXPECT_EQ(item.viewport().tileRange().count(), 4);
    EXPECT_EQ(item.tilesShown(), 4);

    // Panned a tile to the east: half the view lies over tiles nobody installed.
    item.panBy({-256, 0});
    EXPECT_EQ(item.viewport().tileRange().count(), 4);
    EXPECT_EQ(item.tilesShown(), 2);
}

// Neighbouring tiles share an edge that rarely falls on a whole pixel; drawn smoothly each would
// cover the shared pixel only in part, and the background would show through as a faint line.
TEST_F(MapItemTest, LasTeselasVecinasSeJuntanSinRaya) {
    for (int fila : {12002, 12003, 12004})
        for (int columna : {15986, 15987, 15988})
            instalar(15, fila, columna);
    item.setMap(&mapa);
    // Between two levels, as after a pinch: every tile is drawn a little enlarged.
    item.zoomAt(1.37, {128, 128});
    item.panBy({128, 128});
    const QColor verde = QImage::fromData(jpeg(Qt::darkGreen)).pixelColor(128, 128);
    for (const double escala : {1.0, 1.5, 2.0}) {
        for (const QPointF desplazamiento : {QPointF(0.3, 0.7), QPointF(-0.5, 0.25)}) {
            SCOPED_TRACE(QStringLiteral("escala %1, desplazamiento %2,%3")
                             .arg(escala)
                             .arg(desplazamiento.x())
                             .arg(desplazamiento.y())
                             .toStdString());
            item.panBy(desplazamiento);
            ASSERT_GE(item.viewport().tileRange().count(), 4) << "the view crosses tile edges";
            QImage lienzo(QSize(256, 256) * escala, QImage::Format_ARGB32_Premultiplied);
            lienzo.setDevicePixelRatio(escala);
            lienzo.fill(Qt::white);
            QPainter pintor(&lienzo);
            // As the scene graph hands it to a smoothed painted item.
            pintor.setRenderHint(QPainter::Antialiasing, true);
            item.paint(&pintor);
            pintor.end();
            int distintos = 0;
            for (int y = 0; y < lienzo.height(); ++y)
                for (int x = 0; x < lienzo.width(); ++x) {
                    const QColor c = lienzo.pixelColor(x, y);
                    distintos += std::abs(c.red() - verde.red()) > 2 ||
                                 std::abs(c.green() - verde.green()) > 2 ||
                                 std::abs(c.blue() - verde.blue()) > 2;
                }
            EXPECT_EQ(distintos, 0);
        }
    }
}

TEST_F(MapItemTest, LosGestosEscribenLaExtensionYUnToqueLlegaALaCapa) {
    item.setMap(&mapa);
    QSignalSpy cambios(&mapa, &MapView::extentChanged);
    const Extent antes = mapa.extent();
    item.zoomAt(2, {64, 64});
    ASSERT_EQ(cambios.count(), 1);
    EXPECT_NEAR(mapa.extent().width(), antes.width() / 2, 1e-6);
    item.zoomAt(0.5, {64, 64});
    EXPECT_NEAR(mapa.extent().xmin, antes.xmin, 1e-6);
    EXPECT_NEAR(mapa.extent().ymax, antes.ymax, 1e-6);

    QImage dibujo(20, 20, QImage::Format_ARGB32);
    dibujo.fill(Qt::red);
    QObject escuela;
    auto* marcador = new Graphic(Geometry::point(item.viewport().toPlane({200, 50})),
                                 std::make_unique<PictureMarkerSymbol>(dibujo), &escuela);
    mapa.myGraphicsLayer()->add(marcador);
    QSignalSpy tocados(mapa.myGraphicsLayer(), &GraphicsLayer::graphicTapped);
    EXPECT_EQ(item.tapAt({205, 45}), marcador);
    EXPECT_EQ(item.tapAt({100, 100}), nullptr);
    ASSERT_EQ(tocados.count(), 1);
    EXPECT_EQ(tocados.at(0).at(1).value<QObject*>(), &escuela);

    // An item whose map went away answers nothing.
    MapItem solo;
    solo.setSize({100, 100});
    EXPECT_EQ(solo.tapAt({50, 50}), nullptr);
    solo.panBy({10, 10});
    EXPECT_EQ(solo.tilesShown(), 0);
}

} // namespace
