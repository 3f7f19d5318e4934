// The demo photos and tiles: the photo numbering the app's photo discovery must cope with, both
// shapes of photo, and tiles that look like a map and continue across their borders.
#include "Costuras.h"
#include "Demo.h"

#include "geo/MapaUtilidades.h"
#include "guia/GuiaDemo.h"
#include "guia/Mercator.h"
#include "guia/PintorTeselas.h"
#include "platform/Graphic.h"
#include "platform/MapViewport.h"
#include "platform/Symbol.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

QStringList fotosDe(const QDir& fotos, int idSector) {
    return fotos.entryList({QStringLiteral("%1_*.jpg").arg(idSector)}, QDir::Files, QDir::Name);
}

TEST(DemoFotos, NumbersPhotosFromZeroWithTheGapAndTheMissingFirstOne) {
    QTemporaryDir dir;
    int cuantas = 0;
    QString error;
    const guia::GuiaFuente guia = demo::fuentes();
    ASSERT_TRUE(guia::escribirFotos(guia, dir.path(), &cuantas, &error)) << error.toStdString();
    const QDir fotos(dir.filePath(QStringLiteral("fotos")));
    EXPECT_EQ(fotos.entryList(QDir::Files).size(), cuantas);

    // Placa Grande: 0, 1 and 3, so the app shows two; El Cañón: only 1, so it shows none.
    EXPECT_EQ(fotosDe(fotos, 102),
              (QStringList{QStringLiteral("102_0.jpg"), QStringLiteral("102_1.jpg"),
                           QStringLiteral("102_3.jpg")}));
    EXPECT_EQ(fotosDe(fotos, 303), QStringList{QStringLiteral("303_1.jpg")});

    int sectores = 0;
    int conUnaODos = 0;
    bool apaisada = false;
    bool vertical = false;
    for (const guia::EscuelaFuente& e : guia.escuelas) {
        for (const guia::SectorFuente& s : e.sectores) {
            ++sectores;
            const int n = static_cast<int>(fotosDe(fotos, s.id).size());
            conUnaODos += (n == 1 || n == 2) ? 1 : 0;
            for (const QString& nombre : fotosDe(fotos, s.id)) {
                const QImage foto(fotos.filePath(nombre));
                ASSERT_FALSE(foto.isNull()) << nombre.toStdString();
                EXPECT_TRUE(foto.size() == QSize(800, 600) || foto.size() == QSize(600, 800))
                    << nombre.toStdString();
                apaisada = apaisada || foto.width() > foto.height();
                vertical = vertical || foto.height() > foto.width();
            }
        }
    }
    EXPECT_TRUE(apaisada);
    EXPECT_TRUE(vertical);
    EXPECT_GT(conUnaODos * 2, sectores);
}

guia::Tesela teselaEn(double longitud, double latitud, int z) {
    return {z, static_cast<int>(guia::mercator::xMundo(longitud, z) / 256),
            static_cast<int>(guia::mercator::yMundo(latitud, z) / 256)};
}

// Painted tiles by address, each painted once.
class Teselas {
public:
    explicit Teselas(const guia::GuiaFuente& guia) : pintor_(guia) {}

    const QImage& operator()(const guia::Tesela& t) {
        auto it = hechas_.find(t);
        if (it == hechas_.end())
            it = hechas_.emplace(t, pintor_.pintar(t)).first;
        return it->second;
    }

private:
    guia::PintorTeselas pintor_;
    std::map<guia::Tesela, QImage> hechas_;
};

