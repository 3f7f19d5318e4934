#include "app/Ajustes.h"
#include "support/Impresion.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class AjustesCarga : public ::testing::Test {
protected:
    void SetUp() override {
        QDir(dir.path()).mkpath(QStringLiteral("guia"));
        QDir(dir.path()).mkpath(QStringLiteral("datos"));
        QDir(dir.path()).mkpath(QStringLiteral("bin/guia"));
    }
    QString ruta(const QString& nombre) const { return QDir(dir.path()).filePath(nombre); }
    void escribirIni(const QByteArray& texto) {
        QFile f(ini());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QString ini() const { return ruta(QStringLiteral("vertilo.ini")); }
    CargaAjustes cargar(const QMap<QString, QString>& opciones = {}) {
        QMap<QString, QString> conDatos = opciones;
        if (!conDatos.contains(QStringLiteral("carpeta_datos")) && !entorno.contains("VERTILO_CARPETA_DATOS"))
            conDatos.insert(QStringLiteral("carpeta_datos"), ruta(QStringLiteral("datos")));
        return Ajustes::cargar(conDatos, entorno, ini(), ruta(QStringLiteral("bin")));
    }
    QTemporaryDir dir;
    QProcessEnvironment entorno;
};

TEST_F(AjustesCarga, ValoresPorDefecto) {
    const CargaAjustes c = cargar();
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    const Ajustes& a = *c.ajustes;
    EXPECT_TRUE(a.claveInicial.isEmpty());
    EXPECT_EQ(a.carpetaGuia, ruta(QStringLiteral("bin/guia")));
    EXPECT_EQ(a.servidorComentarios.scheme(), QStringLiteral("http"));
    EXPECT_TRUE(a.mapaWeb.toString().endsWith(QLatin1Char('/')));
    EXPECT_EQ(a.servidorTeselas.scheme(), QStringLiteral("https"));
    EXPECT_EQ(a.fuentePosicion, QStringLiteral("sistema"));
    EXPECT_EQ(a.fuenteSensores, QStringLiteral("sistema"));
    EXPECT_EQ(a.densidad, 0);
    EXPECT_EQ(a.tiempoComentarios, 15);
    EXPECT_EQ(a.tamanoMaximoComentarios, 1048576);
    EXPECT_EQ(a.tiempoSentencia, std::chrono::seconds(30));
}

TEST_F(AjustesCarga, LaOpcionGanaAlEntornoQueGanaAlArchivo) {
    escribirIni("servidor_comentarios=http://archivo.example:1\n"
                "servidor_teselas=http://archivo.example:2\n"
                "mapa_web=http://archivo.example:3/\n");
    entorno.insert(QStringLiteral("VERTILO_SERVIDOR_COMENTARIOS"), QStringLiteral("http://entorno.example:1"));
    entorno.insert(QStringLiteral("VERTILO_SERVIDOR_TESELAS"), QStringLiteral("http://entorno.example:2"));
    const CargaAjustes c =
        cargar({{QStringLiteral("servidor_comentarios"), QStringLiteral("https://opcion.example")}});
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    EXPECT_EQ(c.ajustes->servidorComentarios.toString(), QStringLiteral("https://opcion.example"));
    EXPECT_EQ(c.ajustes->servidorTeselas.toString(), QStringLiteral("http://entorno.example:2"));
    EXPECT_EQ(c.ajustes->mapaWeb.toString(), QStringLiteral("http://archivo.example:3/"));
}

TEST_F(AjustesCarga, ElTiempoDeUnaSentenciaSeDaEnSegundos) {
    escribirIni("tiempo_sentencia=120\n");
    const CargaAjustes c = cargar();
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    EXPECT_EQ(c.ajustes->tiempoSentencia, std::chrono::minutes(2));
}

TEST_F(AjustesCarga, LaClaveInicialVieneDelArchivoODelEntorno) {
    escribirIni("clave_inicial=0042\n");
    CargaAjustes c = cargar();
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    EXPECT_EQ(c.ajustes->claveInicial, QStringLiteral("0042"));
    entorno.insert(QStringLiteral("VERTILO_CLAVE_INICIAL"), QStringLiteral("9999"));
    c = cargar();
    ASSERT_TRUE(c.ajustes);
    EXPECT_EQ(c.ajustes->claveInicial, QStringLiteral("9999"));
}

