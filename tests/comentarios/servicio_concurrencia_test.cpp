// Many clients at once, each on its own connection, on one or two instances of the service that
// share one store: some send the same comment twice, some the same comment through both
// instances, and meanwhile another program keeps the store from being written for a few seconds.
// Every client is answered, every comment is stored exactly once, and both instances give each
// route's comments in one and the same order.
#include "AbrirAlmacen.h"
#include "Almacenes.h"
#include "ClusterPostgres.h"
#include "ConexionCruda.h"
#include "ServicioReferencia.h"
#include "support/Espera.h"

#include <QMap>
#include <QTest>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct Caso {
    const char* nombre;
    Almacenaje almacenaje;
    int instancias;
    int clientes;
};

constexpr int kVias = 7;

QString autor(int k) {
    return QStringLiteral("Autor %1").arg(k);
}
QString texto(int k) {
    return QStringLiteral("Comentario %1 de la vía %2").arg(k).arg(k % kVias);
}

// What client i sends and where: one client in ten repeats the first comment of its ten on the
// same instance, one sends the second through the other instance; the rest send their own.
struct Envio {
    int comentario;
    int instancia;
};
void PrintTo(const Caso& caso, std::ostream* os) {
    *os << caso.nombre;
}

Envio envioDe(int i, int instancias) {
    const int decena = i - i % 10;
    switch (i % 10) {
    case 7:
        return {decena, decena % instancias};
    case 8:
        return {decena + 1, (decena + 2) % instancias};
    default:
        return {i, i % instancias};
    }
}

// Another program that holds the store's write lock, as the sqlite3 shell or a maintenance job
// may, until it lets go.
class EscritorAjeno {
public:
    explicit EscritorAjeno(const QString& base) {
        if (esUriPostgres(base)) {
            pg_ = PQconnectdb(base.toUtf8().constData());
            tomado_ = ejecutarPg("BEGIN") &&
                      ejecutarPg("LOCK TABLE comentarios IN SHARE ROW EXCLUSIVE MODE");
        } else {
            tomado_ =
                sqlite3_open(base.toUtf8().constData(), &lite_) == SQLITE_OK &&
                sqlite3_exec(lite_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) == SQLITE_OK;
        }
    }
    ~EscritorAjeno() {
        soltar();
        PQfinish(pg_);
        sqlite3_close(lite_);
    }
    bool tomado() const { return tomado_; }
    void soltar() {
        if (!tomado_)
            return;
        tomado_ = false;
        if (pg_)
            ejecutarPg("COMMIT");
        if (lite_)
            sqlite3_exec(lite_, "COMMIT", nullptr, nullptr, nullptr);
    }

private:
    bool ejecutarPg(const char* sql) {
        PGresult* r = PQexec(pg_, sql);
        const bool ok = PQresultStatus(r) == PGRES_COMMAND_OK;
        PQclear(r);
        return ok;
    }

    PGconn* pg_ = nullptr;
    sqlite3* lite_ = nullptr;
    bool tomado_ = false;
};

class ConcurrenciaTest : public ::testing::TestWithParam<Caso> {};

