// The app as a user meets it: a real window on an X server of its own (Xvfb), at phone size,
// with the demo guide, driven by real pointer events (xdotool) from the schools list into a
// school, a sector and a route, where an ascent is logged; each screen photographed from the
// server (ImageMagick's import) into the build folder. Where to click comes from the app's
// --volcado file, which names every item on view with its place on the screen; every step waits
// for what it needs to see there. The outcome is read from outside: the ascent in the user's
// database, and pictures that show a screen.

#include "model/Escalada.h"
#include "support/Espera.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

#include <gtest/gtest.h>

namespace {

// Under the sanitizers and beside other builds the app is slow: every wait is generous, and
// ends as soon as what it waits for is there.
constexpr int kEsperaMs = 120000;
// The phone's screen the tour uses too.
const QSize kTelefono(360, 640);
// The title bar's colour, which every screen of this walk starts with.
const QColor kPrimario(0x2f, 0x5d, 0x50);

struct Objeto {
    QString nombre;
    QRect rect; // on the screen
    bool activo = false;
    QString texto;
};

// One reading of the app's --volcado file.
struct Volcado {
    QString texto;
    QRect ventana;
    QString pantalla;
    QList<Objeto> objetos;

    static Volcado leer(const QString& ruta) {
        Volcado v;
        QFile archivo(ruta);
        if (!archivo.open(QIODevice::ReadOnly))
            return v;
        v.texto = QString::fromUtf8(archivo.readAll());
        for (const QString& linea : v.texto.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
            const QStringList c = linea.split(QLatin1Char('\t'));
            auto rect = [&c](int i) {
                return QRect(c[i].toInt(), c[i + 1].toInt(), c[i + 2].toInt(), c[i + 3].toInt());
            };
            if (c[0] == QLatin1String("ventana") && c.size() == 5)
                v.ventana = rect(1);
            else if (c[0] == QLatin1String("pantalla") && c.size() == 2)
                v.pantalla = c[1];
            else if (c[0] == QLatin1String("objeto") && c.size() == 8)
                v.objetos.append({c[1], rect(2), c[6] == QLatin1String("1"), c[7]});
        }
        return v;
    }

    // The first item on view with that name (and that text, when one is given).
    std::optional<Objeto> buscar(const QString& nombre, const QString& texto = QString()) const {
        for (const Objeto& o : objetos) {
            if (o.nombre == nombre && (texto.isNull() || o.texto == texto))
                return o;
        }
        return std::nullopt;
    }
    bool hay(const QString& nombre) const { return buscar(nombre).has_value(); }
};

class VentanaReal : public ::testing::Test {
protected:
    void SetUp() override {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
        if (xvfb.isEmpty())
            GTEST_SKIP() << "Xvfb is not installed (Debian package xvfb): the app is not tested "
                            "in a real window";
        xdotool_ = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
        import_ = QStandardPaths::findExecutable(QStringLiteral("import"));
        ASSERT_FALSE(xdotool_.isEmpty()) << "Xvfb is there but xdotool is not (Debian package "
                                            "xdotool)";
        ASSERT_FALSE(import_.isEmpty()) << "Xvfb is there but ImageMagick's import is not "
                                           "(Debian package imagemagick)";
        ASSERT_TRUE(dir_.isValid());
        capturas_ = QStringLiteral(VERTILO_CAPTURAS_DIR);
        QDir(capturas_).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(capturas_));

        // The server picks a free display itself and names it on the given descriptor once it
        // takes connections. The screen is larger than the window, so a window that came out
        // larger than asked would show.
        xvfb_.setStandardErrorFile(dir_.filePath(QStringLiteral("xvfb.log")));
        xvfb_.start(xvfb,
                    {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
                     QStringLiteral("0"), QStringLiteral("480x800x24"), QStringLiteral("-nolisten"),
                     QStringLiteral("tcp")});
        ASSERT_TRUE(xvfb_.waitForStarted(kEsperaMs)) << qPrintable(xvfb_.errorString());
        QByteArray numero;
        const QDeadlineTimer plazo(kEsperaMs);
        while (!numero.contains('\n') && !plazo.hasExpired() &&
               xvfb_.state() == QProcess::Running) {
            xvfb_.waitForReadyRead(1000);
            numero += xvfb_.readAllStandardOutput();
        }
        ASSERT_TRUE(numero.contains('\n')) << "Xvfb named no display: " << qPrintable(log("xvfb"));
        pantalla_ = QStringLiteral(":") + QString::fromLatin1(numero.trimmed());