// Every bad value stops the start, naming the setting and what it expects.
TEST_F(AjustesCarga, UnValorMaloDetieneElArranqueConUnMensajeClaro) {
    struct Caso {
        const char* clave;
        QString valor;
        const char* esperado; // a piece of the message
    };
    const Caso casos[] = {
        {"clave_inicial", QStringLiteral("123"), "four decimal digits"},
        {"clave_inicial", QStringLiteral("12345"), "four decimal digits"},
        {"clave_inicial", QStringLiteral("12a4"), "four decimal digits"},
        {"clave_inicial", QStringLiteral(" 1234"), "four decimal digits"},
        {"servidor_comentarios", QStringLiteral("no es una direccion"), "http or https"},
        {"servidor_comentarios", QStringLiteral("ftp://host"), "http or https"},
        {"servidor_teselas", QStringLiteral("http://"), "http or https"},
        {"mapa_web", QStringLiteral("https://mapas.example/buscar"), "ending in \"/\""},
        {"carpeta_guia", QStringLiteral("/no/existe/vertilo"), "an existing folder"},
        {"carpeta_datos", QStringLiteral("/no/existe/vertilo"), "an existing folder"},
        {"fuente_posicion", QStringLiteral("gps"), "sistema, nmea or guion"},
        {"fuente_sensores", QStringLiteral(""), "sistema or guion"},
        {"guion", QStringLiteral("/no/existe.txt"), "existing file"},
        {"densidad", QStringLiteral("alta"), "60 to 800"},
        {"densidad", QStringLiteral("20"), "60 to 800"},
        {"tiempo_comentarios", QStringLiteral("0"), "seconds from 1 to 600"},
        {"tiempo_comentarios", QStringLiteral("quince"), "seconds from 1 to 600"},
        {"tamano_maximo_comentarios", QStringLiteral("10"), "bytes from 1024"},
        {"tiempo_sentencia", QStringLiteral("0"), "seconds from 1 to 3600"},
        {"tiempo_sentencia", QStringLiteral("3601"), "seconds from 1 to 3600"},
        {"tiempo_sentencia", QStringLiteral("0.5"), "seconds from 1 to 3600"},
    };
    for (const Caso& c : casos) {
        const CargaAjustes r = cargar({{QString::fromLatin1(c.clave), c.valor}});
        EXPECT_FALSE(r.ajustes) << c.clave;
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.clave))) << r.error.toStdString();
        EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.esperado))) << r.error.toStdString();
        if (QLatin1String(c.clave) == QLatin1String("clave_inicial")) {
            EXPECT_FALSE(r.error.contains(c.valor.trimmed())) << "the password is echoed";
        }
    }
}

TEST_F(AjustesCarga, UnaFuenteGuionNecesitaSuArchivo) {
    CargaAjustes r = cargar({{QStringLiteral("fuente_posicion"), QStringLiteral("guion")}});
    EXPECT_FALSE(r.ajustes);
    EXPECT_TRUE(r.error.contains(QStringLiteral("guion")));
    QFile f(ruta(QStringLiteral("paseo.txt")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    r = cargar({{QStringLiteral("fuente_posicion"), QStringLiteral("guion")},
                {QStringLiteral("guion"), f.fileName()}});
    ASSERT_TRUE(r.ajustes) << r.error.toStdString();
    EXPECT_EQ(r.ajustes->guion, f.fileName());
}

TEST_F(AjustesCarga, UnaClaveDesconocidaEnElArchivoNoSeIgnora) {
    escribirIni("servidor_comentario=http://typo.example\n");
    const CargaAjustes r = cargar();
    EXPECT_FALSE(r.ajustes);
    EXPECT_TRUE(r.error.contains(QStringLiteral("servidor_comentario"))) << r.error.toStdString();
}

TEST_F(AjustesCarga, UnaDireccionConComasSobreviveAlArchivo) {
    escribirIni("mapa_web=\"https://mapas.example/a,b/\"\n");
    const CargaAjustes r = cargar();
    ASSERT_TRUE(r.ajustes) << r.error.toStdString();
    EXPECT_EQ(r.ajustes->mapaWeb.toString(), QStringLiteral("https://mapas.example/a,b/"));
}

TEST(AjustesNombres, VariablesYOpciones) {
    EXPECT_EQ(Ajustes::variableDeEntorno(QStringLiteral("servidor_teselas")),
              QStringLiteral("VERTILO_SERVIDOR_TESELAS"));
    EXPECT_EQ(Ajustes::opcionDeLinea(QStringLiteral("servidor_teselas")),
              QStringLiteral("servidor-teselas"));
}

} // namespace
