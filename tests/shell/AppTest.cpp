/*
 * Runs the built application as a child process and judges it from outside, by its exit code, its
 * two output streams and the files it leaves. A test adjusts the environment prepared in SetUp,
 * calls ejecutar with a command line and examines the Salida it gets back. The cases cover the
 * rendered tour, refused settings and unreadable folders, help and version, and the export and
 * import of a logbook. The state the tests use lives in one environment and three temporary
 * folders that belong to the fixture, so changes to the environment have to come before the call
 * to ejecutar.
 */
#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include "app/Version.h"
#include "storage/DAO.h"
#include "support/Espera.h"

#include <gtest/gtest.h>

namespace {

// What one run of the app left behind. When terminado is false the process did not end by itself
// in time, and codigo then says nothing about the app's own verdict.
struct Salida {
    bool terminado = false;
    int codigo = -1;
    QString salida;
    QString errores;
};

// Runs the app beside this test program, with a display-less environment of its own and a
// settings file that does not exist, so nothing of the machine's own set-up leaks in.
class AppTest : public ::testing::Test {
protected:
    // Copies the machine's environment and then takes things out of it. The copy has to come
    // first, because suprimirFugasDeQt reads LSAN_OPTIONS from entorno.
    void SetUp() override {
        ASSERT_TRUE(guia.isValid() && datos.isValid() && tour.isValid());
        entorno = QProcessEnvironment::systemEnvironment();
        // With these gone the app finds no display. Tests that want the offscreen platform without
        // the fallback message put QT_QPA_PLATFORM back themselves.
        for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "QT_QUICK_BACKEND"})
            entorno.remove(QString::fromLatin1(v));
        // keys() hands out a list of its own, so removing entries from entorno inside the loop
        // does not disturb the iteration.
        for (const QString& v : entorno.keys()) {
            if (v.startsWith(QLatin1String("VERTILO_")))
                entorno.remove(v);
        }
        // The path lies in a fresh temporary folder and no.ini is never created there.
        entorno.insert(QStringLiteral("VERTILO_CONFIG"), tour.filePath(QStringLiteral("no.ini")));
        suprimirFugasDeQt();
    }

    // In a sanitizer build the app renders, which meets a leak of Qt's own at exit: its
    // suppressions are added to the ones in force, and full stacks make them match reliably.
    void suprimirFugasDeQt() {
        // Options are separated by colons. For example, "suppressions=a.supp:verbosity=1" ends up
        // as "verbosity=1:suppressions=<tour>/lsan.supp:fast_unwind_on_malloc=0", with the content
        // of a.supp copied into the new file. The entry is replaced and not joined by a second
        // one, so that a single file carries both sets of rules.
        QStringList opciones = entorno.value(QStringLiteral("LSAN_OPTIONS"))
                                   .split(QLatin1Char(':'), Qt::SkipEmptyParts);
        QByteArray supresiones;
        for (auto it = opciones.begin(); it != opciones.end();) {
            if (it->startsWith(QLatin1String("suppressions="))) {
                QFile anterior(it->mid(int(qstrlen("suppressions="))));
                // A file that cannot be opened adds nothing. The extra newline keeps its last rule
                // from running into the first rule of the next file.
                if (anterior.open(QIODevice::ReadOnly))
                    supresiones += anterior.readAll() + '\n';
                // erase already returns the entry that follows, so the iterator is advanced in the
                // other branch only; doing both would skip an entry.
                it = opciones.erase(it);
            } else {
                ++it;
            }
        }
        QFile propias(QStringLiteral(VERTILO_SHELL_TEST_DIR "/lsan-render.supp"));
        // An ASSERT here ends this helper and not the whole SetUp, though the failure is still
        // recorded against the test.
        ASSERT_TRUE(propias.open(QIODevice::ReadOnly));
        supresiones += propias.readAll();
        QFile todas(tour.filePath(QStringLiteral("lsan.supp")));
        ASSERT_TRUE(todas.open(QIODevice::WriteOnly));
        // The data reaches the disk at the latest when todas is destroyed at the end of this
        // function, before a child process is started.
        todas.write(supresiones);
        opciones << QStringLiteral("suppressions=") + todas.fileName()
                 << QStringLiteral("fast_unwind_on_malloc=0");
        entorno.insert(QStringLiteral("LSAN_OPTIONS"), opciones.join(QLatin1Char(':')));
    }

    // The exit code of a child that could not give up root, for `ejecutar` as another user.
    static constexpr int kSinCambioDeUsuario = 97;
    // And of one whose new user cannot reach the program (a build folder inside a folder only
    // root may enter, as a temporary folder is).
    static constexpr int kProgramaInalcanzable = 98;

    // `comoOtroUsuario`: permission bits do not stop root, so a test that hangs on them runs the
    // app as the unprivileged user "nobody" when it runs as root itself.
    Salida ejecutar(const QStringList& argumentos, bool comoOtroUsuario = false) {
        // Starts the program that lies beside this test binary, waits for it and collects its
        // output. The process object lives just for this call, so what a test needs has to be
        // copied into the Salida.
        QProcess app;
        app.setProcessEnvironment(entorno);
        const QString programa = QDir(QCoreApplication::applicationDirPath())
                                     .filePath(QStringLiteral("vertilo_norvaria"));
        if (comoOtroUsuario && geteuid() == 0) {
            // Looked up in the parent, because the child may not call library functions of this
            // kind between fork and exec. Without an entry for the user, 65534 serves as both ids.
            // The lambda takes the results by value, and the path as bytes already encoded, so the
            // child has nothing left to prepare.
            const passwd* nadie = getpwnam("nobody");
            const uid_t uid = nadie ? nadie->pw_uid : 65534;
            const gid_t gid = nadie ? nadie->pw_gid : 65534;
            const QByteArray ruta = QFile::encodeName(programa);
            // Runs in the child between fork and exec: system calls only.
            app.setChildProcessModifier([uid, gid, ruta] {
                // The order matters: once setuid has given up root, the process may no longer
                // change its groups. The supplementary groups are emptied as well, since one
                // inherited from root could still open a file that the test has closed to others.
                if (setgroups(0, nullptr) != 0 || setgid(gid) != 0 || setuid(uid) != 0)
                    _exit(kSinCambioDeUsuario);
                // access judges by the real user id, which setuid has changed too when called as
                // root, so this asks on behalf of the new user.
                if (access(ruta.constData(), X_OK) != 0)
                    _exit(kProgramaInalcanzable);
            });
        }
        app.start(programa, argumentos);
        Salida s;
        // Two minutes at most, given in milliseconds. The result is also false when the program
        // could not be started.
        s.terminado = app.waitForFinished(120000);
        if (!s.terminado) {
            app.kill();
            // Waits again after the kill, so that the child is gone before its output is read and
            // the process object is destroyed.
            app.waitForFinished();
        }
        s.codigo = app.exitCode();
        s.salida = QString::fromUtf8(app.readAllStandardOutput());
        s.errores = QString::fromUtf8(app.readAllStandardError());
        return s;
    }

    // Both folders are empty temporary ones. A tour on them has no school to open, and so it stops
    // at the six pictures that comprobarTour expects.
    QStringList carpetas() const {
        return {QStringLiteral("--carpeta-guia"), guia.path(), QStringLiteral("--carpeta-datos"),
                datos.path()};
    }

    // Every screen of the tour, rendered at phone size; the tabs' screens show their coloured
    // title bar, the splash its picture.
    static void comprobarTour(const QString& carpeta) {
        // The comparison is exact, so a missing picture and an extra one both fail. The names are
        // in alphabetical order because entryList sorts by name unless told otherwise.
        const QStringList nombres = {"01-splash.png",         "02-tab-guia.png",
                                     "03-tab-realizadas.png", "04-tab-ar.png",
                                     "05-tab-favoritos.png",  "06-tab-buscar.png"};
        EXPECT_EQ(QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files), nombres);
        for (const QString& n : nombres) {
            const QImage imagen(QDir(carpeta).filePath(n));
            // ASSERT needs a function that returns void and leaves only this helper; the calling
            // test carries on after it.
            ASSERT_FALSE(imagen.isNull()) << qPrintable(n);
            EXPECT_EQ(imagen.size(), QSize(360, 640)) << qPrintable(n);
            // The pixel at (4, 4) is just inside the top left corner, where the title bar lies on
            // the tab screens. The splash has no such bar, so there the same colour would be
            // wrong.
            if (n.contains(QLatin1String("tab")))
                EXPECT_EQ(QColor(imagen.pixel(4, 4)), QColor(0x2f, 0x5d, 0x50)) << qPrintable(n);
            else
                EXPECT_NE(QColor(imagen.pixel(4, 4)), QColor(0x2f, 0x5d, 0x50));
        }
    }

    // The environment handed to the child. Each test has a fixture of its own, so a variable
    // inserted in one does not reach the next.
    QProcessEnvironment entorno;
    QTemporaryDir guia;
    QTemporaryDir datos;
    // Besides the pictures, this folder takes the suppression file and the exports, which is why
    // the checks for pictures filter on *.png.
    QTemporaryDir tour;
};

