#include "storage/DAO.h"

#include "app/Ajustes.h"
#include "geo/LocalizadorGPS.h"
#include "model/Escuela.h"
#include "model/Guia.h"
#include "model/ListaObjetos.h"
#include "model/Usuario.h"
#include "storage/ClaveUsuario.h"
#include "storage/ConsultaSQL.h"
#include "storage/Semaforo.h"

#include <tuple>

namespace {
const QString kNombreInicial = QStringLiteral("anonimo");
}

namespace {
DAO* instancia = nullptr;
}

DAO* DAO::getInstance() {
    if (!instancia)
        instancia = new DAO;
    return instancia;
}

namespace pruebas {
// Only the test support calls this, between tests, so that the next one starts as a new process
// does; nothing in the app does.
void reiniciarDAO() {
    delete instancia;
    instancia = nullptr;
}
} // namespace pruebas

DAO::DAO() = default;

const QStringList& DAO::sentenciasTablasUsuario() {
    static const QStringList sentencias = {
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.usuarios (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "usuario TEXT UNIQUE ON CONFLICT IGNORE, nombre TEXT, clave TEXT, "
            "activo INTEGER NOT NULL DEFAULT 0, "
            "fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.escuelas (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "idEscuela INTEGER, idUsuario INTEGER, favorito INTEGER NOT NULL DEFAULT 0, "
            "fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
            "UNIQUE (idEscuela,idUsuario) ON CONFLICT IGNORE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.sectores (id INTEGER PRIMARY KEY AUTOINCREMENT, "
            "idSector INTEGER, idUsuario INTEGER, favorito INTEGER NOT NULL DEFAULT 0, "
            "completado INTEGER NOT NULL DEFAULT 0, "
            "fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
            "UNIQUE (idSector,idUsuario) ON CONFLICT IGNORE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.viasFavoritas (id INTEGER PRIMARY KEY "
            "AUTOINCREMENT, idVia INTEGER, idUsuario INTEGER, favorito INTEGER NOT NULL DEFAULT 0, "
            "fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
            "UNIQUE (idVia,idUsuario) ON CONFLICT IGNORE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.viasCompletadas (id INTEGER PRIMARY KEY "
            "AUTOINCREMENT, idVia INTEGER, idUsuario INTEGER, completado INTEGER, "
            "tipoEscalada TEXT, fecha DATETIME, "
            "UNIQUE (idVia,idUsuario,tipoEscalada,fecha) ON CONFLICT IGNORE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.comentariosVias (id INTEGER PRIMARY KEY "
            "AUTOINCREMENT, idVia INTEGER, idUsuario INTEGER, comentario TEXT, "
            "fecha DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
            "UNIQUE (idVia,idUsuario,comentario) ON CONFLICT IGNORE)"),
        QStringLiteral(
            "CREATE TABLE IF NOT EXISTS usuario.comentariosGenerales (id INTEGER PRIMARY KEY "
            "AUTOINCREMENT, idVia INTEGER, nombre TEXT, comentario TEXT, fecha DATETIME, "
            "fechaActualizacion DATETIME NOT NULL DEFAULT CURRENT_TIMESTAMP, "
            "UNIQUE (nombre,comentario) ON CONFLICT IGNORE)"),
    };
    return sentencias;
}

void DAO::anticiparClaveInicial(bool primerArranque) {
    claveAnticipada_.reset();
    if (!primerArranque)
        return;
    ClaveEnClaro clave = Ajustes::tomarClaveInicial();
    if (clave.vacia())
        clave = ClaveUsuario::aleatoria();
    claveAnticipada_ = std::make_unique<ClaveAnticipada>(std::move(clave));
}

void DAO::crearTablas() { crearTablasUsuario(); }

void DAO::crearTablasUsuario() {
    for (const QString& sentencia : sentenciasTablasUsuario())
        ConsultaSQL{sentencia};
    addUsuarioInicial();
}

void DAO::addUsuarioInicial() {
    ConsultaSQL(QStringLiteral("SELECT * FROM usuario.usuarios"),
                ConsultaSQL::soloFilas([this](const FilasSQL& f) { addUsuarioInicialAux(f); }));
}

void DAO::addUsuarioInicialAux(const FilasSQL& filas) {
    Usuario* usuario = Usuario::getInstance();
    // Taken out of the settings in either case: a later start has no use for it, and it is
    // wiped when `clave` goes.
    ClaveEnClaro clave = Ajustes::tomarClaveInicial();
    const std::unique_ptr<ClaveAnticipada> anticipada = std::move(claveAnticipada_);
    if (!filas.isEmpty()) {
        usuario->setUsuarioNuevo(false);
        seleccionarUsuarioActivo();
        return;
    }
    usuario->setUsuarioNuevo(true);
    QString hash;
    if (anticipada) {
        std::tie(clave, hash) = anticipada->tomar();
    } else {
        // Without a configured password the first profile gets a random one: nothing in the
        // system ever asks for it again, and a guessable built-in value would be worse than none.
        if (clave.vacia())
            clave = ClaveUsuario::aleatoria();
        hash = ClaveUsuario::hash(clave);
    }
    ConsultaSQL(QStringLiteral(
                    "INSERT INTO usuario.usuarios (usuario,nombre,clave,activo) VALUES (?,?,?,?)"),
                {}, {}, {kNombreInicial, QString(QLatin1String("")), hash, 1});
    seleccionarUsuario(kNombreInicial, std::move(clave), hash);
}

