#include "Almacenes.h"

#include "ClusterPostgres.h"

#include <memory>

namespace {

// Stops the cluster after the last test, while the application object still exists.
class Entorno : public ::testing::Environment {
public:
    void TearDown() override { cluster.reset(); }
    std::unique_ptr<ClusterPostgres> cluster;
    QString motivo;
    bool probado = false;
};

Entorno* entorno() {
    static Entorno* const e =
        static_cast<Entorno*>(::testing::AddGlobalTestEnvironment(new Entorno));
    return e;
}

// Registered before the tests start, so that its TearDown runs after the last one.
Entorno* const registrado = entorno();

} // namespace

ClusterPostgres* clusterCompartido(QString& motivo) {
    Entorno* e = entorno();
    if (!e->probado) {
        e->probado = true;
        e->cluster = ClusterPostgres::arrancar(e->motivo);
    }
    motivo = e->motivo;
    return e->cluster.get();
}

std::string nombreAlmacenaje(const ::testing::TestParamInfo<Almacenaje>& info) {
    return info.param == Almacenaje::Sqlite ? "SQLite" : "PostgreSQL";
}

std::optional<QString> nuevaBase(Almacenaje almacenaje, QString& motivo) {
    if (almacenaje == Almacenaje::Sqlite)
        return QString();
    ClusterPostgres* cluster = clusterCompartido(motivo);
    if (!cluster)
        return std::nullopt;
    std::optional<QString> base = cluster->nuevaBase(motivo);
    EXPECT_TRUE(base) << motivo.toStdString();
    return base;
}