TEST_F(AppTest, TheTourWritesOnePicturePerScreenIntoTheGivenFolder) {
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // The subfolder does not exist yet, so the app has to create it.
    const QString carpeta = tour.filePath(QStringLiteral("fotos"));
    const Salida s = ejecutar(QStringList{QStringLiteral("--tour"), carpeta} + carpetas());
    ASSERT_TRUE(s.terminado);
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.errores);
    EXPECT_TRUE(s.salida.contains(QDir(carpeta).absolutePath())) << qPrintable(s.salida);
    comprobarTour(carpeta);
}

// The demo guide installed beside the app: the tour goes on into its first school, a sector with
// photos and one photo enlarged, a route, the completed tab with its grade pyramid, the three maps
// and a search on the map, after the loading of each has finished.
TEST_F(AppTest, WithTheDemoGuideTheTourAlsoShowsASchoolASectorAndAnEnlargedPhoto) {
    const QString demo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
    ASSERT_TRUE(QFileInfo::exists(QDir(demo).filePath(QStringLiteral("bdEscalada.db"))));
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    const QString carpeta = tour.filePath(QStringLiteral("fotos"));
    const Salida s = ejecutar({QStringLiteral("--tour"), carpeta, QStringLiteral("--carpeta-guia"),
                               demo, QStringLiteral("--carpeta-datos"), datos.path()});
    ASSERT_TRUE(s.terminado);
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.errores);
    // Sorted as text and not by number, to match entryList: "tableta-1-" comes before
    // "tableta-10-" because the hyphen sorts before the digit 0, and "tableta-2-" follows
    // "tableta-12-".
    const QStringList pantallasGuia = {"07-escuela.png",
                                       "08-sector.png",
                                       "09-foto-ampliada.png",
                                       "10-via.png",
                                       "11-comentario.png",
                                       "12-realizada.png",
                                       "13-combo.png",
                                       "14-mapa-escuelas.png",
                                       "15-mapa-escuela.png",
                                       "16-mapa-sector.png",
                                       "17-resultados.png",
                                       "18-mapa-resultados.png",
                                       "19-realizadas.png",
                                       "tableta-1-guia.png",
                                       "tableta-10-resultados-via.png",
                                       "tableta-11-realizadas-via.png",
                                       "tableta-12-favoritos-via.png",
                                       "tableta-2-escuela.png",
                                       "tableta-3-sector.png",
                                       "tableta-4-via.png",
                                       "tableta-5-mapa-escuela.png",
                                       "tableta-6-mapa-escuelas.png",
                                       "tableta-7-mapa-sector.png",
                                       "tableta-8-mapa-resultados.png",
                                       "tableta-9-realizadas.png"};
    const QStringList escritas = QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files);
    // Six pictures that need no guide, thirteen more at phone size (07 to 19) and twelve at tablet
    // size make 31. The size is asserted first, so that a shortfall is reported with the list of
    // what was written.
    ASSERT_EQ(escritas.size(), 31) << qPrintable(escritas.join(u' ')) << qPrintable(s.salida);
    // It logged an ascent and a comment on a logbook of its own: the given one stays untouched.
    EXPECT_TRUE(QDir(datos.path()).isEmpty())
        << qPrintable(QDir(datos.path()).entryList().join(u' '));
    // mid(6) passes over the six pictures that comprobarTour describes; names starting with a
    // digit sort before the tablet ones.
    EXPECT_EQ(escritas.mid(6), pantallasGuia);
    for (const QString& n : pantallasGuia) {
        const QImage imagen(QDir(carpeta).filePath(n));
        const bool tableta = n.startsWith(QLatin1String("tableta"));
        ASSERT_EQ(imagen.size(), tableta ? QSize(800, 1280) : QSize(360, 640)) << qPrintable(n);
        // The enlarged photo hides the title bar and the tab bar: black margins instead.
        const QColor esquina(imagen.pixel(4, 4));
        if (n.startsWith(QLatin1String("09")))
            EXPECT_EQ(esquina, QColor(Qt::black)) << qPrintable(n);
        else
            EXPECT_EQ(esquina, QColor(0x2f, 0x5d, 0x50)) << qPrintable(n);
    }
}