TEST_P(ConcurrenciaTest, CadaComentarioUnaVezYCadaClienteAtendido) {
    const Caso& caso = GetParam();
    QString motivo;
    const std::optional<QString> base = nuevaBase(caso.almacenaje, motivo);
    if (!base)
        GTEST_SKIP() << motivo.toStdString();
    std::vector<std::unique_ptr<ServicioReferencia>> instancias;
    for (int n = 0; n < caso.instancias; ++n) {
        instancias.push_back(std::make_unique<ServicioReferencia>(
            QStringList(), n == 0 ? *base : instancias.front()->rutaBaseDeDatos()));
        ASSERT_TRUE(instancias.back()->arrancado()) << instancias.back()->salida().toStdString();
    }

    EscritorAjeno ajeno(instancias.front()->rutaBaseDeDatos());
    ASSERT_TRUE(ajeno.tomado());
    std::vector<std::unique_ptr<ConexionCruda>> conexiones;
    for (int i = 0; i < caso.clientes; ++i) {
        const Envio e = envioDe(i, caso.instancias);
        conexiones.push_back(std::make_unique<ConexionCruda>(instancias[e.instancia]->puerto()));
        conexiones.back()->enviar(http::post(
            http::agregar(e.comentario % kVias, autor(e.comentario), texto(e.comentario))));
    }
    // Longer than one statement of the SQLite store waits for a busy file, so that the store
    // has to run the waiting uploads again.
    QTest::qWait(6500);
    ajeno.soltar();
    esperarTodas(conexiones, 300000);

    QMap<int, int> estados;   // status 0: a reset or no answer
    QMap<int, int> guardados; // comment -> how many answers said it was stored new
    QStringList noAcuses;
    for (int i = 0; i < caso.clientes; ++i) {
        ++estados[conexiones[i]->estado()];
        const int g = http::guardados(conexiones[i]->cuerpo());
        if (g < 0 || g > 1)
            noAcuses.append(QStringLiteral("client %1: %2").arg(i).arg(g));
        else
            guardados[envioDe(i, caso.instancias).comentario] += g;
    }
    QStringList cuantos;
    for (auto e = estados.cbegin(); e != estados.cend(); ++e)
        cuantos.append(QStringLiteral("%1 x %2").arg(e.key()).arg(e.value()));
    EXPECT_EQ(cuantos, QStringList{QStringLiteral("200 x %1").arg(caso.clientes)});
    EXPECT_EQ(noAcuses, QStringList());
    QStringList noUnaVez;
    for (auto g = guardados.cbegin(); g != guardados.cend(); ++g)
        if (g.value() != 1)
            noUnaVez.append(
                QStringLiteral("comment %1 stored %2 times").arg(g.key()).arg(g.value()));
    EXPECT_EQ(noUnaVez, QStringList());

    for (int via = 0; via < kVias; ++via) {
        SCOPED_TRACE(via);
        QStringList esperados;
        for (int i = 0; i < caso.clientes; ++i)
            if (i % 10 != 7 && i % 10 != 8 && i % kVias == via)
                esperados.append(autor(i) + ": " + texto(i));
        std::optional<QStringList> primera;
        for (const auto& instancia : instancias) {
            ConexionCruda c(instancia->puerto());
            c.enviar(http::post(http::consulta(via)));
            ASSERT_TRUE(c.esperarRespuesta(60000));
            const std::optional<QStringList> lista = http::comentarios(c.cuerpo());
            ASSERT_TRUE(lista) << c.recibido().left(200).toStdString();
            if (primera) {
                EXPECT_EQ(*lista, *primera) << "the instances disagree on the route's order";
                continue;
            }
            primera = lista;
            QStringList textos;
            qint64 idAnterior = 0;
            for (const QString& linea : *lista) {
                const qint64 id = linea.section(' ', 0, 0).toLongLong();
                EXPECT_GT(id, idAnterior) << "oldest first: " << linea.toStdString();
                idAnterior = id;
                textos.append(linea.section(' ', 1));
            }
            textos.sort();
            esperados.sort();
            EXPECT_EQ(textos, esperados);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Almacenes, ConcurrenciaTest,
    ::testing::Values(Caso{"SQLiteUnaInstancia", Almacenaje::Sqlite, 1, 200},
                      Caso{"SQLiteDosInstanciasEnUnArchivo", Almacenaje::Sqlite, 2, 400},
                      Caso{"PostgreSQLUnaInstancia", Almacenaje::Postgres, 1, 200},
                      Caso{"PostgreSQLDosInstancias", Almacenaje::Postgres, 2, 400}),
    [](const ::testing::TestParamInfo<Caso>& info) { return std::string(info.param.nombre); });

} // namespace