        entorno_ = QProcessEnvironment::systemEnvironment();
        for (const QString& v : entorno_.keys()) {
            if (v.startsWith(QLatin1String("VERTILO_")) || v == QLatin1String("WAYLAND_DISPLAY"))
                entorno_.remove(v);
        }
        // The X keyboard library copies a counted name that has no terminating zero with
        // strndup, which is allowed; AddressSanitizer's strict string checks stop the app on it
        // before its window opens, so the app runs with every other check but that one.
        QStringList asan = entorno_.value(QStringLiteral("ASAN_OPTIONS"))
                               .split(QLatin1Char(':'), Qt::SkipEmptyParts);
        asan.removeIf(
            [](const QString& o) { return o.startsWith(QLatin1String("strict_string")); });
        entorno_.insert(QStringLiteral("ASAN_OPTIONS"), asan.join(QLatin1Char(':')));
        entorno_.insert(QStringLiteral("DISPLAY"), pantalla_);
        // A real window of the X server, drawn as the tour draws it.
        entorno_.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        entorno_.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        entorno_.insert(QStringLiteral("XDG_CACHE_HOME"), dir_.filePath(QStringLiteral("cache")));
        entorno_.insert(QStringLiteral("XDG_CONFIG_HOME"), dir_.filePath(QStringLiteral("config")));
    }

    void TearDown() override {
        for (QProcess* p : {&app_, &xvfb_}) {
            if (p->state() == QProcess::NotRunning)
                continue;
            p->terminate();
            if (!p->waitForFinished(kEsperaMs)) {
                p->kill();
                p->waitForFinished();
            }
        }
    }