// Around the first sector of every school, at every level the demo installs: each pair of
// installed neighbours in a block of 3 x 3 tiles.
TEST(DemoTeselas, JoinWithoutSeamsAndAreNoFlatFillAtEveryInstalledLevel) {
    const guia::GuiaFuente guia = demo::fuentes();
    const std::vector<guia::Tesela> lista = guia::PintorTeselas::teselas(guia);
    const std::set<guia::Tesela> instaladas(lista.begin(), lista.end());
    std::set<int> niveles;
    for (const guia::Tesela& t : lista)
        niveles.insert(t.z);
    EXPECT_EQ(niveles, (std::set<int>{10, 11, 12, 13, 14, 15, 16, 17}));
    Teselas teselas(guia);
    int pares = 0;
    for (const guia::EscuelaFuente& escuela : guia.escuelas) {
        if (escuela.sectores.empty())
            continue;
        const guia::PuntoFuente& p = escuela.sectores.front().punto;
        for (int z : niveles) {
            const guia::Tesela centro = teselaEn(p.longitud, p.latitud, z);
            for (int dx = -1; dx <= 1; ++dx) {
                for (int dy = -1; dy <= 1; ++dy) {
                    const guia::Tesela t{z, centro.x + dx, centro.y + dy};
                    if (!instaladas.count(t))
                        continue;
                    EXPECT_FALSE(costuras::esRellenoPlano(teselas(t)))
                        << "tile " << z << "/" << t.x << "/" << t.y;
                    for (auto [vecina, lado] :
                         {std::pair{guia::Tesela{z, t.x + 1, t.y}, costuras::Lado::Derecha},
                          std::pair{guia::Tesela{z, t.x, t.y + 1}, costuras::Lado::Abajo}}) {
                        if (dx + (vecina.x - t.x) > 1 || dy + (vecina.y - t.y) > 1 ||
                            !instaladas.count(vecina))
                            continue;
                        const costuras::Costura c =
                            costuras::medir(teselas(t), teselas(vecina), lado);
                        ++pares;
                        EXPECT_FALSE(costuras::hayCostura(c))
                            << "tile " << z << "/" << t.x << "/" << t.y << " and its "
                            << (lado == costuras::Lado::Derecha ? "right" : "lower")
                            << " neighbour: border " << c.borde << ", inside " << c.dentro;
                    }
                }
            }
        }
    }
    EXPECT_GT(pares, 200);
    const guia::Tesela t = teselaEn(-6.285, 39.412, 15);
    EXPECT_TRUE(guia::PintorTeselas(guia).pintar(t) == teselas(t)) << "the same tile twice differs";
}

// The measure must still find a seam that is there: a neighbour brightened a little, and a tile
// from elsewhere.
TEST(DemoTeselas, TheSeamMeasureFindsRealSeams) {
    const guia::GuiaFuente guia = demo::fuentes();
    Teselas teselas(guia);
    // Where a road, the river, contours and a track cross tile borders, and on the flat lowland
    // of the close-in levels, where a seam has the least to hide behind.
    for (const guia::Tesela& t : {teselaEn(-6.285, 39.412, 14), teselaEn(-6.2842, 39.4122, 17),
                                  teselaEn(-6.2480, 39.3628, 16)}) {
        const guia::Tesela derecha{t.z, t.x + 1, t.y};
        const guia::Tesela abajo{t.z, t.x, t.y + 1};
        ASSERT_FALSE(costuras::hayCostura(
            costuras::medir(teselas(t), teselas(derecha), costuras::Lado::Derecha)));
        ASSERT_FALSE(costuras::hayCostura(
            costuras::medir(teselas(t), teselas(abajo), costuras::Lado::Abajo)));

        QImage clara = teselas(derecha).copy();
        for (int y = 0; y < 256; ++y) {
            for (int x = 0; x < 256; ++x) {
                const QRgb c = clara.pixel(x, y);
                clara.setPixel(x, y,
                               qRgb(std::min(qRed(c) + 8, 255), std::min(qGreen(c) + 8, 255),
                                    std::min(qBlue(c) + 8, 255)));
            }
        }
        const struct {
            const char* caso;
            QImage vecina;
            costuras::Lado lado;
        } casos[] = {
            {"brightened by 8 of 255", clara, costuras::Lado::Derecha},
            {"a tile from elsewhere", teselas({t.z, t.x + 3, t.y + 2}), costuras::Lado::Abajo},
        };
        for (const auto& caso : casos) {
            const costuras::Costura c = costuras::medir(teselas(t), caso.vecina, caso.lado);
            EXPECT_TRUE(costuras::hayCostura(c)) << caso.caso << " at level " << t.z << ": border "
                                                 << c.borde << ", inside " << c.dentro;
        }
    }
}