// A tour on the demo guide, with the user's folders (home, data, configuration, cache) all in
// one empty folder and no data folder given: it runs on its own logbook and caches, and the
// folder stays empty.
TEST_F(AppTest, TheTourLeavesNothingInTheUsersFolders) {
    const QString demo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
    QTemporaryDir casa;
    ASSERT_TRUE(casa.isValid());
    entorno.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    // SetUp's settings path is taken out here, so that the run is not handed one and goes by the
    // user's folders.
    entorno.remove(QStringLiteral("VERTILO_CONFIG"));
    entorno.insert(QStringLiteral("HOME"), casa.path());
    // When set, these take precedence over the folders derived from HOME. Without them the
    // defaults lie under HOME, which is the empty folder being watched.
    for (const char* v : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"})
        entorno.remove(QString::fromLatin1(v));
    const QString carpeta = tour.filePath(QStringLiteral("fotos"));
    const Salida s =
        ejecutar({QStringLiteral("--tour"), carpeta, QStringLiteral("--carpeta-guia"), demo});
    ASSERT_TRUE(s.terminado);
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.errores);
    // The full count shows that the whole tour really ran; an empty home folder would prove little
    // about a run that stopped early.
    EXPECT_EQ(QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files).size(), 31);
    QStringList dejado;
    // Hidden is essential, because the usual places under HOME, such as .config and .cache, start
    // with a dot. Subdirectories makes a stray file show up in the message with its full path.
    QDirIterator it(casa.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        dejado << it.next();
    EXPECT_TRUE(dejado.isEmpty()) << qPrintable(dejado.join(u' '));
}

