#include "app/Ajustes.h"
#include "support/Impresion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cstdlib>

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
    CargaAjustes cargar(const QMap<QString, QString>& opciones = {},
                        std::optional<ClaveEnClaro> claveDelEntorno = std::nullopt) {
        QMap<QString, QString> conDatos = opciones;
        if (!conDatos.contains(QStringLiteral("carpeta_datos")) && !entorno.contains("VERTILO_CARPETA_DATOS"))
            conDatos.insert(QStringLiteral("carpeta_datos"), ruta(QStringLiteral("datos")));
        return Ajustes::cargar(conDatos, entorno, ini(), ruta(QStringLiteral("bin")),
                               std::move(claveDelEntorno));
    }
    QTemporaryDir dir;
    QProcessEnvironment entorno;
};

TEST_F(AjustesCarga, ValoresPorDefecto) {
    const CargaAjustes c = cargar();
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    const Ajustes& a = *c.ajustes;
    EXPECT_FALSE(a.claveInicial);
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

// Without carpeta_datos the logbook goes to the platform's private storage, which reading the
// settings must not create: a run that keeps no logbook there (the tour) leaves no trace.
TEST_F(AjustesCarga, SinCarpetaDeDatosLaCargaNoCreaNadaYLaCarpetaSeCreaAlPedirla) {
    const QString casa = ruta(QStringLiteral("casa"));
    ASSERT_TRUE(QDir().mkpath(casa));
    const QByteArray antes = qgetenv("XDG_DATA_HOME");
    const bool habia = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", QFile::encodeName(casa));
    const CargaAjustes c = Ajustes::cargar({}, entorno, ini(), ruta(QStringLiteral("bin")));
    if (habia)
        qputenv("XDG_DATA_HOME", antes);
    else
        qunsetenv("XDG_DATA_HOME");
    ASSERT_TRUE(c.ajustes) << c.error.toStdString();
    EXPECT_TRUE(c.ajustes->carpetaDatos.startsWith(casa + QLatin1Char('/')))
        << c.ajustes->carpetaDatos.toStdString();
    EXPECT_TRUE(QDir(casa).isEmpty())
        << QDir(casa).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u' ').toStdString();

    EXPECT_EQ(c.ajustes->crearCarpetaDatos(), QString());
    EXPECT_TRUE(QFileInfo(c.ajustes->carpetaDatos).isDir());

    // Under a file, no folder can be made: the message names the setting.
    QFile archivo(ruta(QStringLiteral("archivo")));
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.close();
    Ajustes bajoUnArchivo = *c.ajustes;
    bajoUnArchivo.carpetaDatos = QDir(archivo.fileName()).filePath(QStringLiteral("datos"));
    EXPECT_TRUE(bajoUnArchivo.crearCarpetaDatos().contains(QLatin1String("carpeta_datos")));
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
    ASSERT_TRUE(c.ajustes->claveInicial);
    EXPECT_EQ(c.ajustes->claveInicial->bytes(), "0042");
    c = cargar({}, ClaveEnClaro("9999"));
    ASSERT_TRUE(c.ajustes);
    ASSERT_TRUE(c.ajustes->claveInicial);
    EXPECT_EQ(c.ajustes->claveInicial->bytes(), "9999");
}

// The environment's copy is overwritten and the variable unset, so nothing later (Qt's own copy
// of the environment, a child process, /proc/<pid>/environ) sees it.
TEST(ClaveDelEntorno, SeTomaUnaVezYElEntornoYaNoLaTiene) {
    ASSERT_EQ(setenv("VERTILO_CLAVE_INICIAL", "9999", 1), 0);
    const char* valor = std::getenv("VERTILO_CLAVE_INICIAL");
    ASSERT_NE(valor, nullptr);
    std::optional<ClaveEnClaro> clave = Ajustes::tomarClaveDelEntorno();
    ASSERT_TRUE(clave);
    EXPECT_EQ(clave->bytes(), "9999");
    EXPECT_EQ(std::getenv("VERTILO_CLAVE_INICIAL"), nullptr);
    EXPECT_FALSE(Ajustes::tomarClaveDelEntorno());
    EXPECT_FALSE(qEnvironmentVariableIsSet("VERTILO_CLAVE_INICIAL"));
}