    QString log(const char* nombre) const {
        QFile f(dir_.filePath(QString::fromLatin1(nombre) + QStringLiteral(".log")));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The demo guide, a logbook of its own, a comment service and a tile server that refuse
    // (nothing leaves the machine), and the tour's place 150 m below El Espolón.
    void arrancarApp() {
        const QString demo = QFileInfo(QStringLiteral(VERTILO_APP_PROGRAMA)).dir().filePath("guia");
        guia_ = QDir(demo).filePath(QStringLiteral("bdEscalada.db"));
        ASSERT_TRUE(QFileInfo::exists(guia_));
        const QString datos = dir_.filePath(QStringLiteral("datos"));
        ASSERT_TRUE(QDir().mkpath(datos));
        usuario_ = QDir(datos).filePath(QStringLiteral("bdUsuario.db"));
        const QString guion = dir_.filePath(QStringLiteral("guion.txt"));
        QFile archivo(guion);
        ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
        archivo.write("0 fix -6.24732 39.36156 532 5 8\n0 brujula 157&3\n600000 brujula 157&3\n");
        archivo.close();
        volcado_ = dir_.filePath(QStringLiteral("volcado.txt"));
        app_.setProcessEnvironment(entorno_);
        app_.setStandardOutputFile(dir_.filePath(QStringLiteral("app.log")));
        app_.setStandardErrorFile(dir_.filePath(QStringLiteral("app.log")), QIODevice::Append);
        app_.start(QStringLiteral(VERTILO_APP_PROGRAMA),
                   {QStringLiteral("--carpeta-guia"), demo, QStringLiteral("--carpeta-datos"),
                    datos, QStringLiteral("--servidor-comentarios"),
                    QStringLiteral("http://127.0.0.1:1"), QStringLiteral("--servidor-teselas"),
                    QStringLiteral("http://127.0.0.1:1"), QStringLiteral("--fuente-posicion"),
                    QStringLiteral("guion"), QStringLiteral("--fuente-sensores"),
                    QStringLiteral("guion"), QStringLiteral("--guion"), guion,
                    QStringLiteral("--volcado"), volcado_});
        ASSERT_TRUE(app_.waitForStarted(kEsperaMs)) << qPrintable(app_.errorString());
    }

    // Waits until the window shows what `condicion` asks for, and holds still: the same
    // reading twice in a row, so a click does not land on a list that is still moving.
    ::testing::AssertionResult
    esperar(const char* que, const std::function<bool(const Volcado&)>& condicion, Volcado* visto) {
        const QDeadlineTimer plazo(kEsperaMs);
        QString anterior;
        while (!plazo.hasExpired()) {
            if (app_.state() != QProcess::Running)
                return ::testing::AssertionFailure()
                       << "the app ended while waiting for " << que << ":\n"
                       << qPrintable(log("app"));
            const Volcado v = Volcado::leer(volcado_);
            if (!v.texto.isEmpty() && condicion(v) && v.texto == anterior) {
                *visto = v;
                return ::testing::AssertionSuccess();
            }
            anterior = condicion(v) ? v.texto : QString();
            QTest::qWait(150);
        }
        return ::testing::AssertionFailure()
               << "the window never showed " << que << "; it showed:\n"
               << qPrintable(Volcado::leer(volcado_).texto);
    }

    // A press and release of the first button at the item's centre, as the X server delivers
    // a mouse's.
    ::testing::AssertionResult pulsar(const Objeto& objeto) {
        const QPoint c = objeto.rect.center();
        QProcess x;
        x.setProcessEnvironment(entorno_);
        x.start(xdotool_,
                {QStringLiteral("mousemove"), QStringLiteral("--sync"), QString::number(c.x()),
                 QString::number(c.y()), QStringLiteral("click"), QStringLiteral("1")});
        if (!x.waitForFinished(kEsperaMs) || x.exitCode() != 0)
            return ::testing::AssertionFailure()
                   << "xdotool could not click " << qPrintable(objeto.nombre) << ": "
                   << x.readAllStandardError().constData();
        return ::testing::AssertionSuccess();
    }

    // The window's part of the server's screen, written into the build folder; it must show a
    // screen: the window's size, the title bar's colour in its corner, and more than a few
    // colours.
    void capturar(const QString& nombre, const Volcado& v) {
        const QString ruta = QDir(capturas_).filePath(nombre);
        QProcess x;
        x.setProcessEnvironment(entorno_);
        const QRect r = v.ventana;
        x.start(import_,
                {QStringLiteral("-window"), QStringLiteral("root"), QStringLiteral("-crop"),
                 QStringLiteral("%1x%2+%3+%4").arg(r.width()).arg(r.height()).arg(r.x()).arg(r.y()),
                 QStringLiteral("+repage"), ruta});
        ASSERT_TRUE(x.waitForFinished(kEsperaMs)) << qPrintable(nombre);
        ASSERT_EQ(x.exitCode(), 0) << qPrintable(nombre) << x.readAllStandardError().constData();
        const QImage imagen(ruta);
        ASSERT_FALSE(imagen.isNull()) << qPrintable(ruta);
        EXPECT_EQ(imagen.size(), kTelefono) << qPrintable(nombre);
        EXPECT_EQ(QColor(imagen.pixel(4, 4)), kPrimario) << qPrintable(nombre);
        QSet<QRgb> colores;
        for (int y = 0; y < imagen.height(); y += 2) {
            for (int x = 0; x < imagen.width(); x += 2)
                colores.insert(imagen.pixel(x, y));
        }
        EXPECT_GT(colores.size(), 64) << qPrintable(nombre) << " looks blank";
    }

    QTemporaryDir dir_;
    QString capturas_;
    QString xdotool_;
    QString import_;
    QProcess xvfb_;
    QProcess app_;
    QString pantalla_;
    QProcessEnvironment entorno_;
    QString guia_;
    QString usuario_;
    QString volcado_;
};

QString unaFila(const QStringList& filas) {
    return filas.size() == 1 ? filas.first() : QString();
}

// The tour's walk: the demo guide's first school, its sector with photos, the sector's first
// route, and an ascent logged there as a climber logs one.
TEST_F(VentanaReal, ClicksFromTheSchoolsThroughASectorToARouteAndLogsAnAscent) {
    ASSERT_NO_FATAL_FAILURE(arrancarApp());
    const QString nombreEscuela = unaFila(
        fixture::consultar(guia_, QStringLiteral("SELECT nombre FROM escuelas WHERE id=1")));
    const QString nombreSector = unaFila(
        fixture::consultar(guia_, QStringLiteral("SELECT nombre FROM sectores WHERE id=101")));
    ASSERT_FALSE(nombreEscuela.isEmpty());
    ASSERT_FALSE(nombreSector.isEmpty());

    Volcado v;
    ASSERT_TRUE(esperar(
        "the schools list, loaded, with the first school",
        [&](const Volcado& d) {
            return d.pantalla == QLatin1String("EscuelasView") &&
                   !d.hay(QStringLiteral("splash")) && !d.hay(QStringLiteral("busy")) &&
                   d.buscar(QStringLiteral("nombre"), nombreEscuela).has_value();
        },
        &v));
    EXPECT_EQ(v.ventana.size(), kTelefono);
    // A first start shows the legal notice over the list; it is read and closed, as is the GPS
    // panel, which would hide the lower rows.
    for (const char* boton : {"botonOkAvisoLegal", "botonCerrarGpsWarning"}) {
        const std::optional<Objeto> b = v.buscar(QString::fromLatin1(boton));
        if (!b)
            continue;
        ASSERT_TRUE(pulsar(*b));
        ASSERT_TRUE(esperar(
            boton, [&](const Volcado& d) { return !d.hay(QString::fromLatin1(boton)); }, &v));
    }
    capturar(QStringLiteral("02-tab-guia.png"), v);

    ASSERT_TRUE(pulsar(*v.buscar(QStringLiteral("nombre"), nombreEscuela)));
    ASSERT_TRUE(esperar(
        "the school's screen with its sectors",
        [&](const Volcado& d) {
            return d.pantalla == QLatin1String("EscuelaView") && !d.hay(QStringLiteral("busy")) &&
                   d.buscar(QStringLiteral("nombre"), nombreSector).has_value();
        },
        &v));
    capturar(QStringLiteral("07-escuela.png"), v);

    ASSERT_TRUE(pulsar(*v.buscar(QStringLiteral("nombre"), nombreSector)));
    // The first route's row: the name beside the number 1.
    std::optional<Objeto> primeraVia;
    ASSERT_TRUE(esperar(
        "the sector's screen with its routes",
        [&](const Volcado& d) {
            primeraVia.reset();
            const std::optional<Objeto> uno =
                d.buscar(QStringLiteral("numero"), QStringLiteral("1"));
            if (d.pantalla != QLatin1String("SectorView") || d.hay(QStringLiteral("busy")) || !uno)
                return false;
            for (const Objeto& o : d.objetos) {
                if (o.nombre == QLatin1String("nombre") && !o.texto.isEmpty() &&
                    o.rect.top() <= uno->rect.center().y() &&
                    uno->rect.center().y() <= o.rect.bottom())
                    primeraVia = o;
            }
            return primeraVia.has_value();
        },
        &v));
    capturar(QStringLiteral("08-sector.png"), v);
    const QString nombreVia = primeraVia->texto;

    ASSERT_TRUE(pulsar(*primeraVia));
    ASSERT_TRUE(esperar(
        "the route's screen",
        [&](const Volcado& d) {
            return d.pantalla == QLatin1String("ViaView") && !d.hay(QStringLiteral("busy")) &&
                   d.hay(QStringLiteral("botonRealizada"));
        },
        &v));
    EXPECT_TRUE(v.buscar(QStringLiteral("titulo"), nombreVia).has_value()) << qPrintable(v.texto);

    ASSERT_TRUE(pulsar(*v.buscar(QStringLiteral("botonRealizada"))));
    ASSERT_TRUE(esperar(
        "the ascent pop-up",
        [&](const Volcado& d) {
            return d.pantalla == QLatin1String("PopUpRealizadaView") &&
                   d.hay(QStringLiteral("puntoRojo")) && d.hay(QStringLiteral("botonConfirmar"));
        },
        &v));
    const Objeto puntoRojo = *v.buscar(QStringLiteral("puntoRojo"));
    ASSERT_TRUE(pulsar(puntoRojo));
    ASSERT_TRUE(esperar(
        "the save button enabled by the chosen type",
        [&](const Volcado& d) {
            const std::optional<Objeto> guardar = d.buscar(QStringLiteral("botonConfirmar"));
            return guardar && guardar->activo;
        },
        &v));
    capturar(QStringLiteral("12-realizada.png"), v);
    ASSERT_TRUE(pulsar(*v.buscar(QStringLiteral("botonConfirmar"))));
    ASSERT_TRUE(esperar(
        "the route's screen again, with the ascent",
        [&](const Volcado& d) {
            return d.pantalla == QLatin1String("ViaView") && !d.hay(QStringLiteral("busy")) &&
                   d.hay(QStringLiteral("fechaEscalada"));
        },
        &v));
    capturar(QStringLiteral("10-via.png"), v);

    // From outside the app: the logbook on disk holds the one ascent, of that route, of the
    // type chosen.
    const QString idVia = unaFila(fixture::consultar(
        guia_, QStringLiteral("SELECT id FROM vias WHERE idSector=101 AND nombre='%1'")
                   .arg(QString(nombreVia).replace(QLatin1Char('\''), QStringLiteral("''")))));
    ASSERT_FALSE(idVia.isEmpty()) << qPrintable(nombreVia);
    EXPECT_EQ(fixture::consultar(usuario_, QStringLiteral("SELECT idVia, completado, tipoEscalada "
                                                          "FROM viasCompletadas")),
              QStringList{QStringLiteral("%1|1|%2").arg(idVia, Escalada::kPuntoRojo)});
}

} // namespace