TEST_F(AppTest, WithoutADisplayItRendersTheTourIntoANewFolderAndSaysWhere) {
    // No --tour and no platform are given, so the app has to choose the offscreen tour by itself.
    const Salida s = ejecutar(carpetas());
    ASSERT_TRUE(s.terminado) << "it must not wait for a display that never comes";
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.errores);
    EXPECT_TRUE(s.errores.contains(QLatin1String("no display found: rendering the tour offscreen")))
        << qPrintable(s.errores);
    // The app picks the folder here, so its path is taken from the printed line, up to the first
    // white space.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("pictures written to (\\S+)")).match(s.salida);
    ASSERT_TRUE(m.hasMatch()) << qPrintable(s.salida);
    comprobarTour(m.captured(1));
    // This folder is not one of the fixture's temporary ones, so the test removes it itself. A
    // failed check inside comprobarTour does not prevent that.
    QDir(m.captured(1)).removeRecursively();
}

TEST_F(AppTest, ALineOrSettingThatCannotBeUsedStopsTheStartWithCode2) {
    // Each case is either a command line or an environment variable with its value; variable and
    // valor are null when the command line alone is at fault. enElMensaje is a piece of text that
    // the error output must contain, which shows that the message names the setting concerned.
    const struct {
        QStringList argumentos;
        const char* variable;
        const char* valor;
        const char* enElMensaje;
    } casos[] = {
        {{QStringLiteral("--clave-inicial"), QStringLiteral("1234")},
         nullptr,
         nullptr,
         "clave-inicial"},
        {{QStringLiteral("--densidad"), QStringLiteral("5")}, nullptr, nullptr, "densidad"},
        {{}, "VERTILO_CLAVE_INICIAL", "12a4", "clave_inicial"},
        {{}, "VERTILO_CARPETA_GUIA", "/no/existe", "carpeta_guia"},
        {{QStringLiteral("--config"), QStringLiteral("/no/existe.ini")},
         nullptr,
         nullptr,
         "--config: the settings file /no/existe.ini does not exist"},
    };
    for (const auto& c : casos) {
        // The variable of one case must not reach the next. The copy is put back right after the
        // run, before an ASSERT could leave the loop.
        QProcessEnvironment antes = entorno;
        if (c.variable)
            entorno.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.valor));
        QStringList argumentos = c.argumentos;
        // The usual folder arguments are added except where the variable itself names the guide
        // folder. There just the data folder is given, so that the variable is the one source of
        // that setting.
        if (!c.variable || QLatin1String(c.variable) != QLatin1String("VERTILO_CARPETA_GUIA"))
            argumentos += carpetas();
        else
            argumentos += {QStringLiteral("--carpeta-datos"), datos.path()};
        const Salida s = ejecutar(argumentos);
        entorno = antes;
        ASSERT_TRUE(s.terminado);
        EXPECT_EQ(s.codigo, 2) << c.enElMensaje;
        EXPECT_TRUE(s.errores.contains(QLatin1String(c.enElMensaje))) << qPrintable(s.errores);
        // The refused key must not be repeated in the message, since error output tends to end up
        // in logs.
        EXPECT_FALSE(s.errores.contains(QLatin1String("12a4")));
        EXPECT_TRUE(QDir(tour.path()).entryList({QStringLiteral("*.png")}).isEmpty());
    }
}