// Every copy of the settings shares the one buffer: once the start has taken the password, no
// copy holds it any longer.
TEST(ClaveDelEntorno, TomarLaClaveInicialLaBorraDeTodasLasCopiasDeLosAjustes) {
    Ajustes a;
    a.claveInicial = std::make_shared<ClaveEnClaro>("0042");
    const Ajustes copia = a;
    Ajustes::instalar(a);
    ClaveEnClaro tomada = Ajustes::tomarClaveInicial();
    EXPECT_EQ(tomada.bytes(), "0042");
    EXPECT_TRUE(a.claveInicial->vacia());
    EXPECT_TRUE(copia.claveInicial->vacia());
    EXPECT_TRUE(Ajustes::tomarClaveInicial().vacia());
    ClaveEnClaro movida = std::move(tomada);
    EXPECT_TRUE(tomada.vacia()); // NOLINT(bugprone-use-after-move): a move must wipe its source
    EXPECT_EQ(movida.bytes(), "0042");
    Ajustes::instalar(Ajustes());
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
        const bool esClave = QLatin1String(c.clave) == QLatin1String("clave_inicial");
        // The password has no command-line option: it comes from the environment or the file.
        // Space around a value in the file does not count, so such a value is only bad in the
        // environment.
        const bool tambienEnArchivo = esClave && c.valor == c.valor.trimmed();
        if (tambienEnArchivo)
            escribirIni("clave_inicial=" + c.valor.toUtf8() + "\n");
        for (int desdeElEntorno = tambienEnArchivo ? 0 : 1; desdeElEntorno < (esClave ? 2 : 1);
             ++desdeElEntorno) {
            const CargaAjustes r = esClave && desdeElEntorno
                                       ? cargar({}, ClaveEnClaro(c.valor.toUtf8()))
                                   : esClave ? cargar()
                                             : cargar({{QString::fromLatin1(c.clave), c.valor}});
            EXPECT_FALSE(r.ajustes) << c.clave;
            EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.clave))) << r.error.toStdString();
            EXPECT_TRUE(r.error.contains(QString::fromLatin1(c.esperado))) << r.error.toStdString();
            if (esClave) {
                EXPECT_FALSE(r.error.contains(c.valor.trimmed())) << "the password is echoed";
            }
        }
        QFile::remove(ini());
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

// A line the reader cannot place used to be dropped, and its setting silently kept its default
// (a line "carpeta_datos /x" left the logbook in the platform's folder). Each such line now stops
// the start, naming the file and the line, and never quoting it: it may hold the password.
TEST_F(AjustesCarga, UnaLineaQueNoEsComentarioSeccionNiClaveValorSeNombraPorSuNumero) {
    const struct {
        QByteArray texto;
        int linea;
        const char* secreto; // a piece of the line that must not be echoed
    } casos[] = {
        {"servidor_teselas=http://t.example\ncarpeta_datos /tmp/otra\n", 2, "/tmp/otra"},
        {"densidad=160\r\nclave_inicial 4821\r\n", 2, "4821"},
        {"[General\nmapa_web=https://m.example/\n", 1, "General"},
        {"; nota\n\n[General] sobra\n", 3, "sobra"},
        {"[]\ndensidad=160\n", 1, "[]"},
        {"=160\n", 1, "160"},
        {"  = 160\n", 1, "160"},
        {"mapa_web=\"https://m.example/\n", 1, "m.example"},
        {"mapa_web=\"https://m.example/\" sobra\n", 1, "sobra"},
        {"densidad=160\n\n\n\tdensidad\n", 4, "densidad\n"},
        {"densidad=160\nclave_inicial", 2, "clave_inicial"},
    };
    for (const auto& c : casos) {
        escribirIni(c.texto);
        const CargaAjustes r = cargar();
        EXPECT_FALSE(r.ajustes) << c.texto.constData();
        EXPECT_TRUE(r.error.startsWith(
            QStringLiteral("settings file %1, line %2: ").arg(ini()).arg(c.linea)))
            << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(QLatin1String(c.secreto))) << r.error.toStdString();
        EXPECT_FALSE(r.error.contains(QLatin1Char('\n'))) << r.error.toStdString();
    }
}

// A file that is not UTF-8 text is refused as a whole, by name: its bytes are never printed.
TEST_F(AjustesCarga, UnArchivoQueNoEsTextoSeRechazaSinMostrarSusBytes) {
    QByteArray azar;
    quint32 x = 12345;
    for (int i = 0; i < 512; ++i) {
        x = x * 1103515245u + 12345u;
        azar.append(char(x >> 24));
    }
    const QByteArray linea("densidad=160\n");
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be;
    for (char ch : linea) {
        utf16le.append(ch).append('\0');
        utf16be.append('\0').append(ch);
    }
    const QByteArray casos[] = {
        azar,
        utf16le,
        utf16be,
        QByteArray("mapa_web=https://caf\xE9.example/\n"),    // Latin-1
        QByteArray("densidad=160\n\0carpeta_datos=/x\n", 30), // a NUL inside
        QByteArray("mapa_web=https://m.example/\xC0\xAF\n"),  // an overlong "/"
        QByteArray("densidad=160\x1B[2J\n"),                  // a terminal escape
    };
    for (const QByteArray& bytes : casos) {
        escribirIni(bytes);
        const CargaAjustes r = cargar();
        EXPECT_FALSE(r.ajustes);
        EXPECT_EQ(r.error, QStringLiteral("settings file %1 is not UTF-8 text").arg(ini()));
    }
}