void DAO::seleccionarUsuario(const QString& usuario, ClaveEnClaro clave,
                             const QString& hashHecho) {
    // The password waits for the rows in its own buffer, held by the handler, and is only
    // compared with the stored hashes there; it never enters a statement or a QVariant. It is
    // wiped once compared, or when the handler goes without having run.
    auto guardada = std::make_shared<ClaveEnClaro>(std::move(clave));
    ConsultaSQL(
        QStringLiteral("SELECT id,usuario,clave FROM usuario.usuarios WHERE usuario=?"),
        ConsultaSQL::soloFilas([this, guardada, hashHecho](const FilasSQL& filas) {
            FilasSQL coinciden;
            for (const FilaSQL& fila : filas) {
                // Checking a hash against the password it was just made from is a second run
                // of the same costly derivation with a known outcome: the stored text is
                // compared with it instead. Any other stored hash is checked in full.
                const QString guardado = fila.valor(u"clave").toString();
                if ((!hashHecho.isEmpty() && guardado == hashHecho) ||
                    ClaveUsuario::coincide(guardado, *guardada))
                    coinciden.append(fila);
            }
            guardada->borrar();
            seleccionarUsuarioAux(coinciden);
        }),
        {}, {usuario});
}

void DAO::seleccionarUsuarioAux(const FilasSQL& filas) { usarPrimerUsuario(filas); }

void DAO::seleccionarUsuarioActivo() {
    ConsultaSQL(QStringLiteral("SELECT * FROM usuario.usuarios WHERE activo=1"),
                ConsultaSQL::soloFilas(
                    [this](const FilasSQL& f) { seleccionarUsuarioActivoAux(f); }));
}

void DAO::seleccionarUsuarioActivoAux(const FilasSQL& filas) {
    if (filas.isEmpty()) {
        seleccionarPrimerUsuario();
        return;
    }
    usarPrimerUsuario(filas);
}

// Profiles stored but none marked active, as an activation cut short between its two updates
// left the file before they became one transaction. Loading nothing would repeat at every
// start; the first profile, the one the first start created, is activated instead.
void DAO::seleccionarPrimerUsuario() {
    ConsultaSQL(QStringLiteral("SELECT * FROM usuario.usuarios ORDER BY id LIMIT 1"),
                ConsultaSQL::soloFilas([this](const FilasSQL& f) { usarPrimerUsuario(f); }));
}

void DAO::usarPrimerUsuario(const FilasSQL& filas) {
    if (filas.isEmpty())
        return;
    const FilaSQL& fila = filas.first();
    idUsuario = fila.valor(u"id").toLongLong();
    Usuario* usuario = Usuario::getInstance();
    usuario->setNombre(fila.valor(u"usuario").toString());
    usuario->clave = fila.valor(u"clave").toString();
    activarUsuario(idUsuario);
}

void DAO::activarUsuario(qint64 id) {
    // One transaction: a run that ends between the two updates, or a second update that fails,
    // must not leave every profile inactive, or no later start would find one to load.
    ConsultaSQL::empezarTransaccion();
    ConsultaSQL{QStringLiteral("UPDATE usuario.usuarios SET activo=0")};
    ConsultaSQL{QStringLiteral("UPDATE usuario.usuarios SET activo=1 WHERE id=") +
                QString::number(id)};
    ConsultaSQL::terminarTransaccion();
    Semaforo::getInstance()->addCoche(this, &DAO::terminadaActivacion);
}

void DAO::terminadaActivacion() {
    Guia::getInstance()->addEscuelas();
    Semaforo::getInstance()->addCoche(this, &DAO::continua);
}

void DAO::continua() {
    LocalizadorGPS::getInstance();
    for (QObject* o : Guia::getInstance()->escuelas()->objetos()) {
        const qint64 idEscuela = static_cast<Escuela*>(o)->id();
        getNumeroViasEscuela(idEscuela);
        for (const QString& nivel : nivelesContados())
            getNumeroViasdeUnaEscuelaConUnNivel(idEscuela, nivel);
    }
}

void DAO::cambiarNombreUsuario(const QString& usuario) {
    ConsultaSQL(QStringLiteral("UPDATE usuario.usuarios SET usuario=? WHERE id=") +
                    QString::number(idUsuario),
                {}, {}, {usuario});
}