// Asked for, not mistakes: the help and the version go to standard output with exit code 0,
// before any setting is read and without a window or a tour.
TEST_F(AppTest, HelpAndVersionPrintToStandardOutputAndExitWith0) {
    // The last case pairs --version with the density that the test above sees refused with code 2.
    // Here it must give 0, which shows that the version is answered before the settings are
    // checked.
    const struct {
        QStringList argumentos;
        QString enLaSalida;
    } casos[] = {
        {{QStringLiteral("--help")}, QStringLiteral("[default: 30]")},
        {{QStringLiteral("-h")}, QStringLiteral("VERTILO_CLAVE_INICIAL")},
        {{QStringLiteral("--version")}, QStringLiteral("vertilo_norvaria ") + versionVertilo()},
        {{QStringLiteral("--version"), QStringLiteral("--densidad"), QStringLiteral("5")},
         QStringLiteral("vertilo_norvaria ") + versionVertilo()},
    };
    for (const auto& c : casos) {
        const Salida s = ejecutar(c.argumentos);
        // The command line as text, to tell the cases apart when a check fails.
        const QString que = c.argumentos.join(u' ');
        ASSERT_TRUE(s.terminado) << qPrintable(que);
        EXPECT_EQ(s.codigo, 0) << qPrintable(que) << qPrintable(s.errores);
        EXPECT_TRUE(s.salida.contains(c.enLaSalida)) << qPrintable(que) << qPrintable(s.salida);
        EXPECT_FALSE(s.salida.contains(QLatin1String("pictures written"))) << qPrintable(que);
        EXPECT_FALSE(s.errores.contains(QLatin1String("no display"))) << qPrintable(s.errores);
    }
}