TEST(DemoTeselas, AFlatFillIsFoundAlsoAfterJpegAndTheFlattestRealTileIsNot) {
    QImage plana(256, 256, QImage::Format_RGB32);
    plana.fill(QColor(214, 228, 178));
    QBuffer jpeg;
    jpeg.open(QIODevice::ReadWrite);
    ASSERT_TRUE(plana.save(&jpeg, "JPG", 80));
    const QImage leida = QImage::fromData(jpeg.data(), "JPG");
    EXPECT_TRUE(costuras::esRellenoPlano(plana));
    EXPECT_TRUE(costuras::esRellenoPlano(leida));
    // Lowland south of El Espolón at the closest level: little more than gentle shading.
    const guia::GuiaFuente guia = demo::fuentes();
    EXPECT_FALSE(
        costuras::esRellenoPlano(guia::PintorTeselas(guia).pintar(teselaEn(-6.2480, 39.3600, 17))));
}

// The app labels its own markers, so the tiles must carry no name: with every name of the
// guide changed, the tiles are the same.
TEST(DemoTeselas, CarryNoPlaceNames) {
    const guia::GuiaFuente guia = demo::fuentes();
    guia::GuiaFuente otra = guia;
    for (guia::EscuelaFuente& escuela : otra.escuelas) {
        escuela.nombre = QStringLiteral("Otra escuela cualquiera");
        for (guia::SectorFuente& sector : escuela.sectores)
            sector.nombre = QStringLiteral("Otro sector");
        for (guia::ParkingFuente& parking : escuela.parkings)
            parking.nombre = QStringLiteral("Otro parking");
    }
    for (guia::PuebloFuente& pueblo : otra.mapa.pueblos)
        pueblo.nombre = QStringLiteral("Otro pueblo");
    for (guia::CerroFuente& cerro : otra.mapa.cerros)
        cerro.nombre = QStringLiteral("Otro cerro");
    const guia::PintorTeselas pintor(guia);
    const guia::PintorTeselas otro(otra);
    // Where the school, sector, village and summit names of the Risco de la Garza stood.
    for (int z = 12; z <= 17; ++z) {
        const guia::Tesela centro = teselaEn(-6.2465, 39.3645, z);
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                EXPECT_TRUE(pintor.pintar({z, centro.x + dx, centro.y + dy}) ==
                            otro.pintar({z, centro.x + dx, centro.y + dy}))
                    << "tile " << z << "/" << centro.x + dx << "/" << centro.y + dy;
    }
}

TEST(DemoTeselas, ZonesGiveEveryTileOnceAtEachLevelOfTheRegion) {
    const guia::GuiaFuente guia = demo::fuentes();
    const std::vector<guia::Tesela> teselas = guia::PintorTeselas::teselas(guia);
    // Every tile is painted at each build, twice over in CI: the close-in levels around the
    // sectors stay a few hundred tiles.
    EXPECT_GE(teselas.size(), 100u);
    EXPECT_LE(teselas.size(), 900u);
    std::set<guia::Tesela> unicas(teselas.begin(), teselas.end());
    EXPECT_EQ(unicas.size(), teselas.size());
    for (int z = 12; z <= 17; ++z) {
        // The region's centre is drawn at every level where a school needs it.
        const guia::Tesela centro{z, static_cast<int>(guia::mercator::xMundo(-6.285, z) / 256),
                                  static_cast<int>(guia::mercator::yMundo(39.412, z) / 256)};
        EXPECT_TRUE(unicas.count(centro)) << "z " << z;
    }
    // A zone's corner tiles are included: the one holding the zone's north-west corner.
    const guia::ZonaTeselas& zona = guia.mapa.zonas.front();
    const guia::Tesela esquina{
        zona.nivel,
        static_cast<int>(guia::mercator::xMundo(zona.suroeste.longitud, zona.nivel) / 256),
        static_cast<int>(guia::mercator::yMundo(zona.noreste.latitud, zona.nivel) / 256)};
    EXPECT_TRUE(unicas.count(esquina));
}

