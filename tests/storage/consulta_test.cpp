/*
 * Checks what a caller of ConsultaSQL can count on: which rows and value types its handler
 * receives, on which thread and in what order, and what happens when a statement, a handler or a
 * transaction fails. Apart from the check on the shared connection, the tests issue statements,
 * wait in espera::hastaBarreraLibre and only then look at the results. The wait is needed because
 * handlers run later, on the event thread, and write into the test's locals by reference. Errors
 * are read from the shared DatosView, the in-flight count from Semaforo, and stored data from the
 * database files through fixture::consultar.
 */
#include "app/DatosView.h"
#include "storage/ConsultaSQL.h"
#include "storage/SQLlite.h"
#include "storage/Semaforo.h"
#include "support/Espera.h"

#include <QCoreApplication>
#include <QThread>

#include <gtest/gtest.h>

namespace {

class Consulta : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(fixture::arrancarHastaReady()); }
    // Members are built before SetUp runs, so the folders are in place by the time
    // arrancarHastaReady starts.
    fixture::Carpetas carpetas{fixture::guiaPequena()};
    DatosView* datos = DatosView::getInstance();
};

TEST_F(Consulta, SinFilasYEscriturasDanUnaListaVaciaNuncaAusente) {
    // A SELECT that matches nothing, then writes and a CREATE TABLE. None of them yields a row,
    // yet each must still call its handler, with an empty list.
    const QString sentencias[] = {
        QStringLiteral("SELECT * FROM vias WHERE id=-1"),
        QStringLiteral("INSERT INTO usuario.viasFavoritas (idVia,idUsuario,favorito) VALUES (1,1,1)"),
        QStringLiteral("UPDATE usuario.viasFavoritas SET favorito=1"),
        QStringLiteral("DELETE FROM usuario.viasFavoritas WHERE idVia=1"),
        QStringLiteral("CREATE TABLE IF NOT EXISTS usuario.nada (x)"),
    };
    // Counted because an EXPECT inside a handler that never ran would go unnoticed.
    int llamadas = 0;
    for (const QString& s : sentencias) {
        ConsultaSQL(s, ConsultaSQL::soloFilas([&](const FilasSQL& filas) {
                        EXPECT_TRUE(filas.isEmpty()) << s.toStdString();
                        ++llamadas;
                    }));
    }
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(llamadas, 5);
    EXPECT_TRUE(datos->textoError().isEmpty()) << datos->textoError().toStdString();
}