// A folder or file that is there but that the app may not use stops the start with one line that
// names the setting, the path and the system's reason, before anything is shown; before, the start
// ran on (the data folder's case ended in "error: no such table: usuario.usuarios").
TEST_F(AppTest, AFolderOrFileThatCannotBeUsedStopsTheStartWithOneLineAndCode2) {
    QTemporaryDir raiz;
    ASSERT_TRUE(raiz.isValid());
    const QString carpetaGuia = QDir(raiz.path()).filePath(QStringLiteral("guia"));
    const QString carpetaDatos = QDir(raiz.path()).filePath(QStringLiteral("datos"));
    const QString baseGuia = QDir(carpetaGuia).filePath(QStringLiteral("bdEscalada.db"));
    const QString baseUsuario = QDir(carpetaDatos).filePath(QStringLiteral("bdUsuario.db"));
    const QString guion = QDir(raiz.path()).filePath(QStringLiteral("guion.txt"));
    ASSERT_TRUE(QDir().mkpath(carpetaGuia) && QDir().mkpath(carpetaDatos));
    // Empty files are enough, because the cases are about whether a file may be opened and not
    // about what it holds.
    for (const QString& archivo : {baseGuia, guion}) {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Everything is open to the unprivileged user but the one thing each case takes away.
    for (const QString& carpeta : {raiz.path(), tour.path(), carpetaGuia})
        ASSERT_EQ(chmod(QFile::encodeName(carpeta).constData(), 0755), 0);
    // A QTemporaryDir is open to its owner alone, so the loop above lets other users in; tour is
    // included because the child reads its suppression file there. The data folder needs the write
    // bit for others as well, since the app keeps its logbook in it.
    ASSERT_EQ(chmod(QFile::encodeName(carpetaDatos).constData(), 0777), 0);
    const QStringList argumentos = {QStringLiteral("--carpeta-guia"),  carpetaGuia,
                                    QStringLiteral("--carpeta-datos"), carpetaDatos,
                                    QStringLiteral("--guion"),         guion};

    // ruta is the one path whose rights are cut to permisos for the run and set back to antes
    // afterwards. The rest stays usable, so mensaje can be compared as a whole line.
    const struct {
        QString ruta;
        // For a folder, 0555 allows listing and entering but no new files. 0666 lacks the execute
        // bit, so nothing inside can be reached although reading and writing look allowed. Both
        // have to end in the same message.
        mode_t permisos;
        mode_t antes;
        // Set for the one case about the logbook file itself; in the others the data folder holds
        // no logbook.
        bool crearBaseUsuario;
        QString mensaje;
    } casos[] = {
        {carpetaDatos, 0555, 0777, false,
         QStringLiteral("setting carpeta_datos: expected a folder the app can read and write, got "
                        "\"%1\" (Permission denied)")
             .arg(carpetaDatos)},
        {carpetaDatos, 0666, 0777, false,
         QStringLiteral("setting carpeta_datos: expected a folder the app can read and write, got "
                        "\"%1\" (Permission denied)")
             .arg(carpetaDatos)},
        {baseUsuario, 0444, 0666, true,
         QStringLiteral("setting carpeta_datos: expected a bdUsuario.db the app can read and "
                        "write, got \"%1\" (Permission denied)")
             .arg(baseUsuario)},
        {carpetaGuia, 0000, 0755, false,
         QStringLiteral("setting carpeta_guia: expected a folder the app can read, got \"%1\" "
                        "(Permission denied)")
             .arg(carpetaGuia)},
        {baseGuia, 0000, 0644, false,
         QStringLiteral("setting carpeta_guia: expected a readable bdEscalada.db, got \"%1\" "
                        "(Permission denied)")
             .arg(baseGuia)},
        {guion, 0000, 0644, false,
         QStringLiteral("setting guion: expected a readable file of scripted readings, got \"%1\" "
                        "(Permission denied)")
             .arg(guion)},
    };
    for (const auto& c : casos) {
        // Created before the rights are cut, because a file with mode 0444 could not be opened for
        // writing by an ordinary user.
        if (c.crearBaseUsuario) {
            QFile f(baseUsuario);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        ASSERT_EQ(chmod(QFile::encodeName(c.ruta).constData(), c.permisos), 0);
        const Salida s = ejecutar(argumentos, true);
        // Put back before the result is examined. A failed ASSERT or a skip would otherwise leave
        // a folder that the temporary directory cannot empty, and the next case would start with
        // two things taken away.
        ASSERT_EQ(chmod(QFile::encodeName(c.ruta).constData(), c.antes), 0);
        if (c.crearBaseUsuario)
            QFile::remove(baseUsuario);
        // Both codes come from the child before the app has begun, so they say nothing about it.
        // Skipping leaves the whole test and not just this case.
        if (s.codigo == kSinCambioDeUsuario)
            GTEST_SKIP() << "running as root without the right to become another user, so "
                            "permission bits cannot be put to the test";
        if (s.codigo == kProgramaInalcanzable)
            GTEST_SKIP() << "the unprivileged user cannot reach the program in "
                         << qPrintable(QCoreApplication::applicationDirPath())
                         << ", so permission bits cannot be put to the test";
        ASSERT_TRUE(s.terminado);
        EXPECT_EQ(s.codigo, 2) << qPrintable(c.mensaje) << "\n" << qPrintable(s.errores);
        // Other output may come before the message, so the last line is compared in full, and the
        // filter below makes sure that one setting and no more is reported.
        const QStringList lineas = s.errores.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        ASSERT_FALSE(lineas.isEmpty()) << qPrintable(c.mensaje);
        EXPECT_EQ(lineas.last(), c.mensaje);
        EXPECT_EQ(lineas.filter(QStringLiteral("setting ")).size(), 1) << qPrintable(s.errores);
        EXPECT_FALSE(s.salida.contains(QLatin1String("pictures written"))) << qPrintable(s.salida);
    }
}

} // namespace

namespace {

// A script's backup: the logbook of the demo guide goes to the file and its CSV beside it, with
// no display at all and no window; a file that cannot be written says so and exits with code 2.
TEST_F(AppTest, ExportarWritesTheLogbookWithoutAWindowAndAFileThatCannotBeWrittenGivesCode2) {
    const QString demo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
    const QString rutaDemo = QDir(demo).filePath(QStringLiteral("bdEscalada.db"));
    // Takes the route from the demo guide instead of fixing an id here. The joins make sure that
    // it has a sector and a school, and the ordering gives the same route on each run. consultar
    // returns one text per row with the columns joined by a bar.
    const QStringList via = fixture::consultar(
        rutaDemo, QStringLiteral("SELECT v.id, v.nombre FROM vias v JOIN sectores s ON "
                                 "s.id=v.idSector JOIN escuelas e ON e.id=s.idEscuela "
                                 "ORDER BY v.id LIMIT 1"));
    ASSERT_EQ(via.size(), 1);
    // The part before the first bar is the id. Further down, section(u'|', 1) takes the rest as
    // the name, so "12|Placa Norte" gives 12 and "Placa Norte", and a bar inside the name would be
    // kept.
    const QString idVia = via.first().section(u'|', 0, 0);
    QString sql;
    // The app's statements name their tables with the prefix "usuario.". Here the logbook is
    // opened as a database of its own, where that prefix has no meaning, so it is removed. The
    // loop variable is a copy because replace changes the string in place.
    for (QString sentencia : DAO::sentenciasTablasUsuario())
        sql += sentencia.replace(QStringLiteral("usuario."), QString()) + QStringLiteral(";\n");
    // The ascent refers to user 1, the single row put into the new usuarios table. The date is
    // stored as a Julian day number, which is what julianday returns.
    sql += QStringLiteral("INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES "
                          "('Rocas', '', 'x', 1);"
                          "INSERT INTO viasCompletadas (idVia, idUsuario, completado, "
                          "tipoEscalada, fecha) VALUES (%1, 1, 1, 'RP', julianday('2024-03-07'));")
               .arg(idVia);
    // The logbook must be in place before the run, under the name the app looks for in its data
    // folder.
    fixture::crearBaseDeDatos(QDir(datos.path()).filePath(QStringLiteral("bdUsuario.db")), sql);
    const QStringList carpetasDemo = {QStringLiteral("--carpeta-guia"), demo,
                                      QStringLiteral("--carpeta-datos"), datos.path()};

    const QString archivo = tour.filePath(QStringLiteral("copia.json"));
    const Salida s = ejecutar(QStringList{QStringLiteral("--exportar"), archivo} + carpetasDemo);
    ASSERT_TRUE(s.terminado);
    EXPECT_EQ(s.codigo, 0) << qPrintable(s.errores);
    // No platform is set for this run, so a start that went on to a window would fall back to the
    // tour and say so here.
    EXPECT_FALSE(s.errores.contains(QLatin1String("tour"))) << qPrintable(s.errores);
    QFile json(archivo);
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    // A file that is not valid JSON, or has no "ascents", gives an empty array and not an error,
    // so the size check below catches both.
    const QJsonArray escaladas =
        QJsonDocument::fromJson(json.readAll()).object().value(QStringLiteral("ascents")).toArray();
    ASSERT_EQ(escaladas.size(), 1);
    EXPECT_EQ(escaladas.first().toObject().value(QStringLiteral("route")).toString(),
              via.first().section(u'|', 1));
    // The CSV takes the name of the export with another ending: copia.json is joined by copia.csv.
    EXPECT_TRUE(QFileInfo::exists(tour.filePath(QStringLiteral("copia.csv"))));
    // No picture and no tour folder: nothing was rendered.
    EXPECT_TRUE(QDir(tour.path()).entryList({QStringLiteral("*.png")}, QDir::Files).isEmpty());

    // The folders no and existe are missing, and the app has to report that instead of creating
    // them.
    const QString imposible = tour.filePath(QStringLiteral("no/existe/copia.json"));
    const Salida f = ejecutar(QStringList{QStringLiteral("--exportar"), imposible} + carpetasDemo);
    ASSERT_TRUE(f.terminado);
    EXPECT_EQ(f.codigo, 2);
    EXPECT_TRUE(f.errores.contains(QStringLiteral("cannot write the export to ") + imposible))
        << qPrintable(f.errores);
}

// A script's restore: the export goes into another data folder's logbook with no window, says in
// one line what it added, adds nothing the second time, and a file that is no export is refused
// in one line with code 2.
TEST_F(AppTest, ImportarMergesAnExportWithoutAWindowAndRefusesAFileThatIsNone) {
    const QString demo =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("guia"));
    // The route id alone is needed here, since the result is checked in the database and not by
    // name.
    const QStringList via = fixture::consultar(
        QDir(demo).filePath(QStringLiteral("bdEscalada.db")),
        QStringLiteral("SELECT v.id FROM vias v JOIN sectores s ON s.id=v.idSector JOIN escuelas "
                       "e ON e.id=s.idEscuela ORDER BY v.id LIMIT 1"));
    ASSERT_EQ(via.size(), 1);
    // The tables and one user, without ascents. Both logbooks start from this text: the first adds
    // an ascent to it and the second is left empty, so whatever appears there came through the
    // import.
    QString tablas;
    for (QString sentencia : DAO::sentenciasTablasUsuario())
        tablas += sentencia.replace(QStringLiteral("usuario."), QString()) + QStringLiteral(";\n");
    tablas += QStringLiteral("INSERT INTO usuarios (usuario, nombre, clave, activo) VALUES "
                             "('Rocas', '', 'x', 1);");
    fixture::crearBaseDeDatos(QDir(datos.path()).filePath(QStringLiteral("bdUsuario.db")),
                              tablas + QStringLiteral("INSERT INTO viasCompletadas (idVia, "
                                                      "idUsuario, completado, tipoEscalada, "
                                                      "fecha) VALUES (%1, 1, 1, 'RP', "
                                                      "julianday('2024-03-07'));")
                                           .arg(via.first()));
    const QString archivo = tour.filePath(QStringLiteral("copia.json"));
    // A failed export would make the checks that follow meaningless, so the test stops here if it
    // does not give 0.
    ASSERT_EQ(ejecutar({QStringLiteral("--exportar"), archivo, QStringLiteral("--carpeta-guia"),
                        demo, QStringLiteral("--carpeta-datos"), datos.path()})
                  .codigo,
              0);

    QTemporaryDir otro;
    ASSERT_TRUE(otro.isValid());
    const QString otroLibro = QDir(otro.path()).filePath(QStringLiteral("bdUsuario.db"));
    fixture::crearBaseDeDatos(otroLibro, tablas);
    // This local list hides the fixture's carpetas() for the rest of the test. It points at the
    // second data folder, so the logbook that was exported takes no further part.
    const QStringList carpetas = {QStringLiteral("--carpeta-guia"), demo,
                                  QStringLiteral("--carpeta-datos"), otro.path()};
    const Salida primera = ejecutar(QStringList{QStringLiteral("--importar"), archivo} + carpetas);
    ASSERT_TRUE(primera.terminado);
    EXPECT_EQ(primera.codigo, 0) << qPrintable(primera.errores);
    // Compared as the whole standard output, so that one line is all a successful import prints.
    EXPECT_EQ(primera.salida.trimmed(),
              QStringLiteral("imported %1: 1 added (0 matched again by name), 0 already there, "
                             "0 kept aside as not in this guide")
                  .arg(archivo));
    // Read straight from the database, to show that the route, the kind of climb and the day
    // survive the way through the file, and that just one row was written.
    EXPECT_EQ(fixture::consultar(otroLibro, QStringLiteral("SELECT idVia, tipoEscalada, "
                                                           "date(fecha) FROM viasCompletadas")),
              QStringList{via.first() + QStringLiteral("|RP|2024-03-07")});
    // The same file again: the ascent is now counted as already there, so repeating a restore does
    // not double the logbook.
    const Salida segunda = ejecutar(QStringList{QStringLiteral("--importar"), archivo} + carpetas);
    EXPECT_EQ(segunda.codigo, 0) << qPrintable(segunda.errores);
    EXPECT_TRUE(segunda.salida.contains(QLatin1String(": 0 added (0 matched again by name), 1 "
                                                      "already there")))
        << qPrintable(segunda.salida);

    // The CSV that the export wrote beside the JSON. It exists and can be read, so the refusal has
    // to come from its content.
    const QString csv = tour.filePath(QStringLiteral("copia.csv"));
    const Salida mala = ejecutar(QStringList{QStringLiteral("--importar"), csv} + carpetas);
    ASSERT_TRUE(mala.terminado);
    EXPECT_EQ(mala.codigo, 2);
    // Filtered because the error output may hold other lines; the refusal itself must take exactly
    // one.
    const QStringList lineas = mala.errores.split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                   .filter(QStringLiteral("nothing imported"));
    ASSERT_EQ(lineas.size(), 1) << qPrintable(mala.errores);
    EXPECT_TRUE(lineas.first().startsWith(QStringLiteral("nothing imported from ") + csv));
    // Still the one ascent from the first import: neither the repeated import nor the refused file
    // changed the number of rows.
    EXPECT_EQ(fixture::consultar(otroLibro, QStringLiteral("SELECT count(*) FROM viasCompletadas")),
              QStringList{QStringLiteral("1")});
}

} // namespace