// The sector map fits the whole walk from the parking, as the app does, and must then find every
// tile under it installed at the level it draws, so nothing is shown enlarged and blurred. The
// map's area on a phone (360 x 640) and a tablet (800 x 1280) once the bars are drawn.
TEST(DemoTeselas, EverySectorMapFindsItsTilesInstalledOnAPhoneAndATablet) {
    const guia::GuiaFuente guia = demo::fuentes();
    const std::vector<guia::Tesela> lista = guia::PintorTeselas::teselas(guia);
    const std::set<guia::Tesela> instaladas(lista.begin(), lista.end());
    int mapas = 0;
    int cercanos = 0;
    for (const guia::EscuelaFuente& escuela : guia.escuelas) {
        for (const guia::SectorFuente& sector : escuela.sectores) {
            // The walk as the app joins it: back through the sectors a track starts at.
            std::vector<guia::Coordenada> puntos{{sector.punto.longitud, sector.punto.latitud}};
            std::set<int> vistos;
            const guia::SectorFuente* actual = &sector;
            while (actual && actual->recorrido && vistos.insert(actual->id).second) {
                const guia::RecorridoFuente& r = *actual->recorrido;
                for (const guia::PuntoFuente& p : r.puntos)
                    puntos.push_back({p.longitud, p.latitud});
                const guia::SectorFuente* anterior = nullptr;
                for (const guia::ParkingFuente& parking : escuela.parkings)
                    if (r.idParking == parking.id)
                        puntos.push_back({parking.punto.longitud, parking.punto.latitud});
                for (const guia::SectorFuente& otro : escuela.sectores)
                    if (r.idSectorInicio == otro.id) {
                        puntos.push_back({otro.punto.longitud, otro.punto.latitud});
                        anterior = &otro;
                    }
                actual = anterior;
            }
            QList<Graphic*> graficos;
            for (const guia::Coordenada& c : puntos) {
                const MapaUtilidades::PuntoPlano p =
                    MapaUtilidades::proyectarWebMercator(c.longitud, c.latitud);
                graficos.append(new Graphic(Geometry::point({p.x, p.y}), nullptr));
            }
            const std::optional<Extent> extension = MapaUtilidades::extensionAjustada(graficos, {});
            qDeleteAll(graficos);
            ASSERT_TRUE(extension);
            for (const QSizeF tamano : {QSizeF(360, 466), QSizeF(800, 1106)}) {
                const MapViewport vista(*extension, tamano);
                const MapViewport::TileRange r = vista.tileRange();
                ++mapas;
                cercanos += r.level >= 16 ? 1 : 0;
                for (int x = r.firstColumn; x <= r.lastColumn; ++x)
                    for (int y = r.firstRow; y <= r.lastRow; ++y)
                        EXPECT_TRUE(instaladas.count({r.level, x, y}))
                            << sector.nombre.toStdString() << " at " << tamano.width() << " x "
                            << tamano.height() << ": tile " << r.level << "/" << x << "/" << y;
            }
        }
    }
    EXPECT_EQ(mapas, 2 * 31);
    // A long walk is fitted at level 15; most are drawn closer in.
    EXPECT_GT(cercanos * 2, mapas);
}

} // namespace