TEST_F(Consulta, NuloCeroYTextoVacioSeDistinguenYCadaTipoLlegaComoEs) {
    // The handler copies the list out, so the checks run in the test body, where a failed ASSERT
    // ends the test itself.
    FilasSQL recibidas;
    ConsultaSQL(QStringLiteral("SELECT NULL AS n, 0 AS cero, '' AS vacio, 2.5 AS real, 7 AS entero, "
                               "x'00ff' AS bytes, main.vias.nombre, vias.longitudVia AS largo "
                               "FROM main.vias WHERE id=101"),
                ConsultaSQL::soloFilas([&](const FilasSQL& f) { recibidas = f; }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    ASSERT_EQ(recibidas.size(), 1);
    const FilaSQL& fila = recibidas.first();
    EXPECT_TRUE(fila.esNulo(u"n"));
    EXPECT_FALSE(fila.esNulo(u"cero"));
    // The type is checked apart from the number: toLongLong would also give 0 for a NULL or for
    // the text '0'.
    EXPECT_EQ(fila.valor(u"cero").typeId(), QMetaType::LongLong);
    EXPECT_EQ(fila.valor(u"cero").toLongLong(), 0);
    EXPECT_FALSE(fila.esNulo(u"vacio"));
    EXPECT_EQ(fila.valor(u"vacio").typeId(), QMetaType::QString);
    EXPECT_EQ(fila.valor(u"real").typeId(), QMetaType::Double);
    EXPECT_EQ(fila.valor(u"real").toDouble(), 2.5);
    EXPECT_EQ(fila.valor(u"entero").toLongLong(), 7);
    // The length is passed explicitly because the first byte is zero; without it QByteArray would
    // stop there and hold nothing.
    EXPECT_EQ(fila.valor(u"bytes").toByteArray(), QByteArray("\x00\xff", 2));
    // A qualified column is keyed by its bare name; a NULL column stays NULL.
    EXPECT_EQ(fila.valor(u"nombre").toString(), QStringLiteral("Sin grado"));
    // Presence is checked as well as NULL, so a column filed under longitudVia instead of its
    // alias cannot pass for an empty one.
    EXPECT_TRUE(fila.contiene(u"largo"));
    EXPECT_TRUE(fila.esNulo(u"largo"));
}

TEST_F(Consulta, ElManejadorRecibeLasFilasYDespuesLosParametrosEnOrden) {
    // Starts at -1 so that a handler that never ran differs from one that got zero rows.
    int filas = -1;
    QVariantList parametros;
    // The third argument goes back to the handler as its second parameter and plays no part in the
    // SQL, which has no placeholder; values to bind go in the fourth. The invalid QVariant at the
    // end must keep its place in the list.
    ConsultaSQL(
        QStringLiteral("SELECT id FROM vias ORDER BY id"),
        [&](const FilasSQL& f, const QVariantList& p) {
            filas = f.size();
            parametros = p;
        },
        {QStringLiteral("a"), 2, QVariant()});
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(filas, 3);
    EXPECT_EQ(parametros, (QVariantList{QStringLiteral("a"), 2, QVariant()}));
}

TEST_F(Consulta, LasCompletacionesLleganEnElHiloDeEventosEnElOrdenEmitido) {
    QStringList orden;
    QThread* hiloEventos = QCoreApplication::instance()->thread();
    for (int i = 0; i < 20; ++i) {
        // i is captured by copy because the handler runs after the loop has moved on. The same
        // number is also bound to the ?, so the text read back shows which statement the rows
        // belong to.
        ConsultaSQL(QStringLiteral("SELECT ? AS i"), ConsultaSQL::soloFilas([&, i](const FilasSQL& f) {
                        EXPECT_EQ(QThread::currentThread(), hiloEventos);
                        orden << f.first().valor(u"i").toString();
                        if (i == 0) {
                            // Issued from a handler: runs behind everything issued before it.
                            ConsultaSQL(QStringLiteral("SELECT 'desde manejador' AS i"),
                                        ConsultaSQL::soloFilas([&](const FilasSQL& g) {
                                            orden << g.first().valor(u"i").toString();
                                        }));
                        }
                    }),
                    {}, {i});
    }
    ASSERT_TRUE(espera::hastaBarreraLibre());
    QStringList esperado;
    for (int i = 0; i < 20; ++i)
        esperado << QString::number(i);
    // Statement 0's handler issues it while 1 to 19 are still ahead in the queue, so it comes
    // after 19 and not right after 0.
    esperado << QStringLiteral("desde manejador");
    EXPECT_EQ(orden, esperado);
}

TEST_F(Consulta, UnaSentenciaQueFallaInformaNoLlamaAlManejadorYLibera) {
    bool llamado = false;
    bool continuacion = false;
    // A local struct cannot use the test's local variables directly, so it reaches the flag
    // through a pointer.
    struct Continuacion {
        bool* hecho;
        void correr() { *hecho = true; }
    } c{&continuacion};
    ConsultaSQL(QStringLiteral("SELECT * FROM no_existe"),
                ConsultaSQL::soloFilas([&](const FilasSQL&) { llamado = true; }));
    // A statement that succeeds after the failed one; the error text checked below must survive
    // it.
    ConsultaSQL(QStringLiteral("SELECT 1"));
    // Waits for the in-flight count to reach zero. If the failed statement kept its count, correr
    // would not run. It holds the address of c, so c has to live until the wait ends.
    Semaforo::getInstance()->addCoche(&c, &Continuacion::correr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_FALSE(llamado);
    EXPECT_TRUE(continuacion);
    EXPECT_EQ(datos->textoError(), QStringLiteral("error: no such table: no_existe"));
    EXPECT_FALSE(Semaforo::getInstance()->bloqueado());
}

TEST_F(Consulta, UnManejadorQueLanzaQuedaContenidoYSuCuentaSeLibera) {
    bool continuacion = false;
    struct Continuacion {
        bool* hecho;
        void correr() { *hecho = true; }
    } c{&continuacion};
    // The exception must not escape into the event loop: its what() text becomes the error shown,
    // and the statement's count is released as after a normal handler.
    ConsultaSQL(QStringLiteral("SELECT 1"), ConsultaSQL::soloFilas([](const FilasSQL&) {
                    throw std::runtime_error("manejador roto");
                }));
    Semaforo::getInstance()->addCoche(&c, &Continuacion::correr);
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(continuacion);
    EXPECT_EQ(datos->textoError(), QStringLiteral("error: manejador roto"));
    EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
}

TEST_F(Consulta, ElTextoDeFueraViajaEnlazadoYNoCambiaLaSentencia) {
    // Quotes, wildcards, semicolons and comment marks, which would change the statement if pasted
    // into it. Bound to the ?, they are plain data.
    const QString trampas[] = {
        QStringLiteral("O'Brien"), QStringLiteral("100% \"seco\""), QStringLiteral("a_b"),
        QStringLiteral("x'); DROP TABLE usuario.usuarios; --"), QStringLiteral("; DELETE FROM vias"),
    };
    for (const QString& t : trampas) {
        ConsultaSQL(QStringLiteral("INSERT INTO usuario.comentariosVias (idVia,idUsuario,comentario) "
                                   "VALUES (100,1,?)"),
                    {}, {}, {t});
    }
    QStringList leidos;
    // Issued before the inserts are known to be done; that is fine because statements run in issue
    // order. ORDER BY id then gives back the order of insertion.
    ConsultaSQL(QStringLiteral("SELECT comentario FROM usuario.comentariosVias ORDER BY id"),
                ConsultaSQL::soloFilas([&](const FilasSQL& f) {
                    for (const FilaSQL& fila : f)
                        leidos << fila.valor(u"comentario").toString();
                }));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(leidos, QStringList(std::begin(trampas), std::end(trampas)));
    // Both tables keep the row counts they started with: one user, three routes.
    EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM usuarios"),
              QStringList{"1"});
    EXPECT_EQ(fixture::consultar(carpetas.rutaGuia(), "SELECT count(*) FROM vias"),
              QStringList{"3"});
}

TEST_F(Consulta, MasDeUnaSentenciaEnUnTextoEsUnError) {
    // The first half is valid by itself, so the error has to come from the text that follows it.
    // The user count below shows that the DELETE did not run.
    ConsultaSQL(QStringLiteral("SELECT 1; DELETE FROM usuario.usuarios"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_TRUE(datos->textoError().startsWith(QStringLiteral("error: ")));
    EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT count(*) FROM usuarios"),
              QStringList{"1"});
}

TEST_F(Consulta, LaGuiaNoSeEscribeNunca) {
    // Without a prefix, vias is the guide's table, and the guide's connection refuses writes with
    // SQLite's own message. The name is then read back from the file to show it is unchanged.
    ConsultaSQL(QStringLiteral("UPDATE vias SET nombre='x'"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    EXPECT_EQ(datos->textoError(), QStringLiteral("error: attempt to write a readonly database"));
    EXPECT_EQ(fixture::consultar(carpetas.rutaGuia(), "SELECT nombre FROM vias WHERE id=100"),
              QStringList{"Fisura"});
}

TEST_F(Consulta, UnSegundoGetInstanceEsLaMismaConexionSinReabrir) {
    SQLlite* primera = SQLlite::getInstance();
    // A mark left before the second call; it must still be there afterwards, so that call may not
    // touch the general text.
    datos->setTextoGeneral(QStringLiteral("marca"));
    EXPECT_EQ(SQLlite::getInstance(), primera);
    EXPECT_EQ(datos->textoGeneral(), QStringLiteral("marca"));
}

// Statements between the two ends of a transaction take effect together or not at all: a failed
// one undoes the others and keeps its own error on show, and once the engine has rolled back by
// itself nothing after it runs alone.
TEST_F(Consulta, UnaTransaccionSeGuardaEnteraONadaYElErrorSeSigueViendo) {
    // Sets up two ways to fail. A value of 10 or more breaks the CHECK, which undoes that insert
    // but leaves the transaction open. A 5 fires the trigger, whose RAISE(ROLLBACK) makes the
    // engine end the transaction itself.
    ConsultaSQL(QStringLiteral("CREATE TABLE usuario.t (x INTEGER CHECK (x < 10))"));
    ConsultaSQL(QStringLiteral("CREATE TRIGGER usuario.corte BEFORE INSERT ON t WHEN new.x = 5 "
                               "BEGIN SELECT RAISE(ROLLBACK, 'vuelta atras'); END"));
    ASSERT_TRUE(espera::hastaBarreraLibre());
    struct Caso {
        const char* nombre;
        QList<int> valores;
        QStringList guardadas;
        QList<int> conManejador; // the values whose statement's handler ran
        const char* error;
    };
    // In the second case 1 is inserted and its handler runs, 20 fails, 3 is skipped and the
    // rollback removes the 1: nothing is stored, but the handler list is {1}. A handler that ran
    // is therefore no proof that its row was kept. In the last case the failure comes first, so no
    // handler runs at all.
    const Caso casos[] = {
        {"todas bien", {1, 2}, {"1", "2"}, {1, 2}, ""},
        {"una falla", {1, 20, 3}, {}, {1}, "error: CHECK constraint failed: x < 10"},
        {"el motor deshace solo", {1, 5, 3}, {}, {1}, "error: vuelta atras"},
        {"falla la primera", {20, 1}, {}, {}, "error: CHECK constraint failed: x < 10"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The error text outlives a case, so it is cleared or the next one would see the old
        // message.
        datos->setTextoError(QString());
        QList<int> conManejador;
        ConsultaSQL::empezarTransaccion();
        for (int x : c.valores) {
            ConsultaSQL(
                QStringLiteral("INSERT INTO usuario.t (x) VALUES (%1)").arg(x),
                ConsultaSQL::soloFilas([&conManejador, x](const FilasSQL&) { conManejador << x; }));
        }
        ConsultaSQL::terminarTransaccion();
        // Every step released its count, the skipped statements too.
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(Semaforo::getInstance()->enVuelo(), 0);
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT x FROM t ORDER BY rowid"),
                  c.guardadas);
        EXPECT_EQ(conManejador, c.conManejador);
        EXPECT_EQ(datos->textoError(), QString::fromLatin1(c.error));

        // The connection is back to statements that commit on their own.
        ConsultaSQL(QStringLiteral("DELETE FROM usuario.t"));
        // With no transaction around it, this row must reach the file by itself. It would be lost
        // or held back if the earlier transaction were still open or still skipping statements.
        ConsultaSQL(QStringLiteral("INSERT INTO usuario.t (x) VALUES (7)"));
        ASSERT_TRUE(espera::hastaBarreraLibre());
        EXPECT_EQ(fixture::consultar(carpetas.rutaUsuario(), "SELECT x FROM t"), QStringList{"7"});
        // Leaves the table empty for the next case, which compares its whole content.
        ConsultaSQL(QStringLiteral("DELETE FROM usuario.t"));
        ASSERT_TRUE(espera::hastaBarreraLibre());
    }
}

} // namespace