// The strict reader keeps every file in the documented format: comments, [General], space
// around keys and values, quotes, a comment after a value, Windows line ends, a byte-order
// mark, no final line end, UTF-8 paths.
TEST_F(AjustesCarga, LosArchivosDelFormatoDocumentadoSeSiguenLeyendo) {
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("guía de Peña")));
    const QByteArray guia = ruta(QStringLiteral("guía de Peña")).toUtf8();
    const struct {
        QByteArray texto;
        const char* mapaWeb;
        int densidad;
    } casos[] = {
        {"; comentario\n# otro\n\n[General]\n  mapa_web = https://m.example/  \n",
         "https://m.example/", 0},
        {"\xEF\xBB\xBF"
         "densidad=160\r\nmapa_web=https://m.example/\r\n",
         "https://m.example/", 160},
        {"mapa_web=\"https://m.example/a;b/\" ; nota\n", "https://m.example/a;b/", 0},
        {"densidad=160 ; del teléfono\n", "https://maps.google.com/", 160},
        {"densidad = 240", "https://maps.google.com/", 240},
        {"mapa_web=https://m.example/#x/\n", "https://m.example/#x/", 0},
        {"densidad=160\ndensidad=320\n", "https://maps.google.com/", 320},
        {"", "https://maps.google.com/", 0},
        {"carpeta_guia=" + guia + "\n", "https://maps.google.com/", 0},
    };
    for (const auto& c : casos) {
        escribirIni(c.texto);
        const CargaAjustes r = cargar();
        ASSERT_TRUE(r.ajustes) << c.texto.constData() << ": " << r.error.toStdString();
        EXPECT_EQ(r.ajustes->mapaWeb.toString(), QString::fromLatin1(c.mapaWeb))
            << c.texto.constData();
        EXPECT_EQ(r.ajustes->densidad, c.densidad) << c.texto.constData();
        if (c.texto.startsWith("carpeta_guia")) {
            EXPECT_EQ(r.ajustes->carpetaGuia, QString::fromUtf8(guia));
        }
    }
    // Inside quotes, \" and \\ stand for a quote and a backslash.
    const QString rara = ruta(QStringLiteral("comilla\"y\\barra"));
    ASSERT_TRUE(QDir().mkpath(rara));
    escribirIni("carpeta_guia=\"" + rara.toUtf8().replace("\\", "\\\\").replace("\"", "\\\"") +
                "\"\n");
    const CargaAjustes r = cargar();
    ASSERT_TRUE(r.ajustes) << r.error.toStdString();
    EXPECT_EQ(r.ajustes->carpetaGuia, rara);
}

// A guide or a logbook that is there but cannot be used stops the start, naming the setting,
// the file and the problem; a guide that is not installed does not (the app says so itself).
// The cases that hang on permission bits run in the app's own test, as an unprivileged user.
TEST_F(AjustesCarga, UnaGuiaOUnLibroQueNoSePuedenUsarDetienenElArranque) {
    const QString guia = ruta(QStringLiteral("guia"));
    const QString datos = ruta(QStringLiteral("datos"));
    ASSERT_TRUE(cargar({{QStringLiteral("carpeta_guia"), guia}}).ajustes) << "no guide installed";

    ASSERT_TRUE(QDir(guia).mkdir(QStringLiteral("bdEscalada.db")));
    CargaAjustes r = cargar({{QStringLiteral("carpeta_guia"), guia}});
    EXPECT_FALSE(r.ajustes);
    EXPECT_EQ(r.error, QStringLiteral("setting carpeta_guia: expected a readable bdEscalada.db, "
                                      "got \"%1/bdEscalada.db\" (not a file)")
                           .arg(guia));

    ASSERT_TRUE(QDir(datos).mkdir(QStringLiteral("bdUsuario.db")));
    r = cargar({{QStringLiteral("carpeta_datos"), datos}});
    EXPECT_FALSE(r.ajustes);
    EXPECT_EQ(r.error, QStringLiteral("setting carpeta_datos: expected a bdUsuario.db the app can "
                                      "read and write, got \"%1/bdUsuario.db\" (not a file)")
                           .arg(datos));
}

TEST(AjustesNombres, VariablesYOpciones) {
    EXPECT_EQ(Ajustes::variableDeEntorno(QStringLiteral("servidor_teselas")),
              QStringLiteral("VERTILO_SERVIDOR_TESELAS"));
    EXPECT_EQ(Ajustes::opcionDeLinea(QStringLiteral("servidor_teselas")),
              QStringLiteral("servidor-teselas"));
}

} // namespace
