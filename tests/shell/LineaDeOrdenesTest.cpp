#include "app/LineaDeOrdenes.h"
#include "app/Ajustes.h"

#include <gtest/gtest.h>

namespace {

LineaDeOrdenes analizar(QStringList argumentos,
                        const QProcessEnvironment& entorno = QProcessEnvironment()) {
    argumentos.prepend(QStringLiteral("vertilo_norvaria"));
    return LineaDeOrdenes::analizar(argumentos, entorno);
}

TEST(LineaDeOrdenes, EverySettingButTheInitialPasswordHasAnOptionNamedAfterIt) {
    for (const Ajustes::Clave& c : Ajustes::claves()) {
        const QString clave = QString::fromLatin1(c.nombre);
        const LineaDeOrdenes linea =
            analizar({QStringLiteral("--") + Ajustes::opcionDeLinea(clave), QStringLiteral("v")});
        if (clave == QLatin1String("clave_inicial")) {
            // A password on a command line is visible to every user of the machine.
            EXPECT_FALSE(linea.error.isEmpty());
            EXPECT_TRUE(linea.opciones.isEmpty());
        } else {
            EXPECT_TRUE(linea.error.isEmpty()) << qPrintable(clave) << qPrintable(linea.error);
            EXPECT_EQ(linea.opciones, (QMap<QString, QString>{{clave, QStringLiteral("v")}}));
        }
    }
}

TEST(LineaDeOrdenes, TourAndOptionValuesInBothSpellings) {
    const LineaDeOrdenes linea =
        analizar({QStringLiteral("--tour=/tmp/t"), QStringLiteral("--carpeta-datos"),
                  QStringLiteral("/d"), QStringLiteral("--densidad=240")});
    ASSERT_TRUE(linea.error.isEmpty()) << qPrintable(linea.error);
    EXPECT_TRUE(linea.tour);
    EXPECT_EQ(linea.carpetaTour, QStringLiteral("/tmp/t"));
    EXPECT_EQ(linea.opciones.value(QStringLiteral("carpeta_datos")), QStringLiteral("/d"));
    EXPECT_EQ(linea.opciones.value(QStringLiteral("densidad")), QStringLiteral("240"));
    EXPECT_FALSE(analizar({}).tour);
    EXPECT_EQ(analizar({QStringLiteral("--exportar"), QStringLiteral("/b/libro.json")}).exportar,
              QStringLiteral("/b/libro.json"));
    EXPECT_EQ(analizar({}).exportar, QString());
    EXPECT_EQ(analizar({QStringLiteral("--importar=/b/libro.json")}).importar,
              QStringLiteral("/b/libro.json"));
}

TEST(LineaDeOrdenes, TheSettingsFileComesFromTheOptionThenTheEnvironmentThenTheDefault) {
    QProcessEnvironment entorno;
    entorno.insert(QStringLiteral("VERTILO_CONFIG"), QStringLiteral("/env.ini"));
    EXPECT_EQ(analizar({QStringLiteral("--config"), QStringLiteral("/op.ini")}, entorno).rutaIni,
              QStringLiteral("/op.ini"));
    EXPECT_EQ(analizar({}, entorno).rutaIni, QStringLiteral("/env.ini"));
    EXPECT_EQ(analizar({}).rutaIni, Ajustes::rutaIniPorDefecto());
}

TEST(LineaDeOrdenes, LinesThatCannotBeUsedSayWhy) {
    const struct {
        QStringList argumentos;
        const char* enElMensaje;
    } casos[] = {
        {{QStringLiteral("--tour")}, "tour"},
        {{QStringLiteral("--desconocida")}, "desconocida"},
        {{QStringLiteral("sobrante")}, "sobrante"},
        {{QStringLiteral("--clave-inicial=1234")}, "clave-inicial"},
        {{QStringLiteral("--exportar")}, "exportar"},
        {{QStringLiteral("--exportar=")}, "exportar needs a file"},
        {{QStringLiteral("--exportar=/x.json"), QStringLiteral("--tour=/t")},
         "cannot be given together"},
        {{QStringLiteral("--importar")}, "importar"},
        {{QStringLiteral("--importar=")}, "importar needs a file"},
        {{QStringLiteral("--importar=/x.json"), QStringLiteral("--exportar=/y.json")},
         "cannot be given together"},
        {{QStringLiteral("--importar=/x.json"), QStringLiteral("--tour=/t")},
         "cannot be given together"},
    };
    for (const auto& caso : casos) {
        const LineaDeOrdenes linea = analizar(caso.argumentos);
        EXPECT_TRUE(linea.error.contains(QLatin1String(caso.enElMensaje)))
            << qPrintable(caso.argumentos.join(u' ')) << ": " << qPrintable(linea.error);
        // The secret itself is never repeated back.
        EXPECT_FALSE(linea.error.contains(QLatin1String("1234")));
    }
}

TEST(LineaDeOrdenes, HelpListsTheOptions) {
    const LineaDeOrdenes linea = analizar({QStringLiteral("--help")});
    EXPECT_TRUE(linea.ayuda);
    EXPECT_TRUE(linea.error.isEmpty());
    for (const char* opcion :
         {"--tour", "--config", "--exportar", "--importar", "--carpeta-guia", "--densidad"})
        EXPECT_TRUE(linea.textoAyuda.contains(QLatin1String(opcion))) << opcion;
    EXPECT_FALSE(linea.textoAyuda.contains(QLatin1String("--clave-inicial")));
}

} // namespace
